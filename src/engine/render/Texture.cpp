#include "engine/render/Texture.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/PictureRows.h"

namespace engine {

// Frees the renderer's copy; set by the renderer while it is open.
void (*releaseNativeTexture)(Texture*) = nullptr;

namespace {
// The deferred textures whose pixels are made now, with the round of releases in which they were made. Never
// destroyed, since textures held by static caches go later.
std::unordered_map<const Texture*, uint64_t>& made() {
    static auto* s = new std::unordered_map<const Texture*, uint64_t>();
    return *s;
}
uint64_t releaseRound = 0;
// The deferred textures that can make their rows one at a time. Never destroyed, as `made`.
std::unordered_map<const Texture*, RowSource>& rowSources() {
    static auto* s = new std::unordered_map<const Texture*, RowSource>();
    return *s;
}
// Pixels read without being drawn (an inline sprite put into a text) stay this many rounds, so that the texts of
// one opening screen do not decode the same page again and again.
constexpr uint64_t kReadRounds = 120;
}  // namespace

std::shared_ptr<Texture> Texture::create(int width, int height, std::span<const uint8_t> rgba) {
    std::shared_ptr<Texture> t(new Texture());
    t->update(width, height, rgba);
    return t;
}

const std::shared_ptr<Texture>& Texture::white() {
    static const uint8_t pixel[4] = {255, 255, 255, 255};
    static std::shared_ptr<Texture> t = create(1, 1, pixel);
    return t;
}

std::shared_ptr<Texture> Texture::deferred(int width, int height, std::function<std::vector<uint8_t>()> source) {
    std::shared_ptr<Texture> t(new Texture());
    t->update(0, 0, {});
    t->_width = std::max(0, width);
    t->_height = std::max(0, height);
    t->_source = std::move(source);
    return t;
}

void Texture::make() const {
    size_t need = static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4;
    _pixels = _source();
    _made = true;
    made()[this] = releaseRound;
    if (_pixels.size() != need) {
        // A source that cannot make its picture leaves it blank for good, with one line.
        Log::e("[Texture] a {}x{} picture could not be made; left blank", _width, _height);
        _pixels.assign(need, 0);
        _source = nullptr;
    }
}

std::vector<uint8_t> Texture::copyOfPixels() const {
    if (hasPixels()) return _pixels;
    auto px = _source();
    if (px.size() == static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4) return px;
    // One that cannot be made is made blank, with its line, as when it is drawn.
    return pixels();
}

bool Texture::releasePixels() {
    if (!_source) return false;
    if (_made) std::vector<uint8_t>().swap(_pixels);
    _made = false;
    made().erase(this);
    return true;
}

void Texture::releaseMadePixels() {
    ++releaseRound;
    std::vector<Texture*> done;
    for (auto& [t, round] : made())
        if ((t->_native && t->_nativeVersion == t->_version) || round + kReadRounds <= releaseRound)
            done.push_back(const_cast<Texture*>(t));
    for (Texture* t : done) t->releasePixels();
}

void setRowSource(const Texture& texture, RowSource source) {
    if (source)
        rowSources()[&texture] = std::move(source);
    else
        rowSources().erase(&texture);
}

const RowSource* rowSourceOf(const Texture& texture) {
    if (texture.hasPixels()) return nullptr;
    auto it = rowSources().find(&texture);
    return it == rowSources().end() ? nullptr : &it->second;
}

Texture::~Texture() {
    made().erase(this);
    rowSources().erase(this);
    if (_native && releaseNativeTexture) releaseNativeTexture(this);
}

void Texture::update(int width, int height, std::span<const uint8_t> rgba) {
    width = std::max(0, width);
    height = std::max(0, height);
    size_t need = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // New pixels given outright make any texture an ordinary one.
    _source = nullptr;
    made().erase(this);
    rowSources().erase(this);
    if (rgba.size() < need) {
        Log::e("[Texture] {} bytes given for a {}x{} image; left blank", rgba.size(), width, height);
        _pixels.assign(need, 0);
    } else {
        // Copied in one pass: a page of texts is four megabytes.
        _pixels.assign(rgba.begin(), rgba.begin() + static_cast<ptrdiff_t>(need));
    }
    _width = width;
    _height = height;
    _dirtyX0 = _dirtyY0 = 0;
    _dirtyX1 = width;
    _dirtyY1 = height;
    newVersion();
}

void Texture::updateRegion(int x, int y, int w, int h, std::span<const uint8_t> rgba) {
    if (w <= 0 || h <= 0) return;
    if (rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        Log::e("[Texture] {} bytes given for a {}x{} region; left as it was", rgba.size(), w, h);
        return;
    }
    int x0 = std::max(0, x), y0 = std::max(0, y), x1 = std::min(_width, x + w), y1 = std::min(_height, y + h);
    if (x0 >= x1 || y0 >= y1) return;
    for (int row = y0; row < y1; ++row) {
        const uint8_t* src = rgba.data() + (static_cast<size_t>(row - y) * static_cast<size_t>(w) + (x0 - x)) * 4;
        uint8_t* dst = _pixels.data() + (static_cast<size_t>(row) * static_cast<size_t>(_width) + x0) * 4;
        std::copy_n(src, static_cast<size_t>(x1 - x0) * 4, dst);
    }
    if (_dirtyX0 >= _dirtyX1 || _dirtyY0 >= _dirtyY1) {
        _dirtyX0 = x0, _dirtyY0 = y0, _dirtyX1 = x1, _dirtyY1 = y1;
    } else {
        _dirtyX0 = std::min(_dirtyX0, x0), _dirtyY0 = std::min(_dirtyY0, y0);
        _dirtyX1 = std::max(_dirtyX1, x1), _dirtyY1 = std::max(_dirtyY1, y1);
    }
    newVersion();
}

void Texture::newVersion() {
    // Unique among all textures, so a version names one picture for good.
    static uint32_t versions = 0;
    _version = ++versions;
}

}  // namespace engine

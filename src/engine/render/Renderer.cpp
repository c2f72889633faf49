#include "engine/render/Renderer.h"

#include <SDL.h>
#include <cairo.h>

#include <set>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

extern void (*releaseNativeTexture)(Texture*);

struct TextureAccess {
    static void*& native(Texture* t) { return t->_native; }
    static uint32_t& nativeVersion(Texture* t) { return t->_nativeVersion; }
    /// The part changed since the renderer's copy was made (empty when none), which it then forgets.
    static SDL_Rect takeDirty(Texture* t) {
        SDL_Rect r{t->_dirtyX0, t->_dirtyY0, t->_dirtyX1 - t->_dirtyX0, t->_dirtyY1 - t->_dirtyY0};
        t->_dirtyX0 = t->_dirtyY0 = t->_dirtyX1 = t->_dirtyY1 = 0;
        if (r.w <= 0 || r.h <= 0) return {0, 0, 0, 0};
        return r;
    }
};

namespace {
/// Where a graphic was drawn, for pointer probes.
struct HitRecord {
    std::weak_ptr<Component> graphic;
    Mat4 toDesign;
    Rect clip;
};

/// A region of one picture of a texture.
struct RegionKey {
    uint32_t version;
    int x, y, w, h;
    bool operator==(const RegionKey&) const = default;
    struct Hash {
        size_t operator()(const RegionKey& k) const {
            size_t h = k.version;
            for (int v : {k.x, k.y, k.w, k.h}) h = h * 1000003u ^ static_cast<size_t>(static_cast<uint32_t>(v));
            return h;
        }
    };
};

struct RendererState {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // the headless target
    SDL_Renderer* renderer = nullptr;
    DrawList frame;
    std::vector<HitRecord> hits;
    std::vector<SDL_Vertex> vertices;
    std::vector<uint32_t> upload;
    std::vector<int> pending;  // triangles waiting to be drawn as geometry
    std::unordered_map<RegionKey, bool, RegionKey::Hash> opaqueRegions;
    bool software = false;
    std::unordered_set<Texture*> uploaded;
    std::set<std::string> reported;  // graphics whose draw failed, so each is logged once
    // The frame each uploaded texture was last drawn in, so that the copies of the least used can go.
    std::unordered_map<const Texture*, uint64_t> drawnAt;
    uint64_t framesDrawn = 0;
};
RendererState& R() {
    static RendererState s;
    return s;
}

/// What the walk needs to know of a component, found once for each class: a frame asks it of every component.
enum Kind : uint8_t {
    kGraphic = 1,
    kCanvas = 2,
    kGroup = 4,
    kMask = 8,
    kEffect = 16,
};
uint8_t kindOf(Component& c) {
    static std::unordered_map<const std::type_info*, uint8_t> kinds;
    const std::type_info* type = &typeid(c);
    if (auto it = kinds.find(type); it != kinds.end()) return it->second;
    uint8_t kind = 0;
    if (dynamic_cast<Graphic*>(&c)) kind |= kGraphic;
    if (dynamic_cast<Canvas*>(&c)) kind |= kCanvas;
    if (dynamic_cast<CanvasGroup*>(&c)) kind |= kGroup;
    if (dynamic_cast<RectMask*>(&c)) kind |= kMask;
    if (dynamic_cast<MeshEffect*>(&c)) kind |= kEffect;
    kinds.emplace(type, kind);
    return kind;
}

/// Walks the hierarchy in drawing order, carrying the view, clip and alpha of the place it is in. A world pass draws
/// for one camera the world objects of its layers, sorted by sorting layer and order (hierarchy order among equals);
/// the canvas pass draws what lies under canvases, in hierarchy order.
struct Collector {
    DrawList& list;
    std::vector<HitRecord>& hits;
    enum class Pass { World, Canvas } pass = Pass::Canvas;
    const Camera* camera = nullptr;

    struct Deferred {
        Graphic* graphic;
        std::weak_ptr<Component> owner;
        Mat4 view;
        float alpha;
        Rect clip;
        bool blocks;
        int layer, order;
        size_t sequence;
    };
    /// A canvas held back to be drawn over every scene, with the view, alpha, clip and hits of its place.
    struct Raised {
        GameObject* object;
        Mat4 view;
        float alpha;
        Rect clip;
        bool blocks;
    };
    std::vector<Raised> raised;
    GameObject* lifting = nullptr;
    std::vector<Deferred> deferred;

    void drawOne(Graphic& g, GameObject& o, bool blocks, const std::shared_ptr<Component>& c, bool effects) {
        try {
            size_t first = list.vertices().size();
            g.draw(list);
            if (effects && list.vertices().size() > first)
                for (auto* effect : o.getComponents<MeshEffect>())
                    if (effect->enabled())
                        effect->modifyMesh(list.verticesFrom(first), g, (list.view() * g.world()).inverse());
        } catch (const std::exception& e) {
            std::string key = std::string(g.className()) + " " + o.path();
            if (R().reported.insert(key).second) Log::e("[Renderer] drawing {} failed: {}", key, e.what());
        }
        if (blocks && g.raycastTarget) hits.push_back({c, list.view() * o.worldMatrix(), list.clip()});
    }

    void walk(GameObject& o, bool onCanvas, bool blocks) {
        if (!o.activeInHierarchy() || o.isDestroying()) return;
        int pushedViews = 0, pushedAlphas = 0, pushedClips = 0;
        // One look at the components: the first canvas, group and mask that are not destroyed, and what else is
        // there.
        Canvas* canvas = nullptr;
        CanvasGroup* group = nullptr;
        RectMask* mask = nullptr;
        uint8_t present = 0;
        for (auto& c : o.components()) {
            uint8_t kind = kindOf(*c);
            present |= kind;
            if (!(kind & (kCanvas | kGroup | kMask)) || c->isDestroyed()) continue;
            if ((kind & kCanvas) && !canvas) canvas = static_cast<Canvas*>(c.get());
            if ((kind & kGroup) && !group) group = static_cast<CanvasGroup*>(c.get());
            if ((kind & kMask) && !mask) mask = static_cast<RectMask*>(c.get());
        }
        if (canvas) {
            if (!canvas->enabled()) return;
            if (canvas->overScenes && pass == Pass::Canvas && &o != lifting) {
                raised.push_back({&o, onCanvas ? list.view() : Mat4::identity(), list.alpha(), list.clip(), blocks});
                return;
            }
            if (!onCanvas) {
                if (pass == Pass::World) return;  // screens are drawn in the canvas pass
                list.pushView(Mat4::identity());
                ++pushedViews;
                onCanvas = true;
            }
        }
        if (group && group->enabled()) {
            list.pushAlpha(group->alpha);
            ++pushedAlphas;
            blocks = blocks && group->blocksRaycasts;
        }
        bool drawHere = pass == Pass::World ? !onCanvas : onCanvas;
        if (drawHere && pass == Pass::World && camera && !(camera->cullingMask & (1u << (o.layer() & 31))))
            drawHere = false;
        if (drawHere && pass == Pass::World && camera && !camera->inFront(o.position().z)) drawHere = false;
        bool effects = (present & kEffect) != 0;
        for (size_t i = 0; drawHere && (present & kGraphic) && i < o.components().size(); ++i) {
            const auto& c = o.components()[i];
            if (!(kindOf(*c) & kGraphic)) continue;
            auto* g = static_cast<Graphic*>(c.get());
            if (!g->isActiveAndEnabled()) continue;
            if (pass == Pass::Canvas) {
                drawOne(*g, o, blocks, c, effects);
                continue;
            }
            Mat4 view =
                camera ? (camera->orthographic ? list.view() : camera->worldToDesignAt(o.position().z)) : list.view();
            deferred.push_back(
                {g, c, view, list.alpha(), list.clip(), blocks, g->sortingLayer, g->sortingOrder, deferred.size()});
        }
        if (mask && mask->enabled()) {
            list.pushClip(designBounds(o, list.view()));
            ++pushedClips;
        }
        // By index: drawing adds no objects, and destroying waits for the end of the frame.
        const auto& children = o.children();
        for (size_t i = 0; i < children.size(); ++i) walk(*children[i], onCanvas, blocks);
        while (pushedClips--) list.popClip();
        while (pushedAlphas--) list.popAlpha();
        while (pushedViews--) list.popView();
    }

    /// Draws what a world pass gathered, in sorting order.
    void flush() {
        std::sort(deferred.begin(), deferred.end(), [](const Deferred& a, const Deferred& b) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.order != b.order) return a.order < b.order;
            return a.sequence < b.sequence;
        });
        for (auto& d : deferred) {
            auto owner = d.owner.lock();
            if (!owner || !d.graphic->isActiveAndEnabled()) continue;
            list.pushView(d.view);
            list.pushAlpha(d.alpha);
            list.pushClip(d.clip);
            drawOne(*d.graphic, d.graphic->gameObject(), d.blocks, owner, true);
            list.popClip();
            list.popAlpha();
            list.popView();
        }
        deferred.clear();
    }

    static Rect designBounds(GameObject& o, const Mat4& view) {
        Rect local{};
        if (auto* source = o.getComponent<RectSource>())
            local = source->localRect();
        else if (auto* g = o.getComponent<Graphic>())
            local = g->rect();
        Mat4 m = view * o.worldMatrix();
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (Vec2 p : {Vec2{local.x, local.y}, Vec2{local.xMax(), local.y}, Vec2{local.x, local.yMax()},
                       Vec2{local.xMax(), local.yMax()}}) {
            Vec3 d = m.transformPoint(Vec3(p));
            x0 = std::min(x0, d.x), y0 = std::min(y0, d.y), x1 = std::max(x1, d.x), y1 = std::max(y1, d.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

SDL_Texture* nativeOf(Texture* t) {
    auto& r = R();
    if (!t || !r.renderer) return nullptr;
    return static_cast<SDL_Texture*>(TextureAccess::native(t));
}

}  // namespace

// Screen ------------------------------------------------------------------------------------------------------------

float Screen::scale() {
    return std::min(static_cast<float>(pixelWidth) / designWidth, static_cast<float>(pixelHeight) / designHeight);
}

Rect Screen::viewport() {
    float s = scale();
    float w = designWidth * s, h = designHeight * s;
    return {std::floor((static_cast<float>(pixelWidth) - w) / 2), std::floor((static_cast<float>(pixelHeight) - h) / 2),
            w, h};
}

Vec2 Screen::toDesign(Vec2 pixel) {
    Rect vp = viewport();
    float s = scale();
    return {(pixel.x - vp.x) / s, designHeight - (pixel.y - vp.y) / s};
}

Vec2 Screen::toPixels(Vec2 design) {
    Rect vp = viewport();
    float s = scale();
    return {vp.x + design.x * s, vp.y + (designHeight - design.y) * s};
}

// Renderer -----------------------------------------------------------------------------------------------------------

void Renderer::collect(DrawList& list) {
    auto& r = R();
    if (beforeCollect) beforeCollect();
    list.clear({0, 0, Screen::designWidth, Screen::designHeight});
    r.hits.clear();
    Collector c{list, r.hits};
    auto walkAll = [&] {
        for (Scene* scene : World::scenes()) {
            auto roots = scene->roots();
            for (auto& root : roots) c.walk(*root, false, true);
        }
    };
    // The world once for each camera, by depth (with no camera, as it stands), then the world's light, then the
    // screens over it.
    c.pass = Collector::Pass::World;
    auto cameras = Camera::all();
    if (cameras.empty()) {
        walkAll();
        c.flush();
    }
    for (Camera* cam : cameras) {
        c.camera = cam;
        list.pushView(cam->worldToDesign());
        walkAll();
        c.flush();
        list.popView();
    }
    float light = clamp01(Lighting::globalIntensity);
    if (light < 1) list.rect({0, 0, Screen::designWidth, Screen::designHeight}, Color(0, 0, 0, 1 - light));
    c.camera = nullptr;
    c.pass = Collector::Pass::Canvas;
    walkAll();
    // Nothing is destroyed while a frame is collected, so the held-back canvases are still there.
    for (size_t i = 0; i < c.raised.size(); ++i) {
        Collector::Raised r = c.raised[i];
        list.pushView(r.view);
        list.pushAlpha(r.alpha);
        list.pushClip(r.clip);
        c.lifting = r.object;
        c.walk(*r.object, true, r.blocks);
        list.popClip();
        list.popAlpha();
        list.popView();
    }
    c.lifting = nullptr;
}

const DrawList& Renderer::lastFrame() { return R().frame; }

std::vector<Graphic*> Renderer::hitsAt(Vec2 p) {
    std::vector<Graphic*> out;
    auto& hits = R().hits;
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        auto c = it->graphic.lock();
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->isActiveAndEnabled() || !it->clip.contains(p)) continue;
        if (g->hits(p, it->toDesign)) out.push_back(g);
    }
    return out;
}

Graphic* Renderer::topmostAt(Vec2 p) {
    auto all = hitsAt(p);
    return all.empty() ? nullptr : all.front();
}

bool Renderer::isOpen() { return R().renderer != nullptr; }

bool Renderer::open(const AppConfig& config) {
    auto& r = R();
    if (r.renderer) {
        World::onRender = [] { renderFrame(); };
        return true;
    }
    if (config.headless) {
        r.surface =
            SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(Screen::designWidth),
                                           static_cast<int>(Screen::designHeight), 32, SDL_PIXELFORMAT_ARGB8888);
        if (r.surface) r.renderer = SDL_CreateSoftwareRenderer(r.surface);
    } else {
        // As large as the desktop allows, portrait, with room for the window's frame.
        SDL_Rect usable{0, 0, 720, 1280};
        SDL_GetDisplayUsableBounds(0, &usable);
        int h = std::min(1280, usable.h * 92 / 100);
        int w = h * 720 / 1280;
        r.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (r.window) {
            SDL_SetWindowMinimumSize(r.window, 180, 320);
            r.renderer = SDL_CreateRenderer(r.window, -1, SDL_RENDERER_ACCELERATED);
            if (!r.renderer) r.renderer = SDL_CreateRenderer(r.window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!r.renderer) {
        Log::e("[Renderer] no drawing surface: {}", SDL_GetError());
        close();
        return false;
    }
    SDL_SetRenderDrawBlendMode(r.renderer, SDL_BLENDMODE_BLEND);
    releaseNativeTexture = [](Texture* t) {
        R().uploaded.erase(t);
        R().drawnAt.erase(t);
        SDL_DestroyTexture(static_cast<SDL_Texture*>(TextureAccess::native(t)));
    };
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r.renderer, &info);
    r.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(r.renderer, &pw, &ph);
    Screen::pixelWidth = pw;
    Screen::pixelHeight = ph;
    Log::i("[Renderer] {} at {}x{} pixels ({})", config.headless ? "headless" : "window", pw, ph, info.name);
    World::onRender = [] { renderFrame(); };
    return true;
}

void Renderer::close() {
    auto& r = R();
    for (Texture* t : r.uploaded) {
        if (TextureAccess::native(t)) SDL_DestroyTexture(static_cast<SDL_Texture*>(TextureAccess::native(t)));
        TextureAccess::native(t) = nullptr;
        TextureAccess::nativeVersion(t) = 0;
    }
    r.uploaded.clear();
    r.drawnAt.clear();
    releaseNativeTexture = nullptr;
    if (r.renderer) SDL_DestroyRenderer(r.renderer);
    if (r.window) SDL_DestroyWindow(r.window);
    if (r.surface) SDL_FreeSurface(r.surface);
    r.renderer = nullptr;
    r.window = nullptr;
    r.surface = nullptr;
    World::onRender = nullptr;
}

namespace {
// What the renderer's copies of textures may take before those not drawn lately go.
constexpr size_t kTextureBudget = size_t{48} << 20;
// The upload buffer kept between frames; a larger one, left by a large picture, is let go.
constexpr size_t kUploadKeep = size_t{1} << 18;

size_t copyBytes(const Texture& t) { return static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * 4; }

/// Keeps the pictures' memory bounded before a new copy of `need` bytes is made: the copies of textures that this
/// frame does not draw go, the least recently drawn first, while all of them would take more than the budget. One
/// drawn again is uploaded again. Done before the copy rather than after the frame, so that a screen full of new
/// pictures does not first add them to all that the screens before it left.
void makeRoom(size_t need) {
    auto& r = R();
    size_t bytes = need;
    for (Texture* t : r.uploaded) bytes += copyBytes(*t);
    if (bytes <= kTextureBudget) return;
    std::vector<std::pair<uint64_t, Texture*>> idle;
    for (Texture* t : r.uploaded)
        if (auto at = r.drawnAt[t]; at != r.framesDrawn) idle.emplace_back(at, t);
    std::sort(idle.begin(), idle.end());
    for (auto& [at, t] : idle) {
        if (bytes <= kTextureBudget) break;
        bytes -= copyBytes(*t);
        SDL_DestroyTexture(static_cast<SDL_Texture*>(TextureAccess::native(t)));
        TextureAccess::native(t) = nullptr;
        TextureAccess::nativeVersion(t) = 0;
        r.uploaded.erase(t);
        r.drawnAt.erase(t);
    }
}

SDL_Texture* upload(Texture* t) {
    auto& r = R();
    if (!t || t->width() == 0 || t->height() == 0) return nullptr;
    auto* native = nativeOf(t);
    if (native && TextureAccess::nativeVersion(t) == t->version()) return native;
    int w = 0, h = 0;
    if (native) SDL_QueryTexture(native, nullptr, nullptr, &w, &h);
    SDL_Rect changed = TextureAccess::takeDirty(t);
    if (!native || w != t->width() || h != t->height()) {
        changed = {0, 0, t->width(), t->height()};
        if (native) {
            SDL_DestroyTexture(native);
            TextureAccess::native(t) = nullptr;
            r.uploaded.erase(t);
        }
        makeRoom(copyBytes(*t));
        r.drawnAt[t] = r.framesDrawn;
        // The software renderer's own format, so that its fast blitters apply.
        native =
            SDL_CreateTexture(r.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t->width(), t->height());
        if (!native) {
            Log::e("[Renderer] cannot make a {}x{} texture: {}", t->width(), t->height(), SDL_GetError());
            TextureAccess::native(t) = nullptr;
            return nullptr;
        }
        SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(native, t->smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        TextureAccess::native(t) = native;
        r.uploaded.insert(t);
    }
    // Only what changed goes up again: a shared page of texts takes one new text at a time. It goes in bands of
    // rows, so that a large page needs no second copy of itself on the way.
    const auto& rgba = t->pixels();
    constexpr size_t kBandPixels = size_t{1} << 16;
    int band = changed.w > 0 ? std::max(1, static_cast<int>(kBandPixels / static_cast<size_t>(changed.w))) : 1;
    for (int y0 = 0; y0 < changed.h; y0 += band) {
        int rows = std::min(band, changed.h - y0);
        r.upload.resize(static_cast<size_t>(changed.w) * static_cast<size_t>(rows));
        for (int y = 0; y < rows; ++y) {
            const uint8_t* p =
                &rgba[(static_cast<size_t>(changed.y + y0 + y) * static_cast<size_t>(t->width()) + changed.x) * 4];
            uint32_t* out = r.upload.data() + static_cast<size_t>(y) * static_cast<size_t>(changed.w);
            for (int x = 0; x < changed.w; ++x, p += 4)
                out[x] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
        SDL_Rect part{changed.x, changed.y + y0, changed.w, rows};
        SDL_UpdateTexture(native, &part, r.upload.data(), changed.w * 4);
    }
    TextureAccess::nativeVersion(t) = t->version();
    return native;
}

/// Whether a region of a texture has no transparent pixel; copied stretched, such a region needs no blending,
/// which the software renderer does several times faster (the middle of a nine-sliced panel).
bool opaqueRegion(const Texture& t, const SDL_Rect& src) {
    auto& cache = R().opaqueRegions;
    if (cache.size() > 20000) cache.clear();
    RegionKey key{t.version(), src.x, src.y, src.w, src.h};
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    bool opaque = src.x >= 0 && src.y >= 0 && src.x + src.w <= t.width() && src.y + src.h <= t.height();
    const auto& px = t.pixels();
    for (int y = src.y; y < src.y + src.h && opaque; ++y)
        for (int x = src.x; x < src.x + src.w && opaque; ++x)
            opaque =
                px[(static_cast<size_t>(y) * static_cast<size_t>(t.width()) + static_cast<size_t>(x)) * 4 + 3] == 255;
    cache.emplace(key, opaque);
    return opaque;
}

/// The corners of a quad as the draw list writes it (upper-left, upper-right, lower-right, then lower-left on
/// screen), when `k` holds one: two triangles (a, b, c) and (a, c, d).
bool quadAt(const uint32_t* k, uint32_t (&q)[4]) {
    if (k[0] != k[3] || k[2] != k[4]) return false;
    q[0] = k[0], q[1] = k[1], q[2] = k[2], q[3] = k[5];
    return true;
}

/// Draws triangles with the software renderer. It copies upright rectangles, which it does many times faster than
/// filling triangles, so each quad that is one goes as a rectangle and only the rest as triangles.
void drawInSoftware(SDL_Texture* tex, const uint32_t* indices, uint32_t count, Texture* texture) {
    auto& r = R();
    const auto& v = r.vertices;
    auto flush = [&] {
        if (r.pending.empty()) return;
        SDL_SetRenderDrawBlendMode(r.renderer, SDL_BLENDMODE_BLEND);
        if (tex) {
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
        }
        SDL_RenderGeometry(r.renderer, tex, v.data(), static_cast<int>(v.size()), r.pending.data(),
                           static_cast<int>(r.pending.size()));
        r.pending.clear();
    };
    float tw = texture ? static_cast<float>(texture->width()) : 1,
          th = texture ? static_cast<float>(texture->height()) : 1;
    for (uint32_t i = 0; i < count;) {
        uint32_t q[4];
        if (i + 6 <= count && quadAt(indices + i, q)) {
            const SDL_Vertex &a = v[q[0]], &b = v[q[1]], &c = v[q[2]], &d = v[q[3]];
            auto same = [](const SDL_Color& x, const SDL_Color& y) {
                return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
            };
            bool upright = a.position.y == b.position.y && b.position.x == c.position.x &&
                           c.position.y == d.position.y && d.position.x == a.position.x &&
                           a.position.x < b.position.x && a.position.y < d.position.y;
            bool mapped = a.tex_coord.y == b.tex_coord.y && b.tex_coord.x == c.tex_coord.x &&
                          c.tex_coord.y == d.tex_coord.y && d.tex_coord.x == a.tex_coord.x &&
                          a.tex_coord.x <= b.tex_coord.x && a.tex_coord.y <= d.tex_coord.y;
            if (upright && (mapped || !tex) && same(a.color, b.color) && same(a.color, c.color) &&
                same(a.color, d.color)) {
                flush();
                SDL_FRect dst{a.position.x, a.position.y, c.position.x - a.position.x, c.position.y - a.position.y};
                const SDL_Color& col = a.color;
                if (!tex) {
                    SDL_SetRenderDrawBlendMode(r.renderer, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                    SDL_SetRenderDrawColor(r.renderer, col.r, col.g, col.b, col.a);
                    SDL_RenderFillRectF(r.renderer, &dst);
                } else {
                    SDL_Rect src{static_cast<int>(std::lround(a.tex_coord.x * tw)),
                                 static_cast<int>(std::lround(a.tex_coord.y * th)), 0, 0};
                    src.w = static_cast<int>(std::lround(c.tex_coord.x * tw)) - src.x;
                    src.h = static_cast<int>(std::lround(c.tex_coord.y * th)) - src.y;
                    if (src.w > 0 && src.h > 0) {
                        SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
                        SDL_SetTextureAlphaMod(tex, col.a);
                        bool stretched = dst.w * dst.h > 2.f * static_cast<float>(src.w * src.h);
                        bool solidCopy = col.a == 255 && stretched && opaqueRegion(*texture, src);
                        if (solidCopy) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
                        SDL_RenderCopyF(r.renderer, tex, &src, &dst);
                        if (solidCopy) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
                    }
                }
                i += 6;
                continue;
            }
        }
        for (int k = 0; k < 3; ++k) r.pending.push_back(static_cast<int>(indices[i + static_cast<uint32_t>(k)]));
        i += 3;
    }
    flush();
}

void submit(const DrawList& list) {
    auto& r = R();
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(r.renderer, &pw, &ph);
    Screen::pixelWidth = pw;
    Screen::pixelHeight = ph;
    if (r.window) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(r.window, &ww, &wh);
        if (ww > 0) Screen::pixelsPerPoint = static_cast<float>(pw) / static_cast<float>(ww);
    }
    SDL_RenderSetClipRect(r.renderer, nullptr);
    Rect vp = Screen::viewport();
    Color32 bg = Color32::from(Renderer::clearColor);
    SDL_SetRenderDrawBlendMode(r.renderer, SDL_BLENDMODE_NONE);
    if (vp.w >= static_cast<float>(pw) && vp.h >= static_cast<float>(ph)) {
        SDL_SetRenderDrawColor(r.renderer, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(r.renderer);
    } else {
        SDL_SetRenderDrawColor(r.renderer, 0, 0, 0, 255);
        SDL_RenderClear(r.renderer);
        SDL_SetRenderDrawColor(r.renderer, bg.r, bg.g, bg.b, 255);
        SDL_Rect full{static_cast<int>(vp.x), static_cast<int>(vp.y), static_cast<int>(std::ceil(vp.w)),
                      static_cast<int>(std::ceil(vp.h))};
        SDL_RenderFillRect(r.renderer, &full);
    }

    float s = Screen::scale();
    const auto& src = list.vertices();
    r.vertices.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        const Vertex& v = src[i];
        r.vertices[i] = {{vp.x + v.pos.x * s, vp.y + (Screen::designHeight - v.pos.y) * s},
                         {v.color.r, v.color.g, v.color.b, v.color.a},
                         {v.uv.x, v.uv.y}};
    }
    const auto& idx = list.indices();
    // What this frame draws keeps its copy while room is made for the rest. A packed page lets its pixels go once
    // its last batch is drawn, so that a frame of new pages does not hold all their pixels at once.
    ++r.framesDrawn;
    std::unordered_map<Texture*, size_t> lastBatch;
    for (size_t i = 0; i < list.batches().size(); ++i) {
        Texture* t = list.batches()[i].texture;
        if (r.uploaded.count(t)) r.drawnAt[t] = r.framesDrawn;
        lastBatch[t] = i;
    }
    for (size_t i = 0; i < list.batches().size(); ++i) {
        const DrawBatch& b = list.batches()[i];
        struct Done {
            Texture* t;
            bool last;
            ~Done() {
                if (last && t && t->hasPixels() && TextureAccess::native(t)) t->releasePixels();
            }
        } done{b.texture, lastBatch[b.texture] == i};
        bool solid = b.texture == Texture::white().get();
        // Solid colour needs no texture.
        SDL_Texture* tex = solid ? nullptr : upload(b.texture);
        if (!solid && !tex) continue;
        float x0 = std::floor(vp.x + b.clip.x * s), x1 = std::ceil(vp.x + b.clip.xMax() * s);
        float y0 = std::floor(vp.y + (Screen::designHeight - b.clip.yMax()) * s);
        float y1 = std::ceil(vp.y + (Screen::designHeight - b.clip.y) * s);
        SDL_Rect clip{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
        SDL_RenderSetClipRect(r.renderer, &clip);
        const uint32_t* first = idx.data() + b.firstIndex;
        if (!r.software) {
            SDL_SetRenderDrawBlendMode(r.renderer, SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(r.renderer, tex, r.vertices.data(), static_cast<int>(r.vertices.size()),
                               reinterpret_cast<const int*>(first), static_cast<int>(b.indexCount));
            continue;
        }
        drawInSoftware(tex, first, b.indexCount, b.texture);
    }
    SDL_RenderSetClipRect(r.renderer, nullptr);
}
}  // namespace

namespace {
/// Lets go of the upload buffer once a frame is drawn, when a large picture left it large.
void trimTextures() {
    auto& r = R();
    if (r.upload.capacity() > kUploadKeep) std::vector<uint32_t>().swap(r.upload);
}
}  // namespace

void Renderer::renderFrame() {
    auto& r = R();
    collect(r.frame);
    if (r.renderer && rasterize) {
        submit(r.frame);
        SDL_RenderPresent(r.renderer);
        trimTextures();
    }
    // Packed pages decoded for this frame are held by the renderer's copies now, or were read and copied.
    Texture::releaseMadePixels();
}

std::vector<uint8_t> Renderer::readPixels(int& width, int& height) {
    auto& r = R();
    width = height = 0;
    if (!r.renderer) return {};
    // Draw the last frame again, so the picture does not depend on what presenting left behind.
    submit(r.frame);
    Rect vp = Screen::viewport();
    SDL_Rect area{static_cast<int>(vp.x), static_cast<int>(vp.y), static_cast<int>(vp.w), static_cast<int>(vp.h)};
    std::vector<uint8_t> pixels(static_cast<size_t>(area.w) * static_cast<size_t>(area.h) * 4);
    if (SDL_RenderReadPixels(r.renderer, &area, SDL_PIXELFORMAT_ABGR8888, pixels.data(), area.w * 4) != 0) {
        Log::e("[Renderer] reading the frame failed: {}", SDL_GetError());
        return {};
    }
    width = area.w;
    height = area.h;
    return pixels;
}

bool Renderer::capture(const std::string& path) {
    int w = 0, h = 0;
    auto rgba = readPixels(w, h);
    if (rgba.empty()) {
        Log::e("[Renderer] no frame to capture into {}", path);
        return false;
    }
    return writePng(path, rgba, w, h);
}

bool Renderer::writePng(const std::string& path, std::span<const uint8_t> rgba, int w, int h) {
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        Log::e("[Renderer] no picture to write into {}", path);
        return false;
    }
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(img);
    unsigned char* data = cairo_image_surface_get_data(img);
    int stride = cairo_image_surface_get_stride(img);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        const uint8_t* src = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
        for (int x = 0; x < w; ++x, src += 4) {
            // Cairo keeps premultiplied words.
            uint32_t a = src[3];
            auto pm = [a](uint8_t v) { return (uint32_t(v) * a + 127) / 255; };
            row[x] = a << 24 | pm(src[0]) << 16 | pm(src[1]) << 8 | pm(src[2]);
        }
    }
    cairo_surface_mark_dirty(img);
    cairo_status_t status = cairo_surface_write_to_png(img, path.c_str());
    cairo_surface_destroy(img);
    if (status != CAIRO_STATUS_SUCCESS) {
        Log::e("[Renderer] cannot write {}: {}", path, cairo_status_to_string(status));
        return false;
    }
    return true;
}

}  // namespace engine

#include "engine/render/Renderer.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <set>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/PictureRows.h"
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
/// Destroys what the renderer holds of a texture, whole or in parts.
void forgetCopies(Texture* t);
bool opaqueRegion(const Texture& t, const SDL_Rect& src);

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

/// A part of a large picture that the software renderer holds, with the frame it was last drawn in.
struct Part {
    SDL_Rect area;  // in the picture's pixels
    SDL_Texture* texture = nullptr;
    uint64_t drawnAt = 0;
};
/// The parts the software renderer holds of one large picture: rectangles of whole tiles, which may overlap.
struct PartedCopy {
    int width = 0, height = 0;  // the size of the picture they were cut from
    std::vector<Part> parts;
};

struct RendererState {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // the headless target
    SDL_Renderer* renderer = nullptr;
    DrawList frame;
    std::vector<HitRecord> hits;
    std::vector<SDL_Vertex> vertices;
    std::vector<uint32_t> upload;
    std::vector<int> pending;                          // triangles waiting to be drawn as geometry
    std::vector<std::pair<int, SDL_FPoint>> remapped;  // their texture coordinates while they are drawn from a part
    std::vector<SDL_Rect> needs;                       // the pixels that a frame's draws take from one picture
    std::vector<SDL_Rect> opaqueAsks;  // and its stretched regions whose opacity its pixels, not yet made, will tell
    std::unordered_map<RegionKey, bool, RegionKey::Hash> opaqueRegions;
    bool software = false;
    std::set<std::string> reported;  // graphics whose draw failed, so each is logged once
    // The textures copied whole, with the frame each was last drawn in, so that the copies of the least used can go.
    std::unordered_map<Texture*, uint64_t> whole;
    // The large pictures the software renderer holds in parts; a texture's renderer copy points at its entry.
    std::unordered_map<const Texture*, PartedCopy> parted;
    size_t heldBytes = 0;         // what all the copies take
    bool releaseUndrawn = false;  // asked for: after the next frame, the copies it did not draw go
    uint64_t framesDrawn = 0;
    int smallFrames = 0;  // frames in a row that used a small part of the frame list's storage
    // Kept from frame to frame with their room, so that drawing a frame asks the heap for nothing: each batch's
    // texture and place, by texture, to tell the last batch of each,
    std::vector<std::pair<Texture*, size_t>> batchesByTexture;
    // and the batches of each picture held in parts, picture after picture (the first `heldInUse` of them).
    std::vector<std::pair<Texture*, std::vector<const DrawBatch*>>> heldBatches;
};
RendererState& rendererState() {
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
    if (c.drawKind.value != Component::DrawKind::kUnknown) return c.drawKind.value;
    // A small table by the class's address in front of the map: a new component is mostly of a class asked of
    // before, and the table answers without hashing.
    struct Recent {
        const std::type_info* type = nullptr;
        uint8_t kind = 0;
    };
    static Recent recent[64];
    static std::unordered_map<const std::type_info*, uint8_t> kinds;
    const std::type_info* type = &typeid(c);
    Recent& slot = recent[(reinterpret_cast<uintptr_t>(type) >> 4) & 63];
    if (slot.type == type) return slot.kind;
    uint8_t kind = 0;
    if (auto it = kinds.find(type); it != kinds.end()) {
        kind = it->second;
    } else {
        if (dynamic_cast<Graphic*>(&c)) kind |= kGraphic;
        if (dynamic_cast<Canvas*>(&c)) kind |= kCanvas;
        if (dynamic_cast<CanvasGroup*>(&c)) kind |= kGroup;
        if (dynamic_cast<RectMask*>(&c)) kind |= kMask;
        if (dynamic_cast<MeshEffect*>(&c)) kind |= kEffect;
        kinds.emplace(type, kind);
    }
    slot = {type, kind};
    c.drawKind.value = kind;
    return kind;
}

/// Walks the hierarchy in drawing order, carrying the view, clip and alpha of the place it is in. A world pass draws
/// for one camera the world objects of its layers, sorted by sorting layer and order, then back to front (the
/// farther along the camera's view first, so that a nearer one covers it), in hierarchy order among equals; the canvas
/// pass draws what lies under canvases, in hierarchy order.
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
        float depth;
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
            if (rendererState().reported.insert(key).second) Log::e("[Renderer] drawing {} failed: {}", key, e.what());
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
        // The kinds of the first components, kept for the drawing below, so that each is asked once.
        uint8_t kinds[16];
        const size_t known = std::min(o.components().size(), std::size(kinds));
        for (size_t i = 0; i < o.components().size(); ++i) {
            const auto& c = o.components()[i];
            uint8_t kind = kindOf(*c);
            if (i < known) kinds[i] = kind;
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
            // A component added while drawing is asked here; none is removed before the frame ends.
            if (!((i < known ? kinds[i] : kindOf(*c)) & kGraphic)) continue;
            auto* g = static_cast<Graphic*>(c.get());
            if (!g->isActiveAndEnabled()) continue;
            if (pass == Pass::Canvas) {
                drawOne(*g, o, blocks, c, effects);
                continue;
            }
            Mat4 view =
                camera ? (camera->orthographic ? list.view() : camera->worldToDesignAt(o.position().z)) : list.view();
            deferred.push_back({g, c, view, list.alpha(), list.clip(), blocks, g->sortingLayer, g->sortingOrder,
                                o.position().z, deferred.size()});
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
            if (a.depth != b.depth) return a.depth > b.depth;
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
        if (auto* source = RectSource::of(o))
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

}  // namespace

// Screen ------------------------------------------------------------------------------------------------------------

float Screen::scale() {
    return std::min(static_cast<float>(pixelWidth) / designWidth, static_cast<float>(pixelHeight) / designHeight);
}

void Screen::setResolution(int width, int height, bool fullScreen) {
    requestedResolution = {width, height, fullScreen};
    auto& r = rendererState();
    if (!r.window || width <= 0 || height <= 0) return;
    // On a desktop the game's whole screen is its window, a phone's shape that the player may resize: asked for
    // full screen, it stays that window rather than covering a display of another shape with bars.
    SDL_SetWindowSize(r.window, static_cast<int>(std::lround(static_cast<float>(width) / pixelsPerPoint)),
                      static_cast<int>(std::lround(static_cast<float>(height) / pixelsPerPoint)));
}

void Screen::neverSleep() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_DisableScreenSaver();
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
    auto& r = rendererState();
    if (beforeCollect) beforeCollect();
    list.clear({0, 0, Screen::designWidth, Screen::designHeight});
    r.hits.clear();
    Collector c{list, r.hits};
    // Scenes load and unload between frames, not while one is collected.
    const auto scenes = World::scenes();
    auto walkAll = [&] {
        for (Scene* scene : scenes) {
            // By index, with no copy: drawing adds no objects, and destroying waits for the end of the frame.
            const auto& roots = scene->roots();
            for (size_t i = 0; i < roots.size(); ++i) c.walk(*roots[i], false, true);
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

const DrawList& Renderer::lastFrame() { return rendererState().frame; }

std::vector<Graphic*> Renderer::hitsAt(Vec2 p) {
    std::vector<Graphic*> out;
    auto& hits = rendererState().hits;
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

bool Renderer::isOpen() { return rendererState().renderer != nullptr; }

size_t Renderer::heldPictureBytes() { return rendererState().heldBytes; }

bool Renderer::open(const AppConfig& config) {
    auto& r = rendererState();
    if (r.renderer) {
        World::onRender = [] { renderFrame(); };
        World::onUnloadUnusedAssets = [] { rendererState().releaseUndrawn = true; };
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
    releaseNativeTexture = [](Texture* t) { forgetCopies(t); };
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r.renderer, &info);
    r.software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(r.renderer, &pw, &ph);
    Screen::pixelWidth = pw;
    Screen::pixelHeight = ph;
    Log::i("[Renderer] {} at {}x{} pixels ({})", config.headless ? "headless" : "window", pw, ph, info.name);
    World::onRender = [] { renderFrame(); };
    World::onUnloadUnusedAssets = [] { rendererState().releaseUndrawn = true; };
    return true;
}

void Renderer::close() {
    auto& r = rendererState();
    std::vector<Texture*> held;
    for (auto& [t, at] : r.whole) held.push_back(t);
    for (auto& [t, copy] : r.parted) held.push_back(const_cast<Texture*>(t));
    for (Texture* t : held) forgetCopies(t);
    releaseNativeTexture = nullptr;
    if (r.renderer) SDL_DestroyRenderer(r.renderer);
    if (r.window) SDL_DestroyWindow(r.window);
    if (r.surface) SDL_FreeSurface(r.surface);
    r.renderer = nullptr;
    r.window = nullptr;
    r.surface = nullptr;
    r.releaseUndrawn = false;
    World::onRender = nullptr;
    World::onUnloadUnusedAssets = nullptr;
}

namespace {
// What the renderer's copies of textures may take before those not drawn lately go.
constexpr size_t kTextureBudget = size_t{12} << 20;
// The upload buffer kept between frames; a larger one, left by a large picture, is let go.
constexpr size_t kUploadKeep = size_t{1} << 18;
// The side of the tiles that the software renderer cuts a large picture into, and the pixels kept around what a
// draw needs, for filtering at its edges.
constexpr int kTile = 64;
constexpr int kMargin = 2;

size_t areaBytes(int w, int h) { return static_cast<size_t>(w) * static_cast<size_t>(h) * 4; }

/// A renderer texture of `w` x `h` pixels for the pictures' copies, counted in what they hold.
SDL_Texture* makeCopy(int w, int h, bool smooth) {
    auto& r = rendererState();
    // The software renderer's own format, so that its fast blitters apply.
    auto* copy = SDL_CreateTexture(r.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!copy) {
        Log::e("[Renderer] cannot make a {}x{} texture: {}", w, h, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(copy, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    r.heldBytes += areaBytes(w, h);
    return copy;
}

void destroyCopy(SDL_Texture* copy) {
    int w = 0, h = 0;
    SDL_QueryTexture(copy, nullptr, nullptr, &w, &h);
    rendererState().heldBytes -= areaBytes(w, h);
    SDL_DestroyTexture(copy);
}

/// Copies the `area` of a texture's pixels into a renderer texture with its top-left at (x, y) there. It goes in
/// bands of rows, so that a large picture needs no second copy of itself on the way.
void copyUp(SDL_Texture* copy, const Texture& t, SDL_Rect area, int x, int y) {
    auto& r = rendererState();
    const auto& rgba = t.pixels();
    constexpr size_t kBandPixels = size_t{1} << 16;
    int band = area.w > 0 ? std::max(1, static_cast<int>(kBandPixels / static_cast<size_t>(area.w))) : 1;
    for (int y0 = 0; y0 < area.h; y0 += band) {
        int rows = std::min(band, area.h - y0);
        r.upload.resize(static_cast<size_t>(area.w) * static_cast<size_t>(rows));
        for (int row = 0; row < rows; ++row) {
            const uint8_t* p =
                &rgba[(static_cast<size_t>(area.y + y0 + row) * static_cast<size_t>(t.width()) + area.x) * 4];
            uint32_t* out = r.upload.data() + static_cast<size_t>(row) * static_cast<size_t>(area.w);
            for (int col = 0; col < area.w; ++col, p += 4)
                out[col] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
        SDL_Rect part{x, y + y0, area.w, rows};
        SDL_UpdateTexture(copy, &part, r.upload.data(), area.w * 4);
    }
}

void forgetCopies(Texture* t) {
    auto& r = rendererState();
    if (r.whole.erase(t)) destroyCopy(static_cast<SDL_Texture*>(TextureAccess::native(t)));
    if (auto it = r.parted.find(t); it != r.parted.end()) {
        for (auto& part : it->second.parts) destroyCopy(part.texture);
        r.parted.erase(it);
    }
    TextureAccess::native(t) = nullptr;
    TextureAccess::nativeVersion(t) = 0;
}

/// Keeps the pictures' memory bounded before a new copy of `need` bytes is made: the copies (whole textures or
/// parts of them) that this frame does not draw go, the least recently drawn first, while all of them would take
/// more than the budget. One drawn again is copied again. Done before the copy rather than after the frame, so that
/// a screen full of new pictures does not first add them to all that the screens before it left. With `everyIdle`
/// every copy that the last frame did not draw goes, whatever the budget.
void makeRoom(size_t need, bool everyIdle = false) {
    auto& r = rendererState();
    if (!everyIdle && r.heldBytes + need <= kTextureBudget) return;
    struct Idle {
        uint64_t at;
        Texture* whole;         // a texture copied whole,
        const Texture* parted;  // or one held in parts, with
        SDL_Texture* part;      // the part that may go
    };
    std::vector<Idle> idle;
    for (auto& [t, at] : r.whole)
        if (at != r.framesDrawn) idle.push_back({at, t, nullptr, nullptr});
    for (auto& [t, copy] : r.parted)
        for (auto& part : copy.parts)
            if (part.drawnAt != r.framesDrawn) idle.push_back({part.drawnAt, nullptr, t, part.texture});
    std::sort(idle.begin(), idle.end(), [](const Idle& a, const Idle& b) { return a.at < b.at; });
    for (auto& i : idle) {
        if (!everyIdle && r.heldBytes + need <= kTextureBudget) break;
        if (i.whole) {
            forgetCopies(i.whole);
            continue;
        }
        auto& parts = r.parted.at(i.parted).parts;
        std::erase_if(parts, [&](const Part& p) { return p.texture == i.part; });
        destroyCopy(i.part);
    }
}

/// The renderer's copy of a whole texture, made or brought up to its version now.
SDL_Texture* upload(Texture* t) {
    auto& r = rendererState();
    if (!t || t->width() == 0 || t->height() == 0) return nullptr;
    if (r.parted.count(t)) forgetCopies(t);
    auto* native = static_cast<SDL_Texture*>(TextureAccess::native(t));
    if (native && TextureAccess::nativeVersion(t) == t->version()) return native;
    int w = 0, h = 0;
    if (native) SDL_QueryTexture(native, nullptr, nullptr, &w, &h);
    SDL_Rect changed = TextureAccess::takeDirty(t);
    if (!native || w != t->width() || h != t->height()) {
        changed = {0, 0, t->width(), t->height()};
        if (native) forgetCopies(t);
        makeRoom(areaBytes(t->width(), t->height()));
        native = makeCopy(t->width(), t->height(), t->smooth);
        if (!native) return nullptr;
        TextureAccess::native(t) = native;
        r.whole[t] = r.framesDrawn;
    }
    // Only what changed goes up again: a shared page of texts takes one new text at a time.
    copyUp(native, *t, changed, changed.x, changed.y);
    TextureAccess::nativeVersion(t) = t->version();
    return native;
}

bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

/// Whether the software renderer holds a texture in parts: a picture with sides that are powers of two, large
/// enough that a frame seldom draws all of it (a packed page, or a shared page of texts).
bool heldInParts(const Texture& t) {
    auto& r = rendererState();
    int from = Renderer::softwarePartsFrom;
    return r.software && from > 0 && t.width() >= from && t.height() >= from && isPowerOfTwo(t.width()) &&
           isPowerOfTwo(t.height());
}

/// The parts held of a large picture, brought up to its version: those that a change touched are copied again,
/// and all of them go when its size changed.
PartedCopy& partsOf(Texture* t) {
    auto& r = rendererState();
    if (r.whole.count(t)) forgetCopies(t);
    auto& copy = r.parted[t];
    if (TextureAccess::native(t) != &copy) {
        TextureAccess::native(t) = &copy;
        TextureAccess::nativeVersion(t) = 0;
        copy.width = t->width();
        copy.height = t->height();
    }
    if (TextureAccess::nativeVersion(t) == t->version()) return copy;
    SDL_Rect changed = TextureAccess::takeDirty(t);
    if (copy.width != t->width() || copy.height != t->height()) {
        for (auto& part : copy.parts) destroyCopy(part.texture);
        copy.parts.clear();
        copy.width = t->width();
        copy.height = t->height();
    }
    for (auto& part : copy.parts)
        if (SDL_Rect both; SDL_IntersectRect(&part.area, &changed, &both))
            copyUp(part.texture, *t, both, both.x - part.area.x, both.y - part.area.y);
    TextureAccess::nativeVersion(t) = t->version();
    return copy;
}

/// What a draw takes its pixels from: a renderer texture and the rectangle of the picture it holds.
struct Source {
    SDL_Texture* texture = nullptr;
    SDL_Rect area{};
};

bool holds(const SDL_Rect& outer, const SDL_Rect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.w >= inner.x + inner.w &&
           outer.y + outer.h >= inner.y + inner.h;
}

/// The pixels a draw from `need` may read: those, and a margin around them for filtering, within the picture.
SDL_Rect withMargin(SDL_Rect need, const PartedCopy& copy) {
    int x0 = std::clamp(need.x - kMargin, 0, copy.width), y0 = std::clamp(need.y - kMargin, 0, copy.height);
    int x1 = std::clamp(need.x + need.w + kMargin, x0, copy.width);
    int y1 = std::clamp(need.y + need.h + kMargin, y0, copy.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

/// The tiles around the pixels from `from` to `to` on one side of a picture of `limit` pixels (a power of two):
/// a power of two of them, so that texture coordinates carried over to a part of the picture stay exact. A run
/// that would pass the picture's end starts earlier.
std::pair<int, int> tileSpan(int from, int to, int limit) {
    int first = from / kTile * kTile, last = (to + kTile - 1) / kTile * kTile;
    int span = std::min(kTile, limit);
    while (span < last - first && span < limit) span *= 2;
    return {std::max(0, std::min(first, limit - span)), span};
}

SDL_Rect tilesAround(const SDL_Rect& area, const PartedCopy& copy) {
    auto [x, w] = tileSpan(area.x, area.x + area.w, copy.width);
    auto [y, h] = tileSpan(area.y, area.y + area.h, copy.height);
    return {x, y, w, h};
}

/// The part of a large picture that holds the pixels `need` (with their margin), copied up now when no part does.
/// Parts may overlap: one that took in the parts it met would grow towards the whole page, since its sides are
/// powers of two of tiles.
Source partFor(Texture* t, PartedCopy& copy, SDL_Rect need) {
    auto& r = rendererState();
    for (auto& part : copy.parts)
        if (holds(part.area, need)) {
            part.drawnAt = r.framesDrawn;
            return {part.texture, part.area};
        }
    SDL_Rect area = tilesAround(need, copy);
    makeRoom(areaBytes(area.w, area.h));
    auto* texture = makeCopy(area.w, area.h, t->smooth);
    if (!texture) return {};
    copyUp(texture, *t, area, 0, 0);
    copy.parts.push_back({area, texture, r.framesDrawn});
    return {texture, area};
}

/// Makes the parts that hold the pixels of `fresh` (with their margins) from a picture whose pixels are not in
/// memory, decoding its rows once, from the top to the last row they need, straight into the parts: the whole picture
/// is never made. The stretched regions the frame asked about (`opaqueAsks`) learn on the way whether they are opaque.
/// False, with nothing made, when the rows could not be read; the parts are then made from the whole picture.
bool makePartsFromRows(Texture* t, PartedCopy& copy, const std::vector<SDL_Rect>& fresh, const RowSource& rows) {
    auto& r = rendererState();
    struct Made {
        SDL_Rect area;
        SDL_Texture* texture;
        std::vector<uint32_t> band;  // rows not yet copied up, from `bandTop`
        int bandTop, bandRows;
    };
    std::vector<Made> made;
    for (const SDL_Rect& need : fresh) {
        SDL_Rect area = tilesAround(need, copy);
        if (std::any_of(made.begin(), made.end(), [&](const Made& m) { return holds(m.area, need); })) continue;
        made.push_back({area, nullptr, {}, area.y, std::max(1, static_cast<int>((size_t{1} << 16) / area.w))});
    }
    struct Ask {
        SDL_Rect area;
        bool opaque;
    };
    std::vector<Ask> asks;
    for (const SDL_Rect& a : r.opaqueAsks)
        asks.push_back({a, a.x >= 0 && a.y >= 0 && a.x + a.w <= t->width() && a.y + a.h <= t->height()});
    int last = 0;
    for (const Made& m : made) last = std::max(last, m.area.y + m.area.h);
    for (const Ask& a : asks) last = std::max(last, std::min(t->height(), a.area.y + a.area.h));
    // Each part goes up in bands of rows, as `copyUp` sends them.
    auto sendBand = [](Made& m, int rowsIn) {
        SDL_Rect part{0, m.bandTop - m.area.y, m.area.w, rowsIn};
        SDL_UpdateTexture(m.texture, &part, m.band.data(), m.area.w * 4);
        m.bandTop += rowsIn;
    };
    bool started = false;
    bool whole = rows([&](int y, const uint8_t* rgba) {
        if (!started) {
            // Made once the rows are known to come, so that a picture that cannot be read costs no copies.
            started = true;
            for (Made& m : made) {
                makeRoom(areaBytes(m.area.w, m.area.h));
                m.texture = makeCopy(m.area.w, m.area.h, t->smooth);
                m.band.resize(static_cast<size_t>(m.area.w) * static_cast<size_t>(m.bandRows));
            }
        }
        for (Made& m : made) {
            if (!m.texture || y < m.area.y || y >= m.area.y + m.area.h) continue;
            uint32_t* out = m.band.data() + static_cast<size_t>(y - m.bandTop) * static_cast<size_t>(m.area.w);
            const uint8_t* p = rgba + static_cast<size_t>(m.area.x) * 4;
            for (int col = 0; col < m.area.w; ++col, p += 4)
                out[col] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            int rowsIn = y - m.bandTop + 1;
            if (rowsIn == m.bandRows || y == m.area.y + m.area.h - 1) sendBand(m, rowsIn);
        }
        for (Ask& a : asks)
            if (a.opaque && y >= a.area.y && y < a.area.y + a.area.h)
                for (int x = a.area.x; x < a.area.x + a.area.w && a.opaque; ++x)
                    a.opaque = rgba[static_cast<size_t>(x) * 4 + 3] == 255;
        return y + 1 < last;
    });
    if (!whole || !started) {
        for (Made& m : made)
            if (m.texture) destroyCopy(m.texture);
        return false;
    }
    for (Made& m : made)
        if (m.texture) copy.parts.push_back({m.area, m.texture, r.framesDrawn});
    for (const Ask& a : asks)
        r.opaqueRegions[RegionKey{t->version(), a.area.x, a.area.y, a.area.w, a.area.h}] = a.opaque;
    return true;
}

/// Makes the parts that a frame's draws from a large picture need (`needs`, the pixels of each draw): the draws that
/// no part holds yet are joined where they overlap (the slices of one sprite, sprites side by side), and each group
/// is copied up as one part. They never take more than the whole picture.
void makeParts(Texture* t, PartedCopy& copy, const std::vector<SDL_Rect>& needs) {
    auto& r = rendererState();
    std::vector<SDL_Rect> fresh;
    const Part* last = nullptr;
    for (SDL_Rect need : needs) {
        need = withMargin(need, copy);
        if (last && holds(last->area, need)) continue;
        last = nullptr;
        for (auto& part : copy.parts)
            if (holds(part.area, need)) {
                part.drawnAt = r.framesDrawn;
                last = &part;
                break;
            }
        if (!last) fresh.push_back(need);
    }
    for (size_t i = 0; i < fresh.size(); ++i)
        for (size_t j = i + 1; j < fresh.size();) {
            if (!SDL_HasIntersection(&fresh[i], &fresh[j])) {
                ++j;
                continue;
            }
            SDL_UnionRect(&fresh[i], &fresh[j], &fresh[i]);
            fresh.erase(fresh.begin() + static_cast<ptrdiff_t>(j));
            j = i + 1;  // grown, it may meet those it missed
        }
    // Parts that would take as much as the whole picture give way to one part that holds all of it.
    size_t bytes = 0;
    for (const Part& part : copy.parts) bytes += areaBytes(part.area.w, part.area.h);
    for (const SDL_Rect& need : fresh) bytes += areaBytes(tilesAround(need, copy).w, tilesAround(need, copy).h);
    if (!fresh.empty() && bytes >= areaBytes(copy.width, copy.height)) {
        for (const Part& part : copy.parts) destroyCopy(part.texture);
        copy.parts.clear();
        fresh = {{0, 0, copy.width, copy.height}};
    }
    if (fresh.empty() && r.opaqueAsks.empty()) return;
    if (const RowSource* rows = rowSourceOf(*t); rows && makePartsFromRows(t, copy, fresh, *rows)) return;
    for (const SDL_Rect& need : fresh) partFor(t, copy, need);
    // What its rows were to tell, the picture's pixels tell now.
    for (const SDL_Rect& ask : r.opaqueAsks) opaqueRegion(*t, ask);
}

/// Whether a region of a texture has no transparent pixel; copied stretched, such a region needs no blending,
/// which the software renderer does several times faster (the middle of a nine-sliced panel).
bool opaqueRegion(const Texture& t, const SDL_Rect& src) {
    auto& cache = rendererState().opaqueRegions;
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

/// Notes a region whose opacity a frame needs, to be found when the rows of a picture held in parts are read for
/// its parts: false when the picture's pixels are at hand (or it has no rows to read), which then tell at once.
bool askOpaque(const Texture& t, const SDL_Rect& src) {
    auto& r = rendererState();
    if (!rowSourceOf(t)) return false;
    if (!r.opaqueRegions.count(RegionKey{t.version(), src.x, src.y, src.w, src.h})) r.opaqueAsks.push_back(src);
    return true;
}

/// The corners of a quad as the draw list writes it (upper-left, upper-right, lower-right, then lower-left on
/// screen), when `k` holds one: two triangles (a, b, c) and (a, c, d).
bool quadAt(const uint32_t* k, uint32_t (&q)[4]) {
    if (k[0] != k[3] || k[2] != k[4]) return false;
    q[0] = k[0], q[1] = k[1], q[2] = k[2], q[3] = k[5];
    return true;
}

/// The texels of a picture held in parts that the triangle `k` can reach: those its corners fall in, and those
/// between.
SDL_Rect texelsOf(const uint32_t* k, const PartedCopy& copy) {
    const auto& v = rendererState().vertices;
    int x0 = copy.width, y0 = copy.height, x1 = 0, y1 = 0;
    for (int i = 0; i < 3; ++i) {
        const SDL_FPoint& uv = v[k[i]].tex_coord;
        int x = static_cast<int>(std::floor(uv.x * static_cast<float>(copy.width)));
        int y = static_cast<int>(std::floor(uv.y * static_cast<float>(copy.height)));
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
    }
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

/// Marks the parts that a frame's batch draws from as drawn now, before anything is drawn: making room for the
/// parts it lacks then lets go of none that it draws later.
void keepPartsDrawn(const DrawBatch& b, PartedCopy& copy, const std::vector<uint32_t>& indices) {
    auto& r = rendererState();
    Part* last = nullptr;
    for (uint32_t i = 0; i + 3 <= b.indexCount; i += 3) {
        SDL_Rect need = withMargin(texelsOf(&indices[b.firstIndex + i], copy), copy);
        if (last && holds(last->area, need)) continue;
        for (auto& part : copy.parts)
            if (holds(part.area, need)) {
                part.drawnAt = r.framesDrawn;
                last = &part;
                break;
            }
    }
}

/// Draws triangles with the software renderer, from a texture copied whole or from the parts of a large picture
/// (`copy`), or in solid colour when neither is given. It copies upright rectangles, which it does many times faster
/// than filling triangles, so each quad that is one goes as a rectangle and only the rest as triangles.
/// With `prepare`, it draws nothing: it notes the pixels that each draw from a picture held in parts takes (in the
/// renderer's `needs`), and finds which stretched regions are opaque, so that the parts can be made and the
/// picture's pixels let go before anything is drawn. With `additive` the triangles add to what lies below.
void drawInSoftware(Texture* texture, SDL_Texture* whole, PartedCopy* copy, const uint32_t* indices, uint32_t count,
                    bool prepare = false, bool additive = false) {
    auto& r = rendererState();
    auto& v = r.vertices;
    bool textured = whole || copy;
    float tw = texture ? static_cast<float>(texture->width()) : 1,
          th = texture ? static_cast<float>(texture->height()) : 1;
    Source from{whole, {0, 0, texture ? texture->width() : 0, texture ? texture->height() : 0}};
    if (copy) from = {};
    const SDL_BlendMode blend = additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    auto flush = [&] {
        if (r.pending.empty()) return;
        SDL_SetRenderDrawBlendMode(r.renderer, blend);
        if (from.texture) {
            SDL_SetTextureColorMod(from.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(from.texture, 255);
            SDL_SetTextureBlendMode(from.texture, blend);
        }
        // Drawn from a part, the triangles' texture coordinates are the part's while they are drawn. The part's
        // sides are powers of two, as the picture's are, so the renderer finds the same texel in it.
        r.remapped.clear();
        if (copy) {
            for (int k : r.pending) r.remapped.emplace_back(k, v[static_cast<size_t>(k)].tex_coord);
            std::sort(r.remapped.begin(), r.remapped.end(), [](auto& a, auto& b) { return a.first < b.first; });
            r.remapped.erase(
                std::unique(r.remapped.begin(), r.remapped.end(), [](auto& a, auto& b) { return a.first == b.first; }),
                r.remapped.end());
            for (auto& [k, uv] : r.remapped)
                v[static_cast<size_t>(k)].tex_coord = {
                    (uv.x * tw - static_cast<float>(from.area.x)) / static_cast<float>(from.area.w),
                    (uv.y * th - static_cast<float>(from.area.y)) / static_cast<float>(from.area.h)};
        }
        SDL_RenderGeometry(r.renderer, from.texture, v.data(), static_cast<int>(v.size()), r.pending.data(),
                           static_cast<int>(r.pending.size()));
        if (additive && from.texture) SDL_SetTextureBlendMode(from.texture, SDL_BLENDMODE_BLEND);
        for (auto& [k, uv] : r.remapped) v[static_cast<size_t>(k)].tex_coord = uv;
        r.pending.clear();
    };
    // Makes `from` hold the pixels `need` of a picture held in parts; what waits to be drawn from the part before
    // goes first. False when there is nothing to draw from.
    auto reach = [&](SDL_Rect need) {
        if (!copy) return from.texture != nullptr;
        if (prepare) {
            r.needs.push_back(need);
            return true;
        }
        if (from.texture && holds(from.area, withMargin(need, *copy))) return true;
        flush();
        from = partFor(texture, *copy, withMargin(need, *copy));
        return from.texture != nullptr;
    };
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
            if (upright && (mapped || !textured) && same(a.color, b.color) && same(a.color, c.color) &&
                same(a.color, d.color)) {
                flush();
                SDL_FRect dst{a.position.x, a.position.y, c.position.x - a.position.x, c.position.y - a.position.y};
                const SDL_Color& col = a.color;
                if (!textured) {
                    if (prepare) {
                        i += 6;
                        continue;
                    }
                    SDL_SetRenderDrawBlendMode(r.renderer, additive       ? SDL_BLENDMODE_ADD
                                                           : col.a == 255 ? SDL_BLENDMODE_NONE
                                                                          : SDL_BLENDMODE_BLEND);
                    SDL_SetRenderDrawColor(r.renderer, col.r, col.g, col.b, col.a);
                    SDL_RenderFillRectF(r.renderer, &dst);
                } else {
                    SDL_Rect src{static_cast<int>(std::lround(a.tex_coord.x * tw)),
                                 static_cast<int>(std::lround(a.tex_coord.y * th)), 0, 0};
                    src.w = static_cast<int>(std::lround(c.tex_coord.x * tw)) - src.x;
                    src.h = static_cast<int>(std::lround(c.tex_coord.y * th)) - src.y;
                    if (src.w > 0 && src.h > 0 && reach(src)) {
                        bool stretched = dst.w * dst.h > 2.f * static_cast<float>(src.w * src.h);
                        if (prepare) {
                            // A picture whose pixels are not made yet tells when its rows are read for its parts.
                            if (col.a == 255 && stretched && !askOpaque(*texture, src)) opaqueRegion(*texture, src);
                            i += 6;
                            continue;
                        }
                        bool solidCopy = !additive && col.a == 255 && stretched && opaqueRegion(*texture, src);
                        SDL_Texture* tex = from.texture;
                        SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
                        SDL_SetTextureAlphaMod(tex, col.a);
                        if (solidCopy || additive)
                            SDL_SetTextureBlendMode(tex, solidCopy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_ADD);
                        SDL_Rect local{src.x - from.area.x, src.y - from.area.y, src.w, src.h};
                        SDL_RenderCopyF(r.renderer, tex, &local, &dst);
                        if (solidCopy || additive) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
                    }
                }
                i += 6;
                continue;
            }
        }
        if ((copy && !reach(texelsOf(indices + i, *copy))) || prepare) {
            i += 3;
            continue;
        }
        for (int k = 0; k < 3; ++k) r.pending.push_back(static_cast<int>(indices[i + static_cast<uint32_t>(k)]));
        i += 3;
    }
    flush();
}

void submit(const DrawList& list) {
    auto& r = rendererState();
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
    // What this frame draws keeps its copy while room is made for the rest. A packed page copied whole lets its
    // pixels go once its last batch is drawn, so that a frame of new pages does not hold all their pixels at once.
    ++r.framesDrawn;
    auto& byTexture = r.batchesByTexture;
    byTexture.clear();
    for (size_t i = 0; i < list.batches().size(); ++i) {
        Texture* t = list.batches()[i].texture;
        if (auto it = r.whole.find(t); it != r.whole.end()) it->second = r.framesDrawn;
        if (auto it = r.parted.find(t); it != r.parted.end()) keepPartsDrawn(list.batches()[i], it->second, idx);
        byTexture.push_back({t, i});
    }
    auto byTextureThenPlace = [](const std::pair<Texture*, size_t>& a, const std::pair<Texture*, size_t>& b) {
        return a.first != b.first ? std::less<Texture*>()(a.first, b.first) : a.second < b.second;
    };
    std::sort(byTexture.begin(), byTexture.end(), byTextureThenPlace);
    auto lastOfItsTexture = [&](Texture* t, size_t i) {
        auto after = std::upper_bound(byTexture.begin(), byTexture.end(), std::pair<Texture*, size_t>{t, SIZE_MAX},
                                      byTextureThenPlace);
        return after != byTexture.begin() && std::prev(after)->first == t && std::prev(after)->second == i;
    };
    // The pictures held in parts get the parts that this frame draws from first, one picture after the other: each
    // lets its pixels go before the next is decoded, rather than when its last batch is drawn.
    if (r.software) {
        auto& held = r.heldBatches;
        size_t heldInUse = 0;
        for (const DrawBatch& b : list.batches()) {
            Texture* t = b.texture;
            if (!t || t == Texture::white().get() || !heldInParts(*t)) continue;
            // A frame draws from a handful of such pictures at most.
            size_t k = 0;
            while (k < heldInUse && held[k].first != t) ++k;
            if (k == heldInUse) {
                if (heldInUse == held.size()) held.emplace_back();
                held[k].first = t;
                held[k].second.clear();
                ++heldInUse;
            }
            held[k].second.push_back(&b);
        }
        for (size_t k = 0; k < heldInUse; ++k) {
            auto& [t, batches] = held[k];
            PartedCopy& copy = partsOf(t);
            r.needs.clear();
            r.opaqueAsks.clear();
            for (const DrawBatch* b : batches)
                drawInSoftware(t, nullptr, &copy, idx.data() + b->firstIndex, b->indexCount, true);
            makeParts(t, copy, r.needs);
            if (t->hasPixels()) t->releasePixels();
            batches.clear();
        }
    }
    for (size_t i = 0; i < list.batches().size(); ++i) {
        const DrawBatch& b = list.batches()[i];
        struct Done {
            Texture* t;
            bool last;
            ~Done() {
                if (last && t && t->hasPixels() && TextureAccess::native(t)) t->releasePixels();
            }
        } done{b.texture, lastOfItsTexture(b.texture, i)};
        bool solid = b.texture == Texture::white().get();
        // Solid colour needs no texture; the software renderer holds a large picture in the parts that frames draw.
        PartedCopy* copy = nullptr;
        SDL_Texture* tex = nullptr;
        if (!solid && !r.software) tex = upload(b.texture);
        if (!solid && r.software) {
            if (!b.texture || b.texture->width() == 0 || b.texture->height() == 0) continue;
            if (heldInParts(*b.texture))
                copy = &partsOf(b.texture);
            else
                tex = upload(b.texture);
        }
        if (!solid && !tex && !copy) continue;
        float x0 = std::floor(vp.x + b.clip.x * s), x1 = std::ceil(vp.x + b.clip.xMax() * s);
        float y0 = std::floor(vp.y + (Screen::designHeight - b.clip.yMax()) * s);
        float y1 = std::ceil(vp.y + (Screen::designHeight - b.clip.y) * s);
        SDL_Rect clip{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
        SDL_RenderSetClipRect(r.renderer, &clip);
        const uint32_t* first = idx.data() + b.firstIndex;
        if (!r.software) {
            SDL_BlendMode blend = b.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
            SDL_SetRenderDrawBlendMode(r.renderer, blend);
            if (tex) SDL_SetTextureBlendMode(tex, blend);
            SDL_RenderGeometry(r.renderer, tex, r.vertices.data(), static_cast<int>(r.vertices.size()),
                               reinterpret_cast<const int*>(first), static_cast<int>(b.indexCount));
            if (tex && b.additive) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            continue;
        }
        drawInSoftware(b.texture, tex, copy, first, b.indexCount, false, b.additive);
    }
    SDL_RenderSetClipRect(r.renderer, nullptr);
}
}  // namespace

namespace {
/// Lets go of the upload buffer once a frame is drawn, when a large picture left it large.
void trimTextures() {
    auto& r = rendererState();
    if (r.upload.capacity() > kUploadKeep) std::vector<uint32_t>().swap(r.upload);
}

/// A frame list whose storage is far larger than the frames lately drawn need (a content's page closed, the stage
/// alone drawn again) is made anew, so the storage of the largest frame drawn is not held for the rest of the
/// session; half a second of such frames tells a page closed from a frame that draws little for a moment.
void trimFrameList() {
    constexpr size_t kKeep = size_t{1} << 16;  // bytes of vertices kept whatever the frames use
    constexpr int kSmallFrames = 30;
    auto& r = rendererState();
    const auto& drawn = r.frame.vertices();
    bool small = drawn.capacity() * sizeof(Vertex) > kKeep && drawn.size() * 4 < drawn.capacity();
    r.smallFrames = small ? r.smallFrames + 1 : 0;
    if (r.smallFrames < kSmallFrames) return;
    r.frame = DrawList();
    r.smallFrames = 0;
}
}  // namespace

void Renderer::renderFrame() {
    auto& r = rendererState();
    trimFrameList();
    collect(r.frame);
    if (r.renderer && rasterize) {
        submit(r.frame);
        SDL_RenderPresent(r.renderer);
        trimTextures();
        if (std::exchange(r.releaseUndrawn, false)) makeRoom(0, true);
    }
    // Packed pages decoded for this frame are held by the renderer's copies now, or were read and copied.
    Texture::releaseMadePixels();
}

namespace {
/// The last frame drawn again and read back as RGBA rows from the top; empty with the reason when it cannot be.
std::vector<uint8_t> readFrame(int& width, int& height, std::string& failure) {
    auto& r = rendererState();
    width = height = 0;
    if (!r.renderer) {
        failure = "no frame has been drawn";
        return {};
    }
    // Draw the last frame again, so the picture does not depend on what presenting left behind.
    submit(r.frame);
    Rect vp = Screen::viewport();
    SDL_Rect area{static_cast<int>(vp.x), static_cast<int>(vp.y), static_cast<int>(vp.w), static_cast<int>(vp.h)};
    std::vector<uint8_t> pixels(static_cast<size_t>(area.w) * static_cast<size_t>(area.h) * 4);
    if (SDL_RenderReadPixels(r.renderer, &area, SDL_PIXELFORMAT_ABGR8888, pixels.data(), area.w * 4) != 0) {
        failure = std::string("reading the frame failed: ") + SDL_GetError();
        return {};
    }
    width = area.w;
    height = area.h;
    return pixels;
}

/// RGBA rows as a PNG file: with its alpha channel, or opaque (colour only).
bool encodePng(const std::string& path, std::span<const uint8_t> rgba, int w, int h, bool opaque,
               std::string& failure) {
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        failure = "no picture to write";
        return false;
    }
    cairo_surface_t* img = cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(img);
    unsigned char* data = cairo_image_surface_get_data(img);
    int stride = cairo_image_surface_get_stride(img);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        const uint8_t* src = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
        for (int x = 0; x < w; ++x, src += 4) {
            // Cairo keeps premultiplied words; an opaque picture keeps the colour as it is.
            uint32_t a = opaque ? 255 : src[3];
            auto pm = [a](uint8_t v) { return (uint32_t(v) * a + 127) / 255; };
            row[x] = a << 24 | pm(src[0]) << 16 | pm(src[1]) << 8 | pm(src[2]);
        }
    }
    cairo_surface_mark_dirty(img);
    cairo_status_t status = cairo_surface_write_to_png(img, path.c_str());
    cairo_surface_destroy(img);
    if (status != CAIRO_STATUS_SUCCESS) {
        failure = std::string("the picture cannot be written: ") + cairo_status_to_string(status);
        return false;
    }
    return true;
}
}  // namespace

std::vector<uint8_t> Renderer::readPixels(int& width, int& height) {
    std::string failure;
    auto pixels = readFrame(width, height, failure);
    // No renderer at all is a quiet empty answer; a renderer that cannot be read is an error.
    if (pixels.empty() && rendererState().renderer) Log::e("[Renderer] {}", failure);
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

bool Renderer::captureOpaque(const std::string& path, std::string& failure) {
    int w = 0, h = 0;
    auto rgba = readFrame(w, h, failure);
    return !rgba.empty() && encodePng(path, rgba, w, h, true, failure);
}

bool Renderer::writePng(const std::string& path, std::span<const uint8_t> rgba, int w, int h) {
    std::string failure;
    if (encodePng(path, rgba, w, h, false, failure)) return true;
    Log::e("[Renderer] {} ({})", failure, path);
    return false;
}

}  // namespace engine

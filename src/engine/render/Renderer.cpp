#include "engine/render/Renderer.h"

#include <SDL.h>
#include <cairo.h>

#include <set>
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
};

namespace {
/// Where a graphic was drawn, for pointer probes.
struct HitRecord {
    std::weak_ptr<Component> graphic;
    Mat4 toDesign;
    Rect clip;
};

struct RendererState {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // the headless target
    SDL_Renderer* renderer = nullptr;
    DrawList frame;
    std::vector<HitRecord> hits;
    std::vector<SDL_Vertex> vertices;
    std::unordered_set<Texture*> uploaded;
    std::set<std::string> reported;  // graphics whose draw failed, so each is logged once
};
RendererState& R() {
    static RendererState s;
    return s;
}

/// Walks the hierarchy in drawing order, carrying the view, clip and alpha of the place it is in.
struct Collector {
    DrawList& list;
    std::vector<HitRecord>& hits;

    void walk(GameObject& o, bool onCanvas, bool blocks) {
        if (!o.activeInHierarchy() || o.isDestroying()) return;
        int pushedViews = 0, pushedAlphas = 0, pushedClips = 0;
        if (auto* canvas = o.getComponent<Canvas>()) {
            if (!canvas->enabled()) return;
            if (!onCanvas) {
                list.pushView(Mat4::identity());
                ++pushedViews;
                onCanvas = true;
            }
        }
        if (auto* group = o.getComponent<CanvasGroup>(); group && group->enabled()) {
            list.pushAlpha(group->alpha);
            ++pushedAlphas;
            blocks = blocks && group->blocksRaycasts;
        }
        for (auto& c : o.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            try {
                g->draw(list);
            } catch (const std::exception& e) {
                std::string key = std::string(g->className()) + " " + o.path();
                if (R().reported.insert(key).second) Log::e("[Renderer] drawing {} failed: {}", key, e.what());
            }
            if (blocks && g->raycastTarget) hits.push_back({c, list.view() * o.worldMatrix(), list.clip()});
        }
        if (auto* mask = o.getComponent<RectMask>(); mask && mask->enabled()) {
            list.pushClip(designBounds(o, list.view()));
            ++pushedClips;
        }
        auto children = o.children();
        for (auto& child : children) walk(*child, onCanvas, blocks);
        while (pushedClips--) list.popClip();
        while (pushedAlphas--) list.popAlpha();
        while (pushedViews--) list.popView();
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
    list.clear({0, 0, Screen::designWidth, Screen::designHeight});
    r.hits.clear();
    Collector c{list, r.hits};
    if (Camera* cam = Camera::main()) {
        list.pushView(cam->worldToDesign());
    }
    for (Scene* scene : World::scenes()) {
        auto roots = scene->roots();
        for (auto& root : roots) c.walk(*root, false, true);
    }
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
        SDL_DestroyTexture(static_cast<SDL_Texture*>(TextureAccess::native(t)));
    };
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r.renderer, &info);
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
SDL_Texture* upload(Texture* t) {
    auto& r = R();
    if (!t || t->width() == 0 || t->height() == 0) return nullptr;
    auto* native = nativeOf(t);
    if (native && TextureAccess::nativeVersion(t) == t->version()) return native;
    int w = 0, h = 0;
    if (native) SDL_QueryTexture(native, nullptr, nullptr, &w, &h);
    if (!native || w != t->width() || h != t->height()) {
        if (native) SDL_DestroyTexture(native);
        native =
            SDL_CreateTexture(r.renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, t->width(), t->height());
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
    SDL_UpdateTexture(native, nullptr, t->pixels().data(), t->width() * 4);
    TextureAccess::nativeVersion(t) = t->version();
    return native;
}

void submit(const DrawList& list) {
    auto& r = R();
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(r.renderer, &pw, &ph);
    Screen::pixelWidth = pw;
    Screen::pixelHeight = ph;
    SDL_RenderSetClipRect(r.renderer, nullptr);
    SDL_SetRenderDrawColor(r.renderer, 0, 0, 0, 255);
    SDL_RenderClear(r.renderer);
    Rect vp = Screen::viewport();
    Color32 bg = Color32::from(Renderer::clearColor);
    SDL_SetRenderDrawColor(r.renderer, bg.r, bg.g, bg.b, 255);
    SDL_Rect full{static_cast<int>(vp.x), static_cast<int>(vp.y), static_cast<int>(std::ceil(vp.w)),
                  static_cast<int>(std::ceil(vp.h))};
    SDL_RenderFillRect(r.renderer, &full);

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
    for (const DrawBatch& b : list.batches()) {
        SDL_Texture* tex = upload(b.texture);
        // Solid colour needs no texture: untextured triangles are cheaper for the software renderer.
        if (b.texture == Texture::white().get()) tex = nullptr;
        float x0 = std::floor(vp.x + b.clip.x * s), x1 = std::ceil(vp.x + b.clip.xMax() * s);
        float y0 = std::floor(vp.y + (Screen::designHeight - b.clip.yMax()) * s);
        float y1 = std::ceil(vp.y + (Screen::designHeight - b.clip.y) * s);
        SDL_Rect clip{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
        SDL_RenderSetClipRect(r.renderer, &clip);
        SDL_RenderGeometry(r.renderer, tex, r.vertices.data(), static_cast<int>(r.vertices.size()),
                           reinterpret_cast<const int*>(idx.data() + b.firstIndex), static_cast<int>(b.indexCount));
    }
    SDL_RenderSetClipRect(r.renderer, nullptr);
}
}  // namespace

void Renderer::renderFrame() {
    auto& r = R();
    collect(r.frame);
    if (!r.renderer) return;
    submit(r.frame);
    SDL_RenderPresent(r.renderer);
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
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* data = cairo_image_surface_get_data(img);
    int stride = cairo_image_surface_get_stride(img);
    cairo_surface_flush(img);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        const uint8_t* src = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
        for (int x = 0; x < w; ++x, src += 4)
            row[x] = 0xff000000u | (uint32_t(src[0]) << 16) | (uint32_t(src[1]) << 8) | src[2];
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

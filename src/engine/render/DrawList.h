#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

/// A colour of 8 bits a channel with straight alpha, as vertices carry it.
struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    static Color32 from(Color c);
    constexpr bool operator==(const Color32&) const = default;
};

/// One corner of a triangle: a position in design units (y up, origin at the lower left of the 720 x 1280 screen),
/// a texture coordinate (0,0 at the texture's top-left) and a colour that multiplies the texture.
struct Vertex {
    Vec2 pos;
    Vec2 uv;
    Color32 color;
};

/// A run of triangles that share a texture and a clip rectangle, drawn with one call.
struct DrawBatch {
    Texture* texture = nullptr;
    Rect clip;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    /// Added to what lies below (colour times alpha), rather than laid over it.
    bool additive = false;
};

/// The triangles of one frame, in drawing order. Triangles with the same texture and clip rectangle join one batch:
/// consecutive ones, and also a later one that overlaps nothing drawn in between, since drawing it earlier changes
/// no pixel. Graphics add to it from their `draw`, giving points in world units; the list maps them through
/// the current view (the camera's for world objects, none on a canvas), multiplies colours by the group alpha, and
/// clips them to the innermost clip rectangle.
class DrawList {
public:
    DrawList();

    /// Empties the list for a new frame; the screen rectangle is the outermost clip.
    void clear(Rect screen = {0, 0, 720, 1280});

    // State stacks; every push has its pop.
    /// Clips what follows to `designRect` (in design units), within the current clip.
    void pushClip(Rect designRect);
    void popClip();
    /// Multiplies the alpha of what follows by `alpha`, within the current group alpha.
    void pushAlpha(float alpha);
    void popAlpha();
    /// Maps the world units of what follows to design units (a camera's view); identity on a canvas.
    void pushView(const Mat4& worldToDesign);
    void popView();

    Rect clip() const { return _clips.back(); }
    float alpha() const { return _alphas.back(); }
    const Mat4& view() const { return _views.back(); }

    // Drawing. Positions are in world units (they go through the current view); null texture means solid colour.
    /// Indexed triangles; `indices` point into `vertices`.
    void triangles(const TextureRef& texture, std::span<const Vertex> vertices, std::span<const uint32_t> indices);
    /// A quad with corners lower-left, lower-right, upper-right, upper-left, one colour each, and texture
    /// coordinates `uv` (u0, v0 at the top-left of the region, w and h its extent).
    void quad(const TextureRef& texture, const Vec2 (&corners)[4], Rect uv, const Color (&colors)[4]);
    void quad(const TextureRef& texture, const Vec2 (&corners)[4], Rect uv, Color color);
    /// The same quad added to what lies below it: each pixel adds the texture's colour times `color`, weighted by
    /// their alpha.
    void additiveQuad(const TextureRef& texture, const Vec2 (&corners)[4], Rect uv, Color color);
    /// A rectangle `local` of an object placed by `world`, filled with a solid colour.
    void rect(const Mat4& world, Rect local, Color color);
    /// A solid rectangle given directly in world units.
    void rect(Rect r, Color color) { rect(Mat4::identity(), r, color); }
    /// A sprite stretched over `local` (object units, placed by `world`); with `sliced` its border stays at its
    /// size and only the middle stretches.
    void sprite(const Sprite& sprite, const Mat4& world, Rect local, Color color, bool sliced = false);
    /// An image drawn over `local`, the whole texture stretched.
    void image(const TextureRef& texture, const Mat4& world, Rect local, Color color);

    const std::vector<Vertex>& vertices() const { return _vertices; }
    /// The vertices added since the list held `first` of them, to be changed in place.
    std::span<Vertex> verticesFrom(size_t first) { return std::span<Vertex>(_vertices).subspan(first); }
    const std::vector<uint32_t>& indices() const {
        settle();
        return _indices;
    }
    const std::vector<DrawBatch>& batches() const {
        settle();
        return _batches;
    }
    /// Triangles added so far this frame.
    size_t triangleCount() const { return _indexCount / 3; }

private:
    void append(Texture* texture, std::span<const Vertex> vertices, std::span<const uint32_t> indices);
    /// The batch, at most a few back, that triangles covering `bounds` can join without passing over anything they
    /// overlap; -1 when none.
    int joinable(Texture* texture, const Rect& clip, const Rect& bounds) const;
    /// Whether what is appended now is added to what lies below.
    bool _additive = false;
    /// Lays the batches' triangles out one batch after another.
    void settle() const;
    /// The triangles of one batch, and the areas they cover (merged into one when they grow many), with the edges
    /// of all of them: what misses those overlaps none of the areas, which one test then tells.
    struct Open {
        std::vector<uint32_t> indices;
        std::vector<Rect> areas;
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    };
    std::vector<Vertex> _vertices;
    mutable std::vector<uint32_t> _indices;
    mutable std::vector<DrawBatch> _batches;
    std::vector<Open> _open;  // one for each batch; kept between frames for their storage
    size_t _indexCount = 0;
    mutable bool _settled = true;
    std::vector<Rect> _clips;
    std::vector<float> _alphas;
    std::vector<Mat4> _views;
    bool _viewIsIdentity = true;
};

}  // namespace engine

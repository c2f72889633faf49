#pragma once
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace engine {

/// What gives an object its rectangle: the layout's transform implements it, and as a component answers itself from
/// `Component::rectSource`. The rectangle is in the object's own units, with the object's pivot at (0, 0).
class RectSource {
public:
    virtual ~RectSource() = default;
    /// The first one among the object's components that is not destroyed, as `getComponent` would find it.
    static RectSource* of(const GameObject& object);
    virtual Rect localRect() const = 0;
    /// Told by a graphic whose wanted size changed (a label's new text), so the layout measures it again.
    virtual void contentChanged() {}
};

/// Values that one graphic hands to the way it is drawn, by name, apart from the values of other graphics that draw
/// the same picture: a scroll offset, a tint, a glow. A graphic reads the names it knows and ignores the rest.
class MaterialPropertyBlock {
public:
    void SetFloat(const std::string& name, float value) { _floats[name] = value; }
    void SetColor(const std::string& name, Color value) { _colors[name] = value; }
    float GetFloat(const std::string& name, float fallback = 0) const {
        auto it = _floats.find(name);
        return it == _floats.end() ? fallback : it->second;
    }
    Color GetColor(const std::string& name, Color fallback = {1, 1, 1, 1}) const {
        auto it = _colors.find(name);
        return it == _colors.end() ? fallback : it->second;
    }
    bool HasFloat(const std::string& name) const { return _floats.count(name) != 0; }
    bool isEmpty() const { return _floats.empty() && _colors.empty(); }
    void Clear() {
        _floats.clear();
        _colors.clear();
    }

private:
    std::map<std::string, float> _floats;
    std::map<std::string, Color> _colors;
};

/// Something that draws. The renderer calls `draw` once a frame for every active and enabled graphic, in hierarchy
/// order (parents before children, siblings in order), within the clip, group alpha and view of its place in the
/// scene. Graphics on a disabled canvas or under an inactive object are not drawn and take no hits.
class Graphic : public Component {
public:
    /// The colour that multiplies what the graphic draws.
    Color color{1, 1, 1, 1};
    /// Whether pointer probes can hit this graphic (within its rectangle, its clip and the screen).
    bool raycastTarget = true;
    /// In the world: graphics draw by sorting layer (see SortingLayers), then by order, then in hierarchy order.
    /// On a canvas only the hierarchy counts.
    int sortingLayer = 0;
    int sortingOrder = 0;

    /// Adds the graphic's triangles to the frame.
    virtual void draw(DrawList& list) = 0;

    /// The graphic's own drawing values: read them, change them, write them back.
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = _propertyBlock; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { _propertyBlock = block; }
    const MaterialPropertyBlock& propertyBlock() const { return _propertyBlock; }

    /// The rectangle to draw in, in object units: the layout's when the object has one, else the one set here.
    Rect rect() const;
    void setRect(Rect local) { _rect = local; }
    /// The object's world placement; the corners of `rect()` go through it.
    const Mat4& world() const;
    /// Whether a point in design units falls on this graphic as drawn in the last frame. Graphics that need a finer
    /// shape than their rectangle override it.
    virtual bool hits(Vec2 designPoint, const Mat4& toDesign) const;

protected:
    /// Tells the object's layout that this graphic wants another size.
    void contentChanged();

private:
    Rect _rect{-50, -50, 100, 100};
    MaterialPropertyBlock _propertyBlock;
};

/// Changes the triangles that the graphic on its object has just added: a colour gradient over a picture, say. The
/// vertices are in design units; `toLocal` takes them back into the graphic's own units.
class MeshEffect : public Component {
public:
    virtual void modifyMesh(std::span<Vertex> vertices, const Graphic& graphic, const Mat4& toLocal) = 0;
};

/// The named sorting layers of the world, back to front. The game defines them once; "Default" is layer 0 until then.
struct SortingLayers {
    static void define(std::vector<std::string> namesBackToFront);
    /// The layer's place, or 0 with an error line for a name that was never defined.
    static int index(std::string_view name);
    static const std::vector<std::string>& names();
};

/// The brightness of the world: 1 shows it as drawn, 0 black. Screens are never dimmed.
struct Lighting {
    static inline float globalIntensity = 1;
};

/// A flat rectangle of colour over the graphic's rectangle (backdrops, dims, bars).
class SolidRect : public Graphic {
    COMPONENT(SolidRect)
public:
    void draw(DrawList& list) override { list.rect(world(), rect(), color); }
};

}  // namespace engine

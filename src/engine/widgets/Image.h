#pragma once
#include <optional>

#include "engine/core/Enum.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Graphic.h"
#include "engine/render/Sprite.h"

namespace engine {

ENUM(ImageType, uint8_t, Simple, Sliced, Filled)
ENUM(FillMethod, uint8_t, Horizontal, Vertical, Radial)

/// A picture or a panel: a sprite (whole, nine-sliced or filled like a gauge), or with no sprite a flat or
/// gradient rectangle with rounded corners. It can be tinted (`color`), shown grey, cast a drop shadow under itself
/// (the raised look of buttons) and carry a passing shine. Its preferred size is the sprite's.
class Image : public Graphic, public SizeSource {
    COMPONENT(Image)
public:
    const SpriteRef& sprite() const { return _sprite; }
    void setSprite(SpriteRef sprite);
    /// By name; a missing name logs once and leaves the image empty.
    void setSprite(std::string_view name);
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// For Filled images: the share drawn, 0..1 (NaN draws nothing).
    void setFillAmount(float amount);
    float fillAmount() const { return _fill; }
    /// Fills from the right or top instead of the left or bottom.
    bool fillReversed = false;
    /// Keeps the sprite's proportions inside the rectangle.
    bool preserveAspect = false;
    /// Corner radius of a panel with no sprite.
    float radius = 0;
    /// A vertical gradient, top to bottom, in place of a flat colour (multiplied by `color`).
    std::optional<std::pair<Color, Color>> gradient;
    /// Drawn without colour: a locked or unusable look.
    bool grey = false;
    /// A copy drawn below, shifted down by `shadowOffset`, in `shadowColor`.
    float shadowOffset = 0;
    Color shadowColor{0, 0, 0, 0.35f};
    /// A band of light that sweeps across every `shineInterval` seconds.
    bool shine = false;
    float shineInterval = 2.5f;

    /// Sizes the rectangle to the sprite.
    void setNativeSize();
    Vec2 preferredSize(float maxWidth) override;
    void draw(DrawList& list) override;

private:
    SpriteRef _sprite;
    float _fill = 1;
};

/// The texture of a rounded corner of radius `radius`, as a nine-sliced sprite whose border is the radius, drawn at
/// twice the resolution so it stays smooth on large windows.
SpriteRef roundedSprite(float radius);

/// Draws a panel with no sprite, as an image without one draws it: the rectangle `r` of an object placed by `world`,
/// coloured from `top` to `bottom`, its corners rounded by `radius` (square at 0).
void drawPanel(DrawList& list, const Mat4& world, Rect r, Color top, Color bottom, float radius);

}  // namespace engine

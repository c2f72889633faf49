#pragma once
#include <functional>
#include <string>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/contents/islands/data/ConcentrateTables.h"

namespace features {

/// "RRGGBB" of a colour, for markup.
std::string ConcentrateHexOf(const engine::Color& color);

/// One star of a mark stage: its level against its maximum, name and picture, the link to the next star and the
/// lock mask. A plain component of the mark page and the star detail popup.
class SlotIslandConcentrate : public engine::Component {
    COMPONENT(SlotIslandConcentrate)
public:
    static constexpr engine::Color LockGrayColor{0.5f, 0.5f, 0.5f, 1};
    static constexpr const char* LockGrayHex = "808080";

    VIEW_OPTIONAL(engine::Button, Button);
    VIEW_OPTIONAL(engine::Label, _numText);
    VIEW_OPTIONAL(engine::Label, _nameText);
    VIEW_VALUE(std::string, _levelColorHex, "00FF3C");
    VIEW_OPTIONAL(engine::Image, _starIcon);
    VIEW_LIST(engine::Image, _starSprites);
    VIEW_OPTIONAL(engine::GameObject, _linkOn);
    VIEW_OPTIONAL(engine::GameObject, _linkOff);
    VIEW_OPTIONAL(engine::GameObject, _lockMask);
    VIEW_OPTIONAL(engine::Image, _nameTextBg);

    using ClickCallback = std::function<void(SlotIslandConcentrate&)>;
    void OnCreate(ClickCallback onClickStar);
    void Build(const Ref<HeroConcentrateStarModel>& star, int level, const Ref<HeroConcentrateStarModel>& next,
               bool unlocked);
    const Ref<HeroConcentrateStarModel>& StarModel() const { return _starModel; }
    int Level() const { return _level; }

private:
    Ref<HeroConcentrateStarModel> _starModel;
    int _level = 0;
    ClickCallback _onClickStar;
    bool _lockColorsCached = false;
    engine::Color _nameTextNormalColor, _nameTextBgNormalColor;
};

/// A line of condition text with a passed or failed mark and an optional action in place of the failed mark.
class SlotIslandConcentrateCondition : public engine::Component {
    COMPONENT(SlotIslandConcentrateCondition)
public:
    VIEW_OPTIONAL(engine::Label, _conditionText);
    VIEW_OPTIONAL(engine::GameObject, _passedIcon);
    VIEW_OPTIONAL(engine::GameObject, _failedIcon);
    VIEW_OPTIONAL(engine::Button, _actionBtn);
    VIEW_VALUE(engine::Color, _passedTextColor, engine::Color(1, 1, 1, 1));
    VIEW_VALUE(engine::Color, _failedTextColor, engine::Color(1, 0, 0, 1));

    void Build(const std::string& text, bool passed, bool visible, std::function<void()> action);

private:
    std::function<void()> _action;
    bool _bound = false;
};

}  // namespace features

/*
 * Draws one concentrate star and one condition line from the values handed to Build. Both
 * components can be built again and again, so Build sets what depends on its arguments each time.
 * Views are optional, and a part that is absent is skipped.
 */
#include "features/contents/islands/screens/SlotIslandConcentrate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "features/contents/islands/concentrate/IslandsConcentrateRules.h"

namespace features {

// Channels are clamped to 0..1 and rounded: 0.5 gives 127.5, then 128, then "80", which is how
// LockGrayColor matches LockGrayHex. The buffer holds six digits and the terminator.
std::string ConcentrateHexOf(const engine::Color& color) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
    return text;
}

void SlotIslandConcentrate::OnCreate(ClickCallback onClickStar) {
    _onClickStar = std::move(onClickStar);
    if (Button)
        Button->onClick.add(*this, [this] {
            if (_starModel && _onClickStar) _onClickStar(*this);
        });
}

void SlotIslandConcentrate::Build(const Ref<HeroConcentrateStarModel>& star, int level,
                                  const Ref<HeroConcentrateStarModel>& next, bool unlocked) {
    // The star is stored even when null, so the click handler does nothing on an emptied slot.
    _starModel = star;
    _level = std::max(level, 0);
    gameObject().setActive(star != nullptr);
    if (!star) return;
    int max = IslandsConcentrateRules::StarMaxLevel(star->max_level);
    if (_numText) {
        std::string maxText = unlocked ? std::to_string(max)
                                       : "<color=#" + std::string(LockGrayHex) + ">" + std::to_string(max) + "</color>";
        _numText->setText("<b><color=#" + (unlocked ? _levelColorHex : std::string(LockGrayHex)) + ">" +
                          std::to_string(_level) + "/</color></b>" + maxText);
    }
    if (_nameText) _nameText->setText(star->star_name);
    if (_starIcon) {
        // The star's picture number counts from 1: 3 takes the third sprite, and a number outside
        // the list hides the icon.
        int p = star->star_resource;
        bool has = p >= 1 && p <= static_cast<int>(_starSprites.size());
        _starIcon->setSprite(has ? _starSprites[p - 1].sprite() : engine::SpriteRef());
        _starIcon->gameObject().setActive(has);
    }
    // The lit link needs the level to equal the maximum; the unlit one shows whenever there is a
    // next star, so both can be on together.
    if (_linkOn) _linkOn->setActive(_level == max);
    if (_linkOff) _linkOff->setActive(next != nullptr);
    if (_lockMask) _lockMask->setActive(!unlocked);
    // The normal colours are saved once, before the first graying; saving them later could store
    // gray as normal.
    if (!_lockColorsCached) {
        if (_nameText) _nameTextNormalColor = _nameText->color;
        if (_nameTextBg) _nameTextBgNormalColor = _nameTextBg->color;
        _lockColorsCached = true;
    }
    if (_nameText) _nameText->color = unlocked ? _nameTextNormalColor : LockGrayColor;
    if (_nameTextBg) _nameTextBg->color = unlocked ? _nameTextBgNormalColor : LockGrayColor;
}

void SlotIslandConcentrateCondition::Build(const std::string& text, bool passed, bool visible,
                                           std::function<void()> action) {
    gameObject().setActive(visible);
    if (!visible) return;
    if (_conditionText) {
        _conditionText->setText(text);
        _conditionText->color = passed ? _passedTextColor : _failedTextColor;
    }
    // Worked out before the action is moved away below. The button takes the place of the failed
    // mark only when there is something to do.
    bool usable = action && !passed && _actionBtn;
    if (_passedIcon) _passedIcon->setActive(passed);
    if (_failedIcon) _failedIcon->setActive(!passed && !usable);
    if (_actionBtn) {
        // The earlier listener is removed first, or one click would run the action once per Build.
        if (_bound) _actionBtn->onClick.removeOwner(static_cast<const engine::Lifetime*>(this));
        _actionBtn->gameObject().setActive(usable);
        _action = std::move(action);
        _actionBtn->onClick.add(*this, [this] {
            if (_action) _action();
        });
        _bound = true;
    }
}

}  // namespace features

/*
 * Fills the widget that shows one reward target, and flashes an amount text in another colour.
 * OnCreate stores the target, id and effect flag and then builds the icon; amounts are set by
 * separate calls, and a tap opens the information popup for whatever target is stored at that
 * moment. The flash is prepared in awake, started by play and ended by the tweens' completion
 * callback. Optional parts that a layout leaves out are skipped.
 */
#include "foundation/ui/UIObjEnum.h"

#include <algorithm>

#include "engine/animation/Tween.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "foundation/ui/UIManager.h"

using foundation::ResultItemUtil;
using Target = foundation::ResultItem::Target;

void showSprite(engine::Image& image, std::string_view name) {
    // An empty name means no picture and clears the image without the warning an unknown name
    // gets.
    engine::SpriteRef sprite = name.empty() ? nullptr : engine::Sprites::tryFind(name);
    if (!sprite && !name.empty()) engine::Log::w("[UI] no sprite named {}", name);
    image.setSprite(sprite);
    image.setEnabled(sprite != nullptr);  // an empty image would draw a white box
}

ParamRef rewardInfoParam(Target target, int id) {
    auto p = makeParam();
    p->set("target", target);
    p->set("id", id);
    return p;
}

void UIObjEnum::awake() {
    if (_thisBtn) _thisBtn->onClick.add(this, &UIObjEnum::OnClickThisBtn);
}

void UIObjEnum::OnCreate(Target target, bool isActiveDirection) { OnCreate(target, 0, isActiveDirection); }

void UIObjEnum::OnCreate(Target target, int enumId, bool isActiveDirection) {
    _enumType = target;
    _enumId = enumId;
    _isActiveDirection = isActiveDirection;
    BuildIcon();
}

// The format depends on the stored target, so OnCreate or setEnumType has to come first. The
// string overload writes its text as given.
void UIObjEnum::BuildValue(const BBNumber& value) {
    if (_enumValueText) _enumValueText->setText(ResultItemUtil::getAmountStr(_enumType, value, false));
}

void UIObjEnum::BuildValue(const std::string& text) {
    if (_enumValueText) _enumValueText->setText(text);
}

void UIObjEnum::SetEnumValueText(int val_1, int val_2) {
    if (_enumValueText) _enumValueText->setText(fmt::format("{} / {}", val_1, val_2));
}

void UIObjEnum::ActiveDirection() {
    if (!_isActiveDirection) return;
    // Counted before the tween is looked for, so the count also rises for a layout that has no
    // effect.
    ++_directionsAsked;
    // The change effect is the widget's prepared tween; a widget whose layout has none plays nothing.
    if (!_direction) return;
    // BuildIcon leaves the effect's object switched off, so it is switched on before the restart.
    _direction->gameObject().setActive(true);
    _direction->restartAll();
}

void UIObjEnum::BuildIcon() {
    if (_enumIcon) {
        // Souls show their large picture at the image's size; a few kinds keep the size the layout gave them.
        static const Target keepSize[] = {Target::CaptainSkinColorStone, Target::GiftPoints,     Target::UniversePoints,
                                          Target::IslHealPill,           Target::IslUndyingItem, Target::IslLgCoin,
                                          Target::IslRarePowerStar,      Target::IslTicket};
        bool large = _enumType == Target::FamiliarSoul || _enumType == Target::PureSoul;
        auto key = large ? ResultItemUtil::getResultItemSprite(_enumType, _enumId)
                         : ResultItemUtil::getResultItemSmallSprite(_enumType, _enumId);
        showSprite(*_enumIcon, key.name);
        // FamiliarSoul gets the large sprite and IslTicket the small one, and both keep the
        // layout's size. A target in neither group gets the small sprite at its native size,
        // provided showSprite found one.
        bool keep = large || std::find(std::begin(keepSize), std::end(keepSize), _enumType) != std::end(keepSize);
        if (!keep && _enumIcon->sprite()) _enumIcon->setNativeSize();
    }
    if (_direction) _direction->gameObject().setActive(false);
}

void UIObjEnum::OnClickThisBtn() {
    // The OnCreate overload without an id stores 0, so a HeroSoul widget made that way does not
    // react to taps.
    if (_enumType == Target::HeroSoul && _enumId == 0) return;
    UIManager::show(UI::Type::RewardInfo, rewardInfoParam(_enumType, _enumId));
}

// Made ready as it is created, so that a flash asked for at once already lasts its time.
void UIResourceDirection::awake() {
    if (!_tween) return;
    for (auto& t : _tween->tweens()) {
        t->duration = _directionTime;
        // Each tween reports its own end, so the callback can run several times per flash; it just
        // writes the same colour again.
        t->onComplete.add(this, &UIResourceDirection::finishTweenCb);
    }
}

void UIResourceDirection::play() {
    _valueText->color = *_directionTextColor;
    if (!_tween) return;
    // Restarting a flash that is still running begins its time anew.
    for (auto& t : _tween->tweens()) t->restart();
}

void UIResourceDirection::finishTweenCb() { _valueText->color = *_defaultTextColor; }

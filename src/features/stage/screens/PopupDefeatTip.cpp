/*
 * Fills and closes the popup of tips shown after a lost boss fight. DefeatTipManager supplies the
 * tips, their looks and their shortcuts; the popup spreads them over its slots when it is
 * activated. It also has to end the transparent loading cover, either when the opening animation
 * is over or when it is deactivated earlier.
 */
#include "features/stage/screens/PopupDefeatTip.h"

#include "engine/render/Sprite.h"
#include "engine/widgets/Kit.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"

using features::DefeatTipManager;

void SlotDefeatTip::OnCreate() {
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void SlotDefeatTip::Build(DefeatTipManager::TipType tip) {
    _tipType = tip;
    _slotType->active(DefeatTipManager::CanShowShortcut(tip) ? 0 : 1);
    auto icon = DefeatTipManager::GetIcon(tip);
    auto sprite = icon.empty() ? nullptr : engine::Sprites::tryFind(icon.name);
    _iconImage->setSprite(sprite);
    // A tip whose sprite is not found hides the image object, so no blank picture shows.
    _iconImage->gameObject().setActive(sprite != nullptr);
    _descText->setText(DefeatTipManager::GetDesc(tip));
    gameObject().setActive(true);
}

void SlotDefeatTip::OnClickThisBtn() {
    // The click is bound for every slot, so tips without a shortcut are turned away here.
    if (!DefeatTipManager::CanShowShortcut(_tipType)) return;
    if (auto* popup = UIManager::get<PopupDefeatTip>(UI::Type::DefeatTip)) popup->closeForShortcut();
    DefeatTipManager::ShowShortcutUI(_tipType);
}

void PopupDefeatTip::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    for (auto* slot : _slotList.all()) slot->OnCreate();
}

void PopupDefeatTip::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto tips = DefeatTipManager::GetTipList();
    auto slots = _slotList.all();
    for (size_t i = 0; i < slots.size(); ++i) {
        // The layout fixes the number of slots: spare ones are hidden, and tips beyond the last
        // slot are not shown.
        if (i < tips.size())
            slots[i]->Build(tips[i]);
        else
            slots[i]->gameObject().setActive(false);
    }
}

namespace {
/// The defeat's cover stays until the panel's pop has played to its end.
engine::Routine afterOpening(engine::Handle<PopupDefeatTip> popup) {
    auto* self = popup.tryGet();
    auto* ease = self ? self->gameObject().getComponentInChildren<engine::PopupEase>() : nullptr;
    auto handle = ease ? ease->handle<engine::PopupEase>() : engine::Handle<engine::PopupEase>();
    // The handles are looked up again on every check, because the popup or its animation may be
    // gone by then. Without an animation the wait ends at once.
    co_await engine::whileTrue([handle] {
        auto* e = handle.tryGet();
        return e && e->playing();
    });
    if (auto* p = popup.tryGet()) p->endAnimation();
}
}  // namespace

void PopupDefeatTip::AfterActivate() {
    UIBase::AfterActivate();
    // Set before the routine starts, so endAnimation clears it and not the other way round.
    _coverPending = true;
    startRoutine(afterOpening(handle<PopupDefeatTip>()));
}

void PopupDefeatTip::onDeactivate() {
    // Closed before its opening ended, the popup still takes the cover away: the stage must stay playable.
    if (_coverPending) endAnimation();
    UIBase::onDeactivate();
}

void PopupDefeatTip::endAnimation() {
    _coverPending = false;
    foundation::LoadingManager::endLoading(foundation::LoadingType::Transparent);
}

void PopupDefeatTip::onBack() {
    UIBase::onBack();
    // Only this way of closing reports to DefeatTipManager; closeForShortcut hides the popup
    // without it.
    DefeatTipManager::HideDefeatTip(_notShowTodayToggle->isOn());
}

void PopupDefeatTip::closeForShortcut() { UIManager::hide(*this); }

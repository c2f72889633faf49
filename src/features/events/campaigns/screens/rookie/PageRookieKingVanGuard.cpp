/*
 * Lists the vanguard milestones and lets the player claim a reached one or open the profile of
 * whoever reached it first. BuildList copies the milestones from RookieKingDataSet into _rows and
 * sizes the list, whose rows fillSlot binds one by one. Each row is wiped, then drawn according to
 * its state. A claim is followed by a request for the milestones, and only then by the static
 * RequestVanguardUIRefresh event, so the page rebuilds from renewed data.
 */
#include "features/events/campaigns/screens/rookie/PageRookieKingVanGuard.h"

#include "engine/render/Sprite.h"
#include "engine/text/Markup.h"
#include "features/captain/screens/SDManager.h"
#include "features/captain/screens/user_info/PopupUserInfo.h"
#include "features/events/campaigns/logic/RookieKingLogic.h"
#include "features/events/campaigns/screens/rookie/RookieKingScreens.h"
#include "features/player/logic/PlayerLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::Log;
using foundation::ResultItemUtil;
using T = foundation::ResultItemTarget;

// ---- a milestone ----

ParamRef SlotRookieKingVanGuard::makeParam(const Ref<RookieKingVanguardModel>& milestone) {
    auto p = ::makeParam();
    p->set("vanguard", milestone);
    return p;
}

SlotRookieKingVanGuard::State SlotRookieKingVanGuard::StateOf(const RookieKingVanguardModel& milestone) {
    // The missing first player is tested before the claim, so a milestone with player id 0 is
    // Vacant even if its claimed flag is set.
    if (milestone.first_player_id == 0) return State::Vacant;
    return milestone.claimed ? State::Claimed : State::Claimable;
}

void SlotRookieKingVanGuard::OnCreate() {
    CustomSlotInterface::OnCreate();
    _rewardBtn->onClick.add(*this, [this] { OnClickReward(); });
    _thisBtn->onClick.add(*this, [this] { OnClickHead(); });
}

// Returns the row to a blank, unclickable state. OnActivate only turns marks and buttons on, so
// whatever a state can show has to be switched off here, or a reused row would carry over its last
// milestone's marks.
void SlotRookieKingVanGuard::Reset() {
    for (auto* label : {&*_firstNameText, &*_desText, &*_countText, &*_levelText}) label->setText("");
    for (auto* obj :
         {_head.get(), _lockImage.get(), _checkImage.get(), _lowmask.get(), _heighmask.get(), _glowEffect.get()})
        showIfPresent(obj, false);
    _thisBtn->interactable = false;
    _rewardBtn->interactable = false;
    _iconImage->setSprite(engine::SpriteRef());
    _iconImage->gameObject().setActive(false);
    _model = nullptr;
}

void SlotRookieKingVanGuard::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    // Wiping comes before the null check, so a row given no milestone ends up blank instead of
    // showing the previous one.
    Reset();
    auto milestone = param.getOr<Ref<RookieKingVanguardModel>>("vanguard", nullptr);
    if (!milestone) return Log::e("SlotRookieKingVanGuard: model is null");
    _model = milestone;
    const auto& m = *milestone;
    _countText->setText(std::to_string(m.reward_value));
    _id = m.reward_id;
    _type = m.reward_type;
    rewardType = foundation::ResultItem::parseTarget(m.reward_type);
    // A reward type that names no target has no icon to draw: the icon stays hidden rather than show an empty
    // picture.
    if (rewardType != T::None) {
        auto icon = ResultItemUtil::getResultItemSprite(rewardType, m.reward_id);
        // A reward without a sprite entry gets a null sprite, and no lookup by name is tried.
        _iconImage->setSprite(icon.empty() ? nullptr : engine::Sprites::tryFind(icon.name));
        _iconImage->gameObject().setActive(true);
    }
    // The goal line and the vacant seat are the game's own texts, which no text of the servers replaces.
    _desText->setText(Locale::format("缘分等级达成{0}", {std::to_string(m.objective_value)}));
    switch (StateOf(m)) {
        case State::Vacant:
            _firstNameText->setText("虚位以待");
            showIfPresent(_lockImage.get(), true);
            showIfPresent(_lowmask.get(), true);
            // Leaves early because there is no first player to draw: the head stays hidden and the
            // profile button disabled, as Reset left them. The other two states go on to the
            // shared player part below.
            return;
        case State::Claimable:
            _rewardBtn->interactable = true;
            showIfPresent(_glowEffect.get(), true);
            break;
        case State::Claimed:
            showIfPresent(_checkImage.get(), true);
            showIfPresent(_heighmask.get(), true);
            break;
    }
    // The name is text chosen by a player, so it is escaped before the label gets it, to keep
    // markup characters in it from acting as formatting.
    _firstNameText->setText(engine::markup::escapeLine(m.first_player_name));
    showIfPresent(_head.get(), true);
    _thisBtn->interactable = true;
    _levelText->setText("Lv." + std::to_string(m.level));
    SDManager::loadCaptainAssetUI(&*_captainSD, m.captain_view, SDManager::ANIM_EMPTY, nullptr, m.first_player_id);
}

void SlotRookieKingVanGuard::OnClickReward() {
    // The button's interactable flag doubles as the state check: only the Claimable case sets it
    // after Reset.
    if (!_model || !_rewardBtn->interactable) return;
    // The claim names no milestone, and the callbacks capture nothing, so they do not depend on
    // this row still existing or still showing the same milestone.
    RookieKingLogic::VanguardReward([] { RookieKingLogic::VanguardPage([] { RequestVanguardUIRefresh(); }); });
}

void SlotRookieKingVanGuard::OnClickHead() {
    if (!_model || !_thisBtn->interactable || _model->first_player_id == 0) return;
    PopupUserInfo::ShowPlayer(_model->first_player_id);
}

// ---- the page ----

void PageRookieKingVanGuard::onCreate() {
    UIBase::onCreate();
    _exitBtn->onClick.add(*this, [this] { onBack(); });
    _titleText->setText(Locale::get("ROOKIEKING_VANGUARD_TITLE", "先锋奖励"));
    SetUpLoopScroll(*_scroll, *_tempSlot, 10);
}

void PageRookieKingVanGuard::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The event is static and outlives the page's time on screen; the matching remove in
    // onDeactivate stops a closed page from rebuilding.
    SlotRookieKingVanGuard::RequestVanguardUIRefresh.add(this, &PageRookieKingVanGuard::BuildList);
}

void PageRookieKingVanGuard::AfterActivate() {
    UIBase::AfterActivate();
    // The first fill happens here, once activation is done; later ones come through the refresh
    // event.
    BuildList();
}

void PageRookieKingVanGuard::onDeactivate() {
    SlotRookieKingVanGuard::RequestVanguardUIRefresh.remove(this, &PageRookieKingVanGuard::BuildList);
    UIBase::onDeactivate();
}

void PageRookieKingVanGuard::BuildList() {
    // The rows are replaced before the list is built, since fillSlot reads them by index while the
    // list fills.
    _rows = RookieKingDataSet::GetVanguardList();
    _scroll->build(static_cast<int>(_rows.size()), 0);
}

void PageRookieKingVanGuard::fillSlot(engine::GameObject& slot, int index) {
    auto* s = slot.getComponent<SlotRookieKingVanGuard>();
    // An index outside the current rows, or an object without the slot component, leaves that
    // object untouched.
    if (!s || index < 0 || index >= static_cast<int>(_rows.size())) return;
    s->OnActivate(*SlotRookieKingVanGuard::makeParam(_rows[static_cast<size_t>(index)]));
}

}  // namespace features

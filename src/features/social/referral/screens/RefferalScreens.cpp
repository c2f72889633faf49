/*
 * Builds the referral screens from RefferalDataSet and sends the player's choices through
 * RefferalLogic. A search fills the popup's list, a tap on a row opens the confirmation with the
 * same view, and confirming leads to a RefferalChange message on which the open popup rebuilds. A
 * tier's claim comes back the same way, except that the slot's own callback publishes the message.
 * Callbacks that wait for a reply or a load hold handles, because the screen may be gone by then.
 */
#include "features/social/referral/screens/RefferalScreens.h"

#include <algorithm>

#include "engine/text/Markup.h"
#include "features/captain/screens/SDManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/social/friends/screens/FriendScreens.h"
#include "features/social/referral/logic/RefferalLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemUtil;
using foundation::TimeControl;
using foundation::ZUtil;

namespace {

/// The figure hides while its looks load and shows once they have; a placeholder stands in meanwhile.
void loadFigure(engine::SkeletonGraphic& figure, engine::GameObject* loading, const RefferalView& view,
                engine::Handle<engine::Component> owner) {
    figure.gameObject().setActive(false);
    if (loading) loading->setActive(true);
    // The load may end after the screen has been destroyed, so the callback gets handles and not
    // the references. An owner that is gone ends it at once; the figure and the placeholder are
    // then checked one by one.
    auto shown = figure.handle<engine::SkeletonGraphic>();
    auto placeholder = loading ? loading->handle() : engine::Handle<engine::GameObject>();
    SDManager::loadCaptainAssetUI(&figure, view.captainView, SDManager::ANIM_EMPTY, [owner, shown, placeholder] {
        if (!owner.tryGet()) return;
        if (auto* f = shown.tryGet()) f->gameObject().setActive(true);
        if (auto* p = placeholder.tryGet()) p->setActive(false);
    });
}

/// Another player's name as a label shows it (their own text, never markup), or their id without one.
std::string nameOf(const RefferalView& view) {
    // Escaping keeps tags typed into a name from being read as markup. A player with id 1042 and
    // no name is shown as "1042".
    return view.player_name.empty() ? std::to_string(view.info_id) : engine::markup::escapeLine(view.player_name);
}

std::string levelOf(const RefferalView& view) {
    return Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(view.player_level));
}

}  // namespace

// ---- a player's row

ParamRef SlotRefferal::makeParam(const RefferalViewRef& view) {
    // The confirmation popup builds its parameter here too, so this key has to match the one read
    // in both SlotRefferal::OnActivate and PopupRefferalConfirm::onActivate.
    auto p = ::makeParam();
    p->set("refferal_view", view);
    return p;
}

void SlotRefferal::OnCreate() {
    CustomSlotInterface::OnCreate();
    // The view is read at the moment of the tap, not when the handler is added, so a reused row
    // opens the player it shows now.
    _refferalBtn->onClick.add(*this, [this] {
        if (_curView) UIManager::show(UI::Type::RefferalConfirm, PopupRefferalConfirm::makeParam(_curView));
    });
}

void SlotRefferal::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    // A slot may be activated before anything has created it; the check keeps the click handler
    // from being added a second time.
    if (!isInit) OnCreate();
    // Without the parameter the view is null, and buildInfo then logs an error and leaves the
    // labels and the figure as they were.
    _curView = param.getOr<RefferalViewRef>("refferal_view", nullptr);
    buildInfo();
}

void SlotRefferal::SetSelectable(bool selectable) { _refferalBtn->gameObject().setActive(selectable); }

void SlotRefferal::buildInfo() {
    if (!_curView) {
        Log::e("invalid Refferal!");
        return;
    }
    loadFigure(*_captainSD, &*_loadingObj, *_curView, handle<engine::Component>());
    _nameText->setText(nameOf(*_curView));
    _levelText->setText(levelOf(*_curView));
    _loginAtText->setText(TimeControl::getPassingTimeStr(_curView->login_at));
}

// ---- a tier

void SlotRefferalReward::OnCreate() {
    CustomSlotInterface::OnCreate();
    _getRewardBtn->onClick.add(*this, [this] { OnClickGetRewardBtn(); });
}

void SlotRefferalReward::OnActivate(int state, int id) {
    if (!isInit) OnCreate();
    curState = state;
    curId = id;
    build();
}

// Works from curState and curId as last handed in and does not ask for the state again. Without a
// table the tier shows 0 needed referrals and an empty reward. States 1 and 3 show neither the
// claim button nor the taken mark.
void SlotRefferalReward::build() {
    auto model = RefferalDataSet::getRefferalConstModel();
    int needed = model ? model->NeededCount(curId) : 0;
    curRewardType = model ? model->RewardType(curId) : foundation::ResultItem::Target::None;
    curRewardId = model ? model->RewardId(curId) : 0;
    rewardCount = model ? model->RewardCount(curId) : BBNumber();
    _countText->setText(Locale::getValue("RECOMMEND.REWARD_COUNT_TEXT", std::to_string(needed)));
    _getRewardBtn->gameObject().setActive(curState == 2);
    _alreadyGetObj->setActive(curState == 0);
    _slotReward->BuildInfo(curRewardType, curRewardId, rewardCount);
}

void SlotRefferalReward::OnClickGetRewardBtn() {
    auto state = RefferalDataSet::getPlayerRefferal();
    int highest = state ? state->HighestReceived() : 0;
    // Tiers are claimed in order. With tier 1 as the highest received, tier 3 is refused (1 < 2)
    // while tier 2 goes through (1 < 1 is false). Without a player state the highest counts as 0,
    // so tier 1 alone can be asked for.
    if (highest < curId - 1) {
        UIManager::playToast(Locale::get("RECOMMEND.REWARD_NOT_RECEIVE"));
        return;
    }
    auto self = handle<SlotRefferalReward>();
    RefferalLogic::refferalReward(curId, [self] {
        auto* slot = self.tryGet();
        if (!slot) return;
        // This still draws the old curState. The popup hands over the new one when it rebuilds on
        // the RefferalChange published below.
        slot->build();
        auto line = ResultItemUtil::MakeResultItem(slot->curRewardType, slot->curRewardId, slot->rewardCount.toLong());
        UIManager::show(UI::Type::RewardList, PopupRewardList::MakeParam(line, std::nullopt, nullptr, false, false));
        MM::pub(MMKey::RefferalChange);
    });
}

// ---- the popup

void PopupRefferal::onCreate() {
    UIBase::onCreate();
    // The hint is found by its object's name; a layout without that object, or without a label on
    // it, keeps what it has.
    if (auto* hint = _searchInput->gameObject().findDeep("Placeholder"))
        if (auto* label = hint->getComponent<engine::Label>())
            label->setText(Locale::get("RECOMMEND.BEFORE_SEARCH", "Search...."));
    _searchInput->characterLimit = 16;
    _searchBtn->onClick.add(*this, [this] { onClickSearch(); });
    _backBtn->onClick.add(*this, [this] { onBack(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    // Ten hidden result rows wait from the start; the list makes more only when it needs more at once.
    InitSlots(*_refferalScroll, *_refferalSlot, 10);
    // 120 is the height used when the row has no RectTransform. Otherwise the template row is
    // measured once, and that height serves for all results.
    float rowHeight = 120;
    if (auto* rt = _refferalSlot->gameObject().getComponent<engine::RectTransform>())
        rowHeight = rt->preferredSize(INFINITY).y;
    _refferalScroll->rowSize = [rowHeight](int) { return rowHeight; };
    // The tiers get their click handlers now, and their later OnActivate calls find isInit set and
    // skip this.
    for (auto* tier : _refferalRewardList.all())
        if (!tier->isInit) tier->OnCreate();
    if (!_myRefferalSlot->isInit) _myRefferalSlot->OnCreate();
    // The named referrer's row uses the same component as the results but must not open the
    // confirmation; takeSlot does the opposite for result rows.
    _myRefferalSlot->SetSelectable(false);
}

void PopupRefferal::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Unsubscribing first keeps a second activation without a deactivation between from leaving
    // two subscriptions, which would rebuild the popup twice for one message.
    MM::unsub(MMKey::RefferalChange, this, &PopupRefferal::changeRefferalInfo);
    MM::sub(MMKey::RefferalChange, this, &PopupRefferal::changeRefferalInfo);
}

void PopupRefferal::AfterActivate() {
    UIBase::AfterActivate();
    build();
}

void PopupRefferal::onDeactivate() {
    MM::unsub(MMKey::RefferalChange, this, &PopupRefferal::changeRefferalInfo);
    UIBase::onDeactivate();
}

// Shows one of two parts: the referrer once refferal_id is above 0, otherwise the search. It runs
// on activation and on each RefferalChange, so claiming a tier before naming anyone also clears
// the results of the last search.
void PopupRefferal::build() {
    buildInfo();
    auto state = RefferalDataSet::getPlayerRefferal();
    if (state && state->refferal_id > 0) {
        _searchObj->setActive(false);
        _completeObj->setActive(true);
        auto mine = RefferalDataSet::getMyRefferalView();
        // The id can be known while the view is missing; the completed part then shows without the
        // row.
        _myRefferalSlot->gameObject().setActive(static_cast<bool>(mine));
        if (mine) _myRefferalSlot->OnActivate(*SlotRefferal::makeParam(mine));
        return;
    }
    _searchObj->setActive(true);
    _completeObj->setActive(false);
    curSearchList.clear();
    _searched = false;
    buildScroll();
}

void PopupRefferal::buildInfo() {
    auto state = RefferalDataSet::getPlayerRefferal();
    auto model = RefferalDataSet::getRefferalConstModel();
    int tier = 1;
    for (auto* slot : _refferalRewardList.all()) {
        // A slot's place in the list is its tier number, counted from 1. Slots beyond kTiers have
        // no tier in the table and are left alone.
        if (tier > RefferalConstModel::kTiers) break;
        slot->OnActivate(RefferalDataSet::TierState(tier), tier);
        ++tier;
    }
    int total = state ? state->total_refferal_count : 0;
    int last = model ? model->NeededCount(RefferalConstModel::kTiers) : 0;
    // The text shows the true total while the gauge stops at the last tier's need: with 12
    // referrals and a need of 10 the text gets 12 and 10, the gauge 10. Without a table both the
    // need and the gauge are 0.
    _rewardCountText->setText(Locale::getValue("RECOMMEND.REWARD_COUNT", std::to_string(total), std::to_string(last)));
    _rewardCountSlider->setRange(0, static_cast<float>(last));
    _rewardCountSlider->setValue(static_cast<float>(std::min(total, last)));
}

void PopupRefferal::buildScroll(bool isRefresh) {
    _params.clear();
    // The player's own entry is left out, since nobody can name themselves from this list. A
    // search that finds just the player therefore counts as having found nobody.
    auto me = PlayerDataSet::getPlayer();
    int myId = me ? me->id : 0;
    for (auto& view : curSearchList)
        if (view && view->info_id != myId) _params.push_back(SlotRefferal::makeParam(view));
    // The results take room only once there are some: before a search the popup ends below its field, and a search
    // that found nobody says so in a line.
    _refferalScroll->gameObject().setActive(!_params.empty());
    _searchEmptyText->gameObject().setActive(_searched && _params.empty());
    if (isRefresh)
        _refferalScroll->refresh(static_cast<int>(_params.size()));
    else
        _refferalScroll->build(static_cast<int>(_params.size()));
}

void PopupRefferal::onClickSearch() {
    const std::string& text = _searchInput->text();
    // A text that is not accepted sends no request and leaves the current results standing.
    if (!AcceptPlayerSearch(text)) return;
    auto self = handle<PopupRefferal>();
    RefferalLogic::search(text, [self](std::optional<std::vector<RefferalViewRef>> found) {
        auto* popup = self.tryGet();
        if (!popup) return;
        // A reply without a list is treated like an empty one: with _searched set, both end in the
        // line that says nobody was found.
        popup->curSearchList = found.value_or(std::vector<RefferalViewRef>{});
        popup->_searched = true;
        popup->buildScroll();
    });
}

// Makes the row tappable each time it is taken, so a reused row does not depend on its earlier
// setting. When the base gives no slot, null is passed on.
engine::GameObject* PopupRefferal::takeSlot(engine::RecyclingList& list) {
    auto* slot = ParamSlotSource<SlotRefferal>::takeSlot(list);
    if (auto* row = slot ? slot->getComponent<SlotRefferal>() : nullptr) row->SetSelectable(true);
    return slot;
}

// ---- the confirmation

ParamRef PopupRefferalConfirm::makeParam(const RefferalViewRef& view) { return SlotRefferal::makeParam(view); }

void PopupRefferalConfirm::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _confirmBtn->onClick.add(*this, [this] { OnClickConfirm(); });
}

void PopupRefferalConfirm::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // A missing parameter object and a missing view both give null, which BuildInfo logs and
    // OnClickConfirm ignores.
    _curView = param ? param->getOr<RefferalViewRef>("refferal_view", nullptr) : nullptr;
    BuildInfo();
}

void PopupRefferalConfirm::BuildInfo() {
    if (!_curView) {
        Log::e("invalid Refferal!");
        return;
    }
    // There is no placeholder here, so the figure's place stays empty until the load is done.
    loadFigure(*_captainSD, nullptr, *_curView, handle<engine::Component>());
    _nameText->setText(nameOf(*_curView));
    _levelText->setText(levelOf(*_curView));
}

void PopupRefferalConfirm::OnClickConfirm() {
    if (!_curView) return;
    auto self = handle<PopupRefferalConfirm>();
    // The popup closes from the callback and not on the tap, so it stays open when the request
    // fails and the player can confirm again.
    RefferalLogic::refferalPlayer(_curView->info_id, [self] {
        if (auto* popup = self.tryGet()) popup->onBack();
    });
}

}  // namespace features

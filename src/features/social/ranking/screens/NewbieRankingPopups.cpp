/*
 * Runs the newcomers' ranking popups: the information toast, the end notice, the list of reward
 * bands and the claim check. What they show comes from PlayerDataSet, while starting, ending and
 * claiming go through PlayerLogic. The band list hands each row to its slot in a parameter object,
 * so the key a MakeParam writes must match the one read on activation.
 */
#include "features/social/ranking/screens/NewbieRankingPopups.h"

#include <fmt/format.h>

#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

namespace {
using foundation::Locale;
using foundation::ZUtil;

// The listener keeps a reference to the screen and is registered with that same screen as its
// owner.
void closeOn(UIBase& screen, engine::Button& button) {
    button.onClick.add(screen, [&screen] { screen.onBack(); });
}

/// The three rewards of a band, or empty places without one.
template <class Slot>
void showRewards(const engine::Ref<NewbieRankingRewardModel>& row, Slot& a, Slot& b, Slot& c) {
    Slot* slots[] = {&a, &b, &c};
    // The places are switched before the null check, so a place that showed a reward earlier goes
    // empty when it is filled again without a band.
    for (auto* s : slots) s->gameObject().setActive(row != nullptr);
    if (!row) return;
    a.BuildInfo(row->reward_target_1, 0, BBNumber(row->reward_amount_1));
    b.BuildInfo(row->reward_target_2, 0, BBNumber(row->reward_amount_2));
    c.BuildInfo(row->reward_target_3, 0, BBNumber(row->reward_amount_3));
}
}  // namespace

// ---- the information toast

void PopupNewbieInfoBeginner::onCreate() {
    UIBase::onCreate();
    closeOn(*this, *_dimBtn);
}

// The start hangs on deactivation and not on the button, so it does not matter which way of
// closing put the toast away. A missing record, or an is_start other than 0, starts nothing.
void PopupNewbieInfoBeginner::onDeactivate() {
    UIBase::onDeactivate();
    auto newbie = PlayerDataSet::playerNewbie();
    if (newbie && newbie->is_start == 0) PlayerLogic::startNewbieRanking();
}

// ---- the end notice

void PopupNewbieRankingEnd::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { OnClickCloseBtn(); });
}

void PopupNewbieRankingEnd::OnClickCloseBtn() {
    // Nothing waits for the ending to be answered: the notice closes right after the call, ticked
    // or not.
    if (_toggle->isOn()) PlayerLogic::endNewbieRanking();
    onBack();
}

// ---- the reward bands

ParamRef SlotNewbieRankingRewardList::MakeParam(engine::Ref<NewbieRankingRewardModel> model) {
    auto p = ::makeParam();
    p->set("newbieModel", std::move(model));
    return p;
}

void SlotNewbieRankingRewardList::OnCreate() {
    CustomSlotInterface::OnCreate();
    _slotReward1->OnCreate();
    _slotReward2->OnCreate();
    _slotReward3->OnCreate();
}

// The band must not be null here, because its ranking type and id make up the text key; a band
// with id 3 gives a key ending in _3.
void SlotNewbieRankingRewardList::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    auto row = param.get<engine::Ref<NewbieRankingRewardModel>>("newbieModel");
    _infoText->setText(
        Locale::get(fmt::format("PLAYER.NEWBIE_RANKING_REWARD_{}_{}", engine::enumName(row->rankingType()), row->id)));
    showRewards(row, *_slotReward1, *_slotReward2, *_slotReward3);
}

ParamRef PopupNewbieRankingRewardInfo::MakeParam(NewbieRankingType type) {
    auto p = ::makeParam();
    p->set("rankingType", type);
    return p;
}

void PopupNewbieRankingRewardInfo::onCreate() {
    UIBase::onCreate();
    closeOn(*this, *_closeBtn);
    closeOn(*this, *_dimBtn);
    SetUpLoopScroll(*_scroll, *_tempSlot, 10);
}

void PopupNewbieRankingRewardInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Opened without a ranking (nothing in the game does so) it shows the stage bands.
    _rankingType = param ? param->get<NewbieRankingType>("rankingType") : NewbieRankingType::Stage;
    // The rows are stored before the list is built, since build gets only their count and fillSlot
    // looks them up by index.
    _rows = PlayerDataSet::getNewbieRankingRewardModelList(_rankingType);
    _scroll->build(static_cast<int>(_rows.size()));
}

void PopupNewbieRankingRewardInfo::fillSlot(engine::GameObject& slot, int index) {
    auto* s = slot.getComponent<SlotNewbieRankingRewardList>();
    // With 5 rows the indexes 0 to 4 are filled; any other index leaves the slot as it was.
    if (!s || index < 0 || index >= static_cast<int>(_rows.size())) return;
    s->OnActivate(*SlotNewbieRankingRewardList::MakeParam(_rows[static_cast<size_t>(index)]));
}

// ---- the reward check

void PopupNewbieRankingCheck::onCreate() {
    UIBase::onCreate();
    closeOn(*this, *_closeBtn);
    _confirmBtn->onClick.add(*this, [this] { OnClickConfirmBtn(); });
    for (auto* s : {&*_slotRewardStage1, &*_slotRewardStage2, &*_slotRewardStage3, &*_slotRewardHero1,
                    &*_slotRewardHero2, &*_slotRewardHero3})
        s->OnCreate();
}

void PopupNewbieRankingCheck::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto newbie = PlayerDataSet::playerNewbie();
    // Without a newcomer record both ranks count as 0, and 0 is then shown and looked up like any
    // other rank. A lookup that finds no band leaves its three places empty.
    int stageRank = newbie ? newbie->cur_stage_rank : 0, heroRank = newbie ? newbie->cur_hero_rank : 0;
    auto stage = PlayerDataSet::GetNewbieRankingRewardModelByRank(NewbieRankingType::Stage, stageRank);
    auto hero = PlayerDataSet::GetNewbieRankingRewardModelByRank(NewbieRankingType::Hero, heroRank);
    _stageRankText->setText(Locale::getValue("RANKING.NEWBIE_GET_REWARD_CURRENT", ZUtil::commaNotation(stageRank)));
    _heroRankText->setText(Locale::getValue("RANKING.NEWBIE_GET_REWARD_CURRENT", ZUtil::commaNotation(heroRank)));
    showRewards(stage, *_slotRewardStage1, *_slotRewardStage2, *_slotRewardStage3);
    showRewards(hero, *_slotRewardHero1, *_slotRewardHero2, *_slotRewardHero3);
}

void PopupNewbieRankingCheck::OnClickConfirmBtn() {
    // The callback holds a handle and not the popup itself, because the popup may be gone by the
    // time it runs. Until then the popup stays open.
    auto h = handle<PopupNewbieRankingCheck>();
    PlayerLogic::rewardNewbieRanking([h] {
        if (auto* p = h.tryGet()) p->onBack();
    });
}

}  // namespace features

/*
 * Leads from the world map into the wasteland and back, and shows the best run's record and the
 * rewards. The world-map button opens a choice popup; a tapped entry asks for its state, enters
 * the lobby from the callback and publishes SelectWasteland, on which the popup hides itself. The
 * page starts a fight through the party check and WastelandLogic, and gives way to CombatMain once
 * the start is granted. Its request callbacks test a lifetime token before touching the page. The
 * result popup reads WastelandDataSet::RewardList, and its confirm button enters the lobby again.
 */
#include "features/contents/dungeons/screens/PageWasteland.h"

#include <algorithm>

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/companions/data/PetDataSet.h"
#include "features/companions/logic/PetLogic.h"
#include "features/companions/screens/familiar/PopupFamiliarList.h"
#include "features/contents/dungeons/DungeonsUtil.h"
#include "features/contents/dungeons/logic/WastelandLogic.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "features/social/ranking/screens/PageNewRanking.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;
using Target = foundation::ResultItem::Target;

namespace {

/// The skin the player's own hero of that id wears; 0 when the player has none.
int skinOf(int heroId) {
    // Id 0 marks an empty place and is not looked up. The skin is the one worn now, so a record's
    // figure follows a later change of skin.
    auto hero = heroId ? HeroDataSet::getHero(heroId) : nullptr;
    return hero ? hero->set_skin : 0;
}

std::string levelText(int level) { return Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(level)); }

/// A figure that stands for one hero of the record, not for a slot: it shows no slot number.
void buildFigure(SlotFormationPos& figure, int heroId) {
    figure.Build(-1, heroId, skinOf(heroId), false, false);
    if (figure._slotIdText) figure._slotIdText->gameObject().setActive(false);
}

}  // namespace

// ---- the world map's button ----

void ObjWorldmapWasteland::OnCreate() {
    ObjWorldmapContents::OnCreate();
    setContents(ContentsType::Wasteland);
}

// A locked wasteland or a missing state shows no mark. Otherwise level 0 is enough, and any other
// level waits until the server time is past refresh_at: with refresh_at 1000, time 1000 gives
// false and 1001 gives true.
bool ObjWorldmapWasteland::ShowsDailyRefresh() {
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::Wasteland)) return false;
    auto period = WastelandDataSet::GetPlayerWasteland();
    if (!period) return false;
    return period->wasteland_level == 0 || foundation::TimeControl::getCurrentServerTime() > period->refresh_at;
}

void ObjWorldmapWasteland::OnActivate() {
    ObjWorldmapContents::OnActivate();
    _dailyRefreshObj->setActive(ShowsDailyRefresh());
}

void ObjWorldmapWasteland::OnClickBtn() {
    ObjWorldmapContents::OnClickBtn();
    // The lock is not tested here, because the popup holds entries with different locks and each
    // entry tests its own.
    UIManager::show(UI::Type::WastelandChoice);
}

// ---- the choice ----

void ObjWorldmapWastelandBtn::onCreate() {
    _thisBtn->onClick.add(*this, [this] { onClickThisBtn(); });
}

void ObjWorldmapWastelandBtn::Build(WastelandType type) {
    _wastelandType = type;
    _ticketTypeSetting->active(type == WastelandType::Pet ? 1 : 0);
}

bool ObjWorldmapWastelandBtn::IsUnlock() const {
    return ContentsDataSet::IsContentsUnlock(_wastelandType == WastelandType::Pet ? ContentsType::Pet
                                                                                  : ContentsType::Wasteland);
}

void ObjWorldmapWastelandBtn::onClickThisBtn() {
    if (!IsUnlock()) {
        UIManager::playToast(Locale::get("CONTENTS.GUIDE_LOCKED"));
        return;
    }
    // The lobby is entered from the callback of the request, not beside it. These callbacks
    // capture nothing, so they do not depend on the popup, which may be hidden by then.
    if (_wastelandType == WastelandType::Pet)
        PetLogic::DungeonPage(
            [] { ContentLobby::Enter(GameMode::PetDungeonReady, PartyType::PetDungeon, UI::Type::PetDungeon); });
    else
        WastelandLogic::Page(
            [] { ContentLobby::Enter(GameMode::WastelandReady, PartyType::Wasteland, UI::Type::Wasteland); });
    // Published outside the request's callbacks, so the popup closes without waiting for them. A
    // locked entry has returned above, which leaves the popup open.
    MM::pub(MMKey::SelectWasteland);
}

void PopupWorldmapChoiceWasteland::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    for (auto* entry : _objList.all()) entry->onCreate();
    _petDungeonTicketObjEnum->OnCreate(Target::PetDungeonTicket, false);
}

void PopupWorldmapChoiceWasteland::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // An entry's place in the list is cast to its WastelandType, so the order of the entries in
    // the view has to follow the enum.
    for (size_t i = 0; i < _objList.size(); ++i)
        _objList[static_cast<long long>(i)].Build(static_cast<WastelandType>(i));
    // Paired with the unsub in onDeactivate, so a popup that is not shown does not react to the
    // message.
    MM::sub(MMKey::SelectWasteland, this, &PopupWorldmapChoiceWasteland::onClickBtn);
    BuildWasteland();
    BuildPetDungeon();
}

void PopupWorldmapChoiceWasteland::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::SelectWasteland, this, &PopupWorldmapChoiceWasteland::onClickBtn);
}

void PopupWorldmapChoiceWasteland::BuildWasteland() {
    _wastelandTypeSetting->active(ContentsDataSet::IsContentsUnlock(ContentsType::Wasteland) ? 1 : 0);
}

void PopupWorldmapChoiceWasteland::BuildPetDungeon() {
    _petDungeonTypeSetting->active(ContentsDataSet::IsContentsUnlock(ContentsType::Pet) ? 1 : 0);
    auto dungeon = PetDataSet::GetPlayerPetDungeon();
    _petDungeonTicketObjEnum->BuildValue(BBNumber(dungeon ? dungeon->ticket_count : 0));
}

void PopupWorldmapChoiceWasteland::onClickBtn() { UIManager::hide(*this); }

// ---- the page ----

void PageWasteland::onCreate() {
    PageWorldmapContents::onCreate();
    _worldmapHome = std::make_unique<UIWorldmapHome>(*this, true);
    if (_homeBtn) _homeBtn->onClick.add(*this, [this] { _worldmapHome->OnClickHomeBtn(); });
    _rewardBtn->onClick.add(*this, [this] { OnClickRewardBtn(); });
    _formationBtn->onClick.add(*this, [this] { OnClickFormationBtn(); });
    _familiarBtn->_thisBtn->onClick.add(*this, [this] { onClickFamiliarBtn(); });
    _bestInfoBtn->onClick.add(*this, [this] { OnClickBestInfoBtn(); });
    _challengeBtn->onClick.add(*this, [this] { OnClickStartBtn(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _rankingBtn->onClick.add(*this, [this] { OnClickRankingBtn(); });
    _remainTimer.setCompleteCallback([this] { OnCompleteRemainTime(); });
}

void PageWasteland::onActivate(const ParamRef& param) {
    PageWorldmapContents::onActivate(param);
    // The familiar button is driven by hand: its onActivate and onDeactivate are called from the
    // page's own, so both calls have to stay.
    _familiarBtn->onActivate();
    BuildRemainTimer();
    BuildBestInfo();
    BuildRanking();
    _familiarBtn->Build(PartyType::Wasteland);
}

void PageWasteland::onDeactivate() {
    PageWorldmapContents::onDeactivate();
    _familiarBtn->onDeactivate();
}

void PageWasteland::onClickFamiliarBtn() {
    UIManager::show(UI::Type::FamiliarList, PopupFamiliarList::MakeParam(PartyType::Wasteland));
}

void PageWasteland::BuildRemainTimer() {
    auto period = WastelandDataSet::GetPlayerWasteland();
    // A period already over, or one with no end set, reads zero until the next reply brings the next one.
    _remainTimer.Start(*_remainTimeText, period ? period->refresh_at : 0, UITicketTimer::PastEnd::DrawnEvenUnset);
}

// Asks for the state again and restarts the countdown from its refresh_at. The best run and the
// ranking are not redrawn here; they wait for the next opening.
void PageWasteland::OnCompleteRemainTime() {
    // The reply may come after the page is gone. The token is captured along with the page's
    // pointer and tested first, so the pointer is not used once it has expired.
    auto life = lifetimeToken();
    WastelandLogic::Page([this, life] {
        if (!life.expired()) BuildRemainTimer();
    });
}

void PageWasteland::BuildBestInfo() {
    auto best = WastelandDataSet::GetPlayerWastelandParty();
    if (!best) {
        _bestLevelText->setText(levelText(0));
        _bestDamageText->setText(BBNumber::Zero.toSimpleString(0, 2));
        return;
    }
    _bestLevelText->setText(levelText(best->wasteland_level));
    _bestDamageText->setText(best->TotalDamage.toSimpleString(0, 2));
    // Stops at the shorter of the two lists, so six entries over five images fill five.
    for (size_t i = 0; i < best->heroViewList.size() && i < _bestHeroImageList.size(); ++i) {
        int id = best->heroViewList[i]->hero_id;
        _bestHeroImageList[static_cast<long long>(i)].Build(static_cast<int>(i), id, skinOf(id), false, false);
    }
}

void PageWasteland::BuildRanking() {
    engine::Label* const texts[3] = {_rankingFirstText.get(), _rankingSecondText.get(), _rankingThirdText.get()};
    ContentLobby::FillTopThree(texts, RankingDataSet::getRankingWastelandList());
}

void PageWasteland::OnClickRewardBtn() { UIManager::show(UI::Type::WastelandReward); }

void PageWasteland::OnClickFormationBtn() {
    UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(PartyType::Wasteland), true);
}

void PageWasteland::OnClickBestInfoBtn() { UIManager::show(UI::Type::WastelandBattleInfo); }

void PageWasteland::OnClickRankingBtn() {
    using namespace ranking_states;
    PageNewRanking::Open(PageNewRanking::makeParam(PageState::Contents, RankingState::None, RankingState::Wasteland,
                                                   GuildRankingState::None),
                         true);
}

void PageWasteland::OnClickStartBtn() {
    // A second tap while the start is asked for sends nothing more.
    if (isBlockBack()) return;
    PageWorldmapContents::OnClickStartBtn();
    ContentLobby::ConfirmPartyThenStart(*this, PartyType::Wasteland, [this] { BattleStart(); });
}

void PageWasteland::BattleStart() {
    auto life = lifetimeToken();
    WastelandLogic::BattleStart(
        [this, life] {
            if (!life.expired()) AfterStart();
        },
        [this, life] {
            if (!life.expired()) AfterStartFail();
        });
}

// Runs only after the start was granted; a refused one goes to AfterStartFail instead. If there is
// no CombatMain, the page is hidden and no game state is changed.
void PageWasteland::AfterStart() {
    platform::PluginManager::LogEvent("log_mode_Steel_Cemetery_combat", false);
    UIManager::hide(*this);
    if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::WastelandReady);
}

// ---- the record of the best run ----

void SlotWastelandBattleInfo::OnActivate(int index, const WastelandPartyHeroView& hero) {
    // An id without a hero model is treated like an empty place, because there is no hero to take
    // a name from.
    if (hero.hero_id == 0 || !HeroDataSet::getHeroModel(hero.hero_id)) {
        BuildEmpty(index);
        return;
    }
    _heroImage->Build(index, hero.hero_id, skinOf(hero.hero_id), false, false);
    _nameText->setText(HeroDataSet::GetName(hero.hero_id));
    _levelText->setText(levelText(hero.level));
    _gradeGrid->BuildGrade(hero.grade, hero.awake);
    _gradeGrid->gameObject().setActive(true);
}

void SlotWastelandBattleInfo::BuildEmpty(int index) {
    _heroImage->Build(index, 0, 0, false, false);
    _nameText->setText("");
    _levelText->setText("");
    _gradeGrid->gameObject().setActive(false);
}

void PopupWastelandBattleInfo::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupWastelandBattleInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    Build();
}

// One pass over the record fills the slots and finds both the hero of the greatest hit and the
// entry with the most damage. Without a record, BuildEmpty draws the whole popup.
void PopupWastelandBattleInfo::Build() {
    auto best = WastelandDataSet::GetPlayerWastelandParty();
    if (!best) {
        BuildEmpty();
        return;
    }
    engine::Ref<WastelandPartyHeroView> bestHitter, mvp;
    for (size_t i = 0; i < best->heroViewList.size(); ++i) {
        auto& hero = best->heroViewList[i];
        if (i < _battleInfoSlotList.size())
            _battleInfoSlotList[static_cast<long long>(i)].OnActivate(static_cast<int>(i), *hero);
        // If best_damage_hero_id is 0, empty entries match too, which is why the id is tested once
        // more before the figure is built.
        if (hero->hero_id == best->best_damage_hero_id) bestHitter = hero;
        // The strict comparison keeps the first of equals: damages of 300, 500 and 500 leave the
        // second entry as mvp.
        if (!mvp || hero->damage > mvp->damage) mvp = hero;
    }
    _bestLevelText->setText(levelText(best->wasteland_level));
    _totalDamageText->setText(best->TotalDamage.toSimpleString(0, 2));
    // The greatest hit may have come from the captain or another unit: then no hero stands for it.
    if (bestHitter && bestHitter->hero_id != 0) {
        buildFigure(*_bestDealHero, bestHitter->hero_id);
        _bestHeroGradeGrid->BuildGrade(bestHitter->grade, bestHitter->awake);
        _bestHeroGradeGrid->gameObject().setActive(true);
    } else {
        buildFigure(*_bestDealHero, 0);
        _bestHeroGradeGrid->gameObject().setActive(false);
    }
    _bestDealText->setText(best->bestDamage.toSimpleString(0, 2));
    // The record always holds six entries, and an empty slot takes part with its damage: when it is the first of
    // the greatest, its empty figure shows with that damage.
    buildFigure(*_mvpHero, mvp ? mvp->hero_id : 0);
    _mvpHeroGradeGrid->BuildGrade(mvp ? mvp->grade : 0, mvp ? mvp->awake : 0);
    // An empty entry can be the mvp and has no grade to show, so the grid follows the hero id and
    // not the entry alone.
    _mvpHeroGradeGrid->gameObject().setActive(mvp && mvp->hero_id != 0);
    // The dash stands for a record with no entries at all; an entry with no damage shows its own
    // number.
    _mvpDamageText->setText(mvp ? mvp->damage.toSimpleString(0, 2) : "-");
}

void PopupWastelandBattleInfo::BuildEmpty() {
    for (size_t i = 0; i < _battleInfoSlotList.size(); ++i)
        _battleInfoSlotList[static_cast<long long>(i)].BuildEmpty(static_cast<int>(i));
    _bestLevelText->setText(levelText(0));
    _totalDamageText->setText("0");
    buildFigure(*_bestDealHero, 0);
    buildFigure(*_mvpHero, 0);
    _bestHeroGradeGrid->BuildGrade(0, 0);
    _mvpHeroGradeGrid->BuildGrade(0, 0);
    _bestDealText->setText("-");
    _mvpDamageText->setText("-");
}

// ---- the reward kinds and the result ----

void PopupWastelandReward::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _coreSlot->OnCreate();
    _magiciteSlot->OnCreate();
    _essenceSlot->OnCreate();
    // The kinds are fixed, so they are drawn once at creation and not at each opening. Each slot
    // is created before it is built.
    _coreSlot->BuildKind(Target::Core, 0);
    _magiciteSlot->BuildKind(Target::Magicite, 0);
    _essenceSlot->BuildKind(Target::Essence, 0);
}

void PopupBattleResultWasteland::onCreate() {
    UIBattleResultBase::onCreate();
    _confirm->onClick.add(*this, [this] { OnClickConfirmBtn(); });
    _essenceSlot->OnCreate();
    _magiciteSlot->OnCreate();
}

void PopupBattleResultWasteland::onActivate(const ParamRef& param) {
    // The base goes first, as _isWin is read below. The slots are hidden before that test, so a
    // defeat shows no reward left from an earlier win.
    UIBattleResultBase::onActivate(param);
    if (_rewardSlot) _rewardSlot->gameObject().setActive(false);
    _essenceSlot->gameObject().setActive(false);
    _magiciteSlot->gameObject().setActive(false);
    if (_isWin) BuildResultItem();
}

void PopupBattleResultWasteland::BuildResultItem() {
    UIBattleResultBase::BuildResultItem();
    // The slots are hidden again after the base's turn, so only the lines of RewardList decide
    // which are seen.
    if (_rewardSlot) _rewardSlot->gameObject().setActive(false);
    _essenceSlot->gameObject().setActive(false);
    _magiciteSlot->gameObject().setActive(false);
    for (auto& line : WastelandDataSet::RewardList) {
        if (!line) continue;
        // Picks the slot by kind, with Core going to _rewardSlot. For a list of Core and Essence
        // the magicite slot stays hidden. Another kind gives null and is skipped, and of two lines
        // of one kind the later stays.
        SlotResultRewardAnim* slot = line->target == Target::Magicite  ? _magiciteSlot.get()
                                     : line->target == Target::Essence ? _essenceSlot.get()
                                     : line->target == Target::Core    ? _rewardSlot.get()
                                                                       : nullptr;
        if (!slot) continue;
        slot->BuildInfo(*line);
        slot->gameObject().setActive(true);
    }
}

void PopupBattleResultWasteland::OnClickConfirmBtn() {
    // The result is put away first, then the lobby is entered whether the fight was won or lost.
    UIManager::hide(*this);
    ContentLobby::Enter(GameMode::WastelandReady, PartyType::Wasteland, UI::Type::Wasteland);
}

}  // namespace features

/*
 * Runs the fly island from the choice of a ladder to the result of a fight. The choice popup
 * enters the battle lobby with a ladder id, the page picks a floor for it, and a set of build
 * methods draws the page from the shared fly-island data. Ladder id and current floor are the
 * state these methods read, so both must be set before any of them runs. Starting a fight hides
 * the page and hands ladder and floor to the combat state; the result popup leads back into the
 * lobby.
 */
#include "features/contents/dungeons/screens/PageFlyIsland.h"

#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/screens/BattlePopups.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/companions/screens/familiar/PopupFamiliarList.h"
#include "features/contents/dungeons/DungeonsUtil.h"
#include "features/contents/dungeons/battle/CombatFlyIslandStates.h"
#include "features/contents/dungeons/logic/FlyIslandLogic.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/gear/data/AlchemyDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/ContentsLogic.h"
#include "features/player/screens/PopupContentsOpen.h"
#include "features/rewards/screens/purchase/PopupMultiPay.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/ListStart.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;
using Target = foundation::ResultItem::Target;

namespace {

// Shared by the page's reward, its daily mark and the ladder choice, so the three agree on the
// day.
bool isBonusDay(const FlyIslandModel& ladder) { return HoldsGameToday(ladder.enter_day); }

/// The reward's amount on a bonus day: the amount and, in the bonus colour, the same amount again.
std::string bonusDayAmountText(int amount) {
    // An amount of 150 reads as 150+150, with the second figure coloured by the rich-text tag.
    return std::to_string(amount) + "<color=#FFDC47>+" + std::to_string(amount) + "</color>";
}

// Both ways of opening the page build their parameter here, under the key that the page's
// activation reads.
ParamRef pageParam(int flyIslandId) {
    auto p = makeParam();
    p->set("fly_island_id", flyIslandId);
    return p;
}

}  // namespace

// ---- a floor of the list ----

ParamRef SlotWorldContentsFlyIslandStage::makeParam(int flyIslandId, int floor, bool isSelected,
                                                    std::function<void(int)> clickCb) {
    // The leading `::` reaches the global function; the bare name would find this class's own
    // `makeParam`, which takes four arguments.
    auto p = ::makeParam();
    p->set("fly_island_id", flyIslandId);
    p->set("floor", floor);
    p->set("is_selected", isSelected);
    p->set("click_cb", std::move(clickCb));
    return p;
}

void SlotWorldContentsFlyIslandStage::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void SlotWorldContentsFlyIslandStage::OnActivate(const UIParam& param) {
    // A slot not yet created is created now, so its button has a handler before the row is used. A
    // slot already created skips this, or each refill would add another handler.
    if (!isInit) OnCreate();
    CustomSlotInterface::OnActivate(param);
    _flyIslandId = param.getOr<int>("fly_island_id", 0);
    _floor = param.getOr<int>("floor", 0);
    _isSelected = param.getOr<bool>("is_selected", false);
    _clickCb = param.getOr<std::function<void(int)>>("click_cb", nullptr);
    _nameText->setText(Locale::getValue("FLYISLAND.STAGE", std::to_string(_floor)));
    auto player = FlyIslandDataSet::playerFlyIsland();
    bool playable = player && player->canPlayFloor(_flyIslandId, _floor);
    // Look 2 is the selected floor, 1 a playable one and 0 a locked one. Selection is tested
    // first, so the current floor keeps its look even when it cannot be played. Without player
    // state, all but the selected floor look locked.
    _typeSetting->active(_isSelected ? 2 : playable ? 1 : 0);
}

void SlotWorldContentsFlyIslandStage::OnClickThisBtn() {
    auto player = FlyIslandDataSet::playerFlyIsland();
    // Asked again at the click rather than remembered from the last fill, since the player's
    // progress may have changed in between. A locked floor ends in the toast and never reaches the
    // page.
    if (!player || !player->canPlayFloor(_flyIslandId, _floor)) {
        UIManager::playToast(Locale::get("FLYISLAND.MUST_CLEAR_BEFORE"));
        return;
    }
    if (_clickCb) _clickCb(_floor);
}

// ---- the page ----

ParamRef PageFlyIsland::MakeParam(int flyIslandId) { return pageParam(flyIslandId); }

// The page's own parameter travels inside the lobby's, so the ladder id reaches both the lobby and
// the page it shows.
void PageFlyIsland::EnterLobby(int flyIslandId, bool afterBattle) {
    CombatLobbyMain::EnterLobby(
        CombatLobbyMain::MakeIslandParam(GameMode::IslandReady, flyIslandId, afterBattle, pageParam(flyIslandId)));
}

void PageFlyIsland::onCreate() {
    PageWorldmapContents::onCreate();
    _worldmapHome = std::make_unique<UIWorldmapHome>(*this, true);
    // The handlers are added once, while the page can be activated for different ladders. They
    // therefore look up the ladder at the click instead of capturing it here.
    _formationBtn->onClick.add(*this, [this] {
        auto ladder = Model();
        if (ladder) UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(ladder->partyType()), true);
    });
    if (_familiarBtn)
        _familiarBtn->_thisBtn->onClick.add(*this, [this] {
            if (auto ladder = Model())
                UIManager::show(UI::Type::FamiliarList, PopupFamiliarList::MakeParam(ladder->partyType()));
        });
    _eventBoostBtn->onClick.add(*this, [this] { OnClickEventBoostBtn(); });
    _moveFlyIslandBtn->onClick.add(
        *this, [] { UIManager::show(UI::Type::FlyIslandChoice, PopupWorldmapChoiceFlyIsland::MakeParam(false)); });
    _buyTicketBtn->onClick.add(*this, [this] { OnClickBuyTicketBtn(); });
    _infoBtn->onClick.add(*this, [this] {
        UIManager::show(UI::Type::MonsterInfo, PopupMonsterInfo::makeFlyIslandParam(_flyIslandId, _currentFloor));
    });
    _sweepBtn->onClick.add(*this, [this] { OnClickSweepBtn(); });
    _sweepBtnUtil = _sweepBtn->gameObject().getComponent<UIButtonUtil>();
    _battleBtn->onClick.add(*this, [this] { OnClickStartBtn(); });
    if (_homeBtn) _homeBtn->onClick.add(*this, [this] { _worldmapHome->OnClickHomeBtn(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _rewardSlot->OnCreate();
    // Points into the reward slot's own view, so that `BuildReward` can overwrite the amount the
    // slot has drawn.
    _amountText = &*_rewardSlot->_rewardSlot->_amountText;
    // When a countdown ends, the tickets are asked of the server again. `BuildTicket` then starts
    // the next countdown, or stops the timer once the tickets are full, so the cycle keeps itself
    // going.
    _ticketTimer.setCompleteCallback([this] { FlyIslandLogic::page([this] { BuildTicket(); }); });
    _slotPool.Init(*_scroll, *_tempSlot, 10);
    // Rows are filled from the current ladder and floor at the time of the fill, so a refresh is
    // enough to move the selection. Row indexes start at 0, and an index outside the floor list
    // leaves the row untouched.
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* list = FlyIslandDataSet::GetFloorModelList(_flyIslandId);
        auto* slot = row.getComponent<SlotWorldContentsFlyIslandStage>();
        if (!list || !slot || i < 0 || i >= static_cast<int>(list->size())) return;
        int floor = (*list)[static_cast<size_t>(i)]->floor;
        slot->OnActivate(*SlotWorldContentsFlyIslandStage::makeParam(_flyIslandId, floor, floor == _currentFloor,
                                                                     [this](int f) { SelectFloor(f); }));
    };
}

void PageFlyIsland::onActivate(const ParamRef& param) {
    PageWorldmapContents::onActivate(param);
    if (_familiarBtn) _familiarBtn->onActivate();
    // Forgets the boss last drawn; `BuildBoss` skips a monster it has already shown, and a new
    // activation has to draw it afresh.
    _currentMonsterId = 0;
    // Without a parameter the page falls back to ladder 3, the earth ladder.
    _flyIslandId = param ? param->getOr<int>("fly_island_id", 3) : 3;
    auto player = FlyIslandDataSet::playerFlyIsland();
    int best = player ? player->getStage(_flyIslandId) : 0;
    // Opens on the best floor reached, not on the one after it: a best of 12 selects floor 12, and
    // a ladder without progress selects floor 1.
    _currentFloor = best > 0 ? best : 1;
    BuildEvent();
    BuildTitle();
    BuildTicket();
    BuildFloorList(false);
    BuildBoss();
    BuildReward();
    BuildBonus();
    BuildSweepBtn();
    BuildSweepBonus();
    if (_familiarBtn)
        if (auto ladder = Model()) _familiarBtn->Build(ladder->partyType());
    // The party editor can change the heroes behind the battle bonus while the page stays active,
    // so the bonus is worked out again when it closes. `onDeactivate` has to undo this
    // subscription.
    MM::sub(MMKey::PartyEditClose, this, &PageFlyIsland::BuildBonus);
}

void PageFlyIsland::AfterActivate() {
    PageWorldmapContents::AfterActivate();
    // A win that just opened the alchemy tells the player here.
    if (AlchemyDataSet::isAlchemyUnlocked) {
        // Cleared before the popup is shown, so the news is told once and not on the next
        // activation too.
        AlchemyDataSet::isAlchemyUnlocked = false;
        UIManager::show(UI::Type::ContentsOpen, PopupContentsOpen::MakeParam({ContentsType::Alchemy}));
    }
}

// Undoes what the activation set up. The timer is stopped as well, so that its end does not send a
// page request for a page no longer shown.
void PageFlyIsland::onDeactivate() {
    PageWorldmapContents::onDeactivate();
    if (_familiarBtn) _familiarBtn->onDeactivate();
    MM::unsub(MMKey::PartyEditClose, this, &PageFlyIsland::BuildBonus);
    _ticketTimer.Stop();
}

void PageFlyIsland::BuildEvent() {
    _eventBoostBtn->gameObject().setActive(EventDataSet::IsEventBoostActive(EventBoostType::FlyIslandBonus));
}

void PageFlyIsland::BuildTitle() {
    auto ladder = Model();
    _titleText->setText(ladder ? ladder->getName() : std::string());
}

// Runs on activation, after a purchase or sweep, and at the end of a countdown. The countdown ends
// one tick after the last refresh: with `refresh_at` 1000 and a tick of 600 it runs to 1600.
void PageFlyIsland::BuildTicket() {
    auto player = FlyIslandDataSet::playerFlyIsland();
    auto c = FlyIslandDataSet::constModel();
    _ticketCountText->setText(DungeonsUtil::CountOf(player ? player->ticket_count : 0, c->max_ticket));
    // With full tickets, or no player state, there is nothing to wait for, so a countdown still
    // running from before is stopped.
    if (!player || player->IsMaxTicket()) {
        _ticketTimer.Stop();
        return;
    }
    // A ticket already due reads zero until a reply brings the next one.
    _ticketTimer.Start(*_ticketTimeText, player->refresh_at + c->ticket_tick, UITicketTimer::PastEnd::Drawn);
}

// With `isRefresh` the existing rows are only drawn again, which is what a new selection needs.
// Without it the list is built anew and positioned by row index, so floor 12 starts at row 11.
void PageFlyIsland::BuildFloorList(bool isRefresh) {
    auto* list = FlyIslandDataSet::GetFloorModelList(_flyIslandId);
    int rows = list ? static_cast<int>(list->size()) : 0;
    if (isRefresh) {
        _scroll->refresh();
        return;
    }
    // The current floor is the first row in view, while the last screen stays full.
    ListStart::BuildAt(*_scroll, _scroll->gameObject().findDeep("_tempSlot"), rows, _currentFloor - 1);
}

void PageFlyIsland::BuildBoss() {
    auto row = FlyIslandDataSet::GetFloorModel(_flyIslandId, _currentFloor);
    // Floors that share a monster keep the figure already standing instead of setting it up again.
    // A floor without a row also leaves the previous boss in place.
    if (!row || row->monster_id == _currentMonsterId) return;
    FlyIslandDataSet::SetFlyIslandBossSD(*_bossSD, *row);
    _currentMonsterId = row->monster_id;
}

void PageFlyIsland::BuildReward() {
    auto ladder = Model();
    auto row = FlyIslandDataSet::GetFloorModel(_flyIslandId, _currentFloor);
    if (!ladder || !row) return;
    // The row's value is first passed through the player's material-earning feature, so the slot
    // shows the raised amount and not the table's.
    int amount =
        foundation::FeatureTypeManager::getResultValue(foundation::FeatureType::IncMaterialEarn, row->reward_value);
    _rewardSlot->BuildInfo(ladder->rewardType, 0, BBNumber(amount));
    // Must follow `BuildInfo`, which is given the plain amount and would overwrite this text. On
    // other days the slot's own text stands.
    if (isBonusDay(*ladder)) _amountText->setText(bonusDayAmountText(amount));
}

// Counts the party as it is set up now, which is why it also runs when the party editor closes.
// The daily mark follows the ladder's day and not the party.
void PageFlyIsland::BuildBonus() {
    auto ladder = Model();
    if (!ladder) return;
    std::vector<int> heroIds;
    for (auto& hero : PartyDataSet::GetPartyHeroList(ladder->partyType())) heroIds.push_back(hero->hero_id);
    _bonusText->setText("+" + ZUtil::commaNotation(FlyIslandDataSet::GetBonusValue(heroIds, *ladder)) + "%");
    _dailyBonusObj->setActive(isBonusDay(*ladder));
}

void PageFlyIsland::BuildSweepBtn() {
    auto player = FlyIslandDataSet::playerFlyIsland();
    // A best floor of 12 makes the button usable on floors 1 to 12 and not on 13. Without player
    // state it looks unusable. `OnClickSweepBtn` applies the same condition at the click.
    if (_sweepBtnUtil) _sweepBtnUtil->EnableSettingActive(player && player->getStage(_flyIslandId) >= _currentFloor);
}

void PageFlyIsland::BuildSweepBonus() {
    auto ladder = Model();
    // The sweep's bonus is worked out from the party kept in the fly-island data, while
    // `BuildBonus` takes the party being edited, so the two percentages can differ. Without such a
    // party the bonus is 0.
    auto party = ladder ? FlyIslandDataSet::GetPlayerFlyIslandParty(ladder->partyType()) : nullptr;
    int bonus = 0;
    if (party) {
        std::vector<int> heroIds;
        for (auto& [slot, id] : party->heroMap) heroIds.push_back(id);
        // `ladder` can be dereferenced here because the party is looked up only when there is a
        // ladder.
        bonus = FlyIslandDataSet::GetBonusValue(heroIds, *ladder);
    }
    // The battle's bonus groups its digits; the sweep's is written as the figure stands.
    _sweepBonusText->setText("+" + std::to_string(bonus) + "%");
}

// The floor is set first, as every step below reads it. Title, tickets and bonuses depend on the
// ladder, the player or the party and not on the floor, so they are left alone.
void PageFlyIsland::SelectFloor(int floor) {
    _currentFloor = floor;
    BuildFloorList(true);
    BuildBoss();
    BuildReward();
    BuildSweepBtn();
}

void PageFlyIsland::OnClickBuyTicketBtn() {
    auto player = FlyIslandDataSet::playerFlyIsland();
    auto c = FlyIslandDataSet::constModel();
    auto cash = PlayerDataSet::playerCash();
    // The popup's limit is what remains of the allowed purchases: with a maximum of 10 and 3
    // already bought, 7 are left. Without player state nothing counts as bought, and missing cash
    // counts as 0.
    auto p = PopupMultiPay::MakeParam(
        Target::Cash, Target::FlyTicket, cash ? cash->totalCash() : 0, c->ticket_cost,
        c->max_buy_ticket_count - (player ? player->buy_ticket_count : 0), Locale::get("FLYISLAND.TICKET_BUY"),
        Locale::get("FLYISLAND.TICKET_BUY_DESC"), Locale::get("FLYISLAND.ENUM_AMOUNT"),
        [this](int count) {
            // A count below 1 is answered with a toast and sends no request; the popup stays open.
            if (count < 1) {
                UIManager::playToast(Locale::get("FLYISLAND.CANNOT_BUY_TICKET"));
                return;
            }
            if (!PlayerDataSet::isCashEnough(FlyIslandDataSet::constModel()->ticket_cost)) {
                UIManager::showPurchaseInducement();
                return;
            }
            // After a failed purchase the counts it was opened on may be past: it closes on the servers' tickets.
            FlyIslandLogic::buyTicket(
                count,
                [this](FlyIslandLogic::Rewards lines) {
                    // Draws the new count on the page before the popup above it closes and the
                    // reward list opens.
                    BuildTicket();
                    UIManager::hide(UI::Type::MultiPay);
                    UIManager::show(UI::Type::RewardList,
                                    PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
                },
                [this] { AfterFailedPayment(); });
        },
        player ? player->buy_ticket_refresh_at : 0, true);
    // The purchase and the sweep use different keys, so each popup remembers its own choice of
    // using the maximum.
    p->set("use_max_toggle_key", std::string("CSave_MULTIPAY_USE_MAX_FLYISLAND_BUY_TICKET"));
    UIManager::show(UI::Type::MultiPay, p);
}

// Shared by the failed purchase and the failed sweep. The sweep button is redrawn along with the
// tickets because it reads the same player state.
void PageFlyIsland::AfterFailedPayment() {
    UIManager::hide(UI::Type::MultiPay);
    BuildTicket();
    BuildSweepBtn();
}

void PageFlyIsland::OnClickSweepBtn() {
    auto player = FlyIslandDataSet::playerFlyIsland();
    // An uncleared floor is reported before a lack of tickets. This test also covers missing
    // player state, so the lines below can use `player` freely.
    if (!player || player->getStage(_flyIslandId) < _currentFloor) {
        UIManager::playToast(Locale::get("FLYISLAND.MUST_CLEAR_CURRENT"));
        return;
    }
    if (player->ticket_count < 1) {
        UIManager::playToast(Locale::get("SERVER_lack_ticket"));
        return;
    }
    // Tickets are both the price and the thing counted: one sweep costs 1, so holding 4 tickets
    // allows up to 4 sweeps, and the held amount doubles as the limit.
    auto p = PopupMultiPay::MakeParam(
        Target::FlyTicket, Target::FlyTicket, player->ticket_count, 1, player->ticket_count,
        Locale::get("FLYISLAND.AUTO_CLEAR"), Locale::get("FLYISLAND.AUTO_CLEAR_DESC"),
        Locale::get("FLYISLAND.AUTO_CLEAR_TICKET"),
        [this](int count) {
            if (count < 1) return;
            FlyIslandLogic::sweep(
                _flyIslandId, _currentFloor, count,
                [this] {
                    platform::PluginManager::LogEvent("log_mode_Elemental_Island_combat", false);
                    UIManager::hide(UI::Type::MultiPay);
                    // Without a reward line no list is opened, but the tickets are still redrawn
                    // below.
                    if (FlyIslandDataSet::rewardItem)
                        UIManager::show(UI::Type::RewardList,
                                        PopupRewardList::MakeParam(FlyIslandDataSet::rewardItem, std::nullopt, nullptr,
                                                                   false, false));
                    BuildTicket();
                },
                [this] { AfterFailedPayment(); });
        },
        0, true);
    p->set("use_max_toggle_key", std::string("CSave_MULTIPAY_USE_MAX_FLYISLAND_SWEEP"));
    UIManager::show(UI::Type::MultiPay, p);
}

// The shared lobby helper receives the ticket count, the toast's key and the party type, and
// `StartBattle` is passed as its continuation. Missing player state counts as no tickets, a
// missing ladder as no party.
void PageFlyIsland::OnClickStartBtn() {
    auto player = FlyIslandDataSet::playerFlyIsland();
    auto ladder = Model();
    ContentLobby::StartWithTicket(*this, player ? player->ticket_count : 0, "SERVER_lack_ticket",
                                  ladder ? ladder->partyType() : PartyType::None, [this] { StartBattle(); });
}

void PageFlyIsland::StartBattle() {
    platform::PluginManager::LogEvent("log_mode_Elemental_Island_combat", false);
    // Copied so that the reply starts the fight that was asked for, even if another floor has been
    // selected by then.
    int ladder = _flyIslandId, floor = _currentFloor;
    FlyIslandLogic::start(
        ladder, floor,
        [this, ladder, floor] {
            UIManager::hide(*this);
            UIManager::hide(UI::Type::FlyIsland);
            auto param = CombatFlyIslandState::makeParam(ladder, floor);
            // Reached only from the success callback, after the page is hidden. The parameter
            // carries the requested ladder and floor into the combat state.
            if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::IslandReady, &param);
        },
        [this] { AfterStartFail(); }, [this] { BuildTicket(); });
}

// ---- the ladder choice ----

void ObjWorldmapFlyIslandBtn::OnCreate() {
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void ObjWorldmapFlyIslandBtn::Build(int flyIslandId, bool isAlchemy) {
    _flyIslandId = flyIslandId;
    _isAlchemy = isAlchemy;
    // Needs `_flyIslandId` set above, since `IsUnlock` treats the earth ladder differently from
    // the others.
    bool open = IsUnlock();
    _onOffUiTypeSetting->active(open ? 1 : 0);
    if (_backGroundGradient) _backGroundGradient->setActive(!open);
    if (_patternGradient) _patternGradient->setActive(!open);
    model = FlyIslandDataSet::GetModel(flyIslandId);
    // The ladder's material is found by offset: ladder 3 gives target 403. The picture below uses
    // the id less one, so the same ladder takes look 2.
    auto material = static_cast<Target>(flyIslandId + 400);
    _uiObjEnum->OnCreate(material, false);
    auto resource = PlayerDataSet::playerResource();
    _uiObjEnum->BuildValue(resource ? resource->GetResource(material) : BBNumber::Zero);
    _imageUITypeSetting->active(flyIslandId - 1);
    _name->setText(Locale::get("FLYISLAND.ISLAND_" + std::to_string(flyIslandId)));
    if (_eventObj) _eventObj->setActive(false);
    _bonusObj->setActive(model && isBonusDay(*model));
}

void ObjWorldmapFlyIslandBtn::KeepGuideAnchor(bool keep) {
    // An anchor for no indicator holds no arrow.
    if (_guideAnchor && !keep) _guideAnchor->guide = 0;
}

// Three steps decide: the content itself must be open, the earth ladder then needs nothing more,
// and the other ladders wait for the guide. The guide must be past the earth-clear mission and not
// merely on it: if that mission has index 40, a guide id of 40 is still locked and 41 is open.
// Without a mission manager they stay locked.
bool ObjWorldmapFlyIslandBtn::IsUnlock() const {
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::FlyIsland)) return false;
    if (_flyIslandId == kEarthLadder) return true;
    auto manager = MissionDataSet::playerMissionManager();
    return manager && manager->guide_id > MissionDataSet::GetGuideModelIdx(MissionObjective::FlyIslandEarthClear);
}

void ObjWorldmapFlyIslandBtn::OnClickThisBtn() {
    if (!IsUnlock()) {
        UIManager::playToast(Locale::get("CONTENTS.GUIDE_LOCKED"));
        return;
    }
    // The choice can also be opened from a ladder's page, so combat returns to the stage and an
    // active page is hidden before the next lobby is entered.
    if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::Stage);
    if (UIManager::isActive(UI::Type::FlyIsland)) UIManager::hide(UI::Type::FlyIsland);
    if (!_isAlchemy) {
        Enter();
        return;
    }
    // From the alchemy the world map's states are fetched first.
    ContentsLogic::worldmapPage([this] { Enter(); }, true);
}

// The message goes out last, once the new lobby has been entered. The choice popup listens for it
// and closes itself, so the button needs no link to the popup that holds it.
void ObjWorldmapFlyIslandBtn::Enter() {
    PageFlyIsland::EnterLobby(_flyIslandId, false);
    ContentsDataSet::UpdateWorldmapContentsAccess(ContentsType::FlyIsland);
    MM::pub(MMKey::SelectFlyIsland);
}

ParamRef PopupWorldmapChoiceFlyIsland::MakeParam(bool isAlchemy) {
    auto p = ::makeParam();
    p->set("is_alchemy", isAlchemy);
    return p;
}

void PopupWorldmapChoiceFlyIsland::onCreate() {
    // Ladder ids follow the order of the buttons, counted from 1, so the third button is the earth
    // ladder and the only one to keep its anchor. This has to come before the base's creation,
    // while the anchors are not yet registered.
    int id = 1;
    for (auto* btn : _objList.all()) btn->KeepGuideAnchor(id++ == ObjWorldmapFlyIslandBtn::kEarthLadder);
    UIBase::onCreate();
    if (_dimBtn) _dimBtn->onClick.add(*this, [this] { onBack(); });
    for (auto* btn : _objList.all()) btn->OnCreate();
    _uiObjEnum->OnCreate(Target::FlyTicket, false);
}

void PopupWorldmapChoiceFlyIsland::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    isAlchemy = param ? param->getOr<bool>("is_alchemy", false) : false;
    int id = 1;
    // The same counting as in `onCreate`: a button's place in the list decides its ladder,
    // material and picture, so reordering the buttons would change what each one opens.
    for (auto* btn : _objList.all()) btn->Build(id++, isAlchemy);
    auto player = FlyIslandDataSet::playerFlyIsland();
    _uiObjEnum->BuildValue(BBNumber(player ? player->ticket_count : 0));
    MM::sub(MMKey::SelectFlyIsland, this, &PopupWorldmapChoiceFlyIsland::OnSelectFlyIsland);
}

void PopupWorldmapChoiceFlyIsland::onDeactivate() {
    UIBase::onDeactivate();
    // Pairs with the subscription made at activation; without it a closed popup would go on
    // receiving the choice's message.
    MM::unsub(MMKey::SelectFlyIsland, this, &PopupWorldmapChoiceFlyIsland::OnSelectFlyIsland);
}

void PopupWorldmapChoiceFlyIsland::OnSelectFlyIsland() { UIManager::hide(*this); }

// ---- the world-map button ----

void ObjWorldmapFlyIsland::OnCreate() {
    ObjWorldmapContents::OnCreate();
    setContents(ContentsType::FlyIsland);
}

void ObjWorldmapFlyIsland::BuildInfo() {
    BuildTicket();
    _typeSetting->active(2);
}

void ObjWorldmapFlyIsland::BuildTicket() {
    // This button may have no ticket text, in which case there is nothing to draw.
    if (!_ticketText) return;
    auto player = FlyIslandDataSet::playerFlyIsland();
    _ticketText->setText(
        DungeonsUtil::CountOf(player ? player->ticket_count : 0, FlyIslandDataSet::constModel()->max_ticket));
}

void ObjWorldmapFlyIsland::OnClickBtn() {
    ObjWorldmapContents::OnClickBtn();
    // The base handles the click first, whether the content is open or not; a locked one then gets
    // the lock toast and no choice popup.
    if (!IsUnlock()) {
        playLockToast();
        return;
    }
    UIManager::show(UI::Type::FlyIslandChoice, PopupWorldmapChoiceFlyIsland::MakeParam(false));
}

// ---- the result ----

void PopupBattleResultFlyIsland::onCreate() {
    UIBattleResultBase::onCreate();
    _confirm->onClick.add(*this, [this] { OnClickConfirmBtn(); });
}

void PopupBattleResultFlyIsland::onActivate(const ParamRef& param) {
    UIBattleResultBase::onActivate(param);
    // A loss builds no reward, and the slot starts hidden: the popup is shown again after every fight, and a loss
    // would otherwise show the material of the win before it.
    if (_rewardSlot) _rewardSlot->gameObject().setActive(false);
    if (_isWin) BuildResultItem();
}

void PopupBattleResultFlyIsland::BuildResultItem() {
    if (!_rewardSlot) return;
    // The same shared line that a sweep's reward list shows. A win that left no line keeps the
    // slot hidden.
    auto& line = FlyIslandDataSet::rewardItem;
    _rewardSlot->gameObject().setActive(line != nullptr);
    if (line) _rewardSlot->BuildInfo(*line);
}

void PopupBattleResultFlyIsland::OnClickConfirmBtn() {
    UIManager::hide(*this);
    // The popup holds no ladder of its own, so it takes the one the logic keeps for the fight. The
    // second argument tells the lobby that it is entered after a battle.
    PageFlyIsland::EnterLobby(FlyIslandLogic::battleFlyIslandId, true);
}

}  // namespace features

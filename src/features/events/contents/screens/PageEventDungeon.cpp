/*
 * Runs the dungeon event's screens, from the world map button through the floor page to its hero
 * bonus and sweep popups. They read the player's state and the floor tables from EventDataSet
 * through a few shared helpers, so tickets and open floors are judged alike everywhere. On the
 * floor page the chosen floor drives everything: changing it rebuilds the list parameters, then
 * the boss, rewards, bonus and buttons. Fights and sweeps go out through EventLogic, and their
 * replies check that the page still exists before touching it. Message subscriptions last from
 * activation to deactivation.
 */
#include "features/events/contents/screens/PageEventDungeon.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/RectTransform.h"
#include "engine/scene/GameObject.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/captain/screens/SDManager.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/logic/EventLogic.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/missions/passes/PagePass.h"
#include "features/missions/passes/PassLogic.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/stage/data/StageTables.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "features/story/logic/CutsceneLogic.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemUtil;
using foundation::ZUtil;
using RT = foundation::ResultItem::Target;

namespace {

// Can be null, so the helpers below each give a fallback: no tickets, nothing cleared, nothing
// open.
Ref<PlayerEventDungeon> dungeonState() { return EventDataSet::_playerEventDungeon; }

int dungeonId() {
    auto state = dungeonState();
    // A content id of 0 in the player's state counts as unset and falls through to the dungeon
    // running now. With neither, the result is 0, which callers pass on as an id that names no
    // dungeon.
    if (state && state->contents_id) return state->contents_id;
    auto row = EventDataSet::getNowDungeonModel();
    return row ? row->id : 0;
}

int tickets() {
    auto state = dungeonState();
    return state ? state->dungeon_ticket : 0;
}

bool floorCleared(int floor) {
    auto state = dungeonState();
    return state && state->isCanSweep(floor);
}

// The state is asked about the floor's opener, not the floor itself: a row whose open_floor is 4
// opens when isCanBattle(4) holds, whatever its own number is.
bool floorOpen(const EventDungeonFloorModel& row) {
    auto state = dungeonState();
    // The first floor's opener is floor 0, which the servers put in the cleared list from the start.
    return state && state->isCanBattle(row.open_floor);
}

}  // namespace

// ---- the world map's button ----

void ObjWorldmapEventDungeon::OnCreate() {
    ObjWorldmapContents::OnCreate();
    setContents(ContentsType::EventDungeon);
}

void ObjWorldmapEventDungeon::OnActivate() {
    BuildInfo();
    if (IsUnlock()) BuildTicket();
}

void ObjWorldmapEventDungeon::BuildInfo() {
    // Visibility follows the event alone, while the lock follows the content unlock, so a player
    // who hasn't unlocked the content yet still sees the button, in its locked look.
    gameObject().setActive(EventDataSet::IsEventView(GameEventType::DungeonEvent));
    if (ContentsDataSet::IsContentsUnlock(ContentsType::EventDungeon)) {
        _typeSetting->active(1);
        return;
    }
    BuildLock();
}

void ObjWorldmapEventDungeon::BuildTicket() {
    showSprite(*_ticketIcon, ResultItemUtil::getResultItemSmallSprite(RT::DungeonEventTicket, dungeonId()).name);
    if (_ticketText)
        _ticketText->setText(ResultItemUtil::getAmountStr(RT::DungeonEventTicket, int64_t(tickets()), false));
}

// Stricter than the unlocked look in BuildInfo: the event must be in view too. Both the ticket
// count and the click depend on this answer.
bool ObjWorldmapEventDungeon::IsUnlock() {
    return ContentsDataSet::IsContentsUnlock(ContentsType::EventDungeon) &&
           EventDataSet::IsEventView(GameEventType::DungeonEvent);
}

void ObjWorldmapEventDungeon::OnClickBtn() {
    if (!IsUnlock()) {
        playLockToast();
        return;
    }
    // The page request may answer after the world map has dropped this button, so the callback
    // holds a handle and does nothing once the button is gone.
    auto self = handle<ObjWorldmapEventDungeon>();
    EventLogic::DungeonPage([self] {
        if (auto* button = self.tryGet()) button->AfterPage();
    });
}

void ObjWorldmapEventDungeon::AfterPage() {
    // The dungeon model is read here, after the request has answered, so the lobby opens with the
    // data held at that moment.
    CombatLobbyMain::EnterLobby(CombatLobbyMain::MakeEventDungeonParam(EventDataSet::getNowDungeonModel()));
}

// ---- a floor of the list ----

ParamRef SlotEventDungeonBattleStage::MakeParam(int id, int floor, bool isSelected, std::function<void(int)> clickCb) {
    // These keys are read back by name and type in OnActivate; a mismatch there raises no error
    // but falls back to 0, false or an empty callback.
    auto p = makeParam();
    p->set("id", id);
    p->set("floor", floor);
    p->set("is_selected", isSelected);
    p->set("click_cb", std::move(clickCb));
    return p;
}

void SlotEventDungeonBattleStage::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { onClickThisBtn(); });
}

void SlotEventDungeonBattleStage::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _id = param.getOr<int>("id", 0);
    _floor = param.getOr<int>("floor", 0);
    // A recycled row may have shown another floor before, so each value is overwritten, with
    // defaults for those that are absent.
    _isSelected = param.getOr<bool>("is_selected", false);
    _clickCb = param.getOr<std::function<void(int)>>("click_cb", nullptr);
    _nameText->setText(Locale::get(fmt::format("EVENTDUNGEON.STAGE_{}_{}", _id, _floor)));
    Build();
}

void SlotEventDungeonBattleStage::Build() {
    if (_isSelected) {
        // Looks by index: 2 is selected, 1 open, 0 locked. Selection wins over the other two, so a
        // selected floor that is still locked shows as selected.
        _typeSetting->active(2);
        return;
    }
    auto row = EventDataSet::GetDungeonFloorModel(_id, _floor);
    // A floor without a table row counts as locked, the same rule the click below applies.
    _typeSetting->active(row && floorOpen(*row) ? 1 : 0);
}

void SlotEventDungeonBattleStage::onClickThisBtn() {
    // Asked again at the tap rather than remembered from Build, since clearing a floor can open
    // the next one while the row keeps its old look.
    auto row = EventDataSet::GetDungeonFloorModel(_id, _floor);
    if (!row || !floorOpen(*row)) {
        UIManager::playToast(Locale::get("FLYISLAND.MUST_CLEAR_BEFORE"));
        return;
    }
    if (_clickCb) _clickCb(_floor);
}

// ---- the floor page ----

void PageEventDungeon::onCreate() {
    PageWorldmapContents::onCreate();
    _worldmapHome = std::make_unique<UIWorldmapHome>(*this, true);
    _homeBtn->onClick.add(*this, [this] { _worldmapHome->OnClickHomeBtn(); });
    _formationBtn->onClick.add(*this, [this] { OnClickFormationBtn(); });
    _eventBtn->onClick.add(*this, [this] { OnClickEventBtn(); });
    _passBtn->onClick.add(*this, [this] { OnClickPassBtn(); });
    _bonusInfoBtn->onClick.add(*this, [this] { OnClickBonusInfoBtn(); });
    _battleBtn->onClick().add(*this, [this] { OnClickBattleBtn(); });
    _sweepBtn->onClick().add(*this, [this] { OnClickSweepBtn(); });
    _backBtn->onClick.add(*this, [this] { onBack(); });
    _maxRewardSlot->OnCreate();
    _clearRewardSlot->OnCreate();
    _ticketUIObjEnum->OnCreate(RT::DungeonEventTicket, dungeonId(), false);
    // The circles are fixed views, so they are created once here and merely shown, hidden and
    // refilled by BuildBonus.
    for (auto* circle : _objHeroCircleList.all()) circle->OnCreate();
    _scroll->setTemplate(_tempSlot->gameObject());
    _scrollInterface.Init(*_scroll, *_tempSlot, 10);
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotEventDungeonBattleStage>();
        // The index is checked against the current parameters because the list calls back later,
        // when _slotParams may have been rebuilt with fewer floors.
        if (!slot || i < 0 || i >= static_cast<int>(_slotParams.size())) return;
        // Rows are reused as the list scrolls. Creating a slot again would add a second click
        // handler, and one tap would then run twice.
        if (!slot->isInit) slot->OnCreate();
        row.setActive(true);
        slot->OnActivate(*_slotParams[static_cast<size_t>(i)]);
    };
}

void PageEventDungeon::onActivate(const ParamRef& param) {
    PageWorldmapContents::onActivate(param);
    auto state = dungeonState();
    // Set before Build, since the list's selection, its start row and the details of the floor all
    // read it. Without a player state the page starts on floor 1.
    _currentFloor = state ? state->getCurrentFloor() : 1;
    BuildInfo();
    Build();
    subscribe(true);
}

void PageEventDungeon::AfterActivate() {
    PageWorldmapContents::AfterActivate();
    auto row = EventDataSet::getDungeonModel(dungeonId());
    // Both 0 and -1 mean that the dungeon has no cutscene. One already seen isn't played again
    // when the page is reopened.
    if (row && row->cutscene_id != 0 && row->cutscene_id != -1 &&
        !ContentsDataSet::IsHaveSeenCutscene(row->cutscene_id))
        CutsceneLogic::CutscenePlay(row->cutscene_id, false);
}

void PageEventDungeon::onDeactivate() {
    PageWorldmapContents::onDeactivate();
    subscribe(false);
}

void PageEventDungeon::subscribe(bool on) {
    // Makes repeated calls harmless: a second activation without a deactivation between them
    // doesn't register the handlers twice.
    if (on == _subscribed) return;
    _subscribed = on;
    if (on) {
        // A ticket change needs both handlers, as the counter shows the number and the buttons
        // depend on it being above zero. Each line here needs its twin in the other branch, or a
        // closed page would go on receiving messages.
        MM::sub(MMKey::ChangeDungeonTicket, this, &PageEventDungeon::BuildTicket);
        MM::sub(MMKey::ChangeDungeonTicket, this, &PageEventDungeon::BuildButton);
        MM::sub(MMKey::PartyChange, this, &PageEventDungeon::BuildBonus);
        MM::sub(MMKey::DailyTimerComplete, this, &PageEventDungeon::OnCompleteEventTime);
    } else {
        MM::unsub(MMKey::ChangeDungeonTicket, this, &PageEventDungeon::BuildTicket);
        MM::unsub(MMKey::ChangeDungeonTicket, this, &PageEventDungeon::BuildButton);
        MM::unsub(MMKey::PartyChange, this, &PageEventDungeon::BuildBonus);
        MM::unsub(MMKey::DailyTimerComplete, this, &PageEventDungeon::OnCompleteEventTime);
    }
}

Ref<EventDungeonFloorModel> PageEventDungeon::CurrentFloorModel() const {
    return EventDataSet::GetDungeonFloorModel(dungeonId(), _currentFloor);
}

bool PageEventDungeon::FloorOpen() const {
    auto row = CurrentFloorModel();
    return row && floorOpen(*row);
}

bool PageEventDungeon::HasTicket() const { return tickets() > 0; }

void PageEventDungeon::BuildInfo() {
    _titleText->setText(Locale::get("WORLDMAP.EVENTDUNGEON"));
    // Without a running event the icon keeps the picture it had.
    if (auto event = EventDataSet::GetEventByType(GameEventType::DungeonEvent))
        showSprite(*_eventIcon, EventDataSet::getDungeonEventSprite(event->content_id).name);
}

void PageEventDungeon::Build() {
    BuildTicket();
    BuildScroll(false);
    BuildCurrentFloor();
}

void PageEventDungeon::BuildTicket() {
    // The page is made once and kept: bound only at its creation, the counter would go on showing the ticket of the
    // dungeon that ran then after the event has moved on to another dungeon.
    _ticketUIObjEnum->OnCreate(RT::DungeonEventTicket, dungeonId(), false);
    _ticketUIObjEnum->BuildValue(BBNumber(tickets()));
}

std::pair<int, bool> PageEventDungeon::StartRow(int currentFloor, int floors, int visible) {
    // Floors count from 1 and rows from 0. With 10 floors and 4 visible rows the limit is 10 - 3 =
    // 7. Floor 3 wants row 2 and gets {2, false}; floor 9 wants row 8, past the limit, and gets
    // {7, true}. Both values are held at 0 or above, so an empty list starts at row 0.
    int wanted = std::max(0, currentFloor - 1);
    int limit = std::max(0, floors - (visible - 1));
    return {std::min(wanted, limit), wanted > limit};
}

void PageEventDungeon::BuildScroll(bool isRefresh) {
    // Rebuilt on a refresh as well, because the selected flag is stored in each row's parameters
    // and a tap changes it for two rows.
    _slotParams.clear();
    int id = dungeonId();
    if (auto rows = EventDataSet::GetDungeonFloorModelList(id))
        for (auto& row : *rows)
            _slotParams.push_back(SlotEventDungeonBattleStage::MakeParam(
                row->id, row->floor, row->floor == _currentFloor, [this](int floor) { OnClickFloorSlot(floor); }));
    int count = static_cast<int>(_slotParams.size());
    // A tap on a floor ends here, before a start row is worked out, so choosing a floor doesn't
    // ask the list to jump to it.
    if (isRefresh) {
        _scroll->refresh(count);
        return;
    }
    auto* view = _scroll->gameObject().getComponent<engine::RectTransform>();
    auto* slot = _tempSlot->gameObject().getComponent<engine::RectTransform>();
    float slotHeight = slot ? slot->rect().h : 0;
    // The cast drops a partly visible row: a view 700 high with slots of 160 gives 4. A missing
    // rect or a zero slot height gives 1 instead of dividing by zero.
    int visible = view && slotHeight > 0 ? static_cast<int>(view->rect().h / slotHeight) : 1;
    auto [start, atEnd] = StartRow(_currentFloor, count, visible);
    _scroll->build(count, start);
    // Close to the end the start row alone doesn't place the chosen floor, so the list is sent to
    // its last item. The count check keeps an empty list from being asked for item -1.
    if (atEnd && count > 0) _scroll->scrollToItem(count - 1);
}

void PageEventDungeon::BuildCurrentFloor() {
    BuildBoss();
    BuildReward();
    BuildBonus();
    BuildButton();
}

void PageEventDungeon::BuildBoss() {
    auto row = CurrentFloorModel();
    auto monster = row ? StageDataSet::getMonsterModel(row->monster_id) : nullptr;
    // Turned on before the load, so the previous floor's boss is covered while the new skeleton is
    // on its way.
    _loadingObj->setActive(true);
    if (!monster) return;
    // The load may finish after the page is gone, so the callback keeps a handle to the cover and
    // not a pointer.
    auto loading = _loadingObj->handle();
    SDManager::SetMonsterSkeletonGraphic(&*_bossSD, monster->GetResourceModel(), true, [loading] {
        if (auto* obj = loading.tryGet()) obj->setActive(false);
    });
}

void PageEventDungeon::BuildReward() {
    auto row = CurrentFloorModel();
    if (!row) return;
    // The first slot gets the floor's regular reward and the second its first-clear reward; the
    // mark switched below tells whether the floor is already cleared.
    _maxRewardSlot->BuildInfo(row->rewardType, row->reward_id, row->rewardAmount);
    _clearRewardSlot->BuildInfo(row->firstRewardType, row->first_reward_id, row->firstRewardAmount);
    _clearObj->setActive(floorCleared(_currentFloor));
}

void PageEventDungeon::BuildBonus() {
    auto row = CurrentFloorModel();
    _currentHeroModelList.clear();
    std::vector<int> ids = row ? row->bonusHeroList : std::vector<int>{};
    // An id without a hero model is left out here but still takes a circle below, so positions in
    // this list can differ from positions among the circles.
    for (int id : ids)
        if (auto model = HeroDataSet::getHeroModel(id)) _currentHeroModelList.push_back(model);
    auto circles = _objHeroCircleList.all();
    for (size_t i = 0; i < circles.size(); ++i) {
        bool shown = i < ids.size();
        circles[i]->gameObject().setActive(shown);
        // The page passes itself as the hero source, which is why the model list above is filled
        // before the circles are activated.
        if (shown) circles[i]->OnActivate(*ObjHeroCircle::MakeParam(ids[i], this));
    }
    // The bonus is worked out from the floor's whole hero list, even if it is longer than the row
    // of circles. The result is a fraction: 0.15 is multiplied to 15 before it is formatted as a
    // percentage.
    float b = EventDataSet::GetDungeonFloorBuffValue(EventDungeonBuffType::DungeonEventToken, ids);
    std::string text = "+" + ZUtil::commaNotationPercent(b * 100, 2);
    _bonusText->setText(text);
    _sweepBonusText->setText(text);
}

void PageEventDungeon::BuildButton() {
    // The two buttons ask different things of the floor: a fight needs its opener cleared, a sweep
    // needs the floor itself cleared. Both need at least one ticket.
    _battleBtn->EnableSettingActive(FloorOpen() && HasTicket());
    _sweepBtn->EnableSettingActive(floorCleared(_currentFloor) && HasTicket());
}

void PageEventDungeon::OnClickFloorSlot(int floor) {
    if (floor == _currentFloor) return;
    // Must come before the rebuilds, which read the chosen floor from this field.
    _currentFloor = floor;
    BuildScroll(true);
    BuildCurrentFloor();
}

void PageEventDungeon::OnClickBattleBtn() {
    // The click repeats the checks behind the button's look, so a button that still takes taps
    // while greyed out answers with the reason.
    if (!FloorOpen()) return UIManager::playToast(Locale::get("SERVER_invalid_stage"));
    if (!HasTicket()) return UIManager::playToast(Locale::get("SERVER_lack_ticket"));
    if (isBlockBack()) return;  // a start is on its way
    // The back key waits for the start's answer. The floors ask nothing about the party first: a tap that passes
    // the floor and the ticket starts the fight.
    PageWorldmapContents::OnClickStartBtn();
    int floor = _currentFloor;
    auto life = lifetimeToken();
    EventLogic::DungeonBattleStart(
        floor,
        [this, floor, life] {
            // The back key is released only if the page still exists. The change to the ready
            // state uses nothing of the page, so it goes ahead either way.
            if (!life.expired()) setBlockBack(false);
            foundation::FSMParam p;
            p.set("floor", std::any(floor));
            if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::EventDungeonReady, &p);
        },
        [this, life] {
            if (!life.expired()) AfterStartFail();
        });
}

void PageEventDungeon::OnClickSweepBtn() {
    if (!floorCleared(_currentFloor)) return UIManager::playToast(Locale::get("SERVER_invalid_stage"));
    if (!HasTicket()) return UIManager::playToast(Locale::get("SERVER_lack_ticket"));
    auto life = lifetimeToken();
    UIManager::show(UI::Type::PopupMultiPayEventDungeon, PopupMultiPayEventDungeon::MakeParam([this, life](int count) {
                        // Two waits need two checks: the page may go while the count popup is
                        // open, and again while the sweep's reply is on its way.
                        if (life.expired()) return;
                        EventLogic::DungeonSweep(
                            _currentFloor, count,
                            [this, life] {
                                if (!life.expired()) AfterSweep();
                            },
                            nullptr);
                    }));
}

void PageEventDungeon::AfterSweep() {
    UIManager::show(UI::Type::RewardList,
                    PopupRewardList::MakeParam(EventDataSet::RewardList(), std::nullopt, nullptr, false, false, false));
    BuildButton();
}

void PageEventDungeon::OnClickFormationBtn() {
    UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(PartyType::EventDungeon), true);
}

void PageEventDungeon::OnClickEventBtn() {
    if (!EventDataSet::GetEventByType(GameEventType::DungeonEvent))
        return UIManager::playToast(Locale::get("COMMON.EVENT_END_DESC"));
    // This callback and the pass button's capture nothing of the page, so they need no lifetime
    // check.
    EventLogic::DungeonEventPage([] { UIManager::show(UI::Type::DungeonEvent, nullptr); });
}

void PageEventDungeon::OnClickPassBtn() {
    PassLogic::SeasonPage([] {
        UIManager::show(UI::Type::Pass, PagePass::MakeParam(true, static_cast<int>(SeasonPassType::DungeonEventPass)),
                        true);
    });
}

void PageEventDungeon::OnClickBonusInfoBtn() {
    auto row = CurrentFloorModel();
    UIManager::show(UI::Type::PopupEventDungeonHeroBonus,
                    PopupEventDungeonHeroBonus::MakeParam(row ? row->bonusHeroList : std::vector<int>{}));
}

void PageEventDungeon::OnCompleteEventTime() {
    // The daily timer also completes while the event is still running, and then the page stays as
    // it is.
    if (EventDataSet::GetEventByType(GameEventType::DungeonEvent)) return;
    // Whatever may lie over the floor page is closed first, popups and then the party and pass
    // pages, so that none is left over the home screen.
    UIManager::HideAllPopup();
    UIManager::hide(UI::Type::PartyEdit);
    UIManager::hide(UI::Type::Pass);
    _worldmapHome->OnClickHomeBtn();
}

// ---- a hero of the growth bonus ----

void SlotEventGrowthDiary::OnCreate() {
    _shortcutBtn->onClick.add(*this, [this] { OnClickShortcut(); });
}

void SlotEventGrowthDiary::Build(bool isSeasonal, int heroId) {
    _heroId = heroId;
    _isSeasonal = isSeasonal;
    _heroModelList.clear();
    // Holds the player's own heroes, not the bonus list; it becomes the set that the hero page can
    // walk through after a shortcut.
    for (auto& hero : HeroListManager::HaveHeroList())
        if (auto model = hero ? HeroDataSet::getHeroModel(hero->hero_id) : nullptr) _heroModelList.push_back(model);
    auto model = HeroDataSet::getHeroModel(heroId);
    if (model) _attributeTypeSetting->active(static_cast<int>(model->attribute));
    if (auto sprite = ResourceManager::getHeroThumbnail(heroId, true)) _thumbImage->setSprite(sprite);
    int normalRow = EventDataSet::GetEventBuffId(isSeasonal, true);
    int awakenRow = EventDataSet::GetEventBuffId(isSeasonal, false);
    auto hero = HeroDataSet::getHero(heroId);
    // A hero entry can exist at grade 0 without being owned. Such a hero shows grade 0 and
    // awakening 0, and its bonus is looked up at index 0.
    bool owned = hero && hero->grade > 0;
    int grade = owned ? hero->grade : 0, awake = owned ? hero->awake : 0;
    _normalGrade->BuildGrade(grade, 0);
    _awakenGrade->BuildGrade(0, awake);
    auto value = [&](int row, int index) {
        // The figure alone: the bonus text itself says what unit it is in.
        return ZUtil::commaNotation(EventDataSet::GetBuffValue(isSeasonal, row, index) * 100, 2);
    };
    // Without a running event there is no bonus row, and nothing to say.
    auto line = [&](int row, int index) {
        // Row 0 stands for no bonus row, and the value isn't looked up then. Otherwise the grade
        // or awakening picks the figure: 0.05 in the table goes into the text as 5.
        return row ? EventDataSet::getEventBuffLocale(isSeasonal, row, value(row, index)) : std::string();
    };
    _normalText->setText(line(normalRow, grade));
    _awakenText->setText(line(awakenRow, awake));
}

namespace {
/// The heroes a shortcut's hero page walks through. The page keeps its source while it is open, and closing the
/// popups may let the slot go: the page walks this copy instead, which the next start forgets.
struct KeptHeroes : PageHeroInfo::IUIHeroInfo {
    std::vector<Ref<HeroModel>> list;
    const std::vector<Ref<HeroModel>>& CurrentHeroModelList() const override { return list; }
};
KeptHeroes& keptHeroes() {
    // Lives until the program ends, so the pointer given to the hero page stays valid whatever
    // happens to the slot. Each shortcut replaces the list inside it.
    static KeptHeroes kept;
    return kept;
}
}  // namespace

// Empties the list but keeps the object, so a source pointer still held elsewhere doesn't dangle.
void SlotEventGrowthDiary::ForgetKeptHeroes() { keptHeroes().list.clear(); }

void SlotEventGrowthDiary::OnClickShortcut() {
    auto hero = HeroDataSet::getHero(_heroId);
    if (!hero || hero->grade <= 0) return UIManager::playToast(Locale::get("EVENT.GROWTH_DIARY_NO_HERO"));
    // Asked before the popups are hidden and passed to show as its last argument, so it describes
    // the screen as it was at the tap.
    bool pageShowing = UIManager::current(UI::Layer::Page) != nullptr;
    auto& kept = keptHeroes();
    kept.list = _heroModelList;
    // Copied to a local because hiding the popups may destroy this slot, after which its fields
    // can't be read.
    int heroId = _heroId;
    UIManager::HideAllPopup();
    UIManager::show(UI::Type::HeroInfo,
                    PageHeroInfo::MakeParam(heroId, &kept, false, 1, PageHeroInfo::PanelType::LevelUp), pageShowing);
}

// ---- the hero bonus popup ----

ParamRef PopupEventDungeonHeroBonus::MakeParam(const std::vector<int>& heroList) {
    auto p = makeParam();
    p->set("hero_list", heroList);
    return p;
}

void PopupEventDungeonHeroBonus::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    for (auto* slot : _slotList.all()) slot->OnCreate();
}

void PopupEventDungeonHeroBonus::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _heroList = param ? param->getOr<std::vector<int>>("hero_list", {}) : std::vector<int>{};
    auto slots = _slotList.all();
    for (size_t i = 0; i < slots.size(); ++i) {
        // Slots beyond the hero list are hidden, which also clears those left from a longer list;
        // heroes beyond the last slot aren't shown.
        bool shown = i < _heroList.size();
        slots[i]->gameObject().setActive(shown);
        if (shown) slots[i]->Build(false, _heroList[i]);
    }
}

// ---- the sweep ----

ParamRef PopupMultiPayEventDungeon::MakeParam(ConfirmCb confirmCb) {
    auto p = makeParam();
    p->set("confirm_cb", std::move(confirmCb));
    return p;
}

void PopupMultiPayEventDungeon::onCreate() {
    PopupCountSweep::onCreate();
    if (_ticketEnum) _ticketEnum->OnCreate(TicketTarget(), TicketId(), false);
}

void PopupMultiPayEventDungeon::onActivate(const ParamRef& param) {
    PopupCountSweep::onActivate(param);
    // Replaced at each opening, and emptied when none is given, so a confirm can't reach the
    // callback of an earlier opening.
    _confirmCb = param ? param->getOr<ConfirmCb>("confirm_cb", nullptr) : nullptr;
    showSprite(*_sliderIcon, ResultItemUtil::getResultItemSmallSprite(TicketTarget(), TicketId()).name);
    SetSlider();
}

int PopupMultiPayEventDungeon::HeldTickets() const { return tickets(); }

int PopupMultiPayEventDungeon::TicketId() const { return dungeonId(); }

// The completion callback is left unnamed and isn't called: the page that opened the popup sends
// the sweep and handles its reply.
void PopupMultiPayEventDungeon::SendSweep(int count, std::function<void(Rewards)>) {
    // Closed before the count is handed over, so the popup is already dismissed when the page
    // shows the rewards.
    UIManager::hide(*this);
    if (_confirmCb) _confirmCb(count);
}

}  // namespace features

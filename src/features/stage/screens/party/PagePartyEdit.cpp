/*
 * Edits a party's line-up on one page whose rules change with the content it is opened for.
 * onActivate picks a state by party type; the state's OnBegin copies the stored party into
 * PartyUtil, the working line-up that the page, its places and the picker all read and change, and
 * gathers the heroes on offer. The line-up leaves the page through the state's Save, and the
 * answer runs AfterChange, which lets the state announce the change and then closes the page.
 * onDeactivate returns to the idle state and clears the working line-up, so PartyUtil holds this
 * party only while the page is open.
 */
#include "features/stage/screens/party/PagePartyEdit.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/scene/Time.h"
#include "features/battle/data/BattleParse.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/CaptainPopups.h"
#include "features/captain/screens/PageCaptainInfo.h"
#include "features/captain/screens/SDManager.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/data/PetDataSet.h"
#include "features/companions/screens/familiar/PopupFamiliarList.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/abyss/screens/PageAbyssDuck.h"
#include "features/contents/dungeons/data/FlyIslandDataSet.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/data/IslandsRules.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/data/HeroTables.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/heroes/screens/HeroManager.h"
#include "features/heroes/screens/SlotHeroCard.h"
#include "features/heroes/screens/SlotHeroCardList.h"
#include "features/missions/data/MissionTables.h"
#include "features/missions/logic/MissionLogic.h"
#include "features/platform/AmbriskManager.h"
#include "features/platform/sdk/SdkInterface.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/social/guild_boss/data/GuildCashBossDataSet.h"
#include "features/social/guild_boss/logic/GuildBossLogic.h"
#include "features/stage/logic/PartyLogic.h"
#include "features/stage/screens/party/PartyPresetScreens.h"
#include "features/stage/screens/party/PartyUtil.h"
#include "features/startup/UIMain.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIObjEnum.h"

using features::Hero;
using features::HeroDataSet;
using features::PartyDataSet;
using features::PartyType;
using features::PartyUtil;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::Role;

namespace {

// The two tests decide which row a hero belongs to. A role that passes neither, such as NONE, fits
// no row, so the standard auto-fill and the split for the picker both pass that hero over.
bool isMelee(Role r) { return r == Role::Tanker || r == Role::MeleeDealer; }
bool isRange(Role r) { return r == Role::RangeDealer || r == Role::Supporter; }

// A hero without a table row answers NONE, which leaves it out of both rows instead of failing.
Role roleOf(const Hero& hero) {
    auto row = HeroDataSet::getHeroModel(hero.hero_id);
    return row ? row->role : Role::NONE;
}

/// The page's texts of a party type: title, description, and whether the enhance bonus shows.
struct TypeTexts {
    PartyType type;
    const char* title;
    const char* desc;
    bool enhance;
};
// setTexts takes the first row that matches, so a type belongs here once. The event dungeon and
// the level tower are handled before the search and need no row.
constexpr TypeTexts kTexts[] = {
    {PartyType::Basic, "FORMATION.TITLE_MAINSTAGE", "FORMATION.DESC_MAINSTAGE", true},
    {PartyType::Arena, "FORMATION.TITLE_ARENA_ATTACK", "FORMATION.DESC_ARENA", false},
    {PartyType::ArenaDefense, "FORMATION.TITLE_ARENA_DEFENSE", "FORMATION.DESC_ARENA", false},
    {PartyType::Tower, "FORMATION.TITLE_TOWER", "FORMATION.DESC_TOWER", false},
    {PartyType::TowerInfinite, "FORMATION.TITLE_TOWER_INFINITE", "FORMATION.DESC_TOWER_INFINITE", true},
    {PartyType::SoulDungeon, "FORMATION.TITLE_SOULDUNGEON", "FORMATION.DESC_SOULDUNGEON", false},
    {PartyType::Raid, "FORMATION.TITLE_RAID", "FORMATION.DESC_RAID", true},
    {PartyType::CaptainPromote, "FORMATION.TITLE_TEMPLE", "FORMATION.DESC_TEMPLE", false},
    {PartyType::Wasteland, "FORMATION.TITLE_WASTELAND", "FORMATION.DESC_WASTELAND", true},
    {PartyType::Farm, "FORMATION.TITLE_WASTELAND", "FORMATION.DESC_WASTELAND", true},
    {PartyType::GVG, "FORMATION.TITLE_GVG", "FORMATION.DESC_GVG", true},
    {PartyType::MagiciteMine, "FORMATION.TITLE_MAGICITEMINE", "FORMATION.DESC_MAGICITEMINE", false},
    {PartyType::CaptainAwaken, "FORMATION.TITLE_SANCTUARY", "FORMATION.DESC_SANCTUARY", false},
    {PartyType::StageBoss, "FORMATION.TITLE_BOSSSTAGE", "FORMATION.DESC_BOSSSTAGE", true},
};

// Takes null for a button the layout lacks, so callers pass their views without testing them.
void showButton(engine::Button* button, bool shown) {
    if (button) button->gameObject().setActive(shown);
}

/// The page's buttons and texts as most contents have them: the familiar unless the fight is on land, the pet, and
/// the enhance bonus where the content counts it.
void setTexts(PagePartyEdit& page, PartyType type) {
    // The page is reused from one content to the next, so buttons are switched on here as well as
    // off: one that the last content hid would otherwise stay hidden. The enhance button starts
    // shown and is taken back further down where the content does not count the bonus.
    showButton(page._familiarBtn.get(), !PartyDataSet::IsGroundBattle(type));
    showButton(page._petBtn.get(), true);
    showButton(page._enhanceBtn.get(), true);
    if (type == PartyType::EventDungeon) {
        // The running dungeon's own texts, by its id; with none running (its lobby has closed) there are none.
        auto dungeon = features::EventDataSet::getNowDungeonModel();
        // The dungeon's id completes the key: id 3 reads FORMATION.TITLE_EVENTDUNGEON_3.
        page._titleText->setText(dungeon ? Locale::get(fmt::format("FORMATION.TITLE_EVENTDUNGEON_{}", dungeon->id))
                                         : "");
        page._descText->setText(dungeon ? Locale::get(fmt::format("FORMATION.DESC_EVENTDUNGEON_{}", dungeon->id)) : "");
        return;
    }
    // The level tower's texts came later than the others, so they keep a text of their own when the table has none.
    if (type == PartyType::LevelTower) {
        page._titleText->setText(Locale::get("FORMATION.TITLE_LEVELTOWER", "等级塔"));
        page._descText->setText(Locale::get("FORMATION.DESC_LEVELTOWER", "编成挑战等级塔的队伍"));
        showButton(page._enhanceBtn.get(), false);
        return;
    }
    for (auto& t : kTexts)
        if (t.type == type) {
            page._titleText->setText(Locale::get(t.title));
            page._descText->setText(Locale::get(t.desc));
            showButton(page._enhanceBtn.get(), t.enhance);
            return;
        }
}

using State = PagePartyEdit::PagePartyEditState;

namespace {
/// The changes besides a hero's own that move the party's battle power.
constexpr MMKey BATTLE_POWER_KEYS[] = {
    MMKey::EquipmentCrestChange, MMKey::EmblemCraft,         MMKey::EmblemReinforce,  MMKey::EmblemCrest,
    MMKey::EmblemChangePreset,   MMKey::FamiliarGradeChange, MMKey::FamiliarTranscend};
}  // namespace

/// The page when no content's party is open.
class PagePartyEditInitState : public State {
public:
    explicit PagePartyEditInitState(PagePartyEdit& p) : State(p, PartyType::None) {}
    // Left empty so that entering the idle state loads no party and gathers no heroes; the shared
    // OnBegin would do both.
    void OnBegin(const ParamRef&) override {}
};

/// The rules most contents share: every usable hero may stand, and a save announces the party change.
class PagePartyEditBaseState : public State {
public:
    using State::State;
    // The shared OnBegin loads the party and calls back into this state's InitHeroList, so party
    // and candidates are both ready before the texts are written.
    void OnBegin(const ParamRef& param) override {
        State::OnBegin(param);
        BuildInfo();
    }
    void InitHeroList() override {
        CurrentHeroList = features::HeroListManager::HaveHeroList();
        SeperateHeroList();
    }
    // The shared auto-fill takes heroes from the front, so the order InitHeroList left in
    // CurrentHeroList decides who gets a place.
    void AutoSet() override { State::AutoSet(CurrentHeroList); }
    void Save() override { StandardSave(); }
    void AfterPartyChange() override { MM::pub(MMKey::PartyChange); }
    void BuildInfo() override { setTexts(*outer, partyType); }
};

/// The stage boss's party: the base rules, and a save that announces nothing (the boss list reads it again).
class PagePartyEditStageBossState : public PagePartyEditBaseState {
public:
    explicit PagePartyEditStageBossState(PagePartyEdit& p) : PagePartyEditBaseState(p, PartyType::StageBoss) {}
    void AfterPartyChange() override {}
};

/// A fly island ladder's party: every usable hero in the standard order; auto-fill favours the ladder's element.
class PagePartyEditFlyIslandState : public State {
public:
    using State::State;
    void OnBegin(const ParamRef& param) override {
        State::OnBegin(param);
        // Read after the shared OnBegin and before BuildInfo, which picks the title by the row's
        // id. InitHeroList runs inside that OnBegin, so it must not rely on _model: it would still
        // see the row of an earlier opening, or none.
        _model = features::FlyIslandDataSet::GetModelByPartyType(partyType);
        BuildInfo();
    }
    void InitHeroList() override {
        CurrentHeroList = features::HeroListManager::normalSorting(features::HeroListManager::HaveHeroList());
        SeperateHeroList();
    }
    void AutoSet() override {
        // The sort decides who is placed, since the shared fill works from the front of the list
        // it is given. Without a ladder row it sorts for NONE.
        State::AutoSet(features::HeroListManager::AttributeSorting(
            CurrentHeroList, _model ? _model->bonusType : foundation::Attribute::NONE));
    }
    void Save() override { StandardSave(); }
    void AfterPartyChange() override { MM::pub(MMKey::PartyChange); }
    void BuildInfo() override {
        showButton(outer->_familiarBtn.get(), true);
        showButton(outer->_enhanceBtn.get(), true);
        static constexpr std::array<std::pair<const char*, const char*>, 4> kLadders = {{
            {"FORMATION.TITLE_FLYISLAND_FIRE", "FORMATION.DESC_FLYISLAND_FIRE"},
            {"FORMATION.TITLE_FLYISLAND_WATER", "FORMATION.DESC_FLYISLAND_WATER"},
            {"FORMATION.TITLE_FLYISLAND_EARTH", "FORMATION.DESC_FLYISLAND_EARTH"},
            {"FORMATION.TITLE_FLYISLAND_WIND", "FORMATION.DESC_FLYISLAND_WIND"},
        }};
        int id = _model ? _model->id : 0;
        // Ids count from 1 and the table from 0, so id 2 reads entry 1, the water texts. A missing
        // row gives id 0, which fails the test as an id of 5 does, and both leave the texts blank
        // instead of reading outside the table.
        bool known = id >= 1 && id <= static_cast<int>(kLadders.size());
        outer->_titleText->setText(known ? Locale::get(kLadders[static_cast<size_t>(id - 1)].first) : "");
        outer->_descText->setText(known ? Locale::get(kLadders[static_cast<size_t>(id - 1)].second) : "");
    }

private:
    engine::Ref<features::FlyIslandModel> _model;
};

/// The guild boss's party: a hero that already fought the boss since the day's refill may not stand again; those
/// heroes are listed first, barred, and the save goes through the guild boss's own request.
class PagePartyEditGuildBossState : public PagePartyEditBaseState {
public:
    explicit PagePartyEditGuildBossState(PagePartyEdit& p, PartyType type = PartyType::GuildBoss)
        : PagePartyEditBaseState(p, type) {}
    void InitHeroList() override {
        // Two lists keep the order inside each group: if 7 and 9 have fought, the heroes 4, 7, 5,
        // 9 become 7, 9, 4, 5. CanSet is virtual, so the guild cash boss's state sorts by its own
        // record through this same code.
        std::vector<engine::Ref<Hero>> fought, free;
        for (auto& h : features::HeroListManager::HaveHeroList())
            (h && !CanSet(h->hero_id) ? fought : free).push_back(h);
        fought.insert(fought.end(), free.begin(), free.end());
        CurrentHeroList = std::move(fought);
        SeperateHeroList();
    }
    bool CanSet(int heroId) override {
        auto mine = features::GuildBossDataSet::GetPlayerGuildBoss();
        // Without a record of the player nothing is known to have fought, so every hero may stand.
        return !mine || std::find(mine->battleHeroList.begin(), mine->battleHeroList.end(), heroId) ==
                            mine->battleHeroList.end();
    }
    void AutoSet() override {
        // The shared fill does not ask CanSet, and the barred heroes stand at the front of the
        // list. Without this filter they would be the first ones placed.
        std::vector<engine::Ref<Hero>> usable;
        for (auto& h : CurrentHeroList)
            if (h && CanSet(h->hero_id)) usable.push_back(h);
        State::AutoSet(usable);
    }
    void Save() override {
        // An untouched line-up is closed without a request; only a changed one is sent.
        if (closeUnchanged()) return;
        auto handle = outer->handle<PagePartyEdit>();
        features::GuildBossLogic::ChangeParty(PartyUtil::heroList(), PartyUtil::captainPresetId, PartyUtil::familiarId,
                                              [handle] {
                                                  if (auto* p = handle.tryGet()) p->AfterChange();
                                              });
    }
    void AfterPartyChange() override { MM::pub(MMKey::GuildBossPartyChange); }
    void BuildInfo() override {
        showButton(outer->_familiarBtn.get(), true);
        outer->_titleText->setText(partyType == PartyType::GuildCashBoss ? std::string("碎晶巨灵队伍编队")
                                                                         : Locale::get("FORMATION.TITLE_GUILDBOSS"));
        outer->_descText->setText(Locale::get("FORMATION.DESC_GUILDBOSS"));
    }
};

/// The abyss's party: heroes the abyss bars (for good, or for the season once their battles are spent) are listed
/// first, marked, and never placed; a save announces the abyss party's change.
class PagePartyEditAbyssDungeonState : public PagePartyEditBaseState {
public:
    explicit PagePartyEditAbyssDungeonState(PagePartyEdit& p) : PagePartyEditBaseState(p, PartyType::AbyssDungeon) {}
    void InitHeroList() override {
        // The set is fetched once for the whole split. CanSet fetches it anew on each call, so the
        // places and cards follow the bars as they stand at that moment, while the order of the
        // list is that of the opening.
        auto blocked = features::AbyssDungeonDataSet::GetBlockHeroList();
        std::vector<engine::Ref<Hero>> barred, free;
        for (auto& h : features::HeroListManager::HaveHeroList())
            (h && blocked.count(h->hero_id) ? barred : free).push_back(h);
        barred.insert(barred.end(), free.begin(), free.end());
        CurrentHeroList = std::move(barred);
        SeperateHeroList();
    }
    bool CanSet(int heroId) override { return features::AbyssDungeonDataSet::GetBlockHeroList().count(heroId) == 0; }
    void AutoSet() override {
        // Barred heroes head the list, so they are taken out before the shared fill, which places
        // from the front without asking CanSet.
        std::vector<engine::Ref<Hero>> usable;
        for (auto& h : CurrentHeroList)
            if (h && CanSet(h->hero_id)) usable.push_back(h);
        State::AutoSet(usable);
    }
    void AfterPartyChange() override { MM::pub(MMKey::AbyssPartyChange); }
    void BuildInfo() override {
        showButton(outer->_familiarBtn.get(), false);
        showButton(outer->_enhanceBtn.get(), true);
        outer->_titleText->setText(Locale::get("FORMATION.TITLE_ABYSS_DUNGEON"));
        outer->_descText->setText(Locale::get("FORMATION.DESC_ABYSS_DUNGEON"));
    }
};

/// An islands party slot: the season's roster heroes in roster order, in any place, each in one slot at a time and
/// none the season bans; the slot is saved by the islands' own request, which announces the party change.
class PagePartyEditIslandsState : public PagePartyEditBaseState {
public:
    explicit PagePartyEditIslandsState(PagePartyEdit& p) : PagePartyEditBaseState(p, PartyType::IslandsBattle) {}
    void OnBegin(const ParamRef& param) override {
        // Opened for a slot, the line-up first takes that slot's heroes; opened for none, it edits the islands party
        // as it is stored.
        if (auto& param = outer->beginParam(); param && param->has("islands_slot"))
            features::IslandsDataSet::SyncIslandsBattlePartyFromSlot(param->getOr<int>("islands_slot", 0));
        // Comes after the slot's heroes were taken over, because the shared OnBegin copies the
        // stored islands party into the working line-up. In the other order the page would open
        // with the heroes of the slot edited before.
        PagePartyEditBaseState::OnBegin(param);
    }
    void InitHeroList() override {
        CurrentHeroList.clear();
        std::vector<int> seen;
        auto places = features::IslandsDataSet::RosterList();
        features::stableSort(places, [](const auto& a, const auto& b) { return a->slot < b->slot; });
        for (auto& place : places) {
            // A hero on several roster places is listed once, at its lowest slot: slots 1, 2 and 3
            // with heroes 8, 5 and 8 give 8, 5.
            if (!place || std::find(seen.begin(), seen.end(), place->hero_id) != seen.end()) continue;
            // A roster hero the player's data does not hold is left out, and so is not marked as
            // seen either.
            if (auto hero = HeroDataSet::getHero(place->hero_id)) {
                seen.push_back(place->hero_id);
                CurrentHeroList.push_back(hero);
            }
        }
        // Any roster hero may stand in any place: both rows offer them all.
        MeleeHeroModelList.clear();
        RangeHeroModelList.clear();
        for (auto& hero : CurrentHeroList)
            if (auto row = HeroDataSet::getHeroModel(hero->hero_id)) {
                MeleeHeroModelList.push_back(row);
                RangeHeroModelList.push_back(row);
            }
    }
    bool CanSet(int heroId) override {
        // Asked for the slot being edited, so the same hero can be allowed in one slot and refused
        // in another.
        return features::IslandsDataSet::CanSetIslandsPartyHero(heroId, features::IslandsDataSet::EditingPartySlot);
    }
    void AutoSet() override {
        PartyUtil::ClearHero();
        // One walk over all six places, with no split by role. If places 1, 2 and 4 are open,
        // three usable heroes land on 1, 2 and 4, since locked places are stepped over and do not
        // end the fill.
        int place = 1;
        for (auto& hero : CurrentHeroList) {
            while (place <= 6 && !PartyDataSet::IsSlotUnlock(place)) ++place;
            if (place > 6) break;
            // The place moves on only when a hero is put down, so a barred hero leaves no gap
            // behind.
            if (hero && CanSet(hero->hero_id)) PartyUtil::SetPartyMember(place++, hero->hero_id);
        }
    }
    void Save() override {
        // An editing slot below 1 is sent as slot 1. Unlike the other saves this one does not ask
        // closeUnchanged first, so an untouched line-up is sent too.
        int slot = std::max(1, features::IslandsDataSet::EditingPartySlot);
        auto handle = outer->handle<PagePartyEdit>();
        features::IslandsLogic::PartySet(
            slot, PartyUtil::heroList(),
            [handle] {
                if (auto* p = handle.tryGet()) p->AfterChange();
            },
            nullptr);
    }
    void BuildInfo() override {
        // The pet and the enhance bonus stay as the page last had them. The familiar's button goes: a slot's line-up
        // drops the familiar and the islands' save sends none, so a familiar chosen here would be lost unsaid.
        showButton(outer->_familiarBtn.get(), false);
        outer->_titleText->setText(Locale::get("FORMATION.TITLE_OCCUPY", "占岛编队"));
        outer->_descText->setText(Locale::get("FORMATION.DESC_OCCUPY", "车轮战1v1，船长不参战"));
    }
};

/// The guild cash boss's party: the same rule with the cash boss's own heroes that fought, saved by its request.
class PagePartyEditGuildCashBossState : public PagePartyEditGuildBossState {
public:
    // Registered under its own party type, which the machine takes from the state.
    explicit PagePartyEditGuildCashBossState(PagePartyEdit& p)
        : PagePartyEditGuildBossState(p, PartyType::GuildCashBoss) {}
    // The inherited sorting, the auto-fill and the places' bar mark all come through this
    // override, so they follow the cash boss's record without code of their own.
    bool CanSet(int heroId) override {
        auto mine = features::GuildCashBossDataSet::GetPlayerGuildCashBoss();
        return !mine || std::find(mine->battleHeroList.begin(), mine->battleHeroList.end(), heroId) ==
                            mine->battleHeroList.end();
    }
    void Save() override {
        if (closeUnchanged()) return;
        auto handle = outer->handle<PagePartyEdit>();
        features::GuildBossLogic::ChangeCashBossParty(PartyUtil::heroList(), PartyUtil::captainPresetId,
                                                      PartyUtil::familiarId, [handle] {
                                                          if (auto* p = handle.tryGet()) p->AfterChange();
                                                      });
    }
};

}  // namespace

// ---- the states' shared work ----

void State::OnBegin(const ParamRef&) {
    Party = PartyDataSet::GetParty(partyType);
    // The snapshot that closeUnchanged and OnClickCancel compare with, taken before the first
    // edit. A party not stored yet counts as six empty places.
    BeforePartyMember = Party ? Party->heroIdList() : std::vector<int>(6, 0);
    // The working line-up is shared, so without a stored party it has to be cleared; whatever it
    // held before would otherwise appear as this party.
    if (Party)
        PartyUtil::SetPartyData(*Party);
    else
        PartyUtil::Clear();
    InitHeroList();
}

void State::AutoSet(const std::vector<engine::Ref<Hero>>& heroList) {
    PartyUtil::ClearHero();
    // Each row has its own cursor, which moves on by one for each hero placed there. Heroes in the
    // order melee, ranged, melee take MELEE_START, RANGE_START and MELEE_START + 1, provided those
    // places are open. A hero whose row is full is passed over while the other row may still take
    // later ones.
    int melee = MELEE_START, range = RANGE_START;
    auto open = [](int slot, int last) { return slot <= last && PartyDataSet::IsSlotUnlock(slot); };
    for (auto& hero : heroList) {
        if (!hero) continue;
        Role role = roleOf(*hero);
        if (isMelee(role) && open(melee, MELEE_FINISH))
            PartyUtil::SetPartyMember(melee++, hero->hero_id);
        else if (isRange(role) && open(range, RANGE_FINISH))
            PartyUtil::SetPartyMember(range++, hero->hero_id);
        // A row whose next place is locked takes no more heroes, even if later places are open.
        if (!open(melee, MELEE_FINISH) && !open(range, RANGE_FINISH)) break;
    }
}

// Splits the candidates into the two lists the picker offers, one for each row, keeping their
// order. A state calls it at the end of its InitHeroList, as it works on CurrentHeroList.
void State::SeperateHeroList() {
    MeleeHeroModelList.clear();
    RangeHeroModelList.clear();
    for (auto& hero : CurrentHeroList) {
        auto row = hero ? HeroDataSet::getHeroModel(hero->hero_id) : nullptr;
        // Null entries and heroes without a table row end here, so neither list holds a null. They
        // do stay in CurrentHeroList, which is why its readers test each hero.
        if (!row) continue;
        if (isMelee(row->role)) MeleeHeroModelList.push_back(row);
        if (isRange(row->role)) RangeHeroModelList.push_back(row);
    }
}

// Answers true when the save is already dealt with: the line-up equals the one the page opened
// with, the page is closing and the caller must send nothing. Without a stored party the
// comparison takes captain preset 1 and no familiar as the starting point.
bool State::closeUnchanged() {
    int preset = Party ? Party->captain_preset_id : 1, familiar = Party ? Party->familiar_id : 0;
    if (!PartyUtil::IsEqual(BeforePartyMember, preset, familiar)) return false;
    // A line-up can equal the opening one while CheckPartyChanged still reports a change. The
    // announcement is still owed then, so the page closes through AfterChange and not by onBack
    // alone.
    if (PartyUtil::CheckPartyChanged())
        outer->AfterChange();
    else
        outer->onBack();
    return true;
}

void State::StandardSave() {
    if (closeUnchanged()) return;
    auto* page = outer;
    // The answer can come after the page has been destroyed, and the state belongs to the page.
    // The callback therefore keeps a handle and asks it first, where a plain pointer could point
    // at nothing.
    auto handle = page->handle<PagePartyEdit>();
    features::PartyLogic::Change(partyType, PartyUtil::heroList(), PartyUtil::captainPresetId, PartyUtil::familiarId,
                                 [handle] {
                                     if (auto* p = handle.tryGet()) p->AfterChange();
                                 });
}

// ---- the place ----

void SlotPartyEdit::OnCreate(PagePartyEdit& page, int slotId) {
    _page = &page;
    _slotId = slotId;
    // Written here and not in OnActivate: the message depends on the place alone, and the locked
    // look brings it into view.
    _lockText->setText(features::ContentsDataSet::GetLockMessage(PartyDataSet::GetSlotContentsType(slotId)));
    // The page makes its places once; a second creation must not add a second listener.
    if (_created) return;
    _created = true;
    _changeBtn->onClick.add(*this, [this] { OnClickChangeBtn(); });
}

void SlotPartyEdit::setLook(Look look) {
    _look = look;
    // The look's enum number is used as the index, so the order of the enum has to match the order
    // of the looks set up in the layout.
    _typeSetting->active(static_cast<int>(look));
}

// Builds the place anew: everything of the last hero is taken down first, and then exactly one of
// the looks locked, hero or empty is chosen. It is the full way to change a place; Refresh is the
// light one, for a hero that stays.
void SlotPartyEdit::OnActivate(int heroId) {
    if (_banObj) _banObj->setActive(false);
    _heroSD->gameObject().setActive(false);
    // The running rise is stopped before the scale is set back, or its next frame would shrink the
    // figure again.
    _heroSDTween.stop();
    _heroSD->gameObject().setLocalScale({1, 1, 1});
    // Makes each load still under way out of date, so a figure that arrives after its hero left
    // the place is not shown.
    ++_figureLoad;
    _slotIdText->setText(std::to_string(_slotId));
    _hero = nullptr;
    _heroId = 0;
    if (!PartyDataSet::IsSlotUnlock(_slotId)) {
        setLook(Look::Locked);
    } else {
        // An id for which the player has no hero gives an empty place. _heroId falls back to 0
        // together with _hero, so the two agree for the code that reads only one of them.
        _hero = heroId ? HeroDataSet::getHero(heroId) : nullptr;
        _heroId = _hero ? heroId : 0;
        if (_hero) {
            BuildHeroInfo();
            setLook(Look::Hero);
        } else {
            setLook(Look::Empty);
        }
    }
    // Called for locked and empty places too, because it also decides whether the count's box
    // shows at all.
    BuildRemainBattle(_heroId);
    // Rebuilt places keep one listener each.
    MM::unsub(MMKey::HeroSkinChange, this, &SlotPartyEdit::BuildSD);
    MM::sub(MMKey::HeroSkinChange, this, &SlotPartyEdit::BuildSD);
}

void SlotPartyEdit::BuildHeroInfo() {
    if (!_hero) return;
    BuildSD();
    _heroGradeGrid->Build(*_hero);
    if (auto row = HeroDataSet::getHeroModel(_hero->hero_id)) {
        showSprite(*_roleImage, foundation::CommonEnumUtil::getRoleSprite(row->role).name);
        showSprite(*_attributeImage, foundation::CommonEnumUtil::getAttributeSprite(row->attribute).name);
    }
    BuildLevel();
    _heroSDTween.stop();
    // The rise, and the bar mark it brings, run on the UI root: the places are filled while their rows are still
    // hidden, where a routine of the slot's own would not start.
    engine::Component* host = startup::UIMain::instance;
    // Without the UI root the slot runs the routine itself.
    if (!host) host = this;
    _heroSDTween = host->startRoutine(AppearFigure());
}

engine::Routine SlotPartyEdit::AppearFigure() {
    constexpr float FROM = 0.6f, SECONDS = 0.25f;
    // The routine can run on another component, so the slot may be destroyed between two frames.
    // After each wait the handle is asked again before a member is touched.
    auto self = handle<SlotPartyEdit>();
    _heroSD->gameObject().setLocalScale({FROM, FROM, 1});
    // OnActivate hides the bar mark and this call brings it back, so a place filled without the
    // rise would not show that its hero is barred.
    BuildBan();
    for (float t = 0; t < SECONDS; t += static_cast<float>(engine::Time::deltaTime)) {
        auto* slot = self.tryGet();
        if (!slot) co_return;
        // Out-back: a little past full size, then settling.
        float u = t / SECONDS - 1, c = 1.70158f;
        // At t = 0, u is -1 and the curve gives 1 - 2.70158 + 1.70158 = 0, so v starts at 0.6. At
        // u = -0.4 it gives about 1.1 and v is about 1.04, the overshoot; as u nears 0, v settles
        // at 1.
        float v = FROM + (1 - FROM) * (1 + (c + 1) * u * u * u + c * u * u);
        slot->_heroSD->gameObject().setLocalScale({v, v, 1});
        co_await engine::nextFrame();
    }
    // The loop ends without drawing the last step, so the full size is set exactly here.
    if (auto* slot = self.tryGet()) slot->_heroSD->gameObject().setLocalScale({1, 1, 1});
}

void SlotPartyEdit::BuildSD() {
    if (!_hero) return;
    _heroSD->gameObject().setActive(false);
    // The number the load started with travels with its callback. If load 4 answers after load 5
    // has begun, the numbers differ and the figure stays hidden until load 5 answers.
    int load = ++_figureLoad;
    auto self = handle<SlotPartyEdit>();
    features::HeroManager::setHeroSkeletonGraphic(
        *_heroSD, _hero->hero_id, features::HeroManager::Names{"revive", "idle"}, 1, false, [self, load] {
            auto* slot = self.tryGet();
            // A figure asked for before the place changed again stays hidden.
            if (slot && slot->_figureLoad == load) slot->AfterHeroSDLoaded();
        });
}

// The hero is tested once more, so a place emptied meanwhile does not bring a figure back.
void SlotPartyEdit::AfterHeroSDLoaded() {
    if (_hero) _heroSD->gameObject().setActive(true);
}

void SlotPartyEdit::BuildLevel() {
    if (_hero) _levelText->setText(_hero->GetDisplayLevelStr());
}

void SlotPartyEdit::BuildBan() {
    auto* state = _page ? _page->CurrentState() : nullptr;
    // Shows only over a standing hero that the current state refuses. A stored line-up can hold
    // such a hero, for example one that has fought the guild boss since the party was saved.
    if (_banObj) _banObj->setActive(_heroId != 0 && state && !state->CanSet(_heroId));
}

void SlotPartyEdit::OnClickChangeBtn() {
    // A locked place takes no hero, so it opens no picker; the tap tells what opens the place.
    if (!PartyDataSet::IsSlotUnlock(_slotId)) {
        UIManager::playToast(
            features::ContentsDataSet::GetLockToastMessage(PartyDataSet::GetSlotContentsType(_slotId)));
        return;
    }
    if (_page) _page->ShowPartyEditList(_slotId);
}

// Follows a change of the hero who stays in the place. It avoids OnActivate, which would load the
// figure again and play its rise at each change of any hero.
void SlotPartyEdit::Refresh() {
    if (!_hero) return;
    // Looked up again by id, so the place shows the data set's current hero. If it is no longer
    // there, the place keeps its last look.
    auto hero = HeroDataSet::getHero(_heroId);
    if (!hero) return;
    _hero = hero;
    BuildLevel();
    auto& grid = *_heroGradeGrid;
    // An awakened hero is compared by awakening, any other by grade, and the grid is rebuilt only
    // on a difference. The figure is loaded again just for the first awakening: 0 to 1 reloads it,
    // 1 to 2 redraws the grid alone. That test reads the value the grid still shows, so it stands
    // before Build.
    if (_hero->awake > 0) {
        if (grid.awaken <= 0) BuildSD();
        if (grid.awaken != _hero->awake) grid.Build(*_hero);
    } else if (grid.grade != _hero->grade) {
        grid.Build(*_hero);
    }
}

void SlotPartyEdit::onDisable() {
    // Pairs with the subscription in OnActivate, so a place that was disabled follows skin changes
    // again only after its next OnActivate.
    MM::unsub(MMKey::HeroSkinChange, this, &SlotPartyEdit::BuildSD);
    if (_banObj) _banObj->setActive(false);
}

std::string SlotPartyEdit::RemainBattleText(int remaining) {
    // Zero and anything below read the same, so no negative number reaches the text.
    if (remaining < 1) return Locale::get("ABYSS.HERO_NO_BATTLES_LEFT", "无法上阵");
    return Locale::format(Locale::get("ABYSS.HERO_BATTLES_LEFT", "剩余次数：{0}"), {std::to_string(remaining)});
}

void SlotPartyEdit::BuildRemainBattle(int heroId) {
    if (!tText_remainbattle) return;
    auto* state = _page ? _page->CurrentState() : nullptr;
    bool abyss = state && state->partyType == PartyType::AbyssDungeon;
    auto* box = tText_remainbattle->gameObject().parent();
    if (box) box->setActive(abyss);
    if (!abyss) return;
    // An empty place counts as no battles fought and so shows the full number. If the maximum were
    // 3, a hero with one battle behind it would show 2.
    int fought = heroId > 0 ? features::AbyssDungeonDataSet::GetHeroBattleCount(heroId) : 0;
    tText_remainbattle->setText(RemainBattleText(features::AbyssDungeonDataSet::ABYSS_HERO_MAX_BATTLE_COUNT - fought));
}

// ---- the picker ----

void ObjPartyEditList::OnCreate(PagePartyEdit& page) {
    _pagePartyEdit = &page;
    Initialize();
    OnDeactivate();
}

void ObjPartyEditList::OnCreateForRoster(HeroModelListGetter heroModelListGetter, MemberGetter memberGetter,
                                         HeroTest containsHero, HeroTest canSetHero, SetMember setMember,
                                         RemoveMember removeMember) {
    // The null page is the switch for the whole picker. With a page, members, tests and changes go
    // through PartyUtil and the page's current state; without one they go through the functions
    // given here.
    _pagePartyEdit = nullptr;
    _standalonePartyType = PartyType::IslandsBattle;
    _heroModelListGetter = std::move(heroModelListGetter);
    _memberGetter = std::move(memberGetter);
    _containsHero = std::move(containsHero);
    _canSetHero = std::move(canSetHero);
    _setMember = std::move(setMember);
    _removeMember = std::move(removeMember);
    Initialize();
    OnDeactivate();
}

void ObjPartyEditList::Initialize() {
    // Both ways of creation come through here, and the guard keeps a second one from adding the
    // listeners and the scroll's slots again.
    if (_isCreated) return;
    _isCreated = true;
    _closeBtn->onClick.add(*this, [this] { OnDeactivate(); });
    if (_tutorialPartySetBtn) _tutorialPartySetBtn->onClick.add(*this, [this] { OnClickTutorialPartySetBtn(); });
    InitSlots(*_scroll, *_tempSlot, 10);
}

// With a page the type is that of its current state, so it changes with each opening. The
// standalone picker keeps the one it was created with.
features::PartyType ObjPartyEditList::PartyType() const {
    if (!_pagePartyEdit) return _standalonePartyType;
    auto* state = _pagePartyEdit->CurrentState();
    return state ? state->partyType : PartyType::None;
}

int ObjPartyEditList::GetMember(int slot) const {
    if (_pagePartyEdit) return PartyUtil::GetPartyMember(slot);
    return _memberGetter ? _memberGetter(slot) : 0;
}

bool ObjPartyEditList::ContainsHero(int heroId) const {
    if (_pagePartyEdit) return PartyUtil::IsContainHero(heroId);
    // A function that was not given answers false, here as in CanSetHero, so a list without its
    // test offers no hero as placeable.
    return _containsHero && _containsHero(heroId);
}

bool ObjPartyEditList::CanSetHero(int heroId) const {
    if (_pagePartyEdit) {
        auto* state = _pagePartyEdit->CurrentState();
        return state && state->CanSet(heroId);
    }
    return _canSetHero && _canSetHero(heroId);
}

void ObjPartyEditList::PartySetMember(int heroId) {
    if (_pagePartyEdit)
        _pagePartyEdit->PartySetMember(_slotId, heroId);
    else if (_setMember)
        _setMember(_slotId, heroId);
    // The picker closes after any choice, also when neither a page nor a function was there to
    // take the hero.
    OnDeactivate();
}

void ObjPartyEditList::PartyRemoveMember() {
    // Places count from 1, so 0 names none and the page is not asked to empty it.
    if (_pagePartyEdit && _slotId)
        _pagePartyEdit->PartyRemoveMember(_slotId);
    else if (_removeMember)
        _removeMember(_slotId);
    OnDeactivate();
}

void ObjPartyEditList::OnClickTutorialPartySetBtn() {
    // A hero the content bars from the place is not placed by the tutorial either, as its card refuses the tap.
    if (_firstHeroId && CanSetHero(_firstHeroId)) PartySetMember(_firstHeroId);
}

void ObjPartyEditList::OnActivate(int slotId) {
    // Stored first, because BuildScroll reads the member of this place and the later choice of a
    // card is applied to it.
    _slotId = slotId;
    _heroes.clear();
    if (_pagePartyEdit) {
        // The state's candidates for the place's row, as its split made them.
        if (auto* state = _pagePartyEdit->CurrentState())
            for (auto& row : PartyDataSet::IsMeleeSlot(slotId) ? state->MeleeHeroModelList : state->RangeHeroModelList)
                if (auto hero = row ? HeroDataSet::getHero(row->id) : nullptr) _heroes.push_back(hero);
    } else if (_heroModelListGetter) {
        _heroes = _heroModelListGetter();
    }
    auto contains = [this](int heroId) { return ContainsHero(heroId); };
    auto canSet = [this](int heroId) { return CanSetHero(heroId); };
    // Sorted once on opening. Placing a hero closes the picker, so the keys that depend on the
    // line-up are worked out afresh the next time.
    _heroes = _pagePartyEdit ? PartyEditSort(std::move(_heroes), GetMember(slotId), contains, canSet)
                             : RosterSort(std::move(_heroes), contains, canSet);
    BuildScroll(false);
    gameObject().setActive(true);
    // Followed only while the picker is shown; OnDeactivate takes back the same three.
    MM::sub(MMKey::HeroChange, this, &ObjPartyEditList::AfterChangeHeroInfo);
    MM::sub(MMKey::HeroSkinChange, this, &ObjPartyEditList::AfterChangeHeroInfo);
    MM::sub(MMKey::HeroFavoriteChange, this, &ObjPartyEditList::AfterChangeHeroFavorite);
}

// Makes one card parameter for each hero, in the order of _heroes, and gives the scroll the same
// count, so an index means the same hero in both. refresh is true when the order stands and only
// the cards changed, false when the list is new or newly sorted.
void ObjPartyEditList::BuildScroll(bool refresh) {
    _models.clear();
    _params.clear();
    int member = GetMember(_slotId);
    for (auto& hero : _heroes) {
        if (auto model = HeroDataSet::getHeroModel(hero->hero_id)) _models.push_back(model);
        // The place's own hero carries the card's way to empty the place.
        int heroId = hero->hero_id;
        bool equal = heroId == member;
        // The flags say, in turn, that this is the place's own hero, that the hero already stands
        // in the line-up, and that it is barred. The last one is the opposite of CanSetHero.
        _params.push_back(features::SlotHeroCardList::MakeParam(heroId, this, equal, equal || ContainsHero(heroId),
                                                                !CanSetHero(heroId)));
    }
    // The tutorial's button places the list's second hero, not its first; a shorter list offers none, rather than a
    // hero of an earlier list that may not belong in this place.
    _firstHeroId = _heroes.size() >= 2 ? _heroes[1]->hero_id : 0;
    // The tutorial's placing belongs to the party page, not to another content's list.
    if (_tutorialPartySetBtn) _tutorialPartySetBtn->gameObject().setActive(_firstHeroId != 0 && _pagePartyEdit);
    if (refresh)
        _scroll->refresh(static_cast<int>(_heroes.size()));
    else
        _scroll->build(static_cast<int>(_heroes.size()));
}

// Redraws without sorting, so no card moves while the player looks at the list.
void ObjPartyEditList::AfterChangeHeroInfo() { BuildScroll(true); }

// The favourite mark is a sort key, so this change, unlike the others, sorts the list again and
// builds the scroll from the start.
void ObjPartyEditList::AfterChangeHeroFavorite() {
    auto contains = [this](int heroId) { return ContainsHero(heroId); };
    auto canSet = [this](int heroId) { return CanSetHero(heroId); };
    _heroes = _pagePartyEdit ? PartyEditSort(std::move(_heroes), GetMember(_slotId), contains, canSet)
                             : RosterSort(std::move(_heroes), contains, canSet);
    BuildScroll(false);
}

// Also runs at creation, before anything was subscribed, so unsub has to accept a listener that is
// not there.
void ObjPartyEditList::OnDeactivate() {
    MM::unsub(MMKey::HeroChange, this, &ObjPartyEditList::AfterChangeHeroInfo);
    MM::unsub(MMKey::HeroSkinChange, this, &ObjPartyEditList::AfterChangeHeroInfo);
    MM::unsub(MMKey::HeroFavoriteChange, this, &ObjPartyEditList::AfterChangeHeroFavorite);
    gameObject().setActive(false);
}

std::vector<engine::Ref<Hero>> ObjPartyEditList::RosterSort(std::vector<engine::Ref<Hero>> heroes,
                                                            const HeroTest& containsHero, const HeroTest& canSetHero) {
    // The keys below read through each entry, so nulls have to go before the first sort.
    std::erase_if(heroes, [](const engine::Ref<Hero>& h) { return !h; });
    // Arrays compare from the left with true above false. A usable hero {true, false} therefore
    // stands before a barred favourite {false, true}; the favourite mark orders only heroes equal
    // in the first key.
    auto first = [&](const Hero& h) { return std::array<bool, 2>{canSetHero && canSetHero(h.hero_id), h.is_favorite}; };
    features::stableSort(heroes,
                         [&](const engine::Ref<Hero>& a, const engine::Ref<Hero>& b) { return first(*a) > first(*b); });
    auto chosen = [&](const Hero& h) { return containsHero && containsHero(h.hero_id); };
    // Works on the order just made, and the step after it works on this one, so the last step has
    // the strongest say: a hero it moves to the front passes the usable favourites.
    heroes = features::IslandsRosterRules::SortSelectedLast<engine::Ref<Hero>>(
        heroes, [&](const engine::Ref<Hero>& h) { return chosen(*h); });
    return features::IslandsRosterRules::MoveRecommendedAvailableToFront<engine::Ref<Hero>>(
        heroes, [](const engine::Ref<Hero>& h) { return h->hero_id; },
        [&](const engine::Ref<Hero>& h) { return canSetHero && canSetHero(h->hero_id) && !chosen(*h); });
}

PartyType ObjPartyEditList::partyType() const { return PartyType(); }

std::vector<engine::Ref<Hero>> ObjPartyEditList::PartyEditSort(std::vector<engine::Ref<Hero>> heroes, int currentMember,
                                                               const std::function<bool(int)>& containsHero,
                                                               const std::function<bool(int)>& canSetHero) {
    std::erase_if(heroes, [](const engine::Ref<Hero>& h) { return !h; });
    // Each key puts its true cases first; later keys only order what the earlier ones left equal.
    auto rank = [&](const Hero& h) {
        // The place's own hero comes first, then heroes standing in other places, then free ones
        // that may stand, then barred ones. So a barred favourite {false, false, false, true}
        // comes after a free hero that is no favourite {false, false, true, false}.
        return std::array<bool, 4>{h.hero_id == currentMember, containsHero && containsHero(h.hero_id),
                                   canSetHero && canSetHero(h.hero_id), h.is_favorite};
    };
    features::stableSort(heroes,
                         [&](const engine::Ref<Hero>& a, const engine::Ref<Hero>& b) { return rank(*a) > rank(*b); });
    return heroes;
}

// ---- the page ----

engine::Routine PagePartyEdit::TakeScreenshotCoroutine(std::string filePath) {
    // The picture is taken once the frame is drawn. The path is taken by value, since the routine
    // outlives the call that started it and a reference to the caller's string would be gone by
    // now.
    co_await engine::endOfFrame();
    // The file is written before anything is shared, into a folder made for it; a failed write shares nothing.
    std::string failure;
    if (!platform::SdkInterface::writeShareScreenshot(filePath, failure)) {
        foundation::Log::w("[PagePartyEdit] the line-up's picture could not be written to " + filePath + ": " +
                           failure);
        co_return;
    }
    foundation::Log::i("截图已保存到：" + filePath);
    platform::SdkInterface::screenToShare(1, filePath, "AfterScreenToShare");
}

void PagePartyEdit::AfterScreenToShare(const std::string& code) {
    // Only the code 0 counts as shared; any other leaves the mission as it was.
    if (code != "0") return;
    features::MissionLogic::AmbriskMissionClear(features::MissionObjective::SharePartyInfo, 1, nullptr);
}

ParamRef PagePartyEdit::MakeParam(PartyType partyType) {
    auto param = makeParam();
    // onActivate reads the type back under this same key. A parameter without it opens the page in
    // its idle state.
    param->set("partyType", partyType);
    return param;
}

void PagePartyEdit::onCreate() {
    UIBase::onCreate();
    _autoSetBtn->onClick.add(*this, [this] { OnClickAutoSet(); });
    _saveBtn->onClick.add(*this, [this] {
        // The state is looked up at the tap and not when the listener is made, because each
        // opening can bring another one.
        if (auto* current = CurrentState()) current->Save();
    });
    _cancelBtn->onClick.add(*this, [this] { OnClickCancel(); });
    _closeBtn->onClick.add(*this, [this] { OnClickCancel(); });
    _resetBtn->onClick.add(*this, [this] { OnClickReset(); });
    if (_presetBtn) _presetBtn->onClick.add(*this, [] { UIManager::show(UI::Type::PartyPreset); });
    if (_infoBtn) _infoBtn->onClick.add(*this, [] { UIManager::show(UI::Type::HeroInfoToastETC); });
    if (_shareBtn)
        _shareBtn->onClick.add(*this, [this] {
            startRoutine(TakeScreenshotCoroutine(platform::SdkInterface::shareScreenshotPath()));
            // The share mission counts at the tap itself.
            AfterScreenToShare("0");
        });
    if (_enhanceBtn) _enhanceBtn->onClick.add(*this, [this] { OnClickEnhanceBtn(); });
    if (_familiarBtn)
        _familiarBtn->onClick.add(*this, [this] {
            // The familiar opens with the raid content, so both the test and the lock message ask
            // about Raid. The pet's button below does the same with its own content.
            if (!features::ContentsDataSet::IsContentsUnlock(features::ContentsType::Raid)) {
                UIManager::playToast(features::ContentsDataSet::GetLockToastMessage(features::ContentsType::Raid));
                return;
            }
            UIManager::show(UI::Type::FamiliarList, features::PopupFamiliarList::MakeParam(
                                                        CurrentState() ? CurrentState()->partyType : PartyType::Basic));
        });
    if (_petBtn)
        _petBtn->onClick.add(*this, [] {
            if (!features::ContentsDataSet::IsContentsUnlock(features::ContentsType::Pet)) {
                UIManager::playToast(features::ContentsDataSet::GetLockToastMessage(features::ContentsType::Pet));
                return;
            }
            UIManager::show(UI::Type::PetInfo);
        });
    if (_abyssDuck) _abyssDuck->onClick.add(*this, [] { features::PageAbyssDuck::Open(); });
    if (_battlePowerBtn) _battlePowerBtn->onClick.add(*this, [] {});
    // The cover's number is captured by value, because the loop's variable is gone by the time of
    // a tap. A layout may leave out a cover, hence the test.
    for (auto [cover, button] : {std::pair{2, &_slot2}, {3, &_slot3}, {4, &_slot4}, {5, &_slot5}})
        if (*button) (*button)->onClick.add(*this, [this, cover] { OnClickSlotLock(cover); });
    // The picker (made hidden), then the places in their order, then the captain's panel.
    _partyEditList->OnCreate(*this);
    // A place's id is its index plus one. The rest of the page relies on this: place 4 is
    // _slotPartyList[3] and toggle 3 of the group.
    for (size_t i = 0; i < _slotPartyList.size(); ++i) _slotPartyList[i].OnCreate(*this, static_cast<int>(i) + 1);
    if (_captainInfo) _captainInfo->OnCreate(*this);
    // The toggles only mark the place being edited. They take no taps of their own, so the mark
    // moves by code alone, and the group may be switched off because no place is marked until one
    // is opened.
    if (_slotPartyEditToggleGroup) {
        _slotPartyEditToggleGroup->allowSwitchOff = true;
        for (size_t i = 0; i < _slotPartyList.size(); ++i)
            if (auto& toggle = _slotPartyList[i]._selectToggle) {
                toggle->interactable = false;
                toggle->setGroup(&*_slotPartyEditToggleGroup);
            }
    }
    // The states are made once and reused for each opening, so anything they keep from the last
    // party has to be set again in OnBegin.
    _fsmSystem.AddState(std::make_shared<PagePartyEditInitState>(*this));
    // These contents share one set of rules; the type given to each state decides which party it
    // loads and saves and which texts it shows.
    for (auto t : {PartyType::Basic, PartyType::Arena, PartyType::ArenaDefense, PartyType::Tower,
                   PartyType::TowerInfinite, PartyType::LevelTower, PartyType::SoulDungeon, PartyType::Raid,
                   PartyType::CaptainPromote, PartyType::Wasteland, PartyType::GVG, PartyType::MagiciteMine,
                   PartyType::CaptainAwaken, PartyType::EventDungeon, PartyType::PetDungeon, PartyType::Farm})
        _fsmSystem.AddState(std::make_shared<PagePartyEditBaseState>(*this, t));
    _fsmSystem.AddState(std::make_shared<PagePartyEditStageBossState>(*this));
    for (auto t :
         {PartyType::FlyIslandFire, PartyType::FlyIslandWater, PartyType::FlyIslandEarth, PartyType::FlyIslandWind})
        _fsmSystem.AddState(std::make_shared<PagePartyEditFlyIslandState>(*this, t));
    _fsmSystem.AddState(std::make_shared<PagePartyEditGuildBossState>(*this));
    _fsmSystem.AddState(std::make_shared<PagePartyEditIslandsState>(*this));
    _fsmSystem.AddState(std::make_shared<PagePartyEditGuildCashBossState>(*this));
    _fsmSystem.AddState(std::make_shared<PagePartyEditAbyssDungeonState>(*this));
    // The page stands in its idle state from the start.
    _fsmSystem.currentState = _fsmSystem.GetState(PartyType::None);
}

void PagePartyEdit::changeState(PartyType type, const ParamRef& param) {
    // A type without a state falls back to the idle one, so the page does not go on editing under
    // the rules of the content before it.
    if (!_fsmSystem.HasState(type)) {
        foundation::Log::w("[PagePartyEdit] no edit rules for the party " + std::string(engine::enumName(type)));
        type = PartyType::None;
    }
    // The spirit altar is a step away only from the abyss's line-up.
    showButton(_abyssDuck.get(), type == PartyType::AbyssDungeon);
    _fsmSystem.ChangeState(type, param);
}

void PagePartyEdit::onActivate(const ParamRef& param) {
    platform::PluginManager::LogEvent("log_ui_open_partyedit", false);
    UIBase::onActivate(param);
    // Held only while the state begins, for states that read it through beginParam, as the
    // islands' does for its slot. It is dropped right after, so a later change of state cannot
    // find an old slot in it.
    _beginParam = param;
    changeState(param ? param->getOr<PartyType>("partyType", PartyType::None) : PartyType::None, param);
    _beginParam = nullptr;
    // Takes away the mark left on the place edited last time.
    if (_slotPartyEditToggleGroup) _slotPartyEditToggleGroup->select(-1, false);
    // Comes after the change of state, because the places read the working line-up that the state
    // has just loaded and ask that state whether their heroes are barred.
    BuildSlots();
    BuildBattlePower();
    if (_captainInfo) {
        _captainInfo->SetVisible(true);
        _captainInfo->BuildSD();
        _captainInfo->BuildPresetInfo();
    }
    BuildCaptainRedDot();
    BuildFamiliarIcon();
    BuildPetIcon();
    // Two stores take no shared pictures.
    auto store = platform::AmbriskManager::GetStore();
    showButton(_shareBtn.get(), store != platform::AmbriskStore::BiliBili && store != platform::AmbriskStore::Xiao7);
    // Each subscription from here on has its counterpart in onDeactivate, and a new one needs the
    // same. Otherwise the closed page would go on answering, with a working line-up that has
    // already been cleared.
    MM::sub(MMKey::PartyPresetChange, this, &PagePartyEdit::LoadPreset);
    MM::sub(MMKey::HeroChange, this, &PagePartyEdit::OnHeroChange);
    MM::sub(MMKey::CaptainChange, this, &PagePartyEdit::OnCaptainChange);
    MM::sub(MMKey::CaptainInfoPresetChange, this, &PagePartyEdit::AfterCaptainPresetChange);
    for (auto key : BATTLE_POWER_KEYS) MM::sub(key, this, &PagePartyEdit::BuildBattlePower);
    MM::sub(MMKey::PartyFamiliarChange, this, &PagePartyEdit::BuildFamiliarIcon);
    MM::sub(MMKey::CaptainChangeSkin, this, &PagePartyEdit::OnCaptainChangeSkin);
    MM::sub(MMKey::PetChange, this, &PagePartyEdit::BuildPetIcon);
}

// ---- the captain panel ----

void PagePartyEdit::PagePartyEditCaptain::OnCreate(PagePartyEdit& outer) {
    _outer = &outer;
    if (_created) return;
    _created = true;
    if (_infoBtn)
        _infoBtn->onClick.add(*this, [this] {
            // The preset is read from the working line-up at the tap, so the captain's page opens
            // on the one chosen last, even if it is not saved yet.
            UIManager::show(UI::Type::CaptainInfo,
                            features::PageCaptainInfo::MakeParam(this, PartyUtil::captainPresetId, false), true);
        });
    if (_presetBtn)
        _presetBtn->onClick.add(*this, [] {
            UIManager::show(UI::Type::CaptainInfoPreset,
                            features::PopupCaptainInfoPreset::MakeParam(PartyUtil::captainPresetId));
        });
}

void PagePartyEdit::PagePartyEditCaptain::SetVisible(bool visible) {
    // Each part may be missing from the layout, so each is tested on its own.
    auto show = [visible](engine::Component* part) {
        if (part) part->gameObject().setActive(visible);
    };
    show(_presetIdText.get());
    show(_roleImage.get());
    show(_attributeType.get());
    show(_captainSD.get());
    show(_infoBtn.get());
    show(_presetBtn.get());
}

void PagePartyEdit::PagePartyEditCaptain::BuildSD() {
    if (!_captainSD) return;
    // The old figure is hidden until the new one has loaded, and the callback shows it if the
    // panel still exists. A player without a captain passes no view and skin 0.
    _captainSD->gameObject().setActive(false);
    auto captain = features::PlayerDataSet::GetPlayerCaptain();
    auto view = captain ? captain->captainView : nullptr;
    auto self = handle<PagePartyEditCaptain>();
    features::SDManager::loadCaptainEquippedSkinPreviewUI(
        &*_captainSD, view, view ? view->set_skin : 0, features::SDManager::ANIM_IDLE, [self] {
            if (auto* panel = self.tryGet(); panel && panel->_captainSD)
                panel->_captainSD->gameObject().setActive(true);
        });
}

int PagePartyEdit::PagePartyEditCaptain::AttributeLook(foundation::Attribute attribute) {
    // The answer is a position in _attributeType, not an attribute: Normal takes position 4 and
    // the others their own enum number. Reordering the enum would therefore move the looks.
    return attribute == foundation::Attribute::Normal ? 4 : static_cast<int>(attribute);
}

void PagePartyEdit::PagePartyEditCaptain::BuildPresetInfo() {
    auto preset = features::CaptainDataSet::GetPlayerPreset(PartyUtil::captainPresetId);
    if (_presetIdText) _presetIdText->setText(foundation::ZUtil::commaNotation(PartyUtil::captainPresetId));
    // The number above is written in any case. Role and attribute come from the preset and keep
    // their last look when there is none.
    if (!preset) return;
    if (_roleImage) _roleImage->setSprite(foundation::CommonEnumUtil::getRoleSprite(preset->role).name);
    if (_attributeType) _attributeType->active(AttributeLook(preset->attribute));
}

void PagePartyEdit::BuildCaptainRedDot() {
    auto preset = features::CaptainDataSet::GetPlayerPreset(PartyUtil::captainPresetId);
    // A preset that cannot be found switches the dot off instead of leaving the last answer
    // standing.
    if (_captainRedDot) _captainRedDot->setActive(preset && preset->IsRedDot());
}

void PagePartyEdit::OnCaptainChange() {
    if (_captainInfo) _captainInfo->BuildPresetInfo();
    BuildBattlePower();
    BuildCaptainRedDot();
}

void PagePartyEdit::OnCaptainChangeSkin() {
    if (_captainInfo) _captainInfo->BuildSD();
}

void PagePartyEdit::AfterCaptainPresetChange(const std::vector<std::any>& args) {
    if (args.empty()) return;
    // The pointer form of any_cast answers null for another type instead of throwing, so a message
    // with other contents is ignored.
    const int* presetId = std::any_cast<int>(&args[0]);
    // Tested before it is stored: the id goes on to the battle power, the panel and the save, so
    // one the player has no preset for must not get that far.
    if (!presetId || !features::CaptainDataSet::GetPlayerPreset(*presetId)) return;
    PartyUtil::captainPresetId = *presetId;
    // Only the working line-up has changed, and the choice is stored with the next save. The
    // panel, the battle power and the red dot all hang on the preset, so they are drawn again
    // here.
    OnCaptainChange();
}

// ---- the locked places' covers ----

features::ContentsType PagePartyEdit::SlotLockContents(int cover) {
    // Each cover lies over place cover + 1 and speaks for what opens that place, the cover over place 4 too: telling
    // the player there when place 3 opens would name the wrong step.
    return PartyDataSet::GetSlotContentsType(cover + 1);
}

void PagePartyEdit::OnClickSlotLock(int cover) {
    auto contents = SlotLockContents(cover);
    // The lock is asked again at the tap, so a cover still on screen after its content opened says
    // nothing.
    if (!features::ContentsDataSet::IsContentsUnlock(contents))
        features::ContentsDataSet::PlayToastContentsUnlock(contents);
}

void PagePartyEdit::BuildSlotLocks() {
    // A cover shows exactly while the place beneath it is locked: cover 2 follows place 3, and
    // cover 5 follows place 6.
    for (auto [cover, button] : {std::pair{2, &_slot2}, {3, &_slot3}, {4, &_slot4}, {5, &_slot5}})
        if (*button) (*button)->gameObject().setActive(!PartyDataSet::IsSlotUnlock(cover + 1));
}

const std::vector<engine::Ref<features::HeroModel>>& PagePartyEdit::CurrentHeroModelList() const {
    // The list is a buffer of the page, filled again at each call, so a caller must not hold the
    // reference across another call. Empty places stay in it as null, which keeps index 0 as place
    // 1.
    _currentHeroModels.clear();
    for (int id : PartyUtil::heroList()) _currentHeroModels.push_back(id ? HeroDataSet::getHeroModel(id) : nullptr);
    return _currentHeroModels;
}

namespace {
void showIcon(engine::Image* image, const foundation::SpriteKey& key) {
    // An empty key clears the picture instead of looking for a sprite without a name.
    if (image) image->setSprite(key.empty() ? nullptr : engine::Sprites::tryFind(key.name));
}

/// The picture of an empty familiar or pet place is the thumbnail atlas's own, not one of its name elsewhere.
void showNoneIcon(engine::Image* image, const char* name) {
    if (image) image->setSprite(::ResourceManager::getSpriteFromAtlas(PagePartyEdit::NONE_ATLAS, name));
}
}  // namespace

void PagePartyEdit::BuildFamiliarIcon() {
    if (!_familiarBtn) return;
    // An id of 0 means that no familiar is chosen. That case, an unknown familiar and one without
    // a table row all end at the empty picture.
    auto familiar = PartyUtil::familiarId ? features::FamiliarDataSet::getFamiliar(PartyUtil::familiarId) : nullptr;
    auto row = familiar ? familiar->getModel() : nullptr;
    if (row)
        showIcon(&*_familiarImage, features::FamiliarDataSet::getFamiliarIcon(row->id, row->tier));
    else
        showNoneIcon(&*_familiarImage, "Img_FamiliarNone");
}

void PagePartyEdit::BuildPetIcon() {
    if (!_petBtn) return;
    bool open = features::ContentsDataSet::IsContentsUnlock(features::ContentsType::Pet);
    // The pet is asked for by party type, with the main party's standing in when no state is set.
    // While the pet content is locked none is asked for, so the place looks empty.
    auto pet =
        open ? features::PetDataSet::GetPartyFamiliar(CurrentState() ? CurrentState()->partyType : PartyType::Basic)
             : nullptr;
    auto level = pet ? features::PetDataSet::GetPetLevelModel(pet->level) : nullptr;
    // The picture depends on the evolution that goes with the pet's level; without a row for that
    // level it is the picture of evolution 0.
    if (pet)
        showIcon(&*_petImage, features::PetDataSet::getPetIcon(pet->pet_id, level ? level->evolution_level : 0));
    else
        showNoneIcon(&*_petImage, "Img_PetNone");
}

void PagePartyEdit::onDeactivate() {
    UIBase::onDeactivate();
    // The picker closes first, while the state it was opened under is still the current one.
    _partyEditList->OnDeactivate();
    // Has to come after the save's announcement, since the idle state no longer knows which
    // content was edited.
    changeState(PartyType::None, nullptr);
    // PartyUtil outlives the page, so edits that were not saved are dropped here and cannot turn
    // up elsewhere.
    PartyUtil::Clear();
    MM::unsub(MMKey::PartyPresetChange, this, &PagePartyEdit::LoadPreset);
    MM::unsub(MMKey::HeroChange, this, &PagePartyEdit::OnHeroChange);
    MM::unsub(MMKey::CaptainChange, this, &PagePartyEdit::OnCaptainChange);
    MM::unsub(MMKey::CaptainInfoPresetChange, this, &PagePartyEdit::AfterCaptainPresetChange);
    for (auto key : BATTLE_POWER_KEYS) MM::unsub(key, this, &PagePartyEdit::BuildBattlePower);
    MM::unsub(MMKey::PartyFamiliarChange, this, &PagePartyEdit::BuildFamiliarIcon);
    MM::unsub(MMKey::CaptainChangeSkin, this, &PagePartyEdit::OnCaptainChangeSkin);
    MM::unsub(MMKey::PetChange, this, &PagePartyEdit::BuildPetIcon);
    // Published last, when the working line-up is empty and the page no longer listens.
    MM::pub(MMKey::PartyEditClose);
}

void PagePartyEdit::LoadPreset(const std::vector<std::any>& args) {
    if (args.empty()) return;
    const int* presetId = std::any_cast<int>(&args[0]);
    if (!presetId) return;
    auto preset = PartyDataSet::GetPreset(*presetId);
    // A copy of the line-up from before the preset is put in. Only places whose hero differs
    // afterwards are rebuilt, so the others keep their figure and do not play the rise again.
    auto before = PartyUtil::heroList();
    PartyUtil::SetPartyPresetData(*preset);
    auto after = PartyUtil::heroList();
    for (size_t i = 0; i < _slotPartyList.size() && i < after.size(); ++i)
        if (i >= before.size() || before[i] != after[i]) _slotPartyList[i].OnActivate(after[i]);
    BuildBattlePower();
    // A preset can bring its own captain preset and familiar besides the heroes, so the panel and
    // the familiar's icon are drawn anew as well.
    if (_captainInfo) {
        _captainInfo->BuildSD();
        _captainInfo->BuildPresetInfo();
    }
    BuildFamiliarIcon();
}

void PagePartyEdit::OnClickEnhanceBtn() {
    // Reckoned from the working line-up at the tap, so the popup shows the bonus of the heroes now
    // on the page, saved or not.
    UIManager::show(UI::Type::PartyEnhance,
                    PopupPartyEnhance::MakeParam(PartyDataSet::GetPartyEnhanceValue(PartyUtil::heroList())));
}

void PagePartyEdit::BuildSlots() {
    for (size_t i = 0; i < _slotPartyList.size(); ++i)
        _slotPartyList[i].OnActivate(PartyUtil::GetPartyMember(_slotPartyList[i].SlotId()));
    // The covers are set with the places, so both follow the same unlock test.
    BuildSlotLocks();
}

// Reads the working line-up, so the number moves before anything is saved. Code that changes a
// hero or the captain preset has to call it at the end, as the methods below do. The two arena
// parties show a dash in its place.
void PagePartyEdit::BuildBattlePower() {
    auto type = CurrentState() ? CurrentState()->partyType : PartyType::None;
    if (type == PartyType::Arena || type == PartyType::ArenaDefense) {
        _battlePowerText->setText("-");
        return;
    }
    _battlePowerText->setText(
        PartyDataSet::GetBattlePower(PartyUtil::heroList(), PartyUtil::captainPresetId).toBattlePowerString());
}

void PagePartyEdit::ShowPartyEditList(int slotId) {
    // Places count from 1 and toggles from 0, so place 4 selects toggle 3. An id outside the list
    // marks nothing.
    if (_slotPartyEditToggleGroup && slotId >= 1 && slotId <= static_cast<int>(_slotPartyList.size()))
        _slotPartyEditToggleGroup->select(slotId - 1);
    _partyEditList->OnActivate(slotId);
}

void PagePartyEdit::OnHeroChange() {
    BuildBattlePower();
    // Uses Refresh and not OnActivate, so the figures stay on screen while levels and grades are
    // brought up to date.
    for (size_t i = 0; i < _slotPartyList.size(); ++i) _slotPartyList[i].Refresh();
}

void PagePartyEdit::PartySetMember(int slotId, int heroId) {
    // PartyUtil answers with the places it changed, which can be more than the one tapped. Each is
    // rebuilt from the working line-up and not from heroId, as another changed place can hold a
    // different hero or none.
    for (int changed : PartyUtil::SetPartyMember(slotId, heroId))
        if (changed >= 1 && changed <= static_cast<int>(_slotPartyList.size()))
            _slotPartyList[changed - 1].OnActivate(PartyUtil::GetPartyMember(changed));
    BuildBattlePower();
}

void PagePartyEdit::PartyRemoveMember(int slotId) {
    // Nothing is being edited once the hero is out, so the place's mark goes too.
    if (_slotPartyEditToggleGroup) _slotPartyEditToggleGroup->select(-1);
    PartyUtil::RemovePartyMember(slotId);
    // A hero id of 0 gives the empty look, or the locked one if the place is locked.
    if (slotId >= 1 && slotId <= static_cast<int>(_slotPartyList.size())) _slotPartyList[slotId - 1].OnActivate(0);
    BuildBattlePower();
}

void PagePartyEdit::OnClickAutoSet() {
    auto* current = CurrentState();
    if (!current) return;
    // The state fills the working line-up without telling which places it touched, so the page
    // compares. If 3, 5, 0 becomes 3, 8, 0, only the second place is rebuilt and hero 3 stays as
    // it stands.
    auto before = PartyUtil::heroList();
    current->AutoSet();
    auto after = PartyUtil::heroList();
    for (size_t i = 0; i < _slotPartyList.size() && i < after.size(); ++i)
        if (i >= before.size() || before[i] != after[i]) _slotPartyList[i].OnActivate(after[i]);
    BuildBattlePower();
}

void PagePartyEdit::OnClickReset() {
    // Works on the heroes of the working line-up alone; the stored party stays as it is until the
    // next save, and cancelling drops the reset.
    PartyUtil::ClearHero();
    BuildSlots();
    BuildBattlePower();
}

void PagePartyEdit::OnClickCancel() {
    // The same case as in closeUnchanged: the heroes equal the opening ones, yet a change is
    // reported, so it has to be announced. Any other cancel just closes, and onDeactivate drops
    // the edits.
    if (auto* current = CurrentState();
        current && PartyUtil::heroList() == current->BeforePartyMember && PartyUtil::CheckPartyChanged()) {
        AfterChange();
        return;
    }
    onBack();
}

void PagePartyEdit::AfterChange() {
    // The announcement comes before onBack. Closing leads to onDeactivate, which sets the idle
    // state, and then the state that knows which message its content needs would no longer be the
    // current one.
    if (auto* current = CurrentState()) current->AfterPartyChange();
    onBack();
}

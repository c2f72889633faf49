/*
 * Decides, after a lost boss fight, whether the tip popup opens, which tips it can list and where
 * each one leads. `ShowDefeatTip` consumes the defeat flag and asks `IsDue`, which reads back the
 * two saved values that `HideDefeatTip` writes. `GetTipList` walks the priority table and keeps
 * the tips that pass `IsShowShortcut`, whose answers come from the helpers in the unnamed
 * namespace. Those helpers read the player's records and the static tables and change neither, and
 * a missing player record generally counts as "cannot help". Icon, text and destination are
 * separate lookups by tip, so a new tip has to be added to each of them.
 */
#include "features/stage/logic/DefeatTipManager.h"

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/contents/dungeons/data/FlyIslandDataSet.h"
#include "features/contents/dungeons/data/WastelandDataSet.h"
#include "features/corvane/data/CorvaneComponentDataSet.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/corvane/data/EngineDataSet.h"
#include "features/corvane/data/FacilityDataSet.h"
#include "features/corvane/data/LaboratoryDataSet.h"
#include "features/corvane/data/ShipTables.h"
#include "features/corvane/screens/hub/UICorvane.h"
#include "features/corvane/screens/research/SlotCorvaneFacilityResearch.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/data/PlayerStageInfo.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CSave;
using foundation::DateTime;
using foundation::ResultItemTarget;
using foundation::ResultItemUtil;
using foundation::TimeControl;
using T = DefeatTipManager::TipType;

namespace {
bool unlocked(ContentsType c) { return ContentsDataSet::IsContentsUnlock(c); }

/// The wasteland's period has ended, so a new best run can be fought.
bool wastelandPeriodOver() {
    auto period = WastelandDataSet::GetPlayerWasteland();
    // Without a wasteland record the answer is false, and the exact moment of `refresh_at` still
    // belongs to the running period.
    return period && foundation::TimeControl::getCurrentServerTime() > period->refresh_at;
}

// A bean of grade 0 only holds souls; the familiar itself is not the player's yet.
bool ownsFamiliar() {
    for (auto& familiar : FamiliarDataSet::getFamiliarList())
        if (familiar && familiar->grade != 0) return true;
    return false;
}

// The heroes of the basic party, with the empty slots (id 0) left out. Without a party the list is
// empty, so the checks that loop over it answer false.
std::vector<int> partyHeroes() {
    std::vector<int> ids;
    if (auto party = PartyDataSet::GetParty(PartyType::Basic))
        for (int id : party->heroIdList())
            if (id != 0) ids.push_back(id);
    return ids;
}

// Looks at the whole hero list, not just the party as `heroCanLevelUp` does. The row of the hero's
// current grade holds the souls needed for the next one, so a hero at the top grade is passed over
// before that row is read.
bool heroCanPromote() {
    for (auto& hero : HeroDataSet::getHeroList()) {
        if (!hero || hero->grade >= HeroDataSet::maxGrade()) continue;
        auto row = HeroDataSet::getHeroGradeModel(hero->grade);
        if (row && hero->soul >= row->soul_next) return true;
    }
    return false;
}

// True as soon as one party hero's next level is affordable. Each hero is priced alone against the
// full magicite, so this does not mean that the whole party could level up.
bool heroCanLevelUp() {
    auto res = PlayerDataSet::playerResource();
    if (!res) return false;
    for (int id : partyHeroes()) {
        auto hero = HeroDataSet::getHero(id);
        if (!hero) continue;
        if (res->magicite >= HeroDataSet::GetDiffLevelUpCost(hero->GetHeroLevel(PartyType::None), 1)) return true;
    }
    return false;
}

bool captainCanPromote() {
    auto captain = PlayerDataSet::GetPlayerCaptain();
    auto rows = CaptainDataSet::GetPromoteBattleModelList();
    // Relies on the last row having the highest id: with a last id of 10, a captain who has
    // cleared 9 still has a battle ahead, and one who has cleared 10 has none. The empty check
    // must stay before `back()`.
    return captain && !rows.empty() && rows.back() && captain->clear_promote_battle < rows.back()->id;
}

/// Whether a party hero has (or, with `lacking`, lacks) a weapon, armor or accessory on; no record counts both ways.
bool partyHeroGear(bool lacking) {
    for (int id : partyHeroes()) {
        auto worn = EquipmentDataSet::GetHeroCurrentEquipment(id);
        if (worn.empty()) return true;
        for (auto part : {EquipPart::Weapon, EquipPart::Armor, EquipPart::Accessory}) {
            bool on = static_cast<bool>(worn.get(part, nullptr));
            // One comparison serves both questions. With `lacking` true, an empty slot (`on`
            // false) differs and matches; with `lacking` false, a filled slot does. A hero with a
            // weapon but no armor therefore satisfies both.
            if (on != lacking) return true;
        }
    }
    return false;
}

// Zero when the resource record is absent, so a step with a cost above zero then counts as too
// expensive.
int64_t essence() {
    auto res = PlayerDataSet::playerResource();
    return res ? res->essence : 0;
}

/// A research the player has begun, not at its end, whose next step the essence pays for, while the room is free.
/// Researches never begun are not counted: some wait for a higher room.
template <class DataSet, class Begun>
bool researchAffordable(FacilityType room, bool leveling, Begun begun) {
    if (!FacilityDataSet::IsFacilityUnlock(room) || !CorvaneDataSet::playerCorvane() || leveling) return false;
    for (auto& model : DataSet::getModelList()) {
        // `begun` is asked first because the level alone is not used to tell a research that was
        // never started from one that was.
        if (!begun(model->id)) continue;
        int level = DataSet::levelOf(model->id);
        auto row = DataSet::getLevelModel(model->id, level);
        // The row of the current level carries the price of the next step. At `max_level` there is
        // no next step, whatever the row says.
        if (!row || level >= model->max_level) continue;
        if (essence() >= row->cost) return true;
    }
    return false;
}

// A missing corvane record makes the leveling argument false here, but `researchAffordable` checks
// the record itself and still answers false.
bool laboratoryCanResearch() {
    auto corvane = CorvaneDataSet::playerCorvane();
    return researchAffordable<LaboratoryDataSet>(
        FacilityType::Laboratory, corvane && corvane->IsLaboratoryLeveling(),
        [](int id) { return LaboratoryDataSet::getPlayerLaboratory(id) != nullptr; });
}

// Same rule as the laboratory, with the training room's own leveling state and records.
bool trainingCanResearch() {
    auto corvane = CorvaneDataSet::playerCorvane();
    return researchAffordable<TrainingDataSet>(
        FacilityType::TrainingRoom, corvane && corvane->IsTrainingLeveling(),
        [](int id) { return TrainingDataSet::getPlayerTraining(id) != nullptr; });
}

bool facilityCanLevelUp() {
    if (!unlocked(ContentsType::CorvaneTab)) return false;
    for (auto& model : FacilityDataSet::GetFacilityModelList()) {
        auto type = model->facility_type;
        if (!FacilityDataSet::IsFacilityUnlock(type)) continue;
        auto levels = FacilityDataSet::GetFacilityLevelModelList(type);
        auto owned = FacilityDataSet::GetFacility(type);
        // An unlocked facility without a record counts as level 0, so its first step can be
        // offered too.
        int level = owned ? owned->level : 0;
        // The last row is taken as the top level: if it is level 5, a facility at 5 is skipped,
        // while one at 4 has its cost compared with the essence. Testing `empty()` first keeps
        // `back()` valid.
        if (levels.empty() || level >= levels.back()->level) continue;
        auto row = FacilityDataSet::GetFacilityLevelModel(type, level);
        if (row && essence() >= row->level_up_cost) return true;
    }
    return false;
}

// The price is paid in metal, which is read from the stage info and not from the player resource
// that the essence and magicite checks use.
bool engineCanUpgrade() {
    auto engine = EngineDataSet::playerEngine();
    auto info = PlayerDataSet::getPlayerStageInfo();
    return engine && info && info->getMetal() >= EngineDataSet::GetUpGradePrice(*engine);
}

bool componentBoxWaits() {
    auto component = CorvaneComponentDataSet::GetPlayerComponent();
    return unlocked(ContentsType::ComponentTab) && component && component->box > 0;
}

// A buff counts when it is not running and its `adv_count` is still below the limit in its base
// row. Running buffs are skipped, and so is a buff without a base row.
bool buffCanRenew() {
    for (auto& buff : PlayerDataSet::GetPlayerBuffList()) {
        if (!buff || buff->IsBuffActive()) continue;
        auto base = PlayerDataSet::GetPlayerBuffBaseModel(buff->buff_id);
        if (base && buff->adv_count < base->adv_count) return true;
    }
    return false;
}

}  // namespace

// The map iterates by ascending key, so group 1 is tried first, and within a group the written
// order decides. Every tip type stands here exactly once; one left out could appear in neither
// list.
const std::map<int, std::vector<T>> DefeatTipManager::_priorityDic = {
    {1, {T::Return, T::Component, T::Alchemy, T::HeroPromote, T::HeroLevelUp, T::PartyEdit}},
    {2, {T::CorvaneParts, T::Familiar, T::CaptainPromoteBattle, T::Gacha, T::Crest}},
    {3, {T::CaptainEquip, T::PlayerBuff, T::FlyIsland, T::Laboratory, T::Training, T::Facility}},
    {4, {T::Wasteland, T::Enchant}},
};

bool DefeatTipManager::IsDue() {
    auto stored = CSave::GetString(CSAVE_DATE, "");
    // The date matters only while the hide choice is true. With no date, or with the choice false,
    // the tips are due at once.
    if (stored.empty() || !CSave::GetBool(CSAVE_SHOW, false)) return true;
    auto at = TimeControl::ParseLocalDateText(stored);
    if (!at) return true;
    // A span of 24 hours counted from the saved date, not a change of calendar day: 82,800 seconds
    // later the tips are still hidden, at 86,400 they are due. The device clock is used for both
    // writing and comparing.
    return (TimeControl::deviceNow() - *at).totalSeconds >= 24 * 3600;
}

void DefeatTipManager::ShowDefeatTip() {
    using foundation::LoadingManager;
    using foundation::LoadingType;
    if (isBossDefeat) {
        // Cleared before the due check, so a defeat that falls in the hidden period is used up and
        // cannot open the popup later.
        isBossDefeat = false;
        if (IsDue()) {
            // The popup's opening takes the cover away at its end.
            UIManager::show(UI::Type::DefeatTip);
            return;
        }
    }
    // Reached when no defeat waits or the tips are not due. No popup opens on this path to take
    // the cover away, so it has to end here.
    LoadingManager::endLoading(LoadingType::Transparent);
}

// Both values are written on every close. When the player does not ask for hiding, the new date is
// stored too, but `IsDue` ignores it because the choice is false.
void DefeatTipManager::HideDefeatTip(bool notShowToday) {
    CSave::SetString(CSAVE_DATE, TimeControl::LocalDateText(TimeControl::deviceNow()));
    CSave::SetBool(CSAVE_SHOW, notShowToday);
}

std::vector<T> DefeatTipManager::GetTipList() {
    std::vector<T> tips;
    for (auto& [group, list] : _priorityDic)
        for (auto tip : list) {
            if (!IsShowShortcut(tip)) continue;
            tips.push_back(tip);
            // Returning here leaves both loops at once, so later tips are not even tested. If
            // Return, Component, HeroPromote and PartyEdit qualify, the list is full within group
            // 1. With fewer matches the list is simply shorter, possibly empty.
            if (static_cast<int>(tips.size()) >= TIP_COUNT) return tips;
        }
    return tips;
}

// Draws a group first and then a tip inside it, without asking `IsShowShortcut`. With even draws,
// a tip in a small group comes up more often: Wasteland has 1/4 × 1/2 = 1/8 per draw, Return only
// 1/4 × 1/6 = 1/24.
std::vector<T> DefeatTipManager::GetTipRandomList() {
    std::vector<T> tips;
    auto& groups = _priorityDic;
    auto& random = engine::Random::current();
    for (int draw = 0; draw < TIP_COUNT; ++draw) {
        auto it = groups.begin();
        // Both draws are used as positions, which relies on `range` leaving out its upper bound.
        std::advance(it, random.range(0, static_cast<int>(groups.size())));
        auto& list = it->second;
        auto tip = list[static_cast<size_t>(random.range(0, static_cast<int>(list.size())))];
        // A repeated tip is dropped and not drawn again, so the result holds between one and four
        // tips.
        if (std::find(tips.begin(), tips.end(), tip) == tips.end()) tips.push_back(tip);
    }
    return tips;
}

// Whether the tip can help right now. In most cases the unlock test stands first, so the player's
// records are not examined for locked content.
bool DefeatTipManager::IsShowShortcut(TipType tip) {
    switch (tip) {
        case T::Return:
            return unlocked(ContentsType::Return);
        case T::Alchemy:
            // Alchemy asks for a party hero with a missing piece, Crest below for one with a piece
            // on. A half-equipped party can bring up both.
            return unlocked(ContentsType::FlyIsland) && partyHeroGear(true);
        case T::HeroPromote:
            return unlocked(ContentsType::TarrantsTab) && heroCanPromote();
        case T::HeroLevelUp:
            return unlocked(ContentsType::TarrantsTab) && heroCanLevelUp();
        case T::PartyEdit: {
            auto party = PartyDataSet::GetParty(PartyType::Basic);
            return party && party->IsEmptyHero();
        }
        case T::CaptainEquip:
            // This tip stays in the priority table but is never picked by `GetTipList`.
            return false;
        case T::CorvaneParts:
            return unlocked(ContentsType::Wasteland) && WastelandDataSet::CanUpgradeAnyParts();
        case T::Familiar:
            return unlocked(ContentsType::Raid) && ownsFamiliar();
        case T::CaptainPromoteBattle:
            return unlocked(ContentsType::CaptainPromoteBattle) && captainCanPromote();
        case T::Gacha:
            return unlocked(ContentsType::Gacha);
        case T::Crest:
            return unlocked(ContentsType::FlyIsland) && partyHeroGear(false);
        case T::PlayerBuff:
            return buffCanRenew();
        case T::FlyIsland: {
            auto fly = FlyIslandDataSet::playerFlyIsland();
            return unlocked(ContentsType::FlyIsland) && fly && fly->ticket_count > 0;
        }
        case T::Laboratory:
            return laboratoryCanResearch();
        case T::Training:
            return trainingCanResearch();
        case T::Facility:
            return facilityCanLevelUp();
        case T::Enchant:
            return engineCanUpgrade();
        case T::Component:
            return componentBoxWaits();
        case T::Wasteland:
            return unlocked(ContentsType::Wasteland) && wastelandPeriodOver();
    }
    return false;
}

// Whether the tip has a destination, a separate question from `IsShowShortcut`: Crest, Facility
// and Enchant can be listed and still be refused here. The four tips named are exactly those that
// `ShowShortcutUI` would send to `NONE`, so the two must change together.
bool DefeatTipManager::CanShowShortcut(TipType tip) {
    return tip != T::CaptainEquip && tip != T::Crest && tip != T::Facility && tip != T::Enchant;
}

void DefeatTipManager::ShowShortcutUI(TipType tip) {
    static const std::map<T, UI::Type> shortcuts = {
        {T::Return, UI::Type::Home},
        {T::Alchemy, UI::Type::Alchemy},
        {T::HeroPromote, UI::Type::HeroListPage},
        {T::HeroLevelUp, UI::Type::HeroListPage},
        {T::PartyEdit, UI::Type::PartyEdit},
        {T::CorvaneParts, UI::Type::CorvaneParts},
        {T::Familiar, UI::Type::FamiliarList},
        {T::CaptainPromoteBattle, UI::Type::Worldmap},
        {T::Gacha, UI::Type::Gacha},
        {T::PlayerBuff, UI::Type::PlayerBuff},
        {T::FlyIsland, UI::Type::Worldmap},
        {T::Wasteland, UI::Type::Worldmap},
    };
    // These two need the room as a parameter, which the table cannot carry. The room's page is
    // shown first and its research popup second, both for the same room.
    if (tip == T::Laboratory || tip == T::Training) {
        auto room = tip == T::Laboratory ? FacilityType::Laboratory : FacilityType::TrainingRoom;
        UIManager::show(UI::Type::CorvaneFacility, UICorvaneFacility::MakeParam(room));
        UIManager::show(UI::Type::FacilityResearch, PopupFacilityResearch::MakeParam(room));
        return;
    }
    if (tip == T::Component) {
        UIManager::show(UI::Type::CorvaneComponent);
        return;
    }
    auto it = shortcuts.find(tip);
    // A tip without an entry falls back to `NONE`, so the lookup never dereferences the end
    // iterator.
    UIManager::ShortCut(it == shortcuts.end() ? UI::Type::NONE : it->second);
}

// The pictures come from reward items, content icons or, for Familiar and PlayerBuff, a source of
// their own. Tips that spend the same currency share one picture, as the three essence tips do. A
// value outside the cases gives an empty key.
foundation::SpriteKey DefeatTipManager::GetIcon(TipType tip) {
    auto reward = [](ResultItemTarget t, int id = 0) { return ResultItemUtil::getResultItemSprite(t, id); };
    auto content = [](ContentsType c) { return ContentsDataSet::GetContentsIcon(c); };
    switch (tip) {
        case T::Return:
        case T::HeroLevelUp:
            return reward(ResultItemTarget::Magicite);
        case T::Alchemy:
            return content(ContentsType::Alchemy);
        case T::HeroPromote:
            return reward(ResultItemTarget::PickSoulCondition, 4);
        case T::PartyEdit:
            return content(ContentsType::HeroDoza);
        case T::CaptainEquip:
            return reward(ResultItemTarget::CaptainEquipment, 11001);
        case T::CorvaneParts:
            return reward(ResultItemTarget::Core);
        case T::Familiar:
            return FamiliarDataSet::getFamiliarCutIcon(5, 1);
        case T::CaptainPromoteBattle:
            return content(ContentsType::CaptainPromoteBattle);
        case T::Gacha:
            return reward(ResultItemTarget::GachaTicket);
        case T::Crest:
            return reward(ResultItemTarget::EquipmentOrb);
        case T::PlayerBuff:
            return {AtlasName::MAIN_BUFF, "image_mainbuff_2"};
        case T::FlyIsland:
            return content(ContentsType::FlyIsland);
        case T::Laboratory:
        case T::Training:
        case T::Facility:
            return reward(ResultItemTarget::Essence);
        case T::Wasteland:
            return content(ContentsType::Wasteland);
        case T::Enchant:
            return reward(ResultItemTarget::Mana);
        case T::Component:
            return reward(ResultItemTarget::ComponentBox);
    }
    return {};
}

std::string DefeatTipManager::GetDesc(TipType tip) {
    // The text key is built from the enum's number: Gacha is 9 and reads
    // `STAGE.DEFEAT_TIP_DESC_9`. Renumbering the enum would therefore shift the texts.
    return foundation::Locale::get("STAGE.DEFEAT_TIP_DESC_" + std::to_string(static_cast<int>(tip)));
}

}  // namespace features

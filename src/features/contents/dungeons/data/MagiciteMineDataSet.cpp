/*
 * Parses the mine's tables and the player's mine out of JSON replies, keeps them in static
 * members, and answers questions about tickets, rewards and the units of a fight. InitModel begins
 * with reset, which drops the player's state too, so SetPlayerMagiciteMine has to come after it.
 * The ticket checks of PlayerMagiciteMine read their limits back from the data set's tables, and a
 * stage row builds its own combat units.
 */
#include "features/contents/dungeons/data/MagiciteMineDataSet.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "features/battle/battle/records/BossRecord.h"
#include "features/contents/dungeons/DungeonsUtil.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"

namespace features {

using engine::Json;
using foundation::Bean;
using foundation::StatType;
using foundation::TimeControl;

namespace {

/// A big number that the table sends as text (or as a plain number); 0 when absent or unreadable.
BBNumber stageBigOf(const Json& json, const char* key) {
    // A value that is not an object is treated like a missing key, so indexing happens on objects
    // only.
    Json v = json.isObject() ? json[key] : Json();
    if (!DungeonsUtil::Present(v)) return BBNumber::Zero;
    try {
        return foundation::Bean::GetJsonBigNumber(v);
    } catch (const std::exception&) {
        foundation::Log::w(fmt::format("[MagiciteMineStageModel] {} is not a number: {}", key, v.asText()));
        return BBNumber::Zero;
    }
}

/// An integer that may come as text; 0 when absent or unreadable.
int intOf(const Json& json, const char* key) {
    Json v = json.isObject() ? json[key] : Json();
    if (!DungeonsUtil::Present(v)) return 0;
    auto text = v.asText();
    int out = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be a number: "12" gives 12, while "12a", "12.5" and a value too large
    // for an int give 0.
    return ec == std::errc() && ptr == text.data() + text.size() ? out : 0;
}

// The cat and the crystals take level, defence and health from the same stage row; only cell, role
// and looks differ between them.
UnitInfoRef mineUnit(const MagiciteMineStageModel& row, int cell, foundation::Role role, bool cat) {
    BossLook look;
    look.type = CombatUnitType::magicite_crystal;
    look.cell = cell;
    look.name = "mine_crystal_unit";
    look.role = role;
    look.attribute = foundation::Attribute::Normal;
    look.level = row.level;
    look.atkCooltime = 0;  // crystals never strike
    look.prefabKey = cat ? "unit_prefab/hero/minercat.prefab" : "unit_prefab/hero/magicitecrystal.prefab";
    // The package finds a figure's skeleton by its name, so the skeleton key is the name, not the template path.
    look.skeletonKey = cat ? "minercat" : "magicitecrystal";
    // A crystal only stands and takes blows: four stats, and no developer switch.
    auto info = look.Make();
    // Taken by reference, so the stats land in the unit that is returned.
    auto& s = info->m_baseStat;
    s[StatType::Def] = row.base_def;
    s[StatType::MaxHp] = row.base_hp;
    s[StatType::Threat] = BBNumber::One;
    s[StatType::CritRes] = BBNumber::Zero;
    return info;
}

}  // namespace

// enter_day is not among the BEAN_FIELDS, so the base parse leaves it alone and it is read here; a
// missing text is parsed as an empty one.
void MagiciteMineConstModel::setdata(const Json& json) {
    Bean::setdata(json);
    enter_day = FlyIslandModel::parseDays(GetJsonText(json, "enter_day").value_or(""));
}

// The two big numbers stay out of BEAN_FIELDS and go through stageBigOf, which turns a bad value
// into 0 instead of letting the exception end the parse.
void MagiciteMineStageModel::setdata(const Json& json) {
    Bean::setdata(json);
    base_hp = stageBigOf(json, "base_hp");
    base_def = stageBigOf(json, "base_def");
}

// Seven units, one for each cell from 0 to 6; the cat in cell 0 shares the melee role with cells 1
// to 3.
std::vector<UnitInfoRef> MagiciteMineStageModel::MakeMineUnitInfoList() const {
    using foundation::Role;
    std::vector<UnitInfoRef> out;
    out.push_back(mineUnit(*this, 0, Role::MeleeDealer, true));
    for (int cell = 1; cell <= 3; ++cell) out.push_back(mineUnit(*this, cell, Role::MeleeDealer, false));
    for (int cell = 4; cell <= 6; ++cell) out.push_back(mineUnit(*this, cell, Role::RangeDealer, false));
    return out;
}

void PlayerMagiciteMine::setdata(const Json& json) {
    Bean::setdata(json);
    // Read apart from BEAN_FIELDS so that a number sent as text is accepted as well.
    battle_id = intOf(json, "battle_id");
    battle_stage = intOf(json, "battle_stage");
}

// Uses >= because a refill can carry the tickets past the cap.
bool PlayerMagiciteMine::IsMaxTicket() const { return ticket >= MagiciteMineDataSet::GetConstModel()->max_ticket; }

void PlayerMagiciteMine::UpdateTicket() {
    // Until the refill time passes this is a no-op, so the checks below can call it freely.
    if (!TimeControl::nowIsAfter(ticket_update_at)) return;
    buy_ticket_count = 0;
    buy_ticket_adv_count = 0;
    // Moving the time to the next game day makes a second call on the same day do nothing. Several
    // missed days still bring a single refill.
    ticket_update_at = TimeControl::getServerNextDayStartByGame();
    // With a cap of 3, a player holding 2 goes to 4, while one holding 3 gets nothing.
    if (!IsMaxTicket()) ticket += 2;
}

// The refill runs first because it may set the count back to 0. The count of purchases made is
// also the zero-based key of the next price, so buying ends where the price rows do.
bool PlayerMagiciteMine::CanBuyTicket() {
    UpdateTicket();
    return MagiciteMineDataSet::GetBuyTicketModel(buy_ticket_count) != nullptr;
}

// Refreshes first for the same reason, which is why a question like this one can change the
// player's state.
bool PlayerMagiciteMine::CanBuyTicketAdv() {
    UpdateTicket();
    return buy_ticket_adv_count < MagiciteMineDataSet::GetConstModel()->buy_ticket_adv_count;
}

void MagiciteMineDataSet::reset() {
    // An empty bean instead of null, because IsMaxTicket, CanBuyTicketAdv and IsBonusDay use the
    // constants without a null check.
    _const = engine::makeRef<MagiciteMineConstModel>();
    _stageDic.clear();
    _stageList.clear();
    _buyTicketDic.clear();
    MaxBuyTicketCount = 0;
    ClearPlayerSessionData();
}

void MagiciteMineDataSet::ClearPlayerSessionData() {
    // The player's mine is null from here until the next SetPlayerMagiciteMine, so callers have to
    // check for it.
    _playerMagiciteMine = {};
    BattleRewardList.clear();
}

void MagiciteMineDataSet::InitModel(const Json& json) {
    reset();
    auto set = json["magicite_mine_model_set"];
    if (DungeonsUtil::Present(set["const"])) _const = Bean::makeBean<MagiciteMineConstModel>(set["const"]);
    if (DungeonsUtil::Present(set["stage"]))
        for (auto& row : Bean::makeBeanList<MagiciteMineStageModel>(set["stage"])) {
            // A repeated stage number adds no second list entry, and the list keeps the order of
            // the table.
            if (!_stageDic.contains(row->stage)) _stageList.push_back(row);
            _stageDic.set(row->stage, row);
        }
    if (DungeonsUtil::Present(set["buy_ticket"]))
        for (auto& row : Bean::makeBeanList<MagiciteMineBuyTicketModel>(set["buy_ticket"])) {
            _buyTicketDic.set(row->buy_count, row);
            // Keys start at 0, so the number of purchases is the highest key plus one: rows 0 to 4
            // give 5.
            MaxBuyTicketCount = std::max(MaxBuyTicketCount, row->buy_count + 1);
        }
}

std::vector<engine::Ref<MagiciteMineBuyTicketModel>> MagiciteMineDataSet::GetBuyTicketModelList() {
    std::vector<engine::Ref<MagiciteMineBuyTicketModel>> out;
    for (auto& [count, row] : _buyTicketDic) out.push_back(row);
    return out;
}

void MagiciteMineDataSet::SetPlayerMagiciteMine(const Json& json) {
    if (!DungeonsUtil::Present(json)) return;
    // A new bean replaces the old one as a whole; fields absent from the reply do not carry over
    // from the previous state.
    _playerMagiciteMine = Bean::makeBean<PlayerMagiciteMine>(json);
}

// The formula is fed the sum of reward_standard and level, so 100 and 20 ask for the reward at
// 120. GetBaseReturnMagicite uses the same sum, and the two must stay in step.
BBNumber MagiciteMineDataSet::GetMaxRewardMagicite(int stage) {
    auto row = GetStageModel(stage);
    if (!row) return BBNumber::Zero;
    return PlayerDataSet::GetReturnMagiciteForMine(row->reward_standard + row->level, 0, false, false, false);
}

BBNumber MagiciteMineDataSet::GetBaseReturnMagicite(int stage) {
    auto row = GetStageModel(stage);
    if (!row) return BBNumber::Zero;
    return PlayerDataSet::GetBaseReturnMagiciteForMine(row->reward_standard + row->level);
}

bool MagiciteMineDataSet::IsBonusDay() { return HoldsGameToday(_const->enter_day); }

}  // namespace features

/*
 * Turns the guild war's JSON into beans held in static dictionaries and answers the pass questions
 * from them. InitModel fills the tables, and the SetPlayer calls store what belongs to the
 * signed-in player. Storing the war or the pass replaces the whole record and publishes
 * GVGPassUpdated, while floor and shop records are merged by id without a message. The pass checks
 * join the pass row, the level rows and the player's accumulated tokens, so they answer no until
 * both tables and player are loaded.
 */
#include "features/social/guild/data/GVGDataSet.h"

#include "features/stage/data/StageTables.h"
#include "foundation/core/JsonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::Bean;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemTarget;
using foundation::ZUtil;

namespace {

// Goes through text, so the BBNumber is built from the written digits. A missing or empty value
// gives zero.
BBNumber bigOf(const Json& json, const char* key) {
    auto text = Bean::GetJsonText(json, key);
    return text && !text->empty() ? BBNumber(*text) : BBNumber::Zero;
}

ResultItemTarget targetOf(const Json& json, const char* key) {
    return foundation::looseEnum<ResultItemTarget>(json, key, ResultItemTarget::None);
}

// Indexes one section of the set by the key keyOf reads from each row. A section that is no array
// gives an empty table, and a repeated key is reported through engine::fail before the later row
// could replace the earlier.
template <class T, class KeyOf>
engine::Dict<int, Ref<T>> tableOf(const Json& set, const char* name, KeyOf keyOf) {
    engine::Dict<int, Ref<T>> dict;
    Json rows = set[name];
    if (!rows.isArray()) return dict;
    for (auto& row : Bean::makeBeanList<T>(rows)) {
        if (dict.contains(keyOf(*row))) engine::fail(std::string("the guild war's ") + name + " lists a key twice");
        dict.set(keyOf(*row), row);
    }
    return dict;
}

}  // namespace

// The attribute and the two big numbers are outside BEAN_FIELDS, so the base call does not fill
// them and they are read by hand.
void GVGFloorModel::setdata(const Json& json) {
    Bean::setdata(json);
    attribute = foundation::looseEnum<foundation::Attribute>(json, "attribute", foundation::Attribute::Normal);
    base_atk = bigOf(json, "base_atk");
    base_life = bigOf(json, "base_life");
}

Ref<MonsterResourceModel> GVGFloorModel::GetResourceModel() const {
    return StageDataSet::GetMonsterResourceModel(monster_id);
}

// Empty when the monster has no resource row, so callers need no null check of their own.
std::string GVGFloorModel::getBossName() const {
    auto row = GetResourceModel();
    return row ? foundation::Locale::get(row->monster_name) : std::string();
}

void GVGShopModel::setdata(const Json& json) {
    Bean::setdata(json);
    reward_type = targetOf(json, "reward_type");
}

void PassGVGLevelModel::setdata(const Json& json) {
    Bean::setdata(json);
    base_reward_type = targetOf(json, "base_reward_type");
    gold_reward_type = targetOf(json, "gold_reward_type");
}

// The current values serve as defaults: a record without these keys leaves the battle fields as
// they were, which is 0 on a new bean.
void PlayerGVG::setdata(const Json& json) {
    Bean::setdata(json);
    battle_id = GetJsonInt(json, "battle_id", battle_id);
    battle_floor = GetJsonInt(json, "battle_floor", battle_floor);
}

void PlayerGVG::UpdateTicket() {
    auto c = GVGDataSet::GetConstModel();
    if (!c || ticket >= c->max_ticket) return;
    ++ticket;
    // Moves on by one tick instead of jumping to the present, so time already run towards the next
    // ticket is kept. With a tick of 600, a stamp of 1000 becomes 1600. At the cap the early
    // return leaves the stamp alone.
    last_ticket_at += c->ticket_tick;
}

void PlayerGVGFloor::setdata(const Json& json) {
    Bean::setdata(json);
    damage = bigOf(json, "damage");
}

// Each track stores its highest claimed level, so a reached level above that number is still
// waiting. With level 3 reached and base_level 2 the answer is yes; the gold track counts only
// once bought.
bool PlayerGVGPass::CanGetReward() const {
    for (auto& row : GVGDataSet::GetPassGVGLevelModelList()) {
        if (!GVGDataSet::PassLevelReached(row->level)) continue;
        if (base_level < row->level) return true;
        if (is_gold && gold_level < row->level) return true;
    }
    return false;
}

void GVGDataSet::InitModel(const Json& json) {
    Json set = json.isObject() ? json["gvg_model_set"] : Json();
    // Without a usable set the tables already loaded stay in place.
    if (!set.isObject()) {
        foundation::Log::w("[GVGDataSet] the guild war's tables have no gvg_model_set");
        return;
    }
    _constModel = set["const"].isObject() ? Bean::makeBean<GVGConstModel>(set["const"]) : nullptr;
    _floorModelDic = tableOf<GVGFloorModel>(set, "floor", [](auto& r) { return r.floor; });
    _shopModelDic = tableOf<GVGShopModel>(set, "shop", [](auto& r) { return r.shop_id; });
    _passModelDic = tableOf<PassGVGModel>(set, "pass", [](auto& r) { return r.id; });
    _passLevelModelDic = tableOf<PassGVGLevelModel>(set, "pass_level", [](auto& r) { return r.level; });
    auto floors = _floorModelDic.values();
    // Read from the last entry of the floor table; an empty table gives 0.
    _maxFloor = floors.empty() ? 0 : floors.back()->floor;
}

bool GVGDataSet::PassLevelReached(int level) {
    auto pass = GetPassGVGModel();
    // A pass row without tokens per level reaches no level.
    if (!pass || !_playerGVG || pass->level_score <= 0) return false;
    // Widened to 64 bits before multiplying, so a high level cannot overflow. At 100 tokens per
    // level, level 3 needs 300, and 299 do not reach it.
    return static_cast<int64_t>(_playerGVG->accumulate_token) >= static_cast<int64_t>(level) * pass->level_score;
}

int GVGDataSet::PassLevel() {
    auto pass = GetPassGVGModel();
    if (!pass || !_playerGVG || pass->level_score <= 0) return 0;
    // Whole levels count: 250 tokens at 100 per level give 2. The check above keeps the divisor
    // positive.
    return _playerGVG->accumulate_token / pass->level_score;
}

void GVGDataSet::SetPlayerGVG(const Json& json) {
    if (!json.isObject()) return;
    // The class name is written in full because the getter of the same name hides it inside
    // GVGDataSet.
    _playerGVG = Bean::makeBean<::features::PlayerGVG>(json);
    MM::pub(MMKey::GVGPassUpdated);
}

void GVGDataSet::SetPlayerGVGPass(const Json& json) {
    if (!json.isObject()) return;
    _playerGVGPass = Bean::makeBean<::features::PlayerGVGPass>(json);
    // Shares the war's message, since claimable rewards depend on both the tokens and the pass.
    MM::pub(MMKey::GVGPassUpdated);
}

void GVGDataSet::SetPlayerFloor(const Ref<PlayerGVGFloor>& record) {
    if (record) _playerFloorDic.set(record->floor, record);
}

// Takes a list or a single record. Floors absent from the JSON keep their stored record, and any
// other JSON shape changes nothing.
void GVGDataSet::SetPlayerFloor(const Json& json) {
    if (json.isArray())
        for (auto& row : Bean::makeBeanList<PlayerGVGFloor>(json)) SetPlayerFloor(row);
    else if (json.isObject())
        SetPlayerFloor(Bean::makeBean<PlayerGVGFloor>(json));
}

void GVGDataSet::SetPlayerShop(const Ref<PlayerGVGShop>& record) {
    if (record) _playerShopDic.set(record->shop_id, record);
}

void GVGDataSet::SetPlayerShop(const Json& json) {
    if (json.isArray())
        for (auto& row : Bean::makeBeanList<PlayerGVGShop>(json)) SetPlayerShop(row);
    else if (json.isObject())
        SetPlayerShop(Bean::makeBean<PlayerGVGShop>(json));
}

void GVGDataSet::clear() {
    _constModel = nullptr;
    _floorModelDic = {};
    _shopModelDic = {};
    _passModelDic = {};
    _passLevelModelDic = {};
    _maxFloor = 0;
    ClearPlayerSessionData();
}

// With the player's war gone, PassLevel gives 0 and PassLevelReached answers no, though the tables
// are still loaded.
void GVGDataSet::ClearPlayerSessionData() {
    _playerGVG = nullptr;
    _playerGVGPass = nullptr;
    _playerFloorDic = {};
    _playerShopDic = {};
    _battleRewardList.clear();
}

}  // namespace features

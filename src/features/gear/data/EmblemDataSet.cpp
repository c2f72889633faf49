/*
 * Loads the emblem tables, keeps the player's emblems by hero and derives stats and roll costs
 * from both. A hero's element selects the emblem row, the reinforce level selects the main stat
 * values, and the current preset selects four crests. Crests look up their table row while the
 * player's JSON is parsed, so InitModel must run before SetPlayerEmblem; a table load therefore
 * forgets the emblems held so far.
 */
#include "features/gear/data/EmblemDataSet.h"

#include <fmt/format.h>
#include "features/gear/data/GearJson.h"

#include "features/heroes/data/HeroDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::ResultItem;
using foundation::ZUtil;

namespace {
// Only a missing key returns the fallback directly; a key that is present, even with a null value,
// goes through stringToEnum with the same fallback.
template <class E>
E enumAt(const Json& json, const char* key, E fallback) {
    if (!json.contains(key)) return fallback;
    return ZUtil::stringToEnum(json[key].asNullableText(), fallback);
}
}  // namespace

int EmblemConstModel::GetCrestCost(int lockCount) const {
    switch (lockCount) {
        case 0:
            return crest_cost_lock_0;
        case 1:
            return crest_cost_lock_1;
        case 2:
            return crest_cost_lock_2;
        case 3:
            return crest_cost_lock_3;
        default:
            return 0;
    }
}

// The base call fills only sub_stat_value, the one listed bean field. The enum fields arrive as
// text and are converted by hand.
void EmblemModel::setdata(const Json& json) {
    Bean::setdata(json);
    attribute = enumAt(json, "attribute", Attribute::NONE);
    mainStat1 = enumAt(json, "main_stat_1", StatType::None);
    mainStat2 = enumAt(json, "main_stat_2", StatType::None);
    subStat = enumAt(json, "sub_stat", StatType::None);
    // Turns a target name into its number. A missing key and a name that parses to None both
    // become -1, the same value the fields start with, so users can test for a negative number.
    auto target = [&](const char* key) {
        auto t = json.contains(key) ? ResultItem::parseTarget(json[key].asNullableText()) : ResultItem::Target::None;
        return t == ResultItem::Target::None ? -1 : static_cast<int>(t);
    };
    reinforceMainMaterial = target("reinforce_main_material");
    reinforceSubMaterial = target("reinforce_sub_material");
}

// The row is looked up once, here, and kept by the crest. Id 0 is an empty slot. For that, and for
// an id the table lacks, the model stays null, and the crest reports StatType::None and value 0.
PlayerEmblemCrest::PlayerEmblemCrest(int id, bool lock) : CrestProbId(id), IsLock(lock) {
    if (id != 0) CrestProbModel = EmblemDataSet::GetCrestProbModel(id);
}

void PlayerEmblem::setdata(const Json& json) {
    Bean::setdata(json);
    // Without this text the list stays as it was.
    if (auto text = GetJsonText(json, "unlock_preset_id")) {
        // Every piece counts, a piece that is no number (the empty text too) as preset 0.
        unlockPresetId.clear();
        size_t start = 0;
        // Splits at single blanks and leaves only after the last piece is stored: "0 2" gives 0
        // and 2, while "1 " gives 1 and then 0 for the empty piece after the blank.
        while (true) {
            size_t end = text->find(' ', start);
            auto piece = text->substr(start, end == std::string::npos ? std::string::npos : end - start);
            int id = 0;
            try {
                size_t used = 0;
                id = std::stoi(piece, &used);
                // std::stoi stops at the first character that is no digit, so "2x" would read as
                // 2; comparing the used length turns it into 0.
                if (used != piece.size()) id = 0;
            } catch (const std::exception&) {
                id = 0;
            }
            unlockPresetId.push_back(id);
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    // Presets count from 0 and crests from 1 in the keys, so the slots run from
    // preset_0_crest_id_1 to preset_2_crest_id_4.
    for (int p = 0; p < 3; ++p)
        for (int c = 0; c < 4; ++c) {
            auto idKey = fmt::format("preset_{}_crest_id_{}", p, c + 1);
            auto lockKey = fmt::format("preset_{}_crest_lock_{}", p, c + 1);
            // A missing id or lock key keeps what the slot holds, which in a new bean is id 0 and
            // unlocked.
            int id = json.contains(idKey) ? GetJsonInt(json, idKey, 0) : crestArr[p][c].CrestProbId;
            bool lock =
                json.contains(lockKey) && !json[lockKey].isNull() ? json[lockKey].asBool() : crestArr[p][c].IsLock;
            // The slot is built anew instead of changing its id, because the constructor is what
            // fetches the matching table row.
            crestArr[p][c] = PlayerEmblemCrest(id, lock);
        }
}

const std::array<PlayerEmblemCrest, 4>& PlayerEmblem::GetCurrentPresetCrest() const {
    // Static, so the reference returned for a preset outside 0 to 2 stays valid after the call.
    static const std::array<PlayerEmblemCrest, 4> empty{};
    return preset_id >= 0 && preset_id < 3 ? crestArr[preset_id] : empty;
}

// Counts the locks of the current preset: two locked crests cost crest_cost_lock_2. A preset out
// of range has no locks and so gives crest_cost_lock_0.
int PlayerEmblem::GetCurrentPresetCrestCost() const {
    int locked = 0;
    for (auto& c : GetCurrentPresetCrest())
        if (c.IsLock) ++locked;
    return EmblemDataSet::GetConst()->GetCrestCost(locked);
}

// The hero's element names the two stats and the reinforce level gives their values. If either row
// is missing the result is empty, not half filled.
Dict<StatType, BBNumber> PlayerEmblem::GetEmblemMainStat() const {
    Dict<StatType, BBNumber> out;
    auto model = EmblemDataSet::GetModelByHeroId(hero_id);
    auto row = EmblemDataSet::GetReinforceModel(reinforce);
    if (!model || !row) return out;
    out.set(model->mainStat1, BBNumber(row->main_stat_value_1));
    out.set(model->mainStat2, BBNumber(row->main_stat_value_2));
    return out;
}

// The value comes from the element's row alone, so reinforcing does not change it.
Dict<StatType, BBNumber> PlayerEmblem::GetEmblemSubStat() const {
    Dict<StatType, BBNumber> out;
    if (auto model = EmblemDataSet::GetModelByHeroId(hero_id)) out.set(model->subStat, BBNumber(model->sub_stat_value));
    return out;
}

Dict<StatType, BBNumber> PlayerEmblem::GetCrestStats() const {
    Dict<StatType, BBNumber> out;
    // Several crests can carry the same stat, so they go through addStat. Empty slots are left
    // out.
    for (auto& c : GetCurrentPresetCrest())
        if (c.statType() != StatType::None) addStat(out, c.statType(), BBNumber(c.StatValue()));
    return out;
}

bool PlayerEmblem::IsUnlockPreset(int presetId) const {
    for (int id : unlockPresetId)
        if (id == presetId) return true;
    return false;
}

void EmblemDataSet::reset() {
    _const = engine::makeRef<EmblemConstModel>();
    _modelDic.clear();
    _reinforceModelDic.clear();
    _crestProbModelDic.clear();
    _crestProbRangeDataDic.clear();
    // InitModel does not clear this row, so a full reset has to.
    _maxReinforceModel = {};
    ClearPlayerSessionData();
}

void EmblemDataSet::ClearPlayerSessionData() { _playerEmblemDic.clear(); }

void EmblemDataSet::InitModel(const Json& json) {
    auto set = json["emblem_model_set"];
    _const = jsonPresent(set["const_model"]) ? Bean::makeBean<EmblemConstModel>(set["const_model"])
                                             : engine::makeRef<EmblemConstModel>();
    // The new rows are gathered aside and then replace the old dictionary in one move.
    Dict<Attribute, Ref<EmblemModel>> models;
    if (jsonPresent(set["model"]))
        for (auto& row : Bean::makeBeanList<EmblemModel>(set["model"])) models.set(row->attribute, row);
    _modelDic = std::move(models);
    _reinforceModelDic.clear();
    if (jsonPresent(set["reinforce"]))
        for (auto& row : Bean::makeBeanList<EmblemReinforceModel>(set["reinforce"])) {
            _reinforceModelDic.set(row->reinforce, row);
            // Not cleared first: on a second load the top row only moves up.
            if (!_maxReinforceModel || row->reinforce > _maxReinforceModel->reinforce) _maxReinforceModel = row;
        }
    _crestProbModelDic.clear();
    _crestProbRangeDataDic.clear();
    if (jsonPresent(set["crest_prob"]))
        for (auto& row : Bean::makeBeanList<EmblemCrestProbModel>(set["crest_prob"])) {
            _crestProbModelDic.set(row->id, row);
            // The index operator creates the range at the first row of a stat, and each later row
            // can only widen it.
            auto& range = _crestProbRangeDataDic[row->stat_type];
            if (row->value < range.minValue) range.minValue = row->value;
            if (row->value > range.maxValue) range.maxValue = row->value;
        }
    // Crests of stored emblems still point to rows of the previous table, so the emblems go and
    // must be sent again.
    ClearPlayerSessionData();
}

Ref<EmblemModel> EmblemDataSet::GetModelByHeroId(int heroId) {
    auto hero = HeroDataSet::getHeroModel(heroId);
    return hero ? GetModel(hero->attribute) : Ref<EmblemModel>{};
}

// Keyed by hero, so each hero has one stored emblem; a null emblem is ignored.
void EmblemDataSet::SetPlayerEmblem(const Ref<PlayerEmblem>& emblem) {
    if (emblem) _playerEmblemDic.set(emblem->hero_id, emblem);
}

void EmblemDataSet::SetPlayerEmblem(const Json& json) {
    if (!jsonPresent(json)) return;
    if (json.isArray()) {
        for (auto& e : Bean::makeBeanList<PlayerEmblem>(json)) SetPlayerEmblem(e);
        return;
    }
    SetPlayerEmblem(Bean::makeBean<PlayerEmblem>(json));
}

std::string EmblemDataSet::GetEmblemName(Attribute attribute) {
    // The key is built from the attribute's number, so renumbering the enum would pick other
    // texts.
    return foundation::Locale::get(fmt::format("EMBLEM.NAME_{}", static_cast<int>(attribute)));
}

// Tests for the exact top level, so a higher number is not the maximum. Without reinforce rows the
// answer is false.
bool EmblemDataSet::IsMaxReinforce(int reinforce) {
    return _maxReinforceModel && reinforce == _maxReinforceModel->reinforce;
}

}  // namespace features

#include "features/companions/data/PetTables.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string>

#include "features/companions/data/PetDataSet.h"
#include "features/stage/data/StageTables.h"
#include "foundation/core/JsonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::ZUtil;

namespace {
/// A big-number key of a pet table, written as a number or a text; the tables must carry it.
BBNumber requiredBig(const Json& json, const char* key) {
    Json value = json.isObject() ? json[key] : Json();
    if (value.isAbsent() || value.isNull()) engine::fail(std::string("a pet table row lacks ") + key);
    return foundation::Bean::GetJsonBigNumber(value);
}
}  // namespace

void PetConstModel::setdata(const Json& json) {
    Bean::setdata(json);
    boss_level_up_factor = requiredBig(json, "boss_level_up_factor");
}

void PetModel::setdata(const Json& json) {
    Bean::setdata(json);
    effectList.clear();
    auto text = GetJsonText(json, "pet_effect_list").value_or("");
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        int id = 0;
        auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, id);
        if (ec != std::errc() || ptr != text.data() + end)
            engine::fail("pet " + std::to_string(this->id) + ": an effect id that is not a number in \"" + text + "\"");
        effectList.push_back(id);
        start = end + 1;
    }
}

void PetEffectModel::setdata(const Json& json) {
    // The table has a row per effect and level, read at every login: its fields are read in one pass. Both values
    // must be in the row as numbers; a NaN stands in for each until then, so a row without one fails.
    static const BBNumber unread = BBNumber::raw(std::numeric_limits<double>::quiet_NaN(), 0);
    stat_value = feature_value = unread;
    Bean::setdata(json);
    if (BBNumber::IsNaN(stat_value)) engine::fail("a pet effect row has no stat_value");
    if (BBNumber::IsNaN(feature_value)) engine::fail("a pet effect row has no feature_value");
}

void PetDungeonBossModel::setdata(const Json& json) {
    Bean::setdata(json);
    attribute = foundation::looseEnum<foundation::Attribute>(json, "attribute", foundation::Attribute::Fire);
    base_atk = requiredBig(json, "base_atk");
    base_life = requiredBig(json, "base_life");
    base_skill_prob = 0;
}

Ref<MonsterResourceModel> PetDungeonBossModel::GetResourceModel() {
    if (!_resourceModel) _resourceModel = StageDataSet::GetMonsterResourceModel(monster_id);
    return _resourceModel;
}

std::string PetDungeonBossModel::getName() {
    auto resource = GetResourceModel();
    return resource ? foundation::Locale::get(resource->monster_name) : std::string();
}

namespace {
Ref<PetSkinModel> skinOf(const PlayerPet& pet) {
    auto level = PetDataSet::GetPetLevelModel(pet.level);
    return level ? PetDataSet::GetPetSkinModel(pet.pet_id, level->evolution_level) : nullptr;
}
}  // namespace

std::string PlayerPet::GetBasePrefabKey() const {
    auto skin = skinOf(*this);
    return skin ? skin->prefab_key : std::string();
}

std::string PlayerPet::GetBaseSkeletonKey() const {
    auto skin = skinOf(*this);
    return skin ? skin->skeleton_key : std::string();
}

}  // namespace features

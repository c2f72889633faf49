#include "features/companions/data/PetTables.h"

#include <charconv>
#include <optional>
#include <string>

#include "features/companions/data/PetDataSet.h"
#include "features/stage/data/StageTables.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::ZUtil;

namespace {
/// A big-number key of a pet table, written as a number or a text; the tables must carry it. The key is looked up
/// once: the pet effect table is among the longest, and its rows are read at every login.
BBNumber bigOf(const Json& json, const char* key) {
    Json value = json.isObject() ? json[key] : Json();
    if (value.isAbsent() || value.isNull()) engine::fail(std::string("a pet table row lacks ") + key);
    if (value.isText()) return BBNumber(value.text());  // read where it lies, without a copy
    return BBNumber(value.asText());
}

/// The text under a key, none when the key is missing or null, from one lookup.
std::optional<std::string> textOf(const Json& json, const char* key) {
    Json value = json.isObject() ? json[key] : Json();
    if (value.isAbsent()) return std::nullopt;
    return value.asNullableText();
}

/// The enumeration named under a key, as ZUtil::stringToEnum reads it; a text is read where it lies.
template <class E>
E enumOf(const Json& json, const char* key, E fallback) {
    Json value = json.isObject() ? json[key] : Json();
    if (value.isText()) return ZUtil::stringToEnum<E>(std::optional<std::string_view>(value.text()), fallback);
    return ZUtil::stringToEnum<E>(textOf(json, key), fallback);
}
}  // namespace

void PetConstModel::setdata(const Json& json) {
    Bean::setdata(json);
    boss_level_up_factor = bigOf(json, "boss_level_up_factor");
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
    Bean::setdata(json);
    stat_type = enumOf(json, "stat_type", foundation::StatType::None);
    stat_value = bigOf(json, "stat_value");
    feature_type = enumOf(json, "feature_type", foundation::FeatureType::NONE);
    feature_value = bigOf(json, "feature_value");
}

void PetDungeonBossModel::setdata(const Json& json) {
    Bean::setdata(json);
    attribute = ZUtil::stringToEnum<foundation::Attribute>(GetJsonText(json, "attribute"), foundation::Attribute::Fire);
    base_atk = bigOf(json, "base_atk");
    base_life = bigOf(json, "base_life");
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

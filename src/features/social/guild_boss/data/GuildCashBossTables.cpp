#include "features/social/guild_boss/data/GuildCashBossTables.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include <fmt/format.h>

#include "features/stage/data/PartyDataSet.h"
#include "features/stage/data/StageTables.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::ZUtil;

namespace {

/// A big number written as a text or a number, a comma read as the decimal point; absent reads as zero.
BBNumber cashBossBigOf(const Json& json, const char* key) {
    Json value = json.isObject() ? json[key] : Json();
    if (value.isAbsent() || value.isNull()) return BBNumber::Zero;
    std::string text = value.asText();
    std::replace(text.begin(), text.end(), ',', '.');
    return BBNumber(text);
}

/// The pieces of a text between single blanks, each as it stands.
std::vector<std::string_view> pieces(const std::string& text) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        out.emplace_back(text.data() + start, end - start);
        start = end + 1;
    }
    return out;
}

std::optional<int> integerOf(std::string_view piece) {
    int v = 0;
    auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
    if (piece.empty() || ec != std::errc() || ptr != piece.data() + piece.size()) return std::nullopt;
    return v;
}

}  // namespace

std::vector<int> ParseBattleHeroes(const std::string& text) {
    std::vector<int> ids;
    for (auto piece : pieces(text))
        if (auto id = integerOf(piece)) ids.push_back(*id);
    return ids;
}

std::string DebugText(const Bean& record) {
    using Type = foundation::BeanField::Type;
    auto& bean = const_cast<Bean&>(record);  // the fields are only read
    std::string out;
    for (const auto& f : record.beanFields()) {
        const void* at = f.at(bean, f.member);
        std::string value;
        switch (f.type) {
            case Type::Int:
                value = std::to_string(*static_cast<const int*>(at));
                break;
            case Type::Long:
                value = std::to_string(*static_cast<const int64_t*>(at));
                break;
            case Type::Float:
                value = fmt::format("{}", *static_cast<const float*>(at));
                break;
            case Type::Bool:
                value = *static_cast<const bool*>(at) ? "True" : "False";
                break;
            case Type::String:
                value = *static_cast<const std::string*>(at);
                break;
            case Type::NullableString:
                value = static_cast<const std::optional<std::string>*>(at)->value_or("");
                break;
            case Type::BigNumber:
                value = static_cast<const BBNumber*>(at)->ToString();
                break;
            case Type::Enum: {
                long long v = 0;
                std::memcpy(&v, at, std::min<size_t>(f.size, sizeof v));  // little-endian: the low bytes first
                const std::string* name = f.names ? f.names->nameOf(v) : nullptr;
                value = name ? *name : std::to_string(v);
                break;
            }
        }
        out += (out.empty() ? "" : ", ") + f.name + ":" + value;
        // The heroes that fought already are a list, not a registered key: they read after the fight count, as the
        // record declares them, written as they travel.
        if (f.name == "battle_count")
            if (auto* player = dynamic_cast<const PlayerGuildCashBoss*>(&record)) {
                std::string ids;
                for (int id : player->battleHeroList) ids += (ids.empty() ? "" : " ") + std::to_string(id);
                out += ", battleHeroList:" + ids;
            }
    }
    return out;
}

void PlayerGuildCashBoss::setdata(const Json& json) {
    Bean::setdata(json);
    battleHeroList = ParseBattleHeroes(GetJsonText(json, "battle_hero").value_or(""));
}

bool PlayerGuildCashBoss::IsContainsBattleHero(const Party& party) const {
    for (int id : party.heroIdList())
        if (id != 0 && std::find(battleHeroList.begin(), battleHeroList.end(), id) != battleHeroList.end()) return true;
    return false;
}

void GuildCashBossLevelModel::setdata(const Json& json) {
    Bean::setdata(json);
    attack = cashBossBigOf(json, "attack");
    hp = cashBossBigOf(json, "hp");
}

void GuildCashBossMonsterModel::setdata(const Json& json) {
    Bean::setdata(json);
    // The element travels as its name only: a number names no element and reads as Normal, as an empty text does.
    attribute = ZUtil::parseEnumName<foundation::Attribute>(GetJsonText(json, "attribute").value_or(""))
                    .value_or(foundation::Attribute::Normal);
    // The boss always fights with an element: "NONE" would index no element's advantage or look.
    if (attribute == foundation::Attribute::NONE) attribute = foundation::Attribute::Normal;
    base_atk = cashBossBigOf(json, "base_atk");
    base_life = cashBossBigOf(json, "base_life");
}

Ref<MonsterResourceModel> GuildCashBossMonsterModel::GetResourceModel() {
    if (!_resourceModel) _resourceModel = StageDataSet::GetMonsterResourceModel(monster_id);
    return _resourceModel;
}

std::string GuildCashBossMonsterModel::GetName() {
    auto resource = GetResourceModel();
    // A boss whose monster has no resource row still gets a name: the default one.
    return foundation::Locale::get(resource ? resource->monster_name : std::string("GUILD_CASH_BOSS_NAME_DEFAULT"),
                                   "GUILD_CASH_BOSS_NAME_DEFAULT");
}

std::vector<int> GuildCashBossRewardModel::GetRewardIdList() const {
    std::vector<int> ids;
    if (reward_list.empty()) return ids;
    for (auto piece : pieces(reward_list)) ids.push_back(integerOf(piece).value_or(0));
    return ids;
}

foundation::ResultItem::Target GuildCashBossRewardContentModel::GetRewardTarget() const {
    // By name only: a number names no reward kind.
    return ZUtil::parseEnumName<foundation::ResultItem::Target>(reward_type)
        .value_or(foundation::ResultItem::Target::None);
}

}  // namespace features

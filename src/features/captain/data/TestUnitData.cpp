/*
 * Turns a unit description written as text into numbers in two cuts: commas part the sections,
 * blanks part the pairs inside one. The text constructor files each section as strings in dataDict
 * and also copies the sections it knows into the typed fields, where a key left out keeps the
 * field's default. The two lookups read dataDict alone, so a unit built from plain numbers has no
 * sections to find.
 */
#include "features/captain/data/TestUnitData.h"

#include <charconv>
#include <optional>
#include <vector>

#include "engine/core/Error.h"
#include "foundation/core/Log.h"

namespace features {

namespace {

// Empty pieces are dropped: "a,,b," gives "a" and "b", and an empty text gives an empty list.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(sep, start);
        // The last piece has no separator behind it. Ending it at the text's size moves start to
        // size + 1, which stops the loop.
        if (end == std::string::npos) end = text.size();
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

int toInt(const std::string& text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use, so "12x" is refused by the end check
    // alone; an empty text, a leading plus or blank and a number beyond int fail through ec.
    if (ec != std::errc() || end != text.data() + text.size()) engine::fail("unit data: no whole number: " + text);
    return v;
}

}  // namespace

TestUnitData::TestUnitData(int modelId, int level, int grade, int awake, int weaponTier, int armorTier, int accTier,
                           CombatUnitType unitType)
    : unitType(unitType),
      modelId(modelId),
      level(level),
      grade(grade),
      awake(awake),
      weaponTier(weaponTier),
      armorTier(armorTier),
      accTier(accTier) {}

TestUnitData::TestUnitData(const std::string& text, GroupType groupType) : orgData(text) {
    for (auto& section : split(text, ',')) {
        auto bar = section.find('|');
        // Without a bar, find gives npos and the whole section becomes the name, with no pairs.
        std::string name = section.substr(0, bar);
        std::map<std::string, std::string> pairs;
        if (bar != std::string::npos)
            for (auto& pair : split(section.substr(bar + 1), ' ')) {
                // The key runs to the first colon and the value to the next one; an empty piece stays a piece, so
                // "id::3" gives id an empty value rather than 3.
                auto colon = pair.find(':');
                // A pair without a colon becomes a key with an empty value, which toInt refuses if
                // a typed field asks for it.
                std::string key = pair.substr(0, colon);
                std::string value;
                if (colon != std::string::npos) value = pair.substr(colon + 1, pair.find(':', colon + 1) - colon - 1);
                if (!pairs.emplace(key, value).second) engine::fail("unit data: key " + key + " twice in " + name);
            }
        if (!dataDict.emplace(name, pairs).second) engine::fail("unit data: section " + name + " twice");
        // A missing key gives nullopt and leaves the field alone, while a key that is present but
        // no number fails.
        auto value = [&](const char* key) -> std::optional<int> {
            auto it = pairs.find(key);
            return it == pairs.end() ? std::nullopt : std::optional<int>(toInt(it->second));
        };
        if (name == "captain" || name == "hero") {
            bool captain = name == "captain";
            // Another group type leaves unitType as it was. If a text holds both a captain and a
            // hero section, the later one decides the type and the id.
            if (groupType == GroupType::enemy_player)
                unitType = captain ? CombatUnitType::enemy_captain : CombatUnitType::enemy_hero;
            else if (groupType == GroupType::player)
                unitType = captain ? CombatUnitType::player_captain : CombatUnitType::hero;
            auto id = value("id");
            if (!id) engine::fail("unit data: " + name + " without id");
            modelId = *id;
            if (auto v = value("level")) level = *v;
            if (auto v = value("grade")) grade = *v;
            if (auto v = value("awake")) awake = *v;
        } else if (name == "weapon" || name == "armor" || name == "acc") {
            int& tier = name == "weapon" ? weaponTier : name == "armor" ? armorTier : accTier;
            if (auto v = value("tier")) tier = *v;
        }
    }
}

const std::map<std::string, std::string>* TestUnitData::GetDataDict(const std::string& section) const {
    auto it = dataDict.find(section);
    if (it == dataDict.end()) {
        foundation::Log::w(section + " is not in this data");
        return nullptr;
    }
    // The pointer leads into dataDict, so it is good only while this object and the section live.
    return &it->second;
}

int TestUnitData::GetIntValue(const std::string& section, const std::string& key) const {
    auto it = dataDict.find(section);
    if (it == dataDict.end()) return 0;
    auto kv = it->second.find(key);
    if (kv == it->second.end()) return 0;
    int v = 0;
    // The result code is not read, so this is more lenient than toInt: "12x" gives 12, and "x" or
    // a number beyond int leaves 0.
    std::from_chars(kv->second.data(), kv->second.data() + kv->second.size(), v);
    return v;
}

}  // namespace features

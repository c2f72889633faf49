/*
 * Turns effect descriptions from text into typed effect objects. A description is a list of
 * entries split by commas, each a type word, a bar and blank-separated key:value fields. The two
 * list makers cut it into entries and hand each to Make, which picks the class whose constructor
 * reads the fields through fieldsOf. Constructors put values into members, into dataDict through
 * store, or both, and the Get methods read dataDict only. Malformed values of known keys fail
 * while the object is built, whereas entries with an unknown type word are skipped.
 */
#include "features/battle/data/CombatEffectData.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Error.h"
#include "features/battle/data/BattleParse.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::Log;
using namespace battle_parse;

namespace {

/// Enumeration values inside descriptions are spelled exactly, or given by their number.
template <class E>
E exactEnum(const std::string& key, const std::string& value) {
    // The name is tried first, then a whole number, so for CheckTrigger both "OnEnemyKill" and "7"
    // give the same member. The number is cast as it stands.
    if (auto e = engine::enumTryParse<E>(value)) return *e;
    if (auto n = tryInt(value)) return static_cast<E>(*n);
    engine::fail("effect description: " + key + " has no member named " + value);
}

float number(const std::string& key, const std::string& value) {
    auto v = tryFloat(value);
    // Relies on engine::fail not returning, since v is empty here and is dereferenced next;
    // integer does the same.
    if (!v) engine::fail("effect description: " + key + " is not a number: " + value);
    return *v;
}

int integer(const std::string& key, const std::string& value) {
    // The whole text must be an integer: "3" passes, "3.0" fails.
    auto v = tryInt(value);
    if (!v) engine::fail("effect description: " + key + " is not a whole number: " + value);
    return *v;
}

// An empty result means "not a boolean" rather than an error, which lets the toggle constructor go
// on and try the value as a number.
std::optional<bool> boolean(const std::string& value) {
    if (foundation::ZUtil::equalsIgnoreCase(value, "true")) return true;
    if (foundation::ZUtil::equalsIgnoreCase(value, "false")) return false;
    return std::nullopt;
}

}  // namespace

CombatEffectData::CombatEffectData(std::string org, CombatEffectType type) : orgData(std::move(org)), dataType(type) {}

std::vector<std::pair<std::string, std::string>> CombatEffectData::fieldsOf(std::string_view text, bool lenient) {
    std::vector<std::pair<std::string, std::string>> out;
    // Needed because split returns one empty piece for an empty text, which the strict mode below
    // would reject as a field without a value.
    if (text.empty()) return out;
    for (auto& field : split(text, ' ')) {
        // "Value:0.5" gives the pair Value and 0.5. Pieces after a second colon are dropped, and
        // "Value:" passes with an empty value. Two blanks in a row make an empty field, which
        // fails unless lenient is set.
        auto parts = split(field, ':');
        if (parts.size() < 2) {
            if (lenient) continue;
            engine::fail("effect description: a field without a value: \"" + field + "\"");
        }
        out.emplace_back(parts[0], parts[1]);
    }
    return out;
}

void CombatEffectData::store(const std::string& key, const std::string& value) {
    // A repeated key fails instead of overwriting, so a key in dataDict has one value for the life
    // of the description.
    if (dataDict.contains(key)) engine::fail("effect description: " + key + " given twice in \"" + orgData + "\"");
    dataDict.set(key, value);
}

CombatEffectType CombatEffectData::GetDataType(std::string_view word) {
    auto t = engine::enumTryParse<CombatEffectType>(word);
    return t ? *t : CombatEffectType::None;
}

std::shared_ptr<CombatEffectData> CombatEffectData::Make(CombatEffectType type, std::string_view fields) {
    switch (type) {
        case CombatEffectType::Passive:
            return std::make_shared<CombatEffectPassiveStat>(fields);
        case CombatEffectType::Aura:
            return std::make_shared<CombatEffectAura>(fields);
        case CombatEffectType::BDC:
            return std::make_shared<CombatEffectBdc>(fields);
        case CombatEffectType::SkillEffect:
            return std::make_shared<CombatEffectSkillEffect>(fields);
        case CombatEffectType::ToggleEffect:
            return std::make_shared<CombatEffectToggleEffect>(fields);
        case CombatEffectType::AtkAmp:
            return std::make_shared<CombatEffectAtkAmp>(fields);
        case CombatEffectType::DeferredDmg:
            return std::make_shared<CombatEffectDeferredDmg>(fields);
        case CombatEffectType::PartyEffect:
        case CombatEffectType::Custom: {
            // These two types have no class of their own. Their fields are stored as raw text
            // under whatever keys they carry, so a bad value shows only when a Get method reads
            // it.
            auto d = std::make_shared<CombatEffectData>(std::string(fields), type);
            for (auto& [k, v] : fieldsOf(fields, false)) d->store(k, v);
            return d;
        }
        case CombatEffectType::None:
            break;
    }
    return nullptr;
}

std::vector<std::shared_ptr<CombatEffectData>> CombatEffectData::MakeCombatEffectData(std::string_view data) {
    std::vector<std::shared_ptr<CombatEffectData>> out;
    if (data.empty()) {
        Log::w("empty data. check this out");
        return out;
    }
    for (auto& entry : split(data, ',')) {
        auto pieces = split(entry, '|');
        auto type = GetDataType(pieces[0]);
        // Tested before the field list, so an entry with an unknown type word is skipped even
        // without a bar, while a known type without one fails.
        if (type == CombatEffectType::None) continue;
        if (pieces.size() < 2) engine::fail("effect description: \"" + entry + "\" has no field list");
        out.push_back(Make(type, pieces[1]));
    }
    return out;
}

std::vector<std::shared_ptr<CombatEffectData>> CombatEffectData::MakeCaptainTraitEffectData(
    int traitId, std::string_view data, int level, const std::string& v1, const std::string& v2,
    const std::string& v3) {
    std::vector<std::shared_ptr<CombatEffectData>> out;
    if (data.empty()) return out;
    const std::string* values[] = {&v1, &v2, &v3};
    for (auto& entry : split(data, ',')) {
        auto pieces = split(entry, '|');
        // Here the field list is required before the type is looked at, so an entry of an unknown
        // type fails too when it has no bar.
        if (pieces.size() < 2) engine::fail("captain trait description: \"" + entry + "\" has no field list");
        auto type = GetDataType(pieces[0]);
        std::string fields = pieces[1];
        bool skip = false;
        for (int i = 0; i < 3 && !skip; ++i) {
            // Doubled braces are literal in fmt, so i = 0 gives the mark {v1}. An entry that lacks
            // the mark ignores that value, even when it is "-".
            std::string mark = fmt::format("{{v{}}}", i + 1);
            if (fields.find(mark) == std::string::npos) continue;
            if (*values[i] == "-") {
                // A level whose row leaves a value out drops that one entry, with a warning and only from level
                // 1: level 0 rows are placeholders, and a missing value is a table to look at, not a failure of
                // the battle, which goes on with the trait's other effects.
                if (level >= 1)
                    Log::w(fmt::format("{} :: captain trait effect - empty value{}. check this out", traitId, i + 1));
                skip = true;
                continue;
            }
            // Replaces each occurrence: with v1 = 0.2, "Value:{v1}" becomes "Value:0.2". The
            // search restarts from the front each time, so a value must not contain its own mark,
            // or the loop would not end.
            for (size_t at; (at = fields.find(mark)) != std::string::npos;) fields.replace(at, mark.size(), *values[i]);
        }
        if (skip || type == CombatEffectType::None) continue;
        out.push_back(Make(type, fields));
    }
    return out;
}

int CombatEffectData::GetIntValue(const std::string& key) const {
    const std::string* v = dataDict.find(key);
    std::optional<int> parsed = v ? tryInt(*v) : std::nullopt;
    // A missing key and an unreadable value are treated alike: a warning and 0, which the caller
    // cannot tell from a stored 0. GetFloatValue follows the same rule.
    if (!parsed) {
        Log::w("GetIntValue:: invalid int data parse!! - [" + key + "]  check org data : " + orgData);
        return 0;
    }
    return *parsed;
}

float CombatEffectData::GetFloatValue(const std::string& key) const {
    const std::string* v = dataDict.find(key);
    std::optional<float> parsed = v ? tryFloat(*v) : std::nullopt;
    if (!parsed) {
        Log::w("GetFloatValue:: invalid float data parse!! - [" + key + "]  check org data : " + orgData);
        return 0;
    }
    return *parsed;
}

CondType CombatEffectData::GetCondType() const {
    const std::string* v = dataDict.find("CondType");
    // An absent key is a normal case and gives None without a log line; a key that is present but
    // names no member fails. GetCheckTrigger differs only in logging the absence.
    if (!v) return CondType::None;
    return exactEnum<CondType>("CondType", *v);
}

CheckTrigger CombatEffectData::GetCheckTrigger() const {
    const std::string* v = dataDict.find("CheckTrigger");
    if (!v) {
        Log::i("GetCheckTrigger:: [CheckTrigger] is invalid key");
        return CheckTrigger::None;
    }
    return exactEnum<CheckTrigger>("CheckTrigger", *v);
}

// Fills members only and leaves dataDict empty, so the Get methods find nothing here. Unknown keys
// are ignored, and of a repeated key the last value stays.
CombatEffectPassiveStat::CombatEffectPassiveStat(std::string_view fields)
    : CombatEffectData(std::string(fields), CombatEffectType::Passive) {
    for (auto& [k, v] : fieldsOf(fields, false)) {
        if (k == "StatType")
            statType = exactEnum<foundation::StatType>(k, v);
        else if (k == "Value")
            statValue = number(k, v);
        else if (k == "TargetKey")
            targetKey = v;
    }
}

CombatEffectAura::CombatEffectAura(std::string_view fields)
    : CombatEffectData(std::string(fields), CombatEffectType::Aura) {
    // Each known key is checked now so that a bad row fails at load, and kept for the aura to read.
    for (auto& [k, v] : fieldsOf(fields, false)) {
        if (k == "StatType")
            exactEnum<foundation::StatType>(k, v);
        else if (k == "Value" || k == "Prob")
            number(k, v);
        else if (k == "CondType")
            exactEnum<CondType>(k, v);
        else if (k == "MaxStack" || k == "BuffHeroId")
            integer(k, v);
        else if (k == "CheckTrigger")
            exactEnum<CheckTrigger>(k, v);
        else if (k == "StackType")
            exactEnum<AuraStackType>(k, v);
        else if (k != "TargetKey")
            continue;
        // Reached by the known keys alone, since the others continue above. TargetKey is stored
        // without a check, and a key given twice fails here.
        store(k, v);
    }
}

CombatEffectBdc::CombatEffectBdc(std::string_view fields)
    : CombatEffectData(std::string(fields), CombatEffectType::BDC) {
    for (auto& [k, v] : fieldsOf(fields, false)) {
        if (k == "Id") {
            // "101+102" gives the two entries 101 and 102. The list is cleared first, so a second
            // Id field replaces the first instead of adding to it, and Id never reaches dataDict.
            bdcEntry.clear();
            for (auto& id : split(v, '+')) bdcEntry.push_back(integer(k, id));
            continue;
        }
        if (k == "ExecCount")
            execCount = integer(k, v);
        else if (k == "Prob")
            prob = number(k, v);
        else if (k == "CheckTrigger")
            trigger = exactEnum<CheckTrigger>(k, v);
        else if (k == "CondType")
            condType = exactEnum<CondType>(k, v);
        else if (k == "TargetKey")
            targetKey = v;
        else if (k == "MaxCount")
            maxCount = integer(k, v);
        else if (k == "Value")
            number(k, v);
        else
            continue;
        // Value has been checked but has no member in this constructor; it is kept as text for
        // GetFloatValue.
        store(k, v);
    }
}

// EffectType, CheckTrigger, Prob and MaxCount go both to a member and to dataDict, so giving one
// twice fails. Value, TargetKey and CondType go to members only: the last one given stays, and the
// condition has to be read from condType because GetCondType searches dataDict.
CombatEffectSkillEffect::CombatEffectSkillEffect(std::string_view fields)
    : CombatEffectData(std::string(fields), CombatEffectType::SkillEffect) {
    for (auto& [k, v] : fieldsOf(fields, false)) {
        if (k == "EffectType")
            effectType = exactEnum<SkillEffectType>(k, v), store(k, v);
        else if (k == "CheckTrigger")
            trigger = exactEnum<CheckTrigger>(k, v), store(k, v);
        else if (k == "Prob")
            prob = number(k, v), store(k, v);
        else if (k == "MaxCount")
            maxCount = integer(k, v), store(k, v);
        else if (k == "Value")
            value = number(k, v);
        else if (k == "TargetKey")
            targetKey = v;
        else if (k == "CondType")
            condType = exactEnum<CondType>(k, v);
    }
}

// The list is built on the first call and lives until the program ends, so the returned reference
// may be kept. The constructor below does not consult it and takes keys outside it as well.
const std::vector<std::string>& CombatEffectToggleEffect::toggleKeys() {
    static const std::vector<std::string> keys{"ignorePetrificationAttack",
                                               "isAwakeningAttack",
                                               "immunePetrification",
                                               "immuneStun",
                                               "usingSkillEveryThirdAttack",
                                               "usingRangeAttack",
                                               "immuneDaze",
                                               "immuneSleep",
                                               "immuneSilence",
                                               "immuneDebuff",
                                               "immuneWound",
                                               "immuneFrostbite",
                                               "DmgReflect",
                                               "DoubleAttack",
                                               "AddDmg_CurHpRatio",
                                               "ignoreDefenceAttack",
                                               "additionalCritMag"};
    return keys;
}

CombatEffectToggleEffect::CombatEffectToggleEffect(std::string_view fields)
    : CombatEffectData(std::string(fields), CombatEffectType::ToggleEffect) {
    for (auto& [k, v] : fieldsOf(fields, false)) {
        // The form of the value picks the dictionary: "immuneStun:true" goes to the booleans,
        // "DmgReflect:0.3" to the floats, and a value that is neither is dropped without a
        // message. A plain 1 counts as a number, not as true.
        if (auto b = boolean(v)) {
            if (toggleBooleanDict.contains(k)) engine::fail("effect description: " + k + " given twice");
            toggleBooleanDict.set(k, *b);
        } else if (auto f = tryFloat(v)) {
            if (toggleFloatDict.contains(k)) engine::fail("effect description: " + k + " given twice");
            toggleFloatDict.set(k, *f);
        }
    }
}

// Values go to members only, as in the passive effect; Value is parsed as a float before it
// becomes a BBNumber.
CombatEffectAtkAmp::CombatEffectAtkAmp(std::string_view fields)
    : CombatEffectData(std::string(fields), CombatEffectType::AtkAmp) {
    for (auto& [k, v] : fieldsOf(fields, false)) {
        if (k == "CheckTrigger")
            checkTrigger = exactEnum<CheckTrigger>(k, v);
        else if (k == "Value")
            atkAmplifier = BBNumber(number(k, v));
        else if (k == "TargetKey")
            targetKey = v;
        else if (k == "CondType")
            condType = exactEnum<CondType>(k, v);
        else if (k == "Prob")
            prob = number(k, v);
    }
}

std::string CombatEffectAtkAmp::FormatAtkAmpLogLabel(const BBNumber& amp) {
    float a = static_cast<float>(amp);
    float r = std::nearbyint(a);
    float scale = std::max(std::fabs(a), std::fabs(r));
    // The tolerance is relative, so float noise does not show as decimals: 3.000001 is within
    // 0.000003 of 3 and prints as 3, while 2.5 is 0.5 away from its rounded value and keeps its
    // fraction. For 0 both sides are 0, and the test still holds.
    if (std::fabs(a - r) <= scale * 1e-6f) return fmt::format("({}倍)", static_cast<long long>(r));
    return "(" + bbtext::trimmed(a, 2, false, 7) + "倍)";
}

CombatEffectDeferredDmg::CombatEffectDeferredDmg(std::string_view fields)
    : CombatEffectData(std::string(fields), CombatEffectType::DeferredDmg) {
    // Lenient, unlike the other constructors here: in "Interval:2 foo" the piece without a value
    // is skipped and interval becomes 2. A bad number after Interval still fails.
    for (auto& [k, v] : fieldsOf(fields, true)) {
        if (k == "Interval")
            interval = number(k, v);
        else if (k == "CondType")
            condType = exactEnum<CondType>(k, v);
    }
}

}  // namespace features

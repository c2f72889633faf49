/*
 * Turns a target and an id into what the player reads and sees: localized names and descriptions,
 * amount text with an optional inline icon, and sprite keys. Names and descriptions are settled
 * from the most specific rule to the most general: pick and random items, then the owning
 * feature's table, then single cases, then a key with the id, then a key with the target alone.
 * Icons follow a similar path and end in an atlas and sprite name. The tables, the captain's
 * gender and the farm's part types come through hooks that features fill in, so the same call can
 * answer differently before and after a feature is installed.
 */
#include <fmt/format.h>

#include "foundation/core/Locale.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/ResultItemFarm.h"
#include "foundation/core/ZUtil.h"

namespace foundation {

using T = ResultItemTarget;

namespace {

constexpr const char* RESULT_REWARD = "UIAtlas_Dynamic_ResultReward";
constexpr const char* ABYSS_RUNE = "UIAtlas_Abyss_Rune";
constexpr const char* FARM_SYSTEM = "UIAtlas_Farm_System";
constexpr const char* COLORSKIN_SYSTEM = "UIAtlas_Colorskin_System";
constexpr const char* FARM_DRESSUP_SYSTEM = "UIAtlas_FarmDressup_System";

// The number goes straight into locale keys and sprite names, so renumbering a target also changes
// which texts and icons it finds.
int n(T t) { return static_cast<int>(t); }
// Both ends are included: in(t, 2820, 2825) covers all six farm dress-up targets.
bool in(T t, int lo, int hi) { return n(t) >= lo && n(t) <= hi; }
// With no spriteExists hook set, every sprite counts as present, so the fallbacks below never run
// and the first choice is returned.
bool exists(const SpriteKey& k) {
    return !CommonEnumUtil::spriteExists || CommonEnumUtil::spriteExists(k.atlas, k.name);
}

std::string key2(const char* prefix, T t, int id) { return fmt::format("{}{}_{}", prefix, n(t), id); }
// The text of a feature's own table, or none where no feature answers for the target. A table without the row
// gives an empty text: the row's name is what is missing, and a name of the kind in its place would be another's.
std::optional<std::string> fromSource(const std::map<T, ResultItemUtil::TextSource>& sources, T t, int rewardId) {
    auto it = sources.find(t);
    if (it == sources.end() || !it->second) return std::nullopt;
    // An empty string is still a value, so GetName and GetDesc return it at once instead of going
    // on to the locale keys.
    return it->second(rewardId).value_or("");
}
std::string key1(const char* prefix, T t) { return fmt::format("{}{}", prefix, n(t)); }

/// Targets whose name and description depend on the reward id.
bool namedById(T t) {
    int v = n(t);
    return t == T::GuildFrame || t == T::HolidayEventToken || v == 2000 || v == 2001 || in(t, 2100, 2103) ||
           v == 2200 || v == 2201 || in(t, 2820, 2825) || t == T::CaptainSkinColor || v == 3000 || v == 3100 ||
           v == 3200 || v == 3300 || v == 3301 || t == T::PassIslands || in(t, 5101, 5103) || t == T::AdvRemovePeriod ||
           t == T::FamiliarSoul || t == T::MagiciteBox;
}

// Differs from namedById in two targets: CaptainSkinColorStone (2900) has a description per id but
// one shared name, while GuildFrame is left out because GetDesc handles it in its switch, where id
// 0 takes the plain key.
bool describedById(T t) {
    int v = n(t);
    return t == T::HolidayEventToken || v == 2000 || v == 2001 || in(t, 2100, 2103) || v == 2200 || v == 2201 ||
           in(t, 2820, 2825) || v == 2900 || v == 2901 || v == 3000 || v == 3100 || v == 3200 || v == 3300 ||
           v == 3301 || v == 5010 || in(t, 5101, 5103) || v == 6001 || v == 30102 || v == 40000;
}

}  // namespace

std::string ResultItemUtil::GetName(T t, int rewardId, bool isDefault) {
    // Comes before the isDefault test, so pick and random items keep their id in the key even when
    // the default name is asked for.
    if (ResultItem::IsPickOrRandomItem(t)) return Locale::get(key2("REWARD.NAME_", t, rewardId));
    // The default name is that of the kind alone: neither the feature's table nor the id plays a
    // part.
    if (isDefault) return Locale::get(key1("REWARD.NAME_", t));
    if (auto own = fromSource(ResultItemUtil::nameSources, t, rewardId)) return *own;
    switch (t) {
        // Reached only when no source is set for HeroSoul itself. The hero's name, looked up under
        // the Hero target with the same id, fills the "_VALUE" text; it is empty when the hero
        // source is unset or has no row.
        case T::HeroSoul:
            return Locale::getValue(key1("REWARD.NAME_", t) + "_VALUE",
                                    {fromSource(ResultItemUtil::nameSources, T::Hero, rewardId).value_or("")});
        case T::AbyssRune:
            return Locale::get(fmt::format("REWARD.NAME_RUNE_{}", rewardId));
        case T::RuneQuery:
            // Rune query ids count from 0 and their text keys from 1, so id 0 reads
            // "REWARD.NAME_RuneQuery_1". The description and the icon shift the id in the same
            // way.
            return Locale::get(fmt::format("REWARD.NAME_RuneQuery_{}", rewardId + 1));
        case T::FarmToken:
            return Locale::get(fmt::format("REWARD.NAME_FarmToken_{}", rewardId));
        case T::FarmSeed:
            return GetFarmSeedName(rewardId);
        case T::IslMeteorStone:
            return Locale::get(rewardId >= 1 ? key2("REWARD.NAME_", t, rewardId) : key1("REWARD.NAME_", t));
        default:
            break;
    }
    if (namedById(t)) return Locale::get(key2("REWARD.NAME_", t, rewardId));
    return Locale::get(key1("REWARD.NAME_", t));
}

std::string ResultItemUtil::GetDesc(T t, int rewardId) {
    if (ResultItem::IsPickOrRandomItem(t)) return Locale::get(key2("REWARD.DESC_", t, rewardId));
    if (auto own = fromSource(ResultItemUtil::descSources, t, rewardId)) return *own;
    switch (t) {
        case T::GuildFrame:
            return Locale::get(rewardId != 0 ? key2("REWARD.DESC_", t, rewardId) : key1("REWARD.DESC_", t));
        case T::IslMeteorStone:
            return Locale::get(rewardId >= 1 ? key2("REWARD.DESC_", t, rewardId) : key1("REWARD.DESC_", t));
        case T::AbyssRune:
            return Locale::get(fmt::format("REWARD.DESC_RUNE_{}", rewardId));
        case T::RuneQuery:
            return Locale::get(fmt::format("REWARD.DESC_RuneQuery_{}", rewardId + 1));
        case T::FarmToken:
            return Locale::get(fmt::format("REWARD.DESC_FarmToken_{}", rewardId));
        case T::Hero:
            return Locale::get(fmt::format("TARRANT.QUOTE_{}", rewardId));
        default:
            break;
    }
    if (describedById(t)) return Locale::get(key2("REWARD.DESC_", t, rewardId));
    return Locale::get(key1("REWARD.DESC_", t));
}

std::string ResultItemUtil::GetFarmSeedName(int rewardId) {
    // An id below 1 names no crop, so the general seed name is used.
    if (rewardId < 1) return Locale::get("REWARD.NAME_2810");
    // Seed 30205 gives type 3 and quality 2, so the name is the text of CROP_TYPE_3 followed by
    // that of CROP_QUALITY_2 in square brackets. The growth stage is not shown.
    int type = farmSeedType(rewardId), quality = farmSeedQuality(rewardId);
    return Locale::get(fmt::format("CROP_TYPE_{}", type)) + "[" + Locale::get(fmt::format("CROP_QUALITY_{}", quality)) +
           "]";
}

std::string ResultItemUtil::getNameAmount(T t, int rewardId, const BBNumber& amount) {
    return Locale::getValue("COMMON.ITEM_NAME_AND_COUNT",
                            {GetName(t, rewardId, false), getAmountStr(t, amount, false)});
}

std::string ResultItemUtil::getNameAmount(const ResultItem& line) {
    // The whole-number amount wins when it is at least 1; otherwise the line's big_amount is
    // shown.
    return getNameAmount(line.target, line.reward_id, line.amount >= 1 ? BBNumber(line.amount) : line.big_amount);
}

std::string ResultItemUtil::getAmountStr(T t, const BBNumber& amount, bool useEmoji) {
    std::string text = IsUseBBNumber(t) ? BBNumber::Floor(amount).toSimpleString(0, 2)
                                        : ZUtil::commaNotation(static_cast<int64_t>(amount));
    // This overload has no id to pass on, so the inline icon is the one of the target alone.
    return useEmoji ? GetEmojiAmountStr(t, 0, text) : text;
}

std::string ResultItemUtil::getAmountStr(T t, int64_t amount, bool useEmoji) {
    return getAmountStr(t, 0, amount, useEmoji);
}

std::string ResultItemUtil::getAmountStr(T t, int targetId, int64_t amount, bool useEmoji) {
    std::string text = IsUseBBNumber(t) ? BBNumber::fromFloat(static_cast<float>(amount)).toSimpleString(0, 2)
                                        : ZUtil::commaNotation(amount);
    return useEmoji ? GetEmojiAmountStr(t, targetId, text) : text;
}

std::string ResultItemUtil::GetCurrentMaxAmountStr(T t, int targetId, int64_t amount, int64_t maxAmount,
                                                   bool useEmoji) {
    // Only the current amount carries the icon; the maximum after the slash is plain text.
    return getAmountStr(t, targetId, amount, useEmoji) + " / " + getAmountStr(t, targetId, maxAmount, false);
}

std::string ResultItemUtil::GetEmojiAmountStr(T t, int targetId, const std::string& amountStr) {
    std::string name;
    // Gift targets use the id only when it is positive, while the other branches accept any id but
    // 0. The two captain skin color targets use names without the "_s" ending that the rest carry.
    if (t == T::GiftPoints || t == T::GiftToken)
        name = targetId > 0 ? fmt::format("icon_resultitem_{}_{}_s", n(t), targetId)
                            : fmt::format("icon_resultitem_{}_s", n(t));
    else if (t == T::CaptainSkinColorStone)
        name = targetId != 0 ? key2("icon_resultitem_", t, targetId) : key1("icon_resultitem_", t);
    else if (t == T::CaptainSkinColor)
        name = targetId != 0 ? GetCaptainSkinColorIconSpriteName(targetId) : key1("icon_resultitem_", t);
    else
        name = targetId != 0 ? fmt::format("icon_resultitem_{}_{}_s", n(t), targetId)
                             : fmt::format("icon_resultitem_{}_s", n(t));
    return "<sprite name=" + name + "> " + amountStr;
}

SpriteKey ResultItemUtil::getResultItemSprite(T t, int id) {
    auto reward = [](std::string name) { return SpriteKey{RESULT_REWARD, std::move(name)}; };
    // PickCommon and PickCaptainSkinColorStone are settled before the general pick test, which
    // would return a name with the id and no fallback, and always from the reward atlas.
    if (t == T::PickCommon) {
        SpriteKey k = reward(key2("icon_resultitem_", t, id));
        return exists(k) ? k : reward(key1("icon_resultitem_", t));
    }
    if (t == T::PickCaptainSkinColorStone)
        return {COLORSKIN_SYSTEM, id < 1 ? key1("icon_resultitem_", t) : key2("icon_resultitem_", t, id)};
    if (ResultItem::IsPickOrRandomItem(t)) return reward(key2("icon_resultitem_", t, id));
    int v = n(t);
    switch (t) {
        case T::GuildFrame:
            return reward(id != 0 ? key2("icon_resultitem_", t, id) : key1("icon_resultitem_", t));
        case T::RuneQuery:
            return {ABYSS_RUNE, fmt::format("icon_resultitem_rune_{}", id + 1)};
        case T::FarmWater:
        case T::FarmFertilize:
            return {FARM_SYSTEM, key1("icon_resultitem_", t)};
        case T::FarmSeed:
            // Only the crop type picks the icon: seed 30205 gives "icon_resultitem_2810_0_3",
            // shared by every quality and stage of that crop.
            return {FARM_SYSTEM, fmt::format("icon_resultitem_{}_0_{}", v, farmSeedType(id))};
        case T::CaptainSkinColorStone:
            return {COLORSKIN_SYSTEM, key2("icon_resultitem_", t, id)};
        case T::CaptainSkinColor:
            return getCaptainSkinColorIconSprite(id);
        case T::PassSeasonScore:
            return reward(id == 5 ? "icon_resultitem_5005" : "icon_resultitem_5002");
        case T::Corvane:
        case T::CaptainEquipment:
        case T::CaptainSkin:
        case T::Hero:
        case T::HeroSkin:
        case T::FamiliarSoul:
        case T::AbyssRune: {
            // These icons live in feature tables. Without a source the key is empty, and no
            // general icon takes its place.
            auto it = iconSources.find(t);
            return it != iconSources.end() && it->second ? it->second(id) : SpriteKey{};
        }
        default:
            break;
    }
    if (ResultItem::IsFarmDressUp(t)) return getFarmDressUpSprite(t, id);
    bool byId = t == T::PlayerBuffSet || t == T::HolidayEventToken || v == 2000 || v == 2001 || in(t, 2100, 2103) ||
                v == 2200 || v == 2201 || v == 3000 || v == 3100 || v == 3200 || v == 3300 || v == 3301 ||
                t == T::CollectionValue || t == T::IslMeteorStone || in(t, 5101, 5103) || t == T::AdvRemovePeriod ||
                t == T::MagiciteBox;
    // For these targets an id below 1 means no particular item, so the kind's own icon is used.
    if (byId) return reward(id < 1 ? key1("icon_resultitem_", t) : key2("icon_resultitem_", t, id));
    return reward(key1("icon_resultitem_", t));
}

SpriteKey ResultItemUtil::getResultItemSmallSprite(T t, int id) {
    int v = n(t);
    // For these targets a negative id is treated like 0 and left out of the name; for the others
    // any id but 0 is written into it.
    bool positiveOnly = v == 2800 || v == 2802 || v == 2803 || v == 2810 || in(t, 2820, 2825) || v == 2900 ||
                        v == 2901 || v == 2920 || v == 3300 || v == 3301;
    bool withId = positiveOnly ? id >= 1 : id != 0;
    SpriteKey k{RESULT_REWARD,
                withId ? fmt::format("icon_resultitem_{}_{}_s", v, id) : fmt::format("icon_resultitem_{}_s", v)};
    // When the small icon is missing, the full-size one stands in, and its key is returned without
    // a further check here.
    return exists(k) ? k : getResultItemSprite(t, id);
}

int ResultItemUtil::ResolveCaptainSkinColorGender(int gender) {
    // Any value but 0 passes through unchanged, so a caller may get back something other than 1 or
    // 2; GetCaptainSkinColorGenderSuffix turns that into a valid ending.
    if (gender != 0) return gender;
    int captain = captainGender ? captainGender() : 0;
    return captain != 0 ? captain : 1;
}

int ResultItemUtil::GetCaptainSkinColorGenderSuffix(int gender) {
    return ResolveCaptainSkinColorGender(gender) == 1 ? 1 : 2;
}

std::string ResultItemUtil::GetCaptainSkinColorIconSpriteName(int id, int gender) {
    return fmt::format("icon_resultitem_2901_{}_{}", id, GetCaptainSkinColorGenderSuffix(gender));
}

SpriteKey ResultItemUtil::getCaptainSkinColorIconSprite(int id, int gender) {
    if (id < 1) return {};
    std::string name = GetCaptainSkinColorIconSpriteName(id, gender);
    SpriteKey k{COLORSKIN_SYSTEM, name};
    if (exists(k)) return k;
    // The name always ends in the gender digit 1 or 2, so swapping the last character gives the
    // other gender's icon of the same color. That second name is returned without being checked.
    char last = name.back();
    name.back() = last == '1' ? '2' : '1';
    return {COLORSKIN_SYSTEM, name};
}

int ResultItemUtil::resolveFarmDressUpTargetByDressId(int dressId) {
    // The last two digits give the part, 1 to 6, which map to targets 2820 to 2825: look 103 has
    // part 3 and gives 2822. Any other ending gives -1.
    int kind = dressId % 100;
    return kind >= 1 && kind <= 6 ? 2819 + kind : -1;
}

ResultItem::Target ResultItemUtil::resolveFarmDressUpTarget(T t, int dressId) {
    // The row's part type names the target when it names any; a look without a row is read from its id, quietly.
    if (farmDressTypeOfDressId) {
        std::string type = farmDressTypeOfDressId(dressId);
        if (!type.empty())
            if (auto byRow = ZUtil::parseEnum<T>(type)) return *byRow;
    }
    // Also reached when the row's type name matches no target. If the id tells nothing either, the
    // caller's target is kept.
    int byId = resolveFarmDressUpTargetByDressId(dressId);
    return byId == -1 ? t : static_cast<T>(byId);
}

SpriteKey ResultItemUtil::getFarmDressUpSprite(T t, int dressId) {
    if (dressId < 1) return {};
    // The name carries the resolved target, which may differ from the one passed in: with no row
    // for look 103, a call with target 2820 gives "icon_resultitem_2822_103".
    return {FARM_DRESSUP_SYSTEM,
            fmt::format("icon_resultitem_{}_{}", n(resolveFarmDressUpTarget(t, dressId)), dressId)};
}

}  // namespace foundation

/*
 * Holds the hero tables and one player's hero state in static members that the rest of the game
 * reads through lookups. initModel parses the tables first, has the collection rebuild its lists
 * from them, and then empties the player's side. Login data and later replies then go through the
 * set and update methods, which replace records in heroDic and refresh the cached red dots and, on
 * the Json paths, the summed reveal bonus. Queries such as CanPromote and getHeroRevealStatBonus
 * read those caches, so their answers are only as fresh as the last update. Texts, icons and level
 * costs are worked out on demand from the tables.
 */
#include "features/heroes/data/HeroDataSet.h"

#include <algorithm>

#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/contents/dungeons/data/SoulDungeonDataSet.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/ZUtil.h"

namespace features {

using engine::Json;
using foundation::Locale;
using foundation::Log;
using foundation::ZUtil;

namespace {

/// Rows of an array keyed by one field; a key met twice is a table error.
template <class T, class Key>
Dict<int, Ref<T>> uniqueRows(const Json& array, const char* table, Key key) {
    // The result is built apart and assigned over the old dictionary by the caller, so a reload
    // drops rows that the new table no longer has. The key is a callable because the tables are
    // keyed by different fields: id, grade, awake, convert_count or hero_id.
    Dict<int, Ref<T>> out;
    for (auto& row : Bean::makeBeanList<T>(array)) {
        int k = key(*row);
        if (out.contains(k)) engine::fail(std::string(table) + " holds key " + std::to_string(k) + " twice");
        out.set(k, row);
    }
    return out;
}

// Copies the wanted table into the caller's slot and returns a reference to that slot. initModel
// reuses one slot for its tables, so each returned reference has to be consumed before the next
// call overwrites it.
const Json& required(const Json& set, const char* key, Json& slot) {
    if (!set.contains(key)) engine::fail(std::string("hero tables lack ") + key);
    slot = set[key];
    return slot;
}

std::string percent(const BBNumber& v) { return Locale::getValue("COMMON.PERCENT", v.toSimpleString(0, 2)); }

/// A hidden ability's percent figure: up to two decimals and no digit grouping (only the figures written without
/// a percent sign, and the share's sentence, group their digits).
std::string ungroupedPercent(float v) {
    return Locale::getValue("COMMON.PERCENT", ZUtil::getLocaleNum(bbtext::trimmed(v, 2, false, 7)));
}

}  // namespace

// ---------------------------------------------------------------- tables

void HeroDataSet::initModel(const Json& json) {
    Json set = json["hero_model_set"];
    Json a;
    // This is the one optional table: without it heroConstModel keeps what it had, which at first
    // is a default record, so GetConstModel has something to return.
    if (set.contains("hero_const")) heroConstModel = Bean::makeBean<HeroConstModel>(set["hero_const"]);
    heroGradeEffectModelDic = uniqueRows<HeroGradeEffectModel>(required(set, "grade_effect_model", a),
                                                               "grade_effect_model", [](auto& r) { return r.id; });
    heroRevealModelDic = uniqueRows<HeroRevealModel>(required(set, "hero_reveal_model", a), "hero_reveal_model",
                                                     [](auto& r) { return r.id; });
    heroModelDic = uniqueRows<HeroModel>(required(set, "hero_model", a), "hero_model", [](auto& r) { return r.id; });

    heroGradeModelDic.clear();
    // Reset before the scan, or a reload with a shorter table would keep the former maximum.
    // UpdateRedDot compares against this value to stop promotion at the top grade.
    _maxGrade = 0;
    for (auto& row : Bean::makeBeanList<HeroGradeModel>(required(set, "hero_grade_model", a))) {
        heroGradeModelDic.set(row->grade, row);
        _maxGrade = std::max(_maxGrade, row->grade);
    }
    heroPromoteModelDic = uniqueRows<HeroPromoteModel>(required(set, "hero_promote_model", a), "hero_promote_model",
                                                       [](auto& r) { return r.id; });
    heroPromoteBonusDic =
        uniqueRows<HeroPromoteBonusStatModel>(required(set, "hero_promote_bonus_stat_model", a),
                                              "hero_promote_bonus_stat_model", [](auto& r) { return r.grade; });
    heroAwakeBonusDic =
        uniqueRows<HeroAwakeBonusStatModel>(required(set, "hero_awake_bonus_stat_model", a),
                                            "hero_awake_bonus_stat_model", [](auto& r) { return r.awake; });
    heroAwakeModelDic.clear();
    _maxAwake = 0;
    for (auto& row : Bean::makeBeanList<HeroAwakeModel>(required(set, "hero_awake_model", a))) {
        heroAwakeModelDic.set(row->awake, row);
        _maxAwake = std::max(_maxAwake, row->awake);
    }
    // A row prices the step out of its awakening level, so the reachable maximum lies one above
    // the last row: rows 0 to 4 give 5.
    _maxAwake += 1;

    heroConvertModelDic = uniqueRows<HeroConvertModel>(required(set, "hero_convert_model", a), "hero_convert_model",
                                                       [](auto& r) { return r.convert_count; });
    // These rows are kept as Ref<HeroConvertModel> so that convertRow can serve both conversion
    // tables. uniqueRows would return a dictionary of the row's own type, hence the duplicate
    // check written out here.
    heroConvertAwakenStoneModelDic.clear();
    for (auto& row :
         Bean::makeBeanList<HeroConvertAwakenStoneModel>(required(set, "hero_convert_awaken_stone_model", a))) {
        if (heroConvertAwakenStoneModelDic.contains(row->convert_count))
            engine::fail("hero_convert_awaken_stone_model holds a count twice");
        heroConvertAwakenStoneModelDic.set(row->convert_count, row);
    }
    // The limits are row counts, not the highest convert_count: five rows give 5 whatever their
    // keys are.
    _maxSoulConvert = static_cast<int>(heroConvertModelDic.size());
    _maxSoulConvertAwakenStone = static_cast<int>(heroConvertAwakenStoneModelDic.size());

    heroSkinDict.clear();
    heroSkinIdxDic.clear();
    for (auto& row : Bean::makeBeanList<HeroSkinModel>(required(set, "hero_skin_model", a))) {
        // Indexing creates the hero's inner dictionary on its first skin. The same row is stored
        // twice, under hero and skin id here and under its table-wide idx below, so both lookups
        // return the same object.
        auto& inner = heroSkinDict[row->hero_id];
        if (inner.contains(row->skin_id))
            engine::fail("hero " + std::to_string(row->hero_id) + " has skin " + std::to_string(row->skin_id) +
                         " twice");
        inner.set(row->skin_id, row);
        heroSkinIdxDic.set(row->idx, row);
    }
    heroManageModelDic = uniqueRows<HeroManageModel>(required(set, "hero_manage_model", a), "hero_manage_model",
                                                     [](auto& r) { return r.hero_id; });
    heroFacilityModelDic = uniqueRows<HeroFacilityModel>(required(set, "hero_facility_model", a), "hero_facility_model",
                                                         [](auto& r) { return r.id; });
    heroRevealProbList.clear();
    std::string probs = required(set, "hero_reveal_prob", a).asNullableText().value_or("");
    // Splits the text at '@', and a piece's position becomes its reveal level: "50@30" gives 50
    // for level 0 and 30 for level 1. Empty pieces are skipped and take no position, so "50@@30"
    // gives the same two entries. The loop ends because start moves one past the text after the
    // last piece.
    for (size_t start = 0; start <= probs.size();) {
        size_t end = probs.find('@', start);
        if (end == std::string::npos) end = probs.size();
        if (end > start) heroRevealProbList.emplace_back(probs.substr(start, end - start));
        start = end + 1;
    }
    _soulLinkConstModel = Bean::makeBean<SoulLinkConstModel>(required(set, "soul_link_const", a));

    // The collection's heroes come from these tables: it hands its list back while rebuilding its own.
    _originalHeroList.clear();
    // Two things must come before this call: heroModelDic has to be filled, and the list above has
    // to be empty, because setOriginalHeroList ignores a new list while it still holds one.
    CollectionDataSet::InitHeroListDic();
    // A new login starts the player's side afresh; the red dots are refreshed as heroes arrive.
    ClearPlayerSessionData();
}

// Resets what belongs to the account and leaves the tables and the original hero list alone, so it
// can also run without a reload of the tables.
void HeroDataSet::ClearPlayerSessionData() {
    heroDic.clear();
    // The dots belong to the heroes: one left by the last account would light a hero this one never owned.
    _reddotDataDic.clear();
    // A fresh default record rather than null, so playerHeroConvert() still returns an object
    // before the first reply arrives.
    _playerHeroConvert = engine::makeRef<PlayerHeroConvert>();
    _convertResultList.clear();
    heroRevealStatBonus.clear();
    // Null marks the soul link as not received yet. Until SetPlayerSoulLink stores a record,
    // GetPlayerSoulLinkLevel and GetMaxMemberCount go to engine::fail.
    _playerSoulLink = nullptr;
    _playerSoulLinkMemberDic.clear();
    _playerSoulLinkMemberIdList.clear();
    // The carrying effects the heroes, the captain and the familiars earned lend every unit their bonus too.
    CarryingEffectDataSet::ClearPlayerSessionData();
}

Ref<HeroModel> HeroDataSet::getHeroModel(int heroId) { return heroModelDic.get(heroId); }

std::vector<Ref<HeroModel>> HeroDataSet::getHeroModelList() {
    std::vector<Ref<HeroModel>> out;
    for (auto& [id, row] : heroModelDic) out.push_back(row);
    return out;
}

Ref<HeroGradeModel> HeroDataSet::getHeroGradeModel(int grade) { return heroGradeModelDic.get(grade); }
Ref<HeroPromoteModel> HeroDataSet::getPromoteModel(int id) { return heroPromoteModelDic.get(id); }
Ref<HeroAwakeModel> HeroDataSet::GetAwakeModel(int awake) { return heroAwakeModelDic.get(awake); }
Ref<HeroRevealModel> HeroDataSet::getHeroRevealModel(int revealId) { return heroRevealModelDic.get(revealId); }

Ref<HeroSkinModel> HeroDataSet::getHeroSkin(int heroId, int skinId) {
    // find is used instead of indexing, which would add an empty entry for an unknown hero and
    // make getHeroSkinModelList return an empty list where it should report none.
    auto* inner = heroSkinDict.find(heroId);
    return inner ? inner->get(skinId) : nullptr;
}

// Takes the table-wide idx, not a skin_id. Only the capital letter and the arguments set it apart
// from getHeroSkin, which needs the hero and the skin id.
Ref<HeroSkinModel> HeroDataSet::GetHeroSkin(int idx) { return heroSkinIdxDic.get(idx); }

std::optional<std::vector<Ref<HeroSkinModel>>> HeroDataSet::getHeroSkinModelList(int heroId) {
    auto* inner = heroSkinDict.find(heroId);
    if (!inner) return std::nullopt;
    std::vector<Ref<HeroSkinModel>> out;
    for (auto& [id, row] : *inner) out.push_back(row);
    return out;
}

namespace {
Ref<HeroConvertModel> convertRow(const Dict<int, Ref<HeroConvertModel>>& rows, int count) {
    // An exact count wins; any other count falls back to the row iterated last. With rows 1 to 5,
    // a count of 9 gets row 5, and so does a count of 0. Null comes back only for an empty table.
    if (auto* row = rows.find(count)) return *row;
    if (rows.empty()) return nullptr;
    Ref<HeroConvertModel> last;
    for (auto& [k, row] : rows) last = row;
    return last;
}
}  // namespace

Ref<HeroConvertModel> HeroDataSet::getConvertModel(int count) { return convertRow(heroConvertModelDic, count); }
Ref<HeroConvertModel> HeroDataSet::getConvertAwakenStoneModel(int count) {
    return convertRow(heroConvertAwakenStoneModelDic, count);
}
Ref<HeroFacilityModel> HeroDataSet::getFacilityModel(int id) { return heroFacilityModelDic.get(id); }
Ref<HeroManageModel> HeroDataSet::getManageModel(int heroId) { return heroManageModelDic.get(heroId); }

Ref<HeroGradeEffectModel> HeroDataSet::GetGradeEffectModel(int gradeEffId) {
    auto row = heroGradeEffectModelDic.get(gradeEffId);
    if (!row) Log::w(std::to_string(gradeEffId) + " is invalid id. CHECK THIS OUT");
    return row;
}

// Maps a hero and one of the three effect grades to an effect id, then uses the lookup by id. An
// unknown hero or any other grade leaves id at 0, so that lookup logs a warning unless the table
// has a row 0.
Ref<HeroGradeEffectModel> HeroDataSet::GetGradeEffectModel(int heroId, int grade) {
    auto model = getHeroModel(heroId);
    int id = 0;
    if (model) {
        if (grade == HeroModel::EFFECT_GRADE_3)
            id = model->grade_effect_3;
        else if (grade == HeroModel::EFFECT_GRADE_2)
            id = model->grade_effect_2;
        else if (grade == HeroModel::EFFECT_GRADE_1)
            id = model->grade_effect_1;
    }
    return GetGradeEffectModel(id);
}

std::optional<BBNumber> HeroDataSet::GetRevealProbValue(int level) {
    // The level is a zero-based position in the list split by initModel. Both ends are checked, so
    // a level past the table gives no value rather than the last one.
    if (level < 0 || static_cast<size_t>(level) >= heroRevealProbList.size()) return std::nullopt;
    return heroRevealProbList[static_cast<size_t>(level)];
}

// ---------------------------------------------------------------- texts

namespace {
// Fills the placeholders of a text key: the pattern TARRANT.NAME_{0} with 12 becomes
// TARRANT.NAME_12, which the callers then look up in the locale.
std::string key1(const char* pattern, int a) { return Locale::format(pattern, {std::to_string(a)}); }
std::string key2(const char* pattern, int a, int b) {
    return Locale::format(pattern, {std::to_string(a), std::to_string(b)});
}
}  // namespace

std::string HeroDataSet::GetName(int heroId) { return Locale::get(key1("TARRANT.NAME_{0}", heroId)); }
std::string HeroDataSet::GetJob(int heroId) { return Locale::get(key1("TARRANT.JOB_{0}", heroId)); }
std::string HeroDataSet::GetHeroComment(int heroId) { return Locale::get(key1("TARRANT.QUOTE_{0}", heroId)); }
std::string HeroDataSet::GetGradeEffectName(int id) { return Locale::get(key1("TARRANT.GRADE_EFFECT_TITLE_{0}", id)); }
std::string HeroDataSet::GetGradeEffectDesc(int id) { return Locale::get(key1("TARRANT.GRADE_EFFECT_DESC_{0}", id)); }

std::string HeroDataSet::GetStory(int heroId, int skinId) {
    // The soul dungeon's ghost skin tells the hero's own story too.
    int ghost = SoulDungeonDataSet::constModel()->ghost_skin_id;
    // Skins 0 and 1 share the hero's base story: hero 7 with skin 1 reads TARRANT.STORY_7, with
    // skin 3 TARRANT.STORY_7_3. The ghost id counts only when it is above 0.
    if (skinId == 0 || skinId == 1 || (ghost > 0 && skinId == ghost))
        return Locale::get(key1("TARRANT.STORY_{0}", heroId));
    return Locale::get(key2("TARRANT.STORY_{0}_{1}", heroId, skinId));
}

std::string HeroDataSet::GetSkinName(int heroId, int skinId) {
    // Skins 0 and 1 are named by skin id alone, so all heroes share those two names. From other
    // ids on, the hero is part of the key, as in TARRANT.SKIN_NAME_7_2.
    if (skinId == 0 || skinId == 1) return Locale::get(key1("TARRANT.SKIN_NAME_{0}", skinId));
    return Locale::get(key2("TARRANT.SKIN_NAME_{0}_{1}", heroId, skinId));
}

std::optional<std::string> HeroDataSet::GetSkinName(int skinIdx) {
    auto row = GetHeroSkin(skinIdx);
    if (!row) return std::nullopt;
    return GetSkinName(row->hero_id, row->skin_id);
}

std::string HeroDataSet::GetSkinDesc(int heroId, int skinId) {
    // Unlike names and stories, descriptions have no shared form: the key holds both ids even for
    // skins 0 and 1.
    return Locale::get(key2("TARRANT.SKIN_DESC_{0}_{1}", heroId, skinId));
}

std::optional<std::string> HeroDataSet::GetSkinDesc(int skinIdx) {
    auto row = GetHeroSkin(skinIdx);
    if (!row) return std::nullopt;
    return GetSkinDesc(row->hero_id, row->skin_id);
}

std::string HeroDataSet::GetHeroRevealName(int heroId) {
    auto model = getHeroModel(heroId);
    // An unknown hero falls back to reveal id 0, so the result is whatever the locale gives for
    // TARRANT.HIDDEN_ABILITY_0.
    return Locale::get(key1("TARRANT.HIDDEN_ABILITY_{0}", model ? model->reveal_id : 0));
}

// Writes one of two figures for a reveal level: the hero's own stat bonus when isPotential is set,
// otherwise the share lent to the account. With isAfter only the bare figure is returned; without
// it the figure goes into a sentence for its stat, and that sentence into an outer one. An unknown
// hero or reveal row ends early with no figure.
std::string HeroDataSet::GetRevealLocale(int heroId, bool isPotential, int level, bool isAfter) {
    auto model = getHeroModel(heroId);
    auto row = model ? getHeroRevealModel(model->reveal_id) : nullptr;
    if (!row) return "";
    if (isPotential) {
        BBNumber v = row->GetBaseStatBonus(level);
        std::string value;
        switch (row->statType) {
            case StatType::CritProb:
            case StatType::CritMag:
            case StatType::SkillProb:
                // These stats are stored as fractions, so 0.125 is shown as 12.5 with a percent
                // sign.
                value = ungroupedPercent(static_cast<float>(v * 100));
                break;
            case StatType::ResistAll:
                // Scaled by 100 like the cases above, but written without a percent sign and with
                // grouped digits.
                value = ZUtil::commaNotation(static_cast<float>(v * 100), 2);
                break;
            default: {
                // Flat stats lose their decimals by truncation, not rounding: 1234.9 counts as
                // 1234. Only a figure above zero gets a plus sign, so 0.9 is shown as a plain 0.
                auto whole = static_cast<int64_t>(v.toDouble());
                value = (whole > 0 ? "+" : "") + ZUtil::commaNotation(whole);
            }
        }
        if (isAfter) return value;
        auto inner = Locale::getValue(key1("TARRANT.HIDDEN_ABILITY_STAT_{0}", static_cast<int>(row->statType)), value);
        return Locale::getValue("TARRANT.HIDDEN_ABILITY_STAT", inner);
    }
    // A level whose bonuses lack this row's revealType counts as 0 instead of failing. The share
    // is a fraction too: 0.02 becomes 2.
    float w = row->GetRevealStatBonus(level).get(row->revealType, 0.0f) * 100.0f;
    if (isAfter) return ungroupedPercent(w);
    auto inner = Locale::getValue(key1("TARRANT.HIDDEN_REVEAL_STAT_{0}", static_cast<int>(row->revealType)),
                                  ZUtil::commaNotation(w, 2));
    return Locale::getValue("TARRANT.REVEAL_ABILITY_STAT", inner);
}

std::string HeroDataSet::GetRevealProb(int level) {
    auto v = GetRevealProbValue(level);
    // The table's figure is already in percent, so it is not multiplied by 100 like the fractions
    // in GetRevealLocale. A level outside the table gives a plain "0" without the sign.
    return v ? percent(*v) : "0";
}

foundation::SpriteKey HeroDataSet::GetGradeEffectIcon(int effectId) {
    // Reads the dictionary directly instead of through GetGradeEffectModel, so an unknown id gives
    // an empty key without logging a warning.
    auto row = heroGradeEffectModelDic.get(effectId);
    if (!row) return {};
    return {AtlasName::SKILL_ICON, row->icon};
}

foundation::SpriteKey HeroDataSet::GetRevealEffectIcon(int revealId) {
    auto row = heroRevealModelDic.get(revealId);
    if (!row) return {};
    return {AtlasName::SKILL_ICON, row->icon};
}

BBNumber HeroDataSet::GetEnchantUIValue(StatType statType, const BBNumber& value) {
    // Only the two critical stats are turned from fractions into percent, 0.05 into 5. Every other
    // stat passes through unchanged, and no sign is added here.
    return statType == StatType::CritProb || statType == StatType::CritMag ? value * 100 : value;
}

// ---------------------------------------------------------------- owned heroes

Ref<Hero> HeroDataSet::getHero(int heroId) { return heroDic.get(heroId); }

std::vector<Ref<Hero>> HeroDataSet::getHeroList() {
    std::vector<Ref<Hero>> out;
    for (auto& [id, hero] : heroDic) out.push_back(hero);
    return out;
}

bool HeroDataSet::IsActiveHero(int heroId) {
    auto hero = getHero(heroId);
    auto manage = getManageModel(heroId);
    // Owning a record is not enough: grade 0 stands for a hero of whom the player has only souls,
    // as updateHeroByHeroView creates them. A hero without a manage row counts as inactive too.
    return hero && manage && manage->is_active && hero->grade != 0;
}

void HeroDataSet::setHeroList(const Json& json) {
    if (json.contains("hero")) {
        // The new list is gathered apart and swapped in only once every hero has been read, so the
        // duplicate check sees just this message and not the heroes held before.
        Dict<int, Ref<Hero>> fresh;
        for (auto& hero : Bean::makeBeanList<Hero>(json["hero"])) {
            if (fresh.contains(hero->hero_id)) engine::fail("hero " + std::to_string(hero->hero_id) + " sent twice");
            fresh.set(hero->hero_id, hero);
        }
        heroDic = std::move(fresh);
        // A full list replaces the heroes, so a hero it no longer holds keeps no dot.
        for (int id : _reddotDataDic.keys())
            if (!heroDic.contains(id)) _reddotDataDic.erase(id);
        // Runs after the swap because UpdateRedDot reads the heroes back from heroDic.
        for (auto& [id, hero] : heroDic) UpdateRedDot(id);
    }
    // Also runs when the message has no "hero" key; the heroes then stay as they were and the sum
    // comes out of them again.
    UpdateHeroRevealBonus();
}

void HeroDataSet::updateHeroList(const Json& array) {
    if (array.isAbsent() || array.isNull()) return;
    for (auto& hero : Bean::makeBeanList<Hero>(array)) updateHero(hero);
    // Once after the whole batch, since the sum goes over all owned heroes and would otherwise be
    // redone for each one.
    UpdateHeroRevealBonus();
}

// Stores the given object itself, replacing any earlier record, and refreshes its dot. It leaves
// the summed reveal bonus alone; the two callers here that take Json refresh it afterwards, and a
// new caller has to do the same if that bonus may have changed.
void HeroDataSet::updateHero(const Ref<Hero>& hero) {
    if (!hero) return;
    heroDic.set(hero->hero_id, hero);
    UpdateRedDot(hero->hero_id);
}

void HeroDataSet::updateHero(const Json& json) {
    if (json.isAbsent() || json.isNull()) return;
    updateHero(Bean::makeBean<Hero>(json));
    UpdateHeroRevealBonus();
}

// Applies one obtained hero. For the target hero the view's own grade and stone count; otherwise
// only amount is added as souls, and the view merely tells which hero it is.
void HeroDataSet::updateHeroByHeroView(const Ref<HeroView>& view, bool isTargetHero, int amount) {
    if (!view) return;
    auto owned = getHero(view->hero_id);
    if (isTargetHero) {
        if (owned) {
            // A reply never edits a hero in place: a fresh copy replaces the one that screens may still hold.
            auto next = engine::makeRef<Hero>(*owned);
            // The grade can only rise: a grade 3 hero with 10 souls who meets a view of grade 2
            // with 5 stones stays at grade 3 and ends with 15 souls.
            next->grade = std::max(owned->grade, view->grade);
            next->soul += view->stone;
            heroDic.set(view->hero_id, next);
        } else {
            heroDic.set(view->hero_id, engine::makeRef<Hero>(view->hero_id, view->grade, view->stone));
            if (!view->player_relationship_list.empty())
                CollectionDataSet::SetPlayerRelationship(view->player_relationship_list);
        }
    } else if (owned) {
        auto next = engine::makeRef<Hero>(*owned);
        next->soul += amount;
        heroDic.set(view->hero_id, next);
    } else {
        // Souls for a hero not owned yet are kept in a record of grade 0, which IsActiveHero does
        // not count as active.
        heroDic.set(view->hero_id, engine::makeRef<Hero>(view->hero_id, 0, amount));
    }
    // Comes last because it compares the record just stored. For a hero still at grade 0 it
    // changes nothing.
    UpdateRedDot(view->hero_id);
}

// Despite the name it stores nothing: it only parses the "hero_view" entry, and applying the
// result is a separate call to updateHeroByHeroView. The list form below works the same way.
Ref<HeroView> HeroDataSet::setHeroView(const Json& json) {
    if (json.isAbsent() || json.isNull()) return nullptr;
    return Bean::makeBean<HeroView>(json["hero_view"]);
}

std::optional<std::vector<Ref<HeroView>>> HeroDataSet::setHeroViewList(const Json& json) {
    if (json.isAbsent() || json.isNull()) return std::nullopt;
    return Bean::makeBeanList<HeroView>(json["hero_view"]);
}

// ---------------------------------------------------------------- conversion and soul link

void HeroDataSet::setPlayerHeroConvert(const Json& jObj) {
    // A reply without this part keeps the current counts instead of resetting them.
    if (jObj.isAbsent() || jObj.isNull()) return;
    _playerHeroConvert = Bean::makeBean<PlayerHeroConvert>(jObj);
}

void HeroDataSet::setConvertResultList(std::vector<Ref<foundation::ResultItem>> list) {
    _convertResultList = std::move(list);
}

void HeroDataSet::SetPlayerSoulLink(const Json& json) {
    // Anything but a record (absent, or damaged into another kind) leaves the soul link as it was.
    if (!json.isObject()) return;
    _playerSoulLink = Bean::makeBean<PlayerSoulLink>(json);
}

int HeroDataSet::GetPlayerSoulLinkLevel() {
    if (!_playerSoulLink) engine::fail("the soul link is asked for before login");
    return _playerSoulLink->link_level;
}

void HeroDataSet::SetPlayerSoulLinkMember(const Json& json) {
    // A login's list or one reply's record; anything else leaves the slots as they were.
    if (!json.isArray() && !json.isObject()) return;
    if (json.isArray()) {
        // The login's list is every slot: slots of an earlier session must not linger.
        _playerSoulLinkMemberDic = {};
        _playerSoulLinkMemberIdList.clear();
        for (auto& member : Bean::makeBeanList<PlayerSoulLinkMember>(json)) {
            _playerSoulLinkMemberDic.set(member->idx, member);
            _playerSoulLinkMemberIdList.push_back(member->hero_id);
        }
        return;
    }
    auto member = Bean::makeBean<PlayerSoulLinkMember>(json);
    _playerSoulLinkMemberDic.set(member->idx, member);
    // The id list is rebuilt from all slots, because the new record may have replaced another
    // hero. If slot 2 held hero 5 and now holds hero 8, merely appending 8 would leave hero 5
    // counted as a member by isSoulLinkMember.
    _playerSoulLinkMemberIdList.clear();
    for (auto& [idx, m] : _playerSoulLinkMemberDic) _playerSoulLinkMemberIdList.push_back(m->hero_id);
}

Ref<PlayerSoulLinkMember> HeroDataSet::GetPlayerSoulLinkMember(int idx) { return _playerSoulLinkMemberDic.get(idx); }

std::vector<Ref<PlayerSoulLinkMember>> HeroDataSet::GetPlayerSoulLinkMemberList() {
    std::vector<Ref<PlayerSoulLinkMember>> out;
    for (auto& [idx, m] : _playerSoulLinkMemberDic) out.push_back(m);
    return out;
}

bool HeroDataSet::isSoulLinkMember(int heroId) {
    return std::find(_playerSoulLinkMemberIdList.begin(), _playerSoulLinkMemberIdList.end(), heroId) !=
           _playerSoulLinkMemberIdList.end();
}

int HeroDataSet::GetMaxMemberCount() {
    if (!_playerSoulLink) engine::fail("the soul link is asked for before login");
    // The limit is the player's added places on top of the table's default: 2 added to a default
    // of 5 gives 7.
    return _playerSoulLink->add_member_count + _soulLinkConstModel->default_count;
}

int HeroDataSet::GetOriginSlotCount() {
    return foundation::FeatureTypeManager::getResultValue(foundation::FeatureType::DecOriginTarrant,
                                                          _soulLinkConstModel->default_origin_count);
}

void HeroDataSet::setOriginalHeroList(std::vector<Ref<HeroModel>> list) {
    // The first list wins and later ones are dropped until initModel clears it, so
    // getOriginalHeroList stays the same between table loads.
    if (_originalHeroList.empty()) _originalHeroList = std::move(list);
}

// ---------------------------------------------------------------- red dots and eligibility

HeroRedDotData& HeroDataSet::GetRedDotData(int heroId) { return _reddotDataDic[heroId]; }

void HeroDataSet::UpdateRedDot(int heroId) {
    // An inactive hero is skipped, not reset: flags set earlier remain as they were. The manage
    // table must therefore be loaded before heroes arrive, or no dot is worked out.
    if (!IsActiveHero(heroId)) return;
    auto hero = getHero(heroId);
    auto& dot = GetRedDotData(heroId);
    auto gradeRow = getHeroGradeModel(hero->grade);
    // The price is in the row of the current grade, and an exact match is enough: 50 souls against
    // a soul_next of 50 light the dot. The top grade or a grade without a row gives false. The
    // equipment flags in the same record are not touched here.
    dot.canPromote = hero->grade != _maxGrade && gradeRow && hero->soul >= gradeRow->soul_next;
    dot.canCollectionReward = hero->collection_grade < hero->grade;
}

// Only reads the stored flag. GetRedDotData indexes the dictionary, so asking about a hero without
// a dot adds a default entry for that hero.
bool HeroDataSet::CanEquip(int heroId, foundation::EquipPart part) { return GetRedDotData(heroId).GetCanEquip(part); }
bool HeroDataSet::CanEquip(int heroId) {
    using foundation::EquipPart;
    return CanEquip(heroId, EquipPart::Weapon) || CanEquip(heroId, EquipPart::Armor) ||
           CanEquip(heroId, EquipPart::Accessory);
}
bool HeroDataSet::CanEquipAll() {
    for (auto& [id, hero] : heroDic)
        if (CanEquip(id)) return true;
    return false;
}
bool HeroDataSet::CanPromote(int heroId) { return GetRedDotData(heroId).canPromote; }
bool HeroDataSet::CanPromoteAll() {
    for (auto& [id, hero] : heroDic)
        if (CanPromote(id)) return true;
    return false;
}
bool HeroDataSet::CanCollectionReward(int heroId) { return GetRedDotData(heroId).canCollectionReward; }
bool HeroDataSet::CanCollectionReward() {
    // Walks the stored dots rather than heroDic and reads each one directly, which avoids adding
    // entries to the dictionary being iterated.
    for (auto& [id, dot] : _reddotDataDic)
        if (dot.canCollectionReward) return true;
    return false;
}

bool HeroDataSet::CanCollectionReward(bool isCollaboration) {
    auto heroes = isCollaboration ? CollectionDataSet::getCollaborationHeroList()
                                  : CollectionDataSet::getNoneCollaborationHeroList();
    for (auto& row : heroes)
        if (CanCollectionReward(row->id)) return true;
    return false;
}

bool HeroDataSet::CanCollectionRewardAttribute(foundation::Attribute attribute) {
    for (auto& row : CollectionDataSet::getHeroList(attribute))
        if (CanCollectionReward(row->id)) return true;
    return false;
}

// The three checks from here on use the manage table alone, so whether the player owns the hero
// plays no part, and a hero without a row is refused. This one lets collaboration heroes through;
// the two random picks do not.
bool HeroDataSet::CanSoulConvert(int heroId) {
    auto m = getManageModel(heroId);
    return m && m->is_active && !m->is_guild && !m->is_arena;
}
bool HeroDataSet::CanPickRandomHero(int heroId) {
    auto m = getManageModel(heroId);
    return m && m->is_active && m->is_collaboration == 0 && !m->is_guild && !m->is_arena && m->is_gacha;
}
bool HeroDataSet::CanPickRandomEquip(int heroId) {
    auto m = getManageModel(heroId);
    // Looser than CanPickRandomHero: guild, arena and non-gacha heroes are accepted here.
    return m && m->is_active && m->is_collaboration == 0;
}

// ---------------------------------------------------------------- progression values

namespace {
// c(L): the magicite of the step from level L - 1 to L.
BBNumber stepCost(int level) {
    BBNumber base = BBNumber::fromFloat(1.3f);
    // The growth factor rises once every 20 levels: levels 2 to 19 have exponent 0, levels 20 to
    // 39 exponent 1, level 40 exponent 2. The closed form in GetTotalLevelUpCost relies on these
    // same blocks.
    BBNumber exponent = BBNumber::Floor(BBNumber::fromFloat(static_cast<float>(level) * 0.05f));
    // Counted from level 2, the first step that costs anything: level 2 costs 100, level 3 costs
    // 101 and level 10 costs 64 + 100 = 164.
    BBNumber square = BBNumber(level - 2) * BBNumber(level - 2);
    return (square + 100) * BBNumber::Pow(base, exponent.toDouble());
}
}  // namespace

// Total cost of going from level 1 to level d. Whole 20-level blocks come from a formula and only
// the rest is added step by step, so the loop runs fewer than 20 times even for high levels. Level
// 1 costs 0 and level 3 costs 100 + 101 = 201.
BBNumber HeroDataSet::GetTotalLevelUpCost(int d) {
    int i = (d + 1) / 20;
    BBNumber x = BBNumber::Zero;
    if (d + 1 >= 20) {
        // The sum of every step of the whole 20-level blocks below level 20i, in closed form.
        BBNumber p = BBNumber::Pow(BBNumber::fromFloat(1.3f), i);
        BBNumber bi(i);
        // For d = 19, i is 1 and p is 1.3: x goes from -3737 to -1137, then to 341.1, and the last
        // line makes it 3585, the same as adding steps 2 to 19 one by one. The constants follow
        // from stepCost, so a change to either must be matched in the other.
        x = (p - 1) * 160000 / 3 - 19737;
        x = x - p * BBNumber(16000 * i - 18000);
        x = x +
            (p * BBNumber::fromFloat(0.3f)) * (BBNumber(10) * (BBNumber(800) * BBNumber::Pow(bi, 2) - bi * 1000 + 579));
        x = x * 100 / 9 - 205;
    }
    BBNumber s = BBNumber::Zero;
    if ((d + 1) % 20 > 0) {
        // Starts right after the blocks, at level 20i, or at 2 when there is no whole block, since
        // level 1 has no step. For d = 20 only step 20 is left: 424 * 1.3 = 551.2 on top of 3585,
        // before gameRounding.
        for (int level = std::max(20 * i, 2); level <= d; ++level) {
            s = s + stepCost(level);
            s.gameRounding();
        }
    }
    return x + s;
}

BBNumber HeroDataSet::GetDiffLevelUpCost(int curLevel, int amount) {
    // The difference of two totals from level 1: two level-ups from level 1 cost 201 - 0.
    return GetTotalLevelUpCost(curLevel + amount) - GetTotalLevelUpCost(curLevel);
}

BBNumber HeroDataSet::GetHeroPromoteBonus(int grade, StatType type) {
    auto row = heroPromoteBonusDic.get(grade);
    return row ? row->GetGradeStatBonus(type) : BBNumber::Zero;
}

BBNumber HeroDataSet::GetHeroAwakeBonus(int awake, StatType type) {
    auto row = heroAwakeBonusDic.get(awake);
    return row ? row->GetAwakeStatBonus(type) : BBNumber::Zero;
}

// Adds up the given skins of one hero. Only Atk and MaxHp have skin values, so other stats give
// zero. Ids the hero has no skin for are skipped, and an id listed twice counts twice.
BBNumber HeroDataSet::GetHeroSkinBonus(int heroId, const std::vector<int>& skinIdList, StatType type) {
    BBNumber sum = BBNumber::Zero;
    for (int skinId : skinIdList) {
        auto row = getHeroSkin(heroId, skinId);
        if (!row) continue;
        if (type == StatType::Atk)
            sum += BBNumber(row->atk_value);
        else if (type == StatType::MaxHp)
            sum += BBNumber(row->max_hp_value);
    }
    return sum;
}

void HeroDataSet::UpdateHeroRevealBonus() {
    // The same sum that an arena opponent's snapshot makes of its heroes.
    Dict<StatType, float> sum;
    for (auto& [type, v] : CombatUnitInfo::CalcHeroRevealStatBonus(getHeroList())) sum.set(type, v);
    // The whole sum is replaced, so a stat that no hero lends any more disappears instead of
    // keeping its old share.
    heroRevealStatBonus = std::move(sum);
}

// Reads the sum cached by UpdateHeroRevealBonus and does not work it out again; a stat without an
// entry gives 0.
BBNumber HeroDataSet::getHeroRevealStatBonus(StatType type) { return BBNumber(heroRevealStatBonus.get(type, 0.0f)); }

}  // namespace features

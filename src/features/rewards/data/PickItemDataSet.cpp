/*
 * Keeps the offers of the pick boxes, and pools of heroes sorted by grade and element from which
 * condition boxes draw their choices. PickItemDataSet::InitModel loads the box tables, and the
 * getters look them up by box id. PickRandomItemDataSet::Init builds the pools from HeroDataSet,
 * so the hero tables must be in before it runs. PickHeroConditionModel joins the two: its flags
 * select pools, and the combined list is made on first use and then kept, so Init has to come
 * before that use.
 */
#include "features/rewards/data/PickItemDataSet.h"

#include <algorithm>

#include "features/battle/data/BattleParse.h"

#include "features/heroes/data/HeroDataSet.h"
#include "features/rewards/data/BoxTableRows.h"
#include "foundation/core/Log.h"

namespace features {

using foundation::Attribute;

namespace {
using box_table_rows::byBox;
using box_table_rows::kElements;

// Groups rows by box and, inside a box, by the key that the caller picks from the row. The same
// key may occur in different boxes, but twice in one box refuses the table, since a lookup by box
// and key can return just one row.
template <class T, class Key>
engine::Dict<int, engine::Dict<int, Ref<T>>> keyedByBox(const engine::Json& rows, const char* member, Key key) {
    engine::Dict<int, engine::Dict<int, Ref<T>>> out;
    if (!rows.exists() || rows.isNull()) return out;
    for (auto& row : Bean::makeBeanList<T>(rows)) {
        auto& box = out[row->id];
        if (box.contains(key(*row)))
            engine::fail(std::string("pick_item: ") + member + " repeats an offer in box " + std::to_string(row->id));
        box.set(key(*row), row);
    }
    return out;
}

template <class T>
engine::Dict<int, Ref<T>> pickUnique(const engine::Json& rows, const char* member) {
    return box_table_rows::unique<T>("pick_item", rows, member);
}

engine::Json pickRequired(const engine::Json& set, const char* member) {
    return box_table_rows::required("pick_item", set, member);
}

// Tells an unknown box from a known one: no value means that no row named the box. A box is
// created only along with its first row, so a list that is returned holds at least one.
template <class T>
std::optional<std::vector<Ref<T>>> valuesOf(const engine::Dict<int, engine::Dict<int, Ref<T>>>& dict, int boxId) {
    auto* box = dict.find(boxId);
    if (!box) return std::nullopt;
    return box->values();
}
}  // namespace

void PickItemDataSet::InitModel(const engine::Json& json) {
    // Accepts both the reply that wraps the tables in pick_item and the bare table object.
    engine::Json set = json.contains("pick_item") ? json["pick_item"] : json;
    // Everything is read before anything is replaced, so a malformed table leaves the last good one in place.
    auto hero = byBox<PickHeroModel>(pickRequired(set, "hero"));
    auto heroCondition = pickUnique<PickHeroConditionModel>(pickRequired(set, "hero_condition"), "hero_condition");
    auto equip = byBox<PickEquipModel>(pickRequired(set, "equip"));
    auto equipCondition = pickUnique<PickEquipConditionModel>(pickRequired(set, "equip_condition"), "equip_condition");
    auto soul = keyedByBox<PickSoulModel>(pickRequired(set, "soul"), "soul", [](auto& r) { return r.hero_id; });
    auto soulCondition = pickUnique<PickSoulConditionModel>(pickRequired(set, "soul_condition"), "soul_condition");
    auto familiarSoul = keyedByBox<PickFamiliarSoulModel>(pickRequired(set, "familiar_soul"), "familiar_soul",
                                                          [](auto& r) { return r.familiar_id; });
    // From here on the members without pickRequired may be absent, which leaves their dictionaries
    // empty. A required member may still be null, and then it too counts as having no rows.
    auto rune = byBox<PickRuneModel>(set["rune"]);
    auto runeCondition = pickUnique<PickRuneConditionModel>(set["rune_condition"], "rune_condition");
    auto stones =
        keyedByBox<PickCaptainSkinColorStoneModel>(set["captain_skin_color_stone"], "captain_skin_color_stone",
                                                   [](auto& r) { return r.captainskincolorstone_id; });
    auto common = byBox<PickMixedModel>(set["common"]);
    // Nothing is parsed any more from this point, so the new tables take over together and the
    // getters don't see a mix of two loads.
    _heroDic = std::move(hero);
    _heroConditionDic = std::move(heroCondition);
    _equipDic = std::move(equip);
    _equipConditionDic = std::move(equipCondition);
    _soulDic = std::move(soul);
    _soulConditionDic = std::move(soulCondition);
    _familiarSoulDic = std::move(familiarSoul);
    _runeDic = std::move(rune);
    _runeConditionDic = std::move(runeCondition);
    _captainSkinColorStoneDic = std::move(stones);
    _commonDic = std::move(common);
}

std::vector<Ref<PickHeroModel>> PickItemDataSet::GetHeroList(int boxId) { return _heroDic.get(boxId, {}); }
Ref<PickHeroConditionModel> PickItemDataSet::GetHeroConditionModel(int boxId) {
    return _heroConditionDic.get(boxId, nullptr);
}
std::vector<Ref<PickEquipModel>> PickItemDataSet::GetEquipList(int boxId) { return _equipDic.get(boxId, {}); }
Ref<PickEquipConditionModel> PickItemDataSet::GetEquipConditionModel(int boxId) {
    return _equipConditionDic.get(boxId, nullptr);
}
std::optional<std::vector<Ref<PickSoulModel>>> PickItemDataSet::GetSoulList(int boxId) {
    return valuesOf(_soulDic, boxId);
}
Ref<PickSoulModel> PickItemDataSet::GetSoul(int boxId, int heroId) {
    auto* box = _soulDic.find(boxId);
    return box ? box->get(heroId, nullptr) : nullptr;
}
Ref<PickSoulConditionModel> PickItemDataSet::GetSoulConditionModel(int boxId) {
    return _soulConditionDic.get(boxId, nullptr);
}
std::optional<std::vector<Ref<PickFamiliarSoulModel>>> PickItemDataSet::GetFamiliarSoulList(int boxId) {
    return valuesOf(_familiarSoulDic, boxId);
}
Ref<PickFamiliarSoulModel> PickItemDataSet::GetFamiliarSoul(int boxId, int familiarId) {
    auto* box = _familiarSoulDic.find(boxId);
    return box ? box->get(familiarId, nullptr) : nullptr;
}
std::vector<Ref<PickRuneModel>> PickItemDataSet::GetRuneList(int boxId) { return _runeDic.get(boxId, {}); }
Ref<PickRuneConditionModel> PickItemDataSet::GetRuneConditionModel(int boxId) {
    return _runeConditionDic.get(boxId, nullptr);
}
std::optional<std::vector<Ref<PickCaptainSkinColorStoneModel>>> PickItemDataSet::GetCaptainSkinColorStoneList(
    int boxId) {
    return valuesOf(_captainSkinColorStoneDic, boxId);
}
Ref<PickCaptainSkinColorStoneModel> PickItemDataSet::GetCaptainSkinColorStone(int boxId, int stoneId) {
    auto* box = _captainSkinColorStoneDic.find(boxId);
    return box ? box->get(stoneId, nullptr) : nullptr;
}

std::vector<Ref<PickMixedModel>> PickItemDataSet::GetMixedList(int boxId) {
    // Sorts a copy, so the stored rows stay in table order. Rows of equal order keep that order
    // among themselves: orders 2, 1, 1 come out as the second, third and first row.
    auto list = _commonDic.get(boxId, {});
    stableSort(list, [](auto& a, auto& b) { return a->order < b->order; });
    return list;
}

Ref<PickMixedModel> PickItemDataSet::GetMixedByPickId(int pickId) {
    // Zero and negative ids are refused before the search, so a row whose pick_id was left at 0 is
    // never found by it.
    if (pickId <= 0) return nullptr;
    // There is no index by pick id, so every box is searched in turn and the first match is
    // returned; the cost grows with the whole table.
    for (auto& [boxId, rows] : _commonDic)
        for (auto& row : rows)
            if (row->pick_id == pickId) return row;
    return nullptr;
}

void PickHeroConditionModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    _isAttributeDic = {};
    _isGradeDic = {};
    const char* elementKeys[] = {"is_fire", "is_water", "is_earth", "is_wind"};
    // The flag names are paired with kElements by position, so both must keep the order fire,
    // water, earth, wind.
    for (int i = 0; i < 4; ++i) _isAttributeDic.set(kElements[i], json.at(elementKeys[i]).asBool());
    const char* gradeKeys[] = {"is_grade1", "is_grade2", "is_grade3"};
    for (int g = 1; g <= 3; ++g) _isGradeDic.set(g, json.at(gradeKeys[g - 1]).asBool());
    // The list was made from the old flags, so it is dropped and the next GetHeroModelList builds
    // it again.
    _heroModelList.reset();
}

const std::vector<Ref<HeroModel>>& PickHeroConditionModel::GetHeroModelList() {
    if (_heroModelList) return *_heroModelList;
    std::vector<Ref<HeroModel>> list;
    // Heroes come out by element and then by grade: with fire and wind set and grades 2 and 3, the
    // order is fire 2, fire 3, wind 2, wind 3. A row with no element or no grade set gives an
    // empty list.
    for (auto element : kElements) {
        if (!_isAttributeDic.get(element, false)) continue;
        for (int g = 1; g <= 3; ++g) {
            if (!_isGradeDic.get(g, false)) continue;
            if (auto* pool = PickRandomItemDataSet::GetAttributeHeroModelList(element, g))
                list.insert(list.end(), pool->begin(), pool->end());
        }
    }
    _heroModelList = std::move(list);
    return *_heroModelList;
}

void PickRandomItemDataSet::Init() {
    _allHeroList.clear();
    _grade1HeroList.clear();
    _grade2HeroList.clear();
    _grade3HeroList.clear();
    _allEquipList.clear();
    for (auto* map : {&_fireHeroList, &_waterHeroList, &_earthHeroList, &_windHeroList}) {
        *map = {};
        // Each element gets an empty list for grades 1 to 3 up front, so a later find returns null
        // only for a grade outside that range, not for a grade without heroes.
        for (int g = 1; g <= 3; ++g) map->set(g, {});
    }
    for (auto& hero : HeroDataSet::getHeroModelList()) {
        if (HeroDataSet::CanPickRandomHero(hero->id)) {
            _allHeroList.push_back(hero);
            // The range is checked first because GetGradeHeroModelList fails on any other grade
            // and would stop the whole build. The cast lets this method fill the lists that the
            // lookup hands out as read-only.
            if (hero->base_grade >= 1 && hero->base_grade <= 3)
                const_cast<std::vector<Ref<HeroModel>>&>(GetGradeHeroModelList(hero->base_grade)).push_back(hero);
            auto* map = attributePools(hero->attribute);
            // The tables hold no recruitable hero of another base grade; one that slips in joins no element pool.
            if (map) {
                if (auto* list = map->find(hero->base_grade))
                    list->push_back(hero);
                else
                    foundation::Log::w("[PickRandomItemDataSet] hero", hero->id, "has base grade", hero->base_grade);
            }
        }
        // Tested apart from the recruit check, so a hero may be in the equipment list without
        // being in any hero pool, and the other way round.
        if (HeroDataSet::CanPickRandomEquip(hero->id)) _allEquipList.push_back(hero);
    }
}

const std::vector<Ref<HeroModel>>& PickRandomItemDataSet::GetGradeHeroModelList(int grade) {
    switch (grade) {
        case 1:
            return _grade1HeroList;
        case 2:
            return _grade2HeroList;
        case 3:
            return _grade3HeroList;
    }
    engine::fail("no hero pool of base grade " + std::to_string(grade));
}

engine::Dict<int, std::vector<Ref<HeroModel>>>* PickRandomItemDataSet::attributePools(Attribute attribute) {
    switch (attribute) {
        case Attribute::Fire:
            return &_fireHeroList;
        case Attribute::Water:
            return &_waterHeroList;
        case Attribute::Earth:
            return &_earthHeroList;
        case Attribute::Wind:
            return &_windHeroList;
        // An element without a pool gives null, which Init takes as a reason to skip the hero and
        // GetAttributeHeroModelList as an error.
        default:
            return nullptr;
    }
}

const std::vector<Ref<HeroModel>>* PickRandomItemDataSet::GetAttributeHeroModelList(Attribute attribute, int grade) {
    auto* map = attributePools(attribute);
    if (!map) engine::fail("no hero pool of element " + std::string(engine::enumName(attribute)));
    // A grade outside 1 to 3 gives null here instead of failing as GetGradeHeroModelList does, so
    // callers have to test the pointer.
    return map->find(grade);
}

}  // namespace features

#pragma once
#include <optional>
#include <vector>

#include "engine/json/Json.h"
#include "features/rewards/data/PickItemTables.h"

namespace features {

/// The offers of every choose-one box, indexed by box id, from the table "pick_item". Each load replaces every
/// index whole.
class PickItemDataSet {
public:
    static void InitModel(const engine::Json& json);

    static std::vector<Ref<PickHeroModel>> GetHeroList(int boxId);
    static Ref<PickHeroConditionModel> GetHeroConditionModel(int boxId);
    static std::vector<Ref<PickEquipModel>> GetEquipList(int boxId);
    static Ref<PickEquipConditionModel> GetEquipConditionModel(int boxId);
    /// None (not an empty list) for a box that does not exist.
    static std::optional<std::vector<Ref<PickSoulModel>>> GetSoulList(int boxId);
    static Ref<PickSoulModel> GetSoul(int boxId, int heroId);
    static Ref<PickSoulConditionModel> GetSoulConditionModel(int boxId);
    static std::optional<std::vector<Ref<PickFamiliarSoulModel>>> GetFamiliarSoulList(int boxId);
    static Ref<PickFamiliarSoulModel> GetFamiliarSoul(int boxId, int familiarId);
    static std::vector<Ref<PickRuneModel>> GetRuneList(int boxId);
    static Ref<PickRuneConditionModel> GetRuneConditionModel(int boxId);
    static std::optional<std::vector<Ref<PickCaptainSkinColorStoneModel>>> GetCaptainSkinColorStoneList(int boxId);
    static Ref<PickCaptainSkinColorStoneModel> GetCaptainSkinColorStone(int boxId, int stoneId);
    /// Sorted by `order`; equal orders keep table order.
    static std::vector<Ref<PickMixedModel>> GetMixedList(int boxId);
    /// The mixed offer of that id in any box; none for an id of 0 or less.
    static Ref<PickMixedModel> GetMixedByPickId(int pickId);

private:
    template <class T>
    using Lists = engine::Dict<int, std::vector<Ref<T>>>;
    template <class T>
    using Keyed = engine::Dict<int, engine::Dict<int, Ref<T>>>;
    static inline Lists<PickHeroModel> _heroDic;
    static inline engine::Dict<int, Ref<PickHeroConditionModel>> _heroConditionDic;
    static inline Lists<PickEquipModel> _equipDic;
    static inline engine::Dict<int, Ref<PickEquipConditionModel>> _equipConditionDic;
    static inline Keyed<PickSoulModel> _soulDic;
    static inline engine::Dict<int, Ref<PickSoulConditionModel>> _soulConditionDic;
    static inline Keyed<PickFamiliarSoulModel> _familiarSoulDic;
    static inline Lists<PickRuneModel> _runeDic;
    static inline engine::Dict<int, Ref<PickRuneConditionModel>> _runeConditionDic;
    static inline Keyed<PickCaptainSkinColorStoneModel> _captainSkinColorStoneDic;
    static inline Lists<PickMixedModel> _commonDic;
};

/// The hero pools that boxes by condition draw from: every recruitable hero, by base grade, and by element and
/// base grade, in hero table order. Rebuilt at every load of the player's data.
class PickRandomItemDataSet {
public:
    static void Init();
    static const std::vector<Ref<HeroModel>>& GetAllHeroModelList() { return _allHeroList; }
    static const std::vector<Ref<HeroModel>>& GetAllEquipModelList() { return _allEquipList; }
    /// Grades 1 to 3; any other grade is a programming error.
    static const std::vector<Ref<HeroModel>>& GetGradeHeroModelList(int grade);
    /// Fire, Water, Earth or Wind (any other is an error); none for a grade outside 1 to 3.
    static const std::vector<Ref<HeroModel>>* GetAttributeHeroModelList(foundation::Attribute attribute, int grade);

private:
    /// The element's pools by base grade; none for an element without pools.
    static engine::Dict<int, std::vector<Ref<HeroModel>>>* attributePools(foundation::Attribute attribute);
    static inline std::vector<Ref<HeroModel>> _allHeroList, _grade1HeroList, _grade2HeroList, _grade3HeroList,
        _allEquipList;
    static inline engine::Dict<int, std::vector<Ref<HeroModel>>> _fireHeroList, _waterHeroList, _earthHeroList,
        _windHeroList;
};

}  // namespace features

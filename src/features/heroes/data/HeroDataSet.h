#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/data/HeroTables.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/CommonEnum.h"

namespace foundation {
class ResultItem;
}

namespace features {

/// The hero tables for the session and the player's heroes: the owned heroes, today's soul conversions, the soul
/// link, the red dots, and the values a hero's progress is worth. Every lookup is safe before loading and finds
/// nothing then.
class HeroDataSet {
public:
    // ---- tables ----
    static void initModel(const engine::Json& json);
    /// Forgets the player's heroes, their red dots and what they lend the account; the tables stay.
    static void ClearPlayerSessionData();
    static Ref<HeroModel> getHeroModel(int heroId);
    static std::vector<Ref<HeroModel>> getHeroModelList();
    static Ref<HeroGradeModel> getHeroGradeModel(int grade);
    static Ref<HeroPromoteModel> getPromoteModel(int promoteId);
    static Ref<HeroAwakeModel> GetAwakeModel(int awake);
    static Ref<HeroRevealModel> getHeroRevealModel(int revealId);
    static Ref<HeroSkinModel> getHeroSkin(int heroId, int skinId);
    static Ref<HeroSkinModel> GetHeroSkin(int idx);
    /// The hero's skins in table order, or none when it has none.
    static std::optional<std::vector<Ref<HeroSkinModel>>> getHeroSkinModelList(int heroId);
    /// The price after a number of conversions; past the table, its last row.
    static Ref<HeroConvertModel> getConvertModel(int convertCount);
    static Ref<HeroConvertModel> getConvertAwakenStoneModel(int convertCount);
    static Ref<HeroFacilityModel> getFacilityModel(int facilityModelId);
    static Ref<HeroManageModel> getManageModel(int heroId);
    static Ref<HeroGradeEffectModel> GetGradeEffectModel(int gradeEffId);
    static Ref<HeroGradeEffectModel> GetGradeEffectModel(int heroId, int grade);
    static Ref<HeroConstModel> GetConstModel() { return heroConstModel; }
    static Ref<SoulLinkConstModel> GetSoulLinkConstModel() { return _soulLinkConstModel; }
    static int maxGrade() { return _maxGrade; }
    /// The highest awakening level a hero can reach: one above the highest cost row.
    static int MaxAwake() { return _maxAwake; }
    static int maxSoulConvert() { return _maxSoulConvert; }
    static int maxSoulConvertAwakenStone() { return _maxSoulConvertAwakenStone; }
    /// The success chance in percent of a reveal attempt at a level, if the table has one.
    static std::optional<BBNumber> GetRevealProbValue(int level);

    // ---- texts and icons ----
    static std::string GetName(int heroId);
    static std::string GetJob(int heroId);
    static std::string GetHeroComment(int heroId);
    static std::string GetGradeEffectName(int effectId);
    static std::string GetGradeEffectDesc(int effectId);
    static std::string GetStory(int heroId, int skinId = 0);
    static std::string GetSkinName(int heroId, int skinId);
    static std::optional<std::string> GetSkinName(int skinIdx);
    static std::string GetSkinDesc(int heroId, int skinId);
    static std::optional<std::string> GetSkinDesc(int skinIdx);
    static std::string GetHeroRevealName(int heroId);
    static std::string GetRevealLocale(int heroId, bool isPotential, int level, bool isAfter);
    static std::string GetRevealProb(int level);
    static foundation::SpriteKey GetGradeEffectIcon(int effectId);
    static foundation::SpriteKey GetRevealEffectIcon(int revealId);
    static std::string WrapLinkLevelStr(const std::string& text) { return "<style=LinkLevel>" + text + "</style>"; }
    static BBNumber GetEnchantUIValue(StatType statType, const BBNumber& value);

    // ---- owned heroes ----
    static Ref<Hero> getHero(int heroId);
    static bool checkHero(int heroId) { return heroDic.contains(heroId); }
    static std::vector<Ref<Hero>> getHeroList();
    static bool IsActiveHero(int heroId);
    /// Login: the "hero" array of the player data replaces every hero.
    static void setHeroList(const engine::Json& json);
    static void updateHeroList(const engine::Json& array);
    static void updateHero(const Ref<Hero>& hero);
    static void updateHero(const engine::Json& json);
    static void updateHeroByHeroView(const Ref<HeroView>& heroView, bool isTargetHero, int amount);
    static Ref<HeroView> setHeroView(const engine::Json& json);
    static std::optional<std::vector<Ref<HeroView>>> setHeroViewList(const engine::Json& json);

    // ---- soul conversion ----
    static void setPlayerHeroConvert(const engine::Json& jObj);
    static Ref<PlayerHeroConvert> playerHeroConvert() { return _playerHeroConvert; }
    static void setConvertResultList(std::vector<Ref<foundation::ResultItem>> list);
    static const std::vector<Ref<foundation::ResultItem>>& convertResultList() { return _convertResultList; }

    // ---- soul link ----
    static void SetPlayerSoulLink(const engine::Json& json);
    static Ref<PlayerSoulLink> GetPlayerSoulLink() { return _playerSoulLink; }
    static int GetPlayerSoulLinkLevel();
    /// One object stores its slot; an array (the login) stores every slot.
    static void SetPlayerSoulLinkMember(const engine::Json& json);
    static Ref<PlayerSoulLinkMember> GetPlayerSoulLinkMember(int idx);
    static std::vector<Ref<PlayerSoulLinkMember>> GetPlayerSoulLinkMemberList();
    static bool isSoulLinkMember(int heroId);
    static int GetMaxMemberCount();
    /// The number of origin slots, with the account's bonus.
    static int GetOriginSlotCount();

    // ---- collection list ----
    static void setOriginalHeroList(std::vector<Ref<HeroModel>> list);
    static const std::vector<Ref<HeroModel>>& getOriginalHeroList() { return _originalHeroList; }

    // ---- red dots ----
    static HeroRedDotData& GetRedDotData(int heroId);
    static void UpdateRedDot(int heroId);
    static bool CanEquip(int heroId, foundation::EquipPart part);
    static bool CanEquip(int heroId);
    static bool CanEquipAll();
    static bool CanPromote(int heroId);
    static bool CanPromoteAll();
    static bool CanCollectionReward(int heroId);
    static bool CanCollectionReward();
    /// Some collaboration hero of the collection (or, without the flag, some other hero of it) has a reward waiting.
    static bool CanCollectionReward(bool isCollaboration);
    /// Some collection hero of the attribute has a collection reward waiting.
    static bool CanCollectionRewardAttribute(foundation::Attribute attribute);

    // ---- eligibility ----
    static bool CanSoulConvert(int heroId);
    static bool CanPickRandomHero(int heroId);
    static bool CanPickRandomEquip(int heroId);

    // ---- progression values ----
    static BBNumber GetTotalLevelUpCost(int destinationLevel);
    /// The magicite that `amount` level-ups from `curLevel` cost.
    static BBNumber GetDiffLevelUpCost(int curLevel, int amount);
    static BBNumber GetHeroPromoteBonus(int grade, StatType type);
    static BBNumber GetHeroAwakeBonus(int awake, StatType type);
    static BBNumber GetHeroSkinBonus(int heroId, const std::vector<int>& skinIdList, StatType type);
    /// The account-wide share of every owned hero's hidden ability, summed.
    static void UpdateHeroRevealBonus();
    static BBNumber getHeroRevealStatBonus(StatType type);

private:
    static inline Dict<int, Ref<HeroModel>> heroModelDic;
    static inline Dict<int, Ref<HeroGradeModel>> heroGradeModelDic;
    static inline Dict<int, Ref<HeroPromoteModel>> heroPromoteModelDic;
    static inline Dict<int, Ref<HeroPromoteBonusStatModel>> heroPromoteBonusDic;
    static inline Dict<int, Ref<HeroAwakeModel>> heroAwakeModelDic;
    static inline Dict<int, Ref<HeroAwakeBonusStatModel>> heroAwakeBonusDic;
    static inline Dict<int, Ref<HeroConvertModel>> heroConvertModelDic;
    static inline Dict<int, Ref<HeroConvertModel>> heroConvertAwakenStoneModelDic;
    static inline Dict<int, Dict<int, Ref<HeroSkinModel>>> heroSkinDict;
    static inline Dict<int, Ref<HeroSkinModel>> heroSkinIdxDic;
    static inline Dict<int, Ref<HeroManageModel>> heroManageModelDic;
    static inline Dict<int, Ref<HeroFacilityModel>> heroFacilityModelDic;
    static inline Dict<int, Ref<HeroGradeEffectModel>> heroGradeEffectModelDic;
    static inline Dict<int, Ref<HeroRevealModel>> heroRevealModelDic;
    static inline std::vector<BBNumber> heroRevealProbList;
    static inline Ref<HeroConstModel> heroConstModel = engine::makeRef<HeroConstModel>();
    static inline Ref<SoulLinkConstModel> _soulLinkConstModel = engine::makeRef<SoulLinkConstModel>();
    static inline int _maxGrade = 0, _maxAwake = 0, _maxSoulConvert = 0, _maxSoulConvertAwakenStone = 0;

    static inline Dict<int, Ref<Hero>> heroDic;
    static inline Ref<PlayerHeroConvert> _playerHeroConvert = engine::makeRef<PlayerHeroConvert>();
    static inline std::vector<Ref<foundation::ResultItem>> _convertResultList;
    static inline Ref<PlayerSoulLink> _playerSoulLink;
    static inline Dict<int, Ref<PlayerSoulLinkMember>> _playerSoulLinkMemberDic;
    static inline std::vector<int> _playerSoulLinkMemberIdList;
    static inline Dict<int, HeroRedDotData> _reddotDataDic;
    static inline std::vector<Ref<HeroModel>> _originalHeroList;
    static inline Dict<StatType, float> heroRevealStatBonus;
};

}  // namespace features

#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/json/Json.h"
#include "features/corvane/data/FacilityTables.h"
#include "features/player/data/ContentsDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/TickGenerator.h"

namespace features {

struct HeroFacilityModel;

/// The room tables, the player's rooms with their heroes, the five bonuses that battle and familiar read from the
/// rooms, the new-room marks and the two research countdowns. The rooms' account bonuses come only from the
/// server's bonus list of the source Facility.
class FacilityDataSet {
public:
    static constexpr const char* BASE_POINT = foundation::AtlasName::BASE_POINT;

    static void InitModel(const engine::Json& json);
    /// Forgets the player's rooms and the heroes placed in them; the tables stay.
    static void ClearPlayerSessionData();
    static ContentsType GetContentsType(FacilityType type);
    static bool IsFacilityUnlock(FacilityType type);
    static int GetFacilityUnlockLevel(FacilityType type);

    static std::vector<Ref<FacilityModel>> GetFacilityModelList();
    static Ref<FacilityModel> GetFacilityModel(FacilityType type);
    static std::vector<Ref<FacilityLevelModel>> GetFacilityLevelModelList(FacilityType type);
    static Ref<FacilityLevelModel> GetFacilityLevelModel(FacilityType type, int level);
    static std::vector<Ref<PlayerFacility>> GetFacilityList();
    static Ref<PlayerFacility> GetFacility(FacilityType type);
    static BBNumber GetFacilityLevelUpCost(FacilityType type, int level);

    static BBNumber GetKitchenMaxHpBonus();
    static int GetKitchenStageImmune();
    static BBNumber GetStrategyAtkBonus();
    static BBNumber GetFamiliarAtkBonus();
    static BBNumber GetFamiliarAtkSpdBonus();

    static FacilityType GetHeroFacilityInfo(int heroId);
    static void SetPlayerFacility(Ref<PlayerFacility> facility);
    static void SetPlayerFacility(const engine::Json& json);
    static void SetPlayerFacilityList(const engine::Json& array);
    static void SetNewPlayerFacilityList(const engine::Json& array);
    static bool IsNewFacility(FacilityType type);
    static void RemoveNewFacility(FacilityType type);
    static void SetHeroFacilityInfo();

    static std::string GetFacilityName(FacilityType type);
    static std::string GetFacilityDesc(FacilityType type);
    static std::string GetFeatureTypeName(FeatureType type);
    static ResourceManager::SpriteRef GetIcon(FacilityType type);
    static ResourceManager::SpriteRef GetBgSprite(FacilityType type);

    static foundation::RemainTimer& LaboratoryRemainTimer() { return *_laboratoryTimer; }
    static foundation::RemainTimer& TrainingRoomRemainTimer() { return *_trainingTimer; }

    static void clear();

private:
    static void makeTimers();
    static inline engine::Dict<FacilityType, Ref<FacilityModel>> _facilityModelDic;
    static inline engine::Dict<FacilityType, engine::Dict<int, Ref<FacilityLevelModel>>> _levelModelDic;
    static inline engine::Dict<FacilityType, Ref<PlayerFacility>> _playerFacilityDic;
    static inline engine::Dict<int, FacilityType> _heroFacilityDic;
    static inline std::unique_ptr<foundation::RemainTimer> _laboratoryTimer =
        std::make_unique<foundation::RemainTimer>();
    static inline std::unique_ptr<foundation::RemainTimer> _trainingTimer = std::make_unique<foundation::RemainTimer>();
};

/// Texts of a room's abilities and the automatic hero placement.
class FacilityUtil {
public:
    /// The two heroes the placement chooses for a room; nothing is sent.
    static std::pair<int, int> autoSetHero(FacilityType type);
    /// Title and value of ability slot 1 (index 1) or 2 (any other index) at a level row.
    static std::pair<std::string, std::string> getLocaleData(int index, const FacilityModel& model,
                                                             const FacilityLevelModel* level);
    static std::pair<std::string, std::string> getLocaleData(const HeroFacilityModel& skill);
};

}  // namespace features

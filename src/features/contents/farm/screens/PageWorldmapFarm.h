#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "features/contents/farm/data/FarmBeans.h"
#include "features/contents/farm/screens/FarmLandViews.h"
#include "features/player/data/PlayerBeans.h"
#include "features/stage/screens/worldmap/ObjWorldmapContents.h"
#include "features/stage/screens/worldmap/PageWorldmapContents.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

class UIFarmDressThing;

/// The farm: the player's own, or another player's during a visit (the farm data decide which). It draws the lands
/// and their crops, acts on one land through the crop bubble or on all of them through the batch buttons, and
/// opens every other farm screen. It holds no farm data of its own and redraws from the farm data after each reply.
class PageWorldmapFarm : public PageWorldmapContents {
    COMPONENT(PageWorldmapFarm)
public:
    static constexpr float FarmBatchCdSeconds = 0.5f;
    static constexpr float VisitFarmAutoRefreshSeconds = 15.0f;
    static constexpr float RuntimeCropRefreshSeconds = 0.25f;
    static constexpr const char* LocaleVisitFarmRefreshCountdown = "FARM.VISIT_FARM_REFRESH_COUNTDOWN";
    /// The end of the harvest festival's buff banner: 15 October 2026, 06:00 UTC.
    static constexpr int64_t FarmBuffEventEndUnix = 1792044000;
    static constexpr int FarmGiftPackageId = 922;
    static constexpr int FarmPrivilegedCardProductId = 305;
    static constexpr const char* VisitPlayerInfoKey = "visit_player_info";
    /// The figure a land plays when it is watered or fertilised.
    static constexpr const char* AssistFigureKey = "ui/skeleton/farm_assist_SkeletonData.asset";

    struct SeedPlantPlan {
        int SeedId = 0;
        std::vector<int> LandIndexes;
    };

    VIEW_OPTIONAL(engine::Button, _closeBtn);
    VIEW_OPTIONAL(engine::Button, _homeBtn);
    VIEW(PageWorldmapFarmStage, tPageWorldmapFarmStage);
    VIEW(UIObjEnum, tEnum_Token);
    VIEW_OPTIONAL(engine::GameObject, myGroup);
    VIEW_OPTIONAL(engine::GameObject, hisGroup);
    VIEW_OPTIONAL(engine::GameObject, Atlas_Obj_Reddot);
    VIEW(engine::Label, farmLv);
    VIEW(engine::Label, Text_PowerCount);
    VIEW(engine::Label, text_cropsNumber);
    VIEW(engine::Label, Text_waterCount);
    VIEW(engine::Label, Text_manurecCount);
    VIEW(engine::Label, Text_waterTime);
    VIEW(engine::Label, Text_fertilizeTime);
    VIEW_OPTIONAL(engine::Label, Text_Buff);
    VIEW_OPTIONAL(engine::Label, Text_Countdown);
    VIEW_OPTIONAL(engine::Label, _nameText);
    VIEW_OPTIONAL(engine::Label, Text_Lv);
    VIEW_OPTIONAL(engine::Label, Text_Guild);
    VIEW(engine::Slider, farmLv_Slider_Power);
    VIEW_OPTIONAL(engine::SkeletonGraphic, _captainSD);
    VIEW_VALUE(float, tPopOffsetY, -150);

    VIEW(engine::Button, tBtn_Atlas);
    VIEW(engine::Button, tBtn_knapsack);
    VIEW(engine::Button, tBtn_Sell);
    VIEW(engine::Button, tBtn_Shop);
    VIEW(engine::Button, tBtn_Relic);
    VIEW_OPTIONAL(engine::Button, tBtn_Buddy);
    VIEW(engine::Button, tBtn_FriendVistor);
    VIEW_OPTIONAL(engine::Button, Btn_homeFarm);
    VIEW_OPTIONAL(engine::Button, Btn_rule);
    VIEW_OPTIONAL(engine::Button, Btn_Gift);
    VIEW(engine::Button, Btn_Dress);
    VIEW_OPTIONAL(engine::Button, Btn_farmPrivilege);
    VIEW(engine::Button, Btn_Plant);
    VIEW(engine::Button, Btn_Gain);
    VIEW(engine::Button, Btn_Manure);
    VIEW(engine::Button, Btn_Water);
    VIEW_OPTIONAL(engine::Button, Btn_Thief);
    VIEW(engine::Image, imgPlant_cd);
    VIEW(engine::Image, imgGain_cd);
    VIEW(engine::Image, imgManure_cd);
    VIEW(engine::Image, imgWater_cd);
    VIEW_OPTIONAL(engine::Image, imgThief_cd);

    /// The land views (view i shows land i + 1), the crop bubble and the scenery's decoration, all inside the stage.
    std::vector<FarmFarmland*> tFarmFarmlands;
    FarmCropBubble* tFarmCrop_Bubble = nullptr;
    UIFarmDressThing* tFarmDressThing = nullptr;

    static ParamRef MakeParam(const Ref<PlayerInfo>& playerInfo);

    // ---- rules, readable without the page
    static bool IsVisitingOtherFarm();
    static std::string FormatFarmReduceDurationSeconds(int totalSeconds);
    static bool HasAtlasRewardReddot();
    static int GetFarmlandSeedState(const PlayerFarmLand* land);
    static int InferGrowthPhaseFromServerSegmentDuration(const PlayerFarmLand* land);
    static int BestStageByClosestDuration(int typeKey, int quality, int64_t segSec, int fromStage, int toStage);
    static std::vector<Ref<PlayerFarmSeed>> GetSortedBubbleSeeds();
    static std::vector<int> GetPlantableEmptyLandIndexes();
    static std::vector<SeedPlantPlan> BuildPlantAllPlan();
    static int AssistDailyLimit(bool isWater);
    static int AssistDailyUsed(bool isWater);
    static int GetMyAssistRemainCount(bool isWater);
    static std::string BuffBannerText();
    /// The texts of the level panel, as `RefreshFarmLevelUI` writes them.
    struct LevelPanel {
        int level = 1, exp = 0, needed = 1, unlocked = 0, planted = 0, tokens = 0, water = 0, fertilize = 0;
    };
    LevelPanel ComputeLevelPanel() const;

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void onBack() override;

    void RefreshFarmViewMode();
    void RefreshVisitOwnerProfileUI();
    void RefreshFarmLevelUI();
    void RefreshVisitFarmDataFromServer();
    void RefreshAtlasEntryReddot();
    void RefreshFarmHarvestTipsState();
    void RefreshFarmDressThing();
    void RefreshFarmAfterMailReceive();
    void EnableStageInput();
    void OnFarmShopBuy();
    void OnFarmVisitStealRefresh();
    void BuildBuffCountdown();
    int GetAssistOwnerPlayerId(const PlayerFarmLand* land = nullptr) const;
    bool isVisiting() const { return _isVisitingOtherFarm; }

    // ---- lands and the bubble
    Ref<PlayerFarmLand> GetPlayerFarmLandByFarmlandIndex(int index) const;
    void RefreshFarmlandUnlockState();
    void RefreshFarmlandUnlockStateIfChanged();
    void RefreshFarmlandCropState();
    bool ResolveMatureBubbleVisible(const PlayerFarmLand* land, int displaySeedState, int owner) const;
    bool ResolveProtectCoverVisible(const PlayerFarmLand* land, int displaySeedState) const;
    void ShowFarmlandBubble(FarmFarmland& land);
    void RefreshSelectedFarmlandBubble();
    void ResetFarmlandSelection();
    void BuildSowCropSlots();
    void PlayCollectSuccessEffects(const std::vector<int>& requested);
    void PlayStealSuccessEffects();
    void PlayCollectSuccessEffectByLandIndex(int landIndex);
    void PlayFarmlandAssistAnimByLandIndex(int landIndex, bool isWater);
    void PlayFarmlandAssistAnimByLandIndexes(const std::vector<int>& landIndexes, bool isWater);
    int selectedFarmlandIndex() const { return _selectedFarmlandIndex; }

    // ---- actions on one land
    void OnClickFarmland(FarmFarmland& land);
    void OnClickLockedFarmland(FarmFarmland& land);
    void OnClickSowCrop(int seedId);
    void OnHarvestFarmland(FarmFarmland& land);
    void OnStealFarmland(FarmFarmland& land);
    void OnClickShovel();
    void OnClickWater() { OnClickAssist(true); }
    void OnClickFertilize() { OnClickAssist(false); }
    void OnClickWarehouseFromBubble();
    void OnClickReinforce();
    bool PlantByKnapsackSelectedSeed(int seedId, std::function<void()> onComplete);
    int ResolveWarehousePlantLandIndex();
    bool IsMyAssistDailyLimitReached(bool isWater) const;
    bool IsOwnerAssistDailyLimitReached() const;

    // ---- batch actions
    void OnClickPlantAll();
    void OnClickGainAll();
    void OnClickWaterAll() { OnClickAssistAll(true); }
    void OnClickFertilizeAll() { OnClickAssistAll(false); }
    void OnClickStealAll();
    std::vector<int> GetBatchAssistTargetLandIndexes(bool isWater) const;
    void RefreshVisitStealUi();
    void StopAllBatchCooldowns();

    // ---- menus
    void OnClickAtlas();
    void OnClickSell();
    void OnClickShop();
    void OnClickRelic();
    void OnClickBuddy();
    void OnClickFriendVistor();
    void OnClickHomeFarm();
    void OnClickRuleBtn();
    void OnClickGiftBtn();
    void OnClickDressBtn();
    void OnClickFarmPrivilegeBtn();

    /// Opens the own farm, the one way in of every caller: the farm, then its atlas, then the page. `afterShown` runs
    /// once the page is shown; `refused` runs instead when the farm or its atlas is refused or the page cannot open.
    /// `reopen` closes an open farm page first (the way home from a visited farm); every other way in shows it.
    static void OpenOwnFarm(std::function<void()> afterShown = nullptr, std::function<void()> refused = nullptr,
                            bool reopen = false);
    /// Opens another player's farm (nothing for no profile, the player's own or an id below 1): the farm is asked for
    /// under the server overlay; on its reply `replied` runs and the loading cover comes up; once it covers the game,
    /// `covered` runs, an open farm page closes and the page opens anew on the visited farm, and then `shown` runs.
    static void OpenVisitedFarm(const Ref<PlayerInfo>& playerInfo, std::function<void()> replied = nullptr,
                                std::function<void()> covered = nullptr, std::function<void()> shown = nullptr);

protected:
    void update() override;

private:
    struct BatchCooldown {
        engine::RoutineHandle routine;
        bool running = false;
    };
    static engine::Routine FarmBatchCdRoutine(PageWorldmapFarm* self, engine::Image* fill, BatchCooldown* cd);
    bool StartBatchCooldown(BatchCooldown& cd, engine::Image* fill);
    void StopFarmBatchCdRef(BatchCooldown& cd, engine::Image* fill);
    void SetStageInput(bool on);
    void FullRedraw();
    void OnClickAssist(bool isWater);
    void OnClickAssistAll(bool isWater);
    void PlayMyAssistRemainToast(bool isWater);
    void ExecutePlantAllPlan(std::shared_ptr<std::vector<SeedPlantPlan>> plan, size_t index);
    bool TryProceedHarvestCollect();
    void CaptureSelectedFarmlandSyncCache(const PlayerFarmLand* land);
    bool SelectedSnapshotDiffers(const PlayerFarmLand& land, int state) const;
    void TickVisitFarmAutoRefresh();
    void StartVisitFarmAutoRefresh();
    void StopVisitFarmAutoRefresh();
    void RequestVisitFarmAutoRefresh();
    void AfterVisitFarmAutoRefresh();
    void RefreshVisitFarmCountdownText(bool force);
    void ClearOutsidePress();
    void BindFarmlands();

    bool _isVisitingOtherFarm = false;
    Ref<PlayerInfo> _visitPlayerInfo;
    int _selectedFarmlandIndex = -1;
    int _warehousePreferredLandIndex = -1;
    int _lastUnlockLandCount = -1;
    double _nextRuntimeCropRefreshAt = 0;
    bool _selectedFarmlandSyncValid = false;
    int _syncDisplayState = 0;
    int64_t _syncLandUpdateAt = 0, _syncStageBegin = 0, _syncStageEnd = 0, _syncGrowthId = 0;
    int _syncWaterReduce = 0, _syncFertilizeReduce = 0;
    bool _visitFarmAutoRefreshPending = false;
    double _visitFarmNextRefreshAt = 0;
    int _lastVisitCountdownDisplayedSec = -1;
    bool _visitAutoRefreshOn = false;
    bool _isTransitionToFarmBattle = false;
    std::unique_ptr<foundation::RemainTimer> _buffTimer;
    bool _prevMultiTouchEnabled = true;
    BatchCooldown _plantCd, _gainCd, _manureCd, _waterCd, _thiefCd;
    std::unique_ptr<UIWorldmapHome> _worldmapHome;
};

/// The farm on the world map: a tap opens the own farm, or says why it is locked.
class ObjWorldmapFarm : public ObjWorldmapContents {
    COMPONENT(ObjWorldmapFarm)
public:
    void OnCreate() override;
    void BuildInfo() override { _typeSetting->active(1); }
    void BuildTicket() override {}
    bool IsEvent() override { return false; }
    void OnClickBtn() override;
    void EnterFarm();
};

}  // namespace features

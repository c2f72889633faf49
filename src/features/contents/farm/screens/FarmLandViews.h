#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Math.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/layout/RectTransform.h"
#include "engine/layout/View.h"
#include "engine/render/Canvas.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "features/contents/farm/data/FarmBeans.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// The crop on one land: the picture of its growth stage, the ripe marker and, on a visited farm, the cover of a
/// crop still protected. A change of stage flashes and restarts the stage's idle animation.
class FarmFarmlandCrop : public engine::Component {
    COMPONENT(FarmFarmlandCrop)
public:
    VIEW_LIST(engine::Image, crops);
    VIEW_OPTIONAL(engine::GameObject, bubble_mature);
    VIEW_OPTIONAL(engine::Animator, crop_Animator);
    VIEW_OPTIONAL(engine::GameObject, protectCover);
    /// The nodes of the harvest burst and of the flash of a new stage; the crop dresses their particles itself.
    VIEW_OPTIONAL(engine::GameObject, tParticleSystem);
    VIEW_OPTIONAL(engine::GameObject, tFlash);

    /// The sprite of a growth stage (1..3) of a seed type.
    static std::string StageSpriteName(int stage, int typeKey);

    void SetState(int state, int seedId, bool showMatureBubble, bool showProtectCover);
    bool IsMature() const { return _state == 3; }
    void Harvest() { SetState(0, 0, true, false); }
    void PlayCollectSuccessEffect();
    /// Enables the idle of the current stage from its start ("Crop1" to "Crop3"); an empty land has none.
    void ApplyCropAnimatorForCurrentStage();
    /// The stage idles every crop shares.
    static std::shared_ptr<const engine::AnimatorController> StageAnimator();
    int state() const { return _state; }
    /// How many times the stage changed (each change flashes once).
    int flashCount() const { return _flashCount; }

protected:
    void onEnable() override { ApplyCropAnimatorForCurrentStage(); }

private:
    /// The burst on a node, made on first use: `count` sparks of `colour`, once.
    static engine::ParticleSystem* burstOn(engine::GameObject* node, uint32_t colour, int count, float speed);
    int _state = 0;
    int _flashCount = 0;
};

/// One land of the farm page: the plot, its lock and selection frame, the crop, the ripe bubble, and the short
/// watering or fertilising animation. It only draws what the page tells it and reports taps to the page.
class FarmFarmland : public engine::Component {
    COMPONENT(FarmFarmland)
public:
    using Callback = std::function<void(FarmFarmland&)>;
    static constexpr const char* AssistAnimFertilize = "feiliao";
    static constexpr const char* AssistAnimWater = "shuihu";

    VIEW(engine::Button, tBtn_Farmland);
    VIEW_OPTIONAL(engine::Button, tBubble_mature);
    VIEW(engine::Image, tImg_Lock);
    VIEW(engine::Image, tImg_Select);
    VIEW_OPTIONAL(engine::Image, tImg_Farmland);
    VIEW(FarmFarmlandCrop, tFarm_Crops);
    VIEW_OPTIONAL(engine::SkeletonGraphic, Obj_AssistAnims);

    int index = 0;

    engine::Image* FarmlandImage() const { return tImg_Farmland.get(); }
    engine::Image* LockImage() const { return tImg_Lock.get(); }

    void Init(int idx, Callback clickCb, Callback harvestCb, Callback lockClickCb, Callback stealCb);
    void SetSeedState(int state, int seedId, bool showMatureBubble, bool showProtectCover);
    void SetSelect(bool isSelected);
    void SetLock(bool isLock);
    bool IsLocked() const;
    void SetMatureHarvestEnabled(bool enabled) { _allowMatureHarvest = enabled; }
    void SetMatureStealEnabled(bool enabled) { _allowMatureSteal = enabled; }
    void PlayCollectSuccessEffect() { tFarm_Crops->PlayCollectSuccessEffect(); }
    void ShovelCrop() { tFarm_Crops->Harvest(); }
    void PlayInteractAnim(bool isWater);
    void OnClickFarmland();
    void OnClickMatureBubble();

private:
    static engine::Routine HideAssistAnimAfter(FarmFarmland* self, float seconds);
    Callback _clickCb, _harvestCb, _stealCb, _lockClickCb;
    bool _allowMatureHarvest = true;
    bool _allowMatureSteal = false;
    engine::RoutineHandle _assistAnimHideRoutine;
};

/// One seed offered for sowing in the crop bubble.
class FarmSowCrop : public engine::Component {
    COMPONENT(FarmSowCrop)
public:
    VIEW(engine::Button, tBtn_sowCrop);
    VIEW(engine::Image, ticon_Crop);
    VIEW_OPTIONAL(engine::Image, tbg_quality);
    VIEW(engine::Label, count);
    VIEW_OPTIONAL(engine::GameObject, Collected);

    void Bind(int seedId, int seedCount, const std::string& icon, std::function<void(int)> onClickSowCb);
    void OnClickSowCrop();
    int seedId() const { return _seedId; }

private:
    int _seedId = 0;
    std::function<void(int)> _onClickSowCb;
};

/// The stage windows the client runs for lands whose server window is over, kept for the whole session so that
/// reopening a land's bubble does not restart its countdown.
class FarmLandStageWindowCache {
public:
    static constexpr int ClockSkewToleranceSeconds = 3;
    struct Entry {
        int64_t BeginAt = 0, EndAt = 0, GrowthId = 0;
        int SeedId = 0, DisplayStage = 0;
        int64_t ServerStageBegin = 0, ServerStageEnd = 0;
    };
    static inline std::map<int, Entry> ByLandIndex;

    static void ClearLand(int landIndex);
    static bool TryGetSynthetic(const PlayerFarmLand* land, int displayStage, int64_t& beginAt, int64_t& endAt);
    static void SetSynthetic(int landIndex, int64_t growthId, int seedId, int displayStage, int64_t beginAt,
                             int64_t endAt, int64_t serverStageBegin, int64_t serverStageEnd);
};

/// The panel over the selected land: the seeds to sow on an empty land of the own farm, or the crop on a planted
/// one with its growth countdown, remaining fruit, the waterings and fertilisings still possible, and the shovel,
/// water, fertilise and seed bag buttons. The page decides what each button does.
class FarmCropBubble : public engine::Component {
    COMPONENT(FarmCropBubble)
public:
    using Action = std::function<void()>;
    static constexpr const char* LocaleRemainingFruit = "FARM.CURRENT_REMAINING_FRUIT";
    static constexpr const char* LocaleGrowthTotalTime = "FARM.SEED_GROWTH_TOTAL_TIME";
    static constexpr const char* LocaleGrowthStageTime = "FARM.SEED_GROWTH_STAGE_TIME";

    VIEW(engine::GameObject, notCrop_bubble);
    VIEW_LIST(FarmSowCrop, farmSowCrops);
    VIEW(engine::GameObject, haveCrop_bubble);
    VIEW_OPTIONAL(engine::Button, tBtn_change);
    /// Closes the bubble; the page decides what closing does.
    VIEW_OPTIONAL(engine::Button, tBtn_closeBubble);
    VIEW(engine::Button, Btn_warehouse);
    VIEW(engine::Button, tBtn_shovel);
    VIEW(engine::Button, tBtn_fertilize);
    VIEW(engine::Button, tBtn_water);
    VIEW(engine::Image, icon_crop);
    VIEW(engine::Slider, crop_Slider_Power);
    VIEW_OPTIONAL(engine::Label, crop_Countdown);
    VIEW_OPTIONAL(engine::Label, fruit_Count);
    VIEW(engine::Label, fertilize_count);
    VIEW(engine::Label, water_count);
    VIEW(engine::Label, crop_name);

    // ---- rules shared with the page and the stealing rules
    static std::string GetCropDisplayName(int seedId);
    static bool IsLandGrowingCrop(const PlayerFarmLand* land);
    static int GetRemainingFruitFromLand(const PlayerFarmLand* land);
    static bool IsVisitingOtherFarm();
    static int GetConfiguredGrowSecondsFromStage(int seedId, int fromStage, int toStage);
    static int GetTotalConfiguredGrowSeconds(int seedId);
    static bool IsLandTotalGrowRemainingZero(const PlayerFarmLand* land);

    void Init(Action shovelCb, Action waterCb, Action fertilizeCb, Action warehouseCb);
    void ClearCropRuntime();
    void ShowNotCropBubble();
    void ShowHaveCropBubble();
    bool IsNotCropBubbleVisible() const;
    bool IsHaveCropBubbleVisible() const;
    void SetShovelButtonVisible(bool isVisible);
    void BindCropRuntime(const PlayerFarmLand* land, const std::string& cropIcon, int displayStage,
                         bool resetCountdownToTotalMode);
    void RefreshCropRuntime();
    void TickCropRuntime();
    void OnClickToggleProgressMode();
    void RefreshProgressToggleInteractable();
    void SetCountdownAndFruitVisible(bool showCountdown, bool showFruit);
    void BindSowCrop(int slotIndex, int seedId, int seedCount, const std::string& icon,
                     std::function<void(int)> onClickSowCb);
    void HideUnusedSowSlots(int startIdx);

    bool showsTotalProgress() const { return _showTotalCropProgress; }
    int64_t stageBeginAt() const { return _stageBeginAt; }
    int64_t stageEndAt() const { return _stageEndAt; }

private:
    void RefreshAssistCount(const PlayerFarmLand* land);
    void DrawCountdown(float progress, int64_t seconds, bool whole);
    /// The whole growth left from the bound figures; false without a seed or a planting time.
    bool WholeGrowthRemaining(int64_t& remaining, float& progress) const;

    Action _shovelCb, _waterCb, _fertilizeCb, _warehouseCb;
    int64_t _stageBeginAt = 0, _stageEndAt = 0;
    bool _hasCropRuntime = false;
    int _runtimeStage = 0, _seedId = 0;
    bool _showTotalCropProgress = false;
    int _boundLandIndex = 0;
    int64_t _lastBoundServerBegin = 0, _lastBoundServerEnd = 0;
    int _lastBoundSeedId = 0, _lastBoundDisplayStage = 0;
    int64_t _boundPlantAt = 0;
    int _boundFertilizeReduceTotal = 0, _boundWaterReduceTotal = 0, _boundRemainingFruit = 0;
};

/// The farm's scenery rectangle inside the farm page: one finger or the mouse pans it and two fingers or the wheel
/// zoom it, within fixed bounds. The page drives it and switches its input off while its popups are up.
class PageWorldmapFarmStage : public UIBase {
    COMPONENT(PageWorldmapFarmStage)
public:
    float _minScale = 0.5f, _maxScale = 2.0f;
    float _pinchScaleSpeed = 0.003f, _wheelScaleStep = 0.08f;
    engine::Vec2 _dragBoundsMin{-1000, -1000}, _dragBoundsMax{1000, 1000};

    VIEW(engine::RectTransform, _totalRect);
    VIEW(engine::Image, tBg);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void ResetView();
    void SetInputEnabled(bool isEnabled);
    bool IsInputEnabled() const { return _isInputEnabled; }
    void StopDrag();
    void ApplyScaleDelta(float delta);
    void PanBy(engine::Vec2 screenDelta);
    float scale() const;
    bool isDragging() const { return _isDragging; }
    bool isPinching() const { return _isPinching; }

protected:
    void update() override;

private:
    bool IsOnStageArea(engine::Vec2 point) const;
    void HandleTouches();
    void HandleMouse();
    engine::Vec2 _defaultAnchoredPos{};
    engine::Vec3 _defaultLocalScale{1, 1, 1};
    /// The touch area and the canvas above it; the canvas draws one design unit a unit, so the factor stays 1.
    engine::RectTransform* _bgRect = nullptr;
    engine::Canvas* _bgCanvas = nullptr;
    float _canvasScaleFactor = 1;
    bool _isDragging = false, _isPinching = false, _isInputEnabled = true;
    int _activeFingerId = -1;
    engine::Vec2 _lastScreenPos{};
    float _lastPinchDistance = 0;
};

}  // namespace features

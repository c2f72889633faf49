// The farm page's land views, its crop bubble with the client's stage windows, and the scenery that pans and zooms.
#include "features/contents/farm/screens/FarmLandViews.h"

#include <fmt/format.h>
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Time.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/screens/FarmScreenUtil.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::Locale;
using foundation::TimeControl;
using foundation::ZUtil;

namespace {

// Planting times and stage windows come as server timestamps, so comparisons with them have to use
// this clock and not the device's.
int64_t serverNow() { return TimeControl::getCurrentServerTime(); }

/// A picture of the farm's own atlas by name, whatever other atlases hold; none for an empty name.
void setFarmSprite(engine::Image& image, const std::string& name) {
    image.setSprite(name.empty() ? engine::SpriteRef{} : FarmScreenUtil::SystemSprite(name));
}

// Accepts null, which lets callers pass optional children of the prefab without a check of their
// own.
void show(engine::Component* c, bool on) {
    if (c) c->gameObject().setActive(on);
}

}  // namespace

// ---- the crop on a land ----

std::string FarmFarmlandCrop::StageSpriteName(int stage, int typeKey) {
    // The clamp means a stage outside 1 to 3 still yields a picture: 0 gives the first stage's
    // name and 4 the third's.
    return FarmScreenUtil::SeedSpriteName(std::clamp(stage, 1, 3), typeKey);
}

// Stage 0 is bare land, and 1 to 3 are the growth stages. The method can be called again with an
// unchanged state: pictures and covers are then set afresh, but the flash and the idle are left
// alone.
void FarmFarmlandCrop::SetState(int state, int seedId, bool showMatureBubble, bool showProtectCover) {
    int previous = _state;
    _state = std::clamp(state, 0, 3);
    auto images = crops.all();
    // All three stage pictures are filled at once, whichever is shown, so slot 0 holds stage 1 and
    // slot 2 holds stage 3. Bare land skips this and keeps the old sprites, which the next loop
    // hides.
    if (seedId >= 1 && state >= 1)
        for (size_t k = 0; k < images.size() && k < 3; ++k)
            setFarmSprite(*images[k], StageSpriteName(static_cast<int>(k) + 1, FarmDataSet::GetSeedTypeKey(seedId)));
    // State 2 leaves only the second picture active, and state 0 leaves none.
    for (size_t k = 0; k < images.size(); ++k) images[k]->gameObject().setActive(_state == static_cast<int>(k) + 1);
    if (bubble_mature) bubble_mature->setActive(showMatureBubble && _state == 3);
    if (protectCover) protectCover->setActive(showProtectCover && _state == 3);
    // Guarding on a real change keeps a routine refresh of the page from flashing the land and
    // restarting the crop's idle from its first frame.
    if (_state != previous) {
        ++_flashCount;
        if (auto* flash = burstOn(tFlash ? tFlash.get() : nullptr, 0xfff3b0, 8, 50)) flash->play();
        ApplyCropAnimatorForCurrentStage();
    }
}

// Builds the particle system on the first call and hands back the same one afterwards. A system
// already on the node is returned untouched, so the colour, count and speed given here matter only
// when the node has none.
engine::ParticleSystem* FarmFarmlandCrop::burstOn(engine::GameObject* node, uint32_t colour, int count, float speed) {
    if (!node) return nullptr;
    if (auto* made = node->getComponent<engine::ParticleSystem>()) return made;
    auto& sparks = node->getOrAddComponent<engine::ParticleSystem>();
    sparks.playOnAwake = false;
    sparks.loop = false;
    sparks.duration = 0.2f;
    // With no continuous rate, the sparks come only from the single burst at time 0, and each
    // play() gives one puff.
    sparks.rateOverTime = 0;
    sparks.bursts = {{0, count}};
    sparks.startLifetime = {0.4f, 0.8f};
    sparks.startSpeed = {speed * 0.5f, speed};
    sparks.startSize = {5, 10};
    sparks.startColor = engine::Color::hex(colour);
    sparks.colorTo = {1, 1, 1, 0};
    sparks.coneAngle = 180;
    sparks.maxParticles = 40;
    sparks.raycastTarget = false;
    return &sparks;
}

void FarmFarmlandCrop::PlayCollectSuccessEffect() {
    if (auto* burst = burstOn(tParticleSystem ? tParticleSystem.get() : nullptr, 0xffd65c, 24, 140)) burst->play();
}

namespace {
// The crop's idle by growth stage: a seedling breathes slowly, a growing crop stretches further and quicker, a ripe one
// swells as if heavy with fruit. Scale only, about the middle of the crop's picture.
const char* kCropAnimator = R"({"parameters": {},
  "clips": {
    "crop1": {"length": 2.4, "loop": true, "curves": [
      {"path": "crops", "property": "ScaleX", "keys": [[0, 1], [1.2, 0.97], [2.4, 1]]},
      {"path": "crops", "property": "ScaleY", "keys": [[0, 1], [1.2, 1.04], [2.4, 1]]}]},
    "crop2": {"length": 1.8, "loop": true, "curves": [
      {"path": "crops", "property": "ScaleX", "keys": [[0, 1], [0.9, 0.95], [1.8, 1]]},
      {"path": "crops", "property": "ScaleY", "keys": [[0, 1], [0.9, 1.07], [1.8, 1]]}]},
    "crop3": {"length": 1.2, "loop": true, "curves": [
      {"path": "crops", "property": "ScaleX", "keys": [[0, 1], [0.3, 1.08], [0.6, 1], [1.2, 1]]},
      {"path": "crops", "property": "ScaleY", "keys": [[0, 1], [0.3, 1.08], [0.6, 1], [1.2, 1]]}]}},
  "layers": [{"name": "crop", "default": "Crop1", "transitions": [], "states": [
    {"name": "Crop1", "clip": "crop1"}, {"name": "Crop2", "clip": "crop2"}, {"name": "Crop3", "clip": "crop3"}]}]})";
}  // namespace

// Parsed once, on first use, and shared by the crops that need it. The state names in the JSON
// must stay in step with the "Crop{}" text built in ApplyCropAnimatorForCurrentStage.
std::shared_ptr<const engine::AnimatorController> FarmFarmlandCrop::StageAnimator() {
    static auto controller = engine::AnimatorController::parse(kCropAnimator);
    return controller;
}

void FarmFarmlandCrop::ApplyCropAnimatorForCurrentStage() {
    if (!crop_Animator) return;
    // Returning here also keeps the play call below from asking for "Crop0", a state the built-in
    // controller does not have.
    if (_state == 0) {
        crop_Animator->setEnabled(false);
        return;
    }
    // A controller already assigned to the animator is kept; the built-in one only fills the gap.
    if (!crop_Animator->controller()) crop_Animator->setController(StageAnimator());
    crop_Animator->setEnabled(true);
    crop_Animator->play(fmt::format("Crop{}", _state), 0, 0);
}

// ---- a land ----

void FarmFarmland::Init(int idx, Callback clickCb, Callback harvestCb, Callback lockClickCb, Callback stealCb) {
    index = idx;
    _clickCb = std::move(clickCb);
    _harvestCb = std::move(harvestCb);
    _lockClickCb = std::move(lockClickCb);
    _stealCb = std::move(stealCb);
    // Listeners are cleared before they are added, so a second Init on the same land does not make
    // one tap fire twice.
    tBtn_Farmland->onClick.clear();
    tBtn_Farmland->onClick.add(*this, [this] { OnClickFarmland(); });
    if (tBubble_mature) {
        tBubble_mature->onClick.clear();
        tBubble_mature->onClick.add(*this, [this] { OnClickMatureBubble(); });
    }
}

// The land's bubble button and the crop's own bubble are separate objects, so both are switched
// here. The button needs state 3 as well as the flag, which keeps a growing crop from offering a
// harvest.
void FarmFarmland::SetSeedState(int state, int seedId, bool showMatureBubble, bool showProtectCover) {
    tFarm_Crops->SetState(state, seedId, showMatureBubble, showProtectCover);
    if (tBubble_mature) tBubble_mature->gameObject().setActive(showMatureBubble && state == 3);
}

void FarmFarmland::SetSelect(bool isSelected) { tImg_Select->gameObject().setActive(isSelected); }

// Locking also drops the selection, since a locked land cannot be selected by a tap. Unlocking
// does not bring the selection back.
void FarmFarmland::SetLock(bool isLock) {
    tImg_Lock->gameObject().setActive(isLock);
    if (isLock) SetSelect(false);
}

// The lock picture's own active flag is the only record of the lock, so hiding that picture by
// other means would unlock the land for taps. A hidden parent does not change the answer.
bool FarmFarmland::IsLocked() const { return tImg_Lock->gameObject().activeSelf(); }

// The selection is shown before the callback runs, so the callback may still take it away again.
void FarmFarmland::OnClickFarmland() {
    if (IsLocked()) {
        if (_lockClickCb) _lockClickCb(*this);
        return;
    }
    SetSelect(true);
    if (_clickCb) _clickCb(*this);
}

// Routes a tap on the bubble. A locked land reports the lock, and an unripe crop counts as a plain
// tap on the land. On a ripe one harvesting is tried before stealing, and with neither allowed the
// tap falls back to the plain one, which selects the land again.
void FarmFarmland::OnClickMatureBubble() {
    if (IsLocked()) {
        if (_lockClickCb) _lockClickCb(*this);
        return;
    }
    if (!tFarm_Crops->IsMature()) return OnClickFarmland();
    SetSelect(false);
    if (_allowMatureHarvest) {
        if (_harvestCb) _harvestCb(*this);
    } else if (_allowMatureSteal) {
        if (_stealCb) _stealCb(*this);
    } else {
        OnClickFarmland();
    }
}

engine::Routine FarmFarmland::HideAssistAnimAfter(FarmFarmland* self, float seconds) {
    co_await foundation::GameTimeManager::WaitForSeconds(seconds);
    self->_assistAnimHideRoutine = {};
    if (self->Obj_AssistAnims) self->Obj_AssistAnims->gameObject().setActive(false);
}

// Shows the watering or fertilizing animation once and hides its node when the clip has run out.
void FarmFarmland::PlayInteractAnim(bool isWater) {
    if (!Obj_AssistAnims) return;
    // The earlier hide timer has to go first. With a clip of 2 seconds replayed after 1.5, the old
    // timer would otherwise hide the second run half a second in.
    _assistAnimHideRoutine.stop();
    _assistAnimHideRoutine = {};
    auto& anim = *Obj_AssistAnims;
    anim.gameObject().setActive(true);
    const char* name = isWater ? AssistAnimWater : AssistAnimFertilize;
    float duration = 0;
    if (anim.valid() && anim.hasAnimation(name)) {
        anim.state().setAnimation(0, name, false);
        if (auto* a = anim.skeletonData ? anim.skeletonData->findAnimation(name) : nullptr) duration = a->duration;
    }
    // The duration stays 0 when the skeleton or the named clip is missing. The node is then hidden
    // at once, because no timer would ever come to hide it.
    if (duration > 0)
        _assistAnimHideRoutine = startRoutine(HideAssistAnimAfter(this, duration));
    else
        anim.gameObject().setActive(false);
}

// ---- a sow slot ----

void FarmSowCrop::Bind(int seedId, int seedCount, const std::string& icon, std::function<void(int)> onClickSowCb) {
    _seedId = seedId;
    _onClickSowCb = std::move(onClickSowCb);
    setFarmSprite(*ticon_Crop, icon);
    count->setText(ZUtil::commaNotation(seedCount));
    // A slot needs both a seed and an icon to show. Otherwise the whole slot is hidden, and its
    // quality frame and collected mark are left as they were.
    bool shown = seedId >= 1 && !icon.empty();
    gameObject().setActive(shown);
    show(tbg_quality ? tbg_quality.get() : nullptr, shown);
    if (shown) {
        auto row = FarmDataSet::GetSeedModel(seedId);
        if (tbg_quality) setFarmSprite(*tbg_quality, fmt::format("icon_crop_qualit_{}", row ? row->quality : 1));
        // The collected mark needs more than two unlocked atlas stages for the seed's quality
        // line, so two unlocked stages still leave it off.
        if (Collected)
            Collected->setActive(
                FarmDataSet::GetAtlasUnlockedStageCountByQualityLine(FarmDataSet::GetSeedQualityLineKey(seedId)) > 2);
    }
    tBtn_sowCrop->onClick.clear();
    tBtn_sowCrop->onClick.add(*this, [this] { OnClickSowCrop(); });
}

void FarmSowCrop::OnClickSowCrop() {
    if (_seedId >= 1 && _onClickSowCb) _onClickSowCb(_seedId);
}

// ---- the stage window cache ----

void FarmLandStageWindowCache::ClearLand(int landIndex) {
    if (landIndex > 0) ByLandIndex.erase(landIndex);
}

// Gives back a window the client made up earlier, but only while it still describes the same crop
// in the same stage. Both outputs are 0 when it returns false.
bool FarmLandStageWindowCache::TryGetSynthetic(const PlayerFarmLand* land, int displayStage, int64_t& beginAt,
                                               int64_t& endAt) {
    beginAt = endAt = 0;
    if (!land || displayStage <= 0 || land->land_index <= 0) return false;
    auto it = ByLandIndex.find(land->land_index);
    if (it == ByLandIndex.end()) return false;
    const Entry& e = it->second;
    // The server's own stage times are part of the match, so as soon as the server sends different
    // ones for this land, the made-up window no longer applies.
    if (e.GrowthId != land->growth_id || e.SeedId != land->seed_id || e.DisplayStage != displayStage ||
        e.ServerStageBegin != land->stage_begin_at || e.ServerStageEnd != land->stage_end_at)
        return false;
    // A window that ended within the tolerance is still returned. The caller then shows a stage
    // with no time left instead of starting a fresh countdown while the server's next stage is on
    // its way.
    if (e.BeginAt >= e.EndAt || e.EndAt + ClockSkewToleranceSeconds < serverNow()) return false;
    beginAt = e.BeginAt;
    endAt = e.EndAt;
    return true;
}

void FarmLandStageWindowCache::SetSynthetic(int landIndex, int64_t growthId, int seedId, int displayStage,
                                            int64_t beginAt, int64_t endAt, int64_t serverStageBegin,
                                            int64_t serverStageEnd) {
    // Empty or reversed windows are refused, so a stored entry always has a length above zero. A
    // land holds one entry, and a new one replaces the old.
    if (landIndex <= 0 || displayStage <= 0 || beginAt >= endAt) return;
    ByLandIndex[landIndex] = {beginAt, endAt, growthId, seedId, displayStage, serverStageBegin, serverStageEnd};
}

// ---- the crop bubble: rules ----

std::string FarmCropBubble::GetCropDisplayName(int seedId) {
    // The atlas name of the quality line comes first and the seed's own row is the fallback. The
    // result is empty when neither knows the seed.
    if (seedId <= 0) return {};
    auto name = FarmDataSet::GetAtlasSeedNameByQualityLine(FarmDataSet::GetSeedQualityLineKey(seedId));
    if (!name.empty()) return name;
    auto row = FarmDataSet::GetSeedModel(seedId);
    return row ? row->name : std::string();
}

bool FarmCropBubble::IsLandGrowingCrop(const PlayerFarmLand* land) {
    return land && land->seed_id > 0 && land->harvested == 0;
}

int FarmCropBubble::GetRemainingFruitFromLand(const PlayerFarmLand* land) {
    if (!land) return 0;
    // A negative remaining count means the pending count is used instead: -1 with 5 pending gives
    // 5, while a real 0 stays 0 even with 5 pending.
    return land->remaining_fruit >= 0 ? land->remaining_fruit : std::max(land->pending_fruit_count, 0);
}

bool FarmCropBubble::IsVisitingOtherFarm() { return FarmDataSet::IsVisitingOtherFarm(); }

int FarmCropBubble::GetConfiguredGrowSecondsFromStage(int seedId, int fromStage, int toStage) {
    return FarmDataSet::GetConfiguredGrowSecondsFromStage(seedId, fromStage, toStage);
}

int FarmCropBubble::GetTotalConfiguredGrowSeconds(int seedId) {
    // Both stages are included in the sum. The floor of 1 matters because the progress formulas
    // divide by this total, and an unknown seed could otherwise give 0.
    return std::max(1, GetConfiguredGrowSecondsFromStage(seedId, 1, 3));
}

namespace {
// A time still ahead of the server's clock counts as no time elapsed, not as a negative amount.
int64_t elapsedSince(int64_t at) { return std::clamp<int64_t>(serverNow() - at, 0, INT_MAX); }
}  // namespace

bool FarmCropBubble::IsLandTotalGrowRemainingZero(const PlayerFarmLand* land) {
    return FarmDataSet::IsLandGrowthComplete(land);
}

// ---- the crop bubble: view ----

void FarmCropBubble::Init(Action shovelCb, Action waterCb, Action fertilizeCb, Action warehouseCb) {
    _shovelCb = std::move(shovelCb);
    _waterCb = std::move(waterCb);
    _fertilizeCb = std::move(fertilizeCb);
    _warehouseCb = std::move(warehouseCb);
    // The lambda keeps a pointer to the member, not a copy of the callback, so a click runs
    // whatever the member holds at that moment and does nothing when it is empty.
    auto wireTo = [this](engine::Button& b, Action FarmCropBubble::* cb) {
        b.onClick.clear();
        b.onClick.add(*this, [this, cb] {
            if (this->*cb) (this->*cb)();
        });
    };
    wireTo(*tBtn_shovel, &FarmCropBubble::_shovelCb);
    wireTo(*tBtn_water, &FarmCropBubble::_waterCb);
    wireTo(*tBtn_fertilize, &FarmCropBubble::_fertilizeCb);
    wireTo(*Btn_warehouse, &FarmCropBubble::_warehouseCb);
    if (tBtn_change) {
        tBtn_change->onClick.clear();
        tBtn_change->onClick.add(*this, [this] { OnClickToggleProgressMode(); });
    }
    crop_Slider_Power->setRange(0, 1);
    ClearCropRuntime();
}

// Forgets the bound land as well as the display, so the next bind cannot carry on from this
// bubble's old window. The per-land window cache is left alone and may still supply one.
void FarmCropBubble::ClearCropRuntime() {
    _stageBeginAt = _stageEndAt = 0;
    _hasCropRuntime = false;
    _runtimeStage = _seedId = 0;
    _showTotalCropProgress = false;
    _boundLandIndex = 0;
    _lastBoundServerBegin = _lastBoundServerEnd = 0;
    _lastBoundSeedId = _lastBoundDisplayStage = 0;
    _boundPlantAt = 0;
    _boundFertilizeReduceTotal = _boundWaterReduceTotal = _boundRemainingFruit = 0;
    crop_Slider_Power->setValueSilently(0);
    if (crop_Countdown) crop_Countdown->setText(TimeControl::getSecondsToStr(0));
    show(crop_Countdown ? crop_Countdown.get() : nullptr, true);
    show(fruit_Count ? fruit_Count.get() : nullptr, false);
    water_count->setText("0");
    fertilize_count->setText("0");
    // Both buttons stay off until RefreshAssistCount has worked out for a land how many uses are
    // left.
    tBtn_water->interactable = false;
    tBtn_fertilize->interactable = false;
    if (tBtn_change) tBtn_change->interactable = true;
    icon_crop->setSprite(engine::SpriteRef{});
    crop_name->setText("");
}

void FarmCropBubble::ShowNotCropBubble() {
    gameObject().setActive(true);
    notCrop_bubble->setActive(true);
    haveCrop_bubble->setActive(false);
}

void FarmCropBubble::ShowHaveCropBubble() {
    gameObject().setActive(true);
    notCrop_bubble->setActive(false);
    haveCrop_bubble->setActive(true);
}

bool FarmCropBubble::IsNotCropBubbleVisible() const { return notCrop_bubble && notCrop_bubble->activeSelf(); }
bool FarmCropBubble::IsHaveCropBubbleVisible() const { return haveCrop_bubble && haveCrop_bubble->activeSelf(); }

void FarmCropBubble::SetShovelButtonVisible(bool isVisible) { tBtn_shovel->gameObject().setActive(isVisible); }

// Settles which stage window the countdown follows, in this order: the server's window while it is
// open, the cached made-up one, the one this bubble already shows, and last a new one starting
// now. A bind without a crop leaves the window at 0 to 0.
void FarmCropBubble::BindCropRuntime(const PlayerFarmLand* land, const std::string& cropIcon, int displayStage,
                                     bool resetCountdownToTotalMode) {
    int64_t now = serverNow();
    setFarmSprite(*icon_crop, cropIcon);
    _runtimeStage = std::clamp(displayStage, 0, 3);
    _seedId = land ? land->seed_id : 0;
    _hasCropRuntime = _seedId > 0;
    crop_name->setText(GetCropDisplayName(_seedId));
    int64_t begin = 0, end = 0;
    if (_hasCropRuntime) {
        int64_t sb = land->stage_begin_at, se = land->stage_end_at;
        // An open server window wins, and the made-up one for this land is dropped so that it
        // cannot come back later.
        if (sb < se && se >= 1 && now <= se) {
            begin = sb;
            end = se;
            FarmLandStageWindowCache::ClearLand(land->land_index);
        } else if (_runtimeStage <= 2 && IsLandGrowingCrop(land)) {
            if (!FarmLandStageWindowCache::TryGetSynthetic(land, _runtimeStage, begin, end)) {
                // This compares the land with the values of the previous bind, so it has to run
                // before those fields are overwritten below. It matters most for stage 0, which
                // the cache refuses to hold: without it each refresh would restart the countdown.
                bool sameBind = land->land_index == _boundLandIndex && land->seed_id == _lastBoundSeedId &&
                                sb == _lastBoundServerBegin && se == _lastBoundServerEnd &&
                                _runtimeStage == _lastBoundDisplayStage;
                if (sameBind && _stageBeginAt < _stageEndAt && now < _stageEndAt) {
                    begin = _stageBeginAt;
                    end = _stageEndAt;
                } else {
                    auto row = FarmDataSet::GetSeedModelByTypeQualityStage(
                        FarmDataSet::GetSeedTypeKey(_seedId), FarmDataSet::GetSeedQualityById(_seedId), _runtimeStage);
                    // With a configured stage time of 600 and a clock at 1000, the window becomes
                    // 1000 to 1600. Without a row the length of the server's closed window is
                    // used, and at least 1 second in any case.
                    int64_t length = row ? row->stage_time : se - sb;
                    begin = now;
                    end = now + std::max<int64_t>(length, 1);
                }
            }
            // Only a window still running is stored, together with the server's times it stood in
            // for, which TryGetSynthetic later checks.
            if (now < end && begin < end)
                FarmLandStageWindowCache::SetSynthetic(land->land_index, land->growth_id, _seedId, _runtimeStage, begin,
                                                       end, sb, se);
        }
    }
    _stageBeginAt = begin;
    _stageEndAt = end;
    if (land && _hasCropRuntime) {
        _boundPlantAt = land->plant_at;
        _boundFertilizeReduceTotal = std::max(0, land->fertilize_reduce_total);
        _boundWaterReduceTotal = std::max(0, land->water_reduce_total);
        _boundRemainingFruit = GetRemainingFruitFromLand(land);
        _boundLandIndex = land->land_index;
        _lastBoundServerBegin = land->stage_begin_at;
        _lastBoundServerEnd = land->stage_end_at;
        _lastBoundSeedId = land->seed_id;
        _lastBoundDisplayStage = _runtimeStage;
    }
    // Stage 2 always counts down the whole growth. Earlier stages switch to it only when the
    // caller asks, and otherwise the player's last choice of mode stays.
    if (_runtimeStage == 2 || (_runtimeStage < 2 && _hasCropRuntime && resetCountdownToTotalMode))
        _showTotalCropProgress = true;
    RefreshAssistCount(land);
    RefreshProgressToggleInteractable();
    RefreshCropRuntime();
}

// Works out the time to ripeness from the planting time, less what watering and fertilizing saved.
// With a total of 3600, savings of 600 and 1200 seconds elapsed, 1800 remain and the progress is
// 0.5. It returns false, with the outputs untouched, when there is no seed or planting time.
bool FarmCropBubble::WholeGrowthRemaining(int64_t& remaining, float& progress) const {
    if (_seedId <= 0 || _boundPlantAt <= 0) return false;
    int64_t total = GetTotalConfiguredGrowSeconds(_seedId);
    int64_t need = std::max<int64_t>(total - (_boundFertilizeReduceTotal + _boundWaterReduceTotal), 0);
    remaining = std::clamp<int64_t>(need - elapsedSince(_boundPlantAt), 0, total);
    progress = 1.0f - static_cast<float>(remaining) / static_cast<float>(total);
    return true;
}

void FarmCropBubble::DrawCountdown(float progress, int64_t seconds, bool whole) {
    crop_Slider_Power->setValueSilently(progress);
    // With no time left but the crop not yet at stage 3, neither text is shown: a countdown of
    // zero would say nothing, and the fruit count belongs to a ripe crop.
    if (seconds <= 0) {
        SetCountdownAndFruitVisible(false, false);
        return;
    }
    SetCountdownAndFruitVisible(true, false);
    if (crop_Countdown)
        crop_Countdown->setText(Locale::getValue(whole ? LocaleGrowthTotalTime : LocaleGrowthStageTime,
                                                 TimeControl::getSecondsToStr(static_cast<double>(seconds))));
}

// Redraws from the bound values and the current server time only, so it can run on each tick
// without the land's data. The stage itself does not advance here; that takes a new bind.
void FarmCropBubble::RefreshCropRuntime() {
    if (!_hasCropRuntime) {
        crop_Slider_Power->setValueSilently(0);
        if (crop_Countdown) crop_Countdown->setText(TimeControl::getSecondsToStr(0));
        SetCountdownAndFruitVisible(true, false);
        return;
    }
    if (_runtimeStage >= 3) {
        crop_Slider_Power->setValueSilently(1);
        SetCountdownAndFruitVisible(false, true);
        return;
    }
    int64_t now = serverNow();
    if (_stageEndAt > 0 && _stageBeginAt < _stageEndAt) {
        int64_t span = std::max<int64_t>(_stageEndAt - _stageBeginAt, 1);
        // The cap at the span covers a clock that is still before the window's start: for 1000 to
        // 1600 at 990, the remaining time is 600 and not 610.
        int64_t stageRemaining = now >= _stageEndAt ? 0 : std::min(_stageEndAt - now, span);
        if (_seedId > 0 && (_showTotalCropProgress || _runtimeStage == 2)) {
            int64_t total = GetTotalConfiguredGrowSeconds(_seedId);
            int64_t remaining = 0;
            float progress = 0;
            if (!WholeGrowthRemaining(remaining, progress)) {
                // Without a planting time the whole is estimated as the rest of this stage plus
                // the configured later ones. With stages of 500, 300 and 200 and 100 left in the
                // first, 600 of 1000 remain, a progress of 0.4.
                remaining = std::clamp<int64_t>(
                    stageRemaining + GetConfiguredGrowSecondsFromStage(_seedId, _runtimeStage + 1, 3), 0, total);
                progress = 1.0f - static_cast<float>(remaining) / static_cast<float>(total);
            }
            DrawCountdown(progress, remaining, true);
            return;
        }
        int64_t length = GetConfiguredGrowSecondsFromStage(_seedId, _runtimeStage, _runtimeStage);
        if (length < 1) length = span;
        // Progress is measured against the configured stage length, not the window, so a shortened
        // window starts with the bar partly filled. With a length of 600 and 300 seconds left, the
        // bar stands at half.
        float progress =
            1.0f - static_cast<float>(std::clamp<int64_t>(stageRemaining, 0, length)) / static_cast<float>(length);
        DrawCountdown(progress, stageRemaining, false);
        return;
    }
    int64_t remaining = 0;
    float progress = 0;
    // Reached when no stage window is known; the planting time can still give a countdown for the
    // whole growth. Failing that, the bar is drawn full with no text.
    if (WholeGrowthRemaining(remaining, progress)) return DrawCountdown(progress, remaining, true);
    crop_Slider_Power->setValueSilently(1);
    SetCountdownAndFruitVisible(false, false);
}

void FarmCropBubble::TickCropRuntime() {
    // A hidden bubble is skipped, so its texts may be out of date until it is shown and ticked or
    // bound again.
    if (_hasCropRuntime && gameObject().activeInHierarchy() && IsHaveCropBubbleVisible()) RefreshCropRuntime();
}

void FarmCropBubble::OnClickToggleProgressMode() {
    // Stage 2 has only the whole-growth view, so a click must not flip the flag.
    // RefreshProgressToggleInteractable greys the button out under the same rule.
    if (_runtimeStage == 2) return;
    _showTotalCropProgress = !_showTotalCropProgress;
    RefreshCropRuntime();
}

void FarmCropBubble::RefreshProgressToggleInteractable() {
    if (tBtn_change) tBtn_change->interactable = !(_hasCropRuntime && _runtimeStage == 2);
}

void FarmCropBubble::SetCountdownAndFruitVisible(bool showCountdown, bool showFruit) {
    show(crop_Countdown ? crop_Countdown.get() : nullptr, showCountdown);
    show(fruit_Count ? fruit_Count.get() : nullptr, showFruit);
    if (showFruit && fruit_Count)
        fruit_Count->setText(FarmScreenUtil::FillFirst(Locale::get(LocaleRemainingFruit, "当前果实：{0}颗"),
                                                       ZUtil::commaNotation(std::max(0, _boundRemainingFruit))));
}

void FarmCropBubble::RefreshAssistCount(const PlayerFarmLand* land) {
    auto c = FarmDataSet::GetConstModel();
    int water = 0, fertilize = 0;
    if (!IsVisitingOtherFarm()) {
        if (auto farm = FarmDataSet::PlayerFarm()) {
            int waterUsed = land ? land->water_self_used : 0, fertilizeUsed = land ? land->fertilize_self_used : 0;
            // On the own farm two limits apply, the farm's stock and what this land may still
            // take. With 5 in stock, a limit of 3 and 1 used, 2 are offered. Without the constants
            // the limit is 0 and the button goes off.
            water = std::min(farm->water_count, (c ? c->self_water_count : 0) - waterUsed);
            fertilize = std::min(farm->fertilize_count, (c ? c->self_fertilize_count : 0) - fertilizeUsed);
        }
    } else {
        // On a friend's farm only the per-land limit counts. The assist record for this land and
        // growth, where there is one, replaces the counters that came with the land.
        int waterUsed = land ? land->water_friend_used : 0, fertilizeUsed = land ? land->fertilize_friend_used : 0;
        if (land)
            if (auto assist = FarmDataSet::GetEveryLandAssist(land->land_index, land->growth_id)) {
                waterUsed = assist->water_count;
                fertilizeUsed = assist->fertilize_count;
            }
        water = (c ? c->friend_water_count : 0) - waterUsed;
        fertilize = (c ? c->friend_fertilize_count : 0) - fertilizeUsed;
    }
    // Usage above the limit would give a negative number, so it is shown as 0 and the button is
    // disabled.
    water = std::max(0, water);
    fertilize = std::max(0, fertilize);
    water_count->setText(ZUtil::commaNotation(water));
    fertilize_count->setText(ZUtil::commaNotation(fertilize));
    tBtn_water->interactable = water > 0;
    tBtn_fertilize->interactable = fertilize > 0;
}

void FarmCropBubble::BindSowCrop(int slotIndex, int seedId, int seedCount, const std::string& icon,
                                 std::function<void(int)> onClickSowCb) {
    // A slot number outside the prefab's slots is ignored, so a seed list longer than the slots
    // does no harm.
    if (slotIndex < 0 || slotIndex >= static_cast<int>(farmSowCrops.size())) return;
    farmSowCrops[slotIndex].Bind(seedId, seedCount, icon, std::move(onClickSowCb));
}

// The argument is the first slot to hide: with seeds in slots 0 to 2, passing 3 hides the rest,
// and 0 hides them all.
void FarmCropBubble::HideUnusedSowSlots(int startIdx) {
    for (int i = std::max(startIdx, 0); i < static_cast<int>(farmSowCrops.size()); ++i)
        farmSowCrops[i].gameObject().setActive(false);
}

// ---- the scenery ----

void PageWorldmapFarmStage::onCreate() {
    UIBase::onCreate();
    _bgRect = tBg->gameObject().getComponent<engine::RectTransform>();
    _bgCanvas = tBg->gameObject().getComponentInParent<engine::Canvas>();
    _canvasScaleFactor = 1;
    // Taken before any pan or zoom, since ResetView returns the scenery to exactly these values.
    _defaultAnchoredPos = _totalRect->anchoredPosition();
    _defaultLocalScale = _totalRect->gameObject().localScale();
}

void PageWorldmapFarmStage::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    if (engine::Input::touchSupported()) engine::Input::setMultiTouchEnabled(true);
    StopDrag();
}

void PageWorldmapFarmStage::ResetView() {
    StopDrag();
    _isPinching = false;
    _totalRect->setAnchoredPosition(_defaultAnchoredPos);
    _totalRect->gameObject().setLocalScale(_defaultLocalScale);
}

void PageWorldmapFarmStage::SetInputEnabled(bool isEnabled) {
    _isInputEnabled = isEnabled;
    if (!isEnabled) {
        // Ending the gestures here keeps a drag or pinch from resuming, with a stale position or
        // distance, when input is enabled again.
        StopDrag();
        _isPinching = false;
    }
}

void PageWorldmapFarmStage::StopDrag() {
    _isDragging = false;
    _activeFingerId = -1;
}

float PageWorldmapFarmStage::scale() const { return _totalRect->gameObject().localScale().x; }

void PageWorldmapFarmStage::ApplyScaleDelta(float delta) {
    // Zoom steps are added, not multiplied, and the result is held between the two scale limits.
    // One value goes to all axes, which is why scale() may read x alone.
    float s = std::clamp(scale() + delta, _minScale, _maxScale);
    _totalRect->gameObject().setLocalScale({s, s, s});
}

void PageWorldmapFarmStage::PanBy(engine::Vec2 screenDelta) {
    auto p = _totalRect->anchoredPosition();
    p.x += screenDelta.x / _canvasScaleFactor;
    p.y += screenDelta.y / _canvasScaleFactor;
    // std::clamp needs its low bound not above its high one, so the two corners are sorted per
    // axis and may be configured in either order.
    p.x = std::clamp(p.x, std::min(_dragBoundsMin.x, _dragBoundsMax.x), std::max(_dragBoundsMin.x, _dragBoundsMax.x));
    p.y = std::clamp(p.y, std::min(_dragBoundsMin.y, _dragBoundsMax.y), std::max(_dragBoundsMin.y, _dragBoundsMax.y));
    _totalRect->setAnchoredPosition(p);
}

// Without a background rectangle the answer is false, so no drag can begin.
bool PageWorldmapFarmStage::IsOnStageArea(engine::Vec2 point) const { return _bgRect && _bgRect->contains(point); }

void PageWorldmapFarmStage::update() {
    using engine::Input;
    if (!_isInputEnabled) return;
    if (Input::touchSupported() && !Input::multiTouchEnabled()) Input::setMultiTouchEnabled(true);
    // The wheel comes in design units; one notch is one unit of zoom steps.
    float notches = Input::wheelDelta() / 60.0f;
    // The wheel takes the whole frame and cancels a running drag or pinch. A wheel delta of 120
    // makes two notches and so two scale steps.
    if (notches != 0) {
        ApplyScaleDelta(notches * _wheelScaleStep);
        StopDrag();
        _isPinching = false;
        return;
    }
    if (Input::touchCount() == 0) {
        // Both fingers lifted together end the pinch too, so the next pinch starts from its own distance.
        _isPinching = false;
        HandleMouse();
    } else
        HandleTouches();
}

void PageWorldmapFarmStage::HandleTouches() {
    using engine::Input;
    using Phase = engine::Touch::Phase;
    const auto& touches = Input::touches();
    if (touches.size() >= 2) {
        // A second finger ends the drag. When one finger is lifted later, the other does not take
        // up panning, because a drag starts only from a touch that has just begun.
        StopDrag();
        auto d = touches[0].position - touches[1].position;
        float distance = std::sqrt(d.x * d.x + d.y * d.y);
        // The first frame of a pinch only records the distance. From then on the change is what
        // zooms: from 200 to 230 adds 30 times the pinch speed.
        if (_isPinching) ApplyScaleDelta((distance - _lastPinchDistance) * _pinchScaleSpeed);
        _isPinching = true;
        _lastPinchDistance = distance;
        return;
    }
    _isPinching = false;
    if (_isDragging) {
        for (const auto& t : touches) {
            // Only the finger that started the drag moves the scenery; other touches are passed
            // over.
            if (t.fingerId != _activeFingerId) continue;
            if (t.phase == Phase::Moved || t.phase == Phase::Stationary) {
                auto delta = t.position - _lastScreenPos;
                if (delta.x != 0 || delta.y != 0) PanBy(delta);
                _lastScreenPos = t.position;
            } else if (t.phase == Phase::Ended || t.phase == Phase::Canceled) {
                StopDrag();
            }
            return;
        }
        // The tracked finger is no longer among the touches, so its end was not seen. A drag begun
        // with the mouse also ends here, as its finger id of -1 should match no touch.
        StopDrag();
        return;
    }
    // Only the start of a touch on the background begins a drag, so a finger sliding in from
    // elsewhere does not pan.
    for (const auto& t : touches)
        if (t.phase == Phase::Began && IsOnStageArea(t.position)) {
            _isDragging = true;
            _activeFingerId = t.fingerId;
            _lastScreenPos = t.position;
            return;
        }
}

void PageWorldmapFarmStage::HandleMouse() {
    using engine::Input;
    auto pos = Input::pointerPosition();
    // Storing the press position makes the first delta zero, so the scenery does not jump. The
    // area is checked only at the press, and the drag may then leave it.
    if (Input::pointerPressed() && Input::pointerHeld() && IsOnStageArea(pos)) {
        _isDragging = true;
        _lastScreenPos = pos;
    }
    if (_isDragging && Input::pointerHeld()) {
        auto delta = pos - _lastScreenPos;
        if (delta.x != 0 || delta.y != 0) PanBy(delta);
        _lastScreenPos = pos;
    }
    // Checked last, so movement is applied before the drag ends and a release outside the area
    // still stops it.
    if (Input::pointerReleased()) StopDrag();
}

}  // namespace features

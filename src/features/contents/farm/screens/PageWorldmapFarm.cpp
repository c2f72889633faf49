// The farm page: its two modes (own farm, visited farm), the level panel, the lands and their bubble, the actions on
// one land and on all of them, the visit's automatic refresh, and the buttons to every other farm screen.
#include "features/contents/farm/screens/PageWorldmapFarm.h"

#include <fmt/format.h>
#include <algorithm>
#include <cctype>
#include <climits>
#include <set>

#include "engine/animation/SkeletonData.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"
#include "engine/text/Markup.h"
#include "features/battle/data/BattleParse.h"
#include "features/captain/screens/SDManager.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/logic/FarmLogic.h"
#include "features/contents/farm/screens/FarmScreenUtil.h"
#include "features/contents/farm/screens/PageWorldmapFarmBattle.h"
#include "features/contents/farm/screens/PopupFarmDressup.h"
#include "features/contents/farm/screens/PopupFarmReinforce.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/shop/screens/chain/PopupChainPackage.h"
#include "features/social/friends/logic/FriendLogic.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/ServerLoadingLateResponsePolicy.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::SoundManager;
using foundation::TimeControl;
using foundation::ZUtil;
using Land = PlayerFarmLand;

namespace {

constexpr const char* kLobbyBgm = "bgm_magicitemine_lobby";

double unscaledNow() { return engine::Time::unscaledTime; }

std::string seedIcon(int seedId) { return FarmScreenUtil::SeedSpriteName(0, FarmDataSet::GetSeedTypeKey(seedId)); }

std::string cropIcon(int seedId, int state) {
    return FarmFarmlandCrop::StageSpriteName(state, FarmDataSet::GetSeedTypeKey(seedId));
}

/// Lands with an index in 1..the unlocked count, in ascending index.
std::vector<Ref<Land>> unlockedLands() {
    int unlocked = FarmDataSet::GetEffectiveUnlockLandCount();
    std::vector<Ref<Land>> out;
    for (auto& l : FarmDataSet::LandList())
        if (l && l->land_index >= 1 && l->land_index <= unlocked) out.push_back(l);
    stableSort(out, [](auto& a, auto& b) { return a->land_index < b->land_index; });
    return out;
}

}  // namespace

// ---- parameters and rules ----

ParamRef PageWorldmapFarm::MakeParam(const Ref<PlayerInfo>& playerInfo) {
    auto p = makeParam();
    p->set(VisitPlayerInfoKey, playerInfo);
    return p;
}

bool PageWorldmapFarm::IsVisitingOtherFarm() {
    int owner = FarmDataSet::CurrentFarmOwnerPlayerId();
    if (owner < 1)
        if (auto farm = FarmDataSet::PlayerFarm(); farm && farm->player_id >= 1) owner = farm->player_id;
    auto player = PlayerDataSet::getPlayer();
    return player && player->id > 0 && owner > 0 && owner != player->id;
}

std::string PageWorldmapFarm::FormatFarmReduceDurationSeconds(int totalSeconds) {
    // The units are the game's own words and read the same whatever texts the servers lay over the packaged ones.
    auto hours = [](int n) { return std::to_string(n) + "小时"; };
    auto minutes = [](int n) { return std::to_string(n) + "分钟"; };
    auto seconds = [](int n) { return std::to_string(n) + "秒"; };
    int t = std::max(0, totalSeconds), h = t / 3600, m = (t % 3600) / 60, s = t % 60;
    if (t < 60) return seconds(s);
    if (t < 3600) return s == 0 ? minutes(m) : minutes(m) + seconds(s);
    std::string out = hours(h);
    if (m >= 1) out += minutes(m);
    if (s >= 1) out += seconds(s);
    return out;
}

bool PageWorldmapFarm::HasAtlasRewardReddot() {
    for (auto& [quality, rows] : FarmDataSet::FruitByQualityDic())
        for (auto& row : rows)
            if (row && FarmDataSet::IsAtlasRewardAvailableByQualityLine(FarmDataSet::GetSeedQualityLineKey(row->id)))
                return true;
    return false;
}

int PageWorldmapFarm::BestStageByClosestDuration(int typeKey, int quality, int64_t segSec, int fromStage, int toStage) {
    toStage = std::min(toStage, 3);
    fromStage = std::max(fromStage, 1);
    if (toStage < fromStage) return std::clamp(fromStage, 1, 3);
    int best = 0;
    int64_t bestScore = 0;
    for (int stage = fromStage; stage <= toStage; ++stage) {
        auto row = FarmDataSet::GetSeedModelByTypeQualityStage(typeKey, quality, stage);
        if (!row || row->stage_time <= 0) continue;
        int64_t score = std::llabs(segSec - row->stage_time);
        if (best == 0 || score < bestScore) {
            best = stage;
            bestScore = score;
        }
    }
    return best == 0 ? std::clamp(fromStage, 1, 3) : best;
}

int PageWorldmapFarm::InferGrowthPhaseFromServerSegmentDuration(const Land* land) {
    if (!land || land->stage_begin_at >= land->stage_end_at) return 1;
    int64_t segSec = std::min<int64_t>(land->stage_end_at - land->stage_begin_at, INT_MAX);
    int type = FarmDataSet::GetSeedTypeKey(land->seed_id), quality = FarmDataSet::GetSeedQualityById(land->seed_id);
    auto firstRow = FarmDataSet::GetSeedModelByTypeQualityStage(type, quality, 1);
    int first = firstRow ? std::max(0, firstRow->stage_time) : 0;
    int best = BestStageByClosestDuration(type, quality, segSec, 1, 3);
    if (best == 1 && first > 0 && first < segSec) return BestStageByClosestDuration(type, quality, segSec, 2, 3);
    return best;
}

int PageWorldmapFarm::GetFarmlandSeedState(const Land* land) {
    if (!land || land->seed_id < 1 || land->harvested != 0) return 0;
    if (FarmCropBubble::IsLandTotalGrowRemainingZero(land)) return 3;
    if (land->HasRipeStatus()) return 3;
    int stage = FarmDataSet::GetSeedStageById(land->seed_id);
    if (stage >= 1 && stage <= 3) return stage;
    int64_t now = TimeControl::getCurrentServerTime(), begin = land->stage_begin_at, end = land->stage_end_at;
    if (begin >= end) return end < 1 ? 1 : (end + 3 < now ? 2 : 1);
    if (end < 1) return 1;
    int phase = std::min(3, InferGrowthPhaseFromServerSegmentDuration(land));
    if (phase <= 1) return end + 3 < now ? 2 : 1;
    return phase;
}

std::vector<Ref<PlayerFarmSeed>> PageWorldmapFarm::GetSortedBubbleSeeds() {
    struct Entry {
        Ref<PlayerFarmSeed> seed;
        size_t position;
        bool unlocked;
        int quality;
    };
    std::vector<Entry> entries;
    const auto& list = FarmDataSet::SeedList();
    for (size_t i = 0; i < list.size(); ++i) {
        auto& s = list[i];
        if (!s || s->count <= 0) continue;
        auto row = FarmDataSet::GetSeedModel(s->seed_id);
        if (!row || row->is_active != 1 || row->state != 1) continue;
        entries.push_back({s, i,
                           FarmDataSet::IsAtlasQualityLineUnlocked(FarmDataSet::GetSeedQualityLineKey(s->seed_id)),
                           row->quality});
    }
    stableSort(entries, [](const Entry& a, const Entry& b) {
        if (a.unlocked != b.unlocked) return !a.unlocked;
        if (!a.unlocked && a.quality != b.quality) return a.quality > b.quality;
        return a.position < b.position;
    });
    std::vector<Ref<PlayerFarmSeed>> out;
    for (auto& e : entries) out.push_back(e.seed);
    return out;
}

std::vector<int> PageWorldmapFarm::GetPlantableEmptyLandIndexes() {
    std::vector<int> out;
    for (auto& l : unlockedLands())
        if (l->seed_id < 1) out.push_back(l->land_index);
    return out;
}

std::vector<PageWorldmapFarm::SeedPlantPlan> PageWorldmapFarm::BuildPlantAllPlan() {
    auto empty = GetPlantableEmptyLandIndexes();
    std::vector<SeedPlantPlan> plan;
    size_t assigned = 0;
    for (auto& seed : GetSortedBubbleSeeds()) {
        if (assigned >= empty.size()) break;
        int take = std::min<int>(seed->count, static_cast<int>(empty.size() - assigned));
        if (take < 1) continue;
        SeedPlantPlan entry{seed->seed_id, {}};
        for (int k = 0; k < take; ++k) entry.LandIndexes.push_back(empty[assigned++]);
        plan.push_back(std::move(entry));
    }
    return plan;
}

int PageWorldmapFarm::AssistDailyLimit(bool isWater) {
    auto limit = FarmDataSet::AssistLimit();
    auto c = FarmDataSet::GetConstModel();
    int value = 0;
    if (isWater) {
        if (limit && limit->assist_in_watering >= 1) return limit->assist_in_watering;
        return c ? std::max(0, c->assist_in_watering) : 0;
    }
    if (limit)
        value = limit->assist_in_fertilizing >= 1 ? limit->assist_in_fertilizing : limit->assist_in_fertilization;
    if (value < 1 && c) value = std::max(0, c->assist_in_fertilizing);
    return std::max(0, value);
}

int PageWorldmapFarm::AssistDailyUsed(bool isWater) {
    auto daily = FarmDataSet::AssistDaily();
    if (!daily) return 0;
    return std::max(0, isWater ? daily->help_water_used : daily->help_fertilize_used);
}

int PageWorldmapFarm::GetMyAssistRemainCount(bool isWater) {
    return std::max(0, AssistDailyLimit(isWater) - AssistDailyUsed(isWater));
}

std::string PageWorldmapFarm::BuffBannerText() {
    return "桂月丰穰生效中(" +
           TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss, FarmBuffEventEndUnix) + ")";
}

PageWorldmapFarm::LevelPanel PageWorldmapFarm::ComputeLevelPanel() const {
    LevelPanel p;
    auto farm = FarmDataSet::PlayerFarm();
    int owner = FarmDataSet::CurrentFarmOwnerPlayerId();
    bool useFarm = farm && (!_isVisitingOtherFarm || owner < 1 || farm->player_id < 1 || farm->player_id == owner);
    if (useFarm) {
        p.level = farm->level;
        p.exp = farm->exp;
        p.tokens = farm->token_count;
        p.water = std::max(0, farm->water_count);
        p.fertilize = std::max(0, farm->fertilize_count);
    } else {
        p.level = 1;
    }
    if (_isVisitingOtherFarm) {
        auto c = FarmDataSet::GetConstModel();
        auto daily = FarmDataSet::AssistDaily();
        p.water =
            std::max(0, std::max(0, c ? c->assist_in_watering : 0) - std::max(0, daily ? daily->help_water_used : 0));
        p.fertilize = std::max(
            0, std::max(0, c ? c->assist_in_fertilizing : 0) - std::max(0, daily ? daily->help_fertilize_used : 0));
    }
    auto levelRow = FarmDataSet::GetLevelModel(p.level);
    p.needed = std::max(1, levelRow ? levelRow->level_up_exp : 0);
    p.exp = std::clamp(p.exp, 0, p.needed);
    p.unlocked = FarmDataSet::GetEffectiveUnlockLandCount();
    if (p.unlocked < 1 && levelRow) p.unlocked = levelRow->unlock_land_count;
    for (auto& l : FarmDataSet::LandList())
        if (l && l->seed_id > 0 && l->land_index <= p.unlocked) ++p.planted;
    return p;
}

// ---- life cycle ----

void PageWorldmapFarm::BindFarmlands() {
    tFarmFarmlands = tPageWorldmapFarmStage->gameObject().getComponentsInChildren<FarmFarmland>(true);
    if (!tFarmCrop_Bubble)
        tFarmCrop_Bubble = tPageWorldmapFarmStage->gameObject().getComponentInChildren<FarmCropBubble>(true);
    if (!tFarmDressThing)
        tFarmDressThing = tPageWorldmapFarmStage->gameObject().getComponentInChildren<UIFarmDressThing>(true);
}

void PageWorldmapFarm::onCreate() {
    PageWorldmapContents::onCreate();
    BindFarmlands();
    _worldmapHome = std::make_unique<UIWorldmapHome>(*this, true);
    auto on = [this](engine::View<engine::Button>& b, void (PageWorldmapFarm::*m)()) {
        if (b) b->onClick.add(*this, [this, m] { (this->*m)(); });
    };
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
    if (_homeBtn) _homeBtn->onClick.add(*this, [this] { _worldmapHome->OnClickHomeBtn(); });
    if (tFarmCrop_Bubble && tFarmCrop_Bubble->tBtn_closeBubble) {
        auto& close = *tFarmCrop_Bubble->tBtn_closeBubble;
        close.onClick.clear();
        close.onClick.add(*this, [this] { ResetFarmlandSelection(); });
    }
    on(tBtn_Atlas, &PageWorldmapFarm::OnClickAtlas);
    on(tBtn_knapsack, &PageWorldmapFarm::OnClickReinforce);
    on(tBtn_Sell, &PageWorldmapFarm::OnClickSell);
    on(tBtn_Shop, &PageWorldmapFarm::OnClickShop);
    on(tBtn_Relic, &PageWorldmapFarm::OnClickRelic);
    on(tBtn_Buddy, &PageWorldmapFarm::OnClickBuddy);
    on(tBtn_FriendVistor, &PageWorldmapFarm::OnClickFriendVistor);
    on(Btn_homeFarm, &PageWorldmapFarm::OnClickHomeFarm);
    on(Btn_rule, &PageWorldmapFarm::OnClickRuleBtn);
    on(Btn_Gift, &PageWorldmapFarm::OnClickGiftBtn);
    on(Btn_Dress, &PageWorldmapFarm::OnClickDressBtn);
    on(Btn_farmPrivilege, &PageWorldmapFarm::OnClickFarmPrivilegeBtn);
    on(Btn_Plant, &PageWorldmapFarm::OnClickPlantAll);
    on(Btn_Gain, &PageWorldmapFarm::OnClickGainAll);
    on(Btn_Manure, &PageWorldmapFarm::OnClickFertilizeAll);
    on(Btn_Water, &PageWorldmapFarm::OnClickWaterAll);
    on(Btn_Thief, &PageWorldmapFarm::OnClickStealAll);
    tEnum_Token->OnCreate(foundation::ResultItem::Target::FarmToken, 0, false);
    // The scenery is part of the page, not a screen of its own: the page creates it, which takes its touch area
    // and the view it goes back to.
    tPageWorldmapFarmStage->onCreate();
    if (tFarmCrop_Bubble) {
        tFarmCrop_Bubble->Init([this] { OnClickShovel(); }, [this] { OnClickWater(); }, [this] { OnClickFertilize(); },
                               [this] { OnClickWarehouseFromBubble(); });
        tFarmCrop_Bubble->gameObject().setActive(false);
    }
    // Every land pours its help with the same figure.
    auto assist = ResourceManagerYoo::Instance().LoadAssetSync<engine::SkeletonData>(AssistFigureKey);
    if (!assist) foundation::Log::w("[PageWorldmapFarm] no help figure ", AssistFigureKey);
    for (auto* land : tFarmFarmlands)
        if (assist && land->Obj_AssistAnims) land->Obj_AssistAnims->setSkeletonData(assist);
    for (size_t i = 0; i < tFarmFarmlands.size(); ++i)
        tFarmFarmlands[i]->Init(
            static_cast<int>(i), [this](FarmFarmland& l) { OnClickFarmland(l); },
            [this](FarmFarmland& l) { OnHarvestFarmland(l); }, [this](FarmFarmland& l) { OnClickLockedFarmland(l); },
            [this](FarmFarmland& l) { OnStealFarmland(l); });
    RefreshFarmViewMode();
    RefreshFarmlandUnlockState();
    for (auto* fill : {imgPlant_cd.get(), imgGain_cd.get(), imgManure_cd.get(), imgWater_cd.get(),
                       imgThief_cd ? imgThief_cd.get() : nullptr})
        if (fill) fill->setFillAmount(0);
    _buffTimer = std::make_unique<foundation::RemainTimer>();
    _buffTimer->setTickCallback([this] {
        if (Text_Buff) Text_Buff->setText(BuffBannerText());
    });
    _buffTimer->setCompleteCallback([this] {
        if (!Text_Buff) return;
        auto* holder = Text_Buff->gameObject().parent() ? Text_Buff->gameObject().parent() : &Text_Buff->gameObject();
        holder->setActive(false);
    });
}

void PageWorldmapFarm::onActivate(const ParamRef& param) {
    PageWorldmapContents::onActivate(param);
    _isTransitionToFarmBattle = false;
    SoundManager::SetStageMuteState(true);
    SoundManager::PlayContentBgm(true, kLobbyBgm);
    SetStageInput(true);
    _visitPlayerInfo = nullptr;
    if (param && param->has(VisitPlayerInfoKey))
        _visitPlayerInfo = param->getOr<Ref<PlayerInfo>>(VisitPlayerInfoKey, nullptr);
    MM::sub(MMKey::FarmStageInputEnable, this, &PageWorldmapFarm::EnableStageInput);
    MM::sub(MMKey::FarmShopBuy, this, &PageWorldmapFarm::OnFarmShopBuy);
    MM::sub(MMKey::FarmSeedAtlasReddotRefresh, this, &PageWorldmapFarm::RefreshAtlasEntryReddot);
    MM::sub(MMKey::FarmDressEquipRefresh, this, &PageWorldmapFarm::RefreshFarmDressThing);
    MM::sub(MMKey::FarmVisitStealRefresh, this, &PageWorldmapFarm::OnFarmVisitStealRefresh);
    MM::sub(MMKey::MailReceive, this, &PageWorldmapFarm::RefreshFarmAfterMailReceive);
    _prevMultiTouchEnabled = engine::Input::multiTouchEnabled();
    engine::Input::setMultiTouchEnabled(true);
    tPageWorldmapFarmStage->ResetView();
    RefreshFarmViewMode();
    RefreshVisitOwnerProfileUI();
    RefreshFarmLevelUI();
    RefreshFarmlandUnlockState();
    RefreshFarmlandCropState();
    RefreshFarmHarvestTipsState();
    RefreshVisitStealUi();
    RefreshAtlasEntryReddot();
    ResetFarmlandSelection();
    BuildBuffCountdown();
}

void PageWorldmapFarm::AfterActivate() {
    PageWorldmapContents::AfterActivate();
    if (!FarmLogic::IsSuppressTransitionLoading()) LoadingManager::endLoading(LoadingType::Common);
}

void PageWorldmapFarm::onDeactivate() {
    MM::unsub(MMKey::FarmStageInputEnable, this, &PageWorldmapFarm::EnableStageInput);
    MM::unsub(MMKey::FarmShopBuy, this, &PageWorldmapFarm::OnFarmShopBuy);
    MM::unsub(MMKey::FarmSeedAtlasReddotRefresh, this, &PageWorldmapFarm::RefreshAtlasEntryReddot);
    MM::unsub(MMKey::FarmDressEquipRefresh, this, &PageWorldmapFarm::RefreshFarmDressThing);
    MM::unsub(MMKey::FarmVisitStealRefresh, this, &PageWorldmapFarm::OnFarmVisitStealRefresh);
    MM::unsub(MMKey::MailReceive, this, &PageWorldmapFarm::RefreshFarmAfterMailReceive);
    RefreshFarmHarvestTipsState();
    StopVisitFarmAutoRefresh();
    if (_buffTimer) _buffTimer->tickOff();
    engine::Input::setMultiTouchEnabled(_prevMultiTouchEnabled);
    StopAllBatchCooldowns();
    if (!_isTransitionToFarmBattle) {
        SoundManager::PlayContentBgm(false, kLobbyBgm);
        SoundManager::SetStageMuteState(false);
    }
    PageWorldmapContents::onDeactivate();
}

void PageWorldmapFarm::onBack() {
    _isTransitionToFarmBattle = false;
    PageWorldmapContents::onBack();
}

void PageWorldmapFarm::update() {
    TickVisitFarmAutoRefresh();
    double now = unscaledNow();
    if (now >= _nextRuntimeCropRefreshAt) {
        _nextRuntimeCropRefreshAt = now + RuntimeCropRefreshSeconds;
        RefreshFarmlandUnlockStateIfChanged();
        RefreshFarmlandCropState();
    }
    if (!tFarmCrop_Bubble || !tFarmCrop_Bubble->gameObject().activeSelf()) return;
    tFarmCrop_Bubble->TickCropRuntime();
    if (_selectedFarmlandIndex >= 0 && _selectedFarmlandIndex < static_cast<int>(tFarmFarmlands.size()) &&
        tFarmCrop_Bubble->IsHaveCropBubbleVisible()) {
        auto land = GetPlayerFarmLandByFarmlandIndex(_selectedFarmlandIndex);
        if (land && land->seed_id > 0) {
            int state = GetFarmlandSeedState(land.tryGet());
            int owner = GetAssistOwnerPlayerId(land.tryGet());
            tFarmFarmlands[static_cast<size_t>(_selectedFarmlandIndex)]->SetSeedState(
                state, land->seed_id, ResolveMatureBubbleVisible(land.tryGet(), state, owner),
                ResolveProtectCoverVisible(land.tryGet(), state));
            if (SelectedSnapshotDiffers(*land, state)) RefreshSelectedFarmlandBubble();
        }
    }
    ClearOutsidePress();
}

void PageWorldmapFarm::ClearOutsidePress() {
    using engine::Input;
    bool pressed = false;
    engine::Vec2 at{};
    if (Input::touchSupported() && Input::touchCount() > 0) {
        for (const auto& t : Input::touches())
            if (t.phase == engine::Touch::Phase::Began) {
                pressed = true;
                at = t.position;
                break;
            }
    } else if (Input::pointerPressed() && Input::pointerHeld()) {
        pressed = true;
        at = Input::pointerPosition();
    }
    if (!pressed || !tFarmCrop_Bubble) return;
    auto* rect = tFarmCrop_Bubble->gameObject().getComponent<engine::RectTransform>();
    if (rect && rect->contains(at)) return;
    if (engine::Renderer::topmostAt(at)) return;
    ResetFarmlandSelection();
}

void PageWorldmapFarm::SetStageInput(bool on) { tPageWorldmapFarmStage->SetInputEnabled(on); }

void PageWorldmapFarm::FullRedraw() {
    RefreshFarmLevelUI();
    RefreshFarmlandUnlockState();
    RefreshFarmlandCropState();
}

// ---- modes, panel, profile ----

void PageWorldmapFarm::RefreshFarmViewMode() {
    _isVisitingOtherFarm = IsVisitingOtherFarm();
    if (myGroup) {
        myGroup->setActive(!_isVisitingOtherFarm);
        tBtn_FriendVistor->gameObject().setActive(!_isVisitingOtherFarm);
    }
    if (hisGroup) hisGroup->setActive(_isVisitingOtherFarm);
    if (Btn_homeFarm) Btn_homeFarm->gameObject().setActive(_isVisitingOtherFarm);
    RefreshVisitOwnerProfileUI();
    // Of the bubble's buttons only the shovel goes on a friend's farm; the seed bag there stays and does nothing.
    if (tFarmCrop_Bubble) tFarmCrop_Bubble->SetShovelButtonVisible(!_isVisitingOtherFarm);
    for (auto* land : tFarmFarmlands) {
        land->SetMatureHarvestEnabled(!_isVisitingOtherFarm);
        land->SetMatureStealEnabled(_isVisitingOtherFarm);
    }
    RefreshVisitStealUi();
    RefreshFarmDressThing();
    if (_isVisitingOtherFarm)
        StartVisitFarmAutoRefresh();
    else
        StopVisitFarmAutoRefresh();
}

void PageWorldmapFarm::RefreshVisitOwnerProfileUI() {
    if (!_nameText || !_captainSD) return;
    if (_isVisitingOtherFarm && _visitPlayerInfo) {
        // Another player's texts never read as markup.
        _nameText->setText(engine::markup::escapeLine(_visitPlayerInfo->player_name));
        if (Text_Lv) Text_Lv->setText(std::to_string(_visitPlayerInfo->player_level));
        if (Text_Guild)
            Text_Guild->setText(_visitPlayerInfo->guild_name.empty()
                                    ? std::string("[没有公会]")
                                    : engine::markup::escapeLine(_visitPlayerInfo->guild_name));
        _captainSD->gameObject().setActive(false);
        if (_visitPlayerInfo->captainView)
            SDManager::loadCaptainAssetUI(_captainSD.get(), _visitPlayerInfo->captainView, "", nullptr, 0);
        return;
    }
    _nameText->setText("");
}

void PageWorldmapFarm::RefreshFarmLevelUI() {
    auto p = ComputeLevelPanel();
    farmLv->setText(Locale::getValue("FARM.LEVEL", std::to_string(p.level)));
    Text_PowerCount->setText(ZUtil::commaNotation(p.exp) + "/" + ZUtil::commaNotation(p.needed));
    text_cropsNumber->setText("当前种子 " + ZUtil::commaNotation(p.planted) + "/" + ZUtil::commaNotation(p.unlocked));
    farmLv_Slider_Power->setRange(0, static_cast<float>(p.needed));
    farmLv_Slider_Power->setValueSilently(static_cast<float>(p.exp));
    tEnum_Token->BuildValue(BBNumber(p.tokens));
    // The counters stand in plain digits; only the ratios above are grouped.
    Text_waterCount->setText(std::to_string(p.water));
    Text_manurecCount->setText(std::to_string(p.fertilize));
    auto c = FarmDataSet::GetConstModel();
    Text_waterTime->setText(FormatFarmReduceDurationSeconds(c ? std::max(0, c->water_reduce_time) : 0));
    Text_fertilizeTime->setText(FormatFarmReduceDurationSeconds(c ? std::max(0, c->fertilize_reduce_time) : 0));
}

int PageWorldmapFarm::GetAssistOwnerPlayerId(const Land* land) const {
    if (!_isVisitingOtherFarm) return 0;
    int id = _visitPlayerInfo ? _visitPlayerInfo->player_id : 0;
    if (id < 1 && land) id = land->player_id;
    if (id < 1) id = FarmDataSet::CurrentFarmOwnerPlayerId();
    return std::max(0, id);
}

void PageWorldmapFarm::RefreshVisitFarmDataFromServer() {
    RefreshFarmLevelUI();
    RefreshFarmlandUnlockState();
    RefreshFarmlandCropState();
    RefreshVisitStealUi();
    RefreshFarmDressThing();
    if (_selectedFarmlandIndex >= 0) RefreshSelectedFarmlandBubble();
}

void PageWorldmapFarm::RefreshAtlasEntryReddot() {
    if (Atlas_Obj_Reddot) Atlas_Obj_Reddot->setActive(HasAtlasRewardReddot());
}

void PageWorldmapFarm::RefreshFarmHarvestTipsState() {
    if (_isVisitingOtherFarm) return;
    // Told either way, so that the stage's reminder goes once the last ripe land is harvested.
    bool ripe = false;
    for (auto& l : FarmDataSet::LandList()) ripe = ripe || GetFarmlandSeedState(l.tryGet()) == 3;
    FarmDataSet::SetIsMyFarmRiped(ripe);
}

void PageWorldmapFarm::RefreshFarmDressThing() {
    if (tFarmDressThing) tFarmDressThing->RefreshFromDataSet();
}

void PageWorldmapFarm::EnableStageInput() {
    SetStageInput(true);
    if (!_isVisitingOtherFarm) FarmDataSet::EnsurePlaceholderFarmLandsForUnlock();
    RefreshFarmLevelUI();
    RefreshFarmlandUnlockState();
    RefreshFarmlandCropState();
    RefreshFarmDressThing();
}

void PageWorldmapFarm::OnFarmShopBuy() {
    if (!_isVisitingOtherFarm) FarmDataSet::EnsurePlaceholderFarmLandsForUnlock();
    FullRedraw();
    // The farm asked again after a failed action may hold the selected land otherwise than its bubble shows it.
    RefreshSelectedFarmlandBubble();
}

void PageWorldmapFarm::OnFarmVisitStealRefresh() {
    if (!_isVisitingOtherFarm) return;
    RefreshVisitFarmDataFromServer();
    RefreshVisitFarmCountdownText(true);
}

void PageWorldmapFarm::RefreshFarmAfterMailReceive() {
    if (_isVisitingOtherFarm) return;
    bool suppressed = FarmLogic::IsSuppressTransitionLoading();
    FarmLogic::SetSuppressTransitionLoading(true);
    auto life = lifetimeToken();
    FarmLogic::Page([this, life, suppressed] {
        FarmLogic::SetSuppressTransitionLoading(suppressed);
        if (life.expired() || !isActive || _isVisitingOtherFarm) return;
        FullRedraw();
        RefreshSelectedFarmlandBubble();
    });
}

void PageWorldmapFarm::BuildBuffCountdown() {
    if (!Text_Buff || !_buffTimer) return;
    auto* holder = Text_Buff->gameObject().parent() ? Text_Buff->gameObject().parent() : &Text_Buff->gameObject();
    if (TimeControl::getRemainTime(FarmBuffEventEndUnix) < 1) {
        holder->setActive(false);
        _buffTimer->tickOff();
        return;
    }
    holder->setActive(true);
    _buffTimer->setTime(FarmBuffEventEndUnix);
    Text_Buff->setText(BuffBannerText());
}

// ---- the visit's automatic refresh ----

void PageWorldmapFarm::StopVisitFarmAutoRefresh() {
    _visitAutoRefreshOn = false;
    _visitFarmAutoRefreshPending = false;
    _lastVisitCountdownDisplayedSec = -1;
    if (Text_Countdown) Text_Countdown->gameObject().setActive(false);
}

void PageWorldmapFarm::StartVisitFarmAutoRefresh() {
    StopVisitFarmAutoRefresh();
    _visitAutoRefreshOn = true;
    _visitFarmNextRefreshAt = unscaledNow() + VisitFarmAutoRefreshSeconds;
    _lastVisitCountdownDisplayedSec = -1;
    if (Text_Countdown) Text_Countdown->gameObject().setActive(true);
    RefreshVisitFarmCountdownText(false);
}

void PageWorldmapFarm::TickVisitFarmAutoRefresh() {
    if (!_isVisitingOtherFarm) {
        if (Text_Countdown) Text_Countdown->gameObject().setActive(false);
        return;
    }
    if (Text_Countdown) Text_Countdown->gameObject().setActive(true);
    RefreshVisitFarmCountdownText(false);
    if (unscaledNow() >= _visitFarmNextRefreshAt) RequestVisitFarmAutoRefresh();
}

void PageWorldmapFarm::RequestVisitFarmAutoRefresh() {
    if (!_isVisitingOtherFarm || _visitFarmAutoRefreshPending) return;
    int owner = GetAssistOwnerPlayerId();
    if (owner < 1) return;
    _visitFarmAutoRefreshPending = true;
    FarmLogic::VisitPage(owner, [this] { AfterVisitFarmAutoRefresh(); }, false);
}

void PageWorldmapFarm::AfterVisitFarmAutoRefresh() {
    _visitFarmAutoRefreshPending = false;
    if (!_isVisitingOtherFarm) return;
    _visitFarmNextRefreshAt = unscaledNow() + VisitFarmAutoRefreshSeconds;
    RefreshVisitFarmCountdownText(true);
    RefreshVisitFarmDataFromServer();
}

void PageWorldmapFarm::RefreshVisitFarmCountdownText(bool force) {
    if (!_isVisitingOtherFarm || !Text_Countdown) return;
    int seconds = static_cast<int>(std::ceil(std::max(0.0, _visitFarmNextRefreshAt - unscaledNow())));
    if (!force && seconds == _lastVisitCountdownDisplayedSec) return;
    _lastVisitCountdownDisplayedSec = seconds;
    Text_Countdown->setText(FarmScreenUtil::FillFirst(Locale::get(LocaleVisitFarmRefreshCountdown, "刷新倒计时:{0}"),
                                                      std::to_string(seconds)));
}

// ---- lands ----

Ref<Land> PageWorldmapFarm::GetPlayerFarmLandByFarmlandIndex(int index) const {
    if (index < 0) return nullptr;
    for (auto& l : FarmDataSet::LandList())
        if (l && l->land_index == index + 1) return l;
    return nullptr;
}

void PageWorldmapFarm::RefreshFarmlandUnlockState() {
    if (!_isVisitingOtherFarm) FarmDataSet::EnsurePlaceholderFarmLandsForUnlock();
    int count = FarmDataSet::GetEffectiveUnlockLandCount();
    _lastUnlockLandCount = count;
    for (size_t i = 0; i < tFarmFarmlands.size(); ++i) tFarmFarmlands[i]->SetLock(static_cast<int>(i) >= count);
}

void PageWorldmapFarm::RefreshFarmlandUnlockStateIfChanged() {
    if (FarmDataSet::GetEffectiveUnlockLandCount() != _lastUnlockLandCount) RefreshFarmlandUnlockState();
}

void PageWorldmapFarm::RefreshFarmlandCropState() {
    int owner = GetAssistOwnerPlayerId();
    for (size_t i = 0; i < tFarmFarmlands.size(); ++i) {
        auto land = GetPlayerFarmLandByFarmlandIndex(static_cast<int>(i));
        int seed = land ? std::max(0, land->seed_id) : 0;
        int state = GetFarmlandSeedState(land.tryGet());
        tFarmFarmlands[i]->SetSeedState(state, seed, ResolveMatureBubbleVisible(land.tryGet(), state, owner),
                                        ResolveProtectCoverVisible(land.tryGet(), state));
    }
    RefreshVisitStealUi();
}

bool PageWorldmapFarm::ResolveMatureBubbleVisible(const Land* land, int displaySeedState, int owner) const {
    if (displaySeedState != 3) return false;
    if (!_isVisitingOtherFarm) return true;
    return FarmStealUtil::ShouldShowVisitMatureBubble(land, owner, 3);
}

bool PageWorldmapFarm::ResolveProtectCoverVisible(const Land* land, int displaySeedState) const {
    return displaySeedState == 3 && land && _isVisitingOtherFarm && FarmStealUtil::IsInProtectPeriod(land);
}

void PageWorldmapFarm::CaptureSelectedFarmlandSyncCache(const Land* land) {
    if (!land || land->seed_id <= 0) {
        _selectedFarmlandSyncValid = false;
        return;
    }
    _syncDisplayState = GetFarmlandSeedState(land);
    _syncLandUpdateAt = land->update_at;
    _syncStageBegin = land->stage_begin_at;
    _syncStageEnd = land->stage_end_at;
    _syncGrowthId = land->growth_id;
    _syncWaterReduce = land->water_reduce_total;
    _syncFertilizeReduce = land->fertilize_reduce_total;
    _selectedFarmlandSyncValid = true;
}

bool PageWorldmapFarm::SelectedSnapshotDiffers(const Land& land, int state) const {
    return !_selectedFarmlandSyncValid || _syncDisplayState != state || _syncLandUpdateAt != land.update_at ||
           _syncStageBegin != land.stage_begin_at || _syncStageEnd != land.stage_end_at ||
           _syncGrowthId != land.growth_id || _syncWaterReduce != land.water_reduce_total ||
           _syncFertilizeReduce != land.fertilize_reduce_total;
}

namespace {
/// Places the bubble over a land: the land's centre, moved down by `offsetY` (a negative offset lifts it), kept
/// inside the scenery so that the panels around the farm never cover it.
void placeBubbleOver(engine::GameObject& bubble, engine::GameObject& land, float offsetY) {
    auto* b = bubble.getComponent<engine::RectTransform>();
    auto* l = land.getComponent<engine::RectTransform>();
    auto* parent = bubble.parent() ? bubble.parent()->getComponent<engine::RectTransform>() : nullptr;
    if (!b || !l || !parent) return;
    auto area = parent->worldRect(), landRect = l->worldRect();
    float scale = parent->rect().w > 0 ? area.w / parent->rect().w : 1;
    if (scale <= 0) scale = 1;
    float x = (landRect.x + landRect.w / 2 - area.x) / scale;
    float y = (landRect.y + landRect.h / 2 - area.y) / scale - offsetY;
    // A bubble shown for the first time may not be laid out yet: its size is the one its layout fixes.
    float bw = b->fixedWidth() > 0 ? b->fixedWidth() : b->rect().w;
    float bh = b->fixedHeight() > 0 ? b->fixedHeight() : b->rect().h;
    float halfW = bw / 2, halfH = bh / 2, w = parent->rect().w, h = parent->rect().h;
    // A bubble that would leave the scenery on its side of the land opens on the other side instead.
    if (y + halfH > h || y - halfH < 0) {
        float mirrored = (landRect.y + landRect.h / 2 - area.y) / scale + offsetY;
        if (mirrored + halfH <= h && mirrored - halfH >= 0) y = mirrored;
    }
    x = w > 2 * halfW ? std::clamp(x, halfW, w - halfW) : w / 2;
    y = h > 2 * halfH ? std::clamp(y, halfH, h - halfH) : h / 2;
    b->setAnchors({0, 0}, {0, 0});
    b->setPivot({0.5f, 0.5f});
    b->setAnchoredPosition({x, y});
}
}  // namespace

void PageWorldmapFarm::ShowFarmlandBubble(FarmFarmland& view) {
    if (!tFarmCrop_Bubble) return;
    if (_selectedFarmlandIndex >= 0 && _selectedFarmlandIndex != view.index &&
        _selectedFarmlandIndex < static_cast<int>(tFarmFarmlands.size()))
        tFarmFarmlands[static_cast<size_t>(_selectedFarmlandIndex)]->SetSelect(false);
    _selectedFarmlandIndex = view.index;
    view.SetSelect(true);
    auto land = GetPlayerFarmLandByFarmlandIndex(view.index);
    if (land && land->seed_id > 0) {
        int state = GetFarmlandSeedState(land.tryGet());
        tFarmCrop_Bubble->BindCropRuntime(land.tryGet(), cropIcon(land->seed_id, state), state, true);
        tFarmCrop_Bubble->SetShovelButtonVisible(!_isVisitingOtherFarm);
        tFarmCrop_Bubble->ShowHaveCropBubble();
        CaptureSelectedFarmlandSyncCache(land.tryGet());
    } else if (_isVisitingOtherFarm) {
        ResetFarmlandSelection();
        return;
    } else {
        _selectedFarmlandSyncValid = false;
        BuildSowCropSlots();
        tFarmCrop_Bubble->ShowNotCropBubble();
    }
    placeBubbleOver(tFarmCrop_Bubble->gameObject(), view.gameObject(), tPopOffsetY);
}

void PageWorldmapFarm::BuildSowCropSlots() {
    if (!tFarmCrop_Bubble) return;
    int filled = 0;
    for (auto& seed : GetSortedBubbleSeeds()) {
        if (filled >= 5) break;
        tFarmCrop_Bubble->BindSowCrop(filled, seed->seed_id, seed->count, seedIcon(seed->seed_id),
                                      [this](int id) { OnClickSowCrop(id); });
        ++filled;
    }
    tFarmCrop_Bubble->HideUnusedSowSlots(filled);
}

void PageWorldmapFarm::RefreshSelectedFarmlandBubble() {
    if (!tFarmCrop_Bubble || _selectedFarmlandIndex < 0 ||
        _selectedFarmlandIndex >= static_cast<int>(tFarmFarmlands.size()))
        return;
    auto land = GetPlayerFarmLandByFarmlandIndex(_selectedFarmlandIndex);
    if (land && land->seed_id > 0) {
        int state = GetFarmlandSeedState(land.tryGet());
        tFarmCrop_Bubble->BindCropRuntime(land.tryGet(), cropIcon(land->seed_id, state), state, false);
        tFarmCrop_Bubble->SetShovelButtonVisible(!_isVisitingOtherFarm);
        tFarmCrop_Bubble->ShowHaveCropBubble();
        placeBubbleOver(tFarmCrop_Bubble->gameObject(),
                        tFarmFarmlands[static_cast<size_t>(_selectedFarmlandIndex)]->gameObject(), tPopOffsetY);
        CaptureSelectedFarmlandSyncCache(land.tryGet());
        return;
    }
    if (!(tFarmCrop_Bubble->gameObject().activeSelf() && tFarmCrop_Bubble->IsNotCropBubbleVisible()))
        return ResetFarmlandSelection();
    // The seeds offered for an empty land, with the counts held now.
    BuildSowCropSlots();
}

void PageWorldmapFarm::ResetFarmlandSelection() {
    if (_selectedFarmlandIndex >= 0 && _selectedFarmlandIndex < static_cast<int>(tFarmFarmlands.size()))
        tFarmFarmlands[static_cast<size_t>(_selectedFarmlandIndex)]->SetSelect(false);
    _selectedFarmlandIndex = -1;
    _selectedFarmlandSyncValid = false;
    if (!tFarmCrop_Bubble) return;
    tFarmCrop_Bubble->ClearCropRuntime();
    tFarmCrop_Bubble->gameObject().setActive(false);
}

void PageWorldmapFarm::PlayCollectSuccessEffectByLandIndex(int landIndex) {
    if (landIndex >= 1 && landIndex <= static_cast<int>(tFarmFarmlands.size()))
        tFarmFarmlands[static_cast<size_t>(landIndex - 1)]->PlayCollectSuccessEffect();
}

void PageWorldmapFarm::PlayCollectSuccessEffects(const std::vector<int>& requested) {
    auto lands = FarmDataSet::GetSuccessfulCollectLandIndexes();
    // Without per-land results the requested lands stand for the collected ones; a reply whose results all failed
    // collected nothing, and no land plays a success for it.
    if (lands.empty() && !requested.empty()) {
        bool anySuccess = false;
        for (int i : requested) anySuccess = anySuccess || FarmDataSet::IsCollectLandSuccess(i);
        if (anySuccess) lands = requested;
    }
    for (int i : lands) PlayCollectSuccessEffectByLandIndex(i);
}

void PageWorldmapFarm::PlayStealSuccessEffects() {
    for (int i : FarmStealUtil::GetSuccessfulStealLandIndexes()) PlayCollectSuccessEffectByLandIndex(i);
}

void PageWorldmapFarm::PlayFarmlandAssistAnimByLandIndex(int landIndex, bool isWater) {
    if (landIndex >= 1 && landIndex <= static_cast<int>(tFarmFarmlands.size()))
        tFarmFarmlands[static_cast<size_t>(landIndex - 1)]->PlayInteractAnim(isWater);
}

void PageWorldmapFarm::PlayFarmlandAssistAnimByLandIndexes(const std::vector<int>& landIndexes, bool isWater) {
    for (int i : landIndexes) PlayFarmlandAssistAnimByLandIndex(i, isWater);
}

// ---- actions on one land ----

void PageWorldmapFarm::OnClickFarmland(FarmFarmland& land) { ShowFarmlandBubble(land); }

void PageWorldmapFarm::OnClickLockedFarmland(FarmFarmland&) { ResetFarmlandSelection(); }

void PageWorldmapFarm::OnClickSowCrop(int seedId) {
    if (_isVisitingOtherFarm) return;
    auto land = GetPlayerFarmLandByFarmlandIndex(_selectedFarmlandIndex);
    if (!land || land->land_index <= 0 || land->seed_id >= 1) return;
    int index = land->land_index;
    FarmLogic::Plant(index, seedId, [this, index] {
        FarmLandStageWindowCache::ClearLand(index);
        FullRedraw();
        ResetFarmlandSelection();
    });
}

bool PageWorldmapFarm::TryProceedHarvestCollect() {
    if (FarmDataSet::HasWarehouseEmptySlot()) return true;
    UIManager::playToast(Locale::get("FARM.WAREHOUSE_FULL_HARVEST", "当前果实仓库已满，请先出售果实以至足够收纳"));
    return false;
}

void PageWorldmapFarm::OnHarvestFarmland(FarmFarmland& view) {
    if (_isVisitingOtherFarm) return;
    auto land = GetPlayerFarmLandByFarmlandIndex(view.index);
    if (!land || land->land_index <= 0 || GetFarmlandSeedState(land.tryGet()) != 3) return;
    if (!TryProceedHarvestCollect()) return;
    int index = land->land_index;
    FarmLogic::Collect(index, [this, index] {
        if (FarmDataSet::IsCollectLandSuccess(index)) PlayCollectSuccessEffectByLandIndex(index);
        FarmLandStageWindowCache::ClearLand(index);
        FullRedraw();
        RefreshFarmHarvestTipsState();
        ResetFarmlandSelection();
    });
}

void PageWorldmapFarm::OnStealFarmland(FarmFarmland& view) {
    if (!_isVisitingOtherFarm) return;
    auto land = GetPlayerFarmLandByFarmlandIndex(view.index);
    if (!land || land->land_index <= 0 || GetFarmlandSeedState(land.tryGet()) != 3) return;
    int owner = GetAssistOwnerPlayerId(land.tryGet());
    if (owner < 1 || !FarmStealUtil::TryHandleVisitStealClick(land.tryGet(), owner, 3)) return;
    FarmLogic::StealFruit(land->land_index, owner, [this] {
        PlayStealSuccessEffects();
        RefreshFarmlandCropState();
        ResetFarmlandSelection();
    });
}

void PageWorldmapFarm::OnClickShovel() {
    if (_isVisitingOtherFarm) return;
    auto land = GetPlayerFarmLandByFarmlandIndex(_selectedFarmlandIndex);
    if (!land || land->land_index <= 0) return;
    int index = land->land_index;
    UIManager::show(UI::Type::CommonPopup,
                    PopupCommon::makeParam(CommonPopupType::YesOrNo,
                                           Locale::get("FARM.SHOVEL_CONFIRM", "确定要铲除该农作物吗？"), [this, index] {
                                               FarmLogic::Shovel(index, [this, index] {
                                                   FarmLandStageWindowCache::ClearLand(index);
                                                   FullRedraw();
                                                   ResetFarmlandSelection();
                                               });
                                           }));
}

bool PageWorldmapFarm::IsMyAssistDailyLimitReached(bool isWater) const {
    if (!_isVisitingOtherFarm) return false;
    int limit = AssistDailyLimit(isWater);
    if (limit <= 0 || AssistDailyUsed(isWater) < limit) return false;
    UIManager::playToast(isWater
                             ? Locale::get("FARM.TPIS_ASSIST_SELF_WATER_DAILY_LIMIT", "今日助力浇水次数已达上限")
                             : Locale::get("FARM.TPIS_ASSIST_SELF_FERTILIZE_DAILY_LIMIT", "今日助力施肥次数已达上限"));
    return true;
}

bool PageWorldmapFarm::IsOwnerAssistDailyLimitReached() const {
    if (!_isVisitingOtherFarm || !FarmLogic::IsAssistOwnerDailyLimitReached()) return false;
    UIManager::playToast(Locale::get("FARM.TPIS_ASSIST_OWNER_DAILY_LIMIT", "该好友今日被助力次数已达上限"));
    return true;
}

void PageWorldmapFarm::PlayMyAssistRemainToast(bool isWater) {
    if (!_isVisitingOtherFarm) return;
    UIManager::playToast(
        Locale::getValue(isWater ? "FARM.TPIS_ASSIST_SELF_WATER_REMAIN" : "FARM.TPIS_ASSIST_SELF_FERTILIZE_REMAIN",
                         ZUtil::commaNotation(GetMyAssistRemainCount(isWater))));
}

void PageWorldmapFarm::OnClickAssist(bool isWater) {
    if (IsMyAssistDailyLimitReached(isWater) || IsOwnerAssistDailyLimitReached()) return;
    if (_selectedFarmlandIndex < 0 || _selectedFarmlandIndex >= static_cast<int>(tFarmFarmlands.size())) return;
    auto land = GetPlayerFarmLandByFarmlandIndex(_selectedFarmlandIndex);
    if (!land || land->land_index <= 0 || land->seed_id <= 0 || GetFarmlandSeedState(land.tryGet()) == 3) return;
    int index = land->land_index, owner = GetAssistOwnerPlayerId(land.tryGet());
    auto done = [this, index, isWater] {
        PlayFarmlandAssistAnimByLandIndex(index, isWater);
        FullRedraw();
        RefreshSelectedFarmlandBubble();
        PlayMyAssistRemainToast(isWater);
    };
    if (isWater)
        FarmLogic::Water(index, done, owner);
    else
        FarmLogic::Fertilize(index, done, owner);
}

void PageWorldmapFarm::OnClickReinforce() {
    SetStageInput(false);
    _warehousePreferredLandIndex = -1;
    FarmLogic::SeedList([this] {
        UIManager::show(UI::Type::PopupFarmReinforce,
                        PopupFarmReinforce::MakeCompoundParam([this](int seed, std::function<void()> cb) {
                            return PlantByKnapsackSelectedSeed(seed, cb);
                        }));
    });
}

void PageWorldmapFarm::OnClickWarehouseFromBubble() {
    if (_isVisitingOtherFarm) return;
    SetStageInput(false);
    auto land = GetPlayerFarmLandByFarmlandIndex(_selectedFarmlandIndex);
    _warehousePreferredLandIndex = land ? land->land_index : -1;
    FarmLogic::SeedList([this] {
        UIManager::show(UI::Type::PopupFarmReinforce,
                        PopupFarmReinforce::MakePlantParam([this](int seed, std::function<void()> cb) {
                            return PlantByKnapsackSelectedSeed(seed, cb);
                        }));
    });
}

int PageWorldmapFarm::ResolveWarehousePlantLandIndex() {
    auto empty = GetPlantableEmptyLandIndexes();
    if (empty.empty()) return 0;
    int chosen = empty.front();
    if (_warehousePreferredLandIndex > 0 &&
        std::find(empty.begin(), empty.end(), _warehousePreferredLandIndex) != empty.end())
        chosen = _warehousePreferredLandIndex;
    _warehousePreferredLandIndex = -1;
    return chosen;
}

bool PageWorldmapFarm::PlantByKnapsackSelectedSeed(int seedId, std::function<void()> onComplete) {
    if (_isVisitingOtherFarm) return false;
    int index = ResolveWarehousePlantLandIndex();
    if (index == 0) return false;
    FarmLogic::Plant(index, seedId, [this, index, onComplete] {
        FarmLandStageWindowCache::ClearLand(index);
        FullRedraw();
        RefreshSelectedFarmlandBubble();
        if (onComplete) onComplete();
    });
    return true;
}

// ---- batch actions ----

engine::Routine PageWorldmapFarm::FarmBatchCdRoutine(PageWorldmapFarm*, engine::Image* fill, BatchCooldown* cd) {
    double elapsed = 0;
    if (fill) fill->setFillAmount(1);
    // The frame of the tap counts, and the button frees at the first frame that begins with the time spent, not in
    // the frame that spends it.
    while (elapsed < FarmBatchCdSeconds) {
        elapsed += engine::Time::unscaledDeltaTime;
        if (fill) fill->setFillAmount(1.0f - std::min(1.0f, std::max(0.0f, static_cast<float>(elapsed) * 2)));
        co_await engine::nextFrame();
    }
    if (fill) fill->setFillAmount(0);
    cd->running = false;
}

bool PageWorldmapFarm::StartBatchCooldown(BatchCooldown& cd, engine::Image* fill) {
    if (cd.running) return false;
    cd.running = true;
    cd.routine = startRoutine(FarmBatchCdRoutine(this, fill, &cd));
    return true;
}

void PageWorldmapFarm::StopFarmBatchCdRef(BatchCooldown& cd, engine::Image* fill) {
    cd.routine.stop();
    cd.routine = {};
    cd.running = false;
    if (fill) fill->setFillAmount(0);
}

void PageWorldmapFarm::StopAllBatchCooldowns() {
    StopFarmBatchCdRef(_plantCd, imgPlant_cd.get());
    StopFarmBatchCdRef(_gainCd, imgGain_cd.get());
    StopFarmBatchCdRef(_manureCd, imgManure_cd.get());
    StopFarmBatchCdRef(_waterCd, imgWater_cd.get());
    if (imgThief_cd) StopFarmBatchCdRef(_thiefCd, imgThief_cd.get());
}

void PageWorldmapFarm::OnClickPlantAll() {
    if (_isVisitingOtherFarm || _plantCd.running) return;
    if (GetPlantableEmptyLandIndexes().empty()) return;
    auto plan = std::make_shared<std::vector<SeedPlantPlan>>(BuildPlantAllPlan());
    if (plan->empty()) return;
    StartBatchCooldown(_plantCd, imgPlant_cd.get());
    ExecutePlantAllPlan(plan, 0);
}

void PageWorldmapFarm::ExecutePlantAllPlan(std::shared_ptr<std::vector<SeedPlantPlan>> plan, size_t index) {
    while (index < plan->size() && (*plan)[index].LandIndexes.empty()) ++index;
    if (index >= plan->size()) {
        FullRedraw();
        RefreshSelectedFarmlandBubble();
        return;
    }
    const auto& entry = (*plan)[index];
    // A window kept for a land holds its growth and seed, so a new crop never counts down on the one before.
    FarmLogic::Plant(entry.LandIndexes, entry.SeedId, [this, plan, index] { ExecutePlantAllPlan(plan, index + 1); });
}

void PageWorldmapFarm::OnClickGainAll() {
    if (_isVisitingOtherFarm || _gainCd.running) return;
    std::vector<int> ripe;
    std::set<int> seen;
    for (auto& l : FarmDataSet::LandList())
        if (l && l->land_index > 0 && GetFarmlandSeedState(l.tryGet()) == 3 && seen.insert(l->land_index).second)
            ripe.push_back(l->land_index);
    if (ripe.empty() || !TryProceedHarvestCollect()) return;
    StartBatchCooldown(_gainCd, imgGain_cd.get());
    FarmLogic::Collect(ripe, [this, ripe] {
        PlayCollectSuccessEffects(ripe);
        for (int i : ripe) FarmLandStageWindowCache::ClearLand(i);
        FullRedraw();
        RefreshFarmHarvestTipsState();
        ResetFarmlandSelection();
    });
}

std::vector<int> PageWorldmapFarm::GetBatchAssistTargetLandIndexes(bool isWater) const {
    std::vector<int> out;
    int budget = 0;
    if (_isVisitingOtherFarm) {
        budget = AssistDailyLimit(isWater) - AssistDailyUsed(isWater);
    } else {
        auto farm = FarmDataSet::PlayerFarm();
        if (!farm) return out;
        budget = isWater ? farm->water_count : farm->fertilize_count;
    }
    auto c = FarmDataSet::GetConstModel();
    if (budget <= 0 || !c) return out;
    int cap = _isVisitingOtherFarm ? (isWater ? c->friend_water_count : c->friend_fertilize_count)
                                   : (isWater ? c->self_water_count : c->self_fertilize_count);
    if (cap <= 0) return out;
    for (auto& l : unlockedLands()) {
        if (budget <= 0) break;
        if (l->seed_id < 1 || GetFarmlandSeedState(l.tryGet()) == 3) continue;
        int used = _isVisitingOtherFarm ? (isWater ? l->water_friend_used : l->fertilize_friend_used)
                                        : (isWater ? l->water_self_used : l->fertilize_self_used);
        if (std::max(0, used) < cap) {
            out.push_back(l->land_index);
            --budget;
        }
    }
    return out;
}

void PageWorldmapFarm::OnClickAssistAll(bool isWater) {
    auto& cd = isWater ? _waterCd : _manureCd;
    auto* fill = isWater ? imgWater_cd.get() : imgManure_cd.get();
    if (IsMyAssistDailyLimitReached(isWater) || IsOwnerAssistDailyLimitReached() || cd.running) return;
    auto targets = GetBatchAssistTargetLandIndexes(isWater);
    if (targets.empty()) return;
    StartBatchCooldown(cd, fill);
    auto done = [this, targets, isWater] {
        PlayFarmlandAssistAnimByLandIndexes(targets, isWater);
        FullRedraw();
        RefreshSelectedFarmlandBubble();
        PlayMyAssistRemainToast(isWater);
    };
    int owner = GetAssistOwnerPlayerId();
    if (isWater)
        FarmLogic::Water(targets, done, owner);
    else
        FarmLogic::Fertilize(targets, done, owner);
}

void PageWorldmapFarm::OnClickStealAll() {
    if (!_isVisitingOtherFarm || _thiefCd.running) return;
    int owner = GetAssistOwnerPlayerId();
    if (owner < 1) return;
    auto lands = FarmStealUtil::BuildBatchStealLandIndexes(owner);
    if (lands.empty()) return;
    StartBatchCooldown(_thiefCd, imgThief_cd ? imgThief_cd.get() : nullptr);
    FarmLogic::StealFruit(lands, owner, [this] {
        PlayStealSuccessEffects();
        RefreshFarmlandCropState();
        ResetFarmlandSelection();
    });
}

void PageWorldmapFarm::RefreshVisitStealUi() {
    if (!Btn_Thief) return;
    Btn_Thief->gameObject().setActive(_isVisitingOtherFarm &&
                                      FarmStealUtil::ShouldShowVisitStealButton(GetAssistOwnerPlayerId()));
}

// ---- menus ----

void PageWorldmapFarm::OnClickAtlas() {
    SetStageInput(false);
    FarmLogic::AtlasPage([] { UIManager::show(UI::Type::PageRelationshipFarmSeed); });
}

void PageWorldmapFarm::OnClickSell() {
    SetStageInput(false);
    FarmLogic::WarehousePage([] { UIManager::show(UI::Type::PopupSellFarmReinforce); });
}

void PageWorldmapFarm::OnClickShop() {
    SetStageInput(false);
    FarmLogic::ShopPage([] { UIManager::show(UI::Type::PopupFarmTokenShop); });
}

void PageWorldmapFarm::OnClickRelic() {
    _isTransitionToFarmBattle = true;
    FarmLogic::BattlePage([] { PageWorldmapFarmBattle::EnterLobby(false); });
}

void PageWorldmapFarm::OnClickBuddy() {
    SetStageInput(false);
    FriendLogic::page([] { UIManager::show(UI::Type::Friend, nullptr, true); });
}

void PageWorldmapFarm::OnClickFriendVistor() {
    SetStageInput(false);
    UIManager::show(UI::Type::PopupFarmFriendVistor);
}

void PageWorldmapFarm::OnClickHomeFarm() {
    if (!_isVisitingOtherFarm) return;
    // The way home closes the visited farm and opens the page afresh on the own one.
    OpenOwnFarm(nullptr, nullptr, true);
}

void PageWorldmapFarm::OnClickRuleBtn() {
    UIManager::show(UI::Type::PopupCommonRule, PopupCommonRule::MakeParam("FARM.RULE_TITLE", "FARM.RULE_DESC"));
}

void PageWorldmapFarm::OnClickGiftBtn() {
    SetStageInput(false);
    UIManager::show(UI::Type::ShopInAppChain, PopupChainPackage::MakeParam(FarmGiftPackageId));
}

void PageWorldmapFarm::OnClickDressBtn() {
    SetStageInput(false);
    UIManager::show(UI::Type::PopupFarmDressup);
}

void PageWorldmapFarm::OnClickFarmPrivilegeBtn() {
    if (_isVisitingOtherFarm) return;
    SetStageInput(false);
    InAppLogic::Page([] {
        if (auto entry = InAppDataSet::GetInAppModel(FarmPrivilegedCardProductId))
            InAppLogic::ShowPopupShopInAppPurchase(entry);
    });
}

// ---- the ways in ----

void PageWorldmapFarm::OpenOwnFarm(std::function<void()> afterShown, std::function<void()> refused, bool reopen) {
    auto show = [afterShown, refused, reopen] {
        // A refused atlas leaves the farm closed, and the loading cover must not stay over the game.
        FarmLogic::AtlasPage(
            [afterShown, refused, reopen] {
                // A reply that came after its overlay gave up may open no page: the farm opened since (by the
                // player's second try) or whatever the player went to stays, rather than being closed for a page
                // that cannot open; the loading cover is lifted as the page would lift it.
                if (foundation::ServerLoadingLateResponsePolicy::Shared().IsHandlingLateResponse()) {
                    if (!FarmLogic::IsSuppressTransitionLoading()) LoadingManager::endLoading(LoadingType::Common);
                    if (refused) refused();
                    return;
                }
                if (reopen) UIManager::hide(UI::Type::PageWorldmapFarm);
                UIManager::show(UI::Type::PageWorldmapFarm);
                if (afterShown) afterShown();
            },
            [refused] {
                if (!FarmLogic::IsSuppressTransitionLoading()) LoadingManager::endLoading(LoadingType::Common);
                if (refused) refused();
            });
    };
    // The farm's reply comes behind the loading cover (unless the caller holds it), which the page lifts.
    FarmLogic::Page(show, refused);
}

void PageWorldmapFarm::OpenVisitedFarm(const Ref<PlayerInfo>& playerInfo, std::function<void()> replied,
                                       std::function<void()> covered, std::function<void()> shown) {
    if (!playerInfo || playerInfo->player_id <= 0 || playerInfo->isMyPlayerInfo()) return;
    FarmLogic::VisitPage(playerInfo->player_id, [playerInfo, replied, covered, shown] {
        if (replied) replied();
        LoadingManager::startLoading(LoadingType::Common, [playerInfo, covered, shown] {
            if (covered) covered();
            UIManager::hide(UI::Type::PageWorldmapFarm);
            UIManager::show(UI::Type::PageWorldmapFarm, MakeParam(playerInfo));
            if (shown) shown();
        });
    });
}

void ObjWorldmapFarm::OnCreate() {
    ObjWorldmapContents::OnCreate();
    setContents(ContentsType::Farm);
}

void ObjWorldmapFarm::OnClickBtn() {
    ObjWorldmapContents::OnClickBtn();
    EnterFarm();
}

void ObjWorldmapFarm::EnterFarm() {
    if (!IsUnlock()) return playLockToast();
    PageWorldmapFarm::OpenOwnFarm();
}

}  // namespace features

#include "features/corvane/screens/hub/UICorvane.h"

#include "engine/animation/Tween.h"
#include "engine/render/Canvas.h"
#include "features/captain/screens/SDManager.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/screens/familiar/PopupFamiliarList.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/corvane/data/FacilityDataSet.h"
#include "features/corvane/data/LaboratoryDataSet.h"
#include "features/corvane/screens/FacilityParam.h"
#include "features/corvane/screens/hub/PopupCorvaneFacilityFormation.h"
#include "features/corvane/screens/hub/PopupCorvaneFacilityLevelUp.h"
#include "features/corvane/screens/research/SlotCorvaneFacilityResearch.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/startup/UIMain.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIMeta.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;
using foundation::ZUtil;
using MovePosition = FacilityHeroObj::MovePosition;

namespace {
/// Opens a screen behind the two overlays; the screen ends them once it is built.
void openBehindOverlays(UI::Type type, ParamRef param) {
    LoadingManager::startLoading(LoadingType::Below, [type, param] { UIManager::show(type, param); });
    LoadingManager::startLoading(LoadingType::Transparent);
}

void endOverlays() {
    LoadingManager::endLoading(LoadingType::Below, [] { LoadingManager::endLoading(LoadingType::Transparent); });
}

float progressOf(int64_t start, int64_t end) {
    // A research of no length (its level row says so, or is missing) is as good as done, not a division by zero.
    if (end <= start) return 1;
    int left = TimeControl::getRemainTime(end);
    return 1.0f - static_cast<float>(left) / static_cast<float>(end - start);
}
}  // namespace

int64_t UICorvane::ResearchStartTime(FacilityType type, const PlayerCorvane& ship) {
    if (type == FacilityType::Laboratory) {
        auto row = LaboratoryDataSet::getLevelModel(ship.laboratory_id, LaboratoryDataSet::levelOf(ship.laboratory_id));
        return ship.laboratory_level_up_at - (row ? row->GetResultTime() : 0);
    }
    auto row = TrainingDataSet::getLevelModel(ship.training_id, TrainingDataSet::levelOf(ship.training_id));
    return ship.training_level_up_at - (row ? row->GetResultTime() : 0);
}

// ---- one room on the hub ----

void SlotCorvaneFacilityBtn::OnCreate(FacilityType type) {
    _facilityType = type;
    _thisBtn->onClick.add(*this, [this] { OnClick(); });
    _openBtn->onClick.add(*this, [this] { OnClickOpen(); });
    // A tap on a walking hero is the hero's own: it reacts, and the room opens from the rest of its button.
    _heroSpine1->OnCreate(100);
    _heroSpine2->OnCreate(100);
    _researchTimer.setTickCallback([this] { Tick(); });
    _researchTimer.setCompleteCallback([this] { Complete(); });
    _heroSpine1->gameObject().setActive(false);
    _heroSpine2->gameObject().setActive(false);
    // The reveal: a pop made once with the button and kept still; showing its object plays it from its start.
    auto& reveal = *_openTween;
    reveal.setLocalScale({RevealStartScale, RevealStartScale, 1});
    auto pop = engine::tween::scaleTo(reveal, {1, 1, 1}, RevealSeconds);
    pop->easing = engine::Ease::OutBack;
    pop->pause();
    reveal.getOrAddComponent<DoTweenAnimationManager>().onEnableBehaviour = 2;
}

void SlotCorvaneFacilityBtn::OnActivate() {
    _playerFacility = FacilityDataSet::GetFacility(_facilityType);
    _nameText->setText(FacilityDataSet::GetFacilityName(_facilityType));
    if (auto sprite = FacilityDataSet::GetBgSprite(_facilityType)) _bgImage->setSprite(sprite);
    // The reveal belongs to the tap that opened the room: a hub opened again starts without it, or its sparkle,
    // left standing at the end of its pop, would go on calling the room new for the rest of the session. A countdown
    // of the last opening stops too, so that it cannot turn this opening's look.
    _openTween->setActive(false);
    _researchTimer.tickOff();
    bool unlocked = _playerFacility && FacilityDataSet::IsFacilityUnlock(_facilityType);
    if (unlocked) {
        _levelText->setText(Locale::getValue("COMMON.LEVEL", {ZUtil::commaNotation(_playerFacility->level)}));
        _openLevelText->setText("");
    } else {
        _levelText->setText("");
        _openLevelText->setText(LockText());
    }
    if (!unlocked) {
        _typeSetting->active(0);
        return;
    }
    if (FacilityDataSet::IsNewFacility(_facilityType)) {
        _typeSetting->active(1);
        return;
    }
    auto ship = CorvaneDataSet::playerCorvane();
    bool lab = _facilityType == FacilityType::Laboratory, training = _facilityType == FacilityType::TrainingRoom;
    if (ship && (lab || training)) {
        bool finished = lab ? ship->IsLaboratoryLevelingFinish() : ship->IsTrainingLevelingFinish();
        bool running = lab ? ship->IsLaboratoryLeveling() : ship->IsTrainingLeveling();
        if (finished) {
            _typeSetting->active(4);
            _researchSlider->setValue(1);
            return;
        }
        if (running) {
            _researchStartTime = UICorvane::ResearchStartTime(_facilityType, *ship);
            _typeSetting->active(3);
            BuildResearchSlider(lab ? ship->laboratory_level_up_at : ship->training_level_up_at);
            return;
        }
    }
    _typeSetting->active(2);
}

void SlotCorvaneFacilityBtn::onDisable() { _researchTimer.tickOff(); }

void SlotCorvaneFacilityBtn::BuildResearchSlider(int64_t endTime) {
    _researchTimer.setTime(endTime);
    Tick();
}

void SlotCorvaneFacilityBtn::Tick() {
    int64_t end = _researchTimer.end_time();
    if (TimeControl::getRemainTime(end) < 1) {
        Complete();
        return;
    }
    _researchSlider->setValue(progressOf(_researchStartTime, end));
}

void SlotCorvaneFacilityBtn::Complete() {
    _researchTimer.tickOff();
    _researchSlider->setValue(1);
    _typeSetting->active(4);
}

engine::Routine SlotCorvaneFacilityBtn::BuildHeroSpine() {
    if (auto room = FacilityDataSet::GetFacility(_facilityType)) {
        int s1 = room->heroes[0], s2 = room->heroes[1];
        co_await _heroSpine1->Build(s1, s2 != 0 ? MovePosition::Left : MovePosition::Center);
        co_await _heroSpine2->Build(s2, s1 != 0 ? MovePosition::Right : MovePosition::Center);
    } else {
        co_await _heroSpine1->Build(0, MovePosition::Center);
        co_await _heroSpine2->Build(0, MovePosition::Center);
    }
}

bool SlotCorvaneFacilityBtn::AwaitsReturn() const {
    return !_playerFacility && FacilityDataSet::IsFacilityUnlock(_facilityType);
}

std::string SlotCorvaneFacilityBtn::LockText() const {
    // A room whose content has opened comes aboard with the next return to base: until then it says so, not the
    // stage or level it opened at, which the player has already passed.
    if (AwaitsReturn()) return Locale::get("CORVANE.FACILITY_AT_RETURN");
    return ContentsDataSet::GetLockMessage(FacilityDataSet::GetContentsType(_facilityType));
}

void SlotCorvaneFacilityBtn::OnClick() {
    if (_typeSetting->currentId() == 0) {
        UIManager::playToast(AwaitsReturn() ? LockText() : Locale::get("SERVER_contents_not_open"));
        return;
    }
    openBehindOverlays(UI::Type::CorvaneFacility, UICorvaneFacility::MakeParam(_facilityType));
}

void SlotCorvaneFacilityBtn::OnClickOpen() {
    // The open button goes with the reveal: it lies over the whole facility button, and left up until the hub opens
    // again it would keep the player out of the facility just opened.
    _openTween->setActive(true);
    _openBtn->gameObject().setActive(false);
    FacilityDataSet::RemoveNewFacility(_facilityType);
}

// ---- the hub ----

void UICorvane::onCreate() {
    const std::pair<FacilityType, SlotCorvaneFacilityBtn*> order[] = {
        {FacilityType::Bridge, _bridgeBtn.get()},           {FacilityType::Engine, _engineBtn.get()},
        {FacilityType::SteelMill, _steelMillBtn.get()},     {FacilityType::Laboratory, _laboraotryBtn.get()},
        {FacilityType::Kitchen, _kitchenBtn.get()},         {FacilityType::TrainingRoom, _trainingRoomBtn.get()},
        {FacilityType::RemodelRoom, _remodelRoomBtn.get()}, {FacilityType::StrategyRoom, _strategyRoomBtn.get()}};
    for (auto [type, btn] : order) {
        _facilityBtnDic.set(type, btn);
        btn->OnCreate(type);
    }
    UIBase::onCreate();
}

void UICorvane::onActivate(const ParamRef& param) {
    platform::PluginManager::LogEvent("log_ui_open_corvane_main");
    UIBase::onActivate(param);
    // The rooms are built one after the other, each with its figures loaded before the next room starts; the
    // overlays the hub is opened behind end once the last room is built. Without the interface's root (a hub laid
    // out on its own) the hub carries the routine itself.
    engine::Component* host = startup::UIMain::instance ? static_cast<engine::Component*>(startup::UIMain::instance)
                                                        : static_cast<engine::Component*>(this);
    _activateRoutine = host->startRoutine(ActivateButtons());
    if (!_activateRoutine.valid()) {
        for (auto& [type, btn] : _facilityBtnDic) btn->OnActivate();
        endOverlays();
    }
}

engine::Routine UICorvane::ActivateButtons() {
    for (auto& [type, btn] : _facilityBtnDic) {
        btn->OnActivate();
        co_await btn->BuildHeroSpine();
    }
    endOverlays();
}

void UICorvane::onDeactivate() {
    UIBase::onDeactivate();
    if (_activateRoutine.valid() && !_activateRoutine.done()) {
        _activateRoutine.stop();
        // A routine stopped before its end would leave the overlays up.
        endOverlays();
    }
    _activateRoutine = {};
}

// ---- one room ----

ParamRef UICorvaneFacility::MakeParam(FacilityType type) { return facilityParam(type); }

Ref<PlayerFacility> UICorvaneFacility::playerFacility() const { return FacilityDataSet::GetFacility(_facilityType); }

void UICorvaneFacility::onCreate() {
    UIBase::onCreate();
    _infoBtn->onClick.add(
        *this, [this] { UIManager::show(UI::Type::FacilityInfo, PopupCorvaneFacilityInfo::makeParam(_facilityType)); });
    _levelUpBtn->onClick.add(*this, [this] { OnClickLevelUp(); });
    _formationBtn->onClick.add(*this, [this] { OnClickFormation(); });
    _abilityBtn->onClick.add(*this, [this] {
        UIManager::show(UI::Type::FacilityResearch, PopupFacilityResearch::MakeParam(_facilityType));
    });
    _corvaneBtn->onClick.add(*this, [] { UIManager::show(UI::Type::CorvaneInfo); });
    _familiarBtn->onClick.add(
        *this, [] { UIManager::show(UI::Type::FamiliarList, PopupFamiliarList::MakeParam(PartyType::None)); });
    _backBtn->onClick.add(*this, [this] { onBack(); });
    _researchTimer.setTickCallback([this] { Tick(); });
    _researchTimer.setCompleteCallback([this] { Complete(); });
    _heroSpine1->OnCreate(120);
    _heroSpine2->OnCreate(120);
    // The room's effects want a second extra texture coordinate on the canvas the screen manager gave it.
    if (auto* row = UIMeta::find(UI::Type::CorvaneFacility))
        if (auto* canvas = dynamic_cast<engine::Canvas*>(row->canvas.tryGet()))
            canvas->shaderChannels |= engine::Canvas::TexCoord2;
}

void UICorvaneFacility::onActivate(const ParamRef& param) {
    platform::PluginManager::LogEvent("log_ui_open_corvane_facility");
    UIBase::onActivate(param);
    _facilityType = facilityOfParam(param, FacilityType::Bridge);
    _nameText->setText(FacilityDataSet::GetFacilityName(_facilityType));
    // The room's own figure, shown once it is in.
    SDManager::SetFacilitySkeletonGraphic(&*_facilitySD, static_cast<int>(_facilityType), nullptr);
    auto model = FacilityDataSet::GetFacilityModel(_facilityType);
    _abilityBtn->gameObject().setActive(model && model->isResearchFacility());
    BuildLevel();
    BuildHeroes();
    BuildResearch();
    _corvaneBtn->gameObject().setActive(_facilityType == FacilityType::Bridge);
    _familiarBtn->gameObject().setActive(_facilityType == FacilityType::RemodelRoom);
    _familiarReddot->setActive(_facilityType == FacilityType::RemodelRoom && FamiliarDataSet::CanEvolution());
    MM::sub(MMKey::ChangeEssence, this, &UICorvaneFacility::BuildLevel);
    MM::sub(MMKey::FacilityLevelChange, this, &UICorvaneFacility::BuildLevel);
    MM::sub(MMKey::FacilityHeroChange, this, &UICorvaneFacility::BuildHeroes);
    MM::sub(MMKey::FacilityResearchChange, this, &UICorvaneFacility::BuildResearch);
    endOverlays();
}

void UICorvaneFacility::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::ChangeEssence, this, &UICorvaneFacility::BuildLevel);
    MM::unsub(MMKey::FacilityLevelChange, this, &UICorvaneFacility::BuildLevel);
    MM::unsub(MMKey::FacilityHeroChange, this, &UICorvaneFacility::BuildHeroes);
    MM::unsub(MMKey::FacilityResearchChange, this, &UICorvaneFacility::BuildResearch);
    _researchTimer.tickOff();
    _heroSpine1->ChangeState(FacilityHeroObj::HeroSDState::Init);
    _heroSpine2->ChangeState(FacilityHeroObj::HeroSDState::Init);
}

void UICorvaneFacility::onBack() { openBehindOverlays(UI::Type::Corvane, nullptr); }

void UICorvaneFacility::BuildLevel() {
    auto room = playerFacility();
    if (!room) return;
    // The hub's button groups the level's digits; the room's own screen writes it as it stands.
    _levelText->setText(Locale::getValue("COMMON.LEVEL", {std::to_string(room->level)}));
    if (room->isMaxLevel()) {
        // "MAX" stands where the price stood, in the price's own dark colour: white would not read on the level-up
        // button's pale face.
        _levelUpBtn->setCost(Locale::get("COMMON.MAX"));
        _levelUpBtn->setLack(false);
        _levelUpCostText->setText("");
        return;
    }
    auto row = room->getFacilityLevelModel();
    int cost = row ? row->levelUpCost() : 0;
    auto res = PlayerDataSet::playerResource();
    _levelUpBtn->setCost(foundation::ResultItemUtil::getAmountStr(foundation::ResultItemTarget::Essence,
                                                                  static_cast<int64_t>(cost), true));
    _levelUpBtn->setLack(!res || res->essence < cost);
    _levelUpCostText->setText("");
}

void UICorvaneFacility::BuildHeroes() {
    auto room = playerFacility();
    int s1 = room ? room->heroes[0] : 0, s2 = room ? room->heroes[1] : 0;
    if (!startup::UIMain::instance) return;
    startup::UIMain::instance->startRoutine(
        _heroSpine1->Build(s1, s2 != 0 ? MovePosition::Left : MovePosition::Center));
    startup::UIMain::instance->startRoutine(
        _heroSpine2->Build(s2, s1 != 0 ? MovePosition::Right : MovePosition::Center));
}

void UICorvaneFacility::BuildResearch() {
    BuildLevel();
    auto ship = CorvaneDataSet::playerCorvane();
    _researchEndTime = _researchStartTime = 0;
    bool lab = _facilityType == FacilityType::Laboratory, training = _facilityType == FacilityType::TrainingRoom;
    // The laboratory and the training room show their research button, whatever the room's row says; every other
    // room hides it.
    _abilityBtn->gameObject().setActive(lab || training);
    if (lab || training) _abilityText->setText(Locale::get(lab ? "CORVANE.RESEARCH" : "CORVANE.TRAINING"));
    if (ship && lab && ship->laboratory_id != 0) {
        _researchEndTime = ship->laboratory_level_up_at;
        _researchStartTime = UICorvane::ResearchStartTime(_facilityType, *ship);
    } else if (ship && training && ship->training_id != 0) {
        _researchEndTime = ship->training_level_up_at;
        _researchStartTime = UICorvane::ResearchStartTime(_facilityType, *ship);
    }
    _isResearching = _researchEndTime > 0;
    _abilityNormalObj->setActive(_researchEndTime < 1);
    _abilityProgressObj->setActive(_isResearching);
    _researchTimer.tickOff();
    if (!_isResearching) return;
    if (TimeControl::getRemainTime(_researchEndTime) < 1) {
        Complete();
        return;
    }
    _researchTimer.setTime(_researchEndTime);
    Tick();
}

void UICorvaneFacility::Tick() {
    if (TimeControl::getRemainTime(_researchEndTime) < 1) {
        Complete();
        return;
    }
    _abilityTimeText->setText(TimeControl::getRemainTimeStr(foundation::TimeStrType::HH_mm_ss, _researchEndTime));
    _abilitySlider->setValue(progressOf(_researchStartTime, _researchEndTime));
}

void UICorvaneFacility::Complete() {
    _researchTimer.tickOff();
    _abilityTimeText->setText(Locale::get("COMMON.COMPLETE"));
    _abilitySlider->setValue(1);
}

void UICorvaneFacility::OnClickLevelUp() {
    auto room = playerFacility();
    if (!room) return;
    if (room->isMaxLevel()) {
        UIManager::playToast(Locale::get("SERVER_current_max_level"));
        return;
    }
    UIManager::show(UI::Type::FacilityLevelUp, PopupCorvaneFacilityLevelUp::MakeParam(_facilityType));
}

void UICorvaneFacility::OnClickFormation() {
    if (_isResearching) {
        UIManager::playToast(Locale::get("SERVER_invalid_facility_set_hero_researching"));
        return;
    }
    UIManager::show(UI::Type::FacilityFormation, PopupCorvaneFacilityFormation::makeParam(_facilityType));
}

}  // namespace features

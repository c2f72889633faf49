#include "features/rewards/screens/recruit/GachaDirection.h"

#include "engine/camera/CameraRig.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Canvas.h"
#include "engine/scene/ComponentRegistry.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/CombatCameraManager.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;

namespace {
/// The reveal's timelines are data shipped with the client.
void load(engine::TimelineDirector& director, const char* file) {
    auto text = ResourceManager::loadTextAsset(std::string("gacha/") + file);
    if (!text) {
        Log::e("[GachaDirection] the timeline", file, "is missing");
        return;
    }
    try {
        director.asset = engine::TimelineAsset::parse(text->text);
    } catch (const std::exception& e) {
        Log::e("[GachaDirection] the timeline", file, "is damaged:", e.what());
    }
}

/// The stage camera and the battle's own canvas (the units' bars), which the reveal switches off while it covers
/// the screen. The canvas only stops drawing: the battle behind it runs on.
void stageCamera(bool on) {
    if (auto* cameras = CombatCameraManager::battleRig.tryGet()) cameras->SetStageCamEnable(on);
    auto* battle = CombatMain::instance();
    auto* canvasObj = battle ? battle->m_combatCanvas.tryGet() : nullptr;
    if (auto* canvas = canvasObj ? canvasObj->getComponent<engine::Canvas>() : nullptr) canvas->setEnabled(on);
}

void setDirectorShown(engine::TimelineDirector& d, bool on) {
    d.gameObject().setActive(on);
    d.setEnabled(on);
}
}  // namespace

GachaDirection* GachaDirection::Create(engine::GameObject& uiRoot) {
    // A game built without recruitment has no reveal to make.
    if (Instance || !engine::ComponentRegistry::has("GachaDirection")) return Instance;
    auto* direction = engine::Layouts::open<GachaDirection>("rewards/UI-GachaDirection", &uiRoot);
    if (direction) direction->Init();
    return direction;
}

void GachaDirection::Init() {
    if (_isInit) return;
    _isInit = true;
    Instance = this;
    _startBtn->onClick.add(*this, [this] { OnClickStartBtn(); });
    _skipBtn->onClick.add(*this, [this] { OnClickSkipBtn(); });
    load(*_startDirector, "timeline_start.json");
    load(*_grade1Director, "timeline_grade1.json");
    load(*_grade2Director, "timeline_grade2.json");
    load(*_grade3Director, "timeline_grade3.json");
    // The start waits on its last frame until the screen is touched.
    _startDirector->wrap = engine::TimelineWrap::Hold;
    for (auto* d : {&*_startDirector, &*_grade1Director, &*_grade2Director, &*_grade3Director}) {
        d->playOnAwake = false;
        d->onSignal.add(*this, [this](engine::TimelineDirector& director, const engine::TimelineMarker& m) {
            onSignal(director, m);
        });
    }
    MM::sub(MMKey::GachaDirectionStart, this, &GachaDirection::Play);
    gameObject().setActive(false);
}

void GachaDirection::onDestroy() {
    MM::unsub(MMKey::GachaDirectionStart, this, &GachaDirection::Play);
    if (Instance == this) Instance = nullptr;
}

void GachaDirection::onSignal(engine::TimelineDirector& director, const engine::TimelineMarker& marker) {
    if (marker.name == "Pause") Pause();
    if (marker.name == "Finish" && &director == _selectDirector) Finish();
}

void GachaDirection::Play(const std::vector<std::any>& args) {
    int grade = 1;
    if (!args.empty())
        if (auto* g = std::any_cast<int>(&args[0])) grade = *g;
    _skipText->setText(foundation::Locale::get("RECRUIT.SKIP"));
    _startText->setText(foundation::Locale::get("RECRUIT.TOUCH_THE_SCREEEN"));
    LoadingManager::SetCanLoading(LoadingType::Stage, false);
    for (auto* d : {&*_grade1Director, &*_grade2Director, &*_grade3Director}) setDirectorShown(*d, false);
    _fadeObj->gameObject().setActive(false);
    _fadeObj->alpha = 0;
    _selectDirector = grade == 2 ? &*_grade2Director : grade == 3 ? &*_grade3Director : &*_grade1Director;
    if (!_selectDirector->asset) {
        // Without its timeline the reveal cannot play; the player goes straight to the result page.
        Log::e("[GachaDirection] OnActivate: director is null");
        _selectDirector = nullptr;
        LoadingManager::SetCanLoading(LoadingType::Stage, true);
        LoadingManager::endLoading(LoadingType::CommonWhite);
        MM::pub(MMKey::GachaDirectionFinish);
        return;
    }
    _playing = true;
    stageCamera(false);
    UIManager::setAllUIActive(false);
    foundation::SoundManager::stop(foundation::SoundType::BGM);
    gameObject().setActive(true);
    setDirectorShown(*_startDirector, true);
    _startDirector->setTime(0.1);
    _startDirector->play();
    _startBtn->gameObject().setActive(true);
    _skipBtn->gameObject().setActive(true);
    LoadingManager::endLoading(LoadingType::CommonWhite);
}

void GachaDirection::OnClickStartBtn() {
    if (!_playing || !_selectDirector) return;
    _startDirector->stop();
    setDirectorShown(*_startDirector, false);
    _startBtn->gameObject().setActive(false);
    setDirectorShown(*_selectDirector, true);
    _selectDirector->setTime(0);
    _selectDirector->play();
}

void GachaDirection::Pause() {
    if (_selectDirector) _selectDirector->pause();
}

void GachaDirection::Finish() {
    // One finish a reveal: a second skip, or a touch in the wait for the result page, must not open it twice.
    if (!_playing) return;
    _playing = false;
    // Only the grade timeline stops: a skip during the start leaves it as it stands until the reveal is put away.
    if (_selectDirector) _selectDirector->stop();
    _startBtn->gameObject().setActive(false);
    _skipBtn->gameObject().setActive(false);
    MM::pub(MMKey::GachaDirectionFinish);
    UIManager::run(restoreAfterResult());
    LoadingManager::SetCanLoading(LoadingType::Stage, true);
}

engine::Routine GachaDirection::restoreAfterResult() {
    engine::Handle<GachaDirection> self = handle<GachaDirection>();
    // The game shows again once the result page is up; a page that never opens (a late reply) does not leave the
    // screen blank: after a bounded wait everything comes back anyway.
    for (int i = 0; i < RESULT_WAIT_MAX_FRAME && !UIManager::isActive(UI::Type::GachaResult); ++i)
        co_await engine::nextFrame();
    foundation::SoundManager::replay(foundation::SoundType::BGM);
    UIManager::setAllUIActive(true);
    stageCamera(true);
    if (auto* d = self.tryGet()) d->gameObject().setActive(false);
}

}  // namespace features

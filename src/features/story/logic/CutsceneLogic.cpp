#include "features/story/logic/CutsceneLogic.h"

#include "engine/routines/Routine.h"
#include "engine/scene/GameObject.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/platform/AmbriskManager.h"
#include "features/platform/web/RewardPageManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/screens/PopupContentsOpen.h"
#include "features/startup/UIMain.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/session/Comm.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SceneManager.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

using foundation::ServerOverlay;

namespace features {

using foundation::Comm;
using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::MM;
using foundation::Response;
using foundation::SceneManager;
using foundation::SceneType;
using platform::PluginManager;

namespace {
/// The battle holds still while a cutscene or the captain creation is up, whatever else asks it to play.
void lockBattle() {
    CombatMain::ChangePlayState(false);
    CombatMain::playStateLock = true;
}

/// Completes the switch into the cutscene scene once the scene is in: the stage and the screens hide, then the
/// overlays that covered the switch.
engine::Routine LoadCutsceneEnumerator() {
    co_await engine::whileTrue([] { return SceneManager::onAction(); });
    if (UIManager::hooks().setStageCamEnable) UIManager::hooks().setStageCamEnable(false);
    UIManager::setAllUIActive(false);
    co_await engine::endOfFrame();
    LoadingManager::endLoading(LoadingType::Common);
    LoadingManager::endLoading(LoadingType::GameStart);
}

}  // namespace

void CutsceneLogic::CutscenePlay(int cutsceneId, bool isReplay) {
    lockBattle();
    ContentsDataSet::setCutscenePlayData(cutsceneId, isReplay);
    LoadingManager::startLoading(LoadingType::Common, [] {
        SceneManager::load(SceneType::Cutscene);
        if (auto* root = startup::GameMain::instance) root->startRoutine(LoadCutsceneEnumerator());
    });
    if (!isReplay) Save(cutsceneId);
}

void CutsceneLogic::PlayPrologue() {
    PluginManager::LogEvent("intro_prologue_start");
    CutscenePlay(ContentsDataSet::PROLOGUE_ID, false);
}

void CutsceneLogic::Save(int cutsceneId) {
    auto row = ContentsDataSet::GetCutsceneModel(cutsceneId);
    auto contents = ContentsDataSet::PlayerContents();
    int reached = contents ? contents->cutscene_id : 0;
    if (row && row->stage != 0 && cutsceneId != reached + 1) return;
    ServerOverlay::send("contents/view_cutscene", &CutsceneLogic::AfterSave,
                        {{"cutscene_id", std::to_string(cutsceneId)}});
}

void CutsceneLogic::AfterSave(Response& res) {
    if (res.json.isObject() && res.json.contains(PlayerContents::KEY))
        ContentsDataSet::SetPlayerContents(res.json[PlayerContents::KEY], false);
    // The cutscene still plays: its completion toasts wait for its end.
    MissionDataSet::SetCanClearViewList(res, false);
    ServerOverlay::hide();
}

void CutsceneLogic::CutsceneFinish() {
    // The follow-ups run while the cutscene still counts as playing, and it is over once they have run; a follow-up
    // that started another cutscene at once keeps that one playing.
    int id = ContentsDataSet::playCutsceneId;
    if (!ContentsDataSet::isReplay) RunFollowUps(id);
    if (ContentsDataSet::playCutsceneId == id) ContentsDataSet::SetCutsceneFinish();
}

void CutsceneLogic::RunFollowUps(int id) {
    switch (id) {
        case ContentsDataSet::PROLOGUE_ID:
            AfterPrologue();
            break;
        case ContentsDataSet::NEXT_PROLOGUE_ID:
            // Only the opening goes on into the first voyage. The first chapter seen anywhere else (a content that
            // names it, an account whose list of seen cutscenes lacks it) is a story like any other: whatever the
            // player was doing goes on, at the stage they stand on.
            if (CombatMain::IsOpeningPlaying())
                AfterFirstCutscene();
            else
                AfterCutscene();
            break;
        case 3:
        case 11:
            // The review popup is not offered on the stores that refuse it.
            if (platform::InAppReviewManager::CanShowReview()) {
                auto store = platform::AmbriskManager::GetStore();
                if (store != platform::AmbriskStore::TikTok && store != platform::AmbriskStore::BiliBili &&
                    store != platform::AmbriskStore::Xiao7)
                    UIManager::show(UI::Type::PopupReview);
            }
            AfterCutscene();
            break;
        default:
            AfterCutscene();
            break;
    }
}

void CutsceneLogic::AfterPrologue() {
    lockBattle();
    MM::sub(MM::Key::TutorialFinishCustom, &CutsceneLogic::AfterCaptainCustomChange);
    PluginManager::LogEvent("intro_customize_start");
    UIManager::show(UI::Type::TutorialCapatinCustom);
}

void CutsceneLogic::AfterCaptainCustomChange() {
    PluginManager::LogEvent("intro_customize_end");
    MM::unsub(MM::Key::TutorialFinishCustom, &CutsceneLogic::AfterCaptainCustomChange);
    PluginManager::LogEvent("intro_cutscene_01_start");
    CutscenePlay(ContentsDataSet::NEXT_PROLOGUE_ID, false);
}

void CutsceneLogic::AfterFirstCutscene() { CombatMain::AfterFirstCutscene(); }

void CutsceneLogic::AfterCutscene() {
    auto open = ContentsDataSet::GetNewSpecialContentsOpenList();
    if (ContentsDataSet::playTutorialId == 0 && !open.empty())
        UIManager::show(UI::Type::ContentsOpen, PopupContentsOpen::MakeParam(open));
}

}  // namespace features

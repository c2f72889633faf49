/*
 * Plugs the story, cutscene, memoir and tutorial code into the engine and the UI manager.
 * installStory registers component types, a layout tag and a scene builder under names, then fills
 * shared hooks with functions that forward to the tutorial and cutscene classes. The two helpers
 * before it run later, when a layout uses the timeline tag or the scene CutsceneTest is built. The
 * results live in the registries, the overlay list and the hooks, so the registration has to come
 * before the first layout or scene that uses these names.
 */
#include "features/story/StoryInstall.h"

#include <algorithm>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/Timeline.h"
#include "engine/audio/Audio.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/widgets/EventSystem.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/logic/ContentsLogic.h"
#include "features/startup/UIMain.h"
#include "features/story/cutscene/CutsceneManager.h"
#include "features/story/cutscene/CutsceneTracks.h"
#include "features/story/cutscene/UIDialogue.h"
#include "features/story/logic/MemoirLogic.h"
#include "features/story/logic/TutorialLogic.h"
#include "features/story/screens/PageMemoir.h"
#include "features/story/screens/PageStory.h"
#include "features/story/screens/UITutorial.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/core/Log.h"
#include "foundation/session/Comm.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/BGScroll.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UITutorialData.h"

namespace features {

namespace {
/// `<timeline name="timeline" asset="cutscene/timeline/cutscene_0.json" autoplay="1"/>`: a node that plays a
/// timeline file of the package.
engine::BuiltNode timelineTag(const engine::LayoutAttrs& a, engine::GameObject& parent) {
    // The node and its director exist before the file is looked up, so a missing or unreadable
    // timeline still leaves a node in the layout, only without a parsed asset.
    auto node = engine::GameObject::create("timeline", &parent);
    node->addComponent<engine::RectTransform>();
    auto& director = node->addComponent<engine::TimelineDirector>();
    director.playOnAwake = a.flag("autoplay", true);
    auto path = a.text("asset");
    auto package = ResourceManagerYoo::Instance().package();
    // No package, no such path and a failed read all end as an empty optional, and so share the
    // one error below.
    auto text = package && package->contains(path) ? package->loadText(path) : std::nullopt;
    if (!text) {
        a.error("no timeline " + path);
    } else {
        try {
            // The asset is assigned only once parse has returned. An exception from a malformed
            // file is caught here and reported with its path, so it does not break off the
            // building of the whole layout.
            director.asset = engine::TimelineAsset::parse(*text);
        } catch (const std::exception& e) {
            a.error("timeline " + path + ": " + e.what());
        }
    }
    return {node.get(), node.get()};
}

void buildCutscene(engine::Scene&) {
    auto* root = engine::Layouts::load("story/CutsceneScene", nullptr);
    if (!root) {
        foundation::Log::e("[Story] the cutscene scene has no layout");
        return;
    }
    // The layout may bring its own Canvas; that one is then kept.
    root->getOrAddComponent<engine::Canvas>();
}
}  // namespace

void installStory() {
    using engine::ComponentRegistry;
    registerCutsceneTracks();
    ComponentRegistry::add<CutsceneManager>();
    ComponentRegistry::add<CutsceneController>();
    ComponentRegistry::add<CutsceneSkeletonObject>();
    ComponentRegistry::add<CutsceneCamObject>();
    ComponentRegistry::add<TimelineAnimatorControl>();
    ComponentRegistry::add<DialogText>();
    ComponentRegistry::add<CharacterColorChanger>();
    ComponentRegistry::add<CutsceneBillboard>();
    ComponentRegistry::add<UIDialogue>();
    ComponentRegistry::add<UIDialogueSelect>();
    ComponentRegistry::add<UIDialogueDirection>();
    ComponentRegistry::add<UIDialogueIllust>();
    ComponentRegistry::add<UICutsceneSkipPopup>();
    ComponentRegistry::add<CutsceneTextManager>();
    ComponentRegistry::add<UITutorial>();
    ComponentRegistry::add<SlotStoryList>();
    ComponentRegistry::add<ObjStoryEventGroup>();
    ComponentRegistry::add<PageStory>();
    ComponentRegistry::add<SlotMemoirTab>();
    ComponentRegistry::add<PageMemoir>();
    // A type that may already be registered elsewhere is checked first, and the earlier
    // registration stays.
    if (!ComponentRegistry::has(ObjTutorialIndicator::kClassName)) ComponentRegistry::add<ObjTutorialIndicator>();
    if (!ComponentRegistry::has(UIGuideIndicatorAnchor::kClassName)) ComponentRegistry::add<UIGuideIndicatorAnchor>();
    // Engine parts that the cutscene templates name.
    if (!ComponentRegistry::has(engine::SkeletonGraphic::kClassName)) ComponentRegistry::add<engine::SkeletonGraphic>();
    if (!ComponentRegistry::has(BGScroll::kClassName)) ComponentRegistry::add<BGScroll>();
    if (!engine::Layouts::hasTag("timeline")) engine::Layouts::addTag("timeline", timelineTag);
    engine::World::registerScene("CutsceneTest", buildCutscene);
    // A function is handed over instead of a value, so the sound manager reads the current state
    // at each call.
    foundation::SoundManager::isCutscenePlaying = [] { return ContentsDataSet::isCutscenePlaying(); };
    auto& overlays = startup::UIMain::overlays;
    // The list is shared, so it is searched before adding: running this twice still leaves one
    // entry for the tutorial overlay.
    if (std::find(overlays.begin(), overlays.end(), "story/UITutorial") == overlays.end())
        overlays.push_back("story/UITutorial");

    auto& hooks = UIManager::hooks();
    hooks.tutorialInTableOf = [](UI::Type type) {
        // A type without an entry gives a null pointer, which is answered with 0.
        auto* meta = TutorialManager::dictionary().find(type);
        return meta ? meta->tutorialId : 0;
    };
    hooks.tutorialIdOf = &TutorialManager::GetTutorialMeta;
    hooks.checkTutorialId = &ContentsLogic::CheckTutorialId;
    hooks.viewTutorial = [](int id, std::function<void()> done) { TutorialLogic::ViewTutorial(id, std::move(done)); };
    hooks.playTutorial = [](int id) {
        // Without an overlay nothing would play, so the transparent loading is ended here; one
        // begun before this call would otherwise stay up.
        if (auto* overlay = UITutorial::instance())
            overlay->Play(id);
        else
            foundation::LoadingManager::endLoading(foundation::LoadingType::Transparent);
    };
    // Unlike the hooks above, which are overwritten, one that is already set here is kept.
    if (!hooks.isTutorialActive) hooks.isTutorialActive = [] { return UITutorial::isPlaying(); };

    // What the screen tests and the gallery open the memoir with: the book as the servers send it, shown on the
    // page once it has come, as the main stage's button asks for it before the page opens.
    UIManager::sampleParams().set(UI::Type::PageMemoir, []() -> ParamRef {
        // With no main site there is nobody to ask, so the request is skipped and the page opens
        // without it.
        if (foundation::Comm::site(foundation::CommType::main))
            MemoirLogic::Page([] {
                // The page is looked up when the reply comes, not captured earlier, because it may
                // not be there at that moment.
                if (auto* page = UIManager::get<PageMemoir>(UI::Type::PageMemoir)) page->RefreshView();
            });
        // Returned without waiting for the reply: the page gets no parameter and is filled by the
        // refresh above.
        return nullptr;
    });
}

}  // namespace features

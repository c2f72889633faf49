/*
 * Holds the captain trait levels for test battles, builds random captain figures and switches
 * battle backgrounds. The trait test puts itself in a handle that the static calls read, so other
 * code can ask for the flag and the levels without holding the component. Switching it on copies
 * the player's levels into a list, and switching it off empties that list. The generator brings up
 * settings, server access and tables itself when no battle is set up. The background switcher
 * turns key presses into an index, and ShowBg moves the active background to it.
 */
#include "features/devtools/captain/CaptainTraitTest.h"

#include <array>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/Graphic.h"
#include "engine/scene/GameObject.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/captain/data/CaptainCombatData.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/SDManager.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/startup/logic/StartFlowLogin.h"
#include "foundation/core/Log.h"
#include "foundation/core/Setting.h"
#include "foundation/session/Comm.h"

namespace features {
namespace {
engine::Handle<CaptainTraitTest> s_traitTest;
}  // namespace

// ---- CaptainTraitTest ----

CaptainTraitTest* CaptainTraitTest::instance() { return s_traitTest.tryGet(); }

bool CaptainTraitTest::testState() {
    auto* test = instance();
    return test && test->m_testState;
}

int CaptainTraitTest::GetTestTraitLevel(int traitId) {
    // A linear search in which the first entry with the id wins. With no component in the scene,
    // or after a snapshot that could not be taken, the call ends in the warning and 0.
    if (auto* test = instance())
        for (const auto& t : test->traitDataList)
            if (t.id == traitId) return t.level;
    foundation::Log::w(std::to_string(traitId) + " is invalid trait ID!!");
    return 0;
}

void CaptainTraitTest::awake() { s_traitTest = handle<CaptainTraitTest>(); }

void CaptainTraitTest::onDestroy() {
    // Another trait test may have taken the handle in its own awake, so only the component still
    // registered there clears it.
    if (s_traitTest.tryGet() == this) s_traitTest = {};
}

void CaptainTraitTest::TestEnable(bool on) {
    // The flag is set whether or not the snapshot succeeds: without combat data testState still
    // answers true while the list is empty, and each trait then reads as level 0.
    m_testState = on;
    if (on)
        InitTestData();
    else
        traitDataList.clear();
}

void CaptainTraitTest::InitTestData() {
    traitDataList.clear();
    auto data = CaptainCombatData::ForPlayer(PartyDataSet::GetPartyPresetId(PartyType::Basic));
    if (!data) {
        foundation::Log::e("CaptainTraitTest:: PlayerDataSet.captainCombatData is null");
        return;
    }
    int presetId = data->playerPreset->preset_id;
    auto rows = CaptainDataSet::GetCaptainTraitModelList();
    if (!rows) return;
    // Each row of the trait table gets an entry, also a trait the player has no record of, which
    // enters at level 0. A warning from GetTestTraitLevel therefore means an id outside the table
    // or a missing snapshot, not an unlearned trait.
    for (const auto& row : *rows) {
        auto trait = CaptainDataSet::GetPlayerTrait(presetId, row->id);
        traitDataList.push_back({row->id, trait ? trait->level : 0});
    }
}

// ---- TestCaptainGenerator ----

void TestCaptainGenerator::start() {
    if (CombatMain::isInit()) return;
    // A test scene started on its own has no tables yet: ask the servers for all of them.
    const auto& facts = engine::Device::current().facts();
    foundation::Setting::init({facts.uniqueId, facts.model, facts.operatingSystem, facts.systemMemoryMb,
                               facts.graphicsName, facts.graphicsMemoryMb, facts.systemLanguage, facts.culture},
                              foundation::Setting::language);
    foundation::Comm::init(*this);
    foundation::Comm::setSite(foundation::Comm::Type::main, foundation::Setting::gameUrl.value_or(""));
    startup::StartFlowLogin::loadAllModelRequest_ForTest();
}

void TestCaptainGenerator::update() {
    // The generator reads the primary button and does nothing with it.
    (void)engine::Input::pointerHeld();
}

// The third coordinate is ignored, because the depth is worked out from y: a figure at y 200 gets
// depth 0.02, one at y 100 gets 0.01.
void TestCaptainGenerator::GenerateRandomCaptain(float x, float y, float) {
    auto& random = engine::Random::current();
    auto look = engine::makeRef<CaptainView>();
    look->captain_id = 1;
    look->gender = random.value() > 0.5f ? CaptainGender::Female : CaptainGender::Male;
    // The ranges have to leave out their upper bound, as the same call picks indices into the
    // skins and clips below with the size as its bound. An eye color thus falls between 1 and 5.
    look->eye_color = random.range(1, 6);
    look->eye_idx = random.range(1, 10);
    look->hair_idx = random.range(1, 10);
    look->hair_color = random.range(1, 10);

    auto obj = engine::GameObject::create("test_captain", &gameObject());
    objList.push_back(obj->handle());
    // The depth follows the height, so that lower figures draw in front.
    obj->setPosition({x, y, y * 0.0001f});
    auto& figure = obj->addComponent<engine::SkeletonAnimation>();
    std::shared_ptr<const engine::SkeletonData> skin;
    // With no skins listed the pointer stays null and is handed to the loader like that; the check
    // also keeps the draw from indexing an empty list.
    if (!testCaptainSkins.empty())
        skin = testCaptainSkins[static_cast<size_t>(random.range(0, static_cast<int>(testCaptainSkins.size())))];
    SDManager::testLoadCaptainAsset(&figure, look, skin);
    static constexpr std::array<const char*, 7> kClips = {"idle", "attack", "dead", "clap", "cheer", "eat", "angry"};
    const char* clip = kClips[static_cast<size_t>(random.range(0, static_cast<int>(kClips.size())))];
    // The clip is drawn without regard to the skeleton, so it is played only if the loaded figure
    // has it.
    if (figure.valid() && figure.hasAnimation(clip)) figure.state().setAnimation(0, clip, true);
    if (random.value() > 0.5f) figure.skeletonScale.x = -1;
    figure.sortingLayer = engine::SortingLayers::index("field_unit");
}

void TestCaptainGenerator::clearObj() {
    for (auto& h : objList)
        if (auto* obj = h.tryGet()) obj->destroy();
}

// ---- BgTestMain ----

void BgTestMain::start() {
    for (auto& h : testBgList)
        if (auto* bg = h.tryGet()) bg->setActive(false);
    // Forgetting the current background makes ShowBg activate the first one; if it were still held
    // as current, ShowBg would return early and leave it hidden.
    curActiveBg = {};
    if (!testBgList.empty()) ShowBg(0);
}

void BgTestMain::update() {
    if (testBgList.empty()) return;
    static constexpr engine::Key kKeys[] = {
        engine::Key::Digit1, engine::Key::Digit2, engine::Key::Digit3, engine::Key::Digit4, engine::Key::Digit5,
        engine::Key::Digit6, engine::Key::Digit7, engine::Key::Digit8, engine::Key::Digit9, engine::Key::Digit0};
    for (int i = 0; i < 10; ++i)
        if (engine::Input::keyPressed(kKeys[i])) {
            // Index 0 belongs to key 1 and index 9 to key 0. With four backgrounds key 0 asks for
            // 9, which ShowBg lowers to 3. The return lets one key count per frame, the lowest
            // index first.
            ShowBg(i);
            return;
        }
}

void BgTestMain::ShowBg(int index) {
    // Must come before the clamp, whose upper bound would be -1 for an empty list, below its lower
    // bound.
    if (testBgList.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(testBgList.size()) - 1);
    auto& chosen = testBgList[static_cast<size_t>(index)];
    if (chosen.tryGet() && chosen.tryGet() == curActiveBg.tryGet()) return;
    if (auto* shown = curActiveBg.tryGet()) shown->setActive(false);
    if (auto* bg = chosen.tryGet()) bg->setActive(true);
    curActiveBg = chosen;
}

}  // namespace features

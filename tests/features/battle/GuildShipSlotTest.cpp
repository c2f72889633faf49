/*
 * Drives one ship slot through a member's entry, replacement and removal, and checks what is left
 * on the slot after each step. The fixture swaps the static hooks for ship, skeleton and member
 * lookups with in-memory ones, so a request runs from member to ship to seven figures without
 * asset files. Progress happens only as frames pass, so the tests choose how many to run before
 * they look at the slot. Those hooks are shared by the whole process, which is why the fixture
 * puts them back afterwards.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/scene/GameObject.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/battle/view/DummyShipObject.h"
#include "features/battle/view/FigureProvider.h"
#include "features/captain/data/CaptainDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "support/EngineFixture.h"

namespace guild_ship_slot_test {

using namespace features;
using engine::GameObject;

namespace {
// The active trigger is the only one that drives a transition here, from hidden to shown; deactive
// and hit are declared as parameters but move nothing.
const char* kSide = R"({"parameters": {"active": "Trigger", "deactive": "Trigger", "hit": "Trigger"},
  "layers": [{"name": "base", "states": [{"name": "hidden"}, {"name": "shown"}],
              "transitions": [{"from": "hidden", "to": "shown", "conditions": [["active", "If"]]}]}]})";
const char* kCaptain = R"({"name": "captain", "bones": [{"name": "root"}], "slots": [], "skins": {"default": {}},
  "animations": {"idle": {"duration": 1}, "attack": {"duration": 0.5}, "revive": {"duration": 0.2}}})";

class GuildShipSlotTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // No captain tables: the captain's figure asks for no outfit of its own.
        CaptainDataSet::reset();
        installBattleView();
        saved = ResourceManager::instantiator();
        // The hook captures the fixture itself, so it must not outlive the test. It also records
        // each requested path, which lets a test tell whether a ship was asked for at all.
        ResourceManager::instantiator() = [this](const std::string& path) -> std::shared_ptr<GameObject> {
            made.push_back(path);
            auto side = GameObject::create(path);
            side->addComponent<engine::Animator>().setController(engine::AnimatorController::parse(kSide));
            // Seven figures are built for each ship, and the tests rely on that number when they
            // check the size of viewList.
            for (int i = 0; i < 7; ++i) {
                auto fig = GameObject::create("figure" + std::to_string(i), side.get());
                auto& v = fig->addComponent<DummyUnitView>();
                auto skel = GameObject::create("skel", fig.get());
                v.skelAnim = skel->addComponent<engine::SkeletonAnimation>().handle<engine::SkeletonAnimation>();
                v.skelObject = skel->handle();
            }
            return side;
        };
        // The key is ignored and the parsed skeleton is static, so it is parsed once and shared by
        // each figure and test that asks for it.
        FigureProvider::skeletonSource = [](const std::string&) {
            static auto data = engine::SkeletonData::parse(kCaptain, "captain.json");
            return data;
        };
        // The guild boss's field makes its ships itself once the game has installed it: these go through the
        // asset facade.
        savedShipMaker = std::exchange(DummyShipObject::shipMaker, nullptr);
        // The id decides the case: 404 is an unknown member, 7 has corvane 0, and others get id %
        // 2 + 1, so member 3 has corvane 2 and member 4 has corvane 1.
        DummyShipObject::memberSource = [](int id) -> std::optional<DummyMember> {
            if (id == 404) return std::nullopt;
            DummyMember m;
            m.player_name = "member" + std::to_string(id);
            m.corvane_id = id == 7 ? 0 : id % 2 + 1;
            return m;
        };
        auto host = GameObject::create("slot");
        slot = &host->addComponent<DummyShipObject>();
        slot->adjustTransform = GameObject::create("adjust", host.get())->handle();
        hostObj = host;
        frames(1);
    }
    // Two hooks go back to their saved values and two to null. This happens before the base
    // tear-down, while the fixture that the instantiator captured still exists.
    void TearDown() override {
        ResourceManager::instantiator() = saved;
        FigureProvider::skeletonSource = nullptr;
        DummyShipObject::memberSource = nullptr;
        DummyShipObject::shipMaker = savedShipMaker;
        EngineTest::TearDown();
    }
    ResourceManager::Instantiator saved;
    decltype(DummyShipObject::shipMaker) savedShipMaker;
    std::shared_ptr<GameObject> hostObj;
    // A plain pointer to a component of the host object; hostObj keeps that object alive for as
    // long as the test uses it.
    DummyShipObject* slot = nullptr;
    std::vector<std::string> made;
};
}  // namespace

TEST_F(GuildShipSlotTest, AMemberTakenOutWhileEnteringLeavesNothingBehind) {
    // Out while the ship is loading, and out during the short wait before the ship shows.
    for (int waitFrames : {0, 5}) {
        slot->SetDummyPlayer(3, 1);
        frames(1 + waitFrames);
        slot->ResetDummyPlayer(true);
        // Enough frames for a pending load to finish, so a ship that still attached itself after
        // the reset would show up in the child count below.
        frames(60);
        EXPECT_EQ(slot->dummyPlayerId, 0) << waitFrames;
        EXPECT_FALSE(slot->isActive);
        EXPECT_FALSE(slot->sideShipObject);
        EXPECT_EQ(slot->adjustTransform->childCount(), 0) << "a late ship is discarded, at " << waitFrames;
    }
    // The slot still works afterwards.
    slot->SetDummyPlayer(3, 1);
    frames(60);
    EXPECT_TRUE(slot->isActive);
    ASSERT_EQ(slot->viewList.size(), 7u);
    EXPECT_TRUE(slot->viewList[0]->isActive) << "the captain stands on figure 0";
    EXPECT_FALSE(slot->viewList[1]->isActive) << "no line-up: the captain alone";
    ASSERT_TRUE(slot->viewList[0]->skelAnim);
    EXPECT_TRUE(slot->viewList[0]->skelAnim->tintBlack) << "a shown figure is drawn in two colours";
    EXPECT_EQ(slot->viewList[0]->gameObject().name(), "captain") << "a loaded figure takes its skeleton's name";
    EXPECT_EQ(slot->viewList[0]->skelObject->name(), "skel") << "the skeleton's own object keeps its name";
    EXPECT_EQ(slot->viewList[1]->gameObject().name(), "figure1") << "a figure left hidden keeps its name";
}

TEST_F(GuildShipSlotTest, RequestsWaitTheirTurnAndTheLastReservationEnters) {
    slot->SetDummyPlayer(7, 1);
    frames(60);
    EXPECT_EQ(slot->shipId, 1) << "ship 0 shows ship 1";
    ASSERT_FALSE(made.empty()) << "the ship was made through the instantiator";
    EXPECT_EQ(made.back(), "corvane/corvane_side_1.prefab");
    slot->SetDummyPlayer(7, 1);
    EXPECT_EQ(slot->reservedPlayerId, 0) << "the member already here is ignored";
    // Member 7 still holds the slot, so both requests are only reserved and the second overwrites
    // the first: 4 is dropped and 5 waits until the slot is free.
    slot->SetDummyPlayer(4, 1);
    slot->SetDummyPlayer(5, 1);
    EXPECT_EQ(slot->reservedPlayerId, 5);
    slot->ResetDummyPlayer(false);
    frames(10);
    EXPECT_EQ(slot->dummyPlayerId, 7) << "leaving takes half a second";
    frames(60);
    EXPECT_EQ(slot->dummyPlayerId, 5);
    EXPECT_TRUE(slot->isActive);
    EXPECT_EQ(slot->reservedPlayerId, 0);

    // The count is taken before the unknown member is requested, so equality afterwards proves
    // that no ship was even asked for.
    size_t before = made.size();
    slot->ResetDummyPlayer(true);
    EXPECT_EQ(slot->dummyPlayerId, 0) << "an immediate reset frees the slot at once";
    slot->SetDummyPlayer(404, 1);
    frames(3);
    EXPECT_EQ(made.size(), before) << "an unknown member shows nothing";
    EXPECT_FALSE(slot->isActive);
}

TEST_F(GuildShipSlotTest, AHeroWithoutItsSkinRowStaysHiddenAndLogsTheLoadLine) {
    expectErrors();
    auto fig = GameObject::create("figure");
    auto& view = fig->addComponent<DummyUnitView>();
    view.skelObject = GameObject::create("skel", fig.get())->handle();
    EXPECT_FALSE(view.InitHeroView(5, 2));
    // No skin row, so no key to name: the line is the loader's own, with nothing after it.
    EXPECT_EQ(takeErrors(), std::vector<std::string>{"Load SkeletonDataAsset failed: "});
    EXPECT_FALSE(view.isActive);
    EXPECT_EQ(view.currentHeroId, 0);
}

}  // namespace guild_ship_slot_test

// The guild lobby's avatars with the packed figures: another member's avatar stands as the template's figure at once
// and wears its own look when that arrives; the ground's callback walks to the pointer's world point with its depth;
// leaving a seat leaves the walk target as it was.
#include <gtest/gtest.h>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/camera/CameraRig.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/SDManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/screens/GuildLobby.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/ui/SimpleSpineAnimator.h"
#include "support/PackageFixture.h"

namespace guild_lobby_test {

using namespace features;
using engine::Json;

namespace {

class GuildLobbyTest : public testing_support::PackageTest {
protected:
    GuildLobbyTest() : PackageTest("guild-lobby") {}
    void SetUp() override {
        PackageTest::SetUp();
        CaptainDataSet::reset();
        PlayerDataSet::reset();
        GuildDataSet::clear();
        CaptainDataSet::initModel(Json::parse(R"({"captain_model_set":{"captain_skin_model":[
            {"id":0,"skin_name":"default","skeleton_male_key":"playable_captain_male",
             "skeleton_female_key":"playable_captain_female"},
            {"id":1,"skin_name":"default","skeleton_male_key":"playable_captain_male_s1",
             "skeleton_female_key":"playable_captain_female_s1"}]}})"));
        engine::Layers::define({"Default", "GuildLobby"});
        facade = engine::GameObject::create("ResourceManager");
        facade->addComponent<ResourceManager>();
        run(bringUp());
        ResourceManager::useActivePackage();
        // On its own, with no battle root, the lobby stands one avatar in as the player's.
        root = engine::GameObject::create("GuildLobbyMain");
        lobby = &root->addComponent<GuildLobbyMain>();
        frames(2);
    }
    void TearDown() override {
        root.reset();
        facade.reset();
        SDManager::hairAssetDict.clear();
        SDManager::eyeAssetDict.clear();
        SDManager::weaponAssetDict.clear();
        GuildDataSet::clear();
        CaptainDataSet::reset();
        PlayerDataSet::reset();
        engine::Layers::define({});
        PackageTest::TearDown();
    }
    static std::string figureName(engine::SkeletonAnimation& figure) {
        return figure.skeletonData ? figure.skeletonData->name : std::string();
    }

    std::shared_ptr<engine::GameObject> facade, root;
    GuildLobbyMain* lobby = nullptr;
};

TEST_F(GuildLobbyTest, AMembersAvatarStandsAsTheTemplateFigureUntilItsLookArrives) {
    expectErrors();  // the test's tables name no hair, eyes or weapon
    auto member = engine::makeRef<PlayerGuild>();
    member->player_id = 9;
    member->player_name = "Wren";
    member->captainView = engine::makeRef<CaptainView>();
    member->captainView->set_skin = 1;
    auto& unit = lobby->MakeMemberAvatar(member);
    auto& figure = *unit.m_skeleton;
    EXPECT_TRUE(figure.valid()) << "set up at once";
    EXPECT_EQ(figureName(figure), "playable_captain_male");
    frames(10);
    EXPECT_TRUE(figure.valid());
    EXPECT_EQ(figureName(figure), "playable_captain_male_s1") << "the member's own look replaces it";
    EXPECT_EQ(unit.gameObject().name(), "LobbyCaptain_Wren");
}

TEST_F(GuildLobbyTest, AStateMarkerShowsTheIconOfItsOwnStateWhateverTheTablesRowOrder) {
    expectErrors();  // the test's tables name no hair, eyes or weapon
    // The servers' rows need not come by id: state N still shows the icon of state N.
    GuildDataSet::initModel(Json::parse(R"({"guild_model_set":{"member_lobby_state_model":[
        {"id":2,"icon_name":"state_two","animation_key":"clap"},
        {"id":1,"icon_name":"state_one","animation_key":"promote"}]}})"));
    auto member = engine::makeRef<PlayerGuild>();
    member->player_id = 9;
    member->player_name = "Wren";
    member->lobby_state_id = 1;
    member->captainView = engine::makeRef<CaptainView>();
    auto& unit = lobby->MakeMemberAvatar(member);
    auto* marker = unit.m_playerStateObj.tryGet();
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->m_stateSprites, (std::vector<std::string>{"state_one", "state_two"}));
    EXPECT_TRUE(marker->m_stateObject->activeSelf());
}

TEST_F(GuildLobbyTest, TheGroundCallbackWalksToThePointersWorldPointWithItsDepth) {
    auto* own = lobby->m_playerUnit.tryGet();
    ASSERT_TRUE(own);
    auto* cam = lobby->m_mainCam.tryGet();
    ASSERT_TRUE(cam);
    // The camera follows the player's avatar from its offset, off the lobby's plane.
    lobby->m_lobbyCam->follow = own->gameObject().handle();
    frames(2);
    auto* ground = lobby->m_groundCollider.tryGet();
    ASSERT_TRUE(ground);
    auto* listener = ground->getComponent<SimpleColliderListener>();
    ASSERT_TRUE(listener && listener->callback);
    listener->callback(*ground);
    auto w = GuildLobbyMain::PointerWorldPoint(*cam);
    EXPECT_NE(w.z, 0.f) << "the camera stands off the lobby's plane";
    EXPECT_FLOAT_EQ(own->destPos.z, w.z / kGuildLobbyUnit);
    EXPECT_FLOAT_EQ(own->destPos.x, w.x / kGuildLobbyUnit);
}

TEST_F(GuildLobbyTest, LeavingASeatLeavesTheWalkTargetAsItWas) {
    auto* own = lobby->m_playerUnit.tryGet();
    auto* bg = lobby->m_lobbyBg.tryGet();
    ASSERT_TRUE(own && bg && !bg->m_furnitureSlotList.empty());
    auto* seat = bg->m_furnitureSlotList.front().tryGet();
    own->SetSlotIn(seat);
    ASSERT_EQ(own->curUnitSlot.tryGet(), seat);
    auto set = seat->GetSetPos();
    EXPECT_FLOAT_EQ(own->destPos.x, set.x);
    own->SetSlotOut();
    EXPECT_FALSE(own->curUnitSlot);
    EXPECT_FLOAT_EQ(own->lobbyPosition().y, seat->GetOutPos().y) << "stands at the seat's out point";
    EXPECT_FLOAT_EQ(own->destPos.y, set.y) << "the walk target is the seat's, until a walk writes its own";
    EXPECT_FLOAT_EQ(own->actionLockTime, GuildLobbyCaptainUnit::SlotOutLock);
}

}  // namespace

}  // namespace guild_lobby_test

// The trials' button on the world map: while the trials are locked it shows their lock text; once they are open it
// gives its place to the sanctuary as soon as the awakening battles open too.
#include <gtest/gtest.h>

#include <string>

#include "engine/layout/Layouts.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PreferenceStore.h"
#include "features/captain/screens/ObjWorldmapCaptainPromoteBattle.h"
#include "features/player/data/ContentsDataSet.h"
#include "support/EngineFixture.h"

namespace captain_trials_entry_test {

using namespace features;
using engine::Json;

namespace {

// The two looks differ only in whether they show _lockInfoText, so the label's active state tells
// which one was applied last.
constexpr const char* kEntry = R"(<box class="ObjWorldmapCaptainPromoteBattle" width="180" height="150">
  <label name="_lockInfoText" plain=""/>
  <label name="_reddotObj" plain="●"/>
  <button name="_btn" plain=""/>
  <looks name="_typeSetting" class="UITypeSetting"><look show="_lockInfoText"/><look hide="_lockInfoText"/></looks>
</box>)";

class CaptainTrialsEntryTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        // The layout names this class on its root box, so it has to be registered before the test
        // loads the text.
        engine::ComponentRegistry::add<features::ObjWorldmapCaptainPromoteBattle>();
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        ContentsDataSet::reset();
        // The cases refer to these rows by id: 7 is the awakening battles and 8 the trials
        // themselves.
        ContentsDataSet::initModel(Json::parse(R"({"contents_model_set":{"model":[
          {"id":7,"contents_type":"CaptainAwakenBattle","unlock_type":"Level","unlock_value":1,"is_active":true},
          {"id":8,"contents_type":"CaptainPromoteBattle","unlock_type":"Level","unlock_value":1,"is_active":true}],
          "tutorial":[],"tutorial_dialogue":[],"tutorial_stage":[],"cutscene":[],"cutscene_dialogue":[],
          "cutscene_dialogue_select":[],"cutscene_dialogue_direction":[],"help":[],"external_source":[]}})"));
        ui = testing_support::makeUiCanvas();
    }
    void TearDown() override {
        // The fixture lets go of the canvas first, while the data set and the preference store are
        // still in place for whatever is torn down with it.
        ui.reset();
        ContentsDataSet::reset();
        engine::PreferenceStore::install(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

// One entry object goes through all four cases in turn, so the changes between states are tested
// too, such as from hidden back to locked.
TEST_F(CaptainTrialsEntryTest, LockedItShowsItsLockTextOpenItMakesWayForTheSanctuary) {
    auto* root = engine::Layouts::loadText("Obj-TrialsEntry", kEntry, ui.get());
    ASSERT_TRUE(root);
    auto* entry = root->getComponent<ObjWorldmapCaptainPromoteBattle>();
    ASSERT_TRUE(entry);
    entry->OnCreate();
    auto* lockText = root->find("_lockInfoText");
    ASSERT_TRUE(lockText);
    struct Case {
        const char* open;  // the rows the servers list as open
        // The locked value is read only where shown is true; for "7 8" it has no effect.
        bool shown, locked;
    };
    for (auto c : {Case{"", true, true}, Case{"8", true, false}, Case{"7 8", false, false},
                   // Locked trials keep their button and lock text, whatever else is open.
                   Case{"7", true, true}}) {
        SCOPED_TRACE(c.open);
        // The "7 8" case leaves the entry inactive. Switching it on here gives each case the same
        // start, so a hidden entry is the result of this pass and not left over from the one
        // before.
        root->setActive(true);
        // Each list has to replace the one before it: "7" comes after "7 8" and expects the trials
        // to be locked again.
        ContentsDataSet::SetPlayerContents(
            Json::parse(std::string(R"({"contents_list":")") + c.open + R"(","tutorial_list":"","cutscene_list":""})"),
            false);
        entry->OnActivate();
        EXPECT_EQ(root->activeSelf(), c.shown);
        if (c.shown) EXPECT_EQ(lockText->activeSelf(), c.locked);
    }
}

}  // namespace

}  // namespace captain_trials_entry_test

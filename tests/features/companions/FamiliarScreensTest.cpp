// The familiar screens built from their layouts: the list's rows, the grade mark, the familiar page's magicite and
// the hold of its enchant button, and the transcendence rows' cost.
#include <gtest/gtest.h>

#include "engine/layout/Layouts.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "features/companions/CompanionsInstall.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/screens/familiar/PopupFamiliarInfo.h"
#include "features/companions/screens/familiar/PopupFamiliarList.h"
#include "features/companions/screens/familiar/PopupFamiliarTranscend.h"
#include "features/events/EventScreens.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/ToastManager.h"
#include "support/EngineFixture.h"
#include "support/Journey.h"

namespace familiar_screens_test {

using namespace features;
using engine::Json;

namespace {

/// Familiars 1 to 3 at grade 1 (tier 1), familiar 1 also at grade 7 (tier 3); grade 10 is a tier-5 row of the
/// grade table; levels 1 and 2 cost 10 magicite, and grade 1 stops at level 2. Transcend effect 1 (a stat) has
/// levels 0 to 2, each costing 5 souls.
const char* kTables = R"({"familiar_model_set":{
  "familiar_model":[{"id":1,"grade":1,"tier":1,"idx":101},{"id":2,"grade":1,"tier":1,"idx":201},
                    {"id":3,"grade":1,"tier":1,"idx":301},{"id":1,"grade":7,"tier":3,"idx":107}],
  "familiar_grade_model":[{"grade":1,"tier":1,"familiar_soul_next":30,"max_level":2},
                          {"grade":7,"tier":3,"familiar_soul_next":60,"max_level":80},
                          {"grade":9,"tier":4,"familiar_soul_next":-1,"max_level":100},
                          {"grade":10,"tier":5,"familiar_soul_next":-1,"max_level":100}],
  "familiar_level_model":[{"level":1,"level_up_cost":"10"},{"level":2,"level_up_cost":"10"}],
  "familiar_effect_model":[],"familiar_group_effect_model":[],"familiar_aura_model":[],
  "familiar_combat_effect_model":[],"familiar_skin_model":[],"familiar_transcend_model":[],
  "familiar_transcend_effect_model":[{"id":1,"stat_type":"Atk"}],
  "familiar_transcend_effect_level_model":[
    {"id":1,"level":0,"stat_value":"0","cost_soul":5},{"id":1,"level":1,"stat_value":"0.1","cost_soul":5},
    {"id":1,"level":2,"stat_value":"0.2","cost_soul":5}]}})";

class FamiliarScreensTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        installCompanions();
        FamiliarDataSet::initModel(Json::parse(kTables));
        ui = testing_support::makeScreenRoot();
    }
    void TearDown() override {
        ui.reset();
        frames(1);
        FamiliarDataSet::clear();
        EngineTest::TearDown();
    }
    template <class T>
    T* load(const std::string& layout) {
        auto* root = engine::Layouts::loadText("probe-" + layout + ".xml",
                                               "<use layout=\"companions/" + layout + "\"/>", ui.get());
        return root ? root->getComponentInChildren<T>(true) : nullptr;
    }
    static void own(const char* list) { FamiliarDataSet::setFamiliarList(Json::parse(list)); }
    std::shared_ptr<engine::GameObject> ui;
};

}  // namespace

// Each row shows the soul picture of its own familiar, owned or not.
TEST_F(FamiliarScreensTest, AListRowShowsTheSoulPictureOfItsFamiliar) {
    expectErrors();  // the familiars' pictures are not loaded here
    own(R"([{"familiar_id":2,"grade":1,"level":1,"exp":3}])");
    auto* row = load<SlotFamiliarList>("Slot-FamiliarList");
    ASSERT_NE(row, nullptr);
    for (int id : {1, 2, 3}) {
        row->OnActivate(id, PartyType::Basic);
        EXPECT_EQ(row->_soulIconSetting->currentId, id - 1) << "familiar " << id;
    }
}

// The grade mark shows one field by tier; the fifth names a transcendence, and only a transcendence.
TEST_F(FamiliarScreensTest, TheGradeMarkShowsItsTiersFieldAndOnlyATranscendenceNamesTheFifth) {
    foundation::Locale::localeDataSet(
        "FAMILIAR.GRADE_1||C\nFAMILIAR.GRADE_7||S\nFAMILIAR.GRADE_10||SSS+\nFAMILIAR.TRANSCEND_GRADE_2||T2");
    auto* mark = load<ObjFamiliarGrade>("Obj-FamiliarGrade");
    ASSERT_NE(mark, nullptr);
    engine::Label* fields[] = {&*mark->_tierGrade1, &*mark->_tierGrade2, &*mark->_tierGrade3, &*mark->_tierGrade4,
                               &*mark->_tierGrade5};
    const struct {
        int grade, transcend, shown;  // the field shown, 0 for none
        const char* text;             // its text ("" where none is written)
    } cases[] = {
        {1, 0, 1, "C"},  {7, 0, 3, "S"},
        {9, 2, 5, "T2"}, {10, 0, 5, ""},  // a tier-5 grade that is not transcended writes no transcendence
        {20, 0, 0, ""},                   // a grade without a row shows no field
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "grade " << c.grade << " transcend " << c.transcend);
        for (auto* f : fields) f->setText("");
        mark->BuildGrade(c.grade, c.transcend);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(fields[i]->gameObject().activeSelf(), i + 1 == c.shown) << i + 1;
        if (c.shown) EXPECT_EQ(fields[c.shown - 1]->plainText(), c.text);
    }
}

class FamiliarPageTest : public FamiliarScreensTest {
protected:
    void SetUp() override {
        FamiliarScreensTest::SetUp();
        PlayerDataSet::SetPlayerResource(Json::parse(R"({"familiar_magicite":"100"})"));
        auto canvas = testing_support::makeUiCanvas();
        toasts = canvas;
        if (auto* layer = engine::Layouts::open<ToastManager>("Common/ToastLayer", canvas.get())) layer->OnCreate();
    }
    void TearDown() override {
        toasts.reset();
        PlayerDataSet::SetPlayerResource(Json::parse("{}"));
        FamiliarScreensTest::TearDown();
    }
    PopupFamiliarInfo* open(int id) {
        auto* page = load<PopupFamiliarInfo>("Popup-Familiar_Info");
        if (!page) return nullptr;
        page->onCreate();
        page->isActive = true;  // as the screens' manager marks a screen it shows
        page->onActivate(PopupFamiliarInfo::MakeParam(id, PartyType::Basic));
        return page;
    }
    std::shared_ptr<engine::GameObject> toasts;
};

// A change of magicite refreshes the magicite shown, and only that: the familiar stays as the page last built it.
TEST_F(FamiliarPageTest, AChangeOfMagiciteRefreshesOnlyTheMagiciteShown) {
    expectErrors();  // the familiars' pictures are not loaded here
    foundation::Locale::localeDataSet("FAMILIAR.LEVEL||Lv.{0}/{1}");
    own(R"([{"familiar_id":1,"grade":1,"level":1,"exp":3}])");
    auto* page = open(1);
    ASSERT_NE(page, nullptr);
    std::string level = page->_levelText->plainText();
    ASSERT_EQ(level, "Lv.1/2");
    own(R"([{"familiar_id":1,"grade":1,"level":2,"exp":3}])");
    PlayerDataSet::SetPlayerResource(Json::parse(R"({"familiar_magicite":"55"})"));
    foundation::MM::pub(foundation::MMKey::ChangeFamiliarMagicite);
    EXPECT_EQ(page->_uiObjEnum->_enumValueText->plainText(),
              foundation::ResultItemUtil::getAmountStr(foundation::ResultItem::Target::FamiliarMagicite, BBNumber(55),
                                                       false));
    EXPECT_EQ(page->_levelText->plainText(), level);
    page->onDeactivate();
}

// A hold of the enchant button that opens nothing (here at the highest level) leaves its release the tap, which
// tells the player why.
TEST_F(FamiliarPageTest, AHoldThatOpensNothingLeavesTheReleaseItsToast) {
    expectErrors();  // the familiars' pictures are not loaded here
    foundation::Locale::localeDataSet("SERVER_need_evolution||Evolve it first");
    own(R"([{"familiar_id":1,"grade":1,"level":2,"exp":3}])");
    auto* page = open(1);
    ASSERT_NE(page, nullptr);
    page->DownEnchantBtn();
    frames(100);  // past the hold's second and a half
    page->UpEnchantBtn();
    page->OnClickEnchant();
    auto shown = testing_support::toastsShown();
    EXPECT_NE(shown.find("Evolve it first"), std::string::npos) << shown;
    page->onDeactivate();
}

// A transcendence row's cost takes the button's lack colour while the souls fall short, and its normal colour once
// they reach it; at the highest level the cost goes and the button shows unusable.
TEST_F(FamiliarScreensTest, ATranscendenceCostTakesTheLackColourWhileTheSoulsFallShort) {
    expectErrors();  // the effects' pictures are not loaded here
    auto* row = load<SlotFamiliarTranscendEffect>("Slot-FamiliarTranscendEffect");
    ASSERT_NE(row, nullptr);
    auto* off = row->gameObject().findDeep("_transcendOff");
    ASSERT_NE(off, nullptr);
    const struct {
        int souls, level;
        bool costShown, lack, usable;
    } cases[] = {{4, 0, true, true, false}, {5, 1, true, false, true}, {50, 2, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "souls " << c.souls << " level " << c.level);
        own(("[{\"familiar_id\":1,\"grade\":9,\"level\":1,\"exp\":" + std::to_string(c.souls) + "}]").c_str());
        row->OnActivate(1, 1, c.level);
        EXPECT_EQ(row->_costTxt->gameObject().activeSelf(), c.costShown);
        EXPECT_EQ(off->getComponent<engine::Image>()->enabled(), !c.usable);
        if (!c.costShown) continue;
        EXPECT_EQ(row->_costTxt->plainText(), "5");
        EXPECT_EQ(row->_costTxt->color, c.lack ? *row->_transcendBtn->lackColor : *row->_transcendBtn->normalColor);
    }
}

}  // namespace familiar_screens_test

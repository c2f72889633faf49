// The familiar and pet screens built from their layouts: the familiar list's rows, the grade mark, the familiar
// page's magicite and the hold of its enchant button, the transcendence rows' cost, the soul exchange's picker, and
// the pet's ascension steps.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Time.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "features/companions/CompanionsInstall.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/data/PetDataSet.h"
#include "features/companions/screens/familiar/PopupFamiliarExchange.h"
#include "features/companions/screens/familiar/PopupFamiliarInfo.h"
#include "features/companions/screens/familiar/PopupFamiliarList.h"
#include "features/companions/screens/familiar/PopupFamiliarTranscend.h"
#include "features/companions/screens/pet/PagePetDungeon.h"
#include "features/companions/screens/pet/PopupPetInfo.h"
#include "features/events/EventScreens.h"
#include "features/heroes/HeroesInstall.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/RewardsInstall.h"
#include "features/rewards/screens/boxes/SlotResultItemSelect.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/shop/data/InAppDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/ToastManager.h"
#include "foundation/ui/UIManager.h"
#include "support/EngineFixture.h"
#include "support/GameServerFixture.h"
#include "support/Journey.h"
#include "support/TestAtlas.h"

namespace familiar_screens_test {

using namespace features;
using engine::Json;

namespace {

/// Familiars 1 to 5 at grade 1 (tier 1; 4 and 5 are the exchange's materials), familiar 1 also at grade 7 (tier 3);
/// grade 10 is a tier-5 row of the grade table; levels 1 and 2 cost 10 magicite, and grade 1 stops at level 2.
/// Transcend effect 1 (a stat) has levels 0 to 2, each costing 5 souls.
const char* kTables = R"({"familiar_model_set":{
  "familiar_model":[{"id":1,"grade":1,"tier":1,"idx":101},{"id":2,"grade":1,"tier":1,"idx":201},
                    {"id":3,"grade":1,"tier":1,"idx":301},{"id":1,"grade":7,"tier":3,"idx":107},
                    {"id":5,"grade":1,"tier":1,"idx":501},{"id":4,"grade":1,"tier":1,"idx":401}],
  "_familiar_soul_exchange_cost":[{"id":1,"familiar_soul_id":4},{"id":2,"familiar_soul_id":5}],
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

// A row takes the familiar's thumbnail and mark from their own atlases: a picture of the same name elsewhere (here
// any name at all) does not stand in for one its atlas lacks.
TEST_F(FamiliarScreensTest, AListRowTakesItsPicturesFromTheirOwnAtlases) {
    expectErrors();  // familiar 3's thumbnail is not in its atlas
    engine::Sprites::setResolver(testing_support::anySprite);
    testing_support::TestAtlases atlases({{"UIAtlas_Dynamic_TarrantThumb", {"Familiar_Thum_cut_2_1"}},
                                          {"UIAtlas_Dynamic_Base_Point", {"icon_familiar_2", "icon_familiar_3"}}});
    auto* row = load<SlotFamiliarList>("Slot-FamiliarList");
    ASSERT_NE(row, nullptr);
    auto name = [](engine::Image& image) { return image.sprite() ? image.sprite()->name : std::string(); };
    row->OnActivate(2, PartyType::Basic);
    EXPECT_EQ(name(*row->_iconImage), "Familiar_Thum_cut_2_1");
    EXPECT_EQ(name(*row->_attributeImage), "icon_familiar_2");
    row->OnActivate(3, PartyType::Basic);
    EXPECT_EQ(name(*row->_iconImage), "") << "a thumbnail found outside its atlas stood in";
    EXPECT_EQ(name(*row->_attributeImage), "icon_familiar_3");
    engine::Sprites::setResolver(nullptr);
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

// An enchant rebuilds the familiar, not the magicite shown: that follows the magicite's own change message alone.
TEST_F(FamiliarPageTest, AnEnchantLeavesTheMagiciteShownToItsOwnMessage) {
    expectErrors();  // the familiars' pictures are not loaded here
    own(R"([{"familiar_id":1,"grade":1,"level":1,"exp":3}])");
    auto* page = open(1);
    ASSERT_NE(page, nullptr);
    auto shown = [](int amount) {
        return foundation::ResultItemUtil::getAmountStr(foundation::ResultItem::Target::FamiliarMagicite,
                                                        BBNumber(amount), false);
    };
    ASSERT_EQ(page->_uiObjEnum->_enumValueText->plainText(), shown(100));
    PlayerDataSet::SetPlayerResource(Json::parse(R"({"familiar_magicite":"55"})"));
    foundation::MM::pub(foundation::MMKey::FamiliarMultiEnchant);
    EXPECT_EQ(page->_uiObjEnum->_enumValueText->plainText(), shown(100));
    foundation::MM::pub(foundation::MMKey::ChangeFamiliarMagicite);
    EXPECT_EQ(page->_uiObjEnum->_enumValueText->plainText(), shown(55));
    page->onDeactivate();
}

// A tier effect's figures carry up to two decimals and no digit groups, where the carried bonus groups its digits.
TEST_F(FamiliarScreensTest, TierEffectFiguresAreNotGrouped) {
    FamiliarDataSet::initModel(Json::parse(R"({"familiar_model_set":{
      "familiar_model":[{"id":1,"grade":1,"tier":1,"idx":101,"tier_effect_1":11,"tier_effect_2":12}],
      "familiar_grade_model":[{"grade":1,"tier":1,"familiar_soul_next":30,"max_level":20}],
      "familiar_level_model":[{"level":1,"level_up_cost":"10"}],
      "familiar_effect_model":[{"id":11,"effect_type":"Aura","effect_id":5},
                               {"id":12,"effect_type":"GroupEffect","effect_id":6}],
      "familiar_group_effect_model":[{"id":6,"level":1,"locale_value1":1234.5}],
      "familiar_aura_model":[{"id":5,"grade":1,"value1":0.6,"value2":0.00125}],
      "familiar_combat_effect_model":[],"familiar_skin_model":[],"familiar_transcend_model":[],
      "familiar_transcend_effect_model":[],"familiar_transcend_effect_level_model":[]}})"));
    foundation::Locale::localeDataSet("FAMILIAR.EQUIP_EFFECT_DESC_11||{0}/{1}\nFAMILIAR.EQUIP_EFFECT_DESC_12||{0}");
    own(R"([{"familiar_id":1,"grade":1,"level":20,"exp":0}])");
    auto* slot = load<SlotFamiliarEffect>("Slot-FamiliarEffect");
    ASSERT_NE(slot, nullptr);
    slot->Build(1, 1);
    EXPECT_EQ(slot->_descText->plainText(), "1200/2.5");
    slot->Build(1, 2);
    EXPECT_EQ(slot->_descText->plainText(), "1234.5");
}

// Until the familiar can transcend (not owned, or below the last grade) its three transcendence rows say the grade
// that opens them, where they stood as empty bars; an open row shows its effect and no such note.
TEST_F(FamiliarPageTest, TranscendenceRowsNameTheGradeThatOpensThemUntilThen) {
    expectErrors();  // the familiars' pictures are not loaded here
    foundation::Locale::localeDataSet("FAMILIAR.TRANSCEND_EFFECT_TITLE_1||Attack");
    // What each shown text of a row reads: its key where the layout names one (no texts are looked up here).
    auto shownTexts = [](engine::Component& row) {
        std::string out;
        for (auto* label : row.gameObject().getComponentsInChildren<engine::Label>(true))
            if (label->gameObject().activeInHierarchy() && !label->plainText().empty())
                out += (label->textKey().empty() ? label->plainText() : label->textKey()) + "|";
        return out;
    };
    for (const char* owned : {"[]", R"([{"familiar_id":1,"grade":1,"level":1,"exp":3}])",
                              R"([{"familiar_id":1,"grade":7,"level":1,"exp":3}])"}) {
        SCOPED_TRACE(owned);
        own(owned);
        auto* page = open(1);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->_transcendLists.size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(shownTexts(page->_transcendLists[i]), "FAMILIAR.NEED_SSS|") << i;
        page->onDeactivate();
    }
    auto* row = load<FamiliarTranscendList>("Obj-FamiliarTranscendList");
    ASSERT_NE(row, nullptr);
    row->Build(1, 1, 2);
    auto open = shownTexts(*row);
    EXPECT_NE(open.find("Attack"), std::string::npos) << open;
    EXPECT_EQ(open.find("FAMILIAR.NEED_SSS"), std::string::npos) << open;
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

/// The screens' root of a test without the game's scenes.
class FamiliarScreensRoot : public engine::Component {
    COMPONENT(FamiliarScreensRoot)
};

// The hold that opens the several-level popup counts the frames' game time, as the heroes' and the captain's holds
// do: while the battle behind runs at double speed, a second of holding is two seconds of it and opens the popup.
TEST_F(FamiliarPageTest, TheEnchantHoldCountsTheGameTime) {
    expectErrors();  // the familiars' pictures and the popup it opens are not built here
    UIManager::init(toasts->addComponent<FamiliarScreensRoot>());
    auto saved = ResourceManager::instantiator();
    ResourceManager::instantiator() = [](const std::string&) { return std::shared_ptr<engine::GameObject>(); };
    own(R"([{"familiar_id":1,"grade":1,"level":1,"exp":3}])");
    auto* page = open(1);
    ASSERT_NE(page, nullptr);
    takeErrors();
    engine::Time::timeScale = 2;
    page->DownEnchantBtn();
    frames(60);  // one second by the clock
    engine::Time::timeScale = 1;
    page->UpEnchantBtn();
    auto errors = takeErrors();
    bool asked = std::any_of(errors.begin(), errors.end(),
                             [](const std::string& e) { return e.find("FamiliarEnchant") != std::string::npos; });
    EXPECT_TRUE(asked) << "the several-level popup was not asked for";
    page->onDeactivate();
    UIManager::reset();
    ResourceManager::instantiator() = saved;
}

// A level the tables give no price (here level 3, which has no row) has no next level: a hold opens no
// several-level popup, which could buy nothing there.
TEST_F(FamiliarPageTest, AHoldOnALevelWithoutAPriceOpensNothing) {
    expectErrors();  // the familiars' pictures and the popup it opens are not built here
    UIManager::init(toasts->addComponent<FamiliarScreensRoot>());
    auto saved = ResourceManager::instantiator();
    ResourceManager::instantiator() = [](const std::string&) { return std::shared_ptr<engine::GameObject>(); };
    own(R"([{"familiar_id":1,"grade":7,"level":3,"exp":3}])");
    auto* page = open(1);
    ASSERT_NE(page, nullptr);
    takeErrors();
    page->DownEnchantBtn();
    frames(100);  // past the hold's second and a half
    page->UpEnchantBtn();
    auto errors = takeErrors();
    bool asked = std::any_of(errors.begin(), errors.end(),
                             [](const std::string& e) { return e.find("FamiliarEnchant") != std::string::npos; });
    EXPECT_FALSE(asked) << "the several-level popup was asked for";
    page->onDeactivate();
    UIManager::reset();
    ResourceManager::instantiator() = saved;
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

// The soul picture on the transcend button is the reward icon of the familiar's souls: a familiar the tables hold
// shows its own, one they lack shows none.
TEST_F(FamiliarScreensTest, ATranscendenceShowsTheSoulRewardIconOfItsFamiliar) {
    expectErrors();  // the effects' pictures are not loaded here
    std::string tables = kTables;
    tables.replace(tables.find(R"({"id":2,"grade":1)"), 0, R"({"id":2,"grade":0,"tier":1,"idx":200},)");
    FamiliarDataSet::initModel(Json::parse(tables));
    engine::Sprites::setResolver([](std::string_view name) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = std::string(name);
        return sprite;
    });
    testing_support::TestAtlases atlases({{"UIAtlas_Dynamic_ResultReward", {"icon_resultitem_30102_2"}}});
    auto* row = load<SlotFamiliarTranscendEffect>("Slot-FamiliarTranscendEffect");
    ASSERT_NE(row, nullptr);
    const struct {
        int familiar;
        const char* icon;
    } cases[] = {{2, "icon_resultitem_30102_2"}, {7, ""}, {2, "icon_resultitem_30102_2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "familiar " << c.familiar);
        row->OnActivate(c.familiar, 1, 0);
        auto sprite = row->_soulImg->sprite();
        EXPECT_EQ(sprite ? sprite->name : "", c.icon);
    }
    engine::Sprites::setResolver(nullptr);
}

// With no material chosen the exchange shows neither the material's soul slot nor the box of its owned souls.
TEST_F(FamiliarScreensTest, TheExchangeHidesTheMaterialsSoulBoxUntilOneIsChosen) {
    expectErrors();  // the souls' pictures are not loaded here
    installRewards();
    own(R"([{"familiar_id":5,"grade":1,"level":1,"exp":300}])");
    auto* exchange = load<PopupFamiliarExchange>("Popup-FamiliarExchange");
    ASSERT_NE(exchange, nullptr);
    exchange->onCreate();
    exchange->onActivate(nullptr);
    EXPECT_EQ(exchange->material(), 0);
    EXPECT_FALSE(exchange->_materialSlot->gameObject().activeSelf());
    EXPECT_FALSE(exchange->_materialOwnText->gameObject().activeSelf()) << "no owned souls to show";
    EXPECT_EQ(exchange->_materialOwnText->plainText(), "0");
}

// The exchange writes its own words: the three labels from their texts (with the game's words when a text is
// missing), the used amount and the question before an exchange put together from their pieces.
TEST_F(FamiliarScreensTest, TheExchangeWritesItsLabelsAndPutsTogetherItsQuestion) {
    expectErrors();  // the souls' pictures are not loaded here
    installRewards();
    own(R"([{"familiar_id":5,"grade":1,"level":1,"exp":3000}])");
    // Texts under the names a translation might give these words are not read.
    foundation::Locale::localeDataSet(
        "FAMILIAR.NAME_5||Ember\nFAMILIAR.NAME_2||Frost\nFAMILIAR_EXCHANGE_DES||Trade\n"
        "FAMILIAR.EXCHANGE_USED||Used {0}\nFAMILIAR_EXCHANGE_ASK||Give {0} {1} for {2} {3}?");
    auto* exchange = load<PopupFamiliarExchange>("Popup-FamiliarExchange");
    ASSERT_NE(exchange, nullptr);
    exchange->onCreate();
    exchange->onActivate(nullptr);
    EXPECT_EQ(exchange->_descText->plainText(), "Trade");
    EXPECT_EQ(exchange->_noticeText->plainText(), "注意：");
    ASSERT_TRUE(exchange->_amountLabel);
    EXPECT_EQ(exchange->_amountLabel->plainText(), "消耗数量");
    exchange->SetUsedAmount(2000);
    EXPECT_EQ(exchange->_usedText->plainText(), "已使用:2,000");
    EXPECT_EQ(PopupFamiliarExchange::ConfirmText(1500, 5, 1200, 2), "确认消耗1,500个Ember兑换1,200个Frost？");
    foundation::Locale::clear();
}

// The exchange's picker lists the materials as soul slots in id order, names them, greys the ones with fewer than
// 100 souls (they take no tap) and marks the one chosen.
TEST_F(FamiliarScreensTest, TheExchangePickerGreysShortMaterialsAndMarksTheChoice) {
    expectErrors();  // the souls' pictures are not loaded here
    installRewards();
    own(R"([{"familiar_id":4,"grade":0,"level":1,"exp":99},{"familiar_id":5,"grade":1,"level":1,"exp":300}])");
    auto* picker = load<PopupFamiliarExchangeChoose>("Popup-FamiliarExchangeChoose");
    ASSERT_NE(picker, nullptr);
    picker->onCreate();
    int chosen = 0;
    picker->onActivate(PopupFamiliarExchangeChoose::MakeParam({4, 5}, [&](int id) { chosen = id; }, true));
    frames(2);
    auto slots = picker->gameObject().getComponentsInChildren<SlotResultItemFamiliarSoulSelect>();
    std::erase_if(slots, [](auto* s) { return !s->gameObject().activeInHierarchy(); });
    ASSERT_EQ(slots.size(), 2u);
    struct Row {
        bool grey, named, marked, tappable;
    };
    auto row = [](SlotResultItemFamiliarSoulSelect* s) {
        return Row{s->_familiarExchangeGrayMask->activeSelf(), s->_nameObj->activeSelf(),
                   s->_familiarExchangeHighlightObj->activeSelf(), s->_thisBtn->interactable};
    };
    auto check = [&](int i, Row want) {
        Row got = row(slots[static_cast<size_t>(i)]);
        EXPECT_EQ(got.grey, want.grey) << "row " << i;
        EXPECT_EQ(got.named, want.named) << "row " << i;
        EXPECT_EQ(got.marked, want.marked) << "row " << i;
        EXPECT_EQ(got.tappable, want.tappable) << "row " << i;
    };
    check(0, {true, true, false, false});  // familiar 4: 99 souls
    check(1, {false, true, false, true});  // familiar 5
    slots[1]->OnClickThisBtn();
    frames(1);
    check(1, {false, true, true, true});
    EXPECT_TRUE(picker->_confirmBtn->interactable);
    EXPECT_EQ(chosen, 0) << "the choice waits for the confirm";
}

// An ascension step fills only the effects it has unlocked, with a row at its last level; the pet popup fills only
// the effects unlocked at the pet's level. Each slot holds one step (and the popup one pet) for good, so the rows
// beyond are left as they stand rather than drawn again as locked.
TEST_F(FamiliarScreensTest, EffectRowsBeyondTheUnlockedOnesAreLeftAsTheyStand) {
    expectErrors();  // the stars' and the pet's pictures are not loaded here
    installHeroes();
    PetDataSet::InitModel(Json::parse(R"({"pet_model_set":{"pet_const":{"shop_id":4,"boss_level_up_factor":"1.5"},
      "pet_model":[{"id":1,"pet_effect_list":"1 2 3"}],
      "pet_level_model":[{"level":1,"level_up_cost":5,"evolution_level":1},
                         {"level":900,"level_up_cost":5,"evolution_level":2},
                         {"level":1800,"level_up_cost":5,"evolution_level":4}],
      "pet_effect_model":[
        {"id":1,"level":1,"stat_type":"Atk","stat_value":"0.1","feature_type":"NONE","feature_value":"0"},
        {"id":1,"level":900,"stat_type":"Atk","stat_value":"0.5","feature_type":"NONE","feature_value":"0"},
        {"id":1,"level":1800,"stat_type":"Atk","stat_value":"0.9","feature_type":"NONE","feature_value":"0"},
        {"id":2,"level":1800,"stat_type":"MaxHp","stat_value":"0.3","feature_type":"NONE","feature_value":"0"},
        {"id":3,"level":1800,"stat_type":"Def","stat_value":"0.2","feature_type":"NONE","feature_value":"0"}]}})"));
    PetDataSet::SetPlayerPet(Json::parse(R"([{"pet_id":1,"level":1}])"));
    auto* slot = load<SlotPetAscendItem>("Slot-PetAscendItem");
    ASSERT_NE(slot, nullptr);
    slot->_petEffectList[1]._unlockSetting->active(1);
    slot->Build(0, 1);  // the first step: only the first effect has a row at level 900
    EXPECT_EQ(slot->_petEffectList[0]._unlockSetting->currentId, 1);
    EXPECT_EQ(slot->_petEffectList[1]._unlockSetting->currentId, 1) << "a row the step does not fill is not touched";

    auto* popup = load<PopupPetInfo>("Popup-Pet_Crystal_Info");
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    auto past = static_cast<size_t>(PetDataSet::GetUnlockedPetEffectCount(1, 1));
    ASSERT_GT(popup->_petEffectList.size(), past);
    popup->_petEffectList[past]._unlockSetting->active(1);
    popup->onActivate(nullptr);
    EXPECT_EQ(popup->_petEffectList[past]._unlockSetting->currentId, 1)
        << "a row past the unlocked effects is not touched";
    PetDataSet::clear();
}

// The ascension popup's step template is the first step's row and stays in place; the other steps are its copies,
// placed after it under the same parent in step order, and fewer steps hide the rows beyond them without losing any.
TEST_F(FamiliarScreensTest, TheAscensionStepTemplateIsTheFirstStepsRowAndItsCopiesFollowIt) {
    expectErrors();  // the stars' pictures are not loaded here
    installHeroes();
    PetDataSet::InitModel(
        Json::parse(R"({"pet_model_set":{"pet_const":{"shop_id":4,"boss_level_up_factor":"1.5"},"pet_model":[{"id":1}],
      "pet_level_model":[{"level":1,"level_up_cost":5,"evolution_level":1}],"pet_effect_model":[]}})"));
    auto* popup = load<PopupPetAscendValue>("Popup-Pet_AscendValue");
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    auto* tmpl = &*popup->tpetAscendItem;
    const struct {
        int level;
        size_t rows, shown;
    } cases[] = {{2701, 3, 3}, {901, 3, 1}, {3601, 4, 4}, {1, 4, 0}};
    for (const auto& c : cases) {
        PetDataSet::SetPlayerPet(Json::parse(R"([{"pet_id":1,"level":)" + std::to_string(c.level) + "}]"));
        popup->onActivate(nullptr);
        frames(1);  // the copies' building holders go at the end of the frame
        const auto& rows = popup->activeItems();
        ASSERT_EQ(rows.size(), c.rows) << c.level;
        EXPECT_EQ(rows[0], tmpl) << c.level;
        const auto& children = popup->container->children();
        ASSERT_EQ(children.size(), c.rows) << "every row sits under the container, the template among them";
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(children[i].get(), &rows[i]->gameObject()) << c.level << " row " << i;
            EXPECT_EQ(rows[i]->gameObject().activeSelf(), i < c.shown) << c.level << " row " << i;
        }
    }
    PetDataSet::clear();
}

// The pet dungeon's ticket countdown writes its time left at once; a refresh time already past, or none at all (0),
// starts no countdown and reads zero until the next reply.
TEST_F(FamiliarScreensTest, ThePetDungeonCountdownReadsZeroOnceTheRefreshIsPast) {
    constexpr int64_t kNow = 1'800'000'000;
    engine::Clock::install(std::make_shared<engine::ManualClock>(kNow * 1000, 0));
    foundation::TimeControl::setServerTime(kNow);
    foundation::Locale::localeDataSet("COMMON.LIMIT_TIME||Left {0}");
    expectErrors();  // the page's pictures are not packed here
    auto* page = load<PagePetDungeon>("Page-Worldmap_Pet_Crystal_Dungeon");
    ASSERT_NE(page, nullptr);
    const struct {
        int64_t refreshAt;
        const char* left;
    } cases[] = {{kNow + 3661, "01:01:01"}, {kNow - 10, "00:00:00"}, {0, "00:00:00"}};
    for (const auto& c : cases) {
        PetDataSet::SetPlayerPetDungeon(
            Json::parse(R"({"level":3,"ticket_count":1,"refresh_at":)" + std::to_string(c.refreshAt) + "}"));
        page->BuildTimer();
        EXPECT_EQ(page->_remainTimeText->text(), std::string("Left ") + c.left) << c.refreshAt - kNow;
    }
    PetDataSet::clear();
    foundation::TimeControl::reset();
    engine::Clock::install(nullptr);
}

// Without a ticket the challenge only tells so: the back key is left as it was, not blocked for a start that never
// begins and then freed.
TEST_F(FamiliarScreensTest, WithoutATicketThePetDungeonChallengeOnlyToasts) {
    expectErrors();  // the page's pictures are not packed here
    auto* page = load<PagePetDungeon>("Page-Worldmap_Pet_Crystal_Dungeon");
    ASSERT_NE(page, nullptr);
    PetDataSet::SetPlayerPetDungeon(Json::parse(R"({"level":3,"ticket_count":0,"refresh_at":0})"));
    for (bool blocked : {false, true}) {
        page->setBlockBack(blocked);
        page->OnClickStartBtn();
        EXPECT_EQ(page->isBlockBack(), blocked);
    }
    PetDataSet::clear();
}

// The reward preview's slot is a reward that answers a tap, showing pet crystals; its amount of 0 is not written.
TEST_F(FamiliarScreensTest, ThePetDungeonRewardPreviewIsATappablePetCrystal) {
    installRewards();
    expectErrors();  // the popup's pictures are not packed here
    auto* popup = load<PopupPetDungeonReward>("Popup-Worldmap_Pet_Dungeon_RewardList");
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    auto* slot = popup->gameObject().getComponentInChildren<SlotResultRewardBtn>(true);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->target(), foundation::ResultItem::Target::PetCrystal);
    EXPECT_EQ(slot->itemId(), 0);
    EXPECT_EQ(slot->_rewardSlot->_amountText->text(), "");
}

// The pet package popup writes the time limit of its first step once, whenever that step is limited: a limited step
// with an end time of its own (even one long past, 0) shows it, a step sold at any time shows none.
TEST_F(FamiliarScreensTest, ThePetPackageShowsTheTimeLimitOfALimitedFirstStep) {
    constexpr int64_t kNow = 1'800'000'000;
    engine::Clock::install(std::make_shared<engine::ManualClock>(kNow * 1000, 0));
    foundation::TimeControl::setServerTime(kNow);
    installRewards();
    expectErrors();  // the popup's pictures are not packed here
    PetDataSet::InitModel(Json::parse(R"({"pet_model_set":{"pet_const":{"shop_id":4,"boss_level_up_factor":"1.5"}}})"));
    auto* popup = load<PopupPetPackage>("Popup-Pet_Crystal_Shop");
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    const struct {
        const char* refresh;
        int64_t endAt;
        bool shown;
    } cases[] = {{"LimitedWeekly", kNow + 3600, true}, {"LimitedWeekly", 0, true}, {"Daily", kNow + 3600, false}};
    for (const auto& c : cases) {
        InAppDataSet::InitModel(Json::parse(
            std::string(
                R"({"in_app_data_set":{"shop_in_app_model":[{"id":10,"shop_type":"Package","tab_type":"Chain",)") +
            R"("group_id":4,"product_id":1,"key":"a","buy_count":1,"order":1,"limit_time":0,"refresh_type":")" +
            c.refresh + R"(","end_at":)" + std::to_string(c.endAt) + "}]}}"));
        popup->onActivate(nullptr);
        EXPECT_EQ(popup->_remainTimeObj->activeSelf(), c.shown) << c.refresh << " " << c.endAt;
        EXPECT_EQ(popup->_remainTimeText->text().empty(), !c.shown) << c.refresh << " " << c.endAt;
        popup->onDeactivate();
    }
    InAppDataSet::clear();
    PetDataSet::clear();
    foundation::TimeControl::reset();
    engine::Clock::install(nullptr);
}

class FamiliarEnchantRequestTest : public testing_support::ScriptedServerTest {
protected:
    void SetUp() override {
        ScriptedServerTest::SetUp();
        installKit();
        installCompanions();
        FamiliarDataSet::initModel(Json::parse(kTables));
        PlayerDataSet::SetPlayerResource(Json::parse(R"({"familiar_magicite":"100"})"));
        ui = testing_support::makeScreenRoot();
    }
    void TearDown() override {
        ui.reset();
        frames(1);
        PlayerDataSet::SetPlayerResource(Json::parse("{}"));
        FamiliarDataSet::clear();
        ScriptedServerTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

// A tap on the enchant button asks the servers for a priced level below the top; at the top it tells the player to
// evolve, and on a level the tables give no price it says there is no next level: neither sends a request the
// servers could only refuse.
TEST_F(FamiliarEnchantRequestTest, ATapAsksTheServersOnlyForAPricedLevelBelowTheTop) {
    expectErrors();  // the familiars' pictures are not loaded here
    const struct {
        int grade, level;
        bool sends;
    } cases[] = {{1, 1, true}, {1, 2, false}, {7, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "grade " << c.grade << " level " << c.level);
        sent.clear();
        FamiliarDataSet::setFamiliarList(Json::parse("[{\"familiar_id\":1,\"grade\":" + std::to_string(c.grade) +
                                                     ",\"level\":" + std::to_string(c.level) + ",\"exp\":3}]"));
        auto* root =
            engine::Layouts::loadText("probe-info.xml", "<use layout=\"companions/Popup-Familiar_Info\"/>", ui.get());
        auto* page = root ? root->getComponentInChildren<PopupFamiliarInfo>(true) : nullptr;
        ASSERT_NE(page, nullptr);
        page->onCreate();
        page->isActive = true;
        page->onActivate(PopupFamiliarInfo::MakeParam(1, PartyType::Basic));
        page->OnClickEnchant();
        settle();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "familiar/enchant"), c.sends ? 1 : 0);
        page->onDeactivate();
        root->destroy();
    }
}

}  // namespace familiar_screens_test

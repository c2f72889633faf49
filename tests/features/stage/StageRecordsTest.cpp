// The stage's small widgets: the preset name rules, the party enhancement bonus, a recorded battle's row and the
// cool-down button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/device/PlatformServices.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "engine/widgets/Kit.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "features/heroes/screens/SlotHeroCardList.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/screens/UIStageMain.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "features/stage/screens/party/PartyPresetScreens.h"
#include "features/stage/screens/party/PartyUtil.h"
#include "features/stage/screens/record/PopupStageRecordInfo.h"
#include "features/stage/screens/record/StageSkillBtn.h"
#include "features/stage/screens/returns/ReturnResultScreens.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"
#include "support/FakeDevice.h"

namespace stage_records_test {

using features::StageBattleRecordLogic;
using foundation::TimeControl;

// The limit is 18 units. Nine wide characters make 18 and pass, ten make 20 and are refused.
// Nineteen spaces are both too long and blank, and the length message wins. An empty refusal means
// the name is accepted.
TEST(PartyPresetName, TheLengthCountsWideCharactersTwiceAndComesBeforeTheBlankTest) {
    struct Case {
        std::string name, refusal;
    } cases[] = {
        {std::string(18, 'a'), ""},
        {std::string(19, 'a'), "PARTY.PRESET_TEXT_LENGTH_LIMIT"},
        {"一二三四五六七八九", ""},
        {"一二三四五六七八九十", "PARTY.PRESET_TEXT_LENGTH_LIMIT"},
        {"", "COMMON.ENTER_TEXT_TOAST"},
        {"   ", "COMMON.ENTER_TEXT_TOAST"},
        {std::string(19, ' '), "PARTY.PRESET_TEXT_LENGTH_LIMIT"},
        {" 舰队 A ", ""},
        // Wide and no-break spaces are white space too.
        {"\u3000\u3000", "COMMON.ENTER_TEXT_TOAST"},
        {" \u00a0\t", "COMMON.ENTER_TEXT_TOAST"},
        {"\u3000舰队", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SlotPartyEditPreset::NameRefusal(c.name), c.refusal) << '"' << c.name << '"';
}

// 1.05 to the power 10 is 1.62889, shown as 162.89. Level 0 gives exactly 100 and is written
// without decimals.
TEST(PartyEnhance, TheBonusIsOnePointOhFiveToTheLevelInPercent) {
    EXPECT_EQ(PopupPartyEnhance::EffectText(0), "100");
    EXPECT_EQ(PopupPartyEnhance::EffectText(10), "162.89");
}

namespace {

// Counted in seconds. The manual clock is given this times 1000, while the server time takes it as
// it is, so an end time can be compared with kNow plus a number of seconds.
constexpr int64_t kNow = 1773178200;

// Gives each widget test a screen, the widget kits, the repository's layouts and a canvas to open
// them on. The component classes are registered before a layout is opened, because a layout builds
// its components from the registry.
class StageWidgetTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        clock = std::make_shared<engine::ManualClock>(kNow * 1000, 8 * 60);
        engine::Clock::install(clock);
        TimeControl::reset();
        TimeControl::setServerTime(kNow);
        foundation::TickGenerator::reset();
        openScreen();
        engine::installWidgets();
        ui::install();
        features::installBattleView();
        // Registers the popup and its row class together, and only when the popup is not yet
        // known, so the next test of this fixture does not add them again.
        if (!engine::ComponentRegistry::has(PopupStageRecordInfo::kClassName)) {
            engine::ComponentRegistry::add<PopupStageRecordInfo>();
            engine::ComponentRegistry::add<StageBattleRecordItem>();
        }
        testing_support::loadRepositoryLayouts();
        host = testing_support::makeUiCanvas();
    }
    void TearDown() override {
        // The canvas and what was opened on it go first, while the engine that the base fixture
        // takes down is still there.
        host.reset();
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::ManualClock> clock;
    std::shared_ptr<engine::GameObject> host;
};

std::string textOf(engine::Label& label) { return std::string(label.text()); }

}  // namespace

TEST_F(StageWidgetTest, ARecordRowShowsItsBattleAndHidesWithoutOne) {
    auto* popup = engine::Layouts::open<PopupStageRecordInfo>("stage/Popup-Stage_RecordInfo", host.get());
    ASSERT_NE(popup, nullptr);
    // The layout has to bring one row for each battle that can be kept; with fewer, the oldest
    // battles would have no place to show.
    ASSERT_EQ(popup->StageBattleRecordItems.size(), static_cast<size_t>(StageBattleRecordLogic::MAX_RECORD_COUNT));
    auto& row = popup->StageBattleRecordItems[0];

    StageBattleRecordLogic::RecordData record;
    record.isWin = false;
    record.stage = 42;
    record.totalDamage = "1.5K";
    // The display raises this zero to one second, as the damage line below expects.
    record.battleSeconds = 0;
    record.recordingTime = "2026-03-10 21:30";
    row.Build(record);
    EXPECT_TRUE(row.gameObject().activeSelf());
    EXPECT_EQ(textOf(*row.Text_outcome), "败");
    EXPECT_EQ(textOf(*row.Text_stage), "关卡：42");
    EXPECT_EQ(textOf(*row.Text_harm), "本关造成总伤害：1.5K（1秒）") << "a battle shorter than a second shows one";
    ASSERT_TRUE(row.Text_woundHarm);
    // The record never set this damage, and an unset value is written as 0 instead of leaving the
    // line empty.
    EXPECT_EQ(textOf(*row.Text_woundHarm), "伤痕：0");
    EXPECT_EQ(textOf(*row.Text_recordingTime), "2026-03-10 21:30");

    // The same row is built again, as happens when a list is refreshed, so each text has to be
    // replaced and nothing of the lost battle may stay.
    record.isWin = true;
    record.battleSeconds = 17;
    record.frostbiteDamage = "300";
    row.Build(record);
    EXPECT_EQ(textOf(*row.Text_outcome), "胜");
    EXPECT_EQ(textOf(*row.Text_harm), "本关造成总伤害：1.5K（17秒）");
    EXPECT_EQ(textOf(*row.Text_frostbiteHarm), "冻伤：300");

    // A row without a battle is switched off as a whole object; its texts need no clearing.
    row.Build(std::nullopt);
    EXPECT_FALSE(row.gameObject().activeSelf());

    // Without a battle the live part reads zero and the bar follows nobody.
    popup->UpdateRealtimeBattleInfo();
    EXPECT_EQ(textOf(*popup->Text_curStage), "当前关卡0");
    EXPECT_EQ(textOf(*popup->Text_countdown), "关卡倒计时0秒");
    EXPECT_EQ(textOf(*popup->Text_BossHPValue), "0/0");
}

// The wait is 30 seconds times the number given to onCreate, so 2 makes 60. The test hands the
// button neither the cover nor the label, so the component has to reach them through the tree
// built here, and their nesting matters.
TEST_F(StageWidgetTest, TheSkillButtonWaitsThirtySecondsAPerLevelAndIgnoresTapsMeanwhile) {
    auto button = engine::GameObject::create("SkillBtn", host.get());
    button->addComponent<engine::RectTransform>();
    auto cool = engine::GameObject::create("CooltimeObj", button.get());
    cool->addComponent<engine::RectTransform>();
    auto text = engine::GameObject::create("CooltimeText", cool.get());
    text->addComponent<engine::RectTransform>();
    auto& label = text->addComponent<engine::Label>();
    auto& skill = button->addComponent<StageSkillBtn>();
    skill.onCreate(2);
    EXPECT_FALSE(cool->activeSelf());

    skill.onClick();
    EXPECT_TRUE(skill.isCooltime);
    // The end is kept as a point in time, not as seconds left, so it stays right however rarely
    // the countdown is drawn.
    EXPECT_EQ(skill.endtime, kNow + 60);
    EXPECT_TRUE(cool->activeSelf());
    EXPECT_FALSE(textOf(label).empty());

    // Had this tap started a new wait, the end would have moved to kNow + 70.
    clock->advance(10);
    skill.onClick();
    EXPECT_EQ(skill.endtime, kNow + 60) << "a tap during the wait starts nothing";

    // Called by hand with 50 seconds still to go: completing ends the wait without looking at the
    // time.
    skill.completeCooltimeTimer();
    EXPECT_FALSE(skill.isCooltime);
    EXPECT_FALSE(cool->activeSelf());
    skill.onClick();
    // The new wait counts from the moment of the tap, kNow + 10, and not from the end of the
    // earlier wait.
    EXPECT_EQ(skill.endtime, kNow + 10 + 60);
}

// 3930 seconds are 1 hour, 5 minutes and 30 seconds; the hour is left out and 05:30 remains. A
// time already past is held at zero instead of showing a minus sign.
TEST(StageHudBuffCountdown, ShowsMinutesWithinTheHourAndSeconds) {
    EXPECT_EQ(UIStageMain::BuffCountdownText(3600 + 5 * 60 + 30), "05:30");
    EXPECT_EQ(UIStageMain::BuffCountdownText(59), "00:59");
    EXPECT_EQ(UIStageMain::BuffCountdownText(-3), "00:00");
}

// An address from the servers goes to the browser only when it is a plain web address: no other scheme, and no
// space or control character that a shell or the opener could read as more than one argument.
TEST(StageHudWebAddress, OnlyPlainHttpAndHttpsAddressesAreOpened) {
    // The fake device notes the addresses it is asked to open, so the test sees what would reach
    // the browser without opening one.
    auto device = std::make_shared<testing_support::FakeDevice>();
    engine::Device::install(device);
    struct Case {
        std::string address;
        bool opened;
    } cases[] = {
        {"https://example.invalid/comeback", true},
        {"HTTP://example.invalid", true},
        {"", false},
        {"https://", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"mailto:team@example.invalid", false},
        {"https://example.invalid/a b", false},
        {"https://example.invalid/\n--flag", false},
        {"https://example.invalid/;rm -rf ~", false},
    };
    for (const auto& c : cases) EXPECT_EQ(UIStageMain::OpenWebAddress(c.address), c.opened) << c.address;
    EXPECT_EQ(device->opened, (std::vector<std::string>{"https://example.invalid/comeback", "HTTP://example.invalid"}));

    // A store with a browser of its own is handed the page, and only a plain web address.
    struct StoreBrowser : engine::StandInPublisherSdk {
        // Claims every page, so an accepted address goes to the store's browser instead of the
        // device.
        bool showsPage(std::string_view) const override { return true; }
    };
    auto store = std::make_shared<StoreBrowser>();
    engine::PlatformServices::install(store);
    EXPECT_TRUE(UIStageMain::OpenWebAddress("https://example.invalid/comeback"));
    EXPECT_FALSE(UIStageMain::OpenWebAddress("javascript:alert(1)"));
    std::vector<std::string> handed;
    // The store logs each call with its arguments. Finding one handed page shows that the address
    // test comes before the hand-over, since this store would have taken the script address too.
    for (auto& [method, args] : store->calls)
        if (method == "gotoBrowser" && !args.empty()) handed.push_back(args.front().text);
    EXPECT_EQ(handed, (std::vector<std::string>{"https://example.invalid/comeback"}));
    // The services and the device are shared by the whole test program, so both are put back for
    // the tests that follow.
    engine::PlatformServices::reset();
    engine::Device::install(nullptr);
}

// The hero picker: the place's hero, then the party's, then those allowed here, then favourites; ties keep the
// candidates' order and empty entries go.
TEST(PartyEditSortOrder, KeysInTurnEachStable) {
    // Place 6 goes first although it is last in the list, then 5 as the other party member. Of the
    // rest, 4 is allowed and a favourite, 1 and 3 are allowed and keep their order, and 2 comes
    // last: being a favourite does not outweigh not being allowed.
    auto hero = [](int id, bool favourite) {
        auto h = engine::makeRef<features::Hero>(id, 1, 0);
        h->is_favorite = favourite;
        return h;
    };
    std::vector<engine::Ref<features::Hero>> list{hero(1, false), hero(2, true),  nullptr,       hero(3, false),
                                                  hero(4, true),  hero(5, false), hero(6, false)};
    auto inParty = [](int id) { return id == 5 || id == 6; };
    auto allowed = [](int id) { return id != 2; };
    auto sorted = ObjPartyEditList::PartyEditSort(list, 6, inParty, allowed);
    std::vector<int> ids;
    for (auto& h : sorted) ids.push_back(h->hero_id);
    EXPECT_EQ(ids, (std::vector<int>{6, 5, 4, 1, 3, 2}));
}

// The return's summary is left by its confirm button and the back key: it draws no close mark above its panel.
TEST_F(StageWidgetTest, TheReturnSummaryHasNoCloseMark) {
    engine::ComponentRegistry::add<SlotReturnInfo>();
    engine::ComponentRegistry::add<PopupReturnReward>();
    auto* popup = engine::Layouts::open<PopupReturnReward>("stage/Popup-ReturnReward", host.get());
    ASSERT_NE(popup, nullptr);
    // Finding the confirm button first shows that the search works on this tree, so the missing
    // close mark below is not just a failed search.
    EXPECT_NE(popup->gameObject().findDeep("_btn"), nullptr);
    EXPECT_EQ(popup->gameObject().findDeep("_closeBtn"), nullptr) << "a close mark the summary has none of";
}

// The return's summary writes the level it reached as the bare figure the player has; the level-up popup is the
// one that groups its levels.
TEST_F(StageWidgetTest, TheReturnSummaryWritesTheLevelAsABareFigure) {
    engine::ComponentRegistry::add<SlotReturnInfo>();
    engine::ComponentRegistry::add<PopupReturnReward>();
    auto* popup = engine::Layouts::open<PopupReturnReward>("stage/Popup-ReturnReward", host.get());
    ASSERT_NE(popup, nullptr);
    // 1234 and 20000 are the figures that grouping would change, to 1,234 and 20,000; 7 reads the
    // same either way.
    for (int level : {7, 1234, 20000}) {
        features::PlayerDataSet::setPlayer(
            engine::Json::parse(R"({"player":{"id":7,"level":)" + std::to_string(level) + R"(,"channel":1}})"));
        // The popup stays open through the loop, so the level has to be read from the player at
        // each activation and not once at creation.
        popup->onActivate(nullptr);
        EXPECT_EQ(popup->_levelText->text(), std::to_string(level));
    }
}

// An empty familiar or pet place shows the thumbnail atlas's own picture: a picture of the same name found elsewhere
// (here any name at all) does not stand in for it while that atlas is not loaded.
TEST_F(StageWidgetTest, TheLineUpsEmptyFamiliarAndPetComeFromTheThumbnailAtlas) {
    // The unary plus turns each lambda into a plain function pointer. Lambdas have a type of their
    // own each, and a braced list needs one common type.
    for (auto* add : {+[] { engine::ComponentRegistry::add<PagePartyEdit>(); },
                      +[] { engine::ComponentRegistry::add<PagePartyEdit::PagePartyEditCaptain>(); },
                      +[] { engine::ComponentRegistry::add<SlotPartyEdit>(); },
                      +[] { engine::ComponentRegistry::add<ObjPartyEditList>(); },
                      +[] { engine::ComponentRegistry::add<features::SlotHeroCardList>(); },
                      +[] { engine::ComponentRegistry::add<features::ObjHeroGradeGrid>(); }})
        add();
    // This resolver answers to any name, so a lookup that strayed outside the atlas would find a
    // picture and the comparisons below would fail.
    engine::Sprites::setResolver(testing_support::anySprite);
    auto* page = engine::Layouts::open<PagePartyEdit>("stage/Page-PartyEdit", host.get());
    ASSERT_NE(page, nullptr);
    expectErrors();
    features::PartyUtil::familiarId = 0;
    page->BuildFamiliarIcon();
    page->BuildPetIcon();
    EXPECT_EQ(page->_familiarImage->sprite(),
              ResourceManager::getSpriteFromAtlas(PagePartyEdit::NONE_ATLAS, "Img_FamiliarNone"));
    EXPECT_EQ(page->_petImage->sprite(), ResourceManager::getSpriteFromAtlas(PagePartyEdit::NONE_ATLAS, "Img_PetNone"));
    // An error about the missing atlas is expected here; one that does not name it fails the test.
    for (auto& line : takeErrors()) EXPECT_NE(line.find(PagePartyEdit::NONE_ATLAS), std::string::npos) << line;
    // The resolver is shared state and would go on answering for every name in later tests.
    engine::Sprites::setResolver(nullptr);
}

}  // namespace stage_records_test

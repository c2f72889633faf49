/*
 * Checks the buff slots' countdowns, advert limits and texts as plain objects, then the popups and
 * label tools built from real layouts. In the slot tests a manual clock fixes the time,
 * PlayerDataSet supplies the buffs, and static hooks catch toasts and advert requests. A slot
 * takes its buff id in OnCreate and fills its texts in OnActivate; after that a countdown moves
 * when the clock is advanced and TickGenerator::tick() is called. The layout tests use the engine
 * fixture and set up the data they need themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Clock.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/widgets/Kit.h"
#include "features/player/PlayerFeature.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/screens/FeatureTypeSlots.h"
#include "features/player/screens/PlayerBuffSlots.h"
#include "features/player/screens/PopupContentsOpen.h"
#include "features/player/screens/PopupPlayerBuff.h"
#include "features/player/screens/UILocaleTool.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/ToastManager.h"
#include "support/EngineFixture.h"
#include "support/Journey.h"

namespace player_buff_slots_test {

using namespace features;
using namespace foundation;
using engine::Json;

namespace {

// The base for the times in the JSON below, in seconds: 1773178100 is 100 s ago, 1773181800 is one
// hour ahead and 1773177600 is 10 minutes ago.
constexpr int64_t kNow = 1773178200;

class BuffSlotsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock counts in milliseconds, hence the factor. Server time is set to the same
        // moment below, so remaining times come out exact.
        clock = std::make_shared<engine::ManualClock>(kNow * 1000, 8 * 60);
        engine::Clock::install(clock);
        engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
        TimeControl::reset();
        TimeControl::setServerTime(kNow);
        MM::reset();
        TickGenerator::reset();
        PlayerDataSet::reset();
        Locale::clear();
        Locale::localeDataSet("SERVER_ad_cooldown||wait\nSERVER_lack_count||none left");
        PlayerDataSet::initModel(Json::parse(R"({"player_model_set":{"tag_model":[],"tag_limit_model":[],
          "tag_effect_model":[],"player_buff_model":[],"player_buff_set_model":[],
          "player_buff_base_model":[{"id":1,"adv_count":3,"adv_tick":1800},{"id":2,"adv_count":3,"adv_tick":1800},
                                    {"id":4,"adv_count":3,"adv_tick":1800}],
          "return_const_model":{"id":1,"pioneer_per_min":"0.001","max_pioneer_percent":"0.5"}}})"));
        // One buff of each kind: 1 has ended, 2 runs with one advert used, and 4 runs with no
        // advert data of its own.
        PlayerDataSet::SetPlayerBuff(Json::parse(
            R"([{"buff_id":1,"end_at":1773178100},{"buff_id":2,"end_at":1773181800,"adv_count":1,"adv_at":1773177600},
                {"buff_id":4,"end_at":1773181800}])"));
        // Both hooks are static and hold this fixture's pointer, so TearDown must empty them
        // before the fixture is destroyed.
        SlotPlayerBuff::toast = [this](const std::string& t) { toasts.push_back(t); };
        // The callback handed in is dropped, so an advert is counted but never rewarded, and the
        // buff data stays as the test set it.
        SlotPlayerBuff::showAdvert = [this](std::function<void()>) { ++adverts; };
    }
    void TearDown() override {
        SlotPlayerBuff::toast = nullptr;
        SlotPlayerBuff::showAdvert = nullptr;
        TickGenerator::reset();
        PlayerDataSet::reset();
        MM::reset();
        engine::PreferenceStore::install(nullptr);
        engine::Clock::install(nullptr);
    }
    std::shared_ptr<engine::ManualClock> clock;
    std::vector<std::string> toasts;
    int adverts = 0;
};

TEST_F(BuffSlotsTest, EndedRunningAndReturnBuffs) {
    SlotPlayerBuff ended, running, ret;
    ended.OnCreate(1);
    running.OnCreate(2);
    ret.OnCreate(4);
    // The texts are read after activation, since OnCreate has only been given the buff id.
    for (auto* s : {&ended, &running, &ret}) s->OnActivate();
    EXPECT_EQ(ended.durationText, "-");
    EXPECT_EQ(ended.durationType, SlotPlayerBuff::Ended);
    EXPECT_EQ(running.durationType, SlotPlayerBuff::Running);
    EXPECT_EQ(running.durationText, "01:00:00");
    // Adverts left out of the daily figure in the model: 3 less the 1 used.
    EXPECT_EQ(running.advText, "2/3");
    EXPECT_EQ(running.advTimeText, "00:20:00");  // the last advert was 10 minutes ago, the cool-down is 30
    EXPECT_EQ(ret.durationType, SlotPlayerBuff::ReturnRunning);
    // The base table does give buff 4 three adverts, but the return buff offers none: no button
    // and no count.
    EXPECT_FALSE(ret.advBtnVisible);
    EXPECT_EQ(ret.advText, "");
}

TEST_F(BuffSlotsTest, AnAdvertDuringTheCoolDownOnlyToasts) {
    SlotPlayerBuff running, ended;
    running.OnCreate(2);
    ended.OnCreate(1);
    running.OnActivate();
    ended.OnActivate();
    running.OnClickAdvBtn();
    EXPECT_EQ(toasts, std::vector<std::string>{"wait"});
    EXPECT_EQ(adverts, 0);
    ended.OnClickAdvBtn();  // no cool-down on the ended buff: the advert plays
    EXPECT_EQ(adverts, 1);
    // A single object instead of an array updates that one buff. All three adverts are used and
    // adv_at is 0, so the refusal comes from the count and not from a cool-down. The slot sees the
    // new data on the click, without being activated again.
    PlayerDataSet::SetPlayerBuff(Json::parse(R"({"buff_id":1,"end_at":1773180000,"adv_count":3,"adv_at":0})"));
    ended.OnClickAdvBtn();
    EXPECT_EQ(toasts.back(), "none left");
    EXPECT_EQ(adverts, 1);
}

TEST_F(BuffSlotsTest, TheCountdownEndsOnTheTick) {
    PlayerDataSet::SetPlayerBuff(Json::parse(R"({"buff_id":1,"end_at":1773178202})"));
    SlotPlayerBuff slot;
    slot.OnCreate(1);
    slot.OnActivate();
    EXPECT_EQ(slot.durationText, "00:00:02");
    // Two ticks use up the two seconds; the third checks that the text stays at the dash and does
    // not run below zero.
    for (int i = 0; i < 3; ++i) {
        clock->advance(1);
        TickGenerator::tick();
    }
    EXPECT_EQ(slot.durationText, "-");
}

// The countdown completes on the tick that leaves at most half a second; the cool-down is then over for the player,
// and its text must not stay at "00:00:00" beside a button that works.
TEST_F(BuffSlotsTest, TheCoolDownTextClearsWhenItsCountdownEndsJustBeforeTheEnd) {
    SlotPlayerBuff running;
    running.OnCreate(2);
    running.OnActivate();
    EXPECT_EQ(running.advTimeText, "00:20:00");
    // 1800 s of cool-down less the 600 s already gone leaves 1200, and 1199.6 of those pass here.
    clock->advance(1199.6);  // 0.4 s before the cool-down's end
    TickGenerator::tick();
    EXPECT_EQ(running.advTimeText, "");
    EXPECT_EQ(running.advText, "2/3");
    EXPECT_FALSE(running._advTimer.is_tick());
}

TEST_F(BuffSlotsTest, PioneerIsZeroWhileItsContentIsClosed) {
    // The start lies 8200 s back, over 136 whole minutes. At 0.001 a minute that would give more
    // than zero, so the 0% comes from the closed content.
    PlayerDataSet::SetPlayerReturn(Json::parse(R"({"pioneer_start_at":1773170000})"));
    SlotPioneerBuff pioneer;
    pioneer.OnCreate();
    pioneer.OnActivate();
    EXPECT_EQ(pioneer.uiTypeSetting, SlotPioneerBuff::Inactive);
    EXPECT_EQ(pioneer.percentText, "0%");
}

// Built on the engine fixture and not on BuffSlotsTest, so the clock, the buff data and the toast
// hooks above are not prepared here.
class BuffPopupTest : public testing_support::EngineTest {};

TEST_F(BuffPopupTest, ThePopupLayoutBindsItsSlotsAndShowsTheBuffs) {
    auto clock = std::make_shared<engine::ManualClock>(kNow * 1000, 8 * 60);
    engine::Clock::install(clock);
    TimeControl::reset();
    TimeControl::setServerTime(kNow);
    PlayerDataSet::reset();
    // Buff 2 alone has a row and data. The attack speed slot shows it, and the attack slot must
    // cope with having none.
    PlayerDataSet::initModel(Json::parse(R"({"player_model_set":{"tag_model":[],"tag_limit_model":[],
          "tag_effect_model":[],"player_buff_model":[],"player_buff_set_model":[],
          "player_buff_base_model":[{"id":2,"adv_count":3,"adv_tick":1800}],"return_const_model":{"id":1}}})"));
    PlayerDataSet::SetPlayerBuff(
        Json::parse(R"([{"buff_id":2,"end_at":1773181800,"adv_count":1,"adv_at":1773177600}])"));
    // The screen, widgets, player screens and layouts are made ready before Layouts::open, which
    // looks the popup up by its path and must find its parts.
    openScreen();
    engine::installWidgets();
    features::installPlayer();
    testing_support::loadRepositoryLayouts();
    auto ui = testing_support::makeUiCanvas();
    auto* popup = engine::Layouts::open<PopupPlayerBuff>("player/Popup-PlayerBuff", ui.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    popup->onActivate(nullptr);
    EXPECT_EQ(popup->_atkSpeedBuffSlot->advText, "2/3");
    EXPECT_EQ(popup->_atkBuffSlot->durationText, "-");
    EXPECT_FALSE(popup->_returnBuffSlot->_advBtn.object().activeSelf());
    // An advert refused during its cool-down is told to the player on the toast layer.
    Locale::localeDataSet("SERVER_ad_cooldown||Not yet");
    installKit();
    auto* toasts = engine::Layouts::open<ToastManager>("Common/ToastLayer", ui.get());
    ASSERT_NE(toasts, nullptr);
    toasts->OnCreate();
    // No toast hook is set in this test, so the refusal takes the real way to the toast layer
    // opened above.
    popup->_atkSpeedBuffSlot->OnClickAdvBtn();
    EXPECT_NE(testing_support::toastsShown().find("Not yet"), std::string::npos) << testing_support::toastsShown();
    // The popup is closed while the clock and buff data it was showing are still in place.
    popup->onDeactivate();
    Locale::clear();
    PlayerDataSet::reset();
    engine::Clock::install(nullptr);
}

TEST_F(BuffPopupTest, TheContentOpenPopupStepsThroughItsContents) {
    openScreen();
    engine::installWidgets();
    features::installPlayer();
    testing_support::loadRepositoryLayouts();
    Locale::clear();
    auto ui = testing_support::makeUiCanvas();
    // The package's sprites: every icon the popup asks for is there.
    std::vector<std::string> asked;
    // Notes the names asked for and returns an empty sprite, never null, so no icon counts as
    // missing. It refers to the local list and is therefore removed at the end of the test.
    engine::Sprites::setResolver([&](std::string_view name) {
        asked.emplace_back(name);
        return std::make_shared<const engine::Sprite>();
    });
    auto* popup = engine::Layouts::open<PopupContentsOpen>("player/Popup-ContentsOpen", ui.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    popup->onActivate(
        PopupContentsOpen::MakeParam({ContentsType::Arena, ContentsType::PioneerBuff, ContentsType::Raid}));
    EXPECT_EQ(popup->current(), ContentsType::Arena);
    // No texts are loaded, so a content with a text key shows the key itself, while PioneerBuff
    // shows its type name.
    EXPECT_EQ(popup->_nameText->text(), "WORLDMAP.ARENA");
    // Going back steps to the next content in the list while some remain.
    popup->onBack();
    EXPECT_EQ(popup->current(), ContentsType::PioneerBuff);
    EXPECT_EQ(popup->_nameText->text(), "PioneerBuff");
    popup->onBack();
    EXPECT_EQ(popup->current(), ContentsType::Raid);
    // Two icons for three contents: PioneerBuff is shown without asking for a sprite.
    EXPECT_EQ(asked, (std::vector<std::string>{"Icon_WorldCont_Arena", "Icon_WorldCont_Raid"}));
    engine::Sprites::setResolver(nullptr);
}

TEST_F(BuffPopupTest, BonusSlotsHideWithoutATitleOrValue) {
    openScreen();
    engine::installWidgets();
    features::installPlayer();
    testing_support::loadRepositoryLayouts();
    auto ui = testing_support::makeUiCanvas();
    auto* single = engine::Layouts::open<SlotFeatureTypeStatSingle>("player/Slot-FeatureTypeStatSingle", ui.get());
    auto* twice = engine::Layouts::open<SlotFeatureTypeStatDouble>("player/Slot-FeatureTypeStatDouble", ui.get());
    ASSERT_TRUE(single && twice);
    // A title without a value hides the slot. The next call, with both given, must switch the same
    // object on again.
    single->onActivate("Cost", "");
    EXPECT_FALSE(single->gameObject().activeSelf());
    single->onActivate({"Cost", "-10%"});
    EXPECT_TRUE(single->gameObject().activeSelf());
    EXPECT_EQ(single->GetValue(), "-10%");
    // The double slot stays visible with one of its two values empty.
    twice->OnActivate("Cost", "-10%", "");
    EXPECT_TRUE(twice->gameObject().activeSelf());
    auto* bubble = engine::Layouts::open<PopupMainBuff>("player/Popup-MainBuff_Bubble", ui.get());
    ASSERT_NE(bubble, nullptr);
    Locale::clear();
    Locale::localeDataSet("A.T||Title\nB.D||Body");
    // The parameter carries text keys, and the popup looks them up when it is activated.
    bubble->onActivate(PopupMainBuff::MakeParam("A.T", "B.D"));
    EXPECT_EQ(bubble->_titleText->text(), "Title");
    Locale::clear();
}

TEST_F(BuffPopupTest, TheLocaleToolFillsItsLabelsOnceAndNamesAMissingOne) {
    Locale::clear();
    Locale::localeDataSet("MAIN.RECRUIT||Recruit");
    auto host = engine::GameObject::create("Menu");
    // Kept inactive while the tool is added and its list filled, because the tool does its work on
    // activation and would otherwise find the list empty.
    host->setActive(false);
    auto& known = engine::GameObject::create("Known", host.get())->addComponent<engine::Label>();
    auto& unknown = engine::GameObject::create("Unknown", host.get())->addComponent<engine::Label>();
    auto& tool = host->addComponent<UILocaleTool>();
    // The third entry has no label behind it, and the tool must get past it without stopping.
    LocaleData a(known), b(unknown), gone;
    a.key = "MAIN.RECRUIT";
    b.key = "NO.SUCH_KEY";
    tool.localeDataList = {a, b, gone};
    expectErrors();
    host->setActive(true);
    EXPECT_EQ(known.text(), "Recruit");
    EXPECT_EQ(unknown.text(), "NO.SUCH_KEY");
    // The list is emptied once used, so a later activation has nothing to fill again.
    EXPECT_TRUE(tool.localeDataList.empty());
    auto errors = takeErrors();
    // Three entries give exactly one error line, which carries the host object's name so that the
    // faulty menu can be found.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("[UILocaleTool] Menu"), std::string::npos);
    Locale::clear();
}

}  // namespace

}  // namespace player_buff_slots_test

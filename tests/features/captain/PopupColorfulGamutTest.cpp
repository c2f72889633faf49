// The colour range popup opened with what names no outfit it can show closes at once, and says why only in the
// editor: a built game writes no line for it.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Time.h"
#include "engine/widgets/Kit.h"
#include "features/captain/CaptainInstall.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/screens/colorful/PopupColorfulChoice.h"
#include "features/captain/screens/colorful/PopupColorfulGamut.h"
#include "features/captain/screens/colorful/PopupColorfulIllustration.h"
#include "features/captain/screens/colorful/PopupColorfulInventory.h"
#include "features/captain/screens/colorful/PopupColorfulSmelt.h"
#include "features/home/screens/ObjSoul.h"
#include "features/rewards/RewardsInstall.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"

namespace popup_colorful_gamut_test {

using namespace features;

namespace {

class PopupColorfulGamutTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::installWidgets();
        ui::install();
        installRewards();
        installCaptain();
        engine::Sprites::setResolver([](std::string_view name) {
            auto s = std::make_shared<engine::Sprite>();
            s->name = std::string(name);
            return s;
        });
        testing_support::loadRepositoryLayouts();
        host = testing_support::makeUiCanvas();
        popup = engine::Layouts::open<PopupColorfulGamut>("captain/Popup-ColorfulGamut", host.get());
        ASSERT_NE(popup, nullptr);
        popup->onCreate();
        listener = engine::Log::listen([this](engine::LogLevel, std::string_view marked) {
            auto line = foundation::Log::plain(marked);
            if (line.find("[PopupColorfulGamut]") != std::string_view::npos) lines.emplace_back(line);
        });
    }
    void TearDown() override {
        engine::Log::unlisten(listener);
        host.reset();
        engine::Sprites::setResolver(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> host;
    PopupColorfulGamut* popup = nullptr;
    int listener = 0;
    std::vector<std::string> lines;
};

}  // namespace

TEST_F(PopupColorfulGamutTest, WhatNamesNoOutfitItCanShowWritesNoLineInABuiltGame) {
    auto notANumber = makeParam();
    notANumber->set(PopupColorfulGamut::KeySkinId, std::string("12"));
    struct Case {
        const char* name;
        ParamRef param;
    } cases[] = {
        {"a skin id that is not a number", notANumber},
        {"an outfit the tables lack", PopupColorfulGamut::MakeParam(987654)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        popup->onActivate(c.param);
        EXPECT_TRUE(lines.empty()) << lines.front();
    }
}

// Opened without naming an outfit the range closes at once and builds nothing, as it does for an outfit the tables
// lack: it is a range of one outfit, and the game always names one.
TEST_F(PopupColorfulGamutTest, OpenedWithoutAnOutfitTheRangeBuildsNothing) {
    for (ParamRef param : {ParamRef(), PopupColorfulGamut::MakeParam(987654)}) {
        popup->_skinNameText->setText("as it was");
        popup->onActivate(param);
        EXPECT_EQ(popup->_skinNameText->text(), "as it was") << (param ? "an outfit the tables lack" : "no parameters");
    }
}

// The stone bag lists the stones held, by item, and keeps three entries ready from its opening whatever it lists.
TEST_F(PopupColorfulGamutTest, TheStoneBagKeepsThreeEntriesReadyAndListsOnlyTheStonesHeld) {
    engine::ComponentRegistry::add<ObjSoul>();  // the entries' reward icons hold one
    auto* bag = engine::Layouts::open<PopupColorfulInventory>("captain/Popup-ColorfulInventory", host.get());
    ASSERT_NE(bag, nullptr);
    bag->onCreate();
    auto entries = [&] {
        std::pair<int, int> made{0, 0};  // entries made, entries shown
        for (auto& child : bag->_scroll->content()->gameObject().children())
            if (child->getComponent<SlotColorfulSkinBag>()) {
                ++made.first;
                made.second += child->activeSelf() ? 1 : 0;
            }
        return made;
    };
    CaptainDataSet::reset();
    CaptainSkinColorDataSet::SetPlayerCaptainSkinColorStone(
        engine::Json::parse(R"([{"colorstone_item_id":5,"count":2},{"colorstone_item_id":9,"count":4},)"
                            R"({"colorstone_item_id":3,"count":0}])"));
    bag->onActivate(nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        ++engine::Time::frameCount;  // the entries kept ready are made in the frames after the opening
        SlotBacklog::makeSome();
    }
    EXPECT_EQ(entries(), std::make_pair(PopupColorfulInventory::PooledEntries, 1))
        << "item 5 alone: no item 9, none of a count of 0";
    EXPECT_FALSE(bag->_emptyText->activeSelf());
    CaptainDataSet::reset();
}

/// Runs a few frames, for the entries a list keeps ready, and counts the entries of its content made and shown.
template <class Slot>
std::pair<int, int> entriesAfterAFewFrames(engine::RecyclingList& list) {
    for (int frame = 0; frame < 3; ++frame) {
        ++engine::Time::frameCount;
        SlotBacklog::makeSome();
    }
    int made = 0, shown = 0;
    for (auto& child : list.content()->gameObject().children())
        if (child->getComponent<Slot>()) {
            ++made;
            shown += child->activeSelf() ? 1 : 0;
        }
    return {made, shown};
}

// The album keeps two skin blocks ready from its opening, before it lists any; its bonus line has words of its own
// where the texts lack it.
TEST_F(PopupColorfulGamutTest, TheAlbumKeepsTwoBlocksReadyFromItsOpening) {
    auto* album = engine::Layouts::open<PopupColorfulIllustration>("captain/Popup-ColorfulIllustration", host.get());
    ASSERT_NE(album, nullptr);
    album->onCreate();
    auto [made, shown] = entriesAfterAFewFrames<SlotColorfulClothing>(*album->_scroll);
    EXPECT_EQ(made, PopupColorfulIllustration::PooledEntries);
    EXPECT_EQ(shown, 0) << "kept ready, hidden until a skin is listed";
    foundation::Locale::localeDataSet("COMMON.PERCENT||{0}%");
    album->onActivate(nullptr);
    EXPECT_EQ(album->Text_Degree->text(), "焕金皮肤总加成：0%");
    foundation::Locale::clear();
}

// The album filters by the relationship page's own three choices, its toggles keyed by their names in the layout:
// confirm takes the earliest toggle that is on, and the close button hands nothing back.
TEST_F(PopupColorfulGamutTest, TheAlbumFilterAnswersWithTheRelationshipPagesFilterChoices) {
    static_assert(std::is_same_v<ColorfulFilterOption::FilterType, PageRelationship::FilterType>);
    auto* album = engine::Layouts::open<PopupColorfulIllustration>("captain/Popup-ColorfulIllustration", host.get());
    ASSERT_NE(album, nullptr);
    album->onCreate();
    auto& filter = *album->_filterOption;
    using Type = PageRelationship::FilterType;
    ASSERT_NE(filter._toggleDic.find(Type::All), nullptr);
    ASSERT_NE(filter._toggleDic.find(Type::NotMax), nullptr);
    std::vector<Type> answers;
    filter.SetConfirmHandler([&](Type t) { answers.push_back(t); });
    filter.PrepareAndShow(Type::NotMax);
    EXPECT_FALSE(filter._toggleDic.find(Type::All)->isOn());
    EXPECT_TRUE(filter._toggleDic.find(Type::NotMax)->isOn());
    filter.Confirm();
    filter.PrepareAndShow(Type::CanReceive);
    filter.Confirm();
    filter.PrepareAndShow(Type::All);
    filter._closeBtn->onClick();
    EXPECT_EQ(answers, (std::vector<Type>{Type::NotMax, Type::All}));
    EXPECT_FALSE(filter.gameObject().activeSelf());
}

// A skin's block measures itself as its title, its variants and a margin, and says so on one line.
TEST_F(PopupColorfulGamutTest, ASkinBlockLogsItsHeightOnOneLine) {
    auto* block = engine::Layouts::open<SlotColorfulClothing>("captain/Slot-ColorfulClothing", host.get());
    ASSERT_NE(block, nullptr);
    block->OnCreate();
    auto row = engine::makeRef<CaptainSkinColorModel>();
    row->id = 5;
    row->captainskincolor_id = 51;
    auto level = foundation::Log::level();
    foundation::Log::setLevel(foundation::Log::Level::TRACE);
    std::vector<std::string> heights;
    int heard = engine::Log::listen([&heights](engine::LogLevel, std::string_view marked) {
        auto line = foundation::Log::plain(marked);
        if (line.find("[SlotColorfulClothing]") != std::string_view::npos) heights.emplace_back(line);
    });
    block->OnActivate(SlotColorfulClothing::MakeParam("five", {row, row}));
    engine::Log::unlisten(heard);
    foundation::Log::setLevel(level);
    ASSERT_EQ(heights.size(), 1u);
    EXPECT_EQ(heights[0].find('\t'), std::string::npos) << heights[0];
    EXPECT_EQ(heights[0].rfind("[SlotColorfulClothing] AdjustHeight - titleHeight: ", 0), 0u) << heights[0];
    EXPECT_NE(heights[0].find(", itemHeight: "), std::string::npos) << heights[0];
}

// The smelting popup's stone list keeps four entries ready from its opening, and lists the stones held by item.
TEST_F(PopupColorfulGamutTest, TheSmeltingStoneListKeepsFourEntriesReadyAndListsTheStonesHeld) {
    engine::ComponentRegistry::add<ObjSoul>();
    auto* smelt = engine::Layouts::open<PopupColorfulSmelt>("captain/Popup-ColorfulSmelt", host.get());
    ASSERT_NE(smelt, nullptr);
    smelt->onCreate();
    CaptainDataSet::reset();
    CaptainSkinColorDataSet::SetPlayerCaptainSkinColorStone(
        engine::Json::parse(R"([{"colorstone_item_id":2,"count":3},{"colorstone_item_id":5,"count":1}])"));
    smelt->onActivate(PopupColorfulSmelt::MakeParam(0, "", nullptr));
    auto [made, shown] = entriesAfterAFewFrames<SlotColorfulSkinBag>(*smelt->_scroll);
    EXPECT_EQ(made, PopupColorfulSmelt::PooledEntries);
    EXPECT_EQ(shown, 2) << "items 2 and 5";
    CaptainDataSet::reset();
}

// The choice popup keeps three skin rows ready from its making, and the colour range three variant rows from its
// first opening on an outfit it can show, however few they list.
TEST_F(PopupColorfulGamutTest, TheChoiceAndTheRangeKeepThreeRowsReady) {
    auto* choice = engine::Layouts::open<PopupColorfulChoice>("captain/Popup-ColorfulChoice", host.get());
    ASSERT_NE(choice, nullptr);
    choice->onCreate();
    auto [choiceMade, choiceShown] = entriesAfterAFewFrames<SlotColorfulChoiceSkin>(*choice->_scroll);
    EXPECT_EQ(choiceMade, PopupColorfulChoice::PooledEntries);
    EXPECT_EQ(choiceShown, 0) << "kept ready, hidden until a skin is listed";

    // The range's preview asks for its figure, which no package here holds: it stays hidden, as a failed load leaves
    // it.
    auto facade = engine::GameObject::create("ResourceManager");
    facade->addComponent<ResourceManager>();
    CaptainDataSet::reset();
    CaptainDataSet::initModel(engine::Json::parse(R"({"captain_model_set":{
        "captain_skin_model":[{"id":4,"skin_name":"default"}],
        "captain_skin_color_model":[{"id":4,"captainskincolor_id":41,"color_id":1,"order":1}]}})"));
    popup->onActivate(PopupColorfulGamut::MakeParam(987654));
    EXPECT_EQ(entriesAfterAFewFrames<SlotColorfulGamut>(*popup->_scroll).first, 0)
        << "an opening that closes at once keeps nothing ready";
    popup->onActivate(PopupColorfulGamut::MakeParam(4));
    EXPECT_EQ(entriesAfterAFewFrames<SlotColorfulGamut>(*popup->_scroll),
              std::make_pair(PopupColorfulGamut::PooledEntries, 1));
    popup->onActivate(PopupColorfulGamut::MakeParam(4));
    EXPECT_EQ(entriesAfterAFewFrames<SlotColorfulGamut>(*popup->_scroll).first, PopupColorfulGamut::PooledEntries)
        << "a second opening makes no more";
    CaptainDataSet::reset();
}

// A skin row of the choice puts its button in the enabled look, so the button carries that setting; without it each
// row warns and keeps no look.
TEST_F(PopupColorfulGamutTest, AChoiceRowSetsItsButtonsEnabledLook) {
    auto* slot = engine::Layouts::open<SlotColorfulChoiceSkin>("captain/Slot-ColorfulChoiceSkin", host.get());
    ASSERT_NE(slot, nullptr);
    slot->OnCreate();
    std::vector<std::string> warned;
    int heard = engine::Log::listen([&warned](engine::LogLevel, std::string_view marked) {
        auto line = foundation::Log::plain(marked);
        if (line.find("[UIButtonUtil]") != std::string_view::npos) warned.emplace_back(line);
    });
    slot->OnActivate(SlotColorfulChoiceSkin::MakeParam(nullptr, nullptr, true, nullptr));
    engine::Log::unlisten(heard);
    EXPECT_TRUE(*slot->_thisBtn->isActiveEnableSetting);
    EXPECT_TRUE(warned.empty()) << warned.front();
    EXPECT_FALSE(slot->_tBg_1->activeSelf()) << "an owned skin is not dimmed";
}

}  // namespace popup_colorful_gamut_test

// The guild's rows that find their views by path: a guild level's attendance reward and a received join request,
// built from their layouts, and the answers the request row sends; and the rows no screen lists yet.
#include <gtest/gtest.h>

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "features/social/ScriptedGuildServer.h"
#include "features/social/guild/GuildInstall.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/logic/GuildLogic.h"
#include "features/social/guild/screens/GuildEmblemScreens.h"
#include "features/social/guild/screens/GuildEntryScreens.h"
#include "features/social/guild/screens/GuildPanels.h"
#include "features/social/guild/screens/GuildResearchScreens.h"
#include "features/social/guild/screens/PageGuildMain.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "foundation/core/Bean.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/UIManager.h"

namespace guild_rows_test {

using namespace features;
using engine::Json;

namespace {

/// Runs the screen manager's routines for a page that is opened here.
class GuildRowsRunner : public engine::Component {
    COMPONENT(GuildRowsRunner)
};

class GuildRowsTest : public testing_support::ScriptedGuildServerTest {
protected:
    void SetUp() override {
        ScriptedGuildServerTest::SetUp();
        installKit();
        installGuild();
        GuildLogic::reset();
        GuildDataSet::clear();
        foundation::Locale::clear();
        foundation::Locale::localeDataSet("GUILD.REWARD_TITLE||Level {0} benefits");
        ui = engine::GameObject::create("UI");
        ui->addComponent<engine::RectTransform>().stretch();
        ui->addComponent<engine::Canvas>();
    }
    void TearDown() override {
        ui.reset();
        GuildLogic::reset();
        GuildDataSet::clear();
        foundation::Locale::clear();
        ScriptedGuildServerTest::TearDown();
    }
    std::string text(engine::GameObject& row, const char* path) {
        auto* obj = row.find(path);
        auto* label = obj ? obj->getComponent<engine::Label>() : nullptr;
        return label ? label->text() : "<missing " + std::string(path) + ">";
    }
    void tap(engine::GameObject& row, const char* path) {
        auto* obj = row.find(path);
        ASSERT_TRUE(obj && obj->getComponent<engine::Button>()) << path;
        obj->getComponent<engine::Button>()->onClick();
    }
    std::shared_ptr<engine::GameObject> ui;
};

TEST_F(GuildRowsTest, ALevelRowShowsItsLevelTheLabelItsDefaultAndTheBonusAsItStands) {
    auto* slot = engine::Layouts::open<GuildRewardSlot>("Guild/Slot-GuildReward", ui.get());
    ASSERT_TRUE(slot);
    slot->OnCreate();
    auto row = foundation::Bean::makeBean<GuildLevelModel>(
        Json::parse(R"({"level":12,"next_exp":5000,"guildlevel_bonus":"+35 <b>magicite</b>"})"));
    slot->build(*row);
    auto& obj = slot->gameObject();
    EXPECT_EQ(text(obj, GuildRewardSlot::TITLE_PATH), "Level 12 benefits");
    EXPECT_EQ(text(obj, GuildRewardSlot::LABEL_PATH), "출석 보상 : ") << "the label's own default without a text";
    EXPECT_EQ(text(obj, GuildRewardSlot::VALUE_PATH), "+35 <b>magicite</b>");
}

// The guild's list rows that no screen lists yet can still be named by a layout, as list slots.
TEST_F(GuildRowsTest, TheBoardAndLevelRewardRowsAreListSlotsALayoutCanName) {
    for (const char* name : {"GuildBoardSlot", "GuildRewardSlot"}) {
        auto made = engine::ComponentRegistry::create(name);
        EXPECT_TRUE(std::dynamic_pointer_cast<CustomSlotInterface>(made)) << name;
    }
}

TEST_F(GuildRowsTest, AResearchRowGroupsTheDigitsOfItsLevelInItsTitle) {
    foundation::Locale::localeDataSet("GUILD.RESEARCH_NAME_TITLE||{0} Lv.{1}");
    GuildDataSet::initModel(Json::parse(R"({"guild_model_set":{
      "research_model":[{"id":5,"feature_type":"NONE","stat_type":"Penetration","max_level":2000,"unlock_level":1}],
      "research_level_model":[{"id":5,"level":1200,"contribution":10,"value":"0E0"}]}})"));
    GuildDataSet::setGuildResearchList(Json::parse(R"({"guild_research":[{"research_id":5,"level":1200,"exp":3}]})"));
    auto* slot = engine::Layouts::open<SlotGuildResearch>("Guild/Slot-GuildResearch", ui.get());
    ASSERT_TRUE(slot);
    slot->OnCreate();
    slot->OnActivate(*SlotGuildResearch::MakeParam(5));
    auto title = slot->_nameText->text();
    EXPECT_NE(title.find("Lv.1,200"), std::string::npos) << title;
}

// The contribution popup stacks the share the chosen amount would reach behind the share already invested: the
// front bar's track lets the back one through, so a full next-level bar shows beyond the invested part.
TEST_F(GuildRowsTest, TheInvestPopupShowsTheChosenShareBehindTheInvestedOne) {
    GuildDataSet::initModel(Json::parse(R"({"guild_model_set":{
      "research_model":[{"id":5,"feature_type":"NONE","stat_type":"Penetration","max_level":20,"unlock_level":1}],
      "research_level_model":[{"id":5,"level":2,"contribution":150,"value":"2E-2"}]}})"));
    GuildDataSet::setGuildResearchList(Json::parse(R"({"guild_research":[{"research_id":5,"level":2,"exp":40}]})"));
    GuildDataSet::setPlayerGuild(Json::parse(R"({"player_guild":{"guild_id":1,"contribution":800}})"));
    auto* popup = engine::Layouts::open<PopupGuildResearchMultiPay>("Guild/Popup-Guild_Study_MultiPay", ui.get());
    ASSERT_TRUE(popup);
    popup->onCreate();
    popup->onActivate(PopupGuildResearchMultiPay::makeParam(GuildDataSet::getResearchModel(5)));
    auto& next = *popup->_nextExpSlider;
    auto& invested = *popup->_currentExpSlider;
    EXPECT_FLOAT_EQ(next.fraction(), 1.0f) << "110 of the 110 still needed completes the level";
    EXPECT_NEAR(invested.fraction(), 40.0f / 150.0f, 1e-6);
    ASSERT_EQ(next.gameObject().parent(), invested.gameObject().parent());
    EXPECT_LT(next.gameObject().siblingIndex(), invested.gameObject().siblingIndex()) << "the chosen share is behind";
    auto* track = invested.gameObject().getComponent<engine::Image>();
    ASSERT_TRUE(track);
    EXPECT_EQ(track->color.a, 0.0f) << "the invested bar's track hides the chosen share behind it";
}

// A portrait whose skeleton never comes: the member row and the lobby state preview leave it hidden once the load
// ends (the loader shows only what it loaded), while the compact card shows it at the end of every load.
TEST_F(GuildRowsTest, APortraitThatFailsToLoadStaysHiddenOnTheRowAndThePreviewButShowsOnTheCard) {
    auto member = foundation::Bean::makeBean<PlayerGuild>(Json::parse(
        R"({"player_id":12,"guild_id":5,"player_name":"Mira","player_level":47,"position":2,
            "captain_view":{"set_skin":987654}})"));
    auto* row = engine::Layouts::open<SlotGuildMemberList>("Guild/Slot-GuildMemberList", ui.get());
    auto* card = engine::Layouts::open<SlotGuildMemberName>("Guild/Slot-GuildMemberName", ui.get());
    ASSERT_TRUE(row && card);
    expectErrors();  // the loader says that the skeleton is missing
    row->OnCreate();
    card->OnCreate();
    row->OnActivate(*SlotGuildMemberList::MakeParam(member, GuildSortType::Login, false));
    card->OnActivate(*SlotGuildMemberName::MakeParam(member));
    settle();
    EXPECT_FALSE(row->_loadingObj->activeSelf());
    EXPECT_FALSE(row->_captainSD->gameObject().activeSelf()) << "the row shows no portrait that did not load";
    EXPECT_FALSE(card->_loadingObj->activeSelf());
    EXPECT_TRUE(card->_captainSD->gameObject().activeSelf()) << "the card shows its portrait once loading ends";

    // The lobby state preview of the player's own captain is shown by the loader alone.
    PlayerDataSet::setPlayerCaptain(Json::parse(R"({"id":1,"set_skin":987654})"));
    auto* states = engine::Layouts::open<PopupGuildMemberLobbyState>("Guild/Popup-GuildMemberLobbyState", ui.get());
    ASSERT_TRUE(states);
    states->onCreate();
    states->onActivate(nullptr);
    settle();
    EXPECT_FALSE(states->_captainSD->gameObject().activeSelf()) << "no preview shows for a look that did not load";
}

TEST_F(GuildRowsTest, ARequestRowShowsTheApplicantAndItsAnswersNameTheRequest) {
    auto* slot = engine::Layouts::open<GuildRequestListSlot>("Guild/Slot-GuildRequestList", ui.get());
    ASSERT_TRUE(slot);
    slot->OnCreate();
    int64_t sentAt = kNow - 3 * 3600;
    auto request = foundation::Bean::makeBean<GuildRequestMsg>(
        Json::parse(R"({"id":31,"guild_id":5,"player_id":12,"player_name":"Mira","player_level":47,"send_at":)" +
                    std::to_string(sentAt) + "}"));
    slot->build(request);
    auto& obj = slot->gameObject();
    EXPECT_EQ(text(obj, GuildRequestListSlot::NAME_PATH), "Mira");
    EXPECT_EQ(text(obj, GuildRequestListSlot::LEVEL_PATH), "Lv.47") << "a plain number, no grouping";
    EXPECT_EQ(text(obj, GuildRequestListSlot::TIME_PATH), foundation::TimeControl::getGuildReqTimeToStr(sentAt));

    tap(obj, GuildRequestListSlot::ACCEPT_PATH);
    settle();
    tap(obj, GuildRequestListSlot::REJECT_PATH);
    settle();
    ASSERT_EQ(sent, (std::vector<std::string>{"guild/accept", "guild/reject"}));
    EXPECT_NE(forms[0].find("request_id=31"), std::string::npos) << forms[0];
    EXPECT_NE(forms[1].find("request_id=31"), std::string::npos) << forms[1];

    // A row shown again for another request answers for that one.
    slot->build(foundation::Bean::makeBean<GuildRequestMsg>(Json::parse(R"({"id":44,"player_name":"Oren"})")));
    tap(obj, GuildRequestListSlot::REJECT_PATH);
    settle();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_NE(forms[2].find("request_id=44"), std::string::npos) << forms[2];
    EXPECT_EQ(text(obj, GuildRequestListSlot::NAME_PATH), "Oren");
}

// The creation page's way back from the emblem step keeps what was typed and sets the join setting to instant again;
// the emblem chooser, activated once the name passed, stays so until the page closes.
TEST_F(GuildRowsTest, GoingBackFromTheEmblemStepKeepsTheTextsAndResetsTheJoinSetting) {
    auto* page = engine::Layouts::open<PageGuildCreate>("Guild/Page-Guild_Create", ui.get());
    ASSERT_TRUE(page);
    // The emblem's frames are drawn from stand-in pictures.
    engine::Sprites::setResolver(testing_support::anySprite);
    UIManager::init(ui->addComponent<GuildRowsRunner>());
    page->onCreate();
    page->onActivate(nullptr);
    auto& info = *page->_slotGuildInfo;
    info._guildNameInput->setText("Lanterns");
    info._guildDescInput->setText("We keep the lamps lit");
    info._applyTypeToggle->setOn(true);
    ASSERT_EQ(info.Accept, Guild::GuildAccept::Apply);
    replies["guild/check_valid"] = {200, "{}"};
    page->_nextBtn->onClick();
    settle();
    ASSERT_EQ(count("guild/check_valid"), 1);
    EXPECT_EQ(fields["is_accept"], "Apply");
    ASSERT_TRUE(page->_emblmeObj->activeSelf());

    page->_prevBtn->onClick();
    settle();
    EXPECT_EQ(info.GetNameInputValue(), "Lanterns");
    EXPECT_EQ(info.GetDescInputValue(), "We keep the lamps lit");
    EXPECT_EQ(info.Accept, Guild::GuildAccept::Instant);
    EXPECT_TRUE(info._instantTypeToggle->isOn());
    EXPECT_TRUE(page->_infoObj->activeSelf());
    EXPECT_TRUE(page->_nextBtn->gameObject().activeSelf());
    EXPECT_FALSE(page->_emblmeObj->activeSelf());
    EXPECT_FALSE(page->_createBtn->gameObject().activeSelf());
    foundation::MM::pub(foundation::MMKey::GuildClickEmblemSlot, foundation::MM::Args{2, 1});
    EXPECT_EQ(page->_slotGuildEmblem->currentFrameId, 2) << "the chooser follows its entries until the page closes";
    page->onDeactivate();
    foundation::MM::pub(foundation::MMKey::GuildClickEmblemSlot, foundation::MM::Args{3, 0});
    EXPECT_EQ(page->_slotGuildEmblem->currentFrameId, 2);
    settle();
    UIManager::reset();
    engine::Sprites::setResolver(nullptr);
}

// The manage popup heads itself with the managed member's row as a picture: the row is not a list row there, so
// neither a tap on it nor its own buttons open or send anything.
TEST_F(GuildRowsTest, TheManagedMembersRowAtTheHeadOfTheManagePopupTakesNoTap) {
    auto member = foundation::Bean::makeBean<PlayerGuild>(
        Json::parse(R"({"player_id":12,"guild_id":5,"player_name":"Mira","player_level":47,"position":2})"));
    auto* popup = engine::Layouts::open<PopupGuildMemberManage>("Guild/Popup-Guild_MemberManage", ui.get());
    ASSERT_TRUE(popup);
    expectErrors();  // the portrait's loader says that the skeleton is missing
    popup->onCreate();
    EXPECT_FALSE(popup->_slotGuildMemberList->_manageBtn->gameObject().activeSelf())
        << "nothing to manage from the head row, even before it shows a member";
    popup->onActivate(PopupGuildMemberManage::MakeParam(member, GuildSortType::Login));
    settle();
    auto& row = *popup->_slotGuildMemberList;
    EXPECT_EQ(row.memberNameText->text(), "Mira");
    EXPECT_FALSE(row._thisButton->gameObject().activeInHierarchy()) << "no whole-row button that does nothing";
    EXPECT_FALSE(row._manageBtn->gameObject().activeInHierarchy());
    row._thisButton->onClick();
    settle();
    EXPECT_EQ(count("player/player_info"), 0) << "the row asks for no profile";
    popup->onDeactivate();
}

// The lobby panel's guild boss summary: every ranking but none (0) shows its place with the boss's grade and purify
// count; none shows the boss as it starts.
TEST_F(GuildRowsTest, TheLobbyPanelShowsTheBossSummaryForEveryRankingButNone) {
    foundation::Locale::localeDataSet("GUILDBOSS.RANKING_UNIT||#{0}");
    foundation::Locale::localeDataSet("RANKING.GUILD_BOSS_GRADE_TEXT||grade {0}");
    foundation::Locale::localeDataSet("RANKING.GUILD_BOSS_PURIFY_TEXT||purified {0}");
    auto* panel = engine::Layouts::open<PanelGuildLobby>("Guild/Panel-GuildLobby", ui.get());
    ASSERT_TRUE(panel);
    GuildBossDataSet::SetGuildBossMonster(Json::parse(R"({"grade":3,"purify_count":1250})"));
    struct Case {
        const char* ranking;
        const char *rank, *grade, *purify;
    } cases[] = {
        {"12", "#12", "grade 3", "purified 1,250"}, {"1500", "#1,500", "grade 3", "purified 1,250"},
        {"-1", "#-1", "grade 3", "purified 1,250"}, {"0", "#-", "grade 1", "purified 0"},
        {"none", "#-", "grade 1", "purified 0"},
    };
    for (const auto& c : cases) {
        GuildBossDataSet::SetMyGuildRanking(
            std::string(c.ranking) == "none" ? Json() : Json::parse('"' + std::string(c.ranking) + '"'));
        panel->Build();
        EXPECT_EQ(panel->_guildBossRankText->text(), c.rank) << c.ranking;
        EXPECT_EQ(panel->_guildBossGradeText->text(), c.grade) << c.ranking;
        EXPECT_EQ(panel->_guildBossPurifyText->text(), c.purify) << c.ranking;
    }
    GuildBossDataSet::clear();
}

}  // namespace

}  // namespace guild_rows_test

// The captain's page through its changes: a level leaves the figure's idle running; a preset switch keeps the
// equipment tab on the part it shows and the awakening tab's picked heroes; the equipment tab opens on the weapons
// at the end of its first frame; the promotion's price and the awaken battles' button read the same whatever the
// player holds (a tap tells what is missing); and the awakening's result stands the captain still, shows its
// awakening effect and lights its marks one after another. The awakening tab writes its gains as every gain is written.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/animation/AnimationState.h"
#include "engine/layout/RectTransform.h"
#include "engine/text/Label.h"
#include "engine/widgets/Toggle.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/logic/CaptainLogic.h"
#include "features/captain/screens/CaptainBattlePages.h"
#include "features/captain/screens/CaptainPopups.h"
#include "features/captain/screens/CaptainScreenUtil.h"
#include "features/captain/screens/PageCaptainInfo.h"
#include "features/captain/screens/user_info/PopupUserInfo.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "features/heroes/screens/ObjSpecialAbility.h"
#include "features/heroes/screens/PopupHeroInfoStatus.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/social/friends/data/FriendDataSet.h"
#include "foundation/core/CSave.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TitleSignIn.h"

namespace captain_tabs_journey {

using namespace features;
using namespace testing_support;
using foundation::MM;
using foundation::MMKey;

namespace {

/// Signs in through the title and waits for the stage, its opening popups closed.
bool signInToTheStage(Driver& driver, std::string* why) {
    if (!signInThroughTitle(driver, why)) return false;
    if (!driver.until("StageMain").ok) {
        *why = "the stage did not come";
        return false;
    }
    closePopups(driver, 4);
    return true;
}

PageCaptainInfo* openCaptainPage(Driver& driver) {
    if (!tapPast(driver, "_tarrantBtn").ok || !driver.until("HeroList").ok) return nullptr;
    driver.wait(1);
    if (!driver.tap("UI-HeroList/_thisBtn", 0).ok || !driver.until("CaptainInfo").ok) return nullptr;
    skipIntro(driver);
    driver.wait(0.5);
    return UIManager::get<PageCaptainInfo>(UI::Type::CaptainInfo);
}

float idleTime(engine::SkeletonGraphic& figure) {
    auto* track = figure.valid() ? figure.state().current(0) : nullptr;
    return track ? track->trackTime : -1;
}

}  // namespace

TEST(CaptainTabsJourney, ChangesKeepTheFigureTheChosenPartAndThePickedHeroes) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToTheStage(driver, &why)) << why;
    auto* page = openCaptainPage(driver);
    ASSERT_NE(page, nullptr);
    auto c = PlayerDataSet::GetPlayerCaptain();
    ASSERT_TRUE(c);

    // A level (here the page's own answer to one) does not load the figure again: its idle goes on.
    driver.wait(1);
    float before = idleTime(*page->_captainSD);
    ASSERT_GT(before, 0.5f);
    page->AfterChangeCaptain();
    driver.frames(2);
    EXPECT_GT(idleTime(*page->_captainSD), before) << "the figure was loaded again";
    before = idleTime(*page->_captainSD);
    page->AfterAwaken();
    driver.frames(2);
    EXPECT_GT(idleTime(*page->_captainSD), before) << "the figure was loaded again";

    // The equipment tab lists the weapons from the end of its first frame; a preset switch keeps the part shown.
    ASSERT_TRUE(driver.tap("_equipToggle").ok);
    driver.wait(0.3);
    auto& equip = *page->_panelEquip;
    EXPECT_TRUE(equip._toggleWeapon->isOn());
    ASSERT_TRUE(driver.tap("_toggleArmor").ok);
    driver.wait(0.3);
    ASSERT_EQ(equip.currentPart(), foundation::EquipPart::Armor);
    MM::pub(MMKey::CaptainInfoPresetChange, {std::any(page->presetId())});
    driver.frames(1);
    EXPECT_EQ(equip.currentPart(), foundation::EquipPart::Armor) << "the switch went back to the weapons";
    EXPECT_TRUE(equip._toggleArmor->isOn());
    page->_levelUpToggle->setOn(true);
    page->_equipToggle->setOn(true);
    EXPECT_FALSE(equip._toggleWeapon->isOn()) << "the weapons are chosen at the end of the frame";
    driver.frames(1);
    EXPECT_TRUE(equip._toggleWeapon->isOn());

    // The awakening tab keeps the heroes picked through a preset switch.
    ASSERT_TRUE(driver.tap("_awakenToggle").ok);
    driver.wait(0.3);
    auto& awaken = *page->_panelAwaken;
    shot(driver, "captain-awaken-tab");
    EXPECT_TRUE(awaken._carryingEffectObj->gameObject().activeInHierarchy()) << "the awakening effect has its icon";
    // Its gains read as the promotion's and a hero's: the figure, then the gain in the dark gold of gains.
    EXPECT_NE(awaken._atkSlot->_valueText->text().find(" <color=#AF6B00>(+"), std::string::npos)
        << awaken._atkSlot->_valueText->text();
    auto heroes = awaken._slotAwakenSelect1.heroSoulList();
    ASSERT_GE(heroes.size(), 2u);
    awaken._slotAwakenSelect1.SelectHero(heroes[0]->id);
    awaken._slotAwakenSelect2.SelectHero(heroes[1]->id);
    MM::pub(MMKey::CaptainInfoPresetChange, {std::any(page->presetId())});
    driver.frames(1);
    EXPECT_EQ(awaken._slotAwakenSelect1.HeroId, heroes[0]->id);
    EXPECT_EQ(awaken._slotAwakenSelect2.HeroId, heroes[1]->id);

    // Below the top grade the awaken battles' button looks as ever; its tap tells the grade is missing.
    int grade = c->grade;
    c->grade = 4;
    awaken.Build();
    EXPECT_TRUE(awaken._awakenBattleBtn->usableLook());
    ASSERT_TRUE(driver.tap("_awakenBattleBtn").ok);
    driver.frames(2);
    auto shown = driver.screens();
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "CaptainAwakenBattle"), shown.end())
        << "no lobby below the top grade";

    // The promotion's price reads the same short of it: the tap is what checks.
    auto res = PlayerDataSet::playerResource();
    int souls = res->pure_soul;
    c->grade = 3;
    res->pure_soul = 1;
    page->_panelPromote->Build();
    auto colour = page->_panelPromote->_promoteCostText->color;
    res->pure_soul = 1000000;
    page->_panelPromote->Build();
    EXPECT_EQ(page->_panelPromote->_promoteCostText->color, colour) << "the price changed its colour";
    res->pure_soul = souls;
    c->grade = grade;
    page->_panelPromote->Build();
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The header draws the grade on the grid of marks and the preset's element on its own look (chaos and no element
// share the last), its text naming the element alone; a level reset lists what it gave back, even when nothing.
TEST(CaptainTabsJourney, TheHeaderShowsTheGradeGridAndTheElementLookAndAResetAlwaysLists) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToTheStage(driver, &why)) << why;
    auto* page = openCaptainPage(driver);
    ASSERT_NE(page, nullptr);
    auto c = PlayerDataSet::GetPlayerCaptain();
    ASSERT_TRUE(c);
    EXPECT_EQ(page->_gradeGrid->grade, c->grade);
    EXPECT_EQ(page->_gradeGrid->awaken, c->awake);
    shot(driver, "captain-page-header");

    auto preset = page->CaptainCombatData()->playerPreset;
    auto kept = preset->attribute;
    using foundation::Attribute;
    const std::pair<Attribute, int> looks[] = {{Attribute::Fire, 0}, {Attribute::Water, 1}, {Attribute::Earth, 2},
                                               {Attribute::Wind, 3}, {Attribute::Chaos, 4}, {Attribute::Normal, 4}};
    for (auto [attribute, look] : looks) {
        preset->attribute = attribute;
        page->BuildPreset();
        EXPECT_EQ(page->_presetAttributeType->currentId, look) << engine::enumName(attribute);
        // The element's name is the header's, which the captain's builder writes.
        page->BuildCaptainInfo();
        EXPECT_EQ(page->_attributeText->plainText(), foundation::CommonEnumUtil::getAttributeName(attribute));
    }
    preset->attribute = kept;
    page->BuildPreset();
    page->BuildCaptainInfo();

    // The job dot is the stored notice and the trait dot the preset's unspent stars, whatever the awakening: they sit
    // on buttons that show only once awakened.
    int awake = c->awake, stars = c->pure_star;
    bool notice = foundation::CSave::GetBool(CaptainDataSet::CAPTAIN_ATTRIBUTE_NOTICE, false);
    c->awake = 0;
    c->pure_star = preset->GetTotalTraitPureStar() + 1;
    foundation::CSave::SetBool(CaptainDataSet::CAPTAIN_ATTRIBUTE_NOTICE, true);
    page->BuildRedDot();
    EXPECT_TRUE(page->_jobRedDot->activeSelf());
    EXPECT_TRUE(page->_traitRedDot->activeSelf());
    c->pure_star = preset->GetTotalTraitPureStar();
    foundation::CSave::SetBool(CaptainDataSet::CAPTAIN_ATTRIBUTE_NOTICE, false);
    page->BuildRedDot();
    EXPECT_FALSE(page->_jobRedDot->activeSelf());
    EXPECT_FALSE(page->_traitRedDot->activeSelf());
    c->awake = awake;
    c->pure_star = stars;
    foundation::CSave::SetBool(CaptainDataSet::CAPTAIN_ATTRIBUTE_NOTICE, notice);
    page->BuildRedDot();

    for (bool none : {false, true}) {
        page->_panelLevelup->AfterResetLevel(none ? CaptainLogic::Lines{} : CaptainLogic::Lines{RewardLines{}});
        ASSERT_TRUE(driver.until("RewardList").ok) << (none ? "no lines" : "an empty list");
        UIManager::hide(UI::Type::RewardList);
        driver.frames(2);
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A piece's element is its element's icon; a preset row shows its element by the same looks as the page's header;
// the name popup counts the cash on the cash counter, which the tutorial's free name leaves out.
TEST(CaptainTabsJourney, ThePiecesAndPresetRowsShowTheElementAndTheNamePopupCountsTheCash) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToTheStage(driver, &why)) << why;
    auto* page = openCaptainPage(driver);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(driver.tap("_equipToggle").ok);
    driver.wait(0.3);
    auto rows = CaptainDataSet::GetEquipmentModelList(foundation::EquipPart::Weapon);
    ASSERT_FALSE(rows.empty());
    {
        auto& icon = *page->_panelEquip->_slotEquipList[0]._slotBase->_attributeIcon;
        ASSERT_TRUE(icon.sprite());
        EXPECT_EQ(icon.sprite()->name, foundation::CommonEnumUtil::getAttributeSprite(rows[0]->attribute).name);
    }
    shot(driver, "captain-equip-tab");

    UIManager::show(UI::Type::CaptainInfoPreset, PopupCaptainInfoPreset::MakeParam(page->presetId()));
    ASSERT_TRUE(driver.until("CaptainInfoPreset").ok);
    driver.wait(0.3);
    shot(driver, "captain-preset-popup");
    auto* presets = UIManager::get<PopupCaptainInfoPreset>(UI::Type::CaptainInfoPreset);
    ASSERT_NE(presets, nullptr);
    auto preset = CaptainDataSet::GetPlayerPreset(1);
    ASSERT_TRUE(preset);
    auto kept = preset->attribute;
    using foundation::Attribute;
    const std::pair<Attribute, int> looks[] = {
        {Attribute::Fire, 0}, {Attribute::Wind, 3}, {Attribute::Chaos, 4}, {Attribute::Normal, 4}};
    for (auto [attribute, look] : looks) {
        preset->attribute = attribute;
        presets->_slotList[0].OnActivate(*SlotCaptainInfoPreset::MakeParam(1, true));
        EXPECT_EQ(presets->_slotList[0]._attributeType->currentId, look) << engine::enumName(attribute);
    }
    preset->attribute = kept;
    UIManager::hide(UI::Type::CaptainInfoPreset);
    driver.frames(2);

    for (bool tutorial : {false, true}) {
        UIManager::show(UI::Type::UserInfoNameChange, PopupUserInfoNameChange::makeParam(tutorial));
        ASSERT_TRUE(driver.until("UserInfoNameChange").ok);
        driver.wait(0.3);
        auto* names = UIManager::get<PopupUserInfoNameChange>(UI::Type::UserInfoNameChange);
        ASSERT_NE(names, nullptr);
        EXPECT_EQ(names->_cashEnum->gameObject().activeInHierarchy(), !tutorial);
        if (!tutorial) {
            EXPECT_TRUE(names->_cashEnum->_enumIcon->sprite()) << "the counter shows the cash's icon";
            EXPECT_FALSE(names->_cashEnum->_enumValueText->plainText().empty());
            shot(driver, "captain-name-change");
            // A tap beside the panel closes it, as its close button does.
            ASSERT_TRUE(driver.tap("Popup-UserInfo_NameChange/_dimBtn").ok);
            driver.wait(0.3);
            EXPECT_FALSE(UIManager::isActive(UI::Type::UserInfoNameChange)) << "a tap beside the panel leaves it open";
        } else {
            // A first name still to be chosen: the tap beside is refused with the words that ask for it.
            ASSERT_TRUE(driver.tap("Popup-UserInfo_NameChange/_dimBtn").ok);
            ASSERT_TRUE(driver.until("CommonPopup").ok);
            driver.wait(0.3);
            EXPECT_TRUE(UIManager::isActive(UI::Type::UserInfoNameChange));
            EXPECT_NE(driver.tree().find(foundation::Locale::get("TUTORIAL.CLOSE_NAME_POPUP")), std::string::npos);
            ASSERT_TRUE(driver.tap("_yesBtn").ok);
            driver.wait(0.3);
            EXPECT_TRUE(UIManager::isActive(UI::Type::UserInfoNameChange)) << "the refusal closed the name popup";
            names->isTutorial = false;
            UIManager::hide(UI::Type::UserInfoNameChange);
        }
        driver.frames(2);
    }
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// A preset bought while another is picked: the rows are drawn again, the page's preset keeps its look and the pick
// stays, with its toggle on.
TEST(CaptainTabsJourney, APurchaseKeepsThePickAndTheCurrentRowItsLook) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToTheStage(driver, &why)) << why;
    auto* page = openCaptainPage(driver);
    ASSERT_NE(page, nullptr);
    int current = page->presetId(), other = current == 1 ? 2 : 1;
    if (!CaptainDataSet::GetPlayerPreset(other))
        CaptainDataSet::SetPlayerPreset(engine::Json::parse("{\"preset_id\": " + std::to_string(other) + "}"));
    UIManager::show(UI::Type::CaptainInfoPreset, PopupCaptainInfoPreset::MakeParam(current));
    ASSERT_TRUE(driver.until("CaptainInfoPreset").ok);
    driver.wait(0.3);
    auto* presets = UIManager::get<PopupCaptainInfoPreset>(UI::Type::CaptainInfoPreset);
    ASSERT_NE(presets, nullptr);
    ASSERT_GE(presets->_slotList.size(), 2u);
    auto& shown = presets->_slotList[static_cast<size_t>(current - 1)];
    auto& picked = presets->_slotList[static_cast<size_t>(other - 1)];
    picked._selectToggle->setOn(true);
    ASSERT_EQ(presets->selectPresetId(), other);
    MM::pub(MMKey::CaptainInfoPresetBuy);
    driver.frames(2);
    EXPECT_EQ(presets->selectPresetId(), other) << "the purchase took the pick back";
    EXPECT_TRUE(picked._selectToggle->isOn());
    EXPECT_FALSE(shown._selectToggle->isOn());
    EXPECT_EQ(shown._activeType->currentId, 1) << "the page's preset lost its look";
    EXPECT_EQ(picked._activeType->currentId, 0) << "the pick took the page's preset's look";
    UIManager::hide(UI::Type::CaptainInfoPreset);
    driver.frames(2);
}

TEST(CaptainTabsJourney, TheAwakeningResultStandsTheCaptainStillAndLightsItsMarks) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToTheStage(driver, &why)) << why;
    auto c = PlayerDataSet::GetPlayerCaptain();
    ASSERT_TRUE(c);
    int awake = c->awake;
    c->awake = 2;
    UIManager::show(UI::Type::CaptainInfoAwakenResult, PopupCaptainInfoAwakenResult::MakeParam(1));
    ASSERT_TRUE(driver.until("CaptainInfoAwakenResult").ok);
    auto* result = UIManager::get<PopupCaptainInfoAwakenResult>(UI::Type::CaptainInfoAwakenResult);
    ASSERT_NE(result, nullptr);
    driver.wait(0.05);
    EXPECT_LE(result->litMarks(), 1);
    driver.wait(1.5);
    EXPECT_EQ(result->litMarks(), 2) << "the marks before, then the new one";
    ASSERT_TRUE(result->_captainSD->gameObject().activeSelf());
    auto* track = result->_captainSD->valid() ? result->_captainSD->state().current(0) : nullptr;
    EXPECT_TRUE(!track || track->animationName() != "idle_general") << "the figure stands still";
    EXPECT_TRUE(result->_objAwakenEffect->gameObject().activeInHierarchy());
    shot(driver, "captain-awaken-result");
    c->awake = awake;
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The trials' page and the awaken battles' page draw the captain's grade on the grid of marks, and the awaken
// battles' list counts the cells that fit its height by the stage cell's own height.
TEST(CaptainTabsJourney, TheBattlePagesDrawTheGradeGridAndTheStageListCountsItsCells) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToTheStage(driver, &why)) << why;
    auto c = PlayerDataSet::GetPlayerCaptain();
    ASSERT_TRUE(c);
    ASSERT_TRUE(driver.open("CaptainPromoteBattle").ok);
    skipIntro(driver);
    driver.wait(0.5);
    auto* trials = UIManager::get<PageCaptainPromoteBattle>(UI::Type::CaptainPromoteBattle);
    ASSERT_NE(trials, nullptr);
    EXPECT_EQ(trials->_captainGradeGrid->grade, c->grade);
    EXPECT_EQ(trials->_captainGradeGrid->awaken, c->awake);
    shot(driver, "captain-trials-grid");
    UIManager::hide(UI::Type::CaptainPromoteBattle);
    driver.frames(2);

    PageCaptainAwakenBattle::EnterLobby();
    ASSERT_TRUE(driver.until("CaptainAwakenBattle").ok);
    skipIntro(driver);
    driver.wait(0.5);
    auto* page = UIManager::get<PageCaptainAwakenBattle>(UI::Type::CaptainAwakenBattle);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->_captainGradeGrid->grade, c->grade);
    EXPECT_EQ(page->_captainGradeGrid->awaken, c->awake);
    // The stage cell is 88 high in its layout; the list's spacing is not part of a cell.
    float visible = page->_stageScroll->gameObject().getComponent<engine::RectTransform>()->rect().h;
    ASSERT_GT(visible, 88.f);
    EXPECT_EQ(page->FittingCells(), static_cast<int>(visible / 88.f)) << "a list " << visible << " high";
    shot(driver, "captain-awaken-battles-grid");
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The awaken battles' page counts its stars as earned and all, and a start the servers refuse leaves the page as it
// was: its back key still leads to the world map.
TEST(CaptainTabsJourney, TheAwakenBattlesCountTheirStarsAndARefusedStartLeavesBackFree) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToTheStage(driver, &why)) << why;
    ASSERT_NE(openCaptainPage(driver), nullptr);
    ASSERT_TRUE(driver.tap("_awakenToggle").ok);
    driver.wait(0.3);
    ASSERT_TRUE(driver.tap("_awakenBattleBtn").ok);
    ASSERT_TRUE(driver.until("CaptainAwakenBattle").ok);
    skipIntro(driver);
    driver.wait(0.5);
    shot(driver, "captain-awaken-battles-stars");
    int earned = 0;
    for (auto& row : CaptainDataSet::GetAwakenBattleStageModelList())
        if (auto record = CaptainDataSet::GetPlayerAwakenBattleStage(row->stage))
            earned += record->GetClearGradeCount();
    EXPECT_EQ(textOf(driver, "_pureStarText"),
              foundation::ZUtil::commaNotation(earned) + "/" +
                  foundation::ZUtil::commaNotation(CaptainDataSet::GetTotalPureStar()));

    driver.fail("captain/awaken_battle_start", 406);
    ASSERT_TRUE(driver.tap("_battleStartBtn").ok);
    driver.wait(0.5);
    // An open slot in the awaken party asks first; the fight is wanted as it is.
    if (UIManager::isActive(UI::Type::CommonPopup)) ASSERT_TRUE(tapIn(driver, "_yesBtn", "Popup-Common").ok);
    driver.wait(0.5);
    EXPECT_TRUE(closeErrorPopup(driver)) << "the refusal is told";
    driver.wait(0.5);
    ASSERT_TRUE(driver.back().ok);
    driver.wait(2);
    auto shown = driver.screens();
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "CaptainAwakenBattle"), shown.end()) << "back was still blocked";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The profile's captain stands still and shows once its look is in, the loading mark gone by then; the party's
// places show the heroes' faces.
TEST(CaptainTabsJourney, TheProfilesCaptainStandsStillOnceLoaded) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToTheStage(driver, &why)) << why;
    ASSERT_TRUE(driver.open("UserInfoPopup").ok);
    driver.wait(1);
    auto* profile = UIManager::get<PopupUserInfo>(UI::Type::UserInfoPopup);
    ASSERT_NE(profile, nullptr);
    EXPECT_FALSE(profile->_loadingObj->activeSelf()) << "the mark outlived the load";
    ASSERT_TRUE(profile->_captainSD->gameObject().activeSelf());
    auto* track = profile->_captainSD->valid() ? profile->_captainSD->state().current(0) : nullptr;
    EXPECT_TRUE(!track || track->animationName() != "idle_general") << "the figure stands still";
    // The stage party's places show their number and the hero's face, or the empty place.
    auto view = profile->curPartyView();
    ASSERT_TRUE(view);
    auto places = profile->_partySlotList.all();
    ASSERT_EQ(places.size(), 6u);
    for (size_t k = 0; k < places.size(); ++k) {
        int hero = k < view->heroViewList.size() && view->heroViewList[k] ? view->heroViewList[k]->hero_id : 0;
        EXPECT_EQ(places[k]->slotId(), static_cast<int>(k));
        EXPECT_EQ(places[k]->_heroThumbnail->gameObject().activeSelf(), hero != 0) << "place " << k + 1;
    }
    shot(driver, "captain-profile");
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The profile shows its footprints over two tabs, the achievements first, which a banned player's profile keeps
// still; its collection badge wears the badge's tag beside it. A name or a title that is empty reads empty: on the
// profile, on the captain page's header and in the title box.
TEST(CaptainTabsJourney, TheProfileSplitsItsFootprintsAndBlanksStayBlank) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToTheStage(driver, &why)) << why;
    ASSERT_TRUE(driver.open("UserInfoPopup").ok);
    driver.wait(1);
    auto* profile = UIManager::get<PopupUserInfo>(UI::Type::UserInfoPopup);
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(profile->_achieveTab->isOn());
    EXPECT_TRUE(profile->_achievePanel->activeSelf());
    EXPECT_FALSE(profile->_rankingPanel->activeSelf());
    auto tag = profile->_collectTagIcon->sprite();
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->name.rfind("icon_UniversalCollection_Tag_Lv_", 0), 0u) << tag->name;
    ASSERT_TRUE(driver.tap("_rankingTab").ok);
    driver.wait(0.3);
    EXPECT_TRUE(profile->_rankingPanel->activeSelf());
    EXPECT_FALSE(profile->_achievePanel->activeSelf());
    EXPECT_EQ(profile->_rankingList.all()[0]->plainText().empty(), false);
    shot(driver, "captain-profile-rankings");
    // The own editable profile's buff button opens the level bonuses, which a tap beside closes.
    auto own = profile->playerInfo();
    UIManager::hide(UI::Type::UserInfoPopup);
    driver.wait(0.3);
    UIManager::show(UI::Type::UserInfoPopup, PopupUserInfo::MakeParam(own, true));
    driver.wait(1);
    ASSERT_TRUE(profile->canEdit());
    ASSERT_TRUE(driver.tap("_buffBtn").ok);
    ASSERT_TRUE(driver.until("UserInfoBuff").ok);
    driver.wait(0.3);
    ASSERT_TRUE(driver.tap("Popup-UserInfo_Buff/_dimBtn").ok);
    driver.wait(0.3);
    EXPECT_FALSE(UIManager::isActive(UI::Type::UserInfoBuff));

    auto banned = engine::makeRef<PlayerInfo>(*profile->playerInfo());
    banned->is_ban = true;
    banned->player_name = "";
    UIManager::hide(UI::Type::UserInfoPopup);
    driver.wait(0.3);
    UIManager::show(UI::Type::UserInfoPopup, PopupUserInfo::MakeParam(banned, false));
    driver.wait(1);
    EXPECT_FALSE(profile->_achieveTab->interactable);
    EXPECT_FALSE(profile->_rankingTab->interactable);
    EXPECT_TRUE(profile->_achievePanel->activeSelf()) << "it opens on the achievements again";
    EXPECT_EQ(textOf(driver, "Popup-UserInfo/_nameText"), "");
    UIManager::hide(UI::Type::UserInfoPopup);
    driver.wait(0.3);

    auto player = PlayerDataSet::getPlayer();
    ASSERT_TRUE(player);
    player->tag = 0;
    ASSERT_TRUE(driver.open("UserInfoTag").ok);
    driver.wait(0.5);
    EXPECT_EQ(textOf(driver, "Popup-UserInfo_Tag/_currentTagText"), "");
    UIManager::hide(UI::Type::UserInfoTag);
    driver.wait(0.3);

    ASSERT_NE(openCaptainPage(driver), nullptr);
    player->name = "";
    MM::pub(MMKey::change_name);
    driver.wait(0.3);
    EXPECT_EQ(textOf(driver, "Page-CaptainInfo/_nameText"), "");
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The captain's tabs are built of the pieces the hero tabs use: the level-up tab counts its magicite on a counter,
// shows its grade and awakening effects as ability icons (lit once had) and takes the step look on its button at
// the nineteenth level of a step; the awakening tab shows the marks to come on a grade grid and colours a picker
// that lacks souls, not the soul's own count. The status popup lists its stats as stat rows and closes with a tap
// beside it, as does the party's power.
TEST(CaptainTabsJourney, TheTabsAreBuiltOfTheHeroTabsPieces) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToTheStage(driver, &why)) << why;
    auto* page = openCaptainPage(driver);
    ASSERT_NE(page, nullptr);
    auto c = PlayerDataSet::GetPlayerCaptain();
    ASSERT_TRUE(c);
    auto component = [&driver]<class T>(const char* name) -> T* {
        auto* o = driver.find(name);
        return o ? o->getComponent<T>() : nullptr;
    };

    auto* counter = component.operator()<UIObjEnum>("_panelLevelup/_magiciteEnum");
    ASSERT_NE(counter, nullptr) << "the magicite is a counter";
    auto* effects = driver.find("_panelLevelup/_objGradeEffectList");
    ASSERT_NE(effects, nullptr);
    int grade = 2;
    for (auto& child : effects->children()) {
        auto* ability = child->getComponent<ObjSpecialAbility>();
        ASSERT_NE(ability, nullptr) << "the grade effects are ability icons";
        EXPECT_EQ(ability->effectType(), ObjSpecialAbility::EffectType::CaptainGradeEffect);
        EXPECT_EQ(ability->isLit(), c->grade >= grade) << "grade " << grade;
        ++grade;
    }
    EXPECT_EQ(grade, 6) << "grades 2 to 5";
    auto* awakening = component.operator()<ObjSpecialAbility>("_panelLevelup/_objAwakenEffect");
    ASSERT_NE(awakening, nullptr) << "the awakening effect is an ability icon";
    EXPECT_EQ(awakening->isLit(), c->IsAwaken());
    auto* looks = page->_panelLevelup->gameObject().findDeep("_levelUpBtnType");
    auto* look = looks ? looks->getComponent<UITypeSetting>() : nullptr;
    ASSERT_NE(look, nullptr) << "the button has its looks";
    int level = c->level;
    for (int at : {39, 40}) {
        c->level = at;
        page->_panelLevelup->BuildButton();
        EXPECT_EQ(look->currentId, at % 20 == 19 ? 1 : 0) << at;
    }
    c->level = level;
    page->_panelLevelup->BuildButton();
    // The several-level popup, held open from the button, buys its levels for the tab below it, which shows them.
    ASSERT_TRUE(driver.hold("_levelUpBtn", 1.7).ok);
    ASSERT_TRUE(driver.until("CaptainInfoLevelup").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("Popup-CaptainInfo_LevelUp/_down10Btn").ok);
    ASSERT_TRUE(driver.tap("Popup-CaptainInfo_LevelUp/_confirmBtn").ok);
    driver.wait(1);
    EXPECT_FALSE(UIManager::isActive(UI::Type::CaptainInfoLevelup));
    c = PlayerDataSet::GetPlayerCaptain();  // the reply brings the captain anew
    EXPECT_EQ(c->level, level + 1);
    EXPECT_EQ(page->_panelLevelup->_levelText->text(), CaptainScreenUtil::LevelText(level + 1));

    ASSERT_TRUE(driver.tap("_awakenToggle").ok);
    driver.wait(0.3);
    auto* marks = driver.find("_panelAwaken/_gradeGrid");
    ASSERT_TRUE(marks && marks->getComponent<ObjHeroGradeGrid>()) << "the marks to come are a grade grid";
    auto& awaken = *page->_panelAwaken;
    auto heroes = awaken._slotAwakenSelect1.heroSoulList();
    ASSERT_FALSE(heroes.empty());
    auto* need = component.operator()<engine::Label>("_needCountText1");
    auto* count = component.operator()<engine::Label>("_objAwakenSoul1/_enumValueText");
    ASSERT_TRUE(need && count);
    int needed = awaken._slotAwakenSelect1.needCount();
    auto held = HeroDataSet::getHero(heroes[0]->id);
    ASSERT_TRUE(held);
    int souls = held->soul;
    held->soul = std::max(0, needed - 1);
    awaken._slotAwakenSelect1.SelectHero(heroes[0]->id);
    EXPECT_EQ(need->color, engine::Color(1, 0, 0, 1)) << "the picker that lacks souls is coloured";
    EXPECT_EQ(count->color, engine::Color(1, 1, 1, 1)) << "the soul's own count stays white";
    EXPECT_EQ(need->text(),
              foundation::ResultItemUtil::getAmountStr(foundation::ResultItem::Target::HeroSoul, needed, false));
    held->soul = souls;
    awaken.Build();

    ASSERT_TRUE(driver.tap("_levelUpToggle").ok);
    driver.wait(0.3);
    ASSERT_TRUE(driver.tap("_infoBtn").ok);
    ASSERT_TRUE(driver.until("CaptainInfoStatus").ok);
    driver.wait(0.5);
    shot(driver, "captain-status-rows");
    EXPECT_EQ(textOf(driver, "Popup-CaptainInfo_Status/_levelText"),
              foundation::ZUtil::commaNotation(c->GetCaptainLevel(PartyType::None)))
        << "the bare level";
    auto* rows = driver.find("Popup-CaptainInfo_Status/_slotResistList");
    ASSERT_NE(rows, nullptr);
    std::vector<SlotStatLevel*> resists;
    for (auto& row : rows->children())
        if (auto* slot = row->getComponent<SlotStatLevel>()) resists.push_back(slot);
    ASSERT_EQ(resists.size(), 7u) << "the resistances are stat rows";
    EXPECT_EQ(resists[5]->_nameText->text(),
              foundation::CommonEnumUtil::getStatTypeLocaleShort(foundation::StatType::ResistDebuff))
        << "chaos is skipped";
    EXPECT_EQ(resists[5]->_valueText1->text(), resists[5]->_valueText2->text());
    ASSERT_TRUE(tapBeside(driver, "CaptainInfoStatus").ok);
    driver.wait(0.3);
    EXPECT_FALSE(UIManager::isActive(UI::Type::CaptainInfoStatus)) << "a tap beside closes it";
    // Opened without a captain's numbers, the status popup builds nothing: no other captain's numbers stand in.
    auto* status = UIManager::get<PopupCaptainInfoStatus>(UI::Type::CaptainInfoStatus);
    ASSERT_NE(status, nullptr);
    status->_levelText->setText("-");
    UIManager::show(UI::Type::CaptainInfoStatus);
    ASSERT_TRUE(driver.until("CaptainInfoStatus").ok);
    EXPECT_EQ(status->_levelText->text(), "-") << "nothing built without the numbers";
    UIManager::hide(UI::Type::CaptainInfoStatus);
    driver.wait(0.3);

    ASSERT_TRUE(driver.open("CaptainInfoBattlePower").ok);
    driver.wait(0.5);
    ASSERT_TRUE(tapBeside(driver, "CaptainInfoBattlePower").ok);
    driver.wait(0.3);
    EXPECT_FALSE(UIManager::isActive(UI::Type::CaptainInfoBattlePower)) << "a tap beside closes it";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The profile's and the nickname's refusals speak their own words when the text pack lacks them: the toasts of a
// same name, of a pending or granted friendship and of a locked collection, and the tutorial's refusal to close. A
// tap beside either panel is a tap on its close.
TEST(CaptainTabsJourney, TheProfilesRefusalsFallBackOnTheirOwnWords) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToTheStage(driver, &why)) << why;
    // The pack without the refusals' texts: each speaks its own words.
    foundation::Locale::localeDataSet(
        "CAPTAIN.NICKNAME_CAN_NOT_USE_SAME_NAME||\nTUTORIAL.CLOSE_NAME_POPUP||\nSERVER_already_send_friend_request||\n"
        "SERVER_already_friend||\nUNIVERSAL_COLLECTION.NOT_UNLOCKED||\n");
    auto player = PlayerDataSet::getPlayer();
    ASSERT_TRUE(player);

    UIManager::show(UI::Type::UserInfoNameChange, PopupUserInfoNameChange::makeParam(false));
    ASSERT_TRUE(driver.until("UserInfoNameChange").ok);
    auto* names = UIManager::get<PopupUserInfoNameChange>(UI::Type::UserInfoNameChange);
    ASSERT_NE(names, nullptr);
    names->_nicknameInput->setTextSilently(player->name);
    names->OnChange();
    driver.wait(0.2);
    EXPECT_NE(toastsShown().find("이전과 동일한 닉네임입니다."), std::string::npos) << toastsShown();
    // A tap beside the panel closes it; in the tutorial it is refused as the close button is.
    {
        auto r = driver.tap("Popup-UserInfo_NameChange/_dimBtn");
        ASSERT_TRUE(r.ok) << r.output;
    }
    driver.frames(2);
    EXPECT_FALSE(UIManager::isActive(UI::Type::UserInfoNameChange)) << "a tap beside the panel closes it";
    UIManager::show(UI::Type::UserInfoNameChange, PopupUserInfoNameChange::makeParam(true));
    ASSERT_TRUE(driver.until("UserInfoNameChange").ok);
    driver.wait(0.3);
    {
        auto r = driver.tap("Popup-UserInfo_NameChange/_dimBtn");
        ASSERT_TRUE(r.ok) << r.output;
    }
    ASSERT_TRUE(driver.until("CommonPopup").ok);
    EXPECT_TRUE(UIManager::isActive(UI::Type::UserInfoNameChange));
    auto* refusal = UIManager::get<PopupCommon>(UI::Type::CommonPopup);
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->_messageText->plainText(), "이름 설정을 완료해주세요!");
    UIManager::hide(UI::Type::CommonPopup);
    names->isTutorial = false;
    UIManager::hide(UI::Type::UserInfoNameChange);
    driver.frames(2);

    // A stranger below the collection's level, asked for friendship once it is pending and once it is granted.
    auto stranger = engine::makeRef<PlayerInfo>();
    stranger->CreatePlayerInfo(*player);
    stranger->player_id = 987654;
    stranger->player_level = 1;
    UIManager::show(UI::Type::UserInfoPopup, PopupUserInfo::MakeParam(stranger, false));
    ASSERT_TRUE(driver.until("UserInfoPopup").ok);
    driver.wait(0.5);
    struct Case {
        std::function<void()> arrange;
        const char* button;
        std::string toast;
    } cases[] = {
        {[] {
             FriendDataSet::setSendRequestList(
                 engine::Json::parse(R"({"send_friend_request":[{"player_id":987654}]})"));
         },
         "_addFriendBtn", "이미 친구 신청을 보냈습니다"},
        {[] {
             FriendDataSet::clearSendRequestList();
             FriendDataSet::updateFriend(engine::Json::parse(R"({"friend":{"friend_id":987654}})"));
         },
         "_addFriendBtn", "이미 친구 상태입니다"},
        {[] {}, "_collectBtn",
         foundation::Locale::format(
             "未解锁，万象收藏馆{0}级解锁",
             {foundation::ZUtil::commaNotation(ContentsDataSet::GetContentsUnlockLevel(ContentsType::Collection))})},
    };
    for (auto& c : cases) {
        c.arrange();
        driver.wait(2.5);  // the toasts before have gone
        ASSERT_TRUE(driver.tap(std::string("Popup-UserInfo/") + c.button).ok) << c.button;
        driver.wait(0.2);
        EXPECT_NE(toastsShown().find(c.toast), std::string::npos) << c.toast << " in " << toastsShown();
    }
    ASSERT_TRUE(driver.tap("Popup-UserInfo/_dimBtn").ok);
    driver.frames(2);
    EXPECT_FALSE(UIManager::isActive(UI::Type::UserInfoPopup)) << "a tap beside the profile closes it";
    FriendDataSet::deleteFriendOne(987654);
    foundation::Locale::init();
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace captain_tabs_journey

// The abyss with real taps: the season chest first, a fight on the next floor with its result, and a restart that
// keeps both.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/input/Input.h"
#include "engine/layout/RectTransform.h"
#include "engine/widgets/EventSystem.h"
#include "features/battle/screens/UIBossMain.h"
#include "features/contents/abyss/battle/CombatAbyssStates.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/abyss/logic/AbyssLogic.h"
#include "features/contents/abyss/screens/AbyssPopups.h"
#include "features/contents/abyss/screens/AbyssRuneScreens.h"
#include "features/contents/abyss/screens/PageAbyssDuck.h"
#include "features/contents/abyss/screens/PageAbyssInfinit.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/boxes/PopupResultItemSelect.h"
#include "features/rewards/screens/purchase/PopupMultiPay.h"
#include "features/rewards/screens/purchase/PopupMultiPayItem.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIObjEnum.h"
#include "server/Sandbox.h"
#include "support/Driver.h"
#include "support/Holdings.h"
#include "support/Journey.h"
#include "support/TempFolder.h"
#include "support/TitleSignIn.h"

namespace abyss_journey {

using namespace features;
using namespace testing_support;
using D = AbyssDungeonDataSet;
using foundation::Locale;

namespace {

/// Signs in and taps the stage's abyss button, closing the login's popups first.
bool enterAbyss(Driver& driver, std::string* why) {
    if (!signInForHeroes(driver, why, 4)) return false;
    auto tap = driver.tap("tBtn_BattleAbyssBoss");
    for (int i = 0; i < 60 && !(tap.ok && driver.until("PageAbyssInfinit", 3).ok); ++i) {
        UIManager::HideAllPopup();
        driver.wait(0.3);
        tap = driver.tap("tBtn_BattleAbyssBoss");
    }
    if (!driver.until("PageAbyssInfinit").ok) {
        *why = "the abyss page did not open: " + tap.output;
        return false;
    }
    driver.wait(1);
    return true;
}

/// The row objects a list holds, shown or idle.
template <class Row>
size_t madeRows(engine::RecyclingList& list) {
    auto* content = list.content();
    return content ? content->gameObject().getComponentsInChildren<Row>(true).size() : 0;
}

}  // namespace

TEST(AbyssJourney, TheChestComesFirstThenAFightOnTheNextFloorAndARestartKeepsThem) {
    TempFolder dir("abyss-journey");
    auto options = veteranAtTitleIn(dir.path());
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(enterAbyss(driver, &why)) << why;
        // The unclaimed season chest opens by itself; the claim lists what it held.
        ASSERT_TRUE(driver.until("PopupAbyssRollbackClaim").ok);
        // Closed unclaimed, the chest comes back before a fight; the chest button only tells when chests come.
        UIManager::HideAllPopup();
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("Btn_claim").ok);
        driver.wait(0.2);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupAbyssRollbackClaim));
        EXPECT_NE(toastsShown().find(Locale::get("ABYSS.ROLLBACK_NEXT_SEASON")), std::string::npos) << toastsShown();
        ASSERT_TRUE(driver.tap("tBtn_challenge").ok);
        ASSERT_TRUE(driver.until("PopupAbyssRollbackClaim").ok);
        driver.wait(0.5);
        if (auto* chest = UIManager::get<PopupAbyssRollbackClaim>(UI::Type::PopupAbyssRollbackClaim))
            EXPECT_GE(madeRows<SlotShopInAppItemInfo>(*chest->_itemScroll), 10u) << "ten rows made with the popup";
        int tickets = D::GetPlayerAbyss()->ticket_count;
        ASSERT_TRUE(driver.tap("_claimBtn").ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        EXPECT_TRUE(D::HasClaimedRollbackReward());
        EXPECT_EQ(D::GetPlayerAbyss()->ticket_count, tickets + 3);
        UIManager::HideAllPopup();
        driver.wait(0.5);

        auto* page = UIManager::get<PageAbyssInfinit>(UI::Type::PageAbyssInfinit);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->currentLevel(), 12) << "the floor after the best one is chosen";
        tickets = D::GetPlayerAbyss()->ticket_count;
        ASSERT_TRUE(driver.tap("tBtn_challenge").ok);
        // The boss bar and the battles left are the game's own words, whatever texts the service lays over.
        ASSERT_TRUE(driver.until("BossMain", 60).ok);
        if (auto* bar = UIManager::get<UIBossMain>(UI::Type::BossMain)) {
            auto title = bar->m_bossNameTxt->plainText();
            EXPECT_NE(title.find("（第12层）"), std::string::npos) << title;
        }
        ASSERT_TRUE(driver.until("PopupBattleResultAbyssInfinite", 120).ok);
        driver.wait(1);
        auto* result = UIManager::get<PopupBattleResultAbyssInfinite>(UI::Type::PopupBattleResultAbyssInfinite);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(D::GetPlayerAbyss()->ticket_count, tickets - 1);
        auto text = result->_tryCountText->plainText();
        EXPECT_EQ(text.rfind("最小上阵：", 0), 0u) << text;
        EXPECT_NE(text.find("/5"), std::string::npos) << text;
        EXPECT_FALSE(result->_awakenStoneRewardSlot->gameObject().activeSelf()) << "the kit's other slot stays hidden";
        bool won = result->_isWin;
        if (won) {
            EXPECT_EQ(D::GetPlayerAbyss()->best_floor, 12);
            EXPECT_GE(result->shownRewardCount(), 1) << "a win shows its black cash and runes";
        }
        ASSERT_TRUE(driver.tap("_confirm").ok);
        ASSERT_TRUE(driver.until("PageAbyssInfinit").ok);
        driver.wait(1);
        page = UIManager::get<PageAbyssInfinit>(UI::Type::PageAbyssInfinit);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->currentLevel(), won ? 13 : 12);
        // Relationship levels gained elsewhere redraw the floors, whose locks follow them.
        page->_stageSlotPool2[0].gameObject().setActive(false);
        foundation::MM::pub(foundation::MMKey::ChangeRelationshipExp);
        EXPECT_TRUE(page->_stageSlotPool2[0].gameObject().activeSelf());

        // The shop: a rune of limit five goes through the buy-several popup and lands in the bag.
        auto runeCount = [] {
            auto rune = D::GetPlayerAbyssRune(3);
            return rune ? rune->count : 0;
        };
        int before = runeCount();
        ASSERT_TRUE(driver.tap("tBtn_shop").ok);
        ASSERT_TRUE(driver.until("PopupAbyssTokenShop").ok);
        driver.wait(1);
        auto buy = driver.tap("_buyBtnText");
        ASSERT_TRUE(buy.ok) << buy.output;
        ASSERT_TRUE(driver.until("MultiPayItem").ok);
        driver.wait(0.5);
        auto* pay = UIManager::get<features::PopupMultiPayItem>(UI::Type::MultiPayItem);
        ASSERT_NE(pay, nullptr);
        EXPECT_EQ(pay->_titleText->text(), foundation::Locale::get("ABYSS.SHOP")) << "the shop names itself";
        ASSERT_TRUE(driver.tap("_buyBtn").ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        EXPECT_EQ(runeCount(), before + 1);
        ASSERT_NE(D::GetPlayerAbyssShop(1), nullptr);
        EXPECT_EQ(D::GetPlayerAbyssShop(1)->buy_count, 1);
        // A ticket bought in the shop shows on the page's counter at once.
        ASSERT_TRUE(closeRewards(driver));
        driver.wait(0.5);
        int held = D::GetPlayerAbyss()->ticket_count;
        ASSERT_TRUE(driver.tap("_buyBtnText", 3).ok);
        ASSERT_TRUE(driver.until("MultiPayItem").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_buyBtn").ok);
        ASSERT_TRUE(driver.until("RewardList").ok);
        EXPECT_EQ(D::GetPlayerAbyss()->ticket_count, held + 1);
        ASSERT_TRUE(page->tObjEnumSlot->_enumValueText);
        EXPECT_EQ(page->tObjEnumSlot->_enumValueText->plainText(), std::to_string(held + 1));
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(enterAbyss(driver, &why)) << why;
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupAbyssRollbackClaim)) << "a claimed chest stays claimed";
        auto* page = UIManager::get<PageAbyssInfinit>(UI::Type::PageAbyssInfinit);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->currentLevel(), D::GetPlayerAbyss()->best_floor + 1);
        EXPECT_GE(D::GetPlayerAbyss()->best_floor, 11);
    }
}

namespace {

bool shows(Driver& driver, const std::string& text) { return driver.tree().find(text) != std::string::npos; }

/// The abyss page with nothing over it, and its rune inlay popup opened from it.
void openInlay(Driver& driver) {
    std::string why;
    ASSERT_TRUE(enterAbyss(driver, &why)) << why;
    UIManager::HideAllPopup();
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("tBtn_runeInlay").ok);
    ASSERT_TRUE(driver.until("PopupAbyssInlayRune").ok);
    driver.wait(1);
}

}  // namespace

// A bag rune goes into the first empty slot of the shown layer through its information popup, the totals follow;
// the Peerless rune stays where it is once the altar's season is open. The altar asks a player without a look to
// choose one, the first for nothing, and names itself after it. A restart keeps the rune and the look.
TEST(AbyssJourney, ARuneIsMountedThePeerlessStaysAndTheAltarTakesItsFirstLook) {
    TempFolder dir("abyss-runes-journey");
    auto options = veteranAtTitleIn(dir.path());
    int mounted = 0;
    {
        Driver driver(options);
        ASSERT_NO_FATAL_FAILURE(openInlay(driver));
        auto* inlay = PopupAbyssInlayRune::GetCurrentInstance();
        ASSERT_NE(inlay, nullptr);
        EXPECT_EQ(inlay->GetCurrentLayerId(), 1) << "the highest layer holding runes";
        ASSERT_EQ(inlay->GetFirstEmptySlotId(), 4);
        auto totals = D::GetPlayerAbyssRuneEffectBonus();
        ASSERT_TRUE(totals);
        float atkBefore = totals->Atk;

        // The first rune of the bag list: its information, then the mount.
        ASSERT_TRUE(driver.tap("tPopupInventoryAbyssInlay/_thisBtn").ok);
        ASSERT_TRUE(driver.until("PopupAbyssRuneInfo").ok);
        driver.wait(0.5);
        auto* info = UIManager::get<PopupAbyssRuneInfo>(UI::Type::PopupAbyssRuneInfo);
        ASSERT_NE(info, nullptr);
        mounted = info->runeId();
        ASSERT_GT(mounted, 0);
        ASSERT_TRUE(driver.tap("tBtn_Mount").ok);
        driver.wait(1);
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupAbyssRuneInfo)) << "the information closes after the mount";
        auto slot = D::GetPlayerAbyssRuneInlaidByLayerAndSlot(1, 4);
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->rune_id, mounted);
        EXPECT_EQ(inlay->GetFirstEmptySlotId(), 5);
        auto row = D::GetRuneModel(mounted);
        ASSERT_TRUE(row);
        if (row->effect == "Atk") EXPECT_GT(D::GetPlayerAbyssRuneEffectBonus()->Atk, atkBefore);

        // The Peerless rune in slot three is held by the altar's open season.
        ASSERT_TRUE(D::IsPeerlessRune(D::GetPlayerAbyssRuneInlaidByLayerAndSlot(1, 3)->rune_id));
        auto peerless = driver.tap("tslotResultRewardAbyssBtnList/_thisBtn", 2);
        ASSERT_TRUE(peerless.ok) << peerless.output;
        driver.wait(0.3);
        EXPECT_TRUE(shows(driver, Locale::get("ABYSS_DUCK_CANNOT_UNMOUNT_INLAY")));
        EXPECT_FALSE(UIManager::isActive(UI::Type::PopupAbyssRuneInfo));
        ASSERT_TRUE(driver.back().ok);
        driver.wait(0.5);

        // Fusing takes only copies free of inlay: three Ember runes, one of them now inlaid, do not make a fuse of
        // three.
        ASSERT_TRUE(driver.tap("tBtn_runeUP").ok);
        ASSERT_TRUE(driver.until("PopupAbyssRuneFuse").ok);
        driver.wait(1);
        auto* fuse = PopupAbyssRuneFuse::GetCurrentInstance();
        ASSERT_NE(fuse, nullptr);
        EXPECT_EQ(fuse->tPopupInventoryAbyss_Fuse->GetRuneBackpackCount(mounted),
                  D::GetPlayerAbyssRune(mounted)->count - 1);
        ASSERT_TRUE(driver.tap("tPopupInventoryAbyss_Fuse/_thisBtn").ok);
        ASSERT_TRUE(driver.until("PopupAbyssRuneInfo").ok);
        driver.wait(0.5);
        info = UIManager::get<PopupAbyssRuneInfo>(UI::Type::PopupAbyssRuneInfo);
        EXPECT_TRUE(info->tBtn_Select->gameObject().activeSelf());
        EXPECT_FALSE(info->tBtn_Mount->gameObject().activeSelf()) << "over the fuse popup only the choice shows";
        if (info->runeId() == mounted && fuse->tPopupInventoryAbyss_Fuse->GetRuneBackpackCount(mounted) < 3) {
            ASSERT_TRUE(driver.tap("tBtn_Select").ok);
            driver.wait(0.3);
            EXPECT_TRUE(shows(driver, Locale::get("ABYSS.NOT_ENOUGH_RUNE_TO_SELECT")));
            EXPECT_EQ(fuse->selectedRuneId(), 0);
        }
        UIManager::HideAllPopup();
        driver.wait(0.5);

        // The bag and the rankings open from the page too.
        ASSERT_TRUE(driver.tap("tBtn_Inventory").ok);
        ASSERT_TRUE(driver.until("PopupInventoryAbyss").ok);
        driver.wait(0.5);
        // The hide switch answers in the game's own words, whatever texts the service lays over.
        ASSERT_TRUE(driver.tap("_hideToggle").ok);
        driver.wait(0.5);
        EXPECT_TRUE(shows(driver, "确定要隐藏绝世和传说符石吗？") ||
                    toastsShown().find("颗绝世符石后开启隐藏符石功能") != std::string::npos)
            << toastsShown();
        UIManager::HideAllPopup();
        driver.wait(0.3);
        ASSERT_TRUE(driver.tap("tBtn_Inventory").ok);
        ASSERT_TRUE(driver.until("PopupInventoryAbyss").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.back().ok);
        driver.wait(0.5);
        int daily = driver.sent("game/ranking/ranking_abyss_daily").count;
        ASSERT_TRUE(driver.tap("tBtn_Ranking").ok);
        ASSERT_TRUE(driver.until("NewRanking").ok);
        driver.wait(1);
        EXPECT_GT(driver.sent("game/ranking/ranking_abyss_daily").count, daily) << "the day's ranking comes first";
        ASSERT_TRUE(driver.tap("_seasonToggle").ok);
        driver.wait(1);
        EXPECT_GE(driver.sent("game/ranking/ranking_abyss").count, 1);
        ASSERT_TRUE(driver.tap("_confirmAbyssBtn").ok);
        ASSERT_TRUE(driver.until("PageAbyssInfinit").ok);
        driver.wait(0.5);

        // The altar: no look yet, so the look popup comes over it; the first contract is free.
        ASSERT_TRUE(driver.tap("TBtn_AbyssDuck").ok);
        ASSERT_TRUE(driver.until("PageAbyssDuck").ok);
        ASSERT_TRUE(driver.until("PopupAbyssDuckSwitch").ok);
        driver.wait(0.5);
        auto* look = UIManager::get<PopupAbyssDuckSwitch>(UI::Type::PopupAbyssDuckSwitch);
        ASSERT_NE(look, nullptr);
        // The altar's own words stand as they are in the servers' text column too.
        EXPECT_EQ(look->_textOkBtn->plainText(), "契约");
        ASSERT_TRUE(driver.tap("Btn_imag2").ok);
        driver.wait(0.5);
        // The chosen look grows evenly on every axis.
        auto grown = look->Btn_imag2->gameObject().localScale();
        EXPECT_FLOAT_EQ(grown.x, PopupAbyssDuckSwitch::SELECTED_SCALE);
        EXPECT_FLOAT_EQ(grown.y, PopupAbyssDuckSwitch::SELECTED_SCALE);
        EXPECT_FLOAT_EQ(grown.z, PopupAbyssDuckSwitch::SELECTED_SCALE);
        // The question names the look as its label shows it.
        look->_foxName->setText("Fox as shown");
        ASSERT_TRUE(driver.tap("Btn_ok").ok);
        driver.wait(0.3);
        EXPECT_TRUE(shows(driver, "是否选择Fox as shown作为契灵台精灵"));
        ASSERT_TRUE(driver.tap("_yesBtn").ok);
        driver.wait(1);
        ASSERT_TRUE(D::GetAbyssDuckPanel());
        EXPECT_EQ(D::GetAbyssDuckPanel()->pet_type, "fox");
        auto* altar = UIManager::get<PageAbyssDuck>(UI::Type::PageAbyssDuck);
        ASSERT_NE(altar, nullptr);
        // Ten slot buttons and ten rune buttons are made with the page, the rune list not yet shown.
        EXPECT_GE(madeRows<SlotResultRewardRuneDuckBtn>(*altar->_scroll), 10u);
        EXPECT_GE(madeRows<SlotResultRewardBtn>(*altar->tObjAbyssDuckRuneList->_scroll), 10u);
        EXPECT_EQ(altar->Text_ContentsName->plainText(), Locale::get("ABYSS_DUCK_TITLE_FOX"));
        auto* panel = &*D::GetAbyssDuckPanel();
        EXPECT_EQ(altar->kg_Duck->plainText(), "体重:" + std::to_string(panel->duck_weight) + "kg");
        EXPECT_EQ(altar->cm_Duck->plainText(), "身高:" + std::to_string(panel->duck_height) + "cm");
        // The back key leaves the altar for the abyss page it was opened from, and on to the stage.
        ASSERT_TRUE(driver.back().ok);
        EXPECT_TRUE(driver.until("PageAbyssInfinit").ok) << "the abyss page does not come back";
        auto home = driver.home();
        EXPECT_TRUE(home.ok) << home.output;
        EXPECT_TRUE(driver.unexpectedErrors().empty());
    }
    {
        Driver driver(options);
        std::string why;
        ASSERT_TRUE(enterAbyss(driver, &why)) << why;
        auto slot = D::GetPlayerAbyssRuneInlaidByLayerAndSlot(1, 4);
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->rune_id, mounted);
        ASSERT_TRUE(D::GetAbyssDuckPanel());
        EXPECT_EQ(D::GetAbyssDuckPanel()->pet_type, "fox");
    }
}

// In the Chinese column a rune reads Chinese: its information names it by its own text, and the servers' table,
// which the bag and the fuse name it by, comes in the language of the client.
TEST(AbyssJourney, ARuneIsNamedInChineseInTheChineseColumn) {
    Driver driver(veteranInChinese());
    ASSERT_NO_FATAL_FAILURE(openInlay(driver));
    ASSERT_TRUE(driver.tap("tPopupInventoryAbyssInlay/_thisBtn").ok);
    ASSERT_TRUE(driver.until("PopupAbyssRuneInfo").ok);
    driver.wait(0.5);
    auto* info = UIManager::get<PopupAbyssRuneInfo>(UI::Type::PopupAbyssRuneInfo);
    ASSERT_NE(info, nullptr);
    auto name = info->_nameText->plainText();
    EXPECT_TRUE(readsChinese(name)) << name;
    EXPECT_EQ(name, Locale::get("REWARD.NAME_RUNE_" + std::to_string(info->runeId())));
    for (auto& row : D::GetRuneModelList()) EXPECT_TRUE(readsChinese(row->name)) << row->name;
    EXPECT_TRUE(driver.unexpectedErrors().empty());
}

// Rune boxes from the storehouse: the condition box's rune waits for the abyss floor its lock names and cannot be
// chosen; the plain box hands over the rune tapped.
TEST(AbyssJourney, ARuneBoxHoldsBackItsLockedRuneAndHandsOverAnOpenOne) {
    using T = foundation::ResultItemTarget;
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInForHeroes(driver, &why, 8)) << why;
    UIManager::HideAllPopup();
    driver.wait(0.5);
    ASSERT_TRUE(openStorehouseBox(driver, T::PickRuneCondition, &why)) << why;
    auto* select = UIManager::get<PopupResultItemSelect>(UI::Type::ResultItemSelect);
    ASSERT_NE(select, nullptr);
    ASSERT_EQ(select->entries().size(), 1u) << "the box's one rune";
    int locked =
        nthWhere<SlotResultItemRune>(driver, "_thisBtn", [](SlotResultItemRune& s) { return s._runePickLocked; });
    ASSERT_GE(locked, 0) << "the veteran's abyss level is below the box's cap";
    auto* slot = driver.find("_thisBtn", locked)->getComponentInParent<SlotResultItemRune>();
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->lock_Obj->activeSelf());
    EXPECT_EQ(slot->text_runeLock->plainText(), Locale::format(Locale::get("ABYSS_RESULTITEM_RUNE_LOCK"), {"50"}));
    shot(driver, "abyss-rune-box-locked");
    driver.tap("_thisBtn", locked);
    driver.wait(0.3);
    EXPECT_EQ(select->CurrentState()->CurrentId, 0) << "a held-back rune cannot be chosen";
    ASSERT_TRUE(tapUnder(driver, "_closeBtn", "Popup-ResultItem_Select", 0, 0.4).ok);
    UIManager::HideAllPopup();
    driver.wait(0.5);

    ASSERT_TRUE(openStorehouseBox(driver, T::PickRune, &why)) << why;
    ASSERT_EQ(select->entries().size(), 2u);
    int open = nthWhere<SlotResultItemRune>(driver, "_thisBtn", [](SlotResultItemRune& s) {
        return !s._runePickLocked && s._runeModel && s._runeModel->id == 2;
    });
    ASSERT_GE(open, 0);
    takeRequestsOf(driver, "storehouse/use_pick_item");
    auto held = [] {
        auto rune = AbyssDungeonDataSet::GetPlayerAbyssRune(2);
        return rune ? rune->count : 0;
    };
    int before = held();
    ASSERT_TRUE(driver.tap("_thisBtn", open).ok);
    EXPECT_EQ(select->CurrentState()->CurrentId, 2);
    ASSERT_TRUE(driver.tap("Popup-ResultItem_Select/_selectBtn").ok);
    ASSERT_TRUE(closeRewards(driver)) << "the chosen rune comes in the reward list";
    EXPECT_EQ(takeRequestsOf(driver, "storehouse/use_pick_item"), 1);
    EXPECT_GT(held(), before) << "the bag counts the chosen rune";
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

// The ticket purchase and the sweep, each with its reply lost and then cut short after the servers made it: after
// the one popup the chooser is gone and the page shows the servers' tickets, and the holdings are theirs.
TEST(AbyssJourney, PaymentsWhoseRepliesAreLostShowTheServersTickets) {
    struct Payment {
        const char* action;
        const char* button;
        int change;
    };
    const Payment cases[] = {{"abyss/buy_ticket", "tBuyTicketBtn", 1}, {"abyss/battle_sweep", "tBtn_sweep", -1}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.action);
        Driver driver(veteranAtTitle());
        std::string why;
        ASSERT_TRUE(enterAbyss(driver, &why)) << why;
        ASSERT_TRUE(driver.until("PopupAbyssRollbackClaim").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("_claimBtn").ok);
        ASSERT_TRUE(closeRewards(driver));
        driver.wait(0.5);
        auto* page = UIManager::get<PageAbyssInfinit>(UI::Type::PageAbyssInfinit);
        ASSERT_NE(page, nullptr);
        // A sweep replays a floor already cleared.
        page->SelectLevel(D::GetPlayerAbyss()->best_floor);
        driver.wait(0.5);
        for (bool cut : {false, true}) {
            SCOPED_TRACE(cut ? "cut short" : "lost");
            closePopups(driver, 1);
            int64_t held = serverValue(driver, "player_abyss", "ticket_count");
            driver.loseReply(c.action, cut);
            auto tap = tapOnScreen(driver, "PageAbyssInfinit", c.button);
            ASSERT_TRUE(tap.ok) << tap.output;
            ASSERT_TRUE(driver.until("MultiPay").ok);
            driver.wait(0.5);
            ASSERT_TRUE(tapOnScreen(driver, "MultiPay", "_confirmBtn").ok);
            EXPECT_TRUE(closeErrorPopup(driver)) << "one popup tells of the failure";
            driver.wait(1);
            ASSERT_EQ(serverValue(driver, "player_abyss", "ticket_count"), held + c.change) << "the servers made it";
            EXPECT_EQ(D::GetPlayerAbyss()->ticket_count, held + c.change);
            EXPECT_EQ(page->tObjEnumSlot->_enumValueText->plainText(), std::to_string(held + c.change));
            EXPECT_FALSE(UIManager::isActive(UI::Type::MultiPay)) << "the chooser on a past count is gone";
            EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
            EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
        }
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

namespace {

using DuckSlot = SlotResultRewardRuneDuckBtn;

/// The slot cells the altar page draws, by slot.
std::map<int, DuckSlot*> drawnAltarSlots(PageAbyssDuck& page) {
    std::map<int, DuckSlot*> out;
    for (auto* cell : page.gameObject().getComponentsInChildren<DuckSlot>(false))
        if (cell->slotIndex() >= 0) out[cell->slotIndex()] = cell;
    return out;
}

/// The altar as its page draws it: the title, the colour held, and each slot drawn: open with a rune or empty, the
/// next to open, or closed.
std::string shownAltar() {
    auto* page = UIManager::get<PageAbyssDuck>(UI::Type::PageAbyssDuck);
    auto panel = D::GetAbyssDuckPanel();
    if (!page || !panel) return "no altar";
    std::string out = page->Text_ContentsName->plainText() + ", colour " + std::to_string(panel->duck_color_id);
    for (auto& [index, cell] : drawnAltarSlots(*page)) {
        bool rune = cell->tSlotResultReward->gameObject().activeSelf();
        out += ", " + std::to_string(index) + ":" +
               (cell->visualState() == DuckSlot::SlotVisualState::Unlocked    ? (rune ? "rune" : "open")
                : cell->visualState() == DuckSlot::SlotVisualState::CanUnlock ? "next"
                                                                              : "closed");
    }
    return out;
}

/// The same drawn from the servers' record, for the slots the page draws.
std::string serversAltar(Driver& driver) {
    auto account = driver.servers().storedAccount(driver.servers().accountName());
    auto* value = account ? account->if_contains("abyss_duck_panel") : nullptr;
    auto* page = UIManager::get<PageAbyssDuck>(UI::Type::PageAbyssDuck);
    if (!value || !value->is_object() || !page) return "no altar";
    auto& panel = value->as_object();
    auto* pet = panel.if_contains("pet_type");
    auto* colour = panel.if_contains("duck_color_id");
    std::string out = Locale::get(PageAbyssDuck::TitleKeyOf(pet && pet->is_string() ? pet->as_string().c_str() : "")) +
                      ", colour " + std::to_string(colour && colour->is_int64() ? colour->as_int64() : 0);
    std::map<int64_t, const boost::json::object*> slots;
    int open = 0;
    for (auto& s : panel.at("slots").as_array()) {
        slots[s.at("slot_index").as_int64()] = &s.as_object();
        if (s.at("is_unlocked").as_bool()) ++open;
    }
    for (auto& [index, cell] : drawnAltarSlots(*page)) {
        auto* s = slots.contains(index) ? slots[index] : nullptr;
        bool unlocked = s && s->at("is_unlocked").as_bool();
        bool rune = s && s->at("rune_instance_id").as_int64() > 0;
        out += ", " + std::to_string(index) + ":" +
               (unlocked        ? (rune ? "rune" : "open")
                : index == open ? "next"
                                : "closed");
    }
    return out;
}

/// Taps the altar's slot of that index, as its page draws it.
Driver::Result tapAltarSlot(Driver& driver, int index) {
    for (int k = 0; auto* b = driver.find("thisBtn", k); ++k) {
        auto* cell = b->getComponentInParent<DuckSlot>();
        if (cell && cell->slotIndex() == index) return driver.tap("thisBtn", k);
    }
    return {false, "no slot " + std::to_string(index) + " shows"};
}

}  // namespace

// The altar's paid actions (a new look, a slot opened, a rune taken out, a colour rolled), each with its reply lost
// and then cut short after the servers made it: after the one popup the altar page shows the servers' panel and the
// holdings are theirs; the next time each goes through.
TEST(AbyssJourney, AltarPaymentsWhoseRepliesAreLostShowTheServersAltar) {
    using Step = std::function<void(Driver&)>;
    struct Payment {
        const char* action;
        Step pay;
    };
    const Payment cases[] = {
        {"abyss/duck_switch_pet",
         [](Driver& d) {
             // The look after the one worn.
             const char* looks[] = {"sheep", "fox", "loong", "duck"};
             int next = 0;
             for (int i = 0; i < 4; ++i)
                 if (D::GetAbyssDuckPanel()->pet_type == looks[i]) next = (i + 1) % 4;
             ASSERT_TRUE(tapOnScreen(d, "PageAbyssDuck", "switchBtn").ok);
             ASSERT_TRUE(d.until("PopupAbyssDuckSwitch").ok);
             d.wait(0.5);
             ASSERT_TRUE(d.tap("Btn_imag" + std::to_string(next + 1)).ok);
             d.wait(0.5);
             ASSERT_TRUE(d.tap("Btn_ok").ok);
             ASSERT_TRUE(confirmYes(d));
         }},
        {"abyss/duck_unlock_slot",
         [](Driver& d) {
             ASSERT_TRUE(tapAltarSlot(d, PageAbyssDuck::GetUnlockedSlotCount(D::GetAbyssDuckPanel().tryGet())).ok);
             ASSERT_TRUE(confirmYes(d));
         }},
        {"abyss/duck_extract_rune",
         [](Driver& d) {
             // A rune first goes into the first empty slot, for nothing; taking it out is paid.
             int slot = PageAbyssDuck::GetFirstEmptyUnlockedSlotIndex(D::GetAbyssDuckPanel().tryGet());
             ASSERT_GE(slot, 0);
             ASSERT_TRUE(tapAltarSlot(d, slot).ok);
             d.wait(1);
             ASSERT_TRUE(d.tap("tObjAbyssDuckRuneList/_thisBtn").ok);
             d.wait(1);
             ASSERT_NE(PageAbyssDuck::GetFirstEmptyUnlockedSlotIndex(D::GetAbyssDuckPanel().tryGet()), slot)
                 << "the rune did not go in";
             ASSERT_TRUE(tapAltarSlot(d, slot).ok);
             ASSERT_TRUE(confirmYes(d));
         }},
        // No screen rolls the colour; the request is made as a screen would make it.
        {"abyss/duck_random_color", [](Driver&) { AbyssLogic::DuckRandomColor(nullptr); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.action);
        Driver driver(veteranAtTitle());
        std::string why;
        ASSERT_TRUE(enterAbyss(driver, &why)) << why;
        UIManager::HideAllPopup();
        driver.wait(0.5);
        // The first look is free.
        ASSERT_TRUE(driver.tap("TBtn_AbyssDuck").ok);
        ASSERT_TRUE(driver.until("PopupAbyssDuckSwitch").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("Btn_imag2").ok);
        driver.wait(0.5);
        ASSERT_TRUE(driver.tap("Btn_ok").ok);
        ASSERT_TRUE(confirmYes(driver));
        driver.wait(1);
        ASSERT_EQ(shownAltar(), serversAltar(driver));
        for (bool cut : {false, true}) {
            SCOPED_TRACE(cut ? "cut short" : "lost");
            int64_t cash = serverHoldings(driver).cash;
            driver.loseReply(c.action, cut);
            c.pay(driver);
            EXPECT_TRUE(closeErrorPopup(driver)) << "one popup tells of the failure";
            driver.wait(1.5);
            EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup)) << "a second popup";
            if (serverHoldings(driver).cash >= cash) {
                ADD_FAILURE() << "the servers did not make it";
                break;
            }
            EXPECT_EQ(shownAltar(), serversAltar(driver));
            EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
            EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
        }
        c.pay(driver);
        driver.wait(1.5);
        EXPECT_EQ(driver.sent(std::string("game/") + c.action).lastStatus, 200) << "the next one was refused";
        EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup));
        EXPECT_EQ(shownAltar(), serversAltar(driver));
        for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
    }
}

// A level of the abyss's pass bought for gems, its reply lost after the servers sold it: after the one popup the
// chooser opened on the past gems is gone, the holdings are the servers', and the next purchase goes through.
TEST(AbyssJourney, APassLevelWhoseReplyIsLostLeavesTheServersGems) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(enterAbyss(driver, &why)) << why;
    ASSERT_TRUE(driver.until("PopupAbyssRollbackClaim").ok);
    driver.wait(0.5);
    ASSERT_TRUE(driver.tap("_claimBtn").ok);
    ASSERT_TRUE(closeRewards(driver));
    driver.wait(0.5);
    // Levels are sold in the pass's last three days. The stand-in servers keep their events a fixed time ahead of
    // their own clock, so the game's clock alone moves on to those days.
    foundation::TimeControl::setServerTime(foundation::TimeControl::getCurrentServerTime() + 16 * 86400);
    closePopups(driver, 2);
    ASSERT_TRUE(tapOnScreen(driver, "PageAbyssInfinit", "tBtn_PassContents").ok);
    ASSERT_TRUE(driver.until("Pass").ok);
    driver.wait(1);
    auto buy = [&] {
        auto tap = tapOnScreen(driver, "Pass", "tBuyLvBtn");
        ASSERT_TRUE(tap.ok) << tap.output;
        ASSERT_TRUE(driver.until("MultiPay").ok);
        driver.wait(0.5);
        // The chooser shows the gems it spends and the pass levels it buys, each by its icon.
        auto* chooser = UIManager::get<PopupMultiPay>(UI::Type::MultiPay);
        ASSERT_TRUE(chooser);
        EXPECT_TRUE(chooser->_currentValueImage->sprite()) << "no icon for the gems";
        EXPECT_TRUE(chooser->_sliderValueImage->sprite()) << "no icon for the pass levels";
        ASSERT_TRUE(tapOnScreen(driver, "MultiPay", "_confirmBtn").ok);
    };
    auto cash = [&] {
        return serverValue(driver, "player_cash", "cash1") + serverValue(driver, "player_cash", "cash2");
    };
    // A tap beside the chooser closes it without buying.
    {
        auto tap = tapOnScreen(driver, "Pass", "tBuyLvBtn");
        ASSERT_TRUE(tap.ok) << tap.output;
        ASSERT_TRUE(driver.until("MultiPay").ok);
        driver.wait(0.5);
        auto* chooser = UIManager::get<PopupMultiPay>(UI::Type::MultiPay);
        ASSERT_TRUE(chooser);
        // Near a corner of the screen, well clear of the centred panel.
        auto r = chooser->_dimBtn->gameObject().getComponent<engine::RectTransform>()->worldRect();
        engine::Vec2 beside{r.x + 24, r.y + 24};
        auto* hit = engine::EventSystem::hit(beside);
        ASSERT_TRUE(hit && (hit == &chooser->_dimBtn->gameObject() || hit->isChildOf(chooser->_dimBtn->gameObject())))
            << "beside the chooser lies " << (hit ? hit->path() : "nothing");
        engine::Input::injectPointerDown(beside);
        driver.frames(1);
        engine::Input::injectPointerUp(beside);
        driver.wait(0.5);
        EXPECT_FALSE(UIManager::isActive(UI::Type::MultiPay)) << "the tap beside the chooser left it open";
    }
    int64_t before = cash();
    driver.loseReply("abyss/buy_pass_season_exp");
    ASSERT_NO_FATAL_FAILURE(buy());
    EXPECT_TRUE(closeErrorPopup(driver)) << "one popup tells of the failure";
    driver.wait(1);
    EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup)) << "a second popup";
    ASSERT_LT(cash(), before) << "the servers sold the level";
    EXPECT_FALSE(UIManager::isActive(UI::Type::MultiPay)) << "the chooser on past gems is gone";
    EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "") << "the holdings differ from the servers'";
    EXPECT_FALSE(foundation::LoadingManager::GetNowLoading(foundation::LoadingType::Server));
    int64_t after = cash();
    ASSERT_NO_FATAL_FAILURE(buy());
    ASSERT_TRUE(waitUntil(driver, [&] { return cash() < after; }, 5)) << "the next purchase is made";
    driver.wait(1);
    EXPECT_FALSE(UIManager::isActive(UI::Type::SystemPopup));
    EXPECT_EQ(joinedDifferences(holdingsThatDiffer(driver)), "");
    for (auto& e : driver.unexpectedErrors()) ADD_FAILURE() << "error logged: " << e;
}

}  // namespace abyss_journey

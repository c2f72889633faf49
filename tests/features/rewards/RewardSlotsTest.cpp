// The reward slots built from their layouts: the quality frame and crop figure of a farm seed, a harvested fruit's
// icon after a larger reward in the same slot, the card of a hero the reward list shows as new, and the ids a
// purchase gives the lines that came back without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/Features.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/Label.h"
#include "features/contents/abyss/screens/AbyssPopups.h"
#include "features/contents/farm/screens/FarmShopPayState.h"
#include "features/contents/towers/screens/TowerInfiniteShop.h"
#include "features/events/campaigns/data/GiftShopDataSet.h"
#include "features/events/campaigns/screens/PopupGiftShopTokenShop.h"
#include "features/events/contents/ContentsInstall.h"
#include "features/heroes/HeroesInstall.h"
#include "features/heroes/data/Hero.h"
#include "features/home/HomeInstall.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/RewardsInstall.h"
#include "features/rewards/data/PickItemDataSet.h"
#include "features/rewards/screens/boxes/PopupResultItemSelect.h"
#include "features/rewards/screens/purchase/PopupMultiPay.h"
#include "features/rewards/screens/purchase/PopupMultiPayItem.h"
#include "features/rewards/screens/recruit/PageGacha.h"
#include "features/rewards/screens/recruit/PageGachaResult.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/shop/screens/content/ContentShop.h"
#include "features/social/guild/screens/GVGScreens.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"
#include "support/EngineFixture.h"
#include "support/PackageFixture.h"

namespace reward_slots_test {

using namespace features;
using T = foundation::ResultItemTarget;

namespace {

using testing_support::anySprite;

std::string nameOf(const engine::Image& image) { return image.sprite() ? image.sprite()->name : ""; }

/// Hero tables with the given hero rows and nothing else.
void heroTables(const char* heroes) {
    HeroDataSet::initModel(engine::Json::parse(std::string(R"({"hero_model_set":{
      "grade_effect_model":[],"hero_reveal_model":[],"hero_model":)") +
                                               heroes + R"(,
      "hero_grade_model":[{"grade":1}],"hero_promote_model":[],"hero_promote_bonus_stat_model":[],
      "hero_awake_bonus_stat_model":[],"hero_awake_model":[{"awake":0}],"hero_convert_model":[],
      "hero_convert_awaken_stone_model":[],"hero_skin_model":[],"hero_manage_model":[],"hero_facility_model":[],
      "hero_reveal_prob":"10","soul_link_const":{"default_count":2}}})"));
}

/// The screens' root of a test without the game's scenes.
class ScreenRunner : public engine::Component {
    COMPONENT(ScreenRunner)
};

class RewardSlotsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        home::install();
        installRewards();
        engine::Sprites::setResolver(anySprite);
        ui = testing_support::makeUiCanvas();
    }
    void TearDown() override {
        if (_screensRun) {
            UIManager::reset();
            ResourceManager::instantiator() = _savedInstantiator;
        }
        ui.reset();
        engine::Sprites::setResolver(nullptr);
        EngineTest::TearDown();
    }
    /// Screens shown through the screen manager, on this canvas, with none of their assets: each show that needs
    /// one names it in an error line.
    void runScreensWithoutAssets() {
        expectErrors();
        UIManager::init(ui->addComponent<ScreenRunner>());
        _savedInstantiator = ResourceManager::instantiator();
        ResourceManager::instantiator() = [](const std::string&) { return std::shared_ptr<engine::GameObject>(); };
        _screensRun = true;
    }
    /// The recruit result page, created, with the screens run as above.
    PageGachaResult* openRecruitResult() {
        installHeroes();  // the star rows
        runScreensWithoutAssets();
        auto* result = engine::Layouts::open<PageGachaResult>("rewards/Page-GachaResult", ui.get());
        if (result) result->onCreate();
        return result;
    }
    std::shared_ptr<engine::GameObject> ui;

private:
    bool _screensRun = false;
    ResourceManager::Instantiator _savedInstantiator;
};

// A seed's quality frame is its row's quality, and the first quality for a seed the tables do not know; the crop
// figure of the reward list's slot reads the quality from the seed's id alone.
TEST_F(RewardSlotsTest, ASeedIsFramedByItsRowsQualityAndItsFigureByItsId) {
    auto* slot = engine::Layouts::open<SlotResultReward>("rewards/Slot-ResultReward", ui.get());
    ASSERT_TRUE(slot && slot->tBg_seep);
    auto* anim = engine::Layouts::open<SlotResultRewardAnim>("rewards/Slot-ResultRewardAnim", ui.get());
    ASSERT_TRUE(anim && anim->tFigure);
    anim->OnCreate();
    struct Case {
        int seedId;
        const char *frame, *figure;
    };
    // No seed rows are loaded: 10305 names quality 3 in its id, 5 names none.
    const Case cases[] = {{10305, "icon_crop_qualit_1", "icon_crop_qualit_b_3"},
                          {5, "icon_crop_qualit_1", "icon_crop_qualit_b_0"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.seedId);
        slot->BuildInfo(T::FarmSeed, c.seedId, BBNumber(1));
        EXPECT_EQ(nameOf(*slot->tBg_seep), c.frame);
        anim->BuildInfo(T::FarmSeed, c.seedId, BBNumber(1));
        EXPECT_EQ(nameOf(*anim->tFigure), c.figure);
        EXPECT_TRUE(anim->tFigure->gameObject().activeSelf());
    }
}

// The use-N popup listens to its use-max switch only while it is open with a key to remember it under, and counts
// down to the caller's reset on the one-second tick: the line goes once the end is reached.
TEST_F(RewardSlotsTest, TheUseNPopupListensToItsSwitchOnlyWithAKeyAndCountsDownOnTheTick) {
    expectErrors();  // the currency icons are not loaded here
    engine::PreferenceStore::install(std::make_shared<engine::PreferenceStore>());
    auto* popup = engine::Layouts::open<PopupMultiPay>("rewards/Popup-MultiPay", ui.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    int64_t now = 1'800'000'000;
    // The device's clock stands still, so that no second turns between a text's writing and its check.
    engine::Clock::install(std::make_shared<engine::ManualClock>(now * 1000, 0));
    foundation::TimeControl::setServerTime(now);
    auto open = [&](bool withKey, int64_t endAt) {
        auto p = PopupMultiPay::MakeParam(T::Cash, T::None, 500, 50, 7, "t", "d", "e", nullptr, endAt, false);
        if (withKey) p->set("use_max_toggle_key", std::string("CSave_MULTIPAY_USE_MAX_TEST"));
        popup->isActive = true;
        popup->onActivate(p);
    };
    open(false, 0);
    EXPECT_EQ(popup->tusedToggle->onValueChanged.count(), 0u);
    EXPECT_FALSE(popup->_remainTimeObj->activeSelf());
    popup->onDeactivate();
    open(true, now + 3);
    EXPECT_EQ(popup->tusedToggle->onValueChanged.count(), 1u);
    EXPECT_TRUE(popup->_remainTimeObj->activeSelf());
    auto left = [&] { return foundation::TimeControl::getRemainTimeStr(foundation::TimeStrType::HH_mm_ss, now + 3); };
    EXPECT_EQ(popup->_remainTimeText->plainText(), left());
    popup->tusedToggle->setOn(true);
    EXPECT_EQ(popup->currentCount(), 7);
    popup->_remainTimeText->setText("");
    foundation::TimeControl::setServerTime(now + 1);
    foundation::TickGenerator::tick();
    EXPECT_EQ(popup->_remainTimeText->plainText(), left()) << "each tick writes the time left";
    foundation::TimeControl::setServerTime(now + 3);
    foundation::TickGenerator::tick();
    EXPECT_FALSE(popup->_remainTimeObj->activeSelf()) << "the end hides the line";
    popup->onDeactivate();
    EXPECT_EQ(popup->tusedToggle->onValueChanged.count(), 0u);
    foundation::CSave::DelData("CSave_MULTIPAY_USE_MAX_TEST");
    engine::PreferenceStore::install(nullptr);
    foundation::TimeControl::reset();
    engine::Clock::install(nullptr);
}

// A harvested fruit drawn where a hero was shows its icon at the ordinary size.
TEST_F(RewardSlotsTest, AFruitDrawnAfterAHeroTakesTheOrdinarySize) {
    auto* slot = engine::Layouts::open<SlotResultReward>("rewards/Slot-ResultReward", ui.get());
    ASSERT_TRUE(slot);
    slot->BuildInfo(T::Hero, 7, BBNumber(1));
    ASSERT_FLOAT_EQ(slot->_iconImage->gameObject().localScale().x, 1.25f);
    slot->BuildFarmWarehouseFruit(0, 2, 3);
    EXPECT_FLOAT_EQ(slot->_iconImage->gameObject().localScale().x, 1.f);
    EXPECT_EQ(nameOf(*slot->tBg_seep), "icon_crop_qualit_2");
    EXPECT_EQ(slot->_amountText->plainText(), "3");
}

// A caller-configured purchase whose reply names a reward without its id gives the line the id it stands for: with no
// pick-box entry only meteor stones take the reward's id; with an entry the tables lack, every line without an id.
TEST_F(RewardSlotsTest, APurchaseGivesALineWithoutItsIdTheIdItStandsFor) {
    auto* popup = engine::Layouts::open<PopupMultiPayItem>("rewards/Popup-MultiPay_Item", ui.get());
    ASSERT_TRUE(popup);
    using foundation::ResultItemUtil;
    struct Case {
        const char* what;
        int pickId, rewardId;
        int meteorId, cashId;  // the ids after filling
    };
    const Case cases[] = {{"no entry, reward 2", 0, 2, 2, 0},
                          {"no entry, no reward id", 0, 0, 0, 0},
                          {"an entry the tables lack, reward 5", 999, 5, 5, 5},
                          {"an entry the tables lack, no reward id", 999, 0, 0, 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        PopupMultiPayItemCommonState state(*popup);
        state._pickId = c.pickId;
        state._rewardId = c.rewardId;
        std::vector<foundation::ResultItemRef> lines{ResultItemUtil::MakeResultItem(T::IslMeteorStone, 0, 3),
                                                     ResultItemUtil::MakeResultItem(T::Cash, 0, 10)};
        state.FillMissingRewardId(lines);
        EXPECT_EQ(lines[0]->reward_id, c.meteorId);
        EXPECT_EQ(lines[1]->reward_id, c.cashId);
    }
}

// A gift-shop good paid in something other than gift tokens shows the plain icon of its currency in the balance
// and names its cost id only in the price; a gift-token good shows the content's own token in both.
TEST_F(RewardSlotsTest, AGiftGoodsBalanceShowsItsCurrencysPlainIcon) {
    auto* popup = engine::Layouts::open<PopupMultiPayItem>("rewards/Popup-MultiPay_Item", ui.get());
    ASSERT_TRUE(popup);
    GiftShopDataSet::InitModel(engine::Json::parse(R"({"gift_shop_model_set":{"gift_contents":[],"gift_shop":[],
        "gift_achieve_reward":[],"gift_exchange":[
        {"short_gift_id":4,"shop_id":1,"reward_type":"Cash","reward_amount":5,"cost_type":"AwakenOrb","cost_id":7,
         "cost_amount":2,"max_buy_count":3},
        {"short_gift_id":4,"shop_id":2,"reward_type":"Cash","reward_amount":5,"cost_type":"GiftToken","cost_id":9,
         "cost_amount":2,"max_buy_count":3}]}})"));
    struct Case {
        int shopId, iconId, priceId;
    } cases[] = {{1, 0, 7}, {2, 4, 4}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.shopId);
        PopupMultiPayItemGiftShopState state(*popup);
        state.OnBegin(PopupMultiPayItemGiftShopState::MakeParam(4, c.shopId));
        EXPECT_EQ(state.offer().costIconId, c.iconId);
        EXPECT_EQ(state.offer().priceId, c.priceId);
    }
    GiftShopDataSet::clear();
}

// The count goes from 1 to the row's maximum, one step a tap and no further at either end, and the price follows it;
// a close blanks the count and the price but leaves what was sold until the next opening names its own.
TEST_F(RewardSlotsTest, TheBuyCountStepsWithinItsRangeAndACloseBlanksIt) {
    auto* popup = engine::Layouts::open<PopupMultiPayItem>("rewards/Popup-MultiPay_Item", ui.get());
    ASSERT_TRUE(popup);
    popup->onCreate();
    popup->onActivate(PopupMultiPayItemCommonState::MakeParam(
        "Mana", T::Mana, 0, 10, T::Cash, 0, 7, 25, [] { return int64_t(1000); }, nullptr, 0));
    EXPECT_EQ(popup->_countText->plainText(), "1/25");
    popup->OnClickDownBtn();
    EXPECT_EQ(popup->_countText->plainText(), "1/25") << "down at one";
    popup->OnClickUpBtn();
    popup->OnClickUpBtn();
    EXPECT_EQ(popup->_countText->plainText(), "3/25");
    auto price = [&] {
        auto* cost = popup->_buyBtn->gameObject().find("Cost");
        auto* label = cost ? cost->getComponent<engine::Label>() : nullptr;
        return label ? label->plainText() : std::string("no cost label");
    };
    EXPECT_NE(price().find("21"), std::string::npos) << price();
    for (int i = 0; i < 30; ++i) popup->OnClickUpBtn();
    EXPECT_EQ(popup->_countText->plainText(), "25/25") << "up stops at the maximum";
    std::string sold = popup->_rewardName->plainText();
    EXPECT_FALSE(sold.empty());
    popup->onDeactivate();
    EXPECT_EQ(popup->currentCount(), 0);
    EXPECT_EQ(popup->_countText->plainText(), "0/0") << "the closed slider counts down to nothing";
    EXPECT_EQ(price(), "");
    EXPECT_EQ(popup->_rewardName->plainText(), sold) << "the closed state leaves the reward as it was";
}

// The popup has no state until its first opening; opening again in the state it is in keeps what it shows and says so
// in the log, as the shared state machine does.
TEST_F(RewardSlotsTest, TheBuyPopupBeginsItsFirstStateAtItsFirstOpeningAndKeepsTheCurrentOne) {
    auto* popup = engine::Layouts::open<PopupMultiPayItem>("rewards/Popup-MultiPay_Item", ui.get());
    ASSERT_TRUE(popup);
    popup->onCreate();
    EXPECT_EQ(popup->currentState(), nullptr) << "no state before the first opening";
    auto open = [&] {
        popup->onActivate(PopupMultiPayItemCommonState::MakeParam(
            "Mana", T::Mana, 0, 10, T::Cash, 0, 7, 25, [] { return int64_t(1000); }, nullptr, 0));
    };
    open();
    popup->OnClickUpBtn();
    std::vector<std::string> lines;
    int id = engine::Log::listen([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
    open();
    engine::Log::unlisten(id);
    EXPECT_EQ(popup->_countText->plainText(), "2/25") << "the current state is not begun again";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("This state equals current state.Common") != std::string::npos;
    }));
    popup->onDeactivate();
}

/// A content shop's buy-several state whose purchase only notes the entry it would send.
template <class State>
struct ShopProbe : State {
    explicit ShopProbe(PopupMultiPayItem& popup) : State(popup) {}
    int sentPick = -1;
    void Buy(int pickId, int, RewardLinesCallback, std::function<void()>) override { sentPick = pickId; }
    BBNumber Owned() const override { return BBNumber(1000); }
    void sell(T reward) {
        this->_good.rewardType = reward;
        this->_good.rewardId = 1;
    }
    bool merges() const { return this->MergesLines(); }
};

// The guild war's, the star tower's and the farm's shops buy a pick box at once, with no entry, as their slots ask
// for the entry before this popup; the guild war and the tower show the bought lines as the servers sent them, the
// farm and the abyss merge them.
TEST_F(RewardSlotsTest, ContentShopsAskForAPickOrMergeTheirLinesOnlyWhereTheyDo) {
    auto* popup = engine::Layouts::open<PopupMultiPayItem>("rewards/Popup-MultiPay_Item", ui.get());
    ASSERT_TRUE(popup);
    // The entry each sends for a pick box, bought at once.
    auto buy = [popup]<class State>(State*) {
        ShopProbe<State> probe(*popup);
        probe.sell(T::PickHero);
        probe.OnClickBuy();
        return probe.sentPick;
    };
    auto merges = [popup]<class State>(State*) { return ShopProbe<State>(*popup).merges(); };
    EXPECT_EQ(buy(static_cast<PopupMultiPayItemGVGState*>(nullptr)), 0) << "guild war";
    EXPECT_EQ(buy(static_cast<TowerInfiniteState*>(nullptr)), 0) << "star tower";
    EXPECT_EQ(buy(static_cast<PopupMultiPayItemFarmState*>(nullptr)), 0) << "farm";
    EXPECT_FALSE(merges(static_cast<PopupMultiPayItemGVGState*>(nullptr))) << "guild war";
    EXPECT_FALSE(merges(static_cast<TowerInfiniteState*>(nullptr))) << "star tower";
    EXPECT_TRUE(merges(static_cast<PopupMultiPayItemFarmState*>(nullptr))) << "farm";
    EXPECT_TRUE(merges(static_cast<PopupMultiPayItemAbyssState*>(nullptr))) << "abyss";
}

/// A content shop's buy-several state whose purchase succeeds at once with the lines given.
template <class State>
struct BoughtProbe : State {
    BoughtProbe(PopupMultiPayItem& popup, std::vector<foundation::ResultItemRef> got) : State(popup), got(got) {}
    std::vector<foundation::ResultItemRef> got;
    void Buy(int, int, RewardLinesCallback done, std::function<void()>) override { done(got); }
    BBNumber Owned() const override { return BBNumber(1000); }
};

int told = 0;
void countTold() { ++told; }

// What a content shop's purchase shows and whom it tells: the abyss and the farm show a bought hero in the hero
// reward list (the screen that suits the first line), the guild war and the star tower in the reward list; the farm's
// shop is told once, by the farm's own reply, and not a second time by the popup.
TEST_F(RewardSlotsTest, ABoughtHeroShowsWhereItsShopShowsItAndTheShopIsToldOnce) {
    runScreensWithoutAssets();  // the reward screens are not built here: each show names the screen it asked for
    auto* popup = engine::Layouts::open<PopupMultiPayItem>("rewards/Popup-MultiPay_Item", ui.get());
    ASSERT_TRUE(popup);
    auto hero = [] { return std::vector{foundation::ResultItemUtil::MakeResultItem(T::Hero, 5, 1)}; };
    auto bought = [&]<class State>(State*, foundation::MMKey key) {
        told = 0;
        foundation::MM::sub(key, &countTold);
        BoughtProbe<State> probe(*popup, hero());
        probe.OnClickBuy();
        frames(3);
        foundation::MM::unsub(key, &countTold);
        auto errors = takeErrors();
        std::string shown = errors.empty() ? "" : errors.back().substr(errors.back().rfind(' ') + 1);
        return std::pair{shown, told};
    };
    using foundation::MMKey;
    EXPECT_EQ(bought(static_cast<PopupMultiPayItemAbyssState*>(nullptr), MMKey::AbyssShopBuy),
              std::pair(std::string("RewardListHero"), 1))
        << "abyss";
    EXPECT_EQ(bought(static_cast<PopupMultiPayItemFarmState*>(nullptr), MMKey::FarmShopBuy),
              std::pair(std::string("RewardListHero"), 0))
        << "farm";
    EXPECT_EQ(bought(static_cast<PopupMultiPayItemGVGState*>(nullptr), MMKey::GVGShopBuy),
              std::pair(std::string("RewardList"), 1))
        << "guild war";
    EXPECT_EQ(bought(static_cast<TowerInfiniteState*>(nullptr), MMKey::TowerInfiniteShopBuy),
              std::pair(std::string("RewardList"), 1))
        << "star tower";
}

/// The farm shop's state with the kind of its price set, telling what the player holds to pay it.
struct FarmHoldingProbe : PopupMultiPayItemFarmState {
    using PopupMultiPayItemFarmState::PopupMultiPayItemFarmState;
    BBNumber holds(T cost) {
        _good.costType = cost;
        return Owned();
    }
};

// The farm shop is paid in farm tokens or cash; a price of any other kind is paid with nothing the player holds, even
// where the player holds some of that kind elsewhere.
TEST_F(RewardSlotsTest, AFarmPriceOfAnotherKindIsPaidWithNothing) {
    app::installFeatures();
    PlayerDataSet::SetPlayerResource(engine::Json::parse(R"({"gacha_ticket":7})"));
    ASSERT_EQ(ContentShop::Holding(T::GachaTicket), BBNumber(7)) << "the tickets are held";
    auto* popup = engine::Layouts::open<PopupMultiPayItem>("rewards/Popup-MultiPay_Item", ui.get());
    ASSERT_TRUE(popup);
    FarmHoldingProbe probe(*popup);
    EXPECT_EQ(probe.holds(T::GachaTicket), BBNumber(0));
    PlayerDataSet::reset();
}

/// The packed package brought up offline, for the hero thumbnails of its atlases.
class HeroRewardCardTest : public testing_support::PackageTest {
protected:
    HeroRewardCardTest() : PackageTest("hero-reward-card") {}
    void SetUp() override {
        PackageTest::SetUp();
        installKit();
        home::install();
        installRewards();
        facade = engine::GameObject::create("ResourceManager");
        facade->addComponent<ResourceManager>();
        run(bringUp());
        ResourceManager::useActivePackage();
        ResourceManager::InitYooAssetAtlasSet();
        ui = testing_support::makeUiCanvas();
    }
    void TearDown() override {
        ui.reset();
        facade.reset();
        PackageTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> facade, ui;
};

// A new hero's card shows the hero's thumbnail of its first skin.
TEST_F(HeroRewardCardTest, ANewHerosCardShowsTheThumbnailOfItsFirstSkin) {
    auto* card = engine::Layouts::open<SlotResultItemHero>("rewards/Slot-ResultItemHero", ui.get());
    ASSERT_TRUE(card);
    auto view = engine::makeRef<HeroView>();
    view->hero_id = 7;
    view->is_new = true;
    card->OnActivate(*SlotResultItemHero::MakeParam(view));
    EXPECT_EQ(nameOf(*card->_baseThumb), "thum_7_1");
}

// The amount's colours: red when short and pale yellow otherwise; the have-over-need form writes what is held in
// dark brown when it is enough and in red when not.
TEST_F(RewardSlotsTest, AnAmountIsColouredByWhetherItIsEnough) {
    auto* slot = engine::Layouts::open<SlotResultReward>("rewards/Slot-ResultReward", ui.get());
    ASSERT_TRUE(slot);
    slot->BuildLackCountTextColor(true);
    EXPECT_EQ(slot->_amountText->color, foundation::ZUtil::hexToColor("E70000"));
    slot->BuildLackCountTextColor(false);
    EXPECT_EQ(slot->_amountText->color, foundation::ZUtil::hexToColor("FBFF94"));
    struct Case {
        int have, need;
        const char* text;
    } cases[] = {{5, 3, "<color=#3D311F>5</color>/3"},
                 {3, 3, "<color=#3D311F>3</color>/3"},
                 {2, 3, "<color=#E70000>2</color>/3"}};
    for (auto& c : cases) {
        slot->BuildInfo(T::Cash, 0, BBNumber(c.have), BBNumber(c.need));
        EXPECT_EQ(slot->_amountText->text(), c.text) << c.have;
    }
}

// The reward info draws its reward with no amount and hides the slot's amount; a captain's equipment shows its own
// look in place of the slot.
TEST_F(RewardSlotsTest, TheRewardInfoHidesTheSlotsAmountAndShowsEquipmentByItsOwnLook) {
    auto* info = engine::Layouts::open<PopupResultRewardInfo>("rewards/Popup-ResultReward_Info", ui.get());
    ASSERT_TRUE(info);
    info->onCreate();
    info->onActivate(PopupResultRewardInfo::MakeParam(RewardTarget::Cash, 0));
    auto& amount = info->_rewardSlot->_amountText;
    EXPECT_EQ(amount->text(), "0");
    EXPECT_FALSE(amount->gameObject().activeSelf());
    EXPECT_TRUE(info->_rewardSlot->gameObject().activeSelf());
    EXPECT_FALSE(info->_equipImage->activeSelf());
    info->onActivate(PopupResultRewardInfo::MakeParam(RewardTarget::CaptainEquipment, 1));
    EXPECT_FALSE(info->_rewardSlot->gameObject().activeSelf());
    EXPECT_TRUE(info->_equipImage->activeSelf());
    EXPECT_EQ(info->_descText->plainText(), foundation::Locale::get("REWARD.DESC_1100"));
}

// The pull buttons, and the result page's pull-again buttons priced as they are, show their prices in the price's own
// colour, also when the player cannot pay them: a tap then invites to the shop, which the price does not announce.
TEST_F(RewardSlotsTest, ThePullPricesKeepTheirColourWhenThePlayerCannotPay) {
    installEventContents();  // the page's small carousel shows event banners
    installHeroes();         // the result cells' star grids
    GachaDataSet::initModel(engine::Json::parse(
        R"({"gacha_model_set":{"gacha_const_model":{"one_gacha_price":300,"multi_gacha_price":2700},"gacha_hero_pool_str":""}})"));
    PlayerDataSet::setPlayerCash(engine::Json::parse(R"({"cash":0,"paid_cash":0})"));
    auto* page = engine::Layouts::open<PageGacha>("rewards/Page-Gacha", ui.get());
    ASSERT_TRUE(page);
    page->BuildInfo();
    auto* result = engine::Layouts::open<PageGachaResult>("rewards/Page-GachaResult", ui.get());
    ASSERT_TRUE(result);
    result->BuildGachaBtn();
    for (auto* button : {&*page->_oneBtn, &*page->_multiBtn, &*result->_againOneBtn, &*result->_againMultiBtn}) {
        auto* cost = button->gameObject().find("Cost");
        ASSERT_TRUE(cost);
        EXPECT_EQ(cost->getComponent<engine::Label>()->color, button->costColor) << button->gameObject().name();
    }
    EXPECT_FALSE(PageGacha::OnePrice().affordable);
    PlayerDataSet::reset();
    GachaDataSet::clear();
}

// The popup opens without an error; without the start scene's host the choice is handed back at once, with an
// error line, and the popup closes.
TEST_F(RewardSlotsTest, AChoiceWithoutItsHostIsHandedBackAtOnce) {
    expectErrors();
    app::installFeatures();  // the box's rows of every kind (gear, heroes, runes) are of their features' classes
    auto* popup = engine::Layouts::open<PopupResultItemSelect>("rewards/Popup-ResultItem_Select", ui.get());
    ASSERT_TRUE(popup);
    popup->onCreate();
    int chosen = 0;
    popup->onActivate(
        PopupResultItemSelect::MakeParam(T::PickCaptainSkinColorStone, 101, [&](int id) { chosen = id; }));
    ASSERT_TRUE(popup->CurrentState());
    popup->CurrentState()->CurrentId = 42;
    // Every row's layout finds the nodes its looks change (the gear slot's rarity frame among them).
    for (auto& e : takeErrors()) ADD_FAILURE() << "opening the popup logged: " << e;
    popup->OnClickSelectBtn();
    EXPECT_EQ(chosen, 42);
    auto errors = takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("StartMain.Instance is null, invoke callback immediately"), std::string::npos)
        << errors[0];
}

// The awakening choices come and go with their background, which covers the list under them: a tap there does
// nothing, and a choice, the awakening button again or the popup's close hides both.
TEST_F(RewardSlotsTest, ChooseOneAwakenChoicesComeWithTheirBackground) {
    app::installFeatures();
    auto* popup = engine::Layouts::open<PopupResultItemSelect>("rewards/Popup-ResultItem_Select", ui.get());
    ASSERT_TRUE(popup);
    popup->onCreate();
    auto& choices = *popup->_awakenFilterPopup;
    auto& bg = popup->_awakenFilterPopupBg->gameObject();
    auto shown = [&] { return std::pair(choices.activeSelf(), bg.activeSelf()); };
    const std::pair<bool, bool> both{true, true}, neither{false, false};
    struct Case {
        const char* name;
        std::function<void()> close;
    } cases[] = {
        {"a choice", [&] { popup->_awakenFilterFullBtn->onClick(); }},
        {"the awakening button again", [&] { popup->_awakenFilterBtn->onClick(); }},
        {"the popup's close", [&] { popup->onDeactivate(); }},
    };
    for (auto& c : cases) {
        popup->onActivate(PopupResultItemSelect::MakeParam(T::PickHero, 999, nullptr));
        EXPECT_EQ(shown(), neither) << c.name;
        popup->_awakenFilterBtn->onClick();
        EXPECT_EQ(shown(), both) << c.name;
        popup->_awakenFilterPopupBg->onClick();
        EXPECT_EQ(shown(), both) << c.name << ": a tap on the background leaves them";
        c.close();
        EXPECT_EQ(shown(), neither) << c.name;
    }
}

// Every kind of box lists its entries on the popup's one list, laid out for its own rows: a familiar box's four
// cells a row, then a mixed box's five, and back; the rows of the kind shown before leave the list.
TEST_F(RewardSlotsTest, EveryKindOfBoxListsOnTheOneListInItsOwnRows) {
    app::installFeatures();
    PickItemDataSet::InitModel(engine::Json::parse(R"({"pick_item":{"hero":[],"hero_condition":[],"equip":[],
        "equip_condition":[],"soul":[],"soul_condition":[],
        "familiar_soul":[{"id":7,"familiar_id":1,"soul_count":3},{"id":7,"familiar_id":2,"soul_count":5}],
        "common":[{"id":10,"pick_id":11,"reward_type":"Cash","order":1},{"id":10,"pick_id":12,"reward_type":"Mana",
                   "order":2},{"id":10,"pick_id":13,"reward_type":"Essence","order":3}]}})"));
    auto* popup = engine::Layouts::open<PopupResultItemSelect>("rewards/Popup-ResultItem_Select", ui.get());
    ASSERT_TRUE(popup);
    popup->onCreate();
    auto& list = *popup->_scroll;
    struct Case {
        T kind;
        int box;
        engine::GameObject* rowTemplate;
        const char* rowClass;
        int columns;
        int rows;
    };
    const Case cases[] = {
        {T::PickFamiliarSoul, 7, &popup->_tempFamiliarSoulSlot->gameObject(), "SlotResultItemFamiliarSoulSelect", 4, 2},
        {T::PickCommon, 10, &popup->_tempCommonSlot->gameObject(), "SlotResultRewardBtn", 5, 3},
        {T::PickFamiliarSoul, 7, &popup->_tempFamiliarSoulSlot->gameObject(), "SlotResultItemFamiliarSoulSelect", 4, 2},
    };
    for (auto& c : cases) {
        popup->onActivate(PopupResultItemSelect::MakeParam(c.kind, c.box, nullptr));
        EXPECT_EQ(list.rowTemplate(), c.rowTemplate) << c.rowClass;
        EXPECT_EQ(list.columns, c.columns) << c.rowClass;
        EXPECT_EQ(list.count(), c.rows) << c.rowClass;
        int shown = 0;
        for (auto& row : list.content()->gameObject().children()) {
            if (!row->activeSelf()) continue;
            ++shown;
            bool ofKind = false;
            for (auto& component : row->components()) ofKind = ofKind || component->className() == c.rowClass;
            EXPECT_TRUE(ofKind) << row->name() << " shows among the rows of " << c.rowClass;
        }
        EXPECT_EQ(shown, c.rows) << c.rowClass;
        popup->onDeactivate();
    }
    PickItemDataSet::InitModel(engine::Json::parse(R"({"pick_item":{"hero":[],"hero_condition":[],"equip":[],
        "equip_condition":[],"soul":[],"soul_condition":[],"familiar_soul":[]}})"));
}

// The popup's state machine has no state until the popup first opens: a first opening of a box kind without a state
// leaves the screen as laid out (the filter widget shown) and the shared machine notes the missing state; only a close
// puts the popup in its init state, and a close in that state begins nothing again and says so.
TEST_F(RewardSlotsTest, TheChooseOnePopupHasNoStateUntilItsFirstOpening) {
    app::installFeatures();
    auto* popup = engine::Layouts::open<PopupResultItemSelect>("rewards/Popup-ResultItem_Select", ui.get());
    ASSERT_TRUE(popup);
    popup->onCreate();
    EXPECT_EQ(popup->CurrentState(), nullptr);
    std::vector<std::string> lines;
    auto saved = foundation::Log::level();
    foundation::Log::setLevel(foundation::Log::Level::TRACE);
    int id = engine::Log::listen([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
    auto logged = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != l.npos; });
    };
    popup->onActivate(PopupResultItemSelect::MakeParam(T::PickFamiliar, 1, nullptr));
    EXPECT_EQ(popup->CurrentState(), nullptr);
    EXPECT_TRUE(logged("This state is null. State is PickFamiliar"));
    EXPECT_TRUE(popup->_uiFilter->gameObject().activeSelf());
    popup->onDeactivate();
    ASSERT_TRUE(popup->CurrentState());
    EXPECT_EQ(popup->CurrentState()->rewardType, T::None);
    EXPECT_FALSE(popup->_uiFilter->gameObject().activeSelf());
    popup->onDeactivate();
    EXPECT_TRUE(logged("This state equals current state.None"));
    engine::Log::unlisten(id);
    foundation::Log::setLevel(saved);
}

// The choose-one popup takes from its parameters only what the box kind reads: a condition rune box lists its own
// runes with the not-owned area even when handed a conversion quality, a quality that is no text is no conversion,
// and a select callback of the wrong kind is told in an error line and goes nowhere.
TEST_F(RewardSlotsTest, AChoosePopupReadsOnlyTheParametersOfItsKind) {
    expectErrors();
    app::installFeatures();
    auto* popup = engine::Layouts::open<PopupResultItemSelect>("rewards/Popup-ResultItem_Select", ui.get());
    ASSERT_TRUE(popup);
    popup->onCreate();
    struct Case {
        const char* name;
        T kind;
        std::function<void(UIParam&)> extra;
        bool noneHaveShown;
        bool erred;
    };
    const Case cases[] = {
        {"condition box with a quality", T::PickRuneCondition,
         [](UIParam& p) { p.set("abyssConversionQuality", std::string("Legend")); }, true, false},
        {"rune box with a quality of no text", T::PickRune, [](UIParam& p) { p.set("abyssConversionQuality", 3); },
         true, false},
        {"rune box with a conversion", T::PickRune,
         [](UIParam& p) { p.set("abyssConversionQuality", std::string("Legend")); }, false, false},
        {"callback of the wrong kind", T::PickRune, [](UIParam& p) { p.set("selectCb", std::function<void()>([] {})); },
         true, true},
    };
    for (auto& c : cases) {
        auto param = PopupResultItemSelect::MakeParam(c.kind, 999, nullptr);
        c.extra(*param);
        popup->onActivate(param);
        EXPECT_EQ(popup->_noneHaveObj->activeSelf(), c.noneHaveShown) << c.name;
        auto errors = takeErrors();
        EXPECT_EQ(errors.size(), c.erred ? 1u : 0u) << c.name;
        if (c.erred && !errors.empty()) EXPECT_NE(errors[0].find("selectCb"), std::string::npos) << errors[0];
        popup->onDeactivate();
    }
}

// A banner cell wires each portrait it shows to its hero and leaves the others without a tap; a banner with more
// than six pick-up heroes shows none.
TEST_F(RewardSlotsTest, ABannerCellWiresOnlyThePortraitsItShows) {
    expectErrors();  // the heroes' thumbnail atlas is not loaded here
    heroTables(R"([{"id":1,"role":"Tanker","attribute":"Fire","base_grade":1},
                   {"id":2,"role":"Tanker","attribute":"Water","base_grade":2}])");
    GachaDataSet::initModel(engine::Json::parse(R"({"gacha_model_set":{"gacha_const_model":{},
        "gacha_hero_pool_str":"9,1 9,2 8,2 7,1 7,1 7,1 7,1 7,1 7,1 7,1",
        "gacha_model":[{"id":5,"pick_pool_id":9},{"id":6,"pick_pool_id":8},{"id":4,"pick_pool_id":7}]}})"));
    auto* cell = engine::Layouts::open<SlotGachaList>("rewards/Slot-GachaList", ui.get());
    ASSERT_TRUE(cell);
    auto listeners = [&] {
        std::vector<size_t> counts;
        for (auto& b : cell->_thumbBtnList) counts.push_back(b->onClick.count());
        return counts;
    };
    cell->OnActivate(*SlotGachaList::MakeParam(5, nullptr));
    EXPECT_EQ(listeners(), (std::vector<size_t>{1, 1, 0, 0, 0, 0}));
    cell->OnActivate(*SlotGachaList::MakeParam(6, nullptr));
    EXPECT_EQ(listeners(), (std::vector<size_t>{1, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(cell->_thumbObjList[0].activeSelf());
    EXPECT_FALSE(cell->_thumbObjList[1].activeSelf());
    cell->OnActivate(*SlotGachaList::MakeParam(4, nullptr));
    EXPECT_EQ(listeners(), (std::vector<size_t>{0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(cell->CurrentHeroModelList().empty());
    GachaDataSet::clear();
    heroTables("[]");
}

// A tap on a banner of the carousel selects it and glides there; a tap on the banner already selected publishes
// nothing.
TEST_F(RewardSlotsTest, ATapOnABannerSelectsItOnce) {
    installEventContents();  // the page's small carousel shows event banners
    auto* page = engine::Layouts::open<PageGacha>("rewards/Page-Gacha", ui.get());
    ASSERT_TRUE(page);
    auto& scroll = *page->_gachaScroll;
    scroll.updateData({GachaSlotData(1), GachaSlotData(2), GachaSlotData(3)});
    struct SelectProbe {
        std::vector<int> published;
        void Told(const foundation::MM::Args& args) { published.push_back(std::any_cast<int>(args[0])); }
    } probe;
    foundation::MM::sub(foundation::MMKey::GachaSelect, &probe, &SelectProbe::Told);
    ASSERT_TRUE(scroll.cell(2) && scroll.cell(2)->_cellBtn);
    const_cast<SlotGachaList*>(scroll.cell(2))->_cellBtn->onClick();
    EXPECT_EQ(scroll.selectedIndex(), 2);
    EXPECT_TRUE(scroll._pager->isGliding());
    const_cast<SlotGachaList*>(scroll.cell(2))->_cellBtn->onClick();
    EXPECT_EQ(probe.published, std::vector<int>{2});
    foundation::MM::unsub(foundation::MMKey::GachaSelect, &probe, &SelectProbe::Told);
    // The tap goes through the cells' shared context, which holds the selection too.
    int told = -1;
    scroll._context.OnCellClicked = [&](int index) { told = index; };
    const_cast<SlotGachaList*>(scroll.cell(1))->_cellBtn->onClick();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(scroll._context.SelectedIndex, 2);
}

// A recruit result builds what it shows when it opens: under a reveal, the grid of the whole pull (its animations
// wait until the grid shows) or the single card; a skipped single pull shows its hero too. Each card's element is its
// icon, the foothold is the recruitment atlas's own (nothing of the same name from elsewhere takes its place), and a
// page button that cannot move is disabled.
TEST_F(RewardSlotsTest, ARecruitResultBuildsItsResultsWhenItOpens) {
    heroTables(R"([{"id":1,"role":"Tanker","attribute":"Fire","base_grade":1},
                   {"id":2,"role":"Tanker","attribute":"Water","base_grade":2}])");
    auto* result = openRecruitResult();  // neither the hero thumbnails' nor the recruitment's atlas is loaded here
    ASSERT_TRUE(result);
    auto heroes = [](std::initializer_list<int> ids) {
        auto list = std::make_shared<PageGachaResult::Heroes>();
        for (int id : ids) {
            auto hero = engine::makeRef<HeroView>();
            hero->hero_id = id;
            hero->grade = 1;
            list->push_back(hero);
        }
        return list;
    };
    auto open = [&](std::initializer_list<int> ids, bool skip, bool hundred = false) {
        result->onActivate(PageGachaResult::MakeParam(heroes(ids), 1, nullptr, false, skip, hundred));
    };

    open({1, 2}, false);
    EXPECT_FALSE(result->_gridObj->activeSelf());
    EXPECT_TRUE(result->_totalSkipBtn->gameObject().activeSelf());
    EXPECT_TRUE(result->_resultCells[0].gameObject().activeSelf());
    EXPECT_EQ(result->_resultCells[1].heroId(), 2);
    EXPECT_TRUE(result->_resultCells[0]._attributeImage->enabled());
    EXPECT_TRUE(result->_attributeImage->enabled());
    EXPECT_EQ(result->_footholdImage->sprite(),
              ResourceManager::getSpriteFromAtlas(AtlasName::GACHA, "Img_Gacha_Grade1"))
        << "the recruitment atlas's own picture, or none while that atlas is not loaded";
    result->OnClickTotalSkip();
    EXPECT_TRUE(result->_gridObj->activeSelf());
    EXPECT_EQ(result->_resultCells[0].heroId(), 1);
    result->onDeactivate();

    open({1}, false);
    EXPECT_TRUE(result->_singleResult->gameObject().activeSelf());
    EXPECT_EQ(result->_singleResult->heroId(), 1);
    result->onDeactivate();

    result->_nameText->setText("");
    open({2}, true);
    result->AfterActivate();
    EXPECT_FALSE(result->_totalSkipBtn->gameObject().activeSelf());
    EXPECT_EQ(result->_nameText->text(), HeroDataSet::GetName(2));
    result->onDeactivate();

    open({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, false, true);
    result->AfterActivate();
    EXPECT_FALSE(result->_pageLeftBtn->interactable);
    EXPECT_FALSE(result->_pageRightBtn->interactable);
    result->AppendHundredResults(*heroes({2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
    EXPECT_TRUE(result->_pageRightBtn->interactable);
    result->onDeactivate();

    takeErrors();
    heroTables("[]");
}

// The recruit result's reveal type is set by a routine of the screens' own root once the page shows, whether or not
// the game scene is there; a banner's hero portrait writes its info line with the hero id right after the words.
TEST_F(RewardSlotsTest, TheRevealTypeWaitsOnTheScreensRootAndTheBannerNamesItsHero) {
    auto* result = openRecruitResult();  // the hero collection's screen is not built here: its show names its asset
    ASSERT_TRUE(result);
    auto hero = engine::makeRef<HeroView>();
    hero->hero_id = 9001;  // no row: the first grade
    hero->grade = 1;
    result->onActivate(PageGachaResult::MakeParam(
        std::make_shared<PageGachaResult::Heroes>(PageGachaResult::Heroes{hero}), 1, nullptr, false, false, false));
    result->AfterActivate();
    frames(5);
    EXPECT_EQ(result->animType(), 1);

    std::vector<std::string> infos;
    int listener = engine::Log::listen([&](engine::LogLevel written, std::string_view marked) {
        auto level = foundation::Log::severity(written, marked);
        auto line = foundation::Log::plain(marked);
        if (level == engine::LogLevel::Info) infos.emplace_back(line);
    });
    auto* banner = engine::Layouts::open<SlotGachaList>("rewards/Slot-GachaList", ui.get());
    ASSERT_TRUE(banner);
    banner->OnClickInfoBtn(7);
    frames(2);
    engine::Log::unlisten(listener);
    EXPECT_NE(std::find(infos.begin(), infos.end(), "gacha hero info : 7"), infos.end());
    takeErrors();
}

// The buy-N popup hands its follow-up over the same way: at once, with an error line naming the popup.
TEST_F(RewardSlotsTest, APurchaseFollowUpWithoutItsHostRunsAtOnce) {
    expectErrors();
    bool ran = false;
    auto handle = PopupMultiPayItem::CloseThen(UI::Type::MultiPayItem, [&] { ran = true; }, UI::Type::NONE);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(handle.has_value());
    auto errors = takeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("[PopupMultiPayItem] StartMain.Instance is null"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace reward_slots_test

#pragma once
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Kit.h"
#include "engine/widgets/RecyclingList.h"
#include "features/rewards/screens/purchase/MultiPayShopStates.h"
#include "features/rewards/screens/purchase/PopupMultiPayItem.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/SeasonCountdown.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One good of a content's own shop (abyss, towers, islands, guild war): what it gives, what it costs in the
/// content's currency, how often it may be bought and how often it was, and the progress it may require.
struct ContentShopGood {
    int shopId = 0;
    foundation::ResultItemTarget rewardType = foundation::ResultItemTarget::None;
    int rewardId = 0;
    BBNumber rewardAmount;
    foundation::ResultItemTarget costType = foundation::ResultItemTarget::None;
    /// The cost icon's id (a content token of several seasons tells which).
    int costId = 0;
    int64_t cost = 0;
    int maxBuyCount = 0;
    int buyCount = 0;
    /// A good without a limit is never sold out by its purchases and shows no stock.
    bool limited = true;
    /// The progress the good asks for (a floor, a level); 0 asks for none.
    int64_t objectiveValue = 0;
    int64_t progress = 0;
    /// Outside the good's own sale window (event shops).
    bool timedOut = false;
    int left() const { return limited ? maxBuyCount - buyCount : std::numeric_limits<int>::max(); }
    bool soldOut() const { return limited && buyCount >= maxBuyCount; }
    bool locked() const { return objectiveValue > 0 && progress < objectiveValue; }
};

/// Which of the rewards a player owns once (captain looks, hero skins, ships) a screen counts as owned already, and
/// whether the captain's default skin 0 counts when the captain's list leaves it out.
struct OwnedRewardKinds {
    bool captainSkin = true;
    bool captainHairAndFace = true;
    bool heroSkin = true;
    bool ship = true;
    bool defaultSkinOwned = true;
};

/// The rules every content shop shares.
struct ContentShop {
    /// Looks of a good's stock: on sale, sold out, locked by its requirement.
    enum Look { OnSale = 0, SoldOut = 1, Locked = 2 };
    /// The refusals a shop checks before it buys, in the order the shop names them.
    enum class Check { Skin, Count, Resource, Objective, Window };

    /// Whether the player already owns a reward of the kinds counted: a captain skin, hair style or eye style the
    /// captain has, a hero skin whose hero is owned and holds it, a ship in the player's fleet. Any other reward,
    /// and a hero skin without its table row, is not owned.
    static bool OwnsReward(foundation::ResultItemTarget reward, int rewardId, OwnedRewardKinds kinds = {});
    /// A skin the player already owns is sold out: a hero skin whose hero holds it, a captain skin (skin 0
    /// always counts as owned). Nothing else is sold out by ownership.
    static bool OwnsSkin(foundation::ResultItemTarget reward, int rewardId) {
        return OwnsReward(reward, rewardId, {.captainHairAndFace = false, .ship = false});
    }
    /// "left/limit" with digit grouping.
    static std::string StockText(const ContentShopGood& good);
    /// A locked good shows locked over sold out; an owned skin or a reached limit is sold out.
    static Look StockLook(const ContentShopGood& good, bool skinOwned);
    /// The locale key of the first refusal, in the shop's order; empty when the good may be bought.
    static std::string Refusal(const ContentShopGood& good, bool skinOwned, bool costCovered,
                               const std::vector<Check>& order,
                               const char* objectiveKey = "SERVER_event_shop_lack_objective_count_2",
                               const char* ownedKey = "SERVER_already_have_skin");
    /// The most the buy-several popup offers: what is left, what the balance pays and the popup's cap, never
    /// below 1. A good that costs nothing is bounded by the rest alone.
    static int MaxCount(const ContentShopGood& good, const BBNumber& owned);
    /// What the player holds of a shop currency: premium cash counts both kinds.
    static BBNumber Holding(foundation::ResultItemTarget cost);
};

/// The parameters of a good that its slot reads from one table row, kept under "shopModel".
template <class Row>
ParamRef ShopModelParam(const engine::Ref<Row>& row) {
    auto p = makeParam();
    p->set("shopModel", row);
    return p;
}

/// A purchase whose reply names the one line gained, handed on as the list a shop's slot takes.
inline std::function<void(foundation::ResultItemRef)> OneLineAsList(RewardLinesCallback done) {
    return [done = std::move(done)](foundation::ResultItemRef line) {
        std::vector<foundation::ResultItemRef> lines;
        if (line) lines.push_back(std::move(line));
        if (done) done(lines);
    };
}

/// One good in a content shop's list: name, reward, purchases left, price and its stock look. A content's slot
/// fills the good and names its refusals and its purchase; the shared part draws it and runs the buy flow.
class SlotContentShop : public CustomSlotInterface {
public:
    VIEW(engine::Label, _nameText);
    VIEW(SlotResultRewardBtn, _slotReward);
    VIEW(engine::Label, _buyCountText);
    VIEW(engine::CostButton, _buyBtnText);
    VIEW(engine::Label, _costText);
    VIEW(UITypeSetting, _stockType);
    VIEW_OPTIONAL(engine::Label, _objectiveText);
    using Check = ContentShop::Check;

    /// How a tap that passed the refusals buys: choose a pick box's entry and buy one, confirm one, buy one at
    /// once, or choose a count in the buy-several popup.
    enum class Route { Pick, Confirm, One, Several };

    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildSoldOut();
    void BuildInfo();
    void BuildStock();
    void OnClickBuyBtn();
    /// The locale key of the refusal a tap would show now; empty when the good may be bought.
    std::string Refusal() const;
    ContentShop::Look StockLook() const { return StockLookOf(); }
    /// Whether the balance covers the price; a currency the shop does not check always does.
    bool CheckHasEnoughCost() const {
        return !ChecksCost(_good.costType) || owned() >= BBNumber(static_cast<double>(_good.cost));
    }
    const ContentShopGood& good() const { return _good; }
    bool hasGood() const { return _hasGood; }
    bool skinSoldOut = false;

protected:
    /// Reads the good from the entry's parameters; false draws nothing.
    virtual bool ReadGood(const UIParam& param, ContentShopGood& good) = 0;
    /// The refusal order of this shop.
    virtual std::vector<Check> Checks() const { return {Check::Skin, Check::Resource, Check::Count, Check::Objective}; }
    /// The refusal of a good whose requirement is not met.
    virtual const char* ObjectiveRefusal() const { return "SERVER_event_shop_lack_objective_count_2"; }
    /// The refusal of a good the player already owns.
    virtual const char* OwnedRefusal() const { return "SERVER_already_have_skin"; }
    /// Whether the player owns the good already (a skin, by default), which sells it out.
    virtual bool IsAlreadyOwned() const { return ContentShop::OwnsSkin(_good.rewardType, _good.rewardId); }
    /// The good as a tap checks it: as drawn, unless the shop's requirement may have moved since the row was drawn.
    virtual ContentShopGood GoodAtTap() const { return _good; }
    /// The stock's look; a shop without a locked look shows a locked good as on sale.
    virtual ContentShop::Look StockLookOf() const { return ContentShop::StockLook(_good, skinSoldOut); }
    virtual Route RouteOf() const;
    virtual BBNumber owned() const { return ContentShop::Holding(_good.costType); }
    /// Whether the shop checks the balance of a currency before it buys; most check every one.
    virtual bool ChecksCost(foundation::ResultItemTarget) const { return true; }
    /// Whether the buy button's price takes the lack colour when the balance is short; a shop may leave it plain.
    virtual bool TintsLack() const { return true; }
    /// The toast of a refusal; a shop whose refusals name the requirement says it in full.
    virtual std::string RefusalText(const std::string& key) const;
    /// The text under a locked good; {0} is the requirement.
    virtual std::string ObjectiveText() const { return ""; }
    /// Sends the purchase of count units (pick 0 for none); done gets the gained lines. The purchase is paid for:
    /// after a failure its reply may be lost after the servers sold the good, so the content asks for its record
    /// again and then runs `failed`, which redraws the shop from it.
    virtual void Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) = 0;
    virtual void OpenConfirm();
    virtual void OpenSeveral() = 0;
    /// The message the shop's screens refresh on.
    virtual foundation::MMKey BoughtKey() const = 0;
    /// Whether the content's own logic tells its shop of a purchase, so that the slot does not tell it twice.
    virtual bool LogicTellsShop() const { return false; }
    /// After a direct purchase: the reward list of the merged lines, then the shop is told.
    virtual void AfterBuy(const std::vector<foundation::ResultItemRef>& lines);
    /// After a pick box's purchase: the gained lines, merged.
    virtual void AfterPick(const std::vector<foundation::ResultItemRef>& lines);
    /// After a failed purchase, once the content's record is asked again: the shop is told, as after a purchase,
    /// and draws its stock, purchases and balances from that record.
    std::function<void()> AfterFailedBuy() const;
    /// The same for a purchase sent from a buy-several popup of the shop's own making: the popup, whose counts
    /// may be past, closes before the shop redraws.
    std::function<void()> AfterFailedSeveral() const;
    void AfterSelectPickItem(int pickId);
    ContentShopGood _good;
    bool _hasGood = false;
};

/// The rows of a content shop's list: idle copies of the template row (made up front), the goods' parameters and
/// the fill of a row. A list popup or a shop tab owns one and hands it to its recycling list.
class ContentShopList : public engine::SlotSource {
public:
    /// Hides the template and keeps `copies` idle rows of it ready under the list's content, made a few a frame
    /// after this one (a tab not shown yet costs its opening frame nothing), or when a row is asked for first.
    void setup(engine::RecyclingList& list, CustomSlotInterface& tempSlot, int copies);
    /// New goods: a first build starts from the top, a refresh redraws the rows in view in place.
    void build(std::vector<ParamRef> params, bool refresh);
    int rowCount() const { return static_cast<int>(_params.size()); }
    const std::vector<ParamRef>& params() const { return _params; }

    engine::GameObject* takeSlot(engine::RecyclingList& list) override { return GetSlot(); }
    void returnSlot(engine::GameObject& slot) override { ReturnSlot(slot); }
    void fillSlot(engine::GameObject& slot, int index) override;
    engine::GameObject* GetSlot();
    void ReturnSlot(engine::GameObject& slot);

private:
    engine::GameObject* makeSlot();
    engine::Handle<engine::RecyclingList> _list;
    engine::Handle<CustomSlotInterface> _template;
    std::unique_ptr<SlotBacklog> _first;
    std::deque<engine::Handle<engine::GameObject>> _pool;
    std::vector<ParamRef> _params;
};

/// A content shop's list popup: the goods, its currencies, the season's time left and a refresh whenever a good
/// is bought. A content's popup says which goods, which currencies and which season.
class PopupContentShop : public UIBase {
public:
    VIEW_OPTIONAL(engine::Button, _dimBtn);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    VIEW(engine::Button, _backBtn);
    /// A shop without a season has no time left to show.
    VIEW_OPTIONAL(engine::Label, _seasonTimeText);
    VIEW(engine::RecyclingList, _slotScroll);
    VIEW(CustomSlotInterface, _tempSlot);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    /// Draws the balances, the list and the season time; contents that ask the server first call it on the reply.
    void BuildAll();
    void BuildScroll(bool refresh);
    void BuildEventTime();
    void AfterShopBuy();
    int rowCount() const { return _rows.rowCount(); }
    const std::vector<ParamRef>& params() const { return _rows.params(); }
    engine::GameObject* GetSlot() { return _rows.GetSlot(); }
    void ReturnSlot(engine::GameObject& slot) { _rows.ReturnSlot(slot); }

protected:
    virtual void BuildToken() = 0;
    virtual std::vector<ParamRef> MakeScrollParamList() = 0;
    /// The server time the season ends at; 0 when there is no season.
    virtual int64_t SeasonEnd() const = 0;
    virtual foundation::MMKey BoughtKey() const = 0;
    /// Runs on activation; the default draws at once, a shop that asks for its page first draws on the reply.
    virtual void Load() { BuildAll(); }
    /// The idle rows made up front, when the shop is first made.
    virtual int RowsMadeAhead() const { return 10; }
    /// Whether the season's countdown stops while the shop is hidden.
    virtual bool StopsCountdownWhenHidden() const { return true; }
    foundation::SeasonCountdown _seasonTimer;

private:
    ContentShopList _rows;
    foundation::MMKey _subscribed = foundation::MMKey::on_click_back;
    bool _isSubscribed = false;
};

/// The buy-several popup's state for a content shop's good: 1 up to ContentShop::MaxCount, the balance and
/// price of the good's currency, a pick box's entry asked first where the shop asks one, and on the reply the
/// popup closes, shows the lines (merged where the shop merges them) and tells the shop.
class ContentShopPayState : public PopupMultiPayItemShopState {
public:
    using PopupMultiPayItemShopState::PopupMultiPayItemShopState;
    void OnClickBuy() override;

protected:
    /// Fills the good from the popup's parameters; false closes the popup.
    virtual bool ReadGood(const ParamRef& param, ContentShopGood& good) = 0;
    virtual std::string Title() const;
    /// As the slot's: `failed` closes the popup, whose counts may be past, and tells the shop.
    virtual void Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) = 0;
    virtual foundation::MMKey BoughtKey() const = 0;
    bool Read(const ParamRef& param) override;
    BBNumber Owned() const override { return ContentShop::Holding(_good.costType); }
    /// The most the slider offers; by default the content shops' rule, never below 1.
    virtual int MaxCountOf(const ContentShopGood& good, const BBNumber& owned) const {
        return ContentShop::MaxCount(good, owned);
    }
    void Send(int count) override { SendPick(0, count); }
    void SendPick(int pickId, int count);
    /// Whether a pick box asks for its entry before the purchase. The shops that do not ask send none: their
    /// slots take a pick box through the choice of their own before this popup.
    virtual bool AsksForPick() const { return true; }
    /// Whether the reward list shows the bought lines merged by target and id, or each as the servers sent it.
    virtual bool MergesLines() const { return true; }
    /// Where the bought lines show: the reward list, or the screen that suits the first line.
    virtual BoughtShown ShownIn() const { return BoughtShown::RewardList; }
    /// Whether the content's own logic tells its shop of a purchase, so that this state does not tell it twice.
    virtual bool LogicTellsShop() const { return false; }
    ContentShopGood _good;
};

}  // namespace features

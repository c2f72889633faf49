/*
 * Fills the shared shop screens with the level tower's goods. The popup turns the shop entries,
 * sorted by id, into row parameters; each row translates its entry into the shared good and
 * answers the shared code's questions about stock, requirement, price and balance. A single
 * purchase and one from the quantity popup end in the same helper, which sends the request and, on
 * success, updates the open shop before passing the rewards on. Sold out takes precedence over
 * locked wherever the two are judged.
 */
#include <climits>

#include "features/battle/data/BattleParse.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/contents/towers/logic/LevelTowerLogic.h"
#include "features/contents/towers/screens/LevelTowerPopups.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemUtil;
using foundation::ZUtil;
using D = LevelTowerDataSet;
using T = foundation::ResultItemTarget;

namespace {
/// A big resource as a whole number; amounts past the 64-bit range count as its bound, not as garbage.
int64_t whole(const BBNumber& v) { return v.toLong(); }
}  // namespace

// The currencies live in different player records, and a record that is absent counts as a balance
// of 0. Kinds without a case go to the general resource record, so a currency kept elsewhere needs
// its own case.
int64_t SlotLevelTowerShop::GetPlayerAmount(T cost) {
    switch (cost) {
        case T::Cash: {
            auto cash = PlayerDataSet::playerCash();
            return cash ? cash->totalCash() : 0;
        }
        case T::MagiciteEssence: {
            auto daily = D::getPlayerDaily();
            return daily ? daily->magicite_essence : 0;
        }
        case T::AfkCore: {
            auto player = D::getPlayerLevelTower();
            return player ? player->afk_core : 0;
        }
        case T::LevelEssence: {
            auto player = D::getPlayerLevelTower();
            return player ? player->level_essence : 0;
        }
        case T::Metal: {
            auto resource = PlayerDataSet::playerResource();
            return resource ? whole(resource->Metal()) : 0;
        }
        case T::Mana: {
            auto resource = PlayerDataSet::playerResource();
            return resource ? whole(resource->mana()) : 0;
        }
        default: {
            auto resource = PlayerDataSet::playerResource();
            return resource ? whole(resource->GetResource(cost)) : 0;
        }
    }
}

// The currency's label is built first, then the grouped number inside it is swapped for the short
// form. For 1500000 the text "1,500,000" is searched for and replaced; a label that does not
// contain it comes back unchanged.
std::string SlotLevelTowerShop::FormatPrice(T cost, int64_t value) {
    std::string label = ResultItemUtil::getAmountStr(cost, value, true);
    std::string grouped = ZUtil::commaNotation(value);
    std::string shortForm = BBNumber(static_cast<double>(value)).toSimpleString(0, 2);
    if (grouped == shortForm) return label;
    // The search resumes behind the inserted text, so a replacement is never scanned again and the
    // loop must end.
    for (size_t at = label.find(grouped); at != std::string::npos; at = label.find(grouped, at + shortForm.size()))
        label.replace(at, grouped.size(), shortForm);
    return label;
}

std::string SlotLevelTowerShop::MakeObjectiveText(const LevelTowerShop& shop) {
    if (D::GetShopObjective(&shop) == D::ShopObjective::Floor)
        return Locale::format(Locale::get("LEVEL_TOWER.SHOP_FLOOR_LOCK", "通关第 {0} 层后可购买"),
                              {ZUtil::commaNotation(shop.objective_value)});
    return Locale::get("SERVER_lack_count");
}

// A limit decides alone, without looking at the balance: 5 allowed and 2 bought leaves 3, and a
// count past the limit gives 0. Without a limit the balance decides: 1000 held at a price of 300
// gives 3, while 100 held still gives 1.
int SlotLevelTowerShop::MaxCount(const LevelTowerShop& shop, int64_t owned) {
    if (shop.buy_count > 0) return std::max(shop.buy_count - shop.bought_count, 0);
    // Also keeps a price of zero out of the division below.
    if (shop.cost_value < 1) return 1;
    // The clamp works on 64 bits before the cast, so a huge quotient stops at INT_MAX instead of
    // wrapping.
    return static_cast<int>(std::clamp<int64_t>(owned / shop.cost_value, 1, INT_MAX));
}

ParamRef SlotLevelTowerShop::MakeParam(const Ref<LevelTowerShop>& row) {
    auto p = makeParam();
    // A null row leaves the key unset, which ReadGood() reads back as no good.
    if (row) p->set("level_tower_shop", row);
    return p;
}

bool SlotLevelTowerShop::ReadGood(const UIParam& param, ContentShopGood& good) {
    // The default of null also clears the entry of an earlier activation, so a reused row cannot
    // go on selling its previous good.
    _shop = param.getOr<Ref<LevelTowerShop>>("level_tower_shop", nullptr);
    if (!_shop) return false;
    good.shopId = _shop->id;
    good.rewardType = _shop->rewardTarget();
    good.rewardId = _shop->reward_id;
    good.rewardAmount = BBNumber(static_cast<double>(_shop->reward_value));
    good.costType = _shop->costTarget();
    // Logged only when the entry names a currency that did not parse; an entry without one passes
    // silently.
    if (good.costType == T::None && _shop->cost_type)
        Log::eEditor(Locale::format("[LevelTower] 交易所商品 id={0} 的 cost_type 无法解析：'{1}'",
                                    {std::to_string(_shop->id), *_shop->cost_type}));
    good.costId = _shop->cost_id;
    good.cost = _shop->cost_value;
    ReadStock(*_shop, good);
    return true;
}

void SlotLevelTowerShop::ReadStock(const LevelTowerShop& shop, ContentShopGood& good) {
    // A good without a limit never sells out.
    good.limited = shop.buy_count > 0;
    good.maxBuyCount = shop.buy_count;
    good.buyCount = shop.bought_count;
    // The shared shop's requirement is a threshold: met reads as reached, unmet as one short.
    good.objectiveValue = 1;
    // A sold-out good counts as having met its requirement, so it reads as sold out rather than
    // locked, in line with StockLookOf().
    good.progress = D::IsShopSoldOut(&shop) || D::IsShopObjectiveMet(&shop) ? 1 : 0;
}

// Only the limit, the counts and the progress are read again; price and reward stay as they were
// drawn.
ContentShopGood SlotLevelTowerShop::GoodAtTap() const {
    ContentShopGood good = _good;
    if (_shop) ReadStock(*_shop, good);
    return good;
}

void SlotLevelTowerShop::OnActivate(const UIParam& param) {
    // Has to come first, because _shop is set only in ReadGood(). The texts below then replace
    // what the shared row wrote.
    SlotContentShop::OnActivate(param);
    if (!_shop) return;
    std::string price = FormatPrice(_good.costType, _good.cost);
    _costText->setText(price);
    _buyBtnText->setCost(price);
    // Shows what is left over the limit: 5 allowed and 2 bought gives "3/5". The floor of 0 keeps
    // an overrun from showing a negative number.
    _buyCountText->setText(_shop->buy_count > 0
                               ? ZUtil::commaNotation(std::max(_shop->buy_count - _shop->bought_count, 0)) + "/" +
                                     ZUtil::commaNotation(_shop->buy_count)
                               : std::string());
    // Only a sold-out good's button cannot be tapped, and it greys; a locked good's stays lit and its tap names the
    // requirement.
    bool soldOut = D::IsShopSoldOut(_shop.get());
    _buyBtnText->interactable = !soldOut;
    _buyBtnText->setUsableLook(!soldOut);
    // The text is emptied for goods that are not locked, so a reused row does not keep an old
    // requirement.
    if (_lockText) _lockText->setText(StockLookOf() == ContentShop::Locked ? MakeObjectiveText(*_shop) : "");
}

ContentShop::Look SlotLevelTowerShop::StockLookOf() const {
    if (!_shop) return ContentShop::OnSale;
    if (D::IsShopSoldOut(_shop.get())) return ContentShop::SoldOut;
    return D::IsShopObjectiveMet(_shop.get()) ? ContentShop::OnSale : ContentShop::Locked;
}

std::string SlotLevelTowerShop::RefusalText(const std::string& key) const {
    // The requirement's text has a placeholder for the floor, so it is formatted from the entry
    // instead of being looked up bare like the other refusals.
    if (key == ObjectiveRefusal() && _shop) return MakeObjectiveText(*_shop);
    return Locale::get(key);
}

namespace {
/// Buys `count` of the good; the open shop draws the new stock and balances before the buy popup shows what came.
void buyGood(const Ref<LevelTowerShop>& shop, int count, RewardLinesCallback done, std::function<void()> failed) {
    LevelTowerLogic::ShopBuy(
        shop->id, count,
        [done](const std::vector<foundation::ResultItemRef>& lines) {
            // The popup is looked up when the reply arrives, not when the request leaves, since
            // the player may have closed it in between. The rewards are passed on either way.
            if (auto* popup = UIManager::get<PopupLevelTowerShop>(UI::Type::PopupLevelTowerShop);
                popup && UIManager::isActive(UI::Type::PopupLevelTowerShop))
                popup->AfterShopBuy();
            if (done) done(lines);
        },
        nullptr, std::move(failed));
}
}  // namespace

// The pick id is ignored, as a good of this shop has a single fixed reward.
void SlotLevelTowerShop::Buy(int, int count, RewardLinesCallback done, std::function<void()> failed) {
    if (_shop) buyGood(_shop, count, std::move(done), std::move(failed));
}

void SlotLevelTowerShop::OpenSeveral() {
    if (!_shop) return;
    int max = MaxCount(*_shop, GetPlayerAmount(_good.costType));
    // Only a good with a limit can get here, because MaxCount() returns at least 1 for the others.
    if (max < 1) return UIManager::playToast(Locale::get("SERVER_lack_count"));
    // The callbacks below hold their own copies of the entry and currency, so they keep to this
    // good even if the row is given another. The balance is passed as a function, so it can be
    // read afresh while the popup is open.
    auto shop = _shop;
    T cost = _good.costType;
    UIManager::show(UI::Type::MultiPayItem,
                    PopupMultiPayItemCommonState::MakeParam(
                        Locale::get("STORE.ITEM_PURCHASE"), shop->rewardTarget(), shop->reward_id, shop->reward_value,
                        cost, shop->cost_id, shop->cost_value, max, [cost] { return GetPlayerAmount(cost); },
                        [shop, failed = AfterFailedSeveral()](int count, RewardLinesCallback done) {
                            buyGood(shop, count, std::move(done), failed);
                        },
                        0),
                    false);
}

// ---- the list

void PopupLevelTowerShop::onCreate() {
    PopupContentShop::onCreate();
    _tokenUIObjEnum->OnCreate(T::Essence, false);
    if (_levelEssenceUIObjEnum) _levelEssenceUIObjEnum->OnCreate(T::LevelEssence, false);
    _titleText->setText(Locale::get("LEVEL_TOWER.SHOP_TITLE", "巅峰交易所"));
}

void PopupLevelTowerShop::onActivate(const ParamRef& param) {
    PopupContentShop::onActivate(param);
    // Only the essence needs its own subscription; the level essence is covered by the key that
    // BoughtKey() names.
    MM::sub(MMKey::ChangeEssence, this, &PopupLevelTowerShop::BuildToken);
}

void PopupLevelTowerShop::onDeactivate() {
    PopupContentShop::onDeactivate();
    MM::unsub(MMKey::ChangeEssence, this, &PopupLevelTowerShop::BuildToken);
}

void PopupLevelTowerShop::Load() {
    // What is already loaded is drawn at once; the page is requested only when the list is empty
    // and the main connection exists.
    BuildAll();
    if (_seasonTimeText) _seasonTimeText->setText("");
    if (!D::getShopList().empty() || !foundation::Comm::site(foundation::CommType::main)) return;
    auto handle = gameObject().handle();
    LevelTowerLogic::ShopPage(
        [this, handle] {
            // The reply may come after the popup is gone, so the handle is checked before anything
            // of the popup is touched.
            if (handle.tryGet()) BuildScroll(true);
        },
        nullptr);
}

void PopupLevelTowerShop::BuildToken() {
    auto resource = PlayerDataSet::playerResource();
    auto player = D::getPlayerLevelTower();
    _tokenUIObjEnum->BuildValue(BBNumber(static_cast<double>(resource ? resource->essence : 0)).toSimpleString(0, 2));
    if (_levelEssenceUIObjEnum)
        _levelEssenceUIObjEnum->BuildValue(
            BBNumber(static_cast<double>(player ? player->level_essence : 0)).toSimpleString(0, 2));
}

std::vector<ParamRef> PopupLevelTowerShop::MakeScrollParamList() {
    auto rows = D::getShopList();
    // Sorting by id gives the rows a fixed order that does not depend on how the entries arrived.
    stableSort(rows, [](auto& a, auto& b) { return a->id < b->id; });
    std::vector<ParamRef> out;
    for (auto& row : rows)
        if (row) out.push_back(SlotLevelTowerShop::MakeParam(row));
    return out;
}

}  // namespace features

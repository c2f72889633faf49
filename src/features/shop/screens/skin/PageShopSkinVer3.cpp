/*
 * Lists the skins on sale in a tabbed page and carries their purchase through. The page activates
 * the panel, the panel fills _entries or _groups for the chosen tab and builds the matching
 * scroll, and that scroll's onFill binds a row by its index. A row's buy button checks the
 * purchase, opens the confirmation popup and, once the reward lines arrive, publishes refresh
 * messages; the panel listens to one of them while it is active. Ownership and balance come from
 * the shared helpers at the top, so a row's look and its click apply the same tests.
 */
#include "features/shop/screens/skin/PageShopSkinVer3.h"

#include <algorithm>

#include "features/battle/data/BattleParse.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/logic/ResultItemPopup.h"
#include "features/shop/data/ShopDataSet.h"
#include "features/shop/logic/ShopLogic.h"
#include "features/shop/screens/chain/PopupChainPackage.h"
#include "features/shop/screens/skin/SlotSkinGroup.h"
#include "features/shop/screens/token/PopupShopPurchase.h"
#include "features/social/collections/universal/screens/PageCollectBook.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using T = foundation::ResultItemTarget;

// A hero skin's reward_id names a skin row, which leads to the hero and to the skin_id that hero
// is asked about; a captain skin's reward_id is passed on directly. A missing row, hero or captain
// counts as not owned, and so does a reward of another type.
bool ShopSkinOwned(const ShopSkinItemModel& row) {
    if (row.rewardType == T::HeroSkin) {
        auto skin = HeroDataSet::GetHeroSkin(row.reward_id);
        auto hero = skin ? HeroDataSet::getHero(skin->hero_id) : nullptr;
        return hero && hero->IsHaveSkin(skin->skin_id);
    }
    if (row.rewardType == T::CaptainSkin) {
        auto captain = PlayerDataSet::GetPlayerCaptain();
        return captain && captain->isHaveSkin(row.reward_id);
    }
    return false;
}

// Cash is read as a total from its own holder, other currencies from the resource store. Without
// player data the result is zero cash or a default BBNumber, so callers need no null check.
BBNumber ShopSkinBalance(T costType) {
    if (costType == T::Cash) {
        auto cash = PlayerDataSet::playerCash();
        return BBNumber(cash ? cash->totalCash() : 0);
    }
    auto resource = PlayerDataSet::playerResource();
    return resource ? resource->GetResource(costType) : BBNumber();
}

// The balance is tested first, so a player who is short hears about that even when the skin is
// also owned. The comparison is strict: 300 held against a price of 300 passes, 299 does not. A
// null bought skips the count test and a null item skips the ownership test.
bool ShopSkinPurchasable(const ShopSkinModel& entry, const PlayerShopSkin* bought, const ShopSkinItemModel* item) {
    if (ShopSkinBalance(entry.costType) < BBNumber(static_cast<double>(entry.cost))) {
        if (entry.costType == T::Cash)
            UIManager::showPurchaseInducement();
        else
            UIManager::playToast(Locale::get("SERVER_lack_resource"));
        return false;
    }
    const char* refusal = nullptr;
    if (bought && bought->remain_count < 1)
        refusal = "SERVER_lack_count";
    else if (item && ShopSkinOwned(*item))
        refusal = "SERVER_already_have_skin";
    if (refusal) UIManager::playToast(Locale::get(refusal));
    return !refusal;
}

ParamRef SlotShopSkinVer3::MakeParam(const Ref<ShopSkinModel>& entry) {
    auto p = makeParam();
    p->set("shop_skin_model", entry);
    return p;
}

void SlotShopSkinVer3::OnCreate() {
    CustomSlotInterface::OnCreate();
    _buyBtn->onClick.add(*this, [this] { OnClickBuyBtn(); });
    if (!_slotReward->isInit) _slotReward->OnCreate();
}

void SlotShopSkinVer3::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _shopSkinModel = param.getOr<Ref<ShopSkinModel>>("shop_skin_model", nullptr);
    _shopSkinItemModel = _shopSkinModel ? _shopSkinModel->getSkinItemModel() : nullptr;
    // A row is bound again for other entries, so the item of an earlier purchase is dropped.
    _firstItem = nullptr;
    if (!_shopSkinModel) return;
    auto& e = *_shopSkinModel;
    _playerShopSkin = ShopDataSet::GetPlayerShopSkin(e.id);
    if (_shopSkinItemModel) {
        auto& row = *_shopSkinItemModel;
        _nameText->setText(ResultItemUtil::GetName(row.rewardType, row.reward_id));
        _slotReward->gameObject().setActive(true);
        _slotReward->BuildInfo(row.rewardType, row.reward_id, BBNumber(static_cast<double>(row.reward_value)));
    }
    // Without a player record one purchase counts as left, in line with ShopSkinPurchasable, which
    // lets a null record through.
    int remain = _playerShopSkin ? _playerShopSkin->remain_count : 1;
    bool owned = _shopSkinItemModel && ShopSkinOwned(*_shopSkinItemModel);
    // Groups as (remain < 1 || owned) ? 1 : 0, so either reason gives look 1.
    _cantBuyTypeSetting->active(remain < 1 || owned ? 1 : 0);
    // An entry that refreshes as Always shows no count; otherwise 2 left of 3 reads "(2/3)".
    _buyCountText->setText(e.refreshType == ShopSkinRefreshType::Always
                               ? ""
                               : "(" + std::to_string(remain) + "/" + std::to_string(e.buy_count) + ")");
    std::string cost = ResultItemUtil::getAmountStr(e.costType, e.cost, true);
    _costText->setText(cost);
    _buyBtn->setCost(cost);
    // Affects the look of the price; the click tests the balance again, as it may have changed
    // since the row was bound.
    _buyBtn->setLack(ShopSkinBalance(e.costType) < BBNumber(static_cast<double>(e.cost)));
}

void SlotShopSkinVer3::OnClickBuyBtn() {
    if (!_shopSkinModel) return;
    // Copied because the row may be bound to another entry while the popup is open, and the
    // purchase must go to the one confirmed.
    auto entry = _shopSkinModel;
    if (!ShopSkinPurchasable(*entry, _playerShopSkin.tryGet(), _shopSkinItemModel.tryGet())) return;
    // The reward lines arrive later, when this slot may be gone, so this is used only if the
    // handle still resolves.
    auto handle = gameObject().handle();
    UIManager::show(UI::Type::ShopPurchase, PopupShopPurchase::MakeParam(entry, [this, handle, entry] {
                        ShopLogic::BuySkinShop(entry->id, [this, handle](const std::vector<ResultItemRef>& lines) {
                            if (handle.tryGet()) AfterPurchase(lines);
                        });
                    }));
}

void SlotShopSkinVer3::AfterPurchase(const std::vector<ResultItemRef>& lines) {
    if (lines.empty()) {
        foundation::Log::e("[SlotShopSkinVer3] a purchase without reward lines");
        return;
    }
    _firstItem = lines.front();
    // The reward list of the purchase is already showing; the skin's own popup follows it.
    ResultItemUtil::ShowGetResultItemPopup(_firstItem, nullptr);
    // Both messages go out after the item's popup is requested. PanelShopSkinVer3Skin subscribes
    // to ShopInAppRefresh, the second one, and updates its tickets and rows from it.
    MM::pub(MMKey::ShopSkinRefresh);
    MM::pub(MMKey::ShopInAppRefresh);
}

std::vector<Ref<ShopSkinModel>> PanelShopSkinVer3Skin::ListedEntries(ShopSkinTabType tab,
                                                                     const foundation::FilterManager* filter) {
    auto rows = ShopDataSet::GetShopSkinModelListByTab(tab);
    if (filter) rows = HeroListManager::shopSkinModelFilterSorting(rows, *filter);
    // Stable, so entries of equal order keep the sequence the filter or the table gave them:
    // orders 5, 9, 5 become 9, 5, 5 with the two fives as they came.
    stableSort(rows, [](auto& a, auto& b) { return a->order > b->order; });
    std::vector<Ref<ShopSkinModel>> out;
    for (auto& r : rows)
        if (r->isAvailable()) out.push_back(r);
    return out;
}

// ids and groups run in parallel: the position of a group_id in ids is the index of its group.
// Entries a, b, c with group ids 7, 3, 7 give ids {7, 3} and groups {a, c}, {b}. Inside a group
// the order of ListedEntries is kept.
std::vector<std::vector<Ref<ShopSkinModel>>> PanelShopSkinVer3Skin::LimitedGroups() {
    std::vector<std::vector<Ref<ShopSkinModel>>> groups;
    std::vector<int> ids;
    for (auto& entry : ListedEntries(ShopSkinTabType::Limited, nullptr)) {
        auto at = std::find(ids.begin(), ids.end(), entry->group_id);
        if (at == ids.end()) {
            ids.push_back(entry->group_id);
            groups.emplace_back();
            groups.back().push_back(entry);
        } else {
            groups[static_cast<size_t>(at - ids.begin())].push_back(entry);
        }
    }
    return groups;
}

void PanelShopSkinVer3Skin::OnCreate() {
    _skinTicketEnum->OnCreate(T::SkinTicket, false);
    _skinToggle->onValueChanged.add(*this, [this](bool on) {
        if (on) BuildHeroSkinTab();
    });
    _costumeToggle->onValueChanged.add(*this, [this](bool on) {
        if (on) BuildCostumeTab();
    });
    _limitedToggle->onValueChanged.add(*this, [this](bool on) {
        if (on) BuildLimitedTab();
    });
    _groupScroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotSkinGroup>();
        // Checked against _groups as it stands now, because the vector is replaced each time the
        // limited tab is built.
        if (!slot || i < 0 || i >= static_cast<int>(_groups.size())) return;
        if (!slot->isInit) slot->OnCreate();
        slot->OnActivate(*SlotSkinGroup::MakeParam(_groups[static_cast<size_t>(i)]));
    };
    _scrollInterface.Init(*_scroll, *_tempSlot, 3);
    // The hero skin and costume tabs share this scroll and _entries; whichever was built last
    // decides what an index means.
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotShopSkinVer3>();
        if (!slot || i < 0 || i >= static_cast<int>(_entries.size())) return;
        if (!slot->isInit) slot->OnCreate();
        slot->OnActivate(*SlotShopSkinVer3::MakeParam(_entries[static_cast<size_t>(i)]));
    };
}

void PanelShopSkinVer3Skin::buildTicket() { _skinTicketEnum->BuildValue(ShopSkinBalance(T::SkinTicket)); }

void PanelShopSkinVer3Skin::OnActivate() {
    _filter.Init();
    _uiFilter->initData(*this, nullptr);
    buildTicket();
    bool limited = !LimitedGroups().empty();
    _limitedToggle->gameObject().setActive(limited);
    // The limited tab is about to be hidden, so a selection left on it moves to hero skins. The
    // skin toggle is then tested first below, ahead of the limited one.
    if (!limited && _limitedToggle->isOn()) _skinToggle->setOn(true);
    if (_skinToggle->isOn())
        BuildHeroSkinTab();
    else if (_limitedToggle->isOn())
        BuildLimitedTab();
    else
        BuildCostumeTab();
    // Activation can run again without a deactivation between; removing the subscription first
    // keeps it to a single one.
    MM::unsub(MMKey::ShopInAppRefresh, this, &PanelShopSkinVer3Skin::Refresh);
    MM::sub(MMKey::ShopInAppRefresh, this, &PanelShopSkinVer3Skin::Refresh);
    gameObject().setActive(true);
}

void PanelShopSkinVer3Skin::OnDeactivate() {
    MM::unsub(MMKey::ShopInAppRefresh, this, &PanelShopSkinVer3Skin::Refresh);
    gameObject().setActive(false);
}

void PanelShopSkinVer3Skin::showList(bool groups) {
    _scroll->gameObject().setActive(!groups);
    _groupScroll->gameObject().setActive(groups);
}

// Also runs through CompleteFilter, so a changed filter lists the skins anew. _entries must be set
// before build, since onFill reads it by index.
void PanelShopSkinVer3Skin::BuildHeroSkinTab() {
    showList(false);
    _uiFilter->gameObject().setActive(true);
    _entries = ListedEntries(ShopSkinTabType::HeroSkin, &_filter);
    _scroll->build(static_cast<int>(_entries.size()));
}

void PanelShopSkinVer3Skin::BuildCostumeTab() {
    showList(false);
    _uiFilter->gameObject().setActive(false);
    _entries = ListedEntries(ShopSkinTabType::Costume, nullptr);
    _scroll->build(static_cast<int>(_entries.size()));
}

// The groups are worked out again here, not taken from the check in OnActivate, which only decides
// whether the toggle shows.
void PanelShopSkinVer3Skin::BuildLimitedTab() {
    showList(true);
    _uiFilter->gameObject().setActive(false);
    _groups = LimitedGroups();
    _groupScroll->build(static_cast<int>(_groups.size()));
}

// Redraws with the lists already held: _entries and _groups are not queried again, so rows keep
// their places until a tab is built.
void PanelShopSkinVer3Skin::Refresh() {
    buildTicket();
    _scroll->refresh();
    if (_groupScroll->gameObject().activeSelf()) _groupScroll->refresh();
}

ParamRef PageShopSkinVer3::MakeParam(bool openCostumeTab, bool openSkinTab, bool restoreCollectBook) {
    auto p = makeParam();
    p->set(KeyOpenCostumeTab, openCostumeTab);
    p->set(KeyOpenSkinTab, openSkinTab);
    p->set(KeyRestoreCollectBook, restoreCollectBook);
    return p;
}

void PageShopSkinVer3::onCreate() {
    UIBase::onCreate();
    _skinPanel->OnCreate();
    _skinToggle->onValueChanged.add(*this, [this](bool on) {
        if (!on)
            _skinPanel->OnDeactivate();
        else if (!_skinPanel->gameObject().activeSelf())
            _skinPanel->OnActivate();
    });
    _backBtn->onClick.add(*this, [this] { onBack(); });
    Btn_gift->onClick.add(
        *this, [] { UIManager::show(UI::Type::ShopInAppChain, PopupChainPackage::MakeParam(SkinGiftPackageId)); });
}

// The request flags are stored here and acted on in AfterActivate. The panel is activated directly
// when its toggle is already on, because no value change would then start it.
void PageShopSkinVer3::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _openCostumeTabOnActivate = param && param->getOr<bool>(KeyOpenCostumeTab, false);
    _openSkinTabOnActivate = param && param->getOr<bool>(KeyOpenSkinTab, false);
    _restoreCollectBookOnBack = param && param->getOr<bool>(KeyRestoreCollectBook, false);
    if (_skinToggle->isOn()) _skinPanel->OnActivate();
}

// The flags are cleared on use, so one request selects a tab once; costume wins if both are set.
// The page's own toggle goes first, so that the panel is active before one of its inner tabs is
// switched on.
void PageShopSkinVer3::AfterActivate() {
    UIBase::AfterActivate();
    if (!_openCostumeTabOnActivate && !_openSkinTabOnActivate) return;
    bool costume = _openCostumeTabOnActivate;
    _openCostumeTabOnActivate = _openSkinTabOnActivate = false;
    if (!_skinToggle->isOn()) _skinToggle->setOn(true);
    engine::Toggle* tab = costume ? _skinPanel->_costumeToggle.get() : _skinPanel->_skinToggle.get();
    if (tab && !tab->isOn()) tab->setOn(true);
}

// The flag is copied and cleared before the base handles the back step, and the collection book is
// made visible after it.
void PageShopSkinVer3::onBack() {
    bool restore = _restoreCollectBookOnBack;
    _restoreCollectBookOnBack = false;
    UIBase::onBack();
    if (restore) PageCollectBook::SetVisibleForExternalNavigation(true);
}

// Deactivating the panel ends its subscription and hides it, which lets the page toggle's
// activeSelf check start it again later.
void PageShopSkinVer3::onDeactivate() {
    UIBase::onDeactivate();
    _skinPanel->OnDeactivate();
}

}  // namespace features

/*
 * Shows the rush packs as a winding path of two per row and handles claiming or buying them. The
 * page copies the list from RookieKingDataSet, lays it out into parameters, and each slot draws
 * its pack from one of them. A claim goes from OnClickBuyBtn through onYes to the server, then the
 * pack page is requested again, and the static Fresh event tells the page. Store purchases come
 * back through the ShopInAppRefresh message instead. The page listens to both while active, and an
 * hourly routine keeps the expiry line current.
 */
#include "features/events/campaigns/screens/rookie/PageRookieKingRushPack.h"

#include "engine/render/Sprite.h"
#include "features/events/campaigns/logic/RookieKingLogic.h"
#include "features/events/campaigns/screens/rookie/RookieKingScreens.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/startup/UIMain.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemUtil;
using foundation::TimeControl;
using T = foundation::ResultItemTarget;

namespace {
// A common shape for reward rows from different tables, so that one loop can draw them.
struct RewardLine {
    T target = T::None;
    int id = 0;
    int64_t amount = 0;
};
}  // namespace

// ---- a pack ----

ParamRef SlotRookieKingPack::makeParam(const Ref<RookieKingPackItem>& pack, int position, int total, int row) {
    // The leading :: is needed: inside the class the plain name finds this static method and not
    // the free function that creates an empty parameter.
    auto p = ::makeParam();
    p->set("PackItem", pack);
    p->set("Position", position);
    p->set("Total", total);
    p->set("Row", row);
    return p;
}

// is_buy decides before the price does: 1 is a store pack at any price. With 0, a price of 30
// makes a diamond pack and a price of 0 a free one. What remains, such as a negative price, is
// Other and gets an empty price text.
SlotRookieKingPack::Kind SlotRookieKingPack::KindOf(const RookieKingPackItem& pack) {
    if (pack.is_buy == 1) return Kind::Store;
    if (pack.is_buy == 0 && pack.product_price >= 1) return Kind::Diamond;
    if (pack.is_buy == 0 && pack.product_price == 0) return Kind::Free;
    return Kind::Other;
}

// Results: 0 none, 1 right, 2 left, 3 down. The order repeats every four packs along the path: 1
// points right, 2 down, 3 left, 4 down, and 5 right again. Adding 4 before the second remainder
// keeps a negative order within 0 to 3. The position counts from 1.
int SlotRookieKingPack::ArrowOf(int order, int position, int total) {
    if (position >= total) return 0;
    switch (((order % 4) + 4) % 4) {
        case 1:
            return 1;
        case 3:
            return 2;
        default:
            return 3;
    }
}

void SlotRookieKingPack::OnCreate() {
    CustomSlotInterface::OnCreate();
    _buyBtn->onClick.add(*this, [this] { OnClickBuyBtn(); });
}

void SlotRookieKingPack::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    model = param.getOr<Ref<RookieKingPackItem>>("PackItem", nullptr);
    position = param.getOr<int>("Position", 0);
    total = param.getOr<int>("Total", 0);
    row = param.getOr<int>("Row", 0);
    Build();
}

void SlotRookieKingPack::Refresh() {
    CustomSlotInterface::Refresh();
    Build();
}

// Needs a model; Build calls it after its null check.
std::string SlotRookieKingPack::PriceText() const {
    switch (KindOf(*model)) {
        case Kind::Store: {
            auto entry = InAppDataSet::GetInAppModel(model->shop_product_id);
            if (!entry) return "";
            auto resource = PlayerDataSet::playerResource();
            int own = resource ? resource->mileage : 0;
            std::string value = std::to_string(entry->mileage);
            // The same number is shown either way and the balance picks the sign: for an entry of
            // 60, owning 59 shows the currency sign and owning 60 the mileage icon. Without player
            // data the balance counts as 0.
            return own < entry->mileage ? Locale::format("￥ {0}", {value})
                                        : Locale::format("<sprite name=icon_resultitem_10_s> {0}", {value});
        }
        case Kind::Diamond:
            return Locale::format("<sprite name=icon_resultitem_0_s> {0}", {std::to_string(model->product_price)});
        case Kind::Free:
            // The path's own word, not the gift shop's text of the same meaning.
            return "免费";
        default:
            return "";
    }
}

void SlotRookieKingPack::Build() {
    // A slot can be given another pack at any time, so everything a former pack may have switched
    // on is reset before the new one is read.
    for (auto* arrow : {&*_bottomIcon, &*_leftIcon, &*_rightIcon}) showIfPresent(arrow, false);
    showIfPresent(&*_this, true);
    showIfPresent(&*_dim, false);
    showIfPresent(&*_claimedObj, false);
    showIfPresent(&_buyBtn->gameObject(), true);
    _buyBtn->interactable = false;
    _item1Count->setText("");
    _objText1->setText("");
    _objText2->setText("");
    for (auto* obj : {&*obj1, &*obj2, &*_mask1, &*_mask2, &*_check1, &*_check2}) showIfPresent(obj, false);
    _item1->setSprite(engine::SpriteRef());
    _item2->setSprite(engine::SpriteRef());
    // An empty place in the path arrives as a null pack; the slot then hides its content and
    // stops.
    if (!model) return showIfPresent(&*_this, false);
    const auto& pack = *model;
    _order = pack.order;
    showIfPresent(&*_dim, !pack.unlocked);
    // Has to run before the claimed marks below, which appear just on the reward places that this
    // call made visible.
    BuildRewardIcons();
    _item1Count->setText(PriceText());
    // A claimable pack is never dimmed, whatever its unlocked flag says. Packs that match neither
    // this case nor the next keep the disabled button from the reset.
    if (pack.can_claim) {
        showIfPresent(&*_dim, false);
        _buyBtn->interactable = true;
    }
    // Store packs don't depend on can_claim: being unlocked and not yet claimed is enough to tap
    // them.
    if (KindOf(pack) == Kind::Store && pack.unlocked && !pack.claimed) {
        showIfPresent(&*_dim, false);
        _buyBtn->interactable = true;
    }
    if (pack.claimed) {
        showIfPresent(&_buyBtn->gameObject(), false);
        showIfPresent(&*_claimedObj, true);
        if (obj1->activeSelf()) {
            showIfPresent(&*_mask1, true);
            showIfPresent(&*_check1, true);
        }
        if (obj2->activeSelf()) {
            showIfPresent(&*_mask2, true);
            showIfPresent(&*_check2, true);
        }
    }
    switch (ArrowOf(pack.order, position, total)) {
        case 1:
            showIfPresent(&*_rightIcon, true);
            break;
        case 2:
            showIfPresent(&*_leftIcon, true);
            break;
        case 3:
            showIfPresent(&*_bottomIcon, true);
            break;
        default:
            break;
    }
}

void SlotRookieKingPack::BuildRewardIcons() {
    if (!model) return;
    // The sources are tried in order and the first that yields a line wins; they are not merged.
    // Store packs skip the contest's own item list and begin with the in-app items of the shop id,
    // then those of the product entry.
    std::vector<RewardLine> lines;
    if (KindOf(*model) != Kind::Store)
        for (auto& item : RookieKingDataSet::GetShopProductItemListByProductId(model->shop_id))
            if (item) lines.push_back({item->rewardType, item->reward_id, item->reward_value});
    if (lines.empty())
        for (auto& item : InAppDataSet::GetInAppProductItemModelList(model->shop_id))
            if (item) lines.push_back({item->rewardType, item->reward_id, item->reward_value});
    if (lines.empty())
        if (auto entry = InAppDataSet::GetInAppModel(model->shop_product_id))
            if (auto product = entry->shopInAppProductModel())
                for (auto& item : product->itemModelList())
                    if (item) lines.push_back({item->rewardType, item->reward_id, item->reward_value});
    engine::Image* images[] = {&*_item1, &*_item2};
    engine::GameObject* roots[] = {&*obj1, &*obj2};
    engine::Label* amounts[] = {&*_objText1, &*_objText2};
    // There are two places, so a third reward is not drawn.
    for (size_t k = 0; k < 2 && k < lines.size(); ++k) {
        auto icon = ResultItemUtil::getResultItemSprite(lines[k].target, lines[k].id);
        engine::SpriteRef sprite = icon.empty() ? nullptr : engine::Sprites::tryFind(icon.name);
        images[k]->setSprite(sprite);
        amounts[k]->setText(std::to_string(lines[k].amount));
        // A reward without a sprite keeps its place hidden, although its amount has been written.
        showIfPresent(roots[k], sprite != nullptr);
    }
}

void SlotRookieKingPack::OnClickBuyBtn() {
    if (!model) return;
    if (model->can_claim) {
        switch (KindOf(*model)) {
            case Kind::Free:
                return onYes();
            case Kind::Diamond: {
                auto cash = PlayerDataSet::playerCash();
                // The confirmation can outlive the slot, so it holds a handle and does nothing
                // once the slot is gone.
                auto self = handle<SlotRookieKingPack>();
                UIManager::show(UI::Type::CommonPopup,
                                PopupCommon::makeResultItemParam(
                                    Locale::get("ROOKIEKING_CONFIRM_PURCHASE", "确认购买此商品吗?"), T::Cash,
                                    BBNumber(cash ? cash->totalCash() : 0),
                                    [self] {
                                        if (auto* slot = self.tryGet()) slot->onYes();
                                    },
                                    nullptr,
                                    Locale::format("<sprite name=icon_resultitem_0_s> {0}",
                                                   {std::to_string(model->product_price)})));
                return;
            }
            default:
                // A store pack is bought, never claimed; any other kind has nothing to do.
                return;
        }
    }
    // Reached by packs that can't be claimed now. A free or diamond pack ends here; a store pack
    // goes on to the purchase popup, provided its product has an entry.
    if (KindOf(*model) != Kind::Store && model->is_buy == 0) return;
    if (auto entry = InAppDataSet::GetInAppModel(model->shop_product_id)) InAppLogic::ShowPopupShopInAppPurchase(entry);
}

void SlotRookieKingPack::onYes() {
    if (!model) return;
    if (KindOf(*model) == Kind::Diamond) {
        auto cash = PlayerDataSet::playerCash();
        // The balance is read again here because it may have changed while the confirmation was
        // open. At a price of 30, a balance of 29 is refused, and so are missing cash data.
        if (!cash || cash->totalCash() < model->product_price) return UIManager::showSystemPopup("钻石不足");
    }
    // The order matters: Fresh fires after the page data has been requested again, so listeners
    // find the claimed state. The callbacks capture nothing, so the slot need not exist when they
    // run.
    RookieKingLogic::PackClaim(model->order, [] { RookieKingLogic::PackPage([] { Fresh(); }); });
}

// ---- the page ----

void PageRookieKingRushPack::onCreate() {
    UIBase::onCreate();
    _exitBtn->onClick.add(*this, [this] { onBack(); });
    _infoBtn->onClick.add(*this, [] {
        UIManager::show(UI::Type::PopupCommonRule,
                        PopupCommonRule::MakeParam("ROOKIEKING_PACK_INFO_TITLE", "ROOKIEKING_PACK_INFO_DES"));
    });
    // The slots are prepared once here, before onActivate builds the list.
    InitSlots(*_scrollRect, *_tempSlot, 10);
}

void PageRookieKingRushPack::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Removing before adding leaves one subscription even if the page is activated twice without a
    // deactivation between.
    SlotRookieKingPack::Fresh.remove(this, &PageRookieKingRushPack::OnFresh);
    SlotRookieKingPack::Fresh.add(this, &PageRookieKingRushPack::OnFresh);
    MM::unsub(MMKey::ShopInAppRefresh, this, &PageRookieKingRushPack::OnShopInAppRefresh);
    MM::sub(MMKey::ShopInAppRefresh, this, &PageRookieKingRushPack::OnShopInAppRefresh);
    Build(false);
    UpdateExpireTime();
    // The hourly refresh starts with the activation, on real time. The page is still hidden while it activates, so
    // the routine runs on the UI's root (on the page itself where there is none).
    _timeRefreshRoutine.stop();
    engine::Component* host = startup::UIMain::instance;
    if (!host) host = this;
    _timeRefreshRoutine = host->startRoutine(HourlyRefresh(handle<PageRookieKingRushPack>()));
}

void PageRookieKingRushPack::AfterActivate() { UIBase::AfterActivate(); }

void PageRookieKingRushPack::onDeactivate() {
    UIBase::onDeactivate();
    SlotRookieKingPack::Fresh.remove(this, &PageRookieKingRushPack::OnFresh);
    MM::unsub(MMKey::ShopInAppRefresh, this, &PageRookieKingRushPack::OnShopInAppRefresh);
    _timeRefreshRoutine.stop();
    _timeRefreshRoutine = {};
}

// Wakes once an hour and holds only a handle, since its host may outlive the page; a missing page
// ends it.
engine::Routine PageRookieKingRushPack::HourlyRefresh(engine::Handle<PageRookieKingRushPack> page) {
    for (;;) {
        co_await engine::realSeconds(3600.f);
        auto* self = page.tryGet();
        if (!self) co_return;
        self->UpdateExpireTime();
    }
}

void PageRookieKingRushPack::OnShopInAppRefresh() {
    // The path is rebuilt once the fresh pack page has come back: built at once it would still show the pack just
    // bought as open, and nothing would rebuild it after the reply.
    auto self = handle<PageRookieKingRushPack>();
    RookieKingLogic::PackPage([self] {
        if (auto* page = self.tryGet()) page->Build(true);
    });
}

// A missing page model gives an empty path, because the list is cleared first. The flag chooses
// between refreshing the scroll in place and building it anew.
void PageRookieKingRushPack::Build(bool refresh) {
    _packList.clear();
    auto page = RookieKingDataSet::GetPackPageModel();
    if (page) _packList = page->rookie_king_pack_list;
    RefreshScroll(refresh);
}

// Even rows run left to right and odd rows right to left, so five packs A to E appear as A B, D C,
// E. Position is the place in this output, counted from 1, while total counts the packs without
// any empty place.
std::vector<ParamRef> PageRookieKingRushPack::Layout(const std::vector<Ref<RookieKingPackItem>>& packs) {
    std::vector<ParamRef> out;
    int total = static_cast<int>(packs.size());
    auto add = [&](const Ref<RookieKingPackItem>& pack, int row) {
        out.push_back(SlotRookieKingPack::makeParam(pack, static_cast<int>(out.size()) + 1, total, row));
    };
    for (int row = 0; 2 * row < total; ++row) {
        size_t first = static_cast<size_t>(2 * row), second = first + 1;
        Ref<RookieKingPackItem> b = second < packs.size() ? packs[second] : nullptr;
        if (row % 2 == 0) {
            add(packs[first], row);
            if (b) add(b, row);
        } else {
            // In an odd row the second pack comes first. If there is none, a null still takes the
            // left place, so the last pack stays on the right below its predecessor: three packs
            // give A B, empty C.
            add(b, row);
            add(packs[first], row);
        }
    }
    return out;
}

void PageRookieKingRushPack::RefreshScroll(bool refresh) {
    // The count comes from the laid-out list, not from the packs: three packs with their empty
    // place make four slots.
    _params = Layout(_packList);
    if (refresh) {
        _scrollRect->refresh(static_cast<int>(_params.size()));
    } else {
        _scrollRect->build(static_cast<int>(_params.size()), 0);
    }
}

void PageRookieKingRushPack::UpdateExpireTime() {
    if (!_timeText) return;
    auto entry = RookieKingDataSet::GetEnterModel();
    auto window = entry ? entry->Event(PackEvent) : nullptr;
    // No contest data, no pack window or no end time clears the line.
    if (!window || window->end_at <= 0) return _timeText->setText("");
    if (Locale::has("ROOKIEKING_PACK_EXPIRE_TIME"))
        return _timeText->setText(Locale::get("ROOKIEKING_PACK_EXPIRE_TIME"));
    // Without the packaged text the line is the game's own.
    auto split = TimeControl::getRemainTimeValue(window->end_at);
    _timeText->setText(
        Locale::format("{0}天{1}小时后礼包消失", {std::to_string(split.days()), std::to_string(split.hours())}));
}

}  // namespace features

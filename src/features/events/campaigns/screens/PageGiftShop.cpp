/*
 * Draws the gift shop page and the pieces it is built from: tabs, product cells, point thresholds
 * and the bar that holds them. Control runs from the page downwards: opening it builds the tabs,
 * selecting a tab requests that content's page, and the reply fills the bar and the product list
 * from GiftShopDataSet. The current content id ties these together, since replies, purchases and
 * claims all act on it. Callbacks that may outlive the page or the bar hold a handle and look it
 * up again before touching anything.
 */
#include "features/events/campaigns/screens/PageGiftShop.h"

#include <algorithm>

#include "features/battle/data/BattleParse.h"
#include "features/events/campaigns/logic/GiftShopLogic.h"
#include "features/events/campaigns/screens/PopupGiftShopTokenShop.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/social/mail/data/MailDataSet.h"
#include "features/social/mail/logic/MailLogic.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemUtil;
using foundation::TimeControl;
using foundation::ZUtil;
using T = foundation::ResultItemTarget;

namespace {
// The content id completes the sprite's name: "Img_GiftShopTag_on_" with id 12 asks for
// "Img_GiftShopTag_on_12", so a content needs its own pictures under that pattern.
engine::SpriteRef tagSprite(const std::string& stem, int contentId) {
    return ::ResourceManager::getSpriteFromAtlas(AtlasName::BASE_BILINEAR, stem + std::to_string(contentId));
}

}  // namespace

// ---- a tab ----

void SlotGiftShopTab::OnCreate(const GiftContentsModel& row) {
    // The tab starts unselected and without a dot. The page selects one tab afterwards, and dots
    // return when the entry's reply reaches BuildTabReddot.
    _contentsId = row.id;
    tTagName->setText(row.name);
    off_TagIcon->setSprite(tagSprite("Img_GiftShopTag_off_", row.id));
    on_TagIcon->setSprite(tagSprite("Img_GiftShopTag_on_", row.id));
    SetSelected(false);
    SetReddot(false);
}

void SlotGiftShopTab::Setup(const GiftContentsModel& row, engine::ToggleGroup* group,
                            std::function<void(bool)> listener) {
    // Tabs are reused for other contents, so the old listener goes first; otherwise each rebuild
    // would add one more. The new one is added last, after the group is bound, so nothing raised
    // during the setup reaches it.
    tToggle->onValueChanged.clear();
    OnCreate(row);
    BindToggleGroup(group);
    AddToggleListener(std::move(listener));
}

void SlotGiftShopTab::AddToggleListener(std::function<void(bool)> listener) {
    if (listener) tToggle->onValueChanged.add(*this, std::move(listener));
}

void SlotGiftShopTab::BindToggleGroup(engine::ToggleGroup* group) { tToggle->setGroup(group); }

// Only swaps the two pictures. The toggle's own state is left alone, so this raises no change.
void SlotGiftShopTab::SetSelected(bool selected) {
    off_TagIcon->gameObject().setActive(!selected);
    on_TagIcon->gameObject().setActive(selected);
}

// ---- a product ----

ParamRef SlotGiftShopReward::MakeParam(const Ref<GiftShopProductModel>& product) {
    auto p = makeParam();
    // OnActivate reads the product back under this same key, so the two must change together.
    p->set("gift_shop_product_model", product);
    return p;
}

void SlotGiftShopReward::OnCreate() {
    CustomSlotInterface::OnCreate();
    Btn_buy->onClick.add(*this, [this] { OnClickBuyBtn(); });
    for (auto* cell : slotResultRewardRelationshipList.all()) cell->OnCreate();
}

void SlotGiftShopReward::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    // Without a product both models become null, and the builders below turn that into blank texts
    // and cleared cells.
    _giftShopProductModel = param.getOr<Ref<GiftShopProductModel>>("gift_shop_product_model", nullptr);
    _shopInAppModel =
        _giftShopProductModel ? InAppDataSet::GetInAppModel(_giftShopProductModel->shop_product_id) : nullptr;
    BuildInfo();
}

int SlotGiftShopReward::Limit() const { return _shopInAppModel ? _shopInAppModel->buy_count : 0; }

int SlotGiftShopReward::Purchased() const {
    if (!_giftShopProductModel) return 0;
    // The counter that came with the product wins, read through CounterNow. Only without one is
    // the user's record looked up by store id, and no record at all counts as zero purchases.
    if (_giftShopProductModel->inapp_user)
        return InAppDataSet::CounterNow(_giftShopProductModel->inapp_user)->buy_count;
    auto user = InAppDataSet::GetInappUser(_giftShopProductModel->shop_product_id);
    return user ? user->buy_count : 0;
}

// With a limit of 3, two purchases leave it on sale and the third sells it out. A limit of 0,
// which a missing store entry also gives, never does.
bool SlotGiftShopReward::IsSoldOut() const { return Limit() >= 1 && Purchased() >= Limit(); }

std::string SlotGiftShopReward::BuildTitle() const {
    if (!_giftShopProductModel) return "";
    // The name is found by store id, so product 501 uses the key "SHOP_IN_APP_501"; the gift
    // points are appended in the same label.
    return Locale::get("SHOP_IN_APP_" + std::to_string(_giftShopProductModel->shop_product_id)) +
           Locale::format(Locale::get("GIFTSHOP_IN_APP_DIANSHU", "（礼阁点数{0}）"),
                          {ZUtil::commaNotation(_giftShopProductModel->giftpoints_value)});
}

std::string SlotGiftShopReward::BuildBuyStage() const {
    if (!_giftShopProductModel) return "";
    bool sold = IsSoldOut();
    // Free products have their own pair of texts, so a used one reads as claimed and not as
    // purchased.
    if (_giftShopProductModel->IsFreePackage())
        return sold ? Locale::get("GIFTSHOP.CLAIMED", "已领取") : Locale::get("GIFTSHOP.FREE", "免费");
    if (sold) return Locale::get("GIFTSHOP.PURCHASED", "已购买");
    return Locale::format(Locale::get("GIFTSHOP.PRICE", "￥ {0}"), {PriceText(_giftShopProductModel->price)});
}

// The number picks the button's look: 0 for a free claim, 1 for a price, 2 for sold out. Sold out
// is tested first, so a claimed free package gives 2 and not 0.
int SlotGiftShopReward::BuildBuyMode() const {
    if (IsSoldOut()) return 2;
    return _giftShopProductModel && _giftShopProductModel->IsFreePackage() ? 0 : 1;
}

std::string SlotGiftShopReward::BuildBuyCount() const {
    int limit = Limit();
    if (limit < 1) return "";
    // The first number is what remains, not what was bought: a limit of 5 with 2 purchases shows 3
    // and 5. Unlimited products show no count.
    return Locale::format(Locale::get("GIFTSHOP.BUY_COUNT", "购买{0}/{1}"),
                          {ZUtil::commaNotation(limit - Purchased()), ZUtil::commaNotation(limit)});
}

// 1200 gives "12", 1250 gives "12.50" and 1205 gives "12.05", where the extra zero keeps five
// cents from reading as fifty. For -50 the whole part is 0 and carries no sign, so the minus is
// added by hand to give "-0.50".
std::string SlotGiftShopReward::PriceText(int hundredths) {
    int64_t whole = hundredths / 100;
    int cents = std::abs(hundredths % 100);
    std::string text = ZUtil::commaNotation(whole);
    if (cents == 0) return text;
    if (hundredths < 0 && whole == 0) text = "-" + text;
    return text + (cents < 10 ? ".0" : ".") + std::to_string(cents);
}

// A limited kind shares the text of its plain counterpart. Any other kind gives an empty string,
// which BuildBuyRenovate takes as a sign to show no refresh line.
std::string SlotGiftShopReward::GetRefreshTypeText(InappRefreshType type) {
    switch (type) {
        case InappRefreshType::Daily:
        case InappRefreshType::LimitedDaily:
            return Locale::get("GIFTSHOP.REFRESH_DAILY", "每天");
        case InappRefreshType::Weekly:
        case InappRefreshType::LimitedWeekly:
            return Locale::get("GIFTSHOP.REFRESH_WEEKLY", "每周");
        case InappRefreshType::Monthly:
        case InappRefreshType::LimitedMonthly:
            return Locale::get("GIFTSHOP.REFRESH_MONTHLY", "每月");
        default:
            return "";
    }
}

std::string SlotGiftShopReward::BuildBuyRenovate() const {
    std::string kind = _shopInAppModel ? GetRefreshTypeText(_shopInAppModel->refreshType) : "";
    if (kind.empty()) return "";
    return Locale::format(Locale::get("GIFTSHOP.RENOVATE", "刷新：{0}"), {kind});
}

// Redraws every part of the cell from the two models, because the scroll reuses cells and anything
// skipped would still show the previous product.
void SlotGiftShopReward::BuildInfo() {
    Text_title->setText(BuildTitle());
    std::vector<foundation::ResultItemRef> lines;
    if (_shopInAppModel)
        if (auto product = _shopInAppModel->shopInAppProductModel())
            lines = product->getRewardItemList(_shopInAppModel->id);
    bool sold = IsSoldOut();
    Text_buyStage->setText(BuildBuyStage());
    Btn_buy_Mode->active(BuildBuyMode());
    Text_buyCount->setText(BuildBuyCount());
    Text_buyRenovate->setText(BuildBuyRenovate());
    auto cells = slotResultRewardRelationshipList.all();
    // Runs over the cells, not the rewards, so that spare ones are emptied: with three cells and
    // two rewards, the third is cleared.
    for (size_t i = 0; i < cells.size(); ++i) {
        auto line = i < lines.size() ? lines[i] : nullptr;
        if (!line) {
            cells[i]->Clear();
            continue;
        }
        // A reward carries its amount in one of two fields; a zero in the plain one means the big
        // number is used.
        BBNumber amount = line->amount != 0 ? BBNumber(line->amount) : line->big_amount;
        cells[i]->BuildInfo(line->target, line->reward_id, amount, sold);
    }
    Btn_buy->interactable = !sold;
}

// The limit is checked again at the tap, since the count may have moved after the cell was drawn.
// A paid product opens the purchase popup, and a free one is claimed directly.
void SlotGiftShopReward::OnClickBuyBtn() {
    if (!_giftShopProductModel) return;
    if (IsSoldOut()) return UIManager::playToast(Locale::get("SERVER_lack_count"));
    if (!_giftShopProductModel->IsFreePackage()) {
        if (_shopInAppModel) InAppLogic::ShowPopupShopInAppPurchase(_shopInAppModel);
        return;
    }
    GiftShopLogic::FreeClaim(_giftShopProductModel->id, _giftShopProductModel->idx, nullptr);
}

// ---- a threshold ----

void SlotGiftShopAchieveRewardPoint::OnCreate(std::function<void(int)> onClaim) {
    _onClickAchieveAllClear = std::move(onClaim);
    // The reward button is set up only if it has not been already, so its own creation does not
    // run twice.
    if (!_slotResultRewardBtn->isInit) _slotResultRewardBtn->OnCreate();
    Btn_Obtain->onClick.add(*this, [this] { OnClickObtainBtn(); });
}

void SlotGiftShopAchieveRewardPoint::Build(int contentId, int slotId) {
    _contentsId = contentId;
    _slotId = slotId;
    // The first lookup wins, and the second is a fallback for when it finds no row. The row is
    // kept in _model for BuildInfo and BuildState, which read it without a null check and so run
    // only once it is known to exist.
    _model = GiftShopDataSet::GetPageAchieveRewardModel(contentId, slotId);
    if (!_model) _model = GiftShopDataSet::GetAchieveRewardModel(contentId, slotId);
    // A threshold with its row shows again: the final one, which the bar does not show itself, would otherwise stay
    // hidden once a content without it had been chosen, for every content after.
    gameObject().setActive(_model != nullptr);
    if (!_model) return;
    BuildInfo();
    BuildState();
}

void SlotGiftShopAchieveRewardPoint::BuildInfo() {
    _slotResultRewardBtn->BuildInfo(_model->rewardType, _model->reward_id, BBNumber(_model->reward_value));
    Text_achieveCount->setText(ZUtil::commaNotation(_model->achieve_count));
}

// The tick and the claim button exclude each other. In any state other than cleared or claimable
// all three views are hidden, leaving just the reward and its point count.
void SlotGiftShopAchieveRewardPoint::BuildState() {
    auto state = GiftShopDataSet::GetAchieveRewardState(_contentsId, _slotId, _model->achieve_count);
    Icon_Check->setActive(state == GiftAchieveState::Cleared);
    Obj_CanObtain->setActive(state == GiftAchieveState::CanClear);
    Btn_Obtain->gameObject().setActive(state == GiftAchieveState::CanClear);
}

void SlotGiftShopAchieveRewardPoint::OnClickObtainBtn() {
    // Hands over the content and not the slot, so a tap on any threshold starts the same claim for
    // the whole content.
    if (_onClickAchieveAllClear) _onClickAchieveAllClear(_contentsId);
}

// ---- the points bar ----

void SlotGiftShopAchieveReward::OnCreate(std::function<void()> refreshCb) {
    _refreshCb = std::move(refreshCb);
    auto claim = [this](int contentId) { OnClickAchieveAllClear(contentId); };
    for (auto* view : _rewardList.all()) view->OnCreate(claim);
    _lastReward->OnCreate(claim);
}

void SlotGiftShopAchieveReward::Build(int contentId) {
    _contentsId = contentId;
    auto rows = GiftShopDataSet::GetAchieveRewardListForUI(contentId);
    // The last row is read below, which needs a list that is not empty.
    if (rows.empty()) return;
    auto player = GiftShopDataSet::GetPlayerGiftShop(contentId);
    int points = player ? player->points : 0;
    int last = rows.back()->achieve_count;
    // The text shows the raw points against the last threshold, such as "350/1000"; a content
    // without a player record counts as 0 points.
    Text_achieveExp->setText(std::to_string(points) + "/" + std::to_string(last));
    recycle->setActive(GiftShopDataSet::IsAchieveCycle(contentId));
    BuildSlot();
    // The upper end is at least 1, so a last threshold of 0 cannot give the gauge an empty range.
    _slider->setRange(0, static_cast<float>(std::max(last, 1)));
    // The gauge asks the data set for its position instead of using the raw points, so it may
    // differ from the number in the text.
    _slider->setValue(static_cast<float>(GiftShopDataSet::GetAchieveSliderPoints(contentId, points, last)));
}

// Slots count from 1 in the views' order, and the last view always asks for FinalSlotId: three
// views would take slots 1, 2 and 3, and the last one 7. Build then hides any view whose slot has
// no row.
void SlotGiftShopAchieveReward::BuildSlot() {
    int slotId = 1;
    for (auto* view : _rewardList.all()) {
        view->gameObject().setActive(true);
        view->Build(_contentsId, slotId++);
    }
    _lastReward->Build(_contentsId, FinalSlotId);
}

void SlotGiftShopAchieveReward::OnClickAchieveAllClear(int contentId) {
    // The claim's reply may come after the page that holds this bar is gone: it then reaches nothing.
    auto self = handle<SlotGiftShopAchieveReward>();
    GiftShopLogic::AchieveAllClear(contentId, [self] {
        if (auto* bar = self.tryGet(); bar && bar->_refreshCb) bar->_refreshCb();
    });
}

// ---- the page ----

void PageGiftShop::onCreate() {
    UIBase::onCreate();
    _backBtn->onClick.add(*this, [this] { onBack(); });
    Btn_exchange->onClick.add(*this, [this] { OnClickExchange(); });
    _ruleBtn->onClick.add(*this, [this] { OnClickRule(); });
    _mailBtn->onClick.add(*this, [this] { OnClickMail(); });
    // This tab is only the pattern that RefreshGiftShopTabs clones, so it stays hidden itself.
    slotGiftShopTab->gameObject().setActive(false);
    InitSlots(*_scroll, *tSlotGiftShopReward, 10);
    _countdownTimer.setTickCallback([this] { OnTickCountdownTimer(); });
    _countdownTimer.setCompleteCallback([this] { OnCompleteCountdownTimer(); });
    // The bar calls this once a claim has been answered, which lets the page redraw it and ask for
    // fresh red dots.
    tSlotGiftShopAchieveReward->OnCreate([this] { RefreshAchieveReward(); });
}

void PageGiftShop::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // With nothing open the page closes itself and still asks for the entry, as every opening does; its closing
    // ends what this subscribes. Before the login it stays, empty, and asks for nothing.
    if (!RefreshGiftShopTabs() && !foundation::Comm::site(foundation::CommType::main)) return;
    RequestGiftShopEntry();
    BuildMailReddot();
    MM::sub(MMKey::ShopInAppRefresh, this, &PageGiftShop::RefreshAfterGiftShopPurchase);
    MM::sub(MMKey::MailChangeNew, this, &PageGiftShop::BuildMailReddot);
    // Records that the subscriptions were made. The early return above skips them, and
    // onDeactivate then has nothing to undo.
    _subscribed = true;
}

void PageGiftShop::onDeactivate() {
    // Stops the countdown first, so that it neither ticks nor completes on a closed page.
    _countdownTimer.tickOff();
    if (_subscribed) {
        MM::unsub(MMKey::ShopInAppRefresh, this, &PageGiftShop::RefreshAfterGiftShopPurchase);
        MM::unsub(MMKey::MailChangeNew, this, &PageGiftShop::BuildMailReddot);
        _subscribed = false;
    }
    // The home button and its dot follow what the shop now holds.
    if (ContentsDataSet::IsContentsUnlock(ContentsType::GreatGiftShop)) GiftShopLogic::EntryRefreshMain(nullptr);
    UIBase::onDeactivate();
}

std::vector<Ref<GiftContentsModel>> PageGiftShop::TabContents() {
    // Highest order first; contents of one order keep the table's order, as a reversed list would not.
    auto contents = GiftShopDataSet::GetOpenContentsModelList();
    // A stable sort is needed for equal orders: orders 1, 3, 3 become 3, 3, 1 with the two threes
    // still in table order.
    stableSort(contents,
               [](const Ref<GiftContentsModel>& a, const Ref<GiftContentsModel>& b) { return a->order > b->order; });
    return contents;
}

// Called on opening and again when the countdown ends. It remembers the content shown before,
// rebuilds the tabs in place, and selects that content again if it is still open.
bool PageGiftShop::RefreshGiftShopTabs() {
    int previous = _currentContentsId;
    auto contents = TabContents();
    if (contents.empty()) {
        _currentContentsId = 0;
        for (auto* tab : _giftShopTabList) tab->gameObject().setActive(false);
        // Before the login there is no game server and no table: the page stays, empty, and asks for nothing.
        if (foundation::Comm::site(foundation::CommType::main)) onBack();
        return false;
    }
    // Tabs are added but never removed: with fewer contents than before, the surplus is hidden and
    // kept for later. If a clone fails the loop stops, which is why the code below checks the
    // number of tabs as well as of contents.
    while (_giftShopTabList.size() < contents.size()) {
        auto* copy = engine::Layouts::clone(slotGiftShopTab->gameObject(), &*TagContent);
        auto* tab = copy ? copy->getComponent<SlotGiftShopTab>() : nullptr;
        if (!tab) break;
        _giftShopTabList.push_back(tab);
    }
    for (size_t i = 0; i < _giftShopTabList.size(); ++i) {
        auto* tab = _giftShopTabList[i];
        bool shown = i < contents.size();
        tab->gameObject().setActive(shown);
        if (!shown) continue;
        // The listener captures its position by value, since it runs long after this loop has
        // ended.
        int index = static_cast<int>(i);
        tab->Setup(*contents[i], &*TagContent_Group, [this, index](bool on) { OnChangeGiftShopTab(index, on); });
    }
    // Index 0 is the fallback, so a first opening, or a previous content that has closed, lands on
    // the highest order. With contents 30, 20, 10 and 10 shown before, index 2 is chosen.
    size_t selected = 0;
    for (size_t i = 0; i < contents.size() && i < _giftShopTabList.size(); ++i)
        if (contents[i]->id == previous) selected = i;
    if (selected >= _giftShopTabList.size()) return true;
    auto* tab = _giftShopTabList[selected];
    // Switching on a tab that is already on raises nothing: run the change ourselves then.
    if (tab->tToggle->isOn())
        OnChangeGiftShopTab(static_cast<int>(selected), true);
    else
        tab->SetToggleOn(true);
    return true;
}

void PageGiftShop::OnChangeGiftShopTab(int tabIndex, bool isOn) {
    // Changing tabs can raise an off for the old one and an on for the new one. Only the on does
    // the work, so the page is not requested twice.
    if (!isOn || tabIndex < 0 || tabIndex >= static_cast<int>(_giftShopTabList.size())) return;
    for (size_t i = 0; i < _giftShopTabList.size(); ++i)
        if (_giftShopTabList[i]->gameObject().activeSelf())
            _giftShopTabList[i]->SetSelected(static_cast<int>(i) == tabIndex);
    auto* tab = _giftShopTabList[static_cast<size_t>(tabIndex)];
    int contentId = tab->ContentsId();
    Text_Title->setText(tab->TagName());
    Img_Title->setSprite(tagSprite("Img_GiftShopTag_Banner_", contentId));
    Icon_achieveExp->setSprite(ResultItemUtil::getResultItemSprite(T::GiftPoints, contentId).name);
    // The id is passed along because _currentContentsId still names the previous content here; it
    // changes only in RequestGiftShopPage below.
    RefreshExchangeBtn(contentId);
    // Shows the time from the data already held, without waiting for the reply;
    // BuildGiftShopRewardScroll sets it again once the page has arrived.
    RefreshCountdownTimer(contentId);
    RequestGiftShopPage(contentId);
}

void PageGiftShop::RequestGiftShopEntry() {
    auto self = handle<PageGiftShop>();
    // A reply that comes after the page is gone reaches nothing.
    GiftShopLogic::Entry([self] {
        // The entry's reply redraws only the dots and the exchange button; products and points
        // wait for the page's own reply.
        if (auto* page = self.tryGet()) page->BuildTabReddot();
    });
}

void PageGiftShop::RequestGiftShopPage(int contentId) {
    // Set before sending, so the reply is compared with the latest choice. If the player picks 10
    // and then 20, the reply for 10 finds 20 here and draws nothing.
    _currentContentsId = contentId;
    auto self = handle<PageGiftShop>();
    GiftShopLogic::Page(contentId, [self, contentId] {
        auto* page = self.tryGet();
        // A reply for a tab the player has since left draws nothing, nor one for a page that has closed, whose
        // countdown stays stopped until it opens again.
        if (page && UIManager::isActive(page->type) && page->_currentContentsId == contentId)
            page->BuildGiftShopRewardScroll(contentId);
    });
}

void PageGiftShop::BuildGiftShopRewardScroll(int contentId) {
    RefreshCountdownTimer(contentId);
    tSlotGiftShopAchieveReward->Build(contentId);
    // The parameters are rebuilt in full before the scroll is given their count, so that its cells
    // match the new products.
    _params.clear();
    for (auto& product : GiftShopDataSet::GetPageShopProductList(contentId))
        _params.push_back(SlotGiftShopReward::MakeParam(product));
    _scroll->build(static_cast<int>(_params.size()));
}

void PageGiftShop::BuildTabReddot() {
    // Hidden tabs still hold the id of an earlier content, so they are passed over.
    for (auto* tab : _giftShopTabList)
        if (tab->gameObject().activeSelf()) tab->SetReddot(GiftShopDataSet::HasTabReddot(tab->ContentsId()));
    RefreshExchangeBtn(_currentContentsId);
    MM::pub(MMKey::GiftShopRefresh);
}

void PageGiftShop::BuildMailReddot() { Obj_Reddot->setActive(MailDataSet::isExistNewMail()); }

void PageGiftShop::RefreshExchangeBtn(int contentId) {
    // An id below 1 means the current content. If that is unset too, the button is hidden.
    if (contentId < 1) contentId = _currentContentsId;
    Btn_exchange->gameObject().setActive(contentId >= 1 && GiftShopDataSet::HasGiftExchange(contentId));
}

int64_t PageGiftShop::GetCountdownEndTime(int contentId) {
    // The period end from the page's data comes first, and the content's own end is used only when
    // there is none. A result of 0 means there is no time to count down to.
    if (auto page = GiftShopDataSet::GetPageContentModel(contentId); page && page->period_end_at > 0)
        return page->period_end_at;
    auto row = GiftShopDataSet::GetContentsModel(contentId);
    return row ? row->end_at : 0;
}

void PageGiftShop::RefreshCountdownTimer(int contentId) {
    int64_t end = GetCountdownEndTime(contentId);
    if (end < 1) {
        // Without an end time the old countdown must be stopped as well as blanked, or its next
        // tick would write the previous content's time back.
        _countdownTimer.tickOff();
        Text_CountdownTime->setText("");
        return;
    }
    _countdownTimer.setTime(end);
    // Draws the text at once instead of leaving the old one until the next tick. It reads the end
    // time from the timer, so setTime has to come first.
    OnTickCountdownTimer();
}

void PageGiftShop::OnTickCountdownTimer() {
    Text_CountdownTime->setText(Locale::format(
        Locale::get("GIFTSHOP.COUNTDOWN", "活动结束时间剩余：{0}"),
        {TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss, _countdownTimer.end_time())}));
}

// The open contents are read again at zero: an expired one loses its tab and another is selected,
// or the page closes if none is left.
void PageGiftShop::OnCompleteCountdownTimer() { RefreshGiftShopTabs(); }

// A purchase can change both the dots and the page's counts and points, so both are requested. The
// tab stays as it is.
void PageGiftShop::RefreshAfterGiftShopPurchase() {
    RequestGiftShopEntry();
    if (_currentContentsId > 0) RequestGiftShopPage(_currentContentsId);
}

void PageGiftShop::RefreshAchieveReward() {
    if (_currentContentsId <= 0) return;
    // Redraws the bar from the data now held, without requesting the page again; the entry is then
    // requested for the dots.
    tSlotGiftShopAchieveReward->Build(_currentContentsId);
    RequestGiftShopEntry();
}

void PageGiftShop::OnClickExchange() {
    // Checked again at the tap, because the button may have been drawn from earlier data.
    if (_currentContentsId > 0 && GiftShopDataSet::HasGiftExchange(_currentContentsId))
        UIManager::show(UI::Type::PopupGiftShopTokenShop, PopupGiftShopTokenShop::MakeParam(_currentContentsId));
}

void PageGiftShop::OnClickRule() {
    UIManager::show(UI::Type::PopupCommonRule,
                    PopupCommonRule::MakeParam("ABYSS.INLAY_RULE_TITLE", "GIFTSHOP.RULE_DES"));
}

void PageGiftShop::OnClickMail() {
    // The mailbox opens from the request's callback, not at the tap itself.
    MailLogic::Page([] { UIManager::show(UI::Type::Mail); });
}

}  // namespace features

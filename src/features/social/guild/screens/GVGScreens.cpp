// The guild war's pass, token shop and home presentation.
#include "features/social/guild/screens/GVGScreens.h"

#include <algorithm>

#include "features/gear/data/AlchemyDataSet.h"
#include "features/gear/screens/PageAlchemy.h"
#include "features/missions/passes/PagePass.h"
#include "features/missions/passes/PassSlots.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/rewards/logic/ResultItemPopup.h"
#include "features/rewards/screens/purchase/MultiPayShopStates.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/social/guild/logic/GVGLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;
using foundation::TimeStrType;
using foundation::ZUtil;
using T = foundation::ResultItemTarget;
using Lines = std::vector<foundation::ResultItemRef>;

namespace {
// The value passes through a double, so whole numbers are exact only up to 2^53, about 9
// quadrillion.
BBNumber big(int64_t v) { return BBNumber(static_cast<double>(v)); }
void showLines(const Lines& lines) {
    UIManager::show(UI::Type::RewardList,
                    PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
}
// Gives 0 while no pass model is loaded, so a caller must test the result before dividing by it.
int levelScore() {
    auto pass = GVGDataSet::GetPassGVGModel();
    return pass ? pass->level_score : 0;
}
// Pass progress counts accumulate_token, while the shop compares prices with the separate token
// balance. Without a player row it is 0.
int tokensEarned() {
    auto gvg = GVGDataSet::PlayerGVG();
    return gvg ? gvg->accumulate_token : 0;
}
}  // namespace

// ---- one pass level ----

ParamRef SlotPassGVG::MakeParam(int level) {
    auto p = makeParam();
    p->set("level", level);
    return p;
}

bool SlotPassGVG::Reached(int level) { return GVGDataSet::PassLevelReached(level); }

void SlotPassGVG::OnCreate() {
    CustomSlotInterface::OnCreate();
    _baseRewardSlot->OnCreate();
    _goldRewardSlot->OnCreate();
    _baseRewardBtn->onClick.add(*this, [this] { OnClickBaseRewardBtn(); });
    _goldRewardBtn->onClick.add(*this, [this] { OnClickGoldRewardBtn(); });
}

void SlotPassGVG::OnActivate(const UIParam& param) {
    // A slot may be activated before it was created. The reward slots and click handlers are set
    // up in OnCreate, so it has to run before anything is drawn.
    if (!isInit) OnCreate();
    CustomSlotInterface::OnActivate(param);
    _model = GVGDataSet::GetPassGVGModel();
    _levelModel = GVGDataSet::GetPassGVGLevelModel(param.getOr("level", 0));
    // A missing level parameter is looked up as level 0. When no row is found nothing is redrawn,
    // and the null _levelModel makes both click handlers return early.
    if (!_levelModel) return;
    BuildBase();
    BuildBaseReward();
    BuildGoldReward();
}

void SlotPassGVG::BuildBase() { _levelText->setText(ZUtil::commaNotation(_levelModel->level)); }

void SlotPassGVG::BuildBaseReward() {
    auto& row = *_levelModel;
    _baseRewardSlot->BuildInfo(row.base_reward_type, row.base_reward_id, big(row.base_reward_value));
    auto pass = GVGDataSet::PlayerGVGPass();
    // The third argument is fixed to true because the base track needs no purchase. Without a
    // claim record the claimed level counts as 0.
    _baseRewardType->active(
        PassRewardLook(pass != nullptr, false, true, pass ? pass->base_level : 0, row.level, Reached(row.level)));
}

void SlotPassGVG::BuildGoldReward() {
    auto& row = *_levelModel;
    _goldRewardSlot->BuildInfo(row.gold_reward_type, row.gold_reward_id, big(row.gold_reward_value));
    auto pass = GVGDataSet::PlayerGVGPass();
    // Same call as for the base track, but access depends on is_gold and the claimed level comes
    // from gold_level, so the two tracks advance separately.
    _goldRewardType->active(PassRewardLook(pass != nullptr, true, pass && pass->is_gold, pass ? pass->gold_level : 0,
                                           row.level, Reached(row.level)));
}

void SlotPassGVG::OnClickBaseRewardBtn() {
    auto pass = GVGDataSet::PlayerGVGPass();
    // Claims are kept as one highest level, not per row. With base_level 4, a tap on level 4 or
    // lower does nothing, while level 5 is sent if it has been reached.
    if (!_levelModel || !pass || pass->base_level >= _levelModel->level || !Reached(_levelModel->level)) return;
    // The slot can be destroyed while the request is pending. The handle is tested before the
    // captured this is used, so a late reply is dropped.
    auto handle = gameObject().handle();
    GVGLogic::ClearBase(_levelModel->level, [this, handle](const Lines& lines) {
        if (handle.tryGet()) AfterBaseReward(lines);
    });
}

void SlotPassGVG::OnClickGoldRewardBtn() {
    auto pass = GVGDataSet::PlayerGVGPass();
    // Beyond the base track's tests, the gold track must be owned. Its claimed level is compared
    // on its own, so a base claim never blocks a gold one.
    if (!_levelModel || !pass || !pass->is_gold || pass->gold_level >= _levelModel->level ||
        !Reached(_levelModel->level))
        return;
    auto handle = gameObject().handle();
    GVGLogic::ClearGold(_levelModel->level, [this, handle](const Lines& lines) {
        if (handle.tryGet()) AfterGoldReward(lines);
    });
}

void SlotPassGVG::AfterBaseReward(const Lines& lines) {
    showLines(lines);
    // The slot does not redraw itself. The pass page listens for this key and refreshes the whole
    // list, which matters because the claimed level is shared by all rows.
    MM::pub(MMKey::GVGPassUpdated);
}

void SlotPassGVG::AfterGoldReward(const Lines& lines) {
    showLines(lines);
    MM::pub(MMKey::GVGPassUpdated);
}

// ---- the pass page ----

int PageGVGPass::ReachedLevel() {
    // Scans every row and keeps the highest reached level, so the result does not depend on the
    // order of the list. It stays 0 when no level is reached.
    int reached = 0;
    if (!GVGDataSet::PlayerGVGPass()) return 0;
    for (auto& row : GVGDataSet::GetPassGVGLevelModelList())
        if (row->level > reached && GVGDataSet::PassLevelReached(row->level)) reached = row->level;
    return reached;
}

void PageGVGPass::onCreate() {
    UIBase::onCreate();
    // The scroll has to be created before onActivate, which fills it through BuildScroll.
    _scrollInterface.Create(*_scroll, *_tempSlot, RowsMadeAhead);
    _remainTimer.setTickCallback([this] { OnTickRemainTimer(); });
    _remainTimer.setCompleteCallback([this] { OnCompleteRemainTimer(); });
    _purchaseBtn->onClick.add(*this, [this] { OnClickPurchaseBtn(); });
    _allClearBtn->onClick.add(*this, [this] { OnClickAllClearBtn(); });
    _backBtn->onClick.add(*this, [this] { onBack(); });
}

void PageGVGPass::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _model = GVGDataSet::GetPassGVGModel();
    BuildScore();
    // The first build passes a starting row based on the level reached. The redraw on the reply is
    // a refresh and passes none.
    BuildScroll(false);
    BuildRemainTimer();
    // The reply may come after the page is gone, so the callback tests this token before touching
    // any member.
    auto life = lifetimeToken();
    // Opened before the war's page came: the score and the list are drawn again on its reply.
    GVGLogic::LoadPageFor([this, life] {
        if (life.expired()) return;
        BuildScore();
        BuildScroll(true);
    });
    // The flag keeps repeated activations from subscribing twice. onDeactivate clears it together
    // with both subscriptions, so the keys in the two places must stay matched.
    if (!_subscribed) {
        MM::sub(MMKey::GVGPassUpdated, this, &PageGVGPass::AfterUpdate);
        MM::sub(MMKey::ShopInAppRefresh, this, &PageGVGPass::AfterUpdate);
        _subscribed = true;
    }
}

void PageGVGPass::onDeactivate() {
    UIBase::onDeactivate();
    if (_subscribed) {
        MM::unsub(MMKey::GVGPassUpdated, this, &PageGVGPass::AfterUpdate);
        MM::unsub(MMKey::ShopInAppRefresh, this, &PageGVGPass::AfterUpdate);
        _subscribed = false;
    }
}

void PageGVGPass::BuildScore() {
    // With 250 tokens earned and 100 per level, the remainder 50 fills half the bar and the text
    // reads "50 / 100".
    int earned = tokensEarned(), score = levelScore();
    // A pass row without tokens per level shows level 0 with an empty bar.
    int level = GVGDataSet::PassLevel(), progress = score > 0 ? earned % score : 0;
    _levelText->setText(Locale::getValue("PASS.RANK", ZUtil::commaNotation(level)));
    // The maximum is held at 1 or more so the bar is not given a zero range when no score per
    // level is known.
    _Slider->setProgress(static_cast<float>(progress), static_cast<float>(std::max(1, score)));
    _tokenText->setText(ZUtil::commaNotation(progress) + " / " + ZUtil::commaNotation(score));
    // The purchase stays on offer once the gold track is bought: its limit answers a tap with the sold-out toast.
}

void PageGVGPass::BuildScroll(bool refresh) {
    std::vector<ParamRef> params;
    for (auto& row : GVGDataSet::GetPassGVGLevelModelList()) params.push_back(SlotPassGVG::MakeParam(row->level));
    // A refresh hands over new parameters and returns before the start row is worked out, so only
    // a first build asks for a position.
    if (refresh) return _scrollInterface.Refresh(std::move(params));
    // The row before the level reached; without a claim record that is -1, which the list holds at the top.
    _scrollInterface.Build(std::move(params), ReachedLevel() - 1);
}

void PageGVGPass::BuildRemainTimer() {
    auto c = GVGDataSet::GetConstModel();
    // A missing war model and a war already over are treated alike: no timer is started and the
    // text becomes "-".
    if (!c || TimeControl::nowIsAfter(c->end_at)) return OnCompleteRemainTimer();
    // The end time must be set before the manual tick, since the tick reads it back from the
    // timer. That tick fills the text at once instead of waiting for the first timer step.
    _remainTimer.setTime(c->end_at);
    OnTickRemainTimer();
}

void PageGVGPass::OnTickRemainTimer() {
    _remainTimeText->setText(TimeControl::getRemainTimeStr(TimeStrType::d_HH_mm_ss, _remainTimer.end_time()));
}

void PageGVGPass::OnCompleteRemainTimer() { _remainTimeText->setText("-"); }

void PageGVGPass::OnClickPurchaseBtn() {
    auto entry = InAppDataSet::GetGVGPassInAppModel();
    // Without a product for the pass there is nothing to buy, so the tap is only logged.
    if (!entry) {
        foundation::Log::e("NOT INAPP");
        return;
    }
    BuyPassGoldTrack(entry);
}

void PageGVGPass::OnClickAllClearBtn() {
    auto life = lifetimeToken();
    // Unlike the single claims, no level or gold test is made here before the request is sent.
    GVGLogic::ClearAll([this, life](const Lines& lines) {
        if (!life.expired()) AfterAllClear(lines);
    });
}

void PageGVGPass::AfterAllClear(const Lines& lines) {
    showLines(lines);
    // The page owns the list and refreshes it directly, where a single slot has to publish
    // GVGPassUpdated to reach it.
    BuildScroll(true);
}

// A bought gold track changes the claims, not the tokens earned: the list alone is drawn again.
void PageGVGPass::AfterUpdate() { BuildScroll(true); }

// ---- one shop good ----

ContentShopGood SlotGVGShop::GoodOf(const GVGShopModel& row) {
    // Both the shop slot and the buy-several popup build their good here, so price, limit and
    // purchase count are read the same way in each.
    ContentShopGood good;
    good.shopId = row.shop_id;
    good.rewardType = row.reward_type;
    good.rewardId = row.reward_id;
    good.rewardAmount = big(row.reward_value);
    good.costType = T::GVGEventToken;
    good.cost = row.cost;
    good.maxBuyCount = row.max_buy_count;
    auto bought = GVGDataSet::GetPlayerShop(row.shop_id);
    // No purchase row means nothing bought yet, so the full max_buy_count is still open.
    good.buyCount = bought ? bought->buy_count : 0;
    return good;
}

ParamRef SlotGVGShop::MakeParam(const Ref<GVGShopModel>& row) {
    auto p = makeParam();
    // A null row leaves the key out, and ReadGood then reports false.
    if (row) p->set("shopModel", row);
    return p;
}

bool SlotGVGShop::ReadGood(const UIParam& param, ContentShopGood& good) {
    _shopModel = param.getOr<Ref<GVGShopModel>>("shopModel", nullptr);
    // On false, good is left untouched, so the caller must not rely on its contents.
    if (!_shopModel) return false;
    _playerGVGShop = GVGDataSet::GetPlayerShop(_shopModel->shop_id);
    good = GoodOf(*_shopModel);
    return true;
}

ContentShop::Look SlotGVGShop::StockLookOf() const {
    return _good.soldOut() ? ContentShop::SoldOut : ContentShop::OnSale;
}

SlotContentShop::Route SlotGVGShop::RouteOf() const {
    // Goods that let the player choose an item go to the pick route; the others open the popup for
    // buying several.
    return foundation::ResultItem::isPickItem(_good.rewardType) ? Route::Pick : Route::Several;
}

BBNumber SlotGVGShop::owned() const {
    // This is the spendable balance, not the accumulated total that drives the pass level. Without
    // a player row it is 0.
    auto gvg = GVGDataSet::PlayerGVG();
    return big(gvg ? gvg->token : 0);
}

void SlotGVGShop::Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) {
    GVGLogic::BuyShop(_good.shopId, pickId, count, std::move(done), std::move(failed));
}

void SlotGVGShop::AfterPick(const Lines& lines) {
    // The first line as the servers sent it, not the lines merged.
    if (!lines.empty() && lines.front()) ResultItemPopup::ShowGetResultItemPopup({lines.front()});
    // Published even when there was no line to show, so listeners hear of the purchase either way.
    MM::pub(MMKey::GVGShopBuy);
}

void SlotGVGShop::OpenSeveral() {
    // Only the shop id is handed over. The popup looks the row up again, so it starts from the
    // purchase count stored at that moment.
    UIManager::show(UI::Type::MultiPayItem, PopupMultiPayItemGVGState::MakeParam(_good.shopId), false);
}

// ---- the shop page ----

void PageGVGShop::onCreate() {
    PopupContentShop::onCreate();
    _enumObj->OnCreate(T::GVGEventToken, false);
    // An ended war shows no time left, not a zero countdown.
    _seasonTimer.setEndCallback([this] {
        if (_seasonTimeText) _seasonTimeText->setText("-");
    });
}

void PageGVGShop::onActivate(const ParamRef& param) {
    // Two different ends are shown: this text uses view_end_at, while the countdown in SeasonEnd
    // uses the war's end_at. A missing model gives time 0.
    auto c = GVGDataSet::GetConstModel();
    _durationText->setText(Locale::getValue(
        "COMMON.EVENT_END", TimeControl::GetTimeStr(TimeStrType::YYYY_MM_DD_HH_mm_ss, c ? c->view_end_at : 0)));
    PopupContentShop::onActivate(param);
}

void PageGVGShop::Load() {
    auto life = lifetimeToken();
    // When LoadPageFor returns false the page is drawn at once from the data held. Otherwise
    // drawing is left to the callback, which is skipped if the page has gone.
    if (!GVGLogic::LoadPageFor([this, life] {
            if (!life.expired()) BuildAll();
        }))
        BuildAll();
}

void PageGVGShop::BuildToken() {
    auto gvg = GVGDataSet::PlayerGVG();
    _enumObj->BuildValue(big(gvg ? gvg->token : 0));
}

std::vector<ParamRef> PageGVGShop::MakeScrollParamList() {
    std::vector<ParamRef> out;
    for (auto& row : GVGDataSet::GetShopModelList()) out.push_back(SlotGVGShop::MakeParam(row));
    return out;
}

int64_t PageGVGShop::SeasonEnd() const {
    auto c = GVGDataSet::GetConstModel();
    // A war already over counts as none, which the countdown shows as "-".
    return c && !TimeControl::nowIsAfter(c->end_at) ? c->end_at : 0;
}

// ---- buying several ----

ParamRef PopupMultiPayItemGVGState::MakeParam(int shopId) {
    auto p = makeParam();
    p->set("payType", PopupMultiPayItem::PayType::GVG);
    p->set("shopId", shopId);
    return p;
}

bool PopupMultiPayItemGVGState::ReadGood(const ParamRef& param, ContentShopGood& good) {
    auto row = GVGDataSet::GetShopModel(param->getOr<int>("shopId", 0));
    // A missing id is looked up as 0. An unknown row returns false, which leaves good unchanged.
    if (!row) return false;
    good = SlotGVGShop::GoodOf(*row);
    return true;
}

bool PopupMultiPayItemGVGState::Read(const ParamRef& param) {
    // The base read must succeed first, because the limit below is taken from _good. With 3 left
    // and a larger Cap, the count stops at 3.
    if (!ContentShopPayState::Read(param)) return false;
    // Only what is left of the good bounds the count; the tokens are tested when buying.
    _offer.maxCount = std::min(_good.left(), MultiPayLimits::Cap);
    return true;
}

std::string PopupMultiPayItemGVGState::Title() const { return Locale::get("GVG.SHOP_TITLE"); }

BBNumber PopupMultiPayItemGVGState::Owned() const {
    auto gvg = GVGDataSet::PlayerGVG();
    return big(gvg ? gvg->token : 0);
}

void PopupMultiPayItemGVGState::Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) {
    GVGLogic::BuyShop(_good.shopId, pickId, count, std::move(done), std::move(failed));
}

// ---- the home presentation ----

ParamRef PopupGVGPackage::makeParam(std::function<void()> closeCb) {
    // The leading :: reaches the global makeParam, which this member of the same name hides.
    auto p = ::makeParam();
    p->set("close_cb", std::move(closeCb));
    return p;
}

void PopupGVGPackage::onCreate() {
    UIBase::onCreate();
    _leftBtn->onClick.add(*this, [this] { OnClickLeftBtn(); });
    _rightBtn->onClick.add(*this, [this] { OnClickRightBtn(); });
    _confirmBtn->onClick.add(*this, [this] { OnClickConfirmBtn(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupGVGPackage::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The parameter may be null or lack the callback; _closeCb is then empty and onBack skips it.
    // Assigning it each time also drops a callback left from an earlier opening.
    _closeCb = param ? param->getOr<std::function<void()>>("close_cb", nullptr) : nullptr;
    _curIdx = 0;
    ShowPage();
}

void PopupGVGPackage::ShowPage() {
    // The index counts from 0, while BuildText shows it plus one, so index 0 reads as page 1.
    _uiTypeSetting->active(_curIdx);
    BuildText();
}

void PopupGVGPackage::BuildText() { _numText->setText(ZUtil::commaNotation(_curIdx + 1)); }

void PopupGVGPackage::OnClickLeftBtn() {
    // PageCount is added first because -1 % n is negative in C++. If PageCount were 4, index 0
    // would give 3 % 4 = 3, wrapping to the last page.
    _curIdx = (_curIdx + PageCount - 1) % PageCount;
    ShowPage();
}

void PopupGVGPackage::OnClickRightBtn() {
    _curIdx = (_curIdx + 1) % PageCount;
    ShowPage();
}

void PopupGVGPackage::OnClickConfirmBtn() {
    // The index chooses the screen to open, so these cases must keep the same order as the pages
    // in _uiTypeSetting.
    switch (_curIdx) {
        case 0:
            UIManager::show(UI::Type::ShopInApp, nullptr, false);
            break;
        case 1:
            UIManager::show(UI::Type::GVGPass, nullptr, false);
            break;
        case 2:
            UIManager::show(UI::Type::GVGShop, nullptr, false);
            break;
        default:
            // While alchemy is locked this returns before the hide below, so the toast appears and
            // the popup stays open.
            if (!AlchemyDataSet::IsAlchemyOpen())
                return UIManager::playToast(ContentsDataSet::GetLockToastMessage(ContentsType::FlyIsland));
            UIManager::show(UI::Type::Alchemy, PageAlchemy::makeParam(true), false);
            break;
    }
    // Confirming hides the popup directly instead of going through onBack, so this path does not
    // itself run _closeCb.
    UIManager::hide(*this);
}

void PopupGVGPackage::onBack() {
    // The callback is copied before the base class closes the popup and run last, so it does not
    // depend on the member after closing.
    auto cb = _closeCb;
    UIBase::onBack();
    if (cb) cb();
}

}  // namespace features

/*
 * Draws the season pass page and its level rows, and starts the claims and purchases made from it.
 * What is shown is read from the islands data set on every build, so a reply first changes that
 * data and the page then redraws on the pass-changed message. BuildScroll is the centre of that
 * redraw: it makes one parameter per level, lets the list fill its recycled rows, then updates the
 * preview row, the experience bar, the countdown and the purchase buttons. A row hands each
 * track's lock, claim and button state to its reward slots. The level badges leave their rows for
 * a layer above the list, and each row moves its own badge every frame. Subscriptions made in
 * onActivate are taken back in onDeactivate.
 */
#include "features/contents/islands/screens/PagePassIsland.h"

#include <algorithm>

#include "engine/layout/RectTransform.h"
#include "features/contents/islands/IslandsUtil.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/missions/screens/PageMission.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/logic/InAppLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using foundation::TimeControl;
using foundation::TimeStrType;
using foundation::ZUtil;
using D = IslandsDataSet;
using T = foundation::ResultItemTarget;

namespace {

/// The price and amount of bought experience, with the store's defaults when the season names none.
int expPrice() { return D::PassAddExpCash() < 1 ? 10000 : D::PassAddExpCash(); }
int expAmount() { return D::PassAddExp() < 1 ? 10000 : D::PassAddExp(); }

/// An object's turn in the world: the screens turn about one axis at most, so the turns of its parents add up.
engine::Vec3 worldEulerOf(engine::GameObject* obj) {
    engine::Vec3 e{};
    // Walks from the object itself up to the root and adds up the local angles, so a row turned by
    // 10 under a parent turned by 5 gives 15. A null object gives zero.
    for (; obj; obj = obj->parent()) e = e + obj->localEulerAngles();
    return e;
}

}  // namespace

// ---- rules ----

int IslandsPassRules::PreviewLevel(int top, int max) {
    // With no row in view the answer is 10, or the last level when the pass has fewer than ten: a
    // max of 7 gives 7, a max of 0 or of 40 gives 10.
    if (top < 1) return max >= 1 && max <= 9 ? max : 10;
    // The step is strictly past the top row: 13 gives 20, and 20 gives 30, not 20. A max of 25
    // cuts the 30 down to 25, while a max of 0 means no limit is known and cuts nothing.
    int next = (top / 10) * 10 + 10;
    return max > 0 && max < next ? max : next;
}

int IslandsPassRules::WorkingLevel(int reached, int max) {
    // Without configured levels there is no upper end, and the result is kept at 1 or more.
    // Otherwise 4 reached of 30 gives 5, and 30 of 30 stays at 30.
    if (max < 1) return std::max(1, reached);
    return reached < max ? reached + 1 : max;
}

bool IslandsPassRules::Owns(int shopId, const PlayerIslandsPass& pass) {
    switch (shopId) {
        case D::PassShopIdAdvanced:
            return pass.is_advanced;
        case D::PassShopIdPremium:
            return pass.is_premium;
        case D::PassShopIdBundle:
            // Holding either pass counts as owning the bundle, so the bundle can't be bought to
            // fill in the second one.
            return pass.is_advanced || pass.is_premium;
        default:
            return false;
    }
}

bool IslandsPassRules::Buyable(int shopId, const IslandsPassPurchaseState& state) {
    switch (shopId) {
        case D::PassShopIdAdvanced:
            return state.can_buy_advanced;
        case D::PassShopIdPremium:
            return state.can_buy_premium;
        case D::PassShopIdBundle:
            return state.can_buy_bundle;
        default:
            return false;
    }
}

bool IslandsPassRules::Locked(int column, const PlayerIslandsPass* pass) {
    // Column 0 is the base track and needs no pass data. The null check stands before the call, so
    // the other columns are locked while the pass is unknown.
    return column != 0 && (!pass || !pass->IsTrackUnlocked(column));
}

// ---- one reward ----

void SlotIslandPassRewardItem::OnCreate() {
    // Build calls this each time it draws, and the row's OnCreate calls it too. Without the flag
    // every redraw would add another claim handler, and one tap would send several claims.
    if (_created) return;
    _created = true;
    if (!_rewardSlot->isInit) _rewardSlot->OnCreate();
    // Any claim claims every reached reward of every track at once.
    Btn_Receive->onClick.add(*this, [] {
        IslandsLogic::PassClearAll(
            [](const IslandsLogic::Lines& lines) {
                // Lines without a target or without an amount are dropped. An amount may stand in
                // either the plain or the big number, so one of them above zero is enough. When
                // nothing is left, no reward window opens.
                std::vector<ResultItemRef> shown;
                for (auto& line : lines)
                    if (line && line->target != T::None && (line->amount > 0 || line->big_amount > BBNumber(0)))
                        shown.push_back(line);
                if (!shown.empty())
                    UIManager::show(UI::Type::RewardList,
                                    PopupRewardList::MakeParam(shown, std::nullopt, nullptr, true, false, false));
            },
            nullptr);
    });
}

void SlotIslandPassRewardItem::Build(const IslandsPassModel::Reward& reward, bool locked, bool claimed,
                                     bool canReceive) {
    OnCreate();
    // A track may have no reward at this level. Its slot is then hidden and the rest is left
    // undrawn; since _canReceive is worked out from _shown, it is false for a hidden slot as well.
    _shown = reward.target != T::None && reward.amount > 0;
    _canReceive = _shown && canReceive;
    gameObject().setActive(_shown);
    if (!_shown) return;
    _rewardSlot->BuildInfo(reward.target, reward.id, BBNumber(reward.amount));
    icon_Lock->setActive(locked);
    // The lock wins over the claimed mark, so a locked track never shows both.
    Finish_node->setActive(claimed && !locked);
    Btn_Receive->gameObject().setActive(_canReceive);
}

// ---- one level ----

ParamRef SlotIslandPassRewardList::MakeParam(int level, engine::GameObject* passLvLayer, bool showProgressBar) {
    auto p = makeParam();
    p->set("level", level);
    // The layer travels as a handle, so a row can find out later that it is gone. With a null
    // layer the key is left out, OnActivate reads an empty handle and the badge stays in its row,
    // as the preview row needs.
    if (passLvLayer) p->set("passLvLayer", passLvLayer->handle());
    p->set("showProgressBar", showProgressBar);
    return p;
}

void SlotIslandPassRewardList::OnCreate() {
    CustomSlotInterface::OnCreate();
    for (size_t k = 0; k < tSlotIslandPassRewardItems.size(); ++k)
        tSlotIslandPassRewardItems[static_cast<long long>(k)].OnCreate();
}

void SlotIslandPassRewardList::OnActivate(const UIParam& param) {
    if (!isInit) OnCreate();
    CustomSlotInterface::OnActivate(param);
    // Build reads the level and the bar flag from these members, so they are set first. The badge
    // is attached last, after the row has its content.
    Level = param.getOr<int>("level", 0);
    _layer = param.getOr<engine::Handle<engine::GameObject>>("passLvLayer", {});
    _showProgressBar = param.getOr<bool>("showProgressBar", true);
    Build();
    if (auto* layer = _layer.tryGet()) AttachPassLvToLayer(*layer);
}

void SlotIslandPassRewardList::Build() {
    auto row = D::GetIslandsPassModel(Level);
    // A level without a model leaves the row as it was drawn before, and no slot is touched.
    if (!row) return;
    auto pass = D::PlayerIslandsPass();
    int reached = D::GetIslandsPassReachedLevel();
    textLevel->setText(std::to_string(Level));
    mask->setActive(reached < Level);
    progressBar->gameObject().setActive(_showProgressBar);
    progressBar->setValue(D::GetIslandsPassLevelProgress(Level));
    // The smaller of the two counts is used, so neither the row's slots nor the model's rewards
    // are read past their end.
    int columns = std::min<int>(static_cast<int>(tSlotIslandPassRewardItems.size()), IslandsPassModel::RewardSlotCount);
    for (int c = 0; c < columns; ++c) {
        bool locked = IslandsPassRules::Locked(c, pass.get());
        int claimedLevel = pass ? pass->GetClaimedLevel(c) : 0;
        // Claimable means unlocked, reached and above the track's last claimed level. With 7
        // reached and 5 claimed, levels 6 and 7 get the button, level 5 and below count as
        // claimed, and level 8 is masked.
        bool canReceive = !locked && claimedLevel < Level && reached >= Level;
        tSlotIslandPassRewardItems[c].Build(row->GetReward(c), locked, claimedLevel >= Level, canReceive);
    }
}

void SlotIslandPassRewardList::AttachPassLvToLayer(engine::GameObject& layer) {
    _badgeShown = true;
    passLv->setActive(true);
    // A recycled row's badge is often on the layer already. It only has to be raised above the
    // other badges, and lateUpdate goes on placing it.
    if (passLv->parent() == &layer) {
        passLv->setAsLastSibling();
        return;
    }
    // The badge moves once its row has been laid out, so that its place in the row is known.
    _attachPending = true;
}

void SlotIslandPassRewardList::lateUpdate() {
    auto* layer = _layer.tryGet();
    if (!layer) return;
    if (_attachPending) {
        auto* row = gameObject().getComponent<engine::RectTransform>();
        auto* badge = passLv->getComponent<engine::RectTransform>();
        // Sizes are zero until the layout has run. The attach stays pending and is tried again on
        // the next frame.
        if (!row || !badge || row->size().y <= 0 || badge->size().y <= 0) return;
        // The badge's place is read a single time, while it is still a child of its row. Once it
        // sits on the layer, its local values are relative to the layer and would be wrong as a
        // place in the row.
        if (!_cached) {
            _cached = true;
            _badgePos = passLv->localPosition();
            _badgeEuler = passLv->localEulerAngles();
            _badgeScale = passLv->localScale();
        }
        passLv->setParent(layer, true);
        passLv->setAsLastSibling();
        _attachPending = false;
    }
    // The badge drawn above the list stands where it would stand in its row, and only while it is inside the list.
    if (!_badgeShown || passLv->parent() != layer) return;
    // The remembered place is local to the row, so the row's world matrix turns it into the
    // present world position. This runs every frame because the row moves as the list scrolls.
    passLv->setPosition(gameObject().worldMatrix().transformPoint(_badgePos));
    // The badge turns as its row turns in the world, whatever of that the layer turns already.
    passLv->setLocalEulerAngles(worldEulerOf(&gameObject()) - worldEulerOf(layer) + _badgeEuler);
    // The scale is written back as it was in the row, so that the change of parent doesn't alter
    // the badge's size settings.
    passLv->setLocalScale(_badgeScale);
    auto* view = layer->getComponent<engine::RectTransform>();
    auto* badge = passLv->getComponent<engine::RectTransform>();
    bool inside = true;
    if (view && badge) {
        auto v = view->worldRect(), b = badge->worldRect();
        // The badge must fit between the list's lower and upper edge, with a slack of 1 on both
        // sides. In a view from 0 to 500, a badge starting at -0.5 stays and one starting at -2 is
        // hidden as a whole. When either rectangle is missing the badge is shown.
        inside = b.y >= v.y - 1 && b.yMax() <= v.yMax() + 1;
    }
    passLv->setActive(inside);
}

void SlotIslandPassRewardList::onDisable() {
    _badgeShown = false;
    // A badge on the layer is no longer a child of the row, so it would stay on screen when the
    // row is switched off. It has to be hidden here; AttachPassLvToLayer shows it again.
    if (_layer.tryGet() && passLv) passLv->setActive(false);
}

// ---- the page ----

void PagePassIsland::onCreate() {
    UIBase::onCreate();
    Btn_Back->onClick.add(*this, [this] { onBack(); });
    Btn_buyPassLv->onClick.add(*this, [this] { OnClickBuyPassLv(); });
    Btn_bale->onClick.add(*this, [this] { TryBuyPassShop(D::PassShopIdBundle, false); });
    Btn_advanced->onClick.add(*this, [this] { TryBuyPassShop(D::PassShopIdAdvanced, true); });
    Btn_luxurious->onClick.add(*this, [this] { TryBuyPassShop(D::PassShopIdPremium, true); });
    Btn_Mission->onClick.add(*this,
                             [] { UIManager::show(UI::Type::Mission, PageMission::MakeIslandsOpenParam(), true); });
    Btn_playbill->onClick.add(*this, [this] { PassIsland_playbill->setActive(true); });
    PassIsland_playbillDim->onClick.add(*this, [this] { PassIsland_playbill->setActive(false); });
    // The template's rows come from the list's pool, while the preview row below is a single fixed
    // slot and is therefore created by hand.
    InitSlots(*_scroll, *tSlotIslandPassRewardList, 10);
    _scroll->onScrolled.add(*this, [this](engine::Vec2) { RefreshEveryTenLv(); });
    EveryTenLvSlotIslandPassRewardList->OnCreate();
    _countdownTimer.setTickCallback([this] { BuildCountdown(); });
    // Completion redraws as well, so the last text is the dash for a time that has run out and not
    // the last counted second.
    _countdownTimer.setCompleteCallback([this] { BuildCountdown(); });
}

void PagePassIsland::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Makes the next BuildScroll place the list at the reached level. Later redraws during the
    // same visit keep the player's scroll position.
    _scrollBuilt = false;
    MM::sub(MMKey::IslandsPassChanged, this, &PagePassIsland::OnPassChanged);
    MM::sub(MMKey::IslandsMissionChanged, this, &PagePassIsland::BuildMissionRedDot);
    MM::sub(MMKey::ShopInAppRefresh, this, &PagePassIsland::OnShopInAppRefresh);
    BuildMissionRedDot();
    PassIsland_playbill->setActive(false);
    BuildCountdown();
    BuildPurchaseBtns();
    // The list is drawn when the page's reply says the pass changed; before the sign-in the store's rows show.
    if (IslandsUtil::Online())
        IslandsLogic::PassPage(nullptr, nullptr);
    else
        BuildScroll();
}

void PagePassIsland::onDeactivate() {
    _countdownTimer.tickOff();
    MM::unsub(MMKey::IslandsPassChanged, this, &PagePassIsland::OnPassChanged);
    MM::unsub(MMKey::IslandsMissionChanged, this, &PagePassIsland::BuildMissionRedDot);
    MM::unsub(MMKey::ShopInAppRefresh, this, &PagePassIsland::OnShopInAppRefresh);
    UIBase::onDeactivate();
}

void PagePassIsland::OnPassChanged() { BuildScroll(); }

void PagePassIsland::OnShopInAppRefresh() {
    // A refresh of the store may mean that a purchase went through, so the pass is asked for
    // again. The redraw follows through OnPassChanged.
    if (IslandsUtil::Online()) IslandsLogic::PassPage(nullptr, nullptr);
}

void PagePassIsland::BuildMissionRedDot() { MissionReddot->setActive(D::HasClaimableIslandsMissionReward()); }

void PagePassIsland::BuildScroll() {
    // A pass message can reach the page while it isn't active; onActivate draws it afresh then.
    if (!isActive) return;
    _params.clear();
    for (auto& row : D::GetIslandsPassList())
        if (row) _params.push_back(SlotIslandPassRewardList::MakeParam(row->level, _passLvLayer.get(), true));
    if (!_scrollBuilt) {
        // The start is an index from 0: with 7 levels reached it is 6, the seventh row. Before the
        // first level it is held at 0.
        _scroll->build(rowCount(), std::max(0, D::GetIslandsPassReachedLevel() - 1));
        _scrollBuilt = true;
    } else {
        _scroll->refresh(rowCount());
    }
    // Must follow the build or refresh above, because it looks at the rows the list has in view.
    RefreshEveryTenLv();
    BuildExpInfo();
    BuildCountdown();
    BuildPurchaseBtns();
}

void PagePassIsland::RefreshEveryTenLv() {
    int top = 0;
    // Pooled rows that are switched off still carry an old Level, so only active ones count
    // towards the highest level in view.
    for (auto& [index, handle] : _scroll->visibleSlots())
        if (auto* obj = handle.tryGet(); obj && obj->activeInHierarchy())
            if (auto* s = obj->getComponent<SlotIslandPassRewardList>()) top = std::max(top, s->Level);
    int level = IslandsPassRules::PreviewLevel(top, D::GetIslandsPassMaxConfiguredLevel());
    bool shown = D::GetIslandsPassModel(level) != nullptr;
    EveryTenLvSlotIslandPassRewardList->gameObject().setActive(shown);
    // A new level needs the full activation with its own parameter: no layer, no bar. For the same
    // level a Build is enough, and it is still needed, since a claim or a purchase may have
    // changed the row. This also runs on every scroll step.
    if (shown && level != _previewLevel)
        EveryTenLvSlotIslandPassRewardList->OnActivate(*SlotIslandPassRewardList::MakeParam(level, nullptr, false));
    else if (shown)
        EveryTenLvSlotIslandPassRewardList->Build();
    // Zero while hidden, so the next level shown goes through the activation again.
    _previewLevel = shown ? level : 0;
}

int PagePassIsland::GetCurrentWorkingLevel() {
    return IslandsPassRules::WorkingLevel(D::GetIslandsPassReachedLevel(), D::GetIslandsPassMaxConfiguredLevel());
}

void PagePassIsland::BuildExpInfo() {
    // The bar, its current number and its goal are all taken for one and the same level. With 4
    // levels reached of 30 they describe level 5; at 30 they stay on level 30.
    int level = GetCurrentWorkingLevel();
    expSlider->setValue(D::GetIslandsPassLevelProgress(level));
    Text_curExp->setText(ZUtil::commaNotation(D::GetIslandsPassLevelCurrentExp(level)));
    auto row = D::GetIslandsPassModel(level);
    Text_achieveExp->setText(ZUtil::commaNotation(row ? row->pass_exp : 0));
}

int64_t PagePassIsland::CountdownEnd() {
    auto pass = D::PlayerIslandsPass();
    // The event's end counts only if the pass names an event, the event is known and its end is
    // above zero. Otherwise the season's end is used, and 0 stands for no end at all.
    if (pass && pass->event_id > 0)
        if (auto event = EventDataSet::GetGameEvent(pass->event_id); event && event->view_end_at > 0)
            return event->view_end_at;
    auto season = D::Season();
    return season ? season->end_at : 0;
}

void PagePassIsland::BuildCountdown() {
    int64_t end = CountdownEnd();
    // The words before the time are the game's own, whatever texts the servers lay over.
    std::string head = "剩余活动时间：";
    // No end, or one less than 1 ahead of the server's clock, stops the timer and shows a dash.
    if (end < 1 || end - TimeControl::getCurrentServerTime() < 1) {
        _countdownTimer.tickOff();
        Text_CountdownTime->setText(head + "-");
        return;
    }
    // This method is also the timer's tick callback, so a running countdown to the same end is
    // left alone. It is set when it stands still or when the end has changed.
    if (!_countdownTimer.is_tick() || _countdownTimer.end_time() != end) _countdownTimer.setTime(end);
    Text_CountdownTime->setText(head + TimeControl::getRemainTimeStr(TimeStrType::d_HH_mm_ss, end));
}

void PagePassIsland::BuildPurchaseBtns() {
    auto pass = D::PlayerIslandsPass();
    auto state = D::PassPurchaseState();
    bool advanced = pass && pass->is_advanced, premium = pass && pass->is_premium;
    // The bundle needs both passes to be missing and the server to sell it. The other two buttons
    // go dead only when owned; while they aren't on sale they can still be tapped, and
    // TryBuyPassShop answers with a message.
    bool bundle = !advanced && !premium && state && state->can_buy_bundle;
    // The index runs the other way round here: 0 is the bundle on sale, 1 is not on sale, whereas
    // for the two single passes 1 means owned.
    baleType->active(bundle ? 0 : 1);
    Btn_bale->interactable = bundle;
    advancedType->active(advanced ? 1 : 0);
    Btn_advanced->interactable = !advanced;
    luxuriousType->active(premium ? 1 : 0);
    Btn_luxurious->interactable = !premium;
}

void PagePassIsland::TryBuyPassShop(int shopId, bool warn) {
    auto pass = D::PlayerIslandsPass();
    auto state = D::PassPurchaseState();
    // An owned pass ends quietly, before the sale check, so the player isn't told that it is not
    // on sale.
    if (pass && IslandsPassRules::Owns(shopId, *pass)) return;
    if (!state || !IslandsPassRules::Buyable(shopId, *state))
        return UIManager::playToast(Locale::get("SERVER_inapp_no_valid_time"));
    bool neither = !pass || (!pass->is_advanced && !pass->is_premium);
    // The question is asked only when the bundle is still a real choice: nothing owned and the
    // bundle on sale. A player who holds one pass goes straight to the store.
    if (warn && neither && state->can_buy_bundle) {
        _pendingPassShopId = shopId;
        const char* key =
            shopId == D::PassShopIdAdvanced ? "ISLANDS.PASS_BUY_ADVANCED_WARN" : "ISLANDS.PASS_BUY_PREMIUM_WARN";
        // The answer may come after the page is gone, so the popup holds a handle instead of the
        // page itself. The exchange takes the id and leaves 0, which OpenPassShop ignores, so one
        // question opens the store at most once.
        auto self = handle<PagePassIsland>();
        UIManager::showYesnoPopup(Locale::get(key), [self] {
            if (auto* page = self.tryGet()) page->OpenPassShop(std::exchange(page->_pendingPassShopId, 0));
        });
        return;
    }
    OpenPassShop(shopId);
}

void PagePassIsland::OpenPassShop(int shopId) {
    if (shopId <= 0) return;
    auto entry = InAppDataSet::GetInAppModel(shopId);
    // An item the store does not list is told, not a tap that does nothing.
    if (!entry) return UIManager::playToast(Locale::get("SERVER_inapp_no_valid_time"));
    InAppLogic::ShowPopupShopInAppPurchase(entry);
}

void PagePassIsland::OnClickBuyPassLv() {
    // The checks go from the level cap to the sale and then to the cash, and the first that fails
    // gives the message. Without configured levels the cap is not checked.
    int max = D::GetIslandsPassMaxConfiguredLevel();
    if (max >= 1 && D::GetIslandsPassReachedLevel() >= max)
        return UIManager::playToast(Locale::get("SERVER_already_have"));
    auto state = D::PassPurchaseState();
    if (!state || !state->can_buy_exp) return UIManager::playToast(Locale::get("SERVER_inapp_no_valid_time"));
    // Price and amount are read once, so the question and the reward window name the same amount
    // even if the season's data changes in between. PassBuyExp itself gets just the callbacks, not
    // these numbers.
    int price = expPrice(), amount = expAmount();
    auto cash = PlayerDataSet::playerCash();
    if (!cash || cash->totalCash() < price) return UIManager::playToast(Locale::get("SERVER_lack_cash"));
    UIManager::showYesnoPopup(
        Locale::getValue("ISLANDS.PASS_BUY_EXP_CONFIRM", ZUtil::commaNotation(price), ZUtil::commaNotation(amount)),
        [amount] {
            IslandsLogic::PassBuyExp(
                [amount] {
                    UIManager::show(
                        UI::Type::RewardList,
                        PopupRewardList::MakeParam(ResultItemUtil::MakeResultItem(T::IslandsPassBuyExp, 0, amount),
                                                   std::nullopt, nullptr, false, false));
                },
                nullptr);
        });
}

}  // namespace features

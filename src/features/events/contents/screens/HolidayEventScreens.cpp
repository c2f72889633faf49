/*
 * Fills the holiday's point shop page and its package popup. The page finds the current holiday
 * event, shows the token balance, the head, the items and the countdown, then listens for
 * purchases and point changes to rebuild what they alter. An item turns its table row into a
 * ContentShopGood and hands purchases to HolidayEventLogic. The popup fills itself from a holiday
 * id and, on closing, reports the view before it ends its suggestion turn. Banners arrive later
 * than they are asked for, so their callbacks hold handles and check that the picture is still
 * wanted.
 */
#include "features/events/contents/screens/HolidayEventScreens.h"

#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/logic/EventLogic.h"
#include "features/rewards/screens/purchase/MultiPayShopStates.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/shop/screens/inapp/PageShopInAppVer3.h"
#include "foundation/assets/WebBannerManager.h"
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
using foundation::ResultItem;
using foundation::ResultItemRef;
using foundation::TimeControl;
using foundation::TimeStrType;
using foundation::ZUtil;
using T = foundation::ResultItemTarget;
using Lines = std::vector<ResultItemRef>;

namespace {

// Added to a Unix time, these 32400 seconds make a date that is formatted as UTC read as the date
// at UTC + 9.
constexpr int64_t kUtcPlusNine = 9 * 3600;

engine::Color colourOf(HolidayEventDataSet::Colour c) { return engine::Color(c.r, c.g, c.b, c.a); }

/// Loads a banner into an image; a late picture for an image that moved on to another banner is dropped. The table
/// names the picture as the loader takes it: a web link or a package address.
void loadBanner(engine::Image& image, const std::string& url, std::function<bool()> stillWanted, bool showOnArrival) {
    if (url.empty()) return;
    auto target = image.handle<engine::Image>();
    // The picture can arrive after the image is gone, so the callback keeps a handle and asks
    // tryGet instead of holding the reference.
    WebBannerManager::ImageLoad(url, [target, stillWanted, showOnArrival](engine::SpriteRef sprite) {
        auto* img = target.tryGet();
        if (!img || !sprite || !stillWanted()) return;
        img->setSprite(sprite);
        if (showOnArrival) img->gameObject().setActive(true);
    });
}

}  // namespace

// ---- the head ----

std::string SlotHolidayEvent::PeriodText(int64_t startAt, int64_t endAt) {
    // The text names its zone, so the dates are those of UTC + 9 and not of the device's clock, which would give a
    // player elsewhere a day off from what the label claims.
    auto date = [](int64_t t) {
        // For example 1704034800, which is 15:00 UTC on 31 December 2023, becomes 1704067200 and
        // gives the date 1 January 2024.
        return TimeControl::ConvertDateTimeToStr(TimeStrType::YYYY_MM_DD,
                                                 TimeControl::ConvertFromunixTimestamp(t + kUtcPlusNine));
    };
    return date(startAt) + "(UTC + 9)~" + date(endAt) + "(UTC + 9)";
}

// Refills the whole head from the data set, so the page can call it again after a purchase. Both
// the table's model and the player's row are needed for the points line; if either is absent, the
// title, story and points are blanked.
void SlotHolidayEvent::OnActivate(int holidayId) {
    _model = HolidayEventDataSet::GetModel(holidayId);
    auto player = HolidayEventDataSet::GetPlayer(holidayId);
    if (!player || !_model) {
        _titleText->setText("");
        _descText->setText("");
        _pointText->setText("");
    } else {
        _titleText->setText(HolidayEventDataSet::GetTokenTitle(holidayId));
        _descText->setText(HolidayEventDataSet::GetTokenDesc(holidayId));
        // With 1500 points today and an allowance of 3000 this reads "1,500/3,000".
        _pointText->setText(ZUtil::commaNotation(player->daily_point) + "/" +
                            ZUtil::commaNotation(_model->daily_point));
        if (auto event = EventDataSet::getHolidayEvent(holidayId)) {
            // Each branch sets both text and colour, because the label is reused and would
            // otherwise keep the colour of the holiday shown before.
            if (TimeControl::nowIsAfter(event->end_at)) {
                _periodText->setText(Locale::get("COMMON.EVENT_END_DESC"));
                _periodText->color = colourOf(HolidayEventDataSet::GetEndEventColor());
            } else {
                _periodText->setText(PeriodText(event->start_at, event->end_at));
                _periodText->color = colourOf(HolidayEventDataSet::GetOngoingEventColor());
            }
        }
    }
    // Must be stored before the load starts: the callback compares this field with its own copy,
    // and a later activation for another banner changes the field, so the older picture is
    // dropped.
    _bannerUrl = _model ? _model->banner_url : std::string();
    auto self = handle<SlotHolidayEvent>();
    std::string wanted = _bannerUrl;
    loadBanner(
        *_bannerImg, _bannerUrl,
        [self, wanted] {
            auto* slot = self.tryGet();
            return slot && slot->_bannerUrl == wanted;
        },
        false);
    gameObject().setActive(true);
}

void SlotHolidayEvent::OnDeactivate() { gameObject().setActive(false); }

// ---- an item ----

ParamRef SlotHolidayEventShop::MakeParam(const Ref<HolidayEventShopModel>& row) { return ShopModelParam(row); }

// Translates the row into the shop's common form and keeps the player's rows for later calls. It
// returns false when the parameter has no row. Buy and OpenSeveral use _shopModel without a check,
// so they rely on a read that returned true.
bool SlotHolidayEventShop::ReadGood(const UIParam& param, ContentShopGood& good) {
    _shopModel = param.getOr<Ref<HolidayEventShopModel>>("shopModel", nullptr);
    if (!_shopModel) return false;
    int holidayId = _shopModel->holiday_event_id;
    _playerHolidayEvent = HolidayEventDataSet::GetPlayer(holidayId);
    _playerHolidayEventShop = HolidayEventDataSet::GetPlayerShop(holidayId, _shopModel->shop_id);
    good.shopId = _shopModel->shop_id;
    good.rewardType = _shopModel->rewardType;
    good.rewardId = _shopModel->reward_id;
    good.rewardAmount = BBNumber(_shopModel->reward_value);
    good.costType = T::HolidayEventToken;
    // The holiday's id doubles as the token's id, so the price is in the token of this holiday and
    // not of another one.
    good.costId = holidayId;
    good.cost = _shopModel->cost;
    good.maxBuyCount = _shopModel->max_buy_count;
    // A player who has bought none of this item may have no row for it, which counts as 0 bought.
    good.buyCount = _playerHolidayEventShop ? _playerHolidayEventShop->buy_count : 0;
    return true;
}

SlotContentShop::Route SlotHolidayEventShop::RouteOf() const {
    return ResultItem::isPickItem(_good.rewardType) ? Route::Pick : Route::Several;
}

// A player without a row for this holiday owns 0 tokens.
BBNumber SlotHolidayEventShop::owned() const { return BBNumber(_playerHolidayEvent ? _playerHolidayEvent->point : 0); }

void SlotHolidayEventShop::Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) {
    HolidayEventLogic::Buy(_shopModel->holiday_event_id, _good.shopId, pickId, count, OneLineAsList(std::move(done)),
                           std::move(failed));
}

void SlotHolidayEventShop::OpenSeveral() {
    UIManager::show(UI::Type::MultiPayItem, HolidayEventState::MakeParam(_shopModel->holiday_event_id, _good.shopId));
}

// ---- the shop page ----

void PageHolidayEventShop::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _scrollInterface.setup(*_scroll, *_tempSlot, 5);
    // The text is computed from the timer's own end time, so a new setTime in BuildTime is
    // followed without touching this callback.
    _eventTimer.setTickCallback(
        [this] { _timeText->setText(TimeControl::getRemainTimeStr(TimeStrType::d_HH_mm_ss, _eventTimer.end_time())); });
    _eventTimer.setCompleteCallback([this] { _timeText->setText("-"); });
}

// Order matters here: the model is stored before BuildPlayer, which looks up the player by its id,
// and BuildPlayer runs before BuildTime, which reads the player's row. Without a current event or
// its model the page returns early and subscribes to nothing.
void PageHolidayEventShop::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto event = EventDataSet::GetEventByType(GameEventType::HolidayEvent);
    if (!event) return;
    auto model = HolidayEventDataSet::GetModel(event->content_id);
    if (!model) return;
    _holidayEventModel = model;
    _enumObj->OnCreate(T::HolidayEventToken, model->id, false);
    _titleText->setText(Locale::get("COMMON.EVENT"));
    BuildPlayer();
    _slotHolidayEvent->OnActivate(model->id);
    BuildList(false);
    BuildTime();
    // The flag keeps a second activation without a deactivation between from registering the
    // handlers twice.
    if (!_subscribed) {
        MM::sub(MMKey::HolidayEventShopBuy, this, &PageHolidayEventShop::AfterShopBuy);
        MM::sub(MMKey::HolidayEventPointChange, this, &PageHolidayEventShop::AfterPointChange);
        _subscribed = true;
    }
}

void PageHolidayEventShop::onDeactivate() {
    // An activation that returned early never subscribed, so there may be nothing to remove.
    if (_subscribed) {
        MM::unsub(MMKey::HolidayEventShopBuy, this, &PageHolidayEventShop::AfterShopBuy);
        MM::unsub(MMKey::HolidayEventPointChange, this, &PageHolidayEventShop::AfterPointChange);
    }
    _subscribed = false;
    UIBase::onDeactivate();
}

void PageHolidayEventShop::BuildPlayer() {
    _playerHolidayEvent = _holidayEventModel ? HolidayEventDataSet::GetPlayer(_holidayEventModel->id) : nullptr;
    // Without the player's row of the holiday there are no points yet.
    _enumObj->BuildValue(BBNumber(_playerHolidayEvent ? _playerHolidayEvent->point : 0));
}

// Makes one parameter per shop row, in table order. A holiday without a shop list gives an empty
// result, and so an empty page.
std::vector<ParamRef> PageHolidayEventShop::MakeParams() const {
    std::vector<ParamRef> out;
    if (!_holidayEventModel) return out;
    for (auto& row : HolidayEventDataSet::GetShopModelList(_holidayEventModel->id)
                         .value_or(std::vector<Ref<HolidayEventShopModel>>{}))
        out.push_back(SlotHolidayEventShop::MakeParam(row));
    return out;
}

void PageHolidayEventShop::BuildList(bool refresh) { _scrollInterface.build(MakeParams(), refresh); }

// Counts down to view_end_at of the player's row, while the dates in the head come from the event
// itself, so the two ends may differ.
void PageHolidayEventShop::BuildTime() {
    // Without the player's row there is no window to count down.
    if (!_playerHolidayEvent || TimeControl::nowIsAfter(_playerHolidayEvent->view_end_at)) {
        // Stops a countdown left from an earlier activation, which would otherwise write over the
        // dash on its next tick.
        _eventTimer.tickOff();
        _timeText->setText("-");
        return;
    }
    _eventTimer.setTime(_playerHolidayEvent->view_end_at);
    // Written at once so that the label does not show old text until the first tick.
    _timeText->setText(TimeControl::getRemainTimeStr(TimeStrType::d_HH_mm_ss, _playerHolidayEvent->view_end_at));
}

// A purchase changes the points and the bought counts, so the balance, the head and the items are
// read again. The countdown stays as it is, since buying does not move the end time.
void PageHolidayEventShop::AfterShopBuy() {
    if (!_holidayEventModel) return;
    BuildPlayer();
    _slotHolidayEvent->OnActivate(_holidayEventModel->id);
    BuildList(true);
}

void PageHolidayEventShop::AfterPointChange() {
    if (!_holidayEventModel) return;
    AfterShopBuy();
    _slotHolidayEvent->OnActivate(_holidayEventModel->id);
}

// ---- the package popup ----

ParamRef PopupEventInAppPackage::MakeParam(int holidayEventId, std::function<void()> shopCb) {
    auto p = makeParam();
    p->set("holidayEventId", holidayEventId);
    p->set("shopCb", std::move(shopCb));
    return p;
}

void PopupEventInAppPackage::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _shopBtn->onClick.add(*this, [this] { OnClickShopBtn(); });
}

// Without a parameter the id falls back to 0 and the shop callback to empty.
void PopupEventInAppPackage::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _holidayEventId = param ? param->getOr<int>("holidayEventId", 0) : 0;
    _holidayEventModel = HolidayEventDataSet::GetModel(_holidayEventId);
    _shopCb = param ? param->getOr<std::function<void()>>("shopCb", nullptr) : nullptr;
    std::string id = std::to_string(_holidayEventId);
    _titleText->setText(Locale::get("EVENT.HOLIDAY_TITLE"));
    // The id is part of the text key: holiday 3 reads INAPP.HOLIDAY_PACK_DESC_3_1 here and
    // INAPP.HOLIDAY_PACK_DESC_3_2 below.
    _desc1Text->setText(Locale::get("INAPP.HOLIDAY_PACK_DESC_" + id + "_1"));
    _desc2Text->setText(Locale::get("INAPP.HOLIDAY_PACK_DESC_" + id + "_2"));
    showSprite(*_iconImg, foundation::ResultItemUtil::getResultItemSprite(T::HolidayEventToken, _holidayEventId).name);
    // Hidden until its picture arrives, when loadBanner turns it on. A load that brings nothing
    // thus leaves no banner of an earlier holiday on show.
    _bannerImage->gameObject().setActive(false);
    if (_holidayEventModel) {
        auto self = handle<PopupEventInAppPackage>();
        int shown = _holidayEventId;
        loadBanner(
            *_bannerImage, _holidayEventModel->package_key,
            [self, shown] {
                // The picture is used only if the popup still exists, is still open and still
                // shows the holiday that asked for it; a reopened popup may have moved on to
                // another.
                auto* popup = self.tryGet();
                return popup && popup->isActive && popup->_holidayEventId == shown;
            },
            true);
    }
}

void PopupEventInAppPackage::onDeactivate() {
    UIBase::onDeactivate();
    // The server notes the popup as seen at every close; the purchase suggestions wait for that reply, or go on
    // after its failure.
    auto release = [] { InAppLogic::endSuggestionTurn(); };
    // With no main server site there is no reply to wait for, so the turn ends here; otherwise the
    // suggestions would stay blocked.
    if (!foundation::Comm::site(foundation::CommType::main)) return release();
    HolidayEventLogic::ViewPopup(_holidayEventId, release, release);
}

void PopupEventInAppPackage::OnClickShopBtn() {
    if (_shopCb) {
        // Runs a copy, because the callback may activate this popup again and replace _shopCb
        // while it is still executing.
        auto cb = _shopCb;
        cb();
        UIManager::hide(*this);
        return;
    }
    // The page opens from a callback that may run after the popup has closed or been destroyed, so
    // the popup is reached through a handle and hidden only if it is still active.
    auto self = handle<PopupEventInAppPackage>();
    InAppLogic::Page([self] {
        UIManager::show(UI::Type::ShopInApp, PageNewShopInApp::MakeParam(ShopInAppType::Limit));
        if (auto* popup = self.tryGet(); popup && popup->isActive) UIManager::hide(*popup);
    });
}

}  // namespace features

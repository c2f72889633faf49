/*
 * Shows a list of notices as big and small banners and opens the one that is tapped. onActivate()
 * takes the notices from the param, drops null entries, sorts them and builds the list, which then
 * asks for slots by row index. Row height, choice of pool and slot content all read the same
 * sorted vector, so it must be final before the build. A tap travels from the slot's button
 * through its callback to clickCallback(), which fills the content area and remembers the notice
 * for the link button.
 */
#include "features/events/daily/screens/banner/PopupBannerList.h"

#include <algorithm>

#include "features/platform/web/RewardPageManager.h"
#include "foundation/assets/WebBannerManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"

namespace features {

using foundation::Locale;
using foundation::Log;
using foundation::TimeControl;
using BannerRef = engine::Ref<BannerBean>;

// ---- a banner ----

ParamRef SlotBanner::MakeParam(const BannerRef& banner, std::function<void(BannerRef)> callback) {
    auto p = ::makeParam();
    p->set("banner", banner);
    if (callback) p->set("callback", std::move(callback));
    return p;
}

// The handler reads the members when pressed, so one registration serves each notice the slot
// later shows.
void SlotBanner::OnCreate() {
    CustomSlotInterface::OnCreate();
    btnThis->onClick.add(*this, [this] {
        if (_callback && _banner) _callback(_banner);
    });
}

void SlotBanner::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    Build(param.getOr<BannerRef>("banner", nullptr), param.getOr<std::function<void(BannerRef)>>("callback", nullptr));
}

void SlotBanner::Build(const BannerRef& banner, std::function<void(BannerRef)> callback) {
    // The list calls Build() directly, without OnActivate(), so the button may still need its
    // handler here.
    if (!isInit) OnCreate();
    _banner = banner;
    _callback = std::move(callback);
    // A reused slot would otherwise show its former picture while the new one loads; it stays
    // hidden if no sprite arrives.
    imgMain->gameObject().setActive(false);
    _periodText->setText("");
    if (!_banner) return;
    _periodText->setText(Locale::getValue("EVENT.BANNER_PERIOD",
                                          TimeControl::getTimeToStrUntilEndNotice(_banner->start_at),
                                          TimeControl::getTimeToStrUntilEndNotice(_banner->end_at)));
    // The load may end after the slot is gone, so the callback holds a handle and its own copy of
    // the key instead of `this`.
    auto self = handle<SlotBanner>();
    auto key = _banner->key;
    WebBannerManager::ImageLoad(key, [self, key](engine::SpriteRef sprite) {
        auto* slot = self.tryGet();
        // A slot filled again with another notice keeps its own picture.
        if (!slot || !sprite || !slot->_banner || slot->_banner->key != key) return;
        slot->imgMain->setSprite(sprite);
        slot->imgMain->gameObject().setActive(true);
    });
}

// ---- the list ----

ParamRef PopupBannerList::makeParam(const std::vector<BannerRef>& bannerList, std::function<void()> closeCb) {
    auto p = ::makeParam();
    p->set("bannerList", bannerList);
    if (closeCb) p->set("closeCb", std::move(closeCb));
    return p;
}

void PopupBannerList::onCreate() {
    UIBase::onCreate();
    _bigBanner->gameObject().setActive(false);
    _smallBanner->gameObject().setActive(false);
    // Without a content object both pools stay null, and takeSlotAt() then returns null.
    if (auto* content = _scroll->content()) {
        _bigPool = std::make_unique<SlotPool<SlotBanner>>(content->gameObject(), _bigBanner->gameObject(), 10);
        _smallPool = std::make_unique<SlotPool<SlotBanner>>(content->gameObject(), _smallBanner->gameObject(), 10);
    }
    // A notice with is_big 1 gets a row of 250, one with is_big 0 a row of 150.
    _scroll->rowSize = [this](int i) { return bigAt(i) ? BigHeight : SmallHeight; };
    _scroll->setSource(this);
    _closeBtn->onClick.add(*this, [this] { OnClickClose(); });
    _communityBtn->onClick.add(*this, [this] { OnClickCommunity(); });
    _closeContentBtn->onClick.add(*this, [this] { OnClickCloseContent(); });
    _mainBigBanner->OnCreate();
    _mainSmallBanner->OnCreate();
}

void PopupBannerList::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _bodyObj->setActive(false);
    _communityBtn->gameObject().setActive(false);
    _selectSlot = nullptr;
    _curBannerList.clear();
    _closeCb = nullptr;
    if (param) {
        _curBannerList = param->getOr<std::vector<BannerRef>>("bannerList", {});
        _closeCb = param->getOr<std::function<void()>>("closeCb", nullptr);
    }
    // Nulls must go before sorting, since SortBanners() and bigAt() dereference entries unchecked.
    _curBannerList.erase(std::remove(_curBannerList.begin(), _curBannerList.end(), nullptr), _curBannerList.end());
    if (_curBannerList.empty()) {
        Log::i("[PopupBannerList] no banner");
        _scroll->build(0);
        return;
    }
    SortBanners(_curBannerList);
    _scroll->build(static_cast<int>(_curBannerList.size()));
}

void PopupBannerList::SortBanners(std::vector<BannerRef>& list) {
    // Orders 1, 5, 3 become 5, 3, 1; notices of equal order have no fixed sequence among
    // themselves.
    std::sort(list.begin(), list.end(), [](const BannerRef& a, const BannerRef& b) { return a->order > b->order; });
}

// An index outside the list counts as small.
bool PopupBannerList::bigAt(int index) const {
    return index >= 0 && index < static_cast<int>(_curBannerList.size()) &&
           _curBannerList[static_cast<size_t>(index)]->is_big > 0;
}

// With no index given, the kind of row 0 decides the pool.
engine::GameObject* PopupBannerList::takeSlot(engine::RecyclingList& list) { return takeSlotAt(list, 0); }

engine::GameObject* PopupBannerList::takeSlotAt(engine::RecyclingList&, int index) {
    auto& pool = bigAt(index) ? _bigPool : _smallPool;
    auto* slot = pool ? pool->getObj() : nullptr;
    return slot ? &slot->gameObject() : nullptr;
}

void PopupBannerList::returnSlot(engine::GameObject& slot) {
    auto* banner = slot.getComponent<SlotBanner>();
    if (!banner) return;
    // The slot's own type picks the pool, not the notice at its row, because the list may hold
    // other notices by now.
    auto& pool = banner->slotType == SlotBanner::SlotType::Big ? _bigPool : _smallPool;
    if (pool) pool->returnObj(*banner);
}

// A big slot can be reused only for a big row and a small one only for a small row.
bool PopupBannerList::fitsSlot(engine::GameObject& slot, int index) {
    auto* banner = slot.getComponent<SlotBanner>();
    return banner && (banner->slotType == SlotBanner::SlotType::Big) == bigAt(index);
}

void PopupBannerList::fillSlot(engine::GameObject& slot, int index) {
    auto* banner = slot.getComponent<SlotBanner>();
    if (!banner || index < 0 || index >= static_cast<int>(_curBannerList.size())) return;
    // The slot keeps this callback, so it holds a handle and does nothing once the popup is gone.
    auto self = handle<PopupBannerList>();
    banner->Build(_curBannerList[static_cast<size_t>(index)], [self](BannerRef notice) {
        if (auto* popup = self.tryGet()) popup->clickCallback(notice);
    });
}

void PopupBannerList::clickCallback(const BannerRef& banner) {
    if (!banner) return;
    _selectSlot = banner;
    _contentText->setText(banner->content);
    // The same split as bigAt(): 0 is small, 1 is big. The banner shown here gets a null callback,
    // so tapping it does nothing.
    bool small = banner->is_big < 1;
    _mainSmallBanner->gameObject().setActive(small);
    _mainBigBanner->gameObject().setActive(!small);
    (small ? _mainSmallBanner : _mainBigBanner)->Build(banner, nullptr);
    _bodyObj->setActive(true);
    _communityBtn->gameObject().setActive(!banner->link.empty());
    Log::i("[PopupBannerList] notice pressed, link: " + banner->link);
}

void PopupBannerList::OnClickCommunity() {
    // The machine's own browser, and only for a plain web address.
    if (_selectSlot && !_selectSlot->link.empty()) platform::OpenUrlManager::OpenPage(_selectSlot->link, true);
}

// Clearing the selection leaves OnClickCommunity() with nothing to open until another banner is
// tapped.
void PopupBannerList::OnClickCloseContent() {
    _bodyObj->setActive(false);
    _communityBtn->gameObject().setActive(false);
    _selectSlot = nullptr;
}

void PopupBannerList::onBack() { UIBase::onBack(); }

void PopupBannerList::OnClickClose() {
    // Copied before onBack(), so the call afterwards does not depend on the popup's member;
    // onBack() itself does not run it.
    auto cb = _closeCb;
    onBack();
    if (cb) cb();
}

}  // namespace features

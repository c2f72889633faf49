/*
 * Runs the recruitment page: a large and a small carousel of banners, the prices and pulls for the
 * chosen one, and its mileage gauge. A swipe, click or arrow goes through GachaScroll, which
 * publishes GachaSelect; PageGacha answers by moving its shared index, and texts, arrows, gauge
 * and the id paid for follow from that index. A pull goes from price check to confirmation to
 * GachaLogic, and its heroes come back into a shared result list. They then reach the result page
 * either directly or after the reveal, which reports its end by GachaDirectionFinish. The banner
 * rows must be built before a page is selected, because the index refers to them.
 */
#include "features/rewards/screens/recruit/PageGacha.h"
#include "features/events/daily/logic/AttendanceLogic.h"

#include <any>

#include "engine/animation/Tween.h"
#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Time.h"
#include "features/battle/data/BattleParse.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/SlotHeroCard.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/platform/AmbriskManager.h"
#include "features/platform/ads/AdsManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/boxes/PopupHeroRate.h"
#include "features/rewards/screens/recruit/PageGachaResult.h"
#include "features/rewards/screens/recruit/PopupGachaMileageHeroSelect.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/social/collections/screens/PageHeroCollection.h"
#include "features/startup/logic/GameOptionManager.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/assets/WebBannerManager.h"
#include "foundation/core/CSave.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/ServerLoadingLateResponsePolicy.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/NoEmptySlotPromptSave.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CSave;
using foundation::Locale;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemTarget;
using foundation::ResultItemUtil;
using foundation::ZUtil;
using Cost = GachaDataSet::GachaCostType;

namespace {
// Zero while the player's resources are not there, so prices then fall back to cash.
int tickets() {
    auto res = PlayerDataSet::playerResource();
    return res ? res->gacha_ticket : 0;
}
int cash() {
    auto c = PlayerDataSet::playerCash();
    return c ? c->totalCash() : 0;
}
int onePrice() {
    auto c = GachaDataSet::getGachaConstModel();
    return c ? c->one_gacha_price : 0;
}
int multiPrice() {
    auto c = GachaDataSet::getGachaConstModel();
    return c ? c->multi_gacha_price : 0;
}
}  // namespace

// The click callback is stored only when there is one. GachaScroll passes none, since it listens
// to the cell's own button instead.
ParamRef SlotGachaList::MakeParam(int gachaId, std::function<void()> clickCb) {
    auto p = makeParam();
    p->set("gachaId", gachaId);
    if (clickCb) p->set("clickCb", std::move(clickCb));
    return p;
}

// Fills one banner cell. It runs again whenever the selection changes and when a pooled cell is
// reused, so it has to undo what the previous showing left behind.
void SlotGachaList::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _gachaId = param.getOr<int>("gachaId", 0);
    // The portraits' parts are looked up on the first showing and kept as handles; later showings
    // find the lists filled and skip the search.
    if (_thumbBtnList.empty()) {
        for (auto* thumb : _thumbObjList.all()) {
            auto* btn = thumb->findDeep("_thumbBtn");
            auto* image = thumb->findDeep("_thumbImage");
            auto* attribute = thumb->findDeep("_attributeImage");
            auto* button = btn ? btn->getComponent<engine::Button>() : nullptr;
            // A portrait without a button still gets an empty handle, as do missing images below.
            // That keeps the three lists in step, so one index means the same portrait in each of
            // them.
            _thumbBtnList.push_back(button ? button->handle<engine::Button>() : engine::Handle<engine::Button>());
            auto picture = [](engine::GameObject* o) {
                auto* img = o ? o->getComponent<engine::Image>() : nullptr;
                return img ? img->handle<engine::Image>() : engine::Handle<engine::Image>();
            };
            _thumbImageList.push_back(picture(image));
            _attributeImageList.push_back(picture(attribute));
        }
    }
    // All portraits start hidden because this banner may have fewer heroes than the one shown
    // before.
    for (auto* thumb : _thumbObjList.all()) thumb->setActive(false);
    // Each showing wires the portraits anew, to the heroes it shows.
    for (auto& button : _thumbBtnList)
        if (auto* b = button.tryGet()) b->onClick.removeOwner(static_cast<const engine::Lifetime*>(this));
    _currentHeroModelList.clear();
    _gachaModel = GachaDataSet::getGachaModel(_gachaId);
    auto& banner = _gachaModel;
    // Event banners share one title key, while the others use their id: banner 7 reads
    // RECRUIT.GACHA_TITLE_7. An id without a banner row takes the second way too.
    _bannerTitle->setText(Locale::get(
        "RECRUIT.GACHA_TITLE_" + std::string(banner && banner->is_event >= 1 ? "EVENT" : std::to_string(_gachaId))));
    const std::vector<int>* pool = banner ? GachaDataSet::getHeroPoolList(banner->pick_pool_id) : nullptr;
    // Portraits are for small pools. Banner 1, or a pool of seven or more heroes, shows none, and
    // the row that holds them is hidden below.
    if (banner && pool && _gachaId != 1 && pool->size() <= 6) {
        int place = 0;
        for (int heroId : *pool) {
            if (place > 5) break;
            auto row = HeroDataSet::getHeroModel(heroId);
            _currentHeroModelList.push_back(row);
            // A hero without a row is passed over without using up a place, so the portraits stay
            // packed: for a pool of A, an unknown hero and C, A takes place 0 and C takes place 1.
            if (!row || place >= static_cast<int>(_thumbObjList.size())) continue;
            auto at = static_cast<size_t>(place);
            auto* thumb = &_thumbObjList[place];
            if (auto* picture = _thumbImageList[at].tryGet()) {
                // The hero in its basic look, as every thumbnail of a hero not yet chosen.
                auto sprite = ResourceManager::getHeroThumbnail(heroId, true);
                picture->setSprite(sprite);
                // Without a sprite the image is switched off, so a reused cell shows no picture
                // there.
                picture->setEnabled(sprite != nullptr);
            }
            if (auto* icon = _attributeImageList[at].tryGet())
                icon->setSprite(foundation::CommonEnumUtil::getAttributeSprite(row->attribute).name);
            if (auto* button = _thumbBtnList[at].tryGet())
                button->onClick.add(*this, [this, heroId] { OnClickInfoBtn(heroId); });
            thumb->setActive(true);
            ++place;
        }
    }
    _thumbRow->setActive(!_currentHeroModelList.empty());
    // The picture stays hidden until its load hands over a sprite, so a reused cell does not show
    // the former banner's picture in the meantime.
    _bannerImage->gameObject().setActive(false);
    if (banner && !banner->banner_img.empty()) {
        // The load may finish after the cell is gone, so the callback holds a handle and checks it
        // instead of keeping a pointer.
        engine::Handle<engine::Image> image = _bannerImage->handle<engine::Image>();
        WebBannerManager::ImageLoad(banner->getBannerUrl(), [image](engine::SpriteRef sprite) {
            auto* img = image.tryGet();
            // A load that brings no sprite leaves the picture hidden and the title alone on the
            // cell.
            if (!img || !sprite) return;
            img->setSprite(sprite);
            img->gameObject().setActive(true);
        });
    }
}

void SlotGachaList::OnClickInfoBtn(int heroId) {
    UIManager::show(UI::Type::HeroCollection, PageHeroCollection::MakeParam(heroId, this), true);
    Log::i("gacha hero info : " + std::to_string(heroId));
}

// Called both when the page is created and before each data update; the flag makes the later calls
// do nothing, so listeners are not added twice and the pool is not replaced while cells are out.
void GachaScroll::Initialize() {
    if (_initialized) return;
    _initialized = true;
    _gachaSlot->gameObject().setActive(false);
    auto* content = _pager->gameObject().find("Content");
    _pool = std::make_unique<SlotPool<SlotGachaList>>(content ? *content : _pager->gameObject(),
                                                      _gachaSlot->gameObject(), 3);
    _context.OnCellClicked = [this](int index) { selectSlot(index); };
    _pager->onPageChanged.add(*this, [this](int page) { updateSelection(page); });
}

// Replaces the whole set of cells. The old ones go back to the pool first, so they can serve again
// for the new items.
void GachaScroll::updateData(const std::vector<GachaSlotData>& items) {
    Initialize();
    for (auto* cell : _cells) _pool->returnObj(*cell);
    _cells.clear();
    _items = items;
    for (size_t i = 0; i < _items.size(); ++i) {
        auto* cell = _pool->getObj();
        if (!cell) continue;
        if (cell->_cellBtn) {
            auto& click = cell->_cellBtn->onClick;
            // A pooled cell may still carry the click from its last use, with an old index. It is
            // removed before the new one is added, or one click would select twice.
            click.removeOwner(static_cast<const engine::Lifetime*>(this));
            // The index is taken before the cell is appended, so it equals the position the cell
            // is about to get: the first cell captures 0, the second 1.
            click.add(*this, [this, index = static_cast<int>(_cells.size())] { _context.OnCellClicked(index); });
        }
        _cells.push_back(cell);
    }
    refreshCells();
    // Set before the pager moves, so that a page notice for 0 finds nothing to change and no
    // GachaSelect goes out from a rebuild.
    _context.SelectedIndex = 0;
    _pager->setPage(0, false);
}

void GachaScroll::refreshCells() {
    for (size_t i = 0; i < _cells.size() && i < _items.size(); ++i) {
        auto p = SlotGachaList::MakeParam(_items[i].gachaId(), nullptr);
        p->set("idx", static_cast<int>(i));
        _cells[i]->OnActivate(*p);
    }
}

// The one place that announces a selection. An unchanged or out-of-range index ends here, which
// stops the carousels and the page from sending each other the same change in a circle.
void GachaScroll::updateSelection(int index) {
    if (index == _context.SelectedIndex || index < 0 || index >= count()) return;
    // Stored before the message goes out: PageGacha compares its own index with this one and,
    // finding them equal, does not jump the pager.
    _context.SelectedIndex = index;
    refreshCells();
    MM::pub(MMKey::GachaSelect, {std::any(index)});
}

void GachaScroll::selectSlot(int index) {
    if (index < 0 || index >= count()) return;
    updateSelection(index);
    // The pager eases out to the page; its own change notice finds the selection already made.
    _pager->glideToPage(index, 0.35f, [](float t) { return engine::ease(engine::Ease::OutCubic, t); });
}

// Moves the carousel at the page's request, without an animation and without publishing
// GachaSelect. The index is set first, so a notice from the pager is taken for no change.
void GachaScroll::showSlot(int index) {
    if (index < 0 || index >= count()) return;
    _context.SelectedIndex = index;
    _pager->setPage(index, false);
}

// Null for an index outside the cells.
const SlotGachaList* GachaScroll::cell(int index) const {
    return index >= 0 && index < static_cast<int>(_cells.size()) ? _cells[static_cast<size_t>(index)] : nullptr;
}

// Tickets come before cash: a single ticket is enough to pay for one pull, and cash is looked at
// only when there is none.
PageGacha::Price PageGacha::OnePrice() {
    if (tickets() >= 1) return {Cost::GachaTicket, 1, true};
    return {Cost::Cash, onePrice(), cash() >= onePrice()};
}

// A pull is paid wholly in tickets or wholly in cash, without mixing them. With 9 tickets the
// ordinary multi pull, which needs 10, is priced in cash. The large pull costs ten times the multi
// price in cash, so a multi price of 2,000 would make it 20,000.
PageGacha::Price PageGacha::MultiPrice(bool hundred) {
    int need = hundred ? GachaLogic::HundredGachaTicketCost : 10;
    if (tickets() >= need) return {Cost::GachaTicket, need, true};
    int price = (hundred ? 10 : 1) * multiPrice();
    return {Cost::Cash, price, cash() >= price};
}

// Two outcomes are enough here, since the two price methods return either tickets or cash; the
// advert pull has no price text.
std::string PageGacha::PriceText(const Price& price) {
    auto target = price.type == Cost::GachaTicket ? ResultItemTarget::GachaTicket : ResultItemTarget::Cash;
    return ResultItemUtil::getAmountStr(target, static_cast<int64_t>(price.amount), true);
}

void PageGacha::onCreate() {
    UIBase::onCreate();
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
    _cashEnum->OnCreate(ResultItemTarget::Cash, false);
    _ticketEnum->OnCreate(ResultItemTarget::GachaTicket, false);
    _gachaScroll->Initialize();
    _bannerSlot->gameObject().setActive(false);
    auto* bannerContent = _bannerPager->gameObject().find("Content");
    _bannerPool = std::make_unique<SlotPool<SlotEventBanner>>(
        bannerContent ? *bannerContent : _bannerPager->gameObject(), _bannerSlot->gameObject(), 3);
    // A drag of the small carousel chooses its page as the large one's does.
    _bannerPager->onPageChanged.add(*this, [this](int page) {
        // The page also moves this carousel itself, after it has set its index. The comparison
        // lets that move pass without being taken for a new choice by the player.
        if (page != _currentIdx) _gachaScroll->selectSlot(page);
    });
    // The arrows stop at the ends rather than wrap round. With no pages the right arrow would ask
    // for index -1, which selectSlot refuses.
    _leftBtn->onClick.add(*this, [this] { _gachaScroll->selectSlot(std::max(0, _currentIdx - 1)); });
    _rightBtn->onClick.add(*this, [this] { _gachaScroll->selectSlot(std::min(_totalCount - 1, _currentIdx + 1)); });
    _oneBtn->onClick.add(*this, [this] { OnClickOneGachaBtn(); });
    _multiBtn->onClick.add(*this, [this] { OnClickMultiGachaBtn(); });
    _changeBtn->onClick.add(*this, [this] { OnClickChangeBtn(); });
    _advBtn->onClick.add(*this, [this] { OnClickAdvBtn(); });
    _mileageBtn->onClick.add(*this, [this] { OnClickMileageBtn(); });
    _rateBtn->onClick.add(*this, [this] { OnClickRateBtn(); });
    _skipToggle->onValueChanged.add(*this, [this](bool on) { OnChangeSkipToggle(on); });
    _gachaTimer.setTickCallback([this] { tickRemain(); });
    // With the game away past the pick-up's end the countdown ends without a tick: the end draws the text again.
    _gachaTimer.setCompleteCallback([this] { tickRemain(); });
}

// Written to the device at once, because the result page reads the stored value and not this
// switch.
void PageGacha::OnChangeSkipToggle(bool isOn) {
    CSave::SetBool(GachaDataSet::GACHA_SKIP_LOCAL_KEY, isOn);
    CSave::save();
}

// When this is true, a reply still updates the numbers on the page, but it opens neither the
// reveal, the result page nor the mileage reward.
bool PageGacha::SkipLateResultPresentation() {
    return foundation::ServerLoadingLateResponsePolicy::Shared().ShouldSkipCustomResultPresentation();
}

// The order matters: the large-pull mode is reset before BuildInfo, which picks its label and
// price by it, and BuildScroll fills the rows before a page is chosen among them.
void PageGacha::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    platform::PluginManager::LogEvent("log_ui_open_gacha", false);
    _isDirecting = false;
    _isHundredGacha = false;
    _lastGachaIsHundred = false;
    BuildResource();
    BuildInfo();
    BuildScroll();
    _currentIdx = 0;
    if (param && param->has("eventId")) {
        int eventId = param->get<int>("eventId");
        for (int i = 0; i < static_cast<int>(_eventPageDic.size()); ++i) {
            if (_eventPageDic[static_cast<size_t>(i)]->id == eventId) {
                _currentIdx = i;
                break;
            }
            Log::e("Invalid Gacha Event ID!");
        }
    }
    // Called directly and not through SetCurrentIdx, which returns when the index is unchanged:
    // for page 0 the texts, arrows and gauge would then not be drawn on opening.
    OnChangeBannerScroll(_currentIdx);
    BuildAdvBtn();
    foundation::SoundManager::SetStageMuteState(true);
    foundation::SoundManager::PlayContentBgm(true, "bgm_gacha_normal");
    // The power-saving screen is held off while this page is open.
    startup::GameSafeModeLogic::SetSafeLock(true);
    // These three subscriptions last while the page is active; onDeactivate takes off the same
    // three. A new one needs its counterpart there, or a reopened page would subscribe again on
    // top of the old one.
    MM::sub(MMKey::GachaSelect, this, &PageGacha::OnGachaSelect);
    MM::sub(MMKey::GachaDirectionFinish, this, &PageGacha::AfterGachaDirectionFinish);
    MM::sub(MMKey::GachaSkipToggleChange, this, &PageGacha::OnSkipToggleChange);
}

void PageGacha::AfterActivate() {
    UIBase::AfterActivate();
    BuildSkipToggle();
}

void PageGacha::onDeactivate() {
    UIBase::onDeactivate();
    // Zero is also what a standing banner sets, as there is no end to count down to.
    _gachaTimer.setTime(0);
    startup::GameSafeModeLogic::SetSafeLock(false);
    foundation::SoundManager::SetStageMuteState(false);
    MM::unsub(MMKey::GachaSelect, this, &PageGacha::OnGachaSelect);
    MM::unsub(MMKey::GachaDirectionFinish, this, &PageGacha::AfterGachaDirectionFinish);
    MM::unsub(MMKey::GachaSkipToggleChange, this, &PageGacha::OnSkipToggleChange);
    AttendanceLogic::attendanceNextDay();
}

void PageGacha::onBack() {
    // Back is refused from the moment a reveal is prepared until it reports its end. A page closed
    // in between would no longer be subscribed to that report, and the result page would not open.
    if (_isDirecting) return;
    // Leaving the page gives the music back to the stage, which its deactivation unmutes.
    foundation::SoundManager::PlayContentBgm(false, "");
    UIBase::onBack();
}

// Builds the list of pages that the index refers to: running pick-up events first, then the
// standing banners. Both carousels are filled from it in the same order.
void PageGacha::BuildScroll() {
    _eventPageDic.clear();
    // The pick-up banners wait for the recruitment guide step.
    bool guidePassed = MissionDataSet::IsGuidePassed(MissionObjective::GachaCount);
    if (guidePassed)
        if (auto events = EventDataSet::getEventListOrderByStart(GameEventType::PickUp)) {
            auto list = *events;
            // Higher order comes first, and the sort is stable, so equal banners keep the order of
            // the event list: orders 3, 1, 3 become 3, 3, 1, with the first 3 still ahead. A
            // missing banner row counts as 0.
            stableSort(list, [](auto& a, auto& b) {
                auto ga = GachaDataSet::getGachaModel(a->content_id), gb = GachaDataSet::getGachaModel(b->content_id);
                return (ga ? ga->order : 0) > (gb ? gb->order : 0);
            });
            // An event gets a page only when its start has passed, its end has not, and its banner
            // row exists. The texts and the mileage of a page are looked up by that row's id.
            for (auto& e : list)
                if (foundation::TimeControl::getRemainTime(e->start_at) <= 0 &&
                    foundation::TimeControl::getRemainTime(e->end_at) > 0 && GachaDataSet::getGachaModel(e->content_id))
                    _eventPageDic.push_back(e);
        }
    // Standing banners are those flagged neither event nor collabo and marked as visible. Before
    // the guide step only banner 1 can pass. Each is wrapped as an event, so the rest of the page
    // handles one kind of row.
    for (auto& banner : GachaDataSet::getModelListByOrder())
        if (banner->is_event < 1 && banner->is_collabo < 1 && banner->is_view && (banner->id == 1 || guidePassed))
            _eventPageDic.push_back(engine::makeRef<NormalGachaEvent>(*banner));
    _totalCount = static_cast<int>(_eventPageDic.size());
    std::vector<GachaSlotData> cells;
    for (auto& e : _eventPageDic) cells.emplace_back(e->content_id);
    _gachaScroll->updateData(cells);
    BuildBannerPages();
}

// The small carousel mirrors the rows of the large one, so a page number means the same banner in
// both.
void PageGacha::BuildBannerPages() {
    for (auto* cell : _bannerCells) _bannerPool->returnObj(*cell);
    _bannerCells.clear();
    for (size_t i = 0; i < _eventPageDic.size(); ++i) {
        auto* cell = _bannerPool->getObj();
        if (!cell) continue;
        auto p = SlotEventBanner::MakeParam(_eventPageDic[i]->id, nullptr);
        p->set("idx", static_cast<int>(i));
        cell->OnActivate(*p);
        _bannerCells.push_back(cell);
    }
    _bannerPager->setPage(0, false);
}

// Falls back to banner 1 when the index has no row, for example while the list is empty.
int PageGacha::getCurrentGachaId() const {
    if (_currentIdx < 0 || _currentIdx >= static_cast<int>(_eventPageDic.size())) return 1;
    return _eventPageDic[static_cast<size_t>(_currentIdx)]->content_id;
}

void PageGacha::SetCurrentIdx(int idx) {
    // An index past the pages (told in an error line by the caller) stays on the last page: a page that does not
    // exist has no banner to pay for.
    if (_totalCount == 0) return;
    // With no pages the upper bound would be -1, and std::clamp is undefined when it lies below
    // the lower one; the return above prevents that. With 5 pages, index 7 becomes 4.
    int next = std::clamp(idx, 0, _totalCount - 1);
    if (next == _currentIdx) return;
    OnChangeBannerScroll(next);
}

void PageGacha::OnChangeBannerScroll(int page) {
    // One change moves everything: the banner shown is the banner that is paid for, with its texts, arrows and gauge.
    _currentIdx = std::clamp(page, 0, std::max(0, _totalCount - 1));
    // Each carousel is moved only if it is not there yet. After a choice in the large one it
    // already agrees and is left to glide, while the small one follows.
    if (_gachaScroll->selectedIndex() != _currentIdx) _gachaScroll->showSlot(_currentIdx);
    if (_bannerPager->page() != _currentIdx) _bannerPager->setPage(_currentIdx, false);
    BuildBannerTexts();
    BuildMoveBtns();
    BuildMileage();
}

void PageGacha::OnGachaSelect(const std::vector<std::any>& args) {
    // The index arrives as an int, the type GachaScroll publishes; any_cast would throw on another
    // one. No argument means the first page.
    int idx = args.empty() ? 0 : std::any_cast<int>(args[0]);
    if (idx >= _totalCount) Log::e("UIGacha Error!! Lack scroll toggle.");
    SetCurrentIdx(idx);
}

void PageGacha::BuildBannerTexts() {
    if (_currentIdx >= static_cast<int>(_eventPageDic.size())) return;
    auto& e = _eventPageDic[static_cast<size_t>(_currentIdx)];
    // The wrapper type made in BuildScroll tells a standing banner from an event. It shows no
    // period and no countdown, so the timer is cleared and its display hidden.
    bool standing = dynamic_cast<NormalGachaEvent*>(e.get()) != nullptr;
    if (standing) {
        _gachaTimer.setTime(0);
        _remainTimeObj->setActive(false);
        _periodText->setText("");
        _titleText->setText(Locale::get("RECRUIT.GACHA_TITLE_" + std::to_string(e->content_id)));
        _descText->setText(Locale::get("RECRUIT.DESC_" + std::to_string(e->content_id)));
        return;
    }
    _titleText->setText(Locale::get("RECRUIT.GACHA_TITLE_EVENT"));
    _descText->setText(Locale::get("RECRUIT.DESC_EVENT"));
    auto dots = [](std::string s) {
        std::replace(s.begin(), s.end(), '-', '.');
        return s;
    };
    _periodText->setText(dots(foundation::TimeControl::getTimeToStrUntilEndNotice(e->start_at)) + " - " +
                         dots(foundation::TimeControl::getTimeToStrUntilEndNotice(e->end_at)));
    _remainTimeObj->setActive(true);
    _remainCaption->setText(Locale::get("COMMON.LIMIT_TIME_NO_COLON"));
    _gachaTimer.setTime(e->end_at);
    // Drawn at once, so the former banner's remaining time does not stay until the first tick.
    tickRemain();
}

// Reads the row of the current page rather than one remembered by the timer. The two agree because
// each page change goes through BuildBannerTexts, which sets the timer anew.
void PageGacha::tickRemain() {
    if (_currentIdx >= static_cast<int>(_eventPageDic.size())) return;
    auto& e = _eventPageDic[static_cast<size_t>(_currentIdx)];
    _remainTimeText->setText(foundation::TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss, e->end_at));
}

void PageGacha::BuildMoveBtns() {
    if (_totalCount <= 1) {
        _leftBtn->gameObject().setActive(false);
        _rightBtn->gameObject().setActive(false);
        return;
    }
    _leftBtn->gameObject().setActive(_currentIdx > 0);
    // The right arrow goes on the last page: with 3 pages, index 2 gives 2 + 1 = 3 and hides it.
    _rightBtn->gameObject().setActive(_currentIdx + 1 != _totalCount);
}

void PageGacha::BuildResource() {
    _cashEnum->BuildValue(BBNumber(cash()));
    _ticketEnum->BuildValue(BBNumber(tickets()));
}

// Drawn again after a change of resources or of the pull mode, since either can turn a ticket
// price into a cash price.
void PageGacha::BuildInfo() {
    _multiBtn->setText(Locale::get(_isHundredGacha ? "RECRUIT.GACHA_COUNT_110" : "RECRUIT.GACHA_COUNT_11"));
    _oneBtn->setCost(PriceText(OnePrice()));
    _multiBtn->setCost(PriceText(MultiPrice(_isHundredGacha)));
}

// Shows the banner's points, either by a running fill or at once. The gauge is capped at its
// maximum but the text is not: 130 points of 100 fill the gauge to 100 and read 130/100.
void PageGacha::BuildMileage() {
    auto banner = GachaDataSet::getGachaModel(getCurrentGachaId());
    int max = banner ? banner->mileage_max : 0;
    int points = GachaDataSet::mileageOf(getCurrentGachaId());
    int id = getCurrentGachaId();
    // At least 1, so that a maximum of 0 does not give the gauge an empty range.
    float top = static_cast<float>(std::max(1, max));
    float target = static_cast<float>(std::min(points, std::max(1, max)));
    float shown = _mileageGauge->value();
    // The gauge fills gradually only when the same banner gained points while the page is visible.
    // Another banner, or fewer points after a use, sets the value directly.
    bool fills = id == _mileageShownId && target > shown && gameObject().activeInHierarchy();
    _mileageShownId = id;
    // A fill still running would go on writing its own values over the one set directly below, so
    // it is stopped first.
    if (auto running = _mileageFill.lock(); running && !fills) running->kill();
    _mileageGauge->setRange(0, top);
    // A fill under way is not restarted. Going from 20 to 50 while the points rise to 70, it ends
    // at 50; its completion then calls this method again, which fills from 50 to 70.
    if (fills && !mileageFilling()) {
        engine::Handle<engine::Gauge> gauge = _mileageGauge->handle<engine::Gauge>();
        auto t = engine::tween::value(_mileageGauge->gameObject(), shown, target, 0.6f, [gauge](float v) {
            if (auto* g = gauge.tryGet()) g->setValue(v);
        });
        engine::Handle<PageGacha> self = handle<PageGacha>();
        t->onComplete.add(*this, [self] {
            if (auto* page = self.tryGet()) page->BuildMileage();
        });
        t->play();
        _mileageFill = t;
    } else if (!fills) {
        _mileageGauge->setValue(target);
    }
    _mileageText->setText(ZUtil::commaNotation(points) + "/" + ZUtil::commaNotation(max));
    // The look changes at the same threshold at which OnClickMileageBtn accepts a use.
    _mileageLook->active(points >= max ? 1 : 0);
}

// The tween is held weakly, so one that has already gone counts as not filling.
bool PageGacha::mileageFilling() const {
    auto t = _mileageFill.lock();
    return t && !t->isComplete() && !t->isKilled();
}

void PageGacha::BuildAdvBtn() {
    auto state = GachaDataSet::getPlayerGacha();
    // The free pull is paid for with an advert; the button looks usable while one is left.
    _advBtn->setUsableLook(state && state->free_count > 0);
}

void PageGacha::BuildSkipToggle() {
    // Hidden and off while the recruitment guide step is not passed.
    bool passed = MissionDataSet::IsGuidePassed(MissionObjective::GachaCount);
    _skipObj->setActive(passed);
    // The switch is the device's: before this captain's recruitment guide step it is stored off too, so that the
    // result page, which reads it, does not skip the reveal either.
    if (!passed && CSave::GetBool(GachaDataSet::GACHA_SKIP_LOCAL_KEY, false)) {
        // Saved only when the stored value really changes, not on every opening of the page.
        CSave::SetBool(GachaDataSet::GACHA_SKIP_LOCAL_KEY, false);
        CSave::save();
    }
    // Set silently because this shows the stored value; going through OnChangeSkipToggle would
    // write it back to the device.
    _skipToggle->setOnSilently(passed && CSave::GetBool(GachaDataSet::GACHA_SKIP_LOCAL_KEY, false));
}

void PageGacha::OnSkipToggleChange() { BuildSkipToggle(); }

// Replies can arrive after the page has closed. They are ignored here, since the next opening
// draws all of these again.
void PageGacha::refreshNumbers() {
    if (!isActive) return;
    BuildResource();
    BuildInfo();
    BuildMileage();
    BuildAdvBtn();
}

// One prompt kind covers the single and the multi pull, so a player who silenced it for the day is
// asked for neither, and the action runs immediately.
void PageGacha::ShowRecruitConfirmPopupThen(const std::string& message, std::function<void()> then) {
    if (NoEmptySlotPromptSave::ShouldSkipPrompt(PopupCommonTodayNoPromptKind::GachaRecruitConfirm)) {
        then();
        return;
    }
    auto p = PopupCommon::makeParam(CommonPopupType::YesOrNo, message, std::move(then));
    p->set("today_no_prompt_kind", PopupCommonTodayNoPromptKind::GachaRecruitConfirm);
    UIManager::show(UI::Type::CommonPopup, p);
}

void PageGacha::OnClickOneGachaBtn() {
    auto price = OnePrice();
    if (!price.affordable) {
        UIManager::showPurchaseInducement();
        return;
    }
    // Banner and price are fixed at the press, so the pull sent is the one the confirmation
    // described, in the currency it named.
    int gachaId = getCurrentGachaId();
    ShowRecruitConfirmPopupThen(Locale::getValue("GACHA.RECRUIT_NOTICE_1", {PriceText(price)}),
                                [this, gachaId, price] { AfterGachaConfirm(gachaId, 1, price.type); });
}

void PageGacha::OnClickMultiGachaBtn() {
    auto price = MultiPrice(_isHundredGacha);
    if (!price.affordable) {
        UIManager::showPurchaseInducement();
        return;
    }
    int gachaId = getCurrentGachaId();
    std::string message = _isHundredGacha ? Locale::get("GACHA.RECRUIT_NOTICE_110", "召集110次")
                                          : Locale::getValue("GACHA.RECRUIT_NOTICE_11", {PriceText(price)});
    // The large pull passes the same count as the ordinary multi pull; AfterGachaConfirm tells
    // them apart by the mode flag.
    ShowRecruitConfirmPopupThen(
        message, [this, gachaId, price] { AfterGachaConfirm(gachaId, GachaLogic::MultiGachaCount, price.type); });
}

void PageGacha::OnClickChangeBtn() {
    _isHundredGacha = !_isHundredGacha;
    BuildInfo();
}

void PageGacha::OnClickAdvBtn() {
    auto state = GachaDataSet::getPlayerGacha();
    // Tested again on the press, by the same rule as the button's look, so a press with nothing
    // left ends in a toast and starts no advert.
    if (!state || state->free_count < 1) {
        UIManager::playToast(Locale::get("SERVER_lack_count"));
        return;
    }
    int gachaId = getCurrentGachaId();
    // The page may be closed while the advert runs, so the callbacks keep a handle and drop the
    // pull if the page is gone.
    auto self = handle<PageGacha>();
    UIManager::showYesnoPopup(Locale::get("GACHA.RECRUIT_NOTICE_ADS"), [self, gachaId] {
        // The free pull is sent only once the advert was watched to the end.
        platform::AdsManager::Show(
            platform::AdType::Gacha,
            [self, gachaId] {
                if (auto* page = self.tryGet()) page->AfterGachaConfirm(gachaId, 1, Cost::Adv);
            },
            nullptr);
    });
}

void PageGacha::AfterGachaConfirm(int gachaId, int count, Cost costType) {
    // A fresh list for each pull, made before the request because the replies write into it. A
    // result page that still holds the former list is not changed by the new pull.
    _gachaResultList = std::make_shared<GachaHeroes>();
    _isAdv = costType == Cost::Adv;
    // All three conditions are needed: the mode flag stays on while the player presses the single
    // or the advert button, and those must remain one pull. In that mode a count of 1 takes the
    // other branch.
    if (_isHundredGacha && costType != Cost::Adv && count == GachaLogic::MultiGachaCount) {
        _lastGachaIsHundred = true;
        GachaLogic::pickGachaHundredProgressive(
            gachaId, costType, [this](const GachaHeroes& h) { AfterGacha(h); },
            [this](const GachaHeroes& h) { OnHundredMoreBatch(h); });
    } else {
        _lastGachaIsHundred = false;
        // Called before the new request, as later batches of a large pull would otherwise be
        // appended to the list of this one.
        GachaLogic::CancelHundredGacha();
        GachaLogic::pickGacha(gachaId, count, costType, [this](const GachaHeroes& h) { AfterGacha(h); });
    }
}

// Receives the whole reply of an ordinary pull, or the first batch of a large one; later batches
// come through OnHundredMoreBatch.
void PageGacha::AfterGacha(const GachaHeroes& heroes) {
    if (SkipLateResultPresentation()) {
        refreshNumbers();
        return;
    }
    *_gachaResultList = heroes;
    if (heroes.empty()) {
        refreshNumbers();
        return;
    }
    int best = 0;
    // The best grade selects the reveal's timeline: heroes of grades 1, 3 and 2 give 3.
    // GachaDirection plays its first timeline for a value other than 2 or 3.
    for (auto& h : heroes) best = std::max(best, h->grade);
    BuildAdvBtn();
    MM::pub(MMKey::HeroChange);
    // A large pull goes without the reveal whatever the switch says, as its further batches keep
    // arriving.
    if (_skipToggle->isOn() || _lastGachaIsHundred) {
        refreshNumbers();
        ShowGachaResult(true);
        return;
    }
    // Set before the loading starts, so Back is blocked during the transition as well as during
    // the reveal.
    _isDirecting = true;
    foundation::SoundManager::playRealSound(foundation::SoundType::Effect, "effect_store_enter");
    // GachaDirection::Play ends this loading on both of its ways. Without a timeline it publishes
    // the finish message at once, so the page is still released and the result still opens. The
    // grade travels as an int, which is the type Play reads.
    foundation::LoadingManager::startLoading(
        foundation::LoadingType::CommonWhite,
        [this, best] {
            foundation::SoundManager::PlayContentBgm(false, "");
            refreshNumbers();
            MM::pub(MMKey::GachaDirectionStart, MM::Args{best});
        },
        1.0f);
}

// Opens the result page that GachaDirection's restore routine is waiting for, a bounded number of
// frames, before it brings the rest of the screen back.
void PageGacha::AfterGachaDirectionFinish() {
    _isDirecting = false;
    foundation::SoundManager::PlayContentBgm(true, "bgm_gacha_normal");
    ShowGachaResult(false);
}

void PageGacha::ShowGachaResult(bool skip) {
    // The result page calls this back on its own time, so it goes through a handle in case this
    // page no longer exists.
    engine::Handle<PageGacha> self = handle<PageGacha>();
    auto clear = [self] {
        if (auto* page = self.tryGet()) page->ClearGachaResultList();
    };
    UIManager::show(
        UI::Type::GachaResult,
        PageGachaResult::MakeParam(_gachaResultList, getCurrentGachaId(), clear, _isAdv, skip, _lastGachaIsHundred),
        true);
}

void PageGacha::OnHundredMoreBatch(const GachaHeroes& heroes) {
    if (SkipLateResultPresentation() || heroes.empty()) return;
    // Appended even when the result page is not open yet: the page is given this shared list and
    // so finds the earlier batches in it.
    _gachaResultList->insert(_gachaResultList->end(), heroes.begin(), heroes.end());
    refreshNumbers();
    // The result page takes the list when it opens; from then on each batch goes to it directly, so that every
    // batch shows exactly once however late the page opens.
    if (auto* result = UIManager::get<PageGachaResult>(UI::Type::GachaResult); result && result->acceptsBatches())
        result->AppendHundredResults(heroes);
}

// Uses full mileage in one of two ways: the standing banner 1 asks for a yes, while the others let
// the player pick the hero first. Exactly the maximum is enough, so 100 of 100 points pass and 99
// bring a toast.
void PageGacha::OnClickMileageBtn() {
    int gachaId = getCurrentGachaId();
    auto banner = GachaDataSet::getGachaModel(gachaId);
    int points = GachaDataSet::mileageOf(gachaId);
    int max = banner ? banner->mileage_max : 0;
    auto after = [this](const foundation::ResultItemRef& line) { AfterUseMileage(line); };
    // An empty list yields a null pointer, whose dynamic_cast is null as well, so no row is read
    // when there is none.
    bool standard =
        gachaId == 1 && dynamic_cast<NormalGachaEvent*>(
                            _eventPageDic.empty() ? nullptr : _eventPageDic[static_cast<size_t>(_currentIdx)].get());
    if (standard) {
        if (points >= max)
            UIManager::showYesnoPopup(Locale::get("GACHA.RECRUIT_NOTICE_MILEAGE"),
                                      [after] { GachaLogic::useMileageNormal(after); });
        else
            UIManager::playToast(Locale::get("SERVER_not_enough_gacha_mileage"));
        return;
    }
    if (points < max) {
        UIManager::playToast(Locale::get("SERVER_not_enough_gacha_mileage_pickup"));
        return;
    }
    UIManager::show(UI::Type::GachaMileageHeroSelect,
                    PopupGachaMileageHeroSelect::MakeParam(gachaId, [gachaId, after](int heroId) {
                        GachaLogic::useMileageEvent(gachaId, heroId, after);
                    }));
}

void PageGacha::AfterUseMileage(const foundation::ResultItemRef& line) {
    // Comes before the checks, so that the points spent are shown even when the reply is late or
    // brings no reward line to present.
    refreshNumbers();
    if (SkipLateResultPresentation() || !line) return;
    UIManager::show(UI::Type::RewardListHero, PopupRewardListHero::MakeParam(line, nullptr));
}

void PageGacha::OnClickRateBtn() {
    UIManager::show(UI::Type::GachaRate, PopupGachaRate::MakeParam(getCurrentGachaId()));
}

}  // namespace features

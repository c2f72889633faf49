/*
 * Draws popups for running event boosts, for the seasonal heroes' growth and for the hot time.
 * Each takes its options from a param made by its own static maker, reads the event tables and
 * player state through EventDataSet when it is activated, and then fills its views. A boost row
 * and the hot time popup each hold a countdown whose callbacks are set once at creation and whose
 * end time is set at each activation. Claiming the hot time reward goes to the server logic, and
 * the reply redraws the red dot, tells listeners and opens the reward list.
 */
#include "features/events/contents/screens/EventBonusPopups.h"

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/logic/EventLogic.h"
#include "features/events/framework/screens/EventTabPopup.h"
#include "features/platform/options/PopupGameOptionChina.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/shop/data/InAppTables.h"
#include "foundation/assets/WebBannerManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::TimeControl;
using foundation::TimeStrType;

// ---- the boosts ----

ParamRef SlotEventBoost::MakeParam(int buffId) {
    auto p = makeParam();
    p->set("buff_id", buffId);
    return p;
}

void SlotEventBoost::OnCreate() {
    CustomSlotInterface::OnCreate();
    _timer.setTickCallback([this] { WriteTime(); });
    // At zero only this row is hidden; the popup's _boosts and _params keep the entry until its
    // next activation.
    _timer.setCompleteCallback([this] { gameObject().setActive(false); });
}

void SlotEventBoost::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _buffId = param.getOr<int>("buff_id", 0);
    // The slot may have shown another boost before, so its old countdown is stopped first. If no
    // event is found for the new id, the timer then stays off and WriteTime leaves the time blank.
    _timer.tickOff();
    if (auto event = EventDataSet::GetEventBoostByContentId(_buffId)) _timer.setTime(event->end_at);
    Build();
}

void SlotEventBoost::Build() {
    // Buff ids count from 1 and the looks from 0, so buff 3 takes look 2.
    _boostTypeSetting->active(_buffId - 1);
    std::string id = std::to_string(_buffId);
    _titleText->setText(Locale::get("EVENT.BUFF_TITLE_" + id));
    // Without a model row the description is still written, with 0 as its value.
    auto row = EventDataSet::GetEventBoostModel(_buffId);
    _descText->setText(Locale::getValue("EVENT.BUFF_DESC_" + id,
                                        foundation::ZUtil::commaNotation(row ? row->getDisplayValue() : 0.f, 2)));
    WriteTime();
}

void SlotEventBoost::WriteTime() {
    _timeText->setText(_timer.is_tick() ? TimeControl::getRemainTimeStr(TimeStrType::d_HH_mm_ss, _timer.end_time())
                                        : std::string());
}

void PopupEventBoost::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    InitSlots(*_scroll, *_tempSlot, kReadySlots);
}

void PopupEventBoost::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The popup can be activated again, so both lists start empty or the old boosts would be
    // listed twice. They are filled in step, so the same index names the same boost in each.
    _boosts.clear();
    _params.clear();
    for (auto& event : EventDataSet::getEventListByType(GameEventType::EventBoost))
        if (event && TimeControl::nowIsAfter(event->start_at) && TimeControl::nowIsBefore(event->end_at)) {
            _boosts.push_back(event->content_id);
            _params.push_back(SlotEventBoost::MakeParam(event->content_id));
        }
    _scroll->build(static_cast<int>(_params.size()));
}

// ---- the growth diary ----

ParamRef PopupEventGrowthDiary::MakeParam(bool isSeasonal) {
    auto p = makeParam();
    p->set("is_seasonal", isSeasonal);
    return p;
}

bool PopupEventGrowthDiary::IsAvailable(PanelType type) {
    // The dungeon's growth is shown on its floor page; its tab here never opens.
    return type == PanelType::SeasonalEvent && EventDataSet::IsEventView(GameEventType::SeasonalEvent);
}

void PopupEventGrowthDiary::onCreate() {
    UIBase::onCreate();
    // The binding's type is copied into a plain variable for the lambda to capture. Only a toggle
    // going on selects a tab; the report of one going off is ignored.
    for (auto& [type, toggle] : _toggleDic.items()) {
        PanelType t = type;
        toggle->onValueChanged.add(*this, [this, t](bool on) {
            if (on) SelectTab(t);
        });
    }
    for (auto* slot : _slotList.all()) slot->OnCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupEventGrowthDiary::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // A null param counts as not seasonal, so the dungeon tab is the first one asked for.
    // IsAvailable refuses that tab, so AfterActivate then ends in the refusal path of SelectTab.
    bool seasonal = param && param->getOr<bool>("is_seasonal", false);
    _firstType = seasonal ? PanelType::SeasonalEvent : PanelType::DungeonEvent;
    _dividerObj->setActive(false);
    for (auto& [type, toggle] : _toggleDic.items()) toggle->gameObject().setActive(IsAvailable(type));
}

void PopupEventGrowthDiary::AfterActivate() {
    UIBase::AfterActivate();
    auto* toggle = _toggleDic.find(_firstType);
    // Setting a toggle that is already on would report no change, so the tab is selected directly
    // then, and also when the type has no toggle. Otherwise switching it on reaches SelectTab
    // through the listener added in onCreate.
    if (!toggle || toggle->isOn())
        SelectTab(_firstType);
    else
        toggle->setOn(true);
}

void PopupEventGrowthDiary::SelectTab(PanelType type) {
    if (!IsAvailable(type)) {
        UIManager::playToast(Locale::get("EVENT.ALERT_END_3"));
        // The current tab's toggle goes back on. A hidden one (its event out of view too) is left as it is: switched
        // on, it would refuse its own tab and tell the same toast a second time for the one refusal.
        if (auto* current = _toggleDic.find(_currentType); current && current->gameObject().activeSelf())
            current->setOn(true);
        return;
    }
    // The type is stored only once the tab is accepted, so after a refusal _currentType still
    // names the tab on view.
    _currentType = type;
    Build();
}

void PopupEventGrowthDiary::Build() {
    auto row = EventDataSet::getNowSeasonalModel();
    auto slots = _slotList.all();
    for (size_t i = 0; i < slots.size(); ++i) {
        // Slots past the end of the hero list, and all slots when there is no row, get 0 and are
        // hidden. With three slots and the ids {7, 0}, the first is built for hero 7 and the other
        // two are hidden.
        int heroId = row && i < row->target_hero_id.size() ? row->target_hero_id[i] : 0;
        // An empty entry names no hero: its row stays out.
        slots[i]->gameObject().setActive(heroId != 0);
        if (heroId != 0) slots[i]->Build(true, heroId);
    }
}

// ---- the hot time ----

ParamRef PopupHotTime::makeParam(std::function<void()> closeCb) {
    // The leading colons are needed: inside this class the plain name finds the member, which
    // takes a callback.
    auto p = ::makeParam();
    p->set("close_cb", std::move(closeCb));
    return p;
}

void PopupHotTime::onCreate() {
    UIBase::onCreate();
    _communityBtn->onClick.add(*this, [] { platform::openCommunityPage(); });
    _claimBtn->onClick.add(*this, [this] { OnClickClaim(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _timer.setTickCallback([this] { EventTabPopup::DrawRemainTime(*_timeText, _timer); });
}

void PopupHotTime::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _closeCb = param ? param->getOr<std::function<void()>>("close_cb", nullptr) : nullptr;
    // With no hot time row the community button is hidden and the banner key is empty, so Build
    // loads no image.
    auto row = EventDataSet::getNowHotTimeModel();
    _isCommunity = row && row->is_community;
    _bannerKey = row ? row->banner_key : std::string();
    Build();
}

// Closing runs the chain's continuation. The countdown stops with the popup: the next showing sets it again, and left
// on the tick it would outlive a sign-out into the next account's session.
void PopupHotTime::onDeactivate() {
    UIBase::onDeactivate();
    _timer.tickOff();
    // The member is emptied before the callback runs, so the callback runs once per showing, and
    // one set by a new showing from inside it is not overwritten.
    if (auto cb = std::exchange(_closeCb, nullptr)) cb();
}

std::string PopupHotTime::LocalisedBanner(const std::string& key, foundation::Language language) {
    // The extension is the key's own last four characters.
    if (key.size() < 4) return key;
    // For "spring.png" the extension passed is ".png". The length check above matters because
    // size() is unsigned: for a shorter key the subtraction would wrap to a huge position.
    return ShopInAppProductModel::localisedName(key, key.substr(key.size() - 4).c_str(), language);
}

std::string PopupHotTime::new_banner_link_global() const {
    return LocalisedBanner(_bannerKey, Locale::getCurLocaleLang());
}

void PopupHotTime::Build() {
    // The banner is hidden until its image arrives, so an earlier picture does not show meanwhile.
    // With no key, or a failed load that gives no sprite, it stays hidden.
    _bannerImage->gameObject().setActive(false);
    if (!_bannerKey.empty()) {
        // The load can finish after the popup has gone. The callback therefore holds a handle and
        // asks it for the image instead of keeping a plain pointer.
        auto image = _bannerImage->handle<engine::Image>();
        WebBannerManager::ImageLoad(std::string(WebBannerManager::BANNER_IMG_URL) + new_banner_link_global(),
                                    [image](engine::SpriteRef sprite) {
                                        auto* img = image.tryGet();
                                        if (!img || !sprite) return;
                                        img->setSprite(sprite);
                                        img->gameObject().setActive(true);
                                    });
    }
    BuildTimer();
    BuildReddot();
    _communityBtn->gameObject().setActive(_isCommunity);
}

// The hot time counts down to its end as the event popups do.
void PopupHotTime::BuildTimer() {
    // The first text is drawn at once; later ones come from the tick callback.
    if (EventTabPopup::StartRemainTimer(*_timeText, _timer, EventDataSet::GetEventByType(GameEventType::HotTime)))
        EventTabPopup::DrawRemainTime(*_timeText, _timer);
}

void PopupHotTime::BuildReddot() {
    // The dot shows while the reward is unclaimed. Without a player state it is left as it was.
    if (auto state = EventDataSet::_playerEventHotTime) _claimReddot->setActive(!state->is_reward);
}

void PopupHotTime::OnClickClaim() {
    // The refusal is a locale key for the toast; an empty one means that the claim may be sent.
    if (auto refusal = EventDataSet::HotTimeClaimRefusal(); !refusal.empty())
        return UIManager::playToast(Locale::get(refusal));
    auto event = EventDataSet::GetEventByType(GameEventType::HotTime);
    // The reply may come after the popup is destroyed. The token is checked before any member is
    // used, and once it has expired nothing is drawn, published or shown.
    auto life = lifetimeToken();
    EventHotTimeLogic::GetHotTimeReward(event->id, [this, life] {
        if (life.expired()) return;
        BuildReddot();
        foundation::MM::pub(foundation::MMKey::EventHotTimeRewardUpdate);
        auto state = EventDataSet::_playerEventHotTime;
        if (!state) return;
        std::vector<foundation::ResultItemRef> lines;
        for (auto& row : EventDataSet::GetHotTimeRewardModel(state->hot_time_id))
            if (row) {
                // The line is made with the amount as a plain long, and big_amount then carries
                // the amount in its own type.
                auto line = foundation::ResultItemUtil::MakeResultItem(row->reward_type, row->reward_id,
                                                                       row->reward_amount.toLong());
                line->big_amount = row->reward_amount;
                lines.push_back(line);
            }
        // The true argument marks the rewards as sent by mail.
        UIManager::show(UI::Type::RewardList,
                        PopupRewardList::MakeParam(lines, std::nullopt, nullptr, true, false, false));
    });
}

}  // namespace features

/*
 * Drives the world map while it is up. Creation sets up the content buttons, the event slot and
 * the cloud pool. Each showing rebuilds the buttons, the event timer and the reset countdown, and
 * hiding takes back the message subscriptions and the clouds. The daily timer's messages update
 * the countdown on each tick and, on completion, ask for the contents again and rebuild. A routine
 * started after activation keeps sending clouds out. `_cloudObjList` records those adrift, and an
 * entry leaves it only through `ReturnCloud`.
 */
#include "features/stage/screens/worldmap/PageWorldmap.h"
#include "features/events/daily/logic/AttendanceLogic.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Random.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "features/contents/towers/logic/LevelTowerLogic.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/logic/ContentsLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"

using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;
using foundation::TimeStrType;

// The event's timer.

void SlotWorldmapEvent::OnCreate() {
    // Set once at creation: later calls of `Build` change only the title and the end, and the
    // ticks keep coming to `OnTickTimer`.
    _timer.setTickCallback([this] { OnTickTimer(); });
}

void SlotWorldmapEvent::Build(const std::string& title, int64_t endTime) {
    _eventTitleText->setText(title);
    _timer.setTime(endTime);
}

// Reads the end back from the timer instead of keeping a copy, so a new end given to `Build` shows
// at the next tick.
void SlotWorldmapEvent::OnTickTimer() {
    _eventTimeText->setText(TimeControl::getRemainTimeStr(TimeStrType::d_HH_mm_ss, _timer.end_time()));
}

// The page.

std::vector<ObjWorldmapContents*> PageWorldmap::contents() {
    // The pointers are borrowed from the views, and the list is made anew on each call. Required
    // buttons go in untested; the three optional ones go in only when the layout has them, so the
    // list holds 13 entries without them and 16 with all.
    std::vector<ObjWorldmapContents*> list = {_flyIsland.get(), _arena.get(), _soulDungeon.get(), _raid.get(),
                                              _tower.get()};
    if (_captainPromoteBattle) list.push_back(_captainPromoteBattle.get());
    for (auto* button : {_wasteland.get(), _starryCoast.get(), _guildBoss.get(), _magiciteMine.get()})
        list.push_back(button);
    // Added on its own because its type is `ObjWorldmapSanctuary`: the braced lists of the loops
    // deduce one pointer type and would not compile with it inside.
    list.push_back(_sanctuary.get());
    for (auto* button : {_eventDungeon.get(), tBtn_Farm.get(), tBtn_Islands.get()}) list.push_back(button);
    if (_petDungeon) list.push_back(_petDungeon.get());
    if (_gvg) list.push_back(_gvg.get());
    return list;
}

void PageWorldmap::onCreate() {
    UIBase::onCreate();
    _backBtn->onClick.add(*this, [this] { onBack(); });
    _inventoryBtn->onClick.add(*this, [this] { OnClickInventoryBtn(); });
    for (auto* button : contents()) button->OnCreate();
    _slotEventTimer->OnCreate();
    // The template is only the source of the pool's copies; `BuildCloud` turns a copy on once it
    // has its sprite and place.
    _tempCloudObj->setActive(false);
    // Clouds set off beyond the map's sides and drift across it: the map's frame cuts them where they stand outside.
    _cloudParent->getOrAddComponent<engine::RectMask>();
    // The factory hands the pool shared ownership of the copy through `shared_from_this`, or null
    // when the cloning gives nothing, a case `BuildCloud` allows for.
    _cloudPool = std::make_unique<foundation::GameObjectPool<engine::Image>>(
        _cloudParent.get(),
        [this]() -> std::shared_ptr<engine::GameObject> {
            auto* copy = engine::Layouts::clone(*_tempCloudObj, _cloudParent.get());
            return copy ? copy->shared_from_this() : nullptr;
        },
        CLOUD_COUNT);
    _contentPlay->gameObject().setActive(false);
}

void PageWorldmap::onActivate(const ParamRef& param) {
    platform::PluginManager::LogEvent("log_ui_open_worldmap");
    UIBase::onActivate(param);
    // Built at once from the data at hand, without waiting for the level tower's reply requested
    // below.
    BuildContents();
    BuildEvent();
    BuildRefreshTimer();
    // The level tower's state stays fresh; its reply builds the magicite mine's button again. Before the login
    // there is no game server to ask.
    auto self = handle<PageWorldmap>();
    if (foundation::Comm::site(foundation::CommType::main))
        features::LevelTowerLogic::Page(
            [self] {
                // The handle gives null once the page is destroyed, so a late reply then does
                // nothing.
                if (auto* page = self.tryGet()) page->_magiciteMine->OnActivate();
            },
            false);
    // The first group sets off together from beyond the sides; the random drift times then spread
    // it out.
    for (int i = 0; i < CLOUD_COUNT; ++i) BuildCloud();
    // Each of these four has its counterpart in `onDeactivate`. One added here alone would still
    // call the page while it is hidden.
    MM::sub(MMKey::DailyTimerTick, this, &PageWorldmap::OnTickRefreshTimer);
    MM::sub(MMKey::DailyTimerComplete, this, &PageWorldmap::OnCompleteRefreshTimer);
    MM::sub(MMKey::RelationshipLevelUp, this, &PageWorldmap::RefreshIslandsEntry);
    MM::sub(MMKey::ChangeRelationshipExp, this, &PageWorldmap::RefreshIslandsEntry);
    // While the static flag is set, the common loading stays up and has to be ended elsewhere;
    // nothing in this page resets the flag.
    if (!_suppressCommonLoadingEnd) foundation::LoadingManager::endLoading(foundation::LoadingType::Common);
    // Showing the entry plays it.
    _contentPlay->gameObject().setActive(true);
}

void PageWorldmap::AfterActivate() {
    UIBase::AfterActivate();
    // An earlier routine is stopped first, since two running together would send clouds out at
    // twice the rate.
    if (_cloudCoroutine.valid()) _cloudCoroutine.stop();
    _cloudCoroutine = startRoutine(CloudEnumerator());
}

void PageWorldmap::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::DailyTimerTick, this, &PageWorldmap::OnTickRefreshTimer);
    MM::unsub(MMKey::DailyTimerComplete, this, &PageWorldmap::OnCompleteRefreshTimer);
    MM::unsub(MMKey::RelationshipLevelUp, this, &PageWorldmap::RefreshIslandsEntry);
    MM::unsub(MMKey::ChangeRelationshipExp, this, &PageWorldmap::RefreshIslandsEntry);
    // The routine stops before the clouds go back, so none is added while the list empties. The
    // loop below takes the front each time because `ReturnCloud` erases that entry, which would
    // break an iteration over the list.
    if (_cloudCoroutine.valid()) _cloudCoroutine.stop();
    _cloudCoroutine = {};
    while (!_cloudObjList.empty()) ReturnCloud(_cloudObjList.front().obj);
    features::AttendanceLogic::attendanceNextDay();
    // Switched off here so that switching it on at the next showing plays the entry again.
    _contentPlay->gameObject().setActive(false);
}

void PageWorldmap::onBack() {
    // A press during the entry is dropped, not kept for later.
    if (_contentPlay->isPlaying) return;
    UIBase::onBack();
}

void PageWorldmap::BuildContents() {
    for (auto* button : contents()) button->OnActivate();
}

void PageWorldmap::BuildEvent() {
    auto event = features::EventDataSet::GetEventByType(features::GameEventType::DungeonEvent);
    // No event, or one outside its viewing time, hides the whole slot and leaves its old title and
    // end untouched.
    if (!event || !event->isViewActive()) {
        _slotEventTimer->gameObject().setActive(false);
        return;
    }
    _slotEventTimer->gameObject().setActive(true);
    _slotEventTimer->Build(foundation::Locale::get("WORLDMAP.EVENTDUNGEON_TIMER"), event->view_end_at);
}

void PageWorldmap::OnTickRefreshTimer() {
    // Works from the daily timer's end on each call, so `BuildRefreshTimer` can use it to fill the
    // text before the first tick.
    _refreshTimeText->setText(TimeControl::getRemainTimeStr(TimeStrType::HH_mm_ss, foundation::DailyTimer::EndTime()));
}

void PageWorldmap::OnCompleteRefreshTimer() {
    auto self = handle<PageWorldmap>();
    // The old look stays up until the reply; the rebuild happens in the callback, and only if the
    // page still exists.
    features::ContentsLogic::worldmapPage(
        [self] {
            if (auto* page = self.tryGet()) page->AfterWorldmapPage();
        },
        true);
}

void PageWorldmap::AfterWorldmapPage() {
    BuildContents();
    BuildEvent();
    BuildRefreshTimer();
}

// Both relationship messages come here, so a change of level or experience rebuilds this one
// button and not the whole map.
void PageWorldmap::RefreshIslandsEntry() { tBtn_Islands->OnActivate(); }

void PageWorldmap::OnClickInventoryBtn() { UIManager::show(UI::Type::PopupInventory); }

void PageWorldmap::EnsureLoadedSilently() { UIManager::load(UI::Type::Worldmap); }

void PageWorldmap::BuildCloud() {
    // The oldest idle cloud, or a new copy, goes last under the cloud parent: a new cloud drifts over the older ones.
    auto* image = _cloudPool ? _cloudPool->getObj() : nullptr;
    if (!image) return;
    auto* cloud = &image->gameObject();
    auto& random = engine::Random::current();
    std::vector<std::string> looks;
    std::istringstream words(*_cloudSpriteList);
    for (std::string look; words >> look;) looks.push_back(look);
    // An empty list keeps the sprite the cloud already has. A name written twice in the list is
    // drawn twice as often.
    if (!looks.empty()) {
        image->setSprite(looks[static_cast<size_t>(random.range(0, static_cast<int>(looks.size())))]);
        image->setNativeSize();
    }
    cloud->setLocalScale({CLOUD_SCALE, CLOUD_SCALE, CLOUD_SCALE});
    auto* rect = _cloudParent->getComponent<engine::RectTransform>();
    // Without a rect the map counts as 720 by 1280. Positions are measured from the centre, so its
    // edges are then at 360 and 640 either way.
    float w = rect ? rect->rect().w : 720, h = rect ? rect->rect().h : 1280;
    // Most clouds drift low, some high, a few across the middle of the map.
    float y;
    // The second draw happens only when the first fails: about 20% fall in the middle band, 30% of
    // the other 80% (24%) in the high one, and the remaining 56% in the low one.
    if (random.range(0, 10) < 2)
        y = random.range(-310.f, 520.f);
    else if (random.range(0, 10) <= 2)
        y = random.range(520.f, h * 0.5f);
    else
        y = random.range(-h * 0.5f, -310.f);
    bool fromLeft = random.range(0, 2) == 1;
    // The start lies 120 beyond an edge: with a width of 720, x is -480 or 480, and the drift ends
    // at the same distance on the other side.
    float x = fromLeft ? -120 - w * 0.5f : w * 0.5f + 120;
    cloud->setLocalPosition({x, y, 0});
    // Shown only after it is placed, so a reused cloud does not appear where its last drift ended.
    cloud->setActive(true);
    // Only x is driven; y and z are read back at each step. With a width of 720 the 960 units take
    // 20 to 30 seconds, on average 32 to 48 units a second.
    auto move = engine::tween::value(*cloud, x, -x, random.range(20.f, 30.f), [cloud](float at) {
        auto p = cloud->localPosition();
        cloud->setLocalPosition({at, p.y, p.z});
    });
    move->onComplete.add(*this, [this, cloud] { ReturnCloud(cloud); });
    _cloudObjList.push_back({cloud, move});
}

void PageWorldmap::ReturnCloud(engine::GameObject* cloud) {
    auto it = std::find_if(_cloudObjList.begin(), _cloudObjList.end(), [cloud](auto& c) { return c.obj == cloud; });
    // A cloud no longer in the list has already been returned; stopping here keeps it from
    // entering the pool twice.
    if (it == _cloudObjList.end()) return;
    // Its drift ends with it, finished or stopped where it stands: a drift kept paused would stay on the pooled cloud
    // for good, one more each time the map is left.
    if (it->move) it->move->kill();
    _cloudObjList.erase(it);
    if (_cloudPool) _cloudPool->returnObj(*cloud);
}

engine::Routine PageWorldmap::CloudEnumerator() {
    auto self = handle<PageWorldmap>();
    while (self) {
        // The page may go during the wait, so the handle is asked again afterwards. With a new
        // cloud every 0.5 to 1 second and drifts of 20 to 30 seconds, some 20 to 60 clouds are
        // adrift at once, well above `CLOUD_COUNT`.
        co_await engine::seconds(engine::Random::current().range(0.5f, 1.f));
        if (auto* page = self.tryGet()) page->BuildCloud();
    }
}

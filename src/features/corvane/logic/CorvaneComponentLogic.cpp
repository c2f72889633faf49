/*
 * Sends the ship component requests, stores their replies in the component data set and runs the
 * automatic draw as a routine. A manual request parks its callback in a static slot, and its reply
 * handler updates the data before calling back. The automatic draw shares three things with the
 * code around it: the IsAutoPick flag that asks it to go on, the CorvaneComponentAuto lock that
 * marks a request in flight, and a cycle number that ties a reply to the cycle that sent it.
 * StartAutoPick sets these up before the routine runs.
 */
#include "features/corvane/logic/CorvaneComponentLogic.h"

#include "engine/scene/Time.h"
#include "features/corvane/data/CorvaneComponentDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/startup/UIMain.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Lock.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

using foundation::ServerOverlay;

namespace features {

using foundation::Comm;
using foundation::CommType;
using foundation::Lock;
using foundation::LockKey;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::Response;
using foundation::ResultItem;
using DS = CorvaneComponentDataSet;

// Keeps just the lines of type Acquire, in their order; no list at all gives an empty result, so
// callers need no check of their own.
CorvaneComponentLogic::Lines CorvaneComponentLogic::gained(const std::optional<Lines>& lines) {
    Lines out;
    if (lines)
        for (auto& l : *lines)
            if (l->type == ResultItem::Type::Acquire) out.push_back(l);
    return out;
}

void CorvaneComponentLogic::Pick(std::function<void(int64_t)> cb) {
    _pickCb = std::move(cb);
    ServerOverlay::send("corvane_component/pick", [](Response& res) {
        auto temp = DS::SetComponentTemp(res.json[CorvaneComponent::KEY_TEMP]);
        foundation::ResultItemUtil::setResultItemList(res.json);
        MissionDataSet::SetCanClearViewList(res.json, true);
        // The callback gets the id of the stored draw, so it is skipped when the reply yielded
        // none; the remaining steps still run.
        if (_pickCb && temp) _pickCb(temp->id);
        ServerOverlay::hide();
    });
}

void CorvaneComponentLogic::Select(int64_t componentId, bool isSelectTemp, std::function<void(Lines)> cb) {
    _selectCb = std::move(cb);
    ServerOverlay::send("corvane_component/select",
                        [componentId](Response& res) {
                            DS::SetComponent(res.json[CorvaneComponent::KEY]);
                            // The draw leaves the undecided ones whichever choice isSelectTemp
                            // carried, since either answer settles it.
                            DS::RemoveComponentTemp(componentId);
                            auto lines = gained(foundation::ResultItemUtil::setResultItemList(res.json));
                            if (res.json["corvane_component_feature_data"].isObject())
                                foundation::FeatureTypeManager::addFeatureData(
                                    foundation::FeatureListType::CorvaneComponent,
                                    res.json["corvane_component_feature_data"]);
                            if (_selectCb) _selectCb(lines);
                            ServerOverlay::hide();
                        },
                        {{"component_id", componentId}, {"is_select_temp", isSelectTemp}});
}

void CorvaneComponentLogic::LevelUp(std::function<void()> cb) {
    _levelUpCb = std::move(cb);
    ServerOverlay::send("corvane_component/level_up", [](Response& res) {
        DS::SetPlayerComponent(res.json[PlayerCorvaneComponent::KEY]);
        foundation::ResultItemUtil::setResultItemList(res.json);
        MissionDataSet::SetCanClearViewList(res.json, true);
        if (_levelUpCb) _levelUpCb();
        ServerOverlay::hide();
    });
}

void CorvaneComponentLogic::SellComponentTemp(std::function<void(Lines)> cb) {
    _sellComponentTempCb = std::move(cb);
    ServerOverlay::send("corvane_component/sell_component_temp", [](Response& res) {
        // The request names no component: it settles all undecided draws at once, so the whole
        // store is emptied.
        DS::ClearComponentTempDic();
        auto lines = gained(foundation::ResultItemUtil::setResultItemList(res.json));
        if (_sellComponentTempCb) _sellComponentTempCb(lines);
        ServerOverlay::hide();
    });
}

engine::Routine CorvaneComponentLogic::AutoPick() {
    // Reply and failure flag live on the heap and are shared with the handlers, because a stopped
    // routine loses its frame while its request may still be answered.
    auto reply = std::make_shared<std::optional<engine::Json>>();
    auto failed = std::make_shared<bool>(false);
    while (true) {
        // Cancelling takes effect here, between cycles: a request already out is still waited for
        // and its draw stored, and then no further box is spent. This exit publishes no result,
        // unlike the one for empty boxes.
        if (!DS::IsAutoPick) {
            Log::i("AutoPick : 취소됨");
            co_return;
        }
        auto box = DS::GetPlayerComponent();
        if (!box || box->box <= 0) {
            DS::IsAutoPick = false;
            Log::i("AutoPick : 박스 수량 부족");
            MM::pub(MMKey::CorvaneComponentAutoResult);
            co_return;
        }
        float clock = 0;
        // The lock must be taken before the request goes out. Taken afterwards, it could miss a
        // quick reply's release and the wait below would not end.
        Lock::start(LockKey::CorvaneComponentAuto);
        // Drops the previous cycle's reply, which would otherwise be stored a second time if this
        // cycle ends without one.
        reply->reset();
        *failed = false;
        // A failed cycle ends the draw: the flag is cleared and the screen learns of it, so the manual draw is free.
        // The reply of a cycle of a draw that was stopped and started again must not free the new one's flag.
        int cycle = ++_autoCycle;
        Comm::request(
            CommType::main, "corvane_component/auto_pick",
            [reply, cycle](Response& res) {
                *reply = res.json;
                // If cycle 3 is still out when a restarted draw sends cycle 4, the late reply
                // finds 3 against 4 and leaves the lock to the newer request.
                if (cycle == _autoCycle) Lock::end(LockKey::CorvaneComponentAuto);
            },
            [failed, cycle](Response& res) {
                // A failure without a message key logs the transport's error and shows the general
                // communication text; with a key, the text is looked up under SERVER_ plus that
                // key.
                std::string key = res.message.value_or("");
                Log::w("[CorvaneComponentLogic] the automatic draw stopped:", key.empty() ? res.error : key);
                *failed = true;
                if (cycle == _autoCycle) Lock::end(LockKey::CorvaneComponentAuto);
                UIManager::showSystemPopup(
                    foundation::Locale::get(key.empty() ? "SERVER_comm_error" : "SERVER_" + key));
            },
            {{"grade", DS::StopAutoGrade}, {"is_battle_power", DS::IsStopWhenBattlePower}});
        // The cycle waits on the busy flag, which its reply (or its failure) clears.
        while (Lock::onLock(LockKey::CorvaneComponentAuto)) co_await engine::nextFrame();
        if (*failed) {
            DS::IsAutoPick = false;
            MM::pub(MMKey::CorvaneComponentAutoResult);
            co_return;
        }
        // The pause is counted from the reply, not from the sending, so a slow server does not
        // shorten it. With frames of 0.5 s the clock goes 0.5, 1.0, 1.5, 2.0, and the next cycle
        // starts three frames later.
        clock += engine::Time::deltaTime;
        // A flag cleared before any reply came leaves the cycle with nothing to store.
        engine::Json r = reply->has_value() ? **reply : engine::Json::parse("{}");
        DS::SetComponentTemp(r[CorvaneComponent::KEY_TEMP]);
        foundation::ResultItemUtil::setResultItemList(r);
        // The mission toasts wait: an automatic draw plays none of them.
        MissionDataSet::SetCanClearViewList(r, false);
        MM::pub(MMKey::CorvaneComponentAutoResult);
        while (clock < 1.8f) {
            clock += engine::Time::deltaTime;
            co_await engine::nextFrame();
        }
    }
}

void CorvaneComponentLogic::StartAutoPick(engine::Component* host) {
    if (!host) host = startup::UIMain::instance;
    // Order matters: the old routine is stopped before the lock is released, so it cannot wake up
    // and go on, and the lock its open request held does not block the new draw.
    if (_autoHandle.valid()) _autoHandle.stop();
    Lock::end(LockKey::CorvaneComponentAuto);
    DS::IsAutoPick = true;
    if (host) _autoHandle = host->startRoutine(AutoPick());
}

void CorvaneComponentLogic::reset() {
    if (_autoHandle.valid()) _autoHandle.stop();
    _autoHandle = {};
    ++_autoCycle;  // the reply of a draw still out frees no later draw's lock
    Lock::end(LockKey::CorvaneComponentAuto);
    // Replies still to come find empty slots: they update the data but call nobody.
    _pickCb = nullptr;
    _selectCb = _sellComponentTempCb = nullptr;
    _levelUpCb = nullptr;
}

}  // namespace features

/*
 * Sends the recruitment requests and carries their replies into the player's data, then on to the
 * waiting screen. Plain requests park their callback in a static slot that the reply handler
 * reads, so each slot serves the latest caller. Single pulls and both stages of the 110-hero chain
 * go through ApplyPickGachaResponse, which updates the data, sends the tracking record and returns
 * the heroes to show. A chain is known by its serial number, and cancelling raises a mark that its
 * replies compare themselves with.
 */
#include "features/rewards/logic/GachaLogic.h"

#include <algorithm>

#include "features/heroes/data/HeroDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/session/SessionText.h"
#include "foundation/session/TellFailure.h"
#include "foundation/ui/UIManager.h"

using foundation::ServerOverlay;

namespace features {

using foundation::Comm;
using foundation::CommType;
using foundation::Log;
using foundation::Response;
using foundation::ResultItem;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;

void GachaLogic::gachaPage(std::function<void()> cb) {
    pageCb = std::move(cb);
    ServerOverlay::send("gacha/data", &GachaLogic::afterGachaPage);
}

void GachaLogic::afterGachaPage(Response& res) {
    GachaDataSet::initModel(res.json);
    GachaDataSet::setPlayerGacha(res.json);
    GachaDataSet::updateGachaAdjustList(res.json);
    // Runs after all three updates, so the page can read the new data, and before the overlay
    // goes, so it is filled while still covered.
    if (pageCb) pageCb();
    ServerOverlay::hide();
}

void GachaLogic::pickGacha(int gachaId, int count, GachaDataSet::GachaCostType costType, HeroesCallback cb) {
    gachaCb = std::move(cb);
    Comm::request("gacha/pick", &GachaLogic::afterPickGacha,
                  {{"type", gachaId}, {"count", count}, {"cost_type", GachaDataSet::costTypeName(costType)}});
    // Comm::request is used here rather than ServerOverlay::send, so the overlay is shown by hand;
    // afterPickGacha hides it.
    ServerOverlay::show();
}

void GachaLogic::afterPickGacha(Response& res) {
    auto heroes = ApplyPickGachaResponse(res);
    // A reply without heroes still reaches the screen, as an empty list.
    if (gachaCb) gachaCb(heroes.value_or(Heroes{}));
    ServerOverlay::hide();
}

// Acquired lines are joined by "_" as target|id|amount: hero 101 once and 10 of its souls give
// "Hero|101|1_HeroSoul|101|10". Names are added for heroes and hero souls only, so that hero is
// named twice. Lines of any other type count as cost and carry no id.
platform::TrackingParam GachaLogic::trackingFields(const std::vector<ResultItemRef>& lines, int64_t now) {
    std::string res, cost, names;
    for (auto& line : lines) {
        std::string target(engine::enumName(line->target));
        if (line->type == ResultItem::Type::Acquire) {
            if (!res.empty()) res += "_";
            res += target + "|" + std::to_string(line->reward_id) + "|" + std::to_string(line->amount);
            if (line->target == ResultItem::Target::Hero || line->target == ResultItem::Target::HeroSoul) {
                if (!names.empty()) names += "_";
                names += HeroDataSet::GetName(line->reward_id);
            }
        } else {
            cost += target + "|" + std::to_string(line->amount);
        }
    }
    return platform::AmbriskManager::CreateTrackingExtendParam(
        {"is_status", 1, "d_card_time", now, "d_card_res", res, "d_card_cost", cost, "d_card_name", names});
}

// Calls no screen itself, so a chain can apply a reply whose screen has gone. Callers must run it
// once per reply, since each run also sends a tracking record.
std::optional<GachaLogic::Heroes> GachaLogic::ApplyPickGachaResponse(Response& res) {
    GachaDataSet::setPlayerGacha(res.json);
    GachaDataSet::updateGachaAdjust(res.json);
    auto lines = ResultItemUtil::setResultItemList(res.json);
    HeroDataSet::updateHeroList(res.json["hero"]);
    PlayerDataSet::setPlayerCaptain(res.json["player_captain"]);
    // The result page comes first; it plays the toasts when it closes.
    MissionDataSet::SetCanClearViewList(res, false);
    auto heroes = HeroDataSet::setHeroViewList(res.json);
    // Without result lines the record is still sent, with empty texts for rewards, cost and names.
    auto param =
        trackingFields(lines.value_or(std::vector<ResultItemRef>{}), foundation::TimeControl::getCurrentServerTime());
    platform::AmbriskManager::TrackingInfo("d0001", &param);
    return heroes;
}

void GachaLogic::pickGachaHundredProgressive(int gachaId, GachaDataSet::GachaCostType costType, HeroesCallback first,
                                             HeroesCallback more) {
    // Serials start at 1 while the cancel mark starts at 0, so no chain begins cancelled.
    int serial = ++_hundredChainSerial;
    _hundredMoreUiCb = std::move(more);
    ServerOverlay::send(
        "gacha/pick",
        [serial, gachaId, costType, first](Response& res) {
            // Applied before the cancel check: the server has already carried out the pull,
            // whether or not a screen still waits for it.
            auto heroes = ApplyPickGachaResponse(res);
            // Hidden before the cancel check too, or a cancelled chain would leave its overlay up.
            ServerOverlay::hide();
            if (isChainCancelled(serial)) return;
            if (first) first(heroes.value_or(Heroes{}));
            // The first pull was one of the ten, so nine remain: 11 + 9 * 11 = 110 heroes.
            RequestHundredRemain(serial, gachaId, costType, HundredGachaBatchTimes - 1);
        },
        [serial](Response& res) {
            // The player has left the chain: its failure is no longer theirs to answer.
            if (isChainCancelled(serial)) return foundation::keepFailureQuiet();
            ServerOverlay::hide();
            UIManager::showSystemPopup(ChainRefusalText(res.message.value_or("")));
        },
        {{"type", gachaId}, {"count", MultiGachaCount}, {"cost_type", GachaDataSet::costTypeName(costType)}});
}

std::string GachaLogic::ChainRefusalText(const std::string& message) {
    // The server's words for its code, as every refusal reads them: a code without words of its own takes the
    // general refusal text rather than showing the code.
    return message.empty() ? foundation::Locale::get("SERVER_comm_error") : foundation::refusalText(message);
}

void GachaLogic::RequestHundredRemain(int serial, int gachaId, GachaDataSet::GachaCostType costType, int remaining) {
    // Checked before each send. This also catches a cancel made inside the screen's own callback,
    // so no further pull is paid for.
    if (remaining <= 0 || isChainCancelled(serial)) return;
    // No overlay here, so the player can go on while the rest arrives. The failure handler only
    // logs and asks for nothing more, which is what ends the chain; heroes from earlier replies
    // stay applied.
    Comm::request(
        CommType::main, "gacha/pick",
        [serial, gachaId, costType, remaining](Response& res) {
            auto heroes = ApplyPickGachaResponse(res);
            if (isChainCancelled(serial)) return;
            // A reply without heroes is not passed to the screen but still counts as one of the
            // remaining pulls.
            if (heroes && !heroes->empty() && _hundredMoreUiCb) _hundredMoreUiCb(*heroes);
            // The next request is sent only from the reply to the last, so one pull is under way
            // at a time; `remaining` falls from 9 to 0, where the call returns at once.
            RequestHundredRemain(serial, gachaId, costType, remaining - 1);
        },
        [](Response& res) { Log::i("[GachaLogic] the 110-hero chain stopped:", res.message.value_or("")); },
        {{"type", gachaId}, {"count", MultiGachaCount}, {"cost_type", GachaDataSet::costTypeName(costType)}});
}

void GachaLogic::CancelHundredGacha() {
    _hundredMoreUiCb = nullptr;
    // Marks by number rather than by a flag: after chain 3 is cancelled the mark is 3, which stops
    // replies of chains 1 to 3, while a new chain gets serial 4 and runs freely.
    _abortChainsAtOrBelow = _hundredChainSerial;
}

void GachaLogic::useMileageNormal(std::function<void(ResultItemRef)> cb) {
    // Both mileage claims share this slot and the reply handler, so the later claim's callback
    // replaces the earlier one.
    mileageCb = std::move(cb);
    ServerOverlay::send("gacha/use_mileage_normal", &GachaLogic::afterUseMileage);
}

void GachaLogic::useMileageEvent(int gachaId, int heroId, std::function<void(ResultItemRef)> cb) {
    mileageCb = std::move(cb);
    ServerOverlay::send("gacha/use_mileage_event", &GachaLogic::afterUseMileage,
                        {{"type", gachaId}, {"hero_id", heroId}});
}

void GachaLogic::afterUseMileage(Response& res) {
    GachaDataSet::setPlayerGacha(res.json);
    GachaDataSet::updateGachaAdjust(res.json);
    auto line = ResultItemUtil::setResultItemAndGetAcquireOne(res.json);
    MissionDataSet::SetCanClearViewList(res, true);
    // Called after the player's data has taken in the claim, with the single acquired line as the
    // reward to show.
    if (mileageCb) mileageCb(line);
    ServerOverlay::hide();
}

}  // namespace features

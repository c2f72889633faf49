// The island mark requests: the page of one hero, opening a stage, raising a star, swapping two heroes' marks (all
// four through one queue, so that one is in flight at a time and a reply that is no longer the latest of its hero
// changes nothing), and the collection's page and claim.
#include <memory>
#include <utility>

#include "features/contents/islands/IslandsUtil.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/player/logic/PlayerLogic.h"
#include "foundation/core/Bean.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/session/TellFailure.h"
#include "foundation/ui/UIManager.h"

namespace features {

using engine::Json;
using foundation::Bean;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::Params;
using foundation::Response;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;

namespace {

// A payload for which no list comes back gives an empty list, so callers need no null check.
IslandsLogic::Lines resultLines(const Json& payload) {
    auto lines = ResultItemUtil::setResultItemList(payload);
    return lines ? *lines : IslandsLogic::Lines{};
}

// Gives 0 for anything that is not an object or has no id, which can equal no positive hero id in
// the match checks below.
int heroIdOf(const Json& obj) { return obj.isObject() ? Bean::GetJsonInt(obj, "hero_id", 0) : 0; }

/// A hero's marks changed: the mark page and the star's popup listen with a (here empty) list.
void TellMarksChanged() { MM::pub(MMKey::IslandsConcentrateChanged, MM::Args{}); }

/// The collection changed. Its page listens with a list; the hero's page and the world map's red dot listen without
/// one, and would otherwise keep showing a card's claim after it was made.
void TellCollectChanged() {
    MM::pub(MMKey::IslandsConcentrateCollectChanged, MM::Args{});
    MM::pub(MMKey::IslandsConcentrateCollectChanged);
}

/// The mark requests' refusal codes with the defaults of their words; any other code is its own default.
constexpr std::pair<const char*, const char*> kConcentrateErrorTexts[] = {
    {"islands_concentrate_stage_cap", "对方碧屿印记进度超过该Tarrant的开放上限"},
    {"islands_concentrate_hero_not_found", "该Tarrant没有凝神类型"},
    {"islands.concentrate_hero_not_found", "该Tarrant没有凝神类型"},
    {"islands_concentrate_pre_stage", "置换后的前阶碧屿印记条件未满足"},
    {"islands_concentrate_stage_not_found", "凝神阶配置不存在或属性不匹配"},
    {"islands.concentrate_stage_not_found", "凝神阶配置不存在或属性不匹配"},
    {"invalid_hero", "Tarrant无效"},
    {"islands_concentrate_unlock_equip", "Tarrant装备收集未达到置换后的碧屿印记条件"},
    {"islands_concentrate_star_cost_not_found", "命星升级材料配置不存在"},
    {"islands_concentrate_unlock_star", "Tarrant星级未达到置换后的碧屿印记条件"},
    {"islands_concentrate_star_not_found", "命星配置不存在或属性不匹配"},
    {"islands_concentrate_cost_invalid", "海明珠不足"},
    {"islands_concentrate_stage_locked", "凝神开阶条件未满足"},
    {"islands.concentrate_stage_locked", "凝神开阶条件未满足"},
    {"contents_not_open_islands", "dado未解锁"},
    {"lack_cash", "钻石不足"},
    {"islands_concentrate_unlock_reveal", "Tarrant发现效果未达到置换后的碧屿印记条件"},
    {"islands_concentrate_star_max", "该命星已满级"},
    {"islands_season_not_running", "dado赛季未开放"},
    {"islands_concentrate_stage_not_opened", "请先开启命星所属重天"},
    {"islands_concentrate_swap_limit", "今日碧屿印记置换次数已用尽"},
    {"islands_concentrate_pre_star_not_max", "请先将上一颗命星升至满级"},
};

/// The same for the collection's claim.
constexpr std::pair<const char*, const char*> kConcentrateCollectErrorTexts[] = {
    {"invalid_state", "Tarrant状态异常，无法领取"},     {"cannot_collect", "命星未满级或未按顺序，暂时无法领取"},
    {"already_max", "该Tarrant碧屿印记收集已全部领取"}, {"contents_not_open_islands", "dado未解锁"},
    {"islands_season_not_running", "dado赛季未开放"},
};

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Queued mark requests

void IslandsLogic::SendConcentrate(const std::string& action, int heroId, const Params& params,
                                   std::function<bool(const Json&)> matches, std::function<Action(const Json&)> apply,
                                   Action failure, Action again) {
    // Read when the request is queued, not when its turn comes, and handed back with each Complete
    // so that the queue is told which session the finished request belongs to.
    int session = _concentrateRequestQueue.SessionVersion();
    // The function runs when the queue reaches it. Each way out of a reply (refused, unusable,
    // stale, thrown, applied) calls Complete once; a new path that left it out would hold up the
    // requests behind it.
    _concentrateRequestQueue.Enqueue(heroId, [=] {
        // The token is drawn at sending, not at queueing, so a request that is still waiting does
        // not outdate the one in flight.
        auto token = _concentrateRequestTracker.Begin(heroId);
        auto fail = [=](Response& res) {
            if (!EndConcentrateLoadingAndValidate(token)) {
                // A later request of the hero has taken its place: this one's failure is not told.
                foundation::keepFailureQuiet();
                return CompleteStaleConcentrateRequest(heroId, session, token, failure);
            }
            // The queue is released before the toast and the callback, so a failure callback may
            // queue the next request.
            _concentrateRequestQueue.Complete(heroId, session);
            PlayConcentrateFailToast(&res);
            IslandsUtil::Run(failure);
        };
        auto ok = [=](Response& res) {
            // A success that cannot be used fails without a code: the generic failure text tells of it.
            if (!res.json.isObject() || !matches(res.json)) {
                fail(IslandsUtil::WithoutCode(res));
                // Only paid requests pass this action. The servers may have taken the cost
                // although the reply is unusable, so the holdings are asked for again.
                if (again) PlayerLogic::AskHoldingsAgain(again);
                return;
            }
            // A stale success is not applied: the newer request of the hero decides what is
            // stored. Its caller is sent to the failure callback if the session is still the same.
            if (!EndConcentrateLoadingAndValidate(token))
                return CompleteStaleConcentrateRequest(heroId, session, token, failure);
            Action afterwards;
            // Storing the reply may throw. The queue is released first and the exception passed
            // on, or the requests behind this one would wait for good.
            try {
                afterwards = apply(res.json);
            } catch (...) {
                _concentrateRequestQueue.Complete(heroId, session);
                throw;
            }
            _concentrateRequestQueue.Complete(heroId, session);
            // What apply returned runs only after the queue is free. This lets a success callback
            // ask for the next page, as the battle's preload does hero by hero.
            IslandsUtil::Run(afterwards);
        };
        // A request with something to ask again goes out as a paid one. The others raise the
        // overlay here themselves, and EndConcentrateLoadingAndValidate takes it down when the
        // reply comes.
        if (again) return PlayerLogic::SendPaid(action, ok, fail, again, params);
        ServerOverlay::show();
        foundation::Comm::request(foundation::CommType::main, action, ok, fail, params);
    });
}

// Builds the action and asks for nothing yet; SendConcentrate passes it on and it runs only when
// the holdings have to be checked. Success and failure of the page both publish the events.
IslandsLogic::Action IslandsLogic::AskConcentrateAgain(int heroId) {
    return [heroId] {
        // The hero's page brings the wallet too; the screens of the marks and of the wallet redraw from it.
        auto told = [] {
            TellMarksChanged();
            MM::pub(MMKey::IslandsWalletChanged);
        };
        ConcentratePage(heroId, told, told);
    };
}

// With an id of 0 or below any reply object is accepted; otherwise the reply must name the hero
// that was asked for. The success callback is not run while the page is stored but returned, to
// run once the queue is free.
void IslandsLogic::ConcentratePage(int heroId, Action success, Action failure) {
    auto matches = [heroId](const Json& json) { return heroId <= 0 || heroIdOf(json) == heroId; };
    auto apply = [success](const Json& json) {
        IslandsDataSet::ApplyConcentratePage(json);
        return success;
    };
    SendConcentrate("islands/concentrate_page", heroId, {{"hero_id", heroId}}, matches, apply, std::move(failure));
}

// The reply has the form of the hero's mark page and is stored as one. The reward lines are taken
// while the reply is applied; the event and the callback follow after the queue is released, with
// the event first so the screens are up to date when the caller continues.
void IslandsLogic::ConcentrateStageUp(int heroId, int stageId, LinesAction success, Action failure) {
    auto matches = [heroId](const Json& json) { return heroIdOf(json) == heroId; };
    auto apply = [success](const Json& json) {
        IslandsDataSet::ApplyConcentratePage(json);
        return Action([success, lines = resultLines(json)] {
            TellMarksChanged();
            if (success) success(lines);
        });
    };
    SendConcentrate("islands/concentrate_stage_up", heroId, {{"hero_id", heroId}, {"stage_id", stageId}}, matches,
                    apply, std::move(failure), AskConcentrateAgain(heroId));
}

// Works as the stage request does, and also carries the whole reply into the later action, because
// the mission red dots are read from it there.
void IslandsLogic::ConcentrateStarUp(int heroId, int starId, LinesAction success, Action failure) {
    auto matches = [heroId](const Json& json) { return heroIdOf(json) == heroId; };
    auto apply = [success](const Json& json) {
        IslandsDataSet::ApplyConcentratePage(json);
        return Action([success, json, lines = resultLines(json)] {
            ApplyMissionRedDotResponse(json);
            TellMarksChanged();
            if (success) success(lines);
        });
    };
    SendConcentrate("islands/concentrate_star_up", heroId, {{"hero_id", heroId}, {"star_id", starId}}, matches, apply,
                    std::move(failure), AskConcentrateAgain(heroId));
}

void IslandsLogic::ConcentrateSwap(int heroIdA, int heroIdB, Action success, Action failure, Action redraw) {
    // Refused without a request when a hero is not chosen or both are the same: ids 3 and 3 end
    // here, as do 3 and 0.
    if (heroIdA <= 0 || heroIdB <= 0 || heroIdA == heroIdB) {
        UIManager::playToast(Locale::get("ISLANDS.CONCENTRATE_SWAP_SELECT_REQUIRED", "请选择置换Tarrant"));
        return IslandsUtil::Run(failure);
    }
    // Both heroes must come back in the places they were sent in. For a swap of 11 and 12, a reply
    // with 12 as hero_a and 11 as hero_b counts as unusable.
    auto matches = [heroIdA, heroIdB](const Json& json) {
        return heroIdOf(islands_json::object(json, "hero_a")) == heroIdA &&
               heroIdOf(islands_json::object(json, "hero_b")) == heroIdB;
    };
    auto apply = [success](const Json& json) {
        IslandsDataSet::ApplyConcentrateSwapResponse(json);
        // Called for what it does with the payload; the lines are dropped, since this success
        // callback takes none.
        resultLines(json);
        return Action([success] {
            TellMarksChanged();
            TellCollectChanged();
            IslandsUtil::Run(success);
        });
    };
    // Both heroes' marks and their cards may have moved: both pages and the collection come again.
    auto again = [heroIdA, heroIdB, redraw = std::move(redraw)] {
        // The last step of asking again, reached whether the readings succeed or fail, so the
        // caller's redraw runs in both cases.
        auto told = [redraw] {
            TellMarksChanged();
            TellCollectChanged();
            MM::pub(MMKey::IslandsWalletChanged);
            IslandsUtil::Run(redraw);
        };
        // The reset comes first because a collection request already in flight would otherwise be
        // joined, and its answer could date from before the swap. It also drops the callbacks that
        // were waiting for that request.
        auto cards = [told] {
            ResetConcentrateCollectPageCache();
            EnsureConcentrateCollectData(false, told, told);
        };
        // One after another: page of hero A, page of hero B, then the collection. If A's page
        // fails, B's is skipped and the collection is asked for straight away; B's outcome makes
        // no difference.
        ConcentratePage(heroIdA, [heroIdB, cards] { ConcentratePage(heroIdB, cards, cards); }, cards);
    };
    // The swap is queued and tracked under hero B's id, so the same id has to be used wherever its
    // request is completed.
    SendConcentrate("islands/concentrate_swap", heroIdB, {{"hero_id_a", heroIdA}, {"hero_id_b", heroIdB}}, matches,
                    apply, std::move(failure), std::move(again));
}

// Hides the overlay for a stale reply too, since that request raised it as well, and only then
// says whether the reply still counts.
bool IslandsLogic::EndConcentrateLoadingAndValidate(const ConcentrateRequestToken& token) {
    ServerOverlay::hide();
    return _concentrateRequestTracker.IsCurrent(token);
}

// Frees the queue whatever the session. The failure callback runs only within the same session, so
// that a caller overtaken by a newer request is not left waiting; after the session has ended its
// callbacks stay silent.
void IslandsLogic::CompleteStaleConcentrateRequest(int heroId, int sessionVersion, const ConcentrateRequestToken& token,
                                                   const Action& failure) {
    _concentrateRequestQueue.Complete(heroId, sessionVersion);
    if (_concentrateRequestTracker.IsSameSession(token)) IslandsUtil::Run(failure);
}

// A missing reply and a reply without a code both get the generic words; a code is looked up in
// the table of the mark requests.
void IslandsLogic::PlayConcentrateFailToast(const Response* res) {
    std::string code = res ? IslandsUtil::CodeOf(*res) : "";
    if (code.empty()) return UIManager::playToast(Locale::get("ISLANDS.CONCENTRATE_REQUEST_FAIL", "操作失败"));
    IslandsUtil::ToastByCode(code, kConcentrateErrorTexts);
}

// Uses the same table as the toast but shows nothing, for callers that place the text themselves.
std::string IslandsLogic::GetConcentrateErrorText(const std::string& code) {
    return IslandsUtil::TextOfCode(code, kConcentrateErrorTexts);
}

// ---------------------------------------------------------------------------------------------------------------
// The collection

void IslandsLogic::ConcentrateCollectPage(int /*typeId*/, Action success, Action failure) {
    // The type is ignored: one request brings the whole collection, and a call made while it is in
    // flight joins it.
    EnsureConcentrateCollectData(false, std::move(success), std::move(failure));
}

// The claim does not go through the mark queue. It raises the overlay itself, and both reply
// handlers hide it; an unusable success leaves that to the failure handler.
void IslandsLogic::ConcentrateCollect(int heroId, LinesAction success, Action failure) {
    auto fail = [failure](Response& res) {
        ServerOverlay::hide();
        PlayConcentrateCollectFailToast(&res);
        IslandsUtil::Run(failure);
    };
    auto ok = [success, fail](Response& res) {
        if (!res.json.isObject()) return fail(IslandsUtil::WithoutCode(res));
        ServerOverlay::hide();
        IslandsDataSet::ApplyConcentrateCollectClaim(res.json);
        // Moves the version on so that a collection page asked for before the claim cannot undo
        // it. If the page was asked for at version 4 and the claim has moved it on,
        // FinishCollectPage sees the difference and drops the older data.
        AdvanceCollectPageVersion();
        auto lines = resultLines(res.json);
        TellCollectChanged();
        if (success) success(lines);
    };
    ServerOverlay::show();
    foundation::Comm::request(foundation::CommType::main, "islands/concentrate_collect", ok, fail,
                              {{"hero_id", heroId}});
}

// Returns the collection request to idle, with silence as the resting value. FailCollectPage has
// to read the silence before calling this. The loading flag is not touched here; the callers clear
// it.
void IslandsLogic::FinishCollectPageRequest() {
    _collectPageInFlight = false;
    _collectPageSilent = true;
}

void IslandsLogic::FlushCollectPageWaiters() {
    if (_collectPageWaiters.empty()) return;
    // The list is moved out before anything runs. A callback may ask for the collection again and
    // add to the field, which would upset a loop over it.
    auto waiters = std::exchange(_collectPageWaiters, {});
    for (auto& w : waiters) IslandsUtil::Run(w);
}

void IslandsLogic::PlayConcentrateCollectFailToast(const Response* res) {
    std::string code = res ? IslandsUtil::CodeOf(*res) : "";
    // Unlike the mark requests, the collection has no generic words: without a code no toast is
    // shown here.
    if (code.empty()) return;
    IslandsUtil::ToastByCode(code, kConcentrateCollectErrorTexts);
}

// The text alone, from the same table the collection's toast uses.
std::string IslandsLogic::GetConcentrateCollectErrorText(const std::string& code) {
    return IslandsUtil::TextOfCode(code, kConcentrateCollectErrorTexts);
}

}  // namespace features

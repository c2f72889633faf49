/*
 * Sends the wasteland's requests to the game server and spreads each reply over the wasteland,
 * ranking, mission and reward data. The reply handlers are static, so the caller's success
 * callback waits in a static slot between request and reply. A handler stores the reply first and
 * calls back afterwards, so a callback already reads the new state. A fight spans two requests:
 * the start's reply stores the battle id, and the end's report carries a battle id back.
 */
#include "features/contents/dungeons/logic/WastelandLogic.h"

#include "features/contents/dungeons/DungeonsUtil.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/MM.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/session/TellFailure.h"

namespace features {

using engine::Json;
using foundation::Response;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;

namespace {
/// The player's state on the wasteland (the level reached and the period), which the page draws and its fights'
/// replies carry: a reply of those without it is told as broken.
Json wastelandRecord(const Json& r) { return DungeonsUtil::Record(r, PlayerWasteland::KEY); }
}  // namespace

// Empties every slot. A reply that arrives afterwards still updates the data sets, but calls
// nobody, because each handler tests its slot first.
void WastelandLogic::reset() {
    _pageCb = _battleStartCb = _battleStartFailCb = _battleEndCb = nullptr;
    _upgradeCorvanePartsCb = nullptr;
}

void WastelandLogic::Page(Action cb) {
    _pageCb = std::move(cb);
    ServerOverlay::send("wasteland/page", &WastelandLogic::AfterPage);
}

void WastelandLogic::AfterPage(Response& res) {
    WastelandDataSet::SetPlayerWasteland(wastelandRecord(res.json));
    RankingDataSet::setMyRankingWasteland(DungeonsUtil::Member(res.json, "rank_wasteland_player"));
    RankingDataSet::setRankingWastelandList(DungeonsUtil::Member(res.json, "rank_wasteland_all"));
    if (_pageCb) _pageCb();
    ServerOverlay::hide();
}

void WastelandLogic::BattleStart(Action cb, Action failCb) {
    _battleStartCb = std::move(cb);
    _battleStartFailCb = std::move(failCb);
    // A refusal that the page's way back says nothing of is told as any other action's.
    foundation::Comm::request(
        foundation::CommType::main, "wasteland/battle_start", &WastelandLogic::AfterBattleStart,
        [](Response& res) { foundation::tellFailureIfSilent([&] { AfterBattleStartFail(res); }, res); });
}

void WastelandLogic::AfterBattleStart(Response& res) {
    WastelandDataSet::SetPlayerWasteland(wastelandRecord(res.json));
    // Stored before the callback runs, so a fight started from there can already read its id.
    WastelandDataSet::SetBattleId(DungeonsUtil::Member(res.json, "wasteland_battle_id").asInt());
    // A new fight shows only what its own end pays.
    WastelandDataSet::SetRewardList({});
    if (_battleStartCb) _battleStartCb();
}

void WastelandLogic::AfterBattleStartFail(Response&) {
    if (_battleStartFailCb) _battleStartFailCb();
    ServerOverlay::hide();
}

// Only `cb` goes into a slot; `failed` travels inside the request's own fail callback, so a second
// report cannot replace it. Damages are sent as text, and the array's index 0 goes out as
// `damage_1`, index 5 as `damage_6`.
void WastelandLogic::BattleEnd(int level, int battleId, int bestDamageHeroId, Action cb, const BBNumber (&damages)[6],
                               const BBNumber& bestDamage, const BBNumber& captainDamage, Action failed) {
    _battleEndCb = std::move(cb);
    auto b = foundation::Comm::newBuilder(foundation::CommType::main);
    // Without a builder nothing is sent, and `failed` runs before this call returns.
    if (!b) {
        if (failed) failed();
        return;
    }
    foundation::Params params{{"level", level}, {"battle_id", battleId}};
    for (int i = 0; i < 6; ++i) params.push_back({"damage_" + std::to_string(i + 1), damages[i].ToString()});
    params.push_back({"best_damage_hero_id", bestDamageHeroId});
    params.push_back({"best_damage", bestDamage.ToString()});
    params.push_back({"captain_damage", captainDamage.ToString()});
    b->setAction("wasteland/battle_end")
        .setSuccessCallback(&WastelandLogic::AfterBattleEnd)
        .setFailCallback([failed = std::move(failed)](Response&) {
            if (failed) failed();
        })
        .setOnlyCallbackOnFail(false)
        .addParams(params);
    foundation::Comm::call(*b);
}

void WastelandLogic::AfterBattleEnd(Response& res) {
    WastelandDataSet::SetPlayerWasteland(wastelandRecord(res.json));
    WastelandDataSet::SetPlayerWastelandParty(DungeonsUtil::Member(res.json, PlayerWastelandParty::KEY));
    auto lines = ResultItemUtil::setResultItemAndGetAcquireList(res.json);
    // The merge dereferences the list, so a missing one is stored as an empty vector instead.
    WastelandDataSet::SetRewardList(lines ? ResultItemUtil::MergeResultItemList(*lines)
                                          : std::vector<foundation::ResultItemRef>{});
    MissionDataSet::SetCanClearViewList(res.json, true);
    if (_battleEndCb) _battleEndCb();
}

void WastelandLogic::UpgradeCorvaneParts(int partsId, std::function<void(bool)> cb, Action failed) {
    _upgradeCorvanePartsCb = std::move(cb);
    PlayerLogic::SendPaid("wasteland/upgrade_corvane_parts", &WastelandLogic::AfterUpgradeCorvaneParts,
                          std::move(failed), {{"corvane_parts_id", partsId}}, {CorvaneParts::KEY});
}

void WastelandLogic::AfterUpgradeCorvaneParts(Response& res) {
    Json record = DungeonsUtil::Member(res.json, CorvaneParts::KEY);
    // Stays false when the reply holds no part record; the callback is then told of no raise,
    // though the mission and item updates below still run.
    bool success = false;
    if (record.isObject()) {
        auto parts = foundation::Bean::makeBean<CorvaneParts>(record);
        // Has to be read before the new record is stored, or the part would be compared with
        // itself. A held level 2 against a replied 3 is a raise, 3 against 3 is not, and a part
        // not held before counts as one.
        auto before = WastelandDataSet::GetCorvaneParts(parts->corvane_parts_id);
        success = !before || before->level < parts->level;
        WastelandDataSet::SetCorvaneParts(parts);
    }
    MissionDataSet::SetCanClearViewList(res.json, true);
    Json features = DungeonsUtil::Member(res.json, "corvane_parts_feature_data");
    // Feature data is added only when the reply brings an object for it; otherwise what is
    // registered stays as it was.
    if (features.isObject())
        foundation::FeatureTypeManager::addFeatureData(foundation::FeatureListType::CorvaneParts, features);
    ResultItemUtil::setResultItemList(res.json);
    if (_upgradeCorvanePartsCb) _upgradeCorvanePartsCb(success);
    ServerOverlay::hide();
}

}  // namespace features

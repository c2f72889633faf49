// The guild war's requests and what each reply does to the guild war's data.
#include "features/social/guild/logic/GVGLogic.h"

#include "features/player/data/ContentsDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/social/guild/GuildShared.h"
#include "features/social/guild/data/GVGDataSet.h"
#include "features/startup/logic/StartFlowLogin.h"
#include "features/story/logic/CutsceneLogic.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/ServerOverlay.h"

namespace features {

using engine::Json;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;

namespace {

// Applies the reply's items to the holdings and returns the acquired lines. A reply without such a
// list gives an empty one, so callbacks need no separate case for it.
GVGLogic::Lines gained(const Json& reply) {
    return ResultItemUtil::setResultItemAndGetAcquireList(reply).value_or(GVGLogic::Lines{});
}

}  // namespace

// Setting the callbacks to nullptr also releases whatever they captured. Clearing the time of the
// last ask lifts the wait in TakeNextTerm.
void GVGLogic::reset() {
    _pageCb = _battleStartCb = _battleStartFailCb = _battleEndCb = _purchaseCb = _battleEndFailCb = nullptr;
    _clearBaseCb = _clearGoldCb = _clearAllCb = _sweepCb = _buyShopCb = nullptr;
    _buyTicketCb = nullptr;
    _termAskedAt = 0;
}

void GVGLogic::TakeNextTerm(Action cb) {
    using foundation::Comm;
    using foundation::CommType;
    using foundation::TimeControl;
    auto c = GVGDataSet::GetConstModel();
    int64_t now = TimeControl::getCurrentServerTime();
    // With the last ask at 1000, a call at 1599 returns and one at 1600 asks again. Without the
    // war's constants there is no end time to compare, so nothing is asked either.
    if (!c || !TimeControl::nowIsAfter(c->end_at) || !Comm::site(CommType::main) ||
        (_termAskedAt > 0 && now < _termAskedAt + TermAskEvery))
        return;
    // Noted before the request goes out, so an ask that fails uses up the interval just as a
    // successful one does.
    _termAskedAt = now;
    ::startup::StartFlowLogin::TakeTableAgain(
        TableKey,
        [](const engine::Json& table) {
            ::startup::StartFlowLogin::initModel(TableKey, table);
            return true;
        },
        [cb](::startup::StartFlowLogin::TableAgain result) {
            // The callback runs only when the tables were really taken; an unchanged or failed ask
            // ends silently.
            if (result.taken && cb) cb();
        });
}

namespace {
/// After a failed paid action: the war's record (its tickets and purchases) comes with its page, then `redraw`.
GVGLogic::Action askGvgPageAgain(GVGLogic::Action redraw) {
    // Goes through Page, so the recovery takes over the page's callback slot and refreshes all
    // four records that AfterPage reads.
    return [redraw = std::move(redraw)] { GVGLogic::Page(redraw); };
}
}  // namespace

// There is one slot for the page's callback: a second call before the reply replaces the callback
// of the first.
void GVGLogic::Page(Action cb) {
    _pageCb = std::move(cb);
    ServerOverlay::send("gvg/page", &GVGLogic::AfterPage);
}

void GVGLogic::AfterPage(Response& res) {
    GVGDataSet::SetPlayerGVG(guildField(res.json, PlayerGVG::KEY));
    GVGDataSet::SetPlayerFloor(guildField(res.json, PlayerGVGFloor::KEY));
    GVGDataSet::SetPlayerGVGPass(guildField(res.json, PlayerGVGPass::KEY));
    // The shop's purchases come with the page too, so that a restarted client knows what is sold out.
    GVGDataSet::SetPlayerShop(guildField(res.json, PlayerGVGShop::KEY));
    // Runs after all four records are stored, so a screen that rebuilds here reads the new state.
    runGuildAction(_pageCb);
    ServerOverlay::hide();
}

bool GVGLogic::LoadPageFor(Action rebuild) {
    // The player's war record serves as the mark that the page has come. Once a reply has stored
    // it, the rebuilt screen calls this again, gets false and goes on building.
    if (GVGDataSet::PlayerGVG() || !GVGDataSet::GetConstModel() || !foundation::Comm::site(foundation::CommType::main))
        return false;
    Page(std::move(rebuild));
    return true;
}

// Two ways lead out of a failure: `failCb` is stored for AfterBattleStartFail, while `redraw`
// travels inside the recovery closure and waits for the page's reply.
void GVGLogic::BattleStart(int floor, Action cb, Action failCb, Action redraw) {
    _battleStartCb = std::move(cb);
    _battleStartFailCb = std::move(failCb);
    PlayerLogic::SendPaid("gvg/battle_start", &GVGLogic::AfterBattleStart, &GVGLogic::AfterBattleStartFail,
                          askGvgPageAgain(std::move(redraw)), {{"floor", floor}});
}

void GVGLogic::AfterBattleStart(Response& res) {
    GVGDataSet::SetPlayerGVG(guildField(res.json, PlayerGVG::KEY));
    runGuildAction(_battleStartCb);
    ServerOverlay::hide();
}

void GVGLogic::AfterBattleStartFail(Response& res) {
    // The server's message is optional; the log falls back to the transport's error text.
    foundation::Log::w("[GVGLogic] the battle start was refused: " + res.message.value_or(res.error));
    runGuildAction(_battleStartFailCb);
    ServerOverlay::hide();
}

void GVGLogic::BattleEnd(int battleId, int battleFloor, int level, const BBNumber& damage, Action cb, Action failCb) {
    _battleEndCb = std::move(cb);
    // Stored before sending, because the failure lambda captures nothing and reads the static slot
    // when it runs.
    _battleEndFailCb = std::move(failCb);
    // A refused report shows the transport's popup; the fight then leaves by the caller's way back.
    ServerOverlay::sendThenOnFailure(
        "gvg/battle_end", &GVGLogic::AfterBattleEnd, [] { runGuildAction(_battleEndFailCb); },
        {{"battle_id", battleId}, {"battle_floor", battleFloor}, {"level", level}, {"damage", damage.ToString()}});
}

void GVGLogic::AfterBattleEnd(Response& res) {
    GVGDataSet::SetPlayerGVG(guildField(res.json, PlayerGVG::KEY));
    GVGDataSet::SetPlayerFloor(guildField(res.json, PlayerGVGFloor::KEY));
    // The rewards are stored in the data set before the callback, which takes no arguments and so
    // has to find them there.
    GVGDataSet::SetBattleRewardList(gained(res.json));
    runGuildAction(_battleEndCb);
    ServerOverlay::hide();
}

void GVGLogic::Sweep(int floor, int count, LinesAction cb, Action failed) {
    _sweepCb = std::move(cb);
    PlayerLogic::SendPaid("gvg/sweep", &GVGLogic::AfterSweep, askGvgPageAgain(std::move(failed)),
                          {{"floor", floor}, {"count", count}});
}

// The reply's items are applied here, but the war's own record is not touched; a caller that shows
// it needs another source, such as Page.
void GVGLogic::AfterSweep(Response& res) {
    auto lines = gained(res.json);
    if (_sweepCb) _sweepCb(lines);
    ServerOverlay::hide();
}

void GVGLogic::BuyTicket(int count, LineAction cb, Action failed) {
    _buyTicketCb = std::move(cb);
    PlayerLogic::SendPaid("gvg/buy_ticket", &GVGLogic::AfterBuyTicket, askGvgPageAgain(std::move(failed)),
                          {{"count", count}});
}

void GVGLogic::AfterBuyTicket(Response& res) {
    // Passes on a single acquired line, unlike the sweep and the shop, which pass a list.
    auto line = ResultItemUtil::setResultItemAndGetAcquireOne(res.json);
    if (_buyTicketCb) _buyTicketCb(line);
    ServerOverlay::hide();
}

void GVGLogic::BuyShop(int shopId, int pickId, int count, LinesAction cb, Action failed) {
    _buyShopCb = std::move(cb);
    PlayerLogic::SendPaid("gvg/buy_shop", &GVGLogic::AfterBuyShop, askGvgPageAgain(std::move(failed)),
                          {{"shop_id", shopId}, {"pick_id", pickId}, {"count", count}});
}

void GVGLogic::AfterBuyShop(Response& res) {
    // The purchases are stored before the callback, so a shop redrawn from it already counts this
    // one.
    GVGDataSet::SetPlayerShop(guildField(res.json, PlayerGVGShop::KEY));
    auto lines = gained(res.json);
    if (_buyShopCb) _buyShopCb(lines);
    ServerOverlay::hide();
}

void GVGLogic::ClearBase(int level, LinesAction cb) {
    _clearBaseCb = std::move(cb);
    // The lambda binds AfterClear to this action's own slot. The gold and the combined clear do
    // the same, so the three share one handler without sharing a callback.
    ServerOverlay::send("gvg/base_clear", [](Response& res) { AfterClear(res, _clearBaseCb); }, {{"level", level}});
}

void GVGLogic::ClearGold(int level, LinesAction cb) {
    _clearGoldCb = std::move(cb);
    ServerOverlay::send("gvg/gold_clear", [](Response& res) { AfterClear(res, _clearGoldCb); }, {{"level", level}});
}

void GVGLogic::ClearAll(LinesAction cb) {
    _clearAllCb = std::move(cb);
    ServerOverlay::send("gvg/all_clear", [](Response& res) { AfterClear(res, _clearAllCb); });
}

void GVGLogic::AfterClear(Response& res, const LinesAction& cb) {
    GVGDataSet::SetPlayerGVGPass(guildField(res.json, PlayerGVGPass::KEY));
    // Merged before display, because one clear can bring lines from several rewards. The pass is
    // stored first, so the callback sees the new progress.
    auto lines = ResultItemUtil::MergeResultItemList(gained(res.json));
    if (cb) cb(lines);
    ServerOverlay::hide();
}

void GVGLogic::PurchaseGold(Action cb) {
    _purchaseCb = std::move(cb);
    ServerOverlay::send("gvg/purcase_gold", &GVGLogic::AfterPurchaseGold);
}

void GVGLogic::AfterPurchaseGold(Response& res) {
    GVGDataSet::SetPlayerGVGPass(guildField(res.json, PlayerGVGPass::KEY));
    runGuildAction(_purchaseCb);
    ServerOverlay::hide();
}

void GVGLogic::PlayGVGCutscene() {
    auto gvg = GVGDataSet::PlayerGVG();
    // Plays only while the record stands exactly on floor 16: floors 15 and 17 play nothing, nor
    // does a missing record or a cutscene already seen.
    if (!gvg || gvg->floor != FloorCutsceneFloor || ContentsDataSet::IsHaveSeenCutscene(FloorCutsceneId)) return;
    CutsceneLogic::CutscenePlay(FloorCutsceneId, false);
}

}  // namespace features

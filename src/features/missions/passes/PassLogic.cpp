/*
 * Sends the pass requests and applies their answers. A request parks its callback in a static
 * field before sending, and its static handler picks it up when the answer comes. There is one
 * field for each kind of request, so a second request of the same kind replaces the callback of
 * the first. The claim handlers store the new state first, then run the callback, publish the
 * update and hide the overlay.
 */
#include "features/missions/passes/PassLogic.h"

#include "features/missions/passes/PassDataSet.h"
#include "features/social/mail/data/MailDataSet.h"
#include "foundation/core/MM.h"
#include "foundation/session/ServerOverlay.h"

using foundation::ServerOverlay;

namespace features {

using foundation::Comm;
using foundation::MM;
using foundation::MMKey;
using foundation::Response;
using foundation::ResultItem;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;

namespace {
// The flag travels as a capitalised word, not as a JSON boolean.
const char* boolText(bool v) { return v ? "True" : "False"; }
}  // namespace

void PassLogic::ContentsClear(int passId, int level, bool isGold, Rewards cb) {
    _contentsClearCb = std::move(cb);
    ServerOverlay::send("pass/contents_clear", &PassLogic::AfterContentsClear,
                        {{"pass_id", passId}, {"level", level}, {"is_gold", boolText(isGold)}});
}

void PassLogic::ContentsAllClear(int passId, Rewards cb) {
    _contentsAllClearCb = std::move(cb);
    ServerOverlay::send("pass/contents_all_clear", &PassLogic::AfterContentsAllClear, {{"pass_id", passId}});
}

void PassLogic::AfterContentsClear(Response& res) { applyContents(res, _contentsClearCb); }
void PassLogic::AfterContentsAllClear(Response& res) { applyContents(res, _contentsAllClearCb); }

// The state is stored before the callback and the publish, so whoever redraws on either of them
// reads the new claimed levels.
void PassLogic::applyContents(Response& res, const Rewards& cb) {
    if (res.json[PlayerPassContents::KEY].isObject())
        PassDataSet::SetPlayerPassContents(res.json[PlayerPassContents::KEY]);
    // An answer without result items becomes an empty list, so the callback still runs.
    auto lines = ResultItemUtil::setResultItemAndGetAcquireList(res.json).value_or(std::vector<ResultItemRef>{});
    if (cb) cb(ResultItemUtil::MergeResultItemList(lines));
    MM::pub(MMKey::PassContentsUpdate);
    ServerOverlay::hide();
}

void PassLogic::SeasonPage(std::function<void()> cb) {
    _seasonPageCb = std::move(cb);
    ServerOverlay::send("pass/season_page", &PassLogic::AfterSeasonPage);
}

// Publishes no update: the callback is the only notice that the states have arrived.
void PassLogic::AfterSeasonPage(Response& res) {
    PassDataSet::SetPlayerPassSeasonList(res.json["player_season_pass_list"]);
    if (res.json[PlayerPassContents::KEY].isObject())
        PassDataSet::SetPlayerPassContents(res.json[PlayerPassContents::KEY]);
    if (_seasonPageCb) _seasonPageCb();
    ServerOverlay::hide();
}

void PassLogic::SeasonClear(int passId, int level, bool isGold, Rewards cb) {
    _seasonClearCb = std::move(cb);
    ServerOverlay::send("pass/season_clear", &PassLogic::AfterSeasonClear,
                        {{"pass_id", passId}, {"level", level}, {"is_gold", boolText(isGold)}});
}

void PassLogic::SeasonAllClear(int passId, Rewards cb) {
    _seasonAllClearCb = std::move(cb);
    ServerOverlay::send("pass/season_all_clear", &PassLogic::AfterSeasonAllClear, {{"pass_id", passId}});
}

void PassLogic::AfterSeasonClear(Response& res) { applySeason(res, _seasonClearCb); }
void PassLogic::AfterSeasonAllClear(Response& res) { applySeason(res, _seasonAllClearCb); }

// Shared by both season claims. The mail fields must be filled before the callback runs, because
// the slots ask HasMailReward from inside it.
void PassLogic::applySeason(Response& res, const Rewards& cb) {
    auto& j = res.json;
    PassDataSet::SetPlayerPassSeason(j[PlayerPassSeason::KEY]);
    MailDataSet::SetExistNewMail(j);
    auto lines = ResultItemUtil::setResultItemAndGetAcquireList(j).value_or(std::vector<ResultItemRef>{});
    // Reset on each claim, so the flag and lists speak of the last answer only.
    _tempMailRewardList.clear();
    _tempAllRewardList.clear();
    _hasMailReward = false;
    if (j["reward_mail_list"].isArray() && !j["reward_mail_list"].empty()) {
        // Set for a non-empty list, before its entries are looked at, so skipped entries do not
        // take it back.
        _hasMailReward = true;
        for (engine::Json entry : j["reward_mail_list"].elements()) {
            if (!entry.isObject()) continue;
            auto target = ResultItem::parseTarget(entry["reward_target"].isText()
                                                      ? std::optional<std::string_view>(entry["reward_target"].text())
                                                      : std::nullopt);
            int id = entry["reward_id"].isNumber() ? entry["reward_id"].asInt() : 0;
            // The amount is read through its text form and becomes zero when it is absent or null.
            BBNumber amount = entry["reward_amount"].exists() && !entry["reward_amount"].isNull()
                                  ? BBNumber(entry["reward_amount"].asText())
                                  : BBNumber::Zero;
            // The item is built for display only; setResultItemAndGetAcquireList has already run
            // and does not get it.
            _tempMailRewardList.push_back(ResultItemUtil::MakeResultItem(target, id, amount.toLong()));
        }
    }
    // Claimed items come first and mailed ones after them, then both are merged into one list for
    // the callback.
    _tempAllRewardList = lines;
    _tempAllRewardList.insert(_tempAllRewardList.end(), _tempMailRewardList.begin(), _tempMailRewardList.end());
    if (cb) cb(ResultItemUtil::MergeResultItemList(_tempAllRewardList));
    MM::pub(MMKey::PassSeasonUpdate);
    ServerOverlay::hide();
}

}  // namespace features

/*
 * Sends the referral requests and hands each reply on to the screens. A request keeps the caller's
 * callback in a static slot and names a static handler for the reply. The handler stores what the
 * reply carries, takes the overlay down and then runs the callback, so the callback can read fresh
 * data from RefferalDataSet. A search stores nothing there: its views go straight to its callback.
 */
#include "features/social/referral/logic/RefferalLogic.h"

#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/MM.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::MM;
using foundation::MMKey;
using foundation::Response;
using foundation::ResultItemUtil;
using foundation::ServerOverlay;

void RefferalLogic::page(Callback cb) {
    pageCb = std::move(cb);
    ServerOverlay::send("refferal/page", afterPage);
}

void RefferalLogic::afterPage(Response& res) {
    RefferalDataSet::initRefferal(res.json);
    ServerOverlay::hide();
    if (pageCb) pageCb();
}

void RefferalLogic::search(const std::string& name, SearchCallback cb) {
    // The overlay goes up before the callback is kept, the other way round from the other requests.
    ServerOverlay::show();
    searchCb = std::move(cb);
    foundation::Comm::request(foundation::CommType::main, "refferal/search", afterSearch, {{"name", name}});
}

void RefferalLogic::afterSearch(Response& res) {
    // The vector is created before the loop, so an empty array gives an empty list and not "none".
    // Entries that are not objects are dropped: two objects and a number give two views.
    std::optional<std::vector<RefferalViewRef>> found;
    if (res.json.isObject() && res.json["refferal_view_list"].isArray()) {
        found.emplace();
        for (auto item : res.json["refferal_view_list"].elements())
            if (item.isObject()) found->push_back(foundation::Bean::makeBean<RefferalView>(item));
    }
    ServerOverlay::hide();
    if (searchCb) searchCb(std::move(found));
}

void RefferalLogic::refferalPlayer(int refferalId, Callback cb) {
    refferalCb = std::move(cb);
    ServerOverlay::send("refferal/refferal_player", afterRefferalPlayer, {{"refferal_id", refferalId}});
}

void RefferalLogic::afterRefferalPlayer(Response& res) {
    RefferalDataSet::initRefferal(res.json);
    ResultItemUtil::setResultItemList(res.json);
    ServerOverlay::hide();
    if (refferalCb) refferalCb();
    // The reward line comes from the constant table, not from the reply, and is skipped without a
    // table. It follows the callback, so the confirmation has already closed itself when the
    // reward list opens.
    if (auto model = RefferalDataSet::getRefferalConstModel()) {
        auto line = ResultItemUtil::MakeResultItem(model->rewardRefferalType, model->reward_refferal_id,
                                                   model->rewardRefferalCount.toLong());
        UIManager::show(UI::Type::RewardList, PopupRewardList::MakeParam(line, std::nullopt, nullptr, false, false));
    }
    // Published with or without a table, after the new state is stored, because the referral popup
    // rebuilds itself from that state.
    MM::pub(MMKey::RefferalChange);
}

void RefferalLogic::refferalReward(int slot, Callback cb) {
    refferalRewardCb = std::move(cb);
    ServerOverlay::send("refferal/refferal_reward", afterRefferalReward, {{"slot", slot}});
}

void RefferalLogic::afterRefferalReward(Response& res) {
    RefferalDataSet::setPlayerRefferal(res.json);
    ResultItemUtil::setResultItemList(res.json);
    ServerOverlay::hide();
    // Nothing is published here: the tier slot's callback shows the reward and publishes
    // RefferalChange itself.
    if (refferalRewardCb) refferalRewardCb();
}

}  // namespace features

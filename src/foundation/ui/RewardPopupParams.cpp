/*
 * Packs what a reward popup needs into a fresh parameter set, one function per popup. Key
 * spellings differ between popups: the common list reads reward_list and close_cb, the hero list
 * rewardList and closeCb. A value stored under another popup's spelling would not be found, so
 * keys must be changed together with the screen that reads them.
 */
#include "foundation/ui/RewardPopupParams.h"

#include <utility>

namespace {
/// An action under its key, or null when there is none.
template <class F>
void setAction(UIParam& p, const std::string& key, F action) {
    // An empty std::function tests false, so the key gets an explicit null instead of a function
    // that would throw when called.
    if (action)
        p.set(key, std::move(action));
    else
        p.setNull(key);
}
}  // namespace

ParamRef RewardPopupParams::rewardList(const Lines& lines, std::optional<std::string> msg, Done closeCb, bool isMail,
                                       bool isAdv, bool isGuildAttendance) {
    auto p = makeParam();
    p->set("reward_list", lines);
    // A missing notice becomes null, which keeps it distinct from a notice that is present but
    // empty.
    if (msg)
        p->set("msg", *msg);
    else
        p->setNull("msg");
    setAction(*p, "close_cb", std::move(closeCb));
    p->set("is_mail", isMail);
    p->set("is_adv", isAdv);
    p->set("is_guild", isGuildAttendance);
    return p;
}

ParamRef RewardPopupParams::rewardListHero(const Lines& lines, Done closeCb) {
    auto p = makeParam();
    p->set("rewardList", lines);
    setAction(*p, "closeCb", std::move(closeCb));
    return p;
}

ParamRef RewardPopupParams::raidSearchResult(const Lines& lines, bool isAdv, Done cb) {
    auto p = makeParam();
    p->set("rewardList", lines);
    p->set("isAdv", isAdv);
    p->set("cb", std::move(cb));
    return p;
}

ParamRef RewardPopupParams::equipReward(const engine::Ref<foundation::Bean>& equipmentView, Done closeCb) {
    auto p = makeParam();
    p->set("equipmentView", equipmentView);
    p->set("closeCb", std::move(closeCb));
    return p;
}

ParamRef RewardPopupParams::itemSelect(foundation::ResultItemTarget target, int boxId,
                                       std::function<void(int)> selectCb) {
    auto p = makeParam();
    p->set("rewardType", target);
    p->set("rewardId", boxId);
    setAction(*p, "selectCb", std::move(selectCb));
    return p;
}

/*
 * Sends the account-linking requests to the game server and turns each reply into local state and
 * one callback. An action stores its callback in a static slot and names the handler for the
 * reply; the handler updates stored data where needed, hides the overlay and then runs the slot.
 * Links, unlinks and account lookups are also announced through MMKey::platformLink. A small
 * second class redeems coupon codes in the same slot-and-reply manner.
 */
#include "features/platform/account/logic/PlatformManager.h"

#include "features/captain/data/PlayerCaptain.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/platform/account/data/PlatformDataSet.h"
#include "features/player/data/PlayerBeans.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/shop/logic/InAppLogic.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CSave.h"
#include "foundation/core/MM.h"
#include "foundation/core/Setting.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"

using foundation::ServerOverlay;

namespace platform {

using foundation::Comm;
using foundation::CommType;
using foundation::Response;

namespace {
// An action may be given an empty callback; calling an empty std::function would throw, so it is
// skipped.
template <class F, class... A>
void call(const F& cb, A&&... args) {
    if (cb) cb(std::forward<A>(args)...);
}
}  // namespace

void PlatformManager::platformPrecheck(Action cb) {
    _precheckCb = std::move(cb);
    ServerOverlay::send("auth/platform/precheck", &PlatformManager::afterPlatformPrecheck,
                        foundation::Setting::getParamForGameLogin());
}

// A key that is missing from the reply leaves the value of the previous precheck in place; nothing
// here clears the two fields first.
void PlatformManager::afterPlatformPrecheck(Response& res) {
    if (res.json.contains("is_exist")) PlatformDataSet::tempPlatformExist = res.json["is_exist"].asBool();
    if (res.json.contains("cs_id")) PlatformDataSet::tempCsId = res.json["cs_id"].asNullableText();
    ServerOverlay::hide();
    call(_precheckCb);
}

void PlatformManager::platformLinkPreCheck(LinkPreCheckCb cb, const std::string& platform, const std::string& uid) {
    _linkPreCheckCb = std::move(cb);
    ServerOverlay::send("auth/platform/link/precheck", &PlatformManager::afterPlatformLinkPreCheck,
                        {{"platform", platform}, {"platform_uid", uid}});
}

void PlatformManager::afterPlatformLinkPreCheck(Response& res) {
    // A reply without the key counts as not linked.
    bool linked = res.json.contains("platform_already_linked") && res.json["platform_already_linked"].asBool();
    ServerOverlay::hide();
    call(_linkPreCheckCb, linked);
}

void PlatformManager::platformLink(Action cb, const std::string& platform, const std::string& uid) {
    _linkCb = std::move(cb);
    ServerOverlay::send("auth/platform/link", &PlatformManager::afterPlatformLink,
                        foundation::Setting::getParamForGameLoginPlatform(platform, uid));
}

// The table is updated before the message and the callback go out, so whoever reacts to either
// already reads the new link state.
void PlatformManager::afterPlatformLink(Response& res) {
    PlatformDataSet::setPlatform(res.json);
    ServerOverlay::hide();
    features::MissionDataSet::SetCanClearViewList(res, true);
    foundation::MM::pub(foundation::MMKey::platformLink);
    call(_linkCb);
}

void PlatformManager::platformUnlink(Action cb, const std::string& platform, const std::string& uid) {
    _unlinkCb = std::move(cb);
    ServerOverlay::send("auth/platform/unlink", &PlatformManager::afterPlatformUnlink,
                        foundation::Setting::getParamForGameLoginPlatform(platform, uid));
}

// The reply's entry is stored just as after a link: the platform keeps its place in the table, and
// isLinked tells the two states apart.
void PlatformManager::afterPlatformUnlink(Response& res) {
    PlatformDataSet::setPlatform(res.json);
    ServerOverlay::hide();
    foundation::MM::pub(foundation::MMKey::platformLink);
    call(_unlinkCb);
}

// Takes no identity from the caller: it sends the one that PlatformSignIn left in PlatformDataSet,
// so a completed sign-in must come first. Missing parts go out as empty text.
void PlatformManager::changeLinkByPlatform(Action cb) {
    _changeCb = std::move(cb);
    ServerOverlay::send(
        "auth/platform/change", &PlatformManager::afterChangeLinkByPlatform,
        foundation::Setting::getParamForGameLoginPlatform(PlatformDataSet::loginPlatform.value_or(""),
                                                          PlatformDataSet::loginPlatformUid.value_or("")));
}

void PlatformManager::afterChangeLinkByPlatform(Response&) {
    // These local resets must come before the callback, because the account popup's callback leads
    // to quitting the application.
    foundation::CSave::SetInt("dialogue_auto", 0);
    features::PlayerDataSet::LocalSaveSyncData("");
    features::InAppLogic::deleteInduceCheck();
    ServerOverlay::hide();
    call(_changeCb);
}

void PlatformManager::platformLinkUserInfo(UserInfoCb cb, const std::string& platform, const std::string& uid) {
    _userInfoCb = std::move(cb);
    ServerOverlay::send("auth/platform/get_change_info", &PlatformManager::afterPlatformLinkUserInfo,
                        foundation::Setting::getParamForGameLoginPlatform(platform, uid));
}

// Hands over an empty reference when change_player or change_captain is not an object, and empty
// text when change_cs_id is missing or null. The account popup reads an empty player as an
// identity without an account.
void PlatformManager::afterPlatformLinkUserInfo(Response& res) {
    using foundation::Bean;
    engine::Ref<features::Player> player;
    engine::Ref<features::PlayerCaptain> captain;
    if (res.json["change_player"].isObject()) player = Bean::makeBean<features::Player>(res.json["change_player"]);
    if (res.json["change_captain"].isObject())
        captain = Bean::makeBean<features::PlayerCaptain>(res.json["change_captain"]);
    std::string csId = res.json["change_cs_id"].exists() && !res.json["change_cs_id"].isNull()
                           ? res.json["change_cs_id"].asText()
                           : std::string();
    ServerOverlay::hide();
    foundation::MM::pub(foundation::MMKey::platformLink);
    call(_userInfoCb, player, captain, csId);
}

// A reply that arrives after this still updates the stored data, but finds an empty slot and
// notifies no caller.
void PlatformManager::reset() {
    _precheckCb = _linkCb = _unlinkCb = _changeCb = nullptr;
    _linkPreCheckCb = nullptr;
    _userInfoCb = nullptr;
}

void AmbriskCouponLogic::Use(const std::string& code, std::function<void()> cb) {
    _useCb = std::move(cb);
    ServerOverlay::send("coupon/ambrisk/use", &AmbriskCouponLogic::AfterUse, {{"code", code}});
}

// The callback runs while the overlay is still up, the reverse of the handlers above.
// PlatformManager::reset does not touch this slot.
void AmbriskCouponLogic::AfterUse(Response&) {
    if (_useCb) _useCb();
    ServerOverlay::hide();
}

}  // namespace platform

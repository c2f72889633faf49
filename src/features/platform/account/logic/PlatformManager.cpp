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
#include "foundation/session/LoadingManager.h"

namespace platform {

using foundation::Comm;
using foundation::CommType;
using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Response;

namespace {
void send(const std::string& action, foundation::ResponseCallback after, const foundation::Params& params) {
    LoadingManager::startLoading(LoadingType::Server);
    Comm::request(CommType::main, action, std::move(after), params);
}
void overlayOff() { LoadingManager::endLoading(LoadingType::Server); }
template <class F, class... A>
void call(const F& cb, A&&... args) {
    if (cb) cb(std::forward<A>(args)...);
}
}  // namespace

void PlatformManager::platformPrecheck(Action cb) {
    _precheckCb = std::move(cb);
    send("auth/platform/precheck", &PlatformManager::afterPlatformPrecheck,
         foundation::Setting::getParamForGameLogin());
}

void PlatformManager::afterPlatformPrecheck(Response& res) {
    if (res.json.contains("is_exist")) PlatformDataSet::tempPlatformExist = res.json["is_exist"].asBool();
    if (res.json.contains("cs_id")) PlatformDataSet::tempCsId = res.json["cs_id"].asNullableText();
    overlayOff();
    call(_precheckCb);
}

void PlatformManager::platformLinkPreCheck(LinkPreCheckCb cb, const std::string& platform, const std::string& uid) {
    _linkPreCheckCb = std::move(cb);
    send("auth/platform/link/precheck", &PlatformManager::afterPlatformLinkPreCheck,
         {{"platform", platform}, {"platform_uid", uid}});
}

void PlatformManager::afterPlatformLinkPreCheck(Response& res) {
    bool linked = res.json.contains("platform_already_linked") && res.json["platform_already_linked"].asBool();
    overlayOff();
    call(_linkPreCheckCb, linked);
}

void PlatformManager::platformLink(Action cb, const std::string& platform, const std::string& uid) {
    _linkCb = std::move(cb);
    send("auth/platform/link", &PlatformManager::afterPlatformLink,
         foundation::Setting::getParamForGameLoginPlatform(platform, uid));
}

void PlatformManager::afterPlatformLink(Response& res) {
    PlatformDataSet::setPlatform(res.json);
    overlayOff();
    features::MissionDataSet::SetCanClearViewList(res, true);
    foundation::MM::pub(foundation::MMKey::platformLink);
    call(_linkCb);
}

void PlatformManager::platformUnlink(Action cb, const std::string& platform, const std::string& uid) {
    _unlinkCb = std::move(cb);
    send("auth/platform/unlink", &PlatformManager::afterPlatformUnlink,
         foundation::Setting::getParamForGameLoginPlatform(platform, uid));
}

void PlatformManager::afterPlatformUnlink(Response& res) {
    PlatformDataSet::setPlatform(res.json);
    overlayOff();
    foundation::MM::pub(foundation::MMKey::platformLink);
    call(_unlinkCb);
}

void PlatformManager::changeLinkByPlatform(Action cb) {
    _changeCb = std::move(cb);
    send("auth/platform/change", &PlatformManager::afterChangeLinkByPlatform,
         foundation::Setting::getParamForGameLoginPlatform(PlatformDataSet::loginPlatform.value_or(""),
                                                           PlatformDataSet::loginPlatformUid.value_or("")));
}

void PlatformManager::afterChangeLinkByPlatform(Response&) {
    foundation::CSave::SetInt("dialogue_auto", 0);
    features::PlayerDataSet::LocalSaveSyncData("");
    features::InAppLogic::deleteInduceCheck();
    overlayOff();
    call(_changeCb);
}

void PlatformManager::platformLinkUserInfo(UserInfoCb cb, const std::string& platform, const std::string& uid) {
    _userInfoCb = std::move(cb);
    send("auth/platform/get_change_info", &PlatformManager::afterPlatformLinkUserInfo,
         foundation::Setting::getParamForGameLoginPlatform(platform, uid));
}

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
    overlayOff();
    foundation::MM::pub(foundation::MMKey::platformLink);
    call(_userInfoCb, player, captain, csId);
}

void PlatformManager::reset() {
    _precheckCb = _linkCb = _unlinkCb = _changeCb = nullptr;
    _linkPreCheckCb = nullptr;
    _userInfoCb = nullptr;
}

void AmbriskCouponLogic::Use(const std::string& code, std::function<void()> cb) {
    _useCb = std::move(cb);
    send("coupon/ambrisk/use", &AmbriskCouponLogic::AfterUse, {{"code", code}});
}

void AmbriskCouponLogic::AfterUse(Response&) {
    if (_useCb) _useCb();
    overlayOff();
}

}  // namespace platform

/*
 * Wires the popup's buttons and links three communities to their reward request and page. Each
 * community button passes one id to both the reward check and PageAddress, so the reward asked for
 * and the page opened belong together. The dimmed background and the back button both close the
 * popup.
 */
#include "features/social/referral/screens/PopupCommunityFollow.h"

#include "features/events/daily/logic/VersionHotNewsLogic.h"
#include "features/platform/sdk/SdkInterface.h"
#include "features/platform/web/RewardPageManager.h"
#include "foundation/core/BuildConfig.h"

namespace features {

ParamRef PopupCommunityFollow::MakeParam() { return ::makeParam(); }

void PopupCommunityFollow::onCreate() {
    UIBase::onCreate();
    _taptapBtn->onClick.add(*this, [this] { onClickTaptapBtn(); });
    _tiktokBtn->onClick.add(*this, [this] { onClickTiktokBtn(); });
    _wechatBtn->onClick.add(*this, [this] { onClickWechatBtn(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _backBtn->onClick.add(*this, [this] { onBack(); });
}

// Each address is looked up under its own setting key, with a built-in address passed along as the
// second argument. The keys do not all follow the constants' names: kTiktok reads
// community_douyin_url, so that is the key a deployment has to set.
std::string PopupCommunityFollow::PageAddress(int communityId) {
    using foundation::BuildConfig;
    switch (communityId) {
        case kTaptap:
            return BuildConfig::get("community_taptap_url", "https://community.corvane.example/taptap?channel=ingame");
        case kTiktok:
            return BuildConfig::get("community_douyin_url", "https://community.corvane.example/douyin");
        case kWechat:
            return BuildConfig::get("community_wechat_url", "https://community.corvane.example/wechat");
        // An id other than 1, 2 or 3 gives an empty address; the three click handlers pass just
        // the constants.
        default:
            return {};
    }
}

// Each asks for the reward (nothing when it was granted) and opens the page without waiting for the answer: TapTap's
// in the store's browser, the other two in the machine's own.

void PopupCommunityFollow::onClickTaptapBtn() {
    VersionHotNewsLogic::CheckCommunityFollowReward(kTaptap);
    platform::SdkInterface::gotoBrowser(PageAddress(kTaptap));
}

void PopupCommunityFollow::onClickTiktokBtn() {
    VersionHotNewsLogic::CheckCommunityFollowReward(kTiktok);
    platform::OpenUrlManager::OpenPage(PageAddress(kTiktok), true);
}

void PopupCommunityFollow::onClickWechatBtn() {
    VersionHotNewsLogic::CheckCommunityFollowReward(kWechat);
    platform::OpenUrlManager::OpenPage(PageAddress(kWechat), true);
}

}  // namespace features

#pragma once
#include "engine/layout/View.h"
#include "engine/widgets/Button.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// The game's pages on three outside communities. A tap opens the page at once and, while that community's follow
/// reward has not been granted, asks the server for it.
class PopupCommunityFollow : public UIBase {
    COMPONENT(PopupCommunityFollow)
public:
    /// The communities, as the server knows them.
    static constexpr int kTaptap = 1, kTiktok = 2, kWechat = 3;

    VIEW(engine::Button, _taptapBtn);
    VIEW(engine::Button, _tiktokBtn);
    VIEW(engine::Button, _wechatBtn);
    VIEW(engine::Button, _dimBtn);
    VIEW(engine::Button, _backBtn);

    /// The popup takes no parameters.
    static ParamRef MakeParam();
    void onCreate() override;
    void onActivate(const ParamRef& param) override { UIBase::onActivate(param); }
    void onClickTaptapBtn();
    void onClickTiktokBtn();
    void onClickWechatBtn();

    /// Where each community's page is: a setting of the deployment.
    static std::string PageAddress(int communityId);
};

}  // namespace features

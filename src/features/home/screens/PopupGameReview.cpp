#include "features/home/screens/PopupGameReview.h"

#include "engine/widgets/Button.h"
#include "features/shop/logic/InAppLogic.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Setting.h"
#include "foundation/ui/UIManager.h"

using foundation::BuildType;
using foundation::Setting;

ParamRef PopupGameReview::MakeParam(bool useTapTapReview) {
    auto p = ::makeParam();
    p->set(PARAM_USE_TAPTAP_REVIEW, useTapTapReview);
    return p;
}

void PopupGameReview::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { UIBase::onBack(); });
    _reviewBtn->onClick.add(this, &PopupGameReview::OnClickReviewBtn);
}

void PopupGameReview::onActivate(const ParamRef& param) {
    _useTapTapReview = param ? param->getOr<bool>(PARAM_USE_TAPTAP_REVIEW, false) : false;
    // TODO(platform): the in-app review manager records the showing; until it exists the flag is written here.
    foundation::CSave::SetBool("in_app_already_view", true);
    foundation::CSave::save();
}

void PopupGameReview::OnClickReviewBtn() {
    if (_useTapTapReview) {
        OnClickTapTapReviewBtn();
        return;
    }
    if (Setting::buildType != BuildType::ambrisk) return;
    features::InAppLogic::Review();
    // TODO(platform): open the store review of the publisher's SDK.
    UIManager::hide(*this);
}

void PopupGameReview::OnClickTapTapReviewBtn() {
    if (Setting::buildType != BuildType::ambrisk) return;
    // TODO(platform): open the publisher's review page.
    UIManager::hide(*this);
}

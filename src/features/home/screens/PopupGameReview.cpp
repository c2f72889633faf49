/*
 * Runs the review prompt from its parameter to the tap. MakeParam packs the route flag, onActivate
 * unpacks it, and the review button's handler branches on it; a route that reaches its
 * AmbriskManager call hides the popup afterwards.
 */
#include "features/home/screens/PopupGameReview.h"

#include "engine/widgets/Button.h"
#include "features/platform/AmbriskManager.h"
#include "features/platform/web/RewardPageManager.h"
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
    // A null param, or one without the flag, selects the InAppLogic route. Assigning at each
    // showing keeps an earlier showing's choice from carrying over into this one.
    _useTapTapReview = param ? param->getOr<bool>(PARAM_USE_TAPTAP_REVIEW, false) : false;
    platform::InAppReviewManager::ShowReview();
}

void PopupGameReview::OnClickReviewBtn() {
    if (_useTapTapReview) {
        OnClickTapTapReviewBtn();
        return;
    }
    if (Setting::buildType != BuildType::ambrisk) return;
    features::InAppLogic::Review();
    platform::AmbriskManager::AppReview();
    UIManager::hide(*this);
}

void PopupGameReview::OnClickTapTapReviewBtn() {
    if (Setting::buildType != BuildType::ambrisk) return;
    platform::AmbriskManager::OpenTapTapReview();
    UIManager::hide(*this);
}

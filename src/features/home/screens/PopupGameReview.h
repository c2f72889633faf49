#pragma once
#include "engine/layout/View.h"
#include "engine/widgets/Button.h"
#include "foundation/ui/UIBase.h"

/// Asks the player to review the game in the store; opening it counts as having asked.
class PopupGameReview : public UIBase {
    COMPONENT(PopupGameReview)
public:
    static constexpr const char* PARAM_USE_TAPTAP_REVIEW = "use_taptap_review";
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _reviewBtn);

    static ParamRef MakeParam(bool useTapTapReview);
    void onActivate(const ParamRef& param) override;
    void onCreate() override;
    void OnClickReviewBtn();
    void OnClickTapTapReviewBtn();

    bool useTapTapReview() const { return _useTapTapReview; }

private:
    bool _useTapTapReview = false;
};

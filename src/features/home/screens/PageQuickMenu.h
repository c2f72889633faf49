#pragma once
#include <string>

#include "engine/layout/View.h"
#include "engine/widgets/Button.h"
#include "foundation/ui/UIBase.h"

/// The side menu that the stage display's menu button opens: the entries that have no place on the bottom menu
/// or the home screen (collections, missions, options, the account reset, stories, the community pages, help).
class PageQuickMenu : public UIBase {
    COMPONENT(PageQuickMenu)
public:
    VIEW(engine::Button, _collectionBtn);
    VIEW(engine::Button, _relationshipBtn);
    VIEW(engine::Button, _missionBtn);
    VIEW(engine::Button, _gachaBtn);
    VIEW(engine::Button, _resetBtn);
    VIEW(engine::Button, _storeBtn);
    VIEW(engine::Button, _storyBtn);
    VIEW(engine::Button, _soulConvertBtn);
    VIEW(engine::Button, _stampBtn);
    VIEW(engine::Button, _attendanceBtn);
    VIEW(engine::Button, _introBtn);
    VIEW(engine::Button, _noticeBtn);
    VIEW(engine::Button, _communityBtn);
    VIEW(engine::Button, _recommendBtn);
    VIEW(engine::Button, _helpBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _optionBtn);
    VIEW(engine::GameObject, _relationshipReddot);
    VIEW(engine::GameObject, _collectionReddot);
    VIEW(engine::GameObject, _recommendReddot);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;

    void OnClickCollectionBtn();
    void OnClickMissionBtn();
    void OnClickGachaBtn();
    void OnClickOptionBtn();
    void OnClickResetBtn();
    void OnClickStoreBtn() {}
    void OnClickStoryBtn();
    void OnClickStampBtn();
    void OnClickSoulConvertBtn();
    static void afterMissionPage();
    static void AfterOnClickSoulConvertBtn();
    static void AfterOnClickStampBtn();
    void OnClickAttendanceBtn();
    void OnClickIntroRewardBtn();
    void OnClickNoticeBtn();
    void OnClickCommunityBtn();
    void OnClickRecommendBtn();
    void OnClickHelpBtn();
    void OnClickRelationshipBtn();
    void OnClickBrenlowRewardBtn();

    void BuildCollectionReddot();
    void BuildRelationshipReddot();
    void BuildRecommendReddot();
    void BuildNoticeBtn();

    /// The community page for the build and the language; the three addresses are settings of the build.
    static std::string communityAddress();
    /// Opens an address from a server table or a setting in the browser: http and https only, anything else is
    /// logged and left unopened.
    static bool openWebAddress(const std::string& address);
};

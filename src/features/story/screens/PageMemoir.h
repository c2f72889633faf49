#pragma once
#include <functional>
#include <string>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/story/data/MemoirTables.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One tab of the memoir: the page's title and its number in Roman figures.
class SlotMemoirTab : public engine::Component {
    COMPONENT(SlotMemoirTab)
public:
    VIEW(engine::Button, thisBtn);
    VIEW(engine::Label, Text_Name);
    VIEW(engine::Label, Text_num_1);
    VIEW(engine::Label, Text_num_2);
    VIEW(engine::GameObject, Img_Select);
    VIEW(engine::GameObject, Obj_Reddot);

    static constexpr const char* RomanNums[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
    static std::string GetRomanNum(int id);

    void onCreate(std::function<void(int)> onClick);
    void Setup(const MemoirDimModel& dim);
    void SetSelected(bool selected);
    int DimId() const { return _dimId; }

private:
    int _dimId = 0;
    std::function<void(int)> _onClick;
};

/// The memoir book: a tab a page with its text and photo, the owner's captain and card, and a share card with the
/// summary and seven statistics that claims the share reward and hands a picture of itself to the share call.
class PageMemoir : public UIBase {
    COMPONENT(PageMemoir)
public:
    static constexpr int SHARE_SORT = 3;

    VIEW_LIST(SlotMemoirTab, tSlotMemoirTab);
    VIEW(engine::Label, Text_Title);
    VIEW(engine::Label, Text_TabNum);
    VIEW(engine::Label, Text_Content);
    VIEW(engine::Label, Text_eggContent);
    VIEW(UITypeSetting, Photos_UITypeSetting);
    VIEW(engine::Button, Btn_memoirs);
    VIEW(engine::Button, Btn_tips);
    VIEW(engine::GameObject, bg_tips);
    VIEW(engine::Label, Text_share);
    VIEW(engine::Button, Btn_Back);
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::Label, Text_LevelValue);
    VIEW(engine::Label, player_Name);
    VIEW(engine::Label, tag_Name);
    VIEW(engine::Label, guild_Name);
    VIEW(engine::GameObject, content2);
    VIEW_LIST(engine::Label, Text_Datas);
    VIEW(engine::Label, Text_random);
    VIEW(engine::Button, Btn_close2);
    VIEW(engine::Button, Btn_share);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;

    void RefreshView();
    void SelectDim(int id);
    void OnClickShareBtn();
    void OnClickTipsBtn();
    void OnClickMemoirsBtn();
    void OnClickClose2Btn();
    void OnClickTab(int id);
    static std::string FormatPercentile(float p);
    bool IsShareClaimed() const;
    int GetTabIndex(int id) const;
    std::string GetSummaryValue(const std::string& key, const std::string& fallback) const;
    void AfterScreenToShare(const std::string& code) {}
    static bool TrySaveScreenshot(const std::string& path);

private:
    void RefreshCaptainAndLevel();
    void RefreshSharePanel();
    void RefreshTipsState();
    engine::Routine shareRoutine();
    engine::Ref<MemoirPageModel> _pageModel;
};

}  // namespace features

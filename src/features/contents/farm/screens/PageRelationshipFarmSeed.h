#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/captain/screens/colorful/PopupColorfulIllustration.h"
#include "features/contents/farm/data/FarmTables.h"
#include "foundation/ui/LoopScrollSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// One seed card of the atlas: the ripe picture in its quality frame, the atlas progress of its line, the cash the
/// next page pays and whether it can be claimed, and the line's bonus. A tap claims the page or tells about the crop.
class FarmCropItem : public engine::Component {
    COMPONENT(FarmCropItem)
public:
    VIEW(engine::Button, thisBtn);
    VIEW(engine::Image, ticon_crop);
    VIEW(engine::Image, tbg_quality);
    VIEW(engine::GameObject, tlock);
    VIEW(engine::GameObject, collect);
    VIEW(engine::Label, tText_reward);
    VIEW(engine::Label, expValue);
    VIEW(engine::Label, Text_name);
    VIEW_OPTIONAL(engine::Label, Text_value);
    VIEW(engine::GameObject, treward);
    VIEW(engine::GameObject, tObj_Reddot);
    VIEW(engine::Slider, tSlider_Exp);

    void onCreate();
    void Build(const Ref<FarmSeedModel>& seedModel, int displayIconStage);
    void OnClickItem();
    /// The bonus text of a seed's atlas line: its kind and value, or the text of no bonus.
    static std::string BonusText(const FarmSeedModel& seed);
    const Ref<FarmSeedModel>& seedModel() const { return _seedModel; }

private:
    Ref<FarmSeedModel> _seedModel;
    int _displayIconStage = 1;
    bool _created = false;
};

/// One row of the atlas: the seeds of one quality under its title, as many as the row has cards.
class FarmQualityCrops : public CustomSlotInterface {
    COMPONENT(FarmQualityCrops)
public:
    VIEW(engine::Label, ttext_qualityTitle);
    VIEW_LIST(FarmCropItem, tFarmCropItem);

    static UIParam MakeParam(int quality, const std::vector<Ref<FarmSeedModel>>& seedModelList);
    void OnActivate(const UIParam& param) override;
    void Build();
    /// "CROP_QUALITY_n", or the generic quality title with the number when the texts have none.
    static std::string QualityTitle(int quality);
    int quality() const { return _quality; }
    int shownCards() const;

private:
    int _quality = 0;
    std::vector<Ref<FarmSeedModel>> _seedModelList;
};

/// The atlas's filter panel: every line, the lines with a page to claim, or those not complete.
class FarmSeedFilterOption : public ColorfulFilterOption {
    COMPONENT(FarmSeedFilterOption)
public:
    void OnClickConfirm() { Confirm(); }
};

/// The seed atlas: the crops by quality, with tabs for one quality, a filter, the share of complete lines and the
/// attack bonus the atlas gives; red dots mark the qualities with a page to claim.
class PageRelationshipFarmSeed : public UIBase, public LoopScrollSource<FarmQualityCrops> {
    COMPONENT(PageRelationshipFarmSeed)
public:
    using FilterType = ColorfulFilterOption::FilterType;
    VIEW_LIST(engine::Button, tBtn_qualitys);
    VIEW_LIST(engine::GameObject, tBtn_selects);
    VIEW_LIST(engine::GameObject, Obj_Reddots);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, Btn_Sort);
    VIEW(FarmSeedFilterOption, FarmSeed_FilterOption);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(FarmQualityCrops, tFarmQualityCrops);
    VIEW_OPTIONAL(engine::Gauge, Line_Slider);
    VIEW_OPTIONAL(engine::Label, ratio);
    VIEW_OPTIONAL(engine::Label, Text_Degree);

    /// One quality's crops as the filter keeps them, in their order.
    static std::vector<Ref<FarmSeedModel>> FilterSeedListForAtlas(const std::vector<Ref<FarmSeedModel>>& crops,
                                                                  FilterType filter);
    /// Whether a quality has a crop whose line has an atlas page to claim.
    static bool QualitySeedListHasAtlasRewardRed(int quality);
    /// The rows the list shows for a tab (0: every quality) and a filter: (quality, crops).
    static std::vector<std::pair<int, std::vector<Ref<FarmSeedModel>>>> RowsFor(int tab, FilterType filter);
    /// Crops whose line is complete, and all crops (at least 1).
    static std::pair<int, int> TotalProgress();

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onBack() override;
    void OnClickQuality(int index);
    void OnClickSort();
    void OnFarmSeedFilterConfirmed(FilterType filter);
    void OnFarmSeedAtlasDataRefresh();
    void RefreshQualityTabReddots();
    int selectedTab() const { return _selectedTab; }
    FilterType filter() const { return _filter; }
    size_t rowCount() const { return _rows.size(); }

    void fillSlot(engine::GameObject& slot, int index) override;

private:
    void RefreshTabMarkers();
    void RefreshTotalProgress();
    void RefreshTotalDegree();
    void BuildScroll();
    int _selectedTab = 0;
    FilterType _filter = FilterType::All;
    std::vector<UIParam> _rows;
};

/// One entry of the farm ranking's frame: its widgets are laid out, and it has no behaviour of its own yet.
class FarmSlotEventRanking : public engine::Component {
    COMPONENT(FarmSlotEventRanking)
public:
    VIEW_OPTIONAL(engine::GameObject, tRankContentS);
    VIEW_OPTIONAL(engine::SkeletonGraphic, tCaptainFigure);
    VIEW_OPTIONAL(engine::SkeletonGraphic, tCaptainFigure2);
    VIEW_OPTIONAL(engine::SkeletonGraphic, tCaptainFigure3);
    VIEW_OPTIONAL(engine::Label, tText_LevelValue);
    VIEW_OPTIONAL(engine::Label, tText_LevelValue2);
    VIEW_OPTIONAL(engine::Label, tText_LevelValue3);
    VIEW_OPTIONAL(engine::GameObject, tThisList);
    VIEW_OPTIONAL(engine::GameObject, tObj_Joining);
    VIEW_OPTIONAL(engine::GameObject, tObj_Joining2);
    VIEW_OPTIONAL(engine::GameObject, tObj_Joining3);
    VIEW_OPTIONAL(engine::GameObject, tCover);
    VIEW_OPTIONAL(engine::GameObject, tEmpty);
    VIEW_OPTIONAL(engine::Label, tRankingText);
    VIEW_OPTIONAL(engine::Label, tText_UserTitle);
    VIEW_OPTIONAL(engine::Label, tText_UserName);
    VIEW_OPTIONAL(engine::Label, tText_Max);
    VIEW_OPTIONAL(engine::Label, tText_EnumCount);
    VIEW_OPTIONAL(engine::Button, tThisBtn);
};

/// The frame of a farm ranking page with a monthly and a daily tab. No screen opens it yet; it only closes.
class PageFarmRanking : public UIBase {
    COMPONENT(PageFarmRanking)
public:
    enum class EventRankingState { Month = 0, Daily = 1 };
    VIEW_OPTIONAL(engine::Toggle, tMonthToggle);
    VIEW_OPTIONAL(engine::Toggle, tDailyToggle);
    VIEW_OPTIONAL(engine::Label, tText_CurrentQuantity);
    VIEW_OPTIONAL(engine::GameObject, tObj_CoatBox);
    VIEW(engine::Button, tBtn_Close);
    void onCreate() override;
};

}  // namespace features

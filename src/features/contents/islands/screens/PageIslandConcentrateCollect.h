#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/RectTransform.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/contents/islands/concentrate/ConcentrateHeroData.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "features/social/collections/screens/RelationshipScreens.h"
#include "foundation/core/MM.h"
#include "foundation/ui/LoopScrollSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// One hero's collection card: how far its mark is collected, what the card gives, its two progress bars and the
/// claim. A list slot that is also the hero list its hero card walks.
class SlotIslandConcentrateCollect : public CustomSlotInterface, public PageHeroInfo::IUIHeroInfo {
    COMPONENT(SlotIslandConcentrateCollect)
public:
    using ClickCallback = std::function<void(int heroId)>;
    static ParamRef MakeParam(int heroId, ClickCallback clickCb, PageHeroInfo::IUIHeroInfo* uiHeroInfo);

    VIEW_OPTIONAL(engine::Label, Text_Type);
    VIEW_OPTIONAL(engine::Label, Text_Level);
    VIEW_OPTIONAL(engine::Label, Text_AtkBonus);
    VIEW_OPTIONAL(engine::Label, Text_NextAtk);
    VIEW_OPTIONAL(engine::Label, Text_IslandAtk);
    VIEW_OPTIONAL(engine::Label, Text_IslandHp);
    VIEW_OPTIONAL(engine::Button, Btn_Collect);
    VIEW_OPTIONAL(engine::Label, Text_Reward);
    VIEW_OPTIONAL(engine::GameObject, _redDot);
    VIEW_OPTIONAL(engine::GameObject, _maxObj);
    VIEW_OPTIONAL(engine::GameObject, _fxObject);
    VIEW_LIST(SlotRelationshipCard, _slotList);
    VIEW_OPTIONAL(engine::Gauge, _slider1);
    VIEW_OPTIONAL(engine::RectTransform, _sliderBg1);
    VIEW_OPTIONAL(engine::Gauge, _slider2);
    VIEW_OPTIONAL(engine::RectTransform, _sliderBg2);
    VIEW_VALUE(float, _sliderUnitLength, 9);
    VIEW_VALUE(int, _maxFirstSliderUnits, 21);

    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Build();
    void Refresh() override { Build(); }
    void BuildProgressSlider(const IslandsConcentrateCollectCard& card);
    void PlayCollectEffect();
    int heroId() const { return _heroId; }
    const std::vector<Ref<HeroModel>>& CurrentHeroModelList() const override { return _heroRows; }

private:
    void SetBar(engine::Gauge* bar, engine::RectTransform* bg, bool shown, int units, int value);
    int _heroId = 0;
    ClickCallback _clickCb;
    PageHeroInfo::IUIHeroInfo* _uiHeroInfo = nullptr;
    std::vector<Ref<HeroModel>> _heroRows;
};

/// Every hero's collection card, narrowed to one element by tabs and to a claim state by the filter popup, with the
/// bonuses the whole collection gives.
class PageIslandConcentrateCollect : public UIBase, public LoopScrollSource<SlotIslandConcentrateCollect> {
    COMPONENT(PageIslandConcentrateCollect)
public:
    enum class FilterType { All = 0, CanCollect = 1, NotReach = 2 };
    static constexpr int DefaultFilterIndex = 0, MinFilterIndex = 0;

    VIEW_OPTIONAL(engine::Button, _backBtn);
    VIEW_OPTIONAL(engine::Button, _islandsMainBtn);
    VIEW_OPTIONAL(engine::Button, _ruleBtn);
    VIEW_OPTIONAL(engine::Label, _titleText);
    VIEW_OPTIONAL(engine::Label, _progressText);
    VIEW_OPTIONAL(engine::Label, _atkText);
    VIEW_OPTIONAL(engine::Label, Text_IslandAtk);
    VIEW_OPTIONAL(engine::Label, Text_IslandHp);
    VIEW_OPTIONAL(engine::Button, _filterBtn);
    VIEW_OPTIONAL(engine::Label, _filterText);
    VIEW_LIST(engine::Toggle, _typeToggles);
    VIEW_LIST(engine::GameObject, _typeRedDots);
    VIEW_OPTIONAL(engine::GameObject, _stateFilterRedDot);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotIslandConcentrateCollect, _tempSlot);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;

    void Build(bool refresh);
    void BuildInfo();
    void BuildScroll(bool refresh);
    void OnFilterToggleChanged(int index, bool on);
    void OnRequestCollect(int heroId);
    void OnClickIslandsMainBtn();
    /// The element tab of a hero: Fire 0, Wind 1, Earth 2, Water 3, else -1.
    static int ElementTabOf(int heroId);
    static std::string FilterName(FilterType type);

    int filterIndex() const { return _filterIndex; }
    FilterType filterType() const { return _filterType; }
    const std::vector<int>& shownHeroIds() const { return _rows; }

    void fillSlot(engine::GameObject& slot, int index) override;

private:
    void OnCollectChanged(const foundation::MM::Args&) {
        if (_isActive) Build(true);
    }
    void OnFilterChanged(const foundation::MM::Args& args);

    int _filterIndex = DefaultFilterIndex;
    FilterType _filterType = FilterType::All;
    bool _claiming = false, _suppressFilterToggle = false, _isActive = false;
    std::vector<int> _rows;
};

/// The claim state the collection page lists: all cards, those with something to claim, or those not reached yet.
class PopupIslandConcentrateCollectFilter : public UIBase {
    COMPONENT(PopupIslandConcentrateCollectFilter)
public:
    using FilterType = PageIslandConcentrateCollect::FilterType;
    static ParamRef MakeParam(FilterType filterType);

    VIEW_MAP(int, engine::Toggle, _toggleDic);
    VIEW_MAP(int, engine::GameObject, _redDotDic);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    VIEW_OPTIONAL(engine::Button, _confirmBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onDestroy() override;
    void OnClickConfirmBtn();
    FilterType filterType() const { return _filterType; }

private:
    /// A frame after the popup opens, the toggles show the page's filter, whatever was last tapped here and not
    /// confirmed.
    engine::Routine ShowChosenFilter();
    FilterType _filterType = FilterType::All;
    engine::RoutineHandle _showChosenRoutine;
};

}  // namespace features

#pragma once
#include <any>
#include <functional>
#include <memory>
#include <vector>
#include "engine/animation/Tween.h"

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Kit.h"
#include "engine/widgets/Pager.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/screens/SlotEventBanner.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "features/rewards/data/GachaDataSet.h"
#include "features/rewards/logic/GachaLogic.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/BGScroll.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

using GachaHeroes = GachaLogic::Heroes;

/// One banner of the recruitment carousel: its picture and up to six of its pick-up heroes.
class SlotGachaList : public CustomSlotInterface, public PageHeroInfo::IUIHeroInfo {
    COMPONENT(SlotGachaList)
public:
    VIEW(engine::Image, _bannerImage);
    /// The whole banner: a tap on it selects it in its carousel.
    VIEW_OPTIONAL(engine::Button, _cellBtn);
    VIEW(engine::Label, _bannerTitle);
    VIEW(engine::GameObject, _thumbRow);
    VIEW_LIST(engine::GameObject, _thumbObjList);
    /// Beside each thumbnail object, in the same places: its button, its picture and its element icon.
    std::vector<engine::Handle<engine::Button>> _thumbBtnList;
    std::vector<engine::Handle<engine::Image>> _thumbImageList, _attributeImageList;

    static ParamRef MakeParam(int gachaId, std::function<void()> clickCb);
    void OnActivate(const UIParam& param) override;
    void OnClickInfoBtn(int heroId);
    const std::vector<Ref<HeroModel>>& CurrentHeroModelList() const override { return _currentHeroModelList; }
    int gachaId() const { return _gachaId; }

private:
    int _gachaId = 0;
    Ref<GachaModel> _gachaModel;
    std::vector<Ref<HeroModel>> _currentHeroModelList;
};

/// The banner carousel of the recruitment page: one banner a page, snapping to the nearest page when a drag ends.
/// Whatever moves it (a drag, an arrow, a page chosen by the page) selects that banner, and the selection is
/// published so that the page's texts, price and gauge follow the banner shown.
class GachaScroll : public engine::Component {
    COMPONENT(GachaScroll)
public:
    static constexpr float SelectDuration = 0.35f;
    VIEW(engine::Pager, _pager);
    VIEW(SlotGachaList, _gachaSlot);

    SlotGachaList& CellPrefab() { return *_gachaSlot; }
    /// Wires a tap on a cell and the pages to the selection; once is enough.
    void Initialize();
    /// One page per entry, in order; the selection goes back to the first page without being published.
    void updateData(const std::vector<GachaSlotData>& items);
    /// The page at `index` becomes the selection: nothing when it already is; else the pages are filled again and
    /// `GachaSelect` is published with the index.
    void updateSelection(int index);
    /// Selects the page and scrolls to it.
    void selectSlot(int index);
    /// Shows the page without publishing anything: the page already follows it.
    void showSlot(int index);
    int selectedIndex() const { return _context.SelectedIndex; }
    /// What the cells share: the selected index, and what a tap on a cell does with its index.
    FancyContext _context;
    int count() const { return static_cast<int>(_items.size()); }
    const SlotGachaList* cell(int index) const;

private:
    void refreshCells();
    std::unique_ptr<SlotPool<SlotGachaList>> _pool;
    std::vector<SlotGachaList*> _cells;
    std::vector<GachaSlotData> _items;
    bool _initialized = false;
};

/// The recruitment page: the banners as a carousel, the player's cash and tickets, the current banner's texts, time
/// window and mileage gauge, and the single, 11-hero and 110-hero pulls, the free pull after an advertisement, the
/// mileage claim, the odds and the switch that skips the reveal.
class PageGacha : public UIBase {
    COMPONENT(PageGacha)
public:
    VIEW(UIObjEnum, _cashEnum);
    VIEW(UIObjEnum, _ticketEnum);
    VIEW(GachaScroll, _gachaScroll);
    /// The small carousel: each page's event banner with its end date, following the large one.
    VIEW(engine::Pager, _bannerPager);
    VIEW(SlotEventBanner, _bannerSlot);
    VIEW(engine::Button, _leftBtn);
    VIEW(engine::Button, _rightBtn);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Label, _periodText);
    VIEW(engine::GameObject, _remainTimeObj);
    VIEW(engine::Label, _remainCaption);
    VIEW(engine::Label, _remainTimeText);
    VIEW(engine::Button, _rateBtn);
    VIEW(engine::Button, _advBtn);
    VIEW(engine::CostButton, _oneBtn);
    VIEW(engine::CostButton, _multiBtn);
    VIEW(engine::Button, _changeBtn);
    VIEW(engine::Gauge, _mileageGauge);
    VIEW(engine::Label, _mileageText);
    VIEW(UITypeSetting, _mileageLook);
    VIEW(engine::Button, _mileageBtn);
    VIEW(engine::Toggle, _skipToggle);
    VIEW(engine::GameObject, _skipObj);
    VIEW_OPTIONAL(engine::Button, _closeBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void onBack() override;

    void BuildScroll();
    void BuildResource();
    void BuildInfo();
    /// The gauge shows the shown banner's points; points gained on the same banner fill it up, and it is built
    /// again once the fill ends.
    void BuildMileage();
    bool mileageFilling() const;
    void BuildMoveBtns();
    void BuildAdvBtn();
    void BuildSkipToggle();
    void BuildBannerTexts();
    /// The carousel moved to a page: the banner shown, its texts, arrows and gauge all follow it together.
    void OnChangeBannerScroll(int page);
    void SetCurrentIdx(int idx);
    int getCurrentGachaId() const;
    int currentIdx() const { return _currentIdx; }
    int totalCount() const { return _totalCount; }

    void OnClickOneGachaBtn();
    void OnClickMultiGachaBtn();
    void OnClickChangeBtn();
    void OnClickAdvBtn();
    void OnClickMileageBtn();
    void OnClickRateBtn();
    void ShowRecruitConfirmPopupThen(const std::string& message, std::function<void()> then);
    void AfterGachaConfirm(int gachaId, int count, GachaDataSet::GachaCostType costType);
    void AfterGacha(const GachaHeroes& heroes);
    void AfterGachaDirectionFinish();
    void ShowGachaResult(bool skip);
    void OnHundredMoreBatch(const GachaHeroes& heroes);
    void AfterUseMileage(const foundation::ResultItemRef& line);
    void ClearGachaResultList() { _gachaResultList->clear(); }
    bool IsHundredGachaMode() const { return _isHundredGacha; }
    bool isDirecting() const { return _isDirecting; }

    /// What a pull costs with what the player holds: tickets when there are enough, else cash.
    struct Price {
        GachaDataSet::GachaCostType type;
        int amount;
        bool affordable;
    };
    static Price OnePrice();
    static Price MultiPrice(bool hundred);
    static std::string PriceText(const Price& price);

    void OnGachaSelect(const std::vector<std::any>& args);
    void OnSkipToggleChange();
    /// Stores the skip switch as the player set it.
    void OnChangeSkipToggle(bool isOn);
    /// Whether the reply in hand came after the player stopped waiting for it: then no reveal or result page.
    static bool SkipLateResultPresentation();

private:
    void tickRemain();
    void refreshNumbers();
    void BuildBannerPages();
    std::unique_ptr<SlotPool<SlotEventBanner>> _bannerPool;
    std::vector<SlotEventBanner*> _bannerCells;
    /// The event of each carousel page, by page index: a pick-up event, or the standing banner's own.
    std::vector<Ref<GameEvent>> _eventPageDic;
    /// Counts down the shown pick-up event.
    foundation::RemainTimer _gachaTimer;
    int _currentIdx = 0;
    int _totalCount = 0;
    /// Shared with the result page until it opens, so batches that arrive before it is shown are not lost.
    std::shared_ptr<GachaHeroes> _gachaResultList = std::make_shared<GachaHeroes>();
    bool _isDirecting = false;
    bool _isAdv = false;
    bool _isHundredGacha = false;
    bool _lastGachaIsHundred = false;
    /// The banner the gauge shows and its running fill.
    int _mileageShownId = 0;
    std::weak_ptr<engine::Tween> _mileageFill;
};

}  // namespace features

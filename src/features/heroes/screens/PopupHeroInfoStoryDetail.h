#pragma once
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/ScrollView.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UITypeSetting.h"

class UIFullIllustManager;

namespace features {

/// One look of the hero in the story popup's row of skins: its thumbnail and grade, whether the hero wears it or
/// lacks it; a tap previews it.
class SlotHeroSkin : public CustomSlotInterface {
    COMPONENT(SlotHeroSkin)
public:
    using ClickCb = std::function<void(int index, const Ref<HeroSkinModel>& skin)>;
    VIEW(engine::Image, _thumbImage);
    VIEW(engine::GameObject, _selectObj);
    VIEW(engine::GameObject, _mountObj);
    VIEW(engine::GameObject, _ownObj);
    VIEW(UITypeSetting, _gradeType);
    VIEW(UIButtonUtil, _thisBtn);

    static ParamRef MakeParam(const Ref<HeroSkinModel>& heroSkinModel, bool isMount, bool isHave, ClickCb clickCb);
    void OnCreate() override;
    using CustomSlotInterface::OnActivate;
    void OnActivate(const UIParam& param) override;
    void BuildIsSelect(bool isSelect) override;
    const Ref<HeroSkinModel>& skin() const { return _heroSkinModel; }

private:
    Ref<HeroSkinModel> _heroSkinModel;
    ClickCb _clickCb;
};

/// One hero in full: the large illustration and the figure in a chosen look, name, job, element and voice, the
/// look's story, name, grade and owned bonus, and the hero's looks in a row. The arrows page round the heroes of the
/// screen that opened it; in the owned heroes' view an owned look can be worn.
class PopupHeroInfoStoryDetail : public UIBase {
    COMPONENT(PopupHeroInfoStoryDetail)
public:
    VIEW(engine::Label, _jobText);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _CVText);
    VIEW(UITypeSetting, _attributeTypeSetting);
    VIEW(engine::Button, _prevBtn);
    VIEW(engine::Button, _nextBtn);
    VIEW(engine::GameObject, _illustParent);
    VIEW(engine::GameObject, _loadingObj);
    VIEW(engine::ScrollView, _storyScroll);
    VIEW(engine::Label, _storyText);
    VIEW(engine::Button, _uiOffBtn);
    VIEW(engine::Button, _uiOnBtn);
    VIEW(UITypeSetting, _uiTypeSetting);
    VIEW(engine::Button, _backBtn);
    VIEW(engine::Label, _skinNameText);
    VIEW(engine::RecyclingList, _skinScroll);
    VIEW(SlotHeroSkin, _skinTempSlot);
    VIEW(engine::Button, _skinEquipBtn);
    VIEW(engine::Label, _skinGradeText);
    VIEW(engine::Label, _statText);
    VIEW(engine::SkeletonGraphic, _mainSD);

    static ParamRef MakeParam(const PageHeroInfo::IUIHeroInfo* iUIHeroInfo, int heroId, bool isCollection);
    PopupHeroInfoStoryDetail();
    ~PopupHeroInfoStoryDetail() override;
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;

    // What the popup shows now; for tests and tools.
    const Ref<HeroModel>& heroModel() const { return _heroModel; }
    const Ref<HeroSkinModel>& currentSkin() const { return _currentSkinModel; }
    const std::vector<Ref<HeroSkinModel>>& listedSkins() const { return _skins; }
    int selectedSkinIndex() const;

private:
    void Build();
    void UpdateHero();
    void BuildInfo();
    void BuildCurrentSkin();
    void BuildSkinList();
    void BuildMainSD();
    void OnClickPrev();
    void OnClickNext();
    void OnClickUiOff();
    void OnClickUiOn();
    void OnClickSkinSlot(int index, const Ref<HeroSkinModel>& skin);
    void OnClickSkinEquip();
    /// The figure's step-in to its resting place `start`; it touches nothing of the popup, which may be gone.
    static engine::Routine playMainSDTween(engine::Handle<engine::GameObject> figure, engine::Vec3 start);

    /// The skin row's slots: pooled copies of the template, three made ahead.
    class SkinScrollInterface : public engine::SlotSource {
    public:
        SkinScrollInterface(PopupHeroInfoStoryDetail& popup, engine::GameObject& content, SlotHeroSkin& templateSlot);
        engine::GameObject* takeSlot(engine::RecyclingList& list) override;
        void returnSlot(engine::GameObject& slot) override;
        void fillSlot(engine::GameObject& slot, int index) override;
        void selectSlot(engine::GameObject& slot, bool selected) override;

    private:
        PopupHeroInfoStoryDetail& _popup;
        SlotPool<SlotHeroSkin> _pool;
    };

    std::list<Ref<HeroModel>> _heroList;
    std::list<Ref<HeroModel>>::iterator _currentHero;
    Ref<Hero> _hero;
    Ref<HeroModel> _heroModel;
    Ref<HeroSkinModel> _currentSkinModel;
    bool _isCollection = false;
    /// The last showing had no hero and hid the arrows and the eye.
    bool _shownEmpty = false;
    std::unique_ptr<UIFullIllustManager> _illustManager;
    std::unique_ptr<SkinScrollInterface> _skinScrollInterface;
    std::vector<Ref<HeroSkinModel>> _skins;
    std::vector<bool> _skinMounted, _skinOwned;
    engine::RoutineHandle _mainSDTween;
    engine::Vec3 _mainSDRest;
};

}  // namespace features

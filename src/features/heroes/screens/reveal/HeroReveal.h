#pragma once
#include <vector>

#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "features/heroes/data/Hero.h"
#include "foundation/core/MM.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

class PageHeroInfo;

/// A hero's hidden ability as revealed so far: its name and icon, the reveal gauge, the part still locked by grade
/// and awakening, and what the ability gives now (and, after a success, what it gives next).
class SlotReveal : public engine::Component {
    COMPONENT(SlotReveal)
public:
    VIEW(UITypeSetting, _uiTypeSetting);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Image, _icon);
    VIEW(engine::Label, _limitValue);
    VIEW(engine::Label, _valueText);
    VIEW(engine::Gauge, _slider);
    VIEW(engine::Gauge, _limitSlider);
    VIEW(engine::Label, _potentialText);
    VIEW(engine::Label, _revealText);
    VIEW_OPTIONAL(engine::Label, _afterPotentialText);
    VIEW_OPTIONAL(engine::Label, _afterRevealText);

    /// The owned hero's reveal; the page look shows the plain gauge.
    void Build(int heroId, bool pageLook);
    /// After a success: the texts before (at the old level) and after (at the new one).
    void BuildChange(int heroId, int levelBefore);
    /// A hero of the collection, owned or not: everything or nothing revealed.
    void BuildCollection(int heroId, bool awakened);
    int heroId() const { return _heroId; }

private:
    bool BuildGauges(int heroId);
    void BuildName(int heroId);
    int _heroId = 0;
};

/// The icon of a hero's reveal effect; a tap shows the reveal toast (in the collection, owned or not).
class ObjReveal : public engine::Component {
    COMPONENT(ObjReveal)
public:
    VIEW(engine::Image, _img);
    VIEW(engine::Button, _thisBtn);

    void onCreate();
    void onActivate(int heroId, bool isCollection);
    /// The collection's awaken toggle changed.
    void ChangeCollectionAwaken(bool isAwaken) { _isAwaken = isAwaken; }

private:
    int _heroId = 0;
    bool _isCollection = false;
    bool _isAwaken = false;
};

/// The reveal tab of the hero page: the power stars the player has, the hero's stars and the share they open, the
/// chance of the next attempt, and the two ways to reveal.
class PanelHeroinfoReveal : public engine::Component {
    COMPONENT(PanelHeroinfoReveal)
public:
    VIEW(UIObjEnum, _objEnum);
    VIEW(UIObjEnum, _objEnum2);
    VIEW_LIST(engine::GameObject, _starList);
    VIEW(engine::Label, _maxPercentText);
    VIEW(SlotReveal, _objReveal);
    VIEW(engine::Label, _probabilityText);
    VIEW(UIButtonUtil, _revealBtn);
    VIEW(UIButtonUtil, _revealBtn2);
    VIEW(engine::GameObject, _uiEffect);

    void OnCreate(PageHeroInfo& page);
    void OnActivate();
    void OnDeactivate();
    /// Called by the result popup after each success of its automatic reveal.
    void AfterAutoReveal();
    void BuildPowerStar();
    void BuildButton();
    Ref<Hero> hero() const;

private:
    void Build();
    void BuildInfo();
    void onClickRevealBtn();
    void onClickRevealBtn2();
    void AfterClickRevealBtn();
    /// Reloads the hero and refreshes what changed; true when its reveal level rose.
    bool Refresh(int& before);

    PageHeroInfo* _pageHeroInfo = nullptr;
};

/// The outcome of one reveal attempt: success or failure, the level before and after, the stars left; its auto
/// button goes on trying, half a second apart, until a success, the last star, level 100 or the player stops.
class PopupRevealResult : public UIBase {
    COMPONENT(PopupRevealResult)
public:
    VIEW(engine::Button, _dimBtn);
    VIEW(engine::Button, _autoBtn);
    VIEW(engine::Button, _autoOffBtn);
    VIEW(UITypeSetting, _autoBtnUiTypeSetting);
    VIEW(UIObjEnum, _uiObjEnum);
    VIEW(UITypeSetting, _uiTypeSetting);
    VIEW(engine::Label, _beforeLevelText);
    VIEW(engine::Label, _afterLevelText);
    VIEW(SlotReveal, _objReveal);
    VIEW(engine::GameObject, _sucessFx);
    VIEW(engine::GameObject, _failFx);

    static ParamRef MakeParam(int heroId, bool isSuccess, int beforeLevel, PanelHeroinfoReveal* panel);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;
    bool isAutoUpgrade() const { return _isAutoUpgrade; }
    static int power_star();

private:
    void ShowResult(bool success, int before);
    void OnClickAutoBtn();
    void StartAuto();
    void StopAuto();
    void AfterAuto();
    engine::Routine WaitAndGoOn();

    int _heroId = 0;
    Ref<Hero> _hero;
    PanelHeroinfoReveal* _panelHeroinfoReveal = nullptr;
    bool _isAutoUpgrade = false;
};

/// The reveal of a hero of the hero page or of the collection, over a dim that closes it.
class PopupToastInfoReveal : public UIBase {
    COMPONENT(PopupToastInfoReveal)
public:
    VIEW(SlotReveal, _slotReveal);
    VIEW(engine::Button, _dimBtn);

    static ParamRef MakeParam(int heroId, bool isCollection, bool isAwaken);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

}  // namespace features

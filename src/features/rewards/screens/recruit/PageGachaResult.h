#pragma once
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/Tween.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Kit.h"
#include "engine/widgets/Toggle.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "features/rewards/logic/GachaLogic.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"

class UIFullIllustManager;

namespace features {

class PageGacha;

/// One result of a pull: the hero's card, its element and role, the souls it gave and the sparkle of its grade. A
/// new hero keeps its card and a NEW mark; one already owned turns into its souls.
class SlotGachaResultList : public CustomSlotInterface {
    COMPONENT(SlotGachaResultList)
public:
    static constexpr const char* NewClip = "UI_Common_MultyResult_ObjNew";
    static constexpr const char* ChangeClip = "UI_Common_MultyResult_ObjChange";

    VIEW(UITypeSetting, _attributeType);
    VIEW(engine::GameObject, _heroObj);
    VIEW(engine::Image, _thumbImage);
    VIEW(engine::Image, _attributeImage);
    VIEW(engine::Image, _roleImage);
    VIEW(SlotResultReward, _rewardSlot);
    VIEW(ObjHeroGradeGrid, _heroGradeGrid);
    VIEW(ObjHeroGradeGrid, _soulGradeGrid);
    /// The soul animation: the NEW mark, or the card turning into the souls, with the souls' count.
    VIEW(engine::GameObject, _soulAnimObj);
    VIEW(engine::Label, _soulText);
    VIEW(engine::GameObject, _newObj);
    VIEW(engine::GameObject, _changeObj);
    VIEW(UITypeSetting, _changeType);
    VIEW(engine::GameObject, Fx_Base);
    VIEW(engine::GameObject, _grade4Fx);
    VIEW(engine::GameObject, _grade4Particle);
    VIEW(engine::GameObject, _grade5Fx);
    VIEW(engine::GameObject, _grade5Particle);

    void Build(const Ref<HeroView>& hero, bool playAnim);
    /// The flashes of a hero turned into souls, looked up by their paths in the cell.
    engine::GameObject* changeFx(int which) const;
    void BuildEffect(int baseGrade);
    void HideSoulFx();
    int heroId() const { return _heroId; }
    /// The soul animation's clip of the last build, and whether it is still playing.
    const std::string& soulClip() const { return _soulClip; }
    bool soulAnimPlaying() const { return _soulAnimPlaying; }

protected:
    void onDisable() override;

private:
    void playSoulAnim(bool playAnim);
    /// Where the soul animation ends: the new hero's card, or its souls.
    void showSoulAnimEnd();
    void stopSoulAnim();
    int _heroId = 0;
    std::string _soulClip;
    bool _soulAnimPlaying = false;
};

/// What a pull brought. Without skip the heroes are revealed one by one (name, quote, stars, figure), then all of
/// them in the grid; with skip, or for a 110-hero pull, the grid shows at once, and a 110-hero pull fills ten pages as
/// its batches arrive. The page offers the same pull again.
class PageGachaResult : public UIBase {
    COMPONENT(PageGachaResult)
public:
    VIEW(UIObjEnum, _cashEnum);
    VIEW(UIObjEnum, _ticketEnum);
    VIEW(engine::GameObject, _revealObj);
    VIEW(engine::GameObject, _gridObj);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _descText);
    VIEW(ObjHeroGradeGrid, _gradeGrid);
    VIEW(engine::Image, _roleImage);
    VIEW(engine::Image, _attributeImage);
    VIEW(engine::Image, _heroImage);
    VIEW(engine::SkeletonGraphic, _heroFigure);
    /// The stand under the figure, in the colour of the hero's base grade.
    VIEW(engine::Image, _footholdImage);
    /// Where the full illustration of a grade 2 or 3 hero is shown during the reveal.
    VIEW(engine::GameObject, _illustParent);
    VIEW(engine::GameObject, _heroCard);
    VIEW(engine::GameObject, _gradeGlow);
    VIEW_LIST(engine::GameObject, _gradeEffList);
    VIEW(SlotGachaResultList, _singleResult);
    VIEW_LIST(SlotGachaResultList, _resultCells);
    VIEW(engine::Button, _nextBtn);
    /// Ends the entrance of the hero being revealed; shown while it plays.
    VIEW(engine::Button, _skipBtn);
    VIEW(engine::Button, _totalSkipBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Label, _mileageText);
    VIEW(engine::Toggle, _skipToggle);
    VIEW(engine::CostButton, _againOneBtn);
    VIEW(engine::CostButton, _againMultiBtn);
    VIEW(engine::GameObject, _paginationObj);
    VIEW(engine::Label, _pageText);
    VIEW(engine::Button, _pageLeftBtn);
    VIEW(engine::Button, _pageRightBtn);

    using Heroes = GachaLogic::Heroes;
    /// The heroes come as the recruitment page's list; the page copies it when it opens, so a batch that arrives
    /// before then is shown once, and later ones through AppendHundredResults.
    static ParamRef MakeParam(std::shared_ptr<Heroes> heroes, int gachaId, std::function<void()> closeCb, bool isAdv,
                              bool isSkip, bool isHundred);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void onBack() override;
    PageGachaResult();
    ~PageGachaResult() override;

    void AppendHundredResults(const Heroes& batch);
    void BuildCurrent();
    void BuildCurrentGradeEff(int baseGrade);
    /// The reveal's cues: the revealed hero's recruit quote, and its figure's attack once it stands there.
    void PlayQuoteSound();
    void ActiveHeroSDAnim();
    void BuildMultiResult(bool playAnim);
    void BuildPagination();
    void BuildMileage();
    void BuildGachaBtn();
    void BuildResource();
    int GetLoadedPageCount() const;
    bool IsMultiGacha() const { return _gachaResultList.size() > 1; }
    bool ShouldPlayFirstPageAnim() const { return _isHundred && _resultPageIndex == 0 && !_hasLeftFirstPage; }
    void OnClickNextBtn();
    void OnClickTotalSkip();
    void OnClickAgain(bool multi);
    void MovePage(int delta);
    /// A trigger of the reveal's animator; the reveal moves on from it.
    void Trigger(const std::string& name);
    /// The reveal animator's "Type": the revealed hero's base grade, set once the page shows; its entrance plays
    /// from then on, longer for the higher grades.
    void SetAnimType(int type);
    int animType() const { return _animType; }
    int revealSerial() const { return _revealSerial; }
    bool entrancePlaying() const;

    const Heroes& allResults() const { return _allResultList; }
    /// True from the moment the page took its copy of the pull's list until it closes: batches from then on come
    /// through AppendHundredResults.
    bool acceptsBatches() const { return _opened; }
    int pageIndex() const { return _resultPageIndex; }
    int totalPages() const { return _totalPages; }
    int pageSize() const { return _pageSize; }
    bool isSkip() const { return _isSkip; }
    const std::string& lastTrigger() const { return _lastTrigger; }
    /// The hero being revealed, 0 once the reveal has passed the last one.
    int currentHeroId() const {
        return _currentGachaResult != _gachaResultList.end() && *_currentGachaResult ? (*_currentGachaResult)->hero_id
                                                                                     : 0;
    }

private:
    void showGrid();
    PageGacha* pageGacha();
    engine::Handle<PageGacha> _pageGacha;
    std::unique_ptr<UIFullIllustManager> _fullIllustManager;
    Heroes _allResultList;
    std::list<Ref<HeroView>> _gachaResultList;
    std::list<Ref<HeroView>>::iterator _currentGachaResult;
    std::function<void()> _closeCb;
    bool _isAdv = false;
    int _gachaId = 0;
    bool _isHundred = false;
    bool _isSkip = false;
    int _resultPageIndex = 0;
    int _pageSize = 11;
    int _totalPages = 1;
    bool _hasLeftFirstPage = false;
    std::string _lastTrigger;
    bool _opened = false;
    int _animType = 0;
    /// Counts the heroes shown, so that a "Type" waiting for the page to show is dropped once another hero is up.
    int _revealSerial = 0;
    std::weak_ptr<engine::Tween> _entrance;
};

}  // namespace features

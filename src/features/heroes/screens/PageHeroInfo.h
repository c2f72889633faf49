#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/Tween.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "foundation/core/MM.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/LinkedListMove.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

class PanelHeroInfoLevelup;
class PanelHeroInfoPromote;
class PanelHeroInfoAwaken;
class PanelHeroinfoReveal;
class PanelHeroInfoEquip;

/// The short "level up" flash over the hero's figure; copies come from a pool and go back when they end.
class ObjHeroLevelUpEffect : public engine::Component {
    COMPONENT(ObjHeroLevelUpEffect)
public:
    using Callback = std::function<void(ObjHeroLevelUpEffect&)>;
    /// Seconds the sparks live at the most, and the time the word takes to rise.
    static constexpr float DURATION = 0.7f;
    bool isInit = false;
    /// Its sparks, and their notifier, whose end of the sparks ends the showing.
    void OnCreate();
    /// Shows the copy and keeps what to do when its showing ends.
    void Build(Callback finish);
    /// Ends the current showing: the kept callback runs once, with this copy, and the copy hides.
    void FinishCb();

protected:
    void update() override;
    /// A copy switched off while it plays (its page closing) ends its showing there, so it still goes home.
    void onDisable() override;

private:
    Callback _finish;
    float _time = -1;
};

/// The screen of one hero: its name, rank and figure, and five tabs of upgrades. The arrows walk the hero list of
/// the screen that opened it; in captain view the captain's page sits in that circle between the last hero and the
/// first.
class PageHeroInfo : public UIBase {
    COMPONENT(PageHeroInfo)
public:
    ENUM_NESTED(PanelType, int, LevelUp = 0, Equip = 1, Promote = 2, Awaken = 3, Reveal = 4)

    /// What a screen that opens the page shows of its heroes, in its order; every hero screen of one visit walks it.
    class IUIHeroInfo {
    public:
        virtual ~IUIHeroInfo() = default;
        virtual const std::vector<Ref<HeroModel>>& CurrentHeroModelList() const = 0;
    };
    /// A list of heroes as it stood when a screen was asked to open with it. The screen that asks may close and be
    /// let go while the one it opened stays up (a line-up's hero list under a hero page, a content's page), so the
    /// parameters of every screen that walks a list carry this copy, never the opener itself.
    class HeldHeroes final : public IUIHeroInfo {
    public:
        explicit HeldHeroes(std::vector<Ref<HeroModel>> list) : _list(std::move(list)) {}
        const std::vector<Ref<HeroModel>>& CurrentHeroModelList() const override { return _list; }

    private:
        std::vector<Ref<HeroModel>> _list;
    };
    using HeldHeroesRef = std::shared_ptr<const HeldHeroes>;
    /// The opener's list as it is now; null for no opener.
    static HeldHeroesRef holdHeroes(const IUIHeroInfo* opener);
    /// The held list under `key` of a screen's parameters; null when there is none.
    static HeldHeroesRef heldHeroes(const UIParam* param, const std::string& key);

    static ParamRef MakeParam(int heroId, const IUIHeroInfo* iUIHeroInfo, bool isCaptainView, int captainPresetId,
                              PanelType panelType);

    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _jobText);
    VIEW(engine::Label, _attributeText);
    VIEW(engine::Label, _roleText);
    VIEW(ObjHeroGradeGrid, _gradeGrid);
    VIEW(engine::SkeletonGraphic, _mainSD);
    VIEW(engine::Button, _mainSDBtn);
    VIEW(engine::GameObject, _mainSDLoadingObj);
    VIEW(engine::GameObject, _toggleParent);
    VIEW(engine::Toggle, _levelUpToggle);
    VIEW(engine::Toggle, _equipmentToggle);
    VIEW(engine::Toggle, _promoteToggle);
    VIEW(engine::Toggle, _awakenToggle);
    VIEW(engine::Toggle, _revealToggle);
    VIEW(PanelHeroInfoLevelup, _levelUpPanel);
    VIEW(PanelHeroInfoEquip, _equipmentPanel);
    VIEW(PanelHeroInfoPromote, _promotePanel);
    VIEW(PanelHeroInfoAwaken, _awakenPanel);
    VIEW(PanelHeroinfoReveal, _revealPanel);
    VIEW(engine::GameObject, _equipmentRedDot);
    VIEW(engine::GameObject, _promoteRedDot);
    VIEW(engine::Button, _revealBtn);
    VIEW(engine::Button, _favoriteBtn);
    VIEW(UITypeSetting, _favoriteSetting);
    VIEW(engine::Button, _leftHeroBtn);
    VIEW(engine::Button, _rightHeroBtn);
    VIEW(engine::Button, _etcBtn);
    VIEW(engine::Button, _storyBtn);
    VIEW(engine::Button, _soulConvertBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW_OPTIONAL(engine::Button, Btn_concentrate);
    VIEW_OPTIONAL(engine::Button, Btn_collect);
    VIEW_OPTIONAL(engine::GameObject, _collectRewardTip);
    VIEW_OPTIONAL(engine::GameObject, Bg_ash);
    VIEW(ObjHeroLevelUpEffect, _levelUpEff);
    VIEW(engine::GameObject, _levelUp20Eff);
    VIEW_EVENT(OnChangeLevelUpToggle);
    VIEW_EVENT(OnChangeEquipmentToggle);
    VIEW_EVENT(OnChangePromoteToggle);
    VIEW_EVENT(OnChangeAwakenToggle);
    VIEW_EVENT(OnChangeRevealToggle);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void onBack() override;

    Ref<HeroModel> heroModel() const { return _heroModel; }
    Ref<Hero> hero() const { return _hero; }
    void UpdateHero();
    void AfterChangeHeroInfo();
    void AfterAwaken();
    void Build();
    void BuildCheckHero();
    void BuildRedDot();
    void BuildSD();
    void BuildPanelByType();
    void BuildLevelUpEff();
    void RefreshCollectRewardTip();
    void BuildConcentrateLock();
    void OnClickMainSDBtn();
    void OnClickFavoriteBtn();
    void AfterPopupStoryHide(const foundation::MM::Args& args);
    void OnConcentrateHeroChanged(const foundation::MM::Args& args);
    void AfterSetSkin();

    PanelType panelType() const { return _panelType; }
    bool isHeroChange() const { return _isHeroChange; }
    bool isCaptainView() const { return _isCaptainView; }
    bool isPlayingSDAnim() const { return _isPlayingSDAnim; }
    bool isFavoriteAfter() const { return _isFavoriteAfter; }
    const IUIHeroInfo* source() const { return _iUIHeroInfo.get(); }
    LinkedListMove<Ref<HeroModel>>& heroMove() { return *_heroMove; }

    /// The figure's tap reactions: an animation and the quote it says.
    static inline const std::vector<std::pair<std::string, foundation::QuoteType>> animSoundList = {
        {"attack", foundation::QuoteType::QUOTE_ATTACK},
        {"skill", foundation::QuoteType::QUOTE_ATTACK},
        {"laugh", foundation::QuoteType::QUOTE_TOUCH_POS},
        {"promote", foundation::QuoteType::QUOTE_MVP},
        {"stun", foundation::QuoteType::QUOTE_TOUCH_NEG}};

private:
    struct OwnedHeroes : IUIHeroInfo {
        std::vector<Ref<HeroModel>> list;
        const std::vector<Ref<HeroModel>>& CurrentHeroModelList() const override { return list; }
    };
    static ParamRef ownHeroesParam();
    void AfterChangeHero(bool isRight);
    void ApplyConcentrateHeroSwitch(int heroId);
    void AfterMainSDLoading();
    void AfterPlayHeroSkeletonAnim();
    /// Sends the favourite mark set since the hero was shown, if it changed; gives the mark sent.
    std::optional<bool> SendFavorite();
    std::function<void()> refreshCollectRewardTipLater();
    void OnClickConcentrateBtn();
    void OnClickCollectBtn();
    void togglePanel(PanelType type, bool on);
    engine::Toggle& toggleOf(PanelType type);

    Ref<HeroModel> _heroModel;
    Ref<Hero> _hero;
    PanelType _panelType = PanelType::LevelUp;
    HeldHeroesRef _iUIHeroInfo;
    bool _fromIslandsRoster = false;
    std::vector<Ref<HeroModel>> _sourceList;
    std::unique_ptr<LinkedListMove<Ref<HeroModel>>> _heroMove;
    std::unique_ptr<SlotPool<ObjHeroLevelUpEffect>> _levelUpEffPool;
    bool _isHeroChange = false;
    bool _isPlayingSDAnim = false;
    bool _isStoryJump = false;
    bool _isCaptainView = false;
    int _captainPresetId = 1;
    bool _isFavoriteBefore = false;
    bool _isFavoriteAfter = false;
    bool _collectRewardChangedAction = false;
    engine::Lifetime _animLife;
    std::shared_ptr<engine::Tween> _mainSDLoadingFinishTween;
};

}  // namespace features

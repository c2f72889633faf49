#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Ref.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "features/heroes/screens/SlotHeroCardList.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/FSMSystem.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {
class Hero;
struct HeroModel;
}  // namespace features

class PagePartyEdit;

/// One of the six places of the line-up: the hero standing there in its own figure, with its rank, role, element and
/// level, or an empty place, or a locked one saying what opens it. Its button opens the hero picker for the place.
class SlotPartyEdit : public engine::Component {
    COMPONENT(SlotPartyEdit)
public:
    /// The looks of a place, in the order of the setting's sets.
    enum class Look { Hero = 0, Empty = 1, Locked = 2 };

    VIEW(UITypeSetting, _typeSetting);
    VIEW(engine::SkeletonGraphic, _heroSD);
    VIEW(features::ObjHeroGradeGrid, _heroGradeGrid);
    VIEW(engine::Image, _roleImage);
    VIEW(engine::Image, _attributeImage);
    VIEW(engine::Label, _slotIdText);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Label, _lockText);
    VIEW(engine::Button, _changeBtn);
    /// Lit while the picker is open for this place.
    VIEW_OPTIONAL(engine::Toggle, _selectToggle);
    /// The mark of a hero the content does not let stand here.
    VIEW_OPTIONAL(engine::GameObject, _banObj);
    /// The abyss's battles left for the hero; its parent box shows only in an abyss party.
    VIEW_OPTIONAL(engine::Label, tText_remainbattle);

    void OnCreate(PagePartyEdit& page, int slotId);
    void OnActivate(int heroId);
    void BuildHeroInfo();
    /// The hero's figure, loaded with its skin; it shows once loaded.
    void BuildSD();
    void AfterHeroSDLoaded();
    void BuildLevel();
    /// The ban mark: shown exactly when a hero stands here whom the content's rules bar.
    void BuildBan();
    void BuildRemainBattle(int heroId);
    void OnClickChangeBtn();
    /// After a hero changed: its level again, and its figure and rank where the rank changed.
    void Refresh();
    /// The remaining-battles text: "cannot be deployed" below 1, else the count.
    static std::string RemainBattleText(int remaining);
    int SlotId() const { return _slotId; }
    int HeroId() const { return _hero ? _heroId : 0; }
    Look look() const { return _look; }
    bool figureShown() const { return _heroSD && _heroSD->gameObject().activeSelf(); }

protected:
    void onDisable() override;

private:
    void setLook(Look look);
    /// The figure's appearance: it grows into place; the ban mark follows as the animation starts.
    engine::Routine AppearFigure();
    engine::RoutineHandle _heroSDTween;
    PagePartyEdit* _page = nullptr;
    engine::Ref<features::Hero> _hero;
    int _slotId = 0;
    int _heroId = 0;
    int _figureLoad = 0;
    Look _look = Look::Empty;
    bool _created = false;
};

/// The heroes that may stand in the place being changed (melee for the front row, range for the back), and the
/// way to empty the place.
class ObjPartyEditList : public engine::Component,
                         public features::PageHeroInfo::IUIHeroInfo,
                         public ParamSlotSource<features::SlotHeroCardList> {
    COMPONENT(ObjPartyEditList)
public:
    VIEW(engine::RecyclingList, _scroll);
    /// The hero card the list's ten cards, made ahead, are copied from.
    VIEW(features::SlotHeroCardList, _tempSlot);
    /// Closes the list alone; the party page's own close button, outside the list, closes the page.
    VIEW(engine::Button, _closeBtn);
    /// Places the list's second hero, as the tutorial shows.
    VIEW_OPTIONAL(engine::Button, _tutorialPartySetBtn);

    using HeroModelListGetter = std::function<std::vector<engine::Ref<features::Hero>>()>;
    using MemberGetter = std::function<int(int slot)>;
    using HeroTest = std::function<bool(int heroId)>;
    using SetMember = std::function<void(int slot, int heroId)>;
    using RemoveMember = std::function<void(int slot)>;

    /// Page mode: the picker of the party edit page.
    void OnCreate(PagePartyEdit& page);
    /// Roster mode: a popup of another content supplies the heroes, the line-up and the changes itself.
    void OnCreateForRoster(HeroModelListGetter heroModelListGetter, MemberGetter memberGetter, HeroTest containsHero,
                           HeroTest canSetHero, SetMember setMember, RemoveMember removeMember);
    void OnActivate(int slotId);
    /// Closes the list: hidden, and deaf to hero changes until it opens again.
    void OnDeactivate();
    bool IsIslandRosterPicker() const { return !_pagePartyEdit; }
    features::PartyType PartyType() const;
    int GetMember(int slot) const;
    bool ContainsHero(int heroId) const;
    bool CanSetHero(int heroId) const;
    void PartySetMember(int heroId);
    void PartyRemoveMember();
    void OnClickTutorialPartySetBtn();
    /// A favourite mark changed: the list sorts again and starts from the top.
    void AfterChangeHeroFavorite();
    /// A hero or its look changed: the cards refresh where they are.
    void AfterChangeHeroInfo();
    /// The roster's order: those that may stand first, favourites next, and the heroes already chosen last.
    static std::vector<engine::Ref<features::Hero>> RosterSort(std::vector<engine::Ref<features::Hero>> heroes,
                                                               const HeroTest& containsHero,
                                                               const HeroTest& canSetHero);
    int firstHeroId() const { return _firstHeroId; }
    const std::vector<engine::Ref<features::Hero>>& heroes() const { return _heroes; }
    /// The picker's order, stable over the candidates' own: the place's current hero first, then heroes already in
    /// the party, then those the content lets stand here, then favourites. Empty entries are dropped.
    static std::vector<engine::Ref<features::Hero>> PartyEditSort(std::vector<engine::Ref<features::Hero>> heroes,
                                                                  int currentMember,
                                                                  const std::function<bool(int heroId)>& containsHero,
                                                                  const std::function<bool(int heroId)>& canSetHero);
    int slotId() const { return _slotId; }
    /// Which party the picker's hero cards place heroes in.
    features::PartyType partyType() const;
    /// The picker's heroes, in its order, for the hero page opened from a card.
    const std::vector<engine::Ref<features::HeroModel>>& CurrentHeroModelList() const override { return _models; }
    /// Hero cards made so far, in view and idle.
    int cardsMade() const {
        return _slotPool ? _slotPool->queueCount() + static_cast<int>(_scroll->visibleSlots().size()) : 0;
    }

private:
    void Initialize();
    void BuildScroll(bool refresh);
    PagePartyEdit* _pagePartyEdit = nullptr;
    std::vector<engine::Ref<features::Hero>> _heroes;
    std::vector<engine::Ref<features::HeroModel>> _models;
    int _slotId = 0;
    int _firstHeroId = 0;
    bool _isCreated = false;
    features::PartyType _standalonePartyType = features::PartyType::None;
    HeroModelListGetter _heroModelListGetter;
    MemberGetter _memberGetter;
    HeroTest _containsHero, _canSetHero;
    SetMember _setMember;
    RemoveMember _removeMember;
};

/// The one page on which the line-up of any content is arranged: six places, the picker, auto-fill, reset, save
/// and cancel. Each content's rules (title, candidates, who may stand, how it saves, what it announces) are a state
/// of its party type.
class PagePartyEdit : public UIBase, public features::PageHeroInfo::IUIHeroInfo {
    COMPONENT(PagePartyEdit)
public:
    /// A content's rules on the page.
    class PagePartyEditState : public foundation::FSMStateOf<const ParamRef&> {
    public:
        /// A state is registered under its party type.
        explicit PagePartyEditState(PagePartyEdit& page, features::PartyType type) : outer(&page), partyType(type) {
            state = static_cast<int>(type);
        }
        static constexpr int MELEE_START = 1, MELEE_FINISH = 3, RANGE_START = 4, RANGE_FINISH = 6;

        void OnBegin(const ParamRef& param) override;
        virtual void BuildInfo() {}
        virtual void Save() {}
        virtual void AutoSet() {}
        virtual void InitHeroList() {}
        virtual bool CanSet(int) { return true; }
        virtual void AfterPartyChange() {}
        /// Fills the free places from the candidates: melee heroes from the front, range heroes from the back;
        /// a row stops at its first locked place.
        void AutoSet(const std::vector<engine::Ref<features::Hero>>& heroList);
        void SeperateHeroList();
        /// Sends the line-up when it changed; closes the page when it did not.
        void StandardSave();
        /// When neither the heroes, the captain preset nor the familiar moved, the page closes (announcing the party
        /// when a placed hero grew meanwhile) and the answer is true: nothing is to be sent.
        bool closeUnchanged();

        PagePartyEdit* outer;
        features::PartyType partyType;
        engine::Ref<features::Party> Party;
        std::vector<int> BeforePartyMember;
        std::vector<engine::Ref<features::Hero>> CurrentHeroList;
        std::vector<engine::Ref<features::HeroModel>> MeleeHeroModelList, RangeHeroModelList;
    };

    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Label, _battlePowerText);
    VIEW(engine::Button, _autoSetBtn);
    VIEW(engine::Button, _saveBtn);
    VIEW(engine::Button, _cancelBtn);
    VIEW(engine::Button, _resetBtn);
    VIEW(engine::Button, _closeBtn);
    /// The party's familiar (opens the familiar list) and the pet (opens the pet page), each once its content opens.
    VIEW_OPTIONAL(engine::Button, _familiarBtn);
    VIEW_OPTIONAL(engine::Image, _familiarImage);
    VIEW_OPTIONAL(engine::Button, _petBtn);
    VIEW_OPTIONAL(engine::Image, _petImage);
    /// The abyss's spirit altar, in the abyss's line-up only.
    VIEW_OPTIONAL(engine::Button, _abyssDuck);
    /// Where the pictures of an empty familiar or pet place are.
    static constexpr const char* NONE_ATLAS = "UIAtlas_Dynamic_TarrantThumb";
    /// The party's familiar, or the empty picture.
    void BuildFamiliarIcon();
    /// The pet shown with this party type once its content opens, or the empty picture.
    void BuildPetIcon();
    /// The stored line-ups, and the party's enhancement bonus.
    VIEW_OPTIONAL(engine::Button, _presetBtn);
    VIEW_OPTIONAL(engine::Button, _enhanceBtn);
    /// Fills the working copy from a stored line-up as it is, even with heroes this content would refuse.
    void LoadPreset(const std::vector<std::any>& args);
    void OnClickEnhanceBtn();
    /// The captain panel: the captain in its current look and the party's captain preset.
    class PagePartyEditCaptain : public engine::Component, public features::PageHeroInfo::IUIHeroInfo {
        COMPONENT(PagePartyEditCaptain)
    public:
        VIEW_OPTIONAL(engine::Label, _presetIdText);
        VIEW_OPTIONAL(engine::Image, _roleImage);
        /// One look per element, Fire to Chaos; the plain element shows the last.
        VIEW_OPTIONAL(UITypeSetting, _attributeType);
        VIEW_OPTIONAL(engine::SkeletonGraphic, _captainSD);
        VIEW_OPTIONAL(engine::Button, _infoBtn);
        VIEW_OPTIONAL(engine::Button, _presetBtn);

        void OnCreate(PagePartyEdit& outer);
        /// Shows or hides the panel's parts, each that the layout has.
        void SetVisible(bool visible);
        /// The captain's figure in its current look, shown once loaded.
        void BuildSD();
        /// The party's captain preset: its number, role and element.
        void BuildPresetInfo();
        /// The look of an element: its value, the plain element the last one.
        static int AttributeLook(foundation::Attribute attribute);
        /// The captain's page opened from here has no heroes to page through.
        const std::vector<engine::Ref<features::HeroModel>>& CurrentHeroModelList() const override { return _none; }

    private:
        PagePartyEdit* _outer = nullptr;
        std::vector<engine::Ref<features::HeroModel>> _none;
        bool _created = false;
    };
    VIEW_OPTIONAL(PagePartyEditCaptain, _captainInfo);
    VIEW_OPTIONAL(engine::GameObject, _captainRedDot);
    void BuildCaptainRedDot();
    void OnCaptainChange();
    /// The preset popup's choice becomes the party's captain preset.
    void AfterCaptainPresetChange(const std::vector<std::any>& args);
    void OnCaptainChangeSkin();
    VIEW_LIST(SlotPartyEdit, _slotPartyList);
    /// The places' toggles: the one whose picker is open is lit.
    VIEW_OPTIONAL(engine::ToggleGroup, _slotPartyEditToggleGroup);
    VIEW(ObjPartyEditList, _partyEditList);
    /// The line-up's picture goes to the publisher's share, and counts for the share mission.
    VIEW_OPTIONAL(engine::Button, _shareBtn);
    /// The explanation of the battle power.
    VIEW_OPTIONAL(engine::Button, _infoBtn);
    /// The battle power's own frame; a tap on it does nothing.
    VIEW_OPTIONAL(engine::Button, _battlePowerBtn);
    /// The covers of the locked places 3 to 6, each saying what opens its place.
    VIEW_OPTIONAL(engine::Button, _slot2);
    VIEW_OPTIONAL(engine::Button, _slot3);
    VIEW_OPTIONAL(engine::Button, _slot4);
    VIEW_OPTIONAL(engine::Button, _slot5);
    /// The content that opens a cover's place, by the cover's number (2 to 5).
    static features::ContentsType SlotLockContents(int cover);
    void OnClickSlotLock(int cover);
    void BuildSlotLocks();
    engine::Routine TakeScreenshotCoroutine(std::string filePath);
    static void AfterScreenToShare(const std::string& code);

    static ParamRef MakeParam(features::PartyType partyType);
    /// The parameters of the showing whose state is beginning; none outside that.
    const ParamRef& beginParam() const { return _beginParam; }

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;

    PagePartyEditState* CurrentState() const { return _fsmSystem.currentState.get(); }
    void ShowPartyEditList(int slotId);
    void PartySetMember(int slotId, int heroId);
    void PartyRemoveMember(int slotId);
    void BuildBattlePower();
    void BuildSlots();
    void AfterChange();
    void OnClickAutoSet();
    void OnClickCancel();
    void OnClickReset();
    /// A hero changed: the battle power, and each place again.
    void OnHeroChange();
    /// The heroes' table rows of the six places in order, an empty entry for an empty place.
    const std::vector<engine::Ref<features::HeroModel>>& CurrentHeroModelList() const override;

private:
    void changeState(features::PartyType type, const ParamRef& param);
    foundation::FSMSystem<features::PartyType, PagePartyEditState> _fsmSystem;
    ParamRef _beginParam;
    mutable std::vector<engine::Ref<features::HeroModel>> _currentHeroModels;
};

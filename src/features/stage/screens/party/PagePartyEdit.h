#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Ref.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/ui/UIBase.h"

namespace features {
class Hero;
struct HeroModel;
}  // namespace features

class PagePartyEdit;

/// One of the six places of the line-up: the hero standing there with its level, or an empty or locked place.
/// Its button opens the hero picker for the place.
class SlotPartyEdit : public engine::Component {
    COMPONENT(SlotPartyEdit)
public:
    VIEW(engine::Image, _heroThumbnail);
    VIEW(engine::Label, _slotIdText);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Button, _changeBtn);
    VIEW(engine::GameObject, _emptyObj);
    VIEW(engine::GameObject, _lockObj);

    void OnCreate(PagePartyEdit& page, int slotId);
    void OnActivate(int heroId);
    int SlotId() const { return _slotId; }

private:
    PagePartyEdit* _page = nullptr;
    int _slotId = 0;
    bool _created = false;
};

/// A hero the picker offers: its face, name and level, and whether it already stands in the line-up.
class SlotPartyEditHero : public engine::Component {
    COMPONENT(SlotPartyEditHero)
public:
    VIEW(engine::Image, _heroThumbnail);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _levelText);
    VIEW(engine::GameObject, _inPartyObj);
    VIEW(engine::Button, _thisBtn);
};

/// The heroes that may stand in the place being changed (melee for the front row, range for the back), and the
/// way to empty the place.
class ObjPartyEditList : public engine::Component {
    COMPONENT(ObjPartyEditList)
public:
    VIEW(engine::RecyclingList, _scroll);
    VIEW(engine::Button, _removeBtn);
    VIEW(engine::Button, _closeListBtn);

    void OnCreate(PagePartyEdit& page);
    void OnActivate(int slotId);
    void Hide();
    /// The picker's order, stable over the candidates' own: the place's current hero first, then heroes already in
    /// the party, then those the content lets stand here, then favourites. Empty entries are dropped.
    static std::vector<engine::Ref<features::Hero>> PartyEditSort(std::vector<engine::Ref<features::Hero>> heroes,
                                                                  int currentMember,
                                                                  const std::function<bool(int heroId)>& containsHero,
                                                                  const std::function<bool(int heroId)>& canSetHero);
    int slotId() const { return _slotId; }

private:
    PagePartyEdit* _page = nullptr;
    std::vector<engine::Ref<features::Hero>> _heroes;
    int _slotId = 0;
};

/// The one page on which the line-up of any content is arranged: six places, the picker, auto-fill, reset, save
/// and cancel. Each content's rules (title, candidates, who may stand, how it saves, what it announces) are a state
/// of its party type.
class PagePartyEdit : public UIBase {
    COMPONENT(PagePartyEdit)
public:
    /// A content's rules on the page.
    class PagePartyEditState {
    public:
        explicit PagePartyEditState(PagePartyEdit& page, features::PartyType type) : outer(&page), partyType(type) {}
        virtual ~PagePartyEditState() = default;
        static constexpr int MELEE_START = 1, MELEE_FINISH = 3, RANGE_START = 4, RANGE_FINISH = 6;

        virtual void OnBegin();
        virtual void OnEnd() {}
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
    /// Where the pictures of an empty familiar or pet place are.
    static constexpr const char* NONE_ATLAS = "UIAtlas_Dynamic_TarrantThumb";
    void BuildCompanions();
    /// The stored line-ups, and the party's enhancement bonus.
    VIEW_OPTIONAL(engine::Button, _presetBtn);
    VIEW_OPTIONAL(engine::Button, _enhanceBtn);
    /// Fills the working copy from a stored line-up as it is, even with heroes this content would refuse.
    void LoadPreset(const std::vector<std::any>& args);
    void OnClickEnhanceBtn();
    /// The captain panel: the captain in its current look and the party's captain preset, with the ways to the
    /// captain's page and to the choice of preset.
    VIEW_OPTIONAL(engine::GameObject, _captainInfo);
    VIEW_OPTIONAL(engine::SkeletonGraphic, _captainSD);
    VIEW_OPTIONAL(engine::Label, _captainPresetIdText);
    VIEW_OPTIONAL(engine::Image, _captainRoleImage);
    VIEW_OPTIONAL(engine::Label, _captainAttributeText);
    VIEW_OPTIONAL(engine::Button, _captainInfoBtn);
    VIEW_OPTIONAL(engine::Button, _captainPresetBtn);
    VIEW_OPTIONAL(engine::GameObject, _captainRedDot);
    void BuildCaptainSD();
    void BuildCaptainPreset();
    void OnCaptainChange();
    /// The preset popup's choice becomes the party's captain preset.
    void AfterCaptainPresetChange(const std::vector<std::any>& args);
    VIEW_LIST(SlotPartyEdit, _slotPartyList);
    VIEW(ObjPartyEditList, _partyEditList);

    static ParamRef MakeParam(features::PartyType partyType);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;

    PagePartyEditState* CurrentState() const { return _current; }
    void ShowPartyEditList(int slotId);
    void PartySetMember(int slotId, int heroId);
    void PartyRemoveMember(int slotId);
    void BuildBattlePower();
    void BuildSlots();
    void AfterChange();
    void OnClickAutoSet();
    void OnClickCancel();
    void OnClickReset();

private:
    void changeState(features::PartyType type);
    std::map<features::PartyType, std::unique_ptr<PagePartyEditState>> _states;
    PagePartyEditState* _current = nullptr;
};

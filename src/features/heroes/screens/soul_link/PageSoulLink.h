#pragma once
#include <string>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/screens/soul_link/ObjHeroListSoulLink.h"
#include "foundation/core/MM.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/LoopScrollSource.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// The orders of the soul link's member grid.
ENUM(SoulLinkSortType, int, Normal = 0, Attribute = 1, Role = 2)

/// One origin slot of the soul link: its hero with level and element, an empty mark, or a lock while the slot is
/// not usable yet.
class SlotSoulLinkPartyEdit : public engine::Component {
    COMPONENT(SlotSoulLinkPartyEdit)
public:
    VIEW(engine::Button, _thisBtn);
    VIEW(UITypeSetting, _attributeUiTypeSetting);
    VIEW(engine::Image, _heroThumb);
    VIEW(engine::Label, _levelText);
    VIEW(engine::GameObject, _emptyObj);
    VIEW(engine::GameObject, _researchObj);

    void OnCreate(int slotId);
    void Build(int heroId);
    bool isLocked() const;
    int heroId() const { return _heroId; }
    int slotId() const { return _slotId; }

private:
    int _heroId = 0;
    int _slotId = 0;
};

/// One cell of the member grid: a linked hero at the link level, a free slot, the wait after a removal, or a slot
/// to buy.
class SlotSoulLinkMember : public CustomSlotInterface {
    COMPONENT(SlotSoulLinkMember)
public:
    ENUM_NESTED(SlotState, int, NONE = 0, Empty = 1, CoolTime = 2, CanUnlock = 3, Lock = 4, Fill = 5)

    VIEW(engine::GameObject, _maskObj);
    VIEW(UITypeSetting, _maskUiTypeSetting);
    VIEW(engine::Label, _remainTimeText);
    VIEW(engine::Button, _thisBtn);
    VIEW(UITypeSetting, _attributeUiTypeSetting);
    VIEW(UITypeSetting, _roleUiTypeSetting);
    VIEW(engine::Image, _heroThumb);
    VIEW(engine::Label, _levelText);

    static ParamRef MakeParam(SlotState state, int heroId, int idx);
    /// The base takes the cell's member slot index ("idx").
    void OnActivate(const UIParam& param) override;
    void OnCreate() override;
    void OnClick();
    SlotState slotState() const { return _slotState; }
    int heroId() const { return _heroId; }

private:
    void BuildRemainTime();
    SlotState _slotState = SlotState::NONE;
    int _heroId = 0;
    foundation::RemainTimer _remainTimer;
};

/// The soul link: the captain, the origin heroes whose lowest level is the link level, and the member slots that
/// fight at it. The picker places heroes; member slots are bought, their waits ended, their heroes removed.
class PageSoulLink : public UIBase, public LoopScrollSource<SlotSoulLinkMember> {
    COMPONENT(PageSoulLink)
public:
    using SortType = SoulLinkSortType;
    using SlotState = SlotSoulLinkMember::SlotState;
    static constexpr const char* SORT_KEY = "SOUL_LINK_SORT";

    struct Cell {
        SlotState state = SlotState::NONE;
        int heroId = 0;
        int idx = 0;
        friend bool operator==(const Cell&, const Cell&) = default;
    };

    VIEW(engine::Button, _infoBtn);
    VIEW(engine::GameObject, _loadingObj);
    VIEW(engine::Button, _captainBtn);
    VIEW_OPTIONAL(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::Label, _captainLevelText);
    VIEW_LIST(SlotSoulLinkPartyEdit, _slotSoulLinkPartyEditList);
    VIEW(engine::Button, _autoBtn);
    VIEW(engine::Button, _sortBtn);
    VIEW(engine::Label, _sortBtnText);
    VIEW(engine::Label, _linkLevelText);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotSoulLinkMember, _tempSlot);
    VIEW(ObjHeroListSoulLink, _objHeroListSoulLink);
    VIEW(engine::Button, _shareBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW_EVENT(OnClickShareBtn);

    /// Opens the page from the hero lists once the soul link is open; before, its lock reason shows.
    static void Open();

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;

    void Build();
    void BuildCaptain();
    void BuildOrigin();
    void BuildMember(bool fresh);
    void ShowObjHeroList(const foundation::MM::Args& args);
    void AfterChangeMember() { BuildMember(false); }
    void AfterChangeHero();
    void AfterChangeSort() { BuildMember(false); }
    const std::vector<Cell>& cells() const { return _cells; }
    SortType sortTypeNow() const { return _sortTypeNow; }

    /// The member grid's cells in an order, from the records as they stand.
    static std::vector<Cell> MemberCells(SortType sort);
    /// Whether member record a comes before b in an order other than the plain one.
    static bool AttributeSort(const PlayerSoulLinkMember& a, const PlayerSoulLinkMember& b);
    static bool RoleSort(const PlayerSoulLinkMember& a, const PlayerSoulLinkMember& b);
    void AfterScreenToShare(const std::string& code);
    // The member cells come from ten made with the page.
    void fillSlot(engine::GameObject& slot, int index) override;

private:
    /// Waits for the frame to finish, writes it to the path, then hands it to the share sheet.
    engine::Routine TakeScreenshotCoroutine(std::string path);
    std::vector<Cell> _cells;
    SortType _sortTypeNow = SortType::Normal;
    engine::RoutineHandle _capture;
};

/// Chooses the order of the soul link's member grid and keeps it on the device.
class PopupSoulLinkSortingOption : public UIBase {
    COMPONENT(PopupSoulLinkSortingOption)
public:
    VIEW_MAP(SoulLinkSortType, engine::Toggle, _toggleDic);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _confirmBtn);

    static ParamRef MakeParam(SoulLinkSortType sortType);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void OnChangeToggle(SoulLinkSortType sortType, bool on);
    void OnClickConfirmBtn();

private:
    SoulLinkSortType _sortTypeNow = SoulLinkSortType::Normal;
};

}  // namespace features

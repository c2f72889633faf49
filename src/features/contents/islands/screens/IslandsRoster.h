#pragma once
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "features/contents/islands/data/IslandsBeans.h"
#include "features/contents/islands/data/IslandsRules.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

class ObjHeroGradeGrid;

/// How a roster place looks in the island mark's hero choice.
struct IslandsRosterConcentrateLook {
    bool concentrateSelect = false, showIslandTag = false, concentrateInteractive = false, selected = false;
};

/// One place of the season roster: empty, locked, or a hero with grade, role, attribute, season health and the
/// dying mark. The roster screens and the island mark's hero choice build their rows with it.
class SlotHeroIslandRoster : public CustomSlotInterface {
    COMPONENT(SlotHeroIslandRoster)
public:
    using ClickCb = std::function<void(int slot, int heroId, IslandsRosterSlotState state)>;

    VIEW(engine::Button, thisBtn);
    VIEW_OPTIONAL(engine::Button, infoBtn);
    VIEW(ObjHeroGradeGrid, tObjHeroGradeGrid);
    VIEW(engine::GameObject, empty);
    VIEW(engine::GameObject, have);
    VIEW_OPTIONAL(engine::GameObject, Obj_select);
    VIEW(engine::Image, Icon_Role);
    VIEW(engine::Image, Thumnail);
    VIEW(engine::GameObject, beDying);
    VIEW(engine::Label, Text_Name);
    VIEW(UITypeSetting, UITypeSetting_this);
    VIEW(UITypeSetting, UITypeSetting_Slider);
    VIEW(engine::Gauge, Slider_HP);
    VIEW(engine::Image, Img_add);
    VIEW(engine::Image, Icon_Type);
    VIEW_OPTIONAL(engine::GameObject, bg_IslandTag);

    static ParamRef MakeParam(int slot, IslandsRosterSlotState state, int heroId,
                              const Ref<PlayerIslandsHero>& heroState, ClickCb clickCb, bool showFullHpWithoutState,
                              ClickCb infoClickCb,
                              const IslandsRosterConcentrateLook& concentrate = IslandsRosterConcentrateLook());

    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Clear() override;
    void RefreshHeroState(const Ref<PlayerIslandsHero>& heroState);
    void PlayMedicineEffect();
    int HeroId() const { return _heroId; }
    int slot() const { return _slot; }
    IslandsRosterSlotState state() const { return _state; }

private:
    void BuildState();
    void BuildEmpty(bool locked);
    void BuildHero();
    void BuildHp();
    void BuildConcentrateLook();
    void StopTweens();
    int _slot = 0, _heroId = 0;
    IslandsRosterSlotState _state = IslandsRosterSlotState::Empty;
    Ref<PlayerIslandsHero> _heroState;
    ClickCb _clickCb, _infoClickCb;
    bool _concentrateSelect = false, _showIslandTag = false, _concentrateInteractive = false, _selected = false;
    bool _showFullHpWithoutState = false;
    engine::Vec2 _nameOriginPos{};
    bool _nameOriginCached = false;
};

/// The roster pick: the player chooses the season's heroes place by place, submits and confirms them; once
/// confirmed, only places opened later can be filled. A confirmed pick fills the islands parties with the new heroes
/// and shows the roster.
class PopupIslandRosterSet : public UIBase, public ParamSlotSource<SlotHeroIslandRoster> {
    COMPONENT(PopupIslandRosterSet)
public:
    VIEW(engine::Button, Dim);
    VIEW(engine::Button, Btn_Red);
    VIEW(engine::Button, Btn_OK);
    VIEW(SlotHeroIslandRoster, tSlotHeroIslandRoster);
    VIEW(engine::RecyclingList, _scroll);
    VIEW_OPTIONAL(engine::Label, Text_Title);
    /// The hero list of the game's party pages, in its roster mode; without it the popup lists the heroes itself.
    VIEW_OPTIONAL(ObjPartyEditList, _partyEditList);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onBack() override;

    void BuildRoster(bool keepPosition);
    void BuildHeroPicker();
    void OnClickRosterSlot(int slot, int heroId, IslandsRosterSlotState state);
    void OnClickHero(int slot, int heroId, IslandsRosterSlotState state);
    void OnClickOk();
    bool CanSetRosterHero(int heroId) const;
    /// The panel's view of the roster: the heroes to list, a slot's hero, and whether a hero fills an open slot.
    static std::vector<Ref<Hero>> GetRosterHeroModels();
    int GetSelectedHeroId(int slot) const { return SelectedAt(slot); }
    bool ContainsSelectedHero(int heroId) const;
    void SetRosterMember(int slot, int heroId);
    void RemoveRosterMember(int slot);
    /// The heroes of the submitted roster that this opening adds, in the order they were picked.
    std::vector<int> CollectNewlySelectedHeroIds(const std::vector<int>& submitted) const;
    /// The islands parties made of the new heroes: six a party from the start slot up to the last usable one.
    static std::vector<std::pair<int, std::vector<int>>> DefaultPartyJobs(const std::vector<int>& newHeroIds,
                                                                          int startSlot, int usableSlots);
    const std::vector<int>& selectedHeroIds() const { return _selectedHeroIds; }
    bool showingHeroPicker() const { return _showingHeroPicker; }
    bool isSubmitting() const { return _isSubmitting; }
    int rowCount() const { return static_cast<int>(_params.size()); }

private:
    bool PanelOpen() const;
    void ClosePanel();
    void LoadDraft();
    bool IsConfirmedDraftSlot(int slot) const;
    int SelectedAt(int slot) const;
    void Record(int heroId);
    void Forget(int heroId);
    void SetSubmitting(bool on);
    void AfterConfirm();
    /// The roster as the servers hold it after the pick: on to the roster popup, or a toast where it did not come.
    void AfterStatusRefresh();
    void AfterStatusRefreshFail();
    void RunPartyJobs(std::vector<std::pair<int, std::vector<int>>> jobs, size_t next);
    void AfterSubmitFail() { SetSubmitting(false); }
    std::vector<int> _selectedHeroIds, _draftHeroIdsBySlot, _sessionSelectOrder, _pendingNewHeroIds;
    std::set<int> _draftHeroIds;
    int _pendingDefaultPartyStartSlot = 1;
    bool _showingHeroPicker = false, _isSubmitting = false;
    int _editingSlot = 0;
};

/// The confirmed season roster with each hero's season health: heal pills and undying items for one hero or for
/// all, the daily free heal, the roster's reset and the way to a hero's info page.
class PopupIslandRosterGet : public UIBase,
                             public ParamSlotSource<SlotHeroIslandRoster>,
                             public PageHeroInfo::IUIHeroInfo {
    COMPONENT(PopupIslandRosterGet)
public:
    VIEW(engine::Button, Dim);
    VIEW(engine::Button, Btn_Red);
    VIEW(engine::Button, Btn_OK);
    VIEW_OPTIONAL(engine::Button, Btn_Reset);
    VIEW(engine::Button, Btn_free_heal);
    VIEW(engine::Label, Text_free_healCount);
    VIEW(UITypeSetting, free_healCount_UITypeSetting);
    VIEW_OPTIONAL(engine::Button, Btn_Heal);
    VIEW_OPTIONAL(engine::Button, Btn_Undying);
    VIEW_OPTIONAL(UITypeSetting, UITypeSetting_Heal);
    VIEW_OPTIONAL(UITypeSetting, UITypeSetting_Undying);
    VIEW_OPTIONAL(UIObjEnum, UIObjEnum_HealPill);
    VIEW_OPTIONAL(UIObjEnum, UIObjEnum_UndyingItem);
    VIEW_OPTIONAL(engine::Button, Btn_MedicineDim);
    VIEW_OPTIONAL(engine::Label, useMedicineTip);
    VIEW_OPTIONAL(engine::Label, Text_ResetCount);
    VIEW(SlotHeroIslandRoster, tSlotHeroIslandRoster);
    VIEW(engine::RecyclingList, _scroll);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    const std::vector<Ref<HeroModel>>& CurrentHeroModelList() const override { return _currentHeroModelList; }

    void SetMedicineMode(IslandsMedicineMode mode);
    IslandsMedicineMode medicineMode() const { return _medicineMode; }
    bool medicineRequesting() const { return _medicineRequesting; }
    void OnClickRosterSlot(int slot, int heroId, IslandsRosterSlotState state);
    void OnClickRosterInfoSlot(int slot, int heroId, IslandsRosterSlotState state);
    void OnClickHealBtn() { OnClickMedicineBtn(IslandsMedicineMode::Heal); }
    void OnClickUndyingBtn() { OnClickMedicineBtn(IslandsMedicineMode::Undying); }
    void OnClickFreeHealBtn();
    void OnClickResetBtn();
    /// A tap beside the medicine buttons leaves the medicine mode, unless a medicine request runs.
    void OnClickMedicineDimBtn();
    /// The next hero the use-on-all batch treats, 0 when none is left.
    int FindNextMedicineHeroId() const;

private:
    void OnClickMedicineBtn(IslandsMedicineMode mode);
    void BuildMedicineCounts();
    /// Something was bought with the islands wallet: the medicine counts drawn again.
    void OnWalletChanged() { BuildMedicineCounts(); }
    /// The yes of the free-heal question: the heal asked of the servers, once at a time.
    void RequestFreeHeal();
    void BuildResetCount();
    void BuildFreeHealCount();
    void BuildRoster();
    void RebuildHeroModelList();
    void UseMedicine(int heroId);
    void StartBatch();
    void RequestNextBatch();
    void EndBatch();
    void AfterMedicineUsed(int heroId);
    /// After a medicine whose reply failed: the counts and the heroes' health drawn from the state asked again.
    std::function<void()> RedrawAfterFailure();
    void SetMedicineRequesting(bool on);
    void OpenHeroInfo(int heroId);
    std::vector<Ref<HeroModel>> _currentHeroModelList;
    IslandsMedicineMode _medicineMode = IslandsMedicineMode::None;
    bool _openingHeroInfo = false, _medicineRequesting = false, _batchRunning = false, _resetRequesting = false,
         _freeHealRequesting = false;
    std::set<int> _batchSkipHeroIds;
    /// A medicine button without a style switch shows its mode by its background's colour.
    static constexpr engine::Color MedicineSelectedColor{1.0f, 0.78f, 0.25f, 1.0f};
    engine::Handle<engine::Image> _healButtonBg, _undyingButtonBg;
    engine::Color _healButtonNormalColor{1, 1, 1, 1}, _undyingButtonNormalColor{1, 1, 1, 1};
    engine::Handle<engine::Label> _healBtnLabel, _undyingBtnLabel;
    std::string _healBtnNormalLabel, _undyingBtnNormalLabel;
};

}  // namespace features

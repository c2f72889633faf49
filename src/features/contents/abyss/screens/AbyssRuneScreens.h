#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/abyss/screens/PageAbyssInfinit.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/ui/LoopScrollSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/SlotStat.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// A rune's icon on the colour of its quality.
class ObjAbyssRune : public CustomSlotInterface {
    COMPONENT(ObjAbyssRune)
public:
    VIEW_OPTIONAL(engine::Image, tBg);
    VIEW_OPTIONAL(engine::Image, tIcon);
    void BuildInfo(int runeId);
};

/// One rune a pick box offers: its icon, the amount, its name, and, while the player's abyss progress holds it back,
/// a lock with the floor that frees it. A held-back rune cannot be chosen.
class SlotResultItemRune : public CustomSlotInterface {
    COMPONENT(SlotResultItemRune)
public:
    using ClickCb = std::function<void(int index, int runeId)>;
    VIEW(engine::GameObject, tselect);
    VIEW(ObjAbyssRune, tObjAbyssRune);
    VIEW(engine::Button, _thisBtn);
    VIEW(engine::Label, tText_Count);
    VIEW_OPTIONAL(engine::Label, tText_Name);
    VIEW(engine::GameObject, lock_Obj);
    VIEW(engine::Label, text_runeLock);

    static ParamRef MakeParam(const Ref<RuneModel>& rune, int count, ClickCb clickCb, bool locked = false,
                              int lockFloor = 0);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildIsSelect(bool isSelect) override;
    void BuildRuneInfo();
    void BuildRuneLockUi();
    void OnClickThisBtn();

    Ref<RuneModel> _runeModel;
    int _runeCount = 0;
    ClickCb _clickCb;
    std::string _runeLockTextTemplate;
    bool _runePickLocked = false;
    int _runeLockFloorForText = 0;
};

/// How rune effects read, the same on a rune and in the layers' totals.
struct AbyssRuneEffectText {
    static bool IsReduction(const std::string& effect) {
        return effect == "HPReduction" || effect == "DefenseReduction";
    }
    static bool IsResist(const std::string& effect) {
        return effect == "ResistFire" || effect == "ResistWater" || effect == "ResistEarth" || effect == "ResistWind";
    }
    /// The effect's name text.
    static std::string Name(const std::string& effect);
    /// A reduction: its number rounded half away from zero, put into the name when the name has a place for it.
    static std::string ReductionLine(const std::string& name, float value);
    /// A float as its plain text (no places cut, no groups); a negative zero reads 0.
    static std::string Number(float value);
    /// "name：value" as the layers' totals show it.
    static std::string TotalLine(const std::string& effect, float value);
};

/// One rune: its icon, name and effect, with the action of the place it was opened from (mount or unmount in the
/// inlay popup, pick as the fusing source in the fuse popup).
class PopupAbyssRuneInfo : public UIBase {
    COMPONENT(PopupAbyssRuneInfo)
public:
    VIEW(ObjAbyssRune, tObjAbyssRune);
    VIEW(engine::Label, _nameText);
    VIEW(SlotStat, tObjStatusRuneValue);
    VIEW_OPTIONAL(engine::Button, tBtn_Close);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    VIEW(engine::Button, tTouch);
    VIEW(engine::Button, tBtn_Mount);
    VIEW(engine::Button, tBtn_Unmountt);
    VIEW(engine::Button, tBtn_Select);

    static ParamRef MakeParam(int runeId, bool isFromInlay, bool showUnmount, bool isFromFuse);
    /// The quality a fuse of this quality gives; none after the highest or for an unknown text.
    static std::optional<std::string> GetNextQuality(const std::string& quality);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void OnClickMount();
    void OnClickUnmount();
    void OnClickSelect();
    int runeId() const { return _runeId; }

private:
    void BuildInfo();
    void BuildButtons();
    void AfterInlay();
    int _runeId = 0;
    bool _isFromInlay = false, _showUnmount = false, _isFromFuse = false;
};

/// Every rune of the table with the player's count, and the switch that hides the counts from other players.
class PopupInventoryAbyss : public UIBase, public LoopScrollSource<SlotResultRewardBtn> {
    COMPONENT(PopupInventoryAbyss)
public:
    using Lines = std::vector<foundation::ResultItemUtil::InventoryView>;
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotResultRewardBtn, _tempSlot);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    VIEW_OPTIONAL(engine::Toggle, _hideToggle);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    /// Only the list's set-up, for a list inside another popup.
    void InlayRuneCreate();
    virtual void BuildScroll();
    virtual void RefreshScroll();
    void InlayRuneActivate();
    Lines GetDisplayRuneList() const;
    /// This object is the inventory popup, not one of the lists made from it.
    bool IsInventoryItself() const;
    static int GetRuneCountByQuality(const std::string& quality);
    void OnHideToggleChanged(bool on);
    const Lines& runeList() const { return _runeList; }
    bool serverCountSnapshotReady() const { return _serverCountSnapshotReady; }
    // The entries come from a pool of ten made with the list.
    void fillSlot(engine::GameObject& slot, int index) override;

protected:
    void setUpList();
    virtual ParamRef EntryParam(const foundation::ResultItemUtil::InventoryView& line) const;
    void showList();
    Lines _runeList;
    bool _isToggleHandling = false;
    bool _serverCountSnapshotReady = false;
    bool _built = false;

private:
    void JudgeHide(int peerless);
    void SetToggleSilently(bool on);
};

/// The rune list inside the inlay popup: how many copies of each rune are not inlaid.
class PopupInventoryAbyss_Inlay : public PopupInventoryAbyss {
    COMPONENT(PopupInventoryAbyss_Inlay)
public:
    void InlayRuneActivate();
    static Lines GetAvailableRuneList();
    /// Inlaid copies by rune, over every layer.
    static std::map<int, int> GetInlaidRuneCount();
};

/// One entry of the fuse popup's rune list; in conversion mode a tap asks for one more copy and runes of another
/// quality than the chosen one are dimmed.
class SlotResultRewardRuneBtn : public SlotResultRewardBtn {
    COMPONENT(SlotResultRewardRuneBtn)
public:
    static constexpr const char* PARAM_CONVERSION_MODE = "conversionMode";
    static constexpr const char* PARAM_SELECTED_COUNT = "selectedCount";
    static constexpr const char* PARAM_SELECTED_QUALITY = "selectedQuality";
    VIEW(engine::GameObject, tbgBlack);
    VIEW(engine::GameObject, tselect_Count);
    VIEW(engine::Label, Text_Count);
    /// Told (rune, copies wanted) when a conversion entry is tapped.
    static inline engine::Event<int, int> OnRuneSlotSelected;

    void OnActivate(const UIParam& param) override;
    void OnClickThisBtn() override;
    void ApplyTbgBlack();
    void BuildInfo(RewardTarget target, int id, const BBNumber& amount);
    int selectedCount() const { return _selectedCount; }
    int maxCount() const { return _maxCount; }

private:
    bool otherQuality() const;
    bool _conversionMode = false;
    int _selectedCount = 0, _maxCount = 0;
    std::optional<std::string> _selectedQualityInPage;
};

/// The rune list of the fuse popup: the copies free of inlay, on a fuse tab and a conversion tab.
class PopupInventoryAbyss_Fuse : public PopupInventoryAbyss {
    COMPONENT(PopupInventoryAbyss_Fuse)
public:
    VIEW(engine::Toggle, tTab_1);
    VIEW_OPTIONAL(engine::Toggle, tTab_2);
    engine::Event<> OnTabChanged;

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildScroll() override;
    void RefreshScroll() override;
    bool IsConversionMode() const { return tTab_2 && tTab_2->isOn(); }
    /// The copies chosen per rune, in the order the runes were first chosen (the order they are sent in).
    const engine::Dict<int, int>& GetConversionSelectedCounts() const { return _runeSelectedCounts; }
    const std::optional<std::string>& GetConversionSelectedQuality() const { return _selectedQuality; }
    int GetConversionSelectedTotal() const;
    void ClearConversionSelection();
    /// Cuts every chosen count to what is still free; true when something changed.
    bool ClampSelectedCountsToBackpack();
    int GetRuneBackpackCount(int runeId) const;
    /// One conversion tap: the new total, and whether the choice changed.
    std::pair<int, bool> OnRuneSlotSelectedFromSlot(int runeId, int requested);
    void SetTabToFuse();
    void InlayRuneActivate();
    /// The copies of each rune free of inlay, leaving out the runes with none.
    static Lines GetFuseRuneList();

protected:
    ParamRef EntryParam(const foundation::ResultItemUtil::InventoryView& line) const override;

private:
    void OnTabToggle();
    engine::Dict<int, int> _runeSelectedCounts;
    std::optional<std::string> _selectedQuality;
};

/// Fusing copies of a rune into the rune one quality higher, and converting six runes of a quality into one of the
/// player's choice of that quality, a few times a day.
class PopupAbyssRuneFuse : public UIBase {
    COMPONENT(PopupAbyssRuneFuse)
public:
    VIEW(PopupInventoryAbyss_Fuse, tPopupInventoryAbyss_Fuse);
    VIEW(SlotResultReward, _resourceSlot);
    VIEW(SlotResultReward, _resultSlot);
    VIEW(engine::Label, _haveResourceSoulText);
    VIEW(engine::Label, tText_Count);
    VIEW(engine::Label, tText_Title);
    VIEW(engine::Label, tText_prompt);
    VIEW(engine::Label, tText_Conversion);
    VIEW(engine::Label, tText_Title_1);
    VIEW(engine::Label, tText_ConversionRate);
    VIEW(engine::Button, _cancelBtn);
    VIEW(engine::Button, _dimBtn);
    VIEW(engine::Button, _conversionBtn);
    VIEW(engine::Button, Btn_Resource);
    VIEW(engine::GameObject, tCount);
    VIEW(engine::Button, tBtn_unload);
    VIEW_OPTIONAL(engine::Toggle, tToggle_BatchMix);
    VIEW_OPTIONAL(engine::Button, tBtn_Result);

    static PopupAbyssRuneFuse* GetCurrentInstance() { return _currentInstance; }
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void OnSelectRune(int runeId);
    void RefreshRuneCountDisplay();
    void OnClickMain();
    void OnClickResource();
    void OnClickUnload();
    void OnRuneSlotSelected(int runeId, int requested);
    void OpenTargetChoice();
    void OnTargetChosen(int runeId);
    void Submit();
    /// The copies of the source that can be fused: those free of inlay.
    int selectedRuneCount() const { return _selectedRuneCount; }
    int selectedRuneId() const { return _selectedRuneId; }
    int conversionTargetRuneId() const { return _conversionTargetRuneId; }
    /// How many batches of the source one press fuses.
    int BatchCount() const;
    Ref<RunePromotionModel> PromotionOf(int runeId) const;
    /// The rune a fuse of this one gives: the first of the next quality with the same effect.
    static Ref<RuneModel> FuseTargetOf(int runeId);

private:
    void OnTabChanged();
    void OnRuneListChanged();
    void BuildModeTexts();
    void ResetSelection();
    void BuildRate();
    void BuildMainButton();
    void BuildMaterialView();
    void BuildConverts();
    void Fuse(int batches);
    void AfterFuse(const std::vector<foundation::ResultItemRef>& lines);
    int needCount() const;
    bool _isToggleHandling = false;
    int _selectedRuneId = 0;
    int _selectedRuneCount = 0;
    int _conversionTargetRuneId = 0;
    static inline PopupAbyssRuneFuse* _currentInstance = nullptr;
};

/// The slot row of one layer.
class SlotAbyssInlayRuneList : public CustomSlotInterface {
    COMPONENT(SlotAbyssInlayRuneList)
public:
    VIEW_LIST(SlotResultRewardAbyssBtn, tslotResultRewardAbyssBtnList);
    VIEW_LIST(engine::GameObject, tSelect_FrameList);
    VIEW(engine::Label, ttext_smallTitle);
    VIEW(engine::GameObject, tbgLock);
    int cutSlotId = 0;
    std::function<void(int)> _onSlotSelectedCallback;

    void OnCreate() override;
    void SetLayerTitle(int layerId);
    void SetLayerLockState(int layerId);
    void RefreshAllSlots();
    void OnSlotSelected(int slotId);
    void RecoverSelectFrame();
    std::vector<SlotResultRewardAbyssBtn*> GetSlotList() const { return tslotResultRewardAbyssBtnList.all(); }

private:
    void showFrame(int slotId, bool on);
};

/// The rune layers: owned runes go into the slots of a layer and come out again; the top shows the totals of
/// everything inlaid. A higher layer opens with the best floor and enough good runes in the layer below.
class PopupAbyssInlayRune : public UIBase {
    COMPONENT(PopupAbyssInlayRune)
public:
    static constexpr const char* effectTypes[14] = {
        "Atk",       "Life",       "Def",         "Penetration", "CritProb",   "CritMag",     "CritRes",
        "SkillProb", "ResistFire", "ResistWater", "ResistEarth", "ResistWind", "HPReduction", "DefenseReduction"};
    VIEW(PopupInventoryAbyss_Inlay, tPopupInventoryAbyssInlay);
    VIEW(SlotAbyssInlayRuneList, tSlotAbyssInlayRuneList);
    VIEW_LIST(engine::Label, tText_titleValList);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    VIEW(engine::Button, tBtn_Reset);
    VIEW(engine::Button, tBtn_RuneUp);
    VIEW(engine::Button, tBtn_InlayRule);
    VIEW(engine::Button, tbtnPage_L);
    VIEW(engine::Button, tbtnPage_R);
    VIEW(engine::GameObject, duck_Attack);
    VIEW(engine::GameObject, duck_Penetration);

    static PopupAbyssInlayRune* GetCurrentInstance();
    static int GetCurrentSelectedSlotId();
    static int GetCurrentFirstEmptySlotId();
    int GetCurrentLayerId() const { return _currentLayerId; }
    int GetSelectedSlotId() const { return _selectedSlotId; }
    int GetFirstEmptySlotId() const;
    int GetRuneIdBySlotId(int slotId) const;

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onDestroy() override;
    void OnSlotSelected(int slotId) { _selectedSlotId = slotId; }
    void RefreshAfterInlay();
    void RefreshLayer();
    void RefreshEffectTotals();
    void OnClickReset();
    void ChangeLayer(int delta);
    /// The (slot, rune) pairs a reset takes out one by one while the altar's season is open.
    static std::vector<std::pair<int, int>> RemovableRunes(int layerId);

private:
    void OnRuneListChange();
    void TakeOutNext(std::vector<std::pair<int, int>> list, size_t index, int taken);
    int _currentLayerId = 1;
    int _totalLayerCount = 0;
    int _selectedSlotId = 0;
    static inline PopupAbyssInlayRune* _currentInstance = nullptr;
};

}  // namespace features

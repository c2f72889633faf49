/*
 * Declares the two privacy popups and the repeated pieces they clone from templates: a row per
 * module and a toggle per tab. The popups keep plain pointers to their clones, but treat them
 * differently: rows are rebuilt at each opening, tab slots are pooled and reused. Tapping a row
 * opens the module popup with that row's id and name, and a save there flows back through
 * SyncTogglesFromPrivacyDetail.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "features/social/collections/universal/data/UniversalCollectionBeans.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// One module of the privacy settings with what visitors see of it; a tap opens its own setting.
class ObjCollectStage : public engine::Component {
    COMPONENT(ObjCollectStage)
public:
    VIEW(engine::Label, nameStage);
    VIEW(engine::Label, statusStage);
    VIEW(engine::Button, clickBtn);

    // Has to be called once on a fresh clone before taps work; Setup only fills in the texts.
    void OnCreate();
    void Setup(int moduleId);
    void RefreshStatusText();
    int ResolveLocalModeForDisplay() const;
    void OnClickThisBtn();
    int GetId() const { return _stageId; }

private:
    // Stays 0 until Setup gives the row its module.
    int _stageId = 0;
    bool _clickBound = false;
};

/// What visitors may see of the collection: everything hidden, or each module as its own setting says.
class PopupCollectPrivacy : public UIBase {
    COMPONENT(PopupCollectPrivacy)
public:
    // Optional in the layout, so it is tested before a listener is added.
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    VIEW(engine::Button, dimBtn);
    // The one toggle that decides: IsAllHideSelected reads it, and anyToggle is merely set to its
    // opposite when the held setting is loaded.
    VIEW(engine::Toggle, allToggle);
    VIEW(engine::Toggle, anyToggle);
    VIEW(engine::Button, saveBtn);
    VIEW(engine::GameObject, Parent_ObjCollectStage);
    VIEW(ObjCollectStage, tObjCollectStage);

    // Tells the choice on screen, which may not be saved yet.
    bool IsAllHideSelected() const { return allToggle->isOn(); }
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void RefreshPrivacyToggles();
    void BuildStageList();
    void ClearStageSlots();
    void RefreshStageStatusTexts();
    void onDeactivate() override;
    void SyncTogglesFromPrivacyDetail();
    void OnClickSave();
    static engine::Ref<UniversalCollectionPrivacyDetailModel> CreatePrivacy(int mode);

    // The pointers hold only until the next ClearStageSlots, which runs on every rebuild and on
    // closing.
    const std::vector<ObjCollectStage*>& stageSlots() const { return _stageSlotList; }

private:
    void afterSave(const engine::Ref<UniversalCollectionPrivacyDetailModel>& saved);
    std::vector<ObjCollectStage*> _stageSlotList;
};

/// One tab of a module's privacy setting: on hides the tab.
class SlotCollectTabToggle : public engine::Component {
    COMPONENT(SlotCollectTabToggle)
public:
    VIEW(engine::Label, TabName);
    VIEW(engine::Toggle, _toggle);
    // The id the draft compares and stores. It changes whenever the slot is reused for another
    // tab.
    int TabTypeId = 0;

    void Setup(const CollectionComponentTabModel& tab, bool hidden);
    // Leaves the draft alone, since the change callback does not run.
    void SetIsOnWithoutNotify(bool on) { _toggle->setOnSilently(on); }
    void SetInteractable(bool on) { _toggle->interactable = on; }
    void BindValueChanged(std::function<void(bool)> cb);
    bool IsOn() const { return _toggle->isOn(); }

private:
    // May be empty; the listener tests it before calling.
    std::function<void(bool)> _onValueChanged;
    bool _listenerBound = false;
};

/// One module's privacy: visible, hidden as a whole, or with chosen tabs hidden.
class PopupCollectAnyPrivacy : public UIBase {
    COMPONENT(PopupCollectAnyPrivacy)
public:
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    VIEW(engine::Label, title);
    VIEW(engine::Button, dimBtn);
    VIEW(engine::Button, saveBtn);
    // Order carries meaning: the first toggle is mode 1 (visible), the second mode 2 (hidden), the
    // third mode 3 (chosen tabs).
    VIEW_LIST(engine::Toggle, toggles);
    VIEW(engine::GameObject, Parent_SlotCollectTabToggle);
    // Template for the slots, kept inactive and cloned on demand.
    VIEW(SlotCollectTabToggle, tabToggle);

    static ParamRef MakeParam(const std::string& title, int moduleId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void LoadSelectiveDraftFromPrivacy();
    void RefreshModeToggles();
    void BuildTabList();
    SlotCollectTabToggle* GetOrCreateTabSlot(size_t index);
    void OnLocalModeToggleChanged(int mode);
    void OnTabToggleValueChanged();
    void ApplySelectiveDraftToTabSlots();
    void SyncSelectiveDraftFromTabSlots();
    void RefreshTabToggleInteractable();
    int GetSelectedLocalMode() const;
    void OnClickSave();
    static void SyncParentPrivacyToggles();

    // While the popup is open this can differ from the held setting; closing empties it without
    // saving.
    const std::vector<int>& draft() const { return _selectiveHiddenTabIds; }
    const std::vector<SlotCollectTabToggle*>& tabSlots() const { return _tabSlotList; }

private:
    std::vector<SlotCollectTabToggle*> shownTabSlots() const;
    // Only ever grows, so it can be longer than the current module's tab list; go through
    // shownTabSlots for the tabs in use.
    std::vector<SlotCollectTabToggle*> _tabSlotList;
    /// The tabs to hide in the third mode, in the order they were chosen.
    std::vector<int> _selectiveHiddenTabIds;
    // Falls back to 0 when the popup is opened without a module id.
    int _moduleId = 0;
};

}  // namespace features

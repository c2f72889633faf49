#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

class PageAbyssDuck;

/// One slot of the spirit altar: closed, the next to open, or open with its rune or empty.
class SlotResultRewardRuneDuckBtn : public CustomSlotInterface {
    COMPONENT(SlotResultRewardRuneDuckBtn)
public:
    enum class SlotVisualState { Unlocked = 0, CanUnlock = 1, Locked = 2 };
    using SlotAction = std::function<void(const Ref<AbyssDuckPanelSlot>&)>;
    VIEW(UITypeSetting, Bg_ResultReward_RuneDuke);
    VIEW(UITypeSetting, Frame);
    VIEW(SlotResultReward, tSlotResultReward);
    VIEW(engine::Label, cost);
    VIEW(engine::Button, thisBtn);

    static ParamRef MakeParam(const Ref<AbyssDuckPanelSlot>& slot, SlotVisualState state, std::function<void()> refresh,
                              SlotAction openRuneList);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildCostText();
    void BuildSlot();
    void BuildFrame();
    void OnClick();
    void ShowExtractConfirm();
    void ShowUnlockConfirm();
    void RequestUnlockSlot();
    void RequestExtractRune();
    /// The frame's look set of a slot: 2 for the first ten of every fifty, 1 for the next ten, else 0.
    static int FrameLookOf(int slotIndex);
    SlotVisualState visualState() const { return _visualState; }
    int slotIndex() const { return _slot ? _slot->slot_index : -1; }

private:
    Ref<AbyssDuckPanelSlot> _slot;
    SlotVisualState _visualState = SlotVisualState::Locked;
    std::function<void()> _refreshPage;
    SlotAction _onOpenRuneList;
};

/// The runes that may go into the altar; a tap puts one into the first empty open slot.
class ObjAbyssDuckRuneList : public engine::Component, public PooledSlotSource<SlotResultRewardBtn> {
    COMPONENT(ObjAbyssDuckRuneList)
public:
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotResultRewardBtn, _tempSlot);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::GameObject, _sheet);
    PageAbyssDuck* _pageAbyssDuck = nullptr;
    /// Grows the sheet in each time the panel shows.
    engine::Handle<DoTweenAnimationManager> _doTweenManager;

    void OnCreate(PageAbyssDuck& page);
    void OnActivate();
    void OnDeactivate();
    void BuildScroll(bool refresh);
    static ParamRef MakeRuneParam(const AbyssDuckAvailableRune& rune, std::function<void()> click);
    void InlayRune(int64_t runeInstanceId);
    // The list's rows: ten rune buttons made with the panel, more only when more show at once.
    void fillSlot(engine::GameObject& slot, int index) override;

private:
    bool _built = false;
};

/// The spirit altar: its look growing with the gathered essence, its bonuses, its slots and the runes to inlay.
/// It also holds the altar's rules that the rune screens ask.
class PageAbyssDuck : public UIBase, public ParamSlotSource<SlotResultRewardRuneDuckBtn> {
    COMPONENT(PageAbyssDuck)
public:
    using SlotVisualState = SlotResultRewardRuneDuckBtn::SlotVisualState;
    VIEW(engine::Button, exitBtn);
    VIEW(engine::Button, infoBtn);
    VIEW(engine::Button, switchBtn);
    VIEW(engine::Label, _changeText);
    VIEW(engine::Label, kg_Duck);
    VIEW(engine::Label, cm_Duck);
    VIEW(engine::GameObject, shadowMask);
    VIEW(engine::Label, Text_AttackNum);
    VIEW(engine::Label, Text_InlayCount);
    VIEW(engine::Label, Text_RuneEssence);
    VIEW(engine::Label, Text_AbyssAttackNum);
    VIEW(engine::Label, Text_AbyssPierceNum);
    VIEW(engine::Label, Text_ContentsName);
    VIEW(engine::Image, _duckImage);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotResultRewardRuneDuckBtn, tSlotResultRewardRuneDuckBtn);
    VIEW(ObjAbyssDuckRuneList, tObjAbyssDuckRuneList);
    /// The pictures of each look's four growth stages.
    VIEW_VALUE(std::string, _sheepSprite1, "abyss_altar_sheep_1");
    VIEW_VALUE(std::string, _sheepSprite2, "abyss_altar_sheep_2");
    VIEW_VALUE(std::string, _sheepSprite3, "abyss_altar_sheep_3");
    VIEW_VALUE(std::string, _sheepSprite4, "abyss_altar_sheep_4");
    VIEW_VALUE(std::string, _foxSprite1, "abyss_altar_fox_1");
    VIEW_VALUE(std::string, _foxSprite2, "abyss_altar_fox_2");
    VIEW_VALUE(std::string, _foxSprite3, "abyss_altar_fox_3");
    VIEW_VALUE(std::string, _foxSprite4, "abyss_altar_fox_4");
    VIEW_VALUE(std::string, _loongSprite1, "abyss_altar_loong_1");
    VIEW_VALUE(std::string, _loongSprite2, "abyss_altar_loong_2");
    VIEW_VALUE(std::string, _loongSprite3, "abyss_altar_loong_3");
    VIEW_VALUE(std::string, _loongSprite4, "abyss_altar_loong_4");
    VIEW_VALUE(std::string, _duckSprite1, "abyss_altar_duck_1");
    VIEW_VALUE(std::string, _duckSprite2, "abyss_altar_duck_2");
    VIEW_VALUE(std::string, _duckSprite3, "abyss_altar_duck_3");
    VIEW_VALUE(std::string, _duckSprite4, "abyss_altar_duck_4");

    // ---- the altar's rules ----
    static void Open();
    static bool IsDuckFeatureUnlocked();
    static bool IsDuckSeasonOperationUnlocked(const AbyssDuckPanel* panel);
    static bool IsDuckSeasonOperationUnlocked();
    static bool CannotUnmountPeerlessRuneInInlay(int runeId);
    static int GetFirstEmptyUnlockedSlotIndex(const AbyssDuckPanel* panel);
    static int GetUnlockedSlotCount(const AbyssDuckPanel* panel);
    static SlotVisualState GetSlotVisualState(const AbyssDuckPanelSlot* slot, int unlockedCount);
    /// The growth stage of the gathered essence: 0 below 150, then one more every 150 up to 3.
    static int GetStage(int totalExtract);
    static float StageScale(int stage);
    static std::string TitleKeyOf(const std::string& petType);
    /// The title's text, or its built-in words when the texts have none.
    static std::string TitleOf(const std::string& petType);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onBack() override;
    void ActivatePage();
    void RefreshPage();
    void BuildTitle();
    void BuildDuckInfo();
    void BuildMainIcon();
    void SetDuckSprite(const std::string& spriteName, int stage);
    /// The picture of a look at a growth stage; empty for a look that is none of the four.
    std::string SpriteOf(const std::string& petType, int stage) const;
    void RefreshShadowMask();
    std::vector<ParamRef> MakeScrollParamList() const;
    void BuildSlotScroll();
    void OpenRuneListForSlot(const Ref<AbyssDuckPanelSlot>& slot);
    void onClickInfo();
    // The altar's slots: ten slot buttons made with the page, more only when more show at once.
    void fillSlot(engine::GameObject& slot, int index) override;
    int stage = 0;

private:
    void buildSlots(bool refresh);
    std::vector<ParamRef> _slotParams;
    bool _slotsBuilt = false;
};

/// The choice of the altar's look among four pets: the first is free, each later change costs diamonds.
class PopupAbyssDuckSwitch : public UIBase {
    COMPONENT(PopupAbyssDuckSwitch)
public:
    static constexpr float SELECTED_SCALE = 1.12f;
    static constexpr float DEFAULT_SCALE = 1.0f;
    static constexpr float SCALE_DURATION = 0.15f;
    VIEW(engine::Button, Btn_cancel);
    VIEW(engine::Button, Btn_ok);
    VIEW(engine::Label, _textOkBtn);
    VIEW(engine::GameObject, parent);
    VIEW(engine::Button, Btn_imag1);
    VIEW(engine::Button, Btn_imag2);
    VIEW(engine::Button, Btn_imag3);
    VIEW(engine::Button, Btn_imag4);
    VIEW(engine::Label, _titleDes);
    VIEW(engine::Label, _bottomDes);
    VIEW(engine::Label, _sheepName);
    VIEW(engine::Label, _foxName);
    VIEW(engine::Label, _loongName);
    VIEW(engine::Label, _duckName);

    std::array<engine::Button*, 4> imageButtons{};
    std::array<std::string, 4> strings{};

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onBack() override;
    void onClickOK();
    void onClickCancel();
    void OnClickButton(int index);
    void onYes();
    void Refresh();
    void ResetAllScales();
    void StartScaleFor(engine::Button* button, float target);
    void StopScaleFor(engine::Button* button);
    const std::string& currentName() const { return _currentName; }

private:
    engine::Routine ScaleRoutine(engine::Handle<engine::GameObject> button, float from, float to, float duration);
    void SetEffect(engine::Button* button, bool on);
    engine::Image* _currentImage = nullptr;
    std::string _currentName;
    int _switchAmount = 0;
    engine::Button* _selectedTransform = nullptr;
    std::map<engine::Button*, engine::RoutineHandle> _scaleCoroutines;
};

}  // namespace features

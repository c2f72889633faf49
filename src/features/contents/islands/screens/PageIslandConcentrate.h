/*
 * Declares the page for a hero's island mark, with its view bindings, its build steps and the
 * state they share. The optional views may be missing from a layout, so the code tests them before
 * use, and the lists may have any length, so loops over them are bounded by their size. Build is
 * the single entry to drawing and calls the partial builders with the type and the opened state it
 * has worked out. Members that take a version compare it with _activationVersion before acting.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/contents/islands/concentrate/ConcentrateRequestQueue.h"
#include "features/contents/islands/concentrate/IslandsConcentrateRules.h"
#include "features/contents/islands/screens/SlotIslandConcentrate.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "foundation/core/MM.h"
#include "foundation/ui/LinkedListMove.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

/// One hero's island mark: its stages one at a time, the stars of the viewed stage, what opening the stage needs
/// and costs, the bonus of the stage and of the whole mark, and the islands currencies that pay for it. The hero
/// switch walks the heroes of the list it was opened from (itself a hero list for the pages it opens).
class PageIslandConcentrate : public UIBase, public PageHeroInfo::IUIHeroInfo {
    COMPONENT(PageIslandConcentrate)
public:
    static ParamRef MakeParam(int heroId, const PageHeroInfo::IUIHeroInfo* uiHeroInfo);

    VIEW_OPTIONAL(engine::Button, Btn_Back);
    VIEW_OPTIONAL(engine::Button, Btn_Inventory);
    VIEW_OPTIONAL(engine::Button, _collectBtn);
    VIEW_OPTIONAL(engine::Button, Btn_swap);
    VIEW_OPTIONAL(engine::Button, Btn_concentrate);
    VIEW_OPTIONAL(engine::Label, Text_concentrate);
    VIEW_OPTIONAL(engine::Label, _costText);
    VIEW_OPTIONAL(engine::Label, Text_Title);
    VIEW_OPTIONAL(engine::Button, Btn_Left);
    VIEW_OPTIONAL(engine::Button, Btn_Right);
    VIEW_OPTIONAL(engine::Button, _leftHeroBtn);
    VIEW_OPTIONAL(engine::Button, _rightHeroBtn);
    VIEW_OPTIONAL(engine::Label, _leftHeroNameText);
    VIEW_OPTIONAL(engine::Label, _rightHeroNameText);
    VIEW_OPTIONAL(UIObjEnum, _enumSlotCrystal);
    VIEW_OPTIONAL(UIObjEnum, _enumSlotMeteor1);
    VIEW_OPTIONAL(UIObjEnum, _enumSlotMeteor2);
    VIEW_OPTIONAL(UIObjEnum, _enumSlotMeteor3);
    // Slot k shows star k of the viewed stage, so the order in the layout must follow the order of
    // the stars.
    VIEW_LIST(SlotIslandConcentrate, SlotIslandConcentrates);
    VIEW_OPTIONAL(engine::Label, _titleText);
    VIEW_LIST(engine::Label, condition);
    VIEW_LIST(engine::Label, addAttributes);
    VIEW_LIST(engine::Label, total_attribute);
    // Colours the current value of a condition that is met; the next one colours a value below the
    // requirement.
    VIEW_VALUE(engine::Color, _conditionPassColor, engine::Color::hex(0x00FF3C));
    VIEW_VALUE(engine::Color, _conditionLackColor, engine::Color::hex(0xE70000));

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onBack() override;

    // Returns the live list by reference, and the next activation clears and refills it, so a
    // caller that needs it longer has to keep a copy.
    const std::vector<Ref<HeroModel>>& CurrentHeroModelList() const override { return _switchableHeroes; }

    void Build();
    void BuildSwitchableHeroList();
    void BuildHeroSwitchNames();
    void BuildConditions(int typeId, const HeroConcentrateStageModel* stage);
    void BuildAddAttributes(int typeId, bool opened);
    void BuildTotalAttributes(int typeId);
    static std::string FormatAttributeDesc(const std::string& pattern, float value);
    // k is the 0-based place in stars, not the star's own index.
    static bool IsPreStarMaxed(const std::vector<Ref<HeroConcentrateStarModel>>& stars,
                               const IslandsConcentrateHeroData* data, int k);
    void OnClickStarSlot(SlotIslandConcentrate& slot);
    void OnClickConcentrateBtn();
    void RequestStageUp(int heroId, int typeId, int stageIndex, int version);
    static void PlayStageBlockToast(ConcentrateStageBlockReason reason);
    void OnClickInventoryBtn();
    void OnClickCollectBtn();
    void OnClickSwapBtn();
    void OnHeroInfoHeroChanged(const foundation::MM::Args& args);

    int heroId() const { return _heroId; }
    int currentStageIndex() const { return _currentStageIndex; }
    int TypeId() const;
    int MaxStageIndex() const;

private:
    void RequestPage(int version);
    void BuildIfCurrent(int version);
    void AfterChangeHero(bool isRight);
    // Redraws from the data set without a request. It needs no version check, because the
    // subscriptions that call it last only from onActivate to onDeactivate.
    void Rebuild() { Build(); }
    void OnConcentrateChanged(const foundation::MM::Args&) { Build(); }
    engine::Routine RefreshAfterInventoryClosed(int version);

    int _heroId = 0;
    // Counts from 1, and Build clamps it to MaxStageIndex.
    int _currentStageIndex = 1;
    // Rises on every activation and deactivation, so equal values mean the same uninterrupted
    // opening of the page.
    int _activationVersion = 0;
    bool _isActive = false;
    bool _swapOpening = false;
    engine::RoutineHandle _inventoryRefreshCo;
    // The opener's heroes as held by MakeParam; when null, the list is built from the roster.
    PageHeroInfo::HeldHeroesRef _uiHeroInfo;
    std::unique_ptr<LinkedListMove<Ref<HeroModel>>> _heroMove;
    // Handed to _heroMove by address, so SetData has to follow whenever the list is rebuilt.
    std::vector<Ref<HeroModel>> _switchableHeroes;
};

}  // namespace features

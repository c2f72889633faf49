#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/contents/farm/data/FarmBeans.h"
#include "features/contents/farm/data/FarmTables.h"
#include "features/contents/farm/screens/PopupFarmCrop.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// A seed of the seed bag: the reward cell with a mark when the seed's atlas line is complete; the bag may take
/// over its tap.
class SlotResultRewardSeepBtn : public SlotResultRewardBtn {
    COMPONENT(SlotResultRewardSeepBtn)
public:
    VIEW_OPTIONAL(engine::GameObject, Collected);
    /// Takes the tap of a seed when it returns true.
    std::function<bool(int)> OnClickSeed;

    void OnActivate(const UIParam& param) override;
    void OnClickThisBtn() override;
};

/// The farm's seed bag: the seeds owned, planted one at a time on a free land of the own farm, or turned by a rule
/// into other seeds for farm tokens, one batch or as many as the seeds and tokens allow.
class PopupFarmReinforce : public UIBase {
    COMPONENT(PopupFarmReinforce)
public:
    enum class ReinforceMode { Compound = 0, Plant = 1 };
    /// Plants a seed and runs the completion once the farm took it; false when it cannot plant.
    using PlantSeed = std::function<bool(int, std::function<void()>)>;

    VIEW_OPTIONAL(engine::Button, _closeBtn);
    VIEW_OPTIONAL(engine::Button, _dimBtn);
    VIEW_OPTIONAL(engine::Button, _cancelBtn);
    VIEW(engine::Button, _okBtn);
    VIEW(engine::Button, Btn_Reset);
    VIEW(engine::Label, Text_Reset);
    VIEW(engine::Toggle, pageToggle);
    VIEW(engine::Label, Text_Conversion);
    VIEW(engine::Label, Text_ConversionRate);
    VIEW_OPTIONAL(engine::Label, _ruleText);
    VIEW(engine::GameObject, _compoundPanel);
    VIEW(SlotResultRewardBtn, _fromSlot);
    VIEW(SlotResultRewardBtn, _toSlot);
    VIEW(engine::GameObject, _fromEmpty);
    VIEW(engine::GameObject, _toEmpty);
    VIEW(PopupFarmCrop, _seedInfo);
    VIEW(engine::RecyclingList, _seedList);
    VIEW(SlotResultRewardSeepBtn, _tempSlot);

    static ParamRef MakePlantParam(PlantSeed onPlantSeed);
    static ParamRef MakeCompoundParam(PlantSeed onPlantSeed);
    /// The seeds shown: held (id and count above 0), by id, equal ids in the servers' order.
    static std::vector<Ref<PlayerFarmSeed>> MakeScrollParamList();
    /// How many batches a rule makes: one with the toggle off, else as many as the seeds and tokens allow.
    /// The compound panel's token cost and its seeds' rate under a rule, or without one.
    static std::string ConversionText(const FarmSeedSynthesizeModel* rule);
    static std::string RateText(const FarmSeedSynthesizeModel* rule);
    static int PendingSynthesizeCount(const FarmSeedSynthesizeModel& rule, int ownedSeeds, bool asManyAsPossible);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    /// Switches the mode; a switch to planting starts at the first seed listed, unless `selectFirstSeed` is off (the
    /// opening, whose list picks its seed once it is built).
    void SetMode(ReinforceMode mode, bool selectFirstSeed = true);
    bool HandleClickSeed(int seedId);
    void SelectSynthesizeSeed(int seedId);
    void RefreshCompoundDisplay();
    void OnClickSynthesize();
    void BuildSeedScroll();
    void AfterSeedScrollBuilt();
    int GetPendingSynthesizeCount() const;
    ReinforceMode mode() const { return _mode; }
    int selectedPlantSeedId() const { return _selectedPlantSeedId; }
    const Ref<FarmSeedSynthesizeModel>& selectedRule() const { return _selectedRule; }
    const std::vector<Ref<PlayerFarmSeed>>& seeds() const { return _seeds; }

private:
    /// Ten seed cells are kept ready from the popup's creation.
    PooledSlots<SlotResultRewardSeepBtn> _slotPool;
    void SelectPlantSeed(int seedId);
    void SendSynthesize(int count);
    int OwnedCount(int seedId) const;
    ReinforceMode _mode = ReinforceMode::Plant;
    std::vector<Ref<PlayerFarmSeed>> _seeds;
    Ref<FarmSeedSynthesizeModel> _selectedRule;
    int _selectedPlantSeedId = 0;
    PlantSeed _onPlantSeed;
};

}  // namespace features

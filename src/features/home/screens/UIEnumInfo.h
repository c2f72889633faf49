#pragma once
#include <string>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "foundation/core/MM.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"

/// The currency bar at the top of the game screen: mana, metal, cash and essence, each with the gain it just
/// made, and the idle-reward button.
class UIEnumInfo : public UIBase {
    COMPONENT(UIEnumInfo)
public:
    VIEW(UIObjEnum, _manaInfo);
    VIEW(UIObjEnum, _metalInfo);
    VIEW(UIObjEnum, _cashInfo);
    VIEW(UIObjEnum, _essenceInfo);
    VIEW(engine::Label, _addManaText);
    VIEW(engine::Label, _addMetalText);
    VIEW(engine::Label, _addCashText);
    VIEW(engine::Label, _addEssenceText);
    VIEW(engine::Button, _voyageLogBtn);
    VIEW(engine::GameObject, _idleRewardCanRewardObj);
    /// Sparks around the voyage log once the idle reward has gathered all it can.
    VIEW(engine::GameObject, _idleRewardMaxRewardEff);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    /// Stops the voyage log's countdowns of the account signing out and empties its last gains; the bar's next
    /// showing starts the next one's.
    void EndSession();

    void BuildMana();
    void BuildMetal();
    void BuildCash();
    void BuildEssence();
    void BuildManaDirection(const foundation::MM::Args& args);
    void BuildMetalDirection(const foundation::MM::Args& args);
    void BuildCashDirection(const foundation::MM::Args& args);
    void BuildEssenceDirection(const foundation::MM::Args& args);
    void BuildIdleReward();
    void OnClickVoyageLogBtn();
    void OnCompleteCanRewardTimer();
    void OnCompleteMaxRewardTimer();
    /// Whether the sparks of a full idle reward are playing.
    bool maxRewardEffectPlaying() const;

    /// Cash and essence: grouped digits below a million, then millions with up to two decimals, then unit letters.
    static std::string FormatCashEssence(int64_t amount);

private:
    // The moments the idle reward can first be collected and has gathered its most.
    foundation::RemainTimer _canRewardTimer, _maxRewardTimer;
};

#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "features/gear/data/EmblemDataSet.h"
#include "features/gear/screens/EquipmentSlots.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

/// A hero's emblem as a small slot: its element's look, shaded when not owned, with its reinforce level.
class SlotEmblem : public engine::Component {
    COMPONENT(SlotEmblem)
public:
    VIEW(UITypeSetting, _type);
    VIEW(engine::GameObject, _haveType);
    VIEW(engine::Button, _thisBtn);
    VIEW(engine::Label, _reinforceText);
    void OnCreate(std::function<void()> onClick);
    void OnActivate(int heroId, bool isActive, bool isCollection, int reinforceOverride);
    Ref<PlayerEmblem> playerEmblem;
};

/// The layout of one emblem crest slot: empty, rolled, or rolled and locked, with its lock button. The popups read
/// it into their own crest slots.
class SlotEmblemCrest : public engine::Component {
    COMPONENT(SlotEmblemCrest)
public:
    VIEW(UITypeSetting, _typeSetting);
    VIEW(SlotStat, _statSlot);
    VIEW_OPTIONAL(engine::Button, _lockBtn);
    VIEW(engine::GameObject, _crestEffect);
    int Idx = 0;
};

/// A hero's emblem: its stats, reinforcing for souls and material, crest presets, crest rolls and locks.
class PopupEmblem : public UIBase {
    COMPONENT(PopupEmblem)
public:
    VIEW(UIObjEnum, _soulEnum);
    VIEW(UIObjEnum, _materialEnum);
    VIEW(UIObjEnum, _orbEnum);
    VIEW(engine::Label, _nameText);
    VIEW(UITypeSetting, _attributeType);
    VIEW(engine::Label, _reinforceText);
    VIEW(SlotStat, _mainStat1);
    VIEW(SlotStat, _mainStat2);
    VIEW(SlotStat, _subStat);
    VIEW(engine::Button, _reinforceInfoBtn);
    VIEW(SlotResultReward, _soulSlot);
    VIEW(SlotResultReward, _materialSlot1);
    VIEW(UIButtonUtil, _reinforceBtn);
    VIEW(engine::GameObject, _reinforceEff);
    VIEW(engine::Button, _crestInfoBtn);
    VIEW(engine::Toggle, _preset0Toggle);
    VIEW(engine::Toggle, _preset1Toggle);
    VIEW(engine::Toggle, _preset2Toggle);
    VIEW(UITypeSetting, _preset1Type);
    VIEW(UITypeSetting, _preset2Type);
    VIEW_LIST(SlotEmblemCrest, _crestSlotNodes);
    VIEW(engine::Label, _crestCostText);
    VIEW(engine::Button, _crestBtn);
    VIEW(engine::GameObject, _crestChangeEff);
    VIEW(engine::Button, _closeBtn);

    /// One crest slot of the popup, read from its layout: its look (0 at creation, 1 empty, 2 rolled, 3 rolled and
    /// locked), its stat line, its lock button and its effect.
    class SlotCrest {
    public:
        SlotCrest(PopupEmblem& outer, SlotEmblemCrest& node, int idx);
        /// Shows the crest of its place in the current preset.
        void Build();
        /// Asks to lock or unlock its crest; a slot without a crest asks nothing.
        void OnClickLockBtn();
        int Idx = 0;
        UITypeSetting* TypeSetting = nullptr;
        SlotStat* StatSlot = nullptr;
        engine::Button* LockBtn = nullptr;
        engine::GameObject* CrestEffect = nullptr;
        engine::GameObject* gameObject = nullptr;

    private:
        PopupEmblem* _outer = nullptr;
    };

    static ParamRef MakeParam(int heroId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void BuildResource();
    void BuildBase();
    void BuildReinforce();
    void BuildPreset();
    void BuildCrest();
    void BuildCrestCost();
    void OnClickReinforceBtn();
    void OnChangePresetToggle(int presetId, bool isOn);
    void OnClickCrestBtn();
    Ref<PlayerEmblem> playerEmblem() const { return EmblemDataSet::GetPlayerEmblem(_heroId); }

private:
    void AfterReinforce();
    void AfterChangePreset();
    void AfterCrest();
    engine::Toggle& toggleOf(int presetId);
    int heroSoul() const;
    int _heroId = 0;
    Ref<EmblemModel> _model;
    /// The preset toggles, and the locked looks of presets 1 and 2, by preset id; the crest slots in place order.
    Dict<int, engine::Toggle*> _presetToggleDic;
    Dict<int, UITypeSetting*> _presetTypeDic;
    std::vector<SlotCrest> _crestSlotList;
    engine::Handle<engine::Label> _reinforceBtnText;
};

/// Crafting a hero's emblem from its souls, with a preview of what it gives.
class PopupEmblemCraft : public UIBase {
    COMPONENT(PopupEmblemCraft)
public:
    VIEW(UIObjEnum, _soulSlot);
    VIEW(UITypeSetting, _attributeType);
    VIEW(engine::Label, _nameText);
    VIEW(SlotStat, _mainStat1);
    VIEW(SlotStat, _mainStat2);
    VIEW(SlotStat, _subStat);
    VIEW(engine::Button, _crestInfoBtn);
    VIEW(ObjAwakenSoul, _soulObj);
    VIEW(engine::Label, _needSoulText);
    VIEW(engine::Button, _craftBtn);
    VIEW(engine::Button, _closeBtn);
    static ParamRef MakeParam(int heroId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void OnClickCraftBtn();

private:
    int _heroId = 0;
    int _heroSoul = 0;
};

/// A hero's emblem as a read-only toast.
class PopupToastInfoEmblem : public UIBase {
    COMPONENT(PopupToastInfoEmblem)
public:
    VIEW(UITypeSetting, _attributeType);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _reinforceText);
    VIEW(SlotStat, _mainStat1);
    VIEW(SlotStat, _mainStat2);
    VIEW(SlotStat, _subStat);
    VIEW_LIST(SlotEmblemCrest, _crestSlotNodes);
    VIEW(engine::Button, _closeBtn);
    /// One crest slot of the toast: its look (0 empty, 2 rolled) and its stat line; locks are not shown here.
    struct SlotCrest {
        UITypeSetting* Type = nullptr;
        SlotStat* StatSlot = nullptr;
        engine::GameObject* gameObject = nullptr;
    };
    static ParamRef MakeParam(int heroId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;

private:
    std::vector<SlotCrest> _crestSlotList;
};

/// How reinforcing an emblem works; the text is the layout's.
class PopupEmblemReinforceInfo : public UIBase {
    COMPONENT(PopupEmblemReinforceInfo)
public:
    VIEW(engine::Button, _closeBtn);
    void onCreate() override;
};

/// The range of every emblem crest stat.
class PopupEmblemCrestInfo : public PopupEquipCrestRate {
    COMPONENT(PopupEmblemCrestInfo)

protected:
    const Dict<StatType, CrestRangeData>& ranges() const override { return EmblemDataSet::GetCrestRangeDataDic(); }
};

}  // namespace features

#pragma once
#include <memory>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Kit.h"
#include "engine/widgets/Toggle.h"
#include "features/captain/data/CaptainCombatData.h"
#include "features/captain/data/CaptainDataSet.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIParam.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// A piece's icon and its element.
class SlotCaptainEquipBase : public engine::Component {
    COMPONENT(SlotCaptainEquipBase)
public:
    VIEW(engine::Image, _equipIcon);
    VIEW(engine::Image, _attributeIcon);
    void OnActivate(int equipmentId);
    void Build(const CaptainEquipmentModel& row);
};

/// One piece of the equipment list: dimmed when not owned, marked when this preset wears it; a tap opens it.
class SlotCaptainEquipList : public engine::Component {
    COMPONENT(SlotCaptainEquipList)
public:
    VIEW(SlotCaptainEquipBase, _slotBase);
    VIEW(engine::GameObject, _objMount);
    VIEW(UITypeSetting, _activeTypeSetting);
    VIEW(engine::Button, _thisBtn);
    void OnCreate();
    void OnActivate(const Ref<CaptainEquipmentModel>& row, const std::shared_ptr<CaptainCombatData>& data);

private:
    Ref<CaptainEquipmentModel> _equipModel;
    std::shared_ptr<CaptainCombatData> _combatData;
    bool _created = false;
};

/// The box of one part: the worn piece or the empty look.
class SlotCaptainEquipMount : public engine::Component {
    COMPONENT(SlotCaptainEquipMount)
public:
    VIEW(engine::GameObject, _objEmpty);
    VIEW(engine::GameObject, _objMount);
    VIEW(SlotCaptainEquipBase, _slotBase);
    void OnActivate(const Ref<CaptainEquipment>& equip);

private:
    Ref<CaptainEquipment> _captainEquip;
};

/// One preset of the preset popup: owned (number, element, role, name, select toggle, rename) or locked (the next
/// one is for sale, later ones are not).
class SlotCaptainInfoPreset : public CustomSlotInterface {
    COMPONENT(SlotCaptainInfoPreset)
public:
    /// A name's limit, in the units the client counts: one for a plain character, two for any other.
    static constexpr int NAME_LIMIT = 18;
    VIEW(engine::Label, _presetIdText);
    VIEW(UITypeSetting, _activeType);
    VIEW(UITypeSetting, _lockType);
    VIEW(UITypeSetting, _attributeType);
    VIEW(engine::Image, _roleImage);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Button, _editNameBtn);
    VIEW(engine::Toggle, _selectToggle);
    VIEW(engine::Button, _unlockBtn);
    static ParamRef MakeParam(int presetId, bool isCurrent);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void OnDeactivate();
    /// The rename step: refused too long or blank before any request.
    void Rename(const std::string& text);
    void OnClickUnlock();

private:
    int _presetId = 0;
    Ref<PlayerCaptainPreset> _preset;
};

/// The trait popup's plan: trait levels and the pure stars spent per tier, changed by the buttons and sent only on
/// confirm.
class PopupCaptainInfoTraitData {
public:
    void Init(int presetId);
    int GetTotalPureStar() const;
    int GetPureStar(int tier) const { return _pureStarDic.get(tier, 0); }
    int GetTraitLevel(int traitId) const { return _traitLevelDic.get(traitId, 0); }
    Ref<CaptainTraitModel> CurrentTraitModel() const { return CaptainDataSet::GetTraitModel(currentTraitId); }
    void AddTraitLevel();
    void MinusTraitLevel();
    void SetTraitMinLevel();
    void SetTraitMaxLevel();
    void Reset();
    /// Each tier that takes stars needs the tier below to hold its row's `next_tier_pure_star`.
    bool CanSave() const;
    /// "id_level" pairs, blank-separated, in the plan's order; traits at level 0 left out.
    std::string MakeParam() const;
    int currentTraitId = 0;
    /// The captain whose stars are the budget; the player's own unless a test sets one.
    Ref<PlayerCaptain> captain;

private:
    int budget() const;
    void change(int traitId, int delta);
    Dict<int, int> _traitLevelDic;
    Dict<int, int> _pureStarDic;
};

/// One trait of a tier: its icon, its planned level and whether it is the selected one.
class SlotCaptainInfoTrait : public engine::Component {
    COMPONENT(SlotCaptainInfoTrait)
public:
    VIEW(UITypeSetting, _selectType);
    VIEW(UITypeSetting, _haveType);
    VIEW(engine::Image, _traitIcon);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Button, _thisBtn);
    void OnCreate(PopupCaptainInfoTraitData* data, int traitId);
    void OnActivate();

private:
    PopupCaptainInfoTraitData* _traitData = nullptr;
    Ref<CaptainTraitModel> _traitModel;
    bool _wired = false;
};

/// One tier of the trait popup: its name, the stars planned in it and its traits.
class SlotCaptainInfoTraitList : public engine::Component {
    COMPONENT(SlotCaptainInfoTraitList)
public:
    VIEW(engine::Label, _tierText);
    VIEW(engine::Label, _pureStarText);
    VIEW_LIST(SlotCaptainInfoTrait, _traitSlotList);
    VIEW(UITypeSetting, _checkConditionType);
    VIEW(engine::Label, _unlockInfoText);
    void OnCreate(PopupCaptainInfoTraitData* data, int tier);
    void OnActivate(int presetId);

private:
    PopupCaptainInfoTraitData* _traitData = nullptr;
    int _tier = 0;
    int _presetId = 0;
    Ref<CaptainTraitTierModel> _tierModel, _beforeTierModel, _nextTierModel;
};

/// The enemies of a captain battle: the boss and its monsters as thumbnails, greyed when not the battle to fight.
class SlotCaptainBattleEnemy : public engine::Component {
    COMPONENT(SlotCaptainBattleEnemy)
public:
    /// One enemy's thumbnail: its object, its picture and the grey look of a battle that cannot be fought now.
    class SlotThumb {
    public:
        void OnCreate(int heroId, bool isAwaken);
        void SetActive(bool isActive);
        void SetGrey(bool isGrey);
        engine::GameObject* obj = nullptr;
        engine::Image* thumbnail = nullptr;
        bool uiEffect = false;
    };
    VIEW(engine::Image, _slotBossImage);
    VIEW_LIST(engine::Image, _slotEnemyImageList);
    void BuildPromote(int bossId, const std::vector<int>& monsters, int promoteBattleId);
    void BuildSlotList(int bossId, const std::vector<int>& monsters, bool bossAwaken, bool monsterAwaken);
    void OnActivate(bool isActive);
    int PromoteBattleId = 0;

private:
    void bindThumbs();
    SlotThumb _slotBoss;
    std::vector<SlotThumb> _slotEnemyList;
};

/// One grade row of an awaken-battle stage: its condition and whether it is met.
class SlotCaptainAwakenBattleResultProgress : public engine::Component {
    COMPONENT(SlotCaptainAwakenBattleResultProgress)
public:
    VIEW(UITypeSetting, _clearType);
    VIEW(engine::Label, _descText);
    void Build(int gradeModelId, bool cleared);
};

/// The three pure stars of an awaken-battle stage, one per grade; a star shows once its grade is cleared.
class ObjPureStar : public engine::Component {
    COMPONENT(ObjPureStar)
public:
    VIEW(engine::GameObject, _pureStar1);
    VIEW(engine::GameObject, _pureStar2);
    VIEW(engine::GameObject, _pureStar3);
    /// Without a record (a stage never fought) every star is hidden.
    void Build(const Ref<PlayerCaptainAwakenBattleStage>& record);
};

/// One awaken-battle stage of the list: its number and stars, with the locked look until the one before is won.
class SlotCaptainAwakenBattleStage : public CustomSlotInterface {
    COMPONENT(SlotCaptainAwakenBattleStage)
public:
    using CustomSlotInterface::OnActivate;
    VIEW(engine::Label, _stageText);
    VIEW(ObjPureStar, _pureStarObj);
    VIEW(UITypeSetting, _gradeType);
    VIEW(engine::Button, _thisBtn);
    static ParamRef MakeParam(int stage, bool isSelected);
    void OnCreate() override;
    void OnActivate(int index, const UIParam& param);
    void Build();
    void BuildIsSelect(bool isSelected) override;

private:
    int _index = 0;
    Ref<CaptainAwakenBattleStageModel> _stageModel;
    Ref<PlayerCaptainAwakenBattle> _playerAwakenBattle;
    Ref<PlayerCaptainAwakenBattleStage> _playerStage;
};

}  // namespace features

#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Toggle.h"
#include "features/gear/screens/EquipmentSlots.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/LinkedListMove.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

/// One piece in full, and what the player can do with it: wear or take it off, roll its crests for orbs, switch
/// and buy crest presets, see the crest odds, and step through every tier and rarity of the same equipment.
class PopupEquipInfo : public UIBase {
    COMPONENT(PopupEquipInfo)
public:
    VIEW(SlotEquipInfo, _slotEquipInfo);
    VIEW(UIObjEnum, _orbEnum);
    VIEW(engine::Button, _prevBtn);
    VIEW(engine::Button, _nextBtn);
    VIEW(UITypeSetting, _ownTypeSetting);
    VIEW(engine::Label, _ownBonusText);
    VIEW(engine::Button, _crestRateBtn);
    VIEW(engine::Toggle, _preset0Toggle);
    VIEW(engine::Toggle, _preset1Toggle);
    VIEW(engine::Toggle, _preset2Toggle);
    VIEW(UITypeSetting, _preset1TypeSetting);
    VIEW(UITypeSetting, _preset2TypeSetting);
    VIEW(engine::GameObject, _crestChangeEffect);
    VIEW(UIButtonUtil, _crestBtn);
    VIEW(engine::Button, _mountBtn);
    VIEW(engine::Button, _unmountBtn);
    /// The tap beside the panel: the popup's only way out besides the back key.
    VIEW(engine::Button, _dimBtn);

    static ParamRef MakeParam(const EquipmentData& data);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;

    EquipmentData equipmentData() const { return _equipmentMove->CurrentValue(); }
    PlayerEquipmentRef playerEquipment() const { return _playerEquipment; }
    int navigationCount() const { return static_cast<int>(_navigation.size()); }

private:
    void BuildEquipment();
    void BuildPriceAndCounter();
    void BuildPresetToggles();
    void OnChangePreset(int presetId, bool isOn);
    void OnClickCrestBtn();
    void AfterCrest();
    void OnClickMount(bool mount);
    void RefreshPiece();
    void OnCrestLockChange();
    engine::Toggle& toggleOf(int presetId);

    /// The preset toggles and the lock looks of the presets that can be locked (1 and 2), by preset id.
    Dict<int, engine::Toggle*> _presetToggleDic;
    Dict<int, UITypeSetting*> _presetUITypeSettingDic;
    std::vector<EquipmentData> _navigation;
    std::unique_ptr<LinkedListMove<EquipmentData>> _equipmentMove;
    PlayerEquipmentRef _playerEquipment;
    Ref<EquipmentDataModel> _dataModel;
    bool _isCrestOpened = false;
    int _currentPresetId = 0;
    engine::Handle<engine::Label> _crestPriceText, _crestBtnText;
    void setCrestTexts(const std::string& label, const std::string& price);
};

}  // namespace features

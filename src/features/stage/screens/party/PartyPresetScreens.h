#pragma once
#include <string>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Ref.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/screens/party/UIPartyInfoMini.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

/// One stored line-up in the preset list: its name (renamed in place), the six places, the captain preset with the
/// captain's figure, the familiar, and the buttons that save the party being edited into it or load it back.
class SlotPartyEditPreset : public engine::Component {
    COMPONENT(SlotPartyEditPreset)
public:
    /// The longest name, counting a character outside ASCII as two.
    static constexpr int NAME_LIMIT = 18;

    VIEW(engine::Label, _nameText);
    VIEW_OPTIONAL(engine::Label, Text_Change);
    VIEW_OPTIONAL(engine::Label, Text_Change2);
    VIEW(engine::Button, _nameChangeBtn);
    VIEW_OPTIONAL(engine::GameObject, _lockMaskObj);
    /// The slot's content, which a locked islands slot hides under its lock.
    VIEW_OPTIONAL(engine::GameObject, _presetBody);
    VIEW_OPTIONAL(engine::Label, _lockDescText);
    VIEW(engine::Button, _loadBtn);
    VIEW(engine::Button, _saveBtn);
    VIEW_OPTIONAL(engine::Label, _stationText);
    VIEW_OPTIONAL(engine::Button, _withdrawBtn);
    VIEW_LIST(SlotFormationPos, _slotList);
    VIEW(engine::Label, _captainPresetIdText);
    VIEW(engine::Image, _captainPresetRoleImage);
    VIEW(UITypeSetting, _captainPresetAttributeType);
    VIEW(engine::Label, _captainPresetNameText);
    VIEW_OPTIONAL(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::GameObject, _familiarEmptyObj);
    VIEW(engine::Image, _familiarImage);

    static ParamRef MakeParam(const engine::Ref<features::PartyPreset>& preset, bool isIslands);
    static ParamRef MakeIslandsParam(int slot);

    void OnCreate();
    void OnActivate(const ParamRef& param);
    void BuildMember();
    void BuildMemberFromHeroIds(const std::vector<int>& heroIds);
    void BuildCaptainPreset();
    void BuildFamiliar();
    void BuildIslands();
    /// The captain of the islands battle party, which is made first when it is missing.
    void BuildCaptainPresetForIslands();
    void OnClickNameChangeBtn();
    /// Checks a new name and sends it; a refusal is a toast and sends nothing.
    void ChangeName(const std::string& text);
    void AfterChangeName();
    void OnClickLoadBtn();
    /// Islands: makes this slot's party the one that fights, when it holds a hero.
    void SetIslandsBattleParty();
    void OnClickSaveBtn();
    void AfterSavePreset();
    void OnClickWithdrawBtn();
    void AfterWithdraw();

    /// Why a preset name cannot be taken (a text key), or empty when it can.
    static std::string NameRefusal(const std::string& text);
    int presetId() const { return _preset ? _preset->preset_id : 0; }

private:
    void fillCaptain(int captainPresetId);
    /// The captain's figure shows once its look has loaded.
    void AfterLoadCaptainSD();
    engine::Ref<features::PartyPreset> _preset;
    bool _isIslands = false;
    int _islandsSlot = 0;
    bool _created = false;
};

/// The player's stored line-ups, opened from the party edit page.
class PopupPartyEditPreset : public UIBase {
    COMPONENT(PopupPartyEditPreset)
public:
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::RecyclingList, _scroll);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildScroll();

private:
    std::vector<engine::Ref<features::PartyPreset>> _presets;
};

/// The enhancement level of the party being edited and the bonus factor it gives, in percent.
class PopupPartyEnhance : public UIBase {
    COMPONENT(PopupPartyEnhance)
public:
    VIEW(engine::Label, _enhanceBuffText);
    VIEW(engine::Label, _valueText);
    VIEW(engine::Button, _dimBtn);

    static ParamRef MakeParam(int partyEnhanceBuff);
    /// The shown bonus for a level: 1.05 to the level, times 100.
    static std::string EffectText(int level);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildText();

private:
    int _partyEnhanceBuff = 0;
};

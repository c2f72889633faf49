/*
 * Hooks the captain feature into tables that other code reads: component types go to the component
 * registry, battle states to CombatMain, and small lookup callbacks to ResultItemUtil and to
 * UIManager's sample parameters. The callbacks capture nothing and do their lookups when they are
 * called, not when they are installed, so they follow whatever the captain tables and the player's
 * captain hold at that moment. Each source is plainly assigned to its target, so a later
 * assignment to the same target and kind replaces the one made here.
 */
#include "features/captain/CaptainInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/captain/battle/CaptainBattleStates.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/CaptainBattlePages.h"
#include "features/captain/screens/CaptainPopups.h"
#include "features/captain/screens/CaptainSlots.h"
#include "features/captain/screens/PageCaptainInfo.h"
#include "features/captain/screens/PanelCaptainSkin.h"
#include "features/captain/screens/SkeletonCustomizers.h"
#include "features/captain/screens/colorful/PageColorful.h"
#include "features/captain/screens/colorful/PopupColorfulChoice.h"
#include "features/captain/screens/colorful/PopupColorfulGamut.h"
#include "features/captain/screens/colorful/PopupColorfulIllustration.h"
#include "features/captain/screens/colorful/PopupColorfulInventory.h"
#include "features/captain/screens/colorful/PopupColorfulSmelt.h"
#include "features/captain/screens/user_info/PopupCustomize.h"
#include "features/captain/screens/user_info/PopupTutoCaptain.h"
#include "features/captain/screens/user_info/PopupUserInfo.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIManager.h"

namespace features {

// Works in three steps: component types first, then the battle states, then the callbacks. None of
// the steps reports a result.
void installCaptain() {
    using engine::ComponentRegistry;
    // The list is kept by hand. Each type is named as a template argument, so a new captain
    // component registered here needs its header included above as well as its own line.
    ComponentRegistry::add<SlotCaptainEquipBase>();
    ComponentRegistry::add<SlotCaptainEquipList>();
    ComponentRegistry::add<SlotCaptainEquipMount>();
    ComponentRegistry::add<SlotCaptainInfoPreset>();
    ComponentRegistry::add<SlotCaptainInfoTrait>();
    ComponentRegistry::add<SlotCaptainInfoTraitList>();
    ComponentRegistry::add<SlotCaptainBattleEnemy>();
    ComponentRegistry::add<SlotCaptainAwakenBattleResultProgress>();
    ComponentRegistry::add<ObjPureStar>();
    ComponentRegistry::add<SlotCaptainAwakenBattleStage>();
    ComponentRegistry::add<PanelCaptainInfoLevelup>();
    ComponentRegistry::add<PanelCaptainInfoEquip>();
    ComponentRegistry::add<PanelCaptainInfoPromote>();
    ComponentRegistry::add<CaptainAwakenObjAwakenSoul>();
    ComponentRegistry::add<PanelCaptainInfoAwaken>();
    ComponentRegistry::add<PageCaptainInfo>();
    ComponentRegistry::add<PopupCaptainInfoLevelUp>();
    ComponentRegistry::add<PopupCaptainEquipInfo>();
    ComponentRegistry::add<PopupCaptainInfoPromoteResult>();
    ComponentRegistry::add<PopupCaptainInfoAwakenResult>();
    ComponentRegistry::add<PopupCaptainInfoJob>();
    ComponentRegistry::add<PopupCaptainInfoPreset>();
    ComponentRegistry::add<PopupCaptainInfoTrait>();
    ComponentRegistry::add<PopupCaptainInfoStatus>();
    ComponentRegistry::add<PopupToastInfoCaptainRole>();
    ComponentRegistry::add<PopupCaptainInfoBattlePower>();
    ComponentRegistry::add<PageCaptainPromoteBattle>();
    ComponentRegistry::add<PageCaptainAwakenBattle>();
    ComponentRegistry::add<PopupBattleResultCaptainAwaken>();
    ComponentRegistry::add<PopupBattleResultCaptainPromote>();
    ComponentRegistry::add<PopupUserInfo>();
    ComponentRegistry::add<PopupUserInfoBuff>();
    ComponentRegistry::add<PopupUserInfoEdit>();
    ComponentRegistry::add<PopupUserInfoNameChange>();
    ComponentRegistry::add<PopupUserInfoTag>();
    ComponentRegistry::add<SlotUserInfoTagList>();
    ComponentRegistry::add<SlotCaptainSkin>();
    ComponentRegistry::add<PanelCaptainSkin>();
    ComponentRegistry::add<ObjSkinJewel>();
    ComponentRegistry::add<PageColorful>();
    ComponentRegistry::add<JewelStageSet>();
    ComponentRegistry::add<SlotColorfulSkinBag>();
    ComponentRegistry::add<PopupColorfulSmelt>();
    ComponentRegistry::add<PopupColorfulCreate>();
    ComponentRegistry::add<SlotColorfulChoiceSkin>();
    ComponentRegistry::add<PopupColorfulChoice>();
    ComponentRegistry::add<SlotColorfulGamut>();
    ComponentRegistry::add<PopupColorfulGamut>();
    ComponentRegistry::add<ObjClothesItem>();
    ComponentRegistry::add<ObjClothesName>();
    ComponentRegistry::add<ColorfulFilterOption>();
    ComponentRegistry::add<SlotColorfulClothing>();
    ComponentRegistry::add<PopupColorfulIllustration>();
    ComponentRegistry::add<PopupColorfulInventory>();
    ComponentRegistry::add<SlotCaptainCustomColor>();
    ComponentRegistry::add<SlotCaptainCustomHair>();
    ComponentRegistry::add<SlotCaptainCustomEye>();
    ComponentRegistry::add<PopupCustomize>();
    ComponentRegistry::add<PopupTutoCaptain>();
    ComponentRegistry::add<CaptainCustomizer>();
    ComponentRegistry::add<PlayerSkinControl>();
    ComponentRegistry::add<SpineCustomizer>();
    ComponentRegistry::add<SpineUICustomizer>();
    registerCaptainBattleStates();
    // Reward lines name the captain's gear, looks and look stones from the captain tables.
    using foundation::ResultItemUtil;
    using Target = foundation::ResultItemTarget;
    // The return type is spelled out so that what the table gives is turned into an optional here,
    // the form that can also say "no name".
    ResultItemUtil::nameSources[Target::CaptainEquipment] = [](int id) -> std::optional<std::string> {
        return CaptainDataSet::GetEquipName(id);
    };
    // Of the three targets wired here only the outfit gets a name, a description and an icon;
    // equipment has a name and an icon, and the colour stone a name alone.
    ResultItemUtil::nameSources[Target::CaptainSkin] = [](int id) -> std::optional<std::string> {
        return CaptainDataSet::GetCaptainSkinName(id);
    };
    ResultItemUtil::descSources[Target::CaptainSkin] = [](int id) -> std::optional<std::string> {
        return CaptainDataSet::GetCaptainSkinDesc(id);
    };
    // The icon sources leave the return type to the table call, unlike the name and description
    // sources above.
    ResultItemUtil::iconSources[Target::CaptainEquipment] = [](int id) { return CaptainDataSet::GetEquipIcon(id); };
    ResultItemUtil::iconSources[Target::CaptainSkin] = [](int id) { return CaptainDataSet::GetCaptainSkinIcon(id); };
    // Hands out the gender as a plain int, so the reward code needs no captain type to ask for it.
    ResultItemUtil::captainGender = [] {
        auto captain = PlayerDataSet::GetPlayerCaptain();
        // Both pointers are tested from left to right before the gender is read. Without a captain
        // or its view the answer is 0, which a caller cannot tell from a gender whose enum value
        // is 0.
        return captain && captain->captainView ? static_cast<int>(captain->captainView->gender) : 0;
    };
    ResultItemUtil::nameSources[Target::CaptainSkinColorStone] = [](int id) {
        return CaptainSkinColorDataSet::GetItemName(id);
    };
    // The status popup is opened with a captain's numbers; the screen checks show the player's own.
    UIManager::sampleParams().set(UI::Type::CaptainInfoStatus,
                                  [] { return PopupCaptainInfoStatus::MakeParam(CaptainCombatData::ForPlayer(1)); });
    // The colour range is of one outfit with variants: the worn one where it has some, else the first offered.
    UIManager::sampleParams().set(UI::Type::ColorfulGamut, [] {
        // Read anew each time the sample is asked for, so a change of outfit shows without
        // installing again.
        auto captain = PlayerDataSet::GetPlayerCaptain();
        // With no captain or no view the worn outfit counts as id 0, which then goes through the
        // same test as a real id.
        int worn = captain && captain->captainView ? captain->captainView->set_skin : 0;
        // An outfit qualifies only if it has a display colour model. Say outfit 7 is worn and has
        // none, and the choices are 3 without a model and 5 with one: 7 fails here, the loop
        // passes over 3, and the popup gets 5.
        if (CaptainSkinColorDataSet::GetDisplayColorModel(worn)) return PopupColorfulGamut::MakeParam(worn);
        // List order decides, as the first match returns at once; null entries are stepped over
        // before their id is read.
        for (auto& choice : CaptainSkinColorDataSet::GetConfigChoiceList())
            if (choice && CaptainSkinColorDataSet::GetDisplayColorModel(choice->captainskin_id))
                return PopupColorfulGamut::MakeParam(choice->captainskin_id);
        // Reached when neither the worn outfit nor a listed one has variants; the popup's
        // parameter is then an empty one. The lambda's return type is deduced, so every return in
        // it has to be a ParamRef.
        return ParamRef();
    });
}

}  // namespace features

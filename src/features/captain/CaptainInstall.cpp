#include "features/captain/CaptainInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/captain/battle/CaptainBattleStates.h"
#include "features/captain/screens/CaptainBattlePages.h"
#include "features/captain/screens/CaptainPopups.h"
#include "features/captain/screens/CaptainSlots.h"
#include "features/captain/screens/PageCaptainInfo.h"
#include "features/captain/screens/user_info/PopupUserInfo.h"

namespace features {

void installCaptain() {
    using engine::ComponentRegistry;
    ComponentRegistry::add<SlotCaptainEquipBase>();
    ComponentRegistry::add<SlotCaptainEquipList>();
    ComponentRegistry::add<SlotCaptainEquipMount>();
    ComponentRegistry::add<SlotCaptainInfoPreset>();
    ComponentRegistry::add<SlotCaptainInfoTrait>();
    ComponentRegistry::add<SlotCaptainInfoTraitList>();
    ComponentRegistry::add<SlotCaptainBattleEnemy>();
    ComponentRegistry::add<SlotCaptainAwakenBattleResultProgress>();
    ComponentRegistry::add<SlotCaptainAwakenBattleStage>();
    ComponentRegistry::add<PanelCaptainInfoLevelup>();
    ComponentRegistry::add<PanelCaptainInfoEquip>();
    ComponentRegistry::add<PanelCaptainInfoPromote>();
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
    registerCaptainBattleStates();
}

}  // namespace features

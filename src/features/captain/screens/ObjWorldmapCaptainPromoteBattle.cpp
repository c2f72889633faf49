#include "features/captain/screens/ObjWorldmapCaptainPromoteBattle.h"

#include "engine/scene/GameObject.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/ui/UIManager.h"

namespace features {

void ObjWorldmapCaptainPromoteBattle::OnCreate() {
    ObjWorldmapContents::OnCreate();
    setContents(ContentsType::CaptainPromoteBattle);
}

void ObjWorldmapCaptainPromoteBattle::OnActivate() {
    bool awakenOpen = ContentsDataSet::IsContentsUnlock(ContentsType::CaptainAwakenBattle);
    gameObject().setActive(!awakenOpen);
    if (!awakenOpen) ObjWorldmapContents::OnActivate();
}

void ObjWorldmapCaptainPromoteBattle::OnClickBtn() {
    ObjWorldmapContents::OnClickBtn();
    if (!IsUnlock()) {
        playLockToast();
        return;
    }
    CombatLobbyMain::EnterLobby(CombatLobbyMain::MakeBaseParam(GameMode::CaptainPromoteReady, PartyType::CaptainPromote,
                                                               UI::Type::CaptainPromoteBattle, nullptr));
}

}  // namespace features

#include "features/captain/screens/ObjWorldmapCaptainPromoteBattle.h"

#include "engine/scene/GameObject.h"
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
    // TODO(battle): CombatLobbyMain::EnterLobby with game mode CaptainPromoteReady and party CaptainPromote; until
    // the lobby is built the trials' page opens on its own.
    UIManager::show(UI::Type::CaptainPromoteBattle);
}

}  // namespace features

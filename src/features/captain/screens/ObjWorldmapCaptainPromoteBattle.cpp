#include "features/captain/screens/ObjWorldmapCaptainPromoteBattle.h"

#include "engine/scene/GameObject.h"
#include "features/captain/screens/CaptainBattlePages.h"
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
    PageCaptainPromoteBattle::EnterLobby();
}

}  // namespace features

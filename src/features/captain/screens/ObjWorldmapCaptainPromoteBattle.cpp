/*
 * Decides whether the promotion trials keep a place on the world map and what a tap on them does.
 * BuildInfo takes the entry away once the awakening battles are unlocked, and OnClickBtn answers a
 * locked entry with a toast and an open one with the lobby.
 */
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
    // Shown until the open look below finds the sanctuary open.
    gameObject().setActive(true);
    ObjWorldmapContents::OnActivate();
}

void ObjWorldmapCaptainPromoteBattle::BuildInfo() {
    bool awakenOpen = ContentsDataSet::IsContentsUnlock(ContentsType::CaptainAwakenBattle);
    // Needed both ways round.
    gameObject().setActive(!awakenOpen);
    if (!awakenOpen) _typeSetting->active(1);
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

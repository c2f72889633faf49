/*
 * Writes the pet dungeon's ticket count on its world map object and leads a tap into the battle
 * lobby. The lobby is entered from the callback of the dungeon request, not straight from the tap.
 */
#include "features/companions/screens/pet/ObjWorldmapPetDungeon.h"

#include "features/battle/view/CombatLobbyMain.h"
#include "features/companions/data/PetDataSet.h"
#include "features/companions/logic/PetLogic.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

void ObjWorldmapPetDungeon::OnCreate() {
    ObjWorldmapContents::OnCreate();
    setContents(ContentsType::Pet);
}

void ObjWorldmapPetDungeon::BuildTicket() {
    // The label may be absent, in which case there is nothing to write.
    if (!_ticketText) return;
    auto dungeon = PetDataSet::GetPlayerPetDungeon();
    auto settings = PetDataSet::GetPetConstModel();
    // A missing dungeon record or settings row counts as 0; with 3 held of 5 the text reads "3/5".
    int held = dungeon ? dungeon->ticket_count : 0;
    _ticketText->setText(foundation::ZUtil::commaNotation(held) + "/" +
                         foundation::ZUtil::commaNotation(settings ? settings->max_ticket : 0));
}

void ObjWorldmapPetDungeon::OnClickBtn() {
    ObjWorldmapContents::OnClickBtn();
    // A locked dungeon ends here with its toast, before any request is made.
    if (!IsUnlock()) {
        playLockToast();
        return;
    }
    // The page shows the tickets and their countdown as the server has them now.
    PetLogic::DungeonPage([] {
        CombatLobbyMain::EnterLobby(CombatLobbyMain::MakeBaseParam(GameMode::PetDungeonReady, PartyType::PetDungeon,
                                                                   UI::Type::PetDungeon, nullptr));
    });
}

}  // namespace features

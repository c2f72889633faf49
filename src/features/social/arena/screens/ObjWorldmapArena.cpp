/*
 * Shows the arena's state and tickets on the world map and takes the player into the lobby.
 * BuildInfo picks the state from the season and aims the timer at the next ticket; when that is
 * due, fresh arena info is asked for and BuildInfo runs again, which aims the timer anew. A tap
 * passes the lock and season checks, then loads the arena page data before the lobby is entered.
 */
#include "features/social/arena/screens/ObjWorldmapArena.h"

#include "features/social/arena/logic/ArenaLogic.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

void ObjWorldmapArena::OnCreate() {
    ObjWorldmapContents::OnCreate();
    setContents(ContentsType::Arena);
    _ticketTimer.setTickCallback([this] { OnTickTicketTimer(); });
    _ticketTimer.setCompleteCallback([this] { OnCompleteTicketTimer(); });
}

void ObjWorldmapArena::BuildInfo() {
    auto season = ArenaDataSet::getArenaSeason();
    if (!season) {
        BuildLock();
        return;
    }
    _typeSetting->active(season->isSeasonClosed() ? 3 : 1);
    auto p = PlayerArena();
    auto c = ArenaDataSet::GetArenaConstModel();
    // The next ticket is due one tick after the last update: updated at 1,000 with a tick of 600,
    // the timer ends at 1,600.
    _ticketTimer.setTime(p ? p->ticket_update_at + (c ? c->ticket_tick : 0) : 0);
    BuildTicket();
}

void ObjWorldmapArena::BuildTicket() {
    if (!_ticketText) return;
    auto p = PlayerArena();
    auto c = ArenaDataSet::GetArenaConstModel();
    std::string cap = foundation::ZUtil::commaNotation(c ? c->max_ticket : 0);
    _ticketText->setText((p ? std::to_string(p->ticket_count) : std::string("0")) + " / " + cap);
}

void ObjWorldmapArena::OnCompleteTicketTimer() {
    // The answer may come after this object is gone, so the callback holds a handle and does
    // nothing when it no longer resolves.
    auto self = handle<ObjWorldmapArena>();
    ArenaLogic::Info([self] {
        if (auto* s = self.tryGet()) s->AfterInfo();
    });
}

void ObjWorldmapArena::AfterInfo() {
    BuildInfo();
    // BuildInfo returns at the lock when there is no season, before it reaches the tickets, so
    // they are drawn here as well.
    BuildTicket();
}

void ObjWorldmapArena::OnClickBtn() {
    ObjWorldmapContents::OnClickBtn();
    auto season = ArenaDataSet::getArenaSeason();
    // The missing season has to be caught first, since the next test reads it.
    if (!season || !IsUnlock()) {
        playLockToast();
        return;
    }
    if (season->isSeasonClosed()) {
        UIManager::playToast(foundation::Locale::get("SERVER_closed_arena_season"));
        return;
    }
    auto self = handle<ObjWorldmapArena>();
    ArenaLogic::ArenaPage([self] {
        if (auto* s = self.tryGet()) s->AfterPage();
    });
}

void ObjWorldmapArena::AfterPage() { ArenaLogic::EnterLobby(); }

}  // namespace features

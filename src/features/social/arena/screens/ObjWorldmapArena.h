#pragma once
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/stage/screens/worldmap/ObjWorldmapContents.h"
#include "foundation/core/TickGenerator.h"

namespace features {

/// The arena on the world map: open or not, the season running or settling, and the tickets against their cap,
/// asked for again when the next ticket is due. A tap loads the arena and enters its lobby.
class ObjWorldmapArena : public ObjWorldmapContents {
    COMPONENT(ObjWorldmapArena)
public:
    static Ref<features::PlayerArena> PlayerArena() { return ArenaDataSet::getPlayerArena(); }
    void OnCreate() override;
    void BuildInfo() override;
    void BuildTicket() override;
    bool IsEvent() override { return false; }
    void OnClickBtn() override;
    void AfterPage();
    void OnTickTicketTimer() { BuildTicket(); }
    void OnCompleteTicketTimer();
    void AfterInfo();

private:
    foundation::RemainTimer _ticketTimer;
};

}  // namespace features

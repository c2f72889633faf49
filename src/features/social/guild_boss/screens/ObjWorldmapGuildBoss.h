#pragma once
#include "features/stage/screens/worldmap/ObjWorldmapContents.h"

namespace features {

/// The guild's contents on the world map: the guild boss tickets and the cash boss ticket. A guild member is led
/// to the choice between the two bosses, anyone else to the guild search. Looks: 1 season open, 2 season over,
/// 3 no guild.
class ObjWorldmapGuildBoss : public ObjWorldmapContents {
    COMPONENT(ObjWorldmapGuildBoss)
public:
    VIEW_OPTIONAL(engine::Label, _ticketText2);
    void OnCreate() override;
    void BuildInfo() override;
    void BuildTicket() override;
    bool IsEvent() override { return false; }
    void BuildReddot() override {}
    void OnClickBtn() override;
};

}  // namespace features

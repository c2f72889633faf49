#pragma once
#include "features/stage/screens/worldmap/ObjWorldmapContents.h"

namespace features {

/// The pet dungeon on the world map, with the tickets held. A tap asks the server for the dungeon's state and then
/// enters the battle lobby on the dungeon's page.
class ObjWorldmapPetDungeon : public ObjWorldmapContents {
    COMPONENT(ObjWorldmapPetDungeon)
public:
    void OnCreate() override;
    void BuildInfo() override { _typeSetting->active(1); }
    void BuildTicket() override;
    bool IsEvent() override { return false; }
    void OnClickBtn() override;
};

}  // namespace features

// The resource dungeons of the game server, one content a file.
#include "server/Sandbox.h"

namespace sandbox {

void installDungeonMine(Server& server);
void installDungeonFlyIsland(Server& server);
void installDungeonSoul(Server& server);
void installDungeonWasteland(Server& server);

void installDungeons(Server& server) {
    installDungeonMine(server);
    installDungeonFlyIsland(server);
    installDungeonSoul(server);
    installDungeonWasteland(server);
}

}  // namespace sandbox

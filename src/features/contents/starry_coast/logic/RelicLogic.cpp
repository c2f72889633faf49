/*
 * Sends the relic restore request, then applies the reply to the relic, hero and captain data
 * before telling listeners and the caller. The callback waits in one static slot, so a second
 * request sent before the reply replaces the first one's callback.
 */
#include "features/contents/starry_coast/logic/RelicLogic.h"

#include "features/contents/starry_coast/data/RelicDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/MM.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"

namespace features {

using engine::Json;
using foundation::Response;
using foundation::ServerOverlay;

void RelicLogic::restore(int relicId, Action cb) {
    restoreCb = std::move(cb);
    ServerOverlay::send("relic/restore", &RelicLogic::AfterRestore, {{"relic_id", relicId}});
}

void RelicLogic::AfterRestore(Response& res) {
    const Json& r = res.json;
    if (r.isObject()) {
        RelicDataSet::SetPlayerRelic(r[PlayerRelic::KEY]);
        if (r["hero"].isArray()) HeroDataSet::updateHeroList(r["hero"]);
        if (r["player_captain"].isObject()) PlayerDataSet::setPlayerCaptain(r["player_captain"]);
    }
    MissionDataSet::SetCanClearViewList(r, true);
    // Published after the stores above, so listeners reading RelicDataSet find the reply already
    // applied.
    foundation::MM::pub(foundation::MMKey::RelicChange);
    if (restoreCb) restoreCb();
    ServerOverlay::hide();
}

}  // namespace features

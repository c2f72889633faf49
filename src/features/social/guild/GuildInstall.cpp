#include "features/social/guild/GuildInstall.h"

#include "features/battle/battle/records/StatLayers.h"
#include "features/battle/view/DummyShipObject.h"
#include "features/social/guild/data/GuildDataSet.h"

namespace features {

void installGuild() {
    // The research of the player's guild lends penetration, attack speed, skill chance and critical magnitude.
    StatLayers::terms().guildResearch = [](int researchId) {
        return static_cast<float>(GuildDataSet::getCurResearchValue(researchId).toDouble());
    };
    // The guild boss field shows other members' ships: their names and ships come from the member list.
    DummyShipObject::memberSource = [](int playerId) -> std::optional<DummyMember> {
        auto member = GuildDataSet::getGuildMember(playerId);
        if (!member) return std::nullopt;
        DummyMember out;
        out.player_name = member->player_name;
        out.corvane_id = member->captainView ? member->captainView->corvane_id : 0;
        // TODO(guild-boss): the member's line-up of heroes comes with the guild boss's party views.
        return out;
    };
}

}  // namespace features

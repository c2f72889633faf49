#pragma once
#include "features/social/raid/data/RaidDataSet.h"
#include "features/stage/screens/worldmap/ObjWorldmapContents.h"

namespace features {

/// The raid on the world map: open or not, the season open or closed, and the summon stones against their cap.
/// A tap reloads the raid state and enters its lobby.
class ObjWorldmapRaid : public ObjWorldmapContents {
    COMPONENT(ObjWorldmapRaid)
public:
    static Ref<features::PlayerRaid> PlayerRaid() { return RaidDataSet::PlayerRaid; }
    void OnCreate() override;
    void BuildInfo() override;
    void BuildTicket() override;
    bool IsEvent() override { return false; }
    void OnClickBtn() override;
    void AfterPage();
    /// Closed without a season, too.
    static bool SeasonClosed();
};

}  // namespace features

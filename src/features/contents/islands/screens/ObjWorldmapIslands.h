#pragma once
#include <string>

#include "features/stage/screens/worldmap/ObjWorldmapContents.h"

namespace features {

/// The islands on the world map: open while the content is unlocked and a season runs; a tap brings the server's
/// contents up to date, loads the season and opens the islands map.
class ObjWorldmapIslands : public ObjWorldmapContents {
    COMPONENT(ObjWorldmapIslands)
public:
    static constexpr const char* SeasonNotOpenLocaleKey = "ISLANDS.SEASON_NOT_OPEN";
    static constexpr const char* SeasonNotOpenDefaultText = "赛季未开启";

    void OnCreate() override;
    void OnActivate() override;
    void BuildInfo() override { _typeSetting->active(1); }
    void BuildTicket() override {}
    bool IsEvent() override { return false; }
    void OnClickBtn() override;
    static bool IsSeasonOpen();
    static std::string GetSeasonNotOpenMessage();
};

}  // namespace features

#pragma once
#include "features/stage/screens/worldmap/ObjWorldmapContents.h"

namespace features {

/// The captain's promotion trials on the world map. Locked, it shows their lock text; open, it gives its place to the
/// sanctuary once the awakening battles open too.
class ObjWorldmapCaptainPromoteBattle : public ObjWorldmapContents {
    COMPONENT(ObjWorldmapCaptainPromoteBattle)
public:
    void OnCreate() override;
    void OnActivate() override;
    void BuildInfo() override;
    void BuildTicket() override {}
    bool IsEvent() override { return false; }
    void OnClickBtn() override;
};

}  // namespace features

#pragma once
#include "features/stage/screens/worldmap/ObjWorldmapContents.h"

namespace features {

/// The captain's promotion trials on the world map. Once the awakening battles open, the sanctuary takes its place.
class ObjWorldmapCaptainPromoteBattle : public ObjWorldmapContents {
    COMPONENT(ObjWorldmapCaptainPromoteBattle)
public:
    void OnCreate() override;
    void OnActivate() override;
    void BuildInfo() override { _typeSetting->active(1); }
    void BuildTicket() override {}
    bool IsEvent() override { return false; }
    void OnClickBtn() override;
};

}  // namespace features

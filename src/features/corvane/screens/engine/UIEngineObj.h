#pragma once
#include <array>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/Toggle.h"

namespace features {

/// The engine room's picture: four engine parts, one more shown every five grades of each block of twenty, and
/// five fires, one lit by the grade.
class UIEngineObj : public engine::Component {
    COMPONENT(UIEngineObj)
public:
    std::array<engine::Handle<engine::GameObject>, 4> _enginePartArr;
    std::array<engine::Handle<engine::Toggle>, 5> _fireToggleArr;
    int idx = 0;
    void buildFireToggle(int grade);
    void buildEngineParts(int grade);
    /// How many parts a grade shows.
    static int partCount(int grade);

protected:
    void awake() override;
};

}  // namespace features

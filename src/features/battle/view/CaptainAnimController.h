#pragma once
#include "features/battle/view/TarrantAnimController.h"

namespace features {

/// The captain's figure controller: its skill is the animation of its role ("skill_tanker" and so on), and only
/// "skill" for a captain without a role. A skeleton lacking that animation keeps playing what it plays.
class CaptainAnimController : public TarrantAnimController {
    COMPONENT(CaptainAnimController)
public:
    void Skill() override;
    /// The skill animation of a role.
    static const char* SkillAnimation(foundation::Role role);
};

}  // namespace features

/*
 * Maps the captain's role to the name of a skill animation, which Skill hands to PlayOneAnimation.
 */
#include "features/battle/view/CaptainAnimController.h"

namespace features {

const char* CaptainAnimController::SkillAnimation(foundation::Role role) {
    switch (role) {
        case foundation::Role::Tanker:
            return "skill_tanker";
        case foundation::Role::MeleeDealer:
            return "skill_meleedealer";
        case foundation::Role::RangeDealer:
            return "skill_rangedealer";
        case foundation::Role::Supporter:
            return "skill_supporter";
        default:
            // A role without a case above lands here, so one added later plays the plain skill.
            return "skill";
    }
}

void CaptainAnimController::Skill() { PlayOneAnimation(0, SkillAnimation(m_unitRole), animatorSpeed(), false); }

}  // namespace features

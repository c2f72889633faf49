#pragma once
// A new player who follows the guide, as the journeys of a new account play it.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "features/missions/data/MissionTables.h"

namespace testing_support {

class Driver;

/// The guide step the player is on; past the last one the chain is done.
int guideId();
/// The back key until neither a page nor a popup shows over the stage.
bool backToTheStage(Driver& driver);

/// A new player who follows the guide: each call looks at the screen once and does what the player would do next,
/// in this order: read the story and the tutorial on, close what a reply brought, claim a finished guide step at the
/// stage's mission box, tap what the guide's arrow points at, do the step's task on the screen the arrow led to, or
/// else go back towards the stage and let the ship fly. `did` says what was done, for the failure message.
struct GuidedPlayer {
    Driver& driver;
    std::vector<std::string> did;
    bool partyFilled = false;
    /// The player's own choices where a step offers several: the recruitment's button, and which of the alchemy's
    /// offers (its slot, counted from 0) the guided creation takes.
    std::string recruitButton = "_oneBtn";
    int alchemyOffer = 0;
    int highest = 0;
    double climbedAt = 0;
    /// When the ship last reached a stage further than any before; a boss tried and lost leaves it.
    double reachedAt = 0;
    /// A player who chases levels goes to the next boss as soon as the servers offer it, at most this often (game
    /// seconds); 0 waits until the stages stop climbing.
    double bossEvery = 0;
    double triedBossAt = -1e9;
    /// A player who grows the crew once the stages stop climbing, at most this often (game seconds): collects the
    /// voyage's log, levels the party's heroes with magicite, sets the enchants buying by themselves and takes the
    /// engine's steps for metal; 0 never does.
    double growEvery = 0;
    double grewAt = -1e9;
    /// The buttons whose guide arrow was found out of sight, each told once.
    std::set<std::string> unseenArrows;
    /// The guide steps already told to point at a locked button.
    std::set<int> lockedSteps;

    void note(const std::string& what);
    bool tapped(const std::string& name, const std::string& what);
    void step();
    bool task(features::MissionObjective objective);
    /// One round of growing the crew, each through its own button from the stage; back on the stage after it.
    void grow();
    bool collectVoyage();
    bool levelHeroes();
    bool enchant();
    bool reinforceEngine();
    std::string trail() const;
};

/// From the title through the opening and the captain's card, then the guide's steps up to the return to base (the
/// later ones wait for contents further on), looking at the screen as `player` does; `between` runs after each look.
/// A step that leads nowhere for ten minutes of play is a dead end and fails.
void followTheGuide(Driver& driver, GuidedPlayer& player, const std::function<double()>& elapsed,
                    const std::function<void()>& between = {});

}  // namespace testing_support

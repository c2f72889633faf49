#pragma once
#include <functional>

namespace foundation {
struct Response;
}

namespace features {

/// The pet actions of the game server: one function per action, one after-handler per reply. Each call keeps the
/// caller's callback in its action's slot; the after-handler hands the reply to the pet data set, calls back and
/// closes the server overlay. The battle start shows no error popup: its failure callback is the only answer to a
/// refusal. It does show the overlay, as the other paid starts do, because a lost reply is followed by asking the
/// holdings and the page again under it.
class PetLogic {
public:
    using Action = std::function<void()>;

    /// Both paid: after a lost or broken reply the holdings and the pets' records (which come only with the
    /// player's state) are asked again and `failed` runs.
    static void LevelUp(Action done, int petId, Action failed);
    static void Buy(Action done, Action failed);
    static void DungeonPage(Action done);
    /// The start takes a ticket. After a failure `fail` runs at once; the ticket it may have taken comes back with
    /// the holdings and the dungeon's page asked again, after which `redraw` runs.
    static void DungeonBattleStart(Action done, Action fail, Action redraw = nullptr);
    /// `level` is the number of boss levels completed.
    /// `failed` runs when the result is not taken, after the error popup.
    static void DungeonBattleEnd(int level, int battleId, Action done, Action failed);

    static void AfterLevelUp(foundation::Response& res);
    static void AfterBuy(foundation::Response& res);
    static void AfterDungeonPage(foundation::Response& res);
    static void AfterDungeonBattleStart(foundation::Response& res);
    static void AfterDungeonBattleFail(foundation::Response& res);
    static void AfterDungeonBattleEnd(foundation::Response& res);

    static void reset();

private:
    static inline Action _levelUpCb, _buyCb, _dungeonPageCb, _dungeonBattleStartCb, _dungeonBattleFailCb,
        _dungeonBattleEndCb;
};

}  // namespace features

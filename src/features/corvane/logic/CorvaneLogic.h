#pragma once
#include <functional>

#include "foundation/session/Comm.h"

namespace features {

/// The two ship requests: the ship hub's page and the change of the flown ship.
class CorvaneLogic {
public:
    using Action = std::function<void()>;
    /// The hub's page; `failed` runs after the transport has told the player of a failure.
    static void Page(Action cb, Action failed = nullptr);
    static void Change(int corvaneId, Action cb);

private:
    static void AfterPage(foundation::Response& res);
    static void AfterChange(foundation::Response& res);
    static inline Action _pageCb, _changeCb;
};

/// The two room requests: a level-up paid in essence and the placement of two heroes.
class FacilityLogic {
public:
    using Action = std::function<void()>;
    static void levelUp(int facilityType, Action cb);
    static void setHero(int facilityType, int heroId1, int heroId2, Action cb);

private:
    static void AfterLevelUp(foundation::Response& res);
    static void AfterSetHero(foundation::Response& res);
    static inline Action _levelUpCb, _setHeroCb;
};

}  // namespace features

#pragma once
#include <functional>
#include <vector>

#include "foundation/core/ResultItem.h"

namespace foundation {
struct Response;
}

namespace features {

/// The claims of the collection book, the equipment collections and the relationships. Each call keeps its
/// callback in its action's slot; the after-handler stores the reply, calls back and ends the server overlay.
/// Failures take the transport's popup.
class CollectionLogic {
public:
    using Action = std::function<void()>;

    static void collectionHero(int heroId, int grade, Action done);
    static void collectionEquipmentLevelUp(int collectionId, Action done);
    static void collectRelationship(int relationshipId, Action done);

    static void AfterCollectionHero(foundation::Response& res);
    static void AfterCollectionEquipment(foundation::Response& res);
    static void AfterCollectRelationship(foundation::Response& res);

    static void reset() { _heroCb = _equipmentCb = _relationshipCb = nullptr; }

private:
    static inline Action _heroCb, _equipmentCb, _relationshipCb;
};

/// The relationship pass's actions. They report their failures only to their own handlers: the page is silent,
/// a single claim toasts the server's reason, claiming everything is silent.
class RelationshipPassLogic {
public:
    using Action = std::function<void()>;
    using RewardAction = std::function<void(const std::vector<foundation::ResultItemRef>&)>;

    static void Page(Action done);
    static void Clear(int contentId, int level, bool isGold, RewardAction done);
    static void AllClear(int contentId, RewardAction done);

    static void AfterPage(foundation::Response& res);
    static void AfterPageFail(foundation::Response& res);
    static void AfterClear(foundation::Response& res);
    static void AfterClearFail(foundation::Response& res);
    static void AfterAllClear(foundation::Response& res);
    static void AfterAllClearFail(foundation::Response& res);
    /// What both claims store from their reply, before the reward lines are applied.
    static void ApplyClearResponse(const engine::Json& reply);

    static void reset() {
        _pageCb = nullptr;
        _clearCb = _allClearCb = nullptr;
    }

private:
    static void applyRewards(const engine::Json& reply, const RewardAction& done);

    static inline Action _pageCb;
    static inline RewardAction _clearCb, _allClearCb;
};

}  // namespace features

#pragma once
#include <functional>
#include <string>

#include "foundation/core/ParamValue.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/Comm.h"

namespace features {

/// The universal collection's actions on the game server. Each after-handler feeds its reply to the data set,
/// applies the reward lines, publishes `UniversalCollectionUpdate` where the collection changed, ends the overlay
/// and then calls the caller's callback. A refused reply never reaches them: the transport shows its popup.
class UniversalCollectionLogic {
public:
    using Action = std::function<void()>;
    using Target = foundation::ResultItem::Target;
    using Response = foundation::Response;

    /// `targetPlayerId` 0 is the player's own collection, which also fetches the attack bonus again.
    static void Main(int targetPlayerId, Action cb);
    /// Before a visit: true for the callback when the owner hides the whole collection.
    static void CheckVisitorAccess(int targetPlayerId, std::function<void(bool blocked)> cb);
    static void ModuleDetail(int moduleId, int targetPlayerId, Action cb);
    static void ItemDetail(int moduleId, Target rewardType, int rewardId, int targetPlayerId, Action cb);
    static void BoxClaim(int moduleId, Action cb);
    static void StarUp(int moduleId, Target rewardType, int rewardId, int targetStar, Action cb);
    static void AchieveInfo(int targetPlayerId, Action cb);
    static void AchieveReward(int slotId, Action cb);
    static void BonusDetail(Action cb);
    /// The bonus asked again without an overlay of its own. After a page load or a star-up the overlay that
    /// action showed stays up until this reply is in (`endsShownOverlay`); alone, it leaves every overlay be.
    static void RefreshBonusDetail(Action cb, bool endsShownOverlay = false);
    /// Mode 3 sends both lists (module ids and tab kinds, joined with ","); any other mode only itself.
    static void PrivacySet(int privacyMode, const std::string& hiddenCollectionIds, const std::string& hiddenTabTypeIds,
                           Action cb);
    static void PrivacyDetail(Action cb);
    static void DirectPurchase(int moduleId, Target rewardType, int rewardId, Action cb);
    static void DirectPurchaseByItemId(int itemId, Action cb);

    static void AfterMain(Response& res);
    static void AfterModuleDetail(Response& res);
    static void AfterItemDetail(Response& res);
    static void AfterBoxClaim(Response& res);
    static void AfterStarUp(Response& res);
    static void AfterAchieveInfo(Response& res);
    static void AfterAchieveReward(Response& res);
    static void AfterBonusDetail(Response& res);
    static void AfterPrivacySet(Response& res);
    static void AfterPrivacyDetail(Response& res);
    static void AfterDirectPurchase(Response& res);

    static int RequestTargetPlayerId() { return _requestTargetPlayerId; }
    /// Forgets the stored callbacks and remembered values (a new login, tests).
    static void reset();

private:
    static void Request(const std::string& action, foundation::ResponseCallback after,
                        const foundation::Params& params = {});
    static void Finish(const Action& cb);
    static void publish();

    static inline Action _mainCb, _moduleDetailCb, _itemDetailCb, _boxClaimCb, _starUpCb, _achieveInfoCb,
        _achieveRewardCb, _bonusDetailCb, _privacySetCb, _privacyDetailCb, _directPurchaseCb;
    static inline int _requestTargetPlayerId = 0;
    static inline Target _requestRewardType = Target::None;
    static inline int _requestRewardId = 0;
    static inline int _requestTargetStar = 0;
    /// Whether the last bonus request showed the overlay (the plain one) or not (the refresh).
    static inline bool _bonusShowsOverlay = false;
};

}  // namespace features

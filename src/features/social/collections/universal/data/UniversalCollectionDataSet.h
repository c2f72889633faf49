#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/social/collections/universal/data/UniversalCollectionBeans.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/ResultItem.h"

namespace features {

/// The universal collection for the whole run: the static tables in lookup indexes, the collection now loaded (the
/// player's own, or another player's while visiting), the last reply of each detail action, the level rewards, the
/// attack bonus the heroes take, the red-dot flags, and the privacy the visitor's screens obey.
class UniversalCollectionDataSet {
public:
    using Target = foundation::ResultItem::Target;
    template <class T>
    using Ref = engine::Ref<T>;
    using Json = engine::Json;

    static constexpr const char* ModelSetKey = "universal_collection_model_set";
    /// The module the collection page shows as coming soon.
    static constexpr int ComingSoonCollectionId = 101;

    // ---- tables ----
    static void InitModel(const Json& json);
    static Ref<CollectionAchieveModel> GetAchieveModel(int id);
    /// Every level by threshold, then id.
    static std::vector<Ref<CollectionAchieveModel>> GetAchieveModelList();
    static std::vector<Ref<CollectionAchieveRewardModel>> GetAchieveRewardModelList(int slotId);
    static std::vector<Ref<CollectionComponentTabModel>> GetTabModelList(int moduleId);
    static Ref<CollectionComponentTabModel> GetTabModelByTypeId(int moduleId, int tabTypeId);
    /// One entry per module, its first tab, by `order_1` then module id.
    static std::vector<Ref<CollectionComponentTabModel>> GetCollectionBookList();
    static bool IsComingSoonCollection(int moduleId) { return moduleId == ComingSoonCollectionId; }
    static bool IsEmptyShelfCollection(int moduleId) { return moduleId > 1000; }
    static std::string GetCollectionBookIconName(int moduleId);
    static std::string GetCollectionName(int moduleId);
    /// An item's key: its module, reward type and reward id, each whole, so no two items share one.
    using DetailsKey = std::tuple<int, int, int>;
    static DetailsKey MakeDetailsKey(int moduleId, Target rewardType, int rewardId);
    static DetailsKey MakeDetailsKey(const CollectionComponentDetailsModel& row);
    static Ref<CollectionComponentDetailsModel> GetDetailsModel(int moduleId, Target rewardType, int rewardId);
    static Ref<CollectionStarLevelModel> GetStarLevelModel(int templateId, int star);
    static std::vector<Ref<CollectionComponentBoxModel>> GetBoxModelList(int moduleId);
    static Ref<CollectionComponentBoxModel> GetBoxModelByModuleLevel(int moduleId, int moduleLevel);
    static int GetModuleStageBaseAmount(int moduleId, int moduleLevel);
    static int GetModuleStageCurrentValue(int moduleId, int moduleLevel, int moduleValue);
    static int GetModuleStageRequiredAmount(int moduleId, int moduleLevel);
    /// Stays false at and past the last box (the last stage shows "value/1" with a full bar).
    static bool IsMaxModuleLevel(int moduleId, int moduleLevel);
    /// Ships, captain skins and hero skins show their item as a figure.
    static bool UsesSpinePreview(int moduleId) { return moduleId >= 1 && moduleId <= 3; }
    static std::string GetCollectionDescLocaleKey(int moduleId);
    static std::string GetCollectionValuePrefix(int moduleId);
    static foundation::SpriteKey GetCollectionValueIcon(int moduleId);
    static int GetItemCollectionValueAmount(int moduleId, Target rewardType, int rewardId);

    // ---- the loaded collection ----
    static Ref<UniversalCollectionMainModel> GetMain() { return _mainModel; }
    static void EnsureMainModel();
    static bool IsViewingSelf() { return _mainModel && _mainModel->is_self; }
    static int GetUniversePoints() { return _mainModel ? _mainModel->universe_points : 0; }
    static const std::vector<Ref<UniversalCollectionModuleModel>>& GetModuleModelList() { return _moduleModelList; }
    static Ref<UniversalCollectionModuleModel> GetModuleModel(int moduleId);
    static bool CanClaimModuleBox(int moduleId);
    static void ApplyMain(const Json& reply);
    static void ApplyPlayerMain(const Json& json);
    static void PatchModuleListFromResponse(const Json& json);
    static void SyncModuleDetailFromModuleList();
    static void PatchMainFromResponse(const Json& json);
    /// A reward line of points, value or experience carries the collection's state as its bean.
    static void ApplyMainPatch(const Json& bean) { PatchMainFromResponse(bean); }
    static void ClearMain();
    static void ClearSessionData();

    // ---- module and item views, box claims, star-ups ----
    static void ApplyModuleDetail(const Json& reply);
    static Ref<UniversalCollectionModuleDetailModel> GetModuleDetail() { return _moduleDetailModel; }
    /// The view's visible items of a tab: owned first, then table order descending, then reward id.
    static std::vector<Ref<UniversalCollectionItemSummaryModel>> GetModuleDetailItemListByTab(int tabTypeId);
    static void ApplyItemDetail(const Json& reply);
    static Ref<UniversalCollectionItemDetailModel> GetItemDetail() { return _itemDetailModel; }
    static int GetItemStarLevelTemplateId(int moduleId, Target rewardType, int rewardId,
                                          const Ref<UniversalCollectionItemDetailModel>& view = nullptr);
    static int GetStarUpCost(int moduleId, Target rewardType, int rewardId, int targetStar);
    static void ApplyBoxClaim(const Json& reply);
    static Ref<UniversalCollectionBoxClaimResultModel> GetLastBoxClaimResult() { return _lastBoxClaimResult; }
    static const std::vector<foundation::ResultItemRef>& GetLastBoxClaimRewardList() { return _lastBoxClaimRewardList; }
    static void ApplyStarUp(const Json& reply);
    /// After the reply's reward lines: the deltas the reply left out, the collector level, the level-reward flag
    /// and the item's new star in the open views.
    static void FinalizeStarUp(const Json& reply, Target rewardType, int rewardId);
    static Ref<UniversalCollectionStarUpResultModel> GetLastStarUpResult() { return _lastStarUpResult; }
    static void ApplyDirectPurchase(const Json& reply);

    // ---- level rewards ----
    static void ApplyAchieveInfo(const Json& reply);
    static Ref<UniversalCollectionAchieveInfoModel> GetAchieveInfo() { return _achieveInfoModel; }
    static void ApplyAchieveReward(const Json& reply);
    static std::vector<foundation::ResultItemRef> BuildAchieveRewardResultItems(
        const Ref<UniversalCollectionAchieveRewardResultModel>& result);
    static void PatchAchieveSlotClaimed(int slotId);
    static Ref<UniversalCollectionAchieveRewardResultModel> GetLastAchieveRewardResult() {
        return _lastAchieveRewardResult;
    }
    static const std::vector<foundation::ResultItemRef>& GetLastAchieveRewardList() { return _lastAchieveRewardList; }

    // ---- attack bonus ----
    static void ApplyBonusDetail(const Json& reply);
    static Ref<UniversalCollectionBonusModel> GetBonusModel() { return _bonusModel; }
    static bool IsHoldAtkBonusApplicable();
    /// The product of (1 + value) over the items with a positive value, minus 1, in 32-bit floats.
    static float GetHoldAtkBonus();

    // ---- red dots ----
    static void ApplyPlayerMainFlags(const Json& json);
    static void RefreshRedDotFlagsFromLocal(bool refreshBox, bool refreshAchieve);
    static void RefreshAchieveRedDotFromStarUp();
    static bool HasUniversalCollectionRedDot() {
        return _hasUniversalCollectionClear || _hasUniversalCollectionBox || _hasUniversalCollectionAchieve;
    }
    static bool HasUniversalCollectionAchieve() { return _hasUniversalCollectionAchieve; }
    static bool HasUniversalCollectionBox() { return _hasUniversalCollectionBox; }
    static bool HasUniversalCollectionClear() { return _hasUniversalCollectionClear; }

    // ---- privacy and visiting ----
    static int GetPrivacyMode();
    static Ref<UniversalCollectionPrivacyDetailModel> GetPrivacyDetail() { return _privacyDetailModel; }
    static void ApplyVisitorPrivacyFromMain(const Json& reply);
    static void ApplyPrivacyDetail(const Json& reply);
    static void PatchMainPrivacyMode();
    static void ReplacePrivacyDetail(const Ref<UniversalCollectionPrivacyDetailModel>& privacy);
    static bool IsCollectionFullyHiddenToVisitor(int moduleId);
    static bool IsTabHiddenToVisitor(int moduleId, int tabTypeId);
    static int GetFirstVisibleTabTypeIdForVisitor(int moduleId);
    /// The modules the owner can hide: the books without the coming-soon one and the empty shelves.
    static std::vector<int> GetEditableCollectionIdList();
    static bool IsCollectionFullyHiddenInPrivacy(const Ref<UniversalCollectionPrivacyDetailModel>& privacy,
                                                 int moduleId);
    static bool AreAllEditableCollectionsFullyHidden(const Ref<UniversalCollectionPrivacyDetailModel>& privacy);
    /// 1 visible, 2 the whole module hidden, 3 some of its tabs hidden.
    static int GetCollectionLocalPrivacyMode(const Ref<UniversalCollectionPrivacyDetailModel>& privacy, int moduleId);
    /// The whole setting that changing one module alone gives; the held one stays as it is.
    static Ref<UniversalCollectionPrivacyDetailModel> BuildPrivacyAfterCollectionLocalChange(
        int moduleId, int localMode, const std::optional<std::vector<int>>& tabTypeIds);

    /// Forgets the tables too (tests).
    static void reset();

private:
    static bool isHiddenToVisitor(int moduleId, std::optional<int> tabTypeId);

    static inline std::map<int, Ref<CollectionAchieveModel>> _achieveModelDic;
    static inline std::map<int, std::vector<Ref<CollectionAchieveRewardModel>>> _achieveRewardModelListDic;
    static inline std::map<int, std::vector<Ref<CollectionComponentTabModel>>> _tabModelListDic;
    static inline std::map<int, std::string> _collectionNameDic;
    static inline std::map<DetailsKey, Ref<CollectionComponentDetailsModel>> _detailsKeyDic;
    static inline std::map<int, std::map<int, Ref<CollectionStarLevelModel>>> _starLevelModelDic;
    static inline std::map<int, std::map<int, Ref<CollectionComponentBoxModel>>> _boxModelDic;

    static inline Ref<UniversalCollectionMainModel> _mainModel;
    static inline std::vector<Ref<UniversalCollectionModuleModel>> _moduleModelList;
    static inline std::map<int, Ref<UniversalCollectionModuleModel>> _moduleModelDic;
    static inline bool _hasUniversalCollectionClear = false, _hasUniversalCollectionBox = false,
                       _hasUniversalCollectionAchieve = false;

    static inline Ref<UniversalCollectionModuleDetailModel> _moduleDetailModel;
    static inline Ref<UniversalCollectionItemDetailModel> _itemDetailModel;
    static inline Ref<UniversalCollectionBoxClaimResultModel> _lastBoxClaimResult;
    static inline std::vector<foundation::ResultItemRef> _lastBoxClaimRewardList;
    static inline Ref<UniversalCollectionStarUpResultModel> _lastStarUpResult;
    static inline Ref<UniversalCollectionAchieveInfoModel> _achieveInfoModel;
    static inline Ref<UniversalCollectionAchieveRewardResultModel> _lastAchieveRewardResult;
    static inline std::vector<foundation::ResultItemRef> _lastAchieveRewardList;
    static inline Ref<UniversalCollectionBonusModel> _bonusModel;
    static inline Ref<UniversalCollectionPrivacyDetailModel> _privacyDetailModel;
    static inline Ref<UniversalCollectionDirectPurchaseModel> _directPurchaseModel;
};

}  // namespace features

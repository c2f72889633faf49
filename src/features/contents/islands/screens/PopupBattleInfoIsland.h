/*
 * Declares the screen shown between picking an island and fighting on it. It is opened with the
 * parameter MakeParam builds from an island id, and it keeps the selected party slot, the enemy
 * side it has loaded and a batch of recover requests as separate groups of state. The batch is
 * split over start, step, send, success, failure and finish methods, so its progress has to live
 * in the _recover members between those calls. Outside code can read the slot and the running flag
 * through the two const getters.
 */
#pragma once
#include <cstdint>
#include <set>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/contents/islands/data/IslandsRules.h"
#include "features/social/arena/screens/ArenaLineup.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UIParam.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// Between the islands map and an attack: the chosen party slot against the island's guards, both with the health
/// they keep from earlier attacks, the two captains, the island's rewards and the tickets. From here the player picks
/// a party slot, reorders it, restores health, buys tickets and starts the attack.
class PopupBattleInfoIsland : public UIBase {
    COMPONENT(PopupBattleInfoIsland)
public:
    static constexpr int RecoverMaxRequests = 60;
    // INT32_MIN lies far outside ordinary ids, so 0 or a small negative id can't be mistaken for
    // "none loaded yet".
    static constexpr int NoSmallIsland = INT32_MIN;

    VIEW_LIST(SlotArenaBattleInfo, self_SlotArenaBattleInfos);
    VIEW_LIST(SlotArenaBattleInfo, enemy_SlotArenaBattleInfos);
    VIEW_OPTIONAL(engine::SkeletonGraphic, _selfCaptainSD);
    VIEW_OPTIONAL(engine::GameObject, _selfCaptainLoading);
    VIEW_OPTIONAL(engine::SkeletonGraphic, _enemyCaptainSD);
    VIEW_OPTIONAL(engine::GameObject, _enemyCaptainLoading);
    VIEW_OPTIONAL(engine::Button, _dimBtn);
    VIEW_OPTIONAL(engine::Button, Btn_Red);
    VIEW(engine::Button, Btn_OK);
    VIEW(engine::Button, Btn_free_heal);
    VIEW_OPTIONAL(engine::Label, Text_free_healCount);
    VIEW_OPTIONAL(UITypeSetting, free_healCount_UITypeSetting);
    VIEW_OPTIONAL(engine::GameObject, _filterObj);
    VIEW(engine::Button, _filterBtnTemplate);
    /// The pictures of the chosen party slot's button and of the others.
    VIEW_VALUE(std::string, _partySelectedSprite, "islands_party_btn_selected");
    VIEW_VALUE(std::string, _partyNormalSprite, "islands_party_btn_normal");
    VIEW_OPTIONAL(engine::Label, _selfNameText);
    VIEW_OPTIONAL(engine::Label, _selfLevelText);
    VIEW_OPTIONAL(engine::Label, _enemyNameText);
    VIEW_OPTIONAL(engine::Label, _enemyLevelText);
    VIEW_OPTIONAL(UIObjEnum, _ticketEnum);
    VIEW_OPTIONAL(engine::Button, _buyTicketBtn);
    VIEW_OPTIONAL(engine::Button, _shopBtn);
    VIEW_OPTIONAL(engine::Button, _recoverAllBtn);
    VIEW_LIST(engine::Button, playerHero_thisBtn);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    VIEW_LIST(engine::Image, _firstRewardIcons);
    VIEW_LIST(engine::Label, _firstRewardTexts);
    VIEW_LIST(engine::Image, _revenueRewardIcons);
    VIEW_LIST(engine::Label, _revenueRewardTexts);

    // The island id is the sole argument, so a caller can't preselect a party slot through it.
    static ParamRef MakeParam(int islandId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;

    /// The map's periodic refresh has loaded: the own heroes' health again.
    void RefreshSelfHpFromMap() { RefreshSelfHp(); }
    // RefreshSelfHpFromMap forwards here without a check of its own, so any condition that a
    // refresh coming from the map needs has to be tested in this method.
    void RefreshSelfHp();

    // ----- party and start -----
    void BuildPartyButtons();
    void SelectPartySlot(int slot);
    void RefreshPartySelectView();
    std::string GetPartyBtnText(int slot) const;
    std::string GetPartyBtnStateText(int slot) const;
    void BindPartyHeroSlots();
    void BuildEnemyHeroes();
    void BuildSelfCaptain();
    void BuildEnemyCaptain();
    void BuildEnemyIslandName();
    void BuildStageRewards();
    void OnClickPlayerHeroSwapBtn(int index);
    int GetSelfHeroSwapSlotCount() const;
    void OnClickSelfHeroSlot(int position);
    void OpenConcentrateForHero(int heroId);
    void OpenSelectHeroForSlot();
    void OpenIslandsPartyEdit(int slot);
    void OpenRosterPopup(IslandsRosterView view);
    bool IsSelectedPartyEmpty() const;
    void OnClickOk();
    void AfterStart();
    void AfterStartFail();

    // ----- health and tickets -----
    void BuildFreeHealCount();
    void OnClickFreeHealBtn();
    void OnClickRecoverAllBtn();
    void OnClickBuyTicketBtn();
    void OnClickShopBtn();
    void CancelRecoverBatch();
    // Packs hero and mode into one number: hero 1001 with a mode of value 2 gives 1001 * 256 + 2 =
    // 256258. Keys stay distinct as long as mode values lie in 0 to 255. The cast comes before the
    // multiplication because a 32-bit product would overflow from hero id 8388608 on.
    static int64_t MakeRecoverKey(int heroId, IslandsMedicineMode mode) {
        return static_cast<int64_t>(heroId) * 256 + static_cast<int>(mode);
    }
    bool HasRecoverTargetToUse();
    void StartRecoverBatch();
    void StepRecoverBatch();
    void SendRecoverRequest(int heroId, IslandsMedicineMode mode);
    // Receives neither hero nor mode, so it can tell which request succeeded only from the state
    // kept in members.
    void AfterRecoverOk();
    void AfterRecoverFail(const std::string& code);
    // Static, so the verdict rests on the error code alone and can't depend on how far the batch
    // has come.
    static bool IsRecoverSkipError(const std::string& code);
    // Because failed defaults to false, passing an error code does not by itself mark the batch as
    // failed; the caller has to say so.
    void FinishRecoverBatch(const std::string& code, bool failed = false);
    void PlayRecoverResultToast();

    int selectedPartySlot() const { return _selectedPartySlot; }
    bool recoverRunning() const { return _recoverRunning; }

private:
    void BuildTicket();
    // The group and both lists are arguments, so the same routine fits the first-reward and the
    // revenue-reward views, whose list types match.
    void BuildRewardRow(int groupId, engine::ViewList<engine::Image>& icons, engine::ViewList<engine::Label>& texts);
    void RememberShortage(IslandsMedicineMode mode);

    int _islandId = 0;
    int _captainLoadToken = 0;
    bool _selfCaptainReady = false;
    // Starts at the sentinel, so a comparison with a real id differs the first time.
    int _loadedEnemySmallIslandsId = NoSmallIsland;
    // Starts at 1, which is what selectedPartySlot() reports until another slot is stored.
    int _selectedPartySlot = 1;
    // Raw pointers: clearing this vector forgets the buttons but does not destroy them.
    std::vector<engine::Button*> _partyBtns;
    bool _partySwapBusy = false;
    int _partySwapToken = 0;
    bool _starting = false;

    bool _recoverRunning = false;
    int _recoverCount = 0;
    IslandsMedicineMode _recoverShortageMode = IslandsMedicineMode::None, _recoverLastMode = IslandsMedicineMode::None;
    std::vector<int> _recoverQueue;
    // A position rather than an iterator, so it survives a reallocation of _recoverQueue; it has
    // to go back to 0 whenever the queue is filled anew.
    size_t _recoverIndex = 0;
    int _recoverRequestCount = 0;
    std::set<int> _recoverUndyingSkipped;
    // Has the element type that MakeRecoverKey returns. Such keys tell one hero's modes apart,
    // which a set of plain hero ids could not.
    std::set<int64_t> _recoverRejected;
    // Separate from _recoverRunning, so recoverRunning() says nothing about a free heal in
    // progress.
    bool _freeHealRequesting = false;
};

}  // namespace features

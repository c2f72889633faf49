#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/battle/screens/UIBattleResultBase.h"
#include "features/battle/screens/UIBossMain_Wasteland.h"
#include "features/social/chat/screens/ChatPopups.h"
#include "features/social/guild_boss/data/GuildBossTables.h"
#include "features/social/guild_boss/screens/SlotGuildBossMemberRanking.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// The panel under the guild boss fight: the torch's countdown, the player's captain and name, up to four other
/// members in the fight as captains to pick, and the guild chat's newest line.
class UIBattleInfoGuildBoss : public UIBase {
    COMPONENT(UIBattleInfoGuildBoss)
public:
    static constexpr int MEMBER_SLOTS = 4;

    VIEW(engine::Label, _torchTimeText);
    VIEW(UITypeSetting, _torchType);
    VIEW(UIObjChat, _uiChat);
    VIEW(engine::Label, _myNameText);
    VIEW(engine::Label, _memberNameText);
    VIEW(engine::SkeletonGraphic, _myCaptainSD);
    VIEW(engine::GameObject, _myLoadingObj);
    VIEW_LIST(engine::SkeletonGraphic, _captainSDList);
    VIEW_LIST(engine::GameObject, _loadingObjList);
    VIEW_LIST(engine::Toggle, _toggleList);

    std::array<int, MEMBER_SLOTS> _playerIdList{};
    std::array<int, MEMBER_SLOTS> _beforePlayerIdList{};
    int _selectIdx = 0;
    bool _isInit = false;

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void onDestroy() override;

    void BuildTorchTimer();
    void OnTickTorchTimer();
    void OnCompleteTorchTimer();
    void BuildMyCaptainSD();
    void BuildCaptainSD();
    void BuildMemberName(int idx, bool isOn);
    void AfterUpdate();
    /// The guild's lines are in: the ticker shows the newest.
    void AfterGuildChat();
    /// The members who take the slots: the others in the fight, by when they joined; members keep their slot
    /// while they stay, a newcomer fills the lowest free one, and the rest wait for a slot to free.
    static void PlaceMembers(std::array<int, MEMBER_SLOTS>& slots, const std::vector<int>& candidates);
    foundation::RemainTimer& torchTimer() { return *_torchTimer; }

private:
    std::unique_ptr<foundation::RemainTimer> _torchTimer = std::make_unique<foundation::RemainTimer>();
    engine::RoutineHandle _chatCoroutine;
};

/// The bar over the guild boss: the levelling boss's, with the boss's element, the guild's purifications of the
/// grade against its quota, and the members ranked live by purifications, the player's own running ahead of the
/// servers with the levels of this fight. Over the guild cash boss it is the plain levelling bar.
class UIBossMain_GuildBoss : public UIBossMain_Wasteland {
    COMPONENT(UIBossMain_GuildBoss)
public:
    VIEW(UITypeSetting, _bossType);
    VIEW(UIRankingDirection, _rankingDirection);
    VIEW(SlotGuildBossMemberRanking, _tempSlot);
    VIEW(SlotGuildBossMemberRanking, _myRankingSlot);
    VIEW(engine::Label, _purifyCountText);
    VIEW(engine::Label, _needPurifyCountText);
    VIEW(engine::GameObject, tRanking);
    VIEW(engine::GameObject, tQuotaInfo);
    VIEW(engine::GameObject, tIcon_BossAttribute);
    VIEW(engine::Label, Text_Battle);
    VIEW(engine::GameObject, tLevel);

    static constexpr int POOL_SIZE = 5;
    std::map<int, SlotGuildBossMemberRanking*> _memberRankingSlotDic;
    int _addLevel = 0;

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void BuildBossInfo();
    void BuildRanking(bool isFirst);
    void BuildPurifyCount();
    void BattleUpdate();
    /// The order of the live ranking: season purifications, the player's own with the levels not yet counted,
    /// most first; equal counts keep their order.
    static std::vector<std::pair<Ref<PlayerGuildBossBattleInfo>, int>> RankingOf(
        const std::vector<Ref<PlayerGuildBossBattleInfo>>& infos, int myId, int addLevel);

protected:
    /// Only the guild boss climbs levels in its fight; the cash boss's bar keeps its first colours.
    bool barFollowsLevel() const override { return _guild; }
    /// The guild boss shows what is left of its level; the cash boss shows its own health, as a plain bar would.
    BBNumber shownBossHp() const override;

private:
    SlotGuildBossMemberRanking* GetRankingSlot(int playerId);
    std::unique_ptr<SlotPool<SlotGuildBossMemberRanking>> _rankingSlotPool;
    bool _guild = false;
};

/// The end of a guild boss or guild cash boss fight: the guild boss's purifications and whether the guild
/// completed the grade, or the cash boss's damage and what is left of its health; then the guild coin and fame won.
class PopupBattleResultGuildBoss : public UIBattleResultBase {
    COMPONENT(PopupBattleResultGuildBoss)
public:
    VIEW(engine::Button, _confirm);
    VIEW(engine::Label, _purifyCountText);
    VIEW(engine::Label, _stateText);
    VIEW(SlotResultRewardAnim, _guildCoinSlot);
    VIEW(engine::GameObject, tText_Info);
    VIEW(engine::GameObject, tDes_CashBoss);
    VIEW(engine::GameObject, tText_VictoryGuide);
    VIEW(engine::Label, tDes_KillCashBoss);
    VIEW(engine::Label, tText_BossHPValue);
    VIEW(engine::GameObject, tSlider_HP);
    VIEW(engine::Gauge, tSlider_HP_Over);

    static ParamRef MakeCashParam(bool isWin, const BBNumber& totalDamage, const BBNumber& remainHp, bool isKill,
                                  const BBNumber& maxBossHp);
    /// The remaining health's share as the bar shows it, and as the whole percent beside it (halves to even).
    static std::pair<float, int> HpShare(const BBNumber& remain, const BBNumber& max);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    engine::Routine PlayAnimEnumerator() override;
    void BuildResultItem() override;
    void OnClickConfirmBtn() override;
    void AfterPage();
    void AfterCashBossPage();

private:
    bool _cash = false;
};

}  // namespace features

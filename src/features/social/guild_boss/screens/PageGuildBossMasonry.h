#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "features/social/chat/screens/ChatPopups.h"
#include "features/social/guild/screens/ObjGuildEmblem.h"
#include "features/social/guild_boss/data/GuildCashBossTables.h"
#include "features/stage/screens/party/UIPartyInfoMini.h"
#include "features/stage/screens/worldmap/PageWorldmapContents.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace features {

class SlotResultRewardBtn;

/// The guild cash boss: the season's countdown, the guild, the boss's level and the health left in it, the levels
/// felled, the player's ticket and party, whether a member is fighting it now and the guild chat; from here the
/// player fights it and opens its fight records, its rewards and its rule.
class PageGuildBossMasonry : public PageWorldmapContents {
    COMPONENT(PageGuildBossMasonry)
public:
    VIEW(engine::Button, _backBtn);
    VIEW(engine::Button, tBtn_Home);
    VIEW(engine::Label, _seasonText);
    VIEW(engine::Label, _seasonTimeText);
    VIEW(engine::GameObject, _emblemParent);
    VIEW(engine::Label, _guildNameText);
    VIEW(engine::Label, tText_Lv);
    VIEW(engine::Label, tText_BossLv);
    VIEW(engine::Label, tText_GradeCount);
    VIEW(engine::Gauge, tSlider_HP_Over);
    VIEW(engine::Label, tText_BossHPValue);
    VIEW(engine::GameObject, tBg_black);
    VIEW(engine::Image, tIcon_Enum);
    VIEW(engine::Label, tText_EnumValue);
    VIEW(engine::Button, tBtn_EnumSlot);
    VIEW(engine::GameObject, tRemind_Battle);
    VIEW(UIPartyInfoMini, _uiPartyInfo);
    VIEW(UIObjChat, _uiChat);
    VIEW(engine::Button, tBtn_Battle);
    VIEW(engine::Button, tBtn_Refresh);
    VIEW(engine::Button, tBtn_Guild);
    VIEW(engine::Button, tBtn_Ranking);
    VIEW(engine::Button, tBtn_Reward);
    VIEW(engine::Button, tBtn_BossRule);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void onBack() override;
    void AfterStartFail() override;

    /// Everything the page shows, from the cash boss's data as it stands: the season, then the rest.
    void BuildPage();
    /// The guild's banner and name, the party, the boss, the ticket and the fight reminder.
    void BuildGuildAndBoss();
    void BuildSeason();
    void BuildBoss();
    void BuildTicket();
    void BuildPartyInfo();
    void OnTickSeasonTimer();
    void OnCompleteSeasonTimer();
    void RefreshDataAndUI();
    void OnClickBattleBtn();
    void OnClickGuildBtn();
    void OnClickTicketBtn();
    /// The boss's health left and its share as the bar shows it; `max` empty counts as 1, `current` empty as `max`.
    static std::pair<BBNumber, float> HealthOf(const std::string& current, const std::string& max);
    /// What the boss area shows: its title, level, levels felled, the health bar and the health left with its share.
    struct BossArea {
        bool allKilled = false;
        std::string title, level, felled, health;
        float bar = 0;
    };
    /// The boss area for the boss as it stands; `maxLevel` is the highest level, shown once every level has fallen.
    static BossArea BossAreaOf(const GuildCashBossMonster& monster, int maxLevel);

private:
    void BattleJoin();
    void AfterBattleJoin();
    foundation::RemainTimer _seasonTimer;
    std::unique_ptr<ObjGuildEmblemPool> _emblemPool;
    std::unique_ptr<::UIWorldmapHome> _worldmapHome;
    bool _subscribed = false;
};

/// One level's row of the cash boss rewards: its level and the rewards its kill sends by mail.
class CashBossRewardItem : public CustomSlotInterface {
    COMPONENT(CashBossRewardItem)
public:
    VIEW(engine::Label, tRewardLv);
    VIEW(SlotResultRewardBtn, tSlotResultRewardBtn);
    VIEW(engine::GameObject, tRewardBtn_Count);
    std::vector<SlotResultRewardBtn*> _rewardBtnList;

    static ParamRef MakeParam(const Ref<GuildCashBossRewardModel>& row);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildRewardButton(SlotResultRewardBtn& button, int contentId);
};

/// The rewards of every level of the cash boss.
class PopupCashBossReward : public UIBase {
    COMPONENT(PopupCashBossReward)
public:
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    VIEW(engine::Button, tTouch);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(CashBossRewardItem, _tempItem);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildScroll();

private:
    /// Six reward rows are kept ready from the popup's creation.
    PooledSlots<CashBossRewardItem> _slotPool;
    std::vector<ParamRef> _rows;
};

/// One fight of a guild member: when, the level, the damage or the kill, and the member.
class SlotCashBossRanking : public CustomSlotInterface {
    COMPONENT(SlotCashBossRanking)
public:
    VIEW(engine::Button, tthisBtn);
    VIEW(engine::Label, ttext_ackTime);
    VIEW(engine::Label, ttext_ackLv);
    VIEW(engine::Label, ttext_ackVal);
    VIEW(engine::GameObject, ticon_ack);
    VIEW(engine::GameObject, tNo_kill);
    VIEW(engine::GameObject, tYes_kill);
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Label, _tagText);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _guildText);
    int _targetPlayerId = 0;

    static ParamRef MakeParam(const Ref<PlayerGuildCashBossBattleInfo>& info);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
};

/// The guild's fights against the cash boss, newest first.
class PopupCashBossRanking : public UIBase {
    COMPONENT(PopupCashBossRanking)
public:
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    VIEW(engine::Button, tTouch);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotCashBossRanking, tSlotCashBossRanking);
    VIEW(engine::GameObject, tText_remind);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildScroll();
    /// The fights by time, newest first; equal times keep the reply's order.
    static std::vector<Ref<PlayerGuildCashBossBattleInfo>> Ordered(
        std::vector<Ref<PlayerGuildCashBossBattleInfo>> rows);

private:
    /// Seven ranking rows are kept ready from the popup's creation.
    PooledSlots<SlotCashBossRanking> _slotPool;
    std::vector<ParamRef> _rows;
};

/// The cash boss's rule.
class PopupGuildCashBossRule : public UIBase {
    COMPONENT(PopupGuildCashBossRule)
public:
    VIEW(engine::Button, _dimBtn);
    VIEW(engine::Label, tText_ruleDes);
    void onCreate() override;
};

}  // namespace features

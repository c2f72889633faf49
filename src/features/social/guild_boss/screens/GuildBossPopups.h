#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/social/guild/screens/ObjGuildEmblem.h"
#include "features/social/guild_boss/data/GuildBossTables.h"
#include "features/social/guild_boss/screens/SlotGuildBossMemberRanking.h"
#include "foundation/ui/LinkedListMove.h"
#include "foundation/ui/PooledSlotList.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// The grade tab of the boss info: one grade of the season's boss at a time, its state for the guild, what a
/// purification pays and who purified it.
class PanelGuildBossInfoGrade : public engine::Component {
    COMPONENT(PanelGuildBossInfoGrade)
public:
    VIEW(engine::Label, _gradeText);
    VIEW(engine::Button, _prevGradeBtn);
    VIEW(engine::Button, _nextGradeBtn);
    VIEW(engine::Image, _bossThumb);
    VIEW(engine::Label, _nameText);
    VIEW(UITypeSetting, _attributeType);
    VIEW(engine::Label, _purifyCountText);
    VIEW(engine::Label, _needPurifyCountText);
    VIEW(engine::Label, _stateText);
    VIEW(SlotResultRewardBtn, _guildCoinSlot);
    VIEW(engine::RecyclingList, _rankingScroll);
    VIEW(SlotGuildBossMemberRanking, _tempSlot);
    VIEW(engine::GameObject, _emptyObj);
    /// Ranking rows made ahead, when the panel is first made.
    static constexpr int RowsMadeAhead = 10;

    void OnCreate();
    void OnActivate(int grade);
    void BuildInfo(bool isRight);
    void AfterList(std::vector<Ref<PlayerGuildBossBattleInfo>> list);
    void OnDeactivate();
    int Grade() const { return _gradeMove && _gradeMove->hasCurrent() ? _gradeMove->CurrentValue() : 1; }

private:
    std::unique_ptr<LinkedListMove<int>> _gradeMove;
    std::vector<int> _grades;
    Ref<GuildBossModel> _model;
    PooledSlotList<SlotGuildBossMemberRanking> _rankingScrollInterface;
    bool _active = false;
};

/// A member's row of the member tab: position, captain, tickets spent today and battles of the season.
class SlotGuildBossInfoMember : public CustomSlotInterface {
    COMPONENT(SlotGuildBossInfoMember)
public:
    VIEW(UITypeSetting, _positionType);
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::GameObject, _captainLoadingObj);
    VIEW(engine::Label, _nameText);
    VIEW(engine::GameObject, _ticketEffect1);
    VIEW(engine::GameObject, _ticketEffect2);
    VIEW(engine::Label, _totalCountText);

    static ParamRef MakeParam(const Ref<PlayerGuildBoss>& playerGuildBoss);
    void OnActivate(const UIParam& param) override;
    void Build(const PlayerGuildBoss& p);
};

/// The member tab of the boss info: every member with tickets and battles, most battles first.
class PanelGuildBossInfoMember : public engine::Component {
    COMPONENT(PanelGuildBossInfoMember)
public:
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotGuildBossInfoMember, _tempSlot);
    /// Member rows made ahead, when the panel is first made.
    static constexpr int RowsMadeAhead = 10;
    void OnCreate();
    void OnActivate();
    void BuildScroll(std::vector<Ref<PlayerGuildBoss>> list);
    void OnDeactivate();

private:
    PooledSlotList<SlotGuildBossInfoMember> _scrollInterface;
    bool _active = false;
};

/// The boss info: the grade tab and the member tab.
class PopupGuildBossInfo : public UIBase {
    COMPONENT(PopupGuildBossInfo)
public:
    VIEW(engine::Toggle, _gradeToggle);
    VIEW(engine::Toggle, _guildMemberToggle);
    VIEW(PanelGuildBossInfoGrade, _gradePanel);
    VIEW(PanelGuildBossInfoMember, _memberPanel);
    VIEW(engine::Button, _closeBtn);

    static ParamRef MakeParam(int grade);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void OnChangeGradeToggle(bool isOn);
    void OnChangeGuildMemberToggle(bool isOn);
};

/// What completing a grade paid: the grade's boss shown as purified and its guild coins.
class PopupGuildBossReward : public UIBase {
    COMPONENT(PopupGuildBossReward)
public:
    VIEW(engine::Image, _bossThumb);
    VIEW(engine::Label, _gradeText);
    VIEW(UITypeSetting, _attributeUiTypeSetting);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _purifyCountText);
    VIEW(engine::Label, _needPurifyCountText);
    VIEW(SlotResultRewardBtn, _guildCoinSlot);
    VIEW(engine::Button, _dimBtn);

    static ParamRef MakeParam(int grade);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void Build();

private:
    int _grade = 1;
    Ref<GuildBossModel> _guildBossModel;
};

/// One rank range of the season rewards.
class SlotGuildBossRewardInfo : public CustomSlotInterface {
    COMPONENT(SlotGuildBossRewardInfo)
public:
    VIEW(engine::Label, _rankingText);
    VIEW(SlotResultRewardBtn, _randomItemBtn);
    VIEW(SlotResultRewardBtn, _pickFamiliarBtn);
    VIEW(SlotResultRewardBtn, _guildFrameBtn);

    static ParamRef MakeParam(const Ref<GuildBossSeasonRewardModel>& model);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
};

/// The rewards of the guild boss: by season rank, and what a battle and a purification give.
class PopupGuildBossRewardInfo : public UIBase {
    COMPONENT(PopupGuildBossRewardInfo)
public:
    VIEW(engine::Toggle, _seasonToggle);
    VIEW(engine::Toggle, _battleToggle);
    VIEW(engine::GameObject, _seasonObj);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotGuildBossRewardInfo, _tempSlot);
    VIEW(engine::Label, _battleCountText);
    VIEW(engine::GameObject, _battleObj);
    VIEW(SlotResultRewardBtn, _battleFameSlot);
    VIEW(SlotResultRewardBtn, _battleGuildCoinSlot);
    VIEW(SlotResultRewardBtn, _battleGuildContributionSlot);
    VIEW(SlotResultRewardBtn, _purifyGuildCoinSlot);
    VIEW(engine::Button, _closeBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildSeason();
    void OnChangeSeasonToggle(bool isOn);
    void OnChangeBattleToggle(bool isOn);
    /// Season rows made ahead, when the popup is first made.
    static constexpr int RowsMadeAhead = 10;

private:
    PooledSlotList<SlotGuildBossRewardInfo> _scrollInterface;
};

/// The last season's podium. Closing it lets the history go and leads to the guild's own season reward.
class PopupGuildBossSeasonChampion : public UIBase {
    COMPONENT(PopupGuildBossSeasonChampion)
public:
    /// One podium place of the last season.
    class GuildSlot : public engine::Component {
        COMPONENT(GuildSlot)
    public:
        VIEW(engine::GameObject, _emblemParent);
        VIEW(engine::Label, _guildName);
        void OnCreate();
        void OnActivate(const GuildBossSeasonHistory& history);

    private:
        std::unique_ptr<ObjGuildEmblemPool> _emblemPool;
    };

    VIEW_LIST(GuildSlot, _guildSlotList);
    VIEW(engine::Button, _closeBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;

private:
    /// The places by rank, 1 first, made at creation.
    std::map<int, GuildSlot*> _guildSlotDic;
};

/// What the guild earned in the last season by its rank. Closing it lets the result go.
class PopupGuildBossSeasonReward : public UIBase {
    COMPONENT(PopupGuildBossSeasonReward)
public:
    VIEW(engine::GameObject, _emblemParent);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _gradeText);
    VIEW(engine::Label, _rankText);
    VIEW(SlotResultRewardBtn, _cashRewardBtn);
    VIEW(SlotResultRewardBtn, _randomHeroRewardBtn);
    VIEW(SlotResultRewardBtn, _frameRewardBtn);
    VIEW(engine::Button, _closeBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;
    void BuildGuildInfo();
    void BuildReward();

private:
    std::unique_ptr<ObjGuildEmblemPool> _emblemPool;
    Ref<GuildBossSnapshot> _snapshot;
};

/// One boss of the season with its skill.
class SlotGuildBossSkill : public engine::Component {
    COMPONENT(SlotGuildBossSkill)
public:
    VIEW(engine::Image, _bossThumb);
    VIEW(engine::Label, _skillNameText);
    VIEW(engine::Label, _skillDescText);
    VIEW(UITypeSetting, _attributeType);
    void Build(const GuildBossMonsterModel& m);
};

/// The bosses of the season and their skills.
class PopupGuildBossSkill : public UIBase {
    COMPONENT(PopupGuildBossSkill)
public:
    VIEW_LIST(SlotGuildBossSkill, _slotList);
    VIEW(engine::Button, _closeBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildSlotList();
};

/// Lights the guild's torch: its cost, the guild's torches and what it adds to every blow.
class PopupGuildBossTorch : public UIBase {
    COMPONENT(PopupGuildBossTorch)
public:
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _torchBtn);
    VIEW(engine::Label, _costText);
    VIEW(UIObjEnum, _uiObjEnum);
    VIEW(engine::Label, _descText);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void Build();
    void OnClickTorchBtn();
    void AfterTorch();
};

/// The boss of the grade the guild has reached. Closing it shows what the grade before paid.
class PopupGuildBossNext : public UIBase {
    COMPONENT(PopupGuildBossNext)
public:
    VIEW(engine::Label, _bossNameText);
    VIEW(engine::SkeletonGraphic, _bossSD);
    VIEW(engine::Label, _gradeText);
    VIEW(engine::Label, _purifyCountText);
    VIEW(engine::Button, _closeBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;
    void AfterLoadBossSD();

private:
    static engine::Routine AfterBossInitAnim(PopupGuildBossNext* self);
    int _grade = 0;
};

}  // namespace features

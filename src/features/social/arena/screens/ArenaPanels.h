#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Tween.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Pager.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/home/screens/ObjSoul.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/ranking/screens/SlotRanking.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One opponent on offer: name and score (hidden from a score of 3,200 on), the six places of its defence party,
/// some of them hidden by the row's pattern, the line-up button and the battle button.
class SlotArenaSeed : public CustomSlotInterface {
    COMPONENT(SlotArenaSeed)
public:
    VIEW(engine::Label, _scoreText);
    VIEW(engine::Label, _nameText);
    VIEW_LIST(SlotUnitThumb, _thumbImageList);
    VIEW(engine::Button, _infoBtn);
    VIEW(engine::Button, _battleBtn);
    VIEW_OPTIONAL(engine::GameObject, _refreshObject);

    /// The hiding patterns: formation places 0 to 5 written as digits.
    const std::array<std::string, 5> _blindList{"012", "345", "024", "135", "012345"};

    using CustomSlotInterface::OnActivate;
    void OnCreate() override;
    void OnActivate(const ArenaTargetInfo& target, int blindNum, int slot);
    void BuildInfo();
    void OnClickInfoBtn();
    void OnClickBattleBtn();
    void BattleStart();
    void AfterStart();
    void AfterStartFail();

    /// The pattern of a row at blind level 3: the same opponent in the same row always draws the same one.
    static std::string BlindPattern(int playerId, int slot);
    /// Whether place p is listed in a pattern, walking it in order as the row does.
    static std::vector<bool> HiddenPlaces(const std::string& pattern, size_t count);
    /// The blind level of the player's own score: 0, 3 or 6.
    static int BlindLevel(int ownScore);

    const ArenaTargetInfo& targetInfo() const { return _targetInfo; }
    const std::string& blindInfo() const { return _blindInfo; }

private:
    ArenaTargetInfo _targetInfo;
    int _blindNum = 0;
    int _slot = 0;
    std::string _blindInfo;
};

/// The opponents tab: the three opponents, the refresh with its cool-down, the attack party's power and the
/// skip option of arena battles.
class PanelArenaSeed : public UIBase {
    COMPONENT(PanelArenaSeed)
public:
    VIEW(engine::Button, _refreshBtn);
    VIEW(engine::Button, _refreshWaitBtn);
    VIEW(engine::Toggle, _skipToggle);
    VIEW(engine::Label, _refreshTimeText);
    VIEW(engine::Label, _myBattlePowerText);
    VIEW_LIST(SlotArenaSeed, _slotArenaSeedList);
    /// The flash over the opponents that a refresh plays.
    VIEW_OPTIONAL(engine::TweenPlayer, _refreshEff);

    static Ref<PlayerArena> PlayerArena() { return ArenaDataSet::getPlayerArena(); }
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void BuildMyBattlePower();
    void BuildEnemyInfo();
    void BuildRefresh();
    void OnTickRefreshTimer();
    void OnCompleteRefreshTimer();
    void OnClickRefreshBtn();
    void OnClickRefreshWaitBtn();
    void AfterRefreshTarget();
    void InitTimeToggle();
    void onToggleSkip(bool on);

private:
    int64_t refreshAt() const;
    foundation::RemainTimer _refreshTimer;
};

/// One record of the record tab: won or lost, and both sides with name, score and party.
class SlotArenaRecord : public CustomSlotInterface {
    COMPONENT(SlotArenaRecord)
public:
    /// One side of a record.
    class RecordUIData : public engine::Component {
        COMPONENT(RecordUIData)
    public:
        VIEW(engine::Label, _nameText);
        VIEW(engine::Label, _scoreText);
        VIEW_LIST(SlotUnitThumb, _heroList);
        void OnActivate(const std::string& name, int score, const PartyView& party);
    };
    VIEW(UITypeSetting, _winTypeSetting);
    VIEW(RecordUIData, _myData);
    VIEW(RecordUIData, _opponentData);
    using CustomSlotInterface::OnActivate;
    void OnActivate(const ArenaBattleHistory& history);
    int historyId() const { return _historyId; }

private:
    int _historyId = 0;
};

/// The record tab: the player's recent attacks or the attacks on the player's defence, one record at a time.
class PanelArenaRecord : public UIBase {
    COMPONENT(PanelArenaRecord)
public:
    VIEW(engine::Label, _recordCountText);
    /// One record a page, in the order of the records.
    VIEW(engine::Pager, _attackScroll);
    VIEW(engine::Pager, _defenseScroll);
    VIEW(engine::Button, _prevBtn);
    VIEW(engine::Button, _nextBtn);
    VIEW(engine::Toggle, _attackToggle);
    VIEW(engine::Toggle, _defenseToggle);
    VIEW(engine::Label, _emptyText);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void OnClickAttack(bool on);
    void OnClickDefense(bool on);
    void BuildHistory(bool attack);
    void BuildEmpty(bool attack);
    void BuildMoveBtns();
    void OnClickPrevBtn();
    void OnClickNextBtn();
    int page() const { return _page; }

    /// The record rows of a list, one a page, in page order.
    const std::vector<engine::Handle<SlotArenaRecord>>& rows(bool attack) const {
        return attack ? _attackSlotList : _defenseSlotList;
    }

private:
    engine::Pager& list(bool attack) { return attack ? *_attackScroll : *_defenseScroll; }
    /// A swipe turns the page as the step buttons do.
    void OnPageChanged(bool attack, int page);
    std::vector<engine::Handle<SlotArenaRecord>> _attackSlotList, _defenseSlotList;
    int _historyCount = 0;
    int _page = 0;
    bool _attackState = false;
};

/// A row of the arena rankings: the shared ranking row for one arena entry.
class SlotArenaRanking : public SlotRanking {
    COMPONENT(SlotArenaRanking)
public:
    VIEW_OPTIONAL(engine::GameObject, _myObj);
    static ParamRef MakeParam(Ref<RankingItemArena> item);
    void OnActivate(const UIParam& param) override;
    void Build();
    void OnClickThisBtn() { OnClickBtn(); }
    bool isMe() const { return _isMe; }
    /// The arena's own list writes the rank in full, with its thousands separator; "-" when not ranked.
    std::string RankLabel(int rank) const override;

protected:
    /// Every build writes level, title and name and loads the figure.
    bool KeepsTheSamePlayersTexts() const override { return false; }

private:
    Ref<RankingItemArena> _rankingItemArena;
    bool _isMe = false;
};

/// The ranking tab: the player's league or the whole arena, from the last page or battle reply.
class PanelArenaRanking : public UIBase, public ParamSlotSource<SlotArenaRanking> {
    COMPONENT(PanelArenaRanking)
public:
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotArenaRanking, _tempSlotRanking);
    VIEW(engine::Toggle, _myLeagueToggle);
    VIEW(engine::Toggle, _totalLeagueToggle);
    VIEW_OPTIONAL(engine::GameObject, _emptyObj);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildScroll(bool league);
    void OnChangeMyLeagueToggle(bool on);
    void OnChangeTotalLeagueToggle(bool on);
    size_t rowCount() const { return _params.size(); }
};

}  // namespace features

#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/social/guild/logic/GuildLogic.h"
#include "features/social/guild/screens/ObjGuildEmblem.h"
#include "features/social/ranking/data/RankingItems.h"
#include "features/social/ranking/screens/RankingStates.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One row of a guild ranking: rank with its medal, emblem, name, level and the ranking's value (fame, or the guild
/// boss grade and purifications). A tap opens that guild's information.
class SlotGuildRanking : public CustomSlotInterface {
    COMPONENT(SlotGuildRanking)
public:
    using GuildRankingState = ranking_states::GuildRankingState;

    VIEW(engine::GameObject, _rankContentObj);
    VIEW(engine::GameObject, _coverObj);
    VIEW(engine::GameObject, _emptyObj);
    VIEW(engine::Label, _rankingText);
    VIEW(UITypeSetting, _rankingTypeSetting);
    VIEW(engine::Label, _guildNameText);
    VIEW(engine::Label, _levelText);
    VIEW(UITypeSetting, _slotTypeSetting);
    VIEW(engine::Label, _scoreText);
    VIEW(engine::Label, _bossGradeText);
    VIEW(engine::Label, _bossPurifyText);
    VIEW(engine::GameObject, _emblemParent);
    VIEW(engine::Button, _thisBtn);

    /// A row of a guild ranking list: {"state", "ranking_item_guild"}.
    static ParamRef makeParam(GuildRankingState state, engine::Ref<RankingItemGuild> item);

    void OnCreate() override;
    /// "state" is required; a row of another kind than the state's is shown as no guild.
    void OnActivate(const UIParam& param) override;
    /// The player's own guild's row, taken as given.
    void BuildMyGuildRanking(GuildRankingState state, engine::Ref<RankingItemGuild> item);
    void Build();
    void BuildFame();
    void BuildGuildBoss();
    void OnClickBtn();
    void afterRefreshPlayerGuild();
    /// The guild's information popup, opened from the ranking.
    static void infoCallback(const engine::Ref<Guild>& guild, const GuildLogic::MemberList& members,
                             const GuildLogic::ResearchList& research);

    static bool IsRowOfState(GuildRankingState state, const RankingItemGuild* item);
    GuildRankingState state() const { return _state; }
    const engine::Ref<RankingItemGuild>& rankingItemGuild() const { return _rankingItemGuild; }

private:
    std::unique_ptr<ObjGuildEmblemPool> _emblemPool;
    GuildRankingState _state = GuildRankingState::None;
    engine::Ref<RankingItemGuild> _rankingItemGuild;
};

}  // namespace features

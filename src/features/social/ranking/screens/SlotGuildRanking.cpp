#include "features/social/ranking/screens/SlotGuildRanking.h"

#include "engine/text/Markup.h"
#include "features/social/ranking/screens/SlotRanking.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

namespace {
using foundation::Locale;
using foundation::ZUtil;
using GuildRankingState = SlotGuildRanking::GuildRankingState;
}  // namespace

ParamRef SlotGuildRanking::makeParam(GuildRankingState state, engine::Ref<RankingItemGuild> item) {
    auto p = ::makeParam();
    p->set("state", state);
    p->set("ranking_item_guild", std::move(item));
    return p;
}

void SlotGuildRanking::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickBtn(); });
    // TODO(guild): the emblem pool (ObjGuildEmblemPool over _emblemParent); until then no emblem is drawn.
}

bool SlotGuildRanking::IsRowOfState(GuildRankingState state, const RankingItemGuild* item) {
    if (state == GuildRankingState::Fame) return dynamic_cast<const RankingItemGuildFame*>(item) != nullptr;
    if (state == GuildRankingState::GuildBoss) return dynamic_cast<const RankingItemGuildBoss*>(item) != nullptr;
    return false;
}

void SlotGuildRanking::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _state = param.get<GuildRankingState>("state");
    auto item = param.getOr<engine::Ref<RankingItemGuild>>("ranking_item_guild", nullptr);
    _rankingItemGuild = IsRowOfState(_state, item.get()) ? item : nullptr;
    Build();
}

void SlotGuildRanking::BuildMyGuildRanking(GuildRankingState state, engine::Ref<RankingItemGuild> item) {
    _state = state;
    _rankingItemGuild = std::move(item);
    Build();
}

void SlotGuildRanking::Build() {
    if (!_rankingItemGuild || !IsRowOfState(_state, _rankingItemGuild.get())) {
        _rankContentObj->setActive(false);
        _coverObj->setActive(false);
        _emptyObj->setActive(true);
        return;
    }
    if (_state == GuildRankingState::GuildBoss) {
        _slotTypeSetting->active(1);
        BuildGuildBoss();
    } else {
        _slotTypeSetting->active(0);
        BuildFame();
    }
    _rankContentObj->setActive(true);
    _coverObj->setActive(true);
    _emptyObj->setActive(false);
    const auto& item = *_rankingItemGuild;
    _rankingText->setText(SlotRanking::RankText(item.rank));
    _rankingTypeSetting->active(item.rank >= 0 && item.rank < 4 ? item.rank : 0);
    _guildNameText->setText(engine::markup::escape(item.name.value_or("")));
    _levelText->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(item.level)));
    // TODO(guild): ObjGuildEmblemPool::Build(frame_id, thumb_id); until then the emblem area stays hidden.
    _emblemParent->setActive(false);
}

void SlotGuildRanking::BuildFame() {
    auto* fame = dynamic_cast<const RankingItemGuildFame*>(_rankingItemGuild.get());
    if (!fame) return;
    _scoreText->setText("<sprite name=icon_resultitem_502_s> " + ZUtil::commaNotation(fame->fame));
}

void SlotGuildRanking::BuildGuildBoss() {
    auto* boss = dynamic_cast<const RankingItemGuildBoss*>(_rankingItemGuild.get());
    if (!boss) return;
    _bossGradeText->setText(Locale::getValue("RANKING.GUILD_BOSS_GRADE_TEXT", ZUtil::commaNotation(boss->grade)));
    _bossPurifyText->setText(
        Locale::getValue("RANKING.GUILD_BOSS_PURIFY_TEXT", ZUtil::commaNotation(boss->purify_count)));
}

void SlotGuildRanking::OnClickBtn() {
    if (_rankingItemGuild) {
        // TODO(guild): GuildLogic::guildInfo(guild_id) and the guild information popup ("is_ranking" true); until
        // the guild is built a tap does nothing.
        return;
    }
    // TODO(guild): GuildLogic::refreshPlayerGuild(afterRefreshPlayerGuild); until the guild is built a tap does
    // nothing.
}

void SlotGuildRanking::afterRefreshPlayerGuild() {
    // TODO(guild): GuildDataSet::getPlayerGuild; without a guild (none, or guild_id below 1) the toast of
    // "GUILD.NOT_JOIN", else GuildLogic::guildInfo of the player's own guild.
    UIManager::playToast(Locale::get("GUILD.NOT_JOIN"));
}

}  // namespace features

/*
 * Draws one guild's row in the fame or guild boss ranking and opens that guild's details on a
 * click. List rows arrive through makeParam and OnActivate, while the own guild's row is set by
 * BuildMyGuildRanking; both end in Build, which checks that the item fits the state before filling
 * the view. A row without an item shows its unfilled form, and a click on it leads to the player's
 * own guild instead.
 */
#include "features/social/ranking/screens/SlotGuildRanking.h"

#include "engine/text/Markup.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/logic/GuildLogic.h"
#include "features/social/guild/screens/GuildInfoScreens.h"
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

// The two keys must match those read in OnActivate. The leading :: is needed because this member
// hides the global makeParam.
ParamRef SlotGuildRanking::makeParam(GuildRankingState state, engine::Ref<RankingItemGuild> item) {
    auto p = ::makeParam();
    p->set("state", state);
    p->set("ranking_item_guild", std::move(item));
    return p;
}

void SlotGuildRanking::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickBtn(); });
    // Created once here, since Build uses the pool without checking for it.
    _emblemPool = std::make_unique<ObjGuildEmblemPool>(*_emblemParent);
}

// A null item fails the cast and so gives false, as does any state other than the two rankings.
bool SlotGuildRanking::IsRowOfState(GuildRankingState state, const RankingItemGuild* item) {
    if (state == GuildRankingState::Fame) return dynamic_cast<const RankingItemGuildFame*>(item) != nullptr;
    if (state == GuildRankingState::GuildBoss) return dynamic_cast<const RankingItemGuildBoss*>(item) != nullptr;
    return false;
}

void SlotGuildRanking::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _state = param.get<GuildRankingState>("state");
    auto item = param.getOr<engine::Ref<RankingItemGuild>>("ranking_item_guild", nullptr);
    // An item of the wrong kind is dropped here, so the row is treated as empty both for drawing
    // and for clicks.
    _rankingItemGuild = IsRowOfState(_state, item.get()) ? item : nullptr;
    Build();
}

void SlotGuildRanking::BuildMyGuildRanking(GuildRankingState state, engine::Ref<RankingItemGuild> item) {
    _state = state;
    _rankingItemGuild = std::move(item);
    Build();
}

void SlotGuildRanking::Build() {
    // BuildMyGuildRanking stores its item unchecked, so the type test is repeated here.
    if (!_rankingItemGuild || !IsRowOfState(_state, _rankingItemGuild.get())) {
        ranking_rows::ShowFilled(*this, false);
        return;
    }
    if (_state == GuildRankingState::GuildBoss) {
        _slotTypeSetting->active(1);
        BuildGuildBoss();
    } else {
        _slotTypeSetting->active(0);
        BuildFame();
    }
    ranking_rows::ShowFilled(*this, true);
    const auto& item = *_rankingItemGuild;
    _rankingText->setText(SlotRanking::RankText(item.rank));
    // Places 1 to 3 have their own look and everything else uses look 0: rank 2 selects 2, while
    // 57 and -1 both select 0.
    _rankingTypeSetting->active(item.rank >= 0 && item.rank < 4 ? item.rank : 0);
    // Escaping keeps markup typed into a guild's name from being interpreted; a missing name
    // becomes empty text.
    _guildNameText->setText(engine::markup::escapeLine(item.name.value_or("")));
    _levelText->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(item.level)));
    // Rows are rebuilt in place, so the previous emblem is put away before the new one is built.
    _emblemPool->OnDeactiveAllObj();
    _emblemPool->Build(item.frame_id, item.thumb_id);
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

// Uses no slot members and is passed as a plain function, so the answer can arrive after the row
// is gone.
void SlotGuildRanking::infoCallback(const engine::Ref<Guild>& guild, const GuildLogic::MemberList& members,
                                    const GuildLogic::ResearchList& research) {
    UIManager::show(UI::Type::GuildInfo, PopupGuildInfo::MakeParam(guild, members, research, true));
}

void SlotGuildRanking::OnClickBtn() {
    if (_rankingItemGuild) {
        GuildLogic::guildInfo(_rankingItemGuild->guild_id, infoCallback);
        return;
    }
    auto self = handle<SlotGuildRanking>();
    // The player's guild is refreshed before it is read, and the handle guards against the slot
    // vanishing meanwhile.
    GuildLogic::refreshPlayerGuild([self] {
        if (auto* slot = self.tryGet()) slot->afterRefreshPlayerGuild();
    });
}

void SlotGuildRanking::afterRefreshPlayerGuild() {
    auto mine = GuildDataSet::getPlayerGuild();
    // Guild ids start at 1, so a record with id 0 counts as not having joined.
    if (!mine || mine->guild_id < 1) {
        UIManager::playToast(Locale::get("GUILD.NOT_JOIN"));
        return;
    }
    GuildLogic::guildInfo(mine->guild_id, infoCallback);
}

}  // namespace features

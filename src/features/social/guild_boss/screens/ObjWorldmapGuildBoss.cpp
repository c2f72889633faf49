/*
 * Fills the guild entry of the world map from the data sets and decides where its button leads.
 * One test, a guild id above 0, steers it: it picks the look, whether the guild boss ticket line
 * is rewritten, and which screen a click opens.
 */
#include "features/social/guild_boss/screens/ObjWorldmapGuildBoss.h"

#include <string>

#include "features/player/data/PlayerDataSet.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/social/guild_boss/data/GuildCashBossDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ZUtil;

namespace {
// A missing player counts as 0, the same as having no guild, so callers need only one comparison.
int guildId() {
    auto p = PlayerDataSet::getPlayer();
    return p ? p->guild_id : 0;
}
}  // namespace

void ObjWorldmapGuildBoss::OnCreate() {
    ObjWorldmapContents::OnCreate();
    setContents(ContentsType::Guild);
}

void ObjWorldmapGuildBoss::BuildInfo() {
    if (guildId() < 1) {
        _typeSetting->active(3);
        return;
    }
    using S = GuildBossSeason::SeasonState;
    // A season that is not held falls to look 2, the same as one that is over.
    auto season = GuildBossDataSet::GetGuildBossSeason();
    bool open = season && (season->state == S::prepare || season->state == S::running);
    _typeSetting->active(open ? 1 : 2);
}

void ObjWorldmapGuildBoss::BuildTicket() {
    // Without a guild this label keeps the text it already had.
    if (_ticketText && guildId() > 0) {
        auto mine = GuildBossDataSet::GetPlayerGuildBoss();
        auto c = GuildBossDataSet::GetConst();
        _ticketText->setText(ZUtil::commaNotation(mine ? mine->ticket : 0) + " / " +
                             ZUtil::commaNotation(c ? c->max_ticket : 0));
    }
    // The cash boss ticket is written with or without a guild, wherever the layout has this label.
    if (_ticketText2)
        _ticketText2->setText(
            Locale::format("{0} / {1}", {std::to_string(GuildCashBossDataSet::GetGuildCashBossTicket()), "1"}));
}

void ObjWorldmapGuildBoss::OnClickBtn() {
    if (guildId() > 0) {
        UIManager::show(UI::Type::PopupWorldmapChoiceGuild);
        return;
    }
    UIManager::showYesnoPopup(
        Locale::get("GUILDBOSS.NEED_GUILD"),
        [] {
            // Runs only on the yes answer; the map goes first, then the guild search opens.
            UIManager::hide(UI::Type::Worldmap);
            UIManager::show(UI::Type::GuildBefore);
        },
        nullptr, Locale::get("GUILD.SEARCH"));
}

}  // namespace features

#pragma once

#include <functional>

#include "features/home/screens/UIBottomMenu.h"
#include "features/player/logic/ContentsLogic.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"

namespace features {

/// The checks before a guild boss fight of either kind: no hero of the party may have fought already, a ticket is
/// needed, an empty party is asked about first (no returns to the page through `fail`), and the entry is confirmed
/// before `join` runs. `Mine` is the player's state of that boss (its `ticket` and `IsContainsBattleHero`).
template <class Mine>
void ConfirmGuildBossEntry(PartyType partyType, const Mine* mine, std::function<void()> join,
                           std::function<void()> fail) {
    using foundation::Locale;
    auto party = PartyDataSet::GetParty(partyType);
    if (party && mine && mine->IsContainsBattleHero(*party)) {
        UIManager::playToast(Locale::get("SERVER_guild_boss_hero_already_battle"));
        return;
    }
    if (!mine || mine->ticket < 1) {
        UIManager::playToast(Locale::get("SERVER_lack_ticket"));
        return;
    }
    auto confirm = [join] { UIManager::showYesnoPopup(Locale::get("GUILDBOSS.ENTRY_NOTICE"), join); };
    if (!party || party->IsEmptyHero()) {
        UIManager::showYesnoPopup(Locale::get("FORMATION.EMPTY_NOTICE"), confirm, fail);
        return;
    }
    confirm();
}

/// The way out of either guild boss, its page's back or its fight's end when the page is refused: the world map's
/// contents are asked for afresh, then the map shows with the bottom menu and the holdings.
inline void LeaveGuildBossForWorldmap() {
    ContentsLogic::worldmapPage(
        [] {
            UIManager::show(UI::Type::Worldmap);
            UIManager::show(UI::Type::BottomMenu, UIBottomMenu::MakeParam(true));
            UIManager::show(UI::Type::EnumInfo);
        },
        true);
}

}  // namespace features

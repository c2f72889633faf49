/*
 * Plugs the guild boss feature into the game's registries: sample params for two popups, the
 * component types of its screens and field, two hooks of the dummy ships, and finally the combat
 * states through installGuildBossBattle. Nothing is opened or fought here; the function only
 * leaves types and makers for other code to use.
 */
#include "features/social/guild_boss/GuildBossInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/battle/view/DummyShipObject.h"
#include "features/social/guild/screens/PopupWorldmapChoiceGuild.h"
#include "features/social/guild_boss/battle/CombatGuildBossStates.h"
#include "features/social/guild_boss/battle/GuildBossUnit.h"
#include "features/social/guild_boss/battle/GuildRaidFieldObject.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/social/guild_boss/screens/GuildBossBattleScreens.h"
#include "features/social/guild_boss/screens/GuildBossPopups.h"
#include "features/social/guild_boss/screens/ObjWorldmapGuildBoss.h"
#include "features/social/guild_boss/screens/PageGuildBoss.h"
#include "features/social/guild_boss/screens/PageGuildBossMasonry.h"
#include "foundation/ui/UIManager.h"

namespace features {

void installGuildBoss() {
    using engine::ComponentRegistry;
    using Type = UI::Type;
    auto& samples = UIManager::sampleParams();
    samples.set(Type::GuildBossInfo, [] {
        // The grade is read when the lambda runs, not at install. With no guild boss data at that
        // time the sample falls back to grade 1.
        auto boss = GuildBossDataSet::GetGuildBoss();
        return PopupGuildBossInfo::MakeParam(boss ? boss->current_grade : 1);
    });
    samples.set(Type::GuildBossReward, [] { return PopupGuildBossReward::MakeParam(3); });
    // The world map's choice popup and its button belong to the guild screens but are registered
    // here, with the boss pages they lead to.
    ComponentRegistry::add<ObjWorldmapGuildBtn>();
    ComponentRegistry::add<PopupWorldmapChoiceGuild>();
    ComponentRegistry::add<ObjWorldmapGuildBoss>();
    ComponentRegistry::add<ObjGuildBossJoinMember>();
    ComponentRegistry::add<UIRankingDirection>();
    ComponentRegistry::add<SlotGuildBossMemberRanking>();
    ComponentRegistry::add<PageGuildBoss>();
    ComponentRegistry::add<PanelGuildBossInfoGrade>();
    ComponentRegistry::add<SlotGuildBossInfoMember>();
    ComponentRegistry::add<PanelGuildBossInfoMember>();
    ComponentRegistry::add<PopupGuildBossInfo>();
    ComponentRegistry::add<PopupGuildBossReward>();
    ComponentRegistry::add<SlotGuildBossRewardInfo>();
    ComponentRegistry::add<PopupGuildBossRewardInfo>();
    // The slot is a class nested in the popup, yet it is a component type of its own and needs its
    // own entry.
    ComponentRegistry::add<PopupGuildBossSeasonChampion::GuildSlot>();
    ComponentRegistry::add<PopupGuildBossSeasonChampion>();
    ComponentRegistry::add<PopupGuildBossSeasonReward>();
    ComponentRegistry::add<SlotGuildBossSkill>();
    ComponentRegistry::add<PopupGuildBossSkill>();
    ComponentRegistry::add<PopupGuildBossTorch>();
    ComponentRegistry::add<PopupGuildBossNext>();
    ComponentRegistry::add<GuildBossController>();
    ComponentRegistry::add<GuildRaidFieldObject>();
    ComponentRegistry::add<UIBattleInfoGuildBoss>();
    ComponentRegistry::add<UIBossMain_GuildBoss>();
    ComponentRegistry::add<PopupBattleResultGuildBoss>();
    ComponentRegistry::add<PageGuildBossMasonry>();
    ComponentRegistry::add<CashBossRewardItem>();
    ComponentRegistry::add<PopupCashBossReward>();
    ComponentRegistry::add<SlotCashBossRanking>();
    ComponentRegistry::add<PopupCashBossRanking>();
    ComponentRegistry::add<PopupGuildCashBossRule>();
    // The members' ships around the guild boss field are drawn by the game itself.
    DummyShipObject::shipMaker = &GuildRaidFieldObject::MakeSideShip;
    // Like `shipMaker`, a static hook shared by all dummy ships: a later assignment anywhere
    // replaces this one.
    DummyShipObject::toast = [](const std::string& text) { UIManager::PlayGuildBossToast(text); };
    // Adds the ready and fight states of both bosses, together with the makers of their animation
    // controllers.
    installGuildBossBattle();
}

}  // namespace features

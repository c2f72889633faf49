/*
 * Plugs the guild feature into the rest of the program through a single call. Two callbacks go to
 * the battle side: one answers with a research value, the other describes a guild member's ship by
 * player id. The lobby scene, sample parameters for the guild's popups and pages, and the
 * component types of its screens are registered after that. The callbacks and sample builders read
 * the guild data sets when they run, not at installation, so they answer with the state of that
 * moment. The guild war's combat states are added near the end by installGVGBattle.
 */
#include "features/social/guild/GuildInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/battle/battle/records/StatLayers.h"
#include "features/battle/view/DummyShipObject.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/screens/SDManager.h"
#include "features/social/guild/battle/CombatGVGStates.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/screens/GVGScreens.h"
#include "features/social/guild/screens/GuildEmblemScreens.h"
#include "features/social/guild/screens/GuildEntryScreens.h"
#include "features/social/guild/screens/GuildInfoScreens.h"
#include "features/social/guild/screens/GuildLobby.h"
#include "features/social/guild/screens/GuildPanels.h"
#include "features/social/guild/screens/GuildResearchScreens.h"
#include "features/social/guild/screens/GuildScreenUtil.h"
#include "features/social/guild/screens/GuildTeamworkScreens.h"
#include "features/social/guild/screens/ObjGuildEmblem.h"
#include "features/social/guild/screens/PageGVG.h"
#include "features/social/guild/screens/PageGuildMain.h"
#include "features/social/guild/screens/PopupGuildCommon.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"

namespace features {

// The lambdas stored here capture nothing, so they stay valid after this function returns and
// depend only on the static data sets they call.
void installGuild() {
    using engine::ComponentRegistry;
    // The research of the player's guild lends penetration, attack speed, skill chance and critical magnitude.
    StatLayers::terms().guildResearch = [](int researchId) { return GuildDataSet::getCurResearchValue(researchId); };
    // The guild boss field shows other members' ships: their names and ships come from the member list.
    DummyShipObject::memberSource = [](int playerId) -> std::optional<DummyMember> {
        // The lookup is by player id. An id that is not in the guild gives no value at all rather
        // than a member with blank fields, so the caller can tell the two apart.
        auto member = GuildDataSet::getGuildMember(playerId);
        if (!member) return std::nullopt;
        DummyMember out;
        // The name joins the entry and exit toasts' markup: it is shown as typed.
        out.player_name = GuildScreenUtil::Name(member->player_name);
        // A member without a captain view is still returned, with the name filled in and a corvane
        // id of 0.
        out.corvane_id = member->captainView ? member->captainView->corvane_id : 0;
        // The view is passed on even when it is null. The skeleton key below is worked out only
        // when there is a view, because it needs the worn skin and the gender; otherwise it keeps
        // its default.
        out.captainLook = member->captainView;
        if (auto& look = member->captainView)
            out.captainSkeletonKey = SDManager::SkinSkeletonKey(CaptainDataSet::GetCaptainSkinModel(look->set_skin),
                                                                look->gender == CaptainGender::Male);
        // The member's heroes come with the guild boss's line-ups.
        if (auto view = GuildBossDataSet::GetGuildBossPartyView(playerId)) {
            // Six places, all starting at {0, 0}. A hero keeps the index it has in the line-up:
            // with four entries of which the third is null, places 0, 1 and 3 are filled while 2,
            // 4 and 5 stay at {0, 0}. Entries past the sixth are dropped.
            std::array<std::pair<int, int>, 6> heroes{};
            for (size_t i = 0; i < heroes.size() && i < view->heroList.size(); ++i)
                if (auto& h = view->heroList[i]) heroes[i] = {h->hero_id, h->set_skin};
            // Assigned only when the guild boss data has a line-up for this player; without one,
            // heroes keeps its default.
            out.heroes = heroes;
        }
        return out;
    };
    // The lobby is a scene of its own, so it is registered apart from the components below.
    GuildLobbyMain::registerScene();
    using Type = UI::Type;
    // Held by reference, so that the entries set here and those set after installGVGBattle go into
    // the manager's own collection.
    auto& samples = UIManager::sampleParams();
    // Each sample is a builder rather than a finished parameter, so its texts and guild data are
    // looked up when it is called. Here the price falls back to 0 while there is no guild model.
    samples.set(Type::GuildCommon, [] {
        auto model = GuildDataSet::getGuildModel();
        return PopupGuildCommon::makeParam(foundation::Locale::get("GUILD.CREATE_CONFIRM"), nullptr, "Skyward Wings",
                                           std::nullopt, 1, 1, model ? model->create_price : 0);
    });
    samples.set(Type::GuildCommon1, [] {
        return PopupGuildCommon1::makeParam(0, foundation::Locale::get("GUILD.REJOIN_DELAY_MSG"), nullptr,
                                            foundation::Locale::getValue("GUILD.REJOIN_DELAY_TIME", "05:59:59"));
    });
    samples.set(Type::GuildEditCommon, [] { return PopupGuildEditCommon::makeParam(0, "", nullptr); });
    samples.set(Type::GuildSorting, [] { return PopupGuildSortingOption::MakeParam(GuildSortType::Login); });
    samples.set(Type::GuildMain, [] { return PageGuildMain::MakeParam(GuildMainTab::Lobby); });
    // Shows the player's own guild with its current members and research, taken from the data set
    // at the time of the call.
    samples.set(Type::GuildInfo, [] {
        auto members = GuildDataSet::getGuildMemberDict().values();
        return PopupGuildInfo::MakeParam(GuildDataSet::getGuild(), members, GuildDataSet::getGuildResearch(), false);
    });
    samples.set(Type::GuildResearchMultiPay, [] {
        return PopupGuildResearchMultiPay::makeParam(GuildDataSet::getResearchModel(GuildDataSet::ResearchPenetration));
    });
    samples.set(Type::GuildNameConfirm, [] { return PopupGuildNameConfirm::makeParam("Skyward Sails", nullptr); });
    // Takes the last entry of the member list. When the list is null or empty, the player's own
    // guild record stands in, so back() is not called on an empty list.
    samples.set(Type::GuildMemberManage, [] {
        auto others = GuildDataSet::getGuildMemberList();
        Ref<PlayerGuild> member = others && !others->empty() ? others->back() : GuildDataSet::getPlayerGuild();
        return PopupGuildMemberManage::MakeParam(member, GuildSortType::Login);
    });
    // Slots and panels are registered as well as the pages and popups, since each is a component
    // type of its own. A new guild component needs its own line here.
    ComponentRegistry::add<PopupGuildCommon>();
    ComponentRegistry::add<PopupGuildCommon1>();
    ComponentRegistry::add<PopupGuildEditCommon>();
    ComponentRegistry::add<PopupGuildSortingOption>();
    ComponentRegistry::add<ObjGuildEmblem>();
    ComponentRegistry::add<SlotGuildEmblemList>();
    ComponentRegistry::add<SlotGuildEmblem>();
    ComponentRegistry::add<PopupGuildEmblemEdit>();
    ComponentRegistry::add<SlotGuildInfo>();
    ComponentRegistry::add<SlotGuildMaster>();
    ComponentRegistry::add<SlotGuildInfoResearch>();
    ComponentRegistry::add<PopupGuildInfo>();
    ComponentRegistry::add<PopupGuildInfoEdit>();
    ComponentRegistry::add<PopupGuildNameChange>();
    ComponentRegistry::add<PopupGuildNameConfirm>();
    ComponentRegistry::add<PopupGuildNoticeChange>();
    ComponentRegistry::add<SlotGuildList>();
    ComponentRegistry::add<PageGuildBefore>();
    ComponentRegistry::add<PageGuildCreate>();
    ComponentRegistry::add<PopupGuildSearch>();
    ComponentRegistry::add<PanelGuildLobby>();
    ComponentRegistry::add<SlotGuildMemberLobbyState>();
    ComponentRegistry::add<PopupGuildMemberLobbyState>();
    ComponentRegistry::add<SlotGuildMemberList>();
    ComponentRegistry::add<SlotGuildMemberName>();
    ComponentRegistry::add<SlotGuildApplicationList>();
    ComponentRegistry::add<PanelGuildMember>();
    ComponentRegistry::add<PopupGuildMemberManage>();
    ComponentRegistry::add<PopupGuildApplication>();
    ComponentRegistry::add<GuildRequestSlot>();
    ComponentRegistry::add<GuildRequestListSlot>();
    ComponentRegistry::add<PopupGuildRequest>();
    ComponentRegistry::add<SlotGuildResearch>();
    ComponentRegistry::add<PanelGuildResearch>();
    ComponentRegistry::add<PopupGuildResearchMultiPay>();
    ComponentRegistry::add<SlotGuildMission>();
    ComponentRegistry::add<SlotJoinTeamwork>();
    ComponentRegistry::add<SlotGuildTeamwork>();
    ComponentRegistry::add<SlotGuildTeamworkReward>();
    ComponentRegistry::add<PanelGuildTeamwork>();
    ComponentRegistry::add<PageGuildMain>();
    ComponentRegistry::add<GuildBoardSlot>();
    ComponentRegistry::add<GuildRewardSlot>();
    ComponentRegistry::add<GuildLobbyUnitSlot>();
    ComponentRegistry::add<GuildPlayerStateObject>();
    ComponentRegistry::add<GuildLobbyObject>();
    ComponentRegistry::add<GuildLobbyUnitStateBehaviour>();
    ComponentRegistry::add<GuildLobbyCaptainUnit>();
    ComponentRegistry::add<GuildLobbyBG>();
    ComponentRegistry::add<GuildLobbyMain>();
    // Registers the ready and fight states of the guild war with CombatMain; the war's screens
    // follow below.
    installGVGBattle();
    // The sample is a victory: true is the win flag that the fight's report passes to the same
    // popup, so the win body is shown and the defeat body hidden.
    samples.set(Type::BattleResultGVG, [] { return UIBattleResultBase::makeParam(true); });
    samples.set(Type::GVGPackage, [] { return PopupGVGPackage::makeParam(nullptr); });
    ComponentRegistry::add<SlotGVGFloor>();
    ComponentRegistry::add<PageGVG>();
    ComponentRegistry::add<PopupGVGRewardList>();
    ComponentRegistry::add<ObjWorldmapGVG>();
    ComponentRegistry::add<PopupBattleResultGVG>();
    ComponentRegistry::add<SlotPassGVG>();
    ComponentRegistry::add<PageGVGPass>();
    ComponentRegistry::add<SlotGVGShop>();
    ComponentRegistry::add<PageGVGShop>();
    ComponentRegistry::add<PopupGVGPackage>();
}

}  // namespace features

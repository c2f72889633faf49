#include "support/ScreenWays.h"

#include <functional>
#include <vector>

#include "engine/core/Enum.h"
#include "events/EventRules.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/logic/ColorSkinLogic.h"
#include "features/captain/screens/colorful/PopupColorfulSmelt.h"
#include "features/companions/data/PetDataSet.h"
#include "features/companions/logic/PetLogic.h"
#include "features/contents/abyss/logic/AbyssLogic.h"
#include "features/contents/dungeons/logic/WastelandLogic.h"
#include "features/contents/farm/logic/FarmLogic.h"
#include "features/contents/farm/screens/PageWorldmapFarmBattle.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/contents/islands/screens/PopupBattleInfoIsland.h"
#include "features/contents/islands/screens/PopupIslandReport.h"
#include "features/contents/starry_coast/logic/StarryCoastLogic.h"
#include "features/contents/starry_coast/screens/StarryCoastScreens.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/contents/towers/logic/LevelTowerLogic.h"
#include "features/contents/towers/logic/TowerLogic.h"
#include "features/contents/towers/screens/LevelTowerPopups.h"
#include "features/corvane/data/CorvaneComponentDataSet.h"
#include "features/corvane/logic/CorvaneComponentLogic.h"
#include "features/corvane/screens/component/UIComponent.h"
#include "features/events/contents/screens/PageEvent.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/logic/EventLogic.h"
#include "features/missions/period/PeriodMissionLogic.h"
#include "features/player/logic/ContentsLogic.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/social/arena/logic/ArenaLogic.h"
#include "features/social/collections/universal/data/UniversalCollectionDataSet.h"
#include "features/social/collections/universal/logic/UniversalCollectionLogic.h"
#include "features/social/collections/universal/screens/PageCollectorDetail.h"
#include "features/social/collections/universal/screens/PopupCollectLevelUp.h"
#include "features/social/guild_boss/logic/GuildBossLogic.h"
#include "features/social/mail/data/MailDataSet.h"
#include "features/social/mail/logic/MailLogic.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "features/social/raid/logic/RaidLogic.h"
#include "features/social/raid/screens/RaidPopups.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "server/Sandbox.h"

namespace testing_support {

using namespace features;

namespace {

using Done = std::function<void()>;

/// The way the game opens some screens: what it asks the servers first, what the calling page passes, or the
/// scene it enters. A screen that is in no row opens as it is, with its sample.
struct Way {
    std::vector<UI::Type> screens;
    /// The request the game makes before it opens them; calls `done` with the reply.
    std::function<void(Done done)> ask;
    /// The arguments the calling page passes.
    std::function<ParamRef()> param;
    /// The game's own way in, when it enters a scene that opens the screen by itself.
    std::function<void()> enter;
    /// The game time to the turn of a rotation in which the game shows the screens, 0 when it is on.
    std::function<double(Driver&)> turn;
};

using Target = foundation::ResultItem::Target;

// What the results' actions answered, for the calling page's arguments.
foundation::ResultItemRef heroFromMail;
int64_t drawnPart = 0;
Ref<RaidBattleInfo> rankedRaid;
std::vector<Ref<PlayerRaidBattle>> raidEntries;

/// Receives the veteran's mystery recruit mail, as the mailbox does, and keeps the hero it gives.
void receiveHeroMail(Done done) {
    MailLogic::Page([done] {
        for (auto& mail : MailDataSet::GetMailList())
            if (mail && mail->rewardTarget == Target::RandomHero) {
                MailLogic::Receive(mail->type, mail->id, [done] {
                    auto& lines = MailDataSet::ReceiveRewardList;
                    heroFromMail = lines && !lines->empty() ? lines->front() : nullptr;
                    done();
                });
                return;
            }
        done();
    });
}

/// Draws ship parts from the veteran's boxes until one comes of a kind the ship holds (`held`) or not: the game
/// shows the first beside the one it would replace, the other alone.
void drawPart(bool held, int tries, Done done) {
    CorvaneComponentLogic::Pick([held, tries, done](int64_t id) {
        auto part = CorvaneComponentDataSet::GetComponentTemp(id);
        if (part && CorvaneComponentDataSet::IsExist(part->type) == held) {
            drawnPart = id;
            done();
        } else if (tries > 1) {
            drawPart(held, tries - 1, done);
        } else {
            done();
        }
    });
}

/// The raid page, then the entries of the veteran's first summoned raid, as its rank button asks for them.
void raidEntriesOfFirstRaid(Done done) {
    RaidLogic::Page([done] {
        auto& mine = RaidDataSet::GetMyRaidBattleInfoList();
        if (mine.empty()) return done();
        rankedRaid = mine.front();
        RaidLogic::BattleMember(rankedRaid->battle_id, [done](const std::vector<Ref<PlayerRaidBattle>>& entries) {
            raidEntries = entries;
            done();
        });
    });
}

/// Levels the party's pet up until it has ascended once: the pet's page offers its ascension values only then.
void ascendPet(int tries, Done done) {
    auto pet = PetDataSet::GetPlayerPet(PetDataSet::PartyPetId);
    if (!pet || PetDataSet::StarCount(pet->level) > 0 || tries < 1) return done();
    PetLogic::LevelUp([tries, done] { ascendPet(tries - 1, done); }, PetDataSet::PartyPetId, done);
}

/// Game time to the servers' next turn of the short event whose game is `game`, a little past that turn's 06:00; 0
/// while it runs.
double toShortEventTurnOf(Driver& driver, ShortMiniGameType game) {
    constexpr int64_t kTurn = 3 * 86400;
    auto now = driver.servers().now();
    for (int k = 0; k < 3; ++k) {
        auto event = sandbox::runningEvent(now + k * kTurn, "ShortEvent");
        auto row = EventDataSet::getShortModel(event.contentId);
        if (row && row->shortMiniGameType == game) return k == 0 ? 0 : static_cast<double>(event.start - now) + 60;
    }
    return 0;
}

/// The islands' marker on the world map asks for the islands' page, with their map, before the map opens; a tap on
/// the next island to take asks for that island and for the parties, and opens its attack.
void nextIslandAttack(Done done) {
    IslandsLogic::Page([done] {
        IslandsLogic::Info(
            IslandsDataSet::GetPlayableTopLayer(), [done] { IslandsLogic::PartyGet(done, done); }, done, false);
    });
}

/// The ships' two-star ship: the collectible's detail that its star-up reads, as its popup asks for it.
void shipDetail(Done done) { UniversalCollectionLogic::ItemDetail(1, Target::Corvane, 2, 0, std::move(done)); }

const std::vector<Way>& ways() {
    using T = UI::Type;
    static const std::vector<Way> rows{
        // The world map's towers ask for their page as they open; the lobby and its results show the floor's
        // star conditions, boss and ranking from it.
        {{T::TowerInfinite, T::BattleResultTowerInfinite, T::TowerInfiniteNextLv, T::TowerInfiniteRanking},
         [](Done done) { TowerLogic::towerInfinitePage(std::move(done)); }},
        {{T::Tower, T::TowerLevel, T::BattleResultTower, T::TowerSeasonReward},
         [](Done done) { TowerLogic::towerPage(std::move(done)); }},
        {{T::Arena, T::ArenaBattleInfo, T::ArenaSeasonChampion, T::ArenaSeasonReward, T::ArenaTierChange},
         [](Done done) { ArenaLogic::ArenaPage(std::move(done)); }},
        {{T::Raid, T::RaidSummonList, T::RaidAssist, T::RaidSearchRate},
         [](Done done) { RaidLogic::Page(std::move(done)); }},
        // A collectible's star-up shows the star its detail holds, which the detail popup asked for; its result
        // follows the star-up.
        {{T::PopupCollectLevelUp}, shipDetail},
        {{T::PopupCollectLevelUpResult},
         [](Done done) {
             shipDetail([done] {
                 auto view = UniversalCollectionDataSet::GetItemDetail();
                 UniversalCollectionLogic::StarUp(1, Target::Corvane, 2, (view ? view->star_level : 0) + 1, done);
             });
         }},
        // A raid's rank (and its log, which takes the same) opens with the raid's entries its button asks for.
        {{T::RaidRank}, raidEntriesOfFirstRaid, [] { return PopupRaidRank::MakeParam(rankedRaid, raidEntries); }},
        {{T::RaidLog}, raidEntriesOfFirstRaid, [] { return PopupRaidLog::MakeParam(rankedRaid, raidEntries); }},
        // The attack of the next island to take, as a tap on it opens it from the islands' map.
        {{T::PopupBattleInfoIsland},
         nextIslandAttack,
         [] { return PopupBattleInfoIsland::MakeParam(IslandsDataSet::GetPlayableTopLayer()); }},
        // The result popups open with the reply of the action that made them: the hero a mail gives, a part drawn
        // from a box, the detail of an islands battle report, the idle reward's preview.
        {{T::RewardListHero}, receiveHeroMail, [] { return PopupRewardListHero::MakeParam(heroFromMail, nullptr); }},
        {{T::CorvaneComponentGet},
         [](Done done) { drawPart(false, 8, std::move(done)); },
         [] { return PopupComponentGet::MakeParam(drawnPart); }},
        {{T::CorvaneComponentChange},
         [](Done done) { drawPart(true, 8, std::move(done)); },
         [] { return PopupComponentGet::MakeParam(drawnPart); }},
        {{T::PopupIslandReportInfo},
         [](Done done) { IslandsLogic::BattleLogList(0, 0, 20, done, done); },
         [] {
             auto info = IslandsDataSet::BattleLogInfo();
             return PopupIslandReportInfo::MakeParam(info && !info->battleLogList.empty() ? info->battleLogList.front()
                                                                                          : nullptr);
         }},
        {{T::PopupLevelTowerIdleReward},
         [](Done done) { LevelTowerLogic::IdleInfo(done, done); },
         [] { return PopupLevelTowerIdleReward::MakeParam(LevelTowerDataSet::getIdlePreview()); }},
        {{T::PopupPetAscendValue}, [](Done done) { ascendPet(3, std::move(done)); }},
        // The short event's popup asks for its page; its floor rewards and odds follow the floor it holds, in the
        // turn of its mining game.
        {{T::ShortEventFloorReward, T::ShortEventMiniGameRewardRate},
         [](Done done) { EventLogic::ShortEventPage(done, done); },
         nullptr,
         nullptr,
         [](Driver& driver) { return toShortEventTurnOf(driver, ShortMiniGameType::Mining); }},
        {{T::GuildBossMasonry, T::PopupCashBossRanking}, [](Done done) { GuildBossLogic::CashPage(std::move(done)); }},
        // The guild lobby's boss button asks for the guild boss's page; its grades, members and next boss follow it.
        {{T::GuildBoss, T::GuildBossInfo, T::GuildBossNext}, [](Done done) { GuildBossLogic::Page(std::move(done)); }},
        // The stage's map button asks for the world map's page: the contents' tickets and states on their buttons.
        {{T::Worldmap}, [](Done done) { ContentsLogic::worldmapPage(std::move(done), false); }},
        // The seasonal event's ranking button asks for the event's ranking before it opens it.
        {{T::PopupSesonalEventRanking}, [](Done done) { EventLogic::rankingEventSeasonal(std::move(done)); }},
        // The wasteland's button asks for its page (its best run and the period's top three) before the lobby opens.
        {{T::Wasteland}, [](Done done) { WastelandLogic::Page(std::move(done)); }},
        // The mail button asks for the mailbox's page before it opens the mailbox.
        {{T::Mail}, [](Done done) { MailLogic::Page(std::move(done)); }},
        // The colour workshop places stones for the outfit chosen on its page, after asking for the page again.
        {{T::ColorfulSmelt},
         [](Done done) { ColorSkinLogic::ColorPage(std::move(done)); },
         [] {
             auto& choices = CaptainSkinColorDataSet::GetConfigChoiceList();
             int skin = choices.empty() || !choices.front() ? 0 : choices.front()->captainskin_id;
             return PopupColorfulSmelt::MakeParam(skin, "", nullptr);
         }},
        // The abyss asks for its page, with the season chest of the last season, and opens the chest's claim over it.
        {{T::PopupAbyssRollbackClaim}, [](Done done) { AbyssLogic::Page(std::move(done)); }},
        {{T::PopupFarmTokenShop}, [](Done done) { FarmLogic::ShopPage(std::move(done)); }},
        // The farm's boss button asks for the boss's page; the page opens on the difficulty the boss stands at, and
        // its choice button opens the difficulties on the page's.
        {{T::PageWorldmapFarmBattle}, [](Done done) { FarmLogic::BattlePage(std::move(done)); }},
        {{T::PopupFarmBattleDifficulty},
         [](Done done) { FarmLogic::BattlePage(std::move(done)); },
         [] { return PopupFarmBattleDifficulty::MakeParam(nullptr, PageWorldmapFarmBattle::ShownDifficultyId()); }},
        // The warehouse asks for its page as it opens; its sell button sells the fruit of a slot chosen there.
        {{T::PopupSellFarmReinforce, T::PopupFarmSellOpt},
         [](Done done) { FarmLogic::WarehousePage(std::move(done)); }},
        // The summary of the time away comes with the sign-in's reply.
        {{T::PopupIdleRewardOffline},
         [](Done done) { PlayerLogic::AskHoldingsAgain(std::move(done), {"offline_reward"}); }},
        // The collection's rank button asks for the player's collector ranks, then opens them for the player.
        {{T::PageCollectorDetail},
         [](Done done) { UniversalCollectionLogic::AchieveInfo(0, std::move(done)); },
         [] { return PageCollectorDetail::MakeParam(0); }},
        // The seven-day missions' entry asks for their page and opens the event page on their event.
        {{T::Event},
         [](Done done) { PeriodMissionLogic::Page(std::move(done)); },
         [] { return PageEvent::MakeParam(EventDataSet::GetEventByType(GameEventType::PeriodMission)); }},
        // The starry coast is a scene of its own: its board is laid out as the scene opens the page.
        {{T::StarryCoast},
         [](Done done) { StarryCoastLogic::Page(std::move(done)); },
         nullptr,
         [] { ObjWorldmapStarryCoast::EnterStarryCoast(); }},
    };
    return rows;
}

const Way* wayOf(UI::Type type) {
    for (auto& way : ways())
        for (auto t : way.screens)
            if (t == type) return &way;
    return nullptr;
}

void waitForLoading(Driver& driver) {
    for (int i = 0; i < 20 * Driver::kFrameRate && foundation::LoadingManager::GetNowLoading(); ++i) driver.frames(1);
}

}  // namespace

Driver::Result openAsTheGameDoes(Driver& driver, const std::string& screen) {
    auto type = engine::enumTryParse<UI::Type>(screen);
    const Way* way = type ? wayOf(*type) : nullptr;
    if (!way) return driver.open(screen);
    if (way->ask) {
        bool replied = false;
        way->ask([&replied] { replied = true; });
        for (int i = 0; i < 10 * Driver::kFrameRate && !replied; ++i) driver.frames(1);
        if (!replied) return {false, "open: the request the game makes before " + screen + " had no reply"};
    }
    if (way->enter) {
        way->enter();
        waitForLoading(driver);
        return driver.until(screen, 20);
    }
    if (!way->param) return driver.open(screen);
    // The calling page's arguments stand in for the screen's sample while it opens.
    auto& samples = UIManager::sampleParams();
    std::function<ParamRef()> sample;
    if (auto* had = samples.find(*type)) sample = *had;
    samples.set(*type, way->param);
    auto opened = driver.open(screen);
    if (sample)
        samples.set(*type, sample);
    else
        samples.erase(*type);
    return opened;
}

double timeToTurnOf(Driver& driver, const std::string& screen) {
    auto type = engine::enumTryParse<UI::Type>(screen);
    const Way* way = type ? wayOf(*type) : nullptr;
    return way && way->turn ? way->turn(driver) : 0;
}

void enterTurnOf(Driver& driver, const std::string& screen) {
    double wait = timeToTurnOf(driver, screen);
    if (wait <= 0) return;
    UIManager::HideAllPopup();
    driver.clock(wait);
    driver.wait(2);
    driver.closeDayPopups();
}

void closeAsTheGameDoes(Driver& driver, const std::string& screen) {
    auto type = engine::enumTryParse<UI::Type>(screen);
    if (!type) return;
    const Way* way = wayOf(*type);
    if (way && way->enter) {
        driver.home();
        waitForLoading(driver);
        return;
    }
    UIManager::hide(*type);
}

}  // namespace testing_support

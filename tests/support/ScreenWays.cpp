#include "support/ScreenWays.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/text/Label.h"
#include "events/EventRules.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/screens/UIBattleInfo.h"
#include "features/battle/view/HpSliders.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/logic/ColorSkinLogic.h"
#include "features/captain/screens/colorful/PopupColorfulSmelt.h"
#include "features/companions/data/PetDataSet.h"
#include "features/companions/data/PetTables.h"
#include "features/companions/logic/PetLogic.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/abyss/data/AbyssPlayer.h"
#include "features/contents/abyss/logic/AbyssLogic.h"
#include "features/contents/dungeons/data/FlyIslandDataSet.h"
#include "features/contents/dungeons/data/MagiciteMineDataSet.h"
#include "features/contents/dungeons/data/SoulDungeonDataSet.h"
#include "features/contents/dungeons/logic/SoulDungeonLogic.h"
#include "features/contents/dungeons/logic/WastelandLogic.h"
#include "features/contents/dungeons/screens/PageFlyIsland.h"
#include "features/contents/dungeons/screens/PageSoulDungeon.h"
#include "features/contents/farm/logic/FarmLogic.h"
#include "features/contents/farm/screens/PageWorldmapFarmBattle.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/contents/islands/screens/PageWorldmapIsland.h"
#include "features/contents/islands/screens/PopupBattleInfoIsland.h"
#include "features/contents/islands/screens/PopupIslandReport.h"
#include "features/contents/islands/screens/PopupPartyEditIsland.h"
#include "features/contents/starry_coast/logic/StarryCoastLogic.h"
#include "features/contents/starry_coast/screens/StarryCoastScreens.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/contents/towers/data/LevelTowerTables.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/contents/towers/data/TowerTables.h"
#include "features/contents/towers/logic/LevelTowerLogic.h"
#include "features/contents/towers/logic/TowerLogic.h"
#include "features/contents/towers/screens/LevelTowerPopups.h"
#include "features/contents/towers/screens/PopupMoneyInfo.h"
#include "features/corvane/data/CorvaneComponentDataSet.h"
#include "features/corvane/logic/CorvaneComponentLogic.h"
#include "features/corvane/screens/component/UIComponent.h"
#include "features/events/contents/screens/PageEvent.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/logic/EventLogic.h"
#include "features/gear/data/EmblemDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/missions/period/PeriodMissionLogic.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/ContentsLogic.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/shop/logic/MoneySpentLogic.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/arena/data/ArenaTables.h"
#include "features/social/arena/logic/ArenaLogic.h"
#include "features/social/collections/universal/data/UniversalCollectionDataSet.h"
#include "features/social/collections/universal/logic/UniversalCollectionLogic.h"
#include "features/social/collections/universal/screens/PageCollectorDetail.h"
#include "features/social/collections/universal/screens/PopupCollectLevelUp.h"
#include "features/social/guild/data/GVGDataSet.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/social/guild_boss/data/GuildBossTables.h"
#include "features/social/guild_boss/logic/GuildBossLogic.h"
#include "features/social/mail/data/MailDataSet.h"
#include "features/social/mail/logic/MailLogic.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "features/social/raid/data/RaidTables.h"
#include "features/social/raid/logic/RaidLogic.h"
#include "features/social/raid/screens/RaidPopups.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/data/PlayerStageInfo.h"
#include "features/stage/data/StageTables.h"
#include "features/stage/screens/record/PopupStageRecordInfo.h"
#include "foundation/core/Locale.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "server/Sandbox.h"
#include "support/Journey.h"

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
    /// The fight that shows the screens (a content's fight screens and its result): from the main stage into the
    /// content's lobby and a start of its fight there with the veteran's party, with real taps as a player starts
    /// it. For a result the fight plays on at double speed to its end, where the end request goes to the servers and
    /// the result opens from their reply; a fight screen is drawn as the fight is laid out. See `playFight`.
    std::function<Driver::Result(Driver&)> fight;
    /// Seconds of the fight played before its fight screen is drawn: 0 as the fight is laid out, for a fight the
    /// veteran ends within a second; a fight of duels against a clock is drawn while its first duel runs.
    double fightShownAt = 0;
    /// What the player does that opens the screens by itself, where it is no fight (a sign-in after time away, a
    /// return to base): played from the main stage, with real taps; the screen is awaited.
    std::function<Driver::Result(Driver&)> play;
    /// The screens open after every other: the play that opens them changes the game for the screens after it (the
    /// clock moved on, the stages started over).
    bool last = false;
    /// The play signs another account in: the screens open after every other, the last ones too.
    bool otherAccount = false;
    /// What the player does on the way to a fight's screen, looked at every half second of the fight and once more
    /// when the screen shows: a button of the result that opens it, a popup over it closed.
    std::function<void(Driver&)> onTheWay;
};

using Target = foundation::ResultItem::Target;

/// Opens the stage's record once the foe it follows is alive (a new stage's foes come within a few seconds).
Driver::Result openTheRecordWhileItsFoeStands(Driver& driver) {
    auto standing = [] {
        auto foe = PopupStageRecordInfo::GetCurrentBossUnit(CombatMain::instance());
        return foe && foe->IsAlive();
    };
    for (int i = 0; i < 10 * Driver::kFrameRate && !standing(); ++i) driver.frames(1);
    if (!standing()) return {false, "no foe stood on the stage for its record"};
    return driver.open("PopupStageRecordInfo");
}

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

/// The raid page, then the collection of the veteran's first ended raid (a cleared one before one whose time ran
/// out), as the summon list's collect button asks for it on the raid chosen.
Ref<RaidBattleInfo> collectedRaid;
std::vector<foundation::ResultItemRef> collectedLines;
void collectEndedRaid(Done done) {
    RaidLogic::Page([done] {
        Ref<RaidBattleInfo> ended;
        for (auto& raid : RaidDataSet::GetMyRaidBattleInfoList())
            if (raid && !raid->is_battle && raid->isRaidEnd() && (!ended || (raid->is_clear && !ended->is_clear)))
                ended = raid;
        if (!ended) return done();
        RaidLogic::Calculate(ended->battle_id, [done](const Ref<RaidBattleInfo>& raid, const auto& lines) {
            collectedRaid = raid;
            collectedLines = lines;
            done();
        });
    });
}

/// The raid page, then the collection of every ended raid of the veteran's, as the summon list's collect-all button
/// asks for it.
int collectedWins = 0, collectedLosses = 0;
void collectEveryEndedRaid(Done done) {
    RaidLogic::Page([done] {
        RaidLogic::CalculateAll([done](int win, int lose, const auto& lines) {
            collectedWins = win;
            collectedLosses = lose;
            collectedLines = lines;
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

/// Runs script lines (tools/drive --help) one after another; stops at the first that fails.
Driver::Result steps(Driver& driver, std::initializer_list<const char*> lines) {
    for (const char* line : lines) {
        auto r = driver.run(line);
        if (!r.ok) return {false, std::string(line) + ": " + r.output};
    }
    return {};
}

/// The index among the visible nodes of that name of the first one that lies in no component of type C (a page's
/// own button beside the same-named buttons of its rows); -1 when there is none.
template <class C>
int nthOutside(Driver& driver, const std::string& name) {
    for (int n = 0; auto* o = driver.find(name, n); ++n) {
        bool inside = false;
        for (auto* p = o; p && !inside; p = p->parent()) inside = p->getComponent<C>() != nullptr;
        if (!inside) return n;
    }
    return -1;
}

/// The start button's answer: a party with an open place asks whether to start all the same, and the player says
/// yes.
void startAnyway(Driver& driver) {
    driver.wait(0.5);
    if (UIManager::isActive(UI::Type::CommonPopup) && driver.find("_yesBtn")) driver.tap("_yesBtn");
}

/// The soul dungeon's fight: through the world map into its lobby, a tap on the floor after the best one (or, with
/// that one played since the refresh, the last one open; the difficulty turned until it shows), then on the start.
Driver::Result startSoulDungeonFight(Driver& driver) {
    auto went = steps(driver, {"tap _worldmapBtn", "until Worldmap", "wait 1", "tap _soulDungeon/_btn",
                               "until SoulDungeon", "wait 1.5"});
    if (!went.ok) return went;
    auto soul = SoulDungeonDataSet::playerSoulDungeon();
    int floor = 0;
    for (int f = soul ? soul->max_floor_id + 1 : 0; f > 0 && floor == 0; --f)
        if (soul->isUnlock(f) && !soul->isAlreadyPlay(f) && SoulDungeonDataSet::getModel(f)) floor = f;
    if (floor == 0) return {false, "the soul dungeon has no floor to fight"};
    auto slotOf = [&] {
        return nthWhere<SlotWorldContentsSoul>(driver, "_battleBtn",
                                               [floor](SlotWorldContentsSoul& s) { return s.floor() == floor; });
    };
    for (int turn = 0; turn < 4 && slotOf() < 0; ++turn) {
        auto* page = UIManager::get<PageSoulDungeon>(UI::Type::SoulDungeon);
        bool after = page && SoulDungeonDataSet::getModel(floor) &&
                     SoulDungeonDataSet::getModel(floor)->difficulty > page->difficulty();
        if (!driver.tap(after ? "_nextDifficultyBtn" : "_prevDifficultyBtn").ok) break;
        driver.wait(0.5);
    }
    if (slotOf() < 0) return {false, "the soul dungeon shows no floor " + std::to_string(floor)};
    // A floor that a win has just opened plays its unlock on the slot, and reads locked until the floors are laid
    // out again: the player turns the difficulty away and back.
    auto* slot = componentWhere<SlotWorldContentsSoul>(
        driver, "_battleBtn", [floor](SlotWorldContentsSoul& s) { return s.floor() == floor; });
    if (slot && slot->state() == SlotWorldContentsSoul::State::Lock) {
        for (const char* turn : {"_prevDifficultyBtn", "_nextDifficultyBtn"})
            if (driver.tap(turn).ok) driver.wait(0.5);
    }
    if (slotOf() < 0) return {false, "the soul dungeon shows no floor " + std::to_string(floor)};
    auto picked = driver.tap("_battleBtn", slotOf());
    if (!picked.ok) return picked;
    driver.wait(0.3);
    auto started = driver.tap("_battleBtn", nthOutside<SlotWorldContentsSoul>(driver, "_battleBtn"));
    if (started.ok) startAnyway(driver);
    return started;
}

/// Game time to a little past the start of the arena's next season, whose first arena page tells the season that
/// ended: its champions and the league the player ended it in. 0 while the summary of a season told is held, as the
/// game holds it until its popups are closed, and once the season the client knows of has ended.
double toNextArenaSeason(Driver& driver) {
    auto season = ArenaDataSet::getArenaSeason();
    int64_t now = driver.servers().now();
    if (ArenaDataSet::prevSeasonData || !season || season->end_at <= now) return 0;
    return static_cast<double>(season->end_at - now) + 60;
}

/// The arena page, as the page asks for it when the player opens it in a new season; a summary held already (told
/// by a page opened before and not yet seen) opens as it stands.
void arenaSeasonTold(Done done) {
    if (ArenaDataSet::prevSeasonData) return done();
    ArenaLogic::ArenaPage(std::move(done));
}

/// Game time to a little past the end of the guild boss's season, whose next guild boss page tells how the guild
/// ended it and which guilds led it. 0 while a season told is held (the game holds it until its popups are closed),
/// and once the season the client knows of has ended.
double toNextGuildBossSeason(Driver& driver) {
    auto season = GuildBossDataSet::GetGuildBossSeason();
    int64_t now = driver.servers().now();
    if (GuildBossDataSet::GetGuildBossSnapshot() || !GuildBossDataSet::GetGuildBossSeasonHistoryList().empty() ||
        !season || season->end_at <= now)
        return 0;
    return static_cast<double>(season->end_at - now) + 60;
}

/// The guild boss's page, as the guild lobby's boss button asks for it in a new season; a season told and not yet
/// seen opens as it stands.
void guildBossSeasonTold(Done done) {
    if (GuildBossDataSet::GetGuildBossSnapshot() || !GuildBossDataSet::GetGuildBossSeasonHistoryList().empty())
        return done();
    GuildBossLogic::Page(std::move(done));
}

/// A fight whose lobby is reached through the world map by `way` (script lines that end on the lobby) and starts
/// with its `start` button once the popups it opens by itself are answered.
/// Whether the fights are started by an impatient double tap on their start button rather than one tap.
bool doubleTappedStarts = false;

/// The tap on a content's start button on its screen: one, or two at the same spot when the double tap is asked for.
Driver::Result tapStart(Driver& driver, const std::string& screen, const std::string& name) {
    if (!doubleTappedStarts) return tapOnScreen(driver, screen, name);
    int nth = nthOnScreen(driver, screen, name);
    if (nth < 0) return {false, "no visible " + name + " in " + screen};
    return driver.doubleTap(name, nth);
}

std::function<Driver::Result(Driver&)> lobbyFight(std::vector<std::string> way, UI::Type lobby, std::string start) {
    return [way = std::move(way), lobby, start = std::move(start)](Driver& driver) -> Driver::Result {
        for (auto& line : way)
            if (auto r = driver.run(line); !r.ok) return {false, line + ": " + r.output};
        closeEntryPopups(driver, {lobby});
        auto started = tapStart(driver, engine::enumName(lobby), start);
        if (started.ok) startAnyway(driver);
        return started;
    };
}

/// The fly island's fight: through the world map and its choice into the earth ladder, a tap on the floor above the
/// best one, then on the start.
Driver::Result startFlyIslandFight(Driver& driver) {
    auto went = steps(driver, {"tap _worldmapBtn", "until Worldmap", "wait 1", "tap _flyIsland/_btn",
                               "until FlyIslandChoice", "wait 0.5"});
    if (!went.ok) return went;
    if (auto r = tapUnder(driver, "_thisBtn", "Popup-Worldmap_Choice_FlyIsland", 2, 0.4); !r.ok) return r;
    if (auto r = steps(driver, {"until FlyIsland", "wait 1"}); !r.ok) return r;
    auto* page = UIManager::get<PageFlyIsland>(UI::Type::FlyIsland);
    auto fly = FlyIslandDataSet::playerFlyIsland();
    int next = page && fly ? fly->getStage(page->flyIslandId()) + 1 : 0;
    int slot = nthWhere<SlotWorldContentsFlyIslandStage>(
        driver, "_thisBtn", [next](SlotWorldContentsFlyIslandStage& s) { return s.floor() == next; });
    if (slot >= 0 && driver.tap("_thisBtn", slot).ok) driver.wait(0.3);
    auto started = tapOnScreen(driver, "FlyIsland", "_battleBtn");
    if (started.ok) startAnyway(driver);
    return started;
}

/// An attack on the next island to take: through the world map into the islands' map, a tap on that island, a tap
/// on the first party that holds no island (a stationed party is busy), then on the attack.
Driver::Result startIslandAttack(Driver& driver) {
    auto went = steps(driver, {"tap _worldmapBtn", "until Worldmap", "wait 1", "tap tBtn_Islands/_btn",
                               "until PageWorldmapIsland", "wait 1"});
    if (!went.ok) return went;
    int island = IslandsDataSet::GetPlayableTopLayer();
    int cell = nthWhere<SlotWorldmapIsland>(driver, "_thisButton",
                                            [island](SlotWorldmapIsland& s) { return s.smallIslandsId() == island; });
    if (cell < 0) return {false, "the islands' map shows no island " + std::to_string(island)};
    if (auto tapped = driver.tap("_thisButton", cell); !tapped.ok) return tapped;
    if (auto opened = driver.until("PopupBattleInfoIsland"); !opened.ok) return opened;
    driver.wait(1);
    int party = 0;
    for (int slot = 1; slot <= IslandsDataSet::GetUnlockedTeamBattleCount() && party == 0; ++slot) {
        auto ids = IslandsDataSet::GetPartySlotHeroIds(slot);
        bool heroes = std::any_of(ids.begin(), ids.end(), [](int id) { return id > 0; });
        if (heroes && IslandsDataSet::GetStationSmallIslandsIdBySlot(slot) < 1) party = slot;
    }
    if (party == 0) return {false, "no party is free to attack island " + std::to_string(island)};
    if (auto picked = driver.tap("_filterBtnTemplate", party - 1); !picked.ok) return picked;
    driver.wait(1);
    return driver.tap("Btn_OK");
}

/// The magicite mine's fight: through the world map into its lobby, on the stage it opens on, and a tap on its start.
Driver::Result startMagiciteMineFight(Driver& driver) {
    auto started = steps(driver, {"tap _worldmapBtn", "until Worldmap", "wait 1", "tap _magiciteMine/_btn",
                                  "until MagiciteMine", "wait 1"});
    if (started.ok) started = tapStart(driver, "MagiciteMine", "_startBtn");
    if (started.ok) startAnyway(driver);
    return started;
}

/// The guild war's fight: through the world map into its floors, a tap on the floor after the highest cleared one
/// (whose first clear pays beside the tokens) where the war has it, then on the start.
Driver::Result startGuildWarFight(Driver& driver) {
    auto went = steps(driver, {"tap _worldmapBtn", "until Worldmap", "wait 1", "tap _gvg/_btn", "until GVG", "wait 1"});
    if (!went.ok) return went;
    skipIntro(driver);
    closeEntryPopups(driver, {UI::Type::GVG});
    auto gvg = GVGDataSet::PlayerGVG();
    auto next = foundation::Locale::getValue("FLYISLAND.STAGE", std::to_string(gvg ? gvg->floor + 1 : 0));
    for (int n = 0; auto* o = driver.find("_floorText", n); ++n)
        if (auto* label = o->getComponent<engine::Label>(); label && label->plainText() == next) {
            driver.tap("_floorText", n);
            driver.wait(0.5);
            break;
        }
    auto started = tapOnScreen(driver, "GVG", "_battleBtn");
    if (started.ok) startAnyway(driver);
    return started;
}

/// Waits for the reply of a request the game makes, as the game waits for it; false when none comes.
bool replied(Driver& driver, const std::function<void(Done)>& ask) {
    bool done = false;
    ask([&done] { done = true; });
    for (int i = 0; i < 10 * Driver::kFrameRate && !done; ++i) driver.frames(1);
    return done;
}

/// The player leaves the game for two hours (the device asleep, the servers' clock on) and signs in again: the
/// sign-in's reply tells the time away, and the entry popups that follow a sign-in open its summary.
Driver::Result signInAfterTimeAway(Driver& driver) {
    driver.clock(2 * 3600);
    if (!replied(driver, [](Done done) { PlayerLogic::AskHoldingsAgain(std::move(done), {"offline_reward"}); }))
        return {false, "the sign-in after time away had no reply"};
    UIManager::eventUpdateCheck();
    return {};
}

/// A return to base, as the stage's return button asks for it: its question, the return at the plain bonus and the
/// warning's yes; the ship flies home and the result of the return opens.
Driver::Result returnToBase(Driver& driver) {
    return steps(driver, {"tap _returnBtn", "until ReturnConfirm", "wait 1",
                          "tap Popup-Return_ToggleConfirm/_returnBtn", "wait 0.5", "tap _yesBtn"});
}

/// The full-screen magicite of the last return to base, after one (played first when none has been in this run).
Driver::Result afterAReturn(Driver& driver) {
    if (CaptainDataSet::returnMagicite <= BBNumber::Zero) {
        auto returned = returnToBase(driver);
        if (!returned.ok) return returned;
        if (auto result = driver.until("ReturnResult", 60); !result.ok) return result;
        UIManager::hide(UI::Type::ReturnResult);
        driver.wait(0.5);
    }
    UIManager::show(UI::Type::ReturnReward);
    auto shown = driver.until("ReturnReward");
    // Laid out before it is looked at, as a screen the driver opens is.
    if (shown.ok) driver.frames(6);
    return shown;
}

/// The guild boss's party for a fight of today: when a hero of it has fought the boss since the daily refill (which
/// bars it until the next), the line-up editor's save of six heroes that have not, as a player picks them. Past the
/// refill every hero may fight again.
void freshGuildBossParty(Driver& driver) {
    auto mine = GuildBossDataSet::GetPlayerGuildBoss();
    auto party = PartyDataSet::GetParty(PartyType::GuildBoss);
    if (!mine || !party || mine->daily_refresh_at <= driver.servers().now() || !mine->IsContainsBattleHero(*party))
        return;
    std::vector<int> fresh;
    for (auto& hero : HeroDataSet::getHeroList())
        if (hero && fresh.size() < 6 &&
            std::find(mine->battleHeroList.begin(), mine->battleHeroList.end(), hero->hero_id) ==
                mine->battleHeroList.end())
            fresh.push_back(hero->hero_id);
    fresh.resize(6, 0);
    bool saved = false;
    GuildBossLogic::ChangeParty(fresh, party->captain_preset_id, party->familiar_id, [&saved] { saved = true; });
    waitUntil(driver, [&saved] { return saved; }, 10);
}

/// The guild boss's fight: through the world map's guild button and its choice of the boss into its page, past
/// what the page opens by itself, a party of heroes that have not fought today (read from the page's reply, which
/// a game started again has only from then on), then the start and its question.
Driver::Result startGuildBossFight(Driver& driver) {
    auto went = steps(driver, {"tap _worldmapBtn", "until Worldmap", "wait 1", "tap _guildBoss/_btn",
                               "until PopupWorldmapChoiceGuild", "wait 0.6", "tap guildBossBtn/_thisBtn",
                               "until GuildBoss", "wait 1"});
    if (!went.ok) return went;
    closeEntryPopups(driver, {UI::Type::GuildBoss});
    freshGuildBossParty(driver);
    auto started = tapStart(driver, "GuildBoss", "_battleBtn");
    if (started.ok) startAnyway(driver);
    return started;
}

/// Game time to a little past the guild boss's daily refill when the veteran's tickets of the day are spent (the
/// fight screen's and the result's fights take both), 0 while one is left.
double toGuildBossTicketsAgain(Driver& driver) {
    auto mine = GuildBossDataSet::GetPlayerGuildBoss();
    int64_t now = driver.servers().now();
    if (!mine || mine->ticket > 0 || mine->daily_refresh_at <= now) return 0;
    return static_cast<double>(mine->daily_refresh_at - now) + 60;
}

/// The farm boss's fight: through the world map into the own farm, its boss button, then the boss page's start.
Driver::Result startFarmBossFight(Driver& driver) {
    auto went = steps(driver, {"tap _worldmapBtn", "until Worldmap", "wait 1", "tap tBtn_Farm/_btn",
                               "until PageWorldmapFarm", "wait 1"});
    if (!went.ok) return went;
    closeEntryPopups(driver, {UI::Type::PageWorldmapFarm});
    if (auto r = tapOnScreen(driver, "PageWorldmapFarm", "tBtn_Relic"); !r.ok) return r;
    return lobbyFight({"until PageWorldmapFarmBattle", "wait 1"}, UI::Type::PageWorldmapFarmBattle,
                      "_challengeBtn")(driver);
}

/// The stage boss's level-up as a new player first meets it, the veteran having beaten every boss there is: the
/// veteran signs out through the options and a new account signs in, plays its opening and its stages up to the
/// first boss's, and starts that boss from the boss list (its first-visit lesson read, a crew of one started all the
/// same). The boss falls and the level-up opens.
Driver::Result firstBossOfANewPlayer(Driver& driver) {
    std::string why;
    if (!logOutThroughOptions(driver, &why)) return {false, "the sign-out: " + why};
    driver.servers().useAccount("new");
    if (!tapStartOnTitle(driver, &why) || !driver.passOpening(&why)) return {false, "the new account: " + why};
    auto boss = StageDataSet::GetStageBossModel(1);
    auto stage = [] {
        auto info = PlayerDataSet::getPlayerStageInfo();
        return info ? info->GetStage() : 0;
    };
    if (!boss || !waitUntil(driver, [&] { return stage() > boss->unlock_stage; }, 180))
        return {false, "the new account's stages did not reach the first boss's: stage " + std::to_string(stage())};
    driver.closeDayPopups();
    auto list = steps(driver, {"tap _bossBtn", "until StageMainBoss", "wait 1"});
    if (!list.ok) return list;
    for (int i = 0; i < 5 && driver.find("_nextBtn"); ++i) driver.tap("_nextBtn"), driver.wait(0.5);
    auto started = tapOnScreen(driver, "StageMainBoss", "_battleBtn");
    if (started.ok) startAnyway(driver);
    return started;
}

/// Into the arena's page through the world map, past what it opens by itself (a season's end), with a ticket to
/// fight: when none is left the player buys tickets for gems, as its ticket button offers.
Driver::Result enterArenaToFight(Driver& driver) {
    auto went =
        steps(driver, {"tap _worldmapBtn", "until Worldmap", "wait 1", "tap _arena/_btn", "until Arena", "wait 1"});
    if (!went.ok) return went;
    closeEntryPopups(driver, {UI::Type::Arena});
    auto arena = ArenaDataSet::getPlayerArena();
    if (arena && arena->ticket_count < 1) {
        auto bought = steps(driver, {"tap _buyTicketBtn", "until CommonPopupPay", "wait 0.5"});
        if (bought.ok) bought = tapUnder(driver, "_confirmBtn", "Popup-CommonPay", 0, 0.4);
        if (!bought.ok) return {false, "no arena ticket, and none bought: " + bought.output};
        // The tickets bought are listed; the purchase stays up for more until it is closed.
        closeEntryPopups(driver, {UI::Type::Arena});
    }
    return {};
}

/// The arena's fight against the first opponent on offer, shown (not skipped), from its page.
Driver::Result startArenaFight(Driver& driver) {
    auto in = enterArenaToFight(driver);
    if (!in.ok) return in;
    auto started = tapStart(driver, "Arena", "_battleBtn");
    if (started.ok) startAnyway(driver);
    return started;
}

/// A win of the arena lifts the league when what it pays (with the streak it would make) reaches the next league's
/// score.
bool arenaWinLifts() {
    auto arena = ArenaDataSet::getPlayerArena();
    auto rules = ArenaDataSet::GetArenaConstModel();
    auto next = arena ? ArenaDataSet::GetArenaLeagueModel(arena->league_id + 1) : nullptr;
    if (!arena || !rules || !next) return true;
    int streak = std::min(arena->cur_streak_win + 1, rules->max_attack_victory_streak);
    return arena->score + rules->attack_victory_point + std::max(0, streak - 1) >= next->required_point;
}

/// An arena fight given up as it begins, with the heads-up's run button and its question's yes, and its result
/// confirmed: a loss, which takes its points.
Driver::Result loseArenaFight(Driver& driver) {
    auto started = startArenaFight(driver);
    if (!started.ok) return started;
    bool ran = false;
    for (int i = 0; i < 30 * Driver::kFrameRate && !UIManager::isActive(UI::Type::BattleResultArena); ++i) {
        driver.frames(1);
        if (!ran && CombatMain::isPlaying() && UIManager::isActive(UI::Type::BattleInfo) && driver.find("_runBtn") &&
            driver.tap("_runBtn").ok) {
            ran = true;
            startAnyway(driver);
        }
    }
    auto back = steps(driver, {"until BattleResultArena", "wait 1", "tap _confirm", "until Arena", "wait 1"});
    if (!back.ok) return back;
    return driver.home();
}

/// The arena's fight that lifts the league, whose result opens the league change: where a win would not, fights
/// given up first take the player back below the league's line, as a player who loses them goes.
Driver::Result startArenaPromotion(Driver& driver) {
    for (int lost = 0; lost < 6 && !arenaWinLifts(); ++lost) {
        auto gone = loseArenaFight(driver);
        if (!gone.ok) return {false, "a fight given up: " + gone.output};
    }
    return startArenaFight(driver);
}

/// The ships' two-star ship: the collectible's detail that its star-up reads, as its popup asks for it.
void shipDetail(Done done) { UniversalCollectionLogic::ItemDetail(1, Target::Corvane, 2, 0, std::move(done)); }

/// A content's fight as the long runs start it from the main stage, and the record of the content that its fights
/// spend and move on: the servers' record in the account, its field of tickets (none where the fights take none) and
/// of progress (none where nothing of it only grows), and the same two as the client holds them.
struct ContentFightRow {
    std::string name;
    std::function<Driver::Result(Driver&)> start;
    const char* record;
    const char* tickets;
    const char* progress;
    std::function<ContentTally()> client;
};

const std::vector<ContentFightRow>& contentFightRows() {
    auto tally = [](auto record, auto tickets, auto progress) {
        return [record, tickets, progress]() -> ContentTally {
            auto r = record();
            if (!r) return {};
            return {tickets(*r), progress(*r)};
        };
    };
    auto none = [](const auto&) { return int64_t{-1}; };
    static const std::vector<ContentFightRow> rows = {
        {"arena", startArenaFight, "player_arena", "ticket_count", "best_score",
         tally([] { return ArenaDataSet::getPlayerArena(); }, [](auto& a) { return int64_t{a.ticket_count}; },
               [](auto& a) { return int64_t{a.best_score}; })},
        {"guild_boss", startGuildBossFight, "player_guild_boss", "ticket", nullptr,
         tally([] { return GuildBossDataSet::GetPlayerGuildBoss(); }, [](auto& g) { return int64_t{g.ticket}; }, none)},
        {"abyss",
         lobbyFight({"tap tBtn_BattleAbyssBoss", "until PageAbyssInfinit", "wait 1"}, UI::Type::PageAbyssInfinit,
                    "tBtn_challenge"),
         "player_abyss", "ticket_count", "best_floor",
         tally([] { return AbyssDungeonDataSet::GetPlayerAbyss(); }, [](auto& a) { return int64_t{a.ticket_count}; },
               [](auto& a) { return int64_t{a.best_floor}; })},
        {"level_tower",
         lobbyFight({"tap _worldmapBtn", "until Worldmap", "wait 1", "tap _tower/_btn", "until TowerChoice", "wait 0.5",
                     "tap Popup-Worldmap_Choice_Tower/_thisBtn 2", "until PageLevelTower", "wait 1"},
                    UI::Type::PageLevelTower, "_enterBtn"),
         "player_level_tower", nullptr, "max_cleared_floor",
         tally([] { return LevelTowerDataSet::getPlayerLevelTower(); }, none,
               [](auto& t) { return int64_t{t.max_cleared_floor}; })},
        {"tower",
         lobbyFight({"tap _worldmapBtn", "until Worldmap", "wait 1", "tap _tower/_btn", "until TowerChoice", "wait 0.5",
                     "tap Popup-Worldmap_Choice_Tower/_thisBtn 0", "until Tower", "wait 1"},
                    UI::Type::Tower, "_enterBtn"),
         "player_tower", "ticket_count", "best_floor",
         tally([] { return TowerDataSet::getPlayerTower(); }, [](auto& t) { return int64_t{t.ticket_count}; },
               [](auto& t) { return int64_t{t.best_floor}; })},
        {"magicite_mine", startMagiciteMineFight, "player_magicite_mine", "ticket", "stage",
         tally([] { return MagiciteMineDataSet::GetPlayerMagiciteMine(); }, [](auto& m) { return int64_t{m.ticket}; },
               [](auto& m) { return int64_t{m.stage}; })},
        {"pet_dungeon",
         lobbyFight({"tap _worldmapBtn", "until Worldmap", "wait 1", "tap _wasteland/_btn", "until WastelandChoice",
                     "wait 0.5", "tap _petDungeonBtn/_thisBtn", "until PetDungeon", "wait 1"},
                    UI::Type::PetDungeon, "_challengeBtn"),
         "player_pet_dungeon", "ticket_count", "level",
         tally([] { return PetDataSet::GetPlayerPetDungeon(); }, [](auto& d) { return int64_t{d.ticket_count}; },
               [](auto& d) { return int64_t{d.level}; })},
        {"raid",
         lobbyFight({"tap _worldmapBtn", "until Worldmap", "wait 1", "tap _raid/_btn", "until Raid", "wait 1"},
                    UI::Type::Raid, "_battleBtn"),
         "player_raid", nullptr, "accumulate_raid_point",
         tally([] { return RaidDataSet::PlayerRaid; }, none, [](auto& r) { return int64_t{r.accumulate_raid_point}; })},
    };
    return rows;
}

const ContentFightRow* contentFightRow(const std::string& name) {
    for (auto& row : contentFightRows())
        if (row.name == name) return &row;
    return nullptr;
}

/// The start of a content's fight by the table's row, for the ways below.
std::function<Driver::Result(Driver&)> fightOf(const std::string& name) { return contentFightRow(name)->start; }

void waitForLoading(Driver& driver);

const std::vector<Way>& ways() {
    using T = UI::Type;
    static const std::vector<Way> rows{
        // The world map's towers ask for their page as they open; the lobby shows the floor's star conditions, boss
        // and ranking from it.
        {{T::TowerInfinite, T::TowerInfiniteNextLv, T::TowerInfiniteRanking},
         [](Done done) { TowerLogic::towerInfinitePage(std::move(done)); }},
        {{T::Tower, T::TowerLevel, T::TowerSeasonReward}, [](Done done) { TowerLogic::towerPage(std::move(done)); }},
        // The endless tower's roll-back reward shows last season's league and its rewards, which come with the
        // tower's page; the page opens it over itself while it waits to be claimed.
        {{T::PopupMoneyInfo},
         [](Done done) { TowerLogic::towerInfinitePage(std::move(done)); },
         [] { return PopupMoneyInfo::MakeTowerBackParam(); }},
        {{T::Arena, T::ArenaBattleInfo}, [](Done done) { ArenaLogic::ArenaPage(std::move(done)); }},
        // The season's champions and its rewards open on the first arena page of a new season, which tells the one
        // that ended.
        {.screens = {T::ArenaSeasonChampion, T::ArenaSeasonReward}, .ask = arenaSeasonTold, .turn = toNextArenaSeason},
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
        // A party's edit opens from the islands' parties, which ask for the season's roster and the parties, with
        // that party's heroes: the first party's.
        {{T::PageIslandPartyEdit},
         [](Done done) {
             IslandsLogic::Page([done] {
                 IslandsLogic::RosterGet(
                     [done] {
                         IslandsLogic::PartyGet(
                             [done] {
                                 IslandsDataSet::EditingPartySlot = 1;
                                 IslandsDataSet::SyncIslandsBattlePartyFromSlot(1);
                                 done();
                             },
                             done);
                     },
                     done);
             });
         },
         [] { return PageIslandPartyEdit::MakeIslandsParam(1); }},
        // The attack of the next island to take, as a tap on it opens it from the islands' map.
        {{T::PopupBattleInfoIsland},
         nextIslandAttack,
         [] { return PopupBattleInfoIsland::MakeParam(IslandsDataSet::GetPlayableTopLayer()); }},
        // The collect popups show the raid collected and what it paid, or the counts and rewards of all collected.
        {{T::RaidCalculateResult},
         collectEndedRaid,
         [] { return PopupRaidCalculateResult::MakeParam(collectedRaid, collectedLines); }},
        {{T::RaidCalculateAllResult},
         collectEveryEndedRaid,
         [] { return PopupRaidCalculateAllResult::MakeParam(collectedWins, collectedLosses, collectedLines); }},
        // The result popups open with the reply of the action that made them: the hero a mail gives, a part drawn
        // from a box, the detail of an islands battle report, the idle reward's preview.
        {{T::RewardListHero}, receiveHeroMail, [] { return PopupRewardListHero::MakeParam(heroFromMail, nullptr); }},
        {{T::CorvaneComponentGet},
         [](Done done) { drawPart(false, 8, std::move(done)); },
         [] { return PopupComponentGet::MakeParam(drawnPart); }},
        {{T::CorvaneComponentChange},
         [](Done done) { drawPart(true, 8, std::move(done)); },
         [] { return PopupComponentGet::MakeParam(drawnPart); }},
        // The island mark collection opens from its collect buttons once they have loaded the collection's cards.
        {{T::PageIslandConcentrateCollect}, [](Done done) { IslandsLogic::ConcentrateCollectPage(0, done, done); }},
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
        {.screens = {T::ShortEventFloorReward, T::ShortEventMiniGameRewardRate},
         .ask = [](Done done) { EventLogic::ShortEventPage(done, done); },
         .turn = [](Driver& driver) { return toShortEventTurnOf(driver, ShortMiniGameType::Mining); }},
        // The campaign's button asks for its page before the popup opens.
        {{T::PopupMoneySpent}, [](Done done) { MoneySpentLogic::Page(std::move(done), false); }},
        {{T::GuildBossMasonry, T::PopupCashBossRanking}, [](Done done) { GuildBossLogic::CashPage(std::move(done)); }},
        // The guild lobby's boss button asks for the guild boss's page; its grades, members and next boss follow it.
        {{T::GuildBoss, T::GuildBossInfo, T::GuildBossNext}, [](Done done) { GuildBossLogic::Page(std::move(done)); }},
        // The last season's podium and the guild's result open on the first guild boss page after the season ends.
        {.screens = {T::GuildBossSeasonChampion, T::GuildBossSeasonReward},
         .ask = guildBossSeasonTold,
         .turn = toNextGuildBossSeason},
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
        // The outfits tab's range button opens the colour range of the outfit it shows once the workshop's page has
        // brought the owned variants.
        {{T::ColorfulGamut}, [](Done done) { ColorSkinLogic::Page(std::move(done)); }},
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
        // A return to base: its result over the stages begun again, with the magicite it brought; the full-screen
        // magicite of the last return (nothing of the game opens it: it is opened over the stage), and the level
        // summary that a tap on its dim opens.
        {.screens = {T::ReturnResult}, .play = returnToBase, .last = true},
        // The stage's record is opened on the stage while the foe it follows stands, as a player opens it between two
        // blows: the veteran's crew fells a stage's first foe within moments, and its bar then reads empty.
        {.screens = {T::PopupStageRecordInfo}, .play = openTheRecordWhileItsFoeStands},
        {.screens = {T::ReturnReward}, .play = afterAReturn, .last = true},
        // The ship hub from its tab, as a player opens it: behind the overlays, which the hub ends once its rooms
        // are built one after the other.
        {.screens = {T::Corvane},
         .play =
             [](Driver& driver) {
                 auto tapped = tapInWhenFree(driver, "_corvaneBtn", "BottomMenu");
                 if (!tapped.ok) return tapped;
                 waitForLoading(driver);
                 return driver.until("Corvane", 20);
             }},
        {.screens = {T::ReturnInfo},
         .play =
             [](Driver& driver) {
                 auto page = afterAReturn(driver);
                 if (!page.ok) return page;
                 return tapOnScreen(driver, "ReturnReward", "_dimBtn");
             },
         .last = true},
        // The level-up of a stage boss's win, as a new player's first boss opens it.
        {.screens = {T::ReturnLevelUp}, .fight = firstBossOfANewPlayer, .last = true, .otherAccount = true},
        // The summary of the time away comes with a sign-in after time away.
        {.screens = {T::PopupIdleRewardOffline}, .play = signInAfterTimeAway, .last = true},
        // The collection's rank button asks for the player's collector ranks, then opens them for the player.
        {{T::PageCollectorDetail},
         [](Done done) { UniversalCollectionLogic::AchieveInfo(0, std::move(done)); },
         [] { return PageCollectorDetail::MakeParam(0); }},
        // The seven-day missions' entry asks for their page and opens the event page on their event.
        {{T::Event},
         [](Done done) { PeriodMissionLogic::Page(std::move(done)); },
         [] { return PageEvent::MakeParam(EventDataSet::GetEventByType(GameEventType::PeriodMission)); }},
        // The soul dungeon's fight screens and result show its fight, started from its lobby: the shared fight
        // screen with the party's figures, the enemy hero's bar, the souls and orbs the win paid.
        {.screens = {T::BattleInfo, T::SoulDungeonBattleInfo_Enemy, T::BattleResultSoul},
         .fight = startSoulDungeonFight},
        // The other dungeons' fight screens and results, each from its fight started in its lobby.
        {.screens = {T::BossMain, T::BattleResultFlyIsland}, .fight = startFlyIslandFight},
        {.screens = {T::BattleResultWasteland},
         .fight =
             lobbyFight({"tap _worldmapBtn", "until Worldmap", "wait 1", "tap _wasteland/_btn", "until WastelandChoice",
                         "wait 0.5", "tap _wastelandBtn/_thisBtn", "until Wasteland", "wait 1"},
                        T::Wasteland, "_challengeBtn")},
        {.screens = {T::BattleResultPetDungeon}, .fight = fightOf("pet_dungeon")},
        {.screens = {T::BossMain_Wasteland, T::BattleResultEventDungeon},
         .fight = lobbyFight(
             {"tap _worldmapBtn", "until Worldmap", "wait 1", "tap _eventDungeon/_btn", "until EventDungeon", "wait 1"},
             T::EventDungeon, "_battleBtn")},
        {.screens = {T::PopupBattleResultAbyssInfinite}, .fight = fightOf("abyss")},
        {.screens = {T::PopupBattleResultLevelTower}, .fight = fightOf("level_tower")},
        {.screens = {T::BattleResultTower}, .fight = fightOf("tower")},
        {.screens = {T::BattleResultTowerInfinite},
         .fight =
             lobbyFight({"tap _worldmapBtn", "until Worldmap", "wait 1", "tap _tower/_btn", "until TowerChoice",
                         "wait 0.5", "tap Popup-Worldmap_Choice_Tower/_thisBtn 1", "until TowerInfinite", "wait 1"},
                        T::TowerInfinite, "_enterBtn")},
        // The islands' fight screen and result show an attack on the next island, started from its attack popup:
        // both queues and captains, the duel's time and the battle's, the island taken and what it paid.
        {.screens = {T::UIBattleIsland, T::PopupBattleResultIsland}, .fight = startIslandAttack, .fightShownAt = 0.5},
        // The mine's result shows its fight, started from its lobby: the magicite the fight dug.
        {.screens = {T::MagiciteMineBattleResult}, .fight = startMagiciteMineFight},
        // The raid's fight screen and result show its fight, started from its page: the boss's tier, level, health
        // and hearts, then the health the servers kept and the raid points the fight paid.
        {.screens = {T::BossMain_Raid, T::BattleResultRaid}, .fight = fightOf("raid")},
        // The guild war's result shows the fight of the next floor: its first clear's gems and essence and the tokens.
        {.screens = {T::BattleResultGVG}, .fight = startGuildWarFight},
        // The arena's result shows its fight against the first opponent on offer: the score it added with its streak,
        // the coins, the league; the league change its win brought is closed as the player closes it.
        {.screens = {T::BattleResultArena},
         .fight = startArenaFight,
         .onTheWay =
             [](Driver& driver) {
                 if (UIManager::isActive(UI::Type::ArenaTierChange)) tapOnScreen(driver, "ArenaTierChange", "_dimBtn");
             }},
        // The battle statistics are opened from a fight's result: each side's damage dealt and taken, the MVP.
        {.screens = {T::ArenaBattleStatistic},
         .fight = startArenaFight,
         .onTheWay =
             [](Driver& driver) {
                 if (UIManager::isActive(UI::Type::ArenaTierChange))
                     tapOnScreen(driver, "ArenaTierChange", "_dimBtn");
                 else if (UIManager::isActive(UI::Type::BattleResultArena))
                     tapOnScreen(driver, "BattleResultArena", "_statisticBtn");
             }},
        // The opponent's bars beside the player's show the arena's fight against the first opponent on offer.
        {.screens = {T::BattleInfo_Enemy}, .fight = startArenaFight},
        // The league change opens over the result of a fight that lifted the league.
        {.screens = {T::ArenaTierChange}, .fight = startArenaPromotion},
        // The guild boss's fight screen and result show its fight, started from its page: the boss's grade, the
        // guild's purifications against the grade's need, then the purifications and guild coins the fight won.
        {.screens = {T::GuildBossBattleMain, T::GuildBossBattleResult}, .fight = startGuildBossFight},
        // Its heads-up, the guild's members in the fight and the torch's time, shows the next day's first fight.
        {.screens = {T::GuildBossBattleInfo},
         .turn = toGuildBossTicketsAgain,
         .fight = startGuildBossFight,
         .last = true},
        // The farm boss's bar and the ship's show its fight, started from its page.
        {.screens = {T::UIBossMainFame}, .fight = startFarmBossFight},
        // The soul dungeon's enemy is opened from its page, whose request tells the floors' enemies.
        {.screens = {T::SoulDungeonEnemyInfo}, .ask = [](Done done) { SoulDungeonLogic::Page(std::move(done)); }},
        // The starry coast is a scene of its own: its board is laid out as the scene opens the page.
        {.screens = {T::StarryCoast},
         .ask = [](Done done) { StarryCoastLogic::Page(std::move(done)); },
         .enter = [] { ObjWorldmapStarryCoast::EnterStarryCoast(); }},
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

/// The fight's speed button set to double or normal speed, as a player sets it, where the fight offers it.
void setSpeed(Driver& driver, bool fast) {
    auto* hud = UIManager::get<UIBattleInfo>(UI::Type::BattleInfo);
    if (hud && UIManager::isActive(UI::Type::BattleInfo) && CombatMain::isPlaying() && hud->useFastMode != fast &&
        driver.find("spdModeBtn"))
        driver.tap("spdModeBtn");
}

/// Whether every health bar the fight's screens show has run its opening fill: the screen's own and those of the
/// screens beside it (a heads-up has none of its own, and is drawn with the boss's bar above it).
bool barsFilledIn() {
    bool filled = true;
    for (auto type : UIManager::shownTypes()) {
        auto* ui = UIManager::get(type);
        if (!ui) continue;
        ui->gameObject().visit([&](engine::GameObject& o) {
            if (!o.activeInHierarchy()) return false;
            if (auto* bar = o.getComponent<HpBarBase>(); bar && !bar->isActive) filled = false;
            return filled;
        });
    }
    return filled;
}

/// The way home to the main stage before a fight or a play, from wherever the screens before left the game.
Driver::Result backOnStage(Driver& driver) {
    auto home = driver.home();
    if (!home.ok && !UIManager::isActive(UI::Type::StageMain)) {
        // A page or a fight's heads-up opened bare, with its sample, takes the stage's screens down as it opens,
        // and closing it by hand does not bring them back, as its own way out would: they are shown again as the
        // game shows them on its way back to the stage.
        UIManager::HideAllPopup();
        UIManager::ReturnMainStage();
        home = driver.home();
    }
    return home;
}

/// Plays the row's fight from the main stage until the screen shows: the fight started as its lobby starts it. A
/// result waits for the fight's end at double speed, for as long as a fight may take, and shows the servers' reply
/// to its end request; a fight screen is drawn as the fight is laid out.
Driver::Result playFight(Driver& driver, const Way& way, UI::Type type, const std::string& screen) {
    auto home = backOnStage(driver);
    if (!home.ok) return {false, "home before the fight of " + screen + ": " + home.output};
    auto started = way.fight(driver);
    if (!started.ok) return {false, "the fight before " + screen + " did not start: " + started.output};
    auto* row = UIMeta::find(type);
    bool result = row && row->layer == UI::Layer::Popup;
    constexpr double kLongestFight = 240;
    for (double t = 0; t < kLongestFight && !UIManager::isActive(type); t += 0.5) {
        driver.wait(0.5);
        setSpeed(driver, result);
        if (way.onTheWay) way.onTheWay(driver);
    }
    if (!UIManager::isActive(type)) {
        std::string shown;
        for (auto& name : driver.screens()) shown += " " + name;
        return {false, "the fight did not show " + screen + "; showing:" + shown};
    }
    if (result) {
        driver.wait(1);
        if (way.onTheWay) {
            way.onTheWay(driver);
            driver.wait(0.5);
        }
        return {};
    }
    // The veteran's party ends a fight within a second of its start: its screen is drawn as the fight is laid out,
    // both sides on the field and their bars filled in (they fill over the first seconds), at normal speed, before
    // the first blow or at it.
    setSpeed(driver, false);
    for (int i = 0; i < 5 * Driver::kFrameRate && !CombatMain::isPlaying() && !barsFilledIn(); ++i) driver.frames(1);
    if (way.fightShownAt > 0) driver.wait(way.fightShownAt);
    return {};
}

}  // namespace

Driver::Result openAsTheGameDoes(Driver& driver, const std::string& screen) {
    auto type = engine::enumTryParse<UI::Type>(screen);
    const Way* way = type ? wayOf(*type) : nullptr;
    if (!way) return driver.open(screen);
    if (way->fight) return playFight(driver, *way, *type, screen);
    if (way->play) {
        auto home = backOnStage(driver);
        if (!home.ok) return {false, "home before the play of " + screen + ": " + home.output};
        auto played = way->play(driver);
        if (!played.ok) return {false, "the play before " + screen + " did not go: " + played.output};
        return driver.until(screen, 60);
    }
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

namespace {

std::string lockedContent(ContentsType content) {
    if (ContentsDataSet::IsContentsUnlock(content)) return {};
    return engine::enumName(content) + " locked: " + ContentsDataSet::GetLockToastMessage(content);
}

std::string withoutGuild() {
    if (auto locked = lockedContent(ContentsType::Guild); !locked.empty()) return locked;
    auto player = PlayerDataSet::getPlayer();
    return player && player->guild_id > 0 ? std::string() : "no guild";
}

/// The screens of a content that its lobby, its fights or its pages open, which the game keeps from a player while
/// the content is locked, and those a guild's member reaches.
struct Closure {
    std::vector<UI::Type> screens;
    std::function<std::string()> why;
};

const std::vector<Closure>& closures() {
    using T = UI::Type;
    auto locked = [](ContentsType content) { return [content] { return lockedContent(content); }; };
    using C = ContentsType;
    static const std::vector<Closure> rows = {
        {{T::BattleInfo, T::SoulDungeonBattleInfo_Enemy, T::BattleResultSoul}, locked(C::SoulDungeon)},
        {{T::BattleInfo_Enemy, T::BattleResultArena, T::ArenaBattleStatistic, T::ArenaTierChange}, locked(C::Arena)},
        {{T::BossMain, T::BattleResultFlyIsland}, locked(C::FlyIsland)},
        {{T::BossMain_Wasteland, T::BattleResultEventDungeon}, locked(C::EventDungeon)},
        {{T::BossMain_Raid, T::BattleResultRaid, T::RaidCalculateAllResult}, locked(C::Raid)},
        {{T::BattleResultTower}, locked(C::Tower)},
        // The endless tower's roll-back reward opens over its page.
        {{T::BattleResultTowerInfinite, T::PopupMoneyInfo}, locked(C::TowerInfinite)},
        // The abyss's result, and its rune bag and inlay, which its lobby's buttons open.
        {{T::PopupBattleResultAbyssInfinite, T::PopupInventoryAbyss, T::PopupAbyssInlayRune}, locked(C::AbyssDungeon)},
        {{T::BattleResultWasteland}, locked(C::Wasteland)},
        {{T::BattleResultPetDungeon}, locked(C::PetDungeon)},
        {{T::StarryCoast}, locked(C::StarryCoast)},
        {{T::MagiciteMineBattleResult}, locked(C::MagiciteMine)},
        {{T::PopupBattleResultLevelTower}, locked(C::LevelTower)},
        {{T::ReturnResult, T::ReturnReward, T::ReturnInfo}, locked(C::Return)},
        {{T::PopupCollectLevelUpResult}, locked(C::Collection)},
        {{T::PopupFarmTokenShop, T::PopupFarmBattleDifficulty, T::PageWorldmapFarmBattle, T::PopupSellFarmReinforce,
          T::PopupFarmSellOpt, T::UIBossMainFame, T::PopupFarmDressup},
         locked(C::Farm)},
        {{T::UIBattleIsland, T::PopupBattleInfoIsland, T::PopupPartyEditIsland, T::PopupBattleResultIsland,
          T::PageIslandPartyEdit, T::PagePassIsland},
         locked(C::Islands)},
        // The parts' draw and change, and the part's card the gallery opens on the engine's slot.
        {{T::CorvaneComponentGet, T::CorvaneComponentChange}, locked(C::ComponentTab)},
        {{T::CorvaneComponentInfo}, locked(CorvaneComponentDataSet::GetContentsType(CorvaneComponentType::Engine))},
        // The popups of a sign-in (the time away's summary among them) wait for the captain's second level.
        {{T::PopupIdleRewardOffline},
         [] {
             auto player = PlayerDataSet::getPlayer();
             return player && player->level >= 2 ? std::string() : "the sign-in's popups open from level 2";
         }},
        // A hero's emblem opens on a hero that has one; the gallery opens it on its third hero.
        {{T::Emblem, T::EmblemToastInfo},
         [] { return EmblemDataSet::GetPlayerEmblem(3) ? std::string() : "the hero 3 has no emblem"; }},
        {{T::PopupCashBossRanking, T::GuildResearchMultiPay, T::BattleResultGVG, T::GuildBoss, T::GuildBossMasonry,
          T::GuildBossBattleMain, T::GuildBossInfo, T::GuildBossBattleResult, T::GuildBossNext, T::GuildBossBattleInfo,
          T::GuildBossSeasonReward, T::GuildBossSeasonChampion},
         withoutGuild},
    };
    return rows;
}

}  // namespace

std::string closedFor(const std::string& screen) {
    auto type = engine::enumTryParse<UI::Type>(screen);
    if (!type) return {};
    for (auto& row : closures())
        if (std::find(row.screens.begin(), row.screens.end(), *type) != row.screens.end()) return row.why();
    return {};
}

double timeToTurnOf(Driver& driver, const std::string& screen) {
    auto type = engine::enumTryParse<UI::Type>(screen);
    const Way* way = type ? wayOf(*type) : nullptr;
    return way && way->turn ? way->turn(driver) : 0;
}

bool opensLast(const std::string& screen) {
    auto type = engine::enumTryParse<UI::Type>(screen);
    const Way* way = type ? wayOf(*type) : nullptr;
    return way && way->last;
}

UI::Type takeNextOfTheLater(Driver& driver, std::vector<UI::Type>& later) {
    // A play that signs another account in goes after every turn.
    auto turnOf = [&driver](UI::Type type) {
        const Way* way = wayOf(type);
        return std::pair{way && way->otherAccount, timeToTurnOf(driver, engine::enumName(type))};
    };
    auto next =
        std::min_element(later.begin(), later.end(), [&](UI::Type a, UI::Type b) { return turnOf(a) < turnOf(b); });
    auto type = *next;
    later.erase(next);
    return type;
}

void enterTurnOf(Driver& driver, const std::string& screen) {
    double wait = timeToTurnOf(driver, screen);
    if (wait <= 0) return;
    UIManager::HideAllPopup();
    driver.clock(wait);
    driver.wait(2);
    driver.closeDayPopups();
}

bool drawnAsTheFightRuns(const std::string& screen) {
    auto type = engine::enumTryParse<UI::Type>(screen);
    const Way* way = type ? wayOf(*type) : nullptr;
    auto* row = type ? UIMeta::find(*type) : nullptr;
    return way && way->fight && row && row->layer != UI::Layer::Popup;
}

void closeAsTheGameDoes(Driver& driver, const std::string& screen) {
    auto type = engine::enumTryParse<UI::Type>(screen);
    if (!type) return;
    const Way* way = wayOf(*type);
    // A fight is left as a player leaves it: run from (a question answered yes), its result confirmed, its lobby
    // left for the stage. One that offers no run (the guild boss's) is sat through to its end first.
    if (way && (way->enter || way->fight || way->play)) {
        if (way->fight && CombatMain::isPlaying() && !driver.find("_runBtn"))
            waitUntil(driver, [] { return !CombatMain::isPlaying(); }, 240);
        driver.home();
        waitForLoading(driver);
        return;
    }
    UIManager::hide(*type);
}

const std::vector<std::string>& contentFights() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (auto& row : contentFightRows()) out.push_back(row.name);
        return out;
    }();
    return names;
}

Driver::Result startContentFight(Driver& driver, const std::string& content, bool doubleTap) {
    struct Starts {
        explicit Starts(bool twice) { doubleTappedStarts = twice; }
        ~Starts() { doubleTappedStarts = false; }
    } starts(doubleTap);
    auto* row = contentFightRow(content);
    if (!row) return {false, "fight: no content " + content};
    auto home = backOnStage(driver);
    if (!home.ok) return {false, "fight " + content + ": " + home.output};
    auto started = row->start(driver);
    if (!started.ok) return {false, "fight " + content + ": " + started.output};
    return {true, "fight " + content + " started: " + clientTally(content).text()};
}

std::string ContentTally::text() const {
    return "tickets " + std::to_string(tickets) + ", progress " + std::to_string(progress);
}

ContentTally clientTally(const std::string& content) {
    auto* row = contentFightRow(content);
    return row ? row->client() : ContentTally{};
}

ContentTally serverTally(Driver& driver, const std::string& content) {
    auto* row = contentFightRow(content);
    auto account = driver.servers().storedAccount(driver.servers().accountName());
    if (!row || !account) return {};
    auto* record = account->if_contains(row->record);
    if (!record || !record->is_object()) return {};
    auto field = [&](const char* name) -> int64_t {
        auto* v = name ? record->as_object().if_contains(name) : nullptr;
        return v && v->is_number() ? v->to_number<int64_t>() : -1;
    };
    return {field(row->tickets), field(row->progress)};
}

}  // namespace testing_support

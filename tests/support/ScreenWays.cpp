#include "support/ScreenWays.h"

#include <functional>
#include <vector>

#include "engine/core/Enum.h"
#include "features/contents/farm/logic/FarmLogic.h"
#include "features/contents/starry_coast/logic/StarryCoastLogic.h"
#include "features/contents/starry_coast/screens/StarryCoastScreens.h"
#include "features/contents/towers/logic/TowerLogic.h"
#include "features/events/contents/screens/PageEvent.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/missions/period/PeriodMissionLogic.h"
#include "features/social/arena/logic/ArenaLogic.h"
#include "features/social/collections/universal/data/UniversalCollectionDataSet.h"
#include "features/social/collections/universal/logic/UniversalCollectionLogic.h"
#include "features/social/collections/universal/screens/PageCollectorDetail.h"
#include "features/social/guild_boss/logic/GuildBossLogic.h"
#include "features/social/raid/logic/RaidLogic.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"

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
};

using Target = foundation::ResultItem::Target;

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
        {{T::Raid, T::RaidLog, T::RaidRank, T::RaidSummonList, T::RaidAssist, T::RaidSearchRate},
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
        {{T::GuildBossMasonry, T::PopupCashBossRanking}, [](Done done) { GuildBossLogic::CashPage(std::move(done)); }},
        {{T::PopupFarmTokenShop}, [](Done done) { FarmLogic::ShopPage(std::move(done)); }},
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

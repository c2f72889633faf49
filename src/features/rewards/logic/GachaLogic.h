#pragma once
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "features/heroes/data/Hero.h"
#include "features/platform/sdk/TrackingParam.h"
#include "features/rewards/data/GachaDataSet.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/Comm.h"

namespace features {

/// The recruitment requests: the page data, single and 11-hero pulls, the 110-hero pull as a chain of ten 11-hero
/// pulls sent one after another, and the two mileage claims. The server decides every outcome; each reply is applied
/// to the player's state before the screen that asked hears of it.
class GachaLogic {
public:
    using Heroes = std::vector<Ref<HeroView>>;
    using HeroesCallback = std::function<void(const Heroes&)>;
    static constexpr int MultiGachaCount = 11;
    static constexpr int HundredGachaBatchTimes = 10;
    static constexpr int HundredGachaTicketCost = 100;

    static void gachaPage(std::function<void()> cb);
    static void afterGachaPage(foundation::Response& res);
    static void pickGacha(int gachaId, int count, GachaDataSet::GachaCostType costType, HeroesCallback cb);
    static void afterPickGacha(foundation::Response& res);
    /// One 11-hero pull under the overlay whose heroes go to `first`, then nine more in the background whose
    /// heroes go to `more` as each arrives. A failure halfway ends the chain quietly.
    static void pickGachaHundredProgressive(int gachaId, GachaDataSet::GachaCostType costType, HeroesCallback first,
                                            HeroesCallback more);
    static void RequestHundredRemain(int serial, int gachaId, GachaDataSet::GachaCostType costType, int remaining);
    /// Cancels every chain started so far; their replies are still applied, but reach no screen.
    static void CancelHundredGacha();
    /// What the player is told when the first pull of a 110-hero chain is refused, for the reply's message.
    static std::string ChainRefusalText(const std::string& message);
    static bool isChainCancelled(int serial) { return _abortChainsAtOrBelow >= serial; }
    /// Applies a pull reply to the player's state and gives the heroes it brought (none without "hero_view").
    static std::optional<Heroes> ApplyPickGachaResponse(foundation::Response& res);
    static void useMileageNormal(std::function<void(foundation::ResultItemRef)> cb);
    static void useMileageEvent(int gachaId, int heroId, std::function<void(foundation::ResultItemRef)> cb);
    static void afterUseMileage(foundation::Response& res);

    /// The extend data of the recruitment tracking record of a reply's lines, the status and the time as numbers.
    static platform::TrackingParam trackingFields(const std::vector<foundation::ResultItemRef>& lines, int64_t now);

private:
    static inline std::function<void()> pageCb;
    static inline HeroesCallback gachaCb;
    static inline std::function<void(foundation::ResultItemRef)> mileageCb;
    static inline int _hundredChainSerial = 0;
    static inline int _abortChainsAtOrBelow = 0;
    static inline HeroesCallback _hundredMoreUiCb;
};

}  // namespace features

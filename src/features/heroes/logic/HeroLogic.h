#pragma once
#include <functional>

#include "engine/core/Ref.h"

namespace foundation {
struct Response;
class ResultItem;
}  // namespace foundation

namespace features {

/// The hero actions of the game server: one function per action, one after-handler per reply. Each call keeps the
/// caller's callback in the action's slot, shows the server overlay, and the after-handler hands the reply to the
/// data sets before calling back.
class HeroLogic {
public:
    using Action = std::function<void()>;
    using ResetAction = std::function<void(engine::Ref<foundation::ResultItem>)>;

    /// Buys `amount` levels. A refusal calls `fail` and shows no popup; the caller decides what the player sees.
    static void levelUp(int heroId, int currentLevel, int amount, Action done, Action fail);
    static void promote(int heroId, Action done);
    static void Awake(int heroId, int otherHeroId1, int otherHeroId2, Action done);
    /// Takes the hero back to level 1; the callback gets the refund line (none when nothing came back).
    static void resetLevel(int heroId, ResetAction done);
    static void reveal(int heroId, Action done);
    static void convert(int materialHeroId, int rewardHeroId, Action done);
    static void convertPage(Action done);
    static void convertToAwakenStone(int heroId, Action done);
    static void SetSkin(int heroId, int skinId, Action done);
    static void SetFavorite(int heroId, bool favorite);

    /// Whether a level-up from `currentLevel` by `amount` crosses a multiple of 20.
    static bool crossesEnhanceStep(int currentLevel, int amount) {
        return (currentLevel + amount) / 20 > currentLevel / 20;
    }
    static constexpr const char* HERO_UNITY = "HERO_UNITY";
    /// After a level-up of a hero or of the captain that crossed a multiple of 20: the notice of the party's
    /// enhancement, unless the player asked not to see it again.
    static void NoticeEnhanceStep(bool isUnity);
    /// The tracking record of a level-up of a hero or of the captain, now at `levelNow`: the level before is the
    /// level now less the last gained line's amount, the cost every spent line's target and amount. A reply
    /// without lines records nothing.
    static void TrackLevelUp(int levelNow, const std::vector<engine::Ref<foundation::ResultItem>>& lines);
    static void reset();

    static void afterLevelUp(int heroId, foundation::Response& res, bool isUnity);
    static void AfterLevelUpFailed(foundation::Response& res);
    static void afterPromote(foundation::Response& res);
    static void AfterAwake(foundation::Response& res);
    static void afterResetLevel(foundation::Response& res);
    static void afterReveal(foundation::Response& res);
    static void afterConvert(foundation::Response& res);
    static void afterConvertToAwakenStone(foundation::Response& res);
    static void afterConvertPage(foundation::Response& res);
    static void AfterSetSkin(foundation::Response& res);
    static void AfterSetFavorite(foundation::Response& res);

private:
    static inline Action levelUpCb, _levelUpFailCb, promoteCb, awakeCb, _revealCb, _convertCb, _convertPageCb,
        _convertAwakenCb, _setSkinCb;
    static inline ResetAction resetLevelCb;
};

}  // namespace features

#pragma once
#include <functional>

#include "engine/core/Ref.h"

namespace foundation {
struct Response;
class ResultItem;
}  // namespace foundation

namespace features {

/// The familiar actions of the game server: one function per action, one after-handler per reply. Each call keeps
/// the caller's callback in its action's slot (a second call before the reply replaces it), shows the server
/// overlay and sends; the after-handler hands the reply to the data sets before it calls back. The screens check
/// costs and limits; this class checks nothing.
class FamiliarLogic {
public:
    using Action = std::function<void()>;
    using ResetAction = std::function<void(engine::Ref<foundation::ResultItem>)>;

    static void Enchant(int familiarId, Action done);
    static void MultiEnchant(int familiarId, int amount, Action done);
    static void Reset(int familiarId, ResetAction done);
    static void Evolution(int familiarId, Action done);
    static void skinChange(int skinId, Action done);
    static void skinUnEquip(Action done);
    static void Transcend(int familiarId, int transcendEffectId, Action done);
    static void SoulExchange(int costFamiliarId, int rewardFamiliarId, int costAmount, Action done);

    static void AfterEnchant(foundation::Response& res);
    static void AfterReset(foundation::Response& res);
    static void AfterEvolution(foundation::Response& res);
    static void afterSkinChange(foundation::Response& res);
    static void afterSkinUnEquip(foundation::Response& res);
    static void AfterTranscend(foundation::Response& res);
    static void AfterSoulExchange(foundation::Response& res);

    static void reset();

private:
    static inline Action _enchantCb, _evolutionCb, _skinChangeCb, _skinUnEquipCb, _transcendCb, _soulExchangeCb;
    static inline ResetAction _resetCb;
};

}  // namespace features

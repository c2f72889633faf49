/*
 * Sends the familiar actions to the game server and writes each reply into the data sets. A send
 * function stores its callback and names its after-handler; the handler later finds that callback
 * in the shared static slot, so the two must use the same one. Data is stored before the callback
 * runs, so a callback can read the new state. Handlers leave their slot filled, and reset() is
 * what empties them all.
 */
#include "features/companions/logic/FamiliarLogic.h"

#include "features/companions/CompanionUtil.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/logic/ResultItemPopup.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"

using foundation::ServerOverlay;

namespace features {

using engine::Json;
using foundation::Comm;
using foundation::Response;
using foundation::ResultItemUtil;

namespace {

void missions(const Json& r) { MissionDataSet::SetCanClearViewList(r, true); }

// Evolution and transcendence replies share this step. The hero list is handed on as it comes,
// while the captain is set only from an object, so a reply without one keeps the present captain.
void heroesAndCaptain(const Json& r) {
    HeroDataSet::updateHeroList(CompanionUtil::Member(r, "hero"));
    if (CompanionUtil::Member(r, "player_captain").isObject())
        PlayerDataSet::setPlayerCaptain(CompanionUtil::Member(r, "player_captain"));
}

}  // namespace

// After this a late reply still updates the data sets, but its handler finds an empty slot and
// calls nobody. Not to be confused with Reset, which sends an action.
void FamiliarLogic::reset() {
    _enchantCb = _evolutionCb = _skinChangeCb = _skinUnEquipCb = _transcendCb = _soulExchangeCb = nullptr;
    // Set apart because this callback takes the gained item and so has another type than the
    // chained slots.
    _resetCb = nullptr;
}

// A single level is an enchant of amount 1, so both calls share one callback slot and one handler.
void FamiliarLogic::Enchant(int familiarId, Action done) { MultiEnchant(familiarId, 1, std::move(done)); }

void FamiliarLogic::MultiEnchant(int familiarId, int amount, Action done) {
    _enchantCb = std::move(done);
    ServerOverlay::send("familiar/enchant", &FamiliarLogic::AfterEnchant,
                        {{"familiar_id", familiarId}, {"amount", amount}});
}

// The reply's result lines are applied first, then the familiar, so the callback sees the effect
// of both.
void FamiliarLogic::AfterEnchant(Response& res) {
    const Json& r = res.json;
    ResultItemUtil::setResultItemList(r);
    FamiliarDataSet::updateFamiliar(CompanionUtil::Member(r, "familiar"));
    missions(r);
    if (_enchantCb) _enchantCb();
    ServerOverlay::hide();
}

void FamiliarLogic::Reset(int familiarId, ResetAction done) {
    _resetCb = std::move(done);
    ServerOverlay::send("familiar/reset", &FamiliarLogic::AfterReset, {{"familiar_id", familiarId}});
}

void FamiliarLogic::AfterReset(Response& res) {
    const Json& r = res.json;
    auto gained = ResultItemUtil::setResultItemAndGetAcquireOne(r);
    FamiliarDataSet::updateFamiliar(CompanionUtil::Member(r, "familiar"));
    if (_resetCb) _resetCb(gained);
    ServerOverlay::hide();
}

void FamiliarLogic::Evolution(int familiarId, Action done) {
    _evolutionCb = std::move(done);
    ServerOverlay::send("familiar/evolution", &FamiliarLogic::AfterEvolution, {{"familiar_id", familiarId}});
}

void FamiliarLogic::AfterEvolution(Response& res) {
    const Json& r = res.json;
    FamiliarDataSet::updateFamiliar(CompanionUtil::Member(r, "familiar"));
    heroesAndCaptain(r);
    missions(r);
    if (_evolutionCb) _evolutionCb();
    ServerOverlay::hide();
}

void FamiliarLogic::skinChange(int skinId, Action done) {
    _skinChangeCb = std::move(done);
    ServerOverlay::send("familiar/skin_change", &FamiliarLogic::afterSkinChange, {{"skin_id", skinId}});
}

// A change touches two records, the skin in update_familiar_skin and the one in
// before_familiar_skin; storing just one would leave the other out of date.
void FamiliarLogic::afterSkinChange(Response& res) {
    const Json& r = res.json;
    FamiliarDataSet::setFamiliarSkin(CompanionUtil::Member(r, "update_familiar_skin"));
    FamiliarDataSet::setFamiliarSkin(CompanionUtil::Member(r, "before_familiar_skin"));
    ServerOverlay::hide();
    if (_skinChangeCb) _skinChangeCb();
}

void FamiliarLogic::skinUnEquip(Action done) {
    _skinUnEquipCb = std::move(done);
    ServerOverlay::send("familiar/skin_un_equip", &FamiliarLogic::afterSkinUnEquip);
}

void FamiliarLogic::afterSkinUnEquip(Response& res) {
    FamiliarDataSet::setFamiliarSkin(CompanionUtil::Member(res.json, "un_equip_skin"));
    ServerOverlay::hide();
    if (_skinUnEquipCb) _skinUnEquipCb();
}

void FamiliarLogic::Transcend(int familiarId, int transcendEffectId, Action done) {
    _transcendCb = std::move(done);
    ServerOverlay::send("familiar/transcend", &FamiliarLogic::AfterTranscend,
                        {{"familiar_id", familiarId}, {"effect_id", transcendEffectId}});
}

// The effect and the feature data are stored only when the reply carries them as objects, so their
// absence leaves the stored values alone.
void FamiliarLogic::AfterTranscend(Response& res) {
    const Json& r = res.json;
    FamiliarDataSet::updateFamiliar(CompanionUtil::Member(r, "familiar"));
    if (CompanionUtil::Member(r, "familiar_transcend_effect").isObject())
        FamiliarDataSet::SetFamiliarTranscendEffect(CompanionUtil::Member(r, "familiar_transcend_effect"));
    if (CompanionUtil::Member(r, "familiar_feature_data").isObject())
        foundation::FeatureTypeManager::addFeatureData(foundation::FeatureListType::Familiar,
                                                       CompanionUtil::Member(r, "familiar_feature_data"));
    heroesAndCaptain(r);
    missions(r);
    ServerOverlay::hide();
    if (_transcendCb) _transcendCb();
}

void FamiliarLogic::SoulExchange(int costFamiliarId, int rewardFamiliarId, int costAmount, Action done) {
    _soulExchangeCb = std::move(done);
    ServerOverlay::send(
        "familiar/soul_exchange", &FamiliarLogic::AfterSoulExchange,
        {{"cost_familiar_id", costFamiliarId}, {"reward_familiar_id", rewardFamiliarId}, {"cost_amount", costAmount}});
}

// Gained lines are merged before they are shown, and a reply that gained nothing opens no popup.
void FamiliarLogic::AfterSoulExchange(Response& res) {
    auto gained = ResultItemUtil::setResultItemAndGetAcquireList(res.json);
    if (gained && !gained->empty())
        ResultItemPopup::ShowGetResultItemPopup(ResultItemUtil::MergeResultItemList(*gained), nullptr);
    // Closed before the callback, since the exchange popup's callback sends a page request that
    // shows the overlay again.
    ServerOverlay::hide();
    if (_soulExchangeCb) _soulExchangeCb();
}

}  // namespace features

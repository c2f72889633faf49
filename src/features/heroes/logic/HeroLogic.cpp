/*
 * Sends hero actions to the game server and writes the replies into the client's data. An action
 * stores its callback in a static slot and sends the request; the matching handler later copies
 * the reply's keys into the data sets, passes its result lines to ResultItemUtil where it has
 * them, and then informs the caller. Data is stored before a callback runs or a message goes out,
 * so screens that redraw from the data sets see the new state. Setting a favourite has no callback
 * and relies on published messages instead.
 */
#include "features/heroes/logic/HeroLogic.h"

#include <string>

#include "features/captain/data/CaptainDataSet.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "foundation/core/CSave.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TimeControl.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/UIManager.h"

using foundation::ServerOverlay;

namespace features {

using engine::Json;
using foundation::Comm;
using foundation::CommType;
using foundation::MM;
using foundation::MMKey;
using foundation::Response;
using foundation::ResultItem;
using foundation::ResultItemUtil;

namespace {

using Action = HeroLogic::Action;

void missions(const Json& r) { MissionDataSet::SetCanClearViewList(r, true); }

// Lets the handlers read keys without checking the reply first: a reply that is not an object
// gives a default Json instead of being indexed. The kind of the value found is not checked, so
// handlers that must skip a setter test isObject or isArray themselves.
Json key(const Json& r, const char* name) { return r.isObject() ? r[name] : Json(); }

}  // namespace

// Dropping the callbacks does not cancel requests already sent. A reply that arrives later still
// updates the data sets; its handler finds the slot empty and calls nobody.
void HeroLogic::reset() {
    levelUpCb = _levelUpFailCb = promoteCb = awakeCb = _revealCb = _convertCb = _convertPageCb = _convertAwakenCb =
        _setSkinCb = nullptr;
    resetLevelCb = nullptr;
}

// There is one slot per action, not per request, so a second call before the first reply replaces
// the callbacks both replies will use. The hero id and the step flag travel in the reply lambda
// instead and stay tied to their own request.
void HeroLogic::levelUp(int heroId, int currentLevel, int amount, Action done, Action fail) {
    levelUpCb = std::move(done);
    _levelUpFailCb = std::move(fail);
    // Worked out from the level before the purchase, because the handler sees the hero only after
    // the update. From 18 by 2, 20 / 20 = 1 is above 18 / 20 = 0, so the step is crossed; from 20
    // by 5 both sides give 1 and it is not.
    bool isUnity = crossesEnhanceStep(currentLevel, amount);
    // A level up is sent again and again while its button is held: its failures are the screen's to answer, with no
    // popup, so the failure path alone runs.
    ServerOverlay::show();
    // Goes through Comm directly so that it can name its own failure handler. The overlay is
    // therefore shown by hand above, and both the success and the failure handler have to hide it.
    Comm::request(CommType::main, "hero/level_up",
                  [heroId, isUnity](Response& res) { afterLevelUp(heroId, res, isUnity); },
                  &HeroLogic::AfterLevelUpFailed, {{"hero_id", heroId}, {"amount", amount}});
}

// The order matters: heroes and the soul link are stored first, then the callback redraws the
// screen, then the notice may open over it. Tracking comes last and is skipped when there are no
// result lines or the hero is not found.
void HeroLogic::afterLevelUp(int heroId, Response& res, bool isUnity) {
    const Json& r = res.json;
    auto lines = ResultItemUtil::setResultItemList(r);
    HeroDataSet::updateHero(key(r, "level_up_hero"));
    HeroDataSet::updateHeroList(key(r, "hero"));
    HeroDataSet::SetPlayerSoulLink(key(r, "player_soul_link"));
    missions(r);
    if (levelUpCb) levelUpCb();
    NoticeEnhanceStep(isUnity);
    ServerOverlay::hide();
    // Looked up after the updates above, so the level passed to tracking is the new one.
    auto hero = HeroDataSet::getHero(heroId);
    if (lines && hero) TrackLevelUp(hero->GetHeroLevel(0), *lines);
}

// The saved flag reads as false when it was never stored, so the notice appears at each crossed
// step until something sets it to true.
void HeroLogic::NoticeEnhanceStep(bool isUnity) {
    if (isUnity && !foundation::CSave::GetBool(HERO_UNITY, false))
        UIManager::show(UI::Type::HeroInfoPartyEnhanceNotice);
}

// Rebuilds the old level from the result lines: now at 25 with a gained amount of 5 gives 25 - 5 =
// 20. If no line is an Acquire line, the level before is recorded as 0.
void HeroLogic::TrackLevelUp(int levelNow, const std::vector<engine::Ref<foundation::ResultItem>>& lines) {
    if (lines.empty()) return;
    int before = 0;
    std::string cost;
    for (auto& line : lines) {
        if (line->type == foundation::ResultItemType::Acquire)
            before = levelNow - static_cast<int>(line->amount);
        else if (line->type == foundation::ResultItemType::Consume)
            cost += std::string(engine::enumName(line->target)) + "|" + line->big_amount.ToString();
    }
    auto param = platform::AmbriskManager::CreateTrackingExtendParam(
        {"is_status", 1, "h_up_time", foundation::TimeControl::getCurrentServerTime(), "h_up_before_lev", before,
         "h_up_after_lev", levelNow, "h_up_cost", cost});
    platform::AmbriskManager::TrackingInfo("d0003", &param);
}

// Leaves the data sets untouched, since a refused purchase changes nothing here. The caller's fail
// callback runs while the overlay is still up.
void HeroLogic::AfterLevelUpFailed(Response&) {
    if (_levelUpFailCb) _levelUpFailCb();
    ServerOverlay::hide();
}

void HeroLogic::promote(int heroId, Action done) {
    promoteCb = std::move(done);
    ServerOverlay::send("hero/promote", &HeroLogic::afterPromote, {{"hero_id", heroId}});
}

void HeroLogic::afterPromote(Response& res) {
    const Json& r = res.json;
    ResultItemUtil::setResultItemList(r);
    HeroDataSet::updateHeroList(key(r, "hero"));
    // Replaced only when the reply carries a captain object; otherwise the stored captain stays as
    // it is.
    if (key(r, "player_captain").isObject()) PlayerDataSet::setPlayerCaptain(key(r, "player_captain"));
    missions(r);
    CarryingEffectDataSet::SetPlayerCarryingEffect(key(r, "player_carrying_effect"));
    if (key(r, "carrying_effect_feature_data").isObject())
        foundation::FeatureTypeManager::addFeatureData(foundation::FeatureListType::CarryingEffect,
                                                       key(r, "carrying_effect_feature_data"));
    if (key(r, "player_relationship").isArray()) CollectionDataSet::SetPlayerRelationship(r["player_relationship"]);
    // Published after the relationships are stored, so a listener that recomputes its red dot
    // reads the new ones. It goes out even when the reply brought no relationships.
    MM::pub(MMKey::RelationshipReddot);
    if (promoteCb) promoteCb();
    ServerOverlay::hide();
}

void HeroLogic::Awake(int heroId, int otherHeroId1, int otherHeroId2, Action done) {
    awakeCb = std::move(done);
    ServerOverlay::send("hero/awake", &HeroLogic::AfterAwake,
                        {{"hero_id", heroId}, {"other_hero_id_1", otherHeroId1}, {"other_hero_id_2", otherHeroId2}});
}

// Unlike promotion, this hides the overlay before calling back, so whatever the callback shows or
// sends comes after the hide.
void HeroLogic::AfterAwake(Response& res) {
    const Json& r = res.json;
    CarryingEffectDataSet::SetPlayerCarryingEffect(key(r, "player_carrying_effect"));
    CaptainDataSet::SetPlayerPreset(key(r, "player_captain_preset"));
    ResultItemUtil::setResultItemList(r);
    HeroDataSet::updateHeroList(key(r, "hero"));
    if (key(r, "player_relationship").isArray()) CollectionDataSet::SetPlayerRelationship(r["player_relationship"]);
    missions(r);
    MM::pub(MMKey::RelationshipReddot);
    ServerOverlay::hide();
    if (awakeCb) awakeCb();
}

void HeroLogic::resetLevel(int heroId, ResetAction done) {
    resetLevelCb = std::move(done);
    ServerOverlay::send("hero/level_reset", &HeroLogic::afterResetLevel, {{"hero_id", heroId}});
}

// Here "hero" is the single hero that was reset and "hero_list" holds the others to update,
// whereas the promote and awake replies carry a list under "hero". The refund line is taken out
// first and handed to the callback once the data is stored; it can be null.
void HeroLogic::afterResetLevel(Response& res) {
    const Json& r = res.json;
    auto refund = ResultItemUtil::setResultItemAndGetAcquireOne(r);
    HeroDataSet::updateHero(key(r, "hero"));
    HeroDataSet::SetPlayerSoulLink(key(r, "player_soul_link"));
    HeroDataSet::updateHeroList(key(r, "hero_list"));
    if (resetLevelCb) resetLevelCb(refund);
    ServerOverlay::hide();
}

void HeroLogic::reveal(int heroId, Action done) {
    _revealCb = std::move(done);
    ServerOverlay::send("hero/reveal", &HeroLogic::afterReveal, {{"hero_id", heroId}});
}

void HeroLogic::afterReveal(Response& res) {
    const Json& r = res.json;
    ResultItemUtil::setResultItemList(r);
    HeroDataSet::updateHeroList(key(r, "hero"));
    // Applied after the list, so the revealed hero's own record is the last one written if the
    // hero appears in both.
    HeroDataSet::updateHero(key(r, "reveal_hero"));
    if (key(r, "player_captain").isObject()) PlayerDataSet::setPlayerCaptain(key(r, "player_captain"));
    missions(r);
    if (_revealCb) _revealCb();
    ServerOverlay::hide();
}

void HeroLogic::convert(int materialHeroId, int rewardHeroId, Action done) {
    _convertCb = std::move(done);
    ServerOverlay::send("hero/convert", &HeroLogic::afterConvert,
                        {{"material_hero_id", materialHeroId}, {"reward_hero_id", rewardHeroId}});
}

namespace {
// Shared by both conversion replies. It hides the overlay itself, so the handlers that use it have
// only their callback left to run.
void applyConversion(const Json& r) {
    HeroDataSet::setPlayerHeroConvert(key(r, "player_hero_convert"));
    auto gained = ResultItemUtil::setResultItemAndGetAcquireList(r);
    // A reply without gained lines stores an empty list rather than skipping the call, so the
    // results of an earlier conversion are not taken for this one's.
    HeroDataSet::setConvertResultList(gained ? *gained : std::vector<engine::Ref<ResultItem>>{});
    missions(r);
    ServerOverlay::hide();
}
}  // namespace

void HeroLogic::afterConvert(Response& res) {
    applyConversion(res.json);
    if (_convertCb) _convertCb();
}

void HeroLogic::convertToAwakenStone(int heroId, Action done) {
    _convertAwakenCb = std::move(done);
    ServerOverlay::send("hero/convert_to_awaken_stone", &HeroLogic::afterConvertToAwakenStone, {{"hero_id", heroId}});
}

void HeroLogic::afterConvertToAwakenStone(Response& res) {
    applyConversion(res.json);
    if (_convertAwakenCb) _convertAwakenCb();
}

void HeroLogic::convertPage(Action done) {
    _convertPageCb = std::move(done);
    ServerOverlay::send("hero/convert_page", &HeroLogic::afterConvertPage);
}

// Refreshes the conversion state alone; the result list of the last conversion is not touched.
void HeroLogic::afterConvertPage(Response& res) {
    HeroDataSet::setPlayerHeroConvert(key(res.json, "player_hero_convert"));
    ServerOverlay::hide();
    if (_convertPageCb) _convertPageCb();
}

void HeroLogic::SetSkin(int heroId, int skinId, Action done) {
    _setSkinCb = std::move(done);
    ServerOverlay::send("hero/set_skin", &HeroLogic::AfterSetSkin, {{"hero_id", heroId}, {"skin_id", skinId}});
}

void HeroLogic::AfterSetSkin(Response& res) {
    HeroDataSet::updateHero(key(res.json, "hero"));
    ServerOverlay::hide();
    if (_setSkinCb) _setSkinCb();
}

// Has no callback parameter: whoever shows the hero learns of the change from the two messages the
// handler publishes.
void HeroLogic::SetFavorite(int heroId, bool favorite) {
    ServerOverlay::send("hero/set_favorite", &HeroLogic::AfterSetFavorite,
                        {{"hero_id", heroId}, {"favorite", favorite}});
}

void HeroLogic::AfterSetFavorite(Response& res) {
    HeroDataSet::updateHero(key(res.json, "hero"));
    ServerOverlay::hide();
    // Both messages follow the update, so listeners that read the hero again get the new favourite
    // flag.
    MM::pub(MMKey::HeroChange);
    MM::pub(MMKey::HeroFavoriteChange);
}

}  // namespace features

/*
 * Sends the captain's requests and spreads each reply over the data sets that hold the player's
 * state. A call parks the caller's callback in a static slot and sends with the overlay up; the
 * matching after-handler stores the reply, runs the slot and takes the overlay down, in an order
 * that differs between actions. A slot is not emptied after its run, and a second call before the
 * first reply replaces the callback that reply would run. Level-up and the return to base talk to
 * Comm directly, the other actions go through ServerOverlay. The return to base also holds
 * PlayerStageInfo::SyncStop while it is under way.
 */
#include "features/captain/logic/CaptainLogic.h"
#include "features/corvane/data/EngineDataSet.h"
#include "features/corvane/data/FacilityDataSet.h"

#include "features/captain/data/CaptainDataSet.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroLogic.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/CSave.h"
#include "foundation/core/FeatureTypeManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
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
using foundation::Locale;
using foundation::Log;
using foundation::Response;
using foundation::ResultItemUtil;

namespace {

// A reply that is no object gives a default Json instead of being indexed, so the handlers can
// pass fields on without testing the reply first.
Json key(const Json& r, const char* name) { return r.isObject() ? r[name] : Json(); }
// Calling an empty std::function throws. The check lets a caller pass no callback and covers a
// reply that comes in after reset() emptied the slot.
void run(const CaptainLogic::Action& cb) {
    if (cb) cb();
}
void missions(const Json& r) { MissionDataSet::SetCanClearViewList(r, true); }
void setCaptain(const Json& r) { PlayerDataSet::setPlayerCaptain(key(r, "player_captain")); }

}  // namespace

// Empties the callback slots, so a reply still on its way updates the data sets but calls nobody.
// A new slot has to be added here too. Failure callbacks given to sendThenOnFailure are in no slot
// and are not dropped by this.
void CaptainLogic::reset() {
    _returnBaseCb = nullptr;
    _awakenBattleStartCb = _awakenBattleEndCb = _awakenCb = _jobChangeCb = _presetNameChangeCb = _traitSaveCb =
        _presetBuyCb = setSkinCb = changeCustomCb = changeNameCb = setTagCb = levelUpCaptainCb = levelUpCaptainFailCb =
            _promoteCaptainCb = _promoteBattleStartCb = _promoteBattleStartFailCb = _promoteBattleResultCb =
                _equipMountCb = _equipUnmountCb = nullptr;
    _resetLevelCb = nullptr;
}

std::string CaptainLogic::surviveText(const std::vector<int>& heroes) {
    std::string out;
    // The blank goes in front of each id but the first, so {3, 7, 12} becomes "3 7 12" with none
    // left at the end.
    for (size_t i = 0; i < heroes.size(); ++i) out += (i ? " " : "") + std::to_string(heroes[i]);
    return out;
}

// ---- level ----

void CaptainLogic::levelUpCaptain(int level, int amount, Action done, Action fail) {
    levelUpCaptainCb = std::move(done);
    levelUpCaptainFailCb = std::move(fail);
    // Worked out from the level before the request and carried in the lambda: when the reply is
    // handled, the stored captain is replaced before the notice is due.
    bool isUnity = HeroLogic::crossesEnhanceStep(level, amount);
    // A level up is sent again and again while its button is held: its failures are the screen's to answer, with no
    // popup, so the failure path alone runs.
    ServerOverlay::show();
    Comm::request(CommType::main, "captain/level_up", [isUnity](Response& res) { afterLevelUpCaptain(res, isUnity); },
                  &CaptainLogic::afterLevelUpCaptainFailed, {{"amount", amount}});
}

void CaptainLogic::afterLevelUpCaptain(Response& res, bool isUnity) {
    const Json& r = res.json;
    // The lines are kept for the tracking at the end; the items themselves are booked here, before
    // the callback can read them.
    auto lines = ResultItemUtil::setResultItemList(r);
    setCaptain(r);
    missions(r);
    HeroDataSet::SetPlayerSoulLink(key(r, "player_soul_link"));
    HeroDataSet::updateHeroList(key(r, "hero"));
    // The callback runs before the notice, so the screen has had its turn with the new level when
    // the notice may open.
    run(levelUpCaptainCb);
    HeroLogic::NoticeEnhanceStep(isUnity);
    ServerOverlay::hide();
    // Read after setCaptain, so the tracking gets the level reached and not the one before. A
    // reply without item lines is not tracked.
    auto captain = PlayerDataSet::GetPlayerCaptain();
    if (lines && captain) HeroLogic::TrackLevelUp(captain->level, *lines);
}

void CaptainLogic::afterLevelUpCaptainFailed(Response&) {
    // The caller learns only that it failed, as the reply is not passed on. The overlay raised in
    // levelUpCaptain has to come down on this path as well.
    run(levelUpCaptainFailCb);
    ServerOverlay::hide();
}

void CaptainLogic::ResetLevel(ResetAction done) {
    _resetLevelCb = std::move(done);
    ServerOverlay::send("captain/reset_level", &CaptainLogic::AfterResetLevel);
}

void CaptainLogic::AfterResetLevel(Response& res) {
    const Json& r = res.json;
    setCaptain(r);
    HeroDataSet::SetPlayerSoulLink(key(r, "player_soul_link"));
    // The heroes come under "hero_list" in this reply, while level-up and promotion read them from
    // "hero".
    HeroDataSet::updateHeroList(key(r, "hero_list"));
    auto gained = ResultItemUtil::setResultItemAndGetAcquireList(r);
    // This callback takes the gained lines, so it cannot go through run() and makes the same check
    // for an empty slot itself.
    if (_resetLevelCb) _resetLevelCb(gained);
    ServerOverlay::hide();
}

// ---- promotion ----

void CaptainLogic::promoteCaptain(Action done) {
    _promoteCaptainCb = std::move(done);
    ServerOverlay::send("captain/captain_promote", &CaptainLogic::afterPromoteCaptain);
}

void CaptainLogic::afterPromoteCaptain(Response& res) {
    const Json& r = res.json;
    ResultItemUtil::setResultItemList(r);
    HeroDataSet::updateHeroList(key(r, "hero"));
    setCaptain(r);
    // Contents are replaced only when the reply carries them as an object; otherwise the stored
    // ones stay as they are.
    if (key(r, "player_contents").isObject()) ContentsDataSet::SetPlayerContents(key(r, "player_contents"), true);
    // The overlay goes down before the callback here, so this hide() cannot take away an overlay
    // that the callback raises with a request of its own.
    ServerOverlay::hide();
    missions(r);
    run(_promoteCaptainCb);
}

void CaptainLogic::PromoteBattleStart(int grade, Action done, Action fail) {
    _promoteBattleStartCb = std::move(done);
    _promoteBattleStartFailCb = std::move(fail);
    // The overlay goes up before the request, as for every action: within the frame the order shows nothing, and a
    // request that fails at once can then never leave the overlay up after its failure path took it down.
    ServerOverlay::send("captain/promote_battle_start", &CaptainLogic::AfterPromoteBattleStart,
                        &CaptainLogic::AfterPromoteBattleStartFail, {{"grade", grade}});
}

void CaptainLogic::AfterPromoteBattleStart(Response& res) {
    setCaptain(res.json);
    run(_promoteBattleStartCb);
    ServerOverlay::hide();
}

void CaptainLogic::AfterPromoteBattleStartFail(Response&) {
    run(_promoteBattleStartFailCb);
    ServerOverlay::hide();
}

void CaptainLogic::PromoteBattleResult(int battleId, bool isWin, Action done, Action failed) {
    _promoteBattleResultCb = std::move(done);
    // The failure callback travels with this one request instead of sitting in a slot, so a later
    // call does not replace it. The success callback does sit in a slot.
    ServerOverlay::sendThenOnFailure("captain/promote_battle_result", &CaptainLogic::AfterPromoteBattleResult,
                                     std::move(failed), {{"battle_id", battleId}, {"is_win", isWin}});
}

void CaptainLogic::AfterPromoteBattleResult(Response& res) {
    const Json& r = res.json;
    ResultItemUtil::setResultItemList(r);
    setCaptain(r);
    missions(r);
    run(_promoteBattleResultCb);
    ServerOverlay::hide();
}

// ---- awakening ----

void CaptainLogic::Awaken(int heroId1, int heroId2, Action done) {
    _awakenCb = std::move(done);
    ServerOverlay::send("captain/awaken", &CaptainLogic::AfterAwaken, {{"hero_id_1", heroId1}, {"hero_id_2", heroId2}});
}

// Items, heroes, captain, carrying effects and missions are all handed over before the callback,
// so a screen that redraws in it reads the state after the awakening.
void CaptainLogic::AfterAwaken(Response& res) {
    const Json& r = res.json;
    ResultItemUtil::setResultItemList(r);
    HeroDataSet::updateHeroList(key(r, "hero"));
    setCaptain(r);
    CarryingEffectDataSet::SetPlayerCarryingEffect(key(r, "player_carrying_effect"));
    missions(r);
    run(_awakenCb);
    ServerOverlay::hide();
}

void CaptainLogic::AwakenBattleStart(int stage, Action done) {
    _awakenBattleStartCb = std::move(done);
    // The page waits for the fight of the latest start: an earlier start's reply overtaken by it is dropped.
    foundation::Comm::WhenOvertaken latestStart(nullptr, true);
    // The request has to go out while latestStart is alive, so this call stays below it and in the
    // same scope.
    ServerOverlay::send("captain/awaken_battle_start", &CaptainLogic::AfterAwakenBattleStart, {{"stage", stage}});
}

void CaptainLogic::AfterAwakenBattleStart(Response& res) {
    CaptainDataSet::SetPlayerAwakenBattle(key(res.json, "player_captain_awaken_battle"));
    run(_awakenBattleStartCb);
    ServerOverlay::hide();
}

void CaptainLogic::AwakenBattleEnd(int battleId, bool isWin, const std::vector<int>& surviveHero, Action done,
                                   Action failed) {
    _awakenBattleEndCb = std::move(done);
    ServerOverlay::sendThenOnFailure(
        "captain/awaken_battle_end", &CaptainLogic::AfterAwakenBattleEnd, std::move(failed),
        {{"battle_id", battleId}, {"is_win", isWin}, {"survive_hero", surviveText(surviveHero)}});
}

void CaptainLogic::AfterAwakenBattleEnd(Response& res) {
    const Json& r = res.json;
    CaptainDataSet::SetPlayerAwakenBattle(key(r, "player_captain_awaken_battle"));
    // Stays 0 when the reply has no stage record, and AfterAwakenBattle below is then given 0.
    int stage = 0;
    if (key(r, "player_captain_awaken_battle_stage").isObject()) {
        auto record =
            foundation::Bean::makeBean<PlayerCaptainAwakenBattleStage>(key(r, "player_captain_awaken_battle_stage"));
        CaptainDataSet::SetPlayerAwakenBattleStage(record);
        stage = record->stage;
    }
    setCaptain(r);
    // A clear grade that is absent or no text becomes an empty string.
    std::string clearGrade = key(r, "clear_grade").isText() ? key(r, "clear_grade").asText() : std::string();
    auto gained = ResultItemUtil::setResultItemAndGetAcquireList(r);
    // Needs the stage, the gains and the grade gathered above, and comes before the callback so
    // that the callback finds the battle's outcome already handed over.
    CaptainDataSet::AfterAwakenBattle(stage, gained, clearGrade);
    missions(r);
    run(_awakenBattleEndCb);
    ServerOverlay::hide();
}

// ---- presets, jobs, traits and equipment ----

void CaptainLogic::AfterPresetReply(Response& res, Action& slot) {
    // Common ending of the job change, the preset's renaming and both equipment actions, which
    // take nothing but the preset from their replies. The slot comes by reference, so what runs is
    // the callback stored there when the reply arrives.
    CaptainDataSet::SetPlayerPreset(key(res.json, "player_captain_preset"));
    run(slot);
    ServerOverlay::hide();
}

void CaptainLogic::JobChange(int presetId, foundation::Role role, foundation::Attribute attribute, Action done) {
    _jobChangeCb = std::move(done);
    // Role and attribute travel as the text from enumName, not as numbers, so those names are part
    // of the request's format.
    ServerOverlay::send(
        "captain/job_change", &CaptainLogic::AfterJobChange,
        {{"preset_id", presetId}, {"role", engine::enumName(role)}, {"attribute", engine::enumName(attribute)}});
}

void CaptainLogic::PresetNameChange(int presetId, const std::string& presetName, Action done) {
    _presetNameChangeCb = std::move(done);
    ServerOverlay::send("captain/preset_name_change", &CaptainLogic::AfterPresetNameChange,
                        {{"preset_id", presetId}, {"preset_name", presetName}});
}

void CaptainLogic::TraitSave(int presetId, const std::string& traitStr, Action done) {
    _traitSaveCb = std::move(done);
    ServerOverlay::send("captain/trait_save", &CaptainLogic::AfterTraitSave,
                        {{"preset_id", presetId}, {"trait_str", traitStr}});
}

void CaptainLogic::AfterTraitSave(Response& res) {
    const Json& r = res.json;
    // The traits are filed under the id of the preset in the same reply, so without a preset they
    // are skipped too. The callback runs in either case.
    if (key(r, "player_captain_preset").isObject()) {
        auto preset = foundation::Bean::makeBean<PlayerCaptainPreset>(key(r, "player_captain_preset"));
        CaptainDataSet::SetPlayerPreset(preset);
        CaptainDataSet::SetPlayerTrait(preset->preset_id, key(r, "player_captain_trait"));
    }
    run(_traitSaveCb);
    ServerOverlay::hide();
}

void CaptainLogic::PresetBuy(Action done) {
    _presetBuyCb = std::move(done);
    ServerOverlay::send("captain/preset_buy", &CaptainLogic::AfterPresetBuy);
}

void CaptainLogic::AfterPresetBuy(Response& res) {
    const Json& r = res.json;
    // The captain, the preset and the item lines are stored first, so the callback sees the
    // purchase as a whole.
    setCaptain(r);
    CaptainDataSet::SetPlayerPreset(key(r, "player_captain_preset"));
    ResultItemUtil::setResultItemList(r);
    run(_presetBuyCb);
    ServerOverlay::hide();
}

void CaptainLogic::EquipMount(int presetId, int equipId, Action done) {
    _equipMountCb = std::move(done);
    ServerOverlay::send("captain/equip_mount", &CaptainLogic::AfterEquipMount,
                        {{"preset_id", presetId}, {"equip_id", equipId}});
}

void CaptainLogic::EquipUnmount(int presetId, int equipId, Action done) {
    _equipUnmountCb = std::move(done);
    ServerOverlay::send("captain/equip_unmount", &CaptainLogic::AfterEquipUnMount,
                        {{"preset_id", presetId}, {"equip_id", equipId}});
}

// ---- looks, name and title ----

void CaptainLogic::changeSkin(int skinId, Action done) {
    setSkinCb = std::move(done);
    ServerOverlay::send("captain/change_skin", &CaptainLogic::afterChangeSkin, {{"skin_id", skinId}});
}

void CaptainLogic::afterChangeSkin(Response& res) {
    setCaptain(res.json);
    ServerOverlay::hide();
    run(setSkinCb);
}

void CaptainLogic::changeCustom(const std::string& gender, int hairId, int hairColorId, int eyeId, int eyeColorId,
                                Action done) {
    changeCustomCb = std::move(done);
    ServerOverlay::send(
        "captain/change_custom", &CaptainLogic::afterChangeCustom,
        {{"gender", gender}, {"hair", hairId}, {"hair_color", hairColorId}, {"eye", eyeId}, {"eye_color", eyeColorId}});
}

void CaptainLogic::afterChangeCustom(Response& res) {
    // Raised before the captain is stored and the callback runs, so whatever those two set off
    // already finds the flag set.
    IsCaptainChanged = true;
    setCaptain(res.json);
    missions(res.json);
    ResultItemUtil::setResultItemList(res.json);
    ServerOverlay::hide();
    run(changeCustomCb);
}

void CaptainLogic::changeName(const std::string& name, Action done) {
    changeNameCb = std::move(done);
    ServerOverlay::send("captain/change_name", &CaptainLogic::afterChangeName, {{"name", name}});
}

void CaptainLogic::afterChangeName(Response& res) {
    // The name is taken over through the player's record and not the captain's, so setPlayer gets
    // the whole reply.
    PlayerDataSet::setPlayer(res.json);
    missions(res.json);
    ResultItemUtil::setResultItemList(res.json);
    ServerOverlay::hide();
    run(changeNameCb);
    // Tracked in the reply handler, so a name change that failed is not counted.
    platform::AmbriskManager::TrackingEvent("A0007", true);
}

void CaptainLogic::changeTag(int tagId, Action done) {
    setTagCb = std::move(done);
    ServerOverlay::send("captain/change_tag", &CaptainLogic::afterChangeTag, {{"tag_id", tagId}});
}

void CaptainLogic::afterChangeTag(Response& res) {
    PlayerDataSet::setPlayer(res.json);
    // The callback runs ahead of the mission update here, so it must not count on the missions of
    // this reply.
    run(setTagCb);
    missions(res.json);
    ServerOverlay::hide();
}

// ---- the return to base ----

void CaptainLogic::returnBase(int returnType, int stage, bool isTutorial, std::function<void()> cb) {
    ServerOverlay::show();
    // Stopped before the progress is gathered, so that no sync reports progress between this
    // request and the reply that replaces the stage info. Each way out of the request has to
    // release it or end the application.
    PlayerStageInfo::SyncStop = true;
    _returnBaseCb = std::move(cb);
    // An ordered list: the progress carries its own "stage", and the stage being left follows it.
    foundation::Params params;
    // Without stage info only the three parameters below are sent. With a progress at stage 12 and
    // an argument of 11, "stage" is in the list twice, 12 first and then 11; a map would keep just
    // one.
    if (auto info = PlayerDataSet::getPlayerStageInfo())
        for (auto& [name, value] : info->getParam()) params.push_back({name, value});
    params.push_back({"return_type", returnType});
    params.push_back({"stage", stage});
    params.push_back({"is_tutorial", isTutorial});
    // The parameters are complete by now, so what this call changes does not reach the request.
    PlayerDataSet::UpdateBeforeReturnData();
    auto player = PlayerDataSet::getPlayer();
    // A count of 0 means that no return was made yet. It is read before the request because the
    // reply may replace the player and the count with it.
    if (player && player->return_count < 1) UIManager::isTutorialReturnChk = true;
    Comm::request(CommType::main, "captain/return_base", &CaptainLogic::afterReturnBase,
                  &CaptainLogic::AfterReturnBaseFail, params);
}

void CaptainLogic::afterReturnBase(Response& res) {
    auto& r = res.json;
    // The parts tested with contains() are optional and leave the stored data alone when absent.
    // Stage info, the facility list and the engine are handed on with each reply.
    if (r.contains("player")) PlayerDataSet::setPlayer(r);
    PlayerDataSet::setPlayerStageInfoAfterReturnBase(r["player_stage_info"]);
    FacilityDataSet::SetNewPlayerFacilityList(r["new_facility_list"]);
    if (r.contains("feature_data"))
        foundation::FeatureTypeManager::addFeatureData(foundation::FeatureListType::Facility, r["feature_data"]);
    CaptainDataSet::setReturnMagicite(foundation::ResultItemUtil::setResultItemAndGetAcquireOne(r));
    MissionDataSet::SetCanClearViewList(r, true);
    if (r.contains("player_buff")) PlayerDataSet::SetPlayerBuff(r["player_buff"]);
    if (r.contains("player_return")) PlayerDataSet::SetPlayerReturn(r["player_return"]);
    EngineDataSet::SetPlayerEngine(r["player_engine"]);
    // The sync resumes only once the new stage info is in place; earlier it could report the
    // progress of the run that has just ended.
    PlayerStageInfo::SyncStop = false;
    ServerOverlay::hide();
    // Comes last, with the overlay down and the sync running again, so the callback can go
    // straight on with the next stage.
    if (_returnBaseCb) _returnBaseCb();
}

// The status decides whether play can go on. Where it can, SyncStop is released; where it cannot,
// it stays set and the popup's button quits the application. The return's callback is not run on
// either way.
void CaptainLogic::AfterReturnBaseFail(Response& res) {
    // A message "stage_error" gives "SERVER_stage_error", and no message gives just "SERVER_".
    // Inside this function the name hides the helper key().
    std::string key = "SERVER_" + res.message.value_or("");
    std::string text = Locale::get(key, key);
    auto popup = [](const std::string& k, bool quit) {
        auto message = Locale::get(k, k);
        if (quit)
            Comm::showSystemPopup(message, [] { Comm::quitApplication(); });
        else
            Comm::showSystemPopup(message, nullptr);
    };
    switch (res.statusCode) {
        case 406:
            // Only this message under 406 ends the game. With another one the player stays in the
            // stage without a popup, and the sync goes on.
            if (key == "SERVER_stage_error")
                popup("SERVER_invalid_access", true);
            else
                PlayerStageInfo::SyncStop = false;
            break;
        case 409:
            popup("SERVER_duplicate_user", true);
            break;
        case 500:
            // The player stays in the stage after this popup, so the progress must be synced
            // again.
            PlayerStageInfo::SyncStop = false;
            popup("SERVER_internal_server_error", false);
            break;
        case 503:
            popup("SERVER_server_in_maintenance", true);
            break;
        default:
            // A status not listed above counts as one that play cannot go on from.
            popup("SERVER_data_loading_failed_restart", true);
            break;
    }
    // The text made from the server's own message goes to the log alone; the popups show fixed
    // texts chosen by status.
    Log::i("FAIL RETURN - " + text);
    ServerOverlay::hide();
}

}  // namespace features

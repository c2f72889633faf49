/*
 * Sends the emblem requests and stores what the replies bring. Each action has its own callback
 * slot, filled before sending; the matching After method replaces the emblem record first, then
 * whatever else that action reads, and ends in the shared closing step. A callback therefore finds
 * the data stored and the overlay already hidden. A second request of the same kind sent before
 * the reply replaces the first one's callback.
 */
#include "features/gear/logic/EmblemLogic.h"

#include "features/gear/data/EmblemDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/ServerOverlay.h"

using foundation::ServerOverlay;

namespace features {

using foundation::Comm;
using foundation::Response;
using foundation::ResultItemUtil;

namespace {
// Hides first, so that a callback which sends the next request is not followed by this reply's
// hide. An empty callback is skipped.
void done(const std::function<void()>& cb) {
    ServerOverlay::hide();
    if (cb) cb();
}
}  // namespace

void EmblemLogic::send(const char* action, foundation::ResponseCallback after, foundation::Params params) {
    ServerOverlay::send(action, std::move(after), params);
}

void EmblemLogic::Craft(int heroId, Action cb) {
    _craftCb = std::move(cb);
    send("emblem/craft", &EmblemLogic::AfterCraft, {{"hero_id", heroId}});
}

void EmblemLogic::Reinforce(int heroId, Action cb) {
    _reinforceCb = std::move(cb);
    send("emblem/reinforce", &EmblemLogic::AfterReinforce, {{"hero_id", heroId}});
}

void EmblemLogic::Crest(int heroId, Action cb) {
    _crestCb = std::move(cb);
    send("emblem/crest", &EmblemLogic::AfterCrest, {{"hero_id", heroId}});
}

void EmblemLogic::UnlockPreset(int heroId, int presetId, Action cb) {
    _unlockPresetCb = std::move(cb);
    send("emblem/unlock_preset", &EmblemLogic::AfterUnlockPreset, {{"hero_id", heroId}, {"preset_id", presetId}});
}

// The index goes out as given, counted from zero, without the plus one that the alchemy offer
// slots get.
void EmblemLogic::SetCrestLock(int heroId, int idx, bool isLock, Action cb) {
    _setCrestLockCb = std::move(cb);
    send("emblem/set_crest_lock", &EmblemLogic::AfterSetCrestLock,
         {{"hero_id", heroId}, {"idx", idx}, {"is_lock", isLock}});
}

void EmblemLogic::ChangePreset(int heroId, int presetId, Action cb) {
    _changePresetCb = std::move(cb);
    send("emblem/change_preset", &EmblemLogic::AfterChangePreset, {{"hero_id", heroId}, {"preset_id", presetId}});
}

void EmblemLogic::AfterCraft(Response& res) {
    EmblemDataSet::SetPlayerEmblem(res.json[PlayerEmblem::KEY]);
    HeroDataSet::updateHero(res.json["hero"]);
    ResultItemUtil::setResultItemList(res.json);
    MissionDataSet::SetCanClearViewList(res, true);
    done(_craftCb);
}

void EmblemLogic::AfterReinforce(Response& res) {
    EmblemDataSet::SetPlayerEmblem(res.json[PlayerEmblem::KEY]);
    HeroDataSet::updateHero(res.json["hero"]);
    ResultItemUtil::setResultItemList(res.json);
    MissionDataSet::SetCanClearViewList(res, true);
    done(_reinforceCb);
}

void EmblemLogic::AfterCrest(Response& res) {
    EmblemDataSet::SetPlayerEmblem(res.json[PlayerEmblem::KEY]);
    HeroDataSet::updateHero(res.json["hero"]);
    MissionDataSet::SetCanClearViewList(res, true);
    ResultItemUtil::setResultItemList(res.json);
    done(_crestCb);
}

// Does not update the hero: only the emblem and the reward lines are read here, while switching to
// a preset in AfterChangePreset refreshes the hero too.
void EmblemLogic::AfterUnlockPreset(Response& res) {
    EmblemDataSet::SetPlayerEmblem(res.json[PlayerEmblem::KEY]);
    ResultItemUtil::setResultItemList(res.json);
    done(_unlockPresetCb);
}

// A lock change reads the emblem record alone, with no reward lines, missions or hero.
void EmblemLogic::AfterSetCrestLock(Response& res) {
    EmblemDataSet::SetPlayerEmblem(res.json[PlayerEmblem::KEY]);
    done(_setCrestLockCb);
}

void EmblemLogic::AfterChangePreset(Response& res) {
    EmblemDataSet::SetPlayerEmblem(res.json[PlayerEmblem::KEY]);
    HeroDataSet::updateHero(res.json["hero"]);
    done(_changePresetCb);
}

}  // namespace features

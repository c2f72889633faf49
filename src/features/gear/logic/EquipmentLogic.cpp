/*
 * Sends the requests that change a piece of equipment and writes the replies into the equipment,
 * hero and mission data sets. A call parks the caller's callback in a static slot, then hands
 * ServerOverlay the matching After handler and the parameters. The handler stores the piece data,
 * then the hero where it reads one, and ends by hiding the overlay and running the parked
 * callback. Equip and auto mount run the callback before the overlay is hidden, the others after
 * it. A callback that captures a screen needs that screen to be alive when the reply comes.
 */
#include "features/gear/logic/EquipmentLogic.h"

#include "features/gear/data/EquipmentDataSet.h"
#include "features/gear/logic/GearActions.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/ServerOverlay.h"

using foundation::ServerOverlay;

namespace features {

using foundation::Comm;
using foundation::CommType;
using foundation::Params;
using foundation::Response;
using foundation::ResultItemUtil;

Params EquipmentLogic::pieceParams(const EquipmentData& piece) {
    return {{"equipment_id", piece.modelId}, {"tier", piece.tier}, {"rarity", piece.rarity}};
}

void EquipmentLogic::updateHeroWithRedDots(const engine::Json& json) {
    // A reply without a hero, or with a null one, leaves the stored hero and the red dots as they
    // were.
    if (!json.exists() || json.isNull()) return;
    auto hero = foundation::Bean::makeBean<Hero>(json);
    EquipmentDataSet::UpdateCanEquip(hero->hero_id);
    HeroDataSet::updateHero(hero);
}

void EquipmentLogic::Mount(const EquipmentData& piece, Action cb) {
    // The slot holds one callback, so a second equip sent before the reply replaces the first
    // caller's callback. The other requests park theirs in the same way.
    _equipCb = std::move(cb);
    ServerOverlay::send("equipment/equip", &EquipmentLogic::AfterEquip, pieceParams(piece));
}

void EquipmentLogic::AfterEquip(Response& res) {
    // Equipping can touch two pieces, the one worn before and the one worn now, and the reply
    // carries them under separate keys.
    EquipmentDataSet::SetEquipment(res.json["before_equipment"]);
    EquipmentDataSet::UpdateEquipment(res.json[PlayerEquipment::KEY]);
    updateHeroWithRedDots(res.json["hero"]);
    MissionDataSet::SetCanClearViewList(res, true);
    runGearAction(_equipCb);
    ServerOverlay::hide();
}

void EquipmentLogic::Unmount(const EquipmentData& piece, Action cb) {
    _unequipCb = std::move(cb);
    ServerOverlay::send("equipment/unequip", &EquipmentLogic::AfterUnequip, pieceParams(piece));
}

void EquipmentLogic::AfterUnequip(Response& res) {
    EquipmentDataSet::UpdateEquipment(res.json[PlayerEquipment::KEY]);
    updateHeroWithRedDots(res.json["hero"]);
    ServerOverlay::hide();
    runGearAction(_unequipCb);
}

void EquipmentLogic::AutoMount(int heroId, std::function<void(bool)> cb) {
    _autoMountCb = std::move(cb);
    ServerOverlay::send("equipment/auto_mount", &EquipmentLogic::AfterAutoMount, {{"hero_id", heroId}});
}

void EquipmentLogic::AfterAutoMount(Response& res) {
    // Auto mounting can change several pieces at once, so the reply is stored as a list.
    EquipmentDataSet::UpdateEquipmentList(res.json[PlayerEquipment::KEY]);
    updateHeroWithRedDots(res.json["hero"]);
    MissionDataSet::SetCanClearViewList(res, true);
    // A missing result, or one that is not a boolean, counts as false; the type is tested before
    // asBool reads it.
    bool result = res.json.contains("result") && res.json["result"].isBool() && res.json["result"].asBool();
    if (_autoMountCb) _autoMountCb(result);
    ServerOverlay::hide();
}

void EquipmentLogic::crest(const EquipmentData& piece, Action cb) {
    _crestCb = std::move(cb);
    ServerOverlay::send("equipment/crest", &EquipmentLogic::AfterCrest, pieceParams(piece));
}

void EquipmentLogic::AfterCrest(Response& res) {
    ResultItemUtil::setResultItemList(res.json);
    EquipmentDataSet::UpdateEquipment(res.json[PlayerEquipment::KEY]);
    // The hero is stored straight from the reply, without the red dot pass that equipping and
    // taking off go through.
    HeroDataSet::updateHero(res.json["hero"]);
    MissionDataSet::SetCanClearViewList(res, true);
    ServerOverlay::hide();
    runGearAction(_crestCb);
}

void EquipmentLogic::setLock(const EquipmentData& piece, int idx, bool isLock, Action cb) {
    _setLockCb = std::move(cb);
    auto params = pieceParams(piece);
    // Slots count from 0 here and from 1 in the request, so idx 2 is sent as 3.
    params.push_back({"idx", idx + 1});
    params.push_back({"is_lock", isLock});
    ServerOverlay::send("equipment/set_lock", &EquipmentLogic::AfterSetLock, params);
}

void EquipmentLogic::AfterSetLock(Response& res) {
    EquipmentDataSet::SetEquipment(res.json[PlayerEquipment::KEY]);
    ServerOverlay::hide();
    runGearAction(_setLockCb);
}

void EquipmentLogic::changePreset(const EquipmentData& piece, int presetId, Action cb, Fail fail) {
    _changePresetCb = std::move(cb);
    auto params = pieceParams(piece);
    params.push_back({"preset_id", presetId});
    // The failure callback travels with the request instead of being parked in a static slot as
    // the success callback is.
    ServerOverlay::sendThenOnFailure("equipment/change_preset", &EquipmentLogic::AfterChangePreset, std::move(fail),
                                     params);
}

void EquipmentLogic::AfterChangePreset(Response& res) {
    EquipmentDataSet::SetEquipment(res.json[PlayerEquipment::KEY]);
    HeroDataSet::updateHero(res.json["hero"]);
    ServerOverlay::hide();
    runGearAction(_changePresetCb);
}

void EquipmentLogic::unlockPreset(const EquipmentData& piece, int presetId, Action cb, Fail fail) {
    _unlockPresetCb = std::move(cb);
    auto params = pieceParams(piece);
    params.push_back({"preset_id", presetId});
    ServerOverlay::sendThenOnFailure("equipment/unlock_preset", &EquipmentLogic::AfterUnlockPreset, std::move(fail),
                                     params);
}

void EquipmentLogic::AfterUnlockPreset(Response& res) {
    EquipmentDataSet::SetEquipment(res.json[PlayerEquipment::KEY]);
    ResultItemUtil::setResultItemList(res.json);
    ServerOverlay::hide();
    runGearAction(_unlockPresetCb);
}

}  // namespace features

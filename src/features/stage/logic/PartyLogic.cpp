/*
 * Sends line-up and preset edits to the server and copies the answer into PartyDataSet. A request
 * parks its callback in a static slot and goes out through ServerOverlay; the matching After
 * method stores the returned party or preset, runs the callback and then hides the overlay. Stored
 * data therefore changes with the reply and not with the request, and a callback already reads the
 * new state. The three actions have separate slots, so one does not displace another.
 */
#include "features/stage/logic/PartyLogic.h"

#include "features/missions/data/MissionDataSet.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"

using foundation::ServerOverlay;

namespace features {
using foundation::Comm;
using foundation::CommType;
using foundation::Response;

void PartyLogic::reset() { _changeCb = _changePresetCb = _changePresetNameCb = nullptr; }

std::string PartyLogic::joinIds(const std::vector<int>& ids) {
    std::string out;
    // The comma goes before every id but the first: {12, 0, 7} gives "12,0,7", and an empty list
    // gives an empty string.
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(ids[i]);
    }
    return out;
}

void PartyLogic::Change(PartyType partyType, const std::vector<int>& heroIdArr, int captainPresetId, int familiarId,
                        std::function<void()> cb) {
    _changeCb = std::move(cb);
    // The islands duels fight without a familiar.
    int familiar = partyType == PartyType::IslandsBattle ? 0 : familiarId;
    // The lambda keeps its own copy of the party type, because AfterChange needs it after this
    // call has returned.
    ServerOverlay::send("party/change", [partyType](Response& res) { AfterChange(partyType, res); },
                        {{"party_type", std::string(engine::enumName(partyType))},
                         {"hero_id_arr", joinIds(heroIdArr)},
                         {"captain_preset_id", captainPresetId},
                         {"familiar_id", familiar}});
}

void PartyLogic::AfterChange(PartyType partyType, Response& res) {
    PartyDataSet::SetParty(res.json[Party::KEY]);
    if (partyType == PartyType::Basic) MissionDataSet::SetCanClearViewList(res, true);
    if (_changeCb) _changeCb();
    ServerOverlay::hide();
}

void PartyLogic::ChangePreset(int presetId, const std::vector<int>& heroList, int captainPresetId, int familiarId,
                              std::function<void()> cb) {
    _changePresetCb = std::move(cb);
    ServerOverlay::send("party/change_preset", &PartyLogic::AfterChangePreset,
                        {{"preset_id", presetId},
                         {"hero_id_arr", joinIds(heroList)},
                         {"captain_preset_id", captainPresetId},
                         {"familiar_id", familiarId}});
}

void PartyLogic::AfterChangePreset(Response& res) {
    PartyDataSet::SetPartyPreset(res.json[PartyPreset::KEY]);
    // The callback stays in its slot after running, until the next preset change or reset()
    // overwrites it.
    if (_changePresetCb) _changePresetCb();
    ServerOverlay::hide();
}

void PartyLogic::ChangePresetName(int presetId, const std::string& presetName, std::function<void()> cb) {
    _changePresetNameCb = std::move(cb);
    ServerOverlay::send("party/change_preset_name", &PartyLogic::AfterChangePresetName,
                        {{"preset_id", presetId}, {"preset_name", presetName}});
}

void PartyLogic::AfterChangePresetName(Response& res) {
    PartyDataSet::SetPartyPreset(res.json[PartyPreset::KEY]);
    if (_changePresetNameCb) _changePresetNameCb();
    ServerOverlay::hide();
}

}  // namespace features

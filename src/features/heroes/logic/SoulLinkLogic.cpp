/*
 * Sends soul-link actions to the server and stores what comes back. Each action fills its own
 * static callback slot before the request goes out, and its handler reads that slot when the reply
 * arrives. Origin replies and member add or remove replies share one apply function each, while
 * resetting a slot's time and buying slots also process result lines. In all of them the data is
 * stored first, the overlay is hidden next and the callback runs last.
 */
#include "features/heroes/logic/SoulLinkLogic.h"

#include "features/heroes/data/HeroDataSet.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"

using foundation::ServerOverlay;

namespace features {

using engine::Json;
using foundation::Comm;
using foundation::MM;
using foundation::MMKey;
using foundation::Response;

namespace {

// A key of another kind than the one expected is skipped, as an absent one is.
Json objectAt(const Json& r, const char* key) { return r.isObject() && r[key].isObject() ? r[key] : Json(); }
Json arrayAt(const Json& r, const char* key) { return r.isObject() && r[key].isArray() ? r[key] : Json(); }

// Reads "hero" as a list, where applyMember reads a single object under the same key. Swapping the
// two helpers would turn a valid reply into an empty one and leave the heroes without their
// update.
void applyOrigins(const Json& r, const SoulLinkLogic::Action& cb) {
    HeroDataSet::SetPlayerSoulLink(objectAt(r, "player_soul_link"));
    HeroDataSet::updateHeroList(arrayAt(r, "hero"));
    ServerOverlay::hide();
    if (cb) cb();
}

void applyMember(const Json& r, const SoulLinkLogic::Action& cb) {
    HeroDataSet::SetPlayerSoulLinkMember(objectAt(r, "player_soul_link_member"));
    HeroDataSet::updateHero(objectAt(r, "hero"));
    ServerOverlay::hide();
    // Sent once both the member and the hero are stored, and before the callback, so listeners
    // have already reacted when the caller continues. The origin replies publish nothing here.
    MM::pub(MMKey::HeroChange);
    if (cb) cb();
}

}  // namespace

// Replies still under way keep updating the data sets after this; they just find no callback to
// run.
void SoulLinkLogic::reset() {
    _addOriginCb = _autoOriginCb = _removeOriginCb = _addMemberCb = _removeMemberCb = _resetMemberTimeCb =
        _buyMemberCountCb = nullptr;
}

// A repeated call before the reply overwrites the slot, so the latest callback is the one that
// runs.
void SoulLinkLogic::AddOrigin(int heroId, int idx, Action cb) {
    _addOriginCb = std::move(cb);
    ServerOverlay::send("soul_link/origin_add", &SoulLinkLogic::afterAddOrigin, {{"hero_id", heroId}, {"idx", idx}});
}
void SoulLinkLogic::AutoOrigin(Action cb) {
    _autoOriginCb = std::move(cb);
    ServerOverlay::send("soul_link/origin_auto", &SoulLinkLogic::afterAutoOrigin);
}
void SoulLinkLogic::RemoveOrigin(int idx, Action cb) {
    _removeOriginCb = std::move(cb);
    ServerOverlay::send("soul_link/origin_remove", &SoulLinkLogic::afterRemoveOrigin, {{"idx", idx}});
}
void SoulLinkLogic::AddMember(int heroId, int idx, Action cb) {
    _addMemberCb = std::move(cb);
    ServerOverlay::send("soul_link/link_add", &SoulLinkLogic::afterAddMember, {{"hero_id", heroId}, {"idx", idx}});
}
void SoulLinkLogic::RemoveMember(int idx, Action cb) {
    _removeMemberCb = std::move(cb);
    ServerOverlay::send("soul_link/link_remove", &SoulLinkLogic::afterRemoveMember, {{"idx", idx}});
}
void SoulLinkLogic::ResetMemberTime(int idx, Action cb) {
    _resetMemberTimeCb = std::move(cb);
    ServerOverlay::send("soul_link/link_reset_time", &SoulLinkLogic::afterResetMemberTime, {{"idx", idx}});
}
void SoulLinkLogic::BuyMemberCount(Action cb) {
    _buyMemberCountCb = std::move(cb);
    ServerOverlay::send("soul_link/link_buy_count", &SoulLinkLogic::afterBuyMemnerCount);
}

void SoulLinkLogic::afterAddOrigin(Response& res) { applyOrigins(res.json, _addOriginCb); }
void SoulLinkLogic::afterAutoOrigin(Response& res) { applyOrigins(res.json, _autoOriginCb); }
void SoulLinkLogic::afterRemoveOrigin(Response& res) { applyOrigins(res.json, _removeOriginCb); }
void SoulLinkLogic::afterAddMember(Response& res) { applyMember(res.json, _addMemberCb); }
void SoulLinkLogic::afterRemoveMember(Response& res) { applyMember(res.json, _removeMemberCb); }

// Stores the member slot and the result lines but reads no hero, so it publishes no HeroChange.
void SoulLinkLogic::afterResetMemberTime(Response& res) {
    HeroDataSet::SetPlayerSoulLinkMember(objectAt(res.json, "player_soul_link_member"));
    foundation::ResultItemUtil::setResultItemList(res.json);
    ServerOverlay::hide();
    if (_resetMemberTimeCb) _resetMemberTimeCb();
}

// Takes the whole soul link rather than one member, since the purchase changes the link itself and
// not a particular slot.
void SoulLinkLogic::afterBuyMemnerCount(Response& res) {
    HeroDataSet::SetPlayerSoulLink(objectAt(res.json, "player_soul_link"));
    foundation::ResultItemUtil::setResultItemList(res.json);
    ServerOverlay::hide();
    if (_buyMemberCountCb) _buyMemberCountCb();
}

}  // namespace features

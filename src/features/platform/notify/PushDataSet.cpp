/*
 * Keeps the player's push flags as the server last sent them. SetIsPush only sends the wish; the
 * local flags change when AfterSetIsPush stores the ones in the answer.
 */
#include "features/platform/notify/PushDataSet.h"

#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"

using foundation::ServerOverlay;

namespace platform {

void PlayerPush::setdata(const engine::Json& json) {
    Bean::setdata(json);
    _isPushDic.clear();
    // A missing or null field counts as off. The entry is written either way, so after this IsPush
    // does not fall back to true for the torch.
    bool torch = json.isObject() && json.contains("is_guild_torch") && !json["is_guild_torch"].isNull() &&
                 json["is_guild_torch"].asBool();
    _isPushDic[PushContents::GuildTorch] = torch;
}

bool PlayerPush::IsPush(PushContents contents) const {
    auto it = _isPushDic.find(contents);
    return it == _isPushDic.end() || it->second;
}

void PushDataSet::SetPlayerPush(const engine::Json& json) {
    if (!json.exists() || !json.isObject()) return;
    _playerPush = foundation::Bean::makeBean<PlayerPush>(json);
}

void PushLogic::SetIsPush(PushContents contents, bool isPush, std::function<void()> cb) {
    _setIsPushCb = std::move(cb);
    ServerOverlay::send("push/set_is_push", &PushLogic::AfterSetIsPush, {{"contents", contents}, {"is_push", isPush}});
}

void PushLogic::AfterSetIsPush(foundation::Response& res) {
    // Stored before the callback runs, so the callback already reads the new flags.
    PushDataSet::SetPlayerPush(res.json["player_push"]);
    ServerOverlay::hide();
    if (_setIsPushCb) _setIsPushCb();
}

engine::Routine PushLogic::Update() { co_return; }

void PushLogic::AfterUpdate(foundation::Response& res) { PushDataSet::SetPlayerPush(res.json["player_push"]); }

}  // namespace platform

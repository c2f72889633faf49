// The publisher's side of the game server: the account's tracking record, the push flags and the reward page's
// token.
#include "server/Sandbox.h"

namespace sandbox {
namespace {

/// "push/set_is_push": only the guild torch has a flag on the server.
void setIsPush(Call& call) {
    auto contents = call.text("contents");
    bool isPush = call.flag("is_push");
    if (contents != "GuildTorch") call.refuse(400, "invalid_parameter");
    auto& push = call.state("player_push");
    push["is_guild_torch"] = isPush;
    call.reply["player_push"] = push;
}

/// "ambrisk/event_tracking": the code joins the account's record once.
void eventTracking(Call& call) {
    auto name = call.text("event_name");
    if (name.empty() || name.find(',') != std::string::npos) call.refuse(400, "invalid_parameter");
    auto& record = call.state("ambrisk_event_tracking");
    std::string keys = textAt(record, "eventKey");
    bool known = false;
    for (size_t start = 0; start <= keys.size();) {
        auto end = keys.find(',', start);
        if (end == std::string::npos) end = keys.size();
        if (keys.compare(start, end - start, name) == 0 && end - start == name.size()) known = true;
        start = end + 1;
    }
    if (!known) record["eventKey"] = keys.empty() ? name : keys + "," + name;
    call.reply["ambrisk_event_tracking"] = record;
}

/// "coupon/get_token": a one-time token for the reward page, kept with the account.
void getToken(Call& call) {
    auto token = Sandbox::randomToken();
    call.notes()["reward_token"] = token;
    call.reply["token"] = token;
}

}  // namespace

void installPlatform(Server& server) {
    server.table("ambrisk", [] {
        return json::object{
            {"ambrisk_model_set",
             json::object{{"const", json::object{{"coupon_version", "1"}, {"share_app_id_list", "100000 100004"}}}}}};
    });
    server.sample([](json::object& account, SampleContext&) {
        account["ambrisk_event_tracking"] = json::object{{"eventKey", ""}, {"lastLevelUpAt", 0}};
    });
    server.on("push/set_is_push", setIsPush);
    server.on("ambrisk/event_tracking", eventTracking);
    server.on("coupon/get_token", getToken);
}

}  // namespace sandbox

// The servers a client meets from start to play: the service gate with its versions, texts and user report; the
// game-server sign-in, the static tables; the event log, the geo-IP lookup and the publisher's tracking.
#include "server/Sandbox.h"

namespace sandbox {
namespace {

/// The game server's address as the client reached the servers.
std::string gameUrl(const Call& call) {
    auto host = call.request().header("Host");
    return "http://" + (host && !host->empty() ? *host : std::string("127.0.0.1")) + "/game/";
}

json::object provider(const Call& call, const Switches& s) {
    return {{"provider", call.textOr("provider", "")},
            {"update_url", gameUrl(call) + "update"},
            {"limit_version", s.limitVersion},
            {"recom_version", s.recommendedVersion}};
}

void gateInfo(Call& call) {
    auto& s = call.sandbox().switches();
    call.reply["is_master"] = s.isMaster;
    call.reply["value"] = json::array{json::object{{"key", "coupon_web_view"}, {"value", "0"}},
                                      json::object{{"key", "tiktok_community"}, {"value", "1.0.0"}}};
    call.reply["server"] =
        json::array{json::object{{"idx", 1}, {"code", "S1"}, {"state", s.serverState}, {"game_url", gameUrl(call)}}};
    call.reply["provider"] = provider(call, s);
    call.reply["message"] = json::object{
        {"stop_link", gameUrl(call) + "notice"},
        {"stop_message",
         say("The servers are being looked after. Please come back soon.", "服务器正在维护中，请稍后再来。")},
        {"stop_title", say("Maintenance", "停机维护")},
        {"notice_message", ""},
        {"notice_title", ""}};
    call.reply["locale"] =
        json::array{json::object{{"locale", "chinesesimplified"}, {"checksum", call.sandbox().textsChecksum()}}};
}

std::optional<json::object> parseObject(const std::string& text) {
    boost::system::error_code ec;
    auto value = json::parse(text, ec);
    if (ec || !value.is_object()) return std::nullopt;
    return value.as_object();
}

/// The sign-in of all three kinds: makes the account on first use, reports a ban, or opens a session.
void signIn(Call& call, bool publisher) {
    auto device = call.text("device_uid");
    auto& sandbox = call.sandbox();
    if (publisher) {
        if (call.text("json").empty()) call.refuse(400, "invalid_parameter");
        if (sandbox.switches().refusePublisherLogin) {
            call.reply["ambrisk_result"] = "0";
            return;
        }
    }
    auto name = sandbox.accountName();
    auto account = sandbox.storedAccount(name);
    if (!account) account = sandbox.makeAccount(name);
    if (publisher) {
        // Publisher accounts are keyed by the open id of the SDK's login: the first one to sign in takes the sample
        // account, every other open id gets a new account of its own.
        std::string openId;
        if (auto parsed = parseObject(call.text("json")); parsed && parsed->if_contains("openId"))
            openId = textAt(*parsed, "openId");
        auto& owner = objectAt(*account, "_sandbox");
        if (!openId.empty() && !owner.if_contains("open_id")) owner["open_id"] = openId;
        if (!openId.empty() && textAt(owner, "open_id") != openId) {
            name = "openid:" + openId;
            account = sandbox.storedAccount(name);
            if (!account) {
                // A player of its own: the next free number after the samples, and its own support id.
                account = sandbox.makeAccount("new");
                objectAt(*account, "_sandbox")["open_id"] = openId;
                int64_t id = 20001 + static_cast<int64_t>(sandbox.accountNames().size());
                objectAt(*account, "player")["id"] = id;
                (*account)["cs_id"] = "CS-" + std::to_string(id);
            }
        }
    }
    auto& notes = objectAt(*account, "_sandbox");
    auto& player = objectAt(*account, "player");

    call.reply["time"] = call.now();
    call.reply["timezone"] = ServerClock::kTimezoneHours;
    call.reply["setting_list"] = json::array{json::object{{"key", "is_inapp_shop_open"}, {"value", "1"}},
                                             json::object{{"key", "is_inapp_new"}, {"value", "1"}},
                                             json::object{{"key", "name_change_cost"}, {"value", "100"}}};
    if (auto* ban = notes.if_contains("ban"); ban && ban->is_object()) {
        auto userBan = ban->as_object();
        if (intAt(userBan, "end_at") == 0 || intAt(userBan, "end_at") > call.now()) {
            call.reply["user_ban"] = std::move(userBan);
            sandbox.saveAccount(name, *account);
            return;
        }
    }
    auto token = sandbox.openSession(name, device);
    notes["session"] = token;
    notes["device"] = device;
    sandbox.saveAccount(name, *account);
    call.setCookie(std::string(Sandbox::kSessionCookie) + "=" + token + "; Path=/; HttpOnly; SameSite=Strict");
    call.reply["user_id"] = intAt(player, "id");
    call.reply["cs_id"] = textAt(*account, "cs_id");
    if (publisher) {
        call.reply["ambrisk_result"] = "1";
        call.reply["access_token"] = Sandbox::randomToken();
    }
}

void modelList(Call& call) {
    json::array model;
    for (auto& key : call.sandbox().tables().keys())
        model.push_back(json::object{{"key", key}, {"checksum", call.sandbox().tables().checksum(key)}});
    call.reply["model"] = std::move(model);
}

}  // namespace

void installStartup(Server& server) {
    server.on(Site::Service, "zv/gate/info", gateInfo, Access::ClientKey);
    server.on(
        Site::Service, "zv/gate/info/update",
        [](Call& call) { call.reply["provider"] = provider(call, call.sandbox().switches()); }, Access::ClientKey);
    server.on(
        Site::Service, "zv/gate/locale/get", [](Call& call) { call.replyText(call.sandbox().texts()); },
        Access::ClientKey);
    server.on(
        Site::Service, "zv/user/check",
        [](Call& call) {
            call.text("device_uid");
            call.reply["result"] = true;
        },
        Access::ClientKey);

    server.on(Site::Game, "auth/login", [](Call& call) { signIn(call, false); }, Access::Open);
    server.on(Site::Game, "auth/login/dev", [](Call& call) { signIn(call, false); }, Access::Open);
    server.on(Site::Game, "auth/login/ambrisk", [](Call& call) { signIn(call, true); }, Access::Open);

    server.on("model/list", modelList);
    server.on("model/detail_multi", [](Call& call) {
        // A key that names no table is left out, as the switch leaves out a table that exists.
        auto& missing = call.sandbox().switches().missingTables;
        for (auto& key : call.fieldList("key"))
            if (call.sandbox().tables().has(key) && !missing.count(key)) call.reply[key] = call.table(key);
    });
    server.on("model/detail", [](Call& call) {
        auto key = call.text("key");
        if (!call.sandbox().tables().has(key)) call.refuse(404, "not_found_model");
        call.reply = call.table(key);
    });
    server.on("model/detail_all", [](Call& call) {
        for (auto& key : call.sandbox().tables().keys()) call.reply[key] = call.table(key);
    });

    // The event log keeps nothing: what it was sent is in the request list.
    for (auto* action : {"api/start", "api/log", "api/login"}) server.on(Site::Log, action, [](Call&) {}, Access::Open);
    server.on(
        Site::GeoIp, "json",
        [](Call& call) {
            call.reply["status"] = "success";
            call.reply["countryCode"] = "CN";
        },
        Access::Open);
    // The publisher's tracking accepts every code; what it got is in the request list.
    server.on(Site::Tracking, "*", [](Call& call) { call.reply["code"] = 1; }, Access::Open);
    // The maker's reward page, opened with the game server's one-time token.
    server.on(
        Site::Game, "zv/main/login",
        [](Call& call) {
            call.text("token");
            call.replyText("Brenlow Reward: signed in.");
        },
        Access::Open);
}

}  // namespace sandbox

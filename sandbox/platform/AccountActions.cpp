// The account's platform links, moving a device onto a linked account, and the publisher's coupons.
#include "mail/Mailbox.h"
#include "server/Sandbox.h"

namespace sandbox {
namespace {

/// The identity of the sample account that another player already linked, and that account's store name.
constexpr const char* kLinkedUid = "google-sample-linked";
constexpr const char* kLinkedAccount = "linked";
/// The one coupon code the servers know; each account may use it once.
constexpr const char* kSampleCoupon = "CORVANE2026";

const char* kPlatforms[] = {"Google", "Line", "IOS", "Facebook"};

std::string checkedPlatform(Call& call) {
    auto platform = call.text("platform");
    for (auto* p : kPlatforms)
        if (platform == p) return platform;
    call.refuse(400, "invalid_platform");
    return {};
}

json::object* linkOf(json::object& account, const std::string& platform) {
    for (auto& entry : arrayAt(account, "user_platform_list")) {
        auto& e = entry.as_object();
        if (textAt(e, "platform") == platform) return &e;
    }
    return nullptr;
}

bool linkedTo(json::object& account, const std::string& platform, const std::string& uid) {
    auto* e = linkOf(account, platform);
    return e && textAt(*e, "uid") == uid && e->contains("is_linked") && (*e)["is_linked"].is_bool() &&
           (*e)["is_linked"].as_bool();
}

/// The sample account another player linked to Google: made the first time anyone asks for its identity.
void ensureLinkedSample(Call& call) {
    auto& sandbox = call.sandbox();
    if (sandbox.storedAccount(kLinkedAccount)) return;
    auto account = sandbox.makeAccount("veteran");
    auto& player = objectAt(account, "player");
    player["name"] = "Aria Windward";
    player["id"] = intAt(player, "id") + 7000;
    account["cs_id"] = "CS-LINKED-7";
    account["user_platform_list"] =
        json::array{json::object{{"platform", "Google"}, {"uid", kLinkedUid}, {"is_linked", true}}};
    sandbox.saveAccount(kLinkedAccount, account);
}

/// The stored account, other than the caller's, whose link to this identity is active.
std::optional<std::pair<std::string, json::object>> ownerOf(Call& call, const std::string& platform,
                                                            const std::string& uid) {
    if (uid == kLinkedUid) ensureLinkedSample(call);
    auto& sandbox = call.sandbox();
    for (auto& name : sandbox.accountNames()) {
        auto account = sandbox.storedAccount(name);
        if (!account) continue;
        if (call.hasAccount() &&
            intAt(objectAt(*account, "player"), "id") == intAt(objectAt(call.account(), "player"), "id"))
            continue;
        if (linkedTo(*account, platform, uid)) return std::make_pair(name, std::move(*account));
    }
    return std::nullopt;
}

void precheck(Call& call) {
    call.text("device_uid");
    call.reply["is_exist"] = true;
    call.reply["cs_id"] = textAt(call.readAccount(), "cs_id");
}

void linkPrecheck(Call& call) {
    auto platform = checkedPlatform(call);
    auto uid = call.text("platform_uid");
    if (uid.empty()) call.refuse(400, "invalid_parameter");
    call.reply["platform_already_linked"] = ownerOf(call, platform, uid).has_value();
}

void link(Call& call) {
    auto platform = checkedPlatform(call);
    auto uid = call.text("platform_uid");
    if (uid.empty()) call.refuse(400, "invalid_parameter");
    // The identity moves: an earlier account loses its link.
    if (auto owner = ownerOf(call, platform, uid)) {
        if (auto* e = linkOf(owner->second, platform)) (*e)["is_linked"] = false;
        call.sandbox().saveAccount(owner->first, owner->second);
    }
    auto* entry = linkOf(call.account(), platform);
    if (!entry) {
        arrayAt(call.account(), "user_platform_list").push_back(json::object{});
        entry = &arrayAt(call.account(), "user_platform_list").back().as_object();
    }
    (*entry)["platform"] = platform;
    (*entry)["uid"] = uid;
    (*entry)["is_linked"] = true;
    call.reply["user_platform"] = *entry;
}

void unlink(Call& call) {
    auto platform = checkedPlatform(call);
    auto uid = call.text("platform_uid");
    auto* entry = linkOf(call.account(), platform);
    if (!entry || textAt(*entry, "uid") != uid) call.refuse(406, "not_linked_platform");
    (*entry)["is_linked"] = false;
    call.reply["user_platform"] = *entry;
}

void accountChangeInfo(Call& call) {
    auto platform = checkedPlatform(call);
    auto owner = ownerOf(call, platform, call.text("platform_uid"));
    if (!owner) {
        // The caller's own link counts too: the player may look up the account in use.
        if (linkedTo(call.account(), platform, call.text("platform_uid"))) {
            call.reply["change_player"] = objectAt(call.account(), "player");
            call.reply["change_captain"] = objectAt(call.account(), "player_captain");
            call.reply["change_cs_id"] = textAt(call.readAccount(), "cs_id");
            return;
        }
        call.refuse(406, "not_found_platform_user");
    }
    call.reply["change_player"] = objectAt(owner->second, "player");
    call.reply["change_captain"] = objectAt(owner->second, "player_captain");
    call.reply["change_cs_id"] = textAt(owner->second, "cs_id");
}

void accountChange(Call& call) {
    auto platform = checkedPlatform(call);
    auto owner = ownerOf(call, platform, call.text("platform_uid"));
    if (!owner) call.refuse(406, "not_found_platform_user");
    // The two accounts trade places: this login opens the linked account from now on, and the account it held
    // stays with the other login. Each keeps the sign-in notes of the login it now belongs to.
    auto mine = call.account();
    auto& theirs = owner->second;
    auto myNotes = objectAt(mine, "_sandbox");
    mine["_sandbox"] = objectAt(theirs, "_sandbox");
    theirs["_sandbox"] = std::move(myNotes);
    call.sandbox().saveAccount(owner->first, mine);
    call.account() = std::move(theirs);
    call.reply["result"] = true;
}

void useCoupon(Call& call) {
    auto code = call.text("code");
    if (code != kSampleCoupon) call.refuse(406, "not_exist_coupon");
    auto& used = arrayAt(call.notes(), "used_coupons");
    for (auto& c : used)
        if (c.is_string() && c.as_string() == code) call.refuse(406, "used_coupon");
    used.push_back(json::string(code));
    sendMail(call, {.title = both("Coupon ", "兑换码 ") + code,
                    .content = both("The gift of the coupon you entered.", "你所输入兑换码的礼物。"),
                    .target = "Cash",
                    .amount = Amount(300)});
}

}  // namespace

void installAccount(Server& server) {
    // The veteran has linked Google, so the options have a link to undo.
    server.sample([](json::object& account, SampleContext& sample) {
        json::array links;
        if (sample.veteran())
            links.push_back(json::object{{"platform", "Google"}, {"uid", "google-veteran"}, {"is_linked", true}});
        account["user_platform_list"] = std::move(links);
    });
    server.on("auth/platform/precheck", precheck);
    server.on("auth/platform/link/precheck", linkPrecheck);
    server.on("auth/platform/link", link);
    server.on("auth/platform/unlink", unlink);
    server.on("auth/platform/get_change_info", accountChangeInfo);
    server.on("auth/platform/change", accountChange);
    server.on("coupon/ambrisk/use", useCoupon);
}

}  // namespace sandbox

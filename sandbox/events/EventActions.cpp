// The event calendar of the game server: the events each player sees, with their windows from the servers' clock.
// Recruitment's pick-up banner runs in a fortnight that started yesterday.
#include "rewards/RewardRules.h"

namespace sandbox {

namespace {
constexpr int kPickUpEvent = 301;

json::object pickUpEvent(int64_t now) {
    int64_t start = now - 86400, end = now + 14 * 86400;
    return json::object{{"id", kPickUpEvent},
                        {"type", "PickUp"},
                        {"event_target_type", "Everyone"},
                        {"event_show_type", "All"},
                        {"content_id", kPickUpBanner},
                        {"start_at", start},
                        {"end_at", end},
                        {"view_start_at", start},
                        {"view_end_at", end},
                        {"banner_img", "recruit_banner_3.png"}};
}
}  // namespace

bool pickUpRunning(Call& call, int bannerId) {
    auto event = pickUpEvent(call.now());
    return intAt(event, "content_id") == bannerId && intAt(event, "start_at") <= call.now() &&
           call.now() < intAt(event, "end_at");
}

void installEvents(Server& server) {
    // The event tables themselves; the calendar's checksum is theirs.
    server.table("event", [] { return json::object{{"event_model_set", json::object{}}}; });
    server.on("event/event_list", [](Call& call) { call.reply["event"] = json::array{pickUpEvent(call.now())}; });
}

}  // namespace sandbox

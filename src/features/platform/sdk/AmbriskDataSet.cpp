/*
 * Reads the publisher's constants and the account's recorded codes from JSON, and asks the game
 * server to record a new code. Both beans read their plain fields through Bean::setdata and split
 * their one list text themselves.
 */
#include "features/platform/sdk/AmbriskDataSet.h"

#include "foundation/session/Comm.h"

namespace platform {
namespace {
// Empty items are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty item,
// never an empty list.
std::vector<std::string> splitAt(std::string_view text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        auto at = text.find(sep, start);
        out.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return out;
        start = at + 1;
    }
}
}  // namespace

void AmbriskEventTracking::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // Cleared first, so data without the key leaves no codes from an earlier load.
    eventKeyList.clear();
    if (json.isObject() && json.contains("eventKey") && !json["eventKey"].isNull())
        eventKeyList = splitAt(json["eventKey"].asText(), ',');
}

// Compares whole items, blanks included: from "A1, B2" the second item is " B2", which does not
// match "B2".
bool AmbriskEventTracking::IsAlreadyTracking(const std::string& code) const {
    return std::find(eventKeyList.begin(), eventKeyList.end(), code) != eventKeyList.end();
}

void AmbriskConstModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    shareAppIdList.clear();
    if (json.isObject() && json.contains("share_app_id_list") && !json["share_app_id_list"].isNull())
        shareAppIdList = splitAt(json["share_app_id_list"].asText(), ' ');
}

void AmbriskDataSet::InitModel(const engine::Json& json) {
    _constModel = foundation::Bean::makeBean<AmbriskConstModel>(json["ambrisk_model_set"]["const"]);
}

void AmbriskLogic::EventTracking(const std::string& eventName) {
    // Before the game server is known (a code of the start-up) the device's own mark has to do.
    if (!foundation::Comm::site(foundation::CommType::main)) return;
    foundation::Comm::request("ambrisk/event_tracking", [](foundation::Response&) {}, {{"event_name", eventName}});
}

}  // namespace platform

#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/json/Json.h"
#include "features/player/data/ContentsDataSet.h"
#include "server/Json.h"
#include "server/Sandbox.h"
#include "support/Driver.h"

namespace testing_support {

/// Tells the client which contents are open as a reply does, from the account the servers hold: first without some
/// of them, then with all of them again, as the reply of the step that opens them tells it. Screens open meanwhile
/// must take their padlocks off at once.
class ContentsNews {
public:
    ContentsNews(Driver& driver, std::vector<features::ContentsType> closed) {
        auto account = driver.servers().storedAccount(driver.servers().accountName());
        if (!account) return;
        _told = account->at("player_contents").as_object();
        _all = _told.at("contents_list").as_string().c_str();
        for (int id : features::PlayerContents::parseList(_all)) {
            bool keep = true;
            for (auto type : closed) keep = keep && features::ContentsDataSet::GetContentsModel(type)->id != id;
            if (keep) _without += (_without.empty() ? "" : " ") + std::to_string(id);
        }
    }
    /// Whether the servers' account was there to read.
    bool ready() const { return !_all.empty(); }
    /// The contents as an earlier reply told them: the closed ones not yet open.
    void before() { tell(_without, false); }
    /// The reply that opens them.
    void opened() { tell(_all, true); }

private:
    void tell(const std::string& list, bool news) {
        _told["contents_list"] = list;
        features::ContentsDataSet::SetPlayerContents(engine::Json::parse(boost::json::serialize(_told)), news);
    }
    boost::json::object _told;
    std::string _all, _without;
};

}  // namespace testing_support

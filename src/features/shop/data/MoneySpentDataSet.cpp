/*
 * Keeps the spending campaign's state in three static slots: the settings, the page with its
 * missions, and the last single claim. `InitModel` fills the settings that `CanShowEntry` compares
 * with the player's level and the server time. `ApplyPage` replaces the page, and the claim
 * methods then patch it so that the missions and the claimable mark stay current without a new
 * page. Payloads may come wrapped under their key or bare, and both are accepted. `Clear` empties
 * all three slots.
 */
#include "features/shop/data/MoneySpentDataSet.h"

#include <cstdio>

#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"

namespace features {

using foundation::Bean;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using foundation::TimeControl;

namespace {
// Lets a setting arrive as text or as a plain number: "10" and 10 both become the text 10. Null
// gives an empty text.
std::string valueText(const engine::Json& v) {
    if (v.isText()) return v.asText();
    if (v.isNull() || v.isAbsent()) return "";
    return v.dump();
}

// Leaves `out` untouched on failure, so the caller chooses the fallback.
bool parseWholeInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    size_t used = 0;
    try {
        long long v = std::stoll(text, &used);
        // `used` must reach the end, or "12abc" would pass as 12. The range is tested while the
        // value is still 64 bits wide, before the narrowing cast could change it.
        if (used != text.size() || v < INT32_MIN || v > INT32_MAX) return false;
        out = static_cast<int>(v);
        return true;
    } catch (...) {
        // `stoll` throws both when there are no digits and when the number does not fit a long
        // long; either counts as unreadable.
        return false;
    }
}

// A date that the calendar has: no 30 February, no 31 April. A time before 1970 is a time all the same, and comes
// back as negative seconds, which no campaign opens on.
bool validDate(int y, int mo, int d, int h, int mi, int s) {
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1) return false;
    // 2000 and 2024 are leap years, 1900 is not.
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int last = days[mo - 1] + (mo == 2 && leap ? 1 : 0);
    return d <= last && h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60;
}
}  // namespace

int64_t MoneySpentConst::ParseTimeToUnix(const std::string& text) {
    int y, mo, d, h = 0, mi = 0, s = 0;
    char tail = 0;
    // The fixed form first, then a looser one: a date alone, or single-digit parts, or a "T" between them.
    bool exact = text.size() == 19 &&
                 std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) == 6;
    if (!exact) {
        // The failed fixed scan may already have stored time parts; without this reset a date
        // alone could keep them.
        h = mi = s = 0;
        // The separator is matched but not counted: "2024-3-5" gives 3 and "2024-3-5T9:30" gives
        // 5, with seconds left at 0. An hour without minutes gives 4 and is refused, and 7 means
        // that text follows the seconds.
        int n = std::sscanf(text.c_str(), "%d-%d-%d%*[ T]%d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail);
        if (n == 7 || (n != 3 && n != 5 && n != 6)) {
            // With slashes the neutral form is month, day and year; a year written first is read as such.
            int a = 0, b = 0, c = 0;
            h = mi = s = 0;
            int m = std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d%c", &a, &b, &c, &h, &mi, &s, &tail);
            // A dashed text that failed above stops here after its first number, so it ends as 0.
            if (m != 3 && m != 5 && m != 6) return 0;
            // No month or day exceeds 31, so a larger first number must be the year: "2024/3/5"
            // and "3/5/2024" both mean 5 March 2024.
            if (a > 31) {
                y = a, mo = b, d = c;
            } else {
                mo = a, d = b, y = c;
            }
        }
    }
    // The scans accept any numbers, so month 13 or hour 25 is caught here, before a DateTime is
    // built.
    if (!validDate(y, mo, d, h, mi, s)) return 0;
    return TimeControl::DateTimeToUnixTimestamp(foundation::DateTime::of(y, mo, d, h, mi, s));
}

// Never returns null: a token that is not a list gives default settings, with which `CanShowEntry`
// stays false. Rows without a value or a text field name are skipped, unknown names are ignored,
// and the last of repeated rows wins.
Ref<MoneySpentConst> MoneySpentConst::Parse(const engine::Json& token) {
    auto c = engine::makeRef<MoneySpentConst>();
    if (!token.isArray()) return c;
    for (engine::Json row : token.elements()) {
        if (!row.isObject() || !row.contains("value")) continue;
        std::string field = row["field"].isText() ? row["field"].asText() : "";
        if (field.empty()) continue;
        std::string value = valueText(row["value"]);
        if (field == "money_spent_level") {
            if (!parseWholeInt(value, c->money_spent_level)) c->money_spent_level = 0;
        } else if (field == "money_spent_start") {
            c->money_spent_start = value;
            c->startAt = ParseTimeToUnix(value);
        } else if (field == "money_spent_close") {
            c->money_spent_close = value;
            c->closeAt = ParseTimeToUnix(value);
        } else if (field == "money_spent_end") {
            c->money_spent_end = value;
            c->endAt = ParseTimeToUnix(value);
        }
    }
    return c;
}

void MoneySpentMissionModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // Emptied first, so that refilling the same object from a row without a list does not keep the
    // earlier rewards.
    reward_item_list.clear();
    if (json["reward_item_list"].isArray())
        reward_item_list = Bean::makeBeanList<MoneySpentRewardItemModel>(json["reward_item_list"]);
}

void MoneySpentPageModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    mission_list.clear();
    if (json["mission_list"].isArray()) mission_list = Bean::makeBeanList<MoneySpentMissionModel>(json["mission_list"]);
}

void MoneySpentDataSet::InitModel(const engine::Json& json) {
    // Without data the current settings stay; any other payload replaces them, even when it holds
    // no settings list.
    if (json.isAbsent() || json.isNull()) return;
    engine::Json set = json["money_spent_model_set"].isObject() ? json["money_spent_model_set"] : json;
    engine::Json token = set.contains(MoneySpentConst::KEY) ? set[MoneySpentConst::KEY] : set["const"];
    _const = MoneySpentConst::Parse(token);
}

bool MoneySpentDataSet::CanShowEntry() {
    // Zero marks a level or time that was missing or unreadable, and one such value keeps the
    // entry closed. `closeAt` has no say here: the entry stays until `endAt`.
    if (!_const || _const->money_spent_level <= 0 || _const->startAt <= 0 || _const->endAt <= 0) return false;
    auto player = PlayerDataSet::getPlayer();
    if (!player || player->level < _const->money_spent_level) return false;
    int64_t now = TimeControl::getCurrentServerTime();
    return _const->startAt <= now && now < _const->endAt;
}

void MoneySpentDataSet::ApplyPage(const engine::Json& payload) {
    engine::Json page = payload[MoneySpentPageModel::KEY].isObject() ? payload[MoneySpentPageModel::KEY] : payload;
    _page = Bean::makeBean<MoneySpentPageModel>(page);
}

void MoneySpentDataSet::ApplyClaim(const engine::Json& payload) {
    engine::Json claim = payload[MoneySpentClaimModel::KEY].isObject() ? payload[MoneySpentClaimModel::KEY] : payload;
    _claim = Bean::makeBean<MoneySpentClaimModel>(claim);
    // The claim is stored even without a page; only the patching needs one.
    if (!_page) return;
    _page->has_clear = _claim->has_clear;
    // `FindMission` returns a reference to the page's own mission, so this changes what the page
    // shows. The text must be exactly the one `IsCleared` compares with.
    if (auto mission = FindMission(_claim->mission_id)) mission->state = "Clear";
}

void MoneySpentDataSet::ApplyClaimAll(const engine::Json& payload) {
    engine::Json all = payload["money_spent_claim_all"].isObject() ? payload["money_spent_claim_all"] : payload;
    // An empty page is made if none was loaded, so the new mark and missions have somewhere to go.
    if (!_page) _page = engine::makeRef<MoneySpentPageModel>();
    // The longer name wins when both are present; with neither, the earlier mark stays. Likewise,
    // the missions are replaced only when a list was sent.
    if (all.contains("has_money_spent_clear"))
        _page->has_clear = all["has_money_spent_clear"].asBool();
    else if (all.contains("has_clear"))
        _page->has_clear = all["has_clear"].asBool();
    if (all["mission_list"].isArray())
        _page->mission_list = Bean::makeBeanList<MoneySpentMissionModel>(all["mission_list"]);
}

Ref<MoneySpentMissionModel> MoneySpentDataSet::FindMission(int missionId) {
    if (!_page) return nullptr;
    for (auto& m : _page->mission_list)
        if (m->mission_id == missionId) return m;
    return nullptr;
}

std::vector<ResultItemRef> MoneySpentDataSet::BuildClaimableRewardPreview() {
    std::vector<ResultItemRef> lines;
    if (!_page) return lines;
    for (auto& m : _page->mission_list) {
        // `IsCanClear` reads the state text alone, so the lock has to be tested separately.
        if (!m->unlocked || !m->IsCanClear()) continue;
        for (auto& r : m->reward_item_list) {
            auto target = r->Target();
            // A reward whose kind is unknown is left out, and the mission's other rewards are
            // still listed. Equal rewards of two missions stay as two lines; nothing is summed.
            if (!target) continue;
            lines.push_back(ResultItemUtil::MakeResultItem(*target, r->DisplayItemId(), r->reward_value));
        }
    }
    return lines;
}

void MoneySpentDataSet::Clear() {
    _const = nullptr;
    _page = nullptr;
    _claim = nullptr;
}

}  // namespace features

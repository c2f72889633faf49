/*
 * Builds memoir records from JSON replies and keeps the latest entry, page and claim in static
 * fields. A reply enters through an Apply method, which unwraps the record and makes a bean; the
 * setdata overrides let the base run first, then read lists and nested objects by hand. For
 * display, arguments are filled into a text template and written line breaks become real ones. A
 * claim also changes the page and entry held at that moment, so it marks only what was applied
 * before it.
 */
#include "features/story/data/MemoirTables.h"

#include <fmt/format.h>

#include "foundation/core/TimeControl.h"

namespace features {

using engine::Json;
using foundation::Bean;

std::vector<std::string> MemoirDimModel::ParseStringList(const Json& token) {
    std::vector<std::string> out;
    if (!token.isArray()) return out;
    // Every element yields one text, so positions survive for the "{i}" placeholders: [null, "b",
    // 3] becomes "", "b", "3". Dropping the null would shift "b" to index 0.
    for (auto element : token.elements()) {
        if (element.isAbsent() || element.isNull())
            out.emplace_back();
        else if (element.isText())
            out.push_back(element.asText());
        else
            out.push_back(element.dump());
    }
    return out;
}

void MemoirDimModel::setdata(const Json& json) {
    Bean::setdata(json);
    args = json.isObject() ? ParseStringList(json["args"]) : std::vector<std::string>{};
    egg_args = json.isObject() ? ParseStringList(json["egg_args"]) : std::vector<std::string>{};
}

std::string MemoirDimModel::FormatTemplate(const std::string& templateText, const std::vector<std::string>& args) {
    if (templateText.empty() || args.empty()) return templateText;
    std::string out = templateText;
    // With "{0} {1}" and the arguments "a" and "{0}", index 1 gives "{0} {0}" and index 0 then
    // gives "a a".
    for (size_t i = args.size(); i-- > 0;) {
        std::string mark = "{" + std::to_string(i) + "}";
        // The search resumes behind the inserted text, so an argument that contains its own
        // placeholder is not expanded again and the loop ends.
        for (size_t at = out.find(mark); at != std::string::npos; at = out.find(mark, at + args[i].size()))
            out.replace(at, mark.size(), args[i]);
    }
    return out;
}

std::string MemoirDimModel::FormatRegisterDate(int64_t unixSeconds) {
    if (unixSeconds < 1) return {};
    // One way of writing it, whatever the language: the servers' templates place it as it stands.
    auto day = foundation::TimeControl::UnixTimestampToDeviceTime(unixSeconds).parts();
    return fmt::format("{:04}年{:02}月{:02}日", day.year, day.month, day.day);
}

std::vector<std::string> MemoirDimModel::BuildContentArgs(const MemoirPlayerMemoirModel* memoir) const {
    if (id != 2 || !memoir) return args;
    auto out = args;
    // Indexes 2 and 3 must exist before they are read: a single argument "a" grows to "a", "", "",
    // "". Texts already present there are kept.
    if (out.size() < 4) out.resize(4);
    if (out[2].empty()) out[2] = FormatRegisterDate(memoir->create_at_ts);
    // Whole days, rounded down: 200000 seconds give "2", and anything under 86400 gives "0".
    if (out[3].empty()) out[3] = std::to_string(memoir->register_duration_sec / 86400);
    return out;
}

namespace {
std::string withLineBreaks(std::string text) {
    // Looks for the two characters backslash and n. The replacement is one character long, so the
    // search goes on right behind it.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}
}  // namespace

std::string MemoirDimModel::GetFormattedContent(const MemoirPlayerMemoirModel* memoir) const {
    // Breaks are converted after the filling, so those written inside an argument are converted
    // too.
    return withLineBreaks(FormatTemplate(content, BuildContentArgs(memoir)));
}

std::string MemoirDimModel::GetFormattedEggContent() const {
    if (!has_egg) return {};
    return withLineBreaks(FormatTemplate(egg_text, egg_args));
}

void MemoirPlayerModel::setdata(const Json& json) {
    Bean::setdata(json);
    // Assigned in both cases, so reading again without the object drops the earlier look.
    captain_view =
        json.isObject() && json["captain_view"].isObject() ? makeBean<CaptainView>(json["captain_view"]) : nullptr;
}

void MemoirPageModel::setdata(const Json& json) {
    Bean::setdata(json);
    dims.clear();
    summary.clear();
    if (!json.isObject()) return;
    if (auto list = json["dims"]; list.isArray())
        for (auto e : list.elements())
            if (e.isObject()) dims.push_back(Bean::makeBean<MemoirDimModel>(e));
    if (auto list = json["summary"]; list.isArray())
        for (auto e : list.elements())
            if (e.isObject()) summary.push_back(Bean::makeBean<MemoirSummaryItemModel>(e));
    // Without an object the field is left as it was; on a fresh page player_memoir then stays
    // null, which ApplyPage checks for.
    if (json["player"].isObject()) player = Bean::makeBean<MemoirPlayerModel>(json["player"]);
    if (json["player_memoir"].isObject())
        player_memoir = Bean::makeBean<MemoirPlayerMemoirModel>(json["player_memoir"]);
}

namespace {
/// The record under its key when that holds an object, else the whole reply.
Json recordOf(const Json& reply, std::string_view key) { return reply[key].isObject() ? reply[key] : reply; }
}  // namespace

void MemoirDataSet::ApplyEntry(const Json& reply) {
    if (reply.isObject()) _entryModel = Bean::makeBean<MemoirEntryModel>(recordOf(reply, "memoir_entry"));
}

void MemoirDataSet::ApplyPage(const Json& reply) {
    if (!reply.isObject()) return;
    auto page = Bean::makeBean<MemoirPageModel>(recordOf(reply, "memoir_page"));
    // The page is the player's own memoir: a reply without it is broken, and the page it would open shows nothing.
    // It fails like any unusable reply (the player is told), and the page read before stays.
    if (!page->player_memoir) engine::fail("memoir page: the reply holds no player memoir");
    _pageModel = page;
}

void MemoirDataSet::ApplyClaim(const Json& reply) {
    if (!reply.isObject()) return;
    _claimModel = Bean::makeBean<MemoirClaimModel>(recordOf(reply, "memoir_claim"));
    bool granted = _claimModel->reward_claimed;
    if (_pageModel) {
        _pageModel->reward_claimed = granted;
        if (granted && _pageModel->player_memoir) _pageModel->player_memoir->share_claimed = 1;
    }
    // The entry is a separate record from the page, so its flag and red dot are updated here; a
    // claim that was not granted leaves both alone.
    if (_entryModel && granted) {
        _entryModel->reward_claimed = true;
        _entryModel->red_dot = false;
    }
}

void MemoirDataSet::Clear() {
    // After this the getters return null until the next replies are applied.
    _entryModel.reset();
    _pageModel.reset();
    _claimModel.reset();
}

}  // namespace features

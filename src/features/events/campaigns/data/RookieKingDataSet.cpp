/*
 * Turns the rookie king event's JSON into row models and holds the latest of each in static state
 * that the whole data set shares. The Apply methods build their rows through the setdata methods,
 * sort or index some of them, and then replace what was stored. initModel spreads one set of
 * tables over those appliers, while ApplyRanking, ApplyVanguardList and ApplyPackPage also accept
 * a reply and pass its nested parts on. The lookups scan the stored lists from the front, so the
 * order left by an applier decides which row wins. The clear flags live inside the entry model, so
 * ApplyEntry has to come before their setters.
 */
#include "features/events/campaigns/data/RookieKingDataSet.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "features/battle/data/BattleParse.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::Bean;
using foundation::Log;
using foundation::ResultItem;
using T = foundation::ResultItemTarget;

namespace {

// The lambda takes an unsigned char because std::isspace is undefined for negative values, which
// bytes above 127 would be where char is signed. A text of blanks only becomes empty at the first
// erase, and the second then removes nothing.
std::string trimmed(std::string text) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    // base() of the reverse iterator points just past the last non-blank character, so only the
    // trailing blanks go: "12 " becomes "12".
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

// Works byte by byte, with the cast to unsigned char that std::tolower needs for bytes above 127.
std::string lower(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

/// The value's text; empty for none.
std::string textOf(const engine::Json& value) {
    if (value.isAbsent() || value.isNull()) return "";
    return value.asNullableText().value_or("");
}

/// An integer from the value's text; 0 when it holds none.
int64_t textInt(const engine::Json& value) {
    auto text = trimmed(textOf(value));
    // std::from_chars accepts a leading minus but no plus, so the plus is dropped first.
    if (!text.empty() && text.front() == '+') text.erase(0, 1);
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The parse must consume the whole text, so "12a" and "1.5" give 0, as does a number outside
    // 64 bits.
    return ec == std::errc() && end == text.data() + text.size() ? v : 0;
}

/// A 32-bit integer from the value's text; 0 when it holds none or one too wide for 32 bits.
int textInt32(const engine::Json& value) {
    int64_t v = textInt(value);
    // The range is checked in 64 bits before narrowing, so 4294967297 gives 0 here, whereas
    // ReadTolerantInt keeps the low bits and gives 1.
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max() ? static_cast<int>(v)
                                                                                                : 0;
}

/// A whole number written in any of the usual ways: blanks around it, a sign before or after it or brackets
/// for a negative one, thousands commas, a decimal point whose decimals are all zero, and an exponent. None for
/// a number that is not whole or that a 64-bit integer cannot hold.
std::optional<int64_t> anyStyleInt(std::string_view text) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    bool negative = false, signed_ = false;
    // Brackets count as the sign, so "(5)" is -5 while "(-5)" is refused: the inner minus is no
    // longer taken as a sign and is not a digit either.
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        negative = signed_ = true;
        text = text.substr(1, text.size() - 2);
    }
    // Accepts one sign in total and records it. "5-" gives -5, but in "-5-" the second minus stays
    // in the text and makes the final length check fail.
    auto sign = [&](char c) {
        if (signed_ || (c != '+' && c != '-')) return false;
        negative = c == '-';
        return signed_ = true;
    };
    if (!text.empty() && sign(text.front())) text.remove_prefix(1);
    if (!text.empty() && sign(text.back())) text.remove_suffix(1);
    // Collects the digits on both sides of the point without the point itself, and decimals
    // remembers how many came after it. "1,234.00" gives digits "123400" and decimals 2.
    std::string digits;
    size_t i = 0, decimals = 0;
    bool any = false;
    // A comma is skipped once a digit has been seen, without checking the grouping, so "1,2,3"
    // reads as 123 while ",5" is refused.
    for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || (any && text[i] == ',')); ++i)
        if (text[i] != ',') digits += text[i], any = true;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
            digits += text[i], ++decimals, any = true;
    // Refuses an empty text and a lone point, since neither holds a digit.
    if (!any) return std::nullopt;
    int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // Steps past the e and notes a minus before the next line skips the sign.
        bool down = ++i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        // An exponent letter with no digits behind it, as in "1e" or "1e+", is no number.
        if (i == text.size()) return std::nullopt;
        // The cap at 1000 keeps a long run of exponent digits from overflowing the accumulator.
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
            exponent = std::min<int64_t>(exponent * 10 + (text[i] - '0'), 1000);
        if (down) exponent = -exponent;
    }
    // Leftover characters, such as a unit or a second point, make the whole text invalid.
    if (i != text.size()) return std::nullopt;
    // The number of places the collected digits must move to become the whole value. "1.5e1" has
    // digits "15", one decimal and exponent 1, so the shift is 0 and the result is 15.
    int64_t shift = exponent - static_cast<int64_t>(decimals);
    if (shift < 0) {
        // A negative shift drops digits from the end, and they must all be zero: "120e-1" loses
        // one zero and gives 12, while "1.5" would lose the 5 and gives none. The cut is limited
        // to the digits there are, so "0e-5" still ends as 0.
        size_t cut = std::min(digits.size(), static_cast<size_t>(-shift));
        if (digits.find_first_not_of('0', digits.size() - cut) != std::string::npos) return std::nullopt;
        digits.resize(digits.size() - cut);
    } else if (digits.find_first_not_of('0') != std::string::npos) {
        // A nonzero number moved by 20 or more places cannot fit 64 bits, and refusing it here
        // also bounds the zeros appended below. Zero never enters this branch, so "0e500" is still
        // 0.
        if (shift > 19) return std::nullopt;
        digits.append(static_cast<size_t>(shift), '0');
    }
    // When every digit is zero the search returns npos, and the limit then erases the whole text,
    // leaving a magnitude of 0.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    // Leading zeros are gone by now, so the length is the true size. Any 19 digits fit an unsigned
    // 64-bit integer, so the loop below cannot overflow, and both signed limits have 19 digits, so
    // no valid value is lost.
    if (digits.size() > 19) return std::nullopt;
    uint64_t magnitude = 0;
    for (char c : digits) magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');
    // The negative side reaches one further than the positive: 9223372036854775808 is accepted
    // only with a minus.
    uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    if (magnitude > limit) return std::nullopt;
    // Negating in unsigned arithmetic lets the lowest 64-bit value through without a signed
    // overflow.
    return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

/// True only for a boolean true or the texts "1" and "true" in any case, as they stand (no blanks around them).
bool eventFlag(const engine::Json& value) {
    if (value.isBool()) return value.asBool();
    // Anything that is neither a boolean nor a text is false here, whereas ReadTolerantBool takes
    // a nonzero integer as true.
    if (!value.isText()) return false;
    auto text = lower(std::string(value.text()));
    return text == "1" || text == "true";
}

/// A target by name ignoring case; none for an empty or unknown name.
T targetOf(const std::string& name) {
    if (name.empty()) return T::None;
    return foundation::ResultItem::parseTarget(name);
}

// Builds one row for each object in the array, in array order, and skips other elements. A value
// that is not an array gives an empty list, so a caller that stores the result unchecked empties
// what it held.
template <class M>
std::vector<Ref<M>> beansOf(const engine::Json& array) {
    std::vector<Ref<M>> out;
    if (!array.isArray()) return out;
    for (engine::Json item : array.elements())
        if (item.isObject()) out.push_back(Bean::makeBean<M>(item));
    return out;
}

// Sorts ascending by the key and leaves rows with equal keys in their JSON order. Each row is
// dereferenced, so the list must hold no null.
template <class M, class Key>
void stableSortBy(std::vector<Ref<M>>& rows, Key key) {
    stableSort(rows, [&](const Ref<M>& a, const Ref<M>& b) { return key(*a) < key(*b); });
}

/// The first of the keys that the object holds, absent when none.
engine::Json firstOf(const engine::Json& json, std::initializer_list<const char*> keys) {
    // Presence decides, not content: an earlier key wins even if a later one holds the more useful
    // value.
    for (const char* key : keys)
        if (json.contains(key)) return json[key];
    return engine::Json();
}

}  // namespace

// ---- rows ----

void RookieKingEventModel::setdata(const engine::Json& json) {
    // Each field is read only if its key is there, so a partial object leaves the other fields as
    // they were. A key that is present but unreadable as a number sets its field to 0.
    if (json.contains("event_id")) event_id = textInt32(json["event_id"]);
    if (json.contains("open")) open = eventFlag(json["open"]);
    if (json.contains("rush_open")) rush_open = eventFlag(json["rush_open"]);
    if (json.contains("phase")) phase = textOf(json["phase"]);
    if (json.contains("remain_seconds")) remain_seconds = textInt(json["remain_seconds"]);
    if (json.contains("start_at")) start_at = textInt(json["start_at"]);
    if (json.contains("close_at")) close_at = textInt(json["close_at"]);
    if (json.contains("end_at")) end_at = textInt(json["end_at"]);
    if (json.contains("state")) state = textInt32(json["state"]);
}

void RookieKingEnterModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // The list is replaced on every call and ends up empty when the key is missing, while the
    // extra constants below keep their old value unless an object arrives.
    rookie_king_event_list = beansOf<RookieKingEventModel>(json["rookie_king_event_list"]);
    if (json["rookie_king_const_extra"].isObject())
        rookie_king_const_extra = Bean::makeBean<RookieKingConstExtra>(json["rookie_king_const_extra"]);
}

// With duplicate ids the first event in reply order is returned, and null when none matches.
Ref<RookieKingEventModel> RookieKingEnterModel::Event(int eventId) const {
    for (auto& e : rookie_king_event_list)
        if (e->event_id == eventId) return e;
    return nullptr;
}

// Positions count from 0 in reply order, and one past the end gives null.
Ref<RookieKingEventModel> RookieKingEnterModel::EventAt(size_t position) const {
    return position < rookie_king_event_list.size() ? rookie_king_event_list[position] : nullptr;
}

void RookieKingRankingItem::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // These fields are set only when the value has the expected JSON type; otherwise they keep
    // what Bean::setdata left in them.
    if (json["relationship_exp"].isInteger()) relationship_exp = json["relationship_exp"].asInt();
    if (json["captain_view"].isObject()) captain_view = Bean::makeBean<CaptainView>(json["captain_view"]);
    if (json["name"].isText()) name = std::string(json["name"].text());
    if (json["guild_name"].isText()) guild_name = std::string(json["guild_name"].text());
}

void RookieKingRewardListModel::setdata(const engine::Json& json) {
    id = Bean::GetJsonInt(json, "id", id);
    min_rank = Bean::GetJsonInt(json, "min_rank", min_rank);
    max_rank = Bean::GetJsonInt(json, "max_rank", max_rank);
    // Slots count from 0 in the arrays but from 1 in the keys: slot 0 reads "reward_target_1" and
    // falls back to "reward_target1". Unlike the id and the ranks, a slot whose keys are missing
    // is reset to no target and 0.
    for (int i = 0; i < RewardCount; ++i) {
        std::string n = std::to_string(i + 1);
        auto target = firstOf(json, {("reward_target_" + n).c_str()});
        if (target.isAbsent()) target = firstOf(json, {("reward_target" + n).c_str()});
        reward_target[i] = targetOf(textOf(target));
        auto rewardId = json.contains("reward_id_" + n) ? json["reward_id_" + n] : json["reward_id" + n];
        reward_id[i] = Bean::GetJsonInt(rewardId, 0);
        auto amount = json.contains("reward_amount_" + n) ? json["reward_amount_" + n] : json["reward_amount" + n];
        reward_amount[i] = Bean::GetJsonInt(amount, 0);
    }
    // The spelling "mail_id" wins when present, even over a filled "mailid", and 8000 is the
    // fallback for both.
    mail_id =
        json.contains("mail_id") ? Bean::GetJsonInt(json, "mail_id", 8000) : Bean::GetJsonInt(json, "mailid", 8000);
}

void RookieKingShopProductItem::setdata(const engine::Json& json) {
    // The base must run first, since the enum below is derived from the reward_type text.
    Bean::setdata(json);
    rewardType = targetOf(reward_type);
}

// The player here belongs to the page model alone; reading a spend page does not touch the player
// stored by ApplyPlayer.
void RookieKingSpendPageModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    if (json["player_rookie_king"].isObject())
        player_rookie_king = Bean::makeBean<PlayerRookieKing>(json["player_rookie_king"]);
    rookie_king_spend_quest_list = beansOf<RookieKingSpendQuestModel>(json["rookie_king_spend_quest_list"]);
}

void RookieKingVanguardModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // A missing key keeps the current view, while a key holding something other than an object
    // clears it.
    if (json.contains("captain_view"))
        captain_view = json["captain_view"].isObject() ? Bean::makeBean<CaptainView>(json["captain_view"]) : nullptr;
}

void RookieKingPackItem::setdata(const engine::Json& json) {
    using D = RookieKingDataSet;
    // None of these reads checks for the key first, so a missing field becomes 0 or false instead
    // of keeping its earlier value.
    order = D::ReadTolerantInt(json["order"]);
    type = D::ReadTolerantInt(json["type"]);
    product_price = D::ReadTolerantInt(json["product_price"]);
    shop_product_id = D::ReadTolerantInt(json["shop_product_id"]);
    shop_id = D::ReadTolerantInt(json["shop_id"]);
    is_buy = D::ReadTolerantInt(json["is_buy"]);
    unlocked = D::ReadTolerantBool(json["unlocked"]);
    claimed = D::ReadTolerantBool(json["claimed"]);
    can_claim = D::ReadTolerantBool(json["can_claim"]);
}

void RookieKingPackModel::setdata(const engine::Json& json) {
    rookie_king_pack_next_order = RookieKingDataSet::ReadTolerantInt(json["rookie_king_pack_next_order"]);
    if (json["player_rookie_king"].isObject())
        player_rookie_king = Bean::makeBean<PlayerRookieKing>(json["player_rookie_king"]);
    rookie_king_pack_list = beansOf<RookieKingPackItem>(json["rookie_king_pack_list"]);
}

// ---- tolerant readers ----

int RookieKingDataSet::ReadTolerantInt(const engine::Json& value) {
    if (value.isAbsent() || value.isNull()) return 0;
    // An integer beyond 32 bits keeps its low bits, in line with the text path below.
    if (value.isInteger()) return static_cast<int>(value.asInt64());
    // A JSON double loses its fraction towards zero, so 2.9 gives 2 and -2.9 gives -2. The same
    // number as text is not whole for anyStyleInt and gives 0.
    if (value.isDouble()) return static_cast<int>(std::trunc(value.asDouble()));
    // A number too wide for 32 bits keeps its low bits.
    auto v = anyStyleInt(textOf(value));
    return v ? static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(*v))) : 0;
}

bool RookieKingDataSet::ReadTolerantBool(const engine::Json& value) {
    if (value.isAbsent() || value.isNull()) return false;
    if (value.isBool()) return value.asBool();
    // Any nonzero integer counts as true, negative ones included.
    if (value.isInteger()) return value.asInt64() != 0;
    auto text = lower(trimmed(textOf(value)));
    if (text == "true") return true;
    if (text == "false") return false;
    // Failing those, a plain integer: an optional sign and digits.
    if (!text.empty() && text.front() == '+') text.erase(0, 1);
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a number other than zero: "2" is true, while "0", "yes" and an empty
    // text are false.
    return ec == std::errc() && end == text.data() + text.size() && v != 0;
}

// ---- appliers ----

void RookieKingDataSet::initModel(const engine::Json& json) {
    if (!json.isObject()) return;
    // Accepts the tables either wrapped in "rookie_king_model_set" or directly at the top level.
    engine::Json set = json["rookie_king_model_set"].isObject() ? json["rookie_king_model_set"] : json;
    engine::Json constants = firstOf(set, {"rookie_king_const", "rookie_king_const_model", "const_model", "const"});
    // Constants that are missing under all four names are dropped, whereas the other sections
    // below keep their stored data when their key is missing.
    if (constants.isAbsent())
        _rookieKingConst = nullptr;
    else
        ApplyRookieKingConst(constants);
    // Only the key's presence is checked, so a value that is not an array empties the reward list.
    // The sections after it require the right JSON type and are otherwise left alone.
    if (set.contains("rookie_king_reward_list")) {
        ApplyRewardList(set["rookie_king_reward_list"]);
        Log::i("RookieKingDataSet.initModel: loaded rookie reward list count=" + std::to_string(_rewardList.size()));
    }
    if (set["rookie_king_shop_product_item"].isArray()) ApplyShopProductItemList(set["rookie_king_shop_product_item"]);
    if (set["rookie_king_vanguard_list"].isArray()) ApplyVanguardList(set["rookie_king_vanguard_list"]);
    if (set["rookie_king_ranking_list"].isArray()) ApplyRankingList(set["rookie_king_ranking_list"]);
    if (set["rookie_king_ranking_self"].isObject()) ApplyRankingSelf(set["rookie_king_ranking_self"]);
    if (set["rookie_king_entry"].isObject()) ApplyEntry(set["rookie_king_entry"]);
    if (set["player_rookie_king"].isObject()) ApplyPlayer(set["player_rookie_king"]);
    if (set["player_rookie_king_spend"].isArray()) ApplySpendList(set["player_rookie_king_spend"]);
}

void RookieKingDataSet::ApplyRookieKingConst(const engine::Json& token) {
    engine::Json object;
    if (token.isArray()) {
        // Pairs of "field" and "value": a later pair of the same name wins.
        auto built = engine::JsonBuilder::object();
        // Folds the pairs into one object that reads like the plain form: a pair with field
        // "rookie_king_level" and value 5 becomes a member "rookie_king_level" of 5. Pairs lacking
        // a value or a field name are skipped.
        for (engine::Json pair : token.elements()) {
            if (!pair.isObject() || !pair.contains("value")) continue;
            auto field = textOf(pair["field"]);
            if (field.empty()) continue;
            built.set(field, engine::JsonValue(pair["value"]));
        }
        object = built.build();
    } else if (token.isObject()) {
        object = token;
    }
    // A token that is neither an array nor an object leaves no constants, so readers of
    // _rookieKingConst must allow for null.
    _rookieKingConst = object.isObject() ? Bean::makeBean<RookieKingConst>(object) : nullptr;
    Log::i("ApplyRookieKingConst: " + (object.isObject() ? object.dump() : std::string("null")));
    if (_rookieKingConst)
        Log::i("RookieKingDataSet: loaded const channel=" + std::to_string(_rookieKingConst->min_hide_channel) + "-" +
               std::to_string(_rookieKingConst->max_hide_channel) +
               ", level=" + std::to_string(_rookieKingConst->rookie_king_level));
}

void RookieKingDataSet::ApplyRewardList(const engine::Json& array) {
    auto rows = beansOf<RookieKingRewardListModel>(array);
    // GetRewardForRank returns the first band that fits, so with overlapping bands this order
    // favours the one with the lowest min_rank.
    stableSortBy(rows, [](const RookieKingRewardListModel& m) { return m.min_rank; });
    _rewardList = std::move(rows);
}

void RookieKingDataSet::ApplyShopProductItemList(const engine::Json& array) {
    auto rows = beansOf<RookieKingShopProductItem>(array);
    engine::Dict<int, std::vector<Ref<RookieKingShopProductItem>>> byProduct;
    // The index shares its rows with the list and keeps their JSON order within a product. It has
    // to be filled before the list is moved away below.
    for (auto& row : rows) byProduct[row->product_id].push_back(row);
    _shopProductItemList = std::move(rows);
    _shopProductItemDic = std::move(byProduct);
    Log::i("RookieKingDataSet.ApplyShopProductItemList: loaded count=" + std::to_string(_shopProductItemList.size()));
}

void RookieKingDataSet::ApplyRankingList(const engine::Json& array) {
    // The ranking keeps the order it arrived in; nothing is sorted here.
    _rankingList = beansOf<RookieKingRankingItem>(array);
    Log::i("RookieKingDataSet.ApplyRankingList: loaded ranking list count=" + std::to_string(_rankingList.size()));
}

void RookieKingDataSet::ApplySpendList(const engine::Json& array) {
    auto rows = beansOf<PlayerRookieKingSpend>(array);
    stableSortBy(rows, [](const PlayerRookieKingSpend& m) { return m.idx; });
    _playerSpendList = std::move(rows);
    Log::i("RookieKingDataSet.ApplySpendList: loaded spend list count=" + std::to_string(_playerSpendList.size()));
}

// Takes either the bare array or a reply holding it. A reply is unpacked and the method calls
// itself once with the inner array, and a reply without that array leaves the stored list
// unchanged.
void RookieKingDataSet::ApplyVanguardList(const engine::Json& arrayOrReply) {
    if (arrayOrReply.isObject()) {
        if (arrayOrReply["player_rookie_king"].isObject()) ApplyPlayer(arrayOrReply["player_rookie_king"]);
        if (arrayOrReply["rookie_king_vanguard_list"].isArray())
            ApplyVanguardList(arrayOrReply["rookie_king_vanguard_list"]);
        return;
    }
    if (arrayOrReply.isArray())
        for (engine::Json item : arrayOrReply.elements())
            Log::i("RookieKingDataSet.ApplyVanguardList: item=" + item.dump());
    // A value that is neither an object nor an array arrives here too and empties the list.
    auto rows = beansOf<RookieKingVanguardModel>(arrayOrReply);
    stableSortBy(rows, [](const RookieKingVanguardModel& m) { return m.objective_value; });
    _vanguardList = std::move(rows);
    Log::i("RookieKingDataSet.ApplyVanguardList: loaded vanguard list count=" + std::to_string(_vanguardList.size()));
}

// Each part is applied only if the reply carries it in a usable form, so a partial reply keeps the
// other stored parts.
void RookieKingDataSet::ApplyRanking(const engine::Json& reply) {
    if (reply["rookie_king_ranking_event"].isObject()) ApplyRankingEvent(reply["rookie_king_ranking_event"]);
    engine::Json list = reply["rookie_king_ranking_list"];
    if (list.isArray()) {
        ApplyRankingList(list);
    } else if (list.isObject()) {
        // A single object in place of the array is stored as a list of one row.
        _rankingList = {Bean::makeBean<RookieKingRankingItem>(list)};
        Log::i("RookieKingDataSet.ApplyRankingList: loaded ranking list count=1");
    }
    engine::Json self = reply["rookie_king_ranking_self"];
    if (self.isObject()) {
        ApplyRankingSelf(self);
    } else if (self.isArray() && self.size() > 0) {
        // When the player's own row comes in an array, only the first element counts. An empty
        // array keeps the previous row.
        engine::Json first = self[0];
        if (first.isObject()) ApplyRankingSelf(first);
    }
}

void RookieKingDataSet::ApplyRankingSelf(const engine::Json& json) {
    _rankingSelf = json.isObject() ? Bean::makeBean<RookieKingRankingItem>(json) : nullptr;
    Log::i(std::string("RookieKingDataSet.ApplyRankingSelf: loaded self ranking=") + (_rankingSelf ? "True" : "False"));
}

void RookieKingDataSet::ApplyRankingEvent(const engine::Json& json) {
    _rankingEvent = json.isObject() ? Bean::makeBean<RookieKingEventModel>(json) : nullptr;
    Log::i("RookieKingDataSet.ApplyRankingEvent: loaded ranking event id=" +
           std::to_string(_rankingEvent ? _rankingEvent->event_id : 0));
}

// Replaces the whole entry model, so flags written earlier by the SetHas methods give way to those
// of the new entry. Anything but an object removes the entry.
void RookieKingDataSet::ApplyEntry(const engine::Json& json) {
    _enterModel = json.isObject() ? Bean::makeBean<RookieKingEnterModel>(json) : nullptr;
    Log::i(std::string("RookieKingDataSet.ApplyEntry: loaded entry visible=") +
           (_enterModel && _enterModel->rookie_king_visible ? "True" : "False"));
}

void RookieKingDataSet::ApplyPlayer(const engine::Json& json) {
    _playerRookieKing = json.isObject() ? Bean::makeBean<PlayerRookieKing>(json) : nullptr;
    Log::i("RookieKingDataSet.ApplyPlayer: player_id=" +
           std::to_string(_playerRookieKing ? _playerRookieKing->player_id : 0));
}

void RookieKingDataSet::ApplySpendPage(const engine::Json& json) {
    if (!json.isObject()) {
        _spendPageModel = nullptr;
        return;
    }
    // Accepts the page nested under its own key or as the object itself.
    engine::Json page = json["rookie_king_spend_page"].isObject() ? json["rookie_king_spend_page"] : json;
    _spendPageModel = Bean::makeBean<RookieKingSpendPageModel>(page);
    Log::i("RookieKingDataSet.ApplySpendPage: loaded spend page idx=" +
           std::to_string(_spendPageModel->rookie_king_spend_idx) +
           " quests=" + std::to_string(_spendPageModel->rookie_king_spend_quest_list.size()));
}

void RookieKingDataSet::ApplyPackPage(const engine::Json& json) {
    if (!json.isObject()) {
        _packPageModel = nullptr;
        return;
    }
    // Shop rows are applied in both reply shapes, and the stored ones stay when the reply has
    // none.
    if (json["rookie_king_shop_product_item"].isArray())
        ApplyShopProductItemList(json["rookie_king_shop_product_item"]);
    // In the nested shape the player stays inside the page model. In the flat shape it goes to
    // ApplyPlayer instead, and the page's own player is not set.
    if (json["rookie_king_pack_page"].isObject()) {
        _packPageModel = Bean::makeBean<RookieKingPackModel>(json["rookie_king_pack_page"]);
    } else {
        if (json["player_rookie_king"].isObject()) ApplyPlayer(json["player_rookie_king"]);
        auto page = engine::makeRef<RookieKingPackModel>();
        page->rookie_king_pack_next_order = textInt32(json["rookie_king_pack_next_order"]);
        engine::Json list = json["rookie_king_pack_list"];
        if (list.isArray())
            page->rookie_king_pack_list = beansOf<RookieKingPackItem>(list);
        else if (list.isObject())
            page->rookie_king_pack_list = {Bean::makeBean<RookieKingPackItem>(list)};
        _packPageModel = page;
    }
    Log::i("RookieKingDataSet.ApplyPackPage: loaded pack next_order=" +
           std::to_string(_packPageModel->rookie_king_pack_next_order) +
           " items=" + std::to_string(_packPageModel->rookie_king_pack_list.size()));
}

void RookieKingDataSet::SetHasRookieKingClear(bool clear) {
    // Without an entry the flag is dropped, not remembered for a later ApplyEntry.
    if (_enterModel) _enterModel->has_rookie_king_clear = clear;
}

void RookieKingDataSet::SetHasRookieKingClearState(bool clear, bool vanguard, bool spend, bool pack) {
    if (!_enterModel) return;
    _enterModel->has_rookie_king_clear = clear;
    _enterModel->has_rookie_king_vanguard_clear = vanguard;
    _enterModel->has_rookie_king_spend_clear = spend;
    _enterModel->has_rookie_king_pack_clear = pack;
}

// Resets everything, including the player's data through ClearPlayerSessionData, and sets the
// current spend index back to 1, not 0.
void RookieKingDataSet::clear() {
    _rewardList.clear();
    _enterModel = nullptr;
    _vanguardList.clear();
    _rankingList.clear();
    ClearPlayerSessionData();
    _rankingEvent = nullptr;
    _spendPageModel = nullptr;
    _packPageModel = nullptr;
    _rookieKingConst = nullptr;
    _shopProductItemList.clear();
    _shopProductItemDic.clear();
    _currentSpendIdx = 1;
}

// Drops only the stored player, their spend rows and their own ranking row. The tables, the entry
// and the page models stay until clear().
void RookieKingDataSet::ClearPlayerSessionData() {
    _playerRookieKing = nullptr;
    _playerSpendList.clear();
    _rankingSelf = nullptr;
}

// ---- lookups ----

Ref<RookieKingRewardListModel> RookieKingDataSet::GetRewardForRank(int rank) {
    for (auto& band : _rewardList)
        if (band->min_rank <= rank && rank <= band->max_rank) return band;
    return nullptr;
}

Ref<RookieKingRewardListModel> RookieKingDataSet::GetRewardById(int id) {
    for (auto& band : _rewardList)
        if (band->id == id) return band;
    return nullptr;
}

// Matches the objective value exactly; a value between two rows gives null, not the nearest row.
Ref<RookieKingVanguardModel> RookieKingDataSet::GetVanguardByObjective(int objective) {
    for (auto& row : _vanguardList)
        if (row->objective_value == objective) return row;
    return nullptr;
}

Ref<PlayerRookieKingSpend> RookieKingDataSet::GetPlayerSpendByIdx(int idx) {
    for (auto& row : _playerSpendList)
        if (row->idx == idx) return row;
    return nullptr;
}

// The vector is returned by value, so changing it leaves the index alone, but its rows are the
// shared ones.
std::vector<Ref<RookieKingShopProductItem>> RookieKingDataSet::GetShopProductItemListByProductId(int productId) {
    return _shopProductItemDic.get(productId);
}

Ref<RookieKingShopProductItem> RookieKingDataSet::GetShopProductItemByProductId(int productId) {
    // Looks the list up by pointer, which avoids copying it for one row. The result is the
    // product's first row in JSON order, or null for an unknown product.
    auto* list = _shopProductItemDic.find(productId);
    return list && !list->empty() ? list->front() : nullptr;
}

}  // namespace features

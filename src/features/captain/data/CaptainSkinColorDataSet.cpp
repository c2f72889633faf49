/*
 * Holds the colour variants of captain skins: the configured tables, the player's own state and
 * the stat bonus that follows from both. initModel fills the tables from the saved document and
 * clears the player's state, so server replies have to be applied after it. The Apply methods each
 * take the sections they know from a reply and hand them to the Set and Merge methods, which
 * replace or extend the keyed player tables. The lookups read those tables directly, while the
 * stat bonus is worked out on demand and cached until the cache is invalidated or the number of
 * owned colours or album entries changes.
 */
#include "features/captain/data/CaptainSkinColorDataSet.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>

#include "features/battle/data/BattleParse.h"
#include "features/captain/data/CaptainDataSet.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Log.h"
#include "foundation/core/TimeControl.h"

namespace features {

using engine::Json;
using foundation::Log;

namespace {

std::string trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return std::string(s.substr(a, b - a));
}

/// A whole number with an optional sign and blanks around; `groups` also lets "1,234" through.
std::optional<int> parseWhole(std::string_view text, bool groups) {
    std::string s = trim(text);
    // Commas are dropped wherever they stand, without a check of the grouping, so "1,002" and
    // "10,02" both read as 1002.
    if (groups) std::erase(s, ',');
    if (s.empty()) return std::nullopt;
    size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
    // A sign with no digits after it is not a number.
    if (i == s.size()) return std::nullopt;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
        v = v * 10 + (s[i] - '0');
        // Stopping here keeps the 64-bit value from overflowing on long digit strings. The limit
        // is one above INT32_MAX so that "-2147483648" gets through; the range test after the sign
        // is applied then refuses the same digits without a minus.
        if (v > INT32_MAX + int64_t{1}) return std::nullopt;
    }
    if (s[0] == '-') v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return std::nullopt;
    return static_cast<int>(v);
}

/// An array, or none: anything else is read as absent.
Json arrayAt(const Json& reply, const char* key) {
    if (!reply.isObject()) return {};
    auto v = reply[key];
    return v.isArray() ? v : Json{};
}

// Builds one bean for each object in the array, in array order. Elements of other kinds are
// skipped, so the result may be shorter than the array, and a value that is no array gives an
// empty list.
template <class T>
std::vector<Ref<T>> objectsOf(const Json& array) {
    std::vector<Ref<T>> out;
    if (!array.isArray()) return out;
    for (Json item : array.elements())
        if (item.isObject()) out.push_back(Bean::makeBean<T>(item));
    return out;
}

// Lets a field arrive as text, number or boolean: 30 and "30" both become "30". Null, arrays and
// objects give an empty string.
std::string tokenText(const Json& v) {
    if (v.isText()) return v.asText();
    if (v.isInteger()) return std::to_string(v.asInt64());
    if (v.isNumber()) return v.dump();
    if (v.isBool()) return v.asBool() ? "true" : "false";
    return {};
}

}  // namespace

// ---- rows

void CaptainSkinColorModel::setdata(const Json& json) {
    Bean::setdata(json);
    // Has to follow Bean::setdata, which reads effect_list from the row. The effects are looked up
    // during this call, so CaptainDataSet must already hold them; an id it does not know then is
    // left out and is not tried again later.
    CaptainSkinColorDataSet::ParseSkinEffectList(effect_list, effectList, skinStatDic);
}

bool CaptainSkinColorModel::IsActiveAtServerTime() const {
    return is_active && foundation::TimeControl::nowIsAfter(active_time);
}

// Reads the fields by hand through tokenText, so a value may have another JSON type than the
// member it fills. A field missing from the row keeps its present value, and an id that is no
// whole number becomes 0.
void CaptainSkinColorConstModel::setdata(const Json& json) {
    if (!json.isObject()) return;
    if (json.contains("id")) id = parseWhole(tokenText(json["id"]), false).value_or(0);
    if (json.contains("field")) field = tokenText(json["field"]);
    if (json.contains("name")) name = tokenText(json["name"]);
    if (json.contains("value")) value = tokenText(json["value"]);
}

void PlayerCaptainSkinColorAlbum::setdata(const Json& json) {
    Bean::setdata(json);
    CaptainSkinColorDataSet::ParseSkinEffectList(effect_list, effectList, skinStatDic);
}

// ---- helpers

int64_t CaptainSkinColorDataSet::AlbumKey(int captainskinId, int colorId) {
    // Packs the skin into the high 32 bits and the colour into the low 32, so skin 3 with colour 5
    // gives 12884901893. Going through uint32_t stops a negative colour from sign-extending over
    // the skin's half.
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(captainskinId)) << 32) |
                                static_cast<uint64_t>(static_cast<uint32_t>(colorId)));
}

// Pinned rows come first, then the lower order value. Both the per-skin lists and the page list
// use this rule, and initModel depends on it when it takes the front row of each skin.
void CaptainSkinColorDataSet::SortChoiceList(std::vector<Ref<CaptainSkinColorChoiceModel>>& list) {
    if (list.size() < 2) return;
    stableSort(list, [](const auto& a, const auto& b) {
        if (a->is_pin_to_top != b->is_pin_to_top) return a->is_pin_to_top;
        return a->order < b->order;
    });
}

void CaptainSkinColorDataSet::ParseSkinEffectList(const std::string& text, std::vector<int>& list,
                                                  Dict<StatType, BBNumber>& stats) {
    list.clear();
    stats.clear();
    if (text.empty()) return;
    size_t start = 0;
    // The bound is inclusive so that the last token is handled as well; after it start is size + 1
    // and the loop ends. Doubled or trailing spaces make empty tokens, which parseWhole refuses.
    // "101 1,002" gives the ids 101 and 1002.
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        auto id = parseWhole(std::string_view(text).substr(start, end - start), true);
        start = end + 1;
        if (!id) continue;
        auto effect = CaptainDataSet::GetSkinEffectModel(*id);
        if (!effect) continue;
        // Effects on the same stat add up, and an id listed twice counts twice. Only ids with a
        // known effect reach the list, so list and stats stay in step.
        stats[effect->statType] = stats.get(effect->statType, BBNumber::Zero) + effect->effect_value;
        list.push_back(*id);
    }
}

// ---- loading

void CaptainSkinColorDataSet::initModel(const Json& document) {
    _colorModelByChromaId.clear();
    _choiceByCaptainSkinId.clear();
    _configChoiceList.clear();
    _constByField.clear();
    _itemByItemId.clear();
    _solidRuleById.clear();
    _ratioRuleList.clear();
    _exclusiveRuleList.clear();
    // Loading tables also drops the player's state, including the cached bonus, which was computed
    // from the old rows. All this happens before the document is checked, so an unusable document
    // leaves everything empty.
    resetPlayer();
    if (!document.isObject() || !document.contains(ModelSetKey)) return;
    Json set = document[ModelSetKey];
    if (!set.isObject()) return;

    for (auto& row : objectsOf<CaptainSkinColorModel>(arrayAt(set, "captain_skin_color_model"))) {
        if (_colorModelByChromaId.contains(row->captainskincolor_id))
            Log::w(
                fmt::format("CaptainSkinColorDataSet.initModel duplicate captain_skin_color_model "
                            "captainskincolor_id={}, keep last row",
                            row->captainskincolor_id));
        _colorModelByChromaId.set(row->captainskincolor_id, row);
    }
    // A member of the wrong kind counts as absent, so the older name is read when the newer is no list.
    Json choices = arrayAt(set, "captain_skin_color_choice_model");
    if (!choices.isArray()) choices = arrayAt(set, "captain_skin_color_choice");
    if (choices.isArray()) {
        // Rows are grouped by skin first and sorted afterwards, because the next loop takes the
        // front of each group. The configured list thus holds one row per skin, its pinned or
        // lowest-ordered one, and is then sorted by the same rule across skins.
        for (auto& row : objectsOf<CaptainSkinColorChoiceModel>(choices))
            _choiceByCaptainSkinId[row->captainskin_id].push_back(row);
        for (auto& [skin, list] : _choiceByCaptainSkinId) SortChoiceList(list);
        for (auto& [skin, list] : _choiceByCaptainSkinId)
            if (!list.empty()) _configChoiceList.push_back(list.front());
        SortChoiceList(_configChoiceList);
    }
    // Constants are found by field name, so a row without one could not be reached and is dropped.
    // When a field occurs twice the later row replaces the earlier.
    for (auto& row : objectsOf<CaptainSkinColorConstModel>(arrayAt(set, "captain_skin_color_const_model")))
        if (!row->field.empty()) _constByField.set(row->field, row);
    for (auto& row : objectsOf<CaptainSkinColorItemModel>(arrayAt(set, "captain_skin_color_item_model")))
        _itemByItemId.set(row->item_id, row);
    for (auto& row : objectsOf<CaptainSkinColorSolidRuleModel>(arrayAt(set, "captain_skin_color_solid_rule_model")))
        _solidRuleById.set(row->id, row);
    _ratioRuleList = objectsOf<CaptainSkinColorRatioRuleModel>(arrayAt(set, "captain_skin_color_ratio_rule_model"));
    _exclusiveRuleList =
        objectsOf<CaptainSkinColorExclusiveRuleModel>(arrayAt(set, "captain_skin_color_exclusive_rule_model"));
}

void CaptainSkinColorDataSet::resetPlayer() {
    _playerColorByChromaId.clear();
    _playerAlbumByKey.clear();
    _playerStoneByItemId.clear();
    _playerEquipByCaptainSkinId.clear();
    _playerMileage = nullptr;
    _resetData = nullptr;
    _pityResetEndTime = 0;
    _pageChoiceList.clear();
    InvalidateSkinColorStatBonusCache();
}

void CaptainSkinColorDataSet::ClearPlayerSessionData() {
    // Comes before the reload so that the player's state is gone even if no saved text exists or
    // parsing throws.
    resetPlayer();
    try {
        auto text = foundation::CSave::getModelData("captain");
        // Rebuilds the configured tables too, since ApplyOwnedColors can put rows from a reply
        // into the variant table. Without saved text those tables stay as they are.
        if (text && !text->empty()) initModel(Json::parse(*text));
    } catch (const std::exception& e) {
        Log::e(std::string("CaptainSkinColorDataSet.ClearPlayerSessionData restore static models failed: ") + e.what());
    }
}

// ---- the player's state

void CaptainSkinColorDataSet::SetPlayerCaptainSkinColor(const Json& array) {
    _playerColorByChromaId.clear();
    if (array.isArray())
        MergePlayerCaptainSkinColor(array);
    else
        InvalidateSkinColorStatBonusCache();
}

// Adds or replaces rows by variant id and leaves the other owned colours alone, unlike
// SetPlayerCaptainSkinColor, which starts from an empty table.
void CaptainSkinColorDataSet::MergePlayerCaptainSkinColor(const Json& array) {
    if (!array.isArray()) return;
    for (auto& row : objectsOf<PlayerCaptainSkinColor>(array))
        _playerColorByChromaId.set(row->captainskincolor_id, row);
    InvalidateSkinColorStatBonusCache();
}

void CaptainSkinColorDataSet::SetPlayerCaptainSkinColorAlbum(const Json& array) {
    _playerAlbumByKey.clear();
    for (auto& row : objectsOf<PlayerCaptainSkinColorAlbum>(array))
        _playerAlbumByKey.set(AlbumKey(row->captainskin_id, row->color_id), row);
    // Album entries feed the stat bonus, so the cache goes with them. The stone and equip setters
    // leave it alone, because the bonus reads neither table.
    InvalidateSkinColorStatBonusCache();
}

void CaptainSkinColorDataSet::SetPlayerCaptainSkinColorStone(const Json& array) {
    _playerStoneByItemId.clear();
    for (auto& row : objectsOf<PlayerCaptainSkinColorStone>(array))
        _playerStoneByItemId.set(row->colorstone_item_id, row);
}

void CaptainSkinColorDataSet::SetPlayerCaptainSkinColorEquip(const Json& array) {
    _playerEquipByCaptainSkinId.clear();
    for (auto& row : objectsOf<PlayerCaptainSkinColorEquip>(array))
        _playerEquipByCaptainSkinId.set(row->captainskin_id, row);
}

void CaptainSkinColorDataSet::ApplyPlayerMileage(const Json& reply) {
    // A reply without this section keeps the mileage already held.
    if (reply.isObject() && reply[PlayerCaptainSkinColorMileage::KEY].isObject())
        _playerMileage = Bean::makeBean<PlayerCaptainSkinColorMileage>(reply[PlayerCaptainSkinColorMileage::KEY]);
}

void CaptainSkinColorDataSet::ApplyResetData(const Json& reply) {
    if (!reply.isObject() || !reply[CaptainSkinColorResetData::KEY].isObject()) return;
    _resetData = Bean::makeBean<CaptainSkinColorResetData>(reply[CaptainSkinColorResetData::KEY]);
    // Both values must be at least 1 for an end time to exist; otherwise it is 0, which
    // GetPityResetCycleEndTime reports as no running cycle. A sum that wraps to a negative number
    // is reported the same way.
    int start = _resetData->ratio_reset_start_time, cycle = _resetData->pity_reset_cycle;
    // The end is the 32-bit sum the server makes; it wraps rather than overflow.
    _pityResetEndTime = start >= 1 && cycle >= 1
                            ? static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(cycle))
                            : 0;
}

void CaptainSkinColorDataSet::ApplyPage(const Json& reply) {
    // The page list is cleared even when the reply carries none. The player sections below differ:
    // each is replaced only if its array is present, where an empty array empties the table and an
    // absent one keeps it.
    _pageChoiceList.clear();
    if (!reply.isObject()) return;
    if (auto a = arrayAt(reply, PageChoiceKey); a.isArray()) {
        _pageChoiceList = objectsOf<CaptainSkinColorChoiceModel>(a);
        SortChoiceList(_pageChoiceList);
    }
    if (auto a = arrayAt(reply, PlayerCaptainSkinColorStone::KEY); a.isArray()) SetPlayerCaptainSkinColorStone(a);
    if (auto a = arrayAt(reply, PlayerCaptainSkinColorEquip::KEY); a.isArray()) SetPlayerCaptainSkinColorEquip(a);
    if (auto a = arrayAt(reply, PlayerCaptainSkinColor::KEY); a.isArray()) SetPlayerCaptainSkinColor(a);
    ApplyPlayerMileage(reply);
    ApplyResetData(reply);
}

void CaptainSkinColorDataSet::ApplyAtlasPage(const Json& reply) {
    if (auto a = arrayAt(reply, PlayerCaptainSkinColorAlbum::KEY); a.isArray()) SetPlayerCaptainSkinColorAlbum(a);
}

void CaptainSkinColorDataSet::ApplyColorPage(const Json& reply) {
    if (auto a = arrayAt(reply, PlayerCaptainSkinColorStone::KEY); a.isArray()) SetPlayerCaptainSkinColorStone(a);
}

void CaptainSkinColorDataSet::ApplyColorChange(const Json& reply) {
    if (auto a = arrayAt(reply, PlayerCaptainSkinColorEquip::KEY); a.isArray()) SetPlayerCaptainSkinColorEquip(a);
}

void CaptainSkinColorDataSet::ApplyMileageChange(const Json& reply) {
    ApplyPlayerMileage(reply);
    if (auto a = arrayAt(reply, PlayerCaptainSkinColorStone::KEY); a.isArray()) SetPlayerCaptainSkinColorStone(a);
}

// Takes owned colours from two places: a plain array of player rows, and a list whose items may
// hold a player row, a variant row or both. Existing colours not mentioned are kept. Returns the
// skin id from the reply, or 0 when it is missing or not a number.
int CaptainSkinColorDataSet::ApplyOwnedColors(const Json& reply) {
    if (!reply.isObject()) return 0;
    if (auto a = arrayAt(reply, PlayerCaptainSkinColor::KEY); a.isArray()) MergePlayerCaptainSkinColor(a);
    if (auto owned = arrayAt(reply, OwnedColorsKey); owned.isArray()) {
        for (Json item : owned.elements()) {
            if (!item.isObject()) continue;
            if (item[PlayerCaptainSkinColor::KEY].isObject()) {
                auto color = Bean::makeBean<PlayerCaptainSkinColor>(item[PlayerCaptainSkinColor::KEY]);
                _playerColorByChromaId.set(color->captainskincolor_id, color);
            }
            if (item["captain_skin_color"].isObject()) {
                auto row = Bean::makeBean<CaptainSkinColorModel>(item["captain_skin_color"]);
                // Replaces a configured variant of the same id, or adds one the loaded tables did
                // not have, so that the lookups find it.
                _colorModelByChromaId.set(row->captainskincolor_id, row);
            }
        }
    }
    auto skin = reply["captainskin_id"];
    return skin.isNumber() ? skin.asInt() : 0;
}

void CaptainSkinColorDataSet::ApplyColorDone(const Json& reply, Ref<PlayerCaptainSkinColor>& unlocked,
                                             Ref<CaptainSkinColorModel>& yielded) {
    // Both results are cleared first, so a caller that passes in old references gets null for
    // whatever the reply leaves out.
    unlocked = nullptr;
    yielded = nullptr;
    if (!reply.isObject()) return;
    if (reply[ColorDoneUnlockKey].isObject()) {
        // The unlocked colour is stored as owned as well as handed back, whereas the yielded
        // variant is only handed back and the variant table stays unchanged.
        unlocked = Bean::makeBean<PlayerCaptainSkinColor>(reply[ColorDoneUnlockKey]);
        _playerColorByChromaId.set(unlocked->captainskincolor_id, unlocked);
        InvalidateSkinColorStatBonusCache();
    }
    if (reply[ColorDoneResolvedKey].isObject())
        yielded = Bean::makeBean<CaptainSkinColorModel>(reply[ColorDoneResolvedKey]);
    if (auto a = arrayAt(reply, PlayerCaptainSkinColorStone::KEY); a.isArray()) SetPlayerCaptainSkinColorStone(a);
    ApplyPlayerMileage(reply);
}

// ---- lookups

Ref<CaptainSkinColorModel> CaptainSkinColorDataSet::GetColorModel(int id) { return _colorModelByChromaId.get(id); }

std::vector<Ref<CaptainSkinColorModel>> CaptainSkinColorDataSet::GetColorModelList() {
    return _colorModelByChromaId.values();
}

std::vector<Ref<CaptainSkinColorModel>> CaptainSkinColorDataSet::GetColorModelListByCaptainSkinId(int captainskinId) {
    std::vector<Ref<CaptainSkinColorModel>> out;
    // The table is keyed by variant id, while row->id holds the captain skin the variant belongs
    // to. Mixing the two up would return the wrong rows.
    for (auto& [id, row] : _colorModelByChromaId)
        if (row->id == captainskinId) out.push_back(row);
    stableSort(out, [](const auto& a, const auto& b) { return a->order < b->order; });
    return out;
}

// Prefers the equipped variant. If nothing is equipped, or the equipped id has no row, it falls
// back to the skin's variant with the lowest order, and gives null for a skin without variants.
Ref<CaptainSkinColorModel> CaptainSkinColorDataSet::GetDisplayColorModel(int captainskinId) {
    if (auto equip = GetPlayerEquip(captainskinId); equip && equip->equipped_captainskincolor_id > 0)
        if (auto row = GetColorModel(equip->equipped_captainskincolor_id)) return row;
    auto list = GetColorModelListByCaptainSkinId(captainskinId);
    return list.empty() ? nullptr : list.front();
}

int CaptainSkinColorDataSet::GetDisplayChromaId(int captainskinId) {
    auto row = GetDisplayColorModel(captainskinId);
    return row ? row->captainskincolor_id : 0;
}

Ref<PlayerCaptainSkinColorEquip> CaptainSkinColorDataSet::GetPlayerEquip(int captainskinId) {
    return _playerEquipByCaptainSkinId.get(captainskinId);
}

bool CaptainSkinColorDataSet::HasColorChoice(int captainskinId) {
    auto* list = _choiceByCaptainSkinId.find(captainskinId);
    return list && !list->empty();
}

std::vector<Ref<CaptainSkinColorChoiceModel>> CaptainSkinColorDataSet::GetChoiceList(int captainskinId) {
    return _choiceByCaptainSkinId.get(captainskinId);
}

Ref<CaptainSkinColorConstModel> CaptainSkinColorDataSet::GetConstModel(const std::string& field) {
    return field.empty() ? nullptr : _constByField.get(field);
}

// The default is returned for an unknown field, an empty value and a value that is no whole 32-bit
// number. Commas are not accepted here, so "1,000" gives the default.
int CaptainSkinColorDataSet::GetConstInt(const std::string& field, int defaultValue) {
    auto row = GetConstModel(field);
    if (!row || row->value.empty()) return defaultValue;
    return parseWhole(row->value, false).value_or(defaultValue);
}

Ref<CaptainSkinColorItemModel> CaptainSkinColorDataSet::GetItemModel(int itemId) { return _itemByItemId.get(itemId); }

// An empty optional means the item is unknown, which differs from a known item whose note is
// blank.
std::optional<std::string> CaptainSkinColorDataSet::GetItemName(int itemId) {
    auto row = GetItemModel(itemId);
    if (!row) return std::nullopt;
    return row->note;
}

Ref<CaptainSkinColorSolidRuleModel> CaptainSkinColorDataSet::GetSolidRuleModel(int ruleId) {
    return _solidRuleById.get(ruleId);
}

// No colour given means every rule, in loaded order; a colour with no rules gives an empty list.
std::vector<Ref<CaptainSkinColorRatioRuleModel>> CaptainSkinColorDataSet::GetRatioRuleList(std::optional<int> colorId) {
    if (!colorId) return _ratioRuleList;
    std::vector<Ref<CaptainSkinColorRatioRuleModel>> out;
    for (auto& r : _ratioRuleList)
        if (r->color_id == *colorId) out.push_back(r);
    return out;
}

std::vector<Ref<CaptainSkinColorExclusiveRuleModel>> CaptainSkinColorDataSet::GetExclusiveRuleList(
    std::optional<int> colorId) {
    if (!colorId) return _exclusiveRuleList;
    std::vector<Ref<CaptainSkinColorExclusiveRuleModel>> out;
    for (auto& r : _exclusiveRuleList)
        if (r->color_id == *colorId) out.push_back(r);
    return out;
}

Ref<PlayerCaptainSkinColor> CaptainSkinColorDataSet::GetPlayerColor(int id) { return _playerColorByChromaId.get(id); }

Ref<PlayerCaptainSkinColorAlbum> CaptainSkinColorDataSet::GetPlayerAlbum(int captainskinId, int colorId) {
    return _playerAlbumByKey.get(AlbumKey(captainskinId, colorId));
}

bool CaptainSkinColorDataSet::IsColorSkinAlbumUnlocked(int captainskinId, int colorId) {
    auto album = GetPlayerAlbum(captainskinId, colorId);
    return album && album->album_unlocked == 1;
}

// Either of two things is enough: owning the variant itself, or having the album entry open for
// its skin and colour. The second needs the variant's row, since the album is keyed by skin and
// colour and not by variant id.
bool CaptainSkinColorDataSet::IsColorSkinUnlockedForCombat(int captainskincolorId) {
    if (captainskincolorId > 0 && GetPlayerColor(captainskincolorId)) return true;
    auto row = GetColorModel(captainskincolorId);
    return row && IsColorSkinAlbumUnlocked(row->id, row->color_id);
}

Ref<PlayerCaptainSkinColorStone> CaptainSkinColorDataSet::GetPlayerStone(int itemId) {
    return _playerStoneByItemId.get(itemId);
}

int CaptainSkinColorDataSet::GetCraftMileage() { return _playerMileage ? _playerMileage->craft_mileage : 0; }

int CaptainSkinColorDataSet::GetMileageRequireTimes() {
    // A positive figure from the server wins; the configured constant is used before any mileage
    // has arrived or when the server sends 0.
    if (_playerMileage && _playerMileage->require_times > 0) return _playerMileage->require_times;
    return GetConstInt("color_exchange_chest_require_times", 30);
}

int64_t CaptainSkinColorDataSet::GetPityResetCycleEndTime() {
    // An end time that has been reached gives 0, so a caller sees either a future moment or
    // nothing.
    return _pityResetEndTime > 0 && _pityResetEndTime > foundation::TimeControl::getCurrentServerTime()
               ? _pityResetEndTime
               : 0;
}

// ---- the account's bonus

void CaptainSkinColorDataSet::InvalidateSkinColorStatBonusCache() {
    // Emptying the optional is what forces the rebuild: the stamp depends on counts alone and may
    // well come out the same.
    _skinColorStatBonusDict.reset();
    _cachedSkinColorDataStamp = -1;
}

int CaptainSkinColorDataSet::GetSkinColorDataStamp() {
    // 32-bit arithmetic as the server's; unsigned so that a wrap is defined.
    uint32_t stamp = static_cast<uint32_t>(_playerColorByChromaId.size()) * 1000003u +
                     static_cast<uint32_t>(_playerAlbumByKey.size());
    return static_cast<int32_t>(stamp);
}

bool CaptainSkinColorDataSet::IsAlbumCountedForCombat(const Ref<PlayerCaptainSkinColorAlbum>& album) {
    return album && album->album_unlocked == 1;
}

// Tries the variant id the entry names, then searches the skin's variants in display order for the
// entry's colour. The search also covers an id that is set but has no row. Null means the entry
// has no variant to borrow stats from.
Ref<CaptainSkinColorModel> CaptainSkinColorDataSet::ResolveColorModelForAlbum(
    const Ref<PlayerCaptainSkinColorAlbum>& album) {
    if (!album) return nullptr;
    if (album->captainskincolor_id > 0)
        if (auto row = GetColorModel(album->captainskincolor_id)) return row;
    for (auto& row : GetColorModelListByCaptainSkinId(album->captainskin_id))
        if (row->color_id == album->color_id) return row;
    return nullptr;
}

Ref<CaptainSkinColorModel> CaptainSkinColorDataSet::ResolveColorModelForPlayerColor(
    const Ref<PlayerCaptainSkinColor>& color) {
    if (!color) return nullptr;
    if (auto row = GetColorModel(color->captainskincolor_id)) return row;
    // The search by skin and colour needs both ids, and values below 1 count as not given.
    if (color->captainskin_id < 1 || color->color_id < 1) return nullptr;
    for (auto& row : GetColorModelListByCaptainSkinId(color->captainskin_id))
        if (row->color_id == color->color_id) return row;
    return nullptr;
}

BBNumber CaptainSkinColorDataSet::GetAlbumStatBonus(const Ref<PlayerCaptainSkinColorAlbum>& album, StatType type) {
    if (!album) return BBNumber::Zero;
    // An entry with any effect of its own speaks for every stat; only a bare entry borrows its variant's.
    if (!album->skinStatDic.empty()) return album->GetCostumeStatBonus(type);
    auto row = ResolveColorModelForAlbum(album);
    return row ? row->GetCostumeStatBonus(type) : BBNumber::Zero;
}

BBNumber CaptainSkinColorDataSet::GetColorModelStatBonus(const Ref<CaptainSkinColorModel>& row, StatType type) {
    return row ? row->GetCostumeStatBonus(type) : BBNumber::Zero;
}

// Gathers bonus sources by skin, adds them up within a skin and multiplies across skins. If one
// skin has sources of 0.1 and 0.2 and another has 0.5, the stat ends at 1.3 * 1.5 - 1 = 0.95.
void CaptainSkinColorDataSet::RebuildSkinColorStatBonusCacheIfNeeded() {
    int stamp = GetSkinColorDataStamp();
    if (_skinColorStatBonusDict && stamp == _cachedSkinColorDataStamp) return;
    _cachedSkinColorDataStamp = stamp;
    _skinColorStatBonusDict.emplace();
    using Source = std::function<BBNumber(StatType)>;
    Dict<int, std::vector<Source>> groups;
    std::vector<StatType> stats;
    // Collects each stat once. This may name more stats than a source yields, as for an entry with
    // effects of its own whose variant has others; such a stat sums to zero and is left out below.
    auto note = [&stats](const Dict<StatType, BBNumber>& dic) {
        for (auto& [type, v] : dic)
            if (std::find(stats.begin(), stats.end(), type) == stats.end()) stats.push_back(type);
    };
    for (auto& [key, album] : _playerAlbumByKey) {
        if (!IsAlbumCountedForCombat(album)) continue;
        // The lambda holds its own reference to the entry, so it does not depend on the loop
        // variable, which is gone by the time the sources are called.
        groups[album->captainskin_id].push_back([album](StatType s) { return GetAlbumStatBonus(album, s); });
        note(album->skinStatDic);
        if (auto row = ResolveColorModelForAlbum(album)) note(row->skinStatDic);
    }
    for (auto& [id, color] : _playerColorByChromaId) {
        auto row = ResolveColorModelForPlayerColor(color);
        // A variant whose album entry is open counts through the entry, once.
        if (!row || IsColorSkinAlbumUnlocked(row->id, row->color_id)) continue;
        groups[row->id].push_back([row](StatType s) { return GetColorModelStatBonus(row, s); });
        note(row->skinStatDic);
    }
    for (StatType s : stats) {
        BBNumber product = BBNumber::One;
        bool contributed = false;
        for (auto& [skin, sources] : groups) {
            BBNumber sum = BBNumber::Zero;
            for (auto& source : sources) sum = sum + source(s);
            // A skin that adds nothing to this stat is skipped, and so is one with a negative sum,
            // so no skin can lower the product.
            if (sum <= BBNumber::Zero) continue;
            product = product * (BBNumber::One + sum);
            contributed = true;
        }
        // The starting one is taken off again, leaving the bonus alone. Stats without a
        // contribution get no entry and read as zero.
        if (contributed) _skinColorStatBonusDict->set(s, product - BBNumber::One);
    }
}

BBNumber CaptainSkinColorDataSet::GetCaptainSkinColorStatBonus(StatType type) {
    RebuildSkinColorStatBonusCacheIfNeeded();
    // The rebuild leaves the optional filled on both of its paths, so it can be dereferenced here
    // without a test.
    return _skinColorStatBonusDict->get(type, BBNumber::Zero);
}

}  // namespace features

/*
 * Holds the recruitment tables and the player's recruitment state in static members shared by the
 * whole session, filled from JSON and read by id. initModel has to run before the player setters
 * of the same reply, because it discards the player's state. The setters ignore JSON of the wrong
 * shape and keep what they had, and a lookup by an unknown id gives null.
 */
#include "features/rewards/data/GachaDataSet.h"

#include <algorithm>

#include <charconv>
#include "features/battle/data/BattleParse.h"

#include "foundation/core/Log.h"

namespace features {

using foundation::Log;

const char* GachaDataSet::costTypeName(GachaCostType type) {
    switch (type) {
        case GachaCostType::Cash:
            return "Cash";
        case GachaCostType::Adv:
            return "Adv";
        case GachaCostType::GachaTicket:
            return "GachaTicket";
    }
    // Reached only by a value outside the three enumerators, which is then named as Cash.
    return "Cash";
}

namespace {
bool parseInt(std::string_view text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text has to be used up, so 12 is read while 12x, a leading blank or an empty text
    // is refused.
    return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

void GachaDataSet::initModel(const engine::Json& json) {
    if (!json.isObject() || !json.contains("gacha_model_set")) return;
    engine::Json set = json["gacha_model_set"];
    // Without this member the constants of the last load stay, whereas the pools and banners below
    // are emptied on every load that gets this far.
    if (set.contains("gacha_const_model")) gachaConstModel = Bean::makeBean<GachaConstModel>(set["gacha_const_model"]);

    s_HeroPoolDic = {};
    std::string pools = set["gacha_hero_pool_str"].asNullableText().value_or("");
    size_t start = 0;
    // Entries are pool,hero pairs parted by blanks: 3,5 3,14 4,7 gives pool 3 the heroes 5 and 14
    // and pool 4 the hero 7. The last entry has no blank after it, so end becomes the text's size
    // and start moves past it, which ends the loop.
    while (start <= pools.size()) {
        size_t end = pools.find(' ', start);
        if (end == std::string::npos) end = pools.size();
        std::string_view entry(pools.data() + start, end - start);
        start = end + 1;
        if (entry.empty()) continue;
        auto comma = entry.find(',');
        int poolId = 0, heroId = 0;
        if (comma == std::string_view::npos || !parseInt(entry.substr(0, comma), poolId) ||
            !parseInt(entry.substr(comma + 1), heroId)) {
            Log::w("[GachaDataSet] a hero pool entry that cannot be read:", std::string(entry));
            continue;
        }
        s_HeroPoolDic[poolId].push_back(heroId);
    }

    gachaModelDict = {};
    if (set["gacha_model"].isArray())
        for (auto& row : Bean::makeBeanList<GachaModel>(set["gacha_model"])) {
            // A repeated id only warns; the later row takes the place of the earlier one.
            if (gachaModelDict.contains(row->id)) Log::w("[GachaDataSet] banner", row->id, "is listed twice");
            gachaModelDict.set(row->id, row);
        }
    playerGacha = nullptr;
    gachaAdjustDict = {};
}

Ref<PlayerGacha> GachaDataSet::setPlayerGacha(const engine::Json& json) {
    if (!json.isObject() || !json["player_gacha"].isObject()) return nullptr;
    playerGacha = Bean::makeBean<PlayerGacha>(json["player_gacha"]);
    return playerGacha;
}

void GachaDataSet::setGachaAdjustList(const engine::Json& json) {
    if (!json.isObject() || !json["gacha_adjust"].isArray()) return;
    // A full list replaces the old one, so a banner absent from it has no points afterwards. It is
    // built aside, so an exception while reading a row leaves the old dictionary in place.
    engine::Dict<int, Ref<GachaAdjust>> dict;
    for (auto& row : Bean::makeBeanList<GachaAdjust>(json["gacha_adjust"])) dict.set(row->gacha_id, row);
    gachaAdjustDict = std::move(dict);
}

void GachaDataSet::updateGachaAdjustList(const engine::Json& json) {
    if (!json.isObject() || !json["gacha_adjust"].isArray()) return;
    // Only the banners named here change; the others keep their rows, unlike in
    // setGachaAdjustList.
    for (auto& row : Bean::makeBeanList<GachaAdjust>(json["gacha_adjust"])) updateGachaAdjust(row);
}

void GachaDataSet::updateGachaAdjust(const Ref<GachaAdjust>& adjust) {
    if (adjust) gachaAdjustDict.set(adjust->gacha_id, adjust);
}

void GachaDataSet::updateGachaAdjust(const engine::Json& json) {
    if (!json.isObject() || !json["gacha_adjust"].isObject()) return;
    updateGachaAdjust(Bean::makeBean<GachaAdjust>(json["gacha_adjust"]));
}

std::vector<Ref<GachaModel>> GachaDataSet::getModelList() {
    std::vector<Ref<GachaModel>> out;
    for (auto& [id, row] : gachaModelDict) out.push_back(row);
    return out;
}

std::vector<Ref<GachaModel>> GachaDataSet::getModelListByOrder() {
    auto list = getModelList();
    stableSort(list, [](auto& a, auto& b) { return a->order > b->order; });
    return list;
}

// The pointer reaches into the stored dictionary, which initModel and clear replace, so copy the
// list if it must outlive a reload.
const std::vector<int>* GachaDataSet::getHeroPoolList(int poolId) { return s_HeroPoolDic.find(poolId); }
Ref<GachaModel> GachaDataSet::getGachaModel(int gachaId) { return gachaModelDict.get(gachaId, nullptr); }
Ref<GachaAdjust> GachaDataSet::getGachaAdjust(int gachaId) { return gachaAdjustDict.get(gachaId, nullptr); }

int GachaDataSet::getMileageMax() { return gachaConstModel ? gachaConstModel->mileage_use_price : 400; }

int GachaDataSet::mileageOf(int gachaId) {
    auto adjust = getGachaAdjust(gachaId);
    return adjust ? adjust->mileage : 0;
}

void GachaDataSet::clear() {
    gachaConstModel = nullptr;
    gachaModelDict = {};
    playerGacha = nullptr;
    gachaAdjustDict = {};
    s_HeroPoolDic = {};
}

}  // namespace features

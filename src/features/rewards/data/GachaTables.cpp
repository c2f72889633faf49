/*
 * Turns a banner row into odds and texts for the screens. setdata parses the odds text at once
 * into probData, while the chances per hero wait for the first getHeroProbData, since they need
 * the pools of GachaDataSet and the grades of HeroDataSet. Those tables must be loaded before that
 * first call, because the result is kept until setdata runs again.
 */
#include "features/rewards/data/GachaTables.h"

#include <charconv>

#include "features/heroes/data/HeroDataSet.h"
#include "features/rewards/data/GachaDataSet.h"
#include "foundation/assets/WebBannerManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::Log;

namespace {
std::vector<std::string_view> splitBlanks(std::string_view text) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        // Several blanks in a row leave end equal to start, so they add no empty piece.
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}
}  // namespace

engine::Dict<std::string, float> GachaModel::parseProbData(const std::string& text) {
    engine::Dict<std::string, float> out;
    // For prob1_one,0.25 prob2_one,x the result holds prob1_one at 0.25, and the second entry is
    // dropped with a warning, so prob later answers 0 for it.
    for (auto entry : splitBlanks(text)) {
        auto comma = entry.find(',');
        if (comma == std::string_view::npos) {
            Log::w("[GachaModel] an odds entry without a comma:", std::string(entry));
            continue;
        }
        try {
            out.set(std::string(entry.substr(0, comma)), foundation::ZUtil::parseFloat(entry.substr(comma + 1)));
        } catch (const std::exception&) {
            Log::w("[GachaModel] an odds entry that is no number:", std::string(entry));
        }
    }
    return out;
}

void GachaModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    // The base call has to come first, as it fills the prob_data read here.
    probData = parseProbData(prob_data);
    _heroProbBuilt = false;
}

float GachaModel::baseProbOne(int grade) const {
    static constexpr const char* keys[] = {"prob1_one", "prob2_one", "prob3_one"};
    // Grades count from 1 and the keys from 0, so grade 2 reads prob2_one. Another grade gets 0,
    // which also keeps the index inside the array.
    return grade < 1 || grade > 3 ? 0 : prob(keys[grade - 1]);
}

float GachaModel::eventProbOne(int grade) const {
    static constexpr const char* keys[] = {"event_prob1_one", "event_prob2_one", "event_prob3_one"};
    return grade < 1 || grade > 3 ? 0 : prob(keys[grade - 1]);
}

const engine::Dict<int, float>& GachaModel::getHeroProbData() {
    if (!_heroProbBuilt) initHeroProbData();
    return heroProbData;
}

void GachaModel::initHeroProbData() {
    heroProbData = {};
    auto add = [this](int poolId, std::vector<int>& kept, bool event) {
        auto* pool = GachaDataSet::getHeroPoolList(poolId);
        kept = pool ? *pool : std::vector<int>{};
        for (int heroId : kept) {
            auto row = HeroDataSet::getHeroModel(heroId);
            if (!row) continue;
            // The chance is added, not set, because a hero may stand in both pools: 0.25 from the
            // base pool and 0.5 from the event pool make 0.75.
            heroProbData[heroId] += event ? eventProbOne(row->base_grade) : baseProbOne(row->base_grade);
        }
    };
    add(base_pool_id, basePoolList, false);
    add(pick_pool_id, pickPoolList, true);
    _heroProbBuilt = true;
}

std::string GachaModel::getRatePopupTitleStr() const { return foundation::Locale::get("GACHA.GACHA_RATE_TITLE_1"); }
std::string GachaModel::getRatePopupInfoStr() const { return foundation::Locale::get("GACHA.GACHA_RATE_INFO_1"); }

std::string GachaModel::getBannerUrl() const { return std::string(WebBannerManager::BANNER_IMG_URL) + banner_img; }

std::string GachaModel::getEventBannerUrl() const {
    if (banner_img.empty()) return "";
    // A name too short for an extension keeps what it has and gains the small suffix.
    size_t keep = banner_img.size() >= 4 ? banner_img.size() - 4 : 0;
    // Four characters are cut for the extension: summer.png has 10, keeps 6 and becomes
    // summer_s.png.
    return banner_img.substr(0, keep) + "_s.png";
}

Ref<GachaModel> GachaSlotData::getModel() const { return GachaDataSet::getGachaModel(_gachaId); }

}  // namespace features

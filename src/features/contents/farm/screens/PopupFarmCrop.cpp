/*
 * Fills a popup with the details of one crop, all looked up in FarmDataSet from a single seed id.
 * The id's digits hold the type and the quality, and together they form the quality line under
 * which the atlas progress is kept. onActivate passes the id to BuildSeedInfo, which writes the
 * whole view with the help of the static text functions. A missing row gives a zero or a "none"
 * text in those functions.
 */
#include "features/contents/farm/screens/PopupFarmCrop.h"

#include <fmt/format.h>
#include <algorithm>
#include <cctype>

#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/screens/FarmScreenUtil.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ZUtil;

namespace {

void showSprite(engine::Image& image, const std::string& name) { image.setSprite(FarmScreenUtil::SystemSprite(name)); }

}  // namespace

ParamRef PopupFarmCrop::MakeParam(int seedId) {
    auto p = makeParam();
    p->set("seed_id", seedId);
    return p;
}

// Adds the times of stages 1 and 2 only, as stage 3 is the ripe one. A missing row or a negative
// time adds 0: 600 and 1200 give 1800, and without the second row 600.
int PopupFarmCrop::GrowthSeconds(int typeKey, int quality) {
    int total = 0;
    for (int stage = 1; stage <= 2; ++stage)
        if (auto row = FarmDataSet::GetSeedModelByTypeQualityStage(typeKey, quality, stage))
            total += std::max(0, row->stage_time);
    return total;
}

std::string PopupFarmCrop::ObtainText(int seedId) {
    // For example, 10203 gives type 1 and quality 2; the last two digits play no part.
    int typeKey = seedId / 10000, quality = (seedId / 100) % 100;
    auto ripe = FarmDataSet::GetSeedModelByTypeQualityStage(typeKey, quality, 3);
    int dew = ripe ? std::max(0, ripe->ripe_value) : 0;
    // The fruit range needs a type other than the lucky seed, a ripe row and a fruit row for it.
    // Everything else falls through to the dew text, which shows 0 when there is no ripe row.
    if (typeKey != LuckySeedTypeKey && ripe && ripe->id > 0)
        if (auto fruit = FarmDataSet::GetFruitModelBySeedId(ripe->id))
            return Locale::format(Locale::get(LocaleSeedRipeObtainFruitRange, SeedRipeObtainFruitRangeDefault),
                                  {ZUtil::commaNotation(std::max(0, fruit->min_yield_fruit)),
                                   ZUtil::commaNotation(std::max(0, fruit->max_yield_fruit))});
    return Locale::getValue(LocaleSeedRipeObtainDew, ZUtil::commaNotation(dew));
}

std::pair<std::string, std::string> PopupFarmCrop::BonusTexts(int typeKey, int quality) {
    auto ripe = FarmDataSet::GetSeedModelByTypeQualityStage(typeKey, quality, 3);
    // Both an empty type and "0" stand for no bonus. The value is stored as a fraction, so 0.15 is
    // passed on as 15.
    if (ripe && ripe->state == 3 && !ripe->bonus_type.empty() && ripe->bonus_type != "0")
        return {Locale::get("FARM.SEED_BONUS_TYPE_" + FarmScreenUtil::Upper(ripe->bonus_type)),
                ZUtil::commaNotationPercent(ripe->bonus_value * 100.0f, 2)};
    return {Locale::get("FARM.SEED_BONUS_TYPE_NONE"), "-"};
}

std::string PopupFarmCrop::ProgressText(int qualityLine) {
    int unlocked = FarmDataSet::GetAtlasUnlockedStageCountByQualityLine(qualityLine);
    // 2 gives "2/3", a negative count "0/3", and 3 or more the collected text.
    return unlocked < 3 ? fmt::format("{}/3", std::max(0, unlocked)) : std::string("已收集");
}

void PopupFarmCrop::onCreate() {
    UIBase::onCreate();
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
    // The range matches the three stages and has to be set before BuildSeedInfo writes a value.
    tSlider_Exp->setRange(0, 3);
    // The bar only shows the progress: no knob to drag.
    if (auto* knob = tSlider_Exp->gameObject().find("Knob")) knob->setActive(false);
}

void PopupFarmCrop::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    BuildSeedInfo(param ? param->getOr<int>("seed_id", 0) : 0);
}

void PopupFarmCrop::BuildSeedInfo(int seedId) {
    _seedId = seedId;
    _typeKey = seedId / 10000;
    // Keeps type and quality together: 10203 becomes 102, from which the next line takes quality
    // 2.
    _qualityLineKey = seedId / 100;
    int quality = _qualityLineKey % 100;
    showSprite(*ticon_crop, FarmScreenUtil::SeedSpriteName(3, _typeKey));
    showSprite(*tbg_quality, fmt::format("icon_crop_qualit_{}", quality));
    tText_name->setText(FarmDataSet::GetAtlasSeedNameByQualityLine(_qualityLineKey));
    if (Text_growthTime)
        Text_growthTime->setText(Locale::getValue(
            "FARM.SEED_GROWTH_TOTAL_TIME", foundation::TimeControl::getSecondsToStr(GrowthSeconds(_typeKey, quality))));
    if (Text_obtain) Text_obtain->setText(ObtainText(seedId));
    auto [kind, value] = BonusTexts(_typeKey, quality);
    tText_type->setText(kind);
    tText_valua->setText(value);
    // Set silently so that filling the view doesn't fire the slider's change handlers.
    tSlider_Exp->setValueSilently(static_cast<float>(FarmDataSet::GetAtlasProgressStageByQualityLine(_qualityLineKey)));
    expValue->setText(ProgressText(_qualityLineKey));
    // The view may hold fewer than three stage entries, and any beyond the third are not written.
    // Entries count from 0 but stages from 1, hence `k + 1` below.
    int stages = std::min(static_cast<int>(tcrop_stage.size()), 3);
    for (int k = 0; k < stages; ++k) {
        auto& stage = tcrop_stage[k];
        showSprite(*stage.ticon_crop, FarmScreenUtil::SeedSpriteName(k + 1, _typeKey));
        stage.tlock->setActive(!FarmDataSet::IsAtlasStageUnlocked(_qualityLineKey, k + 1));
    }
}

}  // namespace features

#include "features/contents/farm/screens/PageRelationshipFarmSeed.h"

#include <fmt/format.h>
#include <algorithm>
#include <cctype>

#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/logic/FarmLogic.h"
#include "features/contents/farm/screens/FarmScreenUtil.h"
#include "features/contents/farm/screens/PopupFarmCrop.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::ZUtil;
using FilterType = ColorfulFilterOption::FilterType;

// ---- a seed card

void FarmCropItem::onCreate() {
    if (_created) return;
    _created = true;
    thisBtn->onClick.add(*this, [this] { OnClickItem(); });
    tSlider_Exp->setRange(0, 3);
    // The bar only shows the progress: no knob to drag.
    if (auto* knob = tSlider_Exp->gameObject().find("Knob")) knob->setActive(false);
}

std::string FarmCropItem::BonusText(const FarmSeedModel& seed) {
    int type = seed.id / 10000, quality = (seed.id / 100) % 100;
    auto ripe = FarmDataSet::GetSeedModelByTypeQualityStage(type, quality, 3);
    if (ripe && ripe->state == 3 && !ripe->bonus_type.empty() && ripe->bonus_type != "0")
        return Locale::getValue("FARM.SEED_BONUS_VALUE_" + FarmScreenUtil::Upper(ripe->bonus_type),
                                ZUtil::commaNotationPercent(ripe->bonus_value * 100.0f, 2));
    return Locale::get("FARM.SEED_BONUS_TYPE_NONE");
}

void FarmCropItem::Build(const Ref<FarmSeedModel>& seedModel, int displayIconStage) {
    onCreate();
    _seedModel = seedModel;
    _displayIconStage = displayIconStage;
    if (!seedModel) return;
    int type = seedModel->id / 10000, line = seedModel->id / 100;
    ticon_crop->setSprite(FarmScreenUtil::SystemSprite(FarmScreenUtil::SeedSpriteName(displayIconStage, type)));
    tbg_quality->setSprite(FarmScreenUtil::SystemSprite(fmt::format("icon_crop_qualit_{}", seedModel->quality)));
    tlock->setActive(!FarmDataSet::IsAtlasQualityLineUnlocked(line));
    tText_reward->setText("<sprite name=icon_resultitem_0_s> " +
                          ZUtil::commaNotation(FarmDataSet::GetAtlasRewardCashByQualityLine(line)));
    bool claimable = FarmDataSet::IsAtlasRewardAvailableByQualityLine(line);
    treward->setActive(claimable);
    tObj_Reddot->setActive(claimable);
    tSlider_Exp->setValueSilently(static_cast<float>(FarmDataSet::GetAtlasProgressStageByQualityLine(line)));
    int unlocked = FarmDataSet::GetAtlasUnlockedStageCountByQualityLine(line);
    expValue->setText(PopupFarmCrop::ProgressText(line));
    collect->setActive(unlocked >= 3);
    // The name goes with the bonus: a card without the bonus line keeps the name its layout gives.
    if (Text_value) {
        Text_name->setText(seedModel->name);
        Text_value->setText(BonusText(*seedModel));
    }
}

void FarmCropItem::OnClickItem() {
    if (!_seedModel) return;
    int line = _seedModel->id / 100;
    auto hint = FarmDataSet::GetAtlasStageHintByQualityLine(line);
    if (!FarmDataSet::IsAtlasRewardAvailableByQualityLine(line) || !hint) {
        UIManager::show(UI::Type::PopupFarmCrop, PopupFarmCrop::MakeParam(_seedModel->id));
        return;
    }
    int cash = FarmDataSet::GetAtlasRewardCashByQualityLine(line);
    auto life = lifetimeToken();
    FarmLogic::AtlasUnlock(hint->seed_id, hint->state, [this, life, cash] {
        if (!life.expired()) Build(_seedModel, _displayIconStage);
        if (cash <= 0) return;
        auto line = foundation::ResultItemUtil::MakeResultItem(foundation::ResultItem::Target::Cash, 0, cash);
        UIManager::show(UI::Type::RewardList, PopupRewardList::MakeParam(line, std::nullopt, nullptr, false, false));
    });
}

// ---- a quality's row

UIParam FarmQualityCrops::MakeParam(int quality, const std::vector<Ref<FarmSeedModel>>& seedModelList) {
    UIParam p;
    p.set("quality", quality);
    p.set("seed_model_list", std::vector<Ref<FarmSeedModel>>(seedModelList));
    return p;
}

std::string FarmQualityCrops::QualityTitle(int quality) {
    auto key = "CROP_QUALITY_" + std::to_string(quality);
    return Locale::getValue(Locale::has(key) ? key : std::string("FARM.SEED_QUALITY_TITLE"), std::to_string(quality));
}

void FarmQualityCrops::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _quality = param.getOr<int>("quality", 0);
    _seedModelList = param.getOr<std::vector<Ref<FarmSeedModel>>>("seed_model_list", {});
    Build();
}

void FarmQualityCrops::Build() {
    ttext_qualityTitle->setText(QualityTitle(_quality));
    int shown = std::min(static_cast<int>(tFarmCropItem.size()), static_cast<int>(_seedModelList.size()));
    for (int k = 0; k < static_cast<int>(tFarmCropItem.size()); ++k) {
        auto& card = tFarmCropItem[k];
        card.gameObject().setActive(k < shown);
        if (k < shown) card.Build(_seedModelList[static_cast<size_t>(k)], 3);
    }
}

int FarmQualityCrops::shownCards() const {
    int n = 0;
    for (auto* card : tFarmCropItem.all())
        if (card->gameObject().activeSelf()) ++n;
    return n;
}

// ---- the atlas page

std::vector<Ref<FarmSeedModel>> PageRelationshipFarmSeed::FilterSeedListForAtlas(
    const std::vector<Ref<FarmSeedModel>>& crops, FilterType filter) {
    if (crops.empty() || filter == FilterType::All) return crops;
    std::vector<Ref<FarmSeedModel>> out;
    for (auto& crop : crops) {
        if (!crop) continue;
        int line = crop->id / 100;
        bool keep = filter == FilterType::CanReceive ? FarmDataSet::IsAtlasRewardAvailableByQualityLine(line)
                                                     : FarmDataSet::GetAtlasUnlockedStageCountByQualityLine(line) <= 2;
        if (keep) out.push_back(crop);
    }
    return out;
}

bool PageRelationshipFarmSeed::QualitySeedListHasAtlasRewardRed(int quality) {
    auto& byQuality = FarmDataSet::FruitByQualityDic();
    auto it = byQuality.find(quality);
    if (it == byQuality.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [](const Ref<FarmSeedModel>& crop) {
        return crop && FarmDataSet::IsAtlasRewardAvailableByQualityLine(crop->id / 100);
    });
}

std::vector<std::pair<int, std::vector<Ref<FarmSeedModel>>>> PageRelationshipFarmSeed::RowsFor(int tab,
                                                                                               FilterType filter) {
    std::vector<std::pair<int, std::vector<Ref<FarmSeedModel>>>> rows;
    for (auto& [quality, crops] : FarmDataSet::FruitByQualityDic()) {
        if (tab != 0 && quality != tab) continue;
        auto kept = FilterSeedListForAtlas(crops, filter);
        if (!kept.empty()) rows.emplace_back(quality, std::move(kept));
    }
    return rows;
}

std::pair<int, int> PageRelationshipFarmSeed::TotalProgress() {
    int total = 0, done = 0;
    for (auto& [quality, crops] : FarmDataSet::FruitByQualityDic())
        for (auto& crop : crops) {
            if (!crop) continue;
            ++total;
            if (FarmDataSet::GetAtlasProgressStageByQualityLine(crop->id / 100) == 3) ++done;
        }
    int most = std::max(total, 1);
    return {std::clamp(done, 0, most), most};
}

void PageRelationshipFarmSeed::onCreate() {
    UIBase::onCreate();
    FarmSeed_FilterOption->onCreate();
    FarmSeed_FilterOption->gameObject().setActive(false);
    FarmSeed_FilterOption->SetConfirmHandler([this](FilterType f) { OnFarmSeedFilterConfirmed(f); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    Btn_Sort->onClick.add(*this, [this] { OnClickSort(); });
    for (int i = 0; i < static_cast<int>(tBtn_qualitys.size()); ++i)
        tBtn_qualitys[i].onClick.add(*this, [this, i] { OnClickQuality(i); });
    // The rows come from a pool of the row template that keeps three ready from the start.
    SetUpLoopScroll(*_scroll, *tFarmQualityCrops, 3);
}

void PageRelationshipFarmSeed::fillSlot(engine::GameObject& slot, int index) {
    auto* row = slot.getComponent<FarmQualityCrops>();
    if (!row || index < 0 || index >= static_cast<int>(_rows.size())) return;
    row->OnActivate(_rows[static_cast<size_t>(index)]);
}

void PageRelationshipFarmSeed::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    MM::sub(MM::Key::FarmSeedAtlasReddotRefresh, this, &PageRelationshipFarmSeed::OnFarmSeedAtlasDataRefresh);
    _selectedTab = 0;
    _filter = FilterType::All;
    RefreshTabMarkers();
    RefreshQualityTabReddots();
    RefreshTotalProgress();
    RefreshTotalDegree();
    BuildScroll();
}

void PageRelationshipFarmSeed::onDeactivate() {
    MM::unsub(MM::Key::FarmSeedAtlasReddotRefresh, this, &PageRelationshipFarmSeed::OnFarmSeedAtlasDataRefresh);
    UIBase::onDeactivate();
}

void PageRelationshipFarmSeed::onBack() {
    // The farm under the page takes the player's touches again.
    MM::pub(MM::Key::FarmStageInputEnable);
    UIBase::onBack();
}

void PageRelationshipFarmSeed::OnFarmSeedAtlasDataRefresh() {
    RefreshQualityTabReddots();
    RefreshTotalProgress();
    RefreshTotalDegree();
    BuildScroll();
}

void PageRelationshipFarmSeed::OnClickQuality(int index) {
    _selectedTab = index;
    RefreshTabMarkers();
    BuildScroll();
}

void PageRelationshipFarmSeed::OnClickSort() { FarmSeed_FilterOption->PrepareAndShow(_filter); }

void PageRelationshipFarmSeed::OnFarmSeedFilterConfirmed(FilterType filter) {
    _filter = filter;
    BuildScroll();
}

void PageRelationshipFarmSeed::RefreshTabMarkers() {
    for (int j = 0; j < static_cast<int>(tBtn_selects.size()); ++j) tBtn_selects[j].setActive(j == _selectedTab);
}

void PageRelationshipFarmSeed::RefreshQualityTabReddots() {
    int tabs = static_cast<int>(std::min(tBtn_selects.size(), Obj_Reddots.size()));
    bool any = false;
    for (auto& [quality, crops] : FarmDataSet::FruitByQualityDic())
        if (QualitySeedListHasAtlasRewardRed(quality)) any = true;
    for (int k = 0; k < tabs; ++k) Obj_Reddots[k].setActive(k == 0 ? any : QualitySeedListHasAtlasRewardRed(k));
}

void PageRelationshipFarmSeed::RefreshTotalProgress() {
    auto [done, most] = TotalProgress();
    if (Line_Slider) Line_Slider->setProgress(static_cast<float>(done), static_cast<float>(most));
    if (ratio) ratio->setText(fmt::format("{}/{}", done, most));
}

void PageRelationshipFarmSeed::RefreshTotalDegree() {
    if (!Text_Degree) return;
    Text_Degree->setText(Locale::getValue("FARM.ATLAS_TOTAL_ATK_BONUS",
                                          ZUtil::commaNotationPercent(FarmDataSet::GetAtlasAtkBonus() * 100.0f, 2)));
}

void PageRelationshipFarmSeed::BuildScroll() {
    _rows.clear();
    for (auto& [quality, crops] : RowsFor(_selectedTab, _filter))
        _rows.push_back(FarmQualityCrops::MakeParam(quality, crops));
    _scroll->build(static_cast<int>(_rows.size()));
}

// ---- the farm ranking's frame

void PageFarmRanking::onCreate() {
    UIBase::onCreate();
    tBtn_Close->onClick.add(*this, [this] { onBack(); });
}

}  // namespace features

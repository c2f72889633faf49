/*
 * Runs the seed bag in two modes over one list of seeds: planting hands the chosen seed to the
 * callback the opener gave, and compounding sends a rule and a batch count to FarmLogic.
 * onActivate clears the old choices, sets the mode and then builds the list. Each build reads the
 * seeds again and ends in AfterSeedScrollBuilt, which keeps a choice the seeds still allow and
 * replaces or drops one they do not. Taps on the cells come back through HandleClickSeed, where
 * the mode decides what they choose. Late callbacks check a lifetime token before they touch the
 * popup.
 */
#include "features/contents/farm/screens/PopupFarmReinforce.h"

#include <algorithm>
#include <cctype>

#include "engine/scene/GameObject.h"
#include "features/battle/data/BattleParse.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/logic/FarmLogic.h"
#include "features/contents/farm/screens/FarmScreenUtil.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ZUtil;
using Mode = PopupFarmReinforce::ReinforceMode;
using Target = foundation::ResultItem::Target;

namespace {

constexpr const char* kStartMode = "start_mode";
constexpr const char* kOnPlantSeed = "on_plant_seed";
constexpr const char* kLackResource = "FARM.REINFORCE_SYNTHESIZE_LACK_RESOURCE";

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// casts to unsigned char keep std::tolower defined for bytes above 127.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A seed without a table row is named by its id, so the confirmation text still has something to
// show.
std::string seedName(int seedId) {
    auto row = FarmDataSet::GetSeedModel(seedId);
    return row ? row->name : std::to_string(seedId);
}

std::string grouped(int64_t value) { return ZUtil::commaNotation(std::max<int64_t>(0, value)); }

}  // namespace

// ---- a seed of the bag ----

void SlotResultRewardSeepBtn::OnActivate(const UIParam& param) {
    SlotResultRewardBtn::OnActivate(param);
    if (!Collected) return;
    bool complete = target() == Target::FarmSeed && itemId() > 0 &&
                    FarmDataSet::GetAtlasUnlockedStageCountByQualityLine(itemId() / 100) > 2;
    Collected->setActive(complete);
}

void SlotResultRewardSeepBtn::OnClickThisBtn() {
    // The handler's answer decides: true ends the tap here, while false, no handler or another
    // kind of reward leaves it to the base cell.
    if (target() == Target::FarmSeed && OnClickSeed && OnClickSeed(itemId())) return;
    SlotResultRewardBtn::OnClickThisBtn();
}

// ---- the bag ----

ParamRef PopupFarmReinforce::MakePlantParam(PlantSeed onPlantSeed) {
    auto p = makeParam();
    p->set(kStartMode, std::string("plant"));
    p->set(kOnPlantSeed, std::move(onPlantSeed));
    return p;
}

ParamRef PopupFarmReinforce::MakeCompoundParam(PlantSeed onPlantSeed) {
    auto p = makeParam();
    p->set(kStartMode, std::string("compound"));
    p->set(kOnPlantSeed, std::move(onPlantSeed));
    return p;
}

std::vector<Ref<PlayerFarmSeed>> PopupFarmReinforce::MakeScrollParamList() {
    std::vector<Ref<PlayerFarmSeed>> out;
    for (auto& seed : FarmDataSet::SeedList())
        if (seed && seed->seed_id > 0 && seed->count > 0) out.push_back(seed);
    stableSort(out, [](const Ref<PlayerFarmSeed>& a, const Ref<PlayerFarmSeed>& b) { return a->seed_id < b->seed_id; });
    return out;
}

// With need 3, cost 10, 14 seeds and 35 tokens, the seeds allow 14 / 3 = 4 batches and the tokens
// 35 / 10 = 3, so the answer is 3.
int PopupFarmReinforce::PendingSynthesizeCount(const FarmSeedSynthesizeModel& rule, int ownedSeeds,
                                               bool asManyAsPossible) {
    // One batch is the answer here whatever is held; SelectSynthesizeSeed has compared the seeds
    // with the rule when it was chosen.
    if (!asManyAsPossible) return 1;
    // A rule that names no seed amount counts as needing one, which also avoids a division by
    // zero.
    int count = ownedSeeds / std::max(1, rule.need_seed_amount);
    // A rule without a token cost is limited by the seeds alone. With a cost and no farm data,
    // nothing is affordable and the count becomes 0.
    if (rule.farmtoken_cost >= 1) {
        auto farm = FarmDataSet::PlayerFarm();
        int affordable = farm ? std::max(0, farm->token_count) / rule.farmtoken_cost : 0;
        count = std::min(count, affordable);
    }
    return std::max(0, count);
}

// Looks in the list as last built, not in the data set, so a changed count shows here after the
// next BuildSeedScroll. A seed not listed counts as 0.
int PopupFarmReinforce::OwnedCount(int seedId) const {
    for (auto& seed : _seeds)
        if (seed->seed_id == seedId) return seed->count;
    return 0;
}

int PopupFarmReinforce::GetPendingSynthesizeCount() const {
    return _selectedRule
               ? PendingSynthesizeCount(*_selectedRule, OwnedCount(_selectedRule->from_seed_id), pageToggle->isOn())
               : 0;
}

void PopupFarmReinforce::onCreate() {
    UIBase::onCreate();
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
    if (_dimBtn) _dimBtn->onClick.add(*this, [this] { onBack(); });
    if (_cancelBtn) _cancelBtn->onClick.add(*this, [this] { onBack(); });
    _okBtn->onClick.add(*this, [this] { OnClickSynthesize(); });
    Btn_Reset->onClick.add(*this, [this] { SetMode(_mode == Mode::Plant ? Mode::Compound : Mode::Plant); });
    if (_ruleText)
        _ruleText->setText(Locale::get(FarmScreenUtil::InventoryRuleKey, FarmScreenUtil::InventoryRuleDefault));
    _seedInfo->onCreate();
    if (!_fromSlot->isInit) _fromSlot->OnCreate();
    if (!_toSlot->isInit) _toSlot->OnCreate();
    _tempSlot->gameObject().setActive(false);
    _slotPool.Init(*_seedList, *_tempSlot, 10);
    _seedList->onFill = [this](engine::GameObject& row, int i) {
        auto* cell = row.getComponent<SlotResultRewardSeepBtn>();
        if (!cell || i < 0 || i >= static_cast<int>(_seeds.size())) return;
        if (!cell->isInit) cell->OnCreate();
        // Set on every fill, before the cell is activated. HandleClickSeed answers true in both
        // modes, so the base cell's own tap does not run for seeds in the bag.
        cell->OnClickSeed = [this](int seedId) { return HandleClickSeed(seedId); };
        // The choice shows in the seed information and the compound panel, not on the cells.
        auto& seed = _seeds[static_cast<size_t>(i)];
        cell->OnActivate(*SlotResultRewardBtn::makeParam(Target::FarmSeed, seed->seed_id, BBNumber(seed->count)));
    };
}

void PopupFarmReinforce::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The popup can be opened again with other parameters, so the rule, seed and callback of the
    // last opening are cleared before the new ones are read.
    _selectedRule = nullptr;
    _selectedPlantSeedId = 0;
    _onPlantSeed = nullptr;
    std::string start = param ? param->getOr<std::string>(kStartMode, "") : "";
    if (param) _onPlantSeed = param->getOr<PlantSeed>(kOnPlantSeed, nullptr);
    _seeds = MakeScrollParamList();
    // Anything but "compound", in whatever case, opens planting, and so does a missing parameter.
    _mode = equalsIgnoreCase(start, "compound") ? Mode::Compound : Mode::Plant;
    // No seed is picked yet: BuildSeedScroll below ends in AfterSeedScrollBuilt, which picks the
    // first one.
    SetMode(_mode, false);
    BuildSeedScroll();
    // The seeds are listed anew whenever the farm has been asked again, as after an action whose reply was lost.
    foundation::MM::sub(foundation::MMKey::FarmShopBuy, this, &PopupFarmReinforce::BuildSeedScroll);
}

void PopupFarmReinforce::onDeactivate() {
    foundation::MM::unsub(foundation::MMKey::FarmShopBuy, this, &PopupFarmReinforce::BuildSeedScroll);
    // The farm under the bag takes the player's touches again.
    foundation::MM::pub(foundation::MMKey::FarmStageInputEnable);
    UIBase::onDeactivate();
}

void PopupFarmReinforce::BuildSeedScroll() {
    _seeds = MakeScrollParamList();
    _seedList->build(static_cast<int>(_seeds.size()));
    AfterSeedScrollBuilt();
}

// Brings the choice in line with the new list. In planting, a seed still held stays chosen; once
// its last one is gone, the first seed listed takes its place.
void PopupFarmReinforce::AfterSeedScrollBuilt() {
    if (_mode == Mode::Plant) {
        if (_seeds.empty()) return;
        if (_selectedPlantSeedId < 1 || OwnedCount(_selectedPlantSeedId) < 1) SelectPlantSeed(_seeds.front()->seed_id);
        return;
    }
    // If a rule needs 3 seeds and a synthesis left 2, the rule is dropped and the panel goes back
    // to its empty look.
    if (_selectedRule && OwnedCount(_selectedRule->from_seed_id) < _selectedRule->need_seed_amount)
        _selectedRule = nullptr;
    RefreshCompoundDisplay();
}

void PopupFarmReinforce::SetMode(ReinforceMode mode, bool selectFirstSeed) {
    _mode = mode;
    bool compound = mode == Mode::Compound;
    // The button names the mode it leads to, not the one in view.
    Text_Reset->setText(Locale::get(compound ? "FARM.REINFORCE_MODE_PLANT" : "FARM.REINFORCE_MODE_COMPOUND"));
    // In compound mode this text lasts until RefreshCompoundDisplay below, which writes the token
    // cost into the same label.
    Text_Conversion->setText(Locale::get(compound ? "FARM.REINFORCE_MODE_COMPOUND" : "FARM.REINFORCE_MODE_PLANT"));
    _compoundPanel->setActive(compound);
    _seedInfo->gameObject().setActive(!compound);
    if (compound) {
        RefreshCompoundDisplay();
    } else if (selectFirstSeed && !_seeds.empty()) {
        SelectPlantSeed(_seeds.front()->seed_id);
    }
}

void PopupFarmReinforce::SelectPlantSeed(int seedId) {
    _selectedPlantSeedId = seedId;
    _seedInfo->BuildSeedInfo(seedId);
}

bool PopupFarmReinforce::HandleClickSeed(int seedId) {
    if (_mode == Mode::Plant)
        SelectPlantSeed(seedId);
    else
        SelectSynthesizeSeed(seedId);
    return true;
}

void PopupFarmReinforce::SelectSynthesizeSeed(int seedId) {
    auto rule = FarmDataSet::GetSeedSynthesizeModelByFromSeedId(seedId);
    if (rule && rule->is_active == 1) {
        // Too few seeds leaves the method before anything is changed, so a rule chosen earlier
        // stays chosen and shown.
        if (OwnedCount(seedId) < rule->need_seed_amount) return UIManager::playToast(Locale::get(kLackResource));
        _selectedRule = rule;
    } else {
        // A seed without an active rule clears the choice, and the refresh below empties the
        // panel.
        _selectedRule = nullptr;
    }
    RefreshCompoundDisplay();
}

// The panel's cost and rate are plain numbers; only the batch confirmation groups digits.
std::string PopupFarmReinforce::ConversionText(const FarmSeedSynthesizeModel* rule) {
    return "<sprite name=icon_resultitem_2801_s> " + std::to_string(rule ? std::max(0, rule->farmtoken_cost) : 0);
}

std::string PopupFarmReinforce::RateText(const FarmSeedSynthesizeModel* rule) {
    if (!rule) return "?:?";
    return std::to_string(rule->need_seed_amount) + ":" + std::to_string(rule->reward_seed_count);
}

void PopupFarmReinforce::RefreshCompoundDisplay() {
    auto& r = _selectedRule;
    Text_Conversion->setText(ConversionText(r.tryGet()));
    Text_ConversionRate->setText(RateText(r.tryGet()));
    _fromEmpty->setActive(!r);
    _toEmpty->setActive(!r);
    _fromSlot->gameObject().setActive(static_cast<bool>(r));
    _toSlot->gameObject().setActive(static_cast<bool>(r));
    // Without a rule the empty looks are already on, and the two cells below have nothing to read.
    // With one, they show the amounts of a single batch, whatever the toggle says.
    if (!r) return;
    _fromSlot->BuildInfo(Target::FarmSeed, r->from_seed_id, BBNumber(r->need_seed_amount));
    _toSlot->BuildInfo(Target::FarmSeed, r->to_seed_id, BBNumber(r->reward_seed_count));
}

void PopupFarmReinforce::OnClickSynthesize() {
    auto life = lifetimeToken();
    if (_mode == Mode::Plant) {
        if (_selectedPlantSeedId < 1 || !_onPlantSeed) return;
        // The completion can run after the popup is gone, so the token is checked before the list
        // is rebuilt.
        _onPlantSeed(_selectedPlantSeedId, [this, life] {
            if (!life.expired()) BuildSeedScroll();
        });
        return;
    }
    if (!_selectedRule) return;
    int count = GetPendingSynthesizeCount();
    if (count < 1) return UIManager::playToast(Locale::get(kLackResource));
    // One batch is sent at once; as many as possible is confirmed first with the totals.
    if (!pageToggle->isOn()) return SendSynthesize(count);
    auto& r = *_selectedRule;
    // Each product is widened before it is multiplied: 50,000 batches at 50,000 tokens make
    // 2,500,000,000, more than a 32-bit int holds.
    auto text = Locale::getValue("FARM.REINFORCE_SYNTHESIZE_BATCH_CONFIRM",
                                 {grouped(static_cast<int64_t>(count) * r.farmtoken_cost),
                                  grouped(static_cast<int64_t>(count) * r.need_seed_amount), seedName(r.from_seed_id),
                                  grouped(static_cast<int64_t>(count) * r.reward_seed_count), seedName(r.to_seed_id)});
    // The count is captured, so the number sent is the one the player confirmed, even if the seeds
    // or tokens changed while the question was open.
    UIManager::showYesnoPopup(text, [this, life, count] {
        if (!life.expired()) SendSynthesize(count);
    });
}

void PopupFarmReinforce::SendSynthesize(int count) {
    // The rule is read anew because a rebuild during the confirmation may have dropped it; then
    // nothing is sent.
    if (!_selectedRule) return;
    auto life = lifetimeToken();
    // After a failure the bag lists the seeds asked again as the farm is.
    FarmLogic::SeedSynthesize(_selectedRule->from_seed_id, count, [this, life] {
        FarmLogic::SeedList([this, life] {
            if (!life.expired()) BuildSeedScroll();
        });
    });
}

}  // namespace features

/*
 * Fills the odds popups of reward boxes and banners: heroes in three grade sections, resources in
 * a recycling list, familiars in the one section of the box's grade. A popup opens with a param
 * from its own MakeParam, reads the id back in onActivate, looks up the rows and writes them out.
 * Chances travel as fractions of 1 and become percent only at the label. Hero and familiar rows
 * are borrowed from one pool per section and noted in a list, and they must return to that same
 * pool before the next fill: hero popups do so at the next opening, the familiar popup when it
 * closes.
 */
#include "features/rewards/screens/boxes/PopupHeroRate.h"

#include <algorithm>

#include "features/battle/data/BattleParse.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/rewards/data/GachaDataSet.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ResultItemTarget;
using foundation::ResultItemUtil;

std::string RatePercent(float fraction) { return foundation::ZUtil::commaNotation(fraction * 100.0f, 2) + "%"; }

std::string GradeRatePercent(float fraction) { return bbtext::fixed(fraction * 100.0f, 2, 7) + "%"; }

namespace {
// The keys must stay the same as those the box popups read in onActivate; a renamed key would
// raise no error there, it would just fall back to None and 0.
ParamRef boxParam(ResultItemTarget target, int id) {
    auto p = makeParam();
    p->set("rewardType", target);
    p->set("rewardId", id);
    return p;
}
}  // namespace

// Rows come from a pool and carry their last hero, so each field and both texts are written at
// every use. Without a hero the name is empty and getCurHeroGrade gives 0.
void SlotGachaGradeList::OnActivate(const Ref<HeroModel>& hero, float prob, bool isPickUp) {
    curHero = hero;
    curProb = prob;
    _isPickUp = isPickUp;
    _nameText->setText(hero ? HeroDataSet::GetName(hero->id) : "");
    std::string rate = RatePercent(prob);
    // Pick-up heroes stand out in blue: the banner's lighter blue, as the pure blue of the named colour cannot be
    // read on the game's dark cards.
    _probText->setText(isPickUp ? "<color=#3f9bf0>" + rate + "</color>" : rate);
}

void PopupHeroRate::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    if (_dimBtn) _dimBtn->onClick.add(*this, [this] { onBack(); });
    // The order matters: index i holds the section of grade i + 1, and setSlot, returnSlot and
    // gradeList count the same way.
    engine::GameObject* parents[] = {&*_grade1SlotTr, &*_grade2SlotTr, &*_grade3SlotTr};
    for (int i = 0; i < 3; ++i)
        _pools[i] = std::make_unique<SlotPool<SlotGachaGradeList>>(*parents[i], _tempGradeSlot->gameObject(), 0);
}

// Rows of the opening before stay borrowed until here. Subclasses call this first and fill
// afterwards; the other way round, their new rows would be taken away again.
void PopupHeroRate::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    returnSlot();
}

// The lists hold plain pointers, so the rows are handed back before the list is cleared; once
// cleared, nothing here would know which rows to return.
void PopupHeroRate::returnSlot() {
    for (int i = 0; i < 3; ++i) {
        for (auto* slot : _lists[i]) _pools[i]->returnObj(*slot);
        _lists[i].clear();
    }
}

void PopupHeroRate::setSlot(const Ref<HeroModel>& hero, float prob, bool isPickUp) {
    // The grade becomes an array index, so it is checked first: grade 3 uses index 2, while grade
    // 4 would reach past the three pools. Heroes outside 1 to 3 are left out.
    if (!hero || hero->base_grade < 1 || hero->base_grade > 3) return;
    int i = hero->base_grade - 1;
    auto* slot = _pools[i]->getObj();
    // A null row must not get into the list, since returnSlot dereferences each entry.
    if (!slot) return;
    slot->OnActivate(hero, prob, isPickUp);
    _lists[i].push_back(slot);
}

ParamRef PopupGachaRate::MakeParam(int gachaId) {
    auto p = makeParam();
    p->set("gacha_id", gachaId);
    return p;
}

// The base call empties the sections before buildInfo fills them, and curGachaId is set in between
// because both buildInfo and isPiuckUpHero look the banner up by it. Without a param or an id,
// banner 1 is shown.
void PopupGachaRate::onActivate(const ParamRef& param) {
    PopupHeroRate::onActivate(param);
    curGachaId = param ? param->getOr<int>("gacha_id", 1) : 1;
    buildInfo();
}

void PopupGachaRate::buildInfo() {
    auto banner = GachaDataSet::getGachaModel(curGachaId);
    if (!banner) return;
    _titleText->setText(banner->getRatePopupTitleStr());
    _infoText->setText(banner->getRatePopupInfoStr());
    // Unlike the hero box, a banner shows a section even when its chance is 0.
    for (auto* s : {&*_grade1Section, &*_grade2Section, &*_grade3Section}) s->setActive(true);
    _grade1ProbText->setText(GradeRatePercent(banner->grade1Prob()));
    _grade2ProbText->setText(GradeRatePercent(banner->grade2Prob()));
    _grade3ProbText->setText(GradeRatePercent(banner->grade3Prob()));
    std::vector<std::pair<int, float>> odds;
    for (auto& [heroId, p] : banner->getHeroProbData()) odds.emplace_back(heroId, p);
    // One sort over all grades leaves each section in falling order, as setSlot appends. Being
    // stable, it keeps the banner's own order among equals: chances 0.01, 0.03, 0.01 come out as
    // second, first, third.
    stableSort(odds, [](auto& a, auto& b) { return a.second > b.second; });
    for (auto& [heroId, p] : odds) {
        auto hero = HeroDataSet::getHeroModel(heroId);
        // Written as a negation so that a chance that is not a number is dropped along with zero
        // and negative ones.
        if (!hero || !(p > 0)) continue;
        // Banner 1 marks no pick-up hero; the id test comes first, so its pool is not even
        // searched.
        setSlot(hero, p, banner->id != 1 && isPiuckUpHero(heroId));
    }
}

// Looks the banner up again by curGachaId. An unknown banner or one without a pool list gives
// false, so heroes keep the plain colour.
bool PopupGachaRate::isPiuckUpHero(int heroId) const {
    auto banner = GachaDataSet::getGachaModel(curGachaId);
    const std::vector<int>* pool = banner ? GachaDataSet::getHeroPoolList(banner->pick_pool_id) : nullptr;
    return pool && std::find(pool->begin(), pool->end(), heroId) != pool->end();
}

ParamRef PopupResultItemRateHero::MakeParam(ResultItemTarget target, int id) { return boxParam(target, id); }

void PopupResultItemRateHero::onActivate(const ParamRef& param) {
    PopupHeroRate::onActivate(param);
    _rewardType = param ? param->getOr<ResultItemTarget>("rewardType", ResultItemTarget::None) : ResultItemTarget::None;
    _rewardId = param ? param->getOr<int>("rewardId", 0) : 0;
    if (_rewardType != ResultItemTarget::RandomHeroCondition) return;
    _conditionModel = RandomItemDataSet::GetHeroConditionModel(_rewardId);
    BuildInfo();
}

void PopupResultItemRateHero::BuildInfo() {
    _titleText->setText(ResultItemUtil::GetName(_rewardType, _rewardId));
    _infoText->setText(ResultItemUtil::GetDesc(_rewardType, _rewardId));
    engine::GameObject* sections[] = {&*_grade1Section, &*_grade2Section, &*_grade3Section};
    engine::Label* texts[] = {&*_grade1ProbText, &*_grade2ProbText, &*_grade3ProbText};
    // A box missing from the table shows its title and no section.
    for (int g = 1; g <= 3; ++g) {
        // Without a row the rate counts as 0 for each grade, which hides the three sections
        // through the same path as a real zero.
        float r = _conditionModel ? _conditionModel->GetGradeRate(g) : 0.0f;
        sections[g - 1]->setActive(r != 0);
        if (r != 0) texts[g - 1]->setText(RatePercent(r));
    }
    // This must stay after the section loop; returning earlier would leave the sections of the
    // previous box visible.
    if (!_conditionModel) return;
    // Heroes keep the order of the rate table, with no sort as for banners, and none is marked as
    // pick-up.
    for (auto& [heroId, p] : _conditionModel->GetRateDic()) {
        auto hero = HeroDataSet::getHeroModel(heroId);
        if (hero && p > 0) setSlot(hero, p, false);
    }
}

ParamRef SlotResultItemRate::MakeParam(const std::string& name, float rate) {
    auto p = makeParam();
    p->set("name", name);
    p->set("rate", rate);
    return p;
}

void SlotResultItemRate::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _nameText->setText(param.getOr<std::string>("name", ""));
    _rateText->setText(RatePercent(param.getOr<float>("rate", 0)));
}

ParamRef PopupResultItemRateEnum::MakeParam(ResultItemTarget target, int id) { return boxParam(target, id); }

void PopupResultItemRateEnum::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    if (_dimBtn) _dimBtn->onClick.add(*this, [this] { onBack(); });
    _slotPool.Init(*_scroll, *_tempSlot, 5);
    // The list asks for rows by index while it scrolls, so `_rows` has to stay in place as long as
    // the list shows it. `at` throws on an index outside it.
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        if (auto* slot = row.getComponent<SlotResultItemRate>()) slot->OnActivate(*_rows.at(static_cast<size_t>(i)));
    };
}

void PopupResultItemRateEnum::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _rewardType = param ? param->getOr<ResultItemTarget>("rewardType", ResultItemTarget::None) : ResultItemTarget::None;
    _rewardId = param ? param->getOr<int>("rewardId", 0) : 0;
    if (_rewardType != ResultItemTarget::RandomResource) return;
    BuildTitle();
    BuildScroll();
}

void PopupResultItemRateEnum::BuildTitle() {
    _titleText->setText(ResultItemUtil::GetName(_rewardType, _rewardId));
    _descText->setText(ResultItemUtil::GetDesc(_rewardType, _rewardId));
}

// Two passes, since a share needs the sum of the weights first. Weights 1 and 3 add up to 4 and
// give 0.25 and 0.75, shown as 25% and 75%. A sum of 0 gives shares of 0 instead of a division by
// zero.
void PopupResultItemRateEnum::BuildScroll() {
    auto rows = RandomItemDataSet::GetResourceModel(_rewardId);
    float total = 0;
    for (auto& r : rows) total += static_cast<float>(r->weight);
    _rows.clear();
    for (auto& r : rows)
        _rows.push_back(SlotResultItemRate::MakeParam(
            ResultItemUtil::getNameAmount(r->rewardType, r->reward_id, BBNumber(r->reward_amount)),
            total > 0 ? static_cast<float>(r->weight) / total : 0.0f));
    // Comes last: building may fill rows at once, and the fill reads `_rows`.
    _scroll->build(static_cast<int>(_rows.size()));
}

void SlotFamiliarRateList::OnActivate(int familiarId, float prob) {
    _id = familiarId;
    _prob = prob;
    _nameText->setText(FamiliarDataSet::getFamiliarName(familiarId));
    _probText->setText(RatePercent(prob));
}

ParamRef PopupResultItemRateFamiliar::MakeParam(ResultItemTarget target, int id) { return boxParam(target, id); }

void PopupResultItemRateFamiliar::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    if (_dimBtn) _dimBtn->onClick.add(*this, [this] { onBack(); });
    // One pool a section for the popup's life, none made ahead: a new pool at each opening would leave the rows of
    // the openings before it under the section, hidden, never taken again nor freed.
    for (auto* section : _slotTransform.all()) {
        // A section without the label still adds a null, so that `_probText`, `_familiarPool` and
        // `_slotTransform` share one index.
        auto* header = section->findDeep("ProbText");
        _probText.push_back(header ? header->getComponent<engine::Label>() : nullptr);
        _familiarPool.push_back(
            std::make_unique<SlotPool<SlotFamiliarRateList>>(*section, _tempFamiliarSlot->gameObject(), 0));
    }
}

int PopupResultItemRateFamiliar::TierOf(const RandomFamiliarConditionModel& row) {
    const int weights[] = {row.grade9_weight, row.grade8_weight, row.grade7_weight,
                           row.grade6_weight, row.grade5_weight, row.grade4_weight};
    // Index 0 stands for grade 9 and index 5 for grade 4: with grade7_weight 1 and the others 0
    // the result is 2. A weight of 100 does not count as a match.
    for (int i = 0; i < 6; ++i)
        if (weights[i] == 1) return i;
    return -1;
}

void PopupResultItemRateFamiliar::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _rewardId = param ? param->getOr<int>("rewardId", 0) : 0;
    _familiarCondition = RandomItemDataSet::GetRandomFamiliarConditionModel(_rewardId);
    // A box that names no grade shows no section, never the grade of the box opened before it.
    _tier = _familiarCondition ? TierOf(*_familiarCondition) : -1;
    BuildTitle();
    BuildScroll();
}

// Each row is returned to the pool of the section number noted with it, and the next opening
// starts with an empty list.
void PopupResultItemRateFamiliar::onDeactivate() {
    UIBase::onDeactivate();
    for (auto& [section, slot] : _familiarList) _familiarPool[static_cast<size_t>(section)]->returnObj(*slot);
    _familiarList.clear();
}

void PopupResultItemRateFamiliar::BuildTitle() {
    _titleText->setText(Locale::getValue("REWARD.NAME_20006_" + std::to_string(_rewardId), {}));
    _descText->setText(Locale::getValue("REWARD.DESC_20006_" + std::to_string(_rewardId), {}));
}

void PopupResultItemRateFamiliar::BuildScroll() {
    // Tier 2 shows the third section alone; -1 equals no index, so every section is hidden and the
    // empty mark takes their place.
    for (int i = 0; i < static_cast<int>(_slotTransform.size()); ++i) _slotTransform[i].setActive(i == _tier);
    _emptyObj->setActive(_tier < 0);
    // TierOf can give up to 5 whatever number of sections the layout has, so the upper end is
    // checked before indexing.
    if (_tier < 0 || _tier >= static_cast<int>(_probText.size())) return;
    if (auto* header = _probText[static_cast<size_t>(_tier)])
        header->setText(foundation::ZUtil::commaNotationPercent(100));
    for (int id : FamiliarIdsOfBox()) setSlot(id, ShareOfBox());
}

float PopupResultItemRateFamiliar::FamiliarCountOfBox() {
    // The familiars of the table: one row per familiar and grade, so its rows over the grades. Their ids run from 1.
    auto grades = FamiliarDataSet::getGradeList().size();
    // The division is done in whole numbers before the cast: 60 rows over 10 grades give 6, and so
    // do 65.
    return grades == 0 ? 0.0f : static_cast<float>(FamiliarDataSet::getModelList().size() / grades);
}

// With 6 familiars each gets 1/6, which RatePercent shows as 16.67%.
float PopupResultItemRateFamiliar::ShareOfBox() {
    float x = FamiliarCountOfBox();
    return x > 0 ? 1.0f / x : 0.0f;
}

std::vector<int> PopupResultItemRateFamiliar::FamiliarIdsOfBox() {
    std::vector<int> ids;
    float x = FamiliarCountOfBox();
    if (ShareOfBox() <= 0) return ids;
    // The bound x + 1 includes the last id: for x = 6 the ids run from 1 to 6.
    for (int id = 1; static_cast<float>(id) < x + 1; ++id)
        if (FamiliarDataSet::getModel(id, 0)) ids.push_back(id);
    return ids;
}

std::vector<int> PopupResultItemRateFamiliar::shownFamiliars() const {
    std::vector<int> ids;
    for (auto& [section, slot] : _familiarList) ids.push_back(slot->_id);
    return ids;
}

void PopupResultItemRateFamiliar::setSlot(int familiarId, float prob) {
    if (_tier < 0) return;
    auto* slot = _familiarPool[static_cast<size_t>(_tier)]->getObj();
    if (!slot) return;
    slot->OnActivate(familiarId, prob);
    _familiarList.emplace_back(_tier, slot);
}

}  // namespace features

/*
 * Shows what the next awakening of the page's hero would give and cost, and carries it out. Hero
 * and model are read through the owning page, while the two slots hold the other heroes picked to
 * pay souls. Build redraws everything and empties both picks; each pick then re-evaluates the
 * awaken button through CanAwake, which also guards the click. After a successful awakening the
 * result popup opens, and the panel is rebuilt only when the HeroAwakenResult message arrives.
 */
#include "features/heroes/screens/PanelHeroInfoAwaken.h"

#include "features/battle/battle/records/HeroRecords.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/battle/screens/BattlePopups.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/heroes/logic/HeroLogic.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "features/heroes/screens/PanelHeroInfoPromote.h"
#include "features/heroes/screens/PopupHeroInfoResult.h"
#include "features/platform/AmbriskManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItem;
using foundation::ResultItemUtil;
using foundation::StatType;
using SlotAwakenSelectSoul = PanelHeroInfoAwaken::SlotAwakenSelectSoul;

// The index, 1 or 2, decides which soul cost of the awakening row this slot asks for. The other
// slot and the panel are plain pointers that this slot does not own.
void SlotAwakenSelectSoul::OnCreate(int idx, SlotAwakenSelectSoul& otherSlot, PanelHeroInfoAwaken& outer) {
    _idx = idx;
    _otherSlot = &otherSlot;
    _outer = &outer;
    _selectBtn->onClick().add(*this, [this] { OnClickSelectBtn(); });
}

void SlotAwakenSelectSoul::Init(int awakenHeroId, Ref<HeroAwakeModel> awakeModel) {
    // The row has to be stored before the count text is set, since needCount reads it.
    _awakeModel = std::move(awakeModel);
    _awakenHeroId = awakenHeroId;
    _objAwakenSoul->BuildInfo(ObjAwakenSoul::MakeParam(true, awakenHeroId, true));
    _needCountText->setText(ResultItemUtil::getAmountStr(ResultItem::Target::HeroSoul, int64_t(needCount()), false));
    // The pick is cleared, so the lack colour of the hero picked before goes with it.
    _selectBtn->SetLackResourceColor(false);
    // Other heroes of the awakening hero's attribute and of base grade 3 and up, owned or not, by id.
    _heroSoulList.clear();
    auto self = HeroDataSet::getHeroModel(awakenHeroId);
    if (self) {
        for (auto& model : HeroListManager::ActiveHeroModelList())
            if (model->base_grade > 2 && model->attribute == self->attribute && model->id != awakenHeroId)
                _heroSoulList.push_back(model);
        // Ids are unique, so the order is fully determined.
        std::sort(_heroSoulList.begin(), _heroSoulList.end(),
                  [](const Ref<HeroModel>& a, const Ref<HeroModel>& b) { return a->id < b->id; });
    }
    _heroId = 0;
}

// Without a row the need is 0. Index 1 takes soul_other1, and any other index takes soul_other2.
int SlotAwakenSelectSoul::needCount() const {
    if (!_awakeModel) return 0;
    return _idx == 1 ? _awakeModel->soul_other1 : _awakeModel->soul_other2;
}

void SlotAwakenSelectSoul::OnClickSelectBtn() {
    // The popup gets this slot, its present pick and the other slot's pick, where 0 stands for no
    // pick.
    UIManager::show(UI::Type::SoulList, PopupSoulList::MakeParam(this, _heroId, _otherSlot ? _otherSlot->HeroId() : 0),
                    false);
}

void SlotAwakenSelectSoul::SelectHero(int heroId) {
    _heroId = heroId;
    if (heroId == 0) return;
    _objAwakenSoul->BuildInfo(ObjAwakenSoul::MakeParam(false, heroId, false));
    auto hero = HeroDataSet::getHero(heroId);
    // The colour marks a hero who is not owned or is short of souls: with a need of 20, 15 souls
    // turn it on and 20 turn it off.
    _selectBtn->SetLackResourceColor(!hero || hero->soul < needCount());
    // Comes after the pick is stored, because CanAwake reads the picks of both slots.
    if (_outer) _outer->BuildAwakenBtn();
}

void PanelHeroInfoAwaken::OnCreate(PageHeroInfo& page) {
    _pageHeroInfo = &page;
    _skillBtn->onClick.add(*this, [this] {
        // The awakened skill, as the awakening would make it.
        if (auto model = heroModel())
            UIManager::show(UI::Type::ToastInfoSkill, PopupToastInfoSkill::MakeParam(model->combat_skill_id, 1));
    });
    _awakenBtn->onClick().add(*this, [this] { OnClickAwakenBtn(); });
    // Each slot is linked to the other, so that opening one can tell the popup what the other has
    // picked.
    _slotAwakenSelect1->OnCreate(1, *_slotAwakenSelect2, *this);
    _slotAwakenSelect2->OnCreate(2, *_slotAwakenSelect1, *this);
    _carryingEffectObj->OnCreate();
    _soulEnum->OnCreate(ResultItem::Target::HeroSoul, false);
    _awakenEnum->OnCreate(ResultItem::Target::AwakenStone, false);
    _awakenEnum2->OnCreate(ResultItem::Target::MutateAwakenStone, false);
}

// Asked of the page on each call rather than kept, so the panel follows when the page moves to
// another hero. Both this and heroModel give null until OnCreate has set the page.
Ref<Hero> PanelHeroInfoAwaken::hero() const { return _pageHeroInfo ? _pageHeroInfo->hero() : nullptr; }
Ref<HeroModel> PanelHeroInfoAwaken::heroModel() const { return _pageHeroInfo ? _pageHeroInfo->heroModel() : nullptr; }

void PanelHeroInfoAwaken::OnActivate() {
    Build();
    gameObject().setActive(true);
    // Soul conversions are followed only while the panel is shown; OnDeactivate ends the
    // subscription.
    MM::sub(MMKey::HeroSoulConvert, this, &PanelHeroInfoAwaken::AfterSoulConvert);
}

void PanelHeroInfoAwaken::OnDeactivate() {
    gameObject().setActive(false);
    MM::unsub(MMKey::HeroSoulConvert, this, &PanelHeroInfoAwaken::AfterSoulConvert);
}

void PanelHeroInfoAwaken::Build() {
    auto h = hero();
    // Set before the other steps because BuildStar reads it.
    _isAwaken = h && h->awake > 0;
    BuildAbility();
    BuildStar();
    BuildSkill();
    BuildAwaken();
    BuildAwakenBtn();
    BuildSoul();
    BuildAwakenStone();
}

void PanelHeroInfoAwaken::BuildAbility() {
    auto model = heroModel();
    auto h = hero();
    if (!model) return;
    // A hero who is not owned is shown as having no awakening yet.
    int a = h ? h->awake : 0;
    auto row = CarryingEffectDataSet::GetModel(model->awaken_effect_1);
    _carryingEffectObj->OnActivate(row, 1, true);
    _carryingEffectNameText->setText(row ? CarryingEffectDataSet::GetCarryingEffectName(row) : "");
    int max = HeroDataSet::MaxAwake();
    _currentUnitInfo = HeroRecords::FromRow(*model, CombatUnitType::hero, HeroDataSet::maxGrade(), 1, a, 1, false);
    // No gain is shown at the last awakening, for a hero not owned, or below grade 5. Otherwise
    // the two records differ only in the awakening step, so the difference between them is what
    // that step adds: at awakening 2, the records are for 2 and 3.
    bool noGain = a == max || !h || h->grade < 5;
    _nextUnitInfo =
        noGain ? nullptr
               : HeroRecords::FromRow(*model, CombatUnitType::hero, HeroDataSet::maxGrade(), 1, a + 1, 1, false);
    constexpr StatType rows[] = {StatType::Atk, StatType::MaxHp, StatType::Def, StatType::Penetration};
    SlotStat* slots[] = {&*_atkSlot, &*_maxHpSlot, &*_defenceSlot, &*_penetrationSlot};
    for (size_t i = 0; i < 4; ++i)
        slots[i]->buildStatStr(rows[i], noGain ? StatGainText(*_currentUnitInfo, nullptr, rows[i])
                                               : StatGainText(*_nextUnitInfo, _currentUnitInfo.get(), rows[i]));
    // The effect text looks one step ahead, capped at the maximum, even where no stat gain is
    // shown: a grade 4 hero without awakening reads the text for step 1.
    _carryingEffectDescText->setText(
        row ? CarryingEffectDataSet::GetCarryingEffectDescByAwake(row, a == max ? max : a + 1) : "");
}

// A hero who is awakened or at grade 5 sees the grid of the coming step, so grade 5 with awakening
// 0 draws step 1. Anyone else sees grade 5 with step 0 under the condition text.
void PanelHeroInfoAwaken::BuildStar() {
    auto h = hero();
    int max = HeroDataSet::MaxAwake();
    if (_isAwaken || (h && h->grade == 5)) {
        _nextText->setText(Locale::get("TARRANT.PROMOTE_NEXT"));
        int a = h ? h->awake : 0;
        _gradeGrid->BuildGrade(5, a >= max ? max : a + 1);
    } else {
        _nextText->setText(Locale::get("TARRANT.AWAKENING_CONDITION"));
        _gradeGrid->BuildGrade(5, 0);
    }
}

void PanelHeroInfoAwaken::BuildSkill() {
    if (auto model = heroModel())
        showSprite(*_skillIconImage, SkillDataSet::GetCombatSkillIcon(model->combat_skill_id).name);
}

void PanelHeroInfoAwaken::BuildAwaken() {
    auto h = hero();
    // Having no hero is treated like being at the maximum: the cost area and the button are hidden
    // and nothing else is drawn.
    bool atMax = !h || h->awake >= HeroDataSet::MaxAwake();
    _soulObj->setActive(!atMax);
    _awakenBtn->gameObject().setActive(!atMax);
    if (atMax) return;
    // The row is looked up by the current step, so it holds the price of leaving that step: a hero
    // at awakening 0 pays by the row for 0.
    auto row = HeroDataSet::GetAwakeModel(h->awake);
    if (!row) return;
    _awakenHeroSoul->BuildInfo(ObjAwakenSoul::MakeParam(false, h->hero_id, h->soul < row->soul_self));
    _needAwakenSoulCountText->setText(
        ResultItemUtil::getAmountStr(ResultItem::Target::HeroSoul, int64_t(row->soul_self), false));
    _awakenStoneCountText->setText(
        ResultItemUtil::getAmountStr(ResultItem::Target::AwakenStone, int64_t(row->awaken_stone), false));
    // Init empties both picks, so whoever calls this must refresh the button afterwards, as Build
    // and AfterSoulConvert do.
    _slotAwakenSelect1->Init(h->hero_id, row);
    _slotAwakenSelect2->Init(h->hero_id, row);
}

// Checks silently, since this runs on redraws and picks, where a toast would be out of place.
void PanelHeroInfoAwaken::BuildAwakenBtn() { _awakenBtn->EnableSettingActive(hero() && CanAwake(false)); }

void PanelHeroInfoAwaken::BuildSoul() {
    auto h = hero();
    _soulEnum->BuildValue(BBNumber(h ? h->soul : 0));
}

// The two stone kinds are listed separately, but CanAwake weighs the cost against
// totalAwakenStone(). Missing resources show as 0.
void PanelHeroInfoAwaken::BuildAwakenStone() {
    auto res = PlayerDataSet::playerResource();
    _awakenEnum->BuildValue(BBNumber(res ? res->awaken_stone : 0));
    _awakenEnum2->BuildValue(BBNumber(res ? res->mutate_awaken_stone : 0));
}

// Checks run in a fixed order and the first failure picks the toast: maximum reached, stones, the
// hero's own souls, then slot 1 and slot 2. With both stones and souls short, only the stone
// message plays. A missing hero is refused without a toast.
bool PanelHeroInfoAwaken::CanAwake(bool playToast) const {
    auto refuse = [playToast](const char* key) {
        if (playToast && key) UIManager::playToast(Locale::get(key));
        return false;
    };
    auto h = hero();
    if (!h) return refuse(nullptr);
    auto row = HeroDataSet::GetAwakeModel(h->awake);
    if (!row || row->awake == HeroDataSet::MaxAwake()) return refuse("SERVER_already_max_awake");
    auto res = PlayerDataSet::playerResource();
    if (!res || res->totalAwakenStone() < row->awaken_stone) return refuse("SERVER_lack_resource");
    if (h->soul < row->soul_self) return refuse("SERVER_not_enough_soul");
    struct Pick {
        const SlotAwakenSelectSoul& slot;
        int need;
    };
    for (const Pick& pick :
         {Pick{*_slotAwakenSelect1, row->soul_other1}, Pick{*_slotAwakenSelect2, row->soul_other2}}) {
        // An empty slot and a picked hero who is not owned end the same way, with the request to
        // select a hero.
        auto other = pick.slot.HeroId() ? HeroDataSet::getHero(pick.slot.HeroId()) : nullptr;
        if (!other) return refuse("TARRANT.AWAKE_SELECT_HERO_DESC");
        if (other->soul < pick.need) return refuse("SERVER_not_enough_soul");
    }
    return true;
}

void PanelHeroInfoAwaken::OnClickAwakenBtn() {
    // Checked again at the click, this time with toasts, so the player learns what is missing.
    if (!CanAwake(true)) return;
    HeroLogic::Awake(hero()->hero_id, _slotAwakenSelect1->HeroId(), _slotAwakenSelect2->HeroId(),
                     [this] { AfterAwake(); });
}

void PanelHeroInfoAwaken::AfterAwake() {
    platform::PluginManager::LogEvent("log_tarrant_awakening", false);
    auto model = heroModel();
    if (!model) return;
    // Subscribed before the popup opens, so its result message cannot arrive unheard.
    MM::sub(MMKey::HeroAwakenResult, this, &PanelHeroInfoAwaken::AfterAwakeResult);
    UIManager::show(UI::Type::HeroInfoAwakenResult, PopupHeroInfoAwakenResult::MakeParam(model->id), false);
}

// Runs once per awakening and then takes itself off the message. Build reads the hero's new step
// and clears the picks that were spent.
void PanelHeroInfoAwaken::AfterAwakeResult() {
    _pageHeroInfo->AfterAwaken();
    Build();
    MM::unsub(MMKey::HeroAwakenResult, this, &PanelHeroInfoAwaken::AfterAwakeResult);
}

// Redraws just the parts that depend on souls, leaving stats, stars, skill and stones as they are.
// Picks made before the conversion are cleared by BuildAwaken and have to be made again.
void PanelHeroInfoAwaken::AfterSoulConvert() {
    BuildAwaken();
    BuildAwakenBtn();
    BuildSoul();
    _pageHeroInfo->AfterChangeHeroInfo();
}

}  // namespace features

/*
 * Fills the two popups that celebrate a promotion and an awakening, and animates their row of
 * marks. Each onActivate resolves the hero, darkens the row, fills in stats, effect texts and buff
 * footnotes, and ends by playing the marks already earned. When that sequence finishes, its
 * callback uses PopNewMark to light the newest one with a larger pop. The row must be dark before
 * play starts, or marks from an earlier opening would still be lit. Closing either popup publishes
 * a message for other screens.
 */
#include "features/heroes/screens/PopupHeroInfoResult.h"

#include "engine/animation/Tween.h"
#include "features/battle/battle/records/HeroRecords.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/heroes/screens/HeroManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::StatType;

// Turns the row on again as its last step, since an earlier opening may have left it hidden
// through OnDeactivate.
void SlotHeroFootnote::OnActivate(int buffId) {
    _nameText->setText(SkillDataSet::GetBuffName(buffId));
    _descText->setText(SkillDataSet::GetBuffDesc(buffId));
    showSprite(*_iconImage, SkillDataSet::GetBuffSprite(buffId).name);
    gameObject().setActive(true);
}

void SlotHeroFootnote::OnDeactivate() { gameObject().setActive(false); }

void PopNewMark(UISequentialPlay& marks, int mark, const std::string& clip) {
    auto& row = marks.gameObject().children();
    // Marks count from 1 while children count from 0, so mark 3 is row[2]. A mark of 0, as for a
    // hero that was never awakened, or one beyond the end of the row is ignored.
    if (mark < 1 || static_cast<size_t>(mark) > row.size()) return;
    auto* star = row[static_cast<size_t>(mark - 1)].get();
    if (!star) return;
    star->setActive(true);
    // The scale is set to 1.8 before the tween starts, so the mark shrinks to its normal size over
    // 0.3 seconds.
    star->setLocalScale({1.8f, 1.8f, 1});
    engine::tween::scaleTo(*star, {1, 1, 1}, 0.3f);
    if (!clip.empty()) foundation::SoundManager::playRealSound(foundation::SoundType::Effect, clip);
}

int LitMarks(const UISequentialPlay& marks) {
    int n = 0;
    // Reads each child's own active flag, the same flag PopNewMark sets; empty entries are
    // skipped.
    for (auto& child : marks.gameObject().children())
        if (child && child->activeSelf()) ++n;
    return n;
}

ParamRef PopupHeroInfoPromoteResult::MakeParam(int heroId, UnitInfoRef unitInfo) {
    auto p = ::makeParam();
    p->set("heroId", heroId);
    p->set("unitInfo", std::move(unitInfo));
    return p;
}

void PopupHeroInfoPromoteResult::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    // Registered once at creation and not in onActivate, which runs on each opening and would add
    // it again.
    _heroGridSequentialPlay->addFinishCb(this, &PopupHeroInfoPromoteResult::PopNewGrade);
}

void PopupHeroInfoPromoteResult::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Opened by name alone, it shows the first hero at its own grade.
    _hero = param ? HeroDataSet::getHero(param->get<int>("heroId")) : HeroListManager::FirstHaveHero();
    // The caller hands over the unit info with its stats; it is built here from the hero's row
    // only when there is no param. A param without it gives null and leads to the empty popup
    // below.
    _unitInfo = param   ? param->getOr<UnitInfoRef>("unitInfo", nullptr)
                : _hero ? HeroRecords::FromRow(*_hero->heroModel(), CombatUnitType::hero, _hero->grade, 1, 0, 1, false)
                        : nullptr;
    if (!_hero || !_unitInfo) {
        // Nothing to celebrate without a hero: the popup stays empty.
        for (auto* label : {&*_heroNameText, &*_abilityNameText, &*_abilityDescText}) label->setText("");
        _heroSD->gameObject().setActive(false);
        return;
    }
    // The stars start dark and come in one by one.
    _heroGridSequentialPlay->setChildActive(false);
    auto* sd = &*_heroSD;
    HeroManager::setHeroSkeletonGraphic(*_heroSD, _hero->hero_id, "idle_armed", 1, false,
                                        [sd] { HeroManager::playHeroSkeletonGraphicAnim(*sd, "promote", false); });
    _heroNameText->setText(HeroDataSet::GetName(_hero->hero_id));
    _attackSlot->buildStat(StatType::Atk, _unitInfo->GetBaseStat(StatType::Atk));
    _hpSlot->buildStat(StatType::MaxHp, _unitInfo->GetBaseStat(StatType::MaxHp));
    auto model = _hero->heroModel();
    auto effect = model ? model->GetGradeEffectModel(_hero->grade) : nullptr;
    // A grade without an effect still gets a text saying so, and its footnote rows are switched
    // off so that none remain from a hero shown before.
    if (!effect) {
        _abilityTypeSetting->active(0);
        _abilityNameText->setText(Locale::get("TARRANT.PROMOTE_NO_EFFECT"));
        _abilityDescText->setText("");
        for (auto* row : _footnoteList.all()) row->OnDeactivate();
    } else {
        _abilityTypeSetting->active(1);
        showSprite(*_abilityIcon, HeroDataSet::GetGradeEffectIcon(effect->id).name);
        _abilityNameText->setText(HeroDataSet::GetGradeEffectName(effect->id));
        _abilityDescText->setText(HeroDataSet::GetGradeEffectDesc(effect->id));
        // The rows are fixed in the layout and the buffs vary. With 3 rows and 2 buffs, rows 0 and
        // 1 are filled and row 2 is hidden; buffs beyond the last row are not shown.
        for (size_t i = 0; i < _footnoteList.size(); ++i) {
            auto& row = _footnoteList[static_cast<long long>(i)];
            if (i < effect->buffViewList.size())
                row.OnActivate(effect->buffViewList[i]);
            else
                row.OnDeactivate();
        }
    }
    PlayGradeGridSequential("effect_promote_star");
}

// The clip is kept in _clip because the finish callback takes no arguments and PopNewGrade needs
// the same sound for the last star.
void PopupHeroInfoPromoteResult::PlayGradeGridSequential(const std::string& clip) {
    // The stars of the grade before light first; the new one is the promotion's own.
    _clip = clip;
    // At grade 4 three stars come in here and PopNewGrade adds the fourth. The max keeps the count
    // from going below 0 at grade 0 or without a hero.
    _heroGridSequentialPlay->play(std::max((_hero ? _hero->grade : 0) - 1, 0), clip);
}

void PopupHeroInfoPromoteResult::PopNewGrade() {
    if (_hero) PopNewMark(*_heroGridSequentialPlay, _hero->grade, _clip);
}

void PopupHeroInfoPromoteResult::PlaySoundEffect(const std::string& clip) {
    foundation::SoundManager::playRealSound(foundation::SoundType::Effect, clip);
}

// The message goes out after the base has handled the close, and also when the popup was empty. It
// carries no hero id, so a listener has to know which hero it is showing.
void PopupHeroInfoPromoteResult::onBack() {
    UIBase::onBack();
    MM::pub(MMKey::HeroPromoteResult);
}

ParamRef PopupHeroInfoAwakenResult::MakeParam(int heroId) {
    auto p = ::makeParam();
    p->set("heroId", heroId);
    return p;
}

void PopupHeroInfoAwakenResult::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _carryingEffectObj->OnCreate();
    _awakenSequentialPlay->addFinishCb(this, &PopupHeroInfoAwakenResult::PopNewAwaken);
}

void PopupHeroInfoAwakenResult::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _hero = param ? HeroDataSet::getHero(param->get<int>("heroId")) : HeroListManager::FirstHaveHero();
    if (!_hero) {
        for (auto* label : {&*_heroNameText, &*_carryingEffectNameText, &*_carryingEffectDescText}) label->setText("");
        _heroSD->gameObject().setActive(false);
        _skillObj->setActive(false);
        return;
    }
    auto model = _hero->heroModel();
    // Takes the stats at the highest grade and the hero's present awakening, whereas the promotion
    // popup uses the hero's own grade when it builds its unit info.
    _unitInfo = HeroRecords::FromRow(*model, CombatUnitType::hero, HeroDataSet::maxGrade(), 1, _hero->awake, 1, false);
    _awakenSequentialPlay->setChildActive(false);
    HeroManager::setHeroSkeletonGraphic(*_heroSD, _hero->hero_id, "idle", 1, false, nullptr);
    _heroNameText->setText(HeroDataSet::GetName(_hero->hero_id));
    auto effect = CarryingEffectDataSet::GetModel(model->awaken_effect_1);
    _carryingEffectObj->OnActivate(effect, 1, true);
    // Without an awaken effect, name and description are blanked so that texts of the previous
    // hero do not stay.
    _carryingEffectNameText->setText(effect ? CarryingEffectDataSet::GetCarryingEffectName(effect) : "");
    _carryingEffectDescText->setText(effect ? CarryingEffectDataSet::GetCarryingEffectDescByAwake(effect, _hero->awake)
                                            : "");
    _attackSlot->buildStat(StatType::Atk, _unitInfo->GetBaseStat(StatType::Atk));
    _hpSlot->buildStat(StatType::MaxHp, _unitInfo->GetBaseStat(StatType::MaxHp));
    // Only the first awakening unlocks the awakened skill.
    bool first = _hero->awake == 1;
    // From the second awakening on, the skill block is hidden and buffs stays empty, so the loop
    // below hides all footnote rows as well.
    _skillObj->setActive(first);
    std::vector<int> buffs;
    if (first) {
        showSprite(*_skillIconImage, SkillDataSet::GetCombatSkillIcon(model->combat_skill_id).name);
        _skililNameText->setText(SkillDataSet::GetCombatSkillName(model->combat_skill_id));
        _skillDescText->setText(SkillDataSet::GetCombatSkillDesc(model->combat_skill_id, true));
        // A skill without an awakened model also leaves buffs empty; its icon, name and
        // description are still shown.
        if (auto skill = SkillDataSet::GetSkillModel(model->combat_skill_id, CombatSkillType::Awaken))
            buffs = skill->GetBuffIDList();
    }
    for (size_t i = 0; i < _slotFootnoteList.size(); ++i) {
        auto& row = _slotFootnoteList[static_cast<long long>(i)];
        if (i < buffs.size())
            row.OnActivate(buffs[i]);
        else
            row.OnDeactivate();
    }
    PlayAwakenGridSequential();
}

// At awakening 3 two marks come in here and PopNewAwaken adds the third. At awakening 0 the count
// is 0, and PopNewMark ignores the mark.
void PopupHeroInfoAwakenResult::PlayAwakenGridSequential() {
    // The marks of the awakenings before light first; the new one is this awakening's own.
    _awakenSequentialPlay->play(std::max((_hero ? _hero->awake : 0) - 1, 0), "effect_promote_star");
}

void PopupHeroInfoAwakenResult::PopNewAwaken() {
    if (_hero) PopNewMark(*_awakenSequentialPlay, _hero->awake, "effect_promote_star");
}

void PopupHeroInfoAwakenResult::PlaySoundEffect(const std::string& clip) {
    foundation::SoundManager::playRealSound(foundation::SoundType::Effect, clip);
}

// Publishes a different key from the promotion popup, so listeners can tell the two celebrations
// apart.
void PopupHeroInfoAwakenResult::onBack() {
    UIBase::onBack();
    MM::pub(MMKey::HeroAwakenResult);
}

}  // namespace features

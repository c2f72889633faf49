/*
 * Shows what the player gained from familiars, in three separate pieces. The evolution popup takes
 * the index of a table row, treats that row as the grade just reached and compares it with the
 * grade below; its reveal animation is restarted by a routine that waits for the popup to become
 * visible. The reward slot draws either a familiar or an amount of magicite, then plays the clip
 * that fits. The bonus toast prints totals handed to it, or works out one familiar's bonus from
 * the tables.
 */
#include "features/companions/screens/familiar/PopupFamiliarResult.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "features/companions/CompanionUtil.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/ResultClip.h"

namespace features {

using foundation::Locale;
using foundation::ZUtil;
using Target = foundation::ResultItem::Target;

// The index names one table row, and so a familiar at one particular grade; after an evolution it
// has to be the row of the new grade.
ParamRef PopupFamiliarResult::MakeParam(int idx) {
    auto p = ::makeParam();
    p->set("familiar_idx", idx);
    return p;
}

namespace {
// The familiar and its grades spring up once, and hold.
const char* kFamiliarResultAnimator = R"({"parameters": {},
  "clips": {"reveal": {"length": 0.4, "curves": [
    {"path": "", "property": "ScaleX", "keys": [[0, 0.2], [0.25, 1.15], [0.4, 1]]},
    {"path": "", "property": "ScaleY", "keys": [[0, 0.2], [0.25, 1.15], [0.4, 1]]}]}},
  "layers": [{"name": "result", "default": "reveal", "states": [{"name": "reveal", "clip": "reveal"}]}]})";
}  // namespace

void PopupFamiliarResult::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    // Parsed once, at the first creation, and shared by later instances of the popup. A controller
    // already set on the animator is kept.
    static auto controller = engine::AnimatorController::parse(kFamiliarResultAnimator);
    _animator = &_anim->getOrAddComponent<engine::Animator>();
    if (!_animator->controller()) _animator->setController(controller);
}

engine::Routine PopupFamiliarResult::ResetAnimWhenShown() {
    co_await engine::until([this] { return gameObject().activeInHierarchy(); });
    if (_animator) _animator->rebind();
}

void PopupFamiliarResult::onDestroy() {
    // The reset reads the popup: it ends with it.
    _revealRoutine.stop();
    UIBase::onDestroy();
}

void PopupFamiliarResult::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    familiarIdx = param ? param->getOr<int>("familiar_idx", 0) : 0;
    // The screens activate a popup while it is still hidden, and a hidden object runs no routine: the reset waits on
    // the UI root until the popup shows, so the reveal plays from its start at every opening.
    _revealRoutine.stop();
    // The earlier wait is stopped first, so reopening the popup cannot leave two resets pending.
    // The handle is kept because the routine runs on the UI root and would not end with this popup
    // by itself.
    _revealRoutine = uiRoot().startRoutine(ResetAnimWhenShown());
    // Opened without a familiar (the screen audit does), it shows the last row of the table; a familiar the table
    // lacks leaves the lines as they stood.
    bool named = param && param->has("familiar_idx");
    auto row = FamiliarDataSet::getModelByIdx(familiarIdx);
    if (!row && !named && !FamiliarDataSet::getModelList().empty()) row = FamiliarDataSet::getModelList().back();
    if (!row) return;
    CompanionUtil::ShowIcon(*_familiarIcon, FamiliarDataSet::getFamiliarIcon(row->id, row->tier));
    // The row is the state after the evolution, so the grade before it is one less: a row of grade
    // 4 shows 3, then 4.
    _objFamiliarGrade1->BuildGrade(row->grade - 1, 0);
    _objFamiliarGrade2->BuildGrade(row->grade, 0);
    // The lines below are reached by fixed positions 0 to 3, so a list with fewer than four labels
    // gets no text at all, while the icon and grades above are already drawn.
    if (_openList.size() < 4) return;
    _openList[0].setText(FamiliarDataSet::getEquipEffectTitle(row->tier_effect_1));
    _openList[1].setText(Locale::getValue("FAMILIAR.CARRYING_EFFECT_BONUS", ZUtil::commaNotation(row->grade)));
    auto before = FamiliarDataSet::getGradeModel(row->grade - 1);
    // The third line appears only when the evolution crosses into another tier. Going from a tier
    // 1 grade to a tier 2 grade shows it, and staying within tier 2 hides it. A missing row for
    // the grade before counts as a new tier.
    bool newTier = !before || before->tier != row->tier;
    _openList[2].gameObject().setActive(newTier);
    if (newTier) _openList[2].setText(Locale::get("FAMILIAR.CARRYING_EFFECT_OBTAIN"));
    _openList[3].setText(Locale::get("FAMILIAR.MAX_LEVEL_UP"));
}

void PopupFamiliarResult::onDeactivate() {
    UIBase::onDeactivate();
    // Puts the reveal back to its start on closing, so the popup does not come back in the pose it
    // last held.
    if (_animator) _animator->rebind();
}

ParamRef SlotFamiliarResult::MakeParam(const foundation::ResultItemRef& resultItem, const Ref<FamiliarView>& view) {
    auto p = ::makeParam();
    p->set("result_item", resultItem);
    // The view is stored only when there is one; the reader falls back to null for a missing key
    // and then skips the familiar branch.
    if (view) p->set("familiar_view", view);
    return p;
}

void SlotFamiliarResult::OnActivate(const ParamRef& param) {
    auto line = param ? param->getOr<foundation::ResultItemRef>("result_item", nullptr) : nullptr;
    auto view = param ? param->getOr<Ref<FamiliarView>>("familiar_view", nullptr) : nullptr;
    // Reset at each activation, because a reused slot could still hold Change from its previous
    // line. Only a familiar that was already owned, and whose row is found, switches it below.
    _clip = foundation::ResultClip::New;
    if (line && line->target == Target::Familiar && view) {
        auto row = FamiliarDataSet::getModelByIdx(view->familiar_idx);
        if (row) {
            // Tiers count from 1 and views from 0, so tier 2 selects view 1. The clamp keeps a
            // tier of 0 on the first view.
            _viewUiTypeSetting->active(std::max(0, row->tier - 1));
            _infoUiTypeSetting->active(1);
            CompanionUtil::ShowIcon(*_attributeImg, FamiliarDataSet::getAttributeIcon(row->id));
            CompanionUtil::ShowIcon(*_iconImg, FamiliarDataSet::getFamiliarCutIcon(view->familiar_idx));
            _objFamiliarGrade->BuildGrade(row->grade, 0);
            // Only a familiar already owned brings souls with it.
            _soulImg->gameObject().setActive(!view->is_new);
            _soulAmountText->gameObject().setActive(!view->is_new);
            if (!view->is_new) {
                CompanionUtil::ShowIcon(*_soulImg, FamiliarDataSet::getSoulIcon(row->id));
                _soulAmountText->setText(ZUtil::commaNotation(view->familiar_soul));
                _clip = foundation::ResultClip::Change;
            }
        }
    } else if (line && line->target == Target::FamiliarMagicite) {
        // Magicite has no tier or grade to show: info state 0 stands for a plain amount, where a
        // familiar uses state 1.
        _viewUiTypeSetting->active(0);
        _infoUiTypeSetting->active(0);
        CompanionUtil::ShowIcon(*_iconImg,
                                foundation::ResultItemUtil::getResultItemSprite(line->target, line->reward_id));
        _amountText->setText(line->big_amount.toSimpleString());
    }
    // Whatever the line, the slot then plays its clip: a familiar already owned turns over into its souls.
    foundation::ResultClip::Play(*_anim, _clip == foundation::ResultClip::New);
}

ParamRef PopupToastInfoFamiliarCarryingEffect::MakeParam(int familiarId, float atkValue, float hpValue,
                                                         float defValue) {
    auto p = ::makeParam();
    p->set("familiar_id", familiarId);
    p->set("atk_value", atkValue);
    p->set("hp_value", hpValue);
    p->set("def_value", defValue);
    return p;
}

void PopupToastInfoFamiliarCarryingEffect::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupToastInfoFamiliarCarryingEffect::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    int id = param ? param->getOr<int>("familiar_id", 0) : 0;
    float atk = param ? param->getOr<float>("atk_value", 0.f) : 0.f;
    float hp = param ? param->getOr<float>("hp_value", 0.f) : 0.f;
    // Id 0 means the totals of all familiars, which need two lines; a single familiar has one
    // bonus and needs only the first.
    _statText2->gameObject().setActive(id == 0);
    _statText3->gameObject().setActive(false);
    _statText4->gameObject().setActive(false);
    if (id == 0) {
        _titleText->setText(Locale::get("FAMILIAR.CARRING_EFFECT_LIST"));
        // Both totals arrive already multiplied by 100, so they are only formatted here: 6 means
        // six percent, not 0.06.
        _statText1->setText(Locale::getValue("FAMILIAR.CARRYING_EFFECT_DESC_100001", ZUtil::commaNotation(atk, 2)));
        _statText2->setText(Locale::getValue("FAMILIAR.CARRYING_EFFECT_DESC_100002", ZUtil::commaNotation(hp, 2)));
        return;
    }
    _titleText->setText(Locale::get("FAMILIAR.CARRING_EFFECT"));
    auto bean = FamiliarDataSet::getFamiliar(id);
    // A familiar without a record borrows its grade 1 row, which is enough to find which bonus it
    // would carry; its value then prints as 0.
    auto row = FamiliarDataSet::getModel(id, bean ? bean->grade : 1);
    auto carry = row ? CarryingEffectDataSet::GetModel(row->carry_effect) : nullptr;
    if (!carry) return;
    // The same formula as the list's totals, for one familiar: an effect_num of 0.015 at grade 4
    // gives 0.015 * 4 * 100 = 6.
    std::string value =
        bean ? ZUtil::commaNotation(carry->effect_num * static_cast<float>(bean->grade) * 100.0f, 2) : std::string("0");
    // The text key is completed with the id of the carried effect, so id 100001 picks the same
    // line the totals use for attack.
    _statText1->setText(Locale::getValue(CompanionUtil::Filled("FAMILIAR.CARRYING_EFFECT_DESC_{0}", carry->id), value));
}

}  // namespace features

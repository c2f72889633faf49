/*
 * Shows one familiar in a popup, with its grade, level, souls and effects, and starts its
 * leveling, reset, evolution, transcending and equipping. MakeParam's values reach onActivate,
 * which builds the screen; the Build methods then read the familiar's current data from the data
 * sets rather than from copies. Server actions go through FamiliarLogic, and their callbacks
 * rebuild the parts that changed and publish messages for other screens. _infoChanged gathers
 * changes until the popup closes, when a familiar in the party causes one party refresh. _isLive
 * tells an owned familiar from one of grade 0 or none, and must be set before the builds that read
 * it.
 */
#include "features/companions/screens/familiar/PopupFamiliarInfo.h"

#include "features/companions/CompanionUtil.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/logic/FamiliarLogic.h"
#include "features/companions/screens/familiar/PopupFamiliarEnchant.h"
#include "features/companions/screens/familiar/PopupFamiliarList.h"
#include "features/companions/screens/familiar/PopupFamiliarResult.h"
#include "features/companions/screens/familiar/PopupFamiliarTranscend.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "features/stage/screens/party/PartyUtil.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/MultiLevelPicker.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;
using Target = foundation::ResultItem::Target;

namespace {

void toast(const char* key) { UIManager::playToast(Locale::get(key)); }
// The result is null for a familiar the player has no record of, so callers test it or rely on
// _isLive, which is true only when a record exists.
Ref<Familiar> beanOf(int id) { return FamiliarDataSet::getFamiliar(id); }

/// "effect_num x grade x 100" of a familiar's carrying effect, as the familiar screens show it.
std::string carryText(const FamiliarModel& row, int grade) {
    // The carry_effect id finds both the figure and the text. An effect_num of 0.015 at grade 4
    // gives 0.015 x 4 x 100 = 6.
    auto carry = CarryingEffectDataSet::GetModel(row.carry_effect);
    if (!carry) return {};
    return Locale::getValue(CompanionUtil::Filled("FAMILIAR.CARRYING_EFFECT_DESC_{0}", carry->id),
                            ZUtil::commaNotation(carry->effect_num * static_cast<float>(grade) * 100.0f, 2));
}

/// A tier effect's figures: up to two decimals, without digit groups (the carried bonus groups its digits).
std::string upToTwoDecimals(float value) { return ZUtil::getLocaleNum(bbtext::trimmed(value, 2, false, 7)); }

}  // namespace

// Effect ids are read from the familiar's grade 1 row, so they don't depend on the grade the
// player has reached. The index counts from 1; a missing row or an index outside 1 to 4 gives 0,
// which Build takes as "no effect".
int SlotFamiliarEffect::getEffectId(int familiarId, int idx) {
    auto row = FamiliarDataSet::getModel(familiarId, 1);
    if (!row) return 0;
    switch (idx) {
        case 1:
            return row->tier_effect_1;
        case 2:
            return row->tier_effect_2;
        case 3:
            return row->tier_effect_3;
        case 4:
            return row->tier_effect_4;
        default:
            return 0;
    }
}

// Fills one effect slot. Slots 1 and 2 show figures that follow the familiar's level or grade,
// while slots 3 and 4 have a fixed text and a grade that unlocks them.
void SlotFamiliarEffect::Build(int familiarId, int idx) {
    using Type = FamiliarEffectModel::FamiliarEffectType;
    _effectId = getEffectId(familiarId, idx);
    // A familiar without a table row has no effects to describe.
    if (_effectId == 0) {
        _titleText->setText("");
        _descText->setText("");
        _uiTypeSetting->active(0);
        return;
    }
    _titleText->setText(FamiliarDataSet::getEquipEffectTitle(_effectId));
    auto bean = beanOf(familiarId);
    // A familiar without a record is described as if at level 1 and grade 0, so the slot still has
    // something to show and slots 3 and 4 come out locked.
    int level = bean ? bean->level : 1, grade = bean ? bean->grade : 0;
    std::string descKey = CompanionUtil::Filled("FAMILIAR.EQUIP_EFFECT_DESC_{0}", _effectId);
    if (idx <= 2) {
        _uiTypeSetting->active(0);
        auto effect = FamiliarDataSet::getEffectModel(_effectId);
        // An effect id without an effect row falls to None and leaves the description empty, so
        // the cases below may use the effect pointer without a test.
        Type type = effect ? effect->effectType : Type::None;
        switch (type) {
            case Type::None:
                _descText->setText("");
                break;
            case Type::GroupEffect: {
                // A group effect has a row for the level itself, so its figure is shown as the
                // table gives it, without scaling.
                auto group = FamiliarDataSet::GetGroupEffectModel(effect->effect_id, level);
                _descText->setText(Locale::getValue(descKey, upToTwoDecimals(group ? group->locale_value1 : 0.f)));
                break;
            }
            case Type::Aura: {
                // An aura's row is chosen by grade and its values are then multiplied by level. A
                // value1 of 0.002 at level 10 shows as 0.002 x 10 x 100 = 2. Without a row for the
                // grade, both figures are 0.
                auto aura = FamiliarDataSet::getAuraModel(effect->effect_id, grade);
                float v1 = aura ? aura->value1 * static_cast<float>(level) * 100.0f : 0.f;
                float v2 = aura ? aura->value2 * static_cast<float>(level) * 100.0f : 0.f;
                _descText->setText(Locale::getValue(descKey, upToTwoDecimals(v1), upToTwoDecimals(v2)));
                break;
            }
            case Type::FeatureType:
            case Type::CombatEffect:
                _descText->setText(Locale::get(descKey));
                break;
        }
        return;
    }
    // Slot 3 opens at grade 7 and slot 4 at grade 9. At grade 8 the third is open while the fourth
    // still shows its lock text. The description is set either way, so a locked effect can still
    // be read.
    bool locked = idx == 3 ? grade <= 6 : grade <= 8;
    _uiTypeSetting->active(locked ? 1 : 0);
    if (locked) _lockText->setText(Locale::get(idx == 3 ? "FAMILIAR.NEED_S" : "FAMILIAR.NEED_SSS"));
    _descText->setText(Locale::get(descKey));
}

// The form for an entry with no effect to show; BuildEffects uses it until the familiar may
// transcend.
void FamiliarTranscendList::Build() { _unlockSetting->active(0); }

// Fills one transcend entry with the effect's title, level and value. An id without an effect row
// puts the entry back to the look of the empty Build.
void FamiliarTranscendList::Build(int familiarId, int effId, int effLevel) {
    _unlockSetting->active(1);
    auto effect = FamiliarDataSet::GetFamiliarTranscendEffectModel(effId);
    if (!effect) {
        _unlockSetting->active(0);
        return;
    }
    _statusName->setText(Locale::get(CompanionUtil::Filled("FAMILIAR.TRANSCEND_EFFECT_TITLE_{0}", effId)) + " " +
                         Locale::getValue("COMMON.LEVEL", std::to_string(effLevel)));
    // A level without a row counts as value zero, so the entry still gets its text.
    auto level = FamiliarDataSet::GetFamiliarTranscendEffectLevelModel(effId, effLevel);
    BBNumber value = level ? level->statValue : BBNumber::Zero;
    std::string desc = Locale::get(CompanionUtil::Filled("FAMILIAR.TRANSCEND_EFFECT_DESC_{0}", effId));
    if (effect->statType != foundation::StatType::None) {
        // A stat value is a fraction shown as a whole percent, and the cast drops the rest: 0.125
        // becomes 12.5 and shows as +12%.
        if (effect->featureType == foundation::FeatureType::NONE)
            _statusValue->setText(desc + " +" + ZUtil::commaNotation(static_cast<int64_t>((value * 100).toDouble())) +
                                  "%");
    } else {
        _statusValue->setText(desc + " " +
                              foundation::CommonEnumUtil::getFeatureTypeValueStr(effect->featureType, value, false));
    }
}

// The keys and value types here must match what onActivate reads. A party type of None opens the
// popup without its equip button.
ParamRef PopupFamiliarInfo::MakeParam(int familiarId, PartyType partyType) {
    auto p = ::makeParam();
    p->set("familiar_id", familiarId);
    p->set("party_type", partyType);
    return p;
}

// A cost of -1 marks a level without a price. It must be ruled out first, since -1 is below any
// balance and would otherwise pass as payable. An exact match is enough: a cost of 100 can be paid
// from 100.
bool PopupFamiliarInfo::CanPayLevel(const BBNumber& cost, const BBNumber& magicite) {
    return cost != BBNumber::MinusOne && cost <= magicite;
}

void PopupFamiliarInfo::onCreate() {
    UIBase::onCreate();
    _uiObjEnum->OnCreate(Target::FamiliarMagicite, false);
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    // One button carries two actions. Press and release serve the hold that update watches for,
    // and the click buys a single level; _holdOpened keeps one touch from doing both.
    _enchantBtn->onPress.add(*this, [this] { DownEnchantBtn(); });
    _enchantBtn->onRelease.add(*this, [this] { UpEnchantBtn(); });
    _enchantBtn->onClick.add(*this, [this] { OnClickEnchant(); });
    _resetBtn->onClick.add(*this, [this] { OnClickReset(); });
    _evolutionBtn->onClick.add(*this, [this] { OnClickEvolution(); });
    _equipBtn->onClick.add(*this, [this] { OnClickEquip(); });
    _tierEffectBtn->onClick.add(*this, [this] {
        UIManager::show(UI::Type::FamiliarEffectList, PopupFamiliarEffectList::MakeParam(_familiarId));
    });
    _evolutionInfoBtn->onClick.add(*this, [] { UIManager::show(UI::Type::FamiliarEvolutionInfo); });
    _transcendInfoBtn->onClick.add(*this, [] { UIManager::show(UI::Type::FamiliarTranscendInfo); });
    _carryingEffectBtn->onClick.add(*this, [this] {
        UIManager::show(UI::Type::FamiliarCarryingEffect,
                        PopupToastInfoFamiliarCarryingEffect::MakeParam(_familiarId, 0, 0, 0));
    });
}

void PopupFamiliarInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The popup object can be opened again for another familiar, so the change flag and the hold
    // state are cleared before anything is built.
    _infoChanged = false;
    isClick = false;
    clickTime = 0;
    _familiarId = param ? param->getOr<int>("familiar_id", 1) : 1;
    _partyType = param ? param->getOr<PartyType>("party_type", PartyType::None) : PartyType::None;
    auto bean = beanOf(_familiarId);
    // A record may exist at grade 0, with souls gathered but the familiar not yet owned. Both a
    // record and a grade are needed to count as live.
    _isLive = bean && bean->grade != 0;
    _particleSystem->setActive(false);
    BuildAll();
    // These subscriptions are paired with the ones removed in onDeactivate. A key added here needs
    // its removal there, or the closed popup would go on being called.
    MM::sub(MMKey::ChangeFamiliarMagicite, this, &PopupFamiliarInfo::BuildMagicite);
    MM::sub(MMKey::FamiliarTranscend, this, &PopupFamiliarInfo::AfterTranscend);
    MM::sub(MMKey::FamiliarMultiEnchant, this, &PopupFamiliarInfo::AfterEnchant);
}

void PopupFamiliarInfo::onDeactivate() {
    UIBase::onDeactivate();
    // The party is told once, at closing, however many levels were bought meanwhile, and only if
    // this familiar is the one set in the party the popup was opened for.
    if (_infoChanged && _familiarId == PartyDataSet::GetPartyFamiliarId(_partyType)) MM::pub(MMKey::PartyChange);
    MM::unsub(MMKey::ChangeFamiliarMagicite, this, &PopupFamiliarInfo::BuildMagicite);
    MM::unsub(MMKey::FamiliarTranscend, this, &PopupFamiliarInfo::AfterTranscend);
    MM::unsub(MMKey::FamiliarMultiEnchant, this, &PopupFamiliarInfo::AfterEnchant);
}

void PopupFamiliarInfo::BuildAll() {
    auto bean = beanOf(_familiarId);
    // This comes first because the builds below use the record without a null test wherever
    // _isLive is true.
    _isLive = bean && bean->grade != 0;
    BuildInfo();
    BuildCarryingEffect();
    BuildFamiliar();
    BuildMagicite();
    BuildEffects();
    BuildButtons();
}

BBNumber PopupFamiliarInfo::magicite() const {
    auto res = PlayerDataSet::playerResource();
    return res ? res->familiar_magicite : BBNumber::Zero;
}

// The price of the next level, or -1 both for a familiar without a record and for a level the
// table doesn't hold. Callers that must tell the two apart test the record or _isLive as well.
BBNumber PopupFamiliarInfo::levelCost() const {
    auto bean = beanOf(_familiarId);
    auto row = bean ? FamiliarDataSet::getLevelModel(bean->level) : nullptr;
    return row ? row->level_up_cost : BBNumber::MinusOne;
}

// Souls needed for the next grade: 0 without a record, -1 when the grade has no row. Callers treat
// -1 as "no further grade", so it must be tested before it is compared with the souls held.
int PopupFamiliarInfo::soulNeed() const {
    auto bean = beanOf(_familiarId);
    if (!bean) return 0;
    auto grade = FamiliarDataSet::getGradeModel(bean->grade);
    return grade ? grade->familiar_soul_next : -1;
}

void PopupFamiliarInfo::BuildInfo() {
    _nameText->setText(FamiliarDataSet::getFamiliarName(_familiarId));
    CompanionUtil::ShowIcon(*_attributeImg, FamiliarDataSet::getAttributeIcon(_familiarId));
    CompanionUtil::ShowIcon(*_soulIconImg, FamiliarDataSet::getSoulIcon(_familiarId));
}

void PopupFamiliarInfo::BuildCarryingEffect() {
    // The carried bonus is shown for an owned familiar only; the early return also protects the
    // use of the record below.
    _carryingText->gameObject().setActive(_isLive);
    if (!_isLive) return;
    auto bean = beanOf(_familiarId);
    if (auto row = FamiliarDataSet::getModel(_familiarId, bean->grade))
        _carryingText->setText(carryText(*row, bean->grade));
}

// Draws the familiar's picture, grade, level and soul bar. The owned and unowned looks are
// separate branches, and each sets the texts and icon the other may have left behind.
void PopupFamiliarInfo::BuildFamiliar() {
    auto bean = beanOf(_familiarId);
    if (_isLive) {
        _onOffUiTypeSetting->active(0);
        auto row = FamiliarDataSet::getModel(_familiarId, bean->grade);
        int tier = row ? row->tier : 1;
        // Look 4 stands for a transcended familiar, whatever its tier. Otherwise tiers count from
        // 1 and looks from 0, so tier 3 takes look 2; a missing row counts as tier 1.
        _gradeUiTypeSetting->active(bean->transcend >= 1 ? 4 : tier - 1);
        _objFamiliarGrade->BuildGrade(bean->grade, bean->transcend);
        CompanionUtil::ShowIcon(*_iconImg, FamiliarDataSet::getFamiliarIcon(_familiarId, tier));
        _levelText->setText(Locale::getValue("FAMILIAR.LEVEL", ZUtil::commaNotation(bean->level),
                                             ZUtil::commaNotation(FamiliarDataSet::getMaxLevel(_familiarId))));
        int need = soulNeed();
        if (need == -1) {
            // With no further grade there is nothing to divide by, so a range of 0 to 1 with value
            // 1 draws a full bar, and the text names the top grade instead of a need.
            _evolutionSlider->setRange(0, 1);
            _evolutionSlider->setValueSilently(1);
            _evolutionText->setText(std::to_string(bean->exp) + "/" + Locale::get("FAMILIAR.MAX_GRADE"));
        } else {
            // The upper end is kept at 1 or more so that a need of 0 can't give the bar an empty
            // range. With 30 souls of 50 the range is 0 to 50 and the value 30.
            _evolutionSlider->setRange(0, static_cast<float>(std::max(1, need)));
            _evolutionSlider->setValueSilently(static_cast<float>(bean->exp));
            _evolutionText->setText(std::to_string(bean->exp) + "/" + std::to_string(need));
        }
        return;
    }
    _onOffUiTypeSetting->active(1);
    _gradeUiTypeSetting->active(0);
    CompanionUtil::ShowIcon(*_iconImg, FamiliarDataSet::getFamiliarIcon(_familiarId, 0));
    _levelText->setText(Locale::getValue("COMMON.LEVEL", "-"));
    _evolutionSlider->setValueSilently(0);
    auto first = FamiliarDataSet::getGradeModel(1);
    // Souls can be held before the familiar is owned, so they are counted against the need in the
    // grade 1 row; without a record the count is 0.
    _evolutionText->setText(std::to_string(bean ? bean->exp : 0) + "/" +
                            std::to_string(first ? first->familiar_soul_next : 0));
}

// Runs when the popup is built and again on each ChangeFamiliarMagicite message, so the balance
// follows changes made elsewhere.
void PopupFamiliarInfo::BuildMagicite() { _uiObjEnum->BuildValue(magicite()); }

// The popup itself shows only the first tier effect; PopupFamiliarEffectList shows the four
// together. Transcend entries are filled once the familiar is owned, has reached LAST_GRADE and
// has a transcend row.
void PopupFamiliarInfo::BuildEffects() {
    _slotFamiliarEffect1->Build(_familiarId, 1);
    auto bean = beanOf(_familiarId);
    auto transcend = FamiliarDataSet::GetFamiliarTranscendModel(_familiarId);
    bool show = _isLive && bean->grade >= FamiliarDataSet::LAST_GRADE && transcend;
    int ids[] = {transcend ? transcend->effect_id_1 : 0, transcend ? transcend->effect_id_2 : 0,
                 transcend ? transcend->effect_id_3 : 0};
    // There are three effect ids at most, so the index test keeps a longer list of entries from
    // reading past them; any further entry gets the empty look.
    for (size_t i = 0; i < _transcendLists.size(); ++i) {
        if (show && i < 3)
            _transcendLists[i].Build(_familiarId, ids[i],
                                     FamiliarDataSet::GetFamiliarTranscendEffectLevel(_familiarId, ids[i]));
        else
            _transcendLists[i].Build();
    }
}

void PopupFamiliarInfo::BuildButtons() {
    auto bean = beanOf(_familiarId);
    BBNumber cost = levelCost();
    bool below = bean && bean->level < FamiliarDataSet::getMaxLevel(_familiarId);
    // The button looks usable only when the familiar is owned, the price exists and can be paid,
    // and the level is below its maximum. OnClickEnchant tests these again on its own and picks
    // the toast for a refusal.
    _enchantBtn->setUsableLook(_isLive && CanPayLevel(cost, magicite()) && below);
    _enchantCostText->setText(_isLive && cost != BBNumber::MinusOne
                                  ? "<sprite name=icon_resultitem_30103_s>" + cost.toSimpleString()
                                  : std::string("-"));
    int need = soulNeed();
    bool last = _isLive && bean->grade >= FamiliarDataSet::LAST_GRADE;
    // At the last grade the button leads to transcending, so souls don't matter. Below it the need
    // must be above 0, which shuts out the -1 of a missing row, and be met: 50 souls for a need of
    // 50 are enough.
    _evolutionBtn->setUsableLook(_isLive && (last || (need > 0 && bean->exp >= need)));
    _btnTypeSetting->active(last ? 1 : 0);
    _equipBtn->gameObject().setActive(_isLive && _partyType != PartyType::None);
    // The text follows the choice held in PartyUtil, the same value OnClickEquip toggles, so the
    // label names what the next tap will do.
    _equipText->setText(Locale::get(PartyUtil::familiarId == _familiarId ? "FAMILIAR.UNEQUIP" : "FAMILIAR.EQUIP"));
}

// Turns a long press on the level button into the popup for buying several levels, under the same
// conditions as a single level.
void PopupFamiliarInfo::update() {
    if (!isActive) return;
    if (!foundation::MultiLevelPicker::HoldReached(isClick, clickTime, minClickTime)) return;
    auto bean = beanOf(_familiarId);
    if (bean && CanPayLevel(levelCost(), magicite()) && bean->level < FamiliarDataSet::getMaxLevel(_familiarId)) {
        // The release that follows must not also buy a level. A hold that opened nothing leaves the release its
        // tap, which tells the player why.
        _holdOpened = true;
        UIManager::show(UI::Type::FamiliarEnchant, PopupFamiliarEnchant::MakeParam(_familiarId));
    }
}

// The click that ends a hold is swallowed if the hold opened the other popup; otherwise it buys
// one level or tells why it can't.
void PopupFamiliarInfo::OnClickEnchant() {
    isClick = false;
    if (_holdOpened) {
        _holdOpened = false;
        return;
    }
    auto bean = beanOf(_familiarId);
    BBNumber cost = levelCost();
    // A price of -1 passes this comparison, so a familiar without a next price gets to the tests
    // below instead of being told it lacks magicite. The maximum level is tested first, so it gets
    // its own message even when the price is -1 too.
    if (bean && cost <= magicite()) {
        if (bean->level >= FamiliarDataSet::getMaxLevel(_familiarId)) {
            toast("SERVER_need_evolution");
            return;
        }
        // A level the tables give no price (-1) has no next level: asking the servers would only earn a refusal.
        if (cost == BBNumber::MinusOne) {
            toast("SERVER_max_level");
            return;
        }
        FamiliarLogic::Enchant(_familiarId, [this] { AfterEnchant(); });
        return;
    }
    toast(_isLive ? "SERVER_lack_familiar_magicite" : "SERVER_no_familiar");
}

// Shared by the single level's callback and the FamiliarMultiEnchant message, so both ways of
// leveling refresh the popup alike.
void PopupFamiliarInfo::AfterEnchant() {
    _infoChanged = true;
    // Switching the effect off and on again restarts it when several levels are bought in a row;
    // setting it active alone would leave a running one as it is.
    _particleSystem->setActive(false);
    _particleSystem->setActive(true);
    BuildFamiliar();
    BuildButtons();
    BuildEffects();
    MM::pub(MMKey::FamiliarChange);
}

// The same refresh as after leveling, without the particle effect. _infoChanged lets the party
// hear of it when the popup closes.
void PopupFamiliarInfo::AfterTranscend() {
    _infoChanged = true;
    BuildFamiliar();
    BuildButtons();
    BuildEffects();
    MM::pub(MMKey::FamiliarChange);
}

void PopupFamiliarInfo::OnClickReset() {
    auto bean = beanOf(_familiarId);
    if (!bean) return;
    // A familiar at level 1 has no levels to give back, so it is turned away before any price is
    // shown.
    if (bean->level < 2) {
        toast("SERVER_familiar_level_reset_unable");
        return;
    }
    auto constants = RaidDataSet::GetConst();
    int price = constants ? constants->familiar_reset_amount : 0;
    auto cash = PlayerDataSet::playerCash();
    // The id is copied because the callbacks run later: the reset goes to the familiar the
    // question was asked about, even if _familiarId has changed by then.
    int id = _familiarId;
    UIManager::show(UI::Type::CommonPopupPay,
                    PopupCommonPay::MakeParam(
                        Locale::get("FAMILIAR.LEVEL_RESET_DESC"), Target::Cash, BBNumber(cash ? cash->totalCash() : 0),
                        BBNumber(price), nullptr,
                        [this, id, price] {
                            // The balance is tested when the player confirms, since the amount
                            // handed to the pay popup was read when it opened.
                            if (!PlayerDataSet::isCashEnough(price)) {
                                UIManager::showPurchaseInducement();
                                return;
                            }
                            FamiliarLogic::Reset(id, [this](Ref<foundation::ResultItem> line) {
                                _infoChanged = true;
                                BuildFamiliar();
                                BuildButtons();
                                BuildEffects();
                                std::vector<foundation::ResultItemRef> lines;
                                // Without a returned item the list stays empty, and the reward
                                // popup still opens.
                                if (line) lines.push_back(line);
                                UIManager::show(
                                    UI::Type::RewardList,
                                    PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
                                MM::pub(MMKey::FamiliarChange);
                            });
                        },
                        "", true));
}

// One button serves two steps: below LAST_GRADE it spends souls on the next grade, and at
// LAST_GRADE it opens the transcend popup.
void PopupFamiliarInfo::OnClickEvolution() {
    auto bean = beanOf(_familiarId);
    int need = soulNeed();
    // A need of -1 is let through on purpose of the test order: it means there is no soul need to
    // meet, so it doesn't count as a lack of souls.
    if (bean && (need == -1 || bean->exp >= need)) {
        if (bean->grade < FamiliarDataSet::LAST_GRADE) {
            int id = _familiarId;
            // The tier is read before the request, because the record holds the new grade by the
            // time the callback runs. If the tier goes from 1 to 2 the new look is announced; 0,
            // for a missing row, turns that notice off.
            auto beforeRow = FamiliarDataSet::getModel(id, bean->grade);
            int beforeTier = beforeRow ? beforeRow->tier : 0;
            FamiliarLogic::Evolution(id, [this, id, beforeTier] {
                _infoChanged = true;
                auto f = beanOf(id);
                auto row = f ? FamiliarDataSet::getModel(id, f->grade) : nullptr;
                if (row) UIManager::show(UI::Type::FamiliarResult, PopupFamiliarResult::MakeParam(row->idx));
                // A new tier brings the familiar's next look; its notice stands above the result.
                if (row && beforeTier > 0 && row->tier > beforeTier)
                    UIManager::show(UI::Type::FamiliarNew, PopupFamiliarNew::makeParam(id, row->grade));
                // A familiar held at grade 0 that has just evolved is owned now: it shows as one, not as the
                // unowned familiar the popup opened on.
                _isLive = f && f->grade != 0;
                BuildFamiliar();
                // The carried bonus is multiplied by grade, so it is rebuilt here, whereas
                // leveling and transcending leave it alone.
                BuildCarryingEffect();
                BuildButtons();
                BuildEffects();
                // Evolution changes the grade and the souls as well as the familiar, so listeners
                // to each of the three messages are told.
                MM::pub(MMKey::FamiliarChange);
                MM::pub(MMKey::FamiliarGradeChange);
                MM::pub(MMKey::FamiliarSoulChange);
            });
            return;
        }
        auto t = FamiliarDataSet::GetFamiliarTranscendModel(_familiarId);
        // A familiar at the last grade without a transcend row has nothing to open, so the tap
        // ends without a message.
        if (!t) return;
        auto lv = [this](int e) { return FamiliarDataSet::GetFamiliarTranscendEffectLevel(_familiarId, e); };
        UIManager::show(
            UI::Type::FamiliarTranscend,
            PopupFamiliarTranscend::MakeParam(_familiarId, t->effect_id_1, lv(t->effect_id_1), t->effect_id_2,
                                              lv(t->effect_id_2), t->effect_id_3, lv(t->effect_id_3)));
        return;
    }
    toast(_isLive ? "SERVER_lack_familiar_soul" : "SERVER_no_familiar");
}

void PopupFamiliarInfo::OnClickEquip() {
    // Tapping toggles the choice: with familiar 7 chosen, its own popup sets 0, meaning none,
    // while the popup of familiar 8 sets 8. The value is set before the message, so listeners read
    // the new choice.
    PartyUtil::familiarId = PartyUtil::familiarId == _familiarId ? 0 : _familiarId;
    MM::pub(MMKey::PartyFamiliarChange);
    onBack();
}

ParamRef PopupFamiliarEffectList::MakeParam(int familiarId) {
    auto p = ::makeParam();
    p->set("familiar_id", familiarId);
    return p;
}

void PopupFamiliarEffectList::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

// Lists the four tier effects of one familiar. An unowned one is shown with "-" for its level and
// no grade, but its effects are still described.
void PopupFamiliarEffectList::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    int id = param ? param->getOr<int>("familiar_id", 1) : 1;
    auto bean = beanOf(id);
    bool live = bean && bean->grade != 0;
    _levelText->setText(Locale::getValue("COMMON.LEVEL", live ? std::to_string(bean->level) : std::string("-")));
    CompanionUtil::ShowIcon(*_attributeImg, FamiliarDataSet::getAttributeIcon(id));
    _objFamiliarGrade->BuildGrade(live ? bean->grade : 0, live ? bean->transcend : 0);
    SlotFamiliarEffect* slots[] = {&*_slot1, &*_slot2, &*_slot3, &*_slot4};
    // Slots are numbered from 1, as getEffectId expects, hence the i + 1.
    for (int i = 0; i < 4; ++i) slots[i]->Build(id, i + 1);
}

// A page that reacts to one thing only: a tap on the dimmed background closes it.
void PopupFamiliarEvolutionInfo::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

}  // namespace features

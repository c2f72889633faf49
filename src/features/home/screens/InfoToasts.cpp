/*
 * Fills four info popups from the parameters they are opened with. For the ability and level
 * toasts, MakeParam packs the request under string keys and onActivate reads the same keys back,
 * so a key renamed on one side must be renamed on the other. Buttons are wired once in onCreate,
 * while everything that depends on the request is set in onActivate. The attack and party toasts
 * take no parameters and only add a way to close.
 */
#include "features/home/screens/InfoToasts.h"

#include "engine/core/Log.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/heroes/data/CarryingEffectDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/ZUtil.h"

using features::CarryingEffectDataSet;
using features::HeroDataSet;
using foundation::StatType;

namespace {
/// The icon, or none at all (not a blank square) when there is no picture for it.
void setIcon(engine::Image& image, const foundation::SpriteKey& key) {
    // An empty key skips the atlas lookup, so both an empty key and a picture the atlas lacks end
    // as a null sprite.
    auto sprite = key.empty() ? nullptr : ResourceManager::getSpriteFromAtlas(key.atlas, key.name);
    image.setSprite(sprite);
    // Set both ways, so an icon hidden for an earlier effect comes back when the next one has a
    // picture.
    image.gameObject().setActive(sprite != nullptr);
}
}  // namespace

// The ability toast.

ParamRef PopupToastInfoAbility::MakeParam(EffectType effectType, int gradeEffectId, int grade) {
    auto p = makeParam();
    p->set("effect_type", effectType);
    p->set("grade_effect_id", gradeEffectId);
    p->set("grade", grade);
    return p;
}

void PopupToastInfoAbility::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupToastInfoAbility::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    if (!param) engine::fail("the ability toast needs its effect");
    auto type = param->get<EffectType>("effect_type");
    int id = param->get<int>("grade_effect_id");
    int grade = param->get<int>("grade");
    // Each case sets the grade marks, icon, texts, type setting and footnotes, hiding what it does
    // not use. A new case has to do the same, or parts of the previously shown effect would stay
    // visible.
    switch (type) {
        case EffectType::HeroGradeEffect: {
            buildGrade(grade, 0);
            setIcon(*_iconImage, HeroDataSet::GetGradeEffectIcon(id));
            _nameText->setText(HeroDataSet::GetGradeEffectName(id));
            _descText->setText(HeroDataSet::GetGradeEffectDesc(id));
            _activeTypeSetting->active(1);
            BuildFootnote(id);
            break;
        }
        case EffectType::CarryingEffect: {
            _gradeRoot->setActive(false);
            auto row = CarryingEffectDataSet::GetModel(id);
            setIcon(*_iconImage, CarryingEffectDataSet::GetIcon(id));
            _nameText->setText(CarryingEffectDataSet::GetCarryingEffectName(row));
            _descText->setText(CarryingEffectDataSet::GetCarryingEffectDesc(row));
            _activeTypeSetting->active(2);
            hideFootnotes();
            break;
        }
        // The captain's effect is looked up by grade alone; the id in the parameters is not read
        // here.
        case EffectType::CaptainGradeEffect:
            buildGrade(grade, 0);
            setIcon(*_iconImage, features::CaptainDataSet::GradeEffectIcon(grade));
            _nameText->setText(features::CaptainDataSet::GradeEffectTitle(grade));
            _descText->setText(features::CaptainDataSet::GradeEffectDesc(grade));
            _activeTypeSetting->active(2);
            hideFootnotes();
            break;
        case EffectType::HeroAwakenCarryingEffect: {
            // For an awakened hero the grade parameter carries the awakening step, and the grade
            // itself is fixed at 5. With grade 3 the marks are built as (5, 3) and the description
            // is the one for step 3.
            buildGrade(5, grade);
            auto row = CarryingEffectDataSet::GetModel(id);
            setIcon(*_iconImage, CarryingEffectDataSet::GetIcon(id));
            _nameText->setText(CarryingEffectDataSet::GetCarryingEffectName(row));
            _descText->setText(CarryingEffectDataSet::GetCarryingEffectDescByAwake(row, grade));
            _activeTypeSetting->active(2);
            hideFootnotes();
            break;
        }
    }
}

void PopupToastInfoAbility::buildGrade(int grade, int awaken) {
    // Turns the grade root back on as well, since the carrying effect case switches it off.
    _gradeObj->BuildGrade(grade, awaken);
    _gradeRoot->setActive(true);
}

void PopupToastInfoAbility::hideFootnotes() {
    for (auto* row : _footnoteList.all()) row->OnDeactivate();
}

void PopupToastInfoAbility::BuildFootnote(int gradeEffectId) {
    auto model = HeroDataSet::GetGradeEffectModel(gradeEffectId);
    // A named empty list gives the reference below something that lives through the loop when the
    // effect has no model; every row is then hidden.
    const std::vector<int> none;
    const auto& buffs = model ? model->buffViewList : none;
    size_t i = 0;
    // Rows and buffs are paired by position. With two buffs and four rows, rows 0 and 1 are filled
    // and rows 2 and 3 are hidden. Buffs beyond the last row are not shown.
    for (auto* row : _footnoteList.all()) {
        if (i < buffs.size())
            row->OnActivate(buffs[i]);
        else
            row->OnDeactivate();
        ++i;
    }
}

// The level toast.

ParamRef PopupToastInfoLevel::MakeParam(int heroId, bool isCollection) {
    auto p = makeParam();
    p->set("hero_id", heroId);
    p->set("is_collection", isCollection);
    return p;
}

void PopupToastInfoLevel::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    // Indexes the stat rows by stat once, so onActivate can fill each row by asking for its stat's
    // value.
    for (auto& [stat, slot] : _statSlots.byStat()) _slotDic.set(stat, slot);
}

namespace {
/// The grade of the player's captain, which some of a hero's bonuses follow.
int captainGrade() {
    // Without a captain the grade counts as 0, so hero stats can still be computed.
    auto captain = features::PlayerDataSet::GetPlayerCaptain();
    return captain ? captain->grade : 0;
}
}  // namespace

void PopupToastInfoLevel::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    if (!param) engine::fail("the level toast needs its hero");
    int heroId = param->get<int>("hero_id");
    bool isCollection = param->get<bool>("is_collection");
    // Tested before any hero lookup, because -1 is a marker and not a hero id. A missing captain
    // shows level 1.
    if (heroId == CAPTAIN_ID) {
        auto captain = features::PlayerDataSet::GetPlayerCaptain();
        _levelText->setText(
            foundation::ZUtil::commaNotation(captain ? captain->GetCaptainLevel(features::PartyType::None) : 1));
        return;
    }
    // The collection view shows table values even for a hero the player fields; a hero that is not
    // active has only those to show.
    if (isCollection || !HeroDataSet::IsActiveHero(heroId)) {
        auto model = HeroDataSet::getHeroModel(heroId);
        // A hero the tables do not hold shows its first level with no stats instead of failing the whole toast.
        if (!model) engine::Log::w("[PopupToastInfoLevel] no hero {} in the tables", heroId);
        _levelText->setText("1");
        for (auto& [type, slot] : _slotDic) slot->buildStat(type, BBNumber(model ? model->getBaseStat(type) : 0.f));
    } else {
        // An active hero shows its own level and its stats as computed for stage mode, with the
        // captain's grade passed in for the bonuses that follow it.
        auto hero = HeroDataSet::getHero(heroId);
        int level = hero->GetHeroLevel(features::PartyType::None);
        _levelText->setText(foundation::ZUtil::commaNotation(level));
        for (auto& [type, slot] : _slotDic)
            slot->buildStat(type, hero->GetStatValue(type, captainGrade(), features::GameMode::Stage, false));
    }
    _informationText->setActive(true);
}

// There is no onActivate here or in the toast below, so neither reads parameters; a tap on the
// dimmed background closes them.
void PopupToastInfoAtk::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupToastInfoEtc::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

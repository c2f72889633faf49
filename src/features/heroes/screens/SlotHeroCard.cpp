#include "features/heroes/screens/SlotHeroCard.h"

#include <fmt/format.h>

#include "engine/layout/Theme.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::Attribute;

const char* SlotHeroCard::AttributeGlyph(Attribute attribute) {
    switch (attribute) {
        case Attribute::Fire:
            return "🔥";
        case Attribute::Water:
            return "💧";
        case Attribute::Earth:
            return "🌿";
        case Attribute::Wind:
            return "🌀";
        default:
            return "✨";
    }
}

std::string SlotHeroCard::GradeText(int grade, int awake) {
    std::string text;
    for (int i = 0; i < grade; ++i) text += i < awake ? "✦" : "★";
    return text;
}

void SlotHeroCard::OnCreate() {
    _thisBtn->onClick.add(*this, [this] {
        if (_clickCb) _clickCb(_heroId);
    });
}

void SlotHeroCard::Build(int heroId, std::function<void(int)> clickCb) {
    // Cards are clones of the list's template; each binds its button on its first fill.
    if (!_created) {
        _created = true;
        OnCreate();
    }
    _heroId = heroId;
    if (clickCb) _clickCb = std::move(clickCb);
    if (heroId == CAPTAIN_ID) {
        BuildCaptain();
        return;
    }
    auto model = HeroDataSet::getHeroModel(heroId);
    auto hero = HeroDataSet::getHero(heroId);
    int grade = hero && hero->grade != 0 ? hero->grade : (model ? model->base_grade : 1);
    int awake = hero && hero->grade != 0 ? hero->awake : 0;
    _attributeText->setText(AttributeGlyph(model ? model->attribute : Attribute::NONE));
    _levelText->setText(hero ? hero->GetDisplayLevelStr() : "");
    _gradeText->setText(GradeText(grade, awake));
    int skin = hero ? hero->set_skin : 0;
    _heroImage->setSprite(skin == 0 ? fmt::format("thum_{}", heroId) : fmt::format("thum_{}_{}", heroId, skin));
    _objReddot->setActive(hero && HeroDataSet::GetRedDotData(heroId).CanActiveAnything());
    _objFavorite->setActive(hero && hero->is_favorite);
    if (auto* frame = gameObject().getComponent<engine::Image>())
        frame->gradient = std::pair{engine::Theme::color(fmt::format("grade{}", std::clamp(grade, 1, 5))),
                                    engine::Theme::color("card")};
}

void SlotHeroCard::BuildCaptain() {
    // The captain's card: its first preset's element, its level, grade and marks, and its face in its current look.
    auto captain = PlayerDataSet::GetPlayerCaptain();
    auto preset = CaptainDataSet::GetPlayerPreset(1);
    int grade = captain ? captain->grade : 1;
    _attributeText->setText(AttributeGlyph(preset ? preset->attribute : Attribute::NONE));
    _levelText->setText(foundation::Locale::getValue(
        "COMMON.LEVEL", foundation::ZUtil::commaNotation(captain ? captain->GetCaptainLevel(PartyType::None) : 1)));
    _gradeText->setText(GradeText(grade, captain ? captain->awake : 0));
    std::string key = captain ? captain->GetSkeletonKey() : std::string();
    _heroImage->setSprite("captain_thum_" + (key.empty() ? std::string("playable_captain_male") : key));
    _objReddot->setActive(captain &&
                          (captain->CanPromote() || (preset && captain->IsAwaken() && preset->IsRemainPureStar())));
    _objFavorite->setActive(false);
    if (auto* frame = gameObject().getComponent<engine::Image>())
        frame->gradient = std::pair{engine::Theme::color(fmt::format("grade{}", std::clamp(grade, 1, 5))),
                                    engine::Theme::color("card")};
}

}  // namespace features

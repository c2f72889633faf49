/*
 * Fills a card from a hero id and hands that id back on a tap. Activation stores the id and the
 * callback, then Refresh takes either the captain's path or the hero's. Since a reused card can
 * change from one to the other, each path also hides or resets what the other may have left on
 * show. The last function splits an ordered hero list into table rows and the ids that get cards.
 */
#include "features/heroes/screens/SlotHeroCard.h"

#include <fmt/format.h>

#include "engine/layout/Theme.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/screens/SDManager.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

using foundation::Attribute;

namespace {
// The attribute look of the captain's card.
constexpr int kCaptainLook = 4;
}  // namespace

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

// Awakening marks take the place of stars from the left: grade 5 with awake 2 gives "✦✦★★★". The
// length is the grade's, so an awake above the grade only turns all marks, and grade 0 gives an
// empty text.
std::string SlotHeroCard::GradeText(int grade, int awake) {
    std::string text;
    for (int i = 0; i < grade; ++i) text += i < awake ? "✦" : "★";
    return text;
}

ParamRef SlotHeroCard::MakeParam(int heroId, ClickCb clickCb) {
    auto p = makeParam();
    p->set("hero_id", heroId);
    // An empty callback is left out: OnActivate tests only whether the key is there, so a stored
    // empty one would replace the callback the card already has.
    if (clickCb) p->set("click_cb", std::move(clickCb));
    return p;
}

void SlotHeroCard::OnCreate() {
    CustomSlotInterface::OnCreate();
    // The handler reads _clickCb and _heroId at the time of the tap, so one binding serves each
    // later refill of the card.
    _thisBtn->onClick.add(*this, [this] {
        if (_clickCb) _clickCb(_heroId);
    });
}

void SlotHeroCard::OnActivate(const UIParam& param) {
    // Cards are clones of the list's template; each binds its button on its first fill.
    if (!isInit) OnCreate();
    CustomSlotInterface::OnActivate(param);
    _heroId = param.get<int>("hero_id");
    if (param.has("click_cb")) _clickCb = param.get<ClickCb>("click_cb");
    Refresh();
}

// Looks everything up again from the stored id, so it can be called without a new parameter to
// show changed data. The captain's id leaves before the hero lookups.
void SlotHeroCard::Refresh() {
    if (_heroId == CAPTAIN_ID) {
        BuildCaptain();
        return;
    }
    hero = HeroDataSet::getHero(_heroId);
    heroModel = HeroDataSet::getHeroModel(_heroId);
    BuildHero();
}

// Keeps the grade within 1 to 5 before naming the theme colour: 0 gives "grade1" and 7 gives
// "grade5". A card without an image on its own object gets no frame.
void SlotHeroCard::frame(int grade) {
    if (auto* image = gameObject().getComponent<engine::Image>())
        image->gradient = std::pair{engine::Theme::color(fmt::format("grade{}", std::clamp(grade, 1, 5))),
                                    engine::Theme::color("card")};
}

void SlotHeroCard::BuildHero() {
    if (heroModel) {
        _attributeType->active(heroModel->attribute);
        showSprite(*_roleImage, foundation::CommonEnumUtil::getRoleSprite(heroModel->role).name);
    }
    _heroNameText->setText(HeroDataSet::GetName(_heroId));
    // Base grade of the table, or 1 without a row. The frame follows the hero's own grade where it
    // has one: base 3 and own grade 5 give a grade 5 frame, while a missing hero or an own grade
    // of 0 keeps 3.
    int baseGrade = heroModel ? heroModel->base_grade : 1;
    int shownGrade = baseGrade;
    if (hero) {
        _levelText->setText(hero->GetDisplayLevelStr());
        if (hero->grade != 0) {
            _heroGradeObj->Build(*hero);
            shownGrade = hero->grade;
        } else {
            _heroGradeObj->BuildGrade(baseGrade, 0);
        }
    } else {
        _levelText->setText("");
        _heroGradeObj->BuildGrade(baseGrade, 0);
    }
    // Undoes the captain's look on a reused card: there the figure is on and the thumbnail hidden.
    if (_captainSD) _captainSD->gameObject().setActive(false);
    _heroImage->gameObject().setActive(true);
    _heroImage->setSprite(ResourceManager::getHeroThumbnail(_heroId, false));
    _disableObj->setActive(false);
    _objReddot->setActive(HeroDataSet::GetRedDotData(_heroId).CanActiveAnything());
    _objFavorite->setActive(hero && hero->is_favorite);
    frame(shownGrade);
}

void SlotHeroCard::BuildCaptain() {
    // The captain's card: the player's name, the captain's level and rank, and its face in its current look.
    hero = nullptr;
    // Both references are public, so they are cleared lest a reader of a reused card still finds
    // the previous hero.
    heroModel = nullptr;
    auto captain = PlayerDataSet::GetPlayerCaptain();
    auto preset = CaptainDataSet::GetPlayerPreset(1);
    _attributeType->active(kCaptainLook);
    auto player = PlayerDataSet::getPlayer();
    _heroNameText->setText(player ? player->name : std::string());
    _levelText->setText(foundation::Locale::getValue(
        "COMMON.LEVEL", foundation::ZUtil::commaNotation(captain ? captain->GetCaptainLevel(PartyType::None) : 1)));
    if (captain)
        _heroGradeObj->Build(*captain);
    else
        _heroGradeObj->BuildGrade(1, 0);
    // The role of the captain's first preset: a card reused from a hero's would otherwise keep that hero's role.
    if (preset) showSprite(*_roleImage, foundation::CommonEnumUtil::getRoleSprite(preset->role).name);
    if (_captainSD) {
        // The figure wears the looks the player chose; the loading shows it once it is in. A card that showed a
        // hero's thumbnail before hides it.
        _heroImage->gameObject().setActive(false);
        SDManager::loadCaptainAssetUI(&*_captainSD, captain ? captain->captainView : nullptr, SDManager::ANIM_IDLE,
                                      nullptr);
    } else {
        std::string key = captain ? captain->GetSkeletonKey() : std::string();
        _heroImage->gameObject().setActive(true);
        // Without a captain, or with an empty skeleton key, the sprite becomes
        // "captain_thum_playable_captain_male".
        _heroImage->setSprite("captain_thum_" + (key.empty() ? std::string("playable_captain_male") : key));
    }
    // A possible promotion is enough for the dot. The preset's own dot counts only for an awakened
    // captain that has the preset.
    _objReddot->setActive(captain && (captain->CanPromote() || (captain->IsAwaken() && preset && preset->IsRedDot())));
    _disableObj->setActive(false);
    _objFavorite->setActive(false);
    frame(captain ? captain->grade : 1);
}

// Keeps the given order in both lists, but their positions need not match: three heroes, one of
// them without a role, give three rows and two card ids. Find a hero in the rows by id, not by its
// card's index.
HeroCards HeroCards::Of(const std::vector<Ref<Hero>>& heroes) {
    HeroCards out;
    for (auto& hero : heroes) {
        auto row = hero->heroModel();
        if (!row) continue;  // a hero the tables lack has nothing to show or to step to
        out.rows.push_back(row);
        if (row->role != foundation::Role::NONE) out.cardIds.push_back(row->id);
    }
    return out;
}

}  // namespace features

/*
 * Draws small hero thumbnails in two forms. ObjSoul keeps the hero id from its parameters and
 * builds frame and picture from it, while SlotUnitThumb switches between three objects so that
 * just one look is visible. In both, id 0 means no hero.
 */
#include "features/home/screens/ObjSoul.h"

#include "engine/scene/GameObject.h"
#include "features/heroes/data/HeroDataSet.h"
#include "foundation/assets/ResourceManager.h"

ParamRef ObjSoul::MakeParam(int heroId) {
    auto p = ::makeParam();
    p->set("hero_id", heroId);
    return p;
}

void ObjSoul::onActive(const ParamRef& param) {
    if (!param) engine::fail("the soul icon needs a hero id");
    _heroId = param->get<int>("hero_id");
    BuildSoul();
}

void ObjSoul::BuildSoul() {
    if (_heroId == 0) {
        _uiTypeSetting->active(1);
        _thum->setSprite(engine::SpriteRef());
        return;
    }
    auto model = features::HeroDataSet::getHeroModel(_heroId);
    if (!model) return;  // no row: the icon keeps its previous look
    // Settings count from 0 and grades from 1, so base grade 3 selects setting 2.
    _uiTypeSetting->active(model->base_grade - 1);
    _thum->setSprite(ResourceManager::getHeroThumbnail(_heroId, true));
}

void SlotUnitThumb::only(engine::GameObject& shown) {
    // Compares addresses, so the argument must be one of these three members; any other object
    // would hide all of them.
    for (auto* o : {&*_emptyObj, &*_nonEmptyObj, &*_blindObj}) o->setActive(o == &shown);
}

void SlotUnitThumb::BuildEmpty() { only(*_emptyObj); }
void SlotUnitThumb::BuildBlind() { only(*_blindObj); }

void SlotUnitThumb::Build(int heroId, int skin) {
    if (heroId == 0) return BuildEmpty();
    if (heroId == -1) return BuildBlind();
    only(*_nonEmptyObj);
    _thumbnailImage->setSprite(ResourceManager::getHeroThumbnail(heroId, skin));
}

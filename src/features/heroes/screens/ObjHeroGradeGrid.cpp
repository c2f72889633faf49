/*
 * Shows the rank of a hero or captain, and one soul socket of an awakening. The rank has two rows,
 * and the awakening count picks between them: at zero the first row shows one star per grade,
 * above zero that row goes dark and the second shows one mark per awakening. The socket reads back
 * the values packed by MakeParam, then shows either an attribute icon or the chosen hero's soul.
 */
#include "features/heroes/screens/ObjHeroGradeGrid.h"

#include "engine/scene/GameObject.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/home/screens/ObjSoul.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

// Grade 4 with awakening 0 turns on the first four stars; grade 4 with awakening 2 turns on two
// marks and no star. A count above a list's length turns on the whole list.
void ObjHeroGradeGrid::BuildGrade(int grade_, int awaken_) {
    grade = grade_;
    awaken = awaken_;
    for (size_t i = 0; i < _normalGradeObjList.size(); ++i)
        _normalGradeObjList[static_cast<long long>(i)].setActive(awaken < 1 && static_cast<int>(i) < grade);
    for (size_t i = 0; i < _awakenGradeObjList.size(); ++i)
        _awakenGradeObjList[static_cast<long long>(i)].setActive(awaken >= 1 && static_cast<int>(i) < awaken);
    _normalGradeObj->setActive(awaken == 0);
    _awakenGradeObj->setActive(awaken > 0);
}

void ObjHeroGradeGrid::Build(const Hero& hero) { BuildGrade(hero.grade, hero.awake); }

void ObjHeroGradeGrid::Build(const PlayerCaptain& captain) { BuildGrade(captain.grade, captain.awake); }

ParamRef ObjAwakenSoul::MakeParam(bool isEmpty, int heroId, bool isLack) {
    auto p = ::makeParam();
    p->set("is_empty", isEmpty);
    p->set("hero_id", heroId);
    p->set("is_lack", isLack);
    return p;
}

void ObjAwakenSoul::BuildInfo(const ParamRef& param) {
    if (!param) engine::fail("the awaken soul needs its values");
    _isEmpty = param->get<bool>("is_empty");
    _heroId = param->get<int>("hero_id");
    _isLack = param->get<bool>("is_lack");
    if (_isEmpty) {
        _uiTypeSetting->active(1);
        // A socket that names no hero asks for any element.
        auto model = _heroId ? HeroDataSet::getHeroModel(_heroId) : nullptr;
        showSprite(*_attributeImage, foundation::CommonEnumUtil::getAttributeSprite(
                                         model ? model->attribute : foundation::Attribute::Normal)
                                         .name);
    } else {
        _uiTypeSetting->active(0);
        _objSoul->onActive(ObjSoul::MakeParam(_heroId));
    }
    if (_enumValueText) _enumValueText->color = _isLack ? engine::Color(1, 0, 0, 1) : engine::Color(1, 1, 1, 1);
}

}  // namespace features

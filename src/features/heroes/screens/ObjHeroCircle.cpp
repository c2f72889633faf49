#include "features/heroes/screens/ObjHeroCircle.h"

#include "features/heroes/data/HeroDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

ParamRef ObjHeroCircle::MakeParam(int heroId, PageHeroInfo::IUIHeroInfo* uiHeroInfo) {
    auto p = ::makeParam();
    p->set("heroId", heroId);
    p->set("iUiHeroInfo", uiHeroInfo);
    return p;
}

void ObjHeroCircle::OnCreate() {
    CustomSlotInterface::OnCreate();
    // The page below is kept: it is the hero list the hero page browses, and closing the hero page goes back to it.
    _thisBtn->onClick().add(*this, [this] {
        bool pageShowing = UIManager::current(UI::Layer::Page) != nullptr;
        UIManager::show(UI::Type::HeroInfo,
                        PageHeroInfo::MakeParam(_heroId, _uiHeroInfo, false, 1, PageHeroInfo::PanelType::LevelUp),
                        pageShowing);
    });
}

void ObjHeroCircle::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _heroId = param.get<int>("heroId");
    _uiHeroInfo = param.getOr<PageHeroInfo::IUIHeroInfo*>("iUiHeroInfo", nullptr);
    Build();
}

void ObjHeroCircle::Build() {
    // An owned hero shows the skin it wears.
    if (auto sprite = ResourceManager::getHeroThumbnail(_heroId, false)) _thumImg->setSprite(sprite);
    auto model = HeroDataSet::getHeroModel(_heroId);
    int attribute = model ? static_cast<int>(model->attribute) : 0;
    _attributeUITypeSetting->active(attribute >= 0 && attribute <= 4 ? attribute : 0);
}

}  // namespace features

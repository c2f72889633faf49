#pragma once
#include "engine/layout/View.h"
#include "engine/widgets/Image.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// A round hero portrait in its element's frame; a tap opens the hero's page, walking the list it came from.
class ObjHeroCircle : public CustomSlotInterface {
    COMPONENT(ObjHeroCircle)
public:
    VIEW(UIButtonUtil, _thisBtn);
    VIEW(engine::Image, _thumImg);
    VIEW(UITypeSetting, _attributeUITypeSetting);

    static ParamRef MakeParam(int heroId, PageHeroInfo::IUIHeroInfo* uiHeroInfo);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    int heroId() const { return _heroId; }

private:
    void Build();
    int _heroId = 0;
    PageHeroInfo::IUIHeroInfo* _uiHeroInfo = nullptr;
};

}  // namespace features

#pragma once
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/widgets/Image.h"
#include "foundation/core/Bean.h"
#include "foundation/ui/UIParam.h"
#include "foundation/ui/UITypeSetting.h"

/// The hero-soul icon of reward lists and promotion costs: the hero's thumbnail in a frame of its base grade.
class ObjSoul : public engine::Component {
    COMPONENT(ObjSoul)
public:
    VIEW(UITypeSetting, _uiTypeSetting);
    VIEW(engine::Image, _thum);

    static ParamRef MakeParam(int heroId);
    void onActive(const ParamRef& param);
    void BuildSoul();
    int heroId() const { return _heroId; }

private:
    int _heroId = 0;
};

/// A hero thumbnail with an empty and a hidden look (an opponent's unrevealed hero).
class SlotUnitThumb : public engine::Component {
    COMPONENT(SlotUnitThumb)
public:
    VIEW(engine::GameObject, _emptyObj);
    VIEW(engine::GameObject, _nonEmptyObj);
    VIEW(engine::GameObject, _blindObj);
    VIEW(engine::Image, _thumbnailImage);

    /// 0 shows the empty look, -1 the hidden one, any other id the hero in that skin.
    void Build(int heroId, int skin);
    void BuildEmpty();
    void BuildBlind();

private:
    void only(engine::GameObject& shown);
};

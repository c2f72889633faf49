#pragma once
#include <functional>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/heroes/data/Hero.h"

namespace features {

/// One hero of a hero list: element, figure, level, stars (awakening marks replace them), a frame in the grade's
/// colour, the red dot and the favourite mark. A tap hands the hero id to the list.
class SlotHeroCard : public engine::Component {
    COMPONENT(SlotHeroCard)
public:
    static constexpr int CAPTAIN_ID = 10000;
    VIEW(engine::Label, _attributeText);
    VIEW(engine::Image, _heroImage);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Label, _gradeText);
    VIEW(engine::GameObject, _objReddot);
    VIEW(engine::GameObject, _objFavorite);
    VIEW(engine::Button, _thisBtn);

    void OnCreate();
    void Build(int heroId, std::function<void(int)> clickCb);
    void Refresh() { Build(_heroId, _clickCb); }
    int heroId() const { return _heroId; }

    /// The stars of a grade, with the first `awake` of them shown as awakening marks.
    static std::string GradeText(int grade, int awake);
    static const char* AttributeGlyph(foundation::Attribute attribute);

private:
    void BuildCaptain();
    int _heroId = 0;
    std::function<void(int)> _clickCb;
    bool _created = false;
};

}  // namespace features

#pragma once
#include <functional>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/data/HeroTables.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIParam.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// What a hero list makes of its ordered heroes: the table row of each (the list the hero page steps through from
/// it) and the heroes that get a card. A row of no role is listed but gets no card.
struct HeroCards {
    std::vector<Ref<HeroModel>> rows;
    std::vector<int> cardIds;

    static HeroCards Of(const std::vector<Ref<Hero>>& heroes);
};

/// One hero of a hero list: element, role, name, level, stars (awakening marks replace them), thumbnail, the red
/// dot and the favourite mark. The id 10000 stands for the player's captain. A tap hands the hero id to the list.
class SlotHeroCard : public CustomSlotInterface {
    COMPONENT(SlotHeroCard)
public:
    static constexpr int CAPTAIN_ID = 10000;
    using ClickCb = std::function<void(int heroId)>;

    VIEW(engine::Label, _levelText);
    VIEW(UITypeSetting, _attributeType);
    VIEW(engine::Image, _roleImage);
    VIEW(engine::Image, _heroImage);
    /// The captain's figure in its chosen looks, on the captain's card (a layout may leave it out).
    VIEW_OPTIONAL(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::Label, _heroNameText);
    VIEW(engine::Button, _thisBtn);
    VIEW(engine::GameObject, _disableObj);
    VIEW(ObjHeroGradeGrid, _heroGradeObj);
    VIEW(engine::GameObject, _objReddot);
    VIEW(engine::GameObject, _objFavorite);

    /// "hero_id", and "click_cb" when a callback is given.
    static ParamRef MakeParam(int heroId, ClickCb clickCb);
    using CustomSlotInterface::OnActivate;
    /// A card activated without "click_cb" keeps the callback it had.
    void OnActivate(const UIParam& param) override;
    void Refresh() override;
    void OnCreate() override;
    void SetClickCb(ClickCb cb) { _clickCb = std::move(cb); }
    /// For a card that embeds this one and fills these itself.
    engine::Label& LevelText() { return *_levelText; }
    engine::GameObject& ObjRedDot() { return *_objReddot; }

    int heroId() const { return _heroId; }
    Ref<Hero> hero;
    Ref<HeroModel> heroModel;

    /// The stars of a grade, with the first `awake` of them shown as awakening marks (for one-line texts).
    static std::string GradeText(int grade, int awake);
    static const char* AttributeGlyph(foundation::Attribute attribute);

private:
    void BuildHero();
    void BuildCaptain();
    void frame(int grade);
    int _heroId = 0;
    ClickCb _clickCb;
};

}  // namespace features

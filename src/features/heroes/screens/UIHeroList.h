#pragma once
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "features/heroes/data/HeroTables.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// The hero strip of the Heroes tab: every fielded hero as a card in one scrolling row, the owned magicite, and
/// the way to the full heroes page.
class UIHeroList : public UIBase, public PageHeroInfo::IUIHeroInfo {
    COMPONENT(UIHeroList)
public:
    VIEW(engine::Label, _magiciteText);
    VIEW(engine::RecyclingList, _heroList);
    VIEW(engine::Button, _soulLinkBtn);
    VIEW(engine::Button, _soulConvertBtn);
    VIEW_OPTIONAL(engine::Button, _skinShopBtn);
    VIEW(engine::Button, _expansionBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    const std::vector<Ref<HeroModel>>& CurrentHeroModelList() const override { return _currentHeroModelList; }
    void BuildScroll(bool fresh);
    void BuildMagicite();
    void Refresh() { BuildScroll(false); }
    void ClickHeroSlot(int heroId);
    int firstHeroId() const { return _firstHeroId; }

private:
    std::vector<Ref<HeroModel>> _currentHeroModelList;
    int _firstHeroId = 0;
};

}  // namespace features

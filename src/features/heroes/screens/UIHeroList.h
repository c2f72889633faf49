#pragma once
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "features/heroes/data/HeroTables.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "features/heroes/screens/SlotHeroCard.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

/// The hero strip of the Heroes tab: every fielded hero as a card in one scrolling row, the owned magicite, and
/// the way to the full heroes page.
class UIHeroList : public UIBase, public PageHeroInfo::IUIHeroInfo, public PooledSlotSource<SlotHeroCard> {
    COMPONENT(UIHeroList)
public:
    VIEW(UIObjEnum, _magiciteEnum);
    VIEW(engine::RecyclingList, _heroList);
    VIEW(SlotHeroCard, _tempCard);
    VIEW(engine::Button, _soulLinkBtn);
    /// The soul-link button's locked look, and its red dot while a place waits for a hero.
    VIEW(engine::GameObject, _soulLinkUiEffect);
    VIEW(engine::GameObject, _soulLinkRedDotObj);
    VIEW(engine::Button, _soulConvertBtn);
    VIEW(engine::Button, _shopBtn);
    VIEW(engine::Button, _expansionBtn);
    /// Where a tutorial points at the first hero: it acts as a tap on that hero's card.
    VIEW(engine::Button, _tutorialSlotBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    const std::vector<Ref<HeroModel>>& CurrentHeroModelList() const override { return _currentHeroModelList; }
    void BuildScroll(bool fresh);
    void BuildMagicite();
    void BuildSoulLinkBtn();
    void Refresh() { BuildScroll(false); }
    void ClickHeroSlot(int heroId);
    int firstHeroId() const { return _firstHeroId; }

    // The strip is its own source of cards: they come from the pool and go back to it as they scroll by.
    void fillSlot(engine::GameObject& slot, int index) override;
    const SlotPool<SlotHeroCard>* cardPool() const { return pool(); }

private:
    std::vector<Ref<HeroModel>> _currentHeroModelList;
    std::vector<int> _cardIds;  // the heroes' cards, after the captain's
    int _firstHeroId = 0;
};

}  // namespace features

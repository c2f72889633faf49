/*
 * Feeds a recycling card grid from the filtered and sorted hero list, and keeps the matching model
 * list that an opened hero page steps through. Opening the page resets the filter and builds the
 * grid anew. Until the page closes, hero and captain messages redraw the grid in place and work
 * out the red dots again.
 */
#include "features/heroes/screens/PageHeroList.h"

#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/PageCaptainInfo.h"

#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/heroes/logic/HeroLogic.h"
#include "features/heroes/screens/PopupSoulConversion.h"
#include "features/heroes/screens/SlotHeroCard.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/MM.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Attribute;
using foundation::MM;
using foundation::MMKey;

void PageHeroList::onCreate() {
    UIBase::onCreate();
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
    if (_captainBtn)
        _captainBtn->onClick.add(
            *this, [] { UIManager::show(UI::Type::CaptainInfo, PageCaptainInfo::MakeParam(nullptr, 1), true); });
    _soulConvertBtn->onClick.add(*this, [] { PopupSoulConversion::Open(); });
    SetUpLoopScroll(*_heroList, *_tempCard, 10);
}

// The list hands over a reused slot and its position, and the card is filled from the id at that
// position. A slot without a card, or an index outside the ids, is left untouched.
void PageHeroList::fillSlot(engine::GameObject& slot, int index) {
    auto* card = slot.getComponent<SlotHeroCard>();
    if (!card || index < 0 || index >= static_cast<int>(_cardIds.size())) return;
    card->OnActivate(
        *SlotHeroCard::MakeParam(_cardIds[static_cast<size_t>(index)], [this](int id) { ClickHeroSlot(id); }));
}

void PageHeroList::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The filter never survives a reopening.
    _filter.Init();
    _uiFilter->initData(*this, nullptr);
    BuildScroll(true);
    BuildCaptainRedDot();
    BuildFilterRedDots();
    // These keys must match the ones taken off in onDeactivate, or a closed page would go on
    // rebuilding itself.
    for (auto key : {MMKey::HeroChange, MMKey::HeroSkinChange, MMKey::CaptainChange, MMKey::CaptainChangeSkin})
        MM::sub(key, this, &PageHeroList::RefreshAll);
}

void PageHeroList::onDeactivate() {
    UIBase::onDeactivate();
    for (auto key : {MMKey::HeroChange, MMKey::HeroSkinChange, MMKey::CaptainChange, MMKey::CaptainChangeSkin})
        MM::unsub(key, this, &PageHeroList::RefreshAll);
}

void PageHeroList::RefreshAll() {
    BuildScroll(false);
    BuildFilterRedDots();
    BuildCaptainRedDot();
}

// Either source lights the dot: a captain who can be promoted, or a dot on preset 1. A missing
// captain or preset counts as nothing to show.
void PageHeroList::BuildCaptainRedDot() {
    if (!_captainRedDot) return;
    auto captain = PlayerDataSet::GetPlayerCaptain();
    auto preset = CaptainDataSet::GetPlayerPreset(1);
    _captainRedDot->setActive((captain && captain->CanPromote()) || (preset && preset->IsRedDot()));
}

// Rows and card ids come from one pass over the same list and are replaced together, before the
// list gets its new count, because fillSlot looks ids up by index.
void PageHeroList::BuildScroll(bool fresh) {
    auto cards = HeroCards::Of(HeroListManager::filterSorting(HeroListManager::HaveHeroList(), _filter));
    _currentHeroModelList = std::move(cards.rows);
    _cardIds = std::move(cards.cardIds);
    if (fresh)
        _heroList->build(static_cast<int>(_cardIds.size()));
    else
        _heroList->refresh(static_cast<int>(_cardIds.size()));
}

void PageHeroList::BuildFilterRedDots() {
    // Every element starts at false, so a dot goes out once no hero of that element has anything
    // left to activate.
    engine::Dict<Attribute, bool> dots{
        {Attribute::Fire, false}, {Attribute::Water, false}, {Attribute::Earth, false}, {Attribute::Wind, false}};
    // Walks the unfiltered list, so an element hidden by the current filter can still show its
    // dot.
    for (auto& hero : HeroListManager::HaveHeroList()) {
        auto model = hero->heroModel();
        if (model && HeroDataSet::GetRedDotData(hero->hero_id).CanActiveAnything() && dots.contains(model->attribute))
            dots.set(model->attribute, true);
    }
    _uiFilter->SetAttributeRedDots(dots);
}

void PageHeroList::ClickHeroSlot(int heroId) {
    // Passing this page as the opener makes the hero page walk the filtered order shown here.
    UIManager::show(UI::Type::HeroInfo,
                    PageHeroInfo::MakeParam(heroId, this, false, 1, PageHeroInfo::PanelType::LevelUp), true);
}

}  // namespace features

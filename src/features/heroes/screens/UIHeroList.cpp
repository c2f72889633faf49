/*
 * Runs the hero list page, with the captain's card in front of the heroes that HeroListManager
 * returns. BuildScroll stores the card ids, and fillSlot later turns a list index into one of
 * them, so the ids must be in place before the list is built or refreshed. Taps on cards and on
 * the tutorial button meet in ClickHeroSlot. Subscriptions held between activation and
 * deactivation keep the cards, the magicite and the soul link button up to date.
 */
#include "features/heroes/screens/UIHeroList.h"

#include "features/captain/screens/PageCaptainInfo.h"

#include "features/heroes/screens/PopupSoulConversion.h"
#include "features/heroes/screens/soul_link/PageSoulLink.h"

#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/MM.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::MM;
using foundation::MMKey;

namespace {
// Messages that refresh the whole list. Subscribing and unsubscribing both loop over this array,
// so a key added here is handled on both sides.
constexpr MMKey kRefreshKeys[] = {MMKey::HeroChange, MMKey::GachaDirectionFinish, MMKey::CaptainChange,
                                  MMKey::HeroSkinChange, MMKey::CaptainChangeSkin};
}

void UIHeroList::onCreate() {
    UIBase::onCreate();
    _soulLinkBtn->onClick.add(*this, [] { PageSoulLink::Open(); });
    _soulConvertBtn->onClick.add(*this, [] { PopupSoulConversion::Open(); });
    _shopBtn->onClick.add(*this, [] { UIManager::show(UI::Type::ShopInAppSkin); });
    _expansionBtn->onClick.add(*this, [] { UIManager::show(UI::Type::HeroListPage); });
    _tutorialSlotBtn->onClick.add(*this, [this] {
        // With no hero listed there is no card to stand for: the tap would open the page of hero 0.
        if (_firstHeroId != 0) ClickHeroSlot(_firstHeroId);
    });
    _magiciteEnum->OnCreate(foundation::ResultItem::Target::Magicite, false);
    InitSlots(*_heroList, *_tempCard, 10);
}

void UIHeroList::fillSlot(engine::GameObject& slot, int index) {
    auto* card = slot.getComponent<SlotHeroCard>();
    // An index equal to the size is valid because the captain takes index 0: three ids use indices
    // 0 to 3, and index 3 reads _cardIds[2].
    if (!card || index < 0 || index > static_cast<int>(_cardIds.size())) return;
    // The captain's card comes first, then the heroes of the list.
    int id = index == 0 ? SlotHeroCard::CAPTAIN_ID : _cardIds[static_cast<size_t>(index - 1)];
    card->OnActivate(*SlotHeroCard::MakeParam(id, [this](int id) { ClickHeroSlot(id); }));
}

void UIHeroList::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    platform::PluginManager::LogEvent("log_ui_open_herolist");
    BuildMagicite();
    BuildScroll(true);
    BuildSoulLinkBtn();
    for (auto key : kRefreshKeys) MM::sub(key, this, &UIHeroList::Refresh);
    MM::sub(MMKey::ChangeMagicite, this, &UIHeroList::BuildMagicite);
    MM::sub(MMKey::SoulLinkOriginChange, this, &UIHeroList::BuildSoulLinkBtn);
    // The bottom menu covers the switch to this tab with these two overlays.
    foundation::LoadingManager::endLoading(foundation::LoadingType::Below, [] {
        foundation::LoadingManager::endLoading(foundation::LoadingType::Transparent);
    });
}

// Has to mirror the subscriptions of onActivate; one left behind would go on updating the page
// after it is closed.
void UIHeroList::onDeactivate() {
    UIBase::onDeactivate();
    for (auto key : kRefreshKeys) MM::unsub(key, this, &UIHeroList::Refresh);
    MM::unsub(MMKey::ChangeMagicite, this, &UIHeroList::BuildMagicite);
    MM::unsub(MMKey::SoulLinkOriginChange, this, &UIHeroList::BuildSoulLinkBtn);
}

void UIHeroList::BuildSoulLinkBtn() {
    bool unlocked = ContentsDataSet::IsContentsUnlock(ContentsType::SoulLink);
    auto link = HeroDataSet::GetPlayerSoulLink();
    // While soul link is locked the effect object is on and the red dot off. Once unlocked, the
    // dot shows as long as there is a link that is not yet full.
    _soulLinkUiEffect->setActive(!unlocked);
    _soulLinkRedDotObj->setActive(unlocked && link && !link->IsFull());
}

void UIHeroList::BuildMagicite() {
    auto res = PlayerDataSet::playerResource();
    // Counts as 0 while there is no player resource.
    _magiciteEnum->BuildValue(res ? res->magicite : BBNumber(0));
}

// Takes a new copy of the manager's order each time. The rows also hold heroes without a card, so
// only _cardIds gives the length of the list.
void UIHeroList::BuildScroll(bool fresh) {
    auto cards = HeroCards::Of(HeroListManager::HaveHeroList());
    _currentHeroModelList = std::move(cards.rows);
    _cardIds = std::move(cards.cardIds);
    _firstHeroId = _cardIds.empty() ? 0 : _cardIds.front();
    // One more than the ids, for the captain: with no heroes the list still has one card.
    int count = static_cast<int>(_cardIds.size()) + 1;
    if (fresh)
        _heroList->build(count);
    else
        _heroList->refresh(count);
}

// The captain's id stands for no hero row, so it has to leave for its own page before the hero
// page is opened with it.
void UIHeroList::ClickHeroSlot(int heroId) {
    if (heroId == SlotHeroCard::CAPTAIN_ID) {
        UIManager::show(UI::Type::CaptainInfo, PageCaptainInfo::MakeParam(this, 1), false);
        return;
    }
    UIManager::show(UI::Type::HeroInfo,
                    PageHeroInfo::MakeParam(heroId, this, true, 1, PageHeroInfo::PanelType::LevelUp), false);
}

}  // namespace features

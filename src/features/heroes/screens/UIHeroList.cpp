#include "features/heroes/screens/UIHeroList.h"

#include "features/captain/screens/PageCaptainInfo.h"

#include "features/heroes/screens/PopupSoulConversion.h"
#include "features/heroes/screens/soul_link/PageSoulLink.h"

#include "features/heroes/logic/HeroListManager.h"
#include "features/heroes/screens/SlotHeroCard.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/MM.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::MM;
using foundation::MMKey;

namespace {
constexpr MMKey kRefreshKeys[] = {MMKey::HeroChange, MMKey::CaptainChange, MMKey::HeroSkinChange,
                                  MMKey::CaptainChangeSkin};
}

void UIHeroList::onCreate() {
    UIBase::onCreate();
    _soulLinkBtn->onClick.add(*this, [] { PageSoulLink::Open(); });
    _soulConvertBtn->onClick.add(*this, [] { PopupSoulConversion::Open(); });
    if (_skinShopBtn) _skinShopBtn->onClick.add(*this, [] { UIManager::show(UI::Type::ShopInAppSkin); });
    _expansionBtn->onClick.add(*this, [] { UIManager::show(UI::Type::HeroListPage); });
    _heroList->onFill = [this](engine::GameObject& row, int i) {
        // The captain's card comes first, then the heroes of the list.
        int id = i == 0 ? SlotHeroCard::CAPTAIN_ID : _currentHeroModelList.at(static_cast<size_t>(i - 1))->id;
        if (auto* card = row.getComponent<SlotHeroCard>()) card->Build(id, [this](int id) { ClickHeroSlot(id); });
    };
}

void UIHeroList::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    BuildMagicite();
    BuildScroll(true);
    for (auto key : kRefreshKeys) MM::sub(key, this, &UIHeroList::Refresh);
    MM::sub(MMKey::ChangeMagicite, this, &UIHeroList::BuildMagicite);
    // The bottom menu covers the switch to this tab with these two overlays.
    foundation::LoadingManager::endLoading(foundation::LoadingType::Below, [] {
        foundation::LoadingManager::endLoading(foundation::LoadingType::Transparent);
    });
}

void UIHeroList::onDeactivate() {
    UIBase::onDeactivate();
    for (auto key : kRefreshKeys) MM::unsub(key, this, &UIHeroList::Refresh);
    MM::unsub(MMKey::ChangeMagicite, this, &UIHeroList::BuildMagicite);
}

void UIHeroList::BuildMagicite() {
    auto res = PlayerDataSet::playerResource();
    _magiciteText->setText("✨ " + (res ? res->magicite : BBNumber(0)).toSimpleString());
}

void UIHeroList::BuildScroll(bool fresh) {
    _currentHeroModelList.clear();
    _firstHeroId = 0;
    for (auto& hero : HeroListManager::HaveHeroList()) {
        auto model = hero->heroModel();
        if (!model || model->role == foundation::Role::NONE) continue;
        if (_firstHeroId == 0) _firstHeroId = model->id;
        _currentHeroModelList.push_back(model);
    }
    int count = static_cast<int>(_currentHeroModelList.size()) + 1;
    if (fresh)
        _heroList->build(count);
    else
        _heroList->refresh(count);
}

void UIHeroList::ClickHeroSlot(int heroId) {
    if (heroId == SlotHeroCard::CAPTAIN_ID) {
        UIManager::show(UI::Type::CaptainInfo, PageCaptainInfo::MakeParam(this, 1), false);
        return;
    }
    UIManager::show(UI::Type::HeroInfo,
                    PageHeroInfo::MakeParam(heroId, this, true, 1, PageHeroInfo::PanelType::LevelUp), false);
}

}  // namespace features

/*
 * Splits one hero's attack over three lists of slots and prints the sum. The opener packs the hero
 * with MakeParam, and onActivate reads it back under the same key. Slots are filled by position,
 * so their order in each list decides what they show.
 */
#include "features/corvane/screens/ship/PopupHeroInfoCorvaneAtk.h"

#include "features/heroes/data/HeroTables.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::StatType;

ParamRef PopupHeroInfoCorvaneAtk::MakeParam(Ref<Hero> hero) {
    auto p = makeParam();
    p->set("hero", std::move(hero));
    return p;
}

void PopupHeroInfoCorvaneAtk::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _infoBtn->onClick.add(*this, [] { UIManager::show(UI::Type::ToastInfoCorvaneATK); });
}

void PopupHeroInfoCorvaneAtk::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _hero = param ? param->getOr<Ref<Hero>>("hero", nullptr) : nullptr;
    // The hero status always passes its hero; without one there is nothing to show.
    if (!_hero) {
        _sumValueText->setText("");
        return;
    }
    for (size_t i = 0; i < _slotStatList.size(); ++i) {
        int idx = static_cast<int>(i);
        // Slot 0 shows the soul link attack; each later slot passes its own index to the query, so
        // slot 2 asks for factor 2.
        BBNumber v = idx == 0 ? _hero->GetStatValueSoulLink(StatType::Atk) : _hero->GetCorvaneAtkStatValue(idx);
        _slotStatList[static_cast<long long>(i)].BuildCorvaneAtkStat(idx, v);
    }
    auto indoor = _hero->GetIndoorStatValue();
    auto it = indoor.find(StatType::Atk);
    // A hero with no attack entry among the indoor stats shows zero.
    _sumValueText->setText((it == indoor.end() ? BBNumber::Zero : it->second).toSimpleString(0, 2));
    const PartyType parties[] = {
        PartyType::Basic,          PartyType::Wasteland,     PartyType::FlyIslandFire, PartyType::FlyIslandWater,
        PartyType::FlyIslandEarth, PartyType::FlyIslandWind, PartyType::Raid};
    // The bound of 7 is the length of parties: extra slots stay untouched, and a list of five
    // shows only the first five parties.
    for (size_t i = 0; i < _partyEnhanceSlotStatList.size() && i < 7; ++i)
        _partyEnhanceSlotStatList[static_cast<long long>(i)].BuildPartyEnhance(static_cast<int>(parties[i]));
    auto model = _hero->heroModel();
    // A hero without a model is given the Tanker role for both main stage bonuses.
    auto role = model ? model->role : foundation::Role::Tanker;
    if (_mainStageSlotStatList.size() > 0) _mainStageSlotStatList[0].BuildMainStageBuff(true, role);
    if (_mainStageSlotStatList.size() > 1) _mainStageSlotStatList[1].BuildMainStageBuff(false, role);
}

}  // namespace features

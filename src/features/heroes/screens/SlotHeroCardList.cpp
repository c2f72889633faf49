/*
 * Fills one entry of a party picker and passes its taps to the ObjPartyEditList named in the
 * parameter. Activation stores the hero id, the list pointer and the ban flag, and the button
 * handlers read these when tapped. The pointer is not owned, so the list has to outlive its use
 * here. Without a list the entry still shows its hero and opens its page, but neither places nor
 * removes anyone.
 */
#include "features/heroes/screens/SlotHeroCardList.h"

#include <fmt/format.h>

#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/islands/data/IslandsRules.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

using foundation::Locale;

ParamRef SlotHeroCardList::MakeParam(int heroId, ObjPartyEditList* partyEditList, bool isEqual, bool isContains,
                                     bool isBan) {
    auto p = makeParam();
    p->set("hero_id", heroId);
    p->set("party_edit_list", partyEditList);
    p->set("is_equal", isEqual);
    p->set("is_contains", isContains);
    p->set("is_ban", isBan);
    return p;
}

void SlotHeroCardList::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] {
        // The ban stops only the placing; the info button still works for a banned hero.
        if (_isBan || !_partyEditList) return;
        _partyEditList->PartySetMember(_heroId);
    });
    _unmountBtn->onClick.add(*this, [this] {
        if (_partyEditList) _partyEditList->PartyRemoveMember();
    });
    _infoBtn->onClick.add(*this, [this] {
        // Preset 1 is the fallback when there is no list or its party is not found; otherwise the
        // hero page gets the captain preset of the party being edited.
        int preset = 1;
        if (_partyEditList)
            if (auto party = PartyDataSet::GetParty(_partyEditList->partyType())) preset = party->captain_preset_id;
        UIManager::show(
            UI::Type::HeroInfo,
            PageHeroInfo::MakeParam(_heroId, _partyEditList, false, preset, PageHeroInfo::PanelType::LevelUp), true);
    });
}

void SlotHeroCardList::OnActivate(const UIParam& param) {
    // The handlers are bound once per entry. Binding them on each refill would make one tap run
    // the same action several times.
    if (!isInit) OnCreate();
    CustomSlotInterface::OnActivate(param);
    _heroId = param.get<int>("hero_id");
    // The list may be missing from the parameter, unlike the hero id and the three flags, which
    // are read without a fallback.
    _partyEditList = param.getOr<ObjPartyEditList*>("party_edit_list", nullptr);
    auto hero = HeroDataSet::getHero(_heroId);
    auto model = HeroDataSet::getHeroModel(_heroId);

    _thumbnailImage->setSprite(ResourceManager::getHeroThumbnail(_heroId, false));
    if (model) {
        showSprite(*_roleImage, foundation::CommonEnumUtil::getRoleSprite(model->role).name);
        _attributeTypeSetting->active(static_cast<int>(model->attribute));
    }
    _infoBtn->gameObject().setActive(ContentsDataSet::IsContentsUnlock(ContentsType::TarrantsTab));
    _levelText->setText(hero ? hero->GetDisplayLevelStr() : "");
    if (hero) _gradeGrid->Build(*hero);
    // The hero's name in the player's language: the table's designer name is one language's working name.
    std::string name = HeroDataSet::GetName(_heroId);
    if (_partyEditList && _partyEditList->IsIslandRosterPicker() && IslandsRosterRules::IsRecommendedHero(_heroId))
        name += Locale::get("ISLANDS.ROSTER_RECOMMEND", "<color=#FFFF00>(推荐)</color>");
    _nameText->setText(name);
    _objFavorite->setActive(hero && hero->is_favorite);

    bool equal = param.get<bool>("is_equal");
    bool contains = param.get<bool>("is_contains");
    // Both marks are cleared first because the entry may have shown another hero. The place being
    // edited wins over the rest of the party: when is_equal and is_contains are both true, only
    // the unmount button appears.
    _unmountBtn->gameObject().setActive(false);
    _mountObj->setActive(false);
    if (equal)
        _unmountBtn->gameObject().setActive(true);
    else if (contains)
        _mountObj->setActive(true);

    // Stored as well as shown, since the tap handler checks it later.
    _isBan = param.get<bool>("is_ban");
    _banObj->setActive(_isBan);
    // Plain opaque white leaves the sprites in their own colours, whatever tint was set before.
    _thumbnailImage->color = engine::Color(1, 1, 1, 1);
    _roleImage->color = engine::Color(1, 1, 1, 1);
    // Switched on whatever the flag says: as a child of _banObj it is seen only while that object
    // is active. A layout without this node is accepted.
    if (auto* ban = _banObj->find("Dim/Img_Ban")) ban->setActive(true);

    bool abyss = _partyEditList && _partyEditList->partyType() == PartyType::AbyssDungeon;
    // The label's parent is switched along with the label, so that nothing of the counter remains
    // outside the abyss.
    if (auto* holder = tText_remainbattle->gameObject().parent()) holder->setActive(abyss);
    tText_remainbattle->gameObject().setActive(abyss);
    if (abyss) {
        // The battles left are the limit less those already fought: a limit of 5 with 2 fought
        // would leave 3.
        int remain =
            AbyssDungeonDataSet::ABYSS_HERO_MAX_BATTLE_COUNT - AbyssDungeonDataSet::GetHeroBattleCount(_heroId);
        tText_remainbattle->setText(SlotPartyEdit::RemainBattleText(remain));
    }
}

}  // namespace features

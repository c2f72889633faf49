#include "features/stage/screens/party/UIPartyInfoMini.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/data/PetDataSet.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/data/HeroTables.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

using features::ContentsDataSet;
using features::ContentsType;
using features::PartyDataSet;

namespace {

void setIcon(engine::Image& image, const foundation::SpriteKey& key) {
    image.setSprite(key.empty() ? nullptr : engine::Sprites::tryFind(key.name));
}

}  // namespace

void SlotFormationPos::Build(int index, int heroId, int skin, bool ban, bool hidden) {
    _slotId = index + 1;
    if (_slotIdText) _slotIdText->setText(std::to_string(_slotId));
    if (_banObj) _banObj->setActive(ban);
    auto model = heroId > 0 ? features::HeroDataSet::getHeroModel(heroId) : nullptr;
    _heroThumbnail->gameObject().setActive(model && !hidden);
    if (hidden) {
        _attributeTypeSetting->active(HIDDEN_LOOK);
        return;
    }
    if (!model) {
        _attributeTypeSetting->active(EMPTY_LOOK);
        return;
    }
    _heroThumbnail->setSprite(ResourceManager::getHeroThumbnail(heroId, skin));
    int look = static_cast<int>(model->attribute);
    _attributeTypeSetting->active(look >= 0 && look < EMPTY_LOOK ? look : EMPTY_LOOK);
}

void UIPartyInfoMini::OnCreate(features::PartyType partyType, std::function<void()> partyEditCb) {
    _partyType = partyType;
    _partyEditCb = std::move(partyEditCb);
    if (_created) return;
    _created = true;
    _partyEditBtn->onClick.add(*this, [this] { OnClickPartyEditBtn(); });
}

void UIPartyInfoMini::OnActivate() {
    auto party = PartyDataSet::GetParty(_partyType);
    auto ids = party ? party->heroIdList() : std::vector<int>(6, 0);
    // The guild boss's heroes that already fought since the day's refill are marked.
    auto guildBoss =
        _partyType == features::PartyType::GuildBoss ? features::GuildBossDataSet::GetPlayerGuildBoss() : nullptr;
    auto used = [&](int id) {
        return guildBoss && std::find(guildBoss->battleHeroList.begin(), guildBoss->battleHeroList.end(), id) !=
                                guildBoss->battleHeroList.end();
    };
    for (size_t i = 0; i < _partySlotList.size(); ++i) {
        int id = i < ids.size() ? ids[i] : 0;
        auto hero = id > 0 ? features::HeroDataSet::getHero(id) : nullptr;
        _partySlotList[static_cast<long long>(i)].Build(static_cast<int>(i), hero ? id : 0, hero ? hero->set_skin : 0,
                                                        hero && used(id), false);
    }

    auto familiar = party ? features::FamiliarDataSet::getFamiliar(party->familiar_id) : nullptr;
    auto familiarRow = familiar ? familiar->getModel() : nullptr;
    if (familiarRow) {
        setIcon(*_familiarThumb, features::FamiliarDataSet::getFamiliarIcon(familiarRow->id, familiarRow->tier));
        _familiarType->active(0);
    } else {
        _familiarType->active(1);
    }
    BuildPet();

    int presetId = party && party->captain_preset_id > 0 ? party->captain_preset_id : 1;
    auto preset = features::CaptainDataSet::GetPlayerPreset(presetId);
    _captainPresetIdText->setText(foundation::ZUtil::commaNotation(presetId));
    if (preset) {
        setIcon(*_captainPresetRoleImage, foundation::CommonEnumUtil::getRoleSprite(preset->role));
        _captainPresetRoleImage->gameObject().setActive(true);
        _captainPresetAttributeType->active(
            preset->attribute == foundation::Attribute::Normal ? 4 : static_cast<int>(preset->attribute));
        _captainPresetNameText->setText(preset->GetName());
    } else {
        _captainPresetNameText->setText(foundation::Locale::get("PARTY.CAPTAIN_PRESET_LOCKED"));
        _captainPresetRoleImage->gameObject().setActive(false);
    }
}

void UIPartyInfoMini::BuildPet() {
    if (!_parThumb || !_parType) return;
    auto pet = ContentsDataSet::IsContentsUnlock(ContentsType::Pet) ? features::PetDataSet::GetPartyFamiliar(_partyType)
                                                                    : nullptr;
    if (!pet) {
        _parType->active(1);
        return;
    }
    auto level = features::PetDataSet::GetPetLevelModel(pet->level);
    setIcon(*_parThumb, features::PetDataSet::getPetIcon(pet->pet_id, level ? level->evolution_level : 0));
    _parType->active(0);
}

void UIPartyInfoMini::OnClickPartyEditBtn() {
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::PartyEdit)) {
        UIManager::playToast(ContentsDataSet::GetLockToastMessage(ContentsType::PartyEdit));
        return;
    }
    UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(_partyType), true);
    if (_partyEditCb) _partyEditCb();
}

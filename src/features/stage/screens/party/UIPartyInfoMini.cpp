/*
 * Draws a party summary from the stored party of one content type and opens the edit page for it.
 * OnCreate must come first, since it sets the content type that the drawing, the pet lookup and
 * the button all read. OnActivate then fetches the party anew, fills the formation cells, and goes
 * on to the familiar, the pet and the captain preset. Each part has a fallback look for data that
 * is absent, so a partly filled party still draws.
 */
#include "features/stage/screens/party/UIPartyInfoMini.h"

#include <algorithm>
#include <set>

#include "engine/render/Sprite.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/data/PetDataSet.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/islands/data/IslandsDataSet.h"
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
    // An empty key clears the sprite, so a reused image does not keep the icon of the previous
    // party.
    image.setSprite(key.empty() ? nullptr : engine::Sprites::tryFind(key.name));
}

}  // namespace

void SlotFormationPos::Build(int index, int heroId, int skin, bool ban, bool hidden) {
    // The index is kept from 0, while the label counts from 1: index 2 reads as 3.
    _slotId = index;
    // Cells count from 1; a cell of no place shows no number.
    if (_slotIdText) _slotIdText->setText(index == -1 ? std::string() : foundation::ZUtil::commaNotation(index + 1));
    if (_banObj) _banObj->setActive(ban);
    auto model = heroId > 0 ? features::HeroDataSet::getHeroModel(heroId) : nullptr;
    _heroThumbnail->gameObject().setActive(model && !hidden);
    // Tested before the model, so a hidden cell looks the same whether or not a hero stands in it.
    if (hidden) {
        _attributeTypeSetting->active(HIDDEN_LOOK);
        return;
    }
    // Covers both an empty place (id 0) and an id that has no hero model.
    if (!model) {
        _attributeTypeSetting->active(EMPTY_LOOK);
        return;
    }
    _heroThumbnail->setSprite(ResourceManager::getHeroThumbnail(heroId, skin));
    // An element without a look of its own (the plain one) shows the first.
    int look = static_cast<int>(model->attribute);
    _attributeTypeSetting->active(look >= 0 && look <= HIDDEN_LOOK ? look : 0);
}

void UIPartyInfoMini::OnCreate(features::PartyType partyType, std::function<void()> partyEditCb) {
    _partyType = partyType;
    _partyEditCb = std::move(partyEditCb);
    // A repeated call still replaces the content type and the callback above, but must not add the
    // click handler again. The handler reads both members when clicked, so it follows the latest
    // values.
    if (_created) return;
    _created = true;
    _partyEditBtn->onClick.add(*this, [this] { OnClickPartyEditBtn(); });
}

void UIPartyInfoMini::OnActivate() {
    using features::PartyType;
    auto party = PartyDataSet::GetParty(_partyType);
    if (!party) {
        // A content whose party the servers never sent starts from an empty one, kept from now on.
        party = engine::makeRef<features::Party>();
        party->partyType = _partyType;
        party->captain_preset_id = 1;
        PartyDataSet::SetParty(party);
    }
    auto ids = party->heroIdList();
    // Heroes the content will not take are marked: the islands' banned ones, the abyss's barred ones and the guild
    // boss's heroes that already fought since the day's refill.
    auto guildBoss = _partyType == PartyType::GuildBoss ? features::GuildBossDataSet::GetPlayerGuildBoss() : nullptr;
    std::set<int> abyssBlocked;
    // Fetched once before the loop, so the cells only look ids up in the set.
    if (_partyType == PartyType::AbyssDungeon) abyssBlocked = features::AbyssDungeonDataSet::GetBlockHeroList();
    auto used = [&](int id) {
        if (_partyType == PartyType::IslandsBattle) return features::IslandsDataSet::IsHeroBanned(id);
        if (_partyType == PartyType::AbyssDungeon) return abyssBlocked.count(id) > 0;
        return guildBoss && std::find(guildBoss->battleHeroList.begin(), guildBoss->battleHeroList.end(), id) !=
                                guildBoss->battleHeroList.end();
    };
    for (size_t i = 0; i < _partySlotList.size(); ++i) {
        // Cells past the end of the id list get 0 and show as empty.
        int id = i < ids.size() ? ids[i] : 0;
        auto hero = id > 0 ? features::HeroDataSet::getHero(id) : nullptr;
        // A hero the player data does not hold is passed as id 0, so its cell is drawn empty and
        // the ban test is skipped.
        _partySlotList[static_cast<long long>(i)].Build(static_cast<int>(i), hero ? id : 0, hero ? hero->set_skin : 0,
                                                        hero && used(id), false);
    }

    // The abyss fights without a familiar.
    auto familiar = _partyType != PartyType::AbyssDungeon && party->familiar_id != 0
                        ? features::FamiliarDataSet::getFamiliar(party->familiar_id)
                        : nullptr;
    // Look 0 shows the familiar and look 1 the empty place; a familiar without a model row counts
    // as none.
    auto familiarRow = familiar ? familiar->getModel() : nullptr;
    if (familiarRow) {
        setIcon(*_familiarThumb, features::FamiliarDataSet::getFamiliarIcon(familiarRow->id, familiarRow->tier));
        _familiarType->active(0);
    } else {
        _familiarType->active(1);
    }
    BuildPet();

    // A party with no valid preset id falls back to preset 1, the same one a newly made party
    // starts with.
    int presetId = party->captain_preset_id > 0 ? party->captain_preset_id : 1;
    auto preset = features::CaptainDataSet::GetPlayerPreset(presetId);
    _captainPresetIdText->setText(foundation::ZUtil::commaNotation(presetId));
    if (preset) {
        setIcon(*_captainPresetRoleImage, foundation::CommonEnumUtil::getRoleSprite(preset->role));
        // Switched on again because the branch for a missing preset hides this image, and the
        // component may be activated many times.
        _captainPresetRoleImage->gameObject().setActive(true);
        // The plain element has its look at index 4 here; the others use their enum value as the
        // index.
        _captainPresetAttributeType->active(
            preset->attribute == foundation::Attribute::Normal ? 4 : static_cast<int>(preset->attribute));
        _captainPresetNameText->setText(preset->GetName());
    } else {
        _captainPresetNameText->setText(foundation::Locale::get("PARTY.CAPTAIN_PRESET_LOCKED"));
        _captainPresetRoleImage->gameObject().setActive(false);
    }
}

void UIPartyInfoMini::BuildPet() {
    // Both pet views are optional, and the pet is drawn only when the layout has the two together.
    if (!_parThumb || !_parType) return;
    // While the pet content is locked no pet is looked up, so the empty look is shown.
    auto pet = ContentsDataSet::IsContentsUnlock(ContentsType::Pet) ? features::PetDataSet::GetPartyFamiliar(_partyType)
                                                                    : nullptr;
    if (!pet) {
        _parType->active(1);
        return;
    }
    auto level = features::PetDataSet::GetPetLevelModel(pet->level);
    // Without a level row the icon of evolution level 0 is used.
    setIcon(*_parThumb, features::PetDataSet::getPetIcon(pet->pet_id, level ? level->evolution_level : 0));
    _parType->active(0);
}

void UIPartyInfoMini::OnClickPartyEditBtn() {
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::PartyEdit)) {
        UIManager::playToast(ContentsDataSet::GetLockToastMessage(ContentsType::PartyEdit));
        return;
    }
    // The page is shown before the callback runs, so the callback can rely on the request having
    // been made. A locked content returns earlier and never reaches it.
    UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(_partyType), true);
    if (_partyEditCb) _partyEditCb();
}

/*
 * Shows stored party line-ups as rows that can be renamed, loaded or overwritten, and shows a
 * party's enhancement level with its effect. The same row class also stands for an islands party
 * slot; a flag in its parameters picks the mode, and nearly every handler branches on it. A row
 * takes its state from OnActivate, which resets what an earlier showing left before the builders
 * fill heroes, captain and familiar. Changes go out through PartyLogic, IslandsDataSet or a
 * published message, and the follow-up methods then read the data again and redraw.
 */
#include "features/stage/screens/party/PartyPresetScreens.h"

#include <algorithm>
#include <cctype>

#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/SDManager.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/contents/islands/screens/IslandsWithdraw.h"
#include "features/contents/islands/screens/PopupPartyEditIsland.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/logic/PartyLogic.h"
#include "features/stage/screens/party/PartyUtil.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

using features::PartyDataSet;
using features::PartyLogic;
using features::PartyPreset;
using features::PartyUtil;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;

// A preset row.

ParamRef SlotPartyEditPreset::MakeParam(const engine::Ref<PartyPreset>& preset, bool isIslands) {
    auto param = makeParam();
    param->set("party_preset", preset);
    param->set("is_islands", isIslands);
    return param;
}

// Carries a slot number instead of a preset: in islands mode OnActivate reads only the number, and
// BuildIslands looks everything else up from it.
ParamRef SlotPartyEditPreset::MakeIslandsParam(int slot) {
    auto param = makeParam();
    param->set("is_islands", true);
    param->set("islands_slot", slot);
    return param;
}

void SlotPartyEditPreset::OnCreate() {
    // OnActivate calls this on every fill, so the guard keeps the click handlers from being added
    // again. Without it one tap on a reused row would run its action several times.
    if (_created) return;
    _created = true;
    _nameChangeBtn->onClick.add(*this, [this] { OnClickNameChangeBtn(); });
    _loadBtn->onClick.add(*this, [this] { OnClickLoadBtn(); });
    _saveBtn->onClick.add(*this, [this] { OnClickSaveBtn(); });
    if (_withdrawBtn) _withdrawBtn->onClick.add(*this, [this] { OnClickWithdrawBtn(); });
}

void SlotPartyEditPreset::OnActivate(const ParamRef& param) {
    OnCreate();
    // The lock mask, station text and withdraw button are switched on only by BuildIslands. They
    // are reset here because a preset row never touches them again and would otherwise keep the
    // look of an islands slot shown before.
    if (_lockMaskObj) _lockMaskObj->setActive(false);
    if (_presetBody) _presetBody->setActive(true);
    if (_stationText) _stationText->gameObject().setActive(false);
    if (_withdrawBtn) _withdrawBtn->gameObject().setActive(false);
    // Both sources are cleared before one is read, so a row holds either a preset or a slot
    // number, never a leftover of the other kind. With no parameters it ends as a preset row
    // without a preset: empty name, empty places.
    _preset = nullptr;
    _isIslands = param && param->getOr<bool>("is_islands", false);
    _islandsSlot = 0;
    if (param && _isIslands)
        _islandsSlot = param->getOr<int>("islands_slot", 0);
    else if (param)
        _preset = param->getOr<engine::Ref<PartyPreset>>("party_preset", nullptr);

    // The caption follows what OnClickSaveBtn does: an islands row opens the line-up editor, while
    // a preset row stores the current line-up.
    if (Text_Change)
        Text_Change->setText(_isIslands ? Locale::get("ISLANDS.PARTY_SLOT_BTN", "编队")
                                        : Locale::get("FORMATION.PRESETSAVE"));
    if (Text_Change2) {
        // Both caption fields may point at the same label. On a preset row the save caption is
        // then kept and the load caption is not written over it.
        if (_isIslands)
            Text_Change2->setText(Locale::get("ISLANDS.PARTY_BATTLE_BTN", "出战"));
        else if (&*Text_Change2 != (Text_Change ? &*Text_Change : nullptr))
            Text_Change2->setText(Locale::get("FORMATION.PRESETLOAD"));
    }
    // An islands slot has no name of its own to change. The rename button is a pencil beside the name: without its
    // pencil and its tap it would stand there as an empty button that does nothing, so the islands row leaves it out.
    _nameChangeBtn->gameObject().setActive(!_isIslands);
    _nameChangeBtn->interactable = !_isIslands;
    if (auto* edit = _nameChangeBtn->gameObject().findDeep("Image_Edit")) edit->setActive(!_isIslands);
    _loadBtn->gameObject().setActive(true);
    if (_isIslands) {
        // A load button with a caption of its own besides the two button captions says "to battle" as well.
        for (auto* label : _loadBtn->gameObject().getComponentsInChildren<engine::Label>(true)) {
            // Skips the two captions already set above and rewrites the first other label found,
            // then stops. A caption field that is absent compares as null and so excludes nothing.
            if (label == (Text_Change ? &*Text_Change : nullptr) || label == (Text_Change2 ? &*Text_Change2 : nullptr))
                continue;
            label->setText(Locale::get("ISLANDS.PARTY_BATTLE_BTN", "出战"));
            break;
        }
    }
    _saveBtn->gameObject().setActive(true);

    // BuildIslands fills the name, members, captain and familiar itself, so the preset builders
    // below must not run after it.
    if (_isIslands) {
        BuildIslands();
        return;
    }
    _nameText->setText(_preset ? _preset->GetPresetName() : std::string());
    BuildMember();
    BuildCaptainPreset();
    BuildFamiliar();
}

void SlotPartyEditPreset::BuildMember() {
    std::vector<int> ids;
    if (_preset) ids.assign(_preset->heroList.begin(), _preset->heroList.end());
    BuildMemberFromHeroIds(ids);
}

// Walks the row's places rather than the ids, so every place is rebuilt. With three ids, the
// places at index 3 and up get id 0 and are drawn empty; ids beyond the last place are ignored.
void SlotPartyEditPreset::BuildMemberFromHeroIds(const std::vector<int>& heroIds) {
    for (size_t i = 0; i < _slotList.size(); ++i) {
        int id = i < heroIds.size() ? heroIds[i] : 0;
        auto hero = id > 0 ? features::HeroDataSet::getHero(id) : nullptr;
        // An islands row marks the heroes the season bans.
        bool banned = _isIslands && features::IslandsDataSet::IsHeroBanned(id);
        // The skin comes from the hero found in HeroDataSet; an empty place or an id with no hero
        // there passes skin 0.
        _slotList[static_cast<long long>(i)].Build(static_cast<int>(i), id, hero ? hero->set_skin : 0, banned, false);
    }
}

void SlotPartyEditPreset::fillCaptain(int captainPresetId) {
    auto preset = features::CaptainDataSet::GetPlayerPreset(captainPresetId);
    // The number is written before the preset is checked, so a locked preset still shows which one
    // it is.
    _captainPresetIdText->setText(ZUtil::commaNotation(captainPresetId));
    if (!preset) {
        // A pooled row clears the captain it showed for its last preset rather than keep it.
        _captainPresetNameText->setText(Locale::get("PARTY.CAPTAIN_PRESET_LOCKED"));
        _captainPresetRoleImage->gameObject().setActive(false);
        if (_captainSD) _captainSD->gameObject().setActive(false);
        return;
    }
    auto role = foundation::CommonEnumUtil::getRoleSprite(preset->role);
    auto roleSprite = role.empty() ? nullptr : engine::Sprites::tryFind(role.name);
    _captainPresetRoleImage->setSprite(roleSprite);
    _captainPresetRoleImage->gameObject().setActive(roleSprite != nullptr);
    // Elements use their own value as the index of their look. The plain element has no look of
    // its own and borrows index 4, the last one.
    _captainPresetAttributeType->active(
        preset->attribute == foundation::Attribute::Normal ? 4 : static_cast<int>(preset->attribute));
    _captainPresetNameText->setText(preset->GetName());
    if (!_captainSD) return;
    // The figure stays hidden until its assets have loaded, so the previous captain is not seen
    // meanwhile. With no captain it simply remains hidden.
    _captainSD->gameObject().setActive(false);
    auto captain = features::PlayerDataSet::GetPlayerCaptain();
    if (!captain) return;
    // The load may finish after the row is gone, so the callback holds a handle and does nothing
    // when the row can no longer be reached.
    auto self = handle<SlotPartyEditPreset>();
    features::SDManager::loadCaptainAssetUI(&*_captainSD, captain->captainView, std::string(), [self] {
        if (auto* slot = self.tryGet()) slot->AfterLoadCaptainSD();
    });
}

void SlotPartyEditPreset::AfterLoadCaptainSD() {
    if (_captainSD) _captainSD->gameObject().setActive(true);
}

// A row without a preset falls back to captain preset 1.
void SlotPartyEditPreset::BuildCaptainPreset() { fillCaptain(_preset ? _preset->captain_preset_id : 1); }

// The captain belongs to the one islands battle party, not to the slot, so every islands row shows
// the same captain preset. EnsureIslandsParty has to come before the lookup; if there is still no
// party, preset 1 is shown.
void SlotPartyEditPreset::BuildCaptainPresetForIslands() {
    features::IslandsDataSet::EnsureIslandsParty();
    auto party = features::PartyDataSet::GetParty(features::PartyType::IslandsBattle);
    fillCaptain(party ? party->captain_preset_id : 1);
}

// A familiar id of 0 means none. The table row is looked up by id and grade, and if either the
// familiar or its row is not found, the empty picture is shown instead.
void SlotPartyEditPreset::BuildFamiliar() {
    auto familiar =
        _preset && _preset->familiar_id != 0 ? features::FamiliarDataSet::getFamiliar(_preset->familiar_id) : nullptr;
    auto row = familiar ? features::FamiliarDataSet::getModel(_preset->familiar_id, familiar->grade) : nullptr;
    _familiarEmptyObj->setActive(!row);
    _familiarImage->gameObject().setActive(row != nullptr);
    if (!row) return;
    auto icon = features::FamiliarDataSet::getFamiliarIcon(row->id, row->tier);
    _familiarImage->setSprite(icon.empty() ? nullptr : engine::Sprites::tryFind(icon.name));
}

void SlotPartyEditPreset::BuildIslands() {
    using I = features::IslandsDataSet;
    _nameText->setText(features::IslandsPartySlot::DisplayName(_islandsSlot));
    // Slots open in order up to the unlocked count: with a count of 2, slot 2 is open and slot 3
    // is locked.
    bool locked = _islandsSlot > I::GetUnlockedTeamBattleCount();
    if (_lockMaskObj) _lockMaskObj->setActive(locked);
    if (_presetBody) _presetBody->setActive(!locked);
    if (_lockDescText)
        _lockDescText->setText(I::GetIslandLockDesc(locked ? I::GetTeamBattleUnlockLayer(_islandsSlot) : 0, ""));
    // An id above 0 means the party is stationed on that island. The same value decides both the
    // station text and the withdraw button, so the two appear together.
    int island = I::GetStationSmallIslandsIdBySlot(_islandsSlot);
    if (_stationText) {
        _stationText->gameObject().setActive(island > 0);
        if (island > 0)
            _stationText->setText(
                Locale::format(Locale::get("ISLANDS.PARTY_STATION", "驻扎：岛屿{0}"), {std::to_string(island)}));
    }
    if (_withdrawBtn) _withdrawBtn->gameObject().setActive(island > 0);
    BuildMemberFromHeroIds(I::GetPartySlotHeroIds(_islandsSlot));
    BuildCaptainPresetForIslands();
    // Islands slots show no familiar, so the empty picture is set explicitly in case the row
    // showed a preset's familiar before.
    _familiarEmptyObj->setActive(true);
    _familiarImage->gameObject().setActive(false);
}

// Returns the locale key of the reason a name is refused, or an empty string when it is accepted.
// The limit counts bytes, not characters, and a name of exactly NAME_LIMIT bytes passes. Length is
// tested first, so an overlong run of blanks is reported as too long.
std::string SlotPartyEditPreset::NameRefusal(const std::string& text) {
    if (ZUtil::getBytesLength(text) > NAME_LIMIT) return "PARTY.PRESET_TEXT_LENGTH_LIMIT";
    if (ZUtil::isBlank(text)) return "COMMON.ENTER_TEXT_TOAST";
    return {};
}

void SlotPartyEditPreset::OnClickNameChangeBtn() {
    if (_isIslands || !_preset) return;
    UIManager::show(UI::Type::CommonPopupChangeText,
                    PopupCommonChangeText::MakeParam(
                        Locale::get("PARTY.PRESET_TITLE_DESC"), [this](const std::string& text) { ChangeName(text); },
                        _preset->preset_name));
}

// A refused name only raises a toast and leaves the popup open for another try; the popup is
// closed by AfterChangeName once the change has gone through.
void SlotPartyEditPreset::ChangeName(const std::string& text) {
    if (!_preset) return;
    if (auto refusal = NameRefusal(text); !refusal.empty()) {
        UIManager::playToast(Locale::get(refusal));
        return;
    }
    PartyLogic::ChangePresetName(_preset->preset_id, text, [this] { AfterChangeName(); });
}

void SlotPartyEditPreset::AfterChangeName() {
    UIManager::hide(UI::Type::CommonPopupChangeText);
    if (!_preset) return;
    // Fetches the preset again by its id so that the row shows the stored name, not the text that
    // was typed.
    _preset = PartyDataSet::GetPreset(_preset->preset_id);
    _nameText->setText(_preset->GetPresetName());
}

void SlotPartyEditPreset::OnClickLoadBtn() {
    if (_isIslands) {
        SetIslandsBattleParty();
        return;
    }
    if (!_preset) return;
    // Only the preset's id is published; the row itself changes no party. Whoever listens for the
    // message applies the line-up.
    MM::pub(MMKey::PartyPresetChange, {std::any(_preset->preset_id)});
    UIManager::hide(UI::Type::PartyPreset);
}

// Makes this slot the islands battle party. A slot that does not exist is treated like one without
// heroes, and the captain does not count as a member.
void SlotPartyEditPreset::SetIslandsBattleParty() {
    using I = features::IslandsDataSet;
    auto slot = I::GetPartySlot(_islandsSlot);
    if (!slot || !slot->HasAnyHero()) {
        // The game's own words, not a text the servers lay over.
        UIManager::playToast(Locale::format("请先配置编队{0}英雄（船长不参战）", {std::to_string(_islandsSlot)}));
        return;
    }
    I::SetBattlePartySlot(_islandsSlot);
    UIManager::playToast(Locale::get("ISLANDS.PARTY_BATTLE_SET", "已设为出战编队"));
}

void SlotPartyEditPreset::OnClickSaveBtn() {
    if (_isIslands) {
        using I = features::IslandsDataSet;
        // A stationed party cannot be edited: it must be withdrawn from its island first, so the
        // click ends here with a toast.
        if (I::GetStationSmallIslandsIdBySlot(_islandsSlot) > 0) {
            UIManager::playToast(
                Locale::get("ISLANDS.PARTY_STATIONED_CANNOT_EDIT", "驻扎状态无法进行编队，请先撤离岛屿"));
            return;
        }
        // The party slots come back when the page closes.
        I::PendingReopenPartyEditIsland = true;
        UIManager::hide(UI::Type::PopupPartyEditIsland);
        features::PageIslandPartyEdit::Open(_islandsSlot);
        return;
    }
    if (!_preset) return;
    // Overwrites the preset with the line-up PartyUtil holds at this moment: heroes, captain
    // preset and familiar. The preset's name is not part of the call, which is why AfterSavePreset
    // does not rebuild it.
    PartyLogic::ChangePreset(_preset->preset_id, PartyUtil::heroList(), PartyUtil::captainPresetId,
                             PartyUtil::familiarId, [this] { AfterSavePreset(); });
}

void SlotPartyEditPreset::AfterSavePreset() {
    if (!_preset) return;
    _preset = PartyDataSet::GetPreset(_preset->preset_id);
    BuildMember();
    BuildCaptainPreset();
    BuildFamiliar();
}

// Checks the station on the click and hands the confirmation a getter that looks it up afresh. The
// getter answers 0, meaning not stationed, when the row is gone.
void SlotPartyEditPreset::OnClickWithdrawBtn() {
    if (!_isIslands) return;
    if (features::IslandsDataSet::GetStationSmallIslandsIdBySlot(_islandsSlot) <= 0) return;
    auto self = handle<SlotPartyEditPreset>();
    // The party may have left its island while the question was open.
    features::ConfirmIslandsWithdraw(
        [self] {
            auto* row = self.tryGet();
            return row ? features::IslandsDataSet::GetStationSmallIslandsIdBySlot(row->_islandsSlot) : 0;
        },
        [self] {
            if (auto* row = self.tryGet()) row->AfterWithdraw();
        },
        features::WITHDRAW_WORDS_OF_A_SLOT);
}

void SlotPartyEditPreset::AfterWithdraw() {
    // The row may have been refilled as a preset row before the withdrawal completed, and the
    // islands layout must not be drawn over it.
    if (_isIslands) BuildIslands();
}

// The preset list.

void PopupPartyEditPreset::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotPartyEditPreset>();
        // A row without the component, or an index outside the current list, is left untouched.
        if (!slot || i < 0 || i >= static_cast<int>(_presets.size())) return;
        slot->OnActivate(SlotPartyEditPreset::MakeParam(_presets[static_cast<size_t>(i)], false));
    };
}

void PopupPartyEditPreset::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    BuildScroll();
}

void PopupPartyEditPreset::BuildScroll() {
    // The list must be replaced before the scroll is built, because the fill callback reads its
    // entries from _presets by index. It is read anew each time the popup opens.
    _presets = PartyDataSet::GetPresetList();
    _scroll->build(static_cast<int>(_presets.size()), 0);
}

// The enhancement popup.

ParamRef PopupPartyEnhance::MakeParam(int partyEnhanceBuff) {
    auto param = makeParam();
    param->set("party_enhance_buff", partyEnhanceBuff);
    return param;
}

std::string PopupPartyEnhance::EffectText(int level) {
    return PartyDataSet::GetPartyEnhanceEffectValue(level).toSimpleString(0, 2);
}

void PopupPartyEnhance::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupPartyEnhance::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Without parameters the level is 0, and the text is still built for it.
    _partyEnhanceBuff = param ? param->getOr<int>("party_enhance_buff", 0) : 0;
    BuildText();
}

// Both texts come from the same level: the first shows the level itself, the second the effect
// value PartyDataSet gives for it.
void PopupPartyEnhance::BuildText() {
    _enhanceBuffText->setText(Locale::getValue("UNITY.STAT", ZUtil::commaNotation(_partyEnhanceBuff)));
    _valueText->setText(Locale::getValue("UNITY.EFFECT", EffectText(_partyEnhanceBuff)));
}

/*
 * Draws the relic collection page, the popup that restores one relic, its result and the list of
 * restored effects. Rows, cells and popups carry only ids and look the relic up in RelicDataSet
 * when they are built, so that data set is the state they share. A tap on an active relic opens
 * the restore popup, whose button goes through RelicLogic; the callback starts a clip on the big
 * relic, and the clip's last event opens the result and publishes RelicRestore. That message makes
 * the restore popup rebuild itself, while the collection page listens to RelicChange.
 */
#include "features/contents/starry_coast/screens/RelicScreens.h"

#include <algorithm>

#include "engine/json/Json.h"
#include "features/battle/data/BattleParse.h"
#include "features/contents/starry_coast/StarryCoastUtil.h"
#include "features/contents/starry_coast/data/RelicDataSet.h"
#include "features/contents/starry_coast/logic/RelicLogic.h"
#include "features/player/logic/ContentsLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using Relics = RelicDataSet;

namespace {

void titled(const std::string& title, const std::string& text) {
    UIManager::show(UI::Type::CommonPopupTitle, PopupCommonTitle::makeParam(title, text, false));
}

}  // namespace

// ---- a relic of the page ----

void ObjRelic::OnCreate() {
    // Build calls this each time a cell is filled, so the flag keeps a reused cell from getting a
    // second click handler.
    if (_created) return;
    _created = true;
    _btn->onClick.add(*this, [this] { OnClick(); });
}

// Picks one of three looks: 0 for a relic that is not active, 2 for a restored one, 1 while pieces
// are collected. The model is tested before the player's record, so an inactive relic shows as
// unavailable even if a record exists.
void ObjRelic::Build(int id) {
    OnCreate();
    // The range is in whole pieces, which lets the number held go to the gauge as it is, with no
    // fraction worked out.
    _progress->setRange(0, PlayerRelic::PIECE_COUNT);
    relicId = id;
    auto row = Relics::GetRelicModel(id);
    if (!row) return;
    if (!row->is_active) {
        _typeSetting->active(0);
        _progress->gameObject().setActive(false);
        return;
    }
    auto relic = Relics::GetPlayerRelic(id);
    if (relic && relic->is_restore) {
        _typeSetting->active(2);
        // Tiers count from 1 and looks from 0, so tier 3 takes look 2. The max keeps a tier of 0
        // from giving look -1.
        _tierSetting->active(std::max(0, row->tier - 1));
        StarryCoastUtil::ShowSprite(*_completeImg, Relics::GetRelicCompleteSprite(id));
        _progress->gameObject().setActive(false);
        return;
    }
    _typeSetting->active(1);
    _emptyImg->setSprite(Relics::GetRelicEmptySprite(id));
    // Without a record too the glow and the shine are set (off): a cell the list reuses for another tier would
    // otherwise keep the glow of a relic that was ready.
    int held = 0;
    // Images count from 0 and pieces from 1, so image 0 shows piece 1. Only pieces with an image
    // are counted in held, so the list needs PIECE_COUNT images before the relic can become ready.
    for (size_t i = 0; i < _pieceImgList.size(); ++i) {
        int piece = static_cast<int>(i) + 1;
        bool has = relic && relic->getPiece(piece);
        held += has ? 1 : 0;
        auto& image = _pieceImgList[static_cast<long long>(i)];
        // A missing piece is hidden below, so whatever sprite it kept from an earlier relic does
        // not matter.
        if (has) image.setSprite(Relics::GetRelicPartSprite(id, piece));
        image.gameObject().setActive(has);
    }
    // The inactive and the restored look both hide the gauge, so a reused cell has to turn it on
    // again.
    _progress->gameObject().setActive(true);
    _progress->setValue(static_cast<float>(held));
    _progressText->setText(std::to_string(held) + "/" + std::to_string(PlayerRelic::PIECE_COUNT));
    bool ready = held == PlayerRelic::PIECE_COUNT;
    _progressSetting->active(ready ? 1 : 0);
    _shineEffect->setActive(ready);
    _glowObj->setActive(ready);
}

// The model is looked up again at the tap, and an unknown id gets the same toast as an inactive
// relic.
void ObjRelic::OnClick() {
    auto row = Relics::GetRelicModel(relicId);
    if (row && row->is_active)
        UIManager::show(UI::Type::RelicRestore, PopupRelicRestore::MakeParam(relicId));
    else
        StarryCoastUtil::Toast("SERVER_not_update_relic");
}

// ---- a row of the page ----

ParamRef SlotRelicList::MakeParam(int floor, int tier) {
    auto p = makeParam();
    p->set("floor", floor);
    p->set("tier", tier);
    return p;
}

void SlotRelicList::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    floor = param.getOr<int>("floor", 0);
    tier = param.getOr<int>("tier", 1);
    Refresh();
}

// Works out each cell's relic from the row number and the cell's place, then asks the data set for
// that type's id in the current tier.
void SlotRelicList::Refresh() {
    for (size_t k = 0; k < _relicList.size(); ++k) {
        // Types are laid out three to a row, starting at value 1: floor 0 holds types 1 to 3, and
        // the second cell of floor 2 is 2 * 3 + 1 + 1 = 8.
        auto type = static_cast<RelicType>(floor * CELLS + static_cast<int>(k) + 1);
        int id = Relics::GetRelicId(type, tier);
        auto& cell = _relicList[static_cast<long long>(k)];
        // An id of 0 means there is no such relic, which is how the last row comes out short. The
        // cell is set active in the other case too, because a reused row may have hidden it.
        cell.gameObject().setActive(id != 0);
        if (id != 0) cell.Build(id);
    }
}

// ---- the relic page ----

int PageRelic::RowCount() {
    // One enum value stands for no type and is taken off before dividing. The division rounds up:
    // 12 types fill 4 rows, and 13 would need a fifth with one cell.
    int types = static_cast<int>(engine::enumValues<RelicType>().size()) - 1;
    return types / SlotRelicList::CELLS + (types % SlotRelicList::CELLS ? 1 : 0);
}

void PageRelic::onCreate() {
    UIBase::onCreate();
    _infoBtn->onClick.add(*this, [this] { OnClickInfoBtn(); });
    _effectListBtn->onClick.add(*this, [this] { OnClickEffectListBtn(); });
    _worldmapBtn->onClick.add(*this, [this] { OnClickWorldmapBtn(); });
    _backBtn->onClick.add(*this, [this] { onBack(); });
    // The index is captured by value, so each handler keeps the number of its own toggle after the
    // loop has ended.
    for (size_t i = 0; i < _tierToggleList.size(); ++i)
        _tierToggleList[static_cast<long long>(i)].onValueChanged.add(
            *this, [this, i](bool on) { onChangeTierToggle(static_cast<int>(i), on); });
    _slotPool.Init(*_scroll, *_tempSlot, PooledRows);
    // currentTier is read when a row is filled, not when the callback is set, so a change of tier
    // needs a new build but no new callback.
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        if (auto* slot = row.getComponent<SlotRelicList>()) slot->OnActivate(*SlotRelicList::MakeParam(i, currentTier));
    };
}

void PageRelic::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    MM::sub(MMKey::RelicChange, this, &PageRelic::AfterChangeRelic);
}

// Each opening starts from the first tier, whichever one was selected when the page was last
// closed.
void PageRelic::AfterActivate() {
    UIBase::AfterActivate();
    if (_tierToggleList.empty()) return;
    auto& first = _tierToggleList[0];
    if (!first.isOn()) {
        first.setOn(true);  // its change selects the first tier
    } else {
        // The first toggle is already on here, so the tier is set and the list built directly
        // instead of through the toggle's handler.
        currentTier = 1;
        BuildList();
    }
}

void PageRelic::onDeactivate() {
    MM::unsub(MMKey::RelicChange, this, &PageRelic::AfterChangeRelic);
    UIBase::onDeactivate();
}

// Turning a toggle off is ignored, so moving between two tiers builds the list once, for the one
// turned on. Toggle 0 is tier 1.
void PageRelic::onChangeTierToggle(int index, bool isOn) {
    if (!isOn) return;
    currentTier = index + 1;
    BuildList();
}

// The number of rows is the same for every tier; cells with no relic in the chosen tier are hidden
// by the row itself.
void PageRelic::BuildList() { _scroll->build(RowCount()); }

// A changed relic does not alter the number of rows, so a refresh is enough.
void PageRelic::AfterChangeRelic() { _scroll->refresh(); }

void PageRelic::OnClickInfoBtn() { titled(Locale::get("RELIC.INFO_TITLE"), Locale::get("RELIC.INFO_DESC")); }

void PageRelic::OnClickEffectListBtn() { UIManager::show(UI::Type::RelicEffectList); }

void PageRelic::OnClickWorldmapBtn() {
    ContentsLogic::worldmapPage([] { UIManager::showWorldmapPage(); }, true);
}

// ---- a piece of the big relic ----

void ObjRelicParts::OnCreate() {
    // ObjRelicLarge::OnCreate calls this once and each Build calls it again; the flag keeps the
    // click handler single.
    if (_created) return;
    _created = true;
    _btn->onClick.add(*this, [this] { OnClick(); });
}

void ObjRelicParts::Build(int id, int part) {
    OnCreate();
    relicId = id;
    partsId = part;
    gameObject().setActive(true);
    auto relic = Relics::GetPlayerRelic(id);
    // With no record, or once restored, the picture and the glow go off, but the piece's own
    // object stays active.
    if (!relic || relic->is_restore) {
        _img->gameObject().setActive(false);
        _effectObj->setActive(false);
        return;
    }
    bool has = relic->getPiece(part);
    if (has) _img->setSprite(Relics::GetRelicPartSprite(id, part));
    _img->gameObject().setActive(has);
    // The glow depends on the whole relic and not on this piece, so the pieces light up together
    // when the last one is held.
    _effectObj->setActive(relic->isHaveAllPiece());
}

void ObjRelicParts::OnClick() {
    foundation::SoundManager::playEffectSound("effect_relic_touch");
    titled(Relics::GetRelicPartNameStr(relicId, partsId), Locale::get("RELIC.PART_DESC"));
}

// ---- the big relic ----

std::shared_ptr<const engine::AnimationClip> ObjRelicLarge::RestoreClip() {
    // The pieces draw together and the relic flares up; the end hands over to the result.
    static auto clip = engine::AnimationClip::fromJson(engine::Json::parse(R"({"length": 1.4, "loop": false,
      "curves": [
        {"path": "_anim", "property": "ScaleX", "keys": [[0, 1], [0.5, 0.9], [0.9, 1.18], [1.4, 1]]},
        {"path": "_anim", "property": "ScaleY", "keys": [[0, 1], [0.5, 0.9], [0.9, 1.18], [1.4, 1]]},
        {"path": "_anim", "property": "RotationZ", "keys": [[0, 0], [0.25, -4], [0.5, 4], [0.7, 0]]}],
      "events": [{"time": 1.4, "function": "AfterRestore", "argument": ""}]})"),
                                                       RESTORE_CLIP);
    // The static clip is parsed on the first call and shared from then on. The event name in the
    // JSON has to match the text that onMessage compares with, or the restoration would never
    // reach its result.
    return clip;
}

// Finds the clip component on first use and keeps a handle, so a component that has since been
// destroyed is noticed and fetched again. Callers test the result for null.
engine::ClipAnimation* ObjRelicLarge::player() {
    if (!_player.alive()) {
        // The clip plays on the relic itself, so that its end reaches the relic; it moves the picture below.
        auto& clips = gameObject().getOrAddComponent<engine::ClipAnimation>();
        // The clip is added only to an empty list, so fetching the component again does not add a
        // second copy.
        if (clips.clips.empty()) clips.clips.push_back(RestoreClip());
        _player = clips.handle<engine::ClipAnimation>();
    }
    return _player.tryGet();
}

void ObjRelicLarge::OnCreate() {
    for (auto* part : _partsList.all()) part->OnCreate();
}

void ObjRelicLarge::Build(int id) {
    // The clip stays off while a relic is merely shown, and PlayAnim turns it on. This also ends
    // the animation state when the popup rebuilds after a restoration.
    if (auto* clip = player()) clip->setEnabled(false);
    relicId = id;
    auto row = Relics::GetRelicModel(id);
    if (!row || !row->is_active) return;
    _emptyImg->setSprite(Relics::GetRelicEmptySprite(id));
    for (size_t i = 0; i < _partsList.size(); ++i)
        _partsList[static_cast<long long>(i)].Build(id, static_cast<int>(i) + 1);
    auto relic = Relics::GetPlayerRelic(id);
    if (!relic || !relic->is_restore) {
        _typeSetting->active(0);
    } else {
        _typeSetting->active(1);
        _completeImg->setSprite(Relics::GetRelicCompleteSprite(id));
    }
}

void ObjRelicLarge::PlayAnim() {
    if (auto* clip = player()) {
        clip->setEnabled(true);
        clip->play(RESTORE_CLIP);
    }
    foundation::SoundManager::playEffectSound("effect_relic_restore");
}

bool ObjRelicLarge::onMessage(std::string_view message, const std::string&) {
    // Returning false leaves any other message unhandled here.
    if (message != "AfterRestore") return false;
    AfterRestore();
    return true;
}

// The result is shown before the message goes out. RelicRestore then makes the restore popup
// rebuild this object as a restored relic and lift its block on closing.
void ObjRelicLarge::AfterRestore() {
    foundation::SoundManager::playEffectSound("effect_relic_complete");
    if (auto* clip = player()) {
        clip->rewind();
        clip->setEnabled(false);
    }
    UIManager::show(UI::Type::RelicRestoreResult, PopupRelicRestoreResult::MakeParam(relicId));
    MM::pub(MMKey::RelicRestore);
}

// ---- the restore popup ----

ParamRef PopupRelicRestore::MakeParam(int relicId) {
    auto p = makeParam();
    p->set("relic_id", relicId);
    return p;
}

void PopupRelicRestore::onCreate() {
    UIBase::onCreate();
    _relicLarge->OnCreate();
    _restoreBtn->onClick.add(*this, [this] { OnClickRestoreBtn(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupRelicRestore::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    relicId = param ? param->getOr<int>("relic_id", 0) : 0;
    animationPlaying = false;
    BuildText();
    BuildRelic();
    BuildButton();
    // Both builders hang on the same message, and onDeactivate has to remove the same two pairs.
    MM::sub(MMKey::RelicRestore, this, &PopupRelicRestore::BuildRelic);
    MM::sub(MMKey::RelicRestore, this, &PopupRelicRestore::BuildButton);
}

void PopupRelicRestore::onDeactivate() {
    MM::unsub(MMKey::RelicRestore, this, &PopupRelicRestore::BuildRelic);
    MM::unsub(MMKey::RelicRestore, this, &PopupRelicRestore::BuildButton);
    UIBase::onDeactivate();
}

// The close button comes through here as well, so neither it nor the back key can close the popup
// during the animation. BuildRelic clears the flag when RelicRestore arrives.
void PopupRelicRestore::onBack() {
    if (animationPlaying) return;
    UIBase::onBack();
}

void PopupRelicRestore::BuildText() {
    _nameText->setText(Relics::GetRelicNameStr(relicId));
    _areaText->setText(Relics::GetRelicAreaStr(relicId));
    _effectText->setText(Relics::GetRelicEffectStr(relicId));
}

void PopupRelicRestore::BuildRelic() {
    animationPlaying = false;
    _relicLarge->Build(relicId);
    _effectSetting->active(Relics::IsHaveRelic(relicId) ? 1 : 0);
}

// Only the look changes: the handler stays attached, and a tap that cannot restore is answered
// with a toast giving the reason.
void PopupRelicRestore::BuildButton() {
    auto relic = Relics::GetPlayerRelic(relicId);
    bool canRestore = relic && !relic->is_restore && relic->isHaveAllPiece();
    _restoreGrey->active(canRestore ? 0 : 1);
}

void PopupRelicRestore::OnClickRestoreBtn() {
    auto relic = Relics::GetPlayerRelic(relicId);
    if (!relic || !relic->isHaveAllPiece()) {
        StarryCoastUtil::Toast("SERVER_not_enough_relic");
        return;
    }
    if (relic->is_restore) {
        StarryCoastUtil::Toast("SERVER_already_restore");
        return;
    }
    // The popup may be gone when the callback runs, so it is held by a handle and not by this.
    auto self = handle<PopupRelicRestore>();
    RelicLogic::restore(relicId, [self] {
        if (auto* popup = self.tryGet()) popup->AfterClickRestoreBtn();
    });
}

// Nothing is rebuilt here, so the pieces stay on screen while the clip plays and the finished
// relic appears only at its end.
void PopupRelicRestore::AfterClickRestoreBtn() {
    animationPlaying = true;
    _relicLarge->PlayAnim();
}

// ---- the result ----

ParamRef PopupRelicRestoreResult::MakeParam(int relicId) {
    auto p = makeParam();
    p->set("relic_id", relicId);
    return p;
}

void PopupRelicRestoreResult::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupRelicRestoreResult::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    relicId = param ? param->getOr<int>("relic_id", 0) : 0;
    StarryCoastUtil::ShowSprite(*_relicImg, Relics::GetRelicCompleteSprite(relicId));
    _nameText->setText(Relics::GetRelicNameStr(relicId));
}

// ---- the effect list ----

ParamRef SlotRelicEffectList::MakeParam(int relicId) {
    auto p = makeParam();
    p->set("relic_id", relicId);
    return p;
}

void SlotRelicEffectList::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    relicId = param.getOr<int>("relic_id", 0);
    StarryCoastUtil::ShowSprite(*_relicImg, Relics::GetRelicCompleteSprite(relicId));
    _nameText->setText(Relics::GetRelicNameStr(relicId));
    _effectText->setText(Relics::GetRelicEffectStr(relicId));
}

// Sorts references rather than the data set's own list. Restored tiers 1 and 3 of type 1 and tier
// 2 of type 2 come out as type 1 tier 3, type 1 tier 1, type 2 tier 2.
std::vector<int> PopupRelicEffectList::RestoredRelicIds() {
    std::vector<engine::Ref<RelicModel>> rows;
    for (auto& row : Relics::GetRelicModelList())
        if (Relics::IsHaveRelic(row->id)) rows.push_back(row);
    stableSort(rows, [](const engine::Ref<RelicModel>& a, const engine::Ref<RelicModel>& b) {
        if (a->relicType != b->relicType) return a->relicType < b->relicType;
        return a->tier > b->tier;
    });
    std::vector<int> ids;
    for (auto& row : rows) ids.push_back(row->id);
    return ids;
}

void PopupRelicEffectList::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _slotPool.Init(*_scroll, *_tempSlot, PooledRows);
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotRelicEffectList>();
        // Rows are filled from _ids, so the list must be assigned before the scroll is built; an
        // index outside it leaves the row as it is.
        if (slot && i >= 0 && i < static_cast<int>(_ids.size()))
            slot->OnActivate(*SlotRelicEffectList::MakeParam(_ids[static_cast<size_t>(i)]));
    };
}

void PopupRelicEffectList::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _ids = RestoredRelicIds();
    if (_ids.empty()) {
        // With nothing restored the popup shows its empty look and the scroll is not built.
        _typeSetting->active(0);
        return;
    }
    _typeSetting->active(1);
    _scroll->build(static_cast<int>(_ids.size()));
}

}  // namespace features

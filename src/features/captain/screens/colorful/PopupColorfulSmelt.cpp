/*
 * Lets the player put colour stones into a row of slots and smelts them into a skin's colour
 * variant. PopupColorfulCreate opens PopupColorfulSmelt with its current slot record, gets the
 * edited record back through the confirm callback, and passes it to ColorSkinLogic only when the
 * stones are complete. Inside PopupColorfulSmelt each tap moves one stone between _bagCounts and
 * _slotItemIds, after which RefreshBag redraws both sides from those two. When the smelt's reply
 * arrives, ColorfulFurnace plays its take and the rewards open once it completes.
 */
#include "features/captain/screens/colorful/PopupColorfulSmelt.h"

#include "engine/animation/AnimationState.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/animation/SkeletonData.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/logic/ColorSkinLogic.h"
#include "features/captain/screens/SDManager.h"
#include "features/captain/screens/colorful/PageColorful.h"
#include "features/captain/screens/colorful/PopupColorfulInventory.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/assets/ResourceManagerYoo.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::Log;

namespace {

// Empty pieces are kept, so a piece's position stays its slot's position: "3,,5" gives three
// pieces. An empty text gives one empty piece, not none.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t end = text.find(',', start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// The whole piece must be a decimal number with at most one sign; "", "-", " 3" and "3a" all give
// nullopt rather than a partial value.
std::optional<int> entry(const std::string& s) {
    if (s.empty()) return std::nullopt;
    size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
    if (i == s.size()) return std::nullopt;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        v = v * 10 + (s[i] - '0');
        // Tested after each digit, so v never gets near the limit of long long however long the
        // text is: 2147483647 passes, 2147483648 is refused.
        if (v > INT32_MAX) return std::nullopt;
    }
    return static_cast<int>(s[0] == '-' ? -v : v);
}

// An id that passes can index the eight places of _bagCounts and, less one, the seven counts of
// the stones param.
bool isStone(std::optional<int> id) {
    return id && *id >= PopupColorfulSmelt::ColorStoneItemIdMin && *id <= PopupColorfulSmelt::ColorStoneItemIdMax;
}

}  // namespace

// ---- a slot

void JewelStageSet::Init(int slotIndex, std::function<void(int)> onFilledSlotClick) {
    _slotIndex = slotIndex;
    _onFilledSlotClick = std::move(onFilledSlotClick);
    // Init runs on every opening of the popup, so the earlier handler has to go first; otherwise
    // one tap would call a growing number of handlers.
    tBtn_Slot->onClick.removeOwner(static_cast<const engine::Lifetime*>(this));
    tBtn_Slot->onClick.add(*this, [this] {
        if (!IsEmpty() && !_isLocked && _onFilledSlotClick) _onFilledSlotClick(_slotIndex);
    });
    SetEmpty(false);
}

void JewelStageSet::SetEmpty(bool locked) {
    // Id 0 is what IsEmpty goes by, so a tap on this slot is ignored whether or not the lock
    // shows.
    _itemId = 0;
    _isLocked = locked;
    tempty->setActive(true);
    ticon->gameObject().setActive(false);
    tlock->setActive(locked);
}

void JewelStageSet::SetFilled(int itemId) {
    _itemId = itemId;
    _isLocked = false;
    tempty->setActive(false);
    auto key =
        foundation::ResultItemUtil::getResultItemSprite(foundation::ResultItem::Target::CaptainSkinColorStone, itemId);
    // Without a sprite key the image is set to null, so the picture of the stone that was here
    // before does not linger.
    ticon->setSprite(key.empty() ? nullptr : engine::Sprites::tryFind(key.name));
    ticon->gameObject().setActive(true);
    tlock->setActive(false);
}

// ---- the record

PopupColorfulSmelt::Invested PopupColorfulSmelt::ParseInvestedRecord(const std::string& record) {
    if (record.empty()) return {};
    int basic = 0, exclusive = 0;
    for (auto& e : split(record)) {
        auto id = entry(e);
        // Zeros are empty slots and unreadable pieces are skipped. Any positive id counts here,
        // without the 1 to 7 range that TryCountStonesFromSlotRecord applies.
        if (!id || *id <= 0) continue;
        (IsExclusiveStone(*id) ? exclusive : basic) += 1;
    }
    // One exclusive stone decides the kind, and basic stones beside it are left out of the count.
    // If 3 is basic, "3,3,0" gives {2, false}; with an exclusive stone in the last slot it gives
    // {1, true}.
    return exclusive > 0 ? Invested{exclusive, true} : Invested{basic, false};
}

bool PopupColorfulSmelt::TryCountStonesFromSlotRecord(const std::string& record, int& basic, int& exclusive) {
    // False means only that the record is empty. A record such as "0,0,0" returns true with both
    // counts at zero, so the caller must still look at the counts.
    basic = exclusive = 0;
    if (record.empty()) return false;
    for (auto& e : split(record)) {
        auto id = entry(e);
        if (!isStone(id)) continue;
        (IsExclusiveStone(*id) ? exclusive : basic) += 1;
    }
    return true;
}

std::optional<std::string> PopupColorfulSmelt::TryGetColorDoneStones(const std::string& record) {
    int basic = 0, exclusive = 0;
    if (!TryCountStonesFromSlotRecord(record, basic, exclusive)) return std::nullopt;
    // Each case also demands none of the other kind, so ten basic stones plus one exclusive stone
    // are refused. Empty slots do not matter.
    bool oneExclusive = exclusive == MaxExclusiveInvestCount && basic == 0;
    bool tenBasic = basic == MaxBasicInvestSlotCount && exclusive == 0;
    if (!oneExclusive && !tenBasic) return std::nullopt;
    return BuildColorDoneStonesParam(record);
}

std::string PopupColorfulSmelt::BuildColorDoneStonesParam(const std::string& record) {
    // Turns slot order into a count per stone, with stone n at place n - 1: "3,3,0,1" becomes
    // 1,0,2,0,0,0,0.
    std::vector<int> counts(7, 0);
    for (auto& e : split(record))
        if (auto id = entry(e); isStone(id)) counts[static_cast<size_t>(*id - 1)] += 1;
    return ColorSkinLogic::MakeStonesParam(counts);
}

bool PopupColorfulSmelt::IsExclusiveStone(int itemId) {
    auto row = CaptainSkinColorDataSet::GetItemModel(itemId);
    // A stone without a row in the data set counts as basic.
    return row && row->is_exclusive;
}

// ---- the smelting popup

ParamRef PopupColorfulSmelt::MakeParam(int captainSkinId, const std::string& jewels, ConfirmAction confirmCb) {
    auto p = makeParam();
    p->set(KeySkinId, captainSkinId);
    p->set(KeyJewels, jewels);
    p->set(KeyConfirmCb, std::move(confirmCb));
    return p;
}

void PopupColorfulSmelt::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _btnConfirm->onClick.add(*this, [this] { OnConfirm(); });
    _scroll->rowSize = [](int) { return 120.f; };
    SetUpLoopScroll(*_scroll, *_tempSlot, PooledEntries);
}

void PopupColorfulSmelt::fillSlot(engine::GameObject& row, int index) {
    // List rows are reused, so each fill activates the entry again with the param at that index.
    // An index outside _rows leaves the row as it was.
    auto* slot = row.getComponent<SlotColorfulSkinBag>();
    if (slot && index >= 0 && index < static_cast<int>(_rows.size()))
        slot->OnActivate(_rows[static_cast<size_t>(index)]);
}

void PopupColorfulSmelt::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _captainSkinId = param ? param->getOr<int>(KeySkinId, 0) : 0;
    _jewels = param ? param->getOr<std::string>(KeyJewels, "") : "";
    _onConfirmCb = param ? param->getOr<ConfirmAction>(KeyConfirmCb, nullptr) : nullptr;
    _skinModel = CaptainDataSet::GetCaptainSkinModel(_captainSkinId);

    auto slots = JewelStageSets.all();
    // One id per slot in the view, 0 for empty. This vector, the slots and the pieces of the
    // record all share the same index, and assign also clears the last opening's stones.
    _slotItemIds.assign(slots.size(), 0);
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i]->Init(static_cast<int>(i), [this](int index) { OnClickSlot(index); });
    for (int id = ColorStoneItemIdMin; id <= ColorStoneItemIdMax; ++id)
        _bagCounts[static_cast<size_t>(id)] = PageColorful::GetStoneCount(id);
    // A saved record comes back only when it fits the row whole; stones no longer held stay out.
    auto saved = split(_jewels);
    // Each restored stone is taken off its bag count, so bag and slots together still add up to
    // what is held. With three slots, "3,3,0" and a single stone 3 in the bag, the first slot is
    // filled and the second stays empty.
    if (!_jewels.empty() && !slots.empty() && saved.size() == slots.size())
        for (size_t i = 0; i < saved.size(); ++i)
            if (auto id = entry(saved[i]); isStone(id) && _bagCounts[static_cast<size_t>(*id)] > 0) {
                _slotItemIds[i] = *id;
                _bagCounts[static_cast<size_t>(*id)] -= 1;
            }

    std::string effects;
    if (_skinModel)
        for (int e : _skinModel->effectList)
            effects += (effects.empty() ? "" : "   ") + CaptainDataSet::GetCaptainSkinEffectStr(e);
    _tText_SkinName->setText(_skinModel ? CaptainDataSet::GetCaptainSkinName(_captainSkinId) : "");
    _tText_ColorOrigin->setText(effects.empty() ? "-" : effects);
    if (_captainSkinId > 0 && _captainSD) {
        auto* sd = &*_captainSD;
        // Hidden until the load calls back, so the figure of an earlier skin is not seen
        // meanwhile.
        sd->gameObject().setActive(false);
        auto captain = PlayerDataSet::GetPlayerCaptain();
        SDManager::loadCaptainAssetUI(
            sd, captain ? captain->captainView : nullptr, _captainSkinId, SDManager::ANIM_IDLE,
            [h = sd->handle<engine::SkeletonGraphic>()] {
                // Goes through a handle because the graphic may be gone by the time the load calls
                // back.
                if (auto* g = h.tryGet()) g->gameObject().setActive(true);
            },
            true, 0);
    }
    RefreshBag();
}

PopupColorfulSmelt::StonePlaceMode PopupColorfulSmelt::placeMode() const {
    // The first filled slot decides for the whole row. Taps cannot mix the kinds: OnClickBag
    // refuses an exclusive stone after a basic one, and any stone after an exclusive one.
    for (int id : _slotItemIds)
        if (id > 0) return IsExclusiveStone(id) ? StonePlaceMode::ExclusiveFirst : StonePlaceMode::BasicFirst;
    return StonePlaceMode::None;
}

std::string PopupColorfulSmelt::slotRecord() const {
    std::string out;
    // Empty slots are written as 0, so the record has one piece per slot and passes the size check
    // in onActivate when it is handed back.
    for (size_t i = 0; i < _slotItemIds.size(); ++i) out += (i ? "," : "") + std::to_string(_slotItemIds[i]);
    return out;
}

void PopupColorfulSmelt::RefreshBag() {
    // Everything below is derived from _slotItemIds and _bagCounts, so whoever changes them must
    // do so before calling this.
    auto mode = placeMode();
    auto slots = JewelStageSets.all();
    bool anyPlaced = false;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (_slotItemIds[i] > 0) {
            slots[i]->SetFilled(_slotItemIds[i]);
            anyPlaced = true;
        } else {
            // An exclusive stone fills the need alone and locks the remaining slots; a basic one
            // leaves them open for more.
            slots[i]->SetEmpty(mode == StonePlaceMode::ExclusiveFirst);
        }
    }
    _rows.clear();
    for (int id = ColorStoneItemIdMin; id <= ColorStoneItemIdMax; ++id) {
        int n = _bagCounts[static_cast<size_t>(id)];
        if (n <= 0) continue;
        // The same test stands in OnClickBag. The two must agree, or an entry would look open and
        // yet refuse its stone.
        bool locked =
            (mode == StonePlaceMode::BasicFirst && IsExclusiveStone(id)) || mode == StonePlaceMode::ExclusiveFirst;
        _rows.push_back(SlotColorfulSkinBag::MakeParam(id, n, [this](int i) { OnClickBag(i); }, locked));
    }
    _scroll->build(static_cast<int>(_rows.size()));
    // An empty bag is not enough for the hint: when the last held stone has just been placed, the
    // list is empty but the hint stays hidden.
    _tTextNoJewelHint->setActive(_rows.empty() && !anyPlaced);
}

void PopupColorfulSmelt::OnClickBag(int itemId) {
    // The range is checked first because the id indexes _bagCounts on the next line.
    if (itemId < ColorStoneItemIdMin || itemId > ColorStoneItemIdMax) return;
    if (_bagCounts[static_cast<size_t>(itemId)] <= 0) return;
    auto mode = placeMode();
    bool locked =
        (mode == StonePlaceMode::BasicFirst && IsExclusiveStone(itemId)) || mode == StonePlaceMode::ExclusiveFirst;
    if (locked) {
        UIManager::playToast(mode == StonePlaceMode::ExclusiveFirst
                                 ? Locale::get("COLOR_SKIN.TOAST_EXCLUSIVE_SMELT_LIMIT",
                                               "不可继续投入宝石，1颗指定焕金宝石即可生成对应焕金色域")
                                 : Locale::get("COLOR_SKIN.TOAST_CANNOT_PLACE_STONE", "当前状态无法投入该宝石"));
        return;
    }
    // Takes the leftmost gap, not the end of the row: placing stone 2 into {3,0,5} gives {3,2,5}.
    auto free = std::find(_slotItemIds.begin(), _slotItemIds.end(), 0);
    if (free == _slotItemIds.end()) {
        UIManager::playToast(Locale::get("COLOR_SKIN.TOAST_SLOT_FULL", "投入孔位已满"));
        return;
    }
    *free = itemId;
    _bagCounts[static_cast<size_t>(itemId)] -= 1;
    RefreshBag();
}

void PopupColorfulSmelt::OnClickSlot(int slotIndex) {
    if (slotIndex < 0 || static_cast<size_t>(slotIndex) >= _slotItemIds.size()) return;
    int id = _slotItemIds[static_cast<size_t>(slotIndex)];
    if (id <= 0) return;
    // The other stones keep their places, so a gap may remain in the middle. Taking out the
    // exclusive stone brings placeMode back to None, and the refresh then unlocks every slot and
    // entry.
    _slotItemIds[static_cast<size_t>(slotIndex)] = 0;
    _bagCounts[static_cast<size_t>(id)] += 1;
    RefreshBag();
}

void PopupColorfulSmelt::OnConfirm() {
    // Record and callback are taken before onBack, so the call after closing does not depend on
    // the popup's members. An incomplete row is handed over too; whether it suffices is decided in
    // OnSmelt.
    std::string record = slotRecord();
    auto cb = _onConfirmCb;
    onBack();
    if (cb) cb(record);
}

void PopupColorfulSmelt::onDeactivate() {
    UIBase::onDeactivate();
    // Happens on every close, confirmed or not, and is skipped when the colour page is not there.
    if (auto* page = UIManager::get<PageColorful>(UI::Type::Colorful)) page->RefreshStoneEnums();
}

// ---- the furnace

void ColorfulFurnace::Build(engine::SkeletonGraphic* furnace) {
    // A graphic that already has its figure is left alone, so a repeated call loads nothing.
    if (!furnace || furnace->valid()) return;
    auto data = ResourceManagerYoo::Instance().LoadAssetSync<engine::SkeletonData>(FigureKey);
    if (!data) {
        // Without its figure the furnace stays hidden and a smelt shows its reward at once.
        Log::w("[ColorfulFurnace] no figure ", FigureKey);
        return;
    }
    furnace->raycastTarget = false;
    furnace->setSkeletonData(std::move(data));
}

void ColorfulFurnace::Idle(engine::SkeletonGraphic* furnace, std::function<void()>& pending) {
    // Cleared before the furnace is checked, so a step still waiting for its take is dropped even
    // when there is no figure to show.
    pending = nullptr;
    if (!furnace || !furnace->valid()) return;
    furnace->gameObject().setActive(true);
    if (furnace->hasAnimation(AnimIdle)) furnace->state().setAnimation(0, AnimIdle, true);
}

void ColorfulFurnace::PlayGacha(engine::SkeletonGraphic* furnace, std::function<void()>& pending,
                                std::function<void()> then, engine::Component& owner) {
    // Here the step runs inside this call, before PlayGacha returns, so callers cannot count on it
    // coming later.
    if (!furnace || !furnace->valid() || !furnace->hasAnimation(AnimGacha)) {
        if (then) then();
        return;
    }
    auto& state = furnace->state();
    // A listener left from an unfinished take is removed, so a completion does not run the step
    // twice.
    state.onComplete.removeOwner(static_cast<const engine::Lifetime*>(&owner));
    // The step lives in the caller's variable and the listener holds only a reference to it, so
    // that variable must outlive the listener. PopupColorfulCreate keeps it as a member and
    // removes the listener in onDeactivate.
    pending = std::move(then);
    furnace->gameObject().setActive(true);
    // Only the completion of the take itself runs the step: the idle loop completes every turn.
    state.onComplete.add(owner, [&pending, &state, &owner](engine::TrackEntry& e) {
        if (!e.animation || e.animationName() != AnimGacha) return;
        state.onComplete.removeOwner(static_cast<const engine::Lifetime*>(&owner));
        // Moved out before it runs, because the step may call Idle, which clears pending and would
        // otherwise destroy the function while it is running.
        auto step = std::exchange(pending, nullptr);
        if (step) step();
    });
    state.setAnimation(0, AnimGacha, false);
}

// ---- the creation popup

ParamRef PopupColorfulCreate::MakeParam(int captainSkinId, const std::string& stones, engine::SpriteRef jewelIcon) {
    auto p = makeParam();
    p->set(KeySkinId, captainSkinId);
    p->set(KeyStones, stones);
    p->set(KeyIcon, jewelIcon);
    return p;
}

std::string PopupColorfulCreate::BuildInvestedDisplayText(int count, bool exclusive) {
    // With nothing placed the popup reads as waiting for its one exclusive stone.
    if (count < 1 || exclusive)
        return Locale::format(Locale::get("COLOR_SKIN.INVESTED_EXCLUSIVE", "已投入{0}/1颗指定宝石"),
                              {std::to_string(exclusive ? count : 0)});
    // Four basic stones read as 4 of 10, and one exclusive stone took the branch above as 1 of 1.
    return Locale::format(Locale::get("COLOR_SKIN.INVESTED_BASIC", "已投入{0}/10颗普通宝石"), {std::to_string(count)});
}

void PopupColorfulCreate::onCreate() {
    UIBase::onCreate();
    // The figure has to be in place before onActivate calls Idle, which does nothing for a graphic
    // without one.
    ColorfulFurnace::Build(Obj_Spines ? &*Obj_Spines : nullptr);
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _jewel->BindClick([this] { OnClickJewel(); });
    _tBtn_Action->onClick.add(*this, [this] { OnSmelt(); });
    Btn_Point->onClick.add(*this, [] { ColorSkinLogic::OpenColorfulRule(); });
}

void PopupColorfulCreate::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _captainSkinId = param ? param->getOr<int>(KeySkinId, 0) : 0;
    // Every opening starts with nothing placed. The page's record for this skin is cleared along
    // with it, so the two do not disagree.
    _slotRecord.clear();
    if (auto* page = UIManager::get<PageColorful>(UI::Type::Colorful)) page->ClearInvestedRecord(_captainSkinId);
    _jewelIcon = param ? param->getOr<engine::SpriteRef>(KeyIcon, nullptr) : nullptr;
    auto click = [this] { OnClickJewel(); };
    if (_jewelIcon)
        _jewel->Bind(_jewelIcon, click);
    else
        _jewel->BindClick(click);
    RefreshInvested();
    ColorfulFurnace::Idle(Obj_Spines ? &*Obj_Spines : nullptr, _pendingGachaCompleteCb);
}

void PopupColorfulCreate::OnClickJewel() {
    // The current record goes in so that reopening the socket shows the stones already placed. The
    // callback replaces it as a whole, even with a row of zeros when everything was taken out.
    ColorSkinLogic::OpenColorfulSmelt(_captainSkinId, _slotRecord, [this](const std::string& record) {
        _slotRecord = record;
        if (auto* page = UIManager::get<PageColorful>(UI::Type::Colorful))
            page->ApplyInvestedRecord(_captainSkinId, _slotRecord);
        RefreshInvested();
    });
}

void PopupColorfulCreate::RefreshInvested() {
    // The label is optional in the view; without it the record still works and only the text is
    // missing.
    if (!count) return;
    auto inv = PopupColorfulSmelt::ParseInvestedRecord(_slotRecord);
    count->setText(BuildInvestedDisplayText(inv.count, inv.exclusive));
}

void PopupColorfulCreate::OnSmelt() {
    if (_captainSkinId < 1 || !CaptainSkinColorDataSet::HasColorChoice(_captainSkinId)) {
        UIManager::playToast(Locale::get("COLOR_SKIN.TOAST_CHOICE_SKIN_FIRST", "请先选择焕金服饰"));
        return;
    }
    // Not the slot record but the count per stone, present only for a complete set, so nothing is
    // sent for a partial one.
    auto stones = PopupColorfulSmelt::TryGetColorDoneStones(_slotRecord);
    if (!stones) {
        UIManager::playToast(
            Locale::get("COLOR_SKIN.TOAST_SMELT_NOT_READY", "投入宝石数量不足，需投入10颗普通宝石或1颗指定宝石"));
        return;
    }
    // Copied because the reply comes through a callback, and _captainSkinId may by then belong to
    // a later opening; the page must refresh the skin that was smelted.
    int skin = _captainSkinId;
    ColorSkinLogic::ColorDone(skin, *stones, [this, skin](auto, auto) {
        // The stones are spent, so the record is emptied before the text is refreshed; another tap
        // on smelt then ends at the check for enough stones.
        _slotRecord.clear();
        if (auto* page = UIManager::get<PageColorful>(UI::Type::Colorful)) page->RefreshAfterColorDoneForSkin(skin);
        RefreshInvested();
        auto* furnace = Obj_Spines ? &*Obj_Spines : nullptr;
        ColorfulFurnace::PlayGacha(
            furnace, _pendingGachaCompleteCb,
            [this] {
                // The take does not loop, so idle is started again before the rewards open.
                // Without a reward list, or with an empty one, only the idle returns.
                ColorfulFurnace::Idle(Obj_Spines ? &*Obj_Spines : nullptr, _pendingGachaCompleteCb);
                auto& list = ColorSkinLogic::GetColorDoneRewardList();
                if (list && !list->empty())
                    UIManager::show(UI::Type::RewardList,
                                    PopupRewardList::MakeParam(*list, std::nullopt, nullptr, false, false, false));
            },
            *this);
    });
}

void PopupColorfulCreate::onDeactivate() {
    // Closing during a take removes the listener and drops the step, so no reward list opens after
    // the popup has gone. The graphic is tested first because state() is used elsewhere only on a
    // valid one.
    if (Obj_Spines && Obj_Spines->valid())
        Obj_Spines->state().onComplete.removeOwner(static_cast<const engine::Lifetime*>(this));
    _pendingGachaCompleteCb = nullptr;
    UIBase::onDeactivate();
}

}  // namespace features

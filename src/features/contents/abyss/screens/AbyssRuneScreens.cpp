/*
 * Shows the player's runes and lets them be set into layers, taken out, fused into a higher
 * quality or converted into another rune. The screens read AbyssDungeonDataSet, send changes
 * through AbyssLogic and redraw in the reply, after testing a handle to their game object because
 * the popup may be gone by then. The inlay and fuse popups publish themselves as a current
 * instance, which the information popup uses to find the layer or fuse source it acts on. The rune
 * lists inside those two popups leave out inlaid copies, so a rune sitting in a layer is not
 * offered as material. Both lists are read again when AbyssRuneListChange is published. In the
 * fuse popup the tab of the list decides whether one fuse source or a set of chosen copies is in
 * play.
 */
#include "features/contents/abyss/screens/AbyssRuneScreens.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <typeinfo>

#include <fmt/format.h>

#include "features/contents/abyss/logic/AbyssLogic.h"
#include "features/contents/abyss/screens/PageAbyssDuck.h"
#include "features/contents/abyss/screens/PageAbyssInfinit.h"
#include "features/rewards/screens/boxes/PopupResultItemSelect.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIWidgets.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemUtil;
using D = AbyssDungeonDataSet;
using T = foundation::ResultItemTarget;

namespace {
// A null fallback selects the one-argument lookup, so what a missing text shows is then left to
// Locale.
void toast(const std::string& key, const char* fallback = nullptr) {
    UIManager::playToast(fallback ? Locale::get(key, fallback) : Locale::get(key));
}
void systemPopup(const std::string& key) { UIManager::showSystemPopup(Locale::get(key)); }
/// Before the login there is no game server to ask: a screen shows what the client holds.
bool online() { return foundation::Comm::site(foundation::CommType::main).has_value(); }
}  // namespace

// ---- the rune icon ----

void ObjAbyssRune::BuildInfo(int runeId) {
    // An unknown id leaves before any view is touched, so the icon keeps what it last showed.
    auto row = D::GetRuneModel(runeId);
    if (!row) return;
    if (tIcon) {
        auto key = ResultItemUtil::getResultItemSprite(T::AbyssRune, runeId);
        // An empty key is not looked up. It and a picture that cannot be found both end as a null
        // sprite, which hides the icon below.
        auto sprite = key.empty() ? nullptr : engine::Sprites::tryFind(key.name);
        tIcon->setSprite(sprite);
        // Shown with its picture; a rune whose picture the package lacks shows its frame, not an empty square.
        tIcon->gameObject().setActive(sprite != nullptr);
    }
    if (tBg) {
        // The frame is put back to full scale, so it shows whatever scale it had before it takes
        // the quality's colour.
        tBg->gameObject().setLocalScale({1, 1, 1});
        UIUtility::SetQualityColor(&*tBg, row->quality);
    }
}

// ---- a pick box's rune ----

ParamRef SlotResultItemRune::MakeParam(const Ref<RuneModel>& rune, int count, ClickCb clickCb, bool locked,
                                       int lockFloor) {
    // The rune and the callback are set only when present, because OnActivate reads both with a
    // null default. The count is read there without a default, so it has to be set here even when
    // there is no rune.
    auto p = makeParam();
    if (rune) p->set("runeModel", rune);
    p->set("runeCount", count);
    if (clickCb) p->set("clickCb", std::move(clickCb));
    p->set("runePickLocked", locked);
    p->set("runeLockFloorForText", lockFloor);
    return p;
}

void SlotResultItemRune::OnCreate() {
    CustomSlotInterface::OnCreate();
    // The lock text is looked up once and kept as a template; BuildRuneLockUi fills in the floor
    // for each rune bound to the slot.
    _runeLockTextTemplate = Locale::get("ABYSS_RESULTITEM_RUNE_LOCK");
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void SlotResultItemRune::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    // A slot can be activated before it was created. The lock template and the click listener come
    // from OnCreate, so it has to run before the builds below.
    if (!isInit) OnCreate();
    _runeModel = param.getOr<Ref<RuneModel>>("runeModel", nullptr);
    _runeCount = param.get<int>("runeCount");
    _clickCb = param.getOr<ClickCb>("clickCb", nullptr);
    _runePickLocked = param.getOr<bool>("runePickLocked", false);
    _runeLockFloorForText = param.getOr<int>("runeLockFloorForText", 0);
    BuildRuneInfo();
    BuildRuneLockUi();
}

void SlotResultItemRune::BuildRuneInfo() {
    // Without a rune the icon, count and name stay as they were; the lock state is still drawn by
    // the next call of OnActivate.
    if (!_runeModel) return;
    tObjAbyssRune->BuildInfo(_runeModel->id);
    tText_Count->setText(std::to_string(_runeCount));
    if (tText_Name) tText_Name->setText(_runeModel->name);
}

void SlotResultItemRune::BuildRuneLockUi() {
    lock_Obj->setActive(_runePickLocked);
    // A locked rune with an empty template shows the lock alone, without an empty text beside it.
    bool withText = _runePickLocked && !_runeLockTextTemplate.empty();
    text_runeLock->gameObject().setActive(withText);
    if (withText)
        text_runeLock->setText(
            Locale::format(_runeLockTextTemplate, {foundation::ZUtil::commaNotation(_runeLockFloorForText)}));
    _thisBtn->interactable = !_runePickLocked;
}

void SlotResultItemRune::BuildIsSelect(bool isSelect) {
    CustomSlotInterface::BuildIsSelect(isSelect);
    tselect->setActive(isSelect);
}

void SlotResultItemRune::OnClickThisBtn() {
    // The lock is tested here as well as through interactable, so a call that does not come
    // through the button is dropped too. The owner gets the slot's idx with the rune id and marks
    // the choice through BuildIsSelect.
    if (_runePickLocked) return;
    if (_runeModel && _clickCb) _clickCb(idx, _runeModel->id);
}

// ---- effect texts ----

std::string AbyssRuneEffectText::Name(const std::string& effect) { return Locale::get("ABYSS_RUNE_EFFECT_" + effect); }

std::string AbyssRuneEffectText::Number(float value) {
    // A negative zero, or a tiny negative value the formatter rounds away, can come out as "-0";
    // the sign is dropped so that no effect reads as a negative nothing.
    auto text = foundation::ZUtil::generalNumber(value);
    return text == "-0" ? "0" : text;
}

std::string AbyssRuneEffectText::ReductionLine(const std::string& name, float value) {
    // The value is taken as it stands, not as a fraction, and rounded with halves going away from
    // zero: 12.5 gives 13 and -12.5 gives -13. A name holding {0} takes the number inside its own
    // wording; any other gets it after the colon.
    auto number = std::to_string(static_cast<long long>(std::round(static_cast<double>(value))));
    if (name.find("{0}") != std::string::npos) return Locale::format(name, {number});
    // The full-width colon is the game's own, in every text column.
    return name + "：" + number;
}

std::string AbyssRuneEffectText::TotalLine(const std::string& effect, float value) {
    auto name = Name(effect);
    // Three forms share this line. A reduction of 25 reads 25, since it is already a whole amount.
    // Other effects are stored as fractions, so 0.25 becomes 25: a resist shows it bare, the rest
    // with a percent sign.
    if (IsReduction(effect)) return ReductionLine(name, value);
    auto number = Number(value * 100.0f);
    auto line = name + "：" + number;
    return IsResist(effect) ? line : line + "%";
}

// ---- the rune information popup ----

ParamRef PopupAbyssRuneInfo::MakeParam(int runeId, bool isFromInlay, bool showUnmount, bool isFromFuse) {
    auto p = makeParam();
    p->set("rune_id", runeId);
    p->set("is_from_inlay", isFromInlay);
    p->set("show_unmount", showUnmount);
    p->set("is_from_fuse", isFromFuse);
    return p;
}

// Steps one place up the quality order: "Rare" matches at index 1 and gives "Epic". The loop stops
// at index 3, so i + 1 stays inside the array. "Peerless" has nothing above it and falls through
// to nullopt, as does a name that is not in the table. Callers must treat nullopt as "cannot be
// raised".
std::optional<std::string> PopupAbyssRuneInfo::GetNextQuality(const std::string& quality) {
    static const char* kOrder[] = {"Common", "Rare", "Epic", "Legendary", "Peerless"};
    for (int i = 0; i < 4; ++i)
        if (quality == kOrder[i]) return std::string(kOrder[i + 1]);
    return std::nullopt;
}

void PopupAbyssRuneInfo::onCreate() {
    UIBase::onCreate();
    // The three ways out share onBack, and a layout that lacks one of them is accepted.
    for (auto* b : {&tBtn_Close, &_closeBtn, &tTouch})
        if (*b) (*b)->onClick.add(*this, [this] { onBack(); });
    tBtn_Mount->onClick.add(*this, [this] { OnClickMount(); });
    tBtn_Unmountt->onClick.add(*this, [this] { OnClickUnmount(); });
    tBtn_Select->onClick.add(*this, [this] { OnClickSelect(); });
}

void PopupAbyssRuneInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // A null param is accepted: the id becomes 0 and the three flags false, so none of the mount,
    // unmount and select buttons is shown.
    _runeId = param ? param->getOr<int>("rune_id", 0) : 0;
    _isFromInlay = param && param->getOr<bool>("is_from_inlay", false);
    _showUnmount = param && param->getOr<bool>("show_unmount", false);
    _isFromFuse = param && param->getOr<bool>("is_from_fuse", false);
    BuildInfo();
    BuildButtons();
}

void PopupAbyssRuneInfo::BuildInfo() {
    auto row = D::GetRuneModel(_runeId);
    // For an unknown rune the name is emptied and the value row hidden, so text from an earlier
    // rune does not stay on a reused popup.
    if (!row) {
        _nameText->setText("");
        tObjStatusRuneValue->gameObject().setActive(false);
        return;
    }
    tObjAbyssRune->BuildInfo(_runeId);
    _nameText->setText(ResultItemUtil::GetName(T::AbyssRune, _runeId));
    bool hasEffect = !row->effect.empty();
    tObjStatusRuneValue->gameObject().setActive(hasEffect);
    if (!hasEffect) return;
    auto name = AbyssRuneEffectText::Name(row->effect);
    // The choice of form follows TotalLine: 0.25 is handed on as 25 for resists and plain stats,
    // while a reduction passes its raw value and ignores this one.
    float hundredths = row->rune_value * 100.0f;
    if (AbyssRuneEffectText::IsReduction(row->effect))
        tObjStatusRuneValue->BuildRuneValueFullLine(AbyssRuneEffectText::ReductionLine(name, row->rune_value));
    else if (AbyssRuneEffectText::IsResist(row->effect))
        tObjStatusRuneValue->BuildRuneValueFixed(name, hundredths);
    else
        tObjStatusRuneValue->BuildRuneValue(name, hundredths);
}

void PopupAbyssRuneInfo::BuildButtons() {
    // Where the popup was opened from decides the buttons. The fuse flag outranks the inlay flag;
    // from the inlay exactly one of mount and unmount shows; from anywhere else all three stay
    // hidden.
    bool mount = false, unmount = false, select = false;
    if (_isFromFuse) {
        select = true;
    } else if (_isFromInlay) {
        unmount = _showUnmount;
        mount = !_showUnmount;
    }
    tBtn_Mount->gameObject().setActive(mount);
    tBtn_Unmountt->gameObject().setActive(unmount);
    tBtn_Select->gameObject().setActive(select);
}

void PopupAbyssRuneInfo::AfterInlay() {
    // The inlay popup can have been destroyed while the request ran. Then there is nothing to
    // redraw and only this popup closes.
    if (auto* inlay = PopupAbyssInlayRune::GetCurrentInstance()) inlay->RefreshAfterInlay();
    UIManager::hide(*this);
}

void PopupAbyssRuneInfo::OnClickMount() {
    auto* inlay = PopupAbyssInlayRune::GetCurrentInstance();
    // The checks go from the widest obstacle to the narrowest: no layer at hand, layer still
    // locked, rune already in the layer. The player is told the first one that applies, and
    // nothing is sent until all three pass. A layer therefore takes the same rune id from here
    // once.
    if (!inlay || inlay->GetCurrentLayerId() < 1) return systemPopup("ABYSS_RUNE_LAYER_NOT_AVAILABLE");
    int layer = inlay->GetCurrentLayerId();
    if (!D::IsRuneInlaidLayerUnlocked(layer)) return systemPopup("ABYSS_RUNE_LAYER_LOCKED");
    if (D::IsRuneAlreadyInlaidInLayer(layer, _runeId)) return systemPopup("ABYSS_RUNE_ALREADY_INLAID_IN_LAYER");
    // The reply captures this as a bare pointer, so the handle is what tells whether the popup
    // still exists. Without the test AfterInlay could run on a destroyed object.
    auto handle = gameObject().handle();
    AbyssLogic::InlaidSet(layer, "in", _runeId, 0, [this, handle] {
        if (handle.tryGet()) AfterInlay();
    });
}

void PopupAbyssRuneInfo::OnClickUnmount() {
    auto* inlay = PopupAbyssInlayRune::GetCurrentInstance();
    if (!inlay || inlay->GetCurrentLayerId() < 1) return systemPopup("ABYSS_RUNE_LAYER_NOT_AVAILABLE");
    int layer = inlay->GetCurrentLayerId();
    // Tested before the layer rule, so a peerless rune held in place by the duck season gets its
    // own message, not one about the next layer.
    if (PageAbyssDuck::CannotUnmountPeerlessRuneInInlay(_runeId))
        return toast("ABYSS_DUCK_CANNOT_UNMOUNT_INLAY", "不可卸下");
    // The next layer stays open because of what this one holds, so a rune it depends on cannot
    // leave first.
    if (!D::CanUnmountRuneWithoutLockingNextLayer(layer, _runeId))
        return systemPopup("ABYSS_RUNE_CANNOT_UNMOUNT_LOCK_NEXT_LAYER");
    auto handle = gameObject().handle();
    AbyssLogic::InlaidSet(layer, "out", _runeId, 0, [this, handle] {
        if (handle.tryGet()) AfterInlay();
    });
}

void PopupAbyssRuneInfo::OnClickSelect() {
    auto* fuse = PopupAbyssRuneFuse::GetCurrentInstance();
    auto row = D::GetRuneModel(_runeId);
    if (!fuse || !row) return;
    auto next = GetNextQuality(row->quality);
    if (!next) return toast("ABYSS.MAX_QUALITY_RUNE");
    // Promotion rows are found by the quality to be reached, not the one in hand: for a Rare rune
    // this is the "Epic" row, and its need_count is how many Rare copies are spent.
    auto promotion = D::GetRunePromotionModelByQuality(*next);
    if (!promotion) return toast("ABYSS.CANNOT_MIX");
    // Only copies free of inlay can be fused, so they are what must reach the count.
    if (fuse->tPopupInventoryAbyss_Fuse->GetRuneBackpackCount(_runeId) < promotion->need_count)
        return toast("ABYSS.NOT_ENOUGH_RUNE_TO_SELECT");
    fuse->OnSelectRune(_runeId);
    UIManager::hide(*this);
}

// ---- the rune inventory ----

void PopupInventoryAbyss::setUpList() { SetUpLoopScroll(*_scroll, *_tempSlot, 10); }

void PopupInventoryAbyss::fillSlot(engine::GameObject& slot, int index) {
    auto* s = slot.getComponent<SlotResultRewardBtn>();
    // Rows are drawn from _runeList at the moment they are filled. A new list therefore has to be
    // in place before the scroll is built or refreshed, and an index beyond its end leaves the
    // slot untouched.
    if (!s || index < 0 || index >= static_cast<int>(_runeList.size())) return;
    s->OnActivate(*EntryParam(_runeList[static_cast<size_t>(index)]));
}

void PopupInventoryAbyss::onCreate() {
    UIBase::onCreate();
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
    if (_hideToggle) _hideToggle->onValueChanged.add(*this, [this](bool on) { OnHideToggleChanged(on); });
    setUpList();
}

// The inlay popup prepares its embedded list through this instead of onCreate, so the scroll is
// set up but neither the close button nor the hide switch is wired.
void PopupInventoryAbyss::InlayRuneCreate() { setUpList(); }

ParamRef PopupInventoryAbyss::EntryParam(const ResultItemUtil::InventoryView& line) const {
    return SlotResultRewardBtn::makeParam(line.target, line.id, line.amount);
}

// Compares the exact runtime class, so it is false for the inlay and fuse lists derived from this
// one. A dynamic_cast would succeed for them as well and could not tell them apart.
bool PopupInventoryAbyss::IsInventoryItself() const { return typeid(*this) == typeid(PopupInventoryAbyss); }

PopupInventoryAbyss::Lines PopupInventoryAbyss::GetDisplayRuneList() const {
    // The server's counts are the inventory's own: the lists inside other popups show what the client holds.
    if (IsInventoryItself())
        if (auto snapshot = ResultItemUtil::GetTotalRuneListFromServerSnapshot()) return *snapshot;
    // The inventory itself ends here too while no snapshot is held, and then shows the client's
    // counts.
    return ResultItemUtil::GetInventoryRuneList();
}

// Adds up the copies the client holds of one quality. A rune the player has no entry for adds
// nothing. The hide switch falls back on this sum when the server has sent no counts.
int PopupInventoryAbyss::GetRuneCountByQuality(const std::string& quality) {
    int total = 0;
    for (auto& row : D::GetRuneModelList())
        if (row->quality == quality)
            if (auto rune = D::GetPlayerAbyssRune(row->id)) total += rune->count;
    return total;
}

void PopupInventoryAbyss::BuildScroll() {
    _scroll->build(static_cast<int>(_runeList.size()));
    _built = true;
}

void PopupInventoryAbyss::RefreshScroll() {
    // A refresh that comes before the first build turns into the build, so callers need not know
    // whether the list has been drawn yet.
    if (!_built) return BuildScroll();
    _scroll->refresh(static_cast<int>(_runeList.size()));
}

void PopupInventoryAbyss::showList() {
    if (_built)
        RefreshScroll();
    else
        BuildScroll();
}

void PopupInventoryAbyss::InlayRuneActivate() {
    _runeList = GetDisplayRuneList();
    BuildScroll();
}

void PopupInventoryAbyss::SetToggleSilently(bool on) {
    // Setting the switch runs its listeners, and OnHideToggleChanged would take that for the
    // player's press and send a request. The flag makes it return at once for changes made by the
    // program. The switch must exist here: onActivate tests it, and the other callers are reached
    // through the switch itself.
    _isToggleHandling = true;
    _hideToggle->setOn(on);
    _isToggleHandling = false;
}

void PopupInventoryAbyss::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _runeList = ResultItemUtil::GetInventoryRuneList();
    // Cleared on each opening, so the hide switch does not judge by counts fetched for an earlier
    // one.
    _serverCountSnapshotReady = false;
    auto handle = gameObject().handle();
    // The client's list is already in place, so AfterActivate can draw without waiting, and the
    // reply then swaps in the server's counts. showList copes with either order: it builds if
    // nothing has been drawn yet and refreshes otherwise.
    if (IsInventoryItself() && online())
        AbyssLogic::RequestRuneCountSnapshot([this, handle] {
            if (!handle.tryGet()) return;
            _serverCountSnapshotReady = true;
            if (auto snapshot = ResultItemUtil::GetTotalRuneListFromServerSnapshot()) {
                _runeList = *snapshot;
                showList();
            }
        });
    if (_hideToggle) SetToggleSilently(D::IsHideAbyssRune());
}

void PopupInventoryAbyss::AfterActivate() {
    UIBase::AfterActivate();
    BuildScroll();
}

void PopupInventoryAbyss::OnHideToggleChanged(bool on) {
    if (_isToggleHandling) return;
    if (!on) {
        // Turning the switch off sends 0 only when the data says runes are hidden. If the request
        // fails, the switch goes back to the stored state, so it does not show a change the server
        // did not take.
        if (D::IsHideAbyssRune()) {
            auto handle = gameObject().handle();
            AbyssLogic::RuneHideSet(0, [this, handle](bool ok) {
                if (handle.tryGet() && !ok) SetToggleSilently(D::IsHideAbyssRune());
            });
        }
        return;
    }
    // Turning it on depends on how many Peerless runes the player has. With this opening's counts
    // at hand the answer is immediate; otherwise they are asked for first, and the switch stands
    // on while the request runs.
    if (_serverCountSnapshotReady) return JudgeHide(D::GetPeerlessRuneCountFromServerSnapshot());
    auto handle = gameObject().handle();
    AbyssLogic::RequestRuneCountSnapshot([this, handle] {
        if (!handle.tryGet()) return;
        // Only the activation's own request marks the counts in: a switch that asked before that reply took its
        // callback, and asks again the next time.
        JudgeHide(D::HasServerRuneCountSnapshot() ? D::GetPeerlessRuneCountFromServerSnapshot()
                                                  : GetRuneCountByQuality("Peerless"));
    });
}

// The switch's two messages are the game's own words, in every text column.
void PopupInventoryAbyss::JudgeHide(int peerless) {
    auto constants = D::GetConstModel();
    // Without the constants row the threshold is 9: with 8 Peerless runes the switch goes back off
    // with the toast, with 9 the question is shown.
    int need = constants ? constants->unlock_rune_peerless_min : 9;
    if (peerless < need) {
        SetToggleSilently(false);
        UIManager::playToast(Locale::format("拥有{0}颗绝世符石后开启隐藏符石功能", {std::to_string(need)}));
        return;
    }
    auto handle = gameObject().handle();
    // Nothing has been sent yet, although the switch already stands on. Refusing therefore has to
    // turn it off again, and a request that fails after a yes restores the stored state.
    UIManager::showYesnoPopup(
        "确定要隐藏绝世和传说符石吗？",
        [this, handle] {
            if (!handle.tryGet()) return;
            AbyssLogic::RuneHideSet(1, [this, handle](bool ok) {
                if (handle.tryGet() && !ok) SetToggleSilently(D::IsHideAbyssRune());
            });
        },
        [this, handle] {
            if (handle.tryGet()) SetToggleSilently(false);
        });
}

// Counts over all layers together: the same rune in two layers gives 2. Entries with an id below 1
// are empty slots and are passed over.
std::map<int, int> PopupInventoryAbyss_Inlay::GetInlaidRuneCount() {
    std::map<int, int> counts;
    for (auto& entry : D::GetPlayerAbyssRuneInlaidList())
        if (entry->rune_id >= 1) ++counts[entry->rune_id];
    return counts;
}

PopupInventoryAbyss::Lines PopupInventoryAbyss_Inlay::GetAvailableRuneList() {
    std::map<int, BBNumber> owned;
    for (auto& line : ResultItemUtil::GetInventoryRuneList()) owned[line.id] = line.amount;
    auto inlaid = GetInlaidRuneCount();
    Lines out;
    // Walks the whole rune table, so a rune with nothing left is still listed, with a count of 0.
    // Owning 3 with 2 inlaid leaves 1; owning 1 with 2 recorded as inlaid is held at 0, not -1.
    // The fuse list differs and drops such runes.
    for (auto& row : D::GetRuneModelList()) {
        int64_t have = owned.count(row->id) ? owned[row->id].toLong() : 0;
        int64_t left = std::max<int64_t>(0, have - (inlaid.count(row->id) ? inlaid[row->id] : 0));
        out.push_back({T::AbyssRune, row->id, BBNumber(left)});
    }
    return out;
}

void PopupInventoryAbyss_Inlay::InlayRuneActivate() {
    // Both the popup's opening and later changes come through here; showList builds the first time
    // and refreshes after that.
    _runeList = GetAvailableRuneList();
    showList();
}

// ---- the fuse list entry ----

void SlotResultRewardRuneBtn::OnActivate(const UIParam& param) {
    SlotResultRewardBtn::OnActivate(param);
    _maxCount = param.get<BBNumber>("amount").toInt();
    _conversionMode = param.getOr<bool>(PARAM_CONVERSION_MODE, false);
    // Outside conversion nothing counts as chosen, whatever the param says. Inside it the choice
    // is held to the copies there are, so the badge cannot exceed the stock.
    _selectedCount = _conversionMode ? std::min(param.getOr<int>(PARAM_SELECTED_COUNT, 0), _maxCount) : 0;
    _selectedQualityInPage = param.getOr<std::optional<std::string>>(PARAM_SELECTED_QUALITY, std::nullopt);
    // Reads the mode, the count and the page's quality, so it must come after all three are set
    // above.
    ApplyTbgBlack();
    bool badge = _conversionMode && _selectedCount >= 1;
    tselect_Count->setActive(badge);
    if (badge) Text_Count->setText(std::to_string(_selectedCount));
    // The amount shown is what is still unchosen: with 5 copies and 2 chosen the badge reads 2 and
    // the amount 3.
    if (_conversionMode && target() == T::AbyssRune)
        BuildAmountStr(std::to_string(std::max(0, _maxCount - _selectedCount)));
}

// Reads _selectedQualityInPage without testing it, so callers must first make sure a quality is
// set. A rune without a row counts as another quality and cannot be added.
bool SlotResultRewardRuneBtn::otherQuality() const {
    auto row = D::GetRuneModel(itemId());
    return !row || row->quality != *_selectedQualityInPage;
}

void SlotResultRewardRuneBtn::ApplyTbgBlack() {
    // While no quality is fixed, or outside conversion, a slot is darkened for having no copies.
    // Once the first chosen rune fixes a quality, the slots of other qualities are darkened
    // instead. The shade is hidden by scaling it to zero and stays active throughout.
    bool dim = (!_conversionMode || !_selectedQualityInPage) ? _maxCount == 0 : otherQuality();
    float s = dim ? 1.0f : 0.0f;
    tbgBlack->setLocalScale({s, s, s});
}

void SlotResultRewardRuneBtn::BuildInfo(RewardTarget target, int id, const BBNumber& amount) {
    SlotResultRewardBtn::BuildInfo(target, id, amount);
    _maxCount = amount.toInt();
    // Called with a bare target and amount, this knows no page quality, so it shades by count
    // alone; in conversion mode ApplyTbgBlack decides again in OnActivate.
    float s = _maxCount == 0 ? 1.0f : 0.0f;
    tbgBlack->setLocalScale({s, s, s});
}

void SlotResultRewardRuneBtn::OnClickThisBtn() {
    if (!_conversionMode || target() != T::AbyssRune) return SlotResultRewardBtn::OnClickThisBtn();
    if (_selectedQualityInPage && otherQuality()) return;
    // A tap asks for one more copy, held to the stock. With 3 copies and 3 chosen it asks for 3
    // again, and the list reads such an unchanged request as a refusal, which lets the fuse popup
    // answer with a hint or the target choice.
    if (OnRuneSlotSelected.count() > 0) OnRuneSlotSelected(itemId(), std::min(_selectedCount + 1, _maxCount));
}

// ---- the fuse list ----

PopupInventoryAbyss::Lines PopupInventoryAbyss_Fuse::GetFuseRuneList() {
    auto inlaid = PopupInventoryAbyss_Inlay::GetInlaidRuneCount();
    Lines out;
    for (auto& line : ResultItemUtil::GetInventoryRuneList()) {
        int64_t free = line.amount.toLong() - (inlaid.count(line.id) ? inlaid[line.id] : 0);
        // A rune whose copies all sit in layers is left out altogether: 3 owned with 1 inlaid
        // lists 2, 3 owned with 3 inlaid lists nothing.
        if (free >= 1) out.push_back({T::AbyssRune, line.id, BBNumber(free)});
    }
    return out;
}

void PopupInventoryAbyss_Fuse::onCreate() {
    PopupInventoryAbyss::onCreate();
    // The list sits inside the fuse popup, whose cancel and dim buttons do the closing.
    if (_closeBtn) _closeBtn->gameObject().setActive(false);
    // Every change of either tab is handled, the one turned off as well as the one turned on: a switch clears the
    // choice and redraws twice, and the mode each time is the one the tabs then show.
    tTab_1->onValueChanged.add(*this, [this](bool) { OnTabToggle(); });
    if (tTab_2) tTab_2->onValueChanged.add(*this, [this](bool) { OnTabToggle(); });
}

// The base is not called, because it would fill the list with inlaid copies as well. Nothing is
// drawn here; the fuse popup calls BuildScroll once the tab is set.
void PopupInventoryAbyss_Fuse::onActivate(const ParamRef&) { _runeList = GetFuseRuneList(); }

ParamRef PopupInventoryAbyss_Fuse::EntryParam(const ResultItemUtil::InventoryView& line) const {
    auto p = SlotResultRewardBtn::makeParam(line.target, line.id, line.amount);
    bool conversion = IsConversionMode();
    p->set(SlotResultRewardRuneBtn::PARAM_CONVERSION_MODE, conversion);
    if (conversion) {
        const int* chosen = _runeSelectedCounts.find(line.id);
        // The stock can shrink before ClampSelectedCountsToBackpack has run, so the chosen count
        // is held to the amount of the row being drawn.
        p->set(SlotResultRewardRuneBtn::PARAM_SELECTED_COUNT, std::min(chosen ? *chosen : 0, line.amount.toInt()));
        p->set(SlotResultRewardRuneBtn::PARAM_SELECTED_QUALITY, _selectedQuality);
    }
    return p;
}

void PopupInventoryAbyss_Fuse::BuildScroll() { PopupInventoryAbyss::BuildScroll(); }
void PopupInventoryAbyss_Fuse::RefreshScroll() { PopupInventoryAbyss::RefreshScroll(); }

void PopupInventoryAbyss_Fuse::InlayRuneActivate() {
    _runeList = GetFuseRuneList();
    showList();
}

void PopupInventoryAbyss_Fuse::OnTabToggle() {
    // The choice is cleared before the rows are redrawn, since they read it for badges and
    // shading. The host hears of the switch last and finds the list already empty of choices.
    ClearConversionSelection();
    RefreshScroll();
    OnTabChanged();
}

void PopupInventoryAbyss_Fuse::SetTabToFuse() {
    // Turning the tab on sets off OnTabToggle, which clears the choice and redraws. If the fuse
    // tab already shows, none of that happens.
    if (!tTab_1->isOn()) tTab_1->setOn(true);
}

int PopupInventoryAbyss_Fuse::GetConversionSelectedTotal() const {
    int total = 0;
    for (auto& [id, n] : _runeSelectedCounts) total += n;
    return total;
}

void PopupInventoryAbyss_Fuse::ClearConversionSelection() {
    _runeSelectedCounts.clear();
    _selectedQuality.reset();
}

int PopupInventoryAbyss_Fuse::GetRuneBackpackCount(int runeId) const {
    // Searches the list last loaded, which holds the copies free of inlay, not all that the player
    // owns. After a change the list has to be reloaded before this is asked. A rune that is not
    // listed gives 0.
    for (auto& line : _runeList)
        if (line.id == runeId) return line.amount.toInt();
    return 0;
}

bool PopupInventoryAbyss_Fuse::ClampSelectedCountsToBackpack() {
    bool changed = false;
    // Runes to drop are collected and erased after the loop, because erasing while iterating would
    // disturb the walk. With 4 of one rune and 2 of another chosen, and 3 and 0 now free, the
    // first is cut to 3, the second goes, and the result is true.
    std::vector<int> gone;
    for (auto& [runeId, count] : _runeSelectedCounts) {
        int free = GetRuneBackpackCount(runeId);
        if (free < 1) {
            gone.push_back(runeId);
        } else if (count > free) {
            count = free;
            changed = true;
        }
    }
    for (int runeId : gone) _runeSelectedCounts.erase(runeId);
    changed = changed || !gone.empty();
    // With nothing left chosen the quality is released too; otherwise the slots of other qualities
    // would stay darkened and refuse taps.
    if (_runeSelectedCounts.empty() && _selectedQuality) {
        _selectedQuality.reset();
        changed = true;
    }
    return changed;
}

// Sets how many copies of one rune are chosen and returns the new total with true, or the old
// total with false when the request is refused. The caller uses the pair to decide which hint to
// show, so a refusal must leave the choice as it was.
std::pair<int, bool> PopupInventoryAbyss_Fuse::OnRuneSlotSelectedFromSlot(int runeId, int requested) {
    auto constants = D::GetConstModel();
    int need = constants ? constants->convert_need_count : 6;
    int available = GetRuneBackpackCount(runeId);
    int total = GetConversionSelectedTotal();
    const int* chosen = _runeSelectedCounts.find(runeId);
    int current = chosen ? *chosen : 0;
    requested = std::min(requested, available);
    // Refused in two cases: all free copies are already chosen and no more can be asked for, or
    // the total has reached the need and this would add to it. A request for fewer copies still
    // passes when the total is full.
    if ((available >= 1 && current >= available && requested <= current) || (total >= need && requested > current)) {
        RefreshScroll();
        return {total, false};
    }
    // Only what the other runes leave open can be filled. With a need of 6, 4 copies of one rune
    // chosen and 3 asked of another, others is 4, 4 + 3 exceeds 6, and the count becomes 2.
    int others = total - current;
    int count = others + requested > need ? need - others : requested;
    count = std::clamp(count, 0, std::max(0, available));
    _runeSelectedCounts[runeId] = count;
    // The first copy chosen fixes the quality for the whole set. It stays fixed until the choice
    // is cleared or shrinks to nothing.
    if (count >= 1 && !_selectedQuality)
        if (auto row = D::GetRuneModel(runeId)) _selectedQuality = row->quality;
    RefreshScroll();
    return {GetConversionSelectedTotal(), true};
}

// ---- the fuse popup ----

int PopupAbyssRuneFuse::needCount() const {
    // The fallback of 6 has to match the one in OnRuneSlotSelectedFromSlot. If they differed, the
    // list would stop filling at one total while Submit asked for another.
    auto constants = D::GetConstModel();
    return constants ? constants->convert_need_count : 6;
}

Ref<RunePromotionModel> PopupAbyssRuneFuse::PromotionOf(int runeId) const {
    auto row = D::GetRuneModel(runeId);
    if (!row) return nullptr;
    // Null covers an unknown rune, one already at the top quality and a quality without a
    // promotion row; callers treat all three as "cannot be fused".
    auto next = PopupAbyssRuneInfo::GetNextQuality(row->quality);
    return next ? D::GetRunePromotionModelByQuality(*next) : nullptr;
}

Ref<RuneModel> PopupAbyssRuneFuse::FuseTargetOf(int runeId) {
    auto row = D::GetRuneModel(runeId);
    if (!row) return nullptr;
    auto next = PopupAbyssRuneInfo::GetNextQuality(row->quality);
    auto promotion = next ? D::GetRunePromotionModelByQuality(*next) : nullptr;
    if (!promotion) return nullptr;
    // The result keeps the effect and changes the quality: the first rune in the table that has
    // the source's effect and the row's promotion_quality. Null when the table has no such rune.
    for (auto& r : D::GetRuneModelList())
        if (r->quality == promotion->promotion_quality && r->effect == row->effect) return r;
    return nullptr;
}

int PopupAbyssRuneFuse::BatchCount() const {
    auto promotion = PromotionOf(_selectedRuneId);
    // Whole batches only: 7 copies with a need of 3 make 2 and leave 1 over. A missing promotion
    // or a need of 0 gives 0, which avoids the division and which Fuse ignores.
    return promotion && promotion->need_count > 0 ? _selectedRuneCount / promotion->need_count : 0;
}

void PopupAbyssRuneFuse::onCreate() {
    UIBase::onCreate();
    for (auto* b : {&_cancelBtn, &_dimBtn}) (*b)->onClick.add(*this, [this] { onBack(); });
    _conversionBtn->onClick.add(*this, [this] { OnClickMain(); });
    // The embedded list and the two slots are created from here, and the slots only if they have
    // not been yet, so that they are ready before the first BuildInfo.
    tPopupInventoryAbyss_Fuse->onCreate();
    if (!_resourceSlot->isInit) _resourceSlot->OnCreate();
    if (!_resultSlot->isInit) _resultSlot->OnCreate();
    Btn_Resource->onClick.add(*this, [this] { OnClickResource(); });
    tBtn_unload->onClick.add(*this, [this] { OnClickUnload(); });
    // The batch switch is read when the main button is pressed.
    if (tToggle_BatchMix) tToggle_BatchMix->onValueChanged.add(*this, [](bool) {});
}

void PopupAbyssRuneFuse::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // From here on the information popup can find this one. The three registrations below are
    // taken back in onDeactivate with the same arguments, so the two methods must be changed
    // together.
    _currentInstance = this;
    tPopupInventoryAbyss_Fuse->OnTabChanged.add(this, &PopupAbyssRuneFuse::OnTabChanged);
    SlotResultRewardRuneBtn::OnRuneSlotSelected.add(this, &PopupAbyssRuneFuse::OnRuneSlotSelected);
    MM::sub(MMKey::AbyssRuneListChange, this, &PopupAbyssRuneFuse::OnRuneListChanged);
    auto handle = gameObject().handle();
    auto build = [this, handle] {
        if (!handle.tryGet()) return;
        auto& list = *tPopupInventoryAbyss_Fuse;
        // The list gets its contents before the tab is set, because changing the tab redraws the
        // rows at once. ResetSelection comes last and clears whatever source or target an earlier
        // opening left behind.
        list.onActivate(nullptr);
        list.SetTabToFuse();
        list.BuildScroll();
        BuildModeTexts();
        // Batch fusing starts switched off at each opening, so the main button fuses a single
        // batch until the player asks for more.
        if (tToggle_BatchMix) {
            _isToggleHandling = true;
            tToggle_BatchMix->setOn(false);
            _isToggleHandling = false;
        }
        ResetSelection();
    };
    if (online())
        AbyssLogic::MixPage(build);
    else
        build();
}

void PopupAbyssRuneFuse::onDeactivate() {
    tPopupInventoryAbyss_Fuse->OnTabChanged.remove(this, &PopupAbyssRuneFuse::OnTabChanged);
    // This event belongs to the slot class, not to one slot, so a registration left behind would
    // bring later taps to a closed popup.
    SlotResultRewardRuneBtn::OnRuneSlotSelected.remove(this, &PopupAbyssRuneFuse::OnRuneSlotSelected);
    MM::unsub(MMKey::AbyssRuneListChange, this, &PopupAbyssRuneFuse::OnRuneListChanged);
    // Cleared only if it still points here, so that another instance which has taken over stays
    // reachable.
    if (_currentInstance == this) _currentInstance = nullptr;
    UIBase::onDeactivate();
}

void PopupAbyssRuneFuse::OnTabChanged() {
    BuildModeTexts();
    ResetSelection();
    // The fuse tab needs no further data. The conversion tab asks for its page, and the reply
    // writes how many conversions are left today.
    if (!tPopupInventoryAbyss_Fuse->IsConversionMode()) return;
    auto handle = gameObject().handle();
    AbyssLogic::RuneChangePage([this, handle] {
        if (handle.tryGet()) BuildConverts();
    });
}

void PopupAbyssRuneFuse::BuildConverts() {
    tText_Title_1->setText(
        Locale::getValue("TARRANT.CONVERT_REMAINING", std::to_string(D::GetRuneConverRemainDaily())));
}

void PopupAbyssRuneFuse::BuildModeTexts() {
    bool conversion = tPopupInventoryAbyss_Fuse->IsConversionMode();
    tText_Conversion->setText(conversion ? Locale::get("ABYSS.BTN_CONVERT", "转换")
                                         : Locale::get("ABYSS.BTN_FUSE", "合成"));
    tText_Title->setText(Locale::get(conversion ? "ABYSS.RUNE_CONVERT_TITLE" : "ABYSS.RUNE_FUSE_TITLE"));
    tText_prompt->setText(Locale::get(conversion ? "ABYSS_CONVERT_PROMPT" : "ABYSS_RUNEFUSE_PROMPT"));
    // The conversions left are written once the conversion page has answered, not here.
    tText_Title_1->gameObject().setActive(conversion);
    // The need count and the batch switch belong to fusing, the unload button to conversion; the
    // remaining texts are shared and just change their wording.
    tCount->setActive(!conversion);
    tBtn_unload->gameObject().setActive(conversion);
    if (tToggle_BatchMix) tToggle_BatchMix->gameObject().setActive(!conversion);
}

void PopupAbyssRuneFuse::ResetSelection() {
    // Clears the popup's own source, count and target. The copies chosen for conversion belong to
    // the list and are cleared separately with ClearConversionSelection.
    _selectedRuneCount = _conversionTargetRuneId = _selectedRuneId = 0;
    _resourceSlot->gameObject().setActive(false);
    _resultSlot->gameObject().setActive(false);
    bool conversion = tPopupInventoryAbyss_Fuse->IsConversionMode();
    _haveResourceSoulText->setText(conversion ? Locale::get("ABYSS.ONE_KEY_CLEAR") : "0");
    tText_Count->setText("0");
    BuildRate();
    BuildMainButton();
}

void PopupAbyssRuneFuse::BuildRate() {
    if (tPopupInventoryAbyss_Fuse->IsConversionMode()) {
        auto constants = D::GetConstModel();
        int gain = constants ? constants->convert_reward_count : 1;
        // For conversion the rate comes from the constants, "6:1" without them, and appears once a
        // copy is chosen. For fusing it comes from the promotion row of the source, so a rune with
        // no row above it shows the top-quality text instead.
        tText_ConversionRate->setText(tPopupInventoryAbyss_Fuse->GetConversionSelectedTotal() >= 1
                                          ? fmt::format("{}:{}", needCount(), gain)
                                          : "?:?");
        return;
    }
    if (!D::GetRuneModel(_selectedRuneId)) return tText_ConversionRate->setText("?:?");
    auto promotion = PromotionOf(_selectedRuneId);
    tText_ConversionRate->setText(promotion ? fmt::format("{}:{}", promotion->need_count, promotion->reward_count)
                                            : Locale::get("最高品质"));
}

void PopupAbyssRuneFuse::BuildMainButton() {
    // In the conversion tab the button keeps its usable look even when something is missing,
    // because pressing it is how the player learns what. OnClickMain and Submit make the real
    // checks in both tabs.
    bool usable = true;
    if (!tPopupInventoryAbyss_Fuse->IsConversionMode()) {
        auto promotion = PromotionOf(_selectedRuneId);
        usable = _selectedRuneId != 0 && promotion && _selectedRuneCount >= promotion->need_count;
        if (usable) {
            // With enough copies the rune to be made is shown in the result slot, with the count
            // the player already owns. The slot is hidden when the table has no such rune.
            auto target = FuseTargetOf(_selectedRuneId);
            _resultSlot->gameObject().setActive(target != nullptr);
            if (target) {
                auto owned = D::GetPlayerAbyssRune(target->id);
                _resultSlot->BuildInfo(T::AbyssRune, target->id, BBNumber(owned ? owned->count : 0));
            }
        }
    }
    _conversionBtn->setUsableLook(usable);
}

void PopupAbyssRuneFuse::OnSelectRune(int runeId) {
    // The id and the count are stored first, since BuildRate and BuildMainButton work from these
    // fields and not from arguments.
    _selectedRuneId = runeId;
    // Only the listed copies, those free of inlay, can be fused.
    _selectedRuneCount = tPopupInventoryAbyss_Fuse->GetRuneBackpackCount(runeId);
    _resourceSlot->gameObject().setActive(true);
    _resourceSlot->BuildInfo(T::AbyssRune, runeId, BBNumber(_selectedRuneCount));
    _haveResourceSoulText->setText(std::to_string(_selectedRuneCount));
    auto promotion = PromotionOf(runeId);
    tText_Count->setText(promotion ? std::to_string(promotion->need_count) : "0");
    BuildRate();
    BuildMainButton();
}

void PopupAbyssRuneFuse::OnClickMain() {
    if (tPopupInventoryAbyss_Fuse->IsConversionMode()) {
        if (D::GetRuneConverRemainDaily() <= 0) return toast("ABYSS.CONVERT_DAILY_LIMIT", "今日次数不足");
        // The question names the target, so it is asked only when the materials are complete and a
        // target is chosen. Anything less goes straight to Submit, whose messages say what is
        // missing.
        if (tPopupInventoryAbyss_Fuse->GetConversionSelectedTotal() == needCount() && _conversionTargetRuneId != 0) {
            auto row = D::GetRuneModel(_conversionTargetRuneId);
            auto handle = gameObject().handle();
            UIManager::showYesnoPopup(Locale::getValue("ABYSS.CONVERT_CONFIRM", row ? row->name : std::string()),
                                      [this, handle] {
                                          if (handle.tryGet()) Submit();
                                      });
            return;
        }
        return Submit();
    }
    if (_selectedRuneId == 0) return;
    auto promotion = PromotionOf(_selectedRuneId);
    if (!promotion) return toast("ABYSS.CANNOT_MIX");
    if (_selectedRuneCount < promotion->need_count) return toast("ABYSS.NOT_ENOUGH_RUNE");
    if (!tToggle_BatchMix || !tToggle_BatchMix->isOn()) return Fuse(1);
    // The confirmation states whole batches: 7 copies with a need of 3 and a reward of 1 are
    // announced as 6 copies for 2 runes, and the seventh stays.
    int batches = BatchCount();
    auto source = D::GetRuneModel(_selectedRuneId);
    auto target = FuseTargetOf(_selectedRuneId);
    auto message =
        Locale::getValue("ABYSS.BATCH_MIX_CONFIRM", std::to_string(batches * promotion->need_count),
                         source ? source->name : std::string(), std::to_string(batches * promotion->reward_count),
                         target ? target->name : std::string());
    auto handle = gameObject().handle();
    // The batch count is captured by value, so what is sent is the number the player agreed to,
    // even if the stock changes while the question is open.
    UIManager::showYesnoPopup(message, [this, handle, batches] {
        if (handle.tryGet()) Fuse(batches);
    });
}

void PopupAbyssRuneFuse::Fuse(int batches) {
    if (batches <= 0) return;
    auto handle = gameObject().handle();
    AbyssLogic::MixDone(_selectedRuneId, batches, [this, handle](const AbyssLogic::Lines& lines) {
        if (handle.tryGet()) AfterFuse(lines);
    });
}

void PopupAbyssRuneFuse::AfterFuse(const std::vector<foundation::ResultItemRef>& lines) {
    if (!lines.empty())
        UIManager::show(UI::Type::RewardList,
                        PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
    auto& list = *tPopupInventoryAbyss_Fuse;
    // The list is reloaded first, because the count below is read from it. If enough copies
    // remain, the rune stays selected for another round: 7 copies at a need of 3 leave 4 and keep
    // it, the next fuse leaves 1 and clears it.
    list.InlayRuneActivate();
    _selectedRuneCount = list.GetRuneBackpackCount(_selectedRuneId);
    auto promotion = PromotionOf(_selectedRuneId);
    if (promotion && _selectedRuneCount >= promotion->need_count) {
        _haveResourceSoulText->setText(std::to_string(_selectedRuneCount));
        _resourceSlot->BuildInfo(T::AbyssRune, _selectedRuneId, BBNumber(_selectedRuneCount));
        BuildMainButton();
        return;
    }
    ResetSelection();
}

void PopupAbyssRuneFuse::OnRuneSlotSelected(int runeId, int requested) {
    auto& list = *tPopupInventoryAbyss_Fuse;
    auto [total, changed] = list.OnRuneSlotSelectedFromSlot(runeId, requested);
    if (!changed) {
        // A refusal below the need means this rune has no more copies to give. With the need
        // reached, a tap on a rune already in the set opens the target choice, and a tap on any
        // other just tells the player the materials are full.
        if (total < needCount()) {
            toast("ABYSS.SELECT_RUNE_FULL");
        } else {
            const int* chosen = list.GetConversionSelectedCounts().find(runeId);
            if (chosen && *chosen >= 1)
                OpenTargetChoice();
            else
                toast("ABYSS.MATERIAL_FULL_SELECT_TARGET");
        }
    }
    BuildMaterialView();
    BuildMainButton();
}

void PopupAbyssRuneFuse::BuildMaterialView() {
    auto& list = *tPopupInventoryAbyss_Fuse;
    if (!list.IsConversionMode()) return;
    _haveResourceSoulText->setText(Locale::get("ABYSS.ONE_KEY_CLEAR"));
    int total = list.GetConversionSelectedTotal();
    tText_Count->setText(std::to_string(total));
    // Several runes share one material slot. It carries the id of the first one chosen and the
    // total of all, so 4 of one and 2 of another show as 6.
    int first = 0;
    for (auto& [id, n] : list.GetConversionSelectedCounts())
        if (n >= 1) {
            first = id;
            break;
        }
    _resourceSlot->gameObject().setActive(first != 0);
    if (first != 0) {
        _resourceSlot->BuildInfo(T::AbyssRune, first, BBNumber(total));
        // BuildInfo draws the picture of that first rune, so the mixed icon has to be set after it
        // or it would be overwritten.
        _resourceSlot->SetIconSprite("UIAtlas_Abyss_Rune", "icon_resultitem_rune_mix");
    }
    BuildRate();
}

void PopupAbyssRuneFuse::OnClickResource() {
    auto& list = *tPopupInventoryAbyss_Fuse;
    // The target choice opens from the material slot only with a complete set, since which target
    // is barred depends on the whole set.
    if (list.IsConversionMode() && list.GetConversionSelectedTotal() == needCount() &&
        list.GetConversionSelectedQuality())
        OpenTargetChoice();
}

void PopupAbyssRuneFuse::OpenTargetChoice() {
    auto& list = *tPopupInventoryAbyss_Fuse;
    auto quality = list.GetConversionSelectedQuality();
    if (!quality) return;
    int forbidden = 0, chosen = 0;
    for (auto& [id, n] : list.GetConversionSelectedCounts())
        if (n >= 1) {
            ++chosen;
            // Converting a rune into itself is ruled out: with a need of 6, six copies of one rune
            // bar that rune as target, while five of it and one of another bar nothing.
            if (n == needCount()) forbidden = id;
        }
    if (chosen != 1) forbidden = 0;
    auto handle = gameObject().handle();
    UIManager::show(UI::Type::ResultItemSelect, PopupResultItemSelect::MakeParamAbyssConversion(
                                                    *quality,
                                                    [this, handle](int runeId) {
                                                        if (handle.tryGet()) OnTargetChosen(runeId);
                                                    },
                                                    forbidden));
}

void PopupAbyssRuneFuse::OnTargetChosen(int runeId) {
    // The choice is just remembered and shown; nothing is sent until the main button is pressed
    // and the question answered.
    _conversionTargetRuneId = runeId;
    auto owned = D::GetPlayerAbyssRune(runeId);
    _resultSlot->gameObject().setActive(true);
    _resultSlot->BuildInfo(T::AbyssRune, runeId, BBNumber(owned ? owned->count : 0));
    BuildMainButton();
}

void PopupAbyssRuneFuse::OnClickUnload() {
    auto& list = *tPopupInventoryAbyss_Fuse;
    if (!list.IsConversionMode()) return;
    // The chosen copies go first, because the row badges, the rate and the material slot redrawn
    // below are all read from them.
    list.ClearConversionSelection();
    list.RefreshScroll();
    ResetSelection();
    BuildMaterialView();
    BuildMainButton();
}

void PopupAbyssRuneFuse::Submit() {
    auto& list = *tPopupInventoryAbyss_Fuse;
    // The totals are checked again although OnClickMain looked at them: a change of the rune list
    // can cut the choice while the question is open, and an incomplete press comes straight here.
    if (list.GetConversionSelectedTotal() != needCount())
        return toast("ABYSS.CONVERT_MATERIAL_NOT_ENOUGH", "当前材料不足，请凑齐后再转换");
    if (_conversionTargetRuneId == 0) return toast("ABYSS.CONVERT_PLEASE_SELECT_TARGET", "请先选择要转换的目标符石");
    std::vector<std::pair<int, int>> sourceList;
    // A rune can stay in the choice with a count of 0, and such entries are not sent as material.
    for (auto& [id, n] : list.GetConversionSelectedCounts())
        if (n >= 1) sourceList.emplace_back(id, n);
    if (sourceList.empty()) return toast("ABYSS.SELECT_RUNE");
    auto handle = gameObject().handle();
    AbyssLogic::RuneChangeDone(sourceList, _conversionTargetRuneId, 1, [this, handle](const AbyssLogic::Lines& lines) {
        if (!handle.tryGet()) return;
        if (!lines.empty())
            UIManager::show(UI::Type::RewardList,
                            PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
        // The conversion just made uses up a daily one, so the remaining number is written again
        // from the data.
        BuildConverts();
        ResetSelection();
        auto& l = *tPopupInventoryAbyss_Fuse;
        l.ClearConversionSelection();
        l.InlayRuneActivate();
        // The reset above drew the rate while the spent copies were still chosen: drawn again, it reads "?:?" as
        // for nothing chosen, not the spent rate.
        BuildMaterialView();
        BuildMainButton();
    });
}

void PopupAbyssRuneFuse::OnRuneListChanged() {
    try {
        auto& list = *tPopupInventoryAbyss_Fuse;
        // The list is reloaded before anything is compared with it: the clamp and the fuse count
        // both read the copies it holds. An exception is logged and stops here, so it does not
        // reach the code that published the change.
        list.InlayRuneActivate();
        if (list.IsConversionMode()) {
            // The reload has already drawn the rows with the old choice, so a second draw is
            // needed only when the clamp changed something.
            if (list.ClampSelectedCountsToBackpack()) list.RefreshScroll();
            BuildMaterialView();
            BuildMainButton();
        } else if (_selectedRuneId != 0) {
            _selectedRuneCount = list.GetRuneBackpackCount(_selectedRuneId);
            _haveResourceSoulText->setText(std::to_string(_selectedRuneCount));
            if (_resourceSlot->gameObject().activeSelf())
                _resourceSlot->BuildInfo(T::AbyssRune, _selectedRuneId, BBNumber(_selectedRuneCount));
            BuildMainButton();
        }
    } catch (const std::exception& e) {
        foundation::Log::e(std::string("[PopupAbyssRuneFuse.OnRuneListChanged] ") + e.what());
    }
}

void PopupAbyssRuneFuse::RefreshRuneCountDisplay() {
    try {
        auto& list = *tPopupInventoryAbyss_Fuse;
        // The list is renewed even when no source is selected, and it has to come first because
        // the count below is looked up in it.
        list.InlayRuneActivate();
        // Without a fuse source there is no count to show: in the conversion tab the text is the clear button's
        // label, which a count of 0 would replace.
        if (_selectedRuneId == 0) return;
        _selectedRuneCount = list.GetRuneBackpackCount(_selectedRuneId);
        _haveResourceSoulText->setText(std::to_string(_selectedRuneCount));
        _resourceSlot->BuildInfo(T::AbyssRune, _selectedRuneId, BBNumber(_selectedRuneCount));
        BuildMainButton();
    } catch (const std::exception& e) {
        foundation::Log::e(std::string("[PopupAbyssRuneFuse.RefreshRuneCountDisplay] ") + e.what());
    }
}

// ---- the slot row of a layer ----

void SlotAbyssInlayRuneList::OnCreate() {
    CustomSlotInterface::OnCreate();
    auto slots = GetSlotList();
    // Slots are numbered from 1, so the first in the list is slot 1. That leaves 0 free to mean
    // "no slot" for the selection.
    for (size_t i = 0; i < slots.size(); ++i) slots[i]->SetIndexAndParent(static_cast<int>(i) + 1, this);
    for (auto* frame : tSelect_FrameList.all()) frame->setActive(false);
}

void SlotAbyssInlayRuneList::SetLayerTitle(int layerId) {
    ttext_smallTitle->setText(Locale::get("ABYSS.RUNE_INLAID_LAYER_" + std::to_string(layerId)));
}

void SlotAbyssInlayRuneList::SetLayerLockState(int layerId) {
    // The lock cover is hidden by scaling it to zero: 0 for an open layer, 1 for a locked one.
    float s = D::IsRuneInlaidLayerUnlocked(layerId) ? 0.0f : 1.0f;
    tbgLock->setLocalScale({s, s, s});
}

void SlotAbyssInlayRuneList::showFrame(int slotId, bool on) {
    auto frames = tSelect_FrameList.all();
    // Ids outside the frames are ignored, so callers can pass 0 for "nothing selected" without a
    // test of their own.
    if (slotId >= 1 && slotId <= static_cast<int>(frames.size()))
        frames[static_cast<size_t>(slotId - 1)]->setActive(on);
}

void SlotAbyssInlayRuneList::RecoverSelectFrame() {
    showFrame(cutSlotId, false);
    cutSlotId = 0;
}

void SlotAbyssInlayRuneList::RefreshAllSlots() {
    // The selection goes before the slots are read again, so no frame stays around a slot whose
    // rune may have changed.
    RecoverSelectFrame();
    for (auto* slot : GetSlotList()) slot->RefreshSlotData();
}

void SlotAbyssInlayRuneList::OnSlotSelected(int slotId) {
    // The old frame is turned off before the new one is turned on. In the other order, choosing
    // the same slot twice would hide its frame.
    showFrame(cutSlotId, false);
    cutSlotId = slotId;
    showFrame(slotId, true);
    if (_onSlotSelectedCallback) _onSlotSelectedCallback(slotId);
}

// ---- the inlay popup ----

PopupAbyssInlayRune* PopupAbyssInlayRune::GetCurrentInstance() { return _currentInstance; }

int PopupAbyssInlayRune::GetCurrentSelectedSlotId() { return _currentInstance ? _currentInstance->_selectedSlotId : 0; }

int PopupAbyssInlayRune::GetCurrentFirstEmptySlotId() {
    return _currentInstance ? _currentInstance->GetFirstEmptySlotId() : 0;
}

int PopupAbyssInlayRune::GetFirstEmptySlotId() const {
    auto slots = tSlotAbyssInlayRuneList->GetSlotList();
    // Emptiness is read from what the slots show, not from the data, so the answer holds only
    // after they have been refreshed for the current layer. The result counts from 1, with 0 for a
    // full layer.
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i]->tbgEmpty->activeSelf()) return static_cast<int>(i) + 1;
    return 0;
}

int PopupAbyssInlayRune::GetRuneIdBySlotId(int slotId) const {
    // No layer, no entry and an emptied entry all give 0, so callers have a single value to test.
    if (_currentLayerId <= 0) return 0;
    auto entry = D::GetPlayerAbyssRuneInlaidByLayerAndSlot(_currentLayerId, slotId);
    return entry && entry->rune_id > 0 ? entry->rune_id : 0;
}

void PopupAbyssInlayRune::onCreate() {
    UIBase::onCreate();
    // Set at creation and cleared on destruction, so unlike the fuse popup this one can still be
    // found while it is hidden.
    _currentInstance = this;
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
    tbtnPage_L->onClick.add(*this, [this] { ChangeLayer(-1); });
    tbtnPage_R->onClick.add(*this, [this] { ChangeLayer(1); });
    tBtn_Reset->onClick.add(*this, [this] { OnClickReset(); });
    tBtn_InlayRule->onClick.add(*this, [] {
        UIManager::show(UI::Type::PopupCommonRule,
                        PopupCommonRule::MakeParam("ABYSS.INLAY_RULE_TITLE", "ABYSS.INLAY_RULE_DESC"));
    });
    tBtn_RuneUp->onClick.add(*this, [] { UIManager::show(UI::Type::PopupAbyssRuneFuse); });
    tPopupInventoryAbyssInlay->InlayRuneCreate();
    _totalLayerCount = static_cast<int>(D::GetRuneInlaidLayerModelList().size());
    if (!tSlotAbyssInlayRuneList->isInit) tSlotAbyssInlayRuneList->OnCreate();
    // The row tells the popup which slot was chosen through this callback. It captures this
    // without a handle, as the row is one of the popup's own views.
    tSlotAbyssInlayRuneList->_onSlotSelectedCallback = [this](int slotId) { OnSlotSelected(slotId); };
}

void PopupAbyssInlayRune::onDestroy() {
    // The cached UI is dropped only by the instance still registered, so an older popup going away
    // does not clear what a newer one uses.
    if (_currentInstance == this) {
        _currentInstance = nullptr;
        AbyssLogic::ClearCachedInlayRuneUI();
    }
    UIBase::onDestroy();
}

void PopupAbyssInlayRune::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _selectedSlotId = 0;
    // The two duck marks appear only when there is a panel and its bonus for that stat is above
    // zero.
    auto panel = D::GetAbyssDuckPanel();
    duck_Attack->setActive(panel && D::GetDuckAbyssBonusPercent(&*panel, foundation::StatType::Atk) > 0);
    duck_Penetration->setActive(panel && D::GetDuckAbyssBonusPercent(&*panel, foundation::StatType::Penetration) > 0);
    MM::sub(MMKey::AbyssRuneListChange, this, &PopupAbyssInlayRune::OnRuneListChange);
    // The layer and the totals are drawn from the page reply, under the cover of its request.
    auto handle = gameObject().handle();
    auto build = [this, handle] {
        if (!handle.tryGet()) return;
        tPopupInventoryAbyssInlay->InlayRuneActivate();
        int highest = D::GetHighestInlaidLayerId();
        // Opens on the highest layer that holds a rune, or on the highest unlocked one if none
        // does. With runes in layers 1 and 2 and an empty layer 3 open, it starts at 2.
        _currentLayerId = highest > 0 ? highest : D::GetHighestUnlockedLayerId();
        RefreshLayer();
        RefreshEffectTotals();
    };
    if (online())
        AbyssLogic::InlaidPageRequest(build);
    else
        build();
}

void PopupAbyssInlayRune::onDeactivate() {
    MM::unsub(MMKey::AbyssRuneListChange, this, &PopupAbyssInlayRune::OnRuneListChange);
    UIBase::onDeactivate();
}

// Just the list is reloaded; the layer and the totals are redrawn by RefreshAfterInlay when a rune
// goes in or out.
void PopupAbyssInlayRune::OnRuneListChange() { tPopupInventoryAbyssInlay->InlayRuneActivate(); }

void PopupAbyssInlayRune::RefreshLayer() {
    _selectedSlotId = 0;
    tSlotAbyssInlayRuneList->SetLayerTitle(_currentLayerId);
    tSlotAbyssInlayRuneList->SetLayerLockState(_currentLayerId);
    tSlotAbyssInlayRuneList->RefreshAllSlots();
    tbtnPage_L->setUsableLook(_currentLayerId > 1);
    tbtnPage_L->interactable = _currentLayerId > 1;
    // The right end is the number of layers, not the number unlocked, so the player can page to a
    // locked layer and see it under its cover.
    tbtnPage_R->setUsableLook(_currentLayerId < _totalLayerCount);
    tbtnPage_R->interactable = _currentLayerId < _totalLayerCount;
}

void PopupAbyssInlayRune::RefreshEffectTotals() {
    auto totals = D::GetPlayerAbyssRuneEffectBonus();
    auto lines = tText_titleValList.all();
    if (!totals || lines.size() < 14) return;
    // The values are paired with effectTypes and the labels by position alone, so the three orders
    // must stay the same. With fewer than 14 labels nothing is written, which keeps the loop
    // inside the list.
    const float values[14] = {
        totals->Atk,         totals->Life,       totals->Def,         totals->Penetration,     totals->CritProb,
        totals->CritMag,     totals->CritRes,    totals->SkillProb,   totals->ResistFire,      totals->ResistWater,
        totals->ResistEarth, totals->ResistWind, totals->HPReduction, totals->DefenseReduction};
    for (size_t i = 0; i < 14; ++i) lines[i]->setText(AbyssRuneEffectText::TotalLine(effectTypes[i], values[i]));
}

void PopupAbyssInlayRune::RefreshAfterInlay() {
    tPopupInventoryAbyssInlay->InlayRuneActivate();
    _selectedSlotId = 0;
    RefreshLayer();
    RefreshEffectTotals();
}

void PopupAbyssInlayRune::ChangeLayer(int delta) {
    int next = _currentLayerId + delta;
    // Keeps the layer between 1 and the total: a step left from layer 1 gives 0 and is ignored.
    if (next < 1 || next > _totalLayerCount) return;
    _currentLayerId = next;
    RefreshLayer();
}

std::vector<std::pair<int, int>> PopupAbyssInlayRune::RemovableRunes(int layerId) {
    std::vector<std::pair<int, int>> out;
    std::set<int> removed;
    // Returns slot and rune pairs in the order they were judged. TakeOutNext must keep that order,
    // because a later removal was allowed on the assumption that the earlier ones were already
    // made.
    for (auto& entry : D::GetPlayerAbyssRuneInlaidByLayerId(layerId)) {
        if (!entry->Occupied() || PageAbyssDuck::CannotUnmountPeerlessRuneInInlay(entry->rune_id)) continue;
        // Each removal is judged with the ones listed before it gone too, so that together they cannot close the
        // layer above.
        if (!D::CanUnmountRuneWithoutLockingNextLayer(layerId, entry->rune_id, removed)) continue;
        out.emplace_back(entry->slot_id, entry->rune_id);
        removed.insert(entry->rune_id);
    }
    return out;
}

void PopupAbyssInlayRune::OnClickReset() {
    int layer = _currentLayerId;
    if (!D::IsRuneInlaidLayerUnlocked(layer)) return systemPopup("ABYSS_RUNE_LAYER_LOCKED");
    auto entries = D::GetPlayerAbyssRuneInlaidByLayerId(layer);
    bool any = std::any_of(entries.begin(), entries.end(), [](auto& e) { return e->Occupied(); });
    if (!any) return systemPopup("ABYSS_RUNE_LAYER_NO_RUNE");
    // While duck season operation is unlocked some runes may have to stay, so the layer is emptied
    // rune by rune with those left out. Otherwise one request clears the layer, and it is allowed
    // only if all its runes can go.
    if (PageAbyssDuck::IsDuckSeasonOperationUnlocked()) {
        auto list = RemovableRunes(layer);
        if (list.empty()) {
            // An empty list has two causes. If some rune is free of the duck rule, the next layer
            // is what holds it; if none is, they are all held by the season. The message follows
            // the cause.
            bool unlockedRune = std::any_of(entries.begin(), entries.end(), [](auto& e) {
                return e->Occupied() && !PageAbyssDuck::CannotUnmountPeerlessRuneInInlay(e->rune_id);
            });
            if (unlockedRune) return systemPopup("ABYSS_RUNE_CANNOT_UNMOUNT_LOCK_NEXT_LAYER");
            return toast("ABYSS_DUCK_CANNOT_UNMOUNT_INLAY", "不可卸下");
        }
        return TakeOutNext(std::move(list), 0, 0);
    }
    if (!D::CanUnmountAllRunesInLayerWithoutLockingNextLayer(layer))
        return systemPopup("ABYSS_RUNE_CANNOT_UNMOUNT_LOCK_NEXT_LAYER");
    auto handle = gameObject().handle();
    AbyssLogic::RuneDown(layer, [this, handle, layer] {
        // The data is updated before the handle is tested, so it matches the server even if the
        // popup has closed. The redraw and the published change need the popup and come after.
        D::DownLevelRune(layer);
        if (!handle.tryGet()) return;
        RefreshAfterInlay();
        MM::pub(MMKey::AbyssRuneInlaidChange);
    });
}

// Works through the list one request at a time, each reply starting the next step, and counts the
// removals made. The screen is redrawn and the change published once at the end, and not at all if
// nothing was taken out.
void PopupAbyssInlayRune::TakeOutNext(std::vector<std::pair<int, int>> list, size_t index, int taken) {
    if (index >= list.size()) {
        if (taken > 0) {
            RefreshAfterInlay();
            MM::pub(MMKey::AbyssRuneInlaidChange);
        }
        return;
    }
    auto [slot, rune] = list[index];
    auto entry = D::GetPlayerAbyssRuneInlaidByLayerAndSlot(_currentLayerId, slot);
    // The slot may hold something else by the time its turn comes. It is then skipped without
    // being counted: of three runes with the second gone, two requests are sent and taken ends at
    // 2.
    if (!entry || entry->rune_id != rune) return TakeOutNext(std::move(list), index + 1, taken);
    auto handle = gameObject().handle();
    // The list is copied into the reply because this call will have returned by then; mutable lets
    // the reply move that copy on to the next step.
    AbyssLogic::InlaidSet(_currentLayerId, "out", rune, slot, [this, handle, list, index, taken]() mutable {
        if (handle.tryGet()) TakeOutNext(std::move(list), index + 1, taken + 1);
    });
}

}  // namespace features

/*
 * Lets the player look through the colour variants of one skin and equip an owned one, or none.
 * Opening checks the skin id, selects the variant to display and then builds the list, which needs
 * that selection to find its marked row. A tap on a row comes back through the callback in its
 * param to OnClickSlot, which ignores locked variants. The selected variant and the unselect flag
 * are the state that confirm reads: it sends the variant's id, or 0 for none, and when the change
 * calls back it closes the popup and refreshes the captain page.
 */
#include "features/captain/screens/colorful/PopupColorfulGamut.h"

#include <any>
#include "foundation/ui/ParamSlotSource.h"

#include "engine/animation/SkeletonAnimation.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/logic/ColorSkinLogic.h"
#include "features/captain/screens/CaptainScreenUtil.h"
#include "features/captain/screens/PageCaptainInfo.h"
#include "features/captain/screens/SDManager.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Log;
using foundation::MM;

namespace {
engine::SpriteRef colorskin(const std::string& name) {
    return engine::Sprites::tryFind(std::string(::AtlasName::UIAtlas_Colorskin_System) + "/" + name);
}
// Hides the figure while its skeleton loads. Each caller pairs this with a callback handed to the
// loader; a new caller must see that the figure is shown again, or it stays hidden.
void shownWhenDone(engine::SkeletonGraphic* g) { g->gameObject().setActive(false); }
}  // namespace

UIParam SlotColorfulGamut::MakeParam(engine::Ref<CaptainSkinColorModel> colorModel, bool isUnlocked, bool isRare,
                                     ClickAction clickCb) {
    UIParam p;
    p.set("colorModel", std::move(colorModel));
    p.set("isUnlocked", isUnlocked);
    p.set("isRare", isRare);
    p.set("clickCb", std::move(clickCb));
    return p;
}

void SlotColorfulGamut::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] {
        if (_clickCb) _clickCb(idx, _colorModel, _isUnlocked);
    });
}

void SlotColorfulGamut::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _colorModel = param.getOr<engine::Ref<CaptainSkinColorModel>>("colorModel", nullptr);
    _isUnlocked = param.getOr<bool>("isUnlocked", false);
    _isRare = param.getOr<bool>("isRare", false);
    _clickCb = param.getOr<ClickAction>("clickCb", nullptr);
    // Without a model the number is 0, which asks for icon_color_gamut_0 and the badge of tier 1.
    // Number 5 asks for icon_color_gamut_5 and, being above 3 and up to 6, the badge of tier 2.
    int colorId = _colorModel ? _colorModel->color_id : 0;
    _tColorImage->setSprite(colorskin("icon_color_gamut_" + std::to_string(colorId)));
    _tColorquanity->setSprite(colorskin("icon_color_quanity_" + std::to_string(Tier(colorId))));
    if (_tLockObj) _tLockObj->setActive(!_isUnlocked);
    if (_tRareObj) _tRareObj->setActive(_isRare);
    // The lock words are the game's own, in every text column.
    if (_tStatusText) _tStatusText->setText(_isUnlocked ? "已解锁" : "未解锁");
}

void SlotColorfulGamut::BuildIsSelect(bool isSelect) {
    CustomSlotInterface::BuildIsSelect(isSelect);
    // A locked row never shows the frame, even when its index is the selected one.
    _tSelect->setActive(isSelect && _isUnlocked);
}

ParamRef PopupColorfulGamut::MakeParam(int captainSkinId) {
    auto p = makeParam();
    p->set(KeySkinId, captainSkinId);
    return p;
}

void PopupColorfulGamut::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _tCancelBtn->onClick.add(*this, [this] { onBack(); });
    _tUnSelectBtn->onClick.add(*this, [this] { OnUnselect(); });
    // Bound once: one tap sends one request however often the popup has opened.
    _confirmBtn->onClick.add(*this, [this] { OnConfirm(); });
    _scroll->rowSize = [](int) { return 130.f; };
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotColorfulGamut>();
        if (!slot) return;
        // List rows are reused, so the click is bound only on a slot not created yet; a second
        // binding would report one tap twice.
        if (!slot->isInit) slot->OnCreate();
        // The slot tells its own place with a tap, so the frame moves to the slot tapped.
        slot->idx = i;
        slot->OnActivate(_rows.at(static_cast<size_t>(i)));
        // Compared on each fill, so a row scrolled into view later shows the right mark; with
        // index -1 no row matches.
        slot->BuildIsSelect(i == _selectedIndex);
    };
}

void PopupColorfulGamut::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The range is always of one outfit: opened without one, for something else, for an outfit the tables lack or for
    // one without variants, it closes at once, and says why in the editor only.
    const std::any* given = param ? param->values().find(KeySkinId) : nullptr;
    // The pointer form of any_cast gives null for a value of another type instead of throwing, so
    // a wrong param ends in the same early close as an absent one.
    const int* id = given ? std::any_cast<int>(given) : nullptr;
    if (!id) {
        Log::wEditor("[PopupColorfulGamut] Invalid captainSkinId param");
        onBack();
        return;
    }
    _captainSkinId = *id;
    _skinModel = CaptainDataSet::GetCaptainSkinModel(_captainSkinId);
    if (!_skinModel) {
        Log::wEditor("[PopupColorfulGamut] CaptainSkinModel not found for id: ", _captainSkinId);
        onBack();
        return;
    }
    // The rows are kept ready once, at the first opening that gets this far; later openings reuse them.
    if (!_pooled) {
        _scrollInterface.Init(*_scroll, *_tempSlot, PooledEntries);
        _pooled = true;
    }
    auto first = CaptainSkinColorDataSet::GetDisplayColorModel(_captainSkinId);
    if (!first) {
        Log::wEditor("[PopupColorfulGamut] No colorful skin found for captainSkinId: ", _captainSkinId);
        onBack();
        return;
    }
    Select(first);
    BuildList();
}

// The row must not be null, as its fields are read at once; both callers test it first.
void PopupColorfulGamut::Select(const engine::Ref<CaptainSkinColorModel>& row) {
    _selectedColorModel = row;
    _isUnselectMode = false;
    auto* g = &*_captainSD;
    shownWhenDone(g);
    auto view = CaptainScreenUtil::MyView();
    auto gender = view ? view->gender : CaptainGender::Female;
    std::string name = row->skin_name;
    // The load may finish after the popup is gone, so the callback holds handles and a copy of the
    // name rather than pointers to the widgets. Figure and name appear together when it runs.
    SDManager::loadCaptainSkinColorAssetUI(
        g, view, _captainSkinId, row, gender, SDManager::ANIM_IDLE,
        [h = g->handle<engine::SkeletonGraphic>(), t = _skinNameText->handle<engine::Label>(), name] {
            if (auto* s = h.tryGet()) s->gameObject().setActive(true);
            if (auto* l = t.tryGet()) l->setText(name);
        });
    std::string effects;
    // The line break goes in front of an effect once there is text before it, so two effects give
    // two lines with no blank one at the end; no effects give a dash.
    for (int e : row->effectList) effects += (effects.empty() ? "" : "\n") + CaptainDataSet::GetCaptainSkinEffectStr(e);
    _currentColorEffectText->setText(effects.empty() ? "-" : effects);
}

void PopupColorfulGamut::BuildList() {
    _rows.clear();
    _rowIds.clear();
    for (auto& row : CaptainSkinColorDataSet::GetColorModelListByCaptainSkinId(_captainSkinId)) {
        // Ownership is read while building, so a row keeps the lock state of this moment until the
        // list is built again.
        bool unlocked = static_cast<bool>(CaptainSkinColorDataSet::GetPlayerColor(row->captainskincolor_id));
        _rows.push_back(SlotColorfulGamut::MakeParam(
            row, unlocked, row->is_rare,
            [this](int i, engine::Ref<CaptainSkinColorModel> r, bool u) { OnClickSlot(i, r, u); }));
        _rowIds.push_back(row->captainskincolor_id);
    }
    // Row 0 is the fallback when the selected variant is not in the list. With ids 11, 12, 13 and
    // 12 selected, the index becomes 1.
    _selectedIndex = 0;
    for (size_t i = 0; i < _rowIds.size(); ++i)
        if (_selectedColorModel && _rowIds[i] == _selectedColorModel->captainskincolor_id)
            _selectedIndex = static_cast<int>(i);
    _scroll->build(static_cast<int>(_rows.size()));
    MarkSelected(_selectedIndex);
}

void PopupColorfulGamut::MarkSelected(int index) {
    _selectedIndex = index;
    MarkSelectedRows<SlotColorfulGamut>(*_scroll, index);
}

void PopupColorfulGamut::OnClickSlot(int index, engine::Ref<CaptainSkinColorModel> row, bool unlocked) {
    if (!unlocked || !row) return;
    Select(row);
    MarkSelected(index);
}

void PopupColorfulGamut::OnUnselect() {
    MarkSelected(-1);
    _selectedColorModel = nullptr;
    _isUnselectMode = true;
    _skinNameText->setText(CaptainDataSet::GetCaptainSkinName(_captainSkinId));
    _currentColorEffectText->setText("-");
    if (_captainSkinId > 0) {
        auto* g = &*_captainSD;
        shownWhenDone(g);
        SDManager::loadCaptainAssetUI(g, CaptainScreenUtil::MyView(), _captainSkinId, SDManager::ANIM_IDLE,
                                      CaptainScreenUtil::ShowWhenLoaded(g), false, 0);
    }
}

void PopupColorfulGamut::OnConfirm() {
    int variant = 0;
    if (!_isUnselectMode) {
        if (!_selectedColorModel) return;
        // The first selection comes from GetDisplayColorModel with no ownership test in this
        // popup, so ownership is checked here before any request goes out.
        if (!CaptainSkinColorDataSet::GetPlayerColor(_selectedColorModel->captainskincolor_id)) {
            // Fixed words, as the lock marks of the range are.
            UIManager::playToast(std::string("未解锁该焕金皮肤"));
            return;
        }
        variant = _selectedColorModel->captainskincolor_id;
    }
    // The refresh waits for the callback, and until then the popup stays open. The message goes
    // out whether or not the captain page is there.
    ColorSkinLogic::ColorChange(_captainSkinId, variant, [this] {
        onBack();
        if (auto* page = UIManager::get<PageCaptainInfo>(UI::Type::CaptainInfo)) {
            page->RefreshCaptainCombatData();
            page->BuildCaptainSD();
        }
        MM::pub(MM::Key::CaptainChangeSkin);
    });
}

}  // namespace features

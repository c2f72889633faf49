/*
 * Lets the player pick an outfit with colour variants and passes the pick on to the page and the
 * stone placing. onActivate reads the callback, finds the page, chooses a default and then builds
 * the rows, in that order, because each step uses the one before. Rows are pooled: _rows holds the
 * data, and the scroll's fill callback puts it into whichever slot is free. A tap comes back
 * through OnClickSlot, which changes the selection and the large figure, and OnConfirm closes the
 * popup and reports the skin.
 */
#include "features/captain/screens/colorful/PopupColorfulChoice.h"

#include "engine/animation/SkeletonAnimation.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/logic/ColorSkinLogic.h"
#include "features/captain/screens/CaptainScreenUtil.h"
#include "features/captain/screens/SDManager.h"
#include "features/captain/screens/colorful/PageColorful.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

namespace {
// Shows a figure in the given skin on the player's own view. It stays hidden until the load ends,
// so a reused slot does not show the outfit of its former row, and the handle is checked because
// the slot may be gone by then.
void load(engine::SkeletonGraphic* g, int skinId, const char* anim) {
    if (!g) return;
    g->gameObject().setActive(false);
    SDManager::loadCaptainAssetUI(
        g, CaptainScreenUtil::MyView(), skinId, anim,
        [h = g->handle<engine::SkeletonGraphic>()] {
            if (auto* s = h.tryGet()) s->gameObject().setActive(true);
        },
        true, 0);
}
}  // namespace

// The keys and value types must match what OnActivate asks for, as a value it does not find is
// replaced by null or false.
UIParam SlotColorfulChoiceSkin::MakeParam(engine::Ref<CaptainSkinColorChoiceModel> choice,
                                          engine::Ref<CaptainSkinModel> skin, bool owned, ClickAction clickCb) {
    UIParam p;
    p.set("choiceModel", std::move(choice));
    p.set("skinModel", std::move(skin));
    p.set("isOwned", owned);
    p.set("clickCb", std::move(clickCb));
    return p;
}

void SlotColorfulChoiceSkin::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick().add(*this, [this] {
        // Reads the fields at the tap, so this one listener serves whichever row the slot holds at
        // that moment.
        if (_clickCb) _clickCb(idx, _skinModel, _isOwned);
    });
}

// Runs at every fill of the slot, so it sets each part anew, including those to switch off;
// otherwise marks of the former row would remain.
void SlotColorfulChoiceSkin::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _choiceModel = param.getOr<engine::Ref<CaptainSkinColorChoiceModel>>("choiceModel", nullptr);
    _skinModel = param.getOr<engine::Ref<CaptainSkinModel>>("skinModel", nullptr);
    _isOwned = param.getOr<bool>("isOwned", false);
    _clickCb = param.getOr<ClickAction>("clickCb", nullptr);
    _tObj_New->setActive(_choiceModel && _choiceModel->is_pin_to_top);
    _tBg_1->setActive(!_isOwned);
    _thisBtn->EnableSettingActive(true);
    tskinName->setText(_skinModel ? CaptainDataSet::GetCaptainSkinName(_skinModel->id) : "");
    if (_skinModel && _captainSD) load(&*_captainSD, _skinModel->id, SDManager::ANIM_EMPTY);
}

void SlotColorfulChoiceSkin::BuildIsSelect(bool isSelect) {
    CustomSlotInterface::BuildIsSelect(isSelect);
    _tSelect->setActive(isSelect);
}

ParamRef PopupColorfulChoice::MakeParam(std::function<void(int)> confirmCb) {
    auto p = makeParam();
    p->set(KeyConfirmCb, std::move(confirmCb));
    return p;
}

bool PopupColorfulChoice::IsChoiceSkin(int skinId) { return CaptainSkinColorDataSet::HasColorChoice(skinId); }

engine::Ref<CaptainSkinModel> PopupColorfulChoice::GetChoiceSkinModel(
    const engine::Ref<CaptainSkinColorChoiceModel>& choice) {
    // Null for a missing row and for a row whose skin is unknown; the callers skip such rows.
    return choice ? CaptainDataSet::GetCaptainSkinModel(choice->captainskin_id) : nullptr;
}

void PopupColorfulChoice::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _tBtn_Confirm->onClick.add(*this, [this] { OnConfirm(); });
    _scroll->rowSize = [](int) { return 190.f; };
    _scrollInterface.Init(*_scroll, *_tempSlot, PooledEntries);
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotColorfulChoiceSkin>();
        if (!slot) return;
        // A pooled slot is filled many times but set up once, or its click listener would be added
        // again at each fill.
        if (!slot->isInit) slot->OnCreate();
        // The slot tells its own place with a tap, so the frame moves to the slot tapped.
        slot->idx = i;
        slot->OnActivate(_rows.at(static_cast<size_t>(i)));
        slot->BuildIsSelect(i == _selectedIndex);
    };
}

void PopupColorfulChoice::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _onConfirmCb = param ? param->getOr<std::function<void(int)>>(KeyConfirmCb, nullptr) : nullptr;
    _page = UIManager::get<PageColorful>(UI::Type::Colorful);
    // The large figure starts with the outfit worn now and changes when a row is tapped.
    load(&*_captainSD, CaptainScreenUtil::MyView() ? CaptainScreenUtil::MyView()->set_skin : 0, SDManager::ANIM_IDLE);
    ChooseDefault();
    BuildList();
}

// Prefers the skin already confirmed on the page, then the worn one if it has colours and is
// owned, then the first configured row with a known skin, owned or not. If none fits, the
// selection stays null and OnConfirm does nothing.
void PopupColorfulChoice::ChooseDefault() {
    _selectedSkinModel = nullptr;
    if (_page && _page->HasConfirmedChoiceSkin() && _page->SelectedCaptainSkinId() > 0)
        if (auto skin = CaptainDataSet::GetCaptainSkinModel(_page->SelectedCaptainSkinId())) {
            _selectedSkinModel = skin;
            return;
        }
    auto captain = PlayerDataSet::GetPlayerCaptain();
    if (auto worn = captain ? captain->GetCaptainSkinModel() : nullptr;
        worn && IsChoiceSkin(worn->id) && captain->isHaveSkin(worn->id)) {
        _selectedSkinModel = worn;
        return;
    }
    for (auto& row : CaptainSkinColorDataSet::GetConfigChoiceList())
        if (auto skin = GetChoiceSkinModel(row)) {
            _selectedSkinModel = skin;
            return;
        }
}

void PopupColorfulChoice::BuildList() {
    _rows.clear();
    _rowSkins.clear();
    auto captain = PlayerDataSet::GetPlayerCaptain();
    for (auto& row : CaptainSkinColorDataSet::GetConfigChoiceList()) {
        auto skin = GetChoiceSkinModel(row);
        // Skipped rows leave no gap, so an index here is a place in _rows, not in the configured
        // list. With A, B and C configured and B unknown, C gets index 1.
        if (!skin) continue;
        bool owned = captain && captain->isHaveSkin(skin->id);
        _rows.push_back(SlotColorfulChoiceSkin::MakeParam(
            row, skin, owned, [this](int i, engine::Ref<CaptainSkinModel> s, bool o) { OnClickSlot(i, s, o); }));
        // Pushed together with _rows, so both lists share their indices.
        _rowSkins.push_back(skin->id);
    }
    // Found before the scroll is built, because the fill callback compares each row with it. Index
    // 0 stands when the selected skin is not among the rows.
    _selectedIndex = 0;
    for (size_t i = 0; i < _rowSkins.size(); ++i)
        if (_selectedSkinModel && _rowSkins[i] == _selectedSkinModel->id) _selectedIndex = static_cast<int>(i);
    _scroll->build(static_cast<int>(_rows.size()));
    MarkSelected(_selectedIndex);
}

void PopupColorfulChoice::MarkSelected(int index) {
    // Stored before the rows are marked, so that rows filled later by scrolling get the frame from
    // the same index.
    _selectedIndex = index;
    MarkSelectedRows<SlotColorfulChoiceSkin>(*_scroll, index);
}

void PopupColorfulChoice::OnClickSlot(int index, engine::Ref<CaptainSkinModel> skin, bool owned) {
    _selectedSkinModel = skin;
    if (skin && skin->id > 0) load(&*_captainSD, skin->id, SDManager::ANIM_IDLE);
    MarkSelected(index);
}

// 0 means that nothing is selected.
int PopupColorfulChoice::selectedSkinId() const { return _selectedSkinModel ? _selectedSkinModel->id : 0; }

void PopupColorfulChoice::OnConfirm() {
    if (!_selectedSkinModel) return;
    int skin = _selectedSkinModel->id;
    // The callback and the skin id are copied before onBack, so what follows does not depend on
    // the popup's fields after it closes.
    auto confirm = _onConfirmCb;
    onBack();
    auto* page = UIManager::get<PageColorful>(UI::Type::Colorful);
    // Stones placed earlier for this skin are handed on, so placing continues from them; without
    // the page it starts from an empty record.
    ColorSkinLogic::OpenColorfulSmelt(skin, page ? page->GetInvestedRecord(skin) : std::string(),
                                      [skin](const std::string& record) {
                                          // The page is looked up again when the record arrives,
                                          // since it may have closed in the meantime; then the
                                          // record is dropped.
                                          if (auto* p = UIManager::get<PageColorful>(UI::Type::Colorful))
                                              p->ApplyInvestedRecord(skin, record);
                                      });
    // The page learns the choice now; the smelting popup opens when the stock has come back.
    if (confirm)
        confirm(skin);
    else if (page)
        page->SetSelectedCaptainSkinId(skin);
}

}  // namespace features

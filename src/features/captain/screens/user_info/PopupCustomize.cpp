/*
 * Lets the player edit the captain's look: entries for colours, hair and eyes are listed, tried on
 * the figure when tapped and confirmed together. Edits go to captainView, a copy made from the
 * player's captain. The build functions turn table rows and that copy into UIParam rows, which the
 * recycling lists read when they fill an entry. A tap calls back into the popup, which changes the
 * copy, redraws the figure and remakes the rows so the selection mark moves. The copy must exist
 * before a list is built, so buildMain runs first. Confirming stores the look directly in the
 * tutorial and goes through CaptainLogic otherwise.
 */
#include "features/captain/screens/user_info/PopupCustomize.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "features/battle/data/BattleParse.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/logic/CaptainLogic.h"
#include "features/captain/screens/SDManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::SoundClickType;
using foundation::SoundManager;

namespace {
Ref<PlayerCaptain> me() { return PlayerDataSet::GetPlayerCaptain(); }
// With no captain these three checks answer false, so nothing counts as owned: a normal popup
// shows each entry locked, and a tutorial one shows none.
bool hasColor(int id) { return me() && me()->isHaveColor(id); }
bool hasHair(int id) { return me() && me()->isHaveHair(id); }
bool hasEye(int id) { return me() && me()->isHaveEye(id); }
std::string customize(const std::string& sprite) { return std::string(::AtlasName::CUSTOMIZE) + "/" + sprite; }

template <class Slot>
void fillWith(engine::RecyclingList& list, std::vector<UIParam>& rows) {
    // The lists run across; each entry is as wide as its thumbnail.
    list.rowSize = [](int) { return 84.f; };
    // The rows are held by reference, so the vector must outlive the list and may be refilled in
    // place. After each refill the list has to be told the new count through build or refresh, or
    // at() can be asked for an index that is gone.
    list.onFill = [&rows](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<Slot>();
        if (!slot) return;
        if (!slot->isInit) slot->OnCreate();
        slot->OnActivate(rows.at(static_cast<size_t>(i)));
        // The index is kept on the slot because a recycled slot serves different rows over time; a
        // click reports the one set here last.
        slot->idx = i;
    };
}

// Takes the rows by value, so sorting leaves the caller's list as it was. Rows with orders 3, 1, 1
// come out as 1, 1, 3, and the two equal ones keep their table order because the sort is stable.
template <class Row>
std::vector<Ref<Row>> sortedByOrder(std::vector<Ref<Row>> rows) {
    stableSort(rows, [](const Ref<Row>& a, const Ref<Row>& b) { return a->order < b->order; });
    return rows;
}
}  // namespace

// ---- the entries

void SlotCaptainCustomBase::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void SlotCaptainCustomBase::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _isHave = param.getOr<bool>("isHave", false);
    _isSelect = param.getOr<bool>("isSelect", false);
    // The row has to be read before BuildSlot, since both the thumbnail and the new mark are taken
    // from it.
    ReadRow(param);
    BuildSlot();
}

void SlotCaptainCustomBase::BuildSlot() {
    BuildThumb();
    _lockType->active(_isHave ? 1 : 0);
    _selectObj->setActive(_isSelect);
    BuildRedDot();
}

// An entry that is not owned shows no new mark, whatever the data set says about its row.
void SlotCaptainCustomBase::BuildRedDot() { _redDotObj->setActive(_isHave && RedDotView()); }

// An entry that is not owned gives a toast but still runs the click, which is what makes trying on
// possible. Only an owned one is marked as browsed, so the mark of a style merely tried on is not
// used up. The message afterwards lets the popup work out the marks on its gender tabs again.
void SlotCaptainCustomBase::OnClickThisBtn() {
    if (!_isHave) UIManager::playToast(Locale::get("CAPTAIN.CUSTOM_NOT_HAVE_TOAST"));
    if (_click) _click(idx);
    if (_isHave) {
        SetBrowsed();
        BuildRedDot();
        MM::pub(MMKey::ChangeCaptainCostumeRedDot);
    }
}

// Packs what the base class and ReadRow take out again. The key and the stored types have to match
// those in the slot's ReadRow, because a lookup that finds nothing there falls back to a null row
// or callback.
template <class Slot, class Row>
static UIParam customParam(const char* key, engine::Ref<Row> row, bool isSelect, bool isHave,
                           typename Slot::ClickAction clickCb) {
    UIParam p;
    p.set(key, std::move(row));
    p.set("isSelect", isSelect);
    p.set("isHave", isHave);
    p.set("clickCb", std::move(clickCb));
    return p;
}

UIParam SlotCaptainCustomColor::MakeParam(engine::Ref<CaptainColorModel> row, bool isSelect, bool isHave,
                                          ClickAction clickCb) {
    return customParam<SlotCaptainCustomColor>("colorModel", std::move(row), isSelect, isHave, std::move(clickCb));
}
void SlotCaptainCustomColor::ReadRow(const UIParam& param) {
    _row = param.getOr<engine::Ref<CaptainColorModel>>("colorModel", nullptr);
    auto cb = param.getOr<ClickAction>("clickCb", nullptr);
    // The base class knows only an index, so the typed callback is wrapped here and given the
    // slot's row. The row is read from the slot when the click happens, not captured now.
    _click = [this, cb](int i) {
        if (cb) cb(i, _row);
    };
}
void SlotCaptainCustomColor::BuildThumb() {
    if (_row) _thumbImage->color = _row->GetColor();
}
// The data set takes a colour, a hair style and an eye style in that order. Each kind of slot
// fills its own place and passes null for the other two, here and in SetBrowsed.
bool SlotCaptainCustomColor::RedDotView() const {
    return CaptainDataSet::GetCaptainCustomizeRedDotView(_row.tryGet(), nullptr, nullptr);
}
void SlotCaptainCustomColor::SetBrowsed() {
    CaptainDataSet::SetCaptainCustomizeRedDotView(_row.tryGet(), nullptr, nullptr);
}

UIParam SlotCaptainCustomHair::MakeParam(engine::Ref<CaptainStyleHairModel> row, bool isSelect, bool isHave,
                                         ClickAction clickCb) {
    return customParam<SlotCaptainCustomHair>("hairModel", std::move(row), isSelect, isHave, std::move(clickCb));
}
void SlotCaptainCustomHair::ReadRow(const UIParam& param) {
    _row = param.getOr<engine::Ref<CaptainStyleHairModel>>("hairModel", nullptr);
    auto cb = param.getOr<ClickAction>("clickCb", nullptr);
    _click = [this, cb](int i) {
        if (cb) cb(i, _row);
    };
}
void SlotCaptainCustomHair::BuildThumb() {
    // The image key is looked up under the customisation atlas, as atlas name, slash, key. Without
    // a row the thumbnail is left untouched.
    if (_row) _thumbImage->setSprite(engine::Sprites::tryFind(customize(_row->img_key)));
}
bool SlotCaptainCustomHair::RedDotView() const {
    return CaptainDataSet::GetCaptainCustomizeRedDotView(nullptr, _row.tryGet(), nullptr);
}
void SlotCaptainCustomHair::SetBrowsed() {
    CaptainDataSet::SetCaptainCustomizeRedDotView(nullptr, _row.tryGet(), nullptr);
}

UIParam SlotCaptainCustomEye::MakeParam(engine::Ref<CaptainStyleEyeModel> row, bool isSelect, bool isHave,
                                        ClickAction clickCb) {
    return customParam<SlotCaptainCustomEye>("eyeModel", std::move(row), isSelect, isHave, std::move(clickCb));
}
void SlotCaptainCustomEye::ReadRow(const UIParam& param) {
    _row = param.getOr<engine::Ref<CaptainStyleEyeModel>>("eyeModel", nullptr);
    auto cb = param.getOr<ClickAction>("clickCb", nullptr);
    _click = [this, cb](int i) {
        if (cb) cb(i, _row);
    };
}
void SlotCaptainCustomEye::BuildThumb() {
    if (_row) _thumbImage->setSprite(engine::Sprites::tryFind(customize(_row->img_key)));
}
bool SlotCaptainCustomEye::RedDotView() const {
    return CaptainDataSet::GetCaptainCustomizeRedDotView(nullptr, nullptr, _row.tryGet());
}
void SlotCaptainCustomEye::SetBrowsed() {
    CaptainDataSet::SetCaptainCustomizeRedDotView(nullptr, nullptr, _row.tryGet());
}

// ---- the popup

ParamRef PopupCustomize::makeParam(bool isTutorial) {
    // The leading colons pick the global function; without them the name would find this member,
    // which needs an argument.
    auto p = ::makeParam();
    p->set("is_tutorial", isTutorial);
    return p;
}

void PopupCustomize::onCreate() {
    UIBase::onCreate();
    closeBtn->onClick.add(*this, [this] { onClickClose(); });
    confirmBtn->onClick.add(*this, [this] { onClickConfirm(); });
    randomBtn->onClick.add(*this, [this] { onClickRandom(); });
    dimBtn->onClick.add(*this, [this] { onBack(); });
    maleToggle->onValueChanged.add(*this, [this](bool on) { onClickMale(on); });
    femaleToggle->onValueChanged.add(*this, [this](bool on) { onClickFemale(on); });
    // Both genders' hair lists read the same _hairs, and both eye lists the same _eyes. The
    // vectors hold one gender's rows at a time, so only the list of the gender being edited
    // matches them.
    fillWith<SlotCaptainCustomColor>(*_hairColorScroll, _hairColors);
    fillWith<SlotCaptainCustomColor>(*_eyeColorScroll, _eyeColors);
    fillWith<SlotCaptainCustomHair>(*_maleHairScroll, _hairs);
    fillWith<SlotCaptainCustomHair>(*_femaleHairScroll, _hairs);
    fillWith<SlotCaptainCustomEye>(*_maleEyeScroll, _eyes);
    fillWith<SlotCaptainCustomEye>(*_femaleEyeScroll, _eyes);
    _maleHairSlots.Init(*_maleHairScroll, *_hairTempSlot, 10);
    _femaleHairSlots.Init(*_femaleHairScroll, *_hairTempSlot, 10);
    _maleEyeSlots.Init(*_maleEyeScroll, *_eyeTempSlot, 6);
    _femaleEyeSlots.Init(*_femaleEyeScroll, *_eyeTempSlot, 6);
}

// The tutorial flag is read first because the close button and the row filters depend on it.
// buildMain then makes the edit copy that the three list builds read for gender and selection.
void PopupCustomize::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    isTutorial = param && param->getOr<bool>("is_tutorial", false);
    buildMain();
    BuildRedDot();
    buildColorScroll(false);
    buildEyeScroll(false);
    buildHairScroll(false);
    MM::sub(MMKey::ChangeCaptainCostumeRedDot, this, &PopupCustomize::BuildRedDot);
}

void PopupCustomize::onDeactivate() {
    UIBase::onDeactivate();
    // Sent while the popup is still subscribed, so its own BuildRedDot is among the listeners of
    // this last message.
    MM::pub(MMKey::ChangeCaptainCostumeRedDot);
    MM::unsub(MMKey::ChangeCaptainCostumeRedDot, this, &PopupCustomize::BuildRedDot);
}

// Builds a new view from the captain, so trying things on does not alter the look the captain
// holds. With no captain, editing starts from the default view.
void PopupCustomize::newEditCopy() {
    auto c = me();
    captainView = c ? engine::makeRef<CaptainView>(*c) : SDManager::DefaultView();
}

bool PopupCustomize::male() const { return captainView && captainView->gender == CaptainGender::Male; }

void PopupCustomize::buildMain() {
    auto c = me();
    SDManager::loadCaptainAssetUI(&*captainSD, c ? c->captainView : nullptr, SDManager::ANIM_IDLE);
    // The copy is renewed before the toggles are set, because their handlers read its gender and
    // return early when there is none.
    newEditCopy();
    closeBtn->gameObject().setActive(!isTutorial);
    confirmBtn->gameObject().setActive(true);
    // A missing captain or view counts as male.
    bool female = c && c->captainView && engine::enumName(c->captainView->gender) == "Female";
    // Setting a toggle from here runs its handler, as a tap would: a female tab left on by a try-on and turned off
    // here for a male captain clicks as it goes off.
    if (female) {
        femaleToggle->setOn(true);
        maleToggle->setOn(false);
    } else {
        maleToggle->setOn(true);
        femaleToggle->setOn(false);
    }
    // Visibility is set here as well as in the toggle handlers, so it is right even if a toggle
    // was already in the wanted state.
    femaleHairListObj->setActive(female);
    femaleEyeListObj->setActive(female);
    maleHairListObj->setActive(!female);
    maleEyeListObj->setActive(!female);
}

void PopupCustomize::BuildRedDot() {
    _femaleReddotObj->setActive(CaptainDataSet::isExistCustomizeRedDot(CaptainGender::Female));
    _maleReddotObj->setActive(CaptainDataSet::isExistCustomizeRedDot(CaptainGender::Male));
}

// Rebuilds both colour lists from the copy, whichever of the two colours changed. Refresh is used
// after a tap, and build when the rows may be a new set. A missing colour table gives an empty
// list.
void PopupCustomize::buildColorScroll(bool refresh) {
    auto build = [this](const char* type, int selected, std::vector<UIParam>& out, bool hair) {
        out.clear();
        for (auto& row :
             sortedByOrder(CaptainDataSet::getColorModelList(type).value_or(std::vector<Ref<CaptainColorModel>>{}))) {
            bool have = hasColor(row->color_id);
            // The tutorial leaves out what is not owned, so nothing there can be picked that would
            // need buying.
            if (isTutorial && !have) continue;
            out.push_back(SlotCaptainCustomColor::MakeParam(row, row->color_id == selected, have,
                                                            [this, hair](int i, engine::Ref<CaptainColorModel> r) {
                                                                hair ? onClickHairColor(i, r) : onClickEyeColor(i, r);
                                                            }));
        }
    };
    build("hair", captainView->hair_color, _hairColors, true);
    build("eye", captainView->eye_color, _eyeColors, false);
    if (refresh) {
        _hairColorScroll->refresh(static_cast<int>(_hairColors.size()));
        _eyeColorScroll->refresh(static_cast<int>(_eyeColors.size()));
    } else {
        _hairColorScroll->build(static_cast<int>(_hairColors.size()));
        _eyeColorScroll->build(static_cast<int>(_eyeColors.size()));
    }
}

// Lists the styles of the copy's gender, owned ones first and the rest after them, each part in
// table order. A hidden style appears only if it is owned.
void PopupCustomize::buildHairScroll(bool refresh) {
    _hairs.clear();
    auto rows = sortedByOrder(
        CaptainDataSet::getHairStyleModelList(captainView->gender).value_or(std::vector<Ref<CaptainStyleHairModel>>{}));
    std::vector<Ref<CaptainStyleHairModel>> owned, other;
    for (auto& r : rows) {
        if (hasHair(r->id))
            owned.push_back(r);
        else if (!r->is_hide)
            other.push_back(r);
    }
    int selected = 0;
    for (auto* part : {&owned, &other})
        for (auto& r : *part) {
            bool have = hasHair(r->id);
            if (isTutorial && !have) continue;
            // The position counts entries already listed, not table rows. With 101 and 103 owned,
            // 102 not owned and 102 being tried on, the list runs 101, 103, 102 and selected
            // becomes 2. If the worn style is not listed, it stays 0.
            if (r->id == captainView->hair_idx) selected = static_cast<int>(_hairs.size());
            _hairs.push_back(SlotCaptainCustomHair::MakeParam(
                r, r->id == captainView->hair_idx, have,
                [this](int i, engine::Ref<CaptainStyleHairModel> row) { onClickHairStyle(i, row); }));
        }
    auto& list = male() ? *_maleHairScroll : *_femaleHairScroll;
    if (refresh) {
        list.refresh(static_cast<int>(_hairs.size()));
    } else {
        list.build(static_cast<int>(_hairs.size()));
        // Only a full build scrolls to the worn style; after a tap the list is refreshed without a
        // scroll, so it is not sent away from the entry just tapped.
        list.scrollToItem(selected);
    }
}

// Same order and filters as the hair list, but without scrolling to the worn style.
void PopupCustomize::buildEyeScroll(bool refresh) {
    _eyes.clear();
    auto rows = sortedByOrder(
        CaptainDataSet::getEyeStyleModelList(captainView->gender).value_or(std::vector<Ref<CaptainStyleEyeModel>>{}));
    std::vector<Ref<CaptainStyleEyeModel>> owned, other;
    for (auto& r : rows) {
        if (hasEye(r->id))
            owned.push_back(r);
        else if (!r->is_hide)
            other.push_back(r);
    }
    for (auto* part : {&owned, &other})
        for (auto& r : *part) {
            bool have = hasEye(r->id);
            if (isTutorial && !have) continue;
            _eyes.push_back(SlotCaptainCustomEye::MakeParam(
                r, r->id == captainView->eye_idx, have,
                [this](int i, engine::Ref<CaptainStyleEyeModel> row) { onClickEyeStyle(i, row); }));
        }
    auto& list = male() ? *_maleEyeScroll : *_femaleEyeScroll;
    if (refresh)
        list.refresh(static_cast<int>(_eyes.size()));
    else
        list.build(static_cast<int>(_eyes.size()));
}

// Applies the copy's styles and colours to the figure already shown. It serves edits that keep the
// gender; a gender change goes through reloadPreview, which loads the figure again.
void PopupCustomize::changeCustom() {
    SDManager::buildCaptainCustomSD(&*captainSD, captainView, captainView->set_skin);
}

void PopupCustomize::reloadPreview() { SDManager::loadCaptainAssetUI(&*captainSD, captainView, SDManager::ANIM_IDLE); }

// Ownership is not checked here, since trying on is allowed; onClickConfirm does that. The rows
// are rebuilt because each carries its selection flag from the time it was made.
void PopupCustomize::onClickHairColor(int, engine::Ref<CaptainColorModel> row) {
    if (!row) return;
    captainView->hair_color = row->color_id;
    changeCustom();
    buildColorScroll(true);
}

void PopupCustomize::onClickEyeColor(int, engine::Ref<CaptainColorModel> row) {
    if (!row) return;
    captainView->eye_color = row->color_id;
    changeCustom();
    buildColorScroll(true);
}

void PopupCustomize::onClickHairStyle(int, engine::Ref<CaptainStyleHairModel> row) {
    if (!row) return;
    captainView->hair_idx = row->id;
    changeCustom();
    buildHairScroll(true);
}

void PopupCustomize::onClickEyeStyle(int, engine::Ref<CaptainStyleEyeModel> row) {
    if (!row) return;
    captainView->eye_idx = row->id;
    changeCustom();
    buildEyeScroll(true);
}

// Also called when the tab is switched off, which the first check ignores. The gender must be
// written before the lists are built, as it decides both the rows and the list that shows them.
void PopupCustomize::onClickMale(bool isOn) {
    if (!isOn || !captainView) return;
    // Style ids belong to a gender, so a real change resets both: going from female with hair 203
    // to male gives 101 for hair and eyes. Colours are kept. When the copy is already male, as
    // when buildMain sets the tab, its styles stay.
    if (captainView->gender != CaptainGender::Male) {
        captainView->gender = CaptainGender::Male;
        captainView->hair_idx = captainView->eye_idx = 101;
    }
    maleHairListObj->setActive(true);
    maleEyeListObj->setActive(true);
    femaleHairListObj->setActive(false);
    femaleEyeListObj->setActive(false);
    reloadPreview();
    maleHairPos->setLocalPosition(femaleHairPos->localPosition());
    buildEyeScroll(false);
    buildHairScroll(false);
}

void PopupCustomize::onClickFemale(bool isOn) {
    // The sound comes before the check, so switching this tab off clicks too. The male handler
    // plays none.
    SoundManager::playClickSound(SoundClickType::Button);
    if (!isOn || !captainView) return;
    if (captainView->gender != CaptainGender::Female) {
        captainView->gender = CaptainGender::Female;
        captainView->hair_idx = captainView->eye_idx = 201;
    }
    femaleHairListObj->setActive(true);
    femaleEyeListObj->setActive(true);
    maleHairListObj->setActive(false);
    maleEyeListObj->setActive(false);
    reloadPreview();
    femaleHairPos->setLocalPosition(maleHairPos->localPosition());
    buildEyeScroll(false);
    buildHairScroll(false);
}

// Draws eyes, hair and both colours from what the player owns, within the current gender. The
// candidate lists are members and keep their contents between calls, hence the clearing first.
void PopupCustomize::onClickRandom() {
    validRandomEyeList.clear();
    validRandomHairList.clear();
    validRandomHairColorList.clear();
    validRandomEyeColorList.clear();
    for (auto& r :
         CaptainDataSet::getEyeStyleModelList(captainView->gender).value_or(std::vector<Ref<CaptainStyleEyeModel>>{}))
        if (hasEye(r->id)) validRandomEyeList.push_back(r->id);
    for (auto& r :
         CaptainDataSet::getHairStyleModelList(captainView->gender).value_or(std::vector<Ref<CaptainStyleHairModel>>{}))
        if (hasHair(r->id)) validRandomHairList.push_back(r->id);
    for (auto& r : CaptainDataSet::getColorModelList("hair").value_or(std::vector<Ref<CaptainColorModel>>{}))
        if (hasColor(r->color_id)) validRandomHairColorList.push_back(r->color_id);
    for (auto& r : CaptainDataSet::getColorModelList("eye").value_or(std::vector<Ref<CaptainColorModel>>{}))
        if (hasColor(r->color_id)) validRandomEyeColorList.push_back(r->color_id);
    // A kind with nothing owned keeps its current value rather than drawing from an empty list.
    auto draw = [](const std::vector<int>& from, int& value) {
        // With three owned ids the index must be 0, 1 or 2, so the upper bound passed, 3, has to
        // be exclusive.
        if (!from.empty())
            value = from[static_cast<size_t>(engine::Random::current().range(0, static_cast<int>(from.size())))];
    };
    draw(validRandomEyeList, captainView->eye_idx);
    draw(validRandomEyeColorList, captainView->eye_color);
    draw(validRandomHairList, captainView->hair_idx);
    draw(validRandomHairColorList, captainView->hair_color);
    // Full builds rather than refreshes, so the hair list also scrolls to the style that was
    // drawn.
    buildColorScroll(false);
    buildEyeScroll(false);
    buildHairScroll(false);
    changeCustom();
}

// Drops the edits: the copy and the figure go back to the captain's own look, and then the lists
// are built so their selection marks follow it.
void PopupCustomize::onClickReset() {
    SoundManager::playClickSound(SoundClickType::Button);
    newEditCopy();
    buildMain();
    buildColorScroll(false);
    buildEyeScroll(false);
    buildHairScroll(false);
}

void PopupCustomize::onClickClose() {
    SoundManager::playClickSound(SoundClickType::Button);
    onBack();
}

// The close and dim buttons both end here, so this one check keeps the player in the popup during
// the tutorial.
void PopupCustomize::onBack() {
    if (isTutorial) {
        UIManager::showYesPopup(Locale::get("TUTORIAL.CLOSE_CUSTOM_POPUP", "선장 커스터마이징을 완료해주세요!"));
        return;
    }
    UIBase::onBack();
}

void PopupCustomize::onClickConfirm() {
    SoundManager::playClickSound(SoundClickType::Button);
    // The tutorial path asks first and skips the ownership check below, as its lists offer only
    // owned entries.
    if (isTutorial) {
        UIManager::showYesnoPopup(
            Locale::get("TUTORIAL.CONFIRM_CUSTOM_POPUP",
                        "선장 커스터마이징을 완료합니다. \n이 후에 커스터마이징창에서 수정이 가능합니다."),
            [this] { afterTutorialConfirm(); });
        return;
    }
    auto& v = *captainView;
    // One part that is not owned blocks the whole look; the popup stays open with the edits kept,
    // so the player can change just that part.
    if (!hasEye(v.eye_idx) || !hasHair(v.hair_idx) || !hasColor(v.hair_color) || !hasColor(v.eye_color)) {
        UIManager::showYesPopup(Locale::get("CAPTAIN.CUSTOM_NOT_HAVE_MSG",
                                            "구입이 필요한 커스터마이징이 있습니다.\n 마일리지 샵에서 구입가능"));
        return;
    }
    // The popup closes from the callback, not right after this call.
    CaptainLogic::changeCustom(std::string(engine::enumName(v.gender)), v.hair_idx, v.hair_color, v.eye_idx,
                               v.eye_color, [this] { afterConfirm(); });
}

void PopupCustomize::afterTutorialConfirm() {
    if (auto c = me()) {
        // The copy knows nothing of the owner, the worn variant or the ship: those stay as the captain had them.
        auto look = engine::makeRef<CaptainView>(*captainView);
        look->player_id = c->captainView->player_id;
        look->skin_color_id = c->captainView->skin_color_id;
        look->corvane_id = c->captainView->corvane_id;
        c->captainView = look;
    }
    // Sent after the new view is in place, because the identity card redraws its figure from the
    // captain when it hears this. With no captain nothing is stored, but the message still goes
    // out and the popup closes.
    MM::pub(MMKey::captain_custom_change);
    UIManager::hide(*this);
}

void PopupCustomize::afterConfirm() {
    MM::pub(MMKey::captain_custom_change);
    UIManager::hide(*this);
}

}  // namespace features

/*
 * Runs the ship popup, its thumbnails and two explanation popups that close from their dim button.
 * Opening the ship popup takes the flown ship as the one in detail, then fills the detail, the
 * list and the total. A tap on a thumbnail comes back through the callback in its parameters and
 * changes only what is looked at; the change button asks the logic to swap the flown ship. The
 * listed ids and the slot parameters are built side by side, and the selected row is an index into
 * both.
 */
#include "features/corvane/screens/ship/PopupCorvaneInfo.h"

#include "features/corvane/data/CorvaneDataSet.h"
#include "features/corvane/logic/CorvaneLogic.h"
#include "features/player/data/ContentsDataSet.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ZUtil;

namespace {
std::string atkPercent(float v) {
    return foundation::CommonEnumUtil::getStatTypeLocaleFull(foundation::StatType::Atk) + " +" +
           ZUtil::commaNotation(v, 2) + "%";
}
}  // namespace

ParamRef SlotCorvaneThumbnail::MakeParam(int corvaneId, Click cb) {
    auto p = makeParam();
    p->set("corvaneId", corvaneId);
    // An empty callback is left out of the parameters, so the slot reads back null and a tap does
    // nothing.
    if (cb) p->set("cb", std::move(cb));
    return p;
}

void SlotCorvaneThumbnail::OnCreate() {
    CustomSlotInterface::OnCreate();
    // The listener reads the id and the callback when the tap comes, so a reused slot reports the
    // ship it was last activated with.
    _thisBtn->onClick.add(*this, [this] {
        if (_onClickAction) _onClickAction(idx, _corvaneId);
    });
}

void SlotCorvaneThumbnail::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _corvaneId = param.getOr<int>("corvaneId", 0);
    _onClickAction = param.getOr<Click>("cb", nullptr);
    if (auto sprite = CorvaneDataSet::GetCorvaneThumbnail(_corvaneId)) _corvaneImage->setSprite(sprite);
    auto ship = CorvaneDataSet::playerCorvane();
    // Ownership is tested first, so without ship data every thumbnail takes the NonHave look.
    TypeSetting look = !ship || !ship->IsHaveCorvane(_corvaneId) ? TypeSetting::NonHave
                       : ship->corvane_id == _corvaneId          ? TypeSetting::Equipped
                                                                 : TypeSetting::Base;
    _typeSetting->active(static_cast<int>(look));
}

void PopupCorvaneInfo::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _changeBtn->onClick.add(*this, [this] { OnClickChange(); });
    InitSlots(*_scroll, *_tempSlot, kReadySlots);
}

void PopupCorvaneInfo::fillSlot(engine::GameObject& slot, int index) {
    ParamSlotSource::fillSlot(slot, index);
    // The selection belongs to the popup and is not in the row's parameters, so it is applied on
    // each fill; this lets OnClickSlot move the mark with a plain refresh.
    if (auto* row = slot.getComponent<SlotCorvaneThumbnail>()) row->BuildIsSelect(index == _selected);
}

void PopupCorvaneInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto ship = CorvaneDataSet::playerCorvane();
    // Without ship data the detail falls back to ship 1.
    _currentCorvane = ship ? ship->corvane_id : 1;
    BuildCurrent();
    BuildList(true);
    BuildTotal();
}

void PopupCorvaneInfo::BuildCurrent() {
    auto ship = CorvaneDataSet::playerCorvane();
    auto row = CorvaneDataSet::getCorvaneModel(_currentCorvane);
    bool owned = ship && ship->IsHaveCorvane(_currentCorvane);
    _nameText->setText(CorvaneDataSet::GetCorvaneName(_currentCorvane));
    _descText->setText(CorvaneDataSet::GetCorvaneDesc(_currentCorvane));
    if (auto sprite = CorvaneDataSet::GetCorvaneThumbnail(_currentCorvane)) _corvaneImage->setSprite(sprite);
    _haveTypeSetting->active(owned ? 0 : 1);
    _conditionText->setText(
        Locale::getValue("CORVANE.ACQUIRE_CONDITION", {ContentsDataSet::GetCorvaneAcquireDesc(_currentCorvane)}));
    // This sets the look only from ownership; OnClickChange tests ownership again and answers with
    // a toast when the ship is not owned.
    _changeBtn->setUsableLook(owned);
    _effectText->setText(Locale::getValue("CORVANE.CARRYING_EFFECT", {atkPercent(row ? row->stat_value : 0)}));
}

void PopupCorvaneInfo::BuildList(bool first) {
    auto ship = CorvaneDataSet::playerCorvane();
    _listed.clear();
    _params.clear();
    for (auto& row : CorvaneDataSet::getCorvaneModelList()) {
        bool owned = ship && ship->IsHaveCorvane(row->id);
        // An inactive ship is left out even when owned, while a hidden one appears once it is
        // owned.
        if (!row->isActive() || (!owned && row->is_hide)) continue;
        auto p = SlotCorvaneThumbnail::MakeParam(row->id, [this](int index, int id) { OnClickSlot(index, id); });
        // The index counts listed ships, not table rows: if the table's second ship is skipped,
        // the third gets idx 1, which matches its place in _listed.
        p->set("idx", static_cast<int>(_listed.size()));
        _params.push_back(std::move(p));
        _listed.push_back(row->id);
    }
    // Row 0 stays selected when the flown ship is not in the list.
    _selected = 0;
    for (size_t i = 0; i < _listed.size(); ++i)
        if (ship && _listed[i] == ship->corvane_id) _selected = static_cast<int>(i);
    if (first)
        _scroll->build(static_cast<int>(_listed.size()));
    else
        _scroll->refresh(static_cast<int>(_listed.size()));
}

void PopupCorvaneInfo::BuildTotal() {
    auto ship = CorvaneDataSet::playerCorvane();
    _totalEffectText->setText(
        Locale::getValue("CORVANE.ALL_CARRYING_EFFECT", {atkPercent(ship ? ship->TotalEffectValue : 0)}));
}

void PopupCorvaneInfo::OnClickSlot(int index, int corvaneId) {
    // The mark moves before the early return, so tapping the ship already in detail still updates
    // the list and skips only the rebuild of the detail.
    _selected = index;
    _scroll->refresh();
    if (corvaneId == _currentCorvane) return;
    _currentCorvane = corvaneId;
    BuildCurrent();
}

void PopupCorvaneInfo::OnClickChange() {
    auto ship = CorvaneDataSet::playerCorvane();
    if (!ship || !ship->IsHaveCorvane(_currentCorvane)) {
        UIManager::playToast(Locale::get("SERVER_not_have_corvane"));
        return;
    }
    // The screen is rebuilt in the callback, when the looks can be read from the ship data again.
    // The total is left alone because it sums the owned ships, whichever one is flown.
    CorvaneLogic::Change(_currentCorvane, [this] {
        BuildCurrent();
        BuildList(false);
    });
}

void PopupHeroInfoCorvaneStatus::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupToastInfoCorvaneAtk::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

}  // namespace features

/*
 * Trades souls of one familiar for souls of another under a daily limit with falling rates.
 * ExchangeFigures does the arithmetic from the stage table; PopupFamiliarExchange holds the chosen
 * pair, the amount and today's used count, and redraws through its Build methods;
 * PopupFamiliarExchangeChoose picks a familiar and returns its id by callback. Opening the popup
 * asks the server for the used count, SetUsedAmount fits the choice to it, and a completed
 * exchange asks again. The limit depends on the material and the used count, so these must be set
 * before maxAmount is called.
 */
#include "features/companions/screens/familiar/PopupFamiliarExchange.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Checked.h"
#include "engine/render/Graphic.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/logic/FamiliarLogic.h"
#include "features/rewards/screens/boxes/SlotResultItemSelect.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

using foundation::ServerOverlay;

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;

// Each stage's max_num is used as a running total, not as the size of the stage, so the rows must
// come in rising order, and the last one is also the daily limit. Missing rows leave the figures
// at their defaults.
ExchangeFigures ExchangeFigures::FromTables() {
    ExchangeFigures f;
    const auto& stages = FamiliarDataSet::GetExchangeStages();
    if (stages.size() > 0) f.FirstStageMaxAmount = stages[0]->max_num;
    if (stages.size() > 1) f.SecondStageMaxAmount = stages[1]->max_num;
    if (!stages.empty()) f.DailyMaxExchangeAmount = stages.back()->max_num;
    return f;
}

// An end belongs to the next stage: with a first end of 1000, used 999 gives 1000 and used 1000
// gives the second end.
int ExchangeFigures::StageEnd(int used) const {
    if (used < FirstStageMaxAmount) return FirstStageMaxAmount;
    if (used < SecondStageMaxAmount) return SecondStageMaxAmount;
    return DailyMaxExchangeAmount;
}

// The smallest of the souls owned, what is left of the day and what is left of the current stage,
// cut down to whole hundreds. With ends 1000, 2000 and 3000, 950 owned and 800 used, the three are
// 950, 2200 and 200, so 200 is the most. Stopping at the stage end keeps one exchange at one rate.
int ExchangeFigures::MaxAmount(int owned, int used) const {
    int m = std::min({owned, std::max(0, DailyMaxExchangeAmount - used), StageEnd(used) - used});
    return std::max(0, m) / 100 * 100;
}

// Splits the span from used to used + amount over the stages and pays each share at its rate, 1,
// 0.8 or 0.5. With ends 1000, 2000 and 3000, used 900 and amount 300, the first share is 100 and
// the second 200, which gives 100 + 160 = 260. Each discounted share is rounded down by itself.
int ExchangeFigures::Reward(int used, int amount) const {
    auto part = [&](int start, int end) { return std::max(0, std::min(used + amount, end) - std::max(start, used)); };
    int reward = part(0, FirstStageMaxAmount);
    reward += static_cast<int>(std::floor(static_cast<float>(part(FirstStageMaxAmount, SecondStageMaxAmount)) * 0.8f));
    reward +=
        static_cast<int>(std::floor(static_cast<float>(part(SecondStageMaxAmount, DailyMaxExchangeAmount)) * 0.5f));
    return reward;
}

// The order of the tests matters: an amount that crosses a stage end fails the first two and shows
// 0 : 0. Amounts within MaxAmount stay inside one stage, so they do not reach that case.
std::string ExchangeFigures::RateText(int used, int amount) const {
    if (used + amount <= FirstStageMaxAmount) return "1 : 1";
    if (used >= FirstStageMaxAmount && used + amount <= SecondStageMaxAmount) return "1 : 0.8";
    if (used < SecondStageMaxAmount) return "0 : 0";
    return "1 : 0.5";
}

int ExchangeFigures::RoundAmount(int value, int maxAmount) {
    // Halves go to the even hundred: 150 gives 200, 250 gives 200.
    double steps = engine::roundHalfEven(static_cast<double>(value) / 100.0);
    int amount = static_cast<int>(steps) * 100;
    // Rounding up can pass the limit, so the clamp comes last: 260 rounds to 300, and a limit of
    // 200 brings it back to 200. A negative limit counts as 0, which keeps the clamp's bounds in
    // order.
    return std::clamp(amount, 0, std::max(0, maxAmount));
}

// The fixed ids are used only when the data set has no list; a list that is present but empty is
// returned as it is.
std::vector<int> PopupFamiliarExchange::MaterialFamiliarIds() {
    if (auto ids = FamiliarDataSet::GetExchangeCostIds()) return *ids;
    return {4, 5, 6, 7, 9};
}

int PopupFamiliarExchange::TargetFamiliarId() {
    auto ids = FamiliarDataSet::GetExchangeRewardIds();
    return ids && !ids->empty() ? ids->front() : 2;
}

// Souls are read from the familiar's exp field, and a familiar the data set does not have counts
// as 0.
int PopupFamiliarExchange::OwnedSouls(int familiarId) {
    auto f = FamiliarDataSet::getFamiliar(familiarId);
    return f ? f->exp : 0;
}

void PopupFamiliarExchange::onCreate() {
    UIBase::onCreate();
    // The slots only show the souls: a tap on them reaches the button beneath.
    for (auto* slot : {&_materialSlot->gameObject(), &_resultSlot->gameObject()})
        for (auto* graphic : slot->getComponentsInChildren<engine::Graphic>(true)) graphic->raycastTarget = false;
    _materialBtn->onClick.add(*this, [this] {
        UIManager::show(UI::Type::PopupFamiliarExchangeChoose, PopupFamiliarExchangeChoose::MakeParam(
                                                                   materialCandidates(),
                                                                   [this](int id) {
                                                                       _materialFamiliarId = id;
                                                                       // The id is set first because maxAmount reads it; a
                                                                       // new material starts at the most it allows.
                                                                       _exchangeAmount = maxAmount();
                                                                       BuildMaterial();
                                                                       BuildFigures();
                                                                   },
                                                                   true));
    });
    _resultBtn->onClick.add(*this, [this] {
        UIManager::show(UI::Type::PopupFamiliarExchangeChoose, PopupFamiliarExchangeChoose::MakeParam(
                                                                   {TargetFamiliarId()},
                                                                   [this](int id) {
                                                                       _resultFamiliarId = id;
                                                                       BuildResult();
                                                                       BuildFigures();
                                                                   },
                                                                   false));
    });
    _decreaseBtn->onClick.add(*this, [this] { SetAmount(_exchangeAmount - ExchangeStep); });
    _increaseBtn->onClick.add(*this, [this] { SetAmount(_exchangeAmount + ExchangeStep); });
    _cancelBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _exchangeBtn->onClick.add(*this, [this] { OnExchange(); });
}

void PopupFamiliarExchange::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The figures come before the builders, which work out limits and rates from them.
    // _todayUsedAmount is not cleared here: the last known count shows until the page reply
    // replaces it.
    _figures = ExchangeFigures::FromTables();
    _materialFamiliarId = _resultFamiliarId = _exchangeAmount = 0;
    _timeText->gameObject().setActive(true);
    _usedText->gameObject().setActive(true);
    _descText->setText(Locale::get("FAMILIAR_EXCHANGE_DES", "合金虾兑换"));
    _noticeText->setText(Locale::get("FAMILIAR_EXCHANGE_NOTICE", "注意："));
    if (_amountLabel) _amountLabel->setText(Locale::get("FAMILIAR_EXCHANGE_CONSUME_AMOUNT", "消耗数量"));
    BuildTime();
    BuildMaterial();
    BuildResult();
    BuildFigures();
    MM::sub(MMKey::DailyTimerTick, this, &PopupFamiliarExchange::BuildTime);
    MM::sub(MMKey::DailyTimerComplete, this, &PopupFamiliarExchange::OnDayChange);
    RequestPage();
}

void PopupFamiliarExchange::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::DailyTimerTick, this, &PopupFamiliarExchange::BuildTime);
    MM::unsub(MMKey::DailyTimerComplete, this, &PopupFamiliarExchange::OnDayChange);
}

void PopupFamiliarExchange::RequestPage() {
    // Before the login there is no game server to ask; the figures stay at the last known count.
    if (!foundation::Comm::site(foundation::CommType::main)) return;
    ServerOverlay::show();
    auto self = handle<PopupFamiliarExchange>();
    foundation::Comm::request("familiar/soul_exchange_page", [self](foundation::Response& res) {
        // Hidden before the checks, so that the early return below cannot leave the overlay up.
        ServerOverlay::hide();
        // The reply can come after the popup is gone, so it is reached through a handle. A reply
        // without the exchange object keeps the present count.
        auto* popup = self.tryGet();
        if (!popup || !res.json.isObject() || !res.json["player_familiar_soul_exchange"].isObject()) return;
        popup->SetUsedAmount(Bean::GetJsonInt(res.json["player_familiar_soul_exchange"], "daily_cost_count", 0));
    });
}

int PopupFamiliarExchange::maxAmount() const {
    return _materialFamiliarId ? _figures.MaxAmount(OwnedSouls(_materialFamiliarId), _todayUsedAmount) : 0;
}

// Empty when less than one step is left of the day, whatever the souls owned; otherwise a familiar
// needs at least one step of souls.
std::vector<int> PopupFamiliarExchange::materialCandidates() const {
    std::vector<int> out;
    if (_figures.DailyMaxExchangeAmount - _todayUsedAmount < ExchangeStep) return out;
    for (int id : MaterialFamiliarIds())
        if (OwnedSouls(id) >= ExchangeStep) out.push_back(id);
    return out;
}

// The count is stored first because each later maxAmount depends on it. A material that can no
// longer fill one step is dropped, which makes the limit 0 and empties the material slot.
void PopupFamiliarExchange::SetUsedAmount(int used) {
    _todayUsedAmount = std::clamp(used, 0, _figures.DailyMaxExchangeAmount);
    if (_materialFamiliarId && maxAmount() < ExchangeStep) _materialFamiliarId = 0;
    _exchangeAmount = ExchangeFigures::MinAmount(maxAmount());
    BuildMaterial();
    BuildFigures();
}

// Starts the new day locally, without asking the server: the used count goes to 0 first, and the
// amount then goes to the full limit this allows.
void PopupFamiliarExchange::OnDayChange() {
    _todayUsedAmount = 0;
    _exchangeAmount = maxAmount();
    BuildMaterial();
    BuildFigures();
}

void PopupFamiliarExchange::SetAmount(int value) {
    _exchangeAmount = ExchangeFigures::RoundAmount(value, maxAmount());
    BuildFigures();
}

void PopupFamiliarExchange::OnSlider() { SetAmount(engine::checkedRound<int>(_slider->value())); }

void PopupFamiliarExchange::OnInputEnd() {
    const auto& text = _input->text();
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: an empty text, "12a" or a value too large for int counts as
    // 0.
    if (ec != std::errc() || end != text.data() + text.size()) value = 0;
    SetAmount(value);
}

void PopupFamiliarExchange::BuildTime() {
    _timeText->setText(foundation::TimeControl::getRemainTimeStr(foundation::TimeStrType::HH_mm_ss,
                                                                 foundation::DailyTimer::EndTime()));
}

void PopupFamiliarExchange::BuildMaterial() {
    // The slot and the box of the material's owned souls show only once a material is chosen.
    _materialSlot->gameObject().setActive(_materialFamiliarId != 0);
    _materialOwnText->gameObject().setActive(_materialFamiliarId != 0);
    if (!_materialFamiliarId) {
        _materialText->setText(Locale::get("FAMILIAR_EXCHANGE_PICK", "＋"));
        _materialOwnText->setText("0");
        return;
    }
    int owned = OwnedSouls(_materialFamiliarId);
    _materialSlot->BuildInfo(RewardTarget::FamiliarSoul, _materialFamiliarId, BBNumber(owned));
    _materialSlot->BuildLackCountTextColor(owned < ExchangeStep);
    _materialText->setText(FamiliarDataSet::getFamiliarName(_materialFamiliarId));
    _materialOwnText->setText(ZUtil::commaNotation(owned));
}

void PopupFamiliarExchange::BuildResult() {
    _resultSlot->gameObject().setActive(_resultFamiliarId != 0);
    if (!_resultFamiliarId) {
        _resultText->setText(Locale::get("FAMILIAR_EXCHANGE_PICK", "＋"));
        return;
    }
    _resultSlot->BuildInfo(RewardTarget::FamiliarSoul, _resultFamiliarId, BBNumber(OwnedSouls(_resultFamiliarId)));
    _resultText->setText(FamiliarDataSet::getFamiliarName(_resultFamiliarId));
}

// Redraws what depends on the amount, from fields the caller has already set. The slider and the
// input are written silently so that their own change events do not call SetAmount again.
void PopupFamiliarExchange::BuildFigures() {
    int max = maxAmount();
    _rateText->setText(_figures.RateText(_todayUsedAmount, _exchangeAmount));
    _amountText->setText(ZUtil::commaNotation(_exchangeAmount));
    _rewardText->setText(ZUtil::commaNotation(_figures.Reward(_todayUsedAmount, _exchangeAmount)));
    // The used amount's words are the game's own, written here rather than looked up.
    _usedText->setText("已使用:" + ZUtil::commaNotation(_todayUsedAmount));
    // With nothing to exchange the range is 0 to 0; otherwise it starts at one step, so the slider
    // cannot offer less.
    _slider->setRange(max < ExchangeStep ? 0.f : static_cast<float>(ExchangeStep),
                      static_cast<float>(std::max(0, max)));
    _slider->setValueSilently(static_cast<float>(_exchangeAmount));
    _input->setTextSilently(std::to_string(_exchangeAmount));
    // The steps are switched off, not only greyed: a grey step below the smallest exchange would still drop it to 0.
    for (auto [button, on] : {std::pair{&*_decreaseBtn, _exchangeAmount > ExchangeStep},
                              std::pair{&*_increaseBtn, _exchangeAmount < max}}) {
        button->interactable = on;
        button->setUsableLook(on);
    }
}

void PopupFamiliarExchange::OnExchange() {
    // Worked out again at the tap, because the souls owned may have changed since the amount was
    // chosen.
    int max = maxAmount();
    if (!_materialFamiliarId || !_resultFamiliarId || _exchangeAmount < ExchangeStep || max < _exchangeAmount) {
        UIManager::playToast(Locale::get("FAMILIAR_EXCHANGE_CONFIRM", "兑换条件不满足"));
        return;
    }
    std::string text = ConfirmText(_exchangeAmount, _materialFamiliarId,
                                   _figures.Reward(_todayUsedAmount, _exchangeAmount), _resultFamiliarId);
    // Copies for the confirmation: what is sent is what the question named, even if the popup's
    // fields change while it is open.
    int material = _materialFamiliarId, result = _resultFamiliarId, amount = _exchangeAmount;
    UIManager::show(UI::Type::CommonPopup,
                    PopupCommon::makeParam(CommonPopupType::YesOrNo, text, [this, material, result, amount] {
                        FamiliarLogic::SoulExchange(material, result, amount, [this] { RequestPage(); });
                    }));
}

std::string PopupFamiliarExchange::ConfirmText(int amount, int materialId, int reward, int resultId) {
    // The question is put together here from its pieces; it has no text of its own to look up.
    return "确认消耗" + ZUtil::commaNotation(amount) + "个" + FamiliarDataSet::getFamiliarName(materialId) + "兑换" +
           ZUtil::commaNotation(reward) + "个" + FamiliarDataSet::getFamiliarName(resultId) + "？";
}

ParamRef PopupFamiliarExchangeChoose::MakeParam(const std::vector<int>& ids, SelectCallback select,
                                                bool requireOwnAmount) {
    auto p = ::makeParam();
    p->set("selectable_familiar_ids", ids);
    p->set("select_callback", std::move(select));
    p->set("require_own_amount", requireOwnAmount);
    return p;
}

void PopupFamiliarExchangeChoose::onCreate() {
    UIBase::onCreate();
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
    if (_cancelBtn) _cancelBtn->onClick.add(*this, [this] { onBack(); });
    _confirmBtn->onClick.add(*this, [this] { OnConfirm(); });
    InitSlots(*_scroll, *_tempSlot, 10);
}

// Rebuilds the rows' data from scratch, since the owned count and the selected mark are stored in
// it. It must run after a change of _shown or of the selection, and before the scroll is
// refreshed.
void PopupFamiliarExchangeChoose::MakeParams() {
    _params.clear();
    for (size_t i = 0; i < _shown.size(); ++i) {
        int id = _shown[i];
        int owned = PopupFamiliarExchange::OwnedSouls(id);
        // Result rows are open whatever is owned; a material row must be among the caller's ids
        // and have 100 souls, so 99 leaves it grey.
        bool selectable = !_requireOwnAmount || (_selectableFamiliarIds.count(id) && owned >= 100);
        // A row that cannot be chosen is grey and takes no tap; the exchange's rows name their familiars.
        auto p = SlotResultItemFamiliarSoulSelect::MakeParam(
            id, owned, [this](int, int familiarId) { OnTap(familiarId); }, selectable);
        p->set("idx", static_cast<int>(i));
        p->set("familiar_exchange_mode", true);
        p->set("familiar_exchange_selected", id == _selectedFamiliarId);
        _params.push_back(p);
    }
}

void PopupFamiliarExchangeChoose::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto ids = param ? param->getOr<std::vector<int>>("selectable_familiar_ids", {}) : std::vector<int>{};
    _selectableFamiliarIds = std::set<int>(ids.begin(), ids.end());
    _selectCallback = param ? param->getOr<SelectCallback>("select_callback", nullptr) : nullptr;
    _requireOwnAmount = param ? param->getOr<bool>("require_own_amount", true) : true;
    _selectedFamiliarId = 0;
    _confirmBtn->interactable = false;
    _confirmBtn->setUsableLook(false);
    BuildList();
}

void PopupFamiliarExchangeChoose::BuildList() {
    std::vector<int> pool = _requireOwnAmount ? PopupFamiliarExchange::MaterialFamiliarIds()
                                              : FamiliarDataSet::GetExchangeRewardIds().value_or(std::vector<int>{2});
    _shown.clear();
    // Only grade 1 rows are taken, so a familiar's rows of other grades do not list it again.
    for (auto& row : FamiliarDataSet::getModelList())
        if (row->grade == 1 && std::find(pool.begin(), pool.end(), row->id) != pool.end()) _shown.push_back(row->id);
    std::sort(_shown.begin(), _shown.end());
    MakeParams();
    if (_isScrollBuilt) {
        _scroll->refresh(static_cast<int>(_shown.size()));
        return;
    }
    _isScrollBuilt = true;
    _scroll->build(static_cast<int>(_shown.size()));
}

// A tap on an id the caller did not pass changes nothing. An accepted one rebuilds the rows to
// move the selected mark.
void PopupFamiliarExchangeChoose::OnTap(int id) {
    if (!_selectableFamiliarIds.count(id)) return;
    _selectedFamiliarId = id;
    _confirmBtn->interactable = true;
    _confirmBtn->setUsableLook(true);
    MakeParams();
    _scroll->refresh();
}

void PopupFamiliarExchangeChoose::OnConfirm() {
    if (!_selectedFamiliarId) return;
    auto cb = _selectCallback;
    int id = _selectedFamiliarId;
    // The caller hears the choice while the picker is still up, then the picker closes.
    if (cb) cb(id);
    onBack();
}

}  // namespace features

#pragma once
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "features/rewards/screens/boxes/SlotResultItemSelect.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// The figures of the daily soul exchange: three stages of falling rates up to a daily cap, read from the
/// exchange's stage rows. Pure functions of the used amount and the amount given.
struct ExchangeFigures {
    int FirstStageMaxAmount = 2000, SecondStageMaxAmount = 5000, DailyMaxExchangeAmount = 100000;
    static ExchangeFigures FromTables();
    int StageEnd(int used) const;
    /// The most of a material's souls one exchange may give: never past the stage it starts in, in steps of 100.
    int MaxAmount(int owned, int used) const;
    static int MinAmount(int maxAmount) { return maxAmount >= 100 ? 100 : 0; }
    int Reward(int used, int amount) const;
    std::string RateText(int used, int amount) const;
    /// An amount the player typed or dragged: to the nearest hundred (halves to even), within 0 and the maximum.
    static int RoundAmount(int value, int maxAmount);
};

/// Turns souls of some familiars into souls of a target familiar, once a game day up to a cap, in steps of 100.
class PopupFamiliarExchange : public UIBase {
    COMPONENT(PopupFamiliarExchange)
public:
    static constexpr int ExchangeStep = 100;

    VIEW(engine::Button, _materialBtn);
    /// The souls of the material, as a reward slot of its souls; hidden while none is chosen.
    VIEW(SlotResultReward, _materialSlot);
    VIEW(engine::Label, _materialText);
    VIEW(engine::Label, _materialOwnText);
    VIEW(engine::Button, _resultBtn);
    /// The souls of the result familiar, drawn the same way.
    VIEW(SlotResultReward, _resultSlot);
    VIEW(engine::Label, _resultText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Label, _noticeText);
    VIEW_OPTIONAL(engine::Label, _amountLabel);
    VIEW(engine::Label, _timeText);
    VIEW(engine::Label, _usedText);
    VIEW(engine::Label, _rateText);
    VIEW(engine::Label, _amountText);
    VIEW(engine::Label, _rewardText);
    VIEW(engine::Slider, _slider);
    VIEW(engine::InputField, _input);
    VIEW(engine::Button, _decreaseBtn);
    VIEW(engine::Button, _increaseBtn);
    VIEW(engine::Button, _exchangeBtn);
    VIEW(engine::Button, _cancelBtn);
    VIEW(engine::Button, _dimBtn);
    VIEW_EVENT(OnSlider);
    VIEW_EVENT(OnInputEnd);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void SetUsedAmount(int used);
    void SetAmount(int value);
    void OnDayChange();
    void OnExchange();
    /// The question asked before giving `amount` souls of one familiar for `reward` souls of another.
    static std::string ConfirmText(int amount, int materialId, int reward, int resultId);
    int usedAmount() const { return _todayUsedAmount; }
    int amount() const { return _exchangeAmount; }
    int material() const { return _materialFamiliarId; }

    static std::vector<int> MaterialFamiliarIds();
    static int TargetFamiliarId();
    static int OwnedSouls(int familiarId);

private:
    void RequestPage();
    void BuildMaterial();
    void BuildResult();
    void BuildFigures();
    void BuildTime();
    int maxAmount() const;
    std::vector<int> materialCandidates() const;

    int _materialFamiliarId = 0, _resultFamiliarId = 0, _exchangeAmount = 0, _todayUsedAmount = 0;
    ExchangeFigures _figures;
};

/// The familiars one side of the exchange may name: the materials (with enough souls) or the result.
/// Its rows come from a pool of ten made ahead under the list.
class PopupFamiliarExchangeChoose : public UIBase, public ParamSlotSource<SlotResultItemFamiliarSoulSelect> {
    COMPONENT(PopupFamiliarExchangeChoose)
public:
    using SelectCallback = std::function<void(int)>;
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotResultItemFamiliarSoulSelect, _tempSlot);
    VIEW(engine::Button, _confirmBtn);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    VIEW_OPTIONAL(engine::Button, _cancelBtn);

    static ParamRef MakeParam(const std::vector<int>& selectableIds, SelectCallback select, bool requireOwnAmount);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void OnTap(int id);
    void OnConfirm();
    /// Idle rows of the pool.
    int pooledRows() const { return _slotPool ? _slotPool->queueCount() : 0; }

private:
    void BuildList();
    /// Each shown familiar's row parameters, with the current choice marked.
    void MakeParams();
    std::set<int> _selectableFamiliarIds;
    SelectCallback _selectCallback;
    bool _requireOwnAmount = true;
    int _selectedFamiliarId = 0;
    /// The list starts at its top once; a later opening fills it again where it stands.
    bool _isScrollBuilt = false;
    std::vector<int> _shown;
};

}  // namespace features

#pragma once
#include <string>
#include <vector>

#include "engine/layout/RectTransform.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/contents/islands/concentrate/ConcentrateRequestQueue.h"
#include "features/contents/islands/concentrate/IslandsConcentrateRules.h"
#include "features/contents/islands/screens/SlotIslandConcentrate.h"
#include "features/shop/screens/inapp/SlotShopInApp.h"
#include "foundation/core/MM.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// One star of a hero's island mark: its level and the next, their effects, what a level costs against what is
/// owned, what raising it needs, and two ways up: one level, or as many as the owned items pay for, one request
/// after another.
class PopupIslandConcentrateDetail : public UIBase {
    COMPONENT(PopupIslandConcentrateDetail)
public:
    static constexpr int CostSlotHeight = 108;
    static ParamRef MakeParam(int heroId, int starId);

    VIEW_OPTIONAL(engine::Button, TouchBtn);
    VIEW_OPTIONAL(engine::Label, Text_Title);
    VIEW_OPTIONAL(engine::Label, _textLevel);
    VIEW_OPTIONAL(engine::Label, _textCurDes);
    VIEW_OPTIONAL(engine::Label, _textNextDes);
    VIEW_OPTIONAL(engine::Label, Text_Condition);
    VIEW_OPTIONAL(SlotShopInAppItemInfo, tSlotShopItemList);
    VIEW_OPTIONAL(engine::RectTransform, Node_SlotShopItemList);
    VIEW_OPTIONAL(engine::Button, Btn_oneUp);
    VIEW_OPTIONAL(engine::Button, Btn_fullUp);
    VIEW_OPTIONAL(engine::GameObject, _maxLevelText);
    VIEW_OPTIONAL(SlotIslandConcentrate, _starSlot);
    VIEW_OPTIONAL(engine::Button, Btn_Inventory);
    VIEW_VALUE(engine::Color, _valueColor, engine::Color::hex(0x00FF3C));
    VIEW_VALUE(engine::Color, _costEnoughColor, engine::Color::hex(0x00FF3C));
    VIEW_VALUE(engine::Color, _costLackColor, engine::Color::hex(0xE70000));

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;

    void Build();
    std::string ColorizeNumbers(const std::string& text) const {
        return ColorizeNumbers(text, ConcentrateHexOf(_valueColor));
    }
    /// Every number (with its sign, decimals and percent) in that colour; markup tags stay as they are.
    static std::string ColorizeNumbers(const std::string& text, const std::string& hex);
    void EnsureCostItemCount(int count);
    std::string BuildCostConditionText(const HeroConcentrateStarModel& star) const;
    static std::string BuildFullUpCostText(const HeroConcentrateStarModel& star, int count);
    void OnClickUpgradeOnce();
    void OnClickUpgradeAll();
    void StartBatchUpgrade();
    static void PlayStarBlockToast(ConcentrateStarBlockReason reason);

    bool isUpgrading() const { return _isUpgrading; }
    int remainingBatchCount() const { return _remainingBatchCount; }

private:
    void BuildCosts(const HeroConcentrateStarModel& star);
    void BuildConditions(const HeroConcentrateStarModel& star);
    void BuildButtons(bool atMax);
    void FinishUpgrade(int activation, int operation);
    void RequestNextBatchUpgrade(int activation, int operation, int heroId, int starId);
    void OnConcentrateChanged(const foundation::MM::Args&) {
        if (_isActive) Build();
    }

    int _heroId = 0, _starId = 0;
    bool _isActive = false, _isUpgrading = false;
    int _remainingBatchCount = 0;
    ConcentrateUpgradeOperationGuard _operationGuard;
    std::vector<SlotShopInAppItemInfo*> _costItems;
};

}  // namespace features

#pragma once
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/widgets/Toggle.h"
#include "features/contents/farm/data/FarmTables.h"
#include "features/shop/screens/content/ContentShop.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

/// One good of the farm shop: paid in farm tokens or cash, limited per turn, sold out once a look it gives is owned,
/// and locked until its mission objective is reached.
class SlotFarmTokenShop : public SlotContentShop {
    COMPONENT(SlotFarmTokenShop)
public:
    static ParamRef MakeParam(const Ref<FarmShopModel>& row);
    /// Locked while the row's objective has not reached its value; a row without one is never locked.
    static bool IsObjectiveLocked(const FarmShopModel& row);
    /// The farm shop's refusals, first match wins: an owned look, the objective, the turn's limit, the balance.
    static std::vector<Check> FarmChecks() { return {Check::Skin, Check::Objective, Check::Count, Check::Resource}; }
    /// A pick box chooses first; a limit other than one asks for a count; else one is bought at once.
    static Route RouteFor(const ContentShopGood& good);
    const Ref<FarmShopModel>& model() const { return _row; }
    /// The lock line of a row that asks for an objective of this value.
    static std::string ObjectiveTextOf(int objectiveValue);
    /// The good a tap weighs: as the row was drawn, but locked when its objective was locked then or is locked now.
    static ContentShopGood GoodAtTapOf(const ContentShopGood& drawn, const FarmShopModel& row);

protected:
    bool ReadGood(const UIParam& param, ContentShopGood& good) override;
    /// Only a farm look the player owns is sold out by owning it; every other good goes by its limit.
    bool IsAlreadyOwned() const override;
    std::vector<Check> Checks() const override { return FarmChecks(); }
    const char* ObjectiveRefusal() const override { return "SERVER_event_shop_lack_objective_count"; }
    ContentShopGood GoodAtTap() const override { return _row ? GoodAtTapOf(_good, *_row) : _good; }
    Route RouteOf() const override { return RouteFor(_good); }
    BBNumber owned() const override;
    std::string ObjectiveText() const override;
    void Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) override;
    void OpenSeveral() override;
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::FarmShopBuy; }
    /// The farm's purchase reply tells the farm's shop itself.
    bool LogicTellsShop() const override { return true; }

private:
    Ref<FarmShopModel> _row;
};

/// The farm shop: a tab of goods paid in farm tokens and one paid in cash, both balances, and the time until the
/// shop's next turn.
class PopupFarmTokenShop : public PopupContentShop {
    COMPONENT(PopupFarmTokenShop)
public:
    VIEW(UIObjEnum, _cashEnum);
    VIEW(UIObjEnum, _tokenEnum);
    VIEW(engine::Toggle, _tokenTab);
    VIEW(engine::Toggle, _cashTab);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onBack() override;
    /// A purchase may have moved the shop to its next turn.
    void RefreshTurnTime() { BuildEventTime(); }
    void OnTabChanged(const std::string& shopType, bool isOn);
    const std::string& shopType() const { return _shopType; }

protected:
    void BuildToken() override;
    std::vector<ParamRef> MakeScrollParamList() override;
    int64_t SeasonEnd() const override;
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::FarmShopBuy; }

private:
    std::string _shopType = "FarmToken";
};

/// The farm tokens the player holds.
BBNumber FarmTokens();

}  // namespace features

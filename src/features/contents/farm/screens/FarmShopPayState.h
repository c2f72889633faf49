#pragma once
#include "features/shop/screens/content/ContentShop.h"

namespace features {

struct FarmShopModel;

/// The buy-several popup for a row of the farm shop: bought with farm tokens or cash, limited per turn, and closed
/// at once when the row is no longer on sale; it asks no pick box's entry. Its title is the shops' general one: the
/// farm has no shop title of its own, and borrowing another content's shop name would tell the player they are
/// somewhere else.
class PopupMultiPayItemFarmState : public ContentShopPayState {
public:
    explicit PopupMultiPayItemFarmState(PopupMultiPayItem& o)
        : ContentShopPayState(o, static_cast<int>(PopupMultiPayItem::PayType::Farm)) {}
    static ParamRef MakeParam(const std::string& shopType, int shopId);

protected:
    bool ReadGood(const ParamRef& param, ContentShopGood& good) override;
    void Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) override;
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::FarmShopBuy; }
    BBNumber Owned() const override;
    /// The shared purchase title, not the abyss shop's, which would name another content's shop over a farm good.
    std::string Title() const override { return ContentShopPayState::Title(); }
    bool AsksForPick() const override { return false; }
    BoughtShown ShownIn() const override { return BoughtShown::ByFirstLine; }
    /// The farm's purchase reply tells the farm's shop itself.
    bool LogicTellsShop() const override { return true; }

private:
    std::string _shopType;
};

/// A farm shop row as the shared shop sees it, with what the turn has bought of it.
ContentShopGood FarmShopGood(const FarmShopModel& row);

}  // namespace features

#pragma once
#include "engine/layout/View.h"
#include "features/contents/towers/data/TowerTables.h"
#include "features/shop/screens/content/ContentShop.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

/// One good of the endless tower's star shop.
class SlotTowerInfiniteShop : public SlotContentShop {
    COMPONENT(SlotTowerInfiniteShop)
public:
    static ParamRef MakeParam(const Ref<TowerInfiniteShopModel>& row);
    Ref<TowerInfiniteShopModel> model() const { return _towerInfiniteShopModel; }
    Ref<PlayerTowerInfiniteShop> record() const { return _playerTowerInfiniteShop; }
    /// The reward list of the lines as the servers sent them, then the shop is told.
    void AfterBuy(const std::vector<foundation::ResultItemRef>& lines) override;
    /// The gained lines as the servers sent them, then the shop is told.
    void AfterPick(const std::vector<foundation::ResultItemRef>& lines) override;

protected:
    bool ReadGood(const UIParam& param, ContentShopGood& good) override;
    BBNumber owned() const override;
    std::string ObjectiveText() const override;
    void Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) override;
    /// Random equipment asks first in the purchase popup; its confirm buys one.
    void OpenConfirm() override;
    void OpenSeveral() override;
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::TowerInfiniteShopBuy; }

private:
    Ref<TowerInfiniteShopModel> _towerInfiniteShopModel;
    Ref<PlayerTowerInfiniteShop> _playerTowerInfiniteShop;
};

/// The endless tower's star shop: the goods of the season's tower, the stars held and the season's time left.
class PopupTowerInfiniteShop : public PopupContentShop {
    COMPONENT(PopupTowerInfiniteShop)
public:
    VIEW(UIObjEnum, _tokenUIObjEnum);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    int towerId() const { return _towerId; }

protected:
    void BuildToken() override;
    std::vector<ParamRef> MakeScrollParamList() override;
    int64_t SeasonEnd() const override;
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::TowerInfiniteShopBuy; }

private:
    int _towerId = 0;
};

/// The buy-several popup for a good of the star shop; it asks no pick box's entry and shows the lines as they come.
class TowerInfiniteState : public ContentShopPayState {
public:
    explicit TowerInfiniteState(PopupMultiPayItem& o)
        : ContentShopPayState(o, static_cast<int>(PopupMultiPayItem::PayType::TowerInfinite)) {}
    static ParamRef MakeParam(int towerId, int shopId);
    /// The star shop's count rule: what is left of the good, what the stars pay (nothing for a free good) and the
    /// cap. It is not raised to 1: a good bought up, or one the stars cannot pay, offers none.
    static int CountOf(const ContentShopGood& good, const BBNumber& stars);

protected:
    bool ReadGood(const ParamRef& param, ContentShopGood& good) override;
    int MaxCountOf(const ContentShopGood& good, const BBNumber& owned) const override { return CountOf(good, owned); }
    /// The tower's own name.
    std::string Title() const override;
    BBNumber Owned() const override;
    void Buy(int pickId, int count, RewardLinesCallback done, std::function<void()> failed) override;
    foundation::MMKey BoughtKey() const override { return foundation::MMKey::TowerInfiniteShopBuy; }
    bool AsksForPick() const override { return false; }
    bool MergesLines() const override { return false; }

private:
    int _towerId = 0;
};

/// A good of the star shop as the shared shop sees it: the player's purchases of it and the best floor reached.
ContentShopGood TowerInfiniteShopGood(const TowerInfiniteShopModel& row);
/// The stars the player holds to spend.
BBNumber TowerInfiniteStars();

}  // namespace features

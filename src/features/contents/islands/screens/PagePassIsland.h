#pragma once
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Kit.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "features/contents/islands/data/IslandsBeans.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// The season pass's numbers the page shows, kept apart from the page so that they can be checked alone.
struct IslandsPassRules {
    /// The tenth level previewed under the list: the next multiple of ten past the highest row in view, or the
    /// last level when that comes first; with no row in view the first such level.
    static int PreviewLevel(int topVisibleLevel, int maxLevel);
    /// The level whose experience the bar shows: the one after the reached level, the last one once it is reached.
    static int WorkingLevel(int reachedLevel, int maxLevel);
    /// Whether a pass item is already the player's: the advanced, the premium, or the bundle of both.
    static bool Owns(int shopId, const PlayerIslandsPass& pass);
    /// Whether the server sells the item now.
    static bool Buyable(int shopId, const IslandsPassPurchaseState& state);
    /// Whether a track of the level rows is locked: the base track never is, the others until their pass is the
    /// player's, and while no pass is known.
    static bool Locked(int column, const PlayerIslandsPass* pass);
};

/// One reward of one track of a pass level: the reward, its lock, its claimed mark and its claim button.
class SlotIslandPassRewardItem : public engine::Component {
    COMPONENT(SlotIslandPassRewardItem)
public:
    VIEW(SlotResultRewardBtn, _rewardSlot);
    VIEW(engine::Button, Btn_Receive);
    VIEW(engine::GameObject, Finish_node);
    VIEW(engine::GameObject, icon_Lock);

    void OnCreate();
    void Build(const IslandsPassModel::Reward& reward, bool locked, bool claimed, bool canReceive);
    bool shown() const { return _shown; }
    bool canReceive() const { return _canReceive; }

private:
    bool _created = false, _shown = false, _canReceive = false;
};

/// One level of the islands pass: its number, its progress, the mask over a level not reached yet and the three
/// tracks' rewards. Its level badge may be drawn on a layer over the list, following the row.
class SlotIslandPassRewardList : public CustomSlotInterface {
    COMPONENT(SlotIslandPassRewardList)
public:
    VIEW_LIST(SlotIslandPassRewardItem, tSlotIslandPassRewardItems);
    VIEW(engine::GameObject, passLv);
    VIEW(engine::Label, textLevel);
    VIEW(engine::Gauge, progressBar);
    VIEW(engine::GameObject, mask);

    int Level = 0;

    static ParamRef MakeParam(int level, engine::GameObject* passLvLayer, bool showProgressBar);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Build();
    void AttachPassLvToLayer(engine::GameObject& layer);

protected:
    void lateUpdate() override;
    void onDisable() override;

private:
    engine::Handle<engine::GameObject> _layer;
    bool _showProgressBar = true;
    bool _cached = false, _attachPending = false, _badgeShown = false;
    engine::Vec3 _badgePos{}, _badgeEuler{}, _badgeScale{1, 1, 1};
};

/// The islands pass of the season: its levels on three tracks, the experience of the level being worked on, the
/// next tenth level, the time left, the claim of every reached reward, experience for cash, the missions and the
/// purchase of the advanced pass, the premium pass or both.
class PagePassIsland : public UIBase, public ParamSlotSource<SlotIslandPassRewardList> {
    COMPONENT(PagePassIsland)
public:
    VIEW(engine::Button, Btn_Back);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotIslandPassRewardList, tSlotIslandPassRewardList);
    VIEW(SlotIslandPassRewardList, EveryTenLvSlotIslandPassRewardList);
    VIEW(engine::GameObject, _passLvLayer);
    VIEW(engine::Button, Btn_buyPassLv);
    VIEW(engine::Button, Btn_bale);
    VIEW(engine::Button, Btn_advanced);
    VIEW(engine::Button, Btn_luxurious);
    VIEW(UITypeSetting, baleType);
    VIEW(UITypeSetting, advancedType);
    VIEW(UITypeSetting, luxuriousType);
    VIEW(engine::Button, Btn_Mission);
    VIEW(engine::GameObject, MissionReddot);
    VIEW(engine::Gauge, expSlider);
    VIEW(engine::Label, Text_curExp);
    VIEW(engine::Label, Text_achieveExp);
    VIEW(engine::Label, Text_CountdownTime);
    VIEW(engine::GameObject, PassIsland_playbill);
    VIEW(engine::Button, Btn_playbill);
    VIEW(engine::Button, PassIsland_playbillDim);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;

    void BuildScroll();
    void RefreshEveryTenLv();
    void BuildExpInfo();
    /// The level the bar fills towards: the next level after the one reached, or the last one.
    static int GetCurrentWorkingLevel();
    void BuildCountdown();
    void BuildPurchaseBtns();
    void BuildMissionRedDot();
    void TryBuyPassShop(int shopId, bool warn);
    void OpenPassShop(int shopId);
    void OnClickBuyPassLv();
    int rowCount() const { return static_cast<int>(_params.size()); }
    int previewLevel() const { return _previewLevel; }

    /// The end of the pass's time: the event's shown end when the pass belongs to one, else the season's end.
    static int64_t CountdownEnd();

private:
    void OnPassChanged();
    void OnShopInAppRefresh();
    foundation::RemainTimer _countdownTimer;
    bool _scrollBuilt = false;
    int _pendingPassShopId = 0;
    int _previewLevel = 0;
};

}  // namespace features

#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "features/contents/dungeons/data/WastelandDataSet.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One ship part in the list: its icon and what it raises, its rank, and whether it is locked, can be acquired or
/// is held.
class SlotCorvaneParts : public CustomSlotInterface {
    COMPONENT(SlotCorvaneParts)
public:
    VIEW(engine::Image, _iconImage);
    VIEW(engine::Image, _statIconImage);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Button, _thisBtn);
    VIEW(UITypeSetting, _typeSetting);
    VIEW(engine::Label, _lockText);

    static ParamRef MakeParam(int partsId);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildBase();
    void BuildPlayerInfo();
    void OnClickThisBtn();

private:
    engine::Ref<CorvanePartsModel> _model;
    engine::Ref<CorvaneParts> _corvaneParts;
};

/// The ship parts with the player's cores; a part opens its upgrade.
class PopupCorvaneParts : public UIBase {
    COMPONENT(PopupCorvaneParts)
public:
    static constexpr int MAX_LISTED = 9;
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotCorvaneParts, _tempSlot);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _dimBtn);
    VIEW(UIObjEnum, _coreEnum);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void BuildSlotList(bool isRefresh);
    void BuildCore();
    void AfterPartsUpgrade();
    /// The parts the list shows, in table order: no more than nine.
    static std::vector<int> ListedParts();

private:
    PooledSlots<SlotCorvaneParts> _scrollInterface;
    std::vector<int> _listed;
};

/// The upgrade of one ship part: the current and the next rank, the chance of success and the cost in cores. The
/// servers roll the outcome, which can raise, keep or lower the rank.
class PopupCorvanePartsUpgrade : public UIBase {
    COMPONENT(PopupCorvanePartsUpgrade)
public:
    /// One rank's block: its rank and its effect.
    struct UIPartsData {
        engine::GameObject* _gameObject = nullptr;
        engine::Label* _levelText = nullptr;
        engine::Label* _statText = nullptr;
    };

    VIEW(UIObjEnum, _coreEnum);
    VIEW(engine::Image, _iconImage);
    VIEW(engine::Label, _nameText);
    VIEW(UITypeSetting, _typeSetting);
    VIEW(engine::GameObject, _currentData);
    VIEW(engine::Label, _currentLevelText);
    VIEW(engine::Label, _currentStatText);
    VIEW(engine::GameObject, _nextData);
    VIEW(engine::Label, _nextLevelText);
    VIEW(engine::Label, _nextStatText);
    VIEW(engine::Label, _percentDescText);
    VIEW(engine::Label, _unlockConditionDescText);
    VIEW(engine::GameObject, _failEffect);
    VIEW(engine::GameObject, _successEffect);
    VIEW(UIButtonUtil, _upgradeBtn);
    VIEW(engine::Label, _upgradeCostText);
    VIEW(engine::Label, _touchToCloseText);
    VIEW(engine::Button, _closeBtn);

    static ParamRef MakeParam(int partsId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void UpdateCorvaneParts();
    void BuildInfo();
    void BuildState();
    void BuildUpgrade();
    void BuildAutoUpgrade() {}
    void OnClickUpgradeBtn();
    void AfterUpgrade(bool success);
    /// The part, its rank and cost and the cores, from the data sets.
    void Redraw();
    bool IsActiveParts() const { return _corvaneParts != nullptr; }
    int partsId() const { return _model ? _model->id : 0; }

private:
    void showRank(UIPartsData& block, const CorvanePartsLevelModel& row);
    UIPartsData _current, _next;
    engine::Ref<CorvanePartsModel> _model;
    engine::Ref<CorvaneParts> _corvaneParts;
    engine::Ref<CorvanePartsLevelModel> _levelModel;
};

}  // namespace features

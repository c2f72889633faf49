#pragma once
#include <vector>

#include "engine/core/Dict.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "features/heroes/screens/PageHeroInfo.h"
#include "features/heroes/screens/PopupHeroInfoStatus.h"
#include "foundation/core/MM.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

ENUM(RelationshipFilterType, int, All = 0, CanReceive = 1, NotMax = 2)

class SlotRelationshipList;

/// One member hero of a relationship: portrait, role, name and stars, in the owned look or the table's; a tap
/// opens the hero's story in its collection form, paging through the relationship's members.
class SlotRelationshipCard : public CustomSlotInterface {
    COMPONENT(SlotRelationshipCard)
public:
    VIEW(engine::Image, _thumbnailImage);
    VIEW(engine::Image, _roleImage);
    VIEW(engine::Label, _nameText);
    VIEW(ObjHeroGradeGrid, _gradeGrid);
    VIEW(engine::Button, _thisBtn);
    VIEW(UITypeSetting, _activeTypeSetting);
    VIEW(UITypeSetting, _attributeTypeSetting);

    static ParamRef MakeParam(PageHeroInfo::IUIHeroInfo* source, int heroId);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void OnClickThisBtn();
    int heroId() const { return _heroId; }

private:
    PageHeroInfo::IUIHeroInfo* _iUIHeroInfo = nullptr;
    int _heroId = 0;
};

/// One relationship of the player: its name, the stat it raises, the level claimed, what the next level grants,
/// its member heroes and the claim of a reached level.
class SlotRelationshipList : public CustomSlotInterface, public PageHeroInfo::IUIHeroInfo {
    COMPONENT(SlotRelationshipList)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _statText);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Label, _rewardText);
    VIEW(engine::Label, Text_ExpEnum);
    VIEW_LIST(SlotRelationshipCard, _slotList);
    VIEW(engine::Button, _rewardBtn);
    VIEW(engine::GameObject, _rewardRedDot);
    VIEW(engine::GameObject, _fxObject);
    VIEW(engine::GameObject, _levelImage1);
    VIEW(engine::GameObject, _levelImage2);

    static ParamRef MakeParam(int relationshipId);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildInfo();
    void BuildHeroList();
    void OnClickRewardBtn();
    /// After a claim's reply: the claim effect is shown (one already playing plays on) and the row rebuilt.
    void AfterClaim();
    const std::vector<Ref<HeroModel>>& CurrentHeroModelList() const override { return _heroModels; }
    int relationshipId() const { return _relationshipId; }

private:
    int _relationshipId = 0;
    std::vector<Ref<HeroModel>> _heroModels;
};

/// The relationships of one stat at a time, with the account relationship level, the abyss floor it caps, and the
/// ways to the bonus summary, the filter, the relationship pass and the abyss.
class PageRelationship : public UIBase {
    COMPONENT(PageRelationship)
public:
    using FilterType = RelationshipFilterType;
    VIEW(engine::Button, _infoBtn);
    VIEW(engine::Button, _filterBtn);
    VIEW(engine::Button, _backBtn);
    VIEW(engine::Button, Btn_abyssBoss);
    VIEW(engine::Button, L_Btn);
    VIEW(engine::Label, _achieveText);
    VIEW(engine::Label, _filterText);
    VIEW(engine::Label, Text_Lv);
    VIEW(engine::Label, Text_PowerCount);
    VIEW(engine::Label, Text_maxFloor);
    VIEW(engine::Gauge, Lv_Slider_Power);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotRelationshipList, _tempSlot);
    VIEW(engine::Toggle, _toggleAttack);
    VIEW(engine::Toggle, _toggleDefense);
    VIEW(engine::Toggle, _togglePentration);
    VIEW(engine::Toggle, _toggleLife);
    VIEW(engine::GameObject, _attackRedDot);
    VIEW(engine::GameObject, _defenseRedDot);
    VIEW(engine::GameObject, _penetrationRedDot);
    VIEW(engine::GameObject, _lifeRedDot);
    VIEW(engine::GameObject, _filterRedDot);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void Build();
    void BuildInfo();
    void BuildRelationshipExpInfo();
    void BuildScroll();
    void BuildRedDots();
    void BuildFilterRedDot();
    void OnStatToggleChanged(StatType stat, bool on);
    void OnClickAbyssBoss();
    void OnClickPass();
    void OnChangeFilter(const foundation::MM::Args& args);
    void OnRelationshipLevelUp();
    void OnChangeRelationshipExp();

    FilterType filterType() const { return _filterType; }
    StatType selectedStatType() const { return _selectedStatType; }
    const std::vector<ParamRef>& rows() const { return _rows; }
    /// The relationships a filter and a stat list, in the data set's order.
    static std::vector<int> ListedRelationships(FilterType filter, StatType stat);

private:
    /// Ten rows are kept ready from the page's creation.
    PooledSlots<SlotRelationshipList> _scrollInterface;
    engine::Toggle* toggleOf(StatType stat);
    void afterAbyssPage();
    FilterType _filterType = FilterType::All;
    StatType _selectedStatType = StatType::Atk;
    std::vector<ParamRef> _rows;
};

/// Chooses which relationships the page lists: all, those with a level to claim, or those below the top level.
class PopupRelationshipFilterOption : public UIBase {
    COMPONENT(PopupRelationshipFilterOption)
public:
    VIEW_MAP(RelationshipFilterType, engine::Toggle, _toggleDic);
    /// Each choice's red dot, its "Dot" child where the layout gives it one.
    engine::Dict<RelationshipFilterType, engine::Handle<engine::GameObject>> _redDotDic;
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _confirmBtn);

    static ParamRef MakeParam(RelationshipFilterType filter);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void OnClickConfirm();
    RelationshipFilterType filterType() const { return _filterType; }

private:
    RelationshipFilterType _filterType = RelationshipFilterType::All;
};

/// The combined bonus that every relationship gives each stat.
class PopupRelationshipStatus : public UIBase {
    COMPONENT(PopupRelationshipStatus)
public:
    VIEW_MAP(StatType, SlotStatLevel, _slotStatDic);
    VIEW(engine::Button, _dimBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

}  // namespace features

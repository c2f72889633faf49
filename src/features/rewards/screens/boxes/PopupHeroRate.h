#pragma once
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "features/heroes/data/HeroTables.h"
#include "features/rewards/data/RandomItemTables.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// A chance as players read it: the fraction times 100, digits grouped, at most two decimals, then "%".
std::string RatePercent(float fraction);
/// A banner's grade chance: the fraction times 100 with always two decimals, halves rounded away from zero from the
/// float's own digits, no grouping, then "%".
std::string GradeRatePercent(float fraction);

/// One hero of an odds list: the name and the chance, in blue for a banner's pick-up hero.
class SlotGachaGradeList : public CustomSlotInterface {
    COMPONENT(SlotGachaGradeList)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _probText);
    using CustomSlotInterface::OnActivate;
    void OnActivate(const Ref<HeroModel>& hero, float prob, bool isPickUp);
    int getCurHeroGrade() const { return curHero ? curHero->base_grade : 0; }
    Ref<HeroModel> curHero;
    float curProb = 0;
    bool _isPickUp = false;
};

/// The odds of heroes by base grade, in three sections; shared by the banner odds and the random hero box odds.
class PopupHeroRate : public UIBase {
public:
    VIEW(SlotGachaGradeList, _tempGradeSlot);
    VIEW(engine::GameObject, _grade1SlotTr);
    VIEW(engine::GameObject, _grade2SlotTr);
    VIEW(engine::GameObject, _grade3SlotTr);
    VIEW(engine::GameObject, _grade1Section);
    VIEW(engine::GameObject, _grade2Section);
    VIEW(engine::GameObject, _grade3Section);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _infoText);
    VIEW(engine::Label, _grade1ProbText);
    VIEW(engine::Label, _grade2ProbText);
    VIEW(engine::Label, _grade3ProbText);
    VIEW(engine::Button, _closeBtn);
    VIEW_OPTIONAL(engine::Button, _dimBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void returnSlot();
    void setSlot(const Ref<HeroModel>& hero, float prob, bool isPickUp);
    const std::vector<SlotGachaGradeList*>& gradeList(int grade) const { return _lists[grade - 1]; }

protected:
    std::unique_ptr<SlotPool<SlotGachaGradeList>> _pools[3];
    std::vector<SlotGachaGradeList*> _lists[3];
};

/// The odds of a recruitment banner: each grade's chance with two decimals, each hero's chance, pick-up heroes blue.
class PopupGachaRate : public PopupHeroRate {
    COMPONENT(PopupGachaRate)
public:
    static ParamRef MakeParam(int gachaId);
    void onActivate(const ParamRef& param) override;
    void buildInfo();
    /// Whether the banner's pick-up pool holds the hero.
    bool isPiuckUpHero(int heroId) const;
    int curGachaId = 0;
};

/// The odds of a random hero box by condition.
class PopupResultItemRateHero : public PopupHeroRate {
    COMPONENT(PopupResultItemRateHero)
public:
    static ParamRef MakeParam(foundation::ResultItemTarget target, int id);
    void onActivate(const ParamRef& param) override;
    void BuildInfo();

private:
    Ref<RandomHeroConditionModel> _conditionModel;
    foundation::ResultItemTarget _rewardType = foundation::ResultItemTarget::None;
    int _rewardId = 0;
};

/// One reward of a random resource box with its chance.
class SlotResultItemRate : public CustomSlotInterface {
    COMPONENT(SlotResultItemRate)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _rateText);
    static ParamRef MakeParam(const std::string& name, float rate);
    void OnActivate(const UIParam& param) override;
};

/// The odds of a random resource box: each reward and amount with its share of the weights.
class PopupResultItemRateEnum : public UIBase {
    COMPONENT(PopupResultItemRateEnum)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _descText);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(engine::Button, _closeBtn);
    VIEW_OPTIONAL(engine::Button, _dimBtn);
    static ParamRef MakeParam(foundation::ResultItemTarget target, int id);
    VIEW(SlotResultItemRate, _tempSlot);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildTitle();
    void BuildScroll();
    const std::vector<ParamRef>& rows() const { return _rows; }

private:
    foundation::ResultItemTarget _rewardType = foundation::ResultItemTarget::None;
    int _rewardId = 0;
    std::vector<ParamRef> _rows;
    /// Five rows are kept ready from the popup's creation.
    PooledSlots<SlotResultItemRate> _slotPool;
};

/// One familiar of a random familiar box with its chance.
class SlotFamiliarRateList : public CustomSlotInterface {
    COMPONENT(SlotFamiliarRateList)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _probText);
    using CustomSlotInterface::OnActivate;
    void OnActivate(int familiarId, float prob);
    int _id = 0;
    float _prob = 0;
};

/// The odds of a random familiar box: the one familiar grade the box gives, every familiar alike within it.
class PopupResultItemRateFamiliar : public UIBase {
    COMPONENT(PopupResultItemRateFamiliar)
public:
    VIEW(SlotFamiliarRateList, _tempFamiliarSlot);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _descText);
    VIEW_LIST(engine::GameObject, _slotTransform);
    /// Each section's header text, by the section's index: it sits in the section's own header row.
    std::vector<engine::Label*> _probText;
    VIEW(engine::GameObject, _emptyObj);
    VIEW(engine::Button, _closeBtn);
    VIEW_OPTIONAL(engine::Button, _dimBtn);
    static ParamRef MakeParam(foundation::ResultItemTarget target, int id);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void BuildTitle();
    void BuildScroll();
    void setSlot(int familiarId, float prob);
    /// The section of the grade whose weight is exactly 1 (grade 9 first), or -1 when the box names none.
    static int TierOf(const RandomFamiliarConditionModel& row);
    /// How many familiars the table holds: its familiar rows over its grade rows, in whole numbers.
    static float FamiliarCountOfBox();
    /// The chance of each familiar inside the box's grade: one over their number; 0 for an empty table.
    static float ShareOfBox();
    /// The familiars the box lists: ids 1 up to their number, each that has a row at grade 0.
    static std::vector<int> FamiliarIdsOfBox();
    /// The familiars listed for the box's grade.
    std::vector<int> shownFamiliars() const;
    int tier() const { return _tier; }

private:
    /// One pool per section, made once: rows go back to the pool they came from.
    std::vector<std::unique_ptr<SlotPool<SlotFamiliarRateList>>> _familiarPool;
    std::vector<std::pair<int, SlotFamiliarRateList*>> _familiarList;
    Ref<RandomFamiliarConditionModel> _familiarCondition;
    int _rewardId = 0;
    int _tier = -1;
};

}  // namespace features

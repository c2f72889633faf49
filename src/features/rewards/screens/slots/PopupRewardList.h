#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/companions/screens/familiar/PopupFamiliarResult.h"
#include "features/gear/screens/EquipmentSlots.h"
#include "features/heroes/data/Hero.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/social/mail/screens/MailScreens.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UISequentialPlay.h"

namespace features {

using RewardLines = std::vector<foundation::ResultItemRef>;

/// What a reply granted, one slot after another with a sound each; the last line shows first. It may carry a
/// notice, the mail notice, the guild look and a close callback that continues the caller's flow. A late reply
/// still shows it, but then nothing follows it.
class PopupRewardList : public UIBase {
    COMPONENT(PopupRewardList)
public:
    VIEW(UIScrollSequentialPlay, _sequentialPlay);
    VIEW(engine::Button, _closeBtn);
    VIEW(SlotResultRewardAnim, _tempSlot);
    VIEW(SlotEquipList, _tempEquipSlot);
    VIEW(SlotFamiliarResult, _tempFamiliarSlot);
    VIEW(engine::GameObject, _mailNoticeObj);
    VIEW_OPTIONAL(UIObjMailBtn, _mailBtn);
    VIEW(engine::Label, _noticeText);
    VIEW_OPTIONAL(UITypeSetting, _guildTypeSetting);

    static ParamRef MakeParam(const RewardLines& lines, std::optional<std::string> msg, std::function<void()> closeCb,
                              bool isMail, bool isAdv, bool isGuildAttendance);
    static ParamRef MakeParam(const foundation::ResultItemRef& line, std::optional<std::string> msg,
                              std::function<void()> closeCb, bool isMail, bool isAdv);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onBack() override;
    void BuildSlots(const RewardLines& lines);
    void ClearSlot();
    void CloseForOpenMail();
    bool isLateResponse() const { return _isLateResponse; }
    int shownSlots() const {
        return static_cast<int>(_slotList.size() + _slotEquipList.size() + _slotFamiliarList.size());
    }
    int shownEquipSlots() const { return static_cast<int>(_slotEquipList.size()); }
    int shownFamiliarSlots() const { return static_cast<int>(_slotFamiliarList.size()); }

private:
    std::unique_ptr<SlotPool<SlotResultRewardAnim>> _slotPool;
    std::unique_ptr<SlotPool<SlotEquipList>> _slotEquipPool;
    std::unique_ptr<SlotPool<SlotFamiliarResult>> _slotFamiliarPool;
    std::vector<SlotResultRewardAnim*> _slotList;
    std::vector<SlotEquipList*> _slotEquipList;
    std::vector<SlotFamiliarResult*> _slotFamiliarList;
    std::function<void()> _closeCb;
    bool _isAdv = false;
    bool _isLateResponse = false;
};

/// One gained hero of the hero reward list: a new hero's card, or the souls a hero already owned turned into.
class SlotResultItemHero : public CustomSlotInterface {
    COMPONENT(SlotResultItemHero)
public:
    VIEW(UITypeSetting, _type);
    VIEW(engine::Button, _thisBtn);
    VIEW(engine::Label, _baseType);
    VIEW(engine::Label, _baseGrade);
    VIEW(engine::Image, _baseRoleImage);
    VIEW(engine::Image, _baseThumb);
    VIEW(engine::Label, _nameText);
    VIEW(SlotResultReward, _soulSlot);
    /// The soul card's frame in the colour of the hero's base grade.
    VIEW(UITypeSetting, _soulGradeType);
    VIEW(engine::Label, _soulGrade);

    static ParamRef MakeParam(const Ref<HeroView>& view);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildNew();
    void BuildSoul();
    void OnClickThisBtn();

private:
    Ref<HeroView> _heroView;
    Ref<HeroModel> _heroModel;
};

/// The twin of the reward list for heroes gained: a card per hero. Only its close button leaves it.
class PopupRewardListHero : public UIBase {
    COMPONENT(PopupRewardListHero)
public:
    VIEW(UIScrollSequentialPlay, _sequentialPlay);
    VIEW(SlotResultItemHero, _tempSlot);
    VIEW(engine::Button, _closeBtn);

    static ParamRef MakeParam(const RewardLines& lines, std::function<void()> closeCb);
    static ParamRef MakeParam(const foundation::ResultItemRef& line, std::function<void()> closeCb);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void onBack() override;
    void BuildSlots(const RewardLines& lines);
    void ClearSlot();

private:
    std::unique_ptr<SlotPool<SlotResultItemHero>> _slotPool;
    std::vector<SlotResultItemHero*> _slotList;
    RewardLines _rewardList;
    std::function<void()> _closeCb;
};

/// Tells what a reward is: its icon, name and description.
class PopupResultRewardInfo : public UIBase {
    COMPONENT(PopupResultRewardInfo)
public:
    VIEW(SlotResultReward, _rewardSlot);
    VIEW(engine::GameObject, _equipImage);
    VIEW_OPTIONAL(engine::Image, _equipSlot);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _descText);
    VIEW_OPTIONAL(engine::GameObject, _countObj);
    VIEW(engine::Button, _dimBtn);

    static ParamRef MakeParam(RewardTarget target, int id);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

}  // namespace features

#pragma once
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/social/collections/data/CollectionBeans.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One reward of a pass level: its icon, the gold lock, and the claim in the look of its mode (0 locked,
/// 1 claimable, 2 claimed).
class SlotResultRewardRelationship : public CustomSlotInterface {
    COMPONENT(SlotResultRewardRelationship)
public:
    static constexpr int ModeLocked = 0, ModeClaimable = 1, ModeClaimed = 2;
    using Target = foundation::ResultItem::Target;
    VIEW(SlotResultRewardBtn, slotResultRewardBtn);
    VIEW(engine::GameObject, Lock_gorgeous);
    VIEW(engine::Button, Btn_Receive);
    VIEW(UITypeSetting, slotMode);

    void OnCreate() override;
    void Build(int contentId, int level, Target target, int id, int amount, bool isGoldSlot, bool isGoldPurchased,
               int slotMode);
    void OnClickReceive();
    int mode() const { return _slotModeIndex; }
    bool lockedGold() const { return _isGoldSlot && !_isGoldPurchased; }

private:
    int _contentId = 0, _level = 0;
    bool _isGoldSlot = false, _isGoldPurchased = false;
    int _slotModeIndex = 0;
};

/// One level of the shown pass content: its requirement and its three base and two gold rewards.
class SlotRelationshipPassResultList : public CustomSlotInterface {
    COMPONENT(SlotRelationshipPassResultList)
public:
    VIEW_LIST(SlotResultRewardRelationship, slotResultRewardRelationshipList);
    VIEW(engine::Label, Text_title);

    static ParamRef MakeParam(int contentId, int level);
    /// Slots 0 to 2 are the base rewards, 3 and 4 the gold ones; any other gives nothing.
    static RelationshipPassModel::Slot GetRewardSlot(const RelationshipPassModel& row, int index);
    static int GetSlotModeIndex(const RelationshipPassModel& row, const PlayerRelationshipPass* record, bool isGoldSlot,
                                bool isGoldPurchased, int relationshipLevel);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Refresh() override { Build(); }
    void Build();

private:
    int _contentId = 0, _level = 0;
};

/// The relationship pass, one stage at a time: its levels with their rewards, claim-all and the gold track's purchase.
class PopupRelationshipPass : public UIBase {
    COMPONENT(PopupRelationshipPass)
public:
    /// One stage tab.
    class UIButtonWithTwoImage : public engine::Component {
        COMPONENT(UIButtonWithTwoImage)
    public:
        VIEW(engine::Button, Btn_stage);
        VIEW(engine::GameObject, img_colour);
        VIEW(engine::GameObject, img_ash);
        VIEW(engine::GameObject, Obj_Reddot);
    };

    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotRelationshipPassResultList, tSlotRelationshipPassResultList);
    VIEW_LIST(UIButtonWithTwoImage, tUIButtonWithTwoImages);
    VIEW(engine::Button, Btn_Back);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, Btn_buyGorgeous);
    VIEW(engine::Button, Btn_receiveAll);
    VIEW(engine::Label, Text_buyGorgeous);
    VIEW(engine::GameObject, Bg_UIEffect);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void Refresh();
    void BuildTabs();
    void BuildBuyButton();
    void BuildClaimAllLook();
    void BuildRows(bool fromTop);
    void ChangeStage(int contentId);
    void OnClickBuy();
    void OnClickReceiveAll();
    int contentId() const { return _contentId; }
    const std::vector<ParamRef>& rows() const { return _scrollParamList; }

private:
    /// Six rows are kept ready from the popup's creation.
    PooledSlots<SlotRelationshipPassResultList> _scrollInterface;
    bool canClaimAll() const;
    int _contentId = 1;
    std::vector<ParamRef> _scrollParamList;
    std::string _defaultBuyGorgeousText;
};

}  // namespace features

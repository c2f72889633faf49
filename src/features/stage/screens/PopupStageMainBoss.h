#pragma once
#include <functional>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Kit.h"
#include "engine/widgets/RecyclingList.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/stage/screens/party/UIPartyInfoMini.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {
class StageBossModel;
class MonsterModel;
class Player;
}  // namespace features

/// One stage boss in the boss list: its face, its stage and name, and whether it is beaten, fightable now, waiting
/// for an earlier boss, or still out of reach of the main stage.
class SlotStageMainBossList : public CustomSlotInterface {
    COMPONENT(SlotStageMainBossList)
public:
    ENUM(OpenType, int, CanClear = 0, CanOpen = 1, Open = 2, Clear = 3)
    using SelectCb = std::function<void(int index, int bossId)>;

    VIEW(engine::Image, _bossThumb);
    VIEW(engine::Label, _stageNameText);
    VIEW(engine::Label, _bossNameText);
    VIEW(engine::Image, _bossAttributeIcon);
    VIEW(engine::Label, _unlockText);
    VIEW(engine::Button, _thisBtn);
    VIEW(engine::GameObject, _selectObj);
    VIEW(UITypeSetting, _typeSetting);

    using CustomSlotInterface::OnActivate;
    void OnCreate() override;
    void OnActivate(int index, int bossId, SelectCb selectCb);
    void BuildBossInfo();
    void BuildOpenType();
    void BuildIsSelect(bool selected) override;
    void OnClickThisBtn();
    /// The state of a boss row for the player as the list shows it.
    static OpenType OpenTypeOf(const features::StageBossModel& row);
    /// The session's player.
    static engine::Ref<features::Player> Player();

private:
    engine::Ref<features::StageBossModel> _bossModel;
    engine::Ref<features::MonsterModel> _bossMonsterModel;
    OpenType _openType = OpenType::CanOpen;
    SelectCb _selectCb;
    int _index = 0;
};

/// The list of stage bosses with the chosen boss's battle effects and rewards; its button opens the chosen boss's
/// battle once the server has allowed it.
class PopupStageMainBoss : public UIBase {
    COMPONENT(PopupStageMainBoss)
public:
    /// Slots the list holds ready from its creation.
    static constexpr int SLOTS_MADE_AHEAD = 10;

    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotStageMainBossList, _tempSlot);
    VIEW(engine::Label, _effectText);
    VIEW(features::SlotResultRewardBtn, _essenceSlot);
    VIEW(features::SlotResultRewardBtn, _magiciteSlot);
    VIEW(engine::Button, _battleBtn);
    VIEW(engine::Button, _exitBtn);
    VIEW(engine::Button, _dimBtn);
    VIEW(UIPartyInfoMini, _uiPartyInfo);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;

    void BuildBossInfo();
    void BuildScroll(bool refresh);
    void AfterSelectBossSlot(int index, int bossId);
    void OnClickBattleBtn();
    void StageBossStart();
    void AfterBossStart();
    void BuildPartyInfo();
    /// The party summary opened the party edit page: the popup steps aside and comes back when the page closes.
    void OnClickPartyEditBtn();
    void AfterPartyEditClose();
    int selectedBossId() const { return _selectedBossId; }

private:
    std::vector<engine::Ref<features::StageBossModel>> _rows;
    PooledSlots<SlotStageMainBossList> _scrollInterface;
    int _selectedBossId = 0;
};

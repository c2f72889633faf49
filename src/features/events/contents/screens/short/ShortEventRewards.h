#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/rewards/screens/boxes/PopupHeroRate.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One mining floor's three special rewards.
class SlotShortEventFloorReward : public CustomSlotInterface {
    COMPONENT(SlotShortEventFloorReward)
public:
    VIEW(SlotResultRewardBtn, _rewardSlot1);
    VIEW(SlotResultRewardBtn, _rewardSlot2);
    VIEW(SlotResultRewardBtn, _rewardSlot3);
    VIEW(engine::Label, _nameText);

    static ParamRef MakeParam(int contentsId, int floor);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    int floor() const { return _floor; }

private:
    int _contentsId = 0, _floor = 0;
};

/// The special rewards of the mining floors, ten floors to a page: the page of the given floor.
class PopupShortEventFloorReward : public UIBase, public ParamSlotSource<SlotShortEventFloorReward> {
    COMPONENT(PopupShortEventFloorReward)
public:
    VIEW(SlotShortEventFloorReward, _tempRewardSlot);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(engine::Button, _dimBtn);

    /// {"floor"}: the floor whose page is shown.
    static ParamRef MakeParam(int floor);
    /// The floors of the page holding `floor` that the game has, in order: ten from a multiple of ten plus one,
    /// ending at the first floor without a row.
    static std::vector<int> PageFloors(int contentsId, int floor);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    const std::vector<int>& floors() const { return _floors; }

private:
    int _contentsId = 0, _floor = 0;
    std::vector<int> _floors;
};

/// One reward of the mining odds and its chance; a row without a reward is the portal.
class SlotShortEventMiniGameRewardRate : public CustomSlotInterface {
    COMPONENT(SlotShortEventMiniGameRewardRate)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _probText);

    using CustomSlotInterface::OnActivate;
    void OnActivate(RewardTarget target, int id, int value, float prob);
    void Build();

private:
    RewardTarget _target = RewardTarget::None;
    int _id = 0, _value = 0;
    float _prob = 0;
};

/// The chances of the mining game on the player's floor: the floor's special finds at their fixed chances, and the
/// normal rewards sharing the rest by weight.
class PopupShortEventMiniGameRewardRate : public UIBase {
    COMPONENT(PopupShortEventMiniGameRewardRate)
public:
    static constexpr int MINIGAME_REWARD_TOTAL_WEIGHT = 10000;

    VIEW(SlotShortEventMiniGameRewardRate, _tempRewardSlot);
    VIEW(engine::GameObject, _specialRateObj);
    VIEW(engine::GameObject, _specialSlotTr);
    VIEW(engine::GameObject, _noramlSlotTr);
    VIEW(engine::Button, _dimBtn);

    struct Odds {
        RewardTarget target = RewardTarget::None;
        int id = 0, value = 0;
        float percent = 0;
    };
    /// {"contents_id", "floor"}.
    static ParamRef MakeParam(int contentsId, int floor);
    /// The special rows' chances (each out of the total weight) and the normal rows' (their weight's share of
    /// what the special rows leave), in percent.
    static void ComputeOdds(const std::vector<Ref<EventShortMiniGameRewardSpecialModel>>& specials,
                            const std::vector<Ref<EventShortMiniGameRewardNormalModel>>& normals,
                            std::vector<Odds>& specialOdds, std::vector<Odds>& normalOdds);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void SetSlot(const Odds& odds, bool isSpecial);
    size_t specialCount() const { return _specialList.size(); }
    size_t normalCount() const { return _normalList.size(); }

private:
    void Build();
    std::unique_ptr<SlotPool<SlotShortEventMiniGameRewardRate>> _specialPool, _normalPool;
    std::vector<SlotShortEventMiniGameRewardRate*> _specialList, _normalList;
    std::vector<Ref<EventShortMiniGameRewardSpecialModel>> _specialModelList;
    std::vector<Ref<EventShortMiniGameRewardNormalModel>> _normalModelList;
    int _contentsId = 0, _floor = 0;
};

/// One prize of a mini-game and its chance.
class SlotMinigameRate : public SlotResultItemRate {
    COMPONENT(SlotMinigameRate)
public:
    /// {"name", "rate"}: the prize's name and amount, and its chance as a fraction of 1.
    static ParamRef MakeParam(const std::string& name, float rate);
};

/// The chances of every prize of a wheel, the star machine or the oven.
class PopupMinigameRate : public UIBase, public ParamSlotSource<SlotMinigameRate> {
    COMPONENT(PopupMinigameRate)
public:
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotMinigameRate, _tempSlot);
    VIEW(engine::Button, _dimBtn);

    /// {"mini_game_type", "id"}: the game and the id of its rows.
    static ParamRef MakeParam(MiniGameType type, int id);
    /// The prizes' names and chances for a game; none for a game without weights. `totalWeight`, when given,
    /// receives the weight the chances are shares of.
    static std::vector<std::pair<std::string, float>> Rates(MiniGameType type, int id, float* totalWeight = nullptr);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    size_t rowCount() const { return _params.size(); }

private:
    float _totalWeight = 0;
    MiniGameType _miniGameType = MiniGameType::NONE;
    int _id = 0;
};

/// One board of the bingo in its sticker list: its picture, title, sticker reward and whether it is done; a tap
/// shows that board.
class SlotShortEventSticker : public CustomSlotInterface {
    COMPONENT(SlotShortEventSticker)
public:
    VIEW(engine::Button, _thisBtn);
    VIEW(UITypeSetting, _statusTypeSetting);
    VIEW(engine::Image, _image);
    VIEW(engine::Label, _titleText);
    VIEW(SlotResultRewardBtn, _rewardBtn);
    /// The mark over the sticker reward of a board already done.
    VIEW(engine::GameObject, _rewardGotObj);

    struct Look {
        int status = 0, reward = 0;
        friend bool operator==(const Look&, const Look&) = default;
    };
    /// {"floor"}: the board number.
    static ParamRef MakeParam(int floor);
    /// The looks of board `floor` with the player on board `current`: done, current or ahead.
    static Look LookOf(int floor, int current);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Build();
    int floor() const { return _floor; }

private:
    int _floor = 0;
    Ref<EventShortBingoModel> _bingoModel;
};

}  // namespace features

#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "features/missions/data/MissionTables.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One row of the mission page: a daily, weekly, repeat or achievement mission, or an abyss step, with its count,
/// reward, pass score and claim. It reads what it shows from the stores each time it is bound and sends its own
/// claim.
class SlotMission : public CustomSlotInterface {
    COMPONENT(SlotMission)
public:
    VIEW(UITypeSetting, _typeSetting);
    VIEW(SlotResultRewardBtn, _rewardSlot);
    VIEW(engine::Button, _CaptainEquipment);
    VIEW(engine::Image, _imageCapatainEquipment);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Label, _countText);
    VIEW(engine::Gauge, _countSlider);
    VIEW(engine::Button, _moveBtn);
    VIEW(engine::Button, _getRewardBtn);
    VIEW(engine::GameObject, _passScoreObj);
    VIEW(engine::Label, _passScoreText);
    VIEW_OPTIONAL(engine::Image, timg);

    static ParamRef MakeParam(MissionType missionType, int missionId, int passId);
    static ParamRef MakeParamAbyss(int missionId, int idx);
    /// A row of the islands season's missions, which the islands page lists.
    static ParamRef MakeParamIslands(int missionId, int idx);

    void OnCreate() override;
    void OnActivate(const UIParam& param) override;

    MissionType missionType() const { return _missionType; }
    int missionId() const { return _missionId; }
    bool isAbyss() const { return _isAbyss; }
    /// The state an abyss or islands mission's text names: "CanClear", "Clear", and in progress for any other.
    static MissionState StateOfText(const std::string& state);
    /// The count text and bar of a state: a claimable or claimed mission shows at least its target.
    static std::string CountText(int64_t count, int64_t target, MissionState state);
    static float CountFraction(int64_t count, int64_t target, MissionState state);

private:
    void BuildLimit();
    void BuildRepeat();
    void BuildAchievement();
    void BuildAbyss();
    void BuildIslands();
    void SetCount(int64_t count, int64_t target, MissionState state);
    void SetState(MissionState state, bool claimable);
    void SetReward(foundation::ResultItem::Target target, int id, int64_t amount);
    /// The score badge's icon, from the reward atlas.
    void SetScoreIcon(const char* name);
    void SetPassScore();
    void OnClickGetReward();
    void OnClickCaptainEquipment();

    MissionType _missionType = MissionType::Daily;
    int _missionId = 0;
    int _passId = 0;
    MissionObjective _objective = MissionObjective::NONE;
    bool _isAbyss = false, _isIslands = false;
    int _abyssIdx = 0, _islandsIdx = 0;
};

}  // namespace features

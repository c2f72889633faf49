#pragma once
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Slider.h"
#include "features/social/guild_boss/data/GuildBossTables.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// Places ranking rows by their rank under a container: rank r hangs at y = -height x r, and a rank beyond the
/// visible count waits hidden one row below the last visible place. A move glides there over half a second.
class UIRankingDirection : public engine::Component {
    COMPONENT(UIRankingDirection)
public:
    static constexpr float DIRECTION_DURATION = 0.5f;
    /// What a row gives to be placed: its rank and its rectangle.
    class IRankingDirection {
    public:
        virtual ~IRankingDirection() = default;
        virtual int Ranking() const = 0;
        virtual engine::RectTransform* RectTransform() = 0;
    };
    VIEW_VALUE(float, _height, 64);
    VIEW_VALUE(int, _viewCount, 5);

    void InitPosition(IRankingDirection& target);
    void SetPosition(IRankingDirection& target);
    void Direction(IRankingDirection& target);
};

/// One member's row of a guild boss purification ranking: rank, name, count and a bar against the leader's count.
/// Looks of the rank: 0 to 2 for the podium, 3 for the others, 4 for the player's own summary row.
class SlotGuildBossMemberRanking : public CustomSlotInterface, public UIRankingDirection::IRankingDirection {
    COMPONENT(SlotGuildBossMemberRanking)
public:
    VIEW(UITypeSetting, _rankingType);
    VIEW(engine::Label, _rankingText);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _purifyCountText);
    VIEW(engine::Gauge, _purifySlider);
    VIEW(UITypeSetting, _mySliderType);

    static ParamRef MakeParam(const std::string& userName, int rank, int purifyCount, int totalPurifyCount);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Build(const std::string& userName, int rank, int purifyCount, int totalPurifyCount);
    void BuildPurifyCount(int purifyCount, int totalPurifyCount);
    void BuildMyInfo(int purifyCount, int purifyMaxCount);
    int Ranking() const override { return _ranking; }
    engine::RectTransform* RectTransform() override { return _rect; }

    /// The rows of a ranking already ordered by season purifications: rank by position, the leader's count as
    /// every bar's maximum, and a member who has left under the not-member name.
    static std::vector<ParamRef> RowsOf(const std::vector<Ref<PlayerGuildBossBattleInfo>>& ordered);

private:
    int _ranking = 0;
    engine::RectTransform* _rect = nullptr;
};

}  // namespace features

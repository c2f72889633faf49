#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "features/companions/screens/familiar/FamiliarWidgets.h"
#include "features/contents/towers/data/LevelTowerTables.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/stage/screens/worldmap/PageWorldmapContents.h"
#include "foundation/core/TickGenerator.h"

namespace features {

/// The level tower over its lobby: the next floor's boss with its element, health and floor effects, the floor's
/// reward and requirement, the progress through the stage, the ranking's top three, the daily magicite chest, and
/// the ways to the fight, the party, the idle income, the laboratory, the shop, the ranking and the magicite mine.
class PageLevelTower : public PageWorldmapContents {
    COMPONENT(PageLevelTower)
public:
    static constexpr int TOP_RANKING_COUNT = 3;

    VIEW(engine::Button, _homeBtn);
    VIEW(engine::Button, _formationBtn);
    VIEW(engine::Button, _rewardListBtn);
    VIEW(engine::Button, _rewardBtn);
    VIEW(engine::Button, _labBtn);
    VIEW(engine::Button, _rankingBtn);
    VIEW(engine::Button, _enterBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW_OPTIONAL(engine::Button, _shopBtn);
    VIEW_OPTIONAL(engine::Button, _magiciteMineBtn);
    VIEW_OPTIONAL(engine::Button, _dailyRewardBtn);
    VIEW_OPTIONAL(engine::Button, _ruleBtn);
    VIEW_OPTIONAL(ObjFamiliarButton, _familiarBtn);
    VIEW(engine::Image, _bossImage);
    VIEW(engine::Image, _bossAttributeImage);
    VIEW(engine::Label, _floorText);
    VIEW(engine::Label, _bossNameText);
    VIEW(engine::GameObject, _bossNameTransform);
    VIEW(engine::Gauge, _bossHpSlider);
    VIEW(engine::Label, _bossHpPercentText);
    VIEW_LIST(engine::GameObject, _bossEffectObjList);
    VIEW(SlotResultRewardBtn, _rewardSlot);
    VIEW_OPTIONAL(engine::GameObject, _rewardGroup1);
    VIEW(engine::Label, _rankingFirstText);
    VIEW(engine::Label, _rankingSecondText);
    VIEW(engine::Label, _rankingThirdText);
    VIEW_OPTIONAL(engine::GameObject, _magiciteMineRedDotObj);
    VIEW_OPTIONAL(engine::GameObject, _dailyRewardRedDotObj);
    VIEW(engine::Label, _dailyRewardText);
    VIEW(engine::Image, _dailyRewardBgImage);
    VIEW(engine::Label, _chestResetText);
    VIEW(engine::Image, _chestImg);
    VIEW(engine::Gauge, _stageProgressSlider);
    VIEW(engine::Label, _stageNameText);
    VIEW(engine::GameObject, _floorLockObj);
    VIEW(engine::GameObject, _floorLockCheckObj);
    VIEW(engine::Label, _floorLockText);
    VIEW(engine::GameObject, _enemyInfoChestObj);
    VIEW(engine::Label, _enemyInfoChestText);
    VIEW(engine::GameObject, _enemyInfoObj);
    VIEW(engine::GameObject, _maxFloorObj);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void OnClickStartBtn() override;
    void AfterStartFail() override;

    // ---- the page's rules, without the screen
    /// The stages by their first floor, lowest first.
    static std::vector<Ref<LevelTowerStage>> SortedStages();
    /// The place in the sorted stages of the stage starting where this one does; 0 for none.
    static int GetStageImageIndex(const Ref<LevelTowerStage>& stage);
    /// How far a floor lies through its stage, 0 to 1.
    static float CalcStageProgress(int floorId);
    static std::string BuildChestCountText(int count);
    /// The chests a clear of the next floor adds to the day's; empty without a next floor or a count.
    static std::string BuildEnemyInfoChestDeltaText();
    /// When the claimed chest comes back: the chest record's time, else the next turn of the game day.
    static int64_t ResolveChestResetTime();
    static std::string MakeFloorObjectiveText(const LevelTowerFloor* floor);
    /// The row of the best floor cleared; none before the first clear.
    static Ref<LevelTowerFloor> GetReachedMaxFloorModel();
    /// The first reward of a floor's row that names a known kind with an amount.
    static bool FirstFloorReward(int floor, foundation::ResultItemTarget& type, int& id, int& amount);
    /// Whether the day's chest has been opened.
    static bool IsDailyChestClaimed();
    /// The boss's health under its bar: the shown floor's own health text, the table row's where the shown floor
    /// gives none ("0" is a health given), in the short form with " (100%)"; empty when neither gives one.
    static std::string BossHpText(const LevelTowerFloor& shown);

    Ref<LevelTowerFloor> shownFloor() const { return _shown; }
    bool chestTimerRunning() const { return _chestResetTimer.is_tick(); }

private:
    void BuildFloorInfo();
    void ClearBossView();
    void BuildBossEffect(int floorId);
    void BuildFloorReward(const Ref<LevelTowerFloor>& next);
    void BuildChestImage();
    void BuildStageProgress();
    void BuildStageName();
    void BuildRanking();
    void BuildChest();
    void BuildMagiciteChestRedDot();
    void BuildDailyRewardText();
    void BuildDailyRewardAvailability();
    void BuildChestResetText(bool claimed);
    void UpdateChestResetText();
    void OnChestResetTimerComplete();
    void BattleStart();
    void AfterStart();
    void OnClickMagiciteMine();
    Ref<LevelTowerFloor> _shown;
    /// One chest picture per stage, in stage order; taken from the atlas when first needed.
    std::vector<engine::SpriteRef> _chestSprites;
    /// The text of each floor-effect row, in the rows' order.
    std::vector<engine::Label*> _bossEffectTextList;
    foundation::RemainTimer _chestResetTimer;
    engine::Color _dailyRewardBgNormalColor{1, 1, 1, 1}, _chestImgNormalColor{1, 1, 1, 1};
    std::unique_ptr<UIWorldmapHome> _worldmapHome;
};

/// Behind the level tower's lobby: the picture of the highest stage the player has reached.
class LevelTowerLobbyBg : public engine::Component {
    COMPONENT(LevelTowerLobbyBg)
public:
    /// One picture per stage, in ascending order of first floor.
    std::vector<engine::SpriteRef> _stageSprites;
    void onEnable() override { Apply(); }
    void Apply();
    /// The picture's place for a best floor among stages of these first floors (sorted, lowest first).
    static int StageIndexFor(int cleared, const std::vector<int>& minFloors, int pictures);
    /// Finds the picture under a lobby object, making it the first time; the stage pictures are the lobby's art.
    static LevelTowerLobbyBg& Ensure(engine::GameObject& parent);
};

}  // namespace features

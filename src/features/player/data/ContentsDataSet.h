#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "features/missions/data/MissionTables.h"
#include "features/story/data/StoryTables.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"

namespace features {

class StageData;

ENUM(ContentsType, int, NONE, Corvane1, Corvane2, Corvane3, Corvane4, Bridge, Engine, Laboratory, SteelMill,
     RemodelRoom, TrainingRoom, StrategyRoom, Gacha, Kitchen, Alchemy, FlyIsland, Arena, Raid, Tower, TowerInfinite,
     SoulDungeon, PartySlot3, PartySlot5, PartySlot6, Guild, AutoEnchant, CaptainPromoteBattle, EngineTab, EnchantTab,
     CorvaneTab, TarrantsTab, Return, HeroDoza, PartyEdit, Wasteland, PartySlot1, PartySlot4, PioneerBuff,
     AutoReinforce, StarryCoast, SoulLink, MagiciteMine, CaptainAwakenBattle, EventDungeon, CorvaneComponentEngine,
     CorvaneComponentBolt, CorvaneComponentGear, CorvaneComponentScrew, CorvaneComponentHandle, CorvaneComponentBooster,
     CorvaneComponentWeapon, CorvaneComponentDessert, AutoComponentBox, BossStage, ComponentTab, Chat,
     MagiciteMineSweepBonus, Pet, PetDungeon, AbyssDungeon, Farm, GreatGiftShop, Collection, CaptainSkinColor, Islands,
     LevelTower)
ENUM(UnlockType, int, Level = 0, Stage = 1, Guide = 2, CaptainPromote = 3, Relationship = 4)

/// One row of the content-unlock table: how a content opens, whether it is offered, whether its opening is
/// announced.
class ContentsModel : public foundation::Bean {
public:
    using ContentsType = features::ContentsType;
    using UnlockType = features::UnlockType;
    int id = 0;
    ContentsType contents_type = ContentsType::FlyIsland;
    UnlockType unlock_type = UnlockType::Level;
    int unlock_value = 0;
    /// The guide step's objective of a guide unlock; an empty or unknown name reads as GuideCount.
    MissionObjective unlock_objective = MissionObjective::GuideCount;
    bool is_active = false;
    bool is_special = false;
    std::string limit_version;
    BEAN_FIELDS(id, contents_type, unlock_type, unlock_value, is_active, is_special, limit_version)

    void setdata(const engine::Json& json) override;
    /// The delivered flag, unless the client is older than the row's version limit.
    bool isActive() const;
    ContentsType contentsType() const { return contents_type; }
    UnlockType unlockType() const { return unlock_type; }
    /// Whether a client of `clientVersion` is at least `limitVersion` (three dot-separated whole numbers).
    static bool checkVersion(const std::string& clientVersion, const std::string& limitVersion);
    /// The client's version; the start-up sets it from the build.
    static inline std::string clientVersion = "1.0.0";
};

class ExternalSourceModel : public foundation::Bean {
public:
    int id = 0;
    std::string language, link;
    BEAN_FIELDS(id, language, link)
};

/// The player's content state: opened contents, seen tutorials and cutscenes, story progress.
class PlayerContents : public foundation::Bean {
public:
    static constexpr const char* KEY = "player_contents";
    int cutscene_id = 0;
    bool is_promote_cutscene = false;
    int64_t review_time = 0;
    std::vector<int> contentsList, tutorialList, cutsceneList;
    BEAN_FIELDS(cutscene_id, is_promote_cutscene, review_time)
    void setdata(const engine::Json& json) override;
    bool IsShowCutscene(int id) const;
    /// The whole numbers of a blank-separated text.
    static std::vector<int> parseList(const std::optional<std::string>& text);
};

/// Which contents are open, their lock texts, the world map's visited marks, and the tutorial, cutscene, dialogue,
/// help and link tables that come with the content table. The server opens contents; only relationship contents open
/// on the client as soon as the level is reached.
class ContentsDataSet {
public:
    static constexpr int PROLOGUE_ID = 0, NEXT_PROLOGUE_ID = 1, TUTORIAL_END_STAGE = 30,
                         STAGE_CUTSCENE_LIMIT_ID = 10000, STAGE_CUTSCENE_LIMIT_SEASON = 100,
                         SPECIAL_CUTSCENE_SEASON = 0, CUTSCENE_NONE = -1;
    static constexpr const char* WORLDMAP_CONTENTS_ACCESS_KEY = "CONTENTS_ACCESS_";
    static constexpr const char* FLYISLAND_ACCESS_KEY = "FLYISLAND_ACCESS_";
    static const std::vector<ContentsType>& WORLDMAP_CONTENTS_LIST();

    static void initModel(const engine::Json& json);
    static void SetPlayerContents(const engine::Json& json, bool isUpdateNewOpenContents);
    static void SetServerToday(const std::string& value);
    static int today() { return _today; }
    static engine::Ref<features::PlayerContents> PlayerContents() { return _playerContents; }

    static engine::Ref<ContentsModel> GetContentsModel(ContentsType t);
    static engine::Ref<ContentsModel> GetContentsModel(int contentsId);
    static bool IsContentsUnlock(ContentsType t);
    static bool IsRelationshipUnlockSatisfied(const ContentsModel& row);
    static bool IsContentsOpenedOnServer(ContentsType t);
    static bool HasUnsyncedRelationshipContents();
    static std::vector<ContentsType> GetNewlyUnlockedRelationshipContents(int oldLevel, int newLevel);
    static std::vector<ContentsType> GetNewSpecialContentsOpenList();
    static const std::vector<ContentsType>& newOpenContentsList() { return _newOpenContentsList; }
    static void clearNewOpenContentsList() { _newOpenContentsList.clear(); }
    static bool IsSpecialOpenContent(ContentsType t);
    static int GetContentsUnlockLevel(ContentsType t);
    static int GetContentsUnlockRelationshipLevel(ContentsType t) { return GetContentsUnlockLevel(t); }
    static bool IsLevelTowerUnlock();
    static bool GetCorvaneIsActive(int shipId);

    static std::string GetLockToastMessage(ContentsType t);
    /// Shows the lock reason as a toast; the screen floor sets how.
    static void PlayToastContentsUnlock(ContentsType t);
    /// True when the content is open, or when the entry names no content; else false, with its lock text as a toast.
    static bool UnlockedOrToast(ContentsType t);
    static inline void (*playToast)(const std::string& text) = nullptr;
    static std::string GetLockMessage(ContentsType t);
    static std::string GetCorvaneAcquireDesc(int shipId);
    static std::string GetContentsName(ContentsType t);
    static std::string GetContentsDesc(ContentsType t);
    /// The picture of a content in the base atlas; empty for none.
    static foundation::SpriteKey GetContentsIcon(ContentsType t);

    static void UpdateWorldmapContentsAccess(ContentsType t);
    static bool IsWorldmapContentsAccess(ContentsType t);
    static bool IsExistContentsNotAccess();

    static engine::Ref<TutorialModel> GetTutorialModel(int id);
    static std::vector<engine::Ref<TutorialModel>> GetTutorialModelList() { return _tutorialList; }
    static engine::Ref<TutorialModel> GetTutorialModelWithStage(int stage);
    static std::vector<engine::Ref<TutorialDialogueModel>> GetTutorialDialogueList(int tutorialId);
    static bool IsTutorialAlreadyView(int tutorialId);
    static bool IsTutorialStage(int stage);
    static int CurTutorialIdx() { return s_curStageIdx; }
    static void UpdateTutorialStage(int idx, bool isSave);
    static engine::Ref<TutorialStageModel> GetTutorialStageModel();
    static engine::Ref<TutorialStageModel> GetTutorialStageModel(int idx);
    /// A stage description for a stage of the tutorial, made from its tutorial row.
    static engine::Ref<StageData> GetTutorialStageData(int idx);
    static engine::Ref<CutsceneModel> GetCutsceneModel(int id);
    static std::vector<engine::Ref<CutsceneModel>> GetCutsceneModelList() { return _cutsceneList; }
    static std::vector<engine::Ref<DialogueModel>> GetCutsceneDialogueModelList(int chapterId);
    static engine::Ref<DialogueModel> GetCutsceneDialogueModel(int chapterId, int id);
    static std::vector<engine::Ref<DialogueSelectModel>> GetCutsceneSelectModelList(int chapterId, int dialogueId);
    static engine::Ref<DialogueDirectionModel> getDirectionModel(int id);
    static bool IsHaveSeenCutscene(int id);
    static bool IsEventCutsceneUnlock(int id) { return IsHaveSeenCutscene(id); }
    static bool CanReplayCutscene(int id);
    static std::string GetCutsceneTitle(int id);
    static std::string GetCutsceneDesc(int id);
    static std::string GetTutorialDialogueLocale(int tutorialId, int idx);
    static bool isCutscenePlaying() { return playCutsceneId != CUTSCENE_NONE; }
    static void setCutscenePlayData(int cutsceneId, bool replay) {
        playCutsceneId = cutsceneId;
        isReplay = replay;
    }
    static void SetCutsceneFinish() { playCutsceneId = CUTSCENE_NONE; }
    static engine::Ref<HelpModel> GetHelpModel(int id);
    static std::vector<engine::Ref<HelpModel>> GetHelpModelList();
    static std::string GetHelpLocale(int id, bool isTitle);
    /// The help row's banner address; empty without a row.
    static std::string GetHelpImg(int id);
    static std::map<std::string, std::string> GetExternalSourceDic(int id);
    static void setDialogueModelData(const engine::Json& array);
    static void setDialogueSelectModelData(const engine::Json& array);
    static void setDialogueDirectionModelData(const engine::Json& array);
    /// The same tables from a packaged tab-separated file (rows from its fourth line); nothing for an empty name.
    static void loadDialogueModel(const std::string& filename);
    static void loadDialogueSelectModel(const std::string& filename);
    static void loadDialogueDirectionModel(const std::string& filename);

    static inline int playCutsceneId = CUTSCENE_NONE;
    static inline bool isReplay = false;
    static inline int playTutorialId = 0;
    /// Forgets tables and state; for a test's clean start.
    static void reset();

private:
    static inline std::map<ContentsType, engine::Ref<ContentsModel>> _modelDic;
    static inline std::vector<engine::Ref<ContentsModel>> _modelRows;
    static inline std::map<int, engine::Ref<TutorialModel>> _tutorialModelDic;
    static inline std::vector<engine::Ref<TutorialModel>> _tutorialList;
    static inline std::map<int, engine::Ref<TutorialStageModel>> s_tutorialStageDict;
    static inline std::vector<engine::Ref<TutorialStageModel>> _tutorialStageRows;
    static inline std::map<int, std::vector<engine::Ref<TutorialDialogueModel>>> s_dialogueModelDic;
    static inline std::map<int, engine::Ref<CutsceneModel>> _cutsceneModelDic;
    static inline std::vector<engine::Ref<CutsceneModel>> _cutsceneList;
    static inline std::map<int, std::vector<engine::Ref<DialogueModel>>> _cutsceneDialogueModelDic;
    static inline std::map<std::pair<int, int>, std::vector<engine::Ref<DialogueSelectModel>>> _cutsceneSelectModelDic;
    static inline std::map<int, engine::Ref<DialogueDirectionModel>> _cutsceneDirectionModelDic;
    static inline std::map<int, engine::Ref<HelpModel>> _helpModelDic;
    /// Every help row in table order: the help list and its search show them so.
    static inline std::vector<engine::Ref<HelpModel>> _helpModelList;
    static inline std::map<int, std::map<std::string, std::string>> _externalSourceDic;
    static inline int s_curStageIdx = 1;
    static inline std::vector<int> s_tutorialStageList;
    static inline std::map<ContentsType, bool> _worldMapContentsAccessDic;
    static inline int _today = 1;
    static inline engine::Ref<features::PlayerContents> _playerContents;
    static inline std::vector<ContentsType> _newOpenContentsList;
};

}  // namespace features

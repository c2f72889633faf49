#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "features/missions/passes/PassTables.h"
#include "features/player/data/ContentsDataSet.h"
#include "foundation/core/CommonEnum.h"

namespace features {

/// The pass tracks: the tables of the contents and season passes and the player's state of each, by pass id, with
/// the claim rules that light every red dot leading to a pass.
class PassDataSet {
public:
    template <class T>
    using List = std::vector<Ref<T>>;

    static void InitModel(const engine::Json& json);
    static Ref<PassContentsModel> GetContentsModel(int passId) { return _contentsModelDic.get(passId, nullptr); }
    static List<PassContentsModel> GetContentsModelList();
    static List<PassContentsModel> GetContentsModelList(MissionObjective objective);
    static List<PassContentsLevelModel> GetContentsLevelModelList(int passId);
    static Ref<PassContentsLevelModel> GetContentsLevelModel(int passId, int level);
    static Ref<PassSeasonModel> GetSeasonModel(int passId, int contentId);
    static List<PassSeasonModel> GetSeasonModelList();
    static std::optional<List<PassSeasonLevelModel>> GetSeasonLevelModelList(int passId, int contentId);
    static Ref<PassSeasonLevelModel> GetSeasonLevelModel(int passId, int contentId, int level);
    static Ref<PassSeasonMissionModel> GetSeasonMissionModel(int passSeasonId, int missionId);
    static Ref<PlayerPassContents> GetPlayerPassContents(int passId) {
        return _playerPassContentsDic.get(passId, nullptr);
    }
    static Ref<PlayerPassSeason> GetPlayerPassSeason(int passId) { return _playerPassSeasonDic.get(passId, nullptr); }

    static void SetPlayerPassContents(const Ref<PlayerPassContents>& state);
    static void SetPlayerPassContents(const engine::Json& json);
    static void SetPlayerPassSeason(const Ref<PlayerPassSeason>& state);
    static void SetPlayerPassSeason(const engine::Json& json);
    static void SetPlayerPassSeasonList(const engine::Json& json);

    static std::string GetPassContentsName(int passId);
    static std::string GetPassContentsDesc(int passId);
    static std::string GetPassSeasonName(int passId, int contentId);
    static std::string GetPassSeasonDesc(int passId);
    static ContentsType GetContentsType(ContentsPassType type);
    /// The picture of the Chinese-edition pass: the third element's world-content icon.
    static foundation::SpriteKey GetChinesePassSprite();

    /// Whether a season pass's event may be seen now, the ends of its view window included.
    static bool IsSeasonPassActive(SeasonPassType type);
    /// The running pass's season, 0 when the pass is not running.
    static int ActiveSeasonContentId(SeasonPassType type);
    /// Whether the player's stored state of a season pass belongs to the season that runs now: false once the pass's
    /// event has ended, or moved on to another content, while the state still tells the season before.
    static bool IsSeasonStateCurrent(int passId);

    static bool CanGetRewardContentsPass();
    static bool CanGetRewardSeasonPass();
    static bool CanGetRewardPass() { return CanGetRewardContentsPass() || CanGetRewardSeasonPass(); }

private:
    static inline engine::Dict<int, Ref<PassContentsModel>> _contentsModelDic;
    static inline engine::Dict<int, engine::Dict<int, Ref<PassContentsLevelModel>>> _contentsLevelModelDic;
    static inline engine::Dict<int, engine::Dict<int, Ref<PassSeasonMissionModel>>> _seasonMissionModelDic;
    static inline engine::Dict<int, engine::Dict<int, Ref<PassSeasonModel>>> _seasonModelDic;
    static inline engine::Dict<int, engine::Dict<int, engine::Dict<int, Ref<PassSeasonLevelModel>>>>
        _seasonLevelModelDic;
    static inline engine::Dict<int, Ref<PlayerPassContents>> _playerPassContentsDic;
    static inline engine::Dict<int, Ref<PlayerPassSeason>> _playerPassSeasonDic;
};

}  // namespace features

#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/BBNumber.h"
#include "foundation/core/ResultItem.h"

namespace foundation {
struct Response;
}

namespace features {

/// The main stages are fought on the device; the server hears of them at checkpoints: the start and end of a stage
/// boss battle, every elite stage and the early stages. One pending callback per action; a new request replaces it.
class StageLogic {
public:
    using LinesCallback = std::function<void(const std::vector<foundation::ResultItemRef>&)>;
    /// A won elite stage whose report keeps failing (other than by a lost connection) is given up after this many.
    static constexpr int ELITE_RETRY_LIMIT = 3;

    static void BossStart(int stageBossId, std::function<void()> cb);
    /// `failed` runs when the report does not go through, just before the common error handling closes the cover
    /// and shows its popup.
    static void BossEnd(bool isWin, int skillCount, int criticalCount, int hitCount, bool isTimeOut,
                        bool isFirstHitKill, LinesCallback cb, std::function<void()> failed = nullptr);
    static void EliteProgression(int stage, bool isWin, std::function<void()> cb);
    static void stageProgression(int stage, bool isWin, std::function<void()> cb);

    static void AfterBossStart(foundation::Response& res);
    static void AfterBossEnd(foundation::Response& res, bool isWin);
    static void AfterEliteProgression(int stage, bool isWin, foundation::Response& res);
    static void AfterEliteProgressionFailed(int stage, bool isWin, foundation::Response& res);
    static void afterStageProgression(int stage, foundation::Response& res);

    /// Whether a failed elite report waits for its next try.
    static bool eliteRetryPending() { return _eliteRetry.has_value(); }
    static void reset();

private:
    static void sendElite(int stage, bool isWin);
    static void eliteRetryTick();

    struct EliteRetry {
        int stage = 0;
        bool isWin = false;
        int ticks = 0;
    };
    static inline std::function<void()> _bossStartCb, _eliteCb, _stageCb;
    static inline LinesCallback _bossEndCb;
    static inline std::optional<EliteRetry> _eliteRetry;
    static inline int _eliteFailures = 0;
};

/// A short local history of main-stage battles for the record popup, at most one per half hour, and the newest one
/// waiting to go out with the next progress sync. Everything is kept per account.
class StageBattleRecordLogic {
public:
    static constexpr const char* RECORD_LIST_KEY = "stage_battle_record_list";
    static constexpr const char* LAST_RECORD_AT_KEY = "stage_battle_record_last_at";
    static constexpr const char* PENDING_SYNC_RECORD_KEY = "stage_battle_record_pending_sync";
    static constexpr int MAX_RECORD_COUNT = 10;
    static constexpr int RECORD_INTERVAL_SECONDS = 1800;

    struct RecordData {
        bool isWin = false;
        int stage = 0;
        std::string totalDamage;
        int battleSeconds = 1;
        std::string bossMaxHp, partyBattlePower, woundDamage, frostbiteDamage;
        std::string recordingTime;
    };
    struct RecordWrapper {
        std::vector<RecordData> records;
    };

    static void TryRecordMainStageBattle(bool isWin, int stage, int battleSeconds, const BBNumber& totalDamage,
                                         const BBNumber& bossMaxHp, const BBNumber& partyBattlePower,
                                         const BBNumber& woundDamage, const BBNumber& frostbiteDamage);
    static std::vector<RecordData> GetRecords();
    static int GetRemainSecondsToNextRecord();
    /// The "stage_record" field of the next sync, when a record waits.
    static std::optional<std::pair<std::string, std::string>> MakeSyncParamIfExists();
    /// After a successful sync: forgets the pending record if it is still the one that sync carried, so a battle
    /// recorded while the sync was on its way goes out with the next one.
    static void MarkSyncSuccess(const std::string& sentRecord);

    static bool TryGetAccountId(std::string& account);
    static std::vector<RecordData> GetRecordsInternal(const std::string& account);
    static void SaveRecords(const std::vector<RecordData>& records, const std::string& account);
    static void SavePendingSyncRecord(const RecordData* record, const std::string& account);
};

}  // namespace features

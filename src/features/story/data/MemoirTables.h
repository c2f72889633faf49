#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "features/captain/data/PlayerCaptain.h"
#include "foundation/core/Bean.h"

namespace features {

/// Whether the memoir is open now, and whether its share reward was taken.
class MemoirEntryModel : public foundation::Bean {
public:
    bool open = false;
    int64_t start_at = 0, end_at = 0;
    bool reward_claimed = false, red_dot = false;
    BEAN_FIELDS(open, start_at, end_at, reward_claimed, red_dot)
};

class MemoirPlayerMemoirModel;

/// One page of the memoir: a title and a text template with its arguments, and an optional hidden text.
class MemoirDimModel : public foundation::Bean {
public:
    int id = 0;
    std::string title, content;
    std::vector<std::string> args;
    bool has_egg = false;
    std::string egg_text;
    std::vector<std::string> egg_args;
    bool unlocked = false;
    BEAN_FIELDS(id, title, content, has_egg, egg_text, unlocked)
    void setdata(const engine::Json& json) override;

    /// The texts of an array: null as empty, texts as they are, anything else as its JSON.
    static std::vector<std::string> ParseStringList(const engine::Json& token);
    /// Fills "{i}" from the last argument to the first, so an argument may itself hold an earlier placeholder.
    static std::string FormatTemplate(const std::string& templateText, const std::vector<std::string>& args);
    /// "yyyy年MM月dd日" in local time; empty before 1.
    static std::string FormatRegisterDate(int64_t unixSeconds);
    /// The arguments; the second page fills an empty registration date and day count from the statistics.
    std::vector<std::string> BuildContentArgs(const MemoirPlayerMemoirModel* memoir) const;
    std::string GetFormattedContent(const MemoirPlayerMemoirModel* memoir) const;
    std::string GetFormattedEggContent() const;
};

class MemoirSummaryItemModel : public foundation::Bean {
public:
    std::string key, label, value;
    bool visible = false;
    BEAN_FIELDS(key, label, value, visible)
};

/// The owner of the memoir, as the share card shows them.
class MemoirPlayerModel : public foundation::Bean {
public:
    std::string name, guild_name;
    int level = 0, tag_id = 0;
    /// The owner's captain look; null when the reply had none.
    engine::Ref<CaptainView> captain_view;
    BEAN_FIELDS(name, guild_name, level, tag_id)
    void setdata(const engine::Json& json) override;
};

/// The statistics of the memoir, with percentiles against the other captains.
class MemoirPlayerMemoirModel : public foundation::Bean {
public:
    int player_id = 0, level = 0;
    float level_percentile = 0;
    int max_stage = 0;
    float stage_percentile = 0;
    int mine_stage = 0;
    float mine_stage_percentile = 0;
    int64_t play_time_sec = 0;
    float play_time_percentile = 0;
    int abyss_max_level = 0, relationship_group_count = 0;
    float relationship_progress = 0;
    int relationship_exp_level = 0, relationship_level_sum = 0, relationship_exp = 0;
    int64_t dew_total = 0;
    int awaken_count = 0, awaken_open_total = 0, awaken_star_sum = 0;
    int64_t register_duration_sec = 0, create_at_ts = 0, create_at = 0, update_at = 0, snapshot_at = 0;
    int summary_text_id = 0, share_claimed = 0;
    int64_t share_claimed_at = 0;
    BEAN_FIELDS(player_id, level, level_percentile, max_stage, stage_percentile, mine_stage, mine_stage_percentile,
                play_time_sec, play_time_percentile, abyss_max_level, relationship_group_count, relationship_progress,
                relationship_exp_level, relationship_level_sum, relationship_exp, dew_total, awaken_count,
                awaken_open_total, awaken_star_sum, register_duration_sec, create_at_ts, create_at, update_at,
                snapshot_at, summary_text_id, share_claimed, share_claimed_at)
};

/// The whole book: its pages, its summary, its owner and their statistics.
class MemoirPageModel : public foundation::Bean {
public:
    int64_t snapshot_at = 0;
    std::string snapshot_at_label;
    bool from_cache = false;
    std::vector<engine::Ref<MemoirDimModel>> dims;
    std::vector<engine::Ref<MemoirSummaryItemModel>> summary;
    engine::Ref<MemoirPlayerModel> player;
    engine::Ref<MemoirPlayerMemoirModel> player_memoir;
    int summary_text_id = 0;
    std::string summary_text;
    bool reward_claimed = false;
    BEAN_FIELDS(snapshot_at, snapshot_at_label, from_cache, summary_text_id, summary_text, reward_claimed)
    void setdata(const engine::Json& json) override;
};

class MemoirClaimModel : public foundation::Bean {
public:
    bool reward_claimed = false, already_claimed = false;
    int mail_id = 0;
    BEAN_FIELDS(reward_claimed, already_claimed, mail_id)
};

/// The memoir records of the last replies.
class MemoirDataSet {
public:
    static engine::Ref<MemoirEntryModel> GetEntryModel() { return _entryModel; }
    static engine::Ref<MemoirPageModel> GetPageModel() { return _pageModel; }
    static engine::Ref<MemoirClaimModel> GetClaimModel() { return _claimModel; }
    static void ApplyEntry(const engine::Json& reply);
    static void ApplyPage(const engine::Json& reply);
    /// Takes the claim, and marks the page and the entry claimed when the reward was granted.
    static void ApplyClaim(const engine::Json& reply);
    static void Clear();

private:
    static inline engine::Ref<MemoirEntryModel> _entryModel;
    static inline engine::Ref<MemoirPageModel> _pageModel;
    static inline engine::Ref<MemoirClaimModel> _claimModel;
};

}  // namespace features

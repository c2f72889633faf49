#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/contents/starry_coast/data/RelicType.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Bean.h"
#include "foundation/core/CommonEnum.h"

namespace features {

struct CombatUnitInfo;

/// One relic of the table: its constellation and tier, the stat it raises for the units its target rule names, and
/// the coast coins a piece dug up twice pays instead.
struct RelicModel : foundation::Bean {
    int id = 0;
    RelicType relicType = RelicType::NONE;
    int tier = 0;
    int dup_coast_coin = 0;
    bool is_active = false;
    std::string target_key;
    foundation::StatType statType = foundation::StatType::None;
    float stat_value = 0;
    BEAN_FIELDS(id, tier, dup_coast_coin, is_active, target_key, stat_value)
    /// The type names are read by name, letter case ignored; an unknown one is no type.
    void setdata(const engine::Json& json) override;
};

/// A relic of the player: the five pieces held, and whether it has been restored.
struct PlayerRelic : foundation::Bean {
    static constexpr const char* KEY = "player_relic";
    static constexpr int PIECE_COUNT = 5;
    int relic_id = 0;
    bool is_restore = false;
    bool piece_1 = false, piece_2 = false, piece_3 = false, piece_4 = false, piece_5 = false;
    BEAN_FIELDS(relic_id, is_restore, piece_1, piece_2, piece_3, piece_4, piece_5)

    /// Whether piece 1 to 5 is held; false for any other number.
    bool getPiece(int id) const;
    bool isHaveAllPiece() const;
    /// A restored relic counts all its pieces, whatever its flags say.
    int getPieceCount() const;
    /// What this relic adds to one stat of one unit: its value, once restored, for its own stat and the units its
    /// target rule matches; 0 otherwise.
    float GetRelicBonusStat(const CombatUnitInfo& unitInfo, foundation::StatType statType) const;
};

/// The relic table and the player's relics, for the whole run.
class RelicDataSet {
public:
    using RelicType = features::RelicType;
    static constexpr const char* ATLAS = AtlasName::RELIC;

    /// The "relic" table: its rows replace the table, and the player's relics are forgotten until the next reply.
    static void InitModel(const engine::Json& json);
    static void SetPlayerRelicList(const engine::Json& array);
    static void SetPlayerRelic(const engine::Json& json);
    static void SetPlayerRelic(engine::Ref<PlayerRelic> playerRelic);

    /// The rows in table order; a repeated id holds its first place with the later row.
    static std::vector<engine::Ref<RelicModel>> GetRelicModelList() { return _relicModelDic.values(); }
    static engine::Ref<RelicModel> GetRelicModel(int id);
    /// The row's tier; the row must exist.
    static int GetRelicTier(int id);
    /// The first row of that type and tier; 0 when none.
    static int GetRelicId(RelicType relicType, int tier);
    static engine::Ref<PlayerRelic> GetPlayerRelic(int id);
    static std::vector<engine::Ref<PlayerRelic>> GetPlayerRelic();
    static bool IsHaveRelic(int id);

    /// The sum of the relics' shares of one stat of one unit.
    static float GetRelicBonusStat(const std::vector<engine::Ref<PlayerRelic>>& relicList,
                                   const CombatUnitInfo& unitInfo, foundation::StatType statType);
    /// A relic holds its five pieces and waits to be restored.
    static bool CanLevelUpRelic();

    static std::string GetRelicNameStr(int relicId);
    static std::string GetRelicTierStr(int tier);
    static std::string GetRelicPartNameStr(int relicId, int partId);
    static std::string GetRelicAreaStr(int relicId);
    static std::string GetRelicEffectStr(int relicId);
    static std::string GetRelicTypeStr(RelicType relicType);

    static ResourceManager::SpriteRef GetRelicCompleteSprite(int relicId);
    static ResourceManager::SpriteRef GetRelicEmptySprite(int relicId);
    static ResourceManager::SpriteRef GetRelicEmptySprite(RelicType relicType);
    static ResourceManager::SpriteRef GetRelicPartSprite(int relicId, int partId);
    /// The sprite names, for layouts and checks.
    static std::string CompleteSpriteName(RelicType type, int tier);
    static std::string EmptySpriteName(RelicType type);
    static std::string PartSpriteName(RelicType type, int tier, int partId);

    /// Forgets everything (tests and a new login).
    static void reset();
    /// Forgets the player's relics; the tables stay.
    static void ClearPlayerSessionData();

private:
    static inline engine::Dict<int, engine::Ref<RelicModel>> _relicModelDic;
    static inline engine::Dict<int, engine::Ref<PlayerRelic>> _playerRelicDic;
};

}  // namespace features

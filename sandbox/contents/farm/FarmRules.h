#pragma once
// What the farm actions, tables and samples share: the table's numbers and where the account keeps the farm.
#include "server/Sandbox.h"

namespace sandbox {

/// Crop kinds 1 to 4 at qualities 1 to 4, each in three stages: seed id = kind * 10000 + quality * 100 + stage.
constexpr int kFarmCropKinds = 4, kFarmQualities = 4;
constexpr int kFarmLevels = 15, kFarmMaxLands = 9;
constexpr int kFarmBossStages = 10, kFarmMaxTickets = 5, kFarmMaxBuyTickets = 5, kFarmTicketCash = 50;
constexpr int kFarmWarehouseStart = 20, kFarmWarehouseMax = 40, kFarmVipSlots = 2, kFarmExpandCost = 100;
constexpr int kFarmExpandSeconds = 3600;
constexpr int kFarmBattleTime = 30;
constexpr int kFarmStealUnlockLevel = 5, kFarmProtectSeconds = 1800, kFarmStealsPerCrop = 3, kFarmStealsPerDay = 10;
constexpr int kFarmStealsPerFriend = 3, kFarmStolenPerDay = 6;
constexpr int kFarmSelfWater = 3, kFarmSelfFertilize = 2, kFarmFriendWater = 2, kFarmFriendFertilize = 1;
constexpr int kFarmAssistsReceived = 10, kFarmWaterSeconds = 300, kFarmFertilizeSeconds = 600;
constexpr int kFarmSellLimit = 750;

inline int farmSeedId(int kind, int quality, int stage) { return kind * 10000 + quality * 100 + stage; }
/// Seconds one stage of a crop of this quality lasts.
inline int farmStageSeconds(int quality, int stage) { return stage == 3 ? 0 : 600 * quality; }
inline int farmFruitId(int kind, int quality) { return 1000 + kind * 10 + quality; }
inline int farmFruitPrice(int quality) { return 5 * quality; }
inline int farmUnlockedLands(int level) { return std::min(kFarmMaxLands, 3 + (level - 1) / 2); }
inline int farmLevelUpExp(int level) { return 50 * level; }

json::object farmTables();
/// The farm the servers keep on the account; made on first use.
json::object& farmState(Call& call);
void installFarmSamples(Server& server);

}  // namespace sandbox

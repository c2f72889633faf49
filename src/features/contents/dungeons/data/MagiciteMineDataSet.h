#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "engine/json/Json.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/contents/dungeons/data/FlyIslandDataSet.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Bean.h"
#include "foundation/core/ResultItem.h"

namespace features {

/// The mine's constants: the ticket cap of the daily refill, the first-clear cash, the length of a fight, the
/// tickets a day's videos give, the bonus weekdays and the sweep bonus tickets a doubled or tripled run takes.
struct MagiciteMineConstModel : foundation::Bean {
    int max_ticket = 0;
    int first_clear_cash = 0;
    int battle_time = 0;
    int buy_ticket_add_value = 0;
    int buy_ticket_adv_count = 0;
    int sweep_bonus_ticket_double = 0;
    int sweep_bonus_ticket_triple = 0;
    BEAN_FIELDS(max_ticket, first_clear_cash, battle_time, buy_ticket_add_value, buy_ticket_adv_count,
                sweep_bonus_ticket_double, sweep_bonus_ticket_triple)
    std::vector<FlyIslandDay> enter_day;
    void setdata(const engine::Json& json) override;
};

/// One mine stage: the player level that opens it, the level the mine boss must reach to clear it, the damage a
/// level costs (also every crystal's health), the crystals' defence and where its magicite sits in the formula.
struct MagiciteMineStageModel : foundation::Bean {
    int stage = 0;
    int unlock_level = 0;
    int level = 0;
    int reward_standard = 0;
    BEAN_FIELDS(stage, unlock_level, level, reward_standard)
    BBNumber base_hp = BBNumber::Zero;
    BBNumber base_def = BBNumber::Zero;
    void setdata(const engine::Json& json) override;
    /// The miner cat first, then three melee and three ranged crystals: none can be killed, none attacks.
    std::vector<UnitInfoRef> MakeMineUnitInfoList() const;
};

/// The price of one of the day's cash purchases, by its zero-based place in the day.
struct MagiciteMineBuyTicketModel : foundation::Bean {
    int buy_count = 0;
    int cost = 0;
    BEAN_FIELDS(buy_count, cost)
};

/// The player's mine: tickets and their next refill, the day's purchases and videos, the best cleared stage, the
/// running fight and the sweep bonus tickets.
struct PlayerMagiciteMine : foundation::Bean {
    static constexpr const char* KEY = "player_magicite_mine";
    int ticket = 0;
    int64_t ticket_update_at = 0;
    int buy_ticket_count = 0;
    int buy_ticket_adv_count = 0;
    int stage = 0;
    int battle_id = 0;
    int battle_stage = 0;
    int sweep_bonus_ticket = 0;
    BEAN_FIELDS(ticket, ticket_update_at, buy_ticket_count, buy_ticket_adv_count, stage, sweep_bonus_ticket)
    void setdata(const engine::Json& json) override;

    bool IsMaxTicket() const;
    /// The day's refill as the client sees it once the refill time has passed: the day's counts start again and,
    /// below the cap, two tickets come (the cap does not cut them). The next reply has the final word.
    void UpdateTicket();
    bool IsAlreadyClearStage(int stageNo) const { return stage >= stageNo; }
    bool CanBuyTicket();
    bool CanBuyTicketAdv();
};

/// The magicite mine's tables and the player's mine for the session, and the rewards of the last fight.
class MagiciteMineDataSet {
public:
    ENUM_NESTED(SweepBonusType, int, Normal = 0, Double = 1, Triple = 2)

    static void InitModel(const engine::Json& json);
    static engine::Ref<MagiciteMineConstModel> GetConstModel() { return _const; }
    static engine::Ref<MagiciteMineStageModel> GetStageModel(int stage) { return _stageDic.get(stage, {}); }
    static const std::vector<engine::Ref<MagiciteMineStageModel>>& GetStageModelList() { return _stageList; }
    static engine::Ref<MagiciteMineBuyTicketModel> GetBuyTicketModel(int count) { return _buyTicketDic.get(count, {}); }
    static std::vector<engine::Ref<MagiciteMineBuyTicketModel>> GetBuyTicketModelList();
    static engine::Ref<PlayerMagiciteMine> GetPlayerMagiciteMine() { return _playerMagiciteMine; }
    /// Replaces the player's mine from a reply's object; an absent object keeps it.
    static void SetPlayerMagiciteMine(const engine::Json& json);
    static void SetBattleReward(std::vector<foundation::ResultItemRef> list) { BattleRewardList = std::move(list); }
    /// The most magicite a stage pays, with the account's bonuses; 0 for a stage the tables lack.
    static BBNumber GetMaxRewardMagicite(int stage);
    static BBNumber GetBaseReturnMagicite(int stage);
    /// Today's game day (from 06:00 server time) is one of the bonus weekdays.
    static bool IsBonusDay();
    static void reset();
    /// The player's mine and the last fight's rewards; the tables stay.
    static void ClearPlayerSessionData();

    static inline int MaxBuyTicketCount = 0;
    static inline std::vector<foundation::ResultItemRef> BattleRewardList;

private:
    static inline engine::Ref<MagiciteMineConstModel> _const = engine::makeRef<MagiciteMineConstModel>();
    static inline engine::Dict<int, engine::Ref<MagiciteMineStageModel>> _stageDic;
    static inline std::vector<engine::Ref<MagiciteMineStageModel>> _stageList;
    static inline engine::Dict<int, engine::Ref<MagiciteMineBuyTicketModel>> _buyTicketDic;
    static inline engine::Ref<PlayerMagiciteMine> _playerMagiciteMine;
};

}  // namespace features

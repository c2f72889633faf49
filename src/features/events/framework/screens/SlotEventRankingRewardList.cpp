/*
 * Draws one row of a ranking reward table. A `MakeParam` overload wraps the table row under a key
 * of its own, and `OnActivate` looks for these keys and passes the row to the matching builder.
 * The abyss, islands and rookie builders reduce their rows to four `Reward` values and share
 * `buildRange`; the two seasonal builders take their text from the row's id and fill the slots
 * themselves. The reward slots are reused between rows, so a builder sets the visibility of all
 * four.
 */
#include "features/events/framework/screens/SlotEventRankingRewardList.h"

#include <fmt/format.h>

#include "features/contents/abyss/data/AbyssTables.h"
#include "features/contents/islands/data/IslandsBeans.h"
#include "features/events/campaigns/data/RookieKingDataSet.h"
#include "features/events/framework/data/EventTables.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"

namespace features {

using foundation::Locale;

namespace {

// The key must be spelled as in `OnActivate`, which finds the row by key and type. A null row
// yields a parameter without the key, so no builder runs for it.
template <class Row>
ParamRef paramOf(const char* key, const engine::Ref<Row>& row) {
    auto p = makeParam();
    if (row) p->set(key, row);
    return p;
}

}  // namespace

ParamRef SlotEventRankingRewardList::MakeParam(const engine::Ref<EventSeasonalDailyRewardModel>& row) {
    return paramOf("seasonDailyModel", row);
}

ParamRef SlotEventRankingRewardList::MakeParam(const engine::Ref<EventSeasonalAllRewardModel>& row) {
    return paramOf("seasonAllModel", row);
}

ParamRef SlotEventRankingRewardList::MakeParam(const engine::Ref<AbyssRankingDailyRewardModel>& row) {
    return paramOf("abyssRankingDailyModel", row);
}

ParamRef SlotEventRankingRewardList::MakeParam(const engine::Ref<AbyssRankingRewardModel>& row) {
    return paramOf("abyssRankingModel", row);
}

ParamRef SlotEventRankingRewardList::MakeParam(const engine::Ref<IslandsRankingRewardModel>& row) {
    auto p = makeParam();
    if (row) p->set("islandsRewardModel", row);
    return p;
}

ParamRef SlotEventRankingRewardList::MakeParam(const engine::Ref<RookieKingRewardListModel>& row) {
    auto p = makeParam();
    if (row) p->set("rookieModel", row);
    return p;
}

// Ranks 1 to 1 give `RANKING_REWARD_A` with "1"; ranks 4 to 10 give `RANKING_REWARD_B` with "4"
// and "10".
std::string SlotEventRankingRewardList::RangeText(int minRank, int maxRank) {
    if (minRank == maxRank) return Locale::getValue("RANKING_REWARD_A", std::to_string(minRank));
    return Locale::getValue("RANKING_REWARD_B", std::to_string(minRank), std::to_string(maxRank));
}

void SlotEventRankingRewardList::OnCreate() {
    CustomSlotInterface::OnCreate();
    // The nested reward slots are created here because the builders call `BuildInfo` on them. The
    // `isInit` check keeps a slot that is already set up from being created twice.
    for (auto* slot : {&*_slotReward1, &*_slotReward2, &*_slotReward3, &*_slotReward4})
        if (!slot->isInit) slot->OnCreate();
}

void SlotEventRankingRewardList::OnActivate(const UIParam& param) {
    // An activation can come before the slot's creation, and the builders need the reward slots
    // ready.
    if (!isInit) OnCreate();
    CustomSlotInterface::OnActivate(param);
    std::string keys;
    for (auto& [key, value] : param.values()) keys += (keys.empty() ? "" : ",") + key;
    foundation::Log::i("SlotEventRankingRewardList.OnActivate keys: " + keys);
    // The first key found wins, and the order matters little because each `MakeParam` sets at most
    // one. A new table kind needs its own key here as well as its own builder.
    if (auto row = param.getOr<engine::Ref<AbyssRankingRewardModel>>("abyssRankingModel", nullptr)) {
        buildAbyss(*row);
    } else if (auto daily = param.getOr<engine::Ref<AbyssRankingDailyRewardModel>>("abyssRankingDailyModel", nullptr)) {
        foundation::Log::i(fmt::format("abyss daily reward row {}: amounts {},{},{},{} targets {},{},{},{}", daily->id,
                                       daily->reward_amount1, daily->reward_amount2, daily->reward_amount3,
                                       daily->reward_amount4, engine::enumName(daily->reward_target1),
                                       engine::enumName(daily->reward_target2), engine::enumName(daily->reward_target3),
                                       engine::enumName(daily->reward_target4)));
        buildAbyss(*daily);
    } else if (auto seasonDaily =
                   param.getOr<engine::Ref<EventSeasonalDailyRewardModel>>("seasonDailyModel", nullptr)) {
        buildSeasonalDaily(*seasonDaily);
    } else if (auto rookie = param.getOr<engine::Ref<RookieKingRewardListModel>>("rookieModel", nullptr)) {
        buildRookie(*rookie);
    } else if (auto islands = param.getOr<engine::Ref<IslandsRankingRewardModel>>("islandsRewardModel", nullptr)) {
        buildIslands(*islands);
    } else if (auto all = param.getOr<engine::Ref<EventSeasonalAllRewardModel>>("seasonAllModel", nullptr)) {
        buildSeasonalAll(*all);
    }
}

std::array<SlotResultRewardBtn*, 4> SlotEventRankingRewardList::rewardSlots() {
    return {&*_slotReward1, &*_slotReward2, &*_slotReward3, &*_slotReward4};
}

void SlotEventRankingRewardList::buildSeasonalDaily(const EventSeasonalDailyRewardModel& row) {
    // The text key ends in the row's id: row 3 reads `EVENT.SEASONAL_RANKING_DAILY_REWARD_3`. Each
    // row in the table therefore needs a locale entry of its own.
    _infoText->setText(Locale::get(fmt::format("EVENT.SEASONAL_RANKING_DAILY_REWARD_{}", row.id)));
    auto slots = rewardSlots();
    const Reward rewards[] = {{row.reward_target_1, row.reward_id_1, row.reward_amount_1},
                              {row.reward_target_2, row.reward_id_2, row.reward_amount_2},
                              {row.reward_target_3, row.reward_id_3, row.reward_amount_3}};
    // This table has three rewards a row, and they are shown whatever their amount, unlike in
    // `buildRange`.
    for (size_t k = 0; k < 3; ++k) {
        slots[k]->gameObject().setActive(true);
        slots[k]->BuildInfo(rewards[k].target, rewards[k].id, BBNumber(static_cast<double>(rewards[k].amount)));
    }
    // The fourth slot may still be visible from a row of another table.
    slots[3]->gameObject().setActive(false);
}

void SlotEventRankingRewardList::buildSeasonalAll(const EventSeasonalAllRewardModel& row) {
    _infoText->setText(Locale::get(fmt::format("EVENT.SEASONAL_RANKING_ALL_REWARD_{}", row.id)));
    auto slots = rewardSlots();
    // All slots are hidden first because each reward below shows only under its own condition. A
    // reward kind keeps its fixed slot: a row with a skin and dia but no tag shows the first and
    // third slots and leaves the second hidden.
    for (auto* slot : slots) slot->gameObject().setActive(false);
    auto show = [](SlotResultRewardBtn* slot, foundation::ResultItemTarget target, int id, int64_t amount) {
        slot->gameObject().setActive(true);
        slot->BuildInfo(target, id, BBNumber(static_cast<double>(amount)));
    };
    int skin = row.getFirstSkinId(), tag = row.getFirstTagId();
    // The id must be positive and also known to the hero data, so a skin missing from the tables
    // shows no slot. The tag below follows the same rule with the player data. Both count as an
    // amount of 1.
    if (skin > 0 && HeroDataSet::GetHeroSkin(skin)) show(slots[0], foundation::ResultItemTarget::HeroSkin, skin, 1);
    if (tag > 0 && PlayerDataSet::getTagModel(tag)) show(slots[1], foundation::ResultItemTarget::Tag, tag, 1);
    // Cash is told by its target alone, so the id passed is 0.
    if (row.dia_reward >= 1) show(slots[2], foundation::ResultItemTarget::Cash, 0, row.dia_reward);
}

// Takes the base type of the abyss rows, so that the season and the daily builder share one
// conversion. The order of the array is the order of the slots.
std::array<SlotEventRankingRewardList::Reward, 4> SlotEventRankingRewardList::RewardsOf(
    const AbyssRankingRewardBase& row) {
    return {Reward{row.reward_target1, row.reward_id1, row.reward_amount1},
            Reward{row.reward_target2, row.reward_id2, row.reward_amount2},
            Reward{row.reward_target3, row.reward_id3, row.reward_amount3},
            Reward{row.reward_target4, row.reward_id4, row.reward_amount4}};
}

void SlotEventRankingRewardList::buildAbyss(const AbyssRankingRewardModel& row) {
    buildRange(row.min_rank, row.max_rank, RewardsOf(row));
}

void SlotEventRankingRewardList::buildAbyss(const AbyssRankingDailyRewardModel& row) {
    buildRange(row.min_rank, row.max_rank, RewardsOf(row));
}

void SlotEventRankingRewardList::buildRookie(const RookieKingRewardListModel& row) {
    foundation::Log::i(fmt::format("rookie reward row {}: ranks {}-{} amounts {},{},{},{} targets {},{},{},{}", row.id,
                                   row.min_rank, row.max_rank, row.reward_amount[0], row.reward_amount[1],
                                   row.reward_amount[2], row.reward_amount[3], engine::enumName(row.reward_target[0]),
                                   engine::enumName(row.reward_target[1]), engine::enumName(row.reward_target[2]),
                                   engine::enumName(row.reward_target[3])));
    // Entries start with target `None` and amount 0. If `RewardCount` were below 4, the entries
    // left over would keep that amount and `buildRange` would hide their slots; the second bound
    // keeps the index inside the array.
    std::array<Reward, 4> rewards;
    for (int k = 0; k < RookieKingRewardListModel::RewardCount && k < 4; ++k)
        rewards[static_cast<size_t>(k)] = {row.reward_target[k], row.reward_id[k], row.reward_amount[k]};
    buildRange(row.min_rank, row.max_rank, rewards);
}

void SlotEventRankingRewardList::buildIslands(const IslandsRankingRewardModel& row) {
    buildRange(row.min_rank, row.max_rank,
               {Reward{row.reward_target1, row.reward_id1, row.reward_amount1},
                Reward{row.reward_target2, row.reward_id2, row.reward_amount2},
                Reward{row.reward_target3, row.reward_id3, row.reward_amount3},
                Reward{row.reward_target4, row.reward_id4, row.reward_amount4}});
}

// Rewards keep their positions and are not moved up to close gaps: amounts 5, 0, 2, 0 show the
// first and third slots only.
void SlotEventRankingRewardList::buildRange(int minRank, int maxRank, const std::array<Reward, 4>& rewards) {
    _infoText->setText(RangeText(minRank, maxRank));
    auto slots = rewardSlots();
    for (size_t k = 0; k < rewards.size(); ++k) {
        bool shown = rewards[k].amount > 0;
        // Set in both directions, so a slot hidden by an earlier row comes back and one left
        // visible goes away. `BuildInfo` is skipped for a hidden slot, whose old content stays
        // unseen until a later row fills it.
        slots[k]->gameObject().setActive(shown);
        if (shown)
            slots[k]->BuildInfo(rewards[k].target, rewards[k].id, BBNumber(static_cast<double>(rewards[k].amount)));
    }
}

}  // namespace features

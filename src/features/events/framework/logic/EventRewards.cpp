/*
 * Stores the player state carried by event token and ticket reward lines in the data set that
 * keeps it. The two ticket handlers go one step further and rewrite the line's `reward_id` from
 * the bean's contents.
 */
#include "features/events/framework/logic/EventRewards.h"

#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/data/HolidayEventDataSet.h"

namespace features {

using engine::Json;
using foundation::ResultItem;

void EventRewards::seasonal(ResultItem&, const Json& bean) { EventDataSet::SetPlayerSeasonal(bean); }

void EventRewards::seasonalTicket(ResultItem& line, const Json& bean) {
    EventDataSet::SetPlayerSeasonal(bean);
    int contents = foundation::Bean::GetJsonInt(bean, "contents_id", 0);
    // The flag tells the two ticket kinds apart: true here, false in `dungeonTicket`. A bean
    // without `contents_id` is looked up as contents 0.
    line.reward_id = static_cast<int>(EventDataSet::GetMiniGameType(true, contents));
}

void EventRewards::dungeon(ResultItem&, const Json& bean) { EventDataSet::SetPlayerDungeon(bean); }

void EventRewards::dungeonTicket(ResultItem& line, const Json& bean) {
    EventDataSet::SetPlayerDungeon(bean);
    int contents = foundation::Bean::GetJsonInt(bean, "contents_id", 0);
    line.reward_id = static_cast<int>(EventDataSet::GetMiniGameType(false, contents));
}

void EventRewards::shortEvent(ResultItem&, const Json& bean) { EventDataSet::SetPlayerShort(bean); }

void EventRewards::holiday(ResultItem&, const Json& bean) { HolidayEventDataSet::SetPlayer(bean); }

}  // namespace features

/*
 * Connects the session layer's event check hook to EventDataSet, which receives the check value
 * unchanged.
 */
#include "features/events/EventsInstall.h"

#include "features/events/data/EventDataSet.h"
#include "foundation/session/Comm.h"

namespace features {

void installEvents() {
    foundation::Comm::hooks().checkEvent = [](int64_t check) { EventDataSet::checkEvent(check); };
}

}  // namespace features

#include "features/events/framework/EventsInstall.h"

#include "features/events/framework/data/EventDataSet.h"
#include "foundation/session/Comm.h"

namespace features {

void installEvents() {
    foundation::Comm::hooks().checkEvent = [](int64_t check) { EventDataSet::checkEvent(check); };
}

}  // namespace features

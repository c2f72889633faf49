/*
 * Connects the event features to the rest of the program: the session's checksum hook, the
 * component registry and the sample params for the buy-tickets popup. Checksums reach the calendar
 * only once this has run, as the hook is set here.
 */
#include "features/events/framework/EventsInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/events/daily/screens/PopupPayAdv.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/screens/SlotEventRankingRewardList.h"
#include "foundation/core/Locale.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/UIManager.h"

namespace features {
namespace {

/// What the gallery opens the buy-tickets popup with: a day with one video and two purchases left.
class SamplePayAdv : public PopupPayAdv::IPopupPayAdv, public engine::Lifetime {
public:
    foundation::ResultItem::Target PayCostType() const override { return foundation::ResultItem::Target::Cash; }
    std::string DescText() const override { return foundation::Locale::get("ADV.PAY_ADV_TITLE"); }
    int32_t PayCurrentValue() const override { return 500; }
    int AdvRemainCount() const override { return 1; }
    int AdvTotalCount() const override { return 2; }
    int PayRemainCount() const override { return 2; }
    int PayTotalCount() const override { return 5; }
    int32_t PayCost() const override { return 100; }
    // Both callbacks refresh at once without playing or charging anything; the counts are
    // constants, so the popup shows the same numbers again.
    void AdvCb(std::function<void()> refresh) override { refresh(); }
    void PayCb(std::function<void()> refresh) override { refresh(); }
};

}  // namespace

void installEvents() {
    foundation::Comm::hooks().checkEvent = [](int64_t check) { EventDataSet::checkEvent(check); };
    engine::ComponentRegistry::add<PopupPayAdv>();
    engine::ComponentRegistry::add<SlotEventRankingRewardList>();
    UIManager::sampleParams().set(UI::Type::PayAdv, [] {
        // Static, so the sample outlives this call and the param made from it. It fills both
        // arguments because the class is both the popup's interface and a Lifetime.
        static SamplePayAdv sample;
        return PopupPayAdv::MakeParam(sample, sample);
    });
}

}  // namespace features

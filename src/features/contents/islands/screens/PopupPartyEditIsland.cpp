/*
 * Opens the party edit page on an islands slot, and lists the slots in a popup that first asks the
 * servers for the roster and then the parties before building its rows.
 */
#include "features/contents/islands/screens/PopupPartyEditIsland.h"

#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/UIManager.h"

namespace features {

using D = IslandsDataSet;

ParamRef PageIslandPartyEdit::MakeIslandsParam(int slot) {
    auto p = makeParam();
    p->set("partyType", PartyType::IslandsBattle);
    p->set("islands_slot", slot);
    return p;
}

// The edited slot and the battle party are set before the page is shown, so it finds them ready
// when it activates.
void PageIslandPartyEdit::Open(int slot) {
    D::EditingPartySlot = slot;
    D::SyncIslandsBattlePartyFromSlot(slot);
    UIManager::show(UI::Type::PageIslandPartyEdit, MakeIslandsParam(slot), true);
}

void PopupPartyEditIsland::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    TouchBtn->onClick.add(*this, [this] { onBack(); });
    // The list makes its rows from the template as they come into view.
    _scroll->setTemplate(_tempSlot->gameObject());
    _scroll->onFill = [this](engine::GameObject& row, int index) {
        auto* slot = row.getComponent<SlotPartyEditPreset>();
        // List rows count from 0 and party slots from 1, so row 0 shows slot 1.
        if (slot && index >= 0 && index < _rows) slot->OnActivate(SlotPartyEditPreset::MakeIslandsParam(index + 1));
    };
}

void PopupPartyEditIsland::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // With no main server connection the list is built at once from the data already held.
    if (!foundation::Comm::site(foundation::CommType::main)) return BuildScroll();
    auto self = handle<PopupPartyEditIsland>();
    auto build = [self] {
        // An answer may come after the popup has closed or been destroyed, so both are checked.
        if (auto* p = self.tryGet(); p && p->isActive) p->BuildScroll();
    };
    // The rows show the roster and the parties as the servers hold them; without the roster the popup closes.
    IslandsLogic::RosterGet([build] { IslandsLogic::PartyGet(D::GetBattlePartySlot(), build, build); },
                            [self] {
                                if (auto* p = self.tryGet(); p && p->isActive) p->onBack();
                            });
}

void PopupPartyEditIsland::BuildScroll() {
    // The shells are ensured before the list asks for its rows.
    D::EnsurePartySlotShells();
    _rows = D::GetMaxTeamBattleCount();
    _scroll->build(_rows, 0);
}

}  // namespace features

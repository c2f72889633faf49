#pragma once
#include <memory>

#include "engine/layout/View.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "features/stage/screens/party/PartyPresetScreens.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// The party edit page opened on one islands party slot; the islands' rules are its islands edit state.
class PageIslandPartyEdit : public PagePartyEdit {
    COMPONENT(PageIslandPartyEdit)
public:
    static ParamRef MakeIslandsParam(int slot);
    /// Opens the page on the slot: the slot becomes the one being edited and the battle party takes its heroes.
    static void Open(int slot);
};

/// The islands party slots: each slot's heroes, captain, lock and station, with its edit, battle and withdraw
/// buttons.
class PopupPartyEditIsland : public UIBase {
    COMPONENT(PopupPartyEditIsland)
public:
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, TouchBtn);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotPartyEditPreset, _tempSlot);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void BuildScroll();
    int rowCount() const { return _rows; }

private:
    int _rows = 0;
};

}  // namespace features

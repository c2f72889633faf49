#pragma once
#include <functional>

#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/widgets/Button.h"
#include "foundation/ui/UIBase.h"

/// The base of every content page opened from the world map. While it is up the stage display, the bottom menu and
/// the resource bar step aside; its back returns to the world map and the main stage, except while a battle start
/// is being asked for.
class PageWorldmapContents : public UIBase {
public:
    VIEW_OPTIONAL(engine::Button, _inventoryBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;
    /// The stage back from a content's battle lobby (or its own mode), with no screen shown: for a page that leaves
    /// for another content page in place of the world map.
    static void ReturnStage();
    /// A derived page's start button: back waits until the battle starts or `AfterStartFail` runs.
    virtual void OnClickStartBtn() { _isBlockBack = true; }
    virtual void AfterStartFail() { _isBlockBack = false; }
    void OnClickEventBoostBtn();
    void OnClickInventoryBtn();
    bool isBlockBack() const { return _isBlockBack; }
    void setBlockBack(bool on) { _isBlockBack = on; }

protected:
    /// Places a box of the page at once rather than at the next drawing: a line as wide as the name just written
    /// into it, read by what follows in the same frame.
    static void PlaceNow(engine::GameObject& box);

private:
    bool _isBlockBack = false;
};

/// The home button of a content page: straight back to the main stage behind a loading cover, which lifts once the
/// stage display is up, the battle plays and the page has gone.
class UIWorldmapHome {
public:
    UIWorldmapHome(UIBase& page, bool isChangeStageState);
    void OnClickHomeBtn(std::function<void()> afterLoading);
    void OnClickHomeBtn();
    void AfterLoading();

private:
    static engine::Routine WaitUIShow(UI::Type pageType);
    UIBase* _uiBase;
    bool _isChangeStageState;
    std::function<void()> _afterLoadingCb;
};

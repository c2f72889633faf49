#pragma once
#include <functional>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Ref.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIButtonUtil.h"

namespace features {

struct CaptainSkinModel;
class PageCaptainInfo;

/// One outfit of the captain's list: the captain wearing it, whether it is worn, whether it has colour variants.
class SlotCaptainSkin : public CustomSlotInterface {
    COMPONENT(SlotCaptainSkin)
public:
    using ClickAction = std::function<void(int, engine::Ref<CaptainSkinModel>)>;
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::GameObject, _selectObj);
    VIEW(engine::GameObject, _mountObj);
    VIEW(engine::GameObject, tColorfulBadgeObj);
    VIEW(UIButtonUtil, _thisBtn);

    static UIParam MakeParam(engine::Ref<CaptainSkinModel> skinModel, bool isMount, ClickAction clickCb);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildIsSelect(bool isSelect) override;
    void BuildSlot();
    void OnClickThisBtn();

private:
    engine::Ref<CaptainSkinModel> _skinModel;
    bool _isMount = false;
    ClickAction _clickCb;
};

/// The outfits tab of the captain page: every outfit to look at, the equip of an owned one, and the way to its
/// colour variants (creation and range).
class PanelCaptainSkin : public UIPanel {
    COMPONENT(PanelCaptainSkin)
public:
    VIEW(engine::Label, _skinNameText);
    VIEW(engine::Label, _statText);
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::Button, _setSkinBtn);
    VIEW(engine::Button, tBtn_ColorfulCreate);
    VIEW(engine::Button, tBtn_ColourfulGamut);
    VIEW(engine::Toggle, tToggle);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotCaptainSkin, _tempSlot);

    using UIPanel::OnCreate;
    void OnCreate(PageCaptainInfo* page);
    void OnActivate() override;
    void OnDeactivate() override;
    void OnClickSetSkinBtn();
    void OnClickColorfulCreate();
    void OnClickColourGamut();
    void OnToggleChange(bool isOn) { BuildScroll(); }
    void OnClickSlot(int index, engine::Ref<CaptainSkinModel> row);
    void AfterSetSkin();
    void BuildCurrentSkin();
    void BuildCaptainSD();
    void BuildScroll();
    void RefreshColorfulButtons();
    const engine::Ref<CaptainSkinModel>& currentSkin() const { return _currentSkinModel; }

private:
    bool TryOpenColorfulContents();

    PageCaptainInfo* _captainInfo = nullptr;
    engine::Ref<CaptainSkinModel> _currentSkinModel;
    std::vector<UIParam> _rows;
    int _selectedIndex = 0;
    /// Three skin entries are kept ready from the panel's set-up.
    PooledSlots<SlotCaptainSkin> _scrollInterface;
};

}  // namespace features

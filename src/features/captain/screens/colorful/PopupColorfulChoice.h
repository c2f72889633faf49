/*
 * Declares a popup that picks one skin from a recycled list, together with the row class of that
 * list. A row receives its data as one UIParam: the choice, the skin, whether it is owned and a
 * click callback. That callback takes the same arguments as the popup's OnClickSlot, so a tapped
 * row can report its place, skin and ownership. The popup itself is opened with a callback taking
 * one int, and holds the current selection as a skin and a row index.
 */
#pragma once
#include <functional>
#include <vector>
#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"

#include "engine/core/Ref.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

class UIButtonUtil;

namespace features {

// Forward declarations are enough for the Refs and signatures here; code that reads a model's
// fields must include its definition itself.
struct CaptainSkinColorChoiceModel;
struct CaptainSkinModel;
class PageColorful;

/// One skin that can be smelted, with the captain wearing it; pinned skins are marked, unowned ones dimmed.
class SlotColorfulChoiceSkin : public CustomSlotInterface {
    COMPONENT(SlotColorfulChoiceSkin)
public:
    using ClickAction = std::function<void(int, engine::Ref<CaptainSkinModel>, bool)>;
    // The only view of the row that may be absent, so it has to be tested before use.
    VIEW_OPTIONAL(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::Label, tskinName);
    VIEW(engine::GameObject, _tSelect);
    VIEW(engine::GameObject, _tObj_New);
    VIEW(engine::GameObject, _tBg_1);
    VIEW(UIButtonUtil, _thisBtn);

    static UIParam MakeParam(engine::Ref<CaptainSkinColorChoiceModel> choice, engine::Ref<CaptainSkinModel> skin,
                             bool owned, ClickAction clickCb);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildIsSelect(bool isSelect) override;

private:
    engine::Ref<CaptainSkinColorChoiceModel> _choiceModel;
    engine::Ref<CaptainSkinModel> _skinModel;
    bool _isOwned = false;
    // Empty until a param supplies it, and calling an empty std::function throws, so test it
    // before the call.
    ClickAction _clickCb;
};

/// Chooses the skin a colour variant is made for; on confirm it tells the colour page and goes on to placing stones.
class PopupColorfulChoice : public UIBase {
    COMPONENT(PopupColorfulChoice)
public:
    static constexpr const char* KeyConfirmCb = "confirmCb";
    /// Skin rows kept ready under the list from the popup's making.
    static constexpr int PooledEntries = 3;
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotColorfulChoiceSkin, _tempSlot);
    VIEW(engine::Button, _tBtn_Confirm);
    VIEW(engine::Button, _dimBtn);

    static ParamRef MakeParam(std::function<void(int)> confirmCb);
    static bool IsChoiceSkin(int skinId);
    static engine::Ref<CaptainSkinModel> GetChoiceSkinModel(const engine::Ref<CaptainSkinColorChoiceModel>& choice);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void OnConfirm();
    void OnClickSlot(int index, engine::Ref<CaptainSkinModel> skin, bool owned);
    int selectedSkinId() const;

private:
    PooledSlots<SlotColorfulChoiceSkin> _scrollInterface;
    void ChooseDefault();
    void BuildList();
    void ShowPreview(int skinId);
    void MarkSelected(int index);

    std::function<void(int)> _onConfirmCb;
    // A plain pointer: it starts null and does not keep the page alive.
    PageColorful* _page = nullptr;
    engine::Ref<CaptainSkinModel> _selectedSkinModel;
    std::vector<UIParam> _rows;
    std::vector<int> _rowSkins;
    int _selectedIndex = 0;
};

}  // namespace features

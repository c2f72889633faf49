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

namespace features {

struct CaptainSkinColorModel;
struct CaptainSkinModel;

/// One colour of a skin's range: its swatch and tier badge, locked until owned, marked when rare.
class SlotColorfulGamut : public CustomSlotInterface {
    COMPONENT(SlotColorfulGamut)
public:
    using ClickAction = std::function<void(int, engine::Ref<CaptainSkinColorModel>, bool)>;
    VIEW(engine::Image, _tColorImage);
    VIEW(engine::Image, _tColorquanity);
    VIEW(engine::GameObject, _tSelect);
    VIEW_OPTIONAL(engine::GameObject, _tLockObj);
    VIEW_OPTIONAL(engine::GameObject, _tRareObj);
    VIEW_OPTIONAL(engine::Label, _tStatusText);
    VIEW(engine::Button, _thisBtn);

    static UIParam MakeParam(engine::Ref<CaptainSkinColorModel> colorModel, bool isUnlocked, bool isRare,
                             ClickAction clickCb);
    /// The tier badge of a colour number: 1 up to 3, 2 up to 6, 3 above.
    static int Tier(int colorId) { return colorId <= 3 ? 1 : colorId <= 6 ? 2 : 3; }
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildIsSelect(bool isSelect) override;

private:
    engine::Ref<CaptainSkinColorModel> _colorModel;
    bool _isUnlocked = false, _isRare = false;
    ClickAction _clickCb;
};

/// A skin's colour range: every variant, which are owned, a preview in the chosen one with its bonuses, and the
/// equip of an owned variant (or of none) on the skin.
class PopupColorfulGamut : public UIBase {
    COMPONENT(PopupColorfulGamut)
public:
    static constexpr const char* KeySkinId = "captainSkinId";
    /// Variant rows kept ready under the list once the popup first opens on a skin it can show.
    static constexpr int PooledEntries = 3;
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::Label, _skinNameText);
    VIEW(engine::Label, _currentColorEffectText);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotColorfulGamut, _tempSlot);
    VIEW(engine::Button, _confirmBtn);
    VIEW(engine::Button, _tUnSelectBtn);
    VIEW(engine::Button, _tCancelBtn);
    VIEW(engine::Button, _dimBtn);

    static ParamRef MakeParam(int captainSkinId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void Select(const engine::Ref<CaptainSkinColorModel>& row);
    void OnClickSlot(int index, engine::Ref<CaptainSkinColorModel> row, bool unlocked);
    void OnUnselect();
    void OnConfirm();
    const engine::Ref<CaptainSkinColorModel>& selected() const { return _selectedColorModel; }
    bool isUnselectMode() const { return _isUnselectMode; }

private:
    PooledSlots<SlotColorfulGamut> _scrollInterface;
    bool _pooled = false;
    void BuildList();
    void MarkSelected(int index);

    int _captainSkinId = 0;
    engine::Ref<CaptainSkinModel> _skinModel;
    engine::Ref<CaptainSkinColorModel> _selectedColorModel;
    bool _isUnselectMode = false;
    std::vector<UIParam> _rows;
    std::vector<int> _rowIds;
    int _selectedIndex = 0;
};

}  // namespace features

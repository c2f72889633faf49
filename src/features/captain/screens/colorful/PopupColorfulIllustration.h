#pragma once
#include <functional>
#include <memory>
#include <string>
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

#include "engine/core/Dict.h"
#include "engine/core/Ref.h"
#include "features/captain/data/CaptainTables.h"
#include "features/social/collections/screens/RelationshipScreens.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace features {

struct CaptainSkinColorModel;

/// The album entry of one colour variant: its icon, name and bonus, and whether it is collected. A rare variant
/// not yet collected shows only question marks.
class ObjClothesItem : public engine::Component {
    COMPONENT(ObjClothesItem)
public:
    VIEW(engine::Image, ticon_clothes);
    VIEW(engine::GameObject, ticon_question);
    VIEW(engine::GameObject, tlock_mask);
    VIEW(engine::Label, Text_name);
    VIEW(engine::Label, Text_bonus);
    VIEW(engine::Label, Text_progress);
    VIEW(engine::Gauge, tSlider_progress);
    VIEW(engine::GameObject, obj_collected);

    void Build(const engine::Ref<CaptainSkinColorModel>& model, int captainSkinId, CaptainGender gender);
    bool IsUnlocked() const;

private:
    engine::Ref<CaptainSkinColorModel> _model;
    int _gender = 0;
};

/// A tab of the album carrying a skin's name.
class ObjClothesName : public engine::Component {
    COMPONENT(ObjClothesName)
public:
    VIEW(engine::Label, Text_Stage);
    VIEW(engine::GameObject, Active);

    void Init();
    void Build(int index, const std::string& name, bool selected, std::function<void(int)> onClick);
    void SetSelected(bool selected);

private:
    engine::Handle<engine::Button> _btn;
    int _clothesIndex = 0;
    std::function<void(int)> _onClickCallback;
};

/// The album's filter panel: all variants, or only those not collected yet.
class ColorfulFilterOption : public UIBase {
    COMPONENT(ColorfulFilterOption)
public:
    /// The relationship page's list filter: the album and the farm's atlas filter by the same three choices.
    using FilterType = PageRelationship::FilterType;
    static constexpr FilterType ToggleApplyOrder[] = {FilterType::All, FilterType::CanReceive, FilterType::NotMax};
    VIEW_MAP(FilterType, engine::Toggle, _toggleDic);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _confirmBtn);

    void onCreate() override;
    void SetConfirmHandler(std::function<void(FilterType)> handler) { _onConfirmed = std::move(handler); }
    void PrepareAndShow(FilterType current);
    void Confirm();

private:
    std::function<void(FilterType)> _onConfirmed;
};

/// One skin's block of the album: its name over its variants.
class SlotColorfulClothing : public CustomSlotInterface {
    COMPONENT(SlotColorfulClothing)
public:
    VIEW_OPTIONAL(engine::Label, Text_Title);
    VIEW(engine::GameObject, clothesContainer);
    VIEW(ObjClothesItem, tObjClothesItem);
    VIEW_OPTIONAL(engine::ScrollView, clothesScrollRect);

    static UIParam MakeParam(const std::string& name, std::vector<engine::Ref<CaptainSkinColorModel>> rows);
    void OnActivate(const UIParam& param) override;
    void SetScrollEnabled(bool enabled);
    /// The height a block of that many variants takes, from this block's own title and item template: what the list
    /// gives the block's row before filling it, and what the block then measures itself to be.
    float HeightFor(size_t variants) const;
    /// The one rule of a block's height: its title, its variants one under another, and a margin of 10.
    static float BlockHeight(float title, float items) { return title + items + 10; }

private:
    float TitleHeight() const;
    void AdjustHeight(const std::vector<engine::GameObject*>& items);
    bool _scrollEnabled = true;
};

/// Every colour variant of every skin that has them, what is collected, the progress over all and the account's
/// attack bonus from them; tabs narrow the list to one skin. It only shows.
class PopupColorfulIllustration : public UIBase, public engine::SlotSource {
    COMPONENT(PopupColorfulIllustration)
public:
    using FilterType = ColorfulFilterOption::FilterType;
    /// The skin blocks the list keeps ready from its opening.
    static constexpr int PooledEntries = 2;
    VIEW_OPTIONAL(engine::ScrollView, _scrollNames);
    VIEW(engine::GameObject, _scrollNamesContent);
    VIEW(ObjClothesName, tObjClothesName);
    VIEW(engine::Button, Btn_All);
    VIEW(engine::GameObject, Obj_AllSelect);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotColorfulClothing, tSlotColorfulClothing);
    VIEW(engine::Button, _CloseBtn);
    VIEW(ColorfulFilterOption, _filterOption);
    VIEW(engine::Button, _filterBtn);
    VIEW_OPTIONAL(engine::Toggle, Toggle_ScrollMode);
    VIEW_OPTIONAL(engine::Gauge, Line_Slider);
    VIEW_OPTIONAL(engine::Label, ratio);
    VIEW(engine::Label, Text_Degree);

    static bool IsColorCollected(const engine::Ref<CaptainSkinColorModel>& row);
    static std::vector<engine::Ref<CaptainSkinColorModel>> FilterClothesList(
        const std::vector<engine::Ref<CaptainSkinColorModel>>& rows, FilterType type);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override { UIBase::onBack(); }
    void OnClickAll();
    void OnClickClothesName(int index);
    void OnScrollModeChanged(bool isOn);
    void OnFilterConfirmed(FilterType type);
    int selectedIndex() const { return _selectedClothesIndex; }
    FilterType filterType() const { return _filterType; }
    const std::vector<UIParam>& entries() const { return _rows; }
    /// The list's supply of skin blocks.
    CustomSlotInterface* GetSlot(const UIParam& param);
    void ReturnSlot(CustomSlotInterface& slot);
    engine::GameObject* takeSlot(engine::RecyclingList& list) override;
    void returnSlot(engine::GameObject& slot) override;
    void fillSlot(engine::GameObject& slot, int index) override;

private:
    void BuildClothesNameTabs();
    void RefreshAllButtonState();
    void RefreshTotalProgress();
    void RefreshTotalDegree();
    void BuildScroll();
    void UpdateScrollMode();

    int _selectedClothesIndex = -1;
    FilterType _filterType = FilterType::All;
    std::vector<std::string> _clothesNameList;
    std::vector<engine::Handle<ObjClothesName>> _clothesNameItems;
    bool _isOuterScrollEnabled = true;
    std::vector<UIParam> _rows;
    std::vector<size_t> _rowSizes;
    std::unique_ptr<LoopScrollInterface<SlotColorfulClothing>> _scrollInterface;
};

}  // namespace features

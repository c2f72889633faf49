#pragma once
#include <functional>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "features/heroes/data/HeroTables.h"
#include "foundation/ui/FilterManager.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

#include "features/home/screens/ObjSoul.h"

namespace features {

/// One hero of the soul list: its soul with the count the player has, its name, and whether it is picked, blocked
/// or short of souls.
class SoulListSlot : public CustomSlotInterface {
    COMPONENT(SoulListSlot)
public:
    using CustomSlotInterface::OnActivate;
    using Callback = std::function<void(int index, int heroId)>;
    VIEW(::ObjSoul, _rewardSlot);
    VIEW(engine::Label, _countText);
    VIEW(engine::Button, _thisBtn);
    VIEW(engine::GameObject, _selectObj);
    VIEW(engine::GameObject, _blockObj);
    VIEW(UITypeSetting, _typeSetting);
    VIEW(engine::Label, _heroName);

    static ParamRef MakeParam(int heroId, bool isBlock, int needCount, Callback cb);
    void OnCreate() override;
    void OnActivate(int index, const ParamRef& param);
    void BuildIsSelect(bool isSelect) override;
    int heroId() const { return _heroId; }
    bool isActive() const { return _isActive; }
    bool isBlock() const { return _isBlock; }

private:
    void OnClick();
    int _index = 0;
    int _heroId = 0;
    bool _isActive = false;
    bool _isBlock = false;
    Callback _cb;
};

/// Picks one hero by its souls for the caller: an awakening's material or a conversion's source or result. The
/// caller names the candidates and the souls each must have; blocked heroes and heroes short of souls are shown
/// but refused.
class PopupSoulList : public UIBase, public IFilter {
    COMPONENT(PopupSoulList)
public:
    /// The caller's side: who may be picked, how many souls each must have, and where the pick goes.
    class IUISoulList {
    public:
        virtual ~IUISoulList() = default;
        virtual std::vector<Ref<HeroModel>> heroSoulList() const = 0;
        virtual int needCount() const = 0;
        virtual void SelectHero(int heroId) = 0;
    };
    ENUM_NESTED(AwakenFilterType, int, All = 0, NotFullAwaken = 1, FullAwaken = 2)

    VIEW(engine::RecyclingList, _scroll);
    VIEW(SoulListSlot, _tempSlot);
    VIEW(UIObjFilter, _uiFilter);
    VIEW(engine::Button, _confirmBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _awakenFilterBtn);
    VIEW(engine::Label, _awakenFilterBtnText);
    VIEW(engine::GameObject, _awakenFilterPopup);
    VIEW(engine::Button, _awakenFilterPopupBg);
    VIEW(engine::Button, _awakenFilterAllBtn);
    VIEW(engine::Button, _awakenFilterNotFullBtn);
    VIEW(engine::Button, _awakenFilterFullBtn);
    VIEW(engine::GameObject, _awakenFilterAllSelected);
    VIEW(engine::GameObject, _awakenFilterNotFullSelected);
    VIEW(engine::GameObject, _awakenFilterFullSelected);

    static ParamRef MakeParam(IUISoulList* iUISoulList, int selectHeroId, int blockHeroId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    foundation::FilterManager& FilterManager() { return _filter; }
    foundation::FilterManager& filterManager() override { return _filter; }
    void CompleteFilter() override { BuildList(); }
    void BuildList();
    /// Chooses an awakening filter and lists again.
    void SetAwakenFilter(AwakenFilterType type);
    void OnConfirm();

    const std::vector<int>& shownHeroIds() const { return _shown; }
    int selectHeroId() const { return _selectHeroId; }
    int blockHeroId() const { return _blockHeroId; }

private:
    /// Sixteen soul slots are kept ready from the popup's creation.
    PooledSlots<SoulListSlot> _slotPool;
    /// The awakening filter's state, button text and marks, without listing again.
    void ShowAwakenFilter(AwakenFilterType type);
    void OnSelectSlot(int index, int heroId);
    IUISoulList* _iUISoulList = nullptr;
    int _selectHeroId = 0;
    int _blockHeroId = 0;
    AwakenFilterType _currentAwakenFilter = AwakenFilterType::All;
    foundation::FilterManager _filter;
    std::vector<int> _shown;
};

}  // namespace features

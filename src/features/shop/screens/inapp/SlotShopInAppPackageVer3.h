#pragma once
#include <memory>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/heroes/data/HeroTables.h"
#include "features/shop/data/InAppTables.h"
#include "foundation/core/FSMSystem.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

class SlotShopInAppPackageVer3;

/// The look and buttons of the package slot for one kind of product. The default state only resets the slot.
class PackageSlotState : public foundation::FSMState {
public:
    PackageSlotState(SlotShopInAppPackageVer3& outer, InAppProductType type) : _outer(&outer) {
        state = static_cast<int>(type);
    }
    void OnBegin(const foundation::FSMParam* param) override;
    virtual void Build();
    virtual void BuildBanner(const std::string& key);
    virtual void Buy();
    virtual void Info() {}
    virtual void Illust() {}

protected:
    /// The entry, its product, provider row and counter, taken from the slot.
    void takeEntry();
    bool objectiveMet() const;
    bool validTime() const;
    int bought() const;
    void lockedByObjective();
    SlotShopInAppPackageVer3* _outer;
    Ref<ShopInAppModel> _shopInAppModel;
    Ref<ShopInAppProductModel> _shopProductModel;
    Ref<InAppProviderModel> _providerModel;
    Ref<InappUser> _inAppUser;
};
using DefaultState = PackageSlotState;

/// Cash packs, packages, ad removal, premium products and adverts: price, purchases left, the purchase popup.
class BaseState : public PackageSlotState {
public:
    using PackageSlotState::PackageSlotState;
    void OnBegin(const foundation::FSMParam* param) override;
    void Build() override;
    void Info() override;
};

class PassState : public PackageSlotState {
public:
    using PackageSlotState::PackageSlotState;
    void OnBegin(const foundation::FSMParam* param) override;
    void Build() override;
    void Info() override;
};

/// A free product: the first claim is free, later ones cost an advert.
class FreeState : public PackageSlotState {
public:
    using PackageSlotState::PackageSlotState;
    void OnBegin(const foundation::FSMParam* param) override;
    void Build() override;
    void Buy() override;
};

/// A step-up chain: its banner opens the chain popup.
class ChainState : public PackageSlotState {
public:
    using PackageSlotState::PackageSlotState;
    void OnBegin(const foundation::FSMParam* param) override;
    void Build() override;
    void Buy() override {}
    void Info() override;

private:
    Ref<ShopInAppChainModel> _chainModel;
};

/// A hero skin: sold out once the hero wears it.
class SkinState : public PackageSlotState {
public:
    using PackageSlotState::PackageSlotState;
    void OnBegin(const foundation::FSMParam* param) override;
    void Build() override;
    void Buy() override;
    void Info() override;
    void Illust() override;

private:
    Ref<HeroSkinModel> _skinModel;
    bool _isSkinSoldOut = false;
};

ENUM(PackageSlotLook, int, CanPurchase = 0, Lock = 1, PurchaseComplete = 2)

/// One catalogue entry of the package, special and limited tabs: its banner (the picture carries its name), price or
/// claim text, purchases left, unlock objective and the end of its sale or premium period; buy and info start the
/// purchase.
class SlotShopInAppPackageVer3 : public CustomSlotInterface {
    COMPONENT(SlotShopInAppPackageVer3)
public:
    using SlotState = PackageSlotLook;
    VIEW(UITypeSetting, _stateType);
    VIEW(engine::Image, _bannerImage);
    VIEW(engine::Button, _infoBtn);
    VIEW(engine::Button, _buyBtn);
    VIEW(engine::Label, _objectiveText);
    VIEW(engine::Label, _costText);
    VIEW(engine::GameObject, _infoObj);
    VIEW(engine::Label, _countText);
    VIEW(engine::Button, _illustBtn);
    VIEW(engine::GameObject, _loadingObj);
    VIEW(engine::Label, _limitTimeText);

    static ParamRef MakeParam(int shopInAppModelId);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Reset();
    void BuildLimitTime();
    void setLook(SlotState look) { _stateType->active(look); }
    Ref<ShopInAppModel> entry() const { return _shopInAppModel; }
    Ref<ShopInAppProductModel> product() const { return _shopProductModel; }
    /// Which activation of the slot is current: a banner that arrives for an earlier one is dropped.
    int activation() const { return _activation; }

private:
    void OnTickPeriod();
    foundation::FSMSystem<InAppProductType, PackageSlotState> _fsmSystem;
    Ref<ShopInAppModel> _shopInAppModel;
    Ref<ShopInAppProductModel> _shopProductModel;
    foundation::RemainTimer _periodTimer;
    int _activation = 0;
};

}  // namespace features

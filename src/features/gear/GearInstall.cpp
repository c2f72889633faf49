/*
 * Hooks the gear feature into registries and function slots that shared code owns. One call adds
 * the gear components to the component registry, then fills two callbacks, one for stats and one
 * for equipment views, and last gives the screen test parameter makers for a number of gear
 * screens. The lambdas run later than the call itself, so the tables they read have to be loaded
 * by the time they are used, not before the install.
 */
#include "features/gear/GearInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/battle/battle/records/StatLayers.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/gear/logic/EnchantLogic.h"
#include "features/gear/screens/AlchemyPopups.h"
#include "features/gear/screens/EmblemScreens.h"
#include "features/gear/screens/EquipmentRewardPopups.h"
#include "features/gear/screens/EquipmentSlots.h"
#include "features/gear/screens/PageAlchemy.h"
#include "features/gear/screens/PanelHeroInfoEquip.h"
#include "features/gear/screens/PopupEquipInfo.h"
#include "features/gear/screens/UIEnchant.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIManager.h"

namespace features {

void installGear() {
    using engine::ComponentRegistry;
    // The type argument is the whole registration, so a new gear component needs its own line in
    // this list.
    ComponentRegistry::add<SlotEquip>();
    ComponentRegistry::add<SlotEquipList>();
    ComponentRegistry::add<SlotEquipMount>();
    ComponentRegistry::add<SlotEquipInfoCrest>();
    ComponentRegistry::add<SlotEquipInfo>();
    ComponentRegistry::add<SlotEquipCrestRate>();
    ComponentRegistry::add<PopupEquipCrestRate>();
    ComponentRegistry::add<PopupToastInfoEquip>();
    ComponentRegistry::add<PopupEquipInfo>();
    ComponentRegistry::add<PanelHeroInfoEquip>();
    ComponentRegistry::add<SlotEmblem>();
    ComponentRegistry::add<SlotEmblemCrest>();
    ComponentRegistry::add<PopupEmblem>();
    ComponentRegistry::add<PopupEmblemCraft>();
    ComponentRegistry::add<PopupToastInfoEmblem>();
    ComponentRegistry::add<PopupEmblemReinforceInfo>();
    ComponentRegistry::add<PopupEmblemCrestInfo>();
    ComponentRegistry::add<EnchantSlotTextObj>();
    ComponentRegistry::add<SlotEnchant>();
    ComponentRegistry::add<UIEnchant>();
    ComponentRegistry::add<PopupEnchantBubble>();
    ComponentRegistry::add<SlotAlchemyEquip>();
    ComponentRegistry::add<SlotAlchemySpecialHero>();
    ComponentRegistry::add<SlotAlchemyEquipList>();
    ComponentRegistry::add<UIAlchemyResult>();
    ComponentRegistry::add<PageAlchemy>();
    ComponentRegistry::add<PopupAlchemyRefresh>();
    ComponentRegistry::add<PopupAlchemyRate>();
    ComponentRegistry::add<PopupAlchemyEquipInfo>();
    ComponentRegistry::add<PopupAlchemyConfirm>();
    ComponentRegistry::add<PopupResultItemEquipReward>();
    ComponentRegistry::add<SlotResultItemEquipSelect>();
    ComponentRegistry::add<PopupResultItemEquipSelect>();
    ComponentRegistry::add<SlotEquipmentRateList>();
    ComponentRegistry::add<PopupResultItemRateEquipment>();

    // The stat layers reach the role enchant through this slot and need no include of the gear
    // code. The lambda asks EnchantLogic at each call, so no bonus is stored here.
    StatLayers::terms().enchantBonus = [](foundation::Role role) { return EnchantLogic::GetEnchantStat(role); };
    // The hook is handed a plain Bean, so the cast decides: something other than an EquipmentView
    // leaves at once, and a view without a model is passed over. The refresh is asked for by the
    // hero id of the piece's model, not by the piece.
    foundation::ResultItemUtil::updateCanEquip = [](const engine::Ref<foundation::Bean>& bean) {
        auto view = bean.as<EquipmentView>();
        if (!view) return;
        if (auto model = view->getModel()) EquipmentDataSet::UpdateCanEquip(model->hero_id);
    };

    // What the screen test opens each screen with.
    using Type = UI::Type;
    using T = foundation::ResultItemTarget;
    auto& samples = UIManager::sampleParams();
    // Picks the piece when a sample is opened, so rows loaded after the install are seen. It takes
    // the first row's id as a Rare piece; with no rows it returns EquipmentData::Default, which
    // keeps front() off an empty list.
    auto firstPiece = [] {
        auto list = EquipmentDataSet::GetModelList();
        return list.empty() ? EquipmentData::Default : EquipmentData(list.front()->id, 1, EquipRarity::Rare);
    };
    // firstPiece is captured by copy because the stored lambda outlives installGear; a reference
    // to the local would dangle.
    samples.set(Type::EquipInfo, [firstPiece] { return PopupEquipInfo::MakeParam(firstPiece()); });
    samples.set(Type::HeroInfoToastEquip, [firstPiece] { return PopupToastInfoEquip::MakeParam(firstPiece()); });
    samples.set(Type::Emblem, [] { return PopupEmblem::MakeParam(3); });
    samples.set(Type::EmblemCraft, [] { return PopupEmblemCraft::MakeParam(4); });
    samples.set(Type::EmblemToastInfo, [] { return PopupToastInfoEmblem::MakeParam(3); });
    samples.set(Type::Alchemy, [] { return PageAlchemy::makeParam(false); });
    samples.set(Type::AlchemyRefresh, [] { return PopupAlchemyRefresh::MakeParam(1); });
    samples.set(Type::AlchemyEquipInfo, [] { return PopupAlchemyEquipInfo::MakeParam(2, 1); });
    // Calculate must run before the parameters are made, since a new AlchemyUtil stands at tier 0
    // with zero costs. Here it works out hero 1 at tier 1.
    samples.set(Type::AlchemyConfirm, [] {
        auto util = std::make_shared<AlchemyUtil>();
        util->Calculate(1, 1);
        return PopupAlchemyConfirm::makeParam(foundation::Attribute::Fire, 1, util, 2);
    });
    // The view is filled by hand, so this popup can be opened without a real reward.
    samples.set(Type::ResultItemEquipReward, [] {
        auto view = engine::makeRef<EquipmentView>();
        view->equipment_id = 1004;
        view->tier = 2;
        view->rarity = EquipRarity::Epic;
        view->is_new = true;
        return PopupResultItemEquipReward::MakeParam(view, nullptr);
    });
    samples.set(Type::ResultItemEquipSelect,
                [] { return PopupResultItemEquipSelect::MakeParam(T::PickEquipmentCondition, 4, nullptr); });
    samples.set(Type::ResultItemRateEquip,
                [] { return PopupResultItemRateEquipment::MakeParam(T::RandomEquipmentCondition, 5); });
}

}  // namespace features

/*
 * Plugs the familiar and pet features into tables that other code owns: reward icons and names,
 * the component registry, the battle modes, the shortcut hook and the sample parameters. Apart
 * from the plain registrations, what it stores are functions that read the familiar tables and the
 * worn familiar when they are called, so their answers follow the data of that moment. The
 * shortcut hook is the one entry that wraps an earlier value.
 */
#include "features/companions/CompanionsInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "features/companions/battle/CombatPetDungeonStates.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/screens/familiar/FamiliarWidgets.h"
#include "features/companions/screens/familiar/PopupFamiliarEnchant.h"
#include "features/companions/screens/familiar/PopupFamiliarExchange.h"
#include "features/companions/screens/familiar/PopupFamiliarInfo.h"
#include "features/companions/screens/familiar/PopupFamiliarList.h"
#include "features/companions/screens/familiar/PopupFamiliarResult.h"
#include "features/companions/screens/familiar/PopupFamiliarTranscend.h"
#include "features/companions/screens/familiar/UIFamiliar.h"
#include "features/companions/screens/pet/PagePetDungeon.h"
#include "features/companions/screens/pet/PopupPetInfo.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIManager.h"

namespace features {

namespace {
/// The familiar the sample screens show: the worn one, else the first of the table.
int sampleFamiliar() {
    if (auto f = FamiliarDataSet::useFamiliar()) return f->familiar_id;
    auto rows = FamiliarDataSet::getModelList();
    // An empty table gives id 1, so the callers get a number to pass on even when no row stands
    // behind it.
    return rows.empty() ? 1 : rows.front()->id;
}
}  // namespace

// The order matters for the shortcut hook: it is copied once, so answers meant to survive must be
// in place before this runs. A handler assigned later without wrapping this one takes the familiar
// list's answer away.
void installCompanions() {
    using engine::ComponentRegistry;
    foundation::ResultItemUtil::iconSources[foundation::ResultItemTarget::FamiliarSoul] = [](int id) {
        // The row is fetched first so that an id without one gives a default-built key instead of
        // asking for the icon of an unknown soul.
        auto row = FamiliarDataSet::getModel(id, 0);
        return row ? FamiliarDataSet::getSoulIcon(row->id) : foundation::SpriteKey{};
    };
    // A familiar reward names the familiar row at its index, with the row's grade.
    foundation::ResultItemUtil::nameSources[foundation::ResultItemTarget::Familiar] =
        [](int idx) -> std::optional<std::string> {
        // The number here is a row index, while the soul source above takes a familiar id; the two
        // are not interchangeable. A missing row gives nullopt, which the caller can tell apart
        // from an empty name.
        auto row = FamiliarDataSet::getModelByIdx(idx);
        if (!row) return std::nullopt;
        return FamiliarDataSet::getFamiliarName(row->id) + " " + FamiliarDataSet::getFamiliarGrade(row->grade);
    };
    // The component is named as a template argument, so the list is kept by hand: a new familiar
    // or pet component needs a registration line of its own.
    ComponentRegistry::add<ObjFamiliarGrade>();
    ComponentRegistry::add<ObjFamiliarButton>();
    ComponentRegistry::add<SlotFamiliarList>();
    ComponentRegistry::add<PopupFamiliarList>();
    ComponentRegistry::add<SlotFamiliarNew>();
    ComponentRegistry::add<PopupFamiliarNew>();
    ComponentRegistry::add<SlotFamiliarEffect>();
    ComponentRegistry::add<FamiliarTranscendList>();
    ComponentRegistry::add<PopupFamiliarInfo>();
    ComponentRegistry::add<PopupFamiliarEffectList>();
    ComponentRegistry::add<PopupFamiliarEvolutionInfo>();
    ComponentRegistry::add<PopupFamiliarEnchant>();
    ComponentRegistry::add<PopupFamiliarTranscend>();
    ComponentRegistry::add<SlotFamiliarTranscendEffect>();
    ComponentRegistry::add<PopupFamiliarResult>();
    ComponentRegistry::add<SlotFamiliarResult>();
    ComponentRegistry::add<PopupToastInfoFamiliarCarryingEffect>();
    ComponentRegistry::add<SlotFamiliarSkinList>();
    ComponentRegistry::add<UIFamiliar>();
    ComponentRegistry::add<PopupFamiliarExchange>();
    ComponentRegistry::add<PopupFamiliarExchangeChoose>();
    ComponentRegistry::add<PetEffectList>();
    ComponentRegistry::add<PopupPetInfo>();
    ComponentRegistry::add<SlotPetAscendItem>();
    ComponentRegistry::add<PopupPetAscendValue>();
    ComponentRegistry::add<PopupPetSubInfo>();
    ComponentRegistry::add<PagePetDungeon>();
    ComponentRegistry::add<PopupPetDungeonReward>();
    ComponentRegistry::add<SlotPetPackage>();
    ComponentRegistry::add<PopupPetPackage>();
    ComponentRegistry::add<PopupBattleResultPetDungeon>();
    installPetDungeonBattle();

    // The shortcut to the familiar list opens it for the main party; other shortcuts keep their answer.
    auto previous = UIManager::hooks().shortCutParam;
    // The earlier hook is captured by value because the local is gone when the lambda runs.
    // Reading the hook afresh inside the lambda would find this same lambda and recurse without
    // end. With no earlier hook, other types get a null parameter.
    UIManager::hooks().shortCutParam = [previous](UI::Type type) -> ParamRef {
        if (type == UI::Type::FamiliarList) return PopupFamiliarList::MakeParam(PartyType::Basic);
        return previous ? previous(type) : nullptr;
    };

    using Type = UI::Type;
    auto& samples = UIManager::sampleParams();
    samples.set(Type::FamiliarList, [] { return PopupFamiliarList::MakeParam(PartyType::Basic); });
    samples.set(Type::FamiliarNew, [] { return PopupFamiliarNew::makeParam(sampleFamiliar(), 1); });
    samples.set(Type::FamiliarInfo, [] { return PopupFamiliarInfo::MakeParam(sampleFamiliar(), PartyType::Basic); });
    samples.set(Type::FamiliarEffectList, [] { return PopupFamiliarEffectList::MakeParam(sampleFamiliar()); });
    samples.set(Type::FamiliarEnchant, [] { return PopupFamiliarEnchant::MakeParam(sampleFamiliar()); });
    samples.set(Type::FamiliarCarryingEffect,
                [] { return PopupToastInfoFamiliarCarryingEffect::MakeParam(sampleFamiliar(), 0, 0, 0); });
    samples.set(Type::FamiliarTranscend, [] {
        int id = sampleFamiliar();
        // With a row, each effect id is followed by this familiar's level in it: effects 4, 7 and
        // 9 at levels 2, 0 and 1 give (id, 4, 2, 7, 0, 9, 1). Without a row, effects 1, 2 and 3
        // stand in at level 0.
        auto t = FamiliarDataSet::GetFamiliarTranscendModel(id);
        auto lv = [id](int e) { return FamiliarDataSet::GetFamiliarTranscendEffectLevel(id, e); };
        return t ? PopupFamiliarTranscend::MakeParam(id, t->effect_id_1, lv(t->effect_id_1), t->effect_id_2,
                                                     lv(t->effect_id_2), t->effect_id_3, lv(t->effect_id_3))
                 : PopupFamiliarTranscend::MakeParam(id, 1, 0, 2, 0, 3, 0);
    });
    samples.set(Type::FamiliarResult, [] {
        // Unlike the other familiar samples this does not fall back to the first row of the table:
        // no worn familiar, or one without a row, gives index 0. The popup takes a row index, not
        // a familiar id.
        auto f = FamiliarDataSet::useFamiliar();
        auto row = f ? f->getModel() : nullptr;
        return PopupFamiliarResult::MakeParam(row ? row->idx : 0);
    });
    samples.set(Type::PetSubInfo, [] {
        // Both texts are looked up when the sample is asked for, so the install does not depend on
        // the locale being loaded.
        return PopupPetSubInfo::MakeParam(foundation::Locale::get("PET.STAT_BUFF_INFO_TITLE"),
                                          foundation::Locale::get("PET.STAT_BUFF_INFO_DESC"));
    });
}

}  // namespace features

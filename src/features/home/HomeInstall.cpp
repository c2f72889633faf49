/*
 * Ties the home screens and the shared UI code to the game's data. install() registers the
 * component types, then fills callback slots owned by foundation and feature classes, so that
 * those can ask for sounds, popups, stats or loading covers through a plain function. Most of the
 * lambdas read their data set or manager when they are called, not while installing, so they
 * follow the player and tables of that moment.
 */
#include "features/home/HomeInstall.h"
#include "features/gear/logic/EnchantLogic.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/home/logic/HomeEntryChain.h"
#include "features/home/screens/InfoToasts.h"
#include "features/home/screens/ObjSoul.h"
#include "features/home/screens/PageQuickMenu.h"
#include "features/home/screens/PopupGameReview.h"
#include "features/home/screens/UIBottomMenu.h"
#include "features/home/screens/UIEnumInfo.h"
#include "features/home/screens/UIHome.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/session/Comm.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/ServerLoadingLateResponsePolicy.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/NoEmptySlotPromptSave.h"
#include "foundation/ui/SlotStat.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIWidgets.h"

using foundation::LoadingManager;
using foundation::LoadingType;

namespace home {

// Apart from the system popup at the end, the hooks are plainly assigned: whatever a slot held
// before is replaced, and a later assignment to the same slot wins.
void install() {
    engine::ComponentRegistry::add<PopupGameReview>();
    engine::ComponentRegistry::add<UIEnumInfo>();
    engine::ComponentRegistry::add<ObjSoul>();
    engine::ComponentRegistry::add<UIBottomMenu>();
    engine::ComponentRegistry::add<UIHome>();
    engine::ComponentRegistry::add<PageQuickMenu>();
    engine::ComponentRegistry::add<PopupToastInfoAbility>();
    engine::ComponentRegistry::add<PopupToastInfoLevel>();
    engine::ComponentRegistry::add<PopupToastInfoAtk>();
    engine::ComponentRegistry::add<PopupToastInfoEtc>();
    // The toasts need a hero: the first of the table, its first grade effect. Without the tables there is no grade
    // effect to name, and a carrying effect of no row names nothing.
    UIManager::sampleParams().set(UI::Type::HeroInfoToastAbility, [] {
        using Ability = PopupToastInfoAbility;
        auto heroes = features::HeroDataSet::getHeroModelList();
        // The empty check has to come before front(), which is undefined on an empty list. An
        // empty table and a missing grade effect both leave effect null and share the fallback
        // below.
        auto effect = heroes.empty() ? nullptr
                                     : features::HeroDataSet::GetGradeEffectModel(heroes.front()->id,
                                                                                  features::HeroModel::EFFECT_GRADE_1);
        if (!effect) return Ability::MakeParam(Ability::EffectType::CarryingEffect, 0, 0);
        return Ability::MakeParam(Ability::EffectType::HeroGradeEffect, effect->id,
                                  features::HeroModel::EFFECT_GRADE_1);
    });
    UIManager::sampleParams().set(UI::Type::HeroInfoToastLevel, [] {
        auto heroes = features::HeroDataSet::getHeroModelList();
        // Id 0 stands in when the hero table is empty, so a parameter is still made.
        return PopupToastInfoLevel::MakeParam(heroes.empty() ? 0 : heroes.front()->id, true);
    });
    engine::ComponentRegistry::add<SlotUnitThumb>();

    // The id is looked up on each call, so it follows a change of player; without a player it is
    // 0.
    NoEmptySlotPromptSave::accountIdSource = [] {
        auto player = features::PlayerDataSet::getPlayer();
        return player ? player->id : 0;
    };

    UIButtonUtil::playClickSound = [](const std::string& kind) {
        // The kind arrives as text and must match the name of a SoundClickType value. An unknown
        // name plays nothing and leaves a warning with the name in the log.
        if (auto type = engine::enumTryParse<foundation::SoundClickType>(kind))
            foundation::SoundManager::playClickSound(*type);
        else
            engine::Log::w("[UI] no click sound kind {}", kind);
    };

    UISoundPlay::playBGM = [](const std::string& name) { foundation::SoundManager::playBGM(name); };
    UISoundPlay::playEffect = [](const std::string& name) {
        foundation::SoundManager::playRealSound(foundation::SoundType::Effect, name);
    };

    features::ContentsDataSet::playToast = [](const std::string& text) { UIManager::playToast(text); };
    foundation::Locale::showConfirm = [](const std::string& text) { UIManager::showYesPopup(text); };

    // Bound by reference: the assignments below must reach the shared sources, and a plain auto
    // would fill a copy that is then thrown away. The hooks further down are bound the same way.
    auto& stat = SlotStat::sources();
    // The party type crosses this boundary as an int and is cast back without a range check, so
    // callers must pass the value of a PartyType.
    stat.partyEnhanceName = [](int type) {
        return features::PartyDataSet::GetPartyTypeStatNameStr(static_cast<features::PartyType>(type));
    };
    stat.partyEnhanceValue = [](int type) {
        return features::PartyDataSet::GetPartyEnhanceEffectValue(static_cast<features::PartyType>(type));
    };
    stat.accountAtkBuff = [] {
        auto buff = features::PlayerDataSet::GetPlayerBuff(1);
        // A missing buff and an inactive one both count as 0, so callers can add the result
        // without a check. The null test stands first because IsBuffActive is called through the
        // pointer.
        return buff && buff->IsBuffActive() ? buff->GetCombatBuffStat(foundation::StatType::Atk) : 0.f;
    };
    stat.enchantStat = [](foundation::Role role) { return features::EnchantLogic::GetEnchantStat(role); };

    auto& h = UIManager::hooks();
    h.eventUpdateCheck = &HomeEntryChain::eventUpdateCheck;
    h.selectBottomMenuTab = [](UI::Type tabScreen) {
        // The tab is changed through the menu's own click handler, so it takes the same path as a
        // tap. While there is no bottom menu the request is dropped.
        if (auto* menu = UIManager::get<UIBottomMenu>(UI::Type::BottomMenu))
            menu->onClickBtn(UIBottomMenu::GetBottomMenuType(tabScreen));
    };
    // The stage sets stageMainClick and the party edit's shortcut parameters; the familiars' install answers for
    // the familiar list.
    h.isStageMode = [] { return features::CombatMain::IsStageMode(); };
    h.startTransparentLoading = [] { LoadingManager::startLoading(LoadingType::Transparent); };
    // Unlike the assignments around it, this call takes effect during install.
    foundation::ServerLoadingLateResponsePolicy::gateScreens();
    h.isLoadingShown = [] { return LoadingManager::GetNowLoading(); };
    h.startCommonLoading = [](std::function<void()> covered) {
        // The callback is moved on to the loading manager, which takes over the caller's function.
        // Start and end both name LoadingType::Common; changing one means changing the other.
        LoadingManager::startLoading(LoadingType::Common, std::move(covered));
    };
    h.endCommonLoading = [] { LoadingManager::endLoading(LoadingType::Common); };

    // Set only when the slot is still empty, so a system popup handler installed earlier is kept.
    // The order of installs therefore matters here.
    if (!foundation::Comm::hooks().showSystemPopup)
        foundation::Comm::hooks().showSystemPopup = [](const std::string& message, std::function<void()> onConfirm) {
            UIManager::showSystemPopup(message, std::move(onConfirm));
        };
}

}  // namespace home

/*
 * Makes the option and account popups known to the engine's component registry, then gives
 * UIManager sample parameters for the three of them that are shown with a parameter here. The
 * registrations include the tab pages nested in both option popups. The samples are handed over as
 * functions, not as ready values, so installing reads no player data; the account confirmation
 * collects its player, captain and CS id inside its function.
 */
#include "features/platform/options/OptionsInstall.h"

#include "engine/animation/SkeletonAnimation.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/widgets/Toggle.h"
#include "features/platform/account/screens/AccountPopups.h"
#include "features/platform/options/GameSettingPage.h"
#include "features/platform/options/PopupGameOption.h"
#include "features/platform/options/PopupGameOptionChina.h"
#include "features/platform/options/PopupOption.h"
#include "features/player/data/PlayerBeans.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/ui/UIManager.h"

namespace platform {

void installOptions() {
    using engine::ComponentRegistry;
    // The language list is one toggle group; the captains are skeletons on the screen.
    if (!ComponentRegistry::has("ToggleGroup")) ComponentRegistry::add<engine::ToggleGroup>();
    // The two engine widgets are added only if the registry lacks them, so another installer may
    // have brought them in first. The option classes below are added without such a check.
    if (!ComponentRegistry::has("SkeletonGraphic")) ComponentRegistry::add<engine::SkeletonGraphic>();
    ComponentRegistry::add<PopupGameOptionChina>();
    // The nested pages have the same class names in both popups. OPTION_PAGE puts the outer name
    // in front, here "PopupGameOptionChina.PopupGameOptionGameSetting", which keeps the two
    // families apart in the registry.
    ComponentRegistry::add<PopupGameOptionChina::PopupGameOptionGameSetting>();
    ComponentRegistry::add<PopupGameOptionChina::PopupGameOptionUserSetting>();
    ComponentRegistry::add<PopupGameOptionChina::PopupGameOptionService>();
    ComponentRegistry::add<PopupGameOptionChinaLogout>();
    ComponentRegistry::add<PopupGameOptionChinaCoupon>();
    ComponentRegistry::add<PopupGameOption>();
    ComponentRegistry::add<PopupGameOption::PopupGameOptionGameSetting>();
    ComponentRegistry::add<PopupGameOption::PopupGameOptionUserSetting>();
    ComponentRegistry::add<PopupGameOption::PopupGameOptionService>();
    ComponentRegistry::add<PopupGameOptionFAQ>();
    ComponentRegistry::add<PopupGameOptionContactUs>();
    ComponentRegistry::add<PopupGameOptionLanguage>();
    ComponentRegistry::add<PopupGameOptionAccount>();
    ComponentRegistry::add<PopupGameOptionAccountReset>();
    ComponentRegistry::add<PopupGameOptionLoadingAccount>();
    ComponentRegistry::add<PopupGameOptionLoadingAccountConfirm>();
    ComponentRegistry::add<PopupOption>();

    using Type = UI::Type;
    auto& samples = UIManager::sampleParams();
    samples.set(Type::OptionAccount, [] { return PopupGameOptionAccount::MakeParam(AccountType::Google); });
    samples.set(Type::OptionAccountReset,
                [] { return PopupGameOptionAccountReset::MakeParam(AccountResetType::Delete); });
    samples.set(Type::OptionPlatformLoadingAccountConfirm, [] {
        // The player's own account stands for the one a sign-in would find.
        auto me = features::PlayerDataSet::getPlayer();
        // The sample gets a Player object of its own, filled by copying, so a popup working on it
        // does not touch the live player record. With no player loaded it stays as constructed.
        auto player = engine::makeRef<features::Player>();
        if (me) *player = *me;
        return PopupGameOptionLoadingAccountConfirm::MakeParam(AccountType::Google, player,
                                                               features::PlayerDataSet::GetPlayerCaptain(),
                                                               features::PlayerDataSet::getCsId());
    });
}

}  // namespace platform

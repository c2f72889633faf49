/*
 * Fills the function slots through which the engine, the options and the buff slots reach sign-in,
 * adverts, push settings and the store. Calling install only assigns these slots; the work happens
 * when a screen calls one, so it has to run before they are used. The prompt slot gets ask, which
 * answers with a text for consent and with no value for a refusal.
 */
#include "features/platform/PlatformInstall.h"

#include "engine/device/PlatformServices.h"
#include "features/platform/account/logic/PlatformSignIn.h"
#include "features/platform/ads/AdsManager.h"
#include "features/platform/notify/PushDataSet.h"
#include "features/platform/options/OptionsPorts.h"
#include "features/platform/sdk/AmbriskManager.h"
#include "features/platform/signin/SignInManager.h"
#include "features/player/screens/PlayerBuffSlots.h"
#include "foundation/core/BuildConfig.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"

namespace platform {
namespace {
using Answer = engine::PlatformServices::Answer;

/// The stand-ins' questions to the player. The configuration's "sdk_prompts" names the questions asked in a small
/// dialog that can be cancelled ("login,advert"); every other question takes its usual answer.
void ask(const std::string& kind, const std::string& detail, Answer answer) {
    // The added commas make the search match whole names: "login,advert" becomes ",login,advert,",
    // in which ",login," is found, while "login2" would not match. Spaces are not trimmed, so
    // "login, advert" names only the login.
    auto asked = "," + foundation::BuildConfig::get("sdk_prompts") + ",";
    bool dialog = (kind == "advert" || kind == "login") && asked.find("," + kind + ",") != std::string::npos;
    if (!dialog) {
        answer(kind == "advert" ? std::string("watched") : detail);
        return;
    }
    // Both buttons need the same answer, so it moves into shared ownership, and from here on only
    // the shared one may be called.
    auto shared = std::make_shared<Answer>(std::move(answer));
    using foundation::Locale;
    if (kind == "advert") {
        UIManager::showYesnoPopup(
            Locale::get("PLATFORM.AD_STANDIN_DESC"), [shared] { (*shared)("watched"); },
            [shared] { (*shared)(std::nullopt); }, Locale::get("PLATFORM.AD_STANDIN_WATCH"),
            Locale::get("PLATFORM.AD_STANDIN_CLOSE"));
        return;
    }
    // Agreeing hands back the detail the question came with, the same answer a login gets without
    // a dialog.
    UIManager::showYesnoPopup(
        Locale::getValue("PLATFORM.LOGIN_STANDIN_DESC", detail), [shared, detail] { (*shared)(detail); },
        [shared] { (*shared)(std::nullopt); }, Locale::get("PLATFORM.LOGIN_STANDIN_SIGNIN"),
        Locale::get("PLATFORM.LOGIN_STANDIN_CANCEL"));
}
}  // namespace

void install() {
    engine::PlatformServices::prompt = &ask;
    PlatformSignIn::starter = [](AccountType type) {
        if (type == AccountType::IOS)
            SignInManager::OnIosSignIn();
        else
            SignInManager::OnGoogleSignIn();
    };
    auto& ports = OptionsPorts::get();
    // The cast goes by number, so the two store enums must keep equal values for the same store.
    ports.store = [] { return static_cast<ServiceStore>(static_cast<int>(AmbriskManager::GetStore())); };
    // No value means the push settings are not there, which differs from a setting that is off.
    ports.guildTorchPush = []() -> std::optional<bool> {
        auto push = PushDataSet::GetPlayerPush();
        if (!push) return std::nullopt;
        return push->IsPush(PushContents::GuildTorch);
    };
    ports.setGuildTorchPush = [](bool on) { PushLogic::SetIsPush(PushContents::GuildTorch, on, nullptr); };
    features::SlotPlayerBuff::showAdvert = [](std::function<void()> completed) {
        AdsManager::Show(AdType::Gacha, std::move(completed), nullptr);
    };
}

}  // namespace platform

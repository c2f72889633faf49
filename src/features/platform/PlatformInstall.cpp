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

/// The stand-ins' questions to the player. With "sdk_prompts=1" in the configuration the advert is a small
/// dialog that can be watched to the end or closed early; otherwise every question takes its usual answer.
void ask(const std::string& kind, const std::string& detail, Answer answer) {
    if (foundation::BuildConfig::get("sdk_prompts") != "1" || kind != "advert") {
        answer(kind == "advert" ? std::string("watched") : detail);
        return;
    }
    auto shared = std::make_shared<Answer>(std::move(answer));
    UIManager::showYesnoPopup(
        foundation::Locale::get("PLATFORM.AD_STANDIN_DESC"), [shared] { (*shared)("watched"); },
        [shared] { (*shared)(std::nullopt); }, foundation::Locale::get("PLATFORM.AD_STANDIN_WATCH"),
        foundation::Locale::get("PLATFORM.AD_STANDIN_CLOSE"));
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
    ports.store = [] { return static_cast<ServiceStore>(static_cast<int>(AmbriskManager::GetStore())); };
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

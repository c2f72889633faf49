#include "features/home/HomeInstall.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/home/logic/HomeEntryChain.h"
#include "features/home/screens/ObjSoul.h"
#include "features/home/screens/PageQuickMenu.h"
#include "features/home/screens/PopupGameReview.h"
#include "features/home/screens/UIBottomMenu.h"
#include "features/home/screens/UIEnumInfo.h"
#include "features/home/screens/UIHome.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/session/Comm.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/ServerLoadingLateResponsePolicy.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/NoEmptySlotPromptSave.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIWidgets.h"

using foundation::LoadingManager;
using foundation::LoadingType;

namespace home {

void install() {
    engine::ComponentRegistry::add<PopupGameReview>();
    engine::ComponentRegistry::add<UIEnumInfo>();
    engine::ComponentRegistry::add<ObjSoul>();
    engine::ComponentRegistry::add<UIBottomMenu>();
    engine::ComponentRegistry::add<UIHome>();
    engine::ComponentRegistry::add<PageQuickMenu>();
    engine::ComponentRegistry::add<SlotUnitThumb>();

    NoEmptySlotPromptSave::accountIdSource = [] {
        auto player = features::PlayerDataSet::getPlayer();
        return player ? player->id : 0;
    };

    UIButtonUtil::playClickSound = [](const std::string& kind) {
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

    auto& h = UIManager::hooks();
    h.eventUpdateCheck = &HomeEntryChain::eventUpdateCheck;
    h.selectBottomMenuTab = [](UI::Type tabScreen) {
        if (auto* menu = UIManager::get<UIBottomMenu>(UI::Type::BottomMenu))
            menu->onClickBtn(UIBottomMenu::GetBottomMenuType(tabScreen));
    };
    // TODO(stage): stageMainClick is UIStageMain::OnClickBtn, which opens the world map; shortCutParam gives
    // PagePartyEdit::MakeParam of the Basic party. TODO(companions): PopupFamiliarList::MakeParam of the Basic party.
    h.isStageMode = [] { return features::CombatMain::IsStageMode(); };
    h.startTransparentLoading = [] { LoadingManager::startLoading(LoadingType::Transparent); };
    if (!h.isHandlingLateResponse)
        h.isHandlingLateResponse = [] {
            return foundation::ServerLoadingLateResponsePolicy::Shared().IsHandlingLateResponse();
        };
    h.isLoadingShown = [] { return LoadingManager::GetNowLoading(); };
    h.startCommonLoading = [](std::function<void()> covered) {
        LoadingManager::startLoading(LoadingType::Common, std::move(covered));
    };
    h.endCommonLoading = [] { LoadingManager::endLoading(LoadingType::Common); };

    if (!foundation::Comm::hooks().showSystemPopup)
        foundation::Comm::hooks().showSystemPopup = [](const std::string& message, std::function<void()> onConfirm) {
            UIManager::showSystemPopup(message, std::move(onConfirm));
        };
}

}  // namespace home

#include "features/companions/screens/pet/PagePetDungeon.h"

#include "features/battle/battle/engine/CombatMain.h"
#include "features/companions/battle/CombatPetDungeonStates.h"
#include "features/companions/data/PetDataSet.h"
#include "features/companions/logic/PetLogic.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;

void PagePetDungeon::onCreate() {
    PageWorldmapContents::onCreate();
    _worldmapHome = std::make_unique<UIWorldmapHome>(*this, true);
    if (_homeBtn) _homeBtn->onClick.add(*this, [this] { _worldmapHome->OnClickHomeBtn(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _rewardBtn->onClick.add(*this, [] { UIManager::show(UI::Type::PetDungeonReward); });
    _formationBtn->onClick.add(
        *this, [] { UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(PartyType::PetDungeon), true); });
    _challengeBtn->onClick.add(*this, [this] { OnClickStartBtn(); });
    _remainTimer.setCompleteCallback([this] { PetLogic::DungeonPage([this] { BuildTimer(); }); });
}

void PagePetDungeon::onActivate(const ParamRef& param) {
    PageWorldmapContents::onActivate(param);
    BuildTimer();
    BuildRecord();
}

void PagePetDungeon::BuildRecord() {
    auto d = PetDataSet::GetPlayerPetDungeon();
    _bestLevelText->setText(Locale::getValue("PET.BEST_RECORD", ZUtil::commaNotation(d ? d->level : 0)));
    _ticketText->setText(Locale::getValue("PET.TRY_COUNT", ZUtil::commaNotation(d ? d->ticket_count : 0)));
}

void PagePetDungeon::BuildTimer() {
    auto d = PetDataSet::GetPlayerPetDungeon();
    if (!d) {
        _remainTimer.Stop();
        return;
    }
    // A refresh time in the past, or none, starts no countdown, yet its time left is written, as zero.
    _remainTimer.Start(*_remainTimeText, d->refresh_at, UITicketTimer::PastEnd::DrawnEvenUnset);
}

void PagePetDungeon::OnClickStartBtn() {
    // Without a ticket the tap only tells so: the back key is not blocked for a start that never begins.
    auto d = PetDataSet::GetPlayerPetDungeon();
    if (!d || d->ticket_count < 1) {
        UIManager::playToast(Locale::get("SERVER_lack_ticket"));
        return;
    }
    PageWorldmapContents::OnClickStartBtn();
    ContentLobby::ConfirmPartyThenStart(*this, PartyType::PetDungeon, [this] { StartBattle(); });
}

void PagePetDungeon::StartBattle() {
    PetLogic::DungeonBattleStart(
        [this] {
            platform::PluginManager::LogEvent("log_mode_Steel_Cemetery_combat", false);
            setBlockBack(false);
            UIManager::hide(*this);
            if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::PetDungeonReady);
        },
        [this] { AfterStartFail(); },
        [this] {
            BuildTimer();
            BuildRecord();
        });
}

void PopupPetDungeonReward::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    // The preview names what is paid, pet crystals, and a tap explains them. It is the amount of no particular
    // fight, 0, which the slot leaves unwritten: a reward reading 0 would look like a preview that pays nothing.
    _coreSlot->OnCreate();
    _coreSlot->BuildKind(foundation::ResultItem::Target::PetCrystal, 0);
}

void SlotPetPackage::Purchase() {
    auto product = entry();
    if (!product) return;
    auto provider = InAppDataSet::GetInAppProviderModel(product->key);
    auto price = provider ? InAppDataSet::GetInAppProviderPriceModel(provider->code) : nullptr;
    auto resource = PlayerDataSet::playerResource();
    // Tokens enough for the price buy the step with them at once; without them the shop's own purchase runs.
    if (price && resource && resource->purchase_token >= price->GetPrice())
        InAppLogic::BuyPurchaseToken(provider, nullptr);
    else
        InAppLogic::callbackBuy(product);
}

void PopupPetPackage::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _slotPool = std::make_unique<SlotPool<SlotPetPackage>>(*_slotPrent, _tempSlot->gameObject(), 3);
}

void PopupPetPackage::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto settings = PetDataSet::GetPetConstModel();
    int group = settings ? settings->shop_id : 0;
    auto chain = InAppDataSet::GetChainModel(group);
    _titleText->setText(chain ? Locale::get(chain->title_locale_key) : Locale::get("PET.PACKAGE_TITLE"));
    for (auto* slot : _slotList) _slotPool->returnObj(*slot);
    _slotList.clear();
    auto products = InAppDataSet::GetInAppModelChainList(group);
    for (auto& entry : products)
        if (auto* slot = _slotPool->getObj()) {
            _slotList.push_back(slot);
            slot->OnActivate(entry);
        }
    _emptyNote->setActive(_slotList.empty());
    // The time limit is the first product's, written once.
    _remainTimeObj->setActive(false);
    _remainTimeText->setText("");
    // Any limited step shows its time left, even to an end long past; one without an end of its own yet (a personal
    // window not opened) shows none.
    auto deadline =
        products.empty() || !products.front() ? std::nullopt : SlotChainPackage::DeadlineOf(*products.front());
    if (deadline) {
        _remainTimeText->setText(SlotChainPackage::DeadlineText(*deadline));
        _remainTimeObj->setActive(true);
    }
    MM::sub(MMKey::ShopInAppRefresh, this, &PopupPetPackage::OnShopInAppRefresh);
}

void PopupPetPackage::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::ShopInAppRefresh, this, &PopupPetPackage::OnShopInAppRefresh);
}

void PopupPetPackage::OnShopInAppRefresh() {
    for (auto* slot : _slotList) slot->Refresh();
}

}  // namespace features

/*
 * Shows a skin in two popups: one with name, description and animated figure, the other with the
 * full illustration beside the figure. On activation each resolves its skin from the parameters,
 * fills the texts and starts loads that finish in callbacks. Those callbacks check the popup's
 * handle before touching its views, since the popup may be gone by then.
 */
#include "features/shop/screens/skin/PopupShopSkinInfo.h"

#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/SDManager.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/HeroManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIFullIllustManager.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::ResultItemUtil;
using T = foundation::ResultItemTarget;

ParamRef PopupShopSkinInfo::MakeParam(T rewardType, int rewardId) {
    auto p = makeParam();
    p->set("rewardType", rewardType);
    p->set("rewardId", rewardId);
    return p;
}

// The key set here is the one onActivate looks for first; the type and id pair of the other
// overload is read only when it is absent.
ParamRef PopupShopSkinInfo::MakeParam(const Ref<ShopSkinModel>& entry) {
    auto p = makeParam();
    p->set("shop_skin_model", entry);
    return p;
}

void PopupShopSkinInfo::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupShopSkinInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Cleared first, so a popup opened again without usable parameters does not keep the reward
    // shown before.
    _shopSkinModel = nullptr;
    _rewardType = T::None;
    _rewardId = 0;
    // The key's presence decides the branch, not its value: a null entry, or one without an item
    // row, leaves the type at None and the id at 0.
    if (param && param->has("shop_skin_model")) {
        _shopSkinModel = param->getOr<Ref<ShopSkinModel>>("shop_skin_model", nullptr);
        if (auto row = _shopSkinModel ? _shopSkinModel->getSkinItemModel() : nullptr) {
            _rewardType = row->rewardType;
            _rewardId = row->reward_id;
        }
    } else if (param) {
        _rewardType = param->getOr<T>("rewardType", T::None);
        _rewardId = param->getOr<int>("rewardId", 0);
    }
    _descText->setText(ResultItemUtil::GetDesc(_rewardType, _rewardId));
    std::string name = ResultItemUtil::GetName(_rewardType, _rewardId);
    // Line breaks in the name become spaces to keep it on one line: "Red\nKnight" reads "Red
    // Knight".
    for (auto& c : name)
        if (c == '\n') c = ' ';
    _nameText->setText(name);
    // Off before the branches below, because some of them return early or load nothing.
    _mainSDLoadingObj->setActive(false);
    auto handle = gameObject().handle();
    if (_rewardType == T::HeroSkin) {
        auto skin = HeroDataSet::GetHeroSkin(_rewardId);
        if (!skin) return;
        _mainSDLoadingObj->setActive(true);
        // Hidden while loading, so the previous figure is not seen under the new texts; the
        // callback shows it again.
        _mainSD->gameObject().setActive(false);
        HeroManager::setHeroSkinModelSkeletonGraphic(*_mainSD, skin->hero_id, skin->skin_id, "idle_armed", 1.f, false,
                                                     [this, handle] {
                                                         if (!handle.tryGet()) return;
                                                         _mainSD->gameObject().setActive(true);
                                                         _mainSDLoadingObj->setActive(false);
                                                     });
    } else if (_rewardType == T::CaptainSkin) {
        auto captain = PlayerDataSet::GetPlayerCaptain();
        if (!captain) return;
        _mainSDLoadingObj->setActive(true);
        // The captain's loader fills the figure in place and never shows it: hidden here, it would stay hidden.
        _mainSD->gameObject().setActive(true);
        // The reward id goes to the loader as it is, whereas a hero skin is first resolved to its
        // hero_id and skin_id. The callback has only the loading sign to remove, as the figure is
        // already active.
        SDManager::loadCaptainAssetUI(
            _mainSD.get(), captain->captainView, _rewardId, "idle_general",
            [this, handle] {
                if (handle.tryGet()) _mainSDLoadingObj->setActive(false);
            },
            true, 0);
    } else {
        // No figure for this reward: the one of the reward shown before must not stay up beside its texts.
        _mainSD->gameObject().setActive(false);
    }
}

ParamRef PopupShopSkinIllustDetail::MakeParam(const Ref<HeroSkinModel>& skin) {
    auto p = makeParam();
    p->set("heroSkinModel", skin);
    return p;
}

// Constructor and destructor are defined here, where UIFullIllustManager is a complete type; a
// std::unique_ptr needs that to destroy what it owns.
PopupShopSkinIllustDetail::PopupShopSkinIllustDetail() = default;
PopupShopSkinIllustDetail::~PopupShopSkinIllustDetail() = default;

void PopupShopSkinIllustDetail::onCreate() {
    UIBase::onCreate();
    _backBtn->onClick.add(*this, [this] { onBack(); });
    // Created once and reused by later activations, drawing under _illustParent.
    _illustManager = std::make_unique<UIFullIllustManager>(*_illustParent);
}

void PopupShopSkinIllustDetail::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _heroSkinModel = param ? param->getOr<Ref<HeroSkinModel>>("heroSkinModel", nullptr) : nullptr;
    // Leaves before startLoading, so no loading is begun that nothing would end.
    if (!_heroSkinModel) return;
    _heroModel = HeroDataSet::getHeroModel(_heroSkinModel->hero_id);
    _loadingObj->setActive(true);
    LoadingManager::startLoading(LoadingType::Transparent);
    _nameText->setText(HeroDataSet::GetName(_heroSkinModel->hero_id));
    _jobText->setText(HeroDataSet::GetJob(_heroSkinModel->hero_id));
    if (_heroModel) _attributeTypeSetting->active(static_cast<int>(_heroModel->attribute));
    auto handle = gameObject().handle();
    _illustManager->ShowFullIllust(_heroSkinModel->hero_id, _heroSkinModel->skin_id, [this, handle] {
        // Ends the loading before the handle is checked: it was started outside this popup and
        // must be closed even if the popup is gone. The popup's own loading sign needs the handle.
        LoadingManager::endLoading(LoadingType::Transparent);
        if (handle.tryGet()) _loadingObj->setActive(false);
    });
    // The figure loads apart from the illustration and appears when its own callback runs,
    // whichever of the two finishes first.
    _mainSD->gameObject().setActive(false);
    HeroManager::setHeroSkinModelSkeletonGraphic(*_mainSD, _heroSkinModel->hero_id, _heroSkinModel->skin_id,
                                                 "idle_armed", 1.f, false, [this, handle] {
                                                     if (handle.tryGet()) _mainSD->gameObject().setActive(true);
                                                 });
}

}  // namespace features

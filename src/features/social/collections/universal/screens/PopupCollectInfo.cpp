/*
 * Shows one collection item as an animated figure or a still image, with what each of its three
 * stars gives, and leads on to raising its star or obtaining it. Activation stores the item's
 * module, type and id and asks UniversalCollectionLogic for its detail; RefreshView then reads
 * that detail from UniversalCollectionDataSet and fills the widgets, so it belongs after the
 * request. The arrows replace the type and id and make the same request again. Figures load
 * asynchronously, and a ticket ties each completion to the load that started it.
 */
#include "features/social/collections/universal/screens/PopupCollectInfo.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/layout/RectTransform.h"
#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/SDManager.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/screens/PageWorldmapFarm.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/HeroManager.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/shop/screens/chain/PopupChainPackage.h"
#include "features/shop/screens/skin/PageShopSkinVer3.h"
#include "features/social/collections/universal/data/UniversalCollectionDataSet.h"
#include "features/social/collections/universal/logic/UniversalCollectionLogic.h"
#include "features/social/collections/universal/screens/PageCollectBook.h"
#include "features/social/collections/universal/screens/PopupCollectLevelUp.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ResultItemUtil;
using foundation::ZUtil;
using DS = UniversalCollectionDataSet;
using T = foundation::ResultItem::Target;

namespace {

// Works on its own copy, so the caller's text keeps its line breaks: "Sky\nHall" comes back as
// "Sky Hall".
std::string oneLine(std::string text) {
    std::ranges::replace(text, '\n', ' ');
    return text;
}

/// An attack fraction as a percentage with at most two decimals: 0.125 is "12.5%".
std::string percentOf(float fraction) { return ZUtil::commaNotation(fraction * 100.0f, 2) + "%"; }

}  // namespace

// The keys must stay the same as those read in onActivate; a key that differs there would silently
// yield 0 or Target::None.
ParamRef PopupCollectInfo::MakeParam(int moduleId, Target rewardType, int rewardId, int targetPlayerId) {
    auto p = makeParam();
    p->set("module_id", moduleId);
    p->set("reward_type", rewardType);
    p->set("reward_id", rewardId);
    p->set("target_player_id", targetPlayerId);
    return p;
}

void PopupCollectInfo::onCreate() {
    UIBase::onCreate();
    // The handlers are bound on creation and not on activation, so showing the popup again does
    // not stack a second handler on a button.
    dim->onClick.add(*this, [this] { onBack(); });
    _levelupBtn->onClick.add(*this, [this] { OnClickLevelUpBtn(); });
    _getBtn->onClick.add(*this, [this] { OnClickGetBtn(); });
    Btn_Left->onClick.add(*this, [this] { OnClickLeftBtn(); });
    Btn_Right->onClick.add(*this, [this] { OnClickRightBtn(); });
}

void PopupCollectInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Every field is overwritten on each activation, with a default where the parameter is
    // missing, so nothing of the item shown before carries over.
    _moduleId = param ? param->getOr<int>("module_id", 0) : 0;
    _rewardType = param ? param->getOr<Target>("reward_type", Target::None) : Target::None;
    _rewardId = param ? param->getOr<int>("reward_id", 0) : 0;
    _targetPlayerId = param ? param->getOr<int>("target_player_id", 0) : 0;
    // Without a main site there is no request to wait for, and the view is built at once from the
    // detail the data set already holds.
    if (!foundation::Comm::site(foundation::CommType::main)) {
        RefreshView();
        return;
    }
    UniversalCollectionLogic::ItemDetail(_moduleId, _rewardType, _rewardId, _targetPlayerId, [this] { RefreshView(); });
}

void PopupCollectInfo::RefreshView() {
    auto view = DS::GetItemDetail();
    // With no detail the widgets keep their present content.
    if (!view) return;
    RebuildSiblingList();
    Text_Name->setText(oneLine(ResultItemUtil::GetName(_rewardType, _rewardId)));
    Text_Desc->setText(ResultItemUtil::GetDesc(_rewardType, _rewardId));
    BuildResourcePreview();
    BuildStarDesc(*view);
}

// Takes the tab from the loaded detail, or from the item's details row when there is none, and
// lists that tab's items. A tab id below 1 leaves the list empty and the index at 0, which makes
// the arrows do nothing.
void PopupCollectInfo::RebuildSiblingList() {
    _siblingList.clear();
    _siblingIndex = 0;
    auto view = DS::GetItemDetail();
    int kind = 0;
    if (view && view->details)
        kind = view->details->tab_type_id;
    else if (auto row = DS::GetDetailsModel(_moduleId, _rewardType, _rewardId))
        kind = row->tab_type_id;
    if (kind < 1) return;
    _siblingList = DS::GetModuleDetailItemListByTab(kind);
    // The index stays 0 if the shown item is not in the list; if it occurs twice, the later
    // position wins.
    for (size_t i = 0; i < _siblingList.size(); ++i)
        if (_siblingList[i]->rewardType == _rewardType && _siblingList[i]->reward_id == _rewardId)
            _siblingIndex = static_cast<int>(i);
}

void PopupCollectInfo::SwitchSibling(int step) {
    int count = static_cast<int>(_siblingList.size());
    // With one item or none there is nowhere to step, and no request is made.
    if (count < 2) return;
    // The remainder of a negative number is negative in C++, so count is added and the remainder
    // taken again. With 5 items, stepping -1 from 0 gives -1, then 4, the last item; stepping 1
    // from 4 gives 0.
    _siblingIndex = ((_siblingIndex + step) % count + count) % count;
    const auto& item = _siblingList[static_cast<size_t>(_siblingIndex)];
    // The values are copied into members before the request, because RefreshView rebuilds
    // _siblingList and would leave the item reference dangling.
    _rewardType = item->rewardType;
    _rewardId = item->reward_id;
    UniversalCollectionLogic::ItemDetail(_moduleId, _rewardType, _rewardId, _targetPlayerId, [this] { RefreshView(); });
}

void PopupCollectInfo::BuildResourcePreview() {
    if (DS::UsesSpinePreview(_moduleId)) {
        Img_resources->gameObject().setActive(false);
        ApplyMainSdTransform();
        // The loading mark goes up before the load starts: BuildSpinePreview can report failure
        // immediately, and that failure has to take the mark down again.
        BeginMainSdLoading();
        BuildSpinePreview();
        return;
    }
    // Clears the mark and the figure that an earlier item may have left, since the same popup
    // serves both kinds of preview.
    HideMainSdLoading();
    _mainSD->gameObject().setActive(false);
    Img_resources->gameObject().setActive(true);
    BuildImagePreview();
}

// Module 1 figures are drawn at 0.21 of their size and raised by 100. Any other module sets
// position 0 and scale 1 explicitly, so the widget does not keep the values of a module 1 item.
void PopupCollectInfo::ApplyMainSdTransform() {
    auto& obj = _mainSD->gameObject();
    bool ship = _moduleId == 1;
    if (auto* rect = obj.getComponent<engine::RectTransform>()) rect->setAnchoredPosition({0, ship ? 100.0f : 0.0f});
    float scale = ship ? 0.21f : 1.0f;
    obj.setLocalScale({scale, scale, scale});
}

void PopupCollectInfo::BeginMainSdLoading() {
    _mainSDLoadingObj->setActive(true);
    // Hidden until the load completes, so the previous item's figure is not shown under the new
    // item's name.
    _mainSD->gameObject().setActive(false);
}

void PopupCollectInfo::BuildSpinePreview() {
    // Both callbacks hold this load's number by value and act only while it is the latest. If two
    // arrow presses start loads 4 and 5, the end of load 4 finds _loadTicket at 5 and neither
    // reveals the figure nor hides the mark.
    int ticket = ++_loadTicket;
    auto done = [this, ticket] {
        if (ticket == _loadTicket) AfterMainSdLoaded();
    };
    auto failed = [this, ticket] {
        if (ticket == _loadTicket) AfterMainSdLoadFailed();
    };
    auto captain = PlayerDataSet::GetPlayerCaptain();
    // The captain skins are shown on the player's own captain, or on the default look when no
    // captain data is present.
    auto look = captain ? captain->captainView : SDManager::DefaultView();
    switch (_rewardType) {
        case T::CaptainSkin:
            SDManager::loadCaptainAssetUI(_mainSD.get(), look, _rewardId, "idle_general", done, true, 0);
            return;
        case T::CaptainSkinColor: {
            auto row = CaptainSkinColorDataSet::GetColorModel(_rewardId);
            if (!row) {
                // Without its row the colour cannot be loaded, so this ends as a failed load, with
                // both mark and figure hidden.
                failed();
                return;
            }
            SDManager::loadCaptainSkinColorAssetUI(_mainSD.get(), look, row->id, row, look->gender, "idle_general",
                                                   done);
            return;
        }
        case T::HeroSkin: {
            auto row = HeroDataSet::GetHeroSkin(_rewardId);
            // A look without its row cannot be shown; the loading mark stays.
            if (!row) return;
            HeroManager::setHeroSkinModelSkeletonGraphic(*_mainSD, row->hero_id, row->skin_id, "idle_armed", 1.0f,
                                                         false, done);
            return;
        }
        case T::Corvane: {
            // For id 7 the key is "corvane/skeleton/corvane_7_SkeletonData.asset".
            std::string key = fmt::format("corvane/skeleton/corvane_{}_SkeletonData.asset", _rewardId);
            // The asset arrives later, when the widget may be gone; the handle lets the callback
            // find that out through tryGet, where a captured raw pointer could dangle.
            engine::Handle<engine::SkeletonGraphic> figure = _mainSD->handle<engine::SkeletonGraphic>();
            ::ResourceManager::loadAsset<engine::SkeletonData>(
                key, {},
                [figure, done, failed](::ResourceManager::Param, std::shared_ptr<const engine::SkeletonData> data) {
                    auto* graphic = figure.tryGet();
                    if (!graphic || !data || !graphic->setSkeletonData(data)) {
                        failed();
                        return;
                    }
                    // Initialised before the animation is looked up and started. A skeleton
                    // without "idle" still counts as loaded and is shown without that animation.
                    graphic->initialize(true);
                    if (graphic->hasAnimation("idle")) graphic->state().setAnimation(0, "idle", true);
                    done();
                },
                [failed](std::string) { failed(); });
            return;
        }
        default:
            // Other reward types have no figure here; going through failed takes down the loading
            // mark that BeginMainSdLoading put up.
            failed();
    }
}

void PopupCollectInfo::AfterMainSdLoaded() {
    HideMainSdLoading();
    _mainSD->gameObject().setActive(true);
}

void PopupCollectInfo::AfterMainSdLoadFailed() {
    HideMainSdLoading();
    _mainSD->gameObject().setActive(false);
}

void PopupCollectInfo::HideMainSdLoading() { _mainSDLoadingObj->setActive(false); }

foundation::SpriteKey PopupCollectInfo::GetImagePreviewSprite() const {
    // Farm looks have their own list icons, chosen by dress type; without a row, the name of the
    // enum value serves as the type.
    if (IsFarmDressUpTarget(_rewardType)) {
        auto row = FarmDataSet::GetDressUpModel(_rewardId);
        return FarmDataSet::GetDressUpListIcon(row ? row->dress_type : engine::enumName(_rewardType), _rewardId);
    }
    return ResultItemUtil::getResultItemSprite(_rewardType, _rewardId);
}

void PopupCollectInfo::BuildImagePreview() {
    auto key = GetImagePreviewSprite();
    // An empty key skips the atlas lookup.
    auto sprite = key.empty() ? nullptr : ::ResourceManager::getSpriteFromAtlas(key.atlas, key.name);
    Img_resources->setSprite(sprite);
    // Has the last word on visibility: BuildResourcePreview has just switched the image on, and
    // without a sprite it goes off again.
    Img_resources->gameObject().setActive(static_cast<bool>(sprite));
}

// All three lines come from one star template, at levels 1, 2 and 3. The fields named consumption_
// are shown as what a star gives on first activation, not as its price. A missing level row reads
// as 0 and not as a blank.
void PopupCollectInfo::BuildStarDesc(const UniversalCollectionItemDetailModel& view) {
    int tmpl = DS::GetItemStarLevelTemplateId(_moduleId, _rewardType, _rewardId,
                                              DS::GetItemDetail() ? DS::GetItemDetail() : nullptr);
    auto s1 = DS::GetStarLevelModel(tmpl, 1), s2 = DS::GetStarLevelModel(tmpl, 2), s3 = DS::GetStarLevelModel(tmpl, 3);
    Text_starLvDesc1->setText(Locale::format(
        Locale::get("UNIVERSAL_COLLECTION.STAR_LV_DESC_1", "首次激活：{0}{1}"),
        {std::to_string(s1 ? s1->consumption_collectionvalue : 0), DS::GetCollectionValuePrefix(_moduleId)}));
    Text_starLvDesc2->setText(
        Locale::format(Locale::get("UNIVERSAL_COLLECTION.STAR_LV_DESC_2", "首次激活：{0}收藏家阅历"),
                       {std::to_string(s2 ? s2->consumption_collectorexperience : 0)}));
    Text_starLvDesc3->setText(
        Locale::format(Locale::get("UNIVERSAL_COLLECTION.STAR_LV_DESC_3", "首次激活：{0}收藏家阅历、{1}持有攻击力"),
                       {std::to_string(s3 ? s3->consumption_collectorexperience : 0),
                        s3 ? percentOf(s3->atk_value) : std::string("0%")}));
    BuildUIEffect(view.star_level);
}

// These objects are on for what is not yet reached: object i stays active while i is at least
// reached. With 6 objects, star 1 turns off the first, star 2 the first three and star 3 all six;
// any other star value leaves them all on.
void PopupCollectInfo::BuildUIEffect(int star) {
    int count = static_cast<int>(tUIEffect.size());
    int reached = star == 1 ? 1 : star == 2 ? 3 : star == 3 ? count : 0;
    for (int i = 0; i < count; ++i) tUIEffect[i].setActive(i >= reached);
}

void PopupCollectInfo::OnClickLevelUpBtn() {
    auto view = DS::GetItemDetail();
    // A missing detail or zero stars counts as not owned, so the first star cannot be bought
    // through this button.
    if (!view || view->star_level <= 0) {
        UIManager::playToast(Locale::get("UNIVERSAL_COLLECTION.NOT_OWNED_TIP", "未拥有该藏品"));
        return;
    }
    if (view->star_level >= 3) {
        UIManager::showSystemPopup(Locale::get("UNIVERSAL_COLLECTION_FULL_LEVEL", "该藏品已满星!"));
        return;
    }
    UIManager::show(UI::Type::PopupCollectLevelUp,
                    PopupCollectLevelUp::MakeParam(_moduleId, _rewardType, _rewardId, [this] {
                        // This runs only when the result popup is confirmed, by which time this
                        // popup may already be closed.
                        if (isActive) RefreshView();
                    }));
}

void PopupCollectInfo::OnClickGetBtn() {
    auto view = DS::GetItemDetail();
    if (!view) return;
    // Either sign of ownership is enough, the flag or a star above zero.
    if (view->is_owned || view->star_level > 0) {
        PlayAlreadyOwnedToast();
        return;
    }
    // Without a details row the item counts as not for sale.
    int buy = view->details ? view->details->is_buy : 0;
    switch (_moduleId) {
        case 2:
            OnGetCaptainSkin(buy);
            return;
        case 3:
            OnGetHeroSkin(buy);
            return;
        case 4:
            OnGetFarmDressUp(buy);
            return;
        default:
            PlayNoFixedGetWayToast();
    }
}

void PopupCollectInfo::OnGetCaptainSkin(int isBuy) {
    if (isBuy == 1)
        OpenShopSkinVer3(true, false);
    else
        PlayNoFixedGetWayToast();
}

void PopupCollectInfo::OnGetHeroSkin(int isBuy) {
    if (isBuy == 1)
        OpenShopSkinVer3(false, true);
    else
        PlayNoFixedGetWayToast();
}

// The sale comes first, so the package is offered even while the farm is locked; only the route to
// the farm itself checks the unlock. A locked farm gives a toast and leaves this popup open.
void PopupCollectInfo::OnGetFarmDressUp(int isBuy) {
    if (isBuy == 1) {
        onBack();
        UIManager::show(UI::Type::ShopInAppChain, PopupChainPackage::MakeParam(FarmGiftPackageId));
        return;
    }
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::Farm)) {
        UIManager::playToast(Locale::get("UNIVERSAL_COLLECTION.FARM_NOT_UNLOCK_TIP", "暂未解锁天空秘境玩法"));
        return;
    }
    onBack();
    // The farm is a page, and the book a popup that would stand over it: the book closes once this popup has, and
    // the farm takes the collection's place.
    PageCollectBook::CloseForExternalNavigationAndThen([] { PageWorldmapFarm::OpenOwnFarm(); });
}

// Closes this popup, then has the book step aside, and opens the shop from the continuation. The
// lambda captures the two flags and not this, so it does not depend on a popup already told to
// close.
void PopupCollectInfo::OpenShopSkinVer3(bool costumeTab, bool skinTab) {
    onBack();
    PageCollectBook::SuppressForExternalNavigationAndThen([costumeTab, skinTab] {
        UIManager::show(UI::Type::ShopInAppSkin, PageShopSkinVer3::MakeParam(costumeTab, skinTab, true), true);
    });
}

void PopupCollectInfo::PlayAlreadyOwnedToast() {
    UIManager::playToast(Locale::get("UNIVERSAL_COLLECTION.ALREADY_OWNED_TIP", "已拥有该藏品"));
}

void PopupCollectInfo::PlayNoFixedGetWayToast() {
    UIManager::playToast(Locale::get("UNIVERSAL_COLLECTION.NO_FIXED_GET_WAY_TIP",
                                     "该藏品暂无固定获取途径，可留意兑换、商店及官方商城的上架信息"));
}

// Tests the numeric value, both ends included: 2820 and 2825 pass, 2826 does not. A farm look type
// numbered outside this range would get the ordinary item sprite.
bool PopupCollectInfo::IsFarmDressUpTarget(Target rewardType) {
    int v = static_cast<int>(rewardType);
    return v >= 2820 && v <= 2825;
}

}  // namespace features

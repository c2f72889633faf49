/*
 * Draws the collection page from the data set and opens the detail pages behind it. Activation
 * subscribes to collection updates and asks for the main data; the reply's callback rebuilds the
 * whole page through RefreshMainView. A later update message only refreshes the header, the bonus
 * and the red dots of the books already there. Books are clones of one hidden template, held as
 * raw pointers until ClearBookSlots destroys them, while the captain's book is a fixed slot.
 * Clicks fetch their data first and show the next page from the callback.
 */
#include "features/social/collections/universal/screens/PageCollect.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/layout/Layouts.h"
#include "features/captain/screens/user_info/PopupUserInfo.h"
#include "features/player/data/PlayerBeans.h"
#include "features/social/collections/universal/data/UniversalCollectionDataSet.h"
#include "features/social/collections/universal/logic/UniversalCollectionLogic.h"
#include "features/social/collections/universal/screens/PageCollectBook.h"
#include "features/social/collections/universal/screens/PageCollectorDetail.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;
using DS = UniversalCollectionDataSet;

namespace {

::ResourceManager::SpriteRef basePoint(const std::string& name) {
    return ::ResourceManager::getSpriteFromAtlas(AtlasName::BASE_POINT, name);
}

}  // namespace

// ---- one book ----

void SlotCollectBook::onCreate() {
    // The page calls onCreate by hand, and this guard keeps a repeated call from adding a second
    // listener, which would handle one click twice.
    if (_bound) return;
    _bound = true;
    clickButton->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void SlotCollectBook::Setup(const engine::Ref<CollectionComponentTabModel>& tab, int targetPlayerId) {
    if (!tab) return;
    CollectionId = tab->collection_id;
    _targetPlayerId = targetPlayerId;
    // Both flags are kept because the red dot and the click handler depend on them later.
    _isComingSoon = DS::IsComingSoonCollection(CollectionId);
    _isEmptyShelf = DS::IsEmptyShelfCollection(CollectionId);
    TagName->setText(tab->collection_name);
    Icon_book->setSprite(basePoint(DS::GetCollectionBookIconName(CollectionId)));
    bool staged = !_isComingSoon && !_isEmptyShelf;
    tUITypeSetting->gameObject().setActive(staged);
    if (staged) {
        auto module = DS::GetModuleModel(CollectionId);
        // Levels count from 1 and stages from 0: level 1 gives stage 0, level 6 gives 5, and level
        // 9 is held at 5. A missing module or level 0 also gives stage 0.
        tUITypeSetting->active(std::clamp(module ? module->module_level - 1 : 0, 0, 5));
    }
    RefreshRedDot();
}

void SlotCollectBook::RefreshRedDot() {
    Obj_Reddot->setActive(!_isComingSoon && !_isEmptyShelf && DS::CanClaimModuleBox(CollectionId));
}

void SlotCollectBook::OnClickThisBtn() {
    if (_isEmptyShelf) return;
    if (_isComingSoon) {
        UIManager::playToast(Locale::get("UNIVERSAL_COLLECTION.COMING_SOON_TIP", "暂未开放，敬请期待！"));
        return;
    }
    // A non-zero target may still be the player's own id, hence the IsViewingSelf test. The toast
    // takes the book's name from the label that Setup filled.
    if (_targetPlayerId != 0 && !DS::IsViewingSelf() && DS::IsCollectionFullyHiddenToVisitor(CollectionId)) {
        UIManager::playToast(Locale::format(Locale::get("UNIVERSAL_COLLECTION.PLAYER_HIDE_COLLECTION", "该玩家隐藏{0}"),
                                            {TagName->text()}));
        return;
    }
    // The callback captures plain numbers instead of the slot, because a rebuild may destroy the
    // slot before the reply arrives. The book page opens even when the reply had no payload, as
    // ModuleDetail's callback runs then too.
    int module = CollectionId, target = _targetPlayerId;
    UniversalCollectionLogic::ModuleDetail(module, target, [module, target] {
        UIManager::show(UI::Type::PageCollectBook, PageCollectBook::MakeParam(module, target));
    });
}

// ---- the page ----

ParamRef PageCollect::MakeParam(int targetPlayerId, engine::Ref<PlayerInfo> playerInfo, bool isEdit) {
    auto p = makeParam();
    p->set("target_player_id", targetPlayerId);
    // Left out when null; onActivate then reads null, and onBack doesn't reopen the profile popup.
    if (playerInfo) p->set("player_info", std::move(playerInfo));
    p->set("is_edit", isEdit);
    return p;
}

void PageCollect::onCreate() {
    UIBase::onCreate();
    exitBtn->onClick.add(*this, [this] { onBack(); });
    ruleBtn->onClick.add(*this, [this] { onClickRule(); });
    privacyBtn->onClick.add(*this, [this] { OnClickPrivacy(); });
    Btn_CollectLvDetail->onClick.add(*this, [this] { OnClickCollectLvDetail(); });
    Btn_top->onClick.add(*this, [this] { OnClickCollectLvDetail(); });
    // The captain's slot is never cloned, so its listener is added here rather than in
    // CreateBookSlot.
    captain_SlotCollectBook->onCreate();
    // The template stays hidden and serves only as the source for clones, which are switched on
    // one by one.
    tSlotCollectBook->gameObject().setActive(false);
}

void PageCollect::onActivate(const ParamRef& param) {
    UIManager::hide(UI::Type::UserInfoPopup);
    UIBase::onActivate(param);
    // Subscribed before the request, since loading the player's own collection publishes updates
    // before RefreshMainView is called.
    MM::sub(MMKey::UniversalCollectionUpdate, this, &PageCollect::OnUniversalCollectionUpdate);
    // Without a parameter the page shows the player's own collection.
    _targetPlayerId = param ? param->getOr<int>("target_player_id", 0) : 0;
    _playerInfo = param ? param->getOr<engine::Ref<PlayerInfo>>("player_info", nullptr) : nullptr;
    _isEdit = param ? param->getOr<bool>("is_edit", false) : false;
    ClearBookSlots();
    // A first guess from the target alone; RefreshMainView replaces it with is_self once main data
    // is held, which also covers a page opened with the player's own id.
    privacyBtn->gameObject().setActive(_targetPlayerId == 0);
    // Opened by a tool before sign-in, the page draws what is held and asks nothing.
    if (!foundation::Comm::site(foundation::CommType::main)) {
        RefreshMainView();
        return;
    }
    UniversalCollectionLogic::Main(_targetPlayerId, [this] { RefreshMainView(); });
}

void PageCollect::AfterActivate() {
    UIBase::AfterActivate();
    UIManager::hide(UI::Type::UserInfoPopup);
}

void PageCollect::onDeactivate() {
    // Undoes the subscription made in onActivate, so a closed page no longer redraws on updates.
    MM::unsub(MMKey::UniversalCollectionUpdate, this, &PageCollect::OnUniversalCollectionUpdate);
    ClearBookSlots();
    UIBase::onDeactivate();
}

void PageCollect::onBack() {
    // Brings back the profile popup that onActivate hid, but only if the opener handed over a
    // player.
    if (_playerInfo) UIManager::show(UI::Type::UserInfoPopup, PopupUserInfo::MakeParam(_playerInfo, _isEdit));
    UIBase::onBack();
}

void PageCollect::RefreshMainView() {
    // Without main data the collector's header and the privacy button stay as they are, while the
    // bonus, books and red dot are still drawn.
    if (auto main = DS::GetMain()) {
        RefreshCollectorInfo();
        privacyBtn->gameObject().setActive(main->is_self);
    }
    RefreshAtkDegree();
    BuildBooks();
    RefreshCollectLvRedDot();
}

void PageCollect::OnUniversalCollectionUpdate() {
    RefreshCollectorInfo();
    RefreshAtkDegree();
    // Books are not rebuilt here: their names, order and stages stay as last drawn until
    // RefreshMainView runs again. The captain's slot is refreshed separately because it is not in
    // the list.
    for (auto* book : _bookSlotList) book->RefreshRedDot();
    captain_SlotCollectBook->RefreshRedDot();
    RefreshCollectLvRedDot();
}

void PageCollect::RefreshCollectorInfo() {
    auto main = DS::GetMain();
    if (!main) return;
    // Level 0 borrows the art of level 1, while the text still shows 0.
    int level = main->collector_level, badge = std::max(level, 1);
    // The tier's suffix is the game's own word, written the same in every language.
    Text_currentLv->setText(std::to_string(level) + "阶");
    auto row = DS::GetAchieveModel(level);
    Text_HonorTag->setText(row ? row->name : std::string());
    _honorIma->setSprite(basePoint(fmt::format("icon_UniversalCollection_Lv_{}", badge)));
    img_CollectorTag->setSprite(basePoint(fmt::format("icon_UniversalCollection_Tag_Lv_{}", badge)));
    // A next-level value below 1 marks the last level and must be caught before the division
    // below. With 150 experience and 600 needed the text is "150/600" and the bar 0.25; with 0
    // needed they are "150" and 1.
    bool last = main->next_level_exp < 1;
    Text_LvExp->setText(last ? std::to_string(main->collector_exp)
                             : fmt::format("{}/{}", main->collector_exp, main->next_level_exp));
    float progress =
        last ? 1.0f
             : std::clamp(static_cast<float>(main->collector_exp) / static_cast<float>(main->next_level_exp), 0.0f,
                          1.0f);
    ExpSlider->setValue(progress);
}

void PageCollect::RefreshAtkDegree() {
    Degree->setActive(DS::IsViewingSelf());
    // The bonus is held as a fraction, so 0.125 is passed on as 12.5. The text is set even while
    // visitors have the field hidden.
    Text_Degree->setText(Locale::format(Locale::get("UNIVERSAL_COLLECTION.ATK_BONUS", "攻击力:{0}"),
                                        {ZUtil::commaNotationPercent(DS::GetHoldAtkBonus() * 100.0f, 2)}));
}

void PageCollect::BuildBooks() {
    ClearBookSlots();
    engine::Ref<CollectionComponentTabModel> captain;
    std::vector<engine::Ref<CollectionComponentTabModel>> main, shelves;
    for (auto& book : DS::GetCollectionBookList()) {
        // Tested first, so the captain's book never lands in the grid or counts towards its rows.
        // Coming-soon books fall through to the main list and do count.
        if (book->collection_id == CaptainCollectionId)
            captain = book;
        else if (DS::IsEmptyShelfCollection(book->collection_id))
            shelves.push_back(book);
        else
            main.push_back(book);
    }
    for (auto& book : main) CreateBookSlot(book);
    // Shelves fill the last row of three, as far as there are shelves.
    size_t fill = (3 - main.size() % 3) % 3;
    // Seven main books leave one in the last row, so fill is 2; six leave none, and the outer
    // remainder turns 3 into 0. With fill 2 and a single shelf, one slot is added and the row
    // stays short.
    for (size_t i = 0; i < std::min(fill, shelves.size()); ++i) CreateBookSlot(shelves[i]);
    captain_SlotCollectBook->gameObject().setActive(static_cast<bool>(captain));
    if (captain) captain_SlotCollectBook->Setup(captain, _targetPlayerId);
}

void PageCollect::CreateBookSlot(const engine::Ref<CollectionComponentTabModel>& tab) {
    auto* made = engine::Layouts::clone(tSlotCollectBook->gameObject(), BookParent.get());
    auto* book = made ? made->getComponent<SlotCollectBook>() : nullptr;
    // A failed clone, or one without the component, is skipped and never enters the list.
    if (!book) return;
    made->setActive(true);
    // The listener is added before Setup fills the slot; the clone has to be activated because its
    // template is inactive.
    book->onCreate();
    book->Setup(tab, _targetPlayerId);
    _bookSlotList.push_back(book);
}

void PageCollect::ClearBookSlots() {
    for (auto* book : _bookSlotList) book->gameObject().destroy();
    // Emptied together with the destroy calls, so that no later red-dot refresh reaches a
    // destroyed slot. Calling this on an empty list does nothing.
    _bookSlotList.clear();
}

void PageCollect::RefreshCollectLvRedDot() {
    CollectLv_Reddot->setActive(DS::IsViewingSelf() && DS::HasUniversalCollectionAchieve());
}

void PageCollect::onClickRule() {
    UIManager::show(UI::Type::PopupCommonRule,
                    PopupCommonRule::MakeParam("UNIVERSALCOLLECTION_RULE_TITLE", "UNIVERSALCOLLECTION_RULE_DESC"),
                    true);
}

void PageCollect::OnClickPrivacy() {
    // Checked here as well as through the button's visibility, which starts as a guess. The popup
    // opens only after the privacy settings have been fetched.
    if (!DS::IsViewingSelf()) return;
    UniversalCollectionLogic::PrivacyDetail([] { UIManager::show(UI::Type::PopupCollectPrivacy); });
}

void PageCollect::OnClickCollectLvDetail() {
    // Two buttons lead here, and for a visitor both do nothing. The target is copied so that the
    // callback doesn't depend on the page.
    if (!DS::IsViewingSelf()) return;
    int target = _targetPlayerId;
    UniversalCollectionLogic::AchieveInfo(target, [target] {
        UIManager::show(UI::Type::PageCollectorDetail, PageCollectorDetail::MakeParam(target), true);
    });
}

}  // namespace features

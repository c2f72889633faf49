/*
 * Shows a pass of levels per stage and lets the player claim rewards or buy the gold track. The
 * popup holds the selected content id and turns the level list of that content into row
 * parameters; the recycling list hands those to level rows, and a level row resolves its record
 * and the relationship level into a mode for its reward slots. No claim state is kept here beyond
 * what was last drawn. Claims and purchases go out through the logic classes, and the screen
 * redraws from the data set when one of the subscribed messages arrives, so the data must be
 * updated before the message is published.
 */
#include "features/social/collections/screens/PopupRelationshipPass.h"

#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "features/social/collections/logic/CollectionLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/Setting.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;
using D = CollectionDataSet;

namespace {

// In this build the popup never offers the gold purchase: onCreate hides the button and
// BuildBuyButton leaves it alone.
bool isChina() { return foundation::Setting::buildType == foundation::BuildType::china; }

// Subscribing and unsubscribing both walk this one list, so a key added here is released again
// without a second edit.
const MMKey kUpdateKeys[] = {MMKey::RelationshipPassUpdate, MMKey::ShopInAppRefresh, MMKey::ChangeRelationshipExp};

// Passed as the callback of both the single claim and claim-all, so the two end in the same reward
// list.
void showRewards(const std::vector<foundation::ResultItemRef>& lines) {
    UIManager::show(UI::Type::RewardList,
                    PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
}

// Without a player record the answer is false. Tab dots and claim-all share this test, so a dot on
// the selected tab and a working claim-all button agree.
bool canClaim(int contentId) {
    auto record = D::GetPlayerRelationshipPass(contentId);
    return record && record->CanGetReward(D::GetRelationshipLevel());
}

}  // namespace

// ---- one reward ----

void SlotResultRewardRelationship::OnCreate() {
    // Build calls OnCreate on each refill, so this guard keeps the claim listener from being added
    // once per refill.
    if (isInit) return;
    CustomSlotInterface::OnCreate();
    slotResultRewardBtn->OnCreate();
    Btn_Receive->onClick.add(*this, [this] { OnClickReceive(); });
}

void SlotResultRewardRelationship::Build(int contentId, int level, Target target, int id, int amount, bool isGoldSlot,
                                         bool isGoldPurchased, int mode) {
    OnCreate();
    _contentId = contentId;
    _level = level;
    _isGoldSlot = isGoldSlot;
    _isGoldPurchased = isGoldPurchased;
    _slotModeIndex = mode;
    // A slot the row leaves empty shows nothing rather than an unnamed reward.
    bool empty = target == Target::None || amount <= 0;
    // An empty slot hides its icon, lock and claim button, but _slotModeIndex still holds the mode
    // that was passed in; only the look falls back to locked.
    slotResultRewardBtn->gameObject().setActive(!empty);
    if (!empty) slotResultRewardBtn->BuildInfo(target, id, BBNumber(static_cast<double>(amount)));
    // lockedGold() reads the two gold flags stored above, so they have to be assigned before this
    // line.
    Lock_gorgeous->setActive(!empty && lockedGold());
    // An empty slot shows no mark either.
    slotMode->active(empty ? ModeLocked : mode);
    bool claimable = mode == ModeClaimable && !lockedGold();
    Btn_Receive->interactable = claimable;
    Btn_Receive->setUsableLook(claimable);
    Btn_Receive->gameObject().setActive(!empty);
}

// Tests the stored mode again instead of relying on the button look, so a call from elsewhere
// cannot send a claim for a locked or already claimed level.
void SlotResultRewardRelationship::OnClickReceive() {
    if (_slotModeIndex != ModeClaimable || lockedGold()) return;
    RelationshipPassLogic::Clear(_contentId, _level, _isGoldSlot, showRewards);
}

// ---- one level ----

ParamRef SlotRelationshipPassResultList::MakeParam(int contentId, int level) {
    // OnActivate reads these same two keys and falls back to 0 for one it does not find, so a
    // renamed key must change in both places.
    auto p = makeParam();
    p->set("content_id", contentId);
    p->set("level", level);
    return p;
}

// The index is the position of the slot view in the row. Build treats indexes above 2 as gold, so
// reordering the cases means changing that test too.
RelationshipPassModel::Slot SlotRelationshipPassResultList::GetRewardSlot(const RelationshipPassModel& r, int index) {
    switch (index) {
        case 0:
            return {r.base_reward_type_1, r.base_reward_id_1, r.base_reward_value_1};
        case 1:
            return {r.base_reward_type_2, r.base_reward_id_2, r.base_reward_value_2};
        case 2:
            return {r.base_reward_type_3, r.base_reward_id_3, r.base_reward_value_3};
        case 3:
            return {r.gold_reward_type_1, r.gold_reward_id_1, r.gold_reward_value_1};
        case 4:
            return {r.gold_reward_type_2, r.gold_reward_id_2, r.gold_reward_value_2};
        default:
            return {};
    }
}

// The checks run in a fixed order: an unbought gold track is locked whatever the level, then
// claimed wins over claimable. Say the track's claimed level is 3: row 3 is claimed, and row 4
// with a requirement of 20 is claimable at relationship level 20 but locked at 19.
int SlotRelationshipPassResultList::GetSlotModeIndex(const RelationshipPassModel& row,
                                                     const PlayerRelationshipPass* record, bool isGoldSlot,
                                                     bool isGoldPurchased, int relationshipLevel) {
    using S = SlotResultRewardRelationship;
    if (isGoldSlot && !isGoldPurchased) return S::ModeLocked;
    // Progress is one highest claimed level per track, so each row at or below it counts as
    // claimed. No record means 0, which leaves rows from level 1 up unclaimed.
    int claimed = record ? (isGoldSlot ? record->gold_level : record->base_level) : 0;
    if (row.level <= claimed) return S::ModeClaimed;
    // Despite its name, relationship_exp is compared with the relationship level, and the row
    // title prints it as a level as well.
    return relationshipLevel >= row.relationship_exp ? S::ModeClaimable : S::ModeLocked;
}

void SlotRelationshipPassResultList::OnCreate() {
    if (isInit) return;
    CustomSlotInterface::OnCreate();
    for (size_t i = 0; i < slotResultRewardRelationshipList.size(); ++i)
        slotResultRewardRelationshipList[static_cast<long long>(i)].OnCreate();
}

void SlotRelationshipPassResultList::OnActivate(const UIParam& param) {
    OnCreate();
    CustomSlotInterface::OnActivate(param);
    _contentId = param.getOr<int>("content_id", 0);
    _level = param.getOr<int>("level", 0);
    Build();
}

void SlotRelationshipPassResultList::Build() {
    auto row = D::getRelationshipPassModel(_contentId, _level);
    // A level missing from the table leaves the views as they were.
    if (!row) return;
    auto record = D::GetPlayerRelationshipPass(_contentId);
    // With no record the gold track counts as not bought, so its slots come out locked.
    bool gold = record && record->is_gold;
    int level = D::GetRelationshipLevel();
    Text_title->setText(Locale::format(Locale::get("RELATIONSHIP.PASS_LEVEL_TITLE", "缘分等级达到{0}级"),
                                       {ZUtil::commaNotation(row->relationship_exp)}));
    for (size_t i = 0; i < slotResultRewardRelationshipList.size(); ++i) {
        int index = static_cast<int>(i);
        auto reward = GetRewardSlot(*row, index);
        bool isGoldSlot = index > 2;
        int mode = GetSlotModeIndex(*row, record.tryGet(), isGoldSlot, gold, level);
        slotResultRewardRelationshipList[static_cast<long long>(i)].Build(_contentId, _level, reward.target, reward.id,
                                                                          reward.amount, isGoldSlot, gold, mode);
    }
}

// ---- the popup ----

void PopupRelationshipPass::onCreate() {
    UIBase::onCreate();
    Btn_Back->onClick.add(*this, [this] { onBack(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    Btn_buyGorgeous->onClick.add(*this, [this] { OnClickBuy(); });
    Btn_receiveAll->onClick.add(*this, [this] { OnClickReceiveAll(); });
    // Captured before BuildBuyButton can write the purchased text, which lets that method restore
    // the label for a content that is still for sale.
    _defaultBuyGorgeousText = Text_buyGorgeous->text();
    for (size_t i = 0; i < tUIButtonWithTwoImages.size(); ++i) {
        // Content ids start at 1: tab 0 opens content 1, which is also the one onActivate selects.
        int content = static_cast<int>(i) + 1;
        tUIButtonWithTwoImages[static_cast<long long>(i)].Btn_stage->onClick.add(
            *this, [this, content] { ChangeStage(content); });
    }
    _scrollInterface.Init(*_scroll, *tSlotRelationshipPassResultList, 6);
    // The list asks for rows by index and the parameters come from _scrollParamList; the bounds
    // test drops an index the current list no longer has.
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        if (auto* slot = row.getComponent<SlotRelationshipPassResultList>();
            slot && i < static_cast<int>(_scrollParamList.size()))
            slot->OnActivate(*_scrollParamList[static_cast<size_t>(i)]);
    };
    if (isChina()) Btn_buyGorgeous->gameObject().setActive(false);
}

// Each opening starts again on the first content, scrolled to the top, whatever tab was shown last
// time.
void PopupRelationshipPass::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _contentId = 1;
    BuildTabs();
    BuildBuyButton();
    BuildClaimAllLook();
    BuildRows(true);
    for (MMKey key : kUpdateKeys) MM::sub(key, this, &PopupRelationshipPass::Refresh);
}

void PopupRelationshipPass::onDeactivate() {
    for (MMKey key : kUpdateKeys) MM::unsub(key, this, &PopupRelationshipPass::Refresh);
    UIBase::onDeactivate();
}

// Redraws the same content after a data change and keeps the scroll position, so claiming far down
// the list does not throw the player back to the top.
void PopupRelationshipPass::Refresh() {
    BuildTabs();
    BuildBuyButton();
    BuildClaimAllLook();
    BuildRows(false);
}

void PopupRelationshipPass::BuildTabs() {
    for (size_t i = 0; i < tUIButtonWithTwoImages.size(); ++i) {
        auto& tab = tUIButtonWithTwoImages[static_cast<long long>(i)];
        int content = static_cast<int>(i) + 1;
        tab.img_colour->setActive(content == _contentId);
        tab.img_ash->setActive(content != _contentId);
        // Each tab tests its own content, so a stage that is not selected can still signal a
        // waiting reward.
        tab.Obj_Reddot->setActive(canClaim(content));
    }
}

void PopupRelationshipPass::BuildBuyButton() {
    if (isChina()) return;
    auto record = D::GetPlayerRelationshipPass(_contentId);
    auto state = D::GetRelationshipPassPurchaseState();
    auto stage = state ? state->GetStage(_contentId) : nullptr;
    auto& button = *Btn_buyGorgeous;
    // Either the player record or the purchase state is enough to count as bought, so the button
    // closes even if only one of them shows the purchase yet.
    if ((record && record->is_gold) || (stage && stage->is_gold)) {
        button.gameObject().setActive(true);
        Text_buyGorgeous->setText(Locale::get("RELATIONSHIP.PASS_PURCHASED", "已购买"));
        button.interactable = false;
        button.setUsableLook(false);
        return;
    }
    // With no purchase state for this stage the button stays available; only an explicit
    // can_buy_single of false hides it.
    bool shown = !stage || stage->can_buy_single;
    button.gameObject().setActive(shown);
    if (!shown) return;
    Text_buyGorgeous->setText(_defaultBuyGorgeousText);
    button.interactable = true;
    button.setUsableLook(true);
}

bool PopupRelationshipPass::canClaimAll() const { return canClaim(_contentId); }

// The object is on when nothing can be claimed and off when something can, the reverse of a
// highlight.
void PopupRelationshipPass::BuildClaimAllLook() { Bg_UIEffect->setActive(!canClaimAll()); }

// The parameters must be filled before the list is told to draw, since onFill reads them. The
// refresh branch passes no row count and so depends on the content being the one last built; a
// change of content has to use fromTop.
void PopupRelationshipPass::BuildRows(bool fromTop) {
    _scrollParamList.clear();
    for (auto& row : D::getRelationshipPassModelList(_contentId))
        _scrollParamList.push_back(SlotRelationshipPassResultList::MakeParam(_contentId, row->level));
    if (fromTop)
        _scroll->build(static_cast<int>(_scrollParamList.size()));
    else
        _scroll->refresh();
}

void PopupRelationshipPass::ChangeStage(int contentId) {
    if (contentId == _contentId) return;
    _contentId = contentId;
    BuildTabs();
    BuildBuyButton();
    BuildClaimAllLook();
    BuildRows(true);
}

// Repeats the button's conditions against current data, because the purchase state may have
// changed since the button was drawn. The shop popup opens only for an entry whose product is of
// the Pass type and is not bought out.
void PopupRelationshipPass::OnClickBuy() {
    auto record = D::GetPlayerRelationshipPass(_contentId);
    if (record && record->is_gold) return;
    auto state = D::GetRelationshipPassPurchaseState();
    auto stage = state ? state->GetStage(_contentId) : nullptr;
    if (stage && !stage->can_buy_single) {
        UIManager::playToast(Locale::get("SERVER_lack_count"));
        return;
    }
    auto entry = InAppDataSet::GetRelationshipPassInAppModel(_contentId);
    if (!entry) {
        foundation::Log::e("NOT INAPP");
        return;
    }
    auto product = InAppDataSet::GetInAppProductModel(entry->product_id);
    if (!product || product->productType != InAppProductType::Pass) {
        foundation::Log::e("NOT PASS");
        return;
    }
    if (InAppDataSet::IsBoughtOut(*entry)) {
        UIManager::playToast(Locale::get("SERVER_lack_count"));
        return;
    }
    InAppLogic::ShowPopupShopInAppPurchase(entry);
}

void PopupRelationshipPass::OnClickReceiveAll() {
    // The claim-all button is not disabled when nothing is waiting, so an empty claim ends in a
    // toast here and no request is made. The claim covers the selected content alone.
    if (!canClaimAll()) {
        UIManager::playToast(Locale::get("COMMON.NO_REWARD"));
        return;
    }
    RelationshipPassLogic::AllClear(_contentId, showRewards);
}

}  // namespace features

/*
 * Shows the collector's levels as a list of claimable rewards, and a popup that presents a reward
 * once claimed. RefreshView reads the achievement view from the data set, sorts its levels and
 * packs each into a row's parameters, with the count of the level before it and a claim callback.
 * A tap goes from the row to OnClaimSlotReward, which insists on claiming in order, then to
 * UniversalCollectionLogic. On completion an open page is redrawn and the popup shows the last
 * result.
 */
#include "features/social/collections/universal/screens/PageCollectorDetail.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/layout/Layouts.h"
#include "features/battle/data/BattleParse.h"
#include "features/social/collections/universal/data/UniversalCollectionDataSet.h"
#include "features/social/collections/universal/logic/UniversalCollectionLogic.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ZUtil;
using DS = UniversalCollectionDataSet;

namespace {

/// The page's experience line: the plain number, no grouping.
std::string collectorExp(int exp) {
    return Locale::format(Locale::get("UNIVERSAL_COLLECTION.COLLECTOR_EXP", "阅历:{0}"), {std::to_string(exp)});
}

// The pattern arrives as an argument, so fmt::runtime is needed to get past fmt's compile-time
// check; a placeholder that doesn't fit an int would throw at run time.
void setBadge(engine::Image& image, const char* pattern, int level) {
    image.setSprite(
        ::ResourceManager::getSpriteFromAtlas(AtlasName::BASE_POINT, fmt::format(fmt::runtime(pattern), level)));
}

}  // namespace

// ---- one level ----

ParamRef SlotCollectorLvReward::MakeParam(const engine::Ref<UniversalCollectionAchieveSlotModel>& slot,
                                          std::vector<engine::Ref<CollectionAchieveRewardModel>> rewardModels,
                                          int prevAchieveCount, bool isSelf, std::function<void(int)> onClaim) {
    auto p = makeParam();
    p->set("slot", slot);
    p->set("reward_models", std::move(rewardModels));
    p->set("prev_achieve_count", prevAchieveCount);
    p->set("is_self", isSelf);
    if (onClaim) p->set("on_claim", std::move(onClaim));
    return p;
}

void SlotCollectorLvReward::OnCreate() {
    CustomSlotInterface::OnCreate();
    // The handler is added here and not in OnActivate, so refilling a recycled row can't stack up
    // handlers. It reads _slot and _onClaim at the tap and so acts on the level the row shows
    // then.
    Btn_receive->onClick.add(*this, [this] { OnClickReceive(); });
    if (!tSlotResultRewardBtn->isInit) tSlotResultRewardBtn->OnCreate();
}

void SlotCollectorLvReward::OnActivate(const UIParam& param) {
    if (!isInit) OnCreate();
    CustomSlotInterface::OnActivate(param);
    _slot = param.getOr<engine::Ref<UniversalCollectionAchieveSlotModel>>("slot", nullptr);
    _rewardModels = param.getOr<std::vector<engine::Ref<CollectionAchieveRewardModel>>>("reward_models", {});
    _prevAchieveCount = param.getOr<int>("prev_achieve_count", 0);
    _isSelf = param.getOr<bool>("is_self", false);
    _onClaim = param.getOr<std::function<void(int)>>("on_claim", nullptr);
    BuildInfo();
}

// The receive button's state, the look of the rewards and the tap all rest on this one test, so a
// change here reaches all three. A missing slot gives false.
bool SlotCollectorLvReward::claimable() const { return _isSelf && _slot && _slot->reachable && !_slot->claimed; }

void SlotCollectorLvReward::BuildInfo() {
    // Returning here is what lets the build methods below read _slot without a null check.
    if (!_slot) {
        for (auto* btn : _rewardBtnList) btn->gameObject().setActive(false);
        tSlotResultRewardBtn->gameObject().setActive(false);
        return;
    }
    Text_experience->setText(ZUtil::commaNotation(_slot->achieve_count));
    bg_Received->setActive(_slot->claimed);
    Btn_receive->interactable = claimable();
    Btn_receive->setUsableLook(claimable());
    BuildCollectorTag();
    float progress = BuildSliderProgress();
    tUITypeSetting->active(progress >= 1.0f ? 1 : 0);
    BuildRewardButtons();
}

void SlotCollectorLvReward::BuildCollectorTag() {
    setBadge(*img_CollectorTag, "icon_UniversalCollection_Tag_Lv_{}", _slot->slot_id);
    setBadge(*_honorIma, "icon_UniversalCollection_Lv_{}", _slot->slot_id);
    auto row = DS::GetAchieveModel(_slot->slot_id);
    Text_CollectorTag->setText(row ? row->name : std::string());
}

// Measures progress within this level's own span, not from zero. With a previous count of 100, a
// count of 300 and 150 experience, the value is 50 / 200 = 0.25; 100 or less gives 0, and 300 or
// more gives 1. If the two counts are equal or reversed there is no span to divide by, so the
// result is just 0 or 1.
float SlotCollectorLvReward::BuildSliderProgress() {
    auto view = DS::GetAchieveInfo();
    int e = view ? view->collector_exp : 0, n = _slot->achieve_count, p = _prevAchieveCount;
    float value;
    if (n - p < 1)
        value = e >= n ? 1.0f : 0.0f;
    else if (e >= n)
        value = 1.0f;
    else if (e > p)
        value = static_cast<float>(e - p) / static_cast<float>(n - p);
    else
        value = 0.0f;
    Slider_CollectorLv->setValue(value);
    return value;
}

void SlotCollectorLvReward::BuildRewardButtons() {
    bool look = claimable();
    size_t shown = 0;
    for (auto& line : _rewardModels) {
        if (!line || line->slot_id != _slot->slot_id) continue;
        auto* btn = GetOrCreateRewardButton(shown);
        if (!btn) break;
        btn->BuildInfo(line->rewardType, line->reward_id, BBNumber(line->reward_value));
        btn->SetTypeSetting(look ? 1 : 0);
        btn->gameObject().setActive(true);
        ++shown;
    }
    for (size_t i = shown; i < _rewardBtnList.size(); ++i) _rewardBtnList[i]->gameObject().setActive(false);
    // With no matching line so far, _rewardBtnList may still be empty and the loop above can't
    // reach the row's own button, so it is hidden directly.
    if (shown == 0) tSlotResultRewardBtn->gameObject().setActive(false);
}

SlotResultRewardBtn* SlotCollectorLvReward::GetOrCreateRewardButton(size_t index) {
    if (_rewardBtnList.empty()) {
        // The row's own button is its first, standing in the reward group like the copies after it.
        engine::Layouts::placeAsRow(tSlotResultRewardBtn->gameObject());
        _rewardBtnList.push_back(tSlotResultRewardBtn.get());
    }
    // The row's own button is both index 0 and the source of the copies, so asking for index 2 on
    // an empty list adds it and then two clones. Null tells BuildRewardButtons to stop.
    while (_rewardBtnList.size() <= index) {
        auto* made = engine::Layouts::clone(tSlotResultRewardBtn->gameObject(), RewardGroup.get());
        auto* btn = made ? made->getComponent<SlotResultRewardBtn>() : nullptr;
        if (!btn) return nullptr;
        if (!btn->isInit) btn->OnCreate();
        _rewardBtnList.push_back(btn);
    }
    return _rewardBtnList[index];
}

void SlotCollectorLvReward::OnClickReceive() {
    if (claimable() && _onClaim) _onClaim(_slot->slot_id);
}

// ---- the page ----

ParamRef PageCollectorDetail::MakeParam(int targetPlayerId) {
    auto p = makeParam();
    p->set("target_player_id", targetPlayerId);
    return p;
}

void PageCollectorDetail::onCreate() {
    UIBase::onCreate();
    _exitBtn->onClick.add(*this, [this] { onBack(); });
    // Five level rows are made before the first one shows.
    _scrollInterface.Init(*_scroll, *tSlotCollectorLvReward, 5);
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotCollectorLvReward>();
        if (slot && i >= 0 && i < static_cast<int>(_rows.size())) slot->OnActivate(*_rows[static_cast<size_t>(i)]);
    };
}

void PageCollectorDetail::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _targetPlayerId = param ? param->getOr<int>("target_player_id", 0) : 0;
    RefreshView();
}

void PageCollectorDetail::RefreshView() {
    auto view = DS::GetAchieveInfo();
    if (!view) {
        Text_experience->setText(collectorExp(0));
        BuildScroll({});
        return;
    }
    _titleText->setText(view->collector_level < 1
                            ? Locale::get("UNIVERSAL_COLLECTION.COLLECTOR_LEVEL_NONE", "收藏家")
                            : Locale::format(Locale::get("UNIVERSAL_COLLECTION.COLLECTOR_LEVEL", "收藏家 Lv.{0}"),
                                             {std::to_string(view->collector_level)}));
    Text_experience->setText(collectorExp(view->collector_exp));
    // The sort works on a copy, which leaves the data set's list in its own order. It has to come
    // first because each level's lower bound is read from the entry before it.
    auto slots = view->slot_list;
    stableSort(slots, [](const auto& a, const auto& b) { return a->slot_id < b->slot_id; });
    std::vector<ParamRef> rows;
    bool self = DS::IsViewingSelf();
    for (size_t i = 0; i < slots.size(); ++i) {
        // Counts of 100, 300 and 600 give previous counts of 0, 100 and 300, from which
        // BuildSliderProgress measures.
        int prev = i == 0 ? 0 : slots[i - 1]->achieve_count;
        std::vector<engine::Ref<CollectionAchieveRewardModel>> lines;
        for (auto& line : DS::GetAchieveRewardModelList(slots[i]->slot_id))
            if (line->slot_id == slots[i]->slot_id) lines.push_back(line);
        rows.push_back(SlotCollectorLvReward::MakeParam(slots[i], std::move(lines), prev, self,
                                                        [this](int slot) { OnClaimSlotReward(slot); }));
    }
    BuildScroll(std::move(rows));
}

void PageCollectorDetail::BuildScroll(std::vector<ParamRef> rows) {
    _rows = std::move(rows);
    _scroll->build(static_cast<int>(_rows.size()));
}

void PageCollectorDetail::OnClaimSlotReward(int slotId) {
    // Level 1 has no level before it. From level 2 on, the one below must be found and claimed, so
    // a tap on level 3 with level 2 unclaimed gives a toast and sends no claim.
    if (slotId > 1) {
        auto view = DS::GetAchieveInfo();
        auto prev = view ? view->GetSlot(slotId - 1) : nullptr;
        if (!prev || !prev->claimed) {
            UIManager::playToast(Locale::get("UNIVERSAL_COLLECTION.PREV_RANK_NOT_CLAIMED", "上一等级未领取"));
            return;
        }
    }
    UniversalCollectionLogic::AchieveReward(slotId, [this] { AfterClaimSlotReward(); });
}

void PageCollectorDetail::AfterClaimSlotReward() {
    // The claim may complete after the page has closed; the redraw is skipped then, but the popup
    // still opens if there are rewards.
    if (isActive) RefreshView();
    const auto& lines = DS::GetLastAchieveRewardList();
    if (lines.empty()) return;
    auto result = DS::GetLastAchieveRewardResult();
    UIManager::show(UI::Type::PopupCollectorSuccess,
                    PopupCollectorSuccess::MakeParam(result ? result->slot_id : 0, lines));
}

void PageCollectorDetail::onBack() { UIBase::onBack(); }

// ---- the reward popup ----

ParamRef PopupCollectorSuccess::MakeParam(int collectorLevel, std::vector<foundation::ResultItemRef> rewardList) {
    auto p = makeParam();
    p->set("collector_level", collectorLevel);
    p->set("reward_list", std::move(rewardList));
    return p;
}

void PopupCollectorSuccess::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    // The template stays hidden, which is why BuildRewardList switches its clones on.
    tSlotResultRewardBtn->gameObject().setActive(false);
}

void PopupCollectorSuccess::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _collectorLevel = param ? param->getOr<int>("collector_level", 0) : 0;
    BuildLevelInfo();
    BuildRewardList(param ? param->getOr<std::vector<foundation::ResultItemRef>>("reward_list", {})
                          : std::vector<foundation::ResultItemRef>{});
}

void PopupCollectorSuccess::onDeactivate() {
    ClearRewardSlots();
    UIBase::onDeactivate();
}

void PopupCollectorSuccess::BuildLevelInfo() {
    _levelText->setText(
        Locale::format(Locale::get("UNIVERSAL_COLLECTION.COLLECTOR_RANK", "{0}阶"), {std::to_string(_collectorLevel)}));
    setBadge(*_successIcon, "icon_UniversalCollection_Lv_{}", _collectorLevel);
    setBadge(*_tagIcon, "icon_UniversalCollection_Tag_Lv_{}", _collectorLevel);
    auto row = DS::GetAchieveModel(_collectorLevel);
    Text_CollectorTag->setText(row ? row->name : std::string());
}

void PopupCollectorSuccess::BuildRewardList(const std::vector<foundation::ResultItemRef>& lines) {
    // Clearing first keeps a repeated call from adding new rewards after the old ones. Null lines
    // are skipped, while a failed clone ends the loop.
    ClearRewardSlots();
    for (auto& line : lines) {
        if (!line) continue;
        auto* made = engine::Layouts::clone(tSlotResultRewardBtn->gameObject(), node_Reward.get());
        auto* btn = made ? made->getComponent<SlotResultRewardBtn>() : nullptr;
        if (!btn) break;
        made->setActive(true);
        if (!btn->isInit) btn->OnCreate();
        btn->BuildInfo(*line);
        _rewardBtnList.push_back(btn);
    }
}

// The list holds plain pointers to the clones, so it is emptied as soon as they are destroyed; a
// leftover entry would be used again on the next call. The template is not in this list and so
// outlives each clearing.
void PopupCollectorSuccess::ClearRewardSlots() {
    for (auto* btn : _rewardBtnList) btn->gameObject().destroy();
    _rewardBtnList.clear();
}

}  // namespace features

/*
 * Raises a collection item by one star through two popups: one shows the price and asks for
 * confirmation, the other plays the gain and tells what it brought. The star-up request's callback
 * closes the first and opens the second, passing along the opener's callback, which runs on OK.
 * The second popup reads the outcome from the data set's last star-up result, so it must open
 * after the request has completed. It draws the old star count first; a coroutine then plays the
 * new star's clip and switches the row to the new count.
 */
#include "features/social/collections/universal/screens/PopupCollectLevelUp.h"

#include <algorithm>

#include "engine/text/Label.h"
#include "features/social/collections/universal/data/UniversalCollectionDataSet.h"
#include "features/social/collections/universal/logic/UniversalCollectionLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ResultItemUtil;
using foundation::ZUtil;
using DS = UniversalCollectionDataSet;

namespace {

// Both the name given to the clip and the name it is played by; the two must agree for the star to
// animate.
constexpr const char* kPromoteClip = "promote_star";

std::string oneLine(std::string text) {
    std::ranges::replace(text, '\n', ' ');
    return text;
}

/// The new star swells in and settles; halfway it rings.
std::shared_ptr<const engine::AnimationClip> promoteStarClip() {
    // Parsed once, on first use, then shared. The scale runs from 0.2 through 1.3 at 0.3 seconds
    // to 1 at 0.6. The event names its function as text, so the compiler does not notice if
    // PlaySoundEffect is renamed.
    static auto clip = engine::AnimationClip::fromJson(engine::Json::parse(R"({"length": 0.6, "loop": false,
      "curves": [
        {"path": "", "property": "ScaleX", "keys": [[0, 0.2], [0.3, 1.3], [0.6, 1]]},
        {"path": "", "property": "ScaleY", "keys": [[0, 0.2], [0.3, 1.3], [0.6, 1]]}],
      "events": [{"time": 0.3, "function": "PlaySoundEffect", "argument": "sound/ui/levelup"}]})"),
                                                       kPromoteClip);
    return clip;
}

}  // namespace

// ---- confirmation ----

ParamRef PopupCollectLevelUp::MakeParam(int moduleId, Target rewardType, int rewardId,
                                        std::function<void()> onSuccess) {
    auto p = makeParam();
    p->set("module_id", moduleId);
    p->set("reward_type", rewardType);
    p->set("reward_id", rewardId);
    // An empty callback is not stored; onActivate then falls back to nullptr, which gives an empty
    // function again.
    if (onSuccess) p->set("on_success", std::move(onSuccess));
    return p;
}

void PopupCollectLevelUp::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _cancleBtn->onClick.add(*this, [this] { onBack(); });
    _confirmBtn->onClick.add(*this, [this] { OnClickConfirmBtn(); });
    // The kind of points is fixed once here, while BuildView fills in the amount on each
    // activation.
    EnumSlot->OnCreate(Target::UniversePoints, false);
}

void PopupCollectLevelUp::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _moduleId = param ? param->getOr<int>("module_id", 0) : 0;
    _rewardType = param ? param->getOr<Target>("reward_type", Target::None) : Target::None;
    _rewardId = param ? param->getOr<int>("reward_id", 0) : 0;
    _onSuccess = param ? param->getOr<std::function<void()>>("on_success", nullptr) : nullptr;
    BuildView();
}

void PopupCollectLevelUp::BuildView() {
    auto view = DS::GetItemDetail();
    int star = view ? view->star_level : 0;
    // The target is one above the present star, and the price is looked up for that target: at
    // star 1 it is the price of star 2. Without a detail the star counts as 0 and the target is 1.
    _targetStar = star + 1;
    _cost = DS::GetStarUpCost(_moduleId, _rewardType, _rewardId, _targetStar);
    _currentCollectText->setText(Locale::format(Locale::get("UNIVERSAL_COLLECTION.LEVEL_UP_CURRENT", "当前藏品:{0}"),
                                                {oneLine(ResultItemUtil::GetName(_rewardType, _rewardId))}));
    _levelUpNeedText->setText(Locale::format(
        Locale::get("UNIVERSAL_COLLECTION.LEVEL_UP_NEED", "晋升所需:  <sprite name=icon_resultitem_3400_s> {0}"),
        {std::to_string(_cost)}));
    // Star 1 selects state 0 and star 2 state 1; the clamp keeps star 0 from asking for -1.
    show_starNode->active(std::clamp(star - 1, 0, 2));
    EnumSlot->BuildValue(BBNumber(DS::GetUniversePoints()));
}

void PopupCollectLevelUp::OnClickConfirmBtn() {
    // Sends the target fixed when the view was built, so the request names the same star whose
    // price the player saw.
    UniversalCollectionLogic::StarUp(_moduleId, _rewardType, _rewardId, _targetStar, [this] { AfterStarUp(); });
}

void PopupCollectLevelUp::AfterStarUp() {
    // Copied before onBack, so the result popup's parameters do not depend on what closing does to
    // this one.
    int module = _moduleId, id = _rewardId;
    Target type = _rewardType;
    auto onSuccess = _onSuccess;
    // The player may have closed this popup while the request was under way. It is then not closed
    // a second time, but the result is still shown.
    if (isActive) onBack();
    UIManager::show(UI::Type::PopupCollectLevelUpResult,
                    PopupCollectLevelUpResult::MakeParam(module, type, id, std::move(onSuccess)));
}

// ---- result ----

ParamRef PopupCollectLevelUpResult::MakeParam(int moduleId, Target rewardType, int rewardId,
                                              std::function<void()> onClose) {
    auto p = makeParam();
    p->set("module_id", moduleId);
    p->set("reward_type", rewardType);
    p->set("reward_id", rewardId);
    if (onClose) p->set("on_close", std::move(onClose));
    return p;
}

void PopupCollectLevelUpResult::onCreate() {
    UIBase::onCreate();
    Btn_OK->onClick.add(*this, [this] { OnClickOk(); });
    // The embedded row may have been created already, and must not be created twice.
    if (!tSlotCollectBookReward->isInit) tSlotCollectBookReward->OnCreate();
    EnsurePromoteStarAnimationReceiver();
}

void PopupCollectLevelUpResult::EnsurePromoteStarAnimationReceiver() {
    if (!PromoteStar) return;
    // The component belongs to the star object; this pointer only refers to it.
    _promoteStarAnimationReceiver = &PromoteStar->getOrAddComponent<PromoteStarAnimationReceiver>();
}

engine::ClipAnimation* PopupCollectLevelUpResult::promoteClip() {
    auto& clips = PromoteStar->getOrAddComponent<engine::ClipAnimation>();
    // Clips already on the star are kept. The built-in one is added only to an empty list, so
    // calling this on each showing does not pile up copies.
    if (clips.clips.empty()) clips.clips.push_back(promoteStarClip());
    return &clips;
}

void PopupCollectLevelUpResult::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _moduleId = param ? param->getOr<int>("module_id", 0) : 0;
    _rewardType = param ? param->getOr<Target>("reward_type", Target::None) : Target::None;
    _rewardId = param ? param->getOr<int>("reward_id", 0) : 0;
    _onClose = param ? param->getOr<std::function<void()>>("on_close", nullptr) : nullptr;
    auto result = DS::GetLastStarUpResult();
    _newStar = result ? result->new_star : 0;
    // The receiver is given this popup as its owner before AfterActivate starts the clip whose
    // event asks for a sound.
    if (_promoteStarAnimationReceiver) _promoteStarAnimationReceiver->Init(this);
    BuildView(result);
}

void PopupCollectLevelUpResult::BuildView(const engine::Ref<UniversalCollectionStarUpResultModel>& result) {
    BuildSlotReward();
    Text_Desc_1->setText(
        Locale::format(Locale::get("UNIVERSAL_COLLECTION.LEVEL_UP_RESULT_EXP", "获取收藏家阅历{0}点！"),
                       {ZUtil::commaNotation(result ? result->gained_exp : 0)}));
    // The attack line appears only from the third star; below that it is hidden, which also clears
    // one left from an earlier showing.
    bool atk = _newStar > 2;
    Text_Desc_2->gameObject().setActive(atk);
    if (atk) {
        auto s3 = DS::GetStarLevelModel(DS::GetItemStarLevelTemplateId(_moduleId, _rewardType, _rewardId), 3);
        // The stored value is a fraction: 0.125 is shown as "12.5%", and a missing row as "0%".
        std::string percent = s3 ? ZUtil::commaNotation(s3->atk_value * 100.0f, 2) + "%" : std::string("0%");
        Text_Desc_2->setText(Locale::format(
            Locale::get("UNIVERSAL_COLLECTION.LEVEL_UP_RESULT_ATK", "激活万象收藏馆攻击力加成{0}！"), {percent}));
    }
    lgbf_Node->setActive(result && result->is_inspiration);
}

// Prefers the item from the loaded module list, returning that same object. Failing that it fills
// a new summary, taking name, sale flag and tab from the loaded detail, then from the details row;
// the name has the general item name as a last resort.
engine::Ref<UniversalCollectionItemSummaryModel> PopupCollectLevelUpResult::ResolveSummaryItem() const {
    if (auto view = DS::GetModuleDetail())
        for (auto& item : view->item_list)
            if (item->rewardType == _rewardType && item->reward_id == _rewardId) return item;
    auto item = engine::makeRef<UniversalCollectionItemSummaryModel>();
    item->rewardType = _rewardType;
    item->reward_id = _rewardId;
    auto detail = DS::GetItemDetail();
    auto row = DS::GetDetailsModel(_moduleId, _rewardType, _rewardId);
    if (detail && detail->details)
        item->name = detail->details->name;
    else if (row)
        item->name = row->name;
    else
        item->name = oneLine(ResultItemUtil::GetName(_rewardType, _rewardId));
    // The star comes from the star-up result. If that gave none, the loaded detail's star is used:
    // result 2 gives 2, while result 0 with a detail at star 1 gives 1.
    item->star_level = std::max(0, _newStar);
    if (detail && _newStar < 1) item->star_level = detail->star_level;
    item->is_owned = true;
    if (detail && detail->details) {
        item->is_buy = detail->details->is_buy;
        item->tab_type_id = detail->details->tab_type_id;
    } else if (row) {
        item->is_buy = row->is_buy;
        item->tab_type_id = row->tab_type_id;
    }
    return item;
}

void PopupCollectLevelUpResult::BuildSlotReward() {
    tSlotCollectBookReward->OnActivate(*SlotCollectBookReward::MakeParam(ResolveSummaryItem(), _moduleId, 0, false));
    // Overrides the star the row was filled with, so the gain is still to come: for a new star of
    // 3 the row starts at 2.
    tSlotCollectBookReward->SetStarDisplay(GetPreviousStar());
    // Hidden until the sequence has placed it.
    PromoteStar->setActive(false);
}

void PopupCollectLevelUpResult::AfterActivate() {
    UIBase::AfterActivate();
    _starPromoteCoroutine = startRoutine(PlayStarPromoteSequence());
}

void PopupCollectLevelUpResult::onDeactivate() {
    // Stopped before the base class deactivates, since the sequence would otherwise go on changing
    // the row and the star of a closed popup. Emptying the handle makes sequenceRunning answer
    // false.
    _starPromoteCoroutine.stop();
    _starPromoteCoroutine = {};
    UIBase::onDeactivate();
}

void PopupCollectLevelUpResult::PlaceStarOnNewStar() {
    auto* line = tSlotCollectBookReward->gameObject().findDeep("_starText");
    auto* label = line ? line->getComponent<engine::Label>() : nullptr;
    auto* lineRect = line ? line->getComponent<engine::RectTransform>() : nullptr;
    auto* star = PromoteStar->getComponent<engine::RectTransform>();
    auto* box = star ? star->parentRect() : nullptr;
    // If a needed part is missing the star stays where it is, and the sequence still goes on.
    if (!label || !lineRect || !box) return;
    // The row's line reads the three stars from its left edge, in the middle of its height: the star gained is the
    // new star's third of the text. Taken through the canvas, so a popup still scaling in places it the same.
    auto r = lineRect->rect();
    // Text narrower than its line is measured by itself; wider text is limited to the line's
    // width.
    float width = std::min(label->preferredSize().x, r.w);
    float n = static_cast<float>(std::clamp(_newStar, 1, 3));
    // Takes the middle of the star's third: with a width of 90, star 1 lies at 15, star 2 at 45
    // and star 3 at 75 from the left edge.
    auto onCanvas = line->worldMatrix().transformPoint({r.x + width * (n - 0.5f) / 3, r.y + r.h / 2}).xy();
    auto inBox = box->toLocal(onCanvas);
    auto boxRect = box->rect();
    // An anchored position counts from the anchor, so the anchor's point in the parent is
    // subtracted. For a parent from -100 to 100 and an anchor at 0.5 that point is 0, and an x of
    // 45 stays 45.
    star->setAnchoredPosition(
        inBox - engine::Vec2{boxRect.x + boxRect.w * star->anchorMin().x, boxRect.y + boxRect.h * star->anchorMin().y});
}

engine::Routine PopupCollectLevelUpResult::PlayStarPromoteSequence() {
    tSlotCollectBookReward->SetStarDisplay(GetPreviousStar());
    // Gives the layout a frame to settle before PlaceStarOnNewStar measures the text and its line.
    co_await engine::nextFrame();
    PlaceStarOnNewStar();
    // Shown only after it is placed, so it does not flash at its old position.
    PromoteStar->setActive(true);
    auto* clip = promoteClip();
    clip->setEnabled(true);
    clip->play(kPromoteClip);
    // A star whose clip does not play (the star's player holds no such clip) goes at once; a playing one stays
    // until its clip ends.
    if (clip->isPlaying()) {
        co_await engine::nextFrame();
        while (clip->isPlaying()) co_await engine::nextFrame();
    }
    PromoteStar->setActive(false);
    co_await engine::nextFrame();
    // The row takes over the new star only once the swelling one has gone, so the two do not
    // overlap.
    tSlotCollectBookReward->SetStarDisplay(_newStar);
    _starPromoteCoroutine = {};
}

void PopupCollectLevelUpResult::OnClickOk() {
    // The callback runs before this popup closes, so the opener can refresh while still covered.
    if (_onClose) _onClose();
    onBack();
}

// Both kinds of clip event end in the same sound call.
void PopupCollectLevelUpResult::PlayGradeGridSequential(const std::string& clip) { PlaySoundEffect(clip); }

void PopupCollectLevelUpResult::PlaySoundEffect(const std::string& clip) {
    // An event without a sound name plays nothing.
    if (!clip.empty()) foundation::SoundManager::playRealSound(foundation::SoundType::Effect, clip);
}

}  // namespace features

/*
 * Draws one star of a hero and raises its level through IslandsLogic. Build reads the star, the
 * level and the costs afresh from IslandsDataSet on every call, so activation, change messages and
 * finished upgrades can all end in it without keeping a copy of the numbers. Both upgrade buttons
 * check eligibility, set _isUpgrading and take an activation and operation number from
 * _operationGuard. The callbacks carry that pair back, and a reply the guard no longer counts as
 * current changes nothing. The batch way sends its next request only after the one before has
 * succeeded.
 */
#include "features/contents/islands/screens/PopupIslandConcentrateDetail.h"

#include <algorithm>
#include <regex>

#include "engine/layout/Layouts.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemUtil;
using Rules = IslandsConcentrateRules;

namespace {

int maxOf(const HeroConcentrateStarModel& star) { return Rules::StarMaxLevel(star.max_level); }

// A hero without mark data in the data set counts as level 0, so the popup can still be drawn for
// it.
int levelOf(int heroId, int starId) {
    auto data = IslandsDataSet::GetConcentrateHero(heroId);
    return data ? data->GetStarLevel(starId) : 0;
}

// With no wallet the owned amount is 0, and any cost above 0 then shows as lacking.
int64_t owned(const HeroConcentrateStarItemModel& line) {
    auto w = IslandsDataSet::Wallet();
    return w ? w->GetAmount(line.itemType, line.item_id) : 0;
}

std::string itemName(const HeroConcentrateStarItemModel& line) {
    return ResultItemUtil::GetName(line.itemType, line.item_id);
}

}  // namespace

// onActivate reads the same two key names; a key changed on one side alone would turn that id into
// 0.
ParamRef PopupIslandConcentrateDetail::MakeParam(int heroId, int starId) {
    auto p = std::make_shared<UIParam>();
    p->set("hero_id", heroId);
    p->set("star_id", starId);
    return p;
}

void PopupIslandConcentrateDetail::onCreate() {
    UIBase::onCreate();
    if (TouchBtn) TouchBtn->onClick.add(*this, [this] { onBack(); });
    if (Btn_Inventory) Btn_Inventory->onClick.add(*this, [] { UIManager::show(UI::Type::PopupInventory); });
    if (Btn_oneUp) Btn_oneUp->onClick.add(*this, [this] { OnClickUpgradeOnce(); });
    if (Btn_fullUp) Btn_fullUp->onClick.add(*this, [this] { OnClickUpgradeAll(); });
    // The slot from the layout serves as the first cost line and as the pattern for clones, so it
    // has to be entry 0 of _costItems. The isInit test keeps it from being created twice.
    if (tSlotShopItemList) {
        if (!tSlotShopItemList->isInit) tSlotShopItemList->OnCreate();
        _costItems.push_back(&*tSlotShopItemList);
    }
    // Hides whatever else the layout put under the cost node. No clones exist yet at this point,
    // so only the layout's own children are affected.
    if (Node_SlotShopItemList)
        for (auto& child : Node_SlotShopItemList->gameObject().children())
            if (!tSlotShopItemList || child.get() != &tSlotShopItemList->gameObject()) child->setActive(false);
    if (_starSlot) _starSlot->OnCreate(nullptr);
}

// The same popup object can be activated again for another star, so the upgrade state is reset
// before anything is drawn. Without a param both ids are 0.
void PopupIslandConcentrateDetail::onActivate(const ParamRef& param) {
    _heroId = param ? param->getOr<int>("hero_id", 0) : 0;
    _starId = param ? param->getOr<int>("star_id", 0) : 0;
    _isActive = true;
    _isUpgrading = false;
    _remainingBatchCount = 0;
    _operationGuard.Activate();
    MM::sub(MMKey::IslandsConcentrateChanged, this, &PopupIslandConcentrateDetail::OnConcentrateChanged);
    Build();
}

// Undoes onActivate. With _isActive cleared, a confirmation answered after closing starts no
// batch, and a late change message draws nothing.
void PopupIslandConcentrateDetail::onDeactivate() {
    UIBase::onDeactivate();
    _isActive = false;
    _isUpgrading = false;
    _remainingBatchCount = 0;
    _operationGuard.Deactivate();
    MM::unsub(MMKey::IslandsConcentrateChanged, this, &PopupIslandConcentrateDetail::OnConcentrateChanged);
}

// ---------------------------------------------------------------------------------------------------------------
// Building

void PopupIslandConcentrateDetail::Build() {
    auto star = IslandsDataSet::GetConcentrateStarModel(_starId);
    if (Text_Title) Text_Title->setText(Locale::get("ISLANDS.CONCENTRATE_STAR_DETAIL_TITLE", "详情"));
    // With no model for the id the popup blanks its texts, hides the cost lines and disables both
    // upgrade buttons; the code below dereferences star and must not be reached.
    if (!star) {
        for (auto* text : {_textLevel.get(), _textCurDes.get(), _textNextDes.get(), Text_Condition.get()})
            if (text) text->setText("");
        if (_starSlot) _starSlot->Build(nullptr, 0, nullptr, true);
        EnsureCostItemCount(0);
        for (auto* b : {Btn_oneUp.get(), Btn_fullUp.get()})
            if (b) b->interactable = false;
        return;
    }
    int level = levelOf(_heroId, _starId), max = maxOf(*star);
    bool atMax = level >= max;
    // The next level is capped at the maximum: level 4 of 10 shows 4 and 5, level 10 of 10 shows
    // 10 twice.
    if (_textLevel)
        _textLevel->setText(ColorizeNumbers(
            Locale::format(Locale::get("ISLANDS.CONCENTRATE_STAR_LEVEL_PAIR", "当前等级：{0}    》》 下一等级：{1}"),
                           {std::to_string(level), std::to_string(std::min(level + 1, max))})));
    if (_textCurDes) _textCurDes->setText(ColorizeNumbers(star->GetDesc(level)));
    // At the maximum there is no level + 1 to describe, so a fixed text takes its place.
    if (_textNextDes)
        _textNextDes->setText(atMax ? Locale::get("ISLANDS.CONCENTRATE_STAR_MAX", "该命星已满级")
                                    : ColorizeNumbers(star->GetDesc(level + 1)));
    // The detail shows the star in its open look whatever its stage: what it still needs is in the conditions.
    if (_starSlot) _starSlot->Build(star, level, nullptr, true);
    BuildCosts(*star);
    BuildConditions(*star);
    BuildButtons(atMax);
}

// The pattern tries a whole markup tag first and a number second. Digits inside a tag are
// therefore consumed with it and never coloured: in "<size=20>12</size> -3.5%" only 12 and -3.5%
// are wrapped, while the 20 stays as it is.
std::string PopupIslandConcentrateDetail::ColorizeNumbers(const std::string& text, const std::string& hex) {
    if (text.empty()) return text;
    static const std::regex pattern(R"(<[^>]*>|(-?\d+(?:\.\d+)?%?))");
    std::string out;
    // last marks the end of the text already copied; each round first appends the plain stretch
    // between it and the new match.
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
        auto& m = *it;
        out.append(last, m[0].first);
        // Group 1 takes part only in a number match; when it is unmatched the match was a tag and
        // is copied as it stands.
        if (m[1].matched)
            out += "<color=#" + hex + ">" + m[1].str() + "</color>";
        else
            out += m[0].str();
        last = m[0].second;
    }
    // Appends what follows the last match, or the whole text when nothing matched.
    out.append(last, text.cend());
    return out;
}

// Grows the pool of cost lines and never shrinks it: surplus lines are switched off and used again
// later. Going from 3 costs to 1 leaves three entries with one showing.
void PopupIslandConcentrateDetail::EnsureCostItemCount(int count) {
    count = std::max(count, 0);
    if (tSlotShopItemList && _costItems.empty()) _costItems.push_back(&*tSlotShopItemList);
    while (static_cast<int>(_costItems.size()) < count && tSlotShopItemList && Node_SlotShopItemList) {
        auto* copy = engine::Layouts::clone(tSlotShopItemList->gameObject(), &Node_SlotShopItemList->gameObject());
        auto* slot = copy ? copy->getComponent<SlotShopInAppItemInfo>() : nullptr;
        // A clone without the slot component ends the growth, so the pool may stay smaller than
        // count. BuildCosts therefore checks both sizes.
        if (!slot) break;
        slot->OnCreate();
        _costItems.push_back(slot);
    }
    for (int i = 0; i < static_cast<int>(_costItems.size()); ++i) _costItems[i]->gameObject().setActive(i < count);
    if (Node_SlotShopItemList) {
        auto size = Node_SlotShopItemList->sizeDelta();
        // The height follows the number of lines asked for: 3 costs make 3 * 108 = 324. The width
        // is kept.
        Node_SlotShopItemList->setSizeDelta({size.x, static_cast<float>(count * CostSlotHeight)});
        Node_SlotShopItemList->gameObject().setActive(count > 0);
    }
}

void PopupIslandConcentrateDetail::BuildCosts(const HeroConcentrateStarModel& star) {
    auto& lines = IslandsDataSet::GetConcentrateStarCost(star.level_up_id);
    EnsureCostItemCount(static_cast<int>(lines.size()));
    // Lines beyond the slots really available are left out instead of reading past the end of
    // _costItems.
    for (size_t i = 0; i < lines.size() && i < _costItems.size(); ++i) {
        auto& line = *lines[i];
        int64_t have = owned(line);
        // Owning exactly the needed amount is enough: 5 of 5 gets the enough colour, 4 of 5 the
        // lacking one.
        auto hex = ConcentrateHexOf(have < line.item_num ? _costLackColor : _costEnoughColor);
        _costItems[i]->BuildItemInfo(static_cast<int>(line.itemType), line.item_id, BBNumber(line.item_num),
                                     itemName(line) + " <color=#" + hex + ">" + std::to_string(have) + "</color>/" +
                                         std::to_string(line.item_num));
    }
}

// Gives the price of one level as name and owned/needed amounts on a single line, such as 4/5. A
// star without cost lines gets the not-configured text instead of an empty list.
std::string PopupIslandConcentrateDetail::BuildCostConditionText(const HeroConcentrateStarModel& star) const {
    auto& lines = IslandsDataSet::GetConcentrateStarCost(star.level_up_id);
    if (lines.empty()) return Locale::get("ISLANDS.CONCENTRATE_STAR_COST_NOT_FOUND", "未配置升级材料");
    std::string items;
    for (auto& line : lines)
        items += (items.empty() ? "" : std::string(IslandsConcentrateRules::ListSeparator)) + itemName(*line) + " " +
                 std::to_string(owned(*line)) + "/" + std::to_string(line->item_num);
    return Locale::format(Locale::get("ISLANDS.CONCENTRATE_STAR_CONDITION_COST", "所需升级道具：{0}"), {items});
}

// Writes one line per requirement, marked as met or not by the eligibility result, the same source
// the upgrade buttons ask. That keeps the marks in step with what a tap will do.
void PopupIslandConcentrateDetail::BuildConditions(const HeroConcentrateStarModel& star) {
    if (!Text_Condition) return;
    auto e = IslandsDataSet::GetConcentrateStarEligibility(_heroId, &star);
    auto line = [](bool met, const std::string& text) { return std::string(met ? "✓" : "✕") + " " + text; };
    // The stage of the star's own type at the index its stage column gives.
    auto stage = IslandsDataSet::GetConcentrateStageModel(
        star.concentrateTypeId, IslandsDataSet::GetConcentrateStageIndex(star.belong_stage_id));
    std::string text =
        line(e.StageReady, Locale::format(Locale::get("ISLANDS.CONCENTRATE_STAR_CONDITION_STAGE", "需要开启【{0}】"),
                                          {stage ? stage->stage_name : ""}));
    // Both flags are needed, so a star without configured costs is not marked as met whatever
    // CostReady says.
    text += "\n" + line(e.CostConfigured && e.CostReady, BuildCostConditionText(star));
    // The first star of a stage has no predecessor, so the line appears only from index 2 on. Star
    // 3 looks for the star with index 2 of the same type and stage.
    if (star.NeedPreStarMax() && star.star_index > 1) {
        std::string previous;
        for (auto& s : IslandsDataSet::GetConcentrateStars(star.concentrateTypeId, star.belong_stage_id))
            if (s->star_index == star.star_index - 1) previous = s->star_name;
        text += "\n" + line(e.PreviousStarReady,
                            Locale::format(
                                Locale::get("ISLANDS.CONCENTRATE_STAR_CONDITION_PREVIOUS", "前置命星【{0}】升至满级"),
                                {previous}));
    }
    Text_Condition->setText(text);
}

// While an upgrade runs the buttons stay visible but dead; at the maximum they disappear and the
// max-level mark takes their place.
void PopupIslandConcentrateDetail::BuildButtons(bool atMax) {
    for (auto* b : {Btn_oneUp.get(), Btn_fullUp.get()}) {
        if (!b) continue;
        b->interactable = !_isUpgrading;
        b->gameObject().setActive(!atMax);
    }
    if (_maxLevelText) _maxLevelText->setActive(atMax);
}

// Sums the price of count levels for the confirmation. The cost is looked up by level_up_id alone,
// so one level's price is simply multiplied. Lines for the same item are merged: with count 3,
// lines of 2 and 5 of one item give 6 + 15 = 21.
std::string PopupIslandConcentrateDetail::BuildFullUpCostText(const HeroConcentrateStarModel& star, int count) {
    struct Entry {
        foundation::ResultItemTarget target;
        int id;
        int64_t total;
    };
    std::vector<Entry> entries;
    for (auto& line : IslandsDataSet::GetConcentrateStarCost(star.level_up_id)) {
        if (line->item_num < 1) continue;
        // Widening to 64 bits before the multiplication keeps a large count times a large price
        // from overflowing int. A count below 1 is priced as one level.
        int64_t add = static_cast<int64_t>(std::max(count, 1)) * line->item_num;
        // Type and id together identify an item; the id alone could join items of different types.
        // The linear search also keeps the order in which items first appear.
        auto at = std::find_if(entries.begin(), entries.end(),
                               [&](const Entry& e) { return e.target == line->itemType && e.id == line->item_id; });
        if (at != entries.end())
            at->total += add;
        else
            entries.push_back({line->itemType, line->item_id, add});
    }
    if (entries.empty()) return Locale::get("ISLANDS.CONCENTRATE_STAR_COST_NOT_FOUND", "未配置升级材料");
    std::string text;
    for (auto& e : entries)
        text += (text.empty() ? "" : std::string(IslandsConcentrateRules::ListSeparator)) +
                ResultItemUtil::GetName(e.target, e.id) + " ×" + foundation::ZUtil::commaNotation(e.total);
    return text;
}

// ---------------------------------------------------------------------------------------------------------------
// Raising the star

void PopupIslandConcentrateDetail::OnClickUpgradeOnce() {
    if (_isUpgrading) return;
    auto star = IslandsDataSet::GetConcentrateStarModel(_starId);
    auto e = IslandsDataSet::GetConcentrateStarEligibility(_heroId, star.tryGet());
    if (!e.CanUpgrade()) return PlayStarBlockToast(e.BlockReason);
    // The flag is set before the request goes out, so a second tap returns at the top, and
    // redrawing the buttons makes the wait visible.
    _isUpgrading = true;
    BuildButtons(false);
    int activation = _operationGuard.ActivationVersion(), operation = _operationGuard.BeginOperation();
    // Success and failure end the same way: FinishUpgrade frees the buttons and redraws from the
    // data set, which shows whether the level moved.
    auto done = [this, activation, operation] { FinishUpgrade(activation, operation); };
    IslandsLogic::ConcentrateStarUp(_heroId, _starId, [done](const auto&) { done(); }, done);
}

void PopupIslandConcentrateDetail::FinishUpgrade(int activation, int operation) {
    // A stale reply must not clear _isUpgrading, because the flag may by then belong to a newer
    // upgrade.
    if (!_operationGuard.IsCurrent(activation, operation)) return;
    _isUpgrading = false;
    _remainingBatchCount = 0;
    if (_isActive) Build();
}

// Only prepares and asks; nothing is sent until the confirmation calls StartBatchUpgrade.
void PopupIslandConcentrateDetail::OnClickUpgradeAll() {
    if (_isUpgrading) return;
    auto star = IslandsDataSet::GetConcentrateStarModel(_starId);
    auto e = IslandsDataSet::GetConcentrateStarEligibility(_heroId, star.tryGet());
    if (!e.CanUpgrade()) return PlayStarBlockToast(e.BlockReason);
    int count = IslandsDataSet::GetConcentrateStarUpgradeableCount(_heroId, star.tryGet());
    if (count <= 0) return PlayStarBlockToast(ConcentrateStarBlockReason::Cost);
    _remainingBatchCount = count;
    UIManager::showYesnoPopup(
        Locale::format(Locale::get("ISLANDS.CONCENTRATE_FULL_UP_CONFIRM", "一键升满将提升{0}级，消耗：{1}\n是否继续？"),
                       {std::to_string(count), BuildFullUpCostText(*star, count)}),
        [this] { StartBatchUpgrade(); });
}

// Time passes while the question is open: the popup may have closed, an upgrade may have begun or
// the items may have been spent. All checks are therefore repeated and the count is taken again.
void PopupIslandConcentrateDetail::StartBatchUpgrade() {
    if (!_isActive || _isUpgrading) return;
    auto star = IslandsDataSet::GetConcentrateStarModel(_starId);
    auto e = IslandsDataSet::GetConcentrateStarEligibility(_heroId, star.tryGet());
    if (!e.CanUpgrade()) return PlayStarBlockToast(e.BlockReason);
    _remainingBatchCount = IslandsDataSet::GetConcentrateStarUpgradeableCount(_heroId, star.tryGet());
    if (_remainingBatchCount <= 0) return PlayStarBlockToast(ConcentrateStarBlockReason::Cost);
    _isUpgrading = true;
    BuildButtons(false);
    int activation = _operationGuard.ActivationVersion(), operation = _operationGuard.BeginOperation();
    RequestNextBatchUpgrade(activation, operation, _heroId, _starId);
}

// One step of the batch, calling itself again from its own success callback. A count of 2 sends
// two requests, and the third call finds 0 left and finishes. The ids are passed along by value,
// so the run keeps to the star it began with.
void PopupIslandConcentrateDetail::RequestNextBatchUpgrade(int activation, int operation, int heroId, int starId) {
    if (!_operationGuard.IsCurrent(activation, operation)) return;
    auto star = IslandsDataSet::GetConcentrateStarModel(starId);
    // Eligibility is asked again before each request, so the run stops early when the star can no
    // longer rise, even with a count left.
    if (_isUpgrading && _remainingBatchCount > 0 &&
        IslandsDataSet::GetConcentrateStarEligibility(heroId, star.tryGet()).CanUpgrade()) {
        IslandsLogic::ConcentrateStarUp(
            heroId, starId,
            [this, activation, operation, heroId, starId](const auto&) {
                if (!_operationGuard.IsCurrent(activation, operation)) return;
                --_remainingBatchCount;
                // _isUpgrading is still set here, so the new level and costs show while the
                // buttons remain disabled between requests.
                Build();
                RequestNextBatchUpgrade(activation, operation, heroId, starId);
            },
            [this, activation, operation] { FinishUpgrade(activation, operation); });
        return;
    }
    FinishUpgrade(activation, operation);
}

void PopupIslandConcentrateDetail::PlayStarBlockToast(ConcentrateStarBlockReason reason) {
    using R = ConcentrateStarBlockReason;
    // Reasons without a case of their own fall to the general failure text, so a tap that is
    // refused still gets an answer.
    switch (reason) {
        case R::StageNotOpened:
            return UIManager::playToast(Locale::get("ISLANDS.CONCENTRATE_STAGE_NOT_OPEN", "请先刻印开启本阶碧屿印记"));
        case R::MaxLevel:
            return UIManager::playToast(Locale::get("ISLANDS.CONCENTRATE_STAR_MAX", "该命星已满级"));
        case R::PreviousStar:
            return UIManager::playToast(Locale::get("ISLANDS.CONCENTRATE_PRE_STAR_NOT_MAX"));
        case R::CostNotConfigured:
            return UIManager::playToast(Locale::get("ISLANDS.CONCENTRATE_STAR_COST_NOT_FOUND", "未配置升级材料"));
        case R::Cost:
            return UIManager::playToast(Locale::get("ISLANDS.CONCENTRATE_STAR_COST_NOT_ENOUGH", "命星升级材料不足"));
        default:
            return UIManager::playToast(Locale::get("ISLANDS.CONCENTRATE_REQUEST_FAIL", "操作失败"));
    }
}

}  // namespace features

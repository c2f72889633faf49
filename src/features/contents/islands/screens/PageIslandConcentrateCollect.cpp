/*
 * Draws the collection screen for island marks: a scrolling list of hero cards, the bonus totals
 * above it, and the popup that picks a claim state. The page keeps only the ids of the heroes that
 * pass both filters, and a slot looks its card up again by id when it is filled, so a rebuild
 * shows the data set's current values. A tap on a card's claim button goes through the callback
 * the page gave it to the request, and the answer rebuilds the list before the effect plays. The
 * popup never touches the page: it publishes the chosen filter, which the page hears only while it
 * is active.
 */
#include "features/contents/islands/screens/PageIslandConcentrateCollect.h"

#include <algorithm>

#include "features/contents/islands/concentrate/IslandsConcentrateRules.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/data/IslandsRules.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/data/HeroTables.h"
#include "features/player/logic/ContentsLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::StatType;
using Rules = IslandsConcentrateRules;

namespace {

/// A prefix text: the key's text, or the default for a missing or empty one, ending in one blank.
std::string prefixOf(const char* key, const char* fallback) {
    std::string text = Locale::get(key, fallback);
    if (text.empty()) text = fallback;
    // back() needs a non-empty string, so the empty check has to come first and the fallback
    // itself must not be empty. "Progress" and "Progress " both end as "Progress ", so the figures
    // that follow are set off by one blank either way.
    if (text.back() != ' ') text += ' ';
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// The card

ParamRef SlotIslandConcentrateCollect::MakeParam(int heroId, ClickCallback clickCb,
                                                 PageHeroInfo::IUIHeroInfo* uiHeroInfo) {
    auto p = std::make_shared<UIParam>();
    p->set("hero_id", heroId);
    p->set("click_cb", std::move(clickCb));
    p->set("ui_hero_info", uiHeroInfo);
    return p;
}

void SlotIslandConcentrateCollect::OnCreate() {
    CustomSlotInterface::OnCreate();
    if (Btn_Collect)
        Btn_Collect->onClick.add(*this, [this] {
            // The id and callback are read at the time of the tap, not captured, so one
            // subscription stays right when the list reuses this slot for another hero.
            if (_heroId >= 1 && _clickCb) _clickCb(_heroId);
        });
    for (auto* card : _slotList.all()) card->OnCreate();
}

// Takes over the hero and redraws. List slots are reused, so every field is overwritten, with a
// default for a missing key, and an effect left on by the previous hero's claim is switched off.
// The fields must be set before Build, which reads them.
void SlotIslandConcentrateCollect::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _heroId = param.getOr<int>("hero_id", 0);
    _clickCb = param.getOr<ClickCallback>("click_cb", nullptr);
    _uiHeroInfo = param.getOr<PageHeroInfo::IUIHeroInfo*>("ui_hero_info", nullptr);
    if (_fxObject) _fxObject->setActive(false);
    Build();
}

void SlotIslandConcentrateCollect::Build() {
    auto card = IslandsDataSet::GetConcentrateCollectCard(_heroId);
    // A hero without a card hides the whole slot. The same line shows it again when a later
    // activation finds a card, so it must run before the early return.
    gameObject().setActive(card != nullptr);
    if (!card) return;
    auto type = IslandsDataSet::GetConcentrateTypeModel(card->concentrate_type_id);
    if (Text_Type) Text_Type->setText(type ? type->type_name : "");
    if (Text_Level)
        Text_Level->setText(prefixOf("ISLANDS.CONCENTRATE_COLLECT_CARD_PROGRESS", "碧屿印记收集进度") +
                            std::to_string(card->level) + "/" + std::to_string(card->max_level));
    auto atk =
        Rules::FormatBonusText("ISLANDS.CONCENTRATE_COLLECT_CARD_ATK_BONUS", "攻击力加成：{0}", card->hero_atk_bonus);
    if (Text_AtkBonus) Text_AtkBonus->setText(atk);
    if (Text_NextAtk) {
        Text_NextAtk->gameObject().setActive(true);
        Text_NextAtk->setText(atk);
    }
    // These two lines show the bonus this one hero's card gives on the islands, worked out by the
    // data set from the card; the totals over the whole collection are the page's, in BuildInfo.
    if (Text_IslandAtk)
        Text_IslandAtk->setText(
            Rules::FormatBonusText("ISLANDS.CONCENTRATE_COLLECT_CARD_ATK_BONUS", "攻击力加成：{0}",
                                   IslandsDataSet::GetConcentrateCollectHeroIslandBonus(card.tryGet(), StatType::Atk)));
    if (Text_IslandHp)
        Text_IslandHp->setText(Rules::FormatBonusText(
            "ISLANDS.CONCENTRATE_COLLECT_CARD_HP_BONUS", "生命值加成：{0}",
            IslandsDataSet::GetConcentrateCollectHeroIslandBonus(card.tryGet(), StatType::MaxHp)));
    if (_redDot) _redDot->setActive(card->can_collect);
    if (Btn_Collect) Btn_Collect->gameObject().setActive(card->can_collect);
    if (_maxObj) _maxObj->setActive(card->max);
    if (Text_Reward) {
        auto c = IslandsDataSet::GetConstModel();
        Text_Reward->setText(foundation::ZUtil::commaNotation(c ? c->hero_concentrate_collect_cash_reward : 0));
    }
    if (_slotList.size() > 0) {
        // CurrentHeroModelList hands out this vector by reference, so it is filled before the hero
        // card below is given this slot as its list. It holds one hero, or none if the hero has no
        // model.
        _heroRows.clear();
        if (auto row = HeroDataSet::getHeroModel(_heroId)) _heroRows.push_back(row);
        // The first card shows the hero; a tap opens its story over this card's list, or the opener's.
        for (size_t i = 0; i < _slotList.size(); ++i) {
            // This card hides the collection card of the same name inside the loop only; the
            // BuildProgressSlider call after it uses the outer one again.
            auto& card = _slotList[static_cast<long long>(i)];
            card.gameObject().setActive(i == 0);
            if (i == 0) card.OnActivate(*SlotRelationshipCard::MakeParam(_uiHeroInfo ? _uiHeroInfo : this, _heroId));
        }
    }
    BuildProgressSlider(*card);
}

// Splits one level over two bars: the first takes up to _maxFirstSliderUnits units, the second the
// rest. With the default 21, a level of 25 out of 30 gives 21 of 21 on the first and 4 of 9 on the
// second. With a maximum of 15 the first bar has 15 units and the second is hidden.
void SlotIslandConcentrateCollect::BuildProgressSlider(const IslandsConcentrateCollectCard& card) {
    int first = _maxFirstSliderUnits < 1 ? 21 : static_cast<int>(_maxFirstSliderUnits);
    int max = std::max(0, card.max_level);
    // std::clamp needs its lower bound not to exceed the upper, which flooring the maximum at 0
    // ensures.
    int level = std::clamp(card.level, 0, max);
    int units1 = std::min(first, max);
    SetBar(_slider1.get(), _sliderBg1.get(), true, units1, std::min(level, units1));
    SetBar(_slider2.get(), _sliderBg2.get(), max > first, max - first, std::max(0, level - first));
}

// Sizes and fills one bar, or hides it together with its background. A missing bar leaves the
// background untouched as well. At the default unit length of 9, 21 units make a background 189
// wide.
void SlotIslandConcentrateCollect::SetBar(engine::Gauge* bar, engine::RectTransform* bg, bool shown, int units,
                                          int value) {
    if (!bar) return;
    bar->gameObject().setActive(shown);
    if (bg) bg->gameObject().setActive(shown);
    if (!shown) return;
    // The bar fills its background, whose width is one unit's length a unit.
    float width = _sliderUnitLength * static_cast<float>(units);
    // Only the width follows the units. The height already set is kept, and 14 stands in when it
    // is zero or less.
    if (bg) bg->setFixedSize(width, bg->sizeDelta().y > 0 ? bg->sizeDelta().y : 14.f);
    float top = static_cast<float>(std::max(units, 0));
    bar->setProgress(std::clamp(static_cast<float>(value), 0.f, top), top);
}

// Only switches the effect on; the next OnActivate switches it off. Build leaves it alone, so a
// plain Refresh does not cut it short.
void SlotIslandConcentrateCollect::PlayCollectEffect() {
    if (_fxObject) _fxObject->setActive(true);
}

// ---------------------------------------------------------------------------------------------------------------
// The page

int PageIslandConcentrateCollect::ElementTabOf(int heroId) {
    // A hero without an island model gives -1. That is also the value _filterIndex has when no tab
    // is on, so callers must test for a negative index before comparing the two.
    auto row = IslandsDataSet::GetHeroModel(heroId);
    return row ? IslandsRosterRules::GetAttributeStyleIndex(static_cast<int>(row->attribute)) : -1;
}

std::string PageIslandConcentrateCollect::FilterName(FilterType type) {
    // The default branch also names any value outside the enum, so an unknown filter reads as
    // "all".
    switch (type) {
        case FilterType::CanCollect:
            return Locale::get("ISLANDS.CONCENTRATE_COLLECT_FILTER_1", "可领取");
        case FilterType::NotReach:
            return Locale::get("ISLANDS.CONCENTRATE_COLLECT_FILTER_2", "未达成");
        default:
            return Locale::get("ISLANDS.CONCENTRATE_COLLECT_FILTER_0", "全部");
    }
}

void PageIslandConcentrateCollect::onCreate() {
    UIBase::onCreate();
    if (_backBtn) _backBtn->onClick.add(*this, [this] { onBack(); });
    if (_filterBtn)
        _filterBtn->onClick.add(*this, [this] {
            // The popup is handed the filter in force now, so it can open on the page's choice.
            UIManager::show(UI::Type::PopupIslandConcentrateCollectFilter,
                            PopupIslandConcentrateCollectFilter::MakeParam(_filterType));
        });
    if (_islandsMainBtn) _islandsMainBtn->onClick.add(*this, [this] { OnClickIslandsMainBtn(); });
    if (_ruleBtn)
        _ruleBtn->onClick.add(*this, [] {
            UIManager::show(UI::Type::PopupCommonRule,
                            PopupCommonRule::MakeParam("ISLANDS_CONCENTRATE_COLLECT_RULE_TITLE",
                                                       "ISLANDS_CONCENTRATE_COLLECT_RULE_DESC"));
        });
    // Every tab may be switched off: then every element is listed.
    if (_typeToggles.size() > 0)
        if (auto* tabs = _typeToggles[0].gameObject().parent())
            if (auto* group = tabs->getComponent<engine::ToggleGroup>()) group->allowSwitchOff = true;
    // The position in _typeToggles is the filter index itself, so the toggles must stand in the
    // order of the numbers ElementTabOf returns. The red dots follow the same order.
    for (size_t i = 0; i < _typeToggles.size(); ++i)
        _typeToggles[i].onValueChanged.add(*this,
                                           [this, i](bool on) { OnFilterToggleChanged(static_cast<int>(i), on); });
    SetUpLoopScroll(*_scroll, *_tempSlot, 10);
}

// Each opening starts over: first element tab, all claim states, no claim pending. The filter
// fields are set before the toggles and before Build, since both read them.
void PageIslandConcentrateCollect::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _filterIndex = DefaultFilterIndex;
    _filterType = FilterType::All;
    _claiming = false;
    _isActive = true;
    // Setting the toggles can report changes to OnFilterToggleChanged. The flag drops those
    // reports, so the list is built once, by the Build call below, and not once per toggle.
    _suppressFilterToggle = true;
    for (size_t i = 0; i < _typeToggles.size(); ++i) _typeToggles[i].setOn(static_cast<int>(i) == _filterIndex);
    _suppressFilterToggle = false;
    Build(false);
    MM::sub(MMKey::IslandsConcentrateCollectChanged, this, &PageIslandConcentrateCollect::OnCollectChanged);
    MM::sub(MMKey::ChangeIslandConcentrateCollectFilter, this, &PageIslandConcentrateCollect::OnFilterChanged);
}

void PageIslandConcentrateCollect::onDeactivate() {
    UIBase::onDeactivate();
    _isActive = false;
    // Undoes the subscriptions of onActivate, with the same key, object and method for each;
    // without this a reopened page would subscribe again on top of the old ones.
    MM::unsub(MMKey::IslandsConcentrateCollectChanged, this, &PageIslandConcentrateCollect::OnCollectChanged);
    MM::unsub(MMKey::ChangeIslandConcentrateCollectFilter, this, &PageIslandConcentrateCollect::OnFilterChanged);
}

void PageIslandConcentrateCollect::Build(bool refresh) {
    BuildInfo();
    // The dots are worked out from the full list, not from the filtered rows, so a claimable card
    // still lights its tab and the filter button while the current filter hides it.
    auto shown = IslandsDataSet::GetConcentrateCollectRenderList();
    bool any = false;
    std::vector<bool> tabDots(_typeRedDots.size(), false);
    for (auto& card : shown) {
        if (!card->can_collect) continue;
        any = true;
        int tab = ElementTabOf(card->hero_id);
        // A card whose element has no dot is skipped here, but it has already set the filter
        // button's dot through "any".
        if (tab >= 0 && tab < static_cast<int>(tabDots.size())) tabDots[static_cast<size_t>(tab)] = true;
    }
    for (size_t i = 0; i < _typeRedDots.size(); ++i) _typeRedDots[i].setActive(tabDots[i]);
    if (_stateFilterRedDot) _stateFilterRedDot->setActive(any);
    BuildScroll(refresh);
}

void PageIslandConcentrateCollect::BuildInfo() {
    if (_titleText) _titleText->setText(Locale::get("ISLANDS.CONCENTRATE_COLLECT_TITLE", "碧屿印记收集"));
    if (_filterText) _filterText->setText(FilterName(_filterType));
    // The totals also cover every card whatever the filter is, and are summed in 64 bits, so
    // adding up many int levels does not overflow.
    int64_t level = 0, max = 0;
    for (auto& card : IslandsDataSet::GetConcentrateCollectRenderList()) {
        level += card->level;
        max += card->max_level;
    }
    if (_progressText)
        _progressText->setText(prefixOf("ISLANDS.CONCENTRATE_COLLECT_PROGRESS", "碧屿印记收集进度：") +
                               foundation::ZUtil::commaNotation(level) + "/" + foundation::ZUtil::commaNotation(max));
    if (_atkText)
        _atkText->setText(Rules::FormatBonusText("ISLANDS.CONCENTRATE_COLLECT_MAIN_ATK_BONUS",
                                                 "[持有效果]主线关卡全体攻击力加成：{0}",
                                                 IslandsDataSet::GetConcentrateCollectAtkBonus()));
    if (Text_IslandAtk)
        Text_IslandAtk->setText(
            Rules::FormatBonusText("ISLANDS.CONCENTRATE_COLLECT_ISLAND_ATK_BONUS", "[持有效果]dado全体攻击力加成：{0}",
                                   IslandsDataSet::GetConcentrateCollectIslandBonus(StatType::Atk)));
    if (Text_IslandHp)
        Text_IslandHp->setText(
            Rules::FormatBonusText("ISLANDS.CONCENTRATE_COLLECT_ISLAND_HP_BONUS", "[持有效果]dado全体生命值加成：{0}",
                                   IslandsDataSet::GetConcentrateCollectIslandBonus(StatType::MaxHp)));
}

// Collects the heroes passing both filters, in the data set's order. A negative tab index lets
// every element through; with tab 2 on, only heroes for whom ElementTabOf gives 2 remain. A hero
// of unknown element therefore appears only when no tab is on.
void PageIslandConcentrateCollect::BuildScroll(bool refresh) {
    _rows.clear();
    for (auto& card : IslandsDataSet::GetConcentrateCollectRenderList()) {
        if (_filterIndex >= 0 && ElementTabOf(card->hero_id) != _filterIndex) continue;
        if (_filterType == FilterType::CanCollect && !card->can_collect) continue;
        // "Not reached" means neither finished nor ready to claim, so a card with something to
        // claim is listed under the other filter and not under both.
        if (_filterType == FilterType::NotReach && (card->max || card->can_collect)) continue;
        _rows.push_back(card->hero_id);
    }
    if (refresh)
        _scroll->refresh(static_cast<int>(_rows.size()));
    else
        _scroll->build(static_cast<int>(_rows.size()));
}

// Binds a list position to a hero. An index outside _rows is ignored. The parameter object is a
// temporary that lives until OnActivate returns, so the slot has to copy what it keeps, as it
// does. No hero list is passed, so the slot serves as its own.
void PageIslandConcentrateCollect::fillSlot(engine::GameObject& slot, int index) {
    auto* s = slot.getComponent<SlotIslandConcentrateCollect>();
    if (!s || index < 0 || index >= static_cast<int>(_rows.size())) return;
    s->OnActivate(*SlotIslandConcentrateCollect::MakeParam(
        _rows[static_cast<size_t>(index)], [this](int heroId) { OnRequestCollect(heroId); }, nullptr));
}

// Moves the element filter. Going from tab 0 to tab 2, if 0 reports off while 2 is already on, the
// scan finds 2 and the later "on" report of 2 returns at the equality test. If the scan finds no
// tab on, the index stays -1 and every element is listed.
void PageIslandConcentrateCollect::OnFilterToggleChanged(int index, bool on) {
    if (_suppressFilterToggle) return;
    if (on) {
        if (index == _filterIndex) return;
        _filterIndex = index;
    } else if (index == _filterIndex) {
        _filterIndex = -1;
        for (size_t i = 0; i < _typeToggles.size(); ++i)
            if (_typeToggles[i].isOn()) {
                _filterIndex = static_cast<int>(i);
                break;
            }
    }
    Build(false);
}

void PageIslandConcentrateCollect::OnFilterChanged(const MM::Args& args) {
    if (args.empty()) return;
    // The pointer form of any_cast gives null for another type instead of throwing, so a message
    // that does not carry a FilterType leaves the filter as it is.
    if (auto* f = std::any_cast<FilterType>(&args.front())) _filterType = *f;
    Build(false);
}

// Sends one claim at a time: _claiming blocks further taps until either callback clears it. The
// card is looked up again because the tapped slot may show an older state than the data set.
void PageIslandConcentrateCollect::OnRequestCollect(int heroId) {
    if (heroId < 1 || _claiming) return;
    auto card = IslandsDataSet::GetConcentrateCollectCard(heroId);
    if (!card || !card->can_collect) return;
    _claiming = true;
    IslandsLogic::ConcentrateCollect(
        heroId,
        [this, heroId](const auto&) {
            // Cleared before the _isActive test, so an answer that arrives after the page was left
            // still ends the claim.
            _claiming = false;
            if (!_isActive) return;
            Build(true);
            if (auto* content = _scroll->content())
                for (auto* s : content->gameObject().getComponentsInChildren<SlotIslandConcentrateCollect>(true))
                    if (s->heroId() == heroId) s->PlayCollectEffect();
        },
        [this] { _claiming = false; });
}

// Leaves this page first, then opens the world map; the island map is shown only once the
// IslandsLogic::Page callback runs, so it comes after both.
void PageIslandConcentrateCollect::OnClickIslandsMainBtn() {
    onBack();
    ContentsLogic::worldmapPage(nullptr, false);
    IslandsLogic::Page([] { UIManager::show(UI::Type::PageWorldmapIsland); });
}

// ---------------------------------------------------------------------------------------------------------------
// The filter popup

ParamRef PopupIslandConcentrateCollectFilter::MakeParam(FilterType filterType) {
    auto p = std::make_shared<UIParam>();
    p->set("filter_type", filterType);
    return p;
}

void PopupIslandConcentrateCollectFilter::onCreate() {
    UIBase::onCreate();
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
    if (_confirmBtn) _confirmBtn->onClick.add(*this, [this] { OnClickConfirmBtn(); });
    // The dictionary keys must be the FilterType numbers, as each is cast straight to the enum.
    // Only "on" is handled, so a toggle going off never clears the choice.
    for (auto& [key, handle] : _toggleDic.items())
        if (auto* toggle = handle.tryGet()) {
            auto type = static_cast<FilterType>(key);
            toggle->onValueChanged.add(*this, [this, type](bool on) {
                if (on) _filterType = type;
            });
        }
}

void PopupIslandConcentrateCollectFilter::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _filterType = param ? param->getOr<FilterType>("filter_type", FilterType::All) : FilterType::All;
    if (auto* dot = _redDotDic.find(static_cast<int>(FilterType::CanCollect)))
        dot->setActive(IslandsDataSet::HasConcentrateCollectReward());
    // The popup is still hidden here, and a hidden object runs no routine: the wait runs on the UI root.
    _showChosenRoutine.stop();
    // Any earlier wait is stopped first, so two of them cannot both set a toggle.
    _showChosenRoutine = uiRoot().startRoutine(ShowChosenFilter());
}

engine::Routine PopupIslandConcentrateCollectFilter::ShowChosenFilter() {
    co_await engine::nextFrame();
    // Setting the toggle reports back through the handler from onCreate, which stores the same
    // type again, so the choice does not change.
    if (auto* toggle = _toggleDic.find(static_cast<int>(_filterType)); toggle && !toggle->isOn()) toggle->setOn(true);
}

void PopupIslandConcentrateCollectFilter::onDeactivate() {
    // The wait belongs to the UI root, so hiding this popup would not end it. It uses this
    // object's members and so must be stopped here and in onDestroy.
    _showChosenRoutine.stop();
    UIBase::onDeactivate();
}

void PopupIslandConcentrateCollectFilter::onDestroy() {
    _showChosenRoutine.stop();
    UIBase::onDestroy();
}

void PopupIslandConcentrateCollectFilter::OnClickConfirmBtn() {
    // This is the only place the choice leaves the popup; closing it any other way publishes
    // nothing and the page keeps its filter. The first argument must be a FilterType, which is
    // what the page casts it to.
    MM::pub(MMKey::ChangeIslandConcentrateCollectFilter, MM::Args{_filterType});
    onBack();
}

}  // namespace features

/*
 * Lists the player's hero relationships by stat, lets them claim level rewards, and leads to the
 * filter, the bonus summary, the pass and the abyss lobby. The page keeps a filter and a selected
 * stat; together they decide which relationship ids become row parameters, and the rows look up
 * their own data from the id. The filter popup edits a private copy of the filter and publishes it
 * on confirm, which rebuilds the page. Level-up and experience messages refresh only the header
 * and dots, leaving the rows in place. Claim and abyss replies go through handles because their
 * target may be gone by then.
 */
#include "features/social/collections/screens/RelationshipScreens.h"

#include <algorithm>
#include <climits>

#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/abyss/logic/AbyssLogic.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/PopupHeroInfoStoryDetail.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/social/collections/data/CollectionDataSet.h"
#include "features/social/collections/logic/CollectionLogic.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

using foundation::CommonEnumUtil;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemUtil;
using foundation::ZUtil;
using D = CollectionDataSet;
using Target = foundation::ResultItem::Target;

namespace {

// A relationship with no table row raises nothing, so it appears under no stat tab and lights no
// stat dot.
bool raises(const PlayerRelationship& r, StatType stat) {
    auto row = D::getRelationshipModel(r.relationship_id);
    return row && row->statType == stat;
}

// The stats that have a tab. toggleOf must return a toggle for a stat added here, and BuildRedDots
// keeps its own matching list.
constexpr StatType kStats[] = {StatType::Atk, StatType::Def, StatType::Penetration, StatType::MaxHp};

}  // namespace

// ---- a member hero ----

ParamRef SlotRelationshipCard::MakeParam(PageHeroInfo::IUIHeroInfo* source, int heroId) {
    // The source is stored as a raw pointer and read back as the same interface type; it has to
    // stay alive as long as the card can be tapped.
    auto p = makeParam();
    p->set("ui_hero_info", source);
    p->set("hero_id", heroId);
    return p;
}

void SlotRelationshipCard::OnCreate() {
    if (isInit) return;
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void SlotRelationshipCard::OnActivate(const UIParam& param) {
    OnCreate();
    CustomSlotInterface::OnActivate(param);
    _iUIHeroInfo = param.getOr<PageHeroInfo::IUIHeroInfo*>("ui_hero_info", nullptr);
    _heroId = param.getOr<int>("hero_id", 0);
    auto model = HeroDataSet::getHeroModel(_heroId);
    // When no thumbnail is found the image keeps its current sprite.
    if (auto sprite = ResourceManager::getHeroThumbnail(_heroId, false)) _thumbnailImage->setSprite(sprite);
    _nameText->setText(HeroDataSet::GetName(_heroId));
    // Name and thumbnail need only the id, so they are set before this exit; role, attribute and
    // grade need the model.
    if (!model) return;
    showSprite(*_roleImage, CommonEnumUtil::getRoleSprite(model->role).name);
    int attribute = static_cast<int>(model->attribute);
    // Values outside 0 to 4 fall back to look 0, so an attribute of 5 shows the same as 0.
    _attributeTypeSetting->active(attribute >= 0 && attribute <= 4 ? attribute : 0);
    auto hero = HeroDataSet::getHero(_heroId);
    // A hero the player has with a grade above 0 shows that grade. Otherwise the card takes its
    // other look and shows the model's base grade.
    if (hero && hero->grade > 0) {
        _activeTypeSetting->active(0);
        _gradeGrid->Build(*hero);
    } else {
        _activeTypeSetting->active(1);
        _gradeGrid->BuildGrade(model->base_grade, 0);
    }
}

void SlotRelationshipCard::OnClickThisBtn() {
    UIManager::show(UI::Type::HeroInfoStoryDetail, PopupHeroInfoStoryDetail::MakeParam(_iUIHeroInfo, _heroId, true));
}

// ---- a relationship row ----

ParamRef SlotRelationshipList::MakeParam(int relationshipId) {
    auto p = makeParam();
    p->set("relationship_id", relationshipId);
    return p;
}

void SlotRelationshipList::OnCreate() {
    // Rows are recycled and OnActivate calls this on each fill; without the guard one tap would
    // send several claims.
    if (isInit) return;
    CustomSlotInterface::OnCreate();
    _rewardBtn->onClick.add(*this, [this] { OnClickRewardBtn(); });
    for (size_t i = 0; i < _slotList.size(); ++i) _slotList[static_cast<long long>(i)].OnCreate();
}

void SlotRelationshipList::OnActivate(const UIParam& param) {
    OnCreate();
    CustomSlotInterface::OnActivate(param);
    _relationshipId = param.getOr<int>("relationship_id", 0);
    // A pooled row may now show another relationship: the claim effect belongs to the one claimed, so a row that
    // is filled again starts without it rather than playing it over a relationship nobody claimed.
    _fxObject->setActive(false);
    BuildInfo();
    BuildHeroList();
}

void SlotRelationshipList::BuildInfo() {
    auto row = D::getRelationshipModel(_relationshipId);
    auto mine = D::getPlayerRelationship(_relationshipId);
    // No player record reads as level 0: the bonus is 0, the first level image shows and the next
    // reward is that of level 1.
    int level = mine ? mine->level : 0;
    std::string id = std::to_string(_relationshipId);
    _nameText->setText(Locale::get("RELATIONSHIP.COLLECTION_" + id));
    int stat = row ? static_cast<int>(row->statType) : 0;
    // The value is a fraction turned into a percentage, so 0.05 is printed from 5.
    float value = mine ? mine->getValue() : 0.0f;
    _statText->setText(
        Locale::getValue("RELATIONSHIP.BUFF_" + std::to_string(stat), ZUtil::commaNotation(value * 100.0f, 2)));
    _levelText->setText(Locale::get("RELATIONSHIP.LEVEL_" + std::to_string(level)));
    bool canReward = mine && mine->isCanReward();
    _rewardBtn->gameObject().setActive(canReward);
    _rewardRedDot->setActive(canReward);
    // The reward shown is the one for the level after the current one. At the maximum level, or
    // when the table has no such level, both reward texts are cleared so that a recycled row does
    // not keep old amounts.
    auto next = level < D::RelationshipMaxLevel ? D::getRelationshipLevelModel(level + 1) : nullptr;
    if (!next) {
        _rewardText->setText("");
        Text_ExpEnum->setText("");
    } else {
        _rewardText->setText(
            ResultItemUtil::getAmountStr(Target::Cash, static_cast<int64_t>(next->reward_value), true));
        // Counts the ids in the table row, not the cards shown, so a hero without a model still
        // counts towards the experience reward.
        int members = row ? static_cast<int>(row->targetIdList.size()) : 0;
        int exp = next->GetExpReward(members);
        Text_ExpEnum->setText(exp >= 1 ? ZUtil::commaNotation(exp) : "");
    }
    _levelImage1->setActive(level == 0);
    _levelImage2->setActive(level >= 1);
}

// Heroes without a model are left out first, which keeps the cards packed from the left. With
// three target ids, one of them unknown, and five cards, cards 0 and 1 are filled and 2 to 4
// hidden. Heroes beyond the number of cards are not shown.
void SlotRelationshipList::BuildHeroList() {
    _heroModels.clear();
    if (auto row = D::getRelationshipModel(_relationshipId))
        for (int heroId : row->targetIdList)
            if (auto model = HeroDataSet::getHeroModel(heroId)) _heroModels.push_back(model);
    for (size_t i = 0; i < _slotList.size(); ++i) {
        auto& card = _slotList[static_cast<long long>(i)];
        bool shown = i < _heroModels.size();
        card.gameObject().setActive(shown);
        if (shown) card.OnActivate(*SlotRelationshipCard::MakeParam(this, _heroModels[i]->id));
    }
}

// The reply can arrive after the row is destroyed or refilled with another relationship. The
// handle covers the first case and comparing the id the second, so the effect never plays on the
// wrong row.
void SlotRelationshipList::OnClickRewardBtn() {
    auto self = handle<SlotRelationshipList>();
    int id = _relationshipId;
    CollectionLogic::collectRelationship(id, [self, id] {
        auto* row = self.tryGet();
        if (row && row->relationshipId() == id) row->AfterClaim();
    });
}

// Only the info is redrawn, because a claim does not change the member heroes. Calling OnActivate
// here instead would switch the effect off again.
void SlotRelationshipList::AfterClaim() {
    _fxObject->setActive(true);
    BuildInfo();
}

// ---- the page ----

std::vector<int> PageRelationship::ListedRelationships(FilterType filter, StatType stat) {
    // Walks the player's own records, so a relationship without one is not listed under any
    // filter. The data set's order is kept, and a record must pass both the filter and the stat
    // test.
    std::vector<int> out;
    for (auto& r : D::getPlayerRelationshipList()) {
        if (filter == FilterType::CanReceive && !r->isCanReward()) continue;
        if (filter == FilterType::NotMax && r->level >= D::RelationshipMaxLevel) continue;
        if (!raises(*r, stat)) continue;
        out.push_back(r->relationship_id);
    }
    return out;
}

engine::Toggle* PageRelationship::toggleOf(StatType stat) {
    switch (stat) {
        case StatType::Atk:
            return _toggleAttack.get();
        case StatType::Def:
            return _toggleDefense.get();
        case StatType::Penetration:
            return _togglePentration.get();
        case StatType::MaxHp:
            return _toggleLife.get();
        default:
            // Callers check for null, so a stat without a tab is skipped.
            return nullptr;
    }
}

void PageRelationship::onCreate() {
    UIBase::onCreate();
    _infoBtn->onClick.add(*this, [] { UIManager::show(UI::Type::RelationshipStatus); });
    _filterBtn->onClick.add(*this, [this] {
        // The filter is read when the button is pressed, so the popup opens on the current choice
        // and not on the one from creation.
        UIManager::show(UI::Type::RelationshipFilter, PopupRelationshipFilterOption::MakeParam(_filterType));
    });
    _backBtn->onClick.add(*this, [this] { onBack(); });
    Btn_abyssBoss->onClick.add(*this, [this] { OnClickAbyssBoss(); });
    L_Btn->onClick.add(*this, [this] { OnClickPass(); });
    for (StatType stat : kStats)
        if (auto* toggle = toggleOf(stat))
            toggle->onValueChanged.add(*this, [this, stat](bool on) { OnStatToggleChanged(stat, on); });
    // Rows are filled on demand from _rows, and an index past its end is ignored.
    _scrollInterface.Init(*_scroll, *_tempSlot, 10);
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        if (auto* slot = row.getComponent<SlotRelationshipList>(); slot && i < static_cast<int>(_rows.size()))
            slot->OnActivate(*_rows[static_cast<size_t>(i)]);
    };
}

void PageRelationship::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Filter and stat are reset before Build because the row list and the filter label depend on
    // them; a reopened page therefore does not remember the last choice.
    _filterType = FilterType::All;
    _selectedStatType = StatType::Atk;
    // The attack tab is the one shown; the others are set without running their change.
    for (StatType stat : kStats)
        if (auto* toggle = toggleOf(stat)) toggle->setOnSilently(stat == _selectedStatType);
    Build();
    MM::sub(MMKey::ChangeRelationshipFilter, this, &PageRelationship::OnChangeFilter);
    MM::sub(MMKey::RelationshipLevelUp, this, &PageRelationship::OnRelationshipLevelUp);
    MM::sub(MMKey::ChangeRelationshipExp, this, &PageRelationship::OnChangeRelationshipExp);
}

void PageRelationship::onDeactivate() {
    MM::unsub(MMKey::ChangeRelationshipFilter, this, &PageRelationship::OnChangeFilter);
    MM::unsub(MMKey::RelationshipLevelUp, this, &PageRelationship::OnRelationshipLevelUp);
    MM::unsub(MMKey::ChangeRelationshipExp, this, &PageRelationship::OnChangeRelationshipExp);
    UIBase::onDeactivate();
}

void PageRelationship::Build() {
    BuildInfo();
    BuildRelationshipExpInfo();
    BuildScroll();
    BuildRedDots();
    BuildFilterRedDot();
}

// Adds up the player's levels and compares them with the highest possible sum over the whole
// table. If the table had 10 rows and the maximum level were 5, levels adding up to 20 would read
// as 20 of 50, or 40 percent. The casts to float come before the division, which would otherwise
// round down to 0.
void PageRelationship::BuildInfo() {
    int sum = 0;
    for (auto& r : D::getPlayerRelationshipList()) sum += r->level;
    int most = static_cast<int>(D::getRelationShipModelList().size()) * D::RelationshipMaxLevel;
    // An empty relationship table is a degree of nothing, not a division by zero.
    float degree = most > 0 ? static_cast<float>(sum) / static_cast<float>(most) * 100.0f : 0.0f;
    _achieveText->setText(Locale::getValue("RELATIONSHIP.DEGREE", ZUtil::commaNotation(sum), ZUtil::commaNotation(most),
                                           ZUtil::commaNotation(degree, 2)));
    _filterText->setText(Locale::get("RELATIONSHIP.FILTER_" + std::to_string(static_cast<int>(_filterType))));
}

void PageRelationship::BuildRelationshipExpInfo() {
    auto state = D::GetPlayerRelationshipExp();
    // Kept within 0 to 1 to match the slider's range; without a state it is 0. A progress of 0.25
    // fills a quarter of the bar and prints as 25 percent.
    float progress = std::clamp(state ? state->progress : 0.0f, 0.0f, 1.0f);
    Lv_Slider_Power->setRange(0.0f, 1.0f);
    Lv_Slider_Power->setValue(progress);
    Text_PowerCount->setText(ZUtil::commaNotationPercent(progress * 100.0f, 2));
    Text_Lv->setText("Lv." + std::to_string(state ? state->relationship_level : 0));
    int floor = D::GetAbyssRelationshipUnlockedMaxFloor();
    // No cap, whether the state says so or there is none yet, reads "max" rather than the largest number.
    if (floor == INT_MAX)
        Text_maxFloor->setText("max");
    else
        Text_maxFloor->setText(
            Locale::format(Locale::get("RELATIONSHIP.MAX_FLOOR", "{0}层"), {ZUtil::commaNotation(floor)}));
}

// Rebuilds the row set from the current filter and stat. Rows are activated again as they are
// filled, which also ends any claim effect still showing.
void PageRelationship::BuildScroll() {
    _rows.clear();
    for (int id : ListedRelationships(_filterType, _selectedStatType))
        _rows.push_back(SlotRelationshipList::MakeParam(id));
    _scroll->build(static_cast<int>(_rows.size()));
}

// The dots ignore the chosen filter and tab: each one is on if any relationship raising its stat
// has a reward waiting.
void PageRelationship::BuildRedDots() {
    const std::pair<StatType, engine::GameObject*> dots[] = {{StatType::Atk, _attackRedDot.get()},
                                                             {StatType::Def, _defenseRedDot.get()},
                                                             {StatType::Penetration, _penetrationRedDot.get()},
                                                             {StatType::MaxHp, _lifeRedDot.get()}};
    for (auto& [stat, dot] : dots) {
        bool on = false;
        for (auto& r : D::getPlayerRelationshipList()) on = on || (r->isCanReward() && raises(*r, stat));
        dot->setActive(on);
    }
}

void PageRelationship::BuildFilterRedDot() { _filterRedDot->setActive(D::CanRewardRelationship()); }

// Switching tabs can report both the toggle going off and the one coming on; only the latter
// selects a stat. The others are then set silently, which keeps exactly one tab on without calling
// back into this method.
void PageRelationship::OnStatToggleChanged(StatType stat, bool on) {
    if (!on) return;
    _selectedStatType = stat;
    for (StatType s : kStats)
        if (auto* toggle = toggleOf(s)) toggle->setOnSilently(s == stat);
    BuildScroll();
}

void PageRelationship::OnChangeFilter(const MM::Args& args) {
    if (!args.empty()) {
        // The pointer form of any_cast gives null for another type, so a message with a different
        // payload keeps the current filter. The page is rebuilt either way.
        if (auto* f = std::any_cast<RelationshipFilterType>(&args[0])) _filterType = *f;
    }
    Build();
}

// The row list is deliberately not rebuilt: the claimed row redraws itself in AfterClaim and its
// effect goes on playing. Under the CanReceive filter that row stays visible until the next
// BuildScroll, even with nothing left to claim.
void PageRelationship::OnRelationshipLevelUp() {
    BuildInfo();
    BuildRelationshipExpInfo();
    BuildRedDots();
    BuildFilterRedDot();
}

void PageRelationship::OnChangeRelationshipExp() { BuildRelationshipExpInfo(); }

void PageRelationship::OnClickPass() {
    // The popup opens from the callback of Page, not directly on the tap.
    RelationshipPassLogic::Page([] { UIManager::show(UI::Type::PopupRelationshipPass); });
}

// The content unlock is tested before the season, so a player who has not unlocked the abyss sees
// the unlock message and not the season one. A missing season is treated like one that is not
// running.
void PageRelationship::OnClickAbyssBoss() {
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::AbyssDungeon)) {
        ContentsDataSet::PlayToastContentsUnlock(ContentsType::AbyssDungeon);
        return;
    }
    auto season = AbyssDungeonDataSet::GetAbyssSeason();
    if (!season || season->GetState() != AbyssSeasonState::Running) {
        UIManager::playToast(Locale::get("ABYSS.SEASON_NOT_RUNNING"));
        return;
    }
    // The page may be closed before the callback runs; the handle then yields null and the lobby
    // is not entered.
    auto self = handle<PageRelationship>();
    AbyssLogic::Page([self] {
        if (auto* page = self.tryGet()) page->afterAbyssPage();
    });
}

void PageRelationship::afterAbyssPage() { AbyssLogic::EnterLobby(); }

// ---- the filter popup ----

ParamRef PopupRelationshipFilterOption::MakeParam(RelationshipFilterType filter) {
    auto p = makeParam();
    p->set("filter_type", filter);
    return p;
}

void PopupRelationshipFilterOption::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _confirmBtn->onClick.add(*this, [this] { OnClickConfirm(); });
    for (auto& [type, toggle] : _toggleDic.items()) {
        // Copied because the listener outlives the loop and needs its own value of the type.
        RelationshipFilterType t = type;
        auto* tg = toggle.tryGet();
        if (!tg) continue;
        tg->onValueChanged.add(*this, [this, t](bool on) {
            // Changes only the popup's own copy. Closing without confirming leaves the page's
            // filter as it was.
            if (on) _filterType = t;
        });
        // The dot is found by its child name, so renaming that object silently leaves this toggle
        // without one.
        if (auto* dot = tg->gameObject().findDeep("Dot")) _redDotDic.set(t, dot->handle());
    }
}

void PopupRelationshipFilterOption::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _filterType = param ? param->getOr<RelationshipFilterType>("filter_type", RelationshipFilterType::All)
                        : RelationshipFilterType::All;
    // Of the dots collected, only the one on the CanReceive choice is switched here, by the same
    // test as the page's filter dot.
    if (auto* dot = _redDotDic.find(RelationshipFilterType::CanReceive); dot && dot->tryGet())
        dot->tryGet()->setActive(D::CanRewardRelationship());
}

void PopupRelationshipFilterOption::AfterActivate() {
    UIBase::AfterActivate();
    // Runs after onActivate has read the filter, so the toggle shown matches it. If the listener
    // fires, it writes back the same type.
    if (auto* toggle = _toggleDic.find(_filterType); toggle && !toggle->isOn()) toggle->setOn(true);
}

void PopupRelationshipFilterOption::OnClickConfirm() {
    // The payload must stay a RelationshipFilterType, the exact type OnChangeFilter casts to.
    MM::pub(MMKey::ChangeRelationshipFilter, MM::Args{_filterType});
    UIManager::hide(UI::Type::RelationshipFilter);
}

// ---- the bonus summary ----

void PopupRelationshipStatus::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupRelationshipStatus::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The bonus is an added fraction, shown as a total against a base of 100: 0.15 gives 115
    // percent, and no bonus gives 100.
    for (auto& [stat, slot] : _slotStatDic.items())
        if (auto* row = slot.tryGet())
            row->buildStatStr(stat, "",
                              ZUtil::commaNotationPercent((D::GetRelationStatBonus(stat) + 1.0f) * 100.0f, 2));
}

}  // namespace features

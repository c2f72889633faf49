/*
 * Runs the page where a hero's mark stages are viewed and opened. Activation picks the hero,
 * builds the list the side arrows walk, subscribes to changes and requests the page data; Build
 * then redraws everything from IslandsDataSet, so no drawn state has to be patched by hand.
 * Replies and popup answers carry the activation version they started with and are dropped when
 * the page has since closed or reopened. The hero and the viewed stage index are the shared state
 * behind drawing and actions, and a stage opening is checked again after the player confirms it.
 */
#include "features/contents/islands/screens/PageIslandConcentrate.h"

#include <algorithm>

#include "features/contents/islands/IslandsUtil.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/contents/islands/screens/PopupBattleInfoIsland.h"
#include "features/contents/islands/screens/PopupIslandConcentrateDetail.h"
#include "features/contents/islands/screens/PopupIslandConcentrateSelect.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/data/HeroTables.h"
#include "foundation/core/Locale.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using Target = foundation::ResultItem::Target;
using Rules = IslandsConcentrateRules;

namespace {

// Stage conditions and star unlocking both take a star's maximum from here, so they agree on when
// it is full.
int maxOf(const HeroConcentrateStarModel& star) { return Rules::StarMaxLevel(star.max_level); }

// Matches by hero id rather than by pointer and returns null when the list has no such hero; null
// rows are skipped.
Ref<HeroModel> rowOf(const std::vector<Ref<HeroModel>>& list, int heroId) {
    for (auto& row : list)
        if (row && row->id == heroId) return row;
    return nullptr;
}

}  // namespace

// The hero id and the held list travel under the two keys that onActivate reads back, so a key
// changed here must be changed there too.
ParamRef PageIslandConcentrate::MakeParam(int heroId, const PageHeroInfo::IUIHeroInfo* uiHeroInfo) {
    auto p = std::make_shared<UIParam>();
    p->set("hero_id", heroId);
    // The opener's list as it is now: the opener may go before the page opens.
    p->set("ui_hero_info", PageHeroInfo::holdHeroes(uiHeroInfo));
    return p;
}

void PageIslandConcentrate::onCreate() {
    UIBase::onCreate();
    if (Btn_Back) Btn_Back->onClick.add(*this, [this] { onBack(); });
    if (Btn_Inventory) Btn_Inventory->onClick.add(*this, [this] { OnClickInventoryBtn(); });
    if (Btn_concentrate) Btn_concentrate->onClick.add(*this, [this] { OnClickConcentrateBtn(); });
    if (_collectBtn) _collectBtn->onClick.add(*this, [this] { OnClickCollectBtn(); });
    if (Btn_swap) Btn_swap->onClick.add(*this, [this] { OnClickSwapBtn(); });
    if (Btn_Left)
        Btn_Left->onClick.add(*this, [this] {
            // The index is 1-based. These bounds match the ones Build uses to hide the arrows, so
            // a tap at either end changes nothing.
            if (_currentStageIndex <= 1) return;
            --_currentStageIndex;
            Build();
        });
    if (Btn_Right)
        Btn_Right->onClick.add(*this, [this] {
            if (_currentStageIndex >= MaxStageIndex()) return;
            ++_currentStageIndex;
            Build();
        });
    if (_enumSlotCrystal) _enumSlotCrystal->OnCreate(Target::IslConcCrystal, false);
    // The number tells the three meteor stones apart; Build fills each slot from the wallet field
    // with the same number.
    if (_enumSlotMeteor1) _enumSlotMeteor1->OnCreate(Target::IslMeteorStone, 1, false);
    if (_enumSlotMeteor2) _enumSlotMeteor2->OnCreate(Target::IslMeteorStone, 2, false);
    if (_enumSlotMeteor3) _enumSlotMeteor3->OnCreate(Target::IslMeteorStone, 3, false);
    // The switch gets raw button pointers, null where the view lacks a button, and reports each
    // move to AfterChangeHero.
    _heroMove = std::make_unique<LinkedListMove<Ref<HeroModel>>>(
        true, [this](bool isRight) { AfterChangeHero(isRight); }, _leftHeroBtn ? &*_leftHeroBtn : nullptr,
        _rightHeroBtn ? &*_rightHeroBtn : nullptr, nullptr, std::nullopt);
    for (size_t k = 0; k < SlotIslandConcentrates.size(); ++k)
        SlotIslandConcentrates[k].OnCreate([this](SlotIslandConcentrate& s) { OnClickStarSlot(s); });
}

void PageIslandConcentrate::onActivate(const ParamRef& param) {
    // A missing parameter gives hero 0, for which RequestPage draws without asking the servers.
    _heroId = param ? param->getOr<int>("hero_id", 0) : 0;
    _uiHeroInfo = PageHeroInfo::heldHeroes(param.get(), "ui_hero_info");
    _currentStageIndex = 1;
    _isActive = true;
    // A new version makes replies still on their way from an earlier activation fail the check in
    // BuildIfCurrent.
    ++_activationVersion;
    BuildSwitchableHeroList();
    // The list must be complete before this, because the switch receives its address and a row
    // taken from it. With an empty list the switch is left alone, and AfterChangeHero checks for a
    // current entry before reading one.
    if (!_switchableHeroes.empty()) _heroMove->SetData(&_switchableHeroes, rowOf(_switchableHeroes, _heroId));
    BuildHeroSwitchNames();
    // Each subscription here has its counterpart in onDeactivate; a key added to one must be added
    // to the other, or the page would go on reacting while closed.
    MM::sub(MMKey::IslandsConcentrateChanged, this, &PageIslandConcentrate::OnConcentrateChanged);
    MM::sub(MMKey::CollectionEquipmentLevelUp, this, &PageIslandConcentrate::Rebuild);
    MM::sub(MMKey::IslandsWalletChanged, this, &PageIslandConcentrate::Rebuild);
    MM::sub(MMKey::IslandsConcentrateHeroChanged, this, &PageIslandConcentrate::OnHeroInfoHeroChanged);
    RequestPage(_activationVersion);
}

void PageIslandConcentrate::onDeactivate() {
    UIBase::onDeactivate();
    _isActive = false;
    _swapOpening = false;
    // Raised on closing as well as on opening, so a request sent before the close can't match even
    // if the page is active again when the reply arrives.
    ++_activationVersion;
    _inventoryRefreshCo.stop();
    _inventoryRefreshCo = {};
    MM::unsub(MMKey::IslandsConcentrateChanged, this, &PageIslandConcentrate::OnConcentrateChanged);
    MM::unsub(MMKey::CollectionEquipmentLevelUp, this, &PageIslandConcentrate::Rebuild);
    MM::unsub(MMKey::IslandsWalletChanged, this, &PageIslandConcentrate::Rebuild);
    MM::unsub(MMKey::IslandsConcentrateHeroChanged, this, &PageIslandConcentrate::OnHeroInfoHeroChanged);
}

void PageIslandConcentrate::onBack() {
    // Reading and clearing the flag in one step means a reopening is asked for once and doesn't
    // repeat on a later back. It is taken before either branch, so both can use it.
    bool reopenSelect = std::exchange(IslandsDataSet::PendingReopenConcentrateSelect, false);
    if (IslandsDataSet::PendingReopenBattleInfoIsland) {
        // The island id is copied and the flag cleared before the base leaves the page. When both
        // reopenings are pending, the hero chooser is shown and the battle info is not.
        int islandId = IslandsDataSet::PendingReopenBattleInfoIslandId;
        IslandsDataSet::PendingReopenBattleInfoIsland = false;
        UIBase::onBack();
        if (reopenSelect)
            UIManager::show(UI::Type::PopupIslandConcentrateSelect, nullptr, true);
        else
            UIManager::show(UI::Type::PopupBattleInfoIsland, PopupBattleInfoIsland::MakeParam(islandId), true);
        return;
    }
    UIBase::onBack();
    if (reopenSelect) UIManager::show(UI::Type::PopupIslandConcentrateSelect, nullptr, true);
}

// ---------------------------------------------------------------------------------------------------------------
// The hero and its list

int PageIslandConcentrate::TypeId() const {
    // The hero's own row decides the type; the concentrate data is asked only when the row is
    // missing or has no type, and 0 means neither knows one.
    auto row = IslandsDataSet::GetHeroModel(_heroId);
    if (row && row->concentrate_type_id > 0) return row->concentrate_type_id;
    auto data = IslandsDataSet::GetConcentrateHero(_heroId);
    return data ? data->concentrate_type_id : 0;
}

int PageIslandConcentrate::MaxStageIndex() const {
    auto row = IslandsDataSet::GetHeroModel(_heroId);
    int index = row ? IslandsDataSet::GetMaxConcentrateStageIndex(row->concentrate_type_id, row->concentrate_stage_id)
                    : IslandsDataSet::GetMaxConcentrateStageIndex(0, 0);
    // At least 1 even without any configured stage, which keeps the clamp in Build valid, since
    // its upper bound may not lie below its lower one.
    return std::max(1, index);
}

void PageIslandConcentrate::BuildSwitchableHeroList() {
    _switchableHeroes.clear();
    // Skips null rows, heroes that cannot concentrate and heroes already taken, so the sources
    // below may overlap without a hero appearing twice.
    auto take = [this](const Ref<HeroModel>& row) {
        if (row && IslandsDataSet::CanConcentrate(row->id) && !rowOf(_switchableHeroes, row->id))
            _switchableHeroes.push_back(row);
    };
    if (_uiHeroInfo)
        for (auto& row : _uiHeroInfo->CurrentHeroModelList()) take(row);
    // The roster and then the picker heroes stand in when the opener gave no list or none of its
    // heroes qualified. The opener's order is otherwise kept.
    if (_switchableHeroes.empty()) {
        for (auto& slot : IslandsDataSet::RosterList())
            if (slot) take(HeroDataSet::getHeroModel(slot->hero_id));
        for (auto& hero : IslandsDataSet::GetRosterPickerHeroes(true))
            if (hero) take(HeroDataSet::getHeroModel(hero->hero_id));
    }
    // The viewed hero goes to the front if the filter left it out, even when it cannot
    // concentrate, so the switch has a row to start from.
    if (auto own = HeroDataSet::getHeroModel(_heroId); own && !rowOf(_switchableHeroes, own->id))
        _switchableHeroes.insert(_switchableHeroes.begin(), own);
}

void PageIslandConcentrate::BuildHeroSwitchNames() {
    int n = static_cast<int>(_switchableHeroes.size());
    auto at = std::find_if(_switchableHeroes.begin(), _switchableHeroes.end(),
                           [this](const auto& r) { return r && r->id == _heroId; });
    // A side shows a name only for a hero whose row names it, and then the name in the player's language, as every
    // hero screen writes it: the row's own name field is the table's working name, not words for the player.
    auto show = [](engine::Label* text, const Ref<HeroModel>& row) {
        if (!text) return;
        bool named = row && !row->name_kor.empty();
        text->gameObject().setActive(named);
        if (named) text->setText(HeroDataSet::GetName(row->id));
    };
    // With fewer than two heroes, or a viewed hero outside the list, there is no neighbour to
    // name.
    if (n < 2 || at == _switchableHeroes.end()) {
        if (_leftHeroNameText) _leftHeroNameText->gameObject().setActive(false);
        if (_rightHeroNameText) _rightHeroNameText->gameObject().setActive(false);
        return;
    }
    int i = static_cast<int>(at - _switchableHeroes.begin());
    // The list wraps round. With n = 3 and i = 0 the left is (3 + 0 - 1) % 3 = 2 and the right is
    // 1; adding n keeps the left index from going negative. With two heroes both sides name the
    // same one.
    show(_leftHeroNameText ? &*_leftHeroNameText : nullptr, _switchableHeroes[(n + i - 1) % n]);
    show(_rightHeroNameText ? &*_rightHeroNameText : nullptr, _switchableHeroes[(i + 1) % n]);
}

void PageIslandConcentrate::AfterChangeHero(bool) {
    if (!_heroMove->hasCurrent()) return;
    auto row = _heroMove->CurrentValue();
    int id = row ? row->id : 0;
    // Stops when the switch lands on the hero already shown, so no message or request goes out for
    // a change that isn't one.
    if (id < 1 || id == _heroId) return;
    // Set before publishing, because this page subscribes to the same message and
    // OnHeroInfoHeroChanged ignores an id equal to _heroId. The viewed stage index is kept, and
    // Build clamps it to the new hero's range.
    _heroId = id;
    BuildHeroSwitchNames();
    MM::pub(MMKey::IslandsConcentrateHeroChanged, MM::Args{id});
    RequestPage(_activationVersion);
}

void PageIslandConcentrate::OnHeroInfoHeroChanged(const MM::Args& args) {
    if (args.empty() || !_isActive) return;
    // The pointer form of any_cast gives null for an argument of another type, so such a message
    // is ignored instead of throwing.
    const int* id = std::any_cast<int>(&args.front());
    if (!id || *id <= 0 || *id == _heroId) return;
    auto row = rowOf(_switchableHeroes, *id);
    // A hero outside this page's list is not followed, since the switch would have no row to stand
    // on.
    if (!row) return;
    // The id changes before SetData, so a move reported by the switch for this row would find the
    // id already current and end in AfterChangeHero. Nothing is published here, which keeps the
    // message from going round in circles.
    _heroId = *id;
    _heroMove->SetData(&_switchableHeroes, row);
    BuildHeroSwitchNames();
    RequestPage(_activationVersion);
}

// Opened by name before sign-in (as a test of every screen does), the page asks the servers nothing.
void PageIslandConcentrate::RequestPage(int version) {
    // Without a hero or a connection the page is drawn at once from the data at hand.
    if (_heroId < 1 || !IslandsUtil::Online()) return BuildIfCurrent(version);
    // Success and failure both lead to a build, so a failed request still leaves a drawn page. A
    // late reply for the previous hero does no harm, because Build reads the current _heroId and
    // not the one requested.
    IslandsLogic::ConcentratePage(
        _heroId, [this, version] { BuildIfCurrent(version); }, [this, version] { BuildIfCurrent(version); });
}

void PageIslandConcentrate::BuildIfCurrent(int version) {
    if (_isActive && version == _activationVersion) Build();
}

// ---------------------------------------------------------------------------------------------------------------
// Building

void PageIslandConcentrate::Build() {
    if (Text_Title)
        Text_Title->setText(Rules::FormatConcentrateHeroTitle(HeroDataSet::GetName(_heroId),
                                                              IslandsDataSet::GetConcentrateTotalLevel(_heroId)));
    int maxIndex = MaxStageIndex();
    // The hero or its data may have changed since the index was chosen: index 5 on a hero with 3
    // stages becomes 3.
    _currentStageIndex = std::clamp(_currentStageIndex, 1, maxIndex);
    int type = TypeId();
    auto data = IslandsDataSet::GetConcentrateHero(_heroId);
    // Without data the opened index is 0, below any viewed index, so every stage counts as
    // unopened. With stage 2 opened, stages 1 and 2 count as opened and 3 does not.
    int openedIndex = data ? IslandsDataSet::GetConcentrateStageIndex(data->opened_stage) : 0;
    bool opened = openedIndex >= _currentStageIndex;
    auto stage = IslandsDataSet::GetConcentrateStageModel(type, _currentStageIndex);

    if (Btn_Left) Btn_Left->gameObject().setActive(_currentStageIndex > 1);
    if (Btn_Right) Btn_Right->gameObject().setActive(_currentStageIndex < maxIndex);
    if (_titleText)
        _titleText->setText(opened ? (stage ? stage->stage_name : "")
                                   : Locale::get("ISLANDS.CONCENTRATE_CONDITION_TITLE", "刻印条件"));
    // An opened stage passes null, which hides all the condition lines.
    BuildConditions(type, opened ? nullptr : stage.tryGet());

    if (Text_concentrate)
        Text_concentrate->setText(opened ? Locale::get("ISLANDS.CONCENTRATE_OPENED", "刻印")
                                         : Locale::get("ISLANDS.CONCENTRATE_LOCKED", "未刻印"));
    if (Btn_concentrate) {
        Btn_concentrate->gameObject().setActive(!opened);
        Btn_concentrate->interactable = !opened;
    }
    // The cost is blank for an opened stage, for a stage without a row and for one whose price is
    // 0.
    if (_costText)
        _costText->setText(!opened && stage && stage->stage_ascend_item_num > 0
                               ? foundation::ResultItemUtil::getAmountStr(stage->stageAscendItemType,
                                                                          stage->stage_ascend_item_id,
                                                                          stage->stage_ascend_item_num, true)
                               : "");

    auto stars = IslandsDataSet::GetConcentrateStars(type, _currentStageIndex);
    for (size_t k = 0; k < SlotIslandConcentrates.size(); ++k) {
        auto& slot = SlotIslandConcentrates[k];
        // The view has a fixed number of slots while a stage may have fewer stars, so the spare
        // slots are built without one.
        if (k >= stars.size()) {
            slot.Build(nullptr, 0, nullptr, true);
            continue;
        }
        int level = data ? data->GetStarLevel(stars[k]->star_id) : 0;
        auto next = k + 1 < stars.size() ? stars[k + 1] : nullptr;
        // A star needs both its stage opened and the star before it satisfied; the slot also gets
        // the following star, or null for the last one.
        bool unlocked = opened && IsPreStarMaxed(stars, data.tryGet(), static_cast<int>(k));
        slot.Build(stars[k], level, next, unlocked);
    }
    BuildAddAttributes(type, opened);
    BuildTotalAttributes(type);
    BuildHeroSwitchNames();
    auto w = IslandsDataSet::Wallet();
    if (_enumSlotCrystal) _enumSlotCrystal->BuildValue(BBNumber(w ? w->isl_conc_crystal : 0));
    if (_enumSlotMeteor1) _enumSlotMeteor1->BuildValue(BBNumber(w ? w->isl_meteor_stone_1 : 0));
    if (_enumSlotMeteor2) _enumSlotMeteor2->BuildValue(BBNumber(w ? w->isl_meteor_stone_2 : 0));
    if (_enumSlotMeteor3) _enumSlotMeteor3->BuildValue(BBNumber(w ? w->isl_meteor_stone_3 : 0));
}

std::string PageIslandConcentrate::FormatAttributeDesc(const std::string& pattern, float value) {
    return Rules::FormatBonusTemplate(pattern, value);
}

bool PageIslandConcentrate::IsPreStarMaxed(const std::vector<Ref<HeroConcentrateStarModel>>& stars,
                                           const IslandsConcentrateHeroData* data, int k) {
    // Each early return means nothing stands in the way: the first star, an index outside the
    // list, a star without the requirement or a missing predecessor.
    if (k <= 0 || k >= static_cast<int>(stars.size())) return true;
    auto& star = *stars[k];
    if (!star.NeedPreStarMax() || star.star_index <= 1) return true;
    auto& previous = stars[k - 1];
    if (!previous) return true;
    // With a maximum of 10, a previous star at level 9 still blocks and 10 lets through. Without
    // data no level is known, so the requirement counts as unmet.
    return data && data->GetStarLevel(previous->star_id) >= maxOf(*previous);
}

void PageIslandConcentrate::BuildConditions(int typeId, const HeroConcentrateStageModel* stage) {
    // Counts the labels given to conditions; the last loop hides the rest, and with no stage it
    // stays 0 and hides them all.
    size_t used = 0;
    if (stage) {
        auto progress = IslandsDataSet::GetConcentrateUnlockProgress(_heroId);
        struct Row {
            const char *key, *fallback;
            int current, required;
        };
        std::vector<Row> rows{{"ISLANDS.CONCENTRATE_STAGE_CONDITION_TARRANT_STAR", "Tarrant星级：", progress.star,
                               stage->unlock_tarrant_star},
                              {"ISLANDS.CONCENTRATE_STAGE_CONDITION_EQUIP", "Tarrant装备收集数量：",
                               progress.equipCount, stage->unlock_equip_count},
                              {"ISLANDS.CONCENTRATE_STAGE_CONDITION_REVEAL", "Tarrant发现效果等级：",
                               progress.revealLevel, stage->unlock_find_effect}};
        // The first stage has no predecessor, so this row is added only from stage 2 on. With 3 of
        // 5 earlier stars at maximum it reads 3/5 in the lack colour.
        if (stage->NeedPreStageMax() && _currentStageIndex > 1) {
            auto previous = IslandsDataSet::GetConcentrateStars(typeId, _currentStageIndex - 1);
            auto data = IslandsDataSet::GetConcentrateHero(_heroId);
            int maxed = 0;
            for (auto& s : previous)
                if (data && data->GetStarLevel(s->star_id) >= maxOf(*s)) ++maxed;
            rows.push_back({"ISLANDS.CONCENTRATE_STAGE_CONDITION_PRE_STAGE", "上一阶碧屿印记所有印记达到满级：", maxed,
                            static_cast<int>(previous.size())});
        }
        for (; used < rows.size() && used < condition.size(); ++used) {
            auto& row = rows[used];
            auto& text = condition[used];
            // A condition that asks for nothing hides its label but keeps its place, so the
            // following conditions stay on their own labels.
            text.gameObject().setActive(row.required >= 1);
            if (row.required < 1) continue;
            auto hex = ConcentrateHexOf(row.current < row.required ? _conditionLackColor : _conditionPassColor);
            text.setText(Locale::get(row.key, row.fallback) + "<color=#" + hex + ">" + std::to_string(row.current) +
                         "</color>/" + std::to_string(row.required));
        }
    }
    for (size_t i = used; i < condition.size(); ++i) condition[i].gameObject().setActive(false);
}

namespace {

/// The templates of the stars in order: a star's first and second descriptions replace the defaults, until a star
/// that has both.
std::pair<std::string, std::string> templatesOf(const std::vector<Ref<HeroConcentrateStarModel>>& stars) {
    std::pair<std::string, std::string> t{Locale::get("ISLANDS.CONCENTRATE_STAGE_ATK", "自身攻击力提升{0}"),
                                          Locale::get("ISLANDS.CONCENTRATE_STAGE_HP", "自身生命力提升{0}")};
    for (auto& star : stars) {
        // Later stars overwrite earlier ones until one has both texts. If the first star has only
        // desc_1 and the second has both, the result is the second star's pair.
        if (!star->desc_1.empty()) t.first = star->desc_1;
        if (!star->desc_2.empty()) t.second = star->desc_2;
        if (!star->desc_1.empty() && !star->desc_2.empty()) break;
    }
    return t;
}

}  // namespace

void PageIslandConcentrate::BuildAddAttributes(int typeId, bool opened) {
    auto [first, second] = templatesOf(IslandsDataSet::GetConcentrateStars(typeId, _currentStageIndex));
    for (size_t i = 0; i < addAttributes.size() && i < 2; ++i) {
        auto& text = addAttributes[i];
        // An unopened stage hides its bonus lines; the text is set either way and is current when
        // they appear.
        text.gameObject().setActive(opened);
        // Effects are numbered from 1, so label 0 shows effect 1 with the first template and label
        // 1 shows effect 2 with the second.
        int effect = static_cast<int>(i) + 1;
        text.setText(FormatAttributeDesc(i == 0 ? first : second, IslandsDataSet::GetConcentrateStageEffectBonus(
                                                                      _heroId, typeId, _currentStageIndex, effect)));
    }
}

void PageIslandConcentrate::BuildTotalAttributes(int typeId) {
    // Uses the stars of the whole type and not of the viewed stage, so these lines don't depend on
    // the stage arrows and are not hidden for an unopened stage.
    auto [first, second] = templatesOf(IslandsDataSet::GetConcentrateStarsOrdered(typeId));
    for (size_t i = 0; i < total_attribute.size() && i < 2; ++i) {
        int effect = static_cast<int>(i) + 1;
        total_attribute[i].setText(FormatAttributeDesc(
            i == 0 ? first : second, IslandsDataSet::GetConcentrateTotalEffectBonus(_heroId, typeId, effect)));
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Actions

void PageIslandConcentrate::OnClickStarSlot(SlotIslandConcentrate& slot) {
    // A slot without a star has no detail to open.
    if (!slot.StarModel()) return;
    UIManager::show(UI::Type::PopupIslandConcentrateDetail,
                    PopupIslandConcentrateDetail::MakeParam(_heroId, slot.StarModel()->star_id));
}

void PageIslandConcentrate::OnClickConcentrateBtn() {
    // Copied at the tap, so the answer to the question applies to the hero and stage it named,
    // whatever the page shows by then.
    int hero = _heroId, type = TypeId(), index = _currentStageIndex, version = _activationVersion;
    auto stage = IslandsDataSet::GetConcentrateStageModel(type, index);
    if (!stage) {
        UIManager::playToast(Locale::get("ISLANDS.CONCENTRATE_STAGE_CONFIG_NOT_FOUND", "刻印阶配置不存在"));
        return;
    }
    // Checked before asking, so the player gets the reason at once instead of confirming something
    // that can't be done.
    auto eligibility = IslandsDataSet::GetConcentrateStageEligibility(hero, type, index);
    if (!eligibility.CanOpen()) return PlayStageBlockToast(eligibility.BlockReason);
    UIManager::showYesnoPopup(
        Locale::format(Locale::get("ISLANDS.CONCENTRATE_STAGE_UP_CONFIRM", "是否开启【{0}】？"), {stage->stage_name}),
        [this, hero, type, index, version] { RequestStageUp(hero, type, index, version); });
}

void PageIslandConcentrate::RequestStageUp(int hero, int type, int index, int version) {
    // The answer is dropped if the page has closed, reopened or moved to another hero since the
    // question.
    if (!_isActive || version != _activationVersion || hero != _heroId) return;
    // Progress and currency may have changed while the question was open, so the check is
    // repeated; on a block the page is redrawn to match what the toast says.
    auto eligibility = IslandsDataSet::GetConcentrateStageEligibility(hero, type, index);
    if (!eligibility.CanOpen()) {
        PlayStageBlockToast(eligibility.BlockReason);
        return BuildIfCurrent(version);
    }
    int stageId = IslandsDataSet::MakeConcentrateStageId(type, index);
    auto data = IslandsDataSet::GetConcentrateHero(hero);
    // The id from the unlock snapshot replaces the composed one only when it stands for the same
    // stage index, so the request can't open another stage than the one confirmed.
    if (data && data->has_unlock_snapshot && data->unlock_snapshot->next_stage_id > 0 &&
        IslandsDataSet::GetConcentrateStageIndex(data->unlock_snapshot->next_stage_id) == index)
        stageId = data->unlock_snapshot->next_stage_id;
    IslandsLogic::ConcentrateStageUp(hero, stageId, [this, version](const auto&) { BuildIfCurrent(version); }, nullptr);
}

void PageIslandConcentrate::PlayStageBlockToast(ConcentrateStageBlockReason reason) {
    using R = ConcentrateStageBlockReason;
    switch (reason) {
        case R::AlreadyOpened:
            return UIManager::playToast(Locale::get("ISLANDS.CONCENTRATE_OPENED", "已刻印"));
        case R::NotNextStage:
            return UIManager::playToast(
                Locale::get("ISLANDS.CONCENTRATE_STAGE_NEED_PREV", "请先对上一阶碧屿印记进行刻印"));
        case R::TarrantStar:
            return UIManager::playToast(
                Locale::get("ISLANDS.CONCENTRATE_STAGE_NEED_TARRANT_STAR", "Tarrant星级未达到刻印条件"));
        case R::Equip:
            return UIManager::playToast(
                Locale::get("ISLANDS.CONCENTRATE_STAGE_NEED_EQUIP", "Tarrant装备收集未达到刻印条件"));
        case R::Reveal:
            return UIManager::playToast(
                Locale::get("ISLANDS.CONCENTRATE_STAGE_NEED_REVEAL", "Tarrant发现效果等级未达到刻印条件"));
        case R::PreviousStage:
            return UIManager::playToast(
                Locale::get("ISLANDS.CONCENTRATE_STAGE_NEED_PRE_STAGE_MAX", "请先将上一阶碧屿印记全部升至满级"));
        case R::Cost:
            return UIManager::playToast(Locale::get("ISLANDS.CONCENTRATE_STAGE_NEED_COST", "海明珠不足"));
        // Reasons without words of their own get the general failure text.
        default:
            return UIManager::playToast(Locale::get("ISLANDS.CONCENTRATE_REQUEST_FAIL", "操作失败"));
    }
}

void PageIslandConcentrate::OnClickSwapBtn() {
    // The flag stays set while the request runs, so repeated taps don't send it again. Success,
    // failure and deactivation each clear it.
    if (_swapOpening || !_isActive || _heroId <= 0) return;
    _swapOpening = true;
    int hero = _heroId, version = _activationVersion;
    IslandsLogic::ConcentratePage(
        0,
        [this, hero, version] {
            // Cleared before the stale check, because returning first would leave the button dead.
            _swapOpening = false;
            if (!_isActive || version != _activationVersion || hero != _heroId) return;
            UIManager::show(UI::Type::PopupIslandConcentrateSelect, PopupIslandConcentrateSelect::MakeSwapParam(hero),
                            true);
        },
        [this] { _swapOpening = false; });
}

void PageIslandConcentrate::OnClickCollectBtn() {
    // The collection page opens only when its data has arrived; a failure leaves this page as it
    // is.
    IslandsLogic::ConcentrateCollectPage(
        0, [] { UIManager::show(UI::Type::PageIslandConcentrateCollect, nullptr, true); }, nullptr);
}

void PageIslandConcentrate::OnClickInventoryBtn() {
    UIManager::show(UI::Type::PopupInventory);
    // A second tap replaces the earlier watcher, so only one waits for the inventory to close.
    _inventoryRefreshCo.stop();
    _inventoryRefreshCo = startRoutine(RefreshAfterInventoryClosed(_activationVersion));
}

engine::Routine PageIslandConcentrate::RefreshAfterInventoryClosed(int version) {
    // The first frame lets the popup become active; otherwise the loop could end before it had
    // appeared.
    co_await engine::nextFrame();
    while (_isActive && UIManager::isActive(UI::Type::PopupInventory)) co_await engine::nextFrame();
    _inventoryRefreshCo = {};
    // The inventory may have changed what this page shows, so the data is requested anew instead
    // of only redrawn.
    if (_isActive && version == _activationVersion) RequestPage(_activationVersion);
}

}  // namespace features

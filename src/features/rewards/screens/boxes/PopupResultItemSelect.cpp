/*
 * Runs the choose-one popup of pick boxes as a state machine with one state per box kind.
 * onActivate reads the kind and id, resets the filters and changes state; the new state gathers
 * its offers in OnBegin, and its BuildScroll turns them into entries that BuildList lays out in
 * the one shared list. A tap stores an id in the current state, and the select button passes it to
 * the callback by way of closePopupThen. CurrentId 0 means no choice, so a list state clears it at
 * each rebuild, which filter and toggle changes trigger too.
 */
#include "features/rewards/screens/boxes/PopupResultItemSelect.h"

#include <algorithm>

#include "features/captain/data/PlayerCaptain.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/abyss/screens/AbyssRuneScreens.h"
#include "features/corvane/data/CorvaneDataSet.h"
#include "features/gear/data/EquipmentDataSet.h"
#include "features/gear/screens/EquipmentRewardPopups.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/logic/HeroListManager.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/data/PickItemDataSet.h"
#include "features/rewards/screens/PopupCloseThen.h"
#include "features/rewards/screens/boxes/SlotResultItemSelect.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/shop/screens/content/ContentShop.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/RewardPopupParams.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::Log;
using foundation::ResultItemUtil;
using T = foundation::ResultItemTarget;
using Models = std::vector<Ref<HeroModel>>;

// The states call this first: it sets the rewardId by which they look up their offers. It also
// writes the title and description, so a state that wants other words must write them afterwards,
// as the mixed box does.
void PopupItemSelectState::OnBegin(const ParamRef& param) {
    rewardId = param ? param->getOr<int>("rewardId", 0) : 0;
    if (isUseFilter) {
        outer.FilterManager().Init();
        outer._uiFilter->gameObject().setActive(true);
    } else {
        outer._uiFilter->gameObject().setActive(false);
    }
    outer._titleText->setText(ResultItemUtil::GetName(rewardType, rewardId));
    outer._descText->setText(ResultItemUtil::GetDesc(rewardType, rewardId));
}

// What the id means depends on the state: a hero, familiar, stone or rune id, an equipment model
// id, or the pick id of an offer row. The callback gets it unchanged.
void PopupItemSelectState::OnClickSlot(int slotIndex, int id) {
    CurrentId = id;
    outer.MarkSelected(slotIndex);
}

// Carries the box id alone; the kind is already the key of the state. onActivate adds the mixed
// offers and the conversion quality where they apply.
ParamRef PopupItemSelectState::MakeParam(int boxId) {
    auto p = makeParam();
    p->set("rewardId", boxId);
    return p;
}

namespace {
// An empty text and "NONE" both say that the offer has no such condition, which `met` counts as
// fulfilled and lockReason leaves out.
std::optional<MissionObjective> objectiveOf(const std::string& objective) {
    if (objective.empty() || objective == "NONE") return std::nullopt;
    return foundation::ZUtil::parseEnum<MissionObjective>(objective);
}
}  // namespace

// The bound is inclusive: with a value of 30, a total of 29 is not enough and 30 is.
bool MixedOfferRules::met(const std::string& objective, int64_t value) {
    auto parsed = objectiveOf(objective);
    return !parsed || MissionDataSet::getMissionTotalCount(*parsed) >= value;
}

// Lists both objectives, one per line, including one the player has already met. Without a
// describable objective it falls back to a general text, so the toast is never built from an empty
// string.
std::string MixedOfferRules::lockReason(const PickMixedModel& offer) {
    std::string text;
    for (auto [objective, value] :
         {std::pair{offer.objective, offer.objective_value}, std::pair{offer.objective_ext, offer.objective_ext_value}})
        if (auto parsed = objectiveOf(objective)) {
            auto line = MissionDataSet::GetObjectiveDesc(*parsed, value);
            if (!line.empty()) text += (text.empty() ? "" : "\n") + line;
        }
    return text.empty() ? Locale::get("COMMON_SELECT_LOCKED", "条件未满足") : text;
}

namespace {

/// The popup before and between openings: nothing listed.
class InitState : public PopupItemSelectState {
public:
    explicit InitState(PopupResultItemSelect& o) : PopupItemSelectState(o, T::None, false) {}
    void OnBegin(const ParamRef& param) override {
        PopupItemSelectState::OnBegin(param);
        // Drops the entries of the box just closed. The false leaves the empty mark alone, so the
        // closed state does not show it.
        outer.BuildList({}, false);
    }
    void OnEnd() override {
        PopupItemSelectState::OnEnd();
        outer._emptyObj->setActive(false);
        // Set silently, so that this reset does not go through the toggle's handler as a player's
        // tap would.
        outer._isNoneHaveToggle->setOnSilently(false);
        outer._noneHaveObj->setActive(false);
    }
};

/// Heroes to choose one of: by box offers or by a condition row.
class PopupItemSelectHeroState : public PopupItemSelectState {
public:
    PopupItemSelectHeroState(PopupResultItemSelect& o, T kind) : PopupItemSelectState(o, kind, true) {}
    void OnBegin(const ParamRef& param) override {
        PopupItemSelectState::OnBegin(param);
        outer._noneHaveObj->setActive(true);
        _heroList.clear();
        // The two kinds differ only in where the heroes come from; filtering, entries and clicks
        // are shared. An offer whose hero has no row may add a null here, which BuildScroll skips.
        if (rewardType == T::PickHero) {
            for (auto& row : PickItemDataSet::GetHeroList(rewardId))
                _heroList.push_back(HeroDataSet::getHeroModel(row->hero_id));
        } else if (auto cond = PickItemDataSet::GetHeroConditionModel(rewardId)) {
            _heroList = cond->GetHeroModelList();
        }
        BuildScroll();
    }
    void BuildScroll() override {
        CurrentId = 0;
        std::vector<ParamRef> entries;
        // The shared filter also sets the order, so the checks below only leave heroes out and
        // never reorder them. They run at each rebuild because the toggle and the awakening choice
        // can change while the box is open.
        for (auto& row : HeroListManager::modelFilterSorting(_heroList, outer.FilterManager())) {
            if (!row || row->role == foundation::Role::NONE) continue;
            // With the toggle on, only heroes the player does not have remain.
            if (_isNoneHave && HeroDataSet::IsActiveHero(row->id)) continue;
            if (!outer.ShouldShowByAwakenFilter(row->id)) continue;
            // The click keeps a plain pointer to this state. That works because the states are
            // made once in onCreate and not anew at each opening.
            entries.push_back(SlotResultItemHeroSelect::MakeParam(row, [this](int i, int id) { OnClickSlot(i, id); }));
        }
        // True lets this list show the empty mark when the filters leave nothing.
        outer.BuildList(std::move(entries), true);
    }
    void OnChangeNoneHaveToggle(bool isOn) override {
        _isNoneHave = isOn;
        BuildScroll();
    }
    Models _heroList;
};

/// Souls of a hero to choose: by box offers (each with its own count) or by a condition row (one count for all).
class PopupItemSelectSoulState : public PopupItemSelectState {
public:
    PopupItemSelectSoulState(PopupResultItemSelect& o, T kind) : PopupItemSelectState(o, kind, true) {}
    void OnBegin(const ParamRef& param) override {
        PopupItemSelectState::OnBegin(param);
        _heroList.clear();
        // Cleared up front because the offer branch never assigns it; a condition row of an
        // earlier opening must not linger.
        _model = nullptr;
        // The condition branch assigns `_model` inside its test, since BuildScroll needs the row
        // again for the count.
        if (rewardType == T::PickSoul) {
            if (auto rows = PickItemDataSet::GetSoulList(rewardId))
                for (auto& row : *rows) _heroList.push_back(HeroDataSet::getHeroModel(row->hero_id));
        } else if ((_model = PickItemDataSet::GetSoulConditionModel(rewardId))) {
            _heroList = _model->GetHeroModelList();
        }
        BuildScroll();
    }
    void BuildScroll() override {
        CurrentId = 0;
        std::vector<ParamRef> entries;
        for (auto& row : HeroListManager::modelFilterSorting(_heroList, outer.FilterManager())) {
            if (!row || row->role == foundation::Role::NONE || !outer.ShouldShowByAwakenFilter(row->id)) continue;
            // An offer box looks the count up for each hero, so two heroes can show 10 and 20; a
            // condition row gives its single count to each of them. If no row is found, the count
            // is 0 and the hero is still listed.
            int count = 0;
            if (rewardType == T::PickSoul) {
                auto offer = PickItemDataSet::GetSoul(rewardId, row->id);
                count = offer ? offer->soul_count : 0;
            } else {
                count = _model ? _model->soul_count : 0;
            }
            entries.push_back(
                SlotResultItemSoulSelect::MakeParam(row, count, [this](int i, int id) { OnClickSlot(i, id); }));
        }
        // False: this list does not touch the empty mark, even when it has no entries.
        outer.BuildList(std::move(entries), false);
    }
    Models _heroList;
    Ref<PickSoulConditionModel> _model;
};

/// Captain colour stones to choose.
class PopupItemSelectCaptainSkinColorStoneState : public PopupItemSelectState {
public:
    explicit PopupItemSelectCaptainSkinColorStoneState(PopupResultItemSelect& o)
        : PopupItemSelectState(o, T::PickCaptainSkinColorStone, false) {}
    void OnBegin(const ParamRef& param) override {
        PopupItemSelectState::OnBegin(param);
        BuildScroll();
    }
    void BuildScroll() override {
        CurrentId = 0;
        std::vector<ParamRef> entries;
        if (auto rows = PickItemDataSet::GetCaptainSkinColorStoneList(rewardId))
            for (auto& row : *rows) {
                // Ids below 1 are left out; an entry with id 0 could not be confirmed anyway, as
                // the select button reads 0 as no choice.
                if (!row || row->captainskincolorstone_id < 1) continue;
                // Stones use a param of the soul entry, so the row table in onCreate must give
                // this kind the soul template.
                entries.push_back(SlotResultItemSoulSelect::MakeColorStoneParam(
                    row->captainskincolorstone_id, row->captainskincolorstone_count,
                    [this](int i, int id) { OnClickSlot(i, id); }));
            }
        outer.BuildList(std::move(entries), false);
    }
};

/// Souls of a familiar to choose.
class PopupItemSelectFamiliarSoulState : public PopupItemSelectState {
public:
    explicit PopupItemSelectFamiliarSoulState(PopupResultItemSelect& o)
        : PopupItemSelectState(o, T::PickFamiliarSoul, false) {}
    void OnBegin(const ParamRef& param) override {
        PopupItemSelectState::OnBegin(param);
        _familiarIds.clear();
        if (auto rows = PickItemDataSet::GetFamiliarSoulList(rewardId))
            for (auto& row : *rows) _familiarIds.push_back(row->familiar_id);
        BuildScroll();
    }
    void BuildScroll() override {
        CurrentId = 0;
        std::vector<ParamRef> entries;
        // Only the ids were kept at the opening; the row is looked up again for its soul count,
        // and an id without a row is skipped.
        for (int id : _familiarIds)
            if (auto row = PickItemDataSet::GetFamiliarSoul(rewardId, id))
                entries.push_back(SlotResultItemFamiliarSoulSelect::MakeParam(
                    id, row->soul_count, [this](int i, int fid) { OnClickSlot(i, fid); }, true));
        outer.BuildList(std::move(entries), false);
    }
    std::vector<int> _familiarIds;
};

/// An equipment box: the pieces of its rows (it hands back the row's pick id), or of its condition row (it hands
/// back the piece's equipment id). Both list only the pieces of the heroes the filter allows.
class PopupItemSelectEquipState : public PopupItemSelectState {
public:
    PopupItemSelectEquipState(PopupResultItemSelect& o, T kind) : PopupItemSelectState(o, kind, true) {}
    void OnBegin(const ParamRef& param) override {
        PopupItemSelectState::OnBegin(param);
        outer._noneHaveObj->setActive(true);
        _pickEquipDic.clear();
        _equipmentDataList.clear();
        if (rewardType == T::PickEquipment) {
            // One entry a piece, in the order of the box rows; a piece named twice keeps its first place.
            for (auto& row : PickItemDataSet::GetEquipList(rewardId)) {
                auto data = row->GetEquipmentData();
                auto at = std::find_if(_pickEquipDic.begin(), _pickEquipDic.end(),
                                       [&](auto& entry) { return entry.first == data; });
                // The place is that of the first row, but the pick id is that of the last: for
                // rows A with pick 1, B with pick 2 and A with pick 3, the list shows A, then B,
                // and choosing A hands back 3.
                if (at == _pickEquipDic.end())
                    _pickEquipDic.emplace_back(data, row);
                else
                    at->second = row;
            }
        } else if (auto cond = PickItemDataSet::GetEquipConditionModel(rewardId)) {
            _equipmentDataList = cond->GetEquipmentDataList();
        }
        // Each opening starts with owned pieces included. It has to be set before the build, which
        // reads it.
        _isNoneHave = false;
        BuildScroll();
    }
    void BuildScroll() override {
        CurrentId = 0;
        // The filter works on heroes, not on pieces, so it is run over a hero list first and a
        // piece then passes when its hero is among the ids left. The order of the pieces stays
        // that of the box.
        const auto& heroes = rewardType == T::PickEquipment ? HeroDataSet::getHeroModelList()
                                                            : PickRandomItemDataSet::GetAllEquipModelList();
        std::vector<int> allowed;
        for (auto& hero : HeroListManager::modelFilterSorting(heroes, outer.FilterManager()))
            if (hero) allowed.push_back(hero->id);
        std::vector<EquipmentData> pieces;
        if (rewardType == T::PickEquipment)
            for (auto& [data, row] : _pickEquipDic) pieces.push_back(data);
        else
            pieces = _equipmentDataList;
        std::vector<ParamRef> entries;
        for (auto& data : pieces) {
            // A piece without a model counts as belonging to hero 0, so it is dropped unless that
            // id is among the allowed ones.
            if (std::find(allowed.begin(), allowed.end(), data.model ? data.model->hero_id : 0) == allowed.end())
                continue;
            if (_isNoneHave && EquipmentDataSet::IsOwn(data)) continue;
            entries.push_back(SlotResultItemEquipSelect::MakeParam(
                data, [this](int slotIndex, const EquipmentData& tapped) { OnClickPiece(slotIndex, tapped); }));
        }
        outer.BuildList(std::move(entries), true);
    }
    // Translates the tapped piece into the id the callback expects. An offer box needs the pick id
    // of its row, a condition box the equipment model id. A piece that is not found gives 0, which
    // the select button treats as no choice.
    void OnClickPiece(int slotIndex, const EquipmentData& data) {
        int id = data.modelId;
        if (rewardType == T::PickEquipment) {
            auto at = std::find_if(_pickEquipDic.begin(), _pickEquipDic.end(),
                                   [&](auto& entry) { return entry.first == data; });
            id = at != _pickEquipDic.end() && at->second ? at->second->pick_id : 0;
        }
        OnClickSlot(slotIndex, id);
    }
    void OnChangeNoneHaveToggle(bool isOn) override {
        _isNoneHave = isOn;
        BuildScroll();
    }

private:
    std::vector<std::pair<EquipmentData, Ref<PickEquipModel>>> _pickEquipDic;
    std::vector<EquipmentData> _equipmentDataList;
};

/// A rune box: its runes, or every rune of a quality for the abyss conversion; runes of a condition box may wait
/// for the player's abyss progress.
class PopupItemSelectRuneState : public PopupItemSelectState {
public:
    PopupItemSelectRuneState(PopupResultItemSelect& o, T kind) : PopupItemSelectState(o, kind, true) {}
    void OnBegin(const ParamRef& param) override {
        PopupItemSelectState::OnBegin(param);
        // Only the rune box serves the abyss conversion; a condition box always lists its own runes.
        _abyssConversionQuality =
            param && rewardType == T::PickRune ? param->getOr<std::string>("abyssConversionQuality", "") : "";
        // The row with the toggle is hidden for a conversion, which offers every rune of the
        // quality.
        outer._noneHaveObj->setActive(_abyssConversionQuality.empty());
        BuildScroll();
    }
    void BuildScroll() override {
        CurrentId = 0;
        std::vector<ParamRef> entries;
        auto click = [this](int index, int runeId) { OnClickSlot(index, runeId); };
        auto add = [&](const Ref<RuneModel>& rune, int count, bool locked = false, int lockFloor = 0) {
            auto p = SlotResultItemRune::MakeParam(rune, count, click, locked, lockFloor);
            // The index is the number of entries so far, taken before the push: the first rune
            // gets 0, and a rune that was skipped leaves no gap.
            p->set("idx", static_cast<int>(entries.size()));
            entries.push_back(std::move(p));
        };
        // The quality decides before the box kind does, because a conversion comes in as a rune
        // box with id 0 and has no rows of its own to look up.
        if (!_abyssConversionQuality.empty()) {
            // The conversion's target: one of every rune of the chosen quality.
            for (auto& row : AbyssDungeonDataSet::GetRuneModelList())
                if (row->quality == _abyssConversionQuality) add(row, 1);
        } else if (rewardType == T::PickRune) {
            for (auto& row : PickItemDataSet::GetRuneList(rewardId))
                if (auto rune = AbyssDungeonDataSet::GetRuneModel(row->rune_id)) add(rune, row->rune_count);
        }
        if (rewardType == T::PickRuneCondition)
            if (auto cond = PickItemDataSet::GetRuneConditionModel(rewardId)) {
                // Fetched once and lent to the check of each rune, as the tokens belong to the
                // condition row and are the same for the whole list.
                auto tokens = cond->GetObjectiveRuneEffectTokens();
                for (auto& rune : cond->GetRuneModelList()) {
                    // A locked rune stays in the list and carries the abyss floor to show; an open
                    // one gets floor 0.
                    bool locked = cond->IsPickLockedByPlayerAbyssLevelCapForRune(&*rune, &tokens);
                    add(rune, cond->rune_count, locked, locked ? cond->GetLockDisplayAbyssFloor() : 0);
                }
            }
        outer.BuildList(std::move(entries), true);
    }
    void OnChangeNoneHaveToggle(bool isOn) override {
        _isNoneHave = isOn;
        BuildScroll();
    }
    std::string _abyssConversionQuality;
};

/// The mixed box: any rewards, some owned already and some behind mission objectives.
class PopupItemSelectCommonState : public PopupItemSelectState {
public:
    explicit PopupItemSelectCommonState(PopupResultItemSelect& o) : PopupItemSelectState(o, T::PickCommon, false) {}
    void OnBegin(const ParamRef& param) override {
        PopupItemSelectState::OnBegin(param);
        // The offers come with the param, as onActivate has looked them up. Without them the list
        // is empty.
        _commonList = param ? param->getOr<std::vector<Ref<PickMixedModel>>>("commonList", {})
                            : std::vector<Ref<PickMixedModel>>{};
        // A box without offers keeps the generic title.
        std::string key =
            _commonList.empty() ? "COMMON_SELECT_" : "COMMON_SELECT_" + std::to_string(_commonList.front()->id);
        // If the first offer has id 7, the key is COMMON_SELECT_7. These lines replace the texts
        // the base OnBegin has just written, so they have to follow it.
        outer._titleText->setText(Locale::get(key, "万能自选宝箱"));
        outer._descText->setText("");
        outer._noneHaveObj->setActive(false);
        outer._emptyObj->setActive(false);
        BuildScroll();
    }
    void BuildScroll() override {
        CurrentId = 0;
        _selectedSlotIndex = -1;
        std::vector<ParamRef> entries;
        for (auto& row : _commonList) {
            T target = foundation::ZUtil::stringToEnum(std::optional<std::string_view>(row->reward_type), T::None);
            // A reward type that cannot be read becomes None and its row is left out.
            if (target == T::None) continue;
            // Counts entries, not offer rows: if the first row is left out, the second gets index
            // 0, which matches its place in the list.
            int index = static_cast<int>(entries.size());
            // An owned reward stays visible with a lock text, but a tap on it only shows a toast.
            bool isOwned = ContentShop::OwnsReward(target, row->reward_id);
            auto p = SlotResultRewardBtn::makeParam(target, row->reward_id, BBNumber(row->reward_amount));
            p->set("idx", index);
            p->set("isOwned", isOwned);
            if (isOwned) p->set("lockText", Locale::get("COMMON.ALREADY_OWNED", "已拥有"));
            // The click runs long after the loop, so it holds its own reference to the offer
            // instead of the loop variable.
            auto offer = row;
            p->set("clickCb", RewardClick([this, index, isOwned, offer](T, int, const BBNumber&) {
                       if (isOwned) {
                           UIManager::playToast(Locale::get("COMMON.ALREADY_OWNED", "已拥有"));
                           return;
                       }
                       // Both objectives are checked at the tap, not when the list is built, so
                       // progress made in the meantime counts. An offer with only one objective
                       // passes the other check at once.
                       if (MixedOfferRules::met(offer->objective, offer->objective_value) &&
                           MixedOfferRules::met(offer->objective_ext, offer->objective_ext_value)) {
                           // Hands on the pick id of the row rather than the reward id, which is
                           // only a number within its reward type.
                           OnClickSlot(index, offer->pick_id);
                           return;
                       }
                       UIManager::playToast(MixedOfferRules::lockReason(*offer));
                   }));
            entries.push_back(p);
        }
        outer.BuildList(std::move(entries), true);
    }
    void OnClickSlot(int slotIndex, int id) override {
        PopupItemSelectState::OnClickSlot(slotIndex, id);
        _selectedSlotIndex = slotIndex;
    }
    std::vector<Ref<PickMixedModel>> _commonList;
    int _selectedSlotIndex = -1;
};

/// The hero box by condition; it lists like the hero box.
class PopupItemSelectHeroConditionState : public PopupItemSelectHeroState {
public:
    explicit PopupItemSelectHeroConditionState(PopupResultItemSelect& o)
        : PopupItemSelectHeroState(o, T::PickHeroCondition) {}
};

/// The soul box by condition; it lists like the soul box, with one count for every hero.
class PopupItemSelectSoulConditionState : public PopupItemSelectSoulState {
public:
    explicit PopupItemSelectSoulConditionState(PopupResultItemSelect& o)
        : PopupItemSelectSoulState(o, T::PickSoulCondition) {}
};

/// The equipment box by condition; it hands back the equipment model id.
class PopupItemSelectEquipConditionState : public PopupItemSelectEquipState {
public:
    explicit PopupItemSelectEquipConditionState(PopupResultItemSelect& o)
        : PopupItemSelectEquipState(o, T::PickEquipmentCondition) {}
};

/// The rune box by condition, whose runes may wait for the abyss.
class PopupItemSelectRuneConditionState : public PopupItemSelectRuneState {
public:
    explicit PopupItemSelectRuneConditionState(PopupResultItemSelect& o)
        : PopupItemSelectRuneState(o, T::PickRuneCondition) {}
};

}  // namespace

ParamRef PopupResultItemSelect::MakeParam(T target, int boxId, std::function<void(int)> selectCb) {
    return RewardPopupParams::itemSelect(target, boxId, std::move(selectCb));
}

ParamRef PopupResultItemSelect::MakeParamMileageColorStone(std::function<void(int)> selectCb) {
    return MakeParam(T::PickCaptainSkinColorStone, 101, std::move(selectCb));
}

// Opens the rune box without a real box: id 0, with the quality naming what to list. A forbidden
// rune is stored only when its id is positive, since 0 means that none is barred.
ParamRef PopupResultItemSelect::MakeParamAbyssConversion(const std::string& quality, std::function<void(int)> selectCb,
                                                         int forbiddenRuneId) {
    auto p = MakeParam(T::PickRune, 0, std::move(selectCb));
    p->set("abyssConversionQuality", quality);
    if (forbiddenRuneId > 0) p->set("forbiddenRuneId", forbiddenRuneId);
    return p;
}

void PopupResultItemSelect::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _selectBtn->onClick.add(*this, [this] { OnClickSelectBtn(); });
    _isNoneHaveToggle->onValueChanged.add(*this, [this](bool on) { OnChangeIsNoneHaveToggle(on); });
    _awakenFilterBtn->onClick.add(*this, [this] { OnClickAwakenFilterBtn(); });
    // The choices' background only covers the list under them: a tap on it does nothing, the choices close by a
    // choice or by the awakening button again.
    _awakenFilterAllBtn->onClick.add(*this, [this] { OnSelectAwakenFilter(AwakenFilterType::All); });
    _awakenFilterNotFullBtn->onClick.add(*this, [this] { OnSelectAwakenFilter(AwakenFilterType::NotFullAwaken); });
    _awakenFilterFullBtn->onClick.add(*this, [this] { OnSelectAwakenFilter(AwakenFilterType::FullAwaken); });
    _filter.Init();
    // States are keyed by box kind and live as long as the popup, so a new kind needs a state here
    // and, if it lists anything, a line in the row table below.
    _fsmSystem.AddState(std::make_shared<InitState>(*this));
    _fsmSystem.AddState(std::make_shared<PopupItemSelectHeroState>(*this, T::PickHero));
    _fsmSystem.AddState(std::make_shared<PopupItemSelectHeroConditionState>(*this));
    _fsmSystem.AddState(std::make_shared<PopupItemSelectEquipState>(*this, T::PickEquipment));
    _fsmSystem.AddState(std::make_shared<PopupItemSelectEquipConditionState>(*this));
    _fsmSystem.AddState(std::make_shared<PopupItemSelectSoulState>(*this, T::PickSoul));
    _fsmSystem.AddState(std::make_shared<PopupItemSelectSoulConditionState>(*this));
    _fsmSystem.AddState(std::make_shared<PopupItemSelectCaptainSkinColorStoneState>(*this));
    _fsmSystem.AddState(std::make_shared<PopupItemSelectFamiliarSoulState>(*this));
    _fsmSystem.AddState(std::make_shared<PopupItemSelectRuneState>(*this, T::PickRune));
    _fsmSystem.AddState(std::make_shared<PopupItemSelectRuneConditionState>(*this));
    _fsmSystem.AddState(std::make_shared<PopupItemSelectCommonState>(*this));
    // Each list state's rows on the one list: the entry template they are made from, cells a row and the gap
    // between them; each state keeps ten rows of its own made from that template.
    struct RowLook {
        CustomSlotInterface* rowTemplate;
        int columns;
        float spacing;
    };
    const RowLook hero{&*_tempHeroSlot, 3, 12}, equip{&*_tempEquipSlot, 2, 12}, soul{&*_tempSoulSlot, 3, 12},
        familiar{&*_tempFamiliarSoulSlot, 4, 12}, rune{&*tSlotResultItemRune, 4, 12}, common{&*_tempCommonSlot, 5, 8};
    // Kinds that list the same sort of entry share a template. The init state has no line here, so
    // it gets no pool, and BuildList then leaves the source and template of the list as they are.
    const std::pair<T, RowLook> stateRows[] = {
        {T::PickHero, hero},
        {T::PickHeroCondition, hero},
        {T::PickEquipment, equip},
        {T::PickEquipmentCondition, equip},
        {T::PickSoul, soul},
        {T::PickSoulCondition, soul},
        {T::PickCaptainSkinColorStone, soul},
        {T::PickFamiliarSoul, familiar},
        {T::PickRune, rune},
        {T::PickRuneCondition, rune},
        {T::PickCommon, common},
    };
    for (auto& [type, look] : stateRows)
        if (auto state = _fsmSystem.GetState(type)) {
            state->slots.Init(*_scroll, *look.rowTemplate, 10);
            state->rowTemplate = &look.rowTemplate->gameObject();
            state->columns = look.columns;
            state->spacing = look.spacing;
        }
    // One fill serves every kind, because each template is reached through CustomSlotInterface and
    // the entry param holds what differs.
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        if (i >= static_cast<int>(_entries.size())) return;
        auto& p = _entries[static_cast<size_t>(i)];
        p->set("idx", i);
        if (auto* slot = row.getComponent<CustomSlotInterface>()) {
            // A row fresh from its pool may not have run its setup yet; it has to, once, before
            // its first activation.
            if (!slot->isInit) slot->OnCreate();
            slot->OnActivate(*p);
            // Set at each fill, as a reused row still wears the mark of the entry it showed
            // before.
            slot->BuildIsSelect(i == _scroll->selected());
        }
    };
    // No state is current until the first opening changes to its box's state; a close returns to the init state.
}

void PopupResultItemSelect::ChangeState(T target, const ParamRef& param) {
    // The familiar kinds without a table have no state: the machine notes it and the popup lists nothing.
    _fsmSystem.ChangeState(target, param);
}

void PopupResultItemSelect::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _noneHaveObj->setActive(false);
    // Without a param or its keys the popup opens as hero box 1.
    auto target = param ? param->getOr<T>("rewardType", T::PickHero) : T::PickHero;
    int boxId = param ? param->getOr<int>("rewardId", 1) : 1;
    _selectCb = param ? param->getOr<std::function<void(int)>>("selectCb", nullptr) : nullptr;
    // Tells a callback stored with another signature from one left out on purpose: the key is
    // there and not null, yet it did not read as an action of int. An explicit null logs nothing.
    if (!_selectCb && param && param->has("selectCb") && !param->isNull("selectCb"))
        Log::e("[PopupResultItemSelect] selectCb is not an action of int; the choice goes nowhere");
    _forbiddenRuneId = param ? param->getOr<int>("forbiddenRuneId", 0) : 0;
    // Done before the state changes, because the first build already asks the awakening filter
    // which heroes to show.
    ResetAwakenFilter();
    ShowAwakenChoices(false);
    // Awakening belongs to heroes, so the button shows for hero and soul boxes alone. Equipment
    // boxes keep the surrounding parent but not the button.
    bool heroKinds = target == T::PickHero || target == T::PickHeroCondition || target == T::PickSoul ||
                     target == T::PickSoulCondition;
    _awakenFilterBtn->gameObject().setActive(heroKinds);
    _awakenFilterParent->setActive(heroKinds || target == T::PickEquipment || target == T::PickEquipmentCondition);
    _filter.Init();
    _uiFilter->initData(*this, [this] { ResetAwakenFilter(); });
    auto stateParam = PopupItemSelectState::MakeParam(boxId);
    // Only the mixed box reads its offers from the param; the other kinds look theirs up by box id
    // in their own state.
    if (target == T::PickCommon) stateParam->set("commonList", PickItemDataSet::GetMixedList(boxId));
    // Handed on as it came: the rune box reads it only when it is a text.
    if (param && param->has("abyssConversionQuality"))
        if (auto* quality = param->values().find("abyssConversionQuality"))
            stateParam->set("abyssConversionQuality", *quality);
    // Comes last: the state's OnBegin builds the list at once from the filters and the param
    // prepared above.
    ChangeState(target, stateParam);
}

void PopupResultItemSelect::onDeactivate() {
    UIBase::onDeactivate();
    // Going back to the init state empties the list and leaves the box's state, so the next
    // opening enters its state anew even for the same kind of box.
    _fsmSystem.ChangeState(T::None);
    ShowAwakenChoices(false);
}

// Shared by the states for showing their entries. A state passes true for ownsEmptyMark when the
// mark should follow its list, both on and off; with false the mark keeps its setting.
void PopupResultItemSelect::BuildList(std::vector<ParamRef> entries, bool ownsEmptyMark) {
    // Replaced before the build, since the fill reads `_entries` by index.
    _entries = std::move(entries);
    auto& list = *_scroll;
    auto* current = CurrentState();
    if (current && current->slots.pool()) {
        // The rows in view go back to the state they came from; the list then lays out the current state's own.
        list.setSource(&current->slots);
        list.setTemplate(*current->rowTemplate);
        list.columns = current->columns;
        list.spacing = current->spacing;
    }
    // The old index would mark an unrelated entry of the new list. The states clear CurrentId in
    // the same rebuild, so mark and choice stay in step.
    list.select(-1);
    list.build(static_cast<int>(_entries.size()));
    if (ownsEmptyMark) _emptyObj->setActive(_entries.empty());
}

void PopupResultItemSelect::MarkSelected(int index) {
    // The index goes first, as the fill compares each row with it when the rows are refreshed.
    _scroll->select(index);
    _scroll->refresh();
}

void PopupResultItemSelect::OnClickSelectBtn() {
    auto* current = CurrentState();
    if (!current || current->CurrentId == 0) return;
    // Copied now, because closing moves the popup to the init state and the action may run only
    // after that.
    int id = current->CurrentId;
    // The barred rune can be tapped and marked, but not confirmed: a toast explains it and the
    // popup stays open for another choice.
    if (_forbiddenRuneId > 0 && id == _forbiddenRuneId) {
        UIManager::playToast(
            Locale::get("ABYSS.CONVERT_SAME_TYPE_CANNOT_SELECT", "转换材料为同一类型，不能选择该类型符石"));
        return;
    }
    // The action owns its copies of the callback and the id, so a later opening that replaces
    // `_selectCb` cannot redirect this choice.
    auto cb = _selectCb;
    closeThen(
        [cb, id] {
            if (cb) cb(id);
        },
        UI::Type::NONE);
}

// Names this popup by its own type and limits each wait to CLOSE_WAIT_MAX_FRAME frames. The handle
// that comes back is dropped, so the action cannot be cancelled from here.
void PopupResultItemSelect::closeThen(std::function<void()> callback, UI::Type waitFor) {
    closePopupThen(type, "PopupResultItemSelect", std::move(callback), waitFor, CLOSE_WAIT_MAX_FRAME);
}

void PopupResultItemSelect::OnChangeIsNoneHaveToggle(bool isOn) {
    // Before the first opening there is no current state, and the change is ignored.
    if (auto* current = CurrentState()) current->OnChangeNoneHaveToggle(isOn);
}

void PopupResultItemSelect::OnClickAwakenFilterBtn() { ShowAwakenChoices(!_awakenFilterPopup->activeSelf()); }

// The choices and their background are switched together; the button reads only the state of the
// choices to decide which way to flip.
void PopupResultItemSelect::ShowAwakenChoices(bool shown) {
    _awakenFilterPopup->setActive(shown);
    _awakenFilterPopupBg->gameObject().setActive(shown);
}

void PopupResultItemSelect::OnSelectAwakenFilter(AwakenFilterType filter) {
    _currentAwakenFilter = filter;
    _awakenFilterBtnText->setText(
        filter == AwakenFilterType::FullAwaken      ? Locale::get("COMMON.FILTER_FULL_AWAKEN", "已满觉")
        : filter == AwakenFilterType::NotFullAwaken ? Locale::get("COMMON.FILTER_NOT_FULL_AWAKEN", "未满觉")
                                                    : Locale::get("COMMON.FILTER_ALL", "全部"));
    ShowAwakenChoices(false);
    _awakenFilterAllSelected->setActive(filter == AwakenFilterType::All);
    _awakenFilterNotFullSelected->setActive(filter == AwakenFilterType::NotFullAwaken);
    _awakenFilterFullSelected->setActive(filter == AwakenFilterType::FullAwaken);
    // Runs after the field is set, as the rebuild reads it. The rebuild also drops the current
    // choice, even when the same filter is picked again.
    CompleteFilter();
}

// Sets the same marks and text as picking All, but does not rebuild: at an opening the new state
// has yet to gather its offers and will build the list itself.
void PopupResultItemSelect::ResetAwakenFilter() {
    _currentAwakenFilter = AwakenFilterType::All;
    _awakenFilterBtnText->setText(Locale::get("COMMON.FILTER_ALL", "全部"));
    _awakenFilterAllSelected->setActive(true);
    _awakenFilterNotFullSelected->setActive(false);
    _awakenFilterFullSelected->setActive(false);
}

bool PopupResultItemSelect::ShouldShowByAwakenFilter(int heroId) const {
    if (_currentAwakenFilter == AwakenFilterType::All) return true;
    auto hero = HeroDataSet::getHero(heroId);
    // A hero for whom getHero finds nothing counts as not fully awakened, so it shows under that
    // choice and is hidden under the full one.
    if (!hero) return _currentAwakenFilter == AwakenFilterType::NotFullAwaken;
    // With a maximum of 5, a hero at 5 is full and one at 4 is not. Going above the maximum still
    // counts as full.
    bool full = hero->awake >= HeroDataSet::MaxAwake();
    return _currentAwakenFilter == AwakenFilterType::FullAwaken ? full : !full;
}

// The state filters its stored offers anew instead of gathering them again, so a filter change
// works on the box as it was opened.
void PopupResultItemSelect::CompleteFilter() {
    if (auto* current = CurrentState()) current->BuildScroll();
}

}  // namespace features

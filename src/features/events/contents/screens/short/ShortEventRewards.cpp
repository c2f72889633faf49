/*
 * Fills the reward and odds screens of the short event: pages of mining floors with their special
 * rewards, the chances of the mining game and of the other mini-games, and the bingo's sticker
 * list. Each scrolling popup turns data rows into one param per list row when activated, and only
 * then tells the scroll how many rows to build; the mining odds draw slots from two pools instead.
 * Event data is only read here, from EventDataSet; the one message sent out is the sticker tap.
 */
#include "features/events/contents/screens/short/ShortEventRewards.h"

#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::ResultItemUtil;
using foundation::ZUtil;

namespace {
// Gives 0 without a player state, which is below any board numbered from 1, so the sticker list
// then shows its boards as ahead.
int currentFloor() {
    auto state = EventDataSet::_playerEventShort;
    return state ? state->floor : 0;
}

int currentContent() {
    auto row = EventDataSet::getNowShortModel();
    return row ? row->mini_game_content_id : 0;
}

void showSpecial(SlotResultRewardBtn& slot, int contentsId, int floor, int idx) {
    if (auto row = EventDataSet::GetEventShortMiniGameRewardSpecialModelList(contentsId, floor, idx))
        slot.BuildInfo(row->reward_type, row->reward_id, BBNumber(row->reward_value));
}
}  // namespace

// ---- the floor rewards ----

ParamRef SlotShortEventFloorReward::MakeParam(int contentsId, int floor) {
    auto p = makeParam();
    p->set("contents_id", contentsId);
    p->set("floor", floor);
    return p;
}

void SlotShortEventFloorReward::OnCreate() {
    CustomSlotInterface::OnCreate();
    // A nested slot may have been created already; isInit keeps its OnCreate from running twice.
    for (auto* slot : {&*_rewardSlot1, &*_rewardSlot2, &*_rewardSlot3})
        if (!slot->isInit) slot->OnCreate();
}

void SlotShortEventFloorReward::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _contentsId = param.getOr<int>("contents_id", 0);
    _floor = param.getOr<int>("floor", 0);
    showSpecial(*_rewardSlot1, _contentsId, _floor, 1);
    showSpecial(*_rewardSlot2, _contentsId, _floor, 2);
    showSpecial(*_rewardSlot3, _contentsId, _floor, 3);
    _nameText->setText(Locale::getValue("EVENT.SHORT_CURRENT_STAGE_REWARD", ZUtil::commaNotation(_floor)));
}

ParamRef PopupShortEventFloorReward::MakeParam(int floor) {
    auto p = makeParam();
    p->set("floor", floor);
    return p;
}

std::vector<int> PopupShortEventFloorReward::PageFloors(int contentsId, int floor) {
    // Dividing floor - 1 lets a multiple of ten close its page: floor 10 gives 9 / 10 = 0 and
    // starts at 1, floor 11 gives 1 and starts at 11, and floor 20 still starts at 11. Floor 0
    // also lands on the first page, as -1 / 10 truncates to 0.
    int first = ((floor - 1) / 10) * 10 + 1;
    std::vector<int> floors;
    for (int f = first; f < first + 10; ++f) {
        if (!EventDataSet::GetEventShortFloorModel(contentsId, f)) break;
        floors.push_back(f);
    }
    return floors;
}

void PopupShortEventFloorReward::onCreate() {
    UIBase::onCreate();
    InitSlots(*_scroll, *_tempRewardSlot, 0);
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupShortEventFloorReward::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _floor = param ? param->getOr<int>("floor", 0) : 0;
    _contentsId = currentContent();
    _floors = PageFloors(_contentsId, _floor);
    _params.clear();
    for (int f : _floors) _params.push_back(SlotShortEventFloorReward::MakeParam(_contentsId, f));
    _scroll->build(static_cast<int>(_params.size()));
}

// ---- the mining odds ----

void SlotShortEventMiniGameRewardRate::OnActivate(RewardTarget target, int id, int value, float prob) {
    _target = target;
    _id = id;
    _value = value;
    _prob = prob;
    Build();
}

void SlotShortEventMiniGameRewardRate::Build() {
    _nameText->setText(_target == RewardTarget::None ? Locale::get("EVENT.PORTAL_DESC")
                                                     : ResultItemUtil::getNameAmount(_target, _id, BBNumber(_value)));
    // _prob is already in percent, as ComputeOdds delivers it, unlike the fractions of
    // PopupMinigameRate::Rates.
    _probText->setText(ZUtil::commaNotationPercent(_prob, 2));
}

ParamRef PopupShortEventMiniGameRewardRate::MakeParam(int contentsId, int floor) {
    auto p = makeParam();
    p->set("contents_id", contentsId);
    p->set("floor", floor);
    return p;
}

// Special rows are measured against the fixed total of 10000, normal rows against their own sum.
// With special view weights 300 and 200 and normal weights 1 and 3, the specials get 3% and 2%,
// the rest is 0.95, and the normals get a quarter and three quarters of it: 23.75% and 71.25%.
void PopupShortEventMiniGameRewardRate::ComputeOdds(
    const std::vector<Ref<EventShortMiniGameRewardSpecialModel>>& specials,
    const std::vector<Ref<EventShortMiniGameRewardNormalModel>>& normals, std::vector<Odds>& specialOdds,
    std::vector<Odds>& normalOdds) {
    const float total = static_cast<float>(MINIGAME_REWARD_TOTAL_WEIGHT);
    float special = 0, normal = 0;
    for (auto& row : specials) special += static_cast<float>(row->view_weight);
    for (auto& row : normals) normal += static_cast<float>(row->weight);
    specialOdds.clear();
    normalOdds.clear();
    for (auto& row : specials)
        specialOdds.push_back(
            {row->reward_type, row->reward_id, row->reward_value, static_cast<float>(row->view_weight) / total * 100});
    // What the special finds leave is shared by the normal rewards by weight; nothing is left below zero.
    float rest = std::max(0.0f, (total - special) / total);
    // Normal weights that sum to zero give 0% each instead of a division by zero.
    for (auto& row : normals)
        normalOdds.push_back({row->reward_type, row->reward_id, row->reward_value,
                              normal > 0 ? static_cast<float>(row->weight) / normal * rest * 100 : 0.0f});
}

void PopupShortEventMiniGameRewardRate::onCreate() {
    UIBase::onCreate();
    // Both pools take this one slot as their template; it is hidden itself so that it does not
    // show as an extra row.
    _tempRewardSlot->gameObject().setActive(false);
    _specialPool =
        std::make_unique<SlotPool<SlotShortEventMiniGameRewardRate>>(*_specialSlotTr, _tempRewardSlot->gameObject(), 0);
    _normalPool =
        std::make_unique<SlotPool<SlotShortEventMiniGameRewardRate>>(*_noramlSlotTr, _tempRewardSlot->gameObject(), 0);
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupShortEventMiniGameRewardRate::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _contentsId = param ? param->getOr<int>("contents_id", 0) : 0;
    _floor = param ? param->getOr<int>("floor", 0) : 0;
    _normalModelList = EventDataSet::GetEventShortMiniGameRewardNormalModelList(_contentsId)
                           .value_or(std::vector<Ref<EventShortMiniGameRewardNormalModel>>{});
    // Slots from the last showing go back to their own pool before the lists are cleared, because
    // the lists are the only record here of which slots are in use.
    for (auto* slot : _specialList) _specialPool->returnObj(*slot);
    for (auto* slot : _normalList) _normalPool->returnObj(*slot);
    _specialList.clear();
    _normalList.clear();
    Build();
}

void PopupShortEventMiniGameRewardRate::Build() {
    // The chances are those of the floor the player digs now.
    int floor = currentFloor();
    _specialModelList.clear();
    // Place 4 is tried as well, beyond the three that the floor rewards show. A missing place is
    // skipped without ending the loop, so places 1, 2 and 4 alone still give three rows.
    for (int idx = 1; idx <= 4; ++idx)
        if (auto row = EventDataSet::GetEventShortMiniGameRewardSpecialModelList(_contentsId, floor, idx))
            _specialModelList.push_back(row);
    std::vector<Odds> special, normal;
    ComputeOdds(_specialModelList, _normalModelList, special, normal);
    _specialRateObj->setActive(!special.empty());
    for (auto& odds : special) SetSlot(odds, true);
    for (auto& odds : normal) SetSlot(odds, false);
}

void PopupShortEventMiniGameRewardRate::SetSlot(const Odds& odds, bool isSpecial) {
    auto& pool = isSpecial ? *_specialPool : *_normalPool;
    auto* slot = pool.getObj();
    // A pool that hands out nothing costs this row only. Slots that are filled get recorded, so
    // that the next onActivate can return them.
    if (!slot) return;
    slot->OnActivate(odds.target, odds.id, odds.value, odds.percent);
    (isSpecial ? _specialList : _normalList).push_back(slot);
}

// ---- the mini-games' odds ----

ParamRef SlotMinigameRate::MakeParam(const std::string& name, float rate) {
    return SlotResultItemRate::MakeParam(name, rate);
}

ParamRef PopupMinigameRate::MakeParam(MiniGameType type, int id) {
    auto p = makeParam();
    p->set("mini_game_type", type);
    p->set("id", id);
    return p;
}

// Shares are fractions of 1, not percent: a weight of 50 in a total of 200 gives 0.25. The total
// comes from EventDataSet and is not summed here, so the shares add up to 1 only when it equals
// the sum of the rows' weights.
std::vector<std::pair<std::string, float>> PopupMinigameRate::Rates(MiniGameType type, int id, float* totalWeight) {
    std::vector<std::pair<std::string, float>> rates;
    if (totalWeight) *totalWeight = 0;
    auto add = [&](float total, const auto& rows) {
        if (totalWeight) *totalWeight = total;
        // A total of 0 or less yields no rows, which also keeps zero out of the division below.
        if (total <= 0) return;
        for (auto& row : rows)
            if (row)
                rates.emplace_back(
                    ResultItemUtil::getNameAmount(row->rewardType, row->reward_id, BBNumber(row->reward_value)),
                    static_cast<float>(row->weight) / total);
    };
    switch (type) {
        case MiniGameType::StarMachine:
            add(static_cast<float>(EventDataSet::GetMiniGameStarMachineTotalWeight(id)),
                EventDataSet::getMiniGameStarMachine(id));
            break;
        case MiniGameType::Roulette:
            add(static_cast<float>(EventDataSet::GetMiniGameRouletteTotalWeight(id)),
                EventDataSet::getMiniGameRoulette(id));
            break;
        case MiniGameType::Oven:
            add(static_cast<float>(EventDataSet::GetMiniGameOvenTotalWeight(id)), EventDataSet::getMiniGameOven(id));
            break;
        case MiniGameType::Mooncake:
            add(static_cast<float>(EventDataSet::GetMiniGameMooncakeTotalWeight(id)),
                EventDataSet::getMiniGameMooncake(id));
            break;
        default:
            break;
    }
    return rates;
}

void PopupMinigameRate::onCreate() {
    UIBase::onCreate();
    InitSlots(*_scroll, *_tempSlot, 0);
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupMinigameRate::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _miniGameType = param ? param->getOr<MiniGameType>("mini_game_type", MiniGameType::NONE) : MiniGameType::NONE;
    _id = param ? param->getOr<int>("id", 0) : 0;
    _params.clear();
    for (auto& [name, rate] : Rates(_miniGameType, _id, &_totalWeight))
        _params.push_back(SlotMinigameRate::MakeParam(name, rate));
    _scroll->build(static_cast<int>(_params.size()));
}

// ---- the bingo's stickers ----

ParamRef SlotShortEventSticker::MakeParam(int floor) {
    auto p = makeParam();
    p->set("floor", floor);
    return p;
}

// With the player on board 5, board 3 is done {0, 1}, board 5 is current {0, 0} and board 7 is
// ahead {2, 0}. Done and current share status 0 and differ only in the reward look, from which
// Build also decides whether to show the got mark.
SlotShortEventSticker::Look SlotShortEventSticker::LookOf(int floor, int current) {
    if (floor < current) return {0, 1};
    if (floor == current) return {0, 0};
    return {2, 0};
}

void SlotShortEventSticker::OnCreate() {
    CustomSlotInterface::OnCreate();
    // The handler reads _floor when tapped, not when added, so this one subscription publishes the
    // board the slot shows at that moment, even after the slot was activated for another.
    _thisBtn->onClick.add(
        *this, [this] { foundation::MM::pub(foundation::MMKey::EventShortStickerChange, {std::any(_floor)}); });
    if (!_rewardBtn->isInit) _rewardBtn->OnCreate();
}

void SlotShortEventSticker::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _floor = param.getOr<int>("floor", 0);
    _bingoModel = EventDataSet::GetEventShortBingoModel(currentContent(), _floor, EventShortBingoModel::StickerIdx);
    if (_bingoModel)
        _rewardBtn->BuildInfo(_bingoModel->reward_type, _bingoModel->reward_id, BBNumber(_bingoModel->reward_amount));
    Build();
}

void SlotShortEventSticker::Build() {
    _titleText->setText(Locale::get("EVENT.SHORT_STICKER_" + std::to_string(_floor)));
    _image->setSprite(ResourceManager::getShortEventStickerThum(_floor));
    auto look = LookOf(_floor, currentFloor());
    _statusTypeSetting->active(look.status);
    _rewardBtn->SetTypeSetting(look.reward);
    _rewardGotObj->setActive(look.reward == 1);
}

}  // namespace features

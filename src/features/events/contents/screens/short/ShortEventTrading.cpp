/*
 * Shows the trading game as a list of floors with three trades each, and points at the next
 * special trade still open. Activation and the EventShortMiniGame message lead to the same Build,
 * which searches for that trade, sets the header floor and refills the list; each stage slot then
 * works out its own lock from the player's floor. The trade last looked at is kept between builds,
 * because a tap on the special reward uses it later.
 */
#include "features/events/contents/screens/short/ShortEventTrading.h"

#include "features/events/framework/logic/EventLogic.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/shop/screens/token/PopupShopPurchase.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItem;
using foundation::ResultItemUtil;
using foundation::ZUtil;
using RT = foundation::ResultItem::Target;

// ---- a floor ----

ParamRef SlotShortEventMiniGameTradingStage::MakeParam(int id, int floor) {
    auto p = makeParam();
    p->set("id", id);
    p->set("floor", floor);
    return p;
}

void SlotShortEventMiniGameTradingStage::OnCreate() {
    CustomSlotInterface::OnCreate();
    for (auto* slot :
         {&*_slotShortEventShopTokenTrading1, &*_slotShortEventShopTokenTrading2, &*_slotShortEventShopTokenTrading3})
        if (!slot->isInit) slot->OnCreate();
}

void SlotShortEventMiniGameTradingStage::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _id = param.getOr<int>("id", 0);
    _floor = param.getOr<int>("floor", 0);
    _floorText->setText(Locale::getValue("EVENT.SHORT_STAGE", ZUtil::commaNotation(_floor)));
    auto state = EventDataSet::_playerEventShort;
    // Without a player state every floor is locked. With the player on floor 4, floors 1 to 4 are
    // open and 5 onward are locked.
    bool locked = !state || state->floor < _floor;
    _unlockTypeSetting->active(locked ? 1 : 0);
    int idx = 0;
    for (auto* slot :
         {&*_slotShortEventShopTokenTrading1, &*_slotShortEventShopTokenTrading2, &*_slotShortEventShopTokenTrading3})
        slot->OnActivate(*SlotShortEventShopTokenTrading::MakeParam(_id, _floor, ++idx, locked));
}

// ---- the trading game ----

SlotShortEventMiniGameTrading::SpecialSearch SlotShortEventMiniGameTrading::SearchSpecials(int contentId, int shortId) {
    // Walks (1, 1), (1, 2), (1, 3), (2, 1) and so on. The player's floor is not consulted, so the
    // trade found may lie on a floor still locked. If the specials are (1, 3), traded, and (2, 2),
    // open, all three results are (2, 2); had both been traded, found would stay null and
    // lastLooked would be the last trade before the missing one.
    SpecialSearch search;
    int floor = 1, idx = 1;
    auto advance = [&] {
        if (idx == 3) {
            ++floor;
            idx = 1;
        } else {
            ++idx;
        }
    };
    while (auto offer = EventDataSet::GetEventShortMiniGameTradingModel(contentId, floor, idx)) {
        search.lastLooked = offer;
        if (offer->is_special) {
            search.lastSpecial = offer;
            auto mine = EventDataSet::GetPlayerEventShortTrading(shortId, floor);
            // No record for the floor counts as nothing traded there.
            if (!mine || !mine->traded(idx)) {
                search.found = offer;
                return search;
            }
        }
        advance();
    }
    return search;
}

Ref<EventShortMiniGameTradingModel> SlotShortEventMiniGameTrading::FindNextSpecial(int contentId, int shortId) {
    return SearchSpecials(contentId, shortId).found;
}

std::vector<int> SlotShortEventMiniGameTrading::ListFloors(int contentId, int floor) {
    std::vector<int> floors;
    // A player on floor 3 gets floors 1 to 12, as f stops before 13, or fewer if the trades end
    // sooner.
    for (int f = 1; f < floor + 10 && EventDataSet::GetEventShortMiniGameTradingModelList(contentId, f); ++f)
        floors.push_back(f);
    return floors;
}

int SlotShortEventMiniGameTrading::HeaderFloor(int contentId, int floor) {
    // With trades on 30 floors, a player who has moved on to 31 still sees 30 in the header.
    return EventDataSet::GetEventShortMiniGameTradingModelList(contentId, floor) ? floor : floor - 1;
}

void SlotShortEventMiniGameTrading::OnCreate() {
    SlotShortEventMiniGame::OnCreate();
    InitSlots(*_scroll, *_tempSlot, 0);
    _nextSpecialRewardBtn->onClick().add(*this, [this] { OnClickNextSpecialReward(); });
    _jumpToLatestBtn->onClick.add(*this, [this] { OnClickJumpToLatest(); });
}

void SlotShortEventMiniGameTrading::OnActivate() {
    SlotShortEventMiniGame::OnActivate();
    BuildAll();
    // The flag pairs each sub with one unsub, so activating twice in a row does not subscribe
    // twice.
    if (!_subscribed) {
        _subscribed = true;
        MM::sub(MMKey::EventShortMiniGame, this, &SlotShortEventMiniGameTrading::Build);
    }
}

void SlotShortEventMiniGameTrading::OnDeactivate() {
    SlotShortEventMiniGame::OnDeactivate();
    if (!_subscribed) return;
    _subscribed = false;
    MM::unsub(MMKey::EventShortMiniGame, this, &SlotShortEventMiniGameTrading::Build);
}

void SlotShortEventMiniGameTrading::SearchNextSpecial() {
    auto row = _model();
    auto search = row ? SearchSpecials(row->mini_game_content_id, row->id) : SpecialSearch{};
    // The offer last looked at stays, also when the search found none (the tap asks the icon first); a search that
    // met no offer at all leaves the one before.
    if (search.lastLooked) _nextSpecialTradingModel = search.lastLooked;
    // The icon takes each special offer the search meets: the one found, or, hidden, the last one traded.
    if (auto special = search.lastSpecial)
        _nextSpecialRewardIcon->setSprite(
            ResultItemUtil::getResultItemSprite(special->reward_type, special->reward_id).name);
    bool found = search.found != nullptr;
    _nextSpecialRewardSetting->active(found ? 0 : 1);
    _nextSpecialRewardIcon->gameObject().setActive(found);
}

void SlotShortEventMiniGameTrading::Build(const MM::Args& args) {
    auto row = _model();
    auto state = _playerEventShort();
    int content = row ? row->mini_game_content_id : 0;
    int floor = state ? state->floor : 0;
    SearchNextSpecial();
    _floorText->setText(Locale::getValue("EVENT.SHORT_STAGE", ZUtil::commaNotation(HeaderFloor(content, floor))));
    _floors = ListFloors(content, floor);
    _params.clear();
    // The stage's "id" is the mini-game content id, not the event row's id by which SearchSpecials
    // looks up the player's trades.
    for (int f : _floors) _params.push_back(SlotShortEventMiniGameTradingStage::MakeParam(content, f));
    // Only a first argument of bool true picks refresh; no arguments, as from BuildAll, false or
    // another type pick build. The type is checked before any_cast, which would throw on a
    // mismatch.
    bool inPlace = !args.empty() && args.front().type() == typeid(bool) && std::any_cast<bool>(args.front());
    if (inPlace)
        _scroll->refresh(static_cast<int>(_params.size()));
    else
        _scroll->build(static_cast<int>(_params.size()));
}

std::pair<UI::Type, ParamRef> SlotShortEventMiniGameTrading::RewardScreenOf(RT target, int id) {
    switch (target) {
        case RT::CaptainSkin:
        case RT::HeroSkin:
        case RT::RandomHeroCondition:
        case RT::RandomResource:
        case RT::RandomEquipmentCondition:
        case RT::RandomFamiliarCondition:
            return SlotResultRewardBtn::InfoScreenOf(target, id);
        default:
            // A reward button elsewhere opens a rune's or a seed's own page; this one names every other reward alike.
            return {UI::Type::RewardInfo, PopupResultRewardInfo::MakeParam(target, id)};
    }
}

void SlotShortEventMiniGameTrading::OnClickNextSpecialReward() {
    // After a search that found nothing, the stored trade is merely the last one looked at,
    // perhaps not special or already traded; the hidden icon is what keeps a tap from opening it.
    if (!_nextSpecialTradingModel || !_nextSpecialRewardIcon->gameObject().activeSelf()) return;
    auto [type, param] = RewardScreenOf(_nextSpecialTradingModel->reward_type, _nextSpecialTradingModel->reward_id);
    UIManager::show(type, param);
}

void SlotShortEventMiniGameTrading::OnClickJumpToLatest() {
    auto state = _playerEventShort();
    int floor = state ? state->floor : 0;
    // The list starts at floor 1, so floor n sits at index n - 1; floor 0, as without a player
    // state, would give -1 and is skipped.
    if (floor > 0) _scroll->scrollToItem(floor - 1);
}

}  // namespace features

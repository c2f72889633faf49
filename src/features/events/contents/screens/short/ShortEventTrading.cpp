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

namespace {
int shortId() {
    auto row = EventDataSet::getNowShortModel();
    return row ? row->id : 0;
}
}  // namespace

// ---- a trade ----

ParamRef SlotShortEventShopTokenTrading::MakeParam(int id, int floor, int idx, bool isLocked) {
    auto p = makeParam();
    p->set("id", id);
    p->set("floor", floor);
    p->set("idx", idx);
    p->set("isLocked", isLocked);
    return p;
}

void SlotShortEventShopTokenTrading::OnCreate() {
    CustomSlotInterface::OnCreate();
    _tradeBtn->onClick.add(*this, [this] { OnClickTradeBtn(); });
    if (!_slotReward->isInit) _slotReward->OnCreate();
}

void SlotShortEventShopTokenTrading::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _id = param.getOr<int>("id", 0);
    _floor = param.getOr<int>("floor", 0);
    _idx = param.getOr<int>("idx", 0);
    _isLocked = param.getOr<bool>("isLocked", false);
    _state = EventDataSet::_playerEventShort;
    _trading = EventDataSet::GetPlayerEventShortTrading(shortId(), _floor);
    _model = EventDataSet::GetEventShortMiniGameTradingModel(_id, _floor, _idx);
    BuildInfo();
}

bool SlotShortEventShopTokenTrading::Traded() const { return _trading && _trading->traded(_idx); }

void SlotShortEventShopTokenTrading::BuildInfo() {
    gameObject().setActive(_model != nullptr);
    if (!_model) return;
    _nameText->setText(ResultItemUtil::GetName(_model->reward_type, _model->reward_id));
    _slotReward->BuildInfo(_model->reward_type, _model->reward_id, BBNumber(_model->reward_value));
    _status = StatusOf(Traded(), _model->is_special);
    _statusType->active(_status);
    _costText->setText(ResultItemUtil::getAmountStr(RT::ShortEventToken, shortId(), _model->cost, true));
    // A price the player cannot pay shows in the lacking colour.
    _costText->color =
        !_state || _state->token < _model->cost ? engine::Color::hex(0xff4d5e) : engine::Color::hex(0xf3f5fb);
}

void SlotShortEventShopTokenTrading::OnClickTradeBtn() {
    if (!_model) return;
    if (!_state || _state->floor < _floor) return UIManager::playToast(Locale::get("SERVER_invalid_state"));
    if (_state->token < _model->cost) return UIManager::playToast(Locale::get("SERVER_lack_resource"));
    if (Traded()) return;
    auto self = handle<SlotShortEventShopTokenTrading>();
    if (ResultItem::isPickItem(_model->reward_type)) {
        ResultItemUtil::ShowPickItemPopup(_model->reward_type, _model->reward_id, [self](int pickId) {
            if (auto* slot = self.tryGet()) slot->Trade(pickId);
        });
        return;
    }
    ShopPurchaseGoods goods{.rewardType = _model->reward_type,
                            .rewardId = _model->reward_id,
                            .rewardAmount = BBNumber(_model->reward_value),
                            .costType = RT::ShortEventToken,
                            .cost = _model->cost,
                            .contentId = shortId()};
    UIManager::show(UI::Type::ShopPurchase, PopupShopPurchase::MakeParamEventShortTrading(goods, [self] {
                        if (auto* slot = self.tryGet()) slot->Trade(1);
                    }));
}

void SlotShortEventShopTokenTrading::Trade(int pickId) {
    auto self = handle<SlotShortEventShopTokenTrading>();
    EventLogic::ShortTrade(shortId(), _floor, _idx, pickId, [self](std::vector<foundation::ResultItemRef> lines) {
        if (auto* slot = self.tryGet()) return slot->AfterTrade(lines);
        MM::pub(MMKey::ChangeShortToken);
        MM::pub(MMKey::EventShortMiniGame, {std::any(true)});
    });
}

void SlotShortEventShopTokenTrading::AfterTrade(const std::vector<foundation::ResultItemRef>& lines) {
    if (!lines.empty())
        UIManager::show(UI::Type::RewardList,
                        PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
    _status += 2;
    _statusType->active(_status);
    // The popup's token counter and the floors both follow the trade.
    MM::pub(MMKey::ChangeShortToken);
    MM::pub(MMKey::EventShortMiniGame, {std::any(true)});
}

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
    bool locked = !state || state->floor < _floor;
    _unlockTypeSetting->active(locked ? 1 : 0);
    int idx = 0;
    for (auto* slot :
         {&*_slotShortEventShopTokenTrading1, &*_slotShortEventShopTokenTrading2, &*_slotShortEventShopTokenTrading3})
        slot->OnActivate(*SlotShortEventShopTokenTrading::MakeParam(_id, _floor, ++idx, locked));
}

// ---- the trading game ----

Ref<EventShortMiniGameTradingModel> SlotShortEventMiniGameTrading::FindNextSpecial(int contentId, int shortId) {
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
        if (offer->is_special) {
            auto mine = EventDataSet::GetPlayerEventShortTrading(shortId, floor);
            if (!mine || !mine->traded(idx)) return offer;
        }
        advance();
    }
    return nullptr;
}

std::vector<int> SlotShortEventMiniGameTrading::ListFloors(int contentId, int floor) {
    std::vector<int> floors;
    for (int f = 1; f < floor + 10 && EventDataSet::GetEventShortMiniGameTradingModelList(contentId, f); ++f)
        floors.push_back(f);
    return floors;
}

int SlotShortEventMiniGameTrading::HeaderFloor(int contentId, int floor) {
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
    _nextSpecialTradingModel = row ? FindNextSpecial(row->mini_game_content_id, row->id) : nullptr;
    bool found = _nextSpecialTradingModel != nullptr;
    if (found)
        _nextSpecialRewardIcon->setSprite(ResultItemUtil::getResultItemSprite(_nextSpecialTradingModel->reward_type,
                                                                              _nextSpecialTradingModel->reward_id)
                                              .name);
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
    for (int f : _floors) _params.push_back(SlotShortEventMiniGameTradingStage::MakeParam(content, f));
    bool inPlace = !args.empty() && args.front().type() == typeid(bool) && std::any_cast<bool>(args.front());
    if (inPlace)
        _scroll->refresh(static_cast<int>(_params.size()));
    else
        _scroll->build(static_cast<int>(_params.size()));
}

void SlotShortEventMiniGameTrading::OnClickNextSpecialReward() {
    if (!_nextSpecialTradingModel || !_nextSpecialRewardIcon->gameObject().activeSelf()) return;
    auto [type, param] =
        SlotResultRewardBtn::InfoScreenOf(_nextSpecialTradingModel->reward_type, _nextSpecialTradingModel->reward_id);
    UIManager::show(type, param);
}

void SlotShortEventMiniGameTrading::OnClickJumpToLatest() {
    auto state = _playerEventShort();
    int floor = state ? state->floor : 0;
    if (floor > 0) _scroll->scrollToItem(floor - 1);
}

}  // namespace features

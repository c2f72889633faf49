/*
 * Runs the mileage shop page, the roulette popup and the popup listing the roulette's odds. The
 * page sorts the mileage tokens into groups and gives each group a pooled slot, which in turn
 * fills pooled token slots. In the roulette a click sends the request, the reply stores the
 * rewards and the slot index and starts the wheel, and the end of each tween leads to the next
 * stage until the rewards are shown. The reply also publishes ShopTokenRefresh, on which the page
 * behind the popup redraws its balance and slots.
 */
#include "features/shop/screens/token/PageShopMileage.h"

#include <cmath>
#include <map>

#include "engine/animation/Tween.h"
#include "engine/core/Random.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/shop/data/ShopDataSet.h"
#include "features/shop/logic/ShopLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using foundation::ZUtil;
using T = foundation::ResultItemTarget;

ParamRef SlotShopTokenGroupVer3::MakeParam(const std::vector<Ref<ShopTokenModel>>& tokens) {
    auto p = makeParam();
    p->set("token_list", tokens);
    return p;
}

void SlotShopTokenGroupVer3::OnCreate() {
    CustomSlotInterface::OnCreate();
    _slotPool = std::make_unique<SlotPool<SlotShopToken>>(*_gridTr, _tempSlot->gameObject(), 10);
}

void SlotShopTokenGroupVer3::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _tokenList = param.get<std::vector<Ref<ShopTokenModel>>>("token_list");
    _firstToken = _tokenList.empty() ? nullptr : _tokenList.front();
    Build();
}

// Rebuilds from the tokens kept at activation and doesn't ask the data set for a new list.
void SlotShopTokenGroupVer3::Refresh() {
    CustomSlotInterface::Refresh();
    Build();
}

void SlotShopTokenGroupVer3::Build() {
    if (!_firstToken) return;
    _titleText->setText(Locale::get("SHOP.MILEAGE_GROUP_" + std::to_string(_firstToken->group_id)));
    // Slots are returned before new ones are taken, so a refresh reuses them and doesn't draw more
    // from the pool each time.
    for (auto* slot : _slotList) _slotPool->returnObj(*slot);
    _slotList.clear();
    for (auto& token : _tokenList) {
        auto* slot = _slotPool->getObj();
        if (!slot) continue;
        slot->OnActivate(*SlotShopToken::MakeParam(token));
        _slotList.push_back(slot);
    }
}

void PageShopMileage::onCreate() {
    UIBase::onCreate();
    _mileageEnum->OnCreate(T::Mileage, false);
    _backBtn->onClick.add(*this, [this] { onBack(); });
    _rouletteBtn->onClick.add(*this, [] { UIManager::show(UI::Type::MileageRoulette); });
    // Without scroll content there is no pool, and BuildScroll then does nothing.
    if (auto* content = _scroll->content())
        _slotPool =
            std::make_unique<SlotPool<SlotShopTokenGroupVer3>>(content->gameObject(), _tempSlot->gameObject(), 3);
}

void PageShopMileage::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    BuildMileage();
    BuildScroll();
    // Paired with the unsub in onDeactivate, so a page that has been closed no longer reacts to
    // the message.
    MM::sub(MMKey::ShopTokenRefresh, this, &PageShopMileage::Refresh);
}

void PageShopMileage::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::ShopTokenRefresh, this, &PageShopMileage::Refresh);
}

void PageShopMileage::BuildMileage() {
    auto resource = PlayerDataSet::playerResource();
    _mileageEnum->BuildValue(resource ? resource->GetResource(T::Mileage) : BBNumber());
}

void PageShopMileage::BuildScroll() {
    if (!_slotPool) return;
    for (auto* slot : _slotList) _slotPool->returnObj(*slot);
    _slotList.clear();
    auto items = ShopDataSet::GetTokenModelList(ShopTokenType::Mileage);
    _emptyObj->setActive(items.empty());
    // The old slots have been returned by now, so an empty shop shows just the empty notice.
    if (items.empty()) return;
    // The map orders the groups by ascending id, while tokens inside a group keep the order of the
    // source list. Tokens with group ids 2, 1, 2 give group 1 with one token, then group 2 with
    // two.
    std::map<int, std::vector<Ref<ShopTokenModel>>> groups;
    for (auto& item : items) groups[item->group_id].push_back(item);
    for (auto& [id, list] : groups) {
        auto* slot = _slotPool->getObj();
        if (!slot) continue;
        slot->OnActivate(*SlotShopTokenGroupVer3::MakeParam(list));
        _slotList.push_back(slot);
    }
}

// Redraws the balance and the groups already on the page. The token list itself is read in
// BuildScroll, so items added or removed since then appear at the next activation.
void PageShopMileage::Refresh() {
    BuildMileage();
    for (auto* slot : _slotList) slot->Refresh();
}

// Spins already used, not spins left; a player without a roulette record has used 0.
int PopupMileageRoulette::_rouletteCount() const {
    auto state = ShopDataSet::GetPlayerShopMileageRoulette();
    return state ? state->count : 0;
}

int PopupMileageRoulette::balance() const {
    auto resource = PlayerDataSet::playerResource();
    return resource ? resource->mileage : 0;
}

void PopupMileageRoulette::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    _rateBtn->onClick.add(*this, [] { UIManager::show(UI::Type::MileageRouletteRate); });
    _confirmBtn->onClick.add(*this, [this] { OnClickConfirmBtn(); });
    _multiBtn->onClick.add(*this, [this] { OnClickMultiBtn(); });
    // The costs are read once, at creation, for the labels and for both buttons; ten spins cost
    // exactly ten times one. With a cost of 50 they read 50 and 500.
    auto c = ShopDataSet::GetConst();
    int cost = c ? c->mileage_roulette_cost : 0;
    _costText->setText("<sprite name=icon_resultitem_1300_s> " + ZUtil::commaNotation(cost));
    _multiCostText->setText("<sprite name=icon_resultitem_1300_s> " + ZUtil::commaNotation(cost * 10));
    _confirmBtn->setCost(ResultItemUtil::getAmountStr(T::Mileage, static_cast<int64_t>(cost), true));
    _multiBtn->setCost(ResultItemUtil::getAmountStr(T::Mileage, static_cast<int64_t>(cost) * 10, true));
    BuildCount();
    // A fast full turn four times over, made once and kept still until a spin plays it again from its start; when
    // its last turn ends the wheel lands on the server's slot.
    _wheelSequence = PrizeWheel::MakeSpin(*_wheelTransform, 4, 0.5f);
    // Added once, because the same sequence is restarted for every spin; adding it per spin would
    // run Land several times.
    _wheelSequence->onComplete.add(*this, [this] { Land(); });
}

void PopupMileageRoulette::BuildCount() {
    auto c = ShopDataSet::GetConst();
    int limit = c ? c->mileage_roulette_limit : 0;
    // Shows what is left: a limit of 30 with 4 spins used gives 26.
    _countText->setText(Locale::getValue("MILEAGE_ROULETTE.TRIAL", {ZUtil::commaNotation(limit - _rouletteCount())}));
}

void PopupMileageRoulette::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _isDirection = false;
    BuildRewardList();
    BuildConfirmBtn();
}

void PopupMileageRoulette::onBack() {
    // The close button, the dimmed background and the back action all come through here, so the
    // popup can't be closed while the wheel turns. Landed clears the flag.
    if (_isDirection) return;
    UIBase::onBack();
}

void PopupMileageRoulette::BuildRewardList() {
    auto c = ShopDataSet::GetConst();
    auto rows = ShopDataSet::GetMileageRouletteModelList(c ? c->mileage_roulette_id : 0);
    for (size_t i = 0; i < _rewardSlotList.size(); ++i) {
        auto* cell = &_rewardSlotList[static_cast<long long>(i)];
        if (!cell) continue;
        // Wheel cell i shows row i of the table, and cells beyond the last row are hidden: with 8
        // cells and 6 rows, cells 6 and 7 disappear.
        if (i < rows.size())
            cell->OnActivate(rows[i]->rewardType, rows[i]->reward_id, BBNumber(rows[i]->reward_value));
        else
            cell->gameObject().setActive(false);
    }
}

// Sets the look by balance alone; the spin limit is checked at the click. With a cost of 50 and a
// balance of 300, the single spin looks usable and the tenfold one, at 500, lacking.
void PopupMileageRoulette::BuildConfirmBtn() {
    auto c = ShopDataSet::GetConst();
    int cost = c ? c->mileage_roulette_cost : 0;
    _confirmBtn->setLack(balance() < cost);
    _confirmBtn->setUsableLook(balance() >= cost);
    _multiBtn->setLack(balance() < cost * 10);
    _multiBtn->setUsableLook(balance() >= cost * 10);
}

void PopupMileageRoulette::OnClickConfirmBtn() {
    auto c = ShopDataSet::GetConst();
    if (!c || _isDirection) return;
    // The balance is tested before the count, so a player short of both is told about the points.
    if (balance() < c->mileage_roulette_cost) return UIManager::playToast(Locale::get("SERVER_lack_resource"));
    if (_rouletteCount() >= c->mileage_roulette_limit) return UIManager::playToast(Locale::get("SERVER_lack_count"));
    BuildConfirmBtn();
    auto handle = gameObject().handle();
    ShopLogic::MileageRoulette(
        [this, handle](const std::vector<ResultItemRef>& lines, int slot) {
            // The popup may be destroyed before the server replies, so the handle is tested before
            // this is used.
            if (handle.tryGet()) AfterMileageRoulette(lines, slot);
        },
        false);
}

void PopupMileageRoulette::OnClickMultiBtn() {
    auto c = ShopDataSet::GetConst();
    if (!c || _isDirection) return;
    if (balance() < c->mileage_roulette_cost * 10) return UIManager::playToast(Locale::get("SERVER_lack_resource"));
    // All ten spins have to fit under the limit: with a limit of 30, 20 used spins still pass and
    // 21 are refused. The single spin needs room for just one, so it passes at 29.
    if (_rouletteCount() + 10 > c->mileage_roulette_limit)
        return UIManager::playToast(Locale::get("SERVER_lack_count"));
    BuildConfirmBtn();
    auto handle = gameObject().handle();
    ShopLogic::MileageRoulette(
        [this, handle](const std::vector<ResultItemRef>& lines, int slot) {
            if (handle.tryGet()) AfterMileageRoulette(lines, slot);
        },
        true);
}

// Stores the result before the wheel starts, because Land reads _rewardId and Landed reads
// _rewardList long after this call has returned. From here the path is the fast turns, Land, then
// Landed.
void PopupMileageRoulette::AfterMileageRoulette(const std::vector<ResultItemRef>& lines, int slotIndex) {
    _rewardList = lines;
    _rewardId = slotIndex;
    BuildCount();
    _isDirection = true;
    foundation::SoundManager::playRealSound(foundation::SoundType::Effect, "effect_fortunewheel");
    // Laid over the screen for the whole spin. Landed ends the same loading type, so every start
    // here needs the wheel to reach that point.
    foundation::LoadingManager::startLoading(foundation::LoadingType::Transparent);
    _wheelSequence->restart();
    // Published while the wheel is still turning, so the balance on the page behind is already the
    // new one before the rewards appear.
    MM::pub(MMKey::ShopTokenRefresh);
    MM::pub(MMKey::ShopInAppRefresh);
}

// Second stage, run when the fast turns end. The random share goes into the landing angle and
// nothing else; the reward was settled by the server's reply.
void PopupMileageRoulette::Land() {
    float share = engine::Random::stream("mileage_roulette").value();
    auto landing = PrizeWheel::Land(*_wheelTransform, PrizeWheel::LandingAngle(_rewardId, share), 2.f);
    // This tween is new for each landing, so unlike the fast sequence it needs its handler added
    // every time.
    landing->onComplete.add(*this, [this] { Landed(); });
}

void PopupMileageRoulette::Landed() {
    // A reply that granted nothing has no list to open: an empty reward list would read as a failed spin. The
    // buttons and the overlay are put back either way.
    if (!_rewardList.empty())
        UIManager::show(UI::Type::RewardList,
                        PopupRewardList::MakeParam(_rewardList, std::nullopt, nullptr, false, false, false));
    // The balance has changed since the click, so the buttons' look is worked out again before a
    // new spin is allowed.
    BuildConfirmBtn();
    _isDirection = false;
    foundation::LoadingManager::endLoading(foundation::LoadingType::Transparent);
}

ParamRef SlotMileageRouletteRate::MakeParam(const std::string& name, float rate) {
    auto p = makeParam();
    p->set("name", name);
    p->set("rate", rate);
    return p;
}

void SlotMileageRouletteRate::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _nameText->setText(param.get<std::string>("name"));
    // The rate travels as a fraction of 1 and becomes a percentage at this point.
    _rateText->setText(PopupMileageRouletteRate::RateText(param.get<float>("rate")));
}

// A fraction of 0.125 becomes 12.5 and reads "12.5%".
std::string PopupMileageRouletteRate::RateText(float rate) { return ZUtil::commaNotation(rate * 100.f, 2) + "%"; }

void PopupMileageRouletteRate::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    auto c = ShopDataSet::GetConst();
    int id = c ? c->mileage_roulette_id : 0;
    // The rows and the total weight come from the same roulette id; with different ids the shares
    // wouldn't add up to a whole.
    _modelList = ShopDataSet::GetMileageRouletteModelList(id);
    _totalWeight = static_cast<float>(ShopDataSet::GetMileageRouletteTotalWeight(id));
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotMileageRouletteRate>();
        if (!slot || i < 0 || i >= static_cast<int>(_modelList.size())) return;
        auto& m = *_modelList[static_cast<size_t>(i)];
        // A weight of 5 in a total of 40 gives 0.125. A total of 0 gives a rate of 0 and avoids
        // the division.
        float rate = _totalWeight > 0 ? static_cast<float>(m.weight) / _totalWeight : 0.f;
        slot->OnActivate(*SlotMileageRouletteRate::MakeParam(
            ResultItemUtil::getNameAmount(m.rewardType, m.reward_id, BBNumber(m.reward_value)), rate));
    };
}

void PopupMileageRouletteRate::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The rows were loaded in onCreate, so activation merely lays out as many as there are.
    _scroll->build(static_cast<int>(_modelList.size()));
}

}  // namespace features

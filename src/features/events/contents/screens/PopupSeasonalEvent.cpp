#include "features/events/contents/screens/PopupSeasonalEvent.h"

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/events/framework/logic/EventLogic.h"
#include "features/missions/logic/MissionLogic.h"
#include "features/missions/passes/PagePass.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/missions/passes/PassLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;

namespace {
/// The pass the seasonal event gates.
constexpr int kSeasonalPassId = 3;
}  // namespace

ParamRef PopupSeasonalEvent::MakeParam() { return ::makeParam(); }

engine::Ref<GameEvent> PopupSeasonalEvent::seasonalEvent() {
    return EventDataSet::GetEventByType(GameEventType::SeasonalEvent);
}

bool PopupSeasonalEvent::IsEnded() {
    auto event = seasonalEvent();
    return event && TimeControl::nowIsAfter(event->end_at);
}

void PopupSeasonalEvent::onCreate() {
    UIBase::onCreate();
    for (auto& [type, panel] : _panelDic.items())
        if (auto* p = panel.tryGet()) p->OnCreate();
    for (auto& [type, toggle] : _toggleDic.items()) {
        auto* t = toggle.tryGet();
        if (!t) continue;
        PanelType key = type;
        t->onValueChanged.add(*this, [this, key](bool on) { OnChangeToggle(on, key); });
        // A tab whose panel this build has not got stays hidden.
        t->gameObject().setActive(PanelOf(key) != nullptr);
    }
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _infoBtn->onClick.add(*this, [this] { OnClickInfoBtn(); });
    _passBtn->onClick.add(*this, [this] { OnClickPassBtn(); });
    _rankingBtn->onClick.add(*this, [this] { onClickRanking(); });
    auto row = EventDataSet::getNowSeasonalModel();
    _miniGameTicketUIObjEnum->OnCreate(foundation::ResultItemTarget::SeasonalEventMiniGameTicket,
                                       row ? static_cast<int>(row->miniGameType) : 0, false);
    _tokenUIObjEnum->OnCreate(foundation::ResultItemTarget::SeasonalEventToken, row ? row->id : 0, false);
    _remainTimer.setTickCallback([this] { OnTickRemainTimer(); });
}

void PopupSeasonalEvent::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _isTransition = false;
    Build();
    Subscribe(true);
}

void PopupSeasonalEvent::onDeactivate() {
    Subscribe(false);
    UIBase::onDeactivate();
}

void PopupSeasonalEvent::Subscribe(bool on) {
    if (on == _subscribed) return;
    _subscribed = on;
    auto each = [&](MMKey key, void (PopupSeasonalEvent::*method)()) {
        if (on)
            MM::sub(key, this, method);
        else
            MM::unsub(key, this, method);
    };
    each(MMKey::ChangeSeasonalMiniGameTicket, &PopupSeasonalEvent::BuildTicketEnum);
    each(MMKey::ChangeSeasonalToken, &PopupSeasonalEvent::BuildTokenEnum);
    each(MMKey::EventSeasonalShopBuy, &PopupSeasonalEvent::BuildTokenEnum);
    each(MMKey::PassSeasonUpdate, &PopupSeasonalEvent::BuildPassReddot);
    each(MMKey::PassContentsUpdate, &PopupSeasonalEvent::BuildPassReddot);
    each(MMKey::EventRankingRefresh, &PopupSeasonalEvent::BuildRankingReddot);
}

void PopupSeasonalEvent::AfterActivate() {
    UIBase::AfterActivate();
    PanelType key = IsEnded() ? PanelType::ShopToken : PanelType::Mission;
    if (!PanelOf(key)) key = PanelType::Mission;
    auto* toggle = _toggleDic.find(key);
    if (!toggle) return;
    if (toggle->isOn())
        OnChangeToggle(true, key);
    else
        toggle->setOn(true);
}

void PopupSeasonalEvent::Build() {
    auto state = EventDataSet::_playerEventSeasonal;
    // Before the page's reply (the screen opened for a look) the running event names itself.
    auto event = seasonalEvent();
    int contentId = state ? state->contents_id : (event ? event->content_id : 0);
    _titleText->setText(contentId > 0 ? Locale::get(fmt::format("EVENT.SEASONAL_TITLE_{}", contentId)) : std::string());
    BuildPassReddot();
    BuildRankingReddot();
    BuildTicketEnum();
    BuildTokenEnum();
    BuildRemainTimer();
}

void PopupSeasonalEvent::BuildPassReddot() { _passReddot->setActive(PassDataSet::CanGetRewardPass()); }

void PopupSeasonalEvent::BuildRankingReddot() {
    auto state = EventDataSet::_playerEventSeasonal;
    _rankingReddot->setActive(state && state->available_receive_reward);
}

void PopupSeasonalEvent::BuildTicketEnum() {
    auto state = EventDataSet::_playerEventSeasonal;
    _miniGameTicketUIObjEnum->BuildValue(BBNumber(state ? state->mini_game_ticket : 0));
}

void PopupSeasonalEvent::BuildTokenEnum() {
    auto state = EventDataSet::_playerEventSeasonal;
    _tokenUIObjEnum->BuildValue(BBNumber(state ? state->token : 0));
}

void PopupSeasonalEvent::BuildRemainTimer() {
    auto event = seasonalEvent();
    if (!event) return;
    if (TimeControl::nowIsAfter(event->end_at)) {
        _remainTimer.tickOff();
        _remainTimeText->setText(Locale::get("EVENT.ALERT_END_2"));
        return;
    }
    _remainTimer.setTime(event->end_at);
    OnTickRemainTimer();
}

void PopupSeasonalEvent::OnTickRemainTimer() {
    _remainTimeText->setText(Locale::getValue(
        "EVENT.TIMER", TimeControl::getRemainTimeStr(foundation::TimeStrType::d_HH_mm_ss, _remainTimer.end_time())));
}

bool PopupSeasonalEvent::CurrentCanLeave() const {
    auto* panel = PanelOf(_currentType);
    return !panel || panel->CanOnBack();
}

void PopupSeasonalEvent::OnChangeToggle(bool isOn, PanelType panelType) {
    if (_isTransition && panelType == _currentType) {
        _isTransition = false;
        return;
    }
    auto* panel = PanelOf(panelType);
    if (CurrentCanLeave()) {
        if (!isOn) {
            if (panel) panel->OnDeactivate();
            return;
        }
        if (IsEnded()) {
            if (panelType == PanelType::Mission) {
                UIManager::playToast(Locale::get("EVENT.ALERT_END_1"));
                if (auto* back = _toggleDic.find(_currentType); back && _currentType != PanelType::Mission)
                    back->setOn(true);
                return;
            }
            _currentType = panelType;
            if (panel) panel->OnActivate();
            return;
        }
        _currentType = panelType;
        // Without a running event (the screen opened for a look, before sign-in) there is no page to ask for.
        bool running = seasonalEvent() != nullptr;
        if (panelType == PanelType::Mission && running) {
            auto self = handle<PopupSeasonalEvent>();
            MissionLogic::EventPage([self] {
                auto* popup = self.tryGet();
                if (!popup) return;
                if (auto* mission = popup->PanelOf(PanelType::Mission)) mission->OnActivate();
            });
            return;
        }
        if (panel) panel->OnActivate();
        return;
    }
    if (!isOn) return;
    _isTransition = true;
    if (auto* back = _toggleDic.find(_currentType)) back->setOn(true);
}

bool PopupSeasonalEvent::PassesGate() const {
    if (CurrentCanLeave()) return true;
    if (_currentType == PanelType::MiniGame) UIManager::playToast(Locale::get("SERVER_minigame_playing"));
    return false;
}

void PopupSeasonalEvent::onBack() {
    if (PassesGate()) UIBase::onBack();
}

void PopupSeasonalEvent::OnClickInfoBtn() {
    UIManager::show(UI::Type::CommonPopupTitle,
                    PopupCommonTitle::makeParam(Locale::get("EVENT.SEASONAL_INFO_TITLE"),
                                                Locale::get("EVENT.SEASONAL_INFO_DESC"), false));
}

void PopupSeasonalEvent::OnClickPassBtn() {
    if (!PassesGate()) return;
    PassLogic::SeasonPage(&PopupSeasonalEvent::AfterOnClickPassBtn);
}

void PopupSeasonalEvent::AfterOnClickPassBtn() {
    UIManager::HideAllPopup();
    UIManager::show(UI::Type::Pass, PagePass::MakeParam(true, kSeasonalPassId));
}

void PopupSeasonalEvent::onClickRanking() {
    if (!PassesGate()) return;
    EventLogic::rankingEventSeasonal(&PopupSeasonalEvent::AfterRanking);
}

void PopupSeasonalEvent::AfterRanking() { UIManager::show(UI::Type::PopupSesonalEventRanking); }

}  // namespace features

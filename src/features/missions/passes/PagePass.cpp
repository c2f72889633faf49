/*
 * Runs the pass page with its season and contents tabs, and a raid pass panel built on the same
 * base. The page turns the wanted tab's selector on, which activates that panel and deactivates
 * the other; the panel then turns on the selector of its pass at the end of the frame, and that
 * report sets _currentType and draws. Drawing reads the pass data sets afresh and turns level rows
 * into list entries. Claims and purchases go through the logic classes, and published pass updates
 * make the panels and the red dots redraw.
 */
#include "features/missions/passes/PagePass.h"

#include <algorithm>

#include "engine/routines/Routine.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/contents/abyss/logic/AbyssLogic.h"
#include "features/events/framework/data/EventDataSet.h"
#include "features/missions/MissionRewards.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/missions/logic/MissionLogic.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/missions/passes/PassLogic.h"
#include "features/missions/passes/PassSlots.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/purchase/PopupMultiPay.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/shop/data/InAppDataSet.h"
#include "features/shop/logic/InAppLogic.h"
#include "features/shop/screens/chain/PopupChainPackage.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "features/startup/UIMain.h"
#include "foundation/assets/WebBannerManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/Setting.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::TimeControl;
using foundation::TimeStrType;
using foundation::ZUtil;

namespace {
// Decided by the build type, not by the player's language or region.
bool isChina() { return foundation::Setting::buildType == foundation::BuildType::china; }
/// A contents pass's gold track: nothing happens when no entry sells it.
void buyContentsGoldTrack(int passId) {
    // The false asks for a contents pass entry; the season panel makes the same lookup with true.
    if (auto entry = InAppDataSet::GetPassInAppModel(passId, false)) BuyPassGoldTrack(entry);
}
/// A banner that arrives once another pass (or a later load) is shown is dropped: set late, it would put one
/// pass's picture over another's, which may have none of its own.
void loadBanner(engine::Image& image, const std::string& url, std::function<bool()> stillWanted) {
    // Hidden until the new picture arrives, so the previous pass's banner does not stand under the
    // new title. A load that brings no sprite leaves it hidden.
    image.gameObject().setActive(false);
    // The load can end after the image is destroyed, so the callback holds a handle and asks it
    // again instead of keeping a reference.
    engine::Handle<engine::Image> target = image.handle<engine::Image>();
    WebBannerManager::ImageLoad(url, [target, stillWanted](engine::SpriteRef sprite) {
        auto* img = target.tryGet();
        // The image is tested before stillWanted, and this order matters: the season panel's
        // predicate reads the panel's own fields, which must not happen once the panel is
        // destroyed together with its banner.
        if (!img || !sprite || !stillWanted()) return;
        img->setSprite(sprite);
        img->gameObject().setActive(true);
    });
}
/// Turns the selector of the panel's pass on, or, when it is on already, shows that pass as a turn would.
template <class Panel>
engine::Routine selectShownPass(engine::Handle<Panel> self) {
    // After the wait the panel may be gone, so it is looked up only now. Its type is read now too,
    // so a type set later in the same frame wins.
    co_await engine::endOfFrame();
    auto* panel = self.tryGet();
    if (!panel) co_return;
    auto type = panel->currentType();
    auto* toggle = panel->_toggleDic.find(type);
    // A selector that is already on would report no change, and then nothing would be drawn, for
    // example when the panel is opened twice on the same pass. The direct call covers that case
    // and a pass without a selector.
    if (toggle && !toggle->isOn())
        toggle->setOn(true);
    else
        panel->OnChangeToggle(true, type);
}
/// A pass panel picks the pass it was opened for once the frame is over, from the UI root, which finishes it even
/// when the panel is hidden in the same frame (the panel itself hosts it only where there is no UI root).
template <class Panel>
void selectShownPassAtEndOfFrame(Panel& panel) {
    engine::Component* host = startup::UIMain::instance;
    if (!host) host = &panel;
    host->startRoutine(selectShownPass(panel.template handle<Panel>()));
}
}  // namespace

// The common way to the purchase popup for contents and season passes. The entry is dereferenced
// at once, so callers must have ruled out null.
void BuyPassGoldTrack(const Ref<ShopInAppModel>& entry) {
    auto product = entry->shopInAppProductModel();
    if (!product || product->productType != InAppProductType::Pass) {
        foundation::Log::e("NOT PASS");
        return;
    }
    // Stops here with a toast, so the purchase popup never opens on an entry whose purchase limit
    // is used up.
    if (InAppDataSet::IsBoughtOut(*entry)) {
        UIManager::playToast(Locale::get("SERVER_lack_count"));
        return;
    }
    InAppLogic::ShowPopupShopInAppPurchase(entry);
}

// ----- Shared panel ---------------------------------------------------------------------------------------------

void PanelPassBase::OnCreate() {
    UIPanel::OnCreate();
    // Builds for that market sell no pass's gold track: every pass panel hides its purchase for good.
    if (isChina()) {
        // Later draws change only this button's look and never its active state, which is why
        // hiding it once is enough.
        _purchaseBtn->gameObject().setActive(false);
        _purchaseCompleteObj->setActive(false);
    }
    _purchaseBtn->onClick.add(*this, [this] { OnClickPurchaseBtn(); });
    _allClearBtn->onClick.add(*this, [this] { OnClickAllClearBtn(); });
    // One filler serves all the panels: whichever slot component the row carries takes the entry.
    // Rows are looked up by index in _entries, so _entries must be filled before the list is built
    // or refreshed.
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        // An index beyond the present entries leaves the row untouched.
        if (i < 0 || i >= static_cast<int>(_entries.size())) return;
        if (auto* s = row.getComponent<SlotPassContents>()) s->OnActivate(*_entries[static_cast<size_t>(i)]);
        if (auto* s = row.getComponent<SlotPassSeason>()) s->OnActivate(*_entries[static_cast<size_t>(i)]);
    };
}

// The pass id is not used here; the derived panels choose their pass from it.
void PanelPassBase::OnActivate(int) { UIPanel::OnActivate(); }

// A refresh passes on only the row count and ignores startRow; a build lays the list out from
// startRow. Callers pass the reached level minus one, which is -1 when no level is reached, and
// the clamp turns that into row 0.
void PanelPassBase::ShowEntries(bool refresh, int startRow) {
    if (refresh)
        _scroll->refresh(static_cast<int>(_entries.size()));
    else
        _scroll->build(static_cast<int>(_entries.size()), std::max(0, startRow));
}

void PanelPassBase::BuildContentsScroll(int passId, bool isRefresh) {
    auto state = PassDataSet::GetPlayerPassContents(passId);
    _entries.clear();
    int reached = 0;
    for (auto& row : PassDataSet::GetContentsLevelModelList(passId)) {
        _entries.push_back(SlotPassContents::MakeParam(passId, row->level));
        // Keeps the highest reached level, whatever order the table has. With levels 1 to 30 and
        // 12 reached, it ends at 12 and the list opens at row 11, which holds level 12. Without a
        // player state it stays 0.
        if (state && reached < row->level && state->Reached(*row)) reached = row->level;
    }
    ShowEntries(isRefresh, reached - 1);
}

// ----- Contents passes ------------------------------------------------------------------------------------------

void PanelPassContents::OnCreate() {
    PanelPassBase::OnCreate();
    for (auto& [type, toggle] : _toggleDic.items()) {
        // Copied so that each selector's handler holds its own type by value after the loop has
        // moved on.
        ContentsPassType t = type;
        auto* tg = toggle.tryGet();
        if (!tg) continue;
        tg->onValueChanged.add(*this, [this, t](bool on) { OnChangeToggle(on, t); });
        // PagePass::onCreate copies this dictionary, so it has to be filled during the panel's
        // creation.
        if (auto* dot = tg->gameObject().findDeep("Dot")) _redDotDic.set(t, dot->handle());
        // The overlay is filed under the content, because the lock belongs to the content and not
        // to the pass. A pass without content, or whose selector has no Grey object, gets no
        // entry, and OnChangeToggle treats it as open.
        auto content = PassDataSet::GetContentsType(t);
        if (auto* grey = tg->gameObject().findDeep("Grey"); grey && content != ContentsType::NONE)
            _toggleGrayDic.set(content, grey->handle());
    }
    // Ten level rows are made with the panel, so that its first list shows without making any.
    _scrollInterface.Init(*_scroll, *_tempSlot, 10);
}

void PanelPassContents::OnActivate(int passId) {
    PanelPassBase::OnActivate(passId);
    // An id that names no contents pass has no selector to turn on: the panel shows the story pass instead.
    _currentType = engine::enumDefined<ContentsPassType>(passId) && passId != 0 ? static_cast<ContentsPassType>(passId)
                                                                                : ContentsPassType::StoryPass;
    // Worked out at each activation, so content unlocked while the panel was closed loses its
    // overlay the next time it opens.
    for (auto& [content, overlay] : _toggleGrayDic)
        if (auto* o = overlay.tryGet()) o->setActive(!ContentsDataSet::IsContentsUnlock(content));
    // One subscription however often the panel is shown; deactivation removes it.
    if (!_subscribed) {
        MM::sub(MMKey::PassContentsUpdate, this, &PanelPassContents::AfterUpdate);
        _subscribed = true;
    }
    // Nothing is drawn yet: the routine reads _currentType at the end of the frame, so the type
    // must be set before this.
    selectShownPassAtEndOfFrame(*this);
}

void PanelPassContents::OnDeactivate() {
    // PagePass can deactivate the same panel twice in one tab change; the flag keeps the second
    // call from unsubscribing again.
    if (_subscribed) MM::unsub(MMKey::PassContentsUpdate, this, &PanelPassContents::AfterUpdate);
    _subscribed = false;
    PanelPassBase::OnDeactivate();
}

void PanelPassContents::OnChangeToggle(bool on, ContentsPassType type) {
    // The selector being left reports too, with false; only the one turned on leads to a draw.
    if (!on) return;
    auto content = PassDataSet::GetContentsType(type);
    if (!_toggleGrayDic.contains(content) || ContentsDataSet::IsContentsUnlock(content)) {
        // Set only past the lock check, so that after a refusal it still names the shown pass,
        // whose selector is then turned back on.
        _currentType = type;
        Build();
        return;
    }
    UIManager::playToast(ContentsDataSet::GetLockToastMessage(content));
    // The shown pass's selector goes back on as a tap would, so the shown pass is drawn again.
    if (auto* back = _toggleDic.find(_currentType)) back->setOn(true);
}

void PanelPassContents::Build() {
    // A pass without a table row draws nothing: the panel keeps what it showed.
    if (!PassDataSet::GetContentsModel(static_cast<int>(_currentType))) return;
    BuildInfo();
    // The list is built rather than refreshed, so it opens at the level reached in this pass and
    // not at the last pass's position.
    BuildScroll(false);
}

void PanelPassContents::BuildInfo() {
    int id = static_cast<int>(_currentType);
    if (!PassDataSet::GetContentsModel(id)) return;
    auto state = PassDataSet::GetPlayerPassContents(id);
    _titleText->setText(PassDataSet::GetPassContentsName(id));
    _descText->setText(PassDataSet::GetPassContentsDesc(id));
    // Without a player state there is nothing to claim and the gold track is not owned, so the
    // claim button looks unusable and the purchase button usable. These are looks only; the claim
    // handler makes its own check.
    _allClearBtn->setUsableLook(state && state->CanGetReward());
    _purchaseBtn->setUsableLook(!(state && state->is_gold));
    // A pass without a picture of its own leaves the banner hidden rather than showing the last pass's.
    auto* banner = _spriteDic.find(_currentType);
    _bannerImage->setSprite(banner ? banner->sprite() : nullptr);
    _bannerImage->gameObject().setActive(banner && banner->sprite());
    // These two selectors disappear while their content is locked, instead of only being greyed.
    if (auto* t = _toggleDic.find(ContentsPassType::TowerPass))
        t->gameObject().setActive(ContentsDataSet::IsContentsUnlock(ContentsType::Tower));
    if (auto* t = _toggleDic.find(ContentsPassType::RelicPass))
        t->gameObject().setActive(ContentsDataSet::IsContentsUnlock(ContentsType::StarryCoast));
}

void PanelPassContents::BuildScroll(bool isRefresh) { BuildContentsScroll(static_cast<int>(_currentType), isRefresh); }

void PanelPassContents::OnClickPurchaseBtn() {
    int id = static_cast<int>(_currentType);
    if (PassDataSet::GetContentsModel(id)) buyContentsGoldTrack(id);
}

void PanelPassContents::OnClickAllClearBtn() {
    int id = static_cast<int>(_currentType);
    if (!PassDataSet::GetContentsModel(id)) return;
    auto state = PassDataSet::GetPlayerPassContents(id);
    // Repeats the test behind the button's look, so a tap with nothing to claim gets a toast and
    // sends no request.
    if (!state || !state->CanGetReward()) {
        UIManager::playToast(Locale::get("COMMON.NO_REWARD"));
        return;
    }
    PassLogic::ContentsAllClear(id, [this](const auto& lines) { AfterAllClear(lines); });
}

void PanelPassContents::AfterAllClear(const std::vector<foundation::ResultItemRef>& lines) {
    // A fixed false, where season claims ask PassLogic::HasMailReward().
    showMissionRewards(lines, false);
}

void PanelPassContents::AfterUpdate() {
    Build();
    int id = static_cast<int>(_currentType);
    auto state = PassDataSet::GetPlayerPassContents(id);
    // Build returns early for a pass without a table row, so the claim look is set here in either
    // case.
    _allClearBtn->setUsableLook(state && state->CanGetReward());
}

// ----- Raid pass ------------------------------------------------------------------------------------------------

void PanelPassRaid::OnCreate() {
    PanelPassBase::OnCreate();
    _scrollInterface.Init(*_scroll, *_tempSlot, 10);
    // The text is worked out from the timer's own end time, so it follows whatever setTime was
    // given last.
    _remainTimer.setTickCallback([this] {
        _remainTimeText->setText(TimeControl::getRemainTimeStr(TimeStrType::d_HH_mm_ss, _remainTimer.end_time()));
    });
    _remainTimer.setCompleteCallback([this] { _remainTimeText->setText("-"); });
}

void PanelPassRaid::OnActivate() {
    PanelPassBase::OnActivate(PassContentsModel::PASS_RAID);
    BuildInfo();
    BuildContentsScroll(PassContentsModel::PASS_RAID, false);
    // An hour before the raid season's start while it has not started, else an hour before its end, when the season
    // closes to the player; "-" without a season.
    auto season = RaidDataSet::RaidSeason;
    if (!season) {
        _remainTimeText->setText("-");
    } else {
        bool notStarted = season->state == RaidSeason::SeasonState::notStarted;
        // Times are in seconds, so 3600 is one hour: for a season that ends at 20:00 the countdown
        // runs out at 19:00.
        _remainTimer.setTime((notStarted ? season->start_at : season->end_at) - 3600);
        // The text is written at once, without waiting for the first tick. A timer that is not
        // ticking after setTime has nothing left to count and gets the dash.
        if (_remainTimer.is_tick())
            _remainTimeText->setText(TimeControl::getRemainTimeStr(TimeStrType::d_HH_mm_ss, _remainTimer.end_time()));
        else
            _remainTimeText->setText("-");
    }
    if (!_subscribed) MM::sub(MMKey::PassContentsUpdate, this, &PanelPassRaid::AfterUpdate);
    _subscribed = true;
}

void PanelPassRaid::OnDeactivate() {
    if (_subscribed) MM::unsub(MMKey::PassContentsUpdate, this, &PanelPassRaid::AfterUpdate);
    _subscribed = false;
    // Without this the tick callback would go on writing the text of a closed panel.
    _remainTimer.tickOff();
    PanelPassBase::OnDeactivate();
}

void PanelPassRaid::BuildInfo() {
    int id = PassContentsModel::PASS_RAID;
    auto state = PassDataSet::GetPlayerPassContents(id);
    _titleText->setText(PassDataSet::GetPassContentsName(id));
    _descText->setText(PassDataSet::GetPassContentsDesc(id));
    // The purchase button's look is not touched here, unlike in the contents panel.
    _allClearBtn->setUsableLook(state && state->CanGetReward());
}

void PanelPassRaid::OnClickPurchaseBtn() { buyContentsGoldTrack(PassContentsModel::PASS_RAID); }

void PanelPassRaid::OnClickAllClearBtn() {
    auto state = PassDataSet::GetPlayerPassContents(PassContentsModel::PASS_RAID);
    if (!state || !state->CanGetReward()) {
        UIManager::playToast(Locale::get("COMMON.NO_REWARD"));
        return;
    }
    // The callback captures nothing, so the reward screen does not depend on this panel still
    // existing when the reply comes.
    PassLogic::ContentsAllClear(PassContentsModel::PASS_RAID,
                                [](const auto& lines) { showMissionRewards(lines, false); });
}

void PanelPassRaid::AfterUpdate() {
    // The claim-all look follows a claim too, so that it never stays lit over nothing to claim.
    BuildInfo();
    // Refreshed, not built, so a claim does not send the list back to the reached level.
    BuildContentsScroll(PassContentsModel::PASS_RAID, true);
}

// ----- Season passes --------------------------------------------------------------------------------------------

void PanelPassSeason::OnCreate() {
    PanelPassBase::OnCreate();
    // The season panel follows every change of the season passes for its whole life, shown or not.
    MM::sub(MMKey::PassSeasonUpdate, this, &PanelPassSeason::AfterUpdate);
    _missionBtn->onClick.add(*this, [this] { OnClickMissionBtn(); });
    // This button may be unset, which is why every use of it is guarded.
    if (tBuyLvBtn) tBuyLvBtn->onClick.add(*this, [this] { OnClickBuyLvBtn(); });
    for (auto& [type, toggle] : _toggleDic.items()) {
        SeasonPassType t = type;
        auto* tg = toggle.tryGet();
        if (!tg) continue;
        tg->onValueChanged.add(*this, [this, t](bool on) { OnChangeToggle(on, t); });
        if (auto* dot = tg->gameObject().findDeep("Dot")) _redDotDic.set(t, dot->handle());
        // Filed under the pass type, not the content as in the contents panel, because some season
        // passes are greyed by their event and have no content to look up.
        if (auto* grey = tg->gameObject().findDeep("Grey")) _toggleGrayDic.set(t, grey->handle());
    }
    _remainTimer.setTickCallback([this] {
        _remainTimeText->setText(TimeControl::getRemainTimeStr(TimeStrType::d_HH_mm_ss, _remainTimer.end_time()));
    });
    _remainTimer.setCompleteCallback([this] { _remainTimeText->setText("-"); });
    // Ten level rows are made with the panel, so that its first list shows without making any.
    _scrollInterface.Init(*_scroll, *_tempSlot, 10);
}

void PanelPassSeason::onDestroy() {
    // Pairs with the subscription in OnCreate; without it the bus would call a destroyed panel.
    MM::unsub(MMKey::PassSeasonUpdate, this, &PanelPassSeason::AfterUpdate);
    PanelPassBase::onDestroy();
}

namespace {
// Raid and abyss passes need their content unlocked as well; every other type passes. True does
// not mean that the pass is running, which IsSeasonPassActive answers.
bool gateOpen(SeasonPassType type) {
    if (type == SeasonPassType::RaidPass) return ContentsDataSet::IsContentsUnlock(ContentsType::Raid);
    if (type == SeasonPassType::AbyssPass) return ContentsDataSet::IsContentsUnlock(ContentsType::AbyssDungeon);
    return true;
}
}  // namespace

void PanelPassSeason::OnActivate(int passId) {
    PanelPassBase::OnActivate(passId);
    // An id that is 0 or names no season pass falls back to the season pass. The 0 is refused on
    // its own, even if the enum defines it.
    _currentType = engine::enumDefined<SeasonPassType>(passId) && passId != 0 ? static_cast<SeasonPassType>(passId)
                                                                              : SeasonPassType::SeasonPass;
    for (auto& [type, overlay] : _toggleGrayDic) {
        auto* o = overlay.tryGet();
        if (!o) continue;
        // Raid and abyss are greyed by the content lock, the others by whether their event runs.
        // An unlocked raid pass without a running season is therefore not grey, and OnChangeToggle
        // answers its tap with a toast.
        bool grey = type == SeasonPassType::RaidPass || type == SeasonPassType::AbyssPass
                        ? !gateOpen(type)
                        : !PassDataSet::IsSeasonPassActive(type);
        o->setActive(grey);
    }
    selectShownPassAtEndOfFrame(*this);
}

// There is no bus subscription to drop here, since the season one lasts until onDestroy.
void PanelPassSeason::OnDeactivate() { PanelPassBase::OnDeactivate(); }

int PanelPassSeason::currentContentId() const { return PassDataSet::ActiveSeasonContentId(_currentType); }

// Looked up anew on each call, so when the event ends while the panel is open this turns null and
// the methods that need a row stop. A content id of 0 means that no content is active.
Ref<PassSeasonModel> PanelPassSeason::currentRow() const {
    int content = currentContentId();
    return content ? PassDataSet::GetSeasonModel(static_cast<int>(_currentType), content) : nullptr;
}

void PanelPassSeason::OnChangeToggle(bool on, SeasonPassType type) {
    if (!on) return;
    // Whether the pass runs is asked before the lock, so a pass that is both over and locked gets
    // the end-of-event toast. _currentType changes only when both tests pass.
    if (PassDataSet::IsSeasonPassActive(type)) {
        if (gateOpen(type)) {
            _currentType = type;
            Build();
            return;
        }
        // Only raid and abyss can fail gateOpen, so choosing between these two contents covers
        // every refusal.
        UIManager::playToast(ContentsDataSet::GetLockToastMessage(
            type == SeasonPassType::RaidPass ? ContentsType::Raid : ContentsType::AbyssDungeon));
    } else {
        UIManager::playToast(Locale::get("EVENT.ALERT_END_1"));
    }
    // The shown pass's selector goes back on as a tap would, so the shown pass is drawn again.
    if (auto* back = _toggleDic.find(_currentType); back && back != _toggleDic.find(type)) back->setOn(true);
    // The refused selector goes off without a report. It is left alone when it is also the shown
    // pass, for example when that pass's event has just ended.
    if (auto* left = _toggleDic.find(type); left && _toggleDic.find(_currentType) != left) left->setOnSilently(false);
}

void PanelPassSeason::Build() {
    // Without an active row nothing is redrawn, and the panel keeps what it showed.
    if (!currentRow()) return;
    BuildInfo();
    BuildScore();
    BuildTokenIcon();
    BuildScroll(false);
    BuildRemainTimer();
}

namespace {
/// What the abyss asks for a level of its pass: cash a level, and the last seconds of the event in which levels
/// are sold (0: any time).
struct AbyssPassPrices {
    int passeasonexp_cash = 0;
    int64_t passeasonexp_buy_time = 0;
};
std::optional<AbyssPassPrices> abyssPassPrices() {
    // Without the abyss's constants nothing is sold.
    auto c = AbyssDungeonDataSet::GetConstModel();
    if (!c) return std::nullopt;
    return AbyssPassPrices{c->passeasonexp_cash, c->passeasonexp_buy_time};
}
// A missing cash record counts as 0, so the price check refuses the purchase.
int totalCash() {
    auto cash = PlayerDataSet::playerCash();
    return cash ? cash->totalCash() : 0;
}
}  // namespace

void PanelPassSeason::BuildInfo() {
    auto row = currentRow();
    if (!row) return;
    auto state = PassDataSet::GetPlayerPassSeason(row->id);
    _titleText->setText(PassDataSet::GetPassSeasonName(row->id, row->content_id));
    _descText->setText(PassDataSet::GetPassSeasonDesc(row->id));
    _allClearBtn->setUsableLook(state && state->CanGetReward());
    _purchaseText->setText(Locale::get("COMMON.UPGRADE"));
    // A missing player state counts as gold not owned, so the button offers the upgrade.
    bool gold = state && state->is_gold;
    if (row->pass_chain_id != 0 && gold) {
        // The chain is offered while all its entries are listed and one of them can still be bought.
        _purchaseText->setText(Locale::get("PASS.CHAIN_PACKAGE"));
        // An empty chain passes all_of but fails any_of, so the button looks unusable when the
        // chain has no entries.
        auto chain = InAppDataSet::GetInAppModelChainList(row->pass_chain_id);
        bool allListed = std::all_of(chain.begin(), chain.end(), [](const auto& e) { return e && e->isView(); });
        bool oneLeft = std::any_of(chain.begin(), chain.end(), [](const auto& e) {
            auto bought = e ? InAppDataSet::GetInappUser(e->id) : nullptr;
            // An entry with no purchase record counts as bought 0 times. With a limit of 1 it is
            // still for sale at 0 and sold out at 1.
            return e && (bought ? bought->buy_count : 0) < e->buy_count;
        });
        _purchaseBtn->setUsableLook(allListed && oneLeft);
    } else {
        _purchaseBtn->setUsableLook(!gold);
    }
    // Only the season and abyss passes offer a way to the mission screen; OnClickMissionBtn picks
    // a page for each.
    _missionObj->setActive(row->id == static_cast<int>(SeasonPassType::SeasonPass) ||
                           row->id == static_cast<int>(SeasonPassType::AbyssPass));
    SeasonPassType shown = _currentType;
    // Every draw takes a new number, so of two loads for the same pass only the later one may set
    // the picture: load 4 ending after load 5 began finds 5 here and is dropped.
    int request = ++_bannerRequest;
    loadBanner(*_bannerImage, row->getImgUrl(),
               [this, shown, request] { return _currentType == shown && _bannerRequest == request; });
    // Event passes show a selector only while they run and raid only needs its content unlocked,
    // but abyss needs both. A type without a selector is skipped.
    auto show = [this](SeasonPassType t, bool on) {
        if (auto* tg = _toggleDic.find(t)) tg->gameObject().setActive(on);
    };
    show(SeasonPassType::SeasonalEventPass, PassDataSet::IsSeasonPassActive(SeasonPassType::SeasonalEventPass));
    show(SeasonPassType::DungeonEventPass, PassDataSet::IsSeasonPassActive(SeasonPassType::DungeonEventPass));
    show(SeasonPassType::RaidPass, ContentsDataSet::IsContentsUnlock(ContentsType::Raid));
    show(SeasonPassType::AbyssPass, PassDataSet::IsSeasonPassActive(SeasonPassType::AbyssPass) &&
                                        ContentsDataSet::IsContentsUnlock(ContentsType::AbyssDungeon));
    // Only the abyss pass sells levels; its button checks the price when tapped.
    if (tBuyLvBtn) tBuyLvBtn->gameObject().setActive(_currentType == SeasonPassType::AbyssPass);
}

void PanelPassSeason::BuildScore() {
    auto row = currentRow();
    auto state = row ? PassDataSet::GetPlayerPassSeason(row->id) : nullptr;
    if (!state) return;
    auto rows = PassDataSet::GetSeasonLevelModelList(state->pass_id, state->content_id);
    if (!rows || rows->empty()) return;
    // The last row is taken as the top level, so the level list must be sorted upwards.
    int top = rows->back()->level;
    int level = state->Level();
    int levelScore = row->level_score;
    // Capped at the top level, since a score may go on growing past the last row.
    _levelText->setText(Locale::getValue("PASS.RANK", ZUtil::commaNotation(std::min(top, level))));
    // At least 1, so the slider never gets an empty range when level_score is 0.
    _scoreSlider->setRange(0, static_cast<float>(std::max(levelScore, 1)));
    if (level < top) {
        // Shows the progress inside the present level: at 100 points a level, a score of 250 gives
        // 50, shown as 50 / 100. The test for 0 avoids dividing by zero and shows the whole score
        // instead.
        int rest = levelScore != 0 ? state->score % levelScore : state->score;
        _scoreSlider->setValue(static_cast<float>(rest));
        _scoreText->setText(ZUtil::commaNotation(rest) + " / " + ZUtil::commaNotation(levelScore));
    } else {
        _scoreSlider->setValue(static_cast<float>(std::max(levelScore, 1)));
        _scoreText->setText(Locale::get("COMMON.MAX"));
    }
    // The raid pass also shows the whole score, not just the rest. Other passes clear the text, so
    // a raid total does not stay after switching.
    if (row->id == static_cast<int>(SeasonPassType::RaidPass))
        _raidAccumulateText->setText(Locale::get("RAID.RAID_POINT_TOTAL") + " " +
                                     foundation::ResultItemUtil::getAmountStr(foundation::ResultItem::Target::RaidPoint,
                                                                              int64_t(state->score), false));
    else
        _raidAccumulateText->setText("");
}

void PanelPassSeason::BuildTokenIcon() {
    using T = foundation::ResultItem::Target;
    auto row = currentRow();
    if (!row) return;
    T target;
    // Stays 0 for tokens that need no id of their own. The seasonal event's ticket is told apart
    // by its mini game type, the dungeon event's by its content id.
    int id = 0;
    switch (static_cast<SeasonPassType>(row->id)) {
        case SeasonPassType::SeasonPass:
            target = T::PassSeasonScore;
            break;
        case SeasonPassType::RaidPass:
            target = T::RaidPoint;
            break;
        case SeasonPassType::SeasonalEventPass:
            target = T::SeasonalEventMiniGameTicket;
            id = static_cast<int>(EventDataSet::GetMiniGameType(true, row->content_id));
            break;
        case SeasonPassType::DungeonEventPass:
            target = T::DungeonEventTicket;
            id = row->content_id;
            break;
        case SeasonPassType::AbyssPass:
            target = T::PassAbyssScore;
            break;
        default:
            // Leaves before the sprite is set, so an unlisted pass keeps the icon already on the
            // panel.
            return;
    }
    _tokenImage->setSprite(foundation::ResultItemUtil::getResultItemSprite(target, id).name);
}

void PanelPassSeason::BuildScroll(bool isRefresh) {
    auto row = currentRow();
    // Cleared before the row test, so without an active row the list becomes empty instead of
    // keeping the old levels.
    _entries.clear();
    if (!row) return ShowEntries(isRefresh, 0);
    auto state = PassDataSet::GetPlayerPassSeason(row->id);
    int reached = 0;
    if (auto rows = PassDataSet::GetSeasonLevelModelList(row->id, row->content_id))
        for (auto& level : *rows) {
            _entries.push_back(SlotPassSeason::MakeParam(row->id, row->content_id, level->level));
            // Keeps the highest reached level, as the contents list does, so the list opens on
            // that level's row.
            if (state && reached < level->level && state->Reached(*level)) reached = level->level;
        }
    ShowEntries(isRefresh, reached - 1);
}

void PanelPassSeason::BuildRemainTimer() {
    auto event = EventDataSet::GetSeasonPassEvent(static_cast<int>(_currentType));
    if (!event || TimeControl::getRemainTime(event->view_end_at) <= 0) {
        // Stopped before the dash is written; a timer still running for the pass shown before
        // would overwrite it at its next tick.
        _remainTimer.tickOff();
        _remainTimeText->setText("-");
        return;
    }
    _remainTimer.setTime(event->view_end_at);
    _remainTimeText->setText(TimeControl::getRemainTimeStr(TimeStrType::d_HH_mm_ss, event->view_end_at));
}

void PanelPassSeason::OnClickPurchaseBtn() {
    auto row = currentRow();
    if (!row) return;
    // With the gold track owned the button offers the pass's package chain instead.
    if (auto state = PassDataSet::GetPlayerPassSeason(row->id); state && state->is_gold) {
        UIManager::show(UI::Type::ShopInAppChain, PopupChainPackage::MakeParam(row->pass_chain_id));
        return;
    }
    auto entry = InAppDataSet::GetPassInAppModel(row->id, true);
    // A pass that is not for sale is only logged; the player sees no message.
    if (!entry) {
        foundation::Log::e("NOT INAPP");
        return;
    }
    BuyPassGoldTrack(entry);
}

void PanelPassSeason::OnClickAllClearBtn() {
    auto row = currentRow();
    if (!row) return;
    auto state = PassDataSet::GetPlayerPassSeason(row->id);
    if (!state || !state->CanGetReward()) {
        UIManager::playToast(Locale::get("COMMON.NO_REWARD"));
        return;
    }
    // Rewards left to claim are not enough: the player's state must also belong to the current
    // season. Otherwise the toast says the event is over and no request goes out.
    if (!PassDataSet::IsSeasonStateCurrent(row->id)) {
        UIManager::playToast(Locale::get("EVENT.ALERT_END_1"));
        return;
    }
    PassLogic::SeasonAllClear(row->id, [this](const auto& lines) { AfterAllClear(lines); });
}

void PanelPassSeason::AfterAllClear(const std::vector<foundation::ResultItemRef>& lines) {
    showMissionRewards(lines, PassLogic::HasMailReward());
}

void PanelPassSeason::OnClickMissionBtn() {
    int page = _currentType == SeasonPassType::AbyssPass ? 1 : 0;
    // Holds the page index by value, because it may run only after the server's reply.
    auto open = [page] {
        auto p = makeParam();
        p->set("open_page_index", page);
        UIManager::show(UI::Type::Mission, p, true);
    };
    auto manager = MissionDataSet::playerMissionManager();
    // The stored missions hold until their daily refresh time. After that, or without a manager,
    // the mission page is fetched first and the screen opens from the reply, so it does not show
    // the previous day's missions.
    if (manager && TimeControl::getRemainTime(manager->daily_refresh_at) > 0)
        open();
    else
        MissionLogic::Page(open);
}

void PanelPassSeason::OnClickBuyLvBtn() {
    if (_currentType != SeasonPassType::AbyssPass) return;
    auto row = currentRow();
    auto state = row ? PassDataSet::GetPlayerPassSeason(row->id) : nullptr;
    auto prices = abyssPassPrices();
    // A price of 0 or less counts as not for sale, and the tap does nothing.
    if (!state || !prices || prices->passeasonexp_cash <= 0) return;
    auto rows = PassDataSet::GetSeasonLevelModelList(state->pass_id, state->content_id);
    if (!rows || rows->empty()) return;
    // The levels still missing, which the chooser is given as its limit: with a top level of 50
    // and the player at 47, this is 3.
    int left = rows->back()->level - state->Level();
    if (left < 1) {
        UIManager::playToast(Locale::get("ABYSS.PASS_MAX_LEVEL"));
        return;
    }
    // The chooser can outlive this panel, so its callback goes through a handle and does nothing
    // once the panel is gone.
    auto self = handle<PanelPassSeason>();
    auto param = PopupMultiPay::MakeParam(
        foundation::ResultItem::Target::Cash, foundation::ResultItem::Target::PassSeasonExp, totalCash(),
        prices->passeasonexp_cash, left, Locale::get("ABYSS.PASS_BUY_LEVEL"), Locale::get("ABYSS.PASS_BUY_LEVEL_DESC"),
        Locale::get("ABYSS.PASS_BUY_LEVEL_AMOUNT"),
        [self](int count) {
            if (auto* panel = self.tryGet()) panel->BuyPassSeasonExpLogic(count);
        },
        0, false);
    param->set("use_max_toggle_key", std::string("CSave_MULTIPAY_USE_MAX_ABYSS_BUY_PASS_EXP"));
    UIManager::show(UI::Type::MultiPay, param);
}

void PanelPassSeason::BuyPassSeasonExpLogic(int count) {
    // The count, cash and time are checked here, after the choice, since cash and time can change
    // while the chooser is open.
    if (count < 1) {
        UIManager::playToast(Locale::get("ABYSS.PASS_MAX_LEVEL"));
        return;
    }
    auto prices = abyssPassPrices();
    if (!prices) return;
    // Widened before multiplying, so a large count cannot overflow an int. Three levels at 200
    // each need 600 cash.
    if (totalCash() < int64_t(count) * prices->passeasonexp_cash) {
        UIManager::playToast(Locale::get("SERVER_lack_cash"));
        return;
    }
    // Levels may be sold only in the event's last seconds.
    auto event = EventDataSet::GetSeasonPassEvent(static_cast<int>(SeasonPassType::AbyssPass));
    // With no event found or a window of 0, the time limit does not apply.
    if (event && prices->passeasonexp_buy_time > 0) {
        int64_t left = TimeControl::getRemainTime(event->view_end_at);
        // With a window of 259200 seconds, which is three days, a sale is refused while four days
        // remain, allowed from three days down, and refused again once the event is over.
        if (left < 1 || left > prices->passeasonexp_buy_time) {
            UIManager::playToast(Locale::get("ABYSS.PASS_BUY_LEVEL_ONLY_LAST_DAYS"));
            return;
        }
    }
    // The reply stores the season passes and publishes their change; its reward lines come back here.
    auto self = handle<PanelPassSeason>();
    AbyssLogic::BuyPassSeasonExp(
        count,
        [self](const std::vector<foundation::ResultItemRef>& lines) {
            if (auto* panel = self.tryGet()) panel->AfterBuyPassSeasonExp(lines);
        },
        [self] {
            // The chooser was opened on gems and levels that may be past: the panel draws the servers' pass.
            UIManager::hide(UI::Type::MultiPay);
            // A hidden panel is not drawn here, because it draws itself when it is next activated.
            if (auto* panel = self.tryGet(); panel && panel->gameObject().activeInHierarchy()) panel->Build();
        });
}

void PanelPassSeason::AfterBuyPassSeasonExp(const std::vector<foundation::ResultItemRef>& lines) {
    // The chooser closes before the rewards show, since its level limit was worked out from the
    // state before the purchase.
    UIManager::hide(UI::Type::MultiPay);
    Build();
    showMissionRewards(lines, false);
}

// Can run while the panel is hidden, since the subscription lasts for the panel's whole life. The
// token icon and the countdown depend on the event and not on the player's progress, so they are
// left alone.
void PanelPassSeason::AfterUpdate() {
    if (!currentRow()) return;
    BuildScroll(false);
    BuildInfo();
    BuildScore();
}

// ----- Page -----------------------------------------------------------------------------------------------------

ParamRef PagePass::MakeParam(bool isSeason, int passId) {
    auto p = makeParam();
    // onActivate reads these values back by the same key names, so both places must change
    // together.
    p->set("is_season", isSeason).set("pass_id", passId);
    return p;
}

// Gives null for NONE or a type without a panel, so callers test the result.
PanelPassBase* PagePass::panelOf(PanelType type) { return _panelDic.get(type, nullptr); }

void PagePass::onCreate() {
    UIBase::onCreate();
    _panelDic = {};
    _panelDic.set(PanelType::Season, &*_seasonPanel);
    _panelDic.set(PanelType::Contents, &*_contentsPanel);
    // Must come before the red dot dictionaries are copied below, because the panels fill them in
    // OnCreate.
    for (auto& [type, panel] : _panelDic) panel->OnCreate();
    _redDotDic = {};
    _redDotDic.set(PanelType::Season, _seasonRedDot->handle());
    _redDotDic.set(PanelType::Contents, _contentsRedDot->handle());
    _seasonRedDotDic = _seasonPanel->_redDotDic;
    _contentsRedDotDic = _contentsPanel->_redDotDic;
    for (auto& [type, toggle] : _toggleDic.items()) {
        PanelType t = type;
        if (auto* tg = toggle.tryGet()) tg->onValueChanged.add(*this, [this, t](bool on) { OnChangeToggle(on, t); });
    }
    _backBtn->onClick.add(*this, [this] { onBack(); });
    // Both panels start hidden; OnChangeToggle later decides which one is activated.
    _seasonPanel->gameObject().setActive(false);
    _contentsPanel->gameObject().setActive(false);
}

void PagePass::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Reset so that the first OnChangeToggle is not dropped as a change to the tab already shown.
    _currentType = PanelType::NONE;
    _firstPanelType = param && param->getOr("is_season", true) ? PanelType::Season : PanelType::Contents;
    _passId = param ? param->getOr("pass_id", 1) : 1;
    BuildReddot();
    MM::sub(MMKey::PassContentsUpdate, this, &PagePass::BuildReddot);
    MM::sub(MMKey::PassSeasonUpdate, this, &PagePass::BuildReddot);
}

void PagePass::AfterActivate() {
    UIBase::AfterActivate();
    auto* toggle = _toggleDic.find(_firstPanelType);
    // A selector still on from an earlier opening would report nothing, so the change is then made
    // by a direct call.
    if (toggle && !toggle->isOn())
        toggle->setOn(true);
    else
        OnChangeToggle(true, _firstPanelType);
}

void PagePass::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::PassContentsUpdate, this, &PagePass::BuildReddot);
    MM::unsub(MMKey::PassSeasonUpdate, this, &PagePass::BuildReddot);
    // The shown panel goes with the page, so that it holds no subscription while closed.
    if (auto* panel = panelOf(_currentType)) panel->OnDeactivate();
    // Cleared after the panel has been fetched through it, so the next opening starts without a
    // shown tab.
    _currentType = PanelType::NONE;
    // Back on the abyss's page, its record follows what the pass bought.
    if (UIManager::isActive(UI::Type::PageAbyssInfinit)) AbyssLogic::Page([] { MM::pub(MMKey::PassSeasonUpdate); });
}

void PagePass::onBack() {
    auto* panel = panelOf(_currentType);
    // The shown panel can refuse to be left, and then the page stays open.
    if (panel && !panel->CanOnBack()) return;
    UIBase::onBack();
}

void PagePass::OnChangeToggle(bool on, PanelType type) {
    // Also drops the off report of the tab still shown; its panel is deactivated when the new tab
    // reports on.
    if (type == _currentType) return;
    auto* current = panelOf(_currentType);
    if (_currentType != PanelType::NONE && current && !current->CanOnBack()) {
        // Turned back on silently, since a normal change would call this method again.
        if (auto* back = _toggleDic.find(_currentType)) back->setOnSilently(true);
        return;
    }
    if (!on) {
        // Reached when the new tab reported first. The panel being left was already deactivated
        // then, so OnDeactivate must bear a second call.
        if (auto* panel = panelOf(type)) panel->OnDeactivate();
        return;
    }
    // The panel of the tab being left goes before the new one shows, whatever order the tabs report in.
    if (current) current->OnDeactivate();
    _currentType = type;
    // The pass the page was opened for applies only to the first tab, also when the player returns
    // to it; the other tab opens on pass 1.
    if (auto* panel = panelOf(type)) panel->OnActivate(type == _firstPanelType ? _passId : 1);
}

// Runs on opening and on updates from either kind of pass, so one claim brings the tab dots and
// the single pass dots up to date together.
void PagePass::BuildReddot() {
    if (auto* dot = _redDotDic.get(PanelType::Season, {}).tryGet())
        dot->setActive(PassDataSet::CanGetRewardSeasonPass());
    if (auto* dot = _redDotDic.get(PanelType::Contents, {}).tryGet())
        dot->setActive(PassDataSet::CanGetRewardContentsPass());
    for (auto& [type, dot] : _seasonRedDotDic) {
        auto* d = dot.tryGet();
        if (!d || !PassDataSet::IsSeasonPassActive(type)) continue;
        // The enum value is also the pass id, so the cast gives the lookup key. Without a player
        // state the dot is off.
        auto state = PassDataSet::GetPlayerPassSeason(static_cast<int>(type));
        d->setActive(state && state->CanGetReward());
    }
    for (auto& [type, dot] : _contentsRedDotDic) {
        auto* d = dot.tryGet();
        if (!d) continue;
        auto state = PassDataSet::GetPlayerPassContents(static_cast<int>(type));
        d->setActive(state && state->CanGetReward());
    }
}

}  // namespace features

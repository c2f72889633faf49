/*
 * Leads the player from the world map into a tower. A tap on the map's button shows the choice
 * popup, whose entries check the lock and the season, ask TowerLogic for the tower's page and
 * enter the lobby from the callback. That callback publishes SelectTower, which the popup listens
 * to while active and answers by hiding itself. The level tower skips the page request and the
 * message and goes straight to LevelTowerLogic. The popup's cards are built anew from the data
 * sets at each activation. A separate floor list popup closes the file.
 */
#include "features/contents/towers/screens/WorldmapTower.h"

#include "features/contents/towers/battle/CombatTowerStates.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/contents/towers/logic/LevelTowerLogic.h"
#include "features/contents/towers/logic/TowerLogic.h"
#include "features/contents/towers/screens/TowerPopups.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;

namespace {

// A missing season counts as shut. The null test must stay first, since the other two read through
// the pointer. Callers also rely on it: a false result means the season is not null.
template <class Season>
bool seasonShut(const Ref<Season>& season) {
    return !season || season->IsCalculating() || season->isSeasonClosed();
}

void toast(const char* key) { UIManager::playToast(Locale::get(key)); }

}  // namespace

// ---- the map's button ----

void ObjWorldmapTower::OnCreate() {
    ObjWorldmapContents::OnCreate();
    setContents(ContentsType::Tower);
}

void ObjWorldmapTower::BuildInfo() { _typeSetting->active(TowerDataSet::getPlayerTower() ? 1 : 0); }

void ObjWorldmapTower::BuildTicket() {
    if (!_ticketText) return;
    auto tower = TowerDataSet::getPlayerTower();
    auto c = TowerDataSet::getTowerConstModel();
    _ticketText->setText(std::to_string(tower ? tower->ticket_count : 0) + " / " +
                         std::to_string(c ? c->max_ticket : 0));
}

void ObjWorldmapTower::OnClickBtn() {
    ObjWorldmapContents::OnClickBtn();
    UIManager::show(UI::Type::TowerChoice);
}

// ---- one entry of the choice ----

void ObjWorldmapTowerBtn::onCreate() {
    // The choice popup calls this by hand, so the flag guards against a second call. A second
    // handler on the same button would send the page request twice for one tap.
    if (_created) return;
    _created = true;
    _thisBtn->onClick.add(*this, [this] { onClickThisBtn(); });
}

bool ObjWorldmapTowerBtn::IsUnlock() const {
    switch (_towerType) {
        case TowerType::LevelTower:
            return ContentsDataSet::IsLevelTowerUnlock();
        case TowerType::TowerInfinite:
            return ContentsDataSet::IsContentsUnlock(ContentsType::TowerInfinite);
        default:
            return ContentsDataSet::IsContentsUnlock(ContentsType::Tower);
    }
}

void ObjWorldmapTowerBtn::onClickThisBtn() {
    switch (_towerType) {
        case TowerType::Tower:
            // The lock is tested before the season, so a player who has not opened the tower hears
            // about the lock even while the season is shut. toast returns void, which lets each
            // refusal be a single return statement.
            if (!IsUnlock()) return toast("CONTENTS.GUIDE_LOCKED");
            if (seasonShut(TowerDataSet::getTowerSeason())) return toast("SERVER_closed_tower_season");
            // The callback is a static member and carries no pointer to this button, so it does
            // not depend on the button still existing when it runs.
            TowerLogic::towerPage(&ObjWorldmapTowerBtn::AfterTowerPage);
            return;
        case TowerType::TowerInfinite:
            if (!IsUnlock()) return toast("CONTENTS.TOWER_INFINITE_LOCKED");
            if (seasonShut(TowerDataSet::getTowerInfiniteSeason())) return toast("SERVER_closed_tower_infinite_season");
            TowerLogic::towerInfinitePage(&ObjWorldmapTowerBtn::AfterTowerInfinitePage);
            return;
        case TowerType::LevelTower: {
            if (IsUnlock()) return AfterLevelTowerPage();
            // Before its opening time the tower is only announced; after it, the player hears what it asks for.
            std::string text = LevelTowerDataSet::IsUnlockTimeReached()
                                   ? ContentsDataSet::GetLockToastMessage(ContentsType::LevelTower)
                                   : Locale::get("COMMON.UPDATE_NOTICE");
            // A lock message can come back empty; the general notice then replaces it, so the
            // toast is not blank.
            UIManager::playToast(text.empty() ? Locale::get("COMMON.UPDATE_NOTICE") : text);
            return;
        }
    }
}

void ObjWorldmapTowerBtn::AfterLevelTowerPage() { LevelTowerLogic::EnterLevelTower(); }

void ObjWorldmapTowerBtn::AfterTowerPage() {
    // The season is tested again because it may have shut, or been replaced by the page's data,
    // since the tap. On a refusal SelectTower is not published, so the choice popup stays open for
    // another pick.
    if (seasonShut(TowerDataSet::getTowerSeason())) return toast("SERVER_closed_tower_season");
    EnterTowerLobby(false);
    MM::pub(MMKey::SelectTower);
}

void ObjWorldmapTowerBtn::AfterTowerInfinitePage() {
    if (seasonShut(TowerDataSet::getTowerInfiniteSeason())) return toast("SERVER_closed_tower_season");
    EnterTowerLobby(true);
    MM::pub(MMKey::SelectTower);
}

// ---- the choice ----

void PopupWorldmapChoiceTower::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    for (size_t i = 0; i < _objList.size(); ++i) _objList[static_cast<long long>(i)].onCreate();
    _infiniteTicketObjEnum->OnCreate(foundation::ResultItemTarget::TowerInfiniteTicket, false);
}

void PopupWorldmapChoiceTower::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Buttons get their tower by position: button 0 takes the TowerType of value 0, and so on, so
    // the list's order must follow the enum. A wrong count is logged but does not stop the popup.
    // With 2 buttons only the first two types are handed out; with 4 the last keeps the type it
    // already had.
    constexpr size_t n = 3;
    if (_objList.size() != n)
        foundation::Log::e("[PopupWorldmapChoiceTower] the popup has " + std::to_string(_objList.size()) +
                           " tower buttons for " + std::to_string(n) +
                           " tower types; check the button list's number and order");
    for (size_t i = 0; i < n && i < _objList.size(); ++i)
        _objList[static_cast<long long>(i)].Build(static_cast<ObjWorldmapTowerBtn::TowerType>(i));
    // Paired with the unsub in onDeactivate, which must name the same key, object and method. The
    // popup therefore hears SelectTower only while it is active.
    MM::sub(MMKey::SelectTower, this, &PopupWorldmapChoiceTower::onClickBtn);
    BuildTower();
    BuildTowerInfinite();
    BuildLevelTower();
}

void PopupWorldmapChoiceTower::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::SelectTower, this, &PopupWorldmapChoiceTower::onClickBtn);
}

void PopupWorldmapChoiceTower::onClickBtn() { UIManager::hide(*this); }

namespace {
/// The note on a shut tower's card: what opens a content not yet open, else that its season is being counted.
void shutNote(engine::Label* note, ContentsType type, bool contentOpen) {
    if (!note) return;
    // The lock message is looked up only for a content not yet open. If it is empty, the not-ready
    // text is shown instead.
    auto why = contentOpen ? std::string() : ContentsDataSet::GetLockMessage(type);
    note->setText(contentOpen   ? Locale::get("TOWER.CLOSED")
                  : why.empty() ? Locale::get("COMMON.UNABLE_NOT_READY")
                                : why);
}
}  // namespace

void PopupWorldmapChoiceTower::BuildTower() {
    bool unlocked = ContentsDataSet::IsContentsUnlock(ContentsType::Tower);
    bool open = !seasonShut(TowerDataSet::getTowerSeason()) && unlocked;
    _TowerTypeSetting->active(open ? 1 : 0);
    // When the content is locked and the season is shut as well, the note gives the lock, because
    // shutNote looks at unlocked first. The label is optional in the layout, so a missing one is
    // passed as null.
    if (!open) shutNote(_towerClosed ? &*_towerClosed : nullptr, ContentsType::Tower, unlocked);
    auto tower = TowerDataSet::getPlayerTower();
    auto c = TowerDataSet::getTowerConstModel();
    using foundation::ResultItemUtil;
    using T = foundation::ResultItemTarget;
    _towerTicketText->setText(
        ResultItemUtil::getAmountStr(T::TowerTicket, static_cast<int64_t>(tower ? tower->ticket_count : 0), false) +
        "/" + ResultItemUtil::getAmountStr(T::TowerTicket, static_cast<int64_t>(c ? c->max_ticket : 0), false));
}

void PopupWorldmapChoiceTower::BuildTowerInfinite() {
    auto season = TowerDataSet::getTowerInfiniteSeason();
    bool unlocked = ContentsDataSet::IsContentsUnlock(ContentsType::TowerInfinite);
    // seasonShut comes first because it rejects a null season before isSeasonRemainDay is called
    // on it. A true isSeasonRemainDay also gives the card its shut look.
    bool open = !seasonShut(season) && !season->isSeasonRemainDay() && unlocked;
    _TowerInfiniteTypeSetting->active(open ? 1 : 0);
    if (!open) shutNote(_infiniteClosed ? &*_infiniteClosed : nullptr, ContentsType::TowerInfinite, unlocked);
    auto tower = TowerDataSet::getPlayerTowerInfinite();
    _infiniteTicketObjEnum->BuildValue(BBNumber(tower ? tower->ticket_count : 0));
    _towerInfiniteText->setText(TowerInfiniteName());
}

void PopupWorldmapChoiceTower::BuildLevelTower() {
    bool open = ContentsDataSet::IsLevelTowerUnlock();
    if (_LevelTowerTypeSetting) _LevelTowerTypeSetting->active(open ? 1 : 0);
    if (!_levelClosed || open) return;
    // The level tower has no season to count: it is shut by the captain level it opens at, or by its opening
    // time not yet come.
    auto row = ContentsDataSet::GetContentsModel(ContentsType::LevelTower);
    auto player = PlayerDataSet::getPlayer();
    // The level is blamed only if it is what is missing. With an active row whose unlock_value is
    // 30, a level 25 player gets the lock message; at level 30 the tower is shut for another
    // reason, so the not-ready text appears. A missing row or player also leads to that text.
    bool levelShort = row && row->is_active && player && player->level < row->unlock_value;
    auto why = levelShort ? ContentsDataSet::GetLockMessage(ContentsType::LevelTower) : std::string();
    _levelClosed->setText(why.empty() ? foundation::Locale::get("COMMON.UNABLE_NOT_READY") : why);
}

// ---- the floor list nobody opens ----

ParamRef SlotWorldContentsTowerLevel::makeParam(int floor, std::function<void(int)> cb) {
    auto p = ::makeParam();
    p->set("floor", floor);
    if (cb) p->set("cb", std::move(cb));
    return p;
}

void SlotWorldContentsTowerLevel::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void SlotWorldContentsTowerLevel::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    // Both fields are overwritten at each activation, so a reused row does not keep the floor or
    // callback of its earlier use. Without a callback a tap does nothing.
    _floor = param.getOr<int>("floor", 0);
    _cb = param.getOr<std::function<void(int)>>("cb", nullptr);
    _floorText->setText("Floor " + std::to_string(_floor));
}

void SlotWorldContentsTowerLevel::OnClickThisBtn() {
    if (_cb) _cb(_floor);
}

void PopupWorldContentsTowerLevel::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    InitSlots(*_scroll, *_tempSlot, PooledRows);
}

void PopupWorldContentsTowerLevel::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto tower = TowerDataSet::getPlayerTower();
    _titleText->setText("Floor " + std::to_string(tower ? tower->floor : 0));
    _params.clear();
    // Each row's callback holds this popup's raw pointer, so the rows must not be tapped after the
    // popup is gone.
    for (auto& row : TowerDataSet::getTowerModelList())
        _params.push_back(SlotWorldContentsTowerLevel::makeParam(row->id, [this](int f) { OnClickTowerLevelSlot(f); }));
    // The list starts at its first row (its offset 0), whatever floor the player stands on.
    _scroll->build(static_cast<int>(_params.size()));
}

}  // namespace features

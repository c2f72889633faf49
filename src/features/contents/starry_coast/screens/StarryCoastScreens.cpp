/*
 * Runs the screens of the starry coast: the world-map entry, the main page, and the popups for
 * choosing a map, research, found pieces, finishing and newly opened maps. Their shared state is
 * in StarryCoastDataSet; requests go through StarryCoastLogic, whose callbacks open the next popup
 * or publish MM messages that make open screens redraw the part concerned. A map's end leads from
 * Finish to the finish popup, then to the opening popup if maps were unlocked, and on to the level
 * popup. Creating a map there publishes StarryCoastCreateMap, on which the page has the scene
 * generate its tiles.
 */
#include "features/contents/starry_coast/screens/StarryCoastScreens.h"

#include <algorithm>

#include "engine/animation/AnimationClip.h"
#include "engine/json/Json.h"
#include "engine/scene/GameObject.h"
#include "features/contents/starry_coast/StarryCoastUtil.h"
#include "features/contents/starry_coast/data/RelicDataSet.h"
#include "features/contents/starry_coast/data/StarryCoastDataSet.h"
#include "features/contents/starry_coast/scene/StarryCoastMain.h"
#include "features/events/daily/data/AttendanceDataSet.h"
#include "features/missions/passes/PagePass.h"
#include "features/missions/passes/PassDataSet.h"
#include "features/missions/passes/PassLogic.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/shop/logic/ShopLogic.h"
#include "features/shop/screens/token/PageShopToken.h"
#include "features/startup/UIMain.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/session/SceneManager.h"
#include "foundation/session/ServerLoadingLateResponsePolicy.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/ResultClip.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::LoadingManager;
using foundation::LoadingType;
using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemUtil;
using foundation::ZUtil;
using Target = foundation::ResultItem::Target;
using D = StarryCoastDataSet;

namespace {

std::string overMax(Target target, int64_t value, int64_t max) {
    return ResultItemUtil::getAmountStr(target, value, false) + " / " +
           ResultItemUtil::getAmountStr(target, max, false);
}

// Without a cash record the total is 0, so the price checks below treat it as having nothing to
// spend.
int totalCash() {
    auto cash = PlayerDataSet::playerCash();
    return cash ? cash->totalCash() : 0;
}

/// The clip of an object, added on its first use: the popups' and slots' short animations.
engine::ClipAnimation& clipsOf(engine::GameObject& o, const char* name, const char* json) {
    auto& clips = o.getOrAddComponent<engine::ClipAnimation>();
    // The name is the key: an object that already has a clip of this name keeps it, and the JSON
    // is not parsed again.
    if (!clips.clip(name)) clips.clips.push_back(engine::AnimationClip::fromJson(engine::Json::parse(json), name));
    return clips;
}

constexpr const char* kTimedClip = "UI_Coast_Popup";
constexpr const char* kTimedClipJson = R"({"length": 1.6, "curves": [
  {"path": "", "property": "RotationZ", "keys": [[0, 0], [0.3, 12], [0.6, -6], [0.9, 0], [1.6, 0]]}]})";
}  // namespace

// ---- the world-map entry ----

void ObjWorldmapStarryCoast::OnCreate() {
    ObjWorldmapContents::OnCreate();
    setContents(ContentsType::StarryCoast);
}

// Look 1 is the open state; anything still locked is left to BuildLock.
void ObjWorldmapStarryCoast::BuildInfo() {
    if (IsUnlock()) {
        _typeSetting->active(1);
        return;
    }
    BuildLock();
}

void ObjWorldmapStarryCoast::BuildTicket() {
    // The label is optional, and an entry without one skips the count.
    if (!_ticketText) return;
    auto coast = D::Player;
    auto c = D::GetConst();
    _ticketText->setText(ZUtil::commaNotation(coast ? coast->coast_shovel : 0) + " / " +
                         ZUtil::commaNotation(c ? c->max_coast_shovel : 0));
}

void ObjWorldmapStarryCoast::OnClickBtn() {
    ObjWorldmapContents::OnClickBtn();
    // The next new-day check after a visit to the coast asks for the attendance page again.
    AttendanceDataSet::refreshAt = 0;
    // Entering waits for the page request, so the unlock test and the scene load work on the data
    // as it stands after the reply.
    StarryCoastLogic::Page([] { EnterStarryCoast(); });
}

void ObjWorldmapStarryCoast::EnterStarryCoast() {
    // A page reply that came after its overlay gave up opens no coast over what the player went to meanwhile (the
    // coast itself, opened by a second try, would be loaded afresh under a cover that nothing ends).
    if (foundation::ServerLoadingLateResponsePolicy::Shared().IsHandlingLateResponse()) {
        foundation::Log::i("[StarryCoast] a late reply opens no coast");
        return;
    }
    // The lock is tested here, after the reply, and a locked coast gets a toast without the scene
    // being loaded.
    if (!ContentsDataSet::IsContentsUnlock(ContentsType::StarryCoast)) {
        UIManager::playToast(ContentsDataSet::GetLockToastMessage(ContentsType::StarryCoast));
        return;
    }
    // The stage's main UI may not exist, so its instance is tested before it is told to hide.
    if (auto* ui = startup::UIMain::instance) ui->ShowStageMainUI(startup::FrameAnimKey::Hide);
    // The scene load is handed over as the loading screen's callback. The cover raised here is
    // taken down by PageStarryCoast::AfterActivate, so the two must use the same LoadingType.
    LoadingManager::startLoading(LoadingType::CommonWhite,
                                 [] { foundation::SceneManager::load(foundation::SceneType::starry_coast); });
}

// ---- the page ----

engine::Ref<PlayerStarryCoast> PageStarryCoast::PlayerStarryCoast() { return D::Player; }
// Callers test the result for null and fall back to zeros, empty text or a disabled button.
engine::Ref<PlayerStarryCoastMap> PageStarryCoast::PlayerMap() { return D::PlayerMap; }

void PageStarryCoast::onCreate() {
    PageWorldmapContents::onCreate();
    _worldmapHome = std::make_unique<UIWorldmapHome>(*this, true);
    // The page goes first; the way home then unloads the coast's scene once its cover is up.
    _homeBtn->onClick.add(*this, [this] {
        UIManager::hide(type);
        _worldmapHome->OnClickHomeBtn([] { SceneUnload(); });
    });
    // Each counter is told here which resource it shows; the builders called from onActivate only
    // hand it a value.
    _coastCoinObj->OnCreate(Target::CoastCoin, false);
    _powerStarObj->OnCreate(Target::PowerStar, false);
    _cashObj->OnCreate(Target::Cash, false);
    _passBtn->onClick.add(*this, [this] { OnClickPassBtn(); });
    _researchBtn->onClick.add(*this, [this] { OnClickResearchBtn(); });
    _relicBtn->onClick.add(*this, [this] { OnClickRelicBtn(); });
    _shopBtn->onClick.add(*this, [this] { OnClickShopBtn(); });
    _buyShovelBtn->onClick.add(*this, [this] { OnClickBuyShovelBtn(); });
    _sweepBtn->onClick().add(*this, [this] { OnClickSweepBtn(); });
    _changeBtn->onClick.add(*this, [this] { OnClickChangeBtn(); });
    _gunBtn->onClick.add(*this, [this] { OnClickGunBtn(); });
    // Closing goes through onBack, so the button obeys the same block as the back key and unloads
    // the scene too.
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    // The callback is set once; after that BuildShovel only starts and stops the timer.
    shovelTimer.setCompleteCallback([this] { OnCompleteShovelTimer(); });
}

// Everything is drawn once from the current data, and from then on each message redraws only the
// part it concerns. Each subscription made here has its counterpart in onDeactivate, and a new one
// needs both.
void PageStarryCoast::onActivate(const ParamRef& param) {
    PageWorldmapContents::onActivate(param);
    BuildCoastCoin();
    BuildPowerStar();
    BuildCash();
    BuildPassReddot();
    BuildRelicReddot();
    BuildSweepBtn();
    BuildShovel();
    BuildMapInfo();
    BuildGunBtn();
    MM::sub(MMKey::StarryCoastCreateMap, this, &PageStarryCoast::AfterCreateMap);
    MM::sub(MMKey::ChangeCoastCoin, this, &PageStarryCoast::BuildCoastCoin);
    MM::sub(MMKey::ChangeCoastShovel, this, &PageStarryCoast::BuildShovel);
    MM::sub(MMKey::ChangeCoastGun, this, &PageStarryCoast::BuildGunBtn);
    MM::sub(MMKey::ChangePowerStar, this, &PageStarryCoast::BuildPowerStar);
    MM::sub(MMKey::ChangeCash, this, &PageStarryCoast::BuildCash);
    MM::sub(MMKey::RelicRestore, this, &PageStarryCoast::BuildRelicReddot);
    MM::sub(MMKey::PassSeasonUpdate, this, &PageStarryCoast::BuildPassReddot);
    MM::sub(MMKey::PassContentsUpdate, this, &PageStarryCoast::BuildPassReddot);
    MM::sub(MMKey::StarryCoastResearch, this, &PageStarryCoast::BuildSweepBtn);
}

// The cover from EnterStarryCoast comes down only now, after onActivate has drawn the page.
void PageStarryCoast::AfterActivate() {
    PageWorldmapContents::AfterActivate();
    LoadingManager::endLoading(LoadingType::CommonWhite);
}

// A pair left out here would keep its builder being called for a page that is closed.
void PageStarryCoast::onDeactivate() {
    PageWorldmapContents::onDeactivate();
    MM::unsub(MMKey::StarryCoastCreateMap, this, &PageStarryCoast::AfterCreateMap);
    MM::unsub(MMKey::ChangeCoastCoin, this, &PageStarryCoast::BuildCoastCoin);
    MM::unsub(MMKey::ChangeCoastShovel, this, &PageStarryCoast::BuildShovel);
    MM::unsub(MMKey::ChangeCoastGun, this, &PageStarryCoast::BuildGunBtn);
    MM::unsub(MMKey::ChangePowerStar, this, &PageStarryCoast::BuildPowerStar);
    MM::unsub(MMKey::ChangeCash, this, &PageStarryCoast::BuildCash);
    MM::unsub(MMKey::RelicRestore, this, &PageStarryCoast::BuildRelicReddot);
    MM::unsub(MMKey::PassSeasonUpdate, this, &PageStarryCoast::BuildPassReddot);
    MM::unsub(MMKey::PassContentsUpdate, this, &PageStarryCoast::BuildPassReddot);
    MM::unsub(MMKey::StarryCoastResearch, this, &PageStarryCoast::BuildSweepBtn);
}

// Raises the cover first, then unloads the scene and closes the page from the cover's callback, so
// the scene does not vanish in plain view.
void PageStarryCoast::onBack() {
    if (isBlockBack()) return;
    auto self = handle<PageStarryCoast>();
    LoadingManager::startLoading(LoadingType::Common, [self] {
        SceneUnload();
        // The base is named outright: a plain onBack would enter this override again and start
        // another loading. If the page is already gone, the scene has still been unloaded.
        if (auto* page = self.tryGet()) page->PageWorldmapContents::onBack();
    });
}

void PageStarryCoast::SceneUnload() { foundation::SceneManager::unload(foundation::SceneType::starry_coast); }

void PageStarryCoast::BuildCoastCoin() {
    auto coast = PlayerStarryCoast();
    _coastCoinObj->BuildValue(BBNumber(coast ? coast->coast_coin : 0));
}

void PageStarryCoast::BuildPowerStar() {
    auto res = PlayerDataSet::playerResource();
    _powerStarObj->BuildValue(BBNumber(res ? res->power_star : 0));
}

void PageStarryCoast::BuildCash() { _cashObj->BuildValue(BBNumber(totalCash())); }

void PageStarryCoast::BuildPassReddot() { _passReddot->setActive(PassDataSet::CanGetRewardPass()); }

void PageStarryCoast::BuildRelicReddot() { _relicReddot->setActive(RelicDataSet::CanLevelUpRelic()); }

void PageStarryCoast::BuildSweepBtn() {
    auto map = PlayerMap();
    // This sets only the look. OnClickSweepBtn tests the same condition again and answers a tap
    // with a toast.
    _sweepBtn->EnableSettingActive(map && map->CanSweepDifficulty());
}

// Draws the count and decides whether the refill timer runs. It is the one place that starts the
// timer, so whatever changes the shovels has to end up here.
void PageStarryCoast::BuildShovel() {
    auto coast = PlayerStarryCoast();
    auto c = D::GetConst();
    int shovels = coast ? coast->coast_shovel : 0;
    int max = c ? c->max_coast_shovel : 0;
    _shovelText->setText(overMax(Target::CoastShovel, shovels, max));
    // A due time already past shows a zero and adds nothing: the next reply brings the servers' count.
    if (coast && c && shovels < max)
        shovelTimer.Start(*_shovelTimeText, coast->last_coast_shovel_at + c->coast_shovel_tick,
                          UITicketTimer::PastEnd::Drawn);
    else
        shovelTimer.Stop();
}

// One turn of the refill loop: the record is brought up to date, then BuildShovel draws it and
// starts the timer again unless the maximum has been reached.
void PageStarryCoast::OnCompleteShovelTimer() {
    shovelTimer.Stop();
    // Only this page counts the shovels between replies; the world map reads the servers' count when it opens.
    if (auto coast = PlayerStarryCoast()) coast->UpdateCoastShovel();
    BuildShovel();
}

// Used on opening and after a new map is created; without a map the name is left empty.
void PageStarryCoast::BuildMapInfo() {
    auto map = PlayerMap();
    _mapNameText->setText(map ? D::GetMapName(map->map_id) : "");
    BuildHp();
    BuildRelicPieces();
}

void PageStarryCoast::BuildHp() {
    auto map = PlayerMap();
    int hp = map ? map->current_hp : 0, max = map ? map->max_hp : 0;
    _hpText->setText(ZUtil::commaNotation(hp) + " / " + ZUtil::commaNotation(max));
    // The bar takes a fraction, so 50 of 200 gives 0.25. The casts matter, because whole-number
    // division would give 0 for any damaged map, and the test of max avoids dividing by zero when
    // there is no map.
    _hpBar->setRange(0, 1);
    _hpBar->setValue(max > 0 ? static_cast<float>(hp) / static_cast<float>(max) : 0.f);
}

// Draws one mark for each relic tile of the map. The relic button's red dot is refreshed as well,
// since a piece just found can change it.
void PageStarryCoast::BuildRelicPieces() {
    BuildRelicReddot();
    auto tiles = D::GetPlayerRelicTileList();
    int n = static_cast<int>(tiles.size());
    // Only the number found counts, not which tiles they were: with five tiles and two found, the
    // first two marks are lit, the next three are unlit and any others are hidden.
    int found = static_cast<int>(std::count_if(tiles.begin(), tiles.end(), [](auto& t) { return t->is_get; }));
    int i = 0;
    for (auto* piece : _relicPieceList.all()) {
        piece->setActive(i < n);
        if (auto* look = piece->getComponentInChildren<UITypeSetting>(true); look && i < n)
            look->active(i < found ? 1 : 0);
        ++i;
    }
}

// The aiming state is kept by StarryCoastMain in the scene, so the page reads it on each build.
// While that object does not exist, the button shows its normal look.
void PageStarryCoast::BuildGunBtn() {
    auto coast = PlayerStarryCoast();
    auto count = ResultItemUtil::getAmountStr(Target::CoastGun, coast ? coast->coast_gun : 0, false);
    _gunUseText->setText(count);
    auto* main = StarryCoastMain::Instance();
    bool aiming = main && main->isCoastGunState;
    _gunSetting->active(aiming ? 1 : 0);
    // One label serves both looks: the number of guns normally, and the cancel text while aiming.
    _gunCountText->setText(aiming ? Locale::get("COAST.GUN_USE_CANCEL") : count);
    _gunUseObj->setActive(aiming);
}

// Redraws what a selected tile can change. Shovels are not drawn here, as BuildShovel is
// subscribed to ChangeCoastShovel.
void PageStarryCoast::AfterTileSelect() {
    BuildHp();
    BuildRelicPieces();
    BuildGunBtn();
}

// Answers the message that the level popup publishes once a map has been created.
void PageStarryCoast::AfterCreateMap() {
    if (auto* main = StarryCoastMain::Instance()) {
        main->StartGenerateTiles();
        // Aiming is dropped before BuildGunBtn runs below, since that reads this flag.
        main->isCoastGunState = false;
    }
    BuildMapInfo();
    BuildGunBtn();
    BuildSweepBtn();
}

void PageStarryCoast::OnClickPassBtn() {
    PassLogic::SeasonPage([] { UIManager::show(UI::Type::Pass, PagePass::MakeParam(false, 4), true); });
}

void PageStarryCoast::OnClickResearchBtn() { UIManager::show(UI::Type::StarryCoastResearch); }

void PageStarryCoast::OnClickRelicBtn() { UIManager::show(UI::Type::RelicList, nullptr, true); }

void PageStarryCoast::OnClickShopBtn() {
    ShopLogic::Page(
        [] { UIManager::show(UI::Type::ShopToken, PageShopToken::MakeParam(ShopTokenType::StarryCoast), true); });
}

// Tests the purchase limit before the cash, so a player short of both is told about the limit. The
// request is sent only from the pay popup's confirmation.
void PageStarryCoast::OnClickBuyShovelBtn() {
    auto coast = PlayerStarryCoast();
    auto c = D::GetConst();
    if (!coast || !c) return;
    if (coast->buy_coast_shovel_count >= c->buy_coast_shovel_count) {
        StarryCoastUtil::Toast("SERVER_coast_lack_shovel_buy_count");
        return;
    }
    if (totalCash() < c->buy_coast_shovel_cost) {
        StarryCoastUtil::Toast("SERVER_lack_cash");
        return;
    }
    // Purchases left are the limit less those made: a limit of 5 with 2 bought shows 3.
    auto left = Locale::get("COMMON.REMAINING") + " " +
                ZUtil::commaNotation(c->buy_coast_shovel_count - coast->buy_coast_shovel_count);
    UIManager::show(UI::Type::CommonPopupPay,
                    PopupCommonPay::MakeParam(
                        Locale::get("COAST.SHOVEL_BUY_DESC"), Target::Cash, BBNumber(totalCash()),
                        BBNumber(c->buy_coast_shovel_cost), nullptr,
                        [] {
                            // These callbacks capture nothing of the page, so they can run after
                            // it has closed. An open page catches up through the messages they
                            // publish.
                            StarryCoastLogic::BuyCoastShovel(
                                [](foundation::ResultItemRef line) {
                                    // No reward line means there is nothing to show, and the
                                    // reward popup is skipped.
                                    if (!line) return;
                                    UIManager::show(
                                        UI::Type::RewardList,
                                        PopupRewardList::MakeParam(line, std::nullopt, nullptr, false, false));
                                },
                                [] {
                                    // These two messages make an open page redraw its shovels and
                                    // its cash.
                                    MM::pub(MMKey::ChangeCoastShovel);
                                    MM::pub(MMKey::ChangeCash);
                                });
                        },
                        left, true));
}

// The price is the stat value of the SweepCost research at the player's level. A player with no
// record of it is priced at level 0, and a missing table row gives 0.
int PageStarryCoast::SweepPrice() {
    auto research = D::GetResearchModel(CoastResearchType::SweepCost);
    if (!research) return 0;
    auto mine = D::GetPlayerResearch(research->id);
    auto level = D::GetResearchLevelModel(research->id, mine ? mine->level : 0);
    return level ? level->stat_value : 0;
}

// Only the difficulty is tested before the popup opens; the shovels and the cleared map are tested
// when the player confirms.
void PageStarryCoast::OnClickSweepBtn() {
    auto map = PlayerMap();
    if (!map || !map->CanSweepDifficulty()) {
        StarryCoastUtil::Toast("SERVER_coast_sweep_cannot_difficulty");
        return;
    }
    // This figure is for the popup's text. The confirmation works the price out again instead of
    // relying on it.
    int price = SweepPrice();
    auto coast = PlayerStarryCoast();
    UIManager::show(UI::Type::CommonPopupPay, PopupCommonPay::MakeParam(
                                                  Locale::getValue("COAST.SWEEP_DESC", ZUtil::commaNotation(price)),
                                                  Target::CoastShovel, BBNumber(coast ? coast->coast_shovel : 0),
                                                  BBNumber(price), nullptr, [] { OnSweepConfirmStatic(); }, "", true));
}

// Static, and reading the data set directly, because the pay popup's callback holds no page. The
// conditions are tested here since the data may have changed while the popup stood open.
void PageStarryCoast::OnSweepConfirmStatic() {
    auto coast = D::Player;
    auto map = D::PlayerMap;
    if (!coast || coast->coast_shovel < SweepPrice()) {
        StarryCoastUtil::Toast("SERVER_lack_coast_shovel");
        return;
    }
    // Having cleared this map is a separate condition from CanSweepDifficulty, and each has its
    // own toast.
    if (!map || !coast->IsClear(map->map_id)) {
        StarryCoastUtil::Toast("SERVER_coast_sweep_before_clear");
        return;
    }
    if (!map->CanSweepDifficulty()) {
        StarryCoastUtil::Toast("SERVER_coast_sweep_cannot_difficulty");
        return;
    }
    StarryCoastLogic::Sweep(&PageStarryCoast::AfterSweep);
}

// Shows the sweep's results one after another: found pieces first, the merged rewards when that
// popup closes, and the level popup when the rewards close.
void PageStarryCoast::AfterSweep(const StarryCoastLogic::RelicViews& relics,
                                 const StarryCoastLogic::RewardViews& rewards) {
    std::vector<foundation::ResultItemRef> lines;
    for (auto& view : rewards) lines.push_back(ResultItemUtil::MakeResultItem(view->rewardType, 0, view->reward_value));
    auto merged = ResultItemUtil::MergeResultItemList(lines);
    // The merged list is captured by value, because the callback runs long after this function has
    // returned.
    UIManager::show(UI::Type::StarryCoastRelicReward, PopupStarryCoastRelicReward::MakeParam(relics, [merged] {
                        UIManager::show(UI::Type::RewardList,
                                        PopupRewardList::MakeParam(
                                            merged, std::string(), [] { UIManager::show(UI::Type::StarryCoastLevel); },
                                            false, false, false));
                    }));
}

void PageStarryCoast::OnClickChangeBtn() {
    // The current map is finished only after a yes, and the finish popup waits for the callback of
    // Finish.
    UIManager::showYesnoPopup(Locale::get("COAST.DIFFICULTY_CHANGE_WARNING"),
                              [] { StarryCoastLogic::Finish([] { UIManager::show(UI::Type::StarryCoastFinish); }); });
}

// Switches aiming on or off. Switching off needs no test, while switching on needs at least one
// gun; none is spent here.
void PageStarryCoast::OnClickGunBtn() {
    auto* main = StarryCoastMain::Instance();
    if (!main) return;
    if (main->isCoastGunState) {
        main->isCoastGunState = false;
    } else {
        auto coast = PlayerStarryCoast();
        if (!coast || coast->coast_gun < 1)
            StarryCoastUtil::Toast("SERVER_lack_coast_gun");
        else
            main->isCoastGunState = true;
    }
    // Changing the flag publishes no message, so the button has to be redrawn by hand.
    BuildGunBtn();
}

// ---- the level popup ----

void PopupStarryCoastLevel::onCreate() {
    UIBase::onCreate();
    // The popup keeps its own copy of the types. The mover below is given a pointer to it, and
    // onActivate compares it with the data set to notice replaced tables.
    _types = D::MapRelicTypeList;
    _difficulties = {CoastDifficulty::Easy, CoastDifficulty::Normal, CoastDifficulty::Hard, CoastDifficulty::VeryHard};
    // Each mover ties a pair of arrow buttons to a list and calls back when the choice moves. It
    // holds pointers into this popup, so the lists and the buttons must live as long as the mover.
    _typeMove = std::make_unique<LinkedListMove<RelicType>>(
        false,
        [this](bool) {
            BuildTypeText();
            // The map model comes before BuildRelics, which reads it; the other way round the
            // slots would show the previous choice.
            BuildMapModel();
            BuildRelics();
        },
        _prevTypeBtn.get(), _nextTypeBtn.get(), &_types, std::optional<RelicType>(RelicType::Cancer));
    _difficultyMove = std::make_unique<LinkedListMove<CoastDifficulty>>(
        false,
        [this](bool) {
            BuildDifficultyText();
            BuildMapModel();
            BuildRelics();
        },
        _prevDifficultyBtn.get(), _nextDifficultyBtn.get(), &_difficulties,
        std::optional<CoastDifficulty>(CoastDifficulty::Easy));
    _createBtn->onClick().add(*this, [this] { OnClickCreateBtn(); });
}

void PopupStarryCoastLevel::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The relic types follow the tables, which a new login may have replaced.
    if (_types != D::MapRelicTypeList) {
        _types = D::MapRelicTypeList;
        // The mover is given the replaced list and starts again from Cancer, as it did when it was
        // made.
        _typeMove->SetData(&_types, std::optional<RelicType>(RelicType::Cancer));
    }
    auto map = D::PlayerMap;
    // The popup opens on the type and difficulty of the current map. Without one, the choice
    // already in the movers stands.
    if (map && map->mapModel) {
        _typeMove->SetFirst(map->mapModel->relicType);
        _difficultyMove->SetFirst(map->mapModel->difficulty);
    }
    // Built again here rather than left to the movers' callbacks, so the popup is complete even
    // when the choice has not moved.
    BuildMapModel();
    BuildTypeText();
    BuildDifficultyText();
    BuildRelics();
}

// Turns the two choices into one map row. A null model is a valid result: the slots are then
// emptied, no count marks are shown and the create button is disabled.
void PopupStarryCoastLevel::BuildMapModel() {
    if (!_typeMove->hasCurrent() || !_difficultyMove->hasCurrent()) {
        mapModel = nullptr;
        return;
    }
    mapModel = D::GetMapModel(_typeMove->CurrentValue(), _difficultyMove->CurrentValue());
}

void PopupStarryCoastLevel::BuildTypeText() {
    _typeText->setText(_typeMove->hasCurrent() ? RelicDataSet::GetRelicTypeStr(_typeMove->CurrentValue()) : "");
}

void PopupStarryCoastLevel::BuildDifficultyText() {
    _difficultyText->setText(_difficultyMove->hasCurrent() ? D::GetCoastDifficultyStr(_difficultyMove->CurrentValue())
                                                           : "");
}

void PopupStarryCoastLevel::BuildRelics() {
    const auto* pool = mapModel ? D::GetRelicPoolModel(mapModel->relic_pool_id) : nullptr;
    size_t i = 0;
    for (auto* slot : _relicSlotList.all()) {
        // A pool smaller than the number of slots leaves the remaining slots empty, as does a
        // missing pool.
        bool shown = pool && i < pool->size();
        if (shown) {
            int relicId = (*pool)[i]->relic_id;
            StarryCoastUtil::ShowSprite(*slot->_relicImg, RelicDataSet::GetRelicCompleteSprite(relicId));
            slot->_ownedObj->setActive(RelicDataSet::IsHaveRelic(relicId));
        } else {
            slot->_relicImg->gameObject().setActive(false);
            // The owned mark goes with the picture: a mark left from an earlier choice would stand on an empty slot.
            slot->_ownedObj->setActive(false);
        }
        ++i;
    }
    // The marks show how many relics the map holds: with a relic_count of 3, the first three marks
    // are on and the others hidden.
    int count = mapModel ? mapModel->relic_count : 0;
    int k = 0;
    for (auto* mark : _relicCountList.all()) {
        mark->setActive(k < count);
        if (auto* look = mark->getComponentInChildren<UITypeSetting>(true); look && k < count) look->active(1);
        ++k;
    }
    auto coast = D::Player;
    // A map can be created only once the map named by unlock_map_id has been cleared.
    // OnClickCreateBtn applies the same rule, so the two have to change together.
    _createBtn->EnableSettingActive(mapModel && coast && coast->IsClear(mapModel->unlock_map_id));
}

void PopupStarryCoastLevel::OnClickCreateBtn() {
    if (!mapModel) return;
    auto coast = D::Player;
    if (!coast || !coast->IsClear(mapModel->unlock_map_id)) {
        // Finds the map that must be cleared first, so the toast can name its type and difficulty.
        // If that row is missing, both names are left empty.
        auto before = D::GetMapModel(mapModel->unlock_map_id);
        UIManager::playToast(
            Locale::getValue("COAST.DIFFICULTY_CHANGE_CANNOT",
                             {before ? RelicDataSet::GetRelicTypeStr(before->relicType) : std::string(),
                              before ? D::GetCoastDifficultyStr(before->difficulty) : std::string()}));
        return;
    }
    auto self = handle<PopupStarryCoastLevel>();
    // When the map is there, the popup hides if it still exists, the message lets the page set up
    // the new map, and the start popup opens last, over a page already redrawn.
    StarryCoastLogic::CreateMap(mapModel->id, [self] {
        if (auto* popup = self.tryGet()) UIManager::hide(*popup);
        MM::pub(MMKey::StarryCoastCreateMap);
        UIManager::show(UI::Type::StarryCoastStart);
    });
}

// ---- research ----

ParamRef SlotStarryCoastResearch::MakeParam(int researchId) {
    auto p = makeParam();
    p->set("researchId", researchId);
    return p;
}

void SlotStarryCoastResearch::OnCreate() {
    // OnActivate calls this for each fill, so a row that is already set up must return before the
    // click handler is added again.
    if (isInit) return;
    CustomSlotInterface::OnCreate();
    _levelUpBtn->onClick().add(*this, [this] { OnClickLevelUpBtn(); });
}

void SlotStarryCoastResearch::OnActivate(const UIParam& param) {
    OnCreate();
    CustomSlotInterface::OnActivate(param);
    _researchId = param.getOr<int>("researchId", 0);
    Refresh();
}

// Loads the research, the player's level and the rows of this level and the next, then picks a
// look: 2 locked, 1 at the highest level, 0 ready to level up. The lock is tested first and hides
// the other two.
void SlotStarryCoastResearch::Refresh() {
    researchModel = D::GetResearchModel(_researchId);
    if (!researchModel) return;
    playerResearch = D::GetPlayerResearch(_researchId);
    int level = playerResearch ? playerResearch->level : 0;
    // The row of the present level holds the cost of leaving it: at level 3 the price comes from
    // row 3, and row 4 is fetched only to learn whether a next level exists.
    levelModel = D::GetResearchLevelModel(_researchId, level);
    nextLevelModel = D::GetResearchLevelModel(_researchId, level + 1);
    _nameText->setText(D::GetResearchName(_researchId) + " " +
                       Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(levelModel ? levelModel->level : level)));
    _descText->setText(D::GetResearchDesc(_researchId));
    auto coast = D::Player;
    // An unlock_id of 0 means no earlier research is needed. Otherwise a missing record counts as
    // not reached, the same as too low a level.
    if (researchModel->unlock_id != 0) {
        auto before = D::GetPlayerResearch(researchModel->unlock_id);
        if (!before || before->level < researchModel->unlock_level) {
            _typeSetting->active(2);
            _unlockText->setText(Locale::getValue(
                "COAST.RESEARCH_LOCK",
                {D::GetResearchName(researchModel->unlock_id), ZUtil::commaNotation(researchModel->unlock_level)}));
            return;
        }
    }
    // No row for the next level means the highest level has been reached, so no cost is drawn.
    if (!nextLevelModel) {
        _typeSetting->active(1);
        return;
    }
    _typeSetting->active(0);
    int cost = levelModel ? levelModel->level_up_cost : 0;
    _costText->setText(ResultItemUtil::getAmountStr(Target::CoastCoin, cost, true));
    // The colour only warns of too few coins; the tap is still handled and tests the amount
    // itself.
    _levelUpBtn->SetLackResourceColor(!coast || coast->coast_coin < cost);
}

void SlotStarryCoastResearch::OnClickLevelUpBtn() {
    auto coast = D::Player;
    // The cost comes from the level row loaded by the last Refresh, which is also the one drawn on
    // the button.
    int cost = levelModel ? levelModel->level_up_cost : 0;
    if (!coast || coast->coast_coin < cost) {
        StarryCoastUtil::Toast("SERVER_lack_coast_coin");
        return;
    }
    StarryCoastLogic::ResearchLevelUp(
        _researchId,
        [] {
            // The slot is not captured, because a reused row may show another research by then.
            // The popup's list and coin counter are redrawn through the messages.
            foundation::SoundManager::playContentFxSound("effect_enchant_level_up");
            MM::pub(MMKey::StarryCoastResearch);
        },
        [] {
            MM::pub(MMKey::StarryCoastResearch);
            MM::pub(MMKey::ChangeCoastCoin);
        });
}

void PopupStarryCoastResearch::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _coinObj->OnCreate(Target::CoastCoin, false);
    _slotPool.Init(*_scroll, *_tempSlot, 5);
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        if (auto* slot = row.getComponent<SlotStarryCoastResearch>())
            slot->OnActivate(*SlotStarryCoastResearch::MakeParam(_researchIds[static_cast<size_t>(i)]));
    };
}

void PopupStarryCoastResearch::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    BuildCoin();
    _researchIds.clear();
    for (auto& row : D::GetResearchModelList()) _researchIds.push_back(row->id);
    // Row numbers index _researchIds directly, so the list is filled first and the scroll is built
    // with exactly its size.
    _scroll->build(static_cast<int>(_researchIds.size()));
    MM::sub(MMKey::StarryCoastResearch, this, &PopupStarryCoastResearch::RefreshList);
    MM::sub(MMKey::ChangeCoastCoin, this, &PopupStarryCoastResearch::BuildCoin);
}

void PopupStarryCoastResearch::onDeactivate() {
    MM::unsub(MMKey::StarryCoastResearch, this, &PopupStarryCoastResearch::RefreshList);
    MM::unsub(MMKey::ChangeCoastCoin, this, &PopupStarryCoastResearch::BuildCoin);
    UIBase::onDeactivate();
}

void PopupStarryCoastResearch::BuildCoin() {
    auto coast = D::Player;
    _coinObj->BuildValue(BBNumber(coast ? coast->coast_coin : 0));
}

// The whole list is refreshed and not just the raised row, since a new level can meet the
// unlock_level of another research.
void PopupStarryCoastResearch::RefreshList() { _scroll->refresh(); }

// ---- relic pieces found ----

void SlotStarryCoastRelicReward::OnActivate(const RelicTileGetView& view) {
    StarryCoastUtil::ShowSprite(*_pieceImg, RelicDataSet::GetRelicPartSprite(view.relic_id, view.piece_id));
    // A piece the player already had shows coins beside it, in the amount given by the relic's
    // dup_coast_coin.
    _coinObj->setActive(view.is_already_get);
    if (view.is_already_get) {
        auto row = RelicDataSet::GetRelicModel(view.relic_id);
        _coinText->setText(ResultItemUtil::getAmountStr(Target::CoastCoin, row ? row->dup_coast_coin : 0, true));
    }
    // An earlier opening may have hidden this slot, so it is turned on again before its clip is
    // played.
    gameObject().setActive(true);
    foundation::ResultClip::PlayFromUiRoot(*_anim, !view.is_already_get);
}

ParamRef PopupStarryCoastRelicReward::MakeParam(const StarryCoastLogic::RelicViews& relicViewList,
                                                std::function<void()> closeCb) {
    auto p = makeParam();
    p->set("relic_view_list", relicViewList);
    // An empty callback is stored as an explicit null, so the key is present either way and onBack
    // finds nothing to call.
    if (closeCb)
        p->set("closeCb", std::move(closeCb));
    else
        p->setNull("closeCb");
    return p;
}

void PopupStarryCoastRelicReward::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupStarryCoastRelicReward::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto views =
        param ? param->getOr<StarryCoastLogic::RelicViews>("relic_view_list", {}) : StarryCoastLogic::RelicViews{};
    _closeCb = param ? param->getOr<std::function<void()>>("closeCb", nullptr) : nullptr;
    size_t i = 0;
    // Slots past the last found piece are hidden, because the popup may have shown more of them
    // before.
    for (auto* slot : _slotList.all()) {
        if (i < views.size())
            slot->OnActivate(*views[i]);
        else
            slot->gameObject().setActive(false);
        ++i;
    }
}

void PopupStarryCoastRelicReward::onBack() {
    // The callback is taken out and the member cleared before the popup closes, so it runs once.
    // It is called last, which lets it open the next popup, or this one again, without its new
    // callback being wiped.
    auto cb = std::move(_closeCb);
    _closeCb = nullptr;
    UIBase::onBack();
    if (cb) cb();
}

// ---- the start and finish animations ----

void PopupStarryCoastTimed::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The popup object can be opened again, so the flag left from its last close has to be reset.
    _closing = false;
    auto& clips = clipsOf(*_anim, kTimedClip, kTimedClipJson);
    clips.play(kTimedClip);
    // The wait takes its time from the clip, so changing the clip's length changes how long the
    // popup stays.
    UIManager::run(WaitAndClose(handle<PopupStarryCoastTimed>(), clips.length(kTimedClip)));
}

// The handle is a parameter by value, so the coroutine keeps its own copy through the wait. If the
// popup is destroyed meanwhile, nothing happens at the end.
engine::Routine PopupStarryCoastTimed::WaitAndClose(engine::Handle<PopupStarryCoastTimed> self, float seconds) {
    co_await engine::seconds(seconds);
    if (auto* popup = self.tryGet()) popup->onBack();
}

void PopupStarryCoastTimed::onBack() {
    // The back key waits for the animation; only its end closes the popup, once.
    if (_closing || !isActive) return;
    // Set before hiding, so a second call that arrives during the hide or during AfterClose
    // returns at once.
    _closing = true;
    UIManager::hide(*this);
    AfterClose();
}

// Newly unlocked maps are announced first. Closing that popup leads to the level popup as well, so
// both ways end there.
void PopupStarryCoastFinish::AfterClose() {
    UIManager::show(D::UnlockMapList.empty() ? UI::Type::StarryCoastLevel : UI::Type::StarryCoastOpening);
}

// ---- newly opened maps ----

void ObjStarryCoastOpening::OnActivate(int mapId) {
    auto row = D::GetMapModel(mapId);
    if (!row) return;
    StarryCoastUtil::ShowSprite(*_iconImg, RelicDataSet::GetRelicEmptySprite(row->relicType));
    _typeText->setText(RelicDataSet::GetRelicTypeStr(row->relicType));
    _difficultyText->setText(D::GetCoastDifficultyStr(row->difficulty));
}

void PopupStarryCoastOpening::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { OnClickCloseBtn(); });
}

void PopupStarryCoastOpening::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    size_t i = 0;
    for (auto* item : _itemList.all()) {
        // Items beyond the unlocked maps are hidden; the others are switched on before they are
        // filled.
        bool shown = i < D::UnlockMapList.size();
        item->gameObject().setActive(shown);
        if (shown) item->OnActivate(D::UnlockMapList[i]);
        ++i;
    }
}

void PopupStarryCoastOpening::OnClickCloseBtn() {
    UIManager::hide(*this);
    UIManager::show(UI::Type::StarryCoastLevel);
    // Emptied once the maps have been shown, so the next finish goes straight to the level popup
    // unless new ones were added.
    D::UnlockMapList.clear();
}

// ---- all pieces found ----

void PopupStarryCoastComplete::onCreate() {
    UIBase::onCreate();
    // The finish request may outlast this popup, so its callback holds a handle and shows the
    // finish popup in either case. The continue button only closes this one and leaves the map
    // running.
    auto self = handle<PopupStarryCoastComplete>();
    _finishBtn->onClick.add(*this, [self] {
        StarryCoastLogic::Finish([self] {
            if (auto* popup = self.tryGet()) UIManager::hide(*popup);
            UIManager::show(UI::Type::StarryCoastFinish);
        });
    });
    _continueBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupStarryCoastComplete::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto map = D::PlayerMap;
    // The count comes from the map's table row, so without a map or its row every mark is hidden.
    int count = map && map->mapModel ? map->mapModel->relic_count : 0;
    int i = 0;
    for (auto* mark : _relicMarkList.all()) mark->setActive(i++ < count);
}

}  // namespace features

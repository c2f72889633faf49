/*
 * Runs the ready screen of the farm boss fight and the popup that picks its difficulty. On
 * activation the page works out which difficulty to show, then draws tickets, the ticket
 * countdown, the best record and the boss from the farm data. The picker hands its confirmed id
 * back through a callback, which redraws those texts and the boss. Starting a fight and buying
 * tickets go through FarmLogic, and their replies check a lifetime token before touching the page.
 * A static flag remembers whether back leads to the colour page or to the farm, so it outlasts a
 * single page instance and survives re-entering the lobby.
 */
#include "features/contents/farm/screens/PageWorldmapFarmBattle.h"

#include <fmt/format.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "engine/render/Sprite.h"
#include "engine/routines/Routine.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/view/CombatLobbyMain.h"
#include "features/captain/logic/ColorSkinLogic.h"
#include "features/captain/screens/SDManager.h"
#include "features/captain/screens/colorful/PageColorful.h"
#include "features/contents/farm/data/FarmDataSet.h"
#include "features/contents/farm/logic/FarmLogic.h"
#include "features/contents/lobby/ContentLobby.h"
#include "features/home/screens/UIBottomMenu.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/rewards/screens/purchase/PopupMultiPay.h"
#include "features/rewards/screens/slots/PopupRewardList.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/screens/party/PagePartyEdit.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ResultItem.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CSave;
using foundation::Locale;
using foundation::ResultItemUtil;
using foundation::SoundManager;
using foundation::TimeControl;
using foundation::ZUtil;
using Target = foundation::ResultItem::Target;

namespace {

// Started in onActivate and stopped in onBack by this same name, so both calls must keep using the
// one constant.
constexpr const char* kReadyBgm = "bgm_flyisland_ready";

// An empty key clears the image instead of looking up a sprite, so a reused widget does not keep
// its former picture.
void showSprite(engine::Image& image, const foundation::SpriteKey& key) {
    image.setSprite(key.empty() ? nullptr : engine::Sprites::tryFind(key.name));
}

/// A text of the table, or of the fallback key when the first has none.
std::string textOr(const std::string& key, const std::string& fallbackKey) {
    return Locale::has(key) ? Locale::get(key) : Locale::get(fallbackKey);
}

/// Once the lobby is gone, the colour page's music and the muted stage come back.
engine::Routine restoreColorfulAudioAfterLobby() {
    // The wait is on the lobby instance itself, not on the return of LeaveLobby, so the mute and
    // the music are set after the lobby is gone. The routine captures nothing from the page, which
    // may be hidden or destroyed by then.
    co_await engine::whileTrue([] { return CombatLobbyMain::instance() != nullptr; });
    SoundManager::SetStageMuteState(true);
    SoundManager::PlayContentBgm(true, foundation::SoundName::BGM_GACHA_NORMAL);
}

}  // namespace

// ---- a seed's odds ----

void FarmSeepRewardLikelihood::SetData(int seedId, const std::string& likelihoodText) {
    _seedId = seedId;
    // Icon and text are each optional in the layout; a slot lacking one still shows the other.
    if (Icon_Enum) showSprite(*Icon_Enum, ResultItemUtil::getResultItemSprite(Target::FarmSeed, seedId));
    if (text_likelihood) text_likelihood->setText(likelihoodText);
    gameObject().setActive(true);
}

// An id of 0 marks a slot without a seed. RefreshSeedOdds hides every slot this way before it
// fills any, so odds of the former difficulty cannot linger.
void FarmSeepRewardLikelihood::Hide() {
    _seedId = 0;
    gameObject().setActive(false);
}

// ---- the page ----

int PageWorldmapFarmBattle::NormalizeDifficultyId(int id) { return std::clamp(id, MinDifficultyId, MaxDifficultyId); }

// A current boss stage in the farm data wins over the choice stored on the device. With a stored 2
// and a current stage of 3, the page shows 3; with a current stage of 0, or no farm data yet, it
// shows 2. The result is clamped either way.
int PageWorldmapFarmBattle::ShownDifficultyId() {
    int selected = PopupFarmBattleDifficulty::GetSavedDifficultyId();
    auto farm = FarmDataSet::PlayerFarm();
    if (farm && farm->boss_cur_stage_id >= 1) selected = farm->boss_cur_stage_id;
    return NormalizeDifficultyId(selected);
}

// Writes the static flag even when it returns null. That is what makes a null parameter
// meaningful: TakeReturnFlag then finds no flag in it and falls back to the value stored here.
// Calling this just to build a parameter therefore changes where back will lead.
ParamRef PageWorldmapFarmBattle::MakeParam(bool returnToColorful) {
    s_returnToColorful = returnToColorful;
    if (!returnToColorful) return nullptr;
    auto p = makeParam();
    p->set(ReturnToColorfulKey, true);
    return p;
}

// Reads the destination of back for this activation. A null parameter, a missing key or a value
// that is not a bool all yield the remembered flag.
bool PageWorldmapFarmBattle::TakeReturnFlag(const ParamRef& param) {
    // Only a flag replaces the remembered one; a key holding anything else leaves it as it was.
    if (param)
        if (auto* value = param->values().find(ReturnToColorfulKey))
            if (auto* flag = std::any_cast<bool>(value)) s_returnToColorful = *flag;
    return s_returnToColorful;
}

// Built from the remembered flag, so a page that is opened again through ReenterLobby keeps the
// destination it had when first entered.
ParamRef PageWorldmapFarmBattle::MakeLobbyReenterUiParam() { return MakeParam(s_returnToColorful); }

void PageWorldmapFarmBattle::EnterLobby(bool returnToColorful) {
    ContentLobby::Enter(GameMode::FarmReady, PartyType::Farm, UI::Type::PageWorldmapFarmBattle,
                        MakeParam(returnToColorful));
}

void PageWorldmapFarmBattle::ReenterLobby(std::function<void()> after) {
    ContentLobby::Enter(GameMode::FarmReady, PartyType::Farm, UI::Type::PageWorldmapFarmBattle,
                        MakeLobbyReenterUiParam(), std::move(after));
}

void PageWorldmapFarmBattle::onCreate() {
    PageWorldmapContents::onCreate();
    // When the countdown runs out its text is hidden; BuildCountdown shows it again if a later end
    // time is found.
    _buyTicketRefreshTimer.setCompleteCallback([this] { _countdownText->gameObject().setActive(false); });
    // Created before the home button is bound, because that handler dereferences it.
    _worldmapHome = std::make_unique<UIWorldmapHome>(*this, true);
    if (_homeBtn) _homeBtn->onClick.add(*this, [this] { _worldmapHome->OnClickHomeBtn(); });
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _challengeBtn->onClick.add(*this, [this] { OnClickStartBtn(); });
    _ruleBtn->onClick.add(*this, [] {
        UIManager::show(UI::Type::PopupCommonRule,
                        PopupCommonRule::MakeParam("FARM.BATTLE_RULE_TITLE", "FARM.BATTLE_RULE_DESC"));
    });
    _formationBtn->onClick.add(
        *this, [] { UIManager::show(UI::Type::PartyEdit, PagePartyEdit::MakeParam(PartyType::Farm), true); });
    _selectDifficultyBtn->onClick.add(*this, [this] { OnClickSelectDifficultyBtn(); });
    _ticketBtn->onClick.add(*this, [this] { OnClickBuyTicketBtn(); });
    showSprite(*_ticketIcon, ResultItemUtil::getResultItemSprite(Target::FarmTicket, 0));
}

void PageWorldmapFarmBattle::onActivate(const ParamRef& param) {
    PageWorldmapContents::onActivate(param);
    // The flag is copied into the member for this activation; onBack decides by the copy, while
    // the static one serves the next entry.
    _returnToColorful = TakeReturnFlag(param);
    SoundManager::SetStageMuteState(true);
    SoundManager::PlayContentBgm(true, kReadyBgm);
    // Must be set before the draws below, since the difficulty texts and the boss depend on it.
    _selectedDifficultyId = ShownDifficultyId();
    BuildTicket();
    BuildDifficultyTexts(_selectedDifficultyId);
    BuildCountdown();
}

void PageWorldmapFarmBattle::onDeactivate() {
    // The timer writes into a label of this page, so it is stopped before the base class
    // deactivates.
    _buyTicketRefreshTimer.Stop();
    PageWorldmapContents::onDeactivate();
}

// Shows owned over maximum, such as "3/5". Missing farm data or constants count as 0, so the label
// is still written before the data arrive.
void PageWorldmapFarmBattle::BuildTicket() {
    auto farm = FarmDataSet::PlayerFarm();
    auto constants = FarmDataSet::GetConstModel();
    _ticketCountText->setText(ZUtil::commaNotation(farm ? farm->ticket_count : 0) + "/" +
                              ZUtil::commaNotation(constants ? constants->max_ticket : 0));
}

void PageWorldmapFarmBattle::BuildCountdown() {
    // Stopped first on every call, because this also runs after each purchase reply and the end
    // time may have moved or vanished.
    _buyTicketRefreshTimer.Stop();
    auto farm = FarmDataSet::PlayerFarm();
    int64_t endAt = farm ? farm->buy_ticket_refresh_at : 0;
    // An end time of 0 means no countdown, and a past one is hidden as well. The comparison uses
    // server time, so a wrong device clock does not matter.
    bool ahead = endAt > 0 && endAt > TimeControl::getCurrentServerTime();
    _countdownText->gameObject().setActive(ahead);
    if (ahead) _buyTicketRefreshTimer.Start(*_countdownText, endAt);
}

void PageWorldmapFarmBattle::BuildDifficultyTexts(int id) {
    // Clamped and stored before anything is read, so the title, the record, the boss and the later
    // start of the fight all use the same id.
    _selectedDifficultyId = NormalizeDifficultyId(id);
    auto title = Locale::get("FARMBATTLE_DIFF_" + std::to_string(_selectedDifficultyId));
    _difficultyTitleText->setText(title);
    if (_difficultyTitleText2) _difficultyTitleText2->setText(title);
    // A best floor below 1 means no record and is written as "0".
    int best = FarmDataSet::GetBossStageHistoryHighestFloor(_selectedDifficultyId);
    _historyText->setText(Locale::getValue("FARM_BOSS_HISTORY_RANK_LV", best < 1 ? "0" : ZUtil::commaNotation(best)));
    BuildBoss();
}

void PageWorldmapFarmBattle::BuildBoss() {
    // The boss that the difficulty's fight brings, drawn as the fight draws it.
    _bossSD->gameObject().setActive(false);
    auto stage = FarmDataSet::GetBossStageModel(_selectedDifficultyId);
    auto boss = stage ? FarmDataSet::GetBossMonsterModel(stage->monster_id) : nullptr;
    // Stored before the early return, so that a skeleton still loading for the former difficulty
    // is turned away even when the new one has no boss.
    _shownBossId = boss ? boss->id : 0;
    if (!boss) return;
    auto life = lifetimeToken();
    int shown = _shownBossId;
    SDManager::SetMonsterSkeletonGraphic(&*_bossSD, boss->GetResourceModel(), true, [this, life, shown] {
        // Loads can finish out of order. If boss 11 is still loading when the choice moves to boss
        // 12, the callback for 11 finds 12 in _shownBossId and leaves the graphic alone. The token
        // is tested first, because reading the member needs a living page.
        if (life.expired() || shown != _shownBossId) return;
        _bossSD->gameObject().setActive(true);
        _bossSD->state().setAnimation(0, "idle", true);
    });
}

void PageWorldmapFarmBattle::OnClickSelectDifficultyBtn() {
    auto life = lifetimeToken();
    UIManager::show(UI::Type::PopupFarmBattleDifficulty, PopupFarmBattleDifficulty::MakeParam(
                                                             [this, life](int id) {
                                                                 if (!life.expired()) BuildDifficultyTexts(id);
                                                             },
                                                             _selectedDifficultyId));
}

void PageWorldmapFarmBattle::OnClickStartBtn() {
    // A second tap while the start is asked for sends nothing more.
    if (isBlockBack()) return;
    auto farm = FarmDataSet::PlayerFarm();
    // Missing farm data count as no tickets. BattleStart is handed over as a callback, so the
    // ticket and party conditions are dealt with before it runs.
    ContentLobby::StartWithTicket(
        *this, farm ? farm->ticket_count : 0, "SERVER_lack_ticket", PartyType::Farm, [this] { BattleStart(); },
        ContentLobby::WithoutParty::Stop);
}

void PageWorldmapFarmBattle::BattleStart() {
    // Without a farm party no request is sent and the start ends as a failed one.
    if (!PartyDataSet::GetParty(PartyType::Farm)) return AfterStartFail();
    auto life = lifetimeToken();
    FarmLogic::BattleStart(
        NormalizeDifficultyId(_selectedDifficultyId),
        [this, life] {
            if (life.expired()) return;
            // The page is hidden before the game state changes. If the page has died in the
            // meantime, neither step is taken.
            UIManager::hide(*this);
            if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::FarmReady);
        },
        [this, life] {
            if (!life.expired()) AfterStartFail();
        });
}

void PageWorldmapFarmBattle::OnClickBuyTicketBtn() {
    auto farm = FarmDataSet::PlayerFarm();
    auto constants = FarmDataSet::GetConstModel();
    if (!farm || !constants) return;
    // The number of purchases is checked before the chooser opens, so the remaining amount passed
    // to it below is at least 1: with 2 bought out of 5, it offers up to 3.
    if (farm->buy_ticket_count >= constants->max_buy_ticket_count)
        return UIManager::playToast(Locale::get("FARM.CANNOT_BUY_TICKET"));
    int price = constants->buy_ticket_cash;
    auto cash = PlayerDataSet::playerCash();
    auto life = lifetimeToken();
    // The price is captured by value, so confirming uses the one the chooser was opened with. The
    // page is captured with its token, because the purchase reply may come after it has gone.
    auto confirm = [this, life, price](int count) {
        if (count <= 0) return UIManager::playToast(textOr("FARM.CANNOT_BUY_TICKET", "FLYISLAND.CANNOT_BUY_TICKET"));
        if (!PlayerDataSet::isCashEnough(price)) return UIManager::showPurchaseInducement();
        FarmLogic::BuyTicket(
            count,
            [this, life](const FarmLogic::Lines& lines) {
                // The token guards just the page's own labels. The chooser is closed and the
                // rewards are shown even when the page has gone, since the purchase has already
                // gone through.
                if (!life.expired()) {
                    BuildTicket();
                    BuildCountdown();
                }
                UIManager::hide(UI::Type::MultiPay);
                UIManager::show(UI::Type::RewardList,
                                PopupRewardList::MakeParam(lines, std::nullopt, nullptr, false, false, false));
            },
            [this, life] {
                // The chooser was opened on a balance and a count that may be past.
                UIManager::hide(UI::Type::MultiPay);
                if (life.expired()) return;
                BuildTicket();
                BuildCountdown();
            });
    };
    auto p = PopupMultiPay::MakeParam(Target::Cash, Target::FarmTicket, cash ? cash->totalCash() : 0, price,
                                      constants->max_buy_ticket_count - farm->buy_ticket_count,
                                      Locale::get("FARM.TICKET_BUY"), Locale::get("FARM.TICKET_BUY_DESC"),
                                      textOr("FARM.ENUM_AMOUNT", "FLYISLAND.ENUM_AMOUNT"), confirm,
                                      farm->buy_ticket_refresh_at, true);
    p->set("use_max_toggle_key", std::string("CSave_MULTIPAY_USE_MAX_FARM_BUY_TICKET"));
    UIManager::show(UI::Type::MultiPay, p);
}

void PageWorldmapFarmBattle::onBack() {
    // Back is ignored while the page blocks it, the same state that keeps a second start from
    // being sent.
    if (isBlockBack()) return;
    SoundManager::PlayContentBgm(false, kReadyBgm);
    // Taken before the stage is unmuted, because the colour page keeps the stage muted and plays
    // its own music.
    if (_returnToColorful) return ReturnToColorful();
    SoundManager::SetStageMuteState(false);
    // Cleared so that a later entry without a flag does not lead to the colour page.
    s_returnToColorful = false;
    // Back on the farm, which stays in the lobby, now the farm's own: no background behind the farm page and the
    // farm's music. The farm page's own back leaves the lobby for the world map.
    UIManager::hide(*this);
    UIManager::show(UI::Type::PageWorldmapFarm);
    ContentLobby::Enter(GameMode::Farm, PartyType::Farm, UI::Type::PageWorldmapFarm);
}

void PageWorldmapFarmBattle::ReturnToColorful() {
    // Both copies are cleared before the request: the destination is used up once, and the next
    // opening starts from the farm route.
    s_returnToColorful = false;
    _returnToColorful = false;
    auto life = lifetimeToken();
    ColorSkinLogic::Page([this, life] {
        // The colour page and its bars come up first and this page is hidden after them. They are
        // shown even if this page has died while waiting; only the hide needs it alive.
        UIManager::show(UI::Type::Colorful, PageColorful::MakeResumeParam());
        UIManager::show(UI::Type::BottomMenu, UIBottomMenu::MakeParam(true));
        UIManager::show(UI::Type::EnumInfo);
        if (!life.expired()) UIManager::hide(*this);
        // From the lobby, leaving takes time, so mute and music are left to the routine and the
        // function ends here. Outside the lobby there is nothing to wait for, and the game state,
        // mute and music are set at once below.
        if (CombatLobbyMain::isLobbyState()) {
            CombatLobbyMain::LeaveLobby();
            UIManager::run(restoreColorfulAudioAfterLobby());
            return;
        }
        if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::Stage);
        SoundManager::SetStageMuteState(true);
        SoundManager::PlayContentBgm(true, foundation::SoundName::BGM_GACHA_NORMAL);
    });
}

// ---- the difficulties ----

int PopupFarmBattleDifficulty::NormalizeDifficultyId(int id) {
    return std::clamp(id, MinDifficultyId, MaxDifficultyId);
}

int PopupFarmBattleDifficulty::GetSavedDifficultyId() {
    // Clamped on reading as well as on writing, so a stored value outside the current range still
    // gives a valid difficulty. With nothing stored, the lowest one is used.
    return NormalizeDifficultyId(CSave::GetInt(SAVE_KEY_SELECTED_DIFFICULTY, MinDifficultyId));
}

void PopupFarmBattleDifficulty::SaveSelectedDifficultyId(int id) {
    CSave::SetInt(SAVE_KEY_SELECTED_DIFFICULTY, NormalizeDifficultyId(id));
}

ParamRef PopupFarmBattleDifficulty::MakeParam(std::function<void(int)> confirmCb, int defaultId) {
    auto p = makeParam();
    p->set("confirm_cb", std::move(confirmCb));
    // The id travels as text, which onActivate parses again. An id of 0 or less is left out, and
    // the popup then falls back to the stored choice.
    if (defaultId > 0) p->set("default_difficulty_id", std::to_string(NormalizeDifficultyId(defaultId)));
    return p;
}

std::string PopupFarmBattleDifficulty::FormatPercent(double value) { return bbtext::trimmed(value, 2) + "%"; }

void PopupFarmBattleDifficulty::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    if (_redBtn) _redBtn->onClick.add(*this, [this] { onBack(); });
    _blueBtn->onClick.add(*this, [this] { OnClickConfirm(); });
    // The unlock levels are written once, as the picker is made; the stored choice is chosen from the start.
    BuildDifficultyTexts();
    int saved = GetSavedDifficultyId();
    Select(saved - 1, saved);
    for (int i = 0; i < static_cast<int>(_difficultyBtnList.size()); ++i)
        _difficultyBtnList[i].onClick.add(*this, [this, i] { Select(i, i + 1); });
}

void PopupFarmBattleDifficulty::BuildDifficultyTexts() {
    // Button i stands for difficulty i + 1 throughout this popup. Buttons without these child
    // labels are skipped, and a difficulty without stage data shows an unlock level of 0.
    for (int i = 0; i < static_cast<int>(_difficultyBtnList.size()); ++i) {
        auto& button = _difficultyBtnList[i].gameObject();
        if (auto* name = button.findDeep("Text_Name"))
            if (auto* label = name->getComponent<engine::Label>())
                label->setText(Locale::get("FARMBATTLE_DIFF_" + std::to_string(i + 1)));
        if (auto* unlock = button.findDeep("Text_Unlock"))
            if (auto* label = unlock->getComponent<engine::Label>()) {
                auto stage = FarmDataSet::GetBossStageModel(i + 1);
                label->setText(
                    Locale::getValue("FARM_BOSS_Difficulty", ZUtil::commaNotation(stage ? stage->unlock_level : 0)));
            }
    }
}

void PopupFarmBattleDifficulty::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Replaced on each activation, with null when none is given, so a callback from an earlier
    // opening cannot run again.
    _confirmCb = param ? param->getOr<std::function<void(int)>>("confirm_cb", nullptr) : nullptr;
    _defaultDifficultyId = GetSavedDifficultyId();
    if (param && param->has("default_difficulty_id")) {
        auto text = param->getOr<std::string>("default_difficulty_id", "");
        int parsed = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        // The whole text must be one positive number. "3" is taken, while "3x", "0", an empty text
        // or a number too large for an int leave the stored choice in place.
        if (ec == std::errc() && end == text.data() + text.size() && parsed > 0)
            _defaultDifficultyId = NormalizeDifficultyId(parsed);
    }
    _pendingDifficultyId = _defaultDifficultyId;
    Select(_defaultDifficultyId - 1, _defaultDifficultyId);
}

// Marks a choice without storing it; it is saved in OnClickConfirm. An id below 1 is derived from
// the index, so index 2 with id 0 gives difficulty 3.
void PopupFarmBattleDifficulty::Select(int index, int id) {
    int chosen = NormalizeDifficultyId(id < 1 ? index + 1 : id);
    _pendingDifficultyId = chosen;
    int markers = static_cast<int>(_difficultyBtnList.size());
    if (markers > 0) {
        auto marker = [this](int i) -> engine::GameObject* {
            return _difficultyBtnList[i].gameObject().findDeep("Img_Select");
        };
        if (_selectedDifficultyIndex >= 0 && _selectedDifficultyIndex < markers)
            if (auto* m = marker(_selectedDifficultyIndex)) m->setActive(false);
        // Clamped apart from the id: if there are fewer buttons than difficulties, the last button
        // is marked while the pending id stays what was asked for.
        index = std::clamp(index, 0, markers - 1);
        for (int i = 0; i < markers; ++i)
            if (auto* m = marker(i)) m->setActive(i == index);
    }
    _selectedDifficultyIndex = index;
    RefreshQualityOdds(chosen);
}

// Sums the drop weights per quality and turns them into shares of the total. Weights of 10 and 20
// for quality 1 and 30 for quality 2 give 50% each. Rows without a positive weight are left out of
// both sums, and the map returns the qualities in ascending order.
std::vector<std::pair<int, std::string>> PopupFarmBattleDifficulty::QualityOdds(int difficultyId) {
    std::map<int, int64_t> byQuality;
    int64_t total = 0;
    for (auto& row : FarmDataSet::GetBossSeedDropList(difficultyId)) {
        if (!row || row->weight <= 0) continue;
        byQuality[row->quality] += row->weight;
        total += row->weight;
    }
    std::vector<std::pair<int, std::string>> out;
    // No usable row means an empty list, which also keeps the division below from having a zero
    // total.
    if (total < 1) return out;
    for (auto& [quality, weight] : byQuality)
        out.emplace_back(quality, FormatPercent(static_cast<double>(weight) * 100.0 / static_cast<double>(total)));
    return out;
}

std::vector<int> PopupFarmBattleDifficulty::OddsSeeds(int difficultyId) {
    std::vector<int> seeds;
    for (auto& row : FarmDataSet::GetBossSeedDropList(difficultyId)) {
        if (!row || row->weight <= 0 || row->drop_seed.empty()) continue;
        // Ids below 1 and repeats are dropped while the order of the row is kept, so the count
        // used for the odds is that of distinct seeds.
        for (int id : row->GetDropSeedList())
            if (id > 0 && std::find(seeds.begin(), seeds.end(), id) == seeds.end()) seeds.push_back(id);
        // The first row with a positive weight and a seed list settles the result; later rows are
        // not merged in.
        break;
    }
    return seeds;
}

void PopupFarmBattleDifficulty::RefreshQualityOdds(int difficultyId) {
    RefreshSeedOdds(difficultyId);
    for (auto* text : _qualityTextList.all()) text->gameObject().setActive(false);
    int i = 0;
    for (auto& [quality, odds] : QualityOdds(difficultyId)) {
        // The qualities arrive in ascending order, so when there are too few text slots it is the
        // highest ones that go unshown.
        if (i >= static_cast<int>(_qualityTextList.size())) break;
        auto key = "CROP_QUALITY_" + std::to_string(quality);
        // A quality without a name in the text table is shown by its number.
        auto name = Locale::has(key) ? Locale::get(key) : std::to_string(quality);
        auto& text = _qualityTextList[i++];
        text.setText(Locale::getValue(LOCALE_KEY_SEED_DROP_LIKELIHOOD, name, odds));
        text.gameObject().setActive(true);
    }
}

void PopupFarmBattleDifficulty::RefreshSeedOdds(int difficultyId) {
    for (auto* item : _seedOddsList.all()) item->Hide();
    auto seeds = OddsSeeds(difficultyId);
    if (seeds.empty()) return;
    // Each seed gets an equal share, counted over all distinct seeds and not just those that fit:
    // 4 seeds give 25% each. The empty case has returned above, so the divisor is at least 1.
    auto odds = FormatPercent(100.0 / static_cast<double>(seeds.size()));
    // Capped at one less than the number of slots, so the last slot stays hidden: 10 seeds and 8
    // slots show 7. With no slots the cap is -1 and the loop does not run.
    int shown = std::min(static_cast<int>(seeds.size()), static_cast<int>(_seedOddsList.size()) - 1);
    for (int i = 0; i < shown; ++i) _seedOddsList[i].SetData(seeds[i], odds);
}

void PopupFarmBattleDifficulty::OnClickConfirm() {
    SaveSelectedDifficultyId(_pendingDifficultyId);
    // Called through a local copy, so the function being run stays alive even if the call leads to
    // _confirmCb being replaced. The choice is already saved by then, and the popup is hidden
    // after the callback returns.
    auto cb = _confirmCb;
    int id = NormalizeDifficultyId(_pendingDifficultyId);
    if (cb) cb(id);
    UIManager::hide(*this);
}

}  // namespace features

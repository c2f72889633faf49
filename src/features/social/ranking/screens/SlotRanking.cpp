/*
 * Fills one row of a player ranking, and one podium place, from a ranking item. A row gets its
 * state and item through OnActivate or BuildMyRanking, and both end in Build, which picks the
 * filled or empty look, writes the value that belongs to the state, then writes the rank, texts
 * and captain figure common to all states. The row remembers the last name and captain look it
 * drew, so a redraw can skip texts and figure loads that would come out the same.
 * SlotRankingTopTier keeps no such memory: its build methods end in BuildPlace, which writes
 * everything again.
 */
#include "features/social/ranking/screens/SlotRanking.h"

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/render/Sprite.h"
#include "engine/text/Markup.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/SDManager.h"
#include "features/captain/screens/user_info/PopupUserInfo.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

namespace {
using foundation::Locale;
using foundation::ZUtil;
using RankingState = SlotRanking::RankingState;

std::string levelText(int level) { return Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(level)); }

// Does nothing for a null object, so callers need no check of their own.
void show(engine::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

std::string arenaScoreText(int score) { return ArenaDataSet::GetScoreStr(score); }

engine::SpriteRef leagueIcon(int leagueId) { return ArenaDataSet::GetLeagueIcon(leagueId); }

bool shouldHideRuneCount(bool isOwnRow, int hideFlag) {
    return AbyssDungeonDataSet::ShouldHideAbyssRuneCount(isOwnRow, hideFlag);
}
std::string runeCountText(int count, bool hide) {
    return AbyssDungeonDataSet::FormatAbyssRuneCountDisplay(count, hide);
}
}  // namespace

// ---- SlotRanking

ParamRef SlotRanking::makeParam(RankingState state, engine::Ref<RankingItem> item) {
    // The leading :: is needed because the member of the same name would hide the global makeParam
    // here. The two keys must match the ones OnActivate reads.
    auto p = ::makeParam();
    p->set("state", state);
    p->set("ranking_item", std::move(item));
    return p;
}

void SlotRanking::OnCreate() {
    CustomSlotInterface::OnCreate();
    // Wired at creation rather than in OnActivate, so reusing the row for another item does not
    // wire the button again.
    _thisBtn->onClick.add(*this, [this] { OnClickBtn(); });
}

// Ties each state to the item class that BuildValue casts to for it. Both abyss states share one
// class, and a null item or a state without a case, such as None, fits nothing.
bool SlotRanking::IsRowOfState(RankingState state, const RankingItem* item) {
    if (!item) return false;
    switch (state) {
        case RankingState::Promote:
            return dynamic_cast<const RankingItemHero*>(item) != nullptr;
        case RankingState::Stage:
            return dynamic_cast<const RankingItemStage*>(item) != nullptr;
        case RankingState::Tower:
            return dynamic_cast<const RankingItemTower*>(item) != nullptr;
        case RankingState::Arena:
            return dynamic_cast<const RankingItemArena*>(item) != nullptr;
        case RankingState::Wasteland:
            return dynamic_cast<const RankingItemWasteland*>(item) != nullptr;
        case RankingState::AbyssSeason:
        case RankingState::AbyssDaily:
            return dynamic_cast<const RankingItemAbyss*>(item) != nullptr;
        case RankingState::LevelTower:
            return dynamic_cast<const RankingItemLevelTower*>(item) != nullptr;
        default:
            return false;
    }
}

void SlotRanking::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _state = param.get<RankingState>("state");
    auto item = param.getOr<engine::Ref<RankingItem>>("ranking_item", nullptr);
    // An item of the wrong kind is dropped here, so Build shows the empty look instead of a filled
    // row without its value.
    _rankingItem = IsRowOfState(_state, item.get()) ? item : nullptr;
    Build();
}

// Unlike OnActivate this does not check the item's kind, which is one reason BuildValue still
// tests each cast.
void SlotRanking::BuildMyRanking(RankingState state, engine::Ref<RankingItem> item) {
    _state = state;
    _rankingItem = std::move(item);
    Build();
}

void SlotRanking::ShowEmpty() { ranking_rows::ShowFilled(*this, false); }

void SlotRanking::Build() {
    if (!_rankingItem) return ShowEmpty();
    // Must come before BuildValue, which may switch the row back to empty for a value of zero. In
    // the other order the filled look would overwrite that. BuildCommon still runs on such a row,
    // but it does not touch this switch.
    ranking_rows::ShowFilled(*this, true);
    BuildValue();
    BuildCommon();
}

// Selects the layout for the state and writes its labels. Stage, the two towers and wasteland fall
// back to the empty look when the value shows no progress; promote and arena have no such
// threshold.
void SlotRanking::BuildValue() {
    const RankingItem* item = _rankingItem.get();
    switch (_state) {
        case RankingState::Promote: {
            auto* hero = dynamic_cast<const RankingItemHero*>(item);
            if (!hero) return;
            _contentsTypeSetting->active(2);
            _awakenText->setText(ZUtil::commaNotation(hero->grade8));
            _grade5Text->setText(ZUtil::commaNotation(hero->grade5));
            _grade4Text->setText(ZUtil::commaNotation(hero->grade4));
            _grade3Text->setText(ZUtil::commaNotation(hero->grade3));
            return;
        }
        case RankingState::Stage: {
            auto* stage = dynamic_cast<const RankingItemStage*>(item);
            _contentsTypeSetting->active(1);
            if (!stage) return ShowEmpty();
            _stageText->setText(ZUtil::commaNotation(stage->stage));
            // A player who has cleared nothing counts as no row: stage 0 writes "0" into the
            // label, then hides the content that holds it.
            if (stage->stage <= 0) ShowEmpty();
            return;
        }
        case RankingState::Tower: {
            auto* tower = dynamic_cast<const RankingItemTower*>(item);
            _contentsTypeSetting->active(3);
            if (!tower) return ShowEmpty();
            _floorText->setText(ZUtil::commaNotation(tower->stage));
            if (tower->stage <= 0) ShowEmpty();
            return;
        }
        case RankingState::LevelTower: {
            auto* levelTower = dynamic_cast<const RankingItemLevelTower*>(item);
            // Shares layout 3 and the floor label with Tower; just the item class and the field
            // read differ.
            _contentsTypeSetting->active(3);
            if (!levelTower) return ShowEmpty();
            _floorText->setText(ZUtil::commaNotation(levelTower->max_cleared_floor));
            if (levelTower->max_cleared_floor <= 0) ShowEmpty();
            return;
        }
        case RankingState::Arena: {
            auto* arena = dynamic_cast<const RankingItemArena*>(item);
            if (!arena) return;
            _contentsTypeSetting->active(0);
            _arenaPointText->setText(arenaScoreText(arena->score));
            auto icon = leagueIcon(arena->league_id);
            // A league without an icon of its own borrows the icon of league 1, so the image does
            // not keep the sprite of the row drawn before.
            _leagueImage->setSprite(icon ? icon : leagueIcon(1));
            return;
        }
        case RankingState::Wasteland: {
            auto* waste = dynamic_cast<const RankingItemWasteland*>(item);
            _contentsTypeSetting->active(4);
            if (!waste) return ShowEmpty();
            _weekLevelText->setText(levelText(waste->week_level));
            // Week level 1 is the lowest one shown; 0 or less turns the row empty.
            if (waste->week_level < 1) ShowEmpty();
            return;
        }
        case RankingState::AbyssSeason:
        case RankingState::AbyssDaily:
            return BuildAbyss();
        default:
            return;
    }
}

void SlotRanking::BuildAbyss() {
    auto* abyss = dynamic_cast<const RankingItemAbyss*>(_rankingItem.get());
    if (!abyss) return;
    tmaxFloor->setText(std::to_string(abyss->best_floor));
    tTimeDate->setText(LocalDateText(abyss->floor_first_battle_at));
    // With no rune amounts for the rank an empty map stands in, and both counts below read 0.
    auto runes = RankingDataSet::GetAbyssRuneAmountByRank(abyss->rank).value_or(RankingDataSet::RuneAmounts{});
    auto count = [&](const char* grade) {
        auto it = runes.find(grade);
        return it == runes.end() ? 0 : it->second;
    };
    // The decision needs both whose row it is and that player's own hide flag, so it is made once
    // here and applied to both counts.
    bool hide = shouldHideRuneCount(IsLocalRankingPlayer(), RankingDataSet::GetAbyssHideRune(abyss->player_id));
    truneVal1->setText(runeCountText(count("Peerless"), hide));
    truneVal2->setText(runeCountText(count("Legendary"), hide));
}

std::string SlotRanking::RankText(int rank) {
    if (rank == 0) return "-";
    // The short form of a big number: plain digits below a thousand, then one unit letter, rounded (1,500 reads 2K).
    return BBNumber(rank).toSimpleString(0, 0);
}

std::string SlotRanking::LocalDateText(int64_t unixSeconds) {
    // The offset is asked for the shown moment, not for now, since a zone's offset can change over
    // the year. The clock takes milliseconds, hence the factor of 1000.
    int offset = engine::Clock::current().utcOffsetMinutes(unixSeconds * 1000);
    // Shifting the seconds by the offset makes the parts read as local time. With an offset of 540
    // minutes, 32,400 seconds are added, so 22:09 becomes 07:09 on the next day.
    auto p = foundation::DateTime{static_cast<double>(unixSeconds + int64_t(offset) * 60)}.parts();
    return fmt::format("{}.{}.{} {:02}:{:02}", p.year, p.month, p.day, p.hour, p.minute);
}

// Needs a non-null item, which Build has checked.
void SlotRanking::BuildCommon() {
    const auto& item = *_rankingItem;
    _rankingText->setText(RankLabel(item.rank));
    // Ranks 1 to 3 select their own medal type. Every other rank uses type 0, so 4, 0 and a
    // negative rank look alike.
    _rankingTypeSetting->active(item.rank >= 0 && item.rank <= 3 ? item.rank : 0);
    std::string name = item.name.value_or("");
    // The same player drawn again: the texts stand, and the figure reloads only for a changed look.
    if (KeepsTheSamePlayersTexts() && _hasShownName && _shownName == name) return BuildCaptainSD(true);
    _levelText->setText(levelText(item.level));
    _tagText->setText(PlayerDataSet::GetTagName(item.tag));
    // Escaped so that markup characters in a player's name show as plain text. The raw name is
    // what gets remembered, because the comparison above uses the raw name too.
    _nameText->setText(engine::markup::escapeLine(name));
    _shownName = name;
    // Tells a row never drawn from one drawn with an empty name. Without it, a first item with no
    // name would equal the initial empty _shownName and its texts would be skipped.
    _hasShownName = true;
    _guildText->setText(engine::markup::escapeLine(SlotRankingTopTier::GuildLine(item.guild_name)));
    BuildCaptainSD(false);
}

std::string SlotRanking::GetCaptainDisplayKey() const {
    if (!_rankingItem || !_rankingItem->captainView) return "";
    const auto& view = _rankingItem->captainView;
    int chroma = SDManager::ResolveEquippedChromaId(view, view->set_skin, _rankingItem->player_id);
    // Skin 12 with chroma 3 gives "12_3"; the separator keeps it apart from skin 1 with chroma 23.
    return fmt::format("{}_{}", view->set_skin, chroma);
}

void SlotRanking::BuildCaptainSD(bool skipIfUnchanged) {
    if (!_rankingItem || !_rankingItem->captainView) {
        // Without a look there is nothing to load, so the loading mark stays on in place of the
        // figure.
        show(&_captainSD->gameObject(), false);
        show(&*_loadingObj, true);
        return;
    }
    std::string key = GetCaptainDisplayKey();
    if (skipIfUnchanged && key == _lastCaptainDisplayKey) return;
    // Stored before the load starts, so a redraw with the same look while it is still loading does
    // not start a second load.
    _lastCaptainDisplayKey = key;
    ranking_rows::LoadCaptain(*this, _rankingItem->captainView, _rankingItem->player_id);
}

// False when the row has no item or no player is set, so callers need no null checks.
bool SlotRanking::IsLocalRankingPlayer() const {
    auto me = PlayerDataSet::getPlayer();
    return _rankingItem && me && _rankingItem->player_id == me->id;
}

void SlotRanking::RefreshCaptainSDIfLocal() {
    // Passing false forces the reload even if the display key is the same as before.
    if (IsLocalRankingPlayer()) BuildCaptainSD(false);
}

void SlotRanking::OnClickBtn() {
    // An empty row can still be tapped, but has no profile to open.
    if (!_rankingItem) return;
    PopupUserInfo::ShowPlayer(_rankingItem->player_id);
}

// ---- SlotRankingTopTier

std::string SlotRankingTopTier::GuildLine(const std::optional<std::string>& guildName) {
    return GuildDataSet::GetGuildNameStr(guildName);
}

void SlotRankingTopTier::BuildPlace(const engine::Ref<CaptainView>& captainView, const std::string& guildLine,
                                    const std::string& name, bool hideWithoutLook) {
    // The figure is hidden only when the look is missing and the caller asked for hiding;
    // otherwise the loader also receives a null look.
    bool figure = captainView || !hideWithoutLook;
    _captainSD->gameObject().setActive(figure);
    if (figure) SDManager::loadCaptainAssetUI(&*_captainSD, captainView, SDManager::ANIM_IDLE2);
    _guildText->setText(engine::markup::escapeLine(guildLine));
    _nameText->setText(engine::markup::escapeLine(name));
    ShowPlace();
}

void SlotRankingTopTier::ShowPlace() {
    // Only places 1 to 3 have a medal text: place 2 reads "RANKING.MEDAL_2", while 0 or 4 hides
    // the label.
    bool medal = place >= 1 && place <= 3;
    _medalText->gameObject().setActive(medal);
    if (medal) _medalText->setText(Locale::get("RANKING.MEDAL_" + std::to_string(place)));
}

void SlotRankingTopTier::Build(const engine::Ref<RankingItemTowerInfinite>& item) {
    if (!item) return Clear();
    BuildPlace(item->captainView, GuildLine(item->guild_name), item->name.value_or(""));
}

void SlotRankingTopTier::BuildRookieKingRanking(const engine::Ref<CaptainView>& captainView, int playerLevel,
                                                const std::string& name) {
    // The level text travels in the guild line's argument, so it lands in the same label.
    BuildPlace(captainView, levelText(playerLevel), name);
}

void SlotRankingTopTier::Clear() {
    _captainSD->gameObject().setActive(false);
    _guildText->setText("");
    _nameText->setText("");
    // An unoccupied place keeps its medal, so the podium still shows which place is open.
    ShowPlace();
}

}  // namespace features

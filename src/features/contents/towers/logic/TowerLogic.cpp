/*
 * Sends the requests of two tower modes and turns each reply into stored state. A request method
 * parks its callback in a static slot and sends; the matching After handler writes the reply into
 * the data sets, then runs the callback, which can therefore read the new state. A start stores
 * the battle id that the end request sends back, so a fight's end belongs after its start's reply.
 * Star conditions are judged here, before the endless tower's result is sent, against the floor
 * held at that moment. With one slot per action, a second call made before the first is answered
 * replaces the first one's callback.
 */
#include "features/contents/towers/logic/TowerLogic.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "features/contents/towers/battle/CombatTowerStates.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/ContentsLogic.h"
#include "features/social/mail/data/MailDataSet.h"
#include "features/social/ranking/data/RankingDataSet.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"

namespace features {

using engine::Json;
using foundation::Log;
using foundation::Response;
using foundation::ServerOverlay;

namespace {

// Guards the lookup so that a reply which is not an object reads as a default Json, and the
// handlers can pass sections on without testing the reply first.
Json key(const Json& r, const char* name) { return r.isObject() ? r[name] : Json(); }

/// An integer the reply writes as a text or a number; 0, logged, when it is neither.
int intOfText(const Json& object, const char* name) {
    Json v = key(object, name);
    if (v.isInteger()) return v.asInt();
    std::string text = v.isText() ? std::string(v.text()) : std::string();
    int out = 0;
    // from_chars must consume the whole text: "12" gives 12, while "12a" stops early, " 12" and
    // "+12" do not parse, and a number too large for int sets ec. Those cases, like an empty text,
    // end in 0.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) {
        Log::w(std::string("[TowerLogic] the roll-back reward's ") + name + " is not a number; taken as 0");
        return 0;
    }
    return out;
}

// Shared by the endless tower's page and its end reply, so the player's own rank, the full list
// and the league list are replaced together after a fight as well as on loading.
void applyInfiniteRanking(const Json& r) {
    RankingDataSet::setMyRankingTowerInfinite(key(r, "rank_tower_infinite_player"));
    RankingDataSet::setRankingTowerInfiniteList(key(r, "rank_tower_infinite_all"));
    RankingDataSet::setRankingTowerInfiniteLeagueList(key(r, "rank_tower_infinite_league"));
}

}  // namespace

// Empties the callback slots only; the battle ids and towers in TowerDataSet stay. The handlers
// test their slot before calling, so an emptied one is skipped. The `failed` actions of End,
// InfiniteEnd and InfiniteBuy are not kept in slots and are not dropped here.
void TowerLogic::reset() {
    towerCb = towerInfiniteCb = startCb = _startFailCb = endCb = infiniteStartCb = infiniteStartFailCb = nullptr;
    infiniteEndCb = nullptr;
    _buyInfiniteCb = _rollbackCb = nullptr;
    _rollbackFailCb = nullptr;
}

void TowerLogic::towerPage(Action cb) {
    towerCb = std::move(cb);
    ServerOverlay::send("tower/page", &TowerLogic::AfterTowerPage);
}

void TowerLogic::AfterTowerPage(Response& res) {
    const Json& r = res.json;
    TowerDataSet::setPlayerTower(key(r, "player_tower"));
    TowerDataSet::setTowerSeason(key(r, "tower_season"));
    MailDataSet::SetExistNewMail(r);
    // Only a real boolean true marks the first page; a missing field, or a 1 in its place, counts
    // as false. The isBool test comes first so that asBool is never asked of another type.
    Json first = key(r, "first_tower_page");
    TowerDataSet::SetIsFirstPage(first.isBool() && first.asBool());
    TowerDataSet::SetBeforeFloor(Bean::GetJsonInt(r, "before_tower", 0));
    RankingDataSet::setMyRankingTower(key(r, "rank_tower_player"));
    RankingDataSet::setRankingTowerList(key(r, "rank_tower_all"));
    ServerOverlay::hide();
    if (towerCb) towerCb();
}

void TowerLogic::towerInfinitePage(Action cb) {
    towerInfiniteCb = std::move(cb);
    ServerOverlay::send("tower/infinite_page", &TowerLogic::AfterTowerInfinitePage);
}

void TowerLogic::AfterTowerInfinitePage(Response& res) {
    const Json& r = res.json;
    Log::i("无限塔数据：\n" + r.dump());
    TowerDataSet::setPlayerTowerInfinite(key(r, "player_tower_infinite"));
    TowerDataSet::setTowerInfiniteSeason(key(r, "tower_infinite_season"));
    Json rollBack = key(r, "player_tower_infinite_rollback_reward");
    // The roll-back fields are static and outlive a page load, so a reply without a reward must
    // overwrite them. There `claimed` becomes -1, which keeps "no reward in the reply" apart from
    // the 1 that a successful claim writes.
    if (rollBack.isObject()) {
        TowerDataSet::best_floor = intOfText(rollBack, "best_floor");
        TowerDataSet::roll_back = intOfText(rollBack, "roll_back");
        TowerDataSet::roll_back_cash = intOfText(rollBack, "roll_back_cash");
        TowerDataSet::roll_back_star = intOfText(rollBack, "roll_back_star");
        TowerDataSet::claimed = intOfText(rollBack, "claimed");
    } else {
        TowerDataSet::best_floor = TowerDataSet::roll_back = TowerDataSet::roll_back_cash = 0;
        TowerDataSet::roll_back_star = 0;
        TowerDataSet::claimed = -1;
    }
    applyInfiniteRanking(r);
    ServerOverlay::hide();
    if (towerInfiniteCb) towerInfiniteCb();
}

void TowerLogic::Start(bool isCash, Action cb, Action failCb, Action redraw) {
    startCb = std::move(cb);
    _startFailCb = std::move(failCb);
    ContentsLogic::SendPaid("tower/tower_start", &TowerLogic::AfterStart, &TowerLogic::AfterStartFail,
                            std::move(redraw), {{"is_cash", isCash}});
}

// The fight's floor is copied out of the tower just stored, so it stays put when a later reply
// replaces that tower; with no tower held, battleFloor keeps its former value. startCb runs before
// the overlay is hidden, the reverse of the page and end handlers.
void TowerLogic::AfterStart(Response& res) {
    const Json& r = res.json;
    TowerDataSet::setPlayerTower(key(r, "player_tower"));
    PlayerDataSet::setPlayerCash(key(r, "player_cash"));
    TowerDataSet::SetBattleId(Bean::GetJsonInt(r, "battle_id", 0));
    if (auto tower = TowerDataSet::getPlayerTower()) TowerDataSet::battleFloor = tower->floor;
    if (startCb) startCb();
    ServerOverlay::hide();
}

void TowerLogic::AfterStartFail(Response&) {
    if (_startFailCb) _startFailCb();
    ServerOverlay::hide();
}

// The cleared flag is raised before sending, so it does not wait for the reply, and a loss leaves
// it as it was. Hit points and damage travel as the text of their BBNumber. The battle id comes
// from TowerDataSet, where AfterStart put it.
void TowerLogic::End(bool isWin, const BBNumber& remainHp, const BBNumber& dealDamage, Action cb, Action failed) {
    if (isWin) CombatTowerReadyState::afterClearState = true;
    endCb = std::move(cb);
    ServerOverlay::sendThenOnFailure("tower/tower_end", &TowerLogic::AfterEnd, std::move(failed),
                                     {{"battle_id", TowerDataSet::battleId},
                                      {"is_win", isWin},
                                      {"remain_hp", remainHp.ToString()},
                                      {"deal_damage", dealDamage.ToString()}});
}

// Sets the battle id back to 0 once the result is in, so the finished fight's id is not sent
// again. The overlay is hidden before endCb, which may then open its own screens.
void TowerLogic::AfterEnd(Response& res) {
    const Json& r = res.json;
    TowerDataSet::setPlayerTower(key(r, "player_tower"));
    TowerDataSet::SetBattleId(0);
    MissionDataSet::SetCanClearViewList(r, true);
    MailDataSet::SetExistNewMail(r);
    ServerOverlay::hide();
    if (endCb) endCb();
}

// Unlike Start, the caller names the floor. The floor kept for the fight is still the one in the
// reply's tower, read in AfterInfiniteStart.
void TowerLogic::InfiniteStart(bool isCash, int floor, Action cb, Action failCb, Action redraw) {
    infiniteStartCb = std::move(cb);
    infiniteStartFailCb = std::move(failCb);
    ContentsLogic::SendPaid("tower/tower_infinite_start", &TowerLogic::AfterInfiniteStart,
                            &TowerLogic::AfterInfiniteStartFail, std::move(redraw),
                            {{"floor", floor}, {"is_cash", isCash}});
}

// Follows the same order as AfterStart: tower first, then the id and the floor taken from it, then
// the callback with the overlay still to be hidden.
void TowerLogic::AfterInfiniteStart(Response& res) {
    const Json& r = res.json;
    TowerDataSet::setPlayerTowerInfinite(key(r, "player_tower_infinite"));
    TowerDataSet::SetInfiniteBattleId(Bean::GetJsonInt(r, "infinite_battle_id", 0));
    if (auto tower = TowerDataSet::getPlayerTowerInfinite()) TowerDataSet::infiniteBattleFloor = tower->floor;
    if (infiniteStartCb) infiniteStartCb();
    ServerOverlay::hide();
}

void TowerLogic::AfterInfiniteStartFail(Response&) {
    if (infiniteStartFailCb) infiniteStartFailCb();
    ServerOverlay::hide();
}

void TowerLogic::InfiniteEnd(bool isWin, const std::vector<TowerFightHero>& heroList, float clearTime,
                             std::function<void(const std::string&)> cb, Action failed) {
    infiniteEndCb = std::move(cb);
    Log::i("clearTime: " + foundation::ParamValue(clearTime).text().value_or(""));
    // Worked out before the request goes, because it reads the floor of the held tower and the
    // reply replaces that tower. A loss sends an empty grade, not "000".
    std::string grade = isWin ? ClearGradeText(heroList, clearTime) : std::string();
    ServerOverlay::sendThenOnFailure("tower/tower_infinite_end", &TowerLogic::AfterInfiniteEnd, std::move(failed),
                                     {{"infinite_battle_id", TowerDataSet::infiniteBattleId},
                                      {"is_win", isWin},
                                      {"clear_time", clearTime},
                                      {"clear_grade", grade}});
}

void TowerLogic::AfterInfiniteEnd(Response& res) {
    const Json& r = res.json;
    TowerDataSet::setPlayerTowerInfinite(key(r, "player_tower_infinite"));
    // Only the floor just fought comes back, and only after a win: a reply without it keeps the stars of every
    // floor, where handing its absence to the list form would forget them all.
    if (Json floor = key(r, "player_tower_infinite_floor"); floor.isObject())
        TowerDataSet::setPlayerTowerInfiniteFloor(floor);
    // The callback receives the grade the reply states, not the one computed in InfiniteEnd; a
    // reply without it gives an empty text.
    std::string grade = Bean::GetJsonText(r, "clear_grade").value_or("");
    TowerDataSet::SetInfiniteBattleId(0);
    // A new best floor pays that floor's reward: its lines are applied, as every reply's are.
    foundation::ResultItemUtil::setResultItemList(r);
    applyInfiniteRanking(r);
    MissionDataSet::SetCanClearViewList(r, true);
    MailDataSet::SetExistNewMail(r);
    ServerOverlay::hide();
    if (infiniteEndCb) infiniteEndCb(grade);
}

void TowerLogic::InfiniteBuy(int infiniteSeasonId, int shopId, int pickId, int count,
                             std::function<void(const std::vector<foundation::ResultItemRef>&)> cb, Action failed) {
    _buyInfiniteCb = std::move(cb);
    // Paid in stars: after any failure the holdings and the world map's states (the stars, the goods bought) are
    // asked again, and then the shop redraws.
    ContentsLogic::SendPaid(
        "tower/infinite_buy", &TowerLogic::AfterInfiniteBuy, std::move(failed),
        {{"infinite_season_id", infiniteSeasonId}, {"shop_id", shopId}, {"pick_id", pickId}, {"count", count}});
}

void TowerLogic::AfterInfiniteBuy(Response& res) {
    const Json& r = res.json;
    TowerDataSet::SetPlayerTowerInfiniteShop(key(r, PlayerTowerInfiniteShop::KEY));
    // The shop and the gained lines are applied before TowerInfiniteShopBuy is published, so
    // listeners find the new state. A null list reaches the callback as an empty one.
    auto gained = foundation::ResultItemUtil::setResultItemAndGetAcquireList(r);
    foundation::MM::pub(foundation::MMKey::TowerInfiniteShopBuy);
    if (_buyInfiniteCb) _buyInfiniteCb(gained ? *gained : std::vector<foundation::ResultItemRef>{});
    ServerOverlay::hide();
}

void TowerLogic::InfiniteRollbackClaim(std::function<void(const std::vector<foundation::ResultItemRef>&)> cb,
                                       Action failCb) {
    _rollbackCb = std::move(cb);
    _rollbackFailCb = std::move(failCb);
    // The season id goes out as 0, whatever season is held. Both outcomes have their own handler,
    // and each hides the overlay before calling back.
    ServerOverlay::send("tower/infinite_rollback_claim", &TowerLogic::AfterInfiniteRollbackClaim,
                        &TowerLogic::AfterInfiniteRollbackClaimFail, {{"season_id", 0}});
}

void TowerLogic::AfterInfiniteRollbackClaim(Response& res) {
    const Json& r = res.json;
    TowerDataSet::setPlayerTowerInfinite(key(r, "player_tower_infinite"));
    // Marked here without reading the reply, so the callback already sees the reward as claimed;
    // the next endless page load overwrites it.
    TowerDataSet::claimed = 1;
    auto gained = foundation::ResultItemUtil::setResultItemAndGetAcquireList(r);
    ServerOverlay::hide();
    if (_rollbackCb) _rollbackCb(gained ? *gained : std::vector<foundation::ResultItemRef>{});
}

void TowerLogic::AfterInfiniteRollbackClaimFail(Response&) {
    ServerOverlay::hide();
    if (_rollbackFailCb) _rollbackFailCb();
}

// Judges one condition, with `value` read according to the type: a head count, seconds, an
// attribute number or a hero's model id. The switch runs on plain ints, so a type number outside
// the listed ones reaches the default and is not met.
bool TowerLogic::checkGrade(const std::vector<TowerFightHero>& heroList, float clearTime,
                            const TowerInfiniteGradeModel& grade) {
    using G = TowerInfiniteGradeModel::GradeType;
    using foundation::Attribute;
    // Counts only heroes still standing. With two fire heroes, one of them fallen, the count is 1,
    // so a value of 2 fails.
    auto living = [&](Attribute a) {
        return static_cast<int>(
            std::count_if(heroList.begin(), heroList.end(), [a](auto& h) { return h.alive && h.attribute == a; }));
    };
    auto any = [&](auto&& test) { return std::any_of(heroList.begin(), heroList.end(), test); };
    int v = grade.value;
    switch (static_cast<int>(grade.gradeType)) {
        case static_cast<int>(G::Clear):
            return true;
        case static_cast<int>(G::Survive):
            return static_cast<int>(heroList.size()) >= v;  // fallen heroes count too
        case static_cast<int>(G::FireSurvive):
            return living(Attribute::Fire) >= v;
        case static_cast<int>(G::WaterSurvive):
            return living(Attribute::Water) >= v;
        case static_cast<int>(G::EarthSurvive):
            return living(Attribute::Earth) >= v;
        case static_cast<int>(G::WindSurvive):
            return living(Attribute::Wind) >= v;
        case static_cast<int>(G::ClearTimeUnder):
            // The limit is inclusive: with a value of 60, a time of 60.0 passes and 60.5 does not.
            return clearTime <= static_cast<float>(v);
        case static_cast<int>(G::SameAttribute): {
            if (heroList.empty()) return false;
            std::map<Attribute, int> groups;
            int largest = 0;
            // A new attribute starts at 0 in the map, so the running count can be compared at
            // once. Fire, fire, water gives a largest group of 2: a value of 2 is met, 3 is not.
            // Fallen heroes count, and the empty test above refuses an empty party even for a
            // value of 0.
            for (auto& h : heroList) largest = std::max(largest, ++groups[h.attribute]);
            return largest >= v;
        }
        case static_cast<int>(G::DoNotUseAttribute):
            // Fallen heroes count as used here, as in the hero conditions below. An empty party
            // meets both "do not use" conditions, since nobody breaks them.
            return !any([v](auto& h) { return static_cast<int>(h.attribute) == v; });
        case static_cast<int>(G::UseHero):
            return any([v](auto& h) { return h.modelId == v; });
        case static_cast<int>(G::DoNotUseHero):
            return !any([v](auto& h) { return h.modelId == v; });
        case static_cast<int>(G::UseHeroGrade5):
            // Grade, like awake in the next case, must equal 5 exactly; a higher number does not
            // meet the condition.
            return any([v](auto& h) { return h.modelId == v && h.grade == 5; });
        case static_cast<int>(G::UseHeroAwake5):
            return any([v](auto& h) { return h.modelId == v && h.awake == 5; });
        default:
            return false;
    }
}

// Looks up the held floor's row and judges its conditions in slot order, so a character's place
// tells which star it is: meeting the first and third gives "101". With no tower or no row the
// result is "000".
std::string TowerLogic::ClearGradeText(const std::vector<TowerFightHero>& heroList, float clearTime) {
    auto tower = TowerDataSet::getPlayerTowerInfinite();
    auto row =
        tower ? TowerDataSet::getTowerInfiniteFloorModel(TowerDataSet::infiniteTowerId(), tower->floor) : nullptr;
    std::string out;
    for (int slot = 1; slot <= 3; ++slot) {
        Ref<TowerInfiniteGradeModel> grade;
        if (row)
            if (auto it = row->gradeIdMap.find(slot); it != row->gradeIdMap.end())
                grade = TowerDataSet::getTowerInfiniteGradeModel(it->second);
        // Binds as (grade && checkGrade(...)) ? "1" : "0", so a slot with no condition in the
        // tables writes "0" and the text keeps its three characters.
        out += grade && checkGrade(heroList, clearTime, *grade) ? "1" : "0";
    }
    return out;
}

}  // namespace features

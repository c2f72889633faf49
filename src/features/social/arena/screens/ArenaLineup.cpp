/*
 * Draws one hero's formation place, the popup that details an arena opponent, and the damage
 * statistics shown after a battle. Both popups take their input from a param built by their own
 * MakeParam and read it back in onActivate. The opponent popup keeps the target and its hiding
 * pattern and fills captain and hero places from these two; its battle button goes through
 * ArenaStartBattle and ends in AfterStart or AfterStartFail. The statistics popup first finds the
 * highest damage dealt and taken across both combat logs, then hands these to both sides, so that
 * their bars share one scale.
 */
#include "features/social/arena/screens/ArenaLineup.h"

#include <cmath>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/text/Markup.h"
#include "features/battle/battle/engine/CombatLogManager.h"
#include "features/battle/battle/engine/CombatMain.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/SDManager.h"
#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/gear/data/EmblemDataSet.h"
#include "features/gear/screens/EmblemScreens.h"
#include "features/heroes/data/Hero.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/ObjHeroGradeGrid.h"
#include "features/platform/sdk/PluginManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/social/arena/screens/ArenaPanels.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::CommonEnumUtil;
using foundation::Locale;
using foundation::ZUtil;

namespace {
// Switches the object on as well as setting its picture, because an earlier hide may have left the
// same image off.
void showIcon(engine::Image* image, const foundation::SpriteKey& key) {
    if (!image) return;
    image->setSprite(std::string_view(key.name));
    image->gameObject().setActive(true);
}
void hide(engine::Component* c) {
    if (c) c->gameObject().setActive(false);
}
}  // namespace

// ---- a formation place ----

void SlotArenaBattleInfo::SetClickCallback(int slotIndex, std::function<void(int)> cb) {
    _clickSlotIndex = slotIndex;
    _clickCb = std::move(cb);
    // The listener is added once and reads the index and callback from the members at click time,
    // so a later call just replaces what a click does. Adding it again would run the callback
    // twice per click.
    if (_thisBtn && !_clickBound) {
        _clickBound = true;
        _thisBtn->onClick.add(*this, [this] {
            if (_clickCb) _clickCb(_clickSlotIndex);
        });
    }
}

void SlotArenaBattleInfo::HideIcons() {
    hide(_roleImg.get());
    if (_attributeImage) hide(_attributeImage.get());
    if (_slotEmblem) hide(_slotEmblem.get());
}

// Handles three cases in turn: a fully hidden place, an empty one (hero id 0) and a hero. The
// dying mark goes off first, so a caller that wants it must call BuildHp or BuildPartyStatusHp
// after this method, not before.
void SlotArenaBattleInfo::Build(int slotId, const PartyHeroView& view, int level, BlindType blind, int reinforce) {
    if (_dyingObj) _dyingObj->setActive(false);
    if (blind == BlindType::Full) {
        _slotFormation->Build(slotId, view.hero_id, view.set_skin, false, true);
        // Grade 0 is passed instead of the view's own, as the stars would otherwise tell something
        // about the hidden hero.
        _objHeroGradeGrid->BuildGrade(0, 0);
        _nameText->setText("???");
        _levelText->setText("");
        return HideIcons();
    }
    _slotFormation->Build(slotId, view.hero_id, view.set_skin, false, false);
    _objHeroGradeGrid->BuildGrade(view.grade, view.awake);
    if (view.hero_id == 0) {
        _nameText->setText("");
        _levelText->setText("");
        return HideIcons();
    }
    _nameText->setText(HeroDataSet::GetName(view.hero_id));
    if (auto row = HeroDataSet::getHeroModel(view.hero_id)) {
        showIcon(_roleImg.get(), CommonEnumUtil::getRoleSprite(row->role));
        if (_attributeImage) showIcon(_attributeImage.get(), CommonEnumUtil::getAttributeSprite(row->attribute));
    }
    if (_slotEmblem) {
        // The badge tells the emblem's level here; it opens nothing.
        _slotEmblem->_thisBtn->interactable = false;
        // With a negative reinforce the level is that of the player's own emblem for this hero, or
        // 0 without one. A level of 0, given or found, hides the badge.
        if (reinforce < 0) {
            auto own = EmblemDataSet::GetPlayerEmblem(view.hero_id);
            reinforce = own ? own->reinforce : 0;
        }
        _slotEmblem->gameObject().setActive(reinforce > 0);
        if (reinforce > 0) _slotEmblem->OnActivate(view.hero_id, true, false, reinforce);
    }
    // In Level mode just this number goes through the blind notation; name, stars and icons above
    // are the real ones.
    _levelText->setText(Locale::getValue(
        "COMMON.LEVEL", blind == BlindType::Level ? ZUtil::commaNotationBlind(level, 2) : ZUtil::commaNotation(level)));
}

int SlotArenaBattleInfo::RoundHpPercent(float ratio) {
    // The comparison is negated so that NaN, which fails it, ends here together with the negative
    // ratios and reads 0.
    if (!(ratio >= 0.0f)) return 0;
    // Without this line the cap below would turn infinity into a full 100.
    if (std::isinf(ratio)) return 0;
    // Adding a half before the floor rounds to the nearest percent: 0.456 becomes 45.6, then 46.1,
    // then 46. A ratio above 1 is cut to 1 first, so 1.2 reads 100.
    float q = std::floor(std::min(ratio, 1.0f) * 100.0f + 0.5f);
    return static_cast<int>(std::clamp(q, 0.0f, 100.0f));
}

void SlotArenaBattleInfo::BuildHp(int heroId) {
    auto state = IslandsDataSet::GetPlayerIslandsHero(heroId);
    // The bar stays full when the hero has no islands state or its maximum is below 1, which also
    // keeps the division away from zero.
    float ratio = 1;
    if (state && state->max_hp_base >= 1)
        ratio = std::clamp(static_cast<float>(state->hp) / static_cast<float>(state->max_hp_base), 0.0f, 1.0f);
    if (_dyingObj) _dyingObj->setActive(state && state->IsDying());
    BuildHp(heroId, ratio);
}

// A hero id of 0 or less hides bar and text and ends here. Otherwise text, bar and fill picture
// all use the one rounded percent, so they cannot disagree: a ratio of 0.296 shows 30% with the
// second picture, not the first.
void SlotArenaBattleInfo::BuildHp(int heroId, float ratio) {
    bool on = heroId > 0;
    if (_hpSlider) _hpSlider->gameObject().setActive(on);
    if (_hpText) _hpText->gameObject().setActive(on);
    if (!on) return;
    int q = RoundHpPercent(ratio);
    if (_hpSlider) {
        _hpSlider->setRange(0, 100);
        _hpSlider->setValue(static_cast<float>(q));
    }
    if (_hpText) _hpText->setText(std::to_string(q) + "%");
    if (_hpFillImage && !_hpFillSprites.empty()) {
        // The index is capped at the list's last entry, so a shorter list still works: with two
        // pictures, 80% picks 2 and ends on 1. An empty name leaves the picture as it is.
        size_t k = q < 30 ? 0 : q < 60 ? 1 : 2;
        const auto& name = _hpFillSprites[std::min(k, _hpFillSprites.size() - 1)];
        if (!name.empty()) _hpFillImage->setSprite(ResourceManager::getSprite(name));
    }
}

void SlotArenaBattleInfo::BuildPartyStatusHp(int heroId, int64_t hp, int64_t maxHp, const std::string& status) {
    // The mark follows the given status alone, whatever hp says, and the player's islands state is
    // not consulted.
    if (_dyingObj) _dyingObj->setActive(status == "dying");
    // Both integers become floats before the division; as integers, 50 / 200 would give 0 instead
    // of 0.25.
    float ratio = maxHp >= 1 ? std::clamp(static_cast<float>(hp) / static_cast<float>(maxHp), 0.0f, 1.0f) : 1.0f;
    BuildHp(heroId, ratio);
}

// ---- the line-up popup ----

ParamRef PopupArenaBattleInfo::MakeParam(const ArenaTargetInfo& target, const std::string& blindInfo) {
    auto p = ::makeParam();
    // The two keys have to match those read in onActivate, where an unknown key yields the default
    // value.
    p->set("arenaTargetInfo", target);
    p->set("blindInfo", blindInfo);
    return p;
}

void PopupArenaBattleInfo::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _battleBtn->onClick.add(*this, [this] { OnClickBattleBtn(); });
}

void PopupArenaBattleInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Both members are replaced on each activation, also when there is no param, so nothing of a
    // previously shown opponent remains.
    _arenaTargetInfo = param ? param->getOr<ArenaTargetInfo>("arenaTargetInfo", ArenaTargetInfo()) : ArenaTargetInfo();
    _blindInfo = param ? param->getOr<std::string>("blindInfo", "") : "";
    Build();
}

void PopupArenaBattleInfo::Build() {
    BuildCaptainSD();
    BuildCaptainInfo();
    BuildHeroList();
}

void PopupArenaBattleInfo::BuildCaptainSD() {
    // A non-empty pattern hides the captain altogether, whichever hero places it names.
    bool hidden = !_blindInfo.empty();
    _captainBlindObj->setActive(hidden);
    _captainSD->gameObject().setActive(false);
    _loadingObj->setActive(!hidden);
    if (hidden) return;
    // Loading may finish after the popup is gone, so the callback holds handles and checks each
    // one before use.
    auto figure = _captainSD->handle<engine::SkeletonGraphic>();
    auto loading = _loadingObj->handle();
    // The figure is hidden while it loads; once loaded it shows in the loading mark's place, or it never would.
    SDManager::loadCaptainAssetUI(&*_captainSD, _arenaTargetInfo.captainView, "idle_general", [figure, loading] {
        if (auto* f = figure.tryGet()) f->gameObject().setActive(true);
        if (auto* l = loading.tryGet()) l->setActive(false);
    });
}

void PopupArenaBattleInfo::BuildCaptainInfo() {
    const auto& t = _arenaTargetInfo;
    int level = t.playerCaptain ? t.playerCaptain->level : 0;
    // Returns before the opponent's real name, rank, score or grade is written. The level alone is
    // passed on, through the blind notation.
    if (!_blindInfo.empty()) {
        _captainGrade->BuildGrade(0, 0);
        _nameText->setText("???");
        _rankingText->setText("-");
        _captainRoleImg->gameObject().setActive(false);
        _captainAttributeImg->gameObject().setActive(false);
        _scoreText->setText("-");
        _levelText->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotationBlind(level, 2)));
        return;
    }
    _captainGrade->BuildGrade(t.captainView ? t.captainView->grade : 0, t.captainView ? t.captainView->awake : 0);
    // The name comes from the opponent's data, so it is escaped to keep the label from reading
    // markup in it.
    _nameText->setText(engine::markup::escapeLine(t.name));
    _rankingText->setText(
        Locale::getValue("COMMON.RANK_PLACE", t.ranking == 0 ? std::string("-") : ZUtil::commaNotation(t.ranking)));
    // Both icons go off before the party view is checked; without one, the role and element of an
    // opponent shown earlier would stay on screen.
    _captainRoleImg->gameObject().setActive(false);
    _captainAttributeImg->gameObject().setActive(false);
    if (t.partyView) {
        showIcon(&*_captainRoleImg, CommonEnumUtil::getRoleSprite(t.partyView->role));
        showIcon(&*_captainAttributeImg, CommonEnumUtil::getAttributeSprite(t.partyView->attribute));
    }
    _scoreText->setText(ArenaDataSet::GetScoreStr(t.score));
    _levelText->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(level)));
}

void PopupArenaBattleInfo::BuildHeroList() {
    const auto& t = _arenaTargetInfo;
    // The candidate row's own reading of the pattern: the same places hide here.
    auto hidden = SlotArenaSeed::HiddenPlaces(_blindInfo, _heroList.size());
    for (size_t p = 0; p < _heroList.size(); ++p) {
        using B = SlotArenaBattleInfo::BlindType;
        // With the pattern "135" places 1, 3 and 5 are Full and places 0, 2 and 4 are Level.
        // Without a pattern each place is None.
        B blind = hidden[p] ? B::Full : _blindInfo.empty() ? B::None : B::Level;
        // Stands in when the opponent has no party view, a shorter one or a null entry at this
        // place. It is a named local so that the reference below can bind to it.
        PartyHeroView empty;
        const PartyHeroView& view = t.partyView && p < t.partyView->heroViewList.size() && t.partyView->heroViewList[p]
                                        ? *t.partyView->heroViewList[p]
                                        : empty;
        // The hero list is bounded separately from the view list, as their lengths need not agree.
        // A place without a hero gets level 0.
        auto hero = p < t.partyHeroList.size() ? t.partyHeroList[p] : nullptr;
        int level = hero && hero->hero_id != 0 ? hero->GetEnemyHeroLevel(PartyType::None) : 0;
        _heroList[static_cast<long long>(p)].Build(static_cast<int>(p), view, level, blind, -1);
    }
}

void PopupArenaBattleInfo::OnClickBattleBtn() {
    // A candidate the offer left empty names nobody: no start is asked against it, as on its row.
    if (_arenaTargetInfo.playerId == 0) return;
    // The start is answered later, so its callbacks go through a handle and do nothing once the
    // popup is gone.
    auto self = handle<PopupArenaBattleInfo>();
    ArenaStartBattle(
        _arenaTargetInfo.playerId,
        [self] {
            if (auto* s = self.tryGet()) s->AfterStart();
        },
        [self] {
            if (auto* s = self.tryGet()) s->AfterStartFail();
        });
}

void PopupArenaBattleInfo::AfterStart() {
    UIManager::hide(*this);
    platform::PluginManager::LogEvent("log_mode_Arena_combat", false);
    if (auto* main = CombatMain::instance()) main->changeFSMState(GameMode::ArenaReady);
}

void PopupArenaBattleInfo::AfterStartFail() {
    // Takes back the true that startAgainst published under the same key, which frees the page's
    // back key. The popup stays open.
    foundation::MM::pub(foundation::MMKey::ArenaBattleDirection, foundation::MM::Args{false});
}

// ---- the statistics ----

float SlotArenaUnit::Share(const BBNumber& value, const BBNumber& best) {
    // Guards the division: when nobody dealt or took damage the best is 0 and the bar stays empty.
    // Otherwise 30 against a best of 120 gives 0.25.
    if (!(best > BBNumber::Zero)) return 0;
    return static_cast<float>((value / best).toDouble());
}

void SlotArenaUnit::BuildEmpty() {
    _unitObj->setActive(false);
    _emptyObj->setActive(true);
}

void SlotArenaUnit::OnActivate(const PartyHeroView& view, const BBNumber& dealt, const BBNumber& taken,
                               const BBNumber& bestDealt, const BBNumber& bestTaken, bool alive) {
    _thumbImage->setSprite(ResourceManager::getHeroThumbnail(view.hero_id, view.set_skin));
    _damageDealtSlider->setValue(Share(dealt, bestDealt));
    _damageTakenSlider->setValue(Share(taken, bestTaken));
    _damageDealtText->setText(dealt.toSimpleString(0, 2));
    _damageTakenText->setText(taken.toSimpleString(0, 2));
    _deathTypeSetting->active(alive ? 0 : 1);
    _unitObj->setActive(true);
    // The mark is cleared on each fill, so BuildMVP has to be called after OnActivate.
    _mvpObj->setActive(false);
    _emptyObj->setActive(false);
}

void SlotArenaUnit::BuildMVP() { _mvpObj->setActive(true); }

// Fills one side and picks its MVP in the same pass over the places. Without a log, or for a hero
// the log does not know, damage counts as zero and the unit as standing.
void PopupArenaBattleStatistic::SlotStatistic::OnActivate(const PlayerArena* arena, const PlayerCaptain* captain,
                                                          const std::vector<Ref<PartyHeroView>>& heroes,
                                                          const CombatLogManager* log, const BBNumber& bestDealt,
                                                          const BBNumber& bestTaken, bool isWin) {
    nameText->setText(engine::markup::escapeLine(arena ? arena->name : ""));
    scoreText->setText(ArenaDataSet::GetScoreStr(arena ? arena->score : 0));
    if (captain) SDManager::loadCaptainAssetUI(&*captainSD, captain->captainView, "idle_general");
    ArenaDataSet::ShowLeagueIcon(*leagueImage, arena ? arena->league_id : 0);
    CombatUnit* leader = log ? log->GetCaptainUnit() : nullptr;
    BBNumber d = leader ? log->GetDealt(*leader) : BBNumber::Zero;
    BBNumber t = leader ? log->GetTaken(*leader) : BBNumber::Zero;
    damageDealtSlider->setValue(SlotArenaUnit::Share(d, bestDealt));
    damageTakenSlider->setValue(SlotArenaUnit::Share(t, bestTaken));
    damageDealtText->setText(d.toSimpleString(0, 2));
    damageTakenText->setText(t.toSimpleString(0, 2));
    // Type 1 is set just for a captain the log knows to have fallen; a captain missing from it
    // shows as standing.
    captainDeathTypeSetting->active(leader && !leader->IsAlive() ? 1 : 0);
    winTypeSetting->active(isWin ? 0 : 1);
    // The captain's dealt plus taken is the mark to beat, and a hero must exceed it strictly. A
    // tie goes to the captain, or else to the earlier place: captain 50 and heroes 70, 70, 60 give
    // index 0.
    BBNumber best = d + t;
    _mvpIndex = -1;
    for (size_t k = 0; k < slotList.size(); ++k) {
        auto view = k < heroes.size() ? heroes[k] : nullptr;
        if (!view || view->hero_id == 0) {
            slotList[static_cast<long long>(k)].BuildEmpty();
            continue;
        }
        CombatUnit* unit = log ? log->GetUnit(view->hero_id) : nullptr;
        BBNumber dealt = unit ? log->GetDealt(*unit) : BBNumber::Zero;
        BBNumber taken = unit ? log->GetTaken(*unit) : BBNumber::Zero;
        if (dealt + taken > best) {
            best = dealt + taken;
            _mvpIndex = static_cast<int>(k);
        }
        slotList[static_cast<long long>(k)].OnActivate(*view, dealt, taken, bestDealt, bestTaken,
                                                       unit ? unit->IsAlive() : true);
    }
    // The losing side carries no mark on captain or hero, so the index found above is dropped.
    if (!isWin) {
        _captainMVPObj->setActive(false);
        _mvpIndex = -1;
        return;
    }
    if (_mvpIndex >= 0) {
        slotList[_mvpIndex].BuildMVP();
        _captainMVPObj->setActive(false);
    } else {
        _captainMVPObj->setActive(true);
    }
}

ParamRef PopupArenaBattleStatistic::MakeParam(bool isWin) {
    auto p = ::makeParam();
    p->set("is_win", isWin);
    return p;
}

void PopupArenaBattleStatistic::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupArenaBattleStatistic::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // A missing param counts as a defeat, so the enemy side is then drawn as the winner.
    bool w = param ? param->getOr<bool>("is_win", false) : false;
    auto* main = CombatMain::instance();
    const CombatLogManager* mine = main ? CombatLogManager::getCurLog(&main->m_playerGroup) : nullptr;
    const CombatLogManager* theirs = main ? CombatLogManager::getCurLog(&main->m_enemyGroup) : nullptr;
    // The best values are taken over both logs before either side is drawn. Taken per side, two
    // bars of equal length could stand for different damage.
    BBNumber bestDealt = BBNumber::Zero, bestTaken = BBNumber::Zero;
    for (const auto* log : {mine, theirs}) {
        if (!log) continue;
        for (auto& unit : log->GetUnitList()) {
            if (!unit) continue;
            auto d = log->GetDealt(*unit), t = log->GetTaken(*unit);
            if (d > bestDealt) bestDealt = d;
            if (t > bestTaken) bestTaken = t;
        }
    }
    std::vector<Ref<PartyHeroView>> own;
    auto party = PartyDataSet::GetParty(PartyType::Arena);
    // Without an arena party six zero ids are walked instead, and each becomes a default view. The
    // views keep the party's order, since the index in the list is the place on screen.
    for (int id : party ? party->heroIdList() : std::vector<int>(6, 0)) {
        auto hero = id != 0 ? HeroDataSet::getHero(id) : nullptr;
        own.push_back(hero ? engine::makeRef<PartyHeroView>(id, hero->set_skin, hero->grade, hero->awake)
                           : engine::makeRef<PartyHeroView>());
    }
    auto arena = ArenaDataSet::getPlayerArena();
    auto captain = PlayerDataSet::GetPlayerCaptain();
    _playerSlot->OnActivate(arena.tryGet(), captain.tryGet(), own, mine, bestDealt, bestTaken, w);
    auto& enemy = ArenaDataSet::battleEnemyInfo;
    auto& target = ArenaDataSet::battleEnemyTargetInfo;
    std::vector<Ref<PartyHeroView>> theirsViews =
        target.partyView ? target.partyView->heroViewList : std::vector<Ref<PartyHeroView>>{};
    // The enemy's result is the opposite of the player's, so exactly one side gets an MVP mark.
    _enemySlot->OnActivate(enemy.playerArena.tryGet(), enemy.playerCaptain.tryGet(), theirsViews, theirs, bestDealt,
                           bestTaken, !w);
}

}  // namespace features

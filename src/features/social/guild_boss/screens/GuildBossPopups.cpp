/*
 * Fills the guild boss popups: grade and member info, rewards, last season's champions and the
 * reward for it, boss skills, the torch and the next boss. They read GuildBossDataSet when they
 * open; those that need the season's boss build at once from what is there and again when a
 * refresh brings it. The two info tabs request their own lists and accept a reply only while open.
 * Going back can lead on: the champions open the season reward while a snapshot is held, and the
 * next boss opens the reward of the grade before it.
 */
#include "features/social/guild_boss/screens/GuildBossPopups.h"

#include <algorithm>

#include "engine/animation/AnimationState.h"
#include "features/captain/screens/SDManager.h"
#include "features/social/guild/data/GuildDataSet.h"
#include "features/social/guild/screens/GuildScreenUtil.h"
#include "features/social/guild_boss/data/GuildBossDataSet.h"
#include "features/social/guild_boss/logic/GuildBossLogic.h"
#include "features/stage/data/StageTables.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/Comm.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;
using Target = foundation::ResultItem::Target;

namespace {

// An empty key clears the image, so that no earlier boss's picture stays in it.
void showSprite(engine::Image& image, const foundation::SpriteKey& key) {
    image.setSprite(key.empty() ? nullptr : ::ResourceManager::getSpriteFromAtlas(key.atlas, key.name));
}

/// The season's boss and the boss row of one of its grades.
Ref<GuildBossModel> seasonBoss() {
    // Null when no season has come in yet or its boss has no row; refreshSeasonThen takes this as
    // its sign to ask.
    auto season = GuildBossDataSet::GetGuildBossSeason();
    return season ? GuildBossDataSet::GetBossModel(season->guild_boss_id) : nullptr;
}

// Goes from the grade's row to the monster's row by its monster_id. If either is missing the
// result is null, and the callers then leave the picture, name and element as they were.
Ref<GuildBossMonsterModel> monsterOfGrade(const Ref<GuildBossModel>& boss, int grade) {
    auto row = boss ? GuildBossDataSet::GetMonsterGradeModel(boss->monster_grade_id, grade) : nullptr;
    return row ? GuildBossDataSet::GetMonsterModel(row->monster_id) : nullptr;
}

/// The popups read the season that the page's reply brought. Opened without it (the page not visited since the
/// sign-in), a popup asks for the guild boss's state first and builds when it comes; before the sign-in it shows
/// what it has.
template <class Popup>
bool refreshSeasonThen(Popup& popup, std::function<void(Popup&)> build) {
    // False means that no request was made: either the season is there already, or there is nobody
    // to ask. The caller has built once by then in both cases.
    if (seasonBoss() || !GuildBossLogic::CanAsk()) return false;
    // The `template` keyword is needed because the popup's type is a template parameter; without
    // it the compiler would read the `<` as a comparison.
    auto self = popup.template handle<Popup>();
    GuildBossLogic::Refresh([self, build] {
        // A closed popup can still exist, so a live handle is not enough; one that is inactive
        // when the reply comes is not built.
        if (auto* p = self.tryGet(); p && p->gameObject().activeSelf()) build(*p);
    });
    return true;
}

// A grade without a row needs 0, which the callers print like any other number.
int needOf(int grade) {
    auto row = GuildBossDataSet::GetMonsterGradeModelBySeason(grade);
    return row ? row->need_purify : 0;
}

}  // namespace

// ---- boss info: the grade tab

void PanelGuildBossInfoGrade::OnCreate() {
    _guildCoinSlot->OnCreate();
    _rankingScrollInterface.Create(*_rankingScroll, *_tempSlot, RowsMadeAhead);
    // The stepper walks the grades and calls BuildInfo on a move. The direction is not used there,
    // because BuildInfo reads the grade it has to draw through Grade().
    _gradeMove = std::make_unique<LinkedListMove<int>>(
        false, [this](bool right) { BuildInfo(right); }, &*_prevGradeBtn, &*_nextGradeBtn, nullptr, std::nullopt);
}

void PanelGuildBossInfoGrade::OnActivate(int grade) {
    // The panel shows when its toggle says so, once the popup is up; its list may be answered before that.
    _active = true;
    _model = seasonBoss();
    // For grade 3 with rows for 1 to 5 the list becomes 1, 2, 3, 4. At grade 5 it ends at 5, as
    // there is no row for 6.
    _grades.clear();
    // Every grade up to one above the current one that the boss has a row for.
    for (int g = 1; g <= grade + 1; ++g)
        if (_model && GuildBossDataSet::GetMonsterGradeModel(_model->monster_grade_id, g)) _grades.push_back(g);
    // The grade the guild stands at is always a stop, even where the table has no row of its own for it (the data
    // set then answers with a lower row): a stepper whose start is not in its list has no current grade to draw.
    if (std::find(_grades.begin(), _grades.end(), grade) == _grades.end()) _grades.push_back(grade);
    // A grade added without a row lands at the end, perhaps behind a higher one. With grade 3 and
    // rows for 1, 2 and 4 the list is 1, 2, 4, 3 until this sort, and the stepper would go through
    // it in that order.
    std::sort(_grades.begin(), _grades.end());
    // The stepper is given the address of the list, so the list has to be a member that lives as
    // long as the panel.
    _gradeMove->SetData(&_grades, grade);
    BuildInfo(false);
}

// Draws the grade the stepper stands at, then asks for the members who fought at it; their list
// arrives later in AfterList.
void PanelGuildBossInfoGrade::BuildInfo(bool) {
    int grade = Grade();
    _gradeText->setText(GuildBossDataSet::GetGradeStr(grade));
    if (auto m = monsterOfGrade(_model, grade)) {
        showSprite(*_bossThumb, GuildBossDataSet::GetBossThumb(m->monster_id));
        _nameText->setText(GuildBossDataSet::GetGuildBossName(m->monster_id));
        _attributeType->active(static_cast<int>(m->attribute));
    }
    int need = needOf(grade);
    _needPurifyCountText->setText(" / " + ZUtil::commaNotation(need));
    auto monster = GuildBossDataSet::GetGuildBossMonster();
    // Without the monster's state the guild counts as standing at grade 1.
    int current = monster ? monster->grade : 1;
    const char* state = "GUILDBOSS.INFO_STATE_NONE";
    // Grades below the current one are complete, so they show their full need. With a need of 50
    // at each grade and the guild at grade 3, grade 2 shows 50 / 50, grade 3 the count so far / 50
    // and grade 4 shows 0 / 50.
    if (grade < current) {
        _purifyCountText->setText(ZUtil::commaNotation(need));
        state = "GUILDBOSS.INFO_STATE_CLEAR";
    } else if (grade == current) {
        _purifyCountText->setText(ZUtil::commaNotation(monster ? monster->purify_count : 0));
        state = "GUILDBOSS.INFO_STATE_ONGOING";
    } else {
        _purifyCountText->setText("0");
    }
    _stateText->setText(Locale::get("GUILDBOSS.INFO_STATE") + ": " + Locale::get(state));
    auto reward = GuildBossDataSet::GetRewardModel(grade);
    _guildCoinSlot->BuildInfo(Target::GuildCoin, 0, BBNumber(reward ? reward->purify_guild_coin : 0));
    // Before the login there is no game server to ask; the list stays as it was.
    if (foundation::Comm::site(foundation::CommType::main))
        GuildBossLogic::GetBattleMember(grade, [this](auto list) { AfterList(std::move(list)); });
}

void PanelGuildBossInfoGrade::AfterList(std::vector<Ref<PlayerGuildBossBattleInfo>> list) {
    // A reply that comes after the popup closed would fill the emptied list, and the next opening would show that
    // grade's members until its own reply comes.
    if (!_active) return;
    auto rows = SlotGuildBossMemberRanking::RowsOf(GuildBossDataSet::SortByPurifyCount(std::move(list)));
    // Has to be asked before the next line moves the rows away.
    _emptyObj->setActive(rows.empty());
    _rankingScrollInterface.Build(std::move(rows));
}

void PanelGuildBossInfoGrade::OnDeactivate() {
    _active = false;
    // Emptied on closing, so that the next opening does not begin with the rows of the grade
    // viewed last.
    _rankingScrollInterface.Build({});
    // The toggles are not touched here; PopupGuildBossInfo::AfterActivate brings the panel back
    // through the grade toggle.
    gameObject().setActive(false);
}

// ---- boss info: the member tab

ParamRef SlotGuildBossInfoMember::MakeParam(const Ref<PlayerGuildBoss>& playerGuildBoss) {
    auto p = makeParam();
    p->set("playerGuildBoss", playerGuildBoss);
    return p;
}

void SlotGuildBossInfoMember::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    // A param without the player's state leaves the slot as it is.
    if (auto p = param.getOr<Ref<PlayerGuildBoss>>("playerGuildBoss", nullptr)) Build(*p);
}

void SlotGuildBossInfoMember::Build(const PlayerGuildBoss& p) {
    auto m = GuildDataSet::getGuildMember(p.player_id);
    if (!m) {
        // A member who has left since.
        _nameText->setText(Locale::get("GUILD.TEAMWORK_QUIT_NAME"));
        _positionType->active(static_cast<int>(PlayerGuild::MemberPosition::member));
        _captainLoadingObj->setActive(false);
        _captainSD->gameObject().setActive(false);
        // Both effects on is how a member with no tickets left looks below, where the effects
        // stand for tickets already used.
        _ticketEffect1->setActive(true);
        _ticketEffect2->setActive(true);
        _totalCountText->setText(Locale::getValue("GUILDBOSS.POPUP_LOG_TOTAL", std::string("0")));
        return;
    }
    _nameText->setText(GuildScreenUtil::Name(m->player_name));
    _positionType->active(static_cast<int>(m->position));
    _captainLoadingObj->setActive(true);
    _captainSD->gameObject().setActive(false);
    // The loader shows the figure once its look is in; a look that does not load leaves it hidden.
    auto loading = _captainLoadingObj->handle();
    SDManager::loadCaptainAssetUI(&*_captainSD, m->captainView ? m->captainView : SDManager::DefaultView(), "",
                                  [loading] {
                                      if (auto* l = loading.tryGet()) l->setActive(false);
                                  });
    auto c = GuildBossDataSet::GetConst();
    int max = c ? c->max_ticket : 0;
    // With a maximum of 2, two tickets show no effect, one ticket shows the second effect, and
    // none shows both. If the constants are not there the maximum is 0, so any count passes as
    // full and both effects stay off.
    bool full = p.ticket >= max;
    _ticketEffect1->setActive(!full && p.ticket != 1);
    _ticketEffect2->setActive(!full);
    _totalCountText->setText(Locale::getValue("GUILDBOSS.POPUP_LOG_TOTAL", ZUtil::commaNotation(p.battle_count)));
}

void PanelGuildBossInfoMember::OnCreate() { _scrollInterface.Create(*_scroll, *_tempSlot, RowsMadeAhead); }

void PanelGuildBossInfoMember::OnActivate() {
    // Set before the request, so that a reply which comes straight away is not turned down by
    // BuildScroll.
    _active = true;
    if (foundation::Comm::site(foundation::CommType::main))
        GuildBossLogic::GetMemberGuildBoss([this](auto list) { BuildScroll(std::move(list)); });
}

void PanelGuildBossInfoMember::BuildScroll(std::vector<Ref<PlayerGuildBoss>> list) {
    // A reply that comes after closing would fill the list that OnDeactivate has just emptied.
    if (!_active) return;
    std::vector<ParamRef> rows;
    for (auto& p : list) rows.push_back(SlotGuildBossInfoMember::MakeParam(p));
    _scrollInterface.Build(std::move(rows));
}

void PanelGuildBossInfoMember::OnDeactivate() {
    _active = false;
    _scrollInterface.Build({});
    gameObject().setActive(false);
}

ParamRef PopupGuildBossInfo::MakeParam(int grade) {
    auto p = makeParam();
    p->set("grade", grade);
    return p;
}

void PopupGuildBossInfo::onCreate() {
    UIBase::onCreate();
    _gradeToggle->onValueChanged.add(*this, [this](bool on) { OnChangeGradeToggle(on); });
    _guildMemberToggle->onValueChanged.add(*this, [this](bool on) { OnChangeGuildMemberToggle(on); });
    _gradePanel->OnCreate();
    _memberPanel->OnCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupGuildBossInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    int grade = param ? param->getOr<int>("grade", 1) : 1;
    _gradePanel->OnActivate(grade);
    // The first build works with what the data set has. If the season had to be asked for, the
    // grade tab is built again with the same grade when it arrives.
    refreshSeasonThen<PopupGuildBossInfo>(*this, [grade](PopupGuildBossInfo& p) { p._gradePanel->OnActivate(grade); });
    // The member tab asks for its list even while the grade tab is in front, so the list can be
    // there by the time the tab is chosen.
    _memberPanel->OnActivate();
}

// Closing hides both panels but leaves the toggles as they are. If the grade toggle is still on,
// switching it on again would change nothing, so its handler is called directly to show the panel.
void PopupGuildBossInfo::AfterActivate() {
    UIBase::AfterActivate();
    // Every opening starts on the grade tab; switching its toggle on shows it and puts the member tab's toggle off.
    if (_gradeToggle->isOn())
        OnChangeGradeToggle(true);
    else
        _gradeToggle->setOn(true);
}

void PopupGuildBossInfo::onDeactivate() {
    UIBase::onDeactivate();
    _gradePanel->OnDeactivate();
    _memberPanel->OnDeactivate();
}

void PopupGuildBossInfo::OnChangeGradeToggle(bool isOn) { _gradePanel->gameObject().setActive(isOn); }
void PopupGuildBossInfo::OnChangeGuildMemberToggle(bool isOn) { _memberPanel->gameObject().setActive(isOn); }

// ---- rewards

ParamRef PopupGuildBossReward::MakeParam(int grade) {
    auto p = makeParam();
    p->set("grade", grade);
    return p;
}

void PopupGuildBossReward::onCreate() {
    UIBase::onCreate();
    _guildCoinSlot->OnCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupGuildBossReward::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _grade = param ? param->getOr<int>("grade", 1) : 1;
    // Read anew on each opening, so a season that has changed since does not leave the old boss
    // here.
    _guildBossModel = seasonBoss();
    Build();
    refreshSeasonThen<PopupGuildBossReward>(*this, [](PopupGuildBossReward& p) { p.Build(); });
}

void PopupGuildBossReward::Build() {
    // Fills the gap on the second build, after a refresh: onActivate found no season, and the
    // reply may have brought one.
    if (!_guildBossModel) _guildBossModel = seasonBoss();
    _gradeText->setText(GuildBossDataSet::GetGradeStr(_grade));
    if (auto m = monsterOfGrade(_guildBossModel, _grade)) {
        showSprite(*_bossThumb, GuildBossDataSet::GetBossThumb(m->monster_id));
        _nameText->setText(GuildBossDataSet::GetGuildBossName(m->monster_id));
        _attributeUiTypeSetting->active(static_cast<int>(m->attribute));
    }
    int need = needOf(_grade);
    // The reward is drawn for the grade as completed, so both numbers are the need: a need of 50
    // reads 50 / 50.
    _purifyCountText->setText(ZUtil::commaNotation(need));
    _needPurifyCountText->setText(" / " + ZUtil::commaNotation(need));
    auto reward = GuildBossDataSet::GetRewardModel(_grade);
    _guildCoinSlot->BuildInfo(Target::GuildCoin, 0, BBNumber(reward ? reward->purify_guild_coin : 0));
}

ParamRef SlotGuildBossRewardInfo::MakeParam(const Ref<GuildBossSeasonRewardModel>& model) {
    auto p = makeParam();
    p->set("model", model);
    return p;
}

void SlotGuildBossRewardInfo::OnCreate() {
    CustomSlotInterface::OnCreate();
    _randomItemBtn->OnCreate();
    _pickFamiliarBtn->OnCreate();
    _guildFrameBtn->OnCreate();
}

void SlotGuildBossRewardInfo::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    auto m = param.getOr<Ref<GuildBossSeasonRewardModel>>("model", nullptr);
    if (!m) return;
    // Switches a slot on or off for every row and fills it only when on, so a slot used before for
    // another row does not keep a reward this one lacks.
    auto show = [](SlotResultRewardBtn& slot, bool on, Target t, int id, int amount) {
        slot.gameObject().setActive(on);
        if (on) slot.BuildInfo(t, id, BBNumber(amount));
    };
    show(*_pickFamiliarBtn, m->pick_familiar_soul_amount != 0, Target::PickFamiliarSoul, m->pick_familiar_soul_id,
         m->pick_familiar_soul_amount);
    show(*_randomItemBtn, m->random_hero_count != 0, Target::PickSoul, m->random_hero_id, m->random_hero_count);
    // A frame is one thing, named with no amount.
    _guildFrameBtn->gameObject().setActive(m->guild_frame_id != 0);
    if (m->guild_frame_id != 0) _guildFrameBtn->BuildKind(Target::GuildFrame, m->guild_frame_id);
    // The same two numbers are either percentages or places. For percentages, 11 and 30 read "11%
    // ~ 30%".
    if (m->IsPercent()) {
        _rankingText->setText(ZUtil::commaNotation(m->start) + "% ~ " + ZUtil::commaNotation(m->end) + "%");
        return;
    }
    std::string text = Locale::getValue("GUILDBOSS.RANKING_UNIT", ZUtil::commaNotation(m->start));
    // Places are a span only when the ends differ: 4 and 10 give both in the rank's wording with "
    // ~" between them, while 1 and 1 give the single place.
    if (m->start != m->end) text += " ~" + Locale::getValue("GUILDBOSS.RANKING_UNIT", ZUtil::commaNotation(m->end));
    _rankingText->setText(text);
}

void PopupGuildBossRewardInfo::onCreate() {
    UIBase::onCreate();
    _seasonToggle->onValueChanged.add(*this, [this](bool on) { OnChangeSeasonToggle(on); });
    _battleToggle->onValueChanged.add(*this, [this](bool on) { OnChangeBattleToggle(on); });
    for (auto* slot :
         {&*_battleFameSlot, &*_battleGuildCoinSlot, &*_battleGuildContributionSlot, &*_purifyGuildCoinSlot})
        slot->OnCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _scrollInterface.Create(*_scroll, *_tempSlot, RowsMadeAhead);
    // The kinds of reward a battle and a purification give.
    _battleFameSlot->BuildKind(Target::GuildFame, 0);
    _battleGuildCoinSlot->BuildKind(Target::GuildCoin, 0);
    _battleGuildContributionSlot->BuildKind(Target::GuildContribution, 0);
    _purifyGuildCoinSlot->BuildKind(Target::GuildCoin, 0);
    // Called by hand so that the page shown agrees with the toggle from the start, before any
    // change of it has been announced.
    OnChangeSeasonToggle(_seasonToggle->isOn());
}

void PopupGuildBossRewardInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The battle count can grow between openings, so it is written again each time, unlike the
    // fixed reward kinds set once in onCreate.
    BuildSeason();
}

void PopupGuildBossRewardInfo::BuildSeason() {
    std::vector<ParamRef> rows;
    for (auto& m : GuildBossDataSet::GetSeasonRewardModelList()) rows.push_back(SlotGuildBossRewardInfo::MakeParam(m));
    _scrollInterface.Build(std::move(rows));
    auto mine = GuildBossDataSet::GetPlayerGuildBoss();
    _battleCountText->setText(
        Locale::getValue("GUILDBOSS.REWARD_BATTLE_COUNT", ZUtil::commaNotation(mine ? mine->battle_count : 0)));
}

// Either toggle's handler sets both pages, each the opposite of the other. When one toggle goes on
// and the other off, both calls come to the same result, so their order does not matter.
void PopupGuildBossRewardInfo::OnChangeSeasonToggle(bool isOn) {
    _seasonObj->setActive(isOn);
    _battleObj->setActive(!isOn);
}

void PopupGuildBossRewardInfo::OnChangeBattleToggle(bool isOn) {
    _seasonObj->setActive(!isOn);
    _battleObj->setActive(isOn);
}

// ---- last season

void PopupGuildBossSeasonChampion::GuildSlot::OnCreate() {
    _emblemPool = std::make_unique<ObjGuildEmblemPool>(*_emblemParent);
}

void PopupGuildBossSeasonChampion::GuildSlot::OnActivate(const GuildBossSeasonHistory& history) {
    // A history entry with guild id 0 is a place nobody took.
    if (history.guild_id == 0) {
        _emblemPool->Build(0, 0);
        // The layout's own placeholder, put back so that an empty place never keeps a guild of an earlier opening.
        _guildName->setTextKey("GUILDBOSS.CHAMPION_EMPTY");
        return;
    }
    _emblemPool->Build(history.frame_id, history.thumb_id);
    // Another guild's name never reads as markup.
    _guildName->setText(GuildScreenUtil::Name(history.name));
}

void PopupGuildBossSeasonChampion::onCreate() {
    UIBase::onCreate();
    _guildSlotDic.clear();
    // The place in the layout's list decides the rank: the first slot is rank 1, the second rank
    // 2. Reordering the list would put guilds under the wrong place.
    int rank = 1;
    for (auto* slot : _guildSlotList.all()) {
        slot->OnCreate();
        _guildSlotDic[rank++] = slot;
    }
    _closeBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupGuildBossSeasonChampion::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Slots are found by the entry's own rank, so the history may come in any order. A rank that
    // has no slot is passed over.
    for (auto& h : GuildBossDataSet::GetGuildBossSeasonHistoryList())
        if (auto it = _guildSlotDic.find(h->rank); it != _guildSlotDic.end()) it->second->OnActivate(*h);
}

void PopupGuildBossSeasonChampion::onBack() {
    UIBase::onBack();
    GuildBossDataSet::SetGuildBossSeasonHistory(engine::Json());
    // The season reward draws from the snapshot, so it follows only while there is one. The
    // snapshot is cleared in that popup's own onBack, not here.
    if (GuildBossDataSet::GetGuildBossSnapshot()) UIManager::show(UI::Type::GuildBossSeasonReward);
}

void PopupGuildBossSeasonReward::onCreate() {
    UIBase::onCreate();
    _cashRewardBtn->OnCreate();
    _randomHeroRewardBtn->OnCreate();
    _frameRewardBtn->OnCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _emblemPool = std::make_unique<ObjGuildEmblemPool>(*_emblemParent);
}

void PopupGuildBossSeasonReward::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Taken once for each opening, so that the guild part and the reward part read the same
    // snapshot.
    _snapshot = GuildBossDataSet::GetGuildBossSnapshot();
    BuildGuildInfo();
    BuildReward();
}

// The emblem and the name come from the guild as it is now, the grade and the rank from the
// snapshot. Without a snapshot both numbers are 0.
void PopupGuildBossSeasonReward::BuildGuildInfo() {
    auto guild = GuildDataSet::getGuild();
    _emblemPool->Build(guild ? guild->frame_id : 0, guild ? guild->thumb_id : 0);
    _nameText->setText(guild ? GuildScreenUtil::Name(guild->name) : std::string());
    _gradeText->setText(
        Locale::getValue("GUILDBOSS.INFO_GRADE", ZUtil::commaNotation(_snapshot ? _snapshot->grade : 0)));
    _rankText->setText(
        Locale::getValue("GUILDBOSS.RANKING_UNIT", ZUtil::commaNotation(_snapshot ? _snapshot->rank : 0)));
}

// The snapshot's league picks the reward row. Without a row the cash and hero slots stay and show
// 0, while the frame slot is hidden, since a frame has no amount that could be zero.
void PopupGuildBossSeasonReward::BuildReward() {
    auto row = _snapshot ? GuildBossDataSet::GetSeasonRewardModel(_snapshot->league_id) : nullptr;
    _cashRewardBtn->BuildInfo(Target::Cash, 0, BBNumber(row ? row->cash : 0));
    _randomHeroRewardBtn->BuildInfo(Target::PickSoul, row ? row->random_hero_id : 0,
                                    BBNumber(row ? row->random_hero_count : 0));
    bool frame = row && row->guild_frame_id != 0;
    _frameRewardBtn->gameObject().setActive(frame);
    if (frame) _frameRewardBtn->BuildKind(Target::GuildFrame, row->guild_frame_id);
}

void PopupGuildBossSeasonReward::onBack() {
    UIBase::onBack();
    // Clears the snapshot once the reward has been seen; PopupGuildBossSeasonChampion::onBack
    // would otherwise find it and open this popup again.
    GuildBossDataSet::SetGuildBossSnapshot(engine::Json());
}

// ---- skills, torch and the next boss

void SlotGuildBossSkill::Build(const GuildBossMonsterModel& m) {
    showSprite(*_bossThumb, GuildBossDataSet::GetBossThumb(m.monster_id));
    _skillNameText->setText(GuildBossDataSet::GetGuildBossSkillName(m.monster_id));
    _skillDescText->setText(GuildBossDataSet::GetGuildBossSkillDesc(m.monster_id));
    _attributeType->active(static_cast<int>(m.attribute));
}

void PopupGuildBossSkill::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupGuildBossSkill::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    BuildSlotList();
    refreshSeasonThen<PopupGuildBossSkill>(*this, [](PopupGuildBossSkill& p) { p.BuildSlotList(); });
}

void PopupGuildBossSkill::BuildSlotList() {
    // Rows and slots are matched by position up to the shorter of the two. Rows beyond the last
    // slot are not shown, and slots beyond the last row keep what they had.
    auto rows = GuildBossDataSet::GetMonsterModelListBySeason();
    for (size_t i = 0; i < rows.size() && i < _slotList.size(); ++i)
        _slotList[static_cast<long long>(i)].Build(*rows[i]);
}

void PopupGuildBossTorch::onCreate() {
    UIBase::onCreate();
    _uiObjEnum->OnCreate(Target::GuildBossTorch, false);
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _torchBtn->onClick.add(*this, [this] { OnClickTorchBtn(); });
}

void PopupGuildBossTorch::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    Build();
}

void PopupGuildBossTorch::Build() {
    auto c = GuildBossDataSet::GetConst();
    auto boss = GuildBossDataSet::GetGuildBoss();
    _costText->setText(foundation::ResultItemUtil::getAmountStr(Target::GuildBossTorch,
                                                                static_cast<int64_t>(c ? c->torch_cost : 0), true));
    _uiObjEnum->BuildValue(BBNumber(boss ? boss->torch_count : 0));
    // The ratio becomes a percentage for the text: 0.25 is passed on as 25.
    std::string p = (GuildBossDataSet::GetTorchDamageRatio() * BBNumber(100)).toSimpleString(0, 2);
    _descText->setText(Locale::getValue("GUILDBOSS.TORCH_EFFECT_DESC", p));
}

void PopupGuildBossTorch::OnClickTorchBtn() {
    auto c = GuildBossDataSet::GetConst();
    auto boss = GuildBossDataSet::GetGuildBoss();
    // Missing data is answered like a lack of torches, and no request is made. Holding exactly the
    // cost is enough: 5 torches pass for a cost of 5, 4 do not.
    if (!boss || !c || boss->torch_count < c->torch_cost) {
        UIManager::playToast(Locale::get("SERVER_lack_resource"));
        return;
    }
    GuildBossLogic::Torch([this] { AfterTorch(); });
}

// Runs once the torch request has called back. The popup closes and does not rebuild its count;
// the GuildBossTorch message tells the others.
void PopupGuildBossTorch::AfterTorch() {
    onBack();
    MM::pub(MMKey::GuildBossTorch);
}

void PopupGuildBossNext::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupGuildBossNext::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto b = GuildBossDataSet::GetGuildBossMonster();
    auto row = b ? b->GetModel() : nullptr;
    auto grade = b ? b->GetGradeModel() : nullptr;
    // Stays 0 when there is no monster or no grade row, which keeps onBack from opening a reward.
    _grade = grade ? grade->grade : 0;
    _bossNameText->setText(row ? GuildBossDataSet::GetGuildBossName(row->monster_id) : std::string());
    _gradeText->setText(Locale::getValue("GUILDBOSS.BOSS_APPEAR", ZUtil::commaNotation(b ? b->grade : 0)));
    _purifyCountText->setText(ZUtil::commaNotation(grade ? grade->need_purify : 0));
    // Hidden until AfterLoadBossSD shows it, so that a boss from an earlier opening is not seen
    // while the new one loads.
    _bossSD->gameObject().setActive(false);
    if (row)
        SDManager::SetMonsterSkeletonGraphic(&*_bossSD, row->GetResourceModel(), true, [this] { AfterLoadBossSD(); });
}

void PopupGuildBossNext::AfterLoadBossSD() {
    _bossSD->gameObject().setActive(true);
    _bossSD->state().setAnimation(0, "init", false);
    // UIManager runs the routine, not this popup, so it can still be waiting when the popup has
    // gone.
    UIManager::run(AfterBossInitAnim(this));
}

engine::Routine PopupGuildBossNext::AfterBossInitAnim(PopupGuildBossNext* self) {
    auto sd = self->_bossSD->gameObject().handle();
    float wait = 0;
    // The wait is as long as the "init" animation on track 0. Without a track or an animation it
    // is 0, and "idle" follows with no pause of its own.
    if (auto* track = self->_bossSD->state().current(0); track && track->animation) wait = track->animation->duration;
    co_await foundation::GameTimeManager::WaitForSeconds(wait);
    // The handle was taken before the wait, and nothing of `self` is touched after it unless the
    // figure still exists.
    if (!sd.tryGet()) co_return;
    self->_bossSD->state().setAnimation(0, "idle", true);
}

void PopupGuildBossNext::onBack() {
    UIBase::onBack();
    // The new boss stands at _grade, so the grade just completed is one lower: at 4 the reward of
    // grade 3 opens. Grade 1 has none before it.
    if (_grade > 1) UIManager::show(UI::Type::GuildBossReward, PopupGuildBossReward::MakeParam(_grade - 1));
}

}  // namespace features

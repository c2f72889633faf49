/*
 * Runs three popups whose static builders pack a parameter that onActivate later reads back by the
 * same keys. The start banner fits its clip to the wanted time, then a timer started in
 * AfterActivate closes it. The boss card picks one of three fillers by game mode, each looking up
 * its own tables. The skill toast shows either the normal or the awakened text and fills its
 * footnote rows from the matching skill row.
 */
#include "features/battle/screens/BattlePopups.h"

#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/scene/GameObject.h"
#include "features/battle/data/BattleEnums.h"
#include "features/battle/data/SkillDataSet.h"
#include "features/battle/data/SkillTables.h"
#include "features/captain/screens/SDManager.h"
#include "features/contents/dungeons/data/FlyIslandDataSet.h"
#include "features/contents/dungeons/data/SoulDungeonDataSet.h"
#include "features/contents/towers/data/TowerDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/heroes/screens/HeroManager.h"
#include "features/stage/data/StageTables.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

// The battle start banner.

ParamRef PopupBattleStart::MakeParam(float duration) {
    auto p = ::makeParam();
    p->set("duration", duration);
    return p;
}

// Parsed on the first call and shared by later ones. The scale goes from 1 to 1.12 at 0.18 s, back
// to 1 at 0.3 s, then drifts to 1.04 by 1.2 s. X and Y carry the same keys, so change both
// together or the banner stretches.
std::shared_ptr<const engine::AnimationClip> PopupBattleStart::DefaultClip() {
    static auto clip = engine::AnimationClip::fromJson(engine::Json::parse(R"({"length": 1.2, "loop": false,
      "curves": [
        {"path": "", "property": "ScaleX", "keys": [[0, 1], [0.18, 1.12], [0.3, 1], [1.2, 1.04]]},
        {"path": "", "property": "ScaleY", "keys": [[0, 1], [0.18, 1.12], [0.3, 1], [1.2, 1.04]]}]})"),
                                                       "battle_start");
    return clip;
}

void PopupBattleStart::onCreate() {
    UIBase::onCreate();
    auto& clips = _anim->getOrAddComponent<engine::ClipAnimation>();
    // A clip already on the component wins; the built-in one only fills an empty list.
    if (clips.clips.empty()) clips.clips.push_back(DefaultClip());
    _player = clips.handle<engine::ClipAnimation>();
}

void PopupBattleStart::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The popup can be opened again, so the state of the last showing is cleared first. A leftover
    // _isHiding would make OnStartAnimationEnd return early and the banner would not close.
    _clipName.clear();
    _isHiding = false;
    _waitDuration = 0;
    auto* anim = player();
    const engine::AnimationClip* clip = anim && !anim->clips.empty() ? anim->clips.front().get() : nullptr;
    // With no clip to measure, the banner stays for one second unless the caller asks for another
    // length.
    float length = clip ? clip->length : 1;
    float duration = length;
    // A length the caller gives wins when it is a positive number of seconds.
    if (param) {
        float asked = param->getOr<float>("duration", 0);
        if (asked > 0) duration = asked;
    }
    _waitDuration = duration;
    if (clip) {
        _clipName = clip->name;
        // Scales playback so the whole clip fits the wait: a 1.2 s clip asked to last 0.6 s plays
        // at speed 2, and one asked to last 2.4 s at 0.5. A zero length keeps speed 1.
        anim->speed = length > 0 && duration > 0 ? length / duration : 1;
        anim->play(_clipName);
    }
}

// Relies on onActivate having set _waitDuration. The earlier timer is stopped first, so it cannot
// close the new showing too soon.
void PopupBattleStart::AfterActivate() {
    UIBase::AfterActivate();
    _wait.stop();
    _wait = startRoutine(waitAndClose(_waitDuration));
}

engine::Routine PopupBattleStart::waitAndClose(float seconds) {
    // Without a length the banner stays until something else closes it.
    if (seconds <= 0) co_return;
    co_await engine::seconds(seconds);
    OnStartAnimationEnd();
}

void PopupBattleStart::OnStartAnimationEnd() {
    if (_isHiding) return;
    // Set before hide is called, so a second request arriving while the banner is closing returns
    // at once.
    _isHiding = true;
    ResetAnimSpeed();
    if (UIManager::isActive(UI::Type::BattleStart)) UIManager::hide(UI::Type::BattleStart);
}

// Undoes the scaling done in onActivate, so a later play on this component starts from normal
// speed. An empty _clipName means no clip was started and there is nothing to undo.
void PopupBattleStart::ResetAnimSpeed() {
    if (auto* anim = player(); anim && !_clipName.empty()) anim->speed = 1;
}

// Covers a close that comes from elsewhere before the time is up: the pending timer must not
// outlive this showing.
void PopupBattleStart::onDeactivate() {
    _wait.stop();
    ResetAnimSpeed();
    UIBase::onDeactivate();
}

// The boss of a content floor.

ParamRef PopupMonsterInfo::makeFlyIslandParam(int flyIslandId, int floor) {
    auto p = ::makeParam();
    p->set("state", GameMode::Island);
    p->set("fly_island_id", flyIslandId);
    p->set("floor", floor);
    return p;
}

ParamRef PopupMonsterInfo::makeSoulDungeonParam(int soulDungeonId) {
    auto p = ::makeParam();
    p->set("state", GameMode::SoulDungeon);
    p->set("soul_dungeon_id", soulDungeonId);
    return p;
}

ParamRef PopupMonsterInfo::makeTowerParam(int floor) {
    auto p = ::makeParam();
    p->set("state", GameMode::Tower);
    p->set("floor", floor);
    return p;
}

void PopupMonsterInfo::onCreate() {
    UIBase::onCreate();
    _rewardSlot->OnCreate();
    _confirmBtn->onClick.add(*this, [this] { onBack(); });
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupMonsterInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // A null parameter reads as None and builds nothing, so the three fillers may use param
    // without checking it.
    switch (param ? param->getOr<GameMode>("state", GameMode::None) : GameMode::None) {
        case GameMode::Island:
            return buildFlyIsland(param);
        case GameMode::SoulDungeon:
            return buildSoulDungeon(param);
        case GameMode::Tower:
            return BuildTower(param);
        default:
            return;
    }
}

// The floor row gives the boss and the amount, its ladder the title and the kind of reward. Either
// may be missing: its text is then blank, and the reward slot needs both.
void PopupMonsterInfo::buildFlyIsland(const ParamRef& param) {
    int ladderId = param->getOr<int>("fly_island_id", 0), floor = param->getOr<int>("floor", 0);
    auto row = FlyIslandDataSet::GetFloorModel(ladderId, floor);
    auto ladder = row ? row->getModel() : nullptr;
    _nameText->setText(row ? row->getBossName() : std::string());
    _stageText->setText(ladder ? ladder->getName() : std::string());
    _rewardSlot.setActive(row && ladder);
    // The ladder's kind of reward with the floor's amount, as a big number.
    if (row && ladder) _rewardSlot->BuildInfo(ladder->rewardType, 0, BBNumber(row->reward_value));
    // The boss stands still on its card.
    if (row) SDManager::SetMonsterSkeletonGraphic(&*_bossSD, row->monster_id, false, nullptr);
}

// The value under "soul_dungeon_id" serves as the floor, both for finding the enemy hero and for
// the name.
void PopupMonsterInfo::buildSoulDungeon(const ParamRef& param) {
    int floor = param->getOr<int>("soul_dungeon_id", 0);
    auto player = SoulDungeonDataSet::playerSoulDungeon();
    // The enemy hero set on the floor, large, and the dungeon's name. A soul dungeon's reward is not shown here, and
    // the slot is hidden rather than left with the reward of the floor the card showed before.
    if (int hero = player ? player->currentHeroId(floor) : 0)
        HeroManager::setHeroSkeletonGraphic(*_bossSD, hero, std::string(), 2, false, nullptr);
    _nameText->setText(SoulDungeonDataSet::GetName(floor));
    _stageText->setText("");
    _rewardSlot.setActive(false);
}

// The floor row leads to the monster row through boss_id. If only the monster row is missing, the
// name is blank, but the reward and figure still come from the floor row.
void PopupMonsterInfo::BuildTower(const ParamRef& param) {
    auto row = TowerDataSet::getTowerModel(param->getOr<int>("floor", 0));
    auto monster = row ? StageDataSet::getMonsterModel(row->boss_id) : nullptr;
    _nameText->setText(monster ? monster->getName() : "");
    _stageText->setText("");
    _rewardSlot.setActive(row != nullptr);
    if (row) _rewardSlot->BuildInfo(row->rewardType, row->reward_id, row->rewardValue);
    if (row) SDManager::SetMonsterSkeletonGraphic(&*_bossSD, row->boss_id, true, nullptr);
}

// The skill toast.

ParamRef PopupToastInfoSkill::MakeParam(int combatSkillId, int awaken) {
    auto p = ::makeParam();
    p->set("combat_skill_id", combatSkillId);
    p->set("awaken", awaken);
    return p;
}

void PopupToastInfoSkill::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupToastInfoSkill::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Zero stands for no skill, whether the parameter or just its key is missing.
    _combatSkillId = param ? param->getOr<int>("combat_skill_id", 0) : 0;
    int awaken = _awaken = param ? param->getOr<int>("awaken", 0) : 0;
    if (_combatSkillId == 0) {
        // Nothing to explain: an empty card rather than the texts' keys.
        engine::Log::w("[PopupToastInfoSkill] opened without a skill");
        _nameText->setText("");
        _normalDescText->setText("");
        _awakenDescText->setText("");
        _iconImage->setEnabled(false);
        _awakenObj.setActive(false);
        _awakenOutLineObj.setActive(false);
        BuildFootnote(0, 0);
        return;
    }
    // Turns the icon back on after an earlier opening without a skill disabled it.
    _iconImage->setEnabled(true);
    _nameText->setText(SkillDataSet::GetCombatSkillName(_combatSkillId));
    _iconImage->setSprite(SkillDataSet::GetCombatSkillIcon(_combatSkillId).name);
    if (awaken < 1)
        BuildNormal();
    else
        BuildAwaken(awaken);
}

// Sets the visibility of both descriptions and both awakening objects, as BuildAwaken does,
// because a reused card may still show the other state. A new view belonging to one state needs
// switching in both methods.
void PopupToastInfoSkill::BuildNormal() {
    _normalDescText->setText(SkillDataSet::GetCombatSkillDesc(_combatSkillId, false));
    _normalDescText.setActive(true);
    _awakenObj.setActive(false);
    _awakenOutLineObj.setActive(false);
    _awakenDescText.setActive(false);
    BuildFootnote(_combatSkillId, 0);
}

// The level does not change the description: any value from 1 up asks for the same awakened text.
void PopupToastInfoSkill::BuildAwaken(int awaken) {
    _normalDescText.setActive(false);
    _awakenObj.setActive(true);
    _awakenOutLineObj.setActive(true);
    _awakenDescText.setActive(true);
    _awakenDescText->setText(SkillDataSet::GetCombatSkillDesc(_combatSkillId, true));
    BuildFootnote(_combatSkillId, awaken);
}

// The level only chooses between the normal and awakened row, so 1 and 3 give the same footnotes.
// No model means an empty id list, which hides every row.
void PopupToastInfoSkill::BuildFootnote(int skillId, int awaken) {
    auto model = SkillDataSet::GetSkillModel(skillId, awaken < 1 ? CombatSkillType::Normal : CombatSkillType::Awaken);
    std::vector<int> ids = model ? model->GetBuffIDList() : std::vector<int>{};
    auto rows = _slotFootnoteList.all();
    // Walks the rows rather than the ids, so rows left from a longer list are switched off. With
    // three rows and two ids, rows 0 and 1 are filled and row 2 is hidden; the shown check also
    // keeps ids[i] in range.
    for (size_t i = 0; i < rows.size(); ++i) {
        bool shown = i < ids.size();
        rows[i]->gameObject().setActive(shown);
        if (shown) rows[i]->OnActivate(ids[i]);
    }
}

}  // namespace features

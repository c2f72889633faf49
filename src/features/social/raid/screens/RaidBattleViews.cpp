/*
 * Draws the state of a raid boss in three places: the summary that raid screens embed, the bar
 * over a fight, and the popup after it. Hearts, health share and health text come from static
 * helpers that take a RaidBattleInfo, so the places that share them show the same values. The
 * summary is a plain object: Bind finds the widgets, Init sets the timer callbacks, OnActivate
 * fills it and starts the countdown, OnDeactivate stops it. The result popup reads its raid, heart
 * state and rewards from static fields of RaidDataSet, which must be filled before it opens.
 */
#include "features/social/raid/screens/RaidBattleViews.h"

#include "features/battle/battle/units/CombatUnit.h"
#include "features/social/raid/data/RaidDataSet.h"
#include "features/social/raid/screens/PageRaid.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/data/StageTables.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

using foundation::Locale;
using foundation::ResultItem;
using foundation::TimeControl;
using foundation::TimeStrType;
using foundation::ZUtil;

// ---- hearts ----

void SlotRaidBossHeart::Build(HeartType type) {
    // A heart view is reused for other raids, so an effect left on by an earlier Break goes off
    // first.
    _breakEffect->setActive(false);
    switch (type) {
        case HeartType::Empty:
        case HeartType::Break:
        case HeartType::Active:
            // The enum value doubles as the index of the look: Empty 0, Break 1, Active 2.
            // NotEnable has no look and hides the heart.
            _heartType->active(static_cast<int>(type));
            gameObject().setActive(true);
            break;
        case HeartType::NotEnable:
            gameObject().setActive(false);
            break;
        default:
            break;
    }
}

// The effect plays as it shows, once the heart is broken.
void SlotRaidBossHeart::Break() {
    // Off first and on last, so a second Break switches the effect on afresh.
    _breakEffect->setActive(false);
    gameObject().setActive(true);
    _heartType->active(1);
    _breakEffect->setActive(true);
}

// With 3 hearts at most and 1 left, index 0 is Active, 1 and 2 are Break, and 3 onwards is
// NotEnable. Hearts break from the highest index down, so the latest one broken sits at index
// remain_heart_break.
SlotRaidBossHeart::HeartType SlotRaidBossHeart::TypeOf(const RaidBattleInfo& raid, int index) {
    if (index < raid.remain_heart_break) return HeartType::Active;
    if (index < raid.max_heart_break) return HeartType::Break;
    return HeartType::NotEnable;
}

// A view's place in the list is its heart index, so the list has to be in display order.
void SlotRaidBossHeart::BuildAll(const std::vector<SlotRaidBossHeart*>& hearts, const RaidBattleInfo& raid) {
    for (size_t i = 0; i < hearts.size(); ++i) hearts[i]->Build(TypeOf(raid, static_cast<int>(i)));
}

// ---- the raid summary ----

namespace {
// The element of a raid's boss row; a boss without a row shows no element at all.
void showBossAttribute(engine::Image& image, int bossId) {
    auto boss = RaidDataSet::GetBossModel(bossId);
    showSprite(image, boss ? foundation::CommonEnumUtil::getAttributeSprite(boss->attribute).name : "");
}

// A missing node and a node without the component both give an empty handle, so users of the
// handle need one tryGet check.
template <class T>
engine::Handle<T> bindNamed(engine::GameObject& root, std::string_view name) {
    auto* o = root.findDeep(name);
    if (!o) return {};
    auto* c = o->getComponent<T>();
    return c ? c->template handle<T>() : engine::Handle<T>{};
}
}  // namespace

// The parameter hides the member `root`, which stays unset here: an owner that wants its node
// hidden without a raid assigns the member itself.
void UIRaidBattleInfo::Bind(engine::GameObject& root) {
    tierText = bindNamed<engine::Label>(root, "_tierText");
    levelText = bindNamed<engine::Label>(root, "_levelText");
    tierLevelText = bindNamed<engine::Label>(root, "_tierLevelText");
    bossNameText = bindNamed<engine::Label>(root, "_bossNameText");
    hpText = bindNamed<engine::Label>(root, "_hpText");
    timeText = bindNamed<engine::Label>(root, "_timeText");
    bossThumb = bindNamed<engine::Image>(root, "_bossThumb");
    bossAttribute = bindNamed<engine::Image>(root, "_bossAttribute");
    hpSlider = bindNamed<engine::Gauge>(root, "_hpSlider");
    if (auto* mark = root.findDeep("_battleMark")) battleMark = mark->handle();
    // Cleared so that binding a second time does not list the hearts twice.
    hearts.clear();
    if (auto* list = root.findDeep("_heartList"))
        for (auto* h : list->getComponentsInChildren<SlotRaidBossHeart>(true))
            hearts.push_back(h->handle<SlotRaidBossHeart>());
}

// The timer callbacks capture `this`, so the summary must stay at the same address from here on.
// completeCb may be empty.
void UIRaidBattleInfo::Init(std::function<void()> completeCb) {
    _completeCb = std::move(completeCb);
    _timer.setTickCallback([this] { OnTick(); });
    _timer.setCompleteCallback([this] { OnComplete(); });
    _inited = true;
}

float UIRaidBattleInfo::HpRatio(const RaidBattleInfo& raid) {
    // Keeps a raid without a maximum health from dividing by zero; its bar shows empty.
    if (raid.maxHp <= BBNumber::Zero) return 0;
    // Divided before the cast, so just the ratio has to fit a float, not the two health values.
    return static_cast<float>(raid.remainHp / raid.maxHp);
}

std::string UIRaidBattleInfo::HpText(const RaidBattleInfo& raid) {
    return fmt::format("{} ({}%)", raid.remainHp.toSimpleString(0, 2), ZUtil::commaNotation(HpRatio(raid) * 100.0f, 2));
}

// The old countdown stops first: the early returns below would otherwise leave it running over the
// new raid's text.
void UIRaidBattleInfo::OnActivate(const Ref<RaidBattleInfo>& raid) {
    _timer.tickOff();
    _raid = raid;
    if (auto* r = root.tryGet()) r->setActive(raid != nullptr);
    if (!raid) return;
    auto boss = RaidDataSet::GetBossModel(raid->boss_id);
    std::string tier = RaidDataSet::GetTierStr(raid->tier);
    std::string level = Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(raid->level));
    if (auto* t = tierText.tryGet()) t->setText(tier);
    if (auto* t = levelText.tryGet()) t->setText(level);
    if (auto* t = tierLevelText.tryGet()) t->setText(RaidDataSet::GetTierLevelStr(raid->tier, raid->level));
    if (auto* t = bossNameText.tryGet()) t->setText(RaidDataSet::GetBossName(raid->boss_id));
    // A boss without a row or resource sets a null sprite, so the picture of the raid shown before
    // does not stay.
    if (auto* img = bossThumb.tryGet()) {
        auto res = boss ? boss->GetResourceModel() : nullptr;
        img->setSprite(res ? ResourceManager::getSpriteFromAtlas(AtlasName::MONSTER_THUMBNAIL, res->thumb_key)
                           : nullptr);
    }
    if (auto* img = bossAttribute.tryGet()) showBossAttribute(*img, raid->boss_id);
    if (auto* s = hpSlider.tryGet()) s->setValue(HpRatio(*raid));
    if (auto* t = hpText.tryGet()) t->setText(HpText(*raid));
    for (size_t i = 0; i < hearts.size(); ++i)
        if (auto* h = hearts[i].tryGet()) h->Build(SlotRaidBossHeart::TypeOf(*raid, static_cast<int>(i)));
    if (auto* mark = battleMark.tryGet()) mark->setActive(raid->is_battle);
    // Without a time label no timer starts, and the completion callback is not run for a raid
    // already over.
    auto* time = timeText.tryGet();
    if (!time) return;
    // A cleared raid shows a dash even when its end time is still ahead.
    if (raid->is_clear) {
        time->setText("-");
    } else if (TimeControl::getCurrentServerTime() > raid->end_at) {
        // The callback runs inside OnActivate here, so it must cope with being called before the
        // owner has finished its own build.
        OnComplete();
    } else {
        _timer.setTime(raid->end_at);
        // Draws the time at once instead of waiting for the first tick; it reads the timer's end,
        // so setTime comes before it.
        OnTick();
    }
}

void UIRaidBattleInfo::OnDeactivate() { _timer.tickOff(); }

void UIRaidBattleInfo::OnTick() {
    if (auto* t = timeText.tryGet())
        t->setText(TimeControl::getRemainTimeStr(TimeStrType::HH_mm_ss, _timer.end_time()));
}

// Reached when the timer runs out and directly from OnActivate. The owner's callback runs even if
// the label is gone.
void UIRaidBattleInfo::OnComplete() {
    if (_completeCb) _completeCb();
    if (auto* t = timeText.tryGet()) {
        _timer.tickOff();
        t->setText("-");
    }
}

// ---- the boss bar ----

ParamRef UIBossMain_Raid::MakeParam(engine::Ref<CombatUnit> bossUnit, int level, const std::string& name,
                                    const Ref<RaidBattleInfo>& raid, float animTime, float delayTime) {
    // BuildContentInfo takes just battle_info from these: the level on the bar is the raid's own,
    // not boss_level.
    auto p = UIBossMain::MakeParam(std::move(bossUnit), name, animTime, delayTime);
    p->set("battle_info", raid);
    p->set("boss_level", level);
    p->set("boss_name", name);
    return p;
}

// Runs only with a boss: without one the bar shows nothing of the raid either.
void UIBossMain_Raid::BuildContentInfo(const ParamRef& param) {
    auto raid = param ? param->getOr<Ref<RaidBattleInfo>>("battle_info", {}) : nullptr;
    if (!raid) return;
    m_bossLevelTxt->setText(RaidDataSet::GetTierLevelStr(raid->tier, raid->level));
    SlotRaidBossHeart::BuildAll(m_heartList.all(), *raid);
    if (m_attributeObj) showBossAttribute(*m_attributeObj, raid->boss_id);
}

// The argument is ignored: the start and the end of the intro get the same value, and zero without
// a target boss.
BBNumber UIBossMain_Raid::IntroBossHp(bool) const {
    return targetBoss() ? targetBoss()->GetStat(foundation::StatType::MaxHp) : BBNumber::Zero;
}

// ---- the result ----

ParamRef PopupBattleResultRaid::MakeParam(bool isSweepUpdate, bool isWin) {
    auto p = UIBattleResultBase::makeParam(isWin);
    p->set("is_sweep_update", isSweepUpdate);
    return p;
}

void PopupBattleResultRaid::onCreate() {
    // Set before the base's onCreate so that the base finds its confirm button in place.
    _confirmBtn = _confirm->handle<engine::Button>();
    UIBattleResultBase::onCreate();
    for (auto* slot : {&*_raidPointSlot, &*_friendPointSlot, &*_summonStoneSlot}) slot->OnCreate();
}

void PopupBattleResultRaid::onActivate(const ParamRef& param) {
    UIBattleResultBase::onActivate(param);
    auto raid = RaidDataSet::BattleRaidInfo;
    int state = RaidDataSet::BattleHeartState;
    std::string text;
    if (raid) SlotRaidBossHeart::BuildAll(_heartList.all(), *raid);
    // State 1 is a broken heart and 2 the last blow. Both force an empty bar and "0 (0%)",
    // whatever health the raid now holds.
    if (state == 1 || state == 2) {
        text = Locale::get(state == 1 ? "RAID.BATTLE_END_HEART_BREAKER" : "RAID.BATTLE_END_FINISH_ATTACKER");
        _hpSlider->setValue(0);
        _hpText->setText("0 (0%)");
        auto hearts = _heartList.all();
        // BuildAll has drawn the hearts as they are after the fight. With 3 hearts and 1 left,
        // index 1 is the one just broken, and it plays its effect. The range check covers a popup
        // with fewer heart views than that.
        if (raid && raid->remain_heart_break >= 0 && raid->remain_heart_break < static_cast<int>(hearts.size()))
            hearts[raid->remain_heart_break]->Break();
    } else if (raid) {
        _hpSlider->setValue(UIRaidBattleInfo::HpRatio(*raid));
        _hpText->setText(UIRaidBattleInfo::HpText(*raid));
    }
    if (param && param->getOr<bool>("is_sweep_update", false))
        text += "\n" + Locale::get("RAID.BATTLE_END_SWEEP_LEVEL_UP");
    _stateText->setText(text);
    // Comes after setText because an empty reward list replaces the text.
    BuildResultItem();
}

void PopupBattleResultRaid::BuildResultItem() {
    UIBattleResultBase::BuildResultItem();
    // Slots are hidden first, so a kind missing from this fight's rewards does not keep an earlier
    // fight's amount.
    if (_rewardSlot) _rewardSlot->gameObject().setActive(false);
    for (auto* slot : {&*_raidPointSlot, &*_friendPointSlot, &*_summonStoneSlot}) slot->gameObject().setActive(false);
    if (RaidDataSet::BattleRewardList.empty()) {
        _stateText->setText(Locale::get("RAID.BATTLE_END_NO_REWARD_ASSIST"));
        return;
    }
    // There is one slot per kind: a second line of the same kind overwrites the first, and a kind
    // without a slot is skipped.
    for (auto& line : RaidDataSet::BattleRewardList) {
        if (!line) continue;
        SlotResultRewardAnim* slot = nullptr;
        switch (line->target) {
            case ResultItem::Target::FriendPoint:
                slot = &*_friendPointSlot;
                break;
            case ResultItem::Target::SummonStone:
                slot = &*_summonStoneSlot;
                break;
            case ResultItem::Target::RaidPoint:
                slot = &*_raidPointSlot;
                break;
            case ResultItem::Target::FamiliarMagicite:
                if (_rewardSlot) slot = &*_rewardSlot;
                break;
            default:
                break;
        }
        if (!slot) continue;
        slot->BuildInfo(*line);
        slot->gameObject().setActive(true);
    }
}

void PopupBattleResultRaid::OnClickConfirmBtn() {
    // The lobby is entered before the base handles the click; `true` tells the raid page that it
    // follows a fight.
    PageRaid::EnterLobby(true);
    UIBattleResultBase::OnClickConfirmBtn();
}

}  // namespace features

/*
 * Draws the level tower's research screens: a list with one row per player record, and a detail
 * popup that a tap on a startable row opens. Row and popup both look up the research with its
 * current and next level by id, then derive its state through one shared helper from the tables,
 * the player's records and the clock. That state picks the texts, the look and the buttons, and it
 * is kept between builds, so a changed record shows only after the next build. Confirming in the
 * popup publishes a change message, which the open list answers by rereading the records.
 */
#include <cmath>

#include "engine/layout/Layouts.h"
#include "engine/layout/RectTransform.h"
#include "features/contents/towers/data/LevelTowerDataSet.h"
#include "features/contents/towers/screens/LevelTowerPopups.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/TimeControl.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::Log;
using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemUtil;
using foundation::TimeControl;
using foundation::ZUtil;
using D = LevelTowerDataSet;
using T = foundation::ResultItemTarget;
using State = SlotLevelTowerLaboratory::ResearchState;

namespace {

enum class Unit { Percent, Count, Hours };

// A name not listed here counts as a percentage, so a research measured in anything else needs a
// line here and, for a new unit, a case in FormatEffect().
Unit unitOf(const std::string& name) {
    if (name == "DailyMagiciteChestCount") return Unit::Count;
    if (name == "MaxAfkDuration") return Unit::Hours;
    return Unit::Percent;
}

// No record reads as level 0, which makes level 1 the next level the callers look up.
int playerLevelOf(int laboratoryId) {
    auto record = D::getPlayerLaboratory(laboratoryId);
    return record ? record->level : 0;
}

/// A research the tables do not know, whether or not the tables have come, is a fault of what opened it.
void logMissingLaboratory(int id) {
    Log::e(Locale::format("[LevelTower] 研究所词条配置缺失 laboratory_id={0}", {std::to_string(id)}));
}

std::string labName(const Ref<LevelTowerLaboratory>& lab) { return lab && lab->name ? *lab->name : std::string(); }

/// The state of a research from the tables and the player's records.
State stateOf(const LevelTowerLaboratory& lab, const Ref<LevelTowerLaboratoryLevel>& next, int64_t& finishAt) {
    // The order of the tests decides the state: the top level wins over a running record, and a
    // running record wins over the requirement. finishAt is written only when this research is the
    // running one; otherwise it keeps its old value, so callers may read it only for Researching.
    int level = playerLevelOf(lab.id);
    // A missing row for the next level also means the top, whatever max_level says. Past this line
    // next is non-null, and callers rely on that for Wait and Impossible.
    if (level >= lab.max_level || !next) return State::MaxLevel;
    auto running = D::getResearchingLaboratory();
    if (running && running->laboratory_id == lab.id) {
        finishAt = running->research_finish_at;
        // The limit of 1 is the same one update() uses, so a row built at the last moment and a
        // row that counted down agree on when a research is done.
        return TimeControl::getRemainTime(finishAt) < 1 ? State::Done : State::Researching;
    }
    return D::IsLaboratoryObjectiveMet(next.get()) ? State::Wait : State::Impossible;
}

// The level comes from the level row, not from the player's record, so it reads 0 when the tables
// have no row for the player's level.
std::string nameLine(const Ref<LevelTowerLaboratory>& lab, const Ref<LevelTowerLaboratoryLevel>& current) {
    return Locale::format("{0} Lv.{1}",
                          {LevelTowerLabName(labName(lab)), std::to_string(current ? current->level : 0)});
}

}  // namespace

// The sign is taken off first and put back in front at the end, so the unit texts only ever
// receive a magnitude. A value of -0.05 for a percentage becomes 5 inside the unit text with "-"
// before it; zero gets "+".
std::string SlotLevelTowerLaboratory::FormatEffect(const std::string& name, float value) {
    double a = std::fabs(static_cast<double>(value));
    std::string body;
    switch (unitOf(name)) {
        case Unit::Count:
            body =
                Locale::format(Locale::get("LEVEL_TOWER.LAB_VALUE_COUNT", "{0} 次"), {bbtext::trimmed(a, 2, false, 7)});
            break;
        case Unit::Hours:
            // The table holds this value in seconds: 7200 divided by 3600 is shown as 2 hours.
            body = Locale::format(Locale::get("LEVEL_TOWER.LAB_VALUE_HOUR", "{0} 小时"),
                                  {bbtext::trimmed(static_cast<float>(a) / 3600.f, 2, false, 7)});
            break;
        case Unit::Percent:
            // The table holds a fraction, so 0.25 is shown as 25 percent.
            body = Locale::format(Locale::get("LABORATORY.PERCENT", "{0}%"),
                                  {ZUtil::commaNotation(static_cast<float>(a * 100.0), 2)});
            break;
    }
    return (value < 0 ? "-" : "+") + body;
}

// The text key is built from the research's own name, so "AtkUp" asks for LEVEL_TOWER.LAB_AtkUp. A
// new research without a text or a fallback here appears under its raw name.
std::string LevelTowerLabName(const std::string& name) {
    std::string fallback = name == "AtkUp"                     ? "攻击力乘区"
                           : name == "DefUp"                   ? "穿透力乘区"
                           : name == "DailyMagiciteChestCount" ? "每日魔石宝箱次数增加"
                           : name == "MaxAfkDuration"          ? "最大挂机时间增加"
                                                               : name;
    return Locale::get("LEVEL_TOWER.LAB_" + name, fallback);
}

std::string LevelTowerLabStatLabel(const std::string& name) {
    std::string fallback = name == "AtkUp" ? "攻击力" : name == "DefUp" ? "穿透力" : "";
    // A research without a label of its own shows none: an absent text must not read as its key.
    constexpr const char* kAbsent = "\x01";
    // Getting the marker back means the lookup found no text. The built-in label then applies, and
    // it is empty except for AtkUp and DefUp; both screens hide the label object when the result
    // is empty.
    std::string text = Locale::get("LEVEL_TOWER.LAB_STAT_" + name, kAbsent);
    return text == kAbsent ? fallback : text;
}

// ---- one row

ParamRef SlotLevelTowerLaboratory::MakeParam(int laboratoryId) {
    // OnActivate() reads the id back under this same key, so the two spellings must change
    // together.
    auto p = makeParam();
    p->set("laboratory_id", laboratoryId);
    return p;
}

void SlotLevelTowerLaboratory::OnCreate() {
    CustomSlotInterface::OnCreate();
    // The listener is added once, at creation, and the handler reads _laboratoryId at the time of
    // the tap. A row handed another research therefore opens the right one without being bound
    // again.
    _researchBtn->onClick.add(*this, [this] { OnClickResearch(); });
}

void SlotLevelTowerLaboratory::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _laboratoryId = param.get<int>("laboratory_id");
    // The row is filled before it is switched on, so a hidden row does not appear with the texts
    // of its previous research.
    Build();
    gameObject().setActive(true);
}

void SlotLevelTowerLaboratory::Build() {
    _laboratoryModel = D::getLaboratory(_laboratoryId);
    if (!_laboratoryModel) {
        logMissingLaboratory(_laboratoryId);
        // With None both update() and OnClickResearch() return at once, so a row without a model
        // neither counts down nor opens the detail.
        _researchState = State::None;
        return;
    }
    int level = playerLevelOf(_laboratoryId);
    _currentLevel = D::getLaboratoryLevel(_laboratoryId, level);
    _nextLevel = D::getLaboratoryLevel(_laboratoryId, level + 1);
    std::string name = labName(_laboratoryModel);
    _nameText->setText(nameLine(_laboratoryModel, _currentLevel));
    std::string label = LevelTowerLabStatLabel(name);
    _statText->gameObject().setActive(!label.empty());
    _statText->setText(label);
    // A level without a row in the tables shows a zero effect here, whereas the detail popup shows
    // "-".
    _statValueText->setText(
        SlotLevelTowerLaboratory::FormatEffect(name, _currentLevel ? _currentLevel->effect_value : 0));
    _researchState = stateOf(*_laboratoryModel, _nextLevel, _finishAt);
    switch (_researchState) {
        case State::MaxLevel:
            _timeText->setText("");
            _costText->setText("");
            break;
        case State::Done:
            _timeText->setText("");
            _costText->setText(Locale::get("LEVEL_TOWER.LAB_COMPLETED", "已完成"));
            break;
        case State::Researching:
            // This is only the first reading of the countdown; update() rewrites it for as long as
            // the state stays Researching.
            _timeText->setText(TimeControl::getSecondsToStr(TimeControl::getRemainTime(_finishAt)));
            _costText->setText("");
            break;
        case State::Wait:
            _timeText->setText(TimeControl::getSecondsToStr(_nextLevel->duration_seconds));
            _costText->setText(Locale::get("LEVEL_TOWER.LAB_RESEARCHABLE", "可研究"));
            break;
        default: {
            // Only Impossible gets here, since a missing research returned earlier and stateOf()
            // never yields None. The two labels change roles: the time label names the requirement
            // and the cost label shows the value it asks for.
            auto [key, fallback] = D::GetLaboratoryObjectiveName(_nextLevel.get());
            _timeText->setText(Locale::get(key, fallback));
            _costText->setText(ZUtil::commaNotation(_nextLevel->objective_value));
            break;
        }
    }
    // This has to follow the assignment of _researchState, because the look is derived from that
    // field alone.
    SetWorkingLook();
}

// Can be called repeatedly: the tween is created only when there is none and killed only when
// there is one, so rebuilding a running row does not stack a second rotation on the hourglass.
void SlotLevelTowerLaboratory::SetWorkingLook() {
    bool working = _researchState == State::Researching;
    _bgImage->color = working ? BG_COLOR_RESEARCHING : BG_COLOR_WAIT;
    _bgImage->gameObject().setActive(working);
    _hourglassObj->setActive(working);
    if (working && !_hourglassTween) {
        _hourglassTween = engine::tween::rotateTo(*_hourglassObj, {0, 0, 180}, 1.2f);
        if (_hourglassTween) {
            _hourglassTween->loops = -1;
            _hourglassTween->yoyo = true;
        }
    } else if (!working && _hourglassTween) {
        // Clearing the pointer after the kill lets the next Researching state start a new tween; a
        // stale pointer would make the branch above skip it.
        _hourglassTween->kill();
        _hourglassTween = nullptr;
    }
}

// Moves a running research to Done from the clock alone, without a rebuild. The texts set here
// repeat the Done case of Build(), so a change to one belongs in the other.
void SlotLevelTowerLaboratory::update() {
    if (_researchState != State::Researching) return;
    int left = TimeControl::getRemainTime(_finishAt);
    if (left < 1) {
        _researchState = State::Done;
        _timeText->setText("");
        _costText->setText(Locale::get("LEVEL_TOWER.LAB_COMPLETED", "已完成"));
        // Runs after the state has changed, so it sees Done, stops the hourglass and hides the
        // background.
        SetWorkingLook();
        return;
    }
    _timeText->setText(TimeControl::getSecondsToStr(left));
}

void SlotLevelTowerLaboratory::OnClickResearch() {
    // Only a startable research opens the detail; a tap in any other state does nothing.
    if (_researchState != State::Wait) return;
    UIManager::show(UI::Type::PopupLevelTowerLaboratoryDes, PopupLevelTowerLaboratoryDes::MakeParam(_laboratoryId));
}

// ---- the list

std::string PopupLevelTowerLaboratory::FormatBigNumber(const BBNumber& value) {
    // The cast below a million drops fractions, so 1234.9 is shown as 1234. From a million on,
    // 2500000 is divided to 2.5 and gets its "M"; exactly one billion already takes the short
    // form.
    double v = value.toDouble();
    if (v < 1000000.0) return ZUtil::commaNotation(static_cast<int64_t>(v));
    if (v < 1000000000.0) return bbtext::trimmed(v / 1000000.0, 2) + "M";
    return value.toSimpleString(0, 2);
}

void PopupLevelTowerLaboratory::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    InitSlots(*_scroll, *_tempSlot, 8);
    _cashObj->OnCreate(T::Cash, false);
    _levelEssenceObj->OnCreate(T::LevelEssence, false);
}

void PopupLevelTowerLaboratory::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _titleText->setText(Locale::get("LEVEL_TOWER.LABORATORY_TITLE", "巅峰研究所"));
    BuildCounters();
    // False builds the list from scratch on opening; later changes go through
    // OnLaboratoryChange(), which refreshes it instead.
    BuildList(false);
    // Each subscription here has its counterpart in onDeactivate() with the same key and method. A
    // key added to one must be added to the other, or the closed popup would go on being called.
    MM::sub(MMKey::ChangeCash, this, &PopupLevelTowerLaboratory::BuildCounters);
    MM::sub(MMKey::ChangeLevelEssence, this, &PopupLevelTowerLaboratory::BuildCounters);
    MM::sub(MMKey::ChangeAfkCore, this, &PopupLevelTowerLaboratory::BuildCounters);
    MM::sub(MMKey::LevelTowerLaboratoryChange, this, &PopupLevelTowerLaboratory::OnLaboratoryChange);
}

void PopupLevelTowerLaboratory::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MMKey::ChangeCash, this, &PopupLevelTowerLaboratory::BuildCounters);
    MM::unsub(MMKey::ChangeLevelEssence, this, &PopupLevelTowerLaboratory::BuildCounters);
    MM::unsub(MMKey::ChangeAfkCore, this, &PopupLevelTowerLaboratory::BuildCounters);
    MM::unsub(MMKey::LevelTowerLaboratoryChange, this, &PopupLevelTowerLaboratory::OnLaboratoryChange);
}

void PopupLevelTowerLaboratory::BuildCounters() {
    auto cash = PlayerDataSet::playerCash();
    auto player = D::getPlayerLevelTower();
    // A record that is absent counts as 0. The amount passes through a double, which holds whole
    // numbers exactly up to 2^53.
    _cashObj->BuildValue(FormatBigNumber(BBNumber(static_cast<double>(cash ? cash->totalCash() : 0))));
    _levelEssenceObj->BuildValue(FormatBigNumber(BBNumber(static_cast<double>(player ? player->level_essence : 0))));
}

void PopupLevelTowerLaboratory::BuildList(bool refresh) {
    _params.clear();
    // The rows follow the player's records, not the tables, so a research without a record has no
    // row. _params must be refilled before the scroll is told its size, because rowCount() is
    // simply the length of _params.
    for (auto& record : D::getPlayerLaboratoryList())
        if (record) _params.push_back(SlotLevelTowerLaboratory::MakeParam(record->laboratory_id));
    if (_params.empty())
        Log::eEditor("[LevelTower] 研究所列表为空：laboratory_page / page 的 laboratory_list 没下发或解析失败");
    if (refresh)
        _scroll->refresh(rowCount());
    else
        _scroll->build(rowCount());
}

// ---- the detail

ParamRef PopupLevelTowerLaboratoryDes::MakeParam(int laboratoryId) {
    auto p = makeParam();
    p->set("laboratory_id", laboratoryId);
    return p;
}

// The kind of each cost stands on the research and its amount on the next level, so the two are
// paired here. Costs of 300 and 200 in the same currency give one entry of 500, in the place of
// the first. No next level gives an empty list.
std::vector<PopupLevelTowerLaboratoryDes::Cost> PopupLevelTowerLaboratoryDes::CostsOf(
    const LevelTowerLaboratory& lab, const LevelTowerLaboratoryLevel* next) {
    std::vector<Cost> out;
    if (!next) return out;
    auto add = [&out](const std::optional<std::string>& type, int64_t amount) {
        // An unset kind or an amount below 1 is an unused pair and is passed over silently. A kind
        // that is set but cannot be parsed is logged and left out of the list.
        if (!type || type->empty() || amount < 1) return;
        auto target = ZUtil::parseEnum<T>(*type);
        if (!target || *target == T::None) {
            Log::eEditor("[LevelTower] 研究所详情弹窗遇到未处理的消耗类型 cost=" + *type);
            return;
        }
        for (auto& c : out)
            if (c.target == *target) {
                c.amount += amount;
                return;
            }
        out.push_back({*target, amount});
    };
    add(lab.cost1, next->cost1_amount);
    add(lab.cost2, next->cost2_amount);
    return out;
}

void PopupLevelTowerLaboratoryDes::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    // Both buttons share one handler, which decides by _state; Build() shows at most one of them
    // at a time.
    _payBtn->onClick.add(*this, [this] { OnClickConfirm(); });
    _confirmBtn->onClick.add(*this, [this] { OnClickConfirm(); });
    _cashObj->OnCreate(T::Cash, false);
    _levelEssenceObj->OnCreate(T::LevelEssence, false);
    // The template is the first cost widget; the others are its copies, made as the costs need them.
    if (!_costSlotTemplate->isInit) _costSlotTemplate->OnCreate();
    engine::Layouts::placeAsRow(_costSlotTemplate->gameObject());
    // The template stays at index 0 and clones follow it. These are plain pointers that nothing
    // here deletes.
    _costItems = {&*_costSlotTemplate};
    // BuildCosts() switches only the widgets in _costItems, so any other child left active here
    // would stay visible among the costs.
    for (auto& child : _costListNode->children())
        if (child.get() != &_costSlotTemplate->gameObject()) child->setActive(false);
}

void PopupLevelTowerLaboratoryDes::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Opening without a parameter yields id 0, which then goes through the same lookup and
    // missing-research path as any other id.
    _laboratoryId = param ? param->get<int>("laboratory_id") : 0;
    Build();
}

void PopupLevelTowerLaboratoryDes::Build() {
    _laboratoryModel = D::getLaboratory(_laboratoryId);
    if (!_laboratoryModel) {
        logMissingLaboratory(_laboratoryId);
        onBack();
        return;
    }
    int level = playerLevelOf(_laboratoryId);
    _currentLevel = D::getLaboratoryLevel(_laboratoryId, level);
    _nextLevel = D::getLaboratoryLevel(_laboratoryId, level + 1);
    // The state is taken once per build and this popup has no update() of its own, so the time and
    // buttons stay as they were drawn when it opened.
    _state = stateOf(*_laboratoryModel, _nextLevel, _finishAt);
    std::string name = labName(_laboratoryModel);
    _titleText->setText(Locale::get("LEVEL_TOWER.LABORATORY_TITLE", "巅峰研究所"));
    _nameText->setText(Locale::format("{0} Lv.{1}", {LevelTowerLabName(name), std::to_string(level)}));
    std::string label = LevelTowerLabStatLabel(name);
    _statText->gameObject().setActive(!label.empty());
    _statText->setText(label);
    _currentValueText->setText(_currentLevel ? SlotLevelTowerLaboratory::FormatEffect(name, _currentLevel->effect_value)
                                             : "-");
    bool hasNext = _nextLevel != nullptr;
    _arrowObj->setActive(hasNext);
    _nextValueText->gameObject().setActive(hasNext);
    if (hasNext) _nextValueText->setText(SlotLevelTowerLaboratory::FormatEffect(name, _nextLevel->effect_value));
    auto cash = PlayerDataSet::playerCash();
    auto player = D::getPlayerLevelTower();
    _cashObj->BuildValue(
        PopupLevelTowerLaboratory::FormatBigNumber(BBNumber(static_cast<double>(cash ? cash->totalCash() : 0))));
    _levelEssenceObj->BuildValue(
        PopupLevelTowerLaboratory::FormatBigNumber(BBNumber(static_cast<double>(player ? player->level_essence : 0))));
    BuildCosts();

    auto needTime = [](int64_t seconds) {
        return Locale::format(Locale::get("LEVEL_TOWER.LAB_NEED_TIME", "所需时间 {0}"),
                              {TimeControl::getSecondsToStr(static_cast<double>(seconds))});
    };
    if (_state == State::Researching)
        _timeText->setText(needTime(TimeControl::getRemainTime(_finishAt)));
    else if (_state == State::Wait)
        _timeText->setText(_nextLevel ? needTime(_nextLevel->duration_seconds) : std::string());
    else
        _timeText->setText("");

    // All three buttons go off first, so each case below only has to switch on its own and none is
    // left over from an earlier opening.
    _closeBtn->gameObject().setActive(false);
    _payBtn->gameObject().setActive(false);
    _confirmBtn->gameObject().setActive(false);
    // Must run after the arrow, the next value and BuildCosts() above, since those may have
    // switched the same objects on.
    auto hideNext = [this] {
        _arrowObj->setActive(false);
        _nextValueText->gameObject().setActive(false);
        _costListNode->setActive(false);
    };
    switch (_state) {
        case State::Wait:
            _closeBtn->gameObject().setActive(true);
            _payBtn->gameObject().setActive(true);
            _descText->setText(Locale::get("LEVEL_TOWER.LAB_DESC_START", "研究需要消耗上面的材料，确认后立即开始。"));
            break;
        case State::Researching:
            _closeBtn->gameObject().setActive(true);
            _payBtn->gameObject().setActive(true);
            _descText->setText(Locale::get("LEVEL_TOWER.LAB_DESC_RESEARCHING", "研究进行中，可以花费钻石立即完成。"));
            break;
        case State::Done:
            _confirmBtn->gameObject().setActive(true);
            _descText->setText(Locale::get("LEVEL_TOWER.LAB_DESC_DONE", "研究已完成，领取后立即生效。"));
            hideNext();
            break;
        case State::Impossible: {
            _closeBtn->gameObject().setActive(true);
            // Impossible comes only with a next level, whose required value fills the placeholder
            // in the text.
            auto [key, fallback] = D::GetLaboratoryObjectiveDesc(_nextLevel.get());
            _descText->setText(Locale::format(Locale::get(key, fallback),
                                              {std::to_string(_nextLevel ? _nextLevel->objective_value : 0)}));
            hideNext();
            break;
        }
        // In practice this is MaxLevel, the one remaining state that stateOf() can return.
        default:
            _closeBtn->gameObject().setActive(true);
            _descText->setText(Locale::get("LEVEL_TOWER.LAB_DESC_MAX_LEVEL", "该研究已经达到最高等级。"));
            hideNext();
            break;
    }
}

// The widgets act as a pool that grows and never shrinks. With two costs and only the template,
// one clone is made; a later research with one cost hides that clone and keeps it for reuse.
void PopupLevelTowerLaboratoryDes::BuildCosts() {
    auto costs = CostsOf(*_laboratoryModel, _nextLevel.get());
    while (_costItems.size() < costs.size()) {
        auto* copy = engine::Layouts::clone(_costSlotTemplate->gameObject(), &*_costListNode);
        auto* slot = copy ? copy->getComponent<SlotShopInAppItemInfo>() : nullptr;
        // Without this exit a failed clone would leave the pool at its size and the loop would
        // never end. The costs beyond the pool are then not drawn.
        if (!slot) break;
        if (!slot->isInit) slot->OnCreate();
        _costItems.push_back(slot);
    }
    // The loop runs over the widgets rather than the costs, so surplus ones from a longer list are
    // hidden.
    for (size_t i = 0; i < _costItems.size(); ++i) {
        bool shown = i < costs.size();
        _costItems[i]->gameObject().setActive(shown);
        if (!shown) continue;
        auto& c = costs[i];
        _costItems[i]->BuildItemInfo(static_cast<int>(c.target), 0, BBNumber(static_cast<double>(c.amount)),
                                     ResultItemUtil::GetName(c.target, 0) + " ×" + ZUtil::commaNotation(c.amount));
    }
    // The column sizes itself to the widgets it shows.
    _costListNode->setActive(!costs.empty());
}

// Hiding the list node leaves the widgets' own active flags set, so the node is checked as well;
// otherwise a hidden list would still report its costs.
int PopupLevelTowerLaboratoryDes::shownCostCount() const {
    int n = 0;
    for (auto* slot : _costItems)
        if (slot->gameObject().activeSelf()) ++n;
    return _costListNode->activeSelf() ? n : 0;
}

void PopupLevelTowerLaboratoryDes::OnClickConfirm() {
    // The researches themselves run on the servers; this client only tells the list to look again.
    if (_state != State::Wait && _state != State::Researching && _state != State::Done) return;
    // PopupLevelTowerLaboratory receives this in OnLaboratoryChange() while it is active and
    // redraws its rows from the player's records.
    MM::pub(MMKey::LevelTowerLaboratoryChange);
    onBack();
}

}  // namespace features

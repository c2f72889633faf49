#include "features/battle/view/DrawnUnitFigure.h"

#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "features/battle/battle/records/CombatUnitInfo.h"
#include "features/battle/battle/units/CombatUnit.h"
#include "features/battle/view/BattleWorld.h"
#include "features/battle/view/CombatEffectManager.h"
#include "features/battle/view/CombatTextObjects.h"
#include "features/battle/view/CombatUnitView.h"
#include "features/battle/view/FigureProvider.h"
#include "features/battle/view/TarrantAnimController.h"
#include "features/captain/data/CaptainCombatData.h"
#include "features/captain/screens/SDManager.h"

namespace features {

namespace {
std::shared_ptr<engine::AnimationState> stateOf(CombatUnitView& view) {
    auto* skel = view.skeleton();
    return skel && skel->valid() ? skel->stateRef() : nullptr;
}
}  // namespace

DrawnUnitFigure::DrawnUnitFigure(CombatUnitView& view)
    : UnitFigure(stateOf(view), true), _view(view.handle<CombatUnitView>()) {}

CombatUnitView* DrawnUnitFigure::view() const { return _view.tryGet(); }

DrawnUnitFigure::~DrawnUnitFigure() {
    stopPresenting();
    // A unit that leaves takes its calls with it; the pooled view may be bound again to another unit.
    if (_target) *_target = CombatUnitViewTarget{};
}

void DrawnUnitFigure::Bind(CombatUnit* unit) {
    UnitFigure::Bind(unit);
    if (_target) *_target = CombatUnitViewTarget{};
    _target = nullptr;
    auto* v = view();
    if (!v || !unit || !unit->unit_info) return;
    const auto& info = unit->info();
    // A bound figure goes by its unit's name (its pool knows it by its key).
    v->gameObject().setName(info.m_unitName);
    auto target = std::make_shared<CombatUnitViewTarget>();
    target->unitType = info.m_unitType;
    target->role = info.m_unitRole;
    target->scale = info.m_scale;
    // The calls hold the unit weakly: a figure outlives its unit in the pool, and a blow of a gone unit is lost.
    std::weak_ptr<CombatUnit> weak = unit->weak_from_this();
    target->doNormalAttack = [weak] {
        if (auto u = weak.lock()) u->DoNormalAttack();
    };
    target->doSkill = [weak] {
        if (auto u = weak.lock()) u->DoSkill();
    };
    target->becomeIdle = [weak] {
        auto u = weak.lock();
        if (!u || !u->unit_info) return;
        auto t = u->info().m_unitType;
        if (t != CombatUnitType::hero && t != CombatUnitType::player_captain && t != CombatUnitType::enemy_captain &&
            u->unit_state == CombatUnitState::none)
            u->ChangeState(CombatUnitState::idle);
    };
    // The two asked every frame only look whether the unit still lives, rather than take a share of it.
    target->atkSpdRatio = [weak, unit] { return weak.expired() ? 1.f : unit->GetCurAtkSpdRatio(); };
    target->alive = [weak, unit] { return !weak.expired() && unit->IsAlive(); };
    target->unit = [weak] { return weak.lock(); };
    _target = target;
    v->SetUnit(target);
    v->SetUnitRole();
    present(*unit);
}

void DrawnUnitFigure::present(CombatUnit& unit) {
    stopPresenting();
    _presented = unit.weak_from_this();
    // The unit's numbers, status words and effects show over this figure for as long as it draws the unit.
    auto h = _view;
    // A text of a quick run stands its step above the anchor, at the depth of its height: the higher it stands the
    // nearer it comes, so that each new text of the run is drawn over the ones below it. A text that keeps no order
    // stands on its anchor as it is.
    auto lifted = [](engine::Vec3 p, std::optional<float> lift) {
        if (!lift) return p;
        float y = p.y + *lift * kBattleUnit;
        return engine::Vec3{p.x, y, -y};
    };
    _dmgId = unit.onDamageText.add([h, lifted](CombatUnit& u, const std::string& text, DmgTxtType type, bool isCrit) {
        if (!h) return;
        CombatDmgFontObject::PrintDmgFont(lifted(h->GetDmgTxtPos(u.info().m_unitType, 0, isCrit), u.textLift), text,
                                          type, 0);
    });
    _statusId = unit.onStatusText.add([h, lifted](CombatUnit& u, const std::string& text, StatusType type, bool) {
        if (h) CombatStatusFontObject::PrintStatus(lifted(h->GetCenterPos(), u.textLift), text, type, 0);
    });
    _fxId =
        unit.onEffect.add([h](CombatUnit&, const std::string& key, engine::Vec3 at, const CombatUnit::FxLook& look) {
            if (h) CombatEffectManager::PlayFx(key, at, look.scale, look.dir, look.attribute, nullptr);
        });
}

engine::Vec3 DrawnUnitFigure::CenterPos() const {
    auto* v = view();
    return v ? v->GetCenterPos() : Pos();
}
engine::Vec3 DrawnUnitFigure::RandomHitPos() const {
    auto* v = view();
    return v ? v->GetHitPos() : Pos();
}
engine::Vec3 DrawnUnitFigure::UiPos() const {
    auto* v = view();
    return v ? v->GetUIPos() : Pos();
}

void DrawnUnitFigure::stopPresenting() {
    if (auto u = _presented.lock()) {
        u->onDamageText.remove(_dmgId);
        u->onStatusText.remove(_statusId);
        u->onEffect.remove(_fxId);
    }
    _presented.reset();
    _dmgId = _statusId = _fxId = -1;
}

void DrawnUnitFigure::Unbind() {
    UnitFigure::Unbind();
    stopPresenting();
    if (_target) *_target = CombatUnitViewTarget{};
    _target = nullptr;
}

void DrawnUnitFigure::ReturnToPool() {
    if (auto* v = view()) {
        v->m_combatUnit = nullptr;
        CombatUnitView::ReturnToEntryQueue(*v);
    }
    // The view may be bound to another unit now; this figure no longer speaks for it.
    _view.reset();
    RebindState(nullptr);
}

std::shared_ptr<UnitFigure> DrawnUnitFigure::MakeCopy() const {
    auto* v = view();
    auto* skel = v ? v->skeleton() : nullptr;
    if (!skel || !skel->skeletonData) return nullptr;
    auto copy = FigureProvider::MakeView(v->gameObject().name() + "(copy)", skel->skeletonData,
                                         v->m_combatUnit && v->m_combatUnit->isCaptain());
    if (copy) copy->m_resKey = v->gameObject().name() + "(copy)";
    return copy;
}

void DrawnUnitFigure::LoadCaptainSkeleton(const CombatUnitInfo& info, const std::string& key) {
    auto* v = view();
    auto* skel = v ? v->skeleton() : nullptr;
    if (!skel) return;
    Ref<CaptainView> look;
    if (info.m_captainCombatData && info.m_captainCombatData->playerCaptain)
        look = info.m_captainCombatData->playerCaptain->captainView;
    auto h = _view;
    SDManager::loadTargetCaptainAsset(skel, look, key, true, [h] {
        auto* v = h.tryGet();
        if (!v) return;
        // The battle keeps moving the new skeleton's time (the figure follows it in its next step).
        if (auto* s = v->skeleton()) s->timeScale = 0;
        if (auto* c = v->controller()) c->RebindSpineAfterInitialize();
        if (auto* a = v->animator()) {
            a->rebind();
            for (int i = 0; i < a->layerCount(); ++i) a->setLayerWeight(i, 0);
            int index = a->getLayerIndex("player_unit");
            if (index >= 0) a->setLayerWeight(index, 1);
            if (index >= 0 && a->hasParameter("unit_layer")) a->setInteger("unit_layer", index);
        }
    });
}

void DrawnUnitFigure::PlaceUnder(engine::GameObject* layer) {
    auto* v = view();
    if (!v || !layer) return;
    auto& object = v->gameObject();
    if (object.parent() != layer) object.setParent(layer, true);
    object.setLayer(layer->layer());
    if (v->m_spineObj) v->m_spineObj->setLayer(layer->layer());
}

void DrawnUnitFigure::ApplyUnitRole() {
    if (_target && _unit && _unit->unit_info) _target->role = _unit->info().m_unitRole;
    if (auto* v = view()) v->SetUnitRole();
}

void DrawnUnitFigure::Advance(float dt) {
    auto* v = view();
    // A skeleton rebuilt under the figure (a captain dressed anew) brings its own animation state.
    if (auto* s = v ? v->skeleton() : nullptr; s && s->valid() && s->stateRef() != state) RebindState(s->stateRef());
    if (v) {
        // The figure stands where the battle puts it, deeper the lower it stands, and faces its side; between two
        // standings it goes where its side's layer goes.
        engine::Vec3 at{position.x, position.y, position.y};
        auto& object = v->gameObject();
        const auto* parent = object.parent();
        if (v != _stoodView || parent != _stoodParent || standings != _stoodStandings || !(at == _stoodAt) ||
            !(object.localPosition() == _stoodLocal)) {
            object.setPosition(at);
            _stoodView = v, _stoodParent = parent, _stoodStandings = standings;
            _stoodAt = at, _stoodLocal = object.localPosition();
        }
        v->SetDir(static_cast<int>(dir));
    }
    UnitFigure::Advance(dt);
}

void DrawnUnitFigure::PlayAnim(const std::string& key) {
    auto* v = view();
    if (!v) return;
    if (key == "attackOn" || key == "skillOn")
        v->PlaySpineAnimator(key);
    else
        v->PlayAnim(key);
}

bool DrawnUnitFigure::IsAttackable() const {
    auto* v = view();
    auto* c = v ? v->controller() : nullptr;
    return c && c->IsAttackable();
}

void DrawnUnitFigure::StopAction() {
    UnitFigure::StopAction();
    if (auto* v = view()) v->StopAction();
}

void DrawnUnitFigure::SetCcStates(bool petrification, bool stun, bool sleep) {
    auto* v = view();
    if (!v) return;
    v->SetPetrificationState(petrification);
    v->SetStunState(stun);
    v->SetSleepState(sleep);
}

void DrawnUnitFigure::PlayHitAnimation(bool useHitAnim) {
    onHit(*this);
    if (auto* v = view()) v->PlayHitAnimation(useHitAnim, 0);
}

void DrawnUnitFigure::PlayWinningPose() {
    if (auto* v = view()) v->PlaySpineAnimator("winning_pose");
}

void DrawnUnitFigure::PlayDie(std::function<void()> done) {
    auto* v = view();
    // Without a death clip the fall is over at once; with one, it is when the clip completes (or, for a boss, when
    // its fall says so).
    if (!v || !HasAnimation("dead")) {
        if (v) v->SetDieState(true);
        if (done) done();
        return;
    }
    _deathDone = std::move(done);
    v->SetDieState(true);
}

std::string DrawnUnitFigure::Current() const {
    auto* v = view();
    auto* c = v ? v->controller() : nullptr;
    return c ? c->curState : std::string();
}

void DrawnUnitFigure::onEvent(const std::string& name) {
    // The controller lands the blows; only the end of a boss's fall is the battle's to hear here.
    if (name == "boss_dead_end" && _deathDone) {
        auto finish = std::move(_deathDone);
        _deathDone = nullptr;
        finish();
    }
}

}  // namespace features

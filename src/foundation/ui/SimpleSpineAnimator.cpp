/*
 * Plays animations by key through two drivers, one setting skeleton tracks directly and one
 * setting the parameters of a state machine. Both build their key dictionary and take their
 * component handles in start, so playing a key before that finds no row. PlayAnim then looks the
 * key up and lets the row's play type decide what follows; an unknown key is ignored.
 */
#include "foundation/ui/SimpleSpineAnimator.h"

#include <cctype>

#include "engine/scene/GameObject.h"

void SpineBaseAnimator::buildDict() {
    // The text rows are parsed only while the list is empty, so rows already in the list win over
    // the layout's text.
    if (animDataList.empty() && !_rows->empty()) {
        std::string w;
        // The added space ends the last word, which would otherwise never be stored. For example
        // "run:move:1:Loop" gives dataKey run, animKey move, layer 1 and type Loop.
        for (char c : *_rows + " ") {
            if (!std::isspace(static_cast<unsigned char>(c))) {
                w += c;
                continue;
            }
            if (w.empty()) continue;
            std::vector<std::string> parts;
            size_t at = 0;
            while (true) {
                auto colon = w.find(':', at);
                parts.push_back(w.substr(at, colon == std::string::npos ? std::string::npos : colon - at));
                if (colon == std::string::npos) break;
                at = colon + 1;
            }
            SimpleAnimData row;
            row.dataKey = parts[0];
            if (parts.size() > 1) row.animKey = parts[1];
            if (parts.size() > 2) row.layerIdx = std::atoi(parts[2].c_str());
            // Trailing parts may be left out: "hit" alone keeps an empty animKey, layer 0 and
            // Once. An unreadable type also becomes Once.
            if (parts.size() > 3) row.playType = engine::enumTryParse<PlayType>(parts[3]).value_or(PlayType::Once);
            animDataList.push_back(row);
            w.clear();
        }
    }
    // The dictionary is rebuilt from the list on each call, so a second call does not report its
    // own earlier keys as duplicates.
    animDataDict.clear();
    for (auto& row : animDataList) {
        if (animDataDict.contains(row.dataKey))
            engine::fail(fmt::format("{} maps the key {} twice", gameObject().path(), row.dataKey));
        animDataDict.set(row.dataKey, row);
    }
}

void SimpleSpineAnimator::start() {
    buildDict();
    if (auto* s = gameObject().getComponent<engine::SkeletonAnimation>())
        _skel = s->handle<engine::SkeletonAnimation>();
}

void SimpleSpineAnimator::SetFlip(int dir) {
    // The direction is used as the scale itself, so it should be 1 or -1; 0 would flatten the
    // figure.
    if (auto* s = _skel.tryGet()) s->skeletonScale.x = static_cast<float>(dir);
}

void SimpleSpineAnimator::PlayAnim(const std::string& animKey, bool, float playSpd) {
    auto* row = animDataDict.find(animKey);
    if (!row) return;
    if (_cur && _cur->dataKey == row->dataKey) return;  // the same key twice never restarts it
    _cur = *row;
    auto* s = _skel.tryGet();
    if (!s || !s->valid()) return;
    auto& state = s->state();
    // Emptying the track with no mix time first keeps the new animation from blending out of the
    // previous one.
    state.setEmptyAnimation(row->layerIdx, 0);
    auto& entry = state.setAnimation(row->layerIdx, animKey, row->playType == PlayType::Loop);
    entry.timeScale = playSpd;
    // Once queues a looping idle behind it on the same track. End queues an empty animation from
    // layer 1 up, which frees the layers below; on layer 0 nothing is queued. Loop needs no
    // follower.
    if (row->playType == PlayType::Once)
        state.addAnimation(row->layerIdx, "idle", true, 0);
    else if (row->playType == PlayType::End && row->layerIdx >= 1)
        state.addEmptyAnimation(row->layerIdx, 0, 0);
}

std::string SimpleSpineAnimator::GetCurAnimName(int track) const {
    auto* s = _skel.tryGet();
    if (!s || !s->valid()) return {};
    // The cast is there because state() is not callable on a const skeleton; the track is only
    // read.
    auto* e = const_cast<engine::SkeletonAnimation*>(s)->state().current(track);
    return e ? e->animationName() : std::string();
}

bool SimpleSpineAnimator::hasAnimation(const std::string& key) const {
    auto* s = _skel.tryGet();
    return s && s->hasAnimation(key);
}

// Needs the handle taken in start and a valid skeleton; otherwise it returns without subscribing,
// and the OnSpine hooks stay silent.
void SimpleSpineAnimator::InitSpine() {
    auto* s = _skel.tryGet();
    if (!s || !s->valid()) return;
    auto& state = s->state();
    state.onStart.add(*this, [this](engine::TrackEntry& e) { OnSpineStart(e); });
    state.onComplete.add(*this, [this](engine::TrackEntry& e) { OnSpineComplete(e); });
    state.onInterrupt.add(*this, [this](engine::TrackEntry& e) { OnSpineInterrupt(e); });
    state.onEnd.add(*this, [this](engine::TrackEntry& e) { OnSpineEnd(e); });
    state.onEvent.add(*this, [this](engine::TrackEntry& e, const engine::EventKey& k) { OnSpineEvent(e, k); });
}

void SimpleSpineMecanim::start() {
    buildDict();
    if (auto* s = gameObject().getComponent<engine::SkeletonAnimation>())
        m_skelMecanim = s->handle<engine::SkeletonAnimation>();
    if (auto* a = gameObject().getComponent<engine::Animator>()) m_animator = a->handle<engine::Animator>();
}

// Falls back to a lookup on the object while the handle is empty, as it is before start has run.
engine::Animator* SimpleSpineMecanim::animator() const {
    if (auto* a = m_animator.tryGet()) return a;
    return gameObject().getComponent<engine::Animator>();
}

void SimpleSpineMecanim::SetFlip(int dir) {
    // The object's horizontal axis points along the direction: facing the other way is a half turn about the
    // upright axis, not a mirror of its scale.
    gameObject().setLocalEulerAngles({0, dir < 0 ? 180.f : 0.f, 0});
}

// The flag matters only for Loop, where false switches the state off; a Once row fires its trigger
// whatever the flag. End rows do nothing here.
void SimpleSpineMecanim::PlayAnim(const std::string& animKey, bool flag, float) {
    auto* row = animDataDict.find(animKey);
    auto* a = animator();
    if (!row || !a) return;
    if (row->playType == PlayType::Once)
        a->setTrigger(row->animKey);
    else if (row->playType == PlayType::Loop)
        a->setBool(row->animKey, flag);
}

// Takes the row from the caller, so no dictionary entry is needed. Unlike the overload by key, a
// Once row fires only when the flag is true.
void SimpleSpineMecanim::PlayAnim(const SimpleAnimData& row, bool flag, float) {
    auto* a = animator();
    if (!a) return;
    if (row.playType == PlayType::Loop)
        a->setBool(row.animKey, flag);
    else if (row.playType == PlayType::Once && flag)
        a->setTrigger(row.animKey);
}

// Reads the current state of layer 0 by name, so renaming either state in the state machine makes
// this return false. Without an animator the answer is false too.
bool SimpleSpineMecanim::IsMovable() const {
    auto* a = animator();
    if (!a) return false;
    auto info = a->currentState(0);
    return info.isName("idle_general") || info.isName("move_general");
}

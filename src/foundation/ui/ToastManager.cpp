/*
 * Shows short toast messages and a scrolling notice bar. A text goes through play() to a slot from
 * GetSlot(), whose routine fades it in, holds it and fades it out; its callback then leads to
 * FinishToast(), which hides the slot and queues it for a later text. The notice bar runs apart
 * from this: init() looks up its nodes, urgentOn() places them, and update() moves the strip.
 */
#include "foundation/ui/ToastManager.h"

#include "engine/core/Log.h"
#include "engine/layout/LayoutGroup.h"
#include "engine/render/Canvas.h"
#include "engine/text/Label.h"
#include "engine/widgets/Tween.h"
#include "foundation/ui/UITypeSetting.h"

namespace {
engine::Handle<ToastManager>& current() {
    static engine::Handle<ToastManager> h;
    return h;
}

/// Splits a UTF-8 text into its characters (code points).
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0xE2 >> 4 is 14, so three bytes. A stray byte such as
        // 0x80 counts as one, so the loop always moves on.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

void setAlpha(engine::GameObject& o, float a) {
    if (auto* g = o.getComponent<engine::CanvasGroup>()) g->alpha = a;
}
}  // namespace

void SlotToastMessage::OnActivate(const std::string& text, ToastType type) {
    _text->setText(text);
    _type->active(type);
    _shownText = text;
    _showing = true;
    gameObject().setActive(true);
    _playing = startRoutine(play());
}

// Stops the routine before completing, since a routine left running would reach Complete() itself
// and report the slot again. The slot would then be queued twice and handed to two toasts at once.
void SlotToastMessage::Withdraw() {
    if (!_showing) return;
    if (_playing.valid()) _playing.stop();
    Complete();
}

engine::Routine SlotToastMessage::play() {
    engine::Handle<engine::GameObject> self = gameObject().handle();
    // The total covers at least both fades, so the wait between them is never negative: 1.8 gives
    // 0.15 + 1.5 + 0.15, and 0.1 is raised to 0.3 with no hold.
    float total = std::max(0.3f, *_showSeconds), fade = 0.15f;
    co_await engine::tweenValue(0, 1, fade, engine::easing::outCubic, [self](float t) {
        if (auto* o = self.tryGet()) {
            setAlpha(*o, t);
            float s = 0.9f + 0.1f * t;
            o->setLocalScale({s, s, 1});
        }
    });
    co_await engine::seconds(total - 2 * fade);
    co_await engine::tweenValue(1, 0, fade, engine::easing::linear, [self](float t) {
        if (auto* o = self.tryGet()) setAlpha(*o, t);
    });
    Complete();
}

void SlotToastMessage::Complete() {
    _showing = false;
    auto cb = _finishCb;
    if (cb) cb(*this);
}

ToastManager* ToastManager::instance() { return current().tryGet(); }

void ToastManager::OnCreate() {
    BuildPools();
    current() = handle<ToastManager>();
}

void ToastManager::BuildPools() {
    _slotPool = std::make_unique<SlotPool<SlotToastMessage>>(*_slotParent, _tempSlot->gameObject(), 0);
    _toastQueue.clear();
}

void ToastManager::onDestroy() {
    // Gives up the common place only if this host still holds it, so that a host created later
    // keeps it.
    if (current().tryGet() == this) current() = {};
}

// Takes the slot that has waited longest and drops handles whose slot is gone; the pool is asked
// only when none is left. Only a slot from the pool gets the callback here, as a reused one still
// has it.
SlotToastMessage* ToastManager::GetSlot() {
    while (!_toastQueue.empty()) {
        auto h = _toastQueue.front();
        _toastQueue.pop_front();
        if (auto* s = h.tryGet()) return s;
    }
    if (!_slotPool) OnCreate();
    SlotToastMessage* slot = _slotPool->getObj();
    if (!slot) return nullptr;
    slot->gameObject().setActive(false);
    slot->SetCompleteCb([this](SlotToastMessage& s) { FinishToast(s); });
    return slot;
}

void ToastManager::FinishToast(SlotToastMessage& slot) {
    slot.gameObject().setActive(false);
    _toastQueue.push_back(slot.handle<SlotToastMessage>());
}

void ToastManager::play(const std::string& text, ToastType type) {
    SlotToastMessage* slot = GetSlot();
    if (!slot) {
        engine::Log::e("[ToastManager] no toast slot for: {}", text);
        return;
    }
    slot->gameObject().setAsLastSibling();
    slot->OnActivate(text, type);
}

void ToastManager::PlayToast(const std::string& text) { play(text, ToastType::Base); }
void ToastManager::PlayGuildBossToast(const std::string& text) { play(text, ToastType::GuildBoss); }

void UrgentMessage::init() {
    if (auto* frame = gameObject().find("Frame/Grid"))
        if (auto* rt = frame->getComponent<engine::RectTransform>()) scrollRectTr = rt->handle<engine::RectTransform>();
    if (auto* text = gameObject().find("Frame/Grid/text"))
        if (auto* l = text->getComponent<engine::Label>()) toastText = l->handle<engine::Label>();
    curNoticePos = MAX_NOTICE_SCROLL;
}

void UrgentMessage::urgentOn(const std::string& text) {
    if (auto* l = toastText.tryGet()) l->setText(text);
    curNoticePos = -MAX_NOTICE_SCROLL;
    if (auto* rt = scrollRectTr.tryGet())
        rt->setOffsets({MAX_NOTICE_SCROLL, rt->offsetMin().y}, {-curNoticePos, rt->offsetMax().y});
    isUrgentOn = true;
}

// The position climbs from -1500 to 1500 in steps of 5, which takes 600 updates, and the next
// update puts it back to -1500.
void UrgentMessage::update() {
    if (!isUrgentOn) return;
    if (curNoticePos < MAX_NOTICE_SCROLL)
        curNoticePos += NOTICE_SCROLL_SPEED;
    else
        curNoticePos = -MAX_NOTICE_SCROLL;
    place();
}

// Both side offsets get the same value, so the strip moves without changing its width; position
// -1500 puts it 1500 to the right.
void UrgentMessage::place() {
    if (auto* rt = scrollRectTr.tryGet())
        rt->setOffsets({-curNoticePos, rt->offsetMin().y}, {-curNoticePos, rt->offsetMax().y});
}

void SlotToastMessage_Old::OnCreate() {
    CustomSlotInterface::OnCreate();
    if (!*onInit) textZ->gameObject().setActive(false);
}

// Fills lines character by character, measuring each on textZ. The character that passes maxWidth
// stays on its line: at 490, characters 100 wide break after the fifth, at 500. A text without
// characters leaves the labels hidden and starts no animation.
void SlotToastMessage_Old::build(const std::string& text) {
    for (auto* l : toastText.all()) {
        l->setText("");
        l->gameObject().setActive(false);
    }
    for (auto* l : realText.all()) {
        l->setText("");
        l->gameObject().setActive(false);
    }
    std::vector<std::string> lines;
    std::string line;
    for (auto& ch : characters(text)) {
        line += ch;
        textZ->setText(line);
        if (textZ->preferredSize().x > static_cast<float>(*maxWidth)) {
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) lines.push_back(line);
    if (lines.empty()) return;
    // Only as many lines as there are labels; the rest of a very long text is dropped.
    size_t shown = std::min({lines.size(), toastText.size(), realText.size()});
    for (size_t i = 0; i < shown; ++i) {
        auto n = static_cast<long long>(i);
        toastText[n].setText(lines[i]);
        toastText[n].gameObject().setActive(true);
        realText[n].setText(lines[i]);
        realText[n].gameObject().setActive(true);
    }
    if (lines.size() > shown)
        engine::Log::w("[SlotToastMessage_Old] {} lines do not fit; {} shown", lines.size(), shown);
    // The animation starts over for every text.
    toastAnim.stop();
    toastAnim = startRoutine(play());
}

engine::Routine SlotToastMessage_Old::play() {
    // The slot's one animation: a short pop of its whole object.
    engine::Handle<engine::GameObject> self = gameObject().handle();
    // outBack runs a little past 1 before it settles, which gives the pop its bounce.
    co_await engine::tweenValue(0.8f, 1, 0.2f, engine::easing::outBack, [self](float s) {
        if (auto* o = self.tryGet()) o->setLocalScale({s, s, 1});
    });
}

/*
 * Runs four kinds of timed play: revealing child nodes, revealing a scroll view's items, typing a
 * text, and chaining tweens and directions. A reveal holds handles to its nodes, hides them all,
 * then turns them on in order up to the active count; the scroll form shares begin() and overrides
 * the hiding and the routine. Reveals and typing keep their routine's handle in a member, so that
 * a new play or a skip stops the one before. The chain has no routine of its own: the finish event
 * of one item starts the next.
 */
#include "foundation/ui/UISequentialPlay.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIWidgets.h"

namespace {
void playEffect(const std::string& name) {
    // An empty name or an unset sound hook means silence, so callers need no check of their own.
    if (!name.empty() && UISoundPlay::playEffect) UISoundPlay::playEffect(name);
}
}  // namespace

// Child by child.

void UISequentialPlay::onCreate() {
    if (isCreate) return;
    UIDirection::onCreate();
    if (_childTransformArr.empty())
        for (auto& c : gameObject().children()) _childTransformArr.push_back(c->handle());
}

// The count is taken from the collected list, so the children must be collected here; the onCreate
// inside begin would come too late for it.
void UISequentialPlay::play() {
    onCreate();
    _activeCount = static_cast<int>(_childTransformArr.size());
    begin();
}

// The count may exceed the number of children, as the routine's loop stops at the end of the list:
// play(5) with three children shows three.
void UISequentialPlay::play(int count) {
    _activeCount = count;
    begin();
}

void UISequentialPlay::play(int count, const std::string& clip) {
    _activeCount = count;
    audioClip = clip;
    begin();
}

// Needs _activeCount set beforehand, because the scroll form's hideForReveal reads it. The old
// routine is stopped before the hiding, or it could go on showing children that this reveal has
// just hidden.
void UISequentialPlay::begin() {
    onCreate();
    _playCoroutine.stop();
    hideForReveal();
    isPlaying = true;
    // A reveal asked for while hidden runs on the UI root, which stays active, and starts once this node shows;
    // its handle is kept all the same, so that a skip or a new play stops it.
    if (gameObject().activeInHierarchy())
        _playCoroutine = startRoutine(playEnumerator());
    else
        _playCoroutine = UIManager::run(playEnumerator());
}

void UISequentialPlay::skip() {
    _playCoroutine.stop();
    // The count is raised to 0 before the cast, since a negative one would turn into a huge size_t
    // and show every child. A count of -1 gives 0, and a count of 8 with five children gives 5.
    size_t n = std::min(static_cast<size_t>(std::max(_activeCount, 0)), _childTransformArr.size());
    for (size_t i = 0; i < n; ++i)
        if (auto* c = _childTransformArr[i].tryGet()) c->setActive(true);
    _finishCb();
    isPlaying = false;
}

// Reaches every collected child, including those beyond the active count; nodes that are gone are
// passed over.
void UISequentialPlay::setChildActive(bool isActive) {
    for (auto& h : _childTransformArr)
        if (auto* c = h.tryGet()) c->setActive(isActive);
}

engine::Routine UISequentialPlay::playEnumerator() {
    // The wait asks through a handle, so a node that no longer exists counts as not showing and is
    // not touched.
    engine::Handle<engine::GameObject> self = gameObject().handle();
    // A node that shows already gets its first child at once; a hidden one waits until it shows.
    if (!gameObject().activeInHierarchy())
        co_await engine::until([self] { return self.tryGet() && self.tryGet()->activeInHierarchy(); });
    // Both bounds are read again after each wait, so the index stays inside the list even if the
    // list or the count changes during a reveal.
    for (int i = 0; i < _activeCount && i < static_cast<int>(_childTransformArr.size()); ++i) {
        playEffect(audioClip);
        if (auto* c = _childTransformArr[static_cast<size_t>(i)].tryGet()) c->setActive(true);
        // The wait follows the last child too, so the finish callbacks come one delay after it.
        // With 0.2 s and three children, they show at about 0, 0.2 and 0.4 s, and the finish comes
        // at 0.6 s.
        co_await engine::seconds(*_delayTime);
    }
    _playCoroutine = {};
    _finishCb();
    isPlaying = false;
}

void UIScrollSequentialPlay::onCreate() {
    if (isCreate) return;
    UISequentialPlay::onCreate();
    if (auto* s = gameObject().getComponent<engine::ScrollView>()) _scroll = s->handle<engine::ScrollView>();
    // The base call has filled the list with this node's own children. This replaces them with the
    // items of the scroll content, so it must come after both the base call and the search for the
    // view.
    setChildTransform();
}

void UIScrollSequentialPlay::play(int count) {
    _activeCount = count;
    begin();
}

void UIScrollSequentialPlay::skip() {
    UISequentialPlay::skip();
    // Every item is released, since those just shown take up room themselves and the rest are not
    // waiting for a reveal.
    for (size_t i = 0; i < _childTransformArr.size(); ++i) holdPlace(i, false);
}

void UIScrollSequentialPlay::hideForReveal() {
    for (size_t i = 0; i < _childTransformArr.size(); ++i) {
        if (auto* c = _childTransformArr[i].tryGet()) c->setActive(false);
        // Only items that this reveal will reach hold a place. With a count of 3 and five items,
        // items 0 to 2 hold theirs while hidden, and items 3 and 4 do not.
        holdPlace(i, static_cast<int>(i) < _activeCount);
    }
}

void UIScrollSequentialPlay::holdPlace(size_t index, bool holds) {
    if (auto* c = index < _childTransformArr.size() ? _childTransformArr[index].tryGet() : nullptr)
        if (auto* rt = c->getComponent<engine::RectTransform>()) rt->setHoldsPlace(holds);
}

// The list is emptied first, so without a view or content it stays empty and a reveal shows
// nothing. setScroll stores only the handle; the items of a new view are collected when this runs.
void UIScrollSequentialPlay::setChildTransform() {
    _childTransformArr.clear();
    auto* s = _scroll.tryGet();
    auto* content = s ? s->content() : nullptr;
    if (!content) return;
    for (auto& c : content->gameObject().children()) _childTransformArr.push_back(c->handle());
}

engine::Routine UIScrollSequentialPlay::playEnumerator() {
    engine::Handle<engine::GameObject> self = gameObject().handle();
    // A node that shows already gets its first child at once; a hidden one waits until it shows.
    if (!gameObject().activeInHierarchy())
        co_await engine::until([self] { return self.tryGet() && self.tryGet()->activeInHierarchy(); });
    for (int i = 0; i < _activeCount && i < static_cast<int>(_childTransformArr.size()); ++i) {
        if (auto* c = _childTransformArr[static_cast<size_t>(i)].tryGet()) c->setActive(true);
        // The item is active now and takes its own room, so the place held for it is given up.
        holdPlace(static_cast<size_t>(i), false);
        if (*_isMoveLast)
            if (auto* s = _scroll.tryGet()) {
                // Starting from the present position keeps the offset of an axis that the view
                // does not scroll.
                auto pos = s->scrollPosition();
                if (s->vertical) pos.y = 0;                   // the top
                if (s->horizontal) pos.x = s->maxScroll().x;  // the right end
                s->setScrollPosition(pos);
            }
        playEffect(*_soundName);
        co_await engine::seconds(*_delayTime);
    }
    _playCoroutine = {};
    _finishCb();
    isPlaying = false;
}

// The typewriter.

void UISequentialText::onCreate() {
    if (isCreate) return;
    UIDirection::onCreate();
    if (auto* l = gameObject().getComponent<engine::Label>()) _text = l->handle<engine::Label>();
}

void UISequentialText::play() {
    onCreate();
    _playCoroutine.stop();
    _playCoroutine = startRoutine(typing());
}

void UISequentialText::play(const std::string& text) {
    setText(text);
    play();
}

void UISequentialText::stop() {
    _playCoroutine.stop();
    _playCoroutine = {};
}

void UISequentialText::skip() {
    // Typing stops first, or its next step would replace the full text with a partial one.
    stop();
    onCreate();
    if (auto* l = _text.tryGet()) l->setText(_resultText);
    isPlaying = false;
    _finishCb();
}

engine::Routine UISequentialText::typing() {
    size_t index = 0;
    _stringBuilder.clear();
    if (auto* l = _text.tryGet()) l->setText("");
    _startCb();
    isPlaying = true;
    // Length of a UTF-8 character from its first byte: 0x41 gives 1, 0xC3 gives 2 (0xC3 >> 5 is
    // 6), 0xE2 gives 3 (0xE2 >> 4 is 14), and any other byte gives 4.
    auto charLen = [](unsigned char c) -> size_t { return c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4; };
    // Counts characters, not bytes, of the text shown so far; the characters of markup tags count
    // as well.
    auto count = [&](const std::string& s) {
        size_t n = 0;
        for (size_t i = 0; i < s.size(); i += charLen(static_cast<unsigned char>(s[i]))) ++n;
        return n;
    };
    // An empty text takes no step and goes straight to the finish.
    while (_stringBuilder != _resultText && index < _resultText.size()) {
        // One character (not one byte) a step; a markup tag in one step.
        size_t len = std::min(charLen(static_cast<unsigned char>(_resultText[index])), _resultText.size() - index);
        std::string step = _resultText.substr(index, len);
        index += len;
        // The label is thus never given half a tag. "<b>Hi</b>" appears in four steps: "<b>", "H",
        // "i", "</b>". Without a closing ">" the whole rest of the text comes in one step.
        if (step == "<") {
            size_t close = _resultText.find('>', index);
            size_t end = close == std::string::npos ? _resultText.size() : close + 1;
            step += _resultText.substr(index, end - index);
            index = end;
        }
        _stringBuilder += step;
        if (auto* l = _text.tryGet()) l->setText(_stringBuilder);
        int speed = std::abs(*_textSoundSpeed);
        // The sign of the speed does not matter, and 0 turns the cues off, which also keeps the
        // remainder from dividing by zero. A speed of 3 gives a cue when the shown text has 3, 6
        // or 9 characters.
        if (speed != 0 && count(_stringBuilder) % static_cast<size_t>(speed) == 0) _sequentialCb();
        // The delay is read at each step, so setDelayTime takes effect while a text is being
        // typed.
        co_await engine::seconds(*_delayTime);
    }
    // The handle and the flag are reset before the finish callbacks, so that a callback may start
    // a new play without this routine overwriting its state.
    _playCoroutine = {};
    isPlaying = false;
    _finishCb();
}

// One after another.

void UISequentialDirection::MainItem::play() {
    engine::Log::i("{} Play!!", name);
    // Tweens win over a direction, and all of them restart together. An item with neither does
    // nothing, and addCb hooks nothing to it, so the chain ends there.
    if (auto* t = doTween.tryGet()) {
        for (auto& tw : t->tweens()) tw->restart();
    } else if (auto* d = uiDirection.tryGet()) {
        d->play();
    }
}

void UISequentialDirection::awake() {
    // Items added by code before this point take precedence over the names in _items.
    if (mainItemList.empty() && !_items->empty()) {
        std::string w;
        // The added space closes the last word: "Title Body" would otherwise yield only "Title".
        for (char c : *_items + " ") {
            if (!std::isspace(static_cast<unsigned char>(c))) {
                w += c;
                continue;
            }
            if (w.empty()) continue;
            MainItem item;
            item.name = w;
            if (auto* node = gameObject().findDeep(w)) {
                if (auto* t = node->getComponent<engine::TweenPlayer>())
                    item.doTween = t->handle<engine::TweenPlayer>();
                if (auto* d = node->getComponent<UIDirection>()) item.uiDirection = d->handle<UIDirection>();
            }
            mainItemList.push_back(std::move(item));
            w.clear();
        }
    }
    init();
}

void UISequentialDirection::init() {
    _links.clear();
    // Each item but the last gets one link: three items give 0 to 1 and 1 to 2. Writing i + 1 <
    // size avoids size() - 1, which would wrap around for an empty list.
    for (size_t i = 0; i + 1 < mainItemList.size(); ++i) {
        engine::Log::i("{} Add Listener", i);
        // A copy, so the listener does not depend on the vector's storage. The copy shares
        // finishCb with the item in the list, and so raises the same event.
        auto next = mainItemList[i + 1];
        _links.push_back(mainItemList[i].finishCb->add(*_life, [next]() mutable { next.play(); }));
    }
}

void UISequentialDirection::clear() {
    for (size_t i = 0; i + 1 < mainItemList.size() && i < _links.size(); ++i) {
        engine::Log::i("{} Add Listener", i);
        mainItemList[i].finishCb->remove(_links[i]);
    }
    _links.clear();
    mainItemList.clear();
}

void UISequentialDirection::play() {
    if (mainItemList.empty()) return;
    _endHook = mainItemList.back().finishCb->add(*_life, [this] { removeNextCb(); });
    // addCb writes its hook by index, so the list must have its full size before the loop.
    _itemHooks.assign(mainItemList.size(), 0);
    for (size_t i = 0; i < mainItemList.size(); ++i) addCb(i);
    mainItemList.front().play();
}

void UISequentialDirection::addCb(size_t i) {
    auto& item = mainItemList[i];
    // The listener holds its own share of the event, which keeps the event alive even if the item
    // list is cleared.
    auto cb = item.finishCb;
    if (auto* t = item.doTween.tryGet()) {
        // The item finishes with the last of its tweens.
        if (!t->tweens().empty()) _itemHooks[i] = t->tweens().back()->onComplete.add(*_life, [cb] { (*cb)(); });
    } else if (auto* d = item.uiDirection.tryGet()) {
        _itemHooks[i] = d->addFinishCb([cb] { (*cb)(); });
    }
}

void UISequentialDirection::removeCb(size_t i) {
    auto& item = mainItemList[i];
    // Must choose between tweens and direction in the same order as addCb, since the hook's number
    // belongs to the event it was added to.
    if (auto* t = item.doTween.tryGet()) {
        if (!t->tweens().empty() && i < _itemHooks.size()) t->tweens().back()->onComplete.remove(_itemHooks[i]);
    } else if (auto* d = item.uiDirection.tryGet()) {
        if (i < _itemHooks.size()) d->removeFinishCb(_itemHooks[i]);
    }
}

// Takes off only the hooks that play() added. The links made by init() stay, so the chain can be
// played again.
void UISequentialDirection::removeNextCb() {
    engine::Log::i("removeNextCb");
    for (size_t i = 0; i < mainItemList.size(); ++i) removeCb(i);
    if (!mainItemList.empty()) mainItemList.back().finishCb->remove(_endHook);
}

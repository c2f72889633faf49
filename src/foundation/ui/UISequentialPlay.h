#pragma once
#include <string>
#include <vector>

#include "engine/animation/Tween.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/ScrollView.h"
#include "foundation/ui/UIDirection.h"

/// Reveals the children of its node one by one, with a delay and an optional sound before each.
class UISequentialPlay : public UIDirection {
    COMPONENT(UISequentialPlay)
public:
    VIEW_VALUE(float, _delayTime, 0.2f);
    /// A sound played before each child; set by the two-argument play and kept for later plays.
    std::string audioClip;

    void onCreate() override;
    void play() override;
    void skip() override;
    virtual void play(int count);
    virtual void play(int count, const std::string& clip);
    void setChildActive(bool isActive);
    size_t childCount() const { return _childTransformArr.size(); }

protected:
    /// The children are collected when the node is made, so a screen can hide them before its first reveal.
    void awake() override { onCreate(); }
    /// A reveal running on the UI root ends with the node it reveals.
    void onDestroy() override { _playCoroutine.stop(); }
    virtual engine::Routine playEnumerator();
    /// Hides every collected child before a reveal.
    virtual void hideForReveal() { setChildActive(false); }
    void begin();
    std::vector<engine::Handle<engine::GameObject>> _childTransformArr;
    engine::RoutineHandle _playCoroutine;
    int _activeCount = 0;
};

/// The same for the items of a scroll view, with a sound by name and an option to keep the view at its end.
class UIScrollSequentialPlay : public UISequentialPlay {
    COMPONENT(UIScrollSequentialPlay)
public:
    VIEW_VALUE(bool, _isMoveLast, false);
    VIEW_VALUE(std::string, _soundName, "");

    void onCreate() override;
    void play(int count) override;
    using UISequentialPlay::play;
    void skip() override;
    void setChildTransform();
    void SetSoundName(const std::string& soundName) { _soundName = soundName; }
    engine::ScrollView* scroll() { return _scroll.tryGet(); }
    void setScroll(engine::ScrollView* s) {
        _scroll = s ? s->handle<engine::ScrollView>() : engine::Handle<engine::ScrollView>();
    }

protected:
    engine::Routine playEnumerator() override;
    /// The items still to come keep their places while hidden: a view that fits its content is as tall from the
    /// start as the items it reveals.
    void hideForReveal() override;

private:
    void holdPlace(size_t index, bool holds);
    engine::Handle<engine::ScrollView> _scroll;
};

/// Types a text into its label a character at a time, a markup tag whole, with a sound cue every few characters.
class UISequentialText : public UIDirection {
    COMPONENT(UISequentialText)
public:
    VIEW_VALUE(float, _delayTime, 0.1f);
    VIEW_VALUE(int, _textSoundSpeed, 0);

    void onCreate() override;
    void play() override;
    void play(const std::string& text);
    void skip() override;
    void stop();
    void setDelayTime(float value) { _delayTime = value; }
    void setTextSoundSpeed(int speed) { _textSoundSpeed = speed; }
    void setText(const std::string& text) { _resultText = text; }
    void addStartCb(std::function<void()> cb) { _startCb.add(*this, std::move(cb)); }
    void addSequentialCb(std::function<void()> cb) { _sequentialCb.add(*this, std::move(cb)); }
    int setFinishCb(std::function<void()> cb) { return addFinishCb(std::move(cb)); }
    template <class O>
    void removeStartCb(O* obj, void (O::*m)()) {
        _startCb.remove(obj, m);
    }
    template <class O>
    void removeSequentialCb(O* obj, void (O::*m)()) {
        _sequentialCb.remove(obj, m);
    }
    const std::string& shown() const { return _stringBuilder; }

protected:
    /// The label is found when the node is made, as every later call expects.
    void awake() override { onCreate(); }

private:
    engine::Routine typing();
    engine::Event<> _startCb, _sequentialCb;
    engine::Handle<engine::Label> _text;
    std::string _stringBuilder, _resultText;
    engine::RoutineHandle _playCoroutine;
};

/// Plays tween sets and directions strictly one after another, each when the one before has finished.
class UISequentialDirection : public engine::Component {
    COMPONENT(UISequentialDirection)
public:
    struct MainItem {
        std::string name;
        engine::Handle<engine::TweenPlayer> doTween;
        engine::Handle<UIDirection> uiDirection;
        std::shared_ptr<engine::Event<>> finishCb = std::make_shared<engine::Event<>>();
        void play();
        void playNextCb() { (*finishCb)(); }
    };
    /// The items' nodes, in order (each node's tweens, else its direction).
    VIEW_VALUE(std::string, _items, "");
    std::vector<MainItem> mainItemList;

    void init();
    void addItem(MainItem item) { mainItemList.push_back(std::move(item)); }
    void clear();
    void play();
    void removeNextCb();

protected:
    void awake() override;

private:
    void addCb(size_t i);
    void removeCb(size_t i);
    std::vector<int> _links, _itemHooks;
    int _endHook = 0;
    std::unique_ptr<engine::Lifetime> _life = std::make_unique<engine::Lifetime>();
};

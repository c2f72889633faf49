#pragma once
#include <functional>
#include <iterator>
#include <list>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"

/// Steps through a short ordered list with two arrow buttons (the previous or next hero, a grade, a difficulty),
/// hiding an arrow at a closed end, and tells the screen after every move which way it went (true for right).
/// Items compare with their own equality; shared rows compare by identity.
template <class T>
class LinkedListMove {
public:
    using Callback = std::function<void(bool)>;

    LinkedListMove(bool isCircle, Callback callback, engine::Button* leftBtn, engine::Button* rightBtn,
                   const std::vector<T>* args, std::optional<T> first)
        : _isCircle(isCircle), _callback(std::move(callback)) {
        if (leftBtn) {
            _leftBtn = leftBtn->handle<engine::Button>();
            leftBtn->onClick.add(*_life, [this] { OnClickLeftBtn(); });
        }
        if (rightBtn) {
            _rightBtn = rightBtn->handle<engine::Button>();
            rightBtn->onClick.add(*_life, [this] { OnClickRightBtn(); });
        }
        SetData(args, std::move(first));
    }
    LinkedListMove(const LinkedListMove&) = delete;
    LinkedListMove& operator=(const LinkedListMove&) = delete;

    /// Replaces the items; null keeps the previous ones. Without a start item a list of shared rows starts on its
    /// first; otherwise on the first item equal to `first`, or none.
    void SetData(const std::vector<T>* args, std::optional<T> first) {
        if (!args) return;
        _linkedList = std::list<T>(args->begin(), args->end());
        _hasList = true;
        if (isRef && (!first || isNull(*first)))
            _current = _linkedList.empty() ? std::nullopt : std::optional(_linkedList.begin());
        else
            _current = first ? find(*first) : std::nullopt;  // a value item given no start has no current item
        BuildBtnActive();
    }
    void SetFirst(const T& value) {
        _current = find(value);
        if (_callback) _callback(true);
        BuildBtnActive();
    }
    /// A copy of the current item (a shared row is the same row), which a later list leaves as it was; an error
    /// when there is none.
    T CurrentValue() const {
        if (!_current) engine::fail("the list mover has no current item");
        return **_current;
    }
    bool hasCurrent() const { return _current.has_value(); }

    void OnClickLeftBtn() {
        if (!_current) return;  // no move from a missing position
        if (*_current == _linkedList.begin()) {
            if (!_isCircle) return;
            _current = std::prev(_linkedList.end());
        } else {
            _current = std::prev(*_current);
        }
        if (_callback) _callback(false);
        BuildBtnActive();
    }
    void OnClickRightBtn() {
        if (!_current) return;
        if (std::next(*_current) == _linkedList.end()) {
            if (!_isCircle) return;
            _current = _linkedList.begin();
        } else {
            _current = std::next(*_current);
        }
        if (_callback) _callback(true);
        BuildBtnActive();
    }
    void BuildBtnActive() {
        auto* left = _leftBtn.tryGet();
        auto* right = _rightBtn.tryGet();
        if (!left || !right) return;
        if (_linkedList.size() == 1) {
            left->gameObject().setActive(false);
            right->gameObject().setActive(false);
            return;
        }
        if (!_current) return;
        bool atFirst = *_current == _linkedList.begin();
        bool atLast = std::next(*_current) == _linkedList.end();
        left->gameObject().setActive(!atFirst || _isCircle);
        right->gameObject().setActive(!atLast || _isCircle);
    }

private:
    static constexpr bool isRef = requires(const T& t) { t.get(); } || std::is_pointer_v<T>;
    static bool isNull(const T& v) {
        if constexpr (isRef)
            return !v;
        else
            return false;
    }
    std::optional<typename std::list<T>::iterator> find(const T& value) {
        for (auto it = _linkedList.begin(); it != _linkedList.end(); ++it)
            if (*it == value) return it;
        return std::nullopt;
    }

    std::list<T> _linkedList;
    bool _hasList = false;
    std::optional<typename std::list<T>::iterator> _current;
    engine::Handle<engine::Button> _leftBtn, _rightBtn;
    bool _isCircle;
    Callback _callback;
    // The buttons' listeners drop out when the mover goes.
    std::unique_ptr<engine::Lifetime> _life = std::make_unique<engine::Lifetime>();
};

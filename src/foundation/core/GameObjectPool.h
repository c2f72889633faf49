#pragma once
#include <deque>
#include <functional>
#include <memory>

#include "engine/scene/GameObject.h"

namespace foundation {

/// A pool of copies of one scene object for screens that show many alike (clouds, marks, page dots). Copies are
/// placed under the pool's parent at the origin; idle ones wait hidden, first in, first out.
template <class T>
class GameObjectPool {
public:
    using Maker = std::function<std::shared_ptr<engine::GameObject>()>;

    /// `makeCopy` instantiates the template once more; it gives null when no copy could be made.
    GameObjectPool(engine::GameObject* parent, Maker makeCopy, int initSize)
        : _parent(parent), _makeCopy(std::move(makeCopy)) {
        for (int i = 0; i < initSize; ++i)
            if (auto obj = createObj()) _poolQueue.push_back(std::move(obj));
    }

    /// The oldest idle copy, or a new one, placed last under the parent and shown; null when none could be made.
    T* getObj() {
        std::shared_ptr<engine::GameObject> obj;
        if (_poolQueue.empty()) {
            obj = createObj();
        } else {
            obj = _poolQueue.front();
            _poolQueue.pop_front();
        }
        if (!obj) return nullptr;
        obj->setAsLastSibling();
        obj->setActive(true);
        _out.push_back(obj);
        return &obj->template requireComponent<T>();
    }

    /// Takes back an object this pool gave out: it is queued, then hidden.
    void returnObj(engine::GameObject& obj) {
        for (auto it = _out.begin(); it != _out.end(); ++it) {
            if (it->get() == &obj) {
                _poolQueue.push_back(*it);
                _out.erase(it);
                break;
            }
        }
        obj.setActive(false);
    }

    int queueCount() const { return static_cast<int>(_poolQueue.size()); }

private:
    std::shared_ptr<engine::GameObject> createObj() {
        auto obj = _makeCopy();
        if (!obj) return nullptr;
        obj->setParent(_parent, false);
        obj->setLocalPosition({0, 0, 0});
        obj->setLocalScale({1, 1, 1});
        obj->setLocalEulerAngles({0, 0, 0});
        obj->setActive(false);
        return obj;
    }

    engine::GameObject* _parent;
    Maker _makeCopy;
    std::deque<std::shared_ptr<engine::GameObject>> _poolQueue;
    std::vector<std::shared_ptr<engine::GameObject>> _out;
};

}  // namespace foundation

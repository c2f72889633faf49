#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

/// One loaded scene: a name and its root objects, in draw order.
class Scene {
public:
    const std::string& name() const { return _name; }
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return _roots; }
    bool isLoaded() const { return _loaded; }
    /// The root object of that name, or null.
    GameObject* findRoot(std::string_view name) const;

private:
    friend class World;
    friend class GameObject;
    std::string _name;
    bool _loaded = false;
    std::vector<std::shared_ptr<GameObject>> _roots;
};

/// The progress of a scene load or unload; done one or more frames after it was asked for.
struct AsyncOperation {
    bool isDone = false;
    bool failed = false;
    float progress = 0;
};

}  // namespace engine

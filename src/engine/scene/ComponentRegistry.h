#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

/// Component classes by name, for layouts that name a class and for adding a component by name. The engine
/// registers its widgets; each feature registers its screens and slots from its `install()`.
class ComponentRegistry {
public:
    using Factory = std::function<std::shared_ptr<Component>()>;

    template <class T>
    static void add() {
        add(std::string(T::kClassName), [] { return std::make_shared<T>(); });
    }
    static void add(const std::string& name, Factory factory);
    /// Takes a class back out (a build that drops the classes an earlier start in the process added).
    static void remove(std::string_view name);
    static bool has(std::string_view name);
    /// A new component of that class, or null.
    static std::shared_ptr<Component> create(std::string_view name);
    static std::vector<std::string> names();
};

}  // namespace engine

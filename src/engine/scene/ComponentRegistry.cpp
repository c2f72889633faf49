/*
 * Maps class names to factories in one process-wide table, which `add` fills and `create` searches
 * to build a component.
 */
#include "engine/scene/ComponentRegistry.h"

#include <map>

namespace engine {
namespace {
// Built on first use, so a registration during static initialisation still finds it. `std::less<>`
// lets a string_view be looked up without making a string.
std::map<std::string, ComponentRegistry::Factory, std::less<>>& table() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> t;
    return t;
}
}  // namespace

// A name added twice keeps the later factory.
void ComponentRegistry::add(const std::string& name, Factory factory) { table()[name] = std::move(factory); }
void ComponentRegistry::remove(std::string_view name) {
    if (auto it = table().find(name); it != table().end()) table().erase(it);
}
bool ComponentRegistry::has(std::string_view name) { return table().find(name) != table().end(); }
std::shared_ptr<Component> ComponentRegistry::create(std::string_view name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : it->second();
}
std::vector<std::string> ComponentRegistry::names() {
    std::vector<std::string> out;
    for (auto& [k, v] : table()) out.push_back(k);
    return out;
}

}  // namespace engine

/*
 * Keeps two registries, one of bindings and one of callable methods, keyed by the address of the
 * owning component. Members enter themselves on construction and leave on destruction, so a lookup
 * by owner finds what it declares. The value readers turn attribute text into plain types and
 * leave the target untouched when the text does not fit. The registries have no lock, so their use
 * must stay on one thread.
 */
#include "engine/layout/View.h"

#include <unordered_map>

#include "engine/layout/Theme.h"

namespace engine {
namespace {
std::unordered_map<const Component*, std::vector<ViewBinding*>>& bindings() {
    static std::unordered_map<const Component*, std::vector<ViewBinding*>> m;
    return m;
}
struct Method {
    std::string name;
    std::function<void()> fn;
};
std::unordered_map<const Component*, std::vector<Method>>& methods() {
    static std::unordered_map<const Component*, std::vector<Method>> m;
    return m;
}

// The digits must use up the whole text: for an int, 15 is read, while 1.5 stops at the point and
// fails, as does a value out of range.
template <class T>
bool parseNumber(std::string_view text, T& out) {
    T v{};
    auto* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, v);
    if (r.ec != std::errc() || r.ptr != end) return false;
    out = v;
    return true;
}
}  // namespace

// Runs while the owner is still being constructed, so its address is only stored. The name is not
// copied and must outlive the binding.
ViewBinding::ViewBinding(const Component* owner, const char* name, bool required)
    : _owner(owner), _name(name), _required(required) {
    bindings()[owner].push_back(this);
}

ViewBinding::~ViewBinding() {
    auto it = bindings().find(_owner);
    if (it == bindings().end()) return;
    std::erase(it->second, this);
    if (it->second.empty()) bindings().erase(it);
}

const std::vector<ViewBinding*>* ViewBinding::of(const Component* owner) {
    auto it = bindings().find(owner);
    return it == bindings().end() ? nullptr : &it->second;
}

void ViewBinding::unbound() const {
    fail(fmt::format("view {} of {} is not bound to a node", _name, _owner->className()));
}

ViewMethod::ViewMethod(const Component* owner, const char* name, std::function<void()> fn) : _owner(owner) {
    methods()[owner].push_back({name, std::move(fn)});
}

// The first method destroyed removes the owner's whole entry; for the others the erase then finds
// nothing.
ViewMethod::~ViewMethod() { methods().erase(_owner); }

const std::function<void()>* ViewMethod::find(const Component* owner, std::string_view name) {
    auto it = methods().find(owner);
    if (it == methods().end()) return nullptr;
    for (auto& m : it->second)
        if (m.name == name) return &m.fn;
    return nullptr;
}

bool parseViewValue(std::string_view text, int& out) { return parseNumber(text, out); }
bool parseViewValue(std::string_view text, long long& out) { return parseNumber(text, out); }
bool parseViewValue(std::string_view text, float& out) { return parseNumber(text, out); }
bool parseViewValue(std::string_view text, double& out) { return parseNumber(text, out); }
bool parseViewValue(std::string_view text, bool& out) {
    // The comma assigns first, then returns the value after it.
    if (text == "1" || text == "true" || text == "yes") return out = true, true;
    if (text == "0" || text == "false" || text == "no") return out = false, true;
    return false;
}
bool parseViewValue(std::string_view text, std::string& out) {
    out = text;
    return true;
}
bool parseViewValue(std::string_view text, Color& out) {
    auto c = Theme::parseColor(text);
    if (c) out = *c;
    return c.has_value();
}

}  // namespace engine

#include "foundation/core/MM.h"

#include <unordered_map>

namespace foundation {
namespace {
using Chain = std::shared_ptr<const std::vector<MM::Handler>>;
struct Entry {
    Chain plain = std::make_shared<const std::vector<MM::Handler>>();
    Chain withArgs = std::make_shared<const std::vector<MM::Handler>>();
};
std::unordered_map<int, Entry>& entries() {
    static std::unordered_map<int, Entry> map;
    return map;
}
Entry* find(MM::Key key) {
    auto it = entries().find(static_cast<int>(key));
    return it == entries().end() ? nullptr : &it->second;
}
bool alive(const MM::Handler& h) { return !h.tracked || !h.life.expired(); }
}  // namespace

void MM::add(Key key, bool withArgs, Handler h) {
    auto& entry = entries()[static_cast<int>(key)];
    auto& chain = withArgs ? entry.withArgs : entry.plain;
    // The chain is replaced, never changed in place, so a publish in progress keeps the one it began with.
    auto next = std::make_shared<std::vector<Handler>>(*chain);
    next->push_back(std::move(h));
    chain = std::move(next);
}

void MM::remove(Key key, bool withArgs, const void* target, const std::string& method) {
    auto* entry = find(key);
    if (!entry) return;
    auto& chain = withArgs ? entry->withArgs : entry->plain;
    for (size_t i = chain->size(); i-- > 0;) {
        auto& h = (*chain)[i];
        if (h.target != target || h.method != method) continue;
        auto next = std::make_shared<std::vector<Handler>>(*chain);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        chain = std::move(next);
        return;
    }
}

void MM::pub(Key key) {
    auto* entry = find(key);
    if (!entry) return;
    Chain chain = entry->plain;
    for (auto& h : *chain)
        if (alive(h)) h.plain();
}

void MM::pub(Key key, const Args& args) {
    auto* entry = find(key);
    if (!entry) return;
    Chain chain = entry->withArgs;
    for (auto& h : *chain)
        if (alive(h)) h.withArgs(args);
}

bool MM::hasEntry(Key key) { return find(key) != nullptr; }

size_t MM::count(Key key, bool withArgs) {
    auto* entry = find(key);
    if (!entry) return 0;
    return (withArgs ? entry->withArgs : entry->plain)->size();
}

void MM::reset() { entries().clear(); }

}  // namespace foundation

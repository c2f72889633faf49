#include "foundation/core/MM.h"

#include <algorithm>
#include <unordered_map>

namespace foundation {
namespace {
using Chain = std::shared_ptr<const std::vector<MM::Handler>>;
struct MMAction {
    Chain action = std::make_shared<const std::vector<MM::Handler>>();
    Chain paramAction = std::make_shared<const std::vector<MM::Handler>>();
};
std::unordered_map<int, MMAction>& entries() {
    static std::unordered_map<int, MMAction> map;
    return map;
}
MMAction* find(MM::Key key) {
    auto it = entries().find(static_cast<int>(key));
    return it == entries().end() ? nullptr : &it->second;
}
bool alive(const MM::Handler& h) { return !h.tracked || !h.life.expired(); }
}  // namespace

void MM::add(Key key, bool withArgs, Handler h) {
    auto& entry = entries()[static_cast<int>(key)];
    auto& chain = withArgs ? entry.paramAction : entry.action;
    // The chain is replaced, never changed in place, so a publish in progress keeps the one it began with. Handlers
    // whose owner died are left behind on the way, so that chains do not grow with every screen and login.
    auto next = std::make_shared<std::vector<Handler>>();
    next->reserve(chain->size() + 1);
    for (auto& old : *chain)
        if (alive(old)) next->push_back(old);
    next->push_back(std::move(h));
    chain = std::move(next);
}

void MM::remove(Key key, bool withArgs, const void* target, const std::string& method) {
    auto* entry = find(key);
    if (!entry) return;
    auto& chain = withArgs ? entry->paramAction : entry->action;
    for (size_t i = chain->size(); i-- > 0;) {
        auto& h = (*chain)[i];
        if (h.target != target || h.method != method) continue;
        auto next = std::make_shared<std::vector<Handler>>(*chain);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        chain = std::move(next);
        return;
    }
}

/// Runs one chain as it stands now; a handler added or removed meanwhile changes only later publishes.
static void invoke(Chain chain, const MM::Args* args) {
    for (auto& h : *chain) {
        if (!alive(h)) continue;
        if (args)
            h.withArgs(*args);
        else
            h.plain();
    }
}

void MM::pub(Key key) {
    if (auto* entry = find(key)) invoke(entry->action, nullptr);
}

void MM::pub(Key key, const Args& args) {
    if (auto* entry = find(key)) invoke(entry->paramAction, &args);
}

bool MM::getAction(Key key, bool create) {
    if (create) entries()[static_cast<int>(key)];
    return find(key) != nullptr;
}

bool MM::hasEntry(Key key) { return find(key) != nullptr; }

size_t MM::count(Key key, bool withArgs) {
    auto* entry = find(key);
    if (!entry) return 0;
    auto& chain = *(withArgs ? entry->paramAction : entry->action);
    return static_cast<size_t>(std::count_if(chain.begin(), chain.end(), alive));
}

void MM::reset() { entries().clear(); }

}  // namespace foundation

/*
 * Walks a slash-separated path down a tree of scene objects, one name at a time.
 */
#include "features/devtools/screens/FindNode.h"

#include "engine/scene/GameObject.h"

namespace features {

engine::GameObject* findNode(engine::GameObject& root, std::string_view path) {
    engine::GameObject* cur = &root;
    while (cur && !path.empty()) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty steps are skipped, so "/A//B/" walks like "A/B", and an empty path returns the
        // root.
        if (part.empty()) continue;
        engine::GameObject* next = nullptr;
        // The first match in child order is kept; if a later step fails below it, no other match
        // is tried.
        for (auto& child : cur->children())
            if ((next = child->findDeep(part))) break;
        cur = next;
    }
    return cur;
}

}  // namespace features

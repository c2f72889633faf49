#pragma once
#include <memory>
#include <vector>

/// One saved screen of a layer's history: `Owner` covered `Previous` and will hand the layer back to it.
template <class T>
class UILayerNavigationEntry {
public:
    UILayerNavigationEntry(std::shared_ptr<T> owner, std::shared_ptr<T> previous)
        : _owner(std::move(owner)), _previous(std::move(previous)) {}
    const std::shared_ptr<T>& Owner() const { return _owner; }
    const std::shared_ptr<T>& Previous() const { return _previous; }

private:
    std::shared_ptr<T> _owner;
    std::shared_ptr<T> _previous;
};

/// The rules of a layer's history, a stack of {owner, previous}. Records are matched by identity, never by value.
struct UILayerNavigationPolicy {
    template <class T>
    using History = std::vector<UILayerNavigationEntry<T>>;  // back() is the newest entry

    template <class T>
    static void SavePrevious(History<T>* history, const std::shared_ptr<T>& owner, const std::shared_ptr<T>& previous) {
        if (!history || !owner || !previous || owner == previous) return;
        history->emplace_back(owner, previous);
    }

    /// Hands back the screen saved by the closing one, when the closing screen is the layer's current one and owns
    /// the newest entry. Older entries are not looked at.
    template <class T>
    static bool TryRestorePrevious(History<T>* history, const std::shared_ptr<T>& currentLayerOwner,
                                   const std::shared_ptr<T>& closingLayerOwner, std::shared_ptr<T>& previous) {
        previous.reset();
        if (!history || currentLayerOwner != closingLayerOwner || history->empty()) return false;
        if (history->back().Owner() != currentLayerOwner) return false;
        previous = history->back().Previous();
        history->pop_back();
        return static_cast<bool>(previous);
    }

    /// Removes every entry owned by `owner` and returns their saved screens, newest first, each once; the other
    /// entries keep their order.
    template <class T>
    static std::vector<std::shared_ptr<T>> DiscardOwnedPrevious(History<T>* history, const std::shared_ptr<T>& owner) {
        std::vector<std::shared_ptr<T>> out;
        if (!history || !owner || history->empty()) return out;
        History<T> kept;
        for (auto it = history->rbegin(); it != history->rend(); ++it) {
            if (it->Owner() == owner)
                AddUniqueReference(out, it->Previous());
            else
                kept.push_back(*it);
        }
        history->assign(kept.rbegin(), kept.rend());
        return out;
    }

    template <class T>
    static bool IsCurrentOwner(const std::shared_ptr<T>& currentLayerOwner, const std::shared_ptr<T>& candidate) {
        return candidate && candidate == currentLayerOwner;
    }

    template <class T>
    static void AddUniqueReference(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& candidate) {
        if (!candidate) return;
        for (auto& e : list)
            if (e == candidate) return;
        list.push_back(candidate);
    }
};

#pragma once
#include <string>

#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"

namespace foundation {

/// The failures in a row of a request that the game makes by itself and sends again in silence (a save, a poll): a
/// failure that a later try mends says nothing; once `limit` have failed in a row the player is told once, by a toast
/// of the text `key`, and again only after one has gone through.
class FailureStreak {
public:
    FailureStreak(int limit, std::string key) : _limit(limit), _key(std::move(key)) {}
    void failed() {
        if (++_count == _limit) UIManager::playToast(Locale::get(_key));
    }
    void succeeded() { _count = 0; }
    int count() const { return _count; }

private:
    int _limit;
    std::string _key;
    int _count = 0;
};

}  // namespace foundation

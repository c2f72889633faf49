#pragma once
#include <functional>
#include <string>
#include <utility>

#include "features/contents/islands/logic/IslandsLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"

namespace features {

/// Withdrawing a stationed party from its island, as the map's islands and the party slots offer it: the question
/// each asks in its own words, and on yes the withdrawal of the party from the island `island` names at that moment
/// (nothing when it names none by then); once the servers agree the player is told and `done` runs.
inline void ConfirmIslandsWithdraw(const std::string& question, std::function<int()> island,
                                   std::function<void()> done) {
    using foundation::Locale;
    UIManager::showYesnoPopup(question, [island = std::move(island), done = std::move(done)] {
        int smallIslandsId = island ? island() : 0;
        if (smallIslandsId <= 0) return;
        IslandsLogic::Withdraw(
            0, smallIslandsId,
            [done] {
                UIManager::playToast(Locale::get("ISLANDS.WITHDRAW_DONE", "已撤离"));
                if (done) done();
            },
            nullptr);
    });
}

}  // namespace features

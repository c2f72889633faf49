#pragma once
#include <functional>
#include <string>
#include <utility>

#include "features/contents/islands/logic/IslandsLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"

namespace features {

/// Withdrawing a stationed party from its island, as the map's islands and the party slots offer it: one question
/// for both, and on yes the withdrawal of the party from the island `island` names at that moment (nothing when it
/// names none by then); once the servers agree the player is told and `done` runs. Where the texts have no words for
/// the question, the map says what follows a withdrawal and a party slot only asks (`wordsWithoutText`).
inline constexpr const char* WITHDRAW_WORDS_OF_THE_MAP =
    "撤离后驻守编队返回，该岛屿停止产出收益，编队可重新编辑。确定撤离吗？";
inline constexpr const char* WITHDRAW_WORDS_OF_A_SLOT = "确认撤离该岛屿的驻扎编队？";

inline void ConfirmIslandsWithdraw(std::function<int()> island, std::function<void()> done,
                                   const char* wordsWithoutText = WITHDRAW_WORDS_OF_THE_MAP) {
    using foundation::Locale;
    std::string question = Locale::get("ISLANDS.WITHDRAW_CONFIRM", wordsWithoutText);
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

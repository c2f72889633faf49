// The equipment requests against scripted replies: the form each sends, and how a failure leaves the player.
#include <gtest/gtest.h>

#include "features/gear/logic/EquipmentLogic.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "support/GameServerFixture.h"

namespace equipment_requests_test {

using namespace features;
using namespace foundation;

namespace {

class EquipmentRequestsTest : public testing_support::ScriptedServerTest {};

TEST_F(EquipmentRequestsTest, EachActionNamesThePieceAndItsOwnFieldsInOrder) {
    // The lambdas below capture this piece by reference; its three values open the form of each
    // action that names a piece.
    EquipmentData piece(1203, 4, EquipRarity::Rare);
    struct Case {
        std::function<void()> send;
        std::string action, form;
    } cases[] = {
        {[&] { EquipmentLogic::Mount(piece, nullptr); }, "equipment/equip", "equipment_id=1203&tier=4&rarity=Rare&"},
        {[&] { EquipmentLogic::Unmount(piece, nullptr); }, "equipment/unequip",
         "equipment_id=1203&tier=4&rarity=Rare&"},
        {[&] { EquipmentLogic::AutoMount(17, nullptr); }, "equipment/auto_mount", "hero_id=17&"},
        {[&] { EquipmentLogic::crest(piece, nullptr); }, "equipment/crest", "equipment_id=1203&tier=4&rarity=Rare&"},
        {[&] { EquipmentLogic::setLock(piece, 0, false, nullptr); }, "equipment/set_lock",
         "equipment_id=1203&tier=4&rarity=Rare&idx=1&is_lock=False&"},
        {[&] { EquipmentLogic::changePreset(piece, 2, nullptr, nullptr); }, "equipment/change_preset",
         "equipment_id=1203&tier=4&rarity=Rare&preset_id=2&"},
        {[&] { EquipmentLogic::unlockPreset(piece, 1, nullptr, nullptr); }, "equipment/unlock_preset",
         "equipment_id=1203&tier=4&rarity=Rare&preset_id=1&"},
    };
    // The expected forms show two conventions: a crest index is sent one higher than the caller
    // gives it (0 goes out as idx=1), while a preset id goes out unchanged (2 stays 2). The
    // comparison is on the whole text, so the order of the fields and the closing "&" count too.
    for (auto& c : cases) {
        c.send();
        // The request has to run to its end first; otherwise the loading overlay checked below
        // could still be up.
        settle();
        EXPECT_EQ(formOf(c.action), c.form) << c.action;
        EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::Server)) << c.action;
    }
}

// A preset change or purchase the servers refuse runs the popup's own step first (it puts the toggles back), and then
// ends the overlay and tells the player why, as any other refused action does.
TEST_F(EquipmentRequestsTest, ARefusedPresetRunsItsOwnStepThenEndsTheOverlayAndTells) {
    expectErrors();
    EquipmentData piece(1203, 4, EquipRarity::Rare);
    struct Case {
        std::string action;
        std::function<void(EquipmentLogic::Fail)> send;
    } cases[] = {
        {"equipment/change_preset",
         [&](EquipmentLogic::Fail f) { EquipmentLogic::changePreset(piece, 1, [] { FAIL(); }, std::move(f)); }},
        {"equipment/unlock_preset",
         [&](EquipmentLogic::Fail f) { EquipmentLogic::unlockPreset(piece, 1, [] { FAIL(); }, std::move(f)); }},
    };
    for (auto& c : cases) {
        // The reply is scripted before the request goes out. Each success callback above holds
        // FAIL(), so a refusal taken for a success breaks the test.
        reply(c.action, R"({"message":"not_enough_cash"})", 406);
        // The told count runs on from case to case, so each case compares with its own starting
        // figure.
        int failed = 0, toldBefore = UIManager::toldCount();
        bool overlayAtFailure = false;
        c.send([&] {
            ++failed;
            // The overlay's state is recorded inside the callback, since after settle() it is
            // already down and the order could no longer be seen.
            overlayAtFailure = LoadingManager::GetNowLoading(LoadingType::Server);
        });
        settle();
        EXPECT_EQ(failed, 1) << c.action;
        EXPECT_TRUE(overlayAtFailure) << c.action << ": the popup's step runs before the common handling";
        EXPECT_FALSE(LoadingManager::GetNowLoading(LoadingType::Server)) << c.action;
        EXPECT_GT(UIManager::toldCount(), toldBefore) << c.action;
    }
}

}  // namespace
}  // namespace equipment_requests_test

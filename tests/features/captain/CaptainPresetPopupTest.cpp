// The preset popup built from its layout: opening it draws the rows before it listens for a pick, so the row of the
// page's preset coming on is no pick.
#include <gtest/gtest.h>

#include <any>

#include "engine/layout/Layouts.h"
#include "engine/render/Sprite.h"
#include "features/captain/CaptainInstall.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/screens/CaptainPopups.h"
#include "features/captain/screens/CaptainSlots.h"
#include "features/home/HomeInstall.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/MM.h"
#include "foundation/ui/UIInstall.h"
#include "support/EngineFixture.h"

namespace captain_preset_popup_test {

using namespace features;
using engine::Json;
using foundation::MM;
using foundation::MMKey;

namespace {

/// How many listened for a pick when the first one was published, and its preset.
int listenersAtFirstPick = -1, firstPick = 0;
void probe(const MM::Args& args) {
    if (listenersAtFirstPick >= 0) return;
    listenersAtFirstPick = static_cast<int>(MM::count(MMKey::CaptainInfoPresetSelect, true));
    firstPick = args.empty() ? 0 : std::any_cast<int>(args[0]);
}

class CaptainPresetPopupTest : public testing_support::LayoutCanvasTest {
protected:
    void installScreens() override {
        ui::install();
        home::install();
        installCaptain();
    }
    void SetUp() override {
        LayoutCanvasTest::SetUp();
        PlayerDataSet::setPlayerCaptain(Json::parse(R"({"level": 30, "awake": 1, "preset_count": 2})"));
        for (int id : {1, 2})
            CaptainDataSet::SetPlayerPreset(
                Json::parse(R"({"preset_id": )" + std::to_string(id) + R"(, "role": "Tanker", "attribute": "Fire"})"));
        listenersAtFirstPick = -1;
        firstPick = 0;
        MM::sub(MMKey::CaptainInfoPresetSelect, &probe);
    }
    void TearDown() override {
        MM::unsub(MMKey::CaptainInfoPresetSelect, &probe);
        CaptainDataSet::resetPlayerState();
        PlayerDataSet::reset();
        LayoutCanvasTest::TearDown();
    }
};

TEST_F(CaptainPresetPopupTest, OpeningDrawsTheRowsBeforeListeningForAPick) {
    auto* popup = engine::Layouts::open<PopupCaptainInfoPreset>("captain/Popup-Captaininfo_Preset", host.get());
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    popup->onActivate(PopupCaptainInfoPreset::MakeParam(2));
    // The row of the page's preset came on while the rows were drawn: only the probe heard it.
    EXPECT_EQ(firstPick, 2);
    EXPECT_EQ(listenersAtFirstPick, 1) << "the popup listened for picks while it drew its rows";
    EXPECT_EQ(popup->selectPresetId(), 2);
    // Once open, a tapped row is its pick.
    popup->_slotList[0]._selectToggle->setOn(true);
    EXPECT_EQ(popup->selectPresetId(), 1);
    EXPECT_FALSE(popup->_slotList[1]._selectToggle->isOn());
    // A row runs the slots' own activation first, which shows it.
    popup->_slotList[1].gameObject().setActive(false);
    popup->_slotList[1].OnActivate(*SlotCaptainInfoPreset::MakeParam(2, false));
    EXPECT_TRUE(popup->_slotList[1].gameObject().activeSelf());
    popup->onDeactivate();
}

}  // namespace

}  // namespace captain_preset_popup_test

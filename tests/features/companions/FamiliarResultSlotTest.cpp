// The familiar line of a reward list: the clip it plays for a new familiar, for souls of one already owned and for
// familiar magicite.
#include <gtest/gtest.h>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/layout/Layouts.h"
#include "engine/text/Label.h"
#include "features/companions/CompanionsInstall.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/companions/screens/familiar/PopupFamiliarResult.h"
#include "features/events/EventScreens.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/ResultClip.h"
#include "support/EngineFixture.h"

namespace familiar_result_slot_test {

using namespace features;
using Target = foundation::ResultItem::Target;

class FamiliarResultSlotTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        installCompanions();
        FamiliarDataSet::initModel(engine::Json::parse(R"({"familiar_model_set":{"familiar_model":[
            {"id":7,"grade":2,"tier":3,"idx":702}]}})"));
        ui = testing_support::makeScreenRoot();
    }
    void TearDown() override {
        UIBase::uiRootHost = nullptr;
        ui.reset();
        frames(1);
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> ui;
};

TEST_F(FamiliarResultSlotTest, ANewFamiliarSpringsUpAnOwnedOneTurnsOverIntoItsSouls) {
    expectErrors();  // the familiars' pictures are not loaded here
    auto* root = engine::Layouts::loadText("probe-familiar-slot.xml",
                                           R"(<use layout="companions/Slot-FamiliarResult"/>)", ui.get());
    auto* slot = root ? root->getComponentInChildren<SlotFamiliarResult>(true) : nullptr;
    ASSERT_NE(slot, nullptr);
    const struct {
        Target target;
        bool hasView, isNew;
        const char* clip;
        std::string souls;
    } cases[] = {
        {Target::Familiar, true, true, foundation::ResultClip::New, ""},
        {Target::Familiar, true, false, foundation::ResultClip::Change, "1,200"},
        {Target::Familiar, false, false, foundation::ResultClip::New, ""},  // no view: only the clip
        {Target::FamiliarMagicite, false, false, foundation::ResultClip::New, ""},
        {Target::Mana, false, false, foundation::ResultClip::New, ""},  // not a familiar line: only the clip
    };
    for (const auto& c : cases) {
        auto line = engine::makeRef<foundation::ResultItem>();
        line->target = c.target;
        line->amount = 5;
        Ref<FamiliarView> view;
        if (c.hasView) {
            view = engine::makeRef<FamiliarView>();
            view->familiar_idx = 702;
            view->is_new = c.isNew;
            view->familiar_soul = 1200;
        }
        slot->_soulAmountText->setText("");
        slot->OnActivate(SlotFamiliarResult::MakeParam(line, view));
        frames(2);
        auto* clips = slot->_anim->getComponent<engine::ClipAnimation>();
        ASSERT_NE(clips, nullptr);
        ASSERT_NE(clips->current(), nullptr);
        EXPECT_EQ(clips->current()->name, c.clip) << static_cast<int>(c.target) << " new " << c.isNew;
        EXPECT_TRUE(clips->isPlaying());
        EXPECT_EQ(slot->_soulAmountText->plainText(), c.souls);
    }
}

// The evolution result's familiar and grades spring up from their start at every opening: the popup is activated
// while hidden, its animation controller is reset once it shows, and again when it closes.
TEST_F(FamiliarResultSlotTest, TheEvolutionResultRevealsFromItsStartAtEveryOpening) {
    expectErrors();  // the familiars' pictures are not loaded here
    auto* root = engine::Layouts::loadText("probe-familiar-result.xml",
                                           R"(<use layout="companions/Popup-Familiar_Result"/>)", ui.get());
    auto* popup = root ? root->getComponentInChildren<PopupFamiliarResult>(true) : nullptr;
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    // The UI root stays active while the popup is still hidden at its activation.
    auto uiRoot = engine::GameObject::create("UIRoot");
    auto* host = &uiRoot->addComponent<engine::Label>();
    UIBase::uiRootHost = [host] { return static_cast<engine::Component*>(host); };
    auto* anim = popup->_anim->getComponent<engine::Animator>();
    ASSERT_NE(anim, nullptr) << "the popup has no animation controller";
    EXPECT_EQ(anim, popup->animator());
    for (int opening = 0; opening < 2; ++opening) {
        popup->gameObject().setActive(false);
        popup->onActivate(PopupFamiliarResult::MakeParam(702));
        frames(3);
        // Laid over the reveal's end: a reset must bring it back to the start.
        anim->advance(5);
        EXPECT_GE(anim->currentState(0).normalizedTime, 1.f);
        frames(2);
        EXPECT_GE(anim->currentState(0).normalizedTime, 1.f) << "reset while hidden, opening " << opening;
        popup->gameObject().setActive(true);
        frames(1);
        EXPECT_TRUE(anim->currentState(0).isName("reveal"));
        EXPECT_LT(anim->currentState(0).normalizedTime, 0.5f) << "opening " << opening;
        anim->advance(5);
        popup->onDeactivate();
        EXPECT_LT(anim->currentState(0).normalizedTime, 0.01f) << "not reset when it closed";
    }
}

// A familiar the table lacks leaves the popup's lines as they stood; only an opening without a familiar (the screen
// audit's) shows a row of the table.
TEST_F(FamiliarResultSlotTest, TheEvolutionResultOfAFamiliarTheTableLacksLeavesItsLines) {
    expectErrors();  // the familiars' pictures are not loaded here
    foundation::Locale::localeDataSet("FAMILIAR.CARRYING_EFFECT_BONUS||Bonus {0}");
    FamiliarDataSet::initModel(engine::Json::parse(R"({"familiar_model_set":{"familiar_model":[
        {"id":7,"grade":2,"tier":3,"idx":702},{"id":7,"grade":3,"tier":3,"idx":703}]}})"));
    auto* root = engine::Layouts::loadText("probe-familiar-result.xml",
                                           R"(<use layout="companions/Popup-Familiar_Result"/>)", ui.get());
    auto* popup = root ? root->getComponentInChildren<PopupFamiliarResult>(true) : nullptr;
    ASSERT_NE(popup, nullptr);
    popup->onCreate();
    ASSERT_GE(popup->_openList.size(), 4u);
    popup->onActivate(PopupFamiliarResult::MakeParam(702));
    EXPECT_EQ(popup->_openList[1].plainText(), "Bonus 2");
    popup->onDeactivate();
    popup->onActivate(PopupFamiliarResult::MakeParam(999));
    EXPECT_EQ(popup->_openList[1].plainText(), "Bonus 2") << "a missing row showed another familiar's lines";
    popup->onDeactivate();
    popup->onActivate(nullptr);
    EXPECT_EQ(popup->_openList[1].plainText(), "Bonus 3");
    popup->onDeactivate();
}

}  // namespace familiar_result_slot_test

/*
 * Checks which popup a set of result lines opens and what parameters it receives, without loading
 * any real screen. Every screen class in the UI table is replaced by one that records its
 * parameters, and assets become bare objects. A test calls a ResultItemUtil function, fetches the
 * recorded parameters through shown(), and invokes the stored callbacks itself, since the
 * recording screen never does.
 */
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIPopupLayer.h"
#include "support/EngineFixture.h"

namespace result_item_popups_test {

using engine::GameObject;
using foundation::ResultItem;
using foundation::ResultItemRef;
using foundation::ResultItemUtil;
using UI::Type;
using T = foundation::ResultItemTarget;

namespace {
/// Stands in for every screen and keeps the parameters it was opened with.
class RecordingScreen : public UIBase {
    COMPONENT(RecordingScreen)
public:
    // Holds the parameters of the latest activation; opening the screen again replaces them.
    ParamRef param;
    void onActivate(const ParamRef& p) override { param = p; }
};
class Runner : public engine::Component {
    COMPONENT(Runner)
};

// With withView set, the line carries an empty bean as its view. Its presence is enough for an
// equipment line to be shown.
ResultItemRef line(T target, int id, int64_t amount, bool withView = false) {
    auto l = ResultItemUtil::MakeResultItem(target, id, amount);
    if (withView) l->EquipmentView = engine::makeRef<foundation::Bean>();
    return l;
}
}  // namespace

class ResultItemPopupsTest : public testing_support::EngineTest {
protected:
    std::shared_ptr<GameObject> root;
    void SetUp() override {
        EngineTest::SetUp();
        UIManager::reset();
        // Registration goes by the script class of each table row, so whichever type the code
        // under test opens, the screen created is a RecordingScreen.
        for (auto& [type, row] : UIMeta::dictionary())
            engine::ComponentRegistry::add(row->script_class, [] { return std::make_shared<RecordingScreen>(); });
        saved = ResourceManager::instantiator();
        // No layout is read: any path yields an empty object named after it. The previous function
        // is kept in saved because this one is static and shared with other tests.
        ResourceManager::instantiator() = [](const std::string& path) { return GameObject::create(path); };
        root = GameObject::create("UI");
        UIManager::init(root->addComponent<Runner>());
        testing_support::plainScreenLayers(*root);
    }
    void TearDown() override {
        UIManager::reset();
        ResourceManager::instantiator() = saved;
        // A test may leave a lambda here that refers to its own local variables, so it must not
        // outlive the test.
        ResultItemUtil::updateCanEquip = nullptr;
        EngineTest::TearDown();
    }
    // Runs three frames for the screen to open. Null means it does not exist or is not active, so
    // parameters left in a hidden screen are not mistaken for a new opening.
    ParamRef shown(Type type) {
        frames(3);
        auto* s = UIManager::get<RecordingScreen>(type);
        return s && UIManager::isActive(type) ? s->param : nullptr;
    }
    ResourceManager::Instantiator saved;
};

TEST_F(ResultItemPopupsTest, TheFirstLineChoosesThePopupForAllLines) {
    int closed = 0;
    ResultItemUtil::ShowGetResultItemPopup(std::vector<ResultItemRef>{}, [&] { ++closed; });
    ResultItemUtil::ShowGetResultItemPopup(ResultItemRef{}, [&] { ++closed; });
    frames(3);
    EXPECT_FALSE(UIManager::isActive(Type::RewardList));
    EXPECT_EQ(closed, 0) << "no lines: nothing opens and nothing is called";

    ResultItemUtil::ShowGetResultItemPopup({line(T::Hero, 3, 1), line(T::Cash, 0, 50)}, [&] { ++closed; });
    auto hero = shown(Type::RewardListHero);
    ASSERT_TRUE(hero);
    // The cash line travels along in the hero popup; only the first line's target decides the
    // type.
    EXPECT_EQ(hero->get<std::vector<ResultItemRef>>("rewardList").size(), 2u);
    hero->get<ResultItemUtil::Done>("closeCb")();
    EXPECT_EQ(closed, 1);

    ResultItemUtil::ShowGetResultItemPopup(line(T::Mana, 0, 900), nullptr);
    auto list = shown(Type::RewardList);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->get<std::vector<ResultItemRef>>("reward_list").front()->amount, 900);
    EXPECT_TRUE(list->isNull("msg"));
    EXPECT_FALSE(list->get<bool>("is_mail"));
}

TEST_F(ResultItemPopupsTest, EquipmentShowsOnePieceAtATimeAndOnlyPiecesWithTheirView) {
    int closed = 0, marked = 0;
    ResultItemUtil::updateCanEquip = [&](const engine::Ref<foundation::Bean>&) { ++marked; };
    ResultItemUtil::ShowGetResultItemPopup({line(T::Equipment, 1, 1), line(T::Equipment, 2, 1)}, [&] { ++closed; });
    // Checked without running a frame: with nothing to show, the close callback is called at once.
    EXPECT_EQ(closed, 1) << "no piece came with its view";

    ResultItemUtil::ShowGetResultItemPopup(
        {line(T::Equipment, 1, 1, true), line(T::Equipment, 2, 1), line(T::Equipment, 3, 1, true)}, [&] { ++closed; });
    for (int step = 0; step < 2; ++step) {
        auto p = shown(Type::ResultItemEquipReward);
        ASSERT_TRUE(p) << step;
        // Each piece is marked when its own popup opens, not all of them up front.
        EXPECT_EQ(marked, step + 1);
        // The popup has to be hidden before closeCb asks for the next piece; otherwise shown()
        // could find the first one still active. The six frames let the hide finish.
        UIManager::hide(Type::ResultItemEquipReward);
        frames(6);
        p->get<ResultItemUtil::Done>("closeCb")();
    }
    // One call came from the request without views and one from here, so two popups produced a
    // single close.
    EXPECT_EQ(closed, 2) << "after the last of the two pieces";
}

TEST_F(ResultItemPopupsTest, OnlyAPickBoxOpensTheSelection) {
    // Mana is no pick box, so the request is dropped and the callback is not needed.
    ResultItemUtil::ShowPickItemPopup(T::Mana, 1, [](int) {});
    frames(3);
    EXPECT_FALSE(UIManager::isActive(Type::ResultItemSelect));
    int chosen = -1;
    ResultItemUtil::ShowPickItemPopup(T::PickHero, 4, [&](int index) { chosen = index; });
    auto p = shown(Type::ResultItemSelect);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->get<T>("rewardType"), T::PickHero);
    EXPECT_EQ(p->get<int>("rewardId"), 4);
    p->get<std::function<void(int)>>("selectCb")(2);
    EXPECT_EQ(chosen, 2);
}

}  // namespace result_item_popups_test

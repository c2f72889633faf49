// The emblem pool loading a frame's template: the invisible overlay that covers the load comes down only once the
// new emblem stands in its holder.
#include <gtest/gtest.h>

#include "engine/layout/RectTransform.h"
#include "engine/render/Canvas.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "features/social/guild/GuildInstall.h"
#include "features/social/guild/screens/ObjGuildEmblem.h"
#include "foundation/session/LoadingManager.h"
#include "foundation/ui/UIManager.h"
#include "support/EngineFixture.h"

namespace guild_emblem_pool_test {

using namespace features;
using foundation::LoadingManager;
using foundation::LoadingType;

namespace {

/// An invisible overlay that notes what the pool showed at the moment it was told to close.
class EmblemLoadWatch : public engine::Component, public foundation::ILoading {
    COMPONENT(EmblemLoadWatch)
public:
    void startLoading(float, Callback) override { open = true; }
    // Neither this nor startLoading runs the callback it is given, so a step that waits on one
    // never happens here.
    void endLoading(Callback) override {
        open = false;
        // Sampled at the moment of closing, because a check after the frames would also pass for
        // an emblem placed late. A null pool or no current emblem counts as not shown, and
        // activeInHierarchy also demands active parents.
        shownWhenClosed = pool && pool->CurrentObj() && pool->CurrentObj()->gameObject().activeInHierarchy();
    }
    engine::Canvas* canvas() override { return nullptr; }
    bool nowLoading() const override { return open; }
    // Borrowed from the test body, where the pool is a local; it must be set before Build so that
    // the close can look at it.
    ObjGuildEmblemPool* pool = nullptr;
    bool open = false;
    // Starts false, so a true value proves that endLoading ran with an emblem standing.
    bool shownWhenClosed = false;
};

/// Hosts the loads when no game scene does.
class EmblemLoadHost : public engine::Component {
    COMPONENT(EmblemLoadHost)
};

class GuildEmblemPoolTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installKit();
        installGuild();
        engine::Sprites::setResolver(testing_support::anySprite);
        root = engine::GameObject::create("GameMain");
        auto& manager = LoadingManager::createIn(*root);
        // Owned by root, so the raw pointer holds until TearDown resets root.
        watch = &root->addComponent<EmblemLoadWatch>();
        manager.setOverlay(LoadingType::Transparent, *watch);
        UIManager::init(root->addComponent<EmblemLoadHost>());
        ui = engine::GameObject::create("UI");
        ui->addComponent<engine::RectTransform>().stretch();
        ui->addComponent<engine::Canvas>();
        holder = engine::GameObject::create("Emblem", ui.get());
        holder->addComponent<engine::RectTransform>();
    }
    void TearDown() override {
        holder.reset();
        ui.reset();
        root.reset();
        UIManager::reset();
        // The resolver is set globally and would otherwise carry over into later tests.
        engine::Sprites::setResolver(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<engine::GameObject> root, ui, holder;
    EmblemLoadWatch* watch = nullptr;
};

}  // namespace

TEST_F(GuildEmblemPoolTest, TheLoadOverlayEndsAfterTheNewEmblemIsPlaced) {
    ObjGuildEmblemPool pool(*holder);
    watch->pool = &pool;
    pool.Build(3, 0);
    // Checked before any frame runs, so the overlay has to open inside Build itself.
    EXPECT_TRUE(watch->open) << "the load is covered from its start";
    // The load finishes over frames; the emblem is looked at only after these.
    frames(3);
    ASSERT_NE(pool.CurrentObj(), nullptr);
    EXPECT_FALSE(watch->open);
    EXPECT_TRUE(watch->shownWhenClosed) << "the overlay closed before the emblem stood in its holder";
}

}  // namespace guild_emblem_pool_test

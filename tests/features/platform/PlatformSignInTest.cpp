// The platform sign-in that the account popups wait on.
#include <gtest/gtest.h>

#include "engine/text/Label.h"
#include "features/platform/account/logic/PlatformSignIn.h"
#include "foundation/ui/UIBase.h"
#include "support/EngineFixture.h"

namespace platform_sign_in_test {

using platform::AccountType;
using platform::PlatformSignIn;

class PlatformSignInTest : public testing_support::EngineTest {
protected:
    void TearDown() override {
        // Both hooks are static, and the test's lambdas hold a raw component pointer and
        // references to its locals. They must be cleared once the test body has returned, or a
        // later call would reach dead objects.
        UIBase::uiRootHost = nullptr;
        PlatformSignIn::starter = nullptr;
        platform::PlatformDataSet::reset();
        foundation::Lock::reset();
        EngineTest::TearDown();
    }
};

// The sign-in waits on the UI root, which outlives the popup that asked, until the service answers.
TEST_F(PlatformSignInTest, TheSignInWaitsOnTheUiRootForTheServicesAnswer) {
    auto root = engine::GameObject::create("UIRoot");
    auto* host = &root->addComponent<engine::Label>();
    UIBase::uiRootHost = [host] { return static_cast<engine::Component*>(host); };
    int started = 0;
    PlatformSignIn::starter = [&](AccountType) { ++started; };
    int answers = 0;
    bool ok = false;
    std::string uid;
    PlatformSignIn::start(AccountType::Google, [&](bool o, const std::string& u) {
        ++answers;
        ok = o;
        uid = u;
    });
    EXPECT_EQ(started, 1);
    frames(3);
    EXPECT_EQ(answers, 0) << "it answered before the service did";
    PlatformSignIn::finish(AccountType::Google, std::string("g-1"));
    // The frames give the waiting sign-in time to pick up the result. A count of exactly 1 after
    // two of them shows that the callback is not called again while frames go on.
    frames(2);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(uid, "g-1");
}

}  // namespace platform_sign_in_test

// The captain page's header and its closing, built from its layout: the header's own builder names the preset's
// role and element, and the page tells the guide it closed before it tells the other screens of a change.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/layout/Layouts.h"
#include "features/captain/CaptainInstall.h"
#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/screens/PageCaptainInfo.h"
#include "features/heroes/HeroesInstall.h"
#include "features/home/HomeInstall.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/MM.h"
#include "foundation/ui/UIInstall.h"
#include "foundation/ui/UIManager.h"
#include "support/EngineFixture.h"

namespace captain_info_page_test {

using namespace features;
using engine::Json;
using foundation::MM;
using foundation::MMKey;

namespace {

class CaptainInfoPageTest : public testing_support::LayoutCanvasTest {
protected:
    void installScreens() override {
        ui::install();
        home::install();
        installHeroes();
        installCaptain();
    }
    void SetUp() override {
        LayoutCanvasTest::SetUp();
        CaptainDataSet::reset();
        PlayerDataSet::reset();
        PlayerDataSet::setPlayerCaptain(Json::parse(R"({"level":40,"grade":3,"awake":0})"));
        CaptainDataSet::SetPlayerPreset(Json::parse(R"({"preset_id":1,"role":"Tanker","attribute":"Water"})"));
    }
    void TearDown() override {
        UIManager::hooks().guideScreenHidden = nullptr;
        CaptainDataSet::reset();
        PlayerDataSet::reset();
        LayoutCanvasTest::TearDown();
    }
    PageCaptainInfo* open() {
        expectErrors();  // the captain's figure and the pictures of its pieces are not packed here
        auto* page = engine::Layouts::open<PageCaptainInfo>("captain/Page-CaptainInfo", host.get());
        if (!page) return nullptr;
        page->onCreate();
        page->onActivate(PageCaptainInfo::MakeParam(nullptr, 1));
        return page;
    }
};

}  // namespace

TEST_F(CaptainInfoPageTest, TheHeaderBuilderNamesThePresetsRoleAndElement) {
    auto* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->_roleText->text(), foundation::CommonEnumUtil::getRoleName(foundation::Role::Tanker));
    // The preset changes; the header alone is built again.
    CaptainDataSet::SetPlayerPreset(Json::parse(R"({"preset_id":1,"role":"Supporter","attribute":"Fire"})"));
    page->RefreshCaptainCombatData();
    page->BuildCaptainInfo();
    EXPECT_EQ(page->_roleText->text(), foundation::CommonEnumUtil::getRoleName(foundation::Role::Supporter));
    EXPECT_EQ(page->_attributeText->text(), foundation::CommonEnumUtil::getAttributeName(foundation::Attribute::Fire));
    page->onDeactivate();
}

TEST_F(CaptainInfoPageTest, ClosingTellsTheGuideBeforeItTellsOfTheChange) {
    auto* page = open();
    ASSERT_NE(page, nullptr);
    std::vector<std::string> heard;
    UIManager::hooks().guideScreenHidden = [&](UI::Type) { heard.push_back("hidden"); };
    struct Listener {
        std::vector<std::string>* heard;
        void changed() { heard->push_back("change"); }
    } listener{&heard};
    MM::sub(MMKey::CaptainChange, &listener, &Listener::changed);
    page->SetIsChangeTrue();
    page->onDeactivate();
    MM::unsub(MMKey::CaptainChange, &listener, &Listener::changed);
    EXPECT_EQ(heard, (std::vector<std::string>{"hidden", "change"}));
}

}  // namespace captain_info_page_test

// A new captain's first minutes as a player sees them: the looks chosen on the card show on the swatches as on the
// captain, each character of the story speaks with a face of their own, and the first lessons name the currency
// their screens deal in.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/layout/RectTransform.h"
#include "engine/render/Renderer.h"
#include "features/captain/data/CaptainTables.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/user_info/PopupCustomize.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/story/cutscene/CutsceneManager.h"
#include "features/story/cutscene/UIDialogue.h"
#include "features/story/logic/CutsceneLogic.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"
#include "support/Driver.h"
#include "support/Journey.h"
#include "support/TitleSignIn.h"

namespace first_captain_journey {

using features::ContentsDataSet;
using features::CutsceneManager;
using features::SlotCaptainCustomColor;
using foundation::Locale;
using namespace testing_support;

namespace {

/// Taps a node as soon as it shows and nothing eases over it, as a player does.
Driver::Result tapWhenReady(Driver& driver, const std::string& node, int nth = 0) {
    Driver::Result r{false, "no visible " + node};
    for (int i = 0; i < 300 && !r.ok; ++i) {
        driver.wait(0.05);
        if (driver.find(node, nth)) r = driver.tap(node, nth);
    }
    return r;
}

/// The colour drawn at the middle of a swatch in the frame drawn last.
engine::Color drawnAt(engine::GameObject& o) {
    engine::Renderer::renderFrame();
    int w = 0, h = 0;
    auto px = engine::Renderer::readPixels(w, h);
    auto box = o.getComponent<engine::RectTransform>()->worldRect();
    float sx = static_cast<float>(w) / engine::Screen::designWidth;
    float sy = static_cast<float>(h) / engine::Screen::designHeight;
    int x = static_cast<int>((box.x + box.w / 2) * sx);
    int y = static_cast<int>((engine::Screen::designHeight - (box.y + box.h / 2)) * sy);
    size_t i = (static_cast<size_t>(y) * w + x) * 4;
    return engine::Color(px[i] / 255.f, px[i + 1] / 255.f, px[i + 2] / 255.f, 1);
}

bool near(const engine::Color& a, const engine::Color& b) {
    return std::abs(a.r - b.r) < 0.05f && std::abs(a.g - b.g) < 0.05f && std::abs(a.b - b.b) < 0.05f;
}

}  // namespace

// On the card's looks, each pick of a hair colour puts the ring on the swatch picked, and every swatch keeps showing
// its own colour, the ringed one the very colour the captain now wears. A name left empty is the servers' to refuse,
// and the card waits for one.
TEST(FirstCaptainJourney, TheCardsSwatchesShowTheColoursTheCaptainWears) {
    DriverOptions options;
    options.account = "new";
    options.title = true;
    Driver driver(options);
    std::string why;
    ASSERT_TRUE(signInThroughTitle(driver, &why)) << why;
    for (double t = 0; t < 60 && !UIManager::isActive(UI::Type::TutorialCapatinCustom); t += 0.2) {
        driver.skipCutscene();
        driver.wait(0.2);
    }
    ASSERT_TRUE(driver.until("TutorialCapatinCustom", 30).ok);
    ASSERT_TRUE(tapWhenReady(driver, "_customBtn").ok);
    ASSERT_TRUE(driver.until("Customize").ok);
    driver.wait(1);

    auto swatches = [&] {
        std::vector<SlotCaptainCustomColor*> out;
        for (int n = 0; auto* o = driver.find("_hairColorScroll/_colorTempSlot", n); ++n)
            if (auto* slot = o->getComponent<SlotCaptainCustomColor>(); slot && slot->row()) out.push_back(slot);
        return out;
    };
    auto before = swatches();
    ASSERT_GE(before.size(), 2u) << "a new captain owns two hair colours";
    std::map<int, engine::Color> colourOf;
    for (auto* s : before) colourOf[s->row()->color_id] = s->row()->GetColor();

    for (int pick : {1, 0, 1}) {
        SCOPED_TRACE("pick " + std::to_string(pick));
        auto list = swatches();
        ASSERT_GT(list.size(), static_cast<size_t>(pick));
        ASSERT_TRUE(driver.tap("_hairColorScroll/_thisBtn", pick).ok);
        driver.wait(0.5);
        auto* popup = UIManager::get<features::PopupCustomize>(UI::Type::Customize);
        ASSERT_NE(popup, nullptr);
        int worn = popup->editCopy()->hair_color;
        for (auto* s : swatches()) {
            int id = s->row()->color_id;
            EXPECT_EQ(s->_selectObj->activeSelf(), id == worn) << "colour " << id;
            auto drawn = drawnAt(s->_thumbImage->gameObject());
            EXPECT_TRUE(near(drawn, colourOf.at(id)))
                << "colour " << id << " drawn as " << drawn.r << " " << drawn.g << " " << drawn.b;
        }
    }
    shot(driver, "card-looks-picked");
    ASSERT_TRUE(tapWhenReady(driver, "confirmBtn").ok);
    ASSERT_TRUE(tapWhenReady(driver, "_yesBtn").ok);
    driver.wait(1);

    // The name field as it stands, empty: the servers answer that a name is needed, and the card asks again.
    ASSERT_TRUE(tapWhenReady(driver, "_changeNameBtn").ok);
    ASSERT_TRUE(tapWhenReady(driver, "_tutorialChangeBtn").ok);
    ASSERT_TRUE(tapWhenReady(driver, "_yesBtn").ok);
    driver.wait(1);
    EXPECT_NE(driver.tree().find("Type a name."), std::string::npos);
    EXPECT_TRUE(UIManager::isActive(UI::Type::UserInfoNameChange)) << "the name popup stays for a name";
}

// Every speaker of the story speaks with a face of their own: two characters never share one portrait, and every
// portrait is drawn.
TEST(FirstCaptainJourney, EachCharacterOfTheStorySpeaksWithAFaceOfTheirOwn) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    std::map<int, std::string> speakerOfPortrait;
    int lines = 0;
    for (auto& cutscene : ContentsDataSet::GetCutsceneModelList())
        for (auto& line : ContentsDataSet::GetCutsceneDialogueModelList(cutscene->id)) {
            if (line->speaker_id == 0) continue;
            ++lines;
            std::string who = Locale::get("CUTSCENE_SPEAKER_" + std::to_string(line->speaker_id));
            int portrait = CutsceneManager::portraitOf(line->speaker_id);
            auto [at, added] = speakerOfPortrait.emplace(portrait, who);
            EXPECT_EQ(at->second, who) << "portrait " << portrait << " of chapter " << cutscene->id << ", line "
                                       << line->id;
            EXPECT_TRUE(ResourceManager::getSpriteFromAtlas(
                AtlasName::DIALOG_THUMBNAIL,
                "Dialog_Thum_" + std::to_string(portrait) + "_" + std::to_string(line->face)))
                << "no portrait " << portrait << " face " << line->face;
        }
    EXPECT_GT(lines, 20);

    // The first chapter replayed: each line shows the portrait of its own speaker, Pip's his and not Wren's.
    features::CutsceneLogic::CutscenePlay(1, true);
    for (int i = 0; i < 100 && !CutsceneManager::instance(); ++i) driver.wait(0.1);
    ASSERT_NE(CutsceneManager::instance(), nullptr);
    std::map<int, std::string> shownOf;
    bool leftSpoke = false, rightSpoke = false;
    for (double t = 0; t < 120 && ContentsDataSet::isCutscenePlaying(); t += 0.2) {
        auto* manager = CutsceneManager::instance();
        auto* dialogue = manager ? &*manager->uiDialogue : nullptr;
        if (dialogue && driver.find("_coverBtn") && !dialogue->isRevealing() && dialogue->currentModel()) {
            auto& line = *dialogue->currentModel();
            auto& direction = *dialogue->_dialogueDirection;
            auto& image = line.speaker_pos_type == features::DialogueModel::SpeakerPosType::Left
                              ? *direction._leftHeroImage
                              : *direction._rightHeroImage;
            // Whoever spoke last on the other side stays there, facing the speaker.
            bool onLeft = line.speaker_pos_type == features::DialogueModel::SpeakerPosType::Left;
            if (onLeft && rightSpoke) EXPECT_TRUE(direction._rightHeroImage->gameObject().activeSelf()) << line.id;
            if (!onLeft && leftSpoke) EXPECT_TRUE(direction._leftHeroImage->gameObject().activeSelf()) << line.id;
            if (line.contentType == features::DialogueModel::ContentType::Dialogue &&
                line.speaker_pos_type != features::DialogueModel::SpeakerPosType::NONE)
                (onLeft ? leftSpoke : rightSpoke) = true;
            if (line.speaker_id != 0 && image.sprite()) {
                shownOf[line.speaker_id] = image.sprite()->name;
                EXPECT_EQ(image.sprite()->name, "Dialog_Thum_" +
                                                    std::to_string(CutsceneManager::portraitOf(line.speaker_id)) + "_" +
                                                    std::to_string(line.face))
                    << "line " << line.id;
                if (line.speaker_id != 1001) shot(driver, "story-portrait-" + std::to_string(line.speaker_id));
            }
            driver.tap("_coverBtn");
        }
        driver.wait(0.2);
    }
    EXPECT_GE(shownOf.size(), 3u) << "the captain, Wren and Pip speak in the first chapter";
}

// The first lessons name what their screens deal in: the enchant is paid in mana, and the engine makes mana.
TEST(FirstCaptainJourney, TheLessonsNameTheCurrencyOfTheirScreens) {
    Driver driver(veteranAtTitle());
    std::string why;
    ASSERT_TRUE(signInToQuietHome(driver, &why)) << why;
    std::string mana = Locale::get("REWARD.NAME_1"), metal = Locale::get("REWARD.NAME_200");
    auto lower = [](std::string s) {
        for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    for (const char* lesson : {"TUTORIAL.DIALOGUE_1_1", "TUTORIAL.DIALOGUE_3_2"}) {
        auto text = lower(Locale::get(lesson));
        EXPECT_NE(text.find(lower(mana)), std::string::npos) << lesson << ": " << text;
        EXPECT_EQ(text.find(lower(metal)), std::string::npos) << lesson << ": " << text;
    }
}

}  // namespace first_captain_journey

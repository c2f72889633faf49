/*
 * Completes the story, tutorial and help records after the base has read them: enumerations arrive
 * as names, and number lists as text that is split and parsed here. Broken pieces of such a list
 * are dropped without failing the record. The remaining methods derive values on request, such as
 * a random monster from the parsed pool, a speaker's localized name and job, a direction record
 * looked up by the line's enter or exit value, or a banner address.
 */
#include "features/story/data/StoryTables.h"

#include <charconv>
#include <sstream>

#include "engine/core/Random.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/stage/data/StageTables.h"
#include "foundation/assets/WebBannerManager.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"

namespace features {

using foundation::Locale;
using foundation::ZUtil;

namespace {
/// The enumeration named under `key`, by name and ignoring case; the fallback for an empty or unknown name.
template <class T>
T enumAt(const engine::Json& json, std::string_view key, T fallback) {
    // A missing key gives the fallback as well, so callers choose the value a row has when it says
    // nothing.
    if (!json.isObject() || !json.contains(key)) return fallback;
    return ZUtil::stringToEnum<T>(json[key].asNullableText(), fallback);
}
// Needed because from_chars does not skip leading blanks, and a trailing one would fail the
// whole-piece test. The result is a view into the caller's text, which must outlive it.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}
}  // namespace

void TutorialDialogueModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    speakerPosType = enumAt(json, "speaker_pos_type", SpeakerPosType::TopRight);
}

void TutorialStageModel::setdata(const engine::Json& json) {
    KeptRowBean::setdata(json);
    // The list is rebuilt from the pool text on each read, so rows do not pile up. For example
    // "101, x,,102" gives 101 and 102. Repeated ids are kept.
    monster_list.clear();
    std::string_view pool = monster_pool;
    while (!pool.empty()) {
        auto comma = pool.find(',');
        auto piece = trimmed(pool.substr(0, comma));
        int value = 0;
        // A blank or broken piece names no monster; the rest of the pool still counts.
        if (auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
            ec == std::errc{} && end == piece.data() + piece.size() && !piece.empty())
            monster_list.push_back(value);
        // No comma means this was the last piece; continuing would add 1 to npos, wrap to zero and
        // loop forever.
        if (comma == std::string_view::npos) break;
        pool.remove_prefix(comma + 1);
    }
}

StageType TutorialStageModel::GetTutorialStageType(int stageIdx) {
    // Just the one end stage is a boss stage; numbers below and above it are normal.
    return stageIdx == ContentsDataSet::TUTORIAL_END_STAGE ? StageType::BossStage : StageType::NormalStage;
}

engine::Ref<MonsterModel> TutorialStageModel::getRandomStageMonsterModel() const {
    // An empty pool has no index to draw, so it ends here with null. An id listed twice takes two
    // places in the draw.
    if (monster_list.empty()) return nullptr;
    int i = engine::Random::current().range(0, static_cast<int>(monster_list.size()));
    return StageDataSet::getMonsterModel(monster_list[static_cast<size_t>(i)]);
}

std::vector<engine::Ref<MonsterModel>> TutorialStageModel::getMonsterModelList() const {
    // Holds at most one monster, drawn anew on each call, so two calls may differ. It is empty
    // when the draw finds no model.
    std::vector<engine::Ref<MonsterModel>> out;
    if (auto m = getRandomStageMonsterModel()) out.push_back(m);
    return out;
}

void DialogueModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    speaker_pos_type = enumAt(json, "speaker_pos_type", SpeakerPosType::Center);
    contentType = enumAt(json, "content_type", ContentType::Dialogue);
}

std::string DialogueModel::getSpeakerName() const {
    auto player = PlayerDataSet::getPlayer();
    // The player's name goes along with the key; without a player the text "Player_De" takes its
    // place.
    return Locale::getValue("CUTSCENE_SPEAKER_" + std::to_string(speaker_id), player ? player->name : "Player_De");
}

std::string DialogueModel::getJobStr() const {
    auto job = Locale::get("CUTSCENE_JOB_" + std::to_string(speaker_id), " ");
    // A text with "_De" anywhere in it counts as no job and becomes empty.
    return job.find("_De") != std::string::npos ? std::string() : job;
}

engine::Ref<DialogueDirectionModel> DialogueModel::getEnterDirectionModel() const {
    return ContentsDataSet::getDirectionModel(enter_direction);
}

engine::Ref<DialogueDirectionModel> DialogueModel::getExitDirectionModel() const {
    return ContentsDataSet::getDirectionModel(exit_direction);
}

void DialogueDirectionModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    directionType = enumAt(json, "direction_type", DirectionType::NONE);
}

void HelpModel::setdata(const engine::Json& json) {
    Bean::setdata(json);
    linkList.clear();
    if (!json["link_list"].isText()) return;
    std::istringstream in{std::string(json["link_list"].text())};
    std::string word;
    // Words are split at whitespace, unlike the comma-separated monster pool. "12 4a 15" gives 12
    // and 15, while "3,4" is one word and is dropped whole.
    while (in >> word) {
        int value = 0;
        auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (ec == std::errc() && end == word.data() + word.size()) linkList.push_back(value);
    }
}

std::string HelpModel::getBannerUrl() const {
    // A banner named in the row wins and is returned unchanged; otherwise the address comes from
    // the id, so id 7 ends in "ingame_help_banner_7.png".
    if (!banner_img.empty()) return banner_img;
    return std::string(WebBannerManager::BANNER_IMG_URL) + "ingame_help_banner_" + std::to_string(id) + ".png";
}

}  // namespace features

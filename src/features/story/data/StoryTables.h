#pragma once
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Ref.h"
#include "features/stage/data/StageType.h"
#include "foundation/core/Bean.h"

namespace features {

class MonsterModel;

// The rows of the tutorial, cutscene and help tables that arrive with the content tables.

/// A row whose named fields are read into members and which keeps a copy of the whole row for the screens. The copy
/// is a document of its own: a handle into the table would keep the table's whole document until its next load.
class KeptRowBean : public foundation::Bean {
public:
    void setdata(const engine::Json& json) override {
        Bean::setdata(json);
        row = engine::Json::parse(json.dump());
    }
    engine::Json row;
};

/// A tutorial; `stage` is the main stage tied to it, 0 for none.
class TutorialModel : public foundation::Bean {
public:
    int id = 0, stage = 0;
    BEAN_FIELDS(id, stage)
};

/// One step of a tutorial; the steps of a tutorial come in table order.
class TutorialDialogueModel : public foundation::Bean {
public:
    ENUM_NESTED(SpeakerPosType, int, TopRight = 0, TopLeft = 1, BottomRight = 2, BottomLeft = 3)
    int tutorial_id = 0, idx = 0;
    SpeakerPosType speakerPosType = SpeakerPosType::TopRight;
    bool is_indicator = false, is_tab = false;
    int speaker_id = 0, face_id = 0;
    BEAN_FIELDS(tutorial_id, idx, is_indicator, is_tab, speaker_id, face_id)
    void setdata(const engine::Json& json) override;
};

/// A range of the tutorial stage run (stage numbers start_idx to end_idx, both included), with its own monsters
/// and look. The whole row is kept: a stage built from it takes the keys a stage row has.
class TutorialStageModel : public KeptRowBean {
public:
    int id = 0, start_idx = 0, end_idx = 0;
    std::string stage_name_key, bg_res_key, monster_pool;
    std::vector<int> monster_list;
    int level_adjust = 0, start_cutscene = 0, end_cutscene = 0;
    float light_weight = 1;
    BEAN_FIELDS(id, start_idx, end_idx, stage_name_key, bg_res_key, monster_pool, level_adjust, start_cutscene,
                end_cutscene, light_weight)
    void setdata(const engine::Json& json) override;

    /// The tutorial's end stage is its boss; every other stage of the run is a normal one.
    static StageType GetTutorialStageType(int stageIdx);
    /// One monster of the pool drawn evenly; null for an empty pool.
    engine::Ref<MonsterModel> getRandomStageMonsterModel() const;
    /// A new list holding one drawn monster (empty for an empty pool).
    std::vector<engine::Ref<MonsterModel>> getMonsterModelList() const;
    bool isNightStage() const { return light_weight <= 0.25f; }
};

/// A cutscene. 0 is the prologue, 1 the first story cutscene; ids from 10000 stand outside the stage ladder.
class CutsceneModel : public foundation::Bean {
public:
    int id = 0, season = 0, stage = 0, location = 0;
    BEAN_FIELDS(id, season, stage, location)
};

class DialogueDirectionModel;

/// A line of a cutscene's script; `chapter` is the cutscene id.
class DialogueModel : public foundation::Bean {
public:
    ENUM_NESTED(SpeakerPosType, int, NONE = -1, Left = 0, Center = 1, Right = 2)
    ENUM_NESTED(ContentType, int, Dialogue = 0, Narration = 1, Select = 2)
    int chapter = 0, id = 0, speaker_id = 0;
    SpeakerPosType speaker_pos_type = SpeakerPosType::Center;
    bool is_finish = false;
    ContentType contentType = ContentType::Dialogue;
    int next_id = 0, face = 0, enter_direction = 0, exit_direction = 0;
    std::string content;
    BEAN_FIELDS(chapter, id, speaker_id, is_finish, next_id, face, enter_direction, exit_direction, content)
    void setdata(const engine::Json& json) override;

    /// "CUTSCENE_SPEAKER_<id>" with the player's name as its one parameter ("Player_De" with no player loaded).
    std::string getSpeakerName() const;
    /// "CUTSCENE_JOB_<id>", a blank when the key has no text, nothing when the text is a placeholder.
    std::string getJobStr() const;
    engine::Ref<DialogueDirectionModel> getEnterDirectionModel() const;
    engine::Ref<DialogueDirectionModel> getExitDirectionModel() const;
};

/// One choice of a `Select` line.
class DialogueSelectModel : public foundation::Bean {
public:
    int chapter = 0, dialogue_id = 0, id = 0, next_dialogue_id = 0;
    std::string content;
    BEAN_FIELDS(chapter, dialogue_id, id, next_dialogue_id, content)
};

/// A screen effect that a line may name for its entrance or exit.
class DialogueDirectionModel : public foundation::Bean {
public:
    ENUM_NESTED(DirectionType, int, NONE = 0, Enter = 1, Focusline = 2, Shout = 3, WhiteFin = 4, WhiteFout = 5,
                BlackFin1 = 6, BlackFout1 = 7, BlackFin2 = 8, BlackFout2 = 9, BlackFin3 = 10, BlackFout3 = 11, Hit = 12,
                Spotlight = 13, Dim = 14, DarkStory = 15, Exit = 16)
    int id = 0;
    DirectionType directionType = DirectionType::NONE;
    float time = 0;
    BEAN_FIELDS(id, time)
    void setdata(const engine::Json& json) override;
};

/// A help page: its banner is the row's own picture, or the numbered help banner of the banner folder.
class HelpModel : public foundation::Bean {
public:
    int id = 0;
    std::string banner_img;
    /// The related entries, from the ids of "link_list" separated by blanks.
    std::vector<int> linkList;
    BEAN_FIELDS(id, banner_img)
    void setdata(const engine::Json& json) override;
    std::string getBannerUrl() const;
};

}  // namespace features

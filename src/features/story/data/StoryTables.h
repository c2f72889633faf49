#pragma once
#include "foundation/core/Bean.h"

namespace features {

// The rows of the tutorial, cutscene and help tables, as far as the contents tables use them: their keys and the
// fields that order them. The story and help screens read the rest of each row from `row`.

/// A row whose named fields are read into members and which keeps the whole row for the screens.
class KeptRowBean : public foundation::Bean {
public:
    void setdata(const engine::Json& json) override {
        Bean::setdata(json);
        row = json;
    }
    engine::Json row;
};

/// A tutorial; `stage` is the tutorial stage it belongs to, 0 for none.
class TutorialModel : public KeptRowBean {
public:
    int id = 0, stage = 0;
    BEAN_FIELDS(id, stage)
};

class TutorialDialogueModel : public KeptRowBean {
public:
    int tutorial_id = 0, id = 0;
    BEAN_FIELDS(tutorial_id, id)
};

/// A stage of the tutorial covering the stage indexes start_idx to end_idx.
class TutorialStageModel : public KeptRowBean {
public:
    int id = 0, start_idx = 0, end_idx = 0;
    BEAN_FIELDS(id, start_idx, end_idx)
};

class CutsceneModel : public KeptRowBean {
public:
    int id = 0, stage = 0;
    BEAN_FIELDS(id, stage)
};

class DialogueModel : public KeptRowBean {
public:
    int chapter = 0, id = 0;
    BEAN_FIELDS(chapter, id)
};

class DialogueSelectModel : public KeptRowBean {
public:
    int chapter = 0, dialogue_id = 0;
    BEAN_FIELDS(chapter, dialogue_id)
};

class DialogueDirectionModel : public KeptRowBean {
public:
    int id = 0;
    BEAN_FIELDS(id)
};

class HelpModel : public KeptRowBean {
public:
    int id = 0;
    BEAN_FIELDS(id)
};

}  // namespace features

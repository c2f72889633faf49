#pragma once
#include "foundation/core/Bean.h"

namespace features {

// The rows of the tutorial, cutscene and help tables, as far as the contents tables use them: their keys and the
// fields that order them. The story and help screens read the rest of each row from `row`.

/// A tutorial; `stage` is the tutorial stage it belongs to, 0 for none.
class TutorialModel : public foundation::Bean {
public:
    int id = 0, stage = 0;
    BEAN_FIELDS(id, stage)
    void setdata(const engine::Json& json) override {
        Bean::setdata(json);
        row = json;
    }
    engine::Json row;
};

class TutorialDialogueModel : public foundation::Bean {
public:
    int tutorial_id = 0, id = 0;
    BEAN_FIELDS(tutorial_id, id)
    void setdata(const engine::Json& json) override {
        Bean::setdata(json);
        row = json;
    }
    engine::Json row;
};

/// A stage of the tutorial covering the stage indexes start_idx to end_idx.
class TutorialStageModel : public foundation::Bean {
public:
    int id = 0, start_idx = 0, end_idx = 0;
    BEAN_FIELDS(id, start_idx, end_idx)
    void setdata(const engine::Json& json) override {
        Bean::setdata(json);
        row = json;
    }
    engine::Json row;
};

class CutsceneModel : public foundation::Bean {
public:
    int id = 0, stage = 0;
    BEAN_FIELDS(id, stage)
    void setdata(const engine::Json& json) override {
        Bean::setdata(json);
        row = json;
    }
    engine::Json row;
};

class DialogueModel : public foundation::Bean {
public:
    int chapter = 0, id = 0;
    BEAN_FIELDS(chapter, id)
    void setdata(const engine::Json& json) override {
        Bean::setdata(json);
        row = json;
    }
    engine::Json row;
};

class DialogueSelectModel : public foundation::Bean {
public:
    int chapter = 0, dialogue_id = 0;
    BEAN_FIELDS(chapter, dialogue_id)
    void setdata(const engine::Json& json) override {
        Bean::setdata(json);
        row = json;
    }
    engine::Json row;
};

class DialogueDirectionModel : public foundation::Bean {
public:
    int id = 0;
    BEAN_FIELDS(id)
    void setdata(const engine::Json& json) override {
        Bean::setdata(json);
        row = json;
    }
    engine::Json row;
};

class HelpModel : public foundation::Bean {
public:
    int id = 0;
    BEAN_FIELDS(id)
    void setdata(const engine::Json& json) override {
        Bean::setdata(json);
        row = json;
    }
    engine::Json row;
};

}  // namespace features

#pragma once
#include <functional>

#include "engine/core/Dict.h"
#include "foundation/ui/UI.h"

namespace foundation {
struct Response;
}

namespace features {

struct TutorialMeta {
    int tutorialId = 0;
};

/// Which screen plays which tutorial the first time it opens.
class TutorialManager {
public:
    static const engine::Dict<UI::Type, TutorialMeta>& dictionary();
    /// The tutorial of a screen type, 0 when it has none.
    static int GetTutorialMeta(UI::Type type);
};

/// The two tutorial requests: a tutorial seen, and the look and name the new captain was given.
class TutorialLogic {
public:
    using Callback = std::function<void()>;
    static void ViewTutorial(int tutorialId, Callback cb);
    static void AfterViewTutorial(foundation::Response& res);
    static void TutorialCaptainCustom(Callback cb);
    static void AfterTutorialCaptainCustom(foundation::Response& res);

    static inline Callback tutoCb;
    static inline Callback s_returnCb;
};

}  // namespace features

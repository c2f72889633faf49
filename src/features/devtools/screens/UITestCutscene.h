#pragma once
#include <vector>

#include "engine/layout/View.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// A developer's list of cutscenes: a button for each id, which plays nothing yet.
class UITestCutscene : public UIBase {
    COMPONENT(UITestCutscene)
public:
    std::vector<int> cutsceneIdList{10001, 10002, 10003};
    VIEW(engine::GameObject, _tempObj);
    VIEW(engine::GameObject, _btnTransform);
    VIEW(engine::Button, _dimBtn);

    void onCreate() override;
    void OnClickCutscene(int id) {}
};

}  // namespace features

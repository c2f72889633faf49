/*
 * Builds the list once, on creation: the template object is cloned for each id, and each copy gets
 * a label and a click handler that carries its own id.
 */
#include "features/devtools/screens/UITestCutscene.h"

#include "engine/layout/Layouts.h"
#include "engine/text/Label.h"
#include "foundation/session/SoundManager.h"

namespace features {

void UITestCutscene::onCreate() {
    UIBase::onCreate();
    for (int id : cutsceneIdList) {
        auto* copy = engine::Layouts::clone(*_tempObj, _btnTransform.get());
        if (!copy) continue;
        // The id is appended to the template's name, which keeps the copies distinguishable: 10001
        // gives a name ending in 10001 and the label "Cutscene10001".
        copy->setName(copy->name() + std::to_string(id));
        if (auto* text = copy->find("Text"))
            if (auto* label = text->getComponent<engine::Label>()) label->setText("Cutscene" + std::to_string(id));
        copy->setActive(true);
        if (auto* button = copy->getComponent<engine::Button>())
            button->onClick.add(*this, [this, id] { OnClickCutscene(id); });
    }
    _dimBtn->onClick.add(*this, [this] {
        foundation::SoundManager::playClickSound(foundation::SoundClickType::Button);
        onBack();
    });
}

}  // namespace features

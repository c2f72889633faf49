#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/text/Label.h"

namespace features {

/// One label to fill from a text key, with the label's own text as the fallback.
struct LocaleData {
    engine::Handle<engine::Label> text;
    std::string key;
    std::string defaultValue;
    LocaleData() = default;
    explicit LocaleData(engine::Label& label) : text(label.handle<engine::Label>()), defaultValue(label.text()) {}
    /// The key's text, or the key itself when it has none.
    void active();
};

/// Fills a list of labels from their text keys once, when its object first becomes active.
class UILocaleTool : public engine::Component {
    COMPONENT(UILocaleTool)
public:
    std::vector<LocaleData> localeDataList;
    void awake() override;
};

}  // namespace features

#pragma once
#include <string>
#include <utility>

#include "engine/layout/View.h"
#include "engine/scene/Component.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// A bonus title with its value, in the ship screens; hidden when either is empty.
class SlotFeatureTypeStatSingle : public engine::Component {
    COMPONENT(SlotFeatureTypeStatSingle)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _valueText);
    void onActivate(const std::string& titleText, const std::string& valueText);
    void onActivate(const std::pair<std::string, std::string>& data) { onActivate(data.first, data.second); }
    const std::string& GetTitle() const { return _titleText->text(); }
    const std::string& GetValue() const { return _valueText->text(); }
};

/// The same with the value at the next level beside it (which may be empty).
class SlotFeatureTypeStatDouble : public engine::Component {
    COMPONENT(SlotFeatureTypeStatDouble)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _valueText);
    VIEW(engine::Label, _nextValueText);
    void OnActivate(const std::string& titleText, const std::string& valueText, const std::string& nextValueText);
    void OnActivate(const std::pair<std::string, std::string>& data, const std::string& nextValueText) {
        OnActivate(data.first, data.second, nextValueText);
    }
    const std::string& GetTitle() const { return _titleText->text(); }
    const std::string& GetValue() const { return _valueText->text(); }
    const std::string& GetNextValue() const { return _nextValueText->text(); }
};

/// A bonus's title and description in a small bubble; a tap on the dim closes it.
class PopupMainBuff : public UIBase {
    COMPONENT(PopupMainBuff)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _descText);
    VIEW_OPTIONAL(engine::Button, _dimBtn);
    static ParamRef MakeParam(const std::string& titleKey, const std::string& descKey);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

}  // namespace features

/*
 * Fills bonus rows with text handed to them ready-made, and shows one bonus's title and
 * description in a bubble. The rows show or hide their own game object on each activation, so the
 * same row can be filled again with other text. The bubble receives localisation keys through its
 * parameter instead, and looks the text up when it opens.
 */
#include "features/player/screens/FeatureTypeSlots.h"

#include "foundation/core/Locale.h"

namespace features {

void SlotFeatureTypeStatSingle::onActivate(const std::string& titleText, const std::string& valueText) {
    if (titleText.empty() || valueText.empty()) {
        gameObject().setActive(false);
        return;
    }
    _titleText->setText(titleText);
    _valueText->setText(valueText);
    gameObject().setActive(true);
}

void SlotFeatureTypeStatDouble::OnActivate(const std::string& titleText, const std::string& valueText,
                                           const std::string& nextValueText) {
    // The next value is not tested: "ATK", "5%" and "" still show the row, with the third label
    // blank.
    if (titleText.empty() || valueText.empty()) {
        gameObject().setActive(false);
        return;
    }
    _titleText->setText(titleText);
    _valueText->setText(valueText);
    _nextValueText->setText(nextValueText);
    gameObject().setActive(true);
}

ParamRef PopupMainBuff::MakeParam(const std::string& titleKey, const std::string& descKey) {
    auto p = std::make_shared<UIParam>();
    p->set("title_key", titleKey);
    p->set("desc_key", descKey);
    return p;
}

void PopupMainBuff::onCreate() {
    UIBase::onCreate();
    if (_dimBtn) _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupMainBuff::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    std::string title = param ? param->getOr<std::string>("title_key", "") : "";
    std::string desc = param ? param->getOr<std::string>("desc_key", "") : "";
    // A missing parameter or key ends as an empty label, without a lookup.
    _titleText->setText(title.empty() ? "" : foundation::Locale::get(title));
    _descText->setText(desc.empty() ? "" : foundation::Locale::get(desc));
}

}  // namespace features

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
    if (!param) engine::fail("the bonus bubble needs its title and description keys");
    _titleText->setText(foundation::Locale::get(param->get<std::string>("title_key")));
    _descText->setText(foundation::Locale::get(param->get<std::string>("desc_key")));
}

}  // namespace features

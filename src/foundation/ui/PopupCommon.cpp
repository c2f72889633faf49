/*
 * Builds and runs the shared popups: the question with yes and no, the payment, the titled texts,
 * the rules, the paged guide and the text entry. Each has a static maker that packs its arguments
 * into parameters under string keys, and an onActivate that reads the same keys back, so a key
 * renamed on one side must be renamed on the other. The buttons are mostly wired in onCreate,
 * while the callbacks they run are members that onActivate replaces. The rules popup can open the
 * guide popup, and closing the guide records it as seen.
 */
#include "foundation/ui/PopupCommon.h"

#include <cctype>

#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Toggle.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

using foundation::Locale;
using foundation::ResultItemUtil;
using Target = foundation::ResultItem::Target;

namespace {
// Writes the key even when there is no callback, as an explicit null. Readers can then tell "given
// as none" from a key that was forgotten.
template <class T>
void setOrNull(UIParam& p, const std::string& key, const T& value) {
    if (value)
        p.set(key, value);
    else
        p.setNull(key);
}
// An empty std::function throws when called, so the optional callbacks of these popups are run
// through this check.
void run(const UICallback& cb) {
    if (cb) cb();
}
}  // namespace

// The common popup.

ParamRef PopupCommon::makeParam(CommonPopupType type, const std::string& message, UICallback yesCb, UICallback noCb,
                                std::optional<std::string> yesMsg, std::optional<std::string> noMsg) {
    auto p = ::makeParam();
    p->set("popup_type", type);
    p->set("message", message);
    setOrNull(*p, "yes_cb", yesCb);
    setOrNull(*p, "no_cb", noCb);
    // Null stands for "use the default caption", which onActivate looks up in the current
    // language. An empty string counts as a given caption and leaves the button without text.
    if (yesMsg)
        p->set("yes_msg", *yesMsg);
    else
        p->setNull("yes_msg");
    if (noMsg)
        p->set("no_msg", *noMsg);
    else
        p->setNull("no_msg");
    return p;
}

ParamRef PopupCommon::makeResultItemParam(const std::string& message, Target target, const BBNumber& amount,
                                          UICallback yesCb, UICallback noCb) {
    // Builds on the plain question, whose captions stay null here and so fall back to the
    // defaults, then adds the two keys that onActivate reads for the ResultItem type alone.
    auto p = makeParam(CommonPopupType::ResultItem, message, std::move(yesCb), std::move(noCb));
    p->set("target", target);
    p->set("bb_amount", amount);
    return p;
}

ParamRef PopupCommon::makeResultItemParam(const std::string& message, Target target, const BBNumber& amount,
                                          UICallback yesCb, UICallback noCb, const std::string& yesMsg) {
    auto p = makeParam(CommonPopupType::ResultItem, message, std::move(yesCb), std::move(noCb), yesMsg);
    p->set("target", target);
    p->set("bb_amount", amount);
    return p;
}

void PopupCommon::onCreate() {
    UIBase::onCreate();
    // The parts of the cost line are sought by name under _resourceObj. A layout that lacks one
    // fails here, when the popup is created, and not later when a question with a cost is first
    // shown.
    auto part = [this](const char* name) -> engine::GameObject& {
        auto* o = _resourceObj->gameObject().find(name);
        if (!o) engine::fail(fmt::format("the cost line has no {}", name));
        return *o;
    };
    _resourceImage = part("_resourceImage").getComponent<engine::Image>();
    _resourceText = part("_resourceText").getComponent<engine::Label>();
    if (!_resourceImage || !_resourceText) engine::fail("the cost line needs an image and a label");
    _yesBtn->onClick.add(*this, [this] { onClickYesBtn(); });
    // Cancelling goes through this class's onBack, which runs the no callback. The yes path calls
    // UIBase::onBack instead, so that a confirmation does not also run it.
    _noBtn->onClick.add(*this, [this] { onBack(); });
    // The dim of a confirm-only question confirms; of every other kind it cancels.
    _dimBtn->onClick.add(*this, [this] {
        if (_popupType == CommonPopupType::Yes)
            onClickYesBtn();
        else
            onBack();
    });
}

void PopupCommon::onActivate(const ParamRef& param) {
    if (!param) engine::fail("the common popup needs its parameters");
    const UIParam& p = *param;
    _popupType = p.get<CommonPopupType>("popup_type");
    _messageText->setText(p.text("message"));
    _yesCb = p.nullable<UICallback>("yes_cb");
    _noCb = p.nullable<UICallback>("no_cb");
    auto yes = p.nullable<std::string>("yes_msg");
    auto no = p.nullable<std::string>("no_msg");
    _yesMsg->setText(p.isNull("yes_msg") ? Locale::get("COMMON.CONFIRM") : yes);
    _noMsg->setText(p.isNull("no_msg") ? Locale::get("COMMON.CANCEL") : no);
    // The makers in this class do not set this key. A caller that wants the "not today" toggle
    // adds it to the parameters it got from them; without it the kind is None and the toggle is
    // hidden.
    _todayNoPromptKind = p.has("today_no_prompt_kind") ? p.get<PopupCommonTodayNoPromptKind>("today_no_prompt_kind")
                                                       : PopupCommonTodayNoPromptKind::None;
    if (tpageToggle) {
        bool show = _todayNoPromptKind != PopupCommonTodayNoPromptKind::None;
        tpageToggle->gameObject().setActive(show);
        if (show) {
            // The toggle starts off at each showing, whatever the previous one left, and silently,
            // so that the reset does not pass for a choice of the player.
            tpageToggle->setOnSilently(false);
            if (toggleMsg) toggleMsg->setText(Locale::get("ABYSS.TODAY_NO_PROMPT", "今日不再提示"));
        }
    }
    auto& yesObj = _yesBtn->gameObject();
    auto& noObj = _noBtn->gameObject();
    auto& line = _resourceObj->gameObject();
    switch (_popupType) {
        case CommonPopupType::Yes:
            yesObj.setActive(true);
            noObj.setActive(false);
            line.setActive(false);
            break;
        case CommonPopupType::No:
            yesObj.setActive(false);
            noObj.setActive(true);
            line.setActive(false);
            break;
        case CommonPopupType::YesOrNo:
            yesObj.setActive(true);
            noObj.setActive(true);
            line.setActive(false);
            break;
        // Only this type reads target and bb_amount, so the other types may leave them out. An
        // amount of 0 shows the sprite with an empty text beside it, not a "0".
        case CommonPopupType::ResultItem: {
            _target = p.get<Target>("target");
            _bbAmount = p.get<BBNumber>("bb_amount");
            yesObj.setActive(true);
            noObj.setActive(true);
            showSprite(*_resourceImage, ResultItemUtil::getResultItemSmallSprite(_target, 0).name);
            _resourceObj->setEnumType(_target);
            _resourceText->setText(_bbAmount == BBNumber(0) ? std::string()
                                                            : ResultItemUtil::getAmountStr(_target, _bbAmount, false));
            line.setActive(true);
            break;
        }
    }
}

void PopupCommon::onClickYesBtn() {
    // The choice is stored on confirming only; cancelling leaves the saved mark as it was. As the
    // toggle starts off, confirming without ticking it removes an earlier mark of the same kind.
    if (_todayNoPromptKind != PopupCommonTodayNoPromptKind::None && tpageToggle &&
        tpageToggle->gameObject().activeSelf()) {
        if (tpageToggle->isOn())
            NoEmptySlotPromptSave::SaveTodayNoPrompt(_todayNoPromptKind);
        else
            NoEmptySlotPromptSave::ClearTodayNoPrompt(_todayNoPromptKind);
    }
    // The popup goes back first and answers second, so whatever the callback opens comes after
    // this one has been closed.
    UIBase::onBack();
    run(_yesCb);
}

void PopupCommon::onBack() {
    UIBase::onBack();
    run(_noCb);
}

// The pay popup.

ParamRef PopupCommonPay::MakeParam(const std::string& message, Target costType, const BBNumber& currentValue,
                                   const BBNumber& costValue, UICallback closeCb, UICallback confirmCb,
                                   const std::string& chanceText, bool backOnConfirm) {
    auto p = ::makeParam();
    p->set("message", message);
    p->set("costType", costType);
    p->set("currentValue", currentValue);
    p->set("costValue", costValue);
    setOrNull(*p, "closeCb", closeCb);
    setOrNull(*p, "confirmCb", confirmCb);
    p->set("chanceText", chanceText);
    // With false the popup stays up after a confirmation, so the player can pay again while the
    // caller updates the chance text through SetChanceText.
    p->set("backOnConfirm", backOnConfirm);
    return p;
}

void PopupCommonPay::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] {
        // Here the callback runs before the popup goes back, the reverse of the common popup's
        // order. The dim below goes back without running closeCb, so that callback belongs to the
        // close button alone.
        run(_closeCb);
        UIBase::onBack();
    });
    _confirmBtn->onClick.add(*this, [this] {
        run(_confirmCb);
        if (_backOnConfirm) UIBase::onBack();
    });
    _dimBtn->onClick.add(*this, [this] { UIBase::onBack(); });
}

void PopupCommonPay::onActivate(const ParamRef& param) {
    if (!param) engine::fail("the pay popup needs its parameters");
    const UIParam& p = *param;
    // Instance points at the pay popup activated last, and is null again once that one is
    // deactivated. Code that reaches the popup through it has to check for null.
    Instance = this;
    _messageText->setText(p.text("message"));
    _costType = p.get<Target>("costType");
    _objEnum->OnCreate(_costType, false);
    _objEnum->BuildValue(p.get<BBNumber>("currentValue"));
    _costText->setText(ResultItemUtil::getAmountStr(_costType, p.get<BBNumber>("costValue"), true));
    _closeCb = p.nullable<UICallback>("closeCb");
    _confirmCb = p.nullable<UICallback>("confirmCb");
    _chanceStr = p.get<std::string>("chanceText");
    // The label is shown or hidden here only. SetChanceText changes the text but not the
    // visibility, so a caller that means to update the chance later opens the popup with a text
    // that is not empty.
    _chanceText->gameObject().setActive(!_chanceStr.empty());
    // Parameters made without this key behave as if it were true: confirming closes the popup.
    _backOnConfirm = p.has("backOnConfirm") ? p.get<bool>("backOnConfirm") : true;
    _chanceText->setText(_chanceStr);
}

void PopupCommonPay::onDeactivate() {
    // The check keeps a popup that goes away late from wiping the pointer of another one activated
    // in the meantime.
    if (Instance == this) Instance = nullptr;
    UIBase::onDeactivate();
}

void PopupCommonPay::SetChanceText(const std::string& text) {
    _chanceStr = text;
    _chanceText->setText(text);
}

// The titled popups.

ParamRef PopupCommonTitle::makeParam(const std::string& title, const std::string& message, bool useButton) {
    auto p = ::makeParam();
    p->set("title", title);
    p->set("message", message);
    p->set("use_button", useButton);
    return p;
}

void PopupCommonTitle::onCreate() {
    UIBase::onCreate();
    _yesBtn->onClick.add(*this, [this] { UIBase::onBack(); });
    _dimBtn->onClick.add(*this, [this] { UIBase::onBack(); });
}

void PopupCommonTitle::onActivate(const ParamRef& param) {
    if (!param) engine::fail("the titled popup needs its parameters");
    _titleText->setText(param->get<std::string>("title"));
    _messageText->setText(param->get<std::string>("message"));
    // The flag picks one of two settings of the layout, 0 with the button flag and 1 without it.
    // Both buttons wired in onCreate do the same thing, so either setting can be left by the dim.
    _uiTypeSetting->active(param->get<bool>("use_button") ? 0 : 1);
}

ParamRef PopupCommonTitleV2::makeParam(const std::string& title, const std::string& content, UICallback confirmCb,
                                       const std::string& btnText, const std::string& closeText) {
    auto p = ::makeParam();
    p->set("title", title);
    p->set("content", content);
    // Unlike the common popup, this one leaves an absent option out of the parameters altogether.
    // The reader depends on that: the mere presence of confirm_cb decides whether the confirm
    // button shows.
    if (confirmCb) p->set("confirm_cb", confirmCb);
    if (!btnText.empty()) p->set("btn_text", btnText);
    if (!closeText.empty()) p->set("close_text", closeText);
    return p;
}

void PopupCommonTitleV2::onCreate() {
    UIBase::onCreate();
    tBtn_Close->onClick.add(*this, [this] { UIBase::onBack(); });
    tBtn_Confirm->onClick.add(*this, [this] {
        run(_confirmCb);
        UIBase::onBack();
    });
}

void PopupCommonTitleV2::onActivate(const ParamRef& param) {
    // Missing parameters, a missing key and a null value all become an empty string, which the
    // lines below replace with the default caption.
    auto textOr = [&](const char* key) -> std::string {
        if (!param || !param->has(key) || param->isNull(key)) return {};
        return param->get<std::string>(key);
    };
    // Title and content are written only when given; otherwise the labels keep the text they had
    // before.
    if (param && param->has("title")) tText_Title->setText(param->text("title"));
    if (param && param->has("content")) tText_content->setText(param->text("content"));
    std::string close = textOr("close_text"), btn = textOr("btn_text");
    tText_Close->setText(close.empty() ? Locale::get("COMMON.CLOSE", "关闭") : close);
    tText_BtnText->setText(btn.empty() ? Locale::get("COMMON.CONFIRM", "确认") : btn);
    // Presence is tested, not the callback itself: a key that holds null still shows the button,
    // which then just closes the popup.
    bool hasConfirm = param && param->has("confirm_cb");
    _confirmCb = hasConfirm ? param->nullable<UICallback>("confirm_cb") : nullptr;
    tBtn_Confirm->gameObject().setActive(hasConfirm);
}

// The rules popup and its guide.

ParamRef PopupCommonRule::MakeParam(const std::string& titleKey, const std::string& ruleKey,
                                    std::optional<std::string> guideType) {
    auto p = ::makeParam();
    // Title and rules travel as dictionary keys, not as finished text; onActivate translates them
    // when the popup opens.
    p->set(ParamTitleKey, titleKey);
    p->set(ParamRuleDesKey, ruleKey);
    if (guideType)
        p->set(ParamGuideTypeKey, *guideType);
    else
        p->setNull(ParamGuideTypeKey);
    return p;
}

void PopupCommonRule::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { UIBase::onBack(); });
}

void PopupCommonRule::onActivate(const ParamRef& param) {
    if (!param) return;
    tText_Title->setText(Locale::get(param->get<std::string>(ParamTitleKey)));
    tText_ruleDes->setText(Locale::get(param->get<std::string>(ParamRuleDesKey)));
    // The guide's key belongs to every dictionary, as the title's and the rules' do; a value that is no text
    // (null when there is no guide) means no guide.
    if (!param->has(ParamGuideTypeKey)) engine::fail(fmt::format("parameter {} is missing", ParamGuideTypeKey));
    _guideType = param->getOr<std::string>(ParamGuideTypeKey, "");
    if (!tBtn_GuideUI) return;
    bool show = !_guideType.empty();
    tBtn_GuideUI->gameObject().setActive(show);
    // This listener is added at each activation, so the earlier ones must go first. Without the
    // clear, a third showing would open the guide three times on one click, perhaps for guides of
    // earlier rules.
    tBtn_GuideUI->onClick.clear();
    if (show) {
        std::string type = _guideType;
        tBtn_GuideUI->onClick.add(
            *this, [type] { UIManager::show(UI::Type::PopupCommonGuide, PopupCommonGuide::MakeParam(type)); });
    }
}

ParamRef PopupCommonGuide::MakeParam(const std::string& guideType) {
    auto p = ::makeParam();
    p->set("guide_type", guideType);
    return p;
}

// Splits "type: image image; type: image" into sets. For "a: p1 p2;b:p3", 13 characters long, the
// first round takes "a: p1 p2" and moves to 9; the second finds no further semicolon, takes "b:p3"
// and moves to 14, which ends the loop. The result is a with p1 and p2, and b with p3.
std::vector<PopupCommonGuide::GuideImageSet> PopupCommonGuide::parseSets(const std::string& text) {
    std::vector<GuideImageSet> sets;
    size_t at = 0;
    // The end position itself is allowed, since substr accepts it and gives an empty part. An
    // empty text or a closing semicolon thus costs one round whose set is dropped below.
    while (at <= text.size()) {
        size_t end = text.find(';', at);
        std::string part = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? text.size() + 1 : end + 1;
        // Only the first colon separates, so an image name may contain colons. A part without one
        // is a type with no images.
        auto colon = part.find(':');
        GuideImageSet set;
        std::string type = colon == std::string::npos ? part : part.substr(0, colon);
        std::string images = colon == std::string::npos ? "" : part.substr(colon + 1);
        auto trim = [](std::string s) {
            while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.erase(s.begin());
            while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
            return s;
        };
        set.guideType = trim(type);
        std::string word;
        // The added space ends the last word; without it "p1 p2" would lose p2, as a word is
        // stored only when a space follows it.
        for (char c : images + " ") {
            if (std::isspace(static_cast<unsigned char>(c))) {
                if (!word.empty()) set.images.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
        // A set with images but no type is still returned; onCreate is the one that skips it.
        if (!set.guideType.empty() || !set.images.empty()) sets.push_back(std::move(set));
    }
    return sets;
}

void PopupCommonGuide::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    tbtnClose->onClick.add(*this, [this] { onBack(); });
    tBtn_Left->onClick.add(this, &PopupCommonGuide::OnPrevPage);
    tBtn_Right->onClick.add(this, &PopupCommonGuide::OnNextPage);
    // The page list shown later is a pointer to an entry of this dictionary, so the dictionary
    // must not be refilled while a guide is open.
    _guideDict.clear();
    for (auto& set : parseSets(*_guideImageSets)) {
        if (set.guideType.empty()) continue;
        _guideDict.set(set.guideType, std::move(set.images));  // a later set of the same type replaces the earlier
    }
}

void PopupCommonGuide::onActivate(const ParamRef& param) {
    // Cleared first, so that an unknown type, or one without pages, does not show the previous
    // guide. In that case the type stays empty too, and closing the popup marks nothing as seen.
    _currentGuideImages = nullptr;
    _currentGuideType.clear();
    _currentIndex = 0;
    if (param && param->has("guide_type") && !param->isNull("guide_type")) {
        std::string type = param->getOr<std::string>("guide_type", "");
        if (auto* pages = _guideDict.find(type); pages && !pages->empty()) {
            _currentGuideType = type;
            _currentGuideImages = pages;
        }
    }
    RefreshGuideImage();
}

void PopupCommonGuide::RefreshGuideImage() {
    if (!_currentGuideImages || _currentGuideImages->empty()) {
        showSprite(*timgGuide, "");
        tpageNumber->setText("");
        tBtn_Left->interactable = false;
        tBtn_Right->interactable = false;
        return;
    }
    // The index is counted from 0 and shown from 1. Of three pages, index 0 reads "1/3" with only
    // the right arrow usable, and index 2 reads "3/3" with only the left one.
    int count = static_cast<int>(_currentGuideImages->size());
    showSprite(*timgGuide, (*_currentGuideImages)[static_cast<size_t>(_currentIndex)]);
    tpageNumber->setText(fmt::format("{}/{}", _currentIndex + 1, count));
    tBtn_Left->interactable = _currentIndex > 0;
    tBtn_Right->interactable = _currentIndex < count - 1;
}

void PopupCommonGuide::OnPrevPage() {
    if (!_currentGuideImages || _currentGuideImages->empty()) return;
    _currentIndex = std::max(0, _currentIndex - 1);
    RefreshGuideImage();
}

void PopupCommonGuide::OnNextPage() {
    if (!_currentGuideImages || _currentGuideImages->empty()) return;
    // Together with the clamp in OnPrevPage this keeps the index inside the list, which
    // RefreshGuideImage relies on when it reads the page without a check of its own.
    if (_currentIndex >= static_cast<int>(_currentGuideImages->size()) - 1) return;
    ++_currentIndex;
    RefreshGuideImage();
}

void PopupCommonGuide::onBack() {
    // Closing is what counts as seen, by the dim or by the close button, even if the player never
    // turned a page.
    if (!_currentGuideType.empty()) CommonGuideSeenSave::MarkSeen(_currentGuideType);
    UIBase::onBack();
}

// The text input popup.

ParamRef PopupCommonChangeText::MakeParam(const std::string& desc, ConfirmAction confirm,
                                          const std::string& initialText) {
    auto p = ::makeParam();
    p->set("input_msg", initialText);
    p->set("msg", desc);
    setOrNull(*p, "confirm_action", confirm);
    return p;
}

void PopupCommonChangeText::onCreate() {
    UIBase::onCreate();
    _inputField->onValueChanged.add(*this, [this](const std::string& t) { ChangeInput(t); });
    _confirmBtn->onClick.add(this, &PopupCommonChangeText::OnClickConfirmBtn);
    _closeBtn->onClick.add(*this, [this] { UIBase::onBack(); });
}

void PopupCommonChangeText::onActivate(const ParamRef& param) {
    if (!param) engine::fail("the text popup needs its parameters");
    auto initial = param->nullable<std::string>("input_msg");
    // A blank start text, such as one made of spaces, leaves the field empty.
    _inputField->setText(foundation::ZUtil::isBlank(initial) ? std::string() : initial);
    // Read back from the field, so that confirming without typing hands over what the field shows
    // and not the text of an earlier showing.
    name = _inputField->text();
    _descMsg->setText(param->text("msg"));
    _confirmCb = param->nullable<ConfirmAction>("confirm_action");
}

void PopupCommonChangeText::OnClickConfirmBtn() {
    // The popup stays open after this: the action gets the text and has to close the popup itself
    // if it accepts it.
    if (_confirmCb) _confirmCb(name);
}

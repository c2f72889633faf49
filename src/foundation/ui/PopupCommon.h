#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Toggle.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/NoEmptySlotPromptSave.h"
#include "foundation/ui/UIBase.h"

#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

using UICallback = std::function<void()>;

ENUM(CommonPopupType, int, Yes = 0, No = 1, YesOrNo = 2, ResultItem = 3)

/// The confirmation that every feature asks with: one or two buttons, optionally a cost line and a toggle that
/// silences the question for the rest of the game day. It closes first and then runs the chosen callback.
class PopupCommon : public UIBase {
    COMPONENT(PopupCommon)
public:
    using CommonPopupType = ::CommonPopupType;

    VIEW(engine::Label, _messageText);
    VIEW(engine::Button, _yesBtn);
    VIEW(engine::Label, _yesMsg);
    VIEW(engine::Button, _noBtn);
    VIEW(engine::Label, _noMsg);
    VIEW(engine::Button, _dimBtn);
    /// The cost line; its icon and amount are its children "_resourceImage" and "_resourceText".
    VIEW(UIObjEnum, _resourceObj);
    VIEW_OPTIONAL(engine::Toggle, tpageToggle);
    VIEW_OPTIONAL(engine::Label, toggleMsg);

    static ParamRef makeParam(CommonPopupType type, const std::string& message, UICallback yesCb = nullptr,
                              UICallback noCb = nullptr, std::optional<std::string> yesMsg = std::nullopt,
                              std::optional<std::string> noMsg = std::nullopt);
    static ParamRef makeResultItemParam(const std::string& message, foundation::ResultItem::Target target,
                                        const BBNumber& amount, UICallback yesCb, UICallback noCb);
    static ParamRef makeResultItemParam(const std::string& message, foundation::ResultItem::Target target,
                                        const BBNumber& amount, UICallback yesCb, UICallback noCb,
                                        const std::string& yesMsg);

    void onActivate(const ParamRef& param) override;
    void onBack() override;
    void onCreate() override;
    virtual void onClickYesBtn();

    CommonPopupType popupType() const { return _popupType; }

protected:
    CommonPopupType _popupType = CommonPopupType::Yes;
    UICallback _yesCb, _noCb;
    PopupCommonTodayNoPromptKind _todayNoPromptKind = PopupCommonTodayNoPromptKind::None;
    foundation::ResultItem::Target _target = foundation::ResultItem::Target::None;
    BBNumber _bbAmount;
    engine::Image* _resourceImage = nullptr;
    engine::Label* _resourceText = nullptr;
};

/// The confirmation of a payment: the cost type with the player's current amount, the cost and an optional extra
/// line. Unlike the common popup it runs the callback first and then closes (or stays open for further purchases).
class PopupCommonPay : public UIBase {
    COMPONENT(PopupCommonPay)
public:
    VIEW(engine::Label, _messageText);
    VIEW(UIObjEnum, _objEnum);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _confirmBtn);
    VIEW(engine::Label, _costText);
    VIEW(engine::Label, _chanceText);
    VIEW(engine::Button, _dimBtn);

    /// The pay popup while it is active.
    static inline PopupCommonPay* Instance = nullptr;

    static ParamRef MakeParam(const std::string& message, foundation::ResultItem::Target costType,
                              const BBNumber& currentValue, const BBNumber& costValue, UICallback closeCb,
                              UICallback confirmCb, const std::string& chanceText, bool backOnConfirm = true);
    void SetChanceText(const std::string& text);

    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onCreate() override;

private:
    foundation::ResultItem::Target _costType = foundation::ResultItem::Target::None;
    UICallback _closeCb, _confirmCb;
    std::string _chanceStr;
    bool _backOnConfirm = true;
};

/// A titled message; its two looks decide whether the button shows.
class PopupCommonTitle : public UIBase {
    COMPONENT(PopupCommonTitle)
public:
    VIEW(UITypeSetting, _uiTypeSetting);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _messageText);
    VIEW(engine::Button, _yesBtn);
    VIEW(engine::Button, _dimBtn);

    static ParamRef makeParam(const std::string& title, const std::string& message, bool useButton);
    void onActivate(const ParamRef& param) override;
    void onCreate() override;
};

/// A titled message with an optional confirm button and callback.
class PopupCommonTitleV2 : public UIBase {
    COMPONENT(PopupCommonTitleV2)
public:
    VIEW(engine::Label, tText_Title);
    VIEW(engine::Label, tText_content);
    VIEW(engine::Label, tText_Close);
    VIEW(engine::Label, tText_BtnText);
    VIEW(engine::Button, tBtn_Close);
    VIEW(engine::Button, tBtn_Confirm);

    static ParamRef makeParam(const std::string& title, const std::string& content, UICallback confirmCb = nullptr,
                              const std::string& btnText = "", const std::string& closeText = "");
    void onActivate(const ParamRef& param) override;
    void onCreate() override;

private:
    UICallback _confirmCb;
};

/// A rules text, with a button to the paged guide when the rules have one.
class PopupCommonRule : public UIBase {
    COMPONENT(PopupCommonRule)
public:
    static constexpr const char* ParamTitleKey = "titleKey";
    static constexpr const char* ParamRuleDesKey = "ruleDesKey";
    static constexpr const char* ParamGuideTypeKey = "guideType";

    VIEW(engine::Button, _dimBtn);
    VIEW_OPTIONAL(engine::Button, tBtn_GuideUI);
    VIEW(engine::Label, tText_Title);
    VIEW(engine::Label, tText_ruleDes);

    static ParamRef MakeParam(const std::string& titleKey, const std::string& ruleKey,
                              std::optional<std::string> guideType = std::nullopt);
    void onActivate(const ParamRef& param) override;
    void onCreate() override;

    const std::string& guideType() const { return _guideType; }

private:
    std::string _guideType;
};

/// A paged picture guide, remembered per account once it has been closed.
class PopupCommonGuide : public UIBase {
    COMPONENT(PopupCommonGuide)
public:
    static constexpr const char* GuideType_Abyss = "Abyss";

    struct GuideImageSet {
        std::string guideType;
        std::vector<std::string> images;
    };

    VIEW(engine::Label, tpageNumber);
    VIEW(engine::Image, timgGuide);
    VIEW(engine::Button, _dimBtn);
    VIEW(engine::Button, tbtnClose);
    VIEW(engine::Button, tBtn_Left);
    VIEW(engine::Button, tBtn_Right);
    /// The guides of the layout: "Type:sprite sprite sprite; Type2:...".
    VIEW_VALUE(std::string, _guideImageSets, "");

    static ParamRef MakeParam(const std::string& guideType);
    void onActivate(const ParamRef& param) override;
    void onBack() override;
    void onCreate() override;

    void RefreshGuideImage();
    void OnPrevPage();
    void OnNextPage();

    int currentIndex() const { return _currentIndex; }
    const std::string& currentGuideType() const { return _currentGuideType; }
    /// The sets as the layout gave them, in order.
    static std::vector<GuideImageSet> parseSets(const std::string& text);

private:
    engine::Dict<std::string, std::vector<std::string>> _guideDict;
    const std::vector<std::string>* _currentGuideImages = nullptr;
    int _currentIndex = 0;
    std::string _currentGuideType;
};

/// A one-line text input whose confirm button hands the text to the caller; the caller closes it when it accepts.
class PopupCommonChangeText : public UIBase {
    COMPONENT(PopupCommonChangeText)
public:
    VIEW(engine::InputField, _inputField);
    VIEW(engine::Label, _descMsg);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _confirmBtn);

    using ConfirmAction = std::function<void(const std::string&)>;
    static ParamRef MakeParam(const std::string& desc, ConfirmAction confirm, const std::string& initialText);
    void onActivate(const ParamRef& param) override;
    void onCreate() override;
    void ChangeInput(const std::string& text) { name = text; }
    void OnClickConfirmBtn();

    std::string name;

private:
    ConfirmAction _confirmCb;
};

#pragma once
#include <functional>
#include <string>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "foundation/core/MM.h"
#include "foundation/ui/UIBase.h"

/// One message and one button on the system layer, above every other popup; the back key does nothing meanwhile.
class PopupSystem : public UIBase {
    COMPONENT(PopupSystem)
public:
    VIEW(engine::Label, _messageText);
    VIEW(engine::Button, _yesBtn);

    static ParamRef makeParam(const std::string& message, std::function<void()> yesCb);
    /// Opens the popup with the message; `yesCb` may be empty. A message asked for while another is shown waits
    /// until that one closes, so that no button's way on (the restart after a fatal refusal, the way out of a
    /// fight) is lost; one that only repeats the message shown or waiting, with no callback, adds nothing.
    static void show(const std::string& message, std::function<void()> yesCb);
    /// The screen manager calls this once a system popup has closed: the next waiting message shows.
    static void showWaiting();
    /// Forgets the waiting messages (the screens are torn down).
    static void forgetWaiting();
    void onActivate(const ParamRef& param) override;
    void onCreate() override;
    void onClickYesBtn();

private:
    std::function<void()> _yesCb;
};

/// A one-button message on the system layer. Alerts asked for while one is shown wait in the screen manager's queue.
class UIAlert : public UIBase {
    COMPONENT(UIAlert)
public:
    VIEW(engine::Label, _descText);
    VIEW(engine::Button, _confirmBtn);

    static ParamRef makeParam(const std::string& text);
    void onActivate(const ParamRef& param) override;
    void onCreate() override;
    void buildDesc(const std::string& text);
};

/// A tip placed at a point of the scene; a tap, or any step of a tutorial, closes it.
class UIBubblePopup : public UIBase {
    COMPONENT(UIBubblePopup)
public:
    VIEW(engine::Button, _thisBtn);
    VIEW(engine::GameObject, _bubbleTransform);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Label, _optionText);

    static ParamRef makeParam(const std::string& title, const std::string& desc, const std::string& option, float x,
                              float y, float z, std::function<void()> closeCb);
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onCreate() override;
    void onClickThisBtn();

private:
    std::function<void()> _closeCb;
    bool _closing = false;
};

/// A fixed notice; closing it resumes the chain of popups shown on entering the home screen.
class PopupLineNotice : public UIBase {
    COMPONENT(PopupLineNotice)
public:
    VIEW(engine::Button, dimBtn);
    VIEW(engine::Button, closeBtn);

    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onCreate() override;
};

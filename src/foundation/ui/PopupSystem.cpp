/*
 * Fills the popups from their parameters, closes them on a tap and keeps the queue of system
 * messages. Where a popup takes parameters, its static makeParam writes named keys and its
 * onActivate reads them back, so both must agree on names and types. PopupSystem::show either
 * opens the popup or appends to a list, from which showWaiting takes the oldest entry. That list
 * and the last shown text are function statics, shared by the static methods and independent of an
 * instance.
 */
#include "foundation/ui/PopupSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UIManager.h"

using foundation::MM;

ParamRef PopupSystem::makeParam(const std::string& message, std::function<void()> yesCb) {
    // The leading :: reaches the free function; the plain name would find this two-argument member
    // instead.
    auto p = ::makeParam();
    p->set("message", message);
    // An empty callback is stored as an explicit null, so the key exists either way and onActivate
    // reads it with nullable.
    if (yesCb)
        p->set("yes_cb", std::move(yesCb));
    else
        p->setNull("yes_cb");
    return p;
}

namespace {
struct Waiting {
    std::string message;
    std::function<void()> yesCb;
};
std::vector<Waiting>& waiting() {
    static std::vector<Waiting> list;
    return list;
}
/// The message of the popup shown last, which stands until the popup closes.
std::string& shownMessage() {
    static std::string message;
    return message;
}
// A popup still loading counts as up, so a second request made before it activates is queued.
bool systemPopupUp() {
    const auto& loading = UIManager::loadingList();
    return UIManager::isActive(UI::Type::SystemPopup) ||
           std::find(loading.begin(), loading.end(), UI::Type::SystemPopup) != loading.end();
}
}  // namespace

void PopupSystem::show(const std::string& message, std::function<void()> yesCb) {
    if (systemPopupUp()) {
        auto& list = waiting();
        // A request with a callback is never dropped, since its callback would go with it. With
        // "A" shown and "B" waiting, a plain "A" or "B" adds nothing, but "B" with a callback
        // becomes another entry.
        bool repeat = !yesCb && (message == shownMessage() ||
                                 std::any_of(list.begin(), list.end(), [&](auto& w) { return w.message == message; }));
        if (!repeat) list.push_back({message, std::move(yesCb)});
        UIManager::noteTold();
        return;
    }
    // Recorded before opening, so that a repeat arriving while the popup loads is already
    // recognised.
    shownMessage() = message;
    UIManager::show(UI::Type::SystemPopup, makeParam(message, std::move(yesCb)));
}

void PopupSystem::showWaiting() {
    auto& list = waiting();
    // Were a popup still up, show would put the entry taken from the front at the back: A, B would
    // become B, A.
    if (list.empty() || systemPopupUp()) return;
    auto next = std::move(list.front());
    list.erase(list.begin());
    show(next.message, std::move(next.yesCb));
}

void PopupSystem::forgetWaiting() {
    waiting().clear();
    shownMessage().clear();
}

void PopupSystem::onCreate() {
    UIBase::onCreate();
    _yesBtn->onClick.add(this, &PopupSystem::onClickYesBtn);
}

void PopupSystem::onActivate(const ParamRef& param) {
    if (!param) engine::fail("the system popup needs its parameters");
    _messageText->setText(param->text("message"));
    _yesCb = param->nullable<std::function<void()>>("yes_cb");
}

void PopupSystem::onClickYesBtn() {
    if (UIButtonUtil::playClickSound) UIButtonUtil::playClickSound("Button");  // a kind without a sound
    UIManager::hide(*this);
    // The copy stays intact while it runs, even if the callback leads to another onActivate that
    // assigns _yesCb.
    auto cb = _yesCb;
    if (cb) cb();
}

ParamRef UIAlert::makeParam(const std::string& text) {
    auto p = ::makeParam();
    p->set("desc", text);
    return p;
}

void UIAlert::onCreate() {
    UIBase::onCreate();
    _confirmBtn->onClick.add(*this, [this] { UIManager::hide(*this); });
}

void UIAlert::onActivate(const ParamRef& param) {
    if (!param) engine::fail("the alert needs its parameters");
    buildDesc(param->text("desc"));
}

void UIAlert::buildDesc(const std::string& text) { _descText->setText(text); }

ParamRef UIBubblePopup::makeParam(const std::string& title, const std::string& desc, const std::string& option, float x,
                                  float y, float z, std::function<void()> closeCb) {
    auto p = ::makeParam();
    p->set("title", title);
    p->set("desc", desc);
    p->set("option", option);
    p->set("pos", engine::Vec3{x, y, z});
    if (closeCb)
        p->set("close_cb", std::move(closeCb));
    else
        p->setNull("close_cb");
    return p;
}

void UIBubblePopup::onCreate() {
    UIBase::onCreate();
    _thisBtn->onClick.add(this, &UIBubblePopup::onClickThisBtn);
}

void UIBubblePopup::onActivate(const ParamRef& param) {
    if (!param) engine::fail("the bubble needs its parameters");
    _titleText->setText(param->text("title"));
    _descText->setText(param->text("desc"));
    std::string option = param->text("option");
    _optionText->setText(option);
    // Set on each showing, so a label hidden for an empty option returns when a later one has
    // text.
    _optionText->gameObject().setActive(!option.empty());
    _bubbleTransform->setPosition(param->get<engine::Vec3>("pos"));
    _closeCb = param->nullable<std::function<void()>>("close_cb");
    _closing = false;
    MM::sub(foundation::MMKey::TutorialUpdate, this, &UIBubblePopup::onClickThisBtn);
}

void UIBubblePopup::onDeactivate() {
    UIBase::onDeactivate();
    // A bubble hidden by other means than onClickThisBtn must end its subscription here.
    MM::unsub(foundation::MMKey::TutorialUpdate, this, &UIBubblePopup::onClickThisBtn);
}

void UIBubblePopup::onClickThisBtn() {
    // Once per showing: a tap and a tutorial step in the same frame close it once.
    MM::unsub(foundation::MMKey::TutorialUpdate, this, &UIBubblePopup::onClickThisBtn);
    if (!isActive || _closing) return;
    _closing = true;
    UIManager::hide(*this);
    // Taken out first, so the callback can show the bubble again with a new _closeCb. The explicit
    // null is needed because a moved-from std::function has an unspecified value.
    auto cb = std::move(_closeCb);
    _closeCb = nullptr;
    if (cb) cb();
}

void PopupLineNotice::onCreate() {
    UIBase::onCreate();
    dimBtn->onClick.add(*this, [this] { UIBase::onBack(); });
    closeBtn->onClick.add(*this, [this] { UIBase::onBack(); });
}

void PopupLineNotice::onActivate(const ParamRef&) {}

void PopupLineNotice::onDeactivate() {
    UIBase::onDeactivate();
    UIManager::eventUpdateCheck();
}

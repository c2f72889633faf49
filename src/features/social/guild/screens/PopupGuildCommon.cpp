/*
 * Fills and runs the guild's small popups: two yes/no confirmations, a text editor and a sort
 * picker. The static makers pack their arguments into a ParamRef, with null standing for an absent
 * value; onCreate hangs the button listeners, and onActivate unpacks the param into the widgets
 * and the members those listeners read. A listener therefore acts on whatever the latest opening
 * stored. The confirmations and the editor answer through a callback, while the sort picker
 * publishes a message.
 */
#include "features/social/guild/screens/PopupGuildCommon.h"

#include "foundation/core/Log.h"
#include "foundation/core/MM.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::MM;
using foundation::MMKey;
using foundation::ResultItemTarget;

namespace {

void clickSound() { foundation::SoundManager::playClickSound(foundation::SoundClickType::Button); }

// Writes an explicit null for an absent value, so the key is there either way; showLine then hides
// the row.
void setOptional(ParamRef& p, const char* key, const std::optional<std::string>& value) {
    if (value)
        p->set(key, *value);
    else
        p->setNull(key);
}

/// A line shown with its text when the value is neither null nor empty; hidden and emptied otherwise.
void showLine(engine::GameObject& row, engine::Label& label, const UIParam& p, const char* key) {
    std::string text = p.has(key) && !p.isNull(key) ? p.text(key) : std::string();
    row.setActive(!text.empty());
    label.setText(text);
}

}  // namespace

// ---- PopupGuildCommon

ParamRef PopupGuildCommon::makeParam(const std::string& message, std::function<void()> yesCb,
                                     const std::optional<std::string>& title, const std::optional<std::string>& name,
                                     int type, int itemType, int64_t amount) {
    auto p = ::makeParam();
    p->set("message", message);
    if (yesCb)
        p->set("yes_cb", std::move(yesCb));
    else
        p->setNull("yes_cb");
    setOptional(p, "title", title);
    setOptional(p, "name", name);
    p->set("type", type);
    p->set("item_type", itemType);
    p->set("amount", amount);
    return p;
}

void PopupGuildCommon::onCreate() {
    _cashEnumObj->OnCreate(ResultItemTarget::Cash, false);
    _closeBtn->onClick.add(*this, [this] {
        clickSound();
        onBack();
    });
    yesBtn->onClick.add(*this, [this] {
        clickSound();
        // The callback runs from a local copy: if it opens this popup again, onActivate assigns
        // yesCb, which would destroy the function while it is still running. Hiding comes first
        // for the same case, or the hide would close the popup just opened.
        auto cb = yesCb;
        UIManager::hide(*this);
        if (cb) cb();
    });
    UIBase::onCreate();
}

void PopupGuildCommon::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    messageText->setText(param->text("message"));
    yesCb = param->nullable<std::function<void()>>("yes_cb");
    _closeBtn->gameObject().setActive(param->get<int>("type") != 0);
    showLine(*titleObj, *titleText, *param, "title");
    showLine(*nameObj, *nameText, *param, "name");
    // `item_type` only switches the cost row on: 1 and 5 look the same, since the row is built for
    // Cash in both cases. A param without the key counts as 0 and shows no cost.
    bool cost = param->getOr<int>("item_type", 0) > 0;
    itemObj->setActive(cost);
    if (cost) {
        int64_t amount = param->isNull("amount") ? 0 : param->get<int64_t>("amount");
        itemValueText->setText(foundation::ResultItemUtil::getAmountStr(ResultItemTarget::Cash, amount, false));
        _cashEnumObj->BuildValue(BBNumber(static_cast<double>(amount)));
    }
}

// ---- PopupGuildCommon1

ParamRef PopupGuildCommon1::makeParam(int type, const std::string& message, std::function<void()> yesCb,
                                      const std::optional<std::string>& time) {
    auto p = ::makeParam();
    p->set("type", type);
    p->set("message", message);
    if (yesCb)
        p->set("yes_cb", std::move(yesCb));
    else
        p->setNull("yes_cb");
    setOptional(p, "time", time);
    return p;
}

void PopupGuildCommon1::onCreate() {
    _closeBtn->onClick.add(*this, [this] {
        clickSound();
        onBack();
    });
    yesBtn->onClick.add(*this, [this] {
        clickSound();
        auto cb = yesCb;
        UIManager::hide(*this);
        if (cb) cb();
    });
    // The cancel view is a plain object, so its button is looked up here and may be absent. Cancel
    // and close both go back without running the callback.
    if (auto* cancel = cancelBtnObj->getComponent<engine::Button>())
        cancel->onClick.add(*this, [this] {
            clickSound();
            onBack();
        });
    UIBase::onCreate();
}

void PopupGuildCommon1::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    messageText->setText(param->text("message"));
    yesCb = param->nullable<std::function<void()>>("yes_cb");
    cancelBtnObj->setActive(param->get<int>("type") != 0);
    showLine(*timeObj, *timeText, *param, "time");
}

// ---- PopupGuildEditCommon

ParamRef PopupGuildEditCommon::makeParam(int type, const std::string& desc,
                                         std::function<void(const std::string&)> cb) {
    auto p = ::makeParam();
    p->set("type", type);
    p->set("desc", desc);
    if (cb)
        p->set("yes_cb", std::move(cb));
    else
        p->setNull("yes_cb");
    return p;
}

void PopupGuildEditCommon::onCreate() {
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    yesBtn->onClick.add(*this, [this] {
        auto cb = yesCb;
        // The text is read before the popup hides and handed on as typed, even when it is empty.
        std::string text = descInputText->text();
        UIManager::hide(*this);
        if (cb) cb(text);
    });
    UIBase::onCreate();
}

void PopupGuildEditCommon::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The field is refilled at each activation, so text typed in an earlier opening does not stay;
    // a null `desc` empties it.
    descInputText->setTextSilently(param->isNull("desc") ? std::string() : param->text("desc"));
    yesCb = param->nullable<std::function<void(const std::string&)>>("yes_cb");
}

// ---- PopupGuildSortingOption

ParamRef PopupGuildSortingOption::MakeParam(GuildSortType sortType) {
    foundation::Log::i("[PopupGuildSortingOption] sort type", engine::enumName(sortType));
    auto p = ::makeParam();
    p->set("sort_type", sortType);
    return p;
}

void PopupGuildSortingOption::onCreate() {
    UIBase::onCreate();
    _closeBtn->onClick.add(*this, [this] { onBack(); });
    _confirmBtn->onClick.add(*this, [this] { OnClickConfirm(); });
    _toggleDic.clear();
    for (size_t i = 0; i < _toggleList.size(); ++i) {
        // A toggle's place in the list is its sort key: index 2 means Fame. Reordering the toggles
        // in the view changes what they choose.
        auto type = static_cast<GuildSortType>(i);
        engine::Toggle* toggle = &_toggleList[i];
        _toggleDic.emplace_back(type, toggle);
        toggle->onValueChanged.add(*this, [this, type](bool on) { OnChangeToggle(type, on); });
    }
}

void PopupGuildSortingOption::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _sortType = param->get<GuildSortType>("sort_type");
}

// Needs the `_sortType` that onActivate stored, and turns on the one toggle that matches it.
void PopupGuildSortingOption::AfterActivate() {
    UIBase::AfterActivate();
    for (auto& [type, toggle] : _toggleDic)
        if (type == _sortType) toggle->setOn(true);
}

// Off events are ignored. Going from Level to Fame may report one off and one on in either order,
// and `_sortType` still ends as Fame.
void PopupGuildSortingOption::OnChangeToggle(GuildSortType type, bool on) {
    if (on) _sortType = type;
}

// Publishes the choice even if it equals the one the popup opened with.
void PopupGuildSortingOption::OnClickConfirm() {
    MM::pub(MMKey::guild_sort_change, MM::Args{_sortType});
    UIManager::hide(*this);
}

}  // namespace features

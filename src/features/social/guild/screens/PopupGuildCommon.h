#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Toggle.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

/// The guild member list's sort keys.
ENUM(GuildSortType, int, Login = 0, Level = 1, Fame = 2, Stage = 3, Contribution = 4)

/// The guild's confirmation: a message, an optional title and name line and an optional cash cost; yes hides the
/// popup, then runs the callback.
class PopupGuildCommon : public UIBase {
    COMPONENT(PopupGuildCommon)
public:
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, yesBtn);
    VIEW(engine::GameObject, titleObj);
    VIEW(engine::Label, titleText);
    VIEW(engine::GameObject, nameObj);
    VIEW(engine::Label, nameText);
    VIEW(engine::Label, messageText);
    VIEW(engine::GameObject, itemObj);
    VIEW(engine::Label, itemValueText);
    VIEW(UIObjEnum, _cashEnumObj);

    /// `type` 0 hides the close button; an `itemType` above 0 shows the cash cost `amount`.
    static ParamRef makeParam(const std::string& message, std::function<void()> yesCb,
                              const std::optional<std::string>& title, const std::optional<std::string>& name, int type,
                              int itemType, int64_t amount);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;

private:
    std::function<void()> yesCb;
};

/// The guild's message box: an optional cancel button and an optional time line.
class PopupGuildCommon1 : public UIBase {
    COMPONENT(PopupGuildCommon1)
public:
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, yesBtn);
    VIEW(engine::GameObject, cancelBtnObj);
    VIEW(engine::GameObject, timeObj);
    VIEW(engine::Label, timeText);
    VIEW(engine::Label, messageText);

    /// `type` 0 hides the cancel button.
    static ParamRef makeParam(int type, const std::string& message, std::function<void()> yesCb,
                              const std::optional<std::string>& time);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;

private:
    std::function<void()> yesCb;
};

/// A one-line text editor whose yes hands the typed text on.
class PopupGuildEditCommon : public UIBase {
    COMPONENT(PopupGuildEditCommon)
public:
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, yesBtn);
    VIEW(engine::InputField, descInputText);

    static ParamRef makeParam(int type, const std::string& desc, std::function<void(const std::string&)> cb);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;

private:
    std::function<void(const std::string&)> yesCb;
};

/// The choice of the member list's sort key; confirming publishes it, closing keeps the order.
class PopupGuildSortingOption : public UIBase {
    COMPONENT(PopupGuildSortingOption)
public:
    VIEW_LIST(engine::Toggle, _toggleList);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _confirmBtn);

    static ParamRef MakeParam(GuildSortType sortType);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    GuildSortType sortType() const { return _sortType; }

private:
    void OnChangeToggle(GuildSortType type, bool on);
    void OnClickConfirm();
    std::vector<std::pair<GuildSortType, engine::Toggle*>> _toggleDic;
    GuildSortType _sortType = GuildSortType::Login;
};

}  // namespace features

#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/social/guild/data/GuildBeans.h"
#include "features/social/guild/screens/GuildEmblemScreens.h"
#include "features/social/guild/screens/ObjGuildEmblem.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// The tabs of the guild main page.
ENUM(GuildMainTab, int, Lobby = 0, Chat = 1, Teamwork = 2, Research = 3, Member = 4)

/// Opens and closes the guild main page behind the common loading overlay.
class UIGuildUtil {
public:
    /// The lobby ends the overlay once it has placed every avatar.
    static void ShowGuildMainUI(GuildMainTab tab);
    /// Runs `cb` once the overlay covers the screen, and ends the overlay half a second later.
    static void HideGuildMainUI(std::function<void()> cb);

private:
    static void AfterHideGuildMainUI();
    static inline std::function<void()> _hideGuildMainUIAction;
};

/// One guild of a list: banner, name, level, fame, intro and members, and the join control that fits the guild
/// and the player.
class SlotGuildList : public CustomSlotInterface {
    COMPONENT(SlotGuildList)
public:
    VIEW(engine::Button, btnJoin);
    VIEW(engine::Button, btnApply);
    VIEW(engine::Button, btnInfo);
    VIEW(UITypeSetting, acceptSetting);
    VIEW(engine::Label, guildNameText);
    VIEW(engine::Label, levelText);
    VIEW(engine::Label, _fameText);
    VIEW(engine::Label, introText);
    VIEW(engine::Label, memnumText);
    VIEW(engine::Button, btnUnableApply);
    VIEW(engine::Button, btnApplying);
    VIEW(engine::Button, btnReject);
    VIEW(engine::GameObject, _emblemParent);

    static ParamRef MakeParam(const Ref<Guild>& guild, bool canJoin);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Show(const Ref<Guild>& guild, bool canJoin);
    /// The look of the join controls: 0 join, 1 apply, 2 full, 3 applying, 4 not recruiting, 6 none.
    int AcceptState() const;

private:
    void BuildAcceptSetting();
    void OnClickJoin(bool apply);
    void OnClickInfo();
    static void joinCallback();
    void sendJoinCallback();
    Ref<Guild> _guild;
    bool _isCanJoin = false;
    std::unique_ptr<ObjGuildEmblemPool> _objGuildEmblemPool;
};

/// The guild entry page of a player without a guild: recommended guilds, a refresh with a cool-down, search,
/// founding and the player's own requests.
class PageGuildBefore : public UIBase {
    COMPONENT(PageGuildBefore)
public:
    static constexpr float RefreshCooldown = 2.0f;
    VIEW(engine::RecyclingList, _scroll);
    VIEW(engine::Button, refreshBtn);
    VIEW(engine::Button, createBtn);
    VIEW(engine::Button, searchBtn);
    VIEW(engine::Button, requestBtn);
    VIEW(engine::Button, _closeBtn);
    /// The row template of the list.
    VIEW(SlotGuildList, guildSlot);
    VIEW(engine::GameObject, empty);

    static ParamRef MakeParam(const std::vector<Ref<Guild>>& guildListFromServer);
    /// Shuffles a list in place; nothing calls it.
    static void swapGuildList(std::vector<Ref<Guild>>& list);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void BuildList(const std::optional<std::vector<Ref<Guild>>>& list);
    bool isRefreshCooling() const { return isRefreshAble; }

protected:
    void update() override;

private:
    void OnClickRefresh();
    void OnClickCreate();
    void loadGuildBoard();
    std::vector<Ref<Guild>> _shown;
    bool isRefreshAble = false;
    float curRefreshCount = RefreshCooldown;
    float curTimer = 0;
};

/// The two steps of founding a guild: name, intro and join setting; then the emblem; with its price.
class PageGuildCreate : public UIBase {
    COMPONENT(PageGuildCreate)
public:
    VIEW(engine::Label, _playerCashText);
    VIEW(engine::Label, _costText);
    VIEW(engine::GameObject, _infoObj);
    VIEW(SlotGuildInfo, _slotGuildInfo);
    VIEW(engine::Button, _exitBtn);
    VIEW(engine::Button, _nextBtn);
    VIEW(engine::GameObject, _emblmeObj);
    VIEW(SlotGuildEmblem, _slotGuildEmblem);
    VIEW(engine::Button, _createBtn);
    VIEW(engine::Button, _prevBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;

private:
    void BuildCash();
    void BuildInfo();
    void BuildEmblem();
    void OnClickNext();
    void OnClickCreate();
};

/// Guilds found by name.
class PopupGuildSearch : public UIBase {
    COMPONENT(PopupGuildSearch)
public:
    VIEW(engine::InputField, _inputField);
    VIEW(engine::Button, _searchBtn);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(engine::Button, _closeBtn);

    /// Search texts are 4 to 16 bytes of UTF-8.
    static constexpr size_t MinSearchBytes = 4, MaxSearchBytes = 16;
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void BuildScroll(const std::optional<std::vector<Ref<Guild>>>& list);

private:
    void OnClickSearch();
    void AfterJoin();
    std::vector<Ref<Guild>> _guildList;
    bool _canJoin = true;
};

}  // namespace features

#pragma once
#include <memory>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/social/guild/data/GuildBeans.h"
#include "features/social/guild/screens/ObjGuildEmblem.h"
#include "features/social/guild/screens/PopupGuildCommon.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// A tab of the guild main page; the page reaches its panels only through these three.
class GuildPanel : public engine::Component {
public:
    Ref<Guild> curGuild;
    virtual void OnCreate() {}
    virtual void OnActivate() { gameObject().setActive(true); }
    virtual void OnDeactivate() { gameObject().setActive(false); }
};

/// The lobby tab: the guild's fame and rank, the best member of the month, the guild boss, and the lobby state.
class PanelGuildLobby : public GuildPanel {
    COMPONENT(PanelGuildLobby)
public:
    VIEW(engine::Label, _monthlyFameText);
    VIEW(engine::Label, _monthlyFameRankText);
    VIEW(engine::SkeletonGraphic, _mvpFameSD);
    VIEW(engine::Label, _mvpFameNameText);
    VIEW(engine::Label, _mvpFameText);
    VIEW(engine::Label, _guildBossRankText);
    VIEW(engine::Label, _guildBossGradeText);
    VIEW(engine::Label, _guildBossPurifyText);
    VIEW(engine::Button, _changeStateBtn);
    VIEW(engine::Button, _guildBossBtn);
    VIEW(engine::Button, tBtn_CashBoss);
    static void OnClickChangeStateBtn();
    static void OnClickGuildBossBtn();
    static void AfterGuildBoss();
    static void onClickBtnCashBoss();
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Build();

private:
    void BuildMonthlyFame();
    void BuildMvp();
    void BuildGuildBoss();
};

/// One lobby state of the list: its icon and name, worn and selected marks.
class SlotGuildMemberLobbyState : public CustomSlotInterface {
    COMPONENT(SlotGuildMemberLobbyState)
public:
    using Action = std::function<void(int idx, int id)>;
    VIEW(engine::Image, _emoji);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Button, _thisBtn);
    VIEW(engine::GameObject, _equipObj);
    VIEW(engine::GameObject, _selectObj);
    static ParamRef MakeParam(int id, Action cb);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildIsSelect(bool isSelect) override;

private:
    int _id = 0;
    Action _cb;
};

/// The choice of the player's lobby state, previewed on the own captain.
class PopupGuildMemberLobbyState : public UIBase {
    COMPONENT(PopupGuildMemberLobbyState)
public:
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::Label, _nameText);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotGuildMemberLobbyState, _tempSlot);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _confirmBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    int currentId() const { return _currentId; }

private:
    /// Ten rows are kept ready from the popup's creation.
    PooledSlots<SlotGuildMemberLobbyState> _scrollInterface;
    void BuildSD();
    void BuildScroll();
    void BuildInfo();
    void OnClickSlot(int idx, int id);
    /// Plays the chosen state once on the preview and, a moment later, loops the idle pose again.
    void BuildSDAnim(int id);
    void PlayIdleAnim();
    void OnClickConfirmBtn();
    void AfterChangeState();
    std::vector<ParamRef> _rows;
    int _currentId = 0;
    /// The pending return to idle of the preview, or none.
    engine::RoutineHandle _sdAnimCoroutine;
};

/// One member of the list: role, portrait, name, level, title, last login, the value of the sort key and, for a
/// manager, the way to manage the member.
class SlotGuildMemberList : public CustomSlotInterface {
    COMPONENT(SlotGuildMemberList)
public:
    VIEW(engine::Button, _thisButton);
    VIEW(UITypeSetting, _positionSetting);
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::GameObject, _loadingObj);
    VIEW(engine::Label, memberNameText);
    VIEW(engine::Label, memberLevelText);
    VIEW(engine::Label, _tagText);
    VIEW(engine::Label, lastLoginTimeText);
    VIEW(engine::Button, _manageBtn);
    VIEW(engine::GameObject, _fameObj);
    VIEW(engine::Label, _fameText);
    VIEW(engine::GameObject, _stageObj);
    VIEW(engine::Label, _stageText);
    static ParamRef MakeParam(const Ref<PlayerGuild>& member, GuildSortType sortType, bool isSystem);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;

private:
    void BuildMemberInfo();
    void BuildButton();
    void BuildSortValue();
    void OnClickThisBtn();
    void OnClickManageBtn();
    Ref<PlayerGuild> _targetPlayerGuild;
    GuildSortType _sortType = GuildSortType::Login;
    bool _isSystem = false;
};

/// A compact member card: role, portrait, name, level and title.
class SlotGuildMemberName : public CustomSlotInterface {
    COMPONENT(SlotGuildMemberName)
public:
    VIEW(engine::Button, _thisButton);
    VIEW(UITypeSetting, _positionSetting);
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::GameObject, _loadingObj);
    VIEW(engine::Label, memberNameText);
    VIEW(engine::Label, memberLevelText);
    VIEW(engine::Label, _tagText);
    static ParamRef MakeParam(const Ref<PlayerGuild>& member);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;

private:
    Ref<PlayerGuild> _targetPlayerGuild;
};

/// A received request to join: the applicant, accepted or rejected at once.
class SlotGuildApplicationList : public CustomSlotInterface {
    COMPONENT(SlotGuildApplicationList)
public:
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::Label, memberNameText);
    VIEW(engine::Label, memberLevelText);
    VIEW(engine::Label, _tagText);
    VIEW(engine::Button, infoButton);
    VIEW(engine::Button, approvalButton);
    VIEW(engine::Button, rejectButton);
    static ParamRef makeParam(const Ref<GuildRequestMsg>& request);
    /// Shows a request on a row of a list of them (the members tab's and the requests popup's).
    static void FillRow(engine::GameObject& row, const Ref<GuildRequestMsg>& request);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;

private:
    Ref<GuildRequestMsg> _guildRequest;
};

/// The members tab: the members in a chosen order, the received requests for managers, disbanding for the master.
class PanelGuildMember : public GuildPanel {
    COMPONENT(PanelGuildMember)
public:
    using SortType = GuildSortType;
    VIEW(engine::Toggle, _memberToggle);
    VIEW(engine::Toggle, _requestToggle);
    VIEW(engine::GameObject, _lineObj);
    VIEW(engine::GameObject, _newRequestObj);
    VIEW(engine::Label, _curMemberText);
    VIEW(engine::Button, _disbandmentBtn);
    VIEW(engine::Button, _sortBtn);
    VIEW(engine::Toggle, _sortToggle);
    VIEW(engine::Label, _sortText);
    VIEW(engine::RecyclingList, _memberScroll);
    VIEW(SlotGuildMemberList, _memberTempSlot);
    VIEW(engine::RecyclingList, _requestScroll);
    VIEW(SlotGuildApplicationList, _requestTempSlot);
    VIEW(engine::GameObject, _noneTextObj);
    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;
    /// The members in the order the list shows: by the sort key, the player's own row last among equals.
    static std::vector<Ref<PlayerGuild>> SortedMembers(SortType sortType, bool ascending);
    SortType sortType() const { return _sortType; }
    const std::vector<Ref<PlayerGuild>>& shownMembers() const { return _members; }

private:
    /// Each of the panel's lists keeps three rows ready from its set-up.
    PooledSlots<SlotGuildMemberList> _slotMemberPool;
    PooledSlots<SlotGuildApplicationList> _slotRequestPool;
    void SelectMemberTab();
    void OnChangeMemberToggle(bool on);
    void BuildRequest(bool on);
    void BuildManage();
    void BuildMemberCount();
    void BuildMember();
    void BuildMemberList();
    void BuildRequestList();
    void AfterChangeSortOption(const std::vector<std::any>& args);
    void afterMemberInfochange();
    void onClickBreak();
    SortType _sortType = SortType::Login;
    std::vector<Ref<PlayerGuild>> _members;
    std::vector<Ref<GuildRequestMsg>> _requests;
    bool _subscribed = false;
};

/// A manager's actions on one member: promote or demote, deport, hand the master role over.
class PopupGuildMemberManage : public UIBase {
    COMPONENT(PopupGuildMemberManage)
public:
    VIEW(SlotGuildMemberList, _slotGuildMemberList);
    VIEW(engine::Button, _promoteBtn);
    VIEW(engine::Label, _promoteTxt);
    VIEW(engine::Button, _successionBtn);
    VIEW(engine::Button, _deportBtn);
    VIEW(engine::Button, _dimBtn);
    static ParamRef MakeParam(const Ref<PlayerGuild>& member, GuildSortType sortType);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;

private:
    void BuildSlot();
    void BuildButton();
    void AfterManageMember();
    Ref<PlayerGuild> _targetPlayerGuild;
    GuildSortType _sortType = GuildSortType::Login;
};

/// An earlier row of a received request, found by its paths under the row: the applicant's name and level, when
/// the request was sent, and the answers. Nothing lists it now; a list that does calls `build` per request.
class GuildRequestListSlot : public CustomSlotInterface {
    COMPONENT(GuildRequestListSlot)
public:
    static constexpr const char* NAME_PATH = "text_nickname";
    static constexpr const char* LEVEL_PATH = "text_level";
    static constexpr const char* TIME_PATH = "apply/text_content";
    static constexpr const char* ACCEPT_PATH = "btn_accept/button";
    static constexpr const char* REJECT_PATH = "btn_reject/button";
    void OnCreate() override;
    void build(const Ref<GuildRequestMsg>& request);
    const Ref<GuildRequestMsg>& request() const { return reqMsg; }

protected:
    void onDestroy() override;

private:
    engine::Handle<engine::Label> _nameText, _levelText, _timeText;
    engine::Handle<engine::Button> _acceptBtn, _rejectBtn;
    Ref<GuildRequestMsg> reqMsg;
};

/// The received requests as a popup of their own; nothing opens it.
class PopupGuildApplication : public UIBase {
    COMPONENT(PopupGuildApplication)
public:
    VIEW(engine::RecyclingList, _applicationScroll);
    VIEW(SlotGuildApplicationList, _applicationSlot);
    VIEW(engine::Button, _closeBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;

private:
    /// Ten rows are kept ready from the popup's creation.
    PooledSlots<SlotGuildApplicationList> _applicationSlotPool;
    void BuildList();
    std::vector<Ref<GuildRequestMsg>> _requests;
};

/// One request the player sent: the guild, its look-up and the withdrawal.
class GuildRequestSlot : public CustomSlotInterface {
    COMPONENT(GuildRequestSlot)
public:
    VIEW(engine::Label, guildNameText);
    VIEW(engine::Label, levelText);
    VIEW(engine::GameObject, _emblemParent);
    VIEW(engine::Button, btnInfo);
    VIEW(engine::Button, btnCancel);
    static ParamRef makeParam(const Ref<GuildRequestMsg>& request);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;

private:
    Ref<GuildRequestMsg> _guildRequest;
    std::unique_ptr<ObjGuildEmblemPool> _objGuildEmblemPool;
};

/// The requests the player sent.
class PopupGuildRequest : public UIBase {
    COMPONENT(PopupGuildRequest)
public:
    VIEW(engine::RecyclingList, _requestScroll);
    VIEW(GuildRequestSlot, _requestSlot);
    VIEW(engine::Button, _closeBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;

private:
    /// Ten rows are kept ready from the popup's creation.
    PooledSlots<GuildRequestSlot> _requestSlotPool;
    void BuildList();
    std::vector<Ref<GuildRequestMsg>> _requests;
};

}  // namespace features

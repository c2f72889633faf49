#pragma once
#include <memory>

#include "engine/layout/View.h"
#include "engine/routines/Routine.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/social/chat/screens/PageChat.h"
#include "features/social/guild/screens/GuildEntryScreens.h"
#include "features/social/guild/screens/GuildPanels.h"
#include "features/social/guild/screens/GuildResearchScreens.h"
#include "features/social/guild/screens/GuildTeamworkScreens.h"
#include "features/social/guild/screens/ObjGuildEmblem.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// The home of a guild member: the guild's banner, name, level, notice and experience over the lobby scene, and
/// the tabs lobby, chat, teamwork, research and members. While it is open the battle stage is hidden and muted.
class PageGuildMain : public UIBase {
    COMPONENT(PageGuildMain)
public:
    using PageGuildMainState = GuildMainTab;

    VIEW(engine::GameObject, _emblemParent);
    VIEW(engine::Label, _guildNameText);
    VIEW(engine::Label, _guildLevelText);
    VIEW(engine::Label, _noticeText);
    VIEW(engine::Gauge, _expSlider);
    VIEW(engine::Label, _sliderTxt);
    VIEW(engine::Button, _emblemBtn);
    VIEW(engine::Button, _infoBtn);
    VIEW(engine::Button, _noticeBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::GameObject, _bgobj1);
    VIEW(engine::GameObject, _bgobj2);
    VIEW(engine::Toggle, toggleLobby);
    VIEW(engine::Toggle, toggleChat);
    VIEW(engine::Toggle, toggleTeamworkBoard);
    VIEW(engine::Toggle, toggleResearch);
    VIEW(engine::Toggle, toggleMember);
    VIEW(engine::GameObject, _teamworkRedDot);
    VIEW(PanelGuildLobby, _lobbyPanel);
    VIEW(PanelGuildTeamwork, _teamworkPanel);
    VIEW(PanelGuildResearch, _researchPanel);
    VIEW(PanelGuildMember, _memberPanel);
    VIEW(PageChatGuild, _chatPanel);

    static ParamRef MakeParam(PageGuildMainState state);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void onBack() override;
    /// Ends the common cover half a second of game time after it was put up; nothing starts it today, as the
    /// way back ends its own cover.
    static engine::Routine OnBackLoadingEnumerator();

private:
    void BuildInfo();
    void BuildExp();
    void BuildEmblem();
    void BuildRedDot();
    void OnLobbyTab(bool on);
    void OnMemberTab(bool on);
    void OnOpenInfo();
    void OnClickNotice();
    void OnReload() { BuildInfo(); }
    void OnInfoChange();
    void OnEmblemChange();
    void OnMoveToTeamwork();
    void OnChangeFame();
    void OnQuitConfirm();
    PageGuildMainState _activateState = PageGuildMainState::Lobby;
    Ref<Guild> _curGuild;
    std::unique_ptr<ObjGuildEmblemPool> _emblemPool;
    int savedExp = -1;
};

/// A row of the guild's notice board: a list slot with nothing of its own beyond the slot's hooks. No screen lists
/// board rows now; a layout may name it.
class GuildBoardSlot : public CustomSlotInterface {
    COMPONENT(GuildBoardSlot)
};

/// One guild level's attendance reward, found by its paths under the row: the level as title, the label and the
/// level's bonus. No screen lists them now; a list of the level rewards builds one per guild level row.
class GuildRewardSlot : public CustomSlotInterface {
    COMPONENT(GuildRewardSlot)
public:
    static constexpr const char* TITLE_PATH = "Text_GuildBenefits";
    static constexpr const char* LABEL_PATH = "AttendanceReward/Text_Reward";
    static constexpr const char* VALUE_PATH = "AttendanceReward/Text_RewardValue";
    void OnCreate() override;
    void build(const GuildLevelModel& row);

private:
    engine::Handle<engine::Label> _titleText, _rewardText, _rewardValueText;
};

}  // namespace features

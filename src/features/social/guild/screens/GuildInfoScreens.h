/*
 * Declares the guild detail popup with its two slots and the four popups that edit the join
 * setting and intro, the name and the notice. The popups share no fields: the detail popup gets
 * its data through MakeParam, the editors use the player's own guild, and changes travel back as
 * messages. A rename passes through two popups, with the new name and a follow-up callback handed
 * from the first to the second.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "features/social/guild/data/GuildBeans.h"
#include "features/social/guild/screens/GuildEmblemScreens.h"
#include "features/social/guild/screens/ObjGuildEmblem.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"

namespace features {

/// The master's card of the guild info: the captain's look, name, level and title, and the profile on a tap.
class SlotGuildMaster : public CustomSlotInterface {
    COMPONENT(SlotGuildMaster)
public:
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::Label, memberNameText);
    VIEW(engine::Label, memberLevelText);
    VIEW(engine::Label, _tagText);
    VIEW(engine::Button, infoButton);
    VIEW(engine::GameObject, _loadingObj);
    void OnCreate() override;
    // May be called again for another member. OnCreate has to run once before it for the profile
    // tap to work.
    void build(const Ref<PlayerGuild>& member);

private:
    // The member built last, which the tap handler reads. It is null until the first build.
    Ref<PlayerGuild> _playerGuild;
};

/// One research of a guild with its level and its effect.
class SlotGuildInfoResearch : public CustomSlotInterface {
    COMPONENT(SlotGuildInfoResearch)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Label, _effectValueText);
    static ParamRef MakeParam(const Ref<GuildResearch>& research);
    void OnActivate(const UIParam& param) override;

private:
    // Research and model are replaced together on each activation. Either one may be null, and
    // then the row is not drawn.
    Ref<GuildResearch> _guildResearch;
    Ref<GuildResearchModel> _guildResearchModel;
};

/// One guild in full: emblem, name, level and experience, members, join setting, ranks, intro, master and research.
/// For the player's own guild it leads to the emblem, settings and name editors and to leaving.
class PopupGuildInfo : public UIBase {
    COMPONENT(PopupGuildInfo)
public:
    using MemberList = std::optional<std::vector<Ref<PlayerGuild>>>;
    using ResearchList = std::optional<std::vector<Ref<GuildResearch>>>;

    VIEW(engine::GameObject, _emblemParent);
    VIEW(engine::Button, _emblemBtn);
    VIEW(engine::Button, _infoBtn);
    VIEW(engine::Button, _nameChangeBtn);
    VIEW(engine::Button, _quitBtn);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Gauge, _expSlider);
    VIEW(engine::Label, _sliderText);
    VIEW(engine::Toggle, _infoToggle);
    VIEW(engine::Toggle, _researchToggle);
    VIEW(engine::GameObject, _infoTab);
    VIEW(engine::GameObject, _researchTab);
    // Hidden when the member list is absent or names no master.
    VIEW(SlotGuildMaster, _guildMasterInfo);
    VIEW(engine::Label, _memberCountText);
    VIEW(engine::Label, _acceptTypeText);
    VIEW(engine::Label, _fameRankingText);
    VIEW(engine::Label, _guildBossTitleText);
    VIEW(engine::Label, _guildBossText);
    VIEW(engine::Label, _descText);
    VIEW(engine::RecyclingList, _researchScroll);
    VIEW(engine::GameObject, _emptyObj);
    VIEW(engine::Button, _closeBtn);

    // An absent list and an empty one are both accepted. isRanking opens the popup for viewing
    // only, without the edit, rename and leave buttons.
    static ParamRef MakeParam(const Ref<Guild>& guild, const MemberList& members, const ResearchList& research,
                              bool isRanking);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    // Brings the popup back to the info page on every opening, whichever page was left open
    // before.
    void AfterActivate() override;
    void onDeactivate() override;

private:
    void BuildEmblem();
    void BuildButtons();
    void BuildInfo();
    void OnResearchTab(bool on);
    void OnInfoChange();
    void OnEmblemChange();
    // Answers guild_quit_confirm, for which the popup is subscribed only while it is active.
    void OnQuit() { onBack(); }
    // May be null when a look-up found no guild. After an info or emblem message it is replaced by
    // the player's own guild.
    Ref<Guild> _guild;
    // Used only to find the master; the member count shown comes from the guild itself.
    MemberList _memberList;
    ResearchList _researchList;
    bool isRanking = false;
    // Created in onCreate, so it must not be used earlier. Its objects are put away on each
    // closing.
    std::unique_ptr<ObjGuildEmblemPool> _emblemPool;
};

/// The intro and join setting of the player's guild.
class PopupGuildInfoEdit : public UIBase {
    COMPONENT(PopupGuildInfoEdit)
public:
    VIEW(SlotGuildInfo, _slotGuildInfo);
    VIEW(engine::Button, _confirmBtn);
    VIEW(engine::Button, _closeBtn);
    // Closes the popup without saving, exactly as _closeBtn does.
    VIEW(engine::Button, _dimBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

/// A new name for the player's guild, after its waiting time.
class PopupGuildNameChange : public UIBase {
    COMPONENT(PopupGuildNameChange)
public:
    VIEW(engine::InputField, guildNameInput);
    VIEW(engine::Button, changeBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, dimBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;

private:
    void OnClickChange();
    // Follows the input field through its change event and starts empty on every opening.
    std::string _guildName;
};

/// The rename's confirmation with its cash price.
class PopupGuildNameConfirm : public UIBase {
    COMPONENT(PopupGuildNameConfirm)
public:
    VIEW(UIObjEnum, _cashEnumObj);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _yesBtn);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _itemValueText);
    // yesCb may be empty, in which case a successful rename only closes this popup.
    static ParamRef makeParam(const std::string& changeName, std::function<void()> yesCb);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;

private:
    void OnClickYes();
    // Runs after this popup has closed, and from a copy, since the popup may be gone by then.
    std::function<void()> _yesCb;
    // The text exactly as typed, which is what gets sent. The label shows it after
    // GuildScreenUtil::Name.
    std::string _changeName;
};

/// The guild's one-line notice.
class PopupGuildNoticeChange : public UIBase {
    COMPONENT(PopupGuildNoticeChange)
public:
    VIEW(engine::InputField, noticeInput);
    VIEW(engine::Button, changeBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, dimBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override { UIBase::onDeactivate(); }

private:
    void OnClickChange();
    // The typed notice, kept in step by the field's change event and emptied on every opening.
    std::string notice;
};

}  // namespace features

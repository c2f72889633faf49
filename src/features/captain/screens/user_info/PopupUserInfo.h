#pragma once
#include <functional>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/player/data/PlayerBeans.h"
#include "features/stage/screens/party/UIPartyInfoMini.h"
#include "features/stage/screens/returns/ReturnResultScreens.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

class PartyView;

/// One player's public profile: the captain, name, channel, level, title, guild, footprints and three parties. The
/// player's own profile, opened for editing, offers the edit and buff buttons; another's the add-friend and visit.
class PopupUserInfo : public UIBase {
    COMPONENT(PopupUserInfo)
public:
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::GameObject, _loadingObj);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _channelText);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Label, _tagText);
    VIEW(engine::Label, _guildText);
    VIEW(UITypeSetting, _banType);
    VIEW(engine::Toggle, _achieveTab);
    VIEW(engine::Toggle, _rankingTab);
    VIEW(engine::GameObject, _achievePanel);
    VIEW(engine::GameObject, _rankingPanel);
    VIEW_LIST(engine::Label, _footprintList);
    VIEW_LIST(engine::Label, _rankingList);
    VIEW(engine::Label, _partyTitleText);
    VIEW(engine::Label, _battlePowerText);
    VIEW_LIST(SlotFormationPos, _partySlotList);
    VIEW(engine::Toggle, _stagePartyTab);
    VIEW(engine::Toggle, _arenaPartyTab);
    VIEW(engine::Toggle, _wastelandPartyTab);
    VIEW(engine::Button, _editBtn);
    VIEW(engine::GameObject, _editRedDot);
    VIEW(engine::Button, _buffBtn);
    VIEW(engine::Button, _partyPowerBtn);
    VIEW(engine::Button, _addFriendBtn);
    /// Opens the frame editor; the player's own profile only.
    VIEW(engine::Button, _frameBtn);
    VIEW(engine::Button, _visitFarmBtn);
    VIEW(engine::GameObject, _familiarObj);
    VIEW(engine::Image, _familiarIcon);
    VIEW(engine::Label, _familiarNameText);
    VIEW(engine::Button, _collectBtn);
    VIEW(engine::Image, _collectIcon);
    VIEW(engine::Image, _collectTagIcon);
    VIEW(engine::Label, _collectorTagText);
    VIEW(engine::GameObject, _collectRedDot);
    VIEW(engine::Image, _frameImage);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    /// Beside the panel: a tap there closes the profile.
    VIEW(engine::Button, _dimBtn);
    static ParamRef MakeParam(Ref<PlayerInfo> info, bool isEdit);
    /// Asks the servers for another player's profile and opens it on the reply.
    static void ShowPlayer(int playerId);
    /// The frame the player chose in the frame editor, which calls this on an open profile after storing it.
    void UpdatePlayerFrame();
    /// Whether the shown player is of the level the collection opens at.
    bool IsTargetCollectionUnlocked() const;
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    bool canEdit() const { return _canEdit; }
    /// The party the party panel shows.
    const Ref<PartyView>& curPartyView() const { return _curPartyView; }
    const Ref<PlayerInfo>& playerInfo() const { return _playerInfo; }

private:
    void BuildUserInfo();
    void BuildCaptainSD();
    void BuildGuildInfo();
    void BuildFootPrints();
    void BuildPartyInfo(int partyType);
    void BuildRedDot();
    void OnUniversalCollectionUpdate();
    void BuildFriend();
    void BuildCollectIcons();
    void OnClickAddFriend();
    /// Leaves the profile for the player's farm.
    void OnClickVisitFarm();
    void OnClickCollect();
    void AfterCustomChange();
    void AfterNameChange();
    Ref<PlayerInfo> _playerInfo;
    Ref<PartyView> _curPartyView;
    bool _isEdit = false, _canEdit = false;
};

/// The player-level bonuses of the own profile.
class PopupUserInfoBuff : public UIBase {
    COMPONENT(PopupUserInfoBuff)
public:
    VIEW(engine::Button, _dimBtn);
    /// The bonuses of the player's level, as the return to base shows them.
    VIEW_OPTIONAL(engine::GameObject, _slotReturnInfo);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

/// The edit menu of the own profile: the looks, the nickname and the title.
class PopupUserInfoEdit : public UIBase {
    COMPONENT(PopupUserInfoEdit)
public:
    VIEW(engine::Button, _customBtn);
    VIEW(engine::GameObject, _customRedDot);
    VIEW(engine::Button, _nameBtn);
    VIEW(engine::Button, _tagBtn);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

/// A new nickname for cash; in the opening's tutorial the first one, free, which cannot be left without one.
class PopupUserInfoNameChange : public UIBase {
    COMPONENT(PopupUserInfoNameChange)
public:
    VIEW(engine::InputField, _nicknameInput);
    VIEW(engine::Label, _costText);
    VIEW(engine::Label, _descText);
    VIEW(UIObjEnum, _cashEnum);
    VIEW(engine::Button, _changeBtn);
    VIEW(engine::Button, _tutorialChangeBtn);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    VIEW(engine::Button, _dimBtn);
    static ParamRef makeParam(bool isTutorial);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;
    void OnChange();
    bool isTutorial = false;
    std::string nickname;
};

/// One owned title in the title list: its name, a mark on the one worn now and a mark on the one chosen. A tap
/// tells the list which row and title it was.
class SlotUserInfoTagList : public CustomSlotInterface {
    COMPONENT(SlotUserInfoTagList)
public:
    using SelectCallback = std::function<void(int index, int tagId)>;
    VIEW(engine::Label, _nameText);
    VIEW(engine::GameObject, _currentObj);
    VIEW(engine::GameObject, _selectedObj);
    VIEW(engine::Button, _thisBtn);

    static ParamRef MakeParam(const Ref<TagModel>& tagModel, SelectCallback cb);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildIsSelect(bool isSelect) override;
    int tagId() const { return _curModel ? _curModel->id : 0; }

private:
    Ref<TagModel> _curModel;
    SelectCallback _selectCallback;
};

/// The owned titles; confirm wears the chosen one.
class PopupUserInfoTag : public UIBase {
    COMPONENT(PopupUserInfoTag)
public:
    VIEW(engine::Label, _currentTagText);
    VIEW(engine::Label, _currentTagDesc);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotUserInfoTagList, _tempSlot);
    VIEW(engine::Button, _confirmBtn);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    int curSelect() const { return _curSelect; }
    /// The line under a title: a timed title's own text, else the achievement that earns it; none for no title.
    static std::string TagDesc(int tagId);

private:
    void BuildCurrent();
    void BuildList();
    void OnSelect(int index, int tagId);
    int _curSelect = 0;
    std::vector<ParamRef> _params;
    PooledSlots<SlotUserInfoTagList> _slotPool;
};

}  // namespace features

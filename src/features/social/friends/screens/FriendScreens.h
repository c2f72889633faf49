#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/social/friends/data/FriendDataSet.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

class PopupUserInfo;

/// The tabs of the friend page, and the kinds of its rows.
ENUM(FriendState, int, Friend = 0, Recommend = 1, SendReq = 2, ReceivedReq = 3)
/// What the friend tab is ordered by.
ENUM(FriendSortType, int, LoginAt = 0, Level = 1)

/// One row of every friend tab: the other player and, by the row's kind, the buttons of its tab: gift, profile and
/// delete for a friend, a request for a recommendation, cancel for a sent request, accept and reject for a
/// received one.
class SlotFriend : public CustomSlotInterface {
    COMPONENT(SlotFriend)
public:
    /// 0 a friend, 1 a friend in edit mode, 2 a recommendation, 3 a sent request, 4 a received request.
    VIEW(UITypeSetting, _typeSetting);
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::Button, _infoBtn);
    VIEW(engine::Button, _rewardSendBtn);
    VIEW(engine::Button, Btn_Seep);
    VIEW(engine::Button, _friendDeleteBtn);
    VIEW(engine::Button, _sendRequestBtn);
    VIEW(engine::Button, _cancelRequestBtn);
    VIEW(engine::Button, _acceptRequestBtn);
    VIEW(engine::Button, _rejectRequestBtn);
    VIEW(engine::Button, _raidBtn);
    VIEW(engine::Button, Btn_visitFarm);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Label, _tagText);
    VIEW(engine::Label, _loginAtText);
    VIEW(engine::Label, _raidRemainText);
    VIEW(UITypeSetting, _rewardSendSetting);
    VIEW(UITypeSetting, Btn_SeepType);
    VIEW(UITypeSetting, _rewardReceiveSetting);
    VIEW(UITypeSetting, _raidSetting);
    VIEW(engine::GameObject, _loadingObj);

    static ParamRef makeParam(FriendState state, int friendId, const FriendViewRef& view, bool isFriendEdit);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildFriend();
    void BuildCommon();
    void BuildLook();
    void Rebuild();
    void OnClickInfo();
    void OnClickSendGift();
    void OnClickSeed();
    void OnClickSendRequest();
    void OnClickDelete();
    void OnClickCancel();
    void OnClickAccept();
    void OnClickReject();
    void OnClickRaid();
    void OnClickVisitFarm();
    int friendId = 0;
    FriendViewRef curView;
    FriendState curState = FriendState::Friend;
    bool isFriendEdit = false;

private:
    std::string deleteFriendName;
};

/// The friends screen: friends, recommendations (and search results), requests sent and requests received, each
/// in its own list, with the player's counters, the day's gifts and the countdown to their refresh.
class PageFriend : public UIBase, public engine::SlotSource {
    COMPONENT(PageFriend)
public:
    using SortType = FriendSortType;
    VIEW(engine::Toggle, _friendToggle);
    VIEW(engine::Toggle, _recommendToggle);
    VIEW(engine::Toggle, _sendReqToggle);
    VIEW(engine::Toggle, _receivedReqToggle);
    /// On: ascending.
    VIEW(engine::Toggle, _sortToggle);
    VIEW(engine::Button, _infoBtn);
    VIEW(engine::Button, _backBtn);
    VIEW(engine::Button, _sortBtn);
    VIEW(engine::Button, _sendGiftAllBtn);
    VIEW(engine::Button, _resetRecommendBtn);
    VIEW(engine::Button, _searchBtn);
    VIEW(engine::Button, _rejectReceivedRequestAllBtn);
    VIEW(engine::Label, _friendCountText);
    VIEW(engine::Label, _sendRewardCountText);
    VIEW(engine::Label, _refreshTimeText);
    VIEW(engine::Label, _sendReqText);
    VIEW(engine::Label, _sendRequestCountText);
    VIEW(engine::Label, _receivedRequestCountText);
    VIEW(engine::Label, _sortText);
    VIEW(UIObjEnum, _friendPointText);
    VIEW(engine::Toggle, _friendEditModeToggle);
    VIEW(engine::InputField, _searchInput);
    VIEW(engine::GameObject, _redDotObj);
    VIEW(engine::RecyclingList, _friendScroll);
    VIEW(engine::RecyclingList, _recommendScroll);
    VIEW(engine::RecyclingList, _sendReqScroll);
    VIEW(engine::RecyclingList, _receivedReqScroll);
    VIEW(SlotFriend, _friendSlot);
    VIEW(engine::GameObject, _emptyObj);
    /// The body of each tab, shown with its tab.
    VIEW(engine::GameObject, _friendObj);
    VIEW(engine::GameObject, _recommendObj);
    VIEW(engine::GameObject, _sendReqObj);
    VIEW(engine::GameObject, _receivedReqObj);

    static std::string SortLabel(SortType type);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onBack() override;
    /// The start of a visit, a frame after activation: the friend tab, sorted by last login, most recent first.
    void OpenFirstTab();
    void OpenTab(FriendState state);
    void buildInfo();
    void buildScroll(bool anew);
    void OnRecommendTab();
    void OnClickSearch();
    void OnClickSendGiftAll();
    void OnSortChange(const std::vector<std::any>& args);
    void OnChange() {
        buildInfo();
        buildScroll(true);
    }
    void OnGiftChange() {
        buildInfo();
        buildScroll(false);
    }
    void onTickTimer();
    void onCompleteTimer();

    FriendState curState = FriendState::Friend;
    bool isSearch = false;
    std::vector<FriendViewRef> curSearchList, curRecommendList;
    /// The rows of the open tab, in list order.
    const std::vector<ParamRef>& rows() const { return _rows; }
    /// Whether the countdown to the day's refresh is running.
    bool countdownRuns() const { return refreshTimer.is_tick(); }

    engine::GameObject* takeSlot(engine::RecyclingList& list) override;
    void returnSlot(engine::GameObject& slot) override;
    void fillSlot(engine::GameObject& slot, int index) override;

private:
    engine::RecyclingList& scrollOf(FriendState state);
    SortType _sortType = SortType::LoginAt;
    using FriendSlotPool = std::unique_ptr<SlotPool<SlotFriend>>;
    /// The row pool of a tab.
    FriendSlotPool& poolOf(FriendState state);
    FriendSlotPool _friendSlotPool, _recommendSlotPool, _sendReqSlotPool, _receivedReqSlotPool;
    std::vector<ParamRef> _rows;
    foundation::RemainTimer refreshTimer;
};

/// The confirm click of a search for players by name, and whether it may be sent: an empty text, or one of a single
/// character, is refused with a popup that says why.
bool AcceptPlayerSearch(const std::string& text);

/// How the friend list is ordered: last login or level.
class PopupFriendSortingOption : public UIBase {
    COMPONENT(PopupFriendSortingOption)
public:
    VIEW_MAP(FriendSortType, engine::Toggle, _sortToggleDic);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _confirmBtn);
    static ParamRef MakeParam(FriendSortType sortType);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    /// A frame after activation: the toggle of the sort the popup opened with is switched on.
    void MarkSortType();

private:
    FriendSortType _sortType = FriendSortType::LoginAt;
};

/// What friends are for, in the layout's own words.
class PopupFriendInfo : public UIBase {
    COMPONENT(PopupFriendInfo)
public:
    VIEW(engine::Button, _closeBtn);
    void onCreate() override;
};

/// One frame of the frame editor.
class SlotPlayerEmblemList : public engine::Component {
    COMPONENT(SlotPlayerEmblemList)
public:
    VIEW(engine::Image, tBg);
    VIEW(engine::GameObject, selectBg);
    VIEW(engine::Button, tbtn_select);
    VIEW(engine::GameObject, Lock);
    void start() override;
    void SetData(int index, std::function<void(int)> callback, const std::string& frameName);
    void SetSelectActive(bool active) { selectBg->setActive(active); }
    void SetLocked(bool locked) { Lock->setActive(locked); }
    void OnCallback() {
        if (callback) callback(index);
    }
    int index = 0;
    std::string imgName;
    std::function<void(int)> callback;
};

/// The frames the profile can wear, in the order the editor lists them; the last one carries a lock mark.
struct PlayerFrameImg {
    static inline const std::vector<std::string> frameList{"Img_Ranking_Frame_basic", "SkinGrade_1", "SkinGrade_2",
                                                           "SkinGrade_3", "element_1_Frame"};
    static inline const std::vector<int> lockedIndexList{4};
    static constexpr const char* kDefault = "Img_Ranking_Frame_basic";
    static constexpr const char* kPreference = "playerFrame";
    /// A frame's picture, drawn by the editor's cells, its preview and the profile.
    static engine::SpriteRef Sprite(const std::string& name);
    /// The frame chosen on this device; empty before any choice.
    static std::string Stored();
};

ENUM(PlayerEmblemEditState, int, Frame = 0, Thumb = 1)

/// The frame around the profile's portrait, chosen on this device only.
class PopupPlayerEmblemEdit : public UIBase {
    COMPONENT(PopupPlayerEmblemEdit)
public:
    using State = PlayerEmblemEditState;
    VIEW(engine::Button, _confirmBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Toggle, tBtn_Frame);
    VIEW(engine::Toggle, tBtn_Thum);
    VIEW(SlotPlayerEmblemList, tSlotPlayer);
    VIEW(engine::GameObject, tContent);
    VIEW(engine::Image, tGuildMember_Frame);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;
    void CreateFrameList(State state);
    void OnSelect(int index);
    void OnConfirm();
    int curIndex = 0;
    std::string curFrameName = PlayerFrameImg::kDefault;
    const std::vector<SlotPlayerEmblemList*>& cells() const { return tSlotPlayerList; }

private:
    void showPreview(const std::string& name);
    std::vector<SlotPlayerEmblemList*> tSlotPlayerList;
    SlotPlayerEmblemList* selectPlayerFrame = nullptr;
    SlotPlayerEmblemList* _curplayerFrame = nullptr;  // the cell last tapped in this opening
    /// The profile popup that shows the frame, found at the first confirm.
    engine::Handle<PopupUserInfo> UI_PopupUserInfo;
};

}  // namespace features

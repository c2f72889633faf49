#pragma once
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Toggle.h"
#include "features/contents/farm/data/FarmBeans.h"
#include "features/player/data/PlayerBeans.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace engine {
class SkeletonGraphic;
}

namespace features {

/// One visit record: the other player's captain, level, title, name and guild, when the visit was and how long ago,
/// and what was done there; a tap opens the other player's profile.
class SlotFarmVistorTrack : public CustomSlotInterface {
    COMPONENT(SlotFarmVistorTrack)
public:
    VIEW(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::GameObject, _loadingObj);
    VIEW(engine::Label, _levelText);
    VIEW(engine::Label, _tagText);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _guildTextText);
    VIEW(engine::Label, Text_Operating);
    VIEW(engine::Label, Text_Time);
    VIEW(engine::Label, Txt_VistorTime);
    VIEW(engine::Button, _thisBtn);
    VIEW(engine::Button, Btn_Following);

    static UIParam MakeIncomingParam(const Ref<PlayerFarmVisitLog>& visitLog, const Ref<PlayerInfo>& visitorInfo);
    static UIParam MakeGuestParam(const Ref<PlayerFarmMyVisitLog>& myVisitLog, const Ref<PlayerInfo>& ownerInfo);
    /// What was done on the visit, one line each: waterings, fertilisings, seeds; "无" for nothing.
    static std::string BuildOperatingText(int waterCount, int fertilizeCount, int seeds, bool isGuest);
    /// A visit time in the device's zone: "2024.03.07 09:05:01".
    static std::string FormatVisitTime(int64_t unixSeconds);

    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Build();
    void OnClickBtn();
    void OnClickFollowingBtn();
    int targetPlayerId() const { return _targetPlayerId; }

private:
    Ref<PlayerFarmVisitLog> _visitLog;
    Ref<PlayerFarmMyVisitLog> _myVisitLog;
    Ref<PlayerInfo> _playerInfo;
    bool _isGuestTab = false;
    int _targetPlayerId = 0;
};

/// The farm's visit records: who came to the player's farm and what they did, and whose farms the player visited;
/// the twenty newest of each, with the other players' profiles fetched one at a time.
class PopupFarmFriendVistor : public UIBase {
    COMPONENT(PopupFarmFriendVistor)
public:
    static constexpr size_t kShownRecords = 20;
    VIEW(engine::GameObject, not_record);
    VIEW_OPTIONAL(engine::Button, _dimBtn);
    VIEW(engine::Button, _backBtn);
    VIEW(engine::Toggle, Tab_1);
    VIEW(engine::Toggle, Tab_2);
    VIEW(engine::RecyclingList, _slotScroll);
    VIEW(SlotFarmVistorTrack, _friendSlot);

    static int64_t GetVisitSortTime(const PlayerFarmVisitLog* visitLog);
    static int64_t GetMyVisitSortTime(const PlayerFarmMyVisitLog* myVisitLog);
    /// The visitors' records shown: with a visitor, newest first (equal times keep their order), twenty at most.
    static std::vector<Ref<PlayerFarmVisitLog>> ShownVisitLogs();
    static std::vector<Ref<PlayerFarmMyVisitLog>> ShownMyVisitLogs();

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onBack() override;
    void OnTabValueChanged(bool isOn);
    void RefreshVisitLogList();
    void BuildScroll();
    void FetchPlayerInfoSequentially();
    void TryFetchNextPlayerInfo();
    bool isGuestTab() const { return Tab_2->isOn(); }
    size_t shownCount() const { return _rows.size(); }
    size_t cachedProfiles() const { return _playerInfoCache.size(); }

private:
    /// Ten visitor rows are kept ready from the popup's creation.
    PooledSlots<SlotFarmVistorTrack> _slotPool;
    Ref<PlayerInfo> Cached(int playerId) const;
    std::map<int, Ref<PlayerInfo>> _playerInfoCache;
    std::deque<int> _playerInfoFetchQueue;
    std::vector<Ref<PlayerFarmVisitLog>> _displayVisitLogList;
    std::vector<Ref<PlayerFarmMyVisitLog>> _displayMyVisitLogList;
    std::vector<UIParam> _rows;
    bool _isFetchingPlayerInfo = false;
};

}  // namespace features

/*
 * Shows one player's profile and the popups behind its edit and buff buttons. On activation the
 * profile takes a PlayerInfo from its parameters, or makes one from the signed-in player, and the
 * Build methods draw their sections from that shared object. The name and title popups hand a
 * change to CaptainLogic or TutorialLogic and publish a message once it has succeeded. The open
 * profile listens for those messages from onActivate to onDeactivate, copies the new data from
 * PlayerDataSet into its PlayerInfo and redraws. The title list keeps one parameter set per owned
 * title and fills its recycled rows from them.
 */
#include "features/captain/screens/user_info/PopupUserInfo.h"
#include "features/contents/farm/screens/PageWorldmapFarm.h"

#include "engine/text/Markup.h"
#include "features/missions/data/MissionDataSet.h"
#include "features/social/friends/data/FriendDataSet.h"
#include "features/social/friends/logic/FriendLogic.h"
#include "features/social/friends/screens/FriendScreens.h"
#include "features/story/logic/TutorialLogic.h"

#include <fmt/format.h>

#include <algorithm>

#include "features/captain/data/CaptainDataSet.h"
#include "features/captain/logic/CaptainLogic.h"
#include "features/captain/screens/CaptainPopups.h"
#include "features/captain/screens/CaptainScreenUtil.h"
#include "features/captain/screens/SDManager.h"
#include "features/captain/screens/user_info/PopupCustomize.h"
#include "features/companions/data/FamiliarDataSet.h"
#include "features/contents/abyss/data/AbyssDungeonDataSet.h"
#include "features/heroes/data/HeroDataSet.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/data/PlayerDataSet.h"
#include "features/player/logic/PlayerLogic.h"
#include "features/social/arena/data/ArenaDataSet.h"
#include "features/social/collections/universal/data/UniversalCollectionDataSet.h"
#include "features/social/collections/universal/logic/UniversalCollectionLogic.h"
#include "features/social/collections/universal/screens/PageCollect.h"
#include "features/stage/data/PartyDataSet.h"
#include "features/stage/screens/returns/ReturnResultScreens.h"
#include "foundation/assets/ResourceManager.h"
#include "foundation/core/CSave.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/core/Setting.h"
#include "foundation/core/ZUtil.h"
#include "foundation/session/SoundManager.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Locale;
using foundation::MM;
using foundation::MMKey;
using foundation::ZUtil;

namespace {

// The value -1 stands for "no rank" and gives a dash. Every other value, 0 included, is written as
// a place.
std::string rank(int value) {
    return value == -1 ? "-" : Locale::getValue("COMMON.RANK_PLACE", ZUtil::commaNotation(value));
}

}  // namespace

// ---- the profile ----

ParamRef PopupUserInfo::MakeParam(Ref<PlayerInfo> info, bool isEdit) {
    // The keys and value types must match what onActivate reads back; there a missing key falls
    // back to no profile and no editing. The popup works on the same PlayerInfo object as the
    // caller, so what it later writes into it, such as a new collector level, is seen by other
    // holders too.
    auto p = makeParam();
    p->set("player_info", std::move(info));
    p->set("is_edit", isEdit);
    return p;
}

// The popup opens from the reply, not from this call, and an empty reply opens nothing. The edit
// flag is false, so even the player's own id gives a profile without edit and buff buttons.
void PopupUserInfo::ShowPlayer(int playerId) {
    PlayerLogic::GetPlayerInfo(playerId, [](engine::Ref<PlayerInfo> info) {
        if (info) UIManager::show(UI::Type::UserInfoPopup, MakeParam(info, false));
    });
}

void PopupUserInfo::onCreate() {
    UIBase::onCreate();
    // The close button is an optional part of the layout, so it is passed as a pointer that is
    // null when the layout has none.
    CaptainScreenUtil::CloseWith(*this, _closeBtn ? &*_closeBtn : nullptr);
    _dimBtn->onClick.add(*this, [this] { onBack(); });
    // Handlers are added once here, while _canEdit is worked out again at each BuildUserInfo. The
    // flag is therefore read at the tap.
    _editBtn->onClick.add(*this, [this] {
        if (_canEdit) UIManager::show(UI::Type::UserInfoEdit);
    });
    _buffBtn->onClick.add(*this, [this] {
        if (_canEdit) UIManager::show(UI::Type::UserInfoBuff);
    });
    _addFriendBtn->onClick.add(*this, [this] { OnClickAddFriend(); });
    // The frame editor changes the player's own frame and lays it on the open profile: on another player's
    // profile it would dress the stranger in the player's frame, so it is offered on the player's own profile only
    // (however it was opened: the frame is the player's own, edit flag or not).
    _frameBtn->onClick.add(*this, [this] {
        if (_playerInfo && _playerInfo->isMyPlayerInfo()) UIManager::show(UI::Type::PlayerGuildEmblemEdit);
    });
    _visitFarmBtn->onClick.add(*this, [this] { OnClickVisitFarm(); });
    _collectBtn->onClick.add(*this, [this] { OnClickCollect(); });
    // Passes the party on show at the tap, so the power details follow the selected party tab.
    _partyPowerBtn->onClick.add(*this, [this] {
        if (_curPartyView)
            UIManager::show(UI::Type::CaptainInfoBattlePower, PopupCaptainInfoBattlePower::MakeParam(_curPartyView));
    });
    // A tab reports being switched off as well as on. The party tabs act on the "on" alone, so the
    // tab being left does not draw its party over the new one.
    _stagePartyTab->onValueChanged.add(*this, [this](bool on) {
        if (on) BuildPartyInfo(static_cast<int>(PartyType::Basic));
    });
    _arenaPartyTab->onValueChanged.add(*this, [this](bool on) {
        if (on) BuildPartyInfo(static_cast<int>(PartyType::Arena));
    });
    _wastelandPartyTab->onValueChanged.add(*this, [this](bool on) {
        if (on) BuildPartyInfo(static_cast<int>(PartyType::Wasteland));
    });
    // The footprint tabs only show the panel filled at activation.
    _achieveTab->onValueChanged.add(*this, [this](bool on) { _achievePanel->setActive(on); });
    _rankingTab->onValueChanged.add(*this, [this](bool on) { _rankingPanel->setActive(on); });
}

void PopupUserInfo::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Opening without parameters is allowed: the profile is then null and the edit flag false, and
    // the branch below supplies an object.
    _playerInfo = param ? param->getOr<Ref<PlayerInfo>>("player_info", nullptr) : nullptr;
    _isEdit = param && param->getOr<bool>("is_edit", false);
    if (!_playerInfo) {
        // Opened without a profile (by a tool), it shows the signed-in player's own.
        _playerInfo = engine::makeRef<PlayerInfo>();
        // Without a signed-in player the new PlayerInfo keeps its defaults. What matters is that
        // _playerInfo is not null from here on, because most Build methods and the message
        // handlers use it unchecked.
        if (auto player = PlayerDataSet::getPlayer()) _playerInfo->CreatePlayerInfo(*player);
    }
    // Index 1 is the look of a banned player, 0 the ordinary one.
    _banType->active(_playerInfo->is_ban ? 1 : 0);
    // A banned player's footprints stay on the tab they open on.
    _achieveTab->interactable = !_playerInfo->is_ban;
    _rankingTab->interactable = !_playerInfo->is_ban;
    _curPartyView = nullptr;
    // Sets _canEdit besides drawing the texts, so the edit and buff handlers depend on this call
    // having run for the current profile.
    BuildUserInfo();
    BuildCaptainSD();
    BuildGuildInfo();
    BuildFootPrints();
    // The stage party is drawn now, whichever tab was left on; the tab itself is switched once the popup is in.
    BuildPartyInfo(static_cast<int>(PartyType::Basic));
    BuildFriend();
    BuildCollectIcons();
    BuildRedDot();
    // The collection's look is dimmed for a player below its level.
    engine::Color tint = IsTargetCollectionUnlocked() ? engine::Color{1, 1, 1, 1} : engine::Color{0.5f, 0.5f, 0.5f, 1};
    _collectIcon->color = tint;
    _collectTagIcon->color = tint;
    _collectorTagText->color = tint;
    // Each subscription has its counterpart in onDeactivate with the same key and method; add or
    // remove them in pairs. Name and title share one handler, since both end in the same redraw.
    MM::sub(MMKey::captain_custom_change, this, &PopupUserInfo::AfterCustomChange);
    MM::sub(MMKey::change_name, this, &PopupUserInfo::AfterNameChange);
    MM::sub(MMKey::change_tag, this, &PopupUserInfo::AfterNameChange);
    MM::sub(MMKey::ChangeCaptainCostumeRedDot, this, &PopupUserInfo::BuildRedDot);
    MM::sub(MMKey::UniversalCollectionUpdate, this, &PopupUserInfo::OnUniversalCollectionUpdate);
}

// Brings the tabs back to achievements and stage party, whatever was selected when the popup was
// last closed. Switching the stage tab on runs its handler from onCreate, which draws the party. A
// tab that is already on has no change to report, so the party is then drawn by a direct call.
void PopupUserInfo::AfterActivate() {
    UIBase::AfterActivate();
    if (!_achieveTab->isOn()) _achieveTab->setOn(true);
    if (_stagePartyTab->isOn())
        BuildPartyInfo(static_cast<int>(PartyType::Basic));
    else
        _stagePartyTab->setOn(true);
}

void PopupUserInfo::onDeactivate() {
    MM::unsub(MMKey::captain_custom_change, this, &PopupUserInfo::AfterCustomChange);
    MM::unsub(MMKey::change_name, this, &PopupUserInfo::AfterNameChange);
    MM::unsub(MMKey::change_tag, this, &PopupUserInfo::AfterNameChange);
    MM::unsub(MMKey::ChangeCaptainCostumeRedDot, this, &PopupUserInfo::BuildRedDot);
    MM::unsub(MMKey::UniversalCollectionUpdate, this, &PopupUserInfo::OnUniversalCollectionUpdate);
    UIBase::onDeactivate();
}

void PopupUserInfo::BuildUserInfo() {
    auto player = PlayerDataSet::getPlayer();
    // Editing needs the flag, a signed-in player and matching ids together. A profile of player 7
    // opened with the flag by player 5 still hides the edit and buff buttons.
    _canEdit = _isEdit && player && _playerInfo->player_id == player->id;
    _editBtn->gameObject().setActive(_canEdit);
    _buffBtn->gameObject().setActive(_canEdit);
    // Looser than _canEdit on purpose of ownership alone: the own profile opened without the edit
    // flag still offers the frame.
    _frameBtn->gameObject().setActive(_playerInfo->isMyPlayerInfo());
    _channelText->setText(PlayerDataSet::GetPlayerChannelName(_playerInfo->channel));
    // Another player's name and guild are shown as typed, on one line.
    _nameText->setText(engine::markup::escapeLine(_playerInfo->player_name));
    _levelText->setText(Locale::getValue("COMMON.LEVEL", ZUtil::commaNotation(_playerInfo->player_level)));
    _tagText->setText(PlayerDataSet::GetTagName(_playerInfo->tag_id));
}

void PopupUserInfo::BuildGuildInfo() {
    // An empty guild name means no guild, and the guild level is then not read. Otherwise the line
    // is the escaped name, a space and the level text, so a guild "Foxes" of level 12 gives "Foxes
    // " followed by COMMON.LEVEL filled with 12.
    _guildText->setText(_playerInfo->guild_name.empty()
                            ? Locale::get("USERINFO.NO_GUILD")
                            : engine::markup::escapeLine(_playerInfo->guild_name) + " " +
                                  Locale::getValue("COMMON.LEVEL", std::to_string(_playerInfo->guild_level)));
}

void PopupUserInfo::BuildCaptainSD() {
    // The figure stands still; the mark shows until its look is in. No owner id is given: the view itself tells
    // whether it is the player's own captain, and every other captain wears the variant its view names.
    _loadingObj->setActive(true);
    // Hides the figure of the previous look, which would otherwise stand there while the new one
    // loads. This also matters when AfterCustomChange calls the method on an open profile.
    _captainSD->gameObject().setActive(false);
    // The callback captures a handle to the loading mark instead of the popup. Loading may finish
    // after the mark is gone; tryGet then yields null and nothing is touched.
    SDManager::loadCaptainAssetUI(
        &*_captainSD, _playerInfo->captainView, "",
        [mark = _loadingObj->handle()] {
            if (auto* m = mark.tryGet()) m->setActive(false);
        },
        0);
}

void PopupUserInfo::BuildFootPrints() {
    auto& i = *_playerInfo;
    // The rarest runes of a stranger who hides them show as "?".
    bool hide = AbyssDungeonDataSet::ShouldHideAbyssRuneCount(i.isMyPlayerInfo(), i.abyss_hide_rune);
    // A quality missing from the map counts as 0. The second argument says whether this quality
    // may be hidden at all: Common, Rare and Epic pass false and stay visible even when hide is
    // true, while Legendary and Peerless follow it.
    auto runes = [&](const char* quality, bool hideable) {
        auto it = i.abyss_rune_quality_count.find(quality);
        int n = it == i.abyss_rune_quality_count.end() ? 0 : it->second;
        return AbyssDungeonDataSet::FormatAbyssRuneCountDisplay(n, hideable && hide);
    };
    // Lines reach the labels by position, so their order here must match the order of the labels
    // in the layout. The same holds for the rankings below.
    const std::vector<std::string> achievements{"🦸 " + ZUtil::commaNotation(i.hero_count),
                                                "✨ " + ZUtil::commaNotation(i.hero_awake_count),
                                                "🔄 " + ZUtil::commaNotation(i.return_count),
                                                "🏁 " + ZUtil::commaNotation(i.best_stage),
                                                "🏷️ " + ZUtil::commaNotation(i.tag_count),
                                                "🏟️ " + ArenaDataSet::GetLeagueName(i.current_arena_league),
                                                "🕳️ " + ZUtil::commaNotation(i.abyss_max_floor),
                                                "🔯 " + runes("Common", false) + " · " + runes("Rare", false) + " · " +
                                                    runes("Epic", false) + " · " + runes("Legendary", true) + " · " +
                                                    runes("Peerless", true)};
    const std::vector<std::string> rankings{"🏁 " + rank(i.current_stage_ranking),
                                            "🏟️ " + rank(i.current_arena_ranking), "🦸 " + rank(i.current_hero_ranking),
                                            "🗼 " + rank(i.current_tower_ranking),
                                            "🕳️ " + rank(i.current_abyss_ranking)};
    // Runs over the labels, not the lines. With 8 achievement lines and 10 labels the last two are
    // emptied, and with 6 labels the last two lines are left out.
    auto fill = [](auto labels, const std::vector<std::string>& lines) {
        for (size_t k = 0; k < labels.size(); ++k) labels[k]->setText(k < lines.size() ? lines[k] : "");
    };
    fill(_footprintList.all(), achievements);
    fill(_rankingList.all(), rankings);
}

// Arena and Wasteland pick their own party; any other value falls back to the stage party. Besides
// drawing, this sets _curPartyView, which the battle power button and curPartyView() use.
void PopupUserInfo::BuildPartyInfo(int partyType) {
    auto type = static_cast<PartyType>(partyType);
    _curPartyView = type == PartyType::Arena       ? _playerInfo->arenaPartyView
                    : type == PartyType::Wasteland ? _playerInfo->wastelandPartyView
                                                   : _playerInfo->stagePartyView;
    // A player without such a party gets an empty PartyView, so the code below needs no null
    // checks and draws empty places instead of the previous tab's heroes.
    if (!_curPartyView) _curPartyView = engine::makeRef<PartyView>();
    _battlePowerText->setText(_curPartyView->battle_power.toBattlePowerString());
    _partyTitleText->setText(Locale::get(type == PartyType::Arena       ? "USERINFO.PARTY_ARENA"
                                         : type == PartyType::Wasteland ? "USERINFO.PARTY_WASTELAND"
                                                                        : "USERINFO.PARTY_STAGE"));
    // Each formation place: its number, the hero's face over its element's colour, or the empty place.
    auto slots = _partySlotList.all();
    // Every place is built, also those beyond the hero list. With 3 heroes and 5 places, indexes 3
    // and 4 are built with hero id 0, which clears faces left by another tab. A null entry within
    // the list is treated the same way.
    for (size_t k = 0; k < slots.size(); ++k) {
        auto hero = k < _curPartyView->heroViewList.size() ? _curPartyView->heroViewList[k] : nullptr;
        slots[k]->Build(static_cast<int>(k), hero ? hero->hero_id : 0, hero ? hero->set_skin : 0, false, false);
    }
    // The party's familiar, when it has one.
    bool hasFamiliar = _curPartyView->familiar_id >= 1;
    _familiarObj->setActive(hasFamiliar);
    _familiarNameText->setText("");
    if (hasFamiliar) {
        auto row = FamiliarDataSet::getModel(_curPartyView->familiar_id, _curPartyView->familiar_grade);
        _familiarIcon->setSprite(
            FamiliarDataSet::getFamiliarIcon(_curPartyView->familiar_id, row ? row->tier : 1).name);
        _familiarNameText->setText(Locale::get(fmt::format("FAMILIAR.NAME_{}", _curPartyView->familiar_id)));
    }
}

void PopupUserInfo::BuildFriend() {
    // A stranger who is no friend yet can be asked.
    _addFriendBtn->gameObject().setActive(_playerInfo && !_playerInfo->isMyPlayerInfo() &&
                                          !FriendDataSet::isFriend(_playerInfo->player_id));
    // Another player's farm is visited from one's own: the visit waits for the player's farm to open.
    _visitFarmBtn->gameObject().setActive(_playerInfo && !_playerInfo->isMyPlayerInfo() &&
                                          ContentsDataSet::IsContentsUnlock(ContentsType::Farm));
}

void PopupUserInfo::OnClickVisitFarm() {
    // The local reference keeps the profile data at hand while the popup closes, as the farm is
    // opened after onBack.
    auto info = _playerInfo;
    if (!info || info->isMyPlayerInfo() || info->player_id <= 0) return;
    onBack();
    UIManager::hide(UI::Type::TowerInfiniteRanking);
    // Met on a farm (among its visitors), the player's farm takes the place of the one shown.
    PageWorldmapFarm::OpenVisitedFarm(info, nullptr, [] { UIManager::hide(UI::Type::PopupFarmFriendVistor); });
}

// The button's visibility was settled at activation, and friendships may have changed since. Both
// the pending request and the friendship are therefore tested again at the tap, each answered by
// its own toast without sending anything.
void PopupUserInfo::OnClickAddFriend() {
    if (!_playerInfo || _playerInfo->isMyPlayerInfo()) return;
    int target = _playerInfo->player_id;
    if (FriendDataSet::isSendRequestPlayer(target)) {
        UIManager::playToast(Locale::get("SERVER_already_send_friend_request", "이미 친구 신청을 보냈습니다"));
        return;
    }
    if (FriendDataSet::isFriend(target)) {
        UIManager::playToast(Locale::get("SERVER_already_friend", "이미 친구 상태입니다"));
        return;
    }
    FriendLogic::sendRequest(
        target, [] { UIManager::playToast(Locale::get("FRIEND.SEND_REQUEST", "친구 신청을 보냈습니다.")); });
}

// Measures the shown player's level, not that of the one looking. A missing or inactive contents
// row counts as locked. The bound is inclusive: with an unlock value of 30, level 30 passes and 29
// does not.
bool PopupUserInfo::IsTargetCollectionUnlocked() const {
    if (!_playerInfo) return false;
    auto row = ContentsDataSet::GetContentsModel(ContentsType::Collection);
    return row && row->is_active && _playerInfo->player_level >= row->unlock_value;
}

void PopupUserInfo::BuildCollectIcons() {
    if (!_playerInfo) return;
    // Level 1 is the floor for icons and tag. A locked player with collector level 5 gets 1, an
    // unlocked one with 0 gets 1, and an unlocked one with 5 gets 5.
    int level = 1;
    if (IsTargetCollectionUnlocked()) {
        int collector = _playerInfo->collector_level;
        // The loaded collection is the player's own only until another player's is opened.
        auto main = UniversalCollectionDataSet::GetMain();
        // The own profile prefers the loaded collection, which may be newer than the PlayerInfo.
        // While another player's collection is loaded, the level stored in the PlayerInfo is used.
        if (_playerInfo->isMyPlayerInfo() && UniversalCollectionDataSet::IsViewingSelf() && main)
            collector = main->collector_level;
        if (collector >= 2) level = collector;
    }
    _collectIcon->setSprite(::ResourceManager::getSpriteFromAtlas(
        foundation::AtlasName::BASE_POINT, fmt::format("icon_UniversalCollection_Lv_{}", level)));
    _collectTagIcon->setSprite(::ResourceManager::getSpriteFromAtlas(
        foundation::AtlasName::BASE_POINT, fmt::format("icon_UniversalCollection_Tag_Lv_{}", level)));
    auto row = UniversalCollectionDataSet::GetAchieveModel(level);
    _collectorTagText->setText(row ? row->name : std::string());
    _collectBtn->gameObject().setActive(true);
}

// Copies the fresh level and experience into the PlayerInfo, so BuildCollectIcons still has them
// once another player's collection replaces the loaded one. The red dot is redrawn in any case,
// even when the update concerns someone else's collection.
void PopupUserInfo::OnUniversalCollectionUpdate() {
    if (_playerInfo && _playerInfo->isMyPlayerInfo() && UniversalCollectionDataSet::IsViewingSelf()) {
        if (auto main = UniversalCollectionDataSet::GetMain()) {
            _playerInfo->collector_level = main->collector_level;
            _playerInfo->collector_exp = main->collector_exp;
        }
        BuildCollectIcons();
    }
    BuildRedDot();
}

void PopupUserInfo::OnClickCollect() {
    if (!_playerInfo) return;
    if (!IsTargetCollectionUnlocked()) {
        UIManager::playToast(
            Locale::format(Locale::get("UNIVERSAL_COLLECTION.NOT_UNLOCKED", "未解锁，万象收藏馆{0}级解锁"),
                           {std::to_string(ContentsDataSet::GetContentsUnlockLevel(ContentsType::Collection))}));
        return;
    }
    auto info = _playerInfo;
    bool isEdit = _isEdit;
    // Captures the profile and flag by value, not the popup, because for another player it runs
    // from a later reply, when this popup may already show someone else.
    auto open = [info, isEdit](int targetPlayerId) {
        UIManager::show(UI::Type::PageCollect, PageCollect::MakeParam(targetPlayerId, info, isEdit), true);
    };
    // The own collection is opened with id 0 and skips the visitor check. For others, the
    // server-side owner's hiding decides between the toast and the page.
    if (info->isMyPlayerInfo()) {
        open(0);
        return;
    }
    int target = info->player_id;
    UniversalCollectionLogic::CheckVisitorAccess(target, [open, target](bool blocked) {
        if (blocked)
            UIManager::playToast(Locale::get("UNIVERSAL_COLLECTION_PLAYER_HIDE_ALL", "该船长已隐藏万象收藏馆。"));
        else
            open(target);
    });
}

// With no stored name, or no sprite for it, the frame image stays as it is. The save stands
// outside the test and runs either way.
void PopupUserInfo::UpdatePlayerFrame() {
    std::string name = PlayerFrameImg::Stored();
    if (auto sprite = name.empty() ? nullptr : PlayerFrameImg::Sprite(name)) {
        _frameImage->setSprite(sprite);
        _frameImage->gameObject().setActive(true);
    }
    foundation::CSave::save();
}

void PopupUserInfo::BuildRedDot() {
    _editRedDot->setActive(CaptainDataSet::isExistCustomizeRedDot(CaptainGender::NONE));
    // The collection's mark concerns the signed-in player's own collection, so it is kept off
    // other profiles, and off the own one while the collection is locked.
    _collectRedDot->setActive(_playerInfo && _playerInfo->isMyPlayerInfo() &&
                              UniversalCollectionDataSet::HasUniversalCollectionRedDot() &&
                              IsTargetCollectionUnlocked());
}

// The PlayerInfo holds its own reference to a captain look, so the new one has to be put in before
// the figure is loaded again. Without a captain the former look stays.
void PopupUserInfo::AfterCustomChange() {
    if (!_playerInfo->isMyPlayerInfo()) return;
    if (auto captain = PlayerDataSet::GetPlayerCaptain()) _playerInfo->captainView = captain->captainView;
    BuildCaptainSD();
}

void PopupUserInfo::AfterNameChange() {
    if (!_playerInfo->isMyPlayerInfo()) return;
    // The message carries no data: the new name or title must already be in PlayerDataSet when it
    // is published.
    if (auto player = PlayerDataSet::getPlayer()) _playerInfo->ChangePlayerInfo(*player);
    BuildUserInfo();
}

void PopupUserInfoBuff::onCreate() {
    UIBase::onCreate();
    _dimBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupUserInfoBuff::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // The slot is optional in the layout, and its component is looked up at each opening. If
    // either is missing, the popup opens without the texts.
    if (auto* info = _slotReturnInfo ? _slotReturnInfo->getComponent<SlotReturnInfo>() : nullptr) info->BuildText();
}

// ---- editing ----

void PopupUserInfoEdit::onCreate() {
    UIBase::onCreate();
    CaptainScreenUtil::CloseWith(*this, _closeBtn ? &*_closeBtn : nullptr);
    // Each entry closes the menu before opening the next popup, so the menu is not left underneath
    // it.
    _customBtn->onClick.add(*this, [this] {
        onBack();
        UIManager::show(UI::Type::Customize, PopupCustomize::makeParam(false));
    });
    _nameBtn->onClick.add(*this, [this] {
        onBack();
        UIManager::show(UI::Type::UserInfoNameChange, PopupUserInfoNameChange::makeParam(false));
    });
    _tagBtn->onClick.add(*this, [this] {
        onBack();
        UIManager::show(UI::Type::UserInfoTag);
    });
}

void PopupUserInfoEdit::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _customRedDot->setActive(CaptainDataSet::isExistCustomizeRedDot(CaptainGender::NONE));
}

ParamRef PopupUserInfoNameChange::makeParam(bool isTutorial) {
    // The leading :: is needed: inside this class the plain name finds the static makeParam(bool)
    // and hides the free function.
    auto p = ::makeParam();
    p->set("is_tutorial", isTutorial);
    return p;
}

void PopupUserInfoNameChange::onCreate() {
    UIBase::onCreate();
    CaptainScreenUtil::CloseWith(*this, _closeBtn ? &*_closeBtn : nullptr);
    // A tap beside the panel closes as the close button does; a first name still to be chosen refuses both.
    CaptainScreenUtil::CloseWith(*this, &*_dimBtn);
    _cashEnum->OnCreate(foundation::ResultItem::Target::Cash, false);
    _changeBtn->onClick.add(*this, [this] { OnChange(); });
    _tutorialChangeBtn->onClick.add(*this, [this] { OnChange(); });
}

void PopupUserInfoNameChange::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    // Set anew at every opening, since onBack, OnChange and the visibility of the buttons below
    // depend on it. A tutorial opening thus does not make a later one refuse to close.
    isTutorial = param && param->getOr<bool>("is_tutorial", false);
    // Text left from an earlier opening would cover the placeholder.
    _nicknameInput->setTextSilently("");
    // The empty field shows the name the captain goes by now, as typed by the player: never read as markup.
    if (auto* hint = _nicknameInput->gameObject().findDeep("Placeholder", true))
        if (auto* label = hint->getComponent<engine::Label>()) {
            auto player = PlayerDataSet::getPlayer();
            // The size passed on is at least 16: a characterLimit of 0 gives 16, one of 20 gives
            // 20. This also keeps a negative limit from turning into a huge size_t.
            label->setText(
                engine::markup::escapeLine(player ? player->name : std::string(),
                                           static_cast<size_t>(std::max(_nicknameInput->characterLimit, 16))));
        }
    int cost = foundation::Setting::GetInteger("name_change_cost");
    _costText->setText("<sprite name=icon_resultitem_0_s> " + ZUtil::commaNotation(cost));
    _changeBtn->gameObject().setActive(!isTutorial);
    _tutorialChangeBtn->gameObject().setActive(isTutorial);
    if (_closeBtn) _closeBtn->gameObject().setActive(!isTutorial);
    _descText->setText(
        Locale::get(isTutorial ? "USERINFO.TUTORIAL_NICKNAME_EDIT_MESSAGE" : "USERINFO.NICKNAME_EDIT_MESSAGE"));
    auto cash = PlayerDataSet::playerCash();
    _cashEnum->gameObject().setActive(!isTutorial);
    _cashEnum->BuildValue(BBNumber(cash ? cash->totalCash() : 0));
}

// During the tutorial every close that comes through onBack ends in the message. The success
// callbacks in OnChange therefore call UIManager::hide directly.
void PopupUserInfoNameChange::onBack() {
    if (isTutorial) {
        UIManager::showYesPopup(Locale::get("TUTORIAL.CLOSE_NAME_POPUP", "이름 설정을 완료해주세요!"));
        return;
    }
    UIBase::onBack();
}

// Both change buttons end here, and isTutorial picks the path. The tutorial path returns before
// the same-name and cash checks: it is free, and the name has just been written to the player, so
// a comparison would always match.
void PopupUserInfoNameChange::OnChange() {
    foundation::SoundManager::playClickSound(foundation::SoundClickType::Button);
    nickname = _nicknameInput->text();
    auto player = PlayerDataSet::getPlayer();
    if (isTutorial) {
        // The first name is the player's at once; a yes sends it with the look made in the customisation.
        if (player) player->name = nickname;
        UIManager::showYesnoPopup(Locale::getValue("TUTORIAL.CONFIRM_NAME_POPUP", nickname), [this] {
            TutorialLogic::TutorialCaptainCustom([this] {
                MM::pub(MMKey::change_name);
                UIManager::hide(*this);
            });
        });
        return;
    }
    // Comes before the cash check, so an unchanged name is answered as such and does not lead to
    // the purchase prompt.
    if (player && nickname == player->name) {
        UIManager::playToast(Locale::get("CAPTAIN.NICKNAME_CAN_NOT_USE_SAME_NAME", "이전과 동일한 닉네임입니다."));
        return;
    }
    if (!PlayerDataSet::isCashEnough(foundation::Setting::GetInteger("name_change_cost"))) {
        UIManager::showPurchaseInducement();
        return;
    }
    CaptainLogic::changeName(nickname, [this] {
        // Published before the popup hides, so an open profile redraws with the new name.
        MM::pub(MMKey::change_name);
        UIManager::playToast(Locale::get("CAPTAIN.NICKNAME_CHANGE_NAME_SUCCESS", "닉네임을 변경했습니다."));
        UIManager::hide(*this);
    });
}

// The row index is not part of this: the list adds "idx" when it fills a row. A missing callback
// leaves "cb" out, and OnActivate then reads null.
ParamRef SlotUserInfoTagList::MakeParam(const Ref<TagModel>& tagModel, SelectCallback cb) {
    auto p = ::makeParam();
    p->set("tag_model", tagModel);
    if (cb) p->set("cb", std::move(cb));
    return p;
}

void SlotUserInfoTagList::OnCreate() {
    CustomSlotInterface::OnCreate();
    // Added once per row object, while the row is reused for different titles. Callback, index and
    // title are therefore read at the tap.
    _thisBtn->onClick.add(*this, [this] {
        if (_selectCallback && _curModel) _selectCallback(idx, _curModel->id);
    });
}

void SlotUserInfoTagList::OnActivate(const UIParam& param) {
    // A row may be activated before it was created. The isInit test keeps the tap handler from
    // being added again at each refill.
    if (!isInit) OnCreate();
    CustomSlotInterface::OnActivate(param);
    _curModel = param.getOr<Ref<TagModel>>("tag_model", nullptr);
    _selectCallback = param.getOr<SelectCallback>("cb", nullptr);
    int id = _curModel ? _curModel->id : 0;
    _nameText->setText(PlayerDataSet::GetTagName(id));
    auto player = PlayerDataSet::getPlayer();
    // Id 0 means no title and is excluded, otherwise a row without a model would be marked as worn
    // by a player whose tag is 0.
    _currentObj->setActive(player && id != 0 && player->tag == id);
}

void SlotUserInfoTagList::BuildIsSelect(bool isSelect) { _selectedObj->setActive(isSelect); }

void PopupUserInfoTag::onCreate() {
    UIBase::onCreate();
    CaptainScreenUtil::CloseWith(*this, _closeBtn ? &*_closeBtn : nullptr);
    _slotPool.Init(*_scroll, *_tempSlot, 10);
    // Runs whenever a row comes into view. The chosen mark is set on every fill because rows are
    // recycled: an object that showed the chosen index 2 and now shows 9 must lose its mark.
    _scroll->onFill = [this](engine::GameObject& row, int i) {
        auto* slot = row.getComponent<SlotUserInfoTagList>();
        if (!slot || i < 0 || i >= static_cast<int>(_params.size())) return;
        _params[static_cast<size_t>(i)]->set("idx", i);
        slot->OnActivate(*_params[static_cast<size_t>(i)]);
        slot->BuildIsSelect(i == _scroll->selected());
    };
    _confirmBtn->onClick.add(*this, [this] {
        // Sends whatever _curSelect holds at the tap. The popup closes from the callback, after
        // the profile has been told to redraw.
        CaptainLogic::changeTag(_curSelect, [this] {
            MM::pub(MMKey::change_tag);
            onBack();
        });
    });
}

void PopupUserInfoTag::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    auto player = PlayerDataSet::getPlayer();
    // Must precede BuildCurrent, which draws from it. It also gives confirm a value before any row
    // is tapped.
    _curSelect = player ? player->tag : 0;
    BuildCurrent();
    BuildList();
}

// The sources are tried in order. Title 7 with a time-limit row gives the text TAG_LIMIT_DESC_7;
// without one, the name of the achievement that rewards it; with neither, an empty line.
std::string PopupUserInfoTag::TagDesc(int tagId) {
    // No title is no achievement's reward, even where a step's reward names none.
    if (tagId == 0) return {};
    // A timed title keeps its own text, also when an achievement earns it.
    if (PlayerDataSet::getTagLimitModel(tagId)) return Locale::get("TAG_LIMIT_DESC_" + std::to_string(tagId));
    auto step = MissionDataSet::GetAchievementModelByTag(tagId);
    return step ? MissionDataSet::GetAchievementName(*step) : std::string();
}

void PopupUserInfoTag::BuildCurrent() {
    // With no title worn or chosen the box stays empty: "none" has no name of its own to show.
    _currentTagText->setText(PlayerDataSet::GetTagName(_curSelect));
    _currentTagDesc->setText(TagDesc(_curSelect));
}

void PopupUserInfoTag::BuildList() {
    // One row per owned title, in the order owned; the list opens on the title worn now.
    _params.clear();
    auto player = PlayerDataSet::getPlayer();
    int start = 0;
    for (auto& tag : PlayerDataSet::getTagList()) {
        auto model = tag ? PlayerDataSet::getTagModel(tag->tag_id) : nullptr;
        // A title without its table row has no name to show.
        if (!model) continue;
        // The size before the push is the index this title will get. Counting _params instead of
        // owned titles keeps it right when some are skipped: if the second of three has no table
        // row and the third is worn, start is 1, not 2.
        if (player && model->id == player->tag) start = static_cast<int>(_params.size());
        _params.push_back(
            SlotUserInfoTagList::MakeParam(model, [this](int index, int tagId) { OnSelect(index, tagId); }));
    }
    // The row at the start is marked, the first one when no owned title is worn; until a row is tapped, confirm
    // sends the title worn now, unchanged.
    _scroll->build(static_cast<int>(_params.size()), start);
    _scroll->select(start);
    MarkSelectedRows<SlotUserInfoTagList>(*_scroll, start);
}

void PopupUserInfoTag::OnSelect(int index, int tagId) {
    // Changes the local choice alone; nothing is sent until confirm. BuildCurrent then shows the
    // tapped title in the box above, while the mark for the worn title stays where it is.
    _curSelect = tagId;
    // The tapped row is marked through its own mark; the rows in view keep what they show.
    _scroll->select(index);
    MarkSelectedRows<SlotUserInfoTagList>(*_scroll, index);
    BuildCurrent();
}

}  // namespace features

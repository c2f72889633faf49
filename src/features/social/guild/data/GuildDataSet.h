#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Dict.h"
#include "engine/json/Json.h"
#include "features/social/guild/data/GuildBeans.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/ResultItem.h"

namespace features {

using engine::Dict;

/// The guild of the session: the guild tables, and the player's guild with its members, join requests, research,
/// teamworks and board lines. The login, the guild requests, the guild boss and the chat fill it through its
/// setters; the screens, the unit stats, the home screen, the rankings and the raid read it. It sends nothing and
/// publishes nothing.
class GuildDataSet {
public:
    using Lines = std::vector<foundation::ResultItemRef>;

    /// The research ids whose values join the unit stats: penetration, attack speed, skill chance, critical
    /// magnitude.
    static constexpr int ResearchPenetration = 5, ResearchAtkSpd = 6, ResearchSkillProb = 7, ResearchCritMag = 8;
    /// The board keeps at most this many lines.
    static constexpr size_t MaxBoardLines = 100;

    // ---- loading
    /// Loads "guild_model_set" of the table object and empties the player's guild state; an object without it
    /// changes nothing.
    static void initModel(const engine::Json& json);
    /// The guild, the own row, the members and the research of a reply (or of the player data at login).
    static void initGuild(const engine::Json& json);

    // ---- setters of the player's guild
    static void setGuild(const engine::Json& json);
    /// The new own row, or null (the old row kept) when the object has none.
    static Ref<PlayerGuild> setPlayerGuild(const engine::Json& json);
    /// An absent or empty list keeps the members.
    static void setGuildMemberList(const engine::Json& json);
    static void setGuildResearchList(const engine::Json& json);
    static void setGuildResearch(const Ref<GuildResearch>& research);
    static void setMyRequestList(const engine::Json& json);
    static void setRequestList(const engine::Json& json);
    /// An absent or empty list keeps the teamworks; a repeated id keeps its first row.
    static void initTeamwork(const engine::Json& json) { setTeamworkList(json); }
    static void setTeamworkList(const engine::Json& json);
    static void addGuildTeamwork(const Ref<GuildTeamwork>& teamwork);
    static void setGuildRewardList(const engine::Json& reply);
    /// Keeps the earlier list when the reply brings no lines.
    static void setGuildAttendenceRewardList(const engine::Json& reply);
    static void setIsReward(bool value) { isReward = value; }
    /// An absent or empty "message_all" keeps the lines.
    static void updateGuildBoardList(const engine::Json& json);
    static void setGuildBoardList(const engine::Json& json);
    /// Drops the oldest line while the board holds more than its limit (one per call).
    static void deQueueGuildBoard();
    static void removeMemberOne(int playerId);
    /// Forgets the guild, its teamworks, research and members; the own row, the requests and the board stay.
    static void leaveGuild();
    static void clearMemberList() { guildMemberDict = {}; }
    static void clearTeamworkList() { guildTeamworkDict = {}; }
    static void clearRequestList() { requestList.clear(); }
    static void clearChat() { guildBoardList.clear(); }

    // ---- tables
    static Ref<GuildModel> getGuildModel() { return guildModel; }
    static Ref<GuildLevelModel> GetLevelModel(int level) { return levelModelDict.get(level, nullptr); }
    static Ref<GuildFrameModel> GetFrameModel(int id) { return _frameModelDic.get(id, nullptr); }
    static Ref<GuildThumbModel> GetThumbModel(int id) { return _thumbModelDic.get(id, nullptr); }
    static Ref<GuildColorModel> getColorModel(int id) { return colorModelDict.get(id, nullptr); }
    static Ref<GuildColorModel> getSigilColorModel(int id) { return colorOf(sigilColorModelDict, id); }
    static Ref<GuildColorModel> getShapeColorModel(int id) { return colorOf(shapeColorModelDict, id); }
    static Ref<GuildResearchModel> getResearchModel(int id) { return _researchModelDic.get(id, nullptr); }
    static Ref<GuildResearchLevelModel> getResearchLevelModel(int id, int level);
    static Ref<GuildMemberLobbyStateModel> GetLobbyStateModel(int id) { return _lobbyStateModelDic.get(id, nullptr); }
    static std::vector<Ref<GuildFrameModel>> getSigilModelList() { return GetFrameModelList(); }
    static std::vector<Ref<GuildFrameModel>> GetFrameModelList() { return valuesOf(_frameModelDic); }
    static std::vector<Ref<GuildThumbModel>> getShapeModelList() { return GetThumbModelList(); }
    static std::vector<Ref<GuildThumbModel>> GetThumbModelList() { return valuesOf(_thumbModelDic); }
    static std::vector<Ref<GuildColorModel>> getColorModelList() { return valuesOf(colorModelDict); }
    static std::vector<Ref<GuildLevelModel>> getLevelModelList() { return valuesOf(levelModelDict); }
    static std::vector<Ref<GuildResearchModel>> getResearchModelList() { return valuesOf(_researchModelDic); }
    static std::vector<Ref<GuildMemberLobbyStateModel>> GetLobbyStateModelList() {
        return valuesOf(_lobbyStateModelDic);
    }
    /// The colours of one kind, by ascending id.
    static const std::map<int, Ref<GuildColorModel>>& getSigilColorMap() { return sigilColorModelDict; }
    static const std::map<int, Ref<GuildColorModel>>& getShapeColorMap() { return shapeColorModelDict; }

    // ---- the player's guild
    static Ref<Guild> getGuild() { return guild; }
    static Ref<PlayerGuild> getPlayerGuild() { return playerGuild; }
    static const Dict<int, Ref<PlayerGuild>>& getGuildMemberDict() { return guildMemberDict; }
    static Ref<PlayerGuild> getGuildMember(int playerId) { return guildMemberDict.get(playerId, nullptr); }
    /// Every member but the player, in list order; null when there are no members at all.
    static std::optional<std::vector<Ref<PlayerGuild>>> getGuildMemberList();
    static bool IsGuildMember(int playerId, bool includeMe);
    /// The member with the most fame this month (then fame, then the earliest join); null without members.
    static Ref<PlayerGuild> GetBestMonthlyFameGuildMember();
    static int getSubMasterNum();
    static Ref<GuildResearch> getGuildResearch(int researchId) { return _guildResearchDic.get(researchId, nullptr); }
    static std::vector<Ref<GuildResearch>> getGuildResearch() { return valuesOf(_guildResearchDic); }
    static int getCurResearchLevel(int researchId);
    static int getCurResearchExp(int researchId);
    /// The research's effect at the guild's level of it; zero for a research the guild has not started.
    static BBNumber getCurResearchValue(int researchId);
    static Ref<GuildTeamwork> getGuildTeamwork(int id) { return guildTeamworkDict.get(id, nullptr); }
    static std::vector<Ref<GuildTeamwork>> teamworkList() { return valuesOf(guildTeamworkDict); }
    /// A board line for the first teamwork the player could still join in the chat; null when there is none.
    static Ref<GuildBoard> getAbleJoinTeamworkMessage();
    static const std::vector<Ref<GuildBoard>>& getGuildTeamworkBoardList();
    static const std::vector<Ref<GuildRequestMsg>>& getMyRequestList() { return myRequestList; }
    static const std::vector<Ref<GuildRequestMsg>>& getRequestList() { return requestList; }
    static bool isSendRequest() { return !myRequestList.empty(); }
    static bool isSendRequestGuild(int guildId);
    static const std::vector<Ref<GuildBoard>>& getGuildBoardList() { return guildBoardList; }
    static const std::optional<Lines>& getGuildRewardList() { return _rewardList; }
    static const std::optional<Lines>& getGuildAttendenceRewardList() { return _attendenceRewardList; }
    static bool isGetReward() { return isReward; }

    // ---- texts and sprites
    /// The name, or the "no guild" text for none.
    static std::string GetGuildNameStr(const std::optional<std::string>& name);
    static std::string GetAcceptTypeStr(Guild::GuildAccept accept);
    static std::string GetLobbyStateName(int id);
    static foundation::SpriteKey GetLobbyStateEmoji(int id);
    static foundation::SpriteKey GetFrameSprite(int frameId);
    static foundation::SpriteKey GetThumbSprite(int thumbId);
    static bool IsEmblemUnlock(bool isThumb, Guild::EmblemUnlockType type, int unlockValue, const Ref<Guild>& guild);

    /// Empties everything, tables included (a new session).
    static void clear();
    /// Forgets the signed-in player's guild, members, requests, boards and reward lists, keeping the tables.
    static void ClearPlayerSessionData();

private:
    template <class K, class V>
    static std::vector<V> valuesOf(const Dict<K, V>& dict) {
        return dict.values();
    }
    static Ref<GuildColorModel> colorOf(const std::map<int, Ref<GuildColorModel>>& map, int id) {
        auto it = map.find(id);
        return it == map.end() ? nullptr : it->second;
    }
    static void resetPlayerState();

    static inline Ref<GuildModel> guildModel;
    static inline Dict<int, Ref<GuildColorModel>> colorModelDict;
    static inline std::map<int, Ref<GuildColorModel>> sigilColorModelDict;
    static inline std::map<int, Ref<GuildColorModel>> shapeColorModelDict;
    static inline Dict<int, Ref<GuildFrameModel>> _frameModelDic;
    static inline Dict<int, Ref<GuildThumbModel>> _thumbModelDic;
    static inline Dict<int, Ref<GuildLevelModel>> levelModelDict;
    static inline Dict<int, Ref<GuildResearchModel>> _researchModelDic;
    static inline Dict<int, Dict<int, Ref<GuildResearchLevelModel>>> _researchLevelModelDic;
    static inline Dict<int, Ref<GuildMemberLobbyStateModel>> _lobbyStateModelDic;

    static inline Ref<Guild> guild;
    static inline Ref<PlayerGuild> playerGuild;
    static inline Dict<int, Ref<PlayerGuild>> guildMemberDict;
    static inline Dict<int, Ref<GuildTeamwork>> guildTeamworkDict;
    static inline Dict<int, Ref<GuildResearch>> _guildResearchDic;
    static inline std::vector<Ref<GuildRequestMsg>> myRequestList;
    static inline std::vector<Ref<GuildRequestMsg>> requestList;
    static inline std::vector<Ref<GuildBoard>> guildBoardList;
    static inline std::vector<Ref<GuildBoard>> guildTeamworkBoardList;
    static inline bool isReward = false;
    static inline std::optional<Lines> _attendenceRewardList;
    static inline std::optional<Lines> _rewardList;
};

}  // namespace features

#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "foundation/core/CommonEnum.h"

namespace features {

/// After a lost boss fight of the stage loop, up to four ways to grow stronger, each shown only while it can help
/// (an upgrade is affordable, a slot is open, a ticket waits), in a fixed order of priority. The player may hide
/// the tips for a day.
class DefeatTipManager {
public:
    ENUM(TipType, int, Return = 0, Alchemy = 1, HeroPromote = 2, HeroLevelUp = 3, PartyEdit = 4, CaptainEquip = 5,
         CorvaneParts = 6, Familiar = 7, CaptainPromoteBattle = 8, Gacha = 9, Crest = 10, PlayerBuff = 11,
         FlyIsland = 12, Laboratory = 13, Training = 14, Facility = 15, Wasteland = 16, Enchant = 17, Component = 18)

    static constexpr int TIP_COUNT = 4;
    static constexpr const char* CSAVE_DATE = "DefeatTipDateTime";
    static constexpr const char* CSAVE_SHOW = "DefeatTipShow";

    /// A boss fight was lost: the next `ShowDefeatTip` shows the tips when they are due.
    static void SetDefeatFlag() { isBossDefeat = true; }
    /// The tips, when a defeat waits and the player has not hidden them within the last day; otherwise only the
    /// defeat's blocking cover goes.
    static void ShowDefeatTip();
    /// The popup closed: when, and whether the tips stay hidden for a day from now.
    static void HideDefeatTip(bool notShowToday);
    /// Whether the stored choice lets the tips show now. A stored date that cannot be read makes them due.
    static bool IsDue();

    static std::vector<TipType> GetTipList();
    static std::vector<TipType> GetTipRandomList();
    static bool IsShowShortcut(TipType tip);
    static bool CanShowShortcut(TipType tip);
    static void ShowShortcutUI(TipType tip);
    static foundation::SpriteKey GetIcon(TipType tip);
    static std::string GetDesc(TipType tip);

    static inline bool isBossDefeat = false;

private:
    /// The tips by priority group, in order.
    static const std::map<int, std::vector<TipType>> _priorityDic;
};

}  // namespace features

#pragma once
#include <map>
#include <vector>

#include "engine/core/Ref.h"

namespace features {

class Party;
class PartyPreset;

/// The working copy of the party being edited: six slots with a hero each, the captain preset and the familiar.
/// The edit page fills it from the stored party and a save sends it; the stored party changes only with the reply.
/// A hero stands in one slot at most: placing it again moves it.
class PartyUtil {
public:
    /// One slot: the hero and the level and awakening it had when it was put there.
    struct SimpleHeroData {
        int id = 0, level = 0, awake = 0;
        bool isChanged = false;
        /// Marks a change when the given entry differs, then takes it.
        void UpdateHeroData(const SimpleHeroData& data);
        /// Whether the slot changed or its hero has grown since; the mark is cleared by asking.
        bool CheckDataChanged();
    };

    static void SetPartyData(const Party& party);
    static void SetPartyPresetData(const PartyPreset& preset);
    static int GetPartyMember(int slotId);
    static std::vector<int> heroList();
    static bool IsContainHero(int heroId);
    /// Puts the hero into the slot (moving it from where it stood) and returns the slots that changed.
    static std::vector<int> SetPartyMember(int targetSlotIdx, int heroId);
    static void RemovePartyMember(int slotId);
    static void ClearHero();
    static void Clear();
    static bool IsEqual(const std::vector<int>& heroIds, int captainPreset, int familiar);
    static bool CheckPartyChanged();

    static inline int captainPresetId = 1;
    static inline int familiarId = 0;

private:
    static SimpleHeroData entryFor(int heroId);
    static inline std::map<int, SimpleHeroData> _slotHeroDataMap;
};

}  // namespace features

#pragma once
#include <functional>
#include <string>
#include <vector>

#include "features/stage/data/PartyDataSet.h"

namespace foundation {
struct Response;
}

namespace features {

/// Saves a content's line-up and the player's party presets. A second request of an action before its reply
/// replaces the waiting callback.
class PartyLogic {
public:
    static void Change(PartyType partyType, const std::vector<int>& heroIdArr, int captainPresetId, int familiarId,
                       std::function<void()> cb);
    static void ChangePreset(int presetId, const std::vector<int>& heroList, int captainPresetId, int familiarId,
                             std::function<void()> cb);
    static void ChangePresetName(int presetId, const std::string& presetName, std::function<void()> cb);

    static void AfterChange(PartyType partyType, foundation::Response& res);
    static void AfterChangePreset(foundation::Response& res);
    static void AfterChangePresetName(foundation::Response& res);

    /// The ids joined by commas, six zeros included.
    static std::string joinIds(const std::vector<int>& ids);
    static void reset();

private:
    static inline std::function<void()> _changeCb, _changePresetCb, _changePresetNameCb;
};

}  // namespace features

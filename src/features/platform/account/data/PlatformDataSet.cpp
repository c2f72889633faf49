/*
 * Keeps the platforms linked to the account in one table by platform name, filled from JSON
 * answers. A full list replaces the table and a single entry updates its own row, while readers
 * receive references to the shared entries.
 */
#include "features/platform/account/data/PlatformDataSet.h"

#include "foundation/core/Log.h"

namespace platform {

void PlatformDataSet::clearPlatformList() { platformDict.clear(); }

// An answer without the list leaves the table alone, but a list that is not an array, such as
// null, empties it. The new table is built aside and moved in at the end, so readers never meet a
// half-filled one.
void PlatformDataSet::setPlatformList(const engine::Json& json) {
    if (!json.isObject() || !json.contains("user_platform_list")) return;
    auto list = json["user_platform_list"];
    engine::Dict<std::string, engine::Ref<UserPlatform>> next;
    if (list.isArray()) {
        for (auto item : list.elements()) {
            if (!item.isObject()) continue;
            auto entry = engine::makeRef<UserPlatform>(UserPlatform::from(item));
            // A platform named twice keeps its last entry, so the table still holds one entry a platform.
            if (next.contains(entry->platform))
                foundation::Log::w("[PlatformDataSet] the platform list names", entry->platform, "twice");
            next.set(entry->platform, entry);
        }
    }
    platformDict = std::move(next);
}

void PlatformDataSet::setPlatform(const engine::Json& json) {
    if (!json.isObject() || !json.contains("user_platform")) return;
    auto item = json["user_platform"];
    if (!item.isObject()) return;
    auto entry = engine::makeRef<UserPlatform>(UserPlatform::from(item));
    // Puts a new entry in place of the old one, so a reference taken earlier keeps showing the old
    // values.
    platformDict.set(entry->platform, entry);
}

std::vector<engine::Ref<PlatformDataSet::UserPlatform>> PlatformDataSet::getPlatformList() {
    std::vector<engine::Ref<UserPlatform>> out;
    for (auto& [name, entry] : platformDict) out.push_back(entry);
    return out;
}

// Gives an empty reference for an unknown platform, which isLinked then reports as not linked.
engine::Ref<PlatformDataSet::UserPlatform> PlatformDataSet::getPlatform(const std::string& platform) {
    return platformDict.get(platform, engine::Ref<UserPlatform>());
}

bool PlatformDataSet::isLinked(const std::string& platform) {
    auto entry = getPlatform(platform);
    return entry && entry->is_linked;
}

void PlatformDataSet::reset() {
    platformDict.clear();
    loginPlatform.reset();
    loginPlatformUid.reset();
    tempPlatformExist = false;
    tempCsId.reset();
}

}  // namespace platform

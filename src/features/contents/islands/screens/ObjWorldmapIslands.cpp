/*
 * Shows the islands entry on the world map and guards the way in with two conditions, the content
 * unlock and a running season. Drawing and tapping both go through the base class first or
 * instead, and both use the same season check and closed-season message.
 */
#include "features/contents/islands/screens/ObjWorldmapIslands.h"

#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/data/IslandsRules.h"
#include "features/contents/islands/logic/IslandsLogic.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/player/logic/ContentsLogic.h"
#include "foundation/core/Locale.h"
#include "foundation/ui/UIManager.h"

namespace features {

void ObjWorldmapIslands::OnCreate() {
    ObjWorldmapContents::OnCreate();
    setContents(ContentsType::Islands);
}

bool ObjWorldmapIslands::IsSeasonOpen() {
    auto s = IslandsDataSet::Season();
    return s && IslandsWorldmapEntryRules::IsSeasonOpen(s->id, s->state);
}

std::string ObjWorldmapIslands::GetSeasonNotOpenMessage() {
    return foundation::Locale::get(SeasonNotOpenLocaleKey, SeasonNotOpenDefaultText);
}

void ObjWorldmapIslands::OnActivate() {
    // Only unlocked content without an open season is drawn here, with type 0 where BuildInfo sets
    // 1.
    if (!IsUnlock() || IsSeasonOpen()) return ObjWorldmapContents::OnActivate();
    _typeSetting->active(0);
    _lockInfoText->setText(GetSeasonNotOpenMessage());
    _reddotObj->setActive(false);
}

void ObjWorldmapIslands::OnClickBtn() {
    ObjWorldmapContents::OnClickBtn();
    if (!IsUnlock()) return playLockToast();
    if (!IsSeasonOpen()) return UIManager::playToast(GetSeasonNotOpenMessage());
    // The steps are nested so that the map opens only from the callback of the season load.
    ContentsLogic::EnsureRelationshipContentsOpenedOnServer(
        [] { IslandsLogic::Page([] { UIManager::show(UI::Type::PageWorldmapIsland); }); });
}

}  // namespace features

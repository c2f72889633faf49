/*
 * Shows the raid's entry on the world map and leads from it into the raid. A tap passes the unlock
 * check, then the season check, each ending in a toast when it fails. Only then is the raid page
 * requested, and the lobby opens from its reply, on fresh state.
 */
#include "features/social/raid/screens/ObjWorldmapRaid.h"

#include "features/social/raid/logic/RaidLogic.h"
#include "features/social/raid/screens/PageRaid.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIManager.h"

namespace features {

void ObjWorldmapRaid::OnCreate() {
    ObjWorldmapContents::OnCreate();
    setContents(ContentsType::Raid);
    _reddotObj->setActive(false);
}

bool ObjWorldmapRaid::SeasonClosed() {
    auto season = RaidDataSet::RaidSeason;
    return !season || season->IsClosed();
}

void ObjWorldmapRaid::BuildInfo() { _typeSetting->active(SeasonClosed() ? 3 : 2); }

void ObjWorldmapRaid::BuildTicket() {
    if (!_ticketText) return;
    auto p = PlayerRaid();
    auto c = RaidDataSet::GetConst();
    // A missing player row or settings row shows as 0.
    _ticketText->setText(foundation::ResultItemUtil::GetCurrentMaxAmountStr(
        foundation::ResultItem::Target::SummonStone, 0, p ? p->summon_stone : 0, c ? c->summon_stone_count : 0, false));
}

void ObjWorldmapRaid::OnClickBtn() {
    ObjWorldmapContents::OnClickBtn();
    if (!IsUnlock()) {
        playLockToast();
        return;
    }
    if (SeasonClosed()) {
        UIManager::playToast(foundation::Locale::get("SERVER_closed_raid_season"));
        return;
    }
    // The entry may be destroyed before the reply comes; tryGet then gives null and no lobby
    // opens.
    auto self = handle<ObjWorldmapRaid>();
    RaidLogic::Page([self] {
        if (auto* s = self.tryGet()) s->AfterPage();
    });
}

void ObjWorldmapRaid::AfterPage() { PageRaid::EnterLobby(false); }

}  // namespace features

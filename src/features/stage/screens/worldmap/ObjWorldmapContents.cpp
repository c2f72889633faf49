/*
 * Drives world map entries that stand for a content and show it as open or locked. setContents
 * must come first, since the lock, the red dot and the click all go by _contentsType. OnActivate
 * then builds either the open look or the lock message; the sanctuary entry fixes its own type and
 * adds entering the lobby.
 */
#include "features/stage/screens/worldmap/ObjWorldmapContents.h"

#include "engine/scene/GameObject.h"
#include "features/captain/screens/CaptainBattlePages.h"
#include "features/stage/data/PartyDataSet.h"
#include "foundation/ui/UIManager.h"

using features::ContentsDataSet;
using features::ContentsType;

void ObjWorldmapContents::OnCreate() {
    _btn->onClick.add(*this, [this] { OnClickBtn(); });
}

void ObjWorldmapContents::setContents(ContentsType type) {
    _contentsType = type;
    _contentsModel = ContentsDataSet::GetContentsModel(type);
}

void ObjWorldmapContents::OnActivate() {
    if (IsUnlock()) {
        BuildInfo();
        BuildTicket();
        BuildEvent();
        BuildReddot();
        return;
    }
    BuildLock();
    // The dot is turned off by hand, as BuildReddot runs only for open contents.
    _reddotObj->setActive(false);
}

void ObjWorldmapContents::BuildLock() {
    _typeSetting->active(0);
    _lockInfoText->setText(ContentsDataSet::GetLockMessage(_contentsType));
}

void ObjWorldmapContents::BuildEvent() {
    // The event mark is optional in the layout; the red dot is used without such a check and must
    // exist.
    if (_eventObj) _eventObj->setActive(IsEvent());
}

bool ObjWorldmapContents::IsUnlock() { return ContentsDataSet::IsContentsUnlock(_contentsType); }

void ObjWorldmapContents::BuildReddot() {
    _reddotObj->setActive(!ContentsDataSet::IsWorldmapContentsAccess(_contentsType));
}

void ObjWorldmapContents::OnClickBtn() {
    // The fly island counts as visited only once an island is entered from its own choice.
    if (_contentsType != ContentsType::FlyIsland) ContentsDataSet::UpdateWorldmapContentsAccess(_contentsType);
}

void ObjWorldmapContents::playLockToast() { UIManager::playToast(ContentsDataSet::GetLockToastMessage(_contentsType)); }

void ObjWorldmapSanctuary::OnCreate() {
    ObjWorldmapContents::OnCreate();
    setContents(ContentsType::CaptainAwakenBattle);
}

void ObjWorldmapSanctuary::OnActivate() {
    bool open = IsUnlock();
    if (open) {
        BuildInfo();
        BuildTicket();
        BuildEvent();
        BuildReddot();
    } else {
        BuildLock();
        _reddotObj->setActive(false);
    }
    // Unlike the base entry, a locked sanctuary is hidden altogether rather than left showing its
    // lock.
    gameObject().setActive(open);
}

void ObjWorldmapSanctuary::OnClickBtn() {
    // The base call records the visit before the lock is checked.
    ObjWorldmapContents::OnClickBtn();
    if (!IsUnlock()) {
        playLockToast();
        return;
    }
    features::PageCaptainAwakenBattle::EnterLobby();
}

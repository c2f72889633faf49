#pragma once
#include "engine/core/Ref.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/player/data/ContentsDataSet.h"
#include "foundation/ui/UITypeSetting.h"

/// A content's button on the world map: the locked look with the unlock text (look 0), the content's own looks,
/// its ticket counter, its event mark, and a red dot until the player first opens it from the map. Each content
/// derives its button and says what it shows and opens.
class ObjWorldmapContents : public engine::Component {
public:
    VIEW_OPTIONAL(engine::Label, _ticketText);
    VIEW(engine::Label, _lockInfoText);
    VIEW(UITypeSetting, _typeSetting);
    VIEW(engine::Button, _btn);
    VIEW_OPTIONAL(engine::GameObject, _eventObj);
    VIEW(engine::GameObject, _reddotObj);

    virtual void OnCreate();
    virtual void OnActivate();
    virtual void BuildInfo() = 0;
    virtual void BuildTicket() = 0;
    virtual bool IsEvent() = 0;
    /// Records the visit; a derived button then shows the lock toast or opens its content.
    virtual void OnClickBtn();
    virtual bool IsUnlock();
    virtual void BuildReddot();
    void BuildLock();
    void BuildEvent();
    features::ContentsType contentsType() const { return _contentsType; }

protected:
    void setContents(features::ContentsType type);
    /// The lock toast of the button's content.
    void playLockToast();
    engine::Ref<features::ContentsModel> _contentsModel;
    features::ContentsType _contentsType = features::ContentsType::NONE;
};

/// The sanctuary, where the captain's awakening battles are fought. It stays off the map until they are open.
class ObjWorldmapSanctuary : public ObjWorldmapContents {
    COMPONENT(ObjWorldmapSanctuary)
public:
    void OnCreate() override;
    void OnActivate() override;
    void BuildInfo() override { _typeSetting->active(1); }
    void BuildTicket() override {}
    bool IsEvent() override { return false; }
    void OnClickBtn() override;
};

#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Slider.h"
#include "features/social/collections/universal/data/UniversalCollectionBeans.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

class PlayerInfo;

/// One book of the collection page: a module with its stage and its box's red dot. The coming book answers with a
/// toast, an empty shelf with nothing, and a book its owner hid from visitors with the hide toast.
class SlotCollectBook : public engine::Component {
    COMPONENT(SlotCollectBook)
public:
    VIEW(engine::Image, Icon_book);
    VIEW(UITypeSetting, tUITypeSetting);
    VIEW(engine::Button, clickButton);
    VIEW(engine::Label, TagName);
    VIEW(engine::GameObject, Obj_Reddot);
    int CollectionId = 0;

    void onCreate();
    void Setup(const engine::Ref<CollectionComponentTabModel>& tab, int targetPlayerId);
    void RefreshRedDot();
    void OnClickThisBtn();

private:
    int _targetPlayerId = 0;
    bool _isComingSoon = false, _isEmptyShelf = false, _bound = false;
};

/// The universal collection of the player or, opened from another player's profile, of that player: the collector's
/// level, title and experience, the attack bonus it lends, one book per module and the captain's book.
class PageCollect : public UIBase {
    COMPONENT(PageCollect)
public:
    static constexpr int CaptainCollectionId = 2;

    VIEW(engine::Button, exitBtn);
    VIEW(engine::Button, ruleBtn);
    VIEW(engine::Button, privacyBtn);
    VIEW(engine::Button, Btn_CollectLvDetail);
    VIEW(engine::Button, Btn_top);
    VIEW(engine::Gauge, ExpSlider);
    VIEW(engine::Image, _honorIma);
    VIEW(engine::Image, img_CollectorTag);
    VIEW(engine::Label, Text_currentLv);
    VIEW(engine::Label, Text_HonorTag);
    VIEW(engine::Label, Text_LvExp);
    VIEW(engine::Label, Text_Degree);
    VIEW(engine::GameObject, BookParent);
    VIEW(SlotCollectBook, tSlotCollectBook);
    VIEW(SlotCollectBook, captain_SlotCollectBook);
    VIEW(engine::GameObject, CollectLv_Reddot);
    VIEW(engine::GameObject, Degree);

    static ParamRef MakeParam(int targetPlayerId, engine::Ref<PlayerInfo> playerInfo, bool isEdit);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void onBack() override;
    void RefreshMainView();
    void OnUniversalCollectionUpdate();
    void onClickRule();
    void OnClickPrivacy();
    void OnClickCollectLvDetail();
    void BuildBooks();
    void CreateBookSlot(const engine::Ref<CollectionComponentTabModel>& tab);
    void ClearBookSlots();
    void RefreshCollectorInfo();
    void RefreshAtkDegree();
    void RefreshCollectLvRedDot();

    const std::vector<SlotCollectBook*>& bookSlots() const { return _bookSlotList; }

private:
    std::vector<SlotCollectBook*> _bookSlotList;
    engine::Ref<PlayerInfo> _playerInfo;
    bool _isEdit = false;
    int _targetPlayerId = 0;
};

}  // namespace features

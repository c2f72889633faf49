#pragma once
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "features/contents/lobby/ContentLobby.h"
#include "features/rewards/screens/slots/SlotResultReward.h"
#include "features/shop/screens/chain/PopupChainPackage.h"
#include "features/stage/screens/worldmap/PageWorldmapContents.h"
#include "foundation/core/TickGenerator.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// The pet dungeon: the best boss level reached, the tickets held with the countdown to their refresh, the reward
/// preview, the party editor of the pet dungeon party and the challenge that starts a fight. A content page of the
/// world map: the back key leads back to the map, the home button to the main stage.
class PagePetDungeon : public PageWorldmapContents {
    COMPONENT(PagePetDungeon)
public:
    VIEW_OPTIONAL(engine::Button, _homeBtn);
    VIEW(engine::Label, _remainTimeText);
    VIEW(engine::Label, _bestLevelText);
    VIEW(engine::Label, _ticketText);
    VIEW(engine::Button, _rewardBtn);
    VIEW(engine::Button, _formationBtn);
    VIEW(engine::Button, _challengeBtn);
    VIEW(engine::Button, _closeBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void OnClickStartBtn() override;
    /// The countdown to the next ticket refresh; a refresh time already past reads zero until the next reply.
    void BuildTimer();

private:
    void BuildRecord();
    void StartBattle();
    UITicketTimer _remainTimer;
    std::unique_ptr<UIWorldmapHome> _worldmapHome;
};

/// The preview of what the pet dungeon pays: pet crystals.
class PopupPetDungeonReward : public UIBase {
    COMPONENT(PopupPetDungeonReward)
public:
    VIEW(SlotResultRewardBtn, _coreSlot);
    VIEW(engine::Button, _closeBtn);
    void onCreate() override;
};

/// One step of the pet's package chain: the shop's step-up row under the pet's own name. A player with too few
/// purchase tokens buys it through the shop's own purchase of the product.
class SlotPetPackage : public SlotChainPackage {
    COMPONENT(SlotPetPackage)
public:
    void Purchase() override;
};

/// The pet's paid packages: a chain of step-up products of the shop's group named by the pet settings.
class PopupPetPackage : public UIBase {
    COMPONENT(PopupPetPackage)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::GameObject, _remainTimeObj);
    VIEW(engine::Label, _remainTimeText);
    VIEW(engine::GameObject, _emptyNote);
    VIEW(SlotPetPackage, _tempSlot);
    VIEW(engine::GameObject, _slotPrent);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    /// A purchase changed what is left of the products: every slot is filled again.
    void OnShopInAppRefresh();
    size_t slotCount() const { return _slotList.size(); }

private:
    std::unique_ptr<SlotPool<SlotPetPackage>> _slotPool;
    std::vector<SlotPetPackage*> _slotList;
};

}  // namespace features

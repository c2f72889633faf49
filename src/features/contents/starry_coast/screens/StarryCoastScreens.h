#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "features/contents/lobby/ContentLobby.h"
#include "features/contents/starry_coast/data/StarryCoastTables.h"
#include "features/contents/starry_coast/logic/StarryCoastLogic.h"
#include "features/stage/screens/worldmap/ObjWorldmapContents.h"
#include "features/stage/screens/worldmap/PageWorldmapContents.h"
#include "foundation/ui/LinkedListMove.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UIButtonUtil.h"
#include "foundation/ui/UIObjEnum.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// The starry coast's button on the world map: the shovels held over the most, a red dot until the first visit,
/// and on a tap the coast's page data, then the coast itself.
class ObjWorldmapStarryCoast : public ObjWorldmapContents {
    COMPONENT(ObjWorldmapStarryCoast)
public:
    void OnCreate() override;
    void BuildInfo() override;
    void BuildTicket() override;
    bool IsEvent() override { return false; }
    void OnClickBtn() override;
    /// Loads the coast's scene behind the white cover, once the page data has come and the coast is open.
    static void EnterStarryCoast();
};

/// The screen over the coast's board: the coast's currencies, the shovels with their regeneration, the coast gun,
/// the map's name, hit points and relic pieces, and the way to sweeping, another map, research, relics, the token
/// shop and the relic pass.
class PageStarryCoast : public PageWorldmapContents {
    COMPONENT(PageStarryCoast)
public:
    VIEW(engine::Button, _homeBtn);
    VIEW(UIObjEnum, _coastCoinObj);
    VIEW(UIObjEnum, _powerStarObj);
    VIEW(UIObjEnum, _cashObj);
    VIEW(engine::Button, _passBtn);
    VIEW(engine::GameObject, _passReddot);
    VIEW(engine::Button, _researchBtn);
    VIEW(engine::Button, _relicBtn);
    VIEW(engine::GameObject, _relicReddot);
    VIEW(engine::Button, _shopBtn);
    VIEW(engine::Label, _shovelText);
    VIEW(engine::Label, _shovelTimeText);
    VIEW(engine::Button, _buyShovelBtn);
    VIEW(engine::Label, _mapNameText);
    VIEW(UIButtonUtil, _sweepBtn);
    VIEW(engine::Button, _changeBtn);
    VIEW(engine::Label, _hpText);
    VIEW(engine::Gauge, _hpBar);
    /// Each indicator holds its looks: 0 not found, 1 found.
    VIEW_LIST(engine::GameObject, _relicPieceList);
    VIEW(engine::Button, _gunBtn);
    VIEW(engine::Label, _gunCountText);
    VIEW(UITypeSetting, _gunSetting);
    VIEW(engine::GameObject, _gunUseObj);
    VIEW(engine::Label, _gunUseText);
    VIEW(engine::Button, _closeBtn);

    UITicketTimer shovelTimer{""};

    static engine::Ref<PlayerStarryCoast> PlayerStarryCoast();
    static engine::Ref<PlayerStarryCoastMap> PlayerMap();

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void onBack() override;

    void AfterTileSelect();
    void AfterCreateMap();
    static void SceneUnload();

    void BuildCoastCoin();
    void BuildPowerStar();
    void BuildCash();
    void BuildPassReddot();
    void BuildRelicReddot();
    void BuildSweepBtn();
    void BuildShovel();
    void BuildMapInfo();
    void BuildHp();
    void BuildRelicPieces();
    void BuildGunBtn();
    void OnCompleteShovelTimer();

    void OnClickPassBtn();
    void OnClickResearchBtn();
    void OnClickRelicBtn();
    void OnClickShopBtn();
    void OnClickBuyShovelBtn();
    void OnClickSweepBtn();
    void OnClickChangeBtn();
    void OnClickGunBtn();
    /// The shovels a sweep costs at the player's level of the sweep-cost research.
    static int SweepPrice();

private:
    static void OnSweepConfirmStatic();
    static void AfterSweep(const StarryCoastLogic::RelicViews& relics, const StarryCoastLogic::RewardViews& rewards);
    std::unique_ptr<UIWorldmapHome> _worldmapHome;
};

/// The choice of the next map: a relic type and a difficulty among the maps, the relics the map may give and its
/// number of pieces, and its creation once the map before it is cleared. Creating is the only way out.
class PopupStarryCoastLevel : public UIBase {
    COMPONENT(PopupStarryCoastLevel)
public:
    /// A relic of the chosen map's pool, marked when the player has restored it.
    class SlotCoastLevelRelic : public engine::Component {
        COMPONENT(SlotCoastLevelRelic)
    public:
        VIEW(engine::Image, _relicImg);
        VIEW(engine::GameObject, _ownedObj);
    };
    VIEW(engine::Button, _prevTypeBtn);
    VIEW(engine::Button, _nextTypeBtn);
    VIEW(engine::Label, _typeText);
    VIEW(engine::Button, _prevDifficultyBtn);
    VIEW(engine::Button, _nextDifficultyBtn);
    VIEW(engine::Label, _difficultyText);
    VIEW_LIST(SlotCoastLevelRelic, _relicSlotList);
    VIEW_LIST(engine::GameObject, _relicCountList);
    VIEW(UIButtonUtil, _createBtn);
    engine::Ref<StarryCoastMapModel> mapModel;

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override {}
    void BuildMapModel();
    void BuildTypeText();
    void BuildDifficultyText();
    void BuildRelics();
    void OnClickCreateBtn();

private:
    std::vector<RelicType> _types;
    std::vector<CoastDifficulty> _difficulties;
    std::unique_ptr<LinkedListMove<RelicType>> _typeMove;
    std::unique_ptr<LinkedListMove<CoastDifficulty>> _difficultyMove;
};

/// A research of the coast: its name and level, what it does, and its level-up for coast coins, its top level
/// or the research it waits for.
class SlotStarryCoastResearch : public CustomSlotInterface {
    COMPONENT(SlotStarryCoastResearch)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _descText);
    VIEW(UITypeSetting, _typeSetting);
    VIEW(UIButtonUtil, _levelUpBtn);
    VIEW(engine::Label, _costText);
    VIEW(engine::Label, _unlockText);
    engine::Ref<StarryCoastResearchModel> researchModel;
    engine::Ref<PlayerStarryCoastResearch> playerResearch;
    engine::Ref<StarryCoastResearchLevelModel> levelModel, nextLevelModel;

    static ParamRef MakeParam(int researchId);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Refresh() override;
    void OnClickLevelUpBtn();

private:
    int _researchId = 0;
};

/// The coast's research list with the coast coins held.
class PopupStarryCoastResearch : public UIBase {
    COMPONENT(PopupStarryCoastResearch)
public:
    VIEW(UIObjEnum, _coinObj);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotStarryCoastResearch, _tempSlot);
    VIEW(engine::Button, _closeBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void BuildCoin();
    void RefreshList();

private:
    std::vector<int> _researchIds;
    PooledSlots<SlotStarryCoastResearch> _slotPool;
};

/// One relic piece just found: new, or one already held that turns into coast coins.
class SlotStarryCoastRelicReward : public engine::Component {
    COMPONENT(SlotStarryCoastRelicReward)
public:
    VIEW(engine::GameObject, _anim);
    VIEW(engine::Image, _pieceImg);
    VIEW(engine::GameObject, _coinObj);
    VIEW(engine::Label, _coinText);

    void OnActivate(const RelicTileGetView& view);
};

/// The relic pieces a dig or a sweep found.
class PopupStarryCoastRelicReward : public UIBase {
    COMPONENT(PopupStarryCoastRelicReward)
public:
    VIEW_LIST(SlotStarryCoastRelicReward, _slotList);
    VIEW(engine::Button, _closeBtn);

    static ParamRef MakeParam(const StarryCoastLogic::RelicViews& relicViewList, std::function<void()> closeCb);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;

private:
    std::function<void()> _closeCb;
};

/// A short animation that closes itself when its clip has played.
class PopupStarryCoastTimed : public UIBase {
public:
    VIEW(engine::GameObject, _anim);
    void onActivate(const ParamRef& param) override;
    void onBack() override;
    /// What follows once the animation has played.
    virtual void AfterClose() {}

private:
    static engine::Routine WaitAndClose(engine::Handle<PopupStarryCoastTimed> self, float seconds);
    bool _closing = false;
};

/// A new map begins.
class PopupStarryCoastStart : public PopupStarryCoastTimed {
    COMPONENT(PopupStarryCoastStart)
};

/// The map has ended: the maps it opened are announced, or the next map is chosen.
class PopupStarryCoastFinish : public PopupStarryCoastTimed {
    COMPONENT(PopupStarryCoastFinish)
public:
    void AfterClose() override;
};

/// One newly opened map: its relic type and difficulty.
class ObjStarryCoastOpening : public engine::Component {
    COMPONENT(ObjStarryCoastOpening)
public:
    VIEW(engine::Image, _iconImg);
    VIEW(engine::Label, _typeText);
    VIEW(engine::Label, _difficultyText);
    void OnActivate(int mapId);
};

/// The maps the last finish opened.
class PopupStarryCoastOpening : public UIBase {
    COMPONENT(PopupStarryCoastOpening)
public:
    VIEW_LIST(ObjStarryCoastOpening, _itemList);
    VIEW(engine::Button, _closeBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override {}
    void OnClickCloseBtn();
};

/// Every relic piece of the map is found: finish now, or go on digging.
class PopupStarryCoastComplete : public UIBase {
    COMPONENT(PopupStarryCoastComplete)
public:
    VIEW_LIST(engine::GameObject, _relicMarkList);
    VIEW(engine::Button, _finishBtn);
    VIEW(engine::Button, _continueBtn);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

}  // namespace features

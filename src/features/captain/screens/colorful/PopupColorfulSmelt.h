#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "engine/animation/SkeletonAnimation.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "features/captain/screens/colorful/PopupColorfulInventory.h"
#include "foundation/ui/LoopScrollSource.h"
#include "foundation/ui/UIBase.h"

namespace features {

struct CaptainSkinModel;
class ObjSkinJewel;

/// One slot of the smelting row: empty, locked or holding a stone; a filled unlocked slot gives its stone back.
class JewelStageSet : public engine::Component {
    COMPONENT(JewelStageSet)
public:
    VIEW(engine::Button, tBtn_Slot);
    VIEW(engine::Image, ticon);
    VIEW(engine::GameObject, tlock);
    VIEW(engine::GameObject, tempty);

    void Init(int slotIndex, std::function<void(int)> onFilledSlotClick);
    void SetEmpty(bool locked);
    void SetFilled(int itemId);
    int ItemId() const { return _itemId; }
    bool IsEmpty() const { return _itemId < 1; }
    bool IsLocked() const { return _isLocked; }

private:
    int _slotIndex = 0, _itemId = 0;
    bool _isLocked = false;
    std::function<void(int)> _onFilledSlotClick;
};

/// Places colour stones from the bag into a row of slots for one skin. It sends nothing: on confirm it hands the
/// slot record ("3,3,0,...") back to whoever opened it, who smelts when the record is complete.
class PopupColorfulSmelt : public UIBase, public LoopScrollSource<SlotColorfulSkinBag> {
    COMPONENT(PopupColorfulSmelt)
public:
    static constexpr int ColorStoneItemIdMin = 1, ColorStoneItemIdMax = 7;
    static constexpr const char* KeySkinId = "captainSkinId";
    static constexpr const char* KeyJewels = "jewels";
    static constexpr const char* KeyConfirmCb = "confirmCb";
    static constexpr int MaxBasicInvestSlotCount = 10;
    static constexpr int MaxExclusiveInvestCount = 1;
    static constexpr int PooledEntries = 4;
    enum class StonePlaceMode { None = 0, BasicFirst = 1, ExclusiveFirst = 2 };
    using ConfirmAction = std::function<void(const std::string&)>;

    VIEW(engine::RecyclingList, _scroll);
    /// The stone list's row; `PooledEntries` copies are kept ready from the opening.
    VIEW(SlotColorfulSkinBag, _tempSlot);
    VIEW(engine::Button, _dimBtn);
    VIEW(engine::Button, _btnConfirm);
    VIEW_OPTIONAL(engine::SkeletonGraphic, _captainSD);
    VIEW(engine::Label, _tText_SkinName);
    VIEW(engine::Label, _tText_ColorOrigin);
    VIEW(engine::GameObject, _tTextNoJewelHint);
    VIEW_LIST(JewelStageSet, JewelStageSets);

    static ParamRef MakeParam(int captainSkinId, const std::string& jewels, ConfirmAction confirmCb);

    // ---- the slot record
    struct Invested {
        int count = 0;
        bool exclusive = false;
    };
    static Invested ParseInvestedRecord(const std::string& record);
    static bool TryCountStonesFromSlotRecord(const std::string& record, int& basic, int& exclusive);
    static std::optional<std::string> TryGetColorDoneStones(const std::string& record);
    static std::string BuildColorDoneStonesParam(const std::string& record);
    static bool IsExclusiveStone(int itemId);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void fillSlot(engine::GameObject& row, int index) override;

    void OnClickBag(int itemId);
    void OnClickSlot(int slotIndex);
    void OnConfirm();
    StonePlaceMode placeMode() const;
    std::string slotRecord() const;

private:
    void RefreshBag();

    int _captainSkinId = 0;
    engine::Ref<CaptainSkinModel> _skinModel;
    std::string _jewels;
    ConfirmAction _onConfirmCb;
    std::vector<int> _slotItemIds;
    std::array<int, 8> _bagCounts{};
    std::vector<UIParam> _rows;
};

/// The furnace of the colour screens: idle, and one "gacha" take when a smelt succeeds, after which a step runs.
class ColorfulFurnace {
public:
    static constexpr const char* AnimIdle = "idle";
    static constexpr const char* AnimGacha = "gacha";
    /// The furnace's figure in the package.
    static constexpr const char* FigureKey = "ui/skeleton/colorful_furnace_SkeletonData.asset";
    /// Puts the furnace's figure on a screen's furnace graphic that has none yet.
    static void Build(engine::SkeletonGraphic* furnace);
    /// Plays the take and runs `then` when a "gacha" animation completes; at once without a furnace.
    static void PlayGacha(engine::SkeletonGraphic* furnace, std::function<void()>& pending, std::function<void()> then,
                          engine::Component& owner);
    static void Idle(engine::SkeletonGraphic* furnace, std::function<void()>& pending);
};

/// A compact creation of one skin's colour variant: the socket, how many stones are in, and the smelt.
class PopupColorfulCreate : public UIBase {
    COMPONENT(PopupColorfulCreate)
public:
    static constexpr const char* KeySkinId = "captainSkinId";
    static constexpr const char* KeyStones = "stones";
    static constexpr const char* KeyIcon = "jewelIcon";
    static constexpr const char* AnimIdle = "idle";
    static constexpr const char* AnimGacha = "gacha";

    VIEW(engine::Button, _dimBtn);
    VIEW(ObjSkinJewel, _jewel);
    VIEW(engine::Button, _tBtn_Action);
    VIEW_OPTIONAL(engine::Label, count);
    VIEW(engine::Button, Btn_Point);
    VIEW_OPTIONAL(engine::SkeletonGraphic, Obj_Spines);

    static ParamRef MakeParam(int captainSkinId, const std::string& stones, engine::SpriteRef jewelIcon);
    static std::string BuildInvestedDisplayText(int count, bool exclusive);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void OnSmelt();
    const std::string& slotRecord() const { return _slotRecord; }

private:
    void RefreshInvested();
    /// The socket: places stones for this popup's skin, mirrored into the colour page.
    void OnClickJewel();

    int _captainSkinId = 0;
    std::string _slotRecord;
    engine::SpriteRef _jewelIcon;
    std::function<void()> _pendingGachaCompleteCb;
};

}  // namespace features

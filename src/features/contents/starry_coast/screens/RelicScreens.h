#pragma once
#include <memory>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One relic of the relic page: not yet available, collecting its five pieces (a bar of them, glowing once all are
/// held), or restored in the colour of its tier. A tap opens its restoration.
class ObjRelic : public engine::Component {
    COMPONENT(ObjRelic)
public:
    VIEW(UITypeSetting, _typeSetting);
    VIEW(engine::Button, _btn);
    VIEW(engine::Image, _emptyImg);
    VIEW_LIST(engine::Image, _pieceImgList);
    VIEW(UITypeSetting, _tierSetting);
    VIEW(engine::Image, _completeImg);
    VIEW(engine::Gauge, _progress);
    VIEW(UITypeSetting, _progressSetting);
    VIEW(engine::Label, _progressText);
    VIEW(engine::GameObject, _glowObj);
    VIEW(engine::GameObject, _shineEffect);
    int relicId = 0;

    void OnCreate();
    void Build(int relicId);
    void OnClick();

private:
    bool _created = false;
};

/// A row of the relic page: three relic types of one tier.
class SlotRelicList : public CustomSlotInterface {
    COMPONENT(SlotRelicList)
public:
    static constexpr int CELLS = 3;
    VIEW_LIST(ObjRelic, _relicList);
    int floor = 0;
    int tier = 1;

    static ParamRef MakeParam(int floor, int tier);
    void OnActivate(const UIParam& param) override;
    void Refresh() override;
};

/// The relic collection by tier.
class PageRelic : public UIBase {
    COMPONENT(PageRelic)
public:
    VIEW(engine::Button, _infoBtn);
    VIEW_LIST(engine::Toggle, _tierToggleList);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotRelicList, _tempSlot);
    VIEW(engine::Button, _effectListBtn);
    VIEW(engine::Button, _worldmapBtn);
    VIEW(engine::Button, _backBtn);
    int currentTier = 1;
    /// Rows kept ready from the page's making.
    static constexpr int PooledRows = 10;

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;
    void onChangeTierToggle(int index, bool isOn);
    void BuildList();
    void AfterChangeRelic();
    void OnClickInfoBtn();
    void OnClickEffectListBtn();
    void OnClickWorldmapBtn();
    /// Rows of three types: every type but none, the last row short when they do not fill it.
    static int RowCount();

private:
    PooledSlots<SlotRelicList> _slotPool;
};

class ObjRelicLarge;

/// One piece of the big relic: shown while the pieces are being gathered, glowing once all five are held.
class ObjRelicParts : public engine::Component {
    COMPONENT(ObjRelicParts)
public:
    VIEW(engine::Button, _btn);
    VIEW(engine::Image, _img);
    VIEW(engine::GameObject, _effectObj);
    int relicId = 0;
    int partsId = 0;

    void OnCreate();
    void Build(int relicId, int partsId);
    void OnClick();

private:
    bool _created = false;
};

/// The big relic of the restore popup: its outline with its five pieces, or the restored relic; the restoration's
/// animation ends by showing the result.
class ObjRelicLarge : public engine::Component {
    COMPONENT(ObjRelicLarge)
public:
    static constexpr const char* RESTORE_CLIP = "UI-Relics_Restore";
    VIEW(UITypeSetting, _typeSetting);
    VIEW(engine::Image, _emptyImg);
    VIEW(engine::Image, _completeImg);
    VIEW_LIST(ObjRelicParts, _partsList);
    VIEW(engine::GameObject, _anim);
    int relicId = 0;

    void OnCreate();
    void Build(int relicId);
    void PlayAnim();
    /// The end of the restoration's animation.
    void AfterRestore();
    bool onMessage(std::string_view message, const std::string& argument) override;
    static std::shared_ptr<const engine::AnimationClip> RestoreClip();

private:
    engine::ClipAnimation* player();
    engine::Handle<engine::ClipAnimation> _player;
};

/// A relic's restoration: its name, where its pieces are found, its effect, and the restore button.
class PopupRelicRestore : public UIBase {
    COMPONENT(PopupRelicRestore)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _areaText);
    VIEW(ObjRelicLarge, _relicLarge);
    VIEW(engine::Label, _effectText);
    VIEW(UITypeSetting, _effectSetting);
    VIEW(engine::Button, _restoreBtn);
    VIEW(UITypeSetting, _restoreGrey);
    VIEW(engine::Button, _closeBtn);
    int relicId = 0;
    bool animationPlaying = false;

    static ParamRef MakeParam(int relicId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void onBack() override;
    void BuildText();
    void BuildRelic();
    void BuildButton();
    void OnClickRestoreBtn();
    void AfterClickRestoreBtn();
};

/// The relic just restored.
class PopupRelicRestoreResult : public UIBase {
    COMPONENT(PopupRelicRestoreResult)
public:
    VIEW(engine::Image, _relicImg);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Button, _dimBtn);
    int relicId = 0;

    static ParamRef MakeParam(int relicId);
    void onCreate() override;
    void onActivate(const ParamRef& param) override;
};

/// A restored relic and its effect.
class SlotRelicEffectList : public CustomSlotInterface {
    COMPONENT(SlotRelicEffectList)
public:
    VIEW(engine::Image, _relicImg);
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _effectText);
    int relicId = 0;

    static ParamRef MakeParam(int relicId);
    void OnActivate(const UIParam& param) override;
};

/// The effects of every restored relic, by type and from the highest tier down.
class PopupRelicEffectList : public UIBase {
    COMPONENT(PopupRelicEffectList)
public:
    VIEW(UITypeSetting, _typeSetting);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotRelicEffectList, _tempSlot);
    VIEW(engine::Button, _dimBtn);
    /// Rows kept ready from the popup's making.
    static constexpr int PooledRows = 10;

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    /// The relics listed: restored ones, by type, then tier descending.
    static std::vector<int> RestoredRelicIds();

private:
    std::vector<int> _ids;
    PooledSlots<SlotRelicEffectList> _slotPool;
};

}  // namespace features

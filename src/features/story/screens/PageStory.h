#pragma once
#include <memory>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Toggle.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"
#include "foundation/ui/UITypeSetting.h"

namespace features {

/// One cutscene of the story list: its title, what unlocks it, and whether it can be replayed.
class SlotStoryList : public CustomSlotInterface {
    COMPONENT(SlotStoryList)
public:
    VIEW(UITypeSetting, _typeSetting);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Button, _thisBtn);
    VIEW(engine::GameObject, _selectObj);

    static ParamRef makeParam(int cutsceneId);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void BuildIsSelect(bool isSelect) override;
    void BuildIsSelect(int cutsceneId) { BuildIsSelect(cutsceneId == _cutsceneId); }
    void OnClickThisBtn();
    int cutsceneId() const { return _cutsceneId; }

private:
    int _cutsceneId = 0;
};

/// The cutscenes of one event, under the event's title.
class ObjStoryEventGroup : public engine::Component {
    COMPONENT(ObjStoryEventGroup)
public:
    VIEW(engine::Label, _titleText);
    VIEW(SlotStoryList, _tempSlot);
    VIEW(engine::GameObject, _slotParent);
    /// The event group id, as the screen's layout gives it.
    VIEW_VALUE(int, eventId, 0);

    void onCreate(int eventId);
    void onActivate();
    void returnSlot();
    SlotStoryList* getSlotStoryList();
    const std::vector<SlotStoryList*>& slots() const { return _slotList; }

private:
    int _eventId = 0;
    std::unique_ptr<SlotPool<SlotStoryList>> _slotPool;
    std::vector<SlotStoryList*> _slotList;
};

/// The story page: the cutscenes by story, the main story's progress, the world map of its places, and the replay
/// of any cutscene the player has reached.
class PageStory : public UIBase, public PooledSlotSource<SlotStoryList> {
    COMPONENT(PageStory)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Slider, _progressSlider);
    VIEW(engine::Label, _progressText);
    VIEW(engine::GameObject, _worldmapTransform);
    VIEW_MAP(int, engine::Toggle, _locationData);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(engine::GameObject, _eventGroups);
    VIEW(SlotStoryList, _tempSlot);
    VIEW(engine::Button, _playBtn);
    VIEW(UITypeSetting, _playBtnType);
    VIEW(engine::Button, _backBtn);
    VIEW(engine::Toggle, _mainStoryToggle);
    VIEW(engine::Toggle, _specialStoryToggle);
    VIEW(engine::Toggle, _eventStoryToggle);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void AfterActivate() override;
    void onDeactivate() override;

    void BuildTitle();
    void BuildProgress();
    void BuildScroll();
    void BuildLocation();
    void OnClickPlayBtn();
    void OnClickSlotStoryList(const std::vector<std::any>& args);
    void OnChangeMainStoryToggle(bool on);
    void OnChangeSpecialStoryToggle(bool on);
    void OnChangeEventStoryToggle(bool on);
    int selectCutsceneId() const { return _selectCutsceneId; }
    const std::vector<int>& listed() const { return _listed; }

    // The list's slots come from the page's pool.
    void fillSlot(engine::GameObject& slot, int index) override;
    void selectSlot(engine::GameObject& slot, bool selected) override;

private:
    void setPlayLook();
    std::vector<ObjStoryEventGroup*> _eventGroupList;
    std::vector<int> _listed;  // the cutscene ids of the list, in order
    int _selectCutsceneId = 0;
};

}  // namespace features

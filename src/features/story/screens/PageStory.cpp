#include "features/story/screens/PageStory.h"

#include "engine/animation/Tween.h"
#include "engine/scene/GameObject.h"
#include "features/player/data/ContentsDataSet.h"
#include "features/story/logic/CutsceneLogic.h"
#include "foundation/core/BBNumber.h"
#include "foundation/core/Locale.h"
#include "foundation/core/MM.h"
#include "foundation/ui/UIManager.h"
#include "foundation/ui/UIParam.h"

namespace features {

using foundation::Locale;
using foundation::MM;

namespace {
constexpr int kMainSeason = 1, kSpecialSeason = 0, kEventSeason = ContentsDataSet::STAGE_CUTSCENE_LIMIT_SEASON;

int seasonOf(int cutsceneId) {
    auto row = ContentsDataSet::GetCutsceneModel(cutsceneId);
    return row ? row->season : -1;
}
}  // namespace

// ---- a list slot

ParamRef SlotStoryList::makeParam(int cutsceneId) {
    auto p = ::makeParam();
    p->set("cutscene_id", cutsceneId);
    return p;
}

void SlotStoryList::OnCreate() {
    CustomSlotInterface::OnCreate();
    _thisBtn->onClick.add(*this, [this] { OnClickThisBtn(); });
}

void SlotStoryList::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    _cutsceneId = param.get<int>("cutscene_id");
    _titleText->setText(ContentsDataSet::GetCutsceneTitle(_cutsceneId));
    auto desc = ContentsDataSet::GetCutsceneDesc(_cutsceneId);
    _descText->setText(desc);
    _descText->gameObject().setActive(!desc.empty());
    _typeSetting->active(ContentsDataSet::CanReplayCutscene(_cutsceneId) ? 0 : 2);
}

void SlotStoryList::BuildIsSelect(bool isSelect) {
    CustomSlotInterface::BuildIsSelect(isSelect);
    _selectObj->setActive(isSelect);
}

void SlotStoryList::OnClickThisBtn() { MM::pub(MM::Key::StorySelect, {std::any(_cutsceneId), std::any(idx)}); }

// ---- an event's group

void ObjStoryEventGroup::onCreate(int id) {
    _eventId = id;
    _titleText->setText(Locale::get("STORY.EVENT_GROUP_TITLE_" + std::to_string(id)));
    _tempSlot->gameObject().setActive(false);
    _slotPool = std::make_unique<SlotPool<SlotStoryList>>(*_slotParent, _tempSlot->gameObject(), 10);
    _slotList.clear();
}

void ObjStoryEventGroup::returnSlot() {
    if (_slotPool)
        for (auto* slot : _slotList) _slotPool->returnObj(*slot);
    _slotList.clear();
}

SlotStoryList* ObjStoryEventGroup::getSlotStoryList() { return _slotPool ? _slotPool->getObj() : nullptr; }

void ObjStoryEventGroup::onActivate() {
    returnSlot();
    for (auto& row : ContentsDataSet::GetCutsceneModelList()) {
        if (row->season != _eventId) continue;
        auto* slot = getSlotStoryList();
        if (!slot) break;
        slot->OnActivate(*SlotStoryList::makeParam(row->id));
        _slotList.push_back(slot);
    }
    gameObject().setActive(!_slotList.empty());
}

// ---- the page

void PageStory::onCreate() {
    UIBase::onCreate();
    _playBtn->onClick.add(*this, [this] { OnClickPlayBtn(); });
    _backBtn->onClick.add(*this, [this] { onBack(); });
    _mainStoryToggle->onValueChanged.add(*this, [this](bool on) { OnChangeMainStoryToggle(on); });
    _specialStoryToggle->onValueChanged.add(*this, [this](bool on) { OnChangeSpecialStoryToggle(on); });
    _eventStoryToggle->onValueChanged.add(*this, [this](bool on) { OnChangeEventStoryToggle(on); });
    InitSlots(*_scroll, *_tempSlot, 10);
    // The event groups of the layout, each with the event id its node names.
    _eventGroupList.clear();
    for (auto& child : _eventGroups->children())
        if (auto* group = child->getComponent<ObjStoryEventGroup>()) {
            group->onCreate(*group->eventId);
            _eventGroupList.push_back(group);
        }
}

void PageStory::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    MM::sub(MM::Key::StorySelect, this, &PageStory::OnClickSlotStoryList);
}

void PageStory::onDeactivate() {
    UIBase::onDeactivate();
    MM::unsub(MM::Key::StorySelect, this, &PageStory::OnClickSlotStoryList);
}

void PageStory::AfterActivate() {
    UIBase::AfterActivate();
    if (!_mainStoryToggle->isOn()) _mainStoryToggle->setOn(true);
    auto contents = ContentsDataSet::PlayerContents();
    _selectCutsceneId = contents ? contents->cutscene_id : 0;
    BuildTitle();
    BuildProgress();
    BuildScroll();
    if (_mainStoryToggle->isOn()) BuildLocation();
    // The mark goes on the slot of the furthest cutscene, found by its id: the list's positions start at 0 and the
    // ids at 1, so taking the id for a position would mark the cutscene after it.
    auto at = std::find(_listed.begin(), _listed.end(), _selectCutsceneId);
    if (at != _listed.end()) {
        int index = static_cast<int>(at - _listed.begin());
        _scroll->select(index);
        _scroll->scrollToItem(index);
    }
    // The play button's look follows the selection made here too: a page opened again after a locked chapter was
    // picked would otherwise show the furthest chapter, which always plays, behind a locked-looking button.
    setPlayLook();
}

void PageStory::BuildTitle() {
    if (_mainStoryToggle->isOn())
        _titleText->setText(Locale::get("STORY.MAIN_FULL"));
    else if (_specialStoryToggle->isOn())
        _titleText->setText(Locale::get("STORY.SUB_FULL"));
    else if (_eventStoryToggle->isOn())
        _titleText->setText(Locale::get("STORY.EVENT_FULL"));
}

void PageStory::BuildProgress() {
    auto contents = ContentsDataSet::PlayerContents();
    int reachedId = contents ? contents->cutscene_id : 0;
    int total = 0, reached = 0;
    for (auto& row : ContentsDataSet::GetCutsceneModelList()) {
        if (row->season != kMainSeason) continue;
        ++total;
        if (row->id <= reachedId || row->id > 9999) ++reached;
    }
    _progressSlider->setRange(0, 1);
    _progressSlider->setValueSilently(total > 0 ? static_cast<float>(reached) / static_cast<float>(total) : 0);
    _progressText->setText(bbtext::grouped(reached) + "/" + bbtext::grouped(total));
}

void PageStory::BuildScroll() {
    bool events = _eventStoryToggle->isOn();
    _scroll->gameObject().setActive(!events);
    _eventGroups->setActive(events);
    _worldmapTransform->setActive(_mainStoryToggle->isOn());
    if (events) {
        for (auto* group : _eventGroupList) group->onActivate();
        return;
    }
    int season = _mainStoryToggle->isOn() ? kMainSeason : kSpecialSeason;
    _listed.clear();
    for (auto& row : ContentsDataSet::GetCutsceneModelList())
        if (row->season == season) _listed.push_back(row->id);
    _scroll->build(static_cast<int>(_listed.size()));
    auto at = std::find(_listed.begin(), _listed.end(), _selectCutsceneId);
    _scroll->select(at == _listed.end() ? -1 : static_cast<int>(at - _listed.begin()));
}

void PageStory::fillSlot(engine::GameObject& slot, int index) {
    auto* s = slot.getComponent<SlotStoryList>();
    if (!s || index < 0 || index >= static_cast<int>(_listed.size())) return;
    auto param = SlotStoryList::makeParam(_listed[static_cast<size_t>(index)]);
    param->set("idx", index);
    s->OnActivate(*param);
    s->BuildIsSelect(_listed[static_cast<size_t>(index)] == _selectCutsceneId);
}

void PageStory::selectSlot(engine::GameObject& slot, bool selected) {
    if (auto* s = slot.getComponent<SlotStoryList>()) s->BuildIsSelect(selected);
}

void PageStory::BuildLocation() {
    auto row = ContentsDataSet::GetCutsceneModel(_selectCutsceneId);
    if (!row || row->season != kMainSeason) return;
    engine::Vec3 target{0, 0, 0};
    if (auto* toggle = _locationData.items().find(row->location)) {
        if (auto* t = toggle->tryGet()) {
            t->setOn(true);
            auto p = t->gameObject().localPosition();
            target = {-p.x, -p.y, 0};
        }
    }
    auto move = engine::tween::moveTo(*_worldmapTransform, target, 0.7f);
    move->easing = engine::Ease::OutCubic;
}

void PageStory::OnClickSlotStoryList(const std::vector<std::any>& args) {
    if (args.size() < 2) return;
    auto* id = std::any_cast<int>(&args[0]);
    auto* index = std::any_cast<int>(&args[1]);
    if (!id || !index) return;
    _selectCutsceneId = *id;
    int season = seasonOf(*id);
    if (season < kEventSeason) {
        if (season != kSpecialSeason) BuildLocation();
        _scroll->select(*index);
    } else {
        for (auto* group : _eventGroupList)
            for (auto* slot : group->slots()) slot->BuildIsSelect(*id);
    }
    setPlayLook();
}

void PageStory::setPlayLook() { _playBtnType->active(ContentsDataSet::CanReplayCutscene(_selectCutsceneId) ? 0 : 1); }

void PageStory::OnClickPlayBtn() {
    if (!ContentsDataSet::CanReplayCutscene(_selectCutsceneId)) {
        UIManager::playToast(Locale::get("SERVER_not_play_cutscene"));
        return;
    }
    if (ContentsDataSet::GetCutsceneModel(_selectCutsceneId))
        CutsceneLogic::CutscenePlay(_selectCutsceneId, true);
    else
        UIManager::playToast(Locale::get("SERVER_invalid_state"));
}

void PageStory::OnChangeMainStoryToggle(bool on) {
    if (!on) return;
    BuildTitle();
    BuildScroll();
}

void PageStory::OnChangeSpecialStoryToggle(bool on) {
    if (!on) return;
    BuildTitle();
    BuildScroll();
}

void PageStory::OnChangeEventStoryToggle(bool on) {
    if (!on) return;
    BuildTitle();
    BuildScroll();
}

}  // namespace features

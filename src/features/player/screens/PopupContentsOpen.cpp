/*
 * Steps through a list of newly opened contents inside one popup. `onActivate` copies the list and
 * points `_currentNode` at its first entry, `BuildNewContents` draws that entry, and `onBack`
 * moves on or really closes. With three contents, two closes step forward and the third ends the
 * popup.
 */
#include "features/player/screens/PopupContentsOpen.h"

#include "features/player/data/PlayerDataSet.h"
#include "features/startup/UIMain.h"
#include "foundation/ui/UIManager.h"

namespace features {

ParamRef PopupContentsOpen::MakeParam(const std::vector<ContentsType>& contentsTypeList) {
    auto param = std::make_shared<UIParam>();
    param->set("contentsTypeList", contentsTypeList);
    return param;
}

void PopupContentsOpen::onCreate() {
    UIBase::onCreate();
    if (_closeBtn) _closeBtn->onClick.add(*this, [this] { onBack(); });
}

void PopupContentsOpen::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    std::vector<ContentsType> list;
    if (param && param->has("contentsTypeList")) list = param->get<std::vector<ContentsType>>("contentsTypeList");
    // Every opener names at least one content; with none there is nothing to show, and the popup closes again.
    if (list.empty()) {
        // The base version is called on purpose: this class's `onBack` steps from `_currentNode`,
        // which points at no entry of a list here.
        UIBase::onBack();
        return;
    }
    _contentsTypeList.assign(list.begin(), list.end());
    // Taken after the copy, since assigning to the list invalidates iterators to its former
    // entries.
    _currentNode = _contentsTypeList.begin();
    BuildNewContents();
    // The announcements are taken.
    ContentsDataSet::clearNewOpenContentsList();
}

void PopupContentsOpen::InitObject() {
    _contentsImageObj.setActive(false);
    for (auto& entry : _contentsObjectDic.items())
        if (auto* o = entry.second.tryGet()) o->setActive(false);
}

void PopupContentsOpen::BuildNewContents() {
    // Everything is hidden first, or the previous content's picture would stay beside the new one.
    InitObject();
    ContentsType c = current();
    _nameText->setText(ContentsDataSet::GetContentsName(c));
    _descText->setText(ContentsDataSet::GetContentsDesc(c));
    if (auto* dedicated = _contentsObjectDic.find(c)) {
        dedicated->setActive(true);
        return;
    }
    // A content with neither a presentation nor an icon shows no empty picture.
    auto icon = ContentsDataSet::GetContentsIcon(c);
    if (icon.empty()) return;
    _contentsImage->setSprite(icon.name);
    _contentsImageObj.setActive(true);
}

void PopupContentsOpen::onBack() {
    if (std::next(_currentNode) != _contentsTypeList.end()) {
        ++_currentNode;
        BuildNewContents();
        return;
    }
    UIBase::onBack();
    // Reached only after the last announcement. A player with exactly one return is then sent to
    // the main screen's first page, if that screen exists.
    auto player = PlayerDataSet::getPlayer();
    if (player && player->return_count == 1) {
        UIManager::isTutorialReturnChk = false;
        if (startup::UIMain::instance) startup::UIMain::instance->firstPage();
    }
}

}  // namespace features

/*
 * Shows the help entries as a searchable list and, in the same popup, the explanation of one
 * entry. Taps on a list row or a related entry publish HelpSelect with the entry's id, and the
 * popup, subscribed while active, answers by building the explanation. _currentId ties it
 * together: 0 means the list is showing, anything else is the entry on display, which steers the
 * arrows, the close button and late banner images.
 */
#include "features/events/daily/screens/help/PopupHelp.h"

#include "features/player/data/ContentsDataSet.h"
#include "features/story/data/StoryTables.h"
#include "foundation/assets/WebBannerManager.h"
#include "foundation/core/MM.h"

namespace features {

using foundation::MM;
using foundation::MMKey;

namespace {
// The id must travel as an int, because OnHelpSelect ignores any other type.
void select(int id) { MM::pub(MMKey::HelpSelect, {std::any(id)}); }
}  // namespace

// ---- the entries ----

ParamRef SlotHelpList::MakeParam(int id) {
    auto p = ::makeParam();
    p->set("id", id);
    return p;
}

void SlotHelpList::OnCreate() {
    CustomSlotInterface::OnCreate();
    // Reads _id at the time of the tap, so a pooled row that was refilled publishes its present
    // entry.
    _thisBtn->onClick.add(*this, [this] { select(_id); });
}

void SlotHelpList::OnActivate(const UIParam& param) {
    CustomSlotInterface::OnActivate(param);
    Build(param.getOr<int>("id", 0));
}

void SlotHelpList::Build(int id) {
    _id = id;
    _titleText->setText(ContentsDataSet::GetHelpLocale(id, true));
}

void SlotHelp::OnCreate() {
    _thisBtn->onClick.add(*this, [this] { select(_id); });
}

void SlotHelp::Build(int id) {
    _id = id;
    _titleText->setText(ContentsDataSet::GetHelpLocale(id, true));
}

// ---- the popup ----

void PopupHelp::onCreate() {
    UIBase::onCreate();
    InitSlots(*_scroll, *_tempSlot, 10);
    for (auto* slot : _slotHelpList.all()) slot->OnCreate();
    // Typing only stores the text; the list changes when the search button is pressed.
    _searchInputField->onValueChanged.add(*this, [this](const std::string& text) { searchKey = text; });
    _searchBtn->onClick.add(*this, [this] { OnClickSearch(); });
    _leftBtn->onClick.add(*this, [this] { OnClickLeft(); });
    _rightBtn->onClick.add(*this, [this] { OnClickRight(); });
    _closeBtn->onClick.add(*this, [this] { OnClickClose(); });
}

void PopupHelp::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    _listLength = static_cast<int>(ContentsDataSet::GetHelpModelList().size());
    _currentId = 0;
    MM::sub(MMKey::HelpSelect, this, &PopupHelp::OnHelpSelect);
    BuildList();
}

void PopupHelp::onDeactivate() {
    MM::unsub(MMKey::HelpSelect, this, &PopupHelp::OnHelpSelect);
    UIBase::onDeactivate();
}

std::vector<int> PopupHelp::Matching(const std::string& key) {
    std::vector<int> out;
    for (auto& row : ContentsDataSet::GetHelpModelList())
        if (row && (key.empty() || ContentsDataSet::GetHelpLocale(row->id, true).find(key) != std::string::npos))
            out.push_back(row->id);
    return out;
}

void PopupHelp::buildRows(std::vector<int> ids) {
    // The ids are replaced before the scroll is built, since fillSlot looks its rows up in them.
    _ids = std::move(ids);
    _scroll->build(static_cast<int>(_ids.size()), 0);
}

// Always lists every entry, whatever the search field holds. Resetting _currentId also makes a
// banner still loading be dropped.
void PopupHelp::BuildList() {
    _listObject->setActive(true);
    _explainObject->setActive(false);
    _currentId = 0;
    buildRows(Matching(""));
}

void PopupHelp::OnClickSearch() { buildRows(Matching(searchKey)); }

void PopupHelp::OnHelpSelect(const std::vector<std::any>& args) {
    if (args.empty()) return;
    // The pointer form of any_cast yields null for a wrong type instead of throwing.
    if (auto* id = std::any_cast<int>(&args.front())) BuildExplain(*id);
}

void PopupHelp::BuildExplain(int id) {
    _currentId = id;
    _listObject->setActive(false);
    _explainObject->setActive(true);
    _titleText->setText(ContentsDataSet::GetHelpLocale(id, true));
    _descText->setText(ContentsDataSet::GetHelpLocale(id, false));
    // Hidden until its image arrives, so the previous entry's banner is not seen under the new
    // text.
    _bannerImage->gameObject().setActive(false);
    auto self = handle<PopupHelp>();
    WebBannerManager::ImageLoad(ContentsDataSet::GetHelpImg(id), [self, id](engine::SpriteRef sprite) {
        auto* popup = self.tryGet();
        // Moving from entry 3 to entry 4 leaves the load for 3 running; its reply finds _currentId
        // at 4 and is ignored.
        if (!popup || popup->_currentId != id || !sprite) return;
        popup->_bannerImage->setSprite(sprite);
        popup->_bannerImage->gameObject().setActive(true);
    });
    auto row = ContentsDataSet::GetHelpModel(id);
    auto related = _slotHelpList.all();
    for (size_t k = 0; k < related.size(); ++k) {
        // The row is tested first, so a missing entry hides all related slots. Two links show
        // slots 0 and 1 and hide the rest.
        bool shown = row && k < row->linkList.size() && k < static_cast<size_t>(RelatedSlots);
        related[k]->gameObject().setActive(shown);
        if (shown) related[k]->Build(row->linkList[k]);
    }
}

// With length 5, forward from 5 gives 1 and backward from 1 gives 5; if 3 has no entry, forward
// from 2 gives 4. The last try returns to a starting id within the range, so a sole entry finds
// itself.
int PopupHelp::NextId(int id, int length, bool forward) {
    // At most one round over the ids: a table without any of them finds nothing.
    for (int tries = 0; tries < length; ++tries) {
        if (forward)
            id = id >= length ? 1 : id + 1;
        else
            id = id >= 2 ? id - 1 : length;
        if (ContentsDataSet::GetHelpModel(id)) return id;
    }
    return 0;
}

void PopupHelp::OnClickLeft() {
    // A result of 0 leaves the present explanation in place.
    if (int id = NextId(_currentId, _listLength, false)) BuildExplain(id);
}

void PopupHelp::OnClickRight() {
    if (int id = NextId(_currentId, _listLength, true)) BuildExplain(id);
}

// Closes in two stages: an explanation returns to the list, and the list closes the popup.
void PopupHelp::OnClickClose() {
    if (_currentId != 0) return BuildList();
    onBack();
}

void PopupHelp::fillSlot(engine::GameObject& slot, int index) {
    auto* row = slot.getComponent<SlotHelpList>();
    if (!row || index < 0 || index >= static_cast<int>(_ids.size())) return;
    row->OnActivate(*SlotHelpList::MakeParam(_ids[static_cast<size_t>(index)]));
}

}  // namespace features

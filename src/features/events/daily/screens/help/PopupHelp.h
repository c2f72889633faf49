#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/RecyclingList.h"
#include "foundation/ui/ParamSlotSource.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// An entry of the help list: its title; a tap shows its explanation.
class SlotHelpList : public CustomSlotInterface {
    COMPONENT(SlotHelpList)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Button, _thisBtn);

    static ParamRef MakeParam(int id);
    void OnCreate() override;
    void OnActivate(const UIParam& param) override;
    void Build(int id);
    int id() const { return _id; }

private:
    int _id = 0;
};

/// A related entry under an explanation; a tap shows that entry.
class SlotHelp : public engine::Component {
    COMPONENT(SlotHelp)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Button, _thisBtn);

    void OnCreate();
    void Build(int id);
    int id() const { return _id; }

private:
    int _id = 0;
};

/// The game's manual: the list of entries with a search by title, and an entry's explanation with its banner,
/// related entries and arrows to the neighbouring entries.
class PopupHelp : public UIBase, public PooledSlotSource<SlotHelpList> {
    COMPONENT(PopupHelp)
public:
    static constexpr int RelatedSlots = 3;
    VIEW(engine::GameObject, _listObject);
    VIEW(engine::InputField, _searchInputField);
    VIEW(engine::Button, _searchBtn);
    VIEW(engine::RecyclingList, _scroll);
    VIEW(SlotHelpList, _tempSlot);
    VIEW(engine::GameObject, _explainObject);
    VIEW(engine::Label, _titleText);
    VIEW(engine::Image, _bannerImage);
    VIEW(engine::Label, _descText);
    VIEW_LIST(SlotHelp, _slotHelpList);
    VIEW(engine::Button, _leftBtn);
    VIEW(engine::Button, _rightBtn);
    VIEW(engine::Button, _closeBtn);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onDeactivate() override;
    void BuildList();
    void OnClickSearch();
    void OnHelpSelect(const std::vector<std::any>& args);
    void BuildExplain(int id);
    void OnClickLeft();
    void OnClickRight();
    void OnClickClose();
    /// The entry after or before `id` among ids 1 to `length`, wrapping, skipping ids without an entry; 0 when
    /// none of them has one.
    static int NextId(int id, int length, bool forward);
    /// The entries, in table order, whose title holds the text exactly (case and all); every entry for none.
    static std::vector<int> Matching(const std::string& key);
    int currentId() const { return _currentId; }
    const std::vector<int>& shown() const { return _ids; }

    void fillSlot(engine::GameObject& slot, int index) override;

private:
    void buildRows(std::vector<int> ids);
    std::vector<int> _ids;
    std::string searchKey;
    int _currentId = 0, _listLength = 0;
};

}  // namespace features

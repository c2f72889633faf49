#pragma once
#include <list>
#include <vector>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/player/data/ContentsDataSet.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// Announces newly opened contents one at a time, each with its name, description and picture; every close steps
/// to the next, and the last closes the popup.
class PopupContentsOpen : public UIBase {
    COMPONENT(PopupContentsOpen)
public:
    VIEW(engine::Label, _nameText);
    VIEW(engine::Label, _descText);
    VIEW_OPTIONAL(engine::Button, _closeBtn);
    VIEW(engine::GameObject, _contentsImageObj);
    VIEW(engine::Image, _contentsImage);
    /// Dedicated presentations of some contents, by content.
    using ContentsObjectDicitionary = engine::ViewMap<ContentsType, engine::GameObject>;
    ContentsObjectDicitionary _contentsObjectDic{this, "_contentsObjectDic"};

    static ParamRef MakeParam(const std::vector<ContentsType>& contentsTypeList);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void onBack() override;
    void BuildNewContents();
    void InitObject();
    ContentsType current() const { return *_currentNode; }

private:
    std::list<ContentsType> _contentsTypeList;
    std::list<ContentsType>::iterator _currentNode;
};

}  // namespace features

#pragma once
#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RecyclingList.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// A list of rewards under a title. What is built so far is its use by the spending campaign: the daily prize's
/// rewards, with the claim button and description hidden.
class PopupMoneyInfo : public UIBase {
    COMPONENT(PopupMoneyInfo)
public:
    VIEW(engine::Label, _titleText);
    VIEW(engine::Label, _descText);
    VIEW(engine::Button, _claimBtn);
    VIEW(engine::Button, _closeBtn);
    VIEW(engine::RecyclingList, _scroll);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;

private:
    struct Item {
        foundation::ResultItemTarget target;
        int id;
        BBNumber amount;
    };
    std::vector<Item> _items;
};

}  // namespace features

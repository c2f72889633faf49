#pragma once
#include <string>

#include "engine/layout/View.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "foundation/core/CommonEnum.h"

/// One stat row of a screen: the stat's icon and name, and its value as the caller wrote it.
class SlotStat : public engine::Component {
    COMPONENT(SlotStat)
public:
    VIEW_OPTIONAL(engine::Image, _statIcon);
    VIEW(engine::Label, _statNameText);
    VIEW(engine::Label, _statValueText);

    void buildStatStr(foundation::StatType type, const std::string& value);
};

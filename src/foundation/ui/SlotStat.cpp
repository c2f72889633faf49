#include "foundation/ui/SlotStat.h"

#include "foundation/ui/UIObjEnum.h"

void SlotStat::buildStatStr(foundation::StatType type, const std::string& value) {
    if (_statIcon) showSprite(*_statIcon, foundation::CommonEnumUtil::getStatIcon(type).name);
    _statNameText->setText(foundation::CommonEnumUtil::getStatTypeLocaleFull(type));
    _statValueText->setText(value);
}

#pragma once
#include <string>

#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "features/captain/data/PlayerCaptain.h"
#include "features/captain/screens/SDManager.h"
#include "features/player/data/PlayerDataSet.h"
#include "foundation/core/CommonEnum.h"
#include "foundation/core/Locale.h"
#include "foundation/core/ZUtil.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// What several captain screens do alike.
class CaptainScreenUtil {
public:
    /// A close mark, where the layout has one, leaves the screen as the back key does.
    static void CloseWith(UIBase& screen, engine::Button* close) {
        if (close) close->onClick.add(screen, [&screen] { screen.onBack(); });
    }
    /// "Lv. N" of a level, with its thousands marked.
    static std::string LevelText(int level) {
        return foundation::Locale::getValue("COMMON.LEVEL", foundation::ZUtil::commaNotation(level));
    }
    /// The look of a preset's element, on the page's header and on the preset rows alike: one per element in
    /// their order, the last shared by chaos and no element.
    static int PresetAttributeLook(foundation::Attribute attribute) {
        return attribute == foundation::Attribute::Normal ? 4 : static_cast<int>(attribute);
    }
    /// The look of the player's own captain, or null before the player's record is in.
    static engine::Ref<CaptainView> MyView() {
        auto captain = PlayerDataSet::GetPlayerCaptain();
        return captain ? captain->captainView : nullptr;
    }
    /// Shows the figure again once its skeleton is loaded; nothing when the figure is gone by then.
    static SDManager::Callback ShowWhenLoaded(engine::SkeletonGraphic* g) {
        return [h = g->handle<engine::SkeletonGraphic>()] {
            if (auto* s = h.tryGet()) s->gameObject().setActive(true);
        };
    }
};

}  // namespace features

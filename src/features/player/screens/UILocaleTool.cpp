/*
 * UILocaleTool::awake walks the entry list, sets each live label's text through Locale and then
 * empties the list; a missing label is logged and skipped, while an exception ends the walk with
 * one log line.
 */
#include "features/player/screens/UILocaleTool.h"

#include "engine/scene/GameObject.h"
#include "foundation/core/Locale.h"
#include "foundation/core/Log.h"

namespace features {

void LocaleData::active() {
    if (auto* label = text.tryGet()) label->setText(foundation::Locale::get(key, key));
}

void UILocaleTool::awake() {
    try {
        for (auto& entry : localeDataList) {
            if (!entry.text.alive()) {
                foundation::Log::e("[UILocaleTool] " + gameObject().name() +
                                   " has an entry whose text label is missing");
                continue;
            }
            entry.active();
        }
        // Reached only when no entry threw, so after an exception the list keeps its entries.
        localeDataList.clear();
    } catch (const std::exception& e) {
        foundation::Log::e("[UILocaleTool] " + gameObject().name() + " Error!!  " + e.what());
    }
}

}  // namespace features

/*
 * Opens a list at a given row, working out from the heights how many rows fit.
 */
#include "foundation/ui/ListStart.h"

#include <algorithm>
#include <cmath>

#include "engine/layout/RectTransform.h"
#include "engine/widgets/RecyclingList.h"

void ListStart::BuildAt(engine::RecyclingList& list, const engine::GameObject* rowTemplate, int rows, int row) {
    float view = 0, height = 1;
    if (auto* rt = list.gameObject().getComponent<engine::RectTransform>()) view = rt->size().y;
    if (rowTemplate)
        if (auto* rt = rowTemplate->getComponent<engine::RectTransform>()) height = std::max(1.0f, rt->size().y);
    int fit = static_cast<int>(std::floor(view / height));
    // With a view of 500, rows of 100 and 20 rows, last is 16: row 18 builds at 16, then goes to
    // the end.
    int last = rows - fit + 1;
    int first = std::max(0, row);
    list.build(rows, std::max(0, std::min(last, first)));
    if (last < first) list.scrollToEnd();
}

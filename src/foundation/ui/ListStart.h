#pragma once

namespace engine {
class GameObject;
class RecyclingList;
}  // namespace engine

/// Where a list of floors opens: the row asked for stands first in view while the last screen stays full. The rows
/// that fit are counted from the list's height and its row template's, without the rows' spacing; a row past the
/// first row of the last screen so counted sets the list at its very end.
class ListStart {
public:
    static void BuildAt(engine::RecyclingList& list, const engine::GameObject* rowTemplate, int rows, int row);
};

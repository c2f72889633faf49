#pragma once
#include <algorithm>
#include <array>
#include <vector>

namespace features {

/// The lines of a square bingo board of `Size` cells a side that a set of opened cells completes, in the order the
/// boards mark them: the rows from the top, the columns from the left, the diagonal from the first cell to the last
/// and, on a board that counts it, the other diagonal. Cells are numbered row by row from `first`; a cell listed
/// twice counts once and a number off the board counts nothing.
template <int Size, bool BothDiagonals>
std::array<bool, 2 * Size + 1 + (BothDiagonals ? 1 : 0)> completedBingoLines(std::vector<int> opened, int first) {
    std::sort(opened.begin(), opened.end());
    opened.erase(std::unique(opened.begin(), opened.end()), opened.end());
    int rows[Size] = {}, columns[Size] = {}, diagonal = 0, otherDiagonal = 0;
    for (int n : opened) {
        int cell = n - first;
        if (cell < 0 || cell >= Size * Size) continue;
        int row = cell / Size, column = cell % Size;
        ++rows[row];
        ++columns[column];
        if (row == column) ++diagonal;
        if (row + column == Size - 1) ++otherDiagonal;
    }
    std::array<bool, 2 * Size + 1 + (BothDiagonals ? 1 : 0)> done{};
    for (int k = 0; k < Size; ++k) {
        done[static_cast<size_t>(k)] = rows[k] == Size;
        done[static_cast<size_t>(Size + k)] = columns[k] == Size;
    }
    done[2 * Size] = diagonal == Size;
    if constexpr (BothDiagonals) done[2 * Size + 1] = otherDiagonal == Size;
    return done;
}

}  // namespace features

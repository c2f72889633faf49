/*
 * Shows the islands difficulty levels as a row or grid of buttons, keeps a tentative choice while
 * the popup is open, and stores it only on confirm. Activation first settles how many levels are
 * shown, then clamps the current difficulty into that range, then draws the marks; later steps
 * rely on that count. The centre, background and contents frame are resized from the number of
 * active buttons. Leaving through the close button drops the tentative choice, since the next
 * activation resolves the index again.
 */
#include "features/contents/islands/screens/PopupIslandDifficultyChoose.h"

#include <algorithm>
#include <cmath>

#include "features/contents/islands/data/IslandsDataSet.h"
#include "features/contents/islands/screens/PageWorldmapIsland.h"
#include "foundation/core/Log.h"
#include "foundation/ui/UIManager.h"

namespace features {

using foundation::Log;
using D = IslandsDataSet;

namespace {

// A missing button is logged and skipped, so the remaining buttons of the screen still get their
// handlers.
void BindButton(engine::Button* button, engine::Component& owner, std::function<void()> action) {
    if (!button) return Log::w("[PopupIslandDifficultyChoose] button not bound, skip");
    button->onClick.add(owner, std::move(action));
}

float heightOf(engine::RectTransform* rt) { return rt ? rt->size().y : -1; }

}  // namespace

// A row of k cells has k - 1 gaps, so one spacing is added to the usable width and each cell then
// costs cell plus spacing. With width 320, horizontal padding 20, spacing 10 and cells 90 wide,
// (320 - 20 + 10) / 100 floors to 3 columns; 5 buttons then take (5 + 2) / 3 = 2 rows and a width
// of 270 + 20 + 20 = 310.
PopupIslandDifficultyChoose::CenterSize PopupIslandDifficultyChoose::MeasureCenter(int n, int fixedColumns,
                                                                                   float centerWidth, engine::Vec2 cell,
                                                                                   engine::Edges padding,
                                                                                   float spacing) {
    CenterSize out;
    if (fixedColumns > 0)
        out.columns = fixedColumns;
    else if (cell.x + spacing > 0)
        out.columns = std::max(
            1, static_cast<int>(std::floor((centerWidth - padding.horizontal() + spacing) / (cell.x + spacing))));
    out.rows = (n + out.columns - 1) / out.columns;
    out.height = cell.y * out.rows + padding.vertical() + spacing * static_cast<float>(out.rows - 1);
    out.width = cell.x * out.columns + padding.horizontal() + spacing * static_cast<float>(out.columns - 1);
    return out;
}

void PopupIslandDifficultyChoose::onCreate() {
    UIBase::onCreate();
    BindButton(_closeBtn.get(), *this, [this] { onBack(); });
    BindButton(_confirmBtn.get(), *this, [this] { onConfirm(); });
    // Taken before RefreshCenterSize can raise the frame, so later targets start from the layout's
    // own height. A value that is not positive makes RefreshCenterSize use the current height
    // instead.
    if (_contentsRect) _contentsBaseHeight = _contentsRect->size().y;
    PinFixedHeight(_topRect.get());
    PinFixedHeight(_bottomRect.get());
    if (_btnGrid)
        _grid = _btnGrid->handle<engine::LayoutGroup>();
    else if (!_difficultyBtns.empty())
        if (auto* parent = _difficultyBtns[0].gameObject().parent())
            if (auto* group = parent->getComponent<engine::LayoutGroup>()) _grid = group->handle<engine::LayoutGroup>();
    // The index is captured by value, so each button keeps its own level after the loop has moved
    // on.
    for (size_t i = 0; i < _difficultyBtns.size(); ++i)
        BindButton(&_difficultyBtns[static_cast<long long>(i)], *this,
                   [this, i] { SelectDifficulty(static_cast<int>(i)); });
}

// The centre is left out because RefreshCenterSize sets its height from the grid; pinning it would
// cut off rows.
void PopupIslandDifficultyChoose::PinFixedHeight(engine::RectTransform* row) {
    if (!row || row == _centerRect.get()) return;
    row->setFixedSize(row->fixedWidth(), _siblingFixedHeight);
    row->setGrow(0);
}

void PopupIslandDifficultyChoose::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    ApplyDifficultyLevelCount();
    _selectedIndex = std::clamp(D::ResolveCurrentDifficultyIndex(), 0, std::max(0, _levelCount - 1));
    RefreshSelectView();
}

// The shown count stays between 1 and the number of bound buttons: 7 configured levels on 5
// buttons show 5, and 0 configured show 1. Buttons are switched before the resize, which counts
// the active ones.
void PopupIslandDifficultyChoose::ApplyDifficultyLevelCount() {
    int buttons = static_cast<int>(_difficultyBtns.size());
    if (buttons == 0) {
        Log::e("[PopupIslandDifficultyChoose] the difficulty buttons are not bound in the screen's layout");
        _levelCount = 1;
        return;
    }
    _levelCount = std::clamp(D::ConfiguredDifficultyLevelCount(), 1, buttons);
    Log::i("[PopupIslandDifficultyChoose] max difficulty=", D::MaxIslandDifficulty(),
           ", configured=", D::ConfiguredDifficultyLevelCount(), ", buttons=", buttons, ", shown=", _levelCount);
    for (int i = 0; i < buttons; ++i) _difficultyBtns[i].gameObject().setActive(i < _levelCount);
    // RefreshSelectView visits only the first _levelCount marks, so the marks past them have to be
    // cleared here.
    for (size_t i = static_cast<size_t>(_levelCount); i < _selectBgObjs.size(); ++i)
        _selectBgObjs[static_cast<long long>(i)].setActive(false);
    RefreshCenterSize();
}

void PopupIslandDifficultyChoose::RefreshSelectView() {
    for (int i = 0; i < _levelCount && i < static_cast<int>(_selectBgObjs.size()); ++i)
        _selectBgObjs[i].setActive(i == _selectedIndex);
}

void PopupIslandDifficultyChoose::RefreshCenterSize() {
    auto* grid = _grid.tryGet();
    if (!_centerRect || !grid) return;
    int active = 0;
    for (size_t i = 0; i < _difficultyBtns.size(); ++i)
        if (_difficultyBtns[static_cast<long long>(i)].gameObject().activeSelf()) ++active;
    if (active == 0) return;
    auto size = MeasureCenter(active, grid->columns(), _centerRect->size().x, grid->cellSize(), grid->padding(),
                              grid->spacing());
    if (_fitCenterHeight) {
        // The minimum follows the measured height up to MinCenterHeight: a height of 50 gives 50,
        // a height of 140 gives 66.
        _centerRect->setMinSize({_centerRect->minSize().x, std::min(size.height, MinCenterHeight)});
        _centerRect->setFixedSize(_centerRect->fixedWidth(), size.height);
        _centerRect->setGrow(0);
    }
    if (_bgRect)
        _bgRect->setFixedSize(_fitCenterWidth ? size.width : _bgRect->fixedWidth(),
                              _fitCenterHeight ? size.height : _bgRect->fixedHeight());
    if (_fitCenterWidth) _centerRect->setFixedSize(size.width, _centerRect->fixedHeight());
    float contentsTarget = -1;
    if (_contentsRect && _fitCenterHeight) {
        float base = _contentsBaseHeight > 0 ? _contentsBaseHeight : _contentsRect->size().y;
        // Room is kept for the centre and two pinned rows. With a base of 180, a centre of 150 and
        // rows of 30, the target is max(180, 150 + 60) = 210.
        contentsTarget = std::max(base, size.height + 2 * _siblingFixedHeight);
        // The frame only grows.
        if (contentsTarget - _contentsRect->size().y > 0.01f)
            _contentsRect->setMinSize({_contentsRect->minSize().x, contentsTarget});
    }
    _centerRect->markDirty();
    if (_bgRect) _bgRect->markDirty();
    if (_contentsRect) _contentsRect->markDirty();
    Log::i("[PopupIslandDifficultyChoose] centerSize activeBtns=", active, ", columns=", size.columns,
           ", rows=", size.rows, ", targetHeight=", size.height, ", targetWidth=", size.width,
           ", centerNow=", heightOf(_centerRect.get()), ", bgNow=", heightOf(_bgRect.get()),
           ", contentsBase=", _contentsBaseHeight, ", contentsTarget=", contentsTarget,
           ", contentsNow=", heightOf(_contentsRect.get()));
}

void PopupIslandDifficultyChoose::SelectDifficulty(int index) {
    if (index < 0 || index >= _levelCount) return;
    _selectedIndex = index;
    RefreshSelectView();
}

void PopupIslandDifficultyChoose::onConfirm() {
    // The choice is stored before the map is refreshed and the popup leaves. If no map page is
    // found, the stored choice still stands.
    D::SelectedStageDifficulty = std::clamp(_selectedIndex, 0, std::max(0, _levelCount - 1));
    if (auto* map = UIManager::get<PageWorldmapIsland>(UI::Type::PageWorldmapIsland)) map->RefreshStageDifficulty();
    onBack();
}

}  // namespace features

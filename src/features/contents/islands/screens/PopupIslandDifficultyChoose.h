#pragma once
#include "engine/layout/LayoutGroup.h"
#include "engine/layout/RectTransform.h"
#include "engine/layout/View.h"
#include "engine/widgets/Button.h"
#include "foundation/ui/UIBase.h"

namespace features {

/// The choice of the islands map's difficulty: one button per level the season offers (as many as the screen has),
/// the current choice marked; confirming stores it and has the map show that level's islands.
class PopupIslandDifficultyChoose : public UIBase {
    COMPONENT(PopupIslandDifficultyChoose)
public:
    static constexpr float MinCenterHeight = 66;

    VIEW(engine::Button, _closeBtn);
    VIEW(engine::Button, _confirmBtn);
    VIEW_LIST(engine::Button, _difficultyBtns);
    VIEW_LIST(engine::GameObject, _selectBgObjs);
    VIEW_OPTIONAL(engine::RectTransform, _topRect);
    VIEW_OPTIONAL(engine::RectTransform, _bottomRect);
    VIEW_OPTIONAL(engine::RectTransform, _centerRect);
    VIEW_OPTIONAL(engine::RectTransform, _contentsRect);
    VIEW_OPTIONAL(engine::RectTransform, _bgRect);
    VIEW_OPTIONAL(engine::LayoutGroup, _btnGrid);
    VIEW_VALUE(float, _siblingFixedHeight, 30);
    VIEW_VALUE(bool, _fitCenterHeight, true);
    VIEW_VALUE(bool, _fitCenterWidth, false);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void ApplyDifficultyLevelCount();
    void RefreshSelectView();
    void RefreshCenterSize();
    void SelectDifficulty(int index);
    void onConfirm();
    int selectedIndex() const { return _selectedIndex; }
    int levelCount() const { return _levelCount; }

    /// The grid's rows and the centre's size for n buttons: columns fixed by the grid, or as many as fit the width.
    struct CenterSize {
        int columns = 1, rows = 0;
        float height = 0, width = 0;
    };
    static CenterSize MeasureCenter(int buttons, int fixedColumns, float centerWidth, engine::Vec2 cell,
                                    engine::Edges padding, float spacing);

private:
    void PinFixedHeight(engine::RectTransform* row);
    int _selectedIndex = 0;
    int _levelCount = 0;
    float _contentsBaseHeight = -1;
    /// The grid of the buttons: the one named so, else the buttons' own.
    engine::Handle<engine::LayoutGroup> _grid;
};

}  // namespace features

#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/routines/Routine.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/Comm.h"

namespace features {

/// The ship component requests: a draw, keeping or selling a drawn component, the box level-up, selling every
/// undecided draw, and the automatic draw that runs on the UI root until it is cancelled or the boxes are gone.
class CorvaneComponentLogic {
public:
    using Lines = std::vector<foundation::ResultItemRef>;
    static void Pick(std::function<void(int64_t)> cb);
    static void Select(int64_t componentId, bool isSelectTemp, std::function<void(Lines)> cb);
    static void LevelUp(std::function<void()> cb);
    static void SellComponentTemp(std::function<void(Lines)> cb);
    /// The automatic draw, not yet started.
    static engine::Routine AutoPick();
    /// Starts the automatic draw on the UI root; a draw still running from before is stopped first, so at most one
    /// spends the boxes.
    static void StartAutoPick(engine::Component* host = nullptr);
    static bool autoPickRunning() { return _autoHandle.valid() && !_autoHandle.done(); }

    static void reset();

private:
    static Lines gained(const std::optional<Lines>& lines);
    static inline std::function<void(int64_t)> _pickCb;
    static inline std::function<void(Lines)> _selectCb, _sellComponentTempCb;
    static inline std::function<void()> _levelUpCb;
    static inline engine::RoutineHandle _autoHandle;
    static inline int _autoCycle = 0;
};

}  // namespace features

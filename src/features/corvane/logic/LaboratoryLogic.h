#pragma once
#include <functional>

#include "foundation/session/Comm.h"

namespace features {

/// The laboratory research requests: start a level, complete it when due or at once for cash, and cancel.
class LaboratoryLogic {
public:
    using Action = std::function<void()>;
    static void levelUp(int laboratoryId, Action cb);
    static void complete(Action cb);
    static void completeCash(Action cb);
    static void cancel(Action cb);

private:
    static inline Action _levelUpCb, _completeCb, _completeCashCb, _cancelCb;
};

/// The training research requests, the same four as the laboratory's.
class TrainingLogic {
public:
    using Action = std::function<void()>;
    static void levelUp(int trainingId, Action cb);
    static void complete(Action cb);
    static void completeCash(Action cb);
    static void cancel(Action cb);

private:
    static inline Action _levelUpCb, _completeCb, _completeCashCb, _cancelCb;
};

}  // namespace features

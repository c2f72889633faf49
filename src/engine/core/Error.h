#pragma once
#include <stdexcept>
#include <string>

namespace engine {

/// The one exception of the game's logic: a missing row, an absent value or a bad index. It ends the current step
/// (an update, a routine step, an input event, a reply handler) and nothing more; the engine entry that ran the step
/// catches it and logs it at error level.
class GameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& message);

}  // namespace engine

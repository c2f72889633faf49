#pragma once
#include <functional>

namespace foundation {
struct Response;
}

namespace features {

/// The captain's requests. So far the return to base: the rebirth that resets the stages for magicite.
// TODO(captain): the captain's own actions.
class CaptainLogic {
public:
    /// Sends the return with the chosen grade; the progress sync stops until the reply is in.
    static void returnBase(int returnType, int stage, bool isTutorial, std::function<void()> cb);
    static void afterReturnBase(foundation::Response& res);
    static void AfterReturnBaseFail(foundation::Response& res);
    static void reset() { _returnBaseCb = nullptr; }

private:
    static inline std::function<void()> _returnBaseCb;
};

}  // namespace features

#pragma once
#include <functional>

namespace foundation {
struct Response;
}

namespace features {

/// The memoir's three requests: whether it is open, the book, and the one-time share reward.
class MemoirLogic {
public:
    using Callback = std::function<void()>;
    static void Entry(Callback cb);
    static void AfterEntry(foundation::Response& res);
    static void Page(Callback cb);
    static void AfterPage(foundation::Response& res);
    static void Claim(Callback cb);
    static void AfterClaim(foundation::Response& res);

private:
    static inline Callback _entryCb, _pageCb, _claimCb;
};

}  // namespace features

#pragma once
#include <functional>
#include <string>
#include <vector>

#include "foundation/session/Comm.h"

namespace features {

/// The alchemy requests: the page's record, a new set of offers for a tier, and the creations. The server rolls the
/// rarities and grants the pieces through the reward lines; "alchemy_result" only drives the presentation.
class AlchemyLogic {
public:
    using Action = std::function<void()>;
    static void Page(Action cb);
    static void RefreshHero(int tier, Action cb);
    static void Creation(int heroId, const std::string& part, int tier, Action cb);
    static void CreationMulti(const std::vector<int>& slots, int tier, Action cb, bool isTutorial);
    static void CreationSpecialMulti(int specialId, int tier, int count, Action cb);

    static void AfterPage(foundation::Response& res);
    static void AfterRefreshHero(foundation::Response& res);
    static void AfterCreation(foundation::Response& res);
    static void AfterCreationMulti(foundation::Response& res);
    static void AfterCreationSpecialMulti(foundation::Response& res);

    /// Offer slots as the server reads them: each plus one, each followed by a blank.
    static std::string creationList(const std::vector<int>& slots);

private:
    static void applyMulti(foundation::Response& res);
    static inline Action _pageCb, _refreshHeroCb, _creationCb, _creationSpecialCb;
};

}  // namespace features

#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Json;
}
namespace foundation {
struct Response;
class ResultItem;
}  // namespace foundation

namespace features {

struct CaptainSkinColorModel;
struct PlayerCaptainSkinColor;

/// The colour variants' requests: one function per action and an after-handler per reply that hands the reply to
/// the data set before the caller's callback. The server decides what a smelt yields; the client sends the stones
/// and shows the reward list it builds from the reply. A failed request gets the common popup and calls nothing.
class ColorSkinLogic {
public:
    using Action = std::function<void()>;
    using Lines = std::optional<std::vector<engine::Ref<foundation::ResultItem>>>;
    using OwnedAction = std::function<void(int)>;
    using ColorDoneAction =
        std::function<void(engine::Ref<PlayerCaptainSkinColor>, engine::Ref<CaptainSkinColorModel>)>;

    static void Page(Action cb);
    static void AtlasPage(Action cb);
    static void ColorPage(Action cb);
    static void OwnedColors(int captainskincolorId, OwnedAction cb);
    static void ColorDone(int captainskinId, const std::string& stones, ColorDoneAction cb);
    static void MileageChange(int colorstoneItemId, Action cb);
    static void ColorChange(int captainskinId, int equippedCaptainskincolorId, Action cb);

    /// The seven stone counts of items 1 to 7 as the server reads them, "0,10,0,0,0,0,0"; another number of counts
    /// is an invalid argument.
    static std::string MakeStonesParam(const std::vector<int>& counts);
    static const Lines& GetColorDoneRewardList() { return _colorDoneRewardList; }
    static const Lines& GetMileageChangeRewardList() { return _mileageChangeRewardList; }
    /// What a smelt gave: the new variant, or for a repeat the cash paid instead; none when the reply shows neither.
    static Lines BuildColorDoneRewardList(const engine::Json& reply, const Lines& lines,
                                          const engine::Ref<PlayerCaptainSkinColor>& unlocked,
                                          const engine::Ref<CaptainSkinColorModel>& yielded);

    static void OpenColorfulRule();
    static void OpenColorfulSmelt(int captainSkinId, const std::string& jewels,
                                  std::function<void(const std::string&)> onConfirm);
    static void OpenColorfulGamut(int captainskinId);

    static void reset();

private:
    static void AfterColorDone(foundation::Response& res);

    static inline Action _pageCb, _atlasPageCb, _colorPageCb, _mileageChangeCb, _colorChangeCb;
    static inline OwnedAction _ownedColorsCb;
    static inline ColorDoneAction _colorDoneCb;
    static inline Lines _colorDoneRewardList, _mileageChangeRewardList;
};

}  // namespace features

/*
 * Sends the colour workshop's requests, puts each reply into CaptainSkinColorDataSet and then
 * calls the caller back. Each action parks its callback in one static slot that the reply handler
 * reads, so a second request of the same action made before the first reply replaces the callback
 * for both. The data set and any reward list are brought up to date before the callback runs,
 * which may therefore read them. The popup openers at the end build on these requests: the smelt
 * popup waits for the colour page, the gamut popup for the owned colours.
 */
#include "features/captain/logic/ColorSkinLogic.h"

#include <stdexcept>

#include "features/captain/data/CaptainSkinColorDataSet.h"
#include "features/captain/screens/colorful/PopupColorfulGamut.h"
#include "features/captain/screens/colorful/PopupColorfulSmelt.h"
#include "foundation/core/Log.h"
#include "foundation/core/ResultItem.h"
#include "foundation/session/Comm.h"
#include "foundation/session/ServerOverlay.h"
#include "foundation/ui/PopupCommon.h"
#include "foundation/ui/UIManager.h"

using foundation::ServerOverlay;

namespace features {

using engine::Json;
using foundation::Comm;
using foundation::Log;
using foundation::Response;
using foundation::ResultItem;
using foundation::ResultItemUtil;
using Target = foundation::ResultItem::Target;

namespace {

template <class F, class... A>
void invokeIfSet(const F& cb, A&&... args) {
    // Calling an empty std::function throws, so a request made without a callback, or one whose
    // slot reset() has emptied, is passed over here.
    if (cb) cb(std::forward<A>(args)...);
}

// The result holds a vector even when lines is empty of value, so callers may dereference it and
// test empty(). Its entries are the reply's own line objects, not copies.
ColorSkinLogic::Lines acquired(const ColorSkinLogic::Lines& lines, Target target) {
    std::vector<engine::Ref<ResultItem>> out;
    if (lines)
        for (auto& l : *lines)
            if (l && l->type == ResultItem::Type::Acquire && l->target == target) out.push_back(l);
    return out;
}

// Stands in for a line the reply did not carry; amount and big_amount are set from the same number
// so that they agree.
engine::Ref<ResultItem> line(Target target, int rewardId, int64_t amount) {
    auto l = engine::makeRef<ResultItem>();
    l->type = ResultItem::Type::Acquire;
    l->target = target;
    l->reward_id = rewardId;
    l->amount = amount;
    l->big_amount = BBNumber(static_cast<double>(amount));
    return l;
}

}  // namespace

// A reply handled after this finds its slot empty and calls nobody; both reward lists go back to
// holding no value.
void ColorSkinLogic::reset() {
    _pageCb = _atlasPageCb = _colorPageCb = _mileageChangeCb = _colorChangeCb = nullptr;
    _ownedColorsCb = nullptr;
    _colorDoneCb = nullptr;
    _colorDoneRewardList.reset();
    _mileageChangeRewardList.reset();
}

void ColorSkinLogic::Page(Action cb) {
    _pageCb = std::move(cb);
    ServerOverlay::send("captain_skin_color/page", [](Response& res) {
        CaptainSkinColorDataSet::ApplyPage(res.json);
        invokeIfSet(_pageCb);
        // The overlay is hidden last, so the callback still runs under it.
        ServerOverlay::hide();
    });
}

void ColorSkinLogic::AtlasPage(Action cb) {
    _atlasPageCb = std::move(cb);
    ServerOverlay::send("captain_skin_color/atlas_page", [](Response& res) {
        CaptainSkinColorDataSet::ApplyAtlasPage(res.json);
        invokeIfSet(_atlasPageCb);
        ServerOverlay::hide();
    });
}

void ColorSkinLogic::ColorPage(Action cb) {
    _colorPageCb = std::move(cb);
    ServerOverlay::send("captain_skin_color/color_page", [](Response& res) {
        CaptainSkinColorDataSet::ApplyColorPage(res.json);
        invokeIfSet(_colorPageCb);
        ServerOverlay::hide();
    });
}

void ColorSkinLogic::OwnedColors(int captainskincolorId, OwnedAction cb) {
    _ownedColorsCb = std::move(cb);
    ServerOverlay::send("captain_skin_color/owned_colors",
                        [](Response& res) {
                            // The request names a variant, but the callback gets the skin id that
                            // the data set returns for the reply.
                            int skin = CaptainSkinColorDataSet::ApplyOwnedColors(res.json);
                            invokeIfSet(_ownedColorsCb, skin);
                            ServerOverlay::hide();
                        },
                        {{"captainskincolor_id", captainskincolorId}});
}

void ColorSkinLogic::ColorDone(int captainskinId, const std::string& stones, ColorDoneAction cb) {
    _colorDoneCb = std::move(cb);
    // stones is sent unchanged, so it must already have the form MakeStonesParam builds.
    ServerOverlay::send("captain_skin_color/color_done", &ColorSkinLogic::AfterColorDone,
                        {{"captainskin_id", captainskinId}, {"stones", stones}});
}

void ColorSkinLogic::AfterColorDone(Response& res) {
    engine::Ref<PlayerCaptainSkinColor> unlocked;
    engine::Ref<CaptainSkinColorModel> yielded;
    // This call fills unlocked and yielded, which the reward list below needs, so it has to come
    // first. The list in turn is stored before the callback, which can then read it through
    // GetColorDoneRewardList.
    CaptainSkinColorDataSet::ApplyColorDone(res.json, unlocked, yielded);
    auto lines = ResultItemUtil::setResultItemList(res.json);
    _colorDoneRewardList = BuildColorDoneRewardList(res.json, lines, unlocked, yielded);
    invokeIfSet(_colorDoneCb, unlocked, yielded);
    ServerOverlay::hide();
}

void ColorSkinLogic::MileageChange(int colorstoneItemId, Action cb) {
    _mileageChangeCb = std::move(cb);
    ServerOverlay::send("captain_skin_color/mileage_change",
                        [](Response& res) {
                            CaptainSkinColorDataSet::ApplyMileageChange(res.json);
                            _mileageChangeRewardList = ResultItemUtil::setResultItemAndGetAcquireList(res.json);
                            invokeIfSet(_mileageChangeCb);
                            ServerOverlay::hide();
                        },
                        {{"colorstone_item_id", colorstoneItemId}});
}

void ColorSkinLogic::ColorChange(int captainskinId, int equippedCaptainskincolorId, Action cb) {
    _colorChangeCb = std::move(cb);
    ServerOverlay::send(
        "captain_skin_color/color_change",
        [](Response& res) {
            CaptainSkinColorDataSet::ApplyColorChange(res.json);
            // The equip change alone ends the overlay first: its callback closes the popup and redraws the
            // captain.
            ServerOverlay::hide();
            invokeIfSet(_colorChangeCb);
        },
        {{"captainskin_id", captainskinId}, {"equipped_captainskincolor_id", equippedCaptainskincolorId}});
}

// A count's position is its item id, counts[0] for item 1, so stones that are not used must be
// passed as zeros.
std::string ColorSkinLogic::MakeStonesParam(const std::vector<int>& counts) {
    if (counts.size() != 7) throw std::invalid_argument("stones requires 7 counts for colorstone item_id 1~7");
    std::string out;
    for (size_t i = 0; i < counts.size(); ++i) out += (i ? "," : "") + std::to_string(counts[i]);
    return out;
}

ColorSkinLogic::Lines ColorSkinLogic::BuildColorDoneRewardList(const Json& reply, const Lines& lines,
                                                               const engine::Ref<PlayerCaptainSkinColor>& unlocked,
                                                               const engine::Ref<CaptainSkinColorModel>& yielded) {
    // Only a real boolean true marks a repeat; a missing field or one of another type counts as a
    // first get.
    bool repeat = reply.isObject() && reply["is_repeat_get"].isBool() && reply["is_repeat_get"].asBool();
    // The unlocked variant goes before the yielded one; 0 stands for no variant known.
    int variant = unlocked ? unlocked->captainskincolor_id : yielded ? yielded->captainskincolor_id : 0;
    if (repeat) {
        // For a repeat the reply's own cash lines win. Without them, exchange_diamond makes one
        // line: 30 gives a single Cash line of 30, while 0 or a missing field gives no list.
        auto cash = acquired(lines, Target::Cash);
        if (lines && !cash->empty()) return cash;
        auto diamond = reply.isObject() ? reply["exchange_diamond"] : Json();
        if (diamond.isNumber() && diamond.asInt64() >= 1)
            return std::vector<engine::Ref<ResultItem>>{line(Target::Cash, 0, diamond.asInt64())};
        return std::nullopt;
    }
    auto candidates = acquired(lines, Target::CaptainSkinColor);
    if (!candidates->empty()) {
        // Lines that name no variant take the one found above: reward_id 0 with variant 12 becomes
        // 12. A reward_id of 1 or more stays as it came.
        if (variant > 0)
            for (auto& c : *candidates)
                if (c->reward_id < 1) c->reward_id = variant;
        return candidates;
    }
    // With no colour line in the reply, the known variant is still shown, as one line of amount 1.
    if (variant >= 1) return std::vector<engine::Ref<ResultItem>>{line(Target::CaptainSkinColor, variant, 1)};
    return std::nullopt;
}

void ColorSkinLogic::OpenColorfulRule() {
    UIManager::show(UI::Type::PopupCommonRule,
                    PopupCommonRule::MakeParam("COLOR_SKIN.RULE_TITLE", "COLOR_SKIN.RULE_DESC"));
}

void ColorSkinLogic::OpenColorfulSmelt(int captainSkinId, const std::string& jewels,
                                       std::function<void(const std::string&)> onConfirm) {
    // The values are captured by copy because the popup opens only when the reply is in, after
    // this function has returned.
    ColorPage([captainSkinId, jewels, onConfirm] {
        UIManager::show(UI::Type::ColorfulSmelt, PopupColorfulSmelt::MakeParam(captainSkinId, jewels, onConfirm));
    });
}

void ColorSkinLogic::OpenColorfulGamut(int captainskinId) {
    int variant = CaptainSkinColorDataSet::GetDisplayChromaId(captainskinId);
    if (variant <= 0) {
        // One item: the log puts a tab between items, and the skin id belongs right after its "=".
        Log::w("[ColorSkinLogic] OpenColorfulGamut no captainskincolor_id for captainskin_id=" +
               std::to_string(captainskinId));
        return;
    }
    OwnedColors(variant, [captainskinId](int anchorSkinId) {
        // An anchor below 1 names no skin, so the skin asked for is shown: anchor 0 with
        // captainskinId 7 opens 7.
        int skin = anchorSkinId < 1 ? captainskinId : anchorSkinId;
        UIManager::show(UI::Type::ColorfulGamut, PopupColorfulGamut::MakeParam(skin));
    });
}

}  // namespace features

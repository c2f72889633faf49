#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/core/ResultItem.h"
#include "foundation/ui/UIParam.h"

/// The parameters of the screens that show reward lines, written in one place: each screen's own MakeParam makes them
/// here, and so do the reward toolbox's popups, which live below the screens that read them. An action that is not
/// given is stored as null.
struct RewardPopupParams {
    using Lines = std::vector<foundation::ResultItemRef>;
    using Done = std::function<void()>;

    /// The common reward list: the lines, a notice above them (none for no notice), and where they came from.
    static ParamRef rewardList(const Lines& lines, std::optional<std::string> msg, Done closeCb, bool isMail,
                               bool isAdv, bool isGuildAttendance);
    /// The reward list of heroes.
    static ParamRef rewardListHero(const Lines& lines, Done closeCb);
    /// The familiar reveal page.
    static ParamRef raidSearchResult(const Lines& lines, bool isAdv, Done cb);
    /// One piece of equipment gained.
    static ParamRef equipReward(const engine::Ref<foundation::Bean>& equipmentView, Done closeCb);
    /// The choose-one popup of a pick box; the action gets the chosen id.
    static ParamRef itemSelect(foundation::ResultItemTarget target, int boxId, std::function<void(int)> selectCb);
};

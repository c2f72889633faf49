/*
 * Supplies the animation tests with one figure, written as JSON and parsed into shared, read-only
 * skeleton data. The tests assert exact indices, times and values from this text, so reordering
 * bones or slots, or moving a key, changes what they must expect. Some fields are left out on
 * purpose-built entries, such as the region of "body" and the duration of "attack", which lets the
 * defaults be checked.
 */
#pragma once
#include <memory>

#include "engine/animation/SkeletonData.h"

namespace testing_support {

/// A small figure: a root, a body and an arm; an attack with a blow at 0.4 s, an idle loop of 1 s with a step at
/// 0.5 s, and a hit flash that swaps the arm's picture.
inline const char* kTestSkeleton = R"({
  "name": "tester",
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "y": 10},
    {"name": "arm", "parent": "body", "x": 5, "rotation": 90, "length": 8}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "body"},
    {"name": "arm", "bone": "arm", "attachment": "arm", "color": "#ff000080"},
    {"name": "eye", "bone": "body"}
  ],
  "skins": {
    "default": {
      "body": {"body": {"width": 10, "height": 20}},
      "arm": {"arm": {"region": "parts/arm", "x": 4, "width": 8, "height": 2},
              "arm_hit": {"region": "parts/arm_hit", "x": 4, "width": 8, "height": 2}},
      "eye": {"eye_01": {"width": 2, "height": 2}, "eye_02": {"width": 2, "height": 2}}
    },
    "gold": {"body": {"body": {"region": "gold/body", "width": 12, "height": 22}}}
  },
  "events": {"atk_eff": {}, "step": {"int": 3, "string": "left"}},
  "animations": {
    "attack": {
      "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.4, "angle": -90, "curve": "stepped"},
                                   {"time": 0.8, "angle": 0}]}},
      "events": [{"time": 0.4, "name": "atk_eff"}]
    },
    "idle": {
      "duration": 1,
      "bones": {"body": {"translate": [{"time": 0, "y": 0}, {"time": 0.5, "y": 2}, {"time": 1, "y": 0}]}},
      "events": [{"time": 0.5, "name": "step", "string": "right"}]
    },
    "hit": {
      "duration": 0.3,
      "slots": {"arm": {"attachment": [{"time": 0, "name": "arm_hit"}, {"time": 0.2, "name": null}],
                        "color": [{"time": 0, "color": "#ffffffff"}, {"time": 0.2, "color": "#00000000"}]}},
      "bones": {"body": {"scale": [{"time": 0, "x": 2, "y": 2}]}}
    }
  }
})";

// Callers share one object through a pointer to const, so one test cannot alter the figure for the
// next.
inline std::shared_ptr<const engine::SkeletonData> testSkeleton() {
    // The static is set up on the first call. If parse throws, it stays uninitialised and the next
    // call parses again.
    static auto data = engine::SkeletonData::parse(kTestSkeleton, "tester.json");
    return data;
}

}  // namespace testing_support

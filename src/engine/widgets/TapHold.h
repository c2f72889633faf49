#pragma once
#include <functional>
#include <memory>

#include "engine/scene/Handle.h"

namespace engine {

class Button;

/// What a tap started may keep its button from taking the next one: while a hold lives and says so, the button
/// takes no click. A request that a tap sends with nothing else to take a second tap (no cover) holds the tapped
/// button until its reply has been handled, so that a second tap meanwhile does not send it again.
namespace TapHold {
using Hold = std::shared_ptr<std::function<bool()>>;
/// The button whose click is being handled now, or null.
Button* clicking();
/// Keeps `button` from clicking while `hold` lives and returns true.
void hold(Button& button, const Hold& hold);
/// Whether a hold keeps `button` from clicking now.
bool held(const Button& button);
/// The button whose click runs while this lives (the button's own click handling sets it).
class Clicking {
public:
    explicit Clicking(Button& button);
    ~Clicking();
    Clicking(const Clicking&) = delete;
    Clicking& operator=(const Clicking&) = delete;

private:
    Handle<Button> _outer;
};
}  // namespace TapHold

}  // namespace engine

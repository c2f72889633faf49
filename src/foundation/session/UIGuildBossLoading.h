#pragma once
#include <string>
#include <string_view>

#include "foundation/session/LoadingOverlays.h"

namespace engine {
class Animator;
}

namespace foundation {

/// The guild boss fights' loading cover. It comes in and goes out on its own animations, whose last moments call
/// back into it; an end asked for while it is still coming in waits for it to be fully shown.
class UIGuildBossLoading : public UICommonLoading {
    COMPONENT(UIGuildBossLoading)
public:
    engine::Animator* m_animator = nullptr;

    /// The cover under `parent`: its canvas (off until shown), its art and its animator.
    static UIGuildBossLoading& Create(engine::GameObject& parent);

    void startLoading(float time, Callback cb) override;
    /// The end of the cover's coming in, and of its going out. Once in, the cover stays finished through its going
    /// out, so an end asked for after it has gone plays the way out again and still runs its callback.
    void StartFinishCallback() { FinishFadeInCb(); }
    void EndFinishCallback() { FinishFadeOutCb(); }
    bool onMessage(std::string_view message, const std::string& argument) override;
    bool shown() const { return _isFinish; }

protected:
    void awake() override;
    void update() override {}
    void End() override;
};

}  // namespace foundation

#pragma once
#include <array>

#include "engine/core/Math.h"
#include "engine/layout/View.h"
#include "engine/scene/Component.h"
#include "engine/text/Label.h"
#include "engine/widgets/Image.h"
#include "foundation/core/BBNumber.h"

/// The amount just won, floating up from where the monster fell: metal, magicite or event points. The units that
/// die tell it where; the stage's win tells it how much.
class StageResourceToast : public engine::Component {
    COMPONENT(StageResourceToast)
public:
    static inline StageResourceToast* instance = nullptr;
    /// Seconds a toast floats before it goes.
    static constexpr float SHOW_TIME = 1.1f;

    VIEW(engine::GameObject, m_metalObj);
    VIEW(engine::GameObject, m_magiciteObj);
    VIEW(engine::GameObject, m_eventPointObj);
    VIEW(engine::Label, m_metalText);
    VIEW(engine::Label, m_magiciteText);
    VIEW(engine::Label, m_eventPointText);
    VIEW(engine::Image, m_tokenImage);

    /// Moves the toasts over that point of the battle.
    static void SetPosition(engine::Vec3 world);
    /// Places an object of the layer over the battle on that point of the battle, as the battle's camera shows it;
    /// nothing without the camera or a laid-out parent.
    static void PlaceOverBattle(engine::GameObject& object, engine::Vec3 world);
    static void PlayMetalToast(const BBNumber& amount);
    static void PlayMagiciteToast(const BBNumber& amount);
    static void PlayEventPointToast(const BBNumber& amount);

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void play(engine::GameObject& obj, engine::Label& text, const BBNumber& amount, int slot);
    std::array<float, 3> _shown{-1, -1, -1};
    bool _registered = false;
};

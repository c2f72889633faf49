#pragma once
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Handle.h"
#include "foundation/ui/SlotPool.h"
#include "foundation/ui/UIBase.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
}  // namespace engine

namespace features {

struct HeroView;

/// One received hero of the developer's hero view popup: its id and grade, and "new!" or its souls.
class TestHeroViewSlot : public CustomSlotInterface {
    COMPONENT(TestHeroViewSlot)
public:
    engine::Ref<HeroView> selectHeroView;
    engine::Handle<engine::Image> HeroImg;
    engine::Handle<engine::Label> heroText, stoneText;

    void OnCreate() override;
    void Build(const engine::Ref<HeroView>& view);
    void BuildFrame() {}
};

/// A developer's popup of received heroes: one hero (type 0), or ten and a bonus one (type 1).
class UITestHeroViewPopup : public UIBase {
    COMPONENT(UITestHeroViewPopup)
public:
    using CloseCallback = std::function<void()>;
    engine::Handle<engine::GameObject> heroOneObj, hero11Obj;
    engine::Handle<engine::Button> heroOneCloseBtn, hero11CloseBtn;
    TestHeroViewSlot* heroViewSlotOne = nullptr;
    TestHeroViewSlot* bonusHeroViewSlot = nullptr;
    std::array<TestHeroViewSlot*, 10> normalHeroViewSlot{};
    std::vector<engine::Ref<HeroView>> heroViewList;
    int viewType = 0;
    CloseCallback closeCallback;

    static ParamRef makeParam(int viewType, std::vector<engine::Ref<HeroView>> heroViews, CloseCallback close);

    void onCreate() override;
    void onActivate(const ParamRef& param) override;
    void OnClose();
};

}  // namespace features

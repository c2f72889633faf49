/*
 * Shows received heroes in one of two layouts, a single slot or ten slots with a bonus one.
 * makeParam packs the layout type, the heroes and a close callback; onActivate unpacks them,
 * switches the layout and hands each hero to its slot's Build. The nodes are looked up by path in
 * onCreate, so that has to run before the first activation. A node that is not found leaves an
 * empty handle or null pointer, which the later steps skip.
 */
#include "features/devtools/screens/UITestHeroViewPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/text/Label.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Image.h"
#include "features/devtools/screens/FindNode.h"
#include "features/heroes/data/Hero.h"
#include "foundation/ui/UIManager.h"

namespace features {

// ---- TestHeroViewSlot ----

void TestHeroViewSlot::OnCreate() {
    CustomSlotInterface::OnCreate();
    // Each handle is set only when both the node and its component exist, so Build asks tryGet
    // before it writes a text.
    auto find = [this](const char* name) { return findNode(gameObject(), name); };
    if (auto* o = find("heroImg"))
        if (auto* img = o->getComponent<engine::Image>()) HeroImg = img->handle<engine::Image>();
    if (auto* o = find("heroText"))
        if (auto* label = o->getComponent<engine::Label>()) heroText = label->handle<engine::Label>();
    if (auto* o = find("stoneText"))
        if (auto* label = o->getComponent<engine::Label>()) stoneText = label->handle<engine::Label>();
}

// The view is read without a check, so callers pass a real hero. Hero 12 of grade 3 shows as "id :
// 12 - 3".
void TestHeroViewSlot::Build(const engine::Ref<HeroView>& view) {
    selectHeroView = view;
    if (auto* label = heroText.tryGet())
        label->setText("id : " + std::to_string(view->hero_id) + " - " + std::to_string(view->grade));
    if (auto* label = stoneText.tryGet()) label->setText(view->is_new ? "new!" : std::to_string(view->stone));
    BuildFrame();
}

// ---- UITestHeroViewPopup ----

ParamRef UITestHeroViewPopup::makeParam(int viewType, std::vector<engine::Ref<HeroView>> heroViews,
                                        CloseCallback close) {
    // The leading :: picks the global makeParam; without it the name would find this
    // three-argument member, which hides the global one.
    auto p = ::makeParam();
    p->set("hero_view", std::move(heroViews));
    p->set("type", viewType);
    p->set("close_callback", std::move(close));
    return p;
}

void UITestHeroViewPopup::onCreate() {
    UIBase::onCreate();
    auto* one = findNode(gameObject(), "HeroOne");
    auto* eleven = findNode(gameObject(), "Hero11");
    if (one) heroOneObj = one->handle();
    if (eleven) hero11Obj = eleven->handle();
    // Finds a slot by path and adds the component when the node lacks it. OnCreate is called here
    // directly, so the slot's label handles are filled before onActivate builds it. A missing node
    // gives null, which fill passes over.
    auto slotAt = [this](const std::string& path) -> TestHeroViewSlot* {
        auto* obj = findNode(gameObject(), path);
        if (!obj) return nullptr;
        auto* slot = obj->getComponent<TestHeroViewSlot>();
        if (!slot) slot = &obj->addComponent<TestHeroViewSlot>();
        slot->OnCreate();
        return slot;
    };
    heroViewSlotOne = slotAt("HeroOne/hero");
    bonusHeroViewSlot = slotAt("Hero11/heroBonus");
    // Array positions count from 0 but node names from 1: position 0 is "hero1" and position 9 is
    // "hero10".
    for (size_t i = 0; i < normalHeroViewSlot.size(); ++i)
        normalHeroViewSlot[i] = slotAt("Hero11/hero" + std::to_string(i + 1));
    auto closeButton = [this](const char* path) {
        auto* obj = findNode(gameObject(), path);
        auto* button = obj ? obj->getComponent<engine::Button>() : nullptr;
        if (!button) return engine::Handle<engine::Button>{};
        button->onClick.add(*this, [this] { OnClose(); });
        return button->handle<engine::Button>();
    };
    heroOneCloseBtn = closeButton("HeroOne/Btn/YesButton");
    hero11CloseBtn = closeButton("Hero11/Btn/YesButton");
}

void UITestHeroViewPopup::onActivate(const ParamRef& param) {
    UIBase::onActivate(param);
    viewType = 0;
    if (!param) return;
    int type = param->get<int>("type");
    heroViewList = param->get<std::vector<engine::Ref<HeroView>>>("hero_view");
    // An opening without a close callback forgets the one of an earlier opening, which is not its own to run.
    closeCallback = param->getOr<CloseCallback>("close_callback", nullptr);
    // A list shorter than the view leaves the slots it cannot fill as they were.
    auto fill = [this](TestHeroViewSlot* slot, size_t index) {
        if (slot && index < heroViewList.size()) slot->Build(heroViewList[index]);
    };
    auto* one = heroOneObj.tryGet();
    auto* eleven = hero11Obj.tryGet();
    // Heroes 0 to 9 go to the normal slots and hero 10 to the bonus one, so a full view needs
    // eleven heroes. A type other than 0 or 1 leaves both layouts as they are.
    if (type == 1) {
        if (one) one->setActive(false);
        if (eleven) eleven->setActive(true);
        for (size_t i = 0; i < normalHeroViewSlot.size(); ++i) fill(normalHeroViewSlot[i], i);
        fill(bonusHeroViewSlot, 10);
    } else if (type == 0) {
        if (one) one->setActive(true);
        if (eleven) eleven->setActive(false);
        fill(heroViewSlotOne, 0);
    }
}

void UITestHeroViewPopup::OnClose() {
    // The popup is hidden before the callback runs, so whatever the callback opens comes after
    // this hide call.
    UIManager::hide(*this);
    if (closeCallback) closeCallback();
}

}  // namespace features

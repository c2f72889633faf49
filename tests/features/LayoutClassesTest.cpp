#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>

#include "app/Features.h"
#include "engine/layout/LayoutGroup.h"
#include "engine/layout/Layouts.h"
#include "engine/layout/Looks.h"
#include "engine/layout/RectTransform.h"
#include "engine/render/Graphic.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/Label.h"
#include "engine/widgets/Kit.h"
#include "engine/widgets/RecyclingList.h"
#include "features/battle/view/BattleViewFeature.h"
#include "features/startup/StartupInstall.h"
#include "foundation/ui/UIButtonUtil.h"
#include "support/EngineFixture.h"
#include "support/ScreenAudit.h"

namespace layout_classes_test {

// The layout finds an object's rectangle, its row or column and its label by the class's name: a class derived from
// one of them under a name of its own would be passed over, and its object never placed or measured. None of the
// classes the game registers is one.
using LayoutClasses = testing_support::EngineTest;

TEST_F(LayoutClasses, NoClassTheGameRegistersDerivesFromTheOnesTheLayoutFindsByName) {
    engine::installWidgets();
    startup::install();
    features::installBattleView();
    app::installFeatures();
    auto names = engine::ComponentRegistry::names();
    ASSERT_GT(names.size(), 100u);
    for (const auto& name : names) {
        auto c = engine::ComponentRegistry::create(name);
        ASSERT_TRUE(c) << name;
        if (dynamic_cast<engine::RectTransform*>(c.get()))
            EXPECT_EQ(c->className(), engine::RectTransform::kClassName) << name;
        if (dynamic_cast<engine::LayoutGroup*>(c.get()))
            EXPECT_EQ(c->className(), engine::LayoutGroup::kClassName) << name;
        if (dynamic_cast<engine::Label*>(c.get())) EXPECT_EQ(c->className(), engine::Label::kClassName) << name;
    }
}

// A button's usable and unusable looks switch the nodes its list names under the button itself: an entry naming a
// node beside the button, or a class the node does not have, switches nothing (a hero look's lock dim stayed over
// every owned look, an alchemy offer's selection frame never showed). Every layout's lists name nodes there are.
TEST_F(LayoutClasses, EveryButtonsLooksNameNodesUnderTheButton) {
    engine::installWidgets();
    startup::install();
    features::installBattleView();
    app::installFeatures();
    installKit();
    auto names = engine::Layouts::names();
    ASSERT_GT(names.size(), 100u);
    auto holder = engine::GameObject::create("Holder");
    holder->setActive(false);  // built, bound, and never started
    int lists = 0;
    std::string faults;
    for (const auto& name : names) {
        auto* root = engine::Layouts::load(name, holder.get());
        if (!root) continue;
        root->visit([&](engine::GameObject& o) {
            auto* util = o.getComponent<UIButtonUtil>();
            if (!util || !*util->isActiveEnableSetting) return true;
            ++lists;
            std::istringstream entries(*util->enableSettingList);
            for (std::string entry; entries >> entry;) {
                std::string path = entry.substr(0, entry.rfind(':')), cls;
                if (auto slash = path.find('/'); slash != std::string::npos) {
                    cls = path.substr(slash + 1);
                    path = path.substr(0, slash);
                }
                auto* node = path == o.name() ? &o : o.findDeep(path);
                bool found = node && (cls.empty() || std::any_of(node->components().begin(), node->components().end(),
                                                                 [&](auto& c) { return c->className() == cls; }));
                if (!found) faults += "\n" + name + ": " + o.path() + " names " + entry;
            }
            return true;
        });
        root->destroy();
    }
    EXPECT_GT(lists, 20);
    EXPECT_EQ(faults, "");
    takeErrors();  // pictures the test has no package for: not what it looks at
}

// A popup's list is as tall as its rows, so that the popup ends below them; one that fills a box of a fixed height
// stays as tall as the box, and the veteran's many rows hide what a new account's few leave: a large empty frame
// below them. Every layout's popup lists take their height themselves, or say they keep their frame (a tab frame,
// a row pinned below, a view laid over the list), hidden tabs too.
TEST_F(LayoutClasses, EveryPopupsListTakesItsHeightOrKeepsItsFrame) {
    engine::installWidgets();
    startup::install();
    features::installBattleView();
    app::installFeatures();
    installKit();
    auto names = engine::Layouts::names();
    ASSERT_GT(names.size(), 100u);
    auto holder = engine::GameObject::create("Holder");
    holder->setActive(false);
    int fitted = 0;
    std::string faults;
    for (const auto& name : names) {
        auto* root = engine::Layouts::load(name, holder.get());
        if (!root) continue;
        root->visit([&](engine::GameObject& o) {
            auto* list = o.getComponent<engine::RecyclingList>();
            if (list && list->fitRows) ++fitted;
            if (testing_support::fillsFixedBox(o)) faults += "\n" + name + ": " + o.path();
            return true;
        });
        root->destroy();
    }
    EXPECT_GT(fitted, 40);
    EXPECT_EQ(faults, "") << "lists filling a box of a fixed height";
    takeErrors();
}

// A look that colours a node is undone by the looks that follow it: a slot, toast or map button shown again in
// another look shows that look's colours, not those an earlier look left (a reused shop card stayed sold out, a
// content opened on the world map stayed dim). Every layout's looks, taken after each other look, colour each node
// they leave shown as they do taken first.
TEST_F(LayoutClasses, EveryLookShowsItsColoursWhicheverLookCameBefore) {
    engine::installWidgets();
    startup::install();
    features::installBattleView();
    app::installFeatures();
    installKit();
    auto names = engine::Layouts::names();
    ASSERT_GT(names.size(), 100u);
    auto holder = engine::GameObject::create("Holder");
    holder->setActive(false);
    struct Node {
        bool active;
        std::vector<engine::Color> colors;
    };
    using State = std::map<engine::GameObject*, Node>;
    auto take = [](engine::GameObject& root) {
        State s;
        root.visit([&](engine::GameObject& o) {
            Node n{o.activeSelf(), {}};
            for (auto* g : o.getComponents<engine::Graphic>()) n.colors.push_back(g->color);
            s[&o] = std::move(n);
            return true;
        });
        return s;
    };
    auto put = [](const State& s) {
        for (auto& [o, n] : s) {
            o->setActive(n.active);
            auto graphics = o->getComponents<engine::Graphic>();
            for (size_t k = 0; k < graphics.size() && k < n.colors.size(); ++k) graphics[k]->color = n.colors[k];
        }
    };
    auto shown = [](const State& s, engine::GameObject* o, engine::GameObject& root) {
        for (; o && o != &root; o = o->parent())
            if (!s.at(o).active) return false;
        return true;
    };
    auto same = [](const engine::Color& a, const engine::Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    int switched = 0;
    std::string faults;
    for (const auto& name : names) {
        auto* root = engine::Layouts::load(name, holder.get());
        if (!root) continue;
        std::vector<engine::Looks*> all;
        root->visit([&](engine::GameObject& o) {
            for (auto* l : o.getComponents<engine::Looks>())
                if (l->count() > 1) all.push_back(l);
            return true;
        });
        auto loaded = take(*root);
        for (auto* looks : all) {
            for (int j = 0; j < looks->count(); ++j) {
                put(loaded);
                looks->active(j);
                auto first = take(*root);
                for (int i = 0; i < looks->count(); ++i) {
                    if (i == j) continue;
                    ++switched;
                    put(loaded);
                    looks->active(i);
                    looks->active(j);
                    auto after = take(*root);
                    for (auto& [o, n] : first) {
                        if (!shown(first, o, *root) || !shown(after, o, *root)) continue;
                        auto& m = after.at(o);
                        bool differs = n.colors.size() != m.colors.size();
                        for (size_t k = 0; !differs && k < n.colors.size(); ++k)
                            differs = !same(n.colors[k], m.colors[k]);
                        if (differs)
                            faults += "\n" + name + ": " + looks->gameObject().name() + " look " + std::to_string(j) +
                                      " after look " + std::to_string(i) + " leaves " + o->name() + "'s colour";
                    }
                }
            }
        }
        root->destroy();
    }
    EXPECT_GT(switched, 100);
    EXPECT_EQ(faults, "");
    takeErrors();
}

}  // namespace layout_classes_test

#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/SkeletonData.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}

namespace features {

/// Battles with hand-set captain trait levels: while switched on, the captain's traits build their effects at the
/// levels of a snapshot taken when it was switched on. Live captain code asks `testState`; a scene without this
/// component reads it off.
class CaptainTraitTest : public engine::Component {
    COMPONENT(CaptainTraitTest)
public:
    struct TraitData {
        int id = 0;
        int level = 0;
    };

    bool m_testState = false;
    std::vector<TraitData> traitDataList;

    /// The scene's trait test's flag; false when the scene has none.
    static bool testState();
    /// The snapshot's level of a trait; 0, with a warning, for a trait it does not hold.
    static int GetTestTraitLevel(int traitId);
    static CaptainTraitTest* instance();

    void TestEnable(bool on);
    void InitTestData();

protected:
    void awake() override;
    void onDestroy() override;
};

/// Fills a test scene with randomly dressed captain figures. Started on its own (no battle set up), it asks the
/// servers for every table first.
class TestCaptainGenerator : public engine::Component {
    COMPONENT(TestCaptainGenerator)
public:
    std::vector<int> dummyPlayerId;
    std::vector<std::shared_ptr<const engine::SkeletonData>> testCaptainSkins;
    std::vector<engine::Handle<engine::GameObject>> objList;

    void GenerateRandomCaptain(float x, float y, float z);
    void clearObj();

protected:
    void start() override;
    void update() override;
};

/// Switches between battle backgrounds with the number keys: 1 to 9 select the first nine, 0 the tenth.
class BgTestMain : public engine::Component {
    COMPONENT(BgTestMain)
public:
    std::vector<engine::Handle<engine::GameObject>> testBgList;
    engine::Handle<engine::GameObject> curActiveBg;

    /// Shows one background; an index past the end shows the last, one below 0 the first.
    void ShowBg(int index);

protected:
    void start() override;
    void update() override;
};

}  // namespace features

#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}

namespace testing_support {

/// Atlases of plain sprites of the given names in the asset facade, for a test that checks a picture is taken from
/// its own atlas; they are gone, with every atlas the facade held, when the object goes.
class TestAtlases {
public:
    using Atlas = std::pair<std::string, std::vector<std::string>>;
    explicit TestAtlases(const std::vector<Atlas>& atlases);
    ~TestAtlases();
    TestAtlases(const TestAtlases&) = delete;
    TestAtlases& operator=(const TestAtlases&) = delete;

private:
    std::shared_ptr<engine::GameObject> _host;
};

}  // namespace testing_support

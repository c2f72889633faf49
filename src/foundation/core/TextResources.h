#pragma once
#include <functional>
#include <optional>
#include <string>

namespace foundation {

/// Texts shipped with the game (the language file, small tables), read by path. The asset layer sets the reader
/// that finds them in the package; until then they are plain files under `root`.
class TextResources {
public:
    using Reader = std::function<std::optional<std::string>(const std::string& path)>;
    /// The text at `path`, or none when there is no such resource.
    static std::optional<std::string> load(const std::string& path);
    static void setReader(Reader reader) { _reader = std::move(reader); }
    static void setRoot(std::string root) { _root = std::move(root); }
    static const std::string& root() { return _root; }

private:
    static inline Reader _reader;
    static inline std::string _root = "package";
};

}  // namespace foundation

#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// The device's preference store: typed values under text keys that outlive a run of the game. Reads and writes
/// are served from memory at once; `save` writes every change since the last save to disk in one transaction, so a
/// process killed during a save leaves on disk either all the old values or all the new ones. The store also saves
/// when it is closed.
///
/// A file that cannot be opened, is damaged, or cannot be written (a full disk) gives one error line that names it,
/// and the game goes on with its values in memory. A damaged file is kept beside the new one as "<name>.damaged".
class PreferenceStore {
public:
    enum class Kind { Int, Int64, Float, Text };

    /// A store that lives in memory only.
    PreferenceStore();
    /// The store file "preferences.db" in `folder`, which is made when missing.
    explicit PreferenceStore(const std::string& folder);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool exists(std::string_view key) const;
    /// The kind a key was written with.
    std::optional<Kind> kindOf(std::string_view key) const;

    void setInt(std::string_view key, int value);
    void setInt64(std::string_view key, int64_t value);
    void setFloat(std::string_view key, float value);
    void setText(std::string_view key, std::string_view value);

    // The stored value, or `fallback` when the key has none or holds another kind.
    int getInt(std::string_view key, int fallback = 0) const;
    int64_t getInt64(std::string_view key, int64_t fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0) const;
    std::string getText(std::string_view key, std::string_view fallback = {}) const;
    /// The text under the key without a copy, or null.
    const std::string* findText(std::string_view key) const;

    void remove(std::string_view key);
    void removeAll();
    /// Writes the changes to disk now, after any background save still under way. False when they could not be
    /// written; they stay in memory and the next save tries again.
    bool save();
    /// Hands the changes to a writer thread of the store's own and returns at once: the game saves this way while
    /// it plays, so that no frame waits for the disk to sync. The writes keep their order with every other save; one
    /// that fails is told on the error log by the next save, which tries it again. Closing the store, or opening
    /// another on the same file, waits for them.
    void saveInBackground();

    /// Whether the values reach a file (false in memory, and after the file failed).
    bool persistent() const;
    /// The store file, empty for a store in memory.
    const std::string& path() const;

    /// $XDG_DATA_HOME/corvane, or ~/.local/share/corvane.
    static std::string defaultFolder();
    /// The store that the game uses; one in memory until the program installs its own.
    static PreferenceStore& current();
    static void install(std::shared_ptr<PreferenceStore> store);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine

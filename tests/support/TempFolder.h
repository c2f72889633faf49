#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace testing_support {

/// A test's own folder under the system's temporary folder, "corvane-NAME-PID": made empty with the guard and
/// removed with all it holds when the guard goes, whether the test passed, failed an assertion that returned early
/// or threw. A journey's store and accounts are tens of megabytes, and failed runs used
/// to leave them behind. `Unique` names make one folder at once, "corvane-NAME-PID-XXXXXX", for several in a process.
///
/// A failed test says where its folder was. With CORVANE_KEEP_TEMP=1 the folders of failed tests stay for a look
/// (and nothing is swept). Folders of the same name that a crashed or killed run left, whose process is gone, are
/// removed when the next guard of that name is made.
class TempFolder {
public:
    enum class Naming { ByProcess, Unique };
    explicit TempFolder(std::string_view name, Naming naming = Naming::ByProcess);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::string string() const { return _path.string(); }
    operator const std::filesystem::path&() const { return _path; }  // NOLINT(google-explicit-constructor)
    std::filesystem::path operator/(const std::filesystem::path& rest) const { return _path / rest; }

    /// Removes the entries of the temporary folder named PREFIX, a process id, and nothing or "-" and more, whose
    /// process has ended: what runs that crashed or were killed left behind.
    static void sweep(std::string_view prefix);
    /// Whether CORVANE_KEEP_TEMP asks to keep what failed tests leave.
    static bool keepForALook();

private:
    std::filesystem::path _path;
};

}  // namespace testing_support

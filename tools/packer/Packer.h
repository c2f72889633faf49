#pragma once
#include <filesystem>
#include <functional>
#include <string>

// The content packer: turns the content folder into the asset package, the built-in resources and the texts that
// the service server hands out. It rebuilds only the bundles whose inputs changed.
namespace packer {

struct Options {
    std::filesystem::path content;
    std::filesystem::path out;
    std::string package = "DefaultPackage";
    std::string version = "v2.10.1.1";
    /// Called with a line for each bundle built; nothing when quiet.
    std::function<void(const std::string&)> say;
};

struct Report {
    int built = 0;  // bundles made anew
    int kept = 0;   // bundles whose inputs had not changed
};

/// Where the results lie under the output folder.
std::filesystem::path packageFolder(const Options& options);     // out/yoo/<package>
std::filesystem::path resourcesFolder(const Options& options);   // out/resources
std::filesystem::path serviceTextsFile(const Options& options);  // out/service/texts/English

/// Packs; bad content throws a ContentError that names the file and line.
Report pack(const Options& options);

}  // namespace packer

#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/package/PackageFormat.h"

namespace packer {

/// One input file of a bundle: the name shown in errors (relative to the content folder) and its place on disk.
struct Input {
    std::string shown;
    std::filesystem::path path;
};

/// What making a bundle gives: its entries and the assets that they hold (their `bundle` is filled in later).
struct Built {
    std::vector<engine::package::BundleEntry> entries;
    std::vector<engine::package::AssetRecord> assets;
};

/// A bundle to make: what it is made of and how. It is made again only when a digest of its inputs and of `extra`
/// (settings and table rows that it depends on besides its files) changed.
struct Unit {
    std::string name;
    std::vector<Input> inputs;
    std::string extra;
    std::function<Built()> build;
};

}  // namespace packer

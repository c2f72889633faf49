#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "foundation/core/Log.h"

namespace test_support {

/// The warnings written while it lives that an enumeration name in a table or a reply could not be read.
struct NameWarnings {
    std::vector<std::string> lines;
    int listener = engine::Log::listen([this](engine::LogLevel written, std::string_view marked) {
        auto level = foundation::Log::severity(written, marked);
        auto line = foundation::Log::plain(marked);
        if (level == engine::LogLevel::Warning && line.find("[StringToEnum]") != std::string_view::npos)
            lines.emplace_back(line);
    });
    NameWarnings() = default;
    NameWarnings(const NameWarnings&) = delete;
    ~NameWarnings() { engine::Log::unlisten(listener); }
};

}  // namespace test_support

#pragma once
#include <string>

#include "engine/layout/Layouts.h"

namespace features {

/// Whether the package has the template of a place or ship; the path's last part names it.
inline bool shipsTemplate(const std::string& key) {
    auto base = key.substr(key.rfind('/') + 1);
    if (base.ends_with(".prefab")) base.resize(base.size() - 7);
    for (auto& name : engine::Layouts::names())
        if (name.ends_with(base) && (name.size() == base.size() || name[name.size() - base.size() - 1] == '/'))
            return true;
    return false;
}

}  // namespace features

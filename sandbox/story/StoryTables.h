#pragma once
#include "server/Json.h"

namespace sandbox {
/// Puts the cutscene and tutorial tables into the content table set.
void addStoryTables(json::object& set);
}  // namespace sandbox

#pragma once
// The publisher's manager lives with the rest of the SDK glue; this path is kept for the callers that name it.
#include "features/platform/sdk/AmbriskManager.h"

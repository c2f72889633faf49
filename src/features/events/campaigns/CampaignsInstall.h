#pragma once

namespace features {

/// Registers the campaigns' screens and slots.
void installCampaigns();

}  // namespace features

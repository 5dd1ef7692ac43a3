#pragma once

#include <string>

namespace tinterra {

// The content service's base URL as configured: the environment variable TINTERRA_CONTENT_BASE
// when this build follows it (builds for tests and debug builds) and it is set and not empty,
// else the value this build was made with. It is not checked here; the catalogue source applies
// the base URL rule.
std::string configuredContentBase();

// Whether this build lets the environment redirect the content service.
bool contentBaseFollowsEnvironment();

}  // namespace tinterra

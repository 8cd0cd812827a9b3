#pragma once

#include <functional>
#include <string>

namespace vz::platform {

// Opens the address in the system browser by running `xdg-open <url>` directly (no shell, so
// nothing in the address is interpreted). Only http:// and https:// addresses (scheme in any
// case) without control characters are opened; anything else is refused. Answers whether the
// browser was started (or, with a recorder set, recorded).
bool navigateToURL(const std::string& url);

// Test seam: while set, an accepted address goes to the recorder instead of starting a process.
// An empty function restores the real behaviour.
void setNavigateRecorder(std::function<void(const std::string& url)> recorder);

} // namespace vz::platform

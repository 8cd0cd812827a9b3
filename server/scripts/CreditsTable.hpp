#pragma once

#include "Database.hpp"

#include <cstdint>
#include <string>

namespace vz::server {

// The credits balance of each account (the table that credits.php keeps), for the scripts that
// charge or pay credits. A balance never goes below zero.
void createCreditsTable(Database::Lock& lock);
std::int64_t creditsBalance(Database::Lock& lock, const std::string& name);
// Adds the change (negative for a charge) and answers the new balance.
std::int64_t adjustCreditsBalance(Database::Lock& lock, const std::string& name,
                                  std::int64_t change);

} // namespace vz::server

// Paths the tests read their fixtures from.
#pragma once

#include <string>

namespace deadeye::test {

std::string FixturePath(const std::string& relative);

}  // namespace deadeye::test

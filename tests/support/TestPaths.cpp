// Paths the tests read their fixtures from.
#include "support/TestPaths.h"

namespace deadeye::test {

std::string FixturePath(const std::string& relative) { return std::string(DEADEYE_FIXTURES_DIR) + "/" + relative; }

}  // namespace deadeye::test

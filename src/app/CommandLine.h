// The deadeye command line: parses the subcommands and runs the chosen one.
#pragma once

namespace deadeye {

int RunCommandLine(int argc, char** argv);

}  // namespace deadeye

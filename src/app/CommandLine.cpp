// The deadeye command line.
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace deadeye {

int RunCommandLine(int argc, char** argv) {
    CLI::App app{"Deadeye, a first-person sniper game"};
    app.set_version_flag("--version", std::string("deadeye ") + DEADEYE_VERSION);
    app.require_subcommand(0, 1);
    CLI11_PARSE(app, argc, argv);
    return 0;
}

}  // namespace deadeye

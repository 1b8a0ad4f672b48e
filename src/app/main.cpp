// The deadeye executable's entry point.
#include "app/CommandLine.h"

int main(int argc, char** argv) { return deadeye::RunCommandLine(argc, argv); }

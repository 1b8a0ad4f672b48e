// The preference database's way to the file fault seam: a SQLite file system that forwards to
// the default one and asks the seam before each file call.
#pragma once

namespace deadeye {

class SqliteFaultVfs {
public:
    SqliteFaultVfs() = delete;
    // The file system to open a database with: this one while the seam is armed, else nullptr
    // (SQLite's own, untouched).
    static const char* NameForOpen();
};

}  // namespace deadeye

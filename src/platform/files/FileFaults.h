// A test seam of the file layer: makes one chosen file call of the game fail with a chosen errno.
#pragma once

#include <string_view>

namespace deadeye {

// The safe file operations and the preference store's database file ask Check() before each
// call they make to the system. Disarmed (the normal state) it answers 0 at once.
class FileFaults {
public:
    FileFaults() = delete;

    // Counts calls from now on; call number `failing` (from 0) among those named `only` (every
    // call when empty) and the `count - 1` after it fail with `error`. A negative `failing` fails
    // none and only counts.
    static void Arm(long failing, int error, std::string_view only = {}, long count = 1);
    static void Disarm();
    // Calls counted since Arm (of the kind it names).
    static long Calls();
    // Whether a fault has been delivered since Arm.
    static bool Delivered();
    static bool Armed();

    // 0 to make the call, else the errno it fails with.
    static int Check(std::string_view call);
};

}  // namespace deadeye

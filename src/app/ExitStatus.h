// Exit statuses of the deadeye executable that callers and scripts tell apart.
#pragma once

namespace deadeye::ExitStatus {

// The run or tool did its work but some progress (save file or balances) did not reach the disk.
inline constexpr int kNotKept = 3;
// `play`: no window, no OpenGL 3.3 or no window module; scripts fall back to a headless run.
inline constexpr int kNoWindow = 3;
// Another game or tool holds the data folder.
inline constexpr int kDataFolderInUse = 5;

}  // namespace deadeye::ExitStatus

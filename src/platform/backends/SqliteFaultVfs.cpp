// Forwarding SQLite file system whose file calls can be made to fail by the file fault seam.
#include "platform/backends/SqliteFaultVfs.h"

#include <sqlite3.h>

#include <cerrno>
#include <mutex>

#include "platform/files/FileFaults.h"

namespace deadeye {

namespace {

// SQLite reaches files through two tables of function pointers, and this code supplies both:
// MakeVfs fills the one for the file system, kMethods the one for an open file. NameForOpen
// registers the first when the seam is armed, and SQLite then calls Open, which builds a wrapper
// file around one opened by the default file system. From there a call either fails with a code
// from Injected before the real file is touched, or passes on with its arguments unchanged.
// Locking, closing, paths, clock and randomness skip the seam.
constexpr const char* kName = "deadeye-faults";

// A null name asks SQLite for its default file system, so this one must not be registered as the
// default, or its calls would forward to themselves.
sqlite3_vfs* Real() { return sqlite3_vfs_find(nullptr); }

// The wrapper's file: SQLite allocates szOsFile bytes, the real file lives right after this header.
struct FaultFile {
    // Must stay the first member: SQLite sees only a sqlite3_file pointer, which is cast back to
    // FaultFile.
    sqlite3_file base;
    // Points into the same block SQLite allocated for the wrapper, so it is not freed on its own.
    sqlite3_file* real;
};

sqlite3_file* RealFile(sqlite3_file* file) { return reinterpret_cast<FaultFile*>(file)->real; }

// The SQLite result a call fails with when the seam gives `error` (0: make the call).
int Injected(const char* call, int ioError) {
    const int error = FileFaults::Check(call);
    if (error == 0) return SQLITE_OK;
    // A full disk has one result whichever call meets it: ENOSPC at "fsync" gives SQLITE_FULL,
    // while EIO there gives SQLITE_IOERR_FSYNC.
    return error == ENOSPC ? SQLITE_FULL : ioError;
}

int Close(sqlite3_file* file) {
    sqlite3_file* real = RealFile(file);
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    // SQLITE_OK is zero, so the branch is taken only for an injected failure; the buffer is then
    // left as it was.
    if (int code = Injected("read", SQLITE_IOERR_READ)) return code;
    return RealFile(file)->pMethods->xRead(RealFile(file), buffer, amount, offset);
}
int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    // An injected failure comes before any byte is written, so it never leaves a partial write.
    if (int code = Injected("write", SQLITE_IOERR_WRITE)) return code;
    return RealFile(file)->pMethods->xWrite(RealFile(file), buffer, amount, offset);
}
int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    if (int code = Injected("ftruncate", SQLITE_IOERR_TRUNCATE)) return code;
    return RealFile(file)->pMethods->xTruncate(RealFile(file), size);
}
int Sync(sqlite3_file* file, int flags) {
    if (int code = Injected("fsync", SQLITE_IOERR_FSYNC)) return code;
    return RealFile(file)->pMethods->xSync(RealFile(file), flags);
}
int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    if (int code = Injected("fstat", SQLITE_IOERR_FSTAT)) return code;
    return RealFile(file)->pMethods->xFileSize(RealFile(file), size);
}
int Lock(sqlite3_file* file, int level) { return RealFile(file)->pMethods->xLock(RealFile(file), level); }
int Unlock(sqlite3_file* file, int level) { return RealFile(file)->pMethods->xUnlock(RealFile(file), level); }
int CheckReservedLock(sqlite3_file* file, int* out) {
    return RealFile(file)->pMethods->xCheckReservedLock(RealFile(file), out);
}
int FileControl(sqlite3_file* file, int op, void* arg) {
    return RealFile(file)->pMethods->xFileControl(RealFile(file), op, arg);
}
int SectorSize(sqlite3_file* file) { return RealFile(file)->pMethods->xSectorSize(RealFile(file)); }
int DeviceCharacteristics(sqlite3_file* file) {
    return RealFile(file)->pMethods->xDeviceCharacteristics(RealFile(file));
}
// Maps the shared memory that holds the index of a write-ahead log.
int ShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    if (int code = Injected("shm", SQLITE_IOERR_SHMMAP)) return code;
    return RealFile(file)->pMethods->xShmMap(RealFile(file), region, size, extend, out);
}
int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
    return RealFile(file)->pMethods->xShmLock(RealFile(file), offset, count, flags);
}
void ShmBarrier(sqlite3_file* file) { RealFile(file)->pMethods->xShmBarrier(RealFile(file)); }
int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return RealFile(file)->pMethods->xShmUnmap(RealFile(file), deleteFlag);
}
int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return RealFile(file)->pMethods->xFetch(RealFile(file), offset, amount, out);
}
int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return RealFile(file)->pMethods->xUnfetch(RealFile(file), offset, page);
}

// The leading 3 is the interface version: 2 brought the shared-memory methods and 3 Fetch and
// Unfetch. The entries are positional and must keep the order of SQLite's struct.
const sqlite3_io_methods kMethods = {3,         Close,   Read,     Write,     Truncate,    Sync,
                                     FileSize,  Lock,    Unlock,   CheckReservedLock, FileControl,
                                     SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier,
                                     ShmUnmap,  Fetch,   Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapper = reinterpret_cast<FaultFile*>(file);
    // A null method table tells SQLite there is nothing to close after a failed open, so it is set
    // before the first return and replaced only on success.
    wrapper->base.pMethods = nullptr;
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    wrapper->real->pMethods = nullptr;
    if (int code = Injected("open", SQLITE_CANTOPEN)) return code;
    // The name goes on as the same pointer, since SQLite may keep URI parameters in the memory
    // behind it.
    const int code = Real()->xOpen(Real(), name, wrapper->real, flags, outFlags);
    if (code == SQLITE_OK) wrapper->base.pMethods = &kMethods;
    return code;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    if (int code = Injected("unlink", SQLITE_IOERR_DELETE)) return code;
    return Real()->xDelete(Real(), name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    if (int code = Injected("access", SQLITE_IOERR_ACCESS)) return code;
    return Real()->xAccess(Real(), name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return Real()->xFullPathname(Real(), name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return Real()->xDlOpen(Real(), name); }
void DlError(sqlite3_vfs*, int size, char* out) { Real()->xDlError(Real(), size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return Real()->xDlSym(Real(), handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { Real()->xDlClose(Real(), handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return Real()->xRandomness(Real(), size, out); }
int Sleep(sqlite3_vfs*, int microseconds) { return Real()->xSleep(Real(), microseconds); }
int CurrentTime(sqlite3_vfs*, double* out) { return Real()->xCurrentTime(Real(), out); }
int GetLastError(sqlite3_vfs*, int size, char* out) { return Real()->xGetLastError(Real(), size, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return Real()->xCurrentTimeInt64(Real(), out); }

sqlite3_vfs MakeVfs() {
    sqlite3_vfs vfs{};
    vfs.iVersion = 2;
    // Room for the header and the real file behind it: a 16-byte header and a real file of 120
    // bytes make 136.
    vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + Real()->szOsFile;
    vfs.mxPathname = Real()->mxPathname;
    vfs.zName = kName;
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    return vfs;
}

}  // namespace

const char* SqliteFaultVfs::NameForOpen() {
    if (!FileFaults::Armed()) return nullptr;
    static std::once_flag registered;
    // Static because SQLite keeps the pointer it is given rather than a copy.
    static sqlite3_vfs vfs;
    std::call_once(registered, [] {
        // Registers the default file system, which MakeVfs reads its sizes from.
        sqlite3_initialize();
        vfs = MakeVfs();
        // The 0 keeps this from becoming the default, which Real depends on.
        sqlite3_vfs_register(&vfs, 0);
    });
    return kName;
}

}  // namespace deadeye

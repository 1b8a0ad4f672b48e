// Opening modules with the dynamic loader, beside the executable found through /proc.
#include "platform/app/SharedModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace deadeye {

namespace {

// Finds a module through the executable's own path, loads it, and looks up symbols in the
// resulting handle. Failures are returned as text, with the loader's part taken from dlerror,
// which clears its message once read, so it must be read once and straight after the failing call.
std::string LoaderError() {
    const char* message = dlerror();
    return message ? message : "unknown error of the dynamic loader";
}

}  // namespace

std::optional<SharedModule> SharedModule::OpenBesideExecutable(const std::string& fileName, std::string& error) {
    std::error_code failure;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure) {
        error = "cannot find the running executable: " + failure.message();
        return std::nullopt;
    }
    const std::string path = (executable.parent_path() / fileName).string();
    if (!std::filesystem::exists(path, failure)) {
        error = "the module " + path + " is missing";
        return std::nullopt;
    }
    // The path contains a slash, so dlopen searches no library folders. RTLD_LOCAL keeps the
    // module's symbols from resolving those of modules loaded later.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        error = "cannot load the module " + path + ": " + LoaderError();
        return std::nullopt;
    }
    return SharedModule(handle, path);
}

void* SharedModule::FindSymbol(const char* name, std::string& error) const {
    // Discards any older error, so the message below belongs to this lookup.
    dlerror();
    void* symbol = dlsym(handle_, name);
    if (!symbol) error = "the module " + path_ + " has no " + name + ": " + LoaderError();
    return symbol;
}

}  // namespace deadeye

// A shared module opened at run time from the executable's folder, and the functions it offers.
#pragma once

#include <optional>
#include <string>

namespace deadeye {

class SharedModule {
public:
    // Opens the module `fileName` that sits beside the running executable, binding all of its
    // symbols at once so that a module that does not fit this executable fails here rather than
    // midway. On failure returns nothing and says why in `error`. An opened module stays loaded
    // until the process ends: its code may still run from exit handlers.
    static std::optional<SharedModule> OpenBesideExecutable(const std::string& fileName, std::string& error);

    // The function the module exports under `name` (declared extern "C" there), or null with the
    // reason in `error`.
    template <typename Function>
    Function* Find(const char* name, std::string& error) const {
        return reinterpret_cast<Function*>(FindSymbol(name, error));
    }

    const std::string& path() const { return path_; }

private:
    SharedModule(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}
    void* FindSymbol(const char* name, std::string& error) const;

    void* handle_;
    std::string path_;
};

}  // namespace deadeye

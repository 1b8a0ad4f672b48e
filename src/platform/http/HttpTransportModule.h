// The network's transport as a module of its own, loaded only by runs that talk to a server, so
// that every other run starts without the transport's libraries.
#pragma once

#include <memory>
#include <string>

#include "platform/http/HttpClient.h"

namespace deadeye {

class HttpTransportModule {
public:
    // The module's file, looked for beside the executable.
    static constexpr const char* kFileName = "libdeadeye_http.so";
    // Its one entry point, of type EntryPoint: a new transport with default limits, owned by the
    // caller, or null with the reason written to `error`.
    static constexpr const char* kEntryPointName = "deadeye_create_http_transport";
    using EntryPoint = HttpClient*(std::string* error);

    // Loads the module and creates a transport. A module that is missing or cannot load, or a
    // transport that cannot start, gives nothing and the reason in `error`.
    static std::shared_ptr<HttpClient> Load(std::string& error);

    // Load, or when that fails one log line and the offline client, on which every request fails
    // as a network error: the run goes on without the network.
    static std::shared_ptr<HttpClient> LoadOrOffline();
};

}  // namespace deadeye

// The network module's entry point, found by name by the executable that loads the module.
#include <exception>
#include <string>
#include <type_traits>

#include "platform/backends/CurlHttpTransport.h"
#include "platform/http/HttpTransportModule.h"

extern "C" deadeye::HttpClient* deadeye_create_http_transport(std::string* error) {
    static_assert(std::is_same_v<decltype(deadeye_create_http_transport), deadeye::HttpTransportModule::EntryPoint>);
    try {
        return new deadeye::CurlHttpTransport();
    } catch (const std::exception& failure) {
        *error = std::string("the network transport cannot start: ") + failure.what();
        return nullptr;
    }
}

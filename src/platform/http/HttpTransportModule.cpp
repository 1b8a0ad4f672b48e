// Loading the network's transport module and creating its client.
#include "platform/http/HttpTransportModule.h"

#include <optional>

#include "platform/app/SharedModule.h"
#include "platform/http/NullHttpClient.h"
#include "platform/log/Log.h"

namespace deadeye {

std::shared_ptr<HttpClient> HttpTransportModule::Load(std::string& error) {
    const std::optional<SharedModule> module = SharedModule::OpenBesideExecutable(kFileName, error);
    EntryPoint* create = module ? module->Find<EntryPoint>(kEntryPointName, error) : nullptr;
    if (!create) return nullptr;
    // The module stays loaded for the rest of the process, so its destructor outlives the client.
    std::shared_ptr<HttpClient> client(create(&error));
    if (!client && error.empty()) error = "the module " + module->path() + " created no transport";
    return client;
}

std::shared_ptr<HttpClient> HttpTransportModule::LoadOrOffline() {
    std::string error;
    if (std::shared_ptr<HttpClient> client = Load(error)) return client;
    Log::Line("staying offline: ", error);
    return std::make_shared<NullHttpClient>();
}

}  // namespace deadeye

// Remote tuning values read from the remote-configuration client.
#include "services/RemoteValues.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/services/remoteconfig/RemoteConfigClient.h"

namespace deadeye {

namespace {
constexpr const char* kByPassKey = "MainMenuByPassToggle";
}

bool RemoteValues::ByPassToggle() {
    RemoteConfigClient& client = RemoteConfigClient::Current();
    const auto keys = client.Keys();
    // A client that knows nothing of the key answers the default.
    const bool known = std::find(keys.begin(), keys.end(), kByPassKey) != keys.end();
    const bool value = known ? client.GetValue(kByPassKey).AsBool() : true;
    Log::Line("Value for MainMenuByPassToggle is:", value ? "True" : "False");
    return value;
}

}  // namespace deadeye

// The public address and country lookups and their log lines.
#include "services/UserPropertyReporter.h"

#include <cstdio>

#include "platform/app/GameSettings.h"
#include "platform/core/Ref.h"
#include "platform/http/HttpDispatchSystem.h"
#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"
#include "services/TokenClassName.h"

namespace deadeye {

namespace {

// A reply goes to the log as one line of printable text, cut short when long, so that a
// hostile or broken service cannot forge log lines or flood the log.
constexpr std::size_t kLongestLoggedReply = 2048;

// The limit is tested before each input byte, not after, so an escape can run past it: with 2047
// characters written, a control byte adds four and makes 2051, and then the dots follow.
std::string LogSafe(const std::string& text) {
    std::string safe;
    for (std::size_t i = 0; i < text.size() && safe.size() < kLongestLoggedReply; ++i) {
        // Unsigned, so that bytes from 0x80 up are not negative and do not fall under the control
        // character test; they are copied unchanged.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') safe += "\\n";
        else if (c == '\r') safe += "\\r";
        else if (c == '\t') safe += "\\t";
        else if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            safe += escaped;
        } else safe += static_cast<char>(c);
    }
    if (safe.size() >= kLongestLoggedReply) safe += "...";
    return safe;
}

}  // namespace

void UserPropertyReporter::Reflect(Reflector<UserPropertyReporter>& r) { r.base<Behaviour>(); }
DEADEYE_REGISTER(UserPropertyReporter)

void UserPropertyReporter::Start() {
    // The two requests are independent: the country lookup does not wait for the address, nor use
    // it.
    RequestAddress();
    RequestCountry();
}

void UserPropertyReporter::PostEmptyForm(const std::string& url, std::function<void(const HttpResult&)> onReply) {
    // The callback runs before this method returns, with a made-up network failure, so callers
    // need no separate branch for a missing address.
    if (url.empty()) {
        HttpResult offline;
        offline.error = HttpError::Network;
        offline.errorText = "no address set";
        onReply(offline);
        return;
    }
    HttpRequest request = HttpRequest::PostForm(url, {});
    request.timeout = GameSettings::ServiceTimeout(request.timeout);
    HttpDispatchSystem::Current().sharedClient()->Send(std::move(request), std::move(onReply));
}

void UserPropertyReporter::RequestAddress() {
    PostEmptyForm(GameSettings::Text("ipLookupUrl"), [](const HttpResult& result) {
        // A failed lookup passes an empty string on, so the address line is logged either way. The
        // callback captures nothing and calls a static handler, so a late reply touches no member.
        OnAddress(result.Ok() ? TokenClassName::FromJson(result.body).ip : std::string());
    });
}

void UserPropertyReporter::RequestCountry() {
    const std::string base = GameSettings::Text("countryLookupUrl");
    // An empty base is passed on without externalIP, so that PostEmptyForm still sees it as
    // missing instead of sending to a bare IP.
    PostEmptyForm(base.empty() ? base : base + externalIP, [](const HttpResult& result) {
        if (!result.Ok()) {
            Log::Write("Network Error");
            OnCountry({});
            return;
        }
        Log::Line("Result Content: ", LogSafe(result.body));
        const std::string country = TokenClassName::FromJson(result.body).country;
        // Escaped again after parsing, because a JSON escape in the body, harmless as text,
        // becomes a real line break in the parsed string.
        Log::Line("Returning Country: ", LogSafe(country));
        OnCountry(country);
    });
}

void UserPropertyReporter::OnAddress(const std::string& ip) { Log::Line("User IP Is: ", LogSafe(ip)); }

void UserPropertyReporter::OnCountry(const std::string&) {}

}  // namespace deadeye

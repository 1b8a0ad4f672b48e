// One HTTP request as the game describes it; an HttpClient carries it out.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace deadeye {

enum class HttpMethod : std::int32_t { Get = 0, Post = 1, Put = 2, Delete = 3 };

std::string_view HttpMethodName(HttpMethod method);

// Name/value pairs in order; names may repeat.
using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    // An absolute http:// or https:// address; the client refuses every other scheme, and a NUL byte.
    std::string url;
    // Sent as given, an empty value as an empty header. Content-Length, Transfer-Encoding and Host
    // are the client's own and refused. A redirect to another origin carries only the Accept* and
    // Content-* headers: keys and tokens stay with the origin they were meant for.
    HttpFields headers;
    std::string body;
    // Limit for the whole exchange, from connecting to the last byte of the reply.
    std::chrono::milliseconds timeout{10'000};

    static HttpRequest Get(std::string url);
    // A POST of the fields as an HTML form; no fields send an empty form.
    static HttpRequest PostForm(std::string url, const HttpFields& fields);

    // application/x-www-form-urlencoded: "a=1&b=x+y", every byte but letters, digits and "*-._" escaped.
    static std::string EncodeForm(const HttpFields& fields);
};

}  // namespace deadeye

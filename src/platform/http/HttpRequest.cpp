// Request builders and the HTML form encoding.
#include "platform/http/HttpRequest.h"

namespace deadeye {

namespace {

// Builds GET and form POST requests and encodes name/value pairs for the form body. EncodeForm
// escapes each name and value separately, so a '&' or '=' inside the data can't be mistaken for a
// separator. The work is done on bytes, so a UTF-8 character outside ASCII becomes several
// escapes.
bool IsFormSafe(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '*' || byte == '-' || byte == '.' || byte == '_';
}

void AppendFormEncoded(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Read as unsigned so that both halves of a byte index kHex from 0 to 15: 0xC3 becomes "%C3",
    // where a negative char would shift to a negative index.
    for (unsigned char byte : text) {
        if (IsFormSafe(byte)) {
            out += static_cast<char>(byte);
        } else if (byte == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0f];
        }
    }
}

}  // namespace

std::string_view HttpMethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get: return "GET";
        case HttpMethod::Post: return "POST";
        case HttpMethod::Put: return "PUT";
        case HttpMethod::Delete: return "DELETE";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "GET";
}

HttpRequest HttpRequest::Get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

HttpRequest HttpRequest::PostForm(std::string url, const HttpFields& fields) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = std::move(url);
    request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    request.body = EncodeForm(fields);
    return request;
}

std::string HttpRequest::EncodeForm(const HttpFields& fields) {
    std::string encoded;
    for (const auto& [name, value] : fields) {
        // After the first pair the output holds at least "=", so even empty pairs are separated:
        // two of them give "=&=".
        if (!encoded.empty()) encoded += '&';
        AppendFormEncoded(encoded, name);
        encoded += '=';
        AppendFormEncoded(encoded, value);
    }
    return encoded;
}

}  // namespace deadeye

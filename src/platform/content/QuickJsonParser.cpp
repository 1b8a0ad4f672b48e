// Reading JSON text in one pass over its bytes, leaving what it does not take to nlohmann's parser.
#include "platform/content/QuickJsonParser.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace deadeye {

namespace {

using Json = nlohmann::json;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Space, tab, line feed and carriage return; one comparison for most other bytes.
bool IsSpace(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' && (byte == ' ' || byte == '\n' || byte == '\r' || byte == '\t');
}

// A byte that stands for itself inside a string: printable ASCII other than the quote and
// the backslash.
bool IsPlain(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
}

// Reads one document. Each step returns false as soon as the text leaves the quick path; the
// whole text then goes to the general parser, so no step needs to say why.
class Reader {
public:
    explicit Reader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    bool Document(Json& out) {
        SkipSpace();
        if (!Value(out, 0)) return false;
        SkipSpace();
        return at_ == end_;
    }

private:
    // Scans run on a local pointer: the member could alias the bytes read, which would make
    // the compiler store and load it for every byte. Indentation, most of a pretty-printed
    // file, goes eight spaces at a time.
    void SkipSpace() {
        const char* at = at_;
        for (;;) {
            while (end_ - at >= 8 && std::memcmp(at, "        ", 8) == 0) at += 8;
            if (at == end_ || !IsSpace(*at)) break;
            ++at;
        }
        at_ = at;
    }

    bool Take(char c) {
        if (at_ == end_ || *at_ != c) return false;
        ++at_;
        return true;
    }

    bool Value(Json& out, int depth) {
        if (at_ == end_) return false;
        switch (*at_) {
            case '{': return Object(out, depth + 1);
            case '[': return Array(out, depth + 1);
            case '"': {
                std::string text;
                if (!String(text)) return false;
                out = std::move(text);
                return true;
            }
            case 't': return Literal("true", out, Json(true));
            case 'f': return Literal("false", out, Json(false));
            case 'n': return Literal("null", out, Json(nullptr));
            default: return Number(out);
        }
    }

    bool Object(Json& out, int depth) {
        if (depth > QuickJsonParser::kMaxDepth) return false;
        ++at_;
        Json::object_t members;
        SkipSpace();
        if (!Take('}')) {
            do {
                SkipSpace();
                std::string key;
                if (at_ == end_ || *at_ != '"' || !String(key)) return false;
                SkipSpace();
                if (!Take(':')) return false;
                SkipSpace();
                // A repeated key keeps its last value, as with the general parser.
                if (!Value(members.try_emplace(std::move(key)).first->second, depth)) return false;
                SkipSpace();
            } while (Take(','));
            if (!Take('}')) return false;
        }
        out = Json(std::move(members));
        return true;
    }

    // The elements wait on one stack shared by every level, so each array is allocated once,
    // at its final size.
    bool Array(Json& out, int depth) {
        if (depth > QuickJsonParser::kMaxDepth) return false;
        ++at_;
        const std::size_t first = pending_.size();
        SkipSpace();
        if (!Take(']')) {
            do {
                SkipSpace();
                // Read aside: a nested array grows the stack, which would move an element read in place.
                Json element;
                if (!Value(element, depth)) return false;
                pending_.push_back(std::move(element));
                SkipSpace();
            } while (Take(','));
            if (!Take(']')) return false;
        }
        const auto from = pending_.begin() + static_cast<std::ptrdiff_t>(first);
        Json::array_t elements(std::make_move_iterator(from), std::make_move_iterator(pending_.end()));
        pending_.erase(from, pending_.end());
        out = Json(std::move(elements));
        return true;
    }

    // From the opening quote past the closing one.
    bool String(std::string& out) {
        ++at_;
        for (;;) {
            const char* run = at_;
            const char* at = at_;
            while (at != end_ && IsPlain(*at)) ++at;
            out.append(run, at);
            at_ = at;
            if (at_ == end_) return false;
            if (*at_ == '"') {
                ++at_;
                return true;
            }
            if (*at_ == '\\') {
                if (!Escape(out)) return false;
            } else if (!Utf8Sequence(out)) {
                return false;  // a control character or a byte that is not UTF-8
            }
        }
    }

    bool Escape(std::string& out) {
        ++at_;
        if (at_ == end_) return false;
        switch (*at_++) {
            case '"': out += '"'; return true;
            case '\\': out += '\\'; return true;
            case '/': out += '/'; return true;
            case 'b': out += '\b'; return true;
            case 'f': out += '\f'; return true;
            case 'n': out += '\n'; return true;
            case 'r': out += '\r'; return true;
            case 't': out += '\t'; return true;
            case 'u': return EscapedCodePoint(out);
            default: return false;
        }
    }

    // Four hex digits, or -1.
    int Hex4() {
        if (end_ - at_ < 4) return -1;
        int value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *at_++;
            const int digit = IsDigit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
            if (digit < 0) return -1;
            value = value * 16 + digit;
        }
        return value;
    }

    // After "\u": one code point, a surrogate pair taking two escapes; a lone half is malformed.
    bool EscapedCodePoint(std::string& out) {
        const int high = Hex4();
        if (high < 0 || (high >= 0xDC00 && high <= 0xDFFF)) return false;
        std::uint32_t point = static_cast<std::uint32_t>(high);
        if (high >= 0xD800 && high <= 0xDBFF) {
            if (!Take('\\') || !Take('u')) return false;
            const int low = Hex4();
            if (low < 0xDC00 || low > 0xDFFF) return false;
            point = 0x10000u + ((point - 0xD800u) << 10) + (static_cast<std::uint32_t>(low) - 0xDC00u);
        }
        if (point < 0x80) {
            out += static_cast<char>(point);
        } else if (point < 0x800) {
            out += static_cast<char>(0xC0u | (point >> 6));
            out += static_cast<char>(0x80u | (point & 0x3Fu));
        } else if (point < 0x10000) {
            out += static_cast<char>(0xE0u | (point >> 12));
            out += static_cast<char>(0x80u | ((point >> 6) & 0x3Fu));
            out += static_cast<char>(0x80u | (point & 0x3Fu));
        } else {
            out += static_cast<char>(0xF0u | (point >> 18));
            out += static_cast<char>(0x80u | ((point >> 12) & 0x3Fu));
            out += static_cast<char>(0x80u | ((point >> 6) & 0x3Fu));
            out += static_cast<char>(0x80u | (point & 0x3Fu));
        }
        return true;
    }

    // One well-formed UTF-8 sequence of two to four bytes (no overlong forms, no surrogates,
    // nothing past U+10FFFF), kept as it is.
    bool Utf8Sequence(std::string& out) {
        const auto lead = static_cast<unsigned char>(*at_);
        int continuations = 0;
        unsigned char low = 0x80, high = 0xBF;  // the allowed range of the first continuation byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            continuations = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            continuations = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            continuations = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (end_ - at_ <= continuations) return false;
        for (int i = 1; i <= continuations; ++i) {
            const auto next = static_cast<unsigned char>(at_[i]);
            if (next < low || next > high) return false;
            low = 0x80;
            high = 0xBF;
        }
        out.append(at_, static_cast<std::size_t>(continuations) + 1);
        at_ += continuations + 1;
        return true;
    }

    bool Digits() {
        if (at_ == end_ || !IsDigit(*at_)) return false;
        while (at_ != end_ && IsDigit(*at_)) ++at_;
        return true;
    }

    // A whole number is unsigned unless it has a minus sign; one that does not fit 64 bits, and
    // a fraction beyond the doubles' range, are the general parser's to settle.
    bool Number(Json& out) {
        const char* start = at_;
        const bool negative = Take('-');
        if (at_ == end_ || !IsDigit(*at_)) return false;
        if (!Take('0')) Digits();
        bool whole = true;
        if (Take('.')) {
            whole = false;
            if (!Digits()) return false;
        }
        if (Take('e') || Take('E')) {
            whole = false;
            if (!Take('+')) Take('-');
            if (!Digits()) return false;
        }
        if (whole && negative) return Convert<std::int64_t>(start, out);
        if (whole) return Convert<std::uint64_t>(start, out);
        return Convert<double>(start, out);
    }

    template <class N>
    bool Convert(const char* start, Json& out) {
        N number{};
        const auto [end, error] = std::from_chars(start, at_, number);
        if (error != std::errc() || end != at_) return false;
        out = number;
        return true;
    }

    bool Literal(std::string_view word, Json& out, Json value) {
        if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
        at_ += word.size();
        out = std::move(value);
        return true;
    }

    const char* at_;
    const char* end_;
    std::vector<Json> pending_;
};

}  // namespace

std::optional<nlohmann::json> QuickJsonParser::TryQuick(std::string_view text) {
    Json value;
    if (!Reader(text).Document(value)) return std::nullopt;
    return value;
}

nlohmann::json QuickJsonParser::Parse(std::string_view text) {
    if (auto value = TryQuick(text)) return std::move(*value);
    return nlohmann::json::parse(text.begin(), text.end());
}

}  // namespace deadeye

// Reading JSON text with simdjson into nlohmann::json values, leaving what it does not take to nlohmann's parser.
#include "platform/backends/SimdJsonParser.h"

#include <simdjson.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

namespace deadeye {

namespace {

using Json = nlohmann::json;
namespace ondemand = simdjson::ondemand;

constexpr std::size_t kFirstArrayRoom = 4;

template <typename Number, typename Source>
bool Read(Source& source, Json& out) {
    Number number{};
    if (source.template get<Number>().get(number)) return false;
    out = number;
    return true;
}

// Builds the value at `source` (the document itself, or a value inside it) into `out`. Any
// error simdjson reports ends the walk: the text then goes to the general parser, so the walk
// need not say why.
template <typename Source>
bool Build(Source& source, Json& out, int depth) {
    ondemand::json_type type;
    if (source.type().get(type)) return false;
    switch (type) {
        case ondemand::json_type::object: {
            if (depth == SimdJsonParser::kMaxDepth) return false;
            ondemand::object object;
            if (source.get_object().get(object)) return false;
            out = Json::object();
            auto& members = out.template get_ref<Json::object_t&>();
            for (auto member : object) {
                std::string_view key;
                ondemand::value value;
                if (member.unescaped_key().get(key) || member.value().get(value)) return false;
                // A repeated key keeps its last value, as the general parser's does.
                if (!Build(value, members[std::string(key)], depth + 1)) return false;
            }
            return true;
        }
        case ondemand::json_type::array: {
            if (depth == SimdJsonParser::kMaxDepth) return false;
            ondemand::array array;
            if (source.get_array().get(array)) return false;
            out = Json::array();
            auto& elements = out.template get_ref<Json::array_t&>();
            for (auto element : array) {
                ondemand::value value;
                if (element.get(value)) return false;
                // Most arrays of content are vectors and colours: room for four at once spares
                // them the growth by one, two and four.
                if (elements.empty()) elements.reserve(kFirstArrayRoom);
                if (!Build(value, elements.emplace_back(), depth + 1)) return false;
            }
            return true;
        }
        case ondemand::json_type::string: {
            std::string_view text;
            if (source.get_string().get(text)) return false;
            out = std::string(text);
            return true;
        }
        case ondemand::json_type::boolean: {
            bool flag = false;
            if (source.get_bool().get(flag)) return false;
            out = flag;
            return true;
        }
        case ondemand::json_type::null: {
            bool isNull = false;
            if (source.is_null().get(isNull) || !isNull) return false;
            out = nullptr;
            return true;
        }
        case ondemand::json_type::number: {
            // Each kind is read by its own getter, which rounds a double exactly as the
            // general parser does even past nineteen digits. An integer with a minus sign is
            // signed and one without unsigned there, so "-0" and "0" differ.
            ondemand::number_type kind;
            if (source.get_number_type().get(kind)) return false;
            if (kind == ondemand::number_type::floating_point_number) return Read<double>(source, out);
            if (source.is_negative()) return Read<std::int64_t>(source, out);
            return Read<std::uint64_t>(source, out);
        }
    }
    return false;
}

// The parser keeps its buffers between documents, and the text is copied into one with the
// room past its end that simdjson reads into, zeroed so that no byte of a longer earlier
// document follows the text.
struct ThreadParser {
    ondemand::parser parser;
    simdjson::padded_string text;
};

}  // namespace

std::optional<nlohmann::json> SimdJsonParser::TryQuick(std::string_view text) {
    thread_local ThreadParser reading;
    if (reading.text.data() == nullptr || reading.text.size() < text.size()) reading.text = simdjson::padded_string(text.size());
    std::memcpy(reading.text.data(), text.data(), text.size());
    std::memset(reading.text.data() + text.size(), 0, simdjson::SIMDJSON_PADDING);
    ondemand::document document;
    if (reading.parser.iterate(reading.text.data(), text.size(), reading.text.size() + simdjson::SIMDJSON_PADDING).get(document))
        return std::nullopt;
    Json value;
    if (!Build(document, value, 0)) return std::nullopt;
    // Past the last token there is no location: anything else is text after the value.
    if (document.current_location().error() != simdjson::OUT_OF_BOUNDS) return std::nullopt;
    return value;
}

nlohmann::json SimdJsonParser::Parse(std::string_view text) {
    if (auto value = TryQuick(text)) return std::move(*value);
    return nlohmann::json::parse(text.begin(), text.end());
}

}  // namespace deadeye

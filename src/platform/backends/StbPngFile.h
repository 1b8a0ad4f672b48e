// Reading and writing PNG pictures (screenshots) through stb_image and stb_image_write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace deadeye {

struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // RGBA, top row first
};

class StbPngFile {
public:
    // False, with the reason, when the file cannot be written.
    static bool Write(const std::string& path, const RgbaPicture& picture, std::string& error);
    // Empty, with the reason, when the file is missing or not a picture.
    static std::optional<RgbaPicture> Read(const std::string& path, std::string& error);
};

}  // namespace deadeye

// PNG files through stb.
#include "platform/backends/StbPngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace deadeye {

bool StbPngFile::Write(const std::string& path, const RgbaPicture& picture, std::string& error) {
    const std::size_t expected = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4;
    if (picture.width <= 0 || picture.height <= 0 || picture.pixels.size() != expected) {
        error = "no picture to write";
        return false;
    }
    if (stbi_write_png(path.c_str(), picture.width, picture.height, 4, picture.pixels.data(), picture.width * 4) == 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::optional<RgbaPicture> StbPngFile::Read(const std::string& path, std::string& error) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot be read");
        return std::nullopt;
    }
    RgbaPicture picture{width, height, {data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4}};
    stbi_image_free(data);
    return picture;
}

}  // namespace deadeye

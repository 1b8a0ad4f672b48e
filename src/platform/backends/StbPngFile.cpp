// PNG files through stb.
#include "platform/backends/StbPngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace deadeye {

namespace {

// Where stb's encoder sends the file's bytes; the first failed write stops the rest.
struct PngDestination {
    std::FILE* file = nullptr;
    int error = 0;  // errno of the first failed write
};

void WritePngBytes(void* context, void* data, int size) {
    auto& destination = *static_cast<PngDestination*>(context);
    if (destination.error != 0 || size <= 0) return;
    if (std::fwrite(data, 1, static_cast<std::size_t>(size), destination.file) != static_cast<std::size_t>(size))
        destination.error = errno != 0 ? errno : EIO;
}

}  // namespace

bool StbPngFile::Write(const std::string& path, const RgbaPicture& picture, std::string& error) {
    const std::size_t expected = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4;
    if (picture.width <= 0 || picture.height <= 0 || picture.pixels.size() != expected) {
        error = "no picture to write";
        return false;
    }
    PngDestination destination;
    destination.file = std::fopen(path.c_str(), "wb");
    if (destination.file == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    errno = 0;
    const bool encoded = stbi_write_png_to_func(WritePngBytes, &destination, picture.width, picture.height, 4,
                                                picture.pixels.data(), picture.width * 4) != 0;
    // Buffered bytes reach the disk (or fail to, on a full one) at the flush and the close.
    if (destination.error == 0 && std::fflush(destination.file) != 0) destination.error = errno;
    if (std::fclose(destination.file) != 0 && destination.error == 0) destination.error = errno;
    if (encoded && destination.error == 0) return true;
    error = "cannot write " + path + ": " + (encoded ? std::strerror(destination.error) : "the picture cannot be encoded");
    // A cut-short picture is no screenshot; only a plain file is removed, never a device.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
    return false;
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

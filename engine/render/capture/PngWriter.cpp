/*
 * Turns texel arrays into PNG files. Encode compresses the texels into memory through
 * stb_image_write, and Write puts those bytes on disk, logging the reason when a step fails. An
 * empty byte vector is Encode's sign of failure, so Write needs no second status from it. The
 * texel array must hold exactly width times height entries, bottom row first.
 */
#include "engine/render/capture/PngWriter.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wconversion"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {
// stb hands over its output through this callback, with `context` being the vector passed beside
// it. Appending keeps the bytes in order however many calls stb makes.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
}  // namespace

std::vector<uint8_t> PngWriter::Encode(int width, int height, std::span<const Color32> texels) {
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0 ||
        texels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return out;
    // Image files start with the top row; the last row of the array is the top of the picture.
    const auto* lastRow = reinterpret_cast<const uint8_t*>(texels.data() + static_cast<size_t>(height - 1) *
                                                                               static_cast<size_t>(width));
    // The negative stride makes stb walk from the top row back to the start of the array. A 2 x 3
    // picture starts at texel 4 with a stride of -8 bytes, so the rows are read at texels 4, 2 and
    // 0.
    stbi_write_png_to_func(Append, &out, width, height, 4, lastRow, -width * 4);
    return out;
}

bool PngWriter::Write(const std::string& path, int width, int height, std::span<const Color32> texels,
                      std::string* why) {
    auto fail = [&](std::string reason) {
        Log::Error("Could not write the image \"" + path + "\": " + reason + ".");
        if (why) *why = std::move(reason);
        return false;
    };
    // Encoding comes before the file is opened, so a picture that cannot be encoded does not
    // truncate a file already at `path`.
    std::vector<uint8_t> png = Encode(width, height, texels);
    if (png.empty()) return fail("there is no picture to encode");
    // errno keeps old values, so it is cleared to make sure a reason read below belongs to this
    // file.
    errno = 0;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return fail(errno ? std::strerror(errno) : "it cannot be opened");
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffered bytes, so a full disk may show up here first; the stream is
    // tested after it.
    file.close();
    if (!file) return fail(errno ? std::strerror(errno) : "it cannot be written");
    return true;
}

}  // namespace engine

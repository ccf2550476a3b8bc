/*
 * Loads PNG pictures by name from one folder and scales them to any requested pixel size. Size and
 * Raster both go through Load, which decodes a file on first use and keeps it as premultiplied
 * floats in _pictures. Raster hands those floats to Resample, which writes 8-bit RGBA that is
 * still premultiplied.
 */
#include "engine/web/PngImages.hpp"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine::web {

const PngImages::Picture* PngImages::Load(const std::string& name) {
    auto it = _pictures.find(name);
    if (it == _pictures.end()) {
        Picture picture;
        const std::string file = (_folder / (name + ".png")).string();
        int channels = 0;
        if (stbi_uc* pixels = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 4)) {
            const std::size_t count = std::size_t(picture.width) * std::size_t(picture.height);
            picture.premultiplied.resize(count * 4);
            // Colour is multiplied by alpha before any scaling, so that transparent pixels add no
            // colour of their own when neighbours are averaged at soft edges.
            for (std::size_t i = 0; i < count; ++i) {
                const float a = float(pixels[i * 4 + 3]) / 255.0f;
                for (int c = 0; c < 3; ++c)
                    picture.premultiplied[i * 4 + std::size_t(c)] =
                        float(pixels[i * 4 + std::size_t(c)]) / 255.0f * a;
                picture.premultiplied[i * 4 + 3] = a;
            }
            stbi_image_free(pixels);
        }
        // A file that failed to load is stored too, as an empty picture, so later calls return
        // null without touching the disk again.
        it = _pictures.emplace(name, std::move(picture)).first;
    }
    return it->second.premultiplied.empty() ? nullptr : &it->second;
}

bool PngImages::Size(const std::string& name, Float2& size) {
    const Picture* picture = Load(name);
    if (!picture) return false;
    size = Float2(float(picture->width), float(picture->height)) / float(kZoom);
    return true;
}

bool PngImages::Raster(const std::string& name, int width, int height, std::vector<std::uint8_t>& rgba) {
    const Picture* picture = Load(name);
    if (!picture || width <= 0 || height <= 0) return false;
    Resample(picture->premultiplied, picture->width, picture->height, width, height, rgba);
    return true;
}

std::vector<std::string> PngImages::Names() const {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(_folder, ec))
        if (entry.path().extension() == ".png") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

void Resample(const std::vector<float>& from, int fw, int fh, int tw, int th, std::vector<std::uint8_t>& to) {
    to.resize(std::size_t(tw) * std::size_t(th) * 4);
    const float sx = float(fw) / float(tw), sy = float(fh) / float(th);
    auto at = [&](int x, int y, int c) {
        x = std::clamp(x, 0, fw - 1);
        y = std::clamp(y, 0, fh - 1);
        return from[(std::size_t(y) * std::size_t(fw) + std::size_t(x)) * 4 + std::size_t(c)];
    };
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            // Shrinking on either axis averages areas: 3 pixels to 2 gives sx = 1.5, so target 0
            // takes source 0 with weight 1 and source 1 with weight 0.5, divided by 1.5.
            if (sx > 1.0f || sy > 1.0f) {
                // Every source pixel the target pixel covers, weighted by how much of it is covered.
                const float left = float(x) * sx, right = left + sx, top = float(y) * sy, bottom = top + sy;
                float total = 0.0f;
                for (int v = int(top); v < int(std::ceil(bottom)) && v < fh; ++v) {
                    const float wy = std::min(bottom, float(v + 1)) - std::max(top, float(v));
                    for (int u = int(left); u < int(std::ceil(right)) && u < fw; ++u) {
                        const float w = wy * (std::min(right, float(u + 1)) - std::max(left, float(u)));
                        for (int c = 0; c < 4; ++c)
                            sum[c] += w * at(u, v, c);
                        total += w;
                    }
                }
                for (float& s : sum)
                    s = total > 0.0f ? s / total : 0.0f;
            } else {
                // Enlarging blends the four nearest pixels, measured between pixel centres. From 2
                // pixels to 4, x = 0 gives u = -0.25, so u0 = -1 and fu = 0.75; at() clamps -1 to
                // 0 and the edge pixel repeats. At equal size fu and fv are 0, which copies the
                // pixel.
                const float u = (float(x) + 0.5f) * sx - 0.5f, v = (float(y) + 0.5f) * sy - 0.5f;
                const int u0 = int(std::floor(u)), v0 = int(std::floor(v));
                const float fu = u - float(u0), fv = v - float(v0);
                for (int c = 0; c < 4; ++c)
                    sum[c] = (at(u0, v0, c) * (1 - fu) + at(u0 + 1, v0, c) * fu) * (1 - fv) +
                             (at(u0, v0 + 1, c) * (1 - fu) + at(u0 + 1, v0 + 1, c) * fu) * fv;
            }
            std::uint8_t* p = &to[(std::size_t(y) * std::size_t(tw) + std::size_t(x)) * 4];
            for (int c = 0; c < 4; ++c)
                p[c] = std::uint8_t(std::lround(std::clamp(sum[c], 0.0f, 1.0f) * 255.0f));
        }
}

}  // namespace engine::web

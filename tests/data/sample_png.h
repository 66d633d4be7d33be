// A sample image as the data builder wrote it into a data set, decoded to straight RGBA rows, for the
// tests that look at the pictures themselves.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <utility>
#include <vector>

#include "tools/mkdata/dataset.h"

struct SamplePixels {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;  // rows top to bottom, 4 bytes a pixel
};

// The pixels of `game_path` in `set`; false (and no pixels) when it is missing or no PNG.
inline bool DecodeSamplePng(const mkdata::DataSet& set, const std::string& game_path, SamplePixels* out) {
    *out = SamplePixels{};
    const auto it = set.Files().find(game_path);
    if (it == set.Files().end()) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, it->second.data(), it->second.size())) return false;
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    const bool read = png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) != 0;
    if (!read) return false;
    out->w = static_cast<int>(image.width);
    out->h = static_cast<int>(image.height);
    out->rgba = std::move(rgba);
    return true;
}

// The same, as a test failure naming the file when it cannot be read.
inline SamplePixels SamplePng(const mkdata::DataSet& set, const std::string& game_path) {
    SamplePixels p;
    EXPECT_TRUE(DecodeSamplePng(set, game_path, &p)) << game_path << " is a PNG of the data set";
    return p;
}

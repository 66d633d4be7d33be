// What the pixels of an image's cells are, read once while loading (the field's map chips: where the
// map layer hides the water under it).
#pragma once

#include <cstdint>
#include <vector>

// Which cells of an image hide whatever lies under them: the image cut into cells of cell_w x cell_h
// (row by row, as KitLoadImageGrid numbers them), 1 for a cell whose every pixel is wholly opaque, else
// 0. Reads the pixels back, so it belongs to loading, not to a frame. Returns the number of cells, or
// -1 (and no cells) when the pixels cannot be read (before start-up, or with draws only recorded).
int KitOpaqueCells(int h, int cell_w, int cell_h, std::vector<std::uint8_t>* opaque);

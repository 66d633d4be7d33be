// Services of the menus that the data code and the battle use: the item genre lookup, the box the doll
// box scene shows, and the flags of which doll pose sheets exist.
#pragma once

#include <cstdint>

// The bag genre of an item (0-6; 5 battle items), 255 for no genre or an id above 1023 (logged).
std::uint8_t GetItemGenre(std::uint16_t item);

// The box (0-29) shown and edited by the doll box scene.
extern std::uint8_t box_scene_box;

// 1 when pose sheet img\%03d_%03d.png (species, costume) exists; read at start-up.
extern std::uint8_t DollSpriteLoadFlags[512][4];
void LoadDollImageFlags();

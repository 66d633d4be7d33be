// Stand-in of the item bag's opening call until the item bag scene is built: the doll menu's accessory
// choice asks it, and the bag returns to the scene given with nothing chosen (item 0).
#pragma once

#include <cstdint>

void OpenItemBag(std::uint8_t return_scene, int mode, int arg);
// The scene the bag stand-in returns to (SceneField until opened).
extern std::uint8_t item_bag_return_scene;

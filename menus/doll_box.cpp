// The doll box scene: its state, entry, init, frame states, cursor areas, settle and page turn.
#include "menus/doll_box.h"

DollBoxState doll_box = {};
DollBoxImages doll_box_images = {};

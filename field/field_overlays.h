// What events show on top of the field: the cut-scene bars, the map-name banner, the money box, the
// event picture, the narration and the gender choice. Drawn by the field drawing after the map.
#pragma once

#include <cstdint>

#include "app/geometry.h"
#include "field/field_scene.h"

// The backing of the banner and the money box (mapEfct\mapNameBase.png, loaded with the field images).
inline int& banner_image = map_name_base;
extern Vec2 narration_pos;                 // the screen centre
extern std::int32_t narration_arrow_frames;  // 0-47: the narration's arrow blinks every 24 frames

void DrawEventOverlays();
// The message window's lines in the text box at the foot of the screen (drawn half size, shown doubled).
void DrawMessageOverField();

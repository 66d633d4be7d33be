// Object services: what events, the step logic, the camera scroll and the drawing ask of the map
// objects (queue a command, busy and active, switch on and off, place, cell, facing, program, touch
// flag), the character images handed to other scenes, and the drawing of objects and their balloons.
#pragma once

#include <cstdint>

#include "app/geometry.h"

struct LiveFieldPositions;

// Ids above 1023 are refused or answered with the defaults each line names.
void QueueObjectAction(int id, int action, int direction, int parameter);
int IsObjectBusy(int id);
int IsObjectActive(int id);  // 0 above 1023
void SetObjectActive(int id, int map, int on, int no_save);
Vec2 GetObjectCell(int id);    // object 0's above 1023
void PlaceObject(int id, float x, float y, int level);
int GetObjectFacing(int id);  // object 0's above 1023
Vec2 GetCellAhead(int id);    // object 0's cell above 1023
Vec2 GetCameraFocusPixel();   // the object the camera scroll centres on
int GetObjectProgram(int id);     // 0 above 1023
int GetObjectTouchFlag(int id);   // 0 above 1023
int DirectionToObject(int id, float x, float y);
// Cell 0 of the girl's (1000) or boy's (1001) field sheet, or of object graphic 0-999; else -1.
int GetCharacterChip(int id);
// Cell 0-11 of the walking sheet of a doll species (graphic 400 + species); -1 past the sheet.
int GetDollChipCell(int species, int cell);

// Draws the object into the field layer, or (reflection) upside down four times enlarged into the
// reflection image; origin is the map's screen origin.
void DrawMapObject(int id, bool reflection, float origin_x, float origin_y);
void DrawObjectBalloon(int id, float origin_x, float origin_y);

// Where the player and every object stand now, for the save (the level in each object's state byte).
// The arrays behind the pointers stay valid until the next call.
void FillLiveFieldPositions(LiveFieldPositions* live);

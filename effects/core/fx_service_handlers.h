// Handlers that skills of several elements share outside the templates: the flash front layer of 168
// (also 730), the empty draw bracket of 173 (also 560) and the charged shot update of 203 (also 452).
// Registered by the effects that use them.
#pragma once

void SkillFx168DrawFront(int side);  // the flash over bale cells 3-5
void SkillFx173DrawFront(int side);  // bilinear, blend (17, 255), nearest: nothing drawn
int SkillFx203Update(int side);

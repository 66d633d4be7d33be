// FxCardVolley: nine cards thrown from beside the user at the target in three volleys of three, each
// volley a fan over -pi/16, 0 and +pi/16 about the aim. The update routine, its standard set-up and its
// members (identical but for the card scale); the cards are drawn by the skill's FxSpriteList member.
#pragma once

// A volley's set-up: slots 0-8 placed and aimed for `side`, with the given card scale.
using FxCardVolleySetUpFn = void (*)(int side, float scale);

// The standard set-up: every card at (U.x + 32 su dir, U.y), heading = the aim at T + (i div 3 - 1)
// pi/16, 12 px a call, angle heading + pi/2, alpha 0, launch frame 8 (i mod 3) + 1.
void FxCardVolleySetUp(int side, float scale);

// One call of the volley: the set-up call also makes the first wind-up call (user's pose 1); 16 wind-up
// calls; then the flight, whose 90th call hides the cards, sets the user's pose 0 and returns 0.
int FxCardVolley(int side, float scale, FxCardVolleySetUpFn set_up = FxCardVolleySetUp);

int FxCardVolleyUpdate58(int side);   // scale 2
int FxCardVolleyUpdate127(int side);  // scale 4 from here on
int FxCardVolleyUpdate233(int side);
int FxCardVolleyUpdate327(int side);
int FxCardVolleyUpdate421(int side);
int FxCardVolleyUpdate524(int side);
int FxCardVolleyUpdate623(int side);
int FxCardVolleyUpdate741(int side);

// The battle's five status animations played over a doll while a message waits: an ailment taking
// hold, a seal item at work, an accessory taking effect, a recovery and an ability's name banner. Each
// run function advances its animation once a frame and returns 1 while it runs, 0 when done; the
// battle screen draws what the state shows. Used by the battle phases and the skill rules.
#pragma once

#include <cstdint>

// Ailment, per side: started by zeroing the counter; cell 0 draws nothing.
extern std::int32_t ailment_anim_counter[2];
extern std::int32_t ailment_anim_cell[2];
// Seal: seal items are 531..534; any other item means none. Plays over the side opposite the user.
constexpr int kFirstSealItem = 531;
constexpr int kLastSealItem = 534;
extern std::int32_t seal_item;
extern std::int32_t seal_anim_counter;
extern std::int32_t seal_anim_alpha;
extern std::int32_t item_user_side;
// Accessory (its five sparkle points are sparkle_points[0..4], offsets from the doll's sprite point).
extern std::int32_t acc_anim_side;
extern std::int32_t acc_anim_counter;
extern std::int32_t acc_anim_alpha;
extern double acc_anim_scale;
// Recovery: kind 0..2 picks a row of the recovery sheets; started by zeroing the counter.
extern std::int32_t recovery_side;
extern std::int32_t recovery_kind;
extern std::int32_t recovery_counter;
extern std::int32_t recovery_alpha;
// Ability banner, per side: started by zeroing the counter; one banner sound per drawn frame.
extern std::int32_t banner_counter[2];
extern std::int32_t banner_se_played;
// The two 206 x 22 banner images (with alpha), made by the battle begin when missing.
extern int ability_banner_canvas[2];

// The idle values the battle begin sets: nothing shows until a caller starts an animation.
void ResetStatusAnims();

int RunAilmentAnim(int side, std::uint8_t ailment);
int RunSealAnim();
void StartAccessoryAnim(int side);
int RunAccessoryAnim();
int RunRecoveryAnim();
int RunAbilityBanner(int side, int hold);
// The side's banner starts again from its first frame on the next RunAbilityBanner.
void ResetAbilityBanner(int side);

// The draws, called by the battle screen every drawn frame in this order. Each leaves blend 17 at 255,
// nearest sampling and the game buffer as the draw target.
void DrawAilmentAnim();
void DrawSealAnim();
void DrawAccessoryAnim();
void DrawRecoveryAnim();
// Also allows the next frame's banner sound again.
void DrawAbilityBanner();
// The banner's x on the screen after `n` frames, for a name `text_width` pixels wide.
int AbilityBannerX(int side, int n, int text_width);

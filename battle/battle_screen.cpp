// The battle screen's drawing (see battle_screen.h).
#include "battle/battle_screen.h"

#include "app/main_loop_state.h"
#include "app/window.h"
#include "battle/status_anims.h"
#include "kit/gfx.h"
#include "kit/window.h"

void DrawBattle() {
    if (!KitIsWindowed() && !KitIsWindowActive()) return;
    if (!draw_this_frame) return;
    KitSetDrawTarget(game_buffer);
    DrawAilmentAnim();
    DrawSealAnim();
    DrawAccessoryAnim();
    DrawRecoveryAnim();
    DrawAbilityBanner();
}

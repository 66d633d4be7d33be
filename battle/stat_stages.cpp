// Stat-stage changes (see stat_stages.h).
#include "battle/stat_stages.h"

#include <cstdio>
#include <cstdlib>

#include "app/sound.h"
#include "app/text_draw.h"
#include "battle/battle_message.h"
#include "battle/battle_records.h"
#include "battle/abilities.h"
#include "battle/entry_anims.h"
#include "battle/status_anims.h"
#include "battle/skill_use.h"

// Indexed directly by stat type. Entry 6 is empty, so a message for type 6 would print an empty
// name, and TypeName returns "" for any type past 9.
const char kStatTypeNames[10][16] = {"ＨＰ", "集弾", "集防", "散弾", "散防", "俊敏", "", "命中", "回避", "痛烈率"};

// One arrow per side, indexed by the side after it is masked to 0 or 1, so a side value outside
// 0..1 cannot index past the array.
StageArrow stage_arrows[2];

namespace {

// Outer step of ChangeStatStage, kept in work.change_step between frames. Steps 10 and 20 are the
// refusal branches, and kChangeDone falls to the default, which returns 0 on every later call
// until ResetStatStageChange.
enum ChangeStep : std::int32_t {
    kChangeStart = 0,
    kChangeRun = 1,
    kChangeAnswerBanner = 2,
    kChangeAnswerRaise = 3,
    kChangeVeilMessage = 10,
    kChangeAbilityBanner = 20,
    kChangeAbilityMessage = 21,
    kChangeDone = 100,
};

// Inner step of RunStatStageChange, kept in work.run_step. kRunDone also falls to the default, so
// a finished run stays finished until run_step is set back to kRunStart.
enum RunStep : std::int32_t {
    kRunStart = 0,
    kRunArrowRise = 1,
    kRunArrowHold = 2,
    kRunArrowFall = 3,
    kRunMessage = 10,
    kRunLimitMessage = 11,
    kRunDone = 100,
};

// With this step the arrow's strength rises from 0 to 255 in 11 frames (24 x 11 = 264, clamped to
// 255). It then holds for kArrowHoldFrames and falls back past 0 in another 11 frames.
constexpr int kArrowStep = 24;
constexpr int kArrowHoldFrames = 30;
constexpr int kSeStageUp = 58;
constexpr int kSeStageDown = 59;

// A single instance serves every change, so only one stage change can run at a time. stage_before
// lets the answering abilities see whether the stage actually fell, amount is the applied change
// used in the message, and the sign of refused_delta picks the "no higher" or "no lower" wording.
struct StageChangeWork {
    std::int32_t change_step;
    std::int32_t change_hold;
    std::int32_t run_step;
    std::int32_t run_hold;
    std::int32_t arrow_frames;
    std::int8_t stage_before;
    std::int32_t amount;
    std::int32_t refused_delta;
};
StageChangeWork work;

const char* TypeName(std::uint8_t type) { return type < 10 ? kStatTypeNames[type] : ""; }

int OtherAbility(int side) { return battle_sides[side ^ 1].doll.ability; }

// The message of a change of m stages (m != 0).
void FormatChangeMessage(char (&text)[kBattleMessageBytes], int side, std::uint8_t type, int m) {
    char name[kBattleNameBytes];
    FormatBattleDollName(name, side);
    if (m == 1 || m == -1) {
        std::snprintf(text, sizeof(text), m > 0 ? "%sの %sが\\n上がった！" : "%sの %sが\\n下がった！", name,
                      TypeName(type));
        return;
    }
    char count[16];
    FormatFullWidthNumber(count, sizeof(count), std::abs(m), 1);
    std::snprintf(text, sizeof(text), m > 0 ? "%sの %sが\\n%s段階 上がった！" : "%sの %sが\\n%s段階 下がった！", name,
                  TypeName(type), count);
}

}  // namespace

// Needed before each new change, because both steps stay at their done values after a change ends.
// The other work fields are refilled when a change starts.
void ResetStatStageChange() {
    work.change_step = kChangeStart;
    work.change_hold = 0;
    work.run_step = kRunStart;
    work.run_hold = 0;
}

// Returns 0 at once when the doll is not in play or the type is 0. The change reported and
// animated is the value ClampStatStage returns, not the raw delta. When the arrow is animated,
// *done is set as the arrow vanishes, before the message; it is never set when animate is 0.
int RunStatStageChange(std::uint8_t type, std::uint8_t* done, int side, std::int8_t delta, int show, int animate) {
    side &= 1;
    BattleDoll& doll = battle_sides[side].doll;
    StageArrow& arrow = stage_arrows[side];
    char text[kBattleMessageBytes];
    switch (work.run_step) {
    case kRunStart: {
        if (!IsDollInPlay(doll) || type == 0) return 0;
        const int m = ClampStatStage(doll, delta, type, 0);
        // Nothing fits at the stage limit. With show set, the at-limit message runs instead;
        // without it, the call ends silently with no stage change.
        if (m == 0) {
            if (!show) return 0;
            work.refused_delta = delta;
            work.run_step = kRunLimitMessage;
            return 1;
        }
        // The stage changes on the first frame, so anything reading the stage while the arrow and
        // message play already sees the new value.
        AddStatStage(&doll, static_cast<std::int8_t>(m), type);
        work.amount = m;
        if (animate) {
            arrow.kind = m > 0 ? 1 : 2;
            arrow.strength = 0;
            PlaySe(m > 0 ? kSeStageUp : kSeStageDown);
            work.run_step = kRunArrowRise;
        } else {
            arrow = {};
            work.run_step = kRunMessage;
        }
        return 1;
    }
    case kRunArrowRise:
        arrow.strength += kArrowStep;
        if (arrow.strength >= 255) {
            arrow.strength = 255;
            work.arrow_frames = 0;
            work.run_step = kRunArrowHold;
        }
        return 1;
    case kRunArrowHold:
        if (++work.arrow_frames >= kArrowHoldFrames) work.run_step = kRunArrowFall;
        return 1;
    case kRunArrowFall:
        arrow.strength -= kArrowStep;
        if (arrow.strength <= 0) {
            arrow = {};
            if (done) *done = 1;
            work.run_step = kRunMessage;
        }
        return 1;
    case kRunMessage:
        FormatChangeMessage(text, side, type, work.amount);
        // RunBattleMessage returns nonzero while its message is still showing; run_hold is that
        // message's own frame counter.
        if (RunBattleMessage(text, &work.run_hold)) return 1;
        work.run_step = kRunDone;
        return 0;
    case kRunLimitMessage: {
        char name[kBattleNameBytes];
        FormatBattleDollName(name, side);
        std::snprintf(text, sizeof(text),
                      work.refused_delta > 0 ? "%sの %sは\\nもう 上がらない！" : "%sの %sは\\nもう 下がらない！", name,
                      TypeName(type));
        if (RunBattleMessage(text, &work.run_hold)) return 1;
        work.run_step = kRunDone;
        return 0;
    }
    default:
        return 0;
    }
}

// Ability 264 turns the delta round and 310 doubles it, both before any check. For example, a
// delta of -1 against ability 264 becomes +1, and a delta of 2 against ability 310 becomes 4. A
// result of 0, a type outside 1..9 or type 6 returns 0 without touching the step.
int ChangeStatStage(std::uint8_t type, int side, std::int8_t delta, int show, int animate, int self,
                    std::uint8_t* done) {
    side &= 1;
    BattleDoll& doll = battle_sides[side].doll;
    int d = delta;
    if (doll.ability == 264) d = -d;
    if (doll.ability == 310) d *= 2;
    if (d == 0 || type < 1 || type > 9 || type == 6) return 0;
    const auto change = static_cast<std::int8_t>(d);
    char text[kBattleMessageBytes];
    char name[kBattleNameBytes];
    switch (work.change_step) {
    case kChangeStart:
        // The stage is recorded before the run so that step kChangeRun can tell afterwards whether
        // it really fell.
        work.stage_before = static_cast<std::int8_t>(GetStatStage(type, doll));
        work.run_step = kRunStart;
        // Only a lowering made by the other side can be refused. Without show, a refusal ends at
        // once and returns 0, with no banner or message.
        if (!self && d < 0) {
            if (doll.veil_turns > 0) {
                work.change_step = show ? kChangeVeilMessage : kChangeDone;
                return show ? 1 : 0;
            }
            const int other = OtherAbility(side);
            if ((doll.ability == 261 && other != 261) || (doll.ability == 280 && type == kStatTypeAccuracy && other != 293)) {
                banner_counter[side] = 0;
                work.change_step = show ? kChangeAbilityBanner : kChangeDone;
                return show ? 1 : 0;
            }
        }
        work.change_step = kChangeRun;
        // The run starts in this same frame rather than one frame later.
        [[fallthrough]];
    case kChangeRun:
        if (RunStatStageChange(type, done, side, change, show, animate)) return 1;
        // The answer fires only when the stage actually dropped and the change came from the other
        // side. A change clamped to 0 at the limit therefore triggers nothing.
        if (GetStatStage(type, doll) < work.stage_before && !self && (doll.ability == 262 || doll.ability == 263)) {
            banner_counter[side] = 0;
            work.change_step = kChangeAnswerBanner;
            return 1;
        }
        work.change_step = kChangeDone;
        return 0;
    case kChangeAnswerBanner:
        if (RunAbilityBanner(side, 0)) return 1;
        // The first run ended at kRunDone, so its step must be rewound before the answering raise
        // can start.
        work.run_step = kRunStart;
        work.change_step = kChangeAnswerRaise;
        return 1;
    case kChangeAnswerRaise:
        // The raise goes straight to RunStatStageChange. Abilities 264 and 310 and the refusal
        // checks therefore do not touch it: ability 262 raises type 1, and 263 raises type 3, each
        // by 2 stages, shown and animated.
        if (RunStatStageChange(doll.ability == 262 ? 1 : 3, nullptr, side, 2, 1, 1)) return 1;
        work.change_step = kChangeDone;
        return 0;
    case kChangeVeilMessage:
        FormatPlainDollName(name, side);
        std::snprintf(text, sizeof(text), "%sは 純水のベールで\\n能力が 下がらない！", name);
        if (RunBattleMessage(text, &work.change_hold)) return 1;
        work.change_step = kChangeDone;
        return 0;
    case kChangeAbilityBanner:
        if (RunAbilityBanner(side, 0)) return 1;
        // Ability 280's refusal shows only the banner; only ability 261 follows it with the
        // refusal message.
        if (doll.ability != 261) {
            work.change_step = kChangeDone;
            return 0;
        }
        work.change_step = kChangeAbilityMessage;
        return 1;
    case kChangeAbilityMessage:
        FormatPlainDollName(name, side);
        std::snprintf(text, sizeof(text), "%sの %sは\\n下がらない！", name, TypeName(type));
        if (RunBattleMessage(text, &work.change_hold)) return 1;
        work.change_step = kChangeDone;
        return 0;
    default:
        return 0;
    }
}

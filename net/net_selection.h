// Team selection and exchange: each player picks three to six of the own offered dolls within three
// minutes while seeing the peer's, may look at a doll's status, then both selections are traded.
// Run by the network scene in sub-states 4 and 5.
#pragma once

#include <cstdint>

#include "data/doll_records.h"

enum NetSelectMode : std::int32_t {
    kSelectPicking = 0,
    kSelectExchanging = 1,
    kSelectOpenStatus = 2,
    kSelectBackFromStatus = 3,
};

constexpr int kNoPick = 255;
constexpr std::int32_t kSelectionLimitMs = 180000;
// How long after the selection's own limit the peer's selection may still come.
constexpr std::int32_t kPeerSelectionGraceMs = 30000;

struct NetSelectState {
    std::int32_t select_mode;
    std::int32_t select_cursor;
    std::int32_t on_ok_button;
    std::int32_t pick_count;
    std::int32_t picks[6];
    std::int32_t max_picks;
    std::int32_t ok_allowed;
    std::int32_t exchange_step;
    std::int32_t exchange_wait_frames;
    std::int32_t select_fade;
    std::int32_t select_fade_rising;
    std::uint8_t select_after_fade;
};
extern NetSelectState net_select;
extern PartyDoll net_status_dolls[6];

void BeginNetSelection();
void RunNetSelection();
void StepSelectionFade();
// 1 waiting, 0 both selections are in, -1 failed.
int ExchangeSelection();
void DrawNetSelection();
// The colour of the time left: black from 30 s up, orange from 10 s, red below.
unsigned SelectionClockColour(std::int32_t left_ms);

// The doll status screen (scene 13): one doll on three sliding pages (profile, stats, skills), stepping
// through up to 30 dolls and reordering a party doll's skills. Opened by the doll menu, the doll box and
// the network team selection, which fill its entries first.
#pragma once

#include <cstdint>

#include "data/doll_records.h"

enum DollStatusViewMode : std::uint8_t {
    kStatusParty = 0,        // the player's party: skills may be reordered
    kStatusBox = 1,          // a box
    kStatusBattleTeam = 2,   // a battle or network team
    kStatusReincarnate = 3,  // a choice for reincarnation
};

enum DollStatusState : std::uint8_t {
    kStatusInit = 0,
    kStatusLoad = 1,
    kStatusSpriteLoad = 2,
    kStatusFadeIn = 3,
    kStatusMain = 4,
    kStatusOtherDoll = 5,
    kStatusFadeOut = 6,
    kStatusFree = 7,
};

constexpr int kStatusEntryCount = 30;
constexpr float kStatusPanelHidden = -263.0f;

struct DollStatusView {
    std::uint16_t entry_species[kStatusEntryCount];  // 0 = empty entry (skipped)
    PartyDoll* entries[kStatusEntryCount];
    std::int32_t current, pending;
    std::uint8_t view_mode;
    std::uint8_t return_scene;
    std::uint8_t time_limited;
    std::uint8_t state;
    std::int32_t wait_frames;
    std::int32_t fade;
    std::int8_t page;  // 0 profile, 1 stats, 2 skills
    float stats_offset, skills_offset;
    std::uint8_t order_mode;
    std::int8_t order_cursor;
    std::uint8_t order_first;  // 255 none
    float detail_offset;
};
extern DollStatusView doll_status_view;

// The shown doll: a copy of the current entry and its decoded core, refreshed every drawn frame.
extern PartyDoll doll_status_party;
extern DollCore doll_status_core;

// All 30 entries empty.
void ResetDollStatusView();
// view mode, return scene and time limit; current = index (0 when 30 or more); state 0 and the order
// mode cleared.
void OpenDollStatus(int index, std::uint8_t view_mode, std::uint8_t return_scene, std::uint8_t time_limited);
// Entry i (ignored above 29) shows this record.
void SetDollStatusEntry(int i, PartyDoll* record);
// Exchanges skill slots a and b of the record with their SP, re-encodes it and recomputes its level.
void SwapDollSkills(PartyDoll* record, int a, int b);
// The screen's 17 images (dat\vh_dat3\doll\status), queued in the load state, deleted when it closes.
struct DollStatusImages {
    int hp_green, hp_red, hp_yellow, exp_bar, back, csr_mask, doll_csr, base[3];
    int indivi[16], skill_tag, skill_base, skill_pos[4], skill_csr, seal[6], lv50;
};
extern DollStatusImages doll_status_images;
void QueueDollStatusImages();
void FreeDollStatusImages();
// The driver (scene 13) and its main-state input.
void DollStatusScene();
void DollStatusInput();
void DrawDollStatus();
// When the screen returns to the doll box (scene 18) the box puts its cursor on `current`; the doll box
// scene installs this.
extern void (*doll_status_box_return)(int current, std::uint8_t view_mode);

// ---- Rules the page draws by ----
// The place line of a doll met at `place`, into out (at most size - 1 bytes, cut on a character).
void FormatPlaceMet(std::uint16_t place, char* out, int size);
// True when the doll (its ability 311 at half HP or less) is drawn and counted as species 300 form 1.
bool StatusUsesAltForm(const PartyDoll& doll, const DollCore& core);
// Frames per portrait cell: L (by the minute met) times 1, 2 or 4 (by HP).
int PortraitPeriod(const DollCore& core, int hp, int max_hp);
// True when the doll's own species and style could learn the skill (no "！" before its name).
bool IsSkillOwnToDoll(std::uint16_t skill, const DollCore& core);

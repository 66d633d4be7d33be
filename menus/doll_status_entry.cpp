// The doll status screen's records, its opening calls, the place-met lines and the skill swap (see
// doll_status.h).
#include <cstdio>
#include <cstring>

#include "app/settings.h"
#include "app/text_draw.h"
#include "data/data_tables.h"
#include "data/text_tables.h"
#include "kit/sjis.h"
#include "menus/doll_status.h"
#include "menus/menu_scenes.h"

DollStatusView doll_status_view = {};
PartyDoll doll_status_party;
DollCore doll_status_core;
// Filled by LoadDollSealMapMessages and picked by FormatPlaceMet: row 0 for place 0, row 1 for
// places 1 to 511 (its \t is replaced by the map name), row 2 for place 512 and above.
char place_met_texts[3][160];
void (*doll_status_box_return)(int current, std::uint8_t view_mode) = nullptr;

void ResetDollStatusView() {
    // Only the cached species are zeroed; the record pointers in entries keep their old values.
    for (std::uint16_t& species : doll_status_view.entry_species) species = 0;
}

void OpenDollStatus(int index, std::uint8_t view_mode, std::uint8_t return_scene, std::uint8_t time_limited) {
    DollStatusView& v = doll_status_view;
    v.view_mode = view_mode;
    v.return_scene = return_scene;
    v.time_limited = time_limited;
    // An index outside 0..kStatusEntryCount-1 opens the first entry instead, so the screen always
    // starts on a valid slot.
    v.current = index >= 0 && index < kStatusEntryCount ? index : 0;
    v.state = kStatusInit;
    v.order_mode = 0;
    v.order_cursor = 0;
    v.order_first = 255;
    v.detail_offset = 0;
}

// The record is kept by pointer, not copied into the view; its species is cached by unscrambling
// the stored core into a local, and a null record caches 0. Slots out of range are ignored.
void SetDollStatusEntry(int i, PartyDoll* record) {
    if (i < 0 || i >= kStatusEntryCount) return;
    doll_status_view.entries[i] = record;
    DollCore core;
    doll_status_view.entry_species[i] = record ? UnscrambleDollCore(&record->stored, &core)->species : 0;
}

// Skill slots run 0..3. The core is unscrambled, the two skills and their matching sp values are
// swapped together so the two arrays stay paired, the core is scrambled back and the level is
// recomputed from its exp and species.
void SwapDollSkills(PartyDoll* record, int a, int b) {
    if (!record || a < 0 || a > 3 || b < 0 || b > 3) return;
    DollCore core;
    UnscrambleDollCore(&record->stored, &core);
    const std::uint16_t skill = core.skills[a];
    core.skills[a] = core.skills[b];
    core.skills[b] = skill;
    const std::uint8_t sp = record->sp[a];
    record->sp[a] = record->sp[b];
    record->sp[b] = sp;
    ScrambleDollCore(&record->stored, &core);
    record->level = static_cast<std::uint8_t>(LevelFromExp(core.exp, GetExpTable(), core.species));
}

void LoadDollSealMapMessages() {
    TextLines lines;
    LoadTextLines("\\t で出会った。", 3, "DollSealMapMessage.txt", "dat\\vh_dat1\\common\\message", &lines);
    for (int i = 0; i < 3; ++i) {
        const char* line = GetTextLine(i, lines);
        // A longer line is cut on a character boundary; the buffers hold 159 bytes of text.
        KitSjisCopy(place_met_texts[i], sizeof(place_met_texts[i]), line ? line : "");
    }
}

void FormatPlaceMet(std::uint16_t place, char* out, int size) {
    // A null out or a size below 1 writes nothing. Example: place 300 takes row 1 with that map's
    // name, place 512 takes row 2.
    if (!out || size < 1) return;
    const int line = place == 0 ? 0 : place < 512 ? 1 : 2;
    char buf[sizeof(place_met_texts[0])];
    std::memcpy(buf, place_met_texts[line], sizeof(buf));
    buf[sizeof(buf) - 1] = '\0';
    // The map name goes in within the line's 160 bytes, cut on a character like the line itself.
    if (line == 1) ReplaceAll(GetTableString(place, GetMapNames().map), "\\t", buf, sizeof(buf));
    KitSjisCopy(out, static_cast<std::size_t>(size), buf);
}

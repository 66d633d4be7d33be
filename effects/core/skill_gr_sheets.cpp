// The shared effect sheets' table and handles, the battle's bulk load and unload of effect images and
// the own-image helpers (see skill_gr_sheets.h).
#include "effects/core/skill_gr_sheets.h"

#include <cstdio>

#include "app/asset_queue.h"
#include "effects/core/skill_gr.h"
#include "kit/gfx.h"


char SkillGrPathBuffer[kSkillGrPathSize];

namespace {

// The four note sheets share one 4 x 17 table. Column 0 of each row is never given to a sheet, so
// each sheet's 16 handles start at column 1.
constexpr int kNoteRows = 4;
constexpr int kNoteColumns = 17;
// The 64 note cells are subtracted from the total handle count to size the shared pool.
constexpr int kNoteHandleCount = kNoteRows * 16;

bool IsNoteSheet(int sheet) { return sheet >= kSheetNote0 && sheet <= kSheetNote3; }

// A single image still takes one handle, so a sheet whose grid has 0 cells occupies one pool
// entry.
int HandleCount(const SkillGrGrid& grid) { return grid.cells > 0 ? grid.cells : 1; }

// Every sheet but the note sheets keeps its handles in one pool, in load order.
int sheet_handle_pool[kSkillGrSheetHandleCount - kNoteHandleCount];
int note_handles[kNoteRows * kNoteColumns];
int* sheet_handles[kSkillGrSheetCount];

// The table is built on first use. Sheet 0 is not a note sheet, so a null pointer for it means the
// table is not built yet. Other sheets take consecutive runs of the pool in sheet order: hisigata
// gets entries 0-15, hosi gets 16-31. Note sheet k points to note_handles[k x 17 + 1].
int* const* SheetHandleTable() {
    if (!sheet_handles[0]) {
        int next = 0;
        for (int s = 0; s < kSkillGrSheetCount; ++s) {
            if (IsNoteSheet(s)) {
                sheet_handles[s] = &note_handles[(s - kSheetNote0) * kNoteColumns + 1];
            } else {
                sheet_handles[s] = &sheet_handle_pool[next];
                next += HandleCount(SkillGrSheets[s].grid);
            }
        }
    }
    return sheet_handles;
}

// Reads its path from SkillGrPathBuffer, so the caller must format the path just before calling.
void QueueImage(int* handles, const SkillGrGrid& grid) {
    if (grid.cells > 0) {
        QueueLoadDivGraph(handles, SkillGrPathBuffer, grid.cells, grid.columns, grid.rows, grid.cell_w,
                          grid.cell_h);
    } else {
        QueueLoadGraph(SkillGrPathBuffer, handles);
    }
}

}  // namespace

int* SkillGrSheetHandles(int sheet) {
    if (sheet < 0 || sheet >= kSkillGrSheetCount) return nullptr;
    return SheetHandleTable()[sheet];
}

int SkillGrSheetCell(int sheet, int cell) {
    int* handles = SkillGrSheetHandles(sheet);
    // The cell is checked against the sheet's own cell count. Example: cell 15 of hikariken, which
    // has 15 cells, returns 0.
    if (!handles || cell < 0 || cell >= HandleCount(SkillGrSheets[sheet].grid)) return 0;
    return handles[cell];
}

int SkillGrNoteHandle(int row, int column) {
    if (row < 0 || row >= kNoteRows || column < 0 || column >= kNoteColumns) return 0;
    return note_handles[row * kNoteColumns + column];
}

// 0 must never match, because every unfilled entry holds 0, each note row's column 0 included. -1
// is refused as well.
bool IsSkillGrSheetHandle(int handle) {
    if (handle == 0 || handle == -1) return false;
    for (int h : sheet_handle_pool)
        if (h == handle) return true;
    for (int h : note_handles)
        if (h == handle) return true;
    return false;
}

// For each sheet, the path is formatted from its pattern and the folder, then queued into its
// handles. Only after all 84 sheets are queued do the load handlers run, id 0 included, whose
// default does nothing.
void LoadSkillGrEffects() {
    for (int s = 0; s < kSkillGrSheetCount; ++s) {
        const SkillGrSheet& sheet = SkillGrSheets[s];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        std::snprintf(SkillGrPathBuffer, sizeof(SkillGrPathBuffer), sheet.path_format, kSkillGrFolder);
#pragma GCC diagnostic pop
        QueueImage(SkillGrSheetHandles(s), sheet.grid);
    }
    for (int id = 0; id < kSkillGrIds; ++id) SkillGrLoadTable[id]();
}

// The note sheets are skipped, so their handles remain after an unload.
void UnloadSkillGrEffects() {
    for (int s = 0; s < kSkillGrSheetCount; ++s) {
        if (IsNoteSheet(s)) continue;
        DeleteOwnImage(SkillGrSheetHandles(s));
    }
    for (int id = 0; id < kSkillGrIds; ++id) SkillGrUnloadTable[id]();
}

namespace {
constexpr int kOwnImageCapacity = 1024;
SkillGrOwnImage own_images[kOwnImageCapacity];
int own_image_count = 0;

// A handle array is listed once however often it is queued. Once 1024 arrays are listed, further
// arrays are still queued but not listed.
void NoteOwnImage(int* handles, const char* file, int cells) {
    for (int i = 0; i < own_image_count; ++i)
        if (own_images[i].handles == handles) return;
    if (own_image_count < kOwnImageCapacity) own_images[own_image_count++] = {handles, file, cells};
}
}  // namespace

int SkillGrOwnImageCount() { return own_image_count; }
// The caller must keep index within 0 .. SkillGrOwnImageCount() - 1.
const SkillGrOwnImage& SkillGrOwnImageAt(int index) { return own_images[index]; }

// The image is listed before its path is formatted. The path is always the effects' folder plus
// `file`.
void QueueOwnImage(int* handles, const char* file, SkillGrGrid grid) {
    NoteOwnImage(handles, file, grid.cells);
    std::snprintf(SkillGrPathBuffer, sizeof(SkillGrPathBuffer), "%s\\skillGrEffect\\%s", kSkillGrFolder, file);
    QueueImage(handles, grid);
}

void DeleteOwnImage(int* handles) {
    // Deleting through the first handle removes every cell cut from that image. Only handles[0] is
    // cleared; the entries for the other cells are left as they are.
    if (handles[0] != 0 && handles[0] != -1) KitDeleteImageFamily(handles[0]);
    handles[0] = 0;
}

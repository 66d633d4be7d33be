// The doll book's captions, opener, driver and list rules (see doll_book.h). The drawing is in
// doll_book_draw.cpp.
#include "menus/doll_book.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/action_input.h"
#include "app/scenes.h"
#include "app/sound.h"
#include "app/text_draw.h"
#include "data/data_files.h"
#include "data/data_tables.h"
#include "data/doll_services.h"
#include "data/player_state.h"
#include "kit/file.h"
#include "menus/menu_frame.h"
#include "menus/menu_scenes.h"

DollBookState doll_book = {};
DollBookImages doll_book_images = {};

namespace {

constexpr const char* kBookFolder = "dat\\vh_dat3\\doll\\book\\";
constexpr int kBookFadeStep = 24;

DollCaptions doll_captions;
bool captions_loaded = false;

// The third column of a caption line, when the line has three non-empty columns.
bool CaptionColumn(const char* line, std::string* out) {
    // The first comma may not open the line and the second may not follow the first at once or end
    // the line; "a,b,c,d" gives "c,d", since later commas stay in the caption.
    const char* first = std::strchr(line, ',');
    if (!first || first == line) return false;
    const char* second = std::strchr(first + 1, ',');
    if (!second || second == first + 1 || second[1] == 0) return false;
    *out = second + 1;
    return true;
}

}  // namespace

void LoadDollCaptions() {
    // Set before opening, so GetDollCaptions does not retry when the file is missing or
    // unreadable.
    captions_loaded = true;
    UseGameArchives();
    const int h = KitFileOpen("dat\\vh_dat3\\doll\\DollCaption.csv", 0);
    // A failed open leaves every caption empty rather than holding placeholder names.
    if (h <= 0) {
        for (std::string& c : doll_captions.caption) c.clear();
        return;
    }
    // Each line is split on its own, so a short line cannot shift the captions after it.
    bool at_end = false;
    // Line i gives the caption of species i, which is how DrawSeenDoll looks it up.
    for (int i = 0; i < kBookPositions; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "doll%03d", i);
        // A placeholder such as "doll007" stays when the file has ended or the line lacks three
        // non-empty columns.
        doll_captions.caption[i] = name;
        if (at_end) continue;
        char line[1024];
        // A negative result means no further line; later positions keep their placeholders without
        // another read.
        if (KitFileReadLine(line, sizeof(line), h) < 0) {
            at_end = true;
            continue;
        }
        std::string column;
        if (CaptionColumn(line, &column)) doll_captions.caption[i] = CaptionWithBreaks(column.c_str());
    }
    KitReleaseHandle(h);
}

namespace {

// True on the first frame of a hold, then from frame 25 every `period` frames: with period 8 on
// frames 1, 25, 33, 41 and so on.
int HoldRepeats(int action, int period) {
    const int hold = GetActionInput(action);
    return hold == 1 || (hold > 24 && hold % period == 1);
}

void QueueBookImages() {
    DollBookImages& im = doll_book_images;
    QueueMenuImage(kBookFolder, "back.png", &im.back);
    QueueMenuImage(kBookFolder, "base1.png", &im.base1);
    QueueMenuImage(kBookFolder, "base2.png", &im.base2);
    QueueMenuImage(kBookFolder, "list1.png", &im.list1);
    QueueMenuImage(kBookFolder, "list2.png", &im.list2);
    QueueMenuImage(kBookFolder, "csr.png", &im.csr);
    QueueMenuImage(kBookFolder, "bar.png", &im.bar);
}

void FreeBookImages() {
    DollBookImages& im = doll_book_images;
    for (int* h : {&im.back, &im.base1, &im.base2, &im.list1, &im.list2, &im.csr, &im.bar}) FreeMenuImage(*h);
}

// The fade step then covers the page and moves to kBookFree, which frees the images and leaves the
// scene.
void FadeToBlackThenFree() {
    doll_book.fade_to_black = 1;
    doll_book.after_fade = kBookFree;
    doll_book.state = kBookFade;
}

void InitDollBook() {
    DollBookState& b = doll_book;
    BuildDollBookList();
    if (b.book_mode == kBookCompanion) {
        // A companion without a book number (0 after a cancelled choice) starts on the first position.
        const std::uint16_t companion = player_state.companion_species;
        // Species numbers at or past kBookPositions have no record lookup and use 0; book numbers
        // are 1-based, and any outside 1..book_count start the cursor at 0.
        const int number = companion < kBookPositions ? GetSpeciesRecord(companion)->book_number : 0;
        b.book_cursor = number >= 1 && number <= b.book_count ? number - 1 : 0;
    }
    // The top row is at most book_count - visible_rows + 1, so one empty row can show under the
    // last position: count 100, 7 rows, cursor 98 gives top 94.
    b.book_top = std::max(0, std::min(b.book_cursor, b.book_count - b.visible_rows + 1));
    // Opening starts fully covered; with fade_to_black 0 the fade step uncovers the page and
    // enters kBookMain.
    b.fade = 255;
    b.fade_to_black = 0;
    b.after_fade = kBookMain;
    b.state = kBookLoad;
}

void DollBookMain() {
    DollBookState& b = doll_book;
    MoveDollBookCursor();
    // Clamped so a cursor outside the array still indexes a real position.
    const int species = b.book_species[std::clamp(b.book_cursor, 0, kBookPositions - 1)];
    // Every other species' sheets are released each frame, so at most the species under the cursor
    // stays loaded; it is loaded only when browsing.
    for (int i = 0; i < kBookPositions; ++i)
        if (i != species) ReleaseDollSprites(i);
    if (b.book_mode == kBookBrowse) LoadDollSprites(species);
    if (input_disabled) return;
    if (MenuPressed(6)) {
        PlaySe(4);
        // A cancelled companion choice leaves companion_species at 0, which InitDollBook later
        // treats as no book number.
        if (b.book_mode == kBookCompanion) player_state.companion_species = 0;
        FadeToBlackThenFree();
    } else if (MenuPressed(5) && b.book_mode == kBookCompanion && b.book_count > 0) {
        player_state.companion_species = static_cast<std::uint16_t>(species);
        PlaySe(3);
        FadeToBlackThenFree();
    }
}

}  // namespace

std::string CaptionWithBreaks(const char* text) {
    std::string s = text;
    // Replaces the two characters backslash and n with a real line feed.
    ReplaceAllInString("\\n", s, "\n");
    return s;
}

const DollCaptions& GetDollCaptions() {
    if (!captions_loaded) LoadDollCaptions();
    return doll_captions;
}

void OpenDollBook(std::uint8_t book_mode, std::uint8_t return_scene) {
    DollBookState& b = doll_book;
    b.return_scene = return_scene;
    b.state = kBookInit;
    // Only the cursor is reset on a mode change; book_top is kept and InitDollBook clamps it
    // again.
    if (b.book_mode != book_mode) b.book_cursor = 0;
    b.book_mode = book_mode;
    b.visible_rows = book_mode == kBookCompanion ? 8 : 7;
}

void BuildDollBookList() {
    DollBookState& b = doll_book;
    b.book_count = 0;
    // Cleared first because a position with no species must read 0.
    std::memset(b.book_species, 0, sizeof(b.book_species));
    std::memset(b.book_seen, 0, sizeof(b.book_seen));
    for (int i = 0; i < kBookPositions; ++i) {
        const int number = GetSpeciesRecord(static_cast<std::uint16_t>(i))->book_number;
        // Species without a book number are left out; numbers above kBookPositions are counted but
        // get no position.
        if (number == 0) continue;
        if (number <= kBookPositions) {
            b.book_species[number - 1] = static_cast<std::uint16_t>(i);
            // In companion mode every listed species counts as seen.
            if (IsInDollBook(i) || b.book_mode == kBookCompanion) b.book_seen[number - 1] = 1;
        }
        ++b.book_count;
    }
    b.book_count = std::min(b.book_count, kBookPositions);
}

bool MoveDollBookCursor() {
    DollBookState& b = doll_book;
    const int last = b.book_count - 1;
    bool moved = false;
    // Action 3 moves back one; the top row follows when the cursor goes above it.
    if (HoldRepeats(3, 8)) {
        if (b.book_cursor > 0) {
            --b.book_cursor;
            if (b.book_cursor < b.book_top) --b.book_top;
            moved = true;
        }
    } else if (HoldRepeats(0, 8)) {
        if (b.book_cursor < last) {
            ++b.book_cursor;
            // The list scrolls once the cursor reaches the second-to-last visible row: with 7 rows
            // and top 0, cursor 6 makes top 1.
            if (b.book_cursor >= b.book_top + b.visible_rows - 1) ++b.book_top;
            moved = true;
        }
    } else if (HoldRepeats(9, 16)) {
        if (b.book_cursor < last) {
            b.book_cursor = std::min(b.book_cursor + 10, last);
            if (b.book_cursor > b.book_top + b.visible_rows - 2) b.book_top = b.book_cursor - b.visible_rows + 2;
            moved = true;
        }
    } else if (HoldRepeats(8, 16)) {
        if (b.book_cursor > 0) {
            b.book_cursor = std::max(b.book_cursor - 10, 0);
            if (b.book_cursor < b.book_top) b.book_top = b.book_cursor;
            moved = true;
        }
    }
    b.book_top = std::max(b.book_top, 0);
    if (moved) PlaySe(2);
    return moved;
}

int DollBookScrollMarkY() {
    const DollBookState& b = doll_book;
    // Also keeps the division below from dividing by zero.
    if (b.book_count <= 1) return 76;  // one position or none: the mark stays at the top
    const int range = b.book_mode == kBookCompanion ? 224 : 206;
    // Divided before doubling, so the mark moves in 2-pixel steps: companion mode, 101 positions,
    // cursor 50 gives 50 * 224 / 100 = 112, so y 300.
    return 2 * (b.book_cursor * range / (b.book_count - 1)) + 76;
}

int DollBookSpriteCell(int sprite_frame) {
    // The frame advances every 14 ticks and k runs 0-3, giving cells 8, 9, 10, 9; sprite_frame 45
    // gives k 3 and cell 9.
    const int k = (sprite_frame / 14) % 4;
    return 8 + (k == 3 ? 1 : k);
}

void DollBookScene() {
    DollBookState& b = doll_book;
    switch (b.state) {
    case kBookInit: InitDollBook(); return;
    case kBookLoad:
        QueueBookImages();
        // Stays in kBookLoad, queuing again each frame, until the loads finish; nothing is drawn
        // meanwhile.
        if (!MenuLoadsDone()) return;
        b.state = kBookFade;
        return;
    case kBookFade:
        // After_fade decides where a finished fade leads: kBookMain on opening, kBookFree after a
        // choice or cancel.
        if (StepMenuFade(b.fade, b.fade_to_black ? kBookFadeStep : -kBookFadeStep)) b.state = b.after_fade;
        break;
    case kBookMain: DollBookMain(); break;
    case kBookFree:
        FreeBookImages();
        ReleaseAllDollSprites();
        // The state stays kBookFree, so the next visit depends on OpenDollBook setting kBookInit.
        scene_id = b.return_scene;
        return;
    // An unknown step restarts the scene from its init.
    default: b.state = kBookInit; return;
    }
    // Init, Load and Free return above, so only the fade and main steps draw.
    if (MenuDrawAllowed()) DrawDollBook();
}

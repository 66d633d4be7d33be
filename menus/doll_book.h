// The doll book (scene 11): every species in book order, seen ones with icon, name, growth rate,
// animated sprite and caption; opened in mode 1 it is the companion choice. Opened by the pause menu
// and the events; the captions are loaded at start-up.
#pragma once

#include <cstdint>
#include <string>

constexpr int kBookPositions = 512;

enum DollBookMode : std::uint8_t { kBookBrowse = 0, kBookCompanion = 1 };

enum DollBookStep : std::uint8_t {
    kBookInit = 0,
    kBookLoad = 1,
    kBookFade = 2,
    kBookMain = 3,
    kBookFree = 4,
};

// Kept between visits: the cursor and the scroll of the last mode survive.
struct DollBookState {
    std::uint8_t state;
    std::uint8_t book_mode;
    std::uint8_t return_scene;
    std::int32_t fade;
    std::uint8_t fade_to_black;
    std::uint8_t after_fade;  // the step entered when the fade stops
    std::int32_t visible_rows;
    std::uint16_t book_species[kBookPositions];  // 0: no species has that position
    std::uint8_t book_seen[kBookPositions];
    std::int32_t book_count;
    std::int32_t book_cursor;
    std::int32_t book_top;
    std::int32_t sprite_frame;  // 0-5375
};
extern DollBookState doll_book;

struct DollBookImages {
    int back, base1, base2, list1, list2, csr, bar;
};
extern DollBookImages doll_book_images;

// Opens the doll book (mode 0) or the companion choice (mode 1); the caller then switches scene_id to 11.
void OpenDollBook(std::uint8_t book_mode, std::uint8_t return_scene);
void DollBookScene();

// ---- Rules the book moves and draws by ----
// The list from the species table: positions by book number, seen flags, the count.
void BuildDollBookList();
// One frame of the list keys (Up, Down, 9 and 8 with their hold repeat); true when the cursor moved.
bool MoveDollBookCursor();
// The scroll mark's y.
int DollBookScrollMarkY();
// Sprite cell 8-10 of the walking cycle at sprite_frame.
int DollBookSpriteCell(int sprite_frame);
// Reads DollCaption.csv again (GetDollCaptions loads it on first use).
void LoadDollCaptions();
// "\n" in a caption becomes a line break (LF).
std::string CaptionWithBreaks(const char* text);
void DrawDollBook();

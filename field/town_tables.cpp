// Town tables and shop buy lists: the town CSVs read once into TownMapTables, the town bits of the
// player state, and the header of ItemBuyList%03d.csv. Used by the field, events, world map and shop.
#include "field/town_tables.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "data/data_files.h"
#include "data/player_state.h"
#include "field/map_files.h"
#include "kit/kit.h"

// Reads the town CSVs into a table record built on first use, reads the talk header of shop buy
// lists, and keeps the town bits of visited maps in player_state. GetTownMapTables creates the
// record and fills it through LoadTownTables. LoadTownTables reads the map-to-town file and then
// each town's cell file, and RowFields parses their rows one field at a time. GetBuyList reads
// list 0 on first use, and LoadBuyList reads again only when the list number changes.
BuyList buy_list;

namespace {

constexpr const char* kMapFolder = "dat\\vh_dat3\\map";
constexpr int kTownRows = 531;  // rows 1-531 of a townMapData file
constexpr int kLineBytes = 512;

std::unique_ptr<TownMapTables> town_tables;

// The comma-separated fields of one row, read in order the way the rows are laid out: numbers, then
// text up to the next comma. A field that does not read stops the row (what came before it counts).
class RowFields {
public:
    explicit RowFields(const char* line) : p_(line) {}
    // After a field fails, ok_ stays false and every later read fails, so a row counts only up to
    // its first bad field.
    bool Number(int* out) {
        if (!ok_) return false;
        char* end = nullptr;
        const long v = std::strtol(p_, &end, 10);
        if (end == p_) return ok_ = false;
        *out = static_cast<int>(v);
        p_ = end;
        return Comma();
    }
    // Takes everything up to the next comma; an empty field fails.
    bool Text(std::string* out) {
        if (!ok_) return false;
        const char* end = std::strchr(p_, ',');
        const std::size_t len = end ? static_cast<std::size_t>(end - p_) : std::strlen(p_);
        if (len == 0) return ok_ = false;
        out->assign(p_, len);
        p_ += len;
        return Comma();
    }

private:
    // Takes at most one comma; a missing comma at the row's end still succeeds.
    bool Comma() {
        if (*p_ == ',') ++p_;
        return true;
    }
    const char* p_;
    bool ok_ = true;
};

// Opens a CSV and skips its header line; 0 when it does not open.
int OpenTable(const char* path) {
    UseGameArchives();
    const int h = KitFileOpen(path, 0);
    if (h <= 0) return 0;
    char header[kLineBytes];
    KitFileReadLine(header, sizeof(header), h);
    return h;
}

// Row k after the header fills map k, from map 1 up to kTownFieldMaps - 1 or the end of the file;
// map 0 stays 0. The columns are id, name, town and cell. The town is stored only when the first
// three read, and the cell only when all four do.
void ReadMapRows(TownMapTables& t) {
    std::memset(t.map_town, 0, sizeof(t.map_town));
    std::memset(t.map_cell, 0, sizeof(t.map_cell));
    char path[128];
    FormatText128(path, "%s\\town\\MapToTownMapData.csv", kMapFolder);
    const int h = OpenTable(path);
    if (h == 0) return;
    char line[kLineBytes];
    for (int map = 1; map < kTownFieldMaps && KitFileReadLine(line, sizeof(line), h) >= 0; ++map) {
        RowFields row(line);
        int id = 0, town = 0, cell = 0;
        std::string name;
        if (row.Number(&id) && row.Text(&name) && row.Number(&town)) t.map_town[map] = town;
        if (row.Number(&cell)) t.map_cell[map] = cell;
    }
    KitReleaseHandle(h);
}

// A caption beginning with '0' means "no caption".
std::string CaptionOf(const std::string& field) { return field[0] == '0' ? std::string() : field; }

// Cells 1-531 each first get their three-digit number as both captions (cell 7 gets "007"), with
// zero markers and no destination. A missing or short row keeps these defaults for the fields it
// lacks. The columns are id, the unvisited and visited markers, the unvisited and visited
// captions, and the destination map.
void ReadTownRows(TownMapTables& t, int town) {
    char path[128];
    FormatText128(path, "%s\\town\\townMapData%d.csv", kMapFolder, town);
    const int h = OpenTable(path);
    if (h == 0) return;
    char line[kLineBytes];
    bool more = true;
    for (int cell = 1; cell <= kTownRows; ++cell) {
        char number[8];
        std::snprintf(number, sizeof(number), "%03d", cell);
        t.caption_unvisited[town][cell] = number;
        t.caption_visited[town][cell] = number;
        t.marker_unvisited[town][cell] = 0;
        t.marker_visited[town][cell] = 0;
        t.destination_map[town][cell] = 0;
        // After the first failed read no more lines are read, but the loop still sets the defaults
        // of the remaining cells.
        more = more && KitFileReadLine(line, sizeof(line), h) >= 0;
        if (!more) continue;
        RowFields row(line);
        int id = 0, value = 0;
        std::string text;
        if (!row.Number(&id)) continue;
        if (row.Number(&value)) t.marker_unvisited[town][cell] = static_cast<std::uint8_t>(value);
        if (row.Number(&value)) t.marker_visited[town][cell] = static_cast<std::uint8_t>(value);
        if (row.Text(&text)) t.caption_unvisited[town][cell] = CaptionOf(text);
        if (row.Text(&text)) t.caption_visited[town][cell] = CaptionOf(text);
        if (row.Number(&value)) t.destination_map[town][cell] = static_cast<std::uint16_t>(value);
    }
    KitReleaseHandle(h);
}

bool IsTownMap(int map) { return map >= 0 && map < kTownFieldMaps; }

}  // namespace

TownMapTables& GetTownMapTables() {
    // The pointer is set before LoadTownTables runs, so that call reads the files instead of
    // building a second record.
    if (!town_tables) {
        town_tables = std::make_unique<TownMapTables>();
        TownMapTables& t = *town_tables;
        std::memset(t.marker_visited, 0, sizeof(t.marker_visited));
        std::memset(t.marker_unvisited, 0, sizeof(t.marker_unvisited));
        std::memset(t.destination_map, 0, sizeof(t.destination_map));
        LoadTownTables();
    }
    return *town_tables;
}

void LoadTownTables() {
    // With no record yet, it builds one through GetTownMapTables, which calls back here once.
    if (!town_tables) {
        GetTownMapTables();
        return;
    }
    ReadMapRows(*town_tables);
    for (int town = 0; town < kTownMapCount; ++town) ReadTownRows(*town_tables, town);
}

int TownMapOfFieldMap(int map) { return IsTownMap(map) ? GetTownMapTables().map_town[map] : 0; }

void MarkTownOfMap() {
    if (!IsTownMap(loaded_map_id)) return;
    // SetWorldMapFlag keeps only towns 0-31.
    SetWorldMapFlag(TownMapOfFieldMap(loaded_map_id));
}

void SetMapTownBit(int map, bool on) {
    if (!IsTownMap(map)) return;
    // Map 19 uses byte 2, bit 3.
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << (map & 7));
    if (on) player_state.visited_places[map >> 3] |= bit;
    else player_state.visited_places[map >> 3] &= static_cast<std::uint8_t>(~bit);
}

bool IsMapTownBitSet(int map) {
    return IsTownMap(map) && (player_state.visited_places[map >> 3] >> (map & 7) & 1) != 0;
}

void MarkReturnPoint(int map) {
    if (!IsTownMap(map)) return;
    player_state.place_map = static_cast<std::uint16_t>(map);
    SetMapTownBit(map, true);
}

BuyList& GetBuyList() {
    // The first call resets buy_list to list number -1, so list 0 is read.
    static bool first = true;
    if (first) {
        first = false;
        buy_list = BuyList{};
        LoadBuyList(0, &buy_list);
    }
    return buy_list;
}

void FormatBuyListPath(char (&path)[128], int number) {
    FormatText128(path, "dat\\vh_dat3\\item\\ItemBuyList%03d.csv", number);
}

void LoadBuyList(int number, BuyList* list) {
    if (!list || number == list->list_number) return;
    char path[128];
    FormatBuyListPath(path, number);
    UseGameArchives();
    const int h = KitFileOpen(path, 0);
    if (h <= 0) return;
    char line[kLineBytes];
    if (KitFileReadLine(line, sizeof(line), h) >= 0) {
        unsigned talks[3] = {};
        const int read = std::sscanf(line, "%u,%u,%u", &talks[0], &talks[1], &talks[2]);
        std::uint16_t* fields[3] = {&list->greeting_talk, &list->again_talk, &list->farewell_talk};
        // Only the fields the header supplies are changed: "12,13" sets the greeting and again
        // talks and keeps the farewell talk.
        for (int k = 0; k < read && k < 3; ++k) *fields[k] = static_cast<std::uint16_t>(talks[k]);
    }
    KitReleaseHandle(h);
    // The number is recorded even when the header line did not read, so that list is not read
    // again.
    list->list_number = number;
}

int FormatText128(char* buf, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(buf, 128, fmt, args);
    va_end(args);
    if (n < 0) {
        buf[0] = '\0';
        return 0;
    }
    // vsnprintf returns the full length it needed, so a 200-byte result stores and reports 127.
    return n > 127 ? 127 : n;
}

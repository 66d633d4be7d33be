// Town tables: which town map and grid cell every field map lies on, each town map's cells (markers,
// captions, destinations), the town bits of visited maps, and the talks of a shop's buy list. Read by
// map set-up, the step logic, event opcodes, the world map and the shop.
#pragma once

#include <cstdint>
#include <string>

constexpr int kTownMapCount = 4;
constexpr int kTownCells = 532;     // the largest grid, 28 x 19
constexpr int kTownFieldMaps = 512;

struct TownMapTables {
    std::string caption_visited[kTownMapCount][kTownCells];
    std::string caption_unvisited[kTownMapCount][kTownCells];
    std::uint8_t marker_visited[kTownMapCount][kTownCells];
    std::uint8_t marker_unvisited[kTownMapCount][kTownCells];
    std::uint16_t destination_map[kTownMapCount][kTownCells];  // 0 = none
    std::int32_t map_town[kTownFieldMaps];                     // town map of each field map
    std::int32_t map_cell[kTownFieldMaps];                     // its grid cell, 0 = the default cell
};

// Built and read on the first call only (the files do not change during a run).
TownMapTables& GetTownMapTables();
// Reads MapToTownMapData.csv and townMapData0-3.csv into the record again.
void LoadTownTables();
// Map set-up: the town map of the loaded map becomes reachable on the world map.
void MarkTownOfMap();
// The town map a field map lies on (0 for maps of 512 and above).
int TownMapOfFieldMap(int map);

// The town bit of a field map (a place the world map offers for travel); maps of 512 and above have none.
void SetMapTownBit(int map, bool on);
bool IsMapTownBitSet(int map);
// The map becomes the return point after a lost battle and its town is marked (a return-point cell).
void MarkReturnPoint(int map);

struct BuyList {
    std::int32_t list_number = -1;  // -1 = none read
    std::uint16_t greeting_talk = 0;
    std::uint16_t again_talk = 0;
    std::uint16_t farewell_talk = 0;
};
extern BuyList buy_list;

// The shop keeper's talks; list 0's header on the first call.
BuyList& GetBuyList();
// Reads the header of list `number` unless it is the list already read; a list that does not open
// keeps the talks there were.
void LoadBuyList(int number, BuyList* list);
// "dat\vh_dat3\item\ItemBuyList%03d.csv" for the list number (the shop reads the item rows).
void FormatBuyListPath(char (&path)[128], int number);

// Formats into a 128-byte buffer (at most 127 bytes and the terminator); returns the bytes stored.
int FormatText128(char* buf, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

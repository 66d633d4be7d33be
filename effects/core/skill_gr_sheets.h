// The 84 shared effect sheets (bullets, cards, spears, magic circles, notes, flames...), their handles,
// the bulk load and unload of the battle's effect images, and the two helpers every effect's own images
// go through. Used by the battle's graphics load and release and by every effect.
#pragma once

constexpr int kSkillGrSheetCount = 84;
constexpr int kSkillGrSheetHandleCount = 849;  // one per cell, one per single image
constexpr int kSkillGrPathSize = 128;
constexpr const char* kSkillGrFolder = "dat\\vh_dat1\\battle";

// How an image is cut: `cells` 0 for a single image.
struct SkillGrGrid {
    int cells, columns, rows, cell_w, cell_h;
};

// A shared sheet: its own path pattern ("%s\\skillGrEffect\\<name>.png"), its base name and its grid.
struct SkillGrSheet {
    const char* path_format;
    const char* name;
    SkillGrGrid grid;
};

enum SkillGrSheetId : int {
    kSheetHisigata = 0,
    kSheetHosi = 1,
    kSheetKometubu = 2,
    kSheetKunai = 3,
    kSheetNijuu = 4,
    kSheetTyuudama = 5,
    kSheetUroko = 6,
    kSheetOodama = 7,
    kSheetOodama2 = 8,
    kSheetFuda = 9,
    kSheetHeart = 10,
    kSheetKnife = 11,
    kSheetShot = 12,
    kSheetCutter = 13,
    kSheetYadan = 14,
    kSheetUzudan = 15,
    kSheetKazeuzudan = 16,
    kSheetHikariken = 17,
    kSheetMaru = 18,
    kSheetEn = 19,
    kSheetFazer = 20,
    kSheetPetal = 21,
    kSheetSpotlight = 22,
    kSheetMoon = 23,
    kSheetBeam = 24,
    kSheetBeamEnd = 25,
    kSheetYari = 26,
    kSheetTyoudan = 27,
    kSheetNote0 = 28,
    kSheetNote1 = 29,
    kSheetNote2 = 30,
    kSheetNote3 = 31,
    kSheetMgc5 = 32,
    kSheetMgc6 = 33,
    kSheetMgc8 = 34,
    kSheetLaser = 35,
    kSheetKabe = 36,
    kSheetShockWave = 37,
    kSheetShockWave2 = 38,
    kSheetIronBall = 39,
    kSheetBale = 40,
    kSheetTeppeki = 41,
    kSheetKemuridan = 42,
    kSheetKaminari = 43,
    kSheetKaminari2 = 44,
    kSheetKurokiri = 45,
    kSheetDenki = 46,
    kSheetDenkiDai = 47,
    kSheetSuiteki = 48,
    kSheetDoku = 49,
    kSheetHadoudan1 = 50,
    kSheetHadoudan2 = 51,
    kSheetHadoudan3 = 52,
    kSheetHinotama = 53,
    kSheetTatumaki = 54,
    kSheetKobusi = 55,
    kSheetKobusiDai = 56,
    kSheetDoroyukidama = 57,
    kSheetHekomi = 58,
    kSheetIronBallDai = 59,
    kSheetTouketu = 60,
    kSheetIsibasira = 61,
    kSheetIsibasiraDai = 62,
    kSheetTutikemuri = 63,
    kSheetFunka = 64,
    kSheetFunka2 = 65,
    kSheetFunka3 = 66,
    kSheetJiware = 67,
    kSheetKizuato = 68,
    kSheetHanabira = 69,
    kSheetIwaTemae = 70,
    kSheetBakuhatsuS = 71,
    kSheetKiran = 72,
    kSheetKyupin = 73,
    kSheetEkitaiShot = 74,
    kSheetEigan = 75,
    kSheetTotsueigan = 76,
    kSheetIshi = 77,
    kSheetSyuutyuusen = 78,
    kSheetSyuutyuusen1 = 79,
    kSheetMaintrap = 80,
    kSheetToukokyokushi1 = 81,
    kSheetToukokyokushi2 = 82,
    kSheetAura = 83,
};

// The sheets in load order (a constant table, also read by the sample data generator).
#define SHEET(name, cells, columns, rows, w, h) \
    { "%s\\skillGrEffect\\" name ".png", name, {cells, columns, rows, w, h} }

inline constexpr SkillGrSheet SkillGrSheets[kSkillGrSheetCount] = {
    SHEET("hisigata", 16, 5, 3, 18, 18),
    SHEET("hosi", 16, 5, 3, 18, 18),
    SHEET("kometubu", 16, 5, 3, 18, 18),
    SHEET("kunai", 16, 5, 3, 18, 18),
    SHEET("nijuu", 16, 5, 3, 18, 18),
    SHEET("tyuudama", 16, 5, 3, 18, 18),
    SHEET("uroko", 16, 5, 3, 18, 18),
    SHEET("oodama", 16, 5, 3, 34, 34),
    SHEET("oodama2", 16, 5, 3, 34, 34),
    SHEET("fuda", 16, 5, 3, 18, 18),
    SHEET("heart", 16, 5, 3, 26, 24),
    SHEET("knife", 16, 5, 3, 16, 32),
    SHEET("shot", 16, 5, 3, 18, 36),
    SHEET("cutter", 16, 5, 3, 50, 50),
    SHEET("yadan", 16, 5, 3, 16, 48),
    SHEET("uzudan", 16, 5, 3, 61, 61),
    SHEET("kazeuzudan", 16, 5, 3, 22, 66),
    SHEET("hikariken", 15, 5, 3, 32, 50),
    SHEET("maru", 12, 4, 3, 66, 66),
    SHEET("en", 12, 4, 3, 66, 66),
    SHEET("fazer", 16, 5, 3, 16, 32),
    SHEET("petal", 16, 5, 3, 18, 18),
    SHEET("spotlight", 4, 2, 2, 56, 24),
    SHEET("moon", 16, 5, 3, 34, 34),
    SHEET("beam", 16, 5, 3, 64, 16),
    SHEET("beamEnd", 16, 5, 3, 64, 64),
    SHEET("yari", 16, 5, 3, 32, 96),
    SHEET("tyoudan", 16, 5, 3, 32, 32),
    SHEET("note0", 16, 5, 3, 18, 18),
    SHEET("note1", 16, 5, 3, 18, 18),
    SHEET("note2", 16, 5, 3, 18, 18),
    SHEET("note3", 16, 5, 3, 26, 24),
    SHEET("mgc5", 16, 5, 3, 64, 64),
    SHEET("mgc6", 16, 5, 3, 64, 64),
    SHEET("mgc8", 16, 5, 3, 64, 64),
    SHEET("laser", 16, 1, 15, 122, 10),
    SHEET("kabe", 4, 2, 2, 56, 14),
    SHEET("shockWave", 6, 2, 3, 144, 80),
    SHEET("shockWave_2", 6, 2, 3, 144, 80),
    SHEET("ironBall", 0, 0, 0, 0, 0),
    SHEET("bale", 18, 3, 6, 64, 48),
    SHEET("teppeki", 0, 0, 0, 0, 0),
    SHEET("kemuridan", 4, 4, 1, 36, 36),
    SHEET("kaminari", 3, 3, 1, 26, 48),
    SHEET("kaminari_2", 3, 3, 1, 23, 82),
    SHEET("kurokiri", 4, 4, 1, 80, 80),
    SHEET("denki", 9, 3, 3, 32, 32),
    SHEET("denki_dai", 9, 3, 3, 50, 50),
    SHEET("suiteki", 10, 5, 2, 64, 50),
    SHEET("doku", 10, 5, 2, 64, 50),
    SHEET("hadoudan_1", 24, 6, 4, 48, 80),
    SHEET("hadoudan_2", 24, 6, 4, 48, 96),
    SHEET("hadoudan_3", 24, 6, 4, 64, 112),
    SHEET("hinotama", 15, 3, 5, 32, 48),
    SHEET("tatumaki", 3, 3, 1, 126, 142),
    SHEET("kobusi", 2, 2, 1, 32, 64),
    SHEET("kobusi_dai", 0, 0, 0, 0, 0),
    SHEET("doroyukidama", 8, 4, 2, 32, 32),
    SHEET("hekomi", 2, 1, 2, 96, 64),
    SHEET("ironBall_dai", 0, 0, 0, 0, 0),
    SHEET("touketu", 4, 4, 1, 130, 130),
    SHEET("isibasira", 3, 3, 1, 32, 64),
    SHEET("isibasira_dai", 3, 3, 1, 80, 96),
    SHEET("tutikemuri", 0, 0, 0, 0, 0),
    SHEET("funka", 7, 7, 1, 30, 90),
    SHEET("funka_2", 7, 7, 1, 30, 90),
    SHEET("funka_3", 7, 7, 1, 30, 90),
    SHEET("jiware", 3, 1, 3, 94, 30),
    SHEET("kizuato", 3, 3, 1, 43, 43),
    SHEET("hanabira", 9, 3, 3, 22, 16),
    SHEET("iwa_temae", 0, 0, 0, 0, 0),
    SHEET("bakuhatsu_s", 6, 6, 1, 40, 42),
    SHEET("kiran", 3, 3, 1, 19, 23),
    SHEET("kyupin", 4, 1, 4, 58, 18),
    SHEET("ekitaiShot", 8, 4, 2, 32, 32),
    SHEET("eigan", 0, 0, 0, 0, 0),
    SHEET("totsueigan", 3, 3, 1, 48, 64),
    SHEET("ishi", 6, 3, 2, 32, 34),
    SHEET("syuutyuusen", 6, 6, 1, 80, 80),
    SHEET("syuutyuusen1", 0, 0, 0, 0, 0),
    SHEET("maintrap", 0, 0, 0, 0, 0),
    SHEET("toukokyokushi_1", 6, 3, 2, 52, 52),
    SHEET("toukokyokushi_2", 2, 1, 2, 169, 38),
    SHEET("aura", 7, 7, 1, 51, 74),
};
#undef SHEET

// The text buffer every effect image path is formatted into just before it is queued.
extern char SkillGrPathBuffer[kSkillGrPathSize];

// The handle array of a sheet (its first handle stands for the whole image). The note sheets keep their
// cells in one 4 x 17 table: row k holds note sheet k's 16 cells in columns 1-16, column 0 stays 0.
int* SkillGrSheetHandles(int sheet);
// Cell `cell` of a sheet; 0 for a cell the sheet does not have.
int SkillGrSheetCell(int sheet, int cell);
// The note table's slot row x 17 + column (rows 0-3, columns 0-16); 0 outside it.
int SkillGrNoteHandle(int row, int column);
// Whether `handle` is one of the shared sheets' handles (a loaded cell).
bool IsSkillGrSheetHandle(int handle);

// Queues the 84 sheets (missing ones only), then runs every skill's load handler, ids ascending.
void LoadSkillGrEffects();
// Deletes every sheet but the note sheets and clears its first handle, then runs every skill's unload
// handler, ids ascending.
void UnloadSkillGrEffects();

// An effect's own image "<file>" in the effects' folder queued into `handles` (one handle, or one per
// cell of `grid`); nothing is queued while the first handle is non-zero.
void QueueOwnImage(int* handles, const char* file, SkillGrGrid grid);
// The own images queued so far this run (each handle array once), for naming and checking them.
struct SkillGrOwnImage {
    int* handles;
    const char* file;
    int cells;  // 0 for a single image
};
int SkillGrOwnImageCount();
const SkillGrOwnImage& SkillGrOwnImageAt(int index);

// Deletes an own image with every cell cut from it when its first handle is neither 0 nor -1, then
// clears the first handle.
void DeleteOwnImage(int* handles);

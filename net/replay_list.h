// The replay list of the network menu: the replays in save\replay, ten to a page with their versions,
// and playing one back. Run in menu mode 13, drawn in panel 13.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kReplaysPerPage = 10;
constexpr char kReplayListFolder[] = "save\\replay";

struct ReplayListState {
    std::int32_t replay_count;
    std::int32_t replay_pages;
    std::int32_t replay_page;
    std::int32_t replay_on_page;
    std::int32_t replay_cursor;
    double replay_versions[kReplaysPerPage];
    // 1 for an entry of the page that was chosen and refused: it is shown like a version that cannot
    // play, and confirming it again only sounds the refusal.
    std::uint8_t replay_refused[kReplaysPerPage];
};
extern ReplayListState replay_list;
// The replay names, sorted byte-wise: the network module's list of strings.
extern std::vector<std::string> net_strings;

// 0, or -1 when there is nothing to list (no folder, no replay).
int ListReplays();
// The version at the start of a replay file, 0 when it cannot be read.
double ReadReplayVersion(const std::string& name);
// Reads both selections of the open replay and checks them; true with both in net_own_selection and
// net_peer_selection, false (logged, the buffers untouched) for a replay cut short or holding bad ones.
bool ReadReplaySelections();
// Menu mode 13: paging, the cursor, cancel and confirm.
void RunReplayList();
void DrawReplayList();

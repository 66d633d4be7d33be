// Replay files: the header and record sizes, names that never clash, the files that are refused, a
// recorded battle played back turn by turn, and the endings of a replay that is cut off or damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/battle/exchange_fixture.h"

namespace {

using archive_test::Bytes;
using archive_test::ReadBytes;
using archive_test::WriteBytes;
using exchange_test::ExchangeTest;

class Replay : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        // Fixes the clock that recording names are built from: 2026-03-07 09:05:04 gives
        // "260307_090504.rep". The tests below rely on a second recording in the same second
        // getting a "_2" suffix.
        KitTestSetLocalTime(KitDateTime{2026, 3, 7, 9, 5, 4, 6});
    }
    std::string Folder() const { return dir_ / "save/replay"; }
    // Returns an empty list if the folder does not exist yet. The sort puts "260307_090504.rep"
    // before "260307_090504_2.rep", because '.' sorts below '_'.
    std::vector<std::string> ReplayNames() const {
        std::vector<std::string> names;
        if (std::filesystem::exists(Folder()))
            for (const auto& e : std::filesystem::directory_iterator(Folder())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The header this game writes: 1.34, the title, then two messages and two sides of `fill`.
    static Bytes Header(unsigned char fill) {
        Bytes b = {0x71, 0x3D, 0x0A, 0xD7, 0xA3, 0x70, 0xF5, 0x3F};  // 1.34 as a little-endian double
        const char title[] = "Vornhal";
        b.insert(b.end(), title, title + 7);
        // Pads the seven-character title with zeros up to byte 40, which is where a fresh
        // recording ends (see the 40-byte file below).
        b.resize(40, 0);
        // The rest, up to 4852, is two 980-byte messages (40..1020 and 1020..2000) and two
        // 1426-byte sides (2000..3426 and 3426..4852), all set to `fill`.
        b.resize(4852, fill);
        return b;
    }
    static void Append(Bytes* b, const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        b->insert(b->end(), c, c + n);
    }
    // A header whose sides are today's fixture sides, then `turns` turns of words and commands.
    static Bytes RecordedTurns(int turns, std::uint32_t peer_word, const BattleCommand& own, const BattleCommand& peer) {
        Bytes b = Header(0);
        // The sides go at the offsets where the header layout above puts them, so a playback reads
        // today's fixture sides back unchanged.
        std::memcpy(b.data() + 2000, &battle_sides[0], sizeof(BattleSide));
        std::memcpy(b.data() + 3426, &battle_sides[1], sizeof(BattleSide));
        for (int t = 0; t < turns; ++t) {
            // Only the peer's word is varied by the tests; the own word is always the current sync
            // word. Each turn is 4 + 4 + 25 + 25 = 58 bytes.
            const std::uint32_t own_word = kTurnSyncWord;
            Append(&b, &own_word, 4);
            Append(&b, &peer_word, 4);
            // Each command carries the turn it was sent in.
            BattleCommand own_sent = own, peer_sent = peer;
            // Turns are numbered from 1, so the first recorded turn carries turn 1.
            own_sent.turn = peer_sent.turn = t + 1;
            Append(&b, &own_sent, sizeof(own_sent));
            Append(&b, &peer_sent, sizeof(peer_sent));
        }
        return b;
    }
    static BattleCommand Command(int slot, std::uint16_t skill) {
        // Zero-initialised, so every field not set below is 0. No switch is asked for, and the
        // version and phase are the ones a current command carries.
        BattleCommand c{};
        c.skill_slot = slot;
        c.skill_id = skill;
        c.switch_slot = kNoSwitchSlot;
        c.version = kBattleCommandVersion;
        c.phase = kPhaseCommand;
        return c;
    }
    // Opens a replay written into the folder and reads its messages and sides, as the network scene
    // and the set-up do.
    void StartPlayback(const Bytes& file) {
        // A playback open takes a name relative to the replay folder; the second argument 1 is the
        // mode these tests use for reading.
        WriteBytes(Folder() + "/fixture.rep", file);
        // The reads must follow the file's order (two messages, then two sides), since each read
        // continues where the last one stopped.
        ASSERT_EQ(OpenReplay("fixture.rep", 1), 1);
        NetMessage message{};
        ASSERT_EQ(ReadReplayMessage(&message), 1);
        ASSERT_EQ(ReadReplayMessage(&message), 1);
        ASSERT_EQ(ReadReplaySide(&battle_sides[0]), 1);
        ASSERT_EQ(ReadReplaySide(&battle_sides[1]), 1);
        // Set only after the header has been read, so that the turn steps take their words and
        // commands from the file.
        battle_kind = kBattleReplay;
    }
    // The first turn of the replay being played, and the second turn's start.
    void PlayToTheSecondTurnsExchange() {
        // The phase is reset to turn start before each run, because the previous run left the
        // queue at a later phase.
        GetPhaseQueue()->phase[0] = kPhaseTurnStart;
        ASSERT_EQ(RunFrames(BattleTurnStart), 0);
        ASSERT_EQ(ExchangeCommands(), 0);
        GetPhaseQueue()->phase[0] = kPhaseTurnStart;
        // Stops at the start of the second turn; the caller runs the second turn's exchange, where
        // the cut or damaged records lie.
        ASSERT_EQ(RunFrames(BattleTurnStart), 0);
    }
};

TEST_F(Replay, TheHeaderIsExactlyThisGamesAndATurnAddsFiftyEightBytes) {
    int ours = -1, theirs = -1;
    // The connection is a socket pair: `ours` belongs to the battle, and `theirs` lets the test
    // act as the peer.
    Connect(&ours, &theirs);
    battle_kind = kBattleNetwork;
    // When recording, the name argument is not used; the file is named from the fixed clock
    // instead.
    ASSERT_EQ(OpenReplay("ignored", 0), 1);
    // A second open while a replay is open fails and leaves the first open.
    EXPECT_EQ(OpenReplay(nullptr, 0), 0) << "one replay at a time";
    NetMessage message{};
    WriteReplay(&message, sizeof(message));
    WriteReplay(&message, sizeof(message));
    WriteReplay(&battle_sides[0], sizeof(BattleSide));
    WriteReplay(&battle_sides[1], sizeof(BattleSide));
    // Flushed so that reading the file from disk sees every byte written so far.
    std::fflush(replay_file);
    const std::string path = Folder() + "/260307_090504.rep";
    // 40 bytes of version and title, plus 2 × 980 message bytes, plus 2 × 1426 side bytes, gives
    // 4852.
    ASSERT_EQ(ReadBytes(path).size(), 4852u);
    const Bytes head = ReadBytes(path);
    const Bytes expected = Header(0);
    // Only the version and title are compared, since the sides written here are the fixture's and
    // not zeros.
    EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + 40, head.begin()));

    // One turn: the peer's word and command arrive, ours go out.
    const std::uint32_t word = kTurnSyncWord;
    // The peer's word is queued before the turn start runs, so the turn start finds it waiting.
    ASSERT_EQ(NetWorkSend(theirs, &word, 4), 0);
    GetPhaseQueue()->phase[0] = kPhaseTurnStart;
    ASSERT_EQ(RunFrames(BattleTurnStart), 0);
    BattleCommand peer = Command(0, 80);
    peer.turn = 1;
    ASSERT_EQ(NetWorkSend(theirs, &peer, sizeof(peer)), 0);
    ASSERT_EQ(RunFrames(ExchangeCommands), 0);
    std::fflush(replay_file);
    const Bytes after = ReadBytes(path);
    // One turn is 58 bytes: the two 4-byte words, then the two 25-byte commands.
    ASSERT_EQ(after.size(), 4852u + 58u);
    std::uint32_t words[2];
    // The own word is stored first and the peer's second; the same order holds for the commands
    // below.
    std::memcpy(words, after.data() + 4852, 8);
    EXPECT_EQ(words[0], kTurnSyncWord);
    EXPECT_EQ(words[1], kTurnSyncWord);
    EXPECT_EQ(Bytes(after.begin() + 4860, after.begin() + 4885), exchange_test::Bytes(&own_command, 25));
    EXPECT_EQ(Bytes(after.begin() + 4885, after.end()), exchange_test::Bytes(&peer, 25));
}

TEST_F(Replay, ABattleRecordedOverTheNetworkPlaysBackTurnByTurn) {
    std::vector<std::uint64_t> live;
    // Runs the battle on both seats, so two recordings are made in the same fixed second.
    RunNetworkBattle(20, &live);
    ASSERT_EQ(live.size(), 20u);
    const std::vector<std::string> names = ReplayNames();
    ASSERT_EQ(names, (std::vector<std::string>{"260307_090504.rep", "260307_090504_2.rep"}))
        << "two recordings in the same second get two names";

    // Both recordings hold the same battle, each from its own player's seat.
    const Bytes a = ReadBytes(Folder() + "/" + names[0]);
    const Bytes b = ReadBytes(Folder() + "/" + names[1]);
    ASSERT_EQ(a.size(), b.size());
    // Twenty 58-byte turns, plus two turns that each carry an extra pair of 25-byte replacement
    // commands (50 bytes each).
    EXPECT_EQ(a.size(), 4852u + 20u * 58u + 2u * 50u) << "twenty turns and two replacement choices";
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + 40, b.begin()));
    // The two message blocks appear swapped between the seats: a's first message is b's second,
    // and the reverse on the next line.
    EXPECT_TRUE(std::equal(a.begin() + 40, a.begin() + 1020, b.begin() + 1020));
    EXPECT_TRUE(std::equal(a.begin() + 1020, a.begin() + 2000, b.begin() + 40));
    std::size_t at = 4852;
    for (int turn = 1; turn <= 20; ++turn) {
        for (int record : {4, 25, exchange_test::IsReplacementTurn(turn) ? 25 : 0}) {
            if (record == 0) continue;
            // Within each record pair, a's own record is b's peer record and the reverse. `at`
            // moves on by the whole pair, for example 8 bytes for the words and 50 for the
            // commands.
            EXPECT_TRUE(std::equal(a.begin() + at, a.begin() + at + record, b.begin() + at + record)) << turn;
            EXPECT_TRUE(std::equal(a.begin() + at + record, a.begin() + at + 2 * record, b.begin() + at)) << turn;
            at += 2 * static_cast<std::size_t>(record);
        }
    }
    // Reaching the exact end shows that the file holds no record the loop did not account for.
    EXPECT_EQ(at, a.size());

    // Playing back the first seat's file must give, turn by turn, the same 20 values the live
    // battle gave.
    EXPECT_EQ(PlayBack(names[0].c_str(), 20), live);
    EXPECT_TRUE(Saw("１ターン目"));
    EXPECT_TRUE(Saw("２０ターン目"));
}

TEST_F(Replay, AReplayThatIsCutOffEndsWithAnErrorAndTheLocalWin) {
    // Two full turns: 4852 + 2 × 58 bytes.
    const Bytes whole = RecordedTurns(2, kTurnSyncWord, Command(1, 41), Command(2, 82));
    struct Row {
        const char* name;
        std::size_t cut;            // bytes of the second turn kept
        bool at_turn_start;         // the failure shows at the turn start (else at the exchange)
        std::int32_t failure_step;  // the step that shows it
        const char* message;
    } rows[] = {
        {"cut inside the peer's word", 6, true, kTurnStartLinkLost, "通信が切断されました。"},
        {"cut inside the own command", 20, false, kExchangeReplayError, "エラーが発生しました。"},
        {"cut inside the peer's command", 57, false, kExchangeReplayError, "エラーが発生しました。"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResetBattle();
        seen_.clear();
        // Drops the last 58 − cut bytes. For example, cut 20 removes 38 bytes, keeping both words
        // and 12 bytes of the own command. Cut 6 ends two bytes into the peer's word, and cut 57
        // ends one byte short of the peer's command.
        StartPlayback(Bytes(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(58 - row.cut)));
        GetPhaseQueue()->phase[0] = kPhaseTurnStart;
        ASSERT_EQ(RunFrames(BattleTurnStart), 0);
        ASSERT_EQ(ExchangeCommands(), 0);
        // Taken after the full first turn, so the check below can show that the partial second
        // command left the own command untouched.
        const BattleCommand own_before = own_command;
        GetPhaseQueue()->phase[0] = kPhaseTurnStart;
        if (row.at_turn_start) {
            // With a limit of two frames the turn start reports 1 (not finished), and the step it
            // stopped at must be the link-lost one.
            EXPECT_EQ(RunFrames(BattleTurnStart, 2), 1);
            EXPECT_EQ(turn_exchange.start_step, row.failure_step);
            EXPECT_EQ(RunFrames(BattleTurnStart), 0);
            EXPECT_EQ(+battle_outcome, 1) << "the battle-over test gave the local player the win";
            EXPECT_EQ(GetPhaseQueue()->phase[0], kPhaseResult);
        } else {
            ASSERT_EQ(RunFrames(BattleTurnStart), 0);
            EXPECT_EQ(ExchangeCommands(), 1);
            EXPECT_EQ(turn_exchange.exchange_step, row.failure_step);
            // The exchange fails with -1 once the partial command is found.
            EXPECT_EQ(RunFrames(ExchangeCommands), -1);
            EXPECT_EQ(+own_command.gives_up, +own_before.gives_up) << "a cut-off record is not taken";
        }
        EXPECT_TRUE(Saw(row.message));
        EXPECT_EQ(+peer_command.gives_up, 1) << "the local player wins";
        CloseReplay();
    }
}

// A network battle recorded by this machine whose peer leaves in the second turn, while this machine
// waits for the peer's command: the recording stops after its own command. Played back, it ends where
// and as the live battle did.
TEST_F(Replay, ABattleWhoseLinkWasLostPlaysBackToTheSameEnd) {
    int ours = -1, theirs = -1;
    Connect(&ours, &theirs);
    battle_kind = kBattleNetwork;
    // Opens a recording in record mode with no name; the file becomes 260307_090504.rep.
    ASSERT_EQ(OpenReplay(nullptr, 0), 1);
    const NetMessage message{};
    WriteReplay(&message, sizeof(message));
    WriteReplay(&message, sizeof(message));
    WriteReplay(&battle_sides[0], sizeof(BattleSide));
    WriteReplay(&battle_sides[1], sizeof(BattleSide));
    const std::uint32_t word = kTurnSyncWord;
    for (int turn = 1; turn <= 2; ++turn) {
        ASSERT_EQ(NetWorkSend(theirs, &word, sizeof(word)), 0);
        GetPhaseQueue()->phase[0] = kPhaseTurnStart;
        ASSERT_EQ(RunFrames(BattleTurnStart), 0);
        // Both turns pick the own command through the fixture, before the peer's command is sent
        // in turn 1.
        exchange_test::ChooseCommand(0, turn);
        // In turn 2 the peer never sends its command, so the recording has the words and the own
        // command but no peer command.
        if (turn == 2) break;
        BattleCommand peer = Command(2, 82);
        peer.turn = turn;
        ASSERT_EQ(NetWorkSend(theirs, &peer, sizeof(peer)), 0);
        ASSERT_EQ(RunFrames(ExchangeCommands), 0);
    }
    ASSERT_EQ(ExchangeCommands(), 1) << "its own command sent, the peer's awaited";
    // Closing the peer's end is what the exchange sees as a lost link while it waits.
    KitCloseConnection(theirs);
    seen_.clear();
    ASSERT_EQ(RunFrames(ExchangeCommands), -1);
    ASSERT_TRUE(Saw("通信が切断されました。"));
    ASSERT_EQ(turn_exchange.failure, kLinkLost);
    // A snapshot of the live end state, compared after the playback below.
    const BattleCommand live_own = own_command, live_peer = peer_command;
    const BattleDoll live_doll = battle_sides[0].doll;
    CloseReplay();
    KitCloseConnection(ours);
    const Bytes file = ReadBytes(Folder() + "/260307_090504.rep");
    // Turn 1 whole (58), then turn 2's two words (8) and the own command (25).
    ASSERT_EQ(file.size(), 4852u + 58u + 8u + 25u) << "the recording stops after its own command";

    ResetBattle();
    seen_.clear();
    // The recorded file is replayed into a fresh battle; the cut after the own command must read
    // as the same lost link, not as damage.
    StartPlayback(file);
    PlayToTheSecondTurnsExchange();
    EXPECT_EQ(RunFrames(ExchangeCommands), -1);
    EXPECT_TRUE(Saw("通信が切断されました。"));
    EXPECT_FALSE(Saw("エラーが発生しました。"));
    EXPECT_EQ(turn_exchange.failure, kLinkLost) << "the network menu tells no error afterwards";
    EXPECT_EQ(exchange_test::Bytes(&own_command, 25), exchange_test::Bytes(&live_own, 25));
    EXPECT_EQ(exchange_test::Bytes(&peer_command, 25), exchange_test::Bytes(&live_peer, 25));
    // Besides the commands, the doll state the own command set must match the live battle.
    EXPECT_EQ(+battle_sides[0].doll.current_skill, +live_doll.current_skill);
    EXPECT_EQ(+battle_sides[0].doll.selected_slot, +live_doll.selected_slot);
    EXPECT_EQ(+peer_command.gives_up, 1) << "the local player wins";
}

// The same recording as a fixed file (made by the test above): as it stands it ends on the lost link;
// with the peer's command begun after it, or its own command one its game could not have sent, it is
// damaged and ends on the error.
TEST_F(Replay, ARecordingThatStopsAfterItsOwnCommandEndsOnTheLostLinkAndADamagedOneOnTheError) {
    // A stored copy of the same kind of recording, read from the source tree instead of recorded
    // in this run.
    const Bytes fixture =
        ReadBytes(std::string(VORNHAL_SOURCE_DIR) + "/tests/battle/fixtures/link_lost_in_exchange.rep");
    ASSERT_EQ(fixture.size(), 4852u + 58u + 8u + 25u);
    BattleCommand last{};
    // The last 25 bytes are turn 2's own command. The checks confirm it is a current command for
    // turn 2, so the file ends right after it.
    std::memcpy(&last, fixture.data() + fixture.size() - 25, 25);
    ASSERT_EQ(+last.version, kBattleCommandVersion);
    ASSERT_EQ(+last.phase, kPhaseCommand);
    ASSERT_EQ(+last.turn, 2);
    Bytes peer_begun = fixture;
    // Ten bytes after the own command look like a peer command that was started but not finished,
    // which playback treats as damage.
    peer_begun.insert(peer_begun.end(), 10, 0x11);
    Bytes own_refused = fixture;
    // Byte 4 of the command is the skill slot (see the row comment); 7 is a slot the recorded game
    // could not have sent.
    own_refused[own_refused.size() - 25 + 4] = 7;  // skill slot 7
    struct Row {
        const char* name;
        Bytes file;
        const char* words;
        std::int32_t failure;
    } rows[] = {
        {"as recorded", fixture, "通信が切断されました。", kLinkLost},
        {"the peer's command begun", peer_begun, "エラーが発生しました。", kLinkError},
        {"its own command one its game could not send", own_refused, "エラーが発生しました。", kLinkError},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResetBattle();
        seen_.clear();
        StartPlayback(row.file);
        PlayToTheSecondTurnsExchange();
        EXPECT_EQ(RunFrames(ExchangeCommands), -1);
        EXPECT_TRUE(Saw(row.words));
        EXPECT_EQ(turn_exchange.failure, row.failure);
        EXPECT_EQ(+peer_command.gives_up, 1);
        CloseReplay();
    }
}

TEST_F(Replay, RecordedWordsAndCommandsAreCheckedLikeAPeers) {
    struct Row {
        const char* name;
        std::uint32_t peer_word;
        BattleCommand own, peer;
        bool plays;
    } rows[] = {
        {"a word of the previous version", kOldTurnSyncWord, Command(1, 41), Command(2, 82), true},
        {"an unknown word", 2135, Command(1, 41), Command(2, 82), false},
        {"own skill slot 7", kTurnSyncWord, Command(7, 41), Command(2, 82), false},
        {"peer skill id 5000", kTurnSyncWord, Command(1, 41), Command(2, 5000), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ResetBattle();
        seen_.clear();
        // One recorded turn whose words and commands come from the row, so each check of a peer's
        // input meets a recorded one.
        StartPlayback(RecordedTurns(1, row.peer_word, row.own, row.peer));
        GetPhaseQueue()->phase[0] = kPhaseTurnStart;
        const int start = RunFrames(BattleTurnStart);
        // The exchange runs only if the turn start finished and moved on to the command phase.
        // Otherwise -2 stands in, so a failed turn start still counts as not played.
        const int exchange = start == 0 && GetPhaseQueue()->phase[0] == kPhaseCommand ? RunFrames(ExchangeCommands) : -2;
        if (row.plays) {
            EXPECT_EQ(exchange, 0);
            // A played turn puts the own command's skill on side 0 and the peer's slot on side 1.
            EXPECT_EQ(+battle_sides[0].doll.current_skill, +row.own.skill_id);
            EXPECT_EQ(+battle_sides[1].doll.selected_slot, +row.peer.skill_slot);
        } else {
            EXPECT_NE(exchange, 0);
            EXPECT_TRUE(Saw("エラーが発生しました。"));
            // A refused record ends the playback with the local player's win, as a bad peer would.
            EXPECT_EQ(+peer_command.gives_up, 1);
        }
        CloseReplay();
    }
}

TEST_F(Replay, FilesThatAreNotPlayableReplaysAreRefused) {
    // Takes the header by value and overwrites the bytes from offset `at`, so each row gets its
    // own altered copy.
    auto with = [](Bytes b, std::size_t at, std::initializer_list<unsigned char> bytes) {
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    const Bytes good = Header(0);
    // The previous version is still accepted (opens 1); the next version up is refused.
    Bytes old_version = with(good, 0, {0x48, 0xE1, 0x7A, 0x14, 0xAE, 0x47, 0xF5, 0x3F});  // 1.33
    Bytes oversized = good;
    // One byte over the size limit. The first 4852 bytes stay a valid header, so only the size is
    // at fault.
    oversized.resize(static_cast<std::size_t>(kReplayMaxBytes) + 1, 0);
    struct Row {
        const char* name;
        Bytes file;
        int opens;
    } rows[] = {
        {"this version", good, 1},
        {"version 1.33", old_version, 1},
        {"version 1.35", with(good, 0, {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xF5, 0x3F}), 0},
        {"another title", with(good, 8, {'v'}), 0},
        {"a longer title", with(good, 15, {'2'}), 0},
        {"shorter than the header", Bytes(good.begin(), good.end() - 1), 0},
        {"only the version", Bytes(good.begin(), good.begin() + 8), 0},
        {"empty", Bytes(), 0},
        {"oversized", oversized, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteBytes(Folder() + "/case.rep", row.file);
        EXPECT_EQ(OpenReplay("case.rep", 1), row.opens);
        // A file handle remains open exactly when the open succeeded; `CloseReplay` runs after
        // every row, including the refused ones.
        EXPECT_EQ(replay_file != nullptr, row.opens == 1);
        CloseReplay();
    }
    EXPECT_EQ(OpenReplay("missing.rep", 1), 0);
    EXPECT_EQ(OpenReplay("", 1), 0);
    // A null name opens a recording in mode 0, but in playback mode it is refused like an empty
    // name, a missing file or a 300-character name.
    EXPECT_EQ(OpenReplay(nullptr, 1), 0);
    EXPECT_EQ(OpenReplay(std::string(300, 'a').c_str(), 1), 0);
    EXPECT_EQ(replay_file, nullptr);
}

TEST_F(Replay, RecordingsNeverOverwriteEachOtherAndAFailedOpenIsReported) {
    ASSERT_EQ(OpenReplay(nullptr, 0), 1);
    // A 40-byte header followed by these 5 bytes gives the first file 45 bytes.
    WriteReplay("first", 5);
    CloseReplay();
    // Opened again in the same fixed second, so the name gets the "_2" suffix instead of replacing
    // the first file.
    ASSERT_EQ(OpenReplay(nullptr, 0), 1);
    CloseReplay();
    const std::vector<std::string> names = ReplayNames();
    ASSERT_EQ(names, (std::vector<std::string>{"260307_090504.rep", "260307_090504_2.rep"}));
    EXPECT_EQ(ReadBytes(Folder() + "/" + names[0]).size(), 45u) << "the first recording is whole";
    EXPECT_EQ(ReadBytes(Folder() + "/" + names[1]).size(), 40u);

    // A folder that cannot be written: the battle goes on unrecorded, and says so.
    std::filesystem::remove_all(Folder());
    // Opening must fail because a plain file stands where the folder should be created.
    WriteBytes(Folder(), Bytes{1});  // a file where the folder belongs
    EXPECT_EQ(OpenReplay(nullptr, 0), 0);
    // No file handle is left after the failed open, so the later `WriteReplay` has nothing to
    // write to.
    EXPECT_EQ(replay_file, nullptr);
    WriteReplay("x", 1);  // nothing happens
}

TEST_F(Replay, RecordedSidesAndMessagesAreCheckedWhereTheyEnter) {
    Bytes file = Header(0);
    NetMessage message{};
    std::memset(message.player_name, 'n', sizeof(message.player_name));  // no terminator
    // Offset 40 is the first message's slot; the second message stays zero.
    std::memcpy(file.data() + 40, &message, sizeof(message));
    BattleSide side = battle_sides[0];
    std::memset(side.handler_name, 'h', sizeof(side.handler_name));
    // The reader must not keep a double-byte lead byte whose trail byte would fall where the
    // terminator goes.
    side.handler_name[30] = static_cast<char>(0x82);  // a lead byte whose trail would take the terminator's place
    std::memcpy(file.data() + 2000, &side, sizeof(side));
    // The second side differs only in its active slot, so the refusal on the last line is caused
    // by slot 7 alone.
    side.active_slot = 7;
    std::memcpy(file.data() + 3426, &side, sizeof(side));
    WriteBytes(Folder() + "/sides.rep", file);
    ASSERT_EQ(OpenReplay("sides.rep", 1), 1);
    NetMessage read{};
    ASSERT_EQ(ReadReplayMessage(&read), 1);
    // The name is filled to its last byte without a terminator, and it comes back ended after 31
    // characters.
    EXPECT_EQ(std::string(read.player_name), std::string(31, 'n'));
    ASSERT_EQ(ReadReplayMessage(&read), 1);
    BattleSide sides[2];
    ASSERT_EQ(ReadReplaySide(&sides[0]), 1);
    EXPECT_EQ(std::string(sides[0].handler_name), std::string(30, 'h')) << "cut before the double-byte character";
    EXPECT_EQ(ReadReplaySide(&sides[1]), 0) << "active slot 7";
}

}  // namespace

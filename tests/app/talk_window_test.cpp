// Talk scripts and the talk window: the script's preparation (header, speaker and picture lines, the
// replacements, names pasted as data), the per-frame talk with its openings, picture changes and
// questions, and the bounds on the script's own codes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/message_window.h"
#include "app/talk_window.h"
#include "field/field_services.h"
#include "kit/input.h"
#include "tools/mkdata/dataset.h"
#include "shell_scene_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// Builds the replacement values that the cases below expect in the prepared text. Each of \p, \t,
// \d, \f and \q pastes one of these strings, and \g reads `gender`: the cases expect 0 to give 女
// and 1 to give 男.
TalkSubstitutions Subs(const std::string& player = "リン", int gender = 0) {
    TalkSubstitutions s;
    s.player_name = player;
    s.typed_text = "ポチ";
    s.doll_nickname = "ミミ";
    s.gender = gender;
    s.species_alt = "火の子";
    s.species_name = "ヒノコ";
    return s;
}

// Prepares the lines on a fresh TalkWindow and keeps only the text. The first two lines are the
// header (speaker name, then stand id), and they add no text of their own: a header-only script
// gives "".
std::string Prepared(const Lines& lines, const TalkSubstitutions& subs = Subs()) {
    TalkWindow t;
    PrepareTalkScript(lines, subs, &t);
    return t.text;
}

TEST(TalkScript, PreparationOfLinesCodesAndReplacements) {
    struct Case {
        const char* what;
        Lines lines;
        TalkSubstitutions subs;
        std::string text;
    };
    const std::string so = "\x83\x5C";  // ソ: its trail byte is a backslash
    // Each case starts with a two-line header, so only the lines after it reach the text. For
    // example, "\\oトウゴ" between 一 and 二 gives "一\\c\\o二": the line puts its codes in without a LF,
    // and the LF after 一 is dropped because a \c follows it.
    const Case cases[] = {
        {"header only", {"ミレイ", "0"}, Subs(), ""},
        {"ordinary lines end with LF except the last", {"A", "0", "一", "二"}, Subs(), "一\n二"},
        {"\\o line: the codes go in, no LF, and LF before \\c collapses", {"A", "0", "一", "\\oトウゴ", "二"}, Subs(),
         "一\\c\\o二"},
        {"\\s line", {"A", "0", "一", "\\s3", "二"}, Subs(), "一\\c\\s二"},
        {"an ordinary line loses its own \\o and \\s", {"A", "0", "見て\\sほら\\oね"}, Subs(), "見てほらね"},
        {"another code is copied with its LF", {"A", "0", "\\b", "二"}, Subs(), "\\b\n二"},
        {"\\n becomes LF", {"A", "0", "一\\n二"}, Subs(), "一\n二"},
        {"\\c followed by LF collapses", {"A", "0", "\\c", "二"}, Subs(), "\\c二"},
        {"\\p and \\g (girl)", {"A", "0", "\\pは\\gの子"}, Subs("リン", 0), "リンは女の子"},
        {"\\g (boy)", {"A", "0", "\\gの子"}, Subs("リン", 1), "男の子"},
        {"\\t \\d \\f \\q", {"A", "0", "\\t/\\d/\\f/\\q"}, Subs(), "ポチ/ミミ/火の子/ヒノコ"},
        {"\\l clears first", {"A", "0", "大きく\\l声"}, Subs(), "大きく\\c\\l声"},
        {"a middle dot gets a pause", {"A", "0", "あ・い"}, Subs(), "あ・\\wい"},
        {"a 0x5C trail byte followed by n is no line break", {"A", "0", so + "n表"}, Subs(), so + "n表"},
        {"a name whose trail byte meets a letter stays whole", {"A", "0", "\\p!"}, Subs(so + "l"), so + "l!"},
        {"a name's backslashes are escaped", {"A", "0", "\\p"}, Subs("\\c\\s"), "\\\\c\\\\s"},
        {"a name's dangling lead byte is dropped", {"A", "0", "\\p\\c次"}, Subs(std::string("A\x83")), "A\\c次"},
        {"an escaped backslash of the script stays a pair", {"A", "0", "\\\\p"}, Subs(), "\\\\p"},
    };
    // The case's description is streamed into the failure message, so a failing row names itself.
    for (const Case& c : cases) EXPECT_EQ(Prepared(c.lines, c.subs), c.text) << c.what;
}

TEST(TalkScript, HeaderNamesAndStandListsAreBounded) {
    TalkWindow t;
    Lines lines = {"ミレイ", "7"};
    // 33 lines of each kind, one more than the 32 that the lists keep. The stand ids run 1..33, so
    // the 32nd one kept is 32.
    for (int i = 0; i < 33; ++i) lines.push_back("\\o話者" + std::to_string(i));
    for (int i = 0; i < 33; ++i) lines.push_back("\\s" + std::to_string(i + 1));
    PrepareTalkScript(lines, Subs(), &t);
    EXPECT_STREQ(t.speaker_name, "ミレイ");
    EXPECT_EQ(t.stand_id, 7);
    EXPECT_EQ(t.name_count, 32);
    EXPECT_EQ(t.stand_count, 32);
    EXPECT_EQ(std::string(t.names[31]), "話者31");
    EXPECT_EQ(t.stand_ids[31], 32);
    // Each kept \o or \s line contributes "\\c\\o" or "\\c\\s" with no LF between them, because a
    // LF before \c collapses. The text is therefore 32 pairs of each and nothing else.
    std::string expected;
    for (int i = 0; i < 32; ++i) expected += "\\c\\o";
    for (int i = 0; i < 32; ++i) expected += "\\c\\s";
    EXPECT_EQ(t.text, expected) << "the 33rd \\o and \\s lines add no code";
}

TEST(TalkScript, OverlongNamesAreCutOnACharacterBoundary) {
    TalkWindow t;
    std::string twenty_kana;
    for (int i = 0; i < 20; ++i) twenty_kana += "ア";
    // The speaker is 40 single-byte characters, and the stand id "x" is not a number. The first
    // name is 20 two-byte kana (40 bytes), and the second is 40 single-byte letters.
    PrepareTalkScript({std::string(40, 'N'), "x", "\\o" + twenty_kana, "\\o" + std::string(40, 'B')}, Subs(), &t);
    EXPECT_EQ(std::string(t.speaker_name), std::string(31, 'N'));
    EXPECT_EQ(t.stand_id, 0) << "a stand id that is not a number shows no picture";
    // With a 31-byte cut, 15 kana fill 30 bytes. The 16th would need bytes 31 and 32, so the name
    // stops at 30 and no lead byte is left without its trail.
    EXPECT_EQ(std::string(t.names[0]).size(), 30u) << "15 of the 20 characters: the 16th would split";
    EXPECT_EQ(std::string(t.names[1]), std::string(31, 'B'));
}

TEST(TalkScript, LongScriptLinesAreCutLikeTheLineReader) {
    std::string line;
    // 70 two-byte characters make 140 bytes. The cut keeps 63 whole characters (126 bytes),
    // because a cut at 127 would leave a lead byte alone.
    for (int i = 0; i < 70; ++i) line += "あ";  // 140 bytes
    const std::string text = Prepared({"A", "0", line});
    EXPECT_EQ(text.size(), 126u) << "127 bytes would split a character";
}

// Runs real talks from script files in the temporary game folder. The sound, picture-load and
// picture-release hooks are swapped for recorders, so each test can read what the talk asked for.
class TalkRun : public scene_test::ShellSceneTest {
protected:
    void SetUp() override {
        StartKit(false);
        talk_window = TalkWindow{};
        talk_hooks = kDefaultTalkHooks;
        talk_hooks.play_se = scene_test::RecordSound;
        // Each load is recorded with its id, so a test can compare the whole sequence of loads.
        talk_hooks.load_stand_image = [](std::int16_t id) { Loads().push_back(id); };
        talk_hooks.release_stand_image = [] { ++Releases(); };
        Loads().clear();
        Releases() = 0;
        event_question_kind = 0;
        event_direction_flag = 0;
        // Speed 1 makes the talk type one character per frame, as the speed test below measures.
        // This keeps the frame counts in these tests small and fixed.
        settings_block.message_speed = 1;
        player_state = PlayerState{};
    }
    void TearDown() override {
        // talk_hooks is a global, so the default hooks go back before the base teardown. Otherwise
        // a later test would still call this fixture's recorders.
        talk_hooks = kDefaultTalkHooks;
        event_question_kind = 0;
        event_direction_flag = 0;
        ShellSceneTest::TearDown();
    }
    // The recorders are function-local statics, so the lambdas installed as hooks can reach them
    // without capturing the fixture.
    static std::vector<int>& Loads() {
        static std::vector<int> v;
        return v;
    }
    static int& Releases() {
        static int n = 0;
        return n;
    }
    void Script(int id, const Lines& lines) {
        std::string bytes;
        // Each line is written with CRLF, including the last one.
        for (const std::string& l : lines) bytes += l + "\r\n";
        char path[128];
        // The folder is id / 100 in three digits, and the file is the id in five digits. For
        // example, id 13 gives "...\\talk\\000\\00013.txt", and id 1234 would give
        // "...\\012\\01234.txt".
        std::snprintf(path, sizeof(path), "dat\\vh_dat3\\script\\talk\\%03d\\%05d.txt", id / 100, id);
        WriteFile(path, bytes);
    }
    // One frame of the talk with these keys held; returns RunTalk's result.
    int Frame(std::initializer_list<int> keys = {}, int mode = 0) {
        // The keys are held only for this frame. EndFrame closes the frame, so the next Frame
        // starts from fresh input.
        Input(keys);
        const int r = RunTalk(mode, 0);
        EndFrame();
        return r;
    }
    // Frames without input until the state leaves `state` (at most 200); the frames taken.
    int FramesIn(int state) {
        // The 200-frame cap ends the loop even if the state never changes. The count returned then
        // shows how far it got.
        int n = 0;
        while (talk_window.state == state && n < 200) {
            Frame();
            ++n;
        }
        return n;
    }
    // Runs a header-only talk to its question (or its end) with no keys.
    void RunToQuestion(int id) {
        ASSERT_EQ(StartTalk(id), 0);
        // Waits at most 30 frames for typing, then one more frame before the press. The Z press
        // closes the ended text, and the two free frames after it carry the closing on to the
        // question or to the end of the talk.
        for (int i = 0; i < 30 && talk_window.state != kTalkTyping; ++i) Frame();
        Frame();
        Frame({kKeyZ});  // the end of the text is closed
        Frame();
        Frame();
    }
};

TEST_F(TalkRun, AScriptThatDoesNotOpenStartsNothing) {
    // No file was written for 1234, so the script cannot open and the talk stays idle.
    EXPECT_EQ(StartTalk(1234), -1);
    EXPECT_EQ(talk_window.state, kTalkIdle);
}

TEST_F(TalkRun, HeaderOnlyScriptOpensEndsAndClosesOnTheNextConfirm) {
    Script(10, {"ミレイ", "0"});
    ASSERT_EQ(StartTalk(10), 0);
    // StartTalk only sets the talk to Waiting. The first Frame moves it to Opening.
    EXPECT_EQ(talk_window.state, kTalkWaiting);
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(talk_window.state, kTalkOpening);
    EXPECT_EQ(FramesIn(kTalkOpening), 11) << "without a picture the opening takes exactly 11 frames";
    // last_step 3 is what the tests below also use for "typed to its end". Until a press arrives,
    // every frame returns 1.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Frame(), 1) << "the ended text waits for a press";
    EXPECT_EQ(talk_window.last_step, 3);
    EXPECT_EQ(Frame({kKeyZ}), 1);
    EXPECT_EQ(talk_window.state, kTalkClosing);
    EXPECT_EQ(scene_test::Sounds(), std::vector<int>{9}) << "the page sound of a press at the end";
    // With event_question_kind 0 there is no question, so the frame after Closing returns 0 and
    // the talk is idle.
    EXPECT_EQ(Frame(), 0) << "no question: the talk is over";
    EXPECT_EQ(talk_window.state, kTalkIdle);
}

TEST_F(TalkRun, ModeOneIsNotClosedByAPress) {
    Script(11, {"ミレイ", "0"});
    ASSERT_EQ(StartTalk(11), 0);
    // 13 frames reach Typing: one from Waiting to Opening, 11 of opening, and one more.
    for (int i = 0; i < 13; ++i) Frame({}, 1);
    ASSERT_EQ(talk_window.state, kTalkTyping);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Frame({kKeyZ}, 1), 1);
        EXPECT_EQ(Frame({}, 1), 1);
        EXPECT_EQ(Frame({}, 1), 1);
    }
    EXPECT_EQ(talk_window.state, kTalkTyping);
}

TEST_F(TalkRun, WithAPictureTheOpeningEasesInAndTakesFifteenFrames) {
    Script(12, {"ミレイ", "4"});
    ASSERT_EQ(StartTalk(12), 0);
    // The header's picture is loaded by StartTalk itself, before any frame runs.
    EXPECT_EQ(Loads(), std::vector<int>{4});
    Frame();
    ASSERT_EQ(talk_window.state, kTalkOpening);
    EXPECT_EQ(FramesIn(kTalkOpening), 15);
    EXPECT_EQ(talk_window.alpha, 255.0f);
    EXPECT_EQ(talk_window.slide, 0.0f);
}

TEST_F(TalkRun, APictureChangeClosesLoadsAndReopens) {
    Script(13, {"ミレイ", "4", "一", "\\s6", "二"});
    ASSERT_EQ(StartTalk(13), 0);
    std::vector<int> states{talk_window.state};
    // Stops once the second picture is being typed under, or after 120 frames. A new state is
    // recorded only when it differs from the last one.
    for (int i = 0; i < 120 && !(talk_window.state == kTalkTyping && talk_window.stand_id == 6); ++i) {
        Frame();
        if (talk_window.state != states.back()) states.push_back(talk_window.state);
    }
    const std::vector<int> expected{kTalkWaiting, kTalkOpening, kTalkTyping, kTalkClosing, kTalkWaiting, kTalkOpening,
                                    kTalkTyping};
    EXPECT_EQ(states, expected);
    // 4 is loaded from the header and 6 from the \s6 line. The single release belongs to picture
    // 4, when the text closes for the change.
    EXPECT_EQ(Loads(), (std::vector<int>{4, 6}));
    EXPECT_EQ(Releases(), 1);
}

TEST_F(TalkRun, YesNoAnswers) {
    Script(14, {"ミレイ", "0"});
    event_question_kind = 1;
    struct Case {
        const char* what;
        std::vector<int> keys;  // pressed one per frame with a free frame between
        int result;
    };
    // On a yes/no question, the first answer gives 0. The second answer and a cancel both give 2.
    const Case cases[] = {
        {"first answer", {kKeyZ}, 0},
        {"second answer", {kKeyDown, kKeyZ}, 2},
        {"back to the first", {kKeyDown, kKeyUp, kKeyZ}, 0},
        {"cancel", {kKeyX}, 2},
    };
    for (const Case& c : cases) {
        RunToQuestion(14);
        ASSERT_EQ(talk_window.state, kTalkQuestion) << c.what;
        scene_test::Sounds().clear();
        // r stays 1 while the question is still open. The loop stops at the first frame that
        // answers.
        int r = 1;
        for (int key : c.keys) {
            r = Frame({key});
            if (r != 1) break;
            Frame();
            Frame();
        }
        EXPECT_EQ(r, c.result) << c.what;
        EXPECT_EQ(talk_window.state, kTalkIdle) << c.what;
        ASSERT_FALSE(scene_test::Sounds().empty()) << c.what;
        // The last sound is 3 for a confirmed answer and 4 for a cancel.
        EXPECT_EQ(scene_test::Sounds().back(), c.keys.back() == kKeyX ? 4 : 3) << c.what;
    }
}

TEST_F(TalkRun, ShopCursorWrapsAndAnswers) {
    Script(15, {"トウゴ", "0"});
    event_question_kind = 2;
    struct Case {
        const char* what;
        std::vector<int> keys;
        int result;
    };
    // The shop question has three rows that wrap, and the results are buy 2, sell 3 and quit 0.
    // Cancel gives 0 wherever the cursor stands, as the "cancel" row shows from the sell row.
    const Case cases[] = {
        {"buy", {kKeyZ}, 2},
        {"sell", {kKeyDown, kKeyZ}, 3},
        {"quit", {kKeyDown, kKeyDown, kKeyZ}, 0},
        {"up from buy wraps to quit", {kKeyUp, kKeyZ}, 0},
        {"down from quit wraps to buy", {kKeyUp, kKeyDown, kKeyZ}, 2},
        {"cancel", {kKeyDown, kKeyX}, 0},
    };
    for (const Case& c : cases) {
        RunToQuestion(15);
        ASSERT_EQ(talk_window.state, kTalkQuestion) << c.what;
        int r = 1;
        for (int key : c.keys) {
            r = Frame({key});
            if (r != 1) break;
            Frame();
            Frame();
        }
        EXPECT_EQ(r, c.result) << c.what;
    }
}

TEST_F(TalkRun, ADirectionClosesTheTextOnlyWhileTheEventAsks) {
    Script(16, {"ミレイ", "0"});
    ASSERT_EQ(StartTalk(16), 0);
    for (int i = 0; i < 14; ++i) Frame();
    ASSERT_EQ(talk_window.state, kTalkTyping);
    Frame({kKeyDown});
    Frame();
    Frame();
    // While event_direction_flag is 0, a direction key leaves the text typing.
    EXPECT_EQ(talk_window.state, kTalkTyping);
    event_direction_flag = 1;
    Frame({kKeyDown});
    EXPECT_EQ(talk_window.state, kTalkClosing);
}

// Codes written into the text itself, or brought in by a name, never read past what the script loaded.
TEST_F(TalkRun, SpeakerAndPictureChangesStayWithinTheScriptsLists) {
    // Script 17 puts its codes in the text of an ordinary line, with no \o or \s line to fill the
    // lists. Script 18 pastes the player's name, which is made only of codes.
    Script(17, {"ミレイ", "0", "\\c\\o\\c\\o\\c\\o一\\c\\s二"});
    // Eight characters of codes plus their terminating zero.
    std::memcpy(player_state.player_name, "\\c\\s\\c\\o", 9);
    Script(18, {"ミレイ", "0", "\\p三"});
    ASSERT_EQ(StartTalk(17), 0);
    for (int i = 0; i < 80 && !(talk_window.state == kTalkTyping && talk_window.last_step == 3); ++i) Frame();
    EXPECT_STREQ(talk_window.speaker_name, "ミレイ") << "no names were loaded: the name stays";
    EXPECT_EQ(talk_window.next_name, 0);
    EXPECT_EQ(talk_window.next_stand, 0);
    // The first 0 is the header's stand id, loaded by StartTalk. The second 0 comes from the one
    // picture change that reached past the empty list.
    EXPECT_EQ(Loads(), (std::vector<int>{0, 0})) << "the change past the list shows no picture";
    EXPECT_EQ(std::string(message_window.lines), "二");

    Loads().clear();
    ASSERT_EQ(StartTalk(18), 0);
    for (int i = 0; i < 80 && !(talk_window.state == kTalkTyping && talk_window.last_step == 3); ++i) Frame();
    EXPECT_EQ(talk_window.state, kTalkTyping);
    // Only the header's load happened: the codes pasted from the name are escaped, so they are
    // typed as text and not run.
    EXPECT_EQ(Loads(), std::vector<int>{0}) << "the player's name changed no picture";
    EXPECT_EQ(std::string(message_window.lines), "\\c\\s\\c\\o三") << "the name is typed as written";
}

// Every page of the sample world's talks starts on the window's first line: after the key that ends
// a page, the next page's lines stand from the top, with no blank line above them and nothing of the
// page before left on the window.
TEST_F(TalkRun, EachPageOfTheSampleTalksStartsOnTheFirstLine) {
    // Builds the sample world's files and checks only the talk scripts among them.
    mkdata::DataSet set;
    mkdata::AddShellSceneFiles(set);
    mkdata::AddEventFiles(set);
    mkdata::AddFieldBattleFiles(set);
    const std::string folder = "dat\\vh_dat3\\script\\talk\\";
    int pages = 0;
    // Line k of the window starts kMessageLineBytes * k bytes in, and is read up to its
    // terminating zero.
    const auto window_line = [](int k) { return std::string(message_window.lines + kMessageLineBytes * k); };
    for (const auto& [path, bytes] : set.Files()) {
        if (path.compare(0, folder.size(), folder) != 0) continue;
        SCOPED_TRACE(path);
        Lines lines;
        const std::string text(bytes.begin(), bytes.end());
        // Splits on CRLF. A last piece without a CRLF is kept, and a trailing CRLF adds no empty
        // line, because `at` then equals the size and the loop ends.
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find("\r\n", at);
            lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
            at = end == std::string::npos ? text.size() : end + 2;
        }
        TalkWindow talk;
        PrepareTalkScript(lines, Subs(), &talk);
        ClearMessage(0);
        const auto type_to_stop = [&talk] {
            int r = 1;
            // Types with no key until StepMessage returns 2, 3 or -1, with at most 100 steps. The
            // loop below treats 2 as a page waiting for its key.
            for (int n = 0; n < 100 && r != 2 && r != 3 && r != -1; ++n) r = StepMessage(talk.text.c_str(), 0, 0);
            return r;
        };
        // Only talks that stop on a page wait (2) are checked. `before` keeps the full window just
        // before the key, so the new page can be compared against it.
        for (int r = type_to_stop(); r == 2;) {
            std::vector<std::string> before;
            for (int k = 0; k < kMessageLineCount; ++k) before.push_back(window_line(k));
            StepMessage(talk.text.c_str(), 1, 0);  // the key
            r = type_to_stop();
            ++pages;
            EXPECT_FALSE(window_line(0).empty()) << "page " << pages << " begins below a blank line";
            for (int k = 0; k < kMessageLineCount; ++k) {
                if (window_line(k).empty()) continue;
                for (const std::string& old : before)
                    EXPECT_NE(window_line(k), old) << "line " << k << " is left over from the page before";
            }
        }
    }
    // At least five page turns across all the samples, so the checks above actually ran.
    EXPECT_GE(pages, 5) << "the sample talks that turn a page";
}

// A talk on the field types one character every `message_speed` frames. A stored speed the settings
// screen never writes (a damaged file's, kept as stored) types at the nearest one it does: 0 is not
// instant and 255 does not leave the window empty for seconds.
TEST_F(TalkRun, AStoredSpeedTheSettingsScreenNeverWritesTypesAtTheNearestOneItDoes) {
    Script(20, {"ミレイ", "0", "abcdef"});
    struct Row {
        int stored, frames;
    } rows[] = {{1, 1}, {3, 3}, {6, 6}, {0, 1}, {2, 1}, {4, 3}, {5, 6}, {255, 6}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        settings_block.message_speed = static_cast<std::uint8_t>(row.stored);
        ASSERT_EQ(StartTalk(20), 0);
        for (int i = 0; i < 30 && talk_window.state != kTalkTyping; ++i) Frame();
        ASSERT_EQ(talk_window.state, kTalkTyping);
        // The frames on which a character was added, one at a time.
        std::vector<int> typed_at;
        // Only the first line is measured. "abcdef" is single-byte, so each character typed adds
        // exactly one byte.
        std::size_t length = std::strlen(message_window.lines);
        // Keeps the frames of the first four additions; the three gaps between them are the typing
        // interval.
        for (int frame = 1; frame <= 60 && typed_at.size() < 4; ++frame) {
            Frame();
            const std::size_t now = std::strlen(message_window.lines);
            if (now != length) {
                EXPECT_EQ(now, length + 1) << "one character at frame " << frame;
                typed_at.push_back(frame);
            }
            length = now;
        }
        ASSERT_EQ(typed_at.size(), 4u) << "typed within 60 frames";
        for (std::size_t k = 1; k < typed_at.size(); ++k) EXPECT_EQ(typed_at[k] - typed_at[k - 1], row.frames);
        // The talk is reset before the next row, so StartTalk opens the same script again from the
        // start.
        ResetTalk();
    }
}

TEST_F(TalkRun, ResetHidesTheWindowAndDropsThePicture) {
    Script(19, {"ミレイ", "4", "一"});
    ASSERT_EQ(StartTalk(19), 0);
    for (int i = 0; i < 20; ++i) Frame();
    ResetTalk();
    EXPECT_EQ(talk_window.state, kTalkIdle);
    // After 20 frames the picture shown is 4, and the reset releases it once. close_timer is left
    // at 30.
    EXPECT_EQ(talk_window.close_timer, 30);
    EXPECT_EQ(talk_window.stand_id, 0);
    EXPECT_EQ(Releases(), 1);
}

}  // namespace

namespace {

// The window over the field with the sample data: where its parts are drawn, and a screenshot.
class TalkDrawing : public scene_test::ShellSceneTest {
protected:
    void SetUp() override {
        // Unlike TalkRun, this fixture records draws, so the tests can read back where each part
        // is drawn.
        StartKit(true, KitRecordMode::Record);
        talk_window = TalkWindow{};
        talk_stand_image = 0;
        talk_name_boxes[0] = talk_name_boxes[1] = 0;
        talk_hooks = kDefaultTalkHooks;
        talk_hooks.play_se = scene_test::RecordSound;
        settings_block.message_speed = 1;
        event_question_kind = 1;
        // Queues the shared pictures and ends frames until nothing is pending, for at most 20
        // frames. The tests use common_graphics[2] and [4].
        for (int i = 0; i < 20; ++i) {
            QueueCommonGraphics();
            EndFrame();
            if (CountPendingLoads() == 0) break;
        }
    }
    void TearDown() override {
        event_question_kind = 0;
        ShellSceneTest::TearDown();
    }
    void Frame(std::initializer_list<int> keys = {}) {
        Input(keys);
        RunTalk(0, 0);
        // Fills the game buffer before each frame's menu drawing, so every shot starts from the
        // same plain picture.
        KitFillImage(game_buffer, 80, 160, 245, 255);
        KitSetDrawTarget(game_buffer);
        RunChoiceMenu();
        EndFrame();
    }
    // The game buffer as a PNG in test-output/scenes of the build folder.
    void Shot(const char* name) {
        // The PNG is saved into the kit's game folder first, then copied to the build folder,
        // replacing any earlier shot of that name.
        KitSetDrawTarget(game_buffer);
        const std::filesystem::path out = std::filesystem::path(VORNHAL_TEST_BUILD_DIR) / "test-output" / "scenes";
        std::filesystem::create_directories(out);
        ASSERT_EQ(KitSaveTargetPng(0, 0, kGameWidth, kGameHeight, name, 6), 0);
        std::filesystem::copy_file(std::filesystem::path(Folder()) / name, out / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // Returns the first record with this op and handle, or null if none matches.
    static const KitDrawRecord* Find(const std::vector<KitDrawRecord>& records, KitOp op, int handle) {
        for (const KitDrawRecord& r : records)
            if (r.op == op && r.handle == handle) return &r;
        return nullptr;
    }
};

TEST_F(TalkDrawing, NameBoxStandPictureAndQuestionAreWhereTheWindowPutsThem) {
    ASSERT_GT(common_graphics[2], 0) << "yesNoBox";
    // 51 is a script from the sample data. Its speaker and picture are the ones measured below.
    ASSERT_EQ(StartTalk(51), 0);
    for (int i = 0; i < 200 && !(talk_window.state == kTalkTyping && talk_window.last_step == 3); ++i) Frame();
    ASSERT_EQ(talk_window.last_step, 3) << "the text is typed to its end";
    ASSERT_GT(talk_stand_image, 0);
    // Drops the records collected so far, so that `records` holds only the next frame's draws.
    KitRecorderTake();
    Frame();
    std::vector<KitDrawRecord> records = KitRecorderTake();
    // トウゴ is 3 x 18 pixels wide at spacing -1: the box is max(54, 70) + 8 wide in the half canvas.
    const KitDrawRecord* name_box = Find(records, KitOp::Stretched, talk_name_boxes[0]);
    ASSERT_NE(name_box, nullptr);
    EXPECT_EQ(name_box->target, game_buffer);
    EXPECT_EQ(name_box->args[1], 498);
    // The half-canvas width of 78 is stretched to twice that on the game buffer.
    EXPECT_EQ(name_box->args[2], 2 * 78);
    EXPECT_EQ(name_box->args[3], 544);
    const KitDrawRecord* stand = Find(records, KitOp::Rotated, talk_stand_image);
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->args[0], 760) << "fully slid in";
    EXPECT_EQ(stand->args[1], 900 - 640 / 2) << "the picture's foot is below the screen";
    EXPECT_EQ(stand->sampling, 1);
    EXPECT_EQ(stand->blend_param, 255);
    const KitDrawRecord* arrow = Find(records, KitOp::Image, common_graphics[4]);
    ASSERT_NE(arrow, nullptr) << "the wait arrow at the end of the text";
    EXPECT_EQ(arrow->args[0], 466);
    Shot("talk_window.png");

    Frame({kKeyZ});
    // The Z closes the ended text, and the picture is released with it before the question opens.
    for (int i = 0; i < 40 && talk_window.state != kTalkQuestion; ++i) Frame();
    ASSERT_EQ(talk_window.state, kTalkQuestion);
    EXPECT_EQ(talk_stand_image, 0) << "the picture left with the text";
    Frame({kKeyDown});
    ASSERT_EQ(talk_window.question_cursor, 1);
    KitRecorderTake();
    Frame();
    records = KitRecorderTake();
    const KitDrawRecord* box = Find(records, KitOp::Image, common_graphics[2]);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->target, menu_half_canvas);
    EXPECT_EQ(box->args[0], 380);
    EXPECT_EQ(box->args[1], 211);
    const KitDrawRecord* cursor = Find(records, KitOp::Rotated, common_graphics[4]);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->args[0], 400);
    // The expected position puts the cursor one row of 22 pixels below the first answer.
    EXPECT_EQ(cursor->args[1], 226 + 22) << "on the second answer";
    Shot("talk_question.png");

    // After the answer the window stays two frames, then the field is drawn without it.
    Frame();
    // One free frame comes before the answering press. The answer then makes the talk idle at
    // once.
    Frame({kKeyZ});
    ASSERT_EQ(talk_window.state, kTalkIdle);
    KitRecorderTake();
    Frame();
    EXPECT_NE(Find(KitRecorderTake(), KitOp::Stretched, menu_half_canvas), nullptr) << "second idle frame";
    Frame();
    EXPECT_EQ(Find(KitRecorderTake(), KitOp::Stretched, menu_half_canvas), nullptr) << "third idle frame";
}

}  // namespace

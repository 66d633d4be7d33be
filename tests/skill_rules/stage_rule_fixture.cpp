// The stage rules' fixture (see stage_rule_fixture.h).
#include "stage_rule_fixture.h"

#include "battle/stat_stages.h"

// The single failure line these tests expect from a check or execute that fails.
const std::string kSkillFailed = "しかし スキルは 失敗した。";

namespace {
// Indexed by stage count, so StageMessage accepts counts 0-9 only.
const char* const kFullWidthDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};

std::string StageMessage(const std::string& name, const char* stat, int stages, const char* way) {
    // A count of 1 adds nothing; 2 gives "２段階 ", so Fell("散弾", 2) reads the name, "の 散弾が\\n２段階
    // 下がった！".
    const std::string count = stages == 1 ? "" : std::string(kFullWidthDigits[stages]) + "段階 ";
    return name + "の " + stat + "が\\n" + count + way;
}
}  // namespace

void StageRuleTest::SetUp() {
    SkillRuleTest::SetUp();
    // An arrow starts at strength 0 and ends as kind 0, so a frame left at kind != 0 and strength 0 is
    // the frame one started.
    after_battle_frame = [this] {
        for (int s = 0; s < 2; ++s)
            if (stage_arrows[s].kind != 0 && stage_arrows[s].strength == 0) ++arrows[s];
    };
}

RuleRun StageRuleTest::RunCounting(std::uint16_t effect, int side, int arg) {
    // Zeroed before each run so the counts cover that run only.
    arrows[0] = arrows[1] = 0;
    return RunRule(effect, side, arg);
}

RuleRun StageRuleTest::RunExecuteCounting(std::uint16_t effect, int side, int arg, int worked) {
    arrows[0] = arrows[1] = 0;
    return RunExecuteOnly(effect, side, arg, worked);
}

DollSpec StageRuleTest::WithStages(const Stages& stages) {
    DollSpec d = Doll();
    for (const auto& [type, value] : stages) d.Stage(type, value);
    return d;
}

std::map<int, int> StageRuleTest::NonZeroStages(int side) {
    std::map<int, int> stages;
    // Type 6 is not read; the map orders entries by type.
    for (int type : {1, 2, 3, 4, 5, 7, 8, 9}) {
        // Read through GetStatStage rather than the raw fields.
        const int v = GetStatStage(static_cast<std::uint8_t>(type), DollOf(side));
        if (v != 0) stages[type] = v;
    }
    return stages;
}

std::string StageRuleTest::Rose(const char* stat, int stages, int side) {
    return StageMessage(Named(side), stat, stages, "上がった！");
}
std::string StageRuleTest::Fell(const char* stat, int stages, int side) {
    return StageMessage(Named(side), stat, stages, "下がった！");
}
// The limit messages carry no count.
std::string StageRuleTest::NoHigher(const char* stat, int side) { return Named(side) + "の " + stat + "は\\nもう 上がらない！"; }
std::string StageRuleTest::NoLower(const char* stat, int side) { return Named(side) + "の " + stat + "は\\nもう 下がらない！"; }

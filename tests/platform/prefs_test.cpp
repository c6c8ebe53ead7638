/*
 * Drives a preferences store through writing, closing, reopening and damage, and checks what
 * survives on disk. The tests work in temporary folders, so none depends on another's files. Some
 * use Prefs directly, with Open first, then setters, then Save or FlushIfDirty. Others go through
 * the small engine holder below, whose Step writes the pending changes and whose log shows what
 * the store complained about. The damage tests overwrite prefs.json by hand between two openings,
 * and the last test kills a real child process while it is saving.
 */
#include "platform/store/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "platform/engine.h"
#include "support/temp_dir.h"

namespace aha {
namespace {

namespace fs = std::filesystem;

using test::TempDir;

// Binary mode keeps line ends and odd bytes as they are on disk. A file that cannot be opened
// reads as an empty string.
std::string ReadFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
// The stream is a temporary, so the text is flushed and the file closed before the function
// returns. An existing file is replaced, and a missing folder is not created.
void WriteFile(const std::string& p, const std::string& s) {
    std::ofstream(p, std::ios::binary) << s;
}

// The store as the engine opens it, with the warnings that opening wrote.
struct Opened {
    explicit Opened(const std::string& dir) : engine(test::HeadlessOptions(dir)) {}
    Prefs& prefs() { return engine.prefs(); }
    // The whole log is searched on each call, so lines from later saves appear here as well as
    // those from opening. Callers that count warnings are counting from the start of this engine.
    std::vector<std::string> warnings() {
        std::vector<std::string> out;
        for (auto& l : engine.log().lines())
            if (l.rfind("prefs:", 0) == 0) out.push_back(l);
        return out;
    }
    Engine engine;
};

TEST(Prefs, ValuesOfAnyBytesSurviveReopening) {
    TempDir dir;
    // The zero byte is appended as a char because a string literal passed to std::string would end
    // there. One key also holds a byte that is not UTF-8, so names need the same care as values.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"empty", ""},
        {"quotes", "say \"hi\" \\ back\\slash"},
        {"lines", "one\ntwo\r\nthree\ttab"},
        {"utf8", "caf\xc3\xa9 \xf0\x9f\x92\xa1 \xe6\x97\xa5"},
        {"raw bytes", std::string("\xff\xfe") + '\0' + "\x01 not utf-8 \xc3"},
        {"key \xff with bytes", "value"},
    };
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"negative", -7}, {"min", INT_MIN}, {"max", INT_MAX}};
    {
        // The inner block destroys this store before the folder is opened again, so the values
        // below can come only from the file.
        Prefs p;
        p.Open(dir.path);
        for (auto& [k, v] : texts) p.SetString(k, v);
        for (auto& [k, v] : ints) p.SetInt(k, v);
        p.Save();
        EXPECT_FALSE(p.dirty());
    }
    Opened again(dir.path);
    EXPECT_TRUE(again.warnings().empty());
    for (auto& [k, v] : texts) EXPECT_EQ(again.prefs().GetString(k, "default"), v) << k;
    // 12345 is none of the stored numbers, so a lost key cannot pass for a kept one. The zero and
    // the empty text depend on such a distinct default.
    for (auto& [k, v] : ints) EXPECT_EQ(again.prefs().GetInt(k, 12345), v) << k;
}

TEST(Prefs, DefaultsTypesAndDeletes) {
    TempDir dir;
    Prefs p;
    p.Open(dir.path);
    p.SetInt("n", 5);
    p.SetString("s", "text");
    // Each key is read through both getters. For "n", GetInt gives the stored 5 while GetString
    // gives "def": a value is not converted to the type asked for.
    struct Case {
        const char* key;
        int wantInt;
        std::string wantText;
    } cases[] = {
        {"missing", -1, "def"},  // absent: the default
        {"n", 5, "def"},         // text asked, int stored: the default
        {"s", -1, "text"},       // int asked, text stored: the default
    };
    for (auto& c : cases) {
        EXPECT_EQ(p.GetInt(c.key, -1), c.wantInt) << c.key;
        EXPECT_EQ(p.GetString(c.key, "def"), c.wantText) << c.key;
    }
    EXPECT_TRUE(p.HasKey("n"));
    EXPECT_FALSE(p.HasKey("missing"));

    // A key can change its type.
    p.SetString("n", "now text");
    // The text replaced the number under the same key, so the int reader falls back to -1 and not
    // to the old 5.
    EXPECT_EQ(p.GetInt("n", -1), -1);
    p.DeleteKey("s");
    p.Save();
    {
        // A second store on the same folder reads the file while p is still open, which shows that
        // Save alone put the change and the deletion on disk.
        Prefs q;
        q.Open(dir.path);
        EXPECT_EQ(q.GetString("n"), "now text");
        EXPECT_FALSE(q.HasKey("s"));
    }
    p.DeleteAll();
    p.Save();
    Prefs q;
    q.Open(dir.path);
    EXPECT_FALSE(q.HasKey("n"));
}

TEST(Prefs, FlushWritesOnlyWhenSomethingChanged) {
    TempDir dir;
    Prefs p;
    p.Open(dir.path);
    // Opening an empty folder must not count as a change, or merely starting up would write a
    // file.
    p.FlushIfDirty();
    EXPECT_FALSE(fs::exists(dir.file("prefs.json"))) << "nothing changed, nothing written";
    p.SetInt("level", 3);
    EXPECT_TRUE(p.dirty());
    p.FlushIfDirty();
    ASSERT_TRUE(fs::exists(dir.file("prefs.json")));

    // Writing the value it already holds is no change.
    fs::remove(dir.file("prefs.json"));
    // With the file removed, a needless write would show up as a new prefs.json. The store still
    // holds 3 in memory, so setting 3 again leaves it clean, and so does deleting a key it lacks.
    p.SetInt("level", 3);
    p.DeleteKey("absent");
    EXPECT_FALSE(p.dirty());
    p.FlushIfDirty();
    EXPECT_FALSE(fs::exists(dir.file("prefs.json")));
}

TEST(Prefs, EngineFrameWritesTheChangesOfThatFrame) {
    TempDir dir;
    {
        Engine e(test::HeadlessOptions(dir.path));
        e.prefs().SetInt("wood", 4);
        e.Step();
        EXPECT_FALSE(e.prefs().dirty());
        // The file is read while the engine is still alive, so the write must have come from Step
        // and not from closing down.
        Prefs other;
        other.Open(dir.path);
        EXPECT_EQ(other.GetInt("wood"), 4);
    }
}

TEST(Prefs, OpenCreatesTheFolder) {
    TempDir dir;
    // Three levels are missing here, so making just the last folder would not be enough.
    std::string nested = dir.path + "/a/b/c";
    Prefs p;
    p.Open(nested);
    p.SetInt("x", 1);
    p.Save();
    EXPECT_TRUE(fs::exists(nested + "/prefs.json"));
}

// Saves {"v": 1} then {"v": 2}: the store holds 2, its backup 1.
void TwoSaves(const std::string& dir) {
    Prefs p;
    p.Open(dir);
    p.SetInt("v", 1);
    p.Save();
    p.SetInt("v", 2);
    p.Save();
}

TEST(Prefs, DamagedStoreFallsBackToTheBackupOrToEmpty) {
    // The damage function gets the good text and returns what is written in its place. Without a
    // backup the store must come up empty, and wantV is then the -1 that GetInt is given as its
    // default.
    struct Case {
        const char* name;
        bool keepBackup;
        std::function<std::string(const std::string&)> damage;  // from the good file's text
        int wantV;                                              // -1: empty store
        const char* wantInWarning;
    };
    // Turns the stored 2 into a 9 of the same length. The result is still well-formed JSON in the
    // right format, so the checksum is the one thing that can reveal the change.
    auto replaceValue = [](const std::string& s) {
        std::string out = s;
        auto at = out.find("\"i\": 2");
        if (at != std::string::npos) out.replace(at, 6, "\"i\": 9");
        return out;
    };
    const Case cases[] = {
        {"truncated", true, [](const std::string& s) { return s.substr(0, s.size() / 2); }, 1, "damaged"},
        {"empty file", true, [](const std::string&) { return std::string(); }, 1, "empty"},
        {"checksum mismatch", true, replaceValue, 1, "checksum"},
        {"newer format", true,
         [](const std::string& s) {
             // Replaces the 11 characters of the format entry. If they were absent, find would
             // return npos and replace would throw, so a changed layout cannot slip by as an
             // undamaged file.
             std::string out = s;
             out.replace(out.find("\"format\": 1"), 11, "\"format\": 7");
             return out;
         },
         1, "format"},
        {"garbage, no backup", false, [](const std::string&) { return std::string("\x01\x02 not json {{"); },
         -1, "empty store"},
        {"checksum mismatch, no backup", false, replaceValue, -1, "checksum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        TwoSaves(dir.path);
        std::string good = ReadFile(dir.file("prefs.json"));
        // Guards replaceValue, which hands back the text unchanged when it finds nothing to
        // replace. The checksum cases would then test an intact file.
        ASSERT_NE(good.find("\"i\": 2"), std::string::npos);
        if (!c.keepBackup) fs::remove(dir.file("prefs.json.bak"));
        WriteFile(dir.file("prefs.json"), c.damage(good));
        {
            Opened o(dir.path);
            auto w = o.warnings();
            // This has to be an ASSERT because the next line indexes w[0].
            ASSERT_EQ(w.size(), 1u);
            EXPECT_NE(w[0].find(c.wantInWarning), std::string::npos) << w[0];
            EXPECT_EQ(o.prefs().GetInt("v", -1), c.wantV);
            EXPECT_TRUE(fs::exists(dir.file("prefs.json.damaged"))) << "the damaged file is kept aside";
            o.prefs().SetInt("after", 1);
            // Saves "after" along with whatever was restored, which gives the folder a good
            // prefs.json again for the next opening.
            o.engine.Step();
        }
        // The repaired store opens cleanly and kept what was restored.
        Opened again(dir.path);
        EXPECT_TRUE(again.warnings().empty());
        EXPECT_EQ(again.prefs().GetInt("v", -1), c.wantV);
        EXPECT_EQ(again.prefs().GetInt("after"), 1);
    }
}

// A store file as someone edited it, with a checksum that matches its values.
std::string StoreWith(const std::string& valuesJson) {
    // The hash runs over the compact dump of the values, byte by byte as unsigned char so that
    // bytes above 127 are not sign-extended. The start value, multiplier and text form must agree
    // with the store's own, or it would refuse the file before looking at a single entry.
    auto values = nlohmann::json::parse(valuesJson);
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : values.dump()) h = (h ^ c) * 1099511628211ull;
    char sum[32];
    std::snprintf(sum, sizeof sum, "fnv1a64:%016llx", static_cast<unsigned long long>(h));
    return nlohmann::json{{"format", 1}, {"checksum", sum}, {"values", values}}.dump();
}

TEST(Prefs, OneBadValueCostsOnlyItsKey) {
    TempDir dir;
    // Three of the nine entries are good: level, low and today. The number for low is the smallest
    // an int can hold, while big is 2^32 and would become 0 if cut to 32 bits. The entry for wood
    // has text where a number belongs, and nothing has no value at all.
    WriteFile(dir.file("prefs.json"), StoreWith(R"([
        {"k": "idea", "i": 1.5}, {"k": "level", "i": 7}, {"k": "big", "i": 4294967296},
        {"k": "huge", "i": 18446744073709551615}, {"k": "low", "i": -2147483648}, {"i": 3},
        {"k": "today", "t": "05/01"}, {"k": "wood", "i": "5"}, {"k": "nothing"}])"));
    Opened o(dir.path);
    EXPECT_EQ(o.prefs().GetInt("level"), 7);
    EXPECT_EQ(o.prefs().GetInt("low"), INT_MIN);
    EXPECT_EQ(o.prefs().GetString("today"), "05/01");
    for (const char* gone : {"idea", "big", "huge", "wood", "nothing"}) {
        SCOPED_TRACE(gone);
        EXPECT_FALSE(o.prefs().HasKey(gone));
    }
    auto w = o.warnings();
    ASSERT_EQ(w.size(), 6u);  // one line each: idea, big, huge, the entry without a key, wood, nothing
    EXPECT_NE(w[0].find("under idea (1.5)"), std::string::npos) << w[0];
    // Entries are counted from zero: idea is 0, level 1, big 2, huge 3, low 4, and the one without
    // a key 5. It is the fourth bad one, hence w[3].
    EXPECT_NE(w[3].find("entry 5 has no key"), std::string::npos) << w[3];
    EXPECT_FALSE(fs::exists(dir.file("prefs.json.damaged"))) << "the file is not set aside";
}

TEST(Prefs, DeeplyNestedStoreIsRefusedNotCrashedOn) {
    TempDir dir;
    // complete JSON: checking its checksum used to walk all of it, one call per level
    std::string deep = R"({"format": 1, "checksum": "x", "values": )" + std::string(200000, '[') +
                       std::string(200000, ']') + "}";
    WriteFile(dir.file("prefs.json"), deep);
    Opened o(dir.path);
    // Running out of stack would end the whole test program, so reaching this line is already part
    // of the result.
    ASSERT_EQ(o.warnings().size(), 1u);
    EXPECT_NE(o.warnings()[0].find("damaged"), std::string::npos);
}

TEST(Prefs, BackupIsNeverReplacedByADamagedStore) {
    TempDir dir;
    TwoSaves(dir.path);
    WriteFile(dir.file("prefs.json"), "{ torn");
    {
        Opened o(dir.path);
        EXPECT_EQ(o.prefs().GetInt("v"), 1);
        o.prefs().SetInt("v", 3);
        o.engine.Step();
    }
    // Damage the new store too: the backup must still be a good copy, not the torn text.
    WriteFile(dir.file("prefs.json"), "{ torn again");
    // After the first damage the backup's 1 was restored, then 3 was saved over the torn file. Had
    // that save moved the torn text into the backup, this opening would find no good copy and give
    // -1.
    Opened o(dir.path);
    EXPECT_EQ(o.warnings().size(), 1u);
    EXPECT_EQ(o.prefs().GetInt("v", -1), 1);
}

TEST(Prefs, SaveFailureIsReportedOnceAndRetried) {
    TempDir dir;
    // A plain file stands where a parent folder is needed, so creating the folder fails whatever
    // rights the user running the test has.
    WriteFile(dir.file("blocker"), "a file where the folder should be");
    std::string bad = dir.file("blocker") + "/store";
    Opened o(bad);
    EXPECT_EQ(o.warnings().size(), 1u) << "the folder cannot be made";
    o.prefs().SetInt("idea", 3);
    for (int i = 0; i < 3; ++i) o.engine.Step();
    EXPECT_TRUE(o.prefs().dirty()) << "kept for the next try";
    EXPECT_EQ(o.prefs().GetInt("idea"), 3);
    // The first line came from opening, and the three failing steps add one more between them.
    EXPECT_EQ(o.warnings().size(), 2u) << "one line for a run of failed saves";
}

// A process killed at any moment leaves a store that opens cleanly with a value from one of
// its frames: never a torn or mixed file.
TEST(Prefs, KilledProcessLeavesACompleteStore) {
    // The fixed seed repeats the delays from run to run, though the point in a frame where the
    // kill lands still depends on timing.
    std::mt19937 rng(20240501);
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir dir;
        // The folder exists before the fork so that both processes use the same path. The engine
        // is made in the child alone.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            {
                Engine e(test::HeadlessOptions(dir.path));
                for (int frame = 1; frame < 20000; ++frame) {
                    // Both keys carry the same frame number, which lets the parent tell a whole
                    // snapshot from a mix of two frames.
                    e.prefs().SetInt("counter", frame);
                    e.prefs().SetString("echo", "frame " + std::to_string(frame) + "\n\"same snapshot\"");
                    e.Step();
                    usleep(1000);
                }
            }
            // Leaves at once, without running the child's copies of the test's destructors or
            // going on with the remaining tests.
            _exit(3);  // only if never killed
        }
        // Wait until the child has saved a few frames, then kill it somewhere in a frame.
        auto waited = std::chrono::steady_clock::now();
        // Killing before the first save would leave nothing to check. The 10 second limit stays
        // below the child's run of about 20 seconds, at 1 ms or more a frame.
        while (!fs::exists(dir.file("prefs.json")) &&
               std::chrono::steady_clock::now() - waited < std::chrono::seconds(10))
            usleep(200);
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 40000));
        kill(pid, SIGKILL);
        int status = 0;
        // Waiting for the child to be gone ensures that nothing is still writing when the store is
        // opened below.
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own";

        Opened o(dir.path);
        // The message is evaluated only when the check fails, and then the list has a first line
        // to show.
        EXPECT_TRUE(o.warnings().empty()) << o.warnings().front();
        int counter = o.prefs().GetInt("counter", -1);
        EXPECT_GE(counter, 1);
        EXPECT_EQ(o.prefs().GetString("echo"), "frame " + std::to_string(counter) + "\n\"same snapshot\"");
    }
}

}  // namespace
}  // namespace aha

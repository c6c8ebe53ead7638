// Emoji inside text labels: the text is cut into emoji and letter runs, the emoji drawn in
// colour from the emoji font on the letters' baseline, the letters tinted as usual.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/render.h"
#include "platform/draw/render_raster.h"
#include "platform/engine.h"

namespace aha {
namespace {

namespace fs = std::filesystem;

std::string Describe(const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs) out += (r.emoji ? "E[" : "T[") + r.text + "]";
    return out;
}

TEST(SplitEmojiRuns, CutsWholeClustersFromTheLetters) {
    struct Case {
        const char* text;
        const char* runs;
    } cases[] = {
        {"Day 1 💡", "T[Day 1 ]E[💡]"},
        {"plain", "T[plain]"},
        {"", ""},
        {"💡💡 x", "E[💡💡]T[ x]"},
        {"a👨‍👩‍👧b", "T[a]E[👨‍👩‍👧]T[b]"},  // a ZWJ family is one cluster
        {"👍🏽!", "E[👍🏽]T[!]"},                           // skin tone stays with its hand
        {"1️⃣ 2", "E[1️⃣]T[ 2]"},                           // a keycap, but a bare digit is a letter
        {"🇫🇷🇩🇪", "E[🇫🇷🇩🇪]"},                                        // two flags
        {"⭐ ok", "E[⭐]T[ ok]"},                                     // an emoji by default without a selector
        {"☺ vs ☺️", "T[☺ vs ]E[☺️]"},  // a text symbol needs U+FE0F to be an emoji
        {"⭐︎", "T[⭐︎]"},                   // U+FE0E asks for the text form
        {"é – ü", "T[é – ü]"},                     // accents and dashes are letters
        {"a\xff\xfe💡", "T[a\xff\xfe]E[💡]"},        // broken UTF-8 stays with the letters
        {"💡\xe2\x80", "E[💡]T[\xe2\x80]"},          // a sequence cut short at the end
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(SplitEmojiRuns(c.text)), c.runs) << c.text;
}

class EmojiLabelTest : public ::testing::Test {
  protected:
    EmojiLabelTest() : dir(fs::temp_directory_path() / ("aha-emoji-label-" + std::to_string(::getpid()))) {
        fs::create_directories(dir);
        EngineOptions o;
        o.headless = true;
        o.dataDir = (dir / "data").string();
        o.contentDir = dir.string();
        o.echoLog = false;
        engine = std::make_unique<Engine>(o);
        EXPECT_TRUE(renderer.Init(true));
        renderer.SetEmojiFont(AHA_EMOJI_FONT_SOURCE);  // any emoji, not only the game's
        engine->SetRenderer(&renderer);
    }
    ~EmojiLabelTest() override {
        engine.reset();
        renderer.Shutdown();
        fs::remove_all(dir);
    }

    Node* Label(const std::string& text, Color color, float wrap = 0) {
        Node* n = engine->CreateNode("Label");
        n->ui = true;
        n->rectSize = {1000, 600};
        n->text = std::make_unique<TextView>();
        n->text->text = text;
        n->text->fontSize = 120;
        n->text->color = color;
        n->text->wrapWidth = wrap;
        return n;
    }

    FrameImage Frame() {
        FrameImage f;
        EXPECT_TRUE(renderer.CaptureFrame(*engine, f));
        return f;
    }

    struct Ink {
        int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
        long pixels = 0;
        void Add(int x, int y) {
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
            maxY = std::max(maxY, y);
            ++pixels;
        }
    };
    // Where the frame is warm colour (the bulb's glass) and where it is the label's dark blue
    // ink (the bulb.s teal base is neither).
    static void Scan(const FrameImage& f, Ink& colour, Ink& dark) {
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                Color c = f.At(x, y);
                float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
                if (hi - lo > 0.3f && c.b < c.r) colour.Add(x, y);  // warm, not the label's blue
                if (hi < 0.6f && c.b - c.r > 0.08f && std::fabs(c.g - c.r) < 0.05f) dark.Add(x, y);
            }
    }

    fs::path dir;
    Renderer renderer;
    std::unique_ptr<Engine> engine;
};

TEST_F(EmojiLabelTest, TheBulbIsDrawnInColourAfterTheLettersOnTheirLine) {
    Label("Day 1 💡", {0.1f, 0.1f, 0.3f, 1});
    FrameImage f = Frame();
    Ink colour, dark;
    Scan(f, colour, dark);
    ASSERT_GT(colour.pixels, 200) << "the bulb shows in colour, not as a box in the label's tint";
    ASSERT_GT(dark.pixels, 200) << "the letters still show";
    EXPECT_GT(colour.minX, dark.maxX - 5) << "the bulb follows the letters";
    // Same line and size: the bulb's top is near the capitals' top, its bottom near the baseline.
    int letters = dark.maxY - dark.minY;
    EXPECT_NEAR(colour.minY, dark.minY, letters * 0.35);
    EXPECT_NEAR(colour.maxY, dark.maxY, letters * 0.35);
    EXPECT_NEAR(colour.maxY - colour.minY, letters, letters * 0.5) << "scaled to the label's size";

    // A steady frame draws the cached layers again, rasterising nothing.
    Frame();
    EXPECT_EQ(renderer.stats().rasterised, 0);
}

TEST_F(EmojiLabelTest, WrappingBreaksBetweenWordsAndKeepsEachBulb) {
    // Room for one word a line: three rows of bulbs, one above the other.
    Label("💡 💡 💡", {0, 0, 0, 1}, 200);
    FrameImage f = Frame();
    Ink colour, dark;
    Scan(f, colour, dark);
    ASSERT_GT(colour.pixels, 300);
    int rows = 0, blank = 1 << 20;  // bands of colour more than a few pixels apart
    for (int y = colour.minY; y <= colour.maxY; ++y) {
        bool any = false;
        for (int x = 0; x < f.width && !any; ++x) {
            Color c = f.At(x, y);
            any = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 0.3f && c.b < c.r;
        }
        if (any && blank > 8) ++rows;
        blank = any ? 0 : blank + 1;
    }
    EXPECT_EQ(rows, 3);
    EXPECT_LT(colour.maxX - colour.minX, 100) << "each line holds one bulb";
}

}  // namespace
}  // namespace aha

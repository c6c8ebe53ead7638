// The renderer draws what the scene holds where the camera says it is: pictures of every
// kind, draw order, masks, particles, text placement, the picture cache and screenshots.
// Frames are drawn headless by the software renderer and read back pixel by pixel.
#include "platform/app/render.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/content.h"
#include "platform/draw/blend_table.h"
#include "platform/draw/lanes.h"
#include "platform/draw/render_raster.h"
#include "platform/engine.h"
#include "platform/scene/draw_order.h"
#include "support/scene_nodes.h"

namespace aha {
namespace {

namespace fs = std::filesystem;

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

bool Near(Color a, Color b, float tol = 0.08f) {
    return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

std::string Show(Color c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", c.r, c.g, c.b);
    return buf;
}

EngineOptions Options(const fs::path& dir) {
    EngineOptions o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    o.contentDir = dir.string();
    o.echoLog = false;
    return o;
}

Picture ShapePicture(Shape::Kind kind, Color fill) {
    Picture p;
    p.kind = Picture::Kind::Shape;
    p.shape.kind = kind;
    p.shape.fill = fill;
    return p;
}

class RenderTest : public ::testing::Test {
  protected:
    RenderTest() : dir(fs::temp_directory_path() / ("aha-render-" + std::to_string(::getpid()))) {
        fs::create_directories(dir);
        engine = std::make_unique<Engine>(Options(dir));
        EXPECT_TRUE(renderer.Init(true));
        renderer.SetEmojiFont(AHA_EMOJI_FONT_SOURCE);  // any emoji, not only the game's
        engine->SetRenderer(&renderer);
    }
    ~RenderTest() override {
        engine.reset();
        renderer.Shutdown();
        fs::remove_all(dir);
    }

    Node* Sprite(const std::string& name, Vec2 pos, Vec2 size, const Picture& picture,
                 Node* parent = nullptr) {
        return test::MakeSprite(*engine, name, pos, size, picture, parent);
    }
    Node* Box(const std::string& name, Vec2 pos, Vec2 size, Color c, Node* parent = nullptr) {
        return Sprite(name, pos, size, ShapePicture(Shape::Kind::Rect, c), parent);
    }
    Node* Label(const std::string& text, Vec2 anchored, Vec2 rect, TextView::Align align) {
        Node* n = engine->CreateNode("Label");
        n->ui = true;
        n->rectSize = rect;
        n->SetAnchoredPosition(anchored);
        n->text = std::make_unique<TextView>();
        n->text->text = text;
        n->text->fontSize = 80;
        n->text->align = align;
        return n;
    }

    FrameImage Frame() {
        FrameImage f;
        EXPECT_TRUE(renderer.CaptureFrame(*engine, f));
        return f;
    }
    // The pixel under a world point: the camera shows 10 units over 960 pixels.
    static Color At(const FrameImage& f, Vec2 world) {
        return f.At(static_cast<int>(270 + world.x * 96), static_cast<int>(480 - world.y * 96));
    }
    static bool Colourful(Color c) {
        float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        return hi - lo > 0.3f;
    }

    fs::path dir;
    Renderer renderer;
    std::unique_ptr<Engine> engine;
};

TEST(Letterbox, KeepsNineBySixteenCentred) {
    struct Case {
        int w, h;
        PixelRect want;
    } cases[] = {
        {540, 960, {0, 0, 540, 960}},       // exact
        {1080, 960, {270, 0, 540, 960}},    // wide: bars left and right
        {540, 1200, {0, 120, 540, 960}},    // tall: bars above and below
        {1000, 1000, {218, 0, 563, 1000}},  // 562.5 rounds, the bars share the rest
        {0, 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(LetterboxArea(c.w, c.h), c.want) << c.w << "x" << c.h;
}

TEST(Raster, ShapeEdgesAreSmoothAndOutlinesSitInside) {
    Shape s;
    s.kind = Shape::Kind::Circle;
    s.fill = kRed;
    s.outline = kBlue;
    Pixels p = RasteriseShape(s, 64, 64, 6);
    auto alpha = [&](int x, int y) { return p.at(x, y) >> 24; };
    EXPECT_EQ(alpha(0, 0), 0u) << "corner outside the circle";
    EXPECT_EQ(p.at(32, 32), 0xFFFF0000u) << "solid fill in the middle";
    EXPECT_EQ(p.at(32, 3), 0xFF0000FFu) << "outline band just inside the top edge";
    // Somewhere along the edge coverage is partial: anti-aliased, not a hard step.
    int partial = 0;
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) partial += alpha(x, y) > 0 && alpha(x, y) < 255;
    EXPECT_GT(partial, 20);

    Shape g;
    g.kind = Shape::Kind::Rect;
    g.gradient = true;
    g.fill = kRed;
    g.fillBottom = kBlue;
    Pixels q = RasteriseShape(g, 8, 32, 0);
    EXPECT_GT((q.at(4, 0) >> 16) & 255, 240u) << "top is the fill colour";
    EXPECT_GT(q.at(4, 31) & 255, 240u) << "bottom is the bottom colour";
}

TEST(Raster, ResampleKeepsEdgesFromDarkening) {
    // Opaque white beside transparent black: averaged in premultiplied alpha the edge stays
    // white, only less opaque.
    uint32_t src[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0x00000000u, 0x00000000u};
    Pixels p = Resample(src, 4, 1, 4, 2, 1);
    ASSERT_EQ(p.w, 2);
    EXPECT_EQ(p.at(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    Pixels up = Resample(src, 4, 1, 4, 16, 1);
    for (int x = 0; x < 16; ++x) {
        if (up.at(x, 0) >> 24) {
            EXPECT_EQ(up.at(x, 0) & 0xFFFFFF, 0xFFFFFFu) << x;
        }
    }
}

// A one-colour blend is applied by a sum where its tables are one, else by the tables; either
// way each pixel gets its bytes' table entries, eight or four pixels at a time or one at a time.
TEST(BlendTable, AppliesItsTablesByWhicheverWayFits) {
    struct Case {
        const char* what;
        uint32_t (*entry)(int byte, uint32_t v);
        bool linear, shift8;
    } cases[] = {
        {"a dim: / 255", [](int b, uint32_t v) { return (20u + 7 * b) + (150 * v) / 255; }, true, false},
        {"untinted: >> 8", [](int b, uint32_t v) { return 3u * b + ((200 - 9 * b) * v >> 8); }, true, true},
        {"neither", [](int b, uint32_t v) { return (v * v + 31 * b) / 256; }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BlendTable t;
        for (int b = 0; b < 4; ++b)
            for (uint32_t v = 0; v < 256; ++v) t.lut[b][v] = static_cast<uint8_t>(c.entry(b, v));
        t.FindLinear();
        EXPECT_EQ(t.linear, c.linear);
        if (c.linear) {
            EXPECT_EQ(t.shift8, c.shift8);
        }
        std::vector<uint32_t> from(1031), to(from.size(), 0);  // not a whole number of eights
        for (size_t i = 0; i < from.size(); ++i) from[i] = static_cast<uint32_t>(i * 2654435761u);
        for (int lanes : {8, 4, 1}) {
            LimitDrawLanes(lanes);
            t.Apply(from.data(), to.data(), static_cast<int>(from.size()));
            size_t wrong = 0;
            for (size_t i = 0; i < from.size(); ++i)
                for (int b = 0; b < 4; ++b)
                    wrong += (to[i] >> (8 * b) & 255) != t.lut[b][from[i] >> (8 * b) & 255];
            EXPECT_EQ(wrong, 0u) << lanes << " lanes";
        }
        LimitDrawLanes(8);
    }
}

TEST_F(RenderTest, DrawsEachKindOfPictureWhereItStands) {
    Box("Red", {0, 0}, {1, 1}, kRed);
    Picture apple;
    apple.kind = Picture::Kind::Emoji;
    apple.emoji = "🍎";
    Sprite("Apple", {-1.5f, 3}, {1.5f, 1.5f}, apple);
    // A sequence joined by zero-width joiners is one picture too.
    Picture family;
    family.kind = Picture::Kind::Emoji;
    family.emoji = "👩‍🚀";
    Sprite("Astronaut", {0, 3}, {1.5f, 1.5f}, family);
    {
        std::ofstream svg(dir / "leaf.svg");
        svg << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
               "<rect width='10' height='10' fill='#00ff00'/></svg>";
    }
    Picture leaf;
    leaf.kind = Picture::Kind::Image;
    leaf.file = "leaf.svg";
    Sprite("Leaf", {1.5f, 3}, {1, 1}, leaf);
    Node* label = Label("HELLO", {0, -600}, {800, 150}, TextView::Align::Center);

    FrameImage f = Frame();
    // AHA_RENDER_SHOT=file.png keeps this frame for a look by eye.
    if (const char* keep = std::getenv("AHA_RENDER_SHOT")) renderer.SaveScreenshot(*engine, keep);
    ASSERT_EQ(f.width, 540);
    ASSERT_EQ(f.height, 960);
    EXPECT_TRUE(Near(At(f, {0, 0}), kRed)) << Show(At(f, {0, 0}));
    EXPECT_TRUE(Near(At(f, {2, 0}), Color::White())) << "background beside the box";
    EXPECT_TRUE(Colourful(At(f, {-1.5f, 3}))) << "emoji in colour: " << Show(At(f, {-1.5f, 3}));
    EXPECT_TRUE(Colourful(At(f, {0, 3.2f})) || Colourful(At(f, {0, 2.8f})));
    EXPECT_TRUE(Near(At(f, {1.5f, 3}), kGreen)) << Show(At(f, {1.5f, 3}));

    // The label's ink: dark pixels inside its rect, none outside.
    Rect r = label->WorldRect();
    int ink = 0, stray = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            Vec2 w{(x - 270) / 96.0f, (480 - y) / 96.0f};
            bool dark = f.At(x, y).r < 0.3f;
            if (y > 600) {
                (r.Contains(w) ? ink : stray) += dark;
            }
        }
    EXPECT_GT(ink, 200);
    EXPECT_EQ(stray, 0);
}

TEST_F(RenderTest, DrawOrderFollowsSortGroupsThenSceneOrder) {
    struct Case {
        const char* what;
        int aOrder, bOrder;  // INT_MIN: no group
        bool childOnA;       // a green child under A, without a group of its own
        Color top;
    } cases[] = {
        {"later in scene order on top", INT32_MIN, INT32_MIN, false, kBlue},
        {"a higher sort order wins over scene order", 1, INT32_MIN, false, kRed},
        {"equal orders keep scene order", 3, 3, false, kBlue},
        {"a negative order goes below the default", INT32_MIN, -1, false, kRed},
        {"a child draws with its ancestor's group", 1, INT32_MIN, true, kGreen},
        {"a child is above its parent, below a later higher group", 1, 2, true, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Node* n : std::vector<Node*>(engine->roots())) engine->Destroy(n);
        engine->Step();
        Node* a = Box("A", {0, 0}, {2, 2}, kRed);
        if (c.childOnA) Box("A2", {0, 0}, {1, 1}, kGreen, a);
        Node* b = Box("B", {0, 0}, {1.5f, 1.5f}, kBlue);
        if (c.aOrder != INT32_MIN) a->sortGroup = std::make_unique<SortGroupView>(SortGroupView{c.aOrder});
        if (c.bOrder != INT32_MIN) b->sortGroup = std::make_unique<SortGroupView>(SortGroupView{c.bOrder});
        FrameImage f = Frame();
        EXPECT_TRUE(Near(At(f, {0, 0}), c.top)) << Show(At(f, {0, 0}));
        // The list physics queries walk backwards agrees with what was drawn.
        auto order = DrawOrder(*engine);
        ASSERT_FALSE(order.empty());
        Color last = order.back().node->sprite->picture.shape.fill;
        EXPECT_EQ(last, c.top);
    }
}

TEST_F(RenderTest, HiddenAndFadedNodesDrawNothing) {
    Node* parent = Box("Parent", {-1, 0}, {1, 1}, kRed);
    Box("Child", {-1, 2}, {1, 1}, kBlue, parent);
    Node* clear = Box("Clear", {1, 0}, {1, 1}, kGreen);
    clear->sprite->color.a = 0;
    parent->SetActive(false);
    FrameImage f = Frame();
    for (Vec2 p : {Vec2{-1, 0}, Vec2{-1, 2}, Vec2{1, 0}})
        EXPECT_TRUE(Near(At(f, p), Color::White())) << p.x << "," << p.y << " " << Show(At(f, p));
    EXPECT_EQ(renderer.stats().drawn, 0);
}

TEST_F(RenderTest, SpritesTurnAndMirror) {
    // A triangle pointing right: its wide end on the left, so the upper left is filled and
    // the upper right empty.
    Picture arrow = ShapePicture(Shape::Kind::Polygon, kRed);
    arrow.shape.points = {{-0.5f, -0.5f}, {0.5f, 0}, {-0.5f, 0.5f}};
    Node* n = Sprite("Arrow", {0, 0}, {2, 2}, arrow);
    struct Case {
        const char* what;
        bool flipX;
        float rotation, scaleX;
        Vec2 filled, empty;
    } cases[] = {
        {"as drawn", false, 0, 1, {-0.8f, 0.8f}, {0.8f, 0.8f}},
        {"flipX", true, 0, 1, {0.8f, 0.8f}, {-0.8f, 0.8f}},
        {"negative scale mirrors", false, 0, -1, {0.8f, 0.8f}, {-0.8f, 0.8f}},
        {"quarter turn counter-clockwise", false, 90, 1, {-0.8f, -0.8f}, {-0.8f, 0.8f}},
        {"flip and negative scale cancel", true, 0, -1, {-0.8f, 0.8f}, {0.8f, 0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        n->sprite->flipX = c.flipX;
        n->localScale = {c.scaleX, 1, 1};
        // Arriving at the angle (turned as it is copied), then holding it (turned once, kept).
        for (float from : {c.rotation - 30, c.rotation}) {
            n->localRotation = from;
            renderer.Draw(*engine);
            n->localRotation = c.rotation;
            FrameImage f = Frame();
            EXPECT_TRUE(Near(At(f, c.filled), kRed)) << from << " " << Show(At(f, c.filled));
            EXPECT_TRUE(Near(At(f, c.empty), Color::White())) << from << " " << Show(At(f, c.empty));
        }
    }
}

TEST_F(RenderTest, MasksClipToTheParentSprite) {
    // A 2 x 2 green window with a 4 x 4 red tear inside it; (1.5, 0) is outside the window
    // but on the tear.
    Node* window = Box("Window", {0, 0}, {2, 2}, kGreen);
    Node* tear = Box("Tear", {0, 0}, {4, 4}, kRed, window);
    Node* loose = Box("Loose", {0, -3.5f}, {1, 1}, kBlue);  // masked, but its parent has no sprite
    Node* holder = engine->CreateNode("Holder");
    loose->SetParent(holder);
    struct Case {
        SpriteView::Mask mask;
        Color inWindow, outside, windowCorner;
        bool looseShows;
    } cases[] = {
        {SpriteView::Mask::None, kRed, kRed, kRed, true},
        {SpriteView::Mask::VisibleInside, kRed, Color::White(), kRed, false},
        {SpriteView::Mask::VisibleOutside, kGreen, kRed, kGreen, true},
        // the hole is the circle inscribed in the window: its corners are covered
        {SpriteView::Mask::VisibleOutsideRound, kGreen, kRed, kRed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mask));
        tear->sprite->mask = c.mask;
        loose->sprite->mask = c.mask;
        FrameImage f = Frame();
        EXPECT_TRUE(Near(At(f, {0.5f, 0.5f}), c.inWindow)) << Show(At(f, {0.5f, 0.5f}));
        EXPECT_TRUE(Near(At(f, {1.5f, 0}), c.outside)) << Show(At(f, {1.5f, 0}));
        EXPECT_TRUE(Near(At(f, {-1.5f, 1.5f}), c.outside)) << "the band above and beside";
        EXPECT_TRUE(Near(At(f, {-0.85f, 0.85f}), c.windowCorner)) << Show(At(f, {-0.85f, 0.85f}));
        EXPECT_TRUE(Near(At(f, {0, -0.9f}), c.inWindow)) << "just inside the circle's edge";
        EXPECT_TRUE(Near(At(f, {0, -3.5f}), c.looseShows ? kBlue : Color::White()));
    }
    (void)window;
}

// A mask node of its own, anywhere in the scene: the tear below shows outside (or inside) the
// eye's picture while the eye is switched on, and everywhere while it is off or gone; a
// transparent mask picture masks as well as a drawn one.
TEST_F(RenderTest, MasksBySeparateNodeOnlyWhileItIsActive) {
    Node* eye = Box("Eye", {1, 1}, {1, 1}, kGreen);
    Node* tear = Box("Tear", {0, 0}, {4, 4}, kRed);  // drawn above the eye
    tear->sprite->maskByNode = true;
    tear->sprite->maskNode = eye;
    struct Case {
        const char* what;
        SpriteView::Mask mask;
        bool eyeOn, eyeSeen;
        Color inEye, outside;
    } cases[] = {
        {"outside, eye on", SpriteView::Mask::VisibleOutside, true, true, kGreen, kRed},
        {"outside, eye off", SpriteView::Mask::VisibleOutside, false, true, kRed, kRed},
        {"outside, eye clear", SpriteView::Mask::VisibleOutside, true, false, Color::White(), kRed},
        {"inside, eye on", SpriteView::Mask::VisibleInside, true, true, kRed, Color::White()},
        {"inside, eye off", SpriteView::Mask::VisibleInside, false, true, Color::White(), Color::White()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tear->sprite->mask = c.mask;
        eye->SetActive(c.eyeOn);
        eye->sprite->color = c.eyeSeen ? kGreen : Color::Clear();
        eye->sprite->picture.shape.fill = c.eyeSeen ? kGreen : Color::Clear();
        FrameImage f = Frame();
        // The tear draws above the eye, so inside the eye only a hole shows the eye.
        EXPECT_TRUE(Near(At(f, {1, 1}), c.inEye)) << Show(At(f, {1, 1}));
        EXPECT_TRUE(Near(At(f, {-1, -1}), c.outside)) << Show(At(f, {-1, -1}));
        EXPECT_TRUE(Near(At(f, {1.6f, 1}), c.outside)) << "just beside the eye";
    }
    // The parent no longer counts: the tear under a sprite of its own keeps the eye's mask.
    Node* window = Box("Window", {-1, -1}, {1, 1}, kBlue);
    tear->SetParent(window);
    eye->SetActive(true);
    eye->sprite->picture.shape.fill = kGreen;
    eye->sprite->color = kGreen;
    tear->sprite->mask = SpriteView::Mask::VisibleOutside;
    FrameImage f = Frame();
    EXPECT_TRUE(Near(At(f, {-1, -1}), kRed)) << Show(At(f, {-1, -1}));
    EXPECT_TRUE(Near(At(f, {1, 1}), kGreen)) << Show(At(f, {1, 1}));
    // Gone: nothing masks.
    engine->Destroy(eye);
    engine->Step();
    f = Frame();
    EXPECT_TRUE(Near(At(f, {1, 1}), kRed)) << Show(At(f, {1, 1}));
}

TEST_F(RenderTest, TextAlignsWithinItsRect) {
    Node* label = Label("ab", {0, 0}, {1000, 200}, TextView::Align::Left);
    struct Case {
        TextView::Align align;
        int inkFrom, inkTo;  // the ink's columns must fall in this span of the 500 px rect
    } cases[] = {
        {TextView::Align::Left, 20, 120},
        {TextView::Align::Center, 200, 320},
        {TextView::Align::Right, 400, 520},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align));
        label->text->align = c.align;
        FrameImage f = Frame();
        int lo = 10000, hi = -1;
        for (int y = 430; y < 530; ++y)
            for (int x = 0; x < 540; ++x)
                if (f.At(x, y).r < 0.5f) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        ASSERT_GE(hi, 0) << "no ink";
        EXPECT_GE(lo, c.inkFrom);
        EXPECT_LE(hi, c.inkTo);
    }
}

// A label beside the screen (a panel waiting to slide in) is not made while it cannot show;
// one standing beyond the edge whose words reach onto the screen is drawn, and so is the
// first once it has come.
TEST_F(RenderTest, ALabelOffTheScreenIsMadeOnlyOnceItCanShow) {
    auto ink = [](const FrameImage& f, int x0, int x1) {
        int n = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = x0; x < x1; ++x) n += f.At(x, y).r < 0.5f;
        return n;
    };
    Node* away = Label("Daily bonus", {0, -2400}, {800, 150}, TextView::Align::Center);
    FrameImage f = Frame();
    EXPECT_EQ(renderer.stats().rasterised, 0) << "a screen and a half below";
    EXPECT_EQ(ink(f, 0, 540), 0);

    // its rect 20 px wide, 40 px beyond the right edge; its words 40 px tall
    Label("Long words reach in", {620, 0}, {40, 150}, TextView::Align::Center);
    f = Frame();
    EXPECT_EQ(renderer.stats().rasterised, 1);
    EXPECT_GT(ink(f, 400, 540), 50) << "the words' left half is on the screen";

    away->SetAnchoredPosition({0, 600});
    f = Frame();
    EXPECT_EQ(renderer.stats().rasterised, 1) << "come onto the screen";
    EXPECT_GT(ink(f, 100, 440), 50);

    // a bar's label waiting above the screen: its rect 80 px above the top edge, its words
    // centred in it, 40 px tall at most; then the bar slides down onto the screen
    Node* bar = Label("Level 5", {0, 1120}, {1080, 160}, TextView::Align::Left);
    Frame();
    EXPECT_EQ(renderer.stats().rasterised, 0) << "it cannot reach the screen";
    bar->SetAnchoredPosition({0, 880});
    f = Frame();
    EXPECT_EQ(renderer.stats().rasterised, 1);
    EXPECT_GT(ink(f, 0, 200), 50) << "aligned left in the bar";
}

TEST_F(RenderTest, ASteadyFrameRasterisesNothing) {
    Picture star = test::EmojiPicture("⭐");
    Node* s = Sprite("Star", {0, 2}, {1, 1}, star);
    s->localRotation = 20;
    Sprite("Ball", {0, -2}, {1, 1}, ShapePicture(Shape::Kind::Circle, kBlue));
    Node* label = Label("Level 1", {0, 0}, {600, 120}, TextView::Align::Center);
    label->text->outlineColor = Color::White();
    label->text->outlineWidth = 3;

    renderer.Draw(*engine);
    EXPECT_GT(renderer.stats().rasterised, 0);
    long hits = renderer.stats().cacheHits;
    renderer.Draw(*engine);
    EXPECT_EQ(renderer.stats().rasterised, 0);
    EXPECT_GE(renderer.stats().cacheHits - hits, 4);

    // Tints, fades and scale steps within 8 px reuse what is there.
    s->sprite->color = {1, 0.5f, 0.5f, 0.5f};
    label->text->color = kRed;
    label->localScale = {1.2f, 1.2f, 1};
    renderer.Draw(*engine);
    EXPECT_EQ(renderer.stats().rasterised, 0);
    // The tilted star starts to pulse, a pixel a frame from 96 px down: it is copied turned
    // from its upright picture, made once, for the whole pulse.
    for (int frame = 0; frame < 4; ++frame) {
        s->localScale = {0.99f - 0.01f * static_cast<float>(frame), 0.99f - 0.01f * static_cast<float>(frame),
                         1};
        renderer.Draw(*engine);
        EXPECT_EQ(renderer.stats().rasterised, frame == 0 ? 1 : 0) << frame;
    }

    renderer.Draw(*engine);
    EXPECT_EQ(renderer.stats().rasterised, 1) << "held still again: turned once at its new size";
    renderer.Draw(*engine);
    EXPECT_EQ(renderer.stats().rasterised, 0);

    label->text->text = "Level 2";  // new text: its body and its outline
    renderer.Draw(*engine);
    EXPECT_EQ(renderer.stats().rasterised, 2);
}

// Whether a picture held still since the last frame is remembered of its node: a node made
// where a destroyed one lay in memory, or a new engine's after a restart, is drawn as by a
// renderer that never saw what came before. (Where the allocator puts a node differs from run
// to run, so remembering by address made two runs of one script draw some frames apart.)
TEST_F(RenderTest, NewNodesAreDrawnAsIfNothingCameBefore) {
    Picture star = test::EmojiPicture("⭐");
    auto crowd = [&](const char* name, float size) {
        std::vector<Node*> made;
        for (int i = 0; i < 12; ++i)
            made.push_back(Sprite(name,
                                  {-2.2f + 0.4f * static_cast<float>(i), 0.5f * static_cast<float>(i % 3)},
                                  {size, size}, star));
        return made;
    };
    auto drawnAsAFreshRendererDraws = [&](const char* step) {
        Renderer fresh;
        ASSERT_TRUE(fresh.Init(true));
        fresh.SetEmojiFont(AHA_EMOJI_FONT_SOURCE);
        FrameImage a = Frame(), b;
        ASSERT_TRUE(fresh.CaptureFrame(*engine, b));
        EXPECT_TRUE(a.rgba == b.rgba) << step;
        fresh.Shutdown();
    };
    std::vector<Node*> old = crowd("Old", 1.1f);
    renderer.Draw(*engine);
    for (Node* n : old) engine->Destroy(n);
    engine->Step();  // gone at the end of the frame; the next ones are made in their place
    crowd("New", 0.63f);
    drawnAsAFreshRendererDraws("after a destroy");

    engine = std::make_unique<Engine>(Options(dir));  // a restart: frames count from 0 again
    engine->SetRenderer(&renderer);
    crowd("Relaunched", 0.71f);
    drawnAsAFreshRendererDraws("after a restart");
}

TEST_F(RenderTest, TheCacheDropsTheLeastRecentlyUsed) {
    // Five 96 x 96 pictures, room for four (a picture may take a quarter of the cache).
    renderer.SetCacheBudget(4 * 96 * 96 * 4);
    std::vector<Node*> boxes;
    for (Color c : {kRed, kGreen, kBlue, Color::Black(), Color::White()}) {
        boxes.push_back(Sprite("B", {0, 0}, {1, 1}, ShapePicture(Shape::Kind::Circle, c)));
        boxes.back()->SetActive(false);
    }
    auto show = [&](int i) {
        for (int k = 0; k < 5; ++k) boxes[k]->SetActive(k == i);
        renderer.Draw(*engine);
        return renderer.stats().rasterised;
    };
    for (int i : {0, 1, 2, 3}) EXPECT_EQ(show(i), 1) << i;
    EXPECT_EQ(show(0), 0) << "still cached, and now the most recent";
    EXPECT_EQ(show(4), 1) << "drops green, the least recently used";
    EXPECT_EQ(show(0), 0);
    EXPECT_EQ(show(1), 1);
    EXPECT_LE(renderer.stats().cacheBytes, size_t{4 * 96 * 96 * 4});
    EXPECT_EQ(renderer.stats().cachedTextures, 4);
}

TEST_F(RenderTest, APictureTooBigForTheCacheIsDrawnWithoutEmptyingIt) {
    renderer.SetCacheBudget(4 * 96 * 96 * 4);
    Sprite("Small", {-1, 0}, {1, 1}, ShapePicture(Shape::Kind::Circle, kRed));
    Node* big = Sprite("Big", {1, 0}, {3, 3}, ShapePicture(Shape::Kind::Circle, kBlue));
    big->SetActive(false);
    renderer.Draw(*engine);
    big->SetActive(true);
    FrameImage f = Frame();
    EXPECT_TRUE(Near(At(f, {1, 0}), kBlue)) << Show(At(f, {1, 0}));
    EXPECT_EQ(renderer.stats().cachedTextures, 1) << "only the small one is kept";
    renderer.Draw(*engine);
    EXPECT_EQ(renderer.stats().rasterised, 1) << "the big one again, the small one from the cache";
}

// A rectangle of one colour is filled where it shows, not rasterised: it must give the
// pixels its picture would. A round rect with no rounding has the same picture and goes the
// picture's way, so each case draws both and compares every pixel.
TEST_F(RenderTest, PlainRectanglesFillAsTheirPicturesWouldDraw) {
    using Mask = SpriteView::Mask;
    struct Case {
        const char* what;
        Vec2 pos, size;
        Color fill, tint;
        bool image = false;
        Mask mask = Mask::None;         // masked by a window that is its parent
        Color bottom = Color::Clear();  // graded down to this when it is not clear
        bool flipY = false;
        bool filled = false;  // nothing made for it
    } cases[] = {
        {"opaque, between pixels", {0.013f, 0.37f}, {1.234f, 0.77f}, {0.2f, 0.6f, 0.9f, 1}, Color::White()},
        {"tinted", {-1, 1}, {2, 1}, {0.9f, 0.8f, 0.7f, 1}, {0.5f, 0.25f, 1, 1}},
        {"faded", {1, -1}, {1.5f, 2.5f}, {0.1f, 0.7f, 0.3f, 1}, {1, 1, 1, 0.4f}},
        {"see-through fill", {0, 0}, {3, 3}, {1, 0, 0, 0.3f}, Color::White()},
        {"wider than the screen many times",
         {0.5f, 0.2f},
         {40, 1.1f},
         {0.17f, 0.18f, 0.26f, 1},
         Color::White()},
        {"see-through and wide", {0.5f, -2}, {40, 3}, {0, 0, 0, 0.55f}, {1, 1, 1, 0.8f}},
        {"a full-screen image", {0, 0}, {1080, 1920}, {0, 0, 0, 1}, {1, 1, 1, 0.5f}, true},
        // the level change's curtain: a dark bigger than the screen, open in a round hole
        {"outside a round hole, bigger than the screen",
         {0.02f, -0.01f},
         {6.2f, 10.6f},
         {0.17f, 0.18f, 0.26f, 1},
         Color::White(),
         false,
         Mask::VisibleOutsideRound},
        {"outside the window, faded",
         {0.3f, 0.1f},
         {3.3f, 4.1f},
         {0.9f, 0.2f, 0.2f, 1},
         {1, 1, 1, 0.6f},
         false,
         Mask::VisibleOutside},
        {"inside the window",
         {-0.4f, 0.2f},
         {3.1f, 2.2f},
         {0.2f, 0.2f, 0.9f, 1},
         Color::White(),
         false,
         Mask::VisibleInside},
        // a level's sky: each row filled in its colour, as the copy of its picture sets it
        {"a gradient, between pixels",
         {0.013f, 0.37f},
         {1.234f, 3.77f},
         {0.2f, 0.6f, 0.9f, 1},
         Color::White(),
         false,
         Mask::None,
         {0.9f, 0.3f, 0.1f, 1},
         false,
         true},
        {"a gradient past every side of the screen",
         {0.3f, -0.2f},
         {12, 14},
         {0.73f, 0.91f, 0.48f, 1},
         Color::White(),
         false,
         Mask::None,
         {0.44f, 0.75f, 0.29f, 1},
         false,
         true},
        {"a full-screen gradient image",
         {0, 0},
         {1080, 1920},
         {0.1f, 0.1f, 0.3f, 1},
         Color::White(),
         true,
         Mask::None,
         {0.9f, 0.5f, 0.2f, 1},
         false,
         true},
        {"a gradient upside down",
         {0, 0.5f},
         {2, 3},
         {0.2f, 0.6f, 0.9f, 1},
         Color::White(),
         false,
         Mask::None,
         {0.9f, 0.3f, 0.1f, 1},
         true},
        {"a gradient tinted",
         {0, 0.5f},
         {2, 3},
         {0.2f, 0.6f, 0.9f, 1},
         {0.5f, 1, 0.8f, 1},
         false,
         Mask::None,
         {0.9f, 0.3f, 0.1f, 1}},
        {"a gradient faded",
         {0, 0.5f},
         {2, 3},
         {0.2f, 0.6f, 0.9f, 1},
         {1, 1, 1, 0.5f},
         false,
         Mask::None,
         {0.9f, 0.3f, 0.1f, 1}},
        {"a gradient to see-through",
         {0, 0.5f},
         {2, 3},
         {0.2f, 0.6f, 0.9f, 1},
         Color::White(),
         false,
         Mask::None,
         {0.9f, 0.3f, 0.1f, 0.4f}},
    };
    Sprite("Under", {0, 0}, {4, 6}, ShapePicture(Shape::Kind::Ellipse, kGreen));
    Node* window = Box("Window", {0.1f, -0.2f}, {1.7f, 2.3f}, kBlue);
    FrameImage under = Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int rasterised = 0;
        auto frame = [&](Shape::Kind kind) {
            Node* n;
            Picture p = ShapePicture(kind, c.fill);
            p.shape.gradient = c.bottom.a > 0;
            p.shape.fillBottom = c.bottom;
            if (c.image) {
                n = engine->CreateNode("Dim");
                n->ui = true;
                n->rectSize = c.size;
                n->image = std::make_unique<ImageView>();
                n->image->picture = p;
                n->image->color = c.tint;
            } else {
                n = Sprite("Panel", c.pos, c.size, p, c.mask == Mask::None ? nullptr : window);
                n->sprite->color = c.tint;
                n->sprite->mask = c.mask;
                n->sprite->flipY = c.flipY;
            }
            FrameImage f = Frame();
            rasterised = renderer.stats().rasterised;
            engine->Destroy(n);
            engine->Step();
            return f;
        };
        FrameImage plain = frame(Shape::Kind::Rect);
        // Filled where it shows: nothing made (one bigger than the cache was made for every frame).
        if (c.mask != Mask::None || c.filled) {
            EXPECT_EQ(rasterised, 0);
        }
        FrameImage picture = frame(Shape::Kind::RoundRect);
        ASSERT_EQ(plain.rgba.size(), picture.rgba.size());
        size_t differ = 0;
        for (size_t i = 0; i < plain.rgba.size(); ++i) differ += plain.rgba[i] != picture.rgba[i];
        EXPECT_EQ(differ, 0u);
        EXPECT_NE(plain.rgba, under.rgba) << "drawn at all";
    }
}

// A see-through rectangle of one colour (a popup's dim, a fade to black) is blended straight
// into the frame by tables read from SDL, making no texture: over pixels of every value, for
// each alpha and tint, it must give what SDL's copy of its picture gives (the round rect with
// no rounding again).
TEST_F(RenderTest, SeeThroughFillsBlendAsSDLWouldCopyThem) {
    Node* bg = Sprite("Under", {0, 0}, {5.625f, 10}, ShapePicture(Shape::Kind::Rect, {1, 0, 0.1f, 1}));
    bg->sprite->picture.shape.gradient = true;
    bg->sprite->picture.shape.fillBottom = {0, 0.05f, 1, 1};
    Node* across = Sprite("Across", {0, 0}, {5.6f, 9}, ShapePicture(Shape::Kind::Ellipse, {0, 1, 0.4f, 1}));
    across->sprite->picture.shape.gradient = true;
    across->sprite->picture.shape.fillBottom = {1, 1, 1, 0.5f};
    Frame();
    struct Case {
        Color fill, tint;
        Vec2 pos = {0, 0}, size = {5.625f, 10};
    } cases[] = {
        {{0, 0, 0, 1}, {0, 0, 0, 0.01f}},  // a dim fading in, and out
        {{0, 0, 0, 1}, {0, 0, 0, 0.1f}},
        {{0, 0, 0, 1}, {0, 0, 0, 0.5f}},
        {{0, 0, 0, 1}, {0, 0, 0, 0.73f}},
        {{0, 0, 0, 1}, {0, 0, 0, 0.996f}},
        {{0.9f, 0.5f, 0.2f, 1}, {0.3f, 0.6f, 1, 0.6f}},
        {{1, 1, 1, 1}, {1, 1, 1, 0.35f}, {0.3f, -1.1f}, {2.2f, 3.3f}},
        {{1, 0, 0, 0.3f}, Color::White()},  // see-through colour, untinted: SDL's other blend
        {{0.2f, 0.8f, 0.4f, 0.5f}, {1, 1, 1, 0.5f}},
        {{0.1f, 0.1f, 0.2f, 0.02f}, {1, 0.5f, 0, 1}},
        {{1, 1, 1, 0.9f}, {0.5f, 0.5f, 0.5f, 1}, {-1.01f, 2.5f}, {1.5f, 0.7f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.fill) + " a " + std::to_string(c.fill.a) + " tinted " + Show(c.tint) + " a " +
                     std::to_string(c.tint.a));
        int made = -1;
        auto frame = [&](Shape::Kind kind) {
            Node* n = Sprite("Dim", c.pos, c.size, ShapePicture(kind, c.fill));
            n->sprite->color = c.tint;
            FrameImage f = Frame();
            if (kind == Shape::Kind::Rect) made = renderer.stats().rasterised;
            engine->Destroy(n);
            // Two frames: the next one, perhaps at the same address, is not taken for this one grown.
            engine->Step();
            engine->Step();
            return f;
        };
        FrameImage blended = frame(Shape::Kind::Rect), copied = frame(Shape::Kind::RoundRect);
        EXPECT_EQ(made, 0) << "blended in place, no texture";
        ASSERT_EQ(blended.rgba.size(), copied.rgba.size());
        size_t differ = 0, first = blended.rgba.size();
        for (size_t i = 0; i < blended.rgba.size(); ++i)
            if (blended.rgba[i] != copied.rgba[i]) {
                ++differ;
                first = std::min(first, i);
            }
        EXPECT_EQ(differ, 0u) << "first at pixel " << first / 4;
    }
}

// Copies are blended into the frame by our own loops, and what opaque pictures drawn later
// cover is not drawn: through tints, fades, outlined text, pictures over pictures, pictures
// growing (scaled) inside the frame and across its edge, and an opaque screen sliding over
// another, each frame is the frame SDL draws with every picture.
TEST_F(RenderTest, CopiesBlendedByOurLoopsGiveSDLsFrame) {
    Renderer sdl;
    ASSERT_TRUE(sdl.Init(true));
    sdl.SetEmojiFont(AHA_EMOJI_FONT_SOURCE);
    sdl.SetOwnBlends(false);
    Node* bg =
        Sprite("Backdrop", {0, 0}, {5.625f, 10}, ShapePicture(Shape::Kind::Rect, {0.8f, 0.3f, 0.1f, 1}));
    bg->sprite->picture.shape.gradient = true;
    bg->sprite->picture.shape.fillBottom = {0.1f, 0.5f, 1, 1};
    Node* star = Sprite("Star", {-1, 2}, {1.5f, 1.5f}, test::EmojiPicture("⭐"));
    Node* ring = Sprite("Ring", {1, -1}, {2, 2}, ShapePicture(Shape::Kind::Circle, {0.2f, 0.9f, 0.3f, 0.6f}));
    ring->sprite->picture.shape.outline = {1, 1, 1, 0.8f};
    ring->sprite->picture.shape.outlineWidth = 6;
    Node* card = Sprite("Card", {0.5f, 0.5f}, {3, 2}, ShapePicture(Shape::Kind::RoundRect, {1, 1, 1, 0.9f}));
    // Turning as it falls, mirrored, one across the frame's edge: turned copies.
    Node* rock = Sprite("Rock", {-1.2f, -2.5f}, {1.3f, 0.9f},
                        ShapePicture(Shape::Kind::Ellipse, {0.5f, 0.4f, 0.3f, 1}));
    rock->sprite->picture.shape.outline = {0.2f, 0.1f, 0, 1};
    rock->sprite->picture.shape.outlineWidth = 5;
    rock->sprite->flipX = true;
    Node* leaf = Sprite("Leaf", {2.6f, 3.2f}, {1.1f, 1.1f}, test::EmojiPicture("🍃"));
    Node* label = Label("Tap the sun", {0, 300}, {800, 140}, TextView::Align::Center);
    label->text->outlineColor = Color::Black();
    label->text->outlineWidth = 3;
    // A second screen sliding in over the first, and an opaque tile on it.
    Node* next = Sprite("Next", {5, 0}, {5.625f, 10}, ShapePicture(Shape::Kind::Rect, {0.9f, 0.9f, 0.6f, 1}));
    Node* tile = Sprite("Tile", {0, 1}, {1, 1}, ShapePicture(Shape::Kind::Rect, kBlue), next);
    tile->sortGroup = std::make_unique<SortGroupView>(SortGroupView{2});
    next->sortGroup = std::make_unique<SortGroupView>(SortGroupView{1});
    const Color tints[] = {Color::White(),        {1, 1, 1, 0.5f},   {0.9f, 0.4f, 0.2f, 1},
                           {0.3f, 0.6f, 1, 0.2f}, {1, 1, 1, 0.996f}, {0, 0, 0, 0.7f}};
    int own = 0, ownScaled = 0, ownTurned = 0, hidden = 0, scaledAt = 0;
    for (const Color& tint : tints) {
        SCOPED_TRACE(Show(tint) + " a " + std::to_string(tint.a));
        star->sprite->color = tint;
        card->sprite->color = {tint.b, tint.g, tint.r, tint.a};
        ring->SetPosition({1 - tint.r, -1, 0});
        label->text->color = tint;
        next->SetPosition({5.5f - tint.r * 4.2f, 0.5f - tint.a, 0});
        // Growing, so drawn scaled from a texture of a size step: the card inside the frame, the
        // ring across its left edge.
        float grow = 1 + 0.09f * static_cast<float>(scaledAt++);
        card->localScale = {grow, grow * 0.9f, 1};
        ring->localScale = {grow, grow, 1};
        ring->SetPosition({-2.9f, -1 + 0.1f * grow, 0});
        rock->SetRotation(37.3f * static_cast<float>(scaledAt) + tint.g * 11);
        rock->sprite->color = tint;
        leaf->SetRotation(-61.7f * static_cast<float>(scaledAt));
        engine->Step();  // a frame of the engine's: what changed since the last is seen moving
        FrameImage a = Frame(), b;
        own += renderer.stats().ownCopies;
        ownScaled += renderer.stats().ownScaledCopies;
        ownTurned += renderer.stats().ownTurnedCopies;
        hidden += renderer.stats().hidden;
        ASSERT_TRUE(sdl.CaptureFrame(*engine, b));
        EXPECT_EQ(sdl.stats().ownCopies, 0);
        size_t differ = 0, first = a.rgba.size();
        for (size_t i = 0; i < a.rgba.size(); ++i)
            if (a.rgba[i] != b.rgba[i] && differ++ == 0) first = i / 4;
        EXPECT_EQ(differ, 0u) << "first at " << first % 540 << "," << first / 540;
    }
    EXPECT_GT(own, static_cast<int>(std::size(tints)) * 2) << "the copies were ours";
    EXPECT_GE(ownScaled, 2) << "the growing ones too";
    EXPECT_GE(ownTurned, static_cast<int>(std::size(tints))) << "and the turning ones";
    EXPECT_GT(hidden, static_cast<int>(std::size(tints))) << "what the next screen covers was left out";
    sdl.Shutdown();
}

// Only what changed is drawn again: a frame like the last redraws nothing, a small change a
// small part; and every frame is the very frame a whole redraw gives, through moves, turns,
// growth, tints, fades, masks, text, particles, draw-order changes and things coming and going.
TEST_F(RenderTest, RedrawingWhatChangedGivesTheWholeFrame) {
    Renderer whole;
    ASSERT_TRUE(whole.Init(true));
    whole.SetPartialRedraws(false);
    Picture star = test::EmojiPicture("⭐");
    Node* bg = Sprite("Backdrop", {0, 0}, {5.625f, 10}, ShapePicture(Shape::Kind::Rect, {0.8f, 0.9f, 1, 1}));
    bg->sprite->picture.shape.gradient = true;
    Node* walker = Sprite("Walker", {-2, -3}, {1, 1}, star);
    Node* spinner = Sprite("Spinner", {1, 2}, {1.2f, 0.8f}, ShapePicture(Shape::Kind::Ellipse, kRed));
    Node* grower = Sprite("Grower", {-1, 1}, {0.6f, 0.6f}, ShapePicture(Shape::Kind::Circle, kBlue));
    Node* fader = Box("Fader", {1.5f, -1}, {2, 1}, kGreen);
    Node* holder =
        Sprite("Window", {0, -1}, {1.5f, 1.5f}, ShapePicture(Shape::Kind::RoundRect, Color::White()));
    Node* masked = Sprite("Peeker", {0.5f, -1}, {1, 1}, star, holder);
    masked->sprite->mask = SpriteView::Mask::VisibleInside;
    Node* label = Label("Score 0", {0, 600}, {800, 120}, TextView::Align::Center);
    Node* sparks = engine->CreateNode("Sparks");
    sparks->particles = std::make_unique<ParticleView>();
    Node* popup = nullptr;

    size_t frames = 0, identical = 0;
    auto compare = [&](const char* step) {
        SCOPED_TRACE(step);
        FrameImage a, b;
        ASSERT_TRUE(renderer.CaptureFrame(*engine, a));
        ASSERT_TRUE(whole.CaptureFrame(*engine, b));
        ++frames;
        identical += a.rgba == b.rgba;
        int x0 = 9999, y0 = 9999, x1 = -1, y1 = -1;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (std::memcmp(&a.rgba[(static_cast<size_t>(y) * a.width + x) * 4],
                                &b.rgba[(static_cast<size_t>(y) * a.width + x) * 4], 4) != 0) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        EXPECT_TRUE(a.rgba == b.rgba)
            << "frame " << frames << ": differs in " << x0 << "," << y0 << " - " << x1 << "," << y1;
    };
    compare("first");
    renderer.Draw(*engine);
    EXPECT_EQ(renderer.stats().redrawnPixels, 0) << "nothing changed";
    walker->SetPosition({-1.9f, -3, 0});
    renderer.Draw(*engine);
    EXPECT_GT(renderer.stats().redrawnPixels, 0);
    EXPECT_LT(renderer.stats().redrawnPixels, 200 * 200) << "a small part for a small move";

    for (int i = 0; i < 40; ++i) {
        float t = static_cast<float>(i) / 40;
        walker->SetPosition({-2 + 3 * t, -3 + 0.013f * static_cast<float>(i), 0});
        spinner->localRotation = 9.0f * static_cast<float>(i);
        float g = 1 + 0.6f * t;
        grower->localScale = {g, g, 1};
        fader->sprite->color = {1, 1, 1, 1 - t};
        spinner->sprite->color = {1, t, 1 - t, 1};
        masked->SetPosition({0.5f - 1.2f * t, -1 + 0.5f * t, 0});
        label->text->text = "Score " + std::to_string(i / 5);
        if (i % 3 == 0) {
            ParticleView::Particle p;
            p.pos = {0.2f * static_cast<float>(i % 7) - 0.6f, 3.5f};
            p.size = 0.2f;
            p.life = 1;
            sparks->particles->particles.push_back(p);
        }
        for (auto& p : sparks->particles->particles) p.pos.y -= 0.05f;
        if (i == 10) {
            popup = Box("Popup", {0, 0}, {4, 3}, {0, 0, 0, 0.5f});
            popup->sortGroup = std::make_unique<SortGroupView>(SortGroupView{5});
        }
        if (i == 20) popup->sortGroup->order = -5;  // now under everything
        if (i == 25) engine->Destroy(popup);
        if (i == 30) holder->SetActive(false);
        if (i == 35) engine->camera().position.x = 0.3f;  // the whole view moves
        engine->Step();
        compare("animating");
    }
    EXPECT_EQ(identical, frames);
    whole.Shutdown();
}

// The level change's curtain closing in a round hole over a screen that stands still, then
// opening again: every frame is the frame a whole redraw gives, and while the opening is
// within the screen only the box about it is drawn again (the dark's whole-width bands
// changed with the opening and took the whole screen with them).
TEST_F(RenderTest, ARoundCurtainRedrawsAboutItsOpening) {
    Renderer whole;
    ASSERT_TRUE(whole.Init(true));
    whole.SetPartialRedraws(false);
    Node* bg = Sprite("Backdrop", {0, 0}, {5.625f, 10}, ShapePicture(Shape::Kind::Rect, {0.8f, 0.9f, 1, 1}));
    bg->sprite->picture.shape.gradient = true;
    Box("Thing", {-1, 2}, {1.5f, 1}, kRed);
    Node* opening = Sprite("Opening", {0.2f, -0.3f}, {1, 1}, ShapePicture(Shape::Kind::Circle, kBlue));
    opening->sprite->color = {1, 1, 1, 0};
    Node* dark = Box("Dark", {0, 0}, {40, 40}, {0.17f, 0.18f, 0.26f, 1}, opening);
    dark->sprite->mask = SpriteView::Mask::VisibleOutsideRound;
    int within = 0;
    auto step = [&](float size) {
        SCOPED_TRACE(size);
        opening->localScale = {size, size, 1};
        engine->Step();
        FrameImage a, b;
        ASSERT_TRUE(renderer.CaptureFrame(*engine, a));
        ASSERT_TRUE(whole.CaptureFrame(*engine, b));
        EXPECT_TRUE(a.rgba == b.rgba);
        if (size < 3.5f) {
            ++within;
            EXPECT_LT(renderer.stats().redrawnPixels, 540 * 960 / 2) << "the box about the opening";
        }
    };
    for (float size = 6; size > 0.3f; size *= 0.8f) step(size);
    for (float size = 0.37f; size < 6; size *= 1.3f) step(size);
    EXPECT_GE(within, 10);
    whole.Shutdown();
}

// A popup's dim fading in over a screen that stands still is blended over the pixels kept
// from under it; whatever changes under it, over it or in it, every frame is the frame a
// whole redraw gives.
TEST_F(RenderTest, AFadingDimOverAStillScreenKeepsWhatIsUnderIt) {
    Renderer whole;
    ASSERT_TRUE(whole.Init(true));
    whole.SetPartialRedraws(false);
    Picture star = test::EmojiPicture("⭐");
    Node* bg = Sprite("Backdrop", {0, 0}, {5.625f, 10}, ShapePicture(Shape::Kind::Rect, {0.8f, 0.9f, 1, 1}));
    bg->sprite->picture.shape.gradient = true;
    Node* walker = Sprite("Walker", {-2, -3}, {1, 1}, star);
    Node* spinner = Sprite("Spinner", {1.5f, 3}, {1, 0.6f}, ShapePicture(Shape::Kind::Ellipse, kRed));
    Node* dim = engine->CreateNode("Dim");
    dim->ui = true;
    dim->rectSize = {1080, 1920};
    dim->image = std::make_unique<ImageView>();
    dim->image->picture = ShapePicture(Shape::Kind::Rect, Color::Black());
    dim->image->color = {0, 0, 0, 0};
    dim->sortGroup = std::make_unique<SortGroupView>(SortGroupView{10});
    Node* card = Sprite("Card", {0, 0}, {3, 2}, ShapePicture(Shape::Kind::RoundRect, {1, 0.95f, 0.8f, 1}));
    card->sprite->picture.shape.cornerRadius = 0.2f;
    card->sortGroup = std::make_unique<SortGroupView>(SortGroupView{11});

    int frames = 0, kept = 0;
    auto step = [&](const char* what) {
        SCOPED_TRACE(what);
        engine->Step();
        FrameImage a, b;
        ASSERT_TRUE(renderer.CaptureFrame(*engine, a));
        ASSERT_TRUE(whole.CaptureFrame(*engine, b));
        ++frames;
        kept += renderer.stats().layerKept;
        EXPECT_TRUE(a.rgba == b.rgba) << "frame " << frames;
    };
    auto fade = [&](int i) { dim->image->color = {0, 0, 0, 0.05f * static_cast<float>(i)}; };
    step("no dim yet");
    for (int i = 1; i <= 6; ++i) {
        fade(i);
        card->localScale = {0.5f + 0.1f * static_cast<float>(i), 0.5f + 0.1f * static_cast<float>(i), 1};
        step("fading in over a still screen, the card growing");
    }
    EXPECT_GE(kept, 5) << "all but the first frame with the dim";
    for (int i = 0; i < 4; ++i) {
        walker->SetPosition({-2 + 0.3f * static_cast<float>(i), -3, 0});
        step("the dim still, something moving under it");
    }
    for (int i = 1; i <= 3; ++i) {
        float g = 1.1f + 0.07f * static_cast<float>(i);
        card->localScale = {g, g, 1};
        step("the card growing over a dim that stands");
        EXPECT_TRUE(renderer.stats().layerKept);
        EXPECT_LT(renderer.stats().redrawnPixels, 540 * 960 / 4) << "only where the card grows";
    }
    for (int i = 7; i <= 12; ++i) {
        fade(i);
        walker->SetPosition({-1 + 0.1f * static_cast<float>(i), -3, 0});
        spinner->localRotation = 20.0f * static_cast<float>(i);
        step("fading on while things move under it");
    }
    card->sprite->color = {1, 1, 1, 0.5f};
    step("the card fading");
    spinner->SetActive(false);
    fade(13);
    step("something under it gone");
    engine->camera().position.x = 0.4f;
    fade(14);
    step("the whole view moving");
    dim->SetActive(false);
    step("the dim gone");
    dim->SetActive(true);
    fade(3);
    step("and back");
    fade(4);
    step("fading again");
    EXPECT_GE(kept, 12);
    // A dim that stands a while lets the pixels under it go; its next fade keeps them again.
    engine->camera().position.x = 0;
    step("the view back");
    for (int i = 0; i < 40; ++i) step("standing");
    fade(5);
    step("fading after standing");
    EXPECT_FALSE(renderer.stats().layerKept) << "drawn whole, the pixels under it kept anew";
    fade(6);
    step("and on");
    EXPECT_TRUE(renderer.stats().layerKept);
    whole.Shutdown();
}

// A popup over a popup (the rate prompt over the win card): the top dim fading in keeps
// all that is under it, the first popup and its dim too, and each frame is the frame a
// whole redraw gives.
TEST_F(RenderTest, ADimOverAnotherPopupKeepsThatPopupUnderIt) {
    Renderer whole;
    ASSERT_TRUE(whole.Init(true));
    whole.SetPartialRedraws(false);
    Sprite("Backdrop", {0, 0}, {5.625f, 10}, ShapePicture(Shape::Kind::Rect, {0.8f, 0.9f, 1, 1}))
        ->sprite->picture.shape.gradient = true;
    auto layer = [&](const std::string& name, int group, Color c) {
        Node* dim = engine->CreateNode(name + "Dim");
        dim->ui = true;
        dim->rectSize = {1080, 1920};
        dim->image = std::make_unique<ImageView>();
        dim->image->picture = ShapePicture(Shape::Kind::Rect, Color::Black());
        dim->image->color = {0, 0, 0, 0.4f};
        dim->sortGroup = std::make_unique<SortGroupView>(SortGroupView{group});
        Node* card = Sprite(name + "Card", {0, 0}, {3.5f, 4}, ShapePicture(Shape::Kind::RoundRect, c));
        card->sortGroup = std::make_unique<SortGroupView>(SortGroupView{group + 1});
        return dim;
    };
    layer("Win", 10, {1, 0.95f, 0.8f, 1});
    Node* top = layer("Rate", 20, {0.9f, 1, 0.9f, 1});
    int kept = 0;
    for (int i = 0; i <= 8; ++i) {
        SCOPED_TRACE(i);
        top->image->color = {0, 0, 0, 0.05f * static_cast<float>(i)};
        engine->Step();
        FrameImage a, b;
        ASSERT_TRUE(renderer.CaptureFrame(*engine, a));
        ASSERT_TRUE(whole.CaptureFrame(*engine, b));
        EXPECT_TRUE(a.rgba == b.rgba);
        if (!renderer.stats().layerKept) continue;
        ++kept;
        EXPECT_EQ(renderer.stats().ownCopies, 1) << "the top card alone is copied again";
    }
    EXPECT_GE(kept, 7) << "all but the first frames of the fade";
    whole.Shutdown();
}

// The game draws with a colour-emoji font cut down to the emoji its content uses; an emoji
// added to content since is named, file and place, until the game is built again.
TEST_F(RenderTest, ContentEmojiTheFontLacksAreFaults) {
    fs::create_directories(dir / "levels");
    std::ofstream(dir / "levels" / "level_9.json")
        << R"({"root": {"name": "Level_9", "sprite": {"emoji": "🐶"},)"
        << R"( "children": [{"name": "Odd", "text": "a 🦄 and a 🐶, 1️⃣ and ⭐"}]}})";
    std::ofstream(dir / "broken.json") << "{ not json";
    std::vector<ContentError> faults = EmojiFontFaults(dir.string());
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].file, "levels/level_9.json");
    EXPECT_EQ(faults[0].path, "root/children/0/text");
    EXPECT_NE(faults[0].what.find("🦄 (U+1F984)"), std::string::npos) << faults[0].what;
}

// What an opaque rectangle drawn later hides wholly (the transition's curtain over the level)
// is not made or drawn; what shows past its edge still is, and the frame is the same.
TEST_F(RenderTest, PicturesUnderAnOpaqueCurtainAreNotMade) {
    Sprite("Ball", {0, 1}, {1, 1}, ShapePicture(Shape::Kind::Circle, kRed));
    Node* spinner = Sprite("Spinner", {1, -1}, {1, 0.5f}, ShapePicture(Shape::Kind::Ellipse, kBlue));
    spinner->localRotation = 30;
    Node* top = Box("CurtainTop", {0, 2.5f}, {40, 5}, {0.17f, 0.18f, 0.26f, 1});
    Node* bottom = Box("CurtainBottom", {0, -2.5f}, {40, 5}, {0.17f, 0.18f, 0.26f, 1});
    FrameImage covered = Frame();
    EXPECT_EQ(renderer.stats().rasterised, 0) << "the ball and the spinner are under the two panels";
    EXPECT_TRUE(Near(At(covered, {0, 1}), {0.17f, 0.18f, 0.26f, 1}));

    bottom->SetPosition({0, -3.5f, 0});  // a gap opens over the spinner: the ball still hidden
    Frame();
    EXPECT_EQ(renderer.stats().rasterised, 1) << "the spinner shows in the gap";
    top->sprite->color = {1, 1, 1, 0.5f};  // see-through: hides nothing
    FrameImage seen = Frame();
    EXPECT_EQ(renderer.stats().rasterised, 1) << "the ball; the see-through panel is blended in place";
    Renderer whole;
    ASSERT_TRUE(whole.Init(true));
    FrameImage w;
    ASSERT_TRUE(whole.CaptureFrame(*engine, w));
    EXPECT_TRUE(w.rgba == seen.rgba);
    whole.Shutdown();
}

TEST_F(RenderTest, ParticlesFadeWithAge) {
    Node* n = engine->CreateNode("Sparks");
    n->particles = std::make_unique<ParticleView>();
    n->particles->picture = ShapePicture(Shape::Kind::Rect, kRed);
    ParticleView::Particle young, half, old;
    young.pos = {-1.5f, 0};
    half.pos = {0, 0};
    old.pos = {1.5f, 0};
    young.size = half.size = old.size = 1;
    young.life = half.life = old.life = 1;
    half.age = 0.5f;
    old.age = 1;
    n->particles->particles = {young, half, old};
    FrameImage f = Frame();
    EXPECT_TRUE(Near(At(f, {-1.5f, 0}), kRed));
    EXPECT_TRUE(Near(At(f, {0, 0}), {1, 0.5f, 0.5f, 1})) << Show(At(f, {0, 0}));
    EXPECT_TRUE(Near(At(f, {1.5f, 0}), Color::White()));

    n->particles->fade = false;
    f = Frame();
    EXPECT_TRUE(Near(At(f, {1.5f, 0}), kRed)) << "without fading, age does not matter";
}

TEST_F(RenderTest, InputFieldShowsPlaceholderAndCaret) {
    Box("Dark", {0, 0}, {6, 10}, {0.2f, 0.2f, 0.2f, 1});
    Node* n = engine->CreateNode("Answer");
    n->ui = true;
    n->rectSize = {800, 160};
    n->inputField = std::make_unique<InputFieldView>();
    n->inputField->placeholder = "Type here";
    FrameImage f = Frame();
    EXPECT_TRUE(Near(At(f, {1.8f, 0.3f}), Color::White())) << "the box";
    auto greys = [&](const FrameImage& img) {
        int g = 0;
        for (int x = 90; x < 450; ++x)  // inside the box's grey edge
            for (int y = 450; y < 510; ++y) {
                Color c = img.At(x, y);
                g += c.r > 0.4f && c.r < 0.75f && Near(c, {c.r, c.r, c.r, 1}, 0.02f);
            }
        return g;
    };
    EXPECT_GT(greys(f), 30) << "placeholder in grey";

    n->inputField->text = "42";
    n->inputField->focused = true;
    n->inputField->textColor = kBlue;
    f = Frame();
    EXPECT_EQ(greys(f), 0) << "the placeholder gives way to the text";
    int blue = 0;
    for (int x = 70; x < 470; ++x)
        for (int y = 440; y < 520; ++y) blue += f.At(x, y).b > 0.8f && f.At(x, y).r < 0.3f;
    EXPECT_GT(blue, 30) << "the text and its caret in the text colour";
}

TEST_F(RenderTest, ScreenshotWritesThePlayersFrame) {
    Box("Left", {-1.5f, 0}, {3, 10}, kBlue);
    fs::path shot = dir / "shot.png";
    ASSERT_TRUE(renderer.SaveScreenshot(*engine, shot.string()));
    std::ifstream in(shot, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    ASSERT_EQ(std::string(reinterpret_cast<char*>(head + 1), 3), "PNG");
    auto be32 = [&](int at) {
        return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
    };
    EXPECT_EQ(be32(16), 540);
    EXPECT_EQ(be32(20), 960);

    // Shown full screen as an interface image, the shot is the frame it was taken of.
    for (Node* n : std::vector<Node*>(engine->roots())) engine->Destroy(n);
    engine->Step();
    Node* img = engine->CreateNode("Shot");
    img->ui = true;
    img->rectSize = {kCanvasWidth, kCanvasHeight};
    img->image = std::make_unique<ImageView>();
    img->image->picture.kind = Picture::Kind::Image;
    img->image->picture.file = shot.string();
    FrameImage f = Frame();
    EXPECT_TRUE(Near(At(f, {-1.5f, 2}), kBlue)) << Show(At(f, {-1.5f, 2}));
    EXPECT_TRUE(Near(At(f, {1.5f, 2}), Color::White())) << Show(At(f, {1.5f, 2}));

    EXPECT_FALSE(renderer.SaveScreenshot(*engine, (dir / "no/such/folder/x.png").string()));
}

TEST_F(RenderTest, AMissingPictureIsReportedOnceAndDrawsNothing) {
    Picture p;
    p.kind = Picture::Kind::Image;
    p.file = "pictures/nowhere.png";
    Sprite("Ghost", {0, 0}, {1, 1}, p);
    engine->log().SetEcho(false);
    renderer.Draw(*engine);
    renderer.Draw(*engine);
    int warnings = 0;
    for (const std::string& l : engine->log().lines()) warnings += l.find("nowhere.png") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(renderer.stats().rasterised, 0);
    EXPECT_TRUE(Near(Frame().At(270, 480), Color::White()));
}

// The window path, on SDL's offscreen video driver: no display needed.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        dir = fs::temp_directory_path() / ("aha-render-win-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        engine = std::make_unique<Engine>(Options(dir));
        if (!renderer.Init(false, 800, 800)) GTEST_SKIP() << "no offscreen video driver";
        engine->SetRenderer(&renderer);
    }
    void TearDown() override {
        engine.reset();
        renderer.Shutdown();
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
        fs::remove_all(dir);
    }
    fs::path dir;
    Renderer renderer;
    std::unique_ptr<Engine> engine;
};

class FocusRecorder : public Controller {
  public:
    void OnApplicationFocus(bool f) override { events.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { events.push_back(p ? "pause" : "resume"); }
    std::vector<std::string> events;
};

TEST_F(WindowTest, LetterboxesAndTurnsWindowEventsIntoTheGame) {
    EXPECT_EQ(renderer.gameArea(), (PixelRect{175, 0, 450, 800}));
    auto* rec = engine->CreateNode("Rec")->Add<FocusRecorder>();
    auto push = [](Uint32 type, Uint8 windowEvent = 0, SDL_Keycode key = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        if (type == SDL_KEYDOWN) e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    };
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    push(SDL_APP_WILLENTERBACKGROUND);  // already paused: not told twice
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    push(SDL_KEYDOWN, 0, SDLK_h);
    EXPECT_TRUE(renderer.PumpEvents(*engine));
    EXPECT_EQ(rec->events, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    EXPECT_TRUE(renderer.helpShown());
    EXPECT_EQ(engine->camera().pixelWidth, 450);
    EXPECT_EQ(engine->camera().pixelHeight, 800);

    // The help panel darkens the frame; a screenshot is the game area only.
    FrameImage f;
    ASSERT_TRUE(renderer.CaptureFrame(*engine, f));
    EXPECT_EQ(f.width, 450);
    EXPECT_EQ(f.height, 800);
    EXPECT_LT(f.At(225, 700).r, 0.4f);

    push(SDL_QUIT);
    EXPECT_FALSE(renderer.PumpEvents(*engine));
}

TEST_F(WindowTest, TheShareNoticeShowsNearTheBottomWhileItLasts) {
    engine->services().SetDesktop(true, false);
    engine->services().Share("a link");
    ASSERT_GT(engine->services().noticeTime, 0);
    FrameImage f;
    ASSERT_TRUE(renderer.CaptureFrame(*engine, f));
    int dark = 0;
    for (int x = 0; x < f.width; ++x) dark += f.At(x, static_cast<int>(f.height * 0.86f)).r < 0.3f;
    EXPECT_GT(dark, 40);
    engine->StepFrames(60 * 10);
    ASSERT_TRUE(renderer.CaptureFrame(*engine, f));
    dark = 0;
    for (int x = 0; x < f.width; ++x) dark += f.At(x, static_cast<int>(f.height * 0.86f)).r < 0.3f;
    EXPECT_EQ(dark, 0);
}

}  // namespace
}  // namespace aha

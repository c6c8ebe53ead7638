// Pictures made ahead: what a coming frame will need is made on the worker (text at the end of
// frames) before the frame that shows it, the frame shows what a renderer that makes
// everything on the spot shows, and the cache keeps the screen on show while it holds the
// next one's pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/anim/anim.h"
#include "platform/app/render.h"
#include "platform/draw/picture_jobs.h"
#include "platform/engine.h"
#include "platform/registry/proto.h"
#include "support/scene_nodes.h"
#include "support/temp_dir.h"

namespace aha {
namespace {

Picture ShapePicture(Shape::Kind kind, Color fill) {
    Picture p;
    p.kind = Picture::Kind::Shape;
    p.shape.kind = kind;
    p.shape.fill = fill;
    p.shape.outline = Color::Black();
    p.shape.outlineWidth = 4;
    p.shape.cornerRadius = 0.3f;
    return p;
}

Picture EmojiPicture(const char* e) {
    Picture p;
    p.kind = Picture::Kind::Emoji;
    p.emoji = e;
    return p;
}

class RenderAheadTest : public ::testing::Test {
  protected:
    RenderAheadTest() {
        EngineOptions o = test::HeadlessOptions(dir.file("data"));
        o.contentDir = dir.path;
        engine = std::make_unique<Engine>(o);
        for (Renderer* r : {&ahead, &plain}) {
            EXPECT_TRUE(r->Init(true));
            r->SetEmojiFont(AHA_EMOJI_FONT_SOURCE);
        }
        ahead.SetLookAhead(true, true);
        engine->SetRenderer(&ahead);
    }
    ~RenderAheadTest() override {
        engine.reset();
        ahead.Shutdown();
        plain.Shutdown();
    }

    Node* Sprite(const std::string& name, Vec2 pos, Vec2 size, const Picture& picture,
                 Node* parent = nullptr) {
        return test::MakeSprite(*engine, name, pos, size, picture, parent);
    }

    // The frame with pictures made ahead against the one a renderer making them on the spot
    // draws: byte for byte.
    void ExpectSameAsPlain(const char* when) {
        FrameImage a, b;
        ASSERT_TRUE(ahead.CaptureFrame(*engine, a));
        ASSERT_TRUE(plain.CaptureFrame(*engine, b));
        EXPECT_TRUE(a.rgba == b.rgba) << when;
    }

    test::TempDir dir{"aha-ahead"};
    Renderer ahead, plain;
    std::unique_ptr<Engine> engine;
};

// A level standing beside the screen (the grid's level before it slides in) and one under a
// closed curtain: their pictures are made while they do not show.
TEST_F(RenderAheadTest, PicturesOffTheScreenOrHiddenAreMadeBeforeTheyShow) {
    Node* level = engine->CreateNode("Level");
    level->SetPosition({8, 0, 0});  // off the right edge
    Sprite("Cloud", {7, 2}, {1.5f, 1}, ShapePicture(Shape::Kind::Ellipse, {0.9f, 0.9f, 1, 1}), level);
    Sprite("Dog", {8, 0}, {1.2f, 1.2f}, EmojiPicture("🐶"), level)->localRotation = 20;
    Sprite("Box", {9, -2}, {1, 0.6f}, ShapePicture(Shape::Kind::RoundRect, {0.8f, 0.3f, 0.1f, 1}), level);
    Node* under = Sprite("Apple", {0, 0}, {1, 1}, EmojiPicture("🍎"));
    Node* curtain = Sprite("Curtain", {0, 0}, {10, 12}, ShapePicture(Shape::Kind::Rect, Color::Black()));
    curtain->sprite->picture.shape.outlineWidth = 0;

    ahead.Draw(*engine);
    EXPECT_EQ(ahead.stats().rasterised, 0) << "nothing shows but the curtain, a fill";
    ahead.FinishLookAhead();
    level->SetPosition({0, 0, 0});
    curtain->SetActive(false);
    ExpectSameAsPlain("slid in, curtain open");
    EXPECT_EQ(ahead.stats().rasterised, 0) << "all four were made ahead";
    EXPECT_GT(plain.stats().rasterised, 3);
    EXPECT_TRUE(under->activeInHierarchy());
}

// The next level, told while the win card shows: made from its template, scaled and turned as
// it will stand under its parent, its labels too, so its first frame makes nothing.
TEST_F(RenderAheadTest, AForeseenTemplateIsMadeBeforeItsFirstFrame) {
    Node* container = engine->CreateNode("Container");
    container->localScale = {0.8f, 0.8f, 1};
    auto proto = std::make_shared<Proto>();
    proto->path = "levels/next.json";
    auto add = [&](int parent, Vec3 pos, Vec3 scale, float rotation) -> ProtoNode& {
        ProtoNode& n = proto->nodes.emplace_back();
        n.parent = parent;
        n.position = pos;
        n.scale = scale;
        n.rotation = rotation;
        return n;
    };
    add(-1, {}, {1.25f, 1.25f, 1}, 0).name = "Next";
    ProtoNode& bg = add(0, {0, 0, 0}, {1, 1, 1}, 0);
    bg.sprite = SpriteView{};
    bg.sprite->picture = ShapePicture(Shape::Kind::RoundRect, {0.6f, 0.8f, 1, 1});
    bg.sprite->picture.shape.gradient = true;
    bg.sprite->picture.shape.fillBottom = {0.9f, 1, 0.8f, 1};
    bg.sprite->size = {5, 8};
    ProtoNode& fox = add(0, {1, 1, 0}, {2, 2, 1}, -30);
    fox.sprite = SpriteView{};
    fox.sprite->picture = EmojiPicture("🦊");
    fox.sprite->size = {0.7f, 0.7f};
    ProtoNode& label = add(0, {0, -3, 0}, {1, 1, 1}, 0);
    label.ui = true;
    label.rectSize = {900, 120};
    label.text = TextView{};
    label.text->text = "Feed the fox!";
    label.text->fontSize = 60;
    label.text->outlineColor = Color::White();
    label.text->outlineWidth = 3;
    ProtoNode& hidden = add(0, {0, 2, 0}, {1, 1, 1}, 0);
    hidden.name = "Chicken";
    hidden.active = false;  // shown later, if at all: not made now
    hidden.sprite = SpriteView{};
    hidden.sprite->picture = EmojiPicture("🐔");
    hidden.sprite->size = {1, 1};

    engine->Foresee(Template{proto->path, proto}, container);
    ahead.Draw(*engine);
    ahead.FinishLookAhead();
    ahead.Draw(*engine);  // what the worker made joins the cache
    EXPECT_EQ(ahead.stats().rasterised, 0);

    Node* next = engine->Instantiate(*proto, container);
    ASSERT_NE(next, nullptr);
    ExpectSameAsPlain("the level's first frame");
    EXPECT_EQ(ahead.stats().rasterised, 0) << "background, turned fox and both layers of the label";
    EXPECT_EQ(plain.stats().rasterised, 4);
    next->Find("Chicken")->SetActive(true);
    ExpectSameAsPlain("the chicken comes");
    // not foreseen: made here, or by a worker while this frame was drawn
    EXPECT_EQ(ahead.stats().rasterised + ahead.stats().madeBeside, 1);
}

// A template's hidden part (a popup its controllers will show): its text is made on the worker
// where there is room, the glyphs of its emoji too, and the font size of a text a controller
// will set is opened ahead, so showing it opens no font and draws no glyph here.
TEST_F(RenderAheadTest, AForeseenTemplatesHiddenPartsHaveTheirTextGlyphsAndFontsReady) {
    Node* container = engine->CreateNode("Container");
    auto proto = std::make_shared<Proto>();
    proto->path = "levels/popup.json";
    auto add = [&](int parent, Vec3 pos, const std::string& name) -> ProtoNode& {
        ProtoNode& n = proto->nodes.emplace_back();
        n.parent = parent;
        n.position = pos;
        n.name = name;
        return n;
    };
    add(-1, {}, "Screen");
    ProtoNode& popup = add(0, {}, "Popup");
    popup.active = false;
    auto label = [&](const std::string& name, Vec3 pos, const std::string& text, float size) {
        ProtoNode& n = add(1, pos, name);
        n.text = TextView{};
        n.text->text = text;
        n.text->fontSize = size;
        n.text->outlineColor = Color::Black();
        n.text->outlineWidth = 4;
    };
    label("Title", {0, 2, 0}, "Well done!", 70);
    label("Count", {0, 0, 0}, "", 55);  // set by its controller when the popup shows
    ProtoNode& star = add(1, {0, -2, 0}, "Star");
    star.sprite = SpriteView{};
    star.sprite->picture = EmojiPicture("🌟");
    star.sprite->size = {1, 1};

    engine->Foresee(Template{proto->path, proto}, container);
    ahead.Draw(*engine);
    EXPECT_EQ(ahead.stats().glyphsMade, 0) << "the star's glyph is the worker's to make";
    EXPECT_EQ(ahead.stats().fontsOpened, 0) << "its sizes are opened on threads of their own";
    ahead.FinishLookAhead();
    ahead.Draw(*engine);  // what the worker made joins the cache and the glyphs

    Node* shown = engine->Instantiate(*proto, container);
    ASSERT_NE(shown, nullptr);
    shown->Find("Popup/Count")->FindText()->text = "3 stars";
    shown->Find("Popup")->SetActive(true);
    ExpectSameAsPlain("the popup shows");
    EXPECT_EQ(ahead.stats().fontsOpened, 0) << "every size was opened ahead";
    EXPECT_EQ(ahead.stats().glyphsMade, 0) << "the star's glyph came from the worker";
    // the star at its size, and both layers of the text set now: made here, or by a worker
    // while this frame was drawn
    EXPECT_EQ(ahead.stats().rasterised + ahead.stats().madeBeside, 3);
    EXPECT_GT(plain.stats().fontsOpened, 0);
    EXPECT_GT(plain.stats().glyphsMade, 0);
}

// The room for coming screens is taken by a screen foreseen long ago that never came (a
// scene's panel that stayed hidden): a screen foreseen now gets it, and its first frame makes
// nothing.
TEST_F(RenderAheadTest, AScreenForeseenNowTakesTheRoomOfOneForeseenLongAgo) {
    constexpr size_t kPicture = 96 * 96 * 4;  // a 1 x 1 sprite
    ahead.SetCacheBudget(16 * kPicture);      // the coming screens' room: six such pictures
    Node* container = engine->CreateNode("Container");
    container->SetPosition({20, 0, 0});  // off the screen: what stands in it is foreseen, not drawn
    auto screen = [&](const std::string& path, float hue) {
        auto proto = std::make_shared<Proto>();
        proto->path = path;
        proto->nodes.emplace_back().name = "Screen";
        for (int i = 0; i < 5; ++i) {
            ProtoNode& n = proto->nodes.emplace_back();
            n.parent = 0;
            n.position = {-2.0f + static_cast<float>(i), 0, 0};
            n.sprite = SpriteView{};
            n.sprite->picture =
                ShapePicture(Shape::Kind::Circle, {hue, 0.1f * static_cast<float>(i), 0.5f, 1});
            n.sprite->size = {1, 1};
        }
        return proto;
    };
    auto old = screen("levels/old.json", 0.2f), next = screen("levels/next.json", 0.8f);
    engine->Foresee(Template{old->path, old}, container);
    ahead.Draw(*engine);
    ahead.FinishLookAhead();
    for (int i = 0; i < 150; ++i) ahead.Draw(*engine);  // two seconds and a half: it did not come

    engine->Foresee(Template{next->path, next}, container);
    ahead.Draw(*engine);
    ahead.FinishLookAhead();
    ahead.Draw(*engine);
    engine->Instantiate(*next, container);
    container->SetPosition({0, 0, 0});
    ExpectSameAsPlain("the screen foreseen now");
    EXPECT_EQ(ahead.stats().rasterised, 0);
    EXPECT_EQ(plain.stats().rasterised, 5);
}

// A popup scaling in: each size step is made on the worker a frame or two before it is drawn.
TEST_F(RenderAheadTest, TheNextStepsOfAGrowthAreMadeAhead) {
    Node* card = Sprite("Card", {0, 0}, {4, 5}, ShapePicture(Shape::Kind::RoundRect, {1, 0.9f, 0.5f, 1}));
    int made = 0;
    for (int i = 1; i <= 12; ++i) {
        float s = 0.1f + 0.065f * static_cast<float>(
                                      i);  // sizes off the 8 px grid: a size on it may round either way
        card->localScale = {s, s, 1};
        ExpectSameAsPlain(("frame " + std::to_string(i)).c_str());
        if (i > 2) made += ahead.stats().rasterised;
        ahead.FinishLookAhead();
        engine->Step();
    }
    EXPECT_EQ(made, 0) << "after the first two frames every step was ready";
}

// A turned sprite whose size is set in steps and held between them (the splash's loading bar,
// a quarter turn, a step every third frame): the frame after a step holds still and draws
// the turned picture, which the workers were asked for when the step came.
TEST_F(RenderAheadTest, ATurnedSpriteSizedInStepsHasItsTurnedPictureMadeAhead) {
    Node* bar = Sprite("Bar", {0, 0}, {0.5f, 1}, ShapePicture(Shape::Kind::RoundRect, {1, 0.8f, 0.2f, 1}));
    bar->localRotation = -90;
    int made = 0, madeByPlain = 0, steps = 0;
    for (int i = 0; i < 24; ++i) {
        if (i % 3 == 0) bar->sprite->size.y = 1 + 0.37f * static_cast<float>(++steps);
        ExpectSameAsPlain(("frame " + std::to_string(i)).c_str());
        if (i % 3 == 1) made += ahead.stats().rasterised, madeByPlain += plain.stats().rasterised;
        ahead.FinishLookAhead();
        engine->Step();
    }
    EXPECT_EQ(made, 0) << "each step's turned picture was ready the frame after it";
    // on the spot: the turned picture of each step but the first, made in its first frame
    EXPECT_EQ(madeByPlain, steps - 1);
}

// Sized in even steps, the frame after a step can come before the workers have turned the
// picture asked in it (the splash's bar, while they make the main scene): the step after is
// guessed at the same pace, so each step finds its turned picture made while the bar held still.
// The bar is long and thin, as the splash's is at its end: its turned picture is asked for by
// the size it turns into, not by its long side squared (which once left it to the frame).
TEST_F(RenderAheadTest, ATurnedSpriteSizedInEvenStepsFindsItsNextStepMade) {
    Node* bar = Sprite("Bar", {0, 0}, {0.3f, 7}, ShapePicture(Shape::Kind::RoundRect, {1, 0.8f, 0.2f, 1}));
    bar->localRotation = -90;
    // off the screen, pictures slow to make (large polygons with an outline), new ones in the
    // frame before each step: the workers are busy when the step comes
    Picture slow = ShapePicture(Shape::Kind::Polygon, {0.9f, 0.6f, 0.1f, 1});
    slow.shape.points = {{0, 0.5f},   {0.12f, 0.15f},  {0.48f, 0.15f},   {0.19f, -0.06f}, {0.3f, -0.45f},
                         {0, -0.22f}, {-0.3f, -0.45f}, {-0.19f, -0.06f}, {-0.48f, 0.15f}, {-0.12f, 0.15f}};
    long missed = 0;
    int steps = 0, counted = 0;
    for (int i = 0; i < 24; ++i) {
        if (i % 3 == 0) bar->sprite->size.y = 7 + 0.37f * static_cast<float>(++steps);
        if (i % 3 == 2)
            for (int k = 0; k < 3; ++k)
                Sprite("Busy" + std::to_string(3 * i + k), {9, 0},
                       {6, 6 + 0.05f * static_cast<float>(3 * i + k)}, slow);
        long misses = ahead.stats().cacheMisses;
        ExpectSameAsPlain(("frame " + std::to_string(i)).c_str());
        if (i % 3 == 1 && steps > 2) missed += ahead.stats().cacheMisses - misses, ++counted;
        if (i % 3 == 1) ahead.FinishLookAhead();  // the workers catch up while it holds still
        engine->Step();
    }
    ASSERT_GT(counted, 4);
    EXPECT_EQ(missed, 0) << "each step's turned picture was in the cache the frame after it";
}

// A boulder its own clip tumbles down to rest at an angle: while the clip runs the workers
// make the picture turned as the clip will leave it, so the first frame that holds the angle
// (which would turn the picture itself) finds it made.
TEST_F(RenderAheadTest, ASpriteItsClipTurnsHasItsRestingPictureMadeAhead) {
    Node* boulder = Sprite("Boulder", {0, 0}, {2, 2}, EmojiPicture("\xF0\x9F\xAA\xA8"));
    auto clip = std::make_shared<Clip>();
    clip->length = 0.6f;
    Track turn;
    turn.property = Track::Property::Rotation;
    turn.keys = {{0, {0, 0, 0, 0}}, {0.35f, {17.5f, 0, 0, 0}}, {0.6f, {25, 0, 0, 0}}};
    clip->tracks.push_back(turn);
    boulder->simpleAnimation = std::make_unique<SimpleAnimationView>();
    boulder->simpleAnimation->clip = clip;
    anim::PlaySimple(boulder);
    int made = 0, madeByPlain = 0, held = 0;
    for (int i = 0; i < 50; ++i) {
        float before = boulder->localRotation;
        ExpectSameAsPlain(("frame " + std::to_string(i)).c_str());
        if (i > 2) made += ahead.stats().rasterised, madeByPlain += plain.stats().rasterised;
        ahead.FinishLookAhead();
        engine->Step();
        held += boulder->localRotation == before && before == 25;
    }
    ASSERT_GT(held, 2) << "it came to rest";
    EXPECT_EQ(made, 0) << "the turned picture was ready when it came to rest";
    EXPECT_EQ(madeByPlain, 1) << "made on the spot, the turned picture at rest";
}

// A popup popping in and shrinking away, as the game's do (a card and a button on it, scale
// tweens with their overshoot): every size they will have is made on the worker from the
// tweens, the steps and the picture at its own size where it holds still for a frame, and
// kept though the pictures of a screen left fill the cache, so no frame after the first
// makes a picture.
TEST_F(RenderAheadTest, APopupsTweenedSizesAreAllMadeAhead) {
    ahead.SetCacheBudget(2u << 20);
    Node* screen = engine->CreateNode("Screen");
    for (int i = 0; i < 6; ++i)
        Sprite("Left" + std::to_string(i), {-2.5f + static_cast<float>(i), 3}, {2.4f, 2.4f},
               ShapePicture(Shape::Kind::Circle, {0.2f * static_cast<float>(i), 0.5f, 0.3f, 1}), screen);
    Node* card = Sprite("Card", {0, 0}, {2, 2.5f}, ShapePicture(Shape::Kind::RoundRect, {1, 0.9f, 0.5f, 1}));
    Sprite("Button", {0, -0.8f}, {1.5f, 0.6f}, ShapePicture(Shape::Kind::RoundRect, {0.3f, 0.6f, 1, 1}),
           card);
    card->localScale = {0, 0, 1};
    for (int i = 0; i < 3; ++i) {
        ahead.Draw(*engine);
        engine->Step();
    }
    screen->SetActive(false);
    int made = 0;
    auto play = [&](const char* what, int frames) {
        for (int i = 0; i < frames; ++i) {
            engine->Step();
            ExpectSameAsPlain((std::string(what) + ", frame " + std::to_string(i)).c_str());
            if (i > 0) made += ahead.stats().rasterised;
            ahead.FinishLookAhead();
        }
    };
    tween::ScaleTo(card, 1.3f, 0.4f).SetEase(Ease::OutBack);
    play("popping in", 30);
    tween::ScaleTo(card, 0.0f, 0.3f).SetEase(Ease::InBack);
    play("shrinking away", 24);
    EXPECT_EQ(made, 0);
}

// A popup no look ahead foresaw (opened by a tap): the frame that first shows it asks the
// workers for its labels, each at a font size of its own, and makes those they have not
// taken itself; it shows what a renderer making them all on the spot shows.
TEST_F(RenderAheadTest, TheFirstFrameOfAPopupNobodyForesawMakesItsLabelsOnTheWorkersToo) {
    const int labels = 12;
    // a worker not woken in time on a loaded machine leaves them all to this thread: a few
    // popups, and one of them must have had help
    int helped = 0;
    for (int attempt = 0; attempt < 5 && helped == 0; ++attempt) {
        SCOPED_TRACE(attempt);
        Node* popup = engine->CreateNode("Popup" + std::to_string(attempt));
        popup->SetActive(false);
        for (int i = 0; i < labels; ++i) {
            Node* n = engine->CreateNode("Label" + std::to_string(i), popup);
            n->SetPosition({0, 4.5f - 0.8f * static_cast<float>(i), 0});
            n->text = std::make_unique<TextView>();
            n->text->text = "Label " + std::to_string(attempt) + "." + std::to_string(i);
            n->text->fontSize = 30 + 3 * static_cast<float>(i);
        }
        ahead.Draw(*engine);
        engine->Step();
        popup->SetActive(true);
        ExpectSameAsPlain("the popup shows");
        EXPECT_EQ(ahead.stats().rasterised + ahead.stats().madeBeside, labels) << "each label made once";
        EXPECT_EQ(plain.stats().rasterised, labels);
        helped = ahead.stats().madeBeside;
        popup->SetActive(false);
    }
    EXPECT_GT(helped, 0) << "the workers made some while this thread made the others";
}

// The first frame of a scene (a launch) has nothing on the screen to keep up: its pictures
// and labels are all made by the workers, side by side, none on this thread.
TEST_F(RenderAheadTest, TheFirstFrameOfASceneWaitsForTheWorkersToMakeItsPictures) {
    const int shapes = 6, labels = 6;
    for (int i = 0; i < shapes; ++i)
        Sprite("Shape" + std::to_string(i), {-2.0f + 0.8f * static_cast<float>(i), 2},
               {0.5f + 0.1f * static_cast<float>(i), 0.7f},
               ShapePicture(Shape::Kind::RoundRect, {0.2f, 0.5f, 0.9f, 1}));
    for (int i = 0; i < labels; ++i) {
        Node* n = engine->CreateNode("Label" + std::to_string(i));
        n->SetPosition({0, -0.8f * static_cast<float>(i), 0});
        n->text = std::make_unique<TextView>();
        n->text->text = "Label " + std::to_string(i);
        n->text->fontSize = 30 + 3 * static_cast<float>(i);
    }
    ExpectSameAsPlain("the first frame");
    EXPECT_EQ(ahead.stats().rasterised, 0) << "none made on this thread";
    EXPECT_EQ(ahead.stats().madeBeside, shapes + labels);
    EXPECT_EQ(plain.stats().rasterised, shapes + labels);
}

// A label of a coming screen that finds the workers' queue full (hundreds of pictures of a
// scene to make) goes ahead of those pictures instead of being made in this thread's spare
// time, where a label cost the frame as much again as the rest of it.
TEST_F(RenderAheadTest, ALabelThatFindsTheWorkersQueueFullIsQueuedAheadOfThePictures) {
    ahead.SetCacheBudget(64u << 20);  // room for all that is made
    Node* side = engine->CreateNode("Side");
    side->SetPosition({8, 0, 0});  // off the right edge
    // the workers busy for a while (a large polygon with an outline is slow to make), and
    // many quick pictures queued behind them
    Picture slow = ShapePicture(Shape::Kind::Polygon, {0.9f, 0.6f, 0.1f, 1});
    slow.shape.points = {{0, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
    for (int i = 0; i < 3; ++i)
        Sprite("Slow" + std::to_string(i), {8, 0}, {4, 4 + 0.1f * static_cast<float>(i)}, slow, side);
    for (int i = 0; i < 300; ++i)
        Sprite("Tile" + std::to_string(i), {8, 0}, {0.3f, 0.3f + 0.011f * static_cast<float>(i)},
               ShapePicture(Shape::Kind::RoundRect, {0.2f, 0.5f, 0.9f, 1}), side);
    ahead.Draw(*engine);
    // a label comes while they are at it
    Node* label = engine->CreateNode("Label", side);
    label->SetPosition({14, 3, 0});
    label->text = std::make_unique<TextView>();
    label->text->text = "Waiting for room";
    label->text->fontSize = 44;
    ahead.Draw(*engine);
    EXPECT_EQ(ahead.stats().madeAhead, 0) << "nothing was made here for frames to come";
    ahead.FinishLookAhead();
    label->SetParent(nullptr);
    side->SetActive(false);
    label->SetPosition({0, 0, 0});
    ExpectSameAsPlain("the label shows");
    EXPECT_EQ(ahead.stats().rasterised, 0) << "a worker made it";
    EXPECT_EQ(plain.stats().rasterised, 1);
}

// A part of the scene the game says will show in a moment (the daily bonus card, waiting below
// the screen) has its pictures and label made before the rest of the scene's, whose many
// pictures fill the workers' queue: one behind them, not foreseen, is made on the spot.
TEST_F(RenderAheadTest, APartForeseenIsMadeBeforeTheRestOfTheScene) {
    ahead.SetCacheBudget(64u << 20);  // room for all that is made
    // a screen on show, which the scene is built beside
    Sprite("Backdrop", {0, 0}, {1, 1}, ShapePicture(Shape::Kind::RoundRect, {0.3f, 0.3f, 0.3f, 1}));
    ahead.Draw(*engine);
    plain.Draw(*engine);
    Node* side = engine->CreateNode("Side");
    side->SetPosition({8, 0, 0});  // off the right edge
    // far more than the workers make while they are queued
    for (int i = 0; i < 400; ++i)
        Sprite("Tile" + std::to_string(i), {8, 0}, {1.5f, 0.3f + 0.011f * static_cast<float>(i)},
               ShapePicture(Shape::Kind::RoundRect, {0.2f, 0.5f, 0.9f, 1}), side);
    auto card = [&](const std::string& name, Color c) {
        Node* n =
            Sprite(name, {0, -12}, {4, 5}, ShapePicture(Shape::Kind::RoundRect, c));  // below the screen
        Node* label = engine->CreateNode(name + "Label", n);
        label->text = std::make_unique<TextView>();
        label->text->text = name + " bonus";
        label->text->fontSize = 40;
        return n;
    };
    Node* daily = card("Daily", {1, 0.9f, 0.6f, 1});
    Node* other = card("Other", {0.6f, 1, 0.9f, 1});
    engine->ForeseePart(daily);
    ahead.Draw(*engine);
    ahead.FinishLookAhead();
    side->SetActive(false);
    daily->SetPosition({0, 0, 0});
    ExpectSameAsPlain("the foreseen card shows");
    EXPECT_EQ(ahead.stats().rasterised, 0) << "the workers made its picture and label";
    EXPECT_EQ(plain.stats().rasterised, 2);
    daily->SetActive(false);
    other->SetPosition({0, 0, 0});
    ExpectSameAsPlain("the other card shows");
    EXPECT_GE(ahead.stats().rasterised, 1) << "behind a full queue, it was not made ahead";
}

// The cache keeps a screen left a moment ago (the grid under a level) and, in room of its own,
// the next screen's pictures; the churn of a growth (a new size step each frame) goes first
// and pushes out neither, though it was drawn more lately than the screen left.
TEST_F(RenderAheadTest, TheChurnOfAGrowthPushesOutNeitherTheScreenLeftNorTheNextOne) {
    constexpr size_t kPicture = 96 * 96 * 4;  // a 1 x 1 sprite
    ahead.SetCacheBudget(16 * kPicture);      // the next screen's room: four such pictures
    const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};
    Node* left = engine->CreateNode("Left");
    for (int i = 0; i < 5; ++i)
        Sprite("Shown" + std::to_string(i), {-2.0f + static_cast<float>(i), 3}, {1, 1},
               ShapePicture(Shape::Kind::Circle, colours[i]), left);
    Node* coming = engine->CreateNode("Coming");
    coming->SetPosition({20, 0, 0});
    Sprite("A", {19, 0}, {1, 1}, ShapePicture(Shape::Kind::Ellipse, {0.5f, 0, 0.5f, 1}), coming);
    Sprite("B", {21, 0}, {1, 1}, ShapePicture(Shape::Kind::Ellipse, {0.5f, 0.5f, 0, 1}), coming);
    Node* grow = Sprite("Grow", {0, -2}, {1, 1}, ShapePicture(Shape::Kind::RoundRect, {0.2f, 0.2f, 0.2f, 1}));
    grow->SetActive(false);

    for (int i = 0; i < 2; ++i) {
        ahead.Draw(*engine);  // the screen, and a look over the scene: the two coming ones
        engine->Step();
    }
    ahead.FinishLookAhead();
    left->SetActive(false);
    grow->SetActive(true);
    for (int i = 0; i < 10; ++i) {
        float s = 1 + 0.1f * static_cast<float>(i);  // 9.6 px a frame: a new step each frame
        grow->localScale = {s, s, 1};
        ahead.Draw(*engine);
        engine->Step();
    }
    grow->SetActive(false);
    left->SetActive(true);
    coming->SetPosition({0, 0, 0});
    ahead.Draw(*engine);
    EXPECT_EQ(ahead.stats().rasterised, 0) << "the screen left and the coming one were both kept";
}

TEST(PictureJobs, AJobIsMadeOnceAndHandedOverOnce) {
    PictureJobs jobs(true);
    auto fill = [](uint32_t c) {
        return [c] {
            Pixels p{2, 2, std::vector<uint32_t>(4, c)};
            return p;
        };
    };
    EXPECT_TRUE(jobs.Queue("a", fill(0xff102030)));
    EXPECT_FALSE(jobs.Queue("a", fill(0xff405060))) << "already asked for";
    EXPECT_TRUE(jobs.Queue("b", fill(0x80000000)));
    jobs.WaitIdle();
    std::optional<MadePicture> a = jobs.Take("a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->pixels.at(1, 1), 0xff102030u);
    EXPECT_TRUE(a->opaque);
    EXPECT_FALSE(jobs.Take("a")) << "handed over once";
    auto finished = jobs.TakeFinished();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].first, "b");
    EXPECT_FALSE(finished[0].second.opaque);
    EXPECT_TRUE(jobs.Queue("a", fill(0xff000000))) << "taken, so it may be asked for again";
    jobs.Clear();
    EXPECT_FALSE(jobs.Has("a"));

    PictureJobs none(false);  // a build without threads: everything is made when drawn
    EXPECT_FALSE(none.Queue("a", fill(0)));
    EXPECT_FALSE(none.Take("a"));
}

// Several workers make jobs side by side, one of them kept for the jobs the next frames need
// (queued first): with the others busy on pictures of screens to come, such a job is made at
// once, before the pictures still waiting behind them.
TEST(PictureJobs, SeveralWorkersMakeJobsSideBySideOneKeptForTheNextFrames) {
    PictureJobs jobs(true, 3);
    std::atomic<int> running{0}, most{0}, idle{0}, starts{0};
    std::mutex mu;
    std::vector<std::string> started;
    jobs.SetIdle([&] { ++idle; });
    auto job = [&](std::string k) {
        return [&, k] {
            {
                std::lock_guard lk(mu);
                started.push_back(k);
            }
            ++starts;
            int now = ++running;
            int seen = most.load();
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (most.load() < 3 && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            --running;
            return Pixels{1, 1, {0xff000000u}};
        };
    };
    for (const char* k : {"a", "b", "c"}) ASSERT_TRUE(jobs.Queue(k, job(k)));
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (starts.load() < 2 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // time for a third to start
    ASSERT_TRUE(jobs.Queue("now", job("now"), false, true));
    jobs.WaitIdle();
    EXPECT_EQ(most.load(), 3) << "three were made at once";
    ASSERT_EQ(started.size(), 4u);
    EXPECT_EQ(started[2], "now") << "made while two others were, before the one waiting";
    EXPECT_EQ(started[3], "c");
    auto finished = jobs.TakeFinished();
    std::vector<std::string> keys;
    for (auto& f : finished) keys.push_back(f.first);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c", "now"}));
    EXPECT_GE(idle.load(), 1) << "the worker that made the last one let its fonts go";
    EXPECT_FALSE(jobs.Take("a")) << "handed over once";
}

// Jobs that wait to be let through once the first has started (the worker busy with it while
// the others are queued), writing down the order they were made in.
struct GatedJobs {
    std::mutex mu;
    std::vector<std::string> order;
    std::atomic<bool> open{false}, started{false};
    std::function<Pixels()> Job(std::string k) {
        return [this, k] {
            started = true;
            while (!open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::lock_guard lk(mu);
            order.push_back(k);
            return Pixels{1, 1, {0xff000000u}};
        };
    }
    void WaitStarted() const {
        while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Open() { open = true; }
};

// A job the frame being drawn needs goes before those queued for frames to come, and one
// already queued is moved ahead of them.
TEST(PictureJobs, AJobForTheFrameBeingDrawnIsMadeFirst) {
    PictureJobs jobs(true);
    GatedJobs gate;
    auto job = [&](const char* k) { return gate.Job(k); };
    ASSERT_TRUE(jobs.Queue("running", job("running")));
    gate.WaitStarted();
    for (const char* k : {"later1", "later2", "needed"}) ASSERT_TRUE(jobs.Queue(k, job(k)));
    EXPECT_TRUE(jobs.Queue("needed", job("needed"), false, true)) << "queued already: moved ahead";
    EXPECT_TRUE(jobs.Queue("now", job("now"), false, true));
    EXPECT_TRUE(jobs.Queue("running", job("running"), false, true)) << "being made: nothing to move";
    EXPECT_FALSE(jobs.Queue("later1", job("later1"))) << "queued already";
    gate.Open();
    jobs.WaitIdle();
    EXPECT_EQ(gate.order, (std::vector<std::string>{"running", "now", "needed", "later1", "later2"}));
}

// Jobs wanted soon (a part of the scene about to show) go after those for the frame being
// drawn and ahead of the rest, in the order they were asked for: the part's backdrop, asked
// first, is not left behind its labels. A job queued for later and asked again soon joins them;
// one asked soon and then for the frame goes to the front.
TEST(PictureJobs, JobsWantedSoonAreMadeInTheirOrderAfterThoseForTheFrame) {
    PictureJobs jobs(true);
    GatedJobs gate;
    auto job = [&](const char* k) { return gate.Job(k); };
    ASSERT_TRUE(jobs.Queue("running", job("running")));
    gate.WaitStarted();
    ASSERT_TRUE(jobs.Queue("later", job("later")));
    ASSERT_TRUE(jobs.Queue("rejoined", job("rejoined")));
    ASSERT_TRUE(jobs.Queue("backdrop", job("backdrop"), true, true, true));
    ASSERT_TRUE(jobs.Queue("label", job("label"), true, true, true));
    ASSERT_TRUE(jobs.Queue("frame", job("frame"), false, true));
    EXPECT_TRUE(jobs.Queue("rejoined", job("rejoined"), true, true, true)) << "queued already: moved up";
    ASSERT_TRUE(jobs.Queue("hurried", job("hurried"), true, true, true));
    EXPECT_TRUE(jobs.Queue("hurried", job("hurried"), false, true)) << "wanted for the frame now";
    EXPECT_TRUE(jobs.Queue("backdrop", job("backdrop"), true, true, true)) << "ahead already: stays";
    gate.Open();
    jobs.WaitIdle();
    EXPECT_EQ(gate.order, (std::vector<std::string>{"running", "hurried", "frame", "backdrop", "label",
                                                    "rejoined", "later"}));
}

// WaitFor comes back once the jobs it names are made, not waiting for others still being made
// or queued, and the pictures it waited for are there to be handed over.
TEST(PictureJobs, WaitForWaitsForTheJobsNamedOnly) {
    PictureJobs jobs(true, 2);
    std::atomic<bool> open{false}, started{false};
    auto slow = [&] {
        started = true;
        while (!open) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return Pixels{1, 1, {0xff000000u}};
    };
    auto quick = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return Pixels{2, 1, {0xff000000u, 0xff000000u}};
    };
    ASSERT_TRUE(jobs.Queue("slow", slow));
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(jobs.Queue("later", slow));
    ASSERT_TRUE(jobs.Queue("a", quick, false, true));
    ASSERT_TRUE(jobs.Queue("b", quick, false, true));
    jobs.WaitFor({"a", "b"});
    std::vector<std::string> made;
    for (auto& f : jobs.TakeFinished()) made.push_back(f.first);
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(jobs.Has("slow")) << "still being made";
    EXPECT_TRUE(jobs.Has("later")) << "still queued";
    jobs.WaitFor({"never queued"});
    open = true;
    jobs.WaitIdle();
}

// What the jobs hold open between them (the worker's fonts) is let go on the worker once it
// has made the last job queued; WaitIdle and Clear come back only after that.
TEST(PictureJobs, TheWorkerRunsItsIdleHookAfterTheLastJob) {
    PictureJobs jobs(true);
    std::atomic<int> idle{0};
    std::atomic<bool> made{false};
    jobs.SetIdle([&] {
        EXPECT_TRUE(made.load()) << "after the job";
        ++idle;
    });
    ASSERT_TRUE(jobs.Queue("a", [&] {
        made = true;
        return Pixels{1, 1, {0xff000000u}};
    }));
    jobs.WaitIdle();
    EXPECT_EQ(idle.load(), 1);
    EXPECT_TRUE(jobs.Take("a")) << "the picture was handed over whole";
}

// The made hook (the renderer makes the picture's texture memory ready there) runs on the
// worker, with the picture's pixels, before a frame waiting for that picture gets it.
TEST(PictureJobs, TheMadeHookRunsOnTheWorkerBeforeThePictureIsHandedOver) {
    PictureJobs jobs(true);
    std::atomic<int> hooked{0};
    std::atomic<bool> started{false}, onWorker{false};
    const std::thread::id game = std::this_thread::get_id();
    jobs.SetMade([&](const Pixels& p) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));  // a Take is waiting by now
        onWorker = std::this_thread::get_id() != game && p.w == 2 && p.h == 3;
        ++hooked;
    });
    ASSERT_TRUE(jobs.Queue("a", [&] {
        started = true;
        return Pixels{2, 3, std::vector<uint32_t>(6, 0xff000000u)};
    }));
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::optional<MadePicture> made = jobs.Take("a");  // being made: waited for
    ASSERT_TRUE(made);
    EXPECT_EQ(hooked.load(), 1) << "before it was handed over";
    EXPECT_TRUE(onWorker.load());
}

// Pixels let go on a worker do not hold up the jobs queued with them, and those left when the
// jobs end are let go with them.
TEST(PictureJobs, PixelsDiscardedAmongTheJobsAreLetGoAndTheJobsStillMade) {
    auto big = [] { return Pixels{512, 512, std::vector<uint32_t>(512 * 512, 0xff000000u)}; };
    {
        PictureJobs jobs(true, 2);
        for (int i = 0; i < 20; ++i) {
            jobs.Discard(big());
            jobs.Discard(Pixels{1, 1, {0xff000000u}});  // small: let go at once
            ASSERT_TRUE(jobs.Queue("k" + std::to_string(i), [] { return Pixels{1, 1, {0xff000000u}}; }));
        }
        jobs.WaitIdle();
        EXPECT_EQ(jobs.TakeFinished().size(), 20u);
        for (int i = 0; i < 5; ++i) jobs.Discard(big());
    }  // the workers stopped with some of them perhaps still waiting
    PictureJobs none(false);
    none.Discard(big());  // no worker: let go here
    EXPECT_FALSE(none.Queue("a", [] { return Pixels{}; }));
}

}  // namespace
}  // namespace aha

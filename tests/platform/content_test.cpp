#include "platform/content/content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/base/threads.h"
#include "platform/content/view_keys.h"
#include "platform/engine.h"
#include "support/fixture.h"
#include "support/temp_dir.h"

using namespace aha;

namespace {

struct TestRow {
    static constexpr bool kIsRecord = true;
    std::string label;
    int count = 0;
    std::vector<std::string> tags;
    static void Describe(ClassBuilder<TestRow>& b) {
        b.field("label", &TestRow::label).field("count", &TestRow::count).field("tags", &TestRow::tags);
    }
};

class TestTable : public Asset {
  public:
    std::vector<TestRow> rows;
    std::vector<Template> levels;
    TestTable* next = nullptr;
    static void Describe(ClassBuilder<TestTable>& b) {
        b.field("rows", &TestTable::rows).field("levels", &TestTable::levels).field("next", &TestTable::next);
    }
};

class TestBox : public Controller {
  public:
    Ref<Node> target;
    Ref<TestBox> buddy;
    std::vector<Ref<Node>> targets;
    int hits = 0;
    float speed = 1;
    std::string label;
    bool flag = false;
    Picture pic;
    Template spawn;
    TestTable* table = nullptr;
    ClipName sound;

    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
    void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
    void Say(std::string s) { calls.push_back("Say " + s); }
    void Pick(Node* n) { calls.push_back("Pick " + (n ? n->name : std::string("null"))); }

    static void Describe(ClassBuilder<TestBox>& b) {
        b.field("target", &TestBox::target)
            .field("buddy", &TestBox::buddy)
            .field("targets", &TestBox::targets);
        b.field("hits", &TestBox::hits).field("speed", &TestBox::speed).field("label", &TestBox::label);
        b.field("flag", &TestBox::flag).field("pic", &TestBox::pic).field("spawn", &TestBox::spawn);
        b.field("table", &TestBox::table).field("sound", &TestBox::sound);
        b.op("Hit", &TestBox::Hit).op("Add", &TestBox::Add).op("Scale", &TestBox::Scale);
        b.op("Say", &TestBox::Say).op("Pick", &TestBox::Pick);
    }
};

// A member of a family that starts a base's field at a value of its own.
class TestFastBox : public TestBox {
  public:
    TestFastBox() { speed = 5; }
};

class TestOther : public Controller {
  public:
    int pings = 0;
    void Ping() { ++pings; }
    static void Describe(ClassBuilder<TestOther>& b) { b.op("Ping", &TestOther::Ping); }
};

const std::string kFixtures = std::string(AHA_SOURCE_DIR) + "/tests/fixtures/content";

class ContentTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        RegisterRecord<TestRow>("TestRow");
        RegisterAsset<TestTable>("TestTable");
        RegisterController<TestBox>("TestBox");
        RegisterController<TestOther>("TestOther");
        RegisterController<TestFastBox, TestBox>("TestFastBox");
    }
    void SetUp() override {
        EngineOptions options = test::HeadlessOptions(dataDir_.path);
        options.contentDir = kFixtures;
        engine_ = std::make_unique<Engine>(options);
    }
    void TearDown() override { engine_.reset(); }
    Content& content() { return engine_->content(); }
    std::shared_ptr<const Proto> Parse(const std::string& json, std::vector<ContentError>& errors,
                                       const std::string& file = "templates/inline.json") {
        return content().ParseProto(file, json, errors);
    }
    static std::string Dump(const std::vector<ContentError>& errors) {
        std::string s;
        for (auto& e : errors) s += e.ToString() + "\n";
        return s;
    }

    test::TempDir dataDir_{"aha-content"};
    std::unique_ptr<Engine> engine_;
};

// ---- building ----------------------------------------------------------------------------------

TEST_F(ContentTest, TemplateWithViewsControllersAndBindingsBuildsIndependentCopies) {
    std::vector<ContentError> errors;
    auto proto = Parse(R"({
      "format": 1,
      "root": {
        "name": "Level_3",
        "controllers": [
          { "class": "TestBox", "fields": {
              "target": "Box@DRAG/Shadow", "buddy": "Box@DRAG", "targets": [".", "Box@DRAG", null],
              "hits": 3, "speed": 2, "label": "hello", "flag": true,
              "pic": { "emoji": "🐶" }, "spawn": "templates/button.json", "sound": "right" } },
          { "class": "TestOther", "enabled": false }
        ],
        "children": [
          { "name": "Box@DRAG", "pos": [1, 2], "rot": 90, "scale": 2, "sortOrder": 10,
            "sprite": { "emoji": "📦", "size": [1.5, 1], "color": "#ff000080", "flipX": true, "mask": "visibleInside" },
            "collider": { "circle": 0.4, "offset": [0, 0.1], "trigger": true },
            "body": { "type": "dynamic", "gravity": 1 },
            "controllers": [ { "class": "TestBox" } ],
            "children": [ { "name": "Shadow", "active": false } ] },
          { "name": "Btn", "ui": true, "anchored": [192, -384], "rect": [300, 90],
            "text": { "text": "Go", "align": "left", "outline": "#000000", "bold": true },
            "button": { "onClick": [
                { "target": ".", "method": "Hit" },
                { "target": "Box@DRAG", "class": "TestBox", "method": "Add", "arg": 7 },
                { "target": ".", "method": "Scale", "arg": 2 },
                { "target": ".", "method": "Pick", "arg": { "node": "Box@DRAG/Shadow" } },
                { "target": ".", "class": "TestOther", "method": "Ping" } ] },
            "pointer": { "onDown": [ { "target": ".", "method": "Say", "arg": "down" } ] } }
        ]
      }
    })",
                       errors);
    ASSERT_TRUE(proto) << Dump(errors);
    EXPECT_TRUE(errors.empty()) << Dump(errors);
    ASSERT_EQ(proto->nodes.size(), 4u);

    Node* a = engine_->Instantiate(*proto, nullptr);
    Node* b = engine_->Instantiate(*proto, nullptr);
    ASSERT_TRUE(a && b);
    for (Node* root : {a, b}) {
        Node* box = root->Find("Box@DRAG");
        Node* shadow = root->Find("Box@DRAG/Shadow");
        Node* btn = root->Find("Btn");
        ASSERT_TRUE(box && shadow && btn);
        EXPECT_EQ(box->localPosition, Vec3(1, 2, 0));
        EXPECT_EQ(box->localRotation, 90);
        EXPECT_EQ(box->localScale, Vec3(2, 2, 2));
        ASSERT_TRUE(box->sprite && box->collider && box->body && box->sortGroup);
        EXPECT_EQ(box->sprite->picture.kind, Picture::Kind::Emoji);
        EXPECT_EQ(box->sprite->picture.emoji, "📦");
        EXPECT_NEAR(box->sprite->color.a, 128 / 255.0f, 1e-6);
        EXPECT_TRUE(box->sprite->flipX);
        EXPECT_EQ(box->sprite->mask, SpriteView::Mask::VisibleInside);
        EXPECT_EQ(box->collider->kind, ColliderView::Kind::Circle);
        EXPECT_FLOAT_EQ(box->collider->radius, 0.4f);
        EXPECT_TRUE(box->collider->isTrigger);
        EXPECT_EQ(box->body->type, BodyView::Type::Dynamic);
        EXPECT_EQ(box->sortGroup->order, 10);
        EXPECT_FALSE(shadow->activeSelf());
        EXPECT_TRUE(btn->ui);
        EXPECT_EQ(btn->anchoredPosition(), Vec2(192, -384));
        EXPECT_EQ(btn->rectSize, Vec2(300, 90));
        ASSERT_TRUE(btn->text);
        EXPECT_EQ(btn->text->align, TextView::Align::Left);
        EXPECT_TRUE(btn->text->bold);

        auto* ctl = root->Get<TestBox>();
        ASSERT_TRUE(ctl);
        EXPECT_EQ(ctl->target.get(), shadow);  // references land in this copy, not the other
        EXPECT_EQ(ctl->buddy.get(), box->Get<TestBox>());
        ASSERT_EQ(ctl->targets.size(), 3u);
        EXPECT_EQ(ctl->targets[0].get(), root);
        EXPECT_EQ(ctl->targets[1].get(), box);
        EXPECT_EQ(ctl->targets[2].get(), nullptr);
        EXPECT_EQ(ctl->hits, 3);
        EXPECT_EQ(ctl->speed, 2);
        EXPECT_EQ(ctl->label, "hello");
        EXPECT_TRUE(ctl->flag);
        EXPECT_EQ(ctl->pic.emoji, "🐶");
        EXPECT_EQ(ctl->spawn.path, "templates/button.json");
        EXPECT_TRUE(ctl->spawn);
        EXPECT_EQ(ctl->sound.name, "right");
        EXPECT_FALSE(root->Get<TestOther>()->enabled());
        EXPECT_EQ(box->Get<TestBox>()->hits, 0);  // fields left out keep their defaults

        Invoke(btn->button->onClick);
        EXPECT_EQ(ctl->calls, (std::vector<std::string>{"Hit", "Scale 2.000000", "Pick Shadow"}));
        EXPECT_EQ(box->Get<TestBox>()->calls, std::vector<std::string>{"Add 7"});
        EXPECT_EQ(root->Get<TestOther>()->pings, 1);
        Invoke(btn->pointerEvents->onDown);
        EXPECT_EQ(ctl->calls.back(), "Say down");
    }
    // Only the first copy's controllers heard the first copy's button.
    EXPECT_EQ(a->Get<TestBox>()->calls.size(), 4u);
    EXPECT_EQ(b->Get<TestBox>()->calls.size(), 4u);
    EXPECT_NE(a->Find("Box@DRAG"), b->Find("Box@DRAG"));
}

TEST_F(ContentTest, NestedTemplatesTakeOverridesAndKeepTheirOwnReferences) {
    std::vector<ContentError> errors;
    auto proto = Parse(R"({
      "format": 1,
      "root": {
        "name": "Grid",
        "controllers": [ { "class": "TestBox", "fields": { "target": "Second/Label", "buddy": "Second" } } ],
        "children": [
          { "template": "templates/button.json" },
          { "template": "templates/button.json", "name": "Second", "anchored": [0, 192], "scale": [2, 3],
            "active": false, "text": "Level 2", "fields": { "TestBox.hits": 5, "TestBox.label": "two" } },
          { "name": "After" }
        ]
      }
    })",
                       errors);
    ASSERT_TRUE(proto) << Dump(errors);
    EXPECT_TRUE(errors.empty()) << Dump(errors);

    Node* grid = engine_->Instantiate(*proto, nullptr);
    ASSERT_EQ(grid->childCount(), 3);
    Node* first = grid->child(0);
    Node* second = grid->child(1);
    EXPECT_EQ(first->name, "Button");
    EXPECT_EQ(second->name, "Second");
    EXPECT_EQ(grid->child(2)->name, "After");
    EXPECT_EQ(second->anchoredPosition(), Vec2(0, 192));
    EXPECT_EQ(second->localScale, Vec3(2, 3, 1));
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(first->Find("Label")->text->text, "Play");
    EXPECT_EQ(second->Find("Label")->text->text, "Level 2");

    auto* c1 = first->Get<TestBox>();
    auto* c2 = second->Get<TestBox>();
    EXPECT_EQ(c1->hits, 1);
    EXPECT_EQ(c2->hits, 5);
    EXPECT_EQ(c2->label, "two");
    // The template's own reference and binding point inside each instance.
    EXPECT_EQ(c1->target.get(), first->Find("Label"));
    EXPECT_EQ(c2->target.get(), second->Find("Label"));
    ASSERT_EQ(c2->targets.size(), 2u);
    EXPECT_EQ(c2->targets[0].get(), second);
    EXPECT_EQ(c2->targets[1].get(), second->Find("Label"));
    Invoke(second->button->onClick);
    EXPECT_TRUE(c1->calls.empty());
    EXPECT_EQ(c2->calls, std::vector<std::string>{"Hit"});
    // The including file reaches into an instance by path.
    EXPECT_EQ(grid->Get<TestBox>()->target.get(), second->Find("Label"));
    EXPECT_EQ(grid->Get<TestBox>()->buddy.get(), c2);
}

TEST_F(ContentTest, AnimatorClipsInlineAndFromFiles) {
    std::vector<ContentError> errors;
    auto proto = Parse(R"({
      "format": 1,
      "root": {
        "name": "Root",
        "controllers": [ { "class": "TestBox" } ],
        "animator": {
          "states": [
            { "name": "GameIn", "layer": 1, "clip": { "length": 0.5,
                "tracks": [ { "path": "Panel", "prop": "scale", "keys": [[0, 0.5], [0.5, 1]] },
                            { "path": "Panel", "prop": "color", "keys": [[0, "#ff0000"], [0.5, 0, 1, 0]] },
                            { "path": "Panel", "prop": "active", "keys": [[0, false], [0.25, true]] },
                            { "path": "Panel", "prop": "takesPresses", "keys": [[0, true], [0.1, false]] } ],
                "events": [ { "time": 0.5, "method": "Say", "arg": "shown" } ] } },
            { "name": "Blink", "clip": "anims/blink.json" },
            { "name": "Idle" }
          ],
          "defaults": ["Idle", "GameIn"]
        },
        "children": [ { "name": "Panel" } ]
      }
    })",
                       errors);
    ASSERT_TRUE(proto) << Dump(errors);
    EXPECT_TRUE(errors.empty()) << Dump(errors);
    const AnimatorView& a = *proto->nodes[0].animator;
    ASSERT_EQ(a.states.size(), 3u);
    EXPECT_EQ(a.defaultStates, (std::vector<std::string>{"Idle", "GameIn", "", ""}));

    const Clip& in = *a.states[0].clip;
    EXPECT_EQ(in.name, "GameIn");
    ASSERT_EQ(in.tracks.size(), 4u);
    const Track::Key& s0 = in.tracks[0].keys[0];
    EXPECT_EQ((std::vector<float>{s0.v[0], s0.v[1], s0.v[2]}), (std::vector<float>{0.5f, 0.5f, 0.5f}));
    const Track::Key& c0 = in.tracks[1].keys[0];
    const Track::Key& c1 = in.tracks[1].keys[1];
    EXPECT_EQ((std::vector<float>{c0.v[0], c0.v[1], c0.v[2], c0.v[3]}), (std::vector<float>{1, 0, 0, 1}));
    EXPECT_EQ(c1.v[3], 1);  // alpha defaults to opaque
    EXPECT_TRUE(in.tracks[2].step);
    EXPECT_EQ(in.tracks[2].keys[1].v[0], 1);
    EXPECT_EQ(in.tracks[3].property, Track::Property::TakesPresses);
    EXPECT_TRUE(in.tracks[3].step);  // on or off, as the active flag
    EXPECT_EQ((std::vector<float>{in.tracks[3].keys[0].v[0], in.tracks[3].keys[1].v[0]}),
              (std::vector<float>{1, 0}));
    EXPECT_EQ(std::get<std::string>(in.events[0].arg), "shown");

    // The file's event is written as 2 and its operation takes a float: the state's copy is
    // fitted, the file's own clip stays as written.
    const Clip& blink = *a.states[1].clip;
    EXPECT_TRUE(blink.loop);
    ASSERT_EQ(blink.events.size(), 1u);
    EXPECT_EQ(std::get<float>(blink.events[0].arg), 2.0f);
    EXPECT_NE(a.states[2].clip, nullptr);
}

// ---- faults --------------------------------------------------------------------------------------

TEST_F(ContentTest, FaultsNameTheFileThePathAndWhatIsWrong) {
    struct Case {
        const char* label;
        const char* root;  // the root node object
        const char* path;
        const char* what;  // a part of the message
    };
    const Case cases[] = {
        {"unknown class", R"({"controllers": [{"class": "NoSuchClass"}]})", "root/controllers/NoSuchClass",
         "unknown class 'NoSuchClass'"},
        {"asset class as controller", R"({"controllers": [{"class": "TestTable"}]})",
         "root/controllers/TestTable", "not a controller class"},
        {"unknown field",
         R"({"children": [{"name": "Box@DRAG", "controllers": [{"class": "TestBox", "fields": {"wrongEff": 1}}]}]})",
         "root/children/Box@DRAG/controllers/TestBox/fields/wrongEff", "unknown field 'wrongEff' of TestBox"},
        {"wrong type", R"({"controllers": [{"class": "TestBox", "fields": {"hits": "three"}}]})",
         "root/controllers/TestBox/fields/hits", "wrong type: expected int, found text"},
        {"float for an int", R"({"controllers": [{"class": "TestBox", "fields": {"hits": 1.5}}]})",
         "root/controllers/TestBox/fields/hits", "expected int, found float"},
        {"dangling reference",
         R"({"controllers": [{"class": "TestBox", "fields": {"target": "Door/Light"}}]})",
         "root/controllers/TestBox/fields/target", "dangling reference: no node at 'Door/Light'"},
        {"controller reference to a node without one",
         R"({"controllers": [{"class": "TestBox", "fields": {"buddy": "Plain"}}], "children": [{"name": "Plain"}]})",
         "root/controllers/TestBox/fields/buddy", "has no TestBox controller"},
        {"list entry", R"({"controllers": [{"class": "TestBox", "fields": {"targets": [".", "Nowhere"]}}]})",
         "root/controllers/TestBox/fields/targets/1", "dangling reference"},
        {"missing template instance", R"({"children": [{"name": "X", "template": "templates/none.json"}]})",
         "root/children/X/template", "missing template 'templates/none.json'"},
        {"missing template field",
         R"({"controllers": [{"class": "TestBox", "fields": {"spawn": "levels/none.json"}}]})",
         "root/controllers/TestBox/fields/spawn", "missing template 'levels/none.json'"},
        {"missing asset", R"({"controllers": [{"class": "TestBox", "fields": {"table": "data/none.json"}}]})",
         "root/controllers/TestBox/fields/table", "missing asset 'data/none.json'"},
        {"asset of another class",
         R"({"controllers": [{"class": "TestBox", "fields": {"table": "anims/blink.json"}}]})",
         "root/controllers/TestBox/fields/table", "expected a TestTable"},
        {"missing image", R"({"sprite": {"image": "pictures/none.png"}})", "root/sprite/image",
         "missing image file 'pictures/none.png'"},
        {"unknown operation",
         R"({"controllers": [{"class": "TestBox"}], "button": {"onClick": [{"target": ".", "method": "Jump"}]}})",
         "root/button/onClick/0/method", "unknown operation 'Jump'"},
        {"binding class not on the node",
         R"({"controllers": [{"class": "TestBox"}], "button": {"onClick": [{"target": ".", "class": "TestOther", "method": "Ping"}]}})",
         "root/button/onClick/0/method", "has no TestOther controller"},
        {"argument mismatch",
         R"({"controllers": [{"class": "TestBox"}], "button": {"onClick": [{"target": ".", "method": "Add", "arg": "x"}]}})",
         "root/button/onClick/0/arg", "argument mismatch: Add takes an int argument, given text"},
        {"missing argument",
         R"({"controllers": [{"class": "TestBox"}], "pointer": {"onUp": [{"target": ".", "method": "Say"}]}})",
         "root/pointer/onUp/0/arg", "given none"},
        {"unknown node key", R"({"spirte": {}})", "root/spirte", "unknown key 'spirte' in a node"},
        {"unknown view key", R"({"text": {"text": "a", "font": "x"}})", "root/text/font",
         "unknown key 'font' in a text"},
        {"malformed colour", R"({"sprite": {"color": "#12345"}})", "root/sprite/color",
         "malformed colour '#12345'"},
        {"unknown enum value", R"({"body": {"type": "floaty"}})", "root/body/type",
         "unknown value 'floaty': expected static|kinematic|dynamic"},
        {"view not an object", R"({"children": [{"name": "A", "collider": 3}]})", "root/children/A/collider",
         "expected object, found int"},
        {"child not an object", R"({"children": [{"name": "A"}, 5]})", "root/children[1]", "not an object"},
        // siblings without a name all read "Node": their place tells them apart
        {"unnamed child", R"({"children": [{"name": "A"}, {}, {"collider": 3}]})",
         "root/children[2]/collider", "expected object, found int"},
        {"name not a text", R"({"children": [{"name": 7, "collider": {}}]})", "root/children[0]/name",
         "expected text"},
        {"override not allowed", R"({"children": [{"template": "templates/button.json", "sprite": {}}]})",
         "root/children/Button/sprite", "cannot be set on a template instance"},
        {"override of a missing controller",
         R"({"children": [{"template": "templates/button.json", "fields": {"TestOther.x": 1}}]})",
         "root/children/Button/fields/TestOther.x", "has no TestOther controller"},
        {"event without operation",
         R"({"animator": {"states": [{"name": "S", "clip": {"events": [{"time": 0, "method": "Nope"}]}}]}})",
         "root/animator/states/S/clip/events/0/method", "unknown operation 'Nope'"},
        {"track to nowhere",
         R"({"animation": {"clip": {"tracks": [{"path": "Gone", "prop": "alpha", "keys": [[0, 1]]}]}}})",
         "root/animation/clip/tracks/0/path", "dangling reference: no node at 'Gone'"},
        {"key out of order",
         R"({"animation": {"clip": {"tracks": [{"prop": "rotation", "keys": [[0.5, 1], [0.2, 3]]}]}}})",
         "root/animation/clip/tracks/0/keys/1", "keys out of time order"},
        {"default on the wrong layer",
         R"({"animator": {"states": [{"name": "S", "layer": 2}], "defaults": ["S"]}})",
         "root/animator/defaults/0", "is on layer 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<ContentError> errors;
        auto proto =
            Parse(std::string(R"({"format": 1, "root": )") + c.root + "}", errors, "levels/level_9.json");
        EXPECT_TRUE(proto) << "a bad field or view leaves the rest of the file loading";
        ASSERT_EQ(errors.size(), 1u) << Dump(errors);
        EXPECT_EQ(errors[0].file, "levels/level_9.json");
        EXPECT_EQ(errors[0].path, c.path);
        EXPECT_NE(errors[0].what.find(c.what), std::string::npos) << errors[0].what;
    }
}

TEST_F(ContentTest, FileLevelFaultsRefuseTheFile) {
    struct Case {
        const char* label;
        const char* json;
        const char* path;
        const char* what;
    };
    const Case cases[] = {
        {"broken JSON", R"({"format": 1, "root": {)", "root",
         "broken JSON: parse error at line 1, column 24"},
        {"number beyond a double", "{\"format\": 1,\n \"root\": {\"pos\": [1, 1e400]}}", "root/pos/1",
         "number overflow parsing '1e400' at line 2, column 22"},
        {"huge integer", R"({"format": 1, "root": {"pos": [-1e999999, 0]}})", "root/pos/0",
         "number overflow"},
        {"not an object", R"([1, 2])", "(file)", "not an object"},
        {"no format", R"({"root": {}})", "format", "expected 1, found none"},
        {"newer format", R"({"format": 2, "root": {}})", "format", "expected 1, found 2"},
        {"no root", R"({"format": 1})", "root", "no root node"},
        {"root not an object", R"({"format": 1, "root": []})", "root", "not an object"},
    };
    // thousands of nested nodes used to overflow the stack of the tree builder
    std::string deep = R"({"format": 1, "root": )";
    for (int i = 0; i < 5000; ++i) deep += R"({"children": [)";
    std::string deepPath = "root";
    for (int i = 0; i < 31; ++i) deepPath += "/children/0";
    deepPath += "/children";  // the 65th object or list opened
    const Case nested = {"nested too deep", nullptr, deepPath.c_str(), "nested deeper than 64 levels"};
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back(nested);
    for (const Case& c : all) {
        SCOPED_TRACE(c.label);
        std::vector<ContentError> errors;
        EXPECT_FALSE(Parse(c.json ? std::string(c.json) : deep, errors));
        ASSERT_EQ(errors.size(), 1u) << Dump(errors);
        EXPECT_EQ(errors[0].path, c.path);
        EXPECT_NE(errors[0].what.find(c.what), std::string::npos) << errors[0].what;
    }
}

TEST_F(ContentTest, BrokenAndMissingFilesGiveNullAndAreReportedOnce) {
    EXPECT_FALSE(content().LoadProto("levels/broken.json"));
    EXPECT_FALSE(content().LoadProto("levels/broken.json"));
    EXPECT_FALSE(content().LoadProto("levels/level_99.json"));
    EXPECT_FALSE(content().GetTemplate("levels/level_99.json"));
    EXPECT_EQ(content().GetAsset("data/none.json"), nullptr);
    EXPECT_EQ(content().GetAsset("data/none.json"), nullptr);
    ASSERT_EQ(content().errors().size(), 3u) << Dump(content().errors());
    EXPECT_EQ(content().errors()[0].file, "levels/broken.json");
    EXPECT_NE(content().errors()[0].what.find("line 1, column"), std::string::npos)
        << content().errors()[0].what;
    EXPECT_EQ(content().errors()[1].file, "levels/level_99.json");
    EXPECT_EQ(content().errors()[2].file, "data/none.json");
    int logged = 0;
    for (auto& line : engine_->log().lines()) logged += line.find("levels/broken.json") != std::string::npos;
    EXPECT_EQ(logged, 1);
    Template empty = content().GetTemplate("levels/level_99.json");
    EXPECT_EQ(engine_->Instantiate(empty, nullptr), nullptr);
}

TEST_F(ContentTest, BadPartsAreSkippedAndTheRestLoads) {
    std::vector<ContentError> errors;
    auto proto = Parse(R"({
      "format": 1,
      "root": {
        "name": "Root",
        "sprite": { "emoji": "🌳", "color": "red" },
        "controllers": [
          { "class": "Missing" },
          { "class": "TestBox", "fields": { "hits": "x", "speed": 4, "target": "Gone", "label": "kept" } }
        ],
        "button": { "onClick": [ { "target": ".", "method": "Nope" }, { "target": ".", "method": "Hit" } ] },
        "children": [ { "name": "Ok", "text": { "text": "still here" } } ]
      }
    })",
                       errors);
    ASSERT_TRUE(proto);
    EXPECT_EQ(errors.size(), 5u) << Dump(errors);
    Node* root = engine_->Instantiate(*proto, nullptr);
    ASSERT_EQ(root->controllers().size(), 1u);
    auto* box = root->Get<TestBox>();
    EXPECT_EQ(box->hits, 0);
    EXPECT_EQ(box->speed, 4);
    EXPECT_EQ(box->label, "kept");
    EXPECT_EQ(box->target.get(), nullptr);
    EXPECT_EQ(root->sprite->picture.emoji, "🌳");  // the bad colour alone is left out
    EXPECT_EQ(root->sprite->color, Color::White());
    Invoke(root->button->onClick);
    EXPECT_EQ(box->calls, std::vector<std::string>{"Hit"});
    EXPECT_EQ(root->Find("Ok")->text->text, "still here");
}

TEST_F(ContentTest, IncludeCycleIsReportedAndEnds) {
    auto a = content().LoadProto("templates/cycle_a.json");
    ASSERT_TRUE(a);
    bool found = false;
    for (auto& e : content().errors())
        if (e.what.find("include cycle: templates/cycle_a.json -> templates/cycle_b.json -> "
                        "templates/cycle_a.json") != std::string::npos) {
            found = true;
            EXPECT_EQ(e.file, "templates/cycle_b.json");
            EXPECT_EQ(e.path, "root/children[0]/template");
        }
    EXPECT_TRUE(found) << Dump(content().errors());
    // A includes what of B could load: B without its way back to A.
    ASSERT_EQ(a->nodes.size(), 2u);
    EXPECT_EQ(a->nodes[1].name, "B");
}

TEST_F(ContentTest, TemplatesAreParsedOnceAndShared) {
    auto first = content().LoadProto("templates/button.json");
    auto again = content().LoadProto("templates/button.json");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), again.get());
    EXPECT_EQ(content().GetTemplate("templates/button.json").proto.get(), first.get());
}

// The splash reads the main scene on a worker: what the worker read is the file LoadProto
// gives, read once, and its faults are recorded and logged once, by the call that takes it.
TEST_F(ContentTest, AFileReadAheadIsTakenOnceWithItsFaultsOnTheTakersThread) {
    content().Prefetch("scenes/play_ok.json");
    content().Prefetch("levels/broken.json");
    EXPECT_TRUE(content().errors().empty()) << "not recorded by the worker";
    auto scene = content().LoadProto("scenes/play_ok.json");
    ASSERT_TRUE(scene);
    EXPECT_TRUE(content().Prefetched("scenes/play_ok.json"));
    EXPECT_EQ(content().LoadProto("scenes/play_ok.json").get(), scene.get());
    content().Prefetch("scenes/play_ok.json");  // read already: nothing to do
    EXPECT_EQ(content().LoadProto("scenes/play_ok.json").get(), scene.get());
    EXPECT_FALSE(content().LoadProto("levels/broken.json"));
    EXPECT_FALSE(content().LoadProto("levels/broken.json"));
    ASSERT_EQ(content().errors().size(), 1u) << Dump(content().errors());
    EXPECT_EQ(content().errors()[0].file, "levels/broken.json");
    int logged = 0;
    for (auto& line : engine_->log().lines()) logged += line.find("levels/broken.json") != std::string::npos;
    EXPECT_EQ(logged, 1);
}

// What the scene refers to is read with it, through its assets too (the level catalogue names
// every level): building it reads no template. Here they are spoilt by the time it is built.
// Writes a file of a content folder, making its folders.
auto FileWriter(test::TempDir& dir) {
    return [&dir](const std::string& file, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(dir.file(file)).parent_path());
        std::ofstream(dir.file(file)) << text;
    };
}

TEST_F(ContentTest, TheTemplatesASceneUsesAreReadAheadWithIt) {
    if (!kHasThreads) GTEST_SKIP() << "the browser page reads them when the scene is due";
    test::TempDir dir("aha-read-ahead");
    auto write = FileWriter(dir);
    write("scenes/main.json", R"({ "format": 1, "scene": "Main", "root": { "name": "Root", "controllers": [
        { "class": "TestBox", "fields": { "spawn": "templates/spawn.json", "table": "data/list.json" } } ] } })");
    write(
        "data/list.json",
        R"({ "format": 1, "asset": "TestTable", "fields": { "levels": ["levels/one.json", "levels/two.json"],
               "next": "data/more.json" } })");
    write("data/more.json",
          R"({ "format": 1, "asset": "TestTable", "fields": { "levels": ["levels/three.json"] } })");
    for (const char* t : {"templates/spawn.json", "levels/one.json", "levels/two.json", "levels/three.json"})
        write(t, R"({ "format": 1, "root": { "name": "T" } })");
    Content content(dir.path);
    content.Prefetch("scenes/main.json");
    while (!content.Prefetched("scenes/main.json")) std::this_thread::yield();
    // Nothing is read again once the scene is built: the assets neither.
    for (const char* t : {"templates/spawn.json", "levels/one.json", "levels/two.json", "levels/three.json",
                          "data/list.json", "data/more.json"})
        write(t, "{ broken");
    ASSERT_TRUE(content.LoadProto("scenes/main.json"));
    for (const char* t :
         {"templates/spawn.json", "levels/one.json", "levels/two.json", "levels/three.json"}) {
        SCOPED_TRACE(t);
        auto proto = content.LoadProto(t);
        ASSERT_TRUE(proto) << "read ahead";
        EXPECT_EQ(proto->nodes[0].name, "T");
    }
    auto* list = dynamic_cast<TestTable*>(content.GetAsset("data/list.json"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->levels.size(), 2u);
    EXPECT_TRUE(list->levels[1]) << "built from what was read ahead";
    auto* more = dynamic_cast<TestTable*>(content.GetAsset("data/more.json"));
    ASSERT_TRUE(more) << "an asset named by an asset";
    EXPECT_EQ(more->levels.size(), 1u);
    EXPECT_TRUE(content.errors().empty()) << Dump(content.errors());
}

// An asset read ahead with a fault in it reports the fault when it is built, once, as one read
// then would.
TEST_F(ContentTest, AnAssetReadAheadReportsItsFaultsWhenBuilt) {
    if (!kHasThreads) GTEST_SKIP() << "the browser page reads them when the scene is due";
    test::TempDir dir("aha-read-ahead-fault");
    auto write = FileWriter(dir);
    write("scenes/main.json", R"({ "format": 1, "scene": "Main", "root": { "name": "Root", "controllers": [
        { "class": "TestBox", "fields": { "table": "data/list.json" } } ] } })");
    write("data/list.json",
          R"({ "format": 1, "asset": "TestTable", "colour": 3, "fields": { "levels": [] } })");
    Content content(dir.path);
    content.Prefetch("scenes/main.json");
    while (!content.Prefetched("scenes/main.json")) std::this_thread::yield();
    ASSERT_TRUE(content.LoadProto("scenes/main.json"));
    EXPECT_TRUE(content.errors().empty()) << "not before it is built: " << Dump(content.errors());
    ASSERT_TRUE(dynamic_cast<TestTable*>(content.GetAsset("data/list.json")));
    ASSERT_EQ(content.errors().size(), 1u) << Dump(content.errors());
    EXPECT_EQ(content.errors()[0].file, "data/list.json");
    EXPECT_NE(content.errors()[0].ToString().find("colour"), std::string::npos) << Dump(content.errors());
    content.GetAsset("data/list.json");
    EXPECT_EQ(content.errors().size(), 1u) << "reported once";
}

// However soon the worker is done, the scene is built on the same frame: a headless run
// takes the same frames whatever the machine's load.
TEST_F(ContentTest, ASceneLoadedOnAWorkerIsBuiltOnTheSameFrame) {
    for (bool waitForTheWorker : {true, false}) {
        SCOPED_TRACE(waitForTheWorker ? "read long before" : "read whenever");
        TearDown();
        SetUp();
        auto op = engine_->LoadSceneAsync("PlayOK");
        if (waitForTheWorker && kHasThreads)  // the browser page reads it when it is due
            while (!content().Prefetched("scenes/play_ok.json")) std::this_thread::yield();
        int frames = 0;
        float progress = -1;
        bool steady = true;
        while (!op->isDone && frames < 200) {
            engine_->Step();
            ++frames;
            steady = steady && op->progress >= progress;
            progress = op->progress;
        }
        EXPECT_EQ(frames, 64);
        EXPECT_TRUE(steady) << "the bar never goes back";
        ASSERT_EQ(engine_->roots().size(), 1u);
        EXPECT_EQ(engine_->roots()[0]->name, "Root");
    }
}

// ---- scenes and assets ---------------------------------------------------------------------------

TEST_F(ContentTest, SceneNamesPreferExactThenIgnoreCase) {
    EXPECT_EQ(content().SceneFile("PlayOk"), "scenes/play_ok.json");
    EXPECT_EQ(content().SceneFile("PlayOK"), "scenes/play_ok.json");
    EXPECT_EQ(content().SceneFile("MENU"), "scenes/menu_b.json");
    EXPECT_EQ(content().SceneFile("Menu"), "scenes/menu_a.json");
    EXPECT_EQ(content().SceneFile("menu"), "scenes/menu_a.json");
    EXPECT_EQ(content().SceneFile("Nowhere"), "");
    EXPECT_EQ(content().SceneNames(), (std::vector<std::string>{"MENU", "Menu", "PlayOk"}));
    ASSERT_TRUE(engine_->LoadSceneNow("PlayOK"));
    ASSERT_EQ(engine_->roots().size(), 1u);
    EXPECT_EQ(engine_->roots()[0]->name, "Root");
}

TEST_F(ContentTest, AssetsWithRecordListsAreBuiltOnce) {
    Asset* asset = content().GetAsset("data/table.json");
    auto* table = dynamic_cast<TestTable*>(asset);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->classInfo, ClassDB::Find("TestTable"));
    EXPECT_EQ(table->path, "data/table.json");
    EXPECT_EQ(content().GetAsset("data/table.json"), asset);
    EXPECT_EQ(table->next, table);  // a reference to itself meets the one being built

    // A bad entry keeps its place, so later entries keep their indices.
    ASSERT_EQ(table->rows.size(), 4u);
    EXPECT_EQ(table->rows[0].label, "first");
    EXPECT_EQ(table->rows[0].count, 2);
    EXPECT_EQ(table->rows[0].tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(table->rows[1].label, "second");
    EXPECT_EQ(table->rows[2].label, "");
    EXPECT_EQ(table->rows[3].label, "fourth");

    ASSERT_EQ(table->levels.size(), 2u);
    EXPECT_FALSE(table->levels[0]);
    ASSERT_TRUE(table->levels[1]);
    // The level refers back to the table: it gets the same asset.
    Node* level = engine_->Instantiate(table->levels[1], nullptr);
    EXPECT_EQ(level->Get<TestBox>()->table, table);

    std::vector<std::string> paths;
    for (auto& e : content().errors()) paths.push_back(e.file + ": " + e.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"data/table.json: fields/rows/1/bogus",
                                               "data/table.json: fields/rows/2"}));
}

TEST_F(ContentTest, AssetsRefuseNodeReferences) {
    struct NodeAsset : Asset {
        Ref<Node> n;
        static void Describe(ClassBuilder<NodeAsset>& b) { b.field("n", &NodeAsset::n); }
    };
    RegisterAsset<NodeAsset>("TestNodeAsset");
    auto dir = std::filesystem::path(dataDir_.path) / "content";
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data/n.json") << R"({"format": 1, "asset": "TestNodeAsset", "fields": {"n": "."}})";
    Content local(dir.string());
    EXPECT_TRUE(local.GetAsset("data/n.json"));
    ASSERT_EQ(local.errors().size(), 1u);
    EXPECT_EQ(local.errors()[0].path, "fields/n");
    EXPECT_NE(local.errors()[0].what.find("cannot refer to nodes"), std::string::npos);
}

// ---- defaults ------------------------------------------------------------------------------------

TEST_F(ContentTest, ValuesWrittenAtTheirDefaultAreWarnedAboutNotRefused) {
    struct Case {
        const char* label;
        const char* root;
        const char* warned;  // the path warned about, "" none
    };
    const Case cases[] = {
        {"text align", R"({"ui": true, "text": {"text": "Hi", "align": "center"}})", "root/text/align"},
        {"another align", R"({"ui": true, "text": {"text": "Hi", "align": "left"}})", ""},
        {"shape kind", R"({"sprite": {"shape": {"kind": "rect", "fill": "#ff0000"}}})",
         "root/sprite/shape/kind"},
        {"colour spelled otherwise", R"({"sprite": {"emoji": "🐶", "color": "#FFFFFFFF"}})",
         "root/sprite/color"},
        {"pos of two numbers", R"({"pos": [0, 0]})", "root/pos"},
        {"anchored at the origin", R"({"ui": true, "anchored": [0, 0]})", "root/anchored"},
        {"scale as a pair", R"({"scale": [1, 1]})", "root/scale"},
        {"scale with its own z", R"({"scale": [1, 1, 2]})", ""},
        {"rect", R"({"ui": true, "rect": [100, 100]})", "root/rect"},
        {"sortOrder 0 is a group of its own", R"({"sortOrder": 0})", ""},
        {"animator state on layer 0", R"({"animator": {"states": [{"name": "In", "layer": 0}]}})",
         "root/animator/states/In/layer"},
        {"inline clip of length 1",
         R"({"animation": {"clip": {"length": 1, "tracks": [{"prop": "scale", "keys": [[0, 1]]}]}}})",
         "root/animation/clip/length"},
        {"an empty view", R"({"sprite": {}})", ""},
        {"controller enabled", R"({"controllers": [{"class": "TestBox", "enabled": true}]})",
         "root/controllers/TestBox/enabled"},
        {"float field written as an int",
         R"({"controllers": [{"class": "TestBox", "fields": {"speed": 1}}]})",
         "root/controllers/TestBox/fields/speed"},
        {"float that reads as the default",
         R"({"controllers": [{"class": "TestBox", "fields": {"speed": 0.99999999}}]})",
         "root/controllers/TestBox/fields/speed"},
        {"float just off the default",
         R"({"controllers": [{"class": "TestBox", "fields": {"speed": 1.0001}}]})", ""},
        {"no node", R"({"controllers": [{"class": "TestBox", "fields": {"target": ""}}]})",
         "root/controllers/TestBox/fields/target"},
        {"a node", R"({"controllers": [{"class": "TestBox", "fields": {"target": "."}}]})", ""},
        {"empty list", R"({"controllers": [{"class": "TestBox", "fields": {"targets": []}}]})",
         "root/controllers/TestBox/fields/targets"},
        {"a member's own default", R"({"controllers": [{"class": "TestFastBox", "fields": {"speed": 5}}]})",
         "root/controllers/TestFastBox/fields/speed"},
        {"the base's default on a member",
         R"({"controllers": [{"class": "TestFastBox", "fields": {"speed": 1}}]})", ""},
        // An instance's keys override the template's own values (its hits are 1).
        {"template instance",
         R"({"children": [{"template": "templates/button.json", "active": true, "pos": [0, 0],
                           "scale": 1, "fields": {"TestBox.hits": 0}}]})",
         ""},
    };
    for (const auto& c : cases) {
        std::vector<ContentError> errors;
        size_t before = content().warnings().size();
        Parse(std::string(R"({"format": 1, "root": )") + c.root + "}", errors);
        EXPECT_TRUE(errors.empty()) << c.label << "\n" << Dump(errors);
        std::vector<std::string> warned;
        for (size_t i = before; i < content().warnings().size(); ++i) {
            const ContentError& w = content().warnings()[i];
            EXPECT_EQ(w.file, "templates/inline.json");
            EXPECT_NE(w.what.find("default"), std::string::npos) << w.what;
            warned.push_back(w.path);
        }
        EXPECT_EQ(warned, *c.warned ? std::vector<std::string>{c.warned} : std::vector<std::string>{})
            << c.label;
    }

    // A value the loader refuses is a fault, and not also a default.
    std::vector<ContentError> errors;
    size_t before = content().warnings().size();
    Parse(R"({"format": 1, "root": {"ui": true, "text": {"align": "middle"}, "active": 1}})", errors);
    EXPECT_EQ(errors.size(), 2u) << Dump(errors);
    EXPECT_EQ(content().warnings().size(), before);
}

TEST_F(ContentTest, TheCheckWarnsOfDefaultsInAssetsAndRecordsWithoutCallingThemFaults) {
    auto dir = std::filesystem::path(dataDir_.path) / "content";
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data/t.json") << R"({"format": 1, "asset": "TestTable", "fields": {
        "rows": [{"label": "a", "count": 0}, {}, {"count": 3}], "next": null}})";
    std::vector<ContentError> warnings;
    auto faults = Content(dir.string()).CheckAll(&warnings);
    EXPECT_TRUE(faults.empty()) << Dump(faults);
    std::vector<std::string> paths;
    for (auto& w : warnings) paths.push_back(w.file + ": " + w.path);
    EXPECT_EQ(paths,
              (std::vector<std::string>{"data/t.json: fields/rows/0/count", "data/t.json: fields/next"}));
}

TEST_F(ContentTest, TheDefaultsDumpIsTakenFromFreshInstances) {
    auto d = nlohmann::json::parse(DumpDefaults());
    EXPECT_EQ(d["views"]["text"]["align"], "center");
    EXPECT_EQ(d["views"]["text"]["color"], "#000000ff");
    EXPECT_FLOAT_EQ(d["views"]["pointer"]["slideDistance"].get<float>(), 0.6f);
    EXPECT_EQ(d["shape"]["kind"], "rect");
    EXPECT_EQ(d["node"]["rect"], nlohmann::json::parse("[100, 100]"));
    EXPECT_EQ(d["controller"]["enabled"], true);
    EXPECT_EQ(d["classes"]["TestBox"]["speed"], 1.0);
    EXPECT_TRUE(d["classes"]["TestBox"]["target"].is_null());
    EXPECT_EQ(d["classes"]["TestBox"]["targets"], nlohmann::json::array());
    EXPECT_EQ(d["classes"]["TestFastBox"]["speed"], 5.0);
    EXPECT_EQ(d["classes"]["TestFastBox"]["hits"], 0);  // inherited fields are listed too
    EXPECT_EQ(d["classes"]["TestRow"]["count"], 0);
    EXPECT_EQ(d["records"]["TestTable.rows"], "TestRow");
}

// The generators leave defaults out; a hand-written file that writes one shows here.
TEST(ShippedContent, WritesNoValueAtItsDefault) {
    test::RegisterTypesOnce();
    std::vector<ContentError> warnings;
    Content(test::GameContentDir()).CheckAll(&warnings);
    std::string all;
    for (auto& w : warnings) all += w.ToString() + "\n";
    EXPECT_TRUE(warnings.empty()) << all;
}

// ---- the whole folder ----------------------------------------------------------------------------

TEST_F(ContentTest, CheckAllWalksEveryFileButSounds) {
    content().GetAsset("data/table.json");
    size_t before = content().errors().size();
    auto faults = content().CheckAll();
    EXPECT_EQ(content().errors().size(), before) << "the check keeps to itself";
    std::vector<std::string> seen;
    for (auto& e : faults) seen.push_back(e.file + ": " + e.path);
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "data/table.json: fields/rows/1/bogus",
                        "data/table.json: fields/rows/2",
                        "levels/broken.json: root/name",  // the fault comes right after the name
                        "scenes/menu_b.json: scene",      // differs from "Menu" only in case
                        "templates/cycle_b.json: root/children[0]/template",
                    }))
        << Dump(faults);

    Content missing(kFixtures + "/no_such_folder");
    auto none = missing.CheckAll();
    ASSERT_EQ(none.size(), 1u);
    EXPECT_NE(none[0].what.find("not found"), std::string::npos);
}

}  // namespace

#include "platform/app/render.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/anim/anim.h"
#include "platform/app/desktop_input.h"
#include "platform/base/threads.h"
#include "platform/content/content.h"
#include "platform/draw/blend_table.h"
#include "platform/draw/blit.h"
#include "platform/draw/picture_jobs.h"
#include "platform/draw/pixel_blocks.h"
#include "platform/draw/render_raster.h"
#include "platform/draw/stretch.h"
#include "platform/engine.h"
#include "platform/registry/proto.h"
#include "platform/scene/draw_order.h"

namespace aha {
namespace {

constexpr int kDefaultWidth = 540, kDefaultHeight = 960;
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// The build's cut-down copy of the colour font (only the emoji the game uses); the whole font
// where the build could not make one, or when it is missing.
constexpr const char* kEmojiFontPath = AHA_EMOJI_FONT;
constexpr const char* kFullEmojiFontPath = AHA_EMOJI_FONT_SOURCE;
constexpr int kEmojiStrike = 109;  // the colour font's only bitmap size
constexpr int kSizeStep = 8;       // picture sizes are rounded up to this many pixels
constexpr int kMaxPictureSide = 4096;
constexpr int kMaxFontPx = 400;
// No picture takes more than this part of the cache: at the default budget, two screens.
constexpr size_t kMaxShareOfBudget = 4;
// A picture made ahead for a coming screen is kept before others for this many draws (ten
// seconds: a win card read slowly), then it is one more picture not drawn lately.
constexpr uint64_t kAheadKeptDraws = 600;
// A picture made ahead for a screen foreseen this many draws ago (two seconds) gives up its
// room to the pictures of a screen foreseen since.
constexpr uint64_t kAheadStaleDraws = 120;
// The work a frame does here for frames to come (looking the scene over, uploading what the
// worker made, making text) is begun only while the frame has taken less than this: a busy
// frame does none. One piece may take a little longer (an upload, a text with a font size
// opened).
constexpr Uint64 kAheadWorkUs = 300;
constexpr size_t kMaxTextsAhead = 256;
// Pictures made ahead go into their textures in bands of about this many bytes.
constexpr size_t kUploadBandBytes = 64u << 10;
// The scene is looked over again after this many draws.
constexpr uint64_t kLookAgainDraws = 120;
constexpr Color kBackground{1, 1, 1, 1};
constexpr Color kPlaceholderGrey{0.55f, 0.55f, 0.55f, 1};
constexpr int kCaretBlinkFrames = 30;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

void Warn(const std::string& line) {
    if (Engine::HasCurrent())
        LogWarning(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

int Quantise(float px) {
    int v = static_cast<int>(std::ceil(px / kSizeStep)) * kSizeStep;
    return std::clamp(v, kSizeStep, kMaxPictureSide);
}

template <class T>
void AppendPod(std::string& k, const T& v) {
    k.append(reinterpret_cast<const char*>(&v), sizeof v);
}

bool EndsWith(const std::string& s, const char* tail) {
    size_t n = std::strlen(tail);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != tail[i]) return false;
    return true;
}

// Pixels of a surface as 0xAARRGGBB words; null when it cannot be converted.
SDL_Surface* ToArgb(SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

// The font library is one for the process, and fonts are opened on the picture worker too:
// its faces may be used by several threads at once, one face a thread, but only one thread at a
// time may open or close one. Every font is opened and closed through these.
std::mutex& FontLock() {
    static std::mutex m;
    return m;
}

TTF_Font* OpenFont(const char* path, int px) {
    std::lock_guard lk(FontLock());
    return TTF_OpenFont(path, px);
}

void CloseFont(TTF_Font* f) {
    if (!f) return;
    std::lock_guard lk(FontLock());
    TTF_CloseFont(f);
}

// A text without emoji in white, the way the renderer makes it wherever it is made.
SDL_Surface* RenderPlainText(TTF_Font* f, const std::string& s, int outline, int wrap,
                             TextView::Align align) {
    TTF_SetFontWrappedAlign(f, align == TextView::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                               : align == TextView::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                 : TTF_WRAPPED_ALIGN_CENTER);
    // A wrap length of 0 still breaks at the text's own newlines.
    Uint32 wrapLength = wrap > 0 ? static_cast<Uint32>(wrap + 2 * outline) : 0;
    return TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255}, wrapLength);
}

// A surface's pixels as 0xAARRGGBB words (empty when it cannot be converted); the surface is freed.
Pixels SurfacePixels(SDL_Surface* s) {
    SDL_Surface* c = ToArgb(s);
    if (!c) return {};
    Pixels p{c->w, c->h, std::vector<uint32_t>(static_cast<size_t>(c->w) * c->h)};
    for (int y = 0; y < c->h; ++y)
        std::memcpy(&p.argb[static_cast<size_t>(y) * c->w],
                    static_cast<const Uint8*>(c->pixels) + y * c->pitch, static_cast<size_t>(c->w) * 4);
    SDL_FreeSurface(c);
    return p;
}

// The pictures a popup needs for each step of its growth outran one worker: up to three,
// with a core left for the game thread.
int PictureWorkers() {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 3);
}

// The fonts of one picture worker, for the text and emoji it makes ahead: a font is used by
// one thread only. Each size holds a copy of the font's tables (a fifth of a megabyte), so
// only the few used last are kept open, and none once the worker has nothing left to make.
class FontSet {
  public:
    explicit FontSet(std::string emojiPath) : emojiPath_(std::move(emojiPath)) {}
    ~FontSet() { CloseAll(); }
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    TTF_Font* Text(bool bold, int px, int outline) {
        std::tuple<bool, int, int> k{bold, px, outline};
        for (auto it = open_.begin(); it != open_.end(); ++it)
            if (it->first == k) {
                open_.splice(open_.begin(), open_, it);
                return it->second;
            }
        TTF_Font* f = OpenFont(bold ? kBoldFontPath : kFontPath, px);
        if (!f) return nullptr;
        if (outline > 0) TTF_SetFontOutline(f, outline);
        open_.emplace_front(k, f);
        if (open_.size() > kKept) {
            CloseFont(open_.back().second);
            open_.pop_back();
        }
        return f;
    }

    // The emoji at the colour font's own size, as the renderer's Glyph makes it; empty when
    // it cannot be drawn. Kept until the next call.
    const Pixels& Emoji(const std::string& emoji) {
        static const Pixels kNone;
        if (!emojiTried_) {
            emojiTried_ = true;
            emoji_ = OpenFont(emojiPath_.c_str(), kEmojiStrike);
            if (!emoji_ && emojiPath_ != kFullEmojiFontPath)
                emoji_ = OpenFont(kFullEmojiFontPath, kEmojiStrike);
        }
        if (!emoji_ || emoji.empty()) return kNone;
        if (auto it = strikes_.find(emoji); it != strikes_.end()) return it->second;
        if (strikes_.size() >= kStrikesKept) strikes_.clear();
        Pixels p =
            SurfacePixels(TTF_RenderUTF8_Blended(emoji_, emoji.c_str(), SDL_Color{255, 255, 255, 255}));
        if (p.w <= 0 || p.h <= 0) return kNone;
        return strikes_.emplace(emoji, std::move(p)).first->second;
    }

    void CloseAll() {
        for (auto& [k, f] : open_) CloseFont(f);
        open_.clear();
        CloseFont(emoji_);
        emoji_ = nullptr;
        emojiTried_ = false;
        strikes_.clear();
    }

  private:
    static constexpr size_t kKept = 4;
    static constexpr size_t kStrikesKept = 4;
    std::unordered_map<std::string, Pixels> strikes_;  // emoji drawn lately, at the font's size
    std::list<std::pair<std::tuple<bool, int, int>, TTF_Font*>> open_;  // the last used first
    std::string emojiPath_;
    TTF_Font* emoji_ = nullptr;
    bool emojiTried_ = false;
};

// The workers' fonts, a set for each worker. A set is used on its worker, or while every
// worker is idle.
class WorkerFonts {
  public:
    explicit WorkerFonts(std::string emojiPath) : emojiPath_(std::move(emojiPath)) {}
    WorkerFonts(const WorkerFonts&) = delete;
    WorkerFonts& operator=(const WorkerFonts&) = delete;

    TTF_Font* Text(bool bold, int px, int outline) { return Mine().Text(bold, px, outline); }
    // Kept until this thread's next call.
    const Pixels& Emoji(const std::string& emoji) { return Mine().Emoji(emoji); }

    // Closes every font; the emoji are drawn from `path` from then on. While no job runs.
    void SetEmojiPath(std::string path) {
        std::lock_guard lk(mu_);
        sets_.clear();
        emojiPath_ = std::move(path);
    }

    // The calling worker's fonts, closed.
    void CloseMine() {
        std::unique_ptr<FontSet> mine;  // closed outside the lock
        std::lock_guard lk(mu_);
        if (auto it = sets_.find(std::this_thread::get_id()); it != sets_.end()) {
            mine = std::move(it->second);
            sets_.erase(it);
        }
    }

    // Every worker's fonts, closed. While no job runs.
    void CloseAll() {
        std::lock_guard lk(mu_);
        sets_.clear();
    }

  private:
    FontSet& Mine() {
        std::lock_guard lk(mu_);
        std::unique_ptr<FontSet>& set = sets_[std::this_thread::get_id()];
        if (!set) set = std::make_unique<FontSet>(emojiPath_);
        return *set;
    }

    std::mutex mu_;
    std::string emojiPath_;
    std::unordered_map<std::thread::id, std::unique_ptr<FontSet>> sets_;
};

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{};
    if (!SDL_IntersectRect(&a, &b, &r)) return {0, 0, 0, 0};
    return r;
}

Picture InputBoxPicture() {
    Picture p;
    p.kind = Picture::Kind::Shape;
    p.shape.kind = Shape::Kind::RoundRect;
    p.shape.fill = Color::White();
    p.shape.outline = {0.75f, 0.75f, 0.75f, 1};
    p.shape.outlineWidth = 3;
    p.shape.cornerRadius = 0.25f;
    return p;
}

Picture NoticeBoxPicture() {
    Picture p = InputBoxPicture();
    p.shape.fill = {0.12f, 0.12f, 0.12f, 0.88f};
    p.shape.outline = Color::Clear();
    p.shape.outlineWidth = 0;
    p.shape.cornerRadius = 0.3f;
    return p;
}

Picture DefaultParticlePicture() {
    Picture p;
    p.kind = Picture::Kind::Shape;
    p.shape.kind = Shape::Kind::Circle;
    return p;
}

#ifdef __linux__
// SDL's allocations of PixelBlocks::kMinBytes and more (the pixels of surfaces and textures)
// come from blocks kept from one texture for the next, the rest from where they came from
// before. Installed once in the process, at the first renderer's start; what SDL allocated
// before then is freed where it came from.
constexpr size_t kKeptPixelBytes = 3u << 20;
// Blocks made ready on the picture workers for the textures of the pictures they made count
// in those bytes too (each up to a whole screen's picture, 2 MB): with their own 3 MB beside
// them, a walkthrough in a window peaked at up to 81 MB.
constexpr size_t kReadyPixelBytes = 3u << 20;

PixelBlocks& SdlBlocks() {
    static PixelBlocks* blocks = new PixelBlocks(kKeptPixelBytes, kReadyPixelBytes);  // SDL may free at exit
    return *blocks;
}

// What SDL asks for the pixels of a w x h texture of 4 bytes a pixel is at most this much
// more than w * h * 4: its alignment, the padding to it and a pointer.
constexpr size_t kSurfaceSlack = 256;

size_t TextureBytes(const Pixels& p) {
    return p.w > 0 && p.h > 0 ? static_cast<size_t>(p.w) * p.h * 4 + kSurfaceSlack : 0;
}
// On a picture worker: memory ready for the texture of a picture it made, so that the game
// thread takes no page faults making it (a fresh screen-sized texture: over a millisecond).
void ReadyTextureMemory(const Pixels& p) {
    SdlBlocks().Ready(TextureBytes(p));  // too small for a block: nothing
}
// A picture from a worker dropped without a texture made for it: its memory is let go. All
// of it with none.
void ForgoTextureMemory(const Pixels* p = nullptr) {
    if (p)
        SdlBlocks().Forgo(TextureBytes(*p));
    else
        SdlBlocks().ForgoAll();
}

struct SdlMemory {
    SDL_malloc_func malloc = nullptr;
    SDL_calloc_func calloc = nullptr;
    SDL_realloc_func realloc = nullptr;
    SDL_free_func free = nullptr;
} sdlMemory;

void* SDLCALL BlockMalloc(size_t n) {
    if (n >= PixelBlocks::kMinBytes)
        if (void* p = SdlBlocks().Take(n)) return p;
    return sdlMemory.malloc(n);
}

void* SDLCALL BlockCalloc(size_t n, size_t size) {
    if (size > 0 && n >= PixelBlocks::kMinBytes / size && n <= SIZE_MAX / size)
        if (void* p = SdlBlocks().Take(n * size)) {
            std::memset(p, 0, n * size);
            return p;
        }
    return sdlMemory.calloc(n, size);
}

void* SDLCALL BlockRealloc(void* p, size_t n) {
    size_t has = SdlBlocks().Capacity(p);
    if (has == 0) return sdlMemory.realloc(p, n);
    if (n <= has) return p;
    void* q = BlockMalloc(n);
    if (!q) return nullptr;
    std::memcpy(q, p, has);
    SdlBlocks().Give(p);
    return q;
}

void SDLCALL BlockFree(void* p) {
    if (!SdlBlocks().Give(p)) sdlMemory.free(p);
}

void UsePixelBlocksForSdl() {
    static std::once_flag once;
    std::call_once(once, [] {
        SDL_GetMemoryFunctions(&sdlMemory.malloc, &sdlMemory.calloc, &sdlMemory.realloc, &sdlMemory.free);
        SDL_SetMemoryFunctions(BlockMalloc, BlockCalloc, BlockRealloc, BlockFree);
    });
}
#else
void ForgoTextureMemory(const Pixels* = nullptr) {}
#endif

}  // namespace

PixelRect LetterboxArea(int w, int h) {
    if (w <= 0 || h <= 0) return {};
    // Compare w/h with 9/16 in integers so an exact 9:16 drawable fills completely.
    if (static_cast<long>(w) * 16 > static_cast<long>(h) * 9) {
        int gw = std::max(1, static_cast<int>(std::lround(h * 9.0 / 16.0)));
        return {(w - gw) / 2, 0, gw, h};
    }
    int gh = std::max(1, static_cast<int>(std::lround(w * 16.0 / 9.0)));
    return {0, (h - gh) / 2, w, gh};
}

namespace {

// The code points of UTF-8 text; invalid bytes are skipped.
std::vector<uint32_t> CodePoints(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            ++i;
            continue;
        }
        uint32_t cp = n == 1 ? c : c & (0x7f >> n);
        for (int k = 1; k < n; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3f);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Joiners and selectors change how a sequence shows; they need no picture of their own.
bool Invisible(uint32_t cp) {
    return cp == 0x200D || cp == 0xFE0E || cp == 0xFE0F || cp == 0x20E3 || (cp >= 0xE0020 && cp <= 0xE007F);
}

void CollectTexts(const nlohmann::json& v, const std::string& path,
                  std::vector<std::pair<std::string, std::string>>& out) {
    if (v.is_string()) {
        out.emplace_back(path.empty() ? "(file)" : path, v.get<std::string>());
    } else if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it)
            CollectTexts(it.value(), path.empty() ? it.key() : path + "/" + it.key(), out);
    } else if (v.is_array()) {
        for (size_t i = 0; i < v.size(); ++i)
            CollectTexts(v[i], path.empty() ? std::to_string(i) : path + "/" + std::to_string(i), out);
    }
}

}  // namespace

std::vector<ContentError> EmojiFontFaults(const std::string& contentDir) {
    namespace fs = std::filesystem;
    std::vector<ContentError> faults;
    bool ttf = TTF_WasInit() > 0;
    if (!ttf && TTF_Init() != 0) return faults;
    TTF_Font* font = OpenFont(kEmojiFontPath, kEmojiStrike);
    TTF_Font* full = std::strcmp(kEmojiFontPath, kFullEmojiFontPath) != 0
                         ? OpenFont(kFullEmojiFontPath, kEmojiStrike)
                         : nullptr;
    if (!font) {
        faults.push_back(
            {"(fonts)", kEmojiFontPath, "the emoji font is missing: build the game (the emoji_font target)"});
    } else {
        std::vector<fs::path> files;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(contentDir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            std::ifstream in(f, std::ios::binary);
            nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
            if (doc.is_discarded()) continue;  // the content check reports broken files itself
            std::vector<std::pair<std::string, std::string>> texts;
            CollectTexts(doc, "", texts);
            std::set<std::string> seen;
            for (auto& [path, text] : texts)
                for (const TextRun& run : SplitEmojiRuns(text)) {
                    if (!run.emoji) continue;
                    for (uint32_t cp : CodePoints(run.text)) {
                        // Only what the whole font would draw: the cut is what may lack it.
                        bool wanted = full ? TTF_GlyphIsProvided32(full, cp) != 0 : !Invisible(cp);
                        if (!wanted || TTF_GlyphIsProvided32(font, cp)) continue;
                        if (!seen.insert(path + run.text).second) continue;
                        char hex[16];
                        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
                        faults.push_back({fs::relative(f, contentDir, ec).string(), path,
                                          "the emoji " + run.text + " (" + hex +
                                              ") is not in the game's emoji font; build the game again to "
                                              "make the font with it"});
                        break;
                    }
                }
        }
    }
    CloseFont(font);
    CloseFont(full);
    if (!ttf) TTF_Quit();
    return faults;
}

Color FrameImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool ReadFrameImage(const std::string& path, FrameImage& out, std::string* error) {
    SDL_Surface* s = IMG_Load(path.c_str());
    SDL_Surface* c = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (s) SDL_FreeSurface(s);
    if (!c) {
        if (error) *error = "cannot read " + path + ": " + IMG_GetError();
        return false;
    }
    out.width = c->w;
    out.height = c->h;
    out.rgba.resize(static_cast<size_t>(c->w) * c->h * 4);
    for (int y = 0; y < c->h; ++y)
        std::memcpy(&out.rgba[static_cast<size_t>(y) * c->w * 4],
                    static_cast<const Uint8*>(c->pixels) + y * c->pitch, static_cast<size_t>(c->w) * 4);
    SDL_FreeSurface(c);
    return true;
}

struct Tex {
    SDL_Texture* t = nullptr;
    int w = 0, h = 0;
    bool opaque = false;      // every pixel opaque: drawn without blending when untinted
    bool emojiLayer = false;  // text: its emoji are on a layer of their own, cached beside it
    uint64_t id = 0;          // never reused, unlike the texture's address
    bool readable = false;    // ARGB pixels that can be locked and read: copied by our own blends
};

// One thing a frame draws, as the software renderer will be asked to draw it. A frame is first
// written down as a list of these; comparing the list with the last frame's tells which
// pixels can have changed, and only those are drawn again.
struct DrawCmd {
    // Blend: a one-colour see-through rectangle blended straight into the frame (`px`, tinted
    // by `c`), as SDL's copy of a texture of that colour would blend it. Rows: an opaque
    // rectangle whose every row is one colour (`rows`, top to bottom, for each row of `r`),
    // set as a copy of its picture at its own size would set it.
    enum class Kind { Copy, CopyEx, Fill, Blend, Rows } kind = Kind::Copy;
    SDL_Texture* tex = nullptr;  // Copy, CopyEx; valid for this frame only
    uint64_t texId = 0;
    int texW = 0, texH = 0;          // its size
    bool readable = false;           // Tex::readable
    uint32_t px = 0;                 // Blend: the colour, 0xAARRGGBB
    const uint32_t* rows = nullptr;  // Rows: 0xAARRGGBB, r.h of them; `texId` names them
    SDL_Rect r{};                    // Copy, Blend: the place; Fill: the rectangle
    SDL_FRect fr{};                  // CopyEx: the place, and Fill with a fractional rectangle
    bool fractional = false;
    double angle = 0;  // CopyEx
    SDL_FPoint centre{};
    bool hasCentre = false;
    int flip = 0;
    Uint8 c[4] = {255, 255, 255, 255};  // tint, or the fill's colour
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_Rect clip{};
    SDL_Rect bounds{};  // every pixel it can touch, inside its clip
    // Whether the pixels it gives in a part of its place are those it gives there when drawn
    // whole: a copy at its own size and a fill are; a scaled or turned copy is resampled for
    // the part it is clipped to, so it is drawn again whole or not at all.
    bool exactInPart = true;

    bool Same(const DrawCmd& o) const {
        return kind == o.kind && texId == o.texId && px == o.px && r.x == o.r.x && r.y == o.r.y &&
               r.w == o.r.w && r.h == o.r.h && fr.x == o.fr.x && fr.y == o.fr.y && fr.w == o.fr.w &&
               fr.h == o.fr.h && fractional == o.fractional && angle == o.angle && centre.x == o.centre.x &&
               centre.y == o.centre.y && hasCentre == o.hasCentre && flip == o.flip && c[0] == o.c[0] &&
               c[1] == o.c[1] && c[2] == o.c[2] && c[3] == o.c[3] && blend == o.blend && clip.x == o.clip.x &&
               clip.y == o.clip.y && clip.w == o.clip.w && clip.h == o.clip.h;
    }
    uint64_t Hash() const {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
        mix(static_cast<uint64_t>(kind));
        mix(texId ^ static_cast<uint64_t>(px) << 32);
        mix(static_cast<uint64_t>(static_cast<uint32_t>(r.x)) << 32 | static_cast<uint32_t>(r.y));
        mix(static_cast<uint64_t>(static_cast<uint32_t>(bounds.x)) << 32 | static_cast<uint32_t>(bounds.y));
        mix(static_cast<uint64_t>(c[0]) << 24 | c[1] << 16 | c[2] << 8 | c[3]);
        return h;
    }
};

struct Renderer::Impl {
    bool up = false, headless = true, videoInit = false, ttfInit = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    SDL_Surface* target = nullptr;  // headless
    PixelRect area;                 // game area in the drawable
    int drawW = 0, drawH = 0;
    float ppu = 96;    // drawable pixels per world unit
    float ref = 0.5f;  // drawable pixels per reference-canvas pixel
    Vec3 cam;
    SDL_Rect clip{};
    RenderStats stats;
    bool help = false;
    bool paused = false, focused = true;
    size_t budget = kDefaultCacheBudget;
    bool budgetSet = false;    // by SetCacheBudget; else it follows the drawable's size
    Engine* engine = nullptr;  // while a frame is drawn
    uint64_t nextTexId = 1;

    // ---- the frame's draw list, and the last frame's ----
    std::vector<DrawCmd> cmds, lastCmds;
    bool recording = false;      // while a frame is written down: its textures stay in the cache
    bool fullRedraw = true;      // the target holds nothing to build on
    bool partialRedraws = true;  // off for a renderer whose frame does not stay between draws
    bool partialAllowed = true;  // SetPartialRedraws
    bool ownPixels = false;      // the software renderer: the frame's pixels are ours to blend into
    bool ownBlends = true;       // SetOwnBlends
    SDL_Rect curClip{};          // the clip the next command gets
    std::unordered_multimap<uint64_t, size_t> lastIndex;  // scratch
    std::vector<char> lastUsed;                           // scratch

    // ---- the texture cache: most recently used first ----
    struct Entry {
        std::string key;
        Tex tex;
        size_t bytes;
        uint64_t used = 0;        // the last draw that used it
        int uses = 1;             // in how many draws
        uint64_t aheadUntil = 0;  // made ahead and not drawn yet: kept before others until then
    };
    std::list<Entry> lru;
    std::unordered_map<std::string, std::list<Entry>::iterator> index;
    std::string key;                      // scratch, kept to spare an allocation per lookup
    std::vector<SDL_Texture*> transient;  // too big to cache: destroyed after the frame

    // ---- pictures made ahead, on the workers ----
    std::shared_ptr<WorkerFonts> workerFonts = std::make_shared<WorkerFonts>(kEmojiFontPath);
    PictureJobs jobs{kHasThreads, PictureWorkers()};
    bool lookAhead = false;  // SetLookAhead
    size_t aheadNodes = 0;   // how many nodes the last look over the scene saw

    std::map<std::tuple<bool, int, int>, TTF_Font*> fonts;  // (bold, px, outline)
    TTF_Font* emojiFont = nullptr;
    bool emojiTried = false;
    std::string emojiFontPath = kEmojiFontPath;
    std::unordered_map<std::string, SDL_Surface*> glyphs;  // emoji at the font's own size
    std::unordered_map<std::string, SDL_Surface*> files;   // decoded bitmaps; null: unreadable
    std::set<std::string> warned;
    Pixels pendingEmoji;  // a text's emoji layer, made with the text, until it is cached

    // ---------------------------------------------------------------------------------------
    void WarnOnce(const std::string& line) {
        if (warned.insert(line).second) Warn(line);
    }

    void DropTextures() {
        jobs.Clear();  // what they were made for is gone too
        finished.clear();
        finishedCount.clear();
        ForgoTextureMemory();
        if (uploading) SDL_DestroyTexture(uploading->tex.t);
        uploading.reset();
        comingProto.reset();
        textsAhead.clear();
        hiddenTexts.clear();
        hiddenEmoji.clear();
        strikesAsked.clear();
        sureSteps.clear();
        for (auto& e : lru)
            if (e.tex.t) SDL_DestroyTexture(e.tex.t);
        lru.clear();
        index.clear();
        stats.cacheBytes = 0;
        aheadBytes = 0;
        stats.cachedTextures = 0;
    }

    void DropFonts() {
        jobs.Clear();  // the workers' fonts are closed while they are idle
        workerFonts->CloseAll();
        JoinFonts();
        for (auto& [k, f] : fonts) CloseFont(f);
        fonts.clear();
        fontsAhead.clear();
        fontsAsked.clear();
    }

    // Which pictures go first when the cache is over its budget, least recently used first
    // within each rank:
    //   0  drawn in one frame only, not the last (the steps of a growth, the fill of a moving
    //      part: they churn through the cache and would push out the rest)
    //   1  drawn in several frames, not the last (a screen left)
    //   2  drawn in the last frame only, for the first time
    //   3  drawn in the last frame and before (the screen: the frame being written down is
    //      likely to draw it again)
    // Never (-1) what the frame being written down has asked for, nor with keepShown what
    // the last frame drew, nor a picture made ahead for a coming screen: those have room of
    // their own until they are drawn.
    int EvictRank(const Entry& e, bool keepShown) const {
        if (e.aheadUntil > 0 || (recording && e.used == frames)) return -1;
        if (e.uses == 0 && e.used <= frames) return 0;  // a step guessed ahead, not drawn (yet)
        bool shown = e.used + 1 >= frames;
        if (shown && keepShown) return -1;
        if (!shown) return e.uses <= 1 ? 0 : 1;
        return e.uses <= 1 ? 2 : 3;
    }

    // Drops pictures up to maxRank, by rank and the least recently used first within one,
    // until `bytes` more fit in the budget. With keepShown it drops nothing when they would
    // not fit.
    // Pictures waiting to be drawn count against the budget too: the cache and they together
    // never hold more than it.
    bool Evict(size_t bytes, bool keepShown, int maxRank = 3) {
        bytes += aheadBytes;
        if (stats.cacheBytes + bytes <= budget) return true;
        if (keepShown) {
            size_t can = 0;
            for (const Entry& e : lru)
                if (int r = EvictRank(e, true); r >= 0 && r <= maxRank) can += e.bytes;
            if (stats.cacheBytes - can + bytes > budget) return false;
        }
        for (int rank = 0; rank <= maxRank; ++rank)
            for (auto it = lru.end(); it != lru.begin() && lru.size() > 1;) {
                if (stats.cacheBytes + bytes <= budget) return true;
                --it;
                if (EvictRank(*it, keepShown) != rank) continue;
                if (it->tex.t) SDL_DestroyTexture(it->tex.t);
                stats.cacheBytes -= it->bytes;
                index.erase(it->key);
                it = lru.erase(it);
            }
        return stats.cacheBytes + bytes <= budget;
    }

    void Trim() {
        Evict(0, false);
        stats.cachedTextures = static_cast<int>(lru.size());
    }

    // The texture under `key` (the scratch key), made by make() on a miss. A failure is kept
    // too, so a broken picture costs one try and one warning, not one per frame.
    template <class Make>
    Tex Cached(Make&& make) {
        auto it = index.find(key);
        if (it != index.end()) {
            lru.splice(lru.begin(), lru, it->second);
            ++stats.cacheHits;
            Entry& e = *it->second;
            // One made ahead was foreseen: it counts as a picture of the screen at once.
            if (e.used != frames || e.uses == 0) e.uses += e.aheadUntil > 0 ? 2 : 1;
            e.used = frames;
            if (e.aheadUntil > 0) Settle(e);
            return it->second->tex;
        }
        ++stats.cacheMisses;
        if (!sureSteps.empty()) sureSteps.erase(key);
        Tex t;
        if (uploading && uploading->key == key) {  // the rest of its rows now
            UploadRows(true);
            ++stats.madeAhead;
            t = uploading->tex;
            jobs.Discard(std::move(uploading->made.pixels));
            uploading.reset();
        } else if (std::optional<MadePicture> ahead = TakeAhead(key);
                   ahead && ahead->pixels.w > 0 && ahead->pixels.h > 0) {
            ++stats.madeAhead;
            stats.madeBeside += besideKeys.count(key) > 0;
            t = Upload(ahead->pixels, ahead->opaque);
            jobs.Discard(std::move(ahead->pixels));
        } else {
            ++(makingTextAhead ? stats.madeAhead : stats.rasterised);
            t = make();
        }
        size_t bytes = t.t ? static_cast<size_t>(t.w) * t.h * 4 : 64;
        if (bytes > budget / kMaxShareOfBudget) {
            // One picture as big as the cache would empty it for every frame it is drawn in:
            // it is drawn this frame and let go.
            if (t.t) transient.push_back(t.t);
            return t;
        }
        lru.push_front({key, t, bytes, frames});
        index.emplace(key, lru.begin());
        stats.cacheBytes += bytes;
        // Trimmed when an eighth over, not at every picture: a frame that makes many small
        // ones (a grid's labels) would look the whole cache over for each.
        if (stats.cacheBytes > budget + budget / 8) Trim();
        return t;
    }

    Tex Upload(const Pixels& p) { return Upload(p, AllOpaque(p)); }
    Tex Upload(Pixels&& p) {
        Tex t = Upload(std::as_const(p));
        jobs.Discard(std::move(p));
        return t;
    }
    Tex Upload(const Pixels& p, bool opaque) {
        if (p.w <= 0 || p.h <= 0) return {};
        Tex t = MakeTexture(p.w, p.h, opaque);
        if (t.t) SDL_UpdateTexture(t.t, nullptr, p.argb.data(), p.w * 4);
        return t;
    }

    // A texture of w x h, its pixels not written yet.
    Tex MakeTexture(int w, int h, bool opaque) {
        // Streaming, so that its pixels can be read in place (the software renderer keeps them
        // in a surface either way) and blended by our own loops instead of SDL's.
        SDL_Texture* t =
            SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888,
                              ownPixels ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) {
            WarnOnce(std::string("render: cannot make a texture: ") + SDL_GetError());
            return {};
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return {t, w, h, opaque, false, nextTexId++, ownPixels};
    }

    Tex UploadSurface(SDL_Surface* s) {
        if (!s) return {};
        if (ownPixels && s->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(s)) {
            // The texture SDL would make of it (of the surface's own format), but readable.
            Tex t = MakeTexture(s->w, s->h, false);
            if (t.t) SDL_UpdateTexture(t.t, nullptr, s->pixels, s->pitch);
            SDL_FreeSurface(s);
            return t;
        }
        SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, s);
        Tex out{t, s->w, s->h, false, false, nextTexId++};
        SDL_FreeSurface(s);
        if (!t) return {};
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return out;
    }

    // ---- fonts and sources ----
    TTF_Font* Font(bool bold, int px, int outline) {
        auto k = std::make_tuple(bold, px, outline);
        if (auto it = fonts.find(k); it != fonts.end()) return it->second;
        if (TTF_Font* f = OpenedAhead(k)) return f;
        const char* path = bold ? kBoldFontPath : kFontPath;
        TTF_Font* f = OpenFont(path, px);
        ++stats.fontsOpened;
        if (!f) {
            WarnOnce(std::string("render: cannot open the font ") + path + ": " + TTF_GetError());
        } else if (outline > 0) {
            TTF_SetFontOutline(f, outline);
        }
        fonts[k] = f;
        return f;
    }

    TTF_Font* EmojiFont() {
        if (!emojiTried) {
            emojiTried = true;
            emojiFont = OpenFont(emojiFontPath.c_str(), kEmojiStrike);
            if (!emojiFont && emojiFontPath != kFullEmojiFontPath) {
                WarnOnce("render: no emoji font at " + emojiFontPath +
                         " (the build makes it); drawing with " + kFullEmojiFontPath);
                emojiFont = OpenFont(kFullEmojiFontPath, kEmojiStrike);
            }
            if (!emojiFont)
                WarnOnce(std::string("render: cannot open the emoji font ") + kFullEmojiFontPath + ": " +
                         TTF_GetError());
        }
        return emojiFont;
    }

    SDL_Surface* Glyph(const std::string& emoji) {
        if (auto it = glyphs.find(emoji); it != glyphs.end()) return it->second;
        SDL_Surface* s = nullptr;
        if (EmojiFont() && !emoji.empty()) {
            ++stats.glyphsMade;
            s = ToArgb(TTF_RenderUTF8_Blended(emojiFont, emoji.c_str(), SDL_Color{255, 255, 255, 255}));
            if (!s) WarnOnce("render: cannot draw the emoji \"" + emoji + "\": " + TTF_GetError());
        }
        glyphs[emoji] = s;
        return s;
    }

    std::string ContentPath(const std::string& file) const {
        if (file.empty() || file[0] == '/' || !engine) return file;
        return engine->content().dir() + "/" + file;
    }

    SDL_Surface* Bitmap(const std::string& path) {
        if (auto it = files.find(path); it != files.end()) return it->second;
        SDL_Surface* s = ToArgb(IMG_Load(path.c_str()));
        if (!s) WarnOnce("render: cannot read the picture " + path + ": " + IMG_GetError());
        files[path] = s;
        return s;
    }

    Pixels RasterImage(const std::string& file, int w, int h) {
        std::string path = ContentPath(file);
        if (EndsWith(path, ".svg")) {
            // Vector files are drawn at the size they are shown, never scaled up from a bitmap.
            SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
            SDL_Surface* s = rw ? ToArgb(IMG_LoadSizedSVG_RW(rw, w, h)) : nullptr;
            if (rw) SDL_RWclose(rw);
            if (!s) {
                WarnOnce("render: cannot read the picture " + path + ": " + IMG_GetError());
                return {};
            }
            Pixels p = Resample(static_cast<const uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4, w, h);
            SDL_FreeSurface(s);
            return p;
        }
        SDL_Surface* s = Bitmap(path);
        if (!s) return {};
        return Resample(static_cast<const uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4, w, h);
    }

    Pixels Raster(const Picture& p, int w, int h) {
        switch (p.kind) {
            case Picture::Kind::Emoji: {
                SDL_Surface* g = Glyph(p.emoji);
                if (!g) return {};
                return FitInto(static_cast<const uint32_t*>(g->pixels), g->w, g->h, g->pitch / 4, w, h);
            }
            case Picture::Kind::Shape:
                return RasteriseShape(p.shape, w, h, p.shape.outlineWidth * ref);
            case Picture::Kind::Image:
                return RasterImage(p.file, w, h);
            case Picture::Kind::None:
                break;
        }
        return {};
    }

    // Fills the scratch key with the picture and its size step; false for no picture.
    bool PictureKey(const Picture& p, int qw, int qh) {
        key.clear();
        key.push_back('P');
        AppendPod(key, qw);
        AppendPod(key, qh);
        AppendPod(key, p.kind);
        switch (p.kind) {
            case Picture::Kind::Emoji:
                key += p.emoji;
                break;
            case Picture::Kind::Image:
                key += p.file;
                break;
            case Picture::Kind::Shape: {
                const Shape& s = p.shape;
                AppendPod(key, s.kind);
                AppendPod(key, s.fill);
                AppendPod(key, s.gradient);
                if (s.gradient) AppendPod(key, s.fillBottom);
                AppendPod(key, s.outline);
                AppendPod(key, s.outlineWidth * ref);
                AppendPod(key, s.cornerRadius);
                for (const Vec2& v : s.points) AppendPod(key, v);
                break;
            }
            case Picture::Kind::None:
                return false;
        }
        return true;
    }

    // The picture drawn about w x h drawable pixels. What a texture holds depends on its key
    // alone, never on which frames were drawn before, so a window that draws every frame
    // and a headless run that draws one frame now and then show the same pixels. A picture
    // that stands still is made at its own size and copied pixel for pixel; one whose size
    // changes (a scaling tween, a particle) shares the texture of its 8 px step, made at the
    // step's size and scaled a little when drawn.
    Tex PictureTex(const Picture& p, float w, float h, bool still) {
        int qw = Quantise(w), qh = Quantise(h);
        int rw = qw, rh = qh;
        if (still) {
            rw = std::clamp(static_cast<int>(std::lround(w)), 1, kMaxPictureSide);
            rh = std::clamp(static_cast<int>(std::lround(h)), 1, kMaxPictureSide);
        }
        if (!PictureKey(p, rw, rh)) return {};
        key.push_back(still ? 'S' : 'Q');
        return Cached([&] { return Upload(Raster(p, rw, rh)); });
    }

    // The picture already turned (and mirrored), for a sprite that holds its angle: the
    // software renderer turns a texture on every copy, several times the cost of a plain one.
    Tex TurnedTex(const Picture& p, float w, float h, double angle, int flip) {
        int rw, rh;
        if (!StillKey(p, w, h, angle, flip, rw, rh)) return {};  // angle is not 0: the turned key
        return Cached([&] {
            return Upload(Rotate(Raster(p, rw, rh), static_cast<float>(angle), flip & SDL_FLIP_HORIZONTAL,
                                 flip & SDL_FLIP_VERTICAL));
        });
    }

    enum class ViewKind : uint64_t { Sprite, Image };  // the two views of a node that show a picture

    // ---- pictures made ahead ----
    // A picture's pixels as a job for the worker: a copy of everything it needs, nothing
    // shared with this thread. None for what needs a file (images): made when drawn.
    std::function<Pixels()> RasterJob(const Picture& p, int w, int h) {
        switch (p.kind) {
            case Picture::Kind::Shape: {
                float outline = p.shape.outlineWidth * ref;
                return [shape = p.shape, w, h, outline] { return RasteriseShape(shape, w, h, outline); };
            }
            case Picture::Kind::Emoji: {
                if (p.emoji.empty()) return {};
                // The glyph from the worker's own emoji font: this thread's stays here.
                return [fonts = workerFonts, emoji = p.emoji, w, h]() -> Pixels {
                    const Pixels& strike = fonts->Emoji(emoji);
                    if (strike.w <= 0 || strike.h <= 0) return {};
                    return FitInto(strike.argb.data(), strike.w, strike.h, strike.w, w, h);
                };
            }
            case Picture::Kind::Image:
            case Picture::Kind::None:
                break;
        }
        return {};
    }

    // Queues the picture under the scratch key, w x h before any turn, unless it is cached,
    // already asked for, or too big to be cached.
    // hold: a picture of a coming screen, kept until it is drawn; else a passing step.
    // first: before what is queued for screens to come (a step of a growth under way).
    void QueueAhead(const Picture& p, int w, int h, double angle = 0, int flip = 0, bool hold = true,
                    bool first = false) {
        if (Asked(key)) {
            PromoteSoon();
            return;
        }
        size_t bytes = static_cast<size_t>(w) * h * 4;
        if (angle != 0) {  // the box it turns into (Rotate's, within a pixel each way)
            double a = angle * 3.14159265358979 / 180, c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
            bytes = static_cast<size_t>(w * c + h * s + 2) * static_cast<size_t>(w * s + h * c + 2) * 4;
        }
        if (bytes > budget / kMaxShareOfBudget) return;
        std::function<Pixels()> job = RasterJob(p, w, h);
        if (!job) return;
        if (angle != 0)
            job = [job = std::move(job), a = static_cast<float>(angle), flip] {
                return Rotate(job(), a, flip & SDL_FLIP_HORIZONTAL, flip & SDL_FLIP_VERTICAL);
            };
        if (urgent)
            ForThisFrame(std::move(job), false);
        else
            jobs.Queue(key, std::move(job), hold, first || soon, soon && !first);
    }

    // A job under the scratch key queued earlier, for screens to come, moved ahead of the
    // rest when it is wanted soon (behind those wanted soon before it).
    void PromoteSoon() {
        if (soon && !urgent && jobs.Has(key)) jobs.Queue(key, {}, true, true, true);
    }

    // Whether the picture under k is in the cache, made and waiting for its texture, or (but
    // for the frame being drawn, which moves it to the head) queued or being made.
    bool Asked(const std::string& k) const {
        return index.count(k) || finishedCount.count(k) || (uploading && uploading->key == k) ||
               (!urgent && jobs.Has(k));
    }

    // The texture a picture standing still gets when it is first drawn, w x h drawable
    // pixels, turned as DrawSprite turns it (TurnedTex's key when turned).
    bool StillKey(const Picture& p, float w, float h, double angle, int flip, int& rw, int& rh) {
        rw = std::clamp(static_cast<int>(std::lround(w)), 1, kMaxPictureSide);
        rh = std::clamp(static_cast<int>(std::lround(h)), 1, kMaxPictureSide);
        if (!PictureKey(p, rw, rh)) return false;
        if (angle == 0) {
            key.push_back('S');
        } else {
            key.push_back('R');
            AppendPod(key, static_cast<int>(std::lround(angle * 20)));  // a twentieth of a degree
            AppendPod(key, flip);
        }
        return true;
    }
    void AheadStill(const Picture& p, float w, float h, double angle, int flip) {
        int rw, rh;
        if (StillKey(p, w, h, angle, flip, rw, rh)) QueueAhead(p, rw, rh, angle, flip);
    }
    // The same, turned, at the head of the queue and not kept unless drawn: a guess.
    void AheadTurned(const Picture& p, float w, float h, double angle, int flip) {
        int rw, rh;
        if (StillKey(p, w, h, angle, flip, rw, rh)) QueueAhead(p, rw, rh, angle, flip, false, true);
    }
    // A sprite its own animation turns (a level's boulder tumbling down) is turned on every
    // copy until it holds its angle, and its first frame that holds it would turn its picture
    // itself: the picture turned as the clip will leave it is asked of the workers while the
    // clip runs. A size that changes too is not guessed at.
    void AheadOfTurn(const Picture& p, const Node* n, ViewKind kind, float w, float h, int flip) {
        if (!lookAhead || !jobs.threaded() || p.kind == Picture::Kind::None) return;
        std::optional<float> local = anim::RotationAtEnd(n);
        if (!local) return;
        Vec2 size;
        if (SizeAfter(n, kind, 1, size)) return;
        float world = n->parent() ? n->parent()->rotation() + *local : *local;
        double angle = Upright(-world);
        if (angle != 0) AheadTurned(p, w, h, angle, flip);
    }

    // A node of the scene is looked at once at a size: one that never shows is not made
    // again and again, each time the cache has let it go.
    std::unordered_map<const void*, Vec2> looked;
    bool FirstLook(const void* view, float w, float h) {
        auto [it, fresh] = looked.try_emplace(view, Vec2{w, h});
        if (fresh) return true;
        if (std::fabs(it->second.x - w) < 0.5f && std::fabs(it->second.y - h) < 0.5f) return false;
        it->second = {w, h};
        return true;
    }

    // ---- emoji made ahead ----
    // Every size of an emoji is made from its glyph at the colour font's own size, and the
    // first size drawn here costs that glyph (a third of a millisecond). The glyph of every
    // emoji a coming screen holds, at any size, hidden or not, is made on the worker and
    // joins this thread's glyphs when it is done.
    static constexpr char kStrikeKey = 'G';  // before the emoji, in the worker's keys
    std::set<std::string> strikesAsked;

    void AheadStrike(const Picture& p) {
        if (p.kind != Picture::Kind::Emoji || p.emoji.empty() || !jobs.threaded() || glyphs.count(p.emoji) ||
            strikesAsked.size() >= kMaxTextsAhead || !strikesAsked.insert(p.emoji).second)
            return;
        jobs.Queue(
            kStrikeKey + p.emoji, [fonts = workerFonts, emoji = p.emoji] { return fonts->Emoji(emoji); },
            false);
    }

    // A glyph the worker made, into this thread's glyphs; false for any other picture.
    bool AdoptStrike(const std::string& k, const MadePicture& made) {
        if (k.empty() || k[0] != kStrikeKey) return false;
        std::string emoji = k.substr(1);
        const Pixels& p = made.pixels;
        if (p.w <= 0 || p.h <= 0 || glyphs.count(emoji)) return true;  // one that failed is tried here
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p.w, p.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!s) return true;
        for (int y = 0; y < p.h; ++y)
            std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, &p.argb[static_cast<size_t>(y) * p.w],
                        static_cast<size_t>(p.w) * 4);
        glyphs[emoji] = s;
        return true;
    }

    // node: the scene's node that holds it (null for a template's); at: where it will stand,
    // in drawable pixels, when that is known.
    void AheadSprite(const SpriteView& s, const Node* node, Vec3 ls, float rotation,
                     const SDL_FPoint* at = nullptr) {
        AheadStrike(s.picture);
        if (s.picture.kind == Picture::Kind::None || s.color.a <= 0.002f) return;
        float sx = s.size.x * ls.x, sy = s.size.y * ls.y;
        float w = std::fabs(sx) * ppu, h = std::fabs(sy) * ppu;
        if (w < 0.5f || h < 0.5f) return;
        if (at && !OnScreen({at->x - w / 2, at->y - h / 2, w, h})) return;
        if (node && !urgent && !FirstLook(&s, w, h)) return;
        double angle = Upright(-rotation);
        if (angle == 0 && s.mask == SpriteView::Mask::None && SolidRect(s.picture)) return;  // filled
        int flip = Flips(s.flipX != (sx < 0), s.flipY != (sy < 0));
        if (angle == 0 && s.mask == SpriteView::Mask::None && flip == 0 &&
            RowsWhenStill(s.picture, s.color, w, h))
            return;
        if (Changing(node, ViewKind::Sprite, angle, w, h)) return;  // its steps are made ahead as it grows
        AheadStill(s.picture, w, h, angle, flip);
    }

    void AheadImage(const ImageView& im, const Node* node, const SDL_FRect& dst, float rotation,
                    bool placed) {
        AheadStrike(im.picture);
        if (im.picture.kind == Picture::Kind::None || im.color.a <= 0.002f) return;
        if (dst.w < 0.5f || dst.h < 0.5f || (rotation == 0 && SolidRect(im.picture))) return;
        if (rotation == 0 && RowsWhenStill(im.picture, im.color, dst.w, dst.h)) return;
        if (placed && !OnScreen(dst)) return;
        if (node && !urgent && !FirstLook(&im, dst.w, dst.h)) return;
        if (Changing(node, ViewKind::Image, -rotation, dst.w, dst.h)) return;
        AheadStill(im.picture, dst.w, dst.h, 0, 0);  // an image is turned when copied
    }

    // The pictures a node's sprite or image that changes size will be drawn with in the
    // next frames: made on the worker while this one is drawn. Where scale tweens of the
    // node or of its parents change it (a popup grows in), the sizes they will give it, a
    // step for each frame to come and the picture at its own size where it will hold still
    // (turned: a still sprite's turned picture is made where it is drawn); else, for one that
    // grew by `growth` since the last frame, the steps of the next two frames at that pace,
    // and for a turned one its turned picture at the size it has now, first, and at the next
    // step's: a size set in steps (the splash's loading bar, turned a quarter) holds still at
    // it in the next frame, which would make that picture itself.
    static constexpr int kTweenAheadFrames = 3;
    void AheadOfGrowth(const Picture& p, const Node* n, ViewKind kind, float w, float h, bool still,
                       Vec2 growth, double angle = 0, int flip = 0) {
        if (!lookAhead || !jobs.threaded() || p.kind == Picture::Kind::None) return;
        Vec2 at;  // the size k frames on
        bool tweened = SizeAfter(n, kind, 1, at);
        if (!tweened && (still || (growth.x == 0 && growth.y == 0))) return;
        bool turned = angle != 0;
        if (!tweened && turned) {
            // The step after this one guessed at the same pace, then this one, first: the frame
            // after a step can come before a busy worker has turned the picture asked now, and
            // the next step then finds its picture made while the sprite held still.
            AheadTurned(p, w + growth.x, h + growth.y, angle, flip);
            AheadTurned(p, w, h, angle, flip);
        }
        Vec2 last{w, h};
        for (int k = 1; k <= (tweened ? kTweenAheadFrames : 2); ++k) {
            if (!tweened)
                at = {w + growth.x * static_cast<float>(k), h + growth.y * static_cast<float>(k)};
            else if (k > 1 && !SizeAfter(n, kind, k, at))
                return;
            bool shown = last.x >= 0.5f && last.y >= 0.5f;
            bool holds = !shown || (std::fabs(at.x - last.x) < 0.5f && std::fabs(at.y - last.y) < 0.5f);
            last = at;
            if (at.x < 0.5f || at.y < 0.5f) {  // not drawn then
                if (!tweened) return;
                continue;
            }
            if (tweened && holds) {
                if (turned) continue;
                int rw = std::clamp(static_cast<int>(std::lround(at.x)), 1, kMaxPictureSide);
                int rh = std::clamp(static_cast<int>(std::lround(at.y)), 1, kMaxPictureSide);
                if (!PictureKey(p, rw, rh)) return;
                key.push_back('S');
                QueueStep(p, rw, rh, tweened, k);
                continue;
            }
            int qw = Quantise(at.x), qh = Quantise(at.y);
            if (!PictureKey(p, qw, qh)) return;
            key.push_back('Q');
            QueueStep(p, qw, qh, tweened, k);
        }
    }

    // A step of a growth under the scratch key, for `ahead` frames on. sure: the size a tween
    // will give it, not a guess: its picture, made, may push out pictures of a screen left to
    // be kept, as it would when made on the frame that draws it, and counts as drawn until
    // that frame has come (the churn of the steps drawn before it would push it out first),
    // one in the cache already too (a step drawn on the way up, for the way down). Steps go
    // before the pictures of screens to come: a scene's hidden parts can keep the workers busy
    // for a second, and the next frame wants its step.
    std::unordered_set<std::string> sureSteps;
    void QueueStep(const Picture& p, int w, int h, bool sure, int ahead) {
        if (sure) {
            if (auto it = index.find(key); it != index.end()) {
                it->second->used = std::max(it->second->used, frames + static_cast<uint64_t>(ahead));
                return;
            }
            if (sureSteps.size() >= kMaxSureSteps) sureSteps.clear();
            sureSteps.insert(key);
        }
        QueueAhead(p, w, h, 0, 0, false, true);
    }
    static constexpr size_t kMaxSureSteps = 64;

    // The size a node's sprite or image will be drawn at, in drawable pixels, after `steps`
    // more engine frames of the scale tweens of it and of its parents, the rest as it is now;
    // false when none of them runs.
    bool SizeAfter(const Node* n, ViewKind kind, int steps, Vec2& size) const {
        if (!engine) return false;
        bool tweened = false;
        Vec3 ls = ScaleAfter(n, steps, tweened);
        if (!tweened) return false;
        if (kind == ViewKind::Sprite) {
            size = {std::fabs(n->sprite->size.x * ls.x) * ppu, std::fabs(n->sprite->size.y * ls.y) * ppu};
        } else {  // as RectPx(WorldRect()) measures it
            size = {n->rectSize.x / kPixelsPerUnit * std::fabs(ls.x) * ppu,
                    n->rectSize.y / kPixelsPerUnit * std::fabs(ls.y) * ppu};
        }
        return true;
    }

    // Node::lossyScale with the scales the tweens (or a node's own simple animation) will have
    // written by then.
    Vec3 ScaleAfter(const Node* n, int steps, bool& tweened) const {
        std::optional<Vec3> s = engine->tweens().ScaleAfter(n, steps, kFrameSeconds);
        if (!s) s = anim::ScaleAfter(n, steps, kFrameSeconds);
        tweened = tweened || s.has_value();
        Vec3 local = s ? *s : n->localScale;
        if (!n->parent()) return local;
        Vec3 p = ScaleAfter(n->parent(), steps, tweened);
        return {p.x * local.x, p.y * local.y, p.z * local.z};
    }

    // Every node of the scene, on the screen or not, hidden or not: what it will need when it
    // shows, at its size now. Most frames hold what the last one held, so the scene is looked
    // over when the number of its nodes changes (a level or a popup came), and now and then;
    // a few nodes a frame, so that no frame pays for a whole scene.
    size_t aheadCursor = 0;
    void LookAhead(const std::vector<DrawEntry>& order) {
        if (!lookAhead || !jobs.threaded()) return;
        if (order.size() != aheadNodes || (aheadCursor >= order.size() && frames % kLookAgainDraws == 0)) {
            aheadNodes = order.size();
            aheadCursor = 0;
            if (looked.size() > 4 * order.size() + 1024) looked.clear();  // most are gone
        }
        for (; aheadCursor < order.size() && Spare(); ++aheadCursor)
            AheadOfSceneNode(order[aheadCursor].node, false);
    }
    // A node's pictures and label at its size now; afresh: even where it was looked at before.
    void AheadOfSceneNode(Node* n, bool afresh) {
        Node* looked = afresh ? nullptr : n;
        if (n->image) AheadImage(*n->image, looked, RectPx(n->WorldRect()), n->rotation(), false);
        if (n->sprite) AheadSprite(*n->sprite, looked, n->lossyScale(), n->rotation());
        if (n->text) AheadText(*n->text, !afresh);
    }

    // The first frame that draws nodes the last one did not (a popup opened, a level built)
    // makes their pictures: a text at a font size new to this thread costs it a millisecond.
    // Those the workers can make are asked of them at the head of their queue, the texts
    // first, each kind in the order they are drawn: the workers take the costliest while
    // this thread draws, and it makes those it comes to before a worker has taken them.
    std::vector<const Node*> shownBefore;  // the last frame's nodes
    std::unordered_set<const Node*> shownScratch;
    bool urgent = false;  // what is queued now is for the frame being drawn
    bool soon = false;    // for one of the next frames: before the other pictures waiting
    // What is queued while it lives is for one of the next frames.
    struct Soon {
        explicit Soon(Impl& m) : m(m), was(m.soon) { m.soon = true; }
        ~Soon() { m.soon = was; }
        Soon(const Soon&) = delete;
        Soon& operator=(const Soon&) = delete;
        Impl& m;
        bool was;
    };
    std::unordered_set<std::string> besideKeys;  // asked for so, for this frame
    struct ForFrame {
        std::string key;
        std::function<Pixels()> make;
        bool text;
    };
    std::vector<ForFrame> forFrame;  // what the walk asks for, queued when it is done
    // The picture under the scratch key, for the frame being drawn.
    void ForThisFrame(std::function<Pixels()> make, bool text) {
        forFrame.push_back({key, std::move(make), text});
        besideKeys.insert(key);
    }
    void AheadOfShown(const std::vector<DrawEntry>& order) {
        besideKeys.clear();
        if (order.size() != shownBefore.size() && lookAhead && jobs.threaded()) {
            shownScratch.clear();
            shownScratch.insert(shownBefore.begin(), shownBefore.end());
            urgent = true;
            size_t fresh = 0;
            for (const DrawEntry& d : order)
                if (!shownScratch.count(d.node)) {
                    AheadOfNode(d.node);
                    ++fresh;
                }
            urgent = false;
            // A frame of nothing but new nodes (a launch, a scene loaded) has nothing on the
            // screen to keep up: it waits for the workers to make its pictures side by side
            // instead of making each itself as it comes to it.
            bool wait = fresh == order.size();
            std::vector<std::string> waitFor;
            // each pushed to the head: the last pushed is taken first
            for (bool texts : {false, true})
                for (auto it = forFrame.rbegin(); it != forFrame.rend(); ++it)
                    if (it->text == texts) {
                        if (wait) waitFor.push_back(it->key);
                        jobs.Queue(std::move(it->key), std::move(it->make), false, true);
                    }
            forFrame.clear();
            if (!waitFor.empty()) jobs.WaitFor(waitFor);
        }
        shownBefore.resize(order.size());
        for (size_t i = 0; i < order.size(); ++i) shownBefore[i] = order[i].node;
    }
    void AheadOfNode(Node* n) {
        if (n->image) AheadImage(*n->image, n, RectPx(n->WorldRect()), n->rotation(), true);
        if (n->sprite) {
            SDL_FPoint at = ToPx(n->position().xy());
            AheadSprite(*n->sprite, n, n->lossyScale(), n->rotation(), &at);
        }
        if (n->text && (!n->ui || OnScreen(RectPx(n->WorldRect())))) AheadText(*n->text, false);
    }

    // Whether the frame being drawn has time left for work for frames to come.
    Uint64 frameStart = 0;
    bool unhurried = false;  // SetLookAhead
    bool Spare() const {
        return unhurried || SDL_GetPerformanceCounter() - frameStart <
                                SDL_GetPerformanceFrequency() * kAheadWorkUs / 1000000;
    }

    // ---- text made ahead ----
    // A coming screen's labels are made on the worker; those with emoji (laid out with this
    // thread's fonts) here, at the end of frames with time to spare, a few at a time.
    struct TextAhead {
        std::string s;
        int px, outline, wrap;
        bool bold;
        TextView::Align align;
    };
    std::deque<TextAhead> textsAhead;
    bool makingTextAhead = false;

    // The font sizes and outline DrawText asks for.
    int TextOutline(const TextView& tv) const {
        return tv.outlineWidth > 0 && tv.outlineColor.a > 0
                   ? std::max(1, static_cast<int>(std::lround(tv.outlineWidth * ref)))
                   : 0;
    }

    // A text's picture does not depend on the node's scale: one that waits at scale 0 to grow
    // in (a popup) is made ahead too. hold: as for a picture, one of a coming screen.
    // hidden: a part of a coming screen that its controllers may show (a popup); its text is
    // asked for when the worker has nothing else to do.
    void AheadText(const TextView& tv, bool scene, bool hidden = false) {
        AheadFont(tv);
        if (tv.text.empty() || (tv.color.a <= 0.002f && tv.outlineColor.a <= 0.002f)) return;
        int px = FontPx(tv.fontSize);
        int wrap = tv.wrapWidth > 0 ? std::max(1, static_cast<int>(std::lround(tv.wrapWidth * ref))) : 0;
        int outline = TextOutline(tv);
        if (scene && !FirstLook(&tv, static_cast<float>(px), static_cast<float>(wrap))) return;
        for (int o : {0, outline}) {
            TextAhead t{tv.text, px, o, wrap, tv.bold, tv.align};
            if (hidden) {
                if (hiddenTexts.size() < kMaxTextsAhead) hiddenTexts.push_back(std::move(t));
            } else {
                AheadOrWait(std::move(t), true);
            }
            if (outline == 0) break;
        }
    }

    // A text for the worker, ahead of the pictures when its queue is full of them, or waiting
    // for room there when even that is refused: made here only when the worker cannot make it
    // (it has emoji, or there is no worker). A label made here in a frame's spare time cost the
    // frame as much as the rest of it (a font size opened, hinted and laid out: up to two
    // milliseconds for a sentence).
    struct TextWaiting {
        TextAhead t;
        bool hold;
    };
    std::deque<TextWaiting> textsWaiting;
    void AheadOrWait(TextAhead t, bool hold) {
        if (QueueText(t, hold)) return;
        bool forWorker = jobs.threaded() && !HasEmoji(t.s);
        if (forWorker) {
            // a queue full of pictures: ahead of them (a label costs a worker little, and the
            // screen it is for wants it as soon as its pictures)
            Soon ahead(*this);
            if (QueueText(t, hold)) return;
        }
        if (!forWorker) {
            if (textsAhead.size() < kMaxTextsAhead) textsAhead.push_back(std::move(t));
        } else if (textsWaiting.size() < kMaxTextsAhead) {
            textsWaiting.push_back({std::move(t), hold});
        }
    }
    // The texts waiting for room in the worker's queue, oldest first, while it takes them.
    void AskWaiting() {
        while (!textsWaiting.empty() && QueueText(textsWaiting.front().t, textsWaiting.front().hold))
            textsWaiting.pop_front();
    }

    // What a coming screen's hidden parts hold: their texts are asked of the worker after what
    // the frame's look found to show, and kept where there is room; their emoji (a glyph costs
    // the worker as much as a large picture) only while it has nothing else to do.
    std::deque<TextAhead> hiddenTexts;
    std::deque<Picture> hiddenEmoji;

    void AheadHidden(const Picture& p) {
        if (p.kind == Picture::Kind::Emoji && !p.emoji.empty() && hiddenEmoji.size() < kMaxTextsAhead)
            hiddenEmoji.push_back(p);
    }

    // all: every one now, however busy the worker is.
    void AskHidden(bool all = false) {
        AskWaiting();
        for (; !hiddenTexts.empty(); hiddenTexts.pop_front())
            AheadOrWait(std::move(hiddenTexts.front()), false);
        for (; !hiddenEmoji.empty() && (all || jobs.queued() == 0); hiddenEmoji.pop_front())
            AheadStrike(hiddenEmoji.front());
    }

    static bool HasEmoji(const std::string& s) {
        if (!MayHoldEmoji(s)) return false;
        std::vector<TextRun> runs = SplitEmojiRuns(s);
        return std::any_of(runs.begin(), runs.end(), [](const TextRun& r) { return r.emoji; });
    }

    // A text without emoji is made on the worker, with fonts of its own, in the pixels TextTex
    // makes here; false when it is not (one with emoji is made here, in frames' spare time).
    bool QueueText(const TextAhead& t, bool hold) {
        if (!jobs.threaded() || HasEmoji(t.s)) return false;
        TextKey(t.s, t.px, t.bold, t.outline, t.wrap, t.align);
        if (Asked(key)) {
            PromoteSoon();
            return true;
        }
        auto make = [fonts = workerFonts, t]() -> Pixels {
            TTF_Font* f = fonts->Text(t.bold, t.px, t.outline);
            return f ? SurfacePixels(RenderPlainText(f, t.s, t.outline, t.wrap, t.align)) : Pixels{};
        };
        if (!urgent) return jobs.Queue(key, std::move(make), hold, soon, soon);
        ForThisFrame(std::move(make), true);
        return true;
    }

    // ---- fonts readied ahead ----
    // The first text drawn at a font size opens the font and runs its hinting program for the
    // size: twice or three times the cost of the text itself. A coming screen's sizes, those of
    // its hidden parts and of texts its controllers will set too, are readied in frames' spare
    // time. A glyph's pixels are the same whenever its font was opened.
    using FontKey = std::tuple<bool, int, int>;  // (bold, px, outline)
    // Each size holds a copy of the font's tables (a fifth of a megabyte), and fonts stay open:
    // only so many are opened ahead (twelve: a popup's label made on the spot at a size not
    // opened cost its first frame a millisecond more with six).
    static constexpr size_t kMaxFontsAhead = 12;
    std::deque<FontKey> fontsAhead;
    std::set<FontKey> fontsAsked;  // queued or opened

    void AheadFont(const TextView& tv) {
        int px = FontPx(tv.fontSize), outline = TextOutline(tv);
        for (int o : {0, outline}) {
            FontKey k{tv.bold, px, o};
            if (fontsAsked.size() < kMaxFontsAhead && !fonts.count(k) && fontsAsked.insert(k).second)
                fontsAhead.push_back(k);
            if (outline == 0) break;
        }
    }

    // Opens a font and loads one glyph, which runs the size's hinting program.
    static TTF_Font* Hinted(TTF_Font* f) {
        int w = 0;
        if (f) TTF_SizeUTF8(f, "0", &w, nullptr);
        return f;
    }
    static TTF_Font* OpenHinted(bool bold, int px, int outline) {
        TTF_Font* f = OpenFont(bold ? kBoldFontPath : kFontPath, px);
        if (f && outline > 0) TTF_SetFontOutline(f, outline);
        return Hinted(f);
    }

    // Fonts readied ahead are opened on a thread of their own (in a frame, the open and the
    // hinting cost up to a millisecond each) and become this thread's when done: a face is used
    // by one thread at a time, that one and then this one.
    std::map<FontKey, std::future<TTF_Font*>> fontsOpening;

    // Readies a queued font: on a thread of its own where the build has threads.
    void ReadyFont(const FontKey& k) {
        if (fonts.count(k) || fontsOpening.count(k)) return;
        auto [bold, px, outline] = k;
        if (!kHasThreads || !jobs.threaded()) {
            Hinted(Font(bold, px, outline));
            return;
        }
        fontsOpening.emplace(k, std::async(kBackgroundLaunch, OpenHinted, bold, px, outline));
    }

    // The font opened ahead under k, waited for, now this thread's; null when none was being
    // opened or it could not be (this thread then opens it, and says why it cannot). k by value:
    // callers pass the key of the entry this erases.
    TTF_Font* OpenedAhead(FontKey k) {
        auto it = fontsOpening.find(k);
        if (it == fontsOpening.end()) return nullptr;
        TTF_Font* f = it->second.get();
        fontsOpening.erase(it);
        if (f) fonts[k] = f;
        return f;
    }

    // Every font being opened ahead, waited for.
    void JoinFonts() {
        while (!fontsOpening.empty()) OpenedAhead(fontsOpening.begin()->first);
    }

    // The fonts opened ahead that are done, taken without waiting.
    void AdoptFonts() {
        for (auto it = fontsOpening.begin(); it != fontsOpening.end();) {
            auto next = std::next(it);
            if (it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
                OpenedAhead(it->first);
            it = next;
        }
    }

    // Makes queued text, then queued fonts, while the frame has time to spare (all of them:
    // until none is left).
    void MakeTextsAhead(bool all = false) {
        while (!textsAhead.empty() && (all || Spare())) {
            TextAhead t = std::move(textsAhead.front());
            textsAhead.pop_front();
            TextKey(t.s, t.px, t.bold, t.outline, t.wrap, t.align);
            if (index.count(key)) continue;
            makingTextAhead = true;
            TextTex(t.s, t.px, t.bold, t.outline, t.wrap, t.align);
            makingTextAhead = false;
            // Kept with the coming screen's pictures, where there is room.
            auto it = index.find(key);
            if (it == index.end() || it->second->aheadUntil > 0 || !MakeAheadRoom(it->second->bytes))
                continue;
            Entry& e = *it->second;
            stats.cacheBytes -= e.bytes;
            aheadBytes += e.bytes;
            e.used = 0;
            e.uses = 0;
            HoldAhead(e);
        }
        while (textsAhead.empty() && !fontsAhead.empty() && (all || Spare())) {
            ReadyFont(fontsAhead.front());
            fontsAhead.pop_front();
        }
    }

    // Templates the game is about to build (the next level, the scene a splash loads): their
    // pictures at the size they will be drawn, placed as they will be under their parent.
    // Under a parent, where they will stand does not matter (a level slides in); a scene's
    // nodes off the screen (panels waiting at the side) are left until they come.
    uint64_t comingSeen = 0;           // the newest of the engine's coming templates looked at
    const Engine* comingOf = nullptr;  // whose
    // The template being looked over, a few nodes a frame: where each of its nodes will
    // stand, scaled and turned, as far as the walk has come.
    struct Place {
        Vec3 position, scale;
        float rotation;
        bool active;
    };
    std::shared_ptr<const Proto> comingProto;
    Ref<Node> comingParent;
    bool comingPlaced = false;  // a scene: its nodes' places on the screen are known
    Place comingTop{};
    std::vector<Place> comingAt;

    void AheadOfComing(Engine& e) {
        if (!lookAhead || !jobs.threaded()) return;
        if (comingOf != &e) {
            comingSeen = 0;
            comingProto.reset();
            partNodes.clear();
        }
        comingOf = &e;
        for (const Engine::Coming& c : e.coming()) {
            if (c.id > comingSeen && c.part) {
                comingSeen = c.id;
                c.part->Walk([&](Node* n) {
                    if (partNodes.size() < kMaxPartNodes) partNodes.emplace_back(n);
                });
                continue;
            }
            if (c.id <= comingSeen || !c.proto || !(c.asRoot || c.parent)) continue;
            comingSeen = c.id;  // the newest told goes first; one told before it is left
            const Node* parent = c.parent.get();
            comingProto = c.proto;
            comingParent = c.parent;
            comingPlaced = !parent;
            comingTop = {{},
                         parent ? parent->lossyScale() : Vec3{1, 1, 1},
                         parent ? parent->rotation() : 0,
                         !parent || parent->activeInHierarchy()};
            comingAt.clear();
        }
        AheadOfParts();
        if (comingProto) AheadOfProto();
    }

    // The nodes of parts of the scene that show in a moment: their pictures and labels at the
    // head of the workers' queue (those queued already for screens to come moved there), ahead
    // of the rest of the scene's that the frames' look over it asks for, in frames' spare time
    // (the level grid is a few hundred nodes). Each is looked at afresh, whether or not that
    // look came to it: what it made may have been let go since (the grid's labels while a
    // level played).
    static constexpr size_t kMaxPartNodes = 4096;
    std::deque<Ref<Node>> partNodes;
    void AheadOfParts() {
        Soon ahead(*this);
        for (; !partNodes.empty() && Spare(); partNodes.pop_front())
            if (Node* n = partNodes.front().get(); n && !n->destroyed()) AheadOfSceneNode(n, true);
    }

    void AheadOfProto() {
        const Proto& p = *comingProto;
        if (!comingPlaced && !comingParent) {  // the parent went: nothing will be built there
            comingProto.reset();
            return;
        }
        while (comingAt.size() < p.nodes.size() && Spare()) {
            size_t i = comingAt.size();
            const ProtoNode& n = p.nodes[i];
            const Place& up =
                n.parent >= 0 && static_cast<size_t>(n.parent) < i ? comingAt[n.parent] : comingTop;
            // As Node::TransformPoint places a child.
            float a = up.rotation * kDegToRad, lx = n.position.x * up.scale.x, ly = n.position.y * up.scale.y;
            Vec2 v{lx * std::cos(a) - ly * std::sin(a), lx * std::sin(a) + ly * std::cos(a)};
            comingAt.push_back({{up.position.x + v.x, up.position.y + v.y, 0},
                                {up.scale.x * n.scale.x, up.scale.y * n.scale.y, up.scale.z * n.scale.z},
                                up.rotation + n.rotation,
                                up.active && n.active});
            const Place me = comingAt.back();
            if (!me.active) {
                // A part the controllers will show (a popup), or set the text of: its font now,
                // its emoji and text later.
                if (n.sprite) AheadHidden(n.sprite->picture);
                if (n.image) AheadHidden(n.image->picture);
                if (n.text) AheadText(*n.text, false, true);
                continue;
            }
            SDL_FPoint c = ToPx(me.position.xy());
            if (n.image) {
                float w = n.rectSize.x / kPixelsPerUnit * std::fabs(me.scale.x) * ppu;
                float h = n.rectSize.y / kPixelsPerUnit * std::fabs(me.scale.y) * ppu;
                AheadImage(*n.image, nullptr, {c.x - w / 2, c.y - h / 2, w, h}, me.rotation, comingPlaced);
            }
            if (n.sprite) AheadSprite(*n.sprite, nullptr, me.scale, me.rotation, comingPlaced ? &c : nullptr);
            if (n.text) AheadText(*n.text, false, comingPlaced && !OnScreen({c.x - 1, c.y - 1, 2, 2}));
        }
        if (comingAt.size() >= p.nodes.size()) comingProto.reset();
    }

    // What the worker made since the last frame joins the cache. A coming screen's
    // pictures wait in room of their own (AheadBudget) until they
    // are drawn or their time is up, so neither the screen that shows now nor the churn of
    // its animations pushes them out. A step of a growth takes room only other steps held,
    // and is kept through this frame.
    size_t aheadBytes = 0;
    size_t AheadBudget() const { return budget / 8 * 3; }  // three screens at the default budget
    // What the worker finished and is not in the cache yet: uploaded while frames have time to
    // spare, the rest waits (a frame that needs one takes it from here).
    std::deque<std::pair<std::string, MadePicture>> finished;
    std::unordered_map<std::string, size_t> finishedCount;  // keys in `finished`

    std::optional<MadePicture> TakeFinished(const std::string& k) {
        if (!finishedCount.count(k)) return std::nullopt;
        auto it = std::find_if(finished.begin(), finished.end(), [&](const auto& f) { return f.first == k; });
        MadePicture made = std::move(it->second);
        finished.erase(it);
        finishedCount.erase(k);
        return made;
    }

    // A picture the worker made (waited for if it is being made), for a frame that needs it.
    std::optional<MadePicture> TakeAhead(const std::string& k) {
        if (std::optional<MadePicture> made = TakeFinished(k)) return made;
        return jobs.Take(k);
    }

    void AdoptAhead() {
        AdoptFonts();
        if (!lookAhead) return;
        if (aheadBytes > 0 && aheadDue <= frames) {
            aheadDue = UINT64_MAX;
            for (Entry& e : lru) {
                if (e.aheadUntil == 0) continue;
                if (e.aheadUntil <= frames)
                    Settle(e);  // not drawn in time
                else
                    aheadDue = std::min(aheadDue, e.aheadUntil);
            }
        }
        for (auto& f : jobs.TakeFinished())
            if (!AdoptStrike(f.first, f.second) && finishedCount.emplace(f.first, 1).second)
                finished.push_back(std::move(f));
        while (Spare()) {
            if (!uploading) {
                if (finished.empty()) break;
                auto [k, made] = std::move(finished.front());
                finished.pop_front();
                finishedCount.erase(k);
                if (index.count(k) || made.pixels.w <= 0 || made.pixels.h <= 0) {
                    DropMade(made);
                    continue;
                }
                size_t bytes = static_cast<size_t>(made.pixels.w) * made.pixels.h * 4;
                // Room first: the pages of what is let go for it are those of its texture.
                if (bytes > budget / kMaxShareOfBudget || !MakeRoom(k, bytes, made.hold)) {
                    DropMade(made);
                    sureSteps.erase(k);
                    continue;
                }
                Tex t = MakeTexture(made.pixels.w, made.pixels.h, made.opaque);
                if (!t.t) continue;
                uploading = Uploading{std::move(k), std::move(made), t, 0};
            }
            if (UploadRows(false)) {
                Uploading whole = std::move(*uploading);
                uploading.reset();
                Keep(std::move(whole));
            }
        }
        Trim();
    }

    // A picture from a worker that no texture is made of: its pixels and the memory made
    // ready for its texture are let go.
    void DropMade(MadePicture& made) {
        ForgoTextureMemory(&made.pixels);
        jobs.Discard(std::move(made.pixels));
    }

    // A picture the worker made, going into its texture a band of rows at a time: a big one
    // copied at once would take a frame's time by itself.
    struct Uploading {
        std::string key;
        MadePicture made;
        Tex tex;
        int rows = 0;  // copied so far
    };
    std::optional<Uploading> uploading;

    // Copies rows while the frame has time (all of them: until none is left); true when the
    // picture is whole.
    bool UploadRows(bool all) {
        Uploading& u = *uploading;
        const Pixels& p = u.made.pixels;
        int band = std::max(1, static_cast<int>(kUploadBandBytes / (static_cast<size_t>(p.w) * 4)));
        while (u.rows < p.h && (all || Spare())) {
            int n = std::min(band, p.h - u.rows);
            SDL_Rect r{0, u.rows, p.w, n};
            SDL_UpdateTexture(u.tex.t, &r, &p.argb[static_cast<size_t>(u.rows) * p.w], p.w * 4);
            u.rows += n;
        }
        return u.rows >= p.h;
    }

    // Room in the cache for a picture from the worker: a coming screen's in room of its own
    // (made where no picture of the last frame is), a step of a growth only in room other
    // passing steps held (a sure one: or pictures of a screen left).
    bool MakeRoom(const std::string& k, size_t bytes, bool hold) {
        if (index.count(k)) return false;
        if (hold) return MakeAheadRoom(bytes) && Evict(bytes, true);
        return Evict(bytes, true, sureSteps.count(k) ? 1 : 0);
    }

    // A whole picture from the worker into the cache, where there is room still.
    void Keep(Uploading u) {
        jobs.Discard(std::move(u.made.pixels));
        size_t bytes = static_cast<size_t>(u.tex.w) * u.tex.h * 4;
        bool hold = u.made.hold;
        bool sure = sureSteps.count(u.key) > 0, room = MakeRoom(u.key, bytes, hold);
        sureSteps.erase(u.key);
        if (!room) {
            SDL_DestroyTexture(u.tex.t);
            return;
        }
        uint64_t used = hold ? 0 : sure ? frames + kTweenAheadFrames : frames;
        lru.push_front({std::move(u.key), u.tex, bytes, used, 0, 0});
        if (hold) HoldAhead(lru.front());
        index.emplace(lru.front().key, lru.begin());
        (hold ? aheadBytes : stats.cacheBytes) += bytes;
    }

    // A picture made ahead is kept before others until it is drawn or this many draws pass.
    void HoldAhead(Entry& e) {
        e.aheadUntil = frames + kAheadKeptDraws;
        aheadDue = std::min(aheadDue, e.aheadUntil);
    }
    // No picture made ahead runs out of its time before this draw: the cache is not looked
    // through for them until then (thousands of entries, every frame).
    uint64_t aheadDue = UINT64_MAX;

    // A picture made ahead that was drawn, or not in time, becomes one of the cache's own.
    void Settle(Entry& e) {
        e.aheadUntil = 0;
        aheadBytes -= e.bytes;
        stats.cacheBytes += e.bytes;
    }

    // First come, first kept: a scene's pictures are foreseen in the order they are drawn,
    // the backdrop first.
    bool AheadRoom(size_t bytes) const { return aheadBytes + bytes <= AheadBudget(); }

    // Room for one more: when the room is full, the pictures of a screen foreseen a while ago
    // that has not come (the parts of a scene that stayed hidden) go back among the cache's
    // own, the oldest first. A screen's pictures come within a few frames of each other, so
    // among them the first come is still the first kept.
    bool MakeAheadRoom(size_t bytes) {
        if (AheadRoom(bytes)) return true;
        std::vector<Entry*> stale;
        for (Entry& e : lru)
            if (e.aheadUntil > 0 && e.aheadUntil + kAheadStaleDraws <= frames + kAheadKeptDraws)
                stale.push_back(&e);
        std::sort(stale.begin(), stale.end(),
                  [](const Entry* a, const Entry* b) { return a->aheadUntil < b->aheadUntil; });
        for (Entry* e : stale) {
            if (AheadRoom(bytes)) break;
            Settle(*e);
        }
        return AheadRoom(bytes);
    }

    // Text in white, tinted when drawn. outline > 0: the outline alone, that much wider.
    // Emoji in the text are drawn in colour on a second layer of the same size (*emoji), so
    // that the tint colours the letters only; null when the text has none.
    void TextKey(const std::string& s, int px, bool bold, int outline, int wrap, TextView::Align align) {
        key.clear();
        key.push_back('T');
        AppendPod(key, px);
        AppendPod(key, bold);
        AppendPod(key, outline);
        AppendPod(key, wrap);
        AppendPod(key, align);
        key += s;
    }

    Tex TextTex(const std::string& s, int px, bool bold, int outline, int wrap, TextView::Align align,
                Tex* emoji = nullptr) {
        if (emoji) *emoji = {};
        TextKey(s, px, bold, outline, wrap, align);
        Tex body = Cached([&]() -> Tex {
            pendingEmoji = {};
            if (MayHoldEmoji(s)) {
                std::vector<TextRun> runs = SplitEmojiRuns(s);
                bool any = std::any_of(runs.begin(), runs.end(), [](const TextRun& r) { return r.emoji; });
                Pixels text;
                if (any && ComposeMixed(runs, px, bold, outline, wrap, align, text, pendingEmoji)) {
                    Tex t = Upload(text);
                    t.emojiLayer = outline == 0;
                    return t;
                }
            }
            TTF_Font* f = Font(bold, px, outline);
            if (!f) return {};
            return UploadSurface(RenderPlainText(f, s, outline, wrap, align));
        });
        if (emoji && body.emojiLayer) {
            key.push_back('E');
            *emoji = Cached([&]() -> Tex {
                if (pendingEmoji.argb.empty()) {  // the layer was dropped while the text stayed
                    Pixels text;
                    ComposeMixed(SplitEmojiRuns(s), px, bold, outline, wrap, align, text, pendingEmoji);
                }
                return Upload(pendingEmoji);
            });
        }
        pendingEmoji = {};
        return body;
    }

    // Every emoji is three or four bytes long in UTF-8; most labels are plain text.
    static bool MayHoldEmoji(const std::string& s) {
        return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xE2; });
    }

    // Lays out text with emoji runs: the letters in DejaVu Sans, the emoji from the colour
    // font's bitmaps scaled to the letters' em size, all on one baseline per line. Breaks at
    // the text's newlines and, when wrap > 0, between words. Letters go to `text` (white,
    // with the outline font when outline > 0, padded by it all round), emoji to `emoji` at the
    // same places. False when a font is missing: the caller draws it as plain text then.
    bool ComposeMixed(const std::vector<TextRun>& runs, int px, bool bold, int outline, int wrap,
                      TextView::Align align, Pixels& text, Pixels& emoji) {
        TTF_Font* f = Font(bold, px, 0);
        TTF_Font* drawFont = outline > 0 ? Font(bold, px, outline) : f;
        TTF_Font* ef = EmojiFont();
        if (!f || !drawFont || !ef) return false;
        const float scale = static_cast<float>(px) / kEmojiStrike;
        struct Piece {
            std::string s;
            bool emoji = false;
            SDL_Surface* surface = nullptr;  // the emoji at the font's own size
            int w = 0;
        };
        struct Word {
            std::vector<Piece> pieces;
            int w = 0;
            bool newline = false;  // a break before this word
            bool space = false;    // a space before this word
        };
        std::vector<Word> words(1);
        auto flushWord = [&](bool newline, bool space) {
            Word w;
            w.newline = newline;
            w.space = space;
            words.push_back(std::move(w));
        };
        for (const TextRun& r : runs) {
            if (r.emoji) {
                Piece p{r.text, true, nullptr, 0};
                words.back().pieces.push_back(std::move(p));
                continue;
            }
            std::string cur;
            auto flushText = [&] {
                if (!cur.empty()) words.back().pieces.push_back({cur, false, nullptr, 0});
                cur.clear();
            };
            for (char c : r.text) {
                if (c == '\n' || c == ' ') {
                    flushText();
                    flushWord(c == '\n', c == ' ');
                } else {
                    cur.push_back(c);
                }
            }
            flushText();
        }
        int spaceW = 0;
        TTF_SizeUTF8(f, " ", &spaceW, nullptr);
        int emojiAscent = static_cast<int>(std::lround(TTF_FontAscent(ef) * scale));
        int emojiDescent = static_cast<int>(std::lround(-TTF_FontDescent(ef) * scale));
        for (Word& w : words)
            for (Piece& p : w.pieces) {
                if (p.emoji) {
                    ++stats.glyphsMade;
                    p.surface =
                        ToArgb(TTF_RenderUTF8_Blended(ef, p.s.c_str(), SDL_Color{255, 255, 255, 255}));
                    if (p.surface) p.w = std::max(1, static_cast<int>(std::lround(p.surface->w * scale)));
                } else {
                    TTF_SizeUTF8(f, p.s.c_str(), &p.w, nullptr);
                }
                w.w += p.w;
            }
        // Lines of words, greedy.
        struct Line {
            size_t first = 0, last = 0;  // words [first, last)
            int w = 0;
        };
        std::vector<Line> lines;
        for (size_t i = 0; i < words.size(); ++i) {
            const Word& w = words[i];
            bool fresh = lines.empty() || w.newline;
            if (!fresh && wrap > 0 && lines.back().last > lines.back().first &&
                lines.back().w + (w.space ? spaceW : 0) + w.w > wrap)
                fresh = true;
            if (fresh) {
                lines.push_back({i, i, 0});
                lines.back().w = w.w;  // a space that broke the line is not drawn
            } else {
                lines.back().w += (w.space ? spaceW : 0) + w.w;
            }
            lines.back().last = i + 1;
        }
        int ascent = std::max(TTF_FontAscent(f), emojiAscent);
        int lineH = std::max(TTF_FontLineSkip(f), ascent + std::max(-TTF_FontDescent(f), emojiDescent));
        int width = 1;
        for (const Line& l : lines) width = std::max(width, l.w);
        int height = std::max(1, static_cast<int>(lines.size()) * lineH);
        int pad = outline;
        text = {width + 2 * pad, height + 2 * pad, {}};
        text.argb.assign(static_cast<size_t>(text.w) * text.h, 0);
        emoji = {text.w, text.h, {}};
        emoji.argb.assign(text.argb.size(), 0);
        for (size_t li = 0; li < lines.size(); ++li) {
            const Line& l = lines[li];
            int x = align == TextView::Align::Left    ? 0
                    : align == TextView::Align::Right ? width - l.w
                                                      : (width - l.w) / 2;
            int baseline = static_cast<int>(li) * lineH + ascent;
            for (size_t wi = l.first; wi < l.last; ++wi) {
                const Word& w = words[wi];
                if (wi != l.first && w.space) x += spaceW;
                for (const Piece& p : w.pieces) {
                    if (p.emoji && p.surface) {
                        int h = std::max(1, static_cast<int>(std::lround(p.surface->h * scale)));
                        Pixels g = Resample(static_cast<const uint32_t*>(p.surface->pixels), p.surface->w,
                                            p.surface->h, p.surface->pitch / 4, p.w, h);
                        Over(emoji, g, x + pad, baseline - emojiAscent + pad);
                    } else if (!p.emoji && !p.s.empty()) {
                        SDL_Surface* g = ToArgb(
                            TTF_RenderUTF8_Blended(drawFont, p.s.c_str(), SDL_Color{255, 255, 255, 255}));
                        if (g) {
                            // The outline font's pictures are wider by the outline on each side.
                            Over(text, static_cast<const uint32_t*>(g->pixels), g->w, g->h, g->pitch / 4,
                                 x + pad - outline, baseline - TTF_FontAscent(f) + pad - outline);
                            SDL_FreeSurface(g);
                        }
                    }
                    x += p.w;
                }
            }
        }
        for (Word& w : words)
            for (Piece& p : w.pieces)
                if (p.surface) SDL_FreeSurface(p.surface);
        return true;
    }

    // src laid over dst with its top left at (x, y), straight alpha.
    static void Over(Pixels& dst, const uint32_t* src, int sw, int sh, int pitch, int x, int y) {
        for (int sy = 0; sy < sh; ++sy) {
            int dy = y + sy;
            if (dy < 0 || dy >= dst.h) continue;
            for (int sx = 0; sx < sw; ++sx) {
                int dx = x + sx;
                if (dx < 0 || dx >= dst.w) continue;
                uint32_t s = src[static_cast<size_t>(sy) * pitch + sx];
                uint32_t sa = s >> 24;
                if (sa == 0) continue;
                uint32_t& d = dst.argb[static_cast<size_t>(dy) * dst.w + dx];
                uint32_t da = d >> 24;
                if (sa == 255 || da == 0) {
                    d = s;
                    continue;
                }
                // out = s + d (1 - sa), in straight alpha
                float a = sa / 255.0f, b = da / 255.0f * (1 - a), oa = a + b;
                auto ch = [&](int shift) {
                    float v = (((s >> shift) & 255) * a + ((d >> shift) & 255) * b) / oa;
                    return static_cast<uint32_t>(std::lround(v)) << shift;
                };
                d = static_cast<uint32_t>(std::lround(oa * 255)) << 24 | ch(16) | ch(8) | ch(0);
            }
        }
    }
    static void Over(Pixels& dst, const Pixels& src, int x, int y) {
        Over(dst, src.argb.data(), src.w, src.h, src.w, x, y);
    }

    // ---- layout ----
    void UpdateLayout() {
        int w = kDefaultWidth, h = kDefaultHeight;
        if (!headless && sdl) SDL_GetRendererOutputSize(sdl, &w, &h);
        if (w == drawW && h == drawH) return;
        drawW = w;
        drawH = h;
        fullRedraw = true;
        PixelRect a = LetterboxArea(w, h);
        if (a.w != area.w || a.h != area.h) {
            // Every picture and font was made for the old size.
            DropTextures();
            DropFonts();
        }
        area = a;
        if (!budgetSet) {
            // Eight screens of pictures: a level with its backdrop, the screens around it and
            // what a transition shows. More only keeps one-off pictures (the steps of a
            // popup's growth) that are never asked for again.
            budget = std::max(kDefaultCacheBudget, static_cast<size_t>(area.w) * area.h * 4 * 8);
            Trim();
        }
        ppu = static_cast<float>(area.h) / 10.0f;
        ref = static_cast<float>(area.h) / kCanvasHeight;
    }

    void SetCamera(Engine& e) {
        e.camera().pixelWidth = std::max(1, area.w);
        e.camera().pixelHeight = std::max(1, area.h);
    }

    // The game area in window coordinates, which mouse and touch events use.
    PixelRect AreaInWindow() const {
        if (!window || drawW <= 0 || drawH <= 0) return area;
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        double sx = static_cast<double>(ww) / drawW, sy = static_cast<double>(wh) / drawH;
        return {static_cast<int>(std::lround(area.x * sx)), static_cast<int>(std::lround(area.y * sy)),
                static_cast<int>(std::lround(area.w * sx)), static_cast<int>(std::lround(area.h * sy))};
    }

    SDL_FPoint ToPx(Vec2 w) const {
        return {static_cast<float>(area.x) + static_cast<float>(area.w) * 0.5f + (w.x - cam.x) * ppu,
                static_cast<float>(area.y) + static_cast<float>(area.h) * 0.5f - (w.y - cam.y) * ppu};
    }

    SDL_FRect RectPx(const Rect& r) const {
        SDL_FPoint tl = ToPx({r.x, r.y + r.h});
        return {tl.x, tl.y, r.w * ppu, r.h * ppu};
    }

    // ---- drawing ----
    void SetClip(const SDL_Rect& r) { curClip = r; }

    // ---- writing the frame down ----
    void Push(DrawCmd c) {
        c.clip = curClip;
        SDL_Rect b;
        if (c.kind == DrawCmd::Kind::CopyEx) {
            // The turned place's box, a pixel wider all round for the resampling.
            double a = c.angle * kDegToRad;
            float cx = c.hasCentre ? c.fr.x + c.centre.x : c.fr.x + c.fr.w / 2;
            float cy = c.hasCentre ? c.fr.y + c.centre.y : c.fr.y + c.fr.h / 2;
            float xs[4] = {c.fr.x, c.fr.x + c.fr.w, c.fr.x + c.fr.w, c.fr.x};
            float ys[4] = {c.fr.y, c.fr.y, c.fr.y + c.fr.h, c.fr.y + c.fr.h};
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (int i = 0; i < 4; ++i) {
                float dx = xs[i] - cx, dy = ys[i] - cy;
                float x = cx + static_cast<float>(dx * std::cos(a) - dy * std::sin(a));
                float y = cy + static_cast<float>(dx * std::sin(a) + dy * std::cos(a));
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
            int ix = static_cast<int>(std::floor(x0)) - 2, iy = static_cast<int>(std::floor(y0)) - 2;
            b = {ix, iy, static_cast<int>(std::ceil(x1)) + 2 - ix, static_cast<int>(std::ceil(y1)) + 2 - iy};
        } else if (c.fractional) {
            int ix = static_cast<int>(std::floor(c.fr.x)) - 1, iy = static_cast<int>(std::floor(c.fr.y)) - 1;
            b = {ix, iy, static_cast<int>(std::ceil(c.fr.x + c.fr.w)) + 1 - ix,
                 static_cast<int>(std::ceil(c.fr.y + c.fr.h)) + 1 - iy};
        } else {
            b = c.r;
        }
        c.bounds = Intersect(b, c.clip);
        if (c.bounds.w <= 0 || c.bounds.h <= 0) return;
        cmds.push_back(c);
    }

    void Replay(const DrawCmd& c, const SDL_Rect& within) {
        SDL_Rect r = Intersect(c.clip, within);
        if (r.w <= 0 || r.h <= 0) return;
        if (c.kind == DrawCmd::Kind::Copy && OwnCopy(c, r)) return;
        if (c.kind == DrawCmd::Kind::CopyEx && OwnCopyEx(c, r)) return;
        if (c.kind == DrawCmd::Kind::Fill && OwnFill(c, r)) return;
        if (c.kind == DrawCmd::Kind::Rows) {
            FillRows(c, r);
            return;
        }
        SDL_RenderSetClipRect(sdl, &r);
        switch (c.kind) {
            case DrawCmd::Kind::Copy:
                SDL_SetTextureColorMod(c.tex, c.c[0], c.c[1], c.c[2]);
                SDL_SetTextureAlphaMod(c.tex, c.c[3]);
                SDL_SetTextureBlendMode(c.tex, c.blend);
                if (c.flip == 0)
                    SDL_RenderCopy(sdl, c.tex, nullptr, &c.r);
                else
                    SDL_RenderCopyEx(sdl, c.tex, nullptr, &c.r, 0, nullptr,
                                     static_cast<SDL_RendererFlip>(c.flip));
                break;
            case DrawCmd::Kind::CopyEx:
                SDL_SetTextureColorMod(c.tex, c.c[0], c.c[1], c.c[2]);
                SDL_SetTextureAlphaMod(c.tex, c.c[3]);
                SDL_SetTextureBlendMode(c.tex, c.blend);
                SDL_RenderCopyExF(sdl, c.tex, nullptr, &c.fr, c.angle, c.hasCentre ? &c.centre : nullptr,
                                  static_cast<SDL_RendererFlip>(c.flip));
                break;
            case DrawCmd::Kind::Blend:
                BlendInPlace(c, Intersect(r, c.r));
                break;
            case DrawCmd::Kind::Fill:
                SDL_SetRenderDrawBlendMode(sdl, c.blend);
                SDL_SetRenderDrawColor(sdl, c.c[0], c.c[1], c.c[2], c.c[3]);
                if (c.fractional)
                    SDL_RenderFillRectF(sdl, &c.fr);
                else
                    SDL_RenderFillRect(sdl, &c.r);
                break;
            case DrawCmd::Kind::Rows:
                break;
        }
    }

    void PushFill(const SDL_FRect& f, Color col, SDL_BlendMode blend) {
        DrawCmd c;
        c.kind = DrawCmd::Kind::Fill;
        c.fr = f;
        c.fractional = true;
        c.c[0] = Byte(col.r), c.c[1] = Byte(col.g), c.c[2] = Byte(col.b), c.c[3] = Byte(col.a);
        c.blend = blend;
        Push(c);
    }

    // Whether a box, turned about its centre, can touch the game area.
    bool OnScreen(const SDL_FRect& d) const {
        float cx = d.x + d.w / 2, cy = d.y + d.h / 2, r = std::sqrt(d.w * d.w + d.h * d.h) / 2;
        return cx + r >= area.x && cx - r <= area.x + area.w && cy + r >= area.y && cy - r <= area.y + area.h;
    }

    void Blit(const Tex& t, const SDL_FRect& dst, double angle, const SDL_FPoint* centre, int flip,
              Color tint) {
        if (!t.t || tint.a <= 0.002f || dst.w <= 0 || dst.h <= 0) return;
        DrawCmd c;
        c.tex = t.t;
        c.texId = t.id;
        c.texW = t.w;
        c.texH = t.h;
        c.readable = t.readable;
        c.c[0] = Byte(tint.r), c.c[1] = Byte(tint.g), c.c[2] = Byte(tint.b), c.c[3] = Byte(tint.a);
        c.flip = flip;
        if (angle == 0) {
            // Whole pixels: the software renderer cuts a fractional place down to a whole one
            // while a GPU filters between texels, so only a copy that lands on the pixel grid
            // looks the same in both (and sharp). A texture within a pixel of the place it
            // fills is copied at its own size, centred where it was asked for.
            SDL_Rect r;
            if (!CopyPlace(dst, t.w, t.h, r) && (r.w <= 0 || r.h <= 0)) return;
            // An opaque picture copied untinted at its own size covers what is under it: a
            // plain copy, several times cheaper than the blend and the same pixels. (Scaled,
            // a blended copy samples the nearest texel and an unblended one filters, so those
            // keep the blend.)
            bool own = r.w == t.w && r.h == t.h;
            bool plain = t.opaque && flip == 0 && own && Byte(tint.r) == 255 && Byte(tint.g) == 255 &&
                         Byte(tint.b) == 255 && Byte(tint.a) == 255;
            c.kind = DrawCmd::Kind::Copy;
            c.r = r;
            c.blend = plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            c.exactInPart = own && flip == 0;
        } else {
            c.kind = DrawCmd::Kind::CopyEx;
            c.fr = dst;
            c.angle = angle;
            if (centre) c.centre = *centre;
            c.hasCentre = centre != nullptr;
            c.exactInPart = false;
        }
        Push(c);
        ++stats.drawn;
    }

    static int Flips(bool x, bool y) { return (x ? SDL_FLIP_HORIZONTAL : 0) | (y ? SDL_FLIP_VERTICAL : 0); }

    // Where a masked sprite's parent shows, axis-aligned, in drawable pixels.
    // The mask is the parent, or the sprite's own mask node, which masks only while it is
    // active (and not at all once it is gone).
    bool MaskHole(Node* n, SDL_Rect& hole) const {
        const SpriteView& sv = *n->sprite;
        Node* p = sv.maskByNode ? sv.maskNode.get() : n->parent();
        if (!p || (sv.maskByNode && (p->destroyed() || !p->activeInHierarchy()))) return false;
        SDL_FRect r;
        if (p->sprite) {
            Vec3 s = p->lossyScale();
            float w = std::fabs(p->sprite->size.x * s.x), h = std::fabs(p->sprite->size.y * s.y);
            float a = p->rotation() * kDegToRad;
            float bw = std::fabs(w * std::cos(a)) + std::fabs(h * std::sin(a));
            float bh = std::fabs(w * std::sin(a)) + std::fabs(h * std::cos(a));
            Vec3 c = p->position();
            r = RectPx({c.x - bw / 2, c.y - bh / 2, bw, bh});
        } else if (p->image) {
            r = RectPx(p->WorldRect());
        } else {
            return false;
        }
        int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
        int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
        hole = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        return true;
    }

    // Whether a picture stands as it stood in the last engine frame (or was not drawn then):
    // same angle, same size. Then a texture at its own size, turned if need be, is worth
    // keeping; one that keeps turning or growing shares stepped textures instead. Counted in
    // engine frames, not draws, so that a headless run that draws only its screenshots
    // judges as a window that draws every frame does.
    // Kept by the node's handle (slot and generation), not by the view's address: a node
    // made where a destroyed one lay would otherwise take on its judgement, and where the
    // allocator puts things differs from run to run, so two runs of one script drew some
    // frames differently.
    struct Turn {
        double angle;
        float w, h;
        uint64_t seen;
        bool changed = false;  // in the frame it was last seen
    };
    static uint64_t TurnKey(const Node* n, ViewKind kind) {
        // Slots are few (live objects); 31 bits of generation is more than any run reaches.
        return (uint64_t{n->slot()} << 32) | (uint64_t{n->generation() & 0x7fffffffu} << 1) |
               static_cast<uint64_t>(kind);
    }
    std::unordered_map<uint64_t, Turn> turns;  // by node and view: a node's sprite and image apart
    uint64_t frames = 0;                       // draws, for the sweep of old entries
    uint64_t now = 0;                          // the engine frame being drawn

    // growth: set to how much w and h grew since the last engine frame (zero when it was
    // not drawn then).
    bool HoldsStill(const Node* n, ViewKind kind, double angle, float w, float h, Vec2* growth = nullptr) {
        auto [it, fresh] = turns.try_emplace(TurnKey(n, kind), Turn{angle, w, h, now});
        const Turn& t = it->second;
        bool holds =
            fresh || t.seen + 1 < now ||
            (std::fabs(t.angle - angle) < 0.05 && std::fabs(t.w - w) < 0.5f && std::fabs(t.h - h) < 0.5f);
        if (growth) *growth = fresh || t.seen + 1 != now ? Vec2{} : Vec2{w - t.w, h - t.h};
        it->second = {angle, w, h, now, !holds};
        return holds;
    }

    // Whether a node's picture is changing size or angle (judged in this frame's drawing, or
    // against the last one's): it shares stepped textures then.
    bool Changing(const Node* n, ViewKind kind, double angle, float w, float h) const {
        if (!n) return false;  // a template's: not drawn yet
        auto it = turns.find(TurnKey(n, kind));
        if (it == turns.end() || it->second.seen + 1 < now) return false;
        const Turn& t = it->second;
        if (t.seen == now) return t.changed;
        return std::fabs(t.angle - angle) >= 0.05 || std::fabs(t.w - w) >= 0.5f || std::fabs(t.h - h) >= 0.5f;
    }

    void ForgetOldTurns() {
        if (frames % 120 != 0) return;
        for (auto it = turns.begin(); it != turns.end();)
            it = it->second.seen + 1 < now ? turns.erase(it) : std::next(it);
    }

    // A rectangle of one colour: every pixel of its picture is the same, so it is filled
    // where it shows instead of rasterised at its whole size (the transition's curtain
    // panels are many screens wide). The pixels are those a copy of its picture gives: the
    // same place, the same colour, the same blend.
    static bool SolidRect(const Picture& p) {
        const Shape& s = p.shape;
        return p.kind == Picture::Kind::Shape && s.kind == Shape::Kind::Rect && !s.gradient &&
               (s.outline.a <= 0 || s.outlineWidth <= 0);
    }

    // Where a tw x th texture copied to dst lands, and whether it is copied at its own size
    // (within a pixel of the place, centred on it) rather than scaled to the place rounded.
    static bool CopyPlace(const SDL_FRect& dst, int tw, int th, SDL_Rect& r) {
        if (std::fabs(dst.w - float(tw)) < 1 && std::fabs(dst.h - float(th)) < 1) {
            r = {static_cast<int>(std::floor(dst.x + (dst.w - float(tw)) / 2 + 0.5f)),
                 static_cast<int>(std::floor(dst.y + (dst.h - float(th)) / 2 + 0.5f)), tw, th};
            return true;
        }
        int x0 = static_cast<int>(std::lround(dst.x)), y0 = static_cast<int>(std::lround(dst.y));
        r = {x0, y0, static_cast<int>(std::lround(dst.x + dst.w)) - x0,
             static_cast<int>(std::lround(dst.y + dst.h)) - y0};
        return false;
    }

    // Where Blit would put the texture of a picture drawn at dst (the size PictureTex gives
    // it), and whether it would be copied there at its own size rather than scaled.
    static bool TexturePlace(const SDL_FRect& dst, bool still, SDL_Rect& r) {
        int tw =
            still ? std::clamp(static_cast<int>(std::lround(dst.w)), 1, kMaxPictureSide) : Quantise(dst.w);
        int th =
            still ? std::clamp(static_cast<int>(std::lround(dst.h)), 1, kMaxPictureSide) : Quantise(dst.h);
        return CopyPlace(dst, tw, th, r);
    }

    bool DrawSolid(const Picture& p, const SDL_FRect& dst, bool still, Color tint) {
        if (tint.a <= 0.002f || dst.w <= 0 || dst.h <= 0) return true;
        SDL_Rect r;
        TexturePlace(dst, still, r);
        SDL_Rect shown = Intersect(r, clip);
        ++stats.drawn;
        if (shown.w <= 0 || shown.h <= 0) return true;
        Pixels one = RasteriseShape(p.shape, 1, 1, 0);
        uint32_t px = one.argb[0];
        if (px >> 24 == 255 && Byte(tint.a) == 255) {
            // Opaque: the copy would write the modulated colour itself.
            auto mod = [&](int shift, float m) {
                return static_cast<Uint8>(((px >> shift) & 255) * Byte(m) / 255);
            };
            DrawCmd c;
            c.kind = DrawCmd::Kind::Fill;
            c.r = shown;
            c.c[0] = mod(16, tint.r), c.c[1] = mod(8, tint.g), c.c[2] = mod(0, tint.b), c.c[3] = 255;
            c.blend = SDL_BLENDMODE_NONE;
            Push(c);
            return true;
        }
        // See-through: blended into the frame as SDL would copy it, where SDL's blend can be read.
        Uint8 tc[4] = {Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a)};
        if (TableFor(px, tc)) {
            DrawCmd c;
            c.kind = DrawCmd::Kind::Blend;
            c.r = shown;
            c.px = px;
            std::memcpy(c.c, tc, sizeof tc);
            Push(c);
            return true;
        }
        // Else a texture of only the part that shows, blended as the whole would be.
        key.clear();
        key.push_back('F');
        AppendPod(key, px);
        AppendPod(key, shown.w);
        AppendPod(key, shown.h);
        Tex t = Cached([&] {
            Pixels fill{shown.w, shown.h, {}};
            fill.argb.assign(static_cast<size_t>(shown.w) * shown.h, px);
            return Upload(fill);
        });
        --stats.drawn;  // Blit counts it
        Blit(t, {float(shown.x), float(shown.y), float(shown.w), float(shown.h)}, 0, nullptr, 0, tint);
        return true;
    }

    // ---- rectangles filled row by row ----
    // An opaque rectangle of a gradient, drawn untinted at its own size, sets each row of its
    // place to the row's colour: its rows are filled instead of its picture being made (a
    // level's sky, bigger than the screen, was 3.5 MB of texture made and copied).
    static bool OpaqueGradient(const Picture& p, Color tint) {
        const Shape& s = p.shape;
        return p.kind == Picture::Kind::Shape && s.kind == Shape::Kind::Rect && s.gradient &&
               (s.outline.a <= 0 || s.outlineWidth <= 0) && s.fill.a >= 1 && s.fillBottom.a >= 1 &&
               Byte(tint.r) == 255 && Byte(tint.g) == 255 && Byte(tint.b) == 255 && Byte(tint.a) == 255;
    }

    // Whether the picture, upright and unmirrored, has its rows filled where it holds still at
    // w x h: nothing for the workers to make.
    static bool RowsWhenStill(const Picture& p, Color tint, float w, float h) {
        return OpaqueGradient(p, tint) && w <= kMaxPictureSide && h <= kMaxPictureSide;
    }

    // The row colours of the gradients drawn lately, by picture and height: a few kilobytes.
    struct RowColours {
        uint64_t id = 0;  // as a texture's: the draw lists tell them apart by it
        std::vector<uint32_t> argb;
        uint64_t used = 0;  // frames
    };
    std::unordered_map<std::string, RowColours> rowColours;
    static constexpr uint64_t kRowColoursKeptDraws = 120;

    // False where the picture would be scaled (a growing one, or one past the largest side):
    // its texture is drawn.
    bool DrawRows(const Picture& p, const SDL_FRect& dst, bool still, int flip) {
        SDL_Rect r;
        if (flip != 0 || dst.w <= 0 || dst.h <= 0 || !TexturePlace(dst, still, r)) return false;
        if (!PictureKey(p, 1, r.h)) return false;
        auto [it, made] = rowColours.try_emplace(key);
        RowColours& rows = it->second;
        if (made) {
            rows.id = nextTexId++;
            rows.argb = RectRows(p.shape, r.h);
        }
        rows.used = frames;
        ++stats.drawn;
        DrawCmd c;
        c.kind = DrawCmd::Kind::Rows;
        c.r = r;
        c.texId = rows.id;
        c.rows = rows.argb.data();
        c.blend = SDL_BLENDMODE_NONE;
        Push(c);
        return true;
    }

    void ForgetOldRowColours() {
        if (frames % kRowColoursKeptDraws != 0) return;
        for (auto it = rowColours.begin(); it != rowColours.end();)
            it = it->second.used + kRowColoursKeptDraws < frames ? rowColours.erase(it) : std::next(it);
    }

    // Each run of rows alike as one fill: into the frame's pixels where they are ours, else
    // through SDL's fill, which sets the same pixels.
    void FillRows(const DrawCmd& c, const SDL_Rect& within) {
        SDL_Surface* frame = ownBlends ? FramePixels() : nullptr;
        SDL_Rect q = Intersect(within, c.r);
        if (frame) {
            SDL_RenderFlush(sdl);  // what is under it first
            q = Intersect(q, SDL_Rect{0, 0, frame->w, frame->h});
        } else {
            SDL_RenderSetClipRect(sdl, &q);
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        }
        for (int y = q.y; y < q.y + q.h;) {
            uint32_t px = c.rows[y - c.r.y];
            int end = y + 1;
            while (end < q.y + q.h && c.rows[end - c.r.y] == px) ++end;
            SDL_Rect run{q.x, y, q.w, end - y};
            Uint8 cr = (px >> 16) & 255, cg = (px >> 8) & 255, cb = px & 255, ca = px >> 24;
            if (frame) {
                FillPixels(frame, run, SDL_MapRGBA(frame->format, cr, cg, cb, ca));
            } else {
                SDL_SetRenderDrawColor(sdl, cr, cg, cb, ca);
                SDL_RenderFillRect(sdl, &run);
            }
            y = end;
        }
    }

    // ---- see-through fills blended in place ----
    SDL_Surface* probe = nullptr;  // a strip of the frame's pixel format, for reading SDL's blends
    SDL_Renderer* probeSdl = nullptr;
    SDL_Texture* probeTex = nullptr;
    std::unordered_map<uint64_t, BlendTable> blendTables;  // by colour and tint

    // The surface the frame is drawn into, when its pixels can be blended into directly.
    SDL_Surface* FramePixels() const {
        if (!ownPixels) return nullptr;
        SDL_Surface* s = target ? target : window ? SDL_GetWindowSurface(window) : nullptr;
        if (!s || s->format->BytesPerPixel != 4 || s->w < area.x + area.w || s->h < area.y + area.h ||
            SDL_MUSTLOCK(s))
            return nullptr;
        return s;
    }

    void DropProbe() {
        if (probeSdl) SDL_DestroyRenderer(probeSdl);  // and its texture
        if (probe) SDL_FreeSurface(probe);
        probe = nullptr;
        probeSdl = nullptr;
        probeTex = nullptr;
        blendTables.clear();
    }

    // SDL's blend of a copy of colour px tinted by c over every pixel value, read back from a
    // strip: null where it cannot be read, or is not a table of the pixel under it alone.
    const BlendTable* TableFor(uint32_t px, const Uint8 c[4]) {
        SDL_Surface* frame = FramePixels();
        if (!frame) return nullptr;
        uint64_t k = static_cast<uint64_t>(px) << 32 | static_cast<uint64_t>(c[0]) << 24 | c[1] << 16 |
                     c[2] << 8 | c[3];
        if (auto it = blendTables.find(k); it != blendTables.end())
            return it->second.ok ? &it->second : nullptr;
        if (probe && probe->format->format != frame->format->format) DropProbe();
        if (blendTables.size() > 512) blendTables.clear();  // a fade makes one a frame
        if (!probe) {
            probe = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, frame->format->format);
            probeSdl = probe ? SDL_CreateSoftwareRenderer(probe) : nullptr;
            probeTex = probeSdl ? SDL_CreateTexture(probeSdl, SDL_PIXELFORMAT_ARGB8888,
                                                    SDL_TEXTUREACCESS_STATIC, 256, 1)
                                : nullptr;
        }
        BlendTable& t = blendTables[k];
        if (!probeTex) return nullptr;
        uint32_t row[256];
        std::fill_n(row, 256, px);
        SDL_UpdateTexture(probeTex, nullptr, row, sizeof row);
        SDL_SetTextureColorMod(probeTex, c[0], c[1], c[2]);
        SDL_SetTextureAlphaMod(probeTex, c[3]);
        SDL_SetTextureBlendMode(probeTex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(probeTex, SDL_ScaleModeLinear);
        // Each byte of the strip runs through all 256 values, in a different order per byte and
        // per pass; two passes that disagree mean the blend mixes channels or places.
        const uint32_t mul[2][4] = {{1, 3, 5, 7}, {167, 91, 45, 253}},
                       off[2][4] = {{0, 17, 101, 200}, {9, 250, 3, 64}};
        auto* out = static_cast<uint32_t*>(probe->pixels);
        for (int pass = 0; pass < 2; ++pass) {
            for (uint32_t i = 0; i < 256; ++i) {
                uint32_t v = 0;
                for (int b = 0; b < 4; ++b) v |= ((i * mul[pass][b] + off[pass][b]) & 255) << (8 * b);
                out[i] = v;
            }
            SDL_Rect all{0, 0, 256, 1};
            if (SDL_RenderCopy(probeSdl, probeTex, nullptr, &all) != 0) return nullptr;
            SDL_RenderFlush(probeSdl);
            for (uint32_t i = 0; i < 256; ++i)
                for (int b = 0; b < 4; ++b) {
                    uint8_t in = static_cast<uint8_t>(i * mul[pass][b] + off[pass][b]);
                    uint8_t got = static_cast<uint8_t>(out[i] >> (8 * b));
                    if (pass == 1 && t.lut[b][in] != got) return nullptr;
                    t.lut[b][in] = got;
                }
        }
        t.ok = true;
        t.FindLinear();
        return &t;
    }

    // Blends the fill over the frame in r; over the kept pixels from under it instead of the
    // frame's, with `kept` (the part of the game area r is in).
    void BlendInPlace(const DrawCmd& c, const SDL_Rect& r, const std::vector<uint32_t>* kept = nullptr) {
        if (r.w <= 0 || r.h <= 0) return;
        SDL_Surface* frame = FramePixels();
        const BlendTable* t = TableFor(c.px, c.c);
        if (!frame || !t) return;  // both were there when the frame was written down
        SDL_RenderFlush(sdl);      // what is under it first
        for (int y = r.y; y < r.y + r.h; ++y) {
            uint32_t* p =
                reinterpret_cast<uint32_t*>(static_cast<Uint8*>(frame->pixels) + y * frame->pitch) + r.x;
            t->Apply(kept ? &(*kept)[static_cast<size_t>(y - area.y) * area.w + (r.x - area.x)] : p, p, r.w);
        }
    }

    // ---- copies blended by our own loops ----
    // Whether our copies give SDL's pixels into a frame of this pixel format, read once from
    // SDL's own copies of a strip that holds every alpha over varied pixels: at its own size
    // and scaled, inside the frame and across its edge, untinted and tinted.
    struct CopyCheck {
        uint32_t format = 0;
        bool checked = false;
        bool ok[2][2] = {};  // blended: [scaled][tinted]
        bool plain = false;  // at its own size, unblended
    } copyCheck;
    LinearStretch stretch;            // SDL's linear stretch of a scaled copy, ours
    std::vector<uint32_t> stretched;  // a row of a scaled picture before it is blended

    // What a check of our copies against SDL's draws with: SDL's frame and ours of a pixel
    // format, a software renderer over SDL's, a w x h picture on it of varied pixels whose
    // alphas run through 0 to 255 pixel by pixel, and varied pixels for the frame under it.
    struct Probe {
        SDL_Surface* dst = nullptr;
        SDL_Surface* mine = nullptr;
        SDL_Renderer* r = nullptr;
        SDL_Texture* t = nullptr;  // the renderer's
        int frameW, frameH;
        std::vector<uint32_t> src, under;
        Probe(uint32_t format, int frameW, int frameH, int w, int h, uint32_t seed)
            : frameW(frameW),
              frameH(frameH),
              src(static_cast<size_t>(w) * h),
              under(static_cast<size_t>(frameW) * frameH) {
            auto next = [&] {
                seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
                return seed;
            };
            for (size_t i = 0; i < src.size(); ++i)
                src[i] = (next() & 0x00FFFFFF) | static_cast<uint32_t>(i % 256) << 24;
            for (uint32_t& u : under) u = next();
            dst = SDL_CreateRGBSurfaceWithFormat(0, frameW, frameH, 32, format);
            mine = SDL_CreateRGBSurfaceWithFormat(0, frameW, frameH, 32, format);
            r = dst && mine ? SDL_CreateSoftwareRenderer(dst) : nullptr;
            t = r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h)
                  : nullptr;
        }
        ~Probe() {
            if (r) SDL_DestroyRenderer(r);  // and its texture
            if (dst) SDL_FreeSurface(dst);
            if (mine) SDL_FreeSurface(mine);
        }
        Probe(const Probe&) = delete;
        Probe& operator=(const Probe&) = delete;
        // Both frames back to the pixels under the picture.
        void Clear() {
            for (SDL_Surface* s : {dst, mine})
                for (int y = 0; y < frameH; ++y)
                    std::copy_n(&under[static_cast<size_t>(y) * frameW], frameW,
                                reinterpret_cast<uint32_t*>(static_cast<Uint8*>(s->pixels) + y * s->pitch));
        }
        bool Same() const {
            for (int y = 0; y < frameH; ++y)
                if (std::memcmp(static_cast<Uint8*>(dst->pixels) + y * dst->pitch,
                                static_cast<Uint8*>(mine->pixels) + y * mine->pitch, frameW * 4) != 0)
                    return false;
            return true;
        }
    };

    void CheckCopies(uint32_t format) {
        copyCheck = {format, true, {}, false};
        if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return;
        constexpr int kW = 256, kH = 8, kFrameW = 320, kFrameH = 24;  // every alpha in each row
        Probe probe(format, kFrameW, kFrameH, kW, kH, 2463534242u);
        SDL_Surface *dst = probe.dst, *mine = probe.mine;
        SDL_Renderer* r = probe.r;
        SDL_Texture* t = probe.t;
        const std::vector<uint32_t>& src = probe.src;
        const Uint8 tints[4][4] = {
            {255, 255, 255, 255}, {200, 120, 40, 255}, {255, 255, 255, 100}, {90, 180, 255, 30}};
        // At its own size, then scaled up and down inside the frame and across its edges,
        // each clipped.
        const SDL_Rect places[][2] = {{{30, 9, kW, kH}, {0, 0, kFrameW, kFrameH}},
                                      {{5, 2, 301, 19}, {7, 3, 290, 17}},
                                      {{-9, -3, 173, 29}, {2, 1, 300, 20}},
                                      {{11, 4, 199, 5}, {14, 0, 180, kFrameH}},
                                      {{-20, 20, 231, 6}, {0, 0, kFrameW, kFrameH}}};
        constexpr int kPlaces = sizeof(places) / sizeof(places[0]);
        bool seen[2][2] = {{true, true}, {true, true}};
        bool tried = t && SDL_UpdateTexture(t, nullptr, src.data(), kW * 4) == 0 &&
                     SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND) == 0 &&
                     SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear) == 0;
        for (int k = 0; k < 4 && tried; ++k)
            for (int p = 0; p < kPlaces && tried; ++p) {
                probe.Clear();
                SDL_SetTextureColorMod(t, tints[k][0], tints[k][1], tints[k][2]);
                SDL_SetTextureAlphaMod(t, tints[k][3]);
                SDL_RenderSetClipRect(r, &places[p][1]);
                tried = SDL_RenderCopy(r, t, nullptr, &places[p][0]) == 0;
                SDL_RenderFlush(r);
                void* px = nullptr;
                int pitch = 0;
                tried = tried && SDL_LockTexture(t, nullptr, &px, &pitch) == 0;
                if (!tried) break;
                bool drawn = CopyInto(mine, px, pitch, kW, kH, places[p][0], places[p][1], tints[k]);
                SDL_UnlockTexture(t);
                seen[p > 0][k > 0] = seen[p > 0][k > 0] && drawn && probe.Same();
            }
        // Unblended, as opaque pictures are copied: the frame's pixels become the picture's.
        if (tried && format == SDL_PIXELFORMAT_ARGB8888 &&
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE) == 0) {
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_SetTextureAlphaMod(t, 255);
            SDL_RenderSetClipRect(r, &places[0][1]);
            bool same = SDL_RenderCopy(r, t, nullptr, &places[0][0]) == 0;
            SDL_RenderFlush(r);
            for (int y = 0; y < kH && same; ++y)
                same = std::memcmp(static_cast<Uint8*>(dst->pixels) + (places[0][0].y + y) * dst->pitch +
                                       places[0][0].x * 4,
                                   &src[y * kW], kW * 4) == 0;
            copyCheck.plain = same;
        }
        for (int a = 0; a < 2; ++a)
            for (int b = 0; b < 2; ++b) copyCheck.ok[a][b] = tried && seen[a][b];
    }

    // Whether a copy's colour and alpha modulation changes its pixels.
    static bool Tinted(const Uint8 c[4]) { return c[0] != 255 || c[1] != 255 || c[2] != 255 || c[3] != 255; }

    // Blends pixels (w x h at its pitch) into the frame at `at`, shown only within `clip` (in
    // the frame), as SDL's software renderer copies a texture of them: at its own size by one
    // blend; scaled, stretched first as SDL stretches it (the whole picture when its place
    // crosses the frame's edge, else the part the clip shows) and then blended, a row at a
    // time. False when it cannot (SDL draws it).
    bool CopyInto(SDL_Surface* frame, const void* px, int pitch, int w, int h, const SDL_Rect& at,
                  const SDL_Rect& clipIn, const Uint8 c[4]) {
        SDL_Rect clipR = Intersect(clipIn, SDL_Rect{0, 0, frame->w, frame->h});
        CopyBlend how{c[0], c[1], c[2], c[3], frame->format->Amask != 0};
        bool tinted = Tinted(c);
        auto blendRow = [&](const uint32_t* s, int x, int y, int n) {
            auto* d = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(frame->pixels) + y * frame->pitch) + x;
            if (tinted)
                ModulateBlendRow(s, d, n, how);
            else
                BlendPixelAlphaRow(s, d, n);
        };
        if (at.w == w && at.h == h) {
            SDL_Rect q = Intersect(clipR, at);
            for (int y = q.y; y < q.y + q.h && q.w > 0; ++y)
                blendRow(
                    reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(px) + (y - at.y) * pitch) +
                        (q.x - at.x),
                    q.x, y, q.w);
            return true;
        }
        // The part of the picture stretched and the place it is stretched to; the pixels of
        // that place shown (across the frame's edge, the clip's part of it).
        SDL_Rect from{0, 0, w, h}, to = at;
        bool across = at.x < 0 || at.y < 0 || at.x + at.w > frame->w || at.y + at.h > frame->h;
        if (!across && !ScaledParts(w, h, at, clipR, from, to)) return true;
        SDL_Rect q = across ? Intersect(clipR, at) : to;
        if (to.w <= 0 || to.h <= 0 || q.w <= 0 || q.h <= 0) return true;
        auto* part =
            reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(px) + from.y * pitch) + from.x;
        if (!stretch.Start(part, from.w, from.h, pitch, to.w, to.h, q.x - to.x, q.w)) return false;
        stretched.resize(static_cast<size_t>(q.w));
        for (int y = q.y; y < q.y + q.h; ++y) {
            stretch.Row(y - to.y, stretched.data());
            blendRow(stretched.data(), q.x, y, q.w);
        }
        return true;
    }

    // SDL's scaled blit of a w x h picture to `at` cut by the clip: the part of the picture it
    // stretches and the place it goes, reckoned as SDL reckons them. False: nothing to draw.
    static bool ScaledParts(int w, int h, const SDL_Rect& at, const SDL_Rect& clip, SDL_Rect& from,
                            SDL_Rect& to) {
        double sx0 = 0, sy0 = 0, sx1 = w, sy1 = h;
        double dx0 = at.x - clip.x, dy0 = at.y - clip.y, dx1 = dx0 + at.w, dy1 = dy0 + at.h;
        // One axis: the place cut to the clip's span [0, limit), the picture's part with it.
        auto cut = [](double& s0, double& s1, double& d0, double& d1, double scale, int limit) {
            if (d0 < 0) {
                s0 -= d0 / scale;
                d0 = 0;
            }
            if (d1 > limit) {
                s1 -= (d1 - limit) / scale;
                d1 = limit;
            }
        };
        cut(sx0, sx1, dx0, dx1, static_cast<double>(at.w) / w, clip.w);
        cut(sy0, sy1, dy0, dy1, static_cast<double>(at.h) / h, clip.h);
        dx0 += clip.x, dx1 += clip.x, dy0 += clip.y, dy1 += clip.y;
        from = {static_cast<int>(std::round(sx0)), static_cast<int>(std::round(sy0)),
                static_cast<int>(std::round(sx1 - sx0)), static_cast<int>(std::round(sy1 - sy0))};
        to = {static_cast<int>(std::round(dx0)), static_cast<int>(std::round(dy0)),
              static_cast<int>(std::round(dx1 - dx0)), static_cast<int>(std::round(dy1 - dy0))};
        SDL_Rect whole{0, 0, w, h};
        if (!SDL_IntersectRect(&whole, &from, &from)) from.w = from.h = 0;
        if (!SDL_IntersectRect(&clip, &to, &to)) to.w = to.h = 0;
        return to.w > 0 && to.h > 0 && from.w > 0 && from.h > 0;
    }

    // A copy blended into the frame by our loops, when they give SDL's pixels for it (else
    // false: SDL copies it).
    bool OwnCopy(const DrawCmd& c, const SDL_Rect& within) {
        bool plain = c.blend == SDL_BLENDMODE_NONE;
        if (!c.readable || c.flip != 0 || (!plain && c.blend != SDL_BLENDMODE_BLEND)) return false;
        SDL_Surface* frame = ownBlends ? FramePixels() : nullptr;
        if (!frame) return false;
        if (!copyCheck.checked || copyCheck.format != frame->format->format)
            CheckCopies(frame->format->format);
        bool tinted = Tinted(c.c);
        bool scaled = c.r.w != c.texW || c.r.h != c.texH;
        if (plain ? !copyCheck.plain || scaled || tinted : !copyCheck.ok[scaled][tinted]) return false;
        SDL_RenderFlush(sdl);  // what is under it first
        void* px = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(c.tex, nullptr, &px, &pitch) != 0) return false;
        bool done = true;
        if (plain) {
            SDL_Rect q = Intersect(Intersect(within, SDL_Rect{0, 0, frame->w, frame->h}), c.r);
            for (int y = 0; y < q.h; ++y)
                std::memcpy(static_cast<Uint8*>(frame->pixels) + (q.y + y) * frame->pitch + q.x * 4,
                            static_cast<const Uint8*>(px) + (q.y - c.r.y + y) * pitch + (q.x - c.r.x) * 4,
                            static_cast<size_t>(q.w) * 4);
        } else {
            done = CopyInto(frame, px, pitch, c.texW, c.texH, c.r, within, c.c);
        }
        SDL_UnlockTexture(c.tex);
        stats.ownCopies += done;
        stats.ownScaledCopies += done && scaled;
        return done;
    }

    // An opaque fill of whole pixels written into the frame row by row: the pixel SDL's fill
    // writes, without SDL's call for each of the curtain's tiles.
    bool OwnFill(const DrawCmd& c, const SDL_Rect& within) {
        if (c.blend != SDL_BLENDMODE_NONE || c.fractional) return false;
        SDL_Surface* frame = ownBlends ? FramePixels() : nullptr;
        if (!frame) return false;
        SDL_RenderFlush(sdl);  // what is under it first
        SDL_Rect q = Intersect(Intersect(within, SDL_Rect{0, 0, frame->w, frame->h}), c.r);
        FillPixels(frame, q, SDL_MapRGBA(frame->format, c.c[0], c.c[1], c.c[2], c.c[3]));
        return true;
    }

    // The rectangle q of a frame of 32-bit pixels (within it) set to px.
    static void FillPixels(SDL_Surface* frame, const SDL_Rect& q, Uint32 px) {
        for (int y = q.y; y < q.y + q.h; ++y)
            std::fill_n(
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(frame->pixels) + y * frame->pitch) + q.x, q.w,
                px);
    }

    // ---- turned copies blended by our own loops ----
    // SDL's software renderer turns a picture into a surface of the box it turns into and blits
    // that as it blits a copy at its own size: the same turn (blit.h) into a kept buffer, then
    // our blend. Checked against SDL once for the frame's pixel format, as the other copies are.
    struct TurnCheck {
        uint32_t format = 0;
        bool checked = false, ok = false;
    } turnCheck;
    std::vector<uint32_t> turned;  // a turned picture before it is blended

    // Our copies checked against SDL's for the frame's pixel format before the first frame,
    // which would otherwise spend a millisecond on it.
    void CheckOwnCopies() {
        SDL_Surface* frame = ownBlends ? FramePixels() : nullptr;
        if (!frame) return;
        CheckCopies(frame->format->format);
        CheckTurned(frame->format->format);
    }

    bool OwnCopyEx(const DrawCmd& c, const SDL_Rect& within) {
        if (!c.readable || c.blend != SDL_BLENDMODE_BLEND) return false;
        SDL_Surface* frame = ownBlends ? FramePixels() : nullptr;
        if (!frame) return false;
        if (!copyCheck.checked || copyCheck.format != frame->format->format)
            CheckCopies(frame->format->format);
        if (!turnCheck.checked || turnCheck.format != frame->format->format)
            CheckTurned(frame->format->format);
        bool tinted = Tinted(c.c);
        if (!copyCheck.ok[0][tinted] || !turnCheck.ok) return false;
        SDL_RenderFlush(sdl);  // what is under it first
        void* px = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(c.tex, nullptr, &px, &pitch) != 0) return false;
        bool done = TurnInto(frame, px, pitch, c.texW, c.texH, c.fr, c.angle,
                             c.hasCentre ? &c.centre : nullptr, c.flip, within, c.c);
        SDL_UnlockTexture(c.tex);
        stats.ownCopies += done;
        stats.ownTurnedCopies += done;
        return done;
    }

    // The w x h picture turned by `angle` about `centre` (the place's middle when null) into
    // the frame at the place fr, as SDL_RenderCopyExF draws it there with the software
    // renderer: stretched to the place's size first when it is not the picture's, then turned,
    // then blended. False when SDL would copy it plainly (no turn, no mirror): SDL draws it then.
    std::vector<uint32_t> turnStretched;  // the picture at its place's size, before the turn
    bool TurnInto(SDL_Surface* frame, const void* px, int pitch, int w, int h, const SDL_FRect& fr,
                  double angle, const SDL_FPoint* centre, int flip, const SDL_Rect& clipIn,
                  const Uint8 c[4]) {
        // The software renderer cuts the place down to whole pixels toward zero.
        SDL_Rect fin{static_cast<int>(fr.x), static_cast<int>(fr.y), static_cast<int>(fr.w),
                     static_cast<int>(fr.h)};
        if (fin.w <= 0 || fin.h <= 0 || w <= 0 || h <= 0 || fin.w > 65535 || fin.h > 65535) return false;
        if (flip == 0 && static_cast<int>(angle / 360) == angle / 360) return false;
        if (fin.w != w || fin.h != h) {
            // As SDL scales the picture into a surface of the place's size (unblended, linear).
            SDL_Surface* in = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(px), w, h, 32, pitch,
                                                                 SDL_PIXELFORMAT_ARGB8888);
            turnStretched.resize(static_cast<size_t>(fin.w) * fin.h);
            SDL_Surface* out = SDL_CreateRGBSurfaceWithFormatFrom(turnStretched.data(), fin.w, fin.h, 32,
                                                                  fin.w * 4, SDL_PIXELFORMAT_ARGB8888);
            bool ok = in && out && SDL_SoftStretchLinear(in, nullptr, out, nullptr) == 0;
            if (in) SDL_FreeSurface(in);
            if (out) SDL_FreeSurface(out);
            if (!ok) return false;
            px = turnStretched.data();
            pitch = fin.w * 4;
            w = fin.w;
            h = fin.h;
        }
        float cx = centre ? centre->x : fr.w / 2.0f, cy = centre ? centre->y : fr.h / 2.0f;
        TurnPlace place = PlaceTurned(w, h, angle, cx, cy);
        if (place.w <= 0 || place.h <= 0) return false;
        turned.assign(static_cast<size_t>(place.w) * place.h, 0);
        TurnSmooth(static_cast<const uint32_t*>(px), w, h, pitch / 4, place, cx, cy,
                   (flip & SDL_FLIP_HORIZONTAL) != 0, (flip & SDL_FLIP_VERTICAL) != 0, turned.data());
        SDL_Rect at{fin.x + place.x, fin.y + place.y, place.w, place.h};
        return CopyInto(frame, turned.data(), place.w * 4, place.w, place.h, at, clipIn, c);
    }

    // Whether our turned copies give SDL's pixels: a picture of every alpha turned by SDL and by
    // us through angles, quarter turns, mirrors, a centre of its own, tints and a clip, inside
    // the frame and across its edge.
    void CheckTurned(uint32_t format) {
        turnCheck = {format, true, false};
        if (!copyCheck.ok[0][0] || !copyCheck.ok[0][1]) return;  // the blend is SDL's already
        constexpr int kW = 40, kH = 26, kFrame = 96;
        Probe probe(format, kFrame, kFrame, kW, kH, 88172645u);
        SDL_Renderer* r = probe.r;
        SDL_Texture* t = probe.t;
        struct Turn {
            SDL_FRect at;
            double angle;
            bool centred;
            SDL_FPoint centre;
            int flip;
            Uint8 tint[4];
            SDL_Rect clip;
        };
        const Turn turns[] = {
            {{20.6f, 31.2f, 40.4f, 26.9f}, 33.3, true, {}, 0, {255, 255, 255, 255}, {0, 0, kFrame, kFrame}},
            {{-11.5f, 50.7f, 40.9f, 26.2f},
             200.7,
             true,
             {},
             SDL_FLIP_HORIZONTAL,
             {200, 120, 40, 255},
             {0, 0, kFrame, kFrame}},
            {{60.2f, -7.9f, 40, 26},
             -75.25,
             false,
             {3.5f, 20.25f},
             SDL_FLIP_VERTICAL,
             {255, 255, 255, 100},
             {5, 2, 80, 70}},
            {{30, 40, 40, 26}, 90, true, {}, 0, {90, 180, 255, 30}, {0, 0, kFrame, kFrame}},
            {{28.4f, 35, 40, 26},
             270,
             true,
             {},
             SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL,
             {255, 255, 255, 255},
             {0, 0, kFrame, kFrame}},
            {{25, 20, 40.5f, 26.5f},
             0,
             true,
             {},
             SDL_FLIP_HORIZONTAL,
             {255, 255, 255, 255},
             {0, 0, kFrame, kFrame}},
            {{33.7f, 29.1f, 40.2f, 26.6f}, 359.2, true, {}, 0, {255, 255, 255, 254}, {10, 10, 60, 60}},
            // stretched to the place first: larger, smaller
            {{18.3f, 22.8f, 47.6f, 31.2f}, 141.9, true, {}, 0, {255, 255, 255, 255}, {0, 0, kFrame, kFrame}},
            {{40.1f, 44.5f, 29.7f, 17.4f},
             -18.6,
             true,
             {},
             SDL_FLIP_HORIZONTAL,
             {150, 250, 90, 180},
             {0, 0, kFrame, kFrame}},
        };
        bool ok = t && SDL_UpdateTexture(t, nullptr, probe.src.data(), kW * 4) == 0 &&
                  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND) == 0 &&
                  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear) == 0;
        for (const Turn& q : turns) {
            if (!ok) break;
            probe.Clear();
            SDL_SetTextureColorMod(t, q.tint[0], q.tint[1], q.tint[2]);
            SDL_SetTextureAlphaMod(t, q.tint[3]);
            SDL_RenderSetClipRect(r, &q.clip);
            ok = SDL_RenderCopyExF(r, t, nullptr, &q.at, q.angle, q.centred ? nullptr : &q.centre,
                                   static_cast<SDL_RendererFlip>(q.flip)) == 0;
            SDL_RenderFlush(r);
            void* px = nullptr;
            int pitch = 0;
            ok = ok && SDL_LockTexture(t, nullptr, &px, &pitch) == 0;
            if (!ok) break;
            ok = TurnInto(probe.mine, px, pitch, kW, kH, q.at, q.angle, q.centred ? nullptr : &q.centre,
                          q.flip, q.clip, q.tint);
            SDL_UnlockTexture(t);
            ok = ok && probe.Same();
        }
        turnCheck.ok = ok;
    }

    // ---- what opaque fills drawn later hide ----
    // An opaque one-colour rectangle drawn later in the frame (the transition's curtain panels)
    // overwrites every pixel under it: a picture wholly under such rectangles is neither drawn
    // nor made. Its pixels could not show, so the frame is the same.
    struct Cover {
        size_t order;  // its draw entry
        SDL_Rect r;    // pixels it surely fills
    };
    std::vector<Cover> covers;
    size_t drawing = 0;  // the draw entry being drawn

    bool OpaqueSolid(const Picture& p, Color tint) const {
        return SolidRect(p) && Byte(tint.a) == 255 && RasteriseShape(p.shape, 1, 1, 0).argb[0] >> 24 == 255;
    }

    static double Upright(double angle) {
        angle = std::fmod(angle, 360.0);
        if (angle < 0) angle += 360;
        return angle < 0.01 || angle > 359.99 ? 0 : angle;
    }

    void FindCovers(const std::vector<DrawEntry>& order) {
        covers.clear();
        for (size_t i = 0; i < order.size(); ++i) {
            Node* n = order[i].node;
            SDL_FRect d{};
            bool found = false;
            if (n->image && n->rotation() == 0 && OpaqueSolid(n->image->picture, n->image->color)) {
                d = RectPx(n->WorldRect());
                found = true;
            }
            if (n->sprite && n->sprite->mask == SpriteView::Mask::None && Upright(-n->rotation()) == 0 &&
                OpaqueSolid(n->sprite->picture, n->sprite->color)) {
                Vec3 ls = n->lossyScale();
                float w = std::fabs(n->sprite->size.x * ls.x) * ppu,
                      h = std::fabs(n->sprite->size.y * ls.y) * ppu;
                SDL_FPoint c = ToPx(n->position().xy());
                d = {c.x - w / 2, c.y - h / 2, w, h};
                found = w >= 0.5f && h >= 0.5f;
            }
            if (!found) continue;
            // Filled wherever it lands within a pixel of its place, whatever texture size it takes.
            SDL_Rect r = SurelyFilled(d, clip);
            if (r.w > 0 && r.h > 0) covers.push_back({i, r});
        }
    }

    // The pixels a fill of the fractional place d sets wherever it lands within a pixel, inside
    // the clip (empty when none surely are).
    static SDL_Rect SurelyFilled(const SDL_FRect& d, const SDL_Rect& clip) {
        int x0 = static_cast<int>(std::ceil(d.x + 1)), y0 = static_cast<int>(std::ceil(d.y + 1));
        int x1 = static_cast<int>(std::floor(d.x + d.w - 1)),
            y1 = static_cast<int>(std::floor(d.y + d.h - 1));
        if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
        return Intersect({x0, y0, x1 - x0, y1 - y0}, clip);
    }

    // Whether every pixel of the box is filled by covers drawn after the current entry.
    bool Hidden(const SDL_FRect& box) {
        if (covers.empty() || covers.back().order <= drawing) return false;
        int x0 = static_cast<int>(std::floor(box.x)) - 2, y0 = static_cast<int>(std::floor(box.y)) - 2;
        SDL_Rect b = Intersect({x0, y0, static_cast<int>(std::ceil(box.x + box.w)) + 2 - x0,
                                static_cast<int>(std::ceil(box.y + box.h)) + 2 - y0},
                               clip);
        if (b.w <= 0 || b.h <= 0) return false;
        std::vector<SDL_Rect> left{b}, next;
        for (const Cover& c : covers) {
            if (c.order <= drawing) continue;
            next.clear();
            for (const SDL_Rect& r : left) {
                SDL_Rect in = Intersect(r, c.r);
                if (in.w <= 0 || in.h <= 0) {
                    next.push_back(r);
                    continue;
                }
                // What of r the cover leaves: above, below, left and right of it.
                if (in.y > r.y) next.push_back({r.x, r.y, r.w, in.y - r.y});
                if (in.y + in.h < r.y + r.h) next.push_back({r.x, in.y + in.h, r.w, r.y + r.h - in.y - in.h});
                if (in.x > r.x) next.push_back({r.x, in.y, in.x - r.x, in.h});
                if (in.x + in.w < r.x + r.w)
                    next.push_back({in.x + in.w, in.y, r.x + r.w - in.x - in.w, in.h});
            }
            left.swap(next);
            if (left.empty()) return true;
        }
        return false;
    }

    // A box about a centre that holds the picture turned any way.
    static SDL_FRect TurnBox(SDL_FPoint c, float w, float h) {
        float r = std::sqrt(w * w + h * h) / 2;
        return {c.x - r, c.y - r, 2 * r, 2 * r};
    }

    void DrawSprite(Node* n) {
        const SpriteView& s = *n->sprite;
        if (s.picture.kind == Picture::Kind::None || s.color.a <= 0.002f) return;
        Vec3 ls = n->lossyScale();
        float sx = s.size.x * ls.x, sy = s.size.y * ls.y;
        float w = std::fabs(sx) * ppu, h = std::fabs(sy) * ppu;
        if (w < 0.5f || h < 0.5f) return;
        SDL_FPoint c = ToPx(n->position().xy());
        SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
        if (!OnScreen(dst)) return;
        double angle = -n->rotation();
        int flip = Flips(s.flipX != (sx < 0), s.flipY != (sy < 0));

        angle = Upright(angle);
        if (Hidden(angle == 0 ? dst : TurnBox(c, w, h))) {
            HoldsStill(n, ViewKind::Sprite, angle, w,
                       h);  // judged as if drawn, so what it looks like next is the same
            return;
        }
        auto texture = [&] {
            Vec2 growth;
            bool still = HoldsStill(n, ViewKind::Sprite, angle, w, h, &growth);
            Tex t = angle == 0 || !still ? PictureTex(s.picture, w, h, still) : Tex{};
            AheadOfGrowth(s.picture, n, ViewKind::Sprite, w, h, still, growth, angle, flip);
            if (!still) AheadOfTurn(s.picture, n, ViewKind::Sprite, w, h, flip);
            if (angle == 0 || !still) return t;
            t = TurnedTex(s.picture, w, h, angle, flip);
            dst = {c.x - float(t.w) / 2, c.y - float(t.h) / 2, float(t.w), float(t.h)};
            angle = 0;
            flip = 0;
            return t;
        };

        if (s.mask == SpriteView::Mask::None) {
            if (angle == 0 && SolidRect(s.picture) &&
                DrawSolid(s.picture, dst, HoldsStill(n, ViewKind::Sprite, angle, w, h), s.color))
                return;
            if (angle == 0 && OpaqueGradient(s.picture, s.color) &&
                DrawRows(s.picture, dst, HoldsStill(n, ViewKind::Sprite, angle, w, h), flip))
                return;
            Tex t = texture();
            Blit(t, dst, angle, nullptr, flip, s.color);
            return;
        }
        SDL_Rect hole{};
        bool has = MaskHole(n, hole);
        // The whole picture, clipped to what the clip lets through: a rectangle of one colour
        // is filled (the curtain's dark is bigger than the screen, too big to be kept as a
        // texture: it was rasterised again for every frame it showed in), anything else
        // copied from its texture.
        Tex t;
        bool solid = angle == 0 && SolidRect(s.picture);
        bool stillSolid = solid && HoldsStill(n, ViewKind::Sprite, angle, w, h);
        auto draw = [&] {
            if (solid) {
                DrawSolid(s.picture, dst, stillSolid, s.color);
                return;
            }
            Blit(t, dst, angle, nullptr, flip, s.color);
        };
        if (s.mask == SpriteView::Mask::VisibleInside) {
            if (!has) return;  // nothing to be seen through
            SDL_Rect r = Intersect(hole, clip);
            if (r.w <= 0 || r.h <= 0) return;
            if (!solid) t = texture();
            SetClip(r);
            draw();
            SetClip(clip);
            return;
        }
        if (!solid) t = texture();
        bool tiled =
            s.mask == SpriteView::Mask::VisibleOutsideRound && solid && OpaqueSolid(s.picture, s.color);
        if (!has || ((hole.w <= 0 || hole.h <= 0) && !tiled)) {
            draw();
            return;
        }
        if (s.mask == SpriteView::Mask::VisibleOutsideRound) {
            // closed, in tiles too: the frames about its closing change only about the opening
            DrawOutsideEllipse(draw, hole, tiled);
            return;
        }
        // Everywhere but the hole: the bands above and below it, and beside it.
        int hx1 = hole.x + hole.w, hy1 = hole.y + hole.h;
        int cx1 = clip.x + clip.w, cy1 = clip.y + clip.h;
        SDL_Rect bands[4] = {
            {clip.x, clip.y, clip.w, hole.y - clip.y},
            {clip.x, hy1, clip.w, cy1 - hy1},
            {clip.x, hole.y, hole.x - clip.x, hole.h},
            {hx1, hole.y, cx1 - hx1, hole.h},
        };
        for (SDL_Rect b : bands) {
            SDL_Rect r = Intersect(b, clip);
            if (r.w <= 0 || r.h <= 0) continue;
            SetClip(r);
            draw();
        }
        SetClip(clip);
    }

    // Everywhere but the ellipse inscribed in the hole: whole bands above and below it, and
    // beside it, row band by row band, each drawn by draw() under its clip. The picture itself
    // stays one cached texture (or a fill) however the hole grows, so an opening that changes
    // every frame rasterises nothing. Where what is drawn covers what is under it (tiled), the
    // same pixels are drawn in tiles on a grid fixed to the screen wherever the opening does
    // not reach, and in pieces near its edge: from one frame to the next only the tiles and
    // pieces about the opening change, and only the box around it is drawn again, where the
    // whole-width bands had changed the whole screen.
    std::vector<std::pair<int, int>> bandEdges;  // DrawOutsideEllipse's, kept from frame to frame
    template <class Draw>
    void DrawOutsideEllipse(Draw&& draw, const SDL_Rect& hole, bool tiled) {
        constexpr int kBand = 2;
        int cx1 = clip.x + clip.w, cy1 = clip.y + clip.h;
        float rx = float(hole.w) / 2, ry = float(hole.h) / 2;
        float ex = float(hole.x) + rx, ey = float(hole.y) + ry;
        auto blit = [&](SDL_Rect r) {
            r = Intersect(r, clip);
            if (r.w <= 0 || r.h <= 0) return;
            SetClip(r);
            draw();
        };
        // Each band of rows from y0 on: where its dark ends left of the opening and begins again.
        int y0 = std::max(hole.y, clip.y), y1 = std::min(hole.y + hole.h, cy1);
        bandEdges.clear();
        for (int y = y0; y < y1; y += kBand) {
            float dy = (float(y) + kBand / 2.0f - ey) / ry;
            float half = dy * dy < 1 ? rx * std::sqrt(1 - dy * dy) : 0;
            bandEdges.push_back(
                {static_cast<int>(std::lround(ex - half)), static_cast<int>(std::lround(ex + half))});
        }
        if (!tiled) {
            blit({clip.x, clip.y, clip.w, hole.y - clip.y});
            blit({clip.x, hole.y + hole.h, clip.w, cy1 - hole.y - hole.h});
            for (size_t b = 0; b < bandEdges.size(); ++b) {
                int y = y0 + static_cast<int>(b) * kBand, l = bandEdges[b].first, r = bandEdges[b].second;
                blit({clip.x, y, l - clip.x, kBand});
                blit({r, y, cx1 - r, kBand});
            }
            SetClip(clip);
            return;
        }
        // Each pixel drawn once or more, as the bands draw it: the rows above and below the
        // opening, and of each band left of l and from r on. A tile left of every band's l in
        // its rows, or right of every r, is all dark; between them, the pieces.
        constexpr int kTile = 64;
        auto down = [](int v) { return (v >= 0 ? v : v - kTile + 1) / kTile * kTile; };
        int gx0 = down(clip.x);
        for (int ty = down(clip.y); ty < cy1; ty += kTile) {
            int rows0 = std::max(ty, clip.y), rows1 = std::min(ty + kTile, cy1);
            // The bands [b0, b1) reach these rows: those from y with y + kBand > rows0, y < rows1.
            auto band = [&](int v) {  // the first band from v on
                int d = v - y0;
                int b = d >= 0 ? (d + kBand - 1) / kBand : 0;
                return std::min(bandEdges.size(), static_cast<size_t>(b));
            };
            size_t b0 = band(rows0 - kBand + 1), b1 = band(rows1);
            int m = cx1, big = clip.x;
            for (size_t b = b0; b < b1; ++b)
                m = std::min(m, bandEdges[b].first), big = std::max(big, bandEdges[b].second);
            if (b0 >= b1) {
                for (int tx = gx0; tx < cx1; tx += kTile) blit({tx, rows0, kTile, rows1 - rows0});
                continue;
            }
            int xm = std::max(down(m), gx0), xM = down(big + kTile - 1);
            for (int tx = gx0; tx + kTile <= xm; tx += kTile) blit({tx, rows0, kTile, rows1 - rows0});
            for (int tx = xM; tx < cx1; tx += kTile) blit({tx, rows0, kTile, rows1 - rows0});
            // Between the tiles: the rows above and below the opening, and the bands' pieces.
            int above = std::min(rows1, hole.y), below = std::max(rows0, hole.y + hole.h);
            if (above > rows0) blit({xm, rows0, xM - xm, above - rows0});
            if (rows1 > below) blit({xm, below, xM - xm, rows1 - below});
            for (size_t b = b0; b < b1; ++b) {
                int y = y0 + static_cast<int>(b) * kBand, l = bandEdges[b].first, r = bandEdges[b].second;
                int top = std::max(y, rows0), bottom = std::min(y + kBand, rows1);
                blit({xm, top, l - xm, bottom - top});
                blit({r, top, xM - r, bottom - top});
            }
        }
        SetClip(clip);
    }

    void DrawImage(Node* n) {
        const ImageView& im = *n->image;
        if (im.picture.kind == Picture::Kind::None || im.color.a <= 0.002f) return;
        SDL_FRect dst = RectPx(n->WorldRect());
        if (dst.w < 0.5f || dst.h < 0.5f || !OnScreen(dst)) return;
        Vec3 ls = n->lossyScale();
        Vec2 growth;
        bool still = HoldsStill(n, ViewKind::Image, -n->rotation(), dst.w, dst.h, &growth);
        if (Hidden(n->rotation() == 0 ? dst : TurnBox({dst.x + dst.w / 2, dst.y + dst.h / 2}, dst.w, dst.h)))
            return;
        if (n->rotation() == 0 && SolidRect(im.picture) && DrawSolid(im.picture, dst, still, im.color))
            return;
        int flip = Flips(ls.x < 0, ls.y < 0);
        if (n->rotation() == 0 && OpaqueGradient(im.picture, im.color) &&
            DrawRows(im.picture, dst, still, flip))
            return;
        Tex t = PictureTex(im.picture, dst.w, dst.h, still);
        AheadOfGrowth(im.picture, n, ViewKind::Image, dst.w, dst.h, still, growth);
        Blit(t, dst, -n->rotation(), nullptr, flip, im.color);
    }

    int FontPx(float refPx) const {
        return std::clamp(static_cast<int>(std::lround(refPx * ref)), 1, kMaxFontPx);
    }

    // Whether a text can show, judged before its picture is made (a panel waiting beside the
    // screen holds labels its first frame made for nothing): a box round where it stands,
    // larger than any picture of the text can be, whatever its alignment and turn.
    bool TextMayShow(const Node* n, const TextView& tv, int px, int outline, int wrap, float sx,
                     float sy) const {
        float em = static_cast<float>(px), rim = 2 * static_cast<float>(outline);
        float widest = static_cast<float>(tv.text.size()) * 1.5f * em + rim;  // no glyph is wider per byte
        float lines = static_cast<float>(std::count(tv.text.begin(), tv.text.end(), '\n') + 1);
        if (wrap > 0) lines += std::floor(widest / static_cast<float>(wrap)) + 1;
        float tallest = lines * (2 * em + rim);
        SDL_FPoint c = ToPx(n->position().xy());
        float hw = widest * sx, hh = tallest * sy;
        if (n->rotation() != 0) {
            if (n->ui) {
                SDL_FRect r = RectPx(n->WorldRect());
                hw += r.w + std::fabs(r.x + r.w / 2 - c.x);
                hh += r.h + std::fabs(r.y + r.h / 2 - c.y);
            }
            return OnScreen({c.x - hw, c.y - hh, 2 * hw, 2 * hh});
        }
        // Where DrawText places it, as wide and tall as it can be: centred on the node, or in an
        // interface node's rect, centred on it upright and aligned along it (a label of a bar
        // waiting above the screen is not made for a frame it cannot show in).
        SDL_FRect box{c.x - hw / 2, c.y - hh / 2, hw, hh};
        if (n->ui) {
            SDL_FRect r = RectPx(n->WorldRect());
            box.y = r.y + r.h / 2 - hh / 2;
            box.x = tv.align == TextView::Align::Left    ? r.x
                    : tv.align == TextView::Align::Right ? r.x + r.w - hw
                                                         : r.x + r.w / 2 - hw / 2;
        }
        return box.x <= area.x + area.w && box.x + box.w >= area.x && box.y <= area.y + area.h &&
               box.y + box.h >= area.y;
    }

    void DrawText(Node* n) {
        const TextView& tv = *n->text;
        if (tv.text.empty() || (tv.color.a <= 0.002f && tv.outlineColor.a <= 0.002f)) return;
        int px = FontPx(tv.fontSize);
        int wrap = tv.wrapWidth > 0 ? std::max(1, static_cast<int>(std::lround(tv.wrapWidth * ref))) : 0;
        int outline = TextOutline(tv);
        Vec3 ls = n->lossyScale();
        float sx = std::fabs(ls.x), sy = std::fabs(ls.y);
        if (sx <= 0 || sy <= 0) return;
        if (!TextMayShow(n, tv, px, outline, wrap, sx, sy)) {
            // made on a worker before the others waiting there: it is on the scene already
            if (lookAhead) {
                Soon ahead(*this);
                AheadText(tv, true);
            }
            return;
        }
        Tex emoji;
        Tex body = TextTex(tv.text, px, tv.bold, 0, wrap, tv.align, &emoji);
        if (!body.t) return;
        float tw = static_cast<float>(body.w) * sx, th = static_cast<float>(body.h) * sy;
        SDL_FPoint c = ToPx(n->position().xy());
        float left = c.x - tw / 2, top = c.y - th / 2;
        if (n->ui) {
            SDL_FRect r = RectPx(n->WorldRect());
            top = r.y + (r.h - th) / 2;
            if (tv.align == TextView::Align::Left)
                left = r.x;
            else if (tv.align == TextView::Align::Right)
                left = r.x + r.w - tw;
            else
                left = r.x + (r.w - tw) / 2;
        }
        SDL_FRect dst{left, top, tw, th};
        if (!OnScreen(dst)) return;
        double angle = -n->rotation();
        int flip = Flips(ls.x < 0, ls.y < 0);
        float mx = left + tw / 2, my = top + th / 2;  // both layers share this middle
        if (outline > 0) {
            Tex o = TextTex(tv.text, px, tv.bold, outline, wrap, tv.align);
            float ow = static_cast<float>(o.w) * sx, oh = static_cast<float>(o.h) * sy;
            SDL_FRect od{mx - ow / 2, my - oh / 2, ow, oh};
            SDL_FPoint oc{c.x - od.x, c.y - od.y};
            Blit(o, od, angle, &oc, flip, tv.outlineColor);
        }
        SDL_FPoint bc{c.x - dst.x, c.y - dst.y};
        Blit(body, dst, angle, &bc, flip, tv.color);
        Blit(emoji, dst, angle, &bc, flip, {1, 1, 1, tv.color.a});  // emoji keep their colours
    }

    void DrawInputField(Node* n) {
        const InputFieldView& f = *n->inputField;
        SDL_FRect box = RectPx(n->WorldRect());
        if (box.w < 1 || box.h < 1 || !OnScreen(box)) return;
        static const Picture kBox = InputBoxPicture();
        Blit(PictureTex(kBox, box.w, box.h, true), box, 0, nullptr, 0, Color::White());

        SDL_Rect inner{static_cast<int>(std::floor(box.x)), static_cast<int>(std::floor(box.y)),
                       static_cast<int>(std::ceil(box.w)), static_cast<int>(std::ceil(box.h))};
        SDL_Rect r = Intersect(inner, clip);
        if (r.w <= 0 || r.h <= 0) return;
        SetClip(r);
        Vec3 ls = n->lossyScale();
        float sx = std::fabs(ls.x), sy = std::fabs(ls.y);
        bool empty = f.text.empty();
        const std::string& shown = empty ? f.placeholder : f.text;
        int px = FontPx(f.fontSize);
        float pad = 24 * ref * sx;
        float left = box.x + pad, textW = 0;
        if (!shown.empty()) {
            Tex emoji;
            Tex t = TextTex(shown, px, false, 0, 0, TextView::Align::Left, &emoji);
            if (t.t) {
                float tw = static_cast<float>(t.w) * sx, th = static_cast<float>(t.h) * sy;
                SDL_FRect dst{left, box.y + (box.h - th) / 2, tw, th};
                // A selected text sits on a light band, as a phone shows it.
                if (f.focused && f.selected && !empty)
                    PushFill(dst, {0.68f, 0.85f, 1.0f, 1.0f}, SDL_BLENDMODE_BLEND);
                Blit(t, dst, 0, nullptr, 0, empty ? kPlaceholderGrey : f.textColor);
                Blit(emoji, dst, 0, nullptr, 0, Color::White());
                if (!empty) textW = tw;
            }
        }
        if (f.focused && engine && (engine->frame() / kCaretBlinkFrames) % 2 == 0) {
            float ch = static_cast<float>(px) * 1.2f * sy, cw = std::max(2.0f, 4 * ref * sx);
            SDL_FRect caret{left + textW + 2, box.y + (box.h - ch) / 2, cw, ch};
            PushFill(caret, f.textColor, SDL_BLENDMODE_BLEND);
        }
        SetClip(clip);
    }

    void DrawParticles(Node* n) {
        const ParticleView& pv = *n->particles;
        if (pv.particles.empty()) return;
        static const Picture kDot = DefaultParticlePicture();
        const Picture& pic = pv.picture.kind == Picture::Kind::None ? kDot : pv.picture;
        for (const auto& p : pv.particles) {
            float s = p.size * ppu;
            if (s < 0.5f) continue;
            float alpha = pv.fade && p.life > 0 ? std::clamp(1.0f - p.age / p.life, 0.0f, 1.0f) : 1.0f;
            if (alpha <= 0.002f) continue;
            SDL_FPoint c = ToPx(p.pos);
            SDL_FRect dst{c.x - s / 2, c.y - s / 2, s, s};
            if (!OnScreen(dst)) continue;
            Blit(PictureTex(pic, s, s, false), dst, 0, nullptr, 0, {1, 1, 1, alpha});
        }
    }

    void DrawNotice(Engine& e) {
        Services& svc = e.services();
        if (svc.noticeTime <= 0 || svc.notice().empty()) return;
        float fade = std::clamp(svc.noticeTime / 0.25f, 0.0f, 1.0f);
        Tex t =
            TextTex(svc.notice(), FontPx(40), false, 0, static_cast<int>(900 * ref), TextView::Align::Center);
        if (!t.t) return;
        float pad = 28 * ref, bw = static_cast<float>(t.w) + 2 * pad, bh = static_cast<float>(t.h) + 2 * pad;
        float cx = static_cast<float>(area.x) + static_cast<float>(area.w) / 2;
        float cy = static_cast<float>(area.y) + static_cast<float>(area.h) * 0.86f;
        static const Picture kBox = NoticeBoxPicture();
        Tex box = PictureTex(kBox, bw, bh, true);
        Blit(box, {cx - bw / 2, cy - bh / 2, bw, bh}, 0, nullptr, 0, {1, 1, 1, fade});
        Tex emoji;
        t = TextTex(svc.notice(), FontPx(40), false, 0, static_cast<int>(900 * ref), TextView::Align::Center,
                    &emoji);
        SDL_FRect dst{cx - static_cast<float>(t.w) / 2, cy - static_cast<float>(t.h) / 2, float(t.w),
                      float(t.h)};
        Blit(t, dst, 0, nullptr, 0, {1, 1, 1, fade});
        Blit(emoji, dst, 0, nullptr, 0, {1, 1, 1, fade});
    }

    void DrawHelp() {
        if (!help) return;
        float margin = 40 * ref, pad = 36 * ref;
        SDL_FRect panel{static_cast<float>(area.x) + margin, static_cast<float>(area.y) + margin * 3,
                        static_cast<float>(area.w) - 2 * margin, static_cast<float>(area.h) - margin * 6};
        PushFill(panel, {0, 0, 0, 200 / 255.0f}, SDL_BLENDMODE_BLEND);
        int wrap = std::max(1, static_cast<int>(panel.w - 2 * pad));
        float y = panel.y + pad;
        auto line = [&](const std::string& s, int px, bool bold) {
            Tex t = TextTex(s, px, bold, 0, wrap, TextView::Align::Left);
            if (!t.t) return;
            Blit(t, {panel.x + pad, y, float(t.w), float(t.h)}, 0, nullptr, 0, Color::White());
            y += static_cast<float>(t.h) + 14 * ref;
        };
        line("Desktop controls", FontPx(48), true);
        y += 10 * ref;
        for (const std::string& s : DesktopHelpLines()) line(s, FontPx(34), false);
        std::string level = engine ? DesktopHelpForHint(engine->services().levelHint()) : "";
        if (!level.empty()) {
            y += 10 * ref;
            line(level, FontPx(38), true);
        }
    }

    void Render(Engine& e) {
        frameStart = SDL_GetPerformanceCounter();
        engine = &e;
        UpdateLayout();
        SetCamera(e);
        cam = e.camera().position;
        stats.drawn = 0;
        stats.rasterised = 0;
        stats.madeAhead = 0;
        stats.madeBeside = 0;
        stats.ownCopies = 0;
        stats.ownScaledCopies = 0;
        stats.ownTurnedCopies = 0;
        stats.hidden = 0;
        stats.glyphsMade = 0;
        stats.fontsOpened = 0;
        ++frames;
        // A restart's new engine counts its frames from the start again: what was judged
        // of the old one's pictures means nothing now.
        if (e.frame() < now) turns.clear();
        now = e.frame();
        ForgetOldTurns();
        ForgetOldRowColours();
        AdoptAhead();

        clip = {area.x, area.y, area.w, area.h};
        curClip = clip;
        cmds.clear();
        recording = true;
        Node::HoldStill still;  // nothing moves while the frame is drawn
        std::vector<DrawEntry> order = DrawOrder(e);
        FindCovers(order);
        AheadOfShown(order);
        for (drawing = 0; drawing < order.size(); ++drawing) {
            Node* n = order[drawing].node;
            if (n->image) DrawImage(n);
            if (n->sprite) DrawSprite(n);
            if (n->inputField) DrawInputField(n);
            if (n->text) DrawText(n);
            if (n->particles) DrawParticles(n);
        }
        DrawNotice(e);
        DrawHelp();
        recording = false;
        // The worker makes them while this frame is drawn: what the game said is coming first.
        AheadOfComing(e);
        LookAhead(order);
        AskHidden();
        Redraw();
        SDL_RenderSetClipRect(sdl, nullptr);
        fullRedraw = !partialRedraws || !partialAllowed;
        std::swap(cmds, lastCmds);
        for (SDL_Texture* t : transient) SDL_DestroyTexture(t);  // flushes what draws them first
        if (!transient.empty()) {
            // Their ids are never seen again, so the next frame redraws where they were.
            transient.clear();
        }
        Trim();  // what the frame kept past the budget
        MakeTextsAhead();
        Trim();
        ReadyUnder();
        engine = nullptr;
    }

    // The buffer a fading dim keeps the screen under it in, its pages touched a piece at a
    // time in frames with time to spare: made in the first frame of the first fade, a screen's
    // worth of fresh memory cost that frame a millisecond of page faults.
    static constexpr size_t kUnderPiece = 64 * 1024;  // pixels: a quarter of a megabyte
    void ReadyUnder() {
        size_t n = static_cast<size_t>(area.w) * area.h;
        if (under.size() >= n || !Spare()) return;
        under.reserve(n);
        under.resize(std::min(n, under.size() + kUnderPiece));
    }

    // ---- putting the frame on the target ----
    // What the frame draws before its full-screen see-through layer (a popup's dim), as pixels,
    // kept so that a dim fading over a screen that stands still is blended again over them
    // instead of the whole screen being drawn again under it every frame.
    std::vector<uint32_t> under;  // the game area, rows top to bottom
    bool underKept = false;       // under holds what lastCmds drew before their layer
    size_t lastLayer = 0;
    int layerStill = 0;  // frames the layer has stood as it is
    // A layer that has stood this long (a popup open) stops keeping its pixels, and the first
    // frame of a fade draws it all again. The buffer itself stays for the next fade: a screen's
    // worth of fresh memory cost that first frame a millisecond of page faults.
    static constexpr int kKeepUnderFrames = 30;

    bool Big(const SDL_Rect& r) const {
        return static_cast<long>(r.w) * r.h * 2 > static_cast<long>(area.w) * area.h;
    }

    // The list's last full-screen see-through layer, or the list's size: a popup over a popup
    // (the rate prompt over the win card) dims what is under it, the other popup too.
    size_t LayerOf(const std::vector<DrawCmd>& list) const {
        for (size_t i = list.size(); i-- > 0;) {
            const SDL_Rect& b = list[i].bounds;
            if (list[i].kind == DrawCmd::Kind::Blend && b.x == clip.x && b.y == clip.y && b.w == clip.w &&
                b.h == clip.h)
                return i;
        }
        return list.size();
    }

    // Keeps a part of the frame in `under`.
    void KeepUnder(SDL_Surface* frame, const SDL_Rect& r) {
        SDL_Rect in = Intersect(r, clip);
        if (in.w <= 0 || in.h <= 0) return;
        SDL_RenderFlush(sdl);
        for (int y = in.y; y < in.y + in.h; ++y)
            std::memcpy(
                &under[static_cast<size_t>(y - area.y) * area.w + (in.x - area.x)],
                reinterpret_cast<uint32_t*>(static_cast<Uint8*>(frame->pixels) + y * frame->pitch) + in.x,
                static_cast<size_t>(in.w) * 4);
    }

    // Draws the frame's list where it can differ from what the target holds.
    void Redraw() {
        size_t layer = LayerOf(cmds);
        SDL_Surface* frame = layer < cmds.size() ? FramePixels() : nullptr;
        bool still = frame && lastLayer < lastCmds.size() && cmds[layer].Same(lastCmds[lastLayer]);
        layerStill = still ? layerStill + 1 : 0;
        if (layerStill > kKeepUnderFrames) frame = nullptr;
        if (!frame) underKept = false;
        stats.layerKept = false;
        SDL_Rect dirty = clip;
        if (!fullRedraw && frame && underKept) {
            // Under the layer and above it apart: when little changed under the layer, the
            // kept pixels are brought back where anything changed (all of the screen when
            // much did), what changed under the layer is drawn on them, and the layer and the
            // rest are drawn over that (a popup growing over a dim: only where it grows).
            SDL_Rect below = Grow(Changed(0, layer, 0, lastLayer), 0, layer);
            SDL_Rect above = Changed(layer, cmds.size(), lastLayer, lastCmds.size());
            dirty = Grow(Union(below, above), 0, cmds.size());
            if (!Big(below)) {
                SDL_Rect region = dirty;
                if (below.w > 0 && below.h > 0) {
                    ClearPart(below);
                    for (size_t i = 0; i < layer; ++i)
                        if (SDL_HasIntersection(&cmds[i].bounds, &below)) Replay(cmds[i], below);
                    KeepUnder(frame, below);
                }
                SDL_RenderSetClipRect(sdl, nullptr);
                if (region.w > 0 && region.h > 0) {
                    BlendInPlace(cmds[layer], region, &under);
                    for (size_t i = layer + 1; i < cmds.size(); ++i)
                        if (SDL_HasIntersection(&cmds[i].bounds, &region)) Replay(cmds[i], region);
                }
                stats.redrawnPixels =
                    region.w > 0 && region.h > 0 ? static_cast<long>(region.w) * region.h : 0;
                stats.layerKept = true;
                lastLayer = layer;
                return;
            }
        } else if (!fullRedraw) {
            dirty = Dirty();
        }
        // Most of the screen changed (the camera or a full-screen layer moved): all of it,
        // without the clipping.
        if (!fullRedraw && Big(dirty)) dirty = clip;
        bool all =
            fullRedraw || (dirty.x == clip.x && dirty.y == clip.y && dirty.w == clip.w && dirty.h == clip.h);
        bool keep = frame && (all || underKept);
        occluders.clear();
        if (ownBlends) FindOccluders(keep ? layer : cmds.size());
        // What is drawn over all of it needs no background (the first frame clears the bars
        // round the game area too).
        bool covered = !fullRedraw && dirty.w > 0 && dirty.h > 0 && Visible(SIZE_MAX, dirty, false).w <= 0;
        if (!covered) {
            if (all)
                Clear();
            else if (dirty.w > 0 && dirty.h > 0)
                ClearPart(dirty);
        }
        stats.redrawnPixels = dirty.w > 0 ? static_cast<long>(dirty.w) * dirty.h : 0;
        if (keep) under.resize(static_cast<size_t>(area.w) * area.h);
        if (dirty.w > 0 && dirty.h > 0)
            for (size_t i = 0; i < cmds.size(); ++i) {
                if (keep && i == layer) KeepUnder(frame, dirty);
                if (!all && !SDL_HasIntersection(&cmds[i].bounds, &dirty)) continue;
                SDL_Rect shown = Visible(i, dirty, cmds[i].exactInPart);
                if (shown.w > 0 && shown.h > 0) Replay(cmds[i], shown);
                SDL_Rect in = Intersect(cmds[i].bounds, dirty);
                stats.hidden += shown.w != in.w || shown.h != in.h;
            }
        underKept = keep;
        lastLayer = layer;
    }

    // ---- what opaque copies and fills drawn later hide ----
    // An opaque copy at its own size, or an opaque one-colour fill, sets every pixel of its
    // place whatever was under it: what is drawn before it there cannot show, and is not drawn.
    struct Occluder {
        size_t order;  // into cmds
        SDL_Rect r;    // the pixels it surely sets
    };
    std::vector<Occluder> occluders;

    // The occluders among cmds; with a kept layer, those below it hide only what is below it
    // too (what is kept from under the layer must hold every picture under it).
    void FindOccluders(size_t layer) {
        occluders.clear();
        for (size_t i = 0; i < cmds.size(); ++i) {
            const DrawCmd& c = cmds[i];
            SDL_Rect r{0, 0, 0, 0};
            if (c.kind == DrawCmd::Kind::Copy && c.blend == SDL_BLENDMODE_NONE && c.flip == 0 &&
                c.r.w == c.texW && c.r.h == c.texH) {
                r = c.bounds;
            } else if (c.kind == DrawCmd::Kind::Rows) {
                r = c.bounds;
            } else if (c.kind == DrawCmd::Kind::Fill &&
                       (c.blend == SDL_BLENDMODE_NONE || (c.blend == SDL_BLENDMODE_BLEND && c.c[3] == 255))) {
                r = c.fractional ? SurelyFilled(c.fr, c.clip) : c.bounds;
            }
            if (r.w > 0 && r.h > 0) occluders.push_back({i, r});
        }
        occluderLayer = layer;
    }
    size_t occluderLayer = 0;

    // The part of `within` where command i (SIZE_MAX: the background under them all) can
    // show: empty when occluders drawn after it cover all of it there; with inPart, cut down
    // by those that cover a whole side of it.
    SDL_Rect Visible(size_t i, const SDL_Rect& within, bool inPart) const {
        SDL_Rect v = i == SIZE_MAX ? within : Intersect(cmds[i].bounds, within);
        bool below = i == SIZE_MAX || i < occluderLayer;
        for (const Occluder& o : occluders) {
            if (i != SIZE_MAX && o.order <= i) continue;
            if (below && o.order >= occluderLayer) break;
            if (v.w <= 0 || v.h <= 0) break;
            const SDL_Rect& r = o.r;
            bool spansX = r.x <= v.x && r.x + r.w >= v.x + v.w, spansY = r.y <= v.y && r.y + r.h >= v.y + v.h;
            if (spansX && spansY) return {v.x, v.y, 0, 0};
            if (!inPart) continue;
            if (spansX) {
                if (r.y <= v.y && r.y + r.h > v.y) {  // its top
                    int cut = r.y + r.h - v.y;
                    v.y += cut, v.h -= cut;
                } else if (r.y < v.y + v.h && r.y + r.h >= v.y + v.h) {  // its bottom
                    v.h = r.y - v.y;
                }
            } else if (spansY) {
                if (r.x <= v.x && r.x + r.w > v.x) {  // its left
                    int cut = r.x + r.w - v.x;
                    v.x += cut, v.w -= cut;
                } else if (r.x < v.x + v.w && r.x + r.w >= v.x + v.w) {  // its right
                    v.w = r.x - v.x;
                }
            }
        }
        return v;
    }

    static SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
        if (a.w <= 0 || a.h <= 0) return b;
        if (b.w <= 0 || b.h <= 0) return a;
        SDL_Rect u;
        SDL_UnionRect(&a, &b, &u);
        return u;
    }

    // The rectangle that holds every pixel that can differ from the last frame: the places of
    // what was drawn and is no longer, or is drawn anew, or in another order. Grown until no
    // copy that must be drawn whole is cut by it.
    SDL_Rect Dirty() { return Grow(Changed(0, cmds.size(), 0, lastCmds.size()), 0, cmds.size()); }

    // Where the commands [from, to) of this frame draw other than [lastFrom, lastTo) of the last.
    SDL_Rect Changed(size_t from, size_t to, size_t lastFrom, size_t lastTo) {
        lastIndex.clear();
        for (size_t i = lastFrom; i < lastTo; ++i) lastIndex.emplace(lastCmds[i].Hash(), i);
        lastUsed.assign(lastCmds.size(), 0);
        SDL_Rect d{0, 0, 0, 0};
        auto add = [&](const SDL_Rect& r) {
            if (r.w <= 0 || r.h <= 0) return;
            if (d.w <= 0 || d.h <= 0)
                d = r;
            else
                SDL_UnionRect(&d, &r, &d);
        };
        long lastMatched = -1;
        for (size_t ci = from; ci < to; ++ci) {
            const DrawCmd& c = cmds[ci];
            long match = -1;
            auto [lo, hi] = lastIndex.equal_range(c.Hash());
            for (auto it = lo; it != hi; ++it)
                if (!lastUsed[it->second] && lastCmds[it->second].Same(c) &&
                    static_cast<long>(it->second) > lastMatched &&
                    (match < 0 || static_cast<long>(it->second) < match))
                    match = static_cast<long>(it->second);
            if (match < 0) {
                add(c.bounds);
                continue;
            }
            lastUsed[static_cast<size_t>(match)] = 1;
            lastMatched = match;
        }
        for (size_t i = lastFrom; i < lastTo; ++i)
            if (!lastUsed[i]) add(lastCmds[i].bounds);
        return d;
    }

    // d grown until no command of [from, to) that must be drawn whole is cut by it.
    SDL_Rect Grow(SDL_Rect d, size_t from, size_t to) const {
        if (d.w <= 0 || d.h <= 0) return d;
        d = Intersect(d, clip);
        for (bool grown = true; grown;) {
            grown = false;
            for (size_t ci = from; ci < to; ++ci) {
                const DrawCmd& c = cmds[ci];
                if (c.exactInPart || !SDL_HasIntersection(&c.bounds, &d)) continue;
                SDL_Rect u;
                SDL_UnionRect(&d, &c.bounds, &u);
                u = Intersect(u, clip);
                if (u.x != d.x || u.y != d.y || u.w != d.w || u.h != d.h) {
                    d = u;
                    grown = true;
                }
            }
        }
        return d;
    }

    void Clear() {
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        if (target) {
            // SDL clears with streaming stores that skip the cache, which costs a fifth of a
            // frame here; a plain fill leaves the target in cache for the pictures that follow.
            SDL_RenderFlush(sdl);
            FillPixels(target, {0, 0, target->w, target->h},
                       SDL_MapRGBA(target->format, Byte(kBackground.r), Byte(kBackground.g),
                                   Byte(kBackground.b), 255));
        } else if (area.x == 0 && area.y == 0 && area.w == drawW && area.h == drawH) {
            SDL_SetRenderDrawColor(sdl, Byte(kBackground.r), Byte(kBackground.g), Byte(kBackground.b), 255);
            SDL_RenderClear(sdl);
        } else {
            SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);  // the bars
            SDL_RenderClear(sdl);
            SDL_SetRenderDrawColor(sdl, Byte(kBackground.r), Byte(kBackground.g), Byte(kBackground.b), 255);
            SDL_RenderFillRect(sdl, &clip);
        }
    }

    void ClearPart(const SDL_Rect& r) {
        SDL_RenderSetClipRect(sdl, nullptr);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, Byte(kBackground.r), Byte(kBackground.g), Byte(kBackground.b), 255);
        SDL_RenderFillRect(sdl, &r);
    }

    bool ReadBack(FrameImage& out) {
        out.width = area.w;
        out.height = area.h;
        out.rgba.assign(static_cast<size_t>(area.w) * area.h * 4, 0);
        SDL_Rect r{area.x, area.y, area.w, area.h};
        if (SDL_RenderReadPixels(sdl, &r, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), area.w * 4) != 0) {
            Warn(std::string("render: cannot read the frame back: ") + SDL_GetError());
            return false;
        }
        for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the frame is opaque
        return true;
    }

    void Teardown() {
        DropProbe();
        cmds.clear();
        lastCmds.clear();
        fullRedraw = true;
        DropTextures();
        DropFonts();
        CloseFont(emojiFont);
        emojiFont = nullptr;
        emojiTried = false;
        for (auto& [k, s] : glyphs) SDL_FreeSurface(s);
        glyphs.clear();
        for (auto& [k, s] : files) SDL_FreeSurface(s);
        files.clear();
        if (sdl) SDL_DestroyRenderer(sdl);
        sdl = nullptr;
        if (target) SDL_FreeSurface(target);
        target = nullptr;
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        if (ttfInit) TTF_Quit();
        ttfInit = false;
        if (videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoInit = false;
        up = false;
        drawW = drawH = 0;
        area = {};
    }
};

Renderer::Renderer() : impl_(new Impl) {
    // A worker's fonts are closed whenever it runs out of work.
    impl_->jobs.SetIdle([fonts = impl_->workerFonts] { fonts->CloseMine(); });
}
Renderer::~Renderer() {
    Shutdown();
    delete impl_;
}

bool Renderer::Init(bool headless, int width, int height) {
    Impl& m = *impl_;
    Shutdown();
    m.headless = headless;
#ifdef __GLIBC__
    // Pictures are rasterised through buffers of megabytes that live for one call. glibc
    // raises its mmap threshold after the first such buffer is freed and from then on keeps
    // them in the heap, where the freed space stays resident: a fixed threshold hands them
    // back to the system (about 12 MB of peak in a play-through).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // Each thread that allocates while another does gets a heap of its own, and what is freed in
    // one stays resident in it: the picture worker's texts and glyphs kept megabytes there. Two
    // heaps, the game thread's and one the other threads share, hold 3 to 6 MB less at the peak.
    mallopt(M_ARENA_MAX, 2);
#endif
#ifdef __linux__
    // The pages of a texture destroyed are those of the next one made, and those of a picture
    // made on a worker are made resident there.
    UsePixelBlocksForSdl();
    m.jobs.SetMade(ReadyTextureMemory);
#endif
    // One tap is one event: no mouse copies of touches, no touch copies of the mouse.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (TTF_Init() != 0) {
        Warn(std::string("render: cannot start the font library: ") + TTF_GetError());
        return false;
    }
    m.ttfInit = true;

    if (headless) {
        m.target =
            SDL_CreateRGBSurfaceWithFormat(0, kDefaultWidth, kDefaultHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        m.sdl = m.target ? SDL_CreateSoftwareRenderer(m.target) : nullptr;
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Warn(std::string("render: cannot start the video: ") + SDL_GetError());
            m.Teardown();
            return false;
        }
        m.videoInit = true;
        // SDL's own software renderer on the window's native framebuffer: it draws the very
        // pixels a headless run draws, and on a desktop without a GPU (a virtual display, a
        // build machine) it needs a quarter of the processor time of a software OpenGL and no
        // GL driver in memory (about 100 MB). SDL_RENDER_DRIVER=opengl in the environment
        // still picks a GPU renderer, for a window far larger than a phone's.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        m.window =
            SDL_CreateWindow("Aha", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width > 0 ? width : 540,
                             height > 0 ? height : 960, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (m.window) {
            m.sdl = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (!m.sdl) m.sdl = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (!m.sdl) {
        Warn(std::string("render: cannot make a renderer: ") + SDL_GetError());
        m.Teardown();
        return false;
    }
    m.up = true;
    // The software renderer draws into a surface of ours that keeps the last frame; another
    // (SDL_RENDER_DRIVER=opengl) may hand back any buffer after a present.
    SDL_RendererInfo info{};
    m.partialRedraws = headless || (SDL_GetRendererInfo(m.sdl, &info) == 0 && info.name &&
                                    std::strcmp(info.name, "software") == 0);
    m.ownPixels = m.partialRedraws;
    m.fullRedraw = true;
    m.UpdateLayout();
    m.CheckOwnCopies();
    return true;
}

void Renderer::Shutdown() {
    impl_->Teardown();
}
int Renderer::width() const {
    return impl_->up ? impl_->area.w : kDefaultWidth;
}
int Renderer::height() const {
    return impl_->up ? impl_->area.h : kDefaultHeight;
}
PixelRect Renderer::gameArea() const {
    return impl_->area;
}
const RenderStats& Renderer::stats() const {
    return impl_->stats;
}
void Renderer::ShowHelp(bool on) {
    impl_->help = on;
}
bool Renderer::helpShown() const {
    return impl_->help;
}

void Renderer::SetEmojiFont(const std::string& path) {
    Impl& m = *impl_;
    m.DropTextures();
    m.workerFonts->SetEmojiPath(path);  // the workers are idle: their jobs were dropped
    CloseFont(m.emojiFont);
    m.emojiFont = nullptr;
    m.emojiTried = false;
    for (auto& [k, s] : m.glyphs) SDL_FreeSurface(s);
    m.glyphs.clear();
    m.emojiFontPath = path;
    m.fullRedraw = true;
}

void Renderer::SetLookAhead(bool on, bool unhurried) {
    impl_->lookAhead = on;
    impl_->unhurried = unhurried;
    if (!on) impl_->jobs.Clear();
}

void Renderer::FinishLookAhead() {
    Impl& m = *impl_;
    // Texts waiting for room in the workers' queue go to it as it empties.
    for (size_t before = SIZE_MAX;;) {
        m.AskHidden(true);
        m.jobs.WaitIdle();
        if (m.textsWaiting.empty() || m.textsWaiting.size() >= before) break;
        before = m.textsWaiting.size();
    }
    for (; !m.textsWaiting.empty(); m.textsWaiting.pop_front())
        if (m.textsAhead.size() < kMaxTextsAhead) m.textsAhead.push_back(std::move(m.textsWaiting.front().t));
    m.MakeTextsAhead(true);
    m.JoinFonts();
    m.Trim();
}

void Renderer::SetPartialRedraws(bool on) {
    impl_->partialAllowed = on;
    impl_->fullRedraw = true;
}

void Renderer::SetOwnBlends(bool on) {
    impl_->ownBlends = on;
    impl_->fullRedraw = true;
}

void Renderer::SetCacheBudget(size_t bytes) {
    impl_->budget = bytes;
    impl_->budgetSet = true;
    impl_->Trim();
}

void Renderer::Draw(Engine& engine) {
    Impl& m = *impl_;
    if (!m.up) return;
    m.Render(engine);
    if (m.headless)
        SDL_RenderFlush(m.sdl);
    else
        SDL_RenderPresent(m.sdl);
}

bool Renderer::CaptureFrame(Engine& engine, FrameImage& out) {
    Impl& m = *impl_;
    if (!m.up) return false;
    m.Render(engine);
    // Read before presenting: after a present the back buffer's content is undefined.
    bool ok = m.ReadBack(out);
    if (!m.headless) SDL_RenderPresent(m.sdl);
    return ok;
}

bool Renderer::ReadLastFrame(FrameImage& out) {
    Impl& m = *impl_;
    return m.up && m.ReadBack(out);
}

std::string DesktopScreenshotPath(uint64_t frame) {
    std::string base;
    if (char* p = SDL_GetBasePath()) {
        base = p;
        SDL_free(p);
    }
    std::filesystem::path dir = std::filesystem::path(base.empty() ? "." : base) / "screenshots";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return (dir / ("shot-" + std::to_string(frame) + ".png")).string();
}

bool Renderer::SaveScreenshot(Engine& engine, const std::string& path) {
    FrameImage img;
    if (!CaptureFrame(engine, img)) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img.rgba.data(), img.width, img.height, 32,
                                                        img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Warn("render: cannot write the screenshot " + path + ": " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

bool Renderer::PumpEvents(Engine& engine) {
    Impl& m = *impl_;
    if (!m.up || m.headless) return true;
    m.UpdateLayout();
    m.SetCamera(engine);
    bool open = true;
    auto pause = [&](bool paused) {
        if (paused == m.paused) return;
        m.paused = paused;
        engine.SetPaused(paused);
    };
    auto focus = [&](bool focused) {
        if (focused == m.focused) return;
        m.focused = focused;
        engine.SetFocus(focused);
    };
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                pause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                pause(false);
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        pause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        pause(false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        m.UpdateLayout();
                        m.SetCamera(engine);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
                if (ev.key.repeat) break;
                // While a field is being typed into, H is a letter, not the help key.
                if (ev.key.keysym.sym == SDLK_h && !engine.input().typing()) m.help = !m.help;
                if (ev.key.keysym.sym == SDLK_F12) {
                    std::string path = DesktopScreenshotPath(engine.frame());
                    if (SaveScreenshot(engine, path))
                        engine.log().Write(LogLevel::Info, "screenshot " + path);
                }
                break;
            default:
                break;
        }
        PixelRect a = m.AreaInWindow();
        DesktopInput(engine, ev, a.x, a.y, a.w, a.h);
    }
    return open;
}

}  // namespace aha

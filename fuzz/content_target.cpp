// Any bytes as a content file, taken as a scene, a level, an asset or a clip, end in content
// errors: never a crash, a hang or undefined behaviour. The file stands in a content folder of
// its own whose templates, sounds and clips are the game's real ones, so that what it refers to
// loads as it would in the game; the check walks only the file itself.
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/content.h"
#include "register_game_types.h"
#include "support/temp_dir.h"
#include "targets.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
    aha::test::TempDir dir{"aha-fuzz-content"};
    Folder() {
        aha::RegisterGameTypes();
        fs::path real = fs::path(AHA_SOURCE_DIR) / "content";
        // Links to folders are not walked by the check, so only the input is checked.
        for (const char* linked : {"templates", "sounds"})
            if (fs::exists(real / linked))
                fs::create_directory_symlink(real / linked, fs::path(dir.path) / linked);
        for (const char* own : {"scenes", "levels", "data", "other"})
            fs::create_directory(fs::path(dir.path) / own);
    }
};

}  // namespace

void aha::fuzz::ContentInput(const std::string& text) {
    static Folder folder;
    // The same bytes as a scene, a level, a data asset and a file that says what it is.
    for (const char* file : {"scenes/fuzz.json", "levels/fuzz.json", "data/fuzz.json", "other/fuzz.json"})
        std::ofstream(fs::path(folder.dir.path) / file, std::ios::binary) << text;
    aha::Content content(folder.dir.path);
    (void)content.CheckAll();
}

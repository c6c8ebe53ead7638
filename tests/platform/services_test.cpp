/*
 * Drives the platform services through a headless engine and checks what they leave behind. In the
 * first test, vibrations, links and shared text are read back from a counter and strings. The
 * second switches desktop behaviour on, so sharing reaches SDL's clipboard and raises a notice
 * that runs down as frames are stepped.
 */
#include "platform/services/services.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "support/temp_dir.h"

namespace aha {
namespace {

TEST(Services, HeadlessRecordsWithoutTouchingTheSystem) {
    test::TempDir dir("aha-services");
    Engine e(test::HeadlessOptions(dir.path));
    Services& s = e.services();
    s.Vibrate();
    s.Vibrate();
    EXPECT_EQ(s.vibrations(), 2);
    // A URL is only data here: quotes and shell characters go nowhere near a shell.
    const std::string url = "mailto:a@b.example?subject=x&body=\"$(touch /tmp/aha-pwned)\";";
    s.OpenURL(url);
    EXPECT_EQ(s.lastURL(), url);
    s.Share("https://example.com/store/apps/details?id=com.ahagames.aha");
    EXPECT_EQ(s.lastShared(), "https://example.com/store/apps/details?id=com.ahagames.aha");
    EXPECT_EQ(s.notice(), "") << "headless: nothing is copied, so no notice";
}

TEST(Services, DesktopShareCopiesAndShowsANoticeForTwoSeconds) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        test::TempDir dir("aha-services");
        Engine e(test::HeadlessOptions(dir.path));
        Services& s = e.services();
        s.SetDesktop(true, false);
        s.Share("line one\nline \"two\" \xf0\x9f\x92\xa1");
        char* clip = SDL_GetClipboardText();
        EXPECT_STREQ(clip, "line one\nline \"two\" \xf0\x9f\x92\xa1");
        SDL_free(clip);
        EXPECT_EQ(s.notice(), "Copied to clipboard");
        // At 60 frames a second 119 steps make 1.98 seconds, so the notice is still up. Two more
        // make 121, just past two seconds, with a frame of slack for rounding.
        e.StepFrames(119);
        EXPECT_EQ(s.notice(), "Copied to clipboard");
        EXPECT_GT(s.noticeTime, 0);
        e.StepFrames(2);
        EXPECT_EQ(s.notice(), "");
        EXPECT_EQ(s.noticeTime, 0);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace aha

/*
 * Keeps three process-wide switches and mirrors each one in a pair of sprites, of which one is
 * shown while the other is hidden. A switch press flips its static first, then refreshes the
 * sprites from it and clicks; music and effects also switch their audio nodes in between. The
 * statics belong to no scene, so OnEnable redraws the sprites from them each time the screen is
 * enabled. The link buttons build a URL from the build settings, log it, hand it to the platform
 * services and then click.
 */
#include "settings/setting.h"

#include "core/audio_manager.h"
#include "core/root_gameobject.h"
#include "platform/engine.h"

namespace aha {

bool Setting::musicOn = true;
bool Setting::isSoundOn = true;
bool Setting::canVibrate = true;

void Setting::Describe(ClassBuilder<Setting>& b) {
    b.field("canvas", &Setting::canvas)
        .field("musicBG", &Setting::musicBG)
        .field("musicBG2", &Setting::musicBG2);
    b.field("soundEff", &Setting::soundEff);
    b.field("muteSpriteOn", &Setting::muteSpriteOn).field("muteSpriteOff", &Setting::muteSpriteOff);
    b.field("soundOnSprite", &Setting::soundOnSprite).field("soundOffSprite", &Setting::soundOffSprite);
    b.field("canVibrateSpriteOn", &Setting::canVibrateSpriteOn);
    b.field("canVibrateSpriteOff", &Setting::canVibrateSpriteOff);
    b.op("Refresh", &Setting::Refresh).op("Mute", &Setting::Mute).op("SoundOn", &Setting::SoundOn);
    b.op("VibrateBtn", &Setting::VibrateBtn).op("Rate", &Setting::Rate).op("Share", &Setting::Share);
    b.op("FeedBack", &Setting::FeedBack).op("Back", &Setting::Back);
}

namespace {
// An unbound reference is skipped, so a scene may leave out any of the sprites or audio nodes.
void Show(const Ref<Node>& n, bool on) {
    if (n) n->SetActive(on);
}
}  // namespace

void Setting::OnEnable() {
    Refresh();
}

void Setting::Refresh() {
    Show(muteSpriteOn, musicOn);
    Show(muteSpriteOff, !musicOn);
    Show(soundOnSprite, isSoundOn);
    Show(soundOffSprite, !isSoundOn);
    Show(canVibrateSpriteOn, canVibrate);
    Show(canVibrateSpriteOff, !canVibrate);
}

// Finds the audio through the root controller of this node's scene; without a root or its audio
// the press is silent.
void Setting::Click() {
    if (auto* root = RootGameobject::Of(node()))
        if (root->_audio) root->_audio->PlayMusicButton();
}

// The click comes last in each switch, so turning effects off is silent and turning them on
// is heard.
void Setting::Mute() {
    musicOn = !musicOn;
    Show(musicBG, musicOn);
    Show(musicBG2, musicOn);
    Refresh();
    Click();
}

void Setting::SoundOn() {
    isSoundOn = !isSoundOn;
    Show(soundEff, isSoundOn);
    Refresh();
    Click();
}

void Setting::VibrateBtn() {
    // Has no node to switch: the flag itself is what the wrong effect goes by before it vibrates.
    canVibrate = !canVibrate;
    Refresh();
    Click();
}

std::string Setting::StoreURL() {
    return std::string("market://details?id=") + AHA_PACKAGE_ID;
}

std::string Setting::StoreWebPage() {
    return std::string("https://") + AHA_STORE_WEB_HOST + "/store/apps/details?id=" + AHA_PACKAGE_ID;
}

std::string Setting::FeedbackURL() {
    // Subject and body are escaped one at a time, before joining, so the '?', '&' and '=' that
    // hold the link together stay as they are. The line break in the body becomes %0d%0a.
    std::string subject = MyEscapeURL("My Subject");
    std::string body = MyEscapeURL("My Body\r\nFull of non-escaped chars");
    return std::string("mailto:") + AHA_FEEDBACK_MAIL + "?subject=" + subject + "&body=" + body;
}

void Setting::Rate() {
    std::string url = StoreURL();
    LogInfo("gg: url = " + url);
    Engine::Get().services().OpenURL(url);
    Click();
}

void Setting::Share() {
    std::string page = StoreWebPage();
    LogInfo("gg: share = " + page);
    Engine::Get().services().Share(page);
    Click();
}

void Setting::FeedBack() {
    std::string url = FeedbackURL();
    LogInfo("gg: url = " + url);
    Engine::Get().services().OpenURL(url);
    Click();
}

void Setting::Back() {
    anim::Play(canvas.get(), "SettingOut", 0);
    if (canvas)
        if (auto* root = canvas->Get<RootGameobject>()) root->DecreaseOppa();
    Click();
}

std::string Setting::MyEscapeURL(const std::string& url) {
    static constexpr char kReserved[] = "@&;:<>=?'/\\!#%+$,{}|^[]\"`";
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Room for the worst case, in which each byte turns into three characters.
    out.reserve(url.size() * 3);
    for (char ch : url) {
        // Plain char may be signed: a UTF-8 byte such as 0xC3 would be negative, and c >> 4 would
        // index outside kHex. As unsigned it gives %c3.
        auto c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            out += "%20";  // what '+' becomes in the second pass; a '+' of the text is %2b by then
        } else if (c < 0x20 || c > 0x7E || std::string_view(kReserved).find(ch) != std::string_view::npos) {
            out += '%';
            // High half first: '&' is 0x26, so it comes out as %26.
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace aha

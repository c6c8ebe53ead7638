/*
 * Runs the card from its pop-in to one of its exits. Activation calls Open, which restarts the
 * animation and chooses the buttons; hints and skips are then paid from the idea count in Storage.
 * The card can close over the running level, replace that level, or leave for the grid or home.
 * GameManager's statics carry the paid hint and the win state between calls, while currentLevel
 * passes the removed level's number from DestroyLevel to Restart. Delayed steps hold a reference
 * to the screen and check it before touching anything.
 */
#include "core/pause.h"

#include "ads/ad_helper.h"
#include "core/audio_manager.h"
#include "core/constants.h"
#include "core/data.h"
#include "core/game_manager.h"
#include "core/level.h"
#include "core/root_gameobject.h"
#include "core/storage.h"
#include "platform/engine.h"
#include "settings/setting.h"

namespace aha {

void Pause::Describe(ClassBuilder<Pause>& b) {
    b.field("pauseTransparentBG", &Pause::pauseTransparentBG).field("textHint", &Pause::textHint);
    b.field("textSkip", &Pause::textSkip).field("textSpriteSkip", &Pause::textSpriteSkip);
    b.field("textSpriteHint", &Pause::textSpriteHint).field("bongDenSprite", &Pause::bongDenSprite);
    b.field("skipButton", &Pause::skipButton).field("watchVideoSkipButton", &Pause::watchVideoSkipButton);
    b.field("ads", &Pause::ads)
        .field("currentLevel", &Pause::currentLevel)
        .field("hintPrice", &Pause::hintPrice);
    b.op("ShowHint", &Pause::ShowHint)
        .op("Skip", &Pause::Skip)
        .op("WatchVideoSkipButton", &Pause::WatchVideoSkipButton);
    b.op("ClosePauseScr", &Pause::ClosePauseScr).op("Close", &Pause::Close).op("Restart", &Pause::Restart);
    b.op("Level", &Pause::Level).op("Home", &Pause::Home).op("DestroyLevel", &Pause::DestroyLevel);
}

namespace {
// Accepts an unset reference, so both screens can run the same steps even if one lacks some of
// these parts.
void Act(const Ref<Node>& n, bool on) {
    if (n) n->SetActive(on);
}
AudioManager* AudioOf(Node* n) {
    auto* root = RootGameobject::Of(n);
    return root ? root->_audio.get() : nullptr;
}
void Click(Node* n) {
    if (auto* a = AudioOf(n)) a->PlayMusicButton();
}
}  // namespace

bool Pause::IsSkipScreen() const {
    return node()->name.find("!Skip") != std::string::npos;
}

void Pause::Start() {
    Engine::Get().services().SetTargetFrameRate(60);
}

// The card and its backdrop take presses while the screen is open; from the moment the
// player closes it (or leaves through it) they only finish drawing their way out, and a
// press goes to what lies beneath.
void Pause::TakePresses(bool on) {
    node()->takesPresses = on;
    if (Node* bg = pauseTransparentBG.get()) bg->takesPresses = on;
}

// Reached from OnEnable and also directly from ShowHint, so it must be able to run on a card that
// is already active: colours and scale are put back to their starting values before the tweens
// begin.
void Pause::Open() {
    GameManager::isPopupOpen = true;
    TakePresses(true);
    if (Node* bg = pauseTransparentBG.get()) {
        bg->SetActive(true);
        if (bg->image) bg->image->color = {0, 0, 0, 0};
        if (bg->sprite) bg->sprite->color = {0, 0, 0, 0};
        tween::FadeTo(bg, 0.5f, 1.0f);
    }
    node()->localScale = {0, 0, 0};
    tween::ScaleTo(node(), Vec3{1.3f, 1.3f, 1.3f}, 0.4f).SetEase(Ease::OutBack);
    Act(hintPrice, !GameManager::isIdeaRemove);
    if (IsSkipScreen()) {
        Act(watchVideoSkipButton, false);
        Act(skipButton, true);
        Act(bongDenSprite, true);
        Act(textSkip, true);
        Act(textSpriteSkip, true);
        Act(textHint, false);
        Act(textSpriteHint, false);
        // A skip costs two ideas, so a count of 0 or 1 shows the video button in place of the skip
        // button.
        if (Storage::GetIdea() <= 1) {
            Act(watchVideoSkipButton, true);
            Act(skipButton, false);
        }
    }
}

void Pause::ShowHint() {
    if (GameManager::isWin) return;
    Open();
    if (auto* a = AudioOf(node())) a->PlayMusicUseKey();
    auto layout = [this](bool video) {
        Act(watchVideoSkipButton, video);
        Act(skipButton, false);
        Act(textSpriteHint, true);
        Act(textSpriteSkip, false);
        Act(bongDenSprite, false);
        Act(textSkip, false);
        Act(textHint, true);
    };
    TextView* t = textHint ? textHint->FindText() : nullptr;
    // The hint is paid for once and then free until GameManager::Win clears isIdeaRemove. With 3
    // ideas the first call sets the flag and leaves 2; a second call shows the same text and still
    // leaves 2. With 0 ideas the text appears only if the flag is already set, otherwise the video
    // offer does.
    if (Storage::GetIdea() > 0 || GameManager::isIdeaRemove) {
        if (Storage::GetIdea() >= 1 && !GameManager::isIdeaRemove) {
            GameManager::isIdeaRemove = true;
            Storage::Remove1Idea();
            if (auto* root = RootGameobject::Of(node())) root->RefreshSettingBar();
            Act(hintPrice, false);
        }
        layout(false);
        // The number comes from GameManager, not from this class's own currentLevel, which is only
        // filled when a level is removed. Row 0 holds level 1, so level 5 reads row 4.
        if (t && DataGane::_dataStringSta)
            t->text = DataGane::_dataStringSta->Row(GameManager::currentLevel - 1).hint;
    } else {
        layout(true);
        if (t) t->text = "Not enough idea, get more?";
    }
}

void Pause::Skip() {
    if (GameManager::isWin) return;
    // The card offered the skip for the count it opened with; ideas spent since behind it (the
    // top bar's hint, once a lost level's restart has taken the shared backdrop away) must not
    // take the store below zero: the card turns into the video offer it would open with now.
    if (Storage::GetIdea() < 2) {
        Act(skipButton, false);
        Act(watchVideoSkipButton, true);
        return;
    }
    // Raised at once because the win screen opens two seconds after Win(): meanwhile it blocks a
    // second skip, a hint, and the win and wrong marks.
    GameManager::isWin = true;
    Close(node());
    // Two single removals make up the price, so 5 ideas become 3; the test above ensures that at
    // least 2 are there.
    Storage::Remove1Idea();
    Storage::Remove1Idea();
    GameManager::Win();
    // Comes after Close, whose button clicks use the same effects channel; played earlier, this
    // cue would be replaced by them.
    if (auto* a = AudioOf(node())) a->PlayMusicUseKey();
}

void Pause::WatchVideoSkipButton() {
    if (ads) ads->CallVideoAd();
    if (auto* root = RootGameobject::Of(node())) root->RefreshSettingBar();
    // The count is read as soon as CallVideoAd returns, and the skip button comes back only if it
    // has reached the price of 2 by then.
    if (Storage::GetIdea() > 1) {
        Act(skipButton, true);
        Act(watchVideoSkipButton, false);
    }
}

void Pause::ClosePauseScr() {
    Click(node());
    // A further press during the closing animation clicks but starts no second set of tweens. The
    // flag drops only when the delayed call has switched the card off.
    if (isClosing) return;
    isClosing = true;
    GameManager::isPopupOpen = false;
    TakePresses(false);
    tween::ScaleTo(node(), 0.0f, 0.3f).SetEase(Ease::InBack);
    if (pauseTransparentBG) tween::FadeTo(pauseTransparentBG.get(), 0.0f, 0.6f);
    Ref<Pause> self(this);
    // Waits for the longer of the two tweens: the card shrinks in 0.3 s, the backdrop fades in 0.6
    // s.
    tween::DelayedCall(0.6f, [self] {
        if (!self) return;
        self->node()->SetActive(false);
        Act(self->pauseTransparentBG, false);
        self->isClosing = false;
    });
}

void Pause::Close(Node*) {
    ClosePauseScr();
    Click(node());
}

void Pause::Level() {
    auto* root = RootGameobject::Of(node());
    anim::Play(node()->root(), "GameOut");
    ForeseeGrid(node());
    Click(node());
    if (Setting::musicOn && root && root->_audio && root->_audio->bgMusic2)
        root->_audio->bgMusic2->SetActive(true);
    node()->SetActive(false);
    GameManager::GamePhase = Constants::Name(Constants::GamePhase::Menu_Phase);
    if (root) root->RefreshSettingBar();
    // Left at once, removed after the slide has begun: a delayed win or restart made for it
    // must not act in between.
    if (root) LeaveLevels(root->level.get());
    Ref<Pause> self(this);
    tween::DelayedCall(0.2f, [self] {
        if (self) self->DestroyLevel();
    });
    TakePresses(false);
    if (pauseTransparentBG) tween::FadeTo(pauseTransparentBG.get(), 0.0f, 1.0f);
    tween::DelayedCall(0.7f, [self] {
        if (!self) return;
        self->node()->SetActive(false);
        Act(self->pauseTransparentBG, false);
    });
}

void Pause::Restart() {
    Click(node());
    TakePresses(false);  // the fresh level is the player's while the backdrop fades
    if (pauseTransparentBG) tween::FadeTo(pauseTransparentBG.get(), 0.0f, 1.0f);
    Ref<Pause> self(this);
    tween::DelayedCall(0.7f, [self] {
        if (!self) return;
        self->node()->SetActive(false);
        Act(self->pauseTransparentBG, false);
    });
    // Removal must come first: it stores the old level's number in currentLevel, which the next
    // line reads, and run afterwards it would take the fresh copy away as well.
    DestroyLevel();
    InstantiateLevel(node(), currentLevel);
    node()->SetActive(false);
}

void Pause::Home() {
    // Marked as left before the scene load, so a delayed win or restart still pending for this
    // level finds it no longer live.
    if (auto* root = RootGameobject::Of(node())) LeaveLevels(root->level.get());
    Engine::Get().LoadScene("PlayOk");
}

void Pause::DestroyLevel() {
    auto* root = RootGameobject::Of(node());
    // Passing currentLevel as the fallback keeps the last known number when the container is
    // already empty, so a repeated call does not reset it.
    if (root) currentLevel = RemoveLevels(root->level.get(), currentLevel);
}

}  // namespace aha

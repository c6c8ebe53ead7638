/*
 * Offers the day's bonus of ideas and draws the week's cells to match what is stored. Refresh
 * compares the stored date with the clock and sets up either the cell on offer or the one already
 * taken. A tap runs GetDailyBonus, which stores the payout, the date and the next index, then
 * calls Refresh so that the redraw reads those new values. The bulb's flight runs beside this;
 * nothing stored waits for its landing.
 */
#include "progression/daily.h"

#include "core/audio_manager.h"
#include "core/root_gameobject.h"
#include "core/storage.h"
#include "platform/engine.h"
#include "screens/home_screen.h"

namespace aha {

void Daily::Describe(ClassBuilder<Daily>& b) {
    b.field("canvas", &Daily::canvas)
        .field("DailyBonus", &Daily::DailyBonus)
        .field("bongDen", &Daily::bongDen);
    b.field("bongDenPos", &Daily::bongDenPos).field("doneMarks", &Daily::doneMarks);
    b.op("Refresh", &Daily::Refresh).op("GetDailyBonus", &Daily::GetDailyBonus).op("Back", &Daily::Back);
}

namespace {
AudioManager* AudioOf(const Node* n) {
    auto* root = RootGameobject::Of(n);
    return root ? root->_audio.get() : nullptr;
}
void SetInteractable(Node* cell, bool on) {
    if (cell && cell->button) cell->button->interactable = on;
}
void SetChildActive(Node* cell, int index, bool on) {
    if (Node* c = cell ? cell->child(index) : nullptr) c->SetActive(on);
}
}  // namespace

// Turns an index outside the list into null. SetChildActive and SetInteractable accept null, so
// after its warning Refresh still finishes the stamps.
Node* Daily::Cell(int index) const {
    if (index < 0 || index >= static_cast<int>(DailyBonus.size())) return nullptr;
    return DailyBonus[index].get();
}

// Also switches stamps off, which clears the old week: before = 0 hides them all, before = 3
// leaves the first three on.
void Daily::ShowDoneMarks(int before) {
    for (int i = 0; i < static_cast<int>(doneMarks.size()); ++i)
        if (Node* m = doneMarks[i].get()) m->SetActive(i < before);
}

void Daily::Refresh() {
    // Kept in a member because GetDailyBonus stores this same text as the day taken; Refresh has
    // to run before a tap.
    today = Engine::Get().clock().Now().Format("MM/dd");
    int k = Storage::GetDailyIndex();
    if (Storage::GetDayTakeBonus() != today) {
        canGetDaily = true;
        Node* cell = Cell(k);
        if (!cell) LogWarning("daily: no cell for day index " + std::to_string(k));
        SetChildActive(cell, 1, true);
        SetInteractable(cell, true);
        ShowDoneMarks(k);
        return;
    }
    canGetDaily = false;
    // The stored index has already moved on, so the cell taken is one back: index 3 gives 2, and
    // 0, after the seventh day, gives 6.
    int taken = k == 0 ? kDays - 1 : k - 1;
    Node* cell = Cell(taken);
    if (!cell) LogWarning("daily: no cell for day index " + std::to_string(taken));
    SetChildActive(cell, 1, true);
    SetChildActive(cell, 0, false);
    SetInteractable(cell, false);
    ShowDoneMarks(taken);
}

void Daily::GetDailyBonus(int value) {
    if (auto* a = AudioOf(node())) a->PlayMusicButton();
    Node* clicked = Engine::Get().input().selected();
    // A name whose digits read 4 gives cell index 3. With nothing selected, day is 0 and Cell(-1)
    // returns null.
    int day = clicked ? DigitsOf(clicked->name) : 0;
    Node* cell = Cell(day - 1);
    if (!cell) {
        // A button without a usable day number still pays out; only the flight needs a cell.
        LogWarning("daily: the bonus button '" + (clicked ? clicked->name : std::string("?")) +
                   "' names no day cell; no light bulb flies");
    } else if (Node* bulb = Engine::Get().Instantiate(bongDen, cell)) {
        bulb->localPosition = {0, 0, 0};
        // Without bongDenPos the bulb flies to where it already is, so the callback still comes
        // after one second.
        Vec3 to = bongDenPos ? bongDenPos->position() : bulb->position();
        // Bulb and screen can each be destroyed during the flight, so the callback tests both. If
        // the bulb goes first, the tween ends without calling it.
        Ref<Node> ref(bulb);
        Ref<Daily> self(this);
        tween::MoveTo(bulb, to, 1.0f).OnComplete([ref, self] {
            if (ref) Engine::Get().Destroy(ref.get());
            if (self)
                if (auto* a = AudioOf(self->node())) a->PlayMusicClaim();
            HomeScreen::RefreshIdea();
        });
    }
    // The ideas and the day are stored at once, not when the bulb lands: closing the app
    // during the flight must not lose the bonus or let it be taken twice.
    Storage::AddIdea(value);
    Storage::SetDayTakeBonus(today);
    Storage::SetDailyIndex();
    Refresh();
}

void Daily::Back() {
    if (canvas) anim::Play(canvas.get(), "DailyOut");
    // A canvas that is set is the one place searched; the lookup from this node serves only when
    // canvas is missing.
    if (auto* root = canvas ? canvas->Get<RootGameobject>() : RootGameobject::Of(node()))
        root->DecreaseOppa();
    if (auto* a = AudioOf(node())) a->PlayMusicButton();
}

}  // namespace aha

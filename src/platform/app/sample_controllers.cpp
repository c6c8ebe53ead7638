/*
 * Keeps a running count and writes it to a label after each change. Add goes through AddMany, so
 * both play the sound and log, while Reset only zeroes the count and redraws. Show is the one
 * place that touches the label, and does nothing when it is null or has no text.
 */
#include "platform/app/sample_controllers.h"

#include "platform/engine.h"

namespace aha {

int SampleCounter::launches = 0;

void SampleCounter::Describe(ClassBuilder<SampleCounter>& b) {
    b.field("count", &SampleCounter::count)
        .field("label", &SampleCounter::label)
        .field("sound", &SampleCounter::sound)
        .field("prefix", &SampleCounter::prefix);
    b.op("Add", &SampleCounter::Add)
        .op("AddMany", &SampleCounter::AddMany)
        .op("Reset", &SampleCounter::Reset);
}

void SampleCounter::Awake() {
    ++launches;
    Show();
}

void SampleCounter::Add() {
    AddMany(1);
}

void SampleCounter::AddMany(int n) {
    count += n;
    if (!sound.empty()) Engine::Get().audio().PlayEffect(sound.name);
    LogInfo("sample: count " + std::to_string(count));
    Show();
}

void SampleCounter::Reset() {
    count = 0;
    Show();
}

void SampleCounter::Show() {
    if (Node* n = label.get())
        if (TextView* t = n->FindText()) t->text = prefix + std::to_string(count);
}

void RegisterSampleTypes() {
    RegisterController<SampleCounter>("SampleCounter");
}

}  // namespace aha

/*
 * Supplies the modulation-engine base's default handlers, which do nothing, and maps a 0..1 rate
 * knob to a tempo-synced rate in Hz. A 27-row table lists note lengths in whole notes, each
 * straight, dotted or triplet. getSyncedLfoRate picks a row by truncating the scaled knob value,
 * then adjusts the straight rate for the row's kind.
 */
#include "units/QoMod2_EngineBase.h"

namespace
{
enum class NoteKind { straight, dotted, triplet };

struct Division
{
    float wholeNotes;
    NoteKind kind;
};

// Slowest to fastest; each row takes 1/27 of the value range.
constexpr Division divisions[QoMod2_EngineBase::numSyncedRates] = {
    { 16.0f, NoteKind::straight },     { 8.0f, NoteKind::straight },      { 4.0f, NoteKind::straight },
    { 2.0f, NoteKind::dotted },        { 4.0f, NoteKind::triplet },       { 2.0f, NoteKind::straight },
    { 1.0f, NoteKind::dotted },        { 2.0f, NoteKind::triplet },       { 1.0f, NoteKind::straight },
    { 0.5f, NoteKind::dotted },        { 1.0f, NoteKind::triplet },       { 0.5f, NoteKind::straight },
    { 0.25f, NoteKind::dotted },       { 0.5f, NoteKind::triplet },       { 0.25f, NoteKind::straight },
    { 0.125f, NoteKind::dotted },      { 0.25f, NoteKind::triplet },      { 0.125f, NoteKind::straight },
    { 0.0625f, NoteKind::dotted },     { 0.125f, NoteKind::triplet },     { 0.0625f, NoteKind::straight },
    { 0.03125f, NoteKind::dotted },    { 0.0625f, NoteKind::triplet },    { 0.03125f, NoteKind::straight },
    { 0.015625f, NoteKind::dotted },   { 0.03125f, NoteKind::triplet },   { 0.015625f, NoteKind::straight },
};
} // namespace

QoMod2_EngineBase::QoMod2_EngineBase()
{
    random.setSeedRandomly();
}

void QoMod2_EngineBase::parameterChanged (const juce::String&, float) {}
void QoMod2_EngineBase::syncToHost (float) {}
void QoMod2_EngineBase::processBlock (juce::dsp::AudioBlock<float>&) {}

void QoMod2_EngineBase::processBlock (juce::dsp::AudioBlock<float>&, juce::dsp::AudioBlock<float>&,
                                      juce::dsp::AudioBlock<float>&, float, bool, int, bool, int)
{
}

float QoMod2_EngineBase::getSyncedLfoRate (float value, float tempoBpm) const noexcept
{
    const float wholeNote = (60.0f / tempoBpm) * 4.0f;
    // 26.9999 rather than 27 keeps value 1 in the last row: 1 * 26.9999 truncates to 26, while 27
    // would fall outside the table.
    const float scaled = value * 26.9999f;

    // Checked before the cast: a NaN or huge value must not reach the int conversion.
    if (! (scaled > -1.0f && scaled < (float) numSyncedRates))
        return 0.0f;

    // Truncation toward zero: value 0.5 gives 13.49995, so row 13, a triplet half note.
    const int index = (int) scaled;
    if (index < 0 || index >= numSyncedRates)
        return 0.0f;

    const auto& row = divisions[index];
    // A dotted note is 1.5 times as long, hence 2/3 the rate; a triplet is 2/3 as long, hence 1.5
    // times the rate. At 120 BPM a whole note lasts 2 s, so row 13 gives 1 / (0.5 * 2) * 1.5 = 1.5
    // Hz.
    float rate = 1.0f / (row.wholeNotes * wholeNote);
    if (row.kind == NoteKind::dotted)
        rate *= 0.666667f;
    else if (row.kind == NoteKind::triplet)
        rate *= 1.5f;
    return rate;
}

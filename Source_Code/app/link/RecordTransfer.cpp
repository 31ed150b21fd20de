/*
 * Drives a whole-record transfer through two fixed tables of steps, each pairing a progress value
 * with a function run on record idx. The read table starts by identifying the model, and the write
 * table starts with the utility group. ReadPanelSettings lets any exception end the read.
 * WritePanelSettings catches only RecordValueError from a step, keeps its text and unsent
 * commands, and goes on to the next step. Both set the progress to 100 only once every step has
 * run.
 */
#include "app/link/RecordTransfer.h"

#include "app/link/LinkError.h"
#include "app/link/ModelIdentification.h"
#include "app/link/ParameterGroups.h"

#include <functional>

namespace tovu::link {

namespace {

struct Step {
    int progress;  // set before the step; -1 keeps the value shown
    void (*run)(LinkContext&, int);
};

void identify(LinkContext& ctx, int idx)
{
    const int model = GetInstrumentModel(ctx, idx);
    ctx.store.workItem(idx).ModelIndex = static_cast<std::int16_t>(model);
}

void readGates(LinkContext& ctx, int idx)
{
    for (int g = 0; g < 3; ++g)
        ReadGate(ctx, idx, g);
}

// Every gate is written, whatever a gate before could not send; what was left out is
// raised once at the end.
void writeGates(LinkContext& ctx, int idx)
{
    // Every gate is tried even if earlier ones throw. For example, if gates 0 and 2 throw, their
    // texts are joined with CRLF and their unsent lists merged into the one error raised after
    // gate 2.
    QStringList texts, unsent;
    for (int g = 0; g < 3; ++g) {
        try {
            WriteGate(ctx, idx, g);
        } catch (const RecordValueError& e) {
            texts << e.text();
            unsent << e.unsent();
        }
    }
    if (!texts.isEmpty())
        throw RecordValueError(texts.join(QStringLiteral("\r\n")), unsent);
}

void writeTransmitterAndGates(LinkContext& ctx, int idx)
{
    WriteParamsPD(ctx, idx);
    writeGates(ctx, idx);
}

// The gate reads follow the transmitter's step, so their -1 keeps 48 on the dialog while they run.
constexpr Step kRead[] = {
    {0, identify},        {6, ReadDACSettings}, {12, ReadTCGSettings}, {16, ReadParamsYT}, {20, ReadParamsE},
    {24, ReadParamsSF},   {30, ReadParamsAV},   {36, ReadParamsPZ},    {42, ReadParamsCT}, {48, ReadParamsPD},
    {-1, readGates},      {54, ReadParamsAG},   {60, ReadParamPM},     {66, ReadParamsZO}, {72, ReadParamsUN},
    {78, ReadParamsVA},   {84, ReadParamsPO},   {90, ReadNotes},
};

// The gates are written twice, right after the transmitter at 18 and again at 72. The progress
// values always rise but are not evenly spaced (48, 53, 56).
constexpr Step kWrite[] = {
    {0, WriteParamsUN},    {6, WriteParamsPZ},     {12, WriteParamsCT},  {18, writeTransmitterAndGates},
    {24, WriteParamsAG},   {30, WriteParamPM},     {36, WriteParamsZO},  {42, WriteDACSettings},
    {48, WriteTCGSettings}, {53, WriteParamsYT},   {56, WriteParamsAV},  {60, WriteParamsE},
    {66, WriteParamsSF},   {72, writeGates},       {78, WriteParamsVA},  {84, WriteParamsPO},
    {90, WriteNotes},
};

constexpr int kDone = 100;

} // namespace

void ReadPanelSettings(LinkContext& ctx, int idx)
{
    for (const Step& s : kRead) {
        if (s.progress >= 0)
            ctx.setProgress(s.progress);
        s.run(ctx, idx);
    }
    ctx.setProgress(kDone);
}

QStringList WritePanelSettings(LinkContext& ctx, int idx, QStringList* unsent)
{
    ctx.store.workItem(idx);
    QStringList skipped;
    for (const Step& s : kWrite) {
        if (s.progress >= 0)
            ctx.setProgress(s.progress);
        // Only RecordValueError is caught here, so a link error leaves the loop and skips the
        // final setProgress.
        try {
            s.run(ctx, idx);
        } catch (const RecordValueError& e) {
            skipped << e.text();
            // A command goes into unsent only once, even when several steps report it. With a null
            // unsent, skipped still collects the texts.
            if (unsent)
                for (const QString& cmd : e.unsent())
                    if (!unsent->contains(cmd))
                        *unsent << cmd;
        }
    }
    ctx.setProgress(kDone);
    return skipped;
}

} // namespace tovu::link

// Uploads in virtual time against the simulator's instrument logic: which record goes to
// which slot, the questions, the ticks, refused stores and cancels.
#include "TransferFixture.h"

#include "app/link/DownloadEngine.h"
#include "app/link/UploadEngine.h"

#include <gtest/gtest.h>

using namespace tovu::link;
using namespace tovu::link::test;
using tovu::items::DFDRecord;

namespace {

// Fixture whose SetUp leaves the instrument holding only panel 1, downloaded into the PC store, so
// every other target slot starts empty and upload tests begin from a clean transcript and event
// list.
struct Upload : TransferFixture {
    Upload() : TransferFixture(5) {}

    // A record the PC holds: the instrument's panel 1 as downloaded, with its own gain and label.
    DFDRecord item(const char* gain, const char* label)
    {
        // Copies panel 1 as downloaded in SetUp, so the item carries a full, valid settings set;
        // only gain and label are changed, which lets each test tell its items apart on the
        // instrument.
        DFDRecord r = store.Panels[1];
        r.editSettings().Gain = QLatin1String(gain);
        r.editSettings().NoteLabel = QLatin1String(label);
        // Matching work item 0's model keeps the engine from asking about another model, the
        // question AnotherModelIsAskedAboutAndNoSendsNothing triggers by changing this index.
        r.ModelIndex = store.workItem(0).ModelIndex;
        // Without InUse the engine treats the record as having no item and skips it, as
        // ARecordWithoutAnItemIsSkippedWithoutTraffic shows for slot 6.
        r.InUse = true;
        return r;
    }
    void SetUp() override
    {
        connect();
        // The download fills store.Panels[1], which item() copies; clearing the transcript and
        // events afterwards keeps its traffic and ticks out of each test's checks.
        ASSERT_TRUE(DownloadPanels(env, 1, 1).completed);
        port.clearTranscript();
        host.events.clear();
        // Erasing slots 2 to 20 makes every target empty, so no overwrite question appears unless
        // a test puts a panel back, as the occupied-target test does for slot 7.
        for (int n = 2; n <= 20; ++n)
            instrument.state.panels.erase(n);
    }
    QString stored(int slot, const char* code) const
    {
        const auto it = instrument.state.panels.find(slot);
        // Returns "<empty>" for a slot the instrument lacks, so an unstored slot compares unequal
        // to any real value.
        return it == instrument.state.panels.end() ? QStringLiteral("<empty>") : QString::fromStdString(it->second.settings.value(code));
    }
};

} // namespace

TEST_F(Upload, OneItemGoesIntoTheSlotItWasDroppedOn)
{
    store.WorkItems[3] = item("33.0", "THREE");
    const tovu::sim::Settings live = instrument.state.live;
    // With first = last = 3 and target 7, the single item is redirected into slot 7; slot 3 on the
    // instrument stays empty.
    const TransferReport r = UploadPanels(env, 3, 3, 7);
    ASSERT_TRUE(r.completed) << r.errorText.toStdString();
    EXPECT_EQ(stored(7, "GN"), QStringLiteral("33.0"));
    EXPECT_EQ(stored(7, "NL"), QStringLiteral("THREE"));
    EXPECT_EQ(stored(3, "GN"), QStringLiteral("<empty>"));
    EXPECT_TRUE(dialogs.questions.empty());  // one target: no overwrite-all question
    // Ticks follow the slot plus one for panels: slot 7 gives 8, slots 5 to 7 give 6, 7, 8.
    EXPECT_EQ(host.ticks, (std::vector<int>{8}));
    EXPECT_TRUE(store.PanelOccupied[7]);
    EXPECT_FALSE(store.PanelOccupied[3]);
    // The live set-up is restored after the store, so its gain matches the value saved before the
    // upload.
    EXPECT_EQ(instrument.state.live.values.at("GN"), live.values.at("GN"));
    // The engine closes the port itself when the upload ends.
    EXPECT_FALSE(port.portOpen());
}

TEST_F(Upload, SeveralItemsGoEachIntoItsOwnSlotAndLocationOneIsSelectedLast)
{
    store.WorkItems[5] = item("15.0", "FIVE");
    store.WorkItems[6] = item("16.0", "SIX");
    store.WorkItems[7] = item("17.0", "SEVEN");
    // A target of 0 sends each item into its own slot number; with three targets, the one
    // overwrite-all question is asked.
    const TransferReport r = UploadPanels(env, 5, 7, 0);
    ASSERT_TRUE(r.completed) << r.errorText.toStdString();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].text, QStringLiteral("string 521"));
    EXPECT_EQ(dialogs.questions[0].title, QStringLiteral("string 130"));
    EXPECT_EQ(stored(5, "NL"), QStringLiteral("FIVE"));
    EXPECT_EQ(stored(6, "GN"), QStringLiteral("16.0"));
    EXPECT_EQ(stored(7, "NL"), QStringLiteral("SEVEN"));
    EXPECT_EQ(host.ticks, (std::vector<int>{6, 7, 8}));
    const QStringList s = sent();
    ASSERT_GE(s.size(), 2);
    // The last two commands select location one and then send ALM, so the instrument ends on slot
    // 1.
    EXPECT_EQ(s[s.size() - 2], QStringLiteral("WPS1"));
    EXPECT_EQ(s.last(), QStringLiteral("ALM"));
    // Each stored slot gets its colour event in the transfer dialog.
    for (int n : {5, 6, 7})
        EXPECT_TRUE(dialog.events.contains(QStringLiteral("colour %1 ff00").arg(n)));
}

TEST_F(Upload, OneStoreSendsTheCommandsInTheProtocolsOrder)
{
    store.WorkItems[3] = item("33.0", "THREE");
    ASSERT_TRUE(UploadPanels(env, 3, 3, 7).completed);
    // Only commands whose first three characters are in this list are kept, which drops reads and
    // other traffic from the comparison.
    static const QStringList keep = {"ARM", "WPS", "RST", "WSM", "ADP", "WHD", "WDM", "WYM", "WEN", "WGA", "WGB", "ALM", "WNL"};
    QStringList got;
    for (const QString& c : sent())
        if (keep.contains(c.left(3)))
            got << c;
    // The restore's own groups write WHD, WDM, WYM with the live values: compare the upload's part.
    const QStringList expected = {"ARM",  "WPS 7", "RST",  // memory state
                                  "WPS 7", "RST",          // the overwrite test
                                  "WHD0", "WDM0", "WYM0",  // display modes off
                                  "WDM0", "WYM0", "WEN0", "WGA0", "WGB0"};  // the utility group first
    // Only the leading part is compared, because the restore that follows the store writes the
    // same commands again with the live values.
    EXPECT_EQ(got.mid(0, expected.size()), expected) << got.join(QLatin1Char('|')).toStdString();
    // This local index shadows the fixture's store member for the rest of the test.
    const qsizetype store = got.indexOf(QStringLiteral("WSM 0"));
    ASSERT_GT(store, 0);
    // The store command directly follows selecting slot 7, and the completion query ADP directly
    // follows the store.
    EXPECT_EQ(got[store - 1], QStringLiteral("WPS 7"));
    EXPECT_EQ(got[store + 1], QStringLiteral("ADP"));
    EXPECT_GT(got.indexOf(QStringLiteral("WNL        ")), -1);
    EXPECT_EQ(got.mid(store + 2, 3), (QStringList{"WHD0", "WDM0", "WYM0"}));  // the restore begins
    EXPECT_EQ(got.mid(got.size() - 2), (QStringList{"WPS1", "ALM"}));
}

TEST_F(Upload, ARecordWithoutAnItemIsSkippedWithoutTraffic)
{
    store.WorkItems[5] = item("15.0", "FIVE");
    const TransferReport r = UploadPanels(env, 5, 6, 0);
    ASSERT_TRUE(r.completed);
    // Work item 6 was never set, so it is reported in r.empty rather than as failed or
    // transferred.
    EXPECT_EQ(r.empty, (std::vector<int>{6}));
    // Only the memory-state display asks about slot 6; the loop sends nothing for it.
    EXPECT_EQ(sent().filter(QStringLiteral("WPS 6")).size(), 1);
    EXPECT_EQ(stored(6, "GN"), QStringLiteral("<empty>"));
}

TEST_F(Upload, AnOccupiedTargetIsAskedAboutAndNoLeavesItUntouched)
{
    // Slot 7 is made occupied with a copy of panel 1 whose gain is changed to 70.0, so keeping
    // 70.0 proves nothing was written.
    instrument.state.panels[7] = instrument.state.panels.at(1);
    instrument.state.panels[7].settings.values["GN"] = "70.0";
    store.WorkItems[3] = item("33.0", "THREE");
    // The first question is answered No, declining the overwrite.
    dialogs.answers = {false};
    const TransferReport r = UploadPanels(env, 3, 3, 7);
    ASSERT_TRUE(r.completed);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].text, QStringLiteral("string 1527: \r\nstring 519"));
    EXPECT_EQ(stored(7, "GN"), QStringLiteral("70.0"));
    EXPECT_TRUE(sent().filter(QStringLiteral("WSM 0")).isEmpty());
    EXPECT_TRUE(host.ticks.empty());
    // A declined slot is listed in r.declined and gets no tick.
    EXPECT_EQ(r.declined, (std::vector<int>{7}));
}

TEST_F(Upload, AnUnacknowledgedStoreIsReportedAndNeitherTickedNorMarked)
{
    store.WorkItems[5] = item("15.0", "FIVE");
    store.WorkItems[6] = item("16.0", "SIX");
    // Returning true from the fault hook suppresses the simulator's own answer; here a NAK line is
    // fed instead, only for the store into slot 5.
    instrument.fault = [this](const QByteArray& line, tovu::platform::serial::MemoryPort& p) {
        if (line == "WSM 0" && instrument.state.selectedPanel == 5) {
            p.feed(QByteArray(1, NAK) + '\r');
            return true;
        }
        return false;
    };
    const TransferReport r = UploadPanels(env, 5, 6, 0);
    // One refused store does not end the upload: it still completes, and slot 6 is stored after
    // it.
    ASSERT_TRUE(r.completed) << r.errorText.toStdString();
    EXPECT_EQ(r.failed, (std::vector<int>{5}));
    EXPECT_EQ(r.transferred, (std::vector<int>{6}));
    EXPECT_EQ(host.ticks, (std::vector<int>{7}));
    EXPECT_FALSE(store.PanelOccupied[5]);
    EXPECT_TRUE(store.PanelOccupied[6]);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The refused store produces exactly one message box, and slot 5 is neither ticked nor marked
    // occupied.
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Write All Panels Error"));
    EXPECT_EQ(stored(5, "GN"), QStringLiteral("<empty>"));
}

TEST(UploadAfterAStore, AStoreTheInstrumentConfirmedIsTickedWhenTheLinkFailsInTheCommandsAfterIt)
{
    // A panel store is followed by gate A read again, an ALog store by the frame pointer.
    // The link fails there for the second of two items: that item is on the instrument.
    using Port = tovu::platform::serial::MemoryPort;
    struct Case {
        const char* name;
        bool panels;
        bool lost;  // the device gone rather than silent
    };
    // The two panel cases differ only in whether the port disconnects or simply stops answering;
    // ALogs are checked only for silence.
    const Case cases[] = {{"panel, silent", true, false}, {"panel, lost", true, true}, {"ALog, silent", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A local subclass supplies TestBody so Upload can be built inside a plain TEST loop;
        // SetUp must then be called by hand.
        struct Fixture : Upload {
            void TestBody() override {}
        } f;
        f.SetUp();
        for (int n = 5; n <= 6; ++n) {
            // ALog slots 5 and 6 are erased too, so the ALog case also stores into empty slots.
            f.instrument.state.alogs.erase(n);
            f.store.WorkItems[static_cast<std::size_t>(n)] = f.item(n == 5 ? "15.0" : "16.0", n == 5 ? "FIVE" : "SIX");
        }
        const QByteArray completion = c.panels ? "ADP" : "ADA";
        int completions = 0;
        // Counts completion queries the instrument answered; once both stores are confirmed, every
        // later line goes unanswered, or the port is dropped first in the lost case.
        f.instrument.fault = [&](const QByteArray& line, Port& p) {
            if (completions >= 2) {
                if (c.lost)
                    p.disconnect();
                return true;
            }
            if (line == completion)
                ++completions;  // answered by the instrument: the store is done
            return false;
        };
        const TransferReport r = c.panels ? UploadPanels(f.env, 5, 6, 0) : UploadALogs(f.env, 5, 6, 0);
        ASSERT_EQ(completions, 2);
        EXPECT_FALSE(r.completed);
        // Both items count as transferred even though the upload did not complete, because each
        // store was confirmed before the link failed.
        EXPECT_EQ(r.transferred, (std::vector<int>{5, 6}));
        EXPECT_TRUE(r.failed.empty());
        // Panel 6 ticks node 7 and ALog 6 ticks node 28; node6 - 1 is item 5's tick.
        const int node6 = c.panels ? 7 : 28;
        EXPECT_EQ(f.host.ticks, (std::vector<int>{node6 - 1, node6}));
        EXPECT_TRUE(c.panels ? f.store.PanelOccupied[6] : f.store.ALogOccupied[6]);
        EXPECT_TRUE(f.dialog.events.contains(QStringLiteral("colour 6 ff00")));
        const auto& memory = c.panels ? f.instrument.state.panels : f.instrument.state.alogs;
        ASSERT_EQ(memory.count(6), 1u);
        // The instrument really holds item 6, which is why the box reports it stored.
        EXPECT_EQ(memory.at(6).settings.value("NL"), "SIX");
        ASSERT_EQ(f.dialogs.messages.size(), 1u);
        const QString& text = f.dialogs.messages[0].text;
        EXPECT_EQ(f.dialogs.messages[0].icon, LinkIcon::Critical);
        const QString item = QStringLiteral("string %1 6").arg(c.panels ? 152 : 153);
        // The error, then that the item is stored, and that the live set-up may be its own.
        EXPECT_TRUE(text.contains(QStringLiteral("string 6340 [%1]").arg(item))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("string 6145 [%1]").arg(item))) << text.toStdString();
        if (!c.lost) {
            // In the silent case the box starts with the command that went unanswered, the first
            // one sent after the second completion.
            EXPECT_TRUE(text.startsWith(QStringLiteral("WriteComm\r\nCommunication error executing ")
                                        + (c.panels ? QStringLiteral("RLA") : QStringLiteral("WFP 0"))))
                << text.toStdString();
        }
    }
}

TEST(UploadLinkLost, TheLiveSetUpIsNamedAfterTheLastItemWhoseSettingsTheInstrumentTook)
{
    // Items for panels 5 and 6. The line goes silent at the n-th send of a command (that
    // send unanswered) or just after the instrument answered it; the restore cannot run then.
    // A write whose answer never came may have been taken.
    struct Case {
        const char* command;
        int nth;
        bool answered;
        // The expected box names this panel as the one the live set-up may now belong to; 0 means
        // the box must not name any panel.
        int named;  // the panel named, 0 for none
    };
    // The third RST falls on panel 5's part of the upload and the fourth on panel 6's, as the case
    // comments state.
    const Case cases[] = {
        {"RST", 3, false, 0},    // panel 5's slot test unanswered, its settings never sent
        {"RST", 3, true, 5},     // panel 5's first write unanswered
        {"RST", 4, false, 5},    // panel 6's slot test unanswered, its settings never sent
        {"RST", 4, true, 6},     // panel 6's first write unanswered
        {"WPS 6", 3, false, 6},  // panel 6's settings taken, its store not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 #%2").arg(QLatin1String(c.command)).arg(c.nth).toStdString());
        struct Fixture : Upload {
            void TestBody() override {}
        } f;
        f.SetUp();
        f.store.WorkItems[5] = f.item("15.0", "FIVE");
        f.store.WorkItems[6] = f.item("16.0", "SIX");
        int seen = 0;
        bool silent = false;
        // The nth matching send turns the line silent; when answered is true, that send still gets
        // its normal reply and only the lines after it go unanswered.
        f.instrument.fault = [&](const QByteArray& line, tovu::platform::serial::MemoryPort&) {
            if (silent)
                return true;
            // Because of the short-circuit, seen counts only sends equal to c.command.
            if (line == c.command && ++seen == c.nth) {
                silent = true;
                return !c.answered;
            }
            return false;
        };
        const TransferReport r = UploadPanels(f.env, 5, 6, 0);
        ASSERT_TRUE(silent);
        EXPECT_FALSE(r.completed);
        ASSERT_EQ(f.dialogs.messages.size(), 1u);
        const QString& text = f.dialogs.messages[0].text;
        if (c.named == 0) {
            EXPECT_FALSE(text.contains(QLatin1String("string 6145"))) << text.toStdString();
        } else {
            EXPECT_TRUE(text.contains(QStringLiteral("string 6145 [string 152 %1]").arg(c.named))) << text.toStdString();
        }
    }
}

TEST_F(Upload, AnotherModelIsAskedAboutAndNoSendsNothing)
{
    store.WorkItems[4] = item("15.0", "FOUR");
    // A model index different from the fixture's triggers the other-model question.
    store.WorkItems[4].ModelIndex = 30;
    dialogs.answers = {false};
    const TransferReport r = UploadPanels(env, 4, 4, 0);
    EXPECT_FALSE(r.completed);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].text, QStringLiteral("string 1524: \r\nstring 188"));
    // Answering No stops the upload before any byte is sent.
    EXPECT_TRUE(sent().isEmpty());
}

TEST_F(Upload, ACancelRestoresTheLiveSettingsAndShowsOneBox)
{
    for (int n = 5; n <= 8; ++n)
        store.WorkItems[static_cast<std::size_t>(n)] = item("15.0", "X");
    instrument.state.live.values["GN"] = "22.0";
    const tovu::sim::Settings live = instrument.state.live;
    bool pressed = false;
    // Runs each time the engine yields; after the second store command, the one for slot 6, it
    // clears ctx.Active once to act as the user's cancel.
    pump.onYield = [&](int) {
        if (!pressed && sent().filter(QStringLiteral("WSM 0")).size() == 2) {
            pressed = true;
            ctx.Active = false;
        }
    };
    const TransferReport r = UploadPanels(env, 5, 8, 0);
    // Cleared before the checks, because the hook captures locals by reference.
    pump.onYield = nullptr;
    EXPECT_TRUE(r.cancelled);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Write All Panels Error"));
    // The item holds no point lists, so none are said to stay; the store into panel 6 was
    // registered and the cancel came before its completion: the instrument holds it still.
    ASSERT_TRUE(store.WorkItems[6].settings().DacPointCount.trimmed() == u"0" || !store.WorkItems[6].DacPresent);
    // The simulator still holds slot 6's store as pending, because no completion was asked for.
    EXPECT_EQ(instrument.state.pendingPanel.action, tovu::sim::MemoryAction::Store);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("Transfer Error:\r\nTransfer Interrupted By User \r\n\r\nstring 6349 [string 152 6] string 6370 [string 152]"));
    EXPECT_EQ(instrument.state.live.values.at("GN"), QStringLiteral("22.0").toStdString());
    EXPECT_EQ(instrument.state.live.values.at("NL"), live.values.at("NL"));
    // The slot stored before the cancel stays stored and ticked; the one interrupted is not.
    EXPECT_EQ(host.ticks, (std::vector<int>{6}));
    EXPECT_TRUE(store.PanelOccupied[5]);
    EXPECT_FALSE(store.PanelOccupied[6]);
    EXPECT_FALSE(port.portOpen());
    // The cancel flag is set back to true once the upload has ended.
    EXPECT_TRUE(ctx.Active);
}

namespace {

struct BankedUpload : TransferFixture {
    BankedUpload() : TransferFixture(21) {}
};

} // namespace

TEST_F(BankedUpload, ALogsOfTheSecondBankKeepTheirWaveformAndTickOnlyTheShownPage)
{
    connect();
    // Page 2 is the ALog page shown, which here covers slots 101 to 150.
    host.alogPage = 2;
    instrument.state.alogs.erase(101);
    instrument.state.alogs.erase(150);
    DFDRecord r;
    r.InUse = true;
    r.ModelIndex = store.workItem(0).ModelIndex;
    r.editSettings().Gain = QStringLiteral("30.0");
    r.editSettings().Detect = QStringLiteral("2");
    r.WaveformPresent = true;
    // Minimum and maximum follow distinct patterns, so index 10 must hold 10 and index 60 must
    // hold 100 + 10 = 110 after the store.
    for (int i = 0; i < 256; ++i) {
        r.editCurves().WaveMin[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i % 50);
        r.editCurves().WaveMax[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(100 + i % 50);
    }
    store.WorkItems[101] = r;
    store.WorkItems[150] = r;
    port.clearTranscript();
    const TransferReport rep = UploadALogs(env, 101, 150, 0);
    ASSERT_TRUE(rep.completed) << rep.errorText.toStdString();
    EXPECT_EQ(rep.transferred, (std::vector<int>{101, 150}));
    const auto& trace = instrument.state.alogs.at(150).trace;
    ASSERT_TRUE(trace.has_value());
    EXPECT_EQ(trace->min[10], 10);
    EXPECT_EQ(trace->max[60], 110);
    // ALog ticks follow the slot's place on its page plus 22: slot 101 gives 1 + 22 = 23, and slot
    // 150 gives 50 + 22 = 72.
    EXPECT_EQ(host.ticks, (std::vector<int>{23, 72}));
    EXPECT_TRUE(store.ALogOccupied[150]);
    EXPECT_TRUE(dialog.events.contains(QStringLiteral("caption 50 150")));
    const QStringList s = sent();
    // The upload ends by sending WAS1, WFP0 and ALM in that order.
    EXPECT_EQ(s.mid(s.size() - 3), (QStringList{"WAS1", "WFP0", "ALM"}));
}

TEST(UploadOnAFailingLine, ASilentGarblingOrLostInstrumentGivesOneBoxAndChangesNothingOnThePc)
{
    using Port = tovu::platform::serial::MemoryPort;
    // Three ways the line fails: no answer, a line of non-text bytes, or a disconnected port.
    const std::vector<std::pair<const char*, std::function<void(Port&)>>> faults = {
        {"silent", [](Port&) {}},
        {"garbling", [](Port& p) { p.feed(QByteArray("\x91\xF3\x85", 3) + '\r'); }},
        {"lost", [](Port& p) { p.disconnect(); }},
    };
    for (const auto& [name, act] : faults) {
        SCOPED_TRACE(name);
        struct Fixture : Upload {
            void TestBody() override {}
        } f;
        f.SetUp();
        for (int n = 5; n <= 7; ++n)
            f.store.WorkItems[static_cast<std::size_t>(n)] = f.item("15.0", "X");
        const std::vector<DFDRecord> work(f.store.WorkItems.begin(), f.store.WorkItems.end());
        const auto panels = f.store.Panels;
        bool armed = false;
        // act is copied into the closure; the fault arms at the first store command, and every
        // line after it except further store commands gets the failure.
        f.instrument.fault = [&, act = act](const QByteArray& line, Port& p) {
            if (line == "WSM 0")
                armed = true;
            if (!armed || line == "WSM 0")
                return false;
            act(p);
            return true;
        };
        const TransferReport r = UploadPanels(f.env, 5, 7, 0);
        EXPECT_FALSE(r.completed);
        ASSERT_EQ(f.dialogs.messages.size(), 1u);
        EXPECT_EQ(f.dialogs.messages[0].title, QStringLiteral("Write All Panels Error"));
        EXPECT_EQ(f.dialogs.messages[0].icon, LinkIcon::Critical);
        // Every work item except index 0 is unchanged, and the downloaded panels are untouched as
        // well.
        EXPECT_TRUE(std::equal(work.begin() + 1, work.end(), f.store.WorkItems.begin() + 1));
        EXPECT_TRUE(f.store.Panels == panels);
        // Nothing is ticked, the port ends closed and ctx.Active is still true after the failure.
        EXPECT_TRUE(f.host.ticks.empty());
        EXPECT_FALSE(f.port.portOpen());
        EXPECT_TRUE(f.ctx.Active);
    }
}

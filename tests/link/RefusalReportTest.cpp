// What the user is told about refusals at the end of a transfer, and the points a stored
// slot and the restored live set-up hold.
#include "TransferFixture.h"

#include "app/link/DownloadEngine.h"
#include "app/link/UploadEngine.h"
#include "instrument-sim/FaultPlan.h"

#include <QRegularExpression>
#include <set>

using namespace tovu;
using namespace tovu::link;
using namespace tovu::link::test;

namespace {

struct RefusalReport : TransferFixture {
    RefusalReport() : TransferFixture(15) {}
    void refuseAlways(const std::string& cmd)
    {
        plan.add({cmd, sim::FaultKind::Nak, 0, 0, 0});
        instrument.fault = [this](const QByteArray& line, platform::serial::MemoryPort& p) {
            if (plan.take(line.left(3).toStdString()).empty())
                return false;
            p.feed(QByteArray("\x15\r"));
            return true;
        };
    }
    int emptyPanel() const
    {
        int n = 2;
        while (instrument.state.panels.count(n))
            ++n;
        return n;
    }
    QString closing() const { return dialogs.messages.empty() ? QString() : dialogs.messages.back().text; }
    sim::FaultPlan plan;
};

// A fresh instrument per case of a table.
struct FreshRig : RefusalReport {
    void TestBody() override {}
};

} // namespace

TEST_F(RefusalReport, TheClosingMessageListsEachItemsRefusalsAndTheLiveSettings)
{
    struct Case {
        const char* refused;
        bool upload;
        QString message;
    };
    // A download leaves panel 1's TCG points in the live set-up, which had none: this
    // instrument cannot clear them (its TCG stays off), and the box says so last.
    const QString tcgKept = QStringLiteral("\r\nstring 6310 [string 152 1] [TCG]");
    const Case cases[] = {
        // A read refused for the slot and for the live settings saved before.
        // Settings by their names on the settings grid (the model's block from 1000).
        {"RGN", false, "string 152 1 string 6151 [string 1005 [RGN]]\r\nstring 6153 [string 1005 [RGN]]" + tcgKept},
        {"AWT", false, tcgKept.mid(2)},  // panels have no waveform: nothing refused, nothing said
        // A write refused for the item (stored all the same) and for the live restore.
        {"WRJ", true, "string 152 %1 string 6152 [string 1040 [WRJ]]\r\nstring 6153 [string 1040 [WRJ]]"},
        // A part without a grid name keeps its code; a list by what it holds.
        {"RDH", false, "string 152 1 string 6151 [RDH]\r\nstring 6153 [RDH]" + tcgKept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        FreshRig f;
        f.connect();
        const int target = f.emptyPanel();
        if (c.upload) {
            ASSERT_TRUE(DownloadPanels(f.env, 1, 1).completed);
            f.store.WorkItems[static_cast<std::size_t>(target)] = f.store.Panels[1];
            f.dialogs.messages.clear();
        }
        f.refuseAlways(c.refused);
        const TransferReport r = c.upload ? UploadPanels(f.env, target, target, 0) : DownloadPanels(f.env, 1, 1);
        ASSERT_TRUE(r.completed) << r.errorText.toStdString();
        EXPECT_EQ(f.closing(), c.upload ? c.message.arg(target) : c.message);
        if (!f.dialogs.messages.empty()) {
            EXPECT_EQ(f.dialogs.messages.size(), 1u);
            EXPECT_EQ(f.dialogs.messages.back().title, f.strings.GetResString(c.upload ? 6143 : 6141))
                << "the transfer completed: its notes are no error";
        }
        if (c.upload) {
            EXPECT_EQ(r.transferred, std::vector<int>{target}) << "refused settings do not fail the item";
            EXPECT_EQ(f.host.ticks.size(), 1u);
        } else if (std::string(c.refused) == "RGN") {
            EXPECT_EQ(f.store.Panels[1].settings().Gain, QStringLiteral("N/A"));
        }
    }
}

TEST_F(RefusalReport, AnItemWithoutPointsIsStoredWithoutTheLivePointsAndTheLiveSetUpGetsItsOwnBack)
{
    instrument.options.acceptEmptyPointList = true;  // an instrument that can clear its points
    instrument.state.panels.at(1).settings.dacPoints = {{"20", "80"}, {"60", "45"}};
    connect();
    ASSERT_TRUE(DownloadPanels(env, 1, 1).completed);
    items::DFDRecord item = store.Panels[1];
    item.DacPresent = item.TcgPresent = false;
    const int target = emptyPanel();
    store.WorkItems[static_cast<std::size_t>(target)] = item;
    // The instrument shows points of its own set-up when the upload starts.
    instrument.state.live.dacPoints = {{"15", "75"}, {"50", "40"}};
    instrument.state.live.tcgPoints = {{"25", "12"}};
    const sim::Settings live = instrument.state.live;
    ASSERT_TRUE(UploadPanels(env, target, target, 0).completed);
    EXPECT_TRUE(instrument.state.panels.at(target).settings.dacPoints.empty());
    EXPECT_TRUE(instrument.state.panels.at(target).settings.tcgPoints.empty());
    EXPECT_EQ(instrument.state.live.dacPoints, live.dacPoints);
    EXPECT_EQ(instrument.state.live.tcgPoints, live.tcgPoints);
    // And a set-up without points gets none back from the item stored with them.
    instrument.state.live.dacPoints.clear();
    instrument.state.live.tcgPoints.clear();
    store.WorkItems[static_cast<std::size_t>(target)] = store.Panels[1];
    ASSERT_TRUE(store.Panels[1].DacPresent);
    ASSERT_TRUE(UploadPanels(env, target, target, 0).completed);
    EXPECT_FALSE(instrument.state.panels.at(target).settings.dacPoints.empty());
    EXPECT_TRUE(instrument.state.live.dacPoints.empty());
    EXPECT_TRUE(instrument.state.live.tcgPoints.empty());
}

TEST_F(RefusalReport, ARefusedRecallOrStoreOfAnALogIsAFailedSlot)
{
    connect();
    const auto alogsBefore = store.ALogs;
    instrument.state.alogs.at(1).settings.values["GN"] = "12.0";
    refuseAlways("ADA");
    const TransferReport down = DownloadALogs(env, 1, 1);
    ASSERT_TRUE(down.completed);
    EXPECT_EQ(down.failed, std::vector<int>{1});
    EXPECT_TRUE(store.ALogs == alogsBefore) << "never the live settings as the slot's item";
    int target = 2;
    while (instrument.state.alogs.count(target))
        ++target;
    store.WorkItems[static_cast<std::size_t>(target)] = store.Panels[0];
    store.WorkItems[static_cast<std::size_t>(target)].InUse = true;
    const TransferReport up = UploadALogs(env, target, target, 0);
    ASSERT_TRUE(up.completed);
    EXPECT_EQ(up.failed, std::vector<int>{target});
    EXPECT_TRUE(host.ticks.empty());
    EXPECT_FALSE(instrument.state.alogs.count(target));
}

TEST_F(RefusalReport, AnInstrumentThatCannotClearItsPointsIsAskedOnceAndTheItemIsToldSo)
{
    // The protocol's list form has no empty list: this instrument refuses the bare "WRP".
    instrument.state.panels.at(1).settings.dacPoints = {{"20", "80"}, {"60", "45"}};
    connect();
    ASSERT_TRUE(DownloadPanels(env, 1, 1).completed);
    // The live set-up had no points: the item's stay in it, the DAC off, and that is said.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("string 6310 [string 152 1] [DAC]")))
        << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(instrument.state.live.dacPoints, instrument.state.panels.at(1).settings.dacPoints);
    EXPECT_EQ(instrument.state.live.value("DM"), "0");
    dialogs.messages.clear();
    items::DFDRecord item = store.Panels[1];
    item.DacPresent = item.TcgPresent = false;
    const int first = emptyPanel();
    store.WorkItems[static_cast<std::size_t>(first)] = item;
    store.WorkItems[static_cast<std::size_t>(first + 1)] = item;
    instrument.state.live.dacPoints = {{"15", "75"}, {"50", "40"}};
    instrument.state.live.tcgPoints.clear();
    port.clearTranscript();
    const TransferReport r = UploadPanels(env, first, first + 1, 0);
    ASSERT_TRUE(r.completed) << r.errorText.toStdString();
    EXPECT_EQ(sent().filter(QRegularExpression(QStringLiteral("^WRP$"))).size(), 2)
        << "one more send after the refusal, then never again on this connection";
    EXPECT_TRUE(sent().filter(QRegularExpression(QStringLiteral("^WYP$"))).isEmpty()) << "no TCG points to clear";
    for (const int n : {first, first + 1})
        EXPECT_EQ(instrument.state.panels.at(n).settings.dacPoints, instrument.state.live.dacPoints);
    EXPECT_TRUE(r.refused.empty() && r.liveNotRestored.isEmpty()) << "no refusal of a setting, no restore problem";
    ASSERT_EQ(dialogs.messages.size(), 1u) << "one closing message";
    const auto& closing = dialogs.messages.back();
    EXPECT_EQ(closing.text, QStringLiteral("string 6140 [string 152 %1] [DAC]\r\nstring 6140 [string 152 %2] [DAC]")
                                .arg(first)
                                .arg(first + 1));
    EXPECT_EQ(closing.title, strings.GetResString(6143));
}

TEST_F(RefusalReport, AFailedSlotRefusalsAndARestoreProblemShareOneBox)
{
    // Panel 3 is not recalled, panel 1's gain is refused (read for the slot and for the live
    // settings saved before): one box names all, titled as the error it is.
    instrument.state.panels[3] = instrument.state.panels.at(1);
    instrument.state.panels.erase(2);
    connect();
    refuseAlways("RGN");
    const auto wsm = instrument.fault;
    instrument.fault = [this, wsm](const QByteArray& line, platform::serial::MemoryPort& p) {
        if (line == "WSM 1" && instrument.state.selectedPanel == 3) {
            p.feed(QByteArray("\x15\r"));
            return true;
        }
        return wsm(line, p);
    };
    const TransferReport r = DownloadPanels(env, 1, 3);
    ASSERT_TRUE(r.completed);
    EXPECT_EQ(r.failed, std::vector<int>{3});
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Get All Panels Error"));
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("string 6313 [string 152] [3]\r\n"
                             "string 152 1 string 6151 [string 1005 [RGN]]\r\n"
                             "string 6153 [string 1005 [RGN]]\r\n"
                             "string 6310 [string 152 1] [TCG]"));
}

TEST_F(RefusalReport, ASilencePartWayThroughTheRestoreNamesEachSettingNotPutBack)
{
    struct Case {
        const char* silent;  // the first command that goes unanswered, and all after
        bool afterRecall;
    };
    // "WFR" goes out only while the live settings are put back, after the utility and
    // calibration groups; "RGN" first while they are saved.
    const Case cases[] = {{"WFR", true}, {"RGN", false}};
    const auto prepare = [](FreshRig& f) {
        f.connect();
        // Gate A on and a label of the user's own; ALog 1 has neither.
        f.instrument.state.live.values["GA"] = "1";
        f.instrument.state.live.values["NL"] = "USER";
        f.instrument.state.alogs.at(1).settings.values["GA"] = "0";
        f.instrument.state.alogs.at(1).settings.values["NL"] = "ITEM";
    };
    // What a whole restore leaves: settings it never writes (those of point lists the user's
    // set-up does not hold) stay the item's there too.
    FreshRig clean;
    prepare(clean);
    ASSERT_TRUE(DownloadALogs(clean.env, 1, 1).completed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.silent);
        FreshRig f;
        prepare(f);
        const sim::Settings before = f.instrument.state.live;
        f.plan.add({c.silent, sim::FaultKind::Silence, 0, 0, 0});
        f.instrument.fault = [&f](const QByteArray& line, platform::serial::MemoryPort&) {
            return !f.plan.take(line.left(3).toStdString()).empty();
        };
        const TransferReport r = DownloadALogs(f.env, 1, 1);
        // A silence while the live settings are put back comes after the ALog was read
        // whole: the download completes, and its one box tells the error and what it left.
        EXPECT_EQ(r.completed, c.afterRecall);
        ASSERT_EQ(f.dialogs.messages.size(), 1u);
        const QString& text = f.dialogs.messages[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral("WriteComm\r\nCommunication error executing ") + QLatin1String(c.silent)))
            << text.toStdString();
        // Part of the set-up is back: not "may now be those of ALog 1" but what is not.
        EXPECT_FALSE(text.contains(QLatin1String("string 6145"))) << text.toStdString();
        if (!c.afterRecall)
            continue;
        EXPECT_TRUE(text.contains(QStringLiteral("string 6303 [string 1020 [WFR]]"))) << "its answer never came";
        static const std::set<std::string> notSettings = {"FP", "CD", "SH", "FS", "AX", "AY", "AZ", "VA"};
        int differing = 0;
        for (const auto& [code, value] : f.instrument.state.live.values) {
            if (notSettings.count(code) || value == before.value(code) || value == clean.instrument.state.live.value(code))
                continue;
            ++differing;
            const QString named = QStringLiteral("[W%1]").arg(QString::fromStdString(code));
            EXPECT_TRUE(text.contains(named)) << code << " differs and is not named: " << text.toStdString();
        }
        EXPECT_EQ(f.instrument.state.live.value("GA"), "0") << "switched off by the restore, never put back";
        EXPECT_EQ(f.instrument.state.live.value("NL"), "ITEM");
        EXPECT_GT(differing, 2);
        // What the instrument took before the silence is not named.
        EXPECT_FALSE(text.contains(QLatin1String("[WGN]"))) << text.toStdString();
    }
}

// Start-up against the simulated instrument, without an instrument, and the service switch.
#include "mainwindow/MainWindowFixture.h"

#include "app/items/ModelTable.h"
#include "app/mainwindow/MemoryTree.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace tovu::mainwindow::testing {
namespace {

using StartUp = MainWindowFixture;

// Expected slot state of the first page of each kind on the instrument.
void expectTicks(const frmmain& w, const sim::InstrumentState& st)
{
    // Each panel of the first page sits at its slot number offset by the panels' heading node, the
    // same numbering the default-tree test checks by caption.
    for (int k = 1; k <= kPanelsPerPage; ++k) {
        // A slot counts as used only when the instrument's state holds an entry for that number.
        const bool used = st.panels.count(k) > 0;
        EXPECT_EQ(w.DFDTree()->picture(k + kPanelsNode), used ? kUsedPicture : kEmptyPicture) << "panel " << k;
        // Panels are also checked by text colour (black when used, the tree's grey when empty);
        // ALogs below are checked by picture alone.
        EXPECT_EQ(w.DFDTree()->textColour(k + kPanelsNode), used ? QColor(Qt::black) : MemoryTree::greyText());
    }
    // The ALogs of the first page, offset from the ALogs' heading node in the same way.
    for (int k = 1; k <= kALogsPerPage; ++k)
        EXPECT_EQ(w.DFDTree()->picture(k + kALogsNode), st.alogs.count(k) ? kUsedPicture : kEmptyPicture) << "ALog " << k;
}

TEST_F(StartUp, FindsTheInstrumentAtTheRateItAnswersAndReadsItsSlots)
{
    // The instrument answers only at 38400, so the scan has to step down through the faster rates
    // before it finds it.
    VirtualInstrument& sim = startInstrument(21, 38400);
    QStringList captions;
    frmmain* w = nullptr;
    // Runs while the fixture waits. It records the About box's title each time it is visible with
    // a title not already last in the list, so each rate tried leaves one entry. The null test on
    // w covers waits before the window exists.
    waitHook = [&] {
        if (w && w->aboutBox() && w->aboutBox()->isVisible()
            && (captions.isEmpty() || captions.back() != w->aboutBox()->windowTitle()))
            captions << w->aboutBox()->windowTitle();
    };
    // The window exists before Form_Load runs, so the hook can look at its About box.
    MainContext ctx(options, ui);
    // Built here rather than through start(), so that w points at the window before Form_Load and
    // the hook can reach its About box during the scan.
    frmmain window(ctx);
    w = &window;
    window.Form_Load();

    // Three rates tried, fastest first; the list ending at 38K4 shows the scan stops at the rate
    // that answers.
    EXPECT_EQ(captions, (QStringList{"About TOVU... SCANNING 115K2", "About TOVU... SCANNING 57K6",
                                     "About TOVU... SCANNING 38K4"}));
    ASSERT_NE(window.aboutBox(), nullptr);
    // After the scan the About box is hidden again and carries its plain title.
    EXPECT_FALSE(window.aboutBox()->isVisible());
    EXPECT_EQ(window.aboutBox()->windowTitle(), QStringLiteral("About TOVU"));

    const sim::InstrumentState st = sim.state();
    // Model 21, the one the instrument was started as, names the root and is stored in work item
    // 0.
    EXPECT_EQ(window.DFDTree()->caption(kRootNode), items::makeModelNames()[21]);
    EXPECT_EQ(ctx.store.workItem(0).ModelIndex, 21);
    expectTicks(window, st);
    // The occupancy arrays are indexed from 1, so slot n is element n; every slot up to 100 panels
    // and 800 ALogs must match the instrument.
    for (int slot = 1; slot <= 100; ++slot)
        EXPECT_EQ(ctx.store.PanelOccupied[static_cast<std::size_t>(slot)], st.panels.count(slot) > 0) << slot;
    for (int slot = 1; slot <= 800; ++slot)
        EXPECT_EQ(ctx.store.ALogOccupied[static_cast<std::size_t>(slot)], st.alogs.count(slot) > 0) << slot;

    // Nothing was saved before, so port 1 is stored and the first Com item (index 0) is checked.
    EXPECT_EQ(setting("Com", "Port"), QStringLiteral("1"));
    EXPECT_TRUE(window.menus().mnuCom[0]->isChecked());
    // The port is closed after the read but keeps the rate that was found.
    EXPECT_FALSE(ctx.port.portOpen());
    EXPECT_EQ(ctx.port.settings(), QStringLiteral("38400,N,8,1"));
    // The start-up read counts as silent only when neither a modal window nor a message box is
    // recorded.
    EXPECT_EQ(ui.count("modal"), 0) << "the start-up shows no status report";
    EXPECT_EQ(ui.count("message"), 0);
    // The start-up read ends on the first page of each kind.
    EXPECT_TRUE(window.menus().mnuPanelMem[1]->isChecked());
    // The slot menus are indexed from 1 here, so element 1 is the first page.
    EXPECT_TRUE(window.menus().mnuAlogMem[1]->isChecked());
    // The tree is filled, but the item list waits for a file or a download.
    EXPECT_EQ(window.listModel().rowCount(), 0) << "nothing fills the item list at start-up";
    // An 800-ALog instrument: the eight-page menu, not the thousands.
    EXPECT_TRUE(window.action("mnuAlogMemSelect")->isVisible());
    // The thousands menu stays hidden for this model; the generation test covers a model that
    // shows it.
    EXPECT_FALSE(window.action("mnuAlogMemSelect2")->isVisible());
}

TEST_F(StartUp, WithoutAnInstrumentFallsBackTo115200AndShowsTheDefaultTree)
{
    // A silent instrument answers at no rate, so the settings fall back to 115200.
    startInstrument(21, 115200, /*silent=*/true);
    frmmain& w = start();
    EXPECT_EQ(context().port.settings(), QStringLiteral("115200,N,8,1"));
    EXPECT_FALSE(context().port.portOpen());
    // From the captions: nodes 2 to 21 are panels 1 to 20 and nodes 23 to 122 are ALogs 1 to 100,
    // each under its heading.
    EXPECT_EQ(w.DFDTree()->nodeCount(), kTreeNodes);
    EXPECT_EQ(w.DFDTree()->caption(kRootNode), QStringLiteral("Ultrasonic Flaw Detector"));
    EXPECT_EQ(w.DFDTree()->caption(kPanelsNode), QStringLiteral("PANELS"));
    EXPECT_EQ(w.DFDTree()->caption(kALogsNode), QStringLiteral("ALOGS"));
    EXPECT_EQ(w.DFDTree()->caption(2), QStringLiteral("Panel 1"));
    EXPECT_EQ(w.DFDTree()->caption(21), QStringLiteral("Panel 20"));
    EXPECT_EQ(w.DFDTree()->caption(23), QStringLiteral("ALog 1"));
    EXPECT_EQ(w.DFDTree()->caption(122), QStringLiteral("ALog 100"));
    // Picture 0 is neither the used nor the empty picture; only a status read sets those.
    EXPECT_EQ(w.DFDTree()->picture(2), 0) << "no slot is marked before a status read";
    EXPECT_EQ(w.DFDTree()->node(5)->parent(), w.DFDTree()->node(kPanelsNode));
    EXPECT_EQ(w.DFDTree()->node(50)->parent(), w.DFDTree()->node(kALogsNode));
    // With no instrument found at start-up, no box is recorded at all.
    EXPECT_EQ(ui.count("message"), 0) << "a silent instrument is no error";
    EXPECT_EQ(w.windowTitle(), QStringLiteral("TOVU"));
    EXPECT_FALSE(w.Frm_Export()->isVisible());
    // With no model known, the ALog maximum is 10000, and 10101 work items is 1 + 100 + 10000.
    EXPECT_EQ(context().store.MaxALogs, 10000);
    EXPECT_EQ(context().store.WorkItems.size(), 10101u);
    // The language code also picks the help file, whose name carries the code.
    EXPECT_EQ(context().language.LanguageCode(), QStringLiteral("809"));
    EXPECT_TRUE(w.helpMenu().helpFile().endsWith(QStringLiteral("/TOVUHelp809.chm")));
}

// A function-local static, because the handler handed to qInstallMessageHandler is a captureless
// lambda (a plain function pointer) and cannot capture a list.
QStringList& loggedWarnings()
{
    // Lives for the whole test run, so each test that uses it must clear it first.
    static QStringList warnings;
    return warnings;
}

TEST_F(StartUp, AStepThatFailsIsSkippedAndLoggedUnderItsName)
{
    // A program folder without the document control: creating it fails.
    mapComToNothing();
    options.programFolder = home.filePath(QStringLiteral("program-without-control"));
    QDir().mkpath(options.programFolder);
    // Cleared so that warnings from an earlier start do not count here.
    loggedWarnings().clear();
    // Keeps only warnings; the previous handler is put back right after start(), so only the
    // start-up's output is captured.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
        if (type == QtWarningMsg)
            loggedWarnings() << m;
    });
    frmmain& w = start();
    qInstallMessageHandler(previous);

    // Exactly one step may fail, and it is the document control's.
    const QStringList failed = loggedWarnings().filter(QStringLiteral("start-up step"));
    ASSERT_EQ(failed.size(), 1) << failed.join(u'|').toStdString();
    EXPECT_TRUE(failed[0].startsWith(QStringLiteral("start-up step create the document control failed: ")))
        << failed[0].toStdString();
    // Longer than the prefix means a reason follows the colon.
    EXPECT_GT(failed[0].size(), QStringLiteral("start-up step create the document control failed: ").size())
        << "the reason is logged";
    // The steps after it ran.
    EXPECT_FALSE(w.wordAvailable());
    // The tree and the title come from later steps, so they show that the start-up went on after
    // the failure.
    EXPECT_EQ(w.DFDTree()->caption(kPanelsNode), QStringLiteral("PANELS"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("TOVU"));
    EXPECT_EQ(ui.count("message"), 0);
}

TEST_F(StartUp, ServiceSwitchInTheFirstTwoCharacters)
{
    struct Case {
        const char* commandLine;
        bool service;
    };
    // Only the first two characters are compared, case-insensitively, so "/zap file.dfd" is a
    // service start, while a leading space, a missing slash or another letter is not.
    for (const Case c : {Case{"/Z", true}, Case{"/z", true}, Case{"/zap file.dfd", true}, Case{" /Z", false},
                         Case{"Z", false}, Case{"", false}, Case{"/X", false}}) {
        SCOPED_TRACE(c.commandLine);
        mapComToNothing();
        options.commandLine = QString::fromLatin1(c.commandLine);
        frmmain& w = start();
        EXPECT_EQ(w.serviceMode(), c.service);
        // In service mode both items are shown and enabled; otherwise both are hidden and
        // disabled.
        for (const char* name : {"mnuTerminal", "mnuPrint"}) {
            EXPECT_EQ(w.action(name)->isVisible(), c.service) << name;
            EXPECT_EQ(w.action(name)->isEnabled(), c.service) << name;
        }
        EXPECT_EQ(w.NotesSettingsTab()->memoTabShown(), c.service);
        // The Memo tab's caption is set whether or not the tab is shown.
        EXPECT_EQ(w.NotesSettingsTab()->tabText(kMemoTab), QStringLiteral("Memo"));
    }
}

TEST_F(StartUp, SavedPortNumberSelectsTheComItem)
{
    struct Case {
        const char* saved;  // nullptr: nothing saved
        int checked;
        const char* stored;
    };
    // Missing, zero, negative and non-numeric values all fall back to index 0 and store "1"; "4"
    // checks index 3 and is kept as it is.
    for (const Case c : {Case{nullptr, 0, "1"}, Case{"0", 0, "1"}, Case{"-3", 0, "1"}, Case{"4", 3, "4"},
                         Case{"junk", 0, "1"}}) {
        SCOPED_TRACE(c.saved ? c.saved : "(none)");
        // A fresh settings folder for each case, so one case's saved port never reaches the next.
        QTemporaryDir settings;
        options.settingsFolder = settings.path();
        mapComToNothing();
        mapCom(4, home.filePath("no-such-device"));
        if (c.saved)
            saveSetting("Com", "Port", c.saved);
        frmmain& w = start();
        for (int i = 0; i < kComPorts; ++i)
            EXPECT_EQ(w.menus().mnuCom[static_cast<std::size_t>(i)]->isChecked(), i == c.checked) << i;
        EXPECT_EQ(setting("Com", "Port"), QString::fromLatin1(c.stored));
        // The port number is one more than the menu index: index 3 is port 4.
        EXPECT_EQ(context().port.commPort(), c.checked + 1);
    }
}

TEST_F(StartUp, RestoresClipboardOptionsAndPictureType)
{
    struct Case {
        const char* mask;
        const char* exportType;
        int expectedMask;
        bool bitmap;
    };
    // A non-numeric mask reads as 0. Only the exact text "bitmap" checks Bitmap; "Bitmap",
    // "metafile" or nothing all check Metafile.
    for (const Case c : {Case{"8191", "bitmap", 8191, true}, Case{nullptr, "Bitmap", 0, false},
                         Case{"5", nullptr, 5, false}, Case{"x", "metafile", 0, false}}) {
        SCOPED_TRACE(c.mask ? c.mask : "(none)");
        QTemporaryDir settings;
        options.settingsFolder = settings.path();
        mapComToNothing();
        if (c.mask)
            saveSetting("Clipboard", "Copy Options", c.mask);
        if (c.exportType)
            saveSetting("Clipboard", "Export", c.exportType);
        frmmain& w = start();
        EXPECT_EQ(w.clipboardOptions().copyOptionsMask(), c.expectedMask);
        EXPECT_EQ(w.action("mnuPictureBitmap")->isChecked(), c.bitmap);
        EXPECT_EQ(w.action("mnuPictureMetafile")->isChecked(), !c.bitmap);
    }
}

// Generation 0 asks every slot on its own; generation 2 offers the thousands menus.
TEST_F(StartUp, GenerationDecidesThePageMenusAndTheTicks)
{
    struct Case {
        int model;
        bool eightPages;
        bool thousands;
    };
    // Models 1 and 21 show the eight-page ALog menu and model 37 the thousands menu; the ticks are
    // checked for each.
    for (const Case c : {Case{1, true, false}, Case{21, true, false}, Case{37, false, true}}) {
        SCOPED_TRACE(c.model);
        VirtualInstrument& sim = startInstrument(c.model);
        frmmain& w = start();
        EXPECT_EQ(w.DFDTree()->caption(kRootNode), items::makeModelNames()[static_cast<std::size_t>(c.model)]);
        EXPECT_EQ(w.action("mnuAlogMemSelect")->isVisible(), c.eightPages);
        EXPECT_EQ(w.action("mnuAlogMemSelect2")->isVisible(), c.thousands);
        expectTicks(w, sim.state());
    }
}

// Choosing another port from the menu saves it and scans it at once.
TEST_F(StartUp, ComMenuSelectsSavesAndScansThePort)
{
    mapComToNothing();
    // Started with nothing answering, so the tree shows the default caption before the port
    // change.
    frmmain& w = start();
    ASSERT_EQ(w.DFDTree()->caption(kRootNode), QStringLiteral("Ultrasonic Flaw Detector"));
    // The instrument starts only after the window is up, at 19200, a rate the start-up scan never
    // reached.
    startInstrument(21, 19200);
    mapCom(1, home.filePath("no-such-device"));
    mapCom(2, VirtualInstrument::devicePath());
    // Menu index 1 is COM 2: choosing it saves "2", scans at once, finds 19200 and closes the port
    // again.
    w.menus().mnuCom[1]->trigger();
    EXPECT_EQ(setting("Com", "Port"), QStringLiteral("2"));
    for (int i = 0; i < kComPorts; ++i)
        EXPECT_EQ(w.menus().mnuCom[static_cast<std::size_t>(i)]->isChecked(), i == 1) << i;
    EXPECT_EQ(context().port.commPort(), 2);
    EXPECT_EQ(context().port.settings(), QStringLiteral("19200,N,8,1"));
    EXPECT_EQ(w.DFDTree()->caption(kRootNode), QStringLiteral("VELTRIS 150"));
    EXPECT_FALSE(context().port.portOpen());
    EXPECT_FALSE(w.aboutBox()->isVisible());
}

// A port chosen from the menu where no instrument answers: one box says so, in the language
// in force, and the tree no longer shows the instrument of the port before (its name, its
// ticks) until an instrument answers again. The start-up itself stays silent.
TEST_F(StartUp, APortChangeThatFindsNoInstrumentSaysSoOnceAndForgetsTheOldOne)
{
    struct Case {
        const char* name;
        std::uint32_t lcid;
        bool portOpens;  // the device exists but nothing answers on it
        int messageId;
    };
    // Id 6451 when the port's device does not exist, 6450 when the device opens but stays silent,
    // in each language.
    for (const Case c : {Case{"no such port", 0x809, false, 6451}, Case{"silent port", 0x809, true, 6450},
                         Case{"silent port, German", 0x407, true, 6450}, Case{"no such port, German", 0x407, false, 6451}}) {
        SCOPED_TRACE(c.name);
        // The scripted user outlives each case, so its record is cleared to count this case's
        // boxes alone.
        ui.shown.clear();
        startInstrument(21);
        options.lcid = c.lcid;
        frmmain& w = start();
        ASSERT_EQ(w.DFDTree()->caption(kRootNode), items::makeModelNames()[21]);
        ASSERT_EQ(ui.count("message"), 0) << "the start-up says nothing";
        if (c.portOpens) {
            // Started again, silent at 115200, so COM 2 opens but nothing answers on it.
            startInstrument(21, 115200, /*silent=*/true);
            mapCom(2, VirtualInstrument::devicePath());
        } else {
            mapCom(2, home.filePath("no-such-device"));
        }
        w.menus().mnuCom[1]->trigger();

        ASSERT_EQ(ui.shown.size(), 1u) << "one box, nothing else";
        EXPECT_EQ(ui.shown[0].kind, QStringLiteral("message"));
        // The box's text is the resource text with the port number put in.
        EXPECT_EQ(ui.shown[0].text, context().language.GetResString(c.messageId).arg(2));
        EXPECT_TRUE(ui.shown[0].text.contains(QStringLiteral("COM 2")));
        EXPECT_EQ(ui.shown[0].title, QStringLiteral("TOVU"));
        EXPECT_EQ(ui.shown[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(context().port.commPort(), 2);
        EXPECT_EQ(context().port.settings(), QStringLiteral("115200,N,8,1"));
        // The root caption becomes resource text in the language in force, no longer the earlier
        // model's name.
        EXPECT_EQ(w.DFDTree()->caption(kRootNode), context().language.GetResString(154));
        // Every slot node loses its picture; the ALogs' heading is left out of the check.
        for (int node = kFirstPanelNode; node < kTreeNodes; ++node) {
            if (node != kALogsNode) {
                EXPECT_EQ(w.DFDTree()->picture(node), 0) << "node " << node;
            }
        }
        // Slot captions are rebuilt from resource text plus the slot number.
        EXPECT_EQ(w.DFDTree()->caption(kFirstPanelNode), context().language.GetResString(152) + QStringLiteral(" 1"));
        // Every occupancy flag is cleared along with the ticks.
        for (std::size_t slot = 0; slot < context().store.PanelOccupied.size(); ++slot)
            EXPECT_FALSE(context().store.PanelOccupied[slot]) << "panel " << slot;
        for (std::size_t slot = 0; slot < context().store.ALogOccupied.size(); ++slot)
            EXPECT_FALSE(context().store.ALogOccupied[slot]) << "ALog " << slot;

        // Until an instrument answers: back on the port that has one, it is shown again.
        VirtualInstrument& answering = startInstrument(21);
        // Back on COM 1 with an answering instrument: no new box, and the name and ticks return.
        w.menus().mnuCom[0]->trigger();
        EXPECT_EQ(ui.shown.size(), 1u);
        EXPECT_EQ(w.DFDTree()->caption(kRootNode), items::makeModelNames()[21]);
        expectTicks(w, answering.state());
    }
}

// The Word probe goes through the control's dispatch interface; without the control's
// library the program simply has no Word.
TEST_F(StartUp, WordProbeThroughTheControl)
{
    mapComToNothing();
    frmmain& w = start();
    // The control is looked up in the program's folder.
    ASSERT_NE(w.verbolt(), nullptr) << "the control is created by its ProgID from the program's folder";
    EXPECT_TRUE(w.wordAvailable()) << "the word processor stand-in answers the probe";

    QTemporaryDir bare;  // a program folder without the control (and without languages)
    options.programFolder = bare.path();
    // A second start() in the same test builds a new window on the bare folder.
    frmmain& without = start();
    EXPECT_EQ(without.verbolt(), nullptr);
    EXPECT_FALSE(without.wordAvailable());
    // With no language files, the menus keep the program's own English text.
    EXPECT_EQ(without.action("mnuFile")->text(), QStringLiteral("File ")) << "the program's own texts";
    EXPECT_EQ(ui.count("message"), 0);
}

// The program's folder may be read-only: what the program writes goes to the user's folder.
TEST_F(StartUp, PictureFileGoesToTheUsersDataFolder)
{
    mapComToNothing();
    frmmain& w = start();
    w.show();
    // Drawing the picture writes the file, and its path is under the user's home folder, not the
    // program's folder.
    ASSERT_TRUE(context().display.DrawAScan(0));
    EXPECT_EQ(context().display.picturePath(), home.filePath(QStringLiteral("data/MetaTest.emf")));
    EXPECT_TRUE(QFileInfo::exists(home.filePath(QStringLiteral("data/MetaTest.emf"))));
}

} // namespace
} // namespace tovu::mainwindow::testing

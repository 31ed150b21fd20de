// The transfers the window runs against the simulated instrument: downloads by dropping
// tree nodes on the list, uploads by dropping list items on the tree, the live settings,
// the tree's slot commands; and the refusals and cancels on the way.
#include "mainwindow/ConnectedWindow.h"

#include "app/mainwindow/DragDropWiring.h"

#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>

namespace tovu::mainwindow::testing {
namespace {

using TransferCommands = ConnectedWindow;

// What a slot holds after an upload against what was downloaded from it: every setting
// the same, except that an item with DAC points is stored at its reference gain (the DAC
// group sets the instrument's gain to it). Empty when they agree.
std::string settingsDiff(const sim::Settings& a, const sim::Settings& b)
{
    std::string diff;
    sim::Settings expected = a;
    if (!a.dacPoints.empty())
        expected.values["GN"] = a.value("GR");
    // Curve points are compared whole, DAC and TCG together, and either difference gives the same
    // single note.
    if (expected.dacPoints != b.dacPoints || expected.tcgPoints != b.tcgPoints)
        diff += "curve points differ; ";
    // Each expected key that is missing or different after the upload adds "key=expected | actual;
    // ", with "(none)" for a missing key. For example, RG expected as 100 but read back as 50
    // gives "RG=100 | 50; ".
    for (const auto& [k, v] : expected.values)
        if (!b.values.count(k) || b.values.at(k) != v)
            diff += k + "=" + v + " | " + (b.values.count(k) ? b.values.at(k) : std::string("(none)")) + "; ";
    // Keys present after the upload but absent from what was downloaded are reported too, so an
    // upload that adds settings is caught as well as one that drops or changes them.
    for (const auto& [k, v] : b.values)
        if (!a.values.count(k))
            diff += k + " only after; ";
    return diff;
}

// The waveform as the link carries it: points 0 to 254.
bool sameTrace(const sim::StoredItem& a, const sim::StoredItem& b)
{
    // A missing trace on either side counts as different, even when both are missing.
    if (!a.trace || !b.trace)
        return false;
    // Only the first 255 points of min and max are compared, so both traces must hold at least
    // that many.
    return std::equal(a.trace->min.begin(), a.trace->min.begin() + 255, b.trace->min.begin()) &&
           std::equal(a.trace->max.begin(), a.trace->max.begin() + 255, b.trace->max.begin());
}

// Dropping the PANELS node on the list, with Yes to the question, reads every occupied panel slot
// from 1 to 100. The list then switches to panels and the caption gains " *".
TEST_F(TransferCommands, DroppingThePanelsNodeDownloadsEveryPanelAndMarksTheCaption)
{
    frmmain& w = connected();
    // The drop must start from the store's first generation.
    ASSERT_EQ(store().MemoryGeneration, 1);
    selectNodes({kPanelsNode});
    // Yes to the yes/no/cancel question means all the panels.
    ui.answers = {Answer::Yes};
    // The source name "DFDTree" tells the list's drop handler that tree nodes were dropped on it.
    w.transferCommands().lvwPanelsALog_DragDrop(QStringLiteral("DFDTree"));

    const Shown* q = ui.last(QStringLiteral("yesnocancel"));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->text, QStringLiteral("Would you like to download all the Panels?"));
    EXPECT_EQ(q->title, QStringLiteral("ALOG Transfer"));
    const sim::InstrumentState st = instrument->state();
    // The simulator's occupied panel slots are the expected result. An empty set would let the
    // comparison below pass without any download.
    const std::vector<int> expected = occupied(st.panels, 1, 100);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(inUse(store().Panels, 1, 100), expected);
    // Each downloaded panel carries the simulator's RG value as its Range.
    for (int n : expected)
        EXPECT_EQ(store().Panels[static_cast<std::size_t>(n)].settings().Range,
                  QString::fromStdString(st.panels.at(n).settings.values.at("RG")));
    EXPECT_TRUE(w.action(QStringLiteral("mnuViewPanels"))->isChecked());
    EXPECT_EQ(w.listModel().kind(), ListKind::Panels);
    EXPECT_EQ(w.listModel().count(), 100);
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral(" *")));
}

// Cancel downloads nothing and leaves the ALog view in place. No downloads only the panel page
// chosen beforehand.
TEST_F(TransferCommands, ThePanelsQuestionsNoReadsThePageAndCancelNothing)
{
    frmmain& w = connected();
    // Choosing page 2 here makes the later No read slots 21 to 40, as checked at the end.
    w.pageMenus().mnuPanelMem_Click(2);
    selectNodes({kPanelsNode});
    ui.answers = {Answer::Cancel};
    w.transferCommands().lvwPanelsALog_DragDrop(QStringLiteral("DFDTree"));
    EXPECT_TRUE(inUse(store().Panels, 1, 100).empty());
    EXPECT_TRUE(w.action(QStringLiteral("mnuViewALogs"))->isChecked()) << "a cancelled drop leaves the kind shown";
    EXPECT_EQ(w.listModel().kind(), ListKind::ALogs);

    ui.answers = {Answer::No};
    w.transferCommands().lvwPanelsALog_DragDrop(QStringLiteral("DFDTree"));
    EXPECT_EQ(inUse(store().Panels, 1, 100), occupied(instrument->state().panels, 21, 40));
}

TEST_F(TransferCommands, AGappedSelectionOfALogNodesDownloadsOnlyTheSelectedSlots)
{
    frmmain& w = connected();
    // Slots 3 to 6 are filled on the instrument, but only 3, 5 and 6 are downloaded, so slot 4
    // must stay unused on the PC.
    fillALogSlots(3, 6);
    downloadALogs({3, 5, 6});
    EXPECT_EQ(inUse(store().ALogs, 1, 800), (std::vector<int>{3, 5, 6}));
    const sim::InstrumentState st = instrument->state();
    for (int n : {3, 5, 6}) {
        const items::DFDRecord& r = store().ALogs[static_cast<std::size_t>(n)];
        // The note label filled on the instrument for slot n is "ITEM<n>"; it is compared trimmed.
        EXPECT_EQ(r.settings().NoteLabel.trimmed(), QStringLiteral("ITEM%1").arg(n));
        EXPECT_EQ(r.curves().WaveMax, st.alogs.at(n).trace->max);
    }
    EXPECT_EQ(w.listModel().kind(), ListKind::ALogs);
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral(" *")));
}

// Round trip: ALogs are downloaded, passed through a saved file, then uploaded one at a time and
// several at a time. Each must arrive with the settings and trace it had on the instrument.
TEST_F(TransferCommands, UploadedItemsLandInTheirSlotsAsDownloaded)
{
    frmmain& w = connected();
    fillALogSlots(1, 3);
    downloadALogs({1, 2, 3});
    // This snapshot is what every uploaded slot is checked against.
    const sim::InstrumentState before = instrument->state();
    // What goes back is what came through the file: saved, emptied from memory, opened.
    const QString file = home.filePath(QStringLiteral("round.dfd"));
    // One name for the save dialog and one for the open dialog.
    ui.fileNames = {file, file};
    ASSERT_TRUE(w.fileMenus().mnuSave_Click());
    ui.answers = {Answer::Yes};
    // With Yes to its question, the empty-bin toolbar command clears the ALogs from memory, so
    // only the file can supply them again.
    w.Toolbar1_ButtonClick(QStringLiteral("Recycle_Bin_Empty"));
    ASSERT_TRUE(inUse(store().ALogs, 1, 800).empty());
    // The question that opening asks is answered No.
    ui.answers = {Answer::No};
    ASSERT_TRUE(w.fileMenus().mnuOpen_Click());
    w.itemViews().mnuViewALogs_Click();
    ASSERT_EQ(inUse(store().WorkItems, 1, 800), (std::vector<int>{1, 2, 3}));
    // The target slots are erased on the simulator so that each upload has to write them afresh. A
    // leftover slot would otherwise pass the checks.
    instrument->editState([](sim::InstrumentState& s) {
        for (int n = 1; n <= 3; ++n)
            s.alogs.erase(n);
        s.alogs.erase(57);
    });

    // One item into another slot: ALog 2 onto the node of slot 57 (page 1).
    selectItems(2, 2);
    // Earlier boxes are cleared so that only those of this drop are examined.
    ui.shown.clear();
    ui.answers = {Answer::Yes};
    w.transferCommands().DFDTree_DragDrop(QStringLiteral("lvwPanelsALog"), pointOf(kALogsNode + 57));
    const Shown* q = ui.last(QStringLiteral("yesno"));
    ASSERT_NE(q, nullptr);
    // The question names the item and the slot, with the spacing shown, and then the model name
    // indexed by record 0's ModelIndex.
    EXPECT_EQ(q->text, QStringLiteral(" About to write AScan 2 into AScan  57 of the ") +
                           context().store.ModelNames.at(static_cast<std::size_t>(store().WorkItems[0].ModelIndex)));
    sim::InstrumentState st = instrument->state();
    // Any message box during the upload fails the test, so an error cannot pass unnoticed.
    for (const Shown& m : ui.shown)
        if (m.kind == QStringLiteral("message"))
            ADD_FAILURE() << "message: " << m.title.toStdString() << ": " << m.text.toStdString();
    ASSERT_EQ(st.alogs.count(57), 1u);
    // settingsDiff allows only the gain override of DAC items; everything else must match.
    EXPECT_EQ(settingsDiff(before.alogs.at(2).settings, st.alogs.at(57).settings), "");
    EXPECT_TRUE(sameTrace(st.alogs.at(57), before.alogs.at(2)));
    // A successful write turns the slot's tree node to the used picture.
    EXPECT_EQ(w.DFDTree()->picture(kALogsNode + 57), kUsedPicture);

    // Several items, each into the slot of its own number, on any ALog node.
    selectItems(1, 3);
    // Two answers are queued for the questions this multi-item drop asks.
    ui.answers = {Answer::Yes, Answer::Yes};
    // The drop lands on slot 40's node, yet each item goes to the slot of its own number.
    w.transferCommands().DFDTree_DragDrop(QStringLiteral("lvwPanelsALog"), pointOf(kALogsNode + 40));
    st = instrument->state();
    for (int n = 1; n <= 3; ++n) {
        ASSERT_EQ(st.alogs.count(n), 1u) << n;
        EXPECT_EQ(settingsDiff(before.alogs.at(n).settings, st.alogs.at(n).settings), "") << n;
        EXPECT_TRUE(sameTrace(st.alogs.at(n), before.alogs.at(n))) << n;
        EXPECT_EQ(w.DFDTree()->picture(kALogsNode + n), kUsedPicture);
    }
}

// Items dropped on a node of the wrong kind, or on a node that takes a different number of items,
// get one exclamation box and never a write question.
TEST_F(TransferCommands, ItemsOfOneKindAreRefusedOnNodesOfTheOther)
{
    frmmain& w = connected();
    fillALogSlots(1, 1);
    downloadALogs({1});
    // The transcript is cleared so the last check sees only traffic caused by these drops.
    instrument->clearTranscript();
    struct Case {
        int first, last, node;
        bool refused;
    };
    // The cases are one ALog on a panel node, two ALogs on the ALOGS folder node, and one ALog on
    // the root. Each of them is refused.
    for (const Case c : {Case{1, 1, kFirstPanelNode + 4, true}, Case{1, 2, kALogsNode, true}, Case{1, 1, kRootNode, true}}) {
        selectItems(c.first, c.last);
        ui.shown.clear();
        w.transferCommands().DFDTree_DragDrop(QStringLiteral("lvwPanelsALog"), pointOf(c.node));
        ASSERT_NE(ui.last(QStringLiteral("message")), nullptr) << c.node;
        EXPECT_EQ(ui.last(QStringLiteral("message"))->text, QStringLiteral("Incompatible Target Type"));
        EXPECT_EQ(ui.last(QStringLiteral("message"))->icon, MessageIcon::Exclamation);
        EXPECT_EQ(ui.count(QStringLiteral("yesno")), 0);
    }
    // One panel on the PANELS node is refused, several there are offered.
    w.itemViews().mnuViewPanels_Click();
    // A single panel is refused on the PANELS node.
    selectItems(4, 4);
    ui.shown.clear();
    w.transferCommands().DFDTree_DragDrop(QStringLiteral("lvwPanelsALog"), pointOf(kPanelsNode));
    EXPECT_EQ(ui.last(QStringLiteral("message"))->text, QStringLiteral("Incompatible Target Type"));
    selectItems(4, 5);
    ui.shown.clear();
    // No declines the offered write of panels 4 to 5, so nothing is sent to the instrument.
    ui.answers = {Answer::No};
    w.transferCommands().DFDTree_DragDrop(QStringLiteral("lvwPanelsALog"), pointOf(kPanelsNode));
    ASSERT_NE(ui.last(QStringLiteral("yesno")), nullptr);
    EXPECT_TRUE(ui.last(QStringLiteral("yesno"))->text.startsWith(QStringLiteral(" About to write Panels Settings  4- 5")));
    EXPECT_TRUE(instrument->transcript().empty()) << "nothing reached the instrument";
}

// A download interrupted partway reports the interruption and leaves the PC's ALogs exactly as
// they were.
TEST_F(TransferCommands, CancellingADownloadKeepsThePCItems)
{
    frmmain& w = connected();
    fillALogSlots(1, 1);
    downloadALogs({1});
    // This copy of the PC's ALogs is compared after the failed download.
    const std::vector<items::DFDRecord> alogs = store().ALogs;
    int waits = 0;
    // The hook runs at each wait of the transfer. On the 200th wait, if the transfer dialog is up,
    // it drops the link, which the download reports as "Interrupted".
    waitHook = [&] {
        if (++waits == 200 && context().link.transferDialog())
            context().link.Active = false;
    };
    selectNodes({kALogsNode});
    ui.answers = {Answer::No};
    w.transferCommands().lvwPanelsALog_DragDrop(QStringLiteral("DFDTree"));
    // The hook captures locals, so it is removed before they go out of scope.
    waitHook = nullptr;
    ASSERT_NE(ui.last(QStringLiteral("message")), nullptr);
    EXPECT_EQ(ui.last(QStringLiteral("message"))->title, QStringLiteral("Get All Alogs Error"));
    EXPECT_TRUE(ui.last(QStringLiteral("message"))->text.contains(QStringLiteral("Interrupted")))
        << ui.last(QStringLiteral("message"))->text.toStdString();
    EXPECT_TRUE(store().ALogs == alogs);
}

// Drag-enter events are accepted only for source and target pairs that have a drop action.
TEST_F(TransferCommands, DropsAreAcceptedOnlyWhereTheyDoSomething)
{
    // No COM port is mapped, so acceptance rests on the source and the target alone.
    mapComToNothing();
    frmmain& w = start();
    const QString list = QStringLiteral("lvwPanelsALog");
    const QString tree = QStringLiteral("DFDTree");
    struct Case {
        QWidget* target;
        QString source;
        bool accepted;
    };
    // The list accepts only tree nodes, and the tree accepts both sources. Picture1 and the
    // settings grid accept only list items, and an empty source is refused.
    const Case cases[] = {
        {w.lvwPanelsALog()->viewport(), tree, true},  {w.lvwPanelsALog()->viewport(), list, false},
        {w.DFDTree()->viewport(), list, true},        {w.DFDTree()->viewport(), tree, true},
        {w.Picture1(), list, true},                   {w.Picture1(), tree, false},
        {w.NotesSettingsTab()->GridSettings()->viewport(), list, true},
        {w.NotesSettingsTab()->GridSettings()->viewport(), tree, false},
        {w.lvwPanelsALog()->viewport(), QString(), false},
    };
    for (const Case& c : cases) {
        QMimeData data;
        // The source name travels as UTF-8 in the custom format kDragSourceFormat.
        data.setData(kDragSourceFormat, c.source.toUtf8());
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers the event synchronously, so the acceptance can be read on the next
        // line.
        QApplication::sendEvent(c.target, &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted) << c.target->objectName().toStdString() << " " << c.source.toStdString();
    }
}

// Reading the current settings fills record 0 as the live item and selects it for display. The
// title keeps its unsaved mark, and no box is shown.
TEST_F(TransferCommands, LiveSettingsAreShownAsRecordZeroUnderTheModelsCaption)
{
    frmmain& w = connected();
    // The window is marked modified first, to show that the live read keeps the mark.
    w.setModified(true);
    w.transferCommands().mnuGetCurrentSettings_Click();
    const items::DFDRecord& live = store().WorkItems[0];
    EXPECT_TRUE(store().LiveSettingsShown);
    EXPECT_TRUE(live.InUse);
    EXPECT_TRUE(live.WaveformPresent);
    EXPECT_EQ(live.settings().SlotText, QStringLiteral(" 0"));
    EXPECT_EQ(live.settings().Range, QString::fromStdString(instrument->state().live.value("RG")));
    // The DAC curve flag follows the DAC flag.
    EXPECT_EQ(live.DacCurvePresent, live.DacPresent);
    EXPECT_EQ(context().display.PreviousItem(), 0);
    EXPECT_EQ(w.itemCommands().shownItem().array, ShownItem::Array::Live);
    const QString model = context().store.ModelNames.at(static_cast<std::size_t>(live.ModelIndex));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("TOVU ") + model + QStringLiteral(" *")) << "unsaved items keep their mark";
    EXPECT_EQ(ui.count(QStringLiteral("message")), 0);

    // A note typed for the live settings stays in record 0 and marks nothing.
    w.setModified(false);
    // The label needs focus before the typed text reaches it.
    w.NotesSettingsTab()->LabelText()->setFocus();
    typeText(w.NotesSettingsTab()->LabelText(), QStringLiteral("X"));
    EXPECT_TRUE(store().WorkItems[0].settings().NoteLabel.endsWith(u'X'));
    // ALogs[0] must not receive the note; only the live record does.
    EXPECT_FALSE(store().ALogs[0].settings().NoteLabel.endsWith(u'X'));
    EXPECT_FALSE(w.modified());
}

// With the instrument silent, the live read shows one critical error and changes neither the title
// nor the drawing. The port is left closed.
TEST_F(TransferCommands, LiveSettingsWithoutAnAnsweringInstrumentShowTheErrorOnly)
{
    frmmain& w = connected();
    // The "*" rule silences every command.
    instrument->addFault(sim::FaultRule{"*", sim::FaultKind::Silence, 0});
    // The title and the drawing are taken before the read to prove that nothing changed.
    const QString title = w.windowTitle();
    const QString picture = context().display.drawing().dump();
    w.transferCommands().mnuGetCurrentSettings_Click();
    ASSERT_NE(ui.last(QStringLiteral("message")), nullptr);
    EXPECT_EQ(ui.last(QStringLiteral("message"))->title, QStringLiteral("Get All Alogs Error"));
    EXPECT_EQ(ui.last(QStringLiteral("message"))->icon, MessageIcon::Critical);
    EXPECT_EQ(w.windowTitle(), title);
    EXPECT_EQ(context().display.drawing().dump(), picture) << "nothing drawn";
    EXPECT_FALSE(context().port.portOpen());
}

// A refused read shows the record all the same, and one box that names the setting.
TEST_F(TransferCommands, LiveSettingsWithARefusedReadListItInOneBox)
{
    frmmain& w = connected();
    // A NAK fault on RGN alone, so every other read succeeds.
    instrument->addFault(sim::FaultRule{"RGN", sim::FaultKind::Nak, 0});
    w.transferCommands().mnuGetCurrentSettings_Click();
    ASSERT_EQ(ui.count(QStringLiteral("message")), 1);
    EXPECT_EQ(ui.last(QStringLiteral("message"))->title, QStringLiteral("Get Current Settings completed with notes"));
    EXPECT_EQ(ui.last(QStringLiteral("message"))->text, QStringLiteral("Current settings read; the instrument refused: Gain [RGN]"));
    EXPECT_EQ(ui.last(QStringLiteral("message"))->icon, MessageIcon::Exclamation);
    // The refused gain is shown as "N/A".
    EXPECT_EQ(store().WorkItems[0].settings().Gain, QStringLiteral("N/A"));
    EXPECT_EQ(w.itemCommands().shownItem().array, ShownItem::Array::Live);
}

// A drop delivered as Qt delivers it: the event on the list's viewport carries the source,
// and the download runs once the drag has ended.
TEST_F(TransferCommands, ADropEventOnTheListRunsTheDownloadAfterTheDrag)
{
    // A drop delivered as Qt events on the list's viewport.
    frmmain& w = connected();
    fillALogSlots(7, 7);
    selectNodes({kALogsNode + 7});
    QMimeData data;
    data.setData(kDragSourceFormat, QByteArrayLiteral("DFDTree"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The drop only counts after the enter event was accepted.
    QApplication::sendEvent(w.lvwPanelsALog()->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.lvwPanelsALog()->viewport(), &drop);
    // On failure, the source name that DragDropWiring read from the event is printed.
    EXPECT_TRUE(drop.isAccepted()) << DragDropWiring::sourceName(drop).toStdString();
    // Straight after sendEvent the slot is still unread, because the download is queued to run
    // after the drag.
    EXPECT_FALSE(store().ALogs[7].InUse) << "not inside the drag";
    // The test waits for the queued download to mark slot 7 as in use.
    EXPECT_TRUE(waitUntil([&] { return store().ALogs[7].InUse; }));
    EXPECT_EQ(inUse(store().ALogs, 1, 800), (std::vector<int>{7}));
}

TEST_F(TransferCommands, TheTreesPopUpDeletesTheSlotOfTheNode)
{
    frmmain& w = connected();
    fillALogSlots(8, 8);
    // Reading the status first gives slot 8's node the used picture that the delete must reset.
    w.statusDisplay().mnuStatus_Click();
    ASSERT_EQ(w.DFDTree()->picture(kALogsNode + 8), kUsedPicture);
    w.DFDTree()->setCurrentItem(w.DFDTree()->node(kALogsNode + 8));
    // One Yes is queued for each question the delete asks.
    ui.answers = {Answer::Yes, Answer::Yes};
    w.transferCommands().PopUpmnuDeleteItem_Click();
    EXPECT_EQ(instrument->state().alogs.count(8), 0u);
    EXPECT_EQ(w.DFDTree()->picture(kALogsNode + 8), kEmptyPicture);
}

// The AVG curve is read only for the AVG mode "5"; DAC and TCG curves follow their points.
TEST_F(TransferCommands, LiveSettingsReadTheAvgCurveOnlyInAvgMode)
{
    frmmain& w = connected();
    // Mode "5" is the AVG mode; "0" and "4" are not.
    for (const char* mode : {"5", "0", "4"}) {
        instrument->editState([&](sim::InstrumentState& s) { s.live.values["EN"] = mode; });
        instrument->clearTranscript();
        w.transferCommands().mnuGetCurrentSettings_Click();
        bool avgRead = false;
        for (const auto& e : instrument->transcript())
            avgRead = avgRead || e.received.rfind("AAC", 0) == 0;
        const bool on = std::string(mode) == "5";
        EXPECT_EQ(store().WorkItems[0].settings().AvgMode == u"5", on) << mode;
        EXPECT_EQ(avgRead, on) << mode;
        EXPECT_EQ(store().WorkItems[0].AvgCurvePresent, on) << mode;
    }
}

} // namespace
} // namespace tovu::mainwindow::testing

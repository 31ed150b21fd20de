// One state for the kind the item list shows: the list, the View menu's checks, the ALog
// exports' menu and the item Save Individual names agree at every moment. A drop of tree
// nodes on the list that does not go ahead (the question cancelled, the instrument
// refusing, the link failing part-way, no instrument at all) changes none of them, and
// Save Individual then writes the item the list shows, as that item's kind.
#include "mainwindow/ConnectedWindow.h"

#include "app/items/FileHandlingModule.h"
#include "app/resources/StringIds.h"

#include <QFile>

namespace tovu::mainwindow::testing {
namespace {

namespace ids = resources::ids;

// What the window shows of the kind, all of it.
struct KindOnScreen {
    ListKind listKind;
    bool alogsChecked;
    bool panelsChecked;
    bool exportEnabled;
    QString saveIndividualCaption;
    QStringList itemTexts;  // the first items of the list
    int saveIndividualItem;

    bool operator==(const KindOnScreen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const KindOnScreen& k)
{
    return os << (k.listKind == ListKind::ALogs ? "list ALogs" : "list panels") << ", checks A=" << k.alogsChecked
              << " P=" << k.panelsChecked << ", export " << k.exportEnabled << ", \""
              << k.saveIndividualCaption.toStdString() << "\" (" << k.saveIndividualItem << "), "
              << k.itemTexts.join(QStringLiteral(" | ")).toStdString();
}

enum class Outcome { Cancelled, Refused, FailedPartWay, NoInstrument };

struct DropCase {
    const char* name;
    ListKind shown;  // the kind the list shows before the drop
    int node;        // the first node dropped
    int nodes;       // how many nodes are selected
    Outcome outcome;
};

std::ostream& operator<<(std::ostream& os, const DropCase& c) { return os << c.name; }

class ShownKind : public ConnectedWindow {
protected:
    // Connected, the fixture file of panels 1, 20 and ALogs 2, 100 opened, the kind shown
    // and one item of it clicked.
    frmmain& ready(ListKind kind)
    {
        frmmain& w = connected();
        ui.fileNames.push_back(QStringLiteral(TOVU_FIXTURES_DIR "/items/mixed.dfd"));
        w.Toolbar1_ButtonClick(QStringLiteral("Open"));
        if (kind == ListKind::ALogs)
            w.Toolbar1_ButtonClick(QStringLiteral("ViewAlogs"));
        w.itemCommands().lvwPanelsALog_ItemClick(clickedItem(kind));
        return w;
    }
    static int clickedItem(ListKind kind) { return kind == ListKind::ALogs ? 2 : 1; }

    KindOnScreen onScreen()
    {
        frmmain& w = window();
        QStringList texts;
        for (int k = 1; k <= 3; ++k)
            texts << w.listModel().itemText(k);
        return {w.listModel().kind(),
                w.action(QStringLiteral("mnuViewALogs"))->isChecked(),
                w.action(QStringLiteral("mnuViewPanels"))->isChecked(),
                w.action(QStringLiteral("mnuExport"))->isEnabled(),
                w.action(QStringLiteral("mnuSaveIndividual"))->text(),
                texts,
                w.itemCommands().saveIndividualItem()};
    }

    // Save Individual into a new file; its bytes, empty when nothing was written.
    QByteArray saveIndividual()
    {
        const QString file = home.filePath(QStringLiteral("one-%1.dfd").arg(++saves_));
        ui.fileNames.push_back(file);
        window().fileMenus().mnuSaveIndividual_Click();
        ui.fileNames.clear();  // not asked for when nothing is named
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The file Save Individual writes of record n of the kind's own array.
    QByteArray expectedFile(ListKind kind, int n)
    {
        const items::ItemStore& s = store();
        const items::DFDRecord& r = (kind == ListKind::ALogs ? s.ALogs : s.Panels).at(static_cast<std::size_t>(n));
        platform::text::LineBuffer out(1252);
        items::WriteItemRecord(r, n, kind == ListKind::ALogs ? items::ALogKind : items::PanelKind, out);
        return out.view().toByteArray();
    }

    void makeTheDropFail(Outcome outcome)
    {
        switch (outcome) {
        case Outcome::Cancelled:
            ui.answers = {Answer::Cancel};
            break;
        case Outcome::Refused:
            ui.answers = {Answer::Yes};
            instrument->addFault(sim::FaultRule{"ARM", sim::FaultKind::Nak, 0});
            break;
        case Outcome::FailedPartWay:
            // The link opens and the live settings are saved; then the instrument falls silent.
            ui.answers = {Answer::Yes};
            instrument->addFault(sim::FaultRule{"*", sim::FaultKind::Silence, 0, 12});
            break;
        case Outcome::NoInstrument:
            ui.answers = {Answer::Yes};
            instrument.reset();
            break;
        }
    }

private:
    int saves_ = 0;
};

class FailedDrops : public ShownKind, public ::testing::WithParamInterface<DropCase> {};

TEST_P(FailedDrops, LeaveTheKindShownAndSaveIndividualWritesTheShownItem)
{
    const DropCase& c = GetParam();
    frmmain& w = ready(c.shown);
    const int item = clickedItem(c.shown);
    const KindOnScreen before = onScreen();
    ASSERT_EQ(before.listKind, c.shown);
    ASSERT_EQ(before.saveIndividualItem, item);
    ASSERT_TRUE(store().WorkItems[static_cast<std::size_t>(item)].InUse);

    selectNodes({});
    for (int p = c.node; p < c.node + c.nodes; ++p)
        w.DFDTree()->node(p)->setSelected(true);
    makeTheDropFail(c.outcome);
    const std::size_t shownBefore = ui.shown.size();
    w.transferCommands().lvwPanelsALog_DragDrop(QStringLiteral("DFDTree"));
    if (c.outcome != Outcome::Cancelled) {
        const Shown* box = ui.last(QStringLiteral("message"));
        ASSERT_TRUE(box && ui.shown.size() > shownBefore) << "a drop that failed says so";
        EXPECT_EQ(box->icon, MessageIcon::Critical) << box->text.toStdString();
    }

    EXPECT_EQ(onScreen(), before);
    // Save Individual writes the item the list shows, as its own kind.
    EXPECT_EQ(saveIndividual(), expectedFile(c.shown, item));
    // Clicked again, the item is named as the kind the list shows.
    w.itemCommands().lvwPanelsALog_ItemClick(item);
    EXPECT_EQ(onScreen(), before);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, FailedDrops,
    ::testing::Values(DropCase{"PanelsNodeOnALogsCancelled", ListKind::ALogs, kPanelsNode, 1, Outcome::Cancelled},
                      DropCase{"ALogsNodeOnPanelsCancelled", ListKind::Panels, kALogsNode, 1, Outcome::Cancelled},
                      DropCase{"PanelsNodeOnALogsRefused", ListKind::ALogs, kPanelsNode, 1, Outcome::Refused},
                      DropCase{"ALogsNodeOnPanelsRefused", ListKind::Panels, kALogsNode, 1, Outcome::Refused},
                      DropCase{"PanelSlotsOnALogsRefused", ListKind::ALogs, kFirstPanelNode + 2, 3, Outcome::Refused},
                      DropCase{"ALogSlotsOnPanelsRefused", ListKind::Panels, kFirstALogNode, 2, Outcome::Refused},
                      DropCase{"PanelsNodeOnALogsFailed", ListKind::ALogs, kPanelsNode, 1, Outcome::FailedPartWay},
                      DropCase{"ALogSlotsOnPanelsFailed", ListKind::Panels, kFirstALogNode + 4, 1, Outcome::FailedPartWay},
                      DropCase{"PanelSlotOnALogsNoInstrument", ListKind::ALogs, kFirstPanelNode, 1, Outcome::NoInstrument},
                      DropCase{"ALogsNodeOnPanelsNoInstrument", ListKind::Panels, kALogsNode, 1, Outcome::NoInstrument}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

TEST_F(ShownKind, ADownloadThatEndsWellShowsItsKindAndNamesNoItemOfTheOther)
{
    frmmain& w = ready(ListKind::ALogs);
    selectNodes({kPanelsNode});
    ui.answers = {Answer::No};  // the panels of the page shown
    w.transferCommands().lvwPanelsALog_DragDrop(QStringLiteral("DFDTree"));

    const KindOnScreen after = onScreen();
    EXPECT_EQ(after.listKind, ListKind::Panels);
    EXPECT_FALSE(after.alogsChecked);
    EXPECT_TRUE(after.panelsChecked);
    EXPECT_FALSE(after.exportEnabled) << "the ALog exports are offered only while ALogs are shown";
    // The ALog clicked before is no item of the list now: nothing is named, nothing saved.
    EXPECT_EQ(after.saveIndividualItem, 0);
    EXPECT_EQ(after.saveIndividualCaption, context().language.GetResString(ids::SaveIndividualMenu));
    EXPECT_TRUE(saveIndividual().isEmpty());
    ASSERT_NE(ui.last(QStringLiteral("message")), nullptr);
    EXPECT_EQ(ui.last(QStringLiteral("message"))->text, context().language.GetResString(ids::NoFileSelected));

    // A panel clicked now is saved as the panel it is.
    const std::vector<int> panels = inUse(store().Panels, 1, 20);
    ASSERT_FALSE(panels.empty());
    w.itemCommands().lvwPanelsALog_ItemClick(panels.front());
    EXPECT_TRUE(onScreen().saveIndividualCaption.startsWith(context().language.GetResString(ids::SavePanelMenu)));
    EXPECT_EQ(saveIndividual(), expectedFile(ListKind::Panels, panels.front()));
}

TEST_F(ShownKind, WhileTheOtherKindIsShownNoItemIsNamedAndItsKindShownAgainNamesItAgain)
{
    frmmain& w = ready(ListKind::ALogs);
    const KindOnScreen alogs = onScreen();
    w.Toolbar1_ButtonClick(QStringLiteral("ViewPanels"));
    const KindOnScreen panels = onScreen();
    EXPECT_EQ(panels.saveIndividualItem, 0);
    EXPECT_EQ(panels.saveIndividualCaption, context().language.GetResString(ids::SaveIndividualMenu));
    EXPECT_FALSE(panels.exportEnabled);
    EXPECT_TRUE(saveIndividual().isEmpty()) << "ALog 2 is not saved from the panels' list, nor panel 2 as an ALog";

    w.Toolbar1_ButtonClick(QStringLiteral("ViewAlogs"));
    EXPECT_EQ(onScreen(), alogs);
    EXPECT_EQ(saveIndividual(), expectedFile(ListKind::ALogs, 2));
}

} // namespace
} // namespace tovu::mainwindow::testing

// The Export menu commands on the item clicked last: the "Info" message, the save dialog's
// settings, Cancel, and the files read back.
#include "ReportFakes.h"

#include "app/items/ItemStore.h"
#include "app/reports/AlogExportMenus.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tovu::reports::testing {
namespace {

class ExportMenusTest : public ::testing::Test {
protected:
    ExportMenusTest()
    {
        // Only index 1000 gets a trace. Every other record keeps its default state, which the
        // refusal test uses for items 0 and 9.
        store.WorkItems.resize(1001);
        store.WorkItems[1000] = test::annotatedALog();
        store.WorkItems[4].InUse = true;  // a panel: no trace
    }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QByteArray contents(const QString& path) const
    {
        QFile f(path);
        // A file that can't be opened reads as "<missing>", so a comparison fails and shows why,
        // rather than matching an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    items::LanguageContext strings = ownStrings();
    items::ItemStore store;
    FakeUser user;
    AlogExportMenus menus{store, strings, user, 1252};
};

TEST_F(ExportMenusTest, AnItemNotInUseIsRefusedBeforeAnyDialog)
{
    menus.mnuExportExcel_Click(0);  // no item clicked: record 0
    menus.mnuExportMatlab_Click(9);
    // Each refused command adds one Info message and opens no save dialog.
    EXPECT_EQ(user.asked, (QStringList{QStringLiteral("message Info: No File is Selected OR It's Empty!"),
                                       QStringLiteral("message Info: No File is Selected OR It's Empty!")}));
}

TEST_F(ExportMenusTest, TheCsvExportAsksForAFileAndWritesTheTrace)
{
    const QString path = file("scan.csv");
    // The fake user answers each save dialog with the next queued entry, which is consumed as it
    // is asked.
    user.files.push_back(path);
    menus.mnuExportExcel_Click(1000);
    ASSERT_EQ(user.requests.size(), 1u);
    EXPECT_EQ(user.requests[0].Filter, QStringLiteral("Excel Comma Separated Files|*.csv"));
    EXPECT_EQ(user.requests[0].Flags, kOverwritePrompt);
    EXPECT_EQ(user.requests[0].DialogTitle, QStringLiteral("Save Individual Memory Item"));

    // Read back by a second parser.
    QProcess python;
    // The script finds the header row and counts the rows after it. It prints that count, then the
    // Max column at samples 65 and 10, which are expected to be 255, 180 and 8.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, sys\n"
                                 "rows = list(csv.reader(open(sys.argv[1], newline='', encoding='cp1252')))\n"
                                 "i = rows.index(['AScan', 'Min', 'Max'])\n"
                                 "print(len(rows) - i - 1, rows[i + 1 + 65][2], rows[i + 1 + 10][2])"),
                  path});
    // This allows 20 seconds; if python3 can't be started, this assertion fails.
    ASSERT_TRUE(python.waitForFinished(20000));
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(), QStringLiteral("255 180 8"))
        << python.readAllStandardError().toStdString();
}

TEST_F(ExportMenusTest, TheMatlabExportWritesTheUpperEnvelope)
{
    const QString path = file("scan.dat");
    user.files.push_back(path);
    menus.mnuExportMatlab_Click(1000);
    EXPECT_EQ(user.requests.at(0).Filter, QStringLiteral("Matlab Files|*.dat"));
    const QList<QByteArray> lines = contents(path).split('\n');
    // The Matlab file ends its lines with CRLF, and sample value 180 must appear as one of them.
    EXPECT_TRUE(contents(path).contains("180\r\n"));
    EXPECT_GE(lines.size(), 255);
}

TEST_F(ExportMenusTest, CancelWritesNothingAndLeavesAnEarlierFileAlone)
{
    const QString earlier = file("earlier.csv");
    user.files.push_back(earlier);
    menus.mnuExportExcel_Click(1000);
    const QByteArray before = contents(earlier);
    ASSERT_FALSE(before.isEmpty());

    // This change would make any second write to a file show up as different bytes.
    store.WorkItems[1000].editCurves().WaveMax[65] = 99;
    user.files.push_back(std::nullopt);
    menus.mnuExportExcel_Click(1000);
    EXPECT_EQ(contents(earlier), before);
    // Both queued answers were used, so Cancel still came from a dialog that was asked.
    EXPECT_TRUE(user.files.empty());
}

TEST_F(ExportMenusTest, AnItemWithoutATraceIsToldAndLeavesAnExistingFileUntouched)
{
    const QString path = file("panel.csv");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    // Record 4 is in use but holds no trace, so both commands must stop before asking for a file.
    for (const char* command : {"csv", "matlab"}) {
        user.asked.clear();
        user.files.push_back(path);
        if (QByteArray(command) == "csv")
            menus.mnuExportExcel_Click(4);
        else
            menus.mnuExportMatlab_Click(4);
        EXPECT_EQ(contents(path), QByteArray("old contents")) << command;
        EXPECT_EQ(user.asked, QStringList{QStringLiteral("message TOVU: This item holds no A-scan to export. No file was written.")})
            << command;
        // The queued path is still there, which proves no save dialog was opened.
        EXPECT_EQ(user.files.size(), 1u) << command;  // no file was asked for
        // The queue is emptied so the next command starts with exactly one queued answer.
        user.files.clear();
    }
}

TEST_F(ExportMenusTest, AFileThatCannotBeWrittenIsReported)
{
    // The folders in this path don't exist, so the write fails and must be reported by exactly one
    // TOVU message.
    user.files.push_back(dir.filePath(QStringLiteral("no/such/folder/scan.csv")));
    menus.mnuExportExcel_Click(1000);
    ASSERT_EQ(user.asked.filter(QStringLiteral("message TOVU:")).size(), 1);
}

} // namespace
} // namespace tovu::reports::testing

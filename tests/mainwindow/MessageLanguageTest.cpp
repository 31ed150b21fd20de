// Every message a failing port, a failing save and a failing open shows is in the language
// chosen: the window runs in German, each failure is made for real (a device that is not
// there or is no serial port, an instrument that does not answer, a read-only file, a
// missing folder, a folder or a pipe where a file belongs, a file-size limit, a damaged
// file, an instrument that falls silent, refuses or is cancelled part-way through a
// transfer, an erase, the privileges or a service window) and driven through the window's
// own commands, and no box may hold an English word of ours. Only the system's own words
// (the device driver's, the file system's) and the routine names a link error gives may
// follow; they are taken out before the words are looked at.
#include "mainwindow/ConnectedWindow.h"

#include "app/items/FileHandlingModule.h"
#include "app/items/LoadReportText.h"
#include "app/items/RessourcesModule.h"
#include "app/link/CommandPrimitive.h"
#include "app/link/LinkError.h"
#include "app/link/Privileges.h"
#include "app/link/ReplyParsing.h"
#include "app/link/Thickness.h"
#include "app/link/TransferHost.h"
#include "app/link/forms/PrivilegesFrm.h"
#include "app/link/forms/frmTerminal.h"
#include "app/link/forms/frmThickness.h"
#include "app/mainwindow/ReportWiring.h"
#include "app/resources/StringIds.h"
#include "platform/printing/Printing.h"
#include "platform/serial/DevicePort.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSet>
#include <QTextStream>

#include <cerrno>
#include <cstring>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovu::mainwindow::testing {
namespace {

namespace ids = resources::ids;

constexpr int kNotPrintedId = 6202;  // "The item could not be printed."

// The texts of one string-table file, escapes undone.
QStringList tableTexts(const char* relativePath)
{
    QFile f(QStringLiteral(TOVU_SOURCE_DIR "/") + QLatin1String(relativePath));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << relativePath;
    QStringList texts;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const qsizetype tab = line.indexOf(u'\t');
        if (line.startsWith(u'#') || tab < 0)
            continue;
        QString text = line.mid(tab + 1);
        text.replace(QLatin1String("\\s"), QLatin1String(" ")).replace(QLatin1String("\\n"), QLatin1String("\n"));
        text.replace(QLatin1String("\\r"), QLatin1String("\r")).replace(QLatin1String("\\t"), QLatin1String("\t"));
        texts << text;
    }
    return texts;
}

QSet<QString> wordsOf(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("\\p{L}{2,}"));
    QSet<QString> out;
    for (auto it = word.globalMatch(text); it.hasNext();)
        out.insert(it.next().captured().toLower());
    return out;
}

// The words of our English texts (the program's own table) that no German text of ours
// uses: such a word in a German box is English.
const QSet<QString>& englishOnlyWords()
{
    static const QSet<QString> words = [] {
        QSet<QString> english;
        QStringList ours = tableTexts("Source_Code/app/resources/StringTable.txt");
        for (const QString& t : ours)
            english.unite(wordsOf(t));
        for (const QString& t : tableTexts("Source_Code/SatelliteDLL/German/StringTable.txt"))
            english.subtract(wordsOf(t));
        return english;
    }();
    return words;
}

// What the system says of its errors, in its own language: taken out of a box before its
// words are looked at.
QStringList systemErrorTexts()
{
    QStringList texts;
    for (int e = 1; e < 134; ++e)
        texts << QString::fromLocal8Bit(std::strerror(e));
    // Longest first, so that no shorter text cuts a longer one.
    std::sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return texts;
}

// The routine names a link error box gives on its first line, before the words: names,
// shown as they are in every language.
const QStringList kRoutineNames = {link::kCancelSource, link::kTerminalSource};

// The English-only words of a text, once the given system texts, the system's error texts
// and the paths of files and devices (the user's names) are out of it; "" when none.
std::string englishIn(QString text, const QStringList& strip)
{
    for (const QString& s : strip)
        if (!s.isEmpty())
            text.replace(s, QStringLiteral(" "));
    for (const QString& s : systemErrorTexts())
        text.replace(s, QStringLiteral(" "));
    static const QRegularExpression path(QStringLiteral("/[^\\s:()]+"));
    text.replace(path, QStringLiteral(" "));
    QStringList found;
    for (const QString& w : wordsOf(text))
        if (englishOnlyWords().contains(w))
            found << w;
    found.sort();
    return found.join(QStringLiteral(", ")).toStdString();
}

// While it lives, a process running as root acts as nobody (as anyone else, it is left as it is).
class NotRoot {
public:
    NotRoot() : root_(::geteuid() == 0)
    {
        if (root_) {
            EXPECT_EQ(::seteuid(kNobody), 0);
        }
    }
    ~NotRoot()
    {
        if (root_) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    NotRoot(const NotRoot&) = delete;
    NotRoot& operator=(const NotRoot&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    bool root_;
};

class MessageLanguage : public ConnectedWindow {
protected:
    MessageLanguage() { options.lcid = 0x407; }

    // German, with COM 1 a real serial device at path (which may not be there).
    frmmain& startOnDevice(const QString& path)
    {
        mapCom(1, path);
        options.makePort = [](platform::serial::PortMap map) {
            return std::make_unique<platform::serial::DevicePort>(std::move(map));
        };
        frmmain& w = start();
        EXPECT_EQ(context().language.GetResString(ids::ItemsNotSaved),
                  QStringLiteral("Die Elemente konnten nicht gespeichert werden in"))
            << "the German library is loaded";
        return w;
    }
    // German, with the fixture file of panels 1, 20 and ALogs 2, 100 opened and ALog 2
    // clicked; COM 1 leads nowhere.
    frmmain& startWithGermanItems()
    {
        frmmain& w = startOnDevice(home.filePath(QStringLiteral("no-such-device")));
        ui.fileNames.push_back(QStringLiteral(TOVU_FIXTURES_DIR "/items/mixed.dfd"));
        w.Toolbar1_ButtonClick(QStringLiteral("Open"));
        w.Toolbar1_ButtonClick(QStringLiteral("ViewAlogs"));
        w.itemCommands().lvwPanelsALog_ItemClick(2);
        ui.shown.clear();
        return w;
    }

    QString german(int id) { return context().language.GetResString(id); }
    // A sentence's text as it stands, to be filled by the test itself.
    template <int Words>
    QString german(resources::Sentence<Words> sentence)
    {
        return german(sentence.id);
    }

    // Runs one failing command: it must show at least one box, each box must hold the
    // expected texts and no English word of ours. The boxes it showed are returned.
    std::vector<Shown> walk(const char* name, const std::function<void()>& command, const QStringList& expected,
                            QStringList strip = {})
    {
        SCOPED_TRACE(name);
        walked_ << QString::fromLatin1(name);
        ui.shown.clear();
        command();
        std::vector<Shown> boxes;
        for (const Shown& s : ui.shown)
            if (s.kind == QLatin1String("message") || s.kind.startsWith(QLatin1String("yesno")))
                boxes.push_back(s);
        EXPECT_FALSE(boxes.empty()) << "no box";
        // Names, not words: the product, the instruments' model names, the in-memory device.
        strip << QStringLiteral("TOVU") << QStringLiteral("(Gerätedatei memory)") << kRoutineNames;
        for (const QString& model : context().store.ModelNames)
            strip << model;
        QString all;
        for (const Shown& box : boxes) {
            all += box.text + u'\n';
            EXPECT_EQ(englishIn(box.text, strip), "") << box.text.toStdString();
            EXPECT_EQ(englishIn(box.title, strip), "") << "title " << box.title.toStdString();
        }
        for (const QString& e : expected)
            EXPECT_TRUE(all.contains(e)) << "\"" << e.toStdString() << "\" is not in:\n" << all.toStdString();
        return boxes;
    }

    // The system's words for a device that cannot be opened, as the port reports them.
    static QString serialOpenError(const QString& path)
    {
        QSerialPort port;
        port.setPortName(path);
        return port.open(QIODevice::ReadWrite) ? QString() : port.errorString();
    }
    static QString fileOpenError(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString() : f.errorString();
    }

    QString portText(const QString& path) { return german(ids::PortNotOpened).arg(QStringLiteral("1"), path); }

    QStringList walked_;
};

// A dialog of the link that records what it shows, for the thickness log's own save.
struct RecordingLinkDialogs final : link::LinkDialogs {
    std::vector<Shown> shown;
    void message(const QString& text, const QString& title, link::LinkIcon) override
    {
        shown.push_back({QStringLiteral("message"), text, title});
    }
    bool askYesNo(const QString& text, const QString& title, link::LinkIcon) override
    {
        shown.push_back({QStringLiteral("yesno"), text, title});
        return true;
    }
};

TEST(EnglishWordsOfOurs, AreFoundInTheOldMessagesAndNotInGermanOnes)
{
    // The messages as they read before: our English inside a German sentence.
    EXPECT_EQ(englishIn(QStringLiteral("Die Elemente konnten nicht gespeichert werden in /x/ro.dfd:\n"
                                       "/x/ro.dfd could not be written: permission denied"),
                        {QStringLiteral("/x/ro.dfd")}),
              "be, could, denied, not, permission, written");
    EXPECT_FALSE(englishIn(QStringLiteral("Cannot open serial port COM1 (/dev/ttyS0): cannot open: ")
                               + QString::fromLocal8Bit(std::strerror(ENOENT)),
                           {})
                     .empty());
    // German sentences of ours, the system's words and names taken out, hold none.
    EXPECT_EQ(englishIn(QStringLiteral("Die serielle Schnittstelle COM 1 (Gerätedatei /dev/ttyS0) kann nicht geöffnet werden: ")
                            + QString::fromLocal8Bit(std::strerror(ENOENT)),
                        {}),
              "");
}

TEST_F(MessageLanguage, AFailingPortSaysSoInGerman)
{
    const QString missing = home.filePath(QStringLiteral("no-such-device"));
    frmmain& w = startWithGermanItems();
    const QString why = serialOpenError(missing);
    ASSERT_FALSE(why.isEmpty());
    const QStringList port = {portText(missing), why};
    const QStringList strip = {missing, why};

    walk("status read", [&] { w.statusDisplay().mnuStatus_Click(); }, port, strip);
    walk("live settings", [&] { w.transferCommands().mnuGetCurrentSettings_Click(); }, port, strip);
    walk("download of every ALog", [&] {
        selectNodes({kALogsNode});
        ui.answers = {Answer::Yes};
        w.transferCommands().lvwPanelsALog_DragDrop(QStringLiteral("DFDTree"));
    }, port, strip);
    walk("download of panel slots", [&] {
        selectNodes({kFirstPanelNode, kFirstPanelNode + 1});
        w.transferCommands().lvwPanelsALog_DragDrop(QStringLiteral("DFDTree"));
    }, port, strip);
    walk("upload of one ALog", [&] {
        selectItems(2, 2);
        ui.answers = {Answer::Yes, Answer::Yes};  // into slot 5; into an instrument of another model
        w.transferCommands().DFDTree_DragDrop(QStringLiteral("lvwPanelsALog"), pointOf(kFirstALogNode + 4));
    }, port, strip);
    walk("delete of a slot", [&] {
        w.DFDTree()->setCurrentItem(w.DFDTree()->node(kFirstALogNode + 2));
        ui.answers = {Answer::Yes, Answer::Yes};
        w.transferCommands().PopUpmnuDeleteItem_Click();
    }, port, strip);
    walk("recall of a slot", [&] {
        w.DFDTree()->setCurrentItem(w.DFDTree()->node(kFirstPanelNode + 2));
        ui.answers = {Answer::Yes, Answer::Yes};
        w.transferCommands().PopUpmnuRecallItem_Click();
    }, port, strip);
    walk("erase of the panels", [&] {
        ui.answers = {Answer::Yes, Answer::Yes};
        w.transferCommands().MnuErasePanels_Click();
    }, port + QStringList{german(ids::EraseMemoryQuestion)}, strip);
    walk("privileges", [&] { w.transferCommands().mnuSetPrivilege_Click(); }, port, strip);
}

TEST_F(MessageLanguage, ADeviceThatIsNoSerialPortSaysSoInGerman)
{
    frmmain& w = startOnDevice(QStringLiteral("/dev/null"));
    const QString why = serialOpenError(QStringLiteral("/dev/null"));
    ASSERT_FALSE(why.isEmpty());
    walk("status read", [&] { w.statusDisplay().mnuStatus_Click(); }, {portText(QStringLiteral("/dev/null")), why},
         {QStringLiteral("/dev/null"), why});
}

TEST_F(MessageLanguage, AnInstrumentThatDoesNotAnswerSaysSoInGerman)
{
    startInstrument(kModel, 115200, /*silent=*/true);
    frmmain& w = start();
    const QStringList noAnswer = {german(566)};  // "Unable to communicate with the DFD ..."
    walk("status read", [&] { w.statusDisplay().mnuStatus_Click(); }, noAnswer);
    walk("live settings", [&] { w.transferCommands().mnuGetCurrentSettings_Click(); }, noAnswer);
    walk("download", [&] {
        selectNodes({kFirstALogNode});
        w.transferCommands().lvwPanelsALog_DragDrop(QStringLiteral("DFDTree"));
    }, noAnswer);
}

TEST_F(MessageLanguage, AFailingSaveSaysWhyInGerman)
{
    frmmain& w = startWithGermanItems();
    const QString missingFolder = home.filePath(QStringLiteral("no-folder/items.dfd"));
    const QString folder = home.filePath(QStringLiteral("a-folder.dfd"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pipe = home.filePath(QStringLiteral("a-pipe.dfd"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const auto save = [&](const QString& file) {
        return [&, file] {
            ui.fileNames.push_back(file);
            w.fileMenus().mnuSave_Click();
        };
    };
    const auto saveOne = [&](const QString& file) {
        return [&, file] {
            ui.fileNames.push_back(file);
            w.fileMenus().mnuSaveIndividual_Click();
        };
    };
    const auto exportAs = [&](const char* menu, const QString& file) {
        return [&, menu, file] {
            ui.fileNames.push_back(file);
            w.action(QString::fromLatin1(menu))->trigger();
        };
    };
    const QString items = german(ids::ItemsNotSaved);
    const QString item = german(ids::ItemNotSaved);

    walk("save into a missing folder", save(missingFolder), {items, german(ids::WriteNoFolder)});
    walk("save over a folder", save(folder), {items, german(ids::WriteFolderInTheWay)});
    walk("save onto a pipe", save(pipe), {items, german(ids::WriteNotAPlainFile)});
    walk("save of one item into a missing folder", saveOne(missingFolder), {item, german(ids::WriteNoFolder)});
    walk("CSV export into a missing folder", exportAs("mnuExportExcel", home.filePath(QStringLiteral("no-folder/a.csv"))),
         {item, german(ids::WriteNoFolder)});
    walk("Matlab export over a folder", exportAs("mnuExportMatlab", folder), {item, german(ids::WriteFolderInTheWay)});
    {
        // A file the user may not write: read-only, and (as root may write anything) another
        // user's when the test runs as root, which then saves as nobody.
        const QString readOnly = home.filePath(QStringLiteral("ro.dfd"));
        QFile f(readOnly);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadOther));
        ASSERT_TRUE(QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                           | QFileDevice::ReadOther | QFileDevice::ExeOther));
        const auto notAllowed = [&](const std::function<void()>& command) {
            return [&, command] {
                NotRoot user;
                command();
            };
        };
        walk("save over a read-only file", notAllowed(save(readOnly)), {items, german(ids::WritePermissionDenied)});
        walk("CSV export over a read-only file", notAllowed(exportAs("mnuExportExcel", readOnly)),
             {item, german(ids::WritePermissionDenied)});
    }
    walk("save past a file-size limit", [&] {
        // A limit below what is written: the write fails as on a full disk.
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        small.rlim_cur = 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        save(home.filePath(QStringLiteral("too-large.dfd")))();
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    }, {items, german(ids::WriteFileTooLarge)});
    // The thickness log's save, in the window's language.
    const auto thickness = [&](const QString& file, const QStringList& readings) {
        return [&, file, readings] {
            RecordingLinkDialogs dialogs;
            link::ThicknessLog log;
            log.ThicknessValues = readings;
            link::saveThicknessLog(dialogs, context().language, log, QStringLiteral("."),
                                   [&](const QString&) { return file; });
            for (const Shown& s : dialogs.shown)
                ui.shown.push_back(s);
        };
    };
    walk("thickness log with no readings", thickness(missingFolder, {}), {german(ids::ThicknessNoReadings)});
    walk("thickness log into a missing folder", thickness(missingFolder, {QStringLiteral("1,2,1,0,5920,10.2")}),
         {german(ids::ThicknessNotSaved), german(ids::WriteNoFolder)}, {missingFolder});
    // The printout into a PDF file the printer dialog named.
    const auto pdf = platform::printing::openPdfFile(home.filePath(QStringLiteral("no-folder/printed.pdf")),
                                                     {QSizeF(595, 842), QMarginsF(), true});
    w.reportWiring().setPrinterChooser([&] { return pdf.get(); });
    walk("printout into a missing folder", [&] {
        ASSERT_TRUE(w.itemCommands().openItem(2));
        w.reportWiring().mnuPrint_Click();
    }, {german(kNotPrintedId), german(ids::WriteNoFolder)});
    // The picture file the report and the copy read.
    walk("picture file that cannot be made", [&] {
        QFile blocker(home.filePath(QStringLiteral("blocked")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        context().display.folders = {QString(), blocker.fileName() + QStringLiteral("/sub")};
        w.itemCommands().openItem(2);
    }, {german(ids::MetafileNotCreated), german(ids::WriteNoFolder)});
}

TEST_F(MessageLanguage, AFailingOpenSaysWhyInGerman)
{
    frmmain& w = startWithGermanItems();
    const auto open = [&](const QString& file) {
        return [&, file] {
            ui.fileNames.push_back(file);
            w.fileMenus().mnuOpen_Click();
        };
    };
    const QString notRead = german(ids::ItemsNotRead);
    const QString unchanged = german(ids::ItemsInMemoryUnchanged);
    const QString missing = home.filePath(QStringLiteral("missing.dfd"));
    walk("open of a missing file", open(missing), {notRead, german(ids::ReadNotOpened), fileOpenError(missing), unchanged},
         {fileOpenError(missing)});

    const QString folder = home.filePath(QStringLiteral("folder.dfd"));
    ASSERT_TRUE(QDir().mkpath(folder));
    walk("open of a folder", open(folder), {notRead, german(ids::ReadIsFolder), unchanged});

    // A pipe nobody writes to: refused at once, never waited on.
    const QString pipe = home.filePath(QStringLiteral("pipe.dfd"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    walk("open of a pipe", open(pipe), {notRead, german(ids::WriteNotAPlainFile), unchanged});

    // Larger than the reader takes; sparse, so it costs no disk.
    const QString huge = home.filePath(QStringLiteral("huge.dfd"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(512) * 1024 * 1024 + 1));
    }
    walk("open of a file too large", open(huge), {notRead, german(ids::ReadTooLarge).arg(qint64(512) * 1024 * 1024 + 1), unchanged});

    {
        // A file the user may not read (root reads anything: the test then opens as nobody).
        const QString unreadable = home.filePath(QStringLiteral("unreadable.dfd"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TOVU_FIXTURES_DIR "/items/mixed.dfd"), unreadable));
        ASSERT_TRUE(QFile::setPermissions(unreadable, QFileDevice::WriteOwner));
        ASSERT_TRUE(QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                           | QFileDevice::ReadOther | QFileDevice::ExeOther));
        QString why;
        {
            NotRoot user;
            why = fileOpenError(unreadable);
        }
        ASSERT_FALSE(why.isEmpty());
        walk("open of an unreadable file", [&] {
            NotRoot user;
            open(unreadable)();
        }, {notRead, german(ids::ReadNotOpened), why, unchanged}, {why});
    }

    const QString empty = home.filePath(QStringLiteral("empty.dfd"));
    {
        QFile f(empty);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    walk("open of an empty file", open(empty), {german(items::kNoRecordText).arg(empty)});

    // A damaged file: what was skipped is asked about, in German.
    QFile whole(QStringLiteral(TOVU_FIXTURES_DIR "/items/mixed.dfd"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const QString cut = home.filePath(QStringLiteral("cut.dfd"));
    {
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.left(bytes.size() * 2 / 3) + "XX,unknown key\r\n");
    }
    walk("open of a damaged file, not taken", [&] {
        ui.answers = {Answer::No};
        open(cut)();
    }, {german(items::kSkippedLinesText)});

    // With unsaved changes the question comes first.
    w.setModified(true);
    walk("open with unsaved changes, cancelled", [&] {
        ui.answers = {Answer::Cancel};
        open(missing)();
    }, {german(ids::OpenUnsavedQuestion)});
}

// The link's boxes, in German, when the instrument fails part-way through a command: each
// box must carry its German title and the German words of the error under the routine's
// name, and no English word of ours.
class LinkMessageLanguage : public MessageLanguage {
protected:
    // German, connected to the instrument, with the fixture file of panels and ALogs open.
    frmmain& startConnectedWithItems()
    {
        startInstrument(kModel);
        frmmain& w = start();
        fillALogSlots(1, 3);
        ui.fileNames.push_back(QStringLiteral(TOVU_FIXTURES_DIR "/items/mixed.dfd"));
        w.Toolbar1_ButtonClick(QStringLiteral("Open"));
        EXPECT_TRUE(store().ALogs[2].InUse);
        ui.shown.clear();
        return w;
    }
    // From the next command on, the instrument answers `answered` commands and then none.
    void silentAfter(int answered) { instrument->addFault(sim::FaultRule{"*", sim::FaultKind::Silence, 0, answered}); }

    // One walk that must end in a box titled with the German text of titleId.
    void walkTitled(const char* name, const std::function<void()>& command, int titleId, const QStringList& expected)
    {
        const std::vector<Shown> boxes = walk(name, command, expected);
        bool titled = false;
        for (const Shown& b : boxes)
            titled = titled || b.title == german(titleId);
        EXPECT_TRUE(titled) << name << ": no box titled \"" << german(titleId).toStdString() << "\"";
    }
};

TEST_F(LinkMessageLanguage, ATransferThatDiesPartWaySaysSoInGerman)
{
    frmmain& w = startConnectedWithItems();
    const QStringList timeout = {german(ids::LinkTimeout)};
    // The first two items of a view dropped onto the tree at a node, every question answered Yes.
    const auto uploadTwo = [&](const char* view, int node) {
        w.Toolbar1_ButtonClick(QLatin1String(view));
        selectItems(1, 2);
        ui.answers = {Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes};
        w.transferCommands().DFDTree_DragDrop(QStringLiteral("lvwPanelsALog"), pointOf(node));
    };
    struct Case {
        const char* name;
        int answered;  // commands the instrument answers before it falls silent
        int titleId;
        std::function<void()> command;
    };
    const Case cases[] = {
        {"download of every ALog", 60, ids::GetAllALogsError,
         [&] {
             selectNodes({kALogsNode});
             ui.answers = {Answer::Yes};
             w.transferCommands().lvwPanelsALog_DragDrop(QStringLiteral("DFDTree"));
         }},
        {"download of panel slots", 60, ids::GetAllPanelsError,
         [&] {
             selectNodes({kFirstPanelNode, kFirstPanelNode + 1});
             w.transferCommands().lvwPanelsALog_DragDrop(QStringLiteral("DFDTree"));
         }},
        {"upload of ALogs", 40, ids::WriteAllALogsError, [&] { uploadTwo("ViewAlogs", kFirstALogNode + 4); }},
        {"upload of panels", 40, ids::WriteAllPanelsError, [&] { uploadTwo("ViewPanels", kFirstPanelNode + 4); }},
        {"erase of the panels", 3, ids::PanelEraseTitle,
         [&] {
             ui.answers = {Answer::Yes};
             w.transferCommands().MnuErasePanels_Click();
         }},
        {"erase of the ALogs", 3, ids::ALogEraseTitle,
         [&] {
             ui.answers = {Answer::Yes};
             w.transferCommands().MnuEraseALOGS_Click();
         }},
        {"privileges read", 2, ids::SetPrivilegesError, [&] { w.transferCommands().mnuSetPrivilege_Click(); }},
    };
    for (const Case& c : cases) {
        silentAfter(c.answered);
        walkTitled(c.name, c.command, c.titleId, timeout);
        instrument->clearFaults();
    }
}

TEST_F(LinkMessageLanguage, ACancelledTransferSaysSoInGerman)
{
    frmmain& w = startConnectedWithItems();
    int waits = 0;
    waitHook = [&] {
        if (++waits == 100 && context().link.transferDialog())
            context().link.Active = false;  // as the dialog's CANCEL does
    };
    walkTitled("download cancelled", [&] {
        selectNodes({kALogsNode});
        ui.answers = {Answer::Yes};
        w.transferCommands().lvwPanelsALog_DragDrop(QStringLiteral("DFDTree"));
    }, ids::GetAllALogsError, {german(ids::LinkCancelled)});
    waitHook = nullptr;
}

TEST_F(LinkMessageLanguage, ACommandTheInstrumentRefusesSaysSoInGerman)
{
    frmmain& w = startConnectedWithItems();
    const auto refusing = [&](const char* command, const std::function<void()>& body) {
        return [&, command, body] {
            instrument->addFault(sim::FaultRule{command, sim::FaultKind::Nak, 0});
            body();
            instrument->clearFaults();
        };
    };
    // The delete of slot 3 in ALog memory, whose action the instrument refuses every time.
    walk("delete of a slot, refused", refusing("WAM", [&] {
        w.DFDTree()->setCurrentItem(w.DFDTree()->node(kFirstALogNode + 2));
        ui.answers = {Answer::Yes, Answer::Yes};
        w.transferCommands().PopUpmnuDeleteItem_Click();
    }), {german(ids::LinkNotAcknowledged).arg(german(ids::ActionOnALog).arg(QStringLiteral("WAM 2"), german(ids::ActionDelete),
                                                                             QStringLiteral("3")))});
    walkTitled("erase of the panels, refused", refusing("WSM", [&] {
        ui.answers = {Answer::Yes};
        w.transferCommands().MnuErasePanels_Click();
    }), ids::PanelEraseTitle,
               {german(ids::LinkNotAcknowledged).arg(german(ids::ActionOnPanel).arg(QStringLiteral("WSM 2"), german(ids::ActionDelete),
                                                                                    QStringLiteral("0")))});
}

TEST_F(LinkMessageLanguage, SettingsAnUploadCouldNotSendAreListedInGerman)
{
    frmmain& w = startConnectedWithItems();
    w.Toolbar1_ButtonClick(QStringLiteral("ViewAlogs"));
    for (auto* items : {&store().ALogs, &store().WorkItems})
        for (items::DFDRecord& r : *items)
            if (r.InUse)
                r.editSettings().Detect = QStringLiteral("x");
    walk("upload of an ALog whose detection mode is no number", [&] {
        selectItems(2, 2);
        ui.answers = {Answer::Yes, Answer::Yes, Answer::Yes};
        w.transferCommands().DFDTree_DragDrop(QStringLiteral("lvwPanelsALog"), pointOf(kFirstALogNode + 5));
    }, {german(6309), german(ids::DetectionNotANumber).arg(QStringLiteral("x"), QStringLiteral("A"))});
}

TEST_F(LinkMessageLanguage, AnInstrumentOfAnotherGenerationSaysSoInGerman)
{
    frmmain& w = startConnectedWithItems();
    const std::string generation0 = context().store.ModelNames.at(1).toStdString();
    instrument->editState([&](sim::InstrumentState& s) { s.identification = generation0; });
    walk("status read, items kept", [&] {
        ui.answers = {Answer::No};  // the items in memory are not discarded
        w.statusDisplay().mnuStatus_Click();
    }, {german(ids::OtherGenerationItemsKept)});
}

TEST_F(LinkMessageLanguage, TheServiceWindowsFailInGerman)
{
    startInstrument(kModel);
    options.commandLine = QStringLiteral("/Z");
    frmmain& w = start();
    ui.shown.clear();

    // The thickness log: a link that dies, and an instrument that sends no readings.
    QString info;
    ui.onModal = [&](QDialog& d) {
        auto* window = qobject_cast<link::frmThickness*>(&d);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), german(ids::ThicknessTitle));
        window->Command1()->click();
        info = window->lblInfo()->text();
    };
    walkTitled("thickness download, link lost", [&] {
        instrument->addFault(sim::FaultRule{"*", sim::FaultKind::Silence, 0, 2});
        w.action("mnuThickness")->trigger();
        instrument->clearFaults();
    }, ids::ThicknessTitle, {});
    EXPECT_EQ(info, german(ids::ThicknessDownloadFailed));
    walk("thickness download, no readings", [&] {
        instrument->addFault(sim::FaultRule{"ATT", sim::FaultKind::Silence, 0});
        w.action("mnuThickness")->trigger();
        instrument->clearFaults();
    }, {german(ids::ErrorTitle)});
    EXPECT_EQ(info, german(ids::ThicknessDownloadComplete));

    // The privileges window's Apply, when the instrument falls silent.
    ui.onModal = [&](QDialog& d) {
        auto* window = qobject_cast<link::PrivilegesFrm*>(&d);
        ASSERT_NE(window, nullptr);
        window->OptionPrivilege(1)->click();
        instrument->addFault(sim::FaultRule{"*", sim::FaultKind::Silence, 0, 2});
        window->ApplyButton()->click();
        instrument->clearFaults();
    };
    walkTitled("privileges applied, link lost", [&] { w.action("mnuSetPrivilege")->trigger(); }, ids::ApplyButtonError,
               {german(ids::LinkTimeout)});
    // ... and when it refuses the privilege level: the register is named as the window names it.
    ui.onModal = [&](QDialog& d) {
        auto* window = qobject_cast<link::PrivilegesFrm*>(&d);
        ASSERT_NE(window, nullptr);
        window->OptionPrivilege(1)->click();
        instrument->addFault(sim::FaultRule{"WZZ", sim::FaultKind::Nak, 0});
        window->ApplyButton()->click();
        instrument->clearFaults();
    };
    walkTitled("privileges applied, level refused", [&] { w.action("mnuSetPrivilege")->trigger(); },
               link::kPrivilegesTitleString, {german(ids::PrivilegesRefused).arg(german(link::kOperatorModeString))});

    // The terminal: a command with no reply.
    ui.onModal = [&](QDialog& d) {
        auto* terminal = qobject_cast<link::frmTerminal*>(&d);
        ASSERT_NE(terminal, nullptr);
        terminal->Text1()->setText(QStringLiteral("ZZZ"));
        instrument->addFault(sim::FaultRule{"*", sim::FaultKind::Silence, 0});
        terminal->Command1()->click();
        instrument->clearFaults();
        terminal->cmdOK()->click();
    };
    walkTitled("terminal command with no reply", [&] { w.action("mnuTerminal")->trigger(); }, ids::TerminalErrorTitle,
               {link::kTerminalSource + QStringLiteral("\r\n") + german(ids::LinkTimeout) + QStringLiteral("ZZZ")});
    ui.onModal = nullptr;
}

// The link's error texts as the raising code words them, in German: the reply parsers'
// reasons, a command with no reply, the user's cancel.
TEST_F(MessageLanguage, TheLinksErrorTextsAreWordedInGerman)
{
    startWithGermanItems();
    const items::StringSource& de = context().language;
    struct Case {
        const char* name;
        std::function<void()> raise;
        QString expected;
    };
    const QString point = german(ids::LinkBadReply).arg(QStringLiteral("RRP"), QString());
    const QString array = german(ids::LinkBadReply).arg(QStringLiteral("AWT"), QString());
    const Case cases[] = {
        {"timeout", [&] { throw link::timeoutError(de, QStringLiteral("WriteComm"), QStringLiteral("RGN"), QString()); },
         german(ids::LinkTimeout) + QStringLiteral("RGN")},
        {"cancel", [&] { throw link::cancelError(de); }, german(ids::LinkCancelled)},
        {"reply with noise", [&] { link::decodeReply(de, QStringLiteral("RGN"), QString(), QStringLiteral("G\x01N")); },
         german(ids::LinkBadReply).arg(QStringLiteral("RGN"), QStringLiteral("G<1>N"))},
        {"point list with no comma", [&] { link::parsePointList(de, QStringLiteral("RRP"), QStringLiteral("RPXXXXXX")); },
         point + german(ids::ReplyNoPointList)},
        {"point without its partner", [&] { link::parsePointList(de, QStringLiteral("RRP"), QStringLiteral("RP,1,2,3")); },
         point + german(ids::ReplyPointUnpaired)},
        {"too many points", [&] { link::parsePointList(de, QStringLiteral("RRP"), QStringLiteral("RP") + QStringLiteral(",1,2").repeated(11)); },
         point + german(ids::ReplyTooManyPoints).arg(11).arg(10)},
        {"point that is no number", [&] { link::parsePointList(de, QStringLiteral("RRP"), QStringLiteral("RP,1,y,3,4")); },
         point + german(ids::ReplyPointNotANumber).arg(QStringLiteral("y"))},
        {"sample that is no number", [&] { link::parseArrayReply(de, QStringLiteral("AWT"), QStringLiteral("AWT,1,q")); },
         array + german(ids::ReplyNotANumber).arg(QStringLiteral("q"))},
        {"sample beyond 16 bits", [&] { link::parseArrayReply(de, QStringLiteral("AWT"), QStringLiteral("AWT,1,70000")); },
         array + german(ids::ReplyBeyond16Bits).arg(QStringLiteral("70000"))},
        {"unknown tag", [&] { link::parseArrayReply(de, QStringLiteral("AWT"), QStringLiteral("QQ,1,2")); },
         array + german(ids::ReplyUnknownTag).arg(QStringLiteral("QQ"))},
        {"sample without its partner", [&] { link::parseArrayReply(de, QStringLiteral("AWT"), QStringLiteral("AWT,1,2,3")); },
         array + german(ids::ReplySampleUnpaired)},
        {"too many pairs", [&] { link::parseArrayReply(de, QStringLiteral("AWT"), QStringLiteral("AWT") + QStringLiteral(",1,2").repeated(257)); },
         array + german(ids::ReplyTooManyPairs).arg(257).arg(256)},
        {"too many curve values", [&] { link::parseArrayReply(de, QStringLiteral("RYC"), QStringLiteral("YC") + QStringLiteral(",1").repeated(256)); },
         german(ids::LinkBadReply).arg(QStringLiteral("RYC"), german(ids::ReplyTooManyValues).arg(256).arg(255))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.raise();
            ADD_FAILURE() << "nothing raised";
        } catch (const link::LinkError& e) {
            EXPECT_EQ(e.Description(), c.expected);
            EXPECT_EQ(englishIn(e.Description(), {}), "") << e.Description().toStdString();
        }
    }
}

// The English texts read as they did when they were written into the code: an English
// user sees the same boxes.
TEST(EnglishMessages, ReadAsBefore)
{
    const struct {
        int id;
        const char* before;
    } cases[] = {
        {ids::LinkTimeout, "Communication error executing "},
        {ids::LinkCancelled, "Transfer Interrupted By User "},
        {ids::LinkBadReply.id, "Invalid reply to %1: %2"},
        {ids::LinkNotAcknowledged.id, "Instrument did not acknowledge %1"},
        {ids::AtLocation.id, "%1 (location %2)"},
        {ids::ActionOnPanel.id, "%1 (%2 of panel %3)"},
        {ids::ActionOnALog.id, "%1 (%2 of ALog %3)"},
        {ids::ActionStore, "STORE"},
        {ids::ActionRecall, "RECALL"},
        {ids::ActionDelete, "DELETE"},
        {ids::ReplyNoPointList, "no point list"},
        {ids::ReplyPointUnpaired, "a point without its partner"},
        {ids::ReplyTooManyPoints.id, "%1 points, at most %2 fit"},
        {ids::ReplyPointNotANumber.id, "point value \"%1\" is not a number"},
        {ids::ReplyNotANumber.id, "\"%1\" is not a number"},
        {ids::ReplyBeyond16Bits.id, "%1 does not fit 16 bits"},
        {ids::ReplyUnknownTag.id, "unknown tag \"%1\""},
        {ids::ReplyTooManyValues.id, "%1 values, at most %2 fit"},
        {ids::ReplySampleUnpaired, "a sample without its partner"},
        {ids::ReplyTooManyPairs.id, "%1 pairs, at most %2 fit"},
        {ids::ReplyNoValues, "no values"},
        {ids::GenerationChangedInTransfer, "The instrument's memory generation changed during the transfer"},
        {ids::OtherGenerationItemsKept, "An instrument of another memory generation is connected; the items in memory were kept"},
        {ids::PointCountNotANumber.id, "Point count \"%1\" is not a number from 0 to 10"},
        {ids::DacHeightNoGain.id, "DAC point %1 has height %2; it cannot become a gain"},
        {ids::DetectionNotANumber.id, "Detection mode \"%1\" is not a number; the level of gate %2 was not written"},
        {ids::GetAllPanelsError, "Get All Panels Error"},
        {ids::GetAllALogsError, "Get All Alogs Error"},
        {ids::WriteAllPanelsError, "Write All Panels Error"},
        {ids::WriteAllALogsError, "Write All Alogs Error"},
        {ids::SetPrivilegesError, "Set Prives Error"},
        {ids::ApplyButtonError, "ApplyButtonError"},
        {ids::TerminalErrorTitle, "Command1 Error Handle"},
        {ids::PanelEraseTitle, "Panel Memory Erase"},
        {ids::ALogEraseTitle, "ALOG Memory Erase"},
        {ids::ThicknessTitle, "Thickness Readings"},
        {ids::ThicknessDownloading, "Downloading..."},
        {ids::ThicknessDownloadFailed, "Error in download..."},
        {ids::ThicknessDownloadComplete, "Download Complete..."},
        {ids::ErrorTitle, "ERROR"},
        {ids::AboutCaption, "About "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(items::OwnResString(c.id).value_or(QString()), QString::fromUtf8(c.before)) << c.id;
}

} // namespace
} // namespace tovu::mainwindow::testing

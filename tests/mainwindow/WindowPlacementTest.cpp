// Every window and dialog of the program opens whole on the screen of the main window,
// centred on it, after its layout is done: on an 800 x 600 and a 1280 x 800 screen, in
// English and in German, each opened by its own command against the simulated instrument.
// (The program runs offscreen here on three screens side by side; see ScreensApplication.)
#include "mainwindow/MainWindowFixture.h"

#include "app/link/forms/MessageFrm.h"
#include "app/link/forms/PrivilegesFrm.h"
#include "app/mainwindow/MessageBoxDialog.h"
#include "app/mainwindow/QtUserInteraction.h"
#include "app/resources/StringIds.h"
#include "platform/placement/WindowPlacement.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace tovu::mainwindow::testing {
namespace {

QScreen* screenNamed(const QString& name)
{
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == name)
            return s;
    return nullptr;
}

// Whether two rectangles share their middle, to the half pixel an odd difference of sizes
// leaves.
bool sameMiddle(const QRect& a, const QRect& b)
{
    return std::abs(2 * a.x() + a.width() - 2 * b.x() - b.width()) <= 1
        && std::abs(2 * a.y() + a.height() - 2 * b.y() - b.height()) <= 1;
}

QString describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

struct Seen {
    QString window;
    QRect frame;
    QRect owner;
    QRect area;
    bool sameScreen = false;
};

class WindowPlacement : public MainWindowFixture {
protected:
    // Where a window stands now, against the main window and its screen's free area.
    void look(const QString& name, const QWidget& window)
    {
        const frmmain& w = this->window();
        QScreen* screen = QGuiApplication::screenAt(w.frameGeometry().center());
        seen.push_back({name, window.frameGeometry(), w.frameGeometry(), screen ? screen->availableGeometry() : QRect(),
                        window.screen() == screen});
    }

    // Each window seen was whole on the main window's screen, on that screen, and centred
    // on the main window unless that would have put it past the free area's edge.
    void expectAllPlaced(const QStringList& expectedWindows)
    {
        QStringList names;
        for (const Seen& s : seen) {
            SCOPED_TRACE(s.window.toStdString());
            names << s.window;
            EXPECT_TRUE(s.area.contains(s.frame)) << describe(s.frame).toStdString() << " on " << describe(s.area).toStdString();
            EXPECT_TRUE(s.sameScreen);
            const QRect centred = platform::placement::placedFrame(QRect(-99999, -99999, 199999, 199999), s.frame.size(), s.owner);
            if (s.area.contains(centred))
                EXPECT_TRUE(sameMiddle(s.frame, s.owner)) << describe(s.frame).toStdString() << " on " << describe(s.owner).toStdString();
            else
                EXPECT_NE(s.frame, centred) << "pulled inside";
        }
        for (const QString& expected : expectedWindows)
            EXPECT_TRUE(names.contains(expected)) << "never seen: " << expected.toStdString();
    }

    std::vector<Seen> seen;
};

struct Where {
    const char* screen;
    // Of the main window from the screen's top left, where the user moved it (partly off the
    // screen, say); (-1, -1): where the program put it.
    QPoint offset;
};

// The windows the Tools, Options and Help menus and the toolbar open, the transfer dialog
// and the "please wait" window while they work, and the About box as the port scan's
// progress window.
TEST_F(WindowPlacement, EveryWindowOfTheProgramOpensWholeCentredOnTheMainWindow)
{
    for (const std::uint32_t lcid : {0x809u, 0x407u})
        for (const Where where : {Where{"800x600", {-1, -1}}, Where{"1280x800", {-1, -1}}, Where{"1280x800", {700, 120}},
                                  Where{"800x600", {150, 100}}}) {
            SCOPED_TRACE(QStringLiteral("%1 on %2 +%3+%4").arg(lcid, 0, 16).arg(where.screen).arg(where.offset.x()).arg(where.offset.y()).toStdString());
            seen.clear();
            ui.shown.clear();
            startInstrument(21);
            mapCom(2, VirtualInstrument::devicePath());
            options.lcid = lcid;
            options.commandLine = QStringLiteral("/Z");
            frmmain& w = start();
            const QRect area = screenNamed(QLatin1String(where.screen))->availableGeometry();
            w.move(area.topLeft() + QPoint(10, 10));
            w.show();
            settle();
            if (where.offset.x() >= 0) {
                w.move(area.topLeft() + where.offset);
                settle();
            }
            ASSERT_EQ(w.screen(), screenNamed(QLatin1String(where.screen)));
            if (where.offset.x() < 0) {
                ASSERT_TRUE(area.contains(w.frameGeometry())) << describe(w.frameGeometry()).toStdString();
            }

            ui.onModal = [&](QDialog& d) {
                d.show();
                settle();
                look(QString::fromLatin1(d.metaObject()->className()).split(QStringLiteral("::")).last(), d);
                d.hide();
            };
            waitHook = [&] {
                if (const auto* transfer = dynamic_cast<const QWidget*>(context().link.transferDialog()); transfer && transfer->isVisible())
                    look(QStringLiteral("TransferForm"), *transfer);
                for (const link::MessageFrm* wait : w.findChildren<link::MessageFrm*>())
                    if (wait->isVisible())
                        look(QStringLiteral("MessageFrm"), *wait);
                if (w.aboutBox() && w.aboutBox()->isVisible())
                    look(QStringLiteral("frmAbout as the scan's window"), *w.aboutBox());
            };
            w.action("mnuSetPrivilege")->trigger();
            w.action("mnuThickness")->trigger();
            w.action("mnuTerminal")->trigger();
            w.action("mnuAlogProperties")->trigger();
            w.Toolbar1_ButtonClick(QStringLiteral("Status"));
            w.action("mnuAbout")->trigger();
            w.menus().mnuCom[1]->trigger();
            waitHook = nullptr;
            EXPECT_EQ(ui.count("message"), 0);
            expectAllPlaced({"PrivilegesFrm", "frmThickness", "frmTerminal", "AScanPropertiesDialog", "ReportStatusDialog",
                             "frmAbout", "TransferForm", "MessageFrm", "frmAbout as the scan's window"});
        }
}

// The About box keeps each line the string tables give it whole ("serielle Verbindung"
// broke across two lines in German), in every language, and stays whole on an 800 x 600
// screen.
TEST_F(WindowPlacement, TheAboutBoxBreaksNoLineOfItsTextsInAnyLanguage)
{
    for (const std::uint32_t lcid : {0x809u, 0x409u, 0x407u, 0x40Cu, 0x40Au, 0x40Bu, 0x419u}) {
        SCOPED_TRACE(QString::number(lcid, 16).toStdString());
        mapComToNothing();
        options.lcid = lcid;
        frmmain& w = start();
        w.show();
        settle();
        ASSERT_EQ(w.screen()->name(), QStringLiteral("800x600"));
        int boxes = 0;
        ui.onModal = [&](QDialog& d) {
            auto* about = qobject_cast<frmAbout*>(&d);
            ASSERT_NE(about, nullptr);
            ++boxes;
            d.show();
            settle();
            EXPECT_TRUE(w.screen()->availableGeometry().contains(d.frameGeometry())) << describe(d.frameGeometry()).toStdString();
            for (const QLabel* l : {about->lblDescription(), about->lblDisclaimer(), about->BaudData()}) {
                SCOPED_TRACE(l->objectName().toStdString());
                ASSERT_TRUE(l->isVisible());
                for (const QString& line : l->text().split(u'\n')) {
                    EXPECT_LE(l->fontMetrics().horizontalAdvance(line), l->contentsRect().width()) << line.toStdString();
                }
                EXPECT_EQ(l->height(), l->heightForWidth(l->width())) << "all of the text shows";
            }
            d.hide();
        };
        w.action("mnuAbout")->trigger();
        EXPECT_EQ(boxes, 1);
    }
}

// The program's message box, and the system's own dialogs the program opens, are placed
// the same way.
TEST_F(WindowPlacement, MessageBoxesAndTheSystemsDialogsOpenWholeCentredOnTheMainWindow)
{
    for (const char* screen : {"800x600", "1280x800"}) {
        SCOPED_TRACE(screen);
        seen.clear();
        mapComToNothing();
        frmmain& w = start();
        const QRect area = screenNamed(QLatin1String(screen))->availableGeometry();
        w.move(area.topLeft() + QPoint(10, 10));
        w.show();
        settle();
        const auto showAndLook = [&](const QString& name, QWidget& d) {
            d.show();
            settle();
            look(name, d);
            d.hide();
        };
        MessageBoxDialog box(MessageIcon::Critical, QStringLiteral("Status Error Handle"), QStringLiteral("WriteComm\r\nNo reply"),
                             {Answer::Ok}, &context().language, &w);
        showAndLook(QStringLiteral("message box"), box);
        QInputDialog input(&w);
        input.setLabelText(QStringLiteral("Enter the report's title"));
        showAndLook(QStringLiteral("input box"), input);
        QFileDialog files(&w, QStringLiteral("Open"), home.path(), QStringLiteral("DFD Files (*.dfd)"));
        files.setOption(QFileDialog::DontUseNativeDialog);
        showAndLook(QStringLiteral("file dialog"), files);
        QColorDialog colours(&w);
        showAndLook(QStringLiteral("colour dialog"), colours);
        QProgressDialog progress(QStringLiteral("Adding the items to the report"), QString(), 0, 100, &w);
        showAndLook(QStringLiteral("progress"), progress);
        expectAllPlaced({"message box", "input box", "file dialog", "colour dialog", "progress"});
    }
}

// A message too long for the screen (a hundred refused items, say) keeps its box on the
// screen: the text scrolls, the buttons stay in view. Through the program's own asking.
TEST_F(WindowPlacement, AMessageTallerThanTheScreenScrollsWithItsButtonsInView)
{
    mapComToNothing();
    frmmain& w = start();
    w.show();
    settle();
    QtUserInteraction program;
    program.setOwner(&w);
    program.setStrings(&context().language);
    const QRect area = w.screen()->availableGeometry();
    struct Case {
        int lines;
        bool scrolls;
    };
    for (const Case c : {Case{1, false}, Case{12, false}, Case{150, true}}) {
        SCOPED_TRACE(c.lines);
        QStringList text;
        for (int i = 1; i <= c.lines; ++i)
            text << QStringLiteral("ALog %1: the instrument refused DAC points, gate 1 level and the TCG curve.").arg(i);
        bool looked = false;
        QTimer::singleShot(0, [&] {
            auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!shown)
                return;
            looked = true;
            EXPECT_TRUE(area.contains(shown->frameGeometry())) << describe(shown->frameGeometry()).toStdString();
            auto* box = qobject_cast<MessageBoxDialog*>(shown);
            if (!box) {
                ADD_FAILURE() << "not the program's message box: " << shown->metaObject()->className();
                shown->reject();
                return;
            }
            for (const Answer a : {Answer::Yes, Answer::No, Answer::Cancel}) {
                const QPushButton* b = box->button(a);
                ASSERT_NE(b, nullptr);
                EXPECT_TRUE(area.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())));
            }
            EXPECT_EQ(box->textArea()->verticalScrollBar()->maximum() > 0, c.scrolls);
            // All of the text is laid out, in view or to be scrolled to.
            EXPECT_GE(box->textLabel()->height(), box->textLabel()->heightForWidth(box->textLabel()->width()));
            box->button(Answer::No)->click();
        });
        EXPECT_EQ(program.askYesNoCancel(text.join(QStringLiteral("\r\n")), QStringLiteral("Get All Alogs Error"), MessageIcon::Exclamation),
                  Answer::No);
        EXPECT_TRUE(looked);
    }
}

// The buttons speak the language in force; Escape and the close box answer Cancel where it
// is offered, else No, else OK; a click answers its button.
TEST_F(WindowPlacement, MessageBoxButtonsAndAnswers)
{
    options.lcid = 0x407;
    mapComToNothing();
    frmmain& w = start();
    struct Case {
        std::vector<Answer> offered;
        QStringList captions;
        Answer escape;
    };
    const Case cases[] = {{{Answer::Ok}, {"OK"}, Answer::Ok},
                          {{Answer::Yes, Answer::No}, {"Ja", "Nein"}, Answer::No},
                          {{Answer::Yes, Answer::No, Answer::Cancel}, {"Ja", "Nein", "Abbrechen"}, Answer::Cancel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.captions.join(u'/').toStdString());
        MessageBoxDialog escaped(MessageIcon::Question, QStringLiteral("TOVU"), QStringLiteral("?"), c.offered, &context().language, &w);
        escaped.show();
        escaped.reject();
        EXPECT_EQ(escaped.answer(), c.escape);
        for (std::size_t i = 0; i < c.offered.size(); ++i) {
            MessageBoxDialog box(MessageIcon::Question, QStringLiteral("TOVU"), QStringLiteral("?"), c.offered, &context().language, &w);
            ASSERT_NE(box.button(c.offered[i]), nullptr);
            EXPECT_EQ(box.button(c.offered[i])->text(), c.captions[static_cast<qsizetype>(i)]);
            box.show();
            box.button(c.offered[i])->click();
            EXPECT_EQ(box.answer(), c.offered[i]);
            EXPECT_EQ(box.result(), QDialog::Accepted);
        }
        EXPECT_TRUE(MessageBoxDialog(MessageIcon::None, {}, {}, c.offered, &context().language, &w).button(c.offered.front())->isDefault());
    }
}

} // namespace
} // namespace tovu::mainwindow::testing

// The table writers at every insertion point next to a table, a block kept as the file has
// it or a picture, with and without a final line end: the new table goes in, a block of its
// own, and everything that stood there is still there, in the document, in the file saved
// and read again (a picture's media part with it).
#include "AdoFixture.h"
#include "ShownText.h"

#include "control/VerboltEnums.h"
#include "platform/controls/FlexGrid.h"
#include "platform/office/word/BlockRule.h"
#include "support/AddedMarks.h"

#include <functional>

namespace tovu::control::testing {
namespace {

namespace controls = tovu::platform::controls;

// What the document starts with, before "Omega".
struct Neighbour {
    const char* name;
    QString xml;
};
std::ostream& operator<<(std::ostream& os, const Neighbour& c) { return os << c.name; }

const Neighbour kNeighbours[] = {
    {"PlainTable", oneCell(p(t("cell words")))},
    {"KeptTable", oneCell(p(t("kept cell") + kPicture))},
    {"ContentControl", blockControl(p(t("control words")))},
    {"KeptParagraph", p(t("lead ") + QStringLiteral("<w:sdt><w:sdtPr><w:id w:val=\"3\"/></w:sdtPr><w:sdtContent>%1</w:sdtContent></w:sdt>")
                                         .arg(t("held words")))},
    {"CustomXml", customXml(p(t("custom words")))},
    {"Picture", p(kPicture + t(" picture words"))},
};

// An insertion point, with the selection it is taken from: the first paragraph's object
// stands at 0; for the picture, the object is the picture. The text replaces what a range
// of the point covers, as setting a range's text does: \Char takes the character behind
// the insertion point (a block's own mark stays).
struct Point {
    const char* name;
    std::int32_t point;
    int selStart, selEnd;
    bool replacesCharacter = false;
};

const Point kPoints[] = {
    {"StartOfDoc", vrbStartofDoc, 0, 0},
    {"EndOfDoc", vrbEndofDoc, 0, 0},
    {"StartOfSel on the object", vrbStartOfSel, 0, 1},
    {"EndOfSel on the object", vrbEndOfSel, 0, 1},
    {"EndOfSel on the object's paragraph", vrbEndOfSel, 0, 2},
    {"Sel right behind the object", vrbCursor, 1, 1},
    {"Char right behind the object", vrbCharacter, 1, 1, true},
};

// A text with its marks and objects shown.
std::string shown(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char('|')).replace(QChar(word::kObjectChar), QLatin1Char('@')).toStdString();
}

// Args for a table method: its own leading arguments, the table arguments left out, and
// the insertion point.
Args withPoint(Args leading, std::int32_t point)
{
    const std::size_t at = leading.size() + 16;
    leading.resize(at, Variant::missing());
    leading.push_back(Variant(point));
    return leading;
}

class TableInsertionPointsTest : public ShownTextTest, public ::testing::WithParamInterface<Neighbour> {
protected:
    void SetUp() override
    {
        ShownTextTest::SetUp();
        control.setObjectCreator(recording.creator());
    }

    // The held document's text with the given object taken out, every other as '@'.
    QString textWithout(int object)
    {
        const word::Story& body = control.heldDocument()->model().body;
        QString out;
        for (int i = 0; i < body.length(); ++i) {
            const word::StoryChar& c = body.at(i);
            if (c.object == object && object >= 0)
                continue;
            out += c.ch == word::kObjectChar ? QLatin1Char('@') : c.ch == word::kParagraphMark ? QLatin1Char('|') : QChar(c.ch);
        }
        return out;
    }

    // Writes a table with the writer at the point into the neighbour's document and checks it.
    void writeAndCheck(const Neighbour& n, const Point& at, const std::function<std::int16_t(std::int32_t)>& write, const Cells& cells)
    {
        SCOPED_TRACE(at.name);
        ASSERT_EQ(openPackage(package(n.xml + p(t("Omega")))), 1);
        auto held = control.heldDocument();
        held->selection().setRange(at.selStart, at.selEnd);
        QString before = textWithout(-1);
        if (at.replacesCharacter)
            before.remove(at.selStart, 1);
        const int objects = static_cast<int>(held->model().objects.size());
        const int tables = held->tables().count();

        ASSERT_EQ(write(at.point), 1);
        ASSERT_EQ(held->tables().count(), tables + 1);
        // The new table is the one object added; everything else stands in order, with at
        // most paragraph marks added around it.
        int added = -1;
        for (int i = 0; i < held->model().body.length(); ++i)
            if (held->model().body.at(i).object >= objects)
                added = held->model().body.at(i).object;
        ASSERT_GE(added, 0);
        ASSERT_NE(held->model().tableAt(added), nullptr);
        EXPECT_EQ(tableCells(*held->model().tableAt(added)), cells);
        const QString after = textWithout(added);
        EXPECT_TRUE(::tovu::test::addsMarksOnly(after, before)) << before.toStdString() << " became " << after.toStdString();
        EXPECT_EQ(word::blockRuleBreaches(held->model()), QStringList());

        // A save writes a paragraph behind a table that ends the text, which reads back as one.
        QString held2 = heldText();
        if (held2.endsWith(QStringLiteral("\uFFFC\r")))
            held2 += QLatin1Char('\r');
        const QString body = savedBody();
        // A picture goes on in the file.
        EXPECT_EQ(body.count(QLatin1String("r:embed=")), n.xml.count(QLatin1String("r:embed=")));
        ASSERT_EQ(openCopyOfSaved(), 1);
        EXPECT_EQ(heldText(), held2) << "as our reader reads the file saved: " << shown(heldText()) << " for " << shown(held2);
    }

    RecordingAdo recording;
};

TEST_P(TableInsertionPointsTest, TextToWordTableKeepsWhatStoodThere)
{
    for (const char* text : {"h1\th2", "h1\th2\r\n"})
        for (const Point& at : kPoints) {
            SCOPED_TRACE(text[5] ? "with a final line end" : "without a final line end");
            writeAndCheck(GetParam(), at,
                          [&](std::int32_t point) { return status("TextToWordTable", withPoint({Variant(QString::fromLatin1(text))}, point)); },
                          {{"h1", "h2"}});
        }
}

// Every other table writer goes the same way, at the points where the text went astray.
TEST_P(TableInsertionPointsTest, EveryTableWriterKeepsWhatStoodThere)
{
    const QString delimited = file(QStringLiteral("cells.txt"));
    {
        QFile f(delimited);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("d1,d2\r\n");
    }
    const QString xml = file(QStringLiteral("parts.xml"));
    {
        QFile f(xml);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?><parts><part><name>bolt</name><weight>2.5</weight></part></parts>");
    }
    automation::SafeArray twoD({{0, 0}, {0, 1}});
    twoD.set({0, 0}, Variant(QStringLiteral("a1")));
    twoD.set({0, 1}, Variant(QStringLiteral("a2")));
    auto grid = std::make_shared<controls::MemoryFlexGrid>(1, 2);
    grid->setTextMatrix(0, 0, QStringLiteral("g1"));
    grid->setTextMatrix(0, 1, QStringLiteral("g2"));
    struct Writer {
        const char* name;
        std::function<Args()> leading;
        Cells cells;
    };
    const Writer writers[] = {
        {"TwoDArrayToWordTable", [&] { return Args{Variant(twoD)}; }, {{"a1", "a2"}}},
        {"OneDArrayToWordTable", [] { return Args{Variant(automation::SafeArray::ofValues({Variant("o1"), Variant("o2")}, 0))}; },
         {{"o1", "o2"}}},
        {"FlexGridToWordTable", [&] { return Args{Variant(controls::flexGridDispatch(grid)), Variant(std::int32_t{0}), Variant(std::int32_t{0}),
                                                  Variant(std::int32_t{0}), Variant(std::int32_t{0})}; },
         {{"g1", "g2"}}},
        {"TextFileToWordTable", [&] { return Args{Variant(delimited), Variant(QStringLiteral(",")), Variant(false)}; }, {{"d1", "d2"}}},
        {"RecordsetToWordTable",
         [] { return Args{Variant(automation::DispatchRef(openParts(QStringLiteral("SELECT name FROM parts WHERE id = 1"))))}; },
         {{"bolt"}}},
        {"XMLFileToWordTable", [&] { return Args{Variant(xml)}; }, {{"bolt", "2.5"}}},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        for (const Point& at : {kPoints[0], kPoints[3]})
            writeAndCheck(GetParam(), at, [&](std::int32_t point) { return status(w.name, withPoint(w.leading(), point)); }, w.cells);
    }
}

INSTANTIATE_TEST_SUITE_P(Neighbours, TableInsertionPointsTest, ::testing::ValuesIn(kNeighbours),
                         [](const ::testing::TestParamInfo<Neighbour>& info) { return std::string(info.param.name); });

// Right behind a table whose mark is the text's final one (as edits leave a table added at
// the end): the table stays, the new one follows.
TEST_F(ShownTextTest, ATableWrittenBehindATableThatEndsTheTextKeepsIt)
{
    for (const char* text : {"h1\th2", "h1\th2\r\n"}) {
        ASSERT_EQ(openBlank(), 1);
        auto held = control.heldDocument();
        held->content().setText(QStringLiteral("Alpha"));
        held->tables().add(held->range(5, 5), 1, 1).setCellText(1, 1, QStringLiteral("cell words"));
        ASSERT_EQ(heldText(), QStringLiteral("Alpha\r\uFFFC\r")) << shown(heldText());
        held->selection().setRange(6, 7);
        ASSERT_EQ(status("TextToWordTable", withPoint({Variant(QString::fromLatin1(text))}, vrbEndOfSel)), 1);
        ASSERT_EQ(held->tables().count(), 2) << text;
        EXPECT_EQ(held->tables().item(1).cellText(1, 1), QStringLiteral("cell words"));
        EXPECT_EQ(held->tables().item(2).cellText(1, 2), QStringLiteral("h2"));
        EXPECT_TRUE(heldText().startsWith(QStringLiteral("Alpha\r\uFFFC\r"))) << shown(heldText());
        EXPECT_EQ(word::blockRuleBreaches(held->model()), QStringList());
    }
}

}  // namespace
}  // namespace tovu::control::testing

// The .docx writer checked by our own reader and by an independent parser.
#include "WordTestSupport.h"

#include "platform/office/word/DocxReader.h"
#include "platform/office/word/DocxWriter.h"
#include "platform/zip/ZipArchive.h"
#include "platform/zip/ZipError.h"
#include "support/DocxPackage.h"

#include <QFile>
#include <algorithm>

namespace tovu::platform::word::test {
namespace {

// Fixture on top of WordTest, whose doc, app, dir and file() the tests use. buildReport fills doc
// with a mix of content, and roundTrip writes a model to package bytes and reads them back without
// touching a file.
class DocxRoundTripTest : public WordTest {
protected:
    // A report-like document: title, blank lines, pictures, fonts, page breaks, footer
    // page numbers, hyperlinks and a table.
    void buildReport()
    {
        // A picture from shapes() comes first. After the trip, expectSameDocument compares it as a
        // FloatingPicture, checking its bytes, link, left offset and height.
        doc->shapes().addPicture(pngFile(QStringLiteral("logo.png"), 30, 20), true, true, 135, 0, 150, 100,
                                 doc->bookmarks().range(QStringLiteral("\\EndOfDoc")));
        Range end = doc->bookmarks().range(QStringLiteral("\\EndOfDoc"));
        // Three paragraph marks make the report's blank lines.
        end.insertAfter(QStringLiteral("\r\r\r"));
        Paragraph title = doc->content().paragraphs().add();
        // The double space is part of the test: the independent parser later expects this exact
        // text, so whitespace inside a run must be written so that it survives.
        title.range().setText(QStringLiteral("Inspection  report"));
        title.setAlignment(Alignment::Center);
        Font f = title.range().font();
        f.setName(QStringLiteral("Arial"));
        f.setSize(25);
        f.setBold(true);
        f.setUnderline(true);
        f.setColor(16711680);
        f.setAnimation(3);
        title.format().setSpaceAfter(10);
        // Both resets run only after the following paragraph exists. The round trip then compares
        // whatever fonts and paragraph formats result, character by character, so their exact
        // effect need not be known here.
        title.range().insertParagraphAfter();
        title.reset();
        title.range().font().reset();

        // The first of the report's two breaks, each inserted at the document's end.
        doc->bookmarks().range(QStringLiteral("\\EndOfDoc")).insertBreak();
        doc->content().paragraphs().add();
        // An inline EMF picture with PNG bytes as its fallback; expectSameDocument compares the
        // bytes, the format and the fallback separately.
        doc->inlineShapes().addPicture(emfFile(), false, true, doc->bookmarks().range(QStringLiteral("\\EndOfDoc")),
                                       pngBytes(20, 10, Qt::blue));
        doc->content().paragraphs().add();
        Paragraph link = doc->content().paragraphs().add();
        link.range().setText(QStringLiteral("Manual"));
        link.range().font().setItalic(true);
        // The address holds '&', which has to be escaped in the XML it is written to; the parser
        // test expects it back exactly as given.
        doc->hyperlinks().add(link.range(), QStringLiteral("http://example.org/manual?a=1&b=2"));
        link.range().insertParagraphAfter();
        link.reset();
        link.range().font().reset();

        Range at = doc->bookmarks().range(QStringLiteral("\\EndOfDoc"));
        // Tab-separated text converted to a table on the tab; the independent parser later looks
        // for the cell text "Gain".
        at.setText(QStringLiteral("Setting\tValue\r\nGain\t42\r\n"));
        TableFormatOptions o;
        o.format = 35;
        at.convertToTable(QStringLiteral("\t"), 0, 0, 0, o);
        // The bookmark over the last paragraph is checked after the trip by its name and start.
        doc->bookmarks().add(QStringLiteral("Notes"), doc->content().paragraphs().last().range());
        doc->bookmarks().range(QStringLiteral("\\EndOfDoc")).insertBreak();
        doc->content().insertAfter(QStringLiteral("Notes :tab\there"));
        // Page numbers in the first section's footer; the parser's --expect-page-field option and
        // the per-footer pageNumber comparison both rely on them.
        doc->sections().item(1).footers(1).pageNumbers().add(PageNumberAlignment::Right, true);
        doc->pageSetup().setOrientation(Orientation::Landscape);
        doc->pageSetup().setLeftMargin(50);
    }

    // A pure in-memory trip: writer bytes straight into the reader, so a difference comes from the
    // format and not from the file system.
    std::unique_ptr<DocumentModel> roundTrip(const DocumentModel& m)
    {
        return readDocx(buildDocx(m));
    }
};

// Compares what a reader must see of two models: text, formats, objects, setup.
void expectSameDocument(const DocumentModel& a, const DocumentModel& b)
{
    // ASSERT returns from the function on a mismatch, so at(i) below stays in range for both
    // models.
    ASSERT_EQ(a.body.length(), b.body.length());
    for (int i = 0; i < a.body.length(); ++i) {
        const StoryChar& x = a.body.at(i);
        const StoryChar& y = b.body.at(i);
        ASSERT_EQ(x.ch, y.ch) << "at " << i;
        // Fonts are compared as values looked up in each model's pool, not as indices, because two
        // pools may number the same font differently.
        EXPECT_EQ(a.pool.font(x.font), b.pool.font(y.font)) << "font at " << i;
        if (x.ch == kParagraphMark) {
            // Paragraph formats are compared only at paragraph marks; the para field of other
            // characters is not checked.
            EXPECT_EQ(a.pool.para(x.para), b.pool.para(y.para)) << "paragraph at " << i;
        }
        // Link ids may be numbered differently in the two models, so only the presence of a link
        // and its address are compared.
        EXPECT_EQ(x.link != 0, y.link != 0) << "link at " << i;
        if (x.link) {
            EXPECT_EQ(a.hyperlink(x.link)->address, b.hyperlink(y.link)->address);
        }
        if (x.ch != kObjectChar)
            continue;
        const EmbeddedObject& ox = a.objects.at(static_cast<std::size_t>(x.object));
        const EmbeddedObject& oy = b.objects.at(static_cast<std::size_t>(y.object));
        // The kinds must match before std::get on oy, which would otherwise throw for the wrong
        // alternative; ASSERT ends the comparison there.
        ASSERT_EQ(ox.index(), oy.index()) << "object kind at " << i;
        if (const auto* p = std::get_if<InlinePicture>(&ox)) {
            const auto& q = std::get<InlinePicture>(oy);
            EXPECT_EQ(p->picture.bytes, q.picture.bytes);
            EXPECT_EQ(p->picture.format, q.picture.format);
            EXPECT_EQ(p->picture.fallbackPng, q.picture.fallbackPng);
            // Sizes are compared within a tolerance instead of exactly, allowing for rounding
            // through the file's units.
            EXPECT_NEAR(p->width, q.width, 0.01);
        } else if (const auto* f = std::get_if<FloatingPicture>(&ox)) {
            const auto& g = std::get<FloatingPicture>(oy);
            EXPECT_EQ(f->picture.bytes, g.picture.bytes);
            EXPECT_EQ(f->picture.linked, g.picture.linked);
            // The link reads back as the address it was saved with, a link of the document now,
            // no longer a file the program named.
            EXPECT_EQ(f->picture.linkAddress(), g.picture.linkAddress());
            EXPECT_TRUE(g.picture.sourcePath.isEmpty());
            EXPECT_NEAR(f->left, g.left, 0.01);
            EXPECT_NEAR(f->height, g.height, 0.01);
        } else if (const auto* t = std::get_if<TableModel>(&ox)) {
            const auto& u = std::get<TableModel>(oy);
            // Rows and columns are asserted equal so that cell(r, c) is valid in both tables.
            ASSERT_EQ(t->rows, u.rows);
            ASSERT_EQ(t->columns, u.columns);
            EXPECT_EQ(t->borders, u.borders);
            EXPECT_EQ(t->headingRows, u.headingRows);
            for (int r = 0; r < t->rows; ++r)
                for (int c = 0; c < t->columns; ++c) {
                    EXPECT_EQ(t->cell(r, c).text, u.cell(r, c).text);
                    EXPECT_EQ(t->cell(r, c).shading, u.cell(r, c).shading);
                    // Bold counts whether it is set on the cell's font or on the cell's own flag,
                    // so reading it back the other way still passes.
                    EXPECT_EQ(t->cell(r, c).font.bold || t->cell(r, c).bold, u.cell(r, c).font.bold || u.cell(r, c).bold);
                }
        }
    }
    const PageSetupModel& p = a.section.page;
    const PageSetupModel& q = b.section.page;
    EXPECT_EQ(p.orientation, q.orientation);
    EXPECT_NEAR(p.pageWidth, q.pageWidth, 0.05);
    EXPECT_NEAR(p.pageHeight, q.pageHeight, 0.05);
    EXPECT_NEAR(p.leftMargin, q.leftMargin, 0.05);
    EXPECT_EQ(a.section.differentFirstPage, b.section.differentFirstPage);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a.section.footers[static_cast<std::size_t>(i)].pageNumber, b.section.footers[static_cast<std::size_t>(i)].pageNumber);
        EXPECT_EQ(a.section.headers[static_cast<std::size_t>(i)].pageNumber, b.section.headers[static_cast<std::size_t>(i)].pageNumber);
    }
    // Bookmarks are compared in order, by name and start only; their ends are not checked here.
    ASSERT_EQ(a.bookmarks.size(), b.bookmarks.size());
    for (std::size_t i = 0; i < a.bookmarks.size(); ++i) {
        EXPECT_EQ(a.bookmarks[i].name, b.bookmarks[i].name);
        EXPECT_EQ(a.bookmarks[i].range->start, b.bookmarks[i].range->start);
    }
}

TEST_F(DocxRoundTripTest, TheReaderGetsBackWhatTheWriterWrote)
{
    buildReport();
    auto back = roundTrip(doc->model());
    expectSameDocument(doc->model(), *back);
    // And once more from what was read: nothing drifts on a second save.
    auto again = roundTrip(*back);
    // The second trip starts from a read model, so it also covers content as the reader builds it
    // rather than as the editing calls build it.
    expectSameDocument(*back, *again);
}

TEST_F(DocxRoundTripTest, EmptyAndWhitespaceTextSurvive)
{
    // Leading and trailing spaces, an empty paragraph (two marks in a row) and a leading tab are
    // the cases that are easiest to lose in XML text.
    doc->content().setText(QStringLiteral("  leading\r\r\ttab and trailing  \r"));
    auto back = roundTrip(doc->model());
    expectSameDocument(doc->model(), *back);
}

TEST_F(DocxRoundTripTest, AnIndependentParserAcceptsThePackage)
{
    buildReport();
    const QString path = file(QStringLiteral("report.docx"));
    doc->saveAs(path);
    QString out;
    // Three media parts are expected: the logo, the EMF and its PNG fallback.
    const int rc = runTool(QStringLiteral("/usr/bin/python3"),
                           {QStringLiteral(TOVU_WORD_TEST_DIR "/check_docx.py"), path,
                            QStringLiteral("--expect-text"), QStringLiteral("Inspection  report"),
                            QStringLiteral("--expect-text"), QStringLiteral("Gain"),
                            QStringLiteral("--expect-media"), QStringLiteral("3"),
                            QStringLiteral("--expect-hyperlink"), QStringLiteral("http://example.org/manual?a=1&b=2"),
                            QStringLiteral("--expect-page-field")},
                           &out);
    // A result of -1 from runTool is taken to mean that the interpreter could not be run, so the
    // test is skipped instead of failed.
    if (rc == -1)
        GTEST_SKIP() << "python3 is not available";
    EXPECT_EQ(rc, 0) << out.toStdString();
}

TEST_F(DocxRoundTripTest, SavingGoesThroughATemporaryFile)
{
    const QString path = file(QStringLiteral("keep.docx"));
    doc->content().setText(QStringLiteral("first version"));
    doc->saveAs(path);
    // With the folder read-only, an existing file in it can still be overwritten, but no new file
    // can be created. A save that writes to a temporary file beside the target fails before the
    // target is touched.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);  // no new files here
    doc->content().setText(QStringLiteral("second version"));
    const bool failed = [&] {
        try {
            doc->save();
            return false;
        } catch (const WordError&) {
            return true;
        }
    }();
    // Write permission is restored before any assertion can return early, so the folder is left
    // usable.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // If the save succeeded anyway, the process ignores folder permissions and the test proves
    // nothing.
    if (!failed)
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    // A failed save must leave the document marked as unsaved.
    EXPECT_FALSE(doc->saved());
    auto back = app->documents().open(path);
    // The file on disk still holds the first version, including the final paragraph mark that
    // text() reports.
    EXPECT_EQ(back->content().text(), QStringLiteral("first version\r"));
}

TEST_F(DocxRoundTripTest, ForeignPartsAndElementsAreCarriedThrough)
{
    doc->content().setText(QStringLiteral("ours"));
    zip::ZipReader ours(buildDocx(doc->model()));
    // Make a "foreign" package: an unknown body element, a run with an unknown child, and
    // a custom part with its relationship and content type.
    QString documentXml = QString::fromUtf8(ours.read(QStringLiteral("word/document.xml")));
    // An unknown element becomes the first child of the body, with its own namespace and
    // attribute, which must come back byte for byte.
    documentXml.replace(QStringLiteral("<w:body>"),
                        QStringLiteral("<w:body><x:gadget xmlns:x=\"urn:example:gadget\" x:size=\"3\"><x:part/></x:gadget>"));
    // A paragraph whose run holds an element the model does not read, placed just before the
    // section properties.
    documentXml.replace(QStringLiteral("<w:sectPr>"),
                        QStringLiteral("<w:p><w:r><w:t>run </w:t><w:footnoteReference w:id=\"2\"/></w:r></w:p><w:sectPr>"));
    QString rels = QString::fromUtf8(ours.read(QStringLiteral("word/_rels/document.xml.rels")));
    rels.replace(QStringLiteral("</Relationships>"),
                 QStringLiteral("<Relationship Id=\"rId99\" Type=\"urn:example:custom\" Target=\"custom/data.xml\"/></Relationships>"));
    QString types = QString::fromUtf8(ours.read(QStringLiteral("[Content_Types].xml")));
    types.replace(QStringLiteral("</Types>"),
                  QStringLiteral("<Override PartName=\"/word/custom/data.xml\" ContentType=\"application/x-example+xml\"/></Types>"));
    zip::ZipWriter foreign;
    for (const QString& name : ours.names()) {
        if (name == QLatin1String("word/document.xml"))
            foreign.add(name, documentXml.toUtf8());
        else if (name == QLatin1String("word/_rels/document.xml.rels"))
            foreign.add(name, rels.toUtf8());
        else if (name == QLatin1String("[Content_Types].xml"))
            foreign.add(name, types.toUtf8());
        else
            foreign.add(name, ours.read(name));
    }
    // The part named by rId99 and by the content-type override, which is not otherwise read.
    foreign.add(QStringLiteral("word/custom/data.xml"), "<data>kept</data>");

    auto model = readDocx(foreign.finish());
    // The unknown body element reads as one object character with a paragraph mark of its own,
    // ahead of "ours".
    EXPECT_EQ(model->body.text(0, 4), QString(QChar(kObjectChar)) + QStringLiteral("\rou"));
    zip::ZipReader resaved(buildDocx(*model));
    EXPECT_EQ(resaved.read(QStringLiteral("word/custom/data.xml")), QByteArray("<data>kept</data>"));
    const QString again = QString::fromUtf8(resaved.read(QStringLiteral("word/document.xml")));
    EXPECT_TRUE(again.contains(QStringLiteral("<x:gadget xmlns:x=\"urn:example:gadget\" x:size=\"3\"><x:part/></x:gadget>")));
    EXPECT_TRUE(again.contains(QStringLiteral("<w:footnoteReference w:id=\"2\"/>")));
    EXPECT_TRUE(QString::fromUtf8(resaved.read(QStringLiteral("word/_rels/document.xml.rels"))).contains(QStringLiteral("Id=\"rId99\"")));
    EXPECT_TRUE(QString::fromUtf8(resaved.read(QStringLiteral("[Content_Types].xml"))).contains(QStringLiteral("application/x-example+xml")));
}

TEST_F(DocxRoundTripTest, APartBeyondTheSizeLimitIsNotUnpacked)
{
    doc->content().setText(QString(5000, QLatin1Char('x')));
    const QByteArray package = buildDocx(doc->model());
    // A reader limited to 4096 bytes per part. The 5000 'x' characters would compress to far less,
    // so the limit has to apply to the unpacked size.
    zip::ZipReader small(package, 4096);
    EXPECT_THROW(small.read(QStringLiteral("word/document.xml")), zip::ZipError);
    // A small part in the same package is still readable, so only the oversized part is refused.
    EXPECT_NO_THROW(small.read(QStringLiteral("[Content_Types].xml")));
    EXPECT_TRUE(zip::ZipReader(package).read(QStringLiteral("word/document.xml")).contains(QByteArray(5000, 'x')));
}

TEST_F(DocxRoundTripTest, DamagedAndProtectedFilesAreRefused)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"truncated.docx", buildDocx(doc->model()).left(200)},
        {"encrypted.docx", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(512, '\0')},
    };
    for (const Case& c : cases) {
        QFile f(file(QLatin1String(c.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        EXPECT_THROW(app->documents().open(f.fileName()), WordError) << c.name;
    }
    // Failed opens leave nothing behind: only the document that was open before the loop is
    // counted.
    EXPECT_EQ(app->documents().count(), 1);
}

// A bookmark that begins or ends at a table or a kept block is written beside it, in the
// body, and reads back over the same stretch (a block's range read from the file takes in
// its own mark, as the file has no mark of its own for it).
TEST_F(DocxRoundTripTest, BookmarksAtABlockSurviveASave)
{
    // "Alpha|#|@|Omega|": the table at 6, its mark 7, the content control at 8, its mark 9,
    // 'O' at 10, the final mark at 15.
    const QString body = QStringLiteral(
        "<w:p><w:r><w:t>Alpha</w:t></w:r></w:p>"
        "<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w=\"3000\"/></w:tblGrid><w:tr><w:tc><w:p><w:r><w:t>Cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
        "<w:sdt><w:sdtPr/><w:sdtContent><w:p><w:r><w:t>Held</w:t></w:r></w:p></w:sdtContent></w:sdt>"
        "<w:p><w:r><w:t>Omega</w:t></w:r></w:p>");
    QFile f(file(QStringLiteral("blocks.docx")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testing::docxPackage(body));
    f.close();
    auto d = app->documents().open(f.fileName());
    ASSERT_EQ(d->content().text(), QStringLiteral("Alpha\r\uFFFC\r\uFFFC\rOmega\r"));
    struct Case {
        const char* name;
        int start, end;
        int readStart, readEnd;
    };
    // In "Alpha|#|@|Omega|" the table is at 6 with its mark at 7, and the control is at 8 with its
    // mark at 9. An end that falls on a block's mark reads back past it (7→8, 9→10). An empty
    // bookmark at 9 moves to 10, and an end of 16, past the final mark, reads back as 15. Ranges
    // that start or end in text keep their values (6–12, 6–6).
    const Case cases[] = {
        {"OnTheTable", 6, 7, 6, 8},
        {"FromTextIntoTheTable", 2, 7, 2, 8},
        {"FromTheTableIntoText", 6, 12, 6, 12},
        {"AtTheTable", 6, 6, 6, 6},
        {"OverBothBlocks", 6, 9, 6, 10},
        {"OnTheControl", 8, 9, 8, 10},
        {"BehindTheControl", 9, 9, 10, 10},
        {"FromTheControlToTheEnd", 8, 16, 8, 15},
    };
    for (const Case& c : cases)
        d->bookmarks().add(QLatin1String(c.name), d->range(c.start, c.end));
    const auto back = readDocx(buildDocx(d->model()));
    ASSERT_EQ(back->body.text(0, back->body.length()), d->content().text());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bookmarks are looked up by name, so this half does not depend on the order the reader
        // gives them.
        const auto found = std::find_if(back->bookmarks.begin(), back->bookmarks.end(), [&](const Bookmark& b) { return b.name == QLatin1String(c.name); });
        if (found == back->bookmarks.end()) {
            ADD_FAILURE() << "the bookmark is lost";
            continue;
        }
        EXPECT_EQ(found->range->start, c.readStart);
        EXPECT_EQ(found->range->end, c.readEnd);
    }
    // Read, saved and read again, they stand where they stood.
    const auto again = readDocx(buildDocx(*back));
    ASSERT_EQ(again->bookmarks.size(), back->bookmarks.size());
    for (std::size_t i = 0; i < back->bookmarks.size(); ++i) {
        EXPECT_EQ(again->bookmarks[i].name, back->bookmarks[i].name);
        EXPECT_EQ(again->bookmarks[i].range->start, back->bookmarks[i].range->start) << back->bookmarks[i].name.toStdString();
        EXPECT_EQ(again->bookmarks[i].range->end, back->bookmarks[i].range->end) << back->bookmarks[i].name.toStdString();
    }
}

// A picture in the text of a link is a part of the link, in the file as in the document:
// it reads back inside it, and the link stays one.
TEST_F(DocxRoundTripTest, APictureInALinkStaysInIt)
{
    doc->content().setText(QStringLiteral("Echo foxtrot"));
    // Inserting at 5 puts the picture between "Echo " and "foxtrot".
    doc->inlineShapes().addPicture(pngFile(), false, true, doc->range(5, 5));
    ASSERT_EQ(doc->content().text(), QStringLiteral("Echo \uFFFCfoxtrot\r"));
    // The range 0–13 covers "Echo " (5), the picture (1) and "foxtrot" (7).
    doc->hyperlinks().add(doc->range(0, 13), QStringLiteral("https://example.org/"));
    ASSERT_EQ(doc->hyperlinks().count(), 1);
    const auto back = readDocx(buildDocx(doc->model()));
    ASSERT_EQ(back->body.text(0, back->body.length()), doc->content().text());
    // The picture at 5 carries the same link as 'E' at 0 and the last 't' at 12, so the picture
    // did not split the link in two.
    EXPECT_NE(back->body.at(5).link, 0);
    EXPECT_EQ(back->body.at(5).link, back->body.at(0).link);
    EXPECT_EQ(back->body.at(12).link, back->body.at(0).link);
}

}  // namespace
}  // namespace tovu::platform::word::test

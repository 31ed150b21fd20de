// Tables whose cells hold what a plain table cannot (pictures, links, fields, breaks,
// bookmarks, content controls, nested tables, anything unknown) are kept whole: a re-save
// writes them as the file had them, and the pages, the text and the Tables collection
// still read them.
#include "CellContentPackage.h"
#include "WordTestSupport.h"

#include "platform/office/word/Document.h"
#include "platform/office/word/DocxReader.h"
#include "platform/office/word/DocxWriter.h"
#include "platform/office/word/Range.h"
#include "platform/zip/ZipArchive.h"

#include <QFile>

namespace tovu::platform::word::test {
namespace {

class KeptTableTest : public WordTest {
protected:
    // The package opened as a document and saved again; answers the saved package.
    QByteArray openAndSave(const QByteArray& package, const QString& name)
    {
        const QString path = file(name + QStringLiteral(".docx"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(package);
        f.close();
        auto opened = app->documents().open(path);
        const QString again = file(name + QStringLiteral("-again.docx"));
        opened->saveAs(again);
        opened->close(false);
        QFile g(again);
        EXPECT_TRUE(g.open(QIODevice::ReadOnly));
        return g.readAll();
    }
};

QString documentXml(const QByteArray& package)
{
    return QString::fromUtf8(zip::ZipReader(package).read(QStringLiteral("word/document.xml")));
}

TEST_F(KeptTableTest, TheTableComesOutOfASaveAsTheFileHadIt)
{
    const QByteArray saved = openAndSave(cellContentPackage(), QStringLiteral("cells"));
    const QString doc = documentXml(saved);
    for (const char* kept : {
             "<w:bookmarkStart w:id=\"1\" w:name=\"InCell\"/>",
             "<a:blip r:embed=\"rId5\"/>",
             "<a:blip r:embed=\"rId7\"/>",
             "<wp:anchor ",
             "<w:hyperlink r:id=\"rId6\">",
             "<w:instrText xml:space=\"preserve\"> PAGE </w:instrText>",
             "<w:fldSimple w:instr=\" NUMPAGES \">",
             "<w:r><w:br/></w:r>",
             "<w:t>Plain</w:t>",
         })
        EXPECT_TRUE(doc.contains(QLatin1String(kept))) << kept;
    // The relationships the kept table refers to, and the pictures' parts, go with it.
    zip::ZipReader z(saved);
    const QString rels = QString::fromUtf8(z.read(QStringLiteral("word/_rels/document.xml.rels")));
    EXPECT_TRUE(rels.contains(QStringLiteral("Id=\"rId5\""))) << rels.toStdString();
    EXPECT_TRUE(rels.contains(QStringLiteral("Target=\"https://example.org/cell\""))) << rels.toStdString();
    EXPECT_TRUE(z.contains(QStringLiteral("word/media/inline.png")));
    EXPECT_TRUE(z.contains(QStringLiteral("word/media/floating.png")));
}

}  // namespace
}  // namespace tovu::platform::word::test

#include "platform/office/word/DocumentFiles.h"

#include "platform/office/word/Document.h"
#include "platform/office/word/DocxReader.h"
#include "platform/office/word/DocxWriter.h"
#include "platform/office/word/PageLayout.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/RegularFile.h"
#include "platform/locale/AnsiCodePage.h"
#include "platform/locale/UserLocale.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>


namespace tovu::platform::word {

namespace {

void saveBytes(const QString& path, const QByteArray& bytes)
{
    const files::WriteResult written = files::writeFileAtomically(path, bytes);
    if (!written.ok)
        throw WordError(QStringLiteral("Document.SaveAs"), written.reason);
}

// The text formats are written in the user's Windows ANSI code page, as Word writes them.
int ansiPage()
{
    return locale::ansiCodePage(locale::userDefaultLcid());
}

QByteArray toAnsi(const QString& text)
{
    return locale::encode(text, ansiPage());
}

// What a page-number field shows in the text saves: the page its paragraph is laid out on,
// or the number of pages. The pages are laid out only when a field asks, and only where a
// graphical environment can lay them out; without one every page is the first.
class FieldResults {
public:
    explicit FieldResults(const DocumentModel& model) : model_(model) {}
    QString operator()(const Field& field, int bodyPosition)
    {
        if (!layout_ && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            layout_ = std::make_unique<PageLayout>(model_);
        if (!layout_)
            return QStringLiteral("1");
        return QString::number(field.kind == Field::Kind::Page ? layout_->pageOfPosition(bodyPosition) : layout_->pageCount());
    }

private:
    const DocumentModel& model_;
    std::unique_ptr<PageLayout> layout_;
};

QString plainText(const DocumentModel& model, const Story& story, FieldResults& fields, int bodyPosition = -1);

// What an object of the text gives the text saves: a paragraph kept whole what was read of
// it, a field its result, a table its rows (cells apart by tabs, each cell's paragraphs,
// its nested tables too, on one line). where is the object's place in the main text.
QString objectText(const DocumentModel& model, int object, FieldResults& fields, int where)
{
    if (const auto* carried = model.objectAs<CarriedXml>(object); carried && carried->paragraph) {
        QString kept = plainText(model, *carried->paragraph, fields, where);
        kept.chop(2);  // its mark is the one that follows it in the text
        return kept;
    }
    if (const auto* field = model.objectAs<Field>(object))
        return fields(*field, where);
    if (const auto* merge = model.objectAs<MergeField>(object))
        return QStringLiteral("\u00AB%1\u00BB").arg(merge->name);  // as the pages show it
    const KeptTable* kept = nullptr;
    const TableModel* t = model.tableAt(object, &kept);
    if (!t)
        return {};
    const auto cellText = [&](const QString& text) {
        return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\r'), QLatin1Char(' '));
    };
    QString out;
    for (int r = 0; r < t->rows; ++r) {
        for (int col = 0; col < t->columns; ++col) {
            if (col > 0)
                out += QLatin1Char('\t');
            const auto cell = static_cast<std::size_t>(r * t->columns + col);
            if (kept && cell < kept->cells.size()) {
                QString text = plainText(model, kept->cells[cell], fields, where);
                text.chop(2);
                out += cellText(text);
            } else {
                out += cellText(t->cell(r, col).text);
            }
        }
        if (r + 1 < t->rows)
            out += QStringLiteral("\r\n");
    }
    return out;
}

// The text of a story: paragraphs and line breaks end lines, objects give their text, a
// block on lines of its own even where a story holds it beside text. bodyPosition is where
// in the main text the story stands (-1: it is the main text).
QString plainText(const DocumentModel& model, const Story& story, FieldResults& fields, int bodyPosition)
{
    QString out;
    const auto endsLine = [&](int i) { return story.at(i).ch == kParagraphMark || story.at(i).ch == kLineBreak; };
    for (int i = 0; i < story.length(); ++i) {
        const StoryChar& c = story.at(i);
        switch (c.ch) {
        case kParagraphMark:
        case kLineBreak: out += QStringLiteral("\r\n"); break;
        case kSoftHyphen: break;
        case kNoBreakHyphen: out += QLatin1Char('-'); break;
        case kObjectChar: {
            const bool block = model.isBlock(c.object);
            if (block && i > 0 && !endsLine(i - 1))
                out += QStringLiteral("\r\n");
            out += objectText(model, c.object, fields, bodyPosition < 0 ? i : bodyPosition);
            if (block && i + 1 < story.length() && !endsLine(i + 1))
                out += QStringLiteral("\r\n");
            break;
        }
        default: out += QChar(c.ch);
        }
    }
    return out;
}

QString plainText(const DocumentModel& model)
{
    FieldResults fields(model);
    return plainText(model, model.body, fields);
}

// A picture as the page shows it: what it holds and the size it stands at, inline or floating.
struct PagePicture {
    const PictureData* picture = nullptr;
    double width = 0;
    double height = 0;
};

PagePicture pagePicture(const DocumentModel& model, int object)
{
    if (const auto* p = model.objectAs<InlinePicture>(object))
        return {&p->picture, p->width, p->height};
    if (const auto* f = model.objectAs<FloatingPicture>(object))
        return {&f->picture, f->width, f->height};
    return {};
}

// A picture as a browser can show it: its own bytes, or a PNG rendering of a metafile
// (its stored rendering, else the metafile played).
std::pair<QByteArray, QString> webPicture(const PagePicture& p)
{
    const QByteArray bytes = p.picture->currentBytes();
    if (p.picture->format != PictureFormat::Emf)
        return {bytes, pictureExtension(p.picture->format)};
    if (!p.picture->fallbackPng.isEmpty())
        return {p.picture->fallbackPng, QStringLiteral("png")};
    const double scale = 96.0 / 72.0;  // points to screen pixels
    const QImage image = p.picture->render(QSize(qMax(1, qRound(p.width * scale)), qMax(1, qRound(p.height * scale))));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return {};
    return {png, QStringLiteral("png")};
}

// The attributes of an <img> for a picture with nothing to show: one the program linked to
// a file keeps pointing at that file; one whose link came with a document points nowhere, so
// the page does not send a browser after it either, and shows its description instead.
QString placeholderImage(const PagePicture& p)
{
    if (!p.picture)
        return QStringLiteral("alt=\"\"");
    const PictureData& picture = *p.picture;
    if (picture.linked && picture.linkTarget.isEmpty() && !picture.sourcePath.isEmpty())
        return QStringLiteral("src=\"%1\"").arg(QUrl::fromLocalFile(picture.sourcePath).toString(QUrl::FullyEncoded).toHtmlEscaped());
    const QString text = picture.description.isEmpty() ? picture.linkAddress() : picture.description;
    return QStringLiteral("alt=\"%1\"").arg(text.toHtmlEscaped());
}

// The page as HTML, its pictures (inline and floating) written as files in a folder beside
// it ("report_files" for "report.htm") and referenced relative to the page where they
// stand, as the word processor does, so the page and its folder can be moved together.
void writeHtml(const DocumentModel& model, const QString& path)
{
    const QString html = PageLayout::html(model);
    const QFileInfo page(path);
    const QString folderName = page.completeBaseName() + QStringLiteral("_files");
    const QDir folder(page.absoluteDir().filePath(folderName));
    static const QRegularExpression image(QStringLiteral("src=\"tovu-picture-(\\d+)\""));
    QString out;
    qsizetype from = 0;
    int written = 0;
    for (auto it = image.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(html).mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        const PagePicture picture = pagePicture(model, m.capturedView(1).toInt());
        const auto [bytes, extension] = picture.picture ? webPicture(picture) : std::pair<QByteArray, QString>{};
        if (bytes.isEmpty()) {
            out += placeholderImage(picture);
            continue;
        }
        if (!folder.exists() && !QDir().mkpath(folder.path()))
            throw WordError(QStringLiteral("Document.SaveAs"), QStringLiteral("cannot make the folder \"%1\"").arg(folder.path()));
        const QString name = QStringLiteral("image%1.%2").arg(++written, 3, 10, QLatin1Char('0')).arg(extension);
        saveBytes(folder.filePath(name), bytes);
        out += QStringLiteral("src=\"%1/%2\"")
                   .arg(QString::fromLatin1(QUrl::toPercentEncoding(folderName)), QString::fromLatin1(QUrl::toPercentEncoding(name)));
    }
    out += QStringView(html).mid(from);
    saveBytes(path, out.toUtf8());
}

void writePdf(const DocumentModel& model, const QString& path)
{
    PageLayout layout(model);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(720);
        pdf.setPageSize(QPageSize(layout.pageSize(), QPageSize::Point));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setTitle(model.properties.title);
        pdf.setCreator(QStringLiteral("TOVU"));
        QPainter painter(&pdf);
        if (!painter.isActive())
            throw WordError(QStringLiteral("Document.SaveAs"), QStringLiteral("cannot start the PDF"));
        painter.scale(10, 10);  // points on a 720 dpi device
        for (int page = 1; page <= layout.pageCount(); ++page) {
            if (page > 1)
                pdf.newPage();
            layout.paintPage(painter, page);
        }
    }
    saveBytes(path, bytes);
}

}  // namespace

void writeDocumentFile(const DocumentModel& model, const QString& path, SaveFormat format)
{
    switch (format) {
    case SaveFormat::Default:
    case SaveFormat::OpenXml:
        saveBytes(path, buildDocx(model));
        return;
    case SaveFormat::Text:
        saveBytes(path, toAnsi(plainText(model)));
        return;
    case SaveFormat::TextLineBreaks:
        saveBytes(path, toAnsi(PageLayout(model).textWithLineBreaks()));
        return;
    case SaveFormat::UnicodeText: {
        QByteArray bytes("\xFF\xFE", 2);
        const QString text = plainText(model);
        bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        saveBytes(path, bytes);
        return;
    }
    case SaveFormat::Html:
    case SaveFormat::FilteredHtml:
        writeHtml(model, path);
        return;
    case SaveFormat::Pdf:
        writePdf(model, path);
        return;
    case SaveFormat::Document97:
        break;
    }
    throw WordError(QStringLiteral("Document.SaveAs"),
                    QStringLiteral("file format %1 cannot be written").arg(static_cast<int>(format)));
}

std::unique_ptr<DocumentModel> readDocumentFile(const QString& path, SaveFormat* format)
{
    if (format)
        *format = SaveFormat::Default;
    // A regular file of bounded size only: a pipe or a device named as the document is
    // neither waited on nor read without end.
    const files::ReadResult read = files::readRegularFile(path);
    if (!read.bytes)
        throw WordError(QStringLiteral("Documents.Open"), read.reason);
    const QByteArray& bytes = *read.bytes;
    if (bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06"))
        return readDocx(bytes);
    // A compound file is an old binary document or an encrypted (password-protected) one.
    if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        throw WordError(QStringLiteral("Documents.Open"),
                        QStringLiteral("\"%1\" is a protected or old-format document that cannot be opened").arg(path));
    if (format)
        *format = SaveFormat::Text;
    auto model = std::make_unique<DocumentModel>();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = locale::decode(bytes, ansiPage());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    model->body.insertText(0, text, 0);
    return model;
}

void printDocument(const DocumentModel& model, printing::Printing& printers, const QString& printerName,
                   const QString& outputFile)
{
    const QString op = QStringLiteral("Document.PrintOut");
    PageLayout layout(model);
    printing::PrintTarget target{printerName, outputFile};
    if (outputFile.isEmpty()) {
        target.printer = printers.installedPrinter(printerName);
        if (target.printer.isEmpty())
            throw WordError(op, printerName.isEmpty() ? QStringLiteral("no printer is installed")
                                                      : QStringLiteral("there is no printer \"%1\"").arg(printerName));
    }
    const std::unique_ptr<printing::PrintJob> job = printers.open(target, {layout.pageSize(), QMarginsF(), true});
    if (!job)
        throw WordError(op, QStringLiteral("the printer did not accept the document"));
    QPagedPaintDevice& printer = job->device();
    QPainter painter;
    if (!painter.begin(&printer))
        throw WordError(op, QStringLiteral("the printer did not accept the document"));
    const double scale = printer.logicalDpiX() / 72.0;
    painter.scale(scale, scale);
    for (int page = 1; page <= layout.pageCount(); ++page) {
        if (page > 1 && !printer.newPage())
            throw WordError(op, QStringLiteral("the printer stopped"));
        layout.paintPage(painter, page);
    }
    if (!painter.end())
        throw WordError(op, QStringLiteral("the printer did not finish the document"));
    if (!job->finish())
        throw WordError(op, job->reason());
}

}  // namespace tovu::platform::word

#pragma once

#include "platform/office/word/FloatingChart.h"
#include "platform/office/word/Formats.h"
#include "platform/office/word/MergeField.h"
#include "platform/office/word/Picture.h"
#include "platform/office/word/Story.h"
#include "platform/office/word/TableModel.h"
#include "platform/zip/CompressedPart.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace tovu::platform::word {

// A field computed when the page is laid out.
struct Field {
    enum class Kind { Page, NumPages } kind = Kind::Page;
};

// What a table kept whole holds (see CarriedXml), read for the pages, the text saves and
// the Tables collection; never written back, nor changed.
struct KeptTable {
    TableModel look;          // size, lines, shading; each cell's text, breaks as new lines
    std::vector<Story> cells;  // row-major as look's: each cell's text with its pictures, links, fields
};

// A kept table cell's text as its look holds it: its paragraphs, and the line and page
// breaks in them, as new lines ('\r'); pictures, fields and other objects have none.
QString keptCellText(const Story& content);

// An element of a foreign file that this model does not understand, kept as its XML text
// so that a re-save writes it back unchanged.
struct CarriedXml {
    CarriedXml(QString xmlText, bool isBlock, std::shared_ptr<const KeptTable> keptTable = {},
               std::shared_ptr<const Story> keptParagraph = {})
        : xml(std::move(xmlText)), block(isBlock), table(std::move(keptTable)), paragraph(std::move(keptParagraph)) {}
    QString xml;
    bool block = false;  // a body-level element (else inside a paragraph)
    // A table kept whole because its cells hold what a plain table cannot (pictures, links,
    // fields, breaks, merged or nested cells ...): how it reads and shows.
    std::shared_ptr<const KeptTable> table;
    // A paragraph kept whole because it holds what the model cannot (smart tags, fields
    // other than page numbers and merge fields, tracked changes, content controls, unknown
    // run content ...): its text as read, with its pictures and links, for showing it.
    std::shared_ptr<const Story> paragraph;
    // The element is a paragraph of the file (not a table, a content control or an element
    // unknown here): its mark in the text is its own, so a text may end with it, where a
    // save writes the text's final mark as a paragraph after any other block.
    bool isParagraph = false;
};

using EmbeddedObject =
    std::variant<InlinePicture, FloatingPicture, TableModel, Field, CarriedXml, FloatingChart, MergeField>;

struct Hyperlink {
    QString address;
    QString subAddress;
    bool operator==(const Hyperlink&) const = default;
};

struct PageSetupModel {
    Orientation orientation = Orientation::Portrait;
    double pageWidth = 595.3;  // A4, points
    double pageHeight = 841.9;
    double topMargin = 72;
    double bottomMargin = 72;
    double leftMargin = 72;
    double rightMargin = 72;
    double headerDistance = 35.4;
    double footerDistance = 35.4;
};

// Header/footer index as Word numbers them: primary 1, first page 2, even pages 3.
enum class HeaderFooterIndex : int { Primary = 1, FirstPage = 2, EvenPages = 3 };

struct CarriedRelationship {
    QString id;
    QString type;
    QString target;
    bool external = false;
};

struct HeaderFooterModel {
    HeaderFooterModel(FormatPool& pool, const BlockObjects* blocks) : story(pool, blocks) {}
    Story story;
    std::optional<PageNumberAlignment> pageNumber;  // a page-number frame
    // Relationships that carried elements of a foreign header or footer refer to, and the
    // namespaces (prefix, URI) and mc:Ignorable list of its part's root they may use.
    std::vector<CarriedRelationship> carriedRelationships;
    std::vector<std::pair<QString, QString>> carriedNamespaces;
    QString ignorable;
    bool isEmpty() const { return !pageNumber && story.length() <= 1; }
};

struct SectionModel {
    SectionModel(FormatPool& pool, const BlockObjects* blocks)
        : headers{HeaderFooterModel(pool, blocks), HeaderFooterModel(pool, blocks), HeaderFooterModel(pool, blocks)},
          footers{HeaderFooterModel(pool, blocks), HeaderFooterModel(pool, blocks), HeaderFooterModel(pool, blocks)} {}
    PageSetupModel page;
    bool differentFirstPage = false;
    std::array<HeaderFooterModel, 3> headers;  // by HeaderFooterIndex - 1
    std::array<HeaderFooterModel, 3> footers;
    HeaderFooterModel& header(HeaderFooterIndex i) { return headers.at(static_cast<std::size_t>(i) - 1); }
    HeaderFooterModel& footer(HeaderFooterIndex i) { return footers.at(static_cast<std::size_t>(i) - 1); }
    const HeaderFooterModel& header(HeaderFooterIndex i) const { return headers.at(static_cast<std::size_t>(i) - 1); }
    const HeaderFooterModel& footer(HeaderFooterIndex i) const { return footers.at(static_cast<std::size_t>(i) - 1); }
};

struct Bookmark {
    QString name;
    std::shared_ptr<Anchor> range;
};

struct DocumentProperties {
    QString title;
    QString subject;
    QString author;
    QString keywords;
    QDateTime created;
};

// Parts of a foreign package that this model does not read, carried through a re-save.
struct CarriedPart {
    QString name;  // without leading '/'
    QString contentType;
    // As the package held it, compressed, to be copied into a save unread; or, where the
    // package did not hold it compressed as a save does, its bytes.
    std::optional<zip::CompressedPart> packed;
    QByteArray data;
};
struct CarriedPackage {
    std::vector<CarriedPart> parts;
    std::vector<CarriedRelationship> documentRelationships;  // of word/document.xml
    std::vector<CarriedRelationship> packageRelationships;   // of the package root
    std::vector<std::pair<QString, QString>> namespaces;     // prefix, URI of document.xml's root
    QString ignorable;                                       // its mc:Ignorable list
    // The styles part of the file the document came from: its headings are found by it,
    // and it is written back with the styles the writer needs added.
    QByteArray styles;
};

// What the last .docx save of a model wrote, kept for the next save (DocxWriter.cpp).
struct DocxSaveCache;

// The whole document: its text, the objects the text refers to, its one section with
// page setup, headers and footers, bookmarks, hyperlinks and properties. Its stories keep
// each block alone in its paragraph (Story); BlockRule.h checks a whole document for it.
class DocumentModel : public BlockObjects {
public:
    DocumentModel() : body(pool, this), section(pool, this) {}
    DocumentModel(const DocumentModel&) = delete;
    DocumentModel& operator=(const DocumentModel&) = delete;

    int addObject(EmbeddedObject object);
    std::uint16_t addHyperlink(Hyperlink link);
    const Hyperlink* hyperlink(std::uint16_t number) const;

    // An object handed out for change is counted as changed.
    template <class T>
    T* objectAs(int index)
    {
        if (index < 0 || index >= static_cast<int>(objects.size()))
            return nullptr;
        T* object = std::get_if<T>(&objects[static_cast<std::size_t>(index)]);
        if (object)
            objectEdits_[static_cast<std::size_t>(index)] = ++edits_;
        return object;
    }
    template <class T>
    const T* objectAs(int index) const { return index < 0 || index >= static_cast<int>(objects.size()) ? nullptr : std::get_if<T>(&objects[static_cast<std::size_t>(index)]); }

    // Changes with every change of the object (an object's stamp).
    std::uint64_t objectEdit(int index) const { return objectEdits_.at(static_cast<std::size_t>(index)); }

    // The table an object of the text is, plain or kept whole (then *kept is set), or null.
    const TableModel* tableAt(int object, const KeptTable** kept = nullptr) const;
    // Whether an object of the text is a block: a table, or a body element kept as the file
    // has it. A block stands alone in its paragraph, as a save writes it.
    bool isBlock(int object) const override;
    // Whether the paragraph mark at pos bounds a block: the block's own mark, or the mark of
    // the paragraph before it. Taken out, it would put the block inside a paragraph of text.
    bool boundsBlock(const Story& story, int pos) const;
    // Whether a replace leaves the paragraph mark at pos in place, as a word processor's
    // search takes none of these: the story's final mark, a mark that bounds a block, and
    // one that ends a section (taken out, the section's page set-up would go with it).
    bool replaceKeepsMark(const Story& story, int pos) const;

    // Every story of the document, main text first.
    std::vector<Story*> stories();
    // Changes since creation; compared with the value at the last save.
    std::uint64_t revision() const;

    FormatPool pool;
    Story body;
    SectionModel section;
    std::vector<EmbeddedObject> objects;
    std::vector<Hyperlink> hyperlinks;  // number n at index n - 1
    std::vector<Bookmark> bookmarks;
    DocumentProperties properties;
    CarriedPackage carried;
    std::uint64_t settingsRevision = 0;  // page setup and section changes
    // Parts, media and the body's XML as the last .docx save wrote them.
    mutable std::shared_ptr<DocxSaveCache> docxSaveCache;

private:
    std::vector<std::uint64_t> objectEdits_;  // by object
    std::uint64_t edits_ = 0;
};

}  // namespace tovu::platform::word

#pragma once

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringView>
#include <optional>
#include <utility>
#include <vector>

namespace tovu::platform::word {

// A namespace binding as a part declares it: prefix ("" for the default namespace) and URI.
using NamespaceBinding = std::pair<QString, QString>;

// What one quick pass over the text of an XML part finds before the part is parsed: whether
// it carries a document type declaration (a package's parts may not, and its entities
// would be expanded by the parser), how deep its elements nest, and which elements declare
// namespaces, so that an element kept as its text can take along the bindings it was read
// under. The pass runs over text the parser has not yet accepted; what it cannot make out
// it leaves to the parser, which refuses it there (it never reads past such a point).
class XmlPartOutline {
public:
    enum class Fault { None, DocumentType, TooDeep };

    // Outlines text, stopping at the first fault; maxDepth bounds the nesting of elements.
    XmlPartOutline(QStringView text, int maxDepth);

    Fault fault() const { return fault_; }

    // What the element whose '<' stands at offset must declare on its start tag to keep the
    // bindings it was read under when it is written where reference is in force (by prefix;
    // a prefix reference lacks is taken as unbound, and so is the default namespace): the
    // bindings in force there that differ from reference, its own declarations left out,
    // as attribute text. nullopt when more than maxDiffering would be needed. Elements are
    // asked for in the order the text is read (an element after what it holds): the
    // declaring elements stood in are worked out once each, whatever their depth.
    std::optional<QString> declarationsToKeep(qsizetype offset, const QHash<QString, QString>& reference, int maxDiffering);

private:
    struct Declaring {
        qsizetype start = 0;  // its '<'
        qsizetype end = -1;   // just past its end; -1 while open (or never closed)
        int parent = -1;      // the nearest declaring element it stands in
        std::vector<NamespaceBinding> bindings;
    };
    // The innermost declaring element the element beginning at offset stands in, or -1.
    int scopeAt(qsizetype offset) const;
    bool encloses(int declaring, qsizetype offset) const;
    std::vector<Declaring> declaring_;  // in document order
    Fault fault_ = Fault::None;

    // The declaring elements the last element asked for stood in, outermost first, each
    // with the bindings in force in it that differ from the reference.
    struct Differing {
        int declaring;
        QMap<QString, QString> bindings;
    };
    std::vector<Differing> chain_;
};

// Where the element a stream reader read after offset starts in the text it reads: the
// reader may already have looked at the element's '<' when it ended what came before.
qsizetype elementStart(QStringView text, qsizetype offset);

// The same checks for a part that is parsed from its bytes (in whatever encoding it
// declares): the parser's own reading, stopped at the first fault.
XmlPartOutline::Fault checkXmlBytes(const QByteArray& bytes, int maxDepth);

}  // namespace tovu::platform::word

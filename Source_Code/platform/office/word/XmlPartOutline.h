#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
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

    // The bindings in force where the element whose '<' stands at offset begins, outermost
    // first (an inner declaration of a prefix follows the outer one); its own declarations
    // are not among them.
    std::vector<NamespaceBinding> bindingsAt(qsizetype offset) const;
    // The namespaces the element beginning at offset declares itself.
    std::vector<NamespaceBinding> declaredAt(qsizetype offset) const;
    // Which scope of bindings is in force at offset: offsets with the same number have the
    // same bindings (-1: none declared).
    int scopeAt(qsizetype offset) const;

private:
    struct Declaring {
        qsizetype start = 0;  // its '<'
        qsizetype end = -1;   // just past its end; -1 while open (or never closed)
        int parent = -1;      // the nearest declaring element it stands in
        std::vector<NamespaceBinding> bindings;
    };
    std::vector<Declaring> declaring_;  // in document order
    Fault fault_ = Fault::None;
};

// The same checks for a part that is parsed from its bytes (in whatever encoding it
// declares): the parser's own reading, stopped at the first fault.
XmlPartOutline::Fault checkXmlBytes(const QByteArray& bytes, int maxDepth);

}  // namespace tovu::platform::word

// XMLFileToTreeView through the dispatch interface: the node tree in a host tree view (in
// memory and over a Qt tree widget), expansion, the class names tried and every status.
#include "ControlFixture.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/widgets/WidgetViews.h"
#include "platform/office/xml/DomDocument.h"
#include "support/ResourceBounds.h"

#include <QFile>
#include <QTreeWidget>

#include <sys/stat.h>

namespace tovu::control::testing {
namespace {

namespace controls = tovu::platform::controls;

// Each test gets a new in-memory tree view and the dispatch reference the control is handed as its
// tree view argument. Assertions read the nodes back from that same view, so they see exactly what
// the control added through the reference.
class XmlTreeTest : public ControlTest {
protected:
    // This is declared before tv because tv is built from it, and members are initialised in
    // declaration order.
    std::shared_ptr<controls::MemoryTreeView> tree = std::make_shared<controls::MemoryTreeView>();
    automation::DispatchRef tv = controls::treeViewDispatch(tree);

    QString xmlFile(const QByteArray& bytes)
    {
        // Every call rewrites the same t.xml, so a test that calls this twice reuses one path. A
        // failed open is only a non-fatal expectation, and the path is returned either way.
        QFile f(file(QStringLiteral("t.xml")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // Every node as depth-indented text.
    QStringList nodes() const
    {
        QStringList out;
        // Nodes are numbered from 1 in the order they were added. parentOf gives 0 for a top-level
        // node, which ends the walk. For example, "hi" under <b> under <a> has two ancestors and
        // is indented four spaces.
        for (int n = 1; n <= tree->nodeCount(); ++n) {
            int depth = 0;
            for (int p = tree->parentOf(n); p; p = tree->parentOf(p))
                ++depth;
            out << QString(depth * 2, QLatin1Char(' ')) + tree->nodeText(n);
        }
        return out;
    }
};

TEST_F(XmlTreeTest, ElementsInBracketsTextsAsTextAttributesLeftOut)
{
    // The document holds an attribute, a comment, an entity, a character reference and CRLF
    // whitespace between elements. The expected list shows the attribute left out, no node for
    // whitespace-only text, the comment as <#comment>, and &amp; and &#233; decoded.
    const QString path = xmlFile("<?xml version=\"1.0\"?>\r\n<a id=\"7\">\r\n <b>hi</b>\r\n <!--c-->\r\n"
                                 " <d>x &amp; &#233;<e/></d>\r\n</a>\r\n");
    ASSERT_EQ(status("XMLFileToTreeView", {Variant(path), Variant(tv)}), 1);
    EXPECT_EQ(nodes(), QStringList({"<a>", "  <b>", "    hi", "  <#comment>", "  <d>", QStringLiteral("    x & \u00e9"),
                                    "    <e>"}));
    for (int n = 1; n <= tree->nodeCount(); ++n)
        EXPECT_FALSE(tree->isExpanded(n)) << n;
}

TEST_F(XmlTreeTest, ExpandAllAndNodesAlreadyThereStay)
{
    // A node already in the view stays first, and the file's tree is added after it as a second
    // top level. Only the added nodes 2 to 4 are expanded.
    tree->addNode(0, QStringLiteral("old"));
    ASSERT_EQ(status("XMLFileToTreeView", {Variant(xmlFile("<a><b>hi</b></a>")), Variant(tv), Variant(true)}), 1);
    EXPECT_EQ(nodes(), QStringList({"old", "<a>", "  <b>", "    hi"}));
    EXPECT_FALSE(tree->isExpanded(1));
    for (int n = 2; n <= 4; ++n)
        EXPECT_TRUE(tree->isExpanded(n)) << n;
}

TEST_F(XmlTreeTest, OverAQtTreeWidget)
{
    // A QTreeWidget needs the GUI set up before it is created.
    ensureGui();
    QTreeWidget widget;
    ASSERT_EQ(status("XMLFileToTreeView", {Variant(xmlFile("<a><b>hi</b><c/></a>")),
                                           Variant(controls::treeViewDispatch(&widget)), Variant(true)}),
              1);
    ASSERT_EQ(widget.topLevelItemCount(), 1);
    QTreeWidgetItem* a = widget.topLevelItem(0);
    EXPECT_EQ(a->text(0), QStringLiteral("<a>"));
    ASSERT_EQ(a->childCount(), 2);
    // child(0) is <b>, and its only child is the text node.
    EXPECT_EQ(a->child(0)->child(0)->text(0), QStringLiteral("hi"));
    EXPECT_TRUE(a->isExpanded());
}

TEST_F(XmlTreeTest, StatusCodes)
{
    EXPECT_EQ(status("XMLFileToTreeView", {Variant(file(QStringLiteral("none.xml"))), Variant(tv)}), -2);
    EXPECT_EQ(status("XMLFileToTreeView", {Variant(xmlFile("<a><b></a>")), Variant(tv)}), -3);
    // The failed parse at -3 must leave the view untouched.
    EXPECT_EQ(tree->nodeCount(), 0);
    // No tree view given: the file still loads, adding fails step by step.
    EXPECT_EQ(status("XMLFileToTreeView", {Variant(xmlFile("<a/>")), Variant::nothing()}), 1);
}

// A pipe nobody writes, an endless device or a folder named as the file cannot be loaded
// (-2), at once: it is never waited on nor read without end.
TEST_F(XmlTreeTest, APipeADeviceOrAFolderCannotBeLoaded)
{
    const QString pipe = file(QStringLiteral("pipe.xml"));
    // The FIFO has no writer, so a read that waited for one would hang. The expected -2 shows the
    // path is refused without being read.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString& path : {pipe, QStringLiteral("/dev/zero"), dir.path()}) {
        EXPECT_EQ(status("XMLFileToTreeView", {Variant(path), Variant(tv)}), -2) << path.toStdString();
        EXPECT_EQ(tree->nodeCount(), 0);
    }
}

// A document nested deeper than a document object reads (256 levels) cannot be loaded
// (-3), at once, however deep; one as deep as that is shown whole.
TEST_F(XmlTreeTest, ADocumentNestedPastTheBoundCannotBeLoaded)
{
    struct Case {
        int depth;
        std::int16_t status;
    } const cases[] = {{256, 1}, {257, -3}, {100000, -3}};
    for (const Case& c : cases) {
        const auto shown = std::make_shared<controls::MemoryTreeView>();
        // c.depth nested <a> elements around one text give c.depth element nodes plus one text
        // node, hence depth + 1 on success.
        const QByteArray open = QByteArray("<a>").repeated(c.depth), close = QByteArray("</a>").repeated(c.depth);
        const tovu::testing::CpuTimer timer;
        EXPECT_EQ(status("XMLFileToTreeView", {Variant(xmlFile(open + "x" + close)), Variant(controls::treeViewDispatch(shown))}),
                  c.status)
            << c.depth;
        // The timer bound means the 100000-level case must also be rejected quickly, not walked
        // level by level.
        EXPECT_LT(timer.elapsed(), 1000) << c.depth;
        EXPECT_EQ(shown->nodeCount(), c.status == 1 ? c.depth + 1 : 0) << c.depth;
    }
}

TEST_F(XmlTreeTest, ClassNamesTriedInOrderUntilOneCanBeCreated)
{
    QStringList tried;
    // This creator records every class name asked for. Only the 2.6 name yields a document, and
    // every other name throws CannotCreateObject, which the control must treat as a cue to try the
    // next name.
    control.setObjectCreator([&](const QString& progId) {
        tried << progId;
        if (progId != QLatin1String("Msxml2.DOMDocument.2.6"))
            throw automation::AutomationError::standard(automation::ErrorNumber::CannotCreateObject);
        return platform::xml::createDomDocument();
    });
    ASSERT_EQ(status("XMLFileToTreeView", {Variant(xmlFile("<a/>")), Variant(tv)}), 1);
    EXPECT_EQ(tried, QStringList({"Msxml2.DOMDocument.4.0", "Msxml2.DOMDocument.3.0", "Msxml2.DOMDocument.2.6"}));
    EXPECT_EQ(nodes(), QStringList({"<a>"}));

    tried.clear();
    // The explicit return type is needed because this lambda only throws. With every name failing,
    // the status is -1 after all four names, and the version-less one comes last.
    control.setObjectCreator([&](const QString& progId) -> automation::DispatchRef {
        tried << progId;
        throw automation::AutomationError::standard(automation::ErrorNumber::CannotCreateObject);
    });
    EXPECT_EQ(status("XMLFileToTreeView", {Variant(xmlFile("<a/>")), Variant(tv)}), -1);
    EXPECT_EQ(tried.size(), 4);
    EXPECT_EQ(tried.last(), QStringLiteral("Msxml.DOMDocument"));
}

} // namespace
} // namespace tovu::control::testing

// A document that points outside its package: picture links to local files, devices, pipes
// and the network, in the text, in a header, in older shape markup and linked objects, and a
// picture too large to take in. Opening, printing, saving and exporting such a document read
// nothing outside the package, return in good time, and keep every link as it was.
#include "ControlFixture.h"
#include "platform/office/word/Picture.h"
#include "platform/zip/ZipArchive.h"
#include "support/PngBytes.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tovu::control::testing {
namespace {

// How long one call of the control may take with such a document: far more than a small
// document needs, far less than a pipe nobody writes or a device read to its end takes.
constexpr std::chrono::milliseconds kDeadline{1000};

// Keeps a deadline on another thread. When the call has not come back by then, onMiss runs
// every tenth of a second (it frees a reader blocked on a pipe) for a while longer; a call
// that still does not come back stops the process, since a test that hangs tells nothing.
class Watchdog {
public:
    Watchdog(const char* what, std::function<void()> onMiss)
        : thread_([this, what, onMiss = std::move(onMiss)] {
              std::unique_lock lock(mutex_);
              if (wake_.wait_for(lock, kDeadline, [this] { return done_; }))
                  return;
              missed_ = true;
              for (int tries = 0; tries < 300; ++tries) {
                  onMiss();
                  if (wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return done_; }))
                      return;
              }
              std::fprintf(stderr, "%s did not come back\n", what);
              std::abort();
          })
    {
    }
    ~Watchdog() { finish(); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // The call is back; true when it missed the deadline.
    bool finish()
    {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
        return missed_;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    bool missed_ = false;
    std::thread thread_;
};

// Files and a port outside the document that nothing may touch: a picture file, a pipe
// nobody writes, files where a relative link would land from the working folder, and a
// listening port. Opens of the files are seen through inotify, a connection by accepting it.
class Outside {
public:
    Outside()
    {
        EXPECT_TRUE(dir_.isValid());
        EXPECT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("work/word/media")));
        secret = dir_.filePath(QStringLiteral("secret.png"));
        pipe = dir_.filePath(QStringLiteral("pipe.png"));
        work = dir_.filePath(QStringLiteral("work"));
        writeSecret(secret);
        // Where "\\srv\share\secret.png" and the part name "word/media/secret.png" land when
        // taken as paths in the working folder.
        writeSecret(QDir(work).filePath(QStringLiteral("\\\\srv\\share\\secret.png")));
        writeSecret(QDir(work).filePath(QStringLiteral("word/media/secret.png")));
        EXPECT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

        inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        EXPECT_GE(inotify_, 0);
        for (const QString& f : {secret, pipe, QDir(work).filePath(QStringLiteral("\\\\srv\\share\\secret.png")),
                                 QDir(work).filePath(QStringLiteral("word/media/secret.png"))})
            EXPECT_GE(::inotify_add_watch(inotify_, QFile::encodeName(f).constData(), IN_OPEN | IN_ACCESS), 0);

        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(listener_, 8), 0);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~Outside()
    {
        ::close(inotify_);
        ::close(listener_);
    }
    Outside(const Outside&) = delete;
    Outside& operator=(const Outside&) = delete;

    // Whether a watched file has been opened or read since the watch began.
    bool fileOpened() const
    {
        alignas(inotify_event) char events[4096];
        return ::read(inotify_, events, sizeof events) > 0;
    }
    // Whether anything has connected to the port.
    bool portContacted() const
    {
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0)
            return false;
        ::close(connection);
        return true;
    }
    // Opens the pipe for writing when a reader waits on it, which lets that reader go on.
    void freePipeReader() const
    {
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }

    QString secret;
    QString pipe;
    QString work;
    quint16 port = 0;
    QByteArray secretBytes;

private:
    void writeSecret(const QString& path)
    {
        secretBytes = tovu::testing::pngBytes(8, 8, Qt::magenta);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(secretBytes);
    }

    QTemporaryDir dir_;
    int inotify_ = -1;
    int listener_ = -1;
};

const char* const kNamespaces =
    R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )"
    R"(xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" )"
    R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
    R"(xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture" )"
    R"(xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" )"
    R"(xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office")";

const char* const kRelationshipNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// A picture in the text; blip holds its r:embed and r:link attributes.
QByteArray pictureRun(const QByteArray& blip, bool floating = false)
{
    const QByteArray frame = floating ? "wp:anchor" : "wp:inline";
    const QByteArray position = floating ? "<wp:positionH relativeFrom=\"column\"><wp:posOffset>0</wp:posOffset></wp:positionH>"
                                           "<wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>0</wp:posOffset></wp:positionV>"
                                         : "";
    return "<w:r><w:drawing><" + frame + ">" + position +
           "<wp:extent cx=\"952500\" cy=\"476250\"/><wp:docPr id=\"7\" name=\"Logo\" descr=\"Company logo\"/>"
           "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
           "<pic:nvPicPr><pic:cNvPr id=\"0\" name=\"logo.png\"/><pic:cNvPicPr/></pic:nvPicPr>"
           "<pic:blipFill><a:blip " + blip + "/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
           "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"952500\" cy=\"476250\"/></a:xfrm>"
           "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic></" +
           frame + "></w:drawing></w:r>";
}

// Where a case puts its link.
enum class Place { Text, Header };

// What the HTML page shows of it: its description in place of the picture, the copy the
// package holds, or nothing (the header is not on the page; what the model does not take in
// is only carried along).
enum class Shown { Description, PackageCopy, Nothing };

struct LinkCase {
    const char* name;
    Place place;
    QByteArray run;  // the run that refers to the relationship "rIdOut"
    const char* type;  // relationship type, after the common part
    // The relationship's target; {secret}, {pipe} and {port} stand for the outside ones.
    const char* target;
    bool external;
    Shown shown;
};

std::ostream& operator<<(std::ostream& os, const LinkCase& c) { return os << c.name; }

const LinkCase kCases[] = {
    {"FileLinkToARegularFile", Place::Text, pictureRun("r:link=\"rIdOut\""), "image", "file://{secret}", true, Shown::Description},
    {"FileLinkToDevZero", Place::Text, pictureRun("r:link=\"rIdOut\""), "image", "file:///dev/zero", true, Shown::Description},
    {"FileLinkToAPipe", Place::Text, pictureRun("r:link=\"rIdOut\"", true), "image", "file://{pipe}", true, Shown::Description},
    {"HttpLink", Place::Text, pictureRun("r:link=\"rIdOut\""), "image", "http://127.0.0.1:{port}/logo.png", true,
     Shown::Description},
    {"AbsolutePathWithoutScheme", Place::Text, pictureRun("r:link=\"rIdOut\""), "image", "{secret}", true, Shown::Description},
    {"RelativePathClimbingOut", Place::Text, pictureRun("r:link=\"rIdOut\""), "image", "../secret.png", true, Shown::Description},
    {"FileLinkWithAHost", Place::Text, pictureRun("r:link=\"rIdOut\""), "image", "file://localhost{secret}", true,
     Shown::Description},
    {"UncLikePath", Place::Text, pictureRun("r:link=\"rIdOut\""), "image", "\\\\srv\\share\\secret.png", true,
     Shown::Description},
    {"DataUri", Place::Text, pictureRun("r:link=\"rIdOut\""), "image",
     "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==", true,
     Shown::Description},
    // A link in the package's own mode would name a part; taken as a path it lands in the working folder.
    {"LinkWithoutExternalMode", Place::Text, pictureRun("r:link=\"rIdOut\""), "image", "media/secret.png", false, Shown::Nothing},
    {"LinkBesideAnEmbeddedCopy", Place::Text, pictureRun("r:embed=\"rIdCopy\" r:link=\"rIdOut\""), "image",
     "file://{secret}", true, Shown::PackageCopy},
    {"HeaderPictureLink", Place::Header, pictureRun("r:link=\"rIdOut\""), "image", "file://{pipe}", true, Shown::Nothing},
    {"VmlImageData", Place::Text,
     "<w:r><w:pict><v:shape id=\"s1\" style=\"width:75pt;height:37.5pt\"><v:imagedata r:id=\"rIdOut\" o:title=\"logo\"/>"
     "</v:shape></w:pict></w:r>",
     "image", "file://{pipe}", true, Shown::Nothing},
    {"PictureFillOfAShape", Place::Text,
     "<w:r><w:drawing><wp:inline><wp:extent cx=\"952500\" cy=\"476250\"/><wp:docPr id=\"8\" name=\"Box\"/><a:graphic>"
     "<a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wps:wsp><wps:spPr>"
     "<a:blipFill><a:blip r:link=\"rIdOut\"/><a:stretch><a:fillRect/></a:stretch></a:blipFill></wps:spPr><wps:bodyPr/>"
     "</wps:wsp></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>",
     "image", "file://{pipe}", true, Shown::Nothing},
    {"LinkedOleObject", Place::Text,
     "<w:r><w:object w:dxaOrig=\"1500\" w:dyaOrig=\"750\"><o:OLEObject Type=\"Link\" ProgID=\"Excel.Sheet.12\" "
     "ShapeID=\"o1\" DrawAspect=\"Content\" r:id=\"rIdOut\" UpdateMode=\"Always\"><o:LinkType>EnhancedMetaFile</o:LinkType>"
     "</o:OLEObject></w:object></w:r>",
     "oleObject", "file://{pipe}", true, Shown::Nothing},
    // Beyond the picture limit: carried as the file has it, never taken in to be drawn.
    {"OversizedPictureInThePackage", Place::Text, pictureRun("r:embed=\"rIdOut\""), "image", "media/big.png", false,
     Shown::Nothing},
};

QByteArray relationship(const QByteArray& id, const QByteArray& type, const QString& target, bool external)
{
    return "<Relationship Id=\"" + id + "\" Type=\"" + kRelationshipNs + type + "\" Target=\"" +
           target.toHtmlEscaped().toUtf8() + "\"" + (external ? " TargetMode=\"External\"" : "") + "/>";
}

QByteArray relationships(const QByteArray& list)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + list + "</Relationships>";
}

struct SavedRelationship {
    QString id;
    QString type;
    QString target;
    bool external = false;
};

std::vector<SavedRelationship> relationshipsIn(const QByteArray& xml)
{
    std::vector<SavedRelationship> out;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement() || x.name() != QLatin1String("Relationship"))
            continue;
        const auto a = x.attributes();
        out.push_back({a.value(QStringLiteral("Id")).toString(), a.value(QStringLiteral("Type")).toString(),
                       a.value(QStringLiteral("Target")).toString(),
                       a.value(QStringLiteral("TargetMode")) == QLatin1String("External")});
    }
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return out;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class OutsideLinksTest : public ControlTest, public ::testing::WithParamInterface<LinkCase> {
protected:
    void SetUp() override
    {
        ensureGui();
        previousFolder = QDir::currentPath();
        // Relative links would land in this folder if they were taken as paths.
        ASSERT_TRUE(QDir::setCurrent(outside.work));
    }
    void TearDown() override { QDir::setCurrent(previousFolder); }

    QString target(const LinkCase& c) const
    {
        return QString::fromUtf8(c.target)
            .replace(QLatin1String("{secret}"), outside.secret)
            .replace(QLatin1String("{pipe}"), outside.pipe)
            .replace(QLatin1String("{port}"), QString::number(outside.port));
    }

    // The document of a case, written to doc.docx.
    QString hostileDocument(const LinkCase& c)
    {
        const QByteArray paragraph = "<w:p><w:r><w:t>Report</w:t></w:r>" + (c.place == Place::Text ? c.run : QByteArray()) + "</w:p>";
        const QByteArray outsideRel = relationship("rIdOut", c.type, target(c), c.external);
        const QByteArray picture = smallPng();
        platform::zip::ZipWriter zip;
        zip.add(QStringLiteral("[Content_Types].xml"),
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                "<Default Extension=\"png\" ContentType=\"image/png\"/>"
                "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
                "wordprocessingml.document.main+xml\"/>"
                "<Override PartName=\"/word/header1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
                "wordprocessingml.header+xml\"/></Types>");
        zip.add(QStringLiteral("_rels/.rels"), relationships(relationship("rId1", "officeDocument", QStringLiteral("word/document.xml"), false)));
        QByteArray documentRels = relationship("rIdHdr", "header", QStringLiteral("header1.xml"), false) +
                                  relationship("rIdCopy", "image", QStringLiteral("media/copy.png"), false);
        if (c.place == Place::Text)
            documentRels += outsideRel;
        zip.add(QStringLiteral("word/_rels/document.xml.rels"), relationships(documentRels));
        zip.add(QStringLiteral("word/document.xml"),
                QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document ") + kNamespaces +
                    "><w:body>" + paragraph + "<w:p><w:r><w:t>End</w:t></w:r></w:p>"
                    "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdHdr\"/><w:pgSz w:w=\"12240\" w:h=\"15840\"/>"
                    "</w:sectPr></w:body></w:document>");
        zip.add(QStringLiteral("word/header1.xml"),
                QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:hdr ") + kNamespaces +
                    "><w:p><w:r><w:t>Head</w:t></w:r>" + (c.place == Place::Header ? c.run : QByteArray()) + "</w:p></w:hdr>");
        if (c.place == Place::Header)
            zip.add(QStringLiteral("word/_rels/header1.xml.rels"), relationships(outsideRel));
        zip.add(QStringLiteral("word/media/copy.png"), picture);
        if (QLatin1String(c.name) == QLatin1String("OversizedPictureInThePackage")) {
            QByteArray big(platform::word::kMaxPictureBytes + 1, '\0');
            big.replace(0, picture.size(), picture);
            zip.add(QStringLiteral("word/media/big.png"), big);
        }
        const QString path = file(QStringLiteral("doc.docx"));
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(zip.finish());
        return path;
    }

    static QByteArray smallPng()
    {
        return tovu::testing::pngBytes(4, 2, Qt::cyan);
    }

    // A method called as the host calls it, under the deadline.
    std::int16_t timed(const char* name, Args&& args = {})
    {
        Watchdog watchdog(name, [this] { outside.freePipeReader(); });
        const std::int16_t result = status(name, std::move(args));
        if (watchdog.finish())
            late << QLatin1String(name);
        return result;
    }

    std::int16_t open(const QString& path)
    {
        return timed("OpenDocument", {Variant(path), Variant(false), Variant(QString()), Variant(QString()),
                                      Variant(QString()), Variant(true)});
    }

    Outside outside;
    QString previousFolder;
    QStringList late;  // methods that missed the deadline
};

TEST_P(OutsideLinksTest, NothingOutsideThePackageIsReadAndTheLinkIsKept)
{
    const LinkCase& c = GetParam();
    const QString document = hostileDocument(c);

    ASSERT_EQ(open(document), 1);
    environment.addFilePrinter(QStringLiteral("To File"), file(QStringLiteral("printed.pdf")));
    control.heldApplication()->setActivePrinter(QStringLiteral("To File"));
    EXPECT_EQ(timed("PrintDocument"), 1);
    const QString saved = file(QStringLiteral("saved.docx"));
    EXPECT_EQ(timed("SaveDocument", {Variant(saved)}), 1);
    const QString page = file(QStringLiteral("page.htm"));
    EXPECT_EQ(timed("CreateHTML", {Variant(page)}), 1);
    EXPECT_EQ(timed("CreatePDF", {Variant(file(QStringLiteral("text.pdf"))), Variant(true)}), 1);
    EXPECT_EQ(timed("CloseDocument", {Variant(false)}), 1);
    // The saved document opens the same way.
    EXPECT_EQ(open(saved), 1);
    EXPECT_EQ(timed("CreateHTML", {Variant(file(QStringLiteral("again.htm")))}), 1);

    EXPECT_EQ(late, QStringList()) << "the calls that missed the deadline";
    EXPECT_FALSE(outside.fileOpened()) << "a file outside the package was opened";
    EXPECT_FALSE(outside.portContacted()) << "the network was used";

    // The page holds only pictures of the package, never bytes from outside it, and does
    // not send a browser outside either.
    const QString html = QString::fromUtf8(bytesOf(page));
    const QDir pictures(file(QStringLiteral("page_files")));
    const QStringList written = pictures.entryList(QDir::Files);
    EXPECT_EQ(written.size(), c.shown == Shown::PackageCopy ? 1 : 0) << written.join(QLatin1Char(' ')).toStdString();
    for (const QString& name : written) {
        EXPECT_EQ(bytesOf(pictures.filePath(name)), smallPng()) << name.toStdString();
    }
    EXPECT_EQ(html.contains(QStringLiteral("alt=\"Company logo\"")), c.shown == Shown::Description) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("src=\"file:"))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("src=\"http:"))) << html.toStdString();

    // The saved package keeps the relationship as it was, and what refers to it.
    const platform::zip::ZipReader package(bytesOf(saved));
    QString part = QStringLiteral("word/document.xml");
    if (c.place == Place::Header) {
        for (const SavedRelationship& r : relationshipsIn(package.read(QStringLiteral("word/_rels/document.xml.rels"))))
            if (r.type == QLatin1String(kRelationshipNs) + QLatin1String("header"))
                part = QStringLiteral("word/") + r.target;
        ASSERT_NE(part, QStringLiteral("word/document.xml")) << "the header is kept";
    }
    const QString rels = QStringLiteral("%1/_rels/%2.rels").arg(part.section(QLatin1Char('/'), 0, -2), part.section(QLatin1Char('/'), -1));
    std::vector<SavedRelationship> kept;
    for (const SavedRelationship& r : relationshipsIn(package.read(rels)))
        if (r.type == QLatin1String(kRelationshipNs) + QLatin1String(c.type) && r.target == target(c))
            kept.push_back(r);
    ASSERT_EQ(kept.size(), 1u) << QString::fromUtf8(package.read(rels)).toStdString();
    EXPECT_EQ(kept[0].external, c.external);
    const QString savedPart = QString::fromUtf8(package.read(part));
    EXPECT_TRUE(savedPart.contains(QStringLiteral("=\"%1\"").arg(kept[0].id))) << savedPart.toStdString();
    if (c.run.contains("Company logo")) {
        EXPECT_TRUE(savedPart.contains(QStringLiteral("descr=\"Company logo\""))) << "the description is kept";
    }
    if (!c.external && QString::fromUtf8(c.target).startsWith(QLatin1String("media/big"))) {
        EXPECT_EQ(package.read(QStringLiteral("word/media/big.png")).size(), platform::word::kMaxPictureBytes + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OutsideLinksTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tovu::control::testing

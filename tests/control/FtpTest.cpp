// Files copied to and from a real FTP server on the loopback interface through the Internet
// Transfer control, compared byte for byte; the members the control sets and the commands it
// sends are seen through a recording wrapper around the transfer control.
#include "ControlFixture.h"
#include "platform/automation/DispatchTable.h"
#include "platform/inet/InternetTransfer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tovu::control::testing {
namespace {

// A free port on 127.0.0.1, as the system hands one out.
int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

bool accepts(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ok;
}

// pyftpdlib on 127.0.0.1 (port, root folder), one folder served with write access to two
// users: "tester" and one whose name and password hold a colon.
constexpr const char* kServerScript = R"(
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
users = DummyAuthorizer()
users.add_user('tester', 's3cret@pass', sys.argv[2], perm='elradfmwMT')
users.add_user('te:ster', 'pa:ss', sys.argv[2], perm='elradfmwMT')
FTPHandler.authorizer = users
FTPServer(('127.0.0.1', int(sys.argv[1])), FTPHandler).serve_forever()
)";

// The loopback server, one per test program, serving a folder to its users.
class FtpServer {
public:
    static FtpServer& instance()
    {
        static FtpServer server;
        return server;
    }
    bool running() const { return running_; }
    int port() const { return port_; }
    QString root() const { return root_.path(); }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

private:
    QTemporaryDir root_;
    QProcess process_;
    int port_ = 0;
    bool running_ = false;

    FtpServer()
    {
        for (int attempt = 0; attempt < 3 && !running_; ++attempt) {
            port_ = freePort();
            process_.setProcessChannelMode(QProcess::MergedChannels);
            process_.start(QStringLiteral("/usr/bin/python3"),
                           {QStringLiteral("-c"), QLatin1String(kServerScript), QString::number(port_), root_.path()});
            if (!process_.waitForStarted(5000))
                continue;
            for (int i = 0; i < 100 && !running_ && process_.state() == QProcess::Running; ++i) {
                running_ = accepts(port_);
                if (!running_)
                    QThread::msleep(100);
            }
            if (!running_)
                process_.kill(), process_.waitForFinished(2000);
        }
    }
    ~FtpServer()
    {
        process_.terminate();
        if (!process_.waitForFinished(3000))
            process_.kill(), process_.waitForFinished(3000);
    }
};

// Passes every call on to the transfer control and notes the members set and the commands.
automation::DispatchRef recording(const automation::DispatchRef& inner, QStringList& log)
{
    std::vector<automation::DispatchMember> members;
    int id = 1;
    for (const char* name : {"URL", "UserName", "Password", "Protocol", "StillExecuting", "ResponseCode"}) {
        const QString n = QString::fromLatin1(name);
        members.push_back({n, id++, [inner, n](Args&) { return inner->get(n); },
                           [inner, n, &log](Args& a) {
                               log << n + QLatin1Char('=') + a.back().toString();
                               inner->put(n, a.back());
                               return Variant();
                           }});
    }
    members.push_back({QStringLiteral("Execute"), id++, [inner, &log](Args& a) {
                           log << QStringLiteral("Execute %1 | %2").arg(a.at(0).toString(), a.at(1).toString());
                           return inner->call(QStringLiteral("Execute"), a);
                       }});
    return automation::makeDispatch(std::move(members), QStringLiteral("Inet"));
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

class FtpTest : public ControlTest {
protected:
    FtpServer& server = FtpServer::instance();
    automation::DispatchRef inet = platform::inet::createInternetTransfer();
    QStringList log;
    // Bytes a text transfer would change: line ends, a NUL, bytes above 127.
    static constexpr char kRaw[] = "line one\r\nline two\n\0\xff\xfe end";
    const QByteArray payload = QByteArray(kRaw, sizeof kRaw - 1).repeated(500);

    void SetUp() override
    {
        if (!server.running())
            GTEST_SKIP() << "the loopback FTP server (python3-pyftpdlib) did not start";
        QDir(server.root()).mkpath(QStringLiteral("sub dir"));
        QDir(server.root()).mkpath(QStringLiteral("sub"));
    }

    std::int16_t transfer(const char* method, const QString& directory, const QString& local, const QString& remote,
                          const QString& user = QStringLiteral("tester"),
                          const QString& password = QStringLiteral("s3cret@pass"), QString host = {})
    {
        automation::DispatchRef target = recording(inet, log);
        return status(method, {Variant(target), Variant(host.isEmpty() ? server.host() : host), Variant(directory),
                               Variant(local), Variant(remote), Variant(user), Variant(password)});
    }
    QStringList executed() const { return log.filter(QStringLiteral("Execute ")); }
};

TEST_F(FtpTest, UploadThenDownloadGivesTheSameBytes)
{
    const QString local = file(QStringLiteral("up.bin"));
    writeFile(local, payload);
    ASSERT_EQ(transfer("UploadFile", QStringLiteral("sub"), local, QStringLiteral("remote.bin")), 1);
    EXPECT_EQ(contents(QDir(server.root()).filePath(QStringLiteral("sub/remote.bin"))), payload);

    const QString back = file(QStringLiteral("down.bin"));
    ASSERT_EQ(transfer("DownloadFile", QStringLiteral("sub"), back, QStringLiteral("remote.bin")), 1);
    EXPECT_EQ(contents(back), payload);

    const QString address = QStringLiteral("ftp://tester:s3cret@pass@") + server.host();
    EXPECT_EQ(executed(), (QStringList{QStringLiteral("Execute %1 | CD sub").arg(address),
                                       QStringLiteral("Execute %1 | PUT %2 remote.bin").arg(address, local),
                                       QStringLiteral("Execute %1 | CD sub").arg(address),
                                       QStringLiteral("Execute %1 | GET remote.bin %2").arg(address, back)}));
    EXPECT_TRUE(log.contains(QStringLiteral("URL=") + server.host()));
    EXPECT_TRUE(log.contains(QStringLiteral("UserName=tester")));
    EXPECT_TRUE(log.contains(QStringLiteral("Password=s3cret@pass")));
    EXPECT_TRUE(log.contains(QStringLiteral("Protocol=2")));
}

TEST_F(FtpTest, ABlankDirectoryChangesNoneAndBlanksAroundTheHostStayInTheUrlOnly)
{
    writeFile(QDir(server.root()).filePath(QStringLiteral("top.txt")), "top level");
    const QString local = file(QStringLiteral("top.txt"));
    const QString host = QStringLiteral("  ") + server.host() + QStringLiteral(" ");
    ASSERT_EQ(transfer("DownloadFile", QStringLiteral("   "), local, QStringLiteral("top.txt"),
                       QStringLiteral(" tester "), QStringLiteral(" s3cret@pass "), host), 1);
    EXPECT_EQ(contents(local), QByteArray("top level"));
    EXPECT_EQ(executed(), (QStringList{QStringLiteral("Execute ftp://tester:s3cret@pass@%1 | GET top.txt %2")
                                           .arg(server.host(), local)}));
    EXPECT_TRUE(log.contains(QStringLiteral("URL=") + host));
    EXPECT_TRUE(log.contains(QStringLiteral("UserName=tester")));
}

TEST_F(FtpTest, TheAddressCarriesWhatLoginIsGiven)
{
    struct Case {
        const char* user;
        const char* password;
        const char* address;
    };
    for (const Case& c : {Case{"u", "p", "ftp://u:p@"}, Case{"u", "", "ftp://u@"}, Case{"", "p", "ftp://:p@"},
                          Case{"", "", "ftp://"}}) {
        log.clear();
        transfer("DownloadFile", QString(), file(QStringLiteral("x")), QStringLiteral("none.txt"),
                 QString::fromLatin1(c.user), QString::fromLatin1(c.password));
        ASSERT_EQ(executed().size(), 1);
        EXPECT_TRUE(executed().front().startsWith(QStringLiteral("Execute ") + QLatin1String(c.address) + server.host() +
                                                  QStringLiteral(" |")))
            << executed().front().toStdString();
        EXPECT_EQ(log.contains(QStringLiteral("UserName=") + QLatin1String(c.user)), *c.user != 0);
        EXPECT_EQ(log.contains(QStringLiteral("Password=") + QLatin1String(c.password)), *c.password != 0);
    }
}

TEST_F(FtpTest, TransfersTheServerRefusesAreFailures)
{
    writeFile(QDir(server.root()).filePath(QStringLiteral("sub/there.txt")), "remote text");
    const QString local = file(QStringLiteral("kept.txt"));
    writeFile(local, "local text");

    // A wrong password, a missing remote file or folder: -1, the local file as it was.
    EXPECT_EQ(transfer("DownloadFile", QStringLiteral("sub"), local, QStringLiteral("there.txt"), QStringLiteral("tester"),
                       QStringLiteral("wrong")), -1);
    EXPECT_EQ(transfer("DownloadFile", QStringLiteral("sub"), local, QStringLiteral("missing.txt")), -1);
    EXPECT_EQ(contents(local), QByteArray("local text"));
    log.clear();
    EXPECT_EQ(transfer("DownloadFile", QStringLiteral("nowhere"), local, QStringLiteral("there.txt")), -1);
    EXPECT_EQ(executed().size(), 1) << "no GET after a failed CD";
    EXPECT_EQ(contents(local), QByteArray("local text"));
    EXPECT_NE(inet->get(QStringLiteral("ResponseCode")).toLong(), 0);

    // A local file that is not there; an upload refused by the login.
    EXPECT_EQ(transfer("UploadFile", QStringLiteral("sub"), file(QStringLiteral("absent.txt")), QStringLiteral("new.txt")), -1);
    EXPECT_EQ(transfer("UploadFile", QStringLiteral("sub"), local, QStringLiteral("new.txt"), QStringLiteral("tester"),
                       QStringLiteral("wrong")), -1);
    EXPECT_FALSE(QFile::exists(QDir(server.root()).filePath(QStringLiteral("sub/new.txt"))));

    // The same transfer control then works again.
    EXPECT_EQ(transfer("DownloadFile", QStringLiteral("sub"), local, QStringLiteral("there.txt")), 1);
    EXPECT_EQ(contents(local), QByteArray("remote text"));
}

TEST_F(FtpTest, NamesWithBlanksGoInQuotesAndTheControlsDirectoryStays)
{
    const QString local = file(QStringLiteral("a.txt"));
    writeFile(local, "quoted");
    inet->put(QStringLiteral("Protocol"), Variant(std::int16_t{2}));
    const QString address = QStringLiteral("ftp://tester:s3cret@pass@") + server.host();
    inet->call(QStringLiteral("Execute"), {Variant(address), Variant(QStringLiteral("CD \"sub dir\""))});
    while (inet->get(QStringLiteral("StillExecuting")).toBoolean()) {
    }
    EXPECT_EQ(inet->get(QStringLiteral("ResponseCode")).toLong(), 0);
    inet->call(QStringLiteral("Execute"), {Variant(address), Variant(QStringLiteral("PUT \"%1\" \"in dir.txt\"").arg(local))});
    // A second command while one runs is refused.
    EXPECT_THROW(inet->call(QStringLiteral("Execute"), {Variant(address), Variant(QStringLiteral("CD sub"))}),
                 automation::AutomationError);
    while (inet->get(QStringLiteral("StillExecuting")).toBoolean()) {
    }
    EXPECT_EQ(inet->get(QStringLiteral("ResponseCode")).toLong(), 0) << inet->get(QStringLiteral("ResponseInfo")).toString().toStdString();
    EXPECT_EQ(contents(QDir(server.root()).filePath(QStringLiteral("sub dir/in dir.txt"))), QByteArray("quoted"));
}

TEST_F(FtpTest, NamesWithBlanksWorkThroughTheMethods)
{
    const QString local = file(QStringLiteral("with blank.bin"));
    writeFile(local, payload);
    ASSERT_EQ(transfer("UploadFile", QStringLiteral("sub dir"), local, QStringLiteral("remote name.bin")), 1);
    EXPECT_EQ(contents(QDir(server.root()).filePath(QStringLiteral("sub dir/remote name.bin"))), payload);
    const QString back = file(QStringLiteral("back again.bin"));
    ASSERT_EQ(transfer("DownloadFile", QStringLiteral("sub dir"), back, QStringLiteral("remote name.bin")), 1);
    EXPECT_EQ(contents(back), payload);
    EXPECT_EQ(executed().at(1).section(QStringLiteral(" | "), 1),
              QStringLiteral("PUT \"%1\" \"remote name.bin\"").arg(local));
    EXPECT_EQ(executed().at(2).section(QStringLiteral(" | "), 1), QStringLiteral("CD \"sub dir\""));
}

// Blanks of every kind split the transfer control's operation, so a name holding any of
// them goes in quotes; the server gets the name whole, the CD before it included.
TEST_F(FtpTest, NamesWithAnyUnicodeSpaceAreQuotedAndTransferred)
{
    struct Case {
        const char* what;
        QString directory, remote;
    };
    const std::vector<Case> cases = {
        {"no-break space", QStringLiteral("sub\u00a0dir"), QStringLiteral("a\u00a0b.bin")},
        {"ideographic space", QStringLiteral("sub"), QStringLiteral("x\u3000y.bin")},
        {"thin and narrow no-break spaces", QStringLiteral("sub"), QStringLiteral("t\u2009u\u202fv.bin")},
        {"ogham space", QStringLiteral("sub"), QStringLiteral("o\u1680p.bin")},
    };
    const QString local = file(QStringLiteral("spaces.bin"));
    writeFile(local, payload);
    for (const Case& c : cases) {
        QDir(server.root()).mkpath(c.directory);
        log.clear();
        ASSERT_EQ(transfer("UploadFile", c.directory, local, c.remote), 1) << c.what;
        EXPECT_EQ(contents(QDir(server.root()).filePath(c.directory + QLatin1Char('/') + c.remote)), payload) << c.what;
        const QString back = file(QStringLiteral("back ") + c.remote);
        ASSERT_EQ(transfer("DownloadFile", c.directory, back, c.remote), 1) << c.what;
        EXPECT_EQ(contents(back), payload) << c.what;
        EXPECT_EQ(executed().at(1).section(QStringLiteral(" | "), 1), QStringLiteral("PUT %1 \"%2\"").arg(local, c.remote))
            << c.what;
    }
    EXPECT_EQ(executed().at(0).section(QStringLiteral(" | "), 1), QStringLiteral("CD sub"));
    log.clear();
    ASSERT_EQ(transfer("DownloadFile", QStringLiteral("sub\u00a0dir"), file(QStringLiteral("nb.bin")), QStringLiteral("a\u00a0b.bin")), 1);
    EXPECT_EQ(executed().at(0).section(QStringLiteral(" | "), 1), QStringLiteral("CD \"sub\u00a0dir\""));
}

// The login is taken from the user name and password the control sets, not cut from the
// address at its first colon: a user name with a colon logs in whole.
TEST_F(FtpTest, AUserNameWithAColonLogsInWhole)
{
    writeFile(QDir(server.root()).filePath(QStringLiteral("sub/colon.txt")), "for the colon user");
    const QString local = file(QStringLiteral("colon.txt"));
    ASSERT_EQ(transfer("DownloadFile", QStringLiteral("sub"), local, QStringLiteral("colon.txt"), QStringLiteral("te:ster"),
                       QStringLiteral("pa:ss")),
              1);
    EXPECT_EQ(contents(local), QByteArray("for the colon user"));
    EXPECT_TRUE(executed().front().startsWith(QStringLiteral("Execute ftp://te:ster:pa:ss@") + server.host()));
    // A login written into the address alone is still read from it.
    inet->put(QStringLiteral("Protocol"), Variant(std::int16_t{2}));
    inet->put(QStringLiteral("UserName"), Variant(QString()));
    inet->put(QStringLiteral("Password"), Variant(QString()));
    inet->call(QStringLiteral("Execute"), {Variant(QStringLiteral("ftp://tester:s3cret@pass@") + server.host()),
                                           Variant(QStringLiteral("GET sub/colon.txt \"%1\"").arg(file(QStringLiteral("again.txt"))))});
    while (inet->get(QStringLiteral("StillExecuting")).toBoolean()) {
    }
    EXPECT_EQ(inet->get(QStringLiteral("ResponseCode")).toLong(), 0) << inet->get(QStringLiteral("ResponseInfo")).toString().toStdString();
    EXPECT_EQ(contents(file(QStringLiteral("again.txt"))), QByteArray("for the colon user"));
}

// Each name a caller passes, in turn carrying a character that would end the FTP command
// line or cannot be quoted: the method fails before the transfer control is touched, so
// no command reaches the server (the injected MKD leaves no folder behind).
TEST_F(FtpTest, NamesWithControlCharactersAreRefusedBeforeAnythingIsSent)
{
    const QString inject = QStringLiteral("\r\nMKD injected");
    struct Case {
        const char* what;
        QString host, directory, remote, user, password;
    };
    const QString h = server.host(), u = QStringLiteral("tester"), p = QStringLiteral("s3cret@pass");
    const QString d = QStringLiteral("sub"), r = QStringLiteral("r.txt");
    const std::vector<Case> cases = {
        {"host", h + inject, d, r, u, p},
        {"directory", h, d + inject, r, u, p},
        {"remote file", h, d, r + inject, u, p},
        {"user", h, d, r, u + inject, p},
        {"password", h, d, r, u, p + inject},
        {"line feed alone", h, d, r + QStringLiteral("\nMKD injected"), u, p},
        {"carriage return alone", h, QStringLiteral("sub\rMKD injected"), r, u, p},
        {"NUL", h, d, QStringLiteral("r") + QChar(0) + QStringLiteral(".txt"), u, p},
        {"tab", h, d, QStringLiteral("r\t.txt"), u, p},
        {"DEL", h, d, QStringLiteral("r\x7f.txt"), u, p},
        {"C1 control", h, d, QStringLiteral("r\u0085.txt"), u, p},
        {"line separator", h, d, QStringLiteral("r\u2028MKD injected"), u, p},
        {"paragraph separator in the directory", h, QStringLiteral("sub\u2029MKD injected"), r, u, p},
        {"line separator in the password", h, d, r, u, p + QStringLiteral("\u2028MKD injected")},
        {"double quote", h, d, QStringLiteral("r \" .txt"), u, p},
    };
    const QString local = file(QStringLiteral("l.txt"));
    writeFile(local, "local");
    for (const Case& c : cases) {
        for (const char* method : {"DownloadFile", "UploadFile"}) {
            log.clear();
            EXPECT_EQ(transfer(method, c.directory, local, c.remote, c.user, c.password, c.host), -1)
                << c.what << ' ' << method;
            EXPECT_TRUE(log.isEmpty()) << c.what << ' ' << method << ": " << log.join(QLatin1Char(';')).toStdString();
        }
    }
    // The local name as well.
    log.clear();
    EXPECT_EQ(transfer("UploadFile", d, local + inject, r), -1);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(QDir(server.root()).exists(QStringLiteral("injected")));
    EXPECT_FALSE(QDir(server.root()).exists(QStringLiteral("sub/injected")));
    EXPECT_EQ(contents(local), QByteArray("local"));
}

// The transfer control itself refuses such texts, whoever calls it.
TEST_F(FtpTest, TheTransferControlRefusesControlCharactersInWhatItSends)
{
    inet->put(QStringLiteral("Protocol"), Variant(std::int16_t{2}));
    const QString address = QStringLiteral("ftp://tester:s3cret@pass@") + server.host();
    const auto execute = [&](const QString& url, const QString& operation) {
        inet->call(QStringLiteral("Execute"), {Variant(url), Variant(operation)});
    };
    EXPECT_THROW(execute(address, QStringLiteral("CD sub\r\nMKD injected")), automation::AutomationError);
    EXPECT_THROW(execute(address, QStringLiteral("GET \"a\nMKD injected\" b")), automation::AutomationError);
    EXPECT_THROW(execute(address + QStringLiteral("/sub%0D%0AMKD%20injected"), QStringLiteral("CD x")),
                 automation::AutomationError);
    inet->put(QStringLiteral("UserName"), Variant(QStringLiteral("tester\r\nMKD injected")));
    EXPECT_THROW(execute(QStringLiteral("ftp://") + server.host(), QStringLiteral("CD sub")), automation::AutomationError);
    EXPECT_FALSE(inet->get(QStringLiteral("StillExecuting")).toBoolean());
    EXPECT_FALSE(QDir(server.root()).exists(QStringLiteral("injected")));
    EXPECT_FALSE(QDir(server.root()).exists(QStringLiteral("sub/injected")));
}

TEST_F(FtpTest, ATransferControlThatIsMissingOrRefusesGivesMinusOne)
{
    automation::DispatchRef nothing;
    EXPECT_EQ(status("DownloadFile", {Variant(nothing), Variant(server.host()), Variant(QString()),
                                      Variant(file(QStringLiteral("n"))), Variant(QStringLiteral("n"))}),
              -1);
    // Not a transfer control: a label has none of its members.
    auto label = automation::makeDispatch({{QStringLiteral("Caption"), 1, [](Args&) { return Variant(); }}}, QStringLiteral("Label"));
    EXPECT_EQ(status("UploadFile", {Variant(label), Variant(server.host()), Variant(QString()),
                                    Variant(file(QStringLiteral("n"))), Variant(QStringLiteral("n"))}),
              -1);
    // An operation the control refuses: a host that is no address.
    EXPECT_EQ(transfer("DownloadFile", QString(), file(QStringLiteral("n")), QStringLiteral("n"), QString(), QString(),
                       QStringLiteral("bad host/")), -1);
}

// A download that fills the disk keeps the local file it would have replaced and says why.
TEST_F(FtpTest, ADownloadThatFailsPartWayKeepsTheLocalFile)
{
    writeFile(QDir(server.root()).filePath(QStringLiteral("sub/big.bin")), payload);
    const QString folder = file(QStringLiteral("small disk"));
    QDir().mkpath(folder);
    if (::mount("tmpfs", folder.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "a small file system cannot be mounted here (needs root)";
    struct Unmount {
        QString folder;
        ~Unmount() { ::umount2(folder.toLocal8Bit().constData(), MNT_DETACH); }
    } unmount{folder};
    const QString local = folder + QStringLiteral("/big.bin");
    writeFile(local, "the old file");
    // All but a little of the disk is taken, less than the download needs.
    QFile filler(folder + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    while (filler.write(QByteArray(4096, 'f')) == 4096) {
    }
    filler.close();
    QFile::resize(filler.fileName(), filler.size() - 8192);

    inet->put(QStringLiteral("Protocol"), Variant(std::int16_t{2}));
    const QString address = QStringLiteral("ftp://tester:s3cret@pass@") + server.host();
    inet->call(QStringLiteral("Execute"), {Variant(address), Variant(QStringLiteral("GET sub/big.bin \"%1\"").arg(local))});
    while (inet->get(QStringLiteral("StillExecuting")).toBoolean()) {
    }
    const QString info = inet->get(QStringLiteral("ResponseInfo")).toString();
    EXPECT_NE(inet->get(QStringLiteral("ResponseCode")).toLong(), 0);
    EXPECT_TRUE(info.contains(QStringLiteral("the disk is full")) && info.contains(local)) << info.toStdString();
    EXPECT_EQ(contents(local), QByteArray("the old file"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2) << "a temporary file was left";
}

} // namespace
} // namespace tovu::control::testing

// The one rule for a refusal: one more send, then "N/A" for a read, a note for a write,
// nothing for a raw read; never a status word or control byte in a record or on the wire.
#include "LinkFixture.h"

#include "app/link/CurvesAndWaveforms.h"
#include "app/link/ParameterGroups.h"
#include "app/link/RefusalNames.h"
#include "app/link/Refusals.h"
#include "app/link/ReplyParsing.h"
#include "app/link/SlotOperations.h"

#include <optional>

using namespace tovu::link;
using namespace tovu::link::test;

namespace {

QByteArray status(char c) { return QByteArray(1, c) + '\r'; }

struct RefusalTest : LinkFixture {
    void SetUp() override { openPort(); }
    void answer(const QByteArray& cmd, std::initializer_list<QByteArray> replies)
    {
        for (const auto& r : replies)
            instrument.once[cmd].push_back(r);
    }
};

} // namespace

TEST_F(RefusalTest, ReadsAreAskedOnceMoreAndAStillRefusedReadIsNotAvailable)
{
    struct Case {
        const char* name;
        std::vector<QByteArray> replies;
        QString value;
        int sends;
        bool noted;
    };
    const Case cases[] = {
        {"answered", {"GN,40.0\r"}, "40.0", 1, false},
        {"refused once", {status(NAK), "GN,40.0\r"}, "40.0", 2, false},
        {"refused twice", {status(NAK), status(NAK)}, "N/A", 2, true},
        {"acknowledged instead of a value", {status(ACK), status(ACK)}, "N/A", 2, true},
        {"not available", {status(NA)}, "N/A", 1, false},  // the model lacks it: no refusal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port.clearTranscript();
        ctx.refused.clear();
        for (const auto& r : c.replies)
            instrument.once["RGN"].push_back(r);
        EXPECT_EQ(readSetting(ctx, QStringLiteral("RGN")), c.value);
        EXPECT_EQ(sent().size(), c.sends);
        EXPECT_EQ(ctx.refused.contains(QStringLiteral("RGN")), c.noted);
        instrument.once.clear();
    }
}

TEST_F(RefusalTest, AReplyThatIsNoValueOfItsSettingIsARefusal)
{
    struct Case {
        const char* cmd;
        std::vector<QByteArray> replies;
        QString value;
        bool noted;
    };
    const Case cases[] = {
        {"RGN", {"GN,X?Z\r", "GN,40.0\r"}, "40.0", false},  // garbled once: the one more send heals it
        {"RGN", {"GN,X?Z\r", "GN,4O\r"}, "N/A", true},
        {"RGN", {"GN,\r", "GN\r"}, "N/A", true},             // cut short: nothing usable
        {"RGN", {"GN,40.0,X?Z\r"}, "40.0", false},          // the value is the second field
        {"RGN", {"GN, -12.5e1 \r"}, " -12.5e1 ", false},    // a number as written stays as written
        {"RDT", {"DT,N/A\r"}, "N/A", false},                // the model has none
        {"RFS", {"FS,WIDE\r"}, "WIDE", false},              // the frequency's name is a text
        {"ACD", {"ACD,X?Z\r", "ACD,X?Z\r"}, "N/A", true},
        {"RST", {"ST,?\r", "ST,1\r"}, "1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cmd) + " " + c.replies.front().toStdString());
        ctx.refused.clear();
        instrument.once.clear();
        for (const auto& r : c.replies)
            instrument.once[c.cmd].push_back(r);
        EXPECT_EQ(readSetting(ctx, QLatin1String(c.cmd)), c.value);
        EXPECT_EQ(ctx.refused.contains(QLatin1String(c.cmd)), c.noted);
    }
    // A note is free text, at most its field long (the label 8).
    instrument.once["RNL"] = {"NL,LABEL   ,X?Z\r", "NL,LABEL,X?Z\r"};
    EXPECT_EQ(readSetting(ctx, QStringLiteral("RNL"), true), QStringLiteral("N/A"));
    instrument.once["RNL"] = {"NL,A,B  C\r"};
    EXPECT_EQ(readSetting(ctx, QStringLiteral("RNL"), true), QStringLiteral("A,B  C"));
}

TEST_F(RefusalTest, AGroupNeverStoresAStatusWord)
{
    answer("RGN", {status(NAK), status(NAK)});
    answer("RVL", {status(ACK), status(ACK)});
    ReadParamsPZ(ctx, 1);
    EXPECT_EQ(rec(1).settings().Gain, QStringLiteral("N/A"));
    EXPECT_EQ(rec(1).settings().Velocity, QStringLiteral("N/A"));
    EXPECT_EQ(ctx.refused, (QStringList{"RVL", "RGN"}));
    // ... and the writer sends neither back.
    port.clearTranscript();
    WriteParamsPZ(ctx, 1);
    for (const QString& line : sent())
        EXPECT_FALSE(line.startsWith(QLatin1String("WGN")) || line.startsWith(QLatin1String("WVL"))) << line.toStdString();
}

TEST_F(RefusalTest, WritesAreSentOnceMoreAndAStillRefusedWriteIsNoted)
{
    answer("WRJ", {status(NAK), status(ACK)});
    EXPECT_EQ(writeSetting(ctx, QStringLiteral("WRJ"), QStringLiteral("1")), QStringLiteral("ACK"));
    EXPECT_TRUE(ctx.refused.isEmpty());
    answer("WRJ", {status(NAK), status(NAK)});
    EXPECT_EQ(writeSetting(ctx, QStringLiteral("WRJ"), QStringLiteral("1")), QStringLiteral("NACK"));
    EXPECT_EQ(ctx.refused, QStringList{"WRJ"});
    EXPECT_EQ(sent(), (QStringList{"WRJ1", "WRJ1", "WRJ1", "WRJ1"}));
}

// Only an acknowledgement takes a write. Anything else that comes back (a refusal, one or
// two bytes of line noise, an empty line, a value) earns the one more send; the last answer
// decides: refused, or not confirmed (it may or may not have been taken).
TEST_F(RefusalTest, AWriteIsTakenOnlyWhenAcknowledged)
{
    const QByteArray noise = QByteArray("\x91\xE3", 2) + '\r';
    struct Case {
        const char* name;
        std::vector<QByteArray> replies;
        QString reply;  // what writeSetting returns
        bool refused, unconfirmed;
    };
    const Case cases[] = {
        {"acknowledged", {status(ACK)}, "ACK", false, false},
        {"noise, then acknowledged", {noise, status(ACK)}, "ACK", false, false},
        {"two noise bytes twice", {noise, noise}, "    ", false, true},
        {"an empty line twice", {"\r", "\r"}, "    ", false, true},
        {"one stray byte, then an empty line", {"\xA7\r", "\r"}, "    ", false, true},
        {"a value where an acknowledgement belongs", {"GN,40.0\r", "GN,40.0\r"}, "    ", false, true},
        {"noise, then refused", {noise, status(NAK)}, "NACK", true, false},
        {"refused, then noise", {status(NAK), noise}, "    ", false, true},
        {"not available", {status(NA)}, "N/A", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        port.clearTranscript();
        takeNotes(ctx);
        instrument.once.clear();
        for (const auto& r : c.replies)
            instrument.once["WGN"].push_back(r);
        EXPECT_EQ(writeSetting(ctx, QStringLiteral("WGN"), QStringLiteral("40")), c.reply);
        EXPECT_EQ(sent().size(), static_cast<qsizetype>(c.replies.size()));
        EXPECT_EQ(ctx.refused.contains(QStringLiteral("WGN")), c.refused);
        EXPECT_EQ(ctx.unconfirmed.contains(QStringLiteral("WGN")), c.unconfirmed);
    }
    // Noise of some length is the line in trouble: a link error, the write noted as not
    // confirmed, no second send.
    port.clearTranscript();
    takeNotes(ctx);
    instrument.once["WGN"] = {QByteArray("\x91\xE3\x85\xB0", 4) + '\r'};
    expectLinkError([&] { writeSetting(ctx, QStringLiteral("WGN"), QStringLiteral("40")); }, LinkErrorKind::BadReply);
    EXPECT_EQ(sent().size(), 1);
    EXPECT_EQ(ctx.unconfirmed, QStringList{"WGN"});
    // A read command sent with a value (YA, YB) is answered with the value: taken.
    takeNotes(ctx);
    instrument.once["RYA"] = {"YA,7\r"};
    EXPECT_EQ(writeSetting(ctx, QStringLiteral("RYA"), QStringLiteral("7")), QStringLiteral("ACK"));
    EXPECT_TRUE(ctx.unconfirmed.isEmpty());
}

// A read answered with an empty line or a stray byte or two has no value: it is asked
// once more and then noted as refused, a note no less than a number.
TEST_F(RefusalTest, ANoteOrTextReadAnsweredWithStrayBytesIsNoValue)
{
    struct Case {
        const char* cmd;
        std::vector<QByteArray> replies;
        QString value;
        bool noted;
    };
    const Case cases[] = {
        {"RNL", {QByteArray("\x91\xE3\r"), "NL,FLANGE  \r"}, "FLANGE  ", false},
        {"RNL", {QByteArray("\x91\xE3\r"), QByteArray("\xC4\r")}, "N/A", true},
        {"RFS", {"\r", "\r"}, "N/A", true},
        {"RNL", {"NL,        \r"}, "        ", false},  // a blank label is a label
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cmd) + " " + c.replies.front().toStdString());
        takeNotes(ctx);
        instrument.once.clear();
        for (const auto& r : c.replies)
            instrument.once[c.cmd].push_back(r);
        EXPECT_EQ(readSetting(ctx, QLatin1String(c.cmd), true), c.value);
        EXPECT_EQ(ctx.refused.contains(QLatin1String(c.cmd)), c.noted);
    }
}

// What goes out for a value: nothing for an empty one, a note cut to its field, "?" for a
// character the instrument cannot show; each noted with what went out instead.
TEST_F(RefusalTest, AValueThatCannotGoOutAsItStandsIsNotedWithWhatWentOut)
{
    using K = ValueSent::Kind;
    struct Case {
        const char* cmd;
        QString value;
        std::optional<QString> wire;  // the line sent, none when nothing was
        std::optional<ValueSent> note;
    };
    const QString euro = QStringLiteral("Weld \u20AC5");
    // What the instrument holds instead: the live value read into record 0, or the last value
    // taken since (the first case's 40.0).
    rec(0).editSettings().Gain = QStringLiteral("31.5");
    rec(0).editSettings().Range = QStringLiteral("100");
    rec(0).editSettings().Reject = QStringLiteral("N/A");
    const Case cases[] = {
        {"WGN", "40.0", "WGN40.0", std::nullopt},
        {"WGN", "", std::nullopt, ValueSent{"WGN", K::Nothing, {}, 0, 0, QStringLiteral("40.0")}},
        {"WRG", "   ", std::nullopt, ValueSent{"WRG", K::Nothing, {}, 0, 0, QStringLiteral("100")}},
        {"WNO", "NACK", std::nullopt, ValueSent{"WNO", K::NotAValue, QStringLiteral("NACK")}},
        {"WRG", "ACK", std::nullopt, ValueSent{"WRG", K::NotAValue, QStringLiteral("ACK")}},
        {"WRG", "12\x06", std::nullopt, ValueSent{"WRG", K::NotAValue, QStringLiteral("12\x06")}},
        // "N/A", what the program keeps for a setting the item's model lacks: not sent, and
        // said with what the slot holds instead, unless the instrument lacks it too.
        {"WGN", "N/A", std::nullopt, ValueSent{"WGN", K::NotAvailable, {}, 0, 0, QStringLiteral("40.0")}},
        {"WRG", "N/A", std::nullopt, ValueSent{"WRG", K::NotAvailable, {}, 0, 0, QStringLiteral("100")}},
        {"WRJ", "N/A", std::nullopt, std::nullopt},
        // A note's line break is no reason to leave the note out: it goes out as "?".
        {"WNN", "LINE\r\nTWO", "WNNLINE??TWO", ValueSent{"WNN", K::Text, "LINE??TWO"}},
        {"WNL", "A\tB", "WNLA?B", ValueSent{"WNL", K::Text, "A?B"}},
        {"WNL", "FLANGE-WELD", "WNLFLANGE-W", ValueSent{"WNL", K::Text, "FLANGE-W"}},
        {"WNL", "SHORT   ", "WNLSHORT   ", std::nullopt},
        {"WNL", "EIGHT   and blanks beyond    ", "WNLEIGHT   ", ValueSent{"WNL", K::Text, "EIGHT   "}},
        {"WNL", "ABC     " + QString(10, QLatin1Char(' ')), "WNLABC     ", std::nullopt},  // only blanks cut
        {"WNN", euro, "WNNWeld ?5", ValueSent{"WNN", K::Text, "Weld ?5"}},
        {"WNO", QStringLiteral("J\u00FCrgen"), "WNOJ<252>rgen", std::nullopt},  // in ISO 8859-1: as it is
        {"WNO", QStringLiteral("A\u0085B"), "WNOA?B", ValueSent{"WNO", K::Text, "A?B"}},
        {"WNO", QStringLiteral("\U0001F600ok"), "WNO?ok", ValueSent{"WNO", K::Text, "?ok"}},
        {"WNN", QStringLiteral("\u041F\u0440\u043E\u0431\u0430"), "WNN?????", ValueSent{"WNN", K::Text, "?????"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cmd) + " \"" + c.value.toStdString() + "\"");
        port.clearTranscript();
        takeNotes(ctx);
        writeSetting(ctx, QLatin1String(c.cmd), c.value);
        EXPECT_EQ(sent(), c.wire ? QStringList{*c.wire} : QStringList());
        if (c.note) {
            ASSERT_EQ(ctx.sentInstead.size(), 1u);
            EXPECT_EQ(ctx.sentInstead[0], *c.note) << ctx.sentInstead[0].sent.toStdString();
        } else {
            EXPECT_TRUE(ctx.sentInstead.empty());
        }
    }
}

TEST_F(RefusalTest, AStatusWordOrControlByteInAFieldIsNeverSent)
{
    // Such texts are in items read before refusals were handled. A note's control bytes go
    // out as "?" (above); a number setting's never go out.
    for (const QString& arg : {QStringLiteral("NACK"), QStringLiteral("ACK")})
        EXPECT_EQ(writeSetting(ctx, QStringLiteral("WNO"), arg), QStringLiteral("N/A"));
    for (const QString& arg : {QStringLiteral("NACK"), QStringLiteral("ACK"), QStringLiteral("\x15"), QStringLiteral("12\x06")})
        EXPECT_EQ(writeSetting(ctx, QStringLiteral("WRG"), arg), QStringLiteral("N/A"));
    EXPECT_TRUE(sent().isEmpty());
    rec(1).editSettings().Reject = QStringLiteral("NACK");
    WriteParamsCT(ctx, 1);
    for (const QString& line : sent())
        EXPECT_FALSE(line.contains(QLatin1String("ACK")) || line.startsWith(QLatin1String("WRJ"))) << line.toStdString();
}

TEST_F(RefusalTest, ARefusedArrayOrPointListFillsNothing)
{
    answer("AWT", {status(NAK), status(NAK)});
    rec(1).editCurves().WaveMax[3] = 77;
    EXPECT_FALSE(ReadWaveformData(ctx, 1, QStringLiteral("AWT")));
    EXPECT_EQ(rec(1).curves().WaveMax[3], 77) << "the caller decides what an absent array means";
    answer("RRP", {status(NAK), status(NAK)});
    rec(1).DacPresent = true;
    ReadCurvePoints(ctx, 1, CurveKind::DAC);
    EXPECT_FALSE(rec(1).DacPresent);
    answer("ATS", {status(NAK), status(NAK)});
    rec(1).editSettings().TimeStamp = QStringLiteral("old");
    ReadParamTS(ctx, 1);
    EXPECT_EQ(rec(1).settings().TimeStamp, QString());
    answer("ACD", {status(NAK), status(NAK)});
    answer("ASH", {status(NAK), status(NAK)});
    ReadParamsCDSH(ctx, 1);
    EXPECT_EQ(rec(1).settings().Distance, QString());
    EXPECT_EQ(rec(1).settings().Peak, QString());
    EXPECT_EQ(ctx.refused, (QStringList{"AWT", "RRP", "ATS", "ACD", "ASH"}));
}

TEST_F(RefusalTest, AnALogCompletionRefusedOnceIsSentOnceMoreAndRefusedTwiceFailsTheAction)
{
    for (const MemoryAction a : {MemoryAction::STORE, MemoryAction::RECALL, MemoryAction::DELETE}) {
        port.clearTranscript();
        answer("ADA", {status(NAK)});
        ALogMemoryAction(ctx, a, 4, 4);
        EXPECT_EQ(sent().filter(QStringLiteral("ADA")).size(), 2);
        port.clearTranscript();
        answer("ADA", {status(NAK), status(NAK)});
        expectLinkError([&] { ALogMemoryAction(ctx, a, 4, 4); }, LinkErrorKind::NotAcknowledged);
        EXPECT_EQ(sent().filter(QStringLiteral("ADA")).size(), 2);
        EXPECT_TRUE(sent().filter(QStringLiteral("WFP")).isEmpty());
    }
}

// A completion answered with noise is sent once more, as a refused one is; when no answer
// comes clear, or none comes at all, the action may have been done: the operation says so
// before it fails, and never calls it done.
TEST_F(RefusalTest, ACompletionTheInstrumentDidNotConfirmMayHaveBeenDone)
{
    const QByteArray noise = QByteArray("\x91\xE3", 2) + '\r';
    struct Case {
        const char* name;
        std::vector<QByteArray> replies;  // to the completion, in turn; none left: silence
        bool done, maybe;
        std::optional<LinkErrorKind> error;
    };
    const Case cases[] = {
        {"noise, then acknowledged", {noise, status(ACK)}, true, false, std::nullopt},
        {"noise twice", {noise, noise}, false, true, LinkErrorKind::NotAcknowledged},
        {"refused, then noise", {status(NAK), noise}, false, true, LinkErrorKind::NotAcknowledged},
        {"noise, then refused", {noise, status(NAK)}, false, false, LinkErrorKind::NotAcknowledged},
        {"refused twice", {status(NAK), status(NAK)}, false, false, LinkErrorKind::NotAcknowledged},
        {"no answer", {}, false, true, LinkErrorKind::Timeout},
        {"noise of some length", {QByteArray("\x91\xE3\x85\xB0", 4) + '\r'}, false, true, LinkErrorKind::BadReply},
    };
    for (const bool panel : {true, false}) {
        const QByteArray done = panel ? "ADP" : "ADA";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(done) + ", " + c.name);
            instrument.once.clear();
            instrument.silent.clear();
            for (const auto& r : c.replies)
                instrument.once[done].push_back(r);
            if (c.replies.empty())
                instrument.silent.insert(done);
            bool confirmed = false, maybe = false;
            const auto run = [&] {
                if (panel)
                    PanelMemoryAction(ctx, MemoryAction::STORE, 4, [&] { confirmed = true; }, [&] { maybe = true; });
                else
                    ALogMemoryAction(ctx, MemoryAction::RECALL, 4, 4, [&] { confirmed = true; }, [&] { maybe = true; });
            };
            if (c.error)
                expectLinkError(run, *c.error);
            else
                run();
            EXPECT_EQ(confirmed, c.done);
            EXPECT_EQ(maybe, c.maybe);
        }
    }
}

// A raw reply that is not plain ASCII is line noise, not a list, a time stamp or a name.
TEST_F(RefusalTest, ARawReplyOfLineNoiseIsNoReply)
{
    answer("ATS", {QByteArray("\x91\xE3\r"), "12/05/2009 10:11\r"});
    ReadParamTS(ctx, 1);
    EXPECT_EQ(rec(1).settings().TimeStamp, QStringLiteral("12/05/2009 10:11"));
    answer("RRP", {QByteArray("\x91\xE3\r"), QByteArray("\xC4\r")});
    rec(1).DacPresent = true;
    ReadCurvePoints(ctx, 1, CurveKind::DAC);
    EXPECT_FALSE(rec(1).DacPresent);
    EXPECT_EQ(ctx.refused, QStringList{"RRP"}) << "no list, and said so: not an empty one";
    EXPECT_FALSE(wellFormedSlotList(QStringLiteral("\u0091\u00E3")));
    EXPECT_FALSE(wellFormedSlotList(QStringLiteral("APL,1,\u00E3")));
    EXPECT_TRUE(wellFormedSlotList(QStringLiteral("APL,1,4")));
}

TEST_F(RefusalTest, ARefusedLocationStateIsNoState)
{
    answer("RST", {status(NAK), status(NAK)});
    expectLinkError([&] { PanelSlotUsed(ctx, 5, QString()); }, LinkErrorKind::NotAcknowledged);
    answer("RAT", {status(NAK), status(NAK)});
    expectLinkError([&] { ALogSlotUsed(ctx, 5, QString()); }, LinkErrorKind::NotAcknowledged);
    answer("WAS", {status(NAK), status(NAK), status(NAK), status(NAK), status(NAK)});
    expectLinkError([&] { ALogSlotUsed(ctx, 5, QString()); }, LinkErrorKind::NotAcknowledged);
    EXPECT_TRUE(ctx.refused.isEmpty()) << "a slot's state is the slot's outcome, not an item's part";
}

TEST(RefusalNames, ACommandIsNamedAsTheSettingsGridAndTheNotesPanesShowIt)
{
    struct Strings : tovu::items::StringSource {
        QString GetResString(int id) const override { return QStringLiteral("s%1 ").arg(id); }
    } strings;
    const int base = tovu::items::GetModelResourceBase(15);
    const auto s = [&](int offset) { return QStringLiteral("s%1").arg(base + offset); };
    struct Case {
        const char* cmd;
        QString name;
    };
    const Case cases[] = {
        {"RGN", s(5) + " [RGN]"},
        {"WGN", s(5) + " [WGN]"},
        {"RFS", s(20) + " [RFS]"},
        {"WPD", s(60) + " [WPD]"},                  // the damping, on an instrument without banks
        {"RLA", s(90) + " 1 " + s(93) + " [RLA]"},  // gate 1's level
        {"WGB", s(90) + " 2 " + s(100) + " [WGB]"},
        {"RWI", "IFT GATE " + s(92) + " [RWI]"},
        {"RNO", "s143 [RNO]"},                      // the notes pane's caption
        {"RRP", "s6146 [RRP]"},
        {"AWT", "s6156 [AWT]"},
        {"RDH", "RDH"},                             // not on the grid: the code alone
        {"ADA", "ADA"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(refusalName(strings, 15, QLatin1String(c.cmd)), c.name) << c.cmd;
    // A banked instrument's grid shows the edge where the damping stands, but its damping is
    // sent all the same: named by its model block's label like every other value.
    const int banked = tovu::items::GetModelResourceBase(21);
    EXPECT_EQ(refusalName(strings, 21, QStringLiteral("WPD")), QStringLiteral("s%1 [WPD]").arg(banked + 60));
    EXPECT_EQ(refusalName(strings, 21, QStringLiteral("RPD")), QStringLiteral("s%1 [RPD]").arg(banked + 60));
    EXPECT_EQ(refusalNames(strings, 15, {"RGN", "ADA"}), s(5) + " [RGN], ADA");
}

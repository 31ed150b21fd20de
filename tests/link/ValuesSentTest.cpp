// The third and fourth cases: a value of an item that cannot go out as it stands
// (empty, blank where a number belongs, a note longer than its field, a character the
// instrument cannot show, more TCG points than it takes) is listed by name in the box with
// what went out instead, or that nothing did; the slot holds what the box says. In virtual
// time against the simulator's instrument logic.
#include "TransferFixture.h"

#include "app/link/DownloadEngine.h"
#include "app/link/UploadEngine.h"
#include "instrument-sim/FaultPlan.h"

using namespace tovu;
using namespace tovu::link;
using namespace tovu::link::test;

namespace {

constexpr int kModel = 15;  // generation 0, TCG; its settings' names start at 1000
constexpr int kTarget = 9;

struct Rig : TransferFixture {
    // prepare: what the instrument holds before the item of slot 1 is read from it.
    explicit Rig(const std::function<void(sim::InstrumentState&)>& prepare = {}) : TransferFixture(kModel)
    {
        instrument.options.acceptEmptyPointList = true;  // nothing to say of points here
        if (prepare)
            prepare(instrument.state);
        connect();
        EXPECT_TRUE(DownloadPanels(env, 1, 1).completed);
        dialogs.messages.clear();
        instrument.state.panels.erase(kTarget);
    }
    void TestBody() override {}
    std::string stored(const char* code) const { return instrument.state.panels.at(kTarget).settings.value(code); }
};

} // namespace

TEST(ValuesSent, EachValueThatCannotGoOutAsItStandsIsListedWithWhatWentOut)
{
    using S = items::RecordSettings;
    struct Case {
        const char* name;
        std::function<void(items::DFDRecord&)> edit;
        QString said;                                   // the item's line after "stored; ...: "
        std::function<void(const Rig&, const sim::Settings& live)> holds;  // what the slot holds
    };
    const Case cases[] = {
        // Nothing sent: said with what the slot holds instead, the instrument's own value.
        {"empty gain", [](items::DFDRecord& r) { r.editSettings().Gain.clear(); },
         "string 6357 [string 1005 [WGN]] [40.0]",
         [](const Rig& f, const sim::Settings& live) { EXPECT_EQ(f.stored("GN"), live.value("GN")); }},
        {"blank range", [](items::DFDRecord& r) { r.editSettings().Range = QStringLiteral("   "); },
         "string 6357 [string 1001 [WRG]] [100.0]",
         [](const Rig& f, const sim::Settings& live) { EXPECT_EQ(f.stored("RG"), live.value("RG")); }},
        // The item holds a text, which is no value: said as such, not as a value it lacks.
        {"a status word for the reject", [](items::DFDRecord& r) { r.editSettings().Reject = QStringLiteral("NACK"); },
         "string 6367 [string 1040 [WRJ]] [NACK]",
         [](const Rig& f, const sim::Settings& live) { EXPECT_EQ(f.stored("RJ"), live.value("RJ")); }},
        // "N/A", kept for a setting the item's model lacks, is listed like an empty value.
        {"N/A gain", [](items::DFDRecord& r) { r.editSettings().Gain = QStringLiteral("N/A"); },
         "string 6358 [string 1005 [WGN]] [40.0]",
         [](const Rig& f, const sim::Settings& live) { EXPECT_EQ(f.stored("GN"), live.value("GN")); }},
        {"N/A delay", [](items::DFDRecord& r) { r.editSettings().Delay = QStringLiteral("N/A"); },
         "string 6358 [string 1002 [WTD]] [",
         [](const Rig& f, const sim::Settings& live) { EXPECT_EQ(f.stored("TD"), live.value("TD")); }},
        {"N/A label", [](items::DFDRecord& r) { r.editSettings().NoteLabel = QStringLiteral("N/A"); },
         "string 6369 [string 142 [WNL]]",
         [](const Rig& f, const sim::Settings&) { EXPECT_EQ(f.stored("NL"), ""); }},
        // A line break in a note goes out as "?", the rest as it stands.
        {"a line break in the note", [](items::DFDRecord& r) { r.editSettings().NoteText = QStringLiteral("TOP\r\nEDGE"); },
         "string 6307 [string 146 [WNN]] [TOP??EDGE]",
         [](const Rig& f, const sim::Settings&) { EXPECT_EQ(f.stored("NN"), "TOP??EDGE"); }},
        {"a label longer than its field", [](items::DFDRecord& r) { r.editSettings().NoteLabel = QStringLiteral("FLANGE-WELD"); },
         "string 6307 [string 142 [WNL]] [FLANGE-W]",
         [](const Rig& f, const sim::Settings&) { EXPECT_EQ(f.stored("NL"), "FLANGE-W"); }},
        {"a character the instrument cannot show", [](items::DFDRecord& r) { r.editSettings().NoteText = QStringLiteral("Weld \u20AC5"); },
         "string 6307 [string 146 [WNN]] [Weld ?5]",
         [](const Rig& f, const sim::Settings&) { EXPECT_EQ(f.stored("NN"), "Weld ?5"); }},
        {"ten TCG points",
         [](items::DFDRecord& r) {
             S& s = r.editSettings();
             for (int k = 1; k <= 10; ++k) {
                 s.TcgX[static_cast<std::size_t>(k)] = QString::number(10 * k);
                 s.TcgY[static_cast<std::size_t>(k)] = QString::number(k);
             }
             s.TcgPointCount = QStringLiteral(" 10");
             r.TcgPresent = true;
         },
         "string 6308 [string 6147 [WYP]] [9]",
         [](const Rig& f, const sim::Settings&) { EXPECT_EQ(f.instrument.state.panels.at(kTarget).settings.tcgPoints.size(), 9u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig f;
        items::DFDRecord item = f.store.Panels[1];
        c.edit(item);
        f.store.WorkItems[kTarget] = item;
        const sim::Settings live = f.instrument.state.live;
        f.port.clearTranscript();
        const TransferReport r = UploadPanels(f.env, kTarget, kTarget, 0);
        ASSERT_TRUE(r.completed) << r.errorText.toStdString();
        EXPECT_EQ(r.transferred, std::vector<int>{kTarget}) << "stored, and ticked";
        ASSERT_EQ(f.dialogs.messages.size(), 1u);
        EXPECT_EQ(f.dialogs.messages[0].title, QStringLiteral("string 6143"));
        const QString line = QStringLiteral("string 152 %1 string 6305 [").arg(kTarget) + c.said;
        EXPECT_TRUE(f.dialogs.messages[0].text.contains(line)) << f.dialogs.messages[0].text.toStdString();
        c.holds(f, live);
        for (const QString& sent : f.sent())
            EXPECT_FALSE(sent == QLatin1String("WGN") || sent == QLatin1String("WRG") || sent.contains(QLatin1String("NACK")))
                << "no bare write of a value: " << sent.toStdString();
    }
}

// An item as the instrument gave it goes out as it stands: nothing to say.
TEST(ValuesSent, AnItemAsReadGoesOutWithoutAWord)
{
    Rig f;
    f.store.WorkItems[kTarget] = f.store.Panels[1];
    const TransferReport r = UploadPanels(f.env, kTarget, kTarget, 0);
    ASSERT_TRUE(r.completed);
    EXPECT_TRUE(r.sentInstead.empty());
    EXPECT_TRUE(f.dialogs.messages.empty()) << f.dialogs.messages[0].text.toStdString();
}

// A gain the item leaves unsent ("N/A" for a setting its model lacks, or no value) is said
// with what the slot really holds: the item's reference gain where it has DAC points (the
// DAC writer sends that for the gain), the instrument's own value where it was read, and
// where its read was refused, that it could not be read, never a value the box cannot know.
// In English, as the user reads it.
TEST(ValuesSent, AnUnsentGainIsSaidWithWhatTheSlotHolds)
{
    struct Case {
        const char* name;
        const char* gain;       // the item's gain
        bool dacPoints;         // the item has DAC points (its reference gain is 37.0)
        bool liveGainRefused;   // the instrument refused the read of its gain when the live set-up was saved
        const char* said;       // the gain's part of the item's line
        const char* holds;      // the gain the slot holds; empty: the instrument's own
    };
    const Case cases[] = {
        {"N/A gain with DAC points", "N/A", true, false,
         "Gain [WGN]: the item holds N/A for it (a setting its model lacks), so its own value was not sent; the slot holds "
         "\"37.0\", the item's Ref [WGR], which this program also sends for it",
         "37.0"},
        {"empty gain with DAC points", "", true, false,
         "Gain [WGN]: the item holds no value for it, so none was sent; the slot holds \"37.0\", the item's Ref [WGR], "
         "which this program also sends for it",
         "37.0"},
        {"N/A gain without DAC points", "N/A", false, false,
         "Gain [WGN]: nothing was sent, the item holds N/A for it (a setting its model lacks), so the slot holds the "
         "instrument's \"40.0\" instead",
         ""},
        {"N/A gain, its live read refused", "N/A", false, true,
         "Gain [WGN]: nothing was sent, the item holds N/A for it (a setting its model lacks), so the slot holds the "
         "instrument's own value instead, which could not be read",
         ""},
        {"empty gain, its live read refused", "", false, true,
         "Gain [WGN]: nothing was sent, the item holds no value for it, so the slot holds the instrument's own value "
         "instead, which could not be read",
         ""},
        {"N/A gain with DAC points, its live read refused", "N/A", true, true,
         "Gain [WGN]: the item holds N/A for it (a setting its model lacks), so its own value was not sent; the slot holds "
         "\"37.0\", the item's Ref [WGR], which this program also sends for it",
         "37.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig f([&](sim::InstrumentState& st) {
            sim::Settings& item = st.panels.at(1).settings;
            item.values["GR"] = "37.0";
            item.dacPoints.clear();
            if (c.dacPoints)
                item.dacPoints = {{"20", "80"}, {"60", "45"}};
        });
        f.strings.english = true;
        items::DFDRecord item = f.store.Panels[1];
        ASSERT_EQ(item.DacPresent, c.dacPoints);
        item.editSettings().Gain = QLatin1String(c.gain);
        f.store.WorkItems[kTarget] = item;
        const sim::Settings live = f.instrument.state.live;
        sim::FaultPlan plan;
        if (c.liveGainRefused) {
            plan.add({"RGN", sim::FaultKind::Nak, 2, 0, 0});  // the live read and its one more try
            f.instrument.followPlan(plan);
        }
        const TransferReport r = UploadPanels(f.env, kTarget, kTarget, 0);
        ASSERT_TRUE(r.completed) << r.errorText.toStdString();
        ASSERT_EQ(r.transferred, std::vector<int>{kTarget});
        ASSERT_EQ(f.dialogs.messages.size(), 1u);
        const QString& box = f.dialogs.messages[0].text;
        EXPECT_TRUE(box.contains(QStringLiteral("Panel 9 stored; these values did not go out as they stand in the item: ")))
            << box.toStdString();
        EXPECT_TRUE(box.contains(QLatin1String(c.said))) << box.toStdString();
        EXPECT_EQ(f.stored("GN"), *c.holds ? std::string(c.holds) : live.value("GN")) << box.toStdString();
    }
}

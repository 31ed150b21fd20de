// The simulated instrument's answers, command family by command family, without the line.

#include "instrument-sim/ModelTable.h"
#include "instrument-sim/ParameterTable.h"
#include "instrument-sim/ProtocolEngine.h"
#include "instrument-sim/SimText.h"

#include <gtest/gtest.h>

namespace tovu::sim {
namespace {

// The three one-byte answers, each ended by a carriage return: acknowledged, refused, and not
// available on this model.
const std::string ACK = "\x06\r";
const std::string NAK = "\x15\r";
const std::string NA = "\x07\r";

// One simulated instrument per test. The tests change state directly and expect the engine's
// answers to follow, as RST does once panels[5] is filled.
class Instrument {
 public:
  // The seed flag asks makeInstrument for filled panel and ALog memory; tests that need occupied
  // locations pass true.
  explicit Instrument(int model = 21, bool seed = false, ProtocolOptions options = {})
      : options_(std::move(options)) {
    InstrumentSetup setup;
    setup.model = model;
    setup.seedMemory = seed;
    state = makeInstrument(setup);
    engine_ = std::make_unique<ProtocolEngine>(state, options_);
    options_.fixedClock = "02/03/2025 10:11:12";
    // Every instrument starts in remote mode, so tests send commands at once; the remote-mode test
    // leaves it with ALM first.
    ask("ARM");
  }
  // Joins the bytes of all parts of the reply and drops their pauses; streamed and timed replies
  // go through reply() instead.
  std::string ask(const std::string& line) {
    std::string out;
    for (const auto& part : engine_->handle(line)) out += part.bytes;
    return out;
  }
  // The parts kept apart, for checking a pause or the order of streamed readings.
  Reply reply(const std::string& line) { return engine_->handle(line); }
  // The comma-separated fields of a data reply, without its carriage return.
  std::vector<std::string> fields(const std::string& line) {
    std::string r = ask(line);
    // The check names the line sent, so a failure inside a parameter loop shows which command
    // broke the reply.
    EXPECT_EQ(r.back(), '\r') << line;
    r.pop_back();
    return splitCommas(r);
  }
  ProtocolOptions& options() { return options_; }
  InstrumentState state;

 private:
  ProtocolOptions options_;
  std::unique_ptr<ProtocolEngine> engine_;
};

// Builds an AWS argument of 255 pairs, each ",min,max", starting with a comma as the command
// expects. Each min is (i+offset)%50 and each max is min+100; with offset 3 the first pair is
// ",3,103".
std::string waveformArgument(int offset) {
  std::string arg;
  for (int i = 0; i < 255; ++i) arg.append(",").append(std::to_string((i + offset) % 50)).append(",").append(std::to_string((i + offset) % 50 + 100));
  return arg;
}

// Leaving remote mode refuses reads and identification alike, and both mode commands are
// acknowledged even when the mode is already set.
TEST(ProtocolEngine, CommandsNeedRemoteModeAndUnknownOnesAreRefused) {
  Instrument sim;
  EXPECT_EQ(sim.ask("ALM"), ACK);
  EXPECT_EQ(sim.ask("RGN"), NAK);
  EXPECT_EQ(sim.ask("AMD"), NAK);
  EXPECT_EQ(sim.ask("ALM"), ACK) << "leaving remote mode twice is harmless";
  EXPECT_EQ(sim.ask("ARM"), ACK);
  EXPECT_EQ(sim.ask("ARM"), ACK);
  EXPECT_EQ(sim.ask("RGN"), "GN,40.0\r");
  // Unknown codes, lower case, a write with no value or a malformed one, and out-of-range
  // arguments all get the same refusal.
  for (const char* bad : {"XYZ", "RQQ", "WQQ1", "AB", "rgn", "WGN", "WGNabc", "WPSx", "WSM 7", "WTB15"})
    EXPECT_EQ(sim.ask(bad), NAK) << bad;
  // No reply at all, not a refusal.
  EXPECT_EQ(sim.ask(""), "") << "an empty line is not a command";
  EXPECT_EQ(sim.ask("\nRGN"), "GN,40.0\r") << "a line feed left from the last line is ignored";

  // With requireRemote off, reads are answered even after leaving remote mode.
  ProtocolOptions lax;
  lax.requireRemote = false;
  Instrument open(21, false, lax);
  open.ask("ALM");
  EXPECT_EQ(open.ask("RGN"), "GN,40.0\r");
}

// Walks every parameter of the table and checks it by its kind, so a new table entry is covered
// without a new test.
TEST(ProtocolEngine, EveryParameterCodeReadsAndWritesByItsKind) {
  Instrument sim(21);
  for (const auto& p : parameterTable()) {
    const std::string code = p.code;
    SCOPED_TRACE(code);
    std::string initial = p.initial;
    if (code == "FS") initial = "5.0";  // follows the frequency choice 2
    // Text settings read back padded with blanks to their field length.
    if (p.kind == ValueKind::Text) initial.resize(p.limit, ' ');
    EXPECT_EQ(sim.ask("R" + code), code + "," + initial + "\r");
    switch (p.kind) {
      case ValueKind::Number:
        // A number may follow a blank or stand right after the code with its sign, as " 12.5" and
        // "-3" show.
        EXPECT_EQ(sim.ask("W" + code + " 12.5"), ACK);
        EXPECT_EQ(sim.ask("R" + code), code + ",12.5\r");
        EXPECT_EQ(sim.ask("W" + code + "-3"), ACK);
        EXPECT_EQ(sim.ask("R" + code), code + ",-3\r");
        EXPECT_EQ(sim.ask("W" + code + "1,2"), NAK);
        EXPECT_EQ(sim.ask("W" + code), NAK) << "a number setting needs a value";
        break;
      case ValueKind::Choice:
        // A choice's limit is its number of choices, so limit-1 is the highest accepted value;
        // limit itself, a negative, a fraction and nothing are refused.
        EXPECT_EQ(sim.ask("W" + code + std::to_string(p.limit - 1)), ACK);
        EXPECT_EQ(sim.ask("R" + code), code + "," + std::to_string(p.limit - 1) + "\r");
        for (const std::string& bad : std::vector<std::string>{std::to_string(p.limit), "-1", "1.5", ""})
          EXPECT_EQ(sim.ask("W" + code + bad), NAK) << bad;
        // Puts the starting choice back, so codes read later in the loop still find their initial
        // values.
        EXPECT_EQ(sim.ask("W" + code + " " + p.initial), ACK);
        break;
      case ValueKind::Text: {
        // "AB C" is four characters, so the read pads it with limit-4 blanks.
        EXPECT_EQ(sim.ask("W" + code + "AB C"), ACK);
        EXPECT_EQ(sim.ask("R" + code), code + "," + (std::string("AB C") + std::string(p.limit - 4, ' ')) + "\r");
        EXPECT_EQ(sim.ask("W" + code + std::string(p.limit + 5, 'x')), ACK);
        EXPECT_EQ(sim.ask("R" + code), code + "," + std::string(p.limit, 'x') + "\r") << "cut to the field";
        EXPECT_EQ(sim.ask("W" + code), ACK) << "an empty note clears it";
        EXPECT_EQ(sim.ask("R" + code), code + "," + std::string(p.limit, ' ') + "\r");
        // Outside its character set (a control byte, the 0x80..0x9F codes): a question mark;
        // the rest of ISO 8859-1 is kept.
        EXPECT_EQ(sim.ask("W" + code + "A\x80\x9F\x7F\xE9\xA0Z"), ACK);
        // Three bytes become question marks, and é and the no-break space stay, giving seven
        // characters padded with limit-7 blanks.
        EXPECT_EQ(sim.ask("R" + code), code + "," + std::string("A???\xE9\xA0Z") + std::string(p.limit - 7, ' ') + "\r");
        break;
      }
      // A write is refused and leaves the value as it was.
      case ValueKind::ReadOnly:
        EXPECT_EQ(sim.ask("W" + code + "1"), NAK);
        EXPECT_EQ(sim.ask("R" + code), code + "," + initial + "\r");
        break;
    }
  }
  // Choice 0 reports 1.0, against 5.0 for choice 2 above.
  EXPECT_EQ(sim.ask("WFR0"), ACK);
  EXPECT_EQ(sim.ask("RFS"), "FS,1.0\r") << "the reported frequency follows the choice";
}

// With the Command echo style, the first field is the whole command sent instead of the parameter
// code.
TEST(ProtocolEngine, EchoFieldCanNameTheCommand) {
  ProtocolOptions o;
  o.echo = EchoStyle::Command;
  Instrument sim(21, false, o);
  EXPECT_EQ(sim.ask("RGN"), "RGN,40.0\r");
  EXPECT_EQ(sim.ask("RST"), "RST,0\r");
  // A point list with no points answers the echo alone, here the full command.
  EXPECT_EQ(sim.ask("RRP"), "RRP\r");
  EXPECT_EQ(sim.ask("AMF").substr(0, 4), "AMF,");
  EXPECT_EQ(sim.ask("RYC").substr(0, 3), "YC,") << "the TCG curve is always tagged YC";
}

// Models below 11 answer every TCG and AGC command with the not-available byte, not a refusal.
TEST(ProtocolEngine, ModelsBelowElevenHaveNoTcgOrAgc) {
  Instrument old(5);
  for (const char* cmd : {"RYM", "RYS", "WYM1", "RYP", "WYP,1,2", "RYC", "AYC", "RSF", "RSE", "WSF1"})
    EXPECT_EQ(old.ask(cmd), NA) << cmd;
  EXPECT_EQ(old.ask("RYG"), "YG,0.0\r") << "YG is read with the calibration on every model";
  // Model 11 is the first to answer them.
  Instrument newer(11);
  EXPECT_EQ(newer.ask("RYM"), "YM,0\r");
  EXPECT_EQ(newer.ask("RSE"), "SE,80\r");
}

// For each model: the prefix its firmware reply must start with, and whether it answers RMF.
// Models without RMF refuse it.
TEST(ProtocolEngine, IdentificationAndFirmwareFollowTheModel) {
  struct Case { int model; const char* firmwarePrefix; bool second; };
  for (const Case c : {Case{1, "AMF,V2.", false}, Case{11, "AMF,V1.", false}, Case{18, "AMF,V2.", false},
                       Case{21, "AMF,V3.", true}, Case{35, "AMF,V3.", true}, Case{38, "AMF,V3.", true}}) {
    SCOPED_TRACE(c.model);
    Instrument sim(c.model);
    const std::string id = sim.ask("AMD");
    // rfind at position 0 tests that the reply starts with the model's name.
    EXPECT_EQ(id.rfind(modelName(c.model), 0), 0u) << id;
    EXPECT_EQ(id.back(), '\r');
    EXPECT_EQ(sim.ask("AMF").rfind(c.firmwarePrefix, 0), 0u);
    if (c.second) EXPECT_EQ(sim.ask("RMF").rfind("MF,V3.", 0), 0u);
    else EXPECT_EQ(sim.ask("RMF"), NAK);
    EXPECT_EQ(sim.ask("AME"), "AME,FLAWSCAN MAIN\r");
  }
  // Model 35's identification holds its number after two blanks, and its firmware text has no "1."
  // anywhere, so it cannot be taken for the older model.
  Instrument v140(35);
  EXPECT_NE(v140.ask("AMD").find("VELTRIS  140"), std::string::npos);
  EXPECT_EQ(v140.ask("AMF").find("1."), std::string::npos) << "the later 140 must not read as the old one";

  // With echoRawReplies, the identification and time stamp replies start with the command and a
  // comma.
  ProtocolOptions raw;
  raw.echoRawReplies = true;
  Instrument echoing(21, false, raw);
  EXPECT_EQ(echoing.ask("AMD").rfind("AMD,VELTRIS 150", 0), 0u);
  EXPECT_EQ(echoing.ask("ATS").rfind("ATS,", 0), 0u);
}

// The unbanked model refuses both location lists, even with its memory seeded.
TEST(ProtocolEngine, LocationListsOnBankedInstrumentsOnly) {
  Instrument unbanked(3, true);
  EXPECT_EQ(unbanked.ask("APL"), NAK);
  EXPECT_EQ(unbanked.ask("AWL"), NAK);

  Instrument banked(21, true);
  for (const char* cmd : {"APL", "AWL"}) {
    const auto fields = banked.fields(cmd);
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields[0], cmd);
    // The expected list is the echo, then each occupied location in the order the state's map
    // holds them.
    const auto& memory = std::string(cmd) == "APL" ? banked.state.panels : banked.state.alogs;
    std::vector<std::string> expected{cmd};
    for (const auto& [n, item] : memory) expected.push_back(std::to_string(n));
    EXPECT_EQ(fields, expected);
  }
  // An unseeded instrument has no occupied location, so only the echo comes back.
  Instrument empty(21, false);
  EXPECT_EQ(empty.ask("APL"), "APL\r") << "no occupied location: the echo alone";
}

// RST answers whether the selected panel location is occupied. It reads the state as it is now, so
// filling location 5 from the test turns it from 0 to 1.
TEST(ProtocolEngine, SelectingAndTestingLocations) {
  Instrument sim(3);  // 20 panels, 100 ALogs
  EXPECT_EQ(sim.ask("WPS 5"), ACK);
  EXPECT_EQ(sim.ask("RST"), "ST,0\r");
  sim.state.panels[5] = {};
  EXPECT_EQ(sim.ask("RST"), "ST,1\r");
  // The highest accepted location equals the memory size: 20 panels and 100 ALogs for this model.
  // Negatives are refused.
  EXPECT_EQ(sim.ask("WPS 21"), NAK) << "beyond the panel memory";
  EXPECT_EQ(sim.ask("WPS 20"), ACK);
  EXPECT_EQ(sim.ask("WPS1"), ACK) << "a literal argument without the sign blank";
  EXPECT_EQ(sim.ask("WAS 100"), ACK);
  EXPECT_EQ(sim.ask("WAS 101"), NAK);
  EXPECT_EQ(sim.ask("WAS -1"), NAK);
  EXPECT_EQ(sim.ask("RAT"), "AT,0\r");
}

// WSM registers an action on the selected location (0 store, 1 recall, 2 delete), and only ADP
// carries it out.
TEST(ProtocolEngine, PanelStoreRecallAndDeleteTakeEffectWhenCompleted) {
  Instrument sim(21);
  EXPECT_EQ(sim.ask("WGN 55.5"), ACK);
  EXPECT_EQ(sim.ask("WNLWELD 4"), ACK);
  EXPECT_EQ(sim.ask("WPS 3"), ACK);
  EXPECT_EQ(sim.ask("WSM 0"), ACK);
  EXPECT_EQ(sim.state.panels.count(3), 0u) << "nothing stored before the completion";
  const Reply done = sim.reply("ADP");
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0].bytes, ACK);
  // A single acknowledgement, and its pause is what a client has to wait out.
  EXPECT_GT(done[0].pauseMs, 0) << "a memory action keeps the instrument busy";
  ASSERT_EQ(sim.state.panels.count(3), 1u);
  EXPECT_EQ(sim.state.panels[3].settings.value("GN"), "55.5");
  EXPECT_FALSE(sim.state.panels[3].trace) << "panels hold no trace";

  EXPECT_EQ(sim.ask("WGN 20"), ACK);
  EXPECT_EQ(sim.ask("WPS 3"), ACK);
  EXPECT_EQ(sim.ask("WSM 1"), ACK);
  // Before the completion, the live gain is still the one written last.
  EXPECT_EQ(sim.ask("RGN"), "GN,20\r") << "recall completes with ADP";
  EXPECT_EQ(sim.ask("ADP"), ACK);
  EXPECT_EQ(sim.ask("RGN"), "GN,55.5\r");
  // "WELD 4" is six characters and reads back with two blanks, filling its field.
  EXPECT_EQ(sim.ask("RNL"), "NL,WELD 4  \r") << "notes answer in their full field length";

  EXPECT_EQ(sim.ask("WPS 4"), ACK);
  // A recall of an empty location is refused at registration, not at completion.
  EXPECT_EQ(sim.ask("WSM 1"), NAK) << "nothing to recall";
  EXPECT_EQ(sim.ask("WPS 3"), ACK);
  EXPECT_EQ(sim.ask("WSM 2"), ACK);
  EXPECT_EQ(sim.ask("ADP"), ACK);
  EXPECT_EQ(sim.state.panels.count(3), 0u);
  // ADP with nothing outstanding is still acknowledged.
  EXPECT_EQ(sim.ask("ADP"), ACK) << "nothing outstanding counts as done";
}

// A registered action not completed stays registered, on its own location, across the end of
// the connection, until a completion carries it out or another registration replaces it.
TEST(ProtocolEngine, ARegisteredActionWaitsForTheNextCompletionAcrossConnections) {
  // The seeded memory holds panel 1, which the delete registered below is aimed at.
  Instrument sim(21, true);
  ASSERT_EQ(sim.state.panels.count(1), 1u);
  EXPECT_EQ(sim.ask("WPS 1"), ACK);
  EXPECT_EQ(sim.ask("WSM 2"), ACK);
  EXPECT_EQ(sim.ask("WPS 5"), ACK) << "another location selected";
  EXPECT_EQ(sim.ask("ALM"), ACK);
  EXPECT_EQ(sim.ask("ARM"), ACK);
  // The end-state text lists the action still outstanding after the reconnection.
  EXPECT_NE(endStateText(sim.state).find("registered panel delete 1\n"), std::string::npos) << endStateText(sim.state);
  EXPECT_EQ(sim.state.panels.count(1), 1u) << "not carried out yet";
  EXPECT_EQ(sim.ask("WAS 0"), ACK);
  // An ALog delete of location 0 erases every ALog when ADA completes it, while the panel delete
  // waits for ADP.
  EXPECT_EQ(sim.ask("WAM 2"), ACK);
  EXPECT_EQ(sim.ask("ADA"), ACK);
  EXPECT_TRUE(sim.state.alogs.empty());
  EXPECT_EQ(sim.state.panels.count(1), 1u) << "an ALog completion leaves the panel action";
  EXPECT_EQ(sim.ask("ADP"), ACK);
  EXPECT_EQ(sim.state.panels.count(1), 0u) << "the later completion deletes the location it was registered for";
  EXPECT_EQ(sim.state.panels.count(5), 0u);
  EXPECT_EQ(endStateText(sim.state).find("registered"), std::string::npos);

  // A store registered for 11 stores the live set-up there when completed after a reconnection.
  EXPECT_EQ(sim.ask("WGN 23.0"), ACK);
  EXPECT_EQ(sim.ask("WPS 11"), ACK);
  EXPECT_EQ(sim.ask("WSM 0"), ACK);
  EXPECT_EQ(sim.ask("WPS 1"), ACK);
  EXPECT_EQ(sim.ask("ALM"), ACK);
  EXPECT_EQ(sim.ask("ARM"), ACK);
  EXPECT_EQ(sim.ask("WGN 40.0"), ACK);
  EXPECT_EQ(sim.ask("ADP"), ACK);
  ASSERT_EQ(sim.state.panels.count(11), 1u);
  // A store copies the set-up live when ADP arrives, not the one live when WSM was sent.
  EXPECT_EQ(sim.state.panels[11].settings.value("GN"), "40.0") << "the live set-up of the time of the completion";
  EXPECT_EQ(sim.state.panels.count(1), 0u);

  // A new registration takes the place of one left.
  EXPECT_EQ(sim.ask("WPS 11"), ACK);
  // The delete on 11 is replaced by the store on 12 before any completion, so 11 survives.
  EXPECT_EQ(sim.ask("WSM 2"), ACK);
  EXPECT_EQ(sim.ask("WPS 12"), ACK);
  EXPECT_EQ(sim.ask("WSM 0"), ACK);
  EXPECT_EQ(sim.ask("ADP"), ACK);
  EXPECT_EQ(sim.state.panels.count(11), 1u) << "the delete was replaced";
  EXPECT_EQ(sim.state.panels.count(12), 1u);
}

// Location 0 takes only the delete, which empties the whole memory of its own kind.
TEST(ProtocolEngine, LocationZeroErasesTheWholeMemoryOnly) {
  Instrument sim(21, true);
  ASSERT_FALSE(sim.state.panels.empty());
  ASSERT_FALSE(sim.state.alogs.empty());
  EXPECT_EQ(sim.ask("WPS 0"), ACK);
  EXPECT_EQ(sim.ask("WSM 0"), NAK);
  EXPECT_EQ(sim.ask("WSM 1"), NAK);
  EXPECT_EQ(sim.ask("WSM 2"), ACK);
  EXPECT_EQ(sim.ask("ADP"), ACK);
  EXPECT_TRUE(sim.state.panels.empty());
  EXPECT_FALSE(sim.state.alogs.empty()) << "panel erase leaves the ALogs";
  EXPECT_EQ(sim.ask("WAS 0"), ACK);
  EXPECT_EQ(sim.ask("WAM 2"), ACK);
  EXPECT_EQ(sim.ask("ADA"), ACK);
  EXPECT_TRUE(sim.state.alogs.empty());
}

// An AWS upload sent before ADA gives the stored ALog its trace in place of the shown one. WFP
// selects the live trace (0) or the recalled one (1).
TEST(ProtocolEngine, ALogStoreKeepsTheUploadedTraceAndRecallShowsIt) {
  Instrument sim(21);
  EXPECT_EQ(sim.ask("WAS 7"), ACK);
  EXPECT_EQ(sim.ask("WAM 0"), ACK);
  EXPECT_EQ(sim.ask("AWS" + waveformArgument(3)), ACK);
  EXPECT_EQ(sim.ask("ADA"), ACK);
  EXPECT_EQ(sim.ask("WFP 0"), ACK);
  ASSERT_EQ(sim.state.alogs.count(7), 1u);
  const StoredItem stored = sim.state.alogs[7];
  ASSERT_TRUE(stored.trace);
  for (int i = 0; i < 255; ++i) {
    EXPECT_EQ(stored.trace->min[i], (i + 3) % 50);
    EXPECT_EQ(stored.trace->max[i], (i + 3) % 50 + 100);
  }
  // The upload fills samples 0 to 254, and sample 255 stays zero.
  EXPECT_EQ(stored.trace->max[255], 0) << "the upload carries samples 0 to 254";
  // The stamp comes from the fixed clock set in the constructor.
  EXPECT_EQ(stored.timeStamp, "02/03/2025 10:11:12");

  // A store without an upload keeps what the instrument shows.
  EXPECT_EQ(sim.ask("WAS 8"), ACK);
  EXPECT_EQ(sim.ask("WAM 0"), ACK);
  EXPECT_EQ(sim.ask("ADA"), ACK);
  ASSERT_TRUE(sim.state.alogs[8].trace);
  // The earlier upload is not used again: location 8 gets the shown trace.
  EXPECT_NE(*sim.state.alogs[8].trace, *stored.trace);

  // Recall: the trace, the time stamp and the readings are the stored item's.
  const auto live = sim.fields("AWT");
  EXPECT_EQ(sim.ask("WFP 1"), ACK);
  EXPECT_EQ(sim.ask("WAS 7"), ACK);
  EXPECT_EQ(sim.ask("WAM 1"), ACK);
  EXPECT_EQ(sim.ask("ADA"), ACK);
  const auto shown = sim.fields("AWT");
  // The tag and 256 min/max pairs; fields 1 and 2 are the first pair of the upload with offset 3.
  ASSERT_EQ(shown.size(), 513u);
  EXPECT_EQ(shown[1], "3");
  EXPECT_EQ(shown[2], "103");
  // The time stamp reply has no echo field.
  EXPECT_EQ(sim.ask("ATS"), "02/03/2025 10:11:12\r");
  EXPECT_EQ(sim.ask("ACD"), "ACD," + stored.settings.value("CD") + "\r");
  EXPECT_EQ(sim.ask("ASH"), "ASH," + stored.settings.value("SH") + "\r");
  EXPECT_EQ(sim.ask("WFP 0"), ACK);
  EXPECT_EQ(sim.fields("AWT"), live) << "back to the live trace";
}

// Refused forms: no leading comma, an extra value, the last value missing, a bare comma, a value
// that is not a number, and the last max 104 grown to 1040000000. None of them leaves an upload
// behind.
TEST(ProtocolEngine, MalformedWaveformUploadsAreRefused) {
  Instrument sim(21);
  const std::string good = waveformArgument(0);
  for (const std::string& bad : {good.substr(1), good + ",4", good.substr(0, good.rfind(',')), std::string(","),
                                good.substr(0, good.size() - 3) + ",x", good + "0000000"}) {
    EXPECT_EQ(sim.ask("AWS" + bad), NAK) << bad.size();
  }
  EXPECT_FALSE(sim.state.uploadedTrace);
}

TEST(ProtocolEngine, ArrayRepliesHaveTheirTagsAndSizes) {
  struct Case { const char* command; const char* tag; std::size_t fields; };
  for (int model : {3, 21}) {  // firmware 2 and firmware 3
    Instrument sim(model);
    // Three DAC points: 20 at 80, 120 at 40, 200 at 20.
    EXPECT_EQ(sim.ask("WRP,20,80,120,40,200,20"), ACK);
    for (const Case c : {Case{"AWT", "AWT", 513}, Case{"ADC", "ADC", 513}, Case{"AAC", "AAC", 513}}) {
      const auto f = sim.fields(c.command);
      ASSERT_EQ(f.size(), c.fields) << c.command;
      EXPECT_EQ(f[0], c.tag);
      // Every field after the tag must be a number.
      for (std::size_t i = 1; i < f.size(); ++i) ASSERT_TRUE(isNumberText(f[i])) << c.command << i;
    }
    const auto dac = sim.fields("ADC");
    // Field 2i+1 is the first value of pair i and 2i+2 the second, so this is the second value of
    // pair 254.
    const bool marked = dac[2 * 254 + 2] == "-1";
    EXPECT_EQ(marked, model == 21) << "firmware 3 marks its DAC curve with -1";
    // Pair 10 lies before the first point at 20, so it holds 255.
    EXPECT_EQ(dac[2 * 10 + 1], "255") << "no curve before the first point";
    EXPECT_EQ(dac[2 * 20 + 1], model == 21 ? "2" : "160") << "the first point: 80 % (firmware 2) or 80 dB (firmware 3)";
  }
  Instrument tcg(21);
  // Two TCG points, 0 dB at 10 and 20 dB at 200, which the samples read at fields 10 and 200.
  EXPECT_EQ(tcg.ask("WYP,10,0,200,20"), ACK);
  for (const char* cmd : {"AYC", "RYC"}) {
    const auto f = tcg.fields(cmd);
    ASSERT_EQ(f.size(), 256u) << "the tag and samples 1 to 255";
    EXPECT_EQ(f[0], "YC");
    EXPECT_EQ(f[10], "0");
    EXPECT_EQ(f[200], "200") << "20 dB in tenths";
  }
}

TEST(ProtocolEngine, DacAndTcgPointLists) {
  Instrument sim(21);
  // With no points, RRP answers "RP\r" and nothing more.
  EXPECT_EQ(sim.ask("RRP"), "RP\r") << "no points: the echo alone, shorter than any point list";
  // A blank after a comma is accepted and is not kept in the reply.
  EXPECT_EQ(sim.ask("WRP,10,80,50, 40"), ACK);
  EXPECT_EQ(sim.ask("RRP"), "RP,10,80,50,40\r");
  std::string ten, eleven;
  // Ten points (20,30) to (200,30); eleven adds (240,10). The eleventh is one too many for either
  // list.
  for (int i = 1; i <= 10; ++i) ten.append(",").append(std::to_string(i * 20)).append(",30");
  eleven = ten + ",240,10";
  EXPECT_EQ(sim.ask("WYP" + ten), ACK);
  EXPECT_EQ(sim.state.live.tcgPoints.size(), 10u);
  // Also refused: an odd count of values, a list without its leading comma, and values that are
  // not numbers.
  for (const std::string& bad : {eleven, std::string(",10"), std::string("10,80"), std::string(",a,b")}) {
    EXPECT_EQ(sim.ask("WRP" + bad), NAK) << bad;
    EXPECT_EQ(sim.ask("WYP" + bad), NAK) << bad;
  }
  EXPECT_EQ(sim.state.live.dacPoints.size(), 2u) << "a refused list leaves the points";
  // The command alone, or with a bare comma, is no list of the protocol's form.
  for (const char* bare : {"WRP", "WYP", "WRP,", "WYP ,"}) EXPECT_EQ(sim.ask(bare), NAK) << bare;
  EXPECT_EQ(sim.state.live.dacPoints.size(), 2u);
  EXPECT_EQ(sim.state.live.tcgPoints.size(), 10u);
  // For a model without TCG, the not-available byte comes before any check of the list.
  EXPECT_EQ(Instrument(5).ask("WYP"), NA) << "a model without TCG has no list to clear";
}

TEST(ProtocolEngine, AnInstrumentThatTakesTheBareListAsEmptyClearsThePoints) {
  ProtocolOptions accepting;
  // With acceptEmptyPointList, the same bare forms are taken as an empty list.
  accepting.acceptEmptyPointList = true;
  Instrument sim(21, false, accepting);
  ASSERT_EQ(sim.ask("WRP,10,80,50,40"), ACK);
  ASSERT_EQ(sim.ask("WYP,10,0,200,20"), ACK);
  // The empty list (the command alone, or a bare comma) removes them, and a STORE then
  // stores none.
  EXPECT_EQ(sim.ask("WRP"), ACK);
  EXPECT_EQ(sim.ask("WYP,"), ACK);
  EXPECT_TRUE(sim.state.live.dacPoints.empty());
  EXPECT_TRUE(sim.state.live.tcgPoints.empty());
  EXPECT_EQ(sim.ask("RRP"), "RP\r");
  EXPECT_EQ(sim.ask("WPS 7"), ACK);
  EXPECT_EQ(sim.ask("WSM 0"), ACK);
  EXPECT_EQ(sim.ask("ADP"), ACK);
  // The panel stored after the clearing holds no DAC points.
  EXPECT_TRUE(sim.state.panels.at(7).settings.dacPoints.empty());
}

// With detection 3 (RF), a level written is read back as 2×written−100: 80 reads 60 and 77.5 reads
// 55.
TEST(ProtocolEngine, GateLevelsWrittenInRfDetectionAreRescaled) {
  Instrument sim(21);
  EXPECT_EQ(sim.ask("WLA60"), ACK);
  EXPECT_EQ(sim.ask("RLA"), "LA,60\r");
  EXPECT_EQ(sim.ask("WDT3"), ACK);
  EXPECT_EQ(sim.ask("WLA 80"), ACK);
  EXPECT_EQ(sim.ask("RLA"), "LA,60\r") << "80 on the rectified scale is 60 % RF";
  EXPECT_EQ(sim.ask("WLB 77.5"), ACK);
  EXPECT_EQ(sim.ask("RLB"), "LB,55\r");
  EXPECT_EQ(sim.ask("WSA 80"), ACK);
  // SA is not a level, so it is stored as written.
  EXPECT_EQ(sim.ask("RSA"), "SA,80\r") << "only levels";

  // With rfLevelScale off, the level is kept as written.
  ProtocolOptions o;
  o.rfLevelScale = false;
  Instrument plain(21, false, o);
  plain.ask("WDT3");
  plain.ask("WLA 80");
  EXPECT_EQ(plain.ask("RLA"), "LA,80\r");
}

TEST(ProtocolEngine, Privileges) {
  Instrument sim(21);
  // SR is accepted up to 100 and AR up to 800. Both need a value.
  EXPECT_EQ(sim.ask("RSR"), "SR,0\r");
  EXPECT_EQ(sim.ask("WSR 7"), ACK);
  EXPECT_EQ(sim.ask("RSR"), "SR,7\r");
  EXPECT_EQ(sim.ask("WAR 800"), ACK);
  EXPECT_EQ(sim.ask("RAR"), "AR,800\r");
  EXPECT_EQ(sim.ask("WAR 801"), NAK);
  EXPECT_EQ(sim.ask("WSR 101"), NAK);
  EXPECT_EQ(sim.ask("WSR"), NAK);
  EXPECT_EQ(sim.ask("WZZ 5"), ACK);
  // Only 10 is kept as written; any other value reads 0.
  EXPECT_EQ(sim.ask("RZZ"), "ZZ,0\r") << "anything but supervisor is operator";
  EXPECT_EQ(sim.ask("WZZ10"), ACK);
  EXPECT_EQ(sim.ask("RZZ"), "ZZ,10\r");

  // Model 3 answers every privilege command with the not-available byte.
  Instrument none(3);
  for (const char* cmd : {"RSR", "RAR", "RZZ", "WSR 1", "WAR 1", "WZZ 10"}) EXPECT_EQ(none.ask(cmd), NA) << cmd;
}

TEST(ProtocolEngine, ThicknessLogStreamsTheSelectedBlock) {
  Instrument sim(21);
  // Three readings; the first field of each is the block that WTB selects.
  sim.state.thickness = {{1, 2, 1, "0", "5920", "10.2"}, {3, 1, 1, "0", "5920", "9.8"}, {3, 2, 2, "0", "5920", "11.0"}};
  EXPECT_EQ(sim.ask("WTL0"), ACK);
  EXPECT_EQ(sim.ask("WTB3"), ACK);
  // Only the two readings of block 3 are streamed, each as its own part, then "complete".
  const Reply stream = sim.reply("ATT0");
  ASSERT_EQ(stream.size(), 3u);
  EXPECT_EQ(stream[0].bytes, "3,1,1,0,5920,9.8\r");
  EXPECT_EQ(stream[1].bytes, "3,2,2,0,5920,11.0\r");
  EXPECT_EQ(stream[2].bytes, "complete\r");
  EXPECT_GT(stream[1].pauseMs, 0) << "readings come one by one";
  // Block 14 is accepted and holds no readings, so only "complete" comes. Block 0 is refused.
  EXPECT_EQ(sim.ask("WTB14"), ACK);
  EXPECT_EQ(sim.ask("ATT0"), "complete\r");
  EXPECT_EQ(sim.ask("WTB0"), NAK);
}

TEST(ProtocolEngine, RemainingCommands) {
  Instrument sim(21);
  // ARD takes 0 and 2 and refuses 5.
  EXPECT_EQ(sim.ask("ARD0"), ACK);
  EXPECT_EQ(sim.ask("ARD 2"), ACK);
  EXPECT_EQ(sim.ask("ARD5"), NAK);
  EXPECT_EQ(sim.ask("WRT 12"), ACK);
  EXPECT_EQ(sim.ask("RYT"), "YT,12\r") << "WRT writes YT";
  EXPECT_EQ(sim.ask("RYA7"), "YA,0\r") << "a read ignores an argument";
  // With nothing recalled, ATS gives the fixed clock, ACD reads 0.00 and ASH reads 255.
  EXPECT_EQ(sim.ask("ATS"), "02/03/2025 10:11:12\r") << "nothing recalled: the clock";
  EXPECT_EQ(sim.ask("ACD"), "ACD,0.00\r");
  EXPECT_EQ(sim.ask("ASH"), "ASH,255\r") << "no reading";
}

}  // namespace
}  // namespace tovu::sim

namespace tovu::sim {
namespace {

// The value of a data reply: everything after the echo field (notes may hold commas).
std::string valueOf(const std::string& reply) {
  // Takes everything after the first comma and drops the final carriage return: "NL,A,B  \r" gives
  // "A,B  ". A reply with no comma, such as ACK, gives an empty string.
  const auto comma = reply.find(',');
  return comma == std::string::npos ? std::string() : reply.substr(comma + 1, reply.size() - comma - 2);
}

// For each of the first twelve seeded ALogs: recall it, read each writable setting and point list,
// write them into a fresh instrument, and upload the shown trace there. The ALog stored from these
// reads must then equal the original.
TEST(ProtocolEngine, WhatIsReadFromAStoredItemWritesBackIntoAnEqualItem) {
  for (int model : {3, 21}) {
    Instrument source(model, true);
    int checked = 0;
    // Walks a copy of the state, so commands sent to the source cannot change the map being
    // walked.
    for (const auto& [location, original] : InstrumentState(source.state).alogs) {
      if (++checked > 12) break;
      SCOPED_TRACE("model " + std::to_string(model) + " ALog " + std::to_string(location));
      const std::string n = " " + std::to_string(location);
      ASSERT_EQ(source.ask("WFP 1"), ACK);
      ASSERT_EQ(source.ask("WAS" + n), ACK);
      ASSERT_EQ(source.ask("WAM 1"), ACK);
      ASSERT_EQ(source.ask("ADA"), ACK);

      Instrument target(model, false);
      for (const auto& p : parameterTable()) {
        const std::string reply = source.ask(std::string("R") + p.code);
        // Skips codes this model lacks, which answer not-available, and read-only ones, which
        // refuse any write.
        if (reply == NA || p.kind == ValueKind::ReadOnly) continue;
        std::string value = valueOf(reply);
        // Levels in RF detection go back on the rectified scale.
        if (p.code[0] == 'L' && numberOf(target.state.live.value("DT")) == 3.0)
          value = " " + shortNumber((numberOf(value) + 100.0) / 2.0);
        ASSERT_EQ(target.ask("W" + std::string(p.code) + value), ACK) << p.code << value;
      }
      for (const char* points : {"RP", "YP"}) {
        const std::string reply = source.ask(std::string("R") + points);
        // A reply longer than "RP\r" has points. Cutting the two-letter tag and the carriage
        // return leaves ",10,80…", the argument form WRP and WYP take.
        if (reply.size() > 3) {
          ASSERT_EQ(target.ask(std::string("W") + points + reply.substr(2, reply.size() - 3)), ACK);
        }
      }
      const auto trace = source.fields("AWT");
      std::string upload;
      // Pair i sits at fields 2i+1 and 2i+2; samples 0 to 254 make the 255-pair upload.
      for (int i = 0; i < 255; ++i) upload += "," + trace[2 * i + 1] + "," + trace[2 * i + 2];
      ASSERT_EQ(target.ask("WAS" + n), ACK);
      ASSERT_EQ(target.ask("WAM 0"), ACK);
      ASSERT_EQ(target.ask("AWS" + upload), ACK);
      ASSERT_EQ(target.ask("ADA"), ACK);

      const StoredItem& copy = target.state.alogs.at(location);
      EXPECT_EQ(copy.settings, original.settings);
      for (int i = 0; i < 255; ++i) {
        ASSERT_EQ(copy.trace->min[i], original.trace->min[i]) << i;
        ASSERT_EQ(copy.trace->max[i], original.trace->max[i]) << i;
      }
      // The recalled stamp is the stored one, not the fixed clock.
      EXPECT_EQ(source.ask("ATS"), original.timeStamp + "\r");
    }
    // The seeded memory of each model must give at least four ALogs to compare.
    EXPECT_GT(checked, 3);
  }
}

}  // namespace
}  // namespace tovu::sim

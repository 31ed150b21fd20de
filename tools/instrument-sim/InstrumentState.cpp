/*
 * Builds a fresh simulated instrument and turns a finished one back into text for tests.
 * makeInstrument takes identity strings from the model's generation and starts the live settings
 * from defaultSettings. When asked, it fills panel memory, ALog memory and the thickness log from
 * one SeedRandom, so every draw depends only on the seed and the order of the draws. seededItem
 * varies a default settings set value by value and, for ALogs, adds a trace and its gate reading.
 * seedLocations decides which locations get an item, while endStateText and displayFrozen read a
 * state back.
 */
#include "InstrumentState.h"

#include "ModelTable.h"
#include "ParameterTable.h"
#include "SignalModel.h"
#include "SimText.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace tovu::sim {

// An absent code gives an empty text, so a caller cannot tell a missing setting from one stored
// empty.
std::string Settings::value(const std::string& code) const {
  const auto it = values.find(code);
  return it == values.end() ? std::string() : it->second;
}

// Takes the text before the first blank and reads a number from its first digit or dot onward.
// "V3.10 ..." gives the token "V3.10", then "3.10", so 3.1. An empty firmware, or one with no
// digit or dot in its first token, gives 0.0.
double InstrumentState::firmwareFigure() const {
  const std::string token = firmware.substr(0, firmware.find(' '));
  const auto digit = token.find_first_of("0123456789.");
  return digit == std::string::npos ? 0.0 : numberOf(token.substr(digit));
}

// Only parameters whose feature the model has get an entry. The others stay absent, which the
// protocol answers as not available.
Settings defaultSettings(int model) {
  Settings s;
  for (const auto& p : parameterTable())
    if (modelHasFeature(model, p.feature)) s.values[p.code] = p.initial;
  return s;
}

namespace {

// Reproducible across platforms, unlike the standard distributions.
class SeedRandom {
 public:
  // Each draw advances a 32-bit state by a multiply-add with unsigned wraparound, so a seed yields
  // the same sequence on every platform. Every call consumes one step, so adding, removing or
  // reordering a draw in the seeding code changes everything drawn after it for that seed.
  explicit SeedRandom(unsigned seed) : state_(seed * 747796405u + 2891336453u) {}
  unsigned below(unsigned n) {
    state_ = state_ * 1664525u + 1013904223u;
    // Drops the low 8 bits before the modulo. below(0) yields 0 but still advances the state.
    return n == 0 ? 0 : (state_ >> 8) % n;
  }
  // Since below(100) gives 0 to 99, chance(0) never holds and chance(100) always does.
  bool chance(unsigned percent) { return below(100) < percent; }
  template <typename T, std::size_t N>
  const T& pick(const T (&items)[N]) { return items[below(N)]; }

 private:
  unsigned state_;
};

std::string stampText(long long secondsSinceEpoch) {
  using namespace std::chrono;
  // The seconds are read as UTC and split into calendar day and time of day. They are printed day
  // first as DD/MM/YYYY HH:MM:SS, the same layout as ProtocolEngine::now.
  const sys_seconds t{seconds{secondsSinceEpoch}};
  const auto day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss hms{t - day};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04d %02d:%02d:%02d", unsigned(ymd.day()),
                unsigned(ymd.month()), int(ymd.year()), int(hms.hours().count()),
                int(hms.minutes().count()), int(hms.seconds().count()));
  return buffer;
}

const char* const kLabels[] = {"WELD 12", "PIPE-A", "FLANGE", "NOZ 3", "BASE", "T-JOINT", "PLATE 7", "ROOT"};
const char* const kOperators[] = {"J. HALVERSEN", "M. OKAFOR", "S. LINDQVIST", "R. DUARTE", "K. MAREK"};
const char* const kLocations[] = {"PIPE RACK 4", "TANK 2 SHELL", "BOILER DRUM", "BRIDGE GIRDER 9", "SITE B BAY 3"};
const char* const kProbes[] = {"MSEB4 4MHZ 0DEG", "WB45 2MHZ 45DEG", "SEB2 2MHZ TWIN", "MWB70 4MHZ 70DEG"};
const char* const kNotes[] = {"Root scan, no indications above reference.",
                              "Lamination check before cutting.",
                              "Indication at 2nd leg, recorded for review.",
                              "Calibrated on V1 block, couplant gel.",
                              "Re-examined after weld repair."};

// Builds one stored item for a location. It starts from the model's defaults, then adds drawn
// values for many codes, optional DAC, TCG and other blocks, name fields and a time stamp. For
// ALogs it also adds a trace.
StoredItem seededItem(int model, bool gainPoints, SeedRandom& rng, int location, bool alog,
                      unsigned seed) {
  StoredItem item;
  Settings& s = item.settings;
  s = defaultSettings(model);
  s.values.erase("FP");  // the screen's state is not stored
  const double ranges[] = {25.0, 50.0, 100.0, 200.0, 250.0};
  const double range = rng.pick(ranges);
  // Gain runs from 20.0 to 60.0 in steps of 0.5 and the reference lies 0 to 12 below it. Thickness
  // is 30 to 89 percent of the range.
  const double gain = 20.0 + 0.5 * rng.below(81);
  const double gainRef = gain - rng.below(13);
  const double thickness = range * (0.3 + rng.below(60) / 100.0);
  const char* const velocities[] = {"5920", "3240", "6320", "2730"};
  s.values["RG"] = fixedNumber(range, 1);
  s.values["TD"] = rng.chance(70) ? "0.0" : fixedNumber(rng.below(50) / 10.0, 1);
  s.values["VL"] = rng.pick(velocities);
  s.values["PZ"] = fixedNumber(rng.below(30) / 100.0, 2);
  s.values["GN"] = fixedNumber(gain, 1);
  s.values["GR"] = fixedNumber(gainRef, 1);
  s.values["FR"] = std::to_string(rng.below(6));
  s.values["DT"] = std::to_string(rng.below(4));
  s.values["RJ"] = std::to_string(rng.below(4) * 5);
  s.values["PD"] = std::to_string(rng.below(4));
  s.values["PF"] = std::to_string(rng.below(6));
  s.values["TH"] = fixedNumber(thickness, 1);
  s.values["GA"] = rng.chance(85) ? "1" : "0";
  s.values["SA"] = fixedNumber(range * (0.1 + rng.below(30) / 100.0), 1);
  s.values["WA"] = fixedNumber(range * 0.3, 1);
  s.values["LA"] = std::to_string(20 + rng.below(61));
  s.values["GB"] = std::to_string(rng.below(3));
  s.values["SB"] = fixedNumber(range * 0.6, 1);
  s.values["WB"] = fixedNumber(range * 0.2, 1);
  s.values["LB"] = std::to_string(20 + rng.below(61));
  s.values["MM"] = std::to_string(rng.below(5));
  s.values["HD"] = std::to_string(rng.below(3));
  const char* const angles[] = {"0.0", "45.0", "60.0", "70.0"};
  s.values["AG"] = rng.pick(angles);
  s.values["GT"] = std::to_string(rng.below(6));
  if (rng.chance(35)) {  // DAC recorded at falling heights along the screen
    // Draws 2 to 6 points. x spreads them over about 200 screen units with up to 9 units of
    // jitter, and each height is 55 to 84 percent of the one before, rounded.
    const int count = 2 + static_cast<int>(rng.below(5));
    double height = 80.0;
    for (int k = 0; k < count; ++k) {
      const int x = 20 + k * (200 / count) + static_cast<int>(rng.below(10));
      // With gain points, y is the gain that lifts the echo to a height of 80. The first point is
      // gainRef itself, and a height of 40 lies about 6 above it (20·log10 2). Without gain
      // points, y is the height itself.
      const std::string y = gainPoints ? fixedNumber(gainRef + 20.0 * std::log10(80.0 / height), 1)
                                       : shortNumber(height);
      s.dacPoints.emplace_back(std::to_string(x), y);
      height = std::round(height * (0.55 + rng.below(30) / 100.0));
    }
    s.values["DM"] = "1";
    s.values["CV"] = std::to_string(rng.below(7));
    s.values["DD"] = fixedNumber(rng.below(60) / 10.0, 1);
    s.values["DR"] = fixedNumber(rng.below(120) / 10.0, 1);
    s.values["DB"] = fixedNumber(gainRef, 1);
  }
  // TCG points exist only from kFirstModelWithTcg on. There are 2 to 5 points spaced 220/count
  // apart from x = 15; they start at 0 to 5 and climb 2.0 to 9.9 per step. YD keeps the value one
  // step past the last point.
  if (model >= kFirstModelWithTcg && rng.chance(25)) {
    const int count = 2 + static_cast<int>(rng.below(4));
    double db = rng.below(6);
    for (int k = 0; k < count; ++k) {
      s.tcgPoints.emplace_back(std::to_string(15 + k * (220 / count)), fixedNumber(db, 1));
      db += 2.0 + rng.below(80) / 10.0;
    }
    s.values["YM"] = "1";
    s.values["YS"] = "1";
    s.values["YD"] = fixedNumber(db, 1);
    s.values["YR"] = fixedNumber(rng.below(20) / 10.0, 1);
  }
  if (rng.chance(15)) {
    s.values["EN"] = "5";
    s.values["EK"] = fixedNumber(2.0 + rng.below(40) / 10.0, 1);
    s.values["EL"] = fixedNumber(1.0 + rng.below(5), 1);
    s.values["EC"] = fixedNumber(rng.below(200) / 10.0, 1);
    s.values["EB"] = fixedNumber(rng.below(40) / 10.0, 1);
  }
  if (model >= kFirstModelWithTcg && rng.chance(20)) {
    s.values["SF"] = "1";
    s.values["SE"] = std::to_string(40 + rng.below(50));
  }
  s.values["NL"] = rng.pick(kLabels);
  if (rng.chance(80)) s.values["NO"] = rng.pick(kOperators);
  if (rng.chance(80)) s.values["NC"] = rng.pick(kLocations);
  if (rng.chance(70)) s.values["NP"] = rng.pick(kProbes);
  if (rng.chance(60)) s.values["NN"] = rng.pick(kNotes);
  // A few days apart, in working hours of early 2025.
  item.timeStamp = stampText(1738396800LL + location * 97200LL + rng.below(28800));
  if (alog) {
    // The trace seed mixes the memory seed with the location, so each ALog has its own
    // reproducible trace. CD and SH are then taken from that trace, so the stored reading agrees
    // with it.
    item.trace = traceFor(s, seed * 10007u + static_cast<unsigned>(location));
    const auto [distance, peak] = gateReading(s, *item.trace);
    s.values["CD"] = distance;
    s.values["SH"] = peak;
  }
  return item;
}

// Location 1 is always filled. Beyond it, the fill chance falls by bank: 40 percent up to 20, 30
// up to 100, 4 up to 800 and none after. For 100 locations that is location 1 plus about 8 of
// locations 2 to 20 and about 24 of locations 21 to 100.
void seedLocations(std::map<int, StoredItem>& memory, int count, int model, bool gainPoints,
                   SeedRandom& rng, bool alog, unsigned seed) {
  for (int n = 1; n <= count; ++n) {
    const unsigned percent = n <= 20 ? 40 : (n <= 100 ? 30 : (n <= 800 ? 4 : 0));
    if (n == 1 || rng.chance(percent)) memory[n] = seededItem(model, gainPoints, rng, n, alog, seed);
  }
  // A large memory also holds a few items far beyond the first banks, the last location among them.
  if (count > 800) {
    for (int n : {801, 1234, 5000, 9999, count})
      memory[n] = seededItem(model, gainPoints, rng, n, alog, seed);
  }
}

// Blocks 1 to 3 always get readings, and blocks 4 to 14 each get them with a 25 percent chance. A
// block has 1 to 8 locations with 1 to 3 readings each, all at zero "0" and velocity "5920", with
// thicknesses from 5.0 to 24.9.
void seedThickness(std::vector<ThicknessReading>& log, SeedRandom& rng) {
  for (int block = 1; block <= 14; ++block) {
    if (block > 3 && !rng.chance(25)) continue;
    const int locations = 1 + static_cast<int>(rng.below(8));
    const int numbers = 1 + static_cast<int>(rng.below(3));
    for (int location = 1; location <= locations; ++location) {
      // Location 1 is never skipped, so every kept block holds at least one reading.
      if (location > 1 && rng.chance(15)) continue;  // a location the operator skipped
      for (int number = 1; number <= numbers; ++number)
        log.push_back({block, location, number, "0", "5920", fixedNumber(5.0 + rng.below(200) / 10.0, 1)});
    }
  }
}

}  // namespace

InstrumentState makeInstrument(const InstrumentSetup& setup) {
  InstrumentState st;
  // A model outside 0 to kModelCount - 1 falls back to model 0 instead of failing.
  st.model = (setup.model >= 0 && setup.model < kModelCount) ? setup.model : 0;
  st.generation = memoryGeneration(st.model);
  st.maxPanels = panelCount(st.generation);
  st.maxALogs = alogCount(st.generation);
  SeedRandom rng(setup.seed);
  char serial[16];
  // The serial is the first draw, from 10000 to 99999, so it depends on the seed alone and is not
  // shifted by the memory seeding that follows.
  std::snprintf(serial, sizeof serial, "%05u", 10000 + rng.below(90000));
  st.identification = modelName(st.model) + " SN " + serial;
  static const char* const kFirmware[] = {"V2.05 03/02/2001", "V3.10 12/05/2006", "V3.52 21/10/2009"};
  // An explicit firmware wins, and model 11 has its own text. Otherwise the generation indexes the
  // three-entry table, so memoryGeneration must give 0, 1 or 2 here.
  st.firmware = !setup.firmware.empty() ? setup.firmware
                : st.model == 11        ? "V1.05 11/09/1999"
                                        : kFirmware[st.generation];
  st.secondFirmware = !setup.secondFirmware.empty() ? setup.secondFirmware
                      : st.generation >= 1          ? "V3.02 12/05/2006"
                                                    : "";
  st.program = "FLAWSCAN MAIN";
  // Unset privileges default to true from generation 1 on.
  st.hasPrivileges = setup.privileges.value_or(st.generation >= 1);
  st.live = defaultSettings(st.model);
  if (setup.seedMemory) {
    // sendCurve applies the same firmware test when it asks dacCurve for gain points, so seeded
    // DAC points and sent curves follow one rule.
    const bool gainPoints = st.firmwareFigure() >= 3.0;
    // Panels, then ALogs, then the thickness log draw from one rng in this order. Swapping any two
    // changes all seeded contents after the first.
    seedLocations(st.panels, st.maxPanels, st.model, gainPoints, rng, false, setup.seed);
    seedLocations(st.alogs, st.maxALogs, st.model, gainPoints, rng, true, setup.seed);
    seedThickness(st.thickness, rng);
    // The limits are set only when memory is seeded; otherwise they keep their zero defaults.
    if (st.hasPrivileges) {
      st.panelLimit = 5;
      st.alogLimit = 20;
    }
  }
  return st;
}

bool displayFrozen(const InstrumentState& state) {
  // Frozen when FP is anything but "0", an absent FP included, or while a recalled ALog's trace is
  // still shown.
  return state.live.value("FP") != "0" || state.shownTrace.has_value();
}

std::string endStateText(const InstrumentState& state) {
  std::string out = "remote " + std::string(state.remote ? "1" : "0") + "\n";
  out += "display " + std::string(displayFrozen(state) ? "frozen" : "live") + "\n";
  // The map keeps codes sorted, which gives the ordered live lines.
  for (const auto& [code, value] : state.live.values) out += "live " + code + " " + value + "\n";
  for (const auto& [name, points] : {std::pair{"dac", &state.live.dacPoints}, std::pair{"tcg", &state.live.tcgPoints}}) {
    std::string list;
    // Points join as x,y,x,y. An empty list leaves the word, a blank and the newline.
    for (const auto& [x, y] : *points) list += (list.empty() ? "" : ",") + x + "," + y;
    out += std::string(name) + " " + list + "\n";
  }
  for (const auto& [name, registered] : {std::pair{"panel", &state.pendingPanel}, std::pair{"alog", &state.pendingALog}}) {
    // Indexed by the enum's underlying value, so the table must follow the order None, Store,
    // Recall, Delete. None prints no line.
    static const char* const kActions[] = {"", "store", "recall", "delete"};
    if (registered->action != MemoryAction::None)
      out += std::string("registered ") + name + " " + kActions[static_cast<int>(registered->action)] + " " +
             std::to_string(registered->location) + "\n";
  }
  return out;
}

}  // namespace tovu::sim

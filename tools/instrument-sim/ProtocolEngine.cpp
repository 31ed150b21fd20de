/*
 * Turns one command line of the instrument's serial protocol into a reply, reading and changing a
 * shared InstrumentState. handle strips the line, splits a three-letter command from its argument
 * and switches remote mode. It then dispatches through a fixed table of member handlers, or falls
 * back to generic R/W access to any known parameter code. Paired panel and ALog commands share
 * handlers that pick their side through isPanel. Memory actions take two steps: WSM/WAM registers
 * an action and ADP/ADA carries it out. A reply is a list of carriage-return-terminated texts,
 * each with a pause in milliseconds.
 */
#include "ProtocolEngine.h"

#include "ParameterTable.h"
#include "SignalModel.h"
#include "SimText.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>

namespace tovu::sim {

namespace {

// A status reply is one character and a carriage return, with no pause.
Reply status(char code) { return {{std::string(1, code) + "\r", 0}}; }
Reply line(const std::string& text, double pauseMs = 0) { return {{text + "\r", pauseMs}}; }

// Interleaves the two arrays as ,a0,b0,a1,b1..., with a leading comma so the command can be put
// directly in front. The loop counts a, so b must be at least as long.
template <typename Array>
std::string joinPairs(const Array& a, const Array& b) {
  std::string out;
  for (std::size_t i = 0; i < a.size(); ++i) {
    out += ',';
    out += std::to_string(a[i]);
    out += ',';
    out += std::to_string(b[i]);
  }
  return out;
}

// Uses the same leading-comma form for the point texts, which go out exactly as stored.
std::string joinPoints(const PointList& points) {
  std::string out;
  for (const auto& [x, y] : points) out += "," + x + "," + y;
  return out;
}

// Values the instrument shows for its frequency choices.
const char* const kFrequencyText[] = {"1.0", "2.25", "5.0", "10.0", "15.0", "WIDE"};

}  // namespace

ProtocolEngine::ProtocolEngine(InstrumentState& state, const ProtocolOptions& options)
    : st_(state), opt_(options) {}

Reply ProtocolEngine::handle(const std::string& text) {
  std::string cmdLine = text;
  while (!cmdLine.empty() && (cmdLine.back() == '\n' || cmdLine.back() == '\0')) cmdLine.pop_back();
  while (!cmdLine.empty() && (cmdLine.front() == '\n' || cmdLine.front() == '\0')) cmdLine.erase(0, 1);
  // An empty line gets no reply at all, not a NAK.
  if (cmdLine.empty()) return {};
  if (cmdLine.size() < 3) return status(kNak);
  const std::string command = cmdLine.substr(0, 3);
  const std::string arg = cmdLine.substr(3);

  // Remote on and off are accepted in every state, so a client can always enter remote mode even
  // while requireRemote refuses everything else.
  if (command == "ARM" || command == "ALM") {
    st_.remote = command == "ARM";
    return status(kAck);
  }
  if (opt_.requireRemote && !st_.remote) return status(kNak);

  // Built once and shared by all engines. Each handler receives the command and its argument, and
  // paired commands that share a handler tell themselves apart by the command text.
  static const std::map<std::string, Handler> kCommands = {
      {"AMD", &ProtocolEngine::identification}, {"AMF", &ProtocolEngine::firmware},
      {"RMF", &ProtocolEngine::secondFirmware}, {"AME", &ProtocolEngine::program},
      {"APL", &ProtocolEngine::locationList},   {"AWL", &ProtocolEngine::locationList},
      {"WPS", &ProtocolEngine::selectLocation}, {"WAS", &ProtocolEngine::selectLocation},
      {"RST", &ProtocolEngine::locationState},  {"RAT", &ProtocolEngine::locationState},
      {"WSM", &ProtocolEngine::memoryAction},   {"WAM", &ProtocolEngine::memoryAction},
      {"ADP", &ProtocolEngine::completeAction}, {"ADA", &ProtocolEngine::completeAction},
      {"WFP", &ProtocolEngine::freeze},         {"AWS", &ProtocolEngine::uploadTrace},
      {"AWT", &ProtocolEngine::sendTrace},      {"ADC", &ProtocolEngine::sendCurve},
      {"AAC", &ProtocolEngine::sendCurve},      {"AYC", &ProtocolEngine::sendTcgCurve},
      {"RYC", &ProtocolEngine::sendTcgCurve},   {"RRP", &ProtocolEngine::readPoints},
      {"RYP", &ProtocolEngine::readPoints},     {"WRP", &ProtocolEngine::writePoints},
      {"WYP", &ProtocolEngine::writePoints},    {"ATS", &ProtocolEngine::timeStamp},
      {"ACD", &ProtocolEngine::reading},        {"ASH", &ProtocolEngine::reading},
      {"ARD", &ProtocolEngine::units},          {"RAR", &ProtocolEngine::readPrivilege},
      {"RSR", &ProtocolEngine::readPrivilege},  {"RZZ", &ProtocolEngine::readPrivilege},
      {"WAR", &ProtocolEngine::writePrivilege}, {"WSR", &ProtocolEngine::writePrivilege},
      {"WZZ", &ProtocolEngine::writePrivilege}, {"WRT", &ProtocolEngine::writeYT},
      {"WTL", &ProtocolEngine::thicknessMode},  {"WTB", &ProtocolEngine::thicknessBlock},
      {"ATT", &ProtocolEngine::thicknessLog},
  };
  if (const auto it = kCommands.find(command); it != kCommands.end()) return (this->*it->second)(command, arg);
  // Any other R or W command whose last two letters name a parameter reads or writes that live
  // setting. For example, RGN reads GN, and for WGN everything after the three letters is the
  // value.
  if (command[0] == 'R' && findParameter(command.substr(1))) return read(command.substr(1), command);
  if (command[0] == 'W' && findParameter(command.substr(1))) return write(command.substr(1), arg);
  return status(kNak);
}

// With EchoStyle::Command the reply repeats the full command, otherwise only the code: RGN answers
// "RGN,value" or "GN,value".
Reply ProtocolEngine::data(const std::string& command, const std::string& code, const std::string& value) const {
  return line((opt_.echo == EchoStyle::Command ? command : code) + "," + value);
}

// Only the panel commands are listed, and any other paired command is taken as the ALog one. A new
// panel command therefore has to be added here.
bool ProtocolEngine::isPanel(const std::string& command) const {
  return command == "WPS" || command == "RST" || command == "WSM" || command == "ADP" || command == "APL";
}

std::string ProtocolEngine::now() const {
  // A fixed clock makes stored time stamps predictable for tests. Otherwise the local time is
  // used, in the same DD/MM/YYYY HH:MM:SS layout as the seeded stamps.
  if (!opt_.fixedClock.empty()) return opt_.fixedClock;
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%d/%m/%Y %H:%M:%S", &local);
  return buffer;
}

Reply ProtocolEngine::read(const std::string& code, const std::string& command) {
  // handle calls this only after findParameter succeeded, so p is set. A code the model lacks has
  // no live entry and answers not available.
  const ParameterInfo* p = findParameter(code);
  const auto it = st_.live.values.find(code);
  if (it == st_.live.values.end()) return status(kNotAvailable);
  std::string value = it->second;
  if (code == "FS") {
    // FS is derived from the FR choice: FR "2" answers "5.0", FR "5" answers "WIDE", and a choice
    // outside 0 to 5 answers "0.0".
    const int choice = static_cast<int>(numberOf(st_.live.value("FR")));
    value = (choice >= 0 && choice < 6) ? kFrequencyText[choice] : "0.0";
  }
  // Text values are padded with blanks, or cut, to the field's fixed length.
  if (p->kind == ValueKind::Text) value.resize(p->limit, ' ');  // fixed-length fields
  return data(command, code, value);
}

Reply ProtocolEngine::write(const std::string& code, const std::string& arg) {
  const ParameterInfo* p = findParameter(code);
  // Availability is checked before kind. A read-only code the model lacks answers not available,
  // while one it has answers NAK. Text keeps its blanks, and other kinds are trimmed before they
  // are checked.
  if (!st_.live.values.count(code)) return status(kNotAvailable);
  std::string value = p->kind == ValueKind::Text ? arg : trimmed(arg);
  switch (p->kind) {
    case ValueKind::ReadOnly: return status(kNak);
    case ValueKind::Text:
      // A fixed field of blanks: trailing blanks are no part of the text.
      if (static_cast<int>(value.size()) > p->limit) value.resize(p->limit);
      // The display's character set is ISO 8859-1 without its control codes: any other
      // byte is shown, and kept, as a question mark.
      for (char& c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || (u >= 0x7F && u < 0xA0)) c = '?';
      }
      // Trailing blanks are dropped. A value of only blanks becomes empty, because
      // find_last_not_of gives npos and npos + 1 wraps to 0.
      value.erase(value.find_last_not_of(' ') + 1);
      break;
    case ValueKind::Choice: {
      const auto choice = intArgument(value);
      // A choice must be an integer from 0 to limit - 1.
      if (!choice || *choice < 0 || *choice >= p->limit) return status(kNak);
      break;
    }
    case ValueKind::Number:
      if (!isNumberText(value)) return status(kNak);
      // In RF detection the screen runs from -100 to 100 %, but levels are written on the
      // rectified scale, 50 being the baseline.
      if (opt_.rfLevelScale && code.size() == 2 && code[0] == 'L' && numberOf(st_.live.value("DT")) == 3.0)
        value = shortNumber(2.0 * numberOf(value) - 100.0);
      break;
  }
  // Every NAK path returned before this line, so only a checked value replaces the live text.
  st_.live.values[code] = value;
  return status(kAck);
}

Reply ProtocolEngine::identification(const std::string& command, const std::string&) {
  // AMD carries the command prefix only with echoRawReplies, while AMF and AME always carry it.
  return line((opt_.echoRawReplies ? command + "," : std::string()) + st_.identification);
}

Reply ProtocolEngine::firmware(const std::string& command, const std::string&) {
  return line(command + "," + st_.firmware);
}

Reply ProtocolEngine::secondFirmware(const std::string& command, const std::string&) {
  // Generation 0, or an empty second firmware, answers NAK. The code in the reply is "MF", so
  // without command echo RMF answers "MF,...".
  if (st_.generation == 0 || st_.secondFirmware.empty()) return status(kNak);
  return data(command, "MF", st_.secondFirmware);
}

Reply ProtocolEngine::program(const std::string& command, const std::string&) {
  return line(command + "," + st_.program);
}

Reply ProtocolEngine::locationList(const std::string& command, const std::string&) {
  if (st_.generation == 0) return status(kNak);  // unbanked instruments are asked slot by slot
  std::string text = command;
  // The map keeps locations ascending. An empty memory answers the bare command.
  for (const auto& [location, item] : (command == "APL" ? st_.panels : st_.alogs)) {
    text += ',';
    text += std::to_string(location);
  }
  return line(text);
}

Reply ProtocolEngine::selectLocation(const std::string& command, const std::string& arg) {
  const bool panel = isPanel(command);
  const auto n = intArgument(arg);
  // Locations run from 0 to the memory's size. Location 0 stands for the whole memory, where only
  // a delete may later be registered.
  if (!n || *n < 0 || *n > (panel ? st_.maxPanels : st_.maxALogs)) return status(kNak);
  (panel ? st_.selectedPanel : st_.selectedALog) = *n;
  return status(kAck);
}

Reply ProtocolEngine::locationState(const std::string& command, const std::string&) {
  const bool panel = isPanel(command);
  const auto& memory = panel ? st_.panels : st_.alogs;
  // Answers 1 or 0 for whether the selected location is occupied, using the last two letters of
  // RST or RAT as the code.
  const bool used = memory.count(panel ? st_.selectedPanel : st_.selectedALog) > 0;
  return data(command, command.substr(1), used ? "1" : "0");
}

// Argument 0 stores, 1 recalls and 2 deletes, on the location selected now. A recall of an empty
// location is refused here, while store and delete register on any location. A new registration
// replaces the one pending on the same side.
Reply ProtocolEngine::memoryAction(const std::string& command, const std::string& arg) {
  const bool panel = isPanel(command);
  const int location = panel ? st_.selectedPanel : st_.selectedALog;
  const auto& memory = panel ? st_.panels : st_.alogs;
  const auto action = intArgument(arg);
  if (!action || *action < 0 || *action > 2) return status(kNak);
  const MemoryAction kind = *action == 0 ? MemoryAction::Store : (*action == 1 ? MemoryAction::Recall : MemoryAction::Delete);
  // Location 0 means the whole memory, and only deleting makes sense there.
  if (location == 0 && kind != MemoryAction::Delete) return status(kNak);
  if (kind == MemoryAction::Recall && !memory.count(location)) return status(kNak);
  (panel ? st_.pendingPanel : st_.pendingALog) = {kind, location};
  return status(kAck);
}

Reply ProtocolEngine::completeAction(const std::string& command, const std::string&) {
  const bool panel = isPanel(command);
  RegisteredAction& pending = panel ? st_.pendingPanel : st_.pendingALog;
  auto& memory = panel ? st_.panels : st_.alogs;
  // The action is carried out on the location it was registered for.
  const int location = pending.location;
  const MemoryAction action = pending.action;
  // Cleared before acting, so even a recall whose location was emptied since registration leaves
  // nothing pending.
  pending = {};
  switch (action) {
    case MemoryAction::None: return status(kAck);  // nothing outstanding: done already
    case MemoryAction::Store: {
      StoredItem item;
      // The item copies the whole live settings, DAC and TCG points included.
      item.settings = st_.live;
      item.settings.values.erase("FP");  // a state of the screen, not of the item
      item.timeStamp = now();
      if (!panel) {
        // An ALog takes the uploaded trace if there is one, else a trace generated from the live
        // settings with seed 0. CD and SH are taken from that trace, and the upload is used up by
        // this store.
        item.trace = st_.uploadedTrace ? *st_.uploadedTrace : traceFor(st_.live, 0);
        const auto [distance, peak] = gateReading(item.settings, *item.trace);
        item.settings.values["CD"] = distance;
        item.settings.values["SH"] = peak;
        st_.uploadedTrace.reset();
      }
      memory[location] = std::move(item);
      break;
    }
    case MemoryAction::Recall: {
      const auto it = memory.find(location);
      if (it == memory.end()) return status(kNak);
      // The screen's freeze state survives a recall, while every other live setting is replaced.
      // The recalled trace, which panels do not have, replaces any shown one.
      const std::string screen = st_.live.value("FP");
      st_.live = it->second.settings;
      st_.live.values["FP"] = screen;
      st_.shownTrace = it->second.trace;
      st_.shownTimeStamp = it->second.timeStamp;
      break;
    }
    case MemoryAction::Delete:
      if (location == 0) memory.clear();
      else memory.erase(location);
      break;
  }
  // Only a carried-out action gets the memoryActionMs pause. None and the failed recall answer at
  // once.
  Reply reply = status(kAck);
  reply.front().pauseMs = opt_.memoryActionMs;
  return reply;
}

Reply ProtocolEngine::freeze(const std::string&, const std::string& arg) {
  // FP goes through the generic write, so its kind's checks apply. Once FP is written as "0", the
  // recalled trace leaves the screen and live traces return.
  Reply reply = write("FP", arg);
  if (reply.front().bytes[0] == kAck && st_.live.value("FP") == "0") st_.shownTrace.reset();
  return reply;
}

Reply ProtocolEngine::uploadTrace(const std::string&, const std::string& arg) {
  // A comma, then min and max of samples 0..254.
  if (arg.empty() || arg[0] != ',') return status(kNak);
  const auto fields = splitCommas(arg.substr(1));
  // 510 fields are 255 min/max pairs for samples 0 to 254, with even fields filling min and odd
  // fields max. Sample 255 stays 0 in both arrays.
  if (fields.size() != 510) return status(kNak);
  Trace trace;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const auto v = intArgument(fields[i]);
    // Each value must fit a signed 16-bit sample. One bad field rejects the whole upload and keeps
    // any earlier upload.
    if (!v || *v < -32768 || *v > 32767) return status(kNak);
    (i % 2 == 0 ? trace.min : trace.max)[i / 2] = static_cast<std::int16_t>(*v);
  }
  st_.uploadedTrace = trace;
  return status(kAck);
}

Reply ProtocolEngine::sendTrace(const std::string& command, const std::string&) {
  // Uses the recalled ALog's trace while it is shown, else one generated from the live settings.
  // All 256 min/max pairs follow the command.
  const Trace trace = st_.shownTrace ? *st_.shownTrace : traceFor(st_.live, 0);
  return line(command + joinPairs(trace.min, trace.max));
}

Reply ProtocolEngine::sendCurve(const std::string& command, const std::string&) {
  // ADC sends the DAC curve, with gain points from firmware figure 3.0 on, the same test as
  // seeding. AAC sends avgCurve's pair.
  const CurvePair c = command == "ADC" ? dacCurve(st_.live, st_.firmwareFigure() >= 3.0) : avgCurve(st_.live);
  return line(command + joinPairs(c.a, c.b));
}

Reply ProtocolEngine::sendTcgCurve(const std::string&, const std::string&) {
  // Only models with the YM setting have TCG. The reply always starts "YC", whatever the command
  // or echo style, and lists curve entries 1 to 255, leaving out entry 0.
  if (!st_.live.values.count("YM")) return status(kNotAvailable);
  const auto c = tcgCurve(st_.live);
  std::string text = "YC";
  for (int i = 1; i < 256; ++i) {
    text += ',';
    text += std::to_string(c[i]);
  }
  return line(text);
}

Reply ProtocolEngine::readPoints(const std::string& command, const std::string&) {
  const bool dac = command == "RRP";
  // DAC points are always available, while TCG points need YM, as in sendTcgCurve.
  if (!dac && !st_.live.values.count("YM")) return status(kNotAvailable);
  const std::string echo = opt_.echo == EchoStyle::Command ? command : command.substr(1);
  return line(echo + joinPoints(dac ? st_.live.dacPoints : st_.live.tcgPoints));
}

Reply ProtocolEngine::writePoints(const std::string& command, const std::string& arg) {
  const bool dac = command == "WRP";
  if (!dac && !st_.live.values.count("YM")) return status(kNotAvailable);
  // The command alone (or a bare comma) is no list of the protocol's form; only an
  // instrument told to take it as the empty list clears its points.
  if (trimmed(arg).empty() || trimmed(arg) == ",") {
    if (!opt_.acceptEmptyPointList) return status(kNak);
    (dac ? st_.live.dacPoints : st_.live.tcgPoints).clear();
    return status(kAck);
  }
  // Otherwise the argument must start with its comma. 2 to 20 fields in pairs give 1 to 10 points,
  // and every field must be a number. The points are stored trimmed, and the old list is replaced
  // only when all fields pass.
  if (arg[0] != ',') return status(kNak);
  const auto fields = splitCommas(arg.substr(1));
  if (fields.size() % 2 != 0 || fields.size() < 2 || fields.size() > 20) return status(kNak);
  PointList points;
  for (std::size_t i = 0; i < fields.size(); i += 2) {
    if (!isNumberText(fields[i]) || !isNumberText(fields[i + 1])) return status(kNak);
    points.emplace_back(trimmed(fields[i]), trimmed(fields[i + 1]));
  }
  (dac ? st_.live.dacPoints : st_.live.tcgPoints) = std::move(points);
  return status(kAck);
}

Reply ProtocolEngine::timeStamp(const std::string& command, const std::string&) {
  // A recalled ALog's own stamp is used while one is set, else the current clock.
  const std::string stamp = st_.shownTimeStamp.empty() ? now() : st_.shownTimeStamp;
  return line((opt_.echoRawReplies ? command + "," : std::string()) + stamp);
}

Reply ProtocolEngine::reading(const std::string& command, const std::string&) {
  // Reads the live CD or SH text. A missing code gives an empty field after the comma.
  return line(command + "," + st_.live.value(command == "ACD" ? "CD" : "SH"));
}

Reply ProtocolEngine::units(const std::string&, const std::string& arg) {
  // Accepts units 0 to 2 and keeps no state for them.
  const auto u = intArgument(arg);
  return status(u && *u >= 0 && *u <= 2 ? kAck : kNak);
}

Reply ProtocolEngine::readPrivilege(const std::string& command, const std::string&) {
  if (!st_.hasPrivileges) return status(kNotAvailable);
  // RAR answers the ALog limit, RSR the panel limit and RZZ the privilege level. Without
  // privileges all three answer not available.
  const int value = command == "RAR" ? st_.alogLimit : (command == "RSR" ? st_.panelLimit : st_.privilegeLevel);
  return data(command, command.substr(1), std::to_string(value));
}

Reply ProtocolEngine::writePrivilege(const std::string& command, const std::string& arg) {
  if (!st_.hasPrivileges) return status(kNotAvailable);
  const auto v = intArgument(arg);
  if (!v) return status(kNak);
  // WZZ takes any integer, and every value other than 10 sets level 0.
  if (command == "WZZ") {
    st_.privilegeLevel = *v == 10 ? 10 : 0;  // supervisor or operator
  } else {
    const bool alog = command == "WAR";
    // A limit runs from 0 to the size of its memory.
    if (*v < 0 || *v > (alog ? st_.maxALogs : st_.maxPanels)) return status(kNak);
    (alog ? st_.alogLimit : st_.panelLimit) = *v;
  }
  return status(kAck);
}

// Routes WRT to the YT setting through the generic write, with all its checks.
Reply ProtocolEngine::writeYT(const std::string&, const std::string& arg) { return write("YT", arg); }

Reply ProtocolEngine::thicknessMode(const std::string&, const std::string& arg) {
  // Any integer argument is acknowledged, and the mode is not kept.
  return status(intArgument(arg) ? kAck : kNak);
}

Reply ProtocolEngine::thicknessBlock(const std::string&, const std::string& arg) {
  const auto block = intArgument(arg);
  // Blocks run from 1 to 14, the range seedThickness fills.
  if (!block || *block < 1 || *block > 14) return status(kNak);
  st_.thicknessBlock = *block;
  return status(kAck);
}

// Sends one line per reading of the selected block, in log order, as
// block,location,number,zero,velocity,thickness, each with the thicknessLineMs pause. A final
// "complete" follows, so an empty block sends only that line.
Reply ProtocolEngine::thicknessLog(const std::string&, const std::string&) {
  Reply reply;
  for (const auto& r : st_.thickness) {
    if (r.block != st_.thicknessBlock) continue;
    reply.push_back({std::to_string(r.block) + "," + std::to_string(r.location) + "," + std::to_string(r.number) +
                         "," + r.zero + "," + r.velocity + "," + r.thickness + "\r",
                     opt_.thicknessLineMs});
  }
  reply.push_back({"complete\r", opt_.thicknessLineMs});
  return reply;
}

}  // namespace tovu::sim

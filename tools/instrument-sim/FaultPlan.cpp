/*
 * Parses fault rules from text, names their kinds, garbles data replies and generates line noise
 * for the simulated instrument, and keeps a FaultPlan that decides, command by command, which
 * rules fire. A rule text is split on colons into a command, a kind name and up to three numbers,
 * and kKinds maps names to kinds in both directions. Each FaultPlan entry counts the matching
 * commands it has seen, and take() compares that count with the rule's skip and times to pick the
 * hits.
 */
#include "FaultPlan.h"

#include "SimText.h"

#include <array>
#include <utility>

namespace tovu::sim {

namespace {
// One entry per FaultKind. parseFault() matches names exactly and case-sensitively, and
// faultKindName() returns the first name listed for a kind.
const std::array<std::pair<const char*, FaultKind>, 13> kKinds = {{
    {"nak", FaultKind::Nak},         {"silence", FaultKind::Silence}, {"lost", FaultKind::Lost},
    {"delay", FaultKind::Delay},
    {"garbage", FaultKind::Garbage}, {"misheard", FaultKind::Misheard}, {"noise", FaultKind::Noise},     {"dribble", FaultKind::Dribble},
    {"nocr", FaultKind::NoCr},       {"close", FaultKind::Close},     {"notnumber", FaultKind::NotANumber},
    {"extrafield", FaultKind::ExtraField}, {"cutshort", FaultKind::CutShort},
}};
}  // namespace

std::string lineNoise(int count, std::uint32_t& state) {
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    // A linear congruential step. Each output byte uses the top 8 bits of the new state, folded
    // into 0x80..0xFE by the modulo 0x7F.
    state = state * 1664525u + 1013904223u;
    bytes += static_cast<char>(0x80 + (state >> 24) % 0x7F);
  }
  return bytes;
}

bool garblesReply(FaultKind kind) {
  return kind == FaultKind::NotANumber || kind == FaultKind::ExtraField || kind == FaultKind::CutShort;
}

std::string garbledReply(FaultKind kind, const std::string& reply) {
  const std::size_t comma = reply.find(',');
  // Example: "GN,40.0\r" splits at its first comma into head "GN," and value "40.0" (the CR
  // dropped). NotANumber gives "GN,X?Z\r", ExtraField "GN,40.0,X?Z\r" and CutShort "GN,\r".
  if (!garblesReply(kind) || comma == std::string::npos || reply.empty() || reply.back() != '\r') return reply;
  const std::string head = reply.substr(0, comma + 1);
  const std::string value = reply.substr(comma + 1, reply.size() - comma - 2);
  switch (kind) {
    case FaultKind::NotANumber: return head + kGarbledText + "\r";
    case FaultKind::ExtraField: return head + value + "," + kGarbledText + "\r";
    default: return head + "\r";
  }
}

std::string faultKindName(FaultKind kind) {
  for (const auto& [name, k] : kKinds)
    if (k == kind) return name;
  return "?";
}

std::optional<FaultRule> parseFault(const std::string& text) {
  const auto parts = splitOn(text, ':');
  // Two to five fields: command, kind, then times, param and skip in that order, so
  // "AWT:close:1:100" sets times 1 and param 100 and leaves skip at 0.
  if (parts.size() < 2 || parts.size() > 5) return std::nullopt;
  FaultRule rule;
  rule.command = parts[0];
  // Only the length is checked, so any three characters are taken as a command.
  if (rule.command != "*" && rule.command.size() != 3) return std::nullopt;
  bool known = false;
  for (const auto& [name, k] : kKinds)
    if (parts[1] == name) rule.kind = k, known = true;
  if (!known) return std::nullopt;
  int* const numbers[] = {&rule.times, &rule.param, &rule.skip};
  for (std::size_t i = 2; i < parts.size(); ++i) {
    const auto v = intArgument(parts[i]);
    // A field that is not an integer, or is negative, rejects the whole rule.
    if (!v || *v < 0) return std::nullopt;
    *numbers[i - 2] = *v;
  }
  return rule;
}

void FaultPlan::add(const FaultRule& rule) { entries_.push_back({rule, 0}); }
void FaultPlan::clear() { entries_.clear(); }

std::vector<FaultRule> FaultPlan::take(const std::string& command) {
  std::vector<FaultRule> hits;
  for (auto& e : entries_) {
    if (e.rule.command != "*" && e.rule.command != command) continue;
    // Every matching command advances the counter, including those skipped and those after the
    // rule is used up. With skip 1 and times 2, the first match passes, the second and third are
    // hit, and later ones pass. With times 0, every match from the skip on is hit.
    const int index = e.seen++;
    if (index < e.rule.skip) continue;
    // Several rules can hit one command, and they come back in the order they were added.
    if (e.rule.times == 0 || index < e.rule.skip + e.rule.times) hits.push_back(e.rule);
  }
  return hits;
}

}  // namespace tovu::sim

// The simulator's command line and its fault rules.

#include "instrument-sim/SimOptions.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tovu::sim {
namespace {

// Passes a full command line and checks that each option lands in its field; of the two fault
// rules, only the second is checked field by field.
TEST(SimOptions, ParsesTheCommandLine) {
  std::string error;
  const auto o = parseArguments({"--model", "veltris d-10", "--baud", "38400", "--mismatch", "garbage", "--seed", "9",
                                 "--empty", "--echo", "command", "--echo-raw", "--pace", "--time-scale", "0.5",
                                 "--reply-delay", "30", "--fault", "ARM:nak:2", "--fault", "AWT:close:1:100",
                                 "--link", "/tmp/x", "--log", "/tmp/y", "--state", "/tmp/z", "--no-privileges", "--no-remote-check"},
                                &error);
  ASSERT_TRUE(o) << error;
  // The model given by name is expected to resolve to model number 36.
  EXPECT_EQ(o->instrument.model, 36);
  EXPECT_EQ(o->baud, 38400);
  EXPECT_EQ(o->mismatch, MismatchMode::Garbage);
  EXPECT_EQ(o->instrument.seed, 9u);
  // The command line carries --empty, and seedMemory is expected to be off after it.
  EXPECT_FALSE(o->instrument.seedMemory);
  EXPECT_EQ(o->protocol.echo, EchoStyle::Command);
  EXPECT_TRUE(o->protocol.echoRawReplies);
  EXPECT_FALSE(o->protocol.requireRemote);
  EXPECT_TRUE(o->paceAtBaud);
  EXPECT_DOUBLE_EQ(o->timeScale, 0.5);
  EXPECT_DOUBLE_EQ(o->replyDelayMs, 30);
  ASSERT_EQ(o->faults.size(), 2u);
  // In "AWT:close:1:100" the fourth colon field becomes param, so param is 100.
  EXPECT_EQ(o->faults[1].kind, FaultKind::Close);
  EXPECT_EQ(o->faults[1].param, 100);
  EXPECT_EQ(o->linkPath, "/tmp/x");
  EXPECT_EQ(o->logPath, "/tmp/y");
  EXPECT_EQ(o->statePath, "/tmp/z");
  EXPECT_EQ(o->instrument.privileges, false);
}

// Each bad line must both fail and leave a message; bad[0] is streamed so that a failure names its
// case.
TEST(SimOptions, RefusesWhatItCannotUse) {
  // The cases cover an unknown model, an unsupported rate, an option missing its value, an unknown
  // mode, a rule with no kind, a four-letter command, an unknown kind, a negative count, a
  // non-numeric scale and an unknown option.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
           {"--model", "43"}, {"--baud", "12345"}, {"--baud"}, {"--mismatch", "loud"}, {"--fault", "ARM"},
           {"--fault", "ARMS:nak"}, {"--fault", "ARM:shout"}, {"--fault", "ARM:nak:-1"}, {"--time-scale", "x"},
           {"--frobnicate"}}) {
    std::string error;
    EXPECT_FALSE(parseArguments(bad, &error)) << bad[0];
    EXPECT_FALSE(error.empty()) << bad[0];
  }
  // error starts non-empty, so the check below proves that --help clears it rather than leaving it
  // as it was.
  std::string error = "x";
  EXPECT_FALSE(parseArguments({"--help"}, &error));
  EXPECT_TRUE(error.empty()) << "help is not an error";
}

// Each take returns, in the order added, the rules that fire for that command. Trace: ARM:nak:2
// fires on the first two ARM only; the delay rule with count 0 fires on every command;
// RGN:silence:1:0:1 lets one RGN pass, fires once, then stops.
TEST(FaultPlan, CountsTimesAndSkipsPerRule) {
  FaultPlan plan;
  plan.add(*parseFault("ARM:nak:2"));
  plan.add(*parseFault("*:delay:0:50"));
  plan.add(*parseFault("RGN:silence:1:0:1"));
  auto kinds = [&](const std::string& cmd) {
    std::string out;
    for (const auto& f : plan.take(cmd)) out += faultKindName(f.kind) + " ";
    return out;
  };
  EXPECT_EQ(kinds("ARM"), "nak delay ");
  EXPECT_EQ(kinds("ARM"), "nak delay ");
  EXPECT_EQ(kinds("ARM"), "delay ");
  EXPECT_EQ(kinds("RGN"), "delay ") << "the first RGN is let through";
  EXPECT_EQ(kinds("RGN"), "delay silence ");
  EXPECT_EQ(kinds("RGN"), "delay ");
  // clear drops every rule, so nothing fires afterwards.
  plan.clear();
  EXPECT_EQ(kinds("ARM"), "");
}

// lineNoise advances the state passed by reference, so equal starting states give equal noise, and
// a state that has been used gives new noise.
TEST(FaultPlan, LineNoiseHoldsNoStatusByteNorCarriageReturnAndRepeatsFromItsState) {
  std::uint32_t a = 7, b = 7;
  const std::string noise = lineNoise(400, a);
  ASSERT_EQ(noise.size(), 400u);
  for (const char c : noise) {
    const auto u = static_cast<unsigned char>(c);
    EXPECT_TRUE(u >= 0x80 && u <= 0xFE) << int(u);
  }
  EXPECT_EQ(lineNoise(400, b), noise);
  // a was advanced by the first call, but b was not.
  EXPECT_NE(lineNoise(400, a), noise) << "the state moved on";
  const auto lost = parseFault("ADP:lost");
  ASSERT_TRUE(lost);
  EXPECT_EQ(lost->kind, FaultKind::Lost);
  EXPECT_EQ(faultKindName(FaultKind::Lost), "lost");
}

// Only the field after the comma of a data reply changes. Status bytes, replies without that form
// and kinds that do not garble pass through as they are.
TEST(FaultPlan, GarbledRepliesSpoilOnlyTheValueOfADataReply) {
  struct Case {
    FaultKind kind;
    const char* reply;
    const char* garbled;
  };
  const Case cases[] = {
      {FaultKind::NotANumber, "GN,40.0\r", "GN,X?Z\r"},
      {FaultKind::ExtraField, "GN,40.0\r", "GN,40.0,X?Z\r"},
      {FaultKind::CutShort, "GN,40.0\r", "GN,\r"},
      {FaultKind::NotANumber, "\x06\r", "\x06\r"},              // a status byte is no data reply
      {FaultKind::CutShort, "12/05/2009 10:11\r", "12/05/2009 10:11\r"},  // nor a raw reply
      {FaultKind::Nak, "GN,40.0\r", "GN,40.0\r"},
  };
  for (const Case& c : cases) EXPECT_EQ(garbledReply(c.kind, c.reply), c.garbled) << c.reply;
  // The garbling kinds parse with zero, one or two numeric fields.
  for (const char* text : {"RGN:notnumber", "RGN:extrafield:0", "RGN:cutshort:1"}) {
    const auto rule = parseFault(text);
    ASSERT_TRUE(rule) << text;
    EXPECT_TRUE(garblesReply(rule->kind));
  }
}

TEST(SimOptions, TheBareListIsRefusedUnlessTold) {
  std::string error;
  // The result is dereferenced unchecked, so an empty command line must parse.
  EXPECT_FALSE(parseArguments({}, &error)->protocol.acceptEmptyPointList);
  EXPECT_TRUE(parseArguments({"--accept-empty-points"}, &error)->protocol.acceptEmptyPointList);
}

}  // namespace
}  // namespace tovu::sim

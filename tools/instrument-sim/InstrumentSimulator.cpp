/*
 * Runs the simulated instrument. start() opens the pseudo-terminal and the optional link, log and
 * state files, then run() on its own thread reads bytes, cuts them into CR-ended lines and hands
 * each line to process(). process() takes the fault rules for the command and lets engine_ answer
 * under mutex_. It then shapes the reply and passes it to deliver(), which writes it with delays,
 * pacing at the line's rate, dribbling or an early close. Every wait goes through sleepUntil(),
 * which stop() wakes at once through wake_, and each handled line or rate mismatch leaves one
 * transcript entry.
 */
#include "InstrumentSimulator.h"

#include "SimText.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tovu::sim {

InstrumentSimulator::InstrumentSimulator(SimOptions options)
    : options_(std::move(options)),
      state_(makeInstrument(options_.instrument)),
      engine_(state_, options_.protocol),
      baud_(options_.baud),
      mismatch_(options_.mismatch) {
  // The faults from the options are added before the thread exists, so no lock is taken here.
  for (const auto& f : options_.faults) faults_.add(f);
}

InstrumentSimulator::~InstrumentSimulator() { stop(); }

bool InstrumentSimulator::start(std::string* error) {
  // Calling start() while the thread exists does nothing and reports success.
  if (thread_.joinable()) return true;
  if (!port_.open(options_.baud, error)) return false;
  slavePath_ = port_.slavePath();
  if (!options_.linkPath.empty()) {
    std::error_code ec;
    // Only a symlink already at the link path is removed; any other file there makes
    // create_symlink fail and start() return false.
    if (std::filesystem::is_symlink(options_.linkPath, ec)) std::filesystem::remove(options_.linkPath, ec);
    std::filesystem::create_symlink(slavePath_, options_.linkPath, ec);
    if (ec) {
      if (error) *error = "cannot link " + options_.linkPath + ": " + ec.message();
      // Each failure below closes the port again, so a failed start leaves no pseudo-terminal
      // open.
      port_.close();
      return false;
    }
  }
  if (!options_.logPath.empty() && !transcript_.openFile(options_.logPath)) {
    if (error) *error = "cannot write " + options_.logPath;
    port_.close();
    return false;
  }
  if (!options_.statePath.empty() && !writeState()) {
    if (error) *error = "cannot write " + options_.statePath;
    port_.close();
    return false;
  }
  // started_ is the zero point of every transcript timeMs.
  started_ = Clock::now();
  stop_ = false;
  finished_ = false;
  thread_ = std::thread([this] { run(); });
  return true;
}

void InstrumentSimulator::stop() {
  {
    // stop_ is set under sleepMutex_, so a thread that has just checked the predicate in
    // sleepUntil() cannot miss the notify and go back to sleep.
    std::lock_guard lock(sleepMutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // stop() can run more than once, as when the destructor follows an explicit stop.
  if (thread_.joinable()) thread_.join();
  port_.close();
  if (!options_.linkPath.empty()) {
    std::error_code ec;
    if (std::filesystem::is_symlink(options_.linkPath, ec)) std::filesystem::remove(options_.linkPath, ec);
  }
}

InstrumentState InstrumentSimulator::state() const {
  std::lock_guard lock(mutex_);
  return state_;
}

void InstrumentSimulator::editState(const std::function<void(InstrumentState&)>& edit) {
  std::lock_guard lock(mutex_);
  edit(state_);
}

void InstrumentSimulator::addFault(const FaultRule& rule) {
  std::lock_guard lock(mutex_);
  faults_.add(rule);
}

void InstrumentSimulator::clearFaults() {
  std::lock_guard lock(mutex_);
  faults_.clear();
}

bool InstrumentSimulator::waitForTranscript(std::size_t count, int timeoutMs) const {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // Polls every 2 ms until the count is reached or the deadline passes; a count already reached
  // returns true at once.
  while (transcript_.entries().size() < count) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

bool InstrumentSimulator::sleepUntil(Clock::time_point t) {
  std::unique_lock lock(sleepMutex_);
  // wait_until with a predicate returns true once stop_ is set. This therefore returns false on a
  // stop and true when t is reached.
  return !wake_.wait_until(lock, t, [this] { return stop_.load(); });
}

bool InstrumentSimulator::sleepMs(double instrumentMs) {
  // Instrument times are multiplied by timeScale. A result of zero or less does not sleep, but
  // still reports a pending stop.
  const double ms = instrumentMs * options_.timeScale;
  if (ms <= 0) return !stop_;
  return sleepUntil(Clock::now() + std::chrono::microseconds(static_cast<long long>(ms * 1000.0)));
}

InstrumentSimulator::Clock::duration InstrumentSimulator::byteTime() const {
  const int rate = baud_ > 0 ? baud_.load() : 115200;
  // Ten bit times per byte (start bit, eight data bits, stop bit), in nanoseconds. At 38400 baud
  // that is 10'000'000'000 / 38400 = 260416 ns, about 0.26 ms. A rate of zero or less is taken as
  // 115200.
  return std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(10'000'000'000LL / rate));
}

// noise_ carries over from call to call, so a given sequence of calls gives the same noise each
// run.
std::string InstrumentSimulator::garbage(int count) { return lineNoise(count, noise_); }

void InstrumentSimulator::run() {
  std::string line;
  Clock::time_point lineStart{};
  while (!stop_) {
    const auto chunk = port_.read(10);
    // A read that yields no chunk at all ends the thread and marks the line closed.
    if (!chunk) {
      closed_ = true;
      break;
    }
    if (chunk->empty()) {
      port_.allowReopen();
      continue;
    }
    bytesReceived_ += chunk->size();
    const auto arrived = Clock::now();
    const int rate = port_.slaveBaud();
    // When the program's port rate differs from the instrument's, any half-read line is dropped
    // and the chunk goes to mismatch() instead.
    if (rate != baud_) {
      line.clear();
      mismatch(*chunk, rate);
      continue;
    }
    for (char c : *chunk) {
      // A line's time is when the chunk holding its first byte arrived; process() uses it for
      // pacing.
      if (line.empty()) lineStart = arrived;
      if (c == '\r') {
        process(line, lineStart);
        line.clear();
        if (stop_ || closed_) break;
      } else if (line.size() < 65536) {
        line += c;
      }
    }
    if (closed_) break;
  }
  finished_ = true;
}

bool InstrumentSimulator::writeState() {
  const std::string text = endStateText(state_);
  // An unchanged end state is not written again.
  if (text == writtenState_) return true;
  // Writing a .new file and renaming it means a reader sees either the old state or the whole new
  // one. On any failure the temporary file is removed and the old file stays.
  const std::string temporary = options_.statePath + ".new";
  std::FILE* f = std::fopen(temporary.c_str(), "w");
  if (!f) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0 || !written || std::rename(temporary.c_str(), options_.statePath.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  writtenState_ = text;
  return true;
}

void InstrumentSimulator::mismatch(const std::string& bytes, int rate) {
  TranscriptEntry e;
  e.timeMs = std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
  e.received = bytes;
  e.note = "baud mismatch: port at " + std::to_string(rate) + ", instrument at " + std::to_string(baud_.load());
  if (mismatch_ == MismatchMode::Garbage) {
    // The noise is 1 to 7 bytes long, depending on the chunk size: 10 bytes give 1 + 10 % 7 = 4
    // noise bytes and a CR.
    e.sent = garbage(1 + static_cast<int>(bytes.size() % 7)) + "\r";
    port_.write(e.sent, stop_);
  }
  transcript_.add(e);
}

void InstrumentSimulator::process(const std::string& line, Clock::time_point arrived) {
  TranscriptEntry e;
  e.timeMs = std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
  e.received = line;
  std::string command = line;
  while (!command.empty() && (command.front() == '\n' || command.front() == '\0')) command.erase(0, 1);
  command = command.substr(0, 3);

  Reply reply;
  double dribbleMs = 0, delayMs = options_.replyDelayMs;
  int closeAfter = -1, garbageBytes = -1, noiseBytes = 0;
  bool noCr = false, lost = false;
  // These defaults mean no fault: no close, no garbage, no noise, and only the configured delay.
  FaultKind garble = FaultKind::Nak;  // a kind that garbles nothing
  {
    std::lock_guard lock(mutex_);
    bool execute = true;
    // An empty line is no command: no fault rule counts it.
    for (const auto& f : command.empty() ? std::vector<FaultRule>() : faults_.take(command)) {
      e.note += (e.note.empty() ? "fault " : ", ") + faultKindName(f.kind);
      // Nak, Silence and Misheard replace the reply and keep the engine from running. For the
      // other kinds the last rule wins, except Delay and Noise, which add up.
      switch (f.kind) {
        case FaultKind::Nak: reply = {{std::string(1, kNak) + "\r", 0}}, execute = false; break;
        case FaultKind::Silence: reply.clear(), execute = false; break;
        case FaultKind::Lost: lost = true; break;
        case FaultKind::Delay: delayMs += f.param; break;
        case FaultKind::Garbage: garbageBytes = f.param; break;
        // A single empty part, so that the Garbage step below, which needs a non-empty reply,
        // turns it into noise and a CR.
        case FaultKind::Misheard: reply = {{"", 0}}, garbageBytes = f.param, execute = false; break;
        case FaultKind::Noise: noiseBytes += f.param; break;
        case FaultKind::Dribble: dribbleMs = f.param; break;
        case FaultKind::NoCr: noCr = true; break;
        case FaultKind::Close: closeAfter = f.param; break;
        case FaultKind::NotANumber:
        case FaultKind::ExtraField:
        case FaultKind::CutShort: garble = f.kind; break;
      }
    }
    if (execute) reply = engine_.handle(line);
    // Lost lets the engine change the state but throws its reply away.
    if (lost) reply.clear();
    // Before the reply goes out: whoever has the reply finds the state it left.
    if (!options_.statePath.empty()) writeState();
  }
  // Garbling works only on the last part. Garbage then replaces all parts with one noise line that
  // keeps the first part's pause.
  if (!reply.empty()) reply.back().bytes = garbledReply(garble, reply.back().bytes);
  if (garbageBytes >= 0 && !reply.empty()) reply = {{garbage(garbageBytes) + "\r", reply.front().pauseMs}};
  if (noiseBytes > 0) {
    // Noise is applied after garbage, so it goes in front of any garbage bytes, and it is sent
    // even for a silent or lost reply.
    if (reply.empty()) reply.push_back({});
    reply.front().bytes = garbage(noiseBytes) + reply.front().bytes;
  }
  // Only a final CR of the last part is removed.
  if (noCr && !reply.empty() && !reply.back().bytes.empty() && reply.back().bytes.back() == '\r') reply.back().bytes.pop_back();
  if (!reply.empty()) reply.front().pauseMs += delayMs;

  // On a real line the command itself took its bit times to arrive.
  const auto earliest = options_.paceAtBaud ? arrived + byteTime() * static_cast<long>(line.size() + 1) : arrived;
  // With pacing, a line "ARM" waits for its four bytes including the CR, about 1.04 ms at 38400
  // baud, counted from its first byte's arrival.
  e.sent = deliver(reply, earliest, dribbleMs, closeAfter);
  if (closeAfter >= 0) {
    // Hanging up a pseudo-terminal discards what the program has not read yet, unlike a
    // pulled cable; so let the bytes already sent reach it first.
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    sleepUntil(Clock::now() + std::chrono::milliseconds(20));  // bytes still on their way in the kernel
    // Waits in 2 ms steps, for up to 2 s, until the program has read everything; a stop ends the
    // wait early.
    while (port_.unread() > 0 && Clock::now() < deadline && sleepUntil(Clock::now() + std::chrono::milliseconds(2))) {
    }
    port_.close();
    e.note += ", line closed";
  }
  transcript_.add(e);
  if (closeAfter >= 0) closed_ = true;  // after the entry, so whoever sees it closed sees why
}

std::string InstrumentSimulator::deliver(const Reply& reply, Clock::time_point earliest, double dribbleMs,
                                         int closeAfter) {
  std::string sent;
  // A close after 0 bytes sends nothing, and a stop while waiting for earliest also returns an
  // empty string.
  if (closeAfter == 0 || !sleepUntil(earliest)) return sent;
  const auto dribble = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double, std::milli>(dribbleMs * options_.timeScale));
  for (const auto& part : reply) {
    if (!sleepMs(part.pauseMs)) return sent;
    std::string bytes = part.bytes;
    // Each part is cut to what is left of the closeAfter budget: with closeAfter 5 and parts of 3
    // and 4 bytes, the second part sends only 2.
    if (closeAfter > 0 && sent.size() + bytes.size() > static_cast<std::size_t>(closeAfter))
      bytes.resize(closeAfter - sent.size());
    if (dribbleMs > 0) {
      // One byte at a time, each no sooner than the dribble gap (or its bit times) after the last.
      const auto gap = options_.paceAtBaud ? std::max(dribble, byteTime()) : dribble;
      for (char c : bytes) {
        if (!port_.write(std::string(1, c), stop_)) return sent;
        sent += c;
        if (!sleepUntil(Clock::now() + gap)) return sent;
      }
    } else if (options_.paceAtBaud) {
      // Byte i leaves at t0 + i bit-frames; whatever is due goes out in one write.
      const auto t0 = Clock::now();
      const auto frame = byteTime();
      std::size_t i = 0;
      while (i < bytes.size()) {
        // The bytes due so far: after 2.5 frames, 3 bytes are due. The loop writes whatever has
        // come due and otherwise sleeps until the next byte's slot.
        const auto due = std::min<std::size_t>(bytes.size(), (Clock::now() - t0) / frame + 1);
        if (due > i) {
          if (!port_.write(bytes.substr(i, due - i), stop_)) return sent;
          sent += bytes.substr(i, due - i);
          i = due;
        } else if (!sleepUntil(t0 + frame * static_cast<long>(i))) {
          return sent;
        }
      }
      // Waits out the last byte's frame, so the next part cannot start before that byte would have
      // left the line.
      if (!sleepUntil(t0 + frame * static_cast<long>(bytes.size()))) return sent;
    } else {
      if (!port_.write(bytes, stop_)) return sent;
      sent += bytes;
    }
    // Once the budget is spent, the remaining parts are dropped.
    if (closeAfter > 0 && sent.size() >= static_cast<std::size_t>(closeAfter)) break;
  }
  // Returns what actually went out, so the transcript shows a cut or interrupted reply as it was
  // sent.
  return sent;
}

}  // namespace tovu::sim

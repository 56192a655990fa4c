// The headless host's clock, script and window events, and the generator.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/headless_host.h"
#include "platform/headless_options.h"
#include "platform/kit.h"
#include "platform/random.h"
#include "platform/script.h"
#include "tests/support/kit_session.h"

namespace {

using testing_support::KitSession;
using testing_support::ProcessExit;

// Blank n lies at n * 1000000 / hz microseconds with the fraction dropped. At 60 Hz blanks 1, 2
// and 3 are at 16666, 33333 and 50000.
struct BlankCase {
  const char* name;
  int hz;
  std::vector<std::uint64_t> blanksUs;  // the clock after each present from 0
};

class VirtualBlanks : public ::testing::TestWithParam<BlankCase> {};

// The presents follow one another on one clock, so an error in one would carry into the next.
// Adding a rounded period each time would drift: 3 * 16666 is 49998, not the 50000 expected at 60
// Hz.
TEST_P(VirtualBlanks, PresentsLandOnTheBlanks) {
  kit::HeadlessOptions options;
  options.hz = GetParam().hz;
  KitSession session("", options);
  kit::BackBuffer buffer;
  for (std::uint64_t expected : GetParam().blanksUs) {
    session.host().Present(buffer);
    EXPECT_EQ(session.host().nowUs(), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Headless, VirtualBlanks,
    ::testing::Values(BlankCase{"At60Hz", 60, {16666, 33333, 50000, 66666}},
                      BlankCase{"At120Hz", 120, {8333, 16666, 25000}},
                      BlankCase{"At144Hz", 144, {6944, 13888, 20833, 27777}}),
    testing_support::RowName());

// Each script holds the window inactive from 0, which lets a test reach a far time in one step
// instead of presenting through every blank before it.
struct FarBlankCase {
  const char* name;
  int hz;
  const char* script;   // the window comes back far on
  std::uint64_t blankUs;  // where the first present after that lands
};

class FarBlanks : public ::testing::TestWithParam<FarBlankCase> {};

// Late in the longest run the clock's microseconds times the rate, and the
// blank's number times a million, no longer fit in 64 bits.
TEST_P(FarBlanks, APresentLandsOnTheNextBlank) {
  kit::HeadlessOptions options;
  options.hz = GetParam().hz;
  // The default end of a run, 600000 ms, would close the window long before these scripts make it
  // active again, so the limit is raised to the longest a script may name.
  options.untilMs = kit::kMaxScriptTimeMs;
  KitSession session(GetParam().script, options);
  // This moves the clock to the exact millisecond of the active line, for example 999999999999000
  // us, and the present then goes on to the first blank after it.
  session.host().WaitWhileInactive();
  kit::BackBuffer buffer;
  session.host().Present(buffer);
  EXPECT_EQ(session.host().nowUs(), GetParam().blankUs);
}

INSTANTIATE_TEST_SUITE_P(
    Headless, FarBlanks,
    ::testing::Values(
        // 2 x 10^14 us is blank 2 x 10^13 exactly; the next is 10 us on.
        FarBlankCase{"At100000HzOnABlank", 100000, "0 inactive\n200000000000 active\n",
                     200000000000010},
        FarBlankCase{"At100000HzInTheLastMillisecond", 100000,
                     "0 inactive\n999999999999 active\n", 999999999999010},
        // Blank 59999999999 is at 999999999983333.3 us, blank 6 x 10^10 at 10^15.
        FarBlankCase{"At60HzBetweenBlanks", 60, "0 inactive\n999999999999 active\n",
                     1000000000000000},
        // 999999999 s is blank 6999999993 exactly; a seventh of a second on.
        FarBlankCase{"At7HzAFractionOn", 7, "0 inactive\n999999999000 active\n",
                     999999999142857}),
    testing_support::RowName());

// A present moves to a blank strictly later than the clock, even when the clock stands on one.
TEST(HeadlessClock, APresentOnABlankWaitsForTheNextOne) {
  KitSession session;
  kit::BackBuffer buffer;
  session.host().Present(buffer);  // 16666
  session.host().Wait(0);          // to 16000: whole milliseconds
  EXPECT_EQ(session.host().nowUs(), 16000u);
  // The wait has put the clock back before blank 1, so this present reaches that same blank a
  // second time.
  session.host().Present(buffer);
  EXPECT_EQ(session.host().nowUs(), 16666u);
  // The clock's 16666 is blank 1 with its fraction dropped. Taken literally it is still short of
  // 16666.67, and 16666 * 60 / 1000000 rounds down to 0, so a plain division would pick blank 1
  // again and the clock would stand still.
  session.host().Present(buffer);
  EXPECT_EQ(session.host().nowUs(), 33333u);
}

// The wait drops the 666 us past the millisecond and then adds its length: 16 + 150 = 166 ms.
// Counting from 16666 us would give 166666, which also reads as 166 in milliseconds, so only the
// microsecond check tells the two apart.
TEST(HeadlessClock, WaitsCountFromTheWholeMillisecond) {
  KitSession session;
  kit::BackBuffer buffer;
  session.host().Present(buffer);  // 16.666 ms
  session.host().Wait(150);
  EXPECT_EQ(session.host().nowUs(), 166000u);
  EXPECT_EQ(session.host().Milliseconds(), 166u);
}

// Because a look costs time, a loop that does nothing but pump still moves the clock on and
// reaches the script's later events.
TEST(HeadlessClock, EachLookAtTheMessagesTakesAMillisecond) {
  KitSession session;
  session.host().PumpMessages();
  session.host().PumpMessages();
  EXPECT_EQ(session.host().nowUs(), 2000u);
}

// The fraction is cut off, not rounded: 16666 us reads as 16, not 17.
TEST(HeadlessClock, TimeGetTimeIsTheClockInWholeMilliseconds) {
  KitSession session;
  kit::BackBuffer buffer;
  session.host().Present(buffer);
  EXPECT_EQ(timeGetTime(), 16u);
}

// Events at 0 hold from the start, before any wait. Reading a key while the window is active takes
// no time: if these reads moved the clock, the 4 ms wait would run past 5 and ENTER would already
// be up.
TEST(HeadlessWindow, KeysFollowTheScriptByTheClock) {
  KitSession session("0 ENTER down\n5 ENTER up\n5 Y down\n");
  EXPECT_EQ(IsKeyDown(kKeyEnter), 1);
  EXPECT_EQ(IsKeyDown(kKeyY), 0);
  session.host().Wait(4);
  EXPECT_EQ(IsKeyDown(kKeyEnter), 1);
  session.host().PumpMessages();  // 5 ms: the events of 5 have taken effect
  EXPECT_EQ(IsKeyDown(kKeyEnter), 0);
  EXPECT_EQ(IsKeyDown(kKeyY), 1);
  // Codes outside the key range, above or below, read as not held.
  EXPECT_EQ(IsKeyDown(999), 0);
  EXPECT_EQ(IsKeyDown(-1), 0);
}

// The key read itself does the waiting here. It returns at exactly 700 ms, without the extra
// millisecond that a pump adds.
TEST(HeadlessWindow, AnInactiveWindowHoldsEveryWaitingCallUntilActive) {
  KitSession session("0 inactive\n700 active\n");
  EXPECT_EQ(IsKeyDown(kKeyEsc), 0);
  EXPECT_EQ(session.host().nowUs(), 700000u);
}

// The wait alone would end at 200 ms, but the window went inactive at 100, so the call returns
// only once it is active again at 900.
TEST(HeadlessWindow, AWaitEndsInTheInactiveWaitIfTheWindowWentAway) {
  KitSession session("100 inactive\n900 active\n");
  session.host().Wait(200);
  EXPECT_EQ(session.host().nowUs(), 900000u);
}

// The order shows in the result: waiting to 50 and then taking the millisecond gives 51, while the
// other way round would end at 50.
TEST(HeadlessWindow, TheMessagePumpWaitsForTheWindowThenTakesItsMillisecond) {
  KitSession session("0 inactive\n50 active\n");
  session.host().PumpMessages();
  EXPECT_EQ(session.host().nowUs(), 51000u);
}

struct CloseCase {
  const char* name;
  const char* script;
  // A plain function pointer, so the lambdas in the table must capture nothing.
  void (*act)(kit::HeadlessHost&);
  // The clock when the process ends. The log line shows it in whole milliseconds, so 16666 is
  // logged as 16.
  std::uint64_t endUs;
};

class CloseEndsTheProcess : public ::testing::TestWithParam<CloseCase> {};

// Under the session the end of the process arrives as a ProcessExit exception, which lets the test
// go on to look at the clock and the log.
TEST_P(CloseEndsTheProcess, WithTheLastLineAtTheClose) {
  KitSession session(GetParam().script);
  try {
    GetParam().act(session.host());
    // FAIL returns from the test at once, so the checks below run only after an exit was caught.
    FAIL() << "the process should have ended";
  } catch (const ProcessExit& exit) {
    EXPECT_EQ(exit.code, 255);
  }
  EXPECT_EQ(session.host().nowUs(), GetParam().endUs);
  // Stops here if nothing was logged, since back() on an empty vector is undefined.
  ASSERT_FALSE(session.lines().empty());
  EXPECT_EQ(session.lines().back(), std::to_string(GetParam().endUs / 1000) + " exit 255");
}

// The loop has no exit of its own; it ends only by the exception thrown from a pump. With a close
// at 3 that is the third pump, as each takes one millisecond.
void PumpForever(kit::HeadlessHost& host) {
  for (;;) host.PumpMessages();
}

// A close cuts a wait short at its own time: 300 ms, not the 1000 asked for. A close exactly at
// the end of a wait still counts as inside it. The last case ends at the default limit of 600000
// ms.
INSTANTIATE_TEST_SUITE_P(
    Headless, CloseEndsTheProcess,
    ::testing::Values(
        CloseCase{"InsideTheMillisecondOfAPump", "3 close\n", PumpForever, 3000},
        CloseCase{"InsideAWaitAtTheCloseTime", "300 close\n",
                  [](kit::HeadlessHost& h) { h.Wait(1000); }, 300000},
        CloseCase{"AtTheVeryEndOfAWait", "1000 close\n",
                  [](kit::HeadlessHost& h) { h.Wait(1000); }, 1000000},
        CloseCase{"InTheWaitForAnInactiveWindow", "0 inactive\n40 close\n90 active\n",
                  [](kit::HeadlessHost& h) { h.WaitWhileInactive(); }, 40000},
        CloseCase{"AtTheNextPumpWhenItCameDuringAPresent", "10 close\n",
                  [](kit::HeadlessHost& h) {
                    kit::BackBuffer buffer;
                    h.Present(buffer);  // 16.666 ms: past the close, which waits
                    h.PumpMessages();   // for the next look at the messages
                  },
                  16666},
        CloseCase{"WhenNoActiveEverComesTheUntilCloseEndsTheWait", "0 inactive\n",
                  [](kit::HeadlessHost& h) { h.WaitWhileInactive(); }, 600000000}),
    testing_support::RowName());

// The clock passes the close at 5 ms, yet the present returns normally; a ProcessExit thrown here
// would go uncaught and fail the test.
TEST(HeadlessWindow, APresentDoesNotHandleAClose) {
  KitSession session("5 close\n");
  kit::BackBuffer buffer;
  session.host().Present(buffer);
  EXPECT_EQ(session.host().nowUs(), 16666u);
}

struct BadScript {
  const char* name;
  const char* text;
  int line;
  const char* words;  // part of the message
};

class ScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(ScriptErrors, NameTheLine) {
  std::vector<kit::ScriptEvent> events;
  kit::ScriptError error;
  ASSERT_FALSE(kit::ParseScript(GetParam().text, &events, &error));
  EXPECT_EQ(error.line, GetParam().line);
  EXPECT_NE(error.message.find(GetParam().words), std::string::npos) << error.message;
}

// HugeTime has twenty digits and exceeds the 64-bit maximum of about 1.8 x 10^19, so it must be
// refused, not wrapped. In the last case the blanks between the words are quoted as written, with
// the tab escaped, while the one at the end of the line is dropped.
INSTANTIATE_TEST_SUITE_P(
    Script, ScriptErrors,
    ::testing::Values(
        BadScript{"CommentAfterAnEvent", "# fine\n10 ESC down # not fine\n", 2, "comment"},
        BadScript{"TimeNotANumber", "ten ESC down\n", 1, "whole number"},
        BadScript{"NegativeTime", "-5 ESC down\n", 1, "whole number"},
        BadScript{"TimeGoingBack", "20 ESC down\n\n10 ESC up\n", 3, "smaller"},
        BadScript{"UnknownKey", "0 F1 down\n", 1, "unknown key"},
        BadScript{"LowerCaseKey", "0 esc down\n", 1, "unknown key"},
        BadScript{"UnknownKeyAction", "0 ESC pressed\n", 1, "unknown event"},
        BadScript{"NoEvent", "0\n", 1, "event must follow"},
        BadScript{"WordsAfterAWindowEvent", "0 close now\n", 1, "unknown event"},
        BadScript{"HugeTime", "99999999999999999999 close\n", 1, "whole number"},
        // Blanks are spaces and tabs only: other white space is part of a word.
        BadScript{"FormFeedLine", "0 ESC down\n\f\n", 2, "time \"\\x0c\" is not"},
        BadScript{"VerticalTabLine", "\v\n", 1, "time \"\\x0b\" is not"},
        BadScript{"CarriageReturnInsideALine", "0 ESC\rdown\n", 1,
                  "unknown event \"ESC\\x0ddown\""},
        BadScript{"NumberForAnEvent", "10 0\n", 1, "unknown event \"0\""},
        BadScript{"EveryWordAfterTheTime", "5  ESC\tsideways  now \n", 1,
                  "unknown event \"ESC\\x09sideways  now\""}),
    testing_support::RowName());

// A carriage return just before the newline belongs to the line end, so files with either kind of
// line end are read alike. Two events may share a time, as at 16 here; only a smaller one is an
// error.
TEST(Script, ReadsEventsAndSkipsBlankAndCommentLines) {
  std::vector<kit::ScriptEvent> events;
  kit::ScriptError error;
  ASSERT_TRUE(kit::ParseScript("# keys\n\n   \n \t\r\n0 ENTER down\r\n  # indented\n16\tENTER\tup\n"
                               "16 inactive\n20 active\n30 close\n",
                               &events, &error));
  // The checks below index up to 4, so a wrong count has to stop the test here.
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].kind, kit::EventKind::kKeyDown);
  EXPECT_EQ(events[0].scanCode, kKeyEnter);
  EXPECT_EQ(events[1].timeMs, 16u);
  EXPECT_EQ(events[1].kind, kit::EventKind::kKeyUp);
  EXPECT_EQ(events[2].kind, kit::EventKind::kInactive);
  EXPECT_EQ(events[3].kind, kit::EventKind::kActive);
  EXPECT_EQ(events[4].kind, kit::EventKind::kClose);
}

TEST(Script, KeyNamesAreTheGamesScanCodes) {
  const std::pair<const char*, int> table[] = {
      {"ESC", 1},     {"ENTER", 28}, {"SPACE", 57}, {"UP", 200}, {"DOWN", 208},
      {"LEFT", 203},  {"RIGHT", 205}, {"S", 31},    {"X", 45},   {"Z", 44},
      {"C", 46},      {"Y", 21},      {"N", 49},
  };
  for (const auto& [name, code] : table) EXPECT_EQ(kit::ScanCodeForKeyName(name), code) << name;
  // 0 is the answer for a name that is not known; no key in the table has that code.
  EXPECT_EQ(kit::ScanCodeForKeyName("Q"), 0);
}

struct MessageCase {
  const char* name;
  // A std::string, not a char pointer, so that the text can contain a zero byte.
  std::string text;
  // Bytes of text kept at most; the three dots come on top. Two-byte characters can make the cut
  // earlier: with a limit of 3 the second one would be split, so only the first 2 bytes stay.
  std::size_t maxBytes;
  const char* shown;
};

class MessageText : public ::testing::TestWithParam<MessageCase> {};

TEST_P(MessageText, IsShortAndPrintable) {
  EXPECT_EQ(kit::ForMessage(GetParam().text, GetParam().maxBytes), GetParam().shown);
}

// The control character case passes its length of 6, since building the string from the literal
// alone would stop at the zero byte.
INSTANTIATE_TEST_SUITE_P(
    Script, MessageText,
    ::testing::Values(
        MessageCase{"ShortTextAsItIs", "ESC sideways", 40, "ESC sideways"},
        MessageCase{"ExactlyTheLimit", "0123456789", 10, "0123456789"},
        MessageCase{"CutAfterTheLimit", "0123456789A", 10, "0123456789..."},
        MessageCase{"MegabytesCutToo", std::string(20000000, 'A'), 4, "AAAA..."},
        MessageCase{"ControlCharactersEscaped", std::string("a\0b\x1b\x7f\n", 6), 40,
                    "a\\x00b\\x1b\\x7f\\x0a"},
        MessageCase{"QuotesAndBackslashesEscaped", "say \"a\\b\"", 40, "say \\\"a\\\\b\\\""},
        MessageCase{"NeverInsideAUtf8Character", "\xc3\xa9\xc3\xa9", 3, "\xc3\xa9..."},
        MessageCase{"Utf8KeptWhole", "\xc3\xa9t\xc3\xa9", 40, "\xc3\xa9t\xc3\xa9"}),
    testing_support::RowName());

// The bad key name is 1048576 bytes long, but the message quotes only its first kMessageTextBytes
// bytes.
TEST(Script, AnErrorQuotesOnlyAPieceOfAHugeLine) {
  std::vector<kit::ScriptEvent> events;
  kit::ScriptError error;
  ASSERT_FALSE(kit::ParseScript("0 " + std::string(1 << 20, 'K') + " down\n", &events, &error));
  EXPECT_EQ(error.message, "unknown key \"" + std::string(kit::kMessageTextBytes, 'K') + "...\"");
}

// Options with a value take the next argument as it stands, so the "-" after --log is a value and
// not an option.
TEST(Options, ReadsEveryOption) {
  kit::CommandLine line;
  std::string error;
  ASSERT_TRUE(kit::ParseOptions({"--hz", "144", "--log", "-", "--frames", "out", "--until", "700",
                                 "--fail-init", "--no-sound", "run.script"},
                                &line, &error))
      << error;
  EXPECT_EQ(line.host.hz, 144);
  EXPECT_EQ(line.logPath, "-");
  EXPECT_EQ(line.host.framesDir, "out");
  EXPECT_EQ(line.host.untilMs, 700u);
  EXPECT_TRUE(line.host.failInit);
  EXPECT_TRUE(line.host.noSound);
  EXPECT_EQ(line.scriptPath, "run.script");
}

TEST(Options, DefaultsWithTheScriptAlone) {
  kit::CommandLine line;
  std::string error;
  ASSERT_TRUE(kit::ParseOptions({"run.script"}, &line, &error)) << error;
  EXPECT_EQ(line.host.hz, 60);
  // Ten minutes; the close case in which no active line ever comes relies on this default.
  EXPECT_EQ(line.host.untilMs, 600000u);
  EXPECT_TRUE(line.logPath.empty());
  EXPECT_TRUE(line.host.framesDir.empty());
  EXPECT_FALSE(line.host.failInit);
  EXPECT_FALSE(line.host.noSound);
}

// The generator's well-known first outputs for the default seed and its
// 10000th, so a change of engine or seeding shows at once.
TEST(Random, IsTheStandardMersenneTwister) {
  std::mt19937 engine(5489u);
  const std::uint32_t first[] = {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u};
  for (std::uint32_t value : first) EXPECT_EQ(engine(), value);
  // Five outputs are used up by now, so the engine is seeded again to count from the start.
  // Skipping 9999 makes the next output the 10000th.
  engine.seed(5489u);
  engine.discard(9999);
  EXPECT_EQ(engine(), 4123659995u);
}

struct ScaleCase {
  const char* name;
  // The largest value that can come out, itself included, which is why the scaling multiplies by
  // max + 1.
  int max;
  std::vector<int> values;  // from seed 5489
};

class RandomScaling : public ::testing::TestWithParam<ScaleCase> {};

// floor(y (max + 1) / 2^32) of the outputs above: 3499211612 is 0.8147 of 2^32,
// 581869302 is 0.1355, 3890346734 is 0.9058.
TEST_P(RandomScaling, TakesTheHighBitsOfTheProduct) {
  kit::Random random;
  random.Seed(5489u);
  for (int expected : GetParam().values) EXPECT_EQ(random.UpTo(GetParam().max), expected);
}

INSTANTIATE_TEST_SUITE_P(Random, RandomScaling,
                         ::testing::Values(ScaleCase{"Max0", 0, {0, 0, 0}},
                                           ScaleCase{"Max1", 1, {1, 0, 1}},
                                           ScaleCase{"Max9", 9, {8, 1, 9}}),
                         testing_support::RowName());

TEST(Random, LibraryInitSeedsFromTheClock) {
  KitSession session;
  ASSERT_EQ(LibraryInit(), 0);
  std::mt19937 expected(0u);  // the virtual clock reads 0 at initialisation
  // Held in 64 bits because y * 9 can exceed 32 bits, and the shift needs the high part of the
  // full product.
  const std::uint64_t y = expected();
  EXPECT_EQ(RandomUpTo(8), static_cast<int>((y * 9) >> 32));
  EXPECT_EQ(session.Calls().back(), "RandomUpTo 8 -> " + std::to_string((y * 9) >> 32));
  LibraryEnd();
}

}  // namespace

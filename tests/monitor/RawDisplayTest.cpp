// The raw display: the line rules, the selection controls, the feeds, and the terminal
// and polled buttons writing to the logger port (a pty here).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "link/PortSlots.h"
#include "monitor/RawDisplay.h"
#include "platform/Latin1.h"
#include "support/AppHarness.h"
#include "support/Pty.h"

namespace {

using testsupport::AppHarness;
using Lines = std::vector<std::string>;

class RawDisplay : public ::testing::Test {
 protected:
  // The harness runs in UTC, so no zone offset enters the tests.
  RawDisplay() : h("UTC") {}
  // AppendRawText takes the count as an in-out value; the check expects it back at zero, so each
  // call must take in every byte it is given.
  void Append(const std::string& bytes) {
    int32_t count = static_cast<int32_t>(bytes.size());
    f().AppendRawText(reinterpret_cast<const uint8_t*>(bytes.data()), count);
    EXPECT_EQ(count, 0);
  }
  const Lines& memo() { return f().Memo1->Lines(); }
  // The partial line the display holds until a line end or the 101-byte count closes it; it is not
  // yet in the memo.
  const std::string& pending() { return monitor::RawDisplay.RawLineBuffer; }
  forms::TForm1& f() { return h.main(); }

  AppHarness h;
};

TEST_F(RawDisplay, LineRules) {
  struct Case {
    const char* what;
    std::string bytes;
    Lines lines;
    std::string pending;
  };
  // A one-byte string holding a NUL, since a NUL in a string literal would end it when the literal
  // is turned into a string.
  const std::string z(1, '\0');
  // Worked example for the count rule: 250 bytes give two lines of 101 and leave 250 - 202 = 48
  // pending. In the first case the second LF after CD belongs to the same run of line ends, so it
  // adds no empty line.
  const std::vector<Case> cases = {
      {"a CR LF run ends one line", "AB\r\nCD\n\nEF", {"AB", "CD"}, "EF"},
      {"line ends first add nothing", "\r\n\r\nA", {}, "A"},
      {"250 bytes without an end",
       std::string(250, 'x'),
       {std::string(101, 'x'), std::string(101, 'x')},
       std::string(48, 'x')},
      {"zero bytes count but add nothing", z + "a" + z + z + "b\r", {"ab"}, ""},
      {"only zero bytes make an empty line", z + z + "\n", {""}, ""},
      {"101 zero bytes end a line by count", std::string(101, '\0') + "c", {""}, "c"},
      {"bytes above 127 show as Latin-1", "caf\xe9\xff\n", {"caf\xc3\xa9\xc3\xbf"}, ""},
  };
  for (const Case& c : cases) {
    f().Memo1->Clear();
    // Each case starts as after a line end; without RawLastWasLineEnd = 1 the leading CR LF of the
    // second case would add an empty line.
    monitor::RawDisplay.RawLineBuffer.clear();
    monitor::RawDisplay.RawLineLength = 0;
    monitor::RawDisplay.RawLastWasLineEnd = 1;
    Append(c.bytes);
    EXPECT_EQ(memo(), c.lines) << c.what;
    EXPECT_EQ(pending(), c.pending) << c.what;
  }
}

// "AB" stays pending from the direct append and the logger's "CD\r" finishes the same line, so
// sources share one pending buffer.
TEST_F(RawDisplay, PendingLineCarriesAcrossCallsAndSources) {
  Append("AB");
  // The logger feed takes bytes only while the display runs with the logger as its source.
  monitor::RawDisplay.RawDisplayOn = 1;
  monitor::RawDisplay.RawDisplaySource = monitor::kSourceLogger;
  monitor::OfferLoggerBytes(reinterpret_cast<const uint8_t*>("CD\r"), 3);
  EXPECT_TRUE(memo().empty()) << "a feed is shown by the tick, not by its producer";
  f().ShowRawFeeds();
  EXPECT_EQ(memo(), Lines{"ABCD"});
  EXPECT_EQ(monitor::RawDisplay.LoggerFeed.count, 0);
}

// The producers' feeds, as HandleDataPacket, the receive step and the PC-Logger leave
// them: shown at the end of the next tick, in that order, then emptied.
TEST_F(RawDisplay, ATickShowsTheFeedsInOrderThenEmptiesThem) {
  auto fill = [](monitor::DisplayFeed& feed, const std::string& bytes) {
    std::copy(bytes.begin(), bytes.end(), feed.bytes.begin());
    feed.count = static_cast<int32_t>(bytes.size());
  };
  fill(monitor::RawDisplay.ParsedFeed, "P1");
  // The parsed feed is shown before the logger feed, so "P1" and "L1\r" join into "P1L1".
  fill(monitor::RawDisplay.LoggerFeed, "L1\r");
  // The length is given so that the two NULs stay in the string; they are counted but add nothing,
  // which gives "CD".
  fill(monitor::RawDisplay.PcLoggerFeed, std::string("C\0\0D\n", 5));
  h.Run(5);
  EXPECT_EQ(memo(), (Lines{"P1L1", "CD"}));
  EXPECT_EQ(monitor::RawDisplay.ParsedFeed.count, 0);
  EXPECT_EQ(monitor::RawDisplay.LoggerFeed.count, 0);
  EXPECT_EQ(monitor::RawDisplay.PcLoggerFeed.count, 0);
  // A count no producer leaves is held to the feed's bounds.
  monitor::RawDisplay.LoggerFeed.bytes.fill('z');
  // The whole array is filled with 'z'. The memo checks show this count held to the 4097 bytes the
  // feed holds, and the negative parsed count treated as no bytes.
  monitor::RawDisplay.LoggerFeed.count = 1 << 30;
  monitor::RawDisplay.ParsedFeed.count = -7;
  h.Run(5);
  // 4097 bytes close 4097 / 101 = 40 lines of 101, after the 2 lines already shown, and leave 4097
  // % 101 = 57 bytes pending.
  EXPECT_EQ(memo().size(), 2u + 4097 / 101);
  EXPECT_EQ(pending().size(), 4097u % 101);
}

TEST_F(RawDisplay, MemoKeepsTheNewest101Lines) {
  // 102 one-line appends push the oldest line, "1", out.
  for (int n = 1; n <= 102; ++n) Append(std::to_string(n) + "\n");
  ASSERT_EQ(memo().size(), 101u);
  EXPECT_EQ(memo().front(), "2");
  EXPECT_EQ(memo().back(), "102");
  // Full lines of 101 characters, plain or of bytes above 127, keep 101 lines all the same:
  // the memo's 10000-character bound is for typing and never pushes a line out.
  struct Case {
    const char* what;
    char first;  // the byte of line n is first + n % 26
  };
  for (const Case& c : {Case{"plain", 'a'}, Case{"bytes above 127", '\xc0'}}) {
    // Each append of 101 bytes closes a line by count and leaves nothing pending; the 102 lines
    // push out every numbered line from before.
    for (int n = 0; n < 102; ++n) Append(std::string(101, static_cast<char>(c.first + n % 26)));
    ASSERT_EQ(memo().size(), 101u) << c.what;
    // The newest line is n = 101, whose byte is first + 101 % 26 = first + 23. The oldest kept
    // line is n = 1.
    const std::string newest = platform::Latin1ToUtf8(std::string(101, c.first + 101 % 26));
    EXPECT_EQ(memo().back(), newest) << c.what;
    EXPECT_EQ(memo().front(), platform::Latin1ToUtf8(std::string(101, c.first + 1))) << c.what;
    // 101 lines of 101 characters plus a two-character line break make 10403, above the 10000
    // bound. Bytes above 127 are two UTF-8 bytes each but one character.
    EXPECT_EQ(f().Memo1->TextLength(), 101u * (101 + 2)) << c.what << ": characters, not bytes";
  }
}

TEST_F(RawDisplay, FeedsTakeTheirSourceOnlyWhileTheDisplayRuns) {
  const std::string bytes(5000, 'q');
  auto offer = [&] {
    // 5000 bytes are offered, more than the feed's 4097 bytes of room.
    monitor::OfferLoggerBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return monitor::RawDisplay.LoggerFeed.count;
  };
  // Source 1 is the one whose bytes the logger feed takes once the display runs.
  f().RawSourceCB->UserChoose(1);
  EXPECT_EQ(offer(), 0) << "stopped";
  f().BTDisplayRaw->UserClick();
  EXPECT_EQ(f().BTDisplayRaw->Caption(), "Stop Display");
  EXPECT_EQ(offer(), 4097) << "a read past the feed's room";
  // No tick runs here, so the feed is emptied by hand before the next offer.
  monitor::RawDisplay.LoggerFeed.count = 0;
  f().RawSourceCB->UserChoose(0);
  EXPECT_EQ(offer(), 0) << "another source";
  f().BTDisplayRaw->UserClick();
  EXPECT_EQ(f().BTDisplayRaw->Caption(), "Display Data");
  EXPECT_EQ(monitor::RawDisplay.RawDisplayOn, 0);
}

TEST_F(RawDisplay, SelectionControls) {
  // As start-up leaves them.
  EXPECT_EQ(f().RawSourceCB->ItemIndex(), 0);
  EXPECT_EQ(f().RawPortCB->ItemIndex(), 0);
  EXPECT_EQ(f().RawMuxIDLB->Caption(), "Logger ID:    2");
  EXPECT_TRUE(f().RawPortCB->Visible());
  EXPECT_EQ(monitor::RawDisplay.RawDisplayOn, 0);

  // Port 8 and unit 3 are kept while the source changes, as the checks in the loop show.
  f().RawPortCB->UserChoose(8);
  f().RawMuxIDUD->UserClick(toolkit::UDButton::Up);
  EXPECT_EQ(f().RawMuxIDLB->Caption(), "Logger ID:    3");
  struct Case {
    int source;
    bool parsedControls;
  };
  // Only source 0 shows the port box, the up-down and its label; sources 1 and 2 hide all three.
  for (const Case c : {Case{1, false}, Case{2, false}, Case{0, true}}) {
    f().RawSourceCB->UserChoose(c.source);
    EXPECT_EQ(monitor::RawDisplay.RawDisplaySource, c.source);
    for (toolkit::Control* ctl :
         std::initializer_list<toolkit::Control*>{f().RawPortCB, f().RawMuxIDUD, f().RawMuxIDLB})
      EXPECT_EQ(ctl->Visible(), c.parsedControls) << ctl->Name() << " source " << c.source;
    EXPECT_EQ(monitor::RawDisplay.RawDisplayChannel, 8);
    EXPECT_EQ(monitor::RawDisplay.RawDisplayUnit, 3);
  }
  // The up-down stops at its ends.
  for (int n = 0; n < 5; ++n) f().RawMuxIDUD->UserClick(toolkit::UDButton::Up);
  EXPECT_EQ(monitor::RawDisplay.RawDisplayUnit, 4);
  EXPECT_EQ(monitor::RawDisplay.RawDisplayOn, 0) << "the selection never starts the display";
}

// The logger port on a pty: what the terminal and the polled buttons send, byte for byte.
class Terminal : public RawDisplay {
 protected:
  // pty is declared before com1, so it already exists when com1's initializer reads its slave
  // path; the mapping must exist before the logger slot is opened on COM 1.
  Terminal() : com1(1, pty.SlavePath()) {
    pty.HoldSlave();
    kvlink::OpenPortWithSetup(kvlink::kLoggerSlot, 1, 6);
    EXPECT_TRUE(kvlink::IsPortOpen(kvlink::kLoggerSlot));
  }
  // Waits for a first byte, then adds whatever else the pty already holds, so a send split across
  // reads comes back whole.
  std::string Sent() {
    h.Run(10);
    const auto bytes = pty.ReadFor(1, 5000);
    std::string s(bytes.begin(), bytes.end());
    const auto more = pty.ReadAvailable();
    return s + std::string(more.begin(), more.end());
  }
  std::string SentNothing() {
    const auto bytes = pty.ReadFor(1, 100);
    return std::string(bytes.begin(), bytes.end());
  }
  void Type(const std::string& text) { f().EditSendText->UserType(text); }
  // Returns the key as the edit's handler leaves it; other keys come back unchanged.
  int Enter() { return f().EditSendText->UserKeyDown(toolkit::Key::Return); }

  testsupport::Pty pty;
  testsupport::ComMapping com1;
};

TEST_F(Terminal, EnterSendsTheLineWithCrLfAndEchoesIt) {
  Append("xyz");  // the logger's text, pending
  Type("abc");
  Enter();
  EXPECT_EQ(Sent(), "abc\r\n");
  // The pending "xyz" is closed as a line of its own before the echo.
  EXPECT_EQ(memo(), (Lines{"xyz", "abc"}));
  EXPECT_EQ(f().EditSendText->Text(), "");

  Enter();  // an empty line, nothing pending
  EXPECT_EQ(Sent(), "\r\n");
  // An empty line is sent as CR LF alone but adds no echo.
  EXPECT_EQ(memo().size(), 2u);

  Type("abc");
  f().BTSendText->UserClick();
  // The send button sends the text without CR LF, yet echoes it.
  EXPECT_EQ(Sent(), "abc");
  EXPECT_EQ(memo().back(), "abc");
}

TEST_F(Terminal, OtherKeysAreLeftToTheEdit) {
  Type("abc");
  for (int key : {int{toolkit::Key::Tab}, int{'A'}, int{toolkit::Key::Escape}})
    EXPECT_EQ(f().EditSendText->UserKeyDown(key), key);
  EXPECT_EQ(SentNothing(), "");
  EXPECT_EQ(f().EditSendText->Text(), "abc");
}

TEST_F(Terminal, LongAndNonAsciiLinesGoOutAsLatin1CutAt199) {
  struct Case {
    std::string typed;
    std::string sent;
  };
  // Text is typed as UTF-8 and sent as Latin-1: a character Latin-1 lacks, such as the euro sign,
  // and each invalid byte become '?'. The cut falls at 199 bytes after conversion, so 198 w's and
  // two é's send one é.
  const Case cases[] = {
      {std::string(250, 'w'), std::string(199, 'w')},
      {"caf\xc3\xa9 \xe2\x82\xac", "caf\xe9 ?"},
      {std::string(198, 'w') + "\xc3\xa9\xc3\xa9", std::string(198, 'w') + "\xe9"},
      {"\xff\xfe", "??"},
  };
  for (const Case& c : cases) {
    Type(c.typed);
    Enter();
    EXPECT_EQ(Sent(), c.sent + "\r\n");
    // The echo shows the line sent, a long one as lines of 101.
    const size_t tail = c.sent.size() > 101 ? 101 : 0;
    EXPECT_EQ(memo().back(), platform::Latin1ToUtf8(c.sent.substr(tail)));
  }
}

TEST_F(Terminal, PolledButtonsSendTheirTextsAndEchoNothing) {
  struct Case {
    // A pointer to member selects which of the form's buttons the case clicks.
    toolkit::Button* forms::TForm1::*button;
    const char* text;
  };
  // Buttons 1 and 3 send "WAKE" after six spaces, buttons 2 and 4 send "SLEEP", neither with a
  // line end.
  const Case cases[] = {{&forms::TForm1::Button1, "      WAKE"},
                        {&forms::TForm1::Button2, "SLEEP"},
                        {&forms::TForm1::Button3, "      WAKE"},
                        {&forms::TForm1::Button4, "SLEEP"}};
  for (const Case& c : cases) {
    (f().*c.button)->UserClick();
    EXPECT_EQ(Sent(), c.text) << (f().*c.button)->Name();
  }
  EXPECT_TRUE(memo().empty());
}

// No port is opened in this fixture, yet Enter still echoes and clears the edit.
TEST_F(RawDisplay, WithThePortClosedTheEchoStillShows) {
  f().EditSendText->UserType("abc");
  f().EditSendText->UserKeyDown(toolkit::Key::Return);
  EXPECT_EQ(memo(), Lines{"abc"});
  EXPECT_EQ(f().EditSendText->Text(), "");
}

}  // namespace

/*
 * Tests the ping code in gs::update. A scripted EchoTransport on a fake clock drives run_ping's
 * stopping rule, so time moves only when a request is answered or waited out. Other tests build
 * echo requests and check their checksum, decide which received packets count as our reply, and
 * ping the real loopback. On Linux, a forked child enters a private network namespace, runs two
 * pings there and sends a fixed-size report back to the parent through a pipe.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/update/icmp_ping.h"

#if defined(__linux__)
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using gs::update::EchoOutcome;
using gs::update::Ipv4;
using gs::update::PingStatus;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

namespace {

// Answers from a script; each unanswered request costs the full reply time-out on a fake clock.
class ScriptedEcho : public gs::update::EchoTransport {
 public:
  // Script entries: 1 is an answer after 3 ms, 0 is no answer within the time-out, and a negative
  // entry is a request that cannot be sent. With repeat_last the final entry is never popped, so
  // it decides every later request.
  explicit ScriptedEcho(std::deque<int> script, bool repeat_last = true)
      : script_(std::move(script)), repeat_(repeat_last) {}
  // A failed send leaves the clock where it was. A sent request moves the fake clock 3 ms when
  // answered, or by the whole time-out the caller passed when not. The outcome's first flag is
  // true for every sent request; the second is true only for an answer.
  EchoOutcome echo(const Ipv4& address, milliseconds timeout) override {
    asked.push_back(address);
    int step = script_.front();
    if (script_.size() > 1 || !repeat_) script_.pop_front();
    if (step < 0) return {false, false, "Network is unreachable"};
    now += step == 1 ? milliseconds(3) : timeout;
    return {true, step == 1, {}};
  }
  // The only clock scripted_ping gives run_ping; it starts at the clock's epoch and advances only
  // inside echo().
  Clock::time_point now{};
  // Every address echo() was given, in order, so tests can see how the host text was parsed.
  std::vector<Ipv4> asked;

 private:
  std::deque<int> script_;
  bool repeat_;
};

// Default settings and no cancel flag; the clock lambda reads echo.now, so the elapsed time is
// exactly what the script spent.
gs::update::PingResult scripted_ping(const std::string& host, ScriptedEcho& echo) {
  return gs::update::run_ping(host, echo, {}, nullptr, [&] { return echo.now; });
}

}  // namespace

TEST(PingRule, StopsAfterTwoAnswersOrTheTimeLimitAndTheLastRequestDecides) {
  struct Case {
    const char* name;
    std::deque<int> script;  // 1 answered, 0 not answered (repeats the last entry)
    PingStatus status;
    int requests;
  };
  // The status follows the last request, not any earlier one. In the {1, 0} case, one answer takes
  // 3 ms, then 25 silent requests of 400 ms bring the clock to 10003 ms, which is past the limit;
  // the last request was silent, so NotFound after 26. In the silent case, 22 silent requests take
  // 8800 ms; the 23rd and the repeated 24th answer, so the second answer ends the ping at 24.
  const std::vector<Case> cases = {
      {"always answers", {1}, PingStatus::Found, 2},
      // 400 ms per silent request: the 26th starts at 10000 ms, after which more than 10 s have passed.
      {"never answers", {0}, PingStatus::NotFound, 26},
      {"answers once then stops", {1, 0}, PingStatus::NotFound, 26},
      {"answers, misses, answers", {1, 0, 1}, PingStatus::Found, 3},
      {"silent for 9 s, then answers",
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
       PingStatus::Found,
       24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedEcho echo(c.script);
    const auto result = scripted_ping("192.168.2.205", echo);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.requests, c.requests);
    // The dotted text reaches the transport as four bytes.
    EXPECT_EQ(echo.asked.front(), (Ipv4{192, 168, 2, 205}));
  }
}

// A host that does not parse gives Error naming the host, and no request is ever made.
TEST(PingRule, ErrorsWhenTheHostIsNoAddressOrTheRequestCannotBeSent) {
  ScriptedEcho unused({1});
  auto result = scripted_ping("192.168.2", unused);
  EXPECT_EQ(result.status, PingStatus::Error);
  EXPECT_NE(result.error.find("192.168.2"), std::string::npos);
  EXPECT_TRUE(unused.asked.empty());

  // A send failure ends the ping with Error and passes the transport's own text on unchanged.
  ScriptedEcho failing({-1});
  result = scripted_ping("10.0.0.1", failing);
  EXPECT_EQ(result.status, PingStatus::Error);
  EXPECT_EQ(result.error, "Network is unreachable");

  // Leading zeros are decimal: 010 asks 10.
  ScriptedEcho echo({1});
  EXPECT_EQ(scripted_ping("010.001.1.1", echo).status, PingStatus::Found);
  EXPECT_EQ(echo.asked.front(), (Ipv4{10, 1, 1, 1}));
}

// The flag is set before the first request, so the loop ends without asking even once.
TEST(PingRule, CancelStopsBetweenRequests) {
  ScriptedEcho echo({0});
  std::atomic<bool> cancel{true};
  const auto result = gs::update::run_ping("10.0.0.1", echo, {}, &cancel, [&] { return echo.now; });
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(result.requests, 0);
  EXPECT_NE(result.status, PingStatus::Found);
}

// Byte 0 is the type (8, echo request) and byte 1 the code. The identifier is in bytes 4 and 5 and
// the sequence in bytes 6 and 7, each high byte first.
TEST(EchoRequest, SizeChecksumAndFields) {
  const auto packet = gs::update::make_echo_request(0x1234, 0x0102, gs::update::kEchoRequestSize);
  ASSERT_EQ(packet.size(), 1024u);
  EXPECT_EQ(packet[0], 8);
  EXPECT_EQ(packet[1], 0);
  EXPECT_EQ(packet[4], 0x12);
  EXPECT_EQ(packet[5], 0x34);
  EXPECT_EQ(packet[6], 0x01);
  EXPECT_EQ(packet[7], 0x02);
  EXPECT_EQ(gs::update::internet_checksum(packet), 0);  // a correct checksum sums to zero
}

// Only our own reply counts: from the address asked, an echo reply, our identifier and sequence,
// our data. Everything else (stray replies, our own request seen on loopback, damage) is ignored.
TEST(EchoReply, MatchingRules) {
  const Ipv4 asked{192, 168, 2, 205};
  const std::uint16_t id = 0xBEEF, seq = 7;
  const auto request = gs::update::make_echo_request(id, seq, 64);

  // Turns our request into the reply a host would send: type 0, and a checksum computed over the
  // packet with its checksum field zeroed, stored high byte first.
  auto reply_to = [&](std::vector<std::uint8_t> icmp) {
    icmp[0] = 0;
    icmp[2] = icmp[3] = 0;
    const auto sum = gs::update::internet_checksum(icmp);
    icmp[2] = static_cast<std::uint8_t>(sum >> 8);
    icmp[3] = static_cast<std::uint8_t>(sum);
    return icmp;
  };
  auto with_ip = [&](const std::vector<std::uint8_t>& icmp, Ipv4 source) {
    std::vector<std::uint8_t> p(20 + icmp.size(), 0);
    p[0] = 0x45;  // IPv4, 20-byte header
    p[8] = 64;
    p[9] = 1;  // ICMP
    std::copy(source.begin(), source.end(), p.begin() + 12);
    p[16] = 127;
    p[19] = 1;
    std::copy(icmp.begin(), icmp.end(), p.begin() + 20);
    return p;
  };
  // Each variant flips a single bit: byte 5 in the identifier, byte 7 in the sequence, byte 20 in
  // the data (the 8-byte ICMP header comes before it). They then go through reply_to, so their
  // checksums are valid and only that field differs. damaged flips byte 30 after the checksum was
  // set, so only the checksum can reject it.
  const auto good = reply_to(request);
  auto other_id = request;
  other_id[5] ^= 1;
  auto other_seq = request;
  other_seq[7] ^= 1;
  auto other_data = request;
  other_data[20] ^= 1;
  auto no_data = request;
  no_data.resize(8);
  auto damaged = good;
  damaged[30] ^= 0xFF;
  // 16 bytes end inside the 20-byte IP header, before the source address is complete.
  auto cut = with_ip(good, asked);
  cut.resize(16);

  // with_ip_header means the packet starts with an IPv4 header. check_identifier false lets a
  // reply with another identifier still match.
  struct Case {
    const char* name;
    std::vector<std::uint8_t> packet;
    bool with_ip_header;
    Ipv4 sender;
    bool check_identifier;
    bool match;
  };
  const std::vector<Case> cases = {
      {"reply on a datagram socket", good, false, asked, true, true},
      {"reply on a raw socket", with_ip(good, asked), true, asked, true, true},
      {"from another address", good, false, Ipv4{192, 168, 2, 206}, true, false},
      {"IP header names another source", with_ip(good, Ipv4{10, 0, 0, 1}), true, asked, true, false},
      {"another identifier", reply_to(other_id), false, asked, true, false},
      {"identifier rewritten by the system", reply_to(other_id), false, asked, false, true},
      {"another sequence", reply_to(other_seq), false, asked, true, false},
      {"other data", reply_to(other_data), false, asked, true, false},
      {"no data", reply_to(no_data), false, asked, true, false},
      {"our own request", request, false, asked, true, false},
      {"damaged on a raw socket", with_ip(damaged, asked), true, asked, true, false},
      {"cut inside the IP header", cut, true, asked, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(gs::update::is_matching_echo_reply(c.packet, c.with_ip_header, c.sender, asked, id, seq, request,
                                                 c.check_identifier),
              c.match);
  }
}

TEST(PingLoopback, LocalHostAnswers) {
  std::string error;
  // Skips rather than fails when neither kind of ICMP socket can be opened.
  if (!gs::update::IcmpEchoClient::open(gs::update::IcmpSocketKind::Auto, error))
    GTEST_SKIP() << "this system allows no ICMP socket here: " << error;
  const auto start = Clock::now();
  const auto result = gs::update::ping_device("127.0.0.1");
  EXPECT_EQ(result.status, PingStatus::Found) << result.error;
  // Two requests: the rule stops after two answers, and each loopback answer comes back within the
  // 2 s bound.
  EXPECT_EQ(result.requests, 2);
  EXPECT_LT(Clock::now() - start, milliseconds(2000));
}

#if defined(__linux__)

namespace {

bool write_text(const char* path, const std::string& text) {
  // Opens without O_CREAT, so a file that does not exist (such as a missing /proc entry) makes
  // this return false. Success needs the whole text written in one call.
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return ok;
}

// A network namespace of our own (a user namespace too where we are not root): only its loopback
// exists, so nothing outside is ever asked.
bool enter_private_network() {
  // A plain network namespace needs privilege; without it, a user namespace is created with it.
  if (::unshare(CLONE_NEWNET) == 0) return true;
  // Read before unshare, because inside a new user namespace the ids read as unmapped until the
  // maps are written.
  const auto uid = std::to_string(::getuid()), gid = std::to_string(::getgid());
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return false;
  // An unprivileged process must deny setgroups before it may write gid_map. The result is not
  // checked; the gid_map write that follows decides.
  write_text("/proc/self/setgroups", "deny");
  // Maps root inside the namespace to our own uid and gid, one id each.
  return write_text("/proc/self/uid_map", "0 " + uid + " 1") && write_text("/proc/self/gid_map", "0 " + gid + " 1");
}

// The loopback of a new network namespace starts down. Reading the flags first keeps the others
// when IFF_UP is added.
bool loopback_up() {
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  ifreq ifr{};
  std::snprintf(ifr.ifr_name, IFNAMSIZ, "lo");
  bool ok = ::ioctl(fd, SIOCGIFFLAGS, &ifr) == 0;
  ifr.ifr_flags |= IFF_UP;
  ok = ok && ::ioctl(fd, SIOCSIFFLAGS, &ifr) == 0;
  ::close(fd);
  return ok;
}

// Written raw through the pipe, so it holds only plain ints. A status of -1 means that ping never
// ran.
struct NamespaceReport {
  int stage = 0;  // 0 done; 1 no namespace; 2 loopback not up; 3 sysctl not set
  int datagram_status = -1;
  int silent_status = -1;
  int silent_requests = 0;
  int silent_ms = 0;
};

}  // namespace

// In a namespace of its own: an unprivileged datagram socket finds the loopback; then the loopback
// is told to ignore echo requests and the ping ends "not found" once its (shortened) limit passes.
TEST(PingNamespace, SilentLoopbackIsNotFoundAndDatagramSocketsWork) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  // Only the child changes namespace, so the test process keeps its own network.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipe_fds[0]);
    NamespaceReport report;
    // Every child path ends here, so the parent always gets one report. _exit skips the test
    // framework's exit handlers in the forked copy.
    auto finish = [&](int stage) {
      report.stage = stage;
      [[maybe_unused]] auto n = ::write(pipe_fds[1], &report, sizeof report);
      ::_exit(0);
    };
    if (!enter_private_network()) finish(1);
    if (!loopback_up()) finish(2);
    gs::update::PingSettings settings;
    // Lets group 0, the mapped root, open unprivileged ICMP datagram sockets. If the write fails,
    // datagram_status stays -1 and the Found check below fails.
    if (write_text("/proc/sys/net/ipv4/ping_group_range", "0 0")) {
      settings.socket_kind = gs::update::IcmpSocketKind::Datagram;
      report.datagram_status = static_cast<int>(gs::update::ping_device("127.0.0.1", settings).status);
    }
    // The namespace's kernel now drops echo requests, so the loopback stays silent.
    if (!write_text("/proc/sys/net/ipv4/icmp_echo_ignore_all", "1")) finish(3);
    settings.socket_kind = gs::update::IcmpSocketKind::Auto;
    settings.time_limit = milliseconds(1000);
    const auto start = Clock::now();
    const auto silent = gs::update::ping_device("127.0.0.1", settings);
    report.silent_ms = static_cast<int>(std::chrono::duration_cast<milliseconds>(Clock::now() - start).count());
    report.silent_status = static_cast<int>(silent.status);
    report.silent_requests = silent.requests;
    finish(0);
  }
  ::close(pipe_fds[1]);
  NamespaceReport report;
  // The parent's write end was closed first. So if the child dies without writing, read returns 0
  // instead of blocking, and the size check fails.
  const auto got = ::read(pipe_fds[0], &report, sizeof report);
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_EQ(got, static_cast<ssize_t>(sizeof report));
  if (report.stage == 1) GTEST_SKIP() << "no network namespace can be created here (unshare refused)";
  ASSERT_EQ(report.stage, 0) << "namespace set-up failed at stage " << report.stage;
  EXPECT_EQ(report.datagram_status, static_cast<int>(PingStatus::Found));
  EXPECT_EQ(report.silent_status, static_cast<int>(PingStatus::NotFound));
  // Each silent request waits its full 400 ms: three fit in the shortened 1 s limit.
  EXPECT_EQ(report.silent_requests, 3);
  EXPECT_GE(report.silent_ms, 1000);
  // The upper bound allows the last 400 ms request plus scheduling delay.
  EXPECT_LT(report.silent_ms, 2500);
}

#endif

// One run of the start-up benchmark: starts a program on the X display and watches it from the
// outside, the same way whatever the program is. bench/startup.py runs it many times, for the
// game and for a bare Qt window, and prints the medians; run that script for the figures.
//
// Usage: bench_startup_watch [--settle SECONDS] [--idle SECONDS] [--dump FILE.ppm]
//                            -- PROGRAM [ARGUMENTS...]
// (--dump writes each picture it checks, so the last one written is the first frame.)
//
// Prints one line of key=value fields:
//   first_frame_ms  from just before the program is started (fork) to the first time one of its
//                   top-level windows (a window whose _NET_WM_PID is the program's) is drawn
//                   into and then shows a painted picture: at least kPaintedColours different
//                   pixel values (a window the server has only cleared has one). Drawing is
//                   seen through the X DAMAGE extension, so no polling is involved.
//   first_frame_cpu_ms  CPU time of all the program's threads (schedstat) up to that moment:
//                   less disturbed than the wall time by other work on the machine
//   colours         how many pixel values that first picture has (counting stops at 256)
//   longest_answer_ms  the longest the program took, over the --settle seconds after the first
//                   frame, to answer a ping of the window manager's kind (_NET_WM_PING, which
//                   Qt answers on the window's thread) sent to that window every 20 ms; a ping
//                   still unanswered at the end counts for as long as it has waited
//   hwm_kb          peak resident memory (VmHWM) --settle seconds after the first frame
//   rss_kb          resident memory (VmRSS) at the same moment
//   idle_cpu_ticks  utime + stime of the process (clock ticks) over the next --idle seconds
//   idle_cpu_us     CPU time of all its threads (schedstat) over the same seconds, microseconds
//   idle_wakeups    voluntary + involuntary context switches of all its threads, same seconds
//   threads         the threads at the end, as name:wake-ups
// The program is then ended (SIGTERM). Exit status 0 once a frame was seen, else 1.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPaintedColours = 8;

// The DAMAGE extension, spoken directly (its requests are tiny; no library needed).
xcb_extension_t damageExtension = {"DAMAGE", 0};
constexpr std::uint8_t kDamageQueryVersion = 0;
constexpr std::uint8_t kDamageCreate = 1;
constexpr std::uint8_t kDamageDestroy = 2;
constexpr std::uint8_t kReportRawRectangles = 0;

struct DamageNotifyEvent {
  std::uint8_t responseType;
  std::uint8_t level;
  std::uint16_t sequence;
  std::uint32_t drawable;
  std::uint32_t damage;
  std::uint32_t timestamp;
  std::int16_t areaX, areaY;
  std::uint16_t areaWidth, areaHeight;
  std::int16_t geometryX, geometryY;
  std::uint16_t geometryWidth, geometryHeight;
};
static_assert(sizeof(DamageNotifyEvent) == 32);

unsigned sendDamageRequest(xcb_connection_t* c, std::uint8_t minor, const void* body,
                           std::size_t bodyBytes, bool withReply) {
  // Header: major opcode (filled in by xcb), minor opcode, length (filled in by xcb).
  std::uint8_t request[32] = {};
  request[1] = minor;
  std::memcpy(request + 4, body, bodyBytes);
  iovec parts[3];
  parts[2].iov_base = request;
  parts[2].iov_len = 4 + bodyBytes;
  xcb_protocol_request_t info = {1, &damageExtension, minor, static_cast<std::uint8_t>(!withReply)};
  const int flags = withReply ? static_cast<int>(XCB_REQUEST_CHECKED) : 0;
  return xcb_send_request(c, flags, parts + 2, &info);
}

bool negotiateDamage(xcb_connection_t* c) {
  const std::uint32_t version[2] = {1, 1};
  const unsigned sequence =
      sendDamageRequest(c, kDamageQueryVersion, version, sizeof version, true);
  xcb_generic_error_t* error = nullptr;
  void* reply = xcb_wait_for_reply(c, sequence, &error);
  const bool ok = reply != nullptr;
  std::free(reply);
  std::free(error);
  return ok;
}

std::uint32_t createDamage(xcb_connection_t* c, xcb_window_t window) {
  const std::uint32_t damage = xcb_generate_id(c);
  std::uint32_t body[3] = {damage, window, kReportRawRectangles};
  sendDamageRequest(c, kDamageCreate, body, sizeof body, false);
  return damage;
}

void destroyDamage(xcb_connection_t* c, std::uint32_t damage) {
  sendDamageRequest(c, kDamageDestroy, &damage, sizeof damage, false);
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// The _NET_WM_PID of a window, or -1.
long windowPid(xcb_connection_t* c, xcb_window_t window, xcb_atom_t netWmPid) {
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
  long pid = -1;
  if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4) {
    pid = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
  }
  std::free(reply);
  return pid;
}

// How many different pixel values the window shows (up to 256); 0 when it cannot be read.
// With `dump`, also writes the picture there (PPM).
int countColours(xcb_connection_t* c, xcb_window_t window, int width, int height,
                 const char* dump) {
  xcb_get_image_reply_t* image = xcb_get_image_reply(
      c,
      xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, static_cast<std::uint16_t>(width),
                    static_cast<std::uint16_t>(height), ~0u),
      nullptr);
  if (!image) return 0;
  int count = 0;
  if (image->depth == 24 || image->depth == 32) {
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image));
    const int n = xcb_get_image_data_length(image) / 4;
    std::set<std::uint32_t> seen;
    for (int i = 0; i < n && seen.size() < 256; ++i) seen.insert(pixels[i] & 0xFFFFFF);
    count = static_cast<int>(seen.size());
    if (dump && n == width * height) {
      std::ofstream out(dump, std::ios::binary);
      out << "P6\n" << width << ' ' << height << "\n255\n";
      for (int i = 0; i < n; ++i) {
        const char rgb[3] = {static_cast<char>(pixels[i] >> 16), static_cast<char>(pixels[i] >> 8),
                             static_cast<char>(pixels[i])};
        out.write(rgb, 3);
      }
    }
  }
  std::free(image);
  return count;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

long statusField(const std::string& status, const char* name) {
  const std::string key = std::string(name) + ":";
  const std::size_t at = status.find(key);
  return at == std::string::npos ? -1 : std::atol(status.c_str() + at + key.size());
}

struct ThreadSample {
  std::string name;
  long wakeups = 0;
  long long cpuNs = 0;
};

struct ProcessSample {
  long cpuTicks = 0;
  std::map<long, ThreadSample> threads;
};

ProcessSample sample(pid_t pid) {
  ProcessSample sample;
  const std::string base = "/proc/" + std::to_string(pid);
  {
    // Fields after the command name: state is field 3, utime 14, stime 15.
    const std::string stat = readFile(base + "/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14 || i == 15) sample.cpuTicks += std::atol(field.c_str());
    }
  }
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(base + "/task", error)) {
    const std::string task = entry.path().string();
    ThreadSample thread;
    const std::string status = readFile(task + "/status");
    thread.wakeups = statusField(status, "voluntary_ctxt_switches") +
                     statusField(status, "nonvoluntary_ctxt_switches");
    thread.cpuNs = std::atoll(readFile(task + "/schedstat").c_str());
    thread.name = readFile(task + "/comm");
    while (!thread.name.empty() && (thread.name.back() == '\n' || thread.name.back() == ' ')) {
      thread.name.pop_back();
    }
    for (char& ch : thread.name) {
      if (ch == ' ' || ch == ',' || ch == ':') ch = '_';
    }
    sample.threads[std::atol(entry.path().filename().c_str())] = thread;
  }
  return sample;
}

// Pings `window` as a window manager does (_NET_WM_PING) every 20 ms until `until`, and returns
// the longest time an answer took, in milliseconds. The program answers on the root window to
// those who watch its structure (Qt sends the answer with StructureNotify and
// SubstructureRedirect).
double longestAnswer(xcb_connection_t* c, xcb_window_t root, xcb_window_t window,
                     Clock::time_point until) {
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  const xcb_atom_t protocols = atom(c, "WM_PROTOCOLS");
  const xcb_atom_t ping = atom(c, "_NET_WM_PING");
  constexpr auto kInterval = std::chrono::milliseconds(20);
  pollfd fd = {xcb_get_file_descriptor(c), POLLIN, 0};
  std::uint32_t number = 0;
  bool waiting = false;
  Clock::time_point sent;
  Clock::time_point next = Clock::now();
  double longest = 0;
  while (Clock::now() < until) {
    if (!waiting && Clock::now() >= next) {
      xcb_client_message_event_t message = {};
      message.response_type = XCB_CLIENT_MESSAGE;
      message.format = 32;
      message.window = window;
      message.type = protocols;
      message.data.data32[0] = ping;
      message.data.data32[1] = ++number;  // in place of a time: told apart from the WM's
      message.data.data32[2] = window;
      xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT,
                     reinterpret_cast<const char*>(&message));
      xcb_flush(c);
      sent = Clock::now();
      waiting = true;
    }
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
      const auto* answer = reinterpret_cast<xcb_client_message_event_t*>(event);
      if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE && answer->window == root &&
          answer->type == protocols && answer->data.data32[0] == ping &&
          answer->data.data32[1] == number && waiting) {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(now - sent).count());
        waiting = false;
        next = now + kInterval;
      }
      std::free(event);
    }
    if (xcb_connection_has_error(c)) break;
    const Clock::time_point wake = std::min(until, waiting ? until : next);
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(wake - Clock::now());
    ::poll(&fd, 1, static_cast<int>(std::clamp<long long>(wait.count(), 0, 20)));
  }
  if (waiting) {
    longest =
        std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
  }
  return longest;
}

void endProgram(pid_t pid) {
  ::kill(pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char* argv[]) {
  double settleSeconds = 3;
  double idleSeconds = 10;
  const char* dump = nullptr;
  int first = 1;
  for (; first < argc; ++first) {
    const std::string option = argv[first];
    if (option == "--") {
      ++first;
      break;
    }
    if (option == "--settle" && first + 1 < argc) {
      settleSeconds = std::atof(argv[++first]);
    } else if (option == "--idle" && first + 1 < argc) {
      idleSeconds = std::atof(argv[++first]);
    } else if (option == "--dump" && first + 1 < argc) {
      dump = argv[++first];
    } else {
      first = argc;
    }
  }
  if (first >= argc) {
    std::fprintf(stderr,
                 "usage: %s [--settle SECONDS] [--idle SECONDS] [--dump FILE.ppm] -- PROGRAM "
                 "[ARGUMENTS...]\n",
                 argv[0]);
    return 2;
  }

  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "cannot open the X display\n");
    return 2;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
  const xcb_window_t root = screens.data->root;
  const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &damageExtension);
  if (!damage || !damage->present || !negotiateDamage(c)) {
    std::fprintf(stderr, "the X server has no DAMAGE extension\n");
    return 2;
  }
  const xcb_atom_t netWmPid = atom(c, "_NET_WM_PID");
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // round trip

  const Clock::time_point start = Clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) {
    std::perror("fork");
    return 2;
  }
  if (pid == 0) {
    ::close(xcb_get_file_descriptor(c));
    ::execvp(argv[first], argv + first);
    std::perror(argv[first]);
    std::_Exit(127);
  }

  // Every new top-level window is watched for drawing; only the program's own count.
  std::map<xcb_window_t, std::uint32_t> damages;
  std::map<xcb_window_t, bool> ours;
  double firstFrameMs = -1;
  double firstFrameCpuMs = -1;
  xcb_window_t firstWindow = XCB_WINDOW_NONE;
  int colours = 0;
  const Clock::time_point deadline = start + std::chrono::seconds(60);
  pollfd fd = {xcb_get_file_descriptor(c), POLLIN, 0};
  while (firstFrameMs < 0 && Clock::now() < deadline) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) {
      std::fprintf(stderr, "the program ended before it showed a window\n");
      return 1;
    }
    xcb_generic_event_t* event = xcb_poll_for_event(c);
    if (!event) {
      if (xcb_connection_has_error(c)) break;
      ::poll(&fd, 1, 100);
      continue;
    }
    const Clock::time_point seen = Clock::now();
    const std::uint8_t type = event->response_type & 0x7F;
    if (type == XCB_CREATE_NOTIFY) {
      const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
      damages[created->window] = createDamage(c, created->window);
      xcb_flush(c);
    } else if (type == damage->first_event) {
      const auto* drawn = reinterpret_cast<DamageNotifyEvent*>(event);
      const xcb_window_t window = drawn->drawable;
      auto known = ours.find(window);
      if (known == ours.end())
        known = ours.emplace(window, windowPid(c, window, netWmPid) == pid).first;
      if (known->second) {
        colours = countColours(c, window, drawn->geometryWidth, drawn->geometryHeight, dump);
        if (colours >= kPaintedColours) {
          firstFrameMs = std::chrono::duration<double, std::milli>(seen - start).count();
          firstWindow = window;
          long long cpuNs = 0;
          for (const auto& [tid, thread] : sample(pid).threads) cpuNs += thread.cpuNs;
          firstFrameCpuMs = static_cast<double>(cpuNs) / 1e6;
        }
      }
    }
    std::free(event);
  }
  for (const auto& [window, id] : damages) destroyDamage(c, id);
  xcb_flush(c);
  if (firstFrameMs < 0) {
    std::fprintf(stderr, "no painted window within 60 s\n");
    endProgram(pid);
    return 1;
  }

  auto sleepUntil = [&](double secondsAfterFrame) {
    std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double, std::milli>(
                                                  firstFrameMs + 1000 * secondsAfterFrame)));
  };
  const double longestAnswerMs = longestAnswer(
      c, root, firstWindow,
      start + std::chrono::duration_cast<Clock::duration>(
                  std::chrono::duration<double, std::milli>(firstFrameMs + 1000 * settleSeconds)));
  sleepUntil(settleSeconds);
  const std::string status = readFile("/proc/" + std::to_string(pid) + "/status");
  const long hwm = statusField(status, "VmHWM");
  const long rss = statusField(status, "VmRSS");
  const ProcessSample before = sample(pid);
  sleepUntil(settleSeconds + idleSeconds);
  const ProcessSample after = sample(pid);
  endProgram(pid);
  xcb_disconnect(c);

  long wakeups = 0;
  long long cpuNs = 0;
  std::string threads;
  for (const auto& [tid, thread] : after.threads) {
    const auto earlier = before.threads.find(tid);
    const long w = thread.wakeups - (earlier == before.threads.end() ? 0 : earlier->second.wakeups);
    wakeups += w;
    cpuNs += thread.cpuNs - (earlier == before.threads.end() ? 0 : earlier->second.cpuNs);
    threads += (threads.empty() ? "" : ",") + thread.name + ":" + std::to_string(w);
  }
  std::printf(
      "first_frame_ms=%.1f first_frame_cpu_ms=%.1f colours=%d longest_answer_ms=%.1f hwm_kb=%ld "
      "rss_kb=%ld idle_cpu_ticks=%ld idle_cpu_us=%lld idle_wakeups=%ld threads=%s\n",
      firstFrameMs, firstFrameCpuMs, colours, longestAnswerMs, hwm, rss,
      after.cpuTicks - before.cpuTicks, cpuNs / 1000, wakeups, threads.c_str());
  return 0;
}

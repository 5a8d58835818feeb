// On-screen benchmark (not a test): how soon a viewer shows a document, as a user sees it.
// Each program is started on the same file under one X server; the screen is grabbed every
// ~10 ms, and
//   mapped      = the first grab that differs from the empty desktop,
//   first page  = the first grab from which the page (the largest white area of the settled
//                 screen, the paper around the text) looks as it does at the end,
//   settled     = the first grab from which the whole screen no longer changes (tool bars,
//                 side panels and thumbnails too),
//   burst       = from the first of N Page Down presses sent in a burst (xdotool, --burst-pace
//                 ms apart) until the page they lead to shows as it does at the end,
//   paced       = then N more presses --pace ms apart: from the last of them until its page
//                 shows (how far the view lags behind a steady reader),
//   memory      = the program's proportional set size once it has settled after the turns.
// Before the runs, the dynamic loader's own statistics of a start of ours (and of ours with
// the scanning, sound and print libraries preloaded, "ours+", as its start was before they
// came at their first use) and of the raw engine's program: its time before main(), its relocations
// and the objects it loaded.
// Programs are run in turn (ours, then each installed peer, then ours again …) so that a
// loaded machine weighs on all alike; medians are printed with the ratio to ours. Beside them
// the raw engine's own loop (bench_engine_first_page --turns): its start to the first page and
// its render of the same N pages, without a screen. With --busy N, N busy loops run on the
// machine throughout.
//
//   bench_onscreen [--runs N] [--turns N] [--burst-pace MS] [--pace MS] [--busy N]
//                  [--home fresh|warm] [--only NAMES] [--also NAME=PROGRAM] FILE...
//
// --also adds a viewer of that name, such as another build of ours.
//
// Needs DISPLAY (run it through tools/bench/onscreen.sh, which starts Xvfb and a window
// manager) and xdotool.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <x86intrin.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point p_start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - p_start).count();
}

// A grab reduced to every fourth pixel in both directions, as luminance.
struct Frame {
  double at = 0;  // ms after the measured moment
  int width = 0;  // samples per row
  std::vector<unsigned char> luma;
};

// A rectangle of samples, right and bottom edges outside.
struct Area {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  long size() const { return long(x1 - x0) * (y1 - y0); }
};

// The page on screen: the bounding box of the largest connected area of near-white samples
// (a page's paper, around its text). Side panels, tool bars and thumbnails are apart from it.
Area pageArea(const Frame& p_frame) {
  Area best;
  const int w = p_frame.width;
  if (w <= 0)
    return best;
  const int h = int(p_frame.luma.size() / size_t(w));
  std::vector<int> seen(p_frame.luma.size(), 0);
  std::vector<int> stack;
  long bestCount = 0;
  for (int start = 0; start < w * h; ++start) {
    if (seen[size_t(start)] || p_frame.luma[size_t(start)] < 235)
      continue;
    Area area{start % w, start / w, start % w + 1, start / w + 1};
    long count = 0;
    stack.assign(1, start);
    seen[size_t(start)] = 1;
    while (!stack.empty()) {
      const int at = stack.back();
      stack.pop_back();
      ++count;
      const int x = at % w, y = at / w;
      area.x0 = std::min(area.x0, x);
      area.x1 = std::max(area.x1, x + 1);
      area.y0 = std::min(area.y0, y);
      area.y1 = std::max(area.y1, y + 1);
      const int next[4] = {x > 0 ? at - 1 : -1, x + 1 < w ? at + 1 : -1, y > 0 ? at - w : -1,
                           y + 1 < h ? at + w : -1};
      for (int n : next) {
        if (n >= 0 && !seen[size_t(n)] && p_frame.luma[size_t(n)] >= 235) {
          seen[size_t(n)] = 1;
          stack.push_back(n);
        }
      }
    }
    if (count > bestCount) {
      bestCount = count;
      best = area;
    }
  }
  return best;
}

// The same picture inside the area (fewer than 0.05 % of its samples differ).
bool sameIn(const Frame& p_a, const Frame& p_b, const Area& p_area) {
  if (p_a.luma.size() != p_b.luma.size() || p_a.width != p_b.width || p_area.size() <= 0)
    return false;
  long differing = 0;
  const long allowed = p_area.size() / 2000;
  for (int y = p_area.y0; y < p_area.y1; ++y) {
    for (int x = p_area.x0; x < p_area.x1; ++x) {
      const size_t i = size_t(y) * size_t(p_a.width) + size_t(x);
      if (std::abs(int(p_a.luma[i]) - int(p_b.luma[i])) > 24 && ++differing > allowed)
        return false;
    }
  }
  return true;
}

class ScreenGrabber {
 public:
  bool open() {
    m_display = XOpenDisplay(nullptr);
    if (!m_display)
      return false;
    int screen = DefaultScreen(m_display);
    m_root = RootWindow(m_display, screen);
    m_width = DisplayWidth(m_display, screen);
    m_height = DisplayHeight(m_display, screen);
    if (XShmQueryExtension(m_display)) {
      m_image = XShmCreateImage(m_display, DefaultVisual(m_display, screen),
                                unsigned(DefaultDepth(m_display, screen)), ZPixmap, nullptr, &m_shm,
                                unsigned(m_width), unsigned(m_height));
      if (m_image) {
        m_shm.shmid = shmget(IPC_PRIVATE, size_t(m_image->bytes_per_line) * m_image->height,
                             IPC_CREAT | 0600);
        m_shm.shmaddr = m_image->data = static_cast<char*>(shmat(m_shm.shmid, nullptr, 0));
        m_shm.readOnly = False;
        XShmAttach(m_display, &m_shm);
        XSync(m_display, False);
        shmctl(m_shm.shmid, IPC_RMID, nullptr);
      }
    }
    return true;
  }

  ~ScreenGrabber() {
    if (m_image) {
      XShmDetach(m_display, &m_shm);
      XDestroyImage(m_image);
      shmdt(m_shm.shmaddr);
    }
    if (m_display)
      XCloseDisplay(m_display);
  }

  Frame grab(Clock::time_point p_since) {
    Frame frame;
    XImage* image = m_image;
    if (m_image) {
      XShmGetImage(m_display, m_root, m_image, 0, 0, AllPlanes);
    } else {
      image = XGetImage(m_display, m_root, 0, 0, unsigned(m_width), unsigned(m_height), AllPlanes,
                        ZPixmap);
    }
    frame.at = msSince(p_since);
    if (!image)
      return frame;
    frame.width = (m_width + 3) / 4;
    frame.luma.reserve(size_t(m_width / 4) * (m_height / 4));
    for (int y = 0; y < m_height; y += 4) {
      const auto* row =
          reinterpret_cast<const unsigned char*>(image->data) + size_t(y) * image->bytes_per_line;
      for (int x = 0; x < m_width; x += 4) {
        const unsigned char* p = row + x * 4;  // 24/32-bit BGRX
        frame.luma.push_back(static_cast<unsigned char>((p[2] * 77 + p[1] * 150 + p[0] * 29) >> 8));
      }
    }
    if (image != m_image)
      XDestroyImage(image);
    return frame;
  }

 private:
  Display* m_display = nullptr;
  Window m_root = 0;
  int m_width = 0;
  int m_height = 0;
  XImage* m_image = nullptr;
  XShmSegmentInfo m_shm{};
};

// Two grabs show the same picture when fewer than 0.05 % of their samples differ by more than
// a little (antialiasing noise, a blinking caret far from the page do not count).
bool same(const Frame& p_a, const Frame& p_b) {
  if (p_a.width <= 0)
    return false;
  return sameIn(p_a, p_b, Area{0, 0, p_a.width, int(p_a.luma.size() / size_t(p_a.width))});
}

// With BENCH_ONSCREEN_SHOTS set to a folder, the settled pictures are kept there (reduced, grey)
// to check what was measured.
void keep(const Frame& p_frame, const std::string& p_name) {
  const char* folder = getenv("BENCH_ONSCREEN_SHOTS");
  if (!folder || p_frame.luma.empty() || p_frame.width <= 0)
    return;
  const int width = p_frame.width;
  std::ofstream out(std::string(folder) + "/" + p_name + ".pgm", std::ios::binary);
  out << "P5\n" << width << " " << p_frame.luma.size() / size_t(width) << "\n255\n";
  out.write(reinterpret_cast<const char*>(p_frame.luma.data()),
            std::streamsize(p_frame.luma.size()));
}

struct Watch {
  double firstChange = -1;  // first grab unlike the reference
  double settled = -1;      // first grab of the final unchanging run
  double page = -1;         // first grab from which the page looks as it does at the end
  Frame last;
};

// Grabs until the screen has not changed for p_quietMs after differing from p_reference, or
// until p_limitMs. Returns when each stage was reached, in ms after p_since.
Watch watch(ScreenGrabber& p_screen,
            const Frame& p_reference,
            Clock::time_point p_since,
            double p_quietMs,
            double p_limitMs,
            double p_notBefore = 0) {
  Watch result;
  std::vector<Frame> frames;
  while (true) {
    Frame frame = p_screen.grab(p_since);
    if (result.firstChange < 0 && !same(frame, p_reference))
      result.firstChange = frame.at;
    frames.push_back(std::move(frame));
    const Frame& now = frames.back();
    if (result.firstChange >= 0 && now.at >= p_notBefore) {
      // the final run: the earliest grab from which every later grab equals this one
      size_t start = frames.size() - 1;
      while (start > 0 && same(frames[start - 1], now))
        --start;
      if (now.at - frames[start].at >= p_quietMs) {
        result.settled = frames[start].at;
        const Area page = pageArea(now);
        size_t shown = frames.size() - 1;
        while (shown > 0 && sameIn(frames[shown - 1], now, page))
          --shown;
        result.page = frames[shown].at;
        break;
      }
    }
    if (now.at > p_limitMs)
      break;
    // keep memory small: drop grabs that can no longer start the final run
    if (frames.size() > 4000)
      frames.erase(frames.begin(), frames.begin() + 2000);
    std::this_thread::sleep_for(std::chrono::milliseconds(8));
  }
  result.last = frames.back();
  return result;
}

struct Viewer {
  std::string name;
  std::string program;
  std::vector<std::string> arguments;  // before the file
};

bool executable(const std::string& p_path) {
  return access(p_path.c_str(), X_OK) == 0;
}

std::string makeRoot(const std::string& p_base, const std::string& p_name) {
  std::string root = p_base + "/" + p_name;
  for (const char* sub : {"", "/home", "/data", "/config", "/cache", "/tmp", "/runtime"})
    mkdir((root + sub).c_str(), 0700);
  return root;
}

pid_t start(const Viewer& p_viewer, const std::string& p_file, const std::string& p_root) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    for (const char* key : {"HOME=", "XDG_DATA_HOME=", "XDG_CONFIG_HOME=", "XDG_CACHE_HOME=",
                            "XDG_RUNTIME_DIR=", "TMPDIR=", "QT_QPA_PLATFORM="}) {
      if (entry.rfind(key, 0) == 0)
        entry.clear();
    }
    if (!entry.empty())
      env.push_back(entry);
  }
  env.push_back("HOME=" + p_root + "/home");
  env.push_back("XDG_DATA_HOME=" + p_root + "/data");
  env.push_back("XDG_CONFIG_HOME=" + p_root + "/config");
  env.push_back("XDG_CACHE_HOME=" + p_root + "/cache");
  env.push_back("XDG_RUNTIME_DIR=" + p_root + "/runtime");
  env.push_back("TMPDIR=" + p_root + "/tmp");
  env.push_back("QT_QPA_PLATFORM=xcb");
  std::vector<char*> envp;
  for (auto& e : env)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = {p_viewer.program};
  args.insert(args.end(), p_viewer.arguments.begin(), p_viewer.arguments.end());
  args.push_back(p_file);
  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0)
    pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return pid;
}

void stop(pid_t p_pid) {
  if (p_pid <= 0)
    return;
  kill(-p_pid, SIGTERM);
  for (int i = 0; i < 300; ++i) {
    if (waitpid(p_pid, nullptr, WNOHANG) == p_pid) {
      kill(-p_pid, SIGKILL);  // helpers of the group
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(-p_pid, SIGKILL);
  waitpid(p_pid, nullptr, 0);
}

// Proportional set size in MiB of the processes of the program's process group.
double memoryMiB(pid_t p_group) {
  double kib = 0;
  DIR* proc = opendir("/proc");
  if (!proc)
    return -1;
  while (dirent* entry = readdir(proc)) {
    const pid_t pid = pid_t(std::atoi(entry->d_name));
    if (pid <= 0 || getpgid(pid) != p_group)
      continue;
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
      if (line.rfind("Pss:", 0) == 0) {
        kib += std::atof(line.c_str() + 4);
        break;
      }
    }
  }
  closedir(proc);
  return kib / 1024.0;
}

void pressPageDown(int p_count, int p_paceMs) {
  std::vector<std::string> args = {"xdotool", "key", "--delay", std::to_string(p_paceMs)};
  for (int i = 0; i < p_count; ++i)
    args.push_back("Next");
  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) == 0)
    waitpid(pid, nullptr, 0);
}

struct Sample {
  double mapped = -1;
  double firstPage = -1;  // the page's text shown as at the end
  double settled = -1;    // the whole screen as at the end (panels, thumbnails too)
  double burst = -1;      // from the first press of the burst
  double paced = -1;      // from the last paced press
  double memory = -1;
};

// Presses Page Down p_turns times p_pace ms apart from the settled picture p_before (replaced
// by the picture they lead to); the ms from the first press until the page shows as at the
// end, -1 when nothing changed.
double turnPages(ScreenGrabber& p_screen,
                 Frame* p_before,
                 const std::string& p_name,
                 int p_turns,
                 int p_pace) {
  const auto pressed = Clock::now();
  std::thread keys(pressPageDown, p_turns, p_pace);
  // the last key goes out after (turns - 1) * pace: nothing counts as settled before it
  Watch turned = watch(p_screen, *p_before, pressed, 1000, 30000, double(p_turns - 1) * p_pace);
  keys.join();
  keep(turned.last, p_name);
  const bool moved = turned.settled >= 0 && !same(turned.last, *p_before);
  *p_before = turned.last;
  return moved ? turned.page : -1;
}

Sample runOnce(ScreenGrabber& p_screen,
               const Viewer& p_viewer,
               const std::string& p_file,
               const std::string& p_root,
               int p_turns,
               int p_burstPace,
               int p_pace) {
  Sample sample;
  const Frame desktop = p_screen.grab(Clock::now());
  const auto started = Clock::now();
  const pid_t pid = start(p_viewer, p_file, p_root);
  if (pid <= 0)
    return sample;
  Watch opened = watch(p_screen, desktop, started, 1500, 20000);
  sample.mapped = opened.firstChange;
  keep(opened.last, p_viewer.name + "-opened");
  sample.firstPage = opened.page;
  sample.settled = opened.settled;
  if (opened.settled >= 0 && p_turns > 0) {
    Frame before = opened.last;
    sample.burst = turnPages(p_screen, &before, p_viewer.name + "-burst", p_turns, p_burstPace);
    const double paced = turnPages(p_screen, &before, p_viewer.name + "-paced", p_turns, p_pace);
    if (paced >= 0)
      sample.paced = std::max(0.0, paced - double(p_turns - 1) * p_pace);
  }
  sample.memory = memoryMiB(pid);
  stop(pid);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  return sample;
}

// The raw engine's loop on the file: from its process start to the first page, and the next
// p_turns pages, in ms.
bool engineRun(const std::string& p_file, int p_turns, double* p_firstPage, double* p_turnsMs) {
#ifdef ZU_ENGINE_BENCH
  const std::string command =
      std::string("'") + ZU_ENGINE_BENCH + "' '" + p_file + "' --turns " + std::to_string(p_turns);
  // Timed from the start of the process, as the viewers are: its first line comes with the
  // first page.
  const auto started = Clock::now();
  FILE* out = popen(command.c_str(), "r");
  if (!out)
    return false;
  double ownFirstPage = 0;
  int read = std::fscanf(out, "first_page_ms %lf", &ownFirstPage);
  *p_firstPage = msSince(started);
  read += std::fscanf(out, " turns_ms %lf", p_turnsMs);
  return pclose(out) == 0 && read == 2;
#else
  (void)p_file;
  (void)p_turns;
  (void)p_firstPage;
  (void)p_turnsMs;
  return false;
#endif
}

// The dynamic loader's work before a program's main(), as its own statistics tell it
// (LD_DEBUG=statistics,files): the time, the relocations and the objects it loaded.
struct LoaderFigures {
  double ms = -1;
  long relocations = 0;
  long fromCache = 0;
  int objects = 0;
};

// Time stamp counter ticks per millisecond: the loader counts its time in them.
double ticksPerMs() {
  const auto started = Clock::now();
  const unsigned long long first = __rdtsc();
  while (msSince(started) < 100) {
  }
  return (__rdtsc() - first) / msSince(started);
}

LoaderFigures loaderFigures(const std::string& p_program,
                            const std::vector<std::string>& p_arguments,
                            const std::string& p_preload,
                            const std::string& p_tmp,
                            double p_ticksPerMs) {
  LoaderFigures figures;
  const std::string output = p_tmp + "/loader";
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "LD_DEBUG", 8) != 0 && std::strncmp(*e, "LD_PRELOAD=", 11) != 0 &&
        std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0)
      env.push_back(*e);
  env.push_back("LD_DEBUG=statistics,files");
  env.push_back("LD_DEBUG_OUTPUT=" + output);
  if (!p_preload.empty())
    env.push_back("LD_PRELOAD=" + p_preload);
  // No platform of that name: the program stops in its first steps, after the loader.
  env.push_back("QT_QPA_PLATFORM=none-such");
  std::vector<char*> envp;
  for (auto& e : env)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = {p_program};
  args.insert(args.end(), p_arguments.begin(), p_arguments.end());
  std::vector<char*> argv;
  for (auto& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started)
    return figures;
  int status = 0;
  waitpid(pid, &status, 0);
  const std::string log = output + "." + std::to_string(pid);
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    unsigned long long ticks = 0;
    long count = 0;
    const char* text = line.c_str();
    if (const char* at = std::strstr(text, "total startup time in dynamic loader:")) {
      if (std::sscanf(at, "total startup time in dynamic loader: %llu", &ticks) == 1)
        figures.ms = ticks / p_ticksPerMs;
    } else if (const char* cached = std::strstr(text, "number of relocations from cache:")) {
      if (std::sscanf(cached, "number of relocations from cache: %ld", &count) == 1)
        figures.fromCache = count;
    } else if (const char* all = std::strstr(text, "number of relocations:")) {
      if (std::sscanf(all, "number of relocations: %ld", &count) == 1)
        figures.relocations = count;
    } else if (std::strstr(text, "calling init:")) {
      ++figures.objects;
    }
  }
  unlink(log.c_str());
  return figures;
}

// Busy loops, one process each, until stopBusy().
std::vector<pid_t> startBusy(int p_count) {
  std::vector<pid_t> loops;
  for (int i = 0; i < p_count; ++i) {
    const pid_t pid = fork();
    if (pid == 0) {
      volatile unsigned long spin = 0;
      while (true)
        spin = spin + 1;
    }
    if (pid > 0)
      loops.push_back(pid);
  }
  return loops;
}

void stopBusy(const std::vector<pid_t>& p_loops) {
  for (pid_t pid : p_loops) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

double median(std::vector<double> p_values) {
  p_values.erase(std::remove_if(p_values.begin(), p_values.end(), [](double v) { return v < 0; }),
                 p_values.end());
  if (p_values.empty())
    return -1;
  std::sort(p_values.begin(), p_values.end());
  const size_t n = p_values.size();
  return n % 2 ? p_values[n / 2] : (p_values[n / 2 - 1] + p_values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Each file's table shows as soon as it is done.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  int runs = 5;
  int turns = 50;
  int burstPace = 12;
  int pace = 150;
  int busy = 0;
  bool fresh = true;
  std::string only;
  std::vector<std::string> files;
  std::vector<Viewer> extra;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    if (a == "--runs")
      runs = std::max(1, std::atoi(next().c_str()));
    else if (a == "--turns")
      turns = std::max(0, std::atoi(next().c_str()));
    else if (a == "--pace")
      pace = std::max(0, std::atoi(next().c_str()));
    else if (a == "--burst-pace")
      burstPace = std::max(0, std::atoi(next().c_str()));
    else if (a == "--busy")
      busy = std::max(0, std::atoi(next().c_str()));
    else if (a == "--home")
      fresh = next() != "warm";
    else if (a == "--only")
      only = "," + next() + ",";
    else if (a == "--also") {
      // Another build of ours, or any viewer: NAME=PROGRAM.
      const std::string entry = next();
      const size_t equals = entry.find('=');
      if (equals != std::string::npos)
        extra.push_back({entry.substr(0, equals), entry.substr(equals + 1), {}});
    } else
      files.push_back(a);
  }
  if (files.empty()) {
    std::fprintf(stderr,
                 "usage: bench_onscreen [--runs N] [--turns N] [--burst-pace MS] [--pace MS] "
                 "[--busy N] [--home fresh|warm] [--only ours,okular,...] FILE...\n");
    return 2;
  }
  ScreenGrabber screen;
  if (!getenv("DISPLAY") || !screen.open()) {
    std::fprintf(stderr, "bench_onscreen: no X display (run it through tools/bench/onscreen.sh)\n");
    return 2;
  }
  std::vector<Viewer> viewers = {{"ours", ZU_PROGRAM, {}}};
  for (const Viewer& peer :
       {Viewer{"okular", "/usr/bin/okular", {}}, Viewer{"qpdfview", "/usr/bin/qpdfview", {}},
        Viewer{"mupdf", "/usr/bin/mupdf", {}}}) {
    if (executable(peer.program))
      viewers.push_back(peer);
  }
  for (const Viewer& other : extra)
    if (executable(other.program))
      viewers.push_back(other);
  if (!only.empty()) {
    viewers.erase(std::remove_if(viewers.begin(), viewers.end(),
                                 [&](const Viewer& v) {
                                   return only.find("," + v.name + ",") == std::string::npos;
                                 }),
                  viewers.end());
  }
  char base[] = "/tmp/bench_onscreen.XXXXXX";
  const std::string tmp = mkdtemp(base) ? base : "/tmp";
  std::printf(
      "%d runs each, %s home, %d Page Down presses in a burst (%d ms apart), then %d "
      "paced (%d ms apart); %d busy loops beside\n",
      runs, fresh ? "fresh" : "warm", turns, burstPace, turns, pace, busy);
  if (viewers.size() == 1 + extra.size())
    std::printf("no peer viewer installed: ours beside the raw engine's render loop only\n");
  {
    // The loader's share of a start, before any program code: medians of five starts.
    const double ticks = ticksPerMs();
    const auto medianOf = [&](const std::string& p_program,
                              const std::vector<std::string>& p_arguments,
                              const std::string& p_preload) {
      std::vector<double> ms;
      LoaderFigures last;
      for (int i = 0; i < 5; ++i) {
        last = loaderFigures(p_program, p_arguments, p_preload, tmp, ticks);
        if (last.ms >= 0)
          ms.push_back(last.ms);
      }
      last.ms = ms.empty() ? -1 : median(ms);
      return last;
    };
    const auto print = [](const char* p_name, const LoaderFigures& p_figures) {
      if (p_figures.ms < 0)
        return;
      std::printf(
          "dynamic loader, %-8s %6.1f ms before main: %ld relocations (%ld from its cache), "
          "%d objects\n",
          p_name, p_figures.ms, p_figures.relocations, p_figures.fromCache, p_figures.objects);
    };
    print("ours", medianOf(ZU_PROGRAM, {"--version"}, ""));
    // Ours with the libraries it loads at their first use (scanning, sounds, printing with the
    // print service's client) loaded at the start, as it did before they were put off.
    print("ours+",
          medianOf(ZU_PROGRAM, {"--version"},
                   "libsane.so.1 libQt5Multimedia.so.5 libQt5PrintSupport.so.5 libcups.so.2"));
#ifdef ZU_ENGINE_BENCH
    print("engine", medianOf(ZU_ENGINE_BENCH, {}, ""));
#endif
  }
  const std::vector<pid_t> loops = startBusy(busy);
  for (const std::string& file : files) {
    std::map<std::string, std::vector<Sample>> samples;
    int serial = 0;
    if (!fresh) {  // one discarded run makes each program's home warm
      for (const Viewer& viewer : viewers)
        runOnce(screen, viewer, file, makeRoot(tmp, viewer.name), 0, burstPace, pace);
    }
    std::vector<double> engineFirst, engineTurns;
    for (int run = 0; run < runs; ++run) {
      for (const Viewer& viewer : viewers) {
        const std::string root =
            makeRoot(tmp, fresh ? viewer.name + std::to_string(serial++) : viewer.name);
        samples[viewer.name].push_back(runOnce(screen, viewer, file, root, turns, burstPace, pace));
      }
      double first = -1, turned = -1;
      if (engineRun(file, turns, &first, &turned)) {
        engineFirst.push_back(first);
        engineTurns.push_back(turned);
      }
    }
    const char* name = std::strrchr(file.c_str(), '/');
    std::printf("\n%s\n%-10s %10s %12s %11s %10s %10s %10s\n", name ? name + 1 : file.c_str(), "",
                "mapped ms", "1st page ms", "settled ms", "burst ms", "paced ms", "PSS MiB");
    auto column = [&](const std::string& p_viewer, double Sample::*p_field) {
      std::vector<double> values;
      for (const Sample& s : samples[p_viewer])
        values.push_back(s.*p_field);
      return median(values);
    };
    const double oursPage = column("ours", &Sample::firstPage);
    const double oursBurst = column("ours", &Sample::burst);
    const double oursPaced = column("ours", &Sample::paced);
    auto ratio = [](double p_ours, double p_other) {
      return p_ours > 0 && p_other > 0 ? p_ours / p_other : -1.0;
    };
    for (const Viewer& viewer : viewers) {
      const double page = column(viewer.name, &Sample::firstPage);
      const double burst = column(viewer.name, &Sample::burst);
      const double paced = column(viewer.name, &Sample::paced);
      std::printf("%-10s %10.0f %12.0f %11.0f %10.0f %10.0f %10.1f", viewer.name.c_str(),
                  column(viewer.name, &Sample::mapped), page, column(viewer.name, &Sample::settled),
                  burst, paced, column(viewer.name, &Sample::memory));
      if (viewer.name != "ours" && page > 0 && oursPage > 0)
        std::printf("   ours/peer: first page %.2f, burst %.2f, paced %.2f", oursPage / page,
                    ratio(oursBurst, burst), ratio(oursPaced, paced));
      std::printf("\n");
    }
    if (!engineFirst.empty()) {
      const double first = median(engineFirst);
      const double turned = median(engineTurns);
      std::printf(
          "%-10s %10s %12.0f %11s %10.0f %10s %10s   ours/engine: first page %.2f, burst %.2f "
          "(the engine renders, off screen)\n",
          "engine", "-", first, "-", turned, "-", "-", ratio(oursPage, first),
          ratio(oursBurst, turned));
    }
  }
  stopBusy(loops);
  std::fflush(stdout);
  return 0;
}

/* window_probe: starts a program and watches its window from outside, through the X
 * server, without any help from the program.
 *
 *   window_probe [-x X -y Y] [-s SIZE] [-i IDLE_SECONDS] [-w SETTLE_SECONDS] -- PROGRAM ARGS...
 *
 * It forks and execs PROGRAM and, from that moment, asks the X server about every
 * 0.5 ms for the top-level 800 x 600 window and, once the window is mapped, for a
 * SIZE x SIZE block of its pixels at (X, Y) in window coordinates (XGetImage, one round
 * trip). A window mapped with no background (SDL's) shows what lay beneath it until
 * the program draws; the screen is read once before the start for that, so:
 *   first frame = the first time the block differs from what lay there before;
 *   second stage = the first time after that that it differs from the first frame.
 * The server answers only after it has handled every request the program sent before,
 * so a changed pixel means the frame has reached the screen.
 * After the second stage (or the first, when -1 is given) it waits SETTLE seconds,
 * then measures IDLE seconds of the program's CPU time (/proc/PID/stat) and prints one
 * line of key=value pairs: map_ms first_ms second_ms cpu_pct rss_kib threads gl. gl is
 * 1 when a GL or LLVM library is mapped into the program. The program is then ended
 * with SIGTERM. */
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

/* A mapped top-level window of 800 x 600; its position on the root. */
static int FindWindow(Display* d, Window root, int* x, int* y) {
  Window r, parent, *kids = NULL;
  unsigned n = 0;
  int found = 0;
  if (!XQueryTree(d, root, &r, &parent, &kids, &n)) return 0;
  for (unsigned i = n; i-- > 0 && !found;) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, kids[i], &a)) continue;
    if (a.map_state == IsViewable && a.width == 800 && a.height == 600) {
      *x = a.x;
      *y = a.y;
      found = 1;
    }
  }
  if (kids) XFree(kids);
  return found;
}

/* The block's pixels; 0 when the server could not give them. */
static int Grab(Display* d, Window root, int x, int y, int size, uint32_t* out) {
  XImage* img = XGetImage(d, root, x, y, (unsigned)size, (unsigned)size, AllPlanes, ZPixmap);
  if (!img) return 0;
  for (int j = 0; j < size; ++j) {
    for (int i = 0; i < size; ++i) out[j * size + i] = (uint32_t)XGetPixel(img, i, j);
  }
  XDestroyImage(img);
  return 1;
}

static long Ticks(pid_t pid) {
  char path[64], buf[1024];
  snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  size_t n = fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  buf[n] = 0;
  char* p = strrchr(buf, ')');
  if (!p) return -1;
  unsigned long utime = 0, stime = 0;
  /* Fields after the name: state is field 3, utime 14, stime 15. */
  if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) return -1;
  return (long)(utime + stime);
}

static long StatusField(pid_t pid, const char* key) {
  char path[64], line[256];
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  long v = -1;
  size_t k = strlen(key);
  while (fgets(line, sizeof line, f)) {
    if (strncmp(line, key, k) == 0 && line[k] == ':') {
      v = strtol(line + k + 1, NULL, 10);
      break;
    }
  }
  fclose(f);
  return v;
}

static int MapsGl(pid_t pid) {
  char path[64], line[1024];
  snprintf(path, sizeof path, "/proc/%d/maps", (int)pid);
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  int gl = 0;
  while (fgets(line, sizeof line, f)) {
    if (strstr(line, "libGL") || strstr(line, "libEGL") || strstr(line, "libLLVM") || strstr(line, "_dri.so") ||
        strstr(line, "libgallium")) {
      gl = 1;
    }
  }
  fclose(f);
  return gl;
}

int main(int argc, char** argv) {
  int bx = 100, by = 100, size = 16, stages = 2;
  double idle = 10.0, settle = 2.0;
  int opt;
  while ((opt = getopt(argc, argv, "x:y:s:i:w:1")) != -1) {
    switch (opt) {
      case 'x': bx = atoi(optarg); break;
      case 'y': by = atoi(optarg); break;
      case 's': size = atoi(optarg); break;
      case 'i': idle = atof(optarg); break;
      case 'w': settle = atof(optarg); break;
      case '1': stages = 1; break;
      default: return 2;
    }
  }
  if (optind >= argc || size < 1 || size > 64) {
    fprintf(stderr, "usage: window_probe [-x X -y Y] [-s SIZE] [-i IDLE] [-w SETTLE] [-1] -- PROGRAM ARGS...\n");
    return 2;
  }
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fprintf(stderr, "window_probe: no display\n");
    return 2;
  }
  Window root = DefaultRootWindow(d);

  /* What lies beneath the window before it is there. */
  XWindowAttributes ra;
  XGetWindowAttributes(d, root, &ra);
  XImage* beneath = XGetImage(d, root, 0, 0, (unsigned)ra.width, (unsigned)ra.height, AllPlanes, ZPixmap);
  if (!beneath) return 2;

  const double t0 = NowMs();
  pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[optind], argv + optind);
    _exit(127);
  }
  if (pid < 0) return 2;

  uint32_t before[64 * 64], now[64 * 64];
  double mapMs = -1, firstMs = -1, secondMs = -1;
  int wx = 0, wy = 0;
  const double limit = t0 + 10000;
  while (NowMs() < limit) {
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      fprintf(stderr, "window_probe: the program ended\n");
      return 1;
    }
    if (mapMs < 0) {
      if (FindWindow(d, root, &wx, &wy) && wx + bx >= 0 && wy + by >= 0 && wx + bx + size <= ra.width &&
          wy + by + size <= ra.height) {
        mapMs = NowMs() - t0;
        for (int j = 0; j < size; ++j) {
          for (int i = 0; i < size; ++i) before[j * size + i] = (uint32_t)XGetPixel(beneath, wx + bx + i, wy + by + j);
        }
        continue;
      }
    } else if (Grab(d, root, wx + bx, wy + by, size, now) &&
               memcmp(now, before, sizeof(uint32_t) * size * size) != 0) {
      memcpy(before, now, sizeof(uint32_t) * size * size);
      if (firstMs < 0) {
        firstMs = NowMs() - t0;
        if (stages == 1) break;
      } else {
        secondMs = NowMs() - t0;
        break;
      }
    }
    usleep(500);
  }
  XDestroyImage(beneath);
  XCloseDisplay(d);

  double cpu = -1;
  long rss = -1, threads = -1;
  int gl = -1;
  if (firstMs >= 0) {
    usleep((useconds_t)(settle * 1e6));
    const long hz = sysconf(_SC_CLK_TCK);
    const long a = Ticks(pid);
    const double ta = NowMs();
    usleep((useconds_t)(idle * 1e6));
    const long b = Ticks(pid);
    const double tb = NowMs();
    if (a >= 0 && b >= 0) cpu = 100.0 * (double)(b - a) / (double)hz / ((tb - ta) / 1e3);
    rss = StatusField(pid, "VmRSS");
    threads = StatusField(pid, "Threads");
    gl = MapsGl(pid);
  }
  kill(pid, SIGTERM);
  waitpid(pid, NULL, 0);
  printf("map_ms=%.1f first_ms=%.1f second_ms=%.1f cpu_pct=%.2f rss_kib=%ld threads=%ld gl=%d\n", mapMs, firstMs,
         secondMs, cpu, rss, threads, gl);
  return firstMs >= 0 ? 0 : 1;
}

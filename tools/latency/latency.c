/* Time from an input event sent through XTest to the changed pixels of a window on the X server.
 *
 *   latency WINDOW KIND COUNT X Y  RX RY RW RH  [QUIET_MS]
 *
 * WINDOW: the window id (decimal or 0x hex). KIND: wheel-up, wheel-down, key-<keysym name> (key-Right),
 * click (button 1 pressed and released at X Y); KIND:NAME is KIND printed as NAME; or several of them separated by commas, sent in turn
 * (key-Down,key-Down,key-Up,key-Up). X Y: where the pointer goes first (window coordinates).
 * RX RY RW RH: the watched region in window coordinates: only damage that meets it counts.
 *
 * For each of COUNT events: wait until the window has been quiet (no damage at all) for QUIET_MS
 * (default 250), send the event (a click: the press, then the release, timed from the release), and take
 * the DAMAGE events of the window until it is quiet again. Printed per event: the time to the first and
 * to the last damage in the watched region, in milliseconds; an event after which nothing in the region
 * changed within 2 s prints "none", and one after which the region's pixels are the same as before
 * prints "same"; neither counts. Last line: the medians. The time runs from the moment the event's
 * request has been flushed to the server to the moment the damage event is read.
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int damage_base;

/* Reads the window's damage events for up to timeout_ms; returns 1 when one came. Each damage event that
 * meets the region updates *first (if still < 0) and *last. */
static int wait_damage(Display* dpy, double timeout_ms, int rx, int ry, int rw, int rh, double* first,
    double* last)
{
    const double end = now_ms() + timeout_ms;
    int any = 0;
    for (;;) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type != damage_base + XDamageNotify)
                continue;
            const double t = now_ms();
            any = 1;
            const XDamageNotifyEvent* d = (const XDamageNotifyEvent*)&ev;
            const XRectangle a = d->area;
            if (a.x < rx + rw && a.x + a.width > rx && a.y < ry + rh && a.y + a.height > ry) {
                if (first && *first < 0)
                    *first = t;
                if (last)
                    *last = t;
            }
        }
        if (any)
            return 1;
        const double left = end - now_ms();
        if (left <= 0)
            return 0;
        struct pollfd p = { ConnectionNumber(dpy), POLLIN, 0 };
        poll(&p, 1, (int)(left + 1));
    }
}

/* Waits until no damage at all has come for quiet_ms (at most limit_ms). */
static void wait_quiet(Display* dpy, double quiet_ms, double limit_ms, int rx, int ry, int rw, int rh,
    double* first, double* last)
{
    const double end = now_ms() + limit_ms;
    while (now_ms() < end && wait_damage(dpy, quiet_ms, rx, ry, rw, rh, first, last)) { }
}

static int compare(const void* a, const void* b)
{
    const double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

static double median(double* v, int n)
{
    if (n == 0)
        return -1;
    qsort(v, (size_t)n, sizeof *v, compare);
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int main(int argc, char** argv)
{
    if (argc < 10) {
        fprintf(stderr, "latency WINDOW KIND COUNT X Y RX RY RW RH [QUIET_MS]\n");
        return 2;
    }
    const Window win = (Window)strtoul(argv[1], NULL, 0);
    const char* kind = argv[2];
    const int count = atoi(argv[3]);
    const int x = atoi(argv[4]), y = atoi(argv[5]);
    const int rx = atoi(argv[6]), ry = atoi(argv[7]), rw = atoi(argv[8]), rh = atoi(argv[9]);
    const double quiet = argc > 10 ? atof(argv[10]) : 250;

    Display* dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "no display\n");
        return 1;
    }
    int error_base, ev_base, err_base, major, minor;
    if (!XDamageQueryExtension(dpy, &damage_base, &error_base)
        || !XTestQueryExtension(dpy, &ev_base, &err_base, &major, &minor)) {
        fprintf(stderr, "the server has no DAMAGE or XTEST\n");
        return 1;
    }
    XDamageCreate(dpy, win, XDamageReportRawRectangles);

    /* The kinds, sent in turn. */
    enum { MAXK = 16 };
    unsigned int buttons[MAXK];
    KeyCode keys[MAXK];
    const char* names[MAXK];
    int kinds = 0;
    char* list = strdup(kind);
    for (char* k = strtok(list, ","); k; k = strtok(NULL, ",")) {
        if (kinds == MAXK) {
            fprintf(stderr, "at most %d kinds\n", MAXK);
            return 2;
        }
        buttons[kinds] = 0;
        keys[kinds] = 0;
        names[kinds] = k;
        /* KIND:NAME is KIND, printed as NAME */
        char base[64];
        snprintf(base, sizeof base, "%s", k);
        char* colon = strchr(base, ':');
        if (colon) {
            *colon = 0;
            names[kinds] = k + (colon - base) + 1;
        }
        if (strcmp(base, "wheel-up") == 0)
            buttons[kinds] = 4;
        else if (strcmp(base, "wheel-down") == 0)
            buttons[kinds] = 5;
        else if (strcmp(base, "click") == 0)
            buttons[kinds] = 1;
        else if (strncmp(base, "key-", 4) == 0) {
            const KeySym sym = XStringToKeysym(base + 4);
            keys[kinds] = sym == NoSymbol ? 0 : XKeysymToKeycode(dpy, sym);
            if (!keys[kinds]) {
                fprintf(stderr, "unknown key %s\n", base + 4);
                return 2;
            }
        } else {
            fprintf(stderr, "unknown kind %s\n", base);
            return 2;
        }
        ++kinds;
    }

    /* The pointer to X Y of the window, in root coordinates. */
    int rootx = 0, rooty = 0;
    Window child;
    XTranslateCoordinates(dpy, win, DefaultRootWindow(dpy), x, y, &rootx, &rooty, &child);
    XTestFakeMotionEvent(dpy, -1, rootx, rooty, CurrentTime);
    XSync(dpy, False);

    double* first = calloc((size_t)count, sizeof(double));
    double* last = calloc((size_t)count, sizeof(double));
    int n = 0;
    for (int i = 0; i < count; ++i) {
        wait_quiet(dpy, quiet, 10000, rx, ry, rw, rh, NULL, NULL);
        const unsigned int button = buttons[i % kinds];
        const KeyCode key = keys[i % kinds];
        XImage* before = XGetImage(dpy, win, rx, ry, (unsigned)rw, (unsigned)rh, AllPlanes, ZPixmap);
        double f = -1, l = -1;
        double t0;
        if (button == 1) {
            XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
            XFlush(dpy);
            /* the button's pressed look is drawn meanwhile: not counted */
            wait_quiet(dpy, 60, 1000, 0, 0, 0, 0, NULL, NULL);
            XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
            XFlush(dpy);
            t0 = now_ms();
        } else if (button) {
            XTestFakeButtonEvent(dpy, button, True, CurrentTime);
            XTestFakeButtonEvent(dpy, button, False, CurrentTime);
            XFlush(dpy);
            t0 = now_ms();
        } else {
            XTestFakeKeyEvent(dpy, key, True, CurrentTime);
            XFlush(dpy);
            t0 = now_ms();
            XTestFakeKeyEvent(dpy, key, False, CurrentTime);
            XFlush(dpy);
        }
        while (f < 0 && now_ms() - t0 < 2000)
            wait_damage(dpy, 2000 - (now_ms() - t0), rx, ry, rw, rh, &f, &l);
        if (f < 0) {
            printf("%3d none\n", i + 1);
            if (before)
                XDestroyImage(before);
            continue;
        }
        wait_quiet(dpy, quiet, 5000, rx, ry, rw, rh, &f, &l);
        XImage* after = XGetImage(dpy, win, rx, ry, (unsigned)rw, (unsigned)rh, AllPlanes, ZPixmap);
        const int same = before && after && before->bytes_per_line == after->bytes_per_line
            && memcmp(before->data, after->data, (size_t)before->bytes_per_line * (size_t)rh) == 0;
        if (before)
            XDestroyImage(before);
        if (after)
            XDestroyImage(after);
        if (same) {
            printf("%3d same\n", i + 1);
            continue;
        }
        first[n] = f - t0;
        last[n] = l - t0;
        if (getenv("LATENCY_VERBOSE"))
            printf("%3d sent at %.2f, first damage at %.2f (monotonic ms)\n", i + 1, t0, f);
        printf("%3d first %7.1f last %7.1f %s\n", i + 1, first[n], last[n], names[i % kinds]);
        fflush(stdout);
        ++n;
    }
    printf("median of %d: first %.1f ms, last %.1f ms\n", n, median(first, n), median(last, n));
    free(first);
    free(last);
    free(list);
    XCloseDisplay(dpy);
    return n > 0 ? 0 : 3;
}

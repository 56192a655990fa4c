/* vellumba-send-close WINDOW: asks a window to close, as a window manager's
 * close box does: a WM_DELETE_WINDOW client message, which the program may
 * act on as it likes (xdotool's windowkill would cut the connection instead,
 * which is not a close request). WINDOW is an X window id, decimal or 0x hex.
 * Exit 0 once sent; 1 if the window does not take WM_DELETE_WINDOW or there
 * is no display. Depends on Xlib only. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s WINDOW\n", argv[0]);
    return 1;
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "send-close: no display\n");
    return 1;
  }
  const Window window = (Window)strtoul(argv[1], NULL, 0);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);

  /* A window manager only sends the message to windows that say they take it. */
  Atom* taken = NULL;
  int count = 0;
  int takesDelete = 0;
  if (XGetWMProtocols(display, window, &taken, &count)) {
    for (int i = 0; i < count; ++i) takesDelete |= taken[i] == deleteWindow;
    XFree(taken);
  }
  if (!takesDelete) {
    fprintf(stderr, "send-close: window %s does not take WM_DELETE_WINDOW\n", argv[1]);
    XCloseDisplay(display);
    return 1;
  }

  XEvent event = {0};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)deleteWindow;
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}

#!/usr/bin/python3
"""Where the show at the end of a run goes, call by call: a presentation
built as the program builds it (without a window, pictures read lazily, the
shape named before it gets its graphic, one picture per slide in front of the
others), then given its window and shown as the program shows it, with the
time of each call printed. The ways to show it:

  settled  the window shown, then the office left to finish all it set going
           (processEventsToIdle), then the last page and its picture chosen
  direct   the office made to set up the hidden window's panes at once, the
           last page and its picture chosen, then the window shown; previews
           fill in later (but the office draws nothing until they are done)
  drawnfirst  as the program shows it: the slide pane off, the last page and
           its picture chosen, the window shown and the office left to draw
           it (processEventsToIdle, which now decodes only that photo), then
           the pane on and the choice made again; previews fill in later

Each way runs `rounds` times, in turn, in one visible office of its own with
a private profile on the display in $DISPLAY. After each show it waits until
the middle of the display shows the photo (with ImageMagick's import, when
there) and until the office is idle, and checks that the last page and its
picture are still the ones chosen. $SHOW_UNO_PERF: a file for perf's profile
of the office during the show; $SHOW_UNO_SHOTS: a folder for screenshots
taken right after it; $SHOW_UNO_KEEP: every presentation stays open, as in
albumbench.

Usage: show_uno.py soffice folder-of-pictures [rounds] [way...]
It ends the office it started by its process id and removes its files.
"""
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

import uno
from com.sun.star.awt import Point, Size

from unoclient import connect, prop


class Clock:
    def __init__(self):
        self.monotonic = time.monotonic()
        self.start = time.perf_counter()
        self.last = self.start
        self.steps = []

    def step(self, name):
        now = time.perf_counter()
        self.steps.append((name, (now - self.last) * 1000))
        self.last = now

    def total(self):
        return (self.last - self.start) * 1000


def wait_painted(limit=30.0):
    """Waits until the middle of the display shows the photo, not the office's
    grey and white: polled through ImageMagick's import, about 50 ms a look.
    The time, or None without import or when the limit passed."""
    display = os.environ.get("DISPLAY")
    if not display or not shutil.which("import"):
        return None
    start = time.perf_counter()
    while time.perf_counter() - start < limit:
        pixels = subprocess.run(["import", "-display", display, "-window", "root", "-crop",
                                 "16x16+800+450", "-depth", "8", "rgb:-"],
                                capture_output=True).stdout
        if len(pixels) >= 3:
            colour = sum(abs(pixels[i] - pixels[i + 1]) + abs(pixels[i + 1] - pixels[i + 2])
                         for i in range(0, len(pixels) - 2, 3)) / (len(pixels) // 3)
            if colour > 40:
                return time.perf_counter() - start
    return None


def build(ctx, pictures):
    smgr = ctx.ServiceManager
    graphics = smgr.createInstanceWithContext("com.sun.star.graphic.GraphicProvider", ctx)
    doc = smgr.createInstanceWithContext("com.sun.star.presentation.PresentationDocument", ctx)
    doc.initNew()
    doc.attachResource("", (prop("VarnelloUnseenName", "show_uno"),))
    doc.lockControllers()
    pages = doc.getDrawPages()
    width = pages.getByIndex(0).Width
    height = pages.getByIndex(0).Height
    shape = None
    page = None
    for path in pictures:
        # In front of all but the page it started with, as the program adds them.
        page = pages.insertNewByIndex(0)
        graphic = graphics.queryGraphic((prop("URL", uno.systemPathToFileUrl(path)),
                                         prop("LazyRead", True)))
        shape = doc.createInstance("com.sun.star.drawing.GraphicObjectShape")
        shape.setPosition(Point(0, 0))
        shape.setSize(Size(width, height * 3 // 4))
        page.add(shape)
        shape.setPropertyValues(("Name", "Graphic"), (os.path.basename(path), graphic))
    return doc, pages, page, shape


def show(ctx, doc, pages, page, shape, way, shown_hook=None):
    smgr = ctx.ServiceManager
    desktop = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    toolkit = smgr.createInstanceWithContext("com.sun.star.awt.Toolkit", ctx)
    dispatcher = smgr.createInstanceWithContext("com.sun.star.frame.DispatchHelper", ctx)
    clock = Clock()
    monotonic = clock.monotonic
    pages.remove(pages.getByIndex(0))
    doc.unlockControllers()
    clock.step("anchor removed, views unlocked")
    desktop.loadComponentFromURL("private:object", "_blank", 0,
                                 (prop("Model", doc), prop("Hidden", True),
                                  prop("VarnelloUnseenName", "show_uno")))
    controller = doc.getCurrentController()
    frame = controller.getFrame()
    clock.step("hidden window made")
    if way == "drawnfirst":
        dispatcher.executeDispatch(frame, ".uno:LeftPaneImpress", "", 0,
                                   (prop("LeftPaneImpress", False),))
        clock.step("slide pane off")
        controller.getConfigurationController().update()
        controller.setCurrentPage(page)
        controller.select(shape)
        clock.step("page, picture chosen")
    else:
        dispatcher.executeDispatch(frame, ".uno:LeftPaneImpress", "", 0,
                                   (prop("LeftPaneImpress", True),))
        clock.step("slide pane on")
    if way == "direct":
        controller.getConfigurationController().update()
        clock.step("panes set up (update)")
        controller.setCurrentPage(page)
        clock.step("last page current")
        controller.select(shape)
        clock.step("picture selected")
    window = frame.getContainerWindow()
    window.setVisible(True)
    clock.step("window visible")
    window.IsMaximized = True
    clock.step("maximized")
    window.toFront()
    frame.activate()
    clock.step("front, active")
    if way == "settled":
        toolkit.processEventsToIdle()
        clock.step("processEventsToIdle")
        controller.setCurrentPage(page)
        clock.step("last page current")
        controller.select(shape)
        clock.step("picture selected")
    if way == "drawnfirst":
        toolkit.processEventsToIdle()
        clock.step("processEventsToIdle")
        dispatcher.executeDispatch(frame, ".uno:LeftPaneImpress", "", 0,
                                   (prop("LeftPaneImpress", True),))
        clock.step("slide pane on")
        controller.setCurrentPage(page)
        controller.select(shape)
        clock.step("page, picture chosen")
    shown = clock.total()
    if shown_hook:
        shown_hook()
    shots = os.environ.get("SHOW_UNO_SHOTS")
    for number in range(8 if shots else 0):
        subprocess.run(["import", "-display", os.environ["DISPLAY"], "-window", "root", "-resize",
                        "50%", "%s/%s-%d.png" % (shots, way, number)])
    painted = wait_painted()
    if painted is not None:
        clock.steps.append(("(after: photo drawn in view)", (time.perf_counter() - clock.last) * 1000))
        clock.last = time.perf_counter()
    toolkit.processEventsToIdle()
    clock.step("(after: to idle)")
    selection = controller.getSelection()
    if selection is not None and hasattr(selection, "getCount"):
        selection = selection.getByIndex(0) if selection.getCount() == 1 else None
    held = (controller.getCurrentPage().Number == page.Number and selection is not None
            and selection.Name == shape.Name)
    return shown, clock.steps, held, monotonic


def profile(pipe):
    """With $SHOW_UNO_PERF naming a file, perf records the office's process
    there while it shows the presentation (the last round's show is kept)."""
    target = os.environ.get("SHOW_UNO_PERF")
    if not target:
        return None
    for pid in os.listdir("/proc"):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as cmdline:
                arguments = cmdline.read().split(b"\0")
        except (OSError, ValueError):
            continue
        if arguments[0].endswith(b"soffice.bin") and any(pipe.encode() in a for a in arguments):
            profiler = subprocess.Popen(["perf", "record", "-F", "499", "-g", "-p", pid,
                                         "-o", target], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
            time.sleep(0.5)
            return profiler
    return None


def main():
    soffice = sys.argv[1]
    folder = sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    ways = sys.argv[4:] or ["settled", "drawnfirst"]
    pictures = sorted(os.path.join(folder, name) for name in os.listdir(folder))
    work = tempfile.mkdtemp(prefix="show-uno-")
    pipe = "show_uno_%d" % os.getpid()
    office = subprocess.Popen(
        [soffice, "--nologo", "--norestore", "--nodefault", "--nolockcheck",
         "-env:UserInstallation=" + uno.systemPathToFileUrl(work + "/profile"),
         "--accept=pipe,name=%s;urp;" % pipe],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        ctx = connect(pipe)
        # Warm: filters, fonts, the first window.
        doc, pages, page, shape = build(ctx, pictures[:3])
        show(ctx, doc, pages, page, shape, "settled")
        doc.close(True)
        del doc, pages, page, shape
        profiler = [None]

        def stop_profiler():
            if profiler[0]:
                profiler[0].send_signal(signal.SIGINT)
                profiler[0].wait()
                profiler[0] = None
        totals = {way: [] for way in ways}
        for _ in range(rounds):
            for way in ways:
                doc, pages, page, shape = build(ctx, pictures)
                profiler[0] = profile(pipe)
                shown, steps, held, monotonic = show(ctx, doc, pages, page, shape, way,
                                                     stop_profiler)
                totals[way].append(shown)
                print("%s, %d pictures: shown in %.0f ms; selection held: %s (from %.3f s)"
                      % (way, len(pictures), shown, held, monotonic))
                for name, ms in steps:
                    print("    %-32s %8.1f ms" % (name, ms))
                sys.stdout.flush()
                if not os.environ.get("SHOW_UNO_KEEP"):
                    doc.close(True)
        for way in ways:
            print("%-8s median %.0f ms (%s)" % (way, statistics.median(totals[way]),
                                                ", ".join("%.0f" % t for t in totals[way])))
    finally:
        # Asked first, so that a profiler around it writes its data.
        for sig, wait in ((signal.SIGTERM, 20), (signal.SIGKILL, None)):
            try:
                os.killpg(office.pid, sig)
                office.wait(wait)
                break
            except (ProcessLookupError, subprocess.TimeoutExpired):
                pass
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()

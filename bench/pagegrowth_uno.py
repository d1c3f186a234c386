#!/usr/bin/python3
"""What a new page costs an Impress presentation built unseen as the page count
grows: 1000 pages inserted in front of the others (after the first page, as
the program adds slides) and 1000 appended, each alone and each with a small
picture, in a presentation without a window (as the program builds) and in
one with a hidden window, in a headless office of its own with a private
profile. Prints the median time of the first and of the last 20 inserts and
their ratio.

Usage: pagegrowth_uno.py [soffice]
It ends the office it started by its process id and removes its files.
"""
import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import uno
from com.sun.star.awt import Point, Size

from unoclient import connect, prop


def run(ctx, picture_url, windowed, where, with_picture):
    smgr = ctx.ServiceManager
    desktop = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    graphics = smgr.createInstanceWithContext("com.sun.star.graphic.GraphicProvider", ctx)
    if windowed:
        doc = desktop.loadComponentFromURL("private:factory/simpress", "_blank", 0,
                                           (prop("Hidden", True),))
    else:
        doc = smgr.createInstanceWithContext("com.sun.star.presentation.PresentationDocument", ctx)
        doc.initNew()
    doc.lockControllers()
    pages = doc.getDrawPages()
    times = []
    for _ in range(1000):
        start = time.perf_counter()
        page = pages.insertNewByIndex(0 if where == "in front" else pages.getCount() - 1)
        if with_picture:
            graphic = graphics.queryGraphic((prop("URL", picture_url), prop("LazyRead", True)))
            shape = doc.createInstance("com.sun.star.drawing.GraphicObjectShape")
            shape.setPosition(Point(0, 0))
            shape.setSize(Size(1000, 1000))
            page.add(shape)
            shape.setPropertyValues(("Name", "Graphic"), ("picture", graphic))
        times.append((time.perf_counter() - start) * 1000)
    first = statistics.median(times[:20])
    last = statistics.median(times[-20:])
    print("%-14s %-9s %-13s first 20 %6.2f ms, last 20 %6.2f ms, last / first %.2f"
          % ("hidden window" if windowed else "no window", where,
             "with picture" if with_picture else "page alone", first, last, last / first))
    doc.close(True)


def main():
    soffice = sys.argv[1] if len(sys.argv) > 1 else "soffice"
    folder = tempfile.mkdtemp(prefix="pagegrowth-")
    pipe = "varnello_pagegrowth_%d" % os.getpid()
    picture = os.path.join(folder, "small.ppm")
    with open(picture, "wb") as f:
        f.write(b"P6 48 32 255\n" + bytes([40, 90, 200]) * (48 * 32))
    office = subprocess.Popen(
        [soffice, "--headless", "--norestore", "--nologo", "--nodefault",
         "--accept=pipe,name=%s;urp;" % pipe,
         "-env:UserInstallation=file://" + os.path.join(folder, "profile")],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        ctx = connect(pipe)
        for windowed in (False, True):
            for with_picture in (False, True):
                for where in ("in front", "appended"):
                    run(ctx, "file://" + picture, windowed, where, with_picture)
    finally:
        # soffice is a script that runs the office as its child.
        subprocess.run(["pkill", "-KILL", "-P", str(office.pid)], check=False)
        office.kill()
        office.wait()
        shutil.rmtree(folder, ignore_errors=True)
        # The killed office leaves its pipe's socket behind.
        for socket in glob.glob("/tmp/OSL_PIPE_*_%s" % pipe):
            os.remove(socket)


if __name__ == "__main__":
    main()

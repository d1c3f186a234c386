#!/usr/bin/python3
"""Inserts pictures into a new Impress presentation with the same UNO calls as
the program's Impress backend (built without a window, pictures read lazily,
shown at the end), and prints the time each picture took as JSON.

Usage: insertion_uno.py PIPE GROUP LISTFILE
  PIPE      the office's pipe name (it must already listen)
  GROUP     pictures per slide; 0 puts all of them on one slide
  LISTFILE  picture paths, one a line, in list order
Every new slide goes in front of the others, as the program puts them.
"""
import json
import os
import sys
import time

import uno
from com.sun.star.awt import Point
from com.sun.star.beans import PropertyValue


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def main():
    pipe, group, list_file = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    with open(list_file, encoding="utf-8") as f:
        paths = [line.rstrip("\n") for line in f if line.strip()]

    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
    smgr = ctx.ServiceManager
    desktop = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
    graphics = smgr.createInstanceWithContext("com.sun.star.graphic.GraphicProvider", ctx)
    # Built without a window, which it gets when the run is over.
    doc = smgr.createInstanceWithContext("com.sun.star.presentation.PresentationDocument", ctx)
    doc.initNew()
    doc.attachResource("", (prop("VarnelloUnseenName", "varnello_unseen_script"),))
    pages = doc.getDrawPages()
    # The page a new document starts with stays in front while slides go in
    # after it, and goes at the end.
    anchor = pages.getByIndex(0)
    doc.lockControllers()
    current = anchor

    def add_slide():
        nonlocal current
        page = pages.insertNewByIndex(0)
        layout, number = page.getPropertyValues(("Layout", "Number"))
        if layout != 20:
            page.setPropertyValue("Layout", 20)
        if number != 2:
            raise RuntimeError("the new slide did not go in front")
        current = page  # Slide.Select, only noted
        return page

    def add_picture(path, left, top):
        url = uno.systemPathToFileUrl(os.path.abspath(path))
        graphic = graphics.queryGraphic((prop("URL", url), prop("LazyRead", True)))
        if graphic is None or graphic.getPropertyValue("SizePixel").Width <= 0:
            raise RuntimeError("cannot read " + path)
        size = graphic.getPropertyValue("Size100thMM")
        if size.Width <= 0 or size.Height <= 0:
            pixels = graphic.getPropertyValue("SizePixel")
            size.Width = round(pixels.Width * 2540 / 96)
            size.Height = round(pixels.Height * 2540 / 96)
        shape = doc.createInstance("com.sun.star.drawing.GraphicObjectShape")
        shape.setPosition(Point(left, top))
        shape.setSize(size)
        current.add(shape)
        # Named before it gets the graphic, which it would decode otherwise.
        shape.setPropertyValues(("Name", "Graphic"), (os.path.basename(path), graphic))
        return shape  # Shape.Select, only noted

    times = []
    left = top = 0
    on_slide = 0
    try:
        if group == 0:
            add_slide()
        for path in paths:
            start = time.perf_counter()
            if group > 0 and on_slide % group == 0:
                add_slide()
                left = top = 0
            add_picture(path, round(left * 2540 / 72), round(top * 2540 / 72))
            on_slide += 1
            left += 20
            top += 10
            times.append((time.perf_counter() - start) * 1000.0)
    finally:
        if pages.getCount() > 1:
            pages.remove(anchor)
        doc.unlockControllers()
        # Shown as the program shows it, in a window of its own.
        desktop.loadComponentFromURL("private:object", "_blank", 0,
                                     (prop("Model", doc), prop("Hidden", True)))
        doc.getCurrentController().getFrame().getContainerWindow().setVisible(True)
    print(json.dumps({"per_picture_ms": times}))


if __name__ == "__main__":
    main()

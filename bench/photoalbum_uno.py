#!/usr/bin/python3
"""Puts every picture of a folder into a new Impress presentation with the
office's own photo album (one picture per slide, appended, fitted to the
slide), driven through the office's UI-test service, and prints as JSON how
long it took from pressing "Insert Slides" until the slides were there.

Usage: photoalbum_uno.py PIPE FOLDER COUNT
  PIPE    the office's pipe name (it must already listen); the office must
          have windows (not headless) and use its own file dialog
  FOLDER  a folder holding the pictures and nothing else
  COUNT   how many pictures the folder holds
Every document open in the office is closed first, so each run starts alike;
the presentation made here is closed at the end.
"""
import json
import sys
import threading
import time

import uno
from com.sun.star.beans import PropertyValue


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def state(ui_object):
    return {p.Name: p.Value for p in ui_object.getState()}


class Album:
    def __init__(self, pipe):
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        self.ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        smgr = self.ctx.ServiceManager
        self.desktop = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", self.ctx)
        self.ui = smgr.createInstanceWithContext("com.sun.star.ui.test.UITest", self.ctx)
        if self.ui is None:
            raise RuntimeError("the office has no UI-test service")

    def close_all(self):
        documents = self.desktop.getComponents().createEnumeration()
        while documents.hasMoreElements():
            document = documents.nextElement()
            # Unsaved changes would make the office ask first.
            document.setModified(False)
            document.close(True)

    def window_with(self, child, limit=30.0):
        """The top window once it holds a control of that id."""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            window = self.ui.getTopFocusWindow()
            if window is not None and child in window.getChildren():
                return window
            time.sleep(0.02)
        raise RuntimeError("no window with '%s' showed" % child)

    def run(self, folder, count):
        self.close_all()
        doc = self.desktop.loadComponentFromURL("private:factory/simpress", "_blank", 0, ())
        pages = doc.getDrawPages()
        target = pages.getCount() + count
        # The command goes to the active frame: wait until the new
        # presentation's window has the focus, and ask again should the
        # dialog not come.
        self.window_with("impress_win")
        for attempt in range(3):
            self.ui.executeDialog(".uno:PhotoAlbumDialog")
            try:
                album = self.window_with("images_tree", 10.0)
                break
            except RuntimeError:
                if attempt == 2:
                    raise

        # "Add" runs the file dialog modally: press it from a thread of its own.
        adder = threading.Thread(
            target=lambda: album.getChild("add_btn").executeAction("CLICK", ()))
        adder.start()
        files = self.window_with("fileview")
        name = files.getChild("file_name")
        name.executeAction("TYPE", (prop("KEYCODE", "CTRL+A"),))
        name.executeAction("TYPE", (prop("TEXT", folder),))
        files.getChild("open").executeAction("CLICK", ())
        view = self.window_with("fileview").getChild("fileview")
        deadline = time.monotonic() + 30.0
        while int(state(view)["Children"]) < count and time.monotonic() < deadline:
            time.sleep(0.02)
        view.executeAction("TYPE", (prop("KEYCODE", "CTRL+A"),))
        selected = int(state(view)["SelectionCount"])
        if selected != count:
            raise RuntimeError("the file dialog selected %d of %d pictures" % (selected, count))
        self.window_with("fileview").getChild("open").executeAction("CLICK", ())
        adder.join(30.0)
        album = self.window_with("images_tree")
        listed = int(state(album.getChild("images_tree"))["Children"])
        if listed != count:
            raise RuntimeError("the album lists %d of %d pictures" % (listed, count))

        start = time.perf_counter()
        album.getChild("ok").executeAction("CLICK", ())
        deadline = time.monotonic() + 30 * 60
        while pages.getCount() < target:
            if time.monotonic() > deadline:
                raise RuntimeError("the album made %d of %d slides"
                                   % (pages.getCount() - target + count, count))
            time.sleep(0.005)
        total_ms = (time.perf_counter() - start) * 1000.0
        doc.setModified(False)
        doc.close(True)
        return total_ms


def main():
    pipe, folder, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    total_ms = Album(pipe).run(folder, count)
    print(json.dumps({"total_ms": total_ms, "per_picture_ms": total_ms / count}))


if __name__ == "__main__":
    main()

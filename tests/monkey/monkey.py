#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Monkey test: random user gestures on the real program under Xvfb and openbox.

usage: monkey.py VARDIN PROBE OPENBOX_RC [--seed N] [--duration S] [--replay LOG] [--log PATH] [--keep]

For DURATION seconds it sends random gestures, each drawn from a generator seeded with SEED (so one seed
always gives the same sequence): clicks at random points of the window, into the text boxes and on the
buttons (PROBE tells where they sit), text typed into the focused box
(digits, separators, letters, Unicode digits), pastes of texts set with xclip (a NUL included) and pastes
with no owner of the clipboard, page switches, clicks on the schematic, held spin buttons and track bar,
drags and the wheel on the track bar, held arrow and page keys, window resizes and double clicks into the
memo, and right-clicks on the memo that pick an entry of its context menu ("Copy as CSV" and "Save as CSV…"
most often, some after a fresh search, the start values typed in and "go", so that they are enabled). The
file dialog of "Save as CSV…" (Qt's own, as Xvfb has no desktop's dialogs) is answered with a name in the
scratch folder (a file, one in a missing folder, a folder, none), with the name it offers (the program runs
in the scratch folder), or cancelled (Escape or the window manager's close); the question whether to
replace a file that exists gets yes or no. Nothing is saved outside the scratch folder. After every action
it dismisses each message box that came.

It fails on
  - a crash (the program ends) or a sanitizer report in the program's output;
  - a hang: no answer to _NET_WM_PING for 5 s;
  - more than one message box from one action (distinct box windows of the program seen between the
    start of the action and the end of its dismissals; the file dialog and its question do not count);
  - no context menu after a right-click on the memo, no file dialog after "Save as CSV…", or a file
    dialog that does not close;
  - a CSV file anywhere in the work directory outside the scratch folder.
Searches stay bounded: typed texts replace the box's text and are at most 4 characters with at most a
one-digit exponent below 6, and pasted numbers lie between 1e-3 and 1e6, so that the widest search the
fields can start stays near 100 k pairs.

Each action is one line of the action log (JSON). A failing run prints its seed, the failing action and the
log's path; --replay LOG performs the actions of such a log again, in order.

The last line counts the actions, the boxes, the context menus and their CSV entries, the file dialogs
and their answers, and the files in the scratch folder.

Exit code 0: passed, 1: failed, 77: skipped because no X server could be started.
"""

import argparse
import collections
import json
import os
import random
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import window_test as wt  # noqa: E402
from window_test import Failure, Skip, log  # noqa: E402

from Xlib import X, XK, Xatom, display as xdisplay, error as xerror  # noqa: E402
from Xlib.ext import xtest  # noqa: E402
from Xlib.protocol import event as xevent, request as xrequest  # noqa: E402

HANG_SECONDS = 5.0
QUIET = 0.15  # seconds without a new box before an action counts as finished
# After a box: a gesture that the box cut off may go on repeating (the track bar's first repeat comes
# 500 ms after the press), so the action is watched this long after its last box.
QUIET_AFTER_BOX = 1.2
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "SUMMARY: UndefinedBehaviorSanitizer")

UNICODE_DIGITS = "\u0663\u0967\uff17\u09e8\u0e52"  # Arabic-Indic 3, Devanagari 1, fullwidth 7, ...
TYPED_CHARS = "0123456789" * 3 + ".,.," + "eE-+" + "abxyzKkM" + UNICODE_DIGITS
PASTE_TEXTS = ["1.5", "4k7", "1e3", "0.001", "1e6", "2,2", "5.000", " 3.3 ", "-1", "1\x002", "\x00",
               "12\x00", "x", "", "\u0663", "1e", "abc", "9" * 300, "1.2.3", "E24", "E6"]
KEYS = ["Tab", "shift+Tab", "Return", "space", "Up", "Down", "Left", "Right", "Prior", "Next", "Home",
        "End", "BackSpace", "Delete", "ctrl+a", "Escape"]
HELD_KEYS = ["Up", "Down", "Prior", "Next"]
# The memo's context menu: the probe's entry names, how often each is picked; "escape" closes the menu.
MENU_ENTRIES = {"copyCsv": 5, "saveCsv": 7, "select-all": 1, "edit-copy": 1, "edit-paste": 1, "edit-cut": 1,
                "edit-delete": 1, "edit-undo": 1, "edit-redo": 1, "escape": 1}
# A fresh search before the menu types these into the boxes it reads, so that it lists pairs.
FRESH_INPUTS = [("UHEdit", "5"), ("UMEdit", "1.275"), ("ULEdit", "0"), ("rumin", "1"), ("rumax", "10e6"),
                ("rlmin", "1"), ("rlmax", "10e6"), ("ErrorEdit", "5e-3")]
FILE_DIALOG_TITLE = "Save as CSV"
# Names typed into the file dialog, inside the scratch folder: files, one in a folder that does not exist
# (the save fails with a box), a folder (the dialog opens it and stays) and none (the dialog stays).
SAVE_NAMES = ["a.csv", "b.csv", "divider.csv", "missing/c.csv", "sub", ""]


# ------------------------------------------------------------------------------------------ generator

def generate(rng, places, width, height):
    """One random action as a dict; positions are relative to the client area's top-left corner."""

    def inside(name, margin=2):
        x, y, w, h = places[name]
        return (x + rng.randint(margin, max(margin, w - 1 - margin)),
                y + rng.randint(margin, max(margin, h - 1 - margin)))

    kind = rng.choices(["click", "box", "button", "key", "type", "paste", "page", "schematic", "spin",
                        "track", "drag", "wheel", "keyhold", "resize", "dblclick", "menu"],
                       weights=[16, 8, 8, 12, 12, 10, 8, 7, 6, 6, 3, 4, 3, 2, 3, 8])[0]
    if kind == "menu":
        return menu_action(rng, places)
    if kind == "click":
        return {"a": "click", "x": rng.randrange(width), "y": rng.randrange(height)}
    if kind == "button":
        name = rng.choice(sorted(n for n in places if n.startswith("button:")) + ["ErrorGroup", "ReiheSel"])
        x, y = inside(name)
        return {"a": "click", "what": name.split(":")[-1], "x": x, "y": y}
    if kind == "box":
        name = rng.choice(sorted(n for n in places if n.startswith("edit:")))
        x, y = inside(name)
        return {"a": "click", "what": name[len("edit:"):], "x": x, "y": y}
    if kind == "key":
        return {"a": "key", "key": rng.choice(KEYS)}
    if kind == "type":
        text = "".join(rng.choice(TYPED_CHARS) for _ in range(rng.randint(1, 4)))
        return {"a": "type", "text": bounded(text)}
    if kind == "paste":
        way = rng.choice(["ctrl+v", "shift+Insert", "middle"])
        action = {"a": "paste", "way": way, "text": None if rng.random() < 0.4 else rng.choice(PASTE_TEXTS)}
        if way == "middle":
            action["x"], action["y"] = (inside("Memo1") if rng.random() < 0.5
                                        else (rng.randrange(width), rng.randrange(height)))
        return action
    if kind == "page":
        x, y = inside("tab:" + rng.choice(["AutoFit", "Tune", "About"]))
        return {"a": "click", "what": "page", "x": x, "y": y}
    if kind == "schematic":
        x, y = inside("Image1", 0)
        return {"a": "click", "what": "schematic", "x": x, "y": y}
    if kind == "spin":
        name = rng.choice(["truspin", "trlspin"])
        sx, sy, sw, sh = places[name]
        x = sx + sw // 2
        y = sy + (sh // 4 if rng.random() < 0.5 else sh * 3 // 4)
        return {"a": "hold", "what": name, "x": x, "y": y, "seconds": round(rng.uniform(0.05, 1.5), 2)}
    if kind == "track":
        x, y = inside("groove:FineTune", 1)
        return {"a": "hold", "what": "FineTune", "x": x, "y": y, "seconds": round(rng.uniform(0.05, 1.5), 2)}
    if kind == "drag":
        x, y = inside("groove:FineTune", 1)
        tx, ty = inside("groove:FineTune", 1)
        return {"a": "drag", "x": x, "y": y, "to_x": tx + rng.randint(-40, 40), "to_y": ty}
    if kind == "wheel":
        x, y = inside(rng.choice(["groove:FineTune", "FineTune", "Memo1"]), 1)
        return {"a": "wheel", "x": x, "y": y, "up": rng.random() < 0.5, "notches": rng.randint(1, 3)}
    if kind == "keyhold":
        return {"a": "keyhold", "key": rng.choice(HELD_KEYS), "seconds": round(rng.uniform(0.3, 1.5), 2)}
    if kind == "resize":
        return {"a": "resize", "width": rng.randint(150, 900), "height": rng.randint(150, 700)}
    x, y = inside("Memo1")
    return {"a": "dblclick", "x": x, "y": y}


def menu_action(rng, places):
    """A right-click into the memo's text and the entry picked from its menu (with the file dialog's answer)."""
    # The top of the text area: the memo is shorter in a window below its designed height.
    vx, vy, vw, vh = places["viewport:Memo1"]
    x, y = vx + rng.randint(4, vw - 5), vy + rng.randint(4, min(vh, 60))
    entries = [e for e in MENU_ENTRIES if e == "escape" or "menu:" + e in places]
    entry = rng.choices(entries, weights=[MENU_ENTRIES[e] for e in entries])[0]
    action = {"a": "menu", "x": x, "y": y, "entry": entry, "fresh": rng.random() < 0.6}
    if entry == "saveCsv":
        answer = rng.choices(["name", "offered", "cancel"], weights=[6, 2, 2])[0]
        dialog = {"answer": answer}
        if answer == "name":
            dialog["name"] = rng.choice(SAVE_NAMES)
        if answer == "cancel":
            dialog["way"] = rng.choice(["escape", "close"])
        else:
            dialog["overwrite"] = rng.choice(["yes", "no"])
        action["dialog"] = dialog
    return action


def bounded(text):
    """Keeps the number a typed text can make small: an exponent has at most one digit, below 6."""
    out = []
    digits_after_e = None
    for ch in text:
        if ch in "eE":
            digits_after_e = 0
        elif digits_after_e is not None and ch.isdigit():
            if digits_after_e >= 1 or ch > "5":
                continue
            digits_after_e += 1
        out.append(ch)
    return "".join(out) or "1"


# ------------------------------------------------------------------------------------------ X side

class Screen:
    """The monkey's own X connection: XTEST input, the program's windows, pings and selections."""

    def __init__(self, name, pid):
        self.d = xdisplay.Display(name)
        self.root = self.d.screen().root
        self.pid = pid
        self.atom = {n: self.d.intern_atom(n) for n in (
            "WM_PROTOCOLS", "_NET_WM_PING", "WM_DELETE_WINDOW", "_NET_CLIENT_LIST", "_NET_WM_PID",
            "CLIPBOARD", "PRIMARY", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_TOOLTIP")}
        # Qt answers a ping to the root window with the StructureNotify mask.
        self.root.change_attributes(event_mask=X.StructureNotifyMask)
        self.ping_serial = 1000
        self.main = None

    def keycode(self, name):
        code = self.d.keysym_to_keycode(XK.string_to_keysym(name))
        if not code:
            raise Failure("no keycode for %r" % name)
        return code

    def clients(self):
        prop = self.root.get_full_property(self.atom["_NET_CLIENT_LIST"], Xatom.WINDOW)
        return list(prop.value) if prop else []

    def own_windows(self):
        """Top-level windows the window manager manages for the program, by their _NET_WM_PID."""
        own = []
        for wid in self.clients():
            try:
                w = self.d.create_resource_object("window", wid)
                prop = w.get_full_property(self.atom["_NET_WM_PID"], Xatom.CARDINAL)
            except (xerror.BadWindow, xerror.BadValue):
                continue
            if prop and prop.value and prop.value[0] == self.pid:
                own.append(wid)
        return own

    def boxes(self):
        return [w for w in self.own_windows() if w != self.main.id]

    def transient(self, owner, title):
        """The program's managed window with the title that is transient for the window owner, or None."""
        for wid in self.own_windows():
            try:
                w = self.d.create_resource_object("window", wid)
                parent = w.get_wm_transient_for()
                name = w.get_wm_name()
            except (xerror.BadWindow, xerror.BadValue):
                continue
            if parent is not None and getattr(parent, "id", parent) == owner and name == title:
                return wid
        return None

    def popups(self):
        """The program's mapped override-redirect windows but its tool tips: [(window id, x, y, w, h)]."""
        found = []
        for w in self.root.query_tree().children:
            try:
                attributes = w.get_attributes()
                if not attributes.override_redirect or attributes.map_state != X.IsViewable:
                    continue
                pid = w.get_full_property(self.atom["_NET_WM_PID"], Xatom.CARDINAL)
                kind = w.get_full_property(self.atom["_NET_WM_WINDOW_TYPE"], Xatom.ATOM)
                g = w.get_geometry()
            except (xerror.BadWindow, xerror.BadDrawable, xerror.BadValue):
                continue
            if (pid and pid.value and pid.value[0] == self.pid
                    and not (kind and self.atom["_NET_WM_WINDOW_TYPE_TOOLTIP"] in kind.value)):
                found.append((w.id, g.x, g.y, g.width, g.height))
        return found

    def focused(self, wid):
        focus = self.d.get_input_focus().focus
        return getattr(focus, "id", focus) == wid

    def origin(self):
        t = self.main.translate_coords(self.root, 0, 0)
        return -t.x, -t.y

    def client_size(self):
        g = self.main.get_geometry()
        return g.width, g.height

    def move(self, x, y):
        ox, oy = self.origin()
        self.move_root(ox + x, oy + y)

    def move_root(self, x, y):
        xtest.fake_input(self.d, X.MotionNotify, x=x, y=y)
        self.d.sync()

    def button(self, number, press):
        xtest.fake_input(self.d, X.ButtonPress if press else X.ButtonRelease, number)
        self.d.sync()

    def click(self, x, y, number=1):
        self.move(x, y)
        self.button(number, True)
        self.button(number, False)

    def key(self, combo, press=True, release=True):
        codes = [self.keycode({"ctrl": "Control_L", "shift": "Shift_L"}.get(k, k)) for k in combo.split("+")]
        if press:
            for code in codes:
                xtest.fake_input(self.d, X.KeyPress, code)
        if release:
            for code in reversed(codes):
                xtest.fake_input(self.d, X.KeyRelease, code)
        self.d.sync()

    def disown(self, selection):
        """No owner for the selection from now on: the X server lets any client set that."""
        xrequest.SetSelectionOwner(display=self.d.display, window=X.NONE, selection=self.atom[selection],
                                   time=X.CurrentTime)
        self.d.sync()

    def owner(self, selection):
        """The owner's window id, X.NONE for none."""
        owner = self.d.get_selection_owner(self.atom[selection])
        return getattr(owner, "id", owner)

    def ping(self, timeout):
        """Sends _NET_WM_PING to the main window; True when the program answers within timeout."""
        self.ping_serial += 1
        serial = self.ping_serial
        ev = xevent.ClientMessage(window=self.main, client_type=self.atom["WM_PROTOCOLS"],
                                  data=(32, [self.atom["_NET_WM_PING"], serial, self.main.id, 0, 0]))
        self.main.send_event(ev, event_mask=0)
        self.d.flush()
        deadline = time.monotonic() + timeout
        while True:
            while self.d.pending_events():
                e = self.d.next_event()
                if (e.type == X.ClientMessage and e.client_type == self.atom["WM_PROTOCOLS"]
                        and e.data[1][0] == self.atom["_NET_WM_PING"] and e.data[1][1] == serial):
                    return True
            left = deadline - time.monotonic()
            if left <= 0:
                return False
            select.select([self.d.fileno()], [], [], min(left, 0.05))

    def close(self, wid):
        w = self.d.create_resource_object("window", wid)
        ev = xevent.ClientMessage(window=w, client_type=self.atom["WM_PROTOCOLS"],
                                  data=(32, [self.atom["WM_DELETE_WINDOW"], X.CurrentTime, 0, 0, 0]))
        try:
            w.send_event(ev, event_mask=0)
            self.d.sync()
        except xerror.BadWindow:
            pass

    def resize(self, width, height):
        self.main.configure(width=width, height=height)
        self.d.sync()


# ------------------------------------------------------------------------------------------ the run

def poll(probe, timeout, interval=0.05):
    """Polls probe() until it returns something true, at most timeout seconds; returns that or None."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(interval)


class Monkey:
    def __init__(self, screen, env, proc, vardin_log, places, scratch):
        self.s = screen
        self.env = env
        self.proc = proc
        self.vardin_log = vardin_log
        self.places = places
        self.scratch = scratch
        self.seen = set()
        self.first_seen = {}
        self.boxes_total = 0
        self.answered = set()  # the file dialogs and their questions, which are no boxes
        self.count = collections.Counter()

    def check_alive(self, what):
        code = self.proc.poll()
        if code is not None:
            raise Failure("the program ended with %d during %s" % (code, what))
        report = self.sanitizer_report()
        if report:
            raise Failure("sanitizer report during %s:\n%s" % (what, report))

    def sanitizer_report(self):
        with open(self.vardin_log, errors="replace") as f:
            text = f.read()
        for mark in SANITIZER_MARKS:
            at = text.find(mark)
            if at >= 0:
                return text[max(0, at - 200):at + 3000]
        return ""

    def wait_answer(self, what):
        """The program answers a ping within HANG_SECONDS, or the run fails as hung (or crashed)."""
        deadline = time.monotonic() + HANG_SECONDS
        while True:
            self.check_alive(what)
            if self.s.ping(min(0.5, max(0.05, deadline - time.monotonic()))):
                return
            if time.monotonic() >= deadline:
                self.check_alive(what)
                raise Failure("hang: no answer to _NET_WM_PING for %.0f s after %s" % (HANG_SECONDS, what))

    def note_boxes(self):
        boxes = [b for b in self.s.boxes() if b not in self.answered]
        for b in boxes:
            self.seen.add(b)
        return boxes

    def sleep_noting(self, seconds):
        end = time.monotonic() + seconds
        while True:
            self.note_boxes()
            left = end - time.monotonic()
            if left <= 0:
                return
            time.sleep(min(0.03, left))

    def set_selection(self, selection, text):
        before = self.s.owner(selection)
        subprocess.run(["xclip", "-i", "-selection", selection.lower()], env=self.env, input=text.encode(),
                       timeout=5, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        wt.wait_for("xclip to own " + selection,
                    lambda: self.s.owner(selection) not in (X.NONE, before),
                    timeout=5, interval=0.02)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "15", "--", text], env=self.env, timeout=20,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def perform(self, a):
        s = self.s
        kind = a["a"]
        if kind == "click":
            s.click(a["x"], a["y"])
        elif kind == "dblclick":
            s.click(a["x"], a["y"])
            s.click(a["x"], a["y"])
        elif kind == "key":
            s.key(a["key"])
        elif kind == "type":
            s.key("ctrl+a")
            self.type(a["text"])
        elif kind == "paste":
            selection = "PRIMARY" if a["way"] == "middle" else "CLIPBOARD"
            if a["text"] is None:
                s.disown(selection)
            else:
                self.set_selection(selection, a["text"])
            if a["way"] == "middle":
                s.click(a["x"], a["y"], 2)
            else:
                s.key(a["way"])
        elif kind == "hold":
            s.move(a["x"], a["y"])
            s.button(1, True)
            self.sleep_noting(a["seconds"])
            s.button(1, False)
        elif kind == "drag":
            s.move(a["x"], a["y"])
            s.button(1, True)
            steps = 6
            for i in range(1, steps + 1):
                s.move(a["x"] + (a["to_x"] - a["x"]) * i // steps, a["y"] + (a["to_y"] - a["y"]) * i // steps)
                self.sleep_noting(0.03)
            s.button(1, False)
        elif kind == "wheel":
            s.move(a["x"], a["y"])
            for _ in range(a["notches"]):
                s.button(4 if a["up"] else 5, True)
                s.button(4 if a["up"] else 5, False)
        elif kind == "keyhold":
            s.key(a["key"], release=False)
            self.sleep_noting(a["seconds"])
            s.key(a["key"], press=False)
        elif kind == "resize":
            s.resize(a["width"], a["height"])
        elif kind == "menu":
            self.context_menu(a)
        else:
            raise Failure("unknown action %r" % a)

    def centre(self, name):
        x, y, w, h = self.places[name]
        return x + w // 2, y + h // 2

    def menu_open(self):
        """The memo's context menu, (x, y) on the screen, while it is open."""
        _, _, width, height = self.places["menu"]
        return next(((x, y) for _, x, y, w, h in self.s.popups() if (w, h) == (width, height)), None)

    def close_popups(self, what):
        """Escape closes a list or menu left open by an earlier action."""
        if self.s.popups():
            self.s.key("Escape")
            if not poll(lambda: not self.s.popups(), 2.0):
                raise Failure("a popup stays open after Escape (%s)" % what)

    def context_menu(self, a):
        s = self.s
        if a["fresh"]:
            self.close_popups("before the fresh search")
            s.click(*self.centre("tab:AutoFit"))
            for name, text in FRESH_INPUTS:
                s.click(*self.centre("edit:" + name))
                time.sleep(0.1)  # keys sent at once after a click can miss the focus (openbox focuses on clicks)
                s.key("ctrl+a")
                self.type(text)
            s.click(*self.centre("button:gobtn"))
            self.wait_answer("the fresh search before the context menu")
            if poll(lambda: self.note_boxes(), 0.2):
                self.count["box before the menu"] += 1
                return  # the search ended in a box, which the action's dismissals close
        self.close_popups("before the right-click")
        s.click(a["x"], a["y"], 3)
        at = poll(self.menu_open, 5.0)
        if not at:
            raise Failure("no context menu of size %s after a right-click on the memo at %d,%d (popups: %s)"
                          % (self.places["menu"][2:], a["x"], a["y"], s.popups()))
        self.count["menus"] += 1
        entry = a["entry"]
        if entry == "escape":
            s.key("Escape")
        else:
            x, y, w, h = self.places["menu:" + entry]
            s.move_root(at[0] + x + w // 2, at[1] + y + h // 2)
            s.button(1, True)
            s.button(1, False)
        if not poll(lambda: not self.menu_open(), 1.0):
            # A disabled entry leaves the menu open.
            self.count["disabled entries"] += 1
            s.key("Escape")
            if not poll(lambda: not self.menu_open(), 3.0):
                raise Failure("the context menu stays open after Escape")
            return
        self.count[entry] += 1
        if entry == "saveCsv":
            self.answer_dialog(a["dialog"])

    def answer_dialog(self, d):
        s = self.s
        dialog = poll(lambda: s.transient(s.main.id, FILE_DIALOG_TITLE), 5.0)
        if not dialog:
            raise Failure("no file dialog after Save as CSV…")
        self.answered.add(dialog)
        self.count["file dialogs"] += 1
        poll(lambda: s.focused(dialog), 2.0)
        gone = lambda: dialog not in s.own_windows()  # noqa: E731
        if d["answer"] == "cancel":
            if d["way"] == "escape":
                s.key("Escape")
            else:
                s.close(dialog)
            self.count["cancelled"] += 1
        else:
            if d["answer"] == "name":
                s.key("ctrl+a")
                s.key("BackSpace")
                if d["name"]:
                    self.type(os.path.join(self.scratch, d["name"]))
            s.key("Return")
            question = poll(lambda: s.transient(dialog, FILE_DIALOG_TITLE) or gone(), 2.0)
            if question is not True and question:
                self.answered.add(question)
                poll(lambda: s.focused(question), 2.0)
                s.key("y" if d["overwrite"] == "yes" else "n")
                self.count["overwrite " + d["overwrite"]] += 1
                if not poll(lambda: question not in s.own_windows(), 3.0):
                    raise Failure("the question whether to replace the file stays open")
                poll(gone, 1.0)
            if gone():
                self.count["accepted"] += 1
            else:
                # The dialog stays (no name, a folder, replacing refused): cancel it.
                self.count["cancelled"] += 1
                s.key("Escape")
                if not poll(gone, 1.0):
                    s.close(dialog)
        if not poll(gone, 5.0):
            raise Failure("the file dialog stays open")

    def act(self, number, a):
        """Performs one action, waits until it settles, checks its boxes and dismisses them."""
        what = "action %d %s" % (number, json.dumps(a, ensure_ascii=True))
        self.seen = set()
        self.perform(a)
        # Settled: the program answers, and no new box came for QUIET seconds.
        last_change = time.monotonic()
        while True:
            self.wait_answer(what)
            open_boxes = self.note_boxes()
            if len(self.seen) > 1:
                break
            if open_boxes:
                for b in open_boxes:
                    first = self.first_seen.setdefault(b, time.monotonic())
                    if time.monotonic() - first > HANG_SECONDS:
                        raise Failure("a message box stays open after close requests (%s)" % what)
                    self.s.close(b)
                last_change = time.monotonic()
            elif time.monotonic() - last_change >= (QUIET_AFTER_BOX if self.seen else QUIET):
                break
            time.sleep(0.02)
        if len(self.seen) > 1:
            raise Failure("%d message boxes from one action (%s)" % (len(self.seen), what))
        self.boxes_total += len(self.seen)
        self.check_alive(what)


def stray_csv_files(workdir, scratch):
    """CSV files in the work directory outside the scratch folder."""
    return [os.path.join(top, name) for top, _, names in os.walk(workdir) for name in names
            if name.endswith(".csv") and not os.path.join(top, name).startswith(scratch + os.sep)]


def start(vardin, probe, openbox_rc, workdir, procs):
    procs["Xvfb"], display = wt.start_xvfb(workdir)
    env = procs["env"] = wt.client_env(display, workdir)
    # The About page's web and mail buttons hand URLs to xdg-open: here a stand-in that opens nothing.
    bindir = os.path.join(workdir, "bin")
    os.makedirs(bindir)
    with open(os.path.join(bindir, "xdg-open"), "w") as f:
        f.write("#!/bin/sh\necho \"xdg-open $*\" >>\"%s\"\n" % os.path.join(workdir, "xdg-open.log"))
    os.chmod(os.path.join(bindir, "xdg-open"), 0o755)
    env["PATH"] = bindir + os.pathsep + env.get("PATH", "")
    log("Xvfb on %s" % display)
    wt.start_openbox(openbox_rc, env, workdir, procs)
    probe_env = dict(env, ASAN_OPTIONS="detect_leaks=0")
    places = {}
    for line in wt.run([probe], probe_env, timeout=60).splitlines():
        name, *numbers = line.split()
        places[name] = tuple(int(n) for n in numbers)
    # The program runs in the scratch folder, where the file dialog offers to save.
    scratch = os.path.join(workdir, "scratch")
    os.makedirs(os.path.join(scratch, "sub"))
    vardin_log = os.path.join(workdir, "vardin.log")
    with open(vardin_log, "w") as out:
        procs["vardin"] = subprocess.Popen([vardin], env=env, cwd=scratch, stdin=subprocess.DEVNULL, stdout=out,
                                           stderr=subprocess.STDOUT)
    window = wt.wait_for("the program's window", lambda: wt.find_window(env), timeout=30)
    wt.settled(lambda: wt.geometry(wt.frame_of(window, env), env))
    return env, places, int(window, 0) if window.startswith("0x") else int(window), vardin_log, scratch


def run_monkey(args, workdir, procs):
    env, places, window, vardin_log, scratch = start(args.vardin, args.probe, args.openbox_rc, workdir, procs)
    screen = Screen(env["DISPLAY"], procs["vardin"].pid)
    screen.main = screen.d.create_resource_object("window", window)
    monkey = Monkey(screen, env, procs["vardin"], vardin_log, places, scratch)
    monkey.wait_answer("start-up")

    if args.replay:
        with open(args.replay) as f:
            actions = [json.loads(line) for line in f if line.strip()]
        source = iter(actions)
        log("replaying %d actions from %s" % (len(actions), args.replay))
    else:
        rng = random.Random(args.seed)
        width, height = screen.client_size()
        source = None
        log("seed %d, %.0f s" % (args.seed, args.duration))

    started = time.monotonic()
    number = 0
    with open(args.log, "w") as action_log:
        try:
            while True:
                if source is not None:
                    a = next(source, None)
                    if a is None:
                        break
                else:
                    if time.monotonic() - started >= args.duration:
                        break
                    a = generate(rng, places, width, height)
                number += 1
                action_log.write(json.dumps(a, ensure_ascii=True) + "\n")
                action_log.flush()
                monkey.act(number, a)
                stray = stray_csv_files(workdir, scratch)
                if stray:
                    raise Failure("saved outside the scratch folder: %s" % stray)
        except Failure as failure:
            raise Failure("%s\n(seed %s, action %d, %.1f s in)" % (
                failure, args.seed if not args.replay else "replay", number, time.monotonic() - started))

    # The program still closes cleanly, leak check included.
    for b in screen.boxes():
        screen.close(b)
    screen.close(window)
    try:
        code = procs["vardin"].wait(timeout=30)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not end within 30 s of the close request")
    report = monkey.sanitizer_report()
    if code != 0 or report:
        raise Failure("the program ended with %d at the close%s" % (code, ":\n" + report if report else ""))
    c = monkey.count
    c["files"] = sum(len(names) for _, _, names in os.walk(scratch))
    summary = ("%d context menus (%d Copy as CSV, %d Save as CSV…, %d on a disabled entry; %d not opened after "
               "a box), %d file dialogs (%d accepted, %d cancelled, replace %d yes / %d no), %d files in the "
               "scratch folder"
               % (c["menus"], c["copyCsv"], c["saveCsv"], c["disabled entries"], c["box before the menu"],
                  c["file dialogs"], c["accepted"], c["cancelled"], c["overwrite yes"], c["overwrite no"],
                  c["files"]))
    return number, monkey.boxes_total, summary, time.monotonic() - started


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("vardin")
    parser.add_argument("probe")
    parser.add_argument("openbox_rc")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--duration", type=float, default=60.0)
    parser.add_argument("--replay", help="an action log to perform again")
    parser.add_argument("--log", help="where the action log goes (default: in the work directory)")
    parser.add_argument("--keep", action="store_true", help="keep the work directory after a pass")
    args = parser.parse_args(argv[1:])
    args.vardin, args.probe, args.openbox_rc = (os.path.abspath(p) for p in
                                                (args.vardin, args.probe, args.openbox_rc))
    for tool in ("openbox", "xdotool", "xwininfo", "xprop", "xclip"):
        if shutil.which(tool) is None:
            print("FAIL: %s is not installed (scripts/setup.sh installs it)" % tool)
            return 1
    procs = {}
    workdir = tempfile.mkdtemp(prefix="vardin-monkey-")
    args.log = os.path.abspath(args.log or os.path.join(workdir, "actions.jsonl"))
    limit = int((args.duration if not args.replay else 600) + 120)

    def on_alarm(signum, frame):
        raise Failure("the run took longer than %d s" % limit)

    signal.signal(signal.SIGALRM, on_alarm)
    signal.alarm(limit)
    keep = args.keep
    try:
        actions, boxes, summary, seconds = run_monkey(args, workdir, procs)
        print("monkey: passed: %d actions, %d boxes, %s, %.1f s (seed %s)"
              % (actions, boxes, summary, seconds, args.seed if not args.replay else "replay"))
        if keep:
            print("work files kept in " + workdir)
        return 0
    except Skip as skip:
        print("monkey: skipped: %s" % skip)
        return wt.SKIP
    except Failure as failure:
        keep = True
        print("monkey FAILED: %s" % failure)
        if "env" in procs:
            wt.screenshot(procs["env"], os.path.join(workdir, "screen.png"))
        if os.path.exists(args.log):
            with open(args.log) as f:
                lines = f.readlines()
            print("last actions (of %d):" % len(lines))
            for i, line in enumerate(lines[-15:], start=max(1, len(lines) - 14)):
                print("  %d %s" % (i, line.rstrip()))
        path = os.path.join(workdir, "vardin.log")
        if os.path.exists(path):
            with open(path, errors="replace") as f:
                output = f.read().strip()
            if output:
                print("program output (end):\n" + output[-4000:])
        print("action log: %s\nreplay: tests/monkey/run.sh <build> --replay %s   (or --seed %s --duration %.0f)"
              % (args.log, args.log, args.seed, args.duration))
        print("work files kept in " + workdir)
        print("monkey: FAILED (seed %s): %s" % (args.seed if not args.replay else "replay " + args.replay,
                                                str(failure).split("\n")[0]))
        return 1
    finally:
        signal.alarm(0)
        for name in ("vardin", "openbox", "Xvfb"):
            wt.stop(procs.get(name), name)
        if not keep:
            shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

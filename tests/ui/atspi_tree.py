#!/usr/bin/env python3
"""What a screen reader sees of the real program: starts it under Xvfb on a private D-Bus session
with the accessibility bus, walks its AT-SPI tree and checks the names and descriptions of the
unit lists, the pictures and the tabs.

Usage: atspi_tree.py PATH/TO/ombrelix
Exits 0 when all is as expected, 1 on a fault, 77 (skipped) where there is no Xvfb, no D-Bus
session, no accessibility bus or no pyatspi. Stops by itself within TIME_LIMIT seconds.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
TIME_LIMIT = 60
LAUNCHER_PATHS = ["/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"]

UNIT_LISTS = [
    "Ground water velocity units",
    "Hydraulic conductivity units",
    "Calculated ground water velocity units",
]
UNITS = ["ft/day", "ft/sec", "ft/yr", "cm/sec", "m/sec", "m/day"]
# Each picture's name, and a text its description must carry.
PICTURES = {
    "Ombrelix title picture": "Advection/Dispersion Model For MTBE and TBA",
    "Background, page 1 of 7": "deliberately conservative",
    "Background, page 2 of 7": "all sources have been identified and removed",
    "Background, page 3 of 7": "Limitations",
    "Background, page 4 of 7": "Factors affecting plume length",
    "Background, page 5 of 7": "Factors affecting duration",
    "Background, page 6 of 7": "C of x, y, t equals",
    "Background, page 7 of 7": "Disclaimer",
    "Reliability of calibration chart": "90 % at 200 feet",
    "Effective porosity chart": "Effective Porosity",
}
for unit in UNITS:
    PICTURES["Hydraulic conductivity chart, " + unit] = "Clay"
TABS = ["Intro", "Background", "Admin", "Hydro", "Well Data", "Results"]


def skip(why):
    print("skipped: " + why)
    sys.exit(SKIP)


def launcher():
    for path in LAUNCHER_PATHS:
        if os.access(path, os.X_OK):
            return path
    return None


def outer(program):
    """Checks the tools and starts the inner run on a D-Bus session of its own."""
    if not os.access(program, os.X_OK):
        print("no program at " + program)
        return 1
    for tool in ("Xvfb", "dbus-run-session"):
        if not shutil.which(tool):
            skip("no " + tool)
    if not launcher():
        skip("no at-spi-bus-launcher")
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        skip("no pyatspi for " + sys.executable)
    env = dict(os.environ, OMBRELIX_ATSPI_INNER="1")
    for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    run = subprocess.Popen(
        ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), program],
        env=env, start_new_session=True)
    try:
        return run.wait(timeout=TIME_LIMIT)
    except subprocess.TimeoutExpired:
        print("the check did not end within %d s" % TIME_LIMIT)
        # The whole session goes: the bus, Xvfb and the program with it.
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(run.pid, sig)
            except ProcessLookupError:
                break
            try:
                run.wait(timeout=3)
                break
            except subprocess.TimeoutExpired:
                pass
        return 1


def start_xvfb():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
        pass_fds=[write_end], start_new_session=True, stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
        if number.endswith(b"\n"):
            break
    os.close(read_end)
    number = number.strip()
    if not number.isdigit():
        xvfb.kill()
        return None, None
    return xvfb, ":" + number.decode()


def application(pyatspi, name, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def walk(node, depth=0):
    yield node
    if depth > 30:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def check(app):
    faults = []
    nodes = []
    for node in walk(app):
        try:
            nodes.append((node, node.getRoleName(), node.name or "", node.description or ""))
        except Exception:  # a node that went away meanwhile
            continue

    combos = {name: node for node, role, name, _ in nodes if role == "combo box"}
    for label in UNIT_LISTS:
        combo = combos.get(label)
        if combo is None:
            faults.append("no unit list named %r (lists: %r)" % (label, sorted(combos)))
            continue
        children = [combo.getChildAtIndex(i) for i in range(combo.childCount)]
        roles = {c.getRoleName(): c for c in children if c is not None}
        entries = roles.get("list")
        if entries is None:
            faults.append("%r has no list of entries" % label)
        else:
            names = [entries.getChildAtIndex(i).name for i in range(entries.childCount)]
            if names != UNITS:
                faults.append("%r lists %r" % (label, names))
        field = roles.get("text")
        if field is None or field.name != label:
            faults.append("%r: its text field is named %r" % (label, field and field.name))
    for node, role, name, _ in nodes:
        if role == "combo box" and name in UNITS:
            faults.append("a unit list is named by its value %r" % name)

    images = {name: description for _, role, name, description in nodes if role == "image"}
    for name, says in PICTURES.items():
        if name not in images:
            faults.append("no picture named %r (pictures: %r)" % (name, sorted(images)))
        elif says not in images[name]:
            faults.append("the description of %r lacks %r: %r" % (name, says, images[name][:200]))

    tabs = [name for _, role, name, _ in nodes if role == "page tab"]
    if tabs != TABS:
        faults.append("the tabs read %r" % tabs)
    return faults


def inner(program):
    import pyatspi

    processes = []
    work = tempfile.mkdtemp(prefix="ombrelix-atspi-")

    def stop(*_):
        # Each started its own process group: the bus launcher's daemons go with it.
        for process in reversed(processes):
            for sig in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.killpg(process.pid, sig)
                except ProcessLookupError:
                    break
                try:
                    process.wait(timeout=2)
                    break
                except subprocess.TimeoutExpired:
                    pass
        shutil.rmtree(work, ignore_errors=True)

    def give_up(*_):
        print("stopped: no answer in time")
        stop()
        os._exit(1)

    signal.signal(signal.SIGTERM, give_up)
    signal.signal(signal.SIGALRM, give_up)
    signal.alarm(TIME_LIMIT - 10)
    # The accessibility bus's socket goes into the run's own folder, never a shared one.
    os.environ["XDG_RUNTIME_DIR"] = work
    try:
        bus = subprocess.Popen([launcher(), "--launch-immediately"], start_new_session=True,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        processes.append(bus)
        xvfb, display = start_xvfb()
        if xvfb is None:
            skip("Xvfb did not start")
        processes.append(xvfb)
        # The accessibility bus answers once the registry has started.
        deadline = time.monotonic() + 10
        while True:
            try:
                pyatspi.Registry.getDesktop(0).childCount
                break
            except Exception:
                if time.monotonic() > deadline or bus.poll() is not None:
                    skip("no accessibility bus")
                time.sleep(0.2)

        # A copy of its own keeps the program's Sav.txt out of the build folder.
        copy = os.path.join(work, "ombrelix")
        shutil.copy(program, copy)
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_CONFIG_HOME=os.path.join(work, "config"),
                   LANG="en_US.UTF-8")
        env.pop("QT_STYLE_OVERRIDE", None)
        # Qt's X11 plugin hands strndup a buffer with no terminating NUL, which strndup allows but
        # AddressSanitizer's strict string checks report; the program's own code is checked by
        # the offscreen suites.
        if "ASAN_OPTIONS" in env:
            env["ASAN_OPTIONS"] = env["ASAN_OPTIONS"].replace("strict_string_checks=1",
                                                              "strict_string_checks=0")
        log_path = os.path.join(work, "ombrelix.log")
        with open(log_path, "wb") as log:
            app_process = subprocess.Popen([copy], env=env, cwd=work, start_new_session=True,
                                           stdout=log, stderr=subprocess.STDOUT)
        processes.append(app_process)
        app = application(pyatspi, "Ombrelix", 20)
        if app is None:
            print("the program did not appear on the accessibility bus%s; it wrote:"
                  % ("" if app_process.poll() is None else
                     " (it ended with status %d)" % app_process.returncode))
            with open(log_path, "rb") as log:
                print(log.read()[-3000:].decode(errors="replace"))
            return 1
        # The window's tree is complete once its tabs are there.
        faults = []
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            faults = check(app)
            if not faults:
                break
            time.sleep(0.5)
        for fault in faults:
            print(fault)
        if not faults:
            print("%d unit lists, %d pictures and %d tabs read as expected"
                  % (len(UNIT_LISTS), len(PICTURES), len(TABS)))
        return 1 if faults else 0
    finally:
        stop()


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    if os.environ.get("OMBRELIX_ATSPI_INNER"):
        return inner(sys.argv[1])
    return outer(sys.argv[1])


if __name__ == "__main__":
    sys.exit(main())

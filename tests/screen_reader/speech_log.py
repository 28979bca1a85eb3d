# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

"""A real screen reader on the suite's buses: Orca, started with preferences
of the test's own, and what it speaks, read from its debug log as it is
written (every utterance is a SPEECH OUTPUT line, and the language that the
speech server was given for it follows it).

Orca writes its log through a buffer that it empties only when full; handed a
terminal instead of a file, it writes every line at once, so the log is read
from a pseudo-terminal."""
import array
import os
import pty
import re
import shutil
import subprocess
import threading
import time
import tty

import reader

SPEECH_MODULE = "/usr/lib/speech-dispatcher-modules/sd_espeak-ng"


def missing():
    """What is missing here for a speaking screen reader, or None."""
    for program in ("orca", "speech-dispatcher"):
        if shutil.which(program) is None:
            return "%s is not installed" % program
    if not os.path.exists(SPEECH_MODULE):
        return "speech-dispatcher has no espeak-ng module (speech-dispatcher-espeak-ng)"
    return None


def own_process_space():
    """Orca will not start beside another Orca of the same user anywhere on
    the machine (another test, an engineer's own); in a process space of its
    own it sees none, and its speech server ends with it."""
    try:
        return subprocess.run(["unshare", "--pid", "--fork", "--mount-proc", "true"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=10).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        return False


class Utterance:
    def __init__(self, text, arrived):
        self.text = text
        # The language that the speech server was set to for it.
        self.language = None
        # time.monotonic() when the line reached the test.
        self.arrived = arrived

    def __repr__(self):
        return "%r (%s)" % (self.text, self.language)


SPEECH_LINE = re.compile(r" - SPEECH OUTPUT: '(.*?)'\s*(\{.*\}|\[.*\]|None)?\s*$")
SERVER_LANGUAGE = re.compile(r"^\s*SD rate .*, language (\S+)\s*$")


class SpeakingReader:
    def __init__(self, prefs_dir, log_path):
        self.lines = []
        self.utterances = []
        self.lock = threading.Lock()
        master, terminal = pty.openpty()
        tty.setraw(terminal)
        # Held open here too, so that the log reads as empty, not as ended,
        # until Orca has opened it.
        self.master, self.terminal = master, terminal
        self.log = open(log_path, "w", encoding="utf-8")
        self.output = open(log_path + ".out", "w", encoding="utf-8")
        environment = dict(os.environ)
        environment["DBUS_SESSION_BUS_ADDRESS"] = os.environ["DRAW_ACCESSIBILITY_BUS"]
        command = ["orca", "--user-prefs", prefs_dir, "--disable", "braille",
                   "--debug-file=" + os.ttyname(terminal)]
        if own_process_space():
            command = ["unshare", "--pid", "--fork", "--mount-proc"] + command
        self.process = subprocess.Popen(command, env=environment, stdout=self.output,
                                        stderr=subprocess.STDOUT, start_new_session=True)
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            arrived = time.monotonic()
            pending += chunk
            *done, pending = pending.split(b"\n")
            with self.lock:
                for raw in done:
                    line = raw.decode("utf-8", "replace").rstrip("\r")
                    self.lines.append(line)
                    self.log.write(line + "\n")
                    spoken = SPEECH_LINE.search(line)
                    if spoken:
                        self.utterances.append(Utterance(spoken.group(1), arrived))
                        continue
                    language = SERVER_LANGUAGE.match(line)
                    if language and self.utterances and self.utterances[-1].language is None:
                        self.utterances[-1].language = language.group(1)
            self.log.flush()

    def started(self, timeout=30):
        return self.wait_line("ORCA: ATSPI registry initialized", timeout)

    def wait_line(self, text, timeout):
        def seen():
            with self.lock:
                return any(text in line for line in self.lines)
        return reader.wait_for(seen, timeout)

    def mark(self):
        """Where the speech stands now, for said() and wait_said()."""
        with self.lock:
            return len(self.utterances)

    def said(self, since=0):
        with self.lock:
            return list(self.utterances[since:])

    def wait_said(self, condition, since, timeout):
        """The first utterance after the mark for which the condition holds, once
        the speech server's language for it is known too."""
        def found():
            for utterance in self.said(since):
                if condition(utterance.text) and utterance.language is not None:
                    return utterance
            return None
        return reader.wait_for(found, timeout)

    def stop(self):
        try:
            os.killpg(self.process.pid, 9)
        except ProcessLookupError:
            pass
        self.process.wait()
        os.close(self.terminal)
        self.thread.join(5)
        os.close(self.master)
        self.log.close()
        self.output.close()


class Sound:
    """The suite's sound server's output, recorded from now on, as loud or
    silent hundredths of a second."""

    RATE = 16000
    STEP = RATE // 100
    LOUD = 300

    def __init__(self):
        sink = os.environ.get("DRAW_TEST_SINK", "")
        self.lock = threading.Lock()
        self.loud = []
        self.process = subprocess.Popen(
            ["parec", "--device=%s.monitor" % sink, "--format=s16le", "--rate=%d" % self.RATE,
             "--channels=1", "--raw", "--latency-msec=20"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.begun = time.monotonic()
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        step = 2 * self.STEP
        pending = b""
        while True:
            chunk = self.process.stdout.read1(65536)
            if not chunk:
                return
            pending += chunk
            whole = len(pending) // step * step
            samples = array.array("h", pending[:whole])
            pending = pending[whole:]
            with self.lock:
                for i in range(0, len(samples), self.STEP):
                    self.loud.append(max(map(abs, samples[i:i + self.STEP])) > self.LOUD)

    def stop(self):
        self.process.kill()
        self.process.wait()
        self.thread.join(5)

    def speech_after(self, moment, pause=0.25):
        """The first speech heard after that moment (a time.monotonic()): how
        long it has lasted, in seconds, and whether it has paused since for as
        long as given; None while none is heard."""
        with self.lock:
            loud = list(self.loud)
        first = max(0, int((moment - self.begun) * 100) - 30)
        start = next((i for i in range(first, len(loud)) if loud[i]), None)
        if start is None:
            return None
        end = start
        for i in range(start, len(loud)):
            if loud[i]:
                end = i + 1
            elif i + 1 - end >= pause * 100:
                return (end - start) / 100, True
        return (end - start) / 100, False

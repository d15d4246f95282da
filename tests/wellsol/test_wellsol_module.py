"""The Python module wellsol/python/wellsol.py on the built library: the Theis values, results
bit for bit those of direct ctypes calls, the shapes of its results, where it finds the library
(variable, build tree, installed prefix) and its error when there is none; and the README's
wellsol command lines run as written.

Run by CTest with the environment below; exits 77 (skipped) when WELLSOL_TEST_SKIP names a
reason, as under the sanitizer build, whose library python3 cannot load.
  WELLSOL_TEST_LIBRARY   the built library        WELLSOL_TEST_BUILD_DIR   the build folder
  WELLSOL_TEST_SOURCE    the source folder        WELLSOL_TEST_CMAKE       the cmake program
"""

import ctypes
import ctypes.util
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

if os.environ.get("WELLSOL_TEST_SKIP"):
    print("skipped: " + os.environ["WELLSOL_TEST_SKIP"])
    sys.exit(77)

LIBRARY = os.environ["WELLSOL_TEST_LIBRARY"]
BUILD = os.environ["WELLSOL_TEST_BUILD_DIR"]
SOURCE = os.environ["WELLSOL_TEST_SOURCE"]
CMAKE = os.environ.get("WELLSOL_TEST_CMAKE", "cmake")
MODULE_DIR = os.path.join(BUILD, "wellsol", "python")  # the build tree's copy of the module

sys.path.insert(0, MODULE_DIR)
os.environ["WELLSOL_LIBRARY"] = LIBRARY
import wellsol  # noqa: E402

# E1(u) from mpmath (30 digits).
THEIS = [(1e-6, 13.238295893062491), (1e-4, 8.6332247045747054), (1e-3, 6.3315393641361493),
         (1e-2, 4.0379295765381138), (0.05, 2.4678984885099743), (0.1, 1.8229239584193906),
         (0.3, 0.90567665167584674), (0.5, 0.55977359477616081), (1.0, 0.21938393439552027)]

# Keyword arguments of each function without its time argument; the time values to use.
LEAKY_THEIS = dict(a2=1.0, a3=0.0, rD=0.5)
UNCON_THEIS = dict(rw=0.1, Sk=-1.0, r=100.0, Ss=1e-5, Sy=0.0, b=50.0, Kd=1.0, d=0.0, l=50.0, z1=50.0, z2=0.0)
CASES = [
    ("FWAirSLUG", "t", [0.0, 1.0, 30.0, 500.0, 1e4, 1e9], [
        dict(T=1e-4, S=1e-5, dc=0.1, dw=0.1, P=1.0),
        dict(T=2e-3, S=3e-4, dc=0.05, dw=0.2, P=0.45),
        dict(T=1e-4, S=1e-12, dc=0.1, dw=0.03, P=0.1)]),
    ("WLeakyMoench", "u", [1e-5, 1e-3, 0.1, 2.0, 10.0, 11.0], [
        dict(a2=0.02, a3=0.1, rD=20.0, WD=0.25, Sk=2.0),
        dict(a2=0.5, a3=0.2, a4=0.002, a5=0.05, rD=0.5),
        dict(a2=0.02, a3=0.1, rD=1.0, WD=100.0, Sk=5.0),
        LEAKY_THEIS]),
    ("WUnconMoench", "u", [1e-5, 1e-3, 0.1, 1.0, 5.0], [
        dict(rw=0.1, Sk=0.0, r=0.1, Ss=1e-5, Sy=0.2, b=50.0, Kd=0.5, d=0.0, l=25.0, z1=0.0, z2=0.0),
        dict(rw=0.1, Sk=-1.0, r=10.0, Ss=1e-5, Sy=0.2, b=50.0, Kd=0.5, d=0.0, l=25.0, z1=40.0, z2=20.0,
             rp=0.05),
        dict(rw=0.1, Sk=-1.0, r=10.0, Ss=1e-5, Sy=0.1, b=50.0, Kd=0.1, d=0.0, l=20.0, z1=15.0, z2=15.0),
        UNCON_THEIS]),
    ("SUnconMoench", "t", [1.0, 60.0, 600.0, 86400.0], [
        dict(Q=0.01, rw=0.1, Sk=-1.0, r=10.0, T=1.0, Ss=-5.0, Sy=-1.0, b=50.0, Kd=-1.0, d=10.0, l=30.0,
             z1=40.0, z2=20.0, flag=1),
        dict(Q=0.01, rw=0.1, Sk=2.0, r=0.1, T=1e-3, Ss=1e-5, Sy=0.2, b=50.0, Kd=0.5, d=10.0, l=30.0,
             z1=0.0, z2=0.0)]),
]
ORDER = {  # the library's argument order
    "FWAirSLUG": "T t S dc dw P",
    "WLeakyMoench": "u a2 a3 a4 a5 a6 rD WD Sk",
    "WUnconMoench": "u rw Sk r Ss Sy b Kd d l z1 z2 rp",
    "SUnconMoench": "t Q rw Sk r T Ss Sy b Kd d l z1 z2 rp flag",
}
DEFAULTS = dict(a4=0.0, a5=0.0, a6=0.0, WD=0.0, Sk=0.0, rp=0.0, flag=0)


def bits(x):
    return struct.pack("<d", x)


def direct(lib, name, args):
    """One call of the library's function through ctypes, every argument by reference."""
    refs = [ctypes.c_int32(args[n]) if n == "flag" else ctypes.c_double(args[n]) for n in ORDER[name].split()]
    f = getattr(lib, name)
    f.restype = ctypes.c_double
    return f(*[ctypes.byref(r) for r in refs])


def run(code, env_changes, cwd=None):
    """Runs python code in a fresh interpreter; returns (exit code, stdout, stderr)."""
    env = dict(os.environ)
    env.pop("WELLSOL_LIBRARY", None)
    env.pop("PYTHONPATH", None)
    env.update(env_changes)
    p = subprocess.run([sys.executable, "-c", code], env=env, cwd=cwd, capture_output=True, text=True,
                       timeout=60)
    return p.returncode, p.stdout, p.stderr


class TheisValues(unittest.TestCase):
    """Both inversions reduce to the Theis function E1(u) (bounds from wellsol.h)."""

    def test_leaky_without_leakage(self):
        us = [u for u, _ in THEIS]
        for (u, e1), w in zip(THEIS, wellsol.WLeakyMoench(u=us, **LEAKY_THEIS)):
            bound = 1e-4 if u <= 0.55 else 9.8e-4
            self.assertLessEqual(abs(w / e1 - 1), bound, u)

    def test_confined_fully_penetrating(self):
        us = [u for u, _ in THEIS]
        for (u, e1), w in zip(THEIS, wellsol.WUnconMoench(u=us, **UNCON_THEIS)):
            bound = 1e-4 if u <= 0.066 else 3.4e-3
            self.assertLessEqual(abs(w / e1 - 1), bound, u)

    def test_drawdown_in_length_units(self):
        # Q = 4 pi T makes the drawdown W itself, at t from u = r^2 Ss b / (4 T t).
        T, Ss, b, r = 1e-3, 1e-5, 50.0, 100.0
        ts = [r * r * Ss * b / (4 * T * u) for u, _ in THEIS]
        args = dict(UNCON_THEIS, T=T, Q=4 * math.pi * T)
        for (u, e1), s, w in zip(THEIS, wellsol.SUnconMoench(t=ts, **args),
                                 wellsol.WUnconMoench(u=[x for x, _ in THEIS], **UNCON_THEIS)):
            self.assertAlmostEqual(s, w, delta=1e-12 * w)
            self.assertLessEqual(abs(s / e1 - 1), 1e-4 if u <= 0.066 else 3.4e-3, u)


class SameAsDirectCalls(unittest.TestCase):
    """Every value the module returns is, bit for bit, that of one direct ctypes call."""

    def test_every_function(self):
        lib = ctypes.CDLL(LIBRARY)
        for name, time_name, times, arg_sets in CASES:
            for kwargs in arg_sets:
                with self.subTest(name=name, args=kwargs):
                    got = getattr(wellsol, name)(**{time_name: times}, **kwargs)
                    want = [direct(lib, name, dict(DEFAULTS, **kwargs, **{time_name: x})) for x in times]
                    self.assertEqual([bits(x) for x in got], [bits(x) for x in want])
                    self.assertTrue(any(x != 0.0 for x in got))
                    one = getattr(wellsol, name)(**{time_name: times[2]}, **kwargs)
                    self.assertEqual(bits(one), bits(want[2]))

    def test_leaky_second_layer_copy_stays_inside(self):
        # The library writes a2, a3 into a4, a5 when a4 is 0; the later times of the same call
        # then see the copied values, which give the same results.
        lib = ctypes.CDLL(LIBRARY)
        got = wellsol.WLeakyMoench(u=[1e-3, 1e-3], a2=0.02, a3=0.1, a4=0.0, a5=7.0, rD=20.0, WD=0.25, Sk=2.0)
        want = direct(lib, "WLeakyMoench", dict(DEFAULTS, u=1e-3, a2=0.02, a3=0.1, a5=7.0, rD=20.0, WD=0.25, Sk=2.0))
        self.assertEqual(got, [want, want])


class Shapes(unittest.TestCase):
    """Numbers give floats, sequences lists, numpy arrays arrays; arguments are checked."""

    def test_scalar_and_sequences(self):
        w = wellsol.WLeakyMoench(u=1e-3, **LEAKY_THEIS)
        self.assertIsInstance(w, float)
        for times in ([1e-3, 1e-2], (1e-3, 1e-2), (x for x in (1e-3, 1e-2)), range(1, 2)):
            got = wellsol.WLeakyMoench(u=times, **LEAKY_THEIS)
            self.assertIsInstance(got, list)
        self.assertEqual(wellsol.WLeakyMoench(u=[1e-3, 1e-2], **LEAKY_THEIS),
                         [w, wellsol.WLeakyMoench(u=1e-2, **LEAKY_THEIS)])
        self.assertEqual(wellsol.WLeakyMoench(u=[], **LEAKY_THEIS), [])

    def test_numpy_arrays(self):
        try:
            import numpy as np
        except ImportError:
            self.skipTest("numpy is not installed")
        u = np.array([[1e-4, 1e-3, 1e-2], [0.1, 1.0, 5.0]])
        got = wellsol.WLeakyMoench(u=u, **LEAKY_THEIS)
        self.assertIsInstance(got, np.ndarray)
        self.assertEqual(got.shape, (2, 3))
        self.assertEqual(got.tolist(), [wellsol.WLeakyMoench(u=list(row), **LEAKY_THEIS) for row in u.tolist()])
        self.assertEqual(wellsol.WLeakyMoench(u=np.float64(1e-3), **LEAKY_THEIS),
                         wellsol.WLeakyMoench(u=1e-3, **LEAKY_THEIS))

    def test_works_without_numpy(self):
        code = ("import sys; sys.modules['numpy'] = None; import wellsol; "
                "print(repr(wellsol.WLeakyMoench(u=[1e-3, 1e-2], a2=1.0, a3=0.0, rD=0.5)))")
        rc, out, err = run(code, {"PYTHONPATH": MODULE_DIR, "WELLSOL_LIBRARY": LIBRARY})
        self.assertEqual(rc, 0, err)
        self.assertEqual(eval(out), wellsol.WLeakyMoench(u=[1e-3, 1e-2], **LEAKY_THEIS))

    def test_bad_arguments(self):
        with self.assertRaises(TypeError):  # keyword arguments only
            wellsol.WLeakyMoench(1e-3, 1.0, 0.0)
        with self.assertRaises(TypeError):  # a required argument missing
            wellsol.WLeakyMoench(u=1e-3, a2=1.0, a3=0.0)
        with self.assertRaisesRegex(TypeError, "a2 must be one number"):
            wellsol.WLeakyMoench(u=1e-3, a2=[1.0], a3=0.0, rD=0.5)
        with self.assertRaisesRegex(TypeError, "u must be a number or a sequence"):
            wellsol.WLeakyMoench(u="0.001", **LEAKY_THEIS)
        with self.assertRaisesRegex(TypeError, "u must be one number"):
            wellsol.WLeakyMoench(u=[1e-3, "x"], **LEAKY_THEIS)
        args = dict(CASES[3][3][1], t=600.0)
        with self.assertRaisesRegex(TypeError, "flag must be an integer"):
            wellsol.SUnconMoench(**dict(args, flag=1.0))
        with self.assertRaisesRegex(ValueError, "flag must fit a 32-bit integer"):
            wellsol.SUnconMoench(**dict(args, flag=2**32))
        self.assertEqual(wellsol.SUnconMoench(**dict(args, flag=True)), wellsol.SUnconMoench(**dict(args, flag=1)))


class FindingTheLibrary(unittest.TestCase):
    CODE = "import wellsol; print(wellsol.library_path()); print(repr(wellsol.WLeakyMoench(u=1e-3, a2=1.0, a3=0.0, rD=0.5)))"

    def check_found(self, rc, out, err, path):
        self.assertEqual(rc, 0, err)
        found, value = out.splitlines()
        self.assertEqual(os.path.realpath(found), os.path.realpath(path))
        self.assertEqual(float(value), wellsol.WLeakyMoench(u=1e-3, **LEAKY_THEIS))

    def test_build_tree(self):
        self.check_found(*run(self.CODE, {"PYTHONPATH": MODULE_DIR}), LIBRARY)

    def test_variable_or_path_wins(self):
        with tempfile.TemporaryDirectory() as tmp:
            copy = os.path.join(tmp, "copy-of-wellsol.so")
            shutil.copy(LIBRARY, copy)
            self.check_found(*run(self.CODE, {"PYTHONPATH": MODULE_DIR, "WELLSOL_LIBRARY": copy}), copy)
            # load() with a path takes that file instead.
            code = "import wellsol; wellsol.load(%r); " % copy + self.CODE[len("import wellsol; "):]
            self.check_found(*run(code, {"PYTHONPATH": MODULE_DIR}), copy)

    def test_installed_prefix(self):
        with tempfile.TemporaryDirectory() as prefix:
            p = subprocess.run([CMAKE, "--install", BUILD, "--prefix", prefix], capture_output=True, text=True,
                               timeout=120)
            self.assertEqual(p.returncode, 0, p.stdout + p.stderr)
            module_dir = os.path.join(prefix, "share", "wellsol", "python")
            self.assertTrue(os.path.isfile(os.path.join(module_dir, "wellsol.py")))
            self.check_found(*run(self.CODE, {"PYTHONPATH": module_dir}, cwd=prefix),
                             os.path.join(prefix, "lib", os.path.basename(LIBRARY)))

    def test_missing_library_named_by_the_variable(self):
        missing = os.path.join(tempfile.gettempdir(), "no-such-dir", "libwellsol.so")
        rc, out, err = run(self.CODE, {"PYTHONPATH": MODULE_DIR, "WELLSOL_LIBRARY": missing})
        self.assertNotEqual(rc, 0)
        self.assertIn("wellsol.LibraryNotFoundError: wellsol: the library named by WELLSOL_LIBRARY does not "
                      "exist: " + missing, err)

    def test_no_library_anywhere(self):
        if ctypes.util.find_library("wellsol"):
            self.skipTest("a wellsol library is installed on this system's library path")
        with tempfile.TemporaryDirectory() as tmp:
            lone = os.path.join(tmp, "a", "b", "c")
            os.makedirs(lone)
            shutil.copy(os.path.join(MODULE_DIR, "wellsol.py"), lone)
            code = ("import wellsol\ntry:\n    wellsol.WLeakyMoench(u=1e-3, a2=1.0, a3=0.0, rD=0.5)\n"
                    "except OSError as e:\n    print(type(e).__name__); print(e)\n")
            rc, out, err = run(code, {"PYTHONPATH": lone})
            self.assertEqual(rc, 0, err)
            lines = out.splitlines()
            self.assertEqual(lines[0], "LibraryNotFoundError")
            self.assertEqual(lines[1], "wellsol: the library (libwellsol.so) was not found. Tried:")
            self.assertIn("  " + os.path.join(tmp, "a", "b", "libwellsol.so"), lines)
            self.assertIn("  " + os.path.join(tmp, "lib", "libwellsol.so"), lines)
            self.assertEqual(lines[-1], "Build it (cmake --build), install it (cmake --install), or set "
                                        "WELLSOL_LIBRARY to its file.")

    def test_not_the_library(self):
        with tempfile.TemporaryDirectory() as tmp:
            bogus = os.path.join(tmp, "libwellsol.so")
            with open(bogus, "w") as f:
                f.write("not a library\n")
            rc, out, err = run(self.CODE, {"PYTHONPATH": MODULE_DIR, "WELLSOL_LIBRARY": bogus})
            self.assertNotEqual(rc, 0)
            self.assertIn("wellsol.LibraryNotFoundError: wellsol: cannot load the library " + bogus, err)


class ReadmeLines(unittest.TestCase):
    """The command lines of the README's wellsol section, run as written from a folder whose
    build/ is this build."""

    def test_wellsol_section(self):
        with open(os.path.join(SOURCE, "README.md")) as f:
            text = f.read()
        section = text[text.index("\n## wellsol\n"):]
        section = section[:section.index("\n## ", 1)]
        lines = [l.strip() for l in section.splitlines() if l.startswith("    ") and "python3 -c" in l]
        self.assertEqual(len(lines), 2, section)
        with tempfile.TemporaryDirectory() as tmp:
            os.symlink(BUILD, os.path.join(tmp, "build"))
            outputs = []
            for line in lines:
                env = dict(os.environ)
                env.pop("WELLSOL_LIBRARY", None)
                p = subprocess.run(["bash", "-c", line], cwd=tmp, env=env, capture_output=True, text=True,
                                   timeout=60)
                self.assertEqual(p.returncode, 0, line + "\n" + p.stderr)
                outputs.append(p.stdout.strip())
        theis = wellsol.WLeakyMoench(u=1e-3, **LEAKY_THEIS)
        self.assertEqual(float(outputs[0]), theis)  # the ctypes line
        self.assertEqual(eval(outputs[1]), wellsol.WLeakyMoench(u=[1e-3, 1e-2, 0.1], **LEAKY_THEIS))
        self.assertAlmostEqual(theis, 6.3315393641361493, delta=1e-6)


if __name__ == "__main__":
    unittest.main(verbosity=2)

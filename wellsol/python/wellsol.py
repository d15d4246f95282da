"""The wellsol aquifer-test solutions for Python: the four functions of the wellsol shared
library called through ctypes, with keyword arguments and vectorised over time.

    import wellsol
    W = wellsol.WLeakyMoench(u=[1e-4, 1e-3, 1e-2], a2=0.02, a3=0.1, rD=20.0, WD=0.25, Sk=2.0)
    s = wellsol.SUnconMoench(t=[60, 600, 6000], Q=0.01, rw=0.1, Sk=-1.0, r=10.0, T=1e-3, Ss=1e-5,
                             Sy=0.2, b=50.0, Kd=0.5, d=10.0, l=30.0, z1=40.0, z2=20.0)

Arguments, units and ranges are those of wellsol.h, under the same names. The time argument (u
for the two well functions, t for SUnconMoench and FWAirSLUG) may be a number, giving a float,
or a sequence, giving a list, or a numpy array, giving an array of the same shape; every other
argument is one number. Each value is exactly what one direct call of the library returns.

The library is looked for, in this order:
  1. the file named by the environment variable WELLSOL_LIBRARY (nothing else is tried then);
  2. beside this module's folder: the build tree, where the build puts this module in
     <build>/wellsol/python next to <build>/wellsol/libwellsol.so;
  3. <repository>/build/wellsol, for this module used from the source tree;
  4. <prefix>/lib (and <prefix>/bin on Windows), for this module installed by `cmake --install`
     in <prefix>/share/wellsol/python;
  5. the system's library search (LD_LIBRARY_PATH, the loader's cache).
load(path) loads a given file instead. A library that cannot be found raises
LibraryNotFoundError, which lists the places tried.
"""

import ctypes
import ctypes.util
import operator
import os
import sys
import threading

try:
    import numpy as _np
except ImportError:  # numpy is optional
    _np = None

__all__ = ["FWAirSLUG", "WLeakyMoench", "WUnconMoench", "SUnconMoench", "load", "library_path",
           "LibraryNotFoundError"]

ENV_VARIABLE = "WELLSOL_LIBRARY"


class LibraryNotFoundError(OSError):
    """The wellsol shared library could not be found or loaded."""


if sys.platform == "win32":
    _FILE_NAMES = ("wellsol.dll", "libwellsol.dll")
    _Loader = getattr(ctypes, "WinDLL", ctypes.CDLL)  # the functions use the system's convention
elif sys.platform == "darwin":
    _FILE_NAMES = ("libwellsol.dylib", "libwellsol.so")
    _Loader = ctypes.CDLL
else:
    _FILE_NAMES = ("libwellsol.so",)
    _Loader = ctypes.CDLL

_D = ctypes.c_double
_P = ctypes.POINTER(ctypes.c_double)
_ARGTYPES = {  # every argument by address
    "FWAirSLUG": [_P] * 6,
    "WLeakyMoench": [_P] * 9,
    "WUnconMoench": [_P] * 13,
    "SUnconMoench": [_P] * 15 + [ctypes.POINTER(ctypes.c_int32)],
}

_lock = threading.Lock()
_lib = None
_path = None


def _candidates():
    """The library files to try when WELLSOL_LIBRARY is not set, in order."""
    here = os.path.dirname(os.path.abspath(__file__))
    folders = [
        os.path.dirname(here),                                          # <build>/wellsol
        os.path.join(os.path.dirname(os.path.dirname(here)), "build", "wellsol"),  # source tree
    ]
    prefix = os.path.dirname(os.path.dirname(os.path.dirname(here)))   # <prefix>/share/wellsol/python
    folders.append(os.path.join(prefix, "lib"))
    if sys.platform == "win32":
        folders.append(os.path.join(prefix, "bin"))
    return [os.path.join(folder, name) for folder in folders for name in _FILE_NAMES]


def _declare(lib):
    for name, argtypes in _ARGTYPES.items():
        f = getattr(lib, name)
        f.argtypes = argtypes
        f.restype = _D
    return lib


def _open(path):
    global _path
    try:
        lib = _declare(_Loader(path))
    except OSError as e:
        raise LibraryNotFoundError("wellsol: cannot load the library %s: %s" % (path, e)) from None
    except AttributeError as e:
        raise LibraryNotFoundError("wellsol: %s is not the wellsol library (%s)" % (path, e)) from None
    _path = path
    return lib


def _find():
    """The library file to load, by the order in the module's description."""
    explicit = os.environ.get(ENV_VARIABLE)
    if explicit:
        if not os.path.isfile(explicit):
            raise LibraryNotFoundError(
                "wellsol: the library named by %s does not exist: %s" % (ENV_VARIABLE, explicit))
        return explicit
    tried = _candidates()
    for candidate in tried:
        if os.path.isfile(candidate):
            return candidate
    found = ctypes.util.find_library("wellsol")
    if found:
        return found
    raise LibraryNotFoundError(
        "wellsol: the library (%s) was not found. Tried:\n  %s\n  the system's library search\n"
        "Build it (cmake --build), install it (cmake --install), or set %s to its file."
        % (" or ".join(_FILE_NAMES), "\n  ".join(tried), ENV_VARIABLE))


def load(path=None):
    """Loads the library, from `path` when given, else from the places listed in the module's
    description, and returns the ctypes library object. Later calls of the functions use it."""
    global _lib
    with _lock:
        if path is not None or _lib is None:
            _lib = _open(_find() if path is None else os.fspath(path))
        return _lib


def library_path():
    """The file of the loaded library (loading it first if needed)."""
    load()
    return _path


def _number(name, value):
    try:
        return float(value)
    except (TypeError, ValueError):
        raise TypeError("wellsol: %s must be one number, not %r" % (name, value)) from None


def _over_time(function, name, times, refs, slot):
    """Calls `function` with the argument references `refs` once per time value, the time going
    into refs[slot]; returns a float, a list or a numpy array following the shape of `times`."""
    args = [ctypes.byref(r) for r in refs]
    cell = refs[slot]

    def one(value):
        cell.value = value
        return function(*args)

    if _np is not None and isinstance(times, _np.ndarray):
        values = _np.asarray(times, dtype=float)
        out = _np.empty(values.shape, dtype=float)
        for i, value in enumerate(values.flat):
            out.flat[i] = one(float(value))
        return out
    if isinstance(times, (str, bytes)):
        raise TypeError("wellsol: %s must be a number or a sequence of numbers, not %r" % (name, times))
    try:
        items = iter(times)
    except TypeError:
        return one(_number(name, times))
    return [one(_number(name, value)) for value in items]


def FWAirSLUG(*, T, t, S, dc, dw, P):
    """Normalised head response of an air-pressurised slug test at time(s) t (see wellsol.h)."""
    refs = [_D(_number("T", T)), _D(), _D(_number("S", S)), _D(_number("dc", dc)),
            _D(_number("dw", dw)), _D(_number("P", P))]
    return _over_time(load().FWAirSLUG, "t", t, refs, 1)


def WLeakyMoench(*, u, a2, a3, a4=0.0, a5=0.0, a6=0.0, rD, WD=0.0, Sk=0.0):
    """Well function of the leaky aquifer with storage in the semiconfining layers at the
    dimensionless inverse time(s) u (see wellsol.h). a4 = 0 takes the second layer as the first;
    the caller's values are never changed."""
    refs = [_D(), _D(_number("a2", a2)), _D(_number("a3", a3)), _D(_number("a4", a4)),
            _D(_number("a5", a5)), _D(_number("a6", a6)), _D(_number("rD", rD)),
            _D(_number("WD", WD)), _D(_number("Sk", Sk))]
    return _over_time(load().WLeakyMoench, "u", u, refs, 0)


def WUnconMoench(*, u, rw, Sk, r, Ss, Sy, b, Kd, d, l, z1, z2, rp=0.0):
    """Well function of the partially penetrating well in an unconfined (Sy < 1e-6: confined)
    aquifer at the dimensionless inverse time(s) u (see wellsol.h)."""
    values = (("rw", rw), ("Sk", Sk), ("r", r), ("Ss", Ss), ("Sy", Sy), ("b", b), ("Kd", Kd),
              ("d", d), ("l", l), ("z1", z1), ("z2", z2), ("rp", rp))
    refs = [_D()] + [_D(_number(n, v)) for n, v in values]
    return _over_time(load().WUnconMoench, "u", u, refs, 0)


def SUnconMoench(*, t, Q, rw, Sk, r, T, Ss, Sy, b, Kd, d, l, z1, z2, rp=0.0, flag=0):
    """Drawdown in length units of the same solution at time(s) t; flag not 0: T, Ss, Sy and Kd
    are base-10 logarithms (see wellsol.h)."""
    values = (("Q", Q), ("rw", rw), ("Sk", Sk), ("r", r), ("T", T), ("Ss", Ss), ("Sy", Sy),
              ("b", b), ("Kd", Kd), ("d", d), ("l", l), ("z1", z1), ("z2", z2), ("rp", rp))
    try:
        flag = operator.index(flag)
    except TypeError:
        raise TypeError("wellsol: flag must be an integer, not %r" % (flag,)) from None
    if not -2**31 <= flag < 2**31:  # c_int32 would wrap it, possibly to 0
        raise ValueError("wellsol: flag must fit a 32-bit integer, not %d" % flag)
    logged = ctypes.c_int32(flag)
    refs = [_D()] + [_D(_number(n, v)) for n, v in values] + [logged]
    return _over_time(load().SUnconMoench, "t", t, refs, 0)

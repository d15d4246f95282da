// The built shared library loaded by a Python host through ctypes: the three pumping-well
// functions called by name with every argument by reference, compared with the same calls made
// here. Skipped when python3 is not installed.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "wellsol/wellsol.h"

namespace {

// Returns the first executable python3 along PATH, or an empty string, on which the test skips
// itself.
std::string find_python() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty PATH element stands for the current directory, so "/usr/bin::/bin" also tries
    // "./python3".
    const std::string exe = (dir.empty() ? "." : dir) + "/python3";
    if (access(exe.c_str(), X_OK) == 0) return exe;
  }
  return {};
}

// restype must be set because ctypes otherwise takes the result for an int. The c_double objects
// stay in the list a, so a[3] and a[4] show what the call wrote back. The five numbers are printed
// in the order the test reads them.
const char* kScript = R"(import ctypes, sys
lib = ctypes.CDLL(sys.argv[1])
D = ctypes.c_double
for f in (lib.WLeakyMoench, lib.WUnconMoench, lib.SUnconMoench):
    f.restype = D
def refs(values):
    return [D(v) for v in values]
a = refs([1e-3, 0.02, 0.1, 0.0, 0.0, 0.0, 20.0, 100.0, 2.0])
print(repr(lib.WLeakyMoench(*[ctypes.byref(x) for x in a])), repr(a[3].value), repr(a[4].value))
a = refs([1e-3, 0.1, -1.0, 10.0, 1e-5, 0.2, 50.0, 0.5, 0.0, 25.0, 40.0, 20.0, 0.05])
print(repr(lib.WUnconMoench(*[ctypes.byref(x) for x in a])))
a = refs([600.0, 0.01, 0.1, -1.0, 10.0, 1.0, -5.0, -1.0, 50.0, -1.0, 10.0, 30.0, 40.0, 20.0, 0.0])
flag = ctypes.c_int32(1)
print(repr(lib.SUnconMoench(*[ctypes.byref(x) for x in a], ctypes.byref(flag))))
)";

// Used for failure messages only: 17 significant digits tell any two doubles apart, so 0.1 shows
// as 0.10000000000000001.
std::string repr(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

TEST(HostPython, CallsAllThreeThroughCtypes) {
#if defined(__SANITIZE_ADDRESS__)
  // The skip returns from the test at once, so nothing below it runs in such a build.
  GTEST_SKIP() << "an AddressSanitizer build of the library cannot be loaded into python3";
#endif
  const std::string python = find_python();
  if (python.empty()) GTEST_SKIP() << "python3 is not installed";
  testsupport::TempDir dir;
  testsupport::write_file(dir / "host.py", kScript);
  // The library path reaches the script as sys.argv[1].
  testsupport::RunResult r = testsupport::run_program(python, {"host.py", testsupport::wellsol_lib()}, dir.path());
  ASSERT_EQ(r.exit_code, 0) << r.err;

  double u = 1e-3, a2 = 0.02, a3 = 0.1, a4 = 0.0, a5 = 0.0, a6 = 0.0, rD = 20.0, WD = 100.0, Sk = 2.0;
  const double leaky = WLeakyMoench(&u, &a2, &a3, &a4, &a5, &a6, &rD, &WD, &Sk);
  // These values repeat the script's list in the same order; the two must be changed together.
  const double w[] = {1e-3, 0.1, -1.0, 10.0, 1e-5, 0.2, 50.0, 0.5, 0.0, 25.0, 40.0, 20.0, 0.05};
  const double uncon = WUnconMoench(&w[0], &w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8], &w[9], &w[10],
                                    &w[11], &w[12]);
  const double s[] = {600.0, 0.01, 0.1, -1.0, 10.0, 1.0, -5.0, -1.0, 50.0, -1.0, 10.0, 30.0, 40.0, 20.0, 0.0};
  // The flag is a 32-bit integer, matching c_int32 in the script, and so stays out of the array of
  // doubles.
  const int32_t flag = 1;
  const double suncon = SUnconMoench(&s[0], &s[1], &s[2], &s[3], &s[4], &s[5], &s[6], &s[7], &s[8], &s[9], &s[10],
                                     &s[11], &s[12], &s[13], &s[14], &flag);

  // Python's repr gives the shortest text that reads back exactly; compare as numbers.
  std::istringstream out(r.out);
  double got_leaky, got_a4, got_a5, got_uncon, got_suncon;
  // Extraction skips line breaks, so the three printed lines read as one sequence; a missing or
  // malformed number fails here and shows the whole output.
  ASSERT_TRUE(out >> got_leaky >> got_a4 >> got_a5 >> got_uncon >> got_suncon) << r.out;
  EXPECT_EQ(got_leaky, leaky) << repr(leaky);
  EXPECT_EQ(got_a4, 0.02);  // written back through the reference
  EXPECT_EQ(got_a5, 0.1);
  EXPECT_EQ(got_uncon, uncon) << repr(uncon);
  EXPECT_EQ(got_suncon, suncon) << repr(suncon);
  // Equality alone would also hold if both sides returned zero.
  EXPECT_GT(uncon, 0.0);
  EXPECT_GT(suncon, 0.0);
}

}  // namespace

// The built shared library as a C host sees it: loaded with dlopen, the three pumping-well
// functions found by their undecorated names, nothing else exported, arguments passed by
// address, and concurrent calls from several threads giving the single-thread results. The
// header itself is compiled as C in host_header.c.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_support.h"
#include "wellsol/wellsol.h"

// C linkage is required because the definitions are compiled as C; without it the linker would
// look for mangled C++ names.
extern "C" int wellsol_c_host_declarations(void);
extern "C" double wellsol_c_host_leaky(double u);

namespace {

using Leaky = double (*)(const double*, const double*, const double*, double*, double*, const double*, const double*,
                         const double*, const double*);
using Uncon = double (*)(const double*, const double*, const double*, const double*, const double*, const double*,
                         const double*, const double*, const double*, const double*, const double*, const double*,
                         const double*);
using SUncon = double (*)(const double*, const double*, const double*, const double*, const double*, const double*,
                          const double*, const double*, const double*, const double*, const double*, const double*,
                          const double*, const double*, const double*, const int32_t*);

// Each test gets a fresh fixture, so the library is opened and closed around every test body. A
// failed ASSERT in SetUp keeps the body from running, so tests may use the three pointers without
// checking them.
class HostC : public testing::Test {
 protected:
  void SetUp() override {
    // RTLD_NOW resolves undefined functions during the load, so a missing dependency fails here
    // and not in a later call. RTLD_LOCAL keeps the library's symbols out of the global lookup
    // scope.
    handle_ = dlopen(testsupport::wellsol_lib().c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    // The cast from void* is unchecked: the aliases above must match the exported parameter lists
    // by hand, since a wrong one would still compile.
    leaky_ = reinterpret_cast<Leaky>(dlsym(handle_, "WLeakyMoench"));
    uncon_ = reinterpret_cast<Uncon>(dlsym(handle_, "WUnconMoench"));
    suncon_ = reinterpret_cast<SUncon>(dlsym(handle_, "SUnconMoench"));
    ASSERT_NE(leaky_, nullptr);
    ASSERT_NE(uncon_, nullptr);
    ASSERT_NE(suncon_, nullptr);
  }
  void TearDown() override {
    // TearDown runs even when SetUp failed, and handle_ is still null if dlopen did.
    if (handle_) dlclose(handle_);
  }
  void* handle_ = nullptr;
  Leaky leaky_ = nullptr;
  Uncon uncon_ = nullptr;
  SUncon suncon_ = nullptr;
};

// The fields stand in the order of WUnconMoench's parameters, and the rows of kUncon are filled by
// position.
struct UnconCase {
  double u, rw, Sk, r, Ss, Sy, b, Kd, d, l, z1, z2, rp;
};
const UnconCase kUncon[] = {
    {1e-3, 0.1, 0.0, 0.1, 1e-5, 0.2, 50.0, 0.5, 0.0, 25.0, 0.0, 0.0, 0.0},       // water table, pumped well
    {1e-3, 0.1, -1.0, 10.0, 1e-5, 0.2, 50.0, 0.5, 0.0, 25.0, 40.0, 20.0, 0.05},  // delayed observation well
    {1e-2, 0.1, -1.0, 10.0, 1e-5, 0.2, 50.0, 0.5, 0.0, 25.0, 25.0, 25.0, 0.0},   // piezometer
    {1e-2, 0.1, 2.0, 0.1, 1e-5, 0.0, 50.0, 0.2, 10.0, 30.0, 0.0, 0.0, 0.0},      // confined, partial
};

// Takes the function as a parameter so that the loaded copy and the linked one receive identical
// arguments.
double call(Uncon f, const UnconCase& c) {
  return f(&c.u, &c.rw, &c.Sk, &c.r, &c.Ss, &c.Sy, &c.b, &c.Kd, &c.d, &c.l, &c.z1, &c.z2, &c.rp);
}

TEST_F(HostC, CallsAllThreeByName) {
  // The library's copies, not this executable's (which links the same code directly).
  EXPECT_NE(reinterpret_cast<void*>(leaky_), reinterpret_cast<void*>(&WLeakyMoench));

  // a4 = 0 selects the default second layer: the call overwrites a4 with a2 and a5 with a3, which
  // the 0.02 and 0.1 checks confirm.
  double u = 1e-3, a2 = 0.02, a3 = 0.1, a4 = 0.0, a5 = 0.0, a6 = 0.0, rD = 20.0, WD = 100.0, Sk = 2.0;
  EXPECT_NEAR(leaky_(&u, &a2, &a3, &a4, &a5, &a6, &rD, &WD, &Sk), 1.2037838787353152, 1e-4);
  EXPECT_EQ(a4, 0.02);
  EXPECT_EQ(a5, 0.1);

  // Text the calls write to stderr is captured and dropped. Each capture must be ended before
  // another can start.
  testing::internal::CaptureStderr();
  for (const UnconCase& c : kUncon) EXPECT_EQ(call(uncon_, c), call(&WUnconMoench, c));
  EXPECT_NEAR(call(uncon_, kUncon[0]), 0.48756365123938287, 1e-6);
  testing::internal::GetCapturedStderr();

  const double t = 600.0, Q = 0.01, rw = 0.1, sk = -1.0, r = 10.0, T = 1.0, Ss = -5.0, Sy = -1.0, b = 50.0,
               Kd = -1.0, d = 10.0, l = 30.0, z1 = 40.0, z2 = 20.0, rp = 0.0;
  const int32_t flag = 1;
  const double s = suncon_(&t, &Q, &rw, &sk, &r, &T, &Ss, &Sy, &b, &Kd, &d, &l, &z1, &z2, &rp, &flag);
  EXPECT_EQ(s, SUnconMoench(&t, &Q, &rw, &sk, &r, &T, &Ss, &Sy, &b, &Kd, &d, &l, &z1, &z2, &rp, &flag));
  EXPECT_GT(s, 0.0);
  EXPECT_EQ(T, 1.0);  // logged arguments are not written back
  EXPECT_EQ(Ss, -5.0);
}

TEST_F(HostC, HeaderCompilesAsC) {
  EXPECT_EQ(wellsol_c_host_declarations(), 4);
  double u = 1e-3, a2 = 0.02, a3 = 0.1, a4 = 0.0, a5 = 0.0, a6 = 0.0, rD = 20.0, WD = 100.0, Sk = 2.0;
  // Only u is passed, so the C helper has to hold the other arguments itself. Changing a value
  // here means changing it there too.
  EXPECT_EQ(wellsol_c_host_leaky(u), leaky_(&u, &a2, &a3, &a4, &a5, &a6, &rD, &WD, &Sk));
}

TEST_F(HostC, ExportsOnlyTheSolutionFunctions) {
  // -D lists the dynamic symbols and --defined-only leaves out the imported ones.
  const std::string cmd = "nm -D --defined-only '" + testsupport::wellsol_lib() + "' 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::set<std::string> names;
  char line[512];
  while (std::fgets(line, sizeof line, p)) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    // The name follows the last space: "0000000000001139 T WLeakyMoench" yields "WLeakyMoench".
    const size_t sp = s.rfind(' ');
    if (sp != std::string::npos) names.insert(s.substr(sp + 1));
  }
  // pclose stands first in the condition so that the pipe is closed on every path. A failing nm
  // that still printed names goes on to the checks.
  if (pclose(p) != 0 && names.empty()) GTEST_SKIP() << "nm is not available";
  const std::set<std::string> allowed = {"FWAirSLUG", "WLeakyMoench", "WUnconMoench", "SUnconMoench"};
  for (const std::string& n : names) {
    // Sanitizer builds add their own runtime hooks; nothing of the library's own code may show.
    if (n.rfind("__asan", 0) == 0 || n.rfind("__ubsan", 0) == 0 || n.rfind("__odr_asan", 0) == 0) continue;
    EXPECT_TRUE(allowed.count(n)) << "unexpected export " << n;
  }
  // The loop above only rejects extra names; this one demands the three well functions, so an
  // empty listing fails.
  for (const char* n : {"WLeakyMoench", "WUnconMoench", "SUnconMoench"}) EXPECT_TRUE(names.count(n)) << n;
}

TEST_F(HostC, ConcurrentCallsGiveTheSingleThreadResults) {
  testing::internal::CaptureStderr();
  std::vector<double> want;
  for (const UnconCase& c : kUncon) want.push_back(call(uncon_, c));
  const int kThreads = 4, kRounds = 10;
  // One counter per thread, sized before the threads start, so no two threads write the same
  // element and no lock is needed.
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    // i is captured by value because the loop goes on changing it; the other captures are locals
    // that outlive the threads, which are joined below.
    threads.emplace_back([&, i] {
      for (int round = 0; round < kRounds; ++round) {
        for (size_t k = 0; k < std::size(kUncon); ++k) {
          // Each thread starts at a different case, for example thread 2 runs 2, 3, 0, 1, so that
          // different inputs overlap in time.
          const UnconCase& c = kUncon[(k + i) % std::size(kUncon)];
          if (call(uncon_, c) != want[(k + i) % std::size(kUncon)]) ++mismatches[i];
        }
        double u = 1e-3 * (i + 1), a2 = 0.02, a3 = 0.1, a4 = 0.0, a5 = 0.0, a6 = 0.0, rD = 1.0, WD = 10.0, Sk = 1.0;
        const double w = leaky_(&u, &a2, &a3, &a4, &a5, &a6, &rD, &WD, &Sk);
        // The first call left a4 at 0.02; resetting it sends the second call through the same
        // defaulting step.
        a4 = 0.0;
        if (leaky_(&u, &a2, &a3, &a4, &a5, &a6, &rD, &WD, &Sk) != w) ++mismatches[i];
      }
    });
  }
  // The join must come before the counters are read and before the capture ends.
  for (std::thread& t : threads) t.join();
  testing::internal::GetCapturedStderr();
  for (int i = 0; i < kThreads; ++i) EXPECT_EQ(mismatches[i], 0) << "thread " << i;
}

}  // namespace

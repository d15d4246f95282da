// Real-argument I0, I1, K0, K1 against 40-digit values (mpmath besseli/besselk, embedded below),
// across both argument ranges of each function and at the switch points x = 2 and |x| = 3.75, and
// the K0/K1 pair against the single functions.
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "wellsol/bessel.h"

namespace {

struct Ref {
  double x, i0, i1, k0, k1;
};
// Computed with mpmath (mp.dps = 40): besseli(0, x), besseli(1, x), besselk(0, x), besselk(1, x).
const Ref kRefs[] = {
    {1e-06, 1.00000000000025, 5.0000000000006248e-7, 1.3931442073626419e+1, 9.9999999999278432e+5},
    {0.001, 1.0000002500000156, 5.0000006250000261e-4, 7.0236888005623813, 9.9999623815608555e+2},
    {0.01, 1.0000250001562504, 5.0000625002604173e-3, 4.7212447301610949, 9.9973894118296246e+1},
    {0.1, 1.0025015629340956, 5.0062526047092695e-2, 2.4270690247020166, 9.8538447808706056},
    {0.25, 1.0156861412236079, 1.2597910894546793e-1, 1.5415067512483028, 3.7470259744407116},
    {0.5, 1.0634833707413235, 2.5789430539089632e-1, 9.2441907122766586e-1, 1.6564411200033009},
    {0.75, 1.1456467780440013, 4.0199246158092221e-1, 6.1058242211646412e-1, 9.4958046696214023e-1},
    {1.0, 1.2660658777520083, 5.6515910399248503e-1, 4.2102443824070833e-1, 6.0190723019723457e-1},
    {1.25, 1.4304687177218297, 7.5528141834074719e-1, 2.9760308908410592e-1, 4.0212407978419541e-1},
    {1.5, 1.6467231897728908, 9.8166642857790759e-1, 2.1380556264752574e-1, 2.7738780045684382e-1},
    {1.75, 1.9252521538585024, 1.255537512240173, 1.5537981238660359e-1, 1.9547745347439301e-1},
    {1.9, 2.1277401940538877, 1.4482443730548888, 1.2884597927604749e-1, 1.5966015303266763e-1},
    {2.0, 2.2795853023360673, 1.5906368546373291, 1.1389387274953344e-1, 1.3986588181652243e-1},
    {2.1, 2.4462831294361824, 1.7454998088361063, 1.0078374088996693e-1, 1.227464115335079e-1},
    {2.5, 3.289839144050123, 2.5167162452886984, 6.2347553200366186e-2, 7.3890816347747064e-2},
    {3.0, 4.8807925858650241, 3.9533702174026094, 3.4739504386279248e-2, 4.0156431128194184e-2},
    {3.5, 7.3782034322254797, 6.2058349222583655, 1.9598897170368489e-2, 2.2239392925923834e-2},
    {3.7, 8.7386175241693969, 7.4357457965353369, 1.5630659921626658e-2, 1.7628035102223263e-2},
    {3.75, 9.1189458608445667, 7.7800152298244159, 1.4774250877128704e-2, 1.6638191754688908e-2},
    {3.8, 9.5168880260989556, 8.1404245789079545, 1.396588453424562e-2, 1.5705729078473496e-2},
    {4.0, 1.130192195213633e+1, 9.7594651537044499, 1.1159676085853024e-2, 1.2483498887268431e-2},
    {4.5, 1.7481171855609276e+1, 1.5389222753735924e+1, 6.399857243233975e-3, 7.0780949089680897e-3},
    {5.0, 2.7239871823604447e+1, 2.4335642142450527e+1, 3.6910983340425943e-3, 4.0446134454521642e-3},
    {6.0, 6.7234406976477975e+1, 6.1341936777640238e+1, 1.2439943280131231e-3, 1.343919717735509e-3},
    {7.5, 2.6816131151518936e+2, 2.4958436542268814e+2, 2.4917761635611439e-4, 2.6529739012528953e-4},
    {10.0, 2.8157166284662545e+3, 2.6709883037012547e+3, 1.7780062316167652e-5, 1.8648773453825585e-5},
    {15.0, 3.3964937329791388e+5, 3.281249219702064e+5, 9.8195364823964345e-8, 1.0141729369762092e-7},
    {20.0, 4.3558282559553533e+7, 4.245497338512777e+7, 5.7412378153365243e-10, 5.8830579695570382e-10},
    {30.0, 7.8167229782397749e+11, 7.68532038938957e+11, 2.1324774964630564e-14, 2.1677320018915494e-14},
    {50.0, 2.9325537838493363e+20, 2.9030785901035568e+20, 3.4101677497894955e-23, 3.4441022267175556e-23},
    {75.0, 1.7226390780358047e+31, 1.7111160152965292e+31, 3.8701170455869119e-34, 3.8958329467421914e-34},
    {100.0, 1.0737517071310738e+42, 1.0683693903381625e+42, 4.656628229175902e-45, 4.6798537356369093e-45},
    {200.0, 2.0396871734097246e+85, 2.0345815493320627e+85, 1.2256819797765335e-88, 1.2287423734729858e-88},
    {400.0, 1.0418584503521463e+172, 1.0405553112944217e+172, 1.199780043200976e-175, 1.2012788332610326e-175},
    {700.0, 1.5295933476718737e+302, 1.5285003902339007e+302, 4.6697764316853769e-306, 4.6731107967079661e-306},
};

double rel(double got, double want) { return std::fabs(got - want) / std::fabs(want); }

TEST(BesselReal, AgreesWithReferenceOverBothRanges) {
  double worst[4] = {0, 0, 0, 0};
  for (const Ref& r : kRefs) {
    SCOPED_TRACE(r.x);
    const double e[4] = {rel(wellsol::bessel_i0(r.x), r.i0), rel(wellsol::bessel_i1(r.x), r.i1),
                         rel(wellsol::bessel_k0(r.x), r.k0), rel(wellsol::bessel_k1(r.x), r.k1)};
    const bool small_i = std::fabs(r.x) < 3.75, small_k = r.x <= 2.0;
    EXPECT_LT(e[0], small_i ? 4e-8 : 5e-7);
    EXPECT_LT(e[1], small_i ? 2e-8 : 6e-7);
    EXPECT_LT(e[2], small_k ? 8e-8 : 1.5e-7);
    EXPECT_LT(e[3], small_k ? 8e-8 : 1.7e-7);
    for (int k = 0; k < 4; ++k) worst[k] = std::fmax(worst[k], e[k]);
    if (r.x > 0.0) {  // the pair used by the unconfined solutions: the same values, bit for bit
      const wellsol::BesselK01 k = wellsol::bessel_k0_k1(r.x);
      EXPECT_EQ(k.k0, wellsol::bessel_k0(r.x));
      EXPECT_EQ(k.k1, wellsol::bessel_k1(r.x));
    }
  }
  std::printf("max rel err: I0 %.2e  I1 %.2e  K0 %.2e  K1 %.2e\n", worst[0], worst[1], worst[2], worst[3]);
}

TEST(BesselReal, ISymmetry) {
  for (double x : {0.3, 3.75, 12.0}) {
    EXPECT_EQ(wellsol::bessel_i0(-x), wellsol::bessel_i0(x));
    EXPECT_EQ(wellsol::bessel_i1(-x), -wellsol::bessel_i1(x));
  }
  EXPECT_EQ(wellsol::bessel_i0(0.0), 1.0);
  EXPECT_EQ(wellsol::bessel_i1(0.0), 0.0);
}

// The value at a switch point continues the form it belongs to: K0, K1 at x = 2 the small-argument
// forms, I0, I1 at |x| = 3.75 the large-argument ones. The two forms differ there by 1e-8 to 2e-8
// (relative), far more than one step of x moves either of them.
TEST(BesselReal, SwitchPointsTakeTheirForms) {
  struct Case {
    const char* name;
    double (*f)(double);
    double x, toward;  // switch point, and the side whose form it takes
  };
  const Case kCases[] = {
      {"K0", wellsol::bessel_k0, 2.0, 0.0},      {"K1", wellsol::bessel_k1, 2.0, 0.0},
      {"I0", wellsol::bessel_i0, 3.75, 4.0},     {"I1", wellsol::bessel_i1, 3.75, 4.0},
      {"I0", wellsol::bessel_i0, -3.75, -4.0},   {"I1", wellsol::bessel_i1, -3.75, -4.0},
      {"K0 of the pair", [](double x) { return wellsol::bessel_k0_k1(x).k0; }, 2.0, 0.0},
      {"K1 of the pair", [](double x) { return wellsol::bessel_k0_k1(x).k1; }, 2.0, 0.0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.name << " at " << c.x);
    const double at = c.f(c.x);
    const double same = c.f(std::nextafter(c.x, c.toward));
    const double other = c.f(std::nextafter(c.x, 2 * c.x - c.toward));
    EXPECT_LT(std::fabs(at - same), 1e-14 * std::fabs(at));
    EXPECT_GT(std::fabs(at - other), 1e-9 * std::fabs(at));
  }
}

// The published approximations themselves, evaluated in 30-digit arithmetic (mpmath) from the
// coefficients of Abramowitz and Stegun 9.8.1 to 9.8.8 as printed there, near the far end of each
// range and at the switch points. A wrong digit in any coefficient moves a value by 1e-9 or more
// (relative); evaluating the same polynomials in double differs by a few units of 1e-16.
TEST(BesselReal, ThePublishedApproximations) {
  const Ref kPublished[] = {
      {0.3, 1.022626867389383, 0.1516938394624891, 1.3724600403914841, 3.055992040518887},
      {1.2, 1.3937255720004871, 0.71467793632625077, 0.31850821629813907, 0.43459239289185317},
      {1.9, 2.1277402030264676, 1.4482443765609322, 0.1288459868711724, 0.15966014877794714},
      {2.0, 2.2795853072960258, 1.5906368572633082, 0.11389388, 0.13986588},
      {2.1, 2.4462831322330715, 1.7454998100116582, 0.1007837335344051, 0.12274642139206107},
      {3.0, 4.880792565033291, 3.9533702171429162, 0.034739504399300172, 0.040156431243917452},
      {3.7, 8.7386176214325002, 7.4357458219638001, 0.01563065981805379, 0.017628035265850397},
      {3.75, 9.11894599379099, 7.78001515135595, 0.014774250797043214, 0.016638191885751462},
      {4.5, 17.481171877978599, 15.389222925499095, 0.0063998573160542232, 0.0070780948209908167},
      {8.0, 427.56412531370163, 399.87313478959222, 0.00014647070118058461, 0.00015536921660488912},
      {30.0, 781672301405.57256, 768532028783.31871, 2.1324777935228199e-14, 2.1677316587996368e-14},
  };
  for (const Ref& r : kPublished) {
    SCOPED_TRACE(r.x);
    EXPECT_LT(rel(wellsol::bessel_i0(r.x), r.i0), 2e-14);
    EXPECT_LT(rel(wellsol::bessel_i1(r.x), r.i1), 2e-14);
    EXPECT_LT(rel(wellsol::bessel_k0(r.x), r.k0), 2e-14);
    EXPECT_LT(rel(wellsol::bessel_k1(r.x), r.k1), 2e-14);
  }
}

}  // namespace

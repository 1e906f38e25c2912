#pragma once
// The C library's elementary functions, computed the same way on every
// target: each result is worked out in double-double arithmetic (about 104
// significant bits) and rounded once to the nearest double, so it is the
// correctly rounded value in all but the rarest cases. The native program's
// C library gives the correctly rounded value for nearly every argument too,
// so the WebAssembly build, whose own library rounds differently, takes these
// in its place and gets the native program's bits (web/README notes how often
// they still differ).
//
// Only IEEE additions, multiplications, divisions and square roots are used,
// each rounded as written (the build keeps floating-point contraction off), so
// the results are the same bits on every target.

namespace tavro::web::same_bits {

double Sin(double x);
double Cos(double x);
// Both at once, for the price of one argument reduction.
void SinCos(double x, double& sine, double& cosine);
double Log(double x);
double Log10(double x);
double Atan(double x);
double Exp(double x);
double Pow(double x, double y);

}  // namespace tavro::web::same_bits

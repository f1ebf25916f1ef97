#pragma once
#include <string>
#include <string_view>

// The game's two ways of writing a number. Every label that shows a price or
// an amount goes through one of these, so other components call them too:
//   regrow::ShortNumber(x)   the cash form: "1000.00", "1.23e4", "-5.00"
//                            (CashSystem::CashExponent writes it into a label)
//   regrow::PlainNumber(x)   the general form: 1 -> "1", 2.5 -> "2.5",
//                            1e15 -> "1E+15", 0.00001 -> "1E-05";
//                            double: 15 significant digits, float: 7
//   regrow::RateLabel(v, k, ending)  the per-tap / per-second label with the
//                            next upgrade's value in green
namespace regrow {

// Two decimals up to 1000; above it a two-decimal mantissa, "e" and the
// decimal exponent. The mantissa is rounded after the exponent is chosen, so
// 999999.999 reads 10.00e5.
std::string ShortNumber(double x);

// Shortest text with at most 15 (double) or 7 (float) significant digits,
// no grouping, exponent form from 1E+15 (1E+07) up and below 0.0001.
std::string PlainNumber(double x);
std::string PlainNumber(float x);

// "<color=white>{0}</color> <color=green>> {1}</color>" + ending, where {1}
// is the value after an upgrade by factor k. Above 1000 both slots use the
// current value's exponent (6000, k 2: "6.00e3" and "12.00e3").
std::string RateLabel(double v, double k, std::string_view ending);
// The same, written into `out` (its storage is reused).
void RateLabelInto(std::string& out, double v, double k, std::string_view ending);

}  // namespace regrow

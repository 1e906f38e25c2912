/*
 * Writes the header and then one line per row, with each number going through CsvNumber.
 */
#include "report/csv_view.h"

#include <cmath>
#include <string>

#include "report/shortest_decimal.h"

namespace tavro::report {
namespace {

// A template, so a float is not widened on its way to ShortestDecimal: as a double, 0.1f needs
// 0.10000000149011612 to round-trip.
template <typename Real>
std::string CsvNumber(Real x) {
    return std::isfinite(x) ? ShortestDecimal(x) : std::string();
}

}  // namespace

void WriteSweepCsv(std::ostream& out, std::span<const CouplingRow> rows) {
    out << "elevation_in,M_uH,K\r\n";
    for (const CouplingRow& row : rows) {
        out << CsvNumber(row.positionInches) << ',' << CsvNumber(row.M) << ',' << CsvNumber(row.K)
            << "\r\n";
    }
}

}  // namespace tavro::report

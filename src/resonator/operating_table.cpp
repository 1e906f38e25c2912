/*
 * Computes one column per added capacitance and spreads its values over the table's row arrays;
 * FillCtoroid makes an evenly spaced set of such capacitances.
 */
#include "resonator/operating_table.h"

#include <cstddef>

namespace tavro::resonator {

OperatingTable ComputeOperatingTable(const OperatingInputs& in) {
    OperatingTable table;
    // Only sets the flag; Lambda is filled in either way.
    table.showLambda = in.lambdaSwitch == 1;
    table.Ctoroid = in.Ctoroid;
    for (size_t i = 0; i < kOperatingColumns; ++i) {
        const OperatingColumn column = ComputeOperatingColumn(in, in.Ctoroid[i]);
        table.Fres[i] = column.Fres;
        table.Cpri[i] = column.Cpri;
        table.Zpri[i] = column.Zpri;
        table.Zsec[i] = column.Zsec;
        table.Qsec[i] = column.Qsec;
        table.Rac[i] = column.Rac;
        table.Lambda[i] = column.Lambda;
    }
    return table;
}

std::array<double, kOperatingColumns> FillCtoroid(float maxTopCapacitance) {
    std::array<double, kOperatingColumns> ctoroid{};
    // Counts columns from 1; the first keeps its initial 0. A maximum of 70 gives 0, 10, 20 and so
    // on to 70.
    for (int32_t i = 2; i <= 8; ++i) {
        ctoroid[static_cast<size_t>(i - 1)] = (double(i - 1) * maxTopCapacitance) / 7.0;
    }
    return ctoroid;
}

}  // namespace tavro::resonator

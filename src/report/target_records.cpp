/*
 * Turns a finished target search into console records, one per elevation found, or a single record
 * that says why there is none. The target's text is made once by TargetKText, which other reports
 * can call too, so the same K reads alike wherever it is shown.
 */
#include "report/target_records.h"

#include <cmath>
#include <string>

#include "report/format_fixed.h"
#include "report/shortest_decimal.h"

namespace tavro::report {
std::string TargetKText(float targetK) {
    // A target that four decimals would not give back (0.9999999 would read
    // 1.0000) in its shortest form.
    if (static_cast<float>(std::nearbyint(double{targetK} * 1e4) / 1e4) != targetK) {
        return ShortestDecimal(targetK);
    }
    // Six columns leave a blank where the leading zero would stand, so 0.15 comes as " .1500" and
    // the next step makes it "0.1500".
    std::string text = FormatFixed(V32(targetK), 6, 4);
    if (text[0] == ' ') text[0] = '0';
    return text;
}

void WriteTargetSearch(RecordSink& console, const TargetSearch& search) {
    const std::string target = TargetKText(search.targetK);
    console.PutRecord("");
    if (!search.crossings.empty()) {
        const std::string label = " Elevation for K = " + target + ":";
        const Item layout[] = {Text(label), Field(10, 3), Text(" in (M ="), Field(8, 3),
                               Text(" uH)")};
        for (const CouplingRow& row : search.crossings) {
            WriteRecords(console, layout, {V32(row.positionInches), V64(row.M)});
        }
        return;
    }
    // The range is tested before it is read below: both ends are unset when no swept row has a K.
    if (!search.lowestK || !search.highestK) {
        const std::string record =
            " K = " + target + " is not reached: no elevation swept gives a K.";
        console.PutRecord(record);
        return;
    }
    const std::string label = " K = " + target + " is not reached: the swept K runs from";
    const Item layout[] = {Text(label), Field(7, 4), Text(" to"), Field(7, 4)};
    WriteRecords(console, layout, {V32(*search.lowestK), V32(*search.highestK)});
}

}  // namespace tavro::report

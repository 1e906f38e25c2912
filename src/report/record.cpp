/*
 * Turns a layout and its values into lines of text. WriteRecords walks the items, filling one
 * string that each break hands to the sink. WriteBoth runs it for the console and again for the
 * file, with the note on undefined values in between.
 */
#include "report/record.h"

#include <cmath>
#include <stdexcept>

#include "report/format_fixed.h"

namespace tavro::report {

void WriteRecords(RecordSink& sink, RecordLayout layout, std::span<const Value> values) {
    std::string record;
    size_t nextValue = 0;
    for (const Item& item : layout) {
        switch (item.kind) {
            case Item::Kind::kText:
                record.append(item.text);
                break;
            case Item::Kind::kBlanks:
                record.append(static_cast<size_t>(item.count), ' ');
                break;
            case Item::Kind::kBreak:
                sink.PutRecord(record);
                record.clear();
                break;
            case Item::Kind::kField:
                if (nextValue >= values.size()) {
                    throw std::logic_error("record layout has more fields than values");
                }
                record.append(FormatFixed(values[nextValue++], item.count, item.decimals));
                break;
        }
    }
    // Runs even when the string is empty, so a layout that ends in a break puts a blank record
    // last.
    sink.PutRecord(record);
}

void WriteBoth(Outputs& out, RecordLayout layout, std::span<const Value> values) {
    WriteRecords(out.console, layout, values);
    // The flag lives in Outputs, so one note serves all blocks written through the same object.
    if (!out.undefinedNoted) {
        for (const Value& v : values) {
            if (!std::isfinite(v.value)) {
                out.undefinedNoted = true;
                const Item note[] = {Text(out.undefinedNote)};
                WriteRecords(out.console, note);
                break;
            }
        }
    }
    WriteRecords(out.file, layout, values);
}

}  // namespace tavro::report

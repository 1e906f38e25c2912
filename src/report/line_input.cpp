#include "report/line_input.h"

namespace tavro::report {

LineRead ReadBoundedLine(std::istream& in, std::string& line, std::size_t limit) {
    // One CR before the line end is dropped, so that CR LF files read alike;
    // it still counts toward the limit.
    const auto dropCr = [&line] {
        if (!line.empty() && line.back() == '\r') line.pop_back();
    };
    line.clear();
    char c = 0;
    while (in.get(c)) {
        if (c == '\n') {
            dropCr();
            return LineRead::kLine;
        }
        if (line.size() == limit) {
            line.clear();
            return LineRead::kTooLong;
        }
        line.push_back(c);
    }
    if (line.empty()) return LineRead::kEnd;
    dropCr();
    return LineRead::kLastLine;
}

}  // namespace tavro::report

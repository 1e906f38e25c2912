#include "report/line_input.h"

namespace tavro::report {

LineRead ReadBoundedLine(std::istream& in, std::string& line, std::size_t limit) {
    line.clear();
    char c = 0;
    while (in.get(c)) {
        if (c == '\n') return LineRead::kLine;
        if (line.size() == limit) {
            line.clear();
            return LineRead::kTooLong;
        }
        line.push_back(c);
    }
    return line.empty() ? LineRead::kEnd : LineRead::kLastLine;
}

}  // namespace tavro::report

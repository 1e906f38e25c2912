#pragma once
// The three standard descriptors, made safe before anything else is opened.

namespace tavro::report {

// A closed standard input, output or error would be taken by the next file
// the program opens, so that console text or error reports would land in the
// results file. Each closed one is opened on /dev/null instead: standard
// input for reading (it reads as an empty input), standard error for writing
// (reports are discarded), and standard output for reading only, so that
// every console write fails and is reported rather than silently lost.
void EnsureStandardDescriptors();

}  // namespace tavro::report

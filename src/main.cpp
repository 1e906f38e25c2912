/*
 * Gathers the arguments, three environment settings and the standard streams, hands them to the
 * program's runner and returns its result as the exit status.
 */
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "driver/program.h"
#include "report/standard_streams.h"

int main(int argc, char** argv) {
    tavro::report::EnsureStandardDescriptors();
    std::ios::sync_with_stdio(false);
    // With an argc of 0 there is no program name to skip, and the list comes out empty.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    tavro::driver::RunOptions options;
    if (const char* threads = std::getenv("TAVRO_THREADS")) options.threadsSetting = threads;
    if (const char* bind = std::getenv("TAVRO_BIND")) options.bindSetting = bind;
    if (const char* simd = std::getenv("TAVRO_SIMD")) options.simdSetting = simd;
    options.errorIsTerminal = isatty(STDERR_FILENO) != 0;
    return tavro::driver::RunProgram(arguments, std::cin, std::cout, std::cerr, options);
}

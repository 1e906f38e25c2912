/*
 * Holds the fixed wording of the run's own blocks as constant item lists and writes each through
 * WriteRecords to one sink, or through WriteBoth to both outputs. Neighbouring Text items share a
 * line and Break starts the next one, so a leading Break leaves an empty line before the block.
 * Apart from the coil type, which picks one of three titles, the writers take no values.
 */
#include "report/run_records.h"

#include "common/coil_inputs.h"
#include "report/version.h"

namespace tavro::report {
namespace {

// Adjacent literals are joined at compile time, so TAVRO_VERSION must be a string literal.
// Greeting and banner share the result and therefore show the same version.
constexpr std::string_view kTitle = " Corvane V" TAVRO_VERSION;
constexpr std::string_view kMakersNotice =
    " Resonant transformer coupling calculator - free software, no warranty";

constexpr Item kGreeting[] = {
    Text(kTitle),
    Break(),
    Text(kMakersNotice),
    Break(),
    Break(),
    Text(" Specify Primary Coil Parameters:"),
    Break(),
    Text(" Select 3=flat spiral (pancake)"),
    Text(", 2=inverted cone (saucer), 1=solenoid "),
};

constexpr Item kBanner[] = {Text(kTitle), Break(), Text(kMakersNotice)};

constexpr Item kFileNameAdvice[] = {
    Text(" Specify the file name for the output text data."),
    Break(),
    Text(" Recommended naming convention:  result.dat   "),
};

constexpr Item kCalculationNotice[] = {
    Break(),
    Break(),
    Text(" Extensive calculations are underway..."),
    Break(),
    Text("  Please be patient.  This will take several minutes."),
    Break(),
};

constexpr Item kSolenoidTitle[] = {Break(), Text(" Solenoidal Primary Coil Geometry")};
constexpr Item kConeTitle[] = {Break(), Text(" Inverted Cone Primary Coil Geometry")};
constexpr Item kSpiralTitle[] = {Break(), Text(" Flat Spiral Primary Coil Geometry")};

constexpr Item kClosingMessage[] = {
    Break(),
    Break(),
    Text(" Calculations completed."),
    Break(),
    Text(" The results text file can now be reviewed with any"),
    Text(" text viewer."),
};

}  // namespace

void WriteGreeting(RecordSink& console) { WriteRecords(console, kGreeting); }
void WriteFileNameAdvice(RecordSink& console) { WriteRecords(console, kFileNameAdvice); }
void WriteBanner(RecordSink& file) { WriteRecords(file, kBanner); }
void WriteCalculationNotice(RecordSink& console) { WriteRecords(console, kCalculationNotice); }

void WritePrimaryTitle(Outputs& out, int32_t coilType) {
    switch (coilType) {
        case kSolenoid:
            WriteBoth(out, kSolenoidTitle);
            break;
        case kInvertedCone:
            WriteBoth(out, kConeTitle);
            break;
        // Any type other than the solenoid and the inverted cone gets the flat spiral title, an
        // out-of-range number included.
        default:
            WriteBoth(out, kSpiralTitle);
            break;
    }
}

void WriteClosingMessage(RecordSink& console) { WriteRecords(console, kClosingMessage); }

}  // namespace tavro::report

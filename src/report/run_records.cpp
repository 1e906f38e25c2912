/*
 * Writes the fixed texts that open, accompany and close a run. Each block is a constant list of
 * items handed to WriteRecords for one sink, or to WriteBoth where it goes to both outputs. Two
 * texts are taken from the table of primary shapes at run time instead: the greeting's line of
 * choices and the primary's title.
 */
#include "report/run_records.h"

#include <cctype>
#include <string>

#include "inductance/primary_shape.h"
#include "report/version.h"

namespace tavro::report {
namespace {

// TAVRO_VERSION has to be a string literal, since the compiler joins it to the text beside it.
constexpr std::string_view kTitle = " Corvane V" TAVRO_VERSION;
constexpr std::string_view kMakersNotice =
    " Resonant transformer coupling calculator - free software, no warranty";

constexpr Item kGreeting[] = {
    Text(kTitle), Break(), Text(kMakersNotice),
    Break(),      Break(), Text(" Specify Primary Coil Parameters:"),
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

constexpr Item kClosingMessage[] = {
    Break(),
    Break(),
    Text(" Calculations completed."),
    Break(),
    Text(" The results text file can now be reviewed with any"),
    Text(" text viewer."),
};

// The greeting's choice of shapes: each one's number and name, in lower case.
std::string ShapeChoice() {
    std::string line = " Select";
    // The first entry follows a bare space and the later ones a comma and a space: shapes 1 and 2
    // named FLAT and CONE would give " Select 1=flat, 2=cone ".
    const char* separator = " ";
    for (const inductance::PrimaryShape& shape : inductance::PrimaryShapes()) {
        line += separator + std::to_string(shape.coilType) + "=";
        for (const char c : shape.name) {
            // tolower is undefined for a negative char, hence the cast to unsigned char.
            line += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        separator = ", ";
    }
    return line + " ";
}

}  // namespace

void WriteGreeting(RecordSink& console) {
    WriteRecords(console, kGreeting);
    console.PutRecord(ShapeChoice());
}
void WriteFileNameAdvice(RecordSink& console) { WriteRecords(console, kFileNameAdvice); }
void WriteBanner(RecordSink& file) { WriteRecords(file, kBanner); }
void WriteCalculationNotice(RecordSink& console) { WriteRecords(console, kCalculationNotice); }

void WritePrimaryTitle(Outputs& out, int32_t coilType) {
    const Item title[] = {Break(), Text(inductance::PrimaryShapeOf(coilType).title)};
    WriteBoth(out, title);
}

void WriteClosingMessage(RecordSink& console) { WriteRecords(console, kClosingMessage); }

}  // namespace tavro::report

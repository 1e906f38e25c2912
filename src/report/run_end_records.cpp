/*
 * Puts out the end of a run in one fixed sequence, steered by what the additions hold. Second
 * opinion, tuning, in-place and firing parts each pair an asked flag with an optional result:
 * unasked writes nothing, asked without a result writes the part's WriteNo record.
 */
#include "report/run_end_records.h"

#include "report/firing_records.h"
#include "report/in_situ_records.h"
#include "report/second_opinion_records.h"
#include "report/target_records.h"
#include "report/tuning_records.h"

namespace tavro::report {

void WriteRunEnd(ResultsReport& report, Console& console, std::ostream& warnings, int32_t coilType,
                 const RunResults& results, const RunAdditions& a) {
    // Windings that cannot be wound as answered, before any figure of them.
    if (!a.misfits.empty()) {
        console.Flush();
        for (const TuningWarning& warning : FitWarningsOf(a.misfits)) {
            warnings << "tavro: warning: " << warning.text << '\n';
        }
        warnings.flush();
    }
    if (a.target) WriteTargetSearch(console, *a.target);
    report.AfterSweep(results);
    if (a.secondOpinionAsked) {
        a.secondOpinion ? WriteSecondOpinion(console, *a.secondOpinion)
                        : WriteNoSecondOpinion(console);
    }
    // The sweep at the answer's tap closes the block whose tap it is.
    const bool inPlace = a.answer && a.answer->by == TapBy::kInPlace;
    if (a.tuningAsked) {
        a.tuning ? WriteTuning(console, *a.tuning, coilType) : WriteNoTuning(console);
        // An in-place answer waits for the in-situ block below; any other answer's coupling goes
        // here, and only when tuning was asked for.
        if (a.answer && !inPlace) WriteTapCoupling(console, *a.answer);
        if (a.tuning) {
            console.Flush();
            for (const TuningWarning& warning : TuningWarningsOf(*a.tuning)) {
                warnings << "tavro: warning: " << warning.text << '\n';
            }
            warnings.flush();
        }
    }
    if (a.inSituAsked) {
        // Tuning is optional here: a null pointer tells WriteInSitu there is none.
        a.inSitu ? WriteInSitu(console, *a.inSitu, a.tuning ? &*a.tuning : nullptr)
                 : WriteNoInSitu(console);
        // `inPlace` is true only when the answer exists, so the dereference needs no further test.
        if (inPlace) WriteTapCoupling(console, *a.answer);
    }
    if (a.firingAsked) a.firing ? WriteFiring(console, *a.firing) : WriteNoFiring(console);
    // Depends on the answer alone, not on any asked flag.
    if (a.answer) WriteAnswer(console, *a.answer, coilType);
}

}  // namespace tavro::report
